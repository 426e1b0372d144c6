#pragma once
// Bounded stacks of idle objects, handed out again as shared_ptrs. A full pool just drops
// what it is given back; the object dies when its last holder lets go.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "core/Logger.h"

namespace core {

// A class may declare `void PoolReset()` to empty, on the way back into a pool, the members
// that a freshly constructed object holds empty.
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
        if (!this->m_idle.empty()) {
            auto obj = std::move(this->m_idle.back());
            this->m_idle.pop_back();
            this->m_size.fetch_sub(1, std::memory_order_relaxed);
            return obj;
        }
        return this->Make();
    }

    // Keeps obj for reuse; false when the pool is full (the caller lets it go).
    bool Back(std::shared_ptr<T> obj) {
        if (!obj) return false;
        if (static_cast<int32_t>(this->m_idle.size()) >= this->maxSize()) return false;
        if constexpr (HasPoolReset<T>) obj->PoolReset();
        this->m_idle.push_back(std::move(obj));
        this->m_size.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    void Clear() {
        this->m_idle.clear();
        this->m_size.store(0, std::memory_order_relaxed);
    }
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
            if (!this->m_idle.empty()) {
                auto obj = std::move(this->m_idle.back());
                this->m_idle.pop_back();
                this->m_size.fetch_sub(1, std::memory_order_relaxed);
                return obj;
            }
        }
        return this->Make();
    }

    bool Back(std::shared_ptr<T> obj) {
        if (!obj) return false;
        std::lock_guard guard(m_lock);
        if (static_cast<int32_t>(this->m_idle.size()) >= this->maxSize()) return false;
        this->m_idle.push_back(std::move(obj));
        this->m_size.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    void Clear() {
        std::lock_guard guard(m_lock);
        this->m_idle.clear();
        this->m_size.store(0, std::memory_order_relaxed);
    }

private:
    std::mutex m_lock;
};

}  // namespace core
