#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// Who a listener is: the owning object and the method (or any tag the owner picks). The same
// key added twice is two registrations of the same listener.
struct EventKey {
    const void* owner = nullptr;
    std::string method;
    bool operator==(const EventKey& o) const { return owner == o.owner && method == o.method; }

    template <class C, class M>
    static EventKey Of(const C* owner, M C::*member) {
        std::string bytes(sizeof member, '\0');
        std::memcpy(bytes.data(), &member, sizeof member);
        return {owner, bytes};
    }
};

struct EventListener {
    EventKey key;
    std::function<void(const void* payload)> call;
    std::shared_ptr<bool> ownerLife;  // a listener whose owner is gone is skipped
};

// An entry of the bus: its payload kind is fixed by the first registration.
class MyEventInfo {
public:
    explicit MyEventInfo(std::type_index t) : payloadType(t) {}
    virtual ~MyEventInfo() = default;
    std::type_index payloadType;
    std::vector<EventListener> myAction;
};

// Entry whose listeners take one T; also the typed record callers build for RemoveT.
template <class T>
class EventInfoT : public MyEventInfo {
public:
    EventInfoT() : MyEventInfo(typeid(T)) {}
};
