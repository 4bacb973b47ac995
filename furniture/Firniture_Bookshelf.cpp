#include "furniture/Firniture_Bookshelf.h"

#include <vector>

std::vector<engine::Handle<Firniture_Bookshelf>> Firniture_Bookshelf::bookshelfs;

void Firniture_Bookshelf::Awake() {
    Furniture_Table::Awake();
    // Shelves of earlier nights are gone by now: drop them so the list does not grow night by night.
    std::erase_if(bookshelfs, [](const engine::Handle<Firniture_Bookshelf>& h) { return !h; });
    bookshelfs.emplace_back(this);
}
