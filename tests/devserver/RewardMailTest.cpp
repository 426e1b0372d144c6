// The development server's schedules and the rewards they send by mail: a union boss opens by itself at the time
// its managers set, once a day; a member who fought it finds by mail the boxes reached and not opened when it
// closes, and collects the gold into the balance; a labyrinth run's settlement mails each role that entered its
// result and its area's reward.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "ServedGame.h"
#include "devserver/Answers.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group24_Union.h"

namespace devservertest {
namespace {

class RewardMail : public ServedGame {
protected:
    void SetUp() override {
        ServedGame::SetUp();
        // Every run's server-local day stands at noon when the case starts, whatever the hour: a case's steps within
        // one day must not cross a midnight.
        shift = 43200 - TimeOfDay();
        server->SetClock([this] { return base + std::chrono::seconds(shift + offset.load()); });
    }
    // A founds "Wolves" and B joins it; the union's id.
    static int64_t Share(Player& a, Player& b) {
        a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
        const auto made = a.Next<net::ScUnionCreate>();
        if (!made || made->result != 0 || !made->baseinfo) return 0;
        const int64_t id = made->baseinfo->id;
        b.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
        const auto joined = b.Next<net::ScUnionAdd>();
        return joined && joined->result == 0 ? id : 0;
    }
    // The next new mail of that kind (the supply mail of entering is passed over); null when none comes.
    static std::shared_ptr<net::PMail> NextMail(Player& p, uint8_t type, std::chrono::milliseconds within = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto m = p.Next<net::ScSystemMailNew>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
            if (m && m->mail && m->mail->type == type && m->mail->title != "Supplies") return m->mail;
        }
        return nullptr;
    }
    // The gold told next.
    static int64_t NextGold(Player& p) {
        for (auto m = p.Next<net::ScRoleMoneyInfo>(); m; m = p.Next<net::ScRoleMoneyInfo>())
            if (m->type == 1) return m->num;
        return -1;
    }
    // Collects the mail; the gold then held (told before the answer), -1 when refused.
    static int64_t Collect(Player& p, uint64_t mailId) {
        p.Send<net::CsSystemMailReward>([&](net::CsSystemMailReward& m) { m.mailIds = {mailId}; });
        const int64_t gold = NextGold(p);
        const auto r = p.Next<net::ScSystemMailReward>();
        return r && r->result == 0 ? gold : -1;
    }
    // The server-local time in seconds since 1970, `later` seconds after the server's clock now.
    int64_t Local(int64_t later = 0) const {
        const auto wall =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        return wall.count() + shift + offset.load() + later +
               static_cast<int32_t>(devserver::ServerSettings()->serverTimeDiff);
    }
    // Seconds of the server-local day now.
    int32_t TimeOfDay() const { return static_cast<int32_t>(Local() % 86400); }

