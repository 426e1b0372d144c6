/*
 * Turns account operations into POST requests and brings their answers back to a handle. An
 * operation builds a JSON body and passes it to Request, which creates the handle and gives Start
 * a callback. Start checks the address, escapes the body, sends it and starts a routine that waits
 * for the transfer. The callback then reads the text into a reply, or sets code -1 and logs the
 * reason, and completes the handle. The guest name lives in CredentialStore, where guestName,
 * StoreGuestName and BindBody share it.
 */
#include "features/login/ThirdpartyPlatform.h"

#include <openssl/rand.h>

#include <cctype>

#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/ServerStatus.h"
#include "core/Logger.h"
#include "core/CoreHost.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/http/HttpRequest.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/login/CredentialStore.h"
#include "util/Maths.h"

namespace login {

using core::Logger;

std::string PlatformConst::PlatformApiUrl(const std::string& api) {
    return boot::ServerConfigInfo::selected().fullHost + api;
}

// The platform takes the same form escaping as the status request.
std::string ThirdpartyPlatform::EscapeBody(const std::string& text) {
    return boot::ServerStatusRequest::EscapeBody(text);
}

void ThirdpartyPlatform::LogFailure(const std::string& url, const std::string& message) {
    // The body is left out: it holds the password digest, tokens or the ticket.
    Logger::LogError("ThirdpartyPlatform::_Request: URL = {0}, errMsg = {1}, data = {2}", url,
                     message.empty() ? std::string("Unknow Error!") : message, std::string("<redacted>"));
}

namespace {

// Both parameters are taken by value because they live in the coroutine's frame: references could
// dangle once the routine is suspended and Start has returned.
engine::Routine RunRequest(std::shared_ptr<engine::HttpRequest> request, std::function<void()> finish) {
    co_await engine::Wait(request);
    finish();
}

}  // namespace

// Decides on a lower-cased copy, so the scheme and host match in any letter case. For plain HTTP
// the host has to equal one of three names exactly: from localhost:8080/user the authority is
// localhost:8080 and the host localhost, which passes, while a longer name that merely begins with
// localhost does not.
bool ThirdpartyPlatform::IsSecureAddress(const std::string& url) {
    const auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string u = lower(url);
    // The scheme itself is 8 characters long, so a greater size means that something follows it.
    if (u.starts_with("https://")) return u.size() > 8;
    if (!u.starts_with("http://")) return false;
    const std::string rest = u.substr(7);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return false;  // no user part to hide the host behind
    std::string host = authority;
    // A bracketed IPv6 host contains colons, so it is cut after the closing bracket and not at the
    // first colon. Without a closing bracket, npos + 1 wraps to 0 and the empty host is refused.
    if (host.starts_with("[")) host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// A refused address or a missing routine host calls done before Start returns. A caller's
// onComplete can therefore run before it has received the handle from Request, and must not count
// on having it.
void ThirdpartyPlatform::Start(const std::string& url, const Json& body, bool typed, Finish done) {
    if (!IsSecureAddress(url)) {
        core::Logger::LogError(
            "ThirdpartyPlatform: the account platform's address {0} is not HTTPS; nothing is sent (plain HTTP only to 127.0.0.1 or localhost).",
            url);
        done(false, {}, "the account platform's address is not HTTPS");
        return;
    }
    const std::string escaped = EscapeBody(body.dump());
    auto request = engine::HttpRequest::PostRaw(url, std::vector<uint8_t>(escaped.begin(), escaped.end()),
                                                "application/x-www-form-urlencoded");
    if (typed) request->headers.emplace_back("content-type", "application/json");
    request->timeoutSeconds = kTimeoutSeconds;
    request->maxBodyBytes = kMaxReplyBytes;
    // The lambda holds the request and done by value, which keeps both alive until the routine has
    // finished with them.
    auto finish = [request, done = std::move(done)] {
        if (request->isNetworkError()) return done(false, {}, request->error());
        const std::string text = request->text();
        if (request->responseCode() != 200)
            return done(false, {}, "Invalid response code: " + std::to_string(request->responseCode()) + "\n" + text);
        done(true, text, {});
    };
    // The host is looked up before Send: without one no routine could wait for the answer, so the
    // request must not go out.
    auto host = RoutineHost();
    if (!host) {
        done(false, {}, "no root object to run the request on");
        return;
    }
    engine::HttpClient::Main().Send(request);
    host->StartRoutine(RunRequest(request, std::move(finish)), "ThirdpartyPlatform::_Request");
}

std::shared_ptr<PlatformRequest> ThirdpartyPlatform::Request(const std::string& url, const Json& body,
                                                             PlatformRequest::OnRequestComplete onComplete) {
    auto handle = std::make_shared<PlatformRequest>();
    handle->onComplete = std::move(onComplete);
    // The url is captured by copy because the callback can outlive the caller's string.
    Start(url, body, false, [handle, url](bool ok, const std::string& text, const std::string& failure) {
        std::string message = failure;
        std::optional<PlatformReply> reply;
        // ReadReply gets message to put its own reason in. A text it cannot read leaves reply
        // empty and so ends like a failed transfer, with code -1 and a log line.
        if (ok) reply = ReadReply(text, message);
        if (!reply) {
            reply.emplace();
            reply->code = -1;
            LogFailure(url, message);
        }
        handle->Complete(*reply);
    });
    return handle;
}

// A guest sends the name alone to API_AUTH_GUEST; a named account adds the MD5 digest of its
// password and goes to API_AUTH.
std::shared_ptr<ThirdpartyPlatform::AccountRequest> ThirdpartyPlatform::Login(
    const std::string& username, const std::string& password, bool guest,
    AccountRequest::OnRequestComplete onComplete) {
    Json body = Json::object();
    body["name"] = username;
    if (!guest) body["password"] = util::MathMethods::GetMD5(password);
    const char* api = guest ? PlatformConst::API_AUTH_GUEST : PlatformConst::API_AUTH;
    return Request<AccountData>(PlatformConst::PlatformApiUrl(api), body, &ReadAccountReply, std::move(onComplete));
}

// A null info still sends a request, with an empty JSON object as its body; Register does the
// same.
std::shared_ptr<ThirdpartyPlatform::AccountRequest> ThirdpartyPlatform::LoginSDK(
    const std::shared_ptr<AccountInfo>& info, AccountRequest::OnRequestComplete onComplete) {
    return Request<AccountData>(PlatformConst::PlatformApiUrl(PlatformConst::SDK_LOGINAPI),
                                info ? info->ToJson() : Json::object(), &ReadAccountReply, std::move(onComplete));
}

std::shared_ptr<PlatformRequest> ThirdpartyPlatform::Register(const std::shared_ptr<AccountInfo>& info,
                                                              PlatformRequest::OnRequestComplete onComplete) {
    return Request(PlatformConst::PlatformApiUrl(PlatformConst::API_REGISTER), info ? info->ToJson() : Json::object(),
                   std::move(onComplete));
}

std::shared_ptr<PlatformRequest> ThirdpartyPlatform::BindAcount(uint32_t account, const std::string& name,
                                                                const std::string& password,
                                                                PlatformRequest::OnRequestComplete onComplete) {
    return Request(PlatformConst::PlatformApiUrl(PlatformConst::API_ACCOUNT_BIAND), BindBody(account, name, password),
                   std::move(onComplete));
}

Json ThirdpartyPlatform::BindBody(uint32_t account, const std::string& name, const std::string& password) {
    Json body = Json::object();
    body["account"] = account;
    body["new_name"] = name;
    body["password"] = util::MathMethods::GetMD5(password);
    // The guest's own name is its credential: the account id alone would let anyone take a guest's role.
    if (const std::string guest = CredentialStore::Get(CredentialStore::kGuestName); !guest.empty())
        body["name"] = guest;
    return body;
}

std::shared_ptr<PlatformRequestT<bool>> ThirdpartyPlatform::CheckAccount(
    const std::string& name, PlatformRequestT<bool>::OnRequestComplete onComplete) {
    Json body = Json::object();
    body["name"] = name;
    return Request<bool>(PlatformConst::PlatformApiUrl(PlatformConst::API_ACCOUNT_CHECK), body, &ReadBoolReply,
                         std::move(onComplete));
}

// Searches only the root objects of the kept scene. An _objectManager without a CoreHost is passed
// over and the search goes on; a null result makes Start fail the request.
std::shared_ptr<engine::Component> ThirdpartyPlatform::RoutineHost() {
    for (const auto& go : engine::Engine::Current().scenes().keptScene().roots())
        if (go && go->name() == "_objectManager")
            if (auto host = go->GetComponent<core::CoreHost>()) return host;
    return nullptr;
}

// Gives an empty string when the random generator fails, so a caller has to expect one;
// StoreGuestName ignores it.
std::string ThirdpartyPlatform::NewGuid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        Logger::LogError("ThirdpartyPlatform: the system's random generator failed; no guest name");
        return {};
    }
    // The high half of byte 6 becomes 4, for example 0xAB turns into 0x4B, so the 13th digit of
    // the result is always 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, the standard GUID variant: 0xFF turns into 0xBF, and the 17th
    // digit is 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, high half first: 0x4B is written as "4b". No dashes are added.
    for (unsigned char b : bytes) out += kHex[b >> 4], out += kHex[b & 15];
    return out;
}

// A new name is not saved here, so two calls without a stored name give two different ones. The
// caller has to keep the name it logged in with and pass that same one to StoreGuestName.
std::string ThirdpartyPlatform::guestName() {
    std::string stored = CredentialStore::Get(CredentialStore::kGuestName);
    // A name an older client kept in the plain store under the device id moves into the secure store.
    auto& plain = engine::KeyValueStore::Shared();
    const std::string& device = engine::Platform::device().uniqueIdentifier;
    if (stored.empty() && !device.empty() && plain.HasKey(device)) {
        stored = plain.GetString(device);
        // The secure copy is written before the plain one is deleted; in the other order an
        // interruption between the two could lose the only copy. An empty plain value is deleted
        // without being copied.
        if (!stored.empty()) CredentialStore::Set(CredentialStore::kGuestName, stored);
        plain.DeleteKey(device);
        plain.Save();
    }
    return stored.empty() ? NewGuid() : stored;
}

void ThirdpartyPlatform::StoreGuestName(const std::string& name) {
    if (name.empty() || !CredentialStore::Get(CredentialStore::kGuestName).empty()) return;
    CredentialStore::Set(CredentialStore::kGuestName, name);
}

}  // namespace login
