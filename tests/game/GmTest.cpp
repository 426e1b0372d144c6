// GM commands of the composed client against the development server: the server runs them only for the named
// accounts it was told are GMs, and refuses every other sender's.
#include <string>

#include "DevServerClient.h"
#include "features/gm/Module_Gm.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"

namespace {

class GmAgainstDevServer : public clienttest::DevServerClient {
protected:
    bool LogInAs(const std::string& name) {
        std::string failure;
        bool created = false;
        const bool in = client->LogIn({false, name, "gm-password"}, failure, created);
        EXPECT_TRUE(failure.empty()) << failure;
        return in;
    }
    static uint32_t Gold() { return player::Module_Player::instance()->coinCount(); }
};

TEST_F(GmAgainstDevServer, AGmAccountsGrantsArriveAsTheFeaturesOwnMessages) {
    game->SetAnswerSetting("gm.accounts", "tester,gmdeveloper");
    ASSERT_TRUE(LogInAs("gmdeveloper"));
    const auto gm = gm::Module_Gm::instance();
    ASSERT_TRUE(gm);
    const uint32_t gold = Gold();
    gm->AddProp(1, 250);  // gold, a currency
    ASSERT_TRUE(RunUntil([&] { return Gold() == gold + 250; })) << ServedLog("gm");
    const auto bag = items::Module_Equip::instance();
    const int stones = bag->GetPropCount(10101);
    gm->AddProp(10101, 2);  // an item
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(10101) == stones + 2; })) << ServedLog("gm");
    gm->SendCleanToday();
    EXPECT_TRUE(RunUntil([&] { return !ServedLog("gm: 'clean_daily' is not served here").empty(); }));
}

TEST_F(GmAgainstDevServer, AnotherAccountsCommandsAreRefused) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogIn());  // a guest
    const uint32_t gold = Gold();
    gm::Module_Gm::instance()->AddProp(1, 250);
    EXPECT_TRUE(RunUntil([&] {
        return ServedLog().find("a GM command from an account that is not a GM") != std::string::npos;
    })) << ServedLog();
    EXPECT_EQ(Gold(), gold);
}

}  // namespace
