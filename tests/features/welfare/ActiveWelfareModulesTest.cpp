// The activity and welfare modules fed with server messages: the daily list's order and open list, box states
// from the taken-box masks, achievement order, the co-operation list's order and counts, the text cutter; the
// welfare entries' order, claim keys that do not collide, repeatable and permanent entries, the online countdown
// and the 05:00 game day.
#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "features/welfare/CooperationTask.h"
#include "features/welfare/Module_Active.h"
#include "features/welfare/Module_Welfare.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Group26_Welfare.h"
#include "util/TimeDate.h"

namespace featuretest {
namespace {

using net::PacketObject;
using welfare::EnumActiveState;
using welfare::Module_Active;
using welfare::Module_Welfare;

template <class T>
std::shared_ptr<T> Make() {
    return PacketObject::Create<T>();
}

// In the messages below, state 0 is a task still running, 1 a finished one waiting for its claim
// and 2 a done one.
std::shared_ptr<net::PDailyInfo> Daily(uint16_t id, uint8_t state, bool open) {
    auto d = Make<net::PDailyInfo>();
    d->taskId = id;
    d->state = state;
    d->isOpen = open;
    return d;
}

// Messages are built by the helpers and handed straight to the module's packet handlers, so each
// test controls their order. Points and the taken mask go through the base fixture's player module
// instead, since they are part of the role.
class ActiveModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        active = core::Module::Create<Module_Active>("module_active");
    }
    void Tasks(std::vector<uint16_t> ids) {
        auto m = Make<net::ScDailyTasks>();
        for (auto id : ids) {
            auto t = Make<net::PDailyTask>();
            t->id = id;
            t->type = static_cast<uint8_t>(id);
            m->tasks.push_back(t);
        }
        active->_Packet(*m);
    }
    std::vector<uint16_t> Order(const std::vector<std::shared_ptr<net::PDailyInfo>>& l) {
        std::vector<uint16_t> out;
        for (const auto& d : l) out.push_back(d->taskId);
        return out;
    }
    // Box n asks for 10 * n points and has id n, so box 3 needs 30 points and box 9 needs 90.
    void Boxes(int daily) {
        auto m = Make<net::ScActiveBoxInfo>();
        for (int i = 0; i < daily; ++i) {
            auto b = Make<net::PActiveBox>();
            b->id = static_cast<uint16_t>(i + 1);
            b->type = 1;
            b->activePoint = static_cast<uint16_t>(10 * (i + 1));
            m->boxes.push_back(b);
        }
        active->_Packet(*m);
    }
    // The box test sends this before the box list, so that the points and the mask are already in
    // place when the list arrives.
    void Role(uint16_t points, uint8_t mask) {
        auto info = Make<net::PRoleInfo>();
        info->dayActivePoint = points;
        info->dapRewardState = mask;
        auto m = Make<net::ScRoleInfo>();
        m->role = info;
        player->_Packet_999(*m);
    }
    std::shared_ptr<Module_Active> active;
};

TEST_F(ActiveModuleTest, TheDailyListKeepsFirstDefinitionsClosesDoneTasksAndFrontsFinishedOnes) {
    Tasks({1, 2, 2, 3});
    ASSERT_EQ(active->DailyListTask.size(), 3u) << "a repeated id keeps its first definition";
    EXPECT_EQ(active->DailyListTask[1]->type, 2);
    auto info = Make<net::ScDailyTaskInfo>();
    // Task 2 goes in front of 1, then task 3 in front of both, which gives 3, 2, 1. Grouping the
    // finished ones in their arriving order would give 2, 3, 1 instead.
    info->infoList = {Daily(1, 0, true), Daily(2, 1, true), Daily(3, 1, true)};
    active->_Packet(*info);
    EXPECT_EQ(Order(*active->DailyList), (std::vector<uint16_t>{3, 2, 1})) << "each finished one moved to the front";
    EXPECT_EQ(Order(*active->DailyOpenList), (std::vector<uint16_t>{3, 2, 1}));
    EXPECT_TRUE(active->DailyHint());
    EXPECT_TRUE(active->ShowHomestate(1)) << "an open task still runs";

    info = Make<net::ScDailyTaskInfo>();
    // The update names one task only: tasks 1 and 2 must survive it, so it is merged into the list
    // and does not replace it. The message still says open, yet state 2 overrides that flag and
    // the task drops out of the open list.
    info->infoList = {Daily(3, 2, true)};
    active->_Packet(*info);
    EXPECT_FALSE(active->DailyList->front()->isOpen) << "a done task is stored closed";
    EXPECT_EQ(Order(*active->DailyOpenList), (std::vector<uint16_t>{2, 1}));

    auto claimed = Make<net::ScDailyTaskReward>();
    // Claiming task 2 takes the last finished task off the open list. Task 1 is still in state 0,
    // so nothing is left to hint at.
    claimed->taskId = 2;
    active->_Packet(*claimed);
    EXPECT_EQ(Order(*active->DailyOpenList), (std::vector<uint16_t>{1}));
    EXPECT_FALSE(active->DailyHint());
}

