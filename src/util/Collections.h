#pragma once
// Dictionary shortcuts that answer a missing key with a default, linear searches, array
// reshaping, a logged element access, a random pick, a bounded loop and bit masks.
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Fields.h"

namespace util {

namespace detail {
void WarnGetValue(bool list, bool missing, std::size_t length, int index);
int RandomIndex(int count);
bool EqualsIgnoreCaseOrdinal(std::string_view a, std::string_view b);

template <class T>
T MakeDefault() {
    if constexpr (core::kIsSharedPtr<T>) return std::make_shared<typename T::element_type>();
    else return T{};
}
}  // namespace detail

struct CollectionMethods {
    // --- dictionaries (any map with find/emplace) ---
    template <class M>
    static typename M::mapped_type Get(const M& dict, const typename M::key_type& key) {
        auto it = dict.find(key);
        return it == dict.end() ? typename M::mapped_type{} : it->second;
    }
    template <class M, class D>
        requires std::is_convertible_v<D, typename M::mapped_type>
    static typename M::mapped_type Get(const M& dict, const typename M::key_type& key, const D& def) {
        auto it = dict.find(key);
        return it == dict.end() ? typename M::mapped_type(def) : it->second;
    }
    // String keys compared ordinally ignoring ASCII case; the first key met in the map's own
    // order wins, even over an exact match met later.
    template <class M, class V = std::remove_cvref_t<decltype(std::declval<const M&>().begin()->second)>>
    static V GetIgnoreCase(const M& dict, std::string_view key, const V& def = {}) {
        for (const auto& [k, v] : dict)
            if (detail::EqualsIgnoreCaseOrdinal(k, key)) return v;
        return def;
    }
    // The stored value, or a new default value stored under the key (shared records are made).
    template <class M>
    static typename M::mapped_type& GetDefault(M& dict, const typename M::key_type& key) {
        auto it = dict.find(key);
        if (it != dict.end()) return it->second;
        return dict.emplace(key, detail::MakeDefault<typename M::mapped_type>()).first->second;
    }
    template <class M, class V>
    static void Set(M& dict, const typename M::key_type& key, V&& val) {
        dict.insert_or_assign(key, std::forward<V>(val));
    }
    template <class M, class V>
    static bool TryAdd(M* dict, const typename M::key_type& key, V&& val) {
        if (!dict) return false;
        dict->insert_or_assign(key, std::forward<V>(val));
        return true;
    }

    // --- searches ---
    template <class T, class F>
    static int FindIndex(const std::vector<T>& arr, F&& match) {
        for (std::size_t i = 0; i < arr.size(); ++i)
            if (match(arr[i])) return static_cast<int>(i);
        return -1;
    }
    template <class T, class F>
    static int FindIndex(const std::vector<T>& arr, int start, int end, F&& match) {
        start = std::max(start, 0);
        end = std::min(end, static_cast<int>(arr.size()));
        for (int i = start; i < end; ++i)
            if (match(arr[static_cast<std::size_t>(i)])) return i;
        return -1;
    }
    template <class T, class F>
    static int FindLastIndex(const std::vector<T>& arr, F&& match) {
        for (int i = static_cast<int>(arr.size()) - 1; i >= 0; --i)
            if (match(arr[static_cast<std::size_t>(i)])) return i;
        return -1;
    }
    // Read-only lists: a missing list or test matches nothing.
    template <class T>
    static int FindIndex(const std::vector<T>* list, const std::function<bool(const T&)>& match) {
        if (!list || !match) return -1;
        return FindIndex(*list, match);
    }
    template <class T>
    static T Find(const std::vector<T>* list, const std::function<bool(const T&)>& match) {
        if (!list || !match) return T{};
        for (const auto& e : *list)
            if (match(e)) return e;
        return T{};
    }
    // The index of `item` in a list data source (the UI framework's ui::DataSource, or anything
    // with count() and GetItem(i)). The count is read again before each step: a source edited by
    // the comparison stays in range.
    template <class Source, class U>
        requires requires(const Source& s) {
            { s.count() } -> std::convertible_to<int>;
            s.GetItem(0);
        }
    static int GetIndex(const Source& source, const U& item) {
        for (int i = 0; i < source.count(); ++i)
            if (source.GetItem(i) == item) return i;
        return -1;
    }
    template <class T, class U>
    static bool Contain(const std::vector<T>& arr, const U& element) {
        return std::find(arr.begin(), arr.end(), element) != arr.end();
    }
    template <class T, class U>
    static bool Contains(const std::vector<T>& arr, const U& element) {
        return Contain(arr, element);
    }
    // Ordinal, ASCII case-insensitive when asked (never the device's locale).
    static bool Contains(const std::vector<std::string>& arr, std::string_view value, bool ignoreCase);
    template <class T>
    static bool SequenceEqual(const std::vector<T>* a, const std::vector<T>* b) {
        if (a == b) return true;
        if (!a || !b) return false;
        return *a == *b;
    }

