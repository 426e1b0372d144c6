/*
 * Sets up a training fight between the local player and a dummy of the same class in random
 * equipment. Dying creatures are refilled to full health; a death that is still announced leads
 * through the slow motion to a result. That result is decided here, from which creature is
 * realDead, and nothing is reported to a server.
 */
#include "combat/levels/Level_Test.h"

#include <vector>

#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/levels/LevelViews.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "util/TextLookup.h"

namespace combat {

core::Hook<std::array<int32_t, 3>(int32_t gender, int32_t proto)> Level_Test::randomEquipments{
    "Level_Test::randomEquipments"};

// Uses the first duel start value; the dummy is placed at the second, so the two stand on one
// line.
engine::Vector3 Level_Test::playerStart() const {
    return engine::Vector3(static_cast<float>(action::CombatConfig::spvpStart().x()), 0.0f, 0.0f);
}

void Level_Test::OnCreateCreatures() {
    Level_Battle::OnCreateCreatures();
    // The dummy takes its class, level of health and listeners from the player, so without one the
    // setup ends here.
    if (!m_player) return;
    // Widening the float stores about 0.30000001, not exactly the 0.3 given to the dummy below.
    m_player->SetField(CreatureFields::RegenRagePercent, static_cast<double>(0.3f));

    const int32_t proto = BattleLevelServices::playerProto();
    auto info = Creature::playerCreatureInfo(proto, true, true);
    if (!info) {
        core::Logger::LogError("Level_Test: no creature record for class {0}; the training has no dummy", proto);
        return;
    }
    const std::string name = util::TextLookupFunctions::GetString(9208);
    info->name = name;
    const engine::Vector3 pos(static_cast<float>(action::CombatConfig::spvpStart().y()), 0.0f, 0.0f);
    m_enermy = Creature::Create(info, pos, engine::Vector3{0, 90, 0}, false, "enermy", name, true, true);
    if (!m_enermy) return;
    m_enermy->FaceTo(*m_player);

    // An unbound hook yields three zeros and the avatar "0_0_0"; items 11, 22 and 33 give
    // "11_22_33".
    const auto items =
        randomEquipments ? randomEquipments(m_player->gender, m_player->roleProto) : std::array<int32_t, 3>{};
    m_enermy->avatar = std::to_string(items[0]) + "_" + std::to_string(items[1]) + "_" + std::to_string(items[2]);
    m_enermy->avatarBox = m_player->avatarBox;
    m_enermy->roleProto = m_player->roleProto;
    LevelViews::dressItems(*m_enermy, std::vector<int32_t>(items.begin(), items.end()));

    const auto health =
        static_cast<int32_t>(m_player->attack() + m_player->GetField(CreatureFields::ElementAttack)) * 20;
    // The maximum goes first, because the current health is then filled from it.
    m_enermy->maxHealth(health);
    m_enermy->health(m_enermy->maxHealth());
    m_enermy->SetField(CreatureFields::RegenHealthPercent, 0.3);

    m_player->AddEventListener("OnCreatureDead", this, &Level_Test::OnCreatureDead);
    m_enermy->AddEventListener("OnCreatureDead", this, &Level_Test::OnCreatureDead);
    // Dying is heard globally, death only from the two fighters.
    core::EventManager::AddEventListener("OnCreatureDying", this, &Level_Test::OnCreatureDying);
}

// The fighting pet gets pet AI after the base steps; the dummy never gets AI.
void Level_Test::OnLoadComplete() {
    Level_Battle::OnLoadComplete();
    auto pet = m_player ? m_player->Pet.get() : nullptr;
    if (!pet) return;
    if (auto ai = Module_AI::instance()) {
        ai->StartAI();
        ai->AddPetAI(pet);
    }
}

void Level_Test::OnCreatureDying(core::Event_& e) {
    // The cast gives null for a sender that is not a creature, and destroyed creatures are left
    // alone.
    auto* c = dynamic_cast<Creature*>(e.sender);
    if (!c || c->destroyed()) return;
    c->health(c->maxHealth());
}

void Level_Test::OnCreatureDead(core::Event_&) {
    m_pauseTimer = true;
    EnterState(BattleStates::SlowMotion);
}

void Level_Test::OnSlowMotionStateUpdate(int32_t) {
    if (!StepSlowMotionTimeScale()) return;
    const bool playerDead = m_player && m_player->realDead;
    if (!playerDead && !(m_enermy && m_enermy->realDead)) return;
    QuitState(BattleStates::SlowMotion);
    // The player is judged first, so if both are realDead the result is defeat.
    EnterState(playerDead ? BattleStates::Losing : BattleStates::Winning);
}

void Level_Test::OnDestroy() {
    Level_Battle::OnDestroy();
    m_enermy.reset();
    if (auto ai = Module_AI::instance()) ai->CloseAI();
}

void Level_Test::PoolReset() {
    Level_Battle::PoolReset();
    m_enermy.reset();
}

}  // namespace combat
