/*
 * Turns a task row's raw columns into usable values: price strings become item pairs at load, and
 * text ids become display strings on demand. Initialize fills costItem after the base class has
 * run, while names, descriptions and star texts are looked up at each call. A star's text is
 * reached from its detail through the first condition to the description table.
 */
#include "features/chase/TaskInfo.h"

#include "core/Logger.h"
#include "util/Parse.h"
#include "util/TextLookup.h"

namespace chase {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void TaskInfo::Initialize() {
    ConfigItem::Initialize();
    // Cleared first, so a second run or a row without prices leaves no old pairs behind.
    costItem.clear();
    if (!cost) return;
    for (const auto& entry : *cost) {
        if (Blank(entry)) continue;
        const auto dash = entry.find('-');
        // Exactly one dash is accepted: "11-50" gives item 11 and count 50, while "11" and "1-2-3"
        // are logged and skipped without stopping the other entries.
        if (dash == std::string::npos || entry.find('-', dash + 1) != std::string::npos) {
            core::Logger::LogError("任务消耗配置格式错误。任务id = {0}", ID);
            continue;
        }
        costItem.push_back({util::ParseFunctions::Parse<int32_t>(entry.substr(0, dash)),
                            util::ParseFunctions::Parse<int32_t>(entry.substr(dash + 1))});
    }
}

std::string TaskInfo::name() const { return util::TextLookupFunctions::GetString(nameId, 0); }
std::string TaskInfo::desc() const { return util::TextLookupFunctions::GetString(descId, 0); }

std::shared_ptr<TaskInfo::TaskStarDetail> TaskInfo::GetStarDetail(int32_t star) const {
    // With two details held, star 2 reads index 1 and star 3 gives none.
    if (star <= 0 || !taskStarDetails || static_cast<int32_t>(taskStarDetails->size()) < star) return nullptr;
    return (*taskStarDetails)[static_cast<std::size_t>(star - 1)];
}

std::string TaskInfo::GetStarDescription(stage::EnumPVEDataType type, int32_t value) {
    return GetStarDescription(static_cast<int32_t>(type), value);
}

std::string TaskInfo::GetStarDescription(int32_t type, int32_t value) {
    return util::TextLookupFunctions::GetString(TASK_CONDITION_DESCRIPTION_ID, type, value);
}

std::shared_ptr<TaskInfo::TaskStarCondition> TaskInfo::TaskStarDetail::GetDefalutStarCondition() const {
    return conditions && !conditions->empty() ? conditions->front() : nullptr;
}

std::string TaskInfo::TaskStarDetail::GetStarConditionDesc() const {
    const auto c = GetDefalutStarCondition();
    return c ? GetStarDescription(c->type, c->value) : std::string();
}

}  // namespace chase
