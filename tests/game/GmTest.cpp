// GM commands of the composed client against the development server: the server runs them only for the named
// accounts it was told are GMs, and refuses every other sender's.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "DevServerClient.h"
#include "features/chase/Module_Chase.h"
#include "features/gm/Module_Gm.h"
#include "features/items/Module_Equip.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/mail/Module_Mailbox.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "features/shop/Module_Shop.h"
#include "features/team/Module_AwakeMatch.h"
#include "level/battle/Module_Match.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Records.h"

namespace {

// Runs GM commands through the real client and waits for their effect to come back. A test sets
// the GM accounts, logs in, reads a starting value from the feature modules, sends through
// Module_Gm and polls with RunUntil until the value has moved by the expected amount. Effects the
// client modules do not show are read from the server's store or from its log. Since the checks
// are differences from a starting value, that value has to be read before the command is sent.
class GmAgainstDevServer : public clienttest::DevServerClient {
protected:
    // Every name logs in with the same password. A failure text is only recorded here, so the
    // caller must assert the returned value to stop the test.
    bool LogInAs(const std::string& name) {
        std::string failure;
        bool created = false;
        const bool in = client->LogIn({false, name, "gm-password"}, failure, created);
        EXPECT_TRUE(failure.empty()) << failure;
        return in;
    }
    // Searches the whole log so far, not just what came after the last command. A text that an
    // earlier step already logged would match at once, so each step needs wording of its own.
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
    // The bag's runes of that type at that star and level.
    static int Runes(int32_t type, int star, int level) {
        // Sums the stack sizes rather than counting entries: one entry with num 2 gives the same
        // result as two entries with num 1. Entries without rune attributes are skipped.
        int n = 0;
        for (const auto& r : items::Module_Equip::instance()->List(items::BagCollectionType::RuneProps))
            if (r && r->itemTypeId == type && r->growAttr && r->growAttr->runeAttr &&
                r->growAttr->runeAttr->star == star && r->growAttr->runeAttr->level == level)
                n += static_cast<int>(r->num);
        return n;
    }
    // The paid refreshes of the sample's random shop, as the client holds them.
    static int RandomShopRefreshes() {
        // Gives -1 while the client does not hold the shop, which keeps "not here yet" apart from
        // a shop with 0 refreshes.
        const auto shop = shop::Module_Shop::instance()->GetTargetShop(201);
        return shop ? static_cast<int>(shop->refreshCount) : -1;
    }
    static uint32_t Gold() { return player::Module_Player::instance()->coinCount(); }
};

TEST_F(GmAgainstDevServer, AGmAccountsGrantsArriveAsTheFeaturesOwnMessages) {
    // The account used below is the second name of the list, so this also covers splitting at the
    // comma.
    game->SetAnswerSetting("gm.accounts", "tester,gmdeveloper");
    ASSERT_TRUE(LogInAs("gmdeveloper"));
    const auto gm = gm::Module_Gm::instance();
    ASSERT_TRUE(gm);
    const uint32_t gold = Gold();
    gm->AddProp(1, 250);  // gold, a currency
    ASSERT_TRUE(RunUntil([&] { return Gold() == gold + 250; })) << ServedLog("gm");
    const auto bag = items::Module_Equip::instance();
    const int stones = bag->GetPropCount(10101);
    // The same call as for gold; the id alone decides whether the grant shows up in a balance or
    // in the bag.
    gm->AddProp(10101, 2);  // an item
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(10101) == stones + 2; })) << ServedLog("gm");
}

