// The runes of the composed client against the development server: a new role's first runes reach the rune
// module, the overlay's rune tip puts one on through it, the home's rune mark follows the red-dot test, and the
// rune grows by star-up and by swallowing other runes, each checked by the server.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "devserver/DevStore.h"
#include "features/global/Module_Global.h"
#include "features/global/Window_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/rune/Module_Rune.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using rune::Module_Rune;

class RunesAgainstDevServer : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role with its first runes; the server's record then gets gold and one more
    // rune, of slot Three, at the level cap of its first star.
    void MakeRole() {
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->coin = 5000;
        ASSERT_TRUE(store.UpdateRole(*role));
        const auto bag = store.LoadState(role->roleId, "bag");
        ASSERT_TRUE(bag);
        std::istringstream in(*bag);
        std::string next, rest, line;
        in >> next >> capped;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        // id type num worn lock strength strengthExpr advance level expr star suit
        const std::string added = std::to_string(capped) + " 40103 1 0 0 0 0 0 4 0 1 0\n";
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", "next " + std::to_string(capped + 1) + "\n" + rest + added));
    }

    static std::vector<uint64_t> Ids(const rune::RuneList& list) {
        std::vector<uint64_t> ids;
        for (const auto& r : list) ids.push_back(r ? r->itemId : 0);
        return ids;
    }
    static bool Holds(const rune::RuneList& list, uint64_t id) {
        return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && r->itemId == id; });
    }

    uint64_t capped = 0;  // the rune added at its cap
};

TEST_F(RunesAgainstDevServer, ARuneIsPutOnFromTheTipStarredUpAndEnhanced) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(runes);
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped) && runes->currentInBag().size() == 10; }))
        << runes->currentInBag().size();
    ASSERT_TRUE(run.RunUntil([&] { return !runes->starInfo().empty(); })) << "the settings load the rune tables";
    EXPECT_TRUE(runes->currentEquip().empty());
    EXPECT_FALSE(runes->IsShowNotice());

    // The overlay's rune tip, as the rune window shows it, puts the rune on through the rune module.
    auto global = global::Module_Global::instance();
    ASSERT_TRUE(global);
    global->ShowRuneTip(runes->FindRune(capped), nullptr, 1);
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneEquip->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return Holds(runes->currentEquip(), capped); })) << ServedLog();
    EXPECT_FALSE(Holds(runes->currentInBag(), capped));
    EXPECT_EQ(runes->SuitCount(1), 1);

    // At its cap below the top star with nine bag runes of its star: the home's rune mark is lit.
    EXPECT_TRUE(runes->IsShowNotice());
    EXPECT_TRUE(home::Window_Home::Services::runeNotice());
    auto menu = ClientRun::Menu();
    if (menu) {
        menu->UpdateIconState();
        EXPECT_TRUE(home::Module_Home::instance()->GetIconState(static_cast<int32_t>(home::HomeIcons::Rune), 0));
    }

    // The tip's strengthen chooses it for growth; at its cap the server refuses to enhance it.
    global->ShowRuneTip(nullptr, runes->FindRune(capped), 1);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_wornRuneStrengthen->interactable(); }));
    ClientRun::Press(tip->m_wornRuneStrengthen);
    ASSERT_TRUE(runes->intentifyItem() && runes->intentifyItem()->itemId == capped);
    EXPECT_EQ(runes->curMaxLv(), 4u);
    std::vector<uint64_t> bag = Ids(runes->currentInBag());
    runes->SendSwallowed(capped, {bag[0]});
    ASSERT_TRUE(run.RunUntil([&] { return Served("rune enhance " + std::to_string(capped) + ": 2"); }));

    // Star-up with four runes of its star: they leave every list, and the cap rises with the new star.
    runes->GetUpStarDic();
    const auto& candidates = Module_Rune::ListOf(runes->UpStarDic(), rune::RuneType::All);
    ASSERT_GE(candidates.size(), 4u);
    std::vector<uint64_t> spent;
    for (std::size_t i = 0; i < 4; ++i) spent.push_back(candidates[i]->itemId);
    runes->SendEvolved(capped, spent);
    ASSERT_TRUE(run.RunUntil([&] { return runes->curMaxLv() == 7u; })) << ServedLog("rune");
    EXPECT_EQ(runes->FindRune(capped)->growAttr->runeAttr->star, 2);
    EXPECT_EQ(runes->currentInBag().size(), 5u);
    for (uint64_t id : spent) EXPECT_FALSE(runes->FindRune(id)) << id;
    const auto coin = [] { return player::Module_Player::instance()->roleInfo()->coin; };
    EXPECT_TRUE(run.RunUntil([&] { return coin() == 4500u; })) << coin();

    // Enhance with two runes: 40 each, two gold a point.
    bag = Ids(runes->currentInBag());
    std::vector<uint64_t> swallowed;
    for (uint64_t id : bag)
        if (runes->FindRune(id)->itemTypeId / 100 == 401 && swallowed.size() < 2) swallowed.push_back(id);
    ASSERT_EQ(swallowed.size(), 2u);
    runes->SendSwallowed(capped, swallowed);
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped)->growAttr->runeAttr->expr == 80u; }))
        << ServedLog("rune");
    EXPECT_EQ(runes->intentifyItem()->growAttr->runeAttr->level, 4);
    EXPECT_TRUE(run.RunUntil([&] { return coin() == 4340u; })) << coin();
    EXPECT_EQ(runes->currentInBag().size(), 3u);
}

}  // namespace
