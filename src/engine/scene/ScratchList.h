#pragma once
// A copy of a list in a buffer taken from a pool and given back cleared, so the walks that must survive the list
// changing under them allocate nothing once warm. Each nested walk holds its own buffer.
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchList {
public:
    explicit ScratchList(const std::vector<T>& from) {
        auto& pool = Pool();
        if (!pool.empty()) {
            list_ = std::move(pool.back());
            pool.pop_back();
        }
        list_.assign(from.begin(), from.end());
    }
    ~ScratchList() {
        list_.clear();
        Pool().push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    // Only empty buffers are kept: nothing here outlives a walk.
    static std::vector<std::vector<T>>& Pool() {
        thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
    std::vector<T> list_;
};

}  // namespace engine
