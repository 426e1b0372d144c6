/*
 * Runs a PVE stage against a union boss, passing created monsters and module events to a fight
 * helper that reports the end through SendResult. Each monster also gets a death listener, which
 * teardown removes again.
 */
#include "stage/levels/Level_PveUnionBoss.h"

#include "combat/monster/MonsterCreature.h"
#include "core/Handler.h"
#include "stage/Module_PVE.h"

namespace stage {

// The server's close ends the stage as the stage's clear does: whichever comes first reports the end, once.
Level_PveUnionBoss::Level_PveUnionBoss()
    : m_fight([this](level::battle::PVEOverState state) {
          SendResult(state, "-------UnionBoss-----Send     the boss fight's end by its blood-----------------");
      }) {}

void Level_PveUnionBoss::OnUpdate(int32_t diff) {
    Level_PVE::OnUpdate(diff);
    // The frame time is scaled by 0.001, so a diff of 33 counts as 0.033.
    OnCountDown(diff * 0.001);
}

void Level_PveUnionBoss::OnCreateCreatures() {
    Level_PVE::OnCreateCreatures();
    // The guild's fighters pass through each other, for the whole fight.
    if (!m_player) return;
    m_player->bodyColliderRemoved = true;
    m_player->bodyColliderEnabled = false;
    // Passing the current enabled state applies the two body settings above without switching the
    // colliders on or off.
    m_player->UpdateAllColliderState(m_player->collidersEnabled);
}

void Level_PveUnionBoss::AfterCreateMonster(const MonsterPtr& monster) {
    Level_PVE::AfterCreateMonster(monster);
    m_fight.AfterCreateMonster(monster);
    if (!monster) return;
    // The list holds weak references, so it keeps no monster alive.
    m_listened.push_back(monster);
    monster->AddEventListener("OnCreatureDead", core::Handler::BindEvent<core::Event_>(this, "UnionBossRealDeath",
                                                                                       [this](core::Event_& e) {
                                                                                           UnionBossRealDeath(e);
                                                                                       }));
}

void Level_PveUnionBoss::_ME(std::string_view moduleEvent) {
    if (moduleEvent.empty()) return;
    if (moduleEvent == EventBossHurtChange) m_fight.OnBossHurtChange();
    else if (moduleEvent == EventUnionBossOver) HandleToPVERecvMsg();
    else if (moduleEvent == EventUnionBossClose) m_fight.OnUnionBossClose();
}

void Level_PveUnionBoss::OnDestroy() {
    Level_PVE::OnDestroy();
    // The listeners capture this level, so they are taken off the monsters that still exist before
    // it goes away.
    for (const auto& w : m_listened)
        if (auto m = w.lock()) m->RemoveEventListener(this);
    m_listened.clear();
    m_fight.OnDestroy();
}

}  // namespace stage
