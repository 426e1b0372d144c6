// The home hub module on the composed client: the red-dot masks and their events, and the pet copy task's state
// from the server's answers with the day's close time kept per role.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <tuple>
#include <vector>

#include "../player/FeatureFixture.h"
#include "LoggedLines.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "net/PacketObject.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "util/TimeDate.h"

namespace featuretest {
namespace {

using home::HomeIcons;
using home::Module_Home;

// Shared state for the hub tests: SetUp fills log and events through handlers that capture this,
// and the helpers feed server messages straight into the packet handlers, so no connection is
// involved and results can be checked on the next line.
class HomeHubTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // Installed after the base setup and before the hub is created, so lines logged while the
        // hub is being created are collected too.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        hub = core::Module::Create<Module_Home>("module_home");
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Home>>(
                                                  this, &events, [this](core::ModuleEventOf<Module_Home>& e) {
                                                      // The listener is registered on the GLOBAL key and
                                                      // can see other events of the hub; those must be
                                                      // dropped before the casts below, since their
                                                      // parameters may hold other types.
                                                      if (e.moduleEvent != Module_Home::EventHomeIconState) return;
                                                      // any_cast needs the exact stored type and throws
                                                      // std::bad_any_cast otherwise, so the hub has to
                                                      // send a HomeIcons, an int32_t and a bool in this
                                                      // order.
                                                      events.emplace_back(std::any_cast<HomeIcons>(e.param1),
                                                                          std::any_cast<int32_t>(e.param2),
                                                                          std::any_cast<bool>(e.param3));
                                                  }));
    }
    // The role id ends up in the key of the stored close time: 4242 gives "TipCloseTime4242". Call
    // this before using CloseKey.
    void GiveRole(uint64_t roleId) {
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleId = roleId;
        role->role->roleName = "tester";
        player->_Packet_999(*role);
    }
    // The task id 3 is the same one Progress sends, so both messages speak of one task.
    static std::shared_ptr<net::ScPetCopyinfo> PetState(int8_t open, int8_t times, int8_t progress) {
        auto m = net::PacketObject::Create<net::ScPetCopyinfo>();
        m->open = open;
        m->times = times;
        m->progress = progress;
        m->taskid = 3;
        return m;
    }
    void Progress(int8_t value) {
        auto m = net::PacketObject::Create<net::ScPetProgessValue>();
        m->taskid = 3;
        m->newvalue = value;
        hub->_Packet(*m);
    }

    std::shared_ptr<Module_Home> hub;
    std::vector<std::string> log;
    // One entry per reported change: the icon, the index of the mask that changed (0 or 1) and the
    // new mark.
    std::vector<std::tuple<HomeIcons, int32_t, bool>> events;
};

TEST_F(HomeHubTest, RedDotsKeepTwoMasksAndTellOnlyChanges) {
    using E = std::tuple<HomeIcons, int32_t, bool>;
    // The last argument selects the masks: 1 touches mask 1 alone, 2 touches both, and 7 further
    // down also acts on both. Quest sits at bit 4, so mask 1 becomes 16.
    hub->UpdateIconState(HomeIcons::Quest, true, 1);
    EXPECT_EQ(hub->iconMask0(), 0);
    EXPECT_EQ(hub->iconMask1(), 1 << 4);
    EXPECT_EQ(events, (std::vector<E>{{HomeIcons::Quest, 1, true}}));
    hub->UpdateIconState(HomeIcons::Quest, true, 2);  // both masks: only mask 0 changes
    hub->UpdateIconState(HomeIcons::Quest, true, 2);
    EXPECT_EQ(events, (std::vector<E>{{HomeIcons::Quest, 1, true}, {HomeIcons::Quest, 0, true}}));
    events.clear();
    hub->UpdateIconState(HomeIcons::Mail, true, 7);
    // One call that changes both masks raises two events, mask 0 first; the vector comparison
    // fixes that order.
    EXPECT_EQ(events, (std::vector<E>{{HomeIcons::Mail, 0, true}, {HomeIcons::Mail, 1, true}}));
    EXPECT_TRUE(hub->GetIconState(HomeIcons::Mail, 0));
    EXPECT_FALSE(hub->GetIconState(HomeIcons::Mail, 2)) << "only masks 0 and 1 exist";

    // Icons outside 1..33 are refused; 32 and 33 have no bit and never read as marked.
    events.clear();
    // Mail and Quest marks are still set here, so the masks are compared with these copies and not
    // with zero.
    const int32_t before0 = hub->iconMask0(), before1 = hub->iconMask1();
    for (int32_t icon : {0, 34, -1}) hub->UpdateIconState(static_cast<HomeIcons>(icon), true, 2);
    EXPECT_EQ(CountLoggedIn(log, "Module_Home::UpdateIconState: Unknow icon type"), 3);
    // These two pass the range check without a log line, yet leave the masks as they were and
    // raise no event.
    for (auto icon : {HomeIcons::Charge, HomeIcons::Collection}) {
        hub->UpdateIconState(icon, true, 2);
        EXPECT_FALSE(hub->GetIconState(icon, 0));
        EXPECT_FALSE(hub->GetIconState(icon, 1));
    }
    EXPECT_EQ(hub->iconMask0(), before0);
    EXPECT_EQ(hub->iconMask1(), before1);
    EXPECT_TRUE(events.empty());
    // A data reset clears the pending action and keeps the marks.
    hub->nextAction = HomeIcons::Fight;
    hub->OnGameDataReset();
    EXPECT_EQ(hub->nextAction, HomeIcons::Unused);
    EXPECT_EQ(hub->iconMask1(), before1);
}

