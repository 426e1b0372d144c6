// The equipment cell component in its main mode on the composed client: stars and quality backgrounds of a gun, of
// another weapon and of an item without equipment values, the weapon's element line; and the turn of the equipment
// window's character, which goes the short way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "combat/action/WeaponAttribute.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "features/equipment/EquipCells.h"
#include "features/equipment/Window_Equip.h"
#include "ui/Shown.h"

namespace {

using itemtest::PItemPtr;

class EquipCellsTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        action::WeaponAttributes weapons;
        weapons.name = "config_weaponattributes";
        for (const auto& [id, element] : std::vector<std::pair<int32_t, int32_t>>{{1001, 3}, {1002, 6}}) {
            auto w = std::make_shared<action::WeaponAttribute>();
            w->ID = id;
            w->elementType = element;
            weapons.items.push_back(w);
        }
        using CEM = configxml::ConfigExtendedMethods;
        LoadTables({std::make_shared<engine::ConfigTableAsset>(weapons.name, "WeaponAttribute", CEM::ToXml(weapons))});
        // The gun of these tests is of quality 2.
        items::PropItemInfo::Find(1100)->quality = 2;
        root = engine::GameObject::CreateChild(nullptr, "cell");
        // The last two stars sit in a row of their own: every image under the grid is a star.
        for (int i = 0; i < 6; ++i)
            Node<engine::Image>(std::string("item/have_panel/qualityGrid/") + (i < 4 ? "" : "row/") + "s" +
                                std::to_string(i));
        for (const char* q : {"white", "green", "blue", "purple", "golden", "orange"})
            Node<engine::Image>(std::string("item/have_panel/quality/") + q);
        Node<engine::Text>("item/have_panel/name/name_weapon");
        Node<engine::Text>("item/have_panel/name/name_weapon/Text");
        Node<engine::Text>("item/have_panel/name/name_others");
        Node<engine::Button>("spec_btn/strenth_info_btn");
        Node<engine::Text>("spec_btn/strenth_info_btn/Text");
        cell = root->AddComponent<equipment::Item>();
    }
    void TearDown() override {
        engine::DestroyImmediate(root);
        BagTest::TearDown();
    }
    // A node at the path below the cell, made with its parents, carrying a C.
    template <class C>
    void Node(const std::string& path) {
        auto parent = root;
        size_t from = 0;
        while (from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            auto next = parent->FindChild(name);
            parent = next ? next : engine::GameObject::CreateChild(parent, name);
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        parent->AddComponent<C>();
    }
    static std::vector<bool> Shown(const std::vector<std::shared_ptr<engine::Image>>& images) {
        std::vector<bool> out;
        for (const auto& i : images) out.push_back(i && ui::IsShown(i->gameObject()));
        return out;
    }

    std::shared_ptr<engine::GameObject> root;
    std::shared_ptr<equipment::Item> cell;
};

TEST_F(EquipCellsTest, StarsBackgroundsAndElementFollowTheKindOfItem) {
    auto bare = Item(4, 1003);
    bare->growAttr->equipAttr = nullptr;
    struct Case {
        const char* what;
        PItemPtr item;
        items::EquipType type;
        int stars;
        int background;
        std::string element;
    };
    const Case cases[] = {
        {"a gun of quality 2", Item(1, 1100), items::EquipType::Gun, 3, 1, ""},
        {"a sword of star 0 and water", Item(2, 1001), items::EquipType::Weapon, 1, 0, "216:17"},
        {"a katana of element 6", Item(3, 1002), items::EquipType::Weapon, 1, 0, ""},
        {"a sword without equipment values or attribute record", bare, items::EquipType::Weapon, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell->RefreshMainPart(c.type, c.item, {});
        std::vector<bool> stars(6, false), backgrounds(6, false);
        for (int i = 0; i < c.stars; ++i) stars[static_cast<size_t>(i)] = true;
        backgrounds[static_cast<size_t>(c.background)] = true;
        EXPECT_EQ(Shown(cell->starsImages), stars);
        EXPECT_EQ(Shown(cell->bgQualityImages), backgrounds);
        EXPECT_EQ(cell->weapon_attbitue->text(), c.element);
        EXPECT_EQ(cell->restrainId(), c.item->itemTypeId) << "the guide learns the item type";
    }
    // No item: the details button reads "详情" and takes no presses.
    cell->RefreshMainPart(items::EquipType::Weapon, nullptr, {});
    EXPECT_EQ(cell->intentifyOrDetail_text->text(), "详情");
    EXPECT_FALSE(cell->intentifyOrDetail_btn->interactable());
}

TEST(EquipTurn, TheCharacterTurnsTheShortWayRound) {
    struct Case {
        float from, to, degrees;
    };
    for (const auto& c : {Case{270, -90, 0}, Case{350, 10, 20}, Case{10, 350, 20}, Case{0, 180, 180}, Case{90, 450, 0},
                          Case{30, 300, 90}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_FLOAT_EQ(equipment::Window_Equip::TurnDegrees(c.from, c.to), c.degrees);
    }
}

}  // namespace
