// The bordlands module on the composed client: the open window, entering, the win replies, detection, the rank
// rows and the object states, against a scripted game server that sees its requests.
#include "BordlandsFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Window_Bordlands.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window_Alert.h"

namespace bordlandstest {
namespace {

using bordlands::BorderRankData;
using bordlands::BordlandsCreature;

// The table walks across both bounds by one second each way. Each OpenTime call replaces the
// former server time, so the cases do not build on each other.
TEST_F(BordlandsTest, TheOpenWindowIncludesBothBounds) {
    EXPECT_FALSE(module->isValidBordlandTime()) << "no open time yet";
    const struct {
        uint32_t server;
        bool open;
    } cases[] = {{999, false}, {1000, true}, {1500, true}, {2000, true}, {2001, false}};
    for (const auto& c : cases) {
        OpenTime(1000, 2000, c.server);
        EXPECT_EQ(module->isValidBordlandTime(), c.open) << c.server;
    }
    OpenTime(1000, 2000, 1998);
    Frames(20, 0.1f);  // two seconds later the estimate is 2000, still open
    EXPECT_TRUE(module->isValidBordlandTime());
    // Ten more frames of 0.1 s bring the estimate from 2000 to 2001, one past the end, with no new
    // message from the server.
    Frames(10, 0.1f);
    EXPECT_FALSE(module->isValidBordlandTime());

    // The time had run out above, so the window is opened again first. The end message then splits
    // the two checks: the clock still lies between the bounds, but isValidBordland also heeds the
    // reported end.
    OpenTime(1000, 2000, 1500);
    module->_Packet(*Make<net::ScNmlSceneOver>());
    EXPECT_TRUE(module->isValidBordlandTime());
    EXPECT_FALSE(module->isValidBordland()) << "the server reported the end";
}

TEST_F(BordlandsTest, EnterAsksOnlyWhenOpenOrARewardIsHeld) {
    // A window can be found among the opened ones without being active, so both conditions are
    // asked.
    const auto alertShown = [] {
        const auto alert = ui::Window::GetOpenedWindow<ui::Window_Alert>();
        return alert && alert->actived();
    };
    // Having no open time differs from being closed: here Enter stays silent, while the closed
    // case below shows the alert.
    module->Enter();
    EXPECT_TRUE(Requests().empty()) << "no open time: nothing";
    EXPECT_FALSE(alertShown());

    OpenTime(1000, 2000, 2500);
    module->Enter();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Until(alertShown)) << "closed: the alert";
    ui::Window::Hide(ui::Window_Alert::kName, true);

    OpenTime(1000, 2000, 1500);
    module->Enter();
    EXPECT_EQ(Requests(), std::vector<uint16_t>{net::CsNmlEnterScene::kID});

