#pragma once
// HTTP requests over libcurl.
//
// A request is made, configured, then sent: asynchronously through an HttpClient, which the frame loop polls once a
// frame so that requests complete on the main thread (routines wait on isDone()), or blocking for tools. Nothing
// calls back into game code from another thread. Certificate verification stays on.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class HttpClient;

// A routine waits on one with co_await Wait(request).
class HttpRequest : public CustomYield {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<HttpRequest> Get(std::string url);
    // POST of form fields, sent as application/x-www-form-urlencoded.
    static std::shared_ptr<HttpRequest> PostForm(std::string url, const Fields& fields);
    static std::shared_ptr<HttpRequest> PostRaw(std::string url, std::vector<uint8_t> body,
                                                std::string contentType = "application/octet-stream");
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Settings, read when the request is sent.
    std::string url;
    std::string method = "GET";
    std::vector<uint8_t> body;
    Fields headers;                           // extra request headers ("Content-Type" overrides the form default)
    double timeoutSeconds = 0;                // whole request; 0 = none
    double connectTimeoutSeconds = 0;         // 0 = libcurl's default
    size_t maxBodyBytes = size_t{256} << 20;  // a longer body fails the request rather than exhaust memory
    // file:// addresses are opened only when set: for an address the client made from its own data folder, never
    // for one that came from a server, a config table or a message (those are http or https only).
    bool allowLocalFile = false;

    // Results. Valid once isDone(); progress and downloadedBytes also while running.
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    bool KeepWaiting() override { return !done_; }
    bool isNetworkError() const { return networkError_; }  // transport failure, time-out or abort
    bool isHttpError() const { return httpError_; }        // a response with a status of 400 or more
    bool isError() const { return networkError_ || httpError_; }
    bool wasAborted() const { return aborted_; }
    const std::string& error() const { return error_; }
    int64_t responseCode() const { return responseCode_; }
    uint64_t downloadedBytes() const { return downloaded_; }
    int64_t expectedBytes() const { return expected_; }  // -1 while the server has not said
    float downloadProgress() const;                      // 0..1; 1 once done
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    // Header names compare without case; the last value of a repeated header wins.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const std::map<std::string, std::string>& responseHeaders() const { return responseHeaders_; }

    // Stops a running request: it completes as a network error "Request aborted" at the next poll.
    // Safe from any thread.
    void Abort() { abortRequested_ = true; }

    struct Transfer;  // the libcurl side, private to the implementation

private:
    friend class HttpClient;
    friend struct Transfer;
    std::unique_ptr<Transfer> transfer_;
    std::atomic<bool> abortRequested_{false};
    bool sent_ = false;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    bool aborted_ = false;
    std::string error_;
    int64_t responseCode_ = 0;
    uint64_t downloaded_ = 0;
    int64_t expected_ = -1;
    std::vector<uint8_t> data_;
    std::map<std::string, std::string> responseHeaders_;
};

// Runs asynchronous requests on libcurl's multi interface, stepped by Poll() on the main thread.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // aborts what is still running
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the frame loop polls.
    static HttpClient& Main();

    // Starts the request. False when it could not start or was sent before; a request that could not start
    // is done with a network error.
    bool Send(const std::shared_ptr<HttpRequest>& request);
    // Moves every running request on and completes the finished ones. Call once a frame.
    void Poll();
    // Waits up to maxMs for network activity, then polls (tools and tests; the frame loop only polls).
    void Wait(int maxMs);
    size_t inFlight() const;
    void AbortAll();

    // Runs a request to its end on the calling thread.
    static bool SendBlocking(const std::shared_ptr<HttpRequest>& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
