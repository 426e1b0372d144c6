// The development server's welfare recharge lists met on a game connection: the game day's own list starts afresh
// on a new game day while the total and the days keep what was counted and claimed, and a claim from a connection
// that has not entered the game is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "GamePlayer.h"
#include "ServedGame.h"
#include "StepUntil.h"
#include "devserver/DevStore.h"
#include "net/messages/Group26_Welfare.h"
#include "net/messages/Records.h"

namespace {

using devservertest::Player;

constexpr int32_t kRecharged = 7, kRechargeDays = 8, kTodaysRecharge = 9;

int64_t GameDay() {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return (now - 5 * 3600) / 86400;
}

class WelfareAnswers : public devservertest::ServedGame {
protected:
    std::shared_ptr<net::PWeflareInfo> Entry(Player& p, int32_t id) {
        p.Send<net::CsWeflareInfo>([](net::CsWeflareInfo&) {});
        const auto list = p.Next<net::ScWeflareInfo>();
        if (list)
            for (const auto& e : list->info)
                if (e && e->id == id) return e;
        return nullptr;
    }
    static int8_t State(const std::shared_ptr<net::PWeflareInfo>& e, int32_t index) {
        for (const auto& r : e ? e->rewardid : decltype(e->rewardid){})
            if (r && r->index == index) return r->state;
        return -1;
    }
    static int8_t Claim(Player& p, int32_t id, int32_t index) {
        p.Send<net::CsWeflareGet>([&](net::CsWeflareGet& m) {
            m.id = id;
            m.index = index;
        });
        const auto r = p.Next<net::ScWeflareGet>();
        return r ? r->result : -1;
    }
};

TEST_F(WelfareAnswers, ANewGameDayStartsTheDaysOwnRechargeListAfresh) {
    uint64_t roleId = 0;
    {
        Player first(server->port());
        roleId = first.Enter(store, "Payer");
        ASSERT_NE(roleId, 0u);
    }
    // Yesterday the role recharged 60 and claimed the total's first row and the day's row.
    const auto stored = store.LoadState(roleId, "welfare");
    ASSERT_TRUE(stored);
    auto state = nlohmann::json::parse(*stored);
    const int64_t yesterday = GameDay() - 1;
    state["recharged"] = 60;
    state["rechargeDays"] = 1;
    state["rechargeDay"] = yesterday;
    state["todayRecharged"] = 60;
    state["taken"] = {"7:1", "9:1@" + std::to_string(yesterday)};
    ASSERT_TRUE(store.SaveState(roleId, "welfare", state.dump()));

    Player p(server->port());
    ASSERT_TRUE(p.EnterAgain(store, "Payer"));
    const auto today = Entry(p, kTodaysRecharge);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->money, 0);
    EXPECT_EQ(State(today, 1), 0);
    EXPECT_GT(today->closetime, today->opentime) << "the day's entry ends with the game day";
    EXPECT_NE(Claim(p, kTodaysRecharge, 1), 0) << "nothing recharged today";

    const auto total = Entry(p, kRecharged);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->money, 60);
    EXPECT_EQ(State(total, 1), 2);
    EXPECT_NE(Claim(p, kRecharged, 1), 0) << "claimed already";
    const auto days = Entry(p, kRechargeDays);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->achievemax, 1);
    EXPECT_EQ(State(days, 1), 1);
    EXPECT_EQ(State(days, 2), 0);

    // Logged in but not in the game: no claim.
    Player outside(server->port());
    const auto account = store.Guest("Payer");
    ASSERT_TRUE(account);
    const std::string ticket = store.IssueTicket(account->id);
    outside.Send<net::CsLogin>([&](net::CsLogin& m) {
        m.accId = account->id;
        m.tick = ticket;
    });
    ASSERT_TRUE(outside.Next<net::ScLogin>());
    outside.Send<net::CsWeflareGet>([](net::CsWeflareGet& m) {
        m.id = kRechargeDays;
        m.index = 1;
    });
    const auto refused = [&] {
        const auto log = server->log();
        return std::any_of(log.begin(), log.end(), [](const auto& l) {
            return l.find("a welfare claim before entering") != std::string::npos;
        });
    };
    ASSERT_TRUE(StepUntil(refused, [] { std::this_thread::yield(); }));
    EXPECT_EQ(State(Entry(p, kRechargeDays), 1), 1);
    // The entered role's own claim is granted.
    EXPECT_EQ(Claim(p, kRechargeDays, 1), 0);
    EXPECT_EQ(State(Entry(p, kRechargeDays), 1), 2);
}

}  // namespace
