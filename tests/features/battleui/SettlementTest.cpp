// The settlement window from its bundle on the composed client, after a PVP match: the panel of the outcome, and
// the free-match record counted once per match however often the result is shown.
#include <gtest/gtest.h>

#include <memory>

#include "../../ui/window/WindowFixture.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/scene/GameObject.h"
#include "features/battleui/Window_Settlement.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/messages/Catalogue.h"

namespace {

using battleui::Window_Settlement;
using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;

class SettlementTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleName = "tester";
        role->role->level = 1;
        player::Module_Player::instance()->_Packet_999(*role);
        NewMatch();
    }
    void TearDown() override {
        level::Level::current.reset();
        WindowTest::TearDown();
    }
    // A PVP level in force, as a match's level is.
    void NewMatch() {
        auto info = std::make_shared<level::LevelInfo>();
        info->type = level::LevelInfo::LevelType::PVP;
        auto lvl = core::LogicObject::_Create<level::Level>("level_pvp");
        lvl->levelInfo(info);
        level::Level::current = lvl;
    }
    static const net::PRoleInfo& Role() { return *player::Module_Player::instance()->roleInfo(); }
};

TEST_F(SettlementTest, AFreeMatchIsCountedOnceHoweverOftenItsResultShows) {
    auto pvp = Module_PVP::instance();
    ASSERT_TRUE(pvp);
    pvp->opType = OpenWhichPvP::FreePvP;
    pvp->isWinner = true;
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    EXPECT_TRUE(w->win_Panel->activeSelf());
    EXPECT_FALSE(w->lose_Panel->activeSelf());
    EXPECT_EQ(Role().pvpTimes, 1u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    // Shown again (covered and back, or reopened): the same match is not counted again.
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_EQ(Role().pvpTimes, 1u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    // The next match, lost, counts one more match and no win; the lose panel shows.
    NewMatch();
    pvp->isWinner = false;
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_EQ(Role().pvpTimes, 2u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    EXPECT_TRUE(w->lose_Panel->activeSelf());
    EXPECT_TRUE(w->lose_pvp->activeSelf());
}

}  // namespace
