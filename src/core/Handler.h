#pragma once
// A handler: a callable bound to a receiver (its target) and a method. Two handlers are equal
// when target and method are equal, so a listener or delayed call is found again by the
// receiver and method it was added with, and all handlers of one receiver can be removed.
//
//   Handler(this, &Window_Shop::OnPay)            kind from the parameter: none -> Void,
//   CORE_HANDLER(this, Window_Shop::OnPay)        Event_& -> Normal, ModuleEventOf<M>& -> Module,
//   Handler::Bind(owner, &key, [..](Event_&){})   any other Event_ subtype& -> Dynamic
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "core/ModuleEvent.h"

namespace core {

enum class HandlerKind : uint8_t { None, Void, Normal, Dynamic, Module };

class EventListener;

// The listeners whose handlers target one receiver, chained through themselves in adding order.
struct ReceiverChain {
    EventListener* head = nullptr;
    EventListener* tail = nullptr;
};

template <class T>
ReceiverChain* ChainOf(const T* obj);

// A receiver that keeps its own chain (every event dispatcher): its listeners are found, added and removed without a
// lookup in the event manager's index of other receivers, and so without touching memory far from the receiver.
// Whatever is still chained when it dies is let go of the chain (the event manager defines the destructor).
class ChainedReceiver {
public:
    ChainedReceiver() = default;
    ChainedReceiver(const ChainedReceiver&) = delete;
    ChainedReceiver& operator=(const ChainedReceiver&) = delete;

protected:
    ~ChainedReceiver();
    // Some listener targets it: such listeners may sit in other dispatchers' lists.
    bool chained() const { return m_receiverChain.head != nullptr; }

private:
    template <class T>
    friend ReceiverChain* ChainOf(const T* obj);
    friend class EventManager;
    ReceiverChain m_receiverChain;
};

// The chain a receiver keeps, or none (it is then found by its address). A receiver seen through a type that is not
// a dispatcher (an interface of one) still finds its chain.
template <class T>
ReceiverChain* ChainOf(const T* obj) {
    const ChainedReceiver* receiver = nullptr;
    if constexpr (std::is_base_of_v<ChainedReceiver, T>) receiver = obj;
    else if constexpr (std::is_polymorphic_v<T>) receiver = dynamic_cast<const ChainedReceiver*>(obj);
    return receiver ? &const_cast<ChainedReceiver*>(receiver)->m_receiverChain : nullptr;
}

// The most-derived address of an object: the identity of a receiver.
template <class T>
const void* TargetOf(const T* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(obj);
    else return static_cast<const void*>(obj);
}

class Handler {
public:
    Handler() = default;

    template <class O, class C, class R>
        requires std::is_base_of_v<C, O> Handler(O* obj, R (C::*method)(), const char* name = nullptr) {
            Init<C, R (C::*)(), void>(obj, static_cast<C*>(obj), method, name);
        }
    template <class O, class C, class R, class E>
        requires(std::is_base_of_v<C, O>&& std::is_base_of_v<Event_, E>)
    Handler(O* obj, R (C::*method)(E&), const char* name = nullptr) {
        Init<C, R (C::*)(E&), E>(obj, static_cast<C*>(obj), method, name);
    }
    Handler(void (*fn)(), const char* name = nullptr) { InitFree<void (*)(), void>(fn, name); }
    template <class E>
        requires std::is_base_of_v<Event_, E> Handler(void (*fn)(E&), const char* name = nullptr) {
            InitFree<void (*)(E&), E>(fn, name);
        }

    // A handler around any callable, identified by (target, key) instead of a method.
    static Handler Bind(const void* target, const void* key, std::function<void()> fn, const char* name = nullptr);
    template <class E = Event_>
        requires std::is_base_of_v<Event_, E>
    static Handler BindEvent(const void* target, const void* key, std::function<void(E&)> fn,
                             const char* name = nullptr) {
        Handler h;
        h.m_target = target;
        h.m_object = nullptr;
        std::memcpy(h.m_method, &key, sizeof key);
        h.SetKind<E>();
        h.m_callable =
            std::make_shared<std::function<void(Event_&)>>([f = std::move(fn)](Event_& e) { f(static_cast<E&>(e)); });
        h.m_invoke = &InvokeCallable;
        h.m_name = name;
        return h;
    }

