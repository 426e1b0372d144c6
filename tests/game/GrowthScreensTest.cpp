// The equipment growth screens in the composed client against the development server started here: strengthen
// (automatic choice, one request until its answer, the count-up that closes the window at the cap), advance,
// insoul (the clicks pending are sent however the window goes) and the weapon star-up, each opened the way the
// equipment info window opens it and each decided by the server.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DevServerClient.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/action/WeaponAttribute.h"
#include "devserver/DevStore.h"
#include "engine/log/Console.h"
#include "features/forging/Module_Forging.h"
#include "features/forging/Window_Equipinfo.h"
#include "features/forging/Window_Evolution.h"
#include "features/forging/Window_Merge.h"
#include "features/forging/Window_Strength.h"
#include "features/forging/Window_Upload.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/MesTip.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "ui/Shown.h"

namespace {

using clienttest::ClientRun;
using forging::Module_Forging;

// A worn sword at its first star (1), strengthen materials of 50 and 200 exp, advance materials, element stones,
// debris, and a second sword at the level-10 wall (7).
constexpr const char* kGrowthBag =
    "next 10\n"
    "1 1001 1 1 0 0 0 0 0 0 1 0\n"
    "2 10101 3 0 0 0 0 0 0 0 0 0\n"
    "3 10102 2 0 0 0 0 0 0 0 0 0\n"
    "4 11001 3 0 0 0 0 0 0 0 0 0\n"
    "5 13001 20 0 0 0 0 0 0 0 0 0\n"
    "6 12001 6 0 0 0 0 0 0 0 0 0\n"
    "7 1006 1 0 0 10 0 0 0 0 1 0\n";

class GrowthScreensAgainstDevServer : public clienttest::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->coin = 5000;
        ASSERT_TRUE(store.UpdateRole(*role));
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", kGrowthBag));
    }
    uint32_t accountId = 0;
    static std::shared_ptr<net::PItem> BagItem(uint64_t id) {
        const auto equip = items::Module_Equip::instance();
        return equip ? equip->GetProp(id) : nullptr;
    }
    static const net::PEquipAttr* Attr(uint64_t id) {
        const auto item = BagItem(id);
        return item && item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    }
};

