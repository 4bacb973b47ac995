#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/MyEventInfo.h"
#include "framework/Singleton.h"

// Text form of an event payload for the trace; specialise next to a payload type.
template <class T>
struct EventPayloadText {
    static std::string Get(const T&) { return {}; }
};

// The string-keyed event bus. All state is static, so it works before and without its node.
// A send walks a snapshot of the listener list: listeners added during it wait for the next
// send, listeners removed during it still run if not yet reached.
class EventManager : public Singleton<EventManager> {
public:
    // ---- without payload
    static void Add(const std::string& name, EventKey key, std::function<void()> fn,
                    const engine::Object* owner = nullptr);
    template <class C>
    static void Add(const std::string& name, C* owner, void (C::*method)()) {
        Add(
            name, EventKey::Of(owner, method), [owner, method] { (owner->*method)(); },
            LifeOf(owner));
    }
    static void Remove(const std::string& name, const EventKey& key);
    template <class C>
    static void Remove(const std::string& name, C* owner, void (C::*method)()) {
        Remove(name, EventKey::Of(owner, method));
    }
    static void Trigger(const std::string& name);

    // ---- with one payload of type T
    template <class T>
    static void Add(const std::string& name, EventKey key, std::function<void(T)> fn,
                    const engine::Object* owner = nullptr) {
        EventListener l;
        l.key = std::move(key);
        l.call = [fn = std::move(fn)](const void* p) {
            fn(*static_cast<const std::remove_cvref_t<T>*>(p));
        };
        if (owner) l.ownerLife = owner->lifeToken();
        AddListener(name, typeid(std::remove_cvref_t<T>), std::move(l));
    }
    template <class T, class C>
    static void Add(const std::string& name, C* owner, void (C::*method)(T)) {
        Add<T>(
            name, EventKey::Of(owner, method), [owner, method](T v) { (owner->*method)(v); },
            LifeOf(owner));
    }
    template <class T, class C>
    static void Remove(const std::string& name, C* owner, void (C::*method)(T)) {
        RemoveListener(name, typeid(std::remove_cvref_t<T>), EventKey::Of(owner, method));
    }
    template <class T>
    static void RemoveKey(const std::string& name, const EventKey& key) {
        RemoveListener(name, typeid(std::remove_cvref_t<T>), key);
    }
    template <class T>
    static void Trigger(const std::string& name, const T& value) {
        Send(name, typeid(std::remove_cvref_t<T>), &value,
             EventPayloadText<std::remove_cvref_t<T>>::Get(value));
    }

    // Removes from the entry every listener held in info (a typed record built by the caller).
    static void RemoveT(const std::string& name, std::type_index type, const MyEventInfo& info);
    static void Clear(const std::string& name);
    template <class T>
    static void Clear(const std::string& name) {
        Clear(name);
    }
    static void Clear();

    // Listener count of an entry, -1 when there is none (tests, diagnostics).
    static int Count(const std::string& name);
    // Every send, for the trace: name and payload text (empty when none).
    static void SetMonitor(std::function<void(const std::string&, const std::string&)> monitor);

private:
    template <class C>
    static const engine::Object* LifeOf(C* owner) {
        if constexpr (std::is_base_of_v<engine::Object, C>)
            return owner;
        else
            return nullptr;
    }
    static void AddListener(const std::string& name, std::type_index type, EventListener l);
    static void RemoveListener(const std::string& name, std::type_index type, const EventKey& key);
    static void Send(const std::string& name, std::type_index type, const void* payload,
                     const std::string& text);
    static std::map<std::string, std::unique_ptr<MyEventInfo>>& actionDic();
};
