#pragma once
#include "framework/IState.h"

// Abstract base of player and student states: holds the identifier and the owning machine.
template <class T>
class Unit_State_Base : public IState<T> {
public:
    explicit Unit_State_Base(T id) : _id(id) {}
    T Id() const override { return _id; }
    FsmSystem<T>* Fsm() const override { return _fsm; }
    void SetFsm(FsmSystem<T>* fsm) override { _fsm = fsm; }

protected:
    // True when this state is the unit's current state and the unit is active.
    virtual bool IsAction() = 0;
    T _id;
    FsmSystem<T>* _fsm = nullptr;
};
