/*
 * Keeps the server's last state of a training task and derives the remaining time, use of tries
 * and success chance from it.
 */
#include "features/pet/SealPetTaskInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "engine/time/Clock.h"
#include "features/pet/PetInfo.h"
#include "net/messages/Records.h"

namespace pet {

SealPetTaskInfo::SealPetTaskInfo(int32_t taskId)
    : Task(boot::ConfigManager::Get<PetTask>(taskId)), m_id(static_cast<uint16_t>(taskId)) {}

void SealPetTaskInfo::SetPetTaskInfo(const net::PPetTaskInfo& rInfo) {
    TaskInfo = rInfo.Clone();
    // Taken together with the copy, since RestTime counts down from this moment.
    RecieveTime = engine::Time::realtimeSinceStartup();
}

uint8_t SealPetTaskInfo::State() const { return TaskInfo ? TaskInfo->state : 0; }
uint8_t SealPetTaskInfo::Count() const { return TaskInfo ? TaskInfo->count : 0; }

bool SealPetTaskInfo::TimesUseUp() const {
    if (!TaskInfo || LimitCount() < 1) return false;
    return Count() == LimitCount();
}

float SealPetTaskInfo::RestTime() const {
    if (!TaskInfo) return 0.0f;
    // With restTime 60 received at clock 100, 30 seconds are left at 130 and 0 from 160 on.
    const float left = static_cast<float>(TaskInfo->restTime) - (engine::Time::realtimeSinceStartup() - RecieveTime);
    return std::max(0.0f, left);
}

float SealPetTaskInfo::CalcSuccessRate(const std::vector<std::shared_ptr<PetInfo>>& pets) const {
    if (!Task || Task->diffcult <= 0) return 0.0f;
    float sum = 0.0f;
    // Pets of 3 stars at level 20 and 2 stars at level 10 give 60 + 20; against difficulty 100
    // that is 0.8.
    for (const auto& p : pets)
        if (p) sum += static_cast<float>(p->Star() * p->Level());
    return std::clamp(sum / static_cast<float>(Task->diffcult), 0.0f, 1.0f);
}

}  // namespace pet
