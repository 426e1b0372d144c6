/*
 * Keeps one list of pointers to the live hooks, which constructors join and destructors leave. The
 * list is created on first use, so static hooks can register in any initialisation order. Each
 * access takes one non-recursive mutex.
 */
#include "core/Hook.h"

#include <algorithm>
#include <mutex>

namespace core {

namespace {

struct HookRegistry {
    std::mutex lock;
    std::vector<HookBase*> hooks;
};

// Never destroyed: hooks with static storage leave it during the program's exit, in any order.
HookRegistry& TheRegistry() {
    static auto* registry = new HookRegistry;
    return *registry;
}

}  // namespace

HookBase::HookBase(std::string name) : m_name(std::move(name)) {
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.hooks.push_back(this);
}

// Delegates so that the copy registers itself too; of two hooks with one name, Find returns the
// one that joined first.
HookBase::HookBase(const HookBase& other) : HookBase(other.m_name) {}

HookBase::~HookBase() {
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::erase(r.hooks, this);
}

void HookBase::ResetAll() {
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // The mutex is held throughout, so a Reset must not create or destroy a hook.
    for (auto* hook : r.hooks) hook->Reset();
}

std::vector<std::string> HookBase::Names(bool unboundOnly) {
    auto& r = TheRegistry();
    std::vector<std::string> names;
    {
        std::lock_guard guard(r.lock);
        for (const auto* hook : r.hooks)
            if (!unboundOnly || !hook->bound()) names.emplace_back(hook->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

HookBase* HookBase::Find(const std::string& name) {
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    for (auto* hook : r.hooks)
        if (hook->name() == name) return hook;
    return nullptr;
}

}  // namespace core
