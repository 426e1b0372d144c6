// The composed client's union against the development server, with a second player: the client founds a union at
// the server's price, the second player joins it, the join is told to the client and written into its union chat,
// a title given to the second player leaves the client's own title alone, and the second player's boss damage is
// bounded by the server until it fells the boss, which the client hears of, and a member going offline and back
// online is shown so. The boss fight's end is reported once, whether the server's close or the stage's clear comes
// first, and a fight the boss fell in reads won, however long the server is silent after the stage's clear.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "devserver/GamePlayer.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chat/Module_Chat.h"
#include "features/login/Module_TalkingData.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group24_Union.h"
#include "stage/levels/Level_PveUnionBoss.h"
#include "ui/window/Window.h"

namespace {

using guild::Module_Union;
using namespace std::chrono_literals;

using UnionAgainstDevServer = clienttest::DevServerClient;

// The client fights its union's boss, which a second member fells: the end reaches the server once, however the
// server's close and the stage's clear (the stage script's end, called here as the script calls it) are ordered.
class UnionBossEnd : public clienttest::DevServerClient {
protected:
    enum class Order {
        CloseFirst,
        ClearFirst,
        // The server is slow with the blow that fells the boss: the stage is cleared and its result sent before the
        // server tells the client anything, the boss's fall, the close or the answer. It holds them until the
        // client has played past the wait a finished stage allows, or for a second of real time: a client that
        // keeps to real time while it awaits the answer plays about a second meanwhile.
        ClearLongBeforeTheServerTells,
    };

    int Reports() const {
        const std::string log = ServedLog("union boss result");
        int n = 0;
        for (std::size_t at = log.find("union boss result"); at != std::string::npos;
             at = log.find("union boss result", at + 1))
            ++n;
        return n;
    }

    void FightUntilTheBossFalls(Order order) {
        const auto later = std::make_shared<std::atomic<int64_t>>(0);
        game->SetClock(
            [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
        // The slow server: `clearedAt` is the client's played time at the clear, once the server holds.
        const auto holding = std::make_shared<std::atomic<bool>>(false);
        const auto clearedAt = std::make_shared<std::atomic<int64_t>>(-1);
        if (order == Order::ClearLongBeforeTheServerTells)
            game->Also<net::CsUnionBossHurt>(
                [holding, clearedAt](devserver::GameServer::Client&, net::CsUnionBossHurt&) {
                    holding->store(true);
                    const auto cleared = [&] { return clearedAt->load() >= 0; };
                    for (const auto bound = std::chrono::steady_clock::now() + 10s;
                         !cleared() && std::chrono::steady_clock::now() < bound;)
                        std::this_thread::sleep_for(1ms);
                    if (!cleared()) return;
                    const auto gaveUp = std::chrono::nanoseconds(clearedAt->load()) +
                                        std::chrono::seconds(stage::Level_PVE::PVE_SETTLEMENT_TIMEOUT + 1);
                    for (const auto bound = std::chrono::steady_clock::now() + 1s;
                         clienttest::ClientRun::PlayedTime() < gaveUp && std::chrono::steady_clock::now() < bound;)
                        std::this_thread::sleep_for(1ms);
                });
        const auto toasts = clienttest::ClientRun::Toasts(this);
        ASSERT_TRUE(LogIn());
        const auto unions = Module_Union::instance();
        ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); })) << ServedLog();
        unions->CreateUnion("Owls");
        ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
        unions->OpenBoss();
        ASSERT_TRUE(RunUntil([&] { return unions->BossInfo() && unions->BossInfo()->bossstate == 1; })) << ServedLog();
        unions->EnterBoss();
        std::shared_ptr<stage::Level_PveUnionBoss> fight;
        ASSERT_TRUE(RunUntil([&] {
            const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            fight = std::dynamic_pointer_cast<stage::Level_PveUnionBoss>(level::Level::current);
            return fight && hud && hud->actived() && !level::Level::loading && UnionBossGuild().m_bossOpen;
        })) << "in the boss fight";

