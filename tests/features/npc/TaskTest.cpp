// NPC missions: the nine condition kinds against their targets, the AND/OR fold over every condition, the task's
// states with the completion request and its bounded resend, and the mission messages (merge by ID, a copy of the
// config record per task, the list emptied on a data reset).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/scene/Engine.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "StepUntil.h"
#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Module_Task.h"
#include "features/npc/TaskCondition.h"
#include "net/PacketObject.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"

namespace npctest {
namespace {

using npc::EnumTaskCondition;
using npc::EnumTaskState;
using npc::Module_Task;
using C = EnumTaskCondition;

// Mission 1: all of (mood >= 50 of NPC 4, an event count of 2); mission 2: any of two event counts; mission 3:
// no conditions.
constexpr const char* kTasks = R"(<?xml version="1.0" encoding="utf-8" ?>
<config name="config_taskconfigs">
  <item ID="1" targetID="4" tasktype="NpcType" taskFinishType="FinishAll"><taskFinishConditions><taskFinishCondition condition="MoodValue" value="50" /><taskFinishCondition condition="FinishAllEvent" value="2" /></taskFinishConditions></item>
  <item ID="2" targetID="0" tasktype="EngagementType" taskFinishType="FinishTwo"><taskFinishConditions><taskFinishCondition condition="FinishAllEvent" value="1" /><taskFinishCondition condition="FinishSceneEvent" value="1" /></taskFinishConditions></item>
  <item ID="3" targetID="0" tasktype="NpcType" taskFinishType="FinishAll" />
</config>
)";

// The bond list drops an NPC without a row, so NPC 4 needs this one for the mood and power sent by
// Bond to be kept.
constexpr const char* kNpcs = R"(<?xml version="1.0" encoding="utf-8" ?>
<config name="config_npcinfos">
  <item ID="4" type="1" />
</config>
)";

// Server messages do not travel over the network here: the helpers build them and hand them to the
// modules directly. The other direction is real, since completion requests leave through a
// connected session and are read back from the scripted server. Progress takes effect in two
// steps, first the message that stores it, then Update, which evaluates the conditions and sends
// the requests.
class TaskTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        npcs = npc::Module_Npc::instance();
        tasks = Module_Task::instance();
        player = player::Module_Player::instance();
        // A fatal failure here skips the test body, but TearDown still runs. That is why TearDown
        // checks the session for null.
        ASSERT_TRUE(npcs && tasks && player);
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>("config_taskconfigs", "TaskConfig", kTasks),
             std::make_shared<engine::ConfigTableAsset>("config_npcinfos", "NpcInfo", kNpcs)});
        session = net::Session::instance();
        ASSERT_TRUE(session);
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept(kBackgroundWorkLimit));
        // Frames are run while waiting, so that the session can finish connecting; accepting on
        // the server side alone does not make connected() true.
        ASSERT_TRUE(StepUntil([&] { return session->connected(); }, [this] { Frames(1); }));
    }
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        WindowTest::TearDown();
    }

    // The completion requests the server has read, as mission IDs.
    std::vector<int> Completions(std::chrono::milliseconds wait = std::chrono::milliseconds(300)) {
        std::vector<int> out;
        uint16_t id = 0;
        nettest::Bytes bytes;
        while (server.ReadFrame(id, bytes, wait))
            if (id == net::CsNpcCompleteMission::kID && !bytes.empty()) out.push_back(bytes.back());
        return out;
    }
    // The order of the conditions matters, because progress is matched to a task's conditions by
    // index and then by kind.
    static std::shared_ptr<net::PMission> Mission(uint8_t id, std::vector<std::pair<C, uint32_t>> conditions) {
        auto m = net::PacketObject::Create<net::PMission>();
        m->missionId = id;
        m->conditions.clear();
        for (const auto& [kind, progress] : conditions) {
            auto c = net::PacketObject::Create<net::PCondition>();
            c->conditionId = static_cast<uint8_t>(kind);
            c->progress = progress;
            m->conditions.push_back(c);
        }
        return m;
    }
    void List(std::vector<std::shared_ptr<net::PMission>> missions) {
        auto m = net::PacketObject::Create<net::ScNpcMission>();
        m->missions = std::move(missions);
        tasks->_Packet(*m);
    }
    void Progress(uint8_t id, std::vector<std::pair<C, uint32_t>> conditions) {
        auto m = net::PacketObject::Create<net::ScNpcMissionChange>();
        // Despite its name, missions holds a single mission in this message.
        m->missions = Mission(id, std::move(conditions));
        tasks->_Packet(*m);
    }
    // Result 0 accepts the completion and stops the task; the test below uses 1 as a refusal,
    // which leaves it finished.
    void Complete(uint8_t id, uint8_t result) {
        auto m = net::PacketObject::Create<net::ScNpcCompleteMission>();
        m->missionId = id;
        m->result = result;
        tasks->_Packet(*m);
    }
    void Bond(uint16_t npc, int32_t mood, int32_t power) {
        auto b = net::PacketObject::Create<net::PNpcInfo>();
        b->npcId = npc;
        b->currentLv = 1;
        b->mood = mood;
        b->bobyPower = power;
        auto m = net::PacketObject::Create<net::ScNpcInfo>();
        m->npcinfos.push_back(b);
        npcs->_Packet(*m);
    }
    // The number is the new total held, not a change: Gold(1000) and then Gold(900) means 100
    // spent.
    void Gold(uint32_t n) {
        auto m = net::PacketObject::Create<net::ScRoleMoneyInfo>();
        m->type = 1;
        m->num = n;
        player->_Packet(*m);
    }
    // Drives the module by hand with a time step of 0. Resending is counted in updates, not in
    // elapsed time, so this is enough to reach it.
    void Update(int n = 1) {
        for (int i = 0; i < n; ++i) tasks->OnUpdate(0);
    }

    // Declared before the session, so it is destroyed after it.
    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<player::Module_Player> player;
    std::shared_ptr<npc::Module_Npc> npcs;
    std::shared_ptr<Module_Task> tasks;
};

