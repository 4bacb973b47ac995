/*
 * Keeps one record per event name, holding a payload type and a listener list, and delivers sends
 * synchronously. The first listener added under a name fixes its type, and later adds, removals
 * and sends are checked against it. Events without payload use typeid(void), so they pass through
 * the same three private functions as typed ones. The type check is what makes the listeners' cast
 * from const void* valid.
 */
#include "framework/EventManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

std::map<std::string, std::unique_ptr<MyEventInfo>>& EventManager::actionDic() {
    // Built on first use, so listeners can be added during static initialisation of other files.
    static std::map<std::string, std::unique_ptr<MyEventInfo>> dic;
    return dic;
}

namespace {
std::function<void(const std::string&, const std::string&)>& Monitor() {
    static std::function<void(const std::string&, const std::string&)> m;
    return m;
}

bool KindMatches(const MyEventInfo& info, std::type_index type, const std::string& name) {
    if (info.payloadType == type) return true;
    engine::Log::Error("事件类型不匹配: " + name);
    return false;
}
}  // namespace

void EventManager::AddListener(const std::string& name, std::type_index type, EventListener l) {
    auto& dic = actionDic();
    auto it = dic.find(name);
    if (it == dic.end()) {
        auto info = std::make_unique<MyEventInfo>(type);
        info->myAction.push_back(std::move(l));
        dic.emplace(name, std::move(info));
        return;
    }
    if (!KindMatches(*it->second, type, name)) return;
    it->second->myAction.push_back(std::move(l));
}

// Searches from the back, so if the same key was added twice the newest registration goes first,
// one per call. An entry whose list becomes empty stays, with its payload type, until Clear.
void EventManager::RemoveListener(const std::string& name, std::type_index type,
                                  const EventKey& key) {
    auto& dic = actionDic();
    auto it = dic.find(name);
    if (it == dic.end() || !KindMatches(*it->second, type, name)) return;
    auto& list = it->second->myAction;
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        if (r->key == key) {
            // A reverse iterator's base() lies one element further on, hence the next. With three
            // listeners and a match at index 2, r.base() is end() and next(r).base() is index 2.
            list.erase(std::next(r).base());
            return;
        }
}

void EventManager::Send(const std::string& name, std::type_index type, const void* payload,
                        const std::string& text) {
    // The monitor runs before the lookup, so it also sees sends that have no listeners or the
    // wrong type.
    if (Monitor()) Monitor()(name, text);
    auto& dic = actionDic();
    auto it = dic.find(name);
    if (it == dic.end() || it->second->myAction.empty()) return;
    if (!KindMatches(*it->second, type, name)) return;
    // Copied because a listener may add, remove or clear entries while it runs, which would
    // invalidate iterators into the live list.
    std::vector<EventListener> snapshot = it->second->myAction;
    for (const auto& l : snapshot) {
        // Tested just before each call, so an owner that died through an earlier listener of this
        // same send is skipped. Listeners without an owner have no token and are called
        // regardless.
        if (l.ownerLife && !*l.ownerLife) continue;
        l.call(payload);
    }
}

void EventManager::Add(const std::string& name, EventKey key, std::function<void()> fn,
                       const engine::Object* owner) {
    EventListener l;
    l.key = std::move(key);
    l.call = [fn = std::move(fn)](const void*) { fn(); };
    if (owner) l.ownerLife = owner->lifeToken();
    AddListener(name, typeid(void), std::move(l));
}

void EventManager::Remove(const std::string& name, const EventKey& key) {
    RemoveListener(name, typeid(void), key);
}

void EventManager::Trigger(const std::string& name) { Send(name, typeid(void), nullptr, {}); }

// info must be separate from the stored entry, since RemoveListener erases from the entry's list
// while this loop walks info's.
void EventManager::RemoveT(const std::string& name, std::type_index type, const MyEventInfo& info) {
    for (const auto& l : info.myAction) RemoveListener(name, type, l.key);
}

// Drops the payload type as well, so the name can be reused with another type.
void EventManager::Clear(const std::string& name) { actionDic().erase(name); }

void EventManager::Clear() { actionDic().clear(); }

int EventManager::Count(const std::string& name) {
    auto it = actionDic().find(name);
    return it == actionDic().end() ? -1 : static_cast<int>(it->second->myAction.size());
}

void EventManager::SetMonitor(std::function<void(const std::string&, const std::string&)> monitor) {
    Monitor() = std::move(monitor);
}

namespace {
const bool kEventManagerType = engine::TypeRegistry::Component<EventManager>("EventManager").Done();
}
