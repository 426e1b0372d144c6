/*
 * Connects the login feature to the rest of the program. RegisterLogin adds its modules, windows,
 * tables and component, then binds hooks that other features declare, so those can call the login
 * without including it. The bound functions look up their module or manager at the time of the
 * call, so registration may run before any module instance exists. ResetLogin puts the feature's
 * static state back, and does not unbind the hooks.
 */
#include "features/login/LoginRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/Root.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_Login.h"
#include "features/login/Module_Sdk.h"
#include "features/login/Module_TalkingData.h"
#include "features/login/RoleCreationInfo.h"
#include "features/login/RoleWindows.h"
#include "features/login/SdkManager.h"
#include "features/login/SensitiveKeywordInfo.h"
#include "features/login/Window_Login.h"
#include "features/player/Window_System.h"
#include "level/Level.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/Window_Attribute.h"

namespace login {

void RegisterLogin() {
    core::Game::RegisterModule<Module_Login>("module_login");
    core::Game::RegisterModule<Module_TalkingData>("module_talkingData");
    core::Game::RegisterModule<Module_Sdk>("module_sdk");
    // The manager reaches the module through this hook; without a live module the report is
    // dropped.
    SdkManager::roleQuitReport.Set([] {
        if (auto m = Module_Sdk::instance()) m->ReportQuit();
    });
    ui::RegisterWindow<Window_Login>(Window_Login::kName);
    ui::RegisterWindow<Window_Sex>(Window_Sex::kName);
    ui::RegisterWindow<Window_Profession>(Window_Profession::kName);
    ui::RegisterWindow<Window_Name>(Window_Name::kName);
    engine::ComponentRegistry::RegisterOnce<VocationItem>({});
    boot::ConfigManager::RegisterTable<NameConfigInfos>();
    boot::ConfigManager::RegisterTable<ProfessionInfos>();
    boot::ConfigManager::RegisterTable<SensitiveKeywordInfos>();
    SensitiveKeywordInfo::BindWordSource();

    // The login level opens the login window; the bridge starts with the game.
    level::Level_Login::showWindow.Set([](const std::string& name) { ui::Window::ShowAsync(name); });
    // The address of this static is both owner and key, and it is the same on each call of
    // RegisterLogin.
    static const int key = 0;
    core::Game::onGameStarted.Add(&key, &key, [] {
        // Held back until the game has started, since registration alone should not start the
        // channel or the analytics.
        SdkManager::Get().Start();
        TalkingDataManager::Start();
    });
    core::Root::backKey.sdkQuitGame.Set([] { return SdkManager::Get().SDK_QuitGame(); });
    Window_Login::showGlobalLayer.Set([](bool show) { global::Module_Global::ShowGlobalLayer(show); });

    // What the system window and the stage end ask of the login: the channel, the account, the log-out, the
    // name check and the result texts.
    const auto logOut = [](bool toLogin) {
        // Shared by the system window and the end of a PVE level, so both take the same way out;
        // without a module it does nothing.
        if (auto m = Module_Login::instance()) m->LogOut(toLogin);
    };
    using Services = player::Window_System::Services;
    Services::sdkType.Set([] { return static_cast<int32_t>(SdkManager::Get().sdkType()); });
    Services::accountId.Set([]() -> uint64_t {
        auto m = Module_Login::instance();
        // 0 stands for no account. hasAccount is tested because the account struct exists even
        // when nobody is logged in.
        return m && m->hasAccount ? m->account.acc_id : 0;
    });
    Services::logOut.Set(logOut);
    Services::checkRepetName.Set([](const std::string& name) {
        if (auto m = Module_Login::instance()) m->CheckRepetName(name);
    });
    Services::bindAccount.Set([](const std::string& name, const std::string& password) {
        if (auto m = Module_Login::instance()) m->BindAccount(name, password, true);
    });
    Services::switchAccount.Set([] { SdkManager::Get().SDK_SwitchAccount(); });
    global::Module_Global::Services::loggedIn.Set([] {
        auto m = Module_Login::instance();
        // Reports `ok`, which is set when the server lets the role enter, and not the earlier
        // `loggedIn`.
        return m && m->ok;
    });
    Services::loginResult.Set([](int32_t code) { return Module_Login::Result(code); });
    // Unlike the system window's binding, this one lets the caller choose the UI lock and returns
    // whether a module took the request; true says nothing about the outcome, which comes later as
    // an event.
    player::Module_Set::bindAccount.Set([](const std::string& name, const std::string& password, bool lockUI) {
        auto m = Module_Login::instance();
        if (m) m->BindAccount(name, password, lockUI);
        return m != nullptr;
    });
    // The analytics' records of the role's currencies and of an attribute reset's cost.
    player::Module_Player::Services::virtualCoinChanged.Set([](int32_t type, int64_t change) {
        if (auto td = Module_TalkingData::instance()) td->SaveVirtualCoinToTD(type, change);
    });
    // This and the three bindings after it only leave a value in the analytics module's fields;
    // they send nothing themselves, and a later call overwrites the value before it.
    global::Module_Global::Services::analyticsUseItem.Set([](const std::shared_ptr<net::PItem>& item) {
        if (auto td = Module_TalkingData::instance()) td->useItem = item;
    });
    global::Module_Global::Services::analyticsCoinCost.Set([](uint32_t price) {
        if (auto td = Module_TalkingData::instance()) td->buyCoinCost = price;
    });
    global::Module_Global::Services::analyticsSkillCost.Set([](int32_t price) {
        if (auto td = Module_TalkingData::instance()) td->buySkillCost = price;
    });
    player::Window_Attribute::Services::resetCost.Set([](uint32_t diamonds) {
        if (auto td = Module_TalkingData::instance()) td->restAttrCost = diamonds;
    });
    stage::PveLevelServices::logOut.Set(logOut);
}

// Returns statics to their starting values, so that a game started again in the same process does
// not inherit the channel, the notify address or the permission for local accounts.
void ResetLogin() {
    TalkingDataManager::Reset();
    SdkManager::Reset();
    // Closes the credential store but deletes nothing in it.
    CredentialStore::Reset();
    SdkManager::buildChannel = SdkTypeEnum::MDravikSDK;
    SdkManager::notifyBase.clear();
    Module_Login::allowLocalAccounts = false;
    // Loaded rows replace the built-in words.
    SensitiveKeywordInfo::defaultConfig() = SensitiveKeywordInfo::BuiltIn();
}

}  // namespace login
