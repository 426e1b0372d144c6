#pragma once
// The composed client with the room module made, a small task table of team stages (normal level 120, event
// level 121) beside a story stage, the room texts, and a scripted game server that sees the requests (the bag
// fixture's); server messages are handed to the session's dispatch as the frame would.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "features/chase/Module_Chase.h"
#include "features/team/Module_AwakeMatch.h"
#include "net/messages/Group25_Awake.h"

namespace teamtest {

using chase::ChaseTaskPtr;
using chase::TaskType;
using chase::TeamType;
using team::Module_AwakeMatch;

constexpr uint64_t kMe = 1;
constexpr uint64_t kMate = 77;

struct Row {
    int32_t id = 0;
    int32_t level = 120;
    TeamType teamType = TeamType::Any;
    std::vector<int32_t> depends = {};
    std::vector<std::string> cost = {};
    int32_t dayRemain = 0;
};

// Story stage 1; normal team stages 41 (two players), 42 (any), 43 (one player); event stage 51.
inline const std::vector<Row> kRows = {{1, 1, TeamType::Single},
                                       {41, 120, TeamType::Double},
                                       {42, 120, TeamType::Any, {41}},
                                       {43, 120, TeamType::Single, {42}},
                                       {51, 121, TeamType::Double, {}, {"1-20", "1-40"}, 2}};

class TeamTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        team = Module_AwakeMatch::instance();
        ASSERT_TRUE(team);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_AwakeMatch>>(
                                                  this, &teamEvents, [this](core::ModuleEventOf<Module_AwakeMatch>& e) {
                                                      teamEvents.push_back(e.moduleEvent);
                                                      teamMsg[e.moduleEvent] = e.msg;
                                                  }));
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &tips, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      if (e.moduleEvent ==
                                                          global::Module_Global::EventUpdateExchangeTip)
                                                          tips.push_back(e.moduleEvent);
                                                  }));
        LoadTeam(kRows);
    }
    void TearDown() override {
        team.reset();
        BagTest::TearDown();
    }

    // The tables, then the room module's row tables and the campaign's index (as creation and entering build).
    void LoadTeam(const std::vector<Row>& rows) {
        using CEM = configxml::ConfigExtendedMethods;
        chase::TaskInfos tasks;
        tasks.name = "config_taskinfos";
        for (const auto& r : rows) {
            auto t = std::make_shared<chase::TaskInfo>();
            t->ID = r.id;
            t->nameId = 6000 + r.id;
            t->level = r.level;
            t->teamType = r.teamType;
            t->stageId = 1;
            t->fatigueCount = 5;
            t->dayRemainCount = r.dayRemain;
            if (!r.depends.empty()) t->dependId = r.depends;
            if (!r.cost.empty()) t->cost = r.cost;
            tasks.items.push_back(t);
        }
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {243, 9807, 9808, 9809, 9810, 9811, 9812, 9813, 9852, 9805, 9806})
            texts.items.push_back(Texts(table));
        for (int32_t table : {9851, 9853}) texts.items.push_back(Text(table, {std::to_string(table) + " {0}"}));
        texts.items.push_back(Text(9803, {"Come to {0} [ac:{1}:{2}:{3}:{4}]"}));
        for (const auto& r : rows) texts.items.push_back(Text(6000 + r.id, {"stage" + std::to_string(r.id)}));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(tasks.name, "TaskInfo", CEM::ToXml(tasks)),
                    std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts))});
        team->InitTaskData();
        if (auto c = chase::Module_Chase::instance()) c->InitLevelForType();
    }
    // Text table `id` whose entry i reads "id:i".
    static std::shared_ptr<boot::ConfigText> Texts(int32_t id) {
        std::vector<std::string> rows;
        for (int i = 0; i < 60; ++i) rows.push_back(std::to_string(id) + ":" + std::to_string(i));
        if (id == 243) {
            rows[15] = "{0}";  // the matching countdown
            rows[43] = "left {0}";
            rows[44] = "cost {0} of {1}";
        }
        return Text(id, rows);
    }
    static std::shared_ptr<boot::ConfigText> Text(int32_t id, std::vector<std::string> rows) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = id;
        t->text = std::move(rows);
        return t;
    }

    static std::shared_ptr<net::PChaseTask> Task(int32_t id, uint8_t stars = 0, int32_t resets = 0) {
        auto t = net::PacketObject::Create<net::PChaseTask>();
        t->taskId = static_cast<uint16_t>(id);
        t->state = 1;
        t->curStar = stars;
        t->resetTimes = resets;
        return t;
    }
    static std::shared_ptr<net::PMatchProcessInfo> Member(uint64_t role, std::vector<int32_t> tasks = {41, 42, 43, 51},
                                                          bool ready = false, uint8_t entries = 3) {
        auto m = net::PacketObject::Create<net::PMatchProcessInfo>();
        m->roleId = role;
        m->roleName = "role" + std::to_string(role);
        m->level = 12;
        m->state = ready;
        m->enterTimes = entries;
        for (int32_t id : tasks) m->stageInfo.push_back(Task(id));
        return m;
    }
    // The team-stage list of the server (the task info reply of type 2).
    void TeamTasks(std::vector<std::shared_ptr<net::PChaseTask>> tasks, uint8_t bought = 0, uint8_t maxBuy = 2,
                   uint8_t entries = 3) {
        Deliver<net::ScTeamPveTaskInfo>([&](net::ScTeamPveTaskInfo& m) {
            m.type = 2;
            m.buyTimes = bought;
            m.maxbuyTimes = maxBuy;
            m.maxenterTimes = 3;
            m.enterTimes = entries;
            m.stageInfo = std::move(tasks);
        });
    }
    // A formed room on the stage with these members (captain first).
    void Room(int32_t stage, std::vector<std::shared_ptr<net::PMatchProcessInfo>> members, uint8_t result = 0) {
        Deliver<net::ScTeamPveMatchSuccess>([&](net::ScTeamPveMatchSuccess& m) {
            m.result = result;
            m.roomId = 900;
            m.stageId = stage;
            m.teamFriend = std::move(members);
        });
    }
    // The held team stages, then a room on `stage` of the player alone or with the mate.
    void InRoom(int32_t stage, bool withMate, bool captain = true) {
        TeamTasks({Task(41, 1), Task(42), Task(43), Task(51)});
        std::vector<std::shared_ptr<net::PMatchProcessInfo>> members = {Member(captain ? kMe : kMate)};
        if (withMate) members.push_back(Member(captain ? kMate : kMe));
        if (!captain && !withMate) members.push_back(Member(kMe));
        Room(stage, std::move(members));
    }
    // The next request, skipping the room module's task list asks; 0 when none came.
    uint16_t NextRoomRequest(nettest::Bytes* payload = nullptr) {
        for (;;) {
            const uint16_t id = NextRequest(payload);
            if (id != net::CsTeamPveTaskInfo::kID) return id;
        }
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(teamEvents.begin(), teamEvents.end(), e));
    }

    std::shared_ptr<Module_AwakeMatch> team;
    std::vector<std::string> teamEvents;
    std::map<std::string, std::shared_ptr<net::PacketObject>> teamMsg;
    std::vector<std::string> tips;
};

}  // namespace teamtest