        devservertest::Player bob(game->port());
        ASSERT_TRUE(bob.Enter(store, "bob"));
        const int64_t id = unions->UnionBaseInfo()->id;
        bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
        const auto joined = bob.Next<net::ScUnionAdd>();
        ASSERT_TRUE(joined && joined->result == 0);
        bob.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = unions->BossInfo()->bossid; });
        ASSERT_TRUE(bob.Next<net::ScUnionBossKill>());
        *later = 600;
        bob.Send<net::CsUnionBossHurt>([&](net::CsUnionBossHurt& m) { m.myhurt = unions->BossInfo()->remianblood; });
        if (order == Order::ClearLongBeforeTheServerTells) {
            ASSERT_TRUE(RunUntil([&] { return holding->load(); })) << ServedLog();
            clearedAt->store(clienttest::ClientRun::PlayedTime().count());
            fight->OnStageClear(nullptr);
            ASSERT_TRUE(RunUntil([&] { return Reports() == 1; })) << "the clear ends the fight" << ServedLog();
            ASSERT_TRUE(bob.Next<net::ScUnionBossClose>()) << ServedLog();
        } else {
            // The server has closed the boss once the second member hears it; the client has not run since.
            ASSERT_TRUE(bob.Next<net::ScUnionBossClose>()) << ServedLog();
            if (order == Order::CloseFirst) {
                ASSERT_TRUE(RunUntil([&] { return Reports() == 1; })) << "the close ends the fight" << ServedLog();
                fight->OnStageClear(nullptr);
            } else {
                fight->OnStageClear(nullptr);
                ASSERT_TRUE(RunUntil([&] { return Reports() == 1; })) << "the clear ends the fight" << ServedLog();
            }
        }
        std::shared_ptr<battleui::Window_Settlement> result;
        ASSERT_TRUE(RunUntil([&] {
            result = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            return result && result->actived();
        })) << ServedLog("union boss");
        // One more round trip: whatever the client sent before it has been answered.
        bool heard = false;
        core::EventManager::AddModuleListener(Module_Union::EventUnionInterglSelf,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Union>>(
                                                  this, &heard,
                                                  [&heard](core::ModuleEventOf<Module_Union>&) { heard = true; }));
        unions->GetSelfIntergel();
        ASSERT_TRUE(RunUntil([&] { return heard; }));
        core::EventManager::RemoveTarget(this);
        EXPECT_EQ(Reports(), 1) << ServedLog("union boss result");
        EXPECT_NE(ServedLog("union boss result").find("answered 0"), std::string::npos);
        EXPECT_TRUE(result->m_bossWin && result->m_bossWin->activeSelf()) << "a won fight reads won";
        EXPECT_FALSE(result->m_bossLose && result->m_bossLose->activeSelf());
        const auto notice = result->gameObject()->Find("winBoss_panel/content/notice_Img/notice_Txt");
        ASSERT_TRUE(notice && notice->GetComponent<engine::Text>());
        EXPECT_EQ(notice->GetComponent<engine::Text>()->text(), "The boss has fallen");
        for (const auto& t : *toasts) EXPECT_EQ(t.find("could not be settled"), std::string::npos) << t;
    }

    static stage::UnionBossGuild& UnionBossGuild() { return stage::UnionBossGuild::Get(); }
};

TEST_F(UnionBossEnd, TheServersCloseThenTheStageClearIsReportedOnceAndReadsWon) {
    FightUntilTheBossFalls(Order::CloseFirst);
}

TEST_F(UnionBossEnd, TheStageClearThenTheServersCloseIsReportedOnceAndReadsWon) {
    FightUntilTheBossFalls(Order::ClearFirst);
}

TEST_F(UnionBossEnd, AClearTheServerIsLongSilentAfterStillSettlesWon) {
    FightUntilTheBossFalls(Order::ClearLongBeforeTheServerTells);
}

