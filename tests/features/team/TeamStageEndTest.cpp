// A team stage's end on the composed client: the stage's game over takes the player out of the room.
#include <gtest/gtest.h>

#include "TeamFixture.h"
#include "stage/Module_PVE.h"

namespace teamtest {
namespace {

TEST_F(TeamTest, ATeamStagesGameOverLeavesTheRoomAndAWinStaysInIt) {
    InRoom(41, true);
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(pve);
    pve->isTeamMode = true;  // the room's stage is running
    struct Case {
        stage::PVEOverState state;
        bool leaves;
    };
    for (const Case& c : {Case{stage::PVEOverState::Success, false}, Case{stage::PVEOverState::GameOver, true}}) {
        SCOPED_TRACE(core::EnumToString(c.state));
        pve->SendPVEState(c.state);
        team->Request_Readly(true);  // marks the end of what the stage's end sent
        if (c.leaves) {
            nettest::Bytes payload;
            ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveExitRoom::kID);
            EXPECT_EQ(payload, Request<net::CsTeamPveExitRoom>([](net::CsTeamPveExitRoom& m) {
                          m.roleId = kMe;
                          m.roomId = 900;
                          m.stageId = 41;
                      }));
            EXPECT_TRUE(team->isActiveExit);
        }
        EXPECT_EQ(NextRoomRequest(), net::CsTeamPveReady::kID);
    }
    pve->isTeamMode = false;
}

}  // namespace
}  // namespace teamtest
