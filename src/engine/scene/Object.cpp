/*
 * Hands out instance IDs from two atomic counters, run-time objects counting down from -1 and
 * assets up from 1.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int32_t> g_nextRuntimeId{-1};
std::atomic<int32_t> g_nextAssetId{1};
}  // namespace

Object::Object() : instanceId_(g_nextRuntimeId.fetch_sub(1, std::memory_order_relaxed)) {}

void Object::MarkAsset() {
    // The sign test lets a repeated call keep the asset ID already given.
    if (instanceId_ < 0) instanceId_ = g_nextAssetId.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
