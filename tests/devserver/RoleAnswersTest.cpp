// The development server's answers to a role's own requests, met on a game connection as the client sends them:
// a stage costs its fatigue and a won event run counts its try, both refused once used up; a first win pays its
// stars' experience beside the stage's; fatigue and sweep tickets are bought at the server's own prices a few times
// a day; packs open into their contents; the role page renames, introduces, wears a held head frame and redeems a
// gift code once; and the next entry carries it all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GamePlayer.h"
#include "ServedGame.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"

namespace {

namespace fs = std::filesystem;
using devservertest::Player;

class RoleAnswers : public devservertest::ServedGame {
protected:
    void SetUp() override {
        ServedGame::SetUp();
        clock.emplace(*server);
    }
    // A new role made on a first connection; `change` then changes its stored record before it enters again.
    std::unique_ptr<Player> Enter(const std::string& name, const std::function<void(devserver::Role&)>& change = {}) {
        uint64_t roleId = 0;
        {
            Player first(server->port());
            roleId = first.Enter(store, name);
        }
        EXPECT_NE(roleId, 0u);
        auto account = store.Guest(name);
        auto role = account ? store.RoleOf(account->id) : std::nullopt;
        EXPECT_TRUE(role);
        if (role && change) {
            change(*role);
            store.UpdateRole(*role);
        }
        this->roleId = roleId;
        auto p = std::make_unique<Player>(server->port());
        entered = p->EnterAgain(store, name);
        EXPECT_TRUE(entered);
        return p;
    }
    int8_t Start(Player& p, uint16_t task) {
        p.Send<net::CsChaseTaskStart>([&](net::CsChaseTaskStart& m) { m.taskId = task; });
        const auto r = p.Next<net::ScChaseTaskStart>();
        return r ? r->result : int8_t{-1};
    }
    bool Win(Player& p) {
        // A won run carries statistics of a fight its stage could hold, fought for its time, or the server refuses it.
        clock->Pass(30.0f);
        p.Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) {
            m.state = 0;
            m.overData = devservertest::SampleStageWin();
        });
        const auto r = p.Next<net::ScChaseTaskOver>();
        return r && r->result == 0;
    }

    uint64_t roleId = 0;
    std::shared_ptr<net::ScRoleInfo> entered;
    std::optional<devservertest::TestClock> clock;
};

TEST_F(RoleAnswers, AStageCostsItsFatigueAndAWonEventRunCountsItsTryUpToTheLimit) {
    auto p = Enter("Runner");
    EXPECT_EQ(entered->role->fatigue, 100);
    // The event's stages open when the client asks for the events (event level 50 allows three tries).
    p->Send<net::CsChaseActiveState>([](net::CsChaseActiveState&) {});
    ASSERT_TRUE(p->Next<net::ScChaseActiveState>());
    uint16_t fatigue = 100;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Start(*p, 31), 0);
        const auto change = p->Next<net::ScRoleFatigueChange>();
        ASSERT_TRUE(change);
        EXPECT_EQ(change->curFatigue, fatigue - 6) << "the task's fatigue, taken at the start";
        fatigue = change->curFatigue;
        ASSERT_TRUE(Win(*p));
        p->Send<net::CsChaseActiveState>([](net::CsChaseActiveState&) {});
        const auto events = p->Next<net::ScChaseActiveState>();
        ASSERT_TRUE(events && events->states.size() == 1 && events->states[0]);
        EXPECT_EQ(events->states[0]->crossCount, run);
    }
    EXPECT_EQ(Start(*p, 31), 2) << "no tries left for the event";
    // A lost campaign run still paid for its start.
    ASSERT_EQ(Start(*p, 1), 0);
    p->Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) { m.state = 1; });
    ASSERT_TRUE(p->Next<net::ScChaseTaskOver>());
    p.reset();
    auto again = std::make_unique<Player>(server->port());
    const auto info = again->EnterAgain(store, "Runner");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->role->fatigue, 100 - 4 * 6) << "the next entry carries the fatigue left";
}

// A first win with three stars pays the stage's experience and that of each star earned (the sample's first task:
// 50 for the stage, 10, 10 and 0 for its stars); a second win earns no star and pays the stage's alone, which takes
// the role past 100, where level 2 starts.
TEST_F(RoleAnswers, AFirstThreeStarWinGivesTheStarsExperienceBesideTheStages) {
    auto p = Enter("Starry");
    const auto stored = [&] { return store.RoleOf(store.Guest("Starry")->id); };
    struct Run {
        uint8_t stars;
        uint32_t starExp, exp;
        int32_t level;
    } runs[] = {{3, 20, 70, 1}, {0, 0, 120, 2}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.exp);
        ASSERT_EQ(Start(*p, 1), 0);
        clock->Pass(30.0f);
        p->Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) {
            m.state = 0;
            m.overData = devservertest::SampleStageWin();
        });
        const auto change = p->Next<net::ScRoleExprChange>();
        const auto over = p->Next<net::ScChaseTaskOver>();
        ASSERT_TRUE(change && over && over->reward);
        ASSERT_EQ(over->result, 0);
        EXPECT_EQ(over->overStarRewards.size(), run.stars);
        uint32_t starExp = 0;
        for (const auto& star : over->overStarRewards) starExp += star ? static_cast<uint32_t>(star->expr) : 0;
        EXPECT_EQ(starExp, run.starExp) << "what the new stars say they give";
        EXPECT_EQ(over->reward->expr, 50);
        EXPECT_EQ(change->expr, run.exp);
        const auto role = stored();
        ASSERT_TRUE(role);
        EXPECT_EQ(role->exp, run.exp);
        EXPECT_EQ(role->level, run.level);
    }
}

