// The material slot, the reward card, the wanted material after a battle and the forging list's weapon card.
#include <string>

#include "core/Logger.h"
#include "core/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/items/ItemBinders.h"
#include "features/player/FeatureFixture.h"
#include "ui/ColorGroup.h"

namespace featuretest {
namespace {

using items::PropType;

// The slot looks up its children while it is being added, so the tree has to stand before
// AddComponent; the assertion on numberText and selectBox holds before any frame has run. The null
// bind comes before the real one on purpose of order: greying must be undone again when an item of
// count 4 arrives.
TEST_F(FeatureTest, AMaterialSlotShowsTheOwnedCountAndGreysWithoutAnItem) {
    auto slot = UIObject(nullptr, "slot");
    auto back = slot->AddComponent<engine::Image>();
    auto count = Add<engine::Text>(slot, "numberdi/count");
    auto add = Add<engine::Text>(slot, "add_number/Text");
    UIObject(slot, "selectBox");
    auto m = slot->AddComponent<items::MatrialBehavior>();
    ASSERT_TRUE(m->numberText && m->selectBox);
    Frames(1);
    EXPECT_EQ(add->text(), "1") << "a slot starts adding one";
    // Binding no item is a valid state of the slot: the count reads "0" and the background turns
    // grey.
    m->Bind(nullptr, nullptr);
    EXPECT_EQ(count->text(), "0");
    EXPECT_TRUE(back->gray());
    auto item = net::PacketObject::Create<net::PItem>();
    item->num = 4;
    m->Bind(item, nullptr);
    EXPECT_EQ(count->text(), "4");
    EXPECT_FALSE(back->gray());
    m->SetSelect(false);
    EXPECT_FALSE(m->selectBox->gameObject()->activeSelf());
}

// Each case builds its own target tree and runs Init against the same reward and the same bag,
// which holds ten of item 500 and nothing else. The first text shows what the battle brought, the
// second what is held against what is wanted. For item 500 the reward list gives 3, and 10 held of
// 10 wanted reads "10/10" and counts as finished.
TEST_F(FeatureTest, TheWantedMaterialCountsWhatTheRewardBroughtAndMarksTheTargetFinished) {
    AddItem(1, PropType::Currency, 1);  // gold
    AddItem(7, PropType::Currency, 7);  // wish coins
    AddItem(500, PropType::Sundries, 0);
    LoadTables();
    Bag({{500, 10}});
    auto reward = net::PacketObject::Create<net::PReward>();
    reward->coin = 30;
    reward->diamond = 5;
    // The list carries 99 of item 1 beside the reward's 30 coins. If gold were looked up in the
    // list like the other items, its text would read "99" instead of "30".
    for (auto [id, num] : {std::pair{1, 99}, std::pair{7, 4}, std::pair{500, 3}}) {
        auto r = net::PacketObject::Create<net::PItem2>();
        r->itemTypeId = static_cast<uint16_t>(id);
        r->num = static_cast<uint32_t>(num);
        reward->rewardList.push_back(r);
    }
    struct Case {
        // The held part comes from the bag alone: gold shows 30 gained yet "0/200", because the
        // reward is not added to it.
        int item, targetCount;
        std::string got, own;
        bool finished;
    } cases[] = {{1, 200, "30", "0/200", false},  // gold takes the reward's coins, not its list
                 {7, 1, "4", "0/1", false},       // another currency searches the list
                 {500, 10, "3", "10/10", true},
                 {404, 1, "0", "0", false}};  // no record: both texts stay "0"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto root = UIObject(nullptr, "target");
        UIObject(root, "item");
        auto got = Add<engine::Text>(root, "get_txt/number_txt");
        auto own = Add<engine::Text>(root, "need_txt/number_txt");
        auto widget = root->AddComponent<items::TargetMatrialBehaviour>();
        // Init writes isFinish back into this object, so the target must be a variable that
        // outlives the call and is read afterwards.
        global::Module_Global::TargetMatrial target;
        target.itemId = c.item;
        target.targetCount = c.targetCount;
        widget->Init(reward, target);
        EXPECT_EQ(got->text(), c.got);
        EXPECT_EQ(own->text(), c.own);
        EXPECT_EQ(target.isFinish, c.finished);
        // Without an item record only the two texts are checked; with one, the colour of the held
        // text follows the same finished flag.
        if (c.item != 404) {
            EXPECT_EQ(own->color(), ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, c.finished));
        }
    }
}

// Bind has to cope with a null item and with an item whose id has no record. Both leave the name
// empty, and the same cell can still be filled by a later Bind.
TEST_F(FeatureTest, TheRewardCardFillsItsCellFromTheItemRecord) {
    AddItem(600, PropType::Sundries, 0);
    LoadTables();
    boot::ConfigManager::Get<items::PropItemInfo>(600)->itemName = "Ore";
    auto cell = UIObject(nullptr, "cell");
    auto name = Add<engine::Text>(cell, "name");
    auto item = net::PacketObject::Create<net::PItem2>();
    item->itemTypeId = 601;
    items::NormalTemplateBind bind;
    bind.Bind(cell->transform(), nullptr);
    bind.Bind(cell->transform(), item);
    EXPECT_EQ(name->text(), "") << "an item without a record leaves the cell";
    item->itemTypeId = 600;
    bind.Bind(cell->transform(), item);
    EXPECT_EQ(name->text(), "Ore");
}