TEST_F(UnionAgainstDevServer, ASecondPlayerJoinsTheClientsUnion) {
    // The server's clock, moved on by the test; shared, as the server may read it until it stops.
    const auto later = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(unions && me);
    // The role starts without a union and with the server's founding price.
    ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); })) << ServedLog();
    EXPECT_EQ(unions->inUnion(), -1);
    const uint32_t gold = me->coinCount();

    unions->CreateUnion("Wolves");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
    EXPECT_EQ(unions->inUnion(), 0);
    EXPECT_EQ(unions->UnionBaseInfo()->unionname, "Wolves");
    EXPECT_EQ(me->roleInfo()->leagueID, static_cast<uint64_t>(unions->UnionBaseInfo()->id));
    ASSERT_TRUE(RunUntil([&] { return me->coinCount() == gold - unions->createUnionInfo[0]->price; }));

    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    // A second union of the same name is refused.
    bob.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
    const auto refused = bob.Next<net::ScUnionCreate>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->result, 0);

    const int64_t id = unions->UnionBaseInfo()->id;
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) {
        m.unionid = id;
        m.type = 0;
    });
    const auto joined = bob.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->baseinfo);
    EXPECT_EQ(joined->result, 0);
    EXPECT_EQ(joined->baseinfo->playernum, 2);

    // The client hears of the new member: its list, the union's count and a line in the union chat.
    ASSERT_TRUE(RunUntil([&] { return unions->IsUnionMember(rb); })) << ServedLog();
    EXPECT_EQ(unions->UnionBaseInfo()->playernum, 2);
    ASSERT_FALSE(unions->m_unionDynamic().empty());
    EXPECT_EQ(unions->m_unionDynamic().back()->str, "bob");
    const auto chat = chat::Module_Chat::instance();
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->m_unionChat.empty());

    // Made vice president: the member's title changes, the client stays president.
    unions->ChangeTitle(static_cast<int64_t>(rb), 1);
    std::shared_ptr<net::ScPlayerTitleChange> changed;
    RunUntil([&] { return (changed = bob.Next<net::ScPlayerTitleChange>(1ms)) != nullptr; });
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->title, 1);
    ASSERT_TRUE(RunUntil([&] { return unions->GetUnionPlayer(rb)->title == 1; }));
    EXPECT_EQ(unions->inUnion(), 0);

    // The boss: opened by the president; a report of more than the second player could deal since the grant is
    // refused and counts nothing, one it could deal counts in full.
    unions->OpenBoss();
    ASSERT_TRUE(RunUntil([&] { return unions->BossInfo() && unions->BossInfo()->bossstate == 1; })) << ServedLog();
    const int32_t full = unions->BossInfo()->remianblood;
    bob.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = unions->BossInfo()->bossid; });
    const auto fight = bob.Next<net::ScUnionBossKill>();
    ASSERT_TRUE(fight);
    EXPECT_EQ(fight->result, 0);
    bob.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 2000000000; });
    ASSERT_TRUE(RunUntil([&] { return ServedLog().find("boss damage 2000000000 of role") != std::string::npos; }))
        << ServedLog();
    bob.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 1000; });
    const auto hurt = bob.Next<net::ScUnionBossHurt>();
    ASSERT_TRUE(hurt);
    EXPECT_EQ(hurt->remiablood, full - 1000);
    ASSERT_TRUE(RunUntil([&] { return unions->BossInfo()->remianblood == hurt->remiablood; }));

    // Long enough later the second player fells it: the client hears of the kill, then of the close.
    bool killed = false;
    core::EventManager::AddModuleListener(Module_Union::EventBossKillCool,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Union>>(
                                              this, &killed, [&](core::ModuleEventOf<Module_Union>&) {
                                                  killed = unions->BossInfo()->bossstate == 1;
                                              }));
    *later = 600;
    bob.Send<net::CsUnionBossHurt>([&](net::CsUnionBossHurt& m) { m.myhurt = full; });
    ASSERT_TRUE(RunUntil([&] { return killed; })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return unions->BossInfo()->bossstate == 0; })) << ServedLog();

    // A member going offline and coming back online is told to the client.
    uint64_t rc = 0;
    const auto state = [&] {
        const auto m = unions->GetUnionPlayer(rc);
        return m && m->info ? m->info->state : -1;
    };
    {
        devservertest::Player cat(game->port());
        rc = cat.Enter(store, "cat");
        ASSERT_TRUE(rc);
        cat.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
        const auto added = cat.Next<net::ScUnionAdd>();
        ASSERT_TRUE(added);
        ASSERT_EQ(added->result, 0);
        ASSERT_TRUE(RunUntil([&] { return state() == 1; })) << ServedLog();
    }
    ASSERT_TRUE(RunUntil([&] { return state() == 0; })) << ServedLog();
    devservertest::Player back(game->port());
    ASSERT_TRUE(back.EnterAgain(store, "cat"));
    ASSERT_TRUE(RunUntil([&] { return state() == 1; })) << ServedLog();

    // The client's pets came with the game: the sample pet, fighting once asked.
    const auto pets = pet::Module_Pet::instance();
    ASSERT_TRUE(pets && pets->Contains(2001)) << ServedLog();
    auto status = net::PacketObject::Create<net::CsPetStatus>();
    status->petId = pets->GetPet(2001)->ItemID;
    status->status = 1;
    net::Session::instance()->Send(status);
    ASSERT_TRUE(RunUntil([&] { return pets->FightingPetID() == 2001; })) << ServedLog();
}

