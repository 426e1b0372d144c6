#pragma once
// Text-table lookup: table number, entry index and values become one finished text.
// The text tables themselves (ConfigText records) belong to the config tables; until they are
// bound, a source hook stands in for them: it answers a table number with the table's entries
// or null when the tables have no such text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Hook.h"
#include "core/text/Format.h"

namespace util {

struct TextSource {
    // Bound by the text tables' registration; unbound, no table is loaded.
    static core::Hook<const std::vector<std::string>*(int32_t id)> find;
    static const std::vector<std::string>* Find(int32_t id) { return find(id); }
    // The table's safe indexer: "" for an index out of range. Silent: for texts that are not shown as they stand.
    static std::string Entry(const std::vector<std::string>& texts, int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[static_cast<std::size_t>(index)]
                                                                            : std::string();
    }
    // The entry of table `id` (`texts` as Find gave it) to be shown: a missing, empty or placeholder entry logs
    // its "ConfigText: " line (TextAsks).
    static std::string Ask(int32_t id, const std::vector<std::string>* texts, int32_t index);
    static std::string Ask(int32_t id, int32_t index) { return Ask(id, Find(id), index); }
};

namespace detail {
void WarnMissingText(int32_t id);

// An integer in the second position selects the entry, as the original overloads chose.
template <class A>
inline constexpr bool kIsIndexArg =
    std::is_integral_v<A> && !std::is_same_v<A, bool> && (std::is_signed_v<A> ? sizeof(A) <= 4 : sizeof(A) < 4);
}  // namespace detail

struct TextLookupFunctions {
    // Entry 0 of text `id` as stored; "" (and a warning) when the table is missing. Every entry these give is
    // checked as a text to show (TextSource::Ask).
    static std::string GetString(int32_t id) { return GetEntry(id, 0); }
    // GetString(id, index[, values...]) or GetString(id, value[, values...]) for entry 0.
    template <class A, class... R>
    static std::string GetString(int32_t id, const A& a, const R&... rest) {
        if constexpr (detail::kIsIndexArg<A>) {
            if constexpr (sizeof...(R) == 0) return GetEntry(id, static_cast<int32_t>(a));
            else return Filled(id, static_cast<int32_t>(a), rest...);
        } else {
            return Filled(id, 0, a, rest...);
        }
    }
    static std::string GetEntry(int32_t id, int32_t index);
    // The entry, or none when the table is missing (after the warning).
    static std::optional<std::string> TryGetEntry(int32_t id, int32_t index);

private:
    template <class... V>
    static std::string Filled(int32_t id, int32_t index, const V&... values) {
        auto entry = TryGetEntry(id, index);
        if (!entry) return {};
        return FormatFunctions::Format(*entry, values...);
    }
};

}  // namespace util
