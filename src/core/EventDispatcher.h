#pragma once
// Named events: per-object listener lists, dispatched own-then-global in one pass, with
// pooled events and listeners, safe removal during a dispatch and a nesting limit of three
// running dispatches of one name on one dispatcher.
//
// A removed listener leaves a hole (a null entry) in its list while any dispatch walks that
// list, so the positions a running dispatch walks never move; the holes are dropped once no
// dispatch walks the list, or as soon as they are half of it. Each listener knows its
// position, and every listener is chained with the others of its receiver (in the receiver
// when it is a dispatcher, else in the event manager's index), so removing one listener, or
// all of a receiver's, never searches lists or dispatchers.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/Event.h"
#include "core/Handler.h"
#include "core/Live.h"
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
    std::string_view name;              // the key of the list that holds it: it lives as long as the listener is in it
    std::string extendInfo;             // module listeners: the module-event name, or "GLOBAL_MODULE_EVENT" for all
    EventDispatcher* sender = nullptr;  // none for a global listener

    // `name` must outlive the listener's stay in its list (it is the list's key).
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
    friend class EventDispatcher;
    friend class EventManager;
    friend class ChainedReceiver;
    Handler m_handler;
    uint32_t m_slot = 0;  // position in its list
    // Its receiver's listeners are chained through them, in adding order (EventManager's receiver index).
    bool m_indexed = false;
    EventListener* m_receiverPrev = nullptr;
    EventListener* m_receiverNext = nullptr;
};

using ListenerPtr = std::shared_ptr<EventListener>;

// Listeners in adding order; a null entry is the hole a removed listener left. The first is kept in the list itself:
// a dispatcher mostly hears one listener of a name, and then takes no block of memory for it.
class ListenerList {
public:
    ListenerList() noexcept {}
    ListenerList(const ListenerList& other) : ListenerList() { *this = other; }
    ListenerList(ListenerList&& other) noexcept : ListenerList() { Take(other); }
    ~ListenerList() {
        clear();
        Release();
    }
    ListenerList& operator=(const ListenerList& other);
    ListenerList& operator=(ListenerList&& other) noexcept {
        if (this != &other) {
            clear();
            Release();
            Take(other);
        }
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ListenerPtr& operator[](std::size_t i) { return data()[i]; }
    const ListenerPtr& operator[](std::size_t i) const { return data()[i]; }
    ListenerPtr& back() { return data()[m_size - 1]; }
    const ListenerPtr& back() const { return data()[m_size - 1]; }
    ListenerPtr* begin() { return data(); }
    ListenerPtr* end() { return data() + m_size; }
    const ListenerPtr* begin() const { return data(); }
    const ListenerPtr* end() const { return data() + m_size; }

    void push_back(ListenerPtr ls) {
        if (m_size == m_capacity) Grow(2 * std::size_t{m_capacity});
        new (data() + m_size) ListenerPtr(std::move(ls));
        ++m_size;
    }
    void pop_back() { data()[--m_size].~ListenerPtr(); }
    void resize(std::size_t n) {
        while (m_size > n) pop_back();
        while (m_size < n) push_back(nullptr);
    }
    void reserve(std::size_t n) {
        if (n > m_capacity) Grow(std::max<std::size_t>(n, 2 * std::size_t{m_capacity}));
    }
    // Keeps the storage.
    void clear() {
        while (m_size > 0) pop_back();
    }

private:
    bool inside() const { return m_capacity == 1; }
    ListenerPtr* data() { return inside() ? &m_store.one : m_store.heap; }
    const ListenerPtr* data() const { return inside() ? &m_store.one : m_store.heap; }
    // To a block on the heap of `capacity` (2 or more: a capacity of 1 means inside).
    void Grow(std::size_t capacity);
    // Back to the storage inside; the list is empty.
    void Release() noexcept;
    // Takes the other's listeners; this list is empty and inside.
    void Take(ListenerList& other) noexcept;

    // Inside, the one listener (alive while the list is not empty); past one, the block on the heap.
    union Store {
        Store() noexcept {}
        ~Store() {}
        ListenerPtr one;
        ListenerPtr* heap;
    } m_store;
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
};

// One running dispatch: indices [0, s) are own listeners, [s, t) global ones at index - s.
// Listeners added during it lie at or past t; removed ones leave holes it passes over.
struct DispatchState {
    int32_t s = 0, g = 0, t = 0, i = 0;
    void Set(int32_t s_, int32_t g_, int32_t t_, int32_t p) {
        s = s_;
        g = g_;
        t = t_;
        i = p;
    }
};

class EventDispatcher : public IDestroyable, public ChainedReceiver {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    bool dispatching() const { return m_dispatching; }
    int32_t listenersCount() const;
    int32_t dispatchCount() const { return m_dispatchCount; }

