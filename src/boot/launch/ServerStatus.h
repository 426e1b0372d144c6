#pragma once
// The account platform's server-status request: a JSON POST of the client version to "res/update_info" under the
// selected server's address, answered by {"code": n, "data": ServerStatus}. The least the launch needs of the
// account platform; a request handle a routine waits on.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/HttpRequest.h"
#include "engine/scene/Routine.h"

namespace boot {

struct ServerStatus {
    int32_t status = 3;
    bool white = false;
    std::string message;
    std::string lowest_version;
    std::string latest_version;
    std::string download_server;
    std::string asset_server;
};

struct ServerStatusReply {
    int32_t code = -1;
    std::optional<ServerStatus> data;
};

class ServerStatusRequest : public engine::CustomYield {
public:
    static constexpr const char* kApi = "res/update_info";
    // A status record is a few hundred bytes; a longer reply fails instead of filling memory and the log.
    static constexpr size_t kMaxReplyBytes = size_t{64} << 10;

    // The selected server's full host followed by the path.
    static std::string PlatformApiUrl(const std::string& api);
    // Starts the request on the main HTTP client; `onComplete` (may be empty) runs once, before waiters resume.
    static std::shared_ptr<ServerStatusRequest> GetServerStatus(
        std::function<void(const ServerStatusReply&)> onComplete = {});

    // Reads a reply body; none (with the reader's error) when it is not the expected record.
    static std::optional<ServerStatusReply> ReadReply(const std::string& body, std::string& error);
    // The platform's body form: compact JSON, then form-escaped.
    static std::string EscapeBody(const std::string& json);

    bool isDone() const { return m_done; }
    const ServerStatusReply& reply() const { return m_reply; }
    bool KeepWaiting() override;

private:
    void Complete();
    std::string m_url;
    std::string m_data;  // what was sent (the error line names it; the reply body may be anything, of any size)
    std::shared_ptr<engine::HttpRequest> m_request;
    std::function<void(const ServerStatusReply&)> m_onComplete;
    ServerStatusReply m_reply;
    bool m_done = false;
};

}  // namespace boot
