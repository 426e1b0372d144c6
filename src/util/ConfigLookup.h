#pragma once
// Config-record lookups for the utilities, by record class: by ID and by a test. The config
// tables bind them (each lookup that misses gives null without a log line); until then every
// lookup misses.
#include <cstdint>
#include <functional>
#include <memory>

namespace util {

template <class T>
struct ConfigLookup {
    using ById = std::function<std::shared_ptr<T>(int32_t id)>;
    using ByTest = std::function<std::shared_ptr<T>(const std::function<bool(const T&)>& match)>;
    static ById& byId() {
        static ById f;
        return f;
    }
    static ByTest& byTest() {
        static ByTest f;
        return f;
    }
    static std::shared_ptr<T> Get(int32_t id) { return byId() ? byId()(id) : nullptr; }
    static std::shared_ptr<T> Find(const std::function<bool(const T&)>& match) {
        return byTest() ? byTest()(match) : nullptr;
    }
};

}  // namespace util
