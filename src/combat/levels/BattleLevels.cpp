#include "combat/levels/BattleLevels.h"

#include "combat/levels/BattleAssets.h"
#include "combat/levels/DamageNumbers.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_PVP.h"
#include "combat/levels/Level_Sneak.h"
#include "combat/levels/Level_Test.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"

namespace combat {

void RegisterBattleLevels() {
    core::Game::BindType<Level_Battle>("level_battle");
    core::Game::BindType<Level_Test>("level_test");
    core::Game::BindType<Level_PVP>("level_pvp");
    core::Game::BindType<Level_Sneak>("level_sneak");
    // Buff effects on the local player show their numbers.
    level::battle::BattleCreatures::tookDamage.Set([](core::Event_& e) { BattleDamageNumbers::OnDealCreatureBuff(e); });
    // "_npc_N" preload entries of every level.
    level::LevelHooks::npcSimplePreloadAssets.Set(
        [](int32_t npc, std::vector<std::string>& assets) { BattleAssets::BuildNpcSimplePreloadAssets(npc, assets); });
}

void ResetBattleLevels() {
    using S = BattleLevelServices;
    S::showWindow.Reset();
    S::hideWindow.Reset();
    S::fadeIn.Reset();
    S::fadeOut.Reset();
    S::cameraEnabled.Reset();
    S::enableCamera.Reset();
    S::cameraShotOff.Reset();
    S::overrideSmooth.Reset();
    S::cameraLookTo.Reset();
    S::cameraAudioListenerOff.Reset();
    S::playerName.Reset();
    S::playerProto.Reset();
    S::dressPlayer.Reset();
    S::fightingPet.Reset();
    S::cameraNode.Reset();
    S::petOfItem.Reset();
    S::teamMemberInfo.Reset();
    S::matchPlayerInfo.Reset();
    S::pauseAllAI.Reset();
    S::sendMaxCombo.Reset();
    Level_Test::randomEquipments.Reset();
    BattleAssets::Reset();
    using N = SneakServices;
    N::labyrinthRates.Reset();
    N::opponentInfo.Reset();
    N::opponentName.Reset();
    N::opponentAvatar.Reset();
    N::opponentFashion.Reset();
    N::opponentPet.Reset();
    N::opponentProto.Reset();
    N::opponentBuffs.Reset();
    N::ownBuffs.Reset();
    N::propIds.Reset();
    N::sendSneakOver.Reset();
    N::isSneakSuccess.Reset();
    N::recordStartRates.Reset();
    N::pauseCountDown.Reset();
    N::playEffect.Reset();
    BattleDamageNumbers::Reset();
}

}  // namespace combat
