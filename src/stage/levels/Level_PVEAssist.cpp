// Assistants, little monsters, monster moves and the guide hook of a PVE level: the assist helper does the work
// and reaches the level's monster groups and placement set-up through its port.
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/monster/MonsterCreature.h"
#include "stage/SceneBehaviours.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/UnitSceneEventData.h"

namespace stage {

PveAssists::Port Level_PVE::AssistPort() {
    PveAssists::Port port;
    port.targetGroupMonsters = [this](int32_t group, int32_t monsterId) {
        return GetTargetGroupMonsters(group, monsterId);
    };
    port.npcMonsterId = [](int32_t npcId) { return PveLevelServices::npcMonsterId(npcId); };
    port.petOf = [](const Creature& c) { return UnitSceneEventData::petOf(c); };
    // Born state, turn and initial buffs as for a placed monster; a destructible one shows no health bar.
    port.bornAndBuffs = [](const MonsterPtr& monster) {
        if (monster->isDestructible()) PveLevelServices::setHealthBarVisible(*monster, false);
        auto info = boot::ConfigManager::Get<MonsterInfo>(monster->monsterId);
        if (!info) return;
        if (!info->bornStateName.empty()) {
            if (const auto& machine = monster->stateMachine()) machine->TranslateTo(info->bornStateName, false);
            if (auto ai = combat::Module_AI::instance()) ai->ChangeTurn(monster);
        }
        if (info->initBuffs)
            for (int32_t id : *info->initBuffs) combat::Buff::Create(id, monster, nullptr, 0, -1, 1);
    };
    port.listenLittle = [this](const MonsterPtr& monster) { ListenMonster(monster, false); };
    port.fileMonster = [this](const MonsterPtr& monster) {
        GroupList(monster->monsterGroup).push_back(monster);
        if (monster->creatureCamp != combat::CreatureCamp::PlayerCamp && !monster->isDestructible() && CanInitRight())
            Dispatch(EventInitPVERightAvatar, monster);
    };
    return port;
}

void Level_PVE::OnCreateLittle(const std::shared_ptr<SCreateLittleBehaviour>& b) { m_assists.OnCreateLittle(*b); }
void Level_PVE::OnMoveMonsterPos(const std::shared_ptr<SMoveMonsterPosBehaviour>& b) { m_assists.OnMoveMonsterPos(*b); }
void Level_PVE::OnCreateAssistMember(const std::shared_ptr<SCreateAssistantBehaviour>& b) {
    m_assists.OnCreateAssistMember(b.get());
}
void Level_PVE::OnStartPVEGuide(const std::shared_ptr<SStartGuideBehaviour>& b) { m_assists.OnStartPVEGuide(*b); }

}  // namespace stage
