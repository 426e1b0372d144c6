// Equipment growth in the composed client against the development server started here: the forge opens from the
// home's commercial street on the weapons tab with the worn sword first; insoul clicks, a star-up, a sublimation and
// its clearing, a decompose and a soul roll are answered by the server, which takes the gold, stones, debris and
// drawings from the role itself and refuses what the role cannot pay or does not hold.
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "devserver/DevStore.h"
#include "features/forging/Module_Forging.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/Window_Forging.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"

namespace {

using clienttest::ClientRun;
using forging::Module_Forging;
using forging::Module_Furnace;

// The bag's state: a worn fire sword (1), its element stones, debris, a gun, a drawing and a second sword.
constexpr const char* kForgingBag =
    "next 10\n"
    "1 1006 1 1 0 0 0 0 0 0 1 0\n"
    "2 13001 20 0 0 0 0 0 0 0 0 0\n"
    "3 12001 10 0 0 0 0 0 0 0 0 0\n"
    "4 1101 1 0 0 0 0 0 0 0 0 0\n"
    "5 19001 1 0 0 0 0 0 0 0 0 0\n"
    "6 1006 1 0 0 0 0 0 0 0 1 0\n";

class ForgingAgainstDevServer : public clienttest::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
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
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", kForgingBag));
    }
    static std::shared_ptr<net::PItem> BagItem(uint64_t id) {
        const auto equip = items::Module_Equip::instance();
        return equip ? equip->GetProp(id) : nullptr;
    }
    static const net::PEquipAttr* Attr(uint64_t id) {
        const auto item = BagItem(id);
        return item && item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    }
};

