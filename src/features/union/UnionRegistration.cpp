/*
 * Connects the union feature to the rest of the game by registering its module, config tables and
 * windows, then filling in hooks that other features expose. Chat, friends, team, borderlands,
 * battle and stage code call these hooks, so they reach union data without going through the
 * module themselves. Hooks that need the module fetch it when they run and fall back to doing
 * nothing or to an empty answer if it is null. The boss hooks share one flag, m_isUnionBossTask,
 * which decides whether the combat HUD and the settlement get union boss figures at all.
 */
#include "features/union/UnionRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/chase/Module_Chase.h"
#include "features/chat/Chatclick.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Module_Chat.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "features/team/Module_AwakeMatch.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "net/messages/Group05_System.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "stage/levels/UnionBossFight.h"
#include "ui/window/Window.h"
#include "features/union/UnionParts.h"

namespace guild {

namespace {

// True only for a window that is both opened and active; a name with no opened window gives false.
bool Shown(const char* name) {
    const auto w = ui::Window::GetOpenedWindow(name);
    return w && w->actived();
}

// The lambdas capture no module pointer, so binding them does not need the module to exist yet,
// and a later instance is picked up without binding again.
void BindHooks() {
    player::Module_Player::Services::unionInfo.Set([](bool inUnion) {
        if (const auto u = Union()) inUnion ? u->RequestUnionInfo() : u->GetApplyTimes();
    });
    global::Module_Global::Services::unionCreatePrice.Set([](const net::ScSystemSetting& settings) {
        const auto u = Union();
        if (!u) return;
        // Cleared first so that a repeated settings message replaces the prices instead of
        // appending to them. Order matters, because entries are read by position: 0 and 1 are
        // costs, 2 holds the level.
        u->createUnionInfo.clear();
        for (const auto& p : settings.createLeague)
            if (p) u->createUnionInfo.push_back(p->Clone());
    });
    global::Module_Announcement::Services::unionShown.Set([] { return Shown("window_union"); });
    global::Module_Announcement::Services::unionBossShown.Set([] { return Shown("window_unionboss"); });
    global::Module_Announcement::Services::unionBossPage.Set([](bool open) {
        if (const auto u = Union()) u->OpenBossWindow = open;
    });
    // Hands out the member's own info record, not a copy, so changes made through it show in the
    // union's member list. Null means no module, no such member or a member without info.
    chat::Module_Chat::unionMember.Set([](uint64_t roleId) -> std::shared_ptr<net::PPlayerInfo> {
        const auto u = Union();
        const auto member = u ? u->GetUnionPlayer(roleId) : nullptr;
        return member ? member->info : nullptr;
    });
    chat::FriendServices::isUnionMember.Set([](uint64_t roleId) {
        const auto u = Union();
        return u && u->IsUnionMember(roleId);
    });
    chat::FriendServices::unionChatId.Set([]() -> uint64_t {
        const auto u = Union();
        return u ? u->m_unionChatID : 0;
    });
    chat::FriendServices::refuseUnionApply.Set([](int64_t unionId) {
        if (const auto u = Union()) u->SloveApply(2, {unionId});
    });
    chat::FriendServices::ownUnionName.Set([]() -> std::optional<std::string> {
        const auto u = Union();
        // The conditional yields a temporary shared_ptr whose life the const reference extends, so
        // base stays valid to the end of the lambda. No union gives nullopt, which callers can
        // tell apart from an empty name.
        const auto& base = u ? u->UnionBaseInfo() : nullptr;
        if (!base) return std::nullopt;
        return base->unionname;
    });
    chat::Chatclick::Services::selectUnion.Set([](const std::string& text, int32_t searchType) {
        if (const auto u = Union()) u->SelectUnion(text, static_cast<int8_t>(searchType));
    });
    team::Module_AwakeMatch::Services::unionMembers.Set([] {
        std::vector<std::shared_ptr<net::PPlayerInfo>> members;
        if (const auto u = Union())
            for (const auto& m : u->m_unionPlayer())
                if (m && m->info) members.push_back(m->info);
        return members;
    });
    using Bordlands = bordlands::Window_Bordlands::Services;
    Bordlands::getSelfIntegral.Set([] {
        if (const auto u = Union()) u->GetSelfIntergel();
    });
    Bordlands::getAllIntegrals.Set([] {
        if (const auto u = Union()) u->GetAllIntergel();
    });
    Bordlands::selfIntegral.Set([]() -> std::shared_ptr<net::PUnionIntegralInfo> {
        const auto u = Union();
        return u ? u->m_selfInter() : nullptr;
    });
    Bordlands::allIntegrals.Set([] {
        const auto u = Union();
        // Returns a copy of the sorted list, so a later sort or update of the module's vector
        // cannot disturb the caller's iteration; the records themselves are still shared.
        return u ? u->UnionInterList() : std::vector<std::shared_ptr<net::PUnionIntegralInfo>>{};
    });
    // Narrows the module's events to the two ranking ones: heard(false) for the player's own
    // integral, heard(true) for the full list. The static's address gives the binding a key that
    // is the same on every call.
    Bordlands::listenIntegrals.Set([](const void* owner, std::function<void(bool all)> heard) {
        static const char key = 0;
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Union>>(
                                                  owner, &key,
                                                  [heard = std::move(heard)](core::ModuleEventOf<Module_Union>& e) {
                                                      if (e.moduleEvent == Module_Union::EventUnionInterglSelf)
                                                          heard(false);
                                                      else if (e.moduleEvent == Module_Union::EventUnionInterglAll)
                                                          heard(true);
                                                  }));
    });

