/*
 * Covers the status request from two sides: ReadReply is fed bodies directly, without a server,
 * and Fetch sends real requests to the local server. A body that cannot be read gives no reply and
 * an error text, whereas a failed request still ends with a reply, whose code is -1.
 */
#include "boot/launch/ServerStatus.h"

#include "LaunchFixture.h"
#include "engine/log/Console.h"

using boot::ServerStatusRequest;

namespace {

class ServerStatusReplies : public boottest::LaunchFixture {
protected:
    // Runs one status request to its end.
    boot::ServerStatusReply Fetch() {
        auto request = ServerStatusRequest::GetServerStatus();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); },
                              [&] {
                                  // No engine frames run here, so the loop itself lets the HTTP
                                  // client work and then has the request look at the outcome.
                                  engine::HttpClient::Main().Wait(5);
                                  request->KeepWaiting();
                              }));
        return request->reply();
    }
};

TEST(ServerStatusReply, NumbersOutsideInt32AreRefusedNotConverted) {
    struct Case {
        const char* body;
        bool read;
        int32_t code, status;
    } cases[] = {
        {R"({"code":0,"data":{"status":2}})", true, 0, 2},
        {R"({"code":-3})", true, -3, 3},
        {R"({"code":1.0,"data":{"status":-1}})", true, 1, -1},
        {R"({"code":1e300})", false, 0, 0},
        {R"({"code":1.5})", false, 0, 0},
        {R"({"code":4294967296})", false, 0, 0},
        {R"({"code":0,"data":{"status":-2147483649}})", false, 0, 0},
        {R"({"code":0,"data":{"status":18446744073709551615}})", false, 0, 0},
        // Members the client does not know are passed over, in the reply and in its record.
        {R"({"code":0,"msg":"ok","data":{"status":1,"notice":{"a":1}}})", true, 0, 1},
    };
    // A whole number written as 1.0 is accepted, but 1.5 is not. The range check matters because
    // 4294967296 cut to 32 bits would be 0 and would pass for success.
    for (const auto& c : cases) {
        std::string error;
        auto reply = ServerStatusRequest::ReadReply(c.body, error);
        ASSERT_EQ(reply.has_value(), c.read) << c.body << " " << error;
        if (!reply) continue;
        EXPECT_EQ(reply->code, c.code) << c.body;
        // The 3 marks a reply without a data record, as with {"code":-3}; it is not a status that
        // was read.
        EXPECT_EQ(reply->data ? reply->data->status : 3, c.status) << c.body;
    }
}

TEST_F(ServerStatusReplies, TheErrorLineNamesWhatWasSentNotTheReply) {
    server.Serve("/res/update_info", 500, "reply-body-" + std::string(100, 'z'));
    engine::LogCapture log;
    // The logged record is plain JSON, although the request body itself travels percent-encoded.
    EXPECT_EQ(Fetch().code, -1);
    EXPECT_TRUE(log.Contains("data = {\"clientVersion\":\"1.2.13.514\"}"));

    // A reply far longer than any status record fails without being read whole.
    server.Serve("/res/update_info", 200, std::string(size_t{1} << 20, ' '));
    EXPECT_EQ(Fetch().code, -1);
}

}  // namespace
