#pragma once
// Merging two values of one type (numbers add, arrays interleave, lists join, records merge
// field by field), Euler-angle interpolation along the shorter turn, and linear remapping.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace util {

namespace detail {
void LogMergeFailure(const char* what);

template <class T>
concept HasStartFrame = requires(const T& t) {
    t.startFrame;
};

template <class T>
struct ElementOf {
    using type = T;
};
template <class T>
struct ElementOf<std::shared_ptr<T>> {
    using type = T;
};

template <class E>
bool StartFrameOf(const E& e, int64_t& frame) {
    if constexpr (core::kIsSharedPtr<E>) {
        if (!e) return false;
        if constexpr (HasStartFrame<typename E::element_type>) {
            frame = static_cast<int64_t>(e->startFrame);
            return true;
        }
        return false;
    } else if constexpr (HasStartFrame<E>) {
        frame = static_cast<int64_t>(e.startFrame);
        return true;
    } else {
        return false;
    }
}

// Small integers (char16, u8, i16, u16, i32 and enums on them) add as 32-bit signed.
template <class T>
inline constexpr bool kSmallInt = (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int8_t> &&
                                   !std::is_same_v<T, char> && sizeof(T) <= 4 &&
                                   !(std::is_unsigned_v<T> && sizeof(T) == 4));
template <class T>
inline constexpr bool kWideNumber = std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> ||
                                    std::is_same_v<T, uint64_t> || std::is_floating_point_v<T>;

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::list<T, A>> : std::true_type {};
}  // namespace detail

struct MergeFunctions {
    // Top-level small integers come back as int32 whatever their type, as the original did.
    template <class T>
        requires detail::kSmallInt<T>
    static int32_t SameTypeObjectAdd(T a, T b) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(a)) +
                                    static_cast<uint32_t>(static_cast<int32_t>(b)));
    }
    template <class E>
        requires std::is_enum_v<E>
    static int32_t SameTypeObjectAdd(E a, E b) {
        using U = std::underlying_type_t<E>;
        return SameTypeObjectAdd(static_cast<U>(a), static_cast<U>(b));
    }
    template <class T>
        requires detail::kWideNumber<T>
    static T SameTypeObjectAdd(T a, T b) {
        if constexpr (std::is_integral_v<T>)
            return static_cast<T>(static_cast<std::make_unsigned_t<T>>(a) + static_cast<std::make_unsigned_t<T>>(b));
        else return a + b;
    }
    // Other kinds keep the first value.
    static bool SameTypeObjectAdd(bool a, bool) { return a; }
    static int8_t SameTypeObjectAdd(int8_t a, int8_t) { return a; }
    static std::string SameTypeObjectAdd(const std::string& a, const std::string&) { return a; }
    static engine::Vector3 SameTypeObjectAdd(const engine::Vector3& a, const engine::Vector3& b) { return a + b; }
    static engine::Vector2 SameTypeObjectAdd(const engine::Vector2& a, const engine::Vector2& b) { return a + b; }
    static engine::Vector4 SameTypeObjectAdd(const engine::Vector4& a, const engine::Vector4& b) { return a + b; }

    // Arrays interleave A[0], B[0], A[1], B[1]...; elements with a start frame found on both
    // sides are replaced by B's.
    template <class E>
    static std::vector<E> SameTypeObjectAdd(const std::vector<E>& a, const std::vector<E>& b) {
        std::set<int64_t> common;
        bool byFrame = false;
        int64_t frame = 0;
        if (!a.empty() && detail::StartFrameOf(a[0], frame)) {
            byFrame = true;
            std::set<int64_t> inA;
            for (const auto& e : a)
                if (detail::StartFrameOf(e, frame)) inA.insert(frame);
            for (const auto& e : b)
                if (detail::StartFrameOf(e, frame) && inA.count(frame)) common.insert(frame);
        }
        std::vector<E> out;
        out.reserve(a.size() + b.size());
        for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
            if (k < a.size()) {
                const bool skip = byFrame && detail::StartFrameOf(a[k], frame) && common.count(frame);
                if (!skip) out.push_back(a[k]);
            }
            if (k < b.size()) out.push_back(b[k]);
        }
        return out;
    }
    template <class E>
    static std::list<E> SameTypeObjectAdd(const std::list<E>& a, const std::list<E>& b) {
        std::list<E> out = a;
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }

    // Records merge field by field into a new record; a failure logs and keeps the first.
    template <core::Described R>
    static R SameTypeObjectAdd(const R& a, const R& b) {
        R out{};
        MergeFields(out, a, b);
        return out;
    }
    template <core::Described R>
    static std::shared_ptr<R> SameTypeObjectAdd(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
        if (!a && !b) return nullptr;
        if (!a || !b) {
            detail::LogMergeFailure("a record to merge is missing");
            return a;
        }
        auto out = std::make_shared<R>();
        MergeFields(*out, *a, *b);
        return out;
    }

    // Absent values: both absent give absent; one absent counts as zero for numbers. Declared after every other
    // kind, so that optional lists and records find their overloads.
    template <class T>
    static auto SameTypeObjectAdd(const std::optional<T>& a, const std::optional<T>& b)
        -> std::optional<decltype(SameTypeObjectAdd(std::declval<T>(), std::declval<T>()))> {
        if (!a && !b) return std::nullopt;
        if constexpr (detail::kSmallInt<T> || detail::kWideNumber<T> || std::is_enum_v<T>)
            return SameTypeObjectAdd(a.value_or(T{}), b.value_or(T{}));
        else return a ? SameTypeObjectAdd(*a, b.value_or(*a)) : *b;
    }

    // Per axis the shorter turn from `from` to `to`, t clamped to 0..1.
    static engine::Vector3 Lerp(const engine::Vector3& from, const engine::Vector3& to, float t);
    static engine::Vector3 Lerp(const engine::Quaternion& from, const engine::Quaternion& to, float t);
    // (v - s) / (e - s) * (ne - ns) + ns; an empty source range (s == e) maps to ns.
    static float RemapValue(float rValue, float rStart, float rEnd, float rNewStart, float rNewEnd);

private:
    template <class T>
    static T MergeField(const T& a, const T& b) {
        if constexpr (detail::kSmallInt<T>)
            return static_cast<T>(SameTypeObjectAdd(a, b));  // stored back at the field's own width
        else if constexpr (std::is_enum_v<T>) return static_cast<T>(SameTypeObjectAdd(a, b));
        else if constexpr (requires { SameTypeObjectAdd(a, b); }) return SameTypeObjectAdd(a, b);
        else return a;
    }
    template <class R>
    static void MergeFields(R& out, const R& a, const R& b) {
        std::vector<const void*> fa, fb;
        core::VisitFields(a, [&](std::string_view, const auto& v, unsigned = 0) { fa.push_back(&v); });
        core::VisitFields(b, [&](std::string_view, const auto& v, unsigned = 0) { fb.push_back(&v); });
        std::size_t k = 0;
        auto merge = [&](std::string_view, auto& v, unsigned = 0) {
            using T = std::remove_reference_t<decltype(v)>;
            v = MergeField(*static_cast<const T*>(fa[k]), *static_cast<const T*>(fb[k]));
            ++k;
        };
        out.Fields(merge);
    }
};

}  // namespace util
