// The end of a PVE stage and its pauses: what each battle state switches on and off, the slow motion after a boss
// or player death, the result sent once, the wait for the server's over message (15 s at most, then a log-out),
// and the dialogues and camera shots that freeze or hide the fight.
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/action/StateMachine.h"
#include "combat/monster/MonsterCreature.h"
#include "core/DelayEvents.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

namespace {

using combat::BattleStates;

constexpr int32_t kEndStateTimeOut = 15000;

// A stage without a player creature has nobody who could die.
bool PlayerDead(const std::shared_ptr<combat::Creature>& p) { return p && p->health() <= 0; }

// Every player creature of the side has fallen; a side without one has nobody who could.
bool SideFallen(const std::vector<std::shared_ptr<combat::Creature>>& side) {
    bool any = false;
    for (const auto& p : side) {
        if (!p) continue;
        if (!PlayerDead(p)) return false;
        any = true;
    }
    return any;
}

bool PausesFight(EnumStoryType type) {
    return type == EnumStoryType::TheatreStory || type == EnumStoryType::PauseBattleStory;
}

}  // namespace

bool Level_PVE::ResultIsSettledLocally() {
    auto pve = Module_PVE::instance();
    if (!pve || pve->isTeamMode) return false;
    switch (pve->reopenPanelType()) {
        case PVEReOpenPanel::RunePanel:
        case PVEReOpenPanel::EquipPanel:
        case PVEReOpenPanel::None:
        case PVEReOpenPanel::Count: return true;
        default: return false;
    }
}

void Level_PVE::OnEnterState(int32_t oldMask, BattleStates state) {
    Level_Battle::OnEnterState(oldMask, state);
    if (!m_duringDialog && !IsState(BattleStates::Fighting)) PauseAllAI(true);
    // Input stays off while a monster's entrance camera runs.
    if (auto battle = level::battle::Module_Battle::instance())
        battle->parseInput = battle->parseInput && !m_animMonster;
    auto events = Module_PVEEvent::instance();
    if (state == BattleStates::Winning || state == BattleStates::Losing) {
        if (events) events->pauseCountDown = true;
        PauseAllAI(true);
    } else if (state == BattleStates::Fighting) {
        if (events) events->enableUpdate = true;
    }
}

void Level_PVE::OnCreatureDead(core::Event_& e) {
    auto* creature = dynamic_cast<combat::Creature*>(e.sender);
    if (!creature) return;
    if (auto* monster = dynamic_cast<combat::MonsterCreature*>(creature); monster && monster->isBoss)
        m_lastDeadBoss = std::static_pointer_cast<combat::MonsterCreature>(monster->shared_from_this());
    const bool playerDead = PlayerDead(m_player);
    if (m_lastDeadBoss || playerDead) {
        m_pauseTimer = !m_lastDeadBoss;
        EnterState(BattleStates::SlowMotion);
    }
    auto pve = Module_PVE::instance();
    if (playerDead && pve && !pve->isStandalonePVE()) {
        SetAllMonsterInvincible(true);
        if (auto events = Module_PVEEvent::instance()) events->pauseEvent(true);
    }
}

void Level_PVE::OnQuitState(int32_t oldMask, BattleStates state) {
    Level_Battle::OnQuitState(oldMask, state);
    if (state != BattleStates::SlowMotion) return;
    if (m_lastDeadBoss) {
        m_lastDeadBoss.reset();
        if (!m_isPVEFinish) EnterState(BattleStates::Fighting);
    }
    auto pve = Module_PVE::instance();
    // A result already sent stands, even when the player fell with the last monster: the server has the stage won
    // and paid for it, and the answer arriving after the slow motion would show the win anyway.
    if (PlayerDead(m_player) && !m_isPVEFinish) {
        if (m_recvOverMsg || !pve || !pve->canRevive()) EnterState(BattleStates::Losing);
        return;
    }
    if (m_isPVEFinish || m_recvOverMsg)
        EnterState(pve && pve->isSendWin ? BattleStates::Winning : BattleStates::Losing);
}

void Level_PVE::SendResult(PVEOverState state, const char* line) {
    if (m_isPVEFinish) return;
    combat::BattleLevelServices::sendMaxCombo();
    core::Logger::LogInfo(line);
    if (auto pve = Module_PVE::instance()) pve->SendPVEState(state);
    OnStageOver();
    // These modes send nothing, so no over message will come: the result is settled here.
    if (ResultIsSettledLocally()) HandleToPVERecvMsg();
}

void Level_PVE::OnStageClear(const std::shared_ptr<SStageClearBehaviour>&) {
    SendResult(PVEOverState::Success, "-------PVEEvnetHandle Callback-----Send     OnStageClear-----------------");
}

void Level_PVE::OnStageFail(const std::shared_ptr<SStageFailBehaviour>&) {
    SendResult(PVEOverState::GameOver, "-----PVEEvnetHandle Callback-------Send   OnStageFail-----------------");
}

