/*
 * Connects the battle UI to the rest of the client at start-up. It registers the windows, a config
 * table and the components, then fills hooks that the settlement window, battle levels, global
 * module and PVE levels call later. The hooks look up module instances when called, not here, so a
 * module may appear or vanish after registration.
 */
#include "features/battleui/BattleUIRegistration.h"

#include "combat/levels/DamageNumbers.h"
#include "combat/levels/Level_Battle.h"
#include "core/Event.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Camera.h"
#include "features/battleui/AvatarCombat.h"
#include "features/battleui/BuffEffectBehaviour.h"
#include "features/battleui/ComboNumber.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/battleui/PvpLolInfo.h"
#include "features/battleui/Window_PVP.h"
#include "boot/config/ConfigManager.h"
#include "features/global/Module_Global.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "stage/levels/Level_PVE.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"

namespace battleui {

void RegisterBattleUI() {
    ui::RegisterWindow<Window_Combat>(Window_Combat::kName);
    ui::RegisterWindow<Window_Settlement>(Window_Settlement::kName);
    ui::RegisterWindow<Window_PVP>(Window_PVP::kName);
    boot::ConfigManager::RegisterTable<PvpLolInfos>();
    engine::ComponentRegistry::RegisterOnce<AvatarCombat>({});
    engine::ComponentRegistry::RegisterOnce<BuffEffectBehaviour>({});
    engine::ComponentRegistry::RegisterOnce<ComboNumber>();
    // The result's labyrinth rows and buttons.
    using labyrinth::Module_Labyrinth;
    // Read at call time through a function, so the settlement window needs no knowledge of the
    // labyrinth module.
    Window_Settlement::labyrinthLevel.Set([] { return Module_Labyrinth::LABYRINTH_LEVEL_ID; });
    Window_Settlement::challengeLabyrinth.Set([] {
        if (const auto m = Module_Labyrinth::instance()) m->SendChallengeLabyrinth();
    });
    // Three answers: no value when there is no module or no sneaked player, otherwise whether the
    // sneak succeeded.
    Window_Settlement::sneakResult.Set([]() -> std::optional<bool> {
        const auto m = Module_Labyrinth::instance();
        if (!m || !m->lastSneakPlayer) return std::nullopt;
        return m->isSneakSuccess;
    });
    Window_Settlement::sneakSettled.Set([] {
        if (const auto m = Module_Labyrinth::instance()) m->OnSneakSettleOver();
    });
    // Gives the player's own layer and the highest one. Without the player's own entry the first
    // is 0; without maze data there is no pair at all.
    Window_Settlement::labyrinthLayers.Set([]() -> std::optional<std::pair<int32_t, int32_t>> {
        const auto m = Module_Labyrinth::instance();
        if (!m || !m->pmazeInfo) return std::nullopt;
        const auto self = m->labyrinthSelfInfo();
        return std::pair<int32_t, int32_t>(self ? self->mazeLayer : 0, m->mazeMaxLayer());
    });
    // The battle levels open and hide their windows by name: the HUD, the result and the ultimate mask.
    combat::BattleLevelServices::showWindow.Set([](const std::string& name, float fadeInSpeed) {
        // A speed of 0 or less means the caller set none, so the window's own default applies.
        if (fadeInSpeed > 0.0f) ui::Window::ShowAsync(name, fadeInSpeed);
        else ui::Window::ShowAsync(name);
    });
    combat::BattleLevelServices::hideWindow.Set([](const std::string& name) { ui::Window::Hide(name, true); });
    // The damage numbers follow the UI's world camera.
    combat::BattleDamageNumbers::uiCamera.Set([] { return ui::UIManager::worldCamera(); });
    // The PVP lobby: opened by the PVP module and by a paired friend match; the invitation box asks whether the
    // player is free for an invitation and marks an accepted one.
    using level::battle::Module_Match;
    using level::battle::Module_PVP;
    level::battle::RoomServices::openPvpWindow.Set([] { ui::Window::ShowAsync(Window_PVP::kName); });
    level::battle::RoomServices::isRankedPvpTime.Set([] { return global::Module_Global::IsStayLoLTime(); });
    global::Module_Global::Services::openFriendPvp.Set([] {
        // The kind of PVP is set before the window is requested, so that it is in place when the
        // window opens. If the PVP window is already current, just this mark changes and no second
        // one is requested.
        if (auto pvp = Module_PVP::instance()) pvp->opType = level::battle::OpenWhichPvP::FriendPvP;
        auto current = ui::Window::current();
        if (!current || !std::dynamic_pointer_cast<Window_PVP>(current)) ui::Window::ShowAsync(Window_PVP::kName);
    });
    global::Module_Global::Services::matchIdle.Set([] {
        // Without a match module the player counts as free; with one, isbaning alone decides.
        auto m = Module_Match::instance();
        return !m || m->isbaning;
    });
    global::Module_Global::Services::markInvited.Set([] {
        if (auto m = Module_Match::instance()) m->beiInvated = true;
    });
    // Lets the stage code recognise the HUD as sender without knowing its type. A null sender
    // gives false, since dynamic_cast of null is null.
    stage::PveLevelServices::isCombatWindowEvent.Set(
        [](const core::Event_& e) { return dynamic_cast<Window_Combat*>(e.sender) != nullptr; });
}

// Does nothing: registrations and hooks stay in place.
void ResetBattleUI() {}

}  // namespace battleui
