// The labyrinth module on the composed client: its time steps and countdown, entering, the players' areas and
// ranks, props, traps, fights and reports, against a scripted game server that sees its requests.
#include <algorithm>

#include "LabyrinthFixture.h"
#include "engine/time/BackgroundWork.h"
#include "features/labyrinth/LabyrinthCreature.h"

namespace labyrinthtest {
namespace {

using labyrinth::LabyrinthCreature;
using T = LabyrinthCreature::LabyrinthCreatureType;

// The rest time is in seconds. A new message restarts both the countdown and the waits between
// repeated requests.
void OpenTime(Module_Labyrinth& m, EnumLabyrinthTimeStep step, uint32_t rest) {
    auto p = Make<net::ScMazeOpenTime>();
    p->mazeStep = static_cast<uint8_t>(step);
    p->restTime = rest;
    m._Packet_999(*p);
}

int64_t RefreshedSeconds(const std::map<std::string, std::vector<std::any>>& last) {
    const auto it = last.find(Module_Labyrinth::EventLabyrinthTimeRefresh);
    // -99 stands for "no refresh seen" and cannot be mixed up with a count or with the -1 the
    // module uses for an interval.
    return it == last.end() ? -99 : std::any_cast<int64_t>(it->second[1]);
}

TEST_F(LabyrinthTest, TheCountdownTicksOnceASecondAndStopsInTheNoneStep) {
    OpenTime(*module, EnumLabyrinthTimeStep::Ready, 120);
    EXPECT_EQ(RefreshedSeconds(last), 120);
    EXPECT_TRUE(module->enableUpdate);
    // Three frames make 0.75 seconds. The fourth completes the first second and brings 119; the
    // next five add 1.25 seconds, which is one more tick with 0.25 left over.
    Frames(3, 0.25f);
    EXPECT_EQ(RefreshedSeconds(last), 120) << "less than a second";
    Frames(1, 0.25f);
    EXPECT_EQ(RefreshedSeconds(last), 119);
    Frames(5, 0.25f);
    EXPECT_EQ(RefreshedSeconds(last), 118);
    // 118 seconds are 1 minute and 58 seconds.
    EXPECT_EQ(module->GetTimeString(module->currentStepRestTimespan), "00:01:58");

    // 50 seconds are still given here, so it is the step and not a spent countdown that stops the
    // updates.
    OpenTime(*module, EnumLabyrinthTimeStep::None, 50);
    EXPECT_FALSE(module->enableUpdate);
}

TEST_F(LabyrinthTest, WithNoTimeLeftTheOpenTimeIsAskedAgainWithABackOff) {
    OpenTime(*module, EnumLabyrinthTimeStep::Ready, 1);
    // Ten seconds without an answer: asked at 1, 2, 4 and 8 seconds, not every second.
    for (int i = 0; i < 40; ++i) Frames(1, 0.25f);
    const auto sent = RequestsUntilMarker();
    // The gaps grow from 1 to 2 to 4 seconds, so four requests fit into the 40 x 0.25 = 10
    // seconds. Asking each second would send about ten.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), net::CsMazeOpenTime::kID), 4);
    // The rest stays at 0 while the module waits and does not run below it.
    EXPECT_EQ(module->currentStepRestTime, 0);
    // An answer starts the waits over: the next zero asks at once.
    OpenTime(*module, EnumLabyrinthTimeStep::Ready, 1);
    // Four frames make the one second that is left. Had the old back-off gone on, no request would
    // be due yet.
    Frames(4, 0.25f);
    EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazeOpenTime::kID});
}

TEST_F(LabyrinthTest, OpenTimeIntervalAndTheTimeTexts) {
    // The interval is the time until the labyrinth opens: the rest time in the Ready step, 0 in
    // the two steps in which it is open, and -1 in the other three.
    const struct {
        EnumLabyrinthTimeStep step;
        int64_t interval;
    } cases[] = {{EnumLabyrinthTimeStep::None, -1},  {EnumLabyrinthTimeStep::Close, -1},
                 {EnumLabyrinthTimeStep::Ready, 30}, {EnumLabyrinthTimeStep::Chanllenge, 0},
                 {EnumLabyrinthTimeStep::Rest, 0},   {EnumLabyrinthTimeStep::SettleMent, -1}};
    for (const auto& c : cases) {
        // All steps get the same 30 seconds, so the differing results come from the step alone.
        OpenTime(*module, c.step, 30);
        EXPECT_EQ(module->openTimeInterval(), c.interval) << core::EnumToString(c.step);
    }
    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
    // From a day on, whole days are all that is shown: 27 hours are 1 day and 3 hours, and the 3
    // hours are dropped.
    EXPECT_EQ(module->GetTimeString(hours(27)), "1 days");
    EXPECT_EQ(module->GetTimeString(hours(2) + minutes(5) + seconds(9)), "02:05:09");
    OpenTime(*module, EnumLabyrinthTimeStep::Chanllenge, 65);
    // 65 seconds are 1 minute and 5 seconds. The flag changes the words in front and leaves the
    // time as it is.
    EXPECT_EQ(module->GetStepAndTimeString(false), "Challenge 00:01:05");
    EXPECT_EQ(module->GetStepAndTimeString(true), "Open for 00:01:05");
}

