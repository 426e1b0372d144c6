/*
 * Runs the HTTP client against a server inside the test process, so each test picks the reply,
 * stall or broken connection it needs. Send only starts a request, and the client must then be
 * polled or waited on until it is done; SendBlocking returns with the request finished. Failures
 * come in two kinds: network errors, where the exchange itself broke or never began, and HTTP
 * errors, where a reply arrived with an error status. The final test uses the shared main client
 * and the engine's ticks in place of the fixture's client.
 */
#include "engine/http/HttpRequest.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "StepUntil.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::LocalHttpServer;

namespace {

// Drives frames (as the frame loop does) until `done` holds; bounded by wall-clock time.
bool RunFramesUntil(HttpClient& client, const std::function<bool()>& done) {
    engine::Clock clock;
    // The result tells whether `done` held before the time ran out, so callers assert on it.
    return StepUntil(done, [&] {
        clock.Advance(1.0f / 60.0f);
        // Moves the transfers along and pauses for socket activity, which keeps the loop from
        // spinning.
        client.Wait(10);
    });
}

class Http : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // Members are destroyed in reverse order, so the client goes before the server. Keep it that
    // way: a connection still open would hold up the server's stop.
    LocalHttpServer server;
    HttpClient client;
};

TEST_F(Http, GetAndPostAgainstTheLocalServer) {
    LocalHttpServer::Reply version;
    version.body = "1.0.2";
    version.headers = {{"X-Build", "77"}};
    server.Serve("/version.txt", version);
    // Joins what the server understood of a request with bars, so a single comparison covers the
    // method, the decoded form field, the raw body and the content type.
    server.Route("/echo", [](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Reply::Text(200,
                                            r.method + "|" + r.Param("user") + "|" + r.body + "|" +
                                                (r.headers.count("content-type") ? r.headers.at("content-type") : ""));
    });

    auto get = HttpRequest::Get(server.Url("/version.txt?v=123"));
    get->timeoutSeconds = 2;
    ASSERT_TRUE(client.Send(get));
    // Send has only queued the work; the request can finish only once the client is driven.
    EXPECT_FALSE(get->isDone());
    ASSERT_TRUE(RunFramesUntil(client, [&] { return get->isDone(); }));
    EXPECT_FALSE(get->isError()) << get->error();
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_EQ(get->text(), "1.0.2");
    // Served as "X-Build" and asked for in lower case: header names match whatever their case.
    EXPECT_EQ(get->GetResponseHeader("x-build"), "77");
    EXPECT_EQ(get->downloadProgress(), 1.0f);
    // The route was registered without a query, so the server matches on the path alone and keeps
    // the query apart.
    EXPECT_EQ(server.requests().back().query, "v=123");

    auto form = HttpRequest::PostForm(server.Url("/echo"), {{"user", "a b&c=d"}, {"pw", "x"}});
    ASSERT_TRUE(HttpClient::SendBlocking(form));
    // The second part is the decoded field and the third the body as sent. In "a b&c=d" the space
    // becomes %20, & becomes %26 and = becomes %3D; left bare, the & would start a new field.
    EXPECT_EQ(form->text(), "POST|a b&c=d|user=a%20b%26c%3Dd&pw=x|application/x-www-form-urlencoded");

    auto raw = HttpRequest::PostRaw(server.Url("/echo"), {'{', '}'}, "application/json");
    ASSERT_TRUE(client.Send(raw));
    ASSERT_TRUE(RunFramesUntil(client, [&] { return raw->isDone(); }));
    // The second part is empty because a JSON body has no form field "user".
    EXPECT_EQ(raw->text(), "POST||{}|application/json");
    EXPECT_FALSE(client.Send(raw)) << "a request is sent once";
}

