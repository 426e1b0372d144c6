#pragma once
// The pooled event record handed to event handlers. It goes back to its pool after the
// dispatch, so handlers must not hold on to it.
#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "core/Pool.h"

namespace core {

class EventDispatcher;

class Event_ {
public:
    Event_() = default;
    virtual ~Event_() = default;

    EventDispatcher* sender = nullptr;  // the dispatcher that dispatches it (valid during the dispatch)
    std::string name;
    bool cancle = false;  // set by a handler to stop the rest of the dispatch
    bool inUse = false;   // set when a dispatch starts with this record; cleared only by Reset
    std::any param1, param2, param3, param4;

    void SetParams(std::any p1 = {}, std::any p2 = {}, std::any p3 = {}, std::any p4 = {}) {
        param1 = std::move(p1);
        param2 = std::move(p2);
        param3 = std::move(p3);
        param4 = std::move(p4);
    }
    void SetInfo(std::string_view n, EventDispatcher* s, bool c, bool used) {
        name.assign(n);
        sender = s;
        cancle = c;
        inUse = used;
    }
    // Clears the event; each subtype that adds members clears them and calls its base's.
    virtual void Reset();
    // The pool's reset (see Pool.h) is the event's own.
    void PoolReset() { Reset(); }

    // A plain event from the default pool (40 idle records) with the given parameters.
    static std::shared_ptr<Event_> Pop(std::any p1 = {}, std::any p2 = {}, std::any p3 = {}, std::any p4 = {});
    // The same, each parameter held as std::any holds it. One too large for std::any's own buffer (a shared_ptr,
    // say) takes over the buffer that an earlier event's parameter of its type left on Reset, so events of such
    // parameters allocate nothing once warm.
    template <class... P>
        requires(sizeof...(P) <= 4)
    static std::shared_ptr<Event_> PopWith(P&&... params) {
        auto e = defaultPool().Pop();
        std::size_t i = 0;
        (e->Put(i++, std::forward<P>(params)), ...);
        return e;
    }
    static std::shared_ptr<Event_> defaultEvent() { return Pop(); }
    // An event of a subtype from that subtype's pool (20 idle records); Event_ itself uses
    // the default pool.
    template <class T>
        requires std::is_base_of_v<Event_, T>
    static std::shared_ptr<T> Pop() {
        if constexpr (std::is_same_v<T, Event_>) return Pop();
        else return std::static_pointer_cast<T>(SubtypePool<T>().Pop());
    }
    // Resets the event and returns it to the pool of its exact type.
    static void Back(std::shared_ptr<Event_> e);

    static Pool<Event_>& defaultPool();
    // Every idle event dropped, plain and typed (the process reset).
    static void ClearPools();
    // The pool of a subtype, made on first use.
    template <class T>
    static Pool<Event_>& SubtypePool() {
        static Pool<Event_>& pool = MakeSubtypePool(typeid(T), [] { return std::make_shared<T>(); });
        return pool;
    }
    // The pool of a subtype by its exact type, or null before its first use.
    static Pool<Event_>* FindSubtypePool(std::type_index type);

private:
    static Pool<Event_>& MakeSubtypePool(std::type_index type, Pool<Event_>::Factory factory);

    std::any& param(std::size_t i) { return i == 0 ? param1 : i == 1 ? param2 : i == 2 ? param3 : param4; }
    template <class D>
    static constexpr bool kStoredApart =
        !(sizeof(D) <= sizeof(void*) && alignof(D) <= alignof(void*) &&
          std::is_nothrow_move_constructible_v<D>)&&std::is_default_constructible_v<D> &&
        std::is_move_assignable_v<D>;
    // Buffers of emptied parameters of one type (holding a default value), per thread.
    template <class D>
    static std::vector<std::any>& Spares() {
        thread_local std::vector<std::any> spares;
        return spares;
    }
    static constexpr std::size_t kSpares = 64;
    template <class T>
    void Put(std::size_t i, T&& value) {
        using D = std::decay_t<T>;
        std::any& slot = param(i);
        if constexpr (kStoredApart<D> && !std::is_same_v<D, std::any>) {
            auto& spares = Spares<D>();
            if (!spares.empty()) {
                slot = std::move(spares.back());
                spares.pop_back();
                *std::any_cast<D>(&slot) = std::forward<T>(value);
            } else {
                slot = std::forward<T>(value);
            }
            m_spare[i] = &Spare<D>;
        } else {
            slot = std::forward<T>(value);
        }
    }
    // Empties the parameter; one still of the type it was put with gives its buffer to the spares.
    template <class D>
    static void Spare(std::any& slot) {
        if (auto* value = std::any_cast<D>(&slot)) {
            *value = D{};
            auto& spares = Spares<D>();
            if (spares.size() < kSpares) spares.push_back(std::move(slot));
        }
        slot.reset();
    }
    void (*m_spare[4])(std::any&) = {};
};

}  // namespace core
