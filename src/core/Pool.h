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
concept HasPoolReset = requires(T& t) {
    t.PoolReset();
};

inline constexpr int32_t kDefaultPoolSize = 256;
inline constexpr int32_t kReservedIdle = 1024;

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
        else return nullptr;
    }

protected:
    PoolBase(int32_t maxSize, Factory factory)
        : m_maxSize(maxSize > 0 ? maxSize : kDefaultPoolSize), m_factory(std::move(factory)) {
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
    bool Full() const { return idleCount() >= maxSize(); }
    int32_t idleCount() const { return static_cast<int32_t>(m_idle.size() + m_batched); }
    void Keep(std::shared_ptr<T> obj) {
        // Room for a full pool (of a usual size) at once: a new peak of idle objects later costs no growth.
        if (m_idle.capacity() == 0) m_idle.reserve(static_cast<std::size_t>(std::min(maxSize(), kReservedIdle)));
        m_idle.push_back(std::move(obj));
        Counted();
    }
    void Forget() {
        m_idle.clear();
        Counted();
    }
    // The idle count for lock-free readers; changed only by the stack's owner (or under its lock).
    void Counted() { m_size.store(idleCount(), std::memory_order_relaxed); }

    std::atomic<int32_t> m_maxSize;
    std::atomic<int32_t> m_size{0};
    Factory m_factory;
    std::vector<std::shared_ptr<T>> m_idle;
    std::size_t m_batched = 0;  // idle objects held in whole arrays (ThreadSafePool)
};

template <class T>
class Pool : public PoolBase<T> {
public:
    using typename PoolBase<T>::Factory;

    Pool() : Pool(kDefaultPoolSize) {}
    explicit Pool(int32_t maxSize, Factory factory = PoolBase<T>::DefaultFactory())
        : PoolBase<T>(maxSize, std::move(factory)) {}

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
// A new object is built outside the lock; members are not reset on Back. A whole array given
// back by BackMany is kept as it is (its storage swapped in, not its elements moved), so that
// PopInto can hand the same number back as one swap.
template <class T>
class ThreadSafePool : public PoolBase<T> {
public:
    using typename PoolBase<T>::Factory;

    ThreadSafePool() : ThreadSafePool(kDefaultPoolSize) {}
    explicit ThreadSafePool(int32_t maxSize, Factory factory = PoolBase<T>::DefaultFactory())
        : PoolBase<T>(maxSize, std::move(factory)) {}

    std::shared_ptr<T> Pop() {
        {
            std::lock_guard guard(m_lock);
            if (auto obj = this->TakeIdle()) return obj;
            if (!m_batches.empty()) {
                auto obj = m_batches.back()->PopOne();
                Taken(1);
                return obj;
            }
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
            // Whole arrays first, the one given back last on top.
            while (out.size() < first + n && !m_batches.empty()) {
                auto& top = *m_batches.back();
                const std::size_t want = first + n - out.size();
                if (top.Tag() == TagOf<U>()) {
                    auto& items = static_cast<Batch<U>&>(top).items;
                    if (out.empty() && items.size() <= want) {
                        const std::size_t got = items.size();
                        out.swap(items);  // the array's storage and elements back in one go
                        Taken(got);
                        continue;
                    }
                    const std::size_t from = items.size() - std::min(want, items.size());
                    for (std::size_t i = from; i < items.size(); ++i) out.push_back(std::move(items[i]));
                    const std::size_t got = items.size() - from;
                    items.resize(from);
                    Taken(got);
                } else {
                    out.push_back(std::static_pointer_cast<U>(top.PopOne()));
                    Taken(1);
                }
            }
            auto& idle = this->m_idle;
            const std::size_t need = first + n - out.size();
            const std::size_t from = idle.size() - std::min(need, idle.size());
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
        const std::size_t room = static_cast<std::size_t>(std::max<int32_t>(this->maxSize() - this->idleCount(), 0));
        if (first == 0 && last == items.size() && last != 0 && last <= room) {
            // The whole array: its storage is kept as it is, an empty one (the storage of an
            // array taken before, when there is one) left in its place.
            std::unique_ptr<BatchBase> batch;
            if (!m_spare.empty() && m_spare.back()->Tag() == TagOf<U>()) {
                batch = std::move(m_spare.back());
                m_spare.pop_back();
            } else {
                batch = std::make_unique<Batch<U>>();
            }
            items.swap(static_cast<Batch<U>&>(*batch).items);
            this->m_batched += last;
            m_batches.push_back(std::move(batch));
            this->Counted();
            return;
        }
        auto& idle = this->m_idle;
        last = std::min(last, first + room);
        for (std::size_t i = first; i < last; ++i) idle.push_back(std::move(items[i]));
        this->Counted();
    }

    void Clear() {
        std::lock_guard guard(m_lock);
        this->Forget();
        m_batches.clear();
        m_spare.clear();
        this->m_batched = 0;
        this->Counted();
    }

private:
    struct BatchBase {
        virtual ~BatchBase() = default;
        virtual const void* Tag() const = 0;
        virtual bool Empty() const = 0;
        virtual std::shared_ptr<T> PopOne() = 0;
    };
    template <class U>
    struct Batch final : BatchBase {
        std::vector<std::shared_ptr<U>> items;
        const void* Tag() const override { return TagOf<U>(); }
        bool Empty() const override { return items.empty(); }
        std::shared_ptr<T> PopOne() override {
            std::shared_ptr<T> obj = std::move(items.back());
            items.pop_back();
            return obj;
        }
    };
    template <class U>
    static const void* TagOf() {
        static const char tag = 0;
        return &tag;
    }
    // n objects left the top array: an emptied one is kept, storage and all, for the next
    // array given back.
    void Taken(std::size_t n) {
        this->m_batched -= n;
        if (m_batches.back()->Empty()) {
            if (m_spare.size() < kSpareArrays) m_spare.push_back(std::move(m_batches.back()));
            m_batches.pop_back();
        }
        this->Counted();
    }

    static constexpr std::size_t kSpareArrays = 16;
    SpinLock m_lock;
    std::vector<std::unique_ptr<BatchBase>> m_batches;
    std::vector<std::unique_ptr<BatchBase>> m_spare;
};

}  // namespace core