TEST_F(LabyrinthTest, EnteringAsksOnlyWhenOpenAndReplaysWhileEntered) {
    // 30 seconds in the Ready step give an interval of 30, so entering is still held back.
    OpenTime(*module, EnumLabyrinthTimeStep::Ready, 30);
    module->SendLabyrinthEnter();
    EXPECT_TRUE(RequestsUntilMarker().empty()) << "not open yet: the countdown window instead";
    // The same step with no time left gives an interval of 0, which counts as open although no
    // later step was announced.
    OpenTime(*module, EnumLabyrinthTimeStep::Ready, 0);
    module->SendLabyrinthEnter();
    EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazeEnterScene::kID});

    auto answer = Make<net::ScMazeEnterScene>();
    answer->result = 0;
    answer->mazeInfo = Make<net::PMazeInfo>();
    answer->mazeInfo->mazeLevel = 2;
    module->_Packet(*answer);
    ASSERT_TRUE(module->labyrinthInfo);
    // The maze level of the answer selects the table record.
    EXPECT_EQ(module->labyrinthInfo->ID, 2);
    // Cleared so that the comparison below sees the replayed event and nothing from the first
    // entry.
    events.clear();
    module->SendLabyrinthEnter();
    EXPECT_TRUE(RequestsUntilMarker().empty()) << "the held answer is replayed";
    EXPECT_EQ(events, std::vector<std::string>{Module_Labyrinth::EventEnterlabyrinth});
    EXPECT_EQ(Module_Labyrinth::LABYRINTH_LEVEL_ID, 9);
}

TEST_F(LabyrinthTest, TheEnterAnswerSplitsTheRewardsAndFallsBackToTheFirstRecord) {
    auto answer = Make<net::ScMazeEnterScene>();
    answer->result = 0;
    answer->mazeInfo = Make<net::PMazeInfo>();
    answer->mazeInfo->mazeLevel = 7;  // no record
    // The place in the list decides the area: the first entry goes to promotion, the second to the
    // keep area, the third to demotion.
    for (int32_t coin : {30, 20, 10, 5}) {
        auto r = Make<net::PReward>();
        r->coin = coin;
        // A score on the first entry alone shows that a score of 0 adds no item to the others.
        r->score = coin == 30 ? 4 : 0;
        answer->mazeInfo->rewardList.push_back(r);
    }
    module->_Packet(*answer);
    const auto coins = [this](EnumLabyrinthArea a) {
        std::vector<std::pair<int, int>> items;
        for (const auto& i : module->areaRewardDic[a]) items.emplace_back(i->itemTypeId, i->num);
        return items;
    };
    // Coins become item type 1 and the score item type 8, so coin 30 with score 4 gives two
    // entries.
    EXPECT_EQ(coins(EnumLabyrinthArea::PromotionArea), (std::vector<std::pair<int, int>>{{1, 30}, {8, 4}}));
    EXPECT_EQ(coins(EnumLabyrinthArea::RelegationArea), (std::vector<std::pair<int, int>>{{1, 20}}));
    EXPECT_EQ(coins(EnumLabyrinthArea::DemotionArea), (std::vector<std::pair<int, int>>{{1, 10}}))
        << "the fourth entry has no area";
    ASSERT_TRUE(module->labyrinthInfo);
    // Level 7 has no row, so the first record of the table steps in and the gap is logged.
    EXPECT_EQ(module->labyrinthInfo->ID, 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("cannot finded a labyrinth info with Id 7") != std::string::npos;
    }));
}

