#pragma once
// A widget event: listeners added with an optional receiver identity, so one can be found
// again by (receiver, method) and all of a receiver's removed. Invoke calls a snapshot, so
// listeners may add or remove listeners while it runs.
//
// Copying a widget does not copy its listeners: they belong to the code that added them,
// not to the widget's settings.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;
    using Token = uint64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns a token for RemoveListener. Adding the same (receiver, method) twice keeps both,
    // as a delegate list does; use HasListener first where duplicates are unwanted.
    Token AddListener(Fn fn, const void* receiver = nullptr, std::string method = {}) {
        const Token t = ++nextToken_;
        listeners_.push_back(Listener{t, std::move(fn), receiver, std::move(method)});
        return t;
    }
    bool RemoveListener(Token token) {
        return EraseIf([&](const Listener& l) { return l.token == token; }, true);
    }
    // Removes the first listener of (receiver, method).
    bool RemoveListener(const void* receiver, std::string_view method) {
        return EraseIf([&](const Listener& l) { return l.receiver == receiver && l.method == method; }, true);
    }
    void RemoveListeners(const void* receiver) {
        EraseIf([&](const Listener& l) { return l.receiver == receiver; }, false);
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListener(const void* receiver, std::string_view method) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [&](const Listener& l) { return l.receiver == receiver && l.method == method; });
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l.fn) l.fn(args...);
        }
    }

private:
    struct Listener {
        Token token;
        Fn fn;
        const void* receiver;
        std::string method;
    };
    template <class P>
    bool EraseIf(P pred, bool firstOnly) {
        bool any = false;
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            if (pred(*it)) {
                it = listeners_.erase(it);
                any = true;
                if (firstOnly) break;
            } else {
                ++it;
            }
        }
        return any;
    }

    std::vector<Listener> listeners_;
    Token nextToken_ = 0;
};

}  // namespace engine
