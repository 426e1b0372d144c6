/*
 * Turns the match records of a room into creatures and holds them still until the room starts the
 * duel; the room also gives the verdict, which EnterResult reads from the PVP module. Control
 * comes in through the base level's state callbacks, the global death event and the module events
 * handled by _ME. m_players is shared by all of these, from the start signal to the health report.
 * m_isEnding marks that a result was reported or received, so a connection lost after that no
 * longer sends the player home.
 */
#include "combat/levels/Level_PVP.h"

#include <string>

#include "boot/config/ConfigText.h"
#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/LevelViews.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "level/LevelInfo.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/Session.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Records.h"
#include "ui/window/WindowServices.h"

namespace combat {

using level::battle::Module_Match;
using level::battle::Module_PVP;

int32_t Level_PVP::timeLimit() const {
    auto match = Module_Match::instance();
    return match ? match->timeLimit : 0;
}

// Keeps the loading window open while the PVP module is still loading. Without a module there is
// nothing to wait for, so the window may close.
bool Level_PVP::WaitBeforeLoadingWindowClose() {
    auto pvp = Module_PVP::instance();
    return !pvp || !pvp->loading;
}

void Level_PVP::OnLoadingWindowClose() {
    // The room start brings Prepare; only a room that ended during the load shows its result now.
    auto pvp = Module_PVP::instance();
    if (pvp && pvp->ended) EnterResult();
}

// Victory needs both a module and its isWinner flag; a missing module shows defeat.
void Level_PVP::EnterResult() {
    auto pvp = Module_PVP::instance();
    EnterState(pvp && pvp->isWinner ? BattleStates::Winning : BattleStates::Losing);
}

// The list comes from the match records alone, since the base build is not called. Empty player
// slots are skipped, and the vector passed in is the one returned.
std::vector<std::string>& Level_PVP::OnBuildPreloadAssets(std::vector<std::string>& assets) {
    auto match = Module_Match::instance();
    const auto* players = match ? match->players() : nullptr;
    if (!players) return assets;
    for (const auto& info : *players)
        if (info) BattleAssets::BuildPlayerPreloadAssets(*info, assets);
    return assets;
}

void Level_PVP::OnCreateCreatures() {
    m_isEnding = false;
    core::EventManager::AddEventListener("OnCreatureDead", this, &Level_PVP::OnCreatureDead);
    auto match = Module_Match::instance();
    const auto* players = match ? match->players() : nullptr;
    const bool robotMatch = match && match->isMatchRobot;
    auto ai = Module_AI::instance();
    // A robot match starts the AI before any creature exists, because the loop below hands
    // creatures to it. In other matches the first pet starts it.
    if (robotMatch && ai) ai->StartAI();
    const uint64_t self = level::battle::RoomServices::roleId();
    const auto start = action::CombatConfig::spvpStart();
    if (players) {
        for (std::size_t i = 0; i < players->size(); ++i) {
            const auto& info = (*players)[i];
            if (!info) continue;
            // A missing record drops only this player. The others keep their side and teamIndex,
            // because both follow the room slot i and not the number of creatures made.
            auto record = BattleLevelServices::matchPlayerInfo(*info);
            if (!record) {
                core::Logger::LogError("Level_PVP: no creature record for room player {0}; the player is left out",
                                       info->roleId);
                continue;
            }
            const bool own = info->roleId == self;
            // Slot 0 stands at the first start value and later slots at the second. With start
            // values 2 and 8, slot 0 is at x = 2, slot 1 at x = 8, and the camera below looks at
            // the midpoint 5.
            const engine::Vector3 pos(static_cast<float>(i == 0 ? start.x() : start.y()), 0.0f, 0.0f);
            // The slot goes in front of the role id: role 500 in slot 1 is named "1:500".
            const std::string name = std::to_string(i) + ":" + std::to_string(info->roleId);
            auto c = Creature::Create(record, pos, engine::Vector3{0, 90, 0}, own, name, info->roleName, true, true);
            if (!c) continue;
            if (robotMatch && !own) c->isRobot = true;
            if (i != 0) c->direction(core::CreatureDirection::BACK);
            c->roleId = info->roleId;
            c->roleProto = info->roleProto;
            c->teamIndex = static_cast<int32_t>(i);
            c->avatar = info->avatar;
            // Stays off until _ME receives EventLoadingComplete. A pet has its own flag, so it is
            // switched off separately below and switched on again with its owner.
            c->enableUpdate = false;
            if (own) SetPlayer(c);
            m_players.push_back(c);
            if (robotMatch && ai) {
                if (!own) ai->AddPlayerAI(c);
                ai->AddCreatureToCampDic(c);
            }
            LevelViews::dressFashion(*c, info->fashion);
            if (auto pet = CreateItemPet(c, info->pet)) {
                pet->enableUpdate = false;
                if (ai) {
                    // The check keeps a second pet, or a robot match, from starting the AI again.
                    if (!ai->IsStartAI()) ai->StartAI();
                    ai->AddPetAI(pet);
                }
            }
        }
    }
    BattleLevelServices::enableCamera(false);
    BattleLevelServices::cameraLookTo((start.x() + start.y()) * 0.5);
}

void Level_PVP::OnPrepareStateUpdate(int32_t) { StepDuelPreparation(); }

// The pause is worked out anew at each state entry, so robots and pets act only while Fighting is
// set.
void Level_PVP::OnEnterState(int32_t oldMask, BattleStates state) {
    Level_Battle::OnEnterState(oldMask, state);
    if (auto ai = Module_AI::instance()) ai->SetAllAIPauseState(!IsState(BattleStates::Fighting));
}

void Level_PVP::OnCreatureDead(core::Event_&) {
    BattleLevelServices::sendMaxCombo();
    // Survivors gain invincibility before the report is built, so late hits should not change an
    // outcome already sent.
    for (const auto& c : m_players)
        if (!c->isDead) c->AddInvincibleCount(1);
    SendBattleEnd();
    // Stops the countdown, so that a time-out during the slow motion does not send a second
    // report.
    m_pauseTimer = true;
    EnterState(BattleStates::SlowMotion);
}

// Enters no result state: the level goes on until EventRoomOver arrives in _ME.
void Level_PVP::OnBattleTimerEnd() {
    BattleLevelServices::sendMaxCombo();
    SendBattleEnd();
}

void Level_PVP::SendBattleEnd() {
    // Set before sending, so a connection that closes after the report is not taken for a broken
    // match.
    m_isEnding = true;
    auto msg = net::PacketObject::Create<net::CsRoomOver>();
    // hp and hpPer run in parallel: entry n of both belongs to m_players[n].
    for (const auto& c : m_players) {
        msg->hp.push_back(static_cast<double>(c->health()));
        msg->hpPer.push_back(c->healthRateL());
    }
    if (auto pvp = Module_PVP::instance()) pvp->Send(msg);
}

void Level_PVP::OnSlowMotionStateUpdate(int32_t) {
    // False means the time scale is still being stepped. After that the level waits, update by
    // update, until a creature is realDead, and returns at the first one so that the result is
    // entered once.
    if (!StepSlowMotionTimeScale()) return;
    for (const auto& c : m_players) {
        if (!c->realDead) continue;
        QuitState(BattleStates::SlowMotion);
        EnterResult();
        return;
    }
}

void Level_PVP::_ME(core::ModuleEventOf<Module_PVP>& e) {
    if (e.moduleEvent == Module_PVP::EventLoadingComplete) {
        for (const auto& c : m_players) {
            c->enableUpdate = true;
            if (auto pet = c->Pet.get()) pet->enableUpdate = true;
        }
        EnterState(BattleStates::Prepare);
    } else if (e.moduleEvent == Module_PVP::EventRoomOver) {
        m_isEnding = true;
        // A verdict that arrives during the slow motion or the load is not shown here.
        // OnSlowMotionStateUpdate or OnLoadingWindowClose enters it later.
        if (!IsState(BattleStates::SlowMotion) && !level::Level::loading) EnterResult();
    } else if (e.moduleEvent == Module_PVP::EventRoomLostConnection) {
        auto game = net::Session::instance();
        auto pvp = Module_PVP::instance();
        // Goes home only when the game session is still up, no result is under way and the room
        // uses a connection of its own.
        if (game && game->connected() && !m_isEnding && pvp && !pvp->useGameSession()) level::LevelLoader::goHome();
    }
}

void Level_PVP::CollectModuleHandlers(std::vector<ModuleHandler>& out) {
    out.push_back({"_ME", core::Handler(this, &Level_PVP::_ME)});
    Level_Battle::CollectModuleHandlers(out);
}

// Returns true once the level may end. Matches flagged isInvation do not wait for a reward; others
// hold the level behind a locked UI until the reward is there.
bool Level_PVP::WaitEndState() {
    auto pvp = Module_PVP::instance();
    if (!pvp || pvp->isInvation) return true;
    if (!pvp->reward()) {
        ui::WindowServices::lockUI(boot::ConfigText::GetDefalutString(boot::TextForMatType::MatchUIText,
                                                                      kWaitRewardText),
                                   0.0f, 0.0f, 0, 7);
        m_lockedUI = true;
        return false;
    }
    ui::WindowServices::unlockUI();
    m_lockedUI = false;
    return true;
}

void Level_PVP::OnDestroy() {
    Level_Battle::OnDestroy();
    // A reward that never came must not leave the UI locked behind the level.
    if (m_lockedUI) ui::WindowServices::unlockUI();
    m_lockedUI = false;
    m_isEnding = false;
    m_players.clear();
    // The AI runs only in robot matches or when a pet needed it, hence the check before closing.
    if (auto ai = Module_AI::instance(); ai && ai->IsStartAI()) ai->CloseAI();
    if (auto pvp = Module_PVP::instance(); pvp && pvp->connected()) pvp->Disconnect();
}

void Level_PVP::PoolReset() {
    Level_Battle::PoolReset();
    m_players.clear();
    m_isEnding = false;
    m_lockedUI = false;
}

}  // namespace combat
