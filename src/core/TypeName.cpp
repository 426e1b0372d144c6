/*
 * Demangles a type's name, or keeps the raw one if that fails, then scans it once, holding each
 * identifier in pending until the next character shows whether it was a qualifier.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace core {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && out ? out : type.name();
    std::free(out);
    // Removed before the scan, which would split this marker at its space and keep "(anonymous".
    // 23 is its length.
    for (std::size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
    // Drop namespace qualifiers at every nesting level: "a::B<c::D>" -> "B<D>".
    std::string result;
    std::string pending;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            pending.clear();
            ++i;
            continue;
        }
        if (ch == '<' || ch == '>' || ch == ',' || ch == ' ' || ch == '*' || ch == '&') {
            result += pending;
            pending.clear();
            result += ch;
            continue;
        }
        pending += ch;
    }
    result += pending;
    return result;
}

}  // namespace core
