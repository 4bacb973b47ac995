#pragma once
// Listeners accumulate; each Invoke calls them in the order they were added. A listener added or
// removed during Invoke takes effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

// Runs `set` on a control's value and fires `event` only when the value really changed: the one
// rule every control follows, whether the pointer or code changed it.
template <class T, class Set>
void SetNotifying(const UIEvent<T>& event, const T& value, Set&& set) {
    const T before = value;
    set();
    if (value != before) event.Invoke(value);
}

}  // namespace engine::ui