    // The open time of 1500 still holds, so it is the end message that shuts the bordlands and the
    // held reward alone that lets the request through.
    module->_Packet(*Make<net::ScNmlSceneOver>());
    module->bordlandsSettlementReward = Make<net::PReward>();
    module->Enter();
    EXPECT_EQ(Requests(), std::vector<uint16_t>{net::CsNmlEnterScene::kID}) << "over, but a reward is held";
    // False means the role is inside. The end and the held reward from the step before still
    // stand, so the missing request comes from this flag.
    module->isLeaveBordland = false;
    module->Enter();
    EXPECT_TRUE(Requests().empty()) << "inside: the map loads without asking";
}

// The rewards are split by position: index 0 goes to the PVE module for the settlement, index 1 is
// held by the bordlands module until the map is entered.
TEST_F(BordlandsTest, AWinReplyHandsTheFirstRewardOnAndHoldsTheSecond) {
    const auto reward = [](int32_t coin) {
        auto r = Make<net::PReward>();
        r->coin = coin;
        return r;
    };
    const auto pve = stage::Module_PVE::instance();
    auto win = Make<net::ScNmlSceneFightWin>();
    win->rewards = {reward(100)};
    module->_Packet(*win);
    EXPECT_EQ(pve->settlementReward->coin, 100);
    EXPECT_FALSE(module->bordlandsSettlementReward) << "one reward: nothing held";
    EXPECT_EQ(events.back(), Module_Bordlands::EventBordlandSettlement);

    win->rewards = {reward(100), reward(7), reward(9)};
    module->_Packet(*win);
    ASSERT_TRUE(module->bordlandsSettlementReward);
    EXPECT_EQ(module->bordlandsSettlementReward->coin, 7) << "the third is ignored";
    // Changes the message's own record after it was handled. If the module had kept the pointer,
    // the held coin would turn to 8 as well.
    win->rewards[1]->coin = 8;
    EXPECT_EQ(module->bordlandsSettlementReward->coin, 7) << "a copy is held";

    // The same message is sent again with a nonzero result, and its second reward now reads 8. The
    // held one staying at 7 therefore shows that a refusal leaves it alone, while the PVE reward
    // is replaced by one of 0 coin.
    win->result = 2;
    module->_Packet(*win);
    EXPECT_EQ(pve->settlementReward->coin, 0) << "a refused win settles nothing";
    EXPECT_EQ(module->bordlandsSettlementReward->coin, 7);

    module->OnBordlandStageFail();
    EXPECT_EQ(events.back(), Module_Bordlands::EventBordlandSettlement);
}

// The costs are indexed by detections already made: with prices 100 and 200, DetectCost(0) is the
// first price, DetectCost(1) the second and DetectCost(2) null. The server's detectTime of 1 means
// one is used up, so the next costs 200.
TEST_F(BordlandsTest, DetectionsCountUntilTheCostsRunOut) {
    auto enter = Make<net::ScNmlEnterScene>();
    enter->result = 0;
    enter->detectTime = 1;
    for (uint32_t num : {100u, 200u}) {
        auto c = Make<net::PItem2>();
        c->itemTypeId = 1;
        c->num = num;
        enter->detectItem.push_back(c);
    }
    module->_Packet(*enter);
    EXPECT_FALSE(module->isLeaveBordland);
    ASSERT_TRUE(module->DetectCost(1));
    EXPECT_EQ(module->DetectCost(1)->num, 200u);

    // Only a reply with result 0 raises the count. It goes from 1 to 2, which equals the number of
    // prices and so leaves none to pay.
    auto boss = Make<net::ScNmlSceneBoss>();
    boss->result = 3;
    module->_Packet(*boss);
    EXPECT_EQ(module->currentDetectTimes, 1) << "a refusal counts nothing";
    boss->result = 0;
    module->_Packet(*boss);
    EXPECT_EQ(module->currentDetectTimes, 2);
    EXPECT_FALSE(module->DetectCost(module->currentDetectTimes)) << "both used: no further detect";
    EXPECT_EQ(events.back(), Module_Bordlands::EventDetectMonster);

    auto refused = Make<net::ScNmlEnterScene>();
    refused->result = 1;
    // Set by hand because the accepted enter above cleared it; otherwise a refused enter that
    // cleared it again would go unnoticed.
    module->isLeaveBordland = true;
    module->_Packet(*refused);
    EXPECT_TRUE(module->isLeaveBordland) << "a failed enter changes nothing";
    EXPECT_EQ(module->currentDetectTimes, 2);
}

// A score change can arrive before a rank list has. It creates the own row with rank 0, which the
// rank window shows as unranked.
TEST_F(BordlandsTest, RankRowsFollowTheListAndAShorterListDropsTheRest) {
    auto change = Make<net::ScNmlRankDataChange>();
    change->nmlRankData = Make<net::PNmlRankData>();
    change->nmlRankData->score = 30;
    module->_Packet(*change);
    ASSERT_TRUE(module->selfData);
    EXPECT_EQ(module->selfScore(), 30u);
    EXPECT_EQ(module->selfData->rank(), 0);

    // Ranks are the list index plus one: the own role stands at index 3 and gets rank 4, the last
    // row at index 4 gets rank 5.
    RankList({Ranked(1, 90), Ranked(2, 80), Ranked(3, 70), Ranked(kOwnRole, 30), Ranked(4, 10)});
    EXPECT_EQ(module->selfData->rank(), 4) << "index 3";
    EXPECT_EQ(module->rankList.size(), 5u);
    EXPECT_EQ(module->rankList[4]->rank(), 5);
    // Marks where the events of the second list begin, so the comparison below sees those alone.
    // It checks their order too: the own rank is announced before the list, even though the own
    // role is absent from this one.
    const std::size_t before = events.size();
    RankList({Ranked(1, 95), Ranked(2, 85)});
    EXPECT_EQ(module->selfData->rank(), 4) << "absent: the former rank stays";
    EXPECT_EQ(module->rankList.size(), 2u) << "no stale rows of the longer list";
    EXPECT_EQ(module->rankList[1]->score(), 85u);
    EXPECT_EQ((std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end())),
              (std::vector<std::string>{Module_Bordlands::EventRefreshSelfRank,
                                        Module_Bordlands::EventRefreshRankList}));
}

// Player record and rank data are separate parts of a row, and either may be missing. Without them
// the getters fall back to an empty name or 0, and the two valid flags tell a missing part from a
// true zero.
TEST_F(BordlandsTest, ARankRowIsSafeWithoutItsRecords) {
    BorderRankData empty(0, nullptr);
    EXPECT_EQ(empty.name(), "");
    EXPECT_EQ(empty.roleId(), 0u);
    EXPECT_EQ(empty.score(), 0u);
    EXPECT_FALSE(empty.validPlayerData());
    EXPECT_FALSE(empty.validRankData());
    auto data = Make<net::PNmlRankData>();
    data->score = 12;
    data->money = 3;
    empty.SetRankData(*data);
    EXPECT_TRUE(empty.validRankData());
    EXPECT_EQ(empty.score(), 12u);
    data->score = 99;
    EXPECT_EQ(empty.score(), 12u) << "the row keeps no reference to the given data";

    auto player = Make<net::PNmlRankPlayer>();
    player->roleId = 5;
    player->name = "five";
    // This player comes without rank data, so the money of 3 can only stem from SetRankData.
    BorderRankData row(1, player);
    row.SetRankData(*data);
    EXPECT_EQ(row.roleId(), 5u);
    EXPECT_EQ(row.name(), "five");
    EXPECT_EQ(row.money(), 3u);
}

