// The GM command module: each operation's command line as the server receives it, the item grant routed by the
// item's kind, the labyrinth step followed by its open-time request, and text arguments that must be numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../labyrinth/LabyrinthFixture.h"
#include "features/gm/Module_Gm.h"
#include "features/items/Module_Equip.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group11_Labyrinth.h"

namespace labyrinthtest {
namespace {

using gm::Module_Gm;

class GmTest : public LabyrinthTest {
protected:
    void SetUp() override {
        LabyrinthTest::SetUp();
        gmModule = Module_Gm::instance();
        ASSERT_TRUE(gmModule) << "a developer build registers the GM module";
    }
    // The GM messages sent before the marker request, as payloads; another request is a failure.
    std::vector<nettest::Bytes> Sent() {
        std::vector<nettest::Bytes> sent;
        nettest::Bytes payload;
        module->SendLabyrinthPlayers();
        for (uint16_t id = NextRequest(&payload); id != 0 && id != net::CsMazeScenePlayer::kID;
             id = NextRequest(&payload)) {
            EXPECT_EQ(id, net::CsSystemGm::kID);
            sent.push_back(payload);
        }
        return sent;
    }
    // The payloads of GM messages with these command lines.
    static std::vector<nettest::Bytes> Lines(const std::vector<std::string>& lines) {
        std::vector<nettest::Bytes> out;
        for (const auto& line : lines) out.push_back(Request<net::CsSystemGm>([&](auto& m) { m.gmStr = line; }));
        return out;
    }
    std::shared_ptr<Module_Gm> gmModule;
};

TEST_F(GmTest, EachOperationSendsItsCommandLine) {
    const struct {
        std::function<void(Module_Gm&)> send;
        std::vector<std::string> lines;
    } cases[] = {
        {[](Module_Gm& m) { m.SendAddProp(1001, 3); }, {"item 1001 3"}},
        {[](Module_Gm& m) { m.SendAddMoney(2, 500); }, {"money 2 500"}},
        {[](Module_Gm& m) { m.AddProp(1, 100); }, {"money 1 100"}},   // gold is a currency
        {[](Module_Gm& m) { m.AddProp(1001, 1); }, {"item 1001 1"}},  // a sword is an item
        {[](Module_Gm& m) { m.AddProp(65000, 1); }, {}},              // no record: nothing
        {[](Module_Gm& m) { m.SendAddRune(401, 2, 5, 1); }, {"rune 401 2s 5l 1"}},
        {[](Module_Gm& m) { m.SendAddExp(4000000000u); }, {"expr 4000000000"}},
        {[](Module_Gm& m) { m.SendChangeLv(-3); }, {"lv -3"}},
        {[](Module_Gm& m) { m.SendCleanBag(); }, {"clean_bag"}},
        {[](Module_Gm& m) { m.SendSetMazeHp(70); }, {"maze_hp 70"}},
        {[](Module_Gm& m) { m.SendCleanToday(); }, {"clean_daily"}},
        {[](Module_Gm& m) { m.SendRefreshAllShop(); }, {"shop_refresh"}},
        {[](Module_Gm& m) { m.SendRefreshShop(4); }, {"shop_refresh 4"}},
        {[](Module_Gm& m) { m.SendLolMail(); }, {"rank_settlement"}},
        {[](Module_Gm& m) { m.SendUnlockAllChase(7); }, {"unlock_all_stage 7"}},
        {[](Module_Gm& m) { m.SendCharge(30); }, {"recharge 30"}},
        {[](Module_Gm& m) { m.SendTeamPveTimes(3); }, {"reset_team_pve_times 3"}},
        {[](Module_Gm& m) { m.SendTeamPveTimes(0); }, {"reset_team_pve_times 2"}},
        {[](Module_Gm& m) { m.SendTeamPveTimes(5); }, {"reset_team_pve_times 2"}},
        {[](Module_Gm& m) { m.SendActivePveTimes(); }, {"reset_active_pve_times"}},
        {[](Module_Gm& m) { m.SendSpriteTrain(); }, {"reset_sprite"}},
        {[](Module_Gm& m) { m.SendFullAnger(); }, {"full_anger"}},
        {[](Module_Gm& m) { m.SendLabyrinthMail("3", "1"); }, {"maze_mail 3 1"}},
        {[](Module_Gm& m) { m.SendAddScore("-20"); }, {"rank_score -20"}},
        {[](Module_Gm& m) { m.SendSentiment("9"); }, {"union_sent 9"}},
        // Text that is not a whole number would add words or commands to the line: nothing is sent.
        {[](Module_Gm& m) { m.SendAddScore(""); }, {}},
        {[](Module_Gm& m) { m.SendAddScore("5 clean_bag"); }, {}},
        {[](Module_Gm& m) { m.SendSentiment("1\nlv 99"); }, {}},
        {[](Module_Gm& m) { m.SendLabyrinthMail("3", "up"); }, {}},
    };
    for (const auto& c : cases) {
        c.send(*gmModule);
        EXPECT_EQ(Sent(), Lines(c.lines)) << (c.lines.empty() ? std::string("(nothing)") : c.lines.front());
    }
}

TEST_F(GmTest, TheLabyrinthStepIsFollowedByItsOpenTimeRequest) {
    gmModule->SendMazeNext();
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsSystemGm::kID);
    EXPECT_EQ(payload, Request<net::CsSystemGm>([](auto& m) { m.gmStr = "maze_next"; }));
    EXPECT_EQ(NextRequest(), net::CsMazeOpenTime::kID);
}

TEST_F(GmTest, TheBagsGmAidGrantsThroughTheGmModule) {
    items::Module_Equip::Services::gmAddItem(1001, 400);
    EXPECT_EQ(Sent(), Lines({"item 1001 400"}));
}

TEST(GmNumbers, OnlyPlainWholeNumbersPass) {
    for (const char* yes : {"0", "7", "-12", "1234567890123456789"}) EXPECT_TRUE(Module_Gm::IsNumber(yes)) << yes;
    for (const char* no : {"", "-", "+3", " 3", "3 ", "1e5", "0x10", "12345678901234567890", "٣"})
        EXPECT_FALSE(Module_Gm::IsNumber(no)) << no;
}

}  // namespace
}  // namespace labyrinthtest