    // The boss fight: the stage reports through the module, the HUD and the settlement read it.
    stage::Module_PVE::openUnionBossWindow.Set([] {
        if (const auto u = Union()) u->OpenBossWindow = true;
    });
    stage::Module_PVE::unionResult.Set([](stage::PVEOverState state) {
        if (const auto u = Union()) u->SendGetEnd(static_cast<int32_t>(state));
    });
    stage::UnionBossGuild::sendMyAttack.Set([](int32_t myhurt) {
        if (const auto u = Union()) u->SendMyAttack(myhurt);
    });
    chase::Module_Chase::Services::clearUnionBossTask.Set([] {
        if (const auto u = Union()) u->m_isUnionBossTask(false);
    });
    // Seconds left are opentime minus the whole seconds since the m_bossCloseTime stamp: 600 with
    // 45 elapsed gives 555. The result is not clamped, so 610 elapsed gives -10. Outside a boss
    // task it is nullopt.
    battleui::Window_Combat::unionBossTimeLeft.Set([]() -> std::optional<int32_t> {
        const auto u = Union();
        if (!u || !u->m_isUnionBossTask() || !u->BossInfo()) return std::nullopt;
        return u->BossInfo()->opentime - static_cast<int32_t>(Module_Union::BossLossTime(u->m_bossCloseTime));
    });
    battleui::Window_Settlement::unionBossResult.Set(
        []() -> std::optional<battleui::Window_Settlement::UnionBossResult> {
            const auto u = Union();
            if (!u || !u->m_isUnionBossTask()) return std::nullopt;
            battleui::Window_Settlement::UnionBossResult r;
            r.remianblood = u->BossInfo() ? u->BossInfo()->remianblood : 0;
            r.bossHP = u->m_bossStage() ? u->m_bossStage()->bossHP : 0;
            r.secondsLeft = u->BossInfo() ? u->BossInfo()->opentime -
                                                static_cast<int32_t>(Module_Union::BossLossTime(u->m_bossCloseTime))
                                          : 0;
            r.thisHurt = u->m_thisHurt;
            // Conditions are percentages of full health, which is why bossHP travels with them: 30
            // with a bossHP of 1000 means 300 health or less.
            for (const auto& box : u->m_bossReward())
                if (box) r.conditions.push_back(box->condition);
            return r;
        });
    battleui::Window_Settlement::unionBossLeft.Set([] {
        const auto u = Union();
        if (!u) return;
        // This test must come before the flag is cleared below, or SetNewBoss would never run.
        // Once the flag is off, the time and result hooks above answer nullopt.
        if (u->m_isUnionBossTask()) u->SetNewBoss();
        u->EnterBossTask = false;
        u->m_isUnionBossTask(false);
    });
}

}  // namespace

void RegisterUnion() {
    core::Game::RegisterModule<Module_Union>("module_union");
    boot::ConfigManager::RegisterTable<Sentiments>();
    boot::ConfigManager::RegisterTable<BossBoxRewards>();
    ui::RegisterWindow<Window_Union>(Window_Union::kName);
    ui::RegisterWindow<Window_Unionboss>(Window_Unionboss::kName);
    BindHooks();
}

// Nothing is undone here; the union's state lives in Module_Union, which has its own reset
// overrides.
void ResetUnion() {}

}  // namespace guild
