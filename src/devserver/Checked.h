#pragma once
// Numbers from outside the server checked before any use, conversion or storage: a client's fields (a bad one
// refuses the request with a line naming the connection and the field) and the numbers of a stored state (a bad
// one is noted and replaced by its default, so a state saved wrong never stops the server).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/GameServer.h"

namespace net {
struct PPveOverData;
}

namespace devserver {

namespace checked {

template <class T, class U>
bool Within(U value, T lo, T hi) {
    if constexpr (std::is_floating_point_v<U> || std::is_floating_point_v<T>) {
        if constexpr (std::is_floating_point_v<U>)
            if (!std::isfinite(value)) return false;
        const auto v = static_cast<long double>(value);
        return v >= static_cast<long double>(lo) && v <= static_cast<long double>(hi);
    } else {
        return std::cmp_greater_equal(value, lo) && std::cmp_less_equal(value, hi);
    }
}

template <class U>
std::string Show(U value) {
    if constexpr (std::is_floating_point_v<U>) {
        if (std::isnan(value)) return "nan";
        if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    }
    if constexpr (std::is_same_v<U, bool>) return value ? "true" : "false";
    else return std::to_string(value);
}

}  // namespace checked

// The client's `field` as a T when it is a finite number within [lo, hi]; otherwise none, and the request is noted
// as refused.
template <class T, class U>
std::optional<T> ClientNumber(GameServer::Client& c, const char* field, U value, T lo, T hi) {
    if (checked::Within(value, lo, hi)) return static_cast<T>(value);
    c.Refuse("field " + std::string(field) + " is " + checked::Show(value) + ", outside " + checked::Show(lo) + " to " +
             checked::Show(hi));
    return std::nullopt;
}

// A number of a stored state: the value at `key` when it is a number within [lo, hi] (T's whole range by default),
// else `fallback`, with a line naming the state and the key.
template <class T>
T StoredNumber(GameServer& server, const std::string& state, const nlohmann::json& s, const char* key, T fallback,
               T lo = std::numeric_limits<T>::lowest(), T hi = std::numeric_limits<T>::max()) {
    // bool's lowest and max are false and true: the defaults fit it too.
    const auto it = s.is_object() ? s.find(key) : s.end();
    if (it == s.end()) return fallback;
    bool ok = false;
    T value{};
    if constexpr (std::is_same_v<T, bool>) {
        ok = it->is_boolean();
        if (ok) value = it->template get<bool>();
    } else if (it->is_number_unsigned()) {
        const auto v = it->template get<uint64_t>();
        ok = checked::Within(v, lo, hi);
        if (ok) value = static_cast<T>(v);
    } else if (it->is_number_integer()) {
        const auto v = it->template get<int64_t>();
        ok = checked::Within(v, lo, hi);
        if (ok) value = static_cast<T>(v);
    } else if (it->is_number_float()) {
        const auto v = it->template get<double>();
        ok = checked::Within(v, lo, hi) && (std::is_floating_point_v<T> || v == std::floor(v));
        if (ok) value = static_cast<T>(v);
    }
    if (ok) return value;
    server.Note("stored " + state + " state: " + key + " does not read back (" + it->dump() + "); its default is used");
    return fallback;
}

// Whether a fight's statistics could have come from a fight that lasted at most `seconds`: finite health and anger
// in percent, a fight time within the run's, and a bounded list of kills. The first field that could not is noted
// as refused.
bool PossibleFight(GameServer::Client& c, const net::PPveOverData& d, double seconds);

// The longest a started stage run may take before its result comes: a result after it is not taken.
constexpr int kMaxStageSeconds = 1800;

}  // namespace devserver