TEST_F(LabyrinthTest, AnUnusableEnterAnswerIsALoggedFailure) {
    // A refusal shows its row; a success without settings, or without any labyrinth record, enters nothing.
    auto refused = Make<net::ScMazeEnterScene>();
    refused->result = 2;
    module->_Packet(*refused);
    // The text is looked up by the result code, here 2.
    EXPECT_EQ(toasts, std::vector<std::string>{"The labyrinth is locked"});

    auto bare = Make<net::ScMazeEnterScene>();
    // A result of 0 is not enough: without maze settings the event reports -1, as for a failure.
    bare->result = 0;
    module->_Packet(*bare);
    EXPECT_FALSE(module->pmazeInfo);
    EXPECT_EQ(std::any_cast<int8_t>(last[Module_Labyrinth::EventEnterlabyrinth][0]), -1);

    // Empties the labyrinth table, so the fallback to the first record finds nothing either. The
    // settings are then not kept, which leaves no half-entered state with pmazeInfo but no
    // labyrinthInfo.
    LoadTables("<config name=\"config_labyrinthinfos\"></config>");
    auto noRecords = Make<net::ScMazeEnterScene>();
    noRecords->result = 0;
    noRecords->mazeInfo = Make<net::PMazeInfo>();
    module->_Packet(*noRecords);
    EXPECT_FALSE(module->pmazeInfo);
    EXPECT_FALSE(module->labyrinthInfo);
    EXPECT_EQ(std::any_cast<int8_t>(last[Module_Labyrinth::EventEnterlabyrinth][0]), -1);
}

TEST_F(LabyrinthTest, PlayersSplitIntoAreasByLayerAndArrival) {
    constexpr uint64_t O = kOwnRole;  // the own role, last on layer 0
    // Players are ordered by layer, highest first, then by earlier arrival, which puts player 2
    // (layer 5 at 10) ahead of player 1 (layer 5 at 20). The first rise players are promoted, the
    // next keep players stay, the rest are demoted.
    const struct {
        uint8_t level, rise, keep;
        std::vector<uint64_t> promotion, keepArea, demotion;
    } cases[] = {
        // layers 5 (at 20), 5 (at 10), 4, 3, 0, 0
        {2, 2, 3, {2, 1}, {3, 4}, {5, O}},
        {1, 2, 3, {2, 1}, {3, 4, 5}, {O}},  // level 1 keeps players on no layer
        {2, 3, 3, {2, 1, 3}, {4}, {5, O}},
    };
    for (const auto& c : cases) {
        // Player lists merge, so without this the records of the previous case would stay in.
        module->InitLabyrinthData();
        EnterWith(c.level, c.rise, c.keep);
        Players(
            {Player(1, 5, 20), Player(2, 5, 10), Player(3, 4, 1), Player(4, 3, 1), Player(5, 0, 1), Player(O, 0, 2)});
        EXPECT_EQ(Area(EnumLabyrinthArea::PromotionArea), c.promotion) << int(c.level) << int(c.rise);
        EXPECT_EQ(Area(EnumLabyrinthArea::RelegationArea), c.keepArea) << int(c.level) << int(c.rise);
        EXPECT_EQ(Area(EnumLabyrinthArea::DemotionArea), c.demotion) << int(c.level) << int(c.rise);
    }
}

TEST_F(LabyrinthTest, RanksRunThroughTheAreasAndAnUnlistedRoleHasNone) {
    EnterWith(2, 2, 3);
    Players({Player(1, 5, 1), Player(2, 4, 1), Player(3, 3, 1), Player(4, 2, 1), Player(kOwnRole, 0, 1)});
    EXPECT_EQ(module->GetPlayerRank(4), 2 + 2) << "second of the keep area";
    // Counts the players who are there and not the places: 2 promoted + 2 kept + 1 = 5, although
    // the keep area has room for 3.
    EXPECT_EQ(module->GetPlayerRank(kOwnRole), 5);
    EXPECT_EQ(module->GetPlayerRank(99), 0);
    // An unlisted role gets the demotion area as well, so the rank of 0 is what tells it from a
    // demoted one.
    EXPECT_EQ(module->GetPlayerArea(99), EnumLabyrinthArea::DemotionArea);
    module->InitLabyrinthData();
    EXPECT_EQ(module->GetPlayerRank(1), 0);
}

