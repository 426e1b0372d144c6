/*
 * Backs the collection templates with the parts that need no type parameter: the warning of a
 * failed element access, the index behind a random pick, and the string forms of search and
 * append. Case folding goes through the ASCII helpers, so the search and the lowering append leave
 * other letters as they are.
 */
#include "util/Collections.h"

#include "core/Platform.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "util/UtilLog.h"

namespace util {

namespace detail {

void WarnGetValue(bool list, bool missing, std::size_t length, int index) {
    const std::string error = missing
                                  ? std::string(list ? "list is null" : "array is null")
                                  : FormatFunctions::Format(list ? "list count is {0}" : "array len is {0}", length);
    log::Warning(FormatFunctions::Format(list ? "list get value failed,error is:[{0}],index:[{1}]"
                                              : "array get value failed, error is:[{0}],index:[{1}]",
                                         error, index));
}

// Anything outside 0 to count - 1 becomes 0, so the result indexes a non-empty vector. A count of
// 0 also gives 0, which is why Random tests for an empty vector first.
int RandomIndex(int count) {
    const int i = core::Platform::randomRange(0, count);
    return i < 0 || i >= count ? 0 : i;
}

bool EqualsIgnoreCaseOrdinal(std::string_view a, std::string_view b) { return EqualsIgnoreCase(a, b); }

}  // namespace detail

bool CollectionMethods::Contains(const std::vector<std::string>& arr, std::string_view value, bool ignoreCase) {
    for (const auto& e : arr)
        if (ignoreCase ? EqualsIgnoreCase(e, value) : e == value) return true;
    return false;
}

// Without `lower` each element adds one entry, a missing one as "". With it, missing and empty
// ones are dropped: {"Ab", none, ""} appends "Ab", "", "" or just "ab".
void CollectionMethods::AddRange(std::vector<std::string>& list,
                                 const std::vector<std::optional<std::string>>* elements, bool lower) {
    if (!elements) return;
    for (const auto& e : *elements) {
        if (!lower) {
            list.push_back(e.value_or(std::string()));
        } else if (e && !e->empty()) {
            list.push_back(AsciiToLower(*e));
        }
    }
}

void CollectionMethods::AddRange(std::vector<std::string>& list, const std::vector<std::string>* elements, bool lower) {
    if (!elements) return;
    for (const auto& e : *elements) {
        if (!lower) list.push_back(e);
        else if (!e.empty()) list.push_back(AsciiToLower(e));
    }
}

}  // namespace util
