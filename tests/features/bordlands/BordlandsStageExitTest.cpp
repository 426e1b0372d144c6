// Leaving a bordlands stage's settlement: back to the map while the bordlands are open or a reward is held there,
// home once they have closed with nothing held. The open times, the end and the win come from the game server.
#include "BordlandsFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "features/battleui/Window_Settlement.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "stage/Module_PVE.h"

namespace bordlandstest {
namespace {

using battleui::Window_Settlement;

class BordlandsStageExitTest : public BordlandsTest {
protected:
    // Wins a bordlands stage and leaves its settlement by `taps` taps on the result, as a finger taps on while the
    // next level loads behind it; the IDs of the levels asked for next, comma-separated.
    std::string LeaveTheSettlement(int taps = 1) {
        auto info = std::make_shared<level::LevelInfo>();
        info->type = level::LevelInfo::LevelType::PVE;
        auto lvl = core::LogicObject::_Create<level::Level>("level_bordlands_stage");
        lvl->levelInfo(info);
        level::Level::current = lvl;
        auto pve = stage::Module_PVE::instance();
        pve->reopenPanelType(stage::PVEReOpenPanel::Borderlands);
        pve->isSendWin = true;
        auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
        if (!w) return "no settlement";
        Settle();
        Until([&] { return w->bgBtn->interactable(); });
        lines.clear();
        for (int tap = 0; tap < taps; ++tap) {
            w->bgBtn->Click();
            Frames(2);
        }
        w->Hide(true);
        Settle();
        std::string asked;
        for (const auto& l : lines)
            if (const auto at = l.find("from id ["); at != std::string::npos)
                asked += (asked.empty() ? "" : ",") + l.substr(at + 9, l.find(']', at) - at - 9);
        return asked.empty() ? "none" : asked;
    }
    void FromServer(const net::PacketObject& m, const std::function<bool()>& applied) {
        server.SendMessage(m);
        ASSERT_TRUE(Until(applied));
    }
};

TEST_F(BordlandsStageExitTest, AStageLeftAfterTheBordlandsClosedGoesHomeUnlessARewardIsHeld) {
    const std::string home = std::to_string(boot::GeneralConfigInfo::shomeLevel());
    auto open = Make<net::ScNmlOpenTime>();
    open->startTime = 1000;
    open->endTime = 2000;
    open->serverTime = 1500;
    FromServer(*open, [&] { return module->isValidBordland(); });
    EXPECT_EQ(LeaveTheSettlement(), "6") << "open: back to the map";
    EXPECT_EQ(LeaveTheSettlement(2), "6") << "a second tap while the map loads takes no other way (home)";

    FromServer(*Make<net::ScNmlSceneOver>(), [&] { return !module->isValidBordland(); });
    EXPECT_EQ(LeaveTheSettlement(), home) << "closed with nothing held: home";

    auto win = Make<net::ScNmlSceneFightWin>();
    win->rewards = {Make<net::PReward>(), Make<net::PReward>()};
    FromServer(*win, [&] { return module->bordlandsSettlementReward != nullptr; });
    EXPECT_EQ(LeaveTheSettlement(), "6") << "closed, but a reward waits on the map";
}

}  // namespace
}  // namespace bordlandstest
