#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/InputItem.h"
#include "framework/KVP.h"
#include "framework/Singleton.h"

// Named keyboard actions for any action enumeration T and window-state enumeration W. A query
// answers true only while the game is in the binding's window state, so one key can mean one
// thing in a night and another on the title, and nothing fires behind a caption.
template <class T, class W>
class InputManagerBase : public Singleton<InputManagerBase<T, W>> {
public:
    // Authored: one binding per action.
    std::vector<KVP<T, InputItem>> inputList;

    // Filled from inputList when the manager starts.
    static inline std::map<T, InputItem> inputDic;

    // The current window state.
    virtual W NowWindowState() const = 0;

    void Start() override { FillDic(); }

    // The authored bindings with the player's keys laid over them: an override names an action
    // and replaces its main and spare key; its window state stays the authored one. An override
    // for an action nobody authored, or without a main key, changes nothing.
    void Rebind(const std::vector<KVP<T, InputItem>>& overrides) {
        FillDic();
        for (const auto& o : overrides) {
            auto it = inputDic.find(o.key);
            if (it == inputDic.end() || o.value.MainValue == engine::Key::None) continue;
            it->second.MainValue = o.value.MainValue;
            it->second.SpareValue = o.value.SpareValue;
        }
        Rebound();
    }
    // The binding in force for an action, or null.
    static const InputItem* Binding(T key) {
        auto it = inputDic.find(key);
        return it == inputDic.end() ? nullptr : &it->second;
    }
    // Sets one slot of an action in the bindings in force and gives them back as the player's
    // overrides, one per action. A key that another action of the same window state uses changes
    // hands: that action takes this slot's old key, and a main key left empty takes its spare.
    // When that would leave an action with no key at all nothing changes: false, with that action
    // in `blocked`. A spare may be set to 0 (none); a main may not.
    static bool Assign(T action, bool spare, engine::KeyCode key,
                       std::vector<KVP<T, InputItem>>& overrides, T& blocked) {
        std::map<T, InputItem> next = inputDic;
        auto it = next.find(action);
        if (it == next.end() || (!spare && key == engine::Key::None)) {
            blocked = action;
            return false;
        }
        engine::KeyCode& slot = spare ? it->second.SpareValue : it->second.MainValue;
        const engine::KeyCode old = slot;
        slot = key;
        for (auto& [other, item] : next) {
            if (key == engine::Key::None || item.Window != it->second.Window) continue;
            if (other != action || spare) item.MainValue = Swapped(item.MainValue, key, old);
            if (other != action || !spare) item.SpareValue = Swapped(item.SpareValue, key, old);
            if (item.MainValue == engine::Key::None) std::swap(item.MainValue, item.SpareValue);
            if (item.SpareValue == item.MainValue) item.SpareValue = engine::Key::None;
            if (item.MainValue == engine::Key::None) {
                blocked = other;
                return false;
            }
        }
        overrides.clear();
        for (const auto& [a, item] : next) overrides.emplace_back(a, item);
        return true;
    }
    // While a key is being chosen for a binding, no action answers, so that key does nothing else.
    static void Suspend(bool on) { suspended = on; }
    static bool Suspended() { return suspended; }
    // While the game is paused under a menu, only the key that closes the menu answers: the night
    // must not go on acting behind it.
    static void PauseAllBut(T menuKey) {
        paused = true;
        pauseKey = menuKey;
    }
    static void Unpause() { paused = false; }
    static bool Paused() { return paused; }

    static bool Get(T key) { return Query(key, &engine::Input::GetKey); }
    static bool GetDown(T key) { return Query(key, &engine::Input::GetKeyDown); }
    static bool GetUp(T key) { return Query(key, &engine::Input::GetKeyUp); }
    // 3 released, else 1 pressed, else 2 held, else 0.
    static int GetState(T key) {
        if (GetUp(key)) return 3;
        if (GetDown(key)) return 1;
        if (Get(key)) return 2;
        return 0;
    }

protected:
    // After the bindings in force changed: for keys that are read outside the queries.
    virtual void Rebound() {}

    // A repeated action is an authoring error: it is reported and the filling stops there, so
    // the first binding of every action before it still works. A manager that starts again
    // (a new game root) starts from an empty map rather than reporting every action as repeated.
    void FillDic() {
        inputDic.clear();
        for (std::size_t i = 0; i < inputList.size(); ++i) {
            const auto& pair = inputList[i];
            if (!inputDic.emplace(pair.key, pair.value).second) {
                engine::Log::Error("inputList: action " +
                                   engine::FieldCodec<T>::Write(pair.key).Dump() +
                                   " is bound again at entry " + std::to_string(i) +
                                   "; it and the entries after it are ignored");
                return;
            }
        }
    }

private:
    static inline bool suspended = false, paused = false;
    static inline T pauseKey{};

    static engine::KeyCode Swapped(engine::KeyCode held, engine::KeyCode taken,
                                   engine::KeyCode given) {
        return held == taken ? given : held;
    }

    static bool Query(T key, bool (*test)(engine::KeyCode)) {
        if (suspended || (paused && key != pauseKey)) return false;
        auto* self = Singleton<InputManagerBase<T, W>>::Instance();
        if (!self) return false;
        auto it = inputDic.find(key);
        if (it == inputDic.end()) return false;
        if (static_cast<int>(self->NowWindowState()) != it->second.Window) return false;
        return it->second.Matches(test);
    }
};