TEST_F(TaskTest, EachConditionKindAgainstItsTarget) {
    Bond(4, 50, 10);
    npcs->SetCurNpc(npc::NpcTypeID::WishNpc);
    struct Case {
        C kind;
        int32_t target;
        // Used by the kinds that count. Mood and energy are read from the NPC's record instead, so
        // their rows leave this at 0.
        uint32_t current;
        npc::NpcTypeID npc;
        bool met;
    };
    // The kinds compare differently: mood must reach the target, energy must not exceed it, the
    // event counts must equal it (4 against 3 fails), and a date score may pass it. Negative
    // targets keep their sign: a date score of 0 satisfies -1, which it would not if -1 were
    // turned into a large unsigned number.
    const Case cases[] = {
        {C::None, 0, 0, npc::NpcTypeID::None, true},
        {C::MoodValue, 50, 0, npc::NpcTypeID::WishNpc, true},  // mood exactly at the target
        {C::MoodValue, 51, 0, npc::NpcTypeID::WishNpc, false},
        {C::MoodValue, 50, 0, npc::NpcTypeID::None, true},       // the selected NPC's mood
        {C::EnergyValue, 10, 0, npc::NpcTypeID::WishNpc, true},  // body power 10 of at most 10
        {C::EnergyValue, 9, 0, npc::NpcTypeID::WishNpc, false},
        {C::FinishAllEvent, 3, 3, npc::NpcTypeID::None, true},
        {C::FinishAllEvent, 3, 4, npc::NpcTypeID::None, false},
        {C::FinishSceneEvent, 3, 4, npc::NpcTypeID::None, false},
        {C::FinishSceneEvent, -1, 0, npc::NpcTypeID::None, false},
        {C::ChooseGoodAnswer, 0, 7, npc::NpcTypeID::None, true},
        {C::ChooseGoodAnswer, 5, 0, npc::NpcTypeID::None, false},
        {C::DateScore, 3, 3, npc::NpcTypeID::None, true},
        {C::DateScore, 3, 9, npc::NpcTypeID::None, true},
        {C::DateScore, 3, 2, npc::NpcTypeID::None, false},
        {C::DateScore, -1, 0, npc::NpcTypeID::None, true},
        {C::Gift, 2, 2, npc::NpcTypeID::None, true},
        {C::Gift, -2, 0, npc::NpcTypeID::None, false},
        {C::Gift, 2, 2, npc::NpcTypeID::WishNpc, false},  // with a target NPC the flag stays as it is
        {C::ConsumeGold, -1, 0, npc::NpcTypeID::None, true},
    };
    for (const auto& c : cases) {
        auto condition = npc::IFactroyCondition::For(c.kind)->CreateCondition(c.target);
        // Target and progress must be set before Execute, which reads both. With None, the mood
        // rows fall back to the NPC selected above, whose mood is 50.
        condition->m_targetID = c.npc;
        condition->m_curValue = c.current;
        EXPECT_EQ(condition->Execute(), c.met)
            << core::EnumToString(c.kind) << " target " << c.target << " current " << c.current;
        // Execute also stores its result in the condition. The Gift row with a target NPC relies
        // on the flag starting as false.
        EXPECT_EQ(condition->FinishedCondition, c.met);
    }
    // A kind without a factory gives null, so a caller must test the result before creating a
    // condition.
    EXPECT_EQ(npc::IFactroyCondition::For(static_cast<C>(9)), nullptr);
}