TEST_F(LabyrinthTest, PlayerListsMergeAndTheOwnRecordIsMadeUp) {
    EnterWith(2, 2, 3);
    // Comes before the list, because the own record is made up from the state and layer given
    // here.
    SelfInfo(3);
    Players({Player(1, 5, 1), Player(2, 4, 1)});
    const auto own = module->GetSelfMazeData();
    ASSERT_TRUE(own) << "the server left the own role out";
    EXPECT_EQ(own->mazeState, 2);
    EXPECT_EQ(own->mazeLayer, 3);
    EXPECT_EQ(own->roleName, "me");
    ASSERT_TRUE(own->fashion);

    auto renamed = Player(2, 4, 1);
    renamed->roleName = "two";
    // The second list holds player 2 alone: it replaces that record and leaves player 1 and the
    // own role in place.
    Players({renamed});
    EXPECT_EQ(module->GetTargetPlayer(2)->roleName, "two");
    EXPECT_TRUE(module->GetTargetPlayer(1)) << "a player the list leaves out stays";
    // Players 1 and 2 and the made-up own record.
    EXPECT_EQ(module->areaPlayerDic.All().size(), 3u);
}

TEST_F(LabyrinthTest, StateAndLayerChangesRaiseTheirEventsInOrder) {
    EnterWith(2, 2, 3);
    SelfInfo(1);
    Players({Player(1, 5, 1), Player(2, 2, 1)});
    const auto state = [this](uint64_t id, int8_t s) {
        auto m = Make<net::ScMazePlayerState>();
        auto e = Make<net::PMazePlayerState>();
        e->roleId = id;
        e->state = s;
        m->state.push_back(e);
        module->_Packet(*m);
    };
    // A start index instead of clearing, so each step is compared with just the events it raised
    // itself.
    auto from = events.size();
    state(1, 8);
    EXPECT_EQ(Since(from), (std::vector<std::string>{"EventRefreshPlayers", "EventPlayerStateChange"}));
    from = events.size();
    // For the own role EventRefreshSelf comes first, ahead of the two events any player's change
    // raises.
    state(kOwnRole, 8);
    EXPECT_EQ(Since(from),
              (std::vector<std::string>{"EventRefreshSelf", "EventRefreshPlayers", "EventPlayerStateChange"}));
    // The own state is held twice, in the player list and in the self info, and the message has to
    // reach both.
    EXPECT_EQ(module->labyrinthSelfInfo()->mazeState, 8);

    auto layer = Make<net::ScMazePlayerLayer>();
    layer->roleId = kOwnRole;
    // Takes the own role from layer 1 past player 1 on layer 5. With two promotion places, player
    // 2 drops out of that area.
    layer->curLayer = 6;
    layer->time = 3;
    module->_Packet(*layer);
    EXPECT_EQ(module->labyrinthSelfInfo()->mazeLayer, 6);
    EXPECT_EQ(Area(EnumLabyrinthArea::PromotionArea), (std::vector<uint64_t>{kOwnRole, 1}));

    from = events.size();
    // The module starts out visible, so setting true changes nothing and must raise nothing.
    module->playerVisible(true);
    EXPECT_EQ(Since(from), std::vector<std::string>{}) << "the same value";
    module->playerVisible(false);
    EXPECT_EQ(Since(from), std::vector<std::string>{"EventSetPlayerVisible"});
}

TEST_F(LabyrinthTest, WalkerKindsFollowTheStateBits) {
    const struct {
        uint64_t id;
        uint8_t state;
        // 34 is 32 + 2: the 32 makes the difference between a fight and merely being inside. For
        // the own role the ID wins over whatever the state says.
        T kind;
    } cases[] = {{2, 34, T::InPveBattle}, {2, 2, T::InLabyrinth}, {2, 1, T::OutLabyrinth}, {kOwnRole, 34, T::Self}};
    for (const auto& c : cases)
        EXPECT_EQ(module->GetLabyrinthCreatureType(c.id, c.state), static_cast<int32_t>(c.kind)) << int(c.state);
    const auto none = Module_Labyrinth::GetRandomFashion(0, 9);
    // With nothing fitting, the caller still gets a record, with its pieces left at 0, and no
    // null.
    EXPECT_EQ(none->weapon + none->clothes + none->hair + none->gun, 0) << "no weapon fits class 9";
}

