#include "features/chase/ChaseDropSources.h"

#include <algorithm>
#include <string>

#include "boot/config/ConfigManager.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "stage/StageInfo.h"
#include "util/TextLookup.h"

namespace chase {

namespace {

constexpr int32_t kCampaignSource = 15;
constexpr int32_t kGlobalUIText = 204, kEmergencyLevelNames = 296;
// The unlock functions of the campaign and of its kinds.
constexpr int32_t kCampaignFunction = 15, kEventFunction = 101, kHardFunction = 102, kEmergencyFunction = 110,
                  kNightmareFunction = 115;

bool Active(int32_t function) { return global::Module_Global::Services::isActiveFunction.Or(true, function); }

int32_t PlayerLevel() {
    auto p = player::Module_Player::instance();
    return p ? p->level() : 0;
}

// The task's name without its size tags ("<size=...>", "</size>").
std::string PlainName(const TaskInfo& task) {
    std::string name = task.name(), out;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 7, "</size>") == 0) {
            i += 7;
            continue;
        }
        if (name.compare(i, 6, "<size=") == 0) {
            std::size_t j = i + 6;
            while (j < name.size() && name[j] != '>' && name[j] != '\n' &&
                   !std::isspace(static_cast<unsigned char>(name[j])))
                ++j;
            if (j > i + 6 && j < name.size() && name[j] == '>') {
                i = j + 1;
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

bool CanDrop(const TaskInfo& task, int32_t itemTypeId) {
    const auto stage = boot::ConfigManager::Get<stage::StageInfo>(task.stageId);
    if (!stage || !stage->previewRewardItemId) return false;
    const auto& ids = *stage->previewRewardItemId;
    return std::find(ids.begin(), ids.end(), itemTypeId) != ids.end();
}

global::DropInfo Source(const TaskInfo& task, std::string desc, bool open) {
    global::DropInfo d;
    d.windowType = kCampaignSource;
    d.desc = std::move(desc);
    d.chaseId = task.ID;
    d.open = open;
    return d;
}

}  // namespace

std::vector<global::DropInfo> ChaseDropSources::Sources(int32_t itemTypeId, bool noStageSources) {
    std::vector<global::DropInfo> out;
    auto m = Module_Chase::instance();
    if (m) {
        const auto held = [&m](int32_t id) { return m->GetTargetTask(id) != nullptr; };
        for (const auto& task : m->allTasks()) {
            if (m->GetCurrentTaskType(task.get()) != TaskType::Active || !CanDrop(*task, itemTypeId)) continue;
            const auto& events = m->allActiveItems();
            if (std::none_of(events.begin(), events.end(), [&](const auto& e) { return e->taskLv == task->level; }))
                continue;
            out.push_back(Source(*task, util::TextLookupFunctions::GetString(kGlobalUIText, 24) + PlainName(*task),
                                 Active(kCampaignFunction) && Active(kEventFunction) && held(task->ID) &&
                                     PlayerLevel() >= task->unlockLv));
        }
        if (!noStageSources) {
            for (const auto& task : m->allTasks()) {
                const TaskType kind = m->GetCurrentTaskType(task.get());
                if ((kind != TaskType::Easy && kind != TaskType::Difficult && kind != TaskType::Nightmare) ||
                    !CanDrop(*task, itemTypeId))
                    continue;
                const int32_t row = task->isRare == 1 ? 22 : task->isRare == 2 ? 23 : 21;
                const int32_t function = task->isRare == 1   ? kHardFunction
                                         : task->isRare == 2 ? kNightmareFunction
                                                             : kCampaignFunction;
                const std::string prefix = task->isRare >= 0 && task->isRare <= 2
                                               ? util::TextLookupFunctions::GetString(kGlobalUIText, row)
                                               : "";
                out.push_back(Source(*task, prefix + Module_Chase::GetCurrentLevelString(task->level) + task->name(),
                                     Active(function) && held(task->ID)));
            }
            for (const auto& entry : m->emergencyList()) {
                const auto& task = entry->taskConfigInfo;
                if (!task || !CanDrop(*task, itemTypeId)) continue;
                out.push_back(Source(*task,
                                     util::TextLookupFunctions::GetString(kGlobalUIText, 26) +
                                         util::TextLookupFunctions::GetString(kEmergencyLevelNames, task->level - 1) +
                                         task->name(),
                                     Active(kCampaignFunction) && Active(kEmergencyFunction) && held(task->ID) &&
                                         PlayerLevel() >= task->unlockLv));
            }
        }
    }
    auto others = otherSources(itemTypeId, noStageSources);
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

void ChaseDropSources::Take(const global::DropInfo& source) {
    if (source.windowType != kCampaignSource) return takeOther(source);
    auto m = Module_Chase::instance();
    const auto task = m ? m->GetTargetTask(source.chaseId) : nullptr;
    if (!task) return;
    m->isShowDetailPanel = true;
    m->SetTargetTask(task);
    openCampaignWindow();
}

}  // namespace chase