// The client fights its union's boss: the HUD shows the boss time, and drops it when the boss closes (felled by a
// second member); the fight's begin and end reach the analytics library, the outside world here.
TEST_F(UnionAgainstDevServer, TheBossFightsHudDropsTheBossTimeWhenTheBossClosesAndTheFightIsReported) {
    const auto later = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
    std::vector<login::AnalyticsCall> reports;
    login::TalkingDataManager::library.Set([&reports](const login::AnalyticsCall& c) {
        if (c.op.rfind("mission", 0) == 0) reports.push_back(c);
    });
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Owls");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
    unions->OpenBoss();
    ASSERT_TRUE(RunUntil([&] { return unions->BossInfo() && unions->BossInfo()->bossstate == 1; })) << ServedLog();

    reports.clear();
    unions->EnterBoss();
    std::shared_ptr<battleui::Window_Combat> hud;
    ASSERT_TRUE(RunUntil([&] {
        hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
        return hud && hud->actived() && hud->m_bossTimeObj && hud->m_bossTimeObj->activeSelf();
    })) << "the HUD with the boss time";
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().op, "missionBegin");
    const std::string stage = reports.front().args.at(0);

    devservertest::Player bob(game->port());
    ASSERT_TRUE(bob.Enter(store, "bob"));
    const int64_t id = unions->UnionBaseInfo()->id;
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
    const auto joined = bob.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->result == 0);
    bob.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = unions->BossInfo()->bossid; });
    ASSERT_TRUE(bob.Next<net::ScUnionBossKill>());
    bool closed = false;
    core::EventManager::AddModuleListener(Module_Union::EventUnionBossClose,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Union>>(
                                              this, &closed,
                                              [&closed](core::ModuleEventOf<Module_Union>&) { closed = true; }));
    *later = 600;
    bob.Send<net::CsUnionBossHurt>([&](net::CsUnionBossHurt& m) { m.myhurt = unions->BossInfo()->remianblood; });
    ASSERT_TRUE(RunUntil([&] { return closed; })) << ServedLog();
    Frame();
    EXPECT_FALSE(hud->m_bossTimeObj->activeSelf()) << "the boss time goes with the boss";
    // The stage ends once the boss has closed: its end is reported for the same stage.
    EXPECT_TRUE(RunUntil([&] {
        return std::any_of(reports.begin(), reports.end(), [&](const login::AnalyticsCall& c) {
            return c.op != "missionBegin" && !c.args.empty() && c.args[0] == stage;
        });
    })) << ServedLog();
    core::EventManager::RemoveTarget(this);
    login::TalkingDataManager::library.Reset();
}

}  // namespace
