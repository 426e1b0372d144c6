/*
 * Creates and moves the extra creatures a stage script asks for: the assistant who fights beside
 * the player, and little monsters. Behaviours supply ids and positions, Module_PVE supplies the
 * running stage and the assistant's record, and m_port holds optional callbacks that are tested
 * before use. The assistant lives in *m_assist, where the AI and born-state steps read it, so it
 * has to be stored there before they run.
 */
#include "stage/scene/PveAssists.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"

namespace stage {

namespace {

template <class C>
bool Alive(const std::shared_ptr<C>& c) {
    // A pointer can still be held after the creature's life has ended, so the creature's own bool
    // conversion is asked as well.
    return c && static_cast<bool>(*c);
}

}  // namespace

// Without a running stage the result is empty, which tells CreateMonster that there is no
// correction, as opposed to one with default values. Without a leader record the level field keeps
// its default.
std::optional<combat::MonsterCorrection> PveAssists::StageCorrection() {
    auto pve = Module_PVE::instance();
    if (!pve || !pve->currrentStage) return std::nullopt;
    const auto& stage = *pve->currrentStage;
    combat::MonsterCorrection m;
    m.levelCorrection = stage.levelCorrection;
    m.aggressiveCorrection = stage.aggressiveCorrection;
    m.defensiveCorrection = stage.defensiveCorrection;
    // Each client's own role level would give each a different monster in lock-step.
    if (const auto leader = pve->roomLeaderRecord()) m.level = leader->level;
    return m;
}

// ---- the assistant ----

void PveAssists::OnCreateAssistMember(const SCreateAssistantBehaviour* b) {
    if (!b) return;
    OnCreateAssistMember(static_cast<int64_t>(b->logicId()), b->reletivePos(), b->bornState());
}

void PveAssists::OnCreateAssistMember(int64_t logicId, float reletivePos, const std::string& bornState) {
    auto pve = Module_PVE::instance();
    const auto info = pve ? pve->assistMemberInfo : nullptr;
    if (!info) return;
    // Only a living assistant blocks a new one; a dead one still stored here is replaced further
    // down.
    if (Alive(*m_assist)) {
        core::Logger::LogWarning("Repeat the creation of a combat assistant creature");
        return;
    }
    const engine::Vector3 pos{reletivePos, 0, 0};
    std::shared_ptr<combat::Creature> created;
    // Type 1 builds a monster from the NPC's id; other types build a team player from the member
    // record.
    if (info->type == 1) {
        core::Logger::LogInfo("助战Npc:{0}", info->npcId);
        const auto monsterId =
            m_port.npcMonsterId ? m_port.npcMonsterId(static_cast<int32_t>(info->npcId)) : std::nullopt;
        if (!monsterId) {
            core::Logger::LogError("create assistant creature failed, npcInfo is null ,npcId = {0}", info->npcId);
            return;
        }
        // The NPC takes the player's level, or level 1 when nothing is bound to supply it.
        const int32_t level = combat::MonsterCreature::playerLevel.Or(1);
        created = combat::MonsterCreature::CreateMonster(*monsterId, -2, level, pos, engine::Vector3{0, 90, 0},
                                                         std::nullopt, "", "");
    } else {
        core::Logger::LogInfo("助战玩家:{0}", info->memberInfo ? info->memberInfo->roleName : std::string());
        created = m_owner.CreateTeamPlayer(info->memberInfo, pos, 2);
    }
    if (!Alive(created)) return;
    *m_assist = created;
    (*m_assist)->roleId = static_cast<uint64_t>(logicId);
    (*m_assist)->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
    // The role id and camp are already set when the AI takes the creature over. The event goes out
    // last, so its listeners receive an assistant with its AI registered and its born state
    // applied.
    AssistStartAI();
    AssistBornState(bornState);
    if (auto battle = level::battle::Module_Battle::instance())
        battle->DispatchModuleEvent("AssistMemberCommonOn", std::any(*m_assist));
}

void PveAssists::AssistBornState(const std::string& state) {
    if (state.empty() || !Alive(*m_assist) || !(*m_assist)->stateMachine()) return;
    (*m_assist)->stateMachine()->TranslateTo(state, false);
}

void PveAssists::AssistStartAI() {
    if (!Alive(*m_assist)) return;
    auto ai = combat::Module_AI::instance();
    if (ai) ai->AddCreatureToCampDic(*m_assist);
    (*m_assist)->enableUpdate = true;
    // Exactly a monster, not a robot or another kind built on it.
    auto monster = std::dynamic_pointer_cast<combat::MonsterCreature>(*m_assist);
    // typeid on the dereferenced pointer gives the dynamic type, so a class derived from
    // MonsterCreature takes the other branch together with real players.
    const combat::MonsterCreature* exact = monster.get();
    if (exact && typeid(*exact) == typeid(combat::MonsterCreature)) {
        if (ai) ai->AddMonsterAI(monster);
    } else {
        if (ai) ai->AddPlayerAI(*m_assist);
        (*m_assist)->teamIndex = 1;
        (*m_assist)->useAI(true);
    }
    if (auto pet = m_port.petOf ? m_port.petOf(**m_assist) : nullptr) {
        pet->enableUpdate = true;
        if (ai) ai->AddPetAI(pet);
    }
}

// ---- little monsters ----

std::shared_ptr<combat::MonsterCreature> PveAssists::OnCreateLittle(const SCreateLittleBehaviour& b) {
    // An unknown monster id ends here, before anything is created.
    if (!boot::ConfigManager::Get<MonsterInfo>(b.monsterId())) return nullptr;
    auto monster = combat::MonsterCreature::CreateMonster(b.monsterId(), b.group(), b.level(),
                                                          engine::Vector3{static_cast<float>(b.createPosX()), 0, 0},
                                                          engine::Vector3{0, 90, 0}, StageCorrection(), "", "", true);
    if (!Alive(monster)) return nullptr;
    // Kept disabled while the AI registration and the port callbacks run, then enabled as the last
    // step, so it does not act half set up.
    monster->SetCreatureEnable(false);
    core::Logger::LogInfo("OnCreateLittle success ,little monster [{0}-{1}] have been created.", b.monsterId(),
                          monster->uiName);
    if (auto root = level::Level::currentRoot(); root && monster->gameObject())
        monster->gameObject()->transform()->SetParent(root->transform(), true);
    monster->isBoss = false;
    if (auto ai = combat::Module_AI::instance()) {
        ai->AddMonsterAI(monster);
        ai->AddCreatureToCampDic(monster);
        ai->ChangeLockEnermy(monster, true);
    }
    if (m_port.bornAndBuffs) m_port.bornAndBuffs(monster);
    if (m_port.listenLittle) m_port.listenLittle(monster);
    if (m_port.fileMonster) m_port.fileMonster(monster);
    monster->SetCreatureEnable(true);
    return monster;
}

// ---- moves ----

void PveAssists::MoveTo(combat::Creature& c, double x, double y) const {
    // A y of exactly 0 means "keep the current height". From (3, 2, 1), a move to x 5, y 0 ends at
    // (5, 2, 1), and one to x 5, y 4 ends at (5, 4, 1).
    const auto& p = c.LogicPosition();
    c.LogicPosition(core::Vector3_(x, y == 0 ? p.y() : y, p.z()));
}

void PveAssists::OnMoveMonsterPos(const SMoveMonsterPosBehaviour& b) {
    const auto edge = m_port.levelEdge ? m_port.levelEdge() : core::Vector3_::FromEngine(m_owner.edge());
    // The edge vector is a range, not a point: its x is the left limit and its y the right one.
    // With limits -10 and 30, a requested 42 becomes 30.
    const double x = core::Mathd::Clamp(b.reletivePosX(), edge.x(), edge.y());
    const double y = b.reletivePosY();
    // A behaviour tied to a living creature concerns that one alone and returns even when its
    // health is below 1. The group search below serves behaviours without such a creature.
    if (auto c = b.creature.lock(); Alive(c)) {
        if (c->health() < 1) return;
        MoveTo(*c, x, y);
        return;
    }
    if (!m_port.targetGroupMonsters) return;
    for (const auto& m : m_port.targetGroupMonsters(b.group(), b.monsterId())) {
        // Group members that are inactive in the scene are left where they are, which includes
        // those under a hidden root.
        if (!Alive(m) || m->health() == 0 || !m->gameObject() || !m->gameObject()->activeInHierarchy()) continue;
        m->moveState(0);
        MoveTo(*m, x, y);
    }
}

// ---- the guide ----

void PveAssists::OnStartPVEGuide(const SStartGuideBehaviour& b) {
    auto pve = Module_PVE::instance();
    if (pve && pve->isTeamMode) return;
    // Guide 45 fills the player's energy to its maximum, outside team mode only; other ids have no
    // effect here.
    if (b.guideId() != 45) return;
    if (const auto& player = m_owner.player(); Alive(player)) player->energy(player->maxEnergy());
}

}  // namespace stage
