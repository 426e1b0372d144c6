#pragma once
// One stage task as the player holds it: the server's record (the task's own copy) joined with its config row, and
// one page of a level's task list.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EnumNames.h"
#include "features/chase/TaskInfo.h"

namespace net {
struct PChaseTask;
}
namespace stage {
class StageInfo;
}

namespace chase {

// clang-format off
#define TaskType_LIST(X) \
    X(None, -1) X(Emergency, 0) X(Easy, 1) X(Difficult, 2) X(Active, 3) X(Awake, 4) X(Nightmare, 5) X(Count, 6)
// clang-format on
CORE_ENUM(TaskType, int32_t, TaskType_LIST)

// The sweep check's answer.
#define MoppingUpException_LIST(X) X(None, 0) X(NoChallengeTimes, 1) X(NoMatrial, 2) X(NoFatigue, 3) X(MaxNotEnough, 4)
CORE_ENUM(MoppingUpException, int32_t, MoppingUpException_LIST)

// The record's state values.
constexpr int8_t kTaskOpen = 1;
constexpr int8_t kTaskPassed = 2;

class ChaseTask {
public:
    std::shared_ptr<net::PChaseTask> taskData;
    std::shared_ptr<TaskInfo> taskConfigInfo;
    bool isFirst = false;  // the last start reply counted this run as the task's first

    ChaseTask(const net::PChaseTask& record, std::shared_ptr<TaskInfo> row);
    // The row looked up by the record's task id; a missing row is logged and the task has none.
    explicit ChaseTask(const net::PChaseTask& record);

    int32_t taskId() const;
    int32_t star() const;
    bool IsStarActive(int32_t n) const;
    std::shared_ptr<stage::StageInfo> stageInfo() const;
    int32_t stageId() const { return taskConfigInfo ? taskConfigInfo->stageId : 0; }
    uint32_t enterTimes() const;
    TaskType taskType() const;
    int32_t canEnterTimes() const;
    bool CanSweep() const;
};

using ChaseTaskPtr = std::shared_ptr<ChaseTask>;

class Chase_PageItem {
public:
    std::vector<std::shared_ptr<TaskInfo>> current_Tasks;
    int32_t current_Index = 0;
    int32_t current_Level = 0;
    Chase_PageItem(std::vector<std::shared_ptr<TaskInfo>> rows, int32_t index, int32_t level)
        : current_Tasks(std::move(rows)), current_Index(index), current_Level(level) {}
};

using PageList = std::vector<std::shared_ptr<Chase_PageItem>>;

}  // namespace chase
