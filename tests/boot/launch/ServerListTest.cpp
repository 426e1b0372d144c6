/*
 * Checks how the text list of servers is parsed and how the update addresses are built from a base
 * address, the selected server's alias and the build number. Both live in static state: loading a
 * list changes the selection, but addresses already computed stay until SetBaseAddress is called.
 * The tests therefore set the base again wherever a new list or a clean start has to show.
 */
#include "boot/launch/ServerConfigInfo.h"

#include "LaunchFixture.h"
#include "engine/log/Console.h"

using boot::ServerConfigInfo;

namespace {

class ServerList : public boottest::LaunchFixture {};

TEST_F(ServerList, LinesAreReadOrRejectedWithTheirReason) {
    engine::LogCapture log;
    ServerConfigInfo::LoadServerInfos(
        "# comment line\r\n"
        "1 https://acc.example beta\n"
        "2 host.example\n"
        "3 host.example:70000\n"
        "4 host.example:0\n"
        "5 a:b:c\n"
        "0 host:1\n"
        "x host:1\n"
        "6 10.0.0.1:9000 gamma # a # the comment\n"
        "7 host:1 first\n"
        "7 host:2 second\n"
        "8\n");
    const auto& list = ServerConfigInfo::servers();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].fullHost, "https://acc.example/");
    EXPECT_EQ(list[0].port, 80);
    EXPECT_TRUE(list[0].isHttp());
    EXPECT_EQ(list[1].ID, 6);
    EXPECT_EQ(list[1].fullHost, "10.0.0.1:9000");
    EXPECT_EQ(list[1].alias, "gamma");
    // The comment starts at the last "#", so the earlier "# a" is in neither the alias nor the
    // comment.
    EXPECT_EQ(list[1].comment, "# the comment");
    EXPECT_EQ(list[2].alias, "second") << "the later duplicate stays, at the later place";
    EXPECT_TRUE(log.Contains("invalid port <color=#00DDFF><b>[0]</b></color>"));
    EXPECT_TRUE(log.Contains("invalid port <color=#00DDFF><b>[70000]</b></color>"));
    EXPECT_TRUE(log.Contains("invalid host <color=#00DDFF><b>[a:b:c]</b></color>"));
    EXPECT_TRUE(log.Contains("invalid id <color=#00DDFF><b>[x]</b></color>"));
    EXPECT_TRUE(log.Contains("Duplicated server config <color=#00DDFF><b>[7 host:2 second]</b></color>"));
    EXPECT_TRUE(log.Contains("Invalid server config info <color=#00DDFF><b>[8]</b></color>"));
    EXPECT_EQ(ServerConfigInfo::selected().alias, "beta") << "the root selects server 1 again";
    // ID 0 is answered although the list has no such entry and refused the line "0 host:1". ID 3
    // is empty because its port, 70000, was out of range.
    EXPECT_EQ(ServerConfigInfo::Get(0)->port, 12345);
    EXPECT_FALSE(ServerConfigInfo::Get(3));
}

TEST_F(ServerList, UpdateAddressesFollowAliasAndBuild) {
    boot::Updater::buildVersion();
    const std::string b = server.Url("/");
    EXPECT_EQ(boot::URLs::version(), b + "beta/");
    EXPECT_EQ(boot::URLs::asset(), b + "beta/514/assets/");
    EXPECT_EQ(boot::URLs::avatar(), b + "beta/514/assets/Avatars/");
    ServerConfigInfo::LoadServerInfos("1 host:1\n");
    EXPECT_EQ(boot::URLs::asset(), b + "beta/514/assets/") << "computed once";
    // Setting the base drops the computed addresses. Server 1 now has no alias, so the "beta/"
    // part disappears.
    boot::URLs::SetBaseAddress(b);
    EXPECT_EQ(boot::URLs::tag(), "514/");
    EXPECT_EQ(boot::URLs::version(), b);
    // Blank and empty overrides leave the default address in force.
    boot::URLs::OverrideUrls("  ", "");
    EXPECT_EQ(boot::URLs::download(), b + "download/");
}

TEST_F(ServerList, ServerGivenAddressesMustBeWebAddresses) {
    boot::Updater::buildVersion();
    const std::string b = server.Url("/");
    boot::URLs::SetBaseAddress(b);
    for (const char* refused : {"file:///etc/", "FILE://x/", "ftp://host/", "gopher://host/", "http:/x", "https://",
                                "javascript:alert(1)", "/local/path"}) {
        // A new capture for each address, so that a message from an earlier round cannot satisfy
        // the check.
        engine::LogCapture log;
        boot::URLs::OverrideUrls(refused, refused);
        EXPECT_TRUE(log.Contains("only http and https addresses are accepted")) << refused;
        EXPECT_EQ(boot::URLs::download(), b + "download/") << refused;
        EXPECT_EQ(boot::URLs::asset(), b + boot::URLs::tag() + "assets/") << refused;
    }
    boot::URLs::OverrideUrls("HTTPS://dl.example", "http://cdn.example/");
    // A missing final slash is added, and the scheme keeps the case it came in.
    EXPECT_EQ(boot::URLs::download(), "HTTPS://dl.example/");
    EXPECT_EQ(boot::URLs::asset(), "http://cdn.example/" + boot::URLs::tag() + "/assets/");
}

}  // namespace
