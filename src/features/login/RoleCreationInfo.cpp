/*
 * Draws random names from the name table and picks single numbers out of a profession's descId.
 */
#include "features/login/RoleCreationInfo.h"

#include <charconv>

#include "boot/config/ConfigManager.h"
#include "engine/platform/Random.h"

namespace login {

std::string NameConfigInfo::GetRandomName(int32_t gender) {
    const auto config = boot::ConfigManager::Get<NameConfigInfo>(0);
    if (!config) return {};
    const bool male = gender == 1;
    std::string name;
    // The first part is drawn before the second and joined to it without a space; a missing or
    // empty list is skipped, so the name may have one part or none.
    for (const auto* list : {male ? &config->maleFirstName : &config->femaleFirstName,
                             male ? &config->maleSecondName : &config->femaleSecondName}) {
        if (!*list || (*list)->empty()) continue;
        const auto& entries = **list;
        name += entries[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int32_t>(entries.size())))];
    }
    return name;
}

// In "12,34;56", index 1 steps past the comma at 2, finds the next separator at 5 and reads "34".
int32_t ProfessionInfo::DescPart(std::size_t index) const {
    std::size_t start = 0;
    for (std::size_t part = 0;; ++part) {
        const std::size_t end = descId.find_first_of(",;", start);
        if (part == index) {
            const std::string_view text =
                std::string_view(descId).substr(start, end == std::string::npos ? std::string::npos : end - start);
            int32_t value = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first non-digit, so "12x" gives 12, while "x12", an empty
            // part or an overflow gives 0.
            return r.ec == std::errc() ? value : 0;
        }
        if (end == std::string::npos) return 0;
        start = end + 1;
    }
}

}  // namespace login
