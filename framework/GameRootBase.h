/*
 * Gives the game one object that creates, updates and exposes the timer and mover services. Awake
 * builds both services, then loads the archive; Update drives them each frame. The static
 * functions look up the live root and forward to its services, so callers need no reference to it.
 * Without a root they do nothing, and the timer creators return null.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "framework/ArchivesData_SO.h"
#include "framework/MoverSystem.h"
#include "framework/Singleton.h"
#include "framework/TimerSystem.h"

// The framework base of the game root: it owns the timer and mover services, survives every
// scene change and loads the save archive. Timers and movers run first in every frame.
template <class T>
class GameRootBase : public Singleton<T> {
public:
    static constexpr int MaxPlayerCount = 4;
    // Being a static of a template, it exists once per T.
    static inline int PlayerIndex = 0;

    // Filled in Awake and may be null, so test it before use.
    std::shared_ptr<ArchivesData_SO> ShowArchive;

    // Scripts with a lower order run earlier, which puts this root ahead of those left at a higher
    // value.
    GameRootBase() { this->SetExecutionOrder(-1000); }

    void Awake() override {
        Singleton<T>::Awake();
        // An instance the singleton base did not keep alive stops here, before it creates services
        // or loads the archive again.
        if (!this->alive()) return;
        // Virtual, and called from Awake rather than the constructor, so the derived override is
        // the one that runs.
        LeaveFullScreen();
        // The static functions use these pointers without a null test, so both must exist before
        // anything asks for a timer or mover. A derived Awake has to call this one before
        // CreateTimer.
        _timerSystem = std::make_unique<TimerSystem>();
        _moverSystem = std::make_unique<MoverSystem>();
        engine::SceneManager::Get().DontDestroyOnLoad(this->node());
        ShowArchive = ArchivesData_SO::Load();
        ArchivesData_SO::InitRef2();
    }

    void Update() override {
        // Timers go before movers within a frame.
        _timerSystem->Update();
        _moverSystem->Update();
    }

    // A timer on the game clock; null when counter is 0 or there is no root. With an owner,
    // the timer dies with that object instead of calling into it.
    static LoginTimerPtr CreateTimer(std::function<void()> cb, float waitTime, int counter = 1,
                                     std::function<void()> endcb = nullptr,
                                     const engine::Object* owner = nullptr) {
        T* root = Singleton<T>::Instance();
        if (!root) return nullptr;
        return root->_timerSystem->CreateTimer(std::move(cb), nullptr, waitTime, counter,
                                               std::move(endcb), owner);
    }
    // Chosen when the callback takes an int. Both overloads end in the same TimerSystem call, each
    // passing null for the callback kind it doesn't use. Here counter has no default and must be
    // given.
    static LoginTimerPtr CreateTimer(std::function<void(int)> countcb, float waitTime, int counter,
                                     std::function<void()> endcb = nullptr,
                                     const engine::Object* owner = nullptr) {
        T* root = Singleton<T>::Instance();
        if (!root) return nullptr;
        return root->_timerSystem->CreateTimer(nullptr, std::move(countcb), waitTime, counter,
                                               std::move(endcb), owner);
    }
    static void RemoveTimer(const LoginTimerPtr& lt) {
        if (T* root = Singleton<T>::Instance()) root->_timerSystem->RemoveTimer(lt);
    }
    // Clears the timers of the whole game, not just those of the caller.
    static void ClearTimer() {
        if (T* root = Singleton<T>::Instance()) root->_timerSystem->ClearTimer();
    }
    template <class U>
    static void CreateMover(U* obj, engine::Vector3 position, engine::Vector3 eulerAngles,
                            float speed, float maximum = -1,
                            std::function<void(U*)> callback = nullptr) {
        if (T* root = Singleton<T>::Instance())
            root->_moverSystem->CreateMover(obj, position, eulerAngles, speed, maximum,
                                            std::move(callback));
    }
    // Only the address is passed on, so obj need not be cast to its type.
    static void RemoveMover(const void* obj) {
        if (T* root = Singleton<T>::Instance()) root->_moverSystem->RemoveMover(obj);
    }
    static void ClearMover() {
        if (T* root = Singleton<T>::Instance()) root->_moverSystem->ClearMover();
    }
    static void OnExitGame() { engine::Application::Quit(); }

    // Null until Awake has run. The root keeps ownership, so don't delete the result or hold it
    // beyond the root's life.
    TimerSystem* timerSystem() const { return _timerSystem.get(); }
    MoverSystem* moverSystem() const { return _moverSystem.get(); }

protected:
    // Does nothing by default, so a root without display handling need not override it.
    virtual void LeaveFullScreen() {}
    std::unique_ptr<TimerSystem> _timerSystem;
    std::unique_ptr<MoverSystem> _moverSystem;
};
