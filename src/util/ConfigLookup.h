#pragma once
// Config-record lookups for the utilities, by record class: by ID and by a test. Registering a
// config table binds them (each lookup that misses gives null without a log line); until then
// every lookup misses.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Hook.h"
#include "core/TypeName.h"

namespace util {

template <class T>
struct ConfigLookup {
    using Match = std::function<bool(const T&)>;
    static inline core::Hook<std::shared_ptr<T>(int32_t id)> byId{core::ShortTypeName<ConfigLookup>() + "::byId"};
    static inline core::Hook<std::shared_ptr<T>(const Match& match)> byTest{core::ShortTypeName<ConfigLookup>() +
                                                                            "::byTest"};

    static std::shared_ptr<T> Get(int32_t id) { return byId(id); }
    static std::shared_ptr<T> Find(const Match& match) { return byTest(match); }
};

}  // namespace util