// The card's children exist before WeaponBaseInfo is added, since the locked text is filled
// straight after. Item 2001 has a mesh, sub type 2 and element 3; 2002 has no mesh, which ends
// SetInfo early.
TEST_F(FeatureTest, AWeaponCardShowsItsFaceElementAndTypeAndListensOnce) {
    AddItem(2001, PropType::Weapon, 2, {"weapon_2001"});
    AddItem(2002, PropType::Weapon, 1);
    AddWeapon(2001, 3);
    // Entries of this text read back as id and index, so "224:20" is entry 20 of text 224.
    AddTexts(224);
    LoadTables();
    boot::ConfigManager::Get<items::PropItemInfo>(2001)->itemName = "Blade";
    auto card = UIObject(nullptr, "card");
    card->AddComponent<engine::Image>();
    auto button = card->AddComponent<engine::Button>();
    auto locked = Add<engine::Text>(card, "gotnothing_panel/weijiesuo_text");
    Add<engine::RectTransform>(card, "gotweapon_panel/weapon_icon");
    for (const char* path : {"gotweapon_panel/info/Text", "gotweapon_panel/addattack_number",
                             "gotweapon_panel/addelementattack_number", "gotweapon_panel/weaponlevel/Text", "ID",
                             "gotweapon_panel/addelementattack_text", "gotweapon_panel/addattack_text"})
        Add<engine::Text>(card, path);
    for (const char* path : {"fist", "fist1", "fist4", "fist2", "fist3"})
        UIObject(card, std::string("gotweapon_panel/info/type/") + path);
    UIObject(card, "checkon_background");
    UIObject(card, "Gary");
    auto w = card->AddComponent<items::WeaponBaseInfo>();
    std::shared_ptr<engine::GameObject> clicked;
    w->Click([&](const std::shared_ptr<engine::GameObject>& o) { clicked = o; });
    EXPECT_EQ(locked->text(), "224:20");
    ASSERT_EQ(w->IConType.size(), 5u);
    // Show accepts 1 to 5 and gives an empty string on either side. Inside the range the entry is
    // 23 plus the number: 1 gives entry 24, 5 gives entry 28, and element 3 below gives entry 26.
    for (int t : {0, 6}) EXPECT_EQ(w->Show(t), "") << t;
    EXPECT_EQ(w->Show(1), "224:24");
    EXPECT_EQ(w->Show(5), "224:28");

    const auto weapon = boot::ConfigManager::Get<items::PropItemInfo>(2001);
    w->SetInfo(*weapon, "120", "30", "5", false);
    w->SetInfo(*weapon, "120", "30", "5", false);
    EXPECT_EQ(button->onClick.listenerCount(), 1) << "set twice, heard once";
    EXPECT_EQ(w->EleType->text(), "224:26") << "element 3";
    // Sub type 2 lights the icon at index 1, one below the sub type.
    EXPECT_TRUE(w->IConType[1]->activeSelf());
    EXPECT_FALSE(w->IConType[0]->activeSelf());
    EXPECT_EQ(w->m_id->text(), "2001");
    EXPECT_EQ(w->Weaponname->text(), "Blade");
    // The level "5" is joined directly to entry 23, "224:23", hence the run of digits.
    EXPECT_EQ(w->WeaponLevel->text(), "5224:23");
    EXPECT_TRUE(w->Gary->activeSelf());
    EXPECT_FALSE(w->Hight_back->activeSelf());
    // A tap does two things: the registered callback receives the card object, and the highlight
    // takes the place of the Gary object.
    button->Click();
    EXPECT_EQ(clicked, card);
    EXPECT_TRUE(w->Hight_back->activeSelf());
    EXPECT_FALSE(w->Gary->activeSelf());

    std::vector<std::string> lines;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    // The name is emptied first, because a "Blade" left from the earlier weapon would hide whether
    // the next SetInfo wrote it.
    w->Weaponname->SetText("");
    w->SetInfo(*boot::ConfigManager::Get<items::PropItemInfo>(2002), "1", "1", "1", true);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("can not find mesh name 2002") != std::string::npos;
                           }),
              lines.end());
    EXPECT_EQ(w->Weaponname->text(), "") << "a weapon without a mesh stops before its texts";

    // Have(false, ...) swaps the two panels without adding a listener; ClockOpen brings the weapon
    // panel back.
    w->Have(false, 9);
    EXPECT_TRUE(w->nothing_plane->activeSelf());
    EXPECT_FALSE(w->weapon_plane->activeSelf());
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    w->ClockOpen();
    EXPECT_TRUE(w->weapon_plane->activeSelf());
}

}  // namespace
}  // namespace featuretest