    explicit operator bool() const { return m_invoke != nullptr; }
    friend bool operator==(const Handler& a, const Handler& b) {
        return a.m_invoke == b.m_invoke && a.m_target == b.m_target &&
               std::memcmp(a.m_method, b.m_method, sizeof a.m_method) == 0;
    }

    const void* target() const { return m_target; }
    // The target's own chain of listeners, when it keeps one.
    ReceiverChain* chain() const { return m_chain; }
    HandlerKind kind() const { return m_kind; }
    // The exact parameter type; typeid(void) for a handler without one.
    const std::type_info& paramType() const { return *m_param; }
    const char* name() const { return m_name ? m_name : "<handler>"; }

    // Calls the handler; the caller has checked the event's type against paramType().
    void Call(Event_& e) const { m_invoke(*this, &e); }
    void Call() const { m_invoke(*this, nullptr); }  // only for Void handlers

private:
    template <class E>
    void SetKind() {
        if constexpr (std::is_void_v<E>) {
            m_kind = HandlerKind::Void;
            m_param = &typeid(void);
        } else {
            m_param = &typeid(E);
            if constexpr (std::is_same_v<E, Event_>) m_kind = HandlerKind::Normal;
            else if constexpr (std::is_base_of_v<ModuleEvent, E> && !std::is_same_v<E, ModuleEvent>)
                m_kind = HandlerKind::Module;
            else m_kind = HandlerKind::Dynamic;
        }
    }

    template <class C, class M, class E, class O>
    void Init(O* full, C* obj, M method, const char* name) {
        static_assert(sizeof(M) <= sizeof(m_method));
        if (!obj || !method) return;
        m_target = TargetOf(full);
        m_chain = ChainOf(full);
        m_object = const_cast<void*>(static_cast<const void*>(obj));
        std::memcpy(m_method, &method, sizeof method);
        SetKind<E>();
        m_invoke = &InvokeMember<C, M, E>;
        m_name = name;
    }
    template <class F, class E>
    void InitFree(F fn, const char* name) {
        static_assert(sizeof(F) <= sizeof(m_method));
        if (!fn) return;
        std::memcpy(m_method, &fn, sizeof fn);
        SetKind<E>();
        m_invoke = &InvokeFree<F, E>;
        m_name = name;
    }

    template <class C, class M, class E>
    static void InvokeMember(const Handler& h, Event_* e) {
        M method;
        std::memcpy(&method, h.m_method, sizeof method);
        C* obj = static_cast<C*>(h.m_object);
        if constexpr (std::is_void_v<E>) (obj->*method)();
        else (obj->*method)(static_cast<E&>(*e));
    }
    template <class F, class E>
    static void InvokeFree(const Handler& h, Event_* e) {
        F fn;
        std::memcpy(&fn, h.m_method, sizeof fn);
        if constexpr (std::is_void_v<E>) fn();
        else fn(static_cast<E&>(*e));
    }
    static void InvokeCallable(const Handler& h, Event_* e) { (*h.m_callable)(*e); }
    static void InvokeVoidCallable(const Handler& h, Event_*) { (*h.m_voidCallable)(); }

    const void* m_target = nullptr;
    ReceiverChain* m_chain = nullptr;
    void* m_object = nullptr;
    alignas(void*) unsigned char m_method[2 * sizeof(void*)] = {};
    void (*m_invoke)(const Handler&, Event_*) = nullptr;
    HandlerKind m_kind = HandlerKind::None;
    const std::type_info* m_param = &typeid(void);
    const char* m_name = nullptr;
    std::shared_ptr<std::function<void(Event_&)>> m_callable;
    std::shared_ptr<std::function<void()>> m_voidCallable;
};

inline Handler Handler::Bind(const void* target, const void* key, std::function<void()> fn, const char* name) {
    Handler h;
    if (!fn) return h;
    h.m_target = target;
    std::memcpy(h.m_method, &key, sizeof key);
    h.SetKind<void>();
    h.m_voidCallable = std::make_shared<std::function<void()>>(std::move(fn));
    h.m_invoke = &InvokeVoidCallable;
    h.m_name = name;
    return h;
}

}  // namespace core

// A member handler that carries its method's name for log lines.
#define CORE_HANDLER(obj, Method) ::core::Handler((obj), &Method, #Method)
