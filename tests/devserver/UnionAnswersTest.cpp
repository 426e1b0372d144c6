// The development server's union popularity and applications: popularity raised by the GM command fills the levels
// of the union level table and is credited to the member, spending it empties them again, and an application that
// no manager answers in time expires.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "ServedGame.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group24_Union.h"

namespace devservertest {
namespace {

class UnionAnswers : public ServedGame {
protected:
    // A founds "Wolves"; its id.
    int64_t Found(Player& a) {
        a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
        const auto made = a.Next<net::ScUnionCreate>();
        return made && made->result == 0 && made->baseinfo ? made->baseinfo->id : 0;
    }
    static void Gm(Player& p, const std::string& line) {
        p.Send<net::CsSystemGm>([&](net::CsSystemGm& m) { m.gmStr = line; });
    }
};

// The sample table fills level 1 with 2000, 2 with 4000, 3 with 8000 and 4 with 16000.
TEST_F(UnionAnswers, PopularityFillsTheTablesLevelsAndSpendingEmptiesThem) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);
    server->SetAnswerSetting("gm.account-ids", std::to_string(a.accountId));
    const int64_t id = Found(a);
    ASSERT_TRUE(id);
    b.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
    const auto joined = b.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->result == 0);

    // Within the level: every member hears the giver's contribution and the union's popularity.
    Gm(a, "union_sent 1500");
    const auto mine = b.Next<net::ScPlayerSentimentChange>();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->playerid, static_cast<int64_t>(ra));
    EXPECT_EQ(mine->sentiment, 1500);
    const auto now = b.Next<net::ScUnionSentimentChange>();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->sentimentnow, 1500);

    // Filling level 1 leaves the rest within level 2; a large gift passes every level to the top, where it adds up.
    Gm(a, "union_sent 3000");
    auto level = b.Next<net::ScUnionLevelChange>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->level, 2);
    EXPECT_EQ(level->sentimentnow, 2500);
    Gm(a, "union_sent 30000");
    level = b.Next<net::ScUnionLevelChange>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->level, 5);
    EXPECT_EQ(level->sentimentnow, 34500 - 2000 - 4000 - 8000 - 16000);

    // Spending goes back through the levels: the fall is told before the spending.
    Gm(a, "union_sent -5000");
    level = b.Next<net::ScUnionLevelChange>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->level, 4);
    EXPECT_EQ(level->sentimentnow, 15500);
    const auto spent = b.Next<net::ScUnionSentimentExpend>();
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->level, 4);
    EXPECT_EQ(spent->sentimentnow, 15500);
    EXPECT_EQ(spent->expendsentiment, 5000);

    // More than the union holds, no amount, and a member who is not a GM change nothing. The union's record keeps
    // the rest: level, popularity, the spent total, the contribution and the notices.
    Gm(a, "union_sent -1000000");
    Gm(a, "union_sent 0");
    Gm(b, "union_sent 100");
    b.Send<net::CsUnionApplyTimes>([](net::CsUnionApplyTimes&) {});
    ASSERT_TRUE(b.Next<net::ScUnionApplyTimes>());  // the server has read B's line
    a.Send<net::CsUnionInfo>([](net::CsUnionInfo&) {});
    const auto info = a.Next<net::ScUnionInfo>();
    ASSERT_TRUE(info && info->baseinfo && info->detailinfo);
    EXPECT_EQ(info->baseinfo->level, 4);
    EXPECT_EQ(info->baseinfo->sentimentnow, 15500);
    EXPECT_EQ(info->detailinfo->expendsentiment, 5000);
    int64_t contribution = -1;
    for (const auto& p : info->detailinfo->player)
        if (p && p->info && p->info->roleId == ra) contribution = p->sentiment;
    EXPECT_EQ(contribution, 34500);
    // Newest first: the spending after the fall to 4, after the rises to 5 and 2.
    ASSERT_GE(info->notice.size(), 4u);
    const std::pair<int32_t, std::string> expected[] = {{11, "5000"}, {8, "4"}, {7, "5"}, {7, "2"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info->notice[i]->type, expected[i].first) << i;
        EXPECT_EQ(info->notice[i]->str, expected[i].second) << i;
    }
}

TEST_F(UnionAnswers, AnApplicationNoManagerAnswersExpires) {
    // Shared with the server, which may read it until it stops.
    const auto seconds = std::make_shared<std::atomic<int64_t>>(0);
    server->SetClock(
        [seconds, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(seconds->load()); });
    Player a(server->port()), b(server->port());
    ASSERT_TRUE(a.Enter(store, "alice"));
    const uint64_t rb = b.Enter(store, "bob");
    ASSERT_TRUE(rb);
    const int64_t id = Found(a);
    ASSERT_TRUE(id);
    a.Send<net::CsUnionLevelSet>([](net::CsUnionLevelSet& m) {
        m.minlevel = 1;
        m.isopen = 1;
        m.automaticlevel = 0;
    });
    ASSERT_TRUE(a.Next<net::ScUnionLevelSet>());
    const auto apply = [&] { b.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; }); };
    apply();
    ASSERT_TRUE(a.Next<net::ScUnionApplyNotice>());

    // Applying again a while later renews the application's time: it outlives the first one's day.
    *seconds = 80000;
    apply();
    ASSERT_TRUE(a.Next<net::ScUnionApplyNotice>());
    *seconds = 86400 + 100;
    a.Send<net::CsUnionApplyNotice>([](net::CsUnionApplyNotice&) {});
    const auto still = a.Next<net::ScUnionApplyNotice>();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->playerinfo.size(), 1u);

    // A day after the last application the manager hears it expired, by the applicant's role id.
    *seconds = 80000 + 86400;
    const auto overdue = a.Next<net::ScUnionApplyOverdue>();
    ASSERT_TRUE(overdue);
    EXPECT_EQ(overdue->playerid, static_cast<int64_t>(rb));
    a.Send<net::CsUnionApplyNotice>([](net::CsUnionApplyNotice&) {});
    const auto none = a.Next<net::ScUnionApplyNotice>();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->playerinfo.empty());
    // Accepting it now takes nobody in.
    a.Send<net::CsUnionApplySolve>([&](net::CsUnionApplySolve& m) {
        m.type = 0;
        m.playerid = {static_cast<int64_t>(rb)};
    });
    const auto solved = a.Next<net::ScUnionApplySolve>();
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->num, 0);
}

}  // namespace
}  // namespace devservertest
