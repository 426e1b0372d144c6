#pragma once
// Carries the player from the login level into the game and back: authenticates with the account platform (or,
// behind an explicit development setting, makes a local account for a plain game-server entry), connects the
// game session, sends the login and holds a successful answer back for the minimum wait, hands an account
// without a role to role creation, enters the game, logs out and answers a lost connection or the server's
// logout by returning to the login level with the game data reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/login/PlatformRecords.h"

namespace net {
struct ScLogin;
struct ScLogout;
struct ScEnterGame;
struct ScCreateRole;
}  // namespace net

namespace login {

enum class GenderRole : int32_t { Female = 0, Male = 1, All = 2 };

class Module_Login : public core::ModuleOf<Module_Login> {
public:
    static constexpr const char* EventAuth = "EventLoginAuth";
    static constexpr const char* EventConnection = "EventLoginConnection";
    static constexpr const char* EventSuccessed = "EventLoginSuccessed";
    static constexpr const char* EventFailed = "EventLoginFailed";
    static constexpr const char* EventRegister = "EventLoginRegister";
    static constexpr const char* EventEnterGame = "EventLoginEnterGame";
    static constexpr const char* EventReturnToLogin = "EventLoginReturnToLogin";
    static constexpr const char* EventCreatePlayerFailed = "EventLoginCreatePlayer";
    static constexpr const char* EventCreatPlayerSuccess = "EventLoginCreatPlayerSuccess";
    static constexpr const char* EventCheckName = "EventLoginCheckName";
    static constexpr const char* EventSDKAuthFailed = "EventSDKAuthFailed";
    static constexpr const char* EventSDKAuthSuccess = "EventSDKAuthSuccess";
    static constexpr const char* EventUpdateAccountData = "EventUpdateAccountData";
    static constexpr const char* kLoginPlatform = "MDravik";
    static constexpr int32_t kDefaultWait = 3000;

    // A plain (non-HTTP) game-server entry logs in without the platform, with the MD5 of the name as its ticket:
    // a forgeable ticket, so only when a developer turns this on.
    static inline bool allowLocalAccounts = false;
    // The story module, not built yet: a story is shown or loading (a lost connection then asks before returning).
    static core::Hook<bool()> storyShowing;
    // The chat module, not built yet: disconnects the chat session when it is connected.
    static core::Hook<void()> disconnectChat;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- state (as the login window and the story read and write it) ---
    bool ok = false;
    bool loggedIn = false;
    bool firstEnter = false;
    AccountData account;
    bool hasAccount = false;  // `account` holds the current login's data
    bool reLogin = false;
    int32_t waitLoginTimer = kDefaultWait;
    bool isFirstWaitSdkInit = false;
    float lastExpProcess = 0.0f;
    int32_t createGender = static_cast<int32_t>(GenderRole::Male);
    std::string createName;
    int32_t roleProto = 0;

    int32_t waitEventHandler() const { return m_waitEventHandler; }
    int32_t preventLoginMessage() const { return m_preventLoginMessage; }

    // --- operations ---
    void Login(const std::string& username, const std::string& password, bool isGuest, bool lockUI);
    void LoginGuest();
    void LoginSDK(const std::shared_ptr<AccountInfo>& info);
    void Register(const std::string& accName, const std::string& password, bool lockUI);
    void CheckRepetName(const std::string& name);
    // Turns the current (guest) account into a named one; the answer is the profile module's "EventBindAccount"
    // with the platform's code, and code 0 marks the account bound.
    void BindAccount(const std::string& name, const std::string& password, bool lockUI);
    // The connect step.
    void Login();
    void CreatePlayer();
    void CreatePlayer(const std::string& name, int32_t _roleProto);
    void GoHome(bool firstEnter);
    void LogOut(bool _reLogin);
    void ReturnToLogin(bool _reLogin);
    static std::string Result(int32_t result);
    float expProcess() const;

    void _Packet(net::ScLogin& p);
    void _Packet(net::ScLogout& p);
    void _Packet(net::ScEnterGame& p);
    void _Packet(net::ScCreateRole& p);

    void OnGameStarted() override;
    void OnGameDataReset() override;
    void OnEnterGame() override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    void LoginEnd(int32_t result);
    void ReturnToLoginGuard();
    void OnLostConnection();
    void ShowLogoutBox(int32_t text);
    void CancelPendingCompletion();

    int32_t m_sendLoginTime = 0;
    int32_t m_waitEventHandler = 0;
    int32_t m_preventLoginMessage = 0;
    bool m_returnHooked = false;
};

}  // namespace login