    // --- reshaping ---
    template <class T>
    static void Distinct(std::vector<T>& list) {
        std::vector<T> kept;
        kept.reserve(list.size());
        for (auto& e : list)
            if (std::find(kept.begin(), kept.end(), e) == kept.end()) kept.push_back(e);
        list = std::move(kept);
    }
    template <class T>
    static std::vector<T> Distincted(const std::vector<T>& arr) {
        std::vector<T> copy = arr;
        Distinct(copy);
        return copy;
    }
    template <class T>
    static std::vector<T> Add(const std::vector<T>& arr, const T& element) {
        std::vector<T> out = arr;
        out.push_back(element);
        return out;
    }
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& arr, const T& element) {
        std::vector<T> out = arr;
        auto it = std::find(out.begin(), out.end(), element);
        if (it != out.end()) out.erase(it);
        return out;
    }
    template <class T>
    static std::vector<T> SimpleClone(const std::vector<T>& arr) {
        return arr;
    }
    template <class T>
    static void Clear(std::vector<T>& arr) {
        for (auto& e : arr) e = T{};
    }
    static void AddRange(std::vector<std::string>& list, const std::vector<std::optional<std::string>>* elements,
                         bool lower);
    static void AddRange(std::vector<std::string>& list, const std::vector<std::string>* elements, bool lower);

    // --- access, random pick, bounded loop ---
    // The element, or a warning and the zero value when the index is out of range.
    // A list is a std::vector or a core::SmallVector.
    template <class List, class T = typename List::value_type>
    static T GetValue(const List* list, int index) {
        if (list && index >= 0 && static_cast<std::size_t>(index) < list->size())
            return (*list)[static_cast<std::size_t>(index)];
        detail::WarnGetValue(true, list == nullptr, list ? list->size() : 0, index);
        return T{};
    }
    template <class T>
    static T GetValue(const std::vector<T>& list, int index) {
        return GetValue(&list, index);
    }
    // The same with the array form of the warning.
    template <class List, class T = typename List::value_type>
    static T GetArrayValue(const List* arr, int index) {
        if (arr && index >= 0 && static_cast<std::size_t>(index) < arr->size())
            return (*arr)[static_cast<std::size_t>(index)];
        detail::WarnGetValue(false, arr == nullptr, arr ? arr->size() : 0, index);
        return T{};
    }
    template <class T>
    static T Random(const std::vector<T>& arr) {
        if (arr.empty()) return T{};
        return arr[static_cast<std::size_t>(detail::RandomIndex(static_cast<int>(arr.size())))];
    }
    // Calls `call` on the first `count` elements (all when out of range); stops after a true.
    template <class T, class F>
    static void Foreach(const std::vector<T>& arr, F&& call, int count) {
        const int len = static_cast<int>(arr.size());
        if (count < 0 || count > len) count = len;
        for (int i = 0; i < count; ++i)
            if (call(arr[static_cast<std::size_t>(i)])) break;
    }

    // --- bit masks (bit numbers, not masks) ---
    static bool BitMask(int32_t check, int bit) {
        return bit >= 0 && bit < 32 && ((static_cast<uint32_t>(check) >> bit) & 1u);
    }
    static bool BitMask(int64_t check, int bit) {
        return bit >= 0 && bit < 64 && ((static_cast<uint64_t>(check) >> bit) & 1u);
    }
    static int32_t BitMask(int32_t check, int bit, bool value) {
        if (bit < 0 || bit > 31) return check;
        const uint32_t m = 1u << bit;
        return static_cast<int32_t>(value ? (static_cast<uint32_t>(check) | m) : (static_cast<uint32_t>(check) & ~m));
    }
    static int64_t BitMask(int64_t check, int bit, bool value) {
        if (bit < 0 || bit > 63) return check;
        const uint64_t m = uint64_t(1) << bit;
        return static_cast<int64_t>(value ? (static_cast<uint64_t>(check) | m) : (static_cast<uint64_t>(check) & ~m));
    }
    static bool Contains(int32_t mask, int32_t flag) { return (static_cast<uint32_t>(mask) >> (flag & 31)) & 1u; }
    static bool Contains(int32_t mask, const std::vector<int32_t>* flags) {
        if (!flags) return false;
        for (int32_t f : *flags)
            if (Contains(mask, f)) return true;
        return false;
    }
    static bool Contains(int64_t mask, int32_t flag) { return (static_cast<uint64_t>(mask) >> (flag & 63)) & 1u; }
    static bool Contains(int64_t mask, int64_t flag) { return (static_cast<uint64_t>(mask) >> (flag & 63)) & 1u; }
    static int Unique(int32_t mask) {
        const auto m = static_cast<uint32_t>(mask);
        return m != 0 && (m & (m - 1)) == 0 ? std::countr_zero(m) : -1;
    }
    static int Unique(int64_t mask) {
        const auto m = static_cast<uint64_t>(mask);
        return m != 0 && (m & (m - 1)) == 0 ? std::countr_zero(m) : -1;
    }
    static int32_t ToMask(int32_t flag) { return static_cast<int32_t>(1u << (flag & 31)); }
    static int64_t ToLongMask(int32_t flag) { return static_cast<int64_t>(uint64_t(1) << (flag & 63)); }
    static int32_t Low8(int32_t mask) { return mask & 0xFF; }
    static int32_t Low16(int32_t mask) { return mask & 0xFFFF; }
    static int32_t High8(int32_t mask) { return (mask >> 8) & 0xFF; }
    // Bits 16 to 23: one byte, like High8, not the upper half.
    static int32_t High16(int32_t mask) { return (mask >> 16) & 0xFF; }
};

}  // namespace util