TEST_F(LabyrinthTest, PropsTrapsAndTheirCounts) {
    module->SendLabyrinthProps();
    EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazePropInfo::kID});
    auto props = Make<net::ScMazePropInfo>();
    auto item = Make<net::PItem2>();
    item->itemTypeId = 501;
    item->num = 2;
    props->mazeProps.push_back(item);
    module->_Packet(*props);
    const auto from = events.size();
    // With an answer held, the second call raises the refresh event from it and sends nothing.
    module->SendLabyrinthProps();
    EXPECT_TRUE(RequestsUntilMarker().empty());
    EXPECT_EQ(Since(from), std::vector<std::string>{"EventRefreshProps"});

    const auto change = [this](uint16_t id, uint32_t num) {
        auto m = Make<net::ScMazePropChange>();
        m->propId = id;
        m->num = num;
        module->_Packet(*m);
    };
    // The number is the new total and not a difference: prop 501 was held twice, and a total of 0
    // removes it.
    change(501, 0);
    EXPECT_EQ(module->m_labyrinthPropDic.count(501), 0u);
    change(503, 0);
    ASSERT_EQ(module->m_labyrinthPropDic.count(503), 1u) << "an unknown prop is added, even at 0";
    EXPECT_EQ(module->m_labyrinthPropDic[503]->num, 0u);

    // The trap request takes its layer from the self info, so this has to be set before
    // SendUseTrapProp.
    SelfInfo(4);
    module->SendUseTrapProp(501);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsUseTrapProp::kID);
    EXPECT_EQ(payload, Request<net::CsUseTrapProp>([](auto& m) {
                  m.propId = 501;
                  m.mazeLayer = 4;
              }));
    auto ok = Make<net::ScUseTrapProp>();
    // The answer built here names no layer, so the mark for layer 4 comes from what the module
    // itself knows.
    module->_Packet(*ok);
    EXPECT_TRUE(module->IsAlreadySetTrap(4));
    auto gone = Make<net::ScMazeTrapChange>();
    gone->trapInfo = Make<net::PMazeTrapInfo>();
    gone->trapInfo->mazelayer = 4;
    module->_Packet(*gone);
    EXPECT_FALSE(module->IsAlreadySetTrap(4));

    lines.clear();
    // Drops the self info, so the effect message arrives with nothing to apply it to. That case
    // must end in a log line and not in a null access.
    module->InitLabyrinthData();
    auto effect = Make<net::ScMazeEffectPropChange>();
    effect->propIds = {502};
    module->_Packet(*effect);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("self info is null") != std::string::npos; }));
}

TEST_F(LabyrinthTest, ChallengesAreRefusedInRestAndTheirResultsApplyOnlyWhenWon) {
    OpenTime(*module, EnumLabyrinthTimeStep::Rest, 10);
    module->SendChallengeLabyrinth();
    EXPECT_TRUE(RequestsUntilMarker().empty());
    EXPECT_EQ(toasts.back(), "Challenges are closed while resting");

    EnterWith(2, 2, 3);
    SelfInfo(1, 60);
    // A held anger of 10 makes the 0 expected in the report a value of its own and not just the
    // one already there.
    module->labyrinthSelfInfo()->angerRate = 10;
    module->SendChallengeLabyrinthOver(0, 0, stage::PVEOverState::GameOver);
    // Asserted because the lines after it read through both pointers.
    ASSERT_TRUE(module->m_lastSendOverMsg && module->m_lastSendOverMsg->overData);
    EXPECT_EQ(module->m_lastSendOverMsg->overData->anger, 0);
    // A fast run keeps to real time while the result is unanswered: the stage's wait for it runs in game time.
    EXPECT_EQ(engine::AwaitedReply::pending(), 1);
    auto result = Make<net::ScMazeChallengeOver>();
    module->_Packet(*result);
    // The answer has to end the wait for a lost fight too, or the count would stay up.
    EXPECT_EQ(engine::AwaitedReply::pending(), 0);
    EXPECT_EQ(module->labyrinthSelfInfo()->healthRate, 60) << "a lost fight keeps the own health";

    module->SendChallengeLabyrinthOver(0, 0, stage::PVEOverState::Success);
    // The server's answer carries neither value, so the module applies those of the report it
    // sent. 45 and 70 differ from the held 60 and 10, which makes the change visible.
    module->m_lastSendOverMsg->overData->health = 45;
    module->m_lastSendOverMsg->overData->anger = 70;
    module->_Packet(*result);
    EXPECT_EQ(module->labyrinthSelfInfo()->healthRate, 45);
    EXPECT_EQ(module->labyrinthSelfInfo()->angerRate, 70);
    // Dropped once it is applied, so a further answer cannot apply the same report again.
    EXPECT_FALSE(module->m_lastSendOverMsg);

    const auto from = events.size();
    auto refused = Make<net::ScMazeChallengeOver>();
    refused->result = 1;
    module->_Packet(*refused);
    // Even a refusal that finds no held report raises the event.
    EXPECT_EQ(Since(from), std::vector<std::string>{"EventChallengeOver"});
}