TEST_F(TaskTest, GoldSpentIsCountedFromCreationAndWraps) {
    // The amount must be known before the condition is created, since creation records it as the
    // starting point.
    Gold(1000);
    auto spend = npc::IFactroyCondition::For(C::ConsumeGold)->CreateCondition(100);
    Gold(900);
    EXPECT_FALSE(spend->Execute());  // exactly the target is not more than it
    // 1000 - 899 = 101, the first amount above the target of 100.
    Gold(899);
    EXPECT_TRUE(spend->Execute());
    // 1000 - 1200 wraps to 4294967096 in 32 unsigned bits, which is still compared as more than
    // 100.
    Gold(1200);  // a gain wraps around to a large spending
    EXPECT_TRUE(spend->Execute());
}

TEST_F(TaskTest, AllMustHoldAnyOneSufficesAndEveryConditionIsEvaluated) {
    Bond(4, 60, 0);
    // Mission 1 starts with its mood condition already met by the 60 sent above and 1 of 2 events;
    // mission 2 starts with neither of its counts reached.
    List({Mission(1, {{C::MoodValue, 0}, {C::FinishAllEvent, 1}}),
          Mission(2, {{C::FinishAllEvent, 0}, {C::FinishSceneEvent, 0}}), Mission(3, {})});
    // The three tasks are held across the messages below, which must update them in place for the
    // later checks to see the change.
    const auto all = tasks->GetTask(1), any = tasks->GetTask(2), none = tasks->GetTask(3);
    ASSERT_TRUE(all && any && none);
    Update();
    // The list's progress is taken: 1 of 2 events listed, so not yet finished.
    EXPECT_EQ(all->conditions()[1]->m_curValue, 1u);
    EXPECT_EQ(all->taskState(), EnumTaskState::Runing);
    EXPECT_EQ(all->taskCurProgess(), 1);                  // the mood was evaluated though the fold could stop earlier
    EXPECT_EQ(none->taskState(), EnumTaskState::Finish);  // no conditions, all of them: finished at once
    // One event of the second kind is enough for mission 2, though its first count stays at 0.
    Progress(2, {{C::FinishAllEvent, 0}, {C::FinishSceneEvent, 1}});
    Progress(1, {{C::MoodValue, 0}, {C::FinishAllEvent, 2}});
    // Accepted progress raises this flag at once; the next update clears it.
    EXPECT_TRUE(all->taskNotificationUI);
    Update();
    EXPECT_EQ(any->taskState(), EnumTaskState::Finish);
    EXPECT_EQ(all->taskState(), EnumTaskState::Finish);
    EXPECT_FALSE(all->taskNotificationUI);
    auto sent = Completions();
    // Mission 3 was requested on the first update, 1 and 2 on the second. Sorting makes the check
    // independent of the order in which the tasks are visited, and the exact list shows that none
    // was requested twice.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, ProgressOfAnotherKindIsIgnoredAndOddIndexesDoNotFail) {
    // The list's three conditions take the place of the two in the config record. Kind 42 has no
    // factory, so its slot is null and still counts towards the maximum of 3; removing it would
    // shift the index of the condition after it.
    List({Mission(2, {{C::FinishAllEvent, 0}, {static_cast<C>(42), 0}, {C::FinishSceneEvent, 0}})});
    const auto task = tasks->GetTask(2);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->taskMaxProgess(), 3);
    EXPECT_EQ(task->conditions()[1], nullptr);  // an unknown kind keeps its place
    Progress(2, {{C::FinishSceneEvent, 1}});    // index 0 is another kind
    Progress(9, {{C::FinishAllEvent, 1}});      // a mission not held
    EXPECT_FALSE(task->taskNotificationUI);
    // Index 1 meets the null slot and index 3 lies past the end; both are passed over while
    // indexes 0 and 2 are applied.
    Progress(2, {{C::FinishAllEvent, 1}, {C::None, 0}, {C::FinishSceneEvent, 1}, {C::None, 0}});
    Update();
    EXPECT_EQ(task->taskState(), EnumTaskState::Finish);
}