    const std::chrono::steady_clock::time_point base = std::chrono::steady_clock::now();
    int64_t shift = 0;
    std::atomic<int64_t> offset{0};
};

TEST_F(RewardMail, TheBossOpensOnItsScheduleOnceADayAndMailsTheBoxesAFighterDidNotOpen) {
    Player a(server->port()), b(server->port());
    ASSERT_TRUE(a.Enter(store, "alice") && b.Enter(store, "bob"));
    ASSERT_TRUE(Share(a, b));

    // Every day, two minutes from now.
    const int32_t at = (TimeOfDay() + 120) % 86400;
    a.Send<net::CsUnionBossSet>([&](net::CsUnionBossSet& m) {
        m.type = 1;
        m.bossautomatic = 1;
        m.openday = {1, 2, 3, 4, 5, 6, 7};
        m.opentime = at;
    });
    const auto set = b.Next<net::ScUnionBossSet>();
    ASSERT_TRUE(set && set->bossinfo);
    ASSERT_EQ(set->result, 0);
    EXPECT_EQ(set->bossinfo->bossstate, 0);
    EXPECT_NEAR(set->bossinfo->opentime, 120, 2) << "the seconds until the opening";

    offset = 60;
    EXPECT_FALSE(b.Next<net::ScUnionBossOpen>(300ms)) << "not before its time";
    offset = 125;
    const auto open = b.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(open && open->bossinfo);
    EXPECT_EQ(open->result, 0);
    EXPECT_EQ(open->bossinfo->bossstate, 1);
    EXPECT_NEAR(open->bossinfo->opentime, 1800, 2) << "the seconds until it closes";
    ASSERT_TRUE(a.Next<net::ScUnionBossOpen>()) << "every member hears it";

    // B fights: the boxes of 70 and 40 percent are reached.
    b.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = open->bossinfo->bossid; });
    const auto fight = b.Next<net::ScUnionBossKill>();
    ASSERT_TRUE(fight);
    ASSERT_EQ(fight->result, 0);
    offset = 127;
    b.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 1200; });
    const auto hurt = b.Next<net::ScUnionBossHurt>();
    ASSERT_TRUE(hurt);
    EXPECT_EQ(hurt->remiablood, 800);
    b.Send<net::CsBossBoxGet>([](net::CsBossBoxGet& m) { m.id = 1; });
    const int64_t gold = NextGold(b);
    const auto box = b.Next<net::ScBossBoxGet>();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->result, 0);
    ASSERT_GE(gold, 100);

    // The kill closes the boss; the fight is still settled, and B finds boxes 2 and 3 by mail, not box 1.
    offset = 140;
    b.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 2000; });
    const auto closed = a.Next<net::ScUnionBossClose>();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->remiablood, 0);
    const auto mail = NextMail(b, 0);
    ASSERT_TRUE(mail);
    ASSERT_EQ(mail->attachment.size(), 2u);
    EXPECT_EQ(mail->attachment[0]->num + mail->attachment[1]->num, 500u);
    EXPECT_FALSE(NextMail(a, 0, 300ms)) << "a member who did not fight gets none";
    b.Send<net::CsUnionBossOver>([](net::CsUnionBossOver& m) {
        m.overState = 0;
        m.overdata = net::PacketObject::Create<net::PPveOverData>();
        m.overdata->health = 50;
        m.overdata->gameTime = 14;
        m.overdata->attack = 2000;
    });
    const auto over = b.Next<net::ScUnionBossOver>();
    ASSERT_TRUE(over);
    EXPECT_EQ(over->result, 0);
    EXPECT_EQ(Collect(b, mail->mailId), gold + 500) << "gold goes into the balance";

    // Once a day: neither the schedule nor a manager opens it again today; the next day it opens by itself.
    offset = 200;
    EXPECT_FALSE(a.Next<net::ScUnionBossOpen>(300ms));
    a.Send<net::CsUnionBossOpen>([](net::CsUnionBossOpen&) {});
    const auto again = a.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, 3);
    offset = 86400 + 125;
    const auto tomorrow = a.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(tomorrow && tomorrow->bossinfo);
    EXPECT_EQ(tomorrow->result, 0);
    EXPECT_EQ(tomorrow->bossinfo->remianblood, 2000);
}

// A boss fight's result must fit the fight: one that cannot be true is refused, ends the fight, and the damage it
// reported no longer counts for the member's ranking.
TEST_F(RewardMail, ABossResultNoFightCouldProduceIsRefusedAndItsDamageNoLongerCounts) {
    Player a(server->port());
    ASSERT_TRUE(a.Enter(store, "alice"));
    a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Owls"; });
    ASSERT_TRUE(a.Next<net::ScUnionCreate>());
    a.Send<net::CsUnionBossOpen>([](net::CsUnionBossOpen&) {});
    const auto open = a.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(open && open->bossinfo);
    ASSERT_EQ(open->result, 0);
    const auto fight = [&](bool won, uint32_t attack) {
        a.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = open->bossinfo->bossid; });
        const auto granted = a.Next<net::ScUnionBossKill>();
        if (!granted || granted->result != 0) return -1;
        offset += 3;
        a.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 500; });
        if (!a.Next<net::ScUnionBossHurt>()) return -1;
        a.Send<net::CsUnionBossOver>([&](net::CsUnionBossOver& m) {
            m.overState = won ? 0 : 2;
            m.overdata = net::PacketObject::Create<net::PPveOverData>();
            m.overdata->health = 50;
            m.overdata->gameTime = 3;
            m.overdata->attack = attack;
        });
        const auto over = a.Next<net::ScUnionBossOver>();
        offset += 61;  // the fight's cool-down
        return over ? int{over->result} : -1;
    };
    const auto ranked = [&] {
        a.Send<net::CsBossHurtSort>([](net::CsBossHurtSort&) {});
        const auto sort = a.Next<net::ScBossHurtSort>();
        return sort && !sort->player.empty() ? sort->player[0]->hurt : -1;
    };
    EXPECT_EQ(fight(false, 100), 3) << "less damage than it reported";
    EXPECT_EQ(fight(true, 500), 3) << "a win while the boss stands";
    EXPECT_EQ(ranked(), 0) << "neither fight's damage counts";
    EXPECT_EQ(fight(false, 500), 0) << "a loss that fits the fight";
    EXPECT_EQ(ranked(), 500);
}

