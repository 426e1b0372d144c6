#pragma once
// A stack of idle shared objects behind one lock, keeping at most a fixed number of them.
// Shared by the packet pool and the per-class message pools, which the main thread and
// every receive thread use at once.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace net {

template <class T>
class LockedPool {
public:
    explicit LockedPool(std::size_t maxSize = 256) : m_maxSize(maxSize == 0 ? 256 : maxSize) {}

    // The most recently returned object, or a new one when the pool is empty. Not reset.
    std::shared_ptr<T> Pop() {
        bool reused = false;
        return Pop(reused);
    }
    std::shared_ptr<T> Pop(bool& reused) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                std::shared_ptr<T> obj = std::move(m_idle.back());
                m_idle.pop_back();
                reused = true;
                return obj;
            }
        }
        reused = false;
        return std::make_shared<T>();
    }

    // Keeps obj for reuse; a full pool drops it and returns false.
    bool Back(std::shared_ptr<T> obj) {
        if (!obj) return false;
        std::lock_guard lock(m_mutex);
        if (m_idle.size() >= m_maxSize) return false;
        m_idle.push_back(std::move(obj));
        return true;
    }

    std::size_t idleCount() const {
        std::lock_guard lock(m_mutex);
        return m_idle.size();
    }

    std::size_t maxSize() const { return m_maxSize; }

    void ClearIdle() {
        std::vector<std::shared_ptr<T>> dropped;
        std::lock_guard lock(m_mutex);
        dropped.swap(m_idle);
    }

private:
    const std::size_t m_maxSize;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<T>> m_idle;
};

}  // namespace net
