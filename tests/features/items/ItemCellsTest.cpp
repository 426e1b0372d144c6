/*
 * Fills hand-built item cells through ItemCellFunctions and reads back the texts, active flags,
 * rotation and image states. A cell here holds just the children its test looks at, so parts that
 * are absent have to be tolerated, and an absent count label even changes where the count is
 * written. Cells are filled more than once within a test, so a call must also clear what the call
 * before it had lit.
 */
#include <gtest/gtest.h>

#include "features/items/ItemCells.h"
#include "util/UiFixture.h"

using engine::GameObject;
using util::ItemCellFunctions;

namespace {

using ItemCells = Ui;

TEST_F(ItemCells, ItemCellOfARune) {
    auto cell = GameObject::Create("cell");
    for (const char* frame : {"quality", "qualityRune"}) {
        auto f = Child(cell, frame);
        for (int i = 1; i <= 5; ++i) Child(f, std::to_string(i));
    }
    auto row = Child(Child(cell, "stars"), "count");
    for (int i = 1; i <= 5; ++i) Child(row, std::to_string(i));
    auto name = Label(cell, "name");
    items::PropItemInfo rune;
    rune.ID = 44;
    rune.itemType = items::PropType::Rune;
    rune.subType = 4;
    rune.quality = 5;
    rune.itemName = "Rune";
    // The record's quality is 5 while the call passes 3. Frame 3 and three stars light up, so for
    // a rune the passed number decides and not the quality.
    ItemCellFunctions::SetItemInfo(cell, &rune, 0, 3, true, 3);
    EXPECT_EQ(name->text(), "Rune ×3");  // no count label: count goes into the name
    auto quality = cell->FindChild("quality");
    auto qualityRune = cell->FindChild("qualityRune");
    EXPECT_TRUE(quality->FindChild("3")->activeSelf());
    EXPECT_FALSE(quality->FindChild("5")->activeSelf());
    EXPECT_TRUE(qualityRune->FindChild("3")->activeSelf());
    auto stars = row;
    EXPECT_TRUE(stars->FindChild("3")->activeSelf());
    EXPECT_FALSE(stars->FindChild("4")->activeSelf());

    // A copy of the rune with only the type changed: quality 5 now lights five stars, and the rune
    // frames go dark, including frame 3 from the first call.
    items::PropItemInfo sword = rune;
    sword.itemType = items::PropType::Weapon;
    ItemCellFunctions::SetItemInfo(cell, &sword, 0, 0, true, 1);
    EXPECT_EQ(name->text(), "Rune");
    EXPECT_TRUE(stars->FindChild("5")->activeSelf());  // quality decides for other items
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(qualityRune->FindChild(std::to_string(i))->activeSelf());
}

TEST_F(ItemCells, ItemCellRotationMarkAndSimple) {
    auto cell = GameObject::Create("cell");
    auto qualityRune = Child(cell, "qualityRune");
    auto back = Child(qualityRune, "3");
    auto intentify = Child(cell, "intentify");
    auto mark = Label(intentify, "mark");
    auto markImage = intentify->AddComponent<engine::Image>();
    auto count = Label(cell, "numberdi/count");
    auto name = Label(cell, "name");
    Child(cell, "icon")->AddComponent<engine::Image>();
    auto stars = Child(cell, "stars");
    items::PropItemInfo rune;
    rune.itemType = items::PropType::Rune;
    rune.subType = 4;
    rune.itemName = "R";
    ItemCellFunctions::SetItemInfo(cell, &rune, 2, 3, true, 3);
    // Turning by -180 and by 180 gives the same orientation, which is read back as 180; the
    // tolerance absorbs rounding in the conversion.
    EXPECT_NEAR(back->transform()->localEulerAngles().z, 180.0f, 1e-3f);  // -180 about Z
    // With a count label in the cell, the count goes there and the name stays bare.
    EXPECT_EQ(count->text(), "×3");
    EXPECT_EQ(name->text(), "R");
    EXPECT_EQ(mark->text(), "+2");
    EXPECT_TRUE(markImage->enabled());
    // The simple form runs on the cell just filled, so it has to take back the level mark, its
    // image and the stars, and it resets the count to "×0".
    ItemCellFunctions::SetItemInfoSimple(cell, &rune);
    EXPECT_FALSE(markImage->enabled());
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_EQ(count->text(), "×0");
}

TEST_F(ItemCells, EquipTypeIcons) {
    auto parent = GameObject::Create("icons");
    std::vector<std::shared_ptr<engine::Image>> bars;
    for (int i = 0; i < 4; ++i) bars.push_back(Child(parent, std::to_string(i))->AddComponent<engine::Image>());
    auto active = [&] {
        std::vector<int> on;
        for (int i = 0; i < 4; ++i)
            if (bars[static_cast<std::size_t>(i)]->gameObject()->activeSelf()) on.push_back(i);
        return on;
    };
    // Weapon sub type 3 lights the first icon. Sub type 100 picks an index past these four, which
    // turns off the icon lit before and lights none.
    ItemCellFunctions::SetEquipTypeIcon(bars, items::PropType::Weapon, 3);
    EXPECT_EQ(active(), (std::vector<int>{0}));
    ItemCellFunctions::SetEquipTypeIcon(bars, items::PropType::Weapon, 100);
    EXPECT_EQ(active(), (std::vector<int>{}));  // the list is shorter than the picked index
}

}  // namespace