// A monster list adds to the stored records and does not replace them. After the three messages
// the map holds uids 1, 2 and 3, with uid 1 still of type 1 although the second message called it
// a boss.
TEST_F(BordlandsTest, ObjectStatesChangeRecordsAndUnknownObjectsAreIgnored) {
    auto list = Make<net::ScNmlSceneMonster>();
    list->monsterList = {Monster(1, 1), Monster(2, 3)};
    module->_Packet(*list);
    list->monsterList = {Monster(1, 2)};
    module->_Packet(*list);
    EXPECT_EQ(module->m_bordlandMonster.at(1)->type, 1) << "a repeated uid keeps the stored record";
    EXPECT_FALSE(module->isHasAnyBoss()) << "a system boss is no boss";
    list->monsterList = {Monster(3, 2)};
    module->_Packet(*list);
    EXPECT_TRUE(module->isHasAnyBoss());

    auto state = Make<net::ScNmlSceneObjState>();
    state->uid = 1;
    state->state = 2;
    module->_Packet(*state);
    EXPECT_EQ(module->m_bordlandMonster.at(1)->state, 2);
    // State 3 takes the object out of the map, whereas state 2 is just written to its record.
    state->state = 3;
    module->_Packet(*state);
    EXPECT_EQ(module->m_bordlandMonster.count(1), 0u);
    state->uid = 42;
    module->_Packet(*state);
    // Uids 2 and 3 remain: the unknown 42 neither adds a record nor removes one. It leaves a log
    // line, matched below by its exact wording.
    EXPECT_EQ(module->m_bordlandMonster.size(), 2u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("scene_obj_uid = 42 doesn't load,check out!") != std::string::npos;
    }));
}

TEST_F(BordlandsTest, AMonsterMovesAtTheSpeedOfItsModel) {
    // The sample monsters move at 42: 0.03 x 42 world units a second, the first record for an unknown model.
    EXPECT_FLOAT_EQ(Module_Bordlands::GetMonsterMoveSpeed("monster_dummy"), static_cast<float>(42 * 0.1) * 0.3f);
    // The product is 4.2 x 0.3 = 1.26 units a second. An unknown model gets a usable speed this
    // way, not 0.
    EXPECT_FLOAT_EQ(Module_Bordlands::GetMonsterMoveSpeed("no_such_model"), static_cast<float>(42 * 0.1) * 0.3f);
}

// The walker starts on the upper corner of its edge, x 22 and z 2, where a step further along
// either axis would leave it. The target is drawn fifty times, as one draw inside the bounds would
// prove little.
TEST_F(BordlandsTest, AWanderingMonsterStaysInsideTheEdgeAndStandsInBattle) {
    auto go = engine::GameObject::Create("walker");
    auto walker = go->AddComponent<BordlandsCreature>();
    walker->playerType = BordlandsCreature::BordLandCreatureType::Monster;
    walker->m_levelEdge = {-22, 22, -1.4f, 2};
    go->transform()->SetPosition(engine::Vector3{22, 0, 2});
    for (int i = 0; i < 50; ++i) {
        walker->GetMonsterTargetPos();
        EXPECT_LE(walker->targetPos.x, 22.0f);
        EXPECT_LE(walker->targetPos.z, 2.0f);
        EXPECT_EQ(walker->targetPos.y, 0.0f);
    }
    walker->ResetMonsterMoveData();
    // Entering battle overwrites the time set by ResetMonsterMoveData with -1, which marks the
    // wait as blocked.
    walker->isInBattle(true);
    EXPECT_EQ(walker->m_lastMonsterMoveTime, -1.0f) << "the wait is blocked";
    // Lets a second pass, so that a time restored from before the battle would differ from the
    // present one expected below.
    Frames(5, 0.2f);
    walker->isInBattle(false);
    EXPECT_EQ(walker->m_lastMonsterMoveTime, engine::Time::realtimeSinceStartup()) << "the wait starts again now";
}

// The time is stored under a key that ends in the role id, here unionRank7, so roles on one device
// keep separate red dots.
TEST_F(BordlandsTest, TheRankButtonsRedDotStoresEpochSeconds) {
    bordlands::Window_Bordlands::StoreUnionRankOpened();
    const std::string stored = engine::KeyValueStore::Shared().GetString("unionRank" + std::to_string(kOwnRole));
    ASSERT_FALSE(stored.empty());
    // Finding no character outside 0 to 9 means the text is digits alone, without sign, point or
    // date separators.
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
    EXPECT_TRUE(bordlands::Window_Bordlands::UnionRankOpenedToday());
    // Puts a formatted date where the seconds belong. It must be read as never opened, not fail
    // the window.
    engine::KeyValueStore::Shared().SetString("unionRank" + std::to_string(kOwnRole), "28/12/2026 10:00:00");
    EXPECT_FALSE(bordlands::Window_Bordlands::UnionRankOpenedToday()) << "unreadable counts as never opened";
}

}  // namespace
}  // namespace bordlandstest
