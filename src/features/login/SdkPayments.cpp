// The channel payment parameters: the order asked of the game server, each channel's parameter text, the two
// channels whose order the account platform signs first, and the payment call. The texts hold tokens and
// signatures: they are never logged.
#include <cstdio>
#include <stdexcept>

#include "core/text/Format.h"

#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "features/login/ThirdpartyPlatform.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "features/login/SdkParts.h"

namespace login {

using core::Logger;

namespace {

// The text of a payment the account platform refused.
constexpr int32_t kPlatformRefusedText = 31001;
constexpr const char* kNoProduct = "订单信息为null,无法发起支付";

std::string Now() { return std::to_string(util::TimeFunctions::GetTimeStamp(false, false)); }
std::string NowDate() {
    const auto d = util::TimeFunctions::GetDateTime(util::TimeFunctions::GetTimeStamp(false, false), true);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return text;
}

std::string AccountId() {
    auto m = Module_Login::instance();
    return m && m->hasAccount ? std::to_string(m->account.acc_id) : std::string();
}

void Lock() { global::Module_Global::LockUI(std::string(), 0.5f, 0.0f, 0, 7); }

// A record of text fields as the platform takes it: every field, in declaration order.
template <class R>
Json ToJson(R& record) {
    Json j = Json::object();
    auto put = [&j](const char* key, std::string& value) { j[key] = value; };
    record.Fields(put);
    return j;
}

// A signing answer read strictly: an object of the record's text fields, nothing else.
template <class R>
std::optional<PlatformReplyOf<R>> ReadSignReply(const std::string& body, std::string& error) {
    return ReadTypedReply<R>(body, error, [](const Json& v) {
        if (!v.is_object()) throw std::runtime_error("the signed order is not an object");
        R record;
        for (const auto& item : v.items()) {
            // Named, not bound: a lambda cannot capture a structured binding in every compiler the tree builds with.
            const std::string& key = item.key();
            const Json& value = item.value();
            bool known = false;
            auto take = [&](const char* name, std::string& field) {
                if (key != name) return;
                if (!value.is_string()) throw std::runtime_error("member '" + key + "' is not a text");
                field = value.template get<std::string>();
                known = true;
            };
            record.Fields(take);
            if (!known) throw std::runtime_error("unknown member '" + key + "' in the signed order");
        }
        return record;
    });
}

}  // namespace

std::string SdkManager::ExtraText(uint16_t productId) {
    const auto role = Role();
    return util::FormatFunctions::Format("{0},{1},{2}", role ? std::to_string(role->roleId) : std::string(),
                                         AccountId(), productId);
}

std::string SdkManager::NotifyUrl(const std::string& api) {
    // A deployment that fixes the notification addresses keeps them out of the client's server entry.
    return notifyBase.empty() ? PlatformConst::PlatformApiUrl(api) : notifyBase + api;
}

void SdkManager::SendOrderMsg(uint32_t amount) {
    auto session = net::Session::instance();
    if (!session) return;
    if (m_sdkType == SdkTypeEnum::UcSDK) {
        const uint64_t hundredths = uint64_t{amount} * 100u;
        if (hundredths > UINT32_MAX) {
            Logger::LogError("SdkManager: the price {0} is too large for an order; no order is asked.", amount);
            return;
        }
        auto m = net::PacketObject::Create<net::CsSystemUcSign>();
        m->amount = static_cast<uint32_t>(hundredths);
        session->Send(m);
        return;
    }
    session->Send(net::PacketObject::Create<net::CsSystemUuid>());
}

void SdkManager::CallSDK_Pay(const PayOrder& order) {
    if (m_sdkType == SdkTypeEnum::NoSDK) {
        if (platformPayments) PayOnPlatform(order);
        return;
    }
    if (auto json = GetCurrentPayInfo(order)) SDK_Pay(*json);
}

std::optional<std::string> SdkManager::GetCurrentPayInfo(const PayOrder& order) {
    using T = SdkTypeEnum;
    switch (m_sdkType) {
        case T::NoSDK:
        case T::IosZavroSDK:
        case T::TencentSDK:
        case T::NubiaSDK: return std::nullopt;
        default: break;
    }
    if (!order.product) {
        Logger::LogError(kNoProduct);
        return std::nullopt;
    }
    // These two pay from the platform's signed answer.
    if (m_sdkType == T::VivoSDK || m_sdkType == T::JlSDK) {
        if (m_sdkType == T::VivoSDK) GetVivoSign(order);
        else GetJlSign(order);
        return std::nullopt;
    }
    const auto& p = *order.product;
    const std::string number = std::to_string(order.orderNumber);
    const std::string extra = ExtraText(p.productId);
    const std::string id = std::to_string(p.productId);
    const auto role = Role();
    const std::string roleId = role ? std::to_string(role->roleId) : std::string();
    const std::string roleName = role ? role->roleName : std::string();
    auto& d = payDic;
    d.Clear();
    switch (m_sdkType) {
        case T::QihooSDK:
            d.Set("amount", Hundredths(order.amount)), d.Set("product_id", id), d.Set("product_name", p.name);
            d.Set("notifyUri", NotifyUrl(PlatformConst::SDK_PAYAPI_360)), d.Set("app_uid", roleId),
                d.Set("app_uname", roleName);
            d.Set("order_token", number), d.Set("function_code", "1025");
            break;
        case T::UcSDK: {
            if (!order.ucSign) {
                Logger::LogError("SdkManager: the UC payment needs its signed order.");
                return std::nullopt;
            }
            const auto& s = *order.ucSign;
            d.Set("callbackInfo", s.callbackInfo), d.Set("amount", s.amount), d.Set("notifyUrl", s.notifyUrl),
                d.Set("cpOrderId", s.cpOrderId);
            d.Set("accountId", s.accountId), d.Set("signType", s.signType), d.Set("sign", s.sign);
            break;
        }
        case T::MiSDK:
            d.Set("order_id_mi", number), d.Set("cp_user_info_mi", extra),
                d.Set("amount_mi", std::to_string(order.amount));
            d.Set("role_balance_mi", role ? std::to_string(role->diamond) : std::string()), d.Set("vip_mi", "0");
            d.Set("role_level_mi", role ? std::to_string(role->level) : std::string()),
                d.Set("party_name_mi", SdkText(4));
            d.Set("role_name_mi", roleName), d.Set("role_id_mi", roleId), d.Set("server_name_mi", SdkText(4));
            break;
        case T::OppoSDK:
            d.Set("orderId", number), d.Set("attach", extra), d.Set("amount", Hundredths(order.amount));
            d.Set("notify_url", NotifyUrl(PlatformConst::SDK_PAYAPI_OPPO)), d.Set("product_name", p.name),
                d.Set("product_desc", p.desc);
            break;
        case T::HwSDK: {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%u.00",
                          order.amount);  // two decimals after a point, whatever the locale
            d.Set("extReserved", extra), d.Set("amount", amount), d.Set("url", NotifyUrl(PlatformConst::SDK_PAYAPI_HW));
            d.Set("requestId", number), d.Set("productName", p.name), d.Set("productDesc", p.desc),
                d.Set("merchanName", SdkText(7));
            break;
        }
        case T::LenovoSDK:
            d.Set("orderId", number), d.Set("extra_lenovo", extra), d.Set("amount", std::to_string(order.amount));
            d.Set("notifyUrl", NotifyUrl(PlatformConst::SDK_PAYAPI_LENOVO)), d.Set("productId", id);
            break;
        case T::CoolpadSDK:
            d.Set("openId", m_openId), d.Set("acctoken", m_acctoken), d.Set("product_id", id),
                d.Set("product_name", p.name);
            d.Set("amount", Hundredths(order.amount)), d.Set("orderId", number), d.Set("extraInfo", extra);
            break;
        case T::MzSDK:
            d.Set("orderId", number), d.Set("product_id", id), d.Set("product_desc", p.desc),
                d.Set("product_unit", SdkText(6));
            d.Set("amount", "1"), d.Set("product_price", Hundredths(order.amount)),
                d.Set("total_price", Hundredths(order.amount));
            d.Set("product_subject", p.name), d.Set("ctTime", Now()), d.Set("pay_type", "0"),
                d.Set("extra_info", extra);
            break;
        case T::BiliSDK:
            d.Set("amount", Hundredths(order.amount)), d.Set("game_amount", "1"), d.Set("orderId", number),
                d.Set("product_name", p.name);
            d.Set("product_desc", p.desc), d.Set("extra_info", extra),
                d.Set("notifyUrl", NotifyUrl(PlatformConst::SDK_PAYAPI_BILI));
            break;
        case T::ZavroSDK:
            d.Set("productName", p.name), d.Set("payPrice", Hundredths(order.amount)),
                d.Set("productPrice", Hundredths(order.amount));
            d.Set("orderId", number), d.Set("extra", ""), d.Set("companyName", SdkText(7)),
                d.Set("productDetail", p.desc);
            d.Set("amountCurrency", "CNY"), d.Set("pricingCurrency", "CNY"), d.Set("goodId", extra);
            break;
        case T::BaiduSDK:
            d.Set("productName", p.name), d.Set("orderId", number), d.Set("amount", Hundredths(order.amount)),
                d.Set("extInfo", extra);
            break;
        case T::MDravikSDK:
            d.Set("productName", p.name);
            d.Set("orderId", util::FormatFunctions::Format("{0}-{1}-{2}", number, AccountId(), p.productId));
            d.Set("amount", std::to_string(order.amount));
            break;
        default: return std::nullopt;
    }
    return ParametersTools::GetJsonObjectString(d);
}