TEST_F(GrowthScreensAgainstDevServer, StrengthenAndAdvanceAreSentOnceAndShowTheServersResult) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && BagItem(uint64_t{7}) != nullptr; }));

    std::vector<std::string> logged;
    {
        // The layout's slot row holds the four slots, the first of them also the row's slot template: every slot
        // is found and shown, and no path is missing.
        const bool wasEnabled = engine::Console::Enabled();
        engine::Console::SetEnabled(true);
        auto previous =
            engine::Console::SetSink([&](engine::LogType, std::string_view line) { logged.emplace_back(line); });
        forging::Window_Strength::Open(BagItem(1));
        run.Shown<forging::Window_Strength>();
        engine::Console::SetSink(previous);
        engine::Console::SetEnabled(wasEnabled);
    }
    const auto strength = run.Shown<forging::Window_Strength>();
    ASSERT_TRUE(strength);
    const auto& panel = strength->m_intentifyPanel;
    ASSERT_TRUE(panel && panel->m_intenBtn);
    for (const auto& line : logged) EXPECT_EQ(line.find("cannot find path"), std::string::npos) << line;
    ASSERT_EQ(panel->m_matList.size(), 4u);
    EXPECT_EQ(panel->m_matPrefab, panel->m_matList.front()->gameObject());
    for (const auto& slot : panel->m_matList) EXPECT_TRUE(slot->gameObject()->activeSelf());
    // The cap of a new sword is the level-10 wall (1000 exp), beyond what the bag holds: the automatic choice
    // takes every stone (550 exp).
    ASSERT_FALSE(panel->m_swallowMats.empty());
    EXPECT_EQ(panel->m_swallowExp, 550);
    EXPECT_TRUE(panel->m_intenBtn->interactable());
    // The picker, from an empty slot: every stack listed with the choice's counts, each stack counted up to its
    // own number only; confirming hands the choice back.
    ASSERT_TRUE(run.Tap(strength, "material_list/slot_03/btn"));
    const auto& picker = strength->m_selectPanel;
    ASSERT_TRUE(picker && picker->enable());
    ASSERT_EQ(picker->m_items->size(), 2u);
    EXPECT_EQ(picker->m_items->at(0)->itemTypeId, 10101);
    ASSERT_TRUE(run.Tap(strength, "tip/confirm_btn"));
    EXPECT_FALSE(picker->enable());
    EXPECT_EQ(panel->m_swallowExp, 550);
    ASSERT_TRUE(run.Tap(strength, "intentify_Panel/btn_strenthen_1"));
    EXPECT_FALSE(panel->m_intenBtn->interactable()) << "no second request before the answer";
    EXPECT_FALSE(panel->m_intenBtn->Click());
    // The result screen counts up to the level the server gave (550 exp: level 5), then a click closes it; with
    // no stone left the sword can take nothing more.
    const auto& result = strength->m_intentSuccessPanel;
    ASSERT_TRUE(result);
    ASSERT_TRUE(run.RunUntil([&] { return result->enable() && result->canClick; }));
    EXPECT_TRUE(Served("strengthen 1: 0"));
    EXPECT_FALSE(Served("strengthen 1: 4")) << "sent once";
    EXPECT_EQ(Attr(1)->strength, 5);
    EXPECT_EQ(Attr(1)->strengthExpr, 50u);
    EXPECT_EQ(result->m_cacheLevel, 5);
    EXPECT_EQ(result->m_targetLevel, 5);
    // The level reached, true also for a strengthen that only added experience.
    EXPECT_EQ(result->m_levelText->text(), "Strengthen level +5");
    ASSERT_TRUE(result->bgObj);
    ClientRun::Press(result->bgObj);
    EXPECT_FALSE(result->enable());
    EXPECT_TRUE(strength->actived()) << "a level that is no wall keeps the window open";
    EXPECT_FALSE(panel->m_maxLevel);
    EXPECT_FALSE(panel->m_intenBtn->interactable());
    ASSERT_TRUE(run.Close(strength));

    // Advance of the sword at the wall, reached as a player reaches it: its info window, from the bag's item
    // detail, shows the advance button in the strengthen button's place. Two of the three materials and 500 gold.
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(home::HomeIcons::Bag)].Invoke();
    const auto bag = run.Shown<items::Window_Cangku>();
    ASSERT_TRUE(bag);
    bag->SetItemClick(nullptr, BagItem(7));
    const auto info = run.Shown<forging::Window_Equipinfo>();
    ASSERT_TRUE(info && info->m_advancedBtn && info->m_strengBtn);
    EXPECT_TRUE(ui::IsShown(info->m_advancedBtn->gameObject()));
    EXPECT_FALSE(ui::IsShown(info->m_strengBtn->gameObject()));
    ASSERT_TRUE(run.Tap(info, "buttons/1"));
    const auto evolution = run.Shown<forging::Window_Evolution>();
    ASSERT_TRUE(evolution);
    const auto& evo = evolution->m_evolvePanel;
    ASSERT_TRUE(evo && evo->m_evoBtn);
    EXPECT_TRUE(evo->m_evoBtn->interactable());
    // What the advance adds: half the sword's own attack of 60 on its 120 (60 and ten levels of a tenth each); the
    // other rows stay hidden.
    ASSERT_EQ(evo->m_attriList.size(), 3u);
    const auto& growth = evo->m_attriList[0];
    ASSERT_TRUE(growth && growth->enable() && growth->m_attrNameText && growth->m_rightAttrText);
    EXPECT_EQ(growth->m_attrNameText->text(), "Attack");
    EXPECT_EQ(growth->m_leftAttrText->text(), "120");
    EXPECT_EQ(growth->m_rightAttrText->text(), "150");
    EXPECT_TRUE(ui::IsShown(growth->m_rightAttrText->gameObject()));
    EXPECT_FALSE(evo->m_attriList[1]->enable());
    ASSERT_TRUE(run.Tap(evolution, "intentify_Panel/btn_strenthen_1"));
    EXPECT_FALSE(evo->m_evoBtn->interactable());
    const auto& evoResult = evolution->m_evolveSuccessPanel;
    ASSERT_TRUE(evoResult);
    ASSERT_TRUE(run.RunUntil([&] { return evoResult->enable() && evoResult->canClick; }));
    EXPECT_TRUE(Served("advance 7: 0"));
    EXPECT_EQ(Attr(7)->advance, 1);
    // The server gives the advanced sword the attack its row promised, on top of its own and its strengthening.
    ASSERT_EQ(Attr(7)->fixedAttrs.size(), 1u);
    EXPECT_EQ(Attr(7)->fixedAttrs[0]->id, 7);
    EXPECT_EQ(Attr(7)->fixedAttrs[0]->value, 150.0);
    EXPECT_EQ(BagItem(4)->num, 1u);
    // Now fully advanced: the panel behind shows no advance to make.
    EXPECT_FALSE(evo->m_evoBtn->interactable());
    ClientRun::Press(evoResult->bgObj);
    ASSERT_TRUE(run.RunUntil([&] { return !evolution->actived() && info->actived(); }));
    // Past the wall the sword strengthens again, up to the table's last level.
    EXPECT_TRUE(ui::IsShown(info->m_strengBtn->gameObject()));
    EXPECT_FALSE(ui::IsShown(info->m_advancedBtn->gameObject()));
    EXPECT_EQ(items::Module_Equip::instance()->GetLimitIntenLevel(items::EquipType::Weapon, 10, true), 15);
}

