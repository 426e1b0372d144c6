#pragma once
// One small integer per C++ type, stable within a run: the key of per-type pools,
// registries and the "typeof(T)" lookups of the game code.
#include <atomic>
#include <cstdint>

namespace core {

using TypeKey = int32_t;

namespace detail {
inline std::atomic<TypeKey> g_nextTypeKey{1};
}

template <class T>
TypeKey TypeKeyOf() noexcept {
    static const TypeKey key = detail::g_nextTypeKey.fetch_add(1, std::memory_order_relaxed);
    return key;
}

}  // namespace core
