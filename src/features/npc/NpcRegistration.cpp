#include "features/npc/NpcRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "features/npc/NpcActionInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/npc/TaskConfig.h"
#include "stage/levels/Level_PVE.h"

namespace npc {

void RegisterNpc() {
    using boot::ConfigManager;
    ConfigManager::RegisterTable<NpcInfos>();
    ConfigManager::RegisterTable<NpcActionInfos>();
    ConfigManager::RegisterTable<TaskConfigs>();
    stage::PveLevelServices::npcMonsterId.Set([](int32_t npcId) -> std::optional<int32_t> {
        const auto npc = ConfigManager::Get<NpcInfo>(npcId);
        return npc ? std::optional<int32_t>(npc->monsterId) : std::nullopt;
    });
}

void ResetNpc() {}

}  // namespace npc
