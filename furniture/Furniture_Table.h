#pragma once
#include <map>
#include <string>

#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "furniture/TableRect.h"

// A surface with one item slot: operating it puts the carried item down, picks the lying one up
// or swaps the two. Chairs and bookshelves are tables too. A named table ("Stage") may have a
// behaviour row of its own.
class Furniture_Table : public Furniture_Base {
public:
    ComponentRef<Prop_Base> prop;
    TableRect rect;
    FurnAction<Furniture_Table> action;
    static std::map<std::string, FurnAction<Furniture_Table>> furnData;

    Prop_Base* Prop() const { return prop.Get(); }
    // Lays the item in the slot at a random spot of rect with a random yaw.
    virtual void PickDown(Prop_Base* item);
    // The put-down, pick-up or swap, without the common effects of an operation.
    void BaseOp();

    void Look(NightUnit* player) override;
    bool Outline(NightUnit* unit, bool state) override;
    bool CanOperate(NightUnit* unit) override;
    void Operate() override;
    void InOperateUpdate() override;
    void Awake() override;
    void Start() override;

    // Registers a table kind with the fields every table authors.
    template <class T>
    static engine::TypeBuilder<T> RegisterTable(const char* name) {
        return Register<T>(name)
            .Field("prop", &Furniture_Table::prop)
            .Field("rect", &Furniture_Table::rect);
    }
};