TEST_F(ActiveModuleTest, BoxStatesFollowPointsAndTheTakenMaskForTheFirstEightBoxesOnly) {
    // Bits 2 and 7 mark boxes 3 and 8 as taken, box n having bit n - 1. With 30 points boxes 1 to
    // 3 are reached, while box 4 needs 40 and box 8 needs 80, so the points are checked before the
    // bit counts.
    Role(30, 0b100 | 0x80);
    Boxes(9);
    EXPECT_EQ(active->StateOf(1), EnumActiveState::CanPick);
    EXPECT_EQ(active->StateOf(3), EnumActiveState::AlreadPick) << "the third box, bit 2, points enough";
    EXPECT_EQ(active->StateOf(4), EnumActiveState::NotPick);
    EXPECT_EQ(active->StateOf(8), EnumActiveState::NotPick) << "bit 7 does not help without the points";

    // 200 points reach all nine boxes and the mask has all eight bits set, so only the missing
    // ninth bit can make boxes 8 and 9 differ.
    Role(200, 0xFF);
    Boxes(9);
    EXPECT_EQ(active->StateOf(8), EnumActiveState::AlreadPick);
    EXPECT_EQ(active->StateOf(9), EnumActiveState::CanPick) << "a ninth box has no bit in the mask";

    // Lower points never take a state back.
    auto points = Make<net::ScRoleActivePoint>();
    // Worked out afresh from 0 points, both boxes would fall back to NotPick, as box 9 needs 90
    // and box 8 needs 80.
    points->dailyPoint = 0;
    active->_Packet(*points);
    EXPECT_EQ(active->StateOf(9), EnumActiveState::CanPick);
    EXPECT_EQ(active->StateOf(8), EnumActiveState::AlreadPick);
}

TEST_F(ActiveModuleTest, AClaimedAchievementSortsBehindClaimableAndRunningOnes) {
    auto all = Make<net::ScHistoryAchieves>();
    for (uint16_t id = 1; id <= 3; ++id) {
        auto a = Make<net::PAchieve>();
        a->id = id;
        a->condition = 10;
        // Achievements 1 and 3 stand at 10 of 10 and are claimable; 2 stands at 3 of 10 and still
        // runs, so it sorts behind them.
        a->finishVal = id == 2 ? 3 : 10;
        all->achieves.push_back(a);
    }
    active->_Packet(*all);
    // The list is read through the module at every call, so the ids show the order after the
    // latest message.
    const auto ids = [&] {
        std::vector<uint16_t> out;
        for (const auto& a : *active->Achieveinfo) out.push_back(a->id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<uint16_t>{1, 3, 2}));
    auto progress = Make<net::ScHistoryAchieveProgress>();
    progress->id = 2;
    progress->finishVal = 9;
    active->_Packet(*progress);
    EXPECT_EQ(active->Achieveinfo->back()->finishVal, 3) << "no progress bar: the message changes nothing";
    auto claimed = Make<net::ScHistoryAchieveReward>();
    // Claiming 1 moves it from the front to the very end, behind the unfinished 2: claimable
    // first, then running, then claimed.
    claimed->id = 1;
    active->_Packet(*claimed);
    EXPECT_EQ(ids(), (std::vector<uint16_t>{3, 2, 1}));
}

