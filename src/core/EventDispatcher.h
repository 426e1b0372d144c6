#pragma once
// Named events: per-object listener lists, dispatched own-then-global in one pass, with
// pooled events and listeners, safe removal during a dispatch and a nesting limit of three
// running dispatches of one name on one dispatcher.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Handler.h"
#include "core/StringMap.h"

namespace core {

class EventDispatcher;

// Objects that are destroyed once and then pooled.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual bool destroyed() const = 0;
    virtual bool pendingDestroy() const = 0;
    virtual void Destroy() = 0;
};

class EventListener {
public:
    std::string name;
    std::string extendInfo;  // module listeners: the module-event name, or "GLOBAL_MODULE_EVENT" for all
    EventDispatcher* sender = nullptr;  // none for a global listener

    void Set(std::string_view name, const Handler& handler, EventDispatcher* sender, std::string_view extendInfo);
    // True when the handler ran.
    bool Invoke(Event_& e);
    bool EqualsTo(const Handler& h) const { return m_handler && m_handler == h; }
    bool EqualsTo(const EventListener* other) const { return other && EqualsTo(other->m_handler); }
    void Destroy();
    const Handler& handler() const { return m_handler; }
    const std::type_info& paramType() const { return m_handler.paramType(); }
    explicit operator bool() const { return static_cast<bool>(m_handler); }

private:
    Handler m_handler;
};

using ListenerPtr = std::shared_ptr<EventListener>;
using ListenerList = std::vector<ListenerPtr>;

// One running dispatch: indices [0, s) are own listeners, [s, t) global ones at index - s.
// The listeners it covers are always the first s own and the first g global ones (adds only
// append), so removing one at or past that prefix (added during the dispatch) changes nothing.
struct DispatchState {
    int32_t s = 0, g = 0, t = 0, i = 0;
    void Set(int32_t s_, int32_t g_, int32_t t_, int32_t p) {
        s = s_;
        g = g_;
        t = t_;
        i = p;
    }
    void UpdateState(int32_t ri, bool global) {
        if (!global) {
            if (i >= s || ri >= s) return;
            --s;
            --t;
            if (ri <= i) --i;
        } else {
            if (ri >= g) return;
            --g;
            --t;
            if (ri <= i - s) --i;
        }
    }
};

class EventDispatcher : public IDestroyable {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    bool dispatching() const { return m_dispatching; }
    int32_t listenersCount() const;
    int32_t dispatchCount() const { return m_dispatchCount; }

    ListenerPtr AddEventListener(std::string_view name, const Handler& handler) { return _AddEventListener(name, handler, {}); }
    template <class O, class M>
    ListenerPtr AddEventListener(std::string_view name, O* obj, M method) { return AddEventListener(name, Handler(obj, method)); }
    // Only a handler of a ModuleEventOf<M> is taken; it listens under "GLOBAL_MODULE_EVENT".
    ListenerPtr AddModuleListener(std::string_view moduleEvent, const Handler& handler);
    template <class O, class M>
    ListenerPtr AddModuleListener(std::string_view moduleEvent, O* obj, M method) { return AddModuleListener(moduleEvent, Handler(obj, method)); }

    void RemoveEventListener(std::string_view name, const Handler& handler) { _RemoveEventListener(name, handler); }
    template <class O, class M>
    void RemoveEventListener(std::string_view name, O* obj, M method) { _RemoveEventListener(name, Handler(obj, method)); }
    void RemoveModuleListener(const Handler& handler) { _RemoveEventListener(ModuleEvent::GLOBAL, handler); }
    // Every own listener whose handler targets the receiver.
    template <class T>
    void RemoveEventListener(const T* receiver) { RemoveTarget(TargetOf(receiver)); }
    virtual void RemoveTarget(const void* target);

    // Dispatches; afterwards returns the caller's event to its pool when `pool` is true.
    virtual void DispatchEvent(std::string_view name, std::shared_ptr<Event_> e = nullptr, bool pool = false);

    bool destroyed() const override { return m_destroyed; }
    bool pendingDestroy() const override { return m_pendingDestroy; }
    void Destroy() override { DestroyDispatcher(); }

    // The own listeners of a name (tests and tools).
    const ListenerList* Listeners(std::string_view name) const;

protected:
    // Singleton components register when the engine creates them, not at construction.
    struct NoRegister {};
    explicit EventDispatcher(NoRegister);

    virtual ListenerPtr _AddEventListener(std::string_view name, const Handler& handler, std::string_view extendInfo);
    virtual void _RemoveEventListener(std::string_view name, const Handler& handler);
    void _DispatchEvent(std::string_view name, bool& pool, std::shared_ptr<Event_>& e);
    // The dispatcher's own destruction: listeners back to the pool, its handlers removed
    // everywhere, unregistered. Returns false when it was already destroyed.
    bool DestroyDispatcher();
    // Singleton<T> can never be destroyed.
    bool m_canBeDestroyed = true;
    bool m_destroyed = false;
    bool m_pendingDestroy = false;

private:
    using States = std::array<DispatchState, 3>;
    // Everything the dispatcher keeps for one event name, found by one lookup: the own
    // listeners (from the first add), the nesting depth of running dispatches, and the
    // states of those dispatches (from the first dispatch that finds a listener).
    struct NameState {
        std::shared_ptr<ListenerList> listeners;
        std::shared_ptr<States> states;
        int32_t depth = 0;
    };
    void RemoveAt(NameState& entry, std::size_t index);

    StringMap<NameState> m_names;
    uint32_t m_lives = 0;  // raised by every destruction: a dispatch running across one stops
    bool m_dispatching = false;
    int32_t m_dispatchCount = 0;
};

// The live test of any dispatcher reference.
template <class T>
bool IsLive(const T* d) {
    return d && !d->destroyed() && !d->pendingDestroy();
}
template <class T>
bool IsLive(const std::shared_ptr<T>& d) {
    return IsLive(d.get());
}

}  // namespace core