TEST_F(GrowthScreensAgainstDevServer, InsoulSendsItsPendingClicksAndStarUpWaitsForTheServer) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && BagItem(uint64_t{7}) != nullptr; }));
    const auto forge = Module_Forging::instance();
    const auto player = player::Module_Player::instance();
    ASSERT_TRUE(forge && player);

    // Two clicks (25 of level 0's 100 each) are predicted; the window hidden another way than by the return
    // button still sends them.
    forging::Window_Merge::Open(BagItem(1));
    auto merge = run.Shown<forging::Window_Merge>();
    ASSERT_TRUE(merge);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(run.Tap(merge, "insoul"));
    EXPECT_EQ(forge->InsouTimes(), 2);
    // Both click effects play: the config keeps up to three at once.
    ASSERT_TRUE(merge->Ins_content);
    int playing = 0;
    for (const auto& effect : merge->Ins_content->children()) playing += effect->activeSelf() ? 1 : 0;
    EXPECT_EQ(playing, 2);
    EXPECT_EQ(merge->Ins_mesback.size(), 2u);
    EXPECT_EQ(merge->elementFenzi->text(), "50");
    EXPECT_FALSE(Served("insoul 1 x2: 0"));
    merge->Hide(true);
    ASSERT_TRUE(run.RunUntil([&] { return Served("insoul 1 x2: 0") && Attr(1)->expr == 50; }));
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));

    // Opened again from a new copy of the bag's record; one click, sent by the return button.
    forging::Window_Merge::Open(BagItem(1));
    merge = run.Shown<forging::Window_Merge>();
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->elementFenzi->text(), "50");
    ASSERT_TRUE(run.Tap(merge, "insoul"));
    ASSERT_TRUE(run.Close(merge));
    ASSERT_TRUE(run.RunUntil([&] { return Served("insoul 1 x1: 0") && Attr(1)->expr == 75; }));
    EXPECT_EQ(forge->InsoulItem(), nullptr);
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 4700; }));

    // Star-up from the first star: grade D to C for two of the six debris; one request until the answer.
    forging::Window_Upload::Open(BagItem(1));
    const auto upload = run.Shown<forging::Window_Upload>();
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->m_propHave->text(), "6");
    EXPECT_EQ(upload->m_propHave->color(), boot::GeneralConfigInfo::defaultConfig()->PropEnough);
    EXPECT_GT(upload->m_propHave->color().a, 0.0f) << "enough debris shows in a colour one can see";
    EXPECT_EQ(upload->m_propNeed->text(), "2");
    // Each grade raises the attack a power point gives by a share: D by an eighth, C by a quarter.
    EXPECT_EQ(upload->m_hurtLeft->text(), "12.5%");
    EXPECT_EQ(upload->m_hurtRight->text(), "25%");
    EXPECT_EQ(upload->m_hurtGap->text(), "[+12.5%]");
    ASSERT_TRUE(run.Tap(upload, "UPload_btn"));
    EXPECT_FALSE(upload->m_uploadBtn->interactable()) << "no second request before the answer";
    ASSERT_TRUE(run.RunUntil([&] { return upload->Succedtip->activeSelf(); }));
    EXPECT_TRUE(Served("star-up 1: 0"));
    EXPECT_FALSE(Served("star-up 1: 4"));
    EXPECT_EQ(Attr(1)->star, 2);
    EXPECT_EQ(forge->UpLoadItem()->growAttr->equipAttr->star, 2);
    EXPECT_EQ(upload->attackbefore->text(), "12.5%");
    EXPECT_EQ(upload->acctacknow->text(), "25%");
    // The next step costs three of the four left: the button is back.
    ASSERT_TRUE(run.RunUntil([&] { return upload->m_propHave->text() == "4"; }));
    EXPECT_EQ(upload->m_propNeed->text(), "3");
    EXPECT_TRUE(upload->m_uploadBtn->interactable());
    ASSERT_TRUE(run.Close(upload));
}

