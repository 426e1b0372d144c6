#pragma once
// Picture names from the config tables name an asset, never a place: only plain names are loaded.
#include <string>
#include <string_view>

namespace rune {

// Letters, digits, '_', '-' and '.', without "..": no path, no address.
inline bool IsPlainImageName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The config texts write a line break as the two characters backslash and n.
inline std::string WithLineBreaks(std::string text) {
    for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at) text.replace(at, 2, "\n");
    return text;
}

}  // namespace rune
