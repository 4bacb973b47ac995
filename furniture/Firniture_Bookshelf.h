#pragma once
#include <vector>

#include "furniture/Furniture_Table.h"

// A table for books: the third "SexBook" on a shelf clears every shelf and leaves a headset on
// this one, and the student who wants it is called here until she is gone.
class Firniture_Bookshelf : public Furniture_Table {
public:
    // Every bookshelf set up this run; destroyed ones read empty.
    static std::vector<engine::Handle<Firniture_Bookshelf>> bookshelfs;

    void PickDown(Prop_Base* item) override;
    void InOperateUpdate() override;
    void Awake() override;
};
