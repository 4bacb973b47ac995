#pragma once
#include <vector>

#include "furniture/Furniture_Table.h"

class Firniture_Bookshelf : public Furniture_Table {
public:
    // Every bookshelf set up this run; destroyed ones read empty.
    static std::vector<engine::Handle<Firniture_Bookshelf>> bookshelfs;
    void Awake() override;
};