// Insoul tips stack: each new tip pushes the five before it up by 30 a step while they wait to rise; an older one
// stays where it was left, and a tip already rising keeps its way.
TEST_F(GrowthScreensAgainstDevServer, InsoulTipsStackWhileTheyWaitAndARisingTipKeepsItsWay) {
    // Stones for nine clicks: four of level 0 and five of level 1.
    {
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        ASSERT_TRUE(store.SaveState(role->roleId, "bag",
                                    "next 10\n"
                                    "1 1001 1 1 0 0 0 0 0 0 1 0\n"
                                    "5 13001 40 0 0 0 0 0 0 0 0 0\n"));
    }
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && BagItem(uint64_t{5}) != nullptr; }));
    forging::Window_Merge::Open(BagItem(1));
    const auto merge = run.Shown<forging::Window_Merge>();
    ASSERT_TRUE(merge && merge->tipobj);
    const float start = merge->tipobj->transform()->localPosition().y;
    const auto y = [&](std::size_t i) { return merge->Ins_mesback[i]->transform()->localPosition().y; };

    // Seven clicks within one frame: no tip has begun to rise.
    for (int i = 0; i < 7; ++i) ClientRun::Press(merge->element_btn);
    ASSERT_EQ(merge->Ins_mesback.size(), 7u);
    EXPECT_FLOAT_EQ(y(0), 150.0f) << "six steps back: left where the sixth click put it";
    for (std::size_t i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(y(i), 30.0f * static_cast<float>(6 - i)) << "tip " << i;
    EXPECT_FLOAT_EQ(y(6), start);
    ASSERT_TRUE(run.RunUntil([&] { return merge->Ins_mesback.empty(); }));

    // One tip, left until it rises; the next click leaves it on its way.
    ClientRun::Press(merge->element_btn);
    const auto first = merge->Ins_mesback.at(0);
    const auto mes = first->GetComponent<items::MesTip>();
    ASSERT_TRUE(mes);
    ASSERT_TRUE(run.RunUntil([&] { return mes->istrue && first->transform()->localPosition().y > start; }));
    const float rising = first->transform()->localPosition().y;
    ClientRun::Press(merge->element_btn);
    ASSERT_EQ(merge->Ins_mesback.size(), 2u);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, rising);
    ASSERT_TRUE(run.Close(merge));
    EXPECT_TRUE(run.RunUntil([&] { return Served("insoul 1 x5: 0"); })) << ServedLog("insoul");
}

// Six single stones of 50 exp each and exactly the gold that the four slots' stones cost.
constexpr const char* kStoneBag =
    "next 10\n"
    "1 1001 1 1 0 0 0 0 0 0 1 0\n"
    "2 10101 1 0 0 0 0 0 0 0 0 0\n"
    "3 10101 1 0 0 0 0 0 0 0 0 0\n"
    "4 10101 1 0 0 0 0 0 0 0 0 0\n"
    "5 10101 1 0 0 0 0 0 0 0 0 0\n"
    "6 10101 1 0 0 0 0 0 0 0 0 0\n"
    "7 10101 1 0 0 0 0 0 0 0 0 0\n";