TEST_F(GmAgainstDevServer, EveryCommandOfThePanelThatTheServerKeepsTheStateOfIsRun) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogInAs("gmdeveloper"));
    const auto gm = gm::Module_Gm::instance();
    const auto bag = items::Module_Equip::instance();
    const auto player = player::Module_Player::instance();
    // Keys the stored state below and appears in the log line expected for each command.
    const uint64_t role = player->roleInfo()->roleId;
    const auto wishCoins = [&] { return player->GetMoneyCount(static_cast<items::CurrencySubType>(7)); };
    // Without this wait the starting value could be -1, and the first expected value, -1 + 1 = 0,
    // would be met by the mere arrival of an unrefreshed shop.
    ASSERT_TRUE(RunUntil([] { return RandomShopRefreshes() >= 0; }));
    const int refreshes = RandomShopRefreshes();
    const uint32_t emblems = player->GetMoneyCount(items::CurrencySubType::Emblem);
    // The rows run in order against one role. Init-captures such as before, gems and held are
    // evaluated while the table is built, ahead of the first command, so no earlier row may change
    // a value that a later row measures. The two shop rows do build on each other: they expect
    // refreshes + 1, then refreshes + 2.
    const struct {
        const char* line;
        std::function<void()> send;
        std::function<bool()> done;  // what the command changed, as the client sees it
    } cases[] = {
        {"money 7 30", [&] { gm->SendAddMoney(7, 30); },
         [&, before = wishCoins()] { return wishCoins() == before + 30; }},
        {"money 3 5", [&] { gm->AddProp(3, 5); },
         [&] { return player->GetMoneyCount(items::CurrencySubType::Emblem) == emblems + 5; }},
        {"rune 40201 3s 2l 2", [&] { gm->SendAddRune(40201, 3, 2, 2); }, [&] { return Runes(40201, 3, 2) == 2; }},
        {"recharge 1", [&] { gm->SendCharge(1); },
         [&, gems = player->gemCount()] { return player->gemCount() == gems + 600; }},
        {"shop_refresh", [&] { gm->SendRefreshAllShop(); }, [&] { return RandomShopRefreshes() == refreshes + 1; }},
        {"shop_refresh 201", [&] { gm->SendRefreshShop(201); }, [&] { return RandomShopRefreshes() == refreshes + 2; }},
        {"clean_daily",
         [&] {
             // Stores a used-up count first, so that the 0 found afterwards can only come from the
             // command. A failed assertion leaves just this lambda; the loop still goes on to its
             // checks.
             ASSERT_TRUE(store.SaveState(role, "npc.touches.4", "3"));
             gm->SendCleanToday();
         },
         [&] { return store.LoadState(role, "npc.touches.4") == std::optional<std::string>("0"); }},
        {"reset_team_pve_times 2",
         [&] {
             // Both numbers differ from the expected 3 and 0, so the command has to change each of
             // them.
             ASSERT_TRUE(store.SaveState(role, "team", "enter 1\nbuy 2\n"));
             gm->SendTeamPveTimes(5);  // any kind but 3 is the team stages'
         },
         [&] {
             const auto team = team::Module_AwakeMatch::instance();
             // Checks the client's copy and the stored one. rfind with position 0 is a prefix
             // test, so further lines in the record do not matter, and a missing record compares
             // as empty text.
             return team->enterTimes == 3 && team->buyTimes == 0 &&
                    store.LoadState(role, "team").value_or("").rfind("enter 3\nbuy 0\n", 0) == 0;
         }},
        {"maze_next", [&] { gm->SendMazeNext(); },  // the fresh server's first step is the challenge
         [&] {
             return labyrinth::Module_Labyrinth::instance()->currentLabyrinthStep ==
                    labyrinth::EnumLabyrinthTimeStep::Rest;
         }},
        {"maze_hp 40", [&] { gm->SendSetMazeHp(40); },
         [&] { return store.LoadState(role, "labyrinth").value_or("").find("\"hp\":40.0") != std::string::npos; }},
        {"maze_mail 1 2", [&] { gm->SendLabyrinthMail("1", "2"); },
         [&] {
             const auto& mails = mail::Module_Mailbox::instance()->allMails();
             return std::any_of(mails.begin(), mails.end(), [](const auto& m) {
                 return m->type == 201 && m->content == "1-0-2-3" && m->attachment.size() == 1;
             });
         }},
        {"money 5 4", [&] { gm->SendAddMoney(5, 4); },
         [&, before = player->GetMoneyCount(items::CurrencySubType::PetSummonStone)] {
             return player->GetMoneyCount(items::CurrencySubType::PetSummonStone) == before + 4;
         }},
        {"money 8 6", [&] { gm->SendAddMoney(8, 6); },
         [&, before = player->GetMoneyCount(items::CurrencySubType::FriendPoint)] {
             return player->GetMoneyCount(items::CurrencySubType::FriendPoint) == before + 6;
         }},
        {"reset_sprite",
         [&] {  // a walk running far into the future with two of its times used
             ASSERT_TRUE(store.SaveState(role, "pettasks",
                                         R"([{"id":1,"state":1,"endAt":9999999999,"count":2,"period":0,"pets":[]}])"));
             gm->SendSpriteTrain();
         },
         [&] {
             // The count must drop from the stored 2 to 0 while the state stays 1: the times are
             // given back and the walk goes on.
             const auto walk = pet::Module_Pet::instance()->GetTask(1);
             return walk && walk->TaskInfo && walk->Count() == 0 && walk->State() == 1;
         }},
        {"unlock_all_stage 7", [&] { gm->SendUnlockAllChase(7); },
         [&, held = chase::Module_Chase::instance()->allChaseTasks().size()] {
             const auto& tasks = chase::Module_Chase::instance()->allChaseTasks();
             const auto full = std::count_if(tasks.begin(), tasks.end(), [](const auto& t) {
                 return t && t->taskData->state == chase::kTaskPassed && t->taskData->curStar == 7;
             });
             // Strictly more is needed: if the role held 3 tasks, at least 4 must now be passed
             // with 7 stars, so tasks held before cannot satisfy this alone.
             return static_cast<std::size_t>(full) > held;  // more than the fresh role held, all with full stars
         }},
        {"rank_score 120", [&] { gm->SendAddScore("120"); },
         [&] {
             const auto rank = level::battle::Module_Match::instance()->rankInfo();
             return rank && rank->score == 120;
         }},
        // What the server keeps no state of is answered by a line saying so.
        {"rank_settlement", [&] { gm->SendLolMail(); }, [&] { return Heard("gm: rank_settlement changes nothing"); }},
        {"full_anger", [&] { gm->SendFullAnger(); }, [&] { return Heard("gm: full_anger changes nothing"); }},
        {"reset_active_pve_times", [&] { gm->SendActivePveTimes(); },
         [&] { return Heard("gm: reset_active_pve_times changes nothing"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.send();
        // First the server must log the command, then its effect must show, which tells a command
        // that never ran from a change that never arrived. Both are EXPECTs, so one failing row
        // does not stop the rest.
        EXPECT_TRUE(RunUntil([&] {
            // The suffix keeps "gm: shop_refresh for role" distinct from "gm: shop_refresh 201 for
            // role".
            return Served(std::string("gm: ") + c.line + " for role " + std::to_string(role));
        })) << ServedLog("gm");
        EXPECT_TRUE(RunUntil(c.done)) << ServedLog();
    }
    // Lines that do not fit are refused, not run.
    gm->SendAddRune(4001, 1, 0, 1);
    // Only the refusal in the log is checked from here on. Each text names its own command, so an
    // earlier refusal cannot satisfy a later wait.
    EXPECT_TRUE(RunUntil([&] { return Heard("a GM rune command without a rune type, a star, a level and a count"); }));
    gm->SendRefreshShop(202);  // a fixed shop
    EXPECT_TRUE(RunUntil([&] { return Heard("a GM shop_refresh command whose words do not fit"); }));
    gm->SendLabyrinthMail("1", "4");  // no such promotion
    EXPECT_TRUE(RunUntil([&] { return Heard("a GM maze_mail command whose words do not fit"); }));
    // The table ran the same command with 40.
    gm->SendSetMazeHp(101);
    EXPECT_TRUE(RunUntil([&] { return Heard("a GM maze_hp command whose words do not fit"); }));
    gm->SendCharge(999);
    EXPECT_TRUE(RunUntil([&] { return Heard("a GM recharge command without a product of the catalogue"); }));
}

TEST_F(GmAgainstDevServer, AnotherAccountsCommandsAreRefused) {
    // The list is filled but does not name the guest, so the refusal depends on the sender and not
    // on an empty list.
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogIn());  // a guest
    const uint32_t gold = Gold();
    gm::Module_Gm::instance()->AddProp(1, 250);
    // Waiting for the refusal comes first: gold compared right after sending would be unchanged
    // simply because the server had not yet answered.
    EXPECT_TRUE(RunUntil([&] {
        return ServedLog().find("a GM command from an account that is not a GM") != std::string::npos;
    })) << ServedLog();
    EXPECT_EQ(Gold(), gold);
}

}  // namespace