TEST_F(Http, FailuresAreReportedNotHidden) {
    server.Serve("/missing", 404, "no such file");
    server.Serve("/broken", 500, "oops");
    LocalHttpServer::Reply drop;
    drop.body = std::string(2000, 'x');
    drop.fault = LocalHttpServer::Fault::Drop;
    drop.faultAfterBytes = 100;
    server.Serve("/drop", drop);

    struct Case {
        std::string url;
        bool network, http;
        // Stays 0 when no status was received. The dropped reply shows 200 because its status came
        // before the connection broke, 100 bytes into a body of 2000; it still counts as a network
        // error.
        int64_t code;
    } cases[] = {
        {server.Url("/missing"), false, true, 404},
        {server.Url("/broken"), false, true, 500},
        {server.Url("/drop"), true, false, 200},
        {server.Url("/unknown-route"), false, true, 404},
        {"http://127.0.0.1:1/", true, false, 0},                        // nothing listens there
        {"ftp://127.0.0.1/x", true, false, 0},                          // not a protocol we speak
        {"file://" GAME_SOURCE_DIR "/CMakeLists.txt", true, false, 0},  // a local file the request did not allow
        {"0123abcd/list?v=1", true, false, 0},  // an address made on an empty server URL: not looked up as a host
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) {
        requests.push_back(HttpRequest::Get(c.url));
        requests.back()->timeoutSeconds = 5;
        // The return value is left aside, since each case is judged by the state its request ends
        // in.
        client.Send(requests.back());
    }
    // The requests are in flight together, so this waits for the whole table and not for one case
    // at a time.
    ASSERT_TRUE(RunFramesUntil(client, [&] { return client.inFlight() == 0; }));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(requests[i]->isDone());
        EXPECT_EQ(requests[i]->isNetworkError(), cases[i].network) << requests[i]->error();
        EXPECT_EQ(requests[i]->isHttpError(), cases[i].http);
        EXPECT_EQ(requests[i]->responseCode(), cases[i].code);
        EXPECT_FALSE(requests[i]->error().empty());
    }
    // The body of an error reply stays readable.
    EXPECT_EQ(requests[0]->text(), "no such file");
}

// A local file opens only for a request that allows it (an address the client made from its own folders).
TEST_F(Http, ALocalFileOpensOnlyWhenTheRequestAllowsIt) {
    auto local = HttpRequest::Get("file://" GAME_SOURCE_DIR "/CMakeLists.txt");
    // The same address fails in the table of failures above, where this flag is not set.
    local->allowLocalFile = true;
    ASSERT_TRUE(HttpClient::SendBlocking(local));
    EXPECT_FALSE(local->isError()) << local->error();
    // Finding a CMake command in the text shows that the file's content was read, not just that
    // the request succeeded.
    EXPECT_NE(local->text().find("project("), std::string::npos);
}

TEST_F(Http, TimeOutEndsAStalledResponse) {
    LocalHttpServer::Reply stall;
    stall.fault = LocalHttpServer::Fault::Stall;
    server.Serve("/status", stall);
    auto request = HttpRequest::Get(server.Url("/status"));
    request->timeoutSeconds = 0.3;
    client.Send(request);
    ASSERT_TRUE(RunFramesUntil(client, [&] { return request->isDone(); }));
    EXPECT_TRUE(request->isNetworkError());
    // Leaving out the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(request->error().find("imeout"), std::string::npos) << request->error();
}

TEST_F(Http, ProgressOfAStalledBodyThenCompletion) {
    LocalHttpServer::Reply bundle;
    bundle.body = std::string(4000, 'b');
    bundle.contentType = "application/octet-stream";
    bundle.fault = LocalHttpServer::Fault::StallMidBody;
    bundle.faultAfterBytes = 1000;
    server.Serve("/bundle", bundle);
    auto request = HttpRequest::Get(server.Url("/bundle"));
    client.Send(request);
    // Both sides must have reached the stall: the client has its 1000 bytes and the server is
    // holding the rest. Checking only one could read the progress too early.
    ASSERT_TRUE(RunFramesUntil(client, [&] { return request->downloadedBytes() >= 1000 && server.stalled() == 1; }));
    // Another poll must not complete the request while 3000 bytes are still held back.
    client.Poll();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->expectedBytes(), 4000);
    // 1000 of 4000 bytes is 0.25; the total is known before the body is complete.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.25f);
    server.ReleaseStalls();
    ASSERT_TRUE(RunFramesUntil(client, [&] { return request->isDone(); }));
    EXPECT_FALSE(request->isError()) << request->error();
    EXPECT_EQ(request->data().size(), 4000u);
}