std::optional<std::string> SdkManager::GetVivoPayInfo(const std::string& orderNumber, uint32_t amount,
                                                      const net::PProductInfo& product, const std::string& accessKey,
                                                      const std::string& extra) {
    payDic.Clear();
    payDic.Set("extra", extra), payDic.Set("orderAmount", Hundredths(amount)), payDic.Set("orderNumber", orderNumber);
    payDic.Set("orderTitle", product.name), payDic.Set("orderDesc", product.desc), payDic.Set("accessKey", accessKey);
    return ParametersTools::GetJsonObjectString(payDic);
}

void SdkManager::GetVivoSign(const PayOrder& order) {
    if (!order.product) return Logger::LogError(kNoProduct);
    VivoSignInfo info;
    const std::string extra = ExtraText(order.product->productId);
    info.notifyUrl = NotifyUrl(PlatformConst::SDK_PAYAPI_VIVO);
    info.orderAmount = Hundredths(order.amount);
    info.orderDesc = order.product->desc;
    info.orderTitle = order.product->name;
    info.orderTime = NowDate();
    info.cpOrderNumber = std::to_string(order.orderNumber);
    info.extInfo = extra;
    Logger::LogInfo("SdkManager: asking the platform to sign the vivo order {0}", info.cpOrderNumber);
    Lock();
    const auto amount = order.amount;
    const auto product = order.product;
    ThirdpartyPlatform::Request<VivoSignData>(
        PlatformConst::PlatformApiUrl(PlatformConst::SDK_SIGN_VIVO), ToJson(info), &ReadSignReply<VivoSignData>,
        [amount, product, extra](const PlatformReplyOf<VivoSignData>& reply) {
            global::Module_Global::UnLockUI();
            if (reply.code != 0) return Logger::LogError("replay.code={0}", reply.code);
            if (!reply.data) return;
            if (reply.data->respCode != "200") return Logger::LogError("replay.respCode={0}", reply.data->respCode);
            if (reply.data->accessKey.empty() || reply.data->orderNumber.empty()) return;
            auto& sdk = SdkManager::Get();
            if (auto json = sdk.GetVivoPayInfo(reply.data->orderNumber, amount, *product, reply.data->accessKey, extra))
                sdk.SDK_Pay(*json);
        });
}