TEST_F(ActiveModuleTest, CoOperationTasksSortFriendTasksFirstAndCountEachSide) {
    // The definitions go straight into the module's base list. They give tasks 7 and 3 type 1 and
    // task 1 type 2, the type that the sort looks at before the id.
    for (auto [id, type] : {std::pair{7, 1}, {3, 1}, {1, 2}}) {
        auto c = std::make_shared<welfare::CooperationTask>();
        c->ID = id;
        c->type = type;
        active->coopTaskBase.push_back(c);
    }
    auto list = Make<net::ScCooperateTask>();
    // Each row is the task's uid, its definition id and its owner. The tasks arrive as 1, 7, 3 and
    // plain id order would be 1, 3, 7, so the expected 3, 7, 1 can come from neither.
    for (auto [uid, task, owner] : {std::tuple{10u, 1, 0u}, {11u, 7, 0u}, {12u, 3, 99u}}) {
        auto t = Make<net::PCooperateInfo>();
        t->uid = uid;
        t->taskId = static_cast<uint16_t>(task);
        t->ownerId = owner;
        t->remainTime = 500;
        list->cooList.push_back(t);
    }
    active->_Packet(*list);
    std::vector<uint16_t> order;
    for (const auto& t : *active->CoopTaskList) order.push_back(t->taskId);
    EXPECT_EQ(order, (std::vector<uint16_t>{3, 7, 1}));
    EXPECT_EQ(active->CoopTaskTime, 500);
    EXPECT_TRUE(active->CheckCoop(99)) << "the owner of a task joined";

    // isSelf tells whether the count is the receiver's own: at the owner the own count, at the partner the other.
    const auto value = [&](uint64_t uid, bool self) {
        auto v = Make<net::ScCooperateValue>();
        v->uid = uid;
        v->value = 4;
        v->isSelf = self;
        active->_Packet(*v);
    };
    // Task 11 has owner 0 and counts as the receiver's own, so the own count lands in
    // selfFinishVal. Task 12 belongs to 99, which makes the receiver the partner: there the own
    // count goes to assistFinishVal, and the message with isSelf false fills the owner's
    // selfFinishVal.
    value(11, true);
    EXPECT_EQ(active->FindCoop(11)->selfFinishVal, 4);
    value(12, true);
    EXPECT_EQ(active->FindCoop(12)->assistFinishVal, 4);
    value(12, false);
    EXPECT_EQ(active->FindCoop(12)->selfFinishVal, 4);

    // An empty list keeps the tasks.
    active->_Packet(*Make<net::ScCooperateTask>());
    EXPECT_EQ(active->CoopTaskList->size(), 3u);
}

TEST_F(ActiveModuleTest, CutStringCountsWidthsAndAddsTheEllipsis) {
    const std::string ell = "\xE2\x80\xA6", cjk = "\xE4\xB8\xAD";
    // An ASCII character, the question mark included, takes one unit of the limit and a wide one
    // two. Two wide characters fill a limit of 4 exactly and stay uncut although they are six
    // bytes long; a third is cut off. The ellipsis comes on top of the limit, and -1 means no
    // limit.
    const struct {
        std::string in;
        int32_t len;
        std::string out;
    } cases[] = {
        {"abcd", 3, "abc" + ell},  {"abc", 3, "abc"},       {cjk + cjk + cjk, 4, cjk + cjk + ell},
        {cjk + cjk, 4, cjk + cjk}, {"a?bc", 2, "a?" + ell}, {"anything", -1, "anything"},
    };
    for (const auto& c : cases) EXPECT_EQ(Module_Active::CutString(c.in, c.len), c.out) << c.in << " " << c.len;
}

class WelfareModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        welfare = core::Module::Create<Module_Welfare>("module_welfare");
    }
    // Each row is an index and a state, 1 being claimable. The opening and closing times stay
    // unset, which makes an entry permanent unless the test fills them in.
    static std::shared_ptr<net::PWeflareInfo> Entry(int32_t id, int16_t priority, int8_t type,
                                                    std::vector<std::pair<int32_t, int8_t>> rows) {
        auto e = Make<net::PWeflareInfo>();
        e->id = id;
        e->priority = priority;
        e->type = type;
        for (auto [index, state] : rows) {
            auto r = Make<net::PWeflareAward>();
            r->index = index;
            r->state = state;
            e->rewardid.push_back(r);
        }
        return e;
    }
    void List(std::vector<std::shared_ptr<net::PWeflareInfo>> entries) {
        auto m = Make<net::ScWeflareInfo>();
        m->info = std::move(entries);
        welfare->_Packet(*m);
    }
    // Plays the server's answer to a claim of one row of one entry.
    void Claimed(int32_t id, int32_t index) {
        auto m = Make<net::ScWeflareGet>();
        m->id = id;
        m->index = index;
        welfare->_Packet(*m);
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> out;
        for (const auto& e : *welfare->m_allWeflarInfo) out.push_back(e->id);
        return out;
    }
    std::shared_ptr<Module_Welfare> welfare;
};

TEST_F(WelfareModuleTest, EntriesFollowTheExchangePassOfTheirPriorities) {
    List({Entry(1, 3, 1, {}), Entry(2, 1, 1, {}), Entry(3, 2, 1, {})});
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 3, 1}));
    // The priorities are 1, 1, 0. Entry 3 changes places with entry 1 at the front, which leaves
    // 3, 2, 1; a stable sort would keep 1 before 2 and give 3, 1, 2.
    List({Entry(1, 1, 1, {}), Entry(2, 1, 1, {}), Entry(3, 0, 1, {})});
    EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 2, 1})) << "ties follow the pass, not a stable rule";
}

TEST_F(WelfareModuleTest, ClaimKeysOfDifferentRowsNeverCollide) {
    // Entry 1 row 23 and entry 12 row 3 would both read 123 if the two numbers were simply joined,
    // and claiming one would then also remove the other.
    List({Entry(1, 0, 1, {{23, 1}}), Entry(12, 1, 1, {{3, 1}})});
    ASSERT_EQ(welfare->m_canGet.size(), 2u);
    Claimed(12, 3);
    EXPECT_EQ(welfare->m_canGet, (std::vector<std::string>{Module_Welfare::ClaimKey(1, 23)}))
        << "entry 1 row 23 stays claimable";
}