TEST_F(TaskTest, CompletionIsResentBoundedAndStoppedByTheServer) {
    // Mission 3 has no conditions, so the first update finishes it and sends the first request.
    List({Mission(3, {})});
    const auto task = tasks->GetTask(3);
    Update();
    EXPECT_EQ(Completions(), (std::vector<int>{3}));
    // One update more than the resend interval brings exactly one further request.
    Update(Module_Task::kResendUpdates + 1);
    EXPECT_EQ(Completions(), (std::vector<int>{3}));
    Complete(3, 1);  // refused: the task stays finished
    EXPECT_EQ(task->taskState(), EnumTaskState::Finish);
    Update((Module_Task::kResendUpdates + 1) * 4);
    // The first request and one resend are already spent, so 2 is taken from the limit. Four more
    // intervals are enough to use up the rest, after which the task falls silent although it is
    // still finished.
    EXPECT_EQ(Completions().size(), static_cast<std::size_t>(Module_Task::kMaxCompleteSends - 2));
    Complete(3, 0);
    EXPECT_EQ(task->taskState(), EnumTaskState::Stop);
    // A stopped or unknown mission sends no completion.
    tasks->SendTaskFinish(3);
    tasks->SendTaskFinish(6);
    EXPECT_TRUE(Completions().empty());
}

TEST_F(TaskTest, ARepeatedMissionReplacesTheHeldOneAndTheRecordStaysAsLoaded) {
    // Index 0 differs in both kind and progress from the config record, so a leftover from this
    // first list would show in the checks below.
    List({Mission(1, {{C::FinishSceneEvent, 5}, {C::FinishAllEvent, 0}})});
    List({Mission(1, {{C::MoodValue, 0}, {C::FinishAllEvent, 0}})});
    ASSERT_EQ(tasks->tasks().size(), 1u);
    EXPECT_EQ(tasks->GetTask(1)->conditions()[0]->m_taskCondition, C::MoodValue);
    // The conditions hang on a pointer of their own, so it is tested along with the record before
    // being dereferenced.
    const auto record = boot::ConfigManager::Get<npc::TaskConfig>(1);
    ASSERT_TRUE(record && record->taskFinishConditions);
    EXPECT_EQ((*record->taskFinishConditions)[0]->condition, C::MoodValue);
    EXPECT_EQ((*record->taskFinishConditions)[0]->progress, 0u);
    // An accepted mission takes the record's conditions, its NPC from the message.
    auto accepted = net::PacketObject::Create<net::ScNpcAcceptMission>();
    accepted->missionId = 2;
    accepted->npcId = 4;
    tasks->_Packet(*accepted);
    const auto second = tasks->GetTask(2);
    ASSERT_TRUE(second);
    // The record of mission 2 has target 0; the 4 comes from the message.
    EXPECT_EQ(second->taskTargetID, npc::NpcTypeID::WishNpc);
    EXPECT_EQ(second->taskMaxProgess(), 2);
    // Mission 1 is held too but is of the other type, so the filter returns one task.
    EXPECT_EQ(tasks->GetTasks(npc::EnumTaskType::EngagementType).size(), 1u);
    tasks->OnGameDataReset();
    EXPECT_TRUE(tasks->tasks().empty());
}

}  // namespace
}  // namespace npctest