TEST_F(Http, ClientAbortsAStall) {
    LocalHttpServer::Reply stall;
    stall.fault = LocalHttpServer::Fault::Stall;
    server.Serve("/slow", stall);
    auto request = HttpRequest::Get(server.Url("/slow"));
    client.Send(request);
    // Once the server reports the stall it has the request, so the abort hits an open transfer and
    // not one still connecting.
    ASSERT_TRUE(RunFramesUntil(client, [&] { return server.stalled() == 1; }));
    request->Abort();
    // The state after Abort is read following a poll, unlike AbortAll in the next test, which has
    // to finish without one.
    client.Poll();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->wasAborted());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(client.inFlight(), 0u);
}

// A reset client ends its transfers at once: it may never poll again, and a connection it left open would hold
// its server's stop.
TEST_F(Http, AbortAllEndsEveryTransferWithoutAPoll) {
    LocalHttpServer::Reply stall;
    stall.fault = LocalHttpServer::Fault::Stall;
    server.Serve("/slow", stall);
    auto stalled = HttpRequest::Get(server.Url("/slow"));
    client.Send(stalled);
    ASSERT_TRUE(RunFramesUntil(client, [&] { return server.stalled() == 1; }));
    // No poll follows this Send, so AbortAll meets one transfer waiting on the server and one that
    // has barely begun.
    auto unsent = HttpRequest::Get(server.Url("/slow"));
    client.Send(unsent);
    client.AbortAll();
    EXPECT_EQ(client.inFlight(), 0u);
    for (const auto& request : {stalled, unsent}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_TRUE(request->wasAborted());
    }
}

TEST_F(Http, OversizedBodyFailsTheRequest) {
    server.Serve("/big", 200, std::string(10000, 'z'));
    auto request = HttpRequest::Get(server.Url("/big"));
    request->maxBodyBytes = 1000;
    EXPECT_FALSE(HttpClient::SendBlocking(request));
    EXPECT_TRUE(request->isNetworkError());
    // The limit caps what is kept, but the exact amount depends on how the data arrives, so only
    // the upper bound is checked.
    EXPECT_LE(request->data().size(), 1000u);
}

}  // namespace

namespace {

// The frame loop polls the main client: a routine waiting on a request resumes in the frame it completes.
TEST(HttpInTheFrameLoop, ARoutineWaitsForAWebRequest) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start());
    server.Serve("/status", 200, "{\"status\":1}");
    engine::Engine engine;
    engine::InstallPlatformHooks(engine);
    std::string body;
    auto host = engine::GameObject::Create("host");
    auto component = host->AddComponent<engine::ComponentData>();
    // The URL is taken by value because the string passed in is a temporary that dies with this
    // statement, while the routine resumes in later frames. `out` refers to `body`, which outlives
    // the loop.
    component->StartRoutine([](std::string url, std::string& out) -> engine::Routine {
        auto request = HttpRequest::Get(url);
        request->timeoutSeconds = 5;
        HttpClient::Main().Send(request);
        co_await engine::Wait(request);
        // An error is written to the same string, so a failure also ends the wait and shows up in
        // the final comparison.
        out = request->isError() ? "error: " + request->error() : request->text();
    }(server.Url("/status"), body));
    // The result needs no check: if time runs out, `body` is still empty and the comparison below
    // fails.
    StepUntil([&] { return !body.empty(); },
              [&] {
                  HttpClient::Main().Wait(
                      10);  // a real frame would take its time; the test waits on the socket instead
                  engine.Tick(1.0f / 60.0f);
              });
    EXPECT_EQ(body, "{\"status\":1}");
}

}  // namespace
