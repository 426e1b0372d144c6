#pragma once
// The client's one caller of the account platform. Each operation posts one form-escaped JSON body to a path under
// the selected server's base address (5 s time-out) and returns a handle at once; the handle completes exactly
// once, on the main thread, with a reply that is never empty (-1 for every failure of the client's own).
//
// Bodies carry the password digest, channel tokens and tickets: no body, request or reply, is ever logged; the
// failure line names the address and the reason only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "features/login/PlatformRecords.h"

namespace login {

struct PlatformConst {
    static constexpr int32_t PLATFORM_TYPE = 17;
    static constexpr const char* API_SERVER_STATUS = "res/update_info";
    static constexpr const char* API_REGISTER = "user";
    static constexpr const char* API_AUTH = "user/auth";
    static constexpr const char* API_AUTH_GUEST = "user/guest";
    static constexpr const char* API_ACCOUNT_BIAND = "user/bind";
    static constexpr const char* API_ACCOUNT_CHECK = "user/exist";
    static constexpr const char* SDK_LOGINAPI = "sdk/auth";
    static constexpr const char* SDK_PAYAPI_360 = "sdk/pay/360";
    static constexpr const char* SDK_PAYAPI_VIVO = "sdk/pay/vivo";
    static constexpr const char* SDK_PAYAPI_OPPO = "sdk/pay/oppo";
    static constexpr const char* SDK_PAYAPI_LENOVO = "sdk/pay/lenovo";
    static constexpr const char* SDK_PAYAPI_JL = "sdk/pay/jl";
    static constexpr const char* SDK_PAYAPI_BILI = "sdk/pay/bili";
    static constexpr const char* SDK_PAYAPI_HW = "sdk/pay/hw";
    static constexpr const char* SDK_SIGN_VIVO = "sdk/order/vivo";
    static constexpr const char* SDK_SIGN_JL = "sdk/order/jl";
    static constexpr const char* SDK_PAY_PLATFORM = "sdk/order/pay";

    // The selected server's base address (ending in "/") followed directly by api.
    static std::string PlatformApiUrl(const std::string& api);
};

// A request handle: a routine may wait on it; onComplete runs once, after `reply` is readable.
template <class R>
class PlatformRequestOf : public engine::CustomYield {
public:
    using OnRequestComplete = std::function<void(const R&)>;
    OnRequestComplete onComplete;

    bool isDone() const { return m_done; }
    const R& reply() const { return m_reply; }
    bool KeepWaiting() override { return !m_done; }

    // Stores the reply and completes; a second completion does nothing.
    void Complete(R reply) {
        if (m_done) return;
        m_reply = std::move(reply);
        m_done = true;
        if (onComplete) onComplete(m_reply);
    }

private:
    R m_reply;
    bool m_done = false;
};
using PlatformRequest = PlatformRequestOf<PlatformReply>;
template <class T>
using PlatformRequestT = PlatformRequestOf<PlatformReplyOf<T>>;

class ThirdpartyPlatform {
public:
    static constexpr double kTimeoutSeconds = 5.0;
    // A reply of this protocol is a few hundred bytes; more fails the request.
    static constexpr size_t kMaxReplyBytes = size_t{64} << 10;

    using AccountRequest = PlatformRequestT<AccountData>;

    static std::shared_ptr<AccountRequest> Login(const std::string& username, const std::string& password, bool guest,
                                                 AccountRequest::OnRequestComplete onComplete = {});
    static std::shared_ptr<AccountRequest> LoginSDK(const std::shared_ptr<AccountInfo>& info,
                                                    AccountRequest::OnRequestComplete onComplete = {});
    static std::shared_ptr<PlatformRequest> Register(const std::shared_ptr<AccountInfo>& info,
                                                     PlatformRequest::OnRequestComplete onComplete = {});
    // The bind request's body: the account, the chosen name and its password's digest, in that order; then the
    // guest's own name when one is stored, which the development platform asks as proof of the account.
    static Json BindBody(uint32_t account, const std::string& name, const std::string& password);
    static std::shared_ptr<PlatformRequest> BindAcount(uint32_t account, const std::string& name,
                                                       const std::string& password,
                                                       PlatformRequest::OnRequestComplete onComplete = {});
    static std::shared_ptr<PlatformRequestT<bool>> CheckAccount(
        const std::string& name, PlatformRequestT<bool>::OnRequestComplete onComplete = {});

    // A typed request reads its reply with `read`; it also sends the header "content-type: application/json".
    template <class T>
    using Reader = std::function<std::optional<PlatformReplyOf<T>>(const std::string& body, std::string& error)>;
    template <class T>
    static std::shared_ptr<PlatformRequestT<T>> Request(const std::string& url, const Json& body, Reader<T> read,
                                                        typename PlatformRequestT<T>::OnRequestComplete onComplete);
    static std::shared_ptr<PlatformRequest> Request(const std::string& url, const Json& body,
                                                    PlatformRequest::OnRequestComplete onComplete);

    // The stored guest name, or a new GUID (32 lower-case hexadecimal digits, from the system's cryptographic
    // generator) until a guest login has stored one.
    static std::string guestName();
    // Stores the guest name after the first guest login that succeeds; an existing name stays.
    static void StoreGuestName(const std::string& name);

    // The body form: the bytes of the JSON text with the reserved ones written as %xx (lower case).
    static std::string EscapeBody(const std::string& json);
    static std::string NewGuid();
    // Whether the platform may be asked at this address: HTTPS, or plain HTTP only to this machine (127.0.0.1,
    // localhost, [::1]: the development server). The requests carry the password digest and the tickets.
    static bool IsSecureAddress(const std::string& url);
    // The component the platform's routines run on: the core's host on "_objectManager"; none without one.
    static std::shared_ptr<engine::Component> RoutineHost();

private:
    // Starts the transfer; `done` gets the body reading's outcome on the main thread.
    using Finish = std::function<void(bool ok, const std::string& body, const std::string& message)>;
    static void Start(const std::string& url, const Json& body, bool typed, Finish done);
    // The failure line: the address and the reason, never the body.
    static void LogFailure(const std::string& url, const std::string& message);
};

template <class T>
std::shared_ptr<PlatformRequestT<T>> ThirdpartyPlatform::Request(
    const std::string& url, const Json& body, Reader<T> read,
    typename PlatformRequestT<T>::OnRequestComplete onComplete) {
    auto handle = std::make_shared<PlatformRequestT<T>>();
    handle->onComplete = std::move(onComplete);
    Start(url, body, true, [handle, read, url](bool ok, const std::string& text, const std::string& failure) {
        std::string message = failure;
        std::optional<PlatformReplyOf<T>> reply;
        if (ok) reply = read(text, message);
        if (!reply) {
            reply.emplace();
            reply->code = -1;
            LogFailure(url, message);
        }
        handle->Complete(std::move(*reply));
    });
    return handle;
}

}  // namespace login