void SdkManager::GetJlSign(const PayOrder& order) {
    if (!order.product) return Logger::LogError(kNoProduct);
    JLSignInfo info;
    info.user_id = m_userId;
    info.out_order_no = std::to_string(order.orderNumber);
    info.subject = order.product->name;
    info.submit_time = NowDate();
    info.total_fee = info.deal_price = std::to_string(order.amount);
    info.notify_url = NotifyUrl(PlatformConst::SDK_PAYAPI_JL);
    info.ext_info = ExtraText(order.product->productId);
    Logger::LogInfo("SdkManager: asking the platform to sign the order {0}", info.out_order_no);
    Lock();
    ThirdpartyPlatform::Request<JlSignData>(PlatformConst::PlatformApiUrl(PlatformConst::SDK_SIGN_JL), ToJson(info),
                                            &ReadSignReply<JlSignData>, [](const PlatformReplyOf<JlSignData>& reply) {
                                                global::Module_Global::UnLockUI();
                                                if (reply.code != 0)
                                                    return Logger::LogError("replay.code={0}", reply.code);
                                                if (!reply.data) return;
                                                if (reply.data->status != "200010000")
                                                    return Logger::LogError("replay.status={0}", reply.data->status);
                                                auto data = *reply.data;
                                                const std::string json = ToJson(data).dump();
                                                if (!json.empty()) SdkManager::Get().SDK_Pay(json);
                                            });
}

void SdkManager::PayOnPlatform(const PayOrder& order) {
    if (!order.product) return Logger::LogError(kNoProduct);
    if (order.orderNumber == 0) return Logger::LogError("SdkManager: the platform's payment needs an order number.");
    PlatformPayInfo info;
    info.orderNumber = std::to_string(order.orderNumber);
    info.amount = std::to_string(order.amount);
    info.productId = std::to_string(order.product->productId);
    info.account = AccountId();
    Logger::LogInfo("SdkManager: paying the order {0} on the account platform", info.orderNumber);
    Lock();
    m_lockType = LockType::Pay;
    ThirdpartyPlatform::Request<PlatformPayData>(
        PlatformConst::PlatformApiUrl(PlatformConst::SDK_PAY_PLATFORM), ToJson(info), &ReadSignReply<PlatformPayData>,
        [](const PlatformReplyOf<PlatformPayData>& reply) {
            global::Module_Global::UnLockUI();
            auto& sdk = SdkManager::Get();
            if (sdk.m_lockType == LockType::Pay) sdk.m_lockType = LockType::None;
            if (reply.code != 0 || !reply.data || reply.data->state != "paid") {
                Logger::LogWarning("SdkManager: the account platform refused the payment (code {0}).", reply.code);
                return sdk.PayFailed(util::TextLookupFunctions::GetString(kPlatformRefusedText, 0));
            }
            sdk.PaySuccess(reply.data->orderNumber);
        });
}

}  // namespace login
