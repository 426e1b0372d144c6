#include "boot/launch/ServerStatus.h"

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/Updater.h"
#include "core/Logger.h"

namespace boot {

using core::Logger;
using nlohmann::json;

std::string ServerStatusRequest::PlatformApiUrl(const std::string& api) {
    return ServerConfigInfo::selected().fullHost + api;
}

std::string ServerStatusRequest::EscapeBody(const std::string& text) {
    static const std::string kEscaped = "!\"#$%&'+,/:;<=>?@[\\]^`{|}";
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x21 || c > 0x7E || kEscaped.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {
// A JSON number as int32: integral and in range, else the reply is refused (no out-of-range conversion).
int32_t Int32(const json& v, const std::string& what) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d >= INT32_MIN && d <= INT32_MAX && d == static_cast<double>(static_cast<int64_t>(d)))
            return static_cast<int32_t>(d);
    } else {
        throw std::runtime_error(what + " is not a number");
    }
    throw std::runtime_error(what + " is out of range");
}
}  // namespace

std::optional<ServerStatusReply> ServerStatusRequest::ReadReply(const std::string& body, std::string& error) {
    try {
        const json j = json::parse(body);
        if (j.is_null()) return std::nullopt;
        if (!j.is_object()) throw std::runtime_error("the reply is not an object");
        ServerStatusReply reply;
        for (const auto& [key, value] : j.items()) {
            if (key == "code") {
                reply.code = Int32(value, "code");
            } else if (key == "data") {
                if (value.is_null()) continue;
                if (!value.is_object()) throw std::runtime_error("data is not an object");
                ServerStatus s;
                for (const auto& [k, v] : value.items()) {
                    if (k == "status") s.status = Int32(v, "status");
                    else if (k == "white") s.white = v.get<bool>();
                    else if (k == "message") s.message = v.is_null() ? "" : v.get<std::string>();
                    else if (k == "lowest_version") s.lowest_version = v.is_null() ? "" : v.get<std::string>();
                    else if (k == "latest_version") s.latest_version = v.is_null() ? "" : v.get<std::string>();
                    else if (k == "download_server") s.download_server = v.is_null() ? "" : v.get<std::string>();
                    else if (k == "asset_server") s.asset_server = v.is_null() ? "" : v.get<std::string>();
                    // Members the client does not know are the platform's to add; they are passed over.
                }
                reply.data = s;
            }
        }
        return reply;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::shared_ptr<ServerStatusRequest> ServerStatusRequest::GetServerStatus(
    std::function<void(const ServerStatusReply&)> onComplete) {
    auto handle = std::make_shared<ServerStatusRequest>();
    handle->m_onComplete = std::move(onComplete);
    handle->m_url = PlatformApiUrl(kApi);
    handle->m_data = json{{"clientVersion", Updater::currentVersion}}.dump();
    const std::string body = EscapeBody(handle->m_data);
    handle->m_request =
        engine::HttpRequest::PostRaw(handle->m_url, std::vector<uint8_t>(body.begin(), body.end()), "application/json");
    handle->m_request->timeoutSeconds = 5;
    handle->m_request->maxBodyBytes = kMaxReplyBytes;
    engine::HttpClient::Main().Send(handle->m_request);
    if (handle->m_request->isDone()) handle->Complete();
    return handle;
}

bool ServerStatusRequest::KeepWaiting() {
    if (!m_done && m_request && m_request->isDone()) Complete();
    return !m_done;
}

void ServerStatusRequest::Complete() {
    std::string message;
    std::optional<ServerStatusReply> reply;
    const std::string text = m_request->text();
    if (m_request->isNetworkError()) {
        message = m_request->error();
    } else if (m_request->responseCode() != 200) {
        message = "Invalid response code: " + std::to_string(m_request->responseCode()) + "\n" + text;
    } else {
        reply = ReadReply(text, message);
    }
    if (!reply) {
        reply.emplace();
        reply->code = -1;
        Logger::LogError("ThirdpartyPlatform::_Request: URL = {0}, errMsg = {1}, data = {2}", m_url,
                         message.empty() ? std::string("Unknow Error!") : message, m_data);
    }
    m_request.reset();
    m_reply = *reply;
    m_done = true;
    if (m_onComplete) m_onComplete(m_reply);
}

}  // namespace boot
