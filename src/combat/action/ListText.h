#pragma once
// The lists the action tables write as one text: pieces split at any of the separators, empty pieces dropped.
#include <string>
#include <string_view>
#include <vector>

namespace action {

inline std::vector<std::string> SplitPieces(const std::string& text, std::string_view seps) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (seps.find(c) != std::string_view::npos) {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace action
