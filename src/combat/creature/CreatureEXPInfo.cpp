/*
 * Turns the experience records into a shared per-level list of start and span, then answers
 * progress queries from it. InitializeOnce passes the loaded table to Build, which refills the
 * list; until then it is empty and queries report full progress. Both queries go through Progress
 * and differ only in scale and rounding.
 */
#include "combat/creature/CreatureEXPInfo.h"

#include <algorithm>
#include <map>

#include "boot/config/ConfigManager.h"

namespace combat {

namespace {

struct LevelExp {
    uint32_t start = 0;
    uint32_t span = 0;
};

std::vector<LevelExp>& LevelExps() {
    static std::vector<LevelExp> levels;
    return levels;
}

// The part of the level's span above its start, or nothing when the level has no span.
bool Progress(int32_t level, uint32_t exp, float& out) {
    const auto& levels = LevelExps();
    if (level < 0 || level >= static_cast<int32_t>(levels.size())) return false;
    const LevelExp& l = levels[static_cast<std::size_t>(level)];
    if (l.span == 0) return false;
    // The subtraction is unsigned, so an exp below the level's start must become 0 here instead of
    // wrapping to a huge value.
    const uint32_t above = exp > l.start ? exp - l.start : 0;
    out = static_cast<float>(above) / static_cast<float>(l.span);
    return true;
}

}  // namespace

void CreatureEXPInfo::InitializeOnce() {
    auto table = boot::ConfigManager::TableOf<CreatureEXPInfo>();
    if (!table) return;
    Build(table->items);
}

void CreatureEXPInfo::Build(std::vector<std::shared_ptr<CreatureEXPInfo>>& records) {
    // Null records compare as INT32_MIN and sink to the end. The stable sort keeps duplicates of a
    // level in table order, so the emplace below keeps the earliest.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return (a ? a->ID : INT32_MIN) > (b ? b->ID : INT32_MIN); });
    std::map<int32_t, uint32_t> byLevel;  // the first record of each level
    for (const auto& r : records)
        if (r) byLevel.emplace(r->ID, r->exp);
    const int32_t top = records.empty() || !records.front() ? 0 : records.front()->ID;
    auto& levels = LevelExps();
    levels.assign(static_cast<std::size_t>(std::max(top, 0)), LevelExp{});
    // Records 1:0, 2:100 and 3:250 give top 3 and entries 0 to 2: level 1 is {0, 100}, level 2 is
    // {100, 150}. Level 0 has no record and keeps span 0, as does a level whose successor is
    // absent or not higher.
    for (int32_t i = 0; i < top; ++i) {
        auto here = byLevel.find(i);
        auto next = byLevel.find(i + 1);
        LevelExp& l = levels[static_cast<std::size_t>(i)];
        l.start = here != byLevel.end() ? here->second : 0;
        if (here != byLevel.end() && next != byLevel.end() && next->second > here->second)
            l.span = next->second - here->second;
    }
}

float CreatureEXPInfo::GetExpGrogress(int32_t level, uint32_t exp) {
    float q = 0;
    if (!Progress(level, exp, q)) return 1;
    return std::clamp(q, 0.0f, 1.0f);
}

int32_t CreatureEXPInfo::GetExpGrogressInt(int32_t level, uint32_t exp) {
    float q = 0;
    if (!Progress(level, exp, q)) return 100;
    const float percent = q * 100.0f;
    // Tested before the cast, because a float too large for int32_t has no defined conversion.
    // Below 100 the cast truncates, so 99.9 reports 99.
    if (!(percent < 100.0f)) return 100;
    return std::clamp(static_cast<int32_t>(percent), 0, 100);
}

}  // namespace combat