TEST_F(RoleAnswers, AStageIsRefusedWithoutItsFatigueAndANewDayFillsItUp) {
    Enter("Tired");
    const int64_t today =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() /
        86400;
    struct Case {
        int64_t day;
        uint16_t fatigue;
        int8_t start;
    } cases[] = {{today, 5, 1}, {today - 1, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Five fatigue kept on that day; the story stage costs six.
        ASSERT_TRUE(store.SaveState(roleId, "campaign",
                                    "task 1 1 0 0 0 0\nfatigue 5\nbought " + std::to_string(c.day) + " 5\n"));
        Player p(server->port());
        const auto info = p.EnterAgain(store, "Tired");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->role->fatigue, c.fatigue);
        EXPECT_EQ(Start(p, 1), c.start) << "1: not enough fatigue";
    }
}

TEST_F(RoleAnswers, FatigueAndSweepTicketsAreBoughtAtTheServersPricesUpToTheDaysLimit) {
    auto p = Enter("Buyer", [](devserver::Role& r) { r.diamond = 300; });
    // Fatigue: five a day at 10, 20, then 50 diamonds, 60 each.
    const int expected[][3] = {{0, 160, 290}, {0, 220, 270}, {0, 280, 220}, {0, 340, 170}, {0, 400, 120}};
    for (const auto& [result, fatigue, diamonds] : expected) {
        p->Send<net::CsRoleBuyFatigue>([](net::CsRoleBuyFatigue&) {});
        const auto money = p->Next<net::ScRoleMoneyInfo>();
        const auto r = p->Next<net::ScRoleBuyFatigue>();
        ASSERT_TRUE(money && r);
        EXPECT_EQ(r->result, result);
        EXPECT_EQ(r->curFatigue, fatigue);
        EXPECT_EQ(money->num, static_cast<uint32_t>(diamonds));
    }
    p->Send<net::CsRoleBuyFatigue>([](net::CsRoleBuyFatigue&) {});
    auto refused = p->Next<net::ScRoleBuyFatigue>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, 1) << "none left today";
    EXPECT_EQ(refused->curFatigue, 400);
    p->Send<net::CsChaseInfo>([](net::CsChaseInfo&) {});
    const auto chase = p->Next<net::ScChaseInfo>();
    ASSERT_TRUE(chase);
    EXPECT_EQ(chase->fatigueBuyNum, 5);
    EXPECT_GT(chase->restTime, 0u);

    // Sweep tickets: ten for 20, then 40 diamonds; 120 diamonds left pay for three.
    const int sweeps[][2] = {{0, 100}, {0, 60}, {0, 20}, {2, 20}};
    for (const auto& [result, diamonds] : sweeps) {
        p->Send<net::CsBuyMoppingUp>([](net::CsBuyMoppingUp&) {});
        if (result == 0) {
            // The tickets are in the bag before the answer that the panel redraws on.
            const auto added = p->Next<net::ScRoleAddItem>();
            ASSERT_TRUE(added);
            EXPECT_EQ(added->itemTypeId, 602);
            EXPECT_EQ(added->num, 10u);
        }
        const auto r = p->Next<net::ScBuyMoppingUp>();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->result, result);
    }
    p.reset();
    Player again(server->port());
    const auto info = again.EnterAgain(store, "Buyer");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->role->fatigue, 400);
    EXPECT_EQ(info->role->dayBuySweepTimes, 3);
    EXPECT_EQ(info->role->diamond, 20u);
}

