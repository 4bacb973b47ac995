#include "furniture/Firniture_Bookshelf.h"

std::vector<engine::Handle<Firniture_Bookshelf>> Firniture_Bookshelf::bookshelfs;

void Firniture_Bookshelf::Awake() {
    Furniture_Table::Awake();
    bookshelfs.emplace_back(this);
}
