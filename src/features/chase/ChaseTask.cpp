/*
 * Answers questions about a held task by combining the server's counters and star bits with the
 * config row. Either half may be null, and the accessors then fall back to zero, false or
 * TaskType::Count.
 */
#include "features/chase/ChaseTask.h"

#include <bit>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "features/chase/Module_Chase.h"
#include "net/messages/Records.h"
#include "stage/StageInfo.h"

namespace chase {

ChaseTask::ChaseTask(const net::PChaseTask& record, std::shared_ptr<TaskInfo> row)
    : taskData(record.Clone()), taskConfigInfo(std::move(row)) {}

ChaseTask::ChaseTask(const net::PChaseTask& record)
    : taskData(record.Clone()), taskConfigInfo(boot::ConfigManager::Get<TaskInfo>(record.taskId)) {
    if (!taskConfigInfo) core::Logger::LogError("未找到关卡配置{0}", record.taskId);
}

int32_t ChaseTask::taskId() const { return taskData ? taskData->taskId : 0; }

int32_t ChaseTask::star() const { return taskData ? std::popcount(static_cast<uint8_t>(taskData->curStar & 7u)) : 0; }

// The index n counts from zero, and the range check keeps the shift defined. With curStar 5,
// indexes 0 and 2 are active and star() gives 2.
bool ChaseTask::IsStarActive(int32_t n) const {
    return taskData && n >= 0 && n < 32 && ((static_cast<uint32_t>(taskData->curStar) >> n) & 1u) != 0;
}

std::shared_ptr<stage::StageInfo> ChaseTask::stageInfo() const {
    return boot::ConfigManager::Get<stage::StageInfo>(stageId());
}

uint32_t ChaseTask::enterTimes() const { return taskData ? taskData->times : 0; }

TaskType ChaseTask::taskType() const {
    auto m = Module_Chase::instance();
    return m ? m->GetCurrentTaskType(taskConfigInfo.get()) : TaskType::Count;
}

// A reset adds a full set of challenges for Difficult and Nightmare but a single one for Awake.
// With 3 per day, 1 reset and 4 used, that leaves 2 or 0. The result can be negative, so displays
// clamp it.
int32_t ChaseTask::canEnterTimes() const {
    if (!taskData || !taskConfigInfo) return 0;
    const int32_t per = taskConfigInfo->challengeCount, resets = taskData->resetTimes, used = taskData->dailyOverTimes;
    switch (taskType()) {
        case TaskType::Difficult:
        case TaskType::Nightmare: return per * (resets + 1) - used;
        case TaskType::Awake: return per + resets - used;
        default: return 0;
    }
}

// rush 2 demands all three stars, rush 1 a single earlier entry; other values never allow a sweep.
bool ChaseTask::CanSweep() const {
    const auto stage = stageInfo();
    if (!stage) return false;
    if (stage->rush == 2) return star() == 3;
    if (stage->rush == 1) return enterTimes() != 0;
    return false;
}

}  // namespace chase
