/*
 * Owns a set of states keyed by id and forwards the per-frame calls to the current one. Each state
 * receives a pointer back to the machine when added, through which it can ask for a transition.
 * Clear ends the machine's work: with no current state, later updates and transitions do nothing.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "framework/IState.h"

// A unit's finite state machine. The first state added is current from the start, without its
// Enter running. Transitions happen only through Trans.
template <class T>
class FsmSystem {
public:
    explicit FsmSystem(std::vector<std::unique_ptr<IState<T>>> states) {
        for (auto& s : states) Add(std::move(s));
        if (!order_.empty()) {
            _nowStateId = _oldStateId = order_.front();
            _nowState = _stateDic[_nowStateId].get();
        }
    }
    ~FsmSystem() { Clear(); }
    // The states hold this object's address, so a copy would leave them pointing at the wrong
    // machine.
    FsmSystem(const FsmSystem&) = delete;
    FsmSystem& operator=(const FsmSystem&) = delete;

    T Id() const { return _nowStateId; }
    T OldId() const { return _oldStateId; }
    IState<T>* NowState() const { return _nowState; }
    IState<T>* Get(T id) const {
        auto it = _stateDic.find(id);
        return it == _stateDic.end() ? nullptr : it->second.get();
    }

    void Clear() {
        // Every state is uninitialised before any is destroyed.
        for (auto& [id, s] : _stateDic) s->UnInit();
        _stateDic.clear();
        order_.clear();
        _nowState = nullptr;
    }

    void Update() {
        if (_nowState) _nowState->In();
    }

    void LoginFrame() {
        if (!_nowState) return;
        _nowState->LoginFrame();
        // The tick may have changed the state: ask the one now current.
        IState<T>* now = _nowState;
        if (now && now->CanSwitch()) now->Switch();
    }

    // An unknown id is ignored. Going from 1 to 3 calls Exit(3) while Id() is still 1, then
    // Enter(1) with Id() 3 and OldId() 1. Passing the current id runs its Exit and Enter again.
    void Trans(T id) {
        auto it = _stateDic.find(id);
        if (it == _stateDic.end() || !_nowState) return;
        _nowState->Exit(id);
        _oldStateId = _nowStateId;
        _nowStateId = id;
        _nowState = it->second.get();
        _nowState->Enter(_oldStateId);
    }

private:
    void Add(std::unique_ptr<IState<T>> s) {
        // Null states and repeated ids are dropped; the first state with an id wins.
        if (!s || _stateDic.count(s->Id())) return;
        s->SetFsm(this);
        order_.push_back(s->Id());
        _stateDic.emplace(s->Id(), std::move(s));
    }

    std::map<T, std::unique_ptr<IState<T>>> _stateDic;
    // The map sorts by id, so this list is what remembers which state was added first.
    std::vector<T> order_;
    T _nowStateId{};
    T _oldStateId{};
    IState<T>* _nowState = nullptr;
};