TEST_F(GrowthScreensAgainstDevServer, OnlyWhatTheSlotsShowIsSentAndEachStackGivesOnlyWhatItHolds) {
    {
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->coin = 200;
        ASSERT_TRUE(store.UpdateRole(*role));
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", kStoneBag));
    }
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && BagItem(uint64_t{7}) != nullptr; }));
    forging::Window_Strength::Open(BagItem(1));
    const auto strength = run.Shown<forging::Window_Strength>();
    ASSERT_TRUE(strength);
    const auto& panel = strength->m_intentifyPanel;
    ASSERT_TRUE(panel);
    // The choice spreads over six stacks; the four slots show four of them, and only those count.
    ASSERT_EQ(panel->m_matList.size(), 4u);
    EXPECT_EQ(panel->m_swallowMats.size(), 4u);
    EXPECT_EQ(panel->m_swallowExp, 200);
    // 200 exp cost 200 gold, all the role has: enough, as the server counts it.
    EXPECT_EQ(panel->m_intenCostText->text(), "200");
    EXPECT_TRUE(panel->m_intenBtn->interactable());

    // One slot taken back, the picker opened from it: a stack of one is counted up to one, however many of its
    // type are held.
    ASSERT_TRUE(run.Tap(strength, "material_list/slot_04/item/cancel_btn"));
    EXPECT_EQ(panel->m_swallowMats.size(), 3u);
    ASSERT_TRUE(run.Tap(strength, "material_list/slot_04/btn"));
    const auto& picker = strength->m_selectPanel;
    ASSERT_TRUE(picker && picker->enable());
    ASSERT_EQ(picker->m_matList.size(), 6u);
    const auto cellOf = [&](uint64_t id) -> std::shared_ptr<engine::GameObject> {
        for (const auto& [cell, stack] : picker->m_cacheItems)
            if (stack && stack->itemId == id) return cell.lock();
        return nullptr;
    };
    const auto countOf = [&](uint64_t id) {
        for (const auto& [stack, n] : picker->m_matList)
            if (stack->itemId == id) return n;
        return -1;
    };
    // The list draws its cells in a frame of its own.
    ASSERT_TRUE(run.RunUntil([&] { return cellOf(picker->m_matList[3].first->itemId) != nullptr; }));
    const auto first = picker->m_matList[0].first;
    ASSERT_EQ(countOf(first->itemId), 1);
    picker->OnItemClick(cellOf(first->itemId), first);
    EXPECT_EQ(countOf(first->itemId), 1) << "no more than the stack holds";
    const auto fourth = picker->m_matList[3].first;
    picker->OnItemClick(cellOf(fourth->itemId), fourth);
    EXPECT_EQ(countOf(fourth->itemId), 1);
    picker->OnDescBtnClick(cellOf(fourth->itemId));
    EXPECT_EQ(countOf(fourth->itemId), 0);
    picker->OnItemClick(cellOf(fourth->itemId), fourth);
    ASSERT_TRUE(run.Tap(strength, "tip/confirm_btn"));
    EXPECT_EQ(panel->m_swallowMats.size(), 4u);

    // Four stones go: 200 exp, level 2, and the role's whole gold.
    ASSERT_TRUE(run.Tap(strength, "intentify_Panel/btn_strenthen_1"));
    ASSERT_TRUE(run.RunUntil([&] { return Served("strengthen 1: 0") && Attr(1) && Attr(1)->strength == 2; }));
    EXPECT_EQ(Attr(1)->strengthExpr, 0u);
    const auto stonesLeft = [] {
        int left = 0;
        for (uint64_t id = 2; id <= 7; ++id) left += BagItem(id) ? 1 : 0;
        return left;
    };
    EXPECT_TRUE(run.RunUntil([&] { return stonesLeft() == 2; }));
}

}  // namespace
