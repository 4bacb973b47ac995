#pragma once

template <class T>
class FsmSystem;

// One state of a unit's state machine.
template <class T>
class IState {
public:
    virtual ~IState() = default;
    virtual T Id() const = 0;
    virtual FsmSystem<T>* Fsm() const = 0;
    virtual void SetFsm(FsmSystem<T>* fsm) = 0;
    // id: the state that was current before.
    virtual void Enter(T id) = 0;
    // Every rendered frame while current.
    virtual void In() = 0;
    // Every logic tick (10 per second) while current.
    virtual void LoginFrame() = 0;
    // id: the state that follows.
    virtual void Exit(T id) = 0;
    virtual void Switch() = 0;
    virtual bool CanSwitch() = 0;
    // Releases what the state registered (event subscriptions).
    virtual void UnInit() = 0;
};
