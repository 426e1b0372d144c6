#include "engine/http/LocalHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/log/Console.h"

namespace engine {

struct LocalHttpServer::Impl {
    explicit Impl(double limit) : stallLimit(limit) {}

    httplib::Server server;
    std::thread thread;
    int port = -1;
    const double stallLimit;

    mutable std::mutex mutex;
    std::condition_variable released;
    uint64_t releaseGeneration = 0;
    bool stopping = false;
    size_t stalled = 0;
    int inFlight = 0;
    int maxInFlight = 0;
    std::map<std::string, Handler> routes;
    std::map<std::string, size_t> bodyLimits;  // by path
    std::deque<Request> log;                   // the newest kKeptRequests
    std::map<std::string, size_t> counts;      // by path: the routes' and, up to a bound, others'
    size_t total = 0;

    // Holds the calling server thread until released, stopped or timed out; false when the server is stopping.
    bool Hold() {
        std::unique_lock lock(mutex);
        uint64_t generation = releaseGeneration;
        ++stalled;
        released.wait_for(lock, std::chrono::duration<double>(stallLimit),
                          [&] { return stopping || releaseGeneration != generation; });
        --stalled;
        return !stopping;
    }

    // Keeps the request, counted like any other.
    void Keep(const Request& request) {
        log.push_back(request);
        if (log.size() > kKeptRequests) log.pop_front();
        ++total;
        if (routes.count(request.path) || counts.count(request.path) || counts.size() < kCountedPaths)
            ++counts[request.path];
    }

    // Before the body is read: a body over its path's limit is refused from the headers alone.
    bool Oversized(const httplib::Request& in, httplib::Response& out) {
        size_t limit = 0;
        {
            std::lock_guard lock(mutex);
            const auto it = bodyLimits.find(in.path);
            if (it == bodyLimits.end()) return false;
            limit = it->second;
        }
        const bool chunked = in.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
        const std::string length = in.get_header_value("Content-Length");
        char* end = nullptr;
        const unsigned long long bytes = length.empty() ? 0 : std::strtoull(length.c_str(), &end, 10);
        const bool unread = chunked || (!length.empty() && (end == length.c_str() || *end != '\0'));
        if (!unread && bytes <= limit) return false;
        Request request;
        request.method = in.method;
        request.path = in.path;
        {
            std::lock_guard lock(mutex);
            Keep(request);
        }
        Console::Warning("LocalHttpServer: a body of " + (unread ? std::string("no given length") : length + " bytes") +
                         " to " + in.path + " is over its limit of " + std::to_string(limit) + "; refused unread");
        out.status = 413;
        out.set_header("Connection", "close");
        out.set_content("body too large", "text/plain");
        return true;
    }

    void Handle(const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        size_t mark = in.target.find('?');
        if (mark != std::string::npos) request.query = in.target.substr(mark + 1);
        request.body = in.body;
        for (const auto& [name, value] : in.headers) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            request.headers[lower] = value;
        }
        for (const auto& [name, value] : in.params) request.params[name] = value;
        Handler handler;
        {
            std::lock_guard lock(mutex);
            // A long-running server keeps a bounded window of requests and their counts, not every request.
            Keep(request);
            maxInFlight = std::max(maxInFlight, ++inFlight);
            auto it = routes.find(request.path);
            if (it != routes.end()) handler = it->second;
        }
        Reply reply = handler ? handler(request) : Reply::Text(404, "not found");
        if (reply.fault == Fault::Stall && !Hold()) reply.fault = Fault::Drop, reply.faultAfterBytes = 0;
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) out.set_header(name, value);
        if (reply.fault == Fault::None || reply.fault == Fault::Stall) {
            out.set_content(reply.body, reply.contentType);
        } else {
            auto body = std::make_shared<std::string>(std::move(reply.body));
            size_t cut = std::min(reply.faultAfterBytes, body->size());
            Fault fault = reply.fault;
            out.set_content_provider(body->size(), reply.contentType,
                                     [this, body, cut, fault](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < cut) return sink.write(body->data() + offset, cut - offset);
                                         if (fault == Fault::Drop || !Hold()) return false;
                                         return sink.write(body->data() + offset, body->size() - offset);
                                     });
        }
        std::lock_guard lock(mutex);
        --inFlight;
    }
};

std::string LocalHttpServer::Request::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer(double stallLimitSeconds) : impl_(std::make_unique<Impl>(stallLimitSeconds)) {}

LocalHttpServer::~LocalHttpServer() { Stop(); }

bool LocalHttpServer::Start() {
    if (impl_->thread.joinable()) return true;
    auto handler = [this](const httplib::Request& in, httplib::Response& out) { impl_->Handle(in, out); };
    auto& server = impl_->server;
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    server.Patch(".*", handler);
    server.set_pre_routing_handler([this](const httplib::Request& in, httplib::Response& out) {
        return impl_->Oversized(in, out) ? httplib::Server::HandlerResponse::Handled
                                         : httplib::Server::HandlerResponse::Unhandled;
    });
    // One request per connection: no idle keep-alive connection can hold Stop() up.
    server.set_keep_alive_max_count(1);
    // Enough workers to answer a client's full set of parallel requests at once: a request left waiting in the
    // queue looks to the client like a stalled download.
    server.new_task_queue = [] { return new httplib::ThreadPool(128); };
    // The library listens with a backlog of 5: a hundred connections at once overflow it, and the dropped ones
    // come back only with the client's SYN retries, 1 to 15 s later. The listening socket gets a wider backlog.
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) {
        Console::Error("LocalHttpServer: cannot bind 127.0.0.1");
        return false;
    }
    if (listening != INVALID_SOCKET) ::listen(listening, 256);
    // The socket listens from here on; early connections wait in its backlog.
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only takes effect once the loop runs, so an early Stop() must not find it not yet started.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LocalHttpServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

int LocalHttpServer::port() const { return impl_->port; }

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

void LocalHttpServer::LimitBody(const std::string& path, size_t bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->bodyLimits[path] = bytes;
}

void LocalHttpServer::Serve(const std::string& path, Reply reply) {
    Route(path, [reply](const Request&) { return reply; });
}

void LocalHttpServer::Serve(const std::string& path, int status, std::string body) {
    Serve(path, Reply::Text(status, std::move(body)));
}

void LocalHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        ++impl_->releaseGeneration;
    }
    impl_->released.notify_all();
}

size_t LocalHttpServer::stalled() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stalled;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->log.begin(), impl_->log.end()};
}

size_t LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->counts.find(path);
    return it == impl_->counts.end() ? 0 : it->second;
}

size_t LocalHttpServer::requestTotal() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->total;
}

int LocalHttpServer::maxInFlight() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->maxInFlight;
}

}  // namespace engine