TEST_F(HomeHubTest, TheStageModuleWritesTheActionThroughTheHub) {
    auto pve = core::Module::Create<stage::Module_PVE>("module_pve");
    pve->reopenPanelType(stage::PVEReOpenPanel::None);
    // A stage's reopen kind lands on the page it came from: the campaign, the labyrinth.
    pve->reopenPanelType(stage::PVEReOpenPanel::ChasePanel);
    EXPECT_EQ(hub->nextAction, HomeIcons::Attack);
    EXPECT_EQ(pve->nextHomeAction(), static_cast<int32_t>(HomeIcons::Attack));
    pve->reopenPanelType(stage::PVEReOpenPanel::Labyrinth);
    EXPECT_EQ(hub->nextAction, HomeIcons::Labyrinth);
    // A static call: the number is turned into a HomeIcons on the hub, and one that names no icon
    // replaces the Labyrinth action with Unused.
    stage::Module_PVE::setHomeAction(999);  // out of range: none
    EXPECT_EQ(hub->nextAction, HomeIcons::Unused);
}

TEST_F(HomeHubTest, PetCopyTaskFollowsTheServer) {
    GiveRole(4242);
    EXPECT_EQ(Module_Home::CloseKey(), "TipCloseTime4242");
    // The store is shared beyond this test, so a close time left under this key by an earlier run
    // would spoil the check that nothing is stored.
    engine::KeyValueStore::Shared().DeleteKey(Module_Home::CloseKey());
    // Progress before any state is ignored with a log line.
    Progress(50);
    EXPECT_FALSE(hub->LocalPetInfo);
    EXPECT_TRUE(LoggedIn(log, "before the pet task state"));

    hub->_Packet(*PetState(0, 2, 0));
    ASSERT_TRUE(hub->LocalPetInfo);
    // SetState yields 1 while the task is closed with openings left, 2 once it is open and
    // progressing, and 0 when it is closed with none left.
    EXPECT_EQ(hub->SetState(), 1);
    auto opened = net::PacketObject::Create<net::ScPetCopyopen>();
    opened->result = 0;
    hub->_Packet(*opened);
    EXPECT_TRUE(hub->PetTaskopen);
    Progress(37);
    EXPECT_EQ(hub->SetState(), 2);
    EXPECT_EQ(hub->LocalPetInfo->progress, 37);
    Progress(100);
    EXPECT_TRUE(hub->m_showBossTip);
    // Back to 0 with openings left: closed, nothing stored.
    Progress(0);
    EXPECT_FALSE(hub->PetTaskopen);
    EXPECT_FALSE(hub->m_showBossTip);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetString(Module_Home::CloseKey()), "");
    EXPECT_EQ(hub->SetState(), 1);
    // No openings left: the close time is stored for the countdown and the button reads closed.
    hub->_Packet(*PetState(1, 0, 10));
    Progress(0);
    const auto stored = engine::KeyValueStore::Shared().GetString(Module_Home::CloseKey());
    // The stored form has the length of "2026/03/10 03:10:00", which is 19 characters.
    EXPECT_EQ(stored.size(), 19u) << stored;
    EXPECT_TRUE(home::Window_Home::CountdownFrom(stored, 0).has_value());
    EXPECT_EQ(hub->SetState(), 0);

    opened->result = 1;
    hub->_Packet(*opened);
    EXPECT_TRUE(LoggedIn(log, "have somthing unknown error"));
    opened->result = 4;
    hub->_Packet(*opened);
    EXPECT_TRUE(LoggedIn(log, "this is open"));
}

// The pet copy button counts down to the next 05:00 after the stored close time.
TEST(HomeMenuCountdown, RunsToTheNextFiveOClock) {
    using W = home::Window_Home;
    // Times are built in March 2026 as epoch seconds, the unit of now, remaining and total.
    const auto at = [](int d, int h, int m) { return util::TimeFunctions::ToEpochSeconds({2026, 3, d, h, m, 0}); };
    struct Case {
        const char* stored;
        int64_t now, remaining, total;
    } cases[] = {
        {"2026/03/10 03:10:00", at(10, 4, 0), 3600, 110 * 60},                // before 05:00: the same day
        {"2026/03/10 23:10:00", at(11, 1, 0), 4 * 3600, 5 * 3600 + 50 * 60},  // after: the next day
        {"2026/03/10 05:00:00", at(10, 5, 0), 24 * 3600, 24 * 3600},
    };
    // Total runs from the stored time to the next 05:00, remaining from now to it. Stored 03:10
    // gives 110 minutes, or 6600 s, and at 04:00 there are 3600 s left. A close at exactly 05:00
    // waits a full day, 86400 s.
    for (const auto& c : cases) {
        const auto r = W::CountdownFrom(c.stored, c.now);
        ASSERT_TRUE(r.has_value()) << c.stored;
        EXPECT_EQ(r->remaining, c.remaining) << c.stored;
        EXPECT_EQ(r->total, c.total) << c.stored;
    }
    // Parsing is strict: month 13 or text after the seconds gives no countdown at all, not a
    // partly read time.
    for (const char* bad : {"", "yesterday", "2026/13/10 03:10:00", "2026/03/10 03:10:00junk"})
        EXPECT_FALSE(W::CountdownFrom(bad, 0)) << bad;
}

}  // namespace
}  // namespace featuretest
