#include "features/login/SdkManager.h"

#include "core/EventManager.h"
#include "core/Logger.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "ui/UIManager.h"
#include "ui/window/WindowServices.h"
#include "util/TextLookup.h"

namespace login {

core::Hook<void(const std::string& argument)> SdkManager::paySucceeded{"SdkManager::paySucceeded"};
core::Hook<void(const std::string& text)> SdkManager::payFailed{"SdkManager::payFailed"};
core::Hook<void()> SdkManager::roleQuitReport{"SdkManager::roleQuitReport"};
core::Hook<std::vector<uint64_t>()> SdkManager::friendRoleIds{"SdkManager::friendRoleIds"};

using core::Logger;

namespace {

std::unique_ptr<SdkManager>& Instance() {
    static std::unique_ptr<SdkManager> instance;
    return instance;
}

const int kListenKey = 0;
// The three handlers' own keys (a handler is known by its receiver and its key).
const int kHandlerKeys[3] = {};

// A JSON member as text: a number gives its decimal text; none when absent or of another kind.
std::optional<std::string> Member(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
    return std::nullopt;
}

}  // namespace

SdkManager& SdkManager::Get() {
    auto& i = Instance();
    if (!i) i = std::make_unique<SdkManager>();
    return *i;
}

void SdkManager::Reset() {
    core::EventManager::RemoveEventListener(&kListenKey);
    engine::AndroidBridge::SetCallbackReceiver(kCallbackObject, {});
    Instance().reset();
}

void SdkManager::Start() {
    if (m_started) return;
    m_started = true;
    m_sdkType = buildChannel;
    Logger::LogInfo("SdkManager: the channel SDK is {0}.", static_cast<int32_t>(m_sdkType));
    if (m_sdkType == SdkTypeEnum::NoSDK) return;
    m_hasActivity = engine::AndroidBridge::NewObject(engine::AndroidBridge::kCurrentActivity) != nullptr;
    engine::AndroidBridge::SetCallbackReceiver(kCallbackObject,
                                               [](const std::string& method, const std::string& argument) {
                                                   if (Instance()) Instance()->OnCallback(method, argument);
                                               });
    using core::Handler;
    core::EventManager::AddEventListener(
        "OnApplicationFocusChanged",
        Handler::BindEvent<core::Event_>(&kListenKey, &kHandlerKeys[0], [](core::Event_& e) {
            const auto* focused = std::any_cast<bool>(&e.param1);
            if (Instance()) Instance()->OnUnLockUi(focused && *focused);
        }));
    core::EventManager::AddEventListener("OnSceneLoadStart", Handler::Bind(&kListenKey, &kHandlerKeys[1], [] {
                                             if (Instance()) Instance()->ShowFloatView(false);
                                         }));
    core::EventManager::AddEventListener("OnSceneLoadComplete", Handler::Bind(&kListenKey, &kHandlerKeys[2], [] {
                                             if (Instance()) Instance()->ShowFloatView(true);
                                         }));
}

void SdkManager::Call_AndroidApi(const std::string& apiName, const std::vector<std::string>& args) {
    if (m_sdkType == SdkTypeEnum::NoSDK || !m_hasActivity) {
        Logger::LogError("SdkManager: no channel SDK to call {0} (SDK type {1}).", apiName,
                         static_cast<int32_t>(m_sdkType));
        return;
    }
    engine::BridgeArgs bridgeArgs(args.begin(), args.end());
    const auto result = engine::AndroidBridge::CallStatic(engine::AndroidBridge::kCurrentActivity, apiName, bridgeArgs);
    if (!result.ok) Logger::LogError("SdkManager: {0} failed: {1}", apiName, result.error);
}

void SdkManager::SDK_Login() {
    Logger::LogInfo("SdkManager: SDK_Login");
    m_lockType = LockType::Login;
    Call_AndroidApi("doSdkLogin", {"CallbackLogin"});
}

void SdkManager::SDK_Tencent(TencentPlatform type) {
    Logger::LogInfo("SdkManager: SDK_Tencent");
    m_lockType = LockType::Login;
    Call_AndroidApi(type == TencentPlatform::QQ ? "doSdkLoginQQ" : "doSdkLoginWX", {"CallbackLogin"});
}

void SdkManager::SDK_SwitchAccount() {
    Logger::LogInfo("SdkManager: SDK_SwitchAccount");
    Call_AndroidApi("doSdkSwitchAccount");
}

bool SdkManager::SDK_QuitGame() {
    if (m_sdkType == SdkTypeEnum::NoSDK || m_sdkType == SdkTypeEnum::HwSDK || m_sdkType == SdkTypeEnum::BiliSDK)
        return false;
    Logger::LogInfo("SdkManager: SDK_QuitGame");
    Call_AndroidApi("doSdkQuit", {"CallbackQuitGame"});
    return m_sdkType != SdkTypeEnum::CoolpadSDK && m_sdkType != SdkTypeEnum::TencentSDK;
}

void SdkManager::SDK_Pay(const std::string& jsonData) {
    // The parameters hold tokens and signatures: the call is logged, its text is not.
    Logger::LogInfo("SdkManager: SDK_Pay ({0} bytes of parameters)", jsonData.size());
    m_lockType = LockType::Pay;
    // The channel's payment screen covers the game: the interface stops drawing until it answers.
    EnableCamera(false);
    Call_AndroidApi("doSdkPay", {jsonData});
}

void SdkManager::ShowFloatView(bool show) {
    if (m_sdkType == SdkTypeEnum::ZavroSDK) Call_AndroidApi("doShowFloatView", {show ? "true" : "false"});
}

void SdkManager::GetSDKUserID(const AccountData& data) {
    if (data.extra.is_null() || !data.extra.is_object()) return;
    if (m_sdkType == SdkTypeEnum::CoolpadSDK) {
        if (auto v = Member(data.extra, "openid")) m_openId = *v;
        if (auto v = Member(data.extra, "access_token")) m_acctoken = *v;
    } else if (m_sdkType == SdkTypeEnum::QihooSDK) {
        if (auto v = Member(data.extra, "id")) Call_AndroidApi("doSdkUpdateUserInfo", {*v});
    }
}

void SdkManager::OnCallback(const std::string& method, const std::string& argument) {
    if (method == "CanLogin") CanLogin(argument);
    else if (method == "CallbackLogin") CallbackLogin(argument);
    else if (method == "SwitchCallback") SwitchCallback(argument);
    else if (method == "_SwitchInSdk") _SwitchInSdk(argument);
    else if (method == "CallbackQuitGame") CallbackQuitGame(argument);
    else if (method == "PaySuccess") PaySuccess(argument);
    else if (method == "PayFailed") PayFailed(argument);
    else if (method == "ShowMessage") ShowMessage(argument);
    else if (method != "LogDetail" && method != "SaveFile")
        Logger::LogWarning("SdkManager: unknown callback {0}.", method);
}

void SdkManager::CanLogin(const std::string&) { m_isInitSDK = true; }

void SdkManager::RaiseLoginFailed() { m_dispatcher.DispatchEvent(EventLoginFailed); }

void SdkManager::CallbackLogin(const std::string& data) {
    auto login = Module_Login::instance();
    if (m_sdkType == SdkTypeEnum::TencentSDK && login && login->ok) return;
    _LoginSDK(data);
}

void SdkManager::_LoginSDK(const std::string& data) {
    // The focus handler's login mark ends with the answer.
    if (m_lockType == LockType::Login) m_lockType = LockType::None;
    if (data.empty()) {
        RaiseLoginFailed();
        return;
    }
    std::shared_ptr<AccountInfo> info;
    const auto t = m_sdkType;
    auto object = [&]() -> std::optional<Json> {
        const Json j = Json::parse(data, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        return j;
    };
    auto need = [&](const Json& j, std::initializer_list<const char*> keys) -> std::optional<std::vector<std::string>> {
        std::vector<std::string> out;
        for (const char* k : keys) {
            auto v = Member(j, k);
            if (!v) return std::nullopt;
            out.push_back(*v);
        }
        return out;
    };
    using S = SdkTypeEnum;
    if (t == S::MiSDK || t == S::MzSDK || t == S::BiliSDK || t == S::BaiduSDK || t == S::MDravikSDK ||
        t == S::OppoSDK || t == S::HwSDK || t == S::JlSDK || t == S::ZavroSDK || t == S::TencentSDK) {
        const auto j = object();
        std::optional<std::vector<std::string>> v;
        if (!j) {
            Logger::LogWarning("SdkManager: the channel login answer is not a JSON object; dropped.");
            return;
        }
        if (t == S::OppoSDK) {
            if ((v = need(*j, {"ssoid", "token"}))) info = GetCurrentAccountInfo((*v)[1], (*v)[0], 5);
        } else if (t == S::HwSDK) {
            if ((v = need(*j, {"playerId", "ts", "playerLevel", "playerSSign"})))
                info = GetHuaweiAccountInfo((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
        } else if (t == S::JlSDK) {
            if ((v = need(*j, {"userId", "amigoToken"}))) {
                m_userId = (*v)[0];
                info = GetCurrentAccountInfo((*v)[1], {}, 1);
            }
        } else if (t == S::ZavroSDK) {
            if ((v = need(*j, {"uid", "session", "subid"})))
                info = GetCurrentAccountInfo((*v)[1], (*v)[0], 12, (*v)[2]);
        } else if (t == S::TencentSDK) {
            if ((v = need(*j, {"openid", "openkey"}))) info = GetCurrentAccountInfo((*v)[1], (*v)[0], 14);
        } else {
            if ((v = need(*j, {"uid", "session"}))) info = GetCurrentAccountInfo((*v)[1], (*v)[0], 3);
        }
        if (!info) {
            Logger::LogWarning("SdkManager: the channel login answer lacks a member the channel needs; dropped.");
            return;
        }
    } else {
        info = GetCurrentAccountInfo(data, {}, 1);
    }
    Logger::LogInfo("SdkManager: channel {0} login answered.", static_cast<int32_t>(t));
    info->type = static_cast<int32_t>(t);
    if (auto login = Module_Login::instance()) login->LoginSDK(info);
}

std::shared_ptr<AccountInfo> SdkManager::GetCurrentAccountInfo(const std::string& token, const std::string& userid,
                                                               uint16_t type, const std::string& subid) {
    std::shared_ptr<AccountInfo> info;
    if (type == 3 || type == 10 || type == 11) {
        auto r = std::make_shared<SdkNeedUidAccountInfo>();
        r->access_token = token, r->uid = userid;
        info = r;
    } else if (type == 5) {
        auto r = std::make_shared<SdkOppoAccountInfo>();
        r->access_token = token, r->ssoid = userid;
        info = r;
    } else if (type == 12) {
        auto r = std::make_shared<SdkZavroAccountInfo>();
        r->access_token = token, r->uid = userid, r->subid = subid;
        info = r;
    } else if (type == 14) {
        auto r = std::make_shared<SdkTencentAccountInfo>();
        r->openkey = token, r->openid = userid;
        info = r;
    } else {
        auto r = std::make_shared<SdkCommonAccountInfo>();
        r->access_token = token;
        info = r;
    }
    AccountInfo::FillDevice(*info);
    return info;
}

std::shared_ptr<AccountInfo> SdkManager::GetHuaweiAccountInfo(const std::string& playerId, const std::string& ts,
                                                              const std::string& playerLevel,
                                                              const std::string& playerSSign) {
    auto r = std::make_shared<SdkHwAccountInfo>();
    r->playerId = playerId, r->ts = ts, r->playerLevel = playerLevel, r->playerSSign = playerSSign;
    AccountInfo::FillDevice(*r);
    return r;
}

void SdkManager::SwitchCallback(const std::string&) {
    if (auto login = Module_Login::instance()) login->LogOut(true);
}
void SdkManager::_SwitchInSdk(const std::string& a) { SwitchCallback(a); }

void SdkManager::CallbackQuitGame(const std::string&) {
    auto player = player::Module_Player::instance();
    if (player && player->roleInfo()) roleQuitReport();
    engine::Platform::Quit(0);
}

void SdkManager::PaySuccess(const std::string& orderId) {
    EnableCamera(true);
    paySucceeded(orderId);
    global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(247, 0), -1.0f);
}

void SdkManager::PayFailed(const std::string& text) {
    EnableCamera(true);
    payFailed(text);
    if (!text.empty()) global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(247, 1, text), -1.0f);
}

void SdkManager::ShowMessage(const std::string& text) {
    if (m_sdkType != SdkTypeEnum::MzSDK) return;
    const std::string message =
        text == "1" ? util::TextLookupFunctions::GetString(247, 2) : util::TextLookupFunctions::GetString(247, 3, text);
    global::Module_Global::ShowMessage(message, -1.0f);
}

void SdkManager::OnUnLockUi(bool focused) {
    if (!focused) {
        Logger::LogDetail("SdkManager: the application lost the focus.");
        return;
    }
    EnableCamera(true);
    if (m_lockType == LockType::Pay) {
        ui::WindowServices::unlockUI();
        m_lockType = LockType::None;
    }
    if (m_sdkType == SdkTypeEnum::OppoSDK && m_lockType == LockType::Login) RaiseLoginFailed();
}

void SdkManager::EnableCamera(bool on) {
    auto camera = ui::UIManager::worldCamera();
    if (!camera) return;
    if (on) {
        if (!camera->enabled() && m_isPay) {
            m_isPay = false;
            camera->SetEnabled(true);
        }
        return;
    }
    camera->SetEnabled(false);
    m_isPay = true;
}

}  // namespace login
