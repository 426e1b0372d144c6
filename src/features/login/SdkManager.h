#pragma once
// The bridge to the distribution channel's SDK on the Android side: calls by method name with text arguments,
// callbacks by method name with one text, the channel login answer turned into an account record for the account
// platform, the account switch, the exit, and the UI lock and camera while the SDK's own screens are in front.
// Off the device there is no Android side: every call is refused with an error line and its caller hears nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/Hook.h"
#include "features/login/ParametersTools.h"
#include "features/login/PlatformRecords.h"

namespace net {
struct PProductInfo;
struct ScSystemUcSign;
}  // namespace net

namespace login {

// What a payment is built from: the server's price in whole units, the product, the server's order number and,
// for the UC channel, its signed order.
struct PayOrder {
    uint32_t amount = 0;
    std::shared_ptr<const net::PProductInfo> product;
    uint64_t orderNumber = 0;
    std::shared_ptr<const net::ScSystemUcSign> ucSign;
};

// The signing records posted to the account platform (every field, in declaration order) and its answers.
struct VivoSignInfo {
    std::string notifyUrl, orderAmount, orderDesc, orderTitle, orderTime, cpOrderNumber, extInfo;
    template <class V>
    void Fields(V& v) {
        v("notifyUrl", notifyUrl), v("orderAmount", orderAmount), v("orderDesc", orderDesc),
            v("orderTitle", orderTitle);
        v("orderTime", orderTime), v("cpOrderNumber", cpOrderNumber), v("extInfo", extInfo);
    }
};
struct JLSignInfo {
    std::string user_id, out_order_no, subject, submit_time, total_fee = "1", deal_price = "1", deliver_type = "1",
                                                             notify_url, ext_info;
    template <class V>
    void Fields(V& v) {
        v("user_id", user_id), v("out_order_no", out_order_no), v("subject", subject), v("submit_time", submit_time);
        v("total_fee", total_fee), v("deal_price", deal_price), v("deliver_type", deliver_type),
            v("notify_url", notify_url);
        v("ext_info", ext_info);
    }
};
struct VivoSignData {
    std::string respCode, signMethod, accessKey, orderAmount, orderNumber, respMsg, signature;
    template <class V>
    void Fields(V& v) {
        v("respCode", respCode), v("signMethod", signMethod), v("accessKey", accessKey), v("orderAmount", orderAmount);
        v("orderNumber", orderNumber), v("respMsg", respMsg), v("signature", signature);
    }
};
// The order the account platform takes in the channel's place, and its answer.
struct PlatformPayInfo {
    std::string orderNumber, amount, productId, account;
    template <class V>
    void Fields(V& v) {
        v("orderNumber", orderNumber), v("amount", amount), v("productId", productId), v("account", account);
    }
};
struct PlatformPayData {
    std::string orderNumber, state;
    template <class V>
    void Fields(V& v) {
        v("orderNumber", orderNumber), v("state", state);
    }
};
struct JlSignData {
    std::string status, description, order_no, api_key, user_id, out_order_no, submit_time;
    template <class V>
    void Fields(V& v) {
        v("status", status), v("description", description), v("order_no", order_no), v("api_key", api_key);
        v("user_id", user_id), v("out_order_no", out_order_no), v("submit_time", submit_time);
    }
};

enum class SdkTypeEnum : int32_t {
    NoSDK = 0,
    QihooSDK = 1,
    UcSDK = 2,
    MiSDK = 3,
    VivoSDK = 4,
    OppoSDK = 5,
    HwSDK = 6,
    LenovoSDK = 7,
    CoolpadSDK = 8,
    JlSDK = 9,
    MzSDK = 10,
    BiliSDK = 11,
    ZavroSDK = 12,
    IosZavroSDK = 13,
    TencentSDK = 14,
    NubiaSDK = 15,
    BaiduSDK = 16,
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

    // The recharge module (Module_Charge::LockDeal): the SDK reports a payment done, which the server has still to
    // confirm before anything is counted, and a failed one.
    static core::Hook<void(const std::string& argument)> paySucceeded;
    static core::Hook<void(const std::string& text)> payFailed;
    // The role reports: the quit report before the exit.
    static core::Hook<void()> roleQuitReport;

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

    // --- payments ---
    // The fixed base of the payment notification addresses, a setting of the deployment; empty: the selected
    // server entry's platform address.
    static inline std::string notifyBase;
    // Off the device, without a channel SDK: the account platform takes the payment in the channel's place (the
    // development platform signs the order and confirms it to the game server; no money moves). Set by the
    // headless client; off, a build without a channel pays nothing.
    static inline bool platformPayments = false;
    // The game server's order for a price: a UC signed order (hundredths) or an order number.
    void SendOrderMsg(uint32_t amount);
    // The channel payment of an order; nothing without a channel SDK.
    void CallSDK_Pay(const PayOrder& order);
    // The channel's parameter text; none for a channel without payments, a missing product, or a channel whose
    // order is signed first (its payment starts from the platform's answer).
    std::optional<std::string> GetCurrentPayInfo(const PayOrder& order);
    std::optional<std::string> GetVivoPayInfo(const std::string& orderNumber, uint32_t amount,
                                              const net::PProductInfo& product, const std::string& accessKey,
                                              const std::string& extra);
    void GetVivoSign(const PayOrder& order);
    void GetJlSign(const PayOrder& order);
    // The payment on the account platform (platformPayments): its answer is reported as the SDK's would be.
    void PayOnPlatform(const PayOrder& order);
    // "role,account,product" in decimal; a part without its record is empty.
    static std::string ExtraText(uint16_t productId);
    // The amount in hundredths, without wrapping.
    static std::string Hundredths(uint32_t amount) { return std::to_string(uint64_t{amount} * 100u); }
    static std::string NotifyUrl(const std::string& api);

    // --- role reports (kinds: 1 enter, 2 create, 3 level-up, 4 quit) ---
    // Module_Friend::FriendList, not built yet: the friends' role ids in list order; unbound, none.
    static core::Hook<std::vector<uint64_t>()> friendRoleIds;
    void SDK_UpdateRole(int32_t updateTime, int32_t createRoleTime, bool isFirstCreatRole);
    static std::string GetTypeTime(int32_t time);
    std::string Get360BaseRoleInfo(const std::string& type);
    std::string Get360Currency(bool have);
    std::string Get360Friends(const std::vector<uint64_t>& list);
    std::string Get360Rankings(bool have);
    std::string GetUcRoleInfo(int32_t cTime);
    std::string GetVivoRoleInfo();
    std::string GetOppoRoleInfo();
    std::string GetHwRoleInfo();
    std::string GetBiliRoleInfo(const std::string& type);
    std::string GetZavroRoleInfo(int32_t type);
    void SDK_UpdateRoleQihoo(const std::string& rolebase, const std::string& currencys, const std::string& friendsText,
                             const std::string& rankingsText);
    void SDK_UpdateRoleOther(const std::string& roleInfo);

    // --- the focus and the camera ---
    void OnUnLockUi(bool focused);
    void EnableCamera(bool on);

    // The record factories.
    static std::shared_ptr<AccountInfo> GetCurrentAccountInfo(const std::string& token, const std::string& userid,
                                                              uint16_t type, const std::string& subid = {});
    static std::shared_ptr<AccountInfo> GetHuaweiAccountInfo(const std::string& playerId, const std::string& ts,
                                                             const std::string& playerLevel,
                                                             const std::string& playerSSign);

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