TEST_F(RoleAnswers, APackOpensIntoItsContentsAndOnlyAHeldPackOpens) {
    Enter("Opener");
    auto bag = store.LoadState(roleId, "bag");
    ASSERT_TRUE(bag);
    // Two item packs, a gold bag and a strengthen stone, as the server keeps the bag.
    ASSERT_TRUE(store.SaveState(roleId, "bag",
                                *bag + "900 603 2 0 0 0 0 0 0 0 0 0\n901 604 1 0 0 0 0 0 0 0 0 0\n"
                                       "902 10101 4 0 0 0 0 0 0 0 0 0\n"));
    Player p(server->port());
    const auto info = p.EnterAgain(store, "Opener");
    ASSERT_TRUE(info);
    const auto use = [&](uint64_t id, uint16_t num) {
        p.Send<net::CsRoleUseProp>([&](net::CsRoleUseProp& m) {
            m.itemId = id;
            m.num = num;
        });
        return p.Next<net::ScRoleUseProp>();
    };
    const auto opened = use(900, 2);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->result, 0);
    ASSERT_EQ(opened->rewards.size(), 3u);
    EXPECT_EQ(opened->rewards[0]->itemTypeId, 602);
    EXPECT_EQ(opened->rewards[0]->num, 4u) << "two of each for two packs";
    EXPECT_EQ(opened->rewards[2]->itemTypeId, 1);
    EXPECT_EQ(opened->rewards[2]->num, 1000u);
    const auto gold = use(901, 1);
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->result, 0);
    struct Case {
        uint64_t id;
        uint16_t num;
        int8_t result;
    } refused[] = {{900, 1, 1} /* used up */, {901, 1, 1}, {902, 1, 2} /* not a pack */, {999, 1, 1}, {902, 0, 1}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.id);
        const auto r = use(c.id, c.num);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->result, c.result);
    }
    p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo&) {});
    const auto after = p.Next<net::ScRoleBagInfo>();
    ASSERT_TRUE(after);
    uint32_t tickets = 0, packs = 0;
    for (const auto& item : after->itemInfo) {
        if (item->itemTypeId == 602) tickets += item->num;
        if (item->itemTypeId == 603 || item->itemTypeId == 604) packs += item->num;
    }
    EXPECT_EQ(tickets, 3u + 4u) << "a new role's three and the packs' four";
    EXPECT_EQ(packs, 0u);
    p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo&) {});
    EXPECT_EQ(store.RoleOf(store.Guest("Opener")->id)->coin, info->role->coin + 1000 + 1000);
}

TEST_F(RoleAnswers, TheRolePageRenamesIntroducesWearsAHeldFrameAndRedeemsACodeOnce) {
    Enter("Page");
    Enter("Taken");
    auto p = Enter("Namer");
    const auto rename = [&](const std::string& name) {
        p->Send<net::CsRoleNameUpdate>([&](net::CsRoleNameUpdate& m) { m.newName = name; });
        const auto r = p->Next<net::ScRoleNameUpdate>();
        return r ? r->result : int8_t{-1};
    };
    // The first rename is free, the next costs the announced 100 diamonds (a new role has 100), then none is paid.
    const std::pair<std::string, int8_t> names[] = {{"Taken", 1},   {"a b", 2},   {"x", 2},    {"Namer", 2},
                                                    {"Renamed", 0}, {"Again", 0}, {"Third", 3}};
    for (const auto& [name, result] : names) EXPECT_EQ(rename(name), result) << name;

    const auto intro = [&](const std::string& text) {
        p->Send<net::CsRoleIntroUpdate>([&](net::CsRoleIntroUpdate& m) { m.newIntro = text; });
        const auto r = p->Next<net::ScRoleIntroUpdate>();
        return r ? r->result : int8_t{-1};
    };
    EXPECT_EQ(intro(std::string(41, 'x')), 1) << "too long";
    EXPECT_EQ(intro("line\nbreak"), 1);
    EXPECT_EQ(intro("Hello there"), 0);

    const auto head = [&](int16_t frame) {
        p->Send<net::CsRoleHeadChange>([&](net::CsRoleHeadChange& m) { m.head = frame; });
        const auto r = p->Next<net::ScRoleHeadChange>();
        return r ? r->result : int8_t{-1};
    };
    EXPECT_EQ(head(9101), 1) << "a frame the role does not hold";
    EXPECT_EQ(head(601), 1) << "not a frame";
    const auto redeem = [&](const std::string& code) {
        p->Send<net::CsSystemCodeReward>([&](net::CsSystemCodeReward& m) { m.code = code; });
        return p->Next<net::ScSystemCodeReward>();
    };
    const auto gift = redeem("WELCOME2027");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->result, 0);
    ASSERT_TRUE(gift->reward);
    EXPECT_EQ(gift->reward->coin, 2000);
    EXPECT_EQ(gift->reward->rewardList.size(), 2u);
    EXPECT_EQ(redeem("WELCOME2027")->result, 2) << "once per role";
    EXPECT_EQ(redeem("welcome")->result, 1);
    EXPECT_EQ(head(9101), 0) << "the frame the gift gave";

    p.reset();
    Player again(server->port());
    const auto info = again.EnterAgain(store, "Page");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->role->roleName, "Page") << "another role is untouched";
    // The guest's account keeps its name; its role is the renamed one.
    Player third(server->port());
    const auto renamed = third.EnterAgain(store, "Namer");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->role->roleName, "Again");
    EXPECT_EQ(renamed->role->updateNameTimes, 2u);
    EXPECT_EQ(renamed->role->sign, "Hello there");
    EXPECT_EQ(renamed->role->headBox, 9101);
    EXPECT_EQ(renamed->role->diamond, 50u) << "100, less the second rename, and the gift's 50";
}

}  // namespace