TEST_F(WelfareModuleTest, ARepeatableEntryStaysAndAPermanentOneGoesAfterItsLastClaim) {
    auto timed = Entry(3, 2, 1, {{1, 1}});
    timed->opentime = 10;
    timed->closetime = 20;
    // Type 13 is the repeatable kind. Entries 2 and 3 share type 1 and differ in their times, so
    // those alone decide which of them leaves once its only row is claimed.
    List({Entry(1, 0, 13, {{1, 1}}), Entry(2, 1, 1, {{1, 1}}), timed});
    Claimed(1, 1);
    EXPECT_EQ(welfare->Find(1)->rewardid[0]->state, 0) << "claimed again after the next notice";
    Claimed(2, 1);
    Claimed(3, 1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 3})) << "the permanent entry left, the timed one stays";
    EXPECT_TRUE(welfare->m_canGet.empty());
}

TEST_F(WelfareModuleTest, OnlineRowsTurnClaimableWhenTheirSecondsRunOut) {
    auto online = Entry(5, 0, 14, {{1, 0}, {2, 0}});
    // The rows of this type 14 entry wait 3 and 5 seconds, and both count from the arrival of the
    // list, not one after the other.
    online->rewardid[0]->time = 3;
    online->rewardid[1]->time = 5;
    List({online});
    welfare->m_chooseInfo = welfare->Find(5);
    const auto row = [&](int i) { return welfare->Find(5)->rewardid[static_cast<std::size_t>(i)]; };
    for (int tick = 1; tick <= 5; ++tick) {
        // Each frame is slightly longer than a second, so it takes exactly one second off. The
        // surplus over five frames is 0.05 seconds, too little to add another.
        welfare->OnRootUpdate(1.01f);  // one frame of just over a second
        EXPECT_EQ(row(0)->state, tick >= 3 ? 1 : 0) << "tick " << tick;
        EXPECT_EQ(row(1)->state, tick >= 5 ? 1 : 0) << "tick " << tick;
    }
    EXPECT_FALSE(welfare->m_check) << "nothing left to count";
    // A new list re-arms the countdown.
    auto more = Entry(5, 0, 14, {{1, 0}});
    more->rewardid[0]->time = 1;
    List({more});
    EXPECT_TRUE(welfare->m_check);
    welfare->OnRootUpdate(1.01f);  // one frame of just over a second
    EXPECT_EQ(welfare->Find(5)->rewardid[0]->state, 1);
}

TEST_F(WelfareModuleTest, AGameDayTurnsAtFiveInTheMorning) {
    int64_t now = 0;
    // The server clock is replaced by one that reads now by reference, so assigning now moves the
    // time that the module sees.
    util::ServerClockSource::state.Set([&] {
        util::ServerClockSource::State s;
        s.exists = s.connected = true;
        s.serverTimeStamp = s.serverLocalTimeStamp = now;
        return s;
    });
    const auto at = [](int day, int hour, int minute) {
        return util::TimeFunctions::ToEpochSeconds(util::DateTime{2026, 5, day, hour, minute, 0});
    };
    auto& store = engine::KeyValueStore::Shared();
    // A stamp at 4:30 on the 2nd still belongs to the game day that began at 5:00 on the 1st, so
    // 4:59 is the same day and 5:00 a new one. The last case has a stamp a week ahead of the
    // clock, which does not count as a new day.
    const struct {
        int64_t stored, now;
        bool newDay;
    } cases[] = {
        {at(2, 4, 30), at(2, 4, 59), false}, {at(2, 4, 30), at(2, 5, 0), true}, {at(2, 5, 0), at(2, 23, 0), false},
        {at(2, 5, 0), at(3, 5, 0), true},    {at(9, 5, 0), at(2, 6, 0), false},
    };
    for (const auto& c : cases) {
        // The stamp is written anew before each call, so no case depends on what an earlier one
        // left in the store.
        store.SetString("day-test", std::to_string(c.stored));
        now = c.now;
        EXPECT_EQ(Module_Welfare::FrirstOpen("day-test", false), c.newDay) << c.stored << " " << c.now;
    }
    store.SetString("day-test", "");
    EXPECT_TRUE(Module_Welfare::FrirstOpen("day-test", true)) << "nothing stored";
    EXPECT_EQ(store.GetString("day-test"), std::to_string(now));
    // The call before stored the clock's current time as decimal seconds, so the same question at
    // the same moment now finds today's stamp.
    EXPECT_FALSE(Module_Welfare::FrirstOpen("day-test", true));
}

}  // namespace
}  // namespace featuretest