    ListenerPtr AddEventListener(std::string_view name, const Handler& handler) {
        return _AddEventListener(name, handler, {});
    }
    template <class O, class M>
    ListenerPtr AddEventListener(std::string_view name, O* obj, M method) {
        return AddEventListener(name, Handler(obj, method));
    }
    // Only a handler of a ModuleEventOf<M> is taken; it listens under "GLOBAL_MODULE_EVENT".
    ListenerPtr AddModuleListener(std::string_view moduleEvent, const Handler& handler);
    template <class O, class M>
    ListenerPtr AddModuleListener(std::string_view moduleEvent, O* obj, M method) {
        return AddModuleListener(moduleEvent, Handler(obj, method));
    }

    void RemoveEventListener(std::string_view name, const Handler& handler) { _RemoveEventListener(name, handler); }
    template <class O, class M>
    void RemoveEventListener(std::string_view name, O* obj, M method) {
        _RemoveEventListener(name, Handler(obj, method));
    }
    void RemoveModuleListener(const Handler& handler) { _RemoveEventListener(ModuleEvent::GLOBAL, handler); }
    // Every own listener whose handler targets the receiver.
    template <class T>
    void RemoveEventListener(const T* receiver) {
        RemoveTarget(TargetOf(receiver));
    }
    virtual void RemoveTarget(const void* target);

    // Dispatches; afterwards returns the caller's event to its pool when `pool` is true.
    virtual void DispatchEvent(std::string_view name, std::shared_ptr<Event_> e = nullptr, bool pool = false);
    // False when a dispatch of the name would do nothing: no own or global listener (nor a hole one left) and no
    // running dispatch of it, or the dispatcher is destroyed. Lets a caller skip building the event.
    bool Listened(std::string_view name) const;
    // Dispatches a pooled event with these parameters; nobody listening, no event is built.
    template <class... P>
    void DispatchParams(std::string_view name, P&&... params) {
        if (Listened(name)) DispatchEvent(name, Event_::PopWith(std::forward<P>(params)...), true);
    }

    bool destroyed() const override { return m_destroyed; }
    bool pendingDestroy() const override { return m_pendingDestroy; }
    void Destroy() override { DestroyDispatcher(); }

    // The own live listeners of a name, in adding order (tests and tools).
    ListenerList Listeners(std::string_view name) const;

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
    // False when nothing can hear a frame event of this dispatcher: its dispatch may be skipped.
    bool FrameEventsHeard() const;
    // Singleton<T> can never be destroyed.
    bool m_canBeDestroyed = true;
    bool m_destroyed = false;
    bool m_pendingDestroy = false;

private:
    friend class EventManager;
    // Everything the dispatcher keeps for one event name, found by one lookup: the own
    // listeners (from the first add) with the holes in them, and the nesting depth of running
    // dispatches.
    struct NameState {
        ListenerList listeners;
        bool listed = false;  // an own listener was added (listenersCount counts the name)
        int32_t depth = 0;
        int32_t holes = 0;
    };
    // The names' states: the first two in the dispatcher itself, so that the usual object costs no block per name,
    // the others in a map. An entry keeps its address until Clear (a running dispatch holds it), and Clear keeps
    // the inline lists' storage for the dispatcher's next life.
    class NameTable {
    public:
        NameState* Find(std::string_view name);
        const NameState* Find(std::string_view name) const;
        // The name must not be there yet.
        NameState& Add(std::string_view name);
        // The table's own copy of the name of an entry: the name its listeners keep.
        std::string_view KeyOf(const NameState& entry, std::string_view name) const;
        bool empty() const { return m_inlineUsed == 0 && m_more.empty(); }
        template <class F>
        void ForEach(F&& f) const {
            for (uint8_t i = 0; i < m_inlineUsed; ++i) f(m_inline[i]);
            for (const auto& [name, entry] : m_more) f(entry);
        }
        template <class F>
        void ForEach(F&& f) {
            for (uint8_t i = 0; i < m_inlineUsed; ++i) f(m_inline[i]);
            for (auto& [name, entry] : m_more) f(entry);
        }
        void Clear();

    private:
        static constexpr uint8_t kInline = 2;
        std::string m_inlineNames[kInline];
        NameState m_inline[kInline];
        uint8_t m_inlineUsed = 0;
        StringMap<NameState> m_more;
    };
    // Takes the listener at `index` out, leaving a hole; drops holes when allowed and `tidy`.
    void RemoveAt(NameState& entry, std::size_t index, bool tidy = true);
    void Tidy(NameState& entry);
    // Takes one own listener out (the event manager's removal of a receiver).
    void RemoveListener(const EventListener& ls);

    NameTable m_names;
    uint32_t m_lives = 0;  // raised by every destruction: a dispatch running across one stops
    bool m_dispatching = false;
    bool m_registered = false;        // in the event manager's registry
    bool m_frameEventsHeard = false;  // an own listener of a frame event was added once (EventManager::IsFrameEvent)
    int32_t m_dispatchCount = 0;
};

}  // namespace core
