#pragma once
// A training task as the client knows it: its table record and the server's last word on it (a private copy).
// Every state change comes from the server.
#include <cstdint>
#include <memory>
#include <vector>

#include "features/pet/PetConfigs.h"

namespace net {
struct PPetTaskInfo;
}

namespace pet {

class PetInfo;

class SealPetTaskInfo {
public:
    float RecieveTime = 0;  // the real-time clock when TaskInfo was last set
    std::shared_ptr<PetTask> Task;
    std::shared_ptr<net::PPetTaskInfo> TaskInfo;

    explicit SealPetTaskInfo(int32_t taskId);
    explicit SealPetTaskInfo(std::shared_ptr<PetTask> task) : Task(std::move(task)) {}

    void SetPetTaskInfo(const net::PPetTaskInfo& rInfo);

    uint16_t ID() const { return Task ? static_cast<uint16_t>(Task->ID) : m_id; }
    uint8_t State() const;  // 0 idle, 1 running, 2 succeeded, 3 failed
    uint8_t Count() const;
    int32_t LimitCount() const { return Task ? Task->count() : 0; }  // 0: no limit
    bool IsWeekTask() const { return Task && Task->week > 0; }
    bool TimesUseUp() const;
    // Seconds left, never below 0.
    float RestTime() const;
    // Stars times level of the pets over the task's difficulty, within 0..1; 0 for a task without difficulty.
    float CalcSuccessRate(const std::vector<std::shared_ptr<PetInfo>>& pets) const;

private:
    uint16_t m_id = 0;
};

}  // namespace pet
