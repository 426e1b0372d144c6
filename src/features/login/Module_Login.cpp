/*
 * Takes an account from authentication into the running game and back out. A login first fills
 * `account`, from the platform's reply or locally; Login() then connects and sends CsLogin,
 * ScLogin leads through LoginEnd to GoHome or to role creation, and ScEnterGame sets `ok`. Lost
 * connections and log-outs meet in ReturnToLogin, which waits out a level load. m_waitEventHandler
 * links these paths: positive is a delayed completion, 0 is none, and -1 marks a return to login
 * that drops late completions, so a new login must set it to 0.
 */
#include "features/login/Module_Login.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/Updater.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "engine/platform/Platform.h"
#include "features/global/Module_Global.h"
#include "features/login/SdkManager.h"
#include "features/login/ThirdpartyPlatform.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "ui/window/WindowServices.h"
#include "util/Maths.h"
#include "util/TextLookup.h"

namespace login {

// Bound from outside; while unbound, OnLostConnection takes it as no story showing.
core::Hook<bool()> Module_Login::storyShowing{"Module_Login::storyShowing"};
core::Hook<void()> Module_Login::disconnectChat{"Module_Login::disconnectChat"};

using core::Logger;

std::vector<core::PacketHandlerInfo> Module_Login::PacketHandlers() {
    using T = core::PacketHandlerTable;
    // The four handlers are overloads of one name, so each cast is needed to pick the one for its
    // packet type.
    return {T::Handle("_Packet", static_cast<void (Module_Login::*)(net::ScLogin&)>(&Module_Login::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Login::*)(net::ScLogout&)>(&Module_Login::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Login::*)(net::ScEnterGame&)>(&Module_Login::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Login::*)(net::ScCreateRole&)>(&Module_Login::_Packet))};
}

namespace {

// Each Lock here needs its Unlock in the matching callback, placed before any return that depends
// on the reply, or the UI would stay locked after a refusal.
void Lock(float delay, int32_t maskType) { ui::WindowServices::lockUI(std::string(), delay, 0.0f, 0, maskType); }
void Unlock() { ui::WindowServices::unlockUI(); }

void SetAccountBound(bool bound) {
    if (auto set = player::Module_Set::instance()) set->account_IS = bound;
}

void HidePao() {
    if (auto g = global::Module_Global::instance()) g->Hidepao();
}

// Shared by the login and the role-creation messages, so both describe the client in the same way.
void FillClient(std::string& gameVersion, std::string& machineNumber, std::string& producer) {
    gameVersion = boot::Updater::currentVersion;
    machineNumber = engine::Platform::device().uniqueIdentifier;
    producer = engine::Platform::device().model;
}

}  // namespace

// --- authentication ---

void Module_Login::Login(const std::string& username, const std::string& password, bool isGuest, bool lockUI) {
    // Assumes a bound account from the start; LoginGuest corrects this after the call returns.
    SetAccountBound(true);
    const auto& server = boot::ServerConfigInfo::selected();
    if (!server.isHttp()) {
        if (!allowLocalAccounts) {
            Logger::LogError(
                "Module_Login: server entry {0} is no account platform and local accounts are off; no login.",
                server.ID);
            // The refusal goes out as an ordinary authentication answer, so listeners waiting for
            // EventAuth are not left hanging.
            DispatchModuleEvent(EventAuth, int32_t{-1});
            return;
        }
        auto session = net::Session::instance();
        // Without a platform, the account data its reply would have brought is filled in here,
        // starting from an empty record so that nothing of an earlier account remains.
        account = AccountData();
        account.tick = util::MathMethods::GetMD5(username);
        account.acc_id = 1;
        account.acc_name = username;
        // A session's own address comes before the server entry's, so the connect step goes where
        // the session already points.
        account.server.host = session ? session->host() : server.host;
        account.server.port = session ? session->port() : server.port;
        hasAccount = true;
        // With no minimum wait, ScLogin is completed at once instead of through a delayed event.
        waitLoginTimer = 0;
        m_waitEventHandler = 0;
        Login();
        return;
    }
    if (lockUI) Lock(0.5f, 0);
    // The reply may come after the module has gone, so the callback holds it weakly and does not
    // keep it alive.
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    ThirdpartyPlatform::Login(username, password, isGuest,
                              [self, lockUI, isGuest, username](const PlatformReplyOf<AccountData>& reply) {
                                  auto m = self.lock();
                                  // A module can still exist as an object and no longer be live,
                                  // so both are checked before it is touched.
                                  if (!m || !core::ModuleIsLive(m.get())) return;
                                  if (lockUI) Unlock();
                                  // Sent for refusals as well as for success, and before the
                                  // account is stored: a listener must not expect the new account
                                  // data yet.
                                  m->DispatchModuleEvent(EventAuth, reply.code);
                                  if (reply.code != 0) return;
                                  if (!reply.data) {
                                      Logger::LogError(
                                          "Module_Login: the platform accepted the login without account data.");
                                      return;
                                  }
                                  // Remembered only once the platform has accepted the name, so a
                                  // refused guest login does not replace the stored one.
                                  if (isGuest) ThirdpartyPlatform::StoreGuestName(username);
                                  m->account = *reply.data;
                                  m->hasAccount = true;
                                  m->DispatchEvent(EventUpdateAccountData, core::Event_::Pop(m->account));
                                  m->Login();
                              });
}

void Module_Login::LoginGuest() {
    Login(ThirdpartyPlatform::guestName(), std::string(), true, false);
    // Must follow the call, because Login sets the flag to true as its first act.
    SetAccountBound(false);
}

void Module_Login::LoginSDK(const std::shared_ptr<AccountInfo>& info) {
    if (!boot::ServerConfigInfo::selected().isHttp()) {
        Logger::LogError("server is error in login http !!");
        return;
    }
    Lock(0.5f, 7);
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    ThirdpartyPlatform::LoginSDK(info, [self](const PlatformReplyOf<AccountData>& reply) {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        Unlock();
        // A refusal and an acceptance without data end in the same event, which carries no code.
        if (reply.code != 0 || !reply.data) {
            m->DispatchModuleEvent(EventSDKAuthFailed);
            return;
        }
        m->account = *reply.data;
        m->hasAccount = true;
        m->Login();
        m->DispatchModuleEvent(EventSDKAuthSuccess);
        m->DispatchEvent(EventUpdateAccountData, core::Event_::Pop(m->account));
        SdkManager::Get().GetSDKUserID(m->account);
    });
}

void Module_Login::Register(const std::string& accName, const std::string& password, bool lockUI) {
    auto info = AccountInfo::Make();
    info->name = accName;
    // Registration hashes the password here, while Login passes the one it was given on unchanged.
    info->password = util::MathMethods::GetMD5(password);
    if (lockUI) Lock(0.1f, 7);
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    ThirdpartyPlatform::Register(info, [self, lockUI](const PlatformReply& reply) {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        if (lockUI) Unlock();
        m->DispatchModuleEvent(EventRegister, reply.code);
    });
}

void Module_Login::CheckRepetName(const std::string& name) {
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    ThirdpartyPlatform::CheckAccount(name, [self](const PlatformReplyOf<bool>& reply) {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        // True needs both a zero code and a true answer; a failed request or a reply without data
        // is reported as false, just like a negative answer.
        m->DispatchModuleEvent(EventCheckName, reply.code == 0 && reply.data.value_or(false));
    });
}

void Module_Login::BindAccount(const std::string& name, const std::string& password, bool lockUI) {
    if (!hasAccount) {
        Logger::LogError("Module_Login: no account to bind.");
        // The answer goes out through the settings module, as the platform's would, so that a
        // listener there gets a reply in this case too.
        if (auto set = player::Module_Set::instance())
            set->DispatchModuleEvent(player::Module_Set::EventBindAccount, int32_t{-1});
        return;
    }
    if (lockUI) Lock(0.1f, 7);
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    ThirdpartyPlatform::BindAcount(account.acc_id, name, password, [self, lockUI](const PlatformReply& reply) {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        if (lockUI) Unlock();
        // Set before the event, so that listeners already read the account as bound.
        if (reply.code == 0) SetAccountBound(true);
        if (auto set = player::Module_Set::instance())
            set->DispatchModuleEvent(player::Module_Set::EventBindAccount, reply.code);
    });
}

// --- the connect step and the answer ---

void Module_Login::Login() {
    auto session = net::Session::instance();
    if (!session) {
        Logger::LogError("Module_Login: no game session to connect.");
        return;
    }
    // An open connection may belong to an earlier account or server, so it is dropped before
    // connecting with the current one.
    if (session->connected()) session->Disconnect();
    Lock(0.5f, 0);
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    session->Connect(account.server.host, account.server.port, [self](net::Session& s) {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        Unlock();
        // Reports 0 for connected and 1 for failed, in both cases before the login message is
        // sent.
        m->DispatchModuleEvent(EventConnection, int32_t{s.connected() ? 0 : 1});
        // A data reset during the connect clears hasAccount; sending then would log in with an
        // empty account.
        if (!s.connected() || !m->hasAccount) return;
        // A completion left from an earlier login is cancelled, and the 0 after it lifts the -1
        // that a return to login leaves; without that, LoginEnd would ignore this login's result.
        m->CancelPendingCompletion();
        m->m_waitEventHandler = 0;
        // The minimum wait is measured from here, the moment of sending, and not from the press of
        // the button.
        m->m_sendLoginTime = level::Level::realTime;
        auto msg = net::PacketObject::Create<net::CsLogin>();
        msg->accId = m->account.acc_id;
        msg->accName = m->account.acc_name;
        msg->tick = m->account.tick;
        msg->type = static_cast<uint16_t>(PlatformConst::PLATFORM_TYPE);
        FillClient(msg->gameVersion, msg->machineNumber, msg->producer);
        s.Send(msg);
    });
}

void Module_Login::_Packet(net::ScLogin& p) {
    const int32_t result = p.result;
    firstEnter = result == 1;
    // Only 0 and 1 are logins; negative codes are failures like any other.
    loggedIn = result == 0 || result == 1;
    // Refusals from 2 upwards are shown without delay. A negative result goes on to the wait
    // below, and LoginEnd then reports it as a failure.
    if (result >= 2) {
        waitLoginTimer = 0;
        LoginEnd(result);
        return;
    }
    const int32_t elapsed = level::Level::realTime - m_sendLoginTime;
    // Holds back a quick answer until the minimum wait is over. With waitLoginTimer at 2000 and an
    // answer after 500 ms, the remaining 1500 ms become a delay of 1.5 seconds; an answer after
    // 2000 ms or more is completed at once.
    if (elapsed < waitLoginTimer) {
        std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
        static const int key = 0;
        m_waitEventHandler = core::DelayEvents::Add(core::Handler::Bind(this, &key,
                                                                        [self, result] {
                                                                            if (auto m = self.lock())
                                                                                m->LoginEnd(result);
                                                                        }),
                                                    static_cast<float>(waitLoginTimer - elapsed) * 0.001f);
    } else {
        LoginEnd(result);
    }
    // The wait applies to one login; later ones complete at once until PoolReset restores the
    // default.
    waitLoginTimer = 0;
}

void Module_Login::LoginEnd(int32_t result) {
    // A return to login has happened since the message was sent, so its result no longer counts.
    if (m_waitEventHandler < 0) return;
    m_waitEventHandler = 0;
    if (result == 0) {
        DispatchModuleEvent(EventSuccessed);
        isFirstWaitSdkInit = true;
        GoHome(false);
    } else if (result == 1) {
        isFirstWaitSdkInit = true;
        // Result 1 is an accepted login without a role. It travels as EventFailed with code 1, and
        // listeners must tell it from the real refusals by that code.
        DispatchModuleEvent(EventFailed, int32_t{1});
    } else {
        DispatchModuleEvent(EventFailed, result);
    }
}

void Module_Login::CancelPendingCompletion() {
    // Leaves the field as it is, so each caller sets the state it wants afterwards: 0 for a new
    // login, -1 for a return.
    if (m_waitEventHandler > 0) core::DelayEvents::Remove(m_waitEventHandler);
}

// --- role creation and entering ---

void Module_Login::CreatePlayer() { CreatePlayer(createName, roleProto); }

// Name and role come from the arguments, but the gender is read from createGender, which must be
// set before this call.
void Module_Login::CreatePlayer(const std::string& name, int32_t _roleProto) {
    auto session = net::Session::instance();
    if (!session) return;
    auto msg = net::PacketObject::Create<net::CsCreateRole>();
    msg->roleName = name;
    msg->gender = static_cast<int8_t>(createGender);
    msg->roleProto = static_cast<uint8_t>(_roleProto);
    msg->platform = 2;
    FillClient(msg->gameVersion, msg->machineNumber, msg->producer);
    session->Send(msg);
}

void Module_Login::_Packet(net::ScCreateRole& p) {
    if (p.result == 0) {
        DispatchModuleEvent(EventCreatPlayerSuccess);
        return;
    }
    // The window reads the refusal from the message after the dispatch: it is kept.
    DispatchModuleEvent(EventCreatePlayerFailed, std::static_pointer_cast<net::PacketObject>(p.shared_from_this()));
}

void Module_Login::GoHome(bool _firstEnter) {
    // False until ScEnterGame arrives, so that an earlier stay in the game does not count as being
    // in it now.
    ok = false;
    HidePao();
    core::Game::WillEnterGame();
    if (auto session = net::Session::instance()) session->Send(net::PacketObject::Create<net::CsEnterGame>());
    // On a first entry the home level is not loaded from here; the request to enter is sent in
    // both cases.
    if (!_firstEnter) level::LevelLoader::goHome();
}

void Module_Login::_Packet(net::ScEnterGame&) {
    // Set before the event and before the game's own entry, so that whoever runs in them already
    // sees the game as entered.
    ok = true;
    DispatchModuleEvent(EventEnterGame);
    core::Game::EnterGame();
}

void Module_Login::OnEnterGame() {
    core::Module::OnEnterGame();
    // Takes the progress at entry as the starting point for later comparison.
    lastExpProcess = expProcess();
}

// --- logout, lost connection, the return ---

void Module_Login::LogOut(bool _reLogin) {
    auto session = net::Session::instance();
    // With no connection there is no loss to wait for, so the return is made directly.
    if (!session || !session->connected()) {
        ReturnToLogin(_reLogin);
        return;
    }
    // Set before the disconnect: the value 2 makes OnLostConnection skip the message box and go
    // straight back to login.
    m_preventLoginMessage = 2;
    session->Send(net::PacketObject::Create<net::CsLogout>());
    session->Disconnect();
}

void Module_Login::ShowLogoutBox(int32_t text) {
    // The pause lasts until ReturnToLoginGuard lifts it, which either answer to the box leads to.
    core::Game::paused(true);
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    const auto back = [self] {
        if (auto m = self.lock()) m->ReturnToLogin(true);
    };
    // The overlay's message box with its title: either answer returns to login.
    global::Module_Global::ShowMessageBox_(10, text, [back](bool) { back(); });
}

void Module_Login::OnLostConnection() {
    loggedIn = false;
    // Level 0 is the login level, the one ReturnToLoginGuard loads.
    const bool outsideLogin = level::Level::currentLevel() != 0;
    // With the flag at 0, a loss in the game or during a story shows the box, and one at the login
    // returns quietly. At 2 the player asked for it, so it returns quietly anywhere; at 1 ScLogout
    // has already shown a box, so nothing more is done.
    if (m_preventLoginMessage == 0 && (outsideLogin || storyShowing.Or(false))) {
        ShowLogoutBox(1);
    } else if (m_preventLoginMessage != 1) {
        ReturnToLogin(true);
    }
}

void Module_Login::_Packet(net::ScLogout& p) {
    loggedIn = false;
    if (p.result == 0) {
        ReturnToLogin(true);
        return;
    }
    // Must be set before the box is shown, so that the connection loss that follows does not put a
    // second one on top.
    m_preventLoginMessage = 1;
    ShowLogoutBox(p.result);
}

void Module_Login::ReturnToLogin(bool _reLogin) {
    m_preventLoginMessage = 0;
    reLogin = _reLogin;
    // Loading the login level in the middle of another load is avoided: the return is put off
    // until the running load completes.
    if (!level::Level::loading) {
        ReturnToLoginGuard();
        return;
    }
    // A second request during the same load still updates reLogin above, and the one hook already
    // waiting serves both.
    if (m_returnHooked) return;  // hooked at most once
    m_returnHooked = true;
    std::weak_ptr<Module_Login> self = std::static_pointer_cast<Module_Login>(shared_from_this());
    level::Level::onLoadOperationComplete.push_back([self] {
        auto m = self.lock();
        if (!m || !core::ModuleIsLive(m.get())) return;
        m->m_returnHooked = false;
        m->ReturnToLoginGuard();
    });
}

void Module_Login::ReturnToLoginGuard() {
    CancelPendingCompletion();
    // From here on LoginEnd ignores completions, until the next connect sets the field back to 0.
    m_waitEventHandler = -1;
    // The game, PVP and team sessions and the chat are closed before the data reset, so that they
    // do not outlive the data they work on.
    if (auto s = net::Session::instance(); s && s->connected()) s->Disconnect();
    if (auto s = level::battle::Module_PVP::instance(); s && s->connected()) s->Disconnect();
    if (auto s = level::battle::Module_Team::instance(); s && s->connected()) s->Disconnect();
    disconnectChat();
    // Undoes the pause of the logout box and any changed time scale before the login level loads.
    core::Game::paused(false);
    core::ObjectManager::timeScale(1.0);
    core::Game::ResetGameData();
    core::Game::LoadLevelGuard(0, true);
    DispatchModuleEvent(EventReturnToLogin);
}

// --- texts and progress ---

std::string Module_Login::Result(int32_t result) {
    // The two ranges share one text table without a gap: 1101 to 1107 give entries 1 to 7, and
    // 1201 to 1204 give 8 to 11.
    if (result >= 1101 && result <= 1107) return boot::ConfigText::GetDefalutString(217, result - 1100);
    if (result >= 1201 && result <= 1204) return boot::ConfigText::GetDefalutString(217, result - 1193);
    if (result == -2) return util::TextLookupFunctions::GetString(1, 4);
    return util::TextLookupFunctions::GetString(1, 5);
}

float Module_Login::expProcess() const {
    auto player = player::Module_Player::instance();
    const int32_t level = player ? player->level() : 0;
    const uint32_t exp = player && player->roleInfo() ? player->roleInfo()->expr : 0;
    const auto next = boot::ConfigManager::Get<combat::CreatureEXPInfo>(level + 1);
    // No row for the next level means the highest level is reached, shown as a full bar.
    if (!next) return 1.0f;
    const auto current = boot::ConfigManager::Get<combat::CreatureEXPInfo>(level);
    if (!current) return 0.0f;
    const float span = static_cast<float>(next->exp) - static_cast<float>(current->exp);
    if (span <= 0.0f) return 1.0f;  // a table out of order gives no span
    // The table holds running totals, so both values are taken relative to the current level's
    // row. With rows at 100 and 300 and 150 points, this gives 50 / 200 = 0.25.
    return (static_cast<float>(exp) - static_cast<float>(current->exp)) / span;
}

// --- life cycle ---

void Module_Login::OnGameStarted() {
    if (auto session = net::Session::instance()) {
        // Removed before it is added, so that a repeated start leaves one registration and a lost
        // connection is handled once.
        session->RemoveEventListener("OnSessionLostConnection", this, &Module_Login::OnLostConnection);
        session->AddEventListener("OnSessionLostConnection", this, &Module_Login::OnLostConnection);
    }
}

void Module_Login::OnGameDataReset() {
    account = AccountData();
    hasAccount = false;
    ok = false;
    loggedIn = false;
    HidePao();
    CancelPendingCompletion();
    // As in the return to login, a completion still on its way must not act on the account just
    // cleared.
    m_waitEventHandler = -1;
    m_preventLoginMessage = 0;
}

void Module_Login::OnDestroy() {
    // Cancelled and unregistered before the base class tears the module down, since both would
    // call back into it.
    CancelPendingCompletion();
    if (auto session = net::Session::instance())
        session->RemoveEventListener("OnSessionLostConnection", this, &Module_Login::OnLostConnection);
    core::ModuleOf<Module_Login>::OnDestroy();
}

void Module_Login::PoolReset() {
    ok = loggedIn = firstEnter = hasAccount = reLogin = isFirstWaitSdkInit = false;
    account = AccountData();
    waitLoginTimer = kDefaultWait;
    lastExpProcess = 0.0f;
    createGender = static_cast<int32_t>(GenderRole::Male);
    createName.clear();
    roleProto = 0;
    // The completion state goes to 0 and not to -1: a reused module has no login to discard and
    // must accept its first result.
    m_sendLoginTime = m_waitEventHandler = m_preventLoginMessage = 0;
    m_returnHooked = false;
    core::Module::PoolReset();
}

}  // namespace login
