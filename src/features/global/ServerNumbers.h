#pragma once
// Numbers a server sends, checked for range where they arrive, before any module converts, multiplies or shows
// them: a floating field that is not finite or lies beyond what any of the game's numbers can be (an attribute, a
// rate, a multiplier) is logged with the module and the field, and replaced by 0. A feature's handler calls
// CheckServerNumbers on its message first; nested records and lists are checked with it.
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Fields.h"
#include "core/Logger.h"

namespace global {

// The largest magnitude a floating number from a server may have.
inline constexpr double kServerNumberLimit = 1e9;

namespace detail {

template <class T>
struct IsSharedRecord : std::false_type {};
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::bool_constant<core::Described<T>> {};

struct ServerNumberCheck {
    const char* where;
    int depth = 0;

    template <class F>
    void Check(std::string_view field, F& value) {
        const double v = static_cast<double>(value);
        if (std::isfinite(v) && std::fabs(v) <= kServerNumberLimit) return;
        core::Logger::LogError("{0}: the server's {1} {2} is out of range; 0 is used", where, std::string(field), v);
        value = F{};
    }

    template <class T>
    void operator()(std::string_view name, T& v, unsigned = 0) {
        if constexpr (std::is_floating_point_v<T>) {
            Check(name, v);
        } else if constexpr (IsSharedRecord<T>::value) {
            if (v && depth < 8) {
                ++depth;
                v->Fields(*this);
                --depth;
            }
        } else if constexpr (core::kIsVector<T>) {
            using E = typename T::value_type;
            if constexpr (std::is_floating_point_v<E>) {
                for (auto& e : v) Check(name, e);
            } else if constexpr (IsSharedRecord<E>::value) {
                for (auto& e : v) (*this)(name, e);
            }
        } else if constexpr (core::Described<T>) {
            v.Fields(*this);
        }
    }
};

}  // namespace detail

// Every floating field of `message` (nested records and lists included) in range; `where` names the module.
template <class M>
void CheckServerNumbers(const char* where, M& message) {
    detail::ServerNumberCheck check{where};
    message.Fields(check);
}

}  // namespace global
