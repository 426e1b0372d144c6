/*
 * Checks item records, the arithmetic on their attributes and the shortcuts that read protocol
 * records. The shortcuts are templates that reach fields by name, so the small structs declared
 * here can be passed to them in place of the real messages. Where a shortcut also needs config
 * rows, ItemTable writes them to XML and reloads the global tables. Those tables, the text source
 * and the general config are shared by the whole process, so a test that changes the text source
 * or the config puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <map>

#include "FreshProcess.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/log/Console.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "game/Composition.h"
#include "util/TextLookup.h"

using items::PropItemInfo;
using util::RecordMethods;

namespace {

// Protocol records as the catalogue lays them out (only the fields read here).
struct PItemAttachAttr {
    uint16_t id = 0;
    uint8_t type = 0;
    double value = 0;
};
struct PEquipAttr {
    // Equip fills this struct by position: strength, strengthExpr, advance, fixedAttrs. Reordering
    // the members would change what it builds.
    uint8_t strength = 0;
    uint32_t strengthExpr = 0;
    uint8_t advance = 0;
    std::vector<std::shared_ptr<PItemAttachAttr>> fixedAttrs;
};
struct PItemGrowAttr {
    std::shared_ptr<PEquipAttr> equipAttr;
    uint16_t suitId = 0;
};
struct PItem {
    // A fresh record has type id 0 and no growAttr, which the shortcuts must accept: it yields the
    // empty item record and an invalid growth state.
    uint16_t itemTypeId = 0;
    std::shared_ptr<PItemGrowAttr> growAttr;
};
struct PItem2 {
    uint16_t itemTypeId = 0;
    uint32_t num = 0;
};
struct PReward {
    int32_t coin = 0, diamond = 0;
    std::vector<std::shared_ptr<PItem2>> rewardList;
};
struct PChaseTask {
    // Read as bits: 0x0F counts as three stars, though four bits are set.
    uint8_t curStar = 0;
};
struct PFashion {
    uint16_t weapon = 0;
};
struct PMazePlayer {
    // GetProto stores its answer here, and a stored value is returned without another look at the
    // config tables.
    uint8_t roleProto = 0;
    std::shared_ptr<PFashion> fashion;
};
struct PRoleAttr {
    // Each attribute is a list that may be empty. The conversion test fills four of them with one
    // value each and leaves the others empty.
    std::vector<double> power, tenacious, energy, maxHp, maxMp, attack, defense, knock, knockRate, artifice,
        attackSpeed, moveSpeed, bone, brutal, angerSec, gunAttack, elementAttack, elementDefenseWind,
        elementDefenseFire, elementDefenseWater, elementDefenseThunder, elementDefenseIce;
};
struct CreatureInfo {
    int32_t strength = 0, artifice = 0, vitality = 0, health = 0, maxHealth = 0, attack = 0, offAttack = 0, defense = 0,
            brutality = 0, firm = 0, elementAttack = 0, elementDefenseWind = 0, elementDefenseFire = 0,
            elementDefenseWater = 0, elementDefenseThunder = 0, elementDefenseIce = 0;
    double maxRage = 0, crit = 0, critMul = 0, resilience = 0, attackSpeed = 0, moveSpeed = 0, regenRage = 0;
};

// Item and strengthening rows in the composed client's config tables, loaded as the launch loads them.
struct ItemTable {
    // The two lists are the source of the tables. Load turns them into XML, so a record in
    // ConfigManager is a different object from the one pushed here.
    items::PropItemInfos items;
    forging::IntentifyEquipInfos rows;
    // Registers only; nothing is loaded until the first Add or AddRow.
    ItemTable() { game::RegisterAll(); }
    void Add(int id, items::PropType type, int subType, int quality = 1) {
        auto r = std::make_shared<PropItemInfo>();
        r->ID = id;
        r->itemType = type;
        r->subType = subType;
        r->quality = quality;
        items.items.push_back(r);
        Load();
    }
    void AddRow(items::EquipType type, int32_t level, int32_t exp) {
        auto r = std::make_shared<forging::IntentifyEquipInfo>();
        // Ids count from 1 in order of adding, as the size is taken before the push.
        r->ID = static_cast<int32_t>(rows.items.size()) + 1;
        r->type = type;
        r->level = level;
        r->exp = exp;
        rows.items.push_back(r);
        Load();
    }
    void Load() {
        items.name = "config_propiteminfos";
        rows.name = "config_intentifyequipinfos";
        // Whatever was loaded before is dropped first, then both tables are loaded again in full,
        // even when only one has changed. Records fetched before this point no longer belong to
        // the current tables.
        boot::ConfigManager::Clear();
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(items.name, "PropItemInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(items)),
             std::make_shared<engine::ConfigTableAsset>(rows.name, "IntentifyEquipInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(rows))});
    }
};

// Builds an item with growth data but with type id and suit id 0; a test that looks up the config
// record sets the type id itself.
std::shared_ptr<PItem> Equip(uint8_t strength, uint8_t advance, uint32_t expr = 0) {
    auto item = std::make_shared<PItem>();
    item->growAttr = std::make_shared<PItemGrowAttr>();
    item->growAttr->equipAttr = std::make_shared<PEquipAttr>(PEquipAttr{strength, expr, advance, {}});
    return item;
}

// Four records go through Initialize: no class list, an empty one, a list of two classes, and a
// list containing All. Mesh names are turned to lower case on the way.
TEST(ItemRecords, SetUpAndClassLimits) {
    PropItemInfo a;
    a.mesh = std::vector<std::string>{"Models/Sword_A"};
    a.Initialize();
    EXPECT_EQ(a.mesh->at(0), "models/sword_a");
    EXPECT_FALSE(a.hasClassLimit);
    EXPECT_TRUE(a.IsValidVocation(3));
    PropItemInfo b;
    // An empty list differs from an absent one. Neither sets hasClassLimit, but the absent list
    // admits class 3 while the empty one does not admit class 1.
    b.proto = std::vector<items::CreatureVocationType>{};
    b.Initialize();
    EXPECT_FALSE(b.hasClassLimit);
    EXPECT_FALSE(b.IsValidVocation(1));
    PropItemInfo c;
    c.proto = std::vector{items::CreatureVocationType::Vocation1, items::CreatureVocationType::Vocation3};
    c.Initialize();
    EXPECT_EQ(c.classLimit, "1,3");
    EXPECT_TRUE(c.hasClassLimit);
    EXPECT_FALSE(c.IsValidVocation(2));
    PropItemInfo d;
    // All lifts the limit even between two named classes: the limit text stays empty and class 5,
    // which is not named, is accepted.
    d.proto = std::vector{items::CreatureVocationType::Vocation2, items::CreatureVocationType::All,
                          items::CreatureVocationType::Vocation3};
    d.Initialize();
    EXPECT_EQ(d.classLimit, "");
    EXPECT_TRUE(d.IsValidVocation(5));
    EXPECT_EQ(PropItemInfo::empty()->quality, 1);
    EXPECT_EQ(PropItemInfo::exp()->ID, 13);
    EXPECT_EQ(PropItemInfo::activepoint()->icon, "active_activeicon");
}

// The name is entry 0 of the item's text; an item whose text is missing says so in the log, as every other text read
// does, so that a sample without the row is seen.
TEST(ItemRecords, NameFromItsTextAndAWarningWithoutIt) {
    const std::vector<std::string> texts = {"Iron longsword", "unused"};
    // The provider is global and the new one refers to the local texts, so the old one is put back
    // before the checks and before texts goes out of scope.
    auto previous = util::TextSource::find.provider();
    util::TextSource::find.Set([&](int32_t id) { return id == 34101 ? &texts : nullptr; });
    engine::LogCapture log;
    PropItemInfo named;
    named.itemNameId = 34101;
    named.Initialize();
    PropItemInfo unnamed;
    unnamed.itemNameId = 0;
    unnamed.Initialize();
    util::TextSource::find.Set(previous);
    EXPECT_EQ(named.itemName, "Iron longsword");
    EXPECT_EQ(unnamed.itemName, "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Could not find ConfigText 0"), 1u);
    // The wider pattern also counts one line, which shows that the item with a text logged no
    // warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Could not find ConfigText"), 1u);
}

// Values are id, type and amount. A type 2 amount is a ratio applied to a type 1 base: 200 × 0.1 =
// 20. Two ratios have no base to work on and give 0, and without a first attribute the second
// one's 200 stands alone.
TEST(ItemRecords, AttributeCombination) {
    using items::ItemAttachAttr;
    const ItemAttachAttr base{7, 1, 200}, grow{7, 2, 0.1}, ratio{7, 2, 0.5};
    EXPECT_DOUBLE_EQ(ItemAttachAttr::CalculateAttributeValue(&base, &grow), 20.0);
    game::RegisterAll();
    // Listing id 7 as a percent attribute makes the same pair give a hundred times as much, 2000
    // instead of 20.
    boot::GeneralConfigInfo::defaultConfig()->percentAttriIds = std::vector<uint16_t>{7};
    EXPECT_DOUBLE_EQ(ItemAttachAttr::CalculateAttributeValue(&base, &grow), 2000.0);
    // The built-in config returns here, because CalcGrow below expects 20 again and the config is
    // shared with other tests.
    boot::GeneralConfigInfo::defaultConfig() = boot::GeneralConfigInfo::BuiltIn();
    EXPECT_DOUBLE_EQ(ItemAttachAttr::CalculateAttributeValue(&grow, &ratio), 0.0);
    EXPECT_DOUBLE_EQ(ItemAttachAttr::CalculateAttributeValue(nullptr, &base), 200.0);
    auto a = std::make_shared<ItemAttachAttr>(ItemAttachAttr{7, 1, 5});
    ItemAttachAttr::Add(a, &grow);
    EXPECT_DOUBLE_EQ(a->value, 5.0);  // types differ: unchanged
    // Both are type 1 now, so the amounts add up: 5 + 200 = 205.
    ItemAttachAttr::Add(a, &base);
    EXPECT_DOUBLE_EQ(a->value, 205.0);
    EXPECT_DOUBLE_EQ(base.CalcGrow(&grow)->value, 20.0);
    // Without a growth attribute there is no result at all, rather than one of value 0.
    EXPECT_EQ(base.CalcGrow(nullptr), nullptr);
}

TEST(RecordShortcuts, GrowthState) {
    ItemTable table;
    table.Add(100, items::PropType::Weapon, 2);
    // Each pair is strength and advance. Strength 20 counts as evolved with advance 2 but not with
    // 1; strength 9 counts with no advance, while an item at 0 does not.
    const std::pair<std::pair<int, int>, bool> evolved[] = {{{20, 2}, true},
                                                            {{20, 1}, false},
                                                            {{0, 0}, false},
                                                            {{9, 0}, true}};
    for (const auto& [levels, expected] : evolved)
        EXPECT_EQ(RecordMethods::HasEvolved(Equip(uint8_t(levels.first), uint8_t(levels.second))), expected);
    // The typed empty pointer is needed since a template cannot deduce the record type from a bare
    // nullptr.
    EXPECT_FALSE(RecordMethods::HasEvolved(std::shared_ptr<PItem>()));
    auto item = Equip(12, 1, 40);
    item->itemTypeId = 100;
    item->growAttr->suitId = 9;
    item->growAttr->equipAttr->fixedAttrs = {std::make_shared<PItemAttachAttr>(PItemAttachAttr{3, 1, 1.5}),
                                             std::make_shared<PItemAttachAttr>(PItemAttachAttr{5, 1, 2.5})};
    EXPECT_EQ(RecordMethods::GetIntentyLevel(item), 12);
    EXPECT_EQ(RecordMethods::GetEvolveLevel(item), 1);
    EXPECT_EQ(RecordMethods::GetSuitId(item), 9);
    EXPECT_DOUBLE_EQ(RecordMethods::GetFixedAttirbute(item, 5), 2.5);
    EXPECT_DOUBLE_EQ(RecordMethods::GetFixedAttirbute(item, 6), 0.0);
    EXPECT_EQ(RecordMethods::GetAllFixedAttributrIds(item), (std::vector<uint16_t>{3, 5}));
    // No strengthening rows are loaded yet, so the total is just the 40 carried by the item.
    EXPECT_EQ(RecordMethods::GetCurrentTotalExp(item), 40);
    // The weapon row adds its 1000 to the item's 40, giving 1040. The cloth row has the same
    // level, and its 7 would show as 1047 if the equip type were ignored.
    table.AddRow(items::EquipType::Weapon, 12, 1000);
    table.AddRow(items::EquipType::Cloth, 12, 7);
    EXPECT_EQ(RecordMethods::GetCurrentTotalExp(item), 1040);
    EXPECT_TRUE(RecordMethods::InvalidGrowAttr(std::make_shared<PItem>()));
    EXPECT_EQ(RecordMethods::GetPropItem(std::make_shared<PItem>()), PropItemInfo::empty());
    EXPECT_EQ(RecordMethods::GetPropItem(item)->ID, 100);
}

TEST(RecordShortcuts, RewardsStarsAndProto) {
    ItemTable table;
    table.Add(1, items::PropType::Currency, 1);
    table.Add(30, items::PropType::Weapon, 3);
    auto reward = std::make_shared<PReward>();
    reward->coin = 500;
    reward->rewardList = {std::make_shared<PItem2>(PItem2{1, 20}), std::make_shared<PItem2>(PItem2{2, 7})};
    // Gold adds the coin field and the list entry: 500 + 20 = 520. Item 2 is in the list with 7,
    // yet without a config record it counts 0.
    EXPECT_EQ(RecordMethods::GetItemCount(reward, 1), 520);
    EXPECT_EQ(RecordMethods::GetItemCount(reward, 2), 0);  // no config record
    auto task = std::make_shared<PChaseTask>(PChaseTask{0x0F});
    EXPECT_EQ(RecordMethods::GetStarCount(task), 3);
    EXPECT_TRUE(RecordMethods::IsStarActive(task, 3));
    // A star number beyond the width of the field must answer false instead of shifting out of
    // range.
    EXPECT_FALSE(RecordMethods::IsStarActive(task, 32));
    auto player = std::make_shared<PMazePlayer>();
    player->fashion = std::make_shared<PFashion>(PFashion{30});
    // The class comes from the worn weapon: fashion names item 30, whose sub type is 3.
    EXPECT_EQ(RecordMethods::GetProto(player), 3);
    EXPECT_EQ(player->roleProto, 3);
    // With the tables gone, the second answer can only come from roleProto. A null player falls
    // back to class 1.
    boot::ConfigManager::Clear();
    EXPECT_EQ(RecordMethods::GetProto(player), 3) << "kept in the record";
    EXPECT_EQ(RecordMethods::GetProto(std::shared_ptr<PMazePlayer>()), 1);
}

// Fractions are cut towards zero, so 10.9 becomes 10 and -10.9 becomes -10, not -11. A value of
// 1e12 exceeds the 32-bit range and stops at INT32_MAX.
TEST(RecordShortcuts, AttributesIntoCreatureRecord) {
    auto attr = std::make_shared<PRoleAttr>();
    attr->maxHp = {10.9};
    attr->attack = {-10.9};
    attr->power = {1e12};
    attr->knock = {1.5};
    auto info = std::make_shared<CreatureInfo>();
    // The 7 is a marker: the conversion sets maxRage to 100 although the attribute record has no
    // such list.
    info->maxRage = 7;
    RecordMethods::ToCreatureInfo(attr, info);
    EXPECT_EQ(info->maxHealth, 10);
    EXPECT_EQ(info->health, 10);
    EXPECT_EQ(info->attack, -10);
    EXPECT_EQ(info->strength, INT32_MAX);  // saturates instead of overflowing
    EXPECT_DOUBLE_EQ(info->critMul, 1.5);
    EXPECT_DOUBLE_EQ(info->maxRage, 100);
    // A null source hands back the given record.
    EXPECT_EQ(RecordMethods::ToCreatureInfo(std::shared_ptr<PRoleAttr>(), info), info);
}

}  // namespace