TEST_F(ForgingAgainstDevServer, TheForgeOpensFromTheHomeAndEveryGrowthIsDecidedByTheServer) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && BagItem(uint64_t{6}) != nullptr; }));
    const auto player = player::Module_Player::instance();
    const auto forge = Module_Forging::instance();
    const auto furnace = Module_Furnace::instance();
    ASSERT_TRUE(player && forge && furnace);
    // Entering the game took the role's own decompose hint mask: none stored yet, so the default.
    EXPECT_EQ(furnace->QualityHintStateKey(), "QualityHintState" + std::to_string(player->id_()));
    EXPECT_EQ(furnace->hintMask(), Module_Furnace::kDefaultHintMask);

    // The forge from the commercial street: the weapons tab, the worn sword first, then the bag's sword.
    forge->ClickType(items::EquipType::Cloth);
    ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(home::HomeIcons::Forge)].Invoke();
    const auto window = run.Shown<forging::Window_Forging>();
    ASSERT_TRUE(window) << "the forge icon opens the forging list";
    EXPECT_EQ(forge->ClickType(), items::EquipType::Weapon);
    ASSERT_EQ(window->m_items->size(), 2u);
    EXPECT_EQ(window->m_items->at(0)->itemId, 1u);
    EXPECT_EQ(window->m_items->at(1)->itemId, 6u);
    ASSERT_EQ(window->m_lableList.size(), 3u);
    EXPECT_TRUE(window->m_lableList[0]->isOn());
    // The three tabs as a player taps them, each with its own kind's list: the guns tab has nothing worn, so its
    // first cell is empty; the bag holds no armour at all.
    const auto list = [&](items::EquipType type, std::vector<uint64_t> ids) {
        return [&window, forge, type, ids] {
            if (forge->ClickType() != type || window->m_items->size() != ids.size()) return false;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const auto& item = window->m_items->at(i);
                if ((item ? item->itemId : 0) != ids[i]) return false;
            }
            return true;
        };
    };
    tabtest::TapThroughTabs({{"weapons", window->m_lableList[0], list(items::EquipType::Weapon, {1, 6})},
                             {"guns", window->m_lableList[1], list(items::EquipType::Gun, {0, 4})},
                             {"armour", window->m_lableList[2], list(items::EquipType::Cloth, {0})}},
                            [&run](const std::function<bool()>& done) { return run.RunUntil(done); });
    ASSERT_TRUE(run.Close(window));

    // Insoul: four clicks of 25 complete level 0 (100); the server takes 4 x 100 gold and 4 x 2 stones.
    forge->InsoulItem(BagItem(uint64_t{1})->Clone());
    forge->GetInSoulStone();
    forge->InsoulGold(static_cast<int32_t>(player->coinCount()));
    for (int i = 0; i < 4; ++i) forge->InsoulClick();
    ASSERT_TRUE(run.RunUntil([&] { return Attr(1) && Attr(1)->level == 1; }));
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 4600 && BagItem(uint64_t{2})->num == 12; }));
    // A batch for the gun, which has no element: refused, and the prediction goes back to the bag's record.
    forge->InsoulItem(BagItem(uint64_t{4})->Clone());
    forge->InsoulItem()->growAttr->equipAttr->level = 2;
    forge->InsouTimes(1);
    forge->SendMarge(4);
    ASSERT_TRUE(run.RunUntil([&] { return forge->InsoulItem()->growAttr->equipAttr->level == 0; }));
    EXPECT_EQ(player->coinCount(), 4600u);
    forge->InsoulItem(nullptr);

    // Star-up: two debris from the first star to the second.
    forge->UpLoadItem(BagItem(uint64_t{1})->Clone());
    forge->SendUpLevel();
    ASSERT_TRUE(run.RunUntil([&] { return Attr(1)->star == 2; }));
    EXPECT_EQ(forge->UpLoadItem()->growAttr->equipAttr->star, 2);
    EXPECT_TRUE(run.RunUntil([&] { return BagItem(uint64_t{3})->num == 8; }));

    // Sublimation with the first-tier drawing (100 gold), then clearing the suit (50 gold).
    furnace->currentSublimationItem(BagItem(uint64_t{1}));
    ASSERT_EQ(furnace->GetAllCanUseDrawing(nullptr).size(), 1u);
    furnace->RequestSublimationExcute(5);
    ASSERT_TRUE(run.RunUntil([&] { return BagItem(uint64_t{1})->growAttr->suitId == 1; }));
    EXPECT_TRUE(run.RunUntil([&] { return BagItem(uint64_t{5}) == nullptr && player->coinCount() == 4500; }));
    EXPECT_FALSE(Module_Furnace::IsSublimationMax(BagItem(uint64_t{1})));
    furnace->RequestSublimationClear(1);
    ASSERT_TRUE(run.RunUntil([&] { return BagItem(uint64_t{1})->growAttr->suitId == 0; }));
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 4450; }));
    // The drawing is gone: a second sublimation is refused and changes nothing.
    furnace->RequestSublimationExcute(5);
    ASSERT_TRUE(run.RunUntil([&] { return Served("sublimation 1: 1"); }));

    // Decompose the bag's sword: it goes and its recipe's katana comes; the worn one cannot be listed.
    const auto candidates = furnace->GetAllItems(forging::FurnaceType::Decompose);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0]->itemId, 6u);
    furnace->RequestComposeItem({{1, candidates[0]}});
    ASSERT_TRUE(run.RunUntil(
        [&] { return BagItem(uint64_t{6}) == nullptr && items::Module_Equip::instance()->HasProp(1002); }));

    // A soul roll for 200 gold, then the new soul kept for nothing.
    furnace->currentSoulItem(BagItem(uint64_t{1}));
    furnace->RequestSoul();
    ASSERT_TRUE(run.RunUntil([&] { return Served("soul roll 1: 0"); }));
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 4250; }));
    furnace->RequestApplySoul(true);
    ASSERT_TRUE(run.RunUntil([&] { return Served("soul choice 1: 0"); }));
    furnace->RequestApplySoul(true);
    ASSERT_TRUE(run.RunUntil([&] { return Served("soul choice 1: 1"); })) << "no roll waits any more";
}

}  // namespace