void Level_PVE::OnStageOver() {
    m_pauseTimer = true;
    m_isPVEFinish = true;
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = false;
    PauseAllAI(true);
    if (auto events = Module_PVEEvent::instance()) events->pauseCountDown = true;
    if (m_player && m_player->health() > 0) m_player->AddInvincibleCount(1);
    if (m_player && m_player->useAI())
        if (const auto& machine = m_player->stateMachine()) machine->TranslateTo("StateStand", false);
    PveLevelServices::destoryStory();
    m_leaveMonsterEndTimeDic.clear();
    m_leaveMonsterBehaviourData.clear();
}

void Level_PVE::OnBattleTimerEnd() { OnStageFail(nullptr); }

void Level_PVE::HandleToPVERecvMsg() {
    m_recvOverMsg = true;
    if (IsState(BattleStates::SlowMotion)) return;
    auto pve = Module_PVE::instance();
    EnterState(pve && pve->isSendWin ? BattleStates::Winning : BattleStates::Losing);
}

void Level_PVE::CheckEndedTimeOut(BattleStates state) {
    if (GetStateTimer(state) >= kEndStateTimeOut) m_recvOverMsg = true;
}

void Level_PVE::OnWinningStateUpdate(int32_t diff) {
    CheckEndedTimeOut(BattleStates::Winning);
    Level_Battle::OnWinningStateUpdate(diff);
}

void Level_PVE::OnLosingStateUpdate(int32_t) {
    CheckEndedTimeOut(BattleStates::Losing);
    if (WaitEndState()) EnterState(BattleStates::Ended);
}

bool Level_PVE::WaitEndState() {
    if (!m_recvOverMsg) return false;
    m_recvOverMsg = false;
    return true;
}

void Level_PVE::CheckSettleMentTimeOut(double dt) {
    if (!m_isPVEFinish || isEndingState()) return;
    m_pveFinishTime += dt;
    if (m_pveFinishTime < PVE_SETTLEMENT_TIMEOUT) return;
    m_recvOverMsg = true;
    // One log-out: a new login is asked for once, not on every later update.
    if (m_loggedOut) return;
    m_loggedOut = true;
    core::Logger::LogError("超时检测，没有收到服务器消息或者任何响应，强制退出");
    PveLevelServices::logOut(true);
}

void Level_PVE::_ME(core::ModuleEventOf<Module_PVE>& e) {
    if (e.moduleEvent == Module_PVE::EventGameOverSettlement) {
        HandleToPVERecvMsg();
    } else if (e.moduleEvent == Module_PVE::EventRebornState) {
        const auto* reborn = std::any_cast<bool>(&e.param1);
        if (!reborn || !*reborn) return;
        if (m_currentMonsterInvincible) SetAllMonsterInvincible(false);
        if (auto ai = combat::Module_AI::instance(); ai && ai->pauseAI) ai->SetAllAIPauseState(false);
    } else if (e.moduleEvent == Module_PVE::EventRecvBossReward) {
        if (m_bossrewardDelayEventId > 0) core::DelayEvents::Remove(m_bossrewardDelayEventId);
        m_bossrewardDelayEventId = 0;
    }
}

void Level_PVE::OnCreatureMorphChange(core::Event_& e) {
    auto* creature = dynamic_cast<combat::Creature*>(e.sender);
    if (!creature || creature != m_player.get()) return;
    if (auto pve = Module_PVE::instance()) pve->SendPVEAwake();
    core::Logger::LogInfo("OnCreatureMorphChange......");
}

void Level_PVE::OnStoryStart(EnumStoryType type) {
    if (!PausesFight(type)) return;
    m_duringDialog = true;
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = false;
    PauseAllAI(true);
    if (auto events = Module_PVEEvent::instance()) events->pauseCountDown = true;
    m_pauseTimer = true;
    PveLevelServices::hideCombatWindow(false);
    SetAllMonsterHealthSliderVisible(false);
    for (const auto& player : playerSide()) {
        if (!core::IsLive(player)) continue;
        player->moveState(0);
        player->pauseBuffUpdate = true;
    }
    SetAllMonsterBuffPause(true);
}

void Level_PVE::OnStoryEnd(EnumStoryType type) {
    if (!PausesFight(type)) return;
    m_duringDialog = false;
    // A dialogue that ends after the result was sent leaves the stage as its freeze left it.
    if (!m_isPVEFinish) {
        if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = true;
        PauseAllAI(SideFallen(playerSide()));
        if (auto events = Module_PVEEvent::instance()) events->pauseCountDown = false;
        m_pauseTimer = false;
    }
    PveLevelServices::showCombatWindow();
    SetAllMonsterHealthSliderVisible(true);
    for (const auto& player : playerSide())
        if (player) player->pauseBuffUpdate = false;
    SetAllMonsterBuffPause(false);
}

void Level_PVE::OnWindowDisplay(core::Event_& e) {
    if (m_duringDialog && PveLevelServices::isCombatWindowEvent(e)) PveLevelServices::hideCombatWindow(true);
}

void Level_PVE::OnCameraShotUIState(core::Event_& e) {
    const auto* state = std::any_cast<bool>(&e.param1);
    if (!state || *state == m_lastShotState) return;
    m_lastShotState = *state;
    SetAllMonsterHealthSliderVisible(!*state);
}

}  // namespace stage
