#pragma once
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "furniture/TableRect.h"

// A surface with one item slot; chairs and bookshelves are tables too.
class Furniture_Table : public Furniture_Base {
public:
    ComponentRef<Prop_Base> prop;
    TableRect rect;

    Prop_Base* Prop() const { return prop.Get(); }
    // Lays the item in the slot at a random spot of rect with a random yaw.
    virtual void PickDown(Prop_Base* item);

    // Registers a table kind with the fields every table authors.
    template <class T>
    static engine::TypeBuilder<T> RegisterTable(const char* name) {
        return Register<T>(name)
            .Field("prop", &Furniture_Table::prop)
            .Field("rect", &Furniture_Table::rect);
    }
};
