#pragma once
// Bounded stacks of idle objects, handed out again as shared_ptrs. A full pool just drops
// what it is given back; the object dies when its last holder lets go.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/Logger.h"

namespace core {

// A class opts in to the pool's reset by declaring `void PoolReset()`: on the way back into a
// pool it empties the members that a freshly constructed object holds empty (references,
// strings, containers, callbacks); values and what the constructor filled keep what the last
// user left. In a class family it is virtual on the base, and every class that adds such
// members overrides it and calls its base's, so that a pool of the base type (one per
// concrete class of logic objects and events) resets the whole object.
template <class T>
concept HasPoolReset = requires(T& t) { t.PoolReset(); };

inline constexpr int32_t kDefaultPoolSize = 256;

// The limit, the count and the factory that both pool kinds share.
template <class T>
class PoolBase {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    int32_t maxSize() const { return m_maxSize.load(std::memory_order_relaxed); }
    void maxSize(int32_t value) {
        if (value < 1) {
            Logger::LogError("maxSize could not < 1");
            return;
        }
        m_maxSize.store(value, std::memory_order_relaxed);
    }
    int32_t size() const { return m_size.load(std::memory_order_relaxed); }

    static Factory DefaultFactory() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return [] { return std::make_shared<T>(); };
        else
            return nullptr;
    }

protected:
    PoolBase(int32_t maxSize, Factory factory) : m_maxSize(maxSize > 0 ? maxSize : kDefaultPoolSize), m_factory(std::move(factory)) {
        if (!m_factory) Logger::LogException("Pool object class has no default constructor!");
    }
    std::shared_ptr<T> Make() const { return m_factory ? m_factory() : nullptr; }
    // The top idle object, or null.
    std::shared_ptr<T> TakeIdle() {
        if (m_idle.empty()) return nullptr;
        auto obj = std::move(m_idle.back());
        m_idle.pop_back();
        Counted();
        return obj;
    }
    bool Full() const { return static_cast<int32_t>(m_idle.size()) >= maxSize(); }
    void Keep(std::shared_ptr<T> obj) {
        m_idle.push_back(std::move(obj));
        Counted();
    }
    void Forget() {
        m_idle.clear();
        Counted();
    }
    // The idle count for lock-free readers; changed only by the stack's owner (or under its lock).
    void Counted() { m_size.store(static_cast<int32_t>(m_idle.size()), std::memory_order_relaxed); }

    std::atomic<int32_t> m_maxSize;
    std::atomic<int32_t> m_size{0};
    Factory m_factory;
    std::vector<std::shared_ptr<T>> m_idle;
};

template <class T>
class Pool : public PoolBase<T> {
public:
    using typename PoolBase<T>::Factory;

    Pool() : Pool(kDefaultPoolSize) {}
    explicit Pool(int32_t maxSize, Factory factory = PoolBase<T>::DefaultFactory()) : PoolBase<T>(maxSize, std::move(factory)) {}

    // An idle object, or a new one, or null when there is no factory.
    std::shared_ptr<T> Pop() {
        if (auto obj = this->TakeIdle()) return obj;
        return this->Make();
    }

    // Keeps obj for reuse; false when the pool is full (the caller lets it go).
    bool Back(std::shared_ptr<T> obj) {
        if (!obj || this->Full()) return false;
        if constexpr (HasPoolReset<T>) obj->PoolReset();
        this->Keep(std::move(obj));
        return true;
    }

    void Clear() { this->Forget(); }
};

// A lock for critical sections of a few instructions (a pool's push or pop): it spins
// briefly, then yields the processor to whichever thread holds it.
class SpinLock {
public:
    void lock() {
        if (m_held.exchange(true, std::memory_order_acquire)) Wait();
    }
    bool try_lock() { return !m_held.exchange(true, std::memory_order_acquire); }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    [[gnu::noinline]] void Wait() {
        for (int spins = 0; m_held.exchange(true, std::memory_order_acquire);) {
            while (m_held.load(std::memory_order_relaxed)) {
                if (spins < 64) ++spins;
                else std::this_thread::yield();
            }
        }
    }

    std::atomic<bool> m_held{false};
};

// The same stack under a lock, for objects taken on one thread and given back on another.
// A new object is built outside the lock; members are not reset on Back.
template <class T>
class ThreadSafePool : public PoolBase<T> {
public:
    using typename PoolBase<T>::Factory;

    ThreadSafePool() : ThreadSafePool(kDefaultPoolSize) {}
    explicit ThreadSafePool(int32_t maxSize, Factory factory = PoolBase<T>::DefaultFactory()) : PoolBase<T>(maxSize, std::move(factory)) {}

    std::shared_ptr<T> Pop() {
        {
            std::lock_guard guard(m_lock);
            if (auto obj = this->TakeIdle()) return obj;
        }
        return this->Make();  // built outside the lock
    }

    bool Back(std::shared_ptr<T> obj) {
        if (!obj) return false;
        std::lock_guard guard(m_lock);
        if (this->Full()) return false;
        this->Keep(std::move(obj));
        return true;
    }

    // n objects appended to out, taken under one lock (new ones built outside it), as U, the
    // class the caller knows them to be.
    template <class U>
    void PopInto(std::size_t n, std::vector<std::shared_ptr<U>>& out) {
        const std::size_t first = out.size();
        out.reserve(first + n);
        {
            std::lock_guard guard(m_lock);
            auto& idle = this->m_idle;
            const std::size_t from = idle.size() - std::min(n, idle.size());
            for (std::size_t i = from; i < idle.size(); ++i)
                out.push_back(std::static_pointer_cast<U>(std::move(idle[i])));
            idle.resize(from);
            this->Counted();
        }
        while (out.size() < first + n) out.push_back(std::static_pointer_cast<U>(this->Make()));
    }

    // Keeps items[first, last) (none null), under one lock, while there is room; what the pool
    // does not take stays in items.
    template <class U>
    void BackMany(std::vector<std::shared_ptr<U>>& items, std::size_t first, std::size_t last) {
        std::lock_guard guard(m_lock);
        auto& idle = this->m_idle;
        const std::size_t room = static_cast<std::size_t>(std::max<int32_t>(this->maxSize() - static_cast<int32_t>(idle.size()), 0));
        last = std::min(last, first + room);
        for (std::size_t i = first; i < last; ++i) idle.push_back(std::move(items[i]));
        this->Counted();
    }

    void Clear() {
        std::lock_guard guard(m_lock);
        this->Forget();
    }

private:
    SpinLock m_lock;
};

}  // namespace core
