#pragma once
// A small HTTP server on 127.0.0.1 with an ephemeral port, for tests and local development servers.
//
// Tests install routes (exact paths, any method) and can make a route misbehave: hold its response (stall) before
// the headers or part-way through the body, or close the connection part-way through the body (drop). Every
// stall ends when released, when the server stops, or after a bounded time-out, so nothing can hang.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string query;  // the raw text after "?"
        std::string body;
        std::map<std::string, std::string> headers;        // names in lower case
        std::string Param(const std::string& name) const;  // a query or form field, "" when absent
        std::map<std::string, std::string> params;
    };
    enum class Fault {
        None,
        Stall,         // hold the whole response
        StallMidBody,  // send the headers and faultAfterBytes of the body, then hold the rest
        Drop,          // send the headers and faultAfterBytes of the body, then close the connection
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers;
        Fault fault = Fault::None;
        size_t faultAfterBytes = 0;
        static Reply Text(int status, std::string body) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(double stallLimitSeconds = 10.0);
    ~LocalHttpServer();  // releases every stall and stops
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Start();
    void Stop();
    int port() const;
    std::string Url(std::string_view path = "/") const;  // "http://127.0.0.1:<port>" + path

    // Routes are matched by exact path; an unknown path answers 404. Handlers run on server threads.
    void Route(const std::string& path, Handler handler);
    void Serve(const std::string& path, Reply reply);
    void Serve(const std::string& path, int status, std::string body);
    // A request to `path` whose body is longer than `bytes` (or of a length not given) is answered 413 from its
    // headers: its body is never read, and the kept request has none.
    void LimitBody(const std::string& path, size_t bytes);

    // Lets the responses held right now go on (a test waits for stalled() to see the hold begin).
    void ReleaseStalls();
    size_t stalled() const;  // responses being held right now
    // The newest kKeptRequests requests, oldest first; the counts cover every request since Start.
    std::vector<Request> requests() const;
    size_t RequestCount(const std::string& path) const;
    size_t requestTotal() const;
    static constexpr size_t kKeptRequests = 1000;
    static constexpr size_t kCountedPaths = 1000;  // paths without a route beyond these are not counted
    int maxInFlight() const;                       // the most requests handled at once

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