TEST_F(RewardMail, TheBossStaysClosedWhenItsScheduleDoesNotNameTheTime) {
    Player a(server->port());
    ASSERT_TRUE(a.Enter(store, "alice"));
    a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Owls"; });
    ASSERT_TRUE(a.Next<net::ScUnionCreate>());
    const int32_t at = (TimeOfDay() + 60) % 86400;
    // The server-local week day a minute on (1 Monday .. 7 Sunday; 1970-01-01 was a Thursday).
    const int64_t day = Local(61) / 86400;
    const auto weekday = static_cast<int8_t>((day + 3) % 7 + 1);
    const struct {
        const char* what;
        int8_t automatic;
        std::vector<int8_t> days;
    } cases[] = {{"opened by hand only", 0, {1, 2, 3, 4, 5, 6, 7}},
                 {"not on this week day", 1, {static_cast<int8_t>(weekday % 7 + 1)}},
                 {"no week day", 1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        offset = 0;
        a.Send<net::CsUnionBossSet>([&](net::CsUnionBossSet& m) {
            m.type = 1;
            m.bossautomatic = c.automatic;
            m.openday = c.days;
            m.opentime = at;
        });
        const auto set = a.Next<net::ScUnionBossSet>();
        ASSERT_TRUE(set && set->bossinfo);
        ASSERT_EQ(set->result, 0);
        if (c.automatic == 0 || c.days.empty()) EXPECT_EQ(set->bossinfo->opentime, 0);
        else EXPECT_GT(set->bossinfo->opentime, 86400) << "the next opening is another day";
        offset = 61;
        EXPECT_FALSE(a.Next<net::ScUnionBossOpen>(300ms));
    }
}

TEST_F(RewardMail, ALabyrinthSettlementMailsTheResultToTheRolesThatEnteredTheRun) {
    server->SetAnswerSetting("labyrinth.steps", "3:3,5:60,1:60,2:60");
    Player in(server->port()), out(server->port());
    ASSERT_TRUE(in.Enter(store, "walker") && out.Enter(store, "stayer"));
    in.Send<net::CsMazeEnterScene>([](net::CsMazeEnterScene&) {});
    const auto entered = in.Next<net::ScMazeEnterScene>();
    ASSERT_TRUE(entered);
    ASSERT_EQ(entered->result, 0);

    // On no layer at the first level, behind the four robots: fifth, in the keep area, with its 200 gold.
    const auto mail = NextMail(in, 201, 10000ms);
    ASSERT_TRUE(mail) << "the settlement step comes three seconds after the start";
    EXPECT_EQ(mail->content, "1-0-2-5");
    ASSERT_EQ(mail->attachment.size(), 1u);
    EXPECT_EQ(mail->attachment[0]->itemTypeId, 1);
    EXPECT_EQ(mail->attachment[0]->num, 200u);
    EXPECT_FALSE(NextMail(out, 201, 300ms)) << "a role that did not enter gets none";
    EXPECT_GE(Collect(in, mail->mailId), 200);
}

}  // namespace
}  // namespace devservertest