TEST_F(LabyrinthTest, ASneakResultMovesTheBeatenTargetOrCostsOwnHealth) {
    EnterWith(2, 2, 3);
    SelfInfo(1, 80);
    Players({Player(1, 5, 1), Player(2, 4, 1)});
    // The target is remembered from this call, because the result message below does not name one.
    module->SendLabyrinthSneak(module->GetTargetPlayer(1));
    auto granted = Make<net::ScMazeSneak>();
    module->_Packet(*granted);
    module->SendLabyrinthSneakOver(stage::PVEOverState::Success);
    auto over = Make<net::ScMazeSceneSneakOver>();
    // The answer fills both fields each time; the outcome reported before it decides which one
    // counts. After a win the target goes to layer 2 and the own health stays at 80.
    over->curLayer = 2;
    over->curHp = 10;
    module->_Packet(*over);
    EXPECT_EQ(module->GetTargetPlayer(1)->mazeLayer, 2);
    // Player 1 fell from layer 5 to 2, so player 2 on layer 4 now leads.
    EXPECT_EQ(Area(EnumLabyrinthArea::PromotionArea).front(), 2u) << "re-sorted";
    EXPECT_EQ(module->labyrinthSelfInfo()->healthRate, 80);

    module->SendLabyrinthSneakOver(stage::PVEOverState::GameOver);
    // A changed layer shows that a lost sneak ignores it: the own health becomes 10 and the target
    // stays on layer 2.
    over->curLayer = 0;
    module->_Packet(*over);
    EXPECT_EQ(module->labyrinthSelfInfo()->healthRate, 10);
    EXPECT_EQ(module->GetTargetPlayer(1)->mazeLayer, 2);
}

TEST_F(LabyrinthTest, ReportsAreAskedOnceKeptNewestFirstAndBounded) {
    module->SendRequestBattleReports();
    EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazeBattleReport::kID});
    auto list = Make<net::ScMazeBattleReport>();
    list->reports.push_back(Make<net::PMazeReport>());
    module->_Packet(*list);
    // One report from the list and 150 more exceed the limit, so the oldest have to go.
    for (int i = 0; i < 150; ++i) {
        auto one = Make<net::ScMazeNewReport>();
        one->report = Make<net::PMazeReport>();
        one->report->reportType = 5;
        // The running number identifies the report: 149, the last one sent, has to be in front.
        one->report->parameters = {static_cast<uint64_t>(i)};
        module->_Packet(*one);
    }
    EXPECT_EQ(module->labyrinthReports.size(), Module_Labyrinth::kMaxReports);
    EXPECT_EQ(module->labyrinthReports.front()->parameters.front(), 149u);
    module->SendRequestBattleReports();
    // Covers two things at once: the list is not asked for again, and none of the 150 reports of
    // type 5 led to a request.
    EXPECT_TRUE(RequestsUntilMarker().empty());
    EXPECT_EQ(std::any_cast<labyrinth::ReportList>(last["EventBattleReport"][0]).size(), Module_Labyrinth::kMaxReports);

    auto bomb = Make<net::ScMazeNewReport>();
    bomb->report = Make<net::PMazeReport>();
    bomb->report->reportType = 13;
    module->_Packet(*bomb);
    // A report of type 13 makes the module ask for the own state again.
    EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazeSelfInfo::kID});
}

TEST_F(LabyrinthTest, TheDeveloperPropRequestExistsOnlyInDeveloperBuilds) {
    module->SendRequestTestData();
    nettest::Bytes payload;
    // A plain if keeps both branches compiled in either kind of build. Where the request is
    // switched off, the marker shows that nothing was sent.
    if (Module_Labyrinth::kDeveloperRequests) {
        EXPECT_EQ(NextRequest(&payload), net::CsRoleGm::kID);
        EXPECT_EQ(payload, Request<net::CsRoleGm>([](auto& m) {
                      m.gmType = 3;
                      m.args = {"501,10", "502,10", "503,10"};
                  }));
    } else {
        EXPECT_TRUE(RequestsUntilMarker().empty());
    }
}

}  // namespace
}  // namespace labyrinthtest
