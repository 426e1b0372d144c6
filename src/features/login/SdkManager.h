#pragma once
// The bridge to the distribution channel's SDK on the Android side: calls by method name with text arguments,
// callbacks by method name with one text, the channel login answer turned into an account record for the account
// platform, the account switch, the exit, and the UI lock and camera while the SDK's own screens are in front.
// Off the device there is no Android side: every call is refused with an error line and its caller hears nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/Hook.h"
#include "features/login/ParametersTools.h"
#include "features/login/PlatformRecords.h"

namespace login {

enum class SdkTypeEnum : int32_t {
    NoSDK = 0, QihooSDK = 1, UcSDK = 2, MiSDK = 3, VivoSDK = 4, OppoSDK = 5, HwSDK = 6, LenovoSDK = 7, CoolpadSDK = 8,
    JlSDK = 9, MzSDK = 10, BiliSDK = 11, ZavroSDK = 12, IosZavroSDK = 13, TencentSDK = 14, NubiaSDK = 15, BaiduSDK = 16,
    MDravikSDK = 17,
};
enum class TencentPlatform : int32_t { QQ = 1, WeChat = 2 };

class SdkManager {
public:
    enum class LockType : int32_t { None = 0, Login = 1, Pay = 2 };
    static constexpr const char* EventLoginFailed = "EventLoginFailed";
    // The scene object the Android side addresses its callbacks to.
    static constexpr const char* kCallbackObject = "SdkManager";

    // The channel the build is made for: MDravikSDK. A device without the channel's Android side (the headless
    // client) runs with NoSDK; this is the setting it is chosen by.
    static inline SdkTypeEnum buildChannel = SdkTypeEnum::MDravikSDK;

    // The recharge module, not built yet: the SDK reports a payment done, which the server has still to confirm
    // before anything is counted, and a failed one.
    static inline core::Hook<void(const std::string& argument)> paySucceeded{"SdkManager::paySucceeded"};
    static inline core::Hook<void(const std::string& text)> payFailed{"SdkManager::payFailed"};
    // The role reports: the quit report before the exit.
    static inline core::Hook<void()> roleQuitReport{"SdkManager::roleQuitReport"};

    static SdkManager& Get();
    // The bridge's start: takes the channel and, with one, the activity and the three global listeners.
    void Start();
    // Drops the listeners and every state (the process reset).
    static void Reset();

    SdkTypeEnum sdkType() const { return m_sdkType; }
    bool isInitSDK() const { return m_isInitSDK; }
    LockType lockType() const { return m_lockType; }
    bool isPay() const { return m_isPay; }
    const std::string& userId() const { return m_userId; }
    const std::string& openId() const { return m_openId; }
    const std::string& acctoken() const { return m_acctoken; }

    // Scratch maps of the payment parameters and the role reports, cleared by each builder.
    OrderedMap payDic, roleBaseInfo, coin, diamond, _friend;
    std::vector<OrderedMap> currency, friends, rankings;

    // --- calls ---
    void Call_AndroidApi(const std::string& apiName, const std::vector<std::string>& args = {});
    void SDK_Login();
    void SDK_Tencent(TencentPlatform type);
    void SDK_SwitchAccount();
    // True when the SDK takes over the exit and the caller waits.
    bool SDK_QuitGame();
    void SDK_Pay(const std::string& jsonData);
    void ShowFloatView(bool show);
    void GetSDKUserID(const AccountData& data);

    // --- callbacks (by name from the Android side) ---
    void OnCallback(const std::string& method, const std::string& argument);
    void CanLogin(const std::string&);
    void CallbackLogin(const std::string& data);
    void SwitchCallback(const std::string&);
    void _SwitchInSdk(const std::string&);
    void CallbackQuitGame(const std::string&);
    void PaySuccess(const std::string& orderId);
    void PayFailed(const std::string& text);
    void ShowMessage(const std::string& text);

    // --- the focus and the camera ---
    void OnUnLockUi(bool focused);
    void EnableCamera(bool on);

    // The record factories.
    static std::shared_ptr<AccountInfo> GetCurrentAccountInfo(const std::string& token, const std::string& userid, uint16_t type,
                                                              const std::string& subid = {});
    static std::shared_ptr<AccountInfo> GetHuaweiAccountInfo(const std::string& playerId, const std::string& ts,
                                                             const std::string& playerLevel, const std::string& playerSSign);

private:
    void _LoginSDK(const std::string& data);
    void RaiseLoginFailed();

    SdkTypeEnum m_sdkType = SdkTypeEnum::NoSDK;
    bool m_started = false;
    bool m_hasActivity = false;
    LockType m_lockType = LockType::None;
    bool m_isPay = false;
    std::string m_openId, m_acctoken, m_userId;
    bool m_isInitSDK = false;
    core::EventDispatcher m_dispatcher;  // its events reach the global listeners too
};

}  // namespace login
