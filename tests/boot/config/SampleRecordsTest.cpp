// The sample's records hold the lists the client reads to show something. A list field left out reads as an empty
// list, so a record a player meets shows nothing where the field should be: an item without classes is valid for
// none (gone from every tip, reward, mail and welfare row), a piece without attributes shows an empty "Attributes",
// a skill without states reads "0.00 % damage". The check runs over data/bundles/data.
//
// The rule, one line per field the client reads; a record outside a rule's reach may leave its field empty:
// - every item: `proto` (the class check of every item cell);
// - equipment (weapons, fashion pieces): `attributes` (the equipment and strengthen windows);
// - a pack (a coin or prop bag): `previewItems` (its tip lists what it holds);
// - a strengthen row above level 0: `attributes` (the strengthen preview); level 0 is a piece not strengthened yet;
// - an advance row: `attributes` (the advance preview);
// - a union boss box: `preview` (the box's reward preview);
// - a perfusion row (an NPC's destiny star): `costs` (the destiny window's cost and holding);
// - a skill of a class: a skill-to-state row of that skill with `stateNames` (the damage in the skill's texts).
// Records that name another record, or hold a value a window shows, and read wrong without it:
// - the general record's `dropOpenID`: a guide of the guide table (else no drop source ever opens);
// - every NPC: a `constellationBuff` of the buff table other than 0, every fighter's base buff (the bond bonus of
//   the relationship window);
// - an insoul level above 0: an element attack above 0, rising with the level (the insoul window's preview);
// - a pet task: an average `level` of at least 1 (the training window's conditions);
// - a pet grade: a skill of its pet's skill record, a grade after the first one of its own (the evolve preview).
// Left empty on purpose: `attributes` of items that are not equipment (no window lists them), `addStates` (extra
// states of a skill), `mesh`, `dropType` and `previewItems` elsewhere (each read only where the kind uses it).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/BootFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/buff/BuffInfo.h"
#include "features/growth/SkillInfo.h"
#include "features/guide/GuideInfo.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/pet/PetConfigs.h"
#include "features/records/ItemTypes.h"
#include "features/records/PetUpGradeInfo.h"
#include "features/records/PropItemInfo.h"
#include "features/union/UnionConfigs.h"
#include "settings/UISoundEffect.h"

namespace {

namespace fs = std::filesystem;
using boot::ConfigManager;

template <class T>
bool Empty(const std::optional<T>& list) {
    return !list || list->empty();
}

// "table ID: field" for each record of T that `meets` and whose list `empty` finds empty.
template <class T>
std::vector<std::string> Holes(const char* table, const char* field, const std::function<bool(const T&)>& meets,
                               const std::function<bool(const T&)>& empty) {
    std::vector<std::string> holes;
    for (const auto& r : ConfigManager::GetAll<T>())
        if (r && meets(*r) && empty(*r))
            holes.push_back(std::string(table) + " " + std::to_string(r->ID) + ": " + field);
    return holes;
}

std::vector<std::string> RecordHoles() {
    using items::PropItemInfo;
    using items::PropType;
    std::vector<std::string> all;
    const auto add = [&all](std::vector<std::string> holes) { all.insert(all.end(), holes.begin(), holes.end()); };
    const auto any = [](const auto&) { return true; };
    add(Holes<PropItemInfo>("item", "proto", any, [](const PropItemInfo& i) { return Empty(i.proto); }));
    add(Holes<PropItemInfo>(
        "item", "attributes",
        [](const PropItemInfo& i) { return i.itemType == PropType::Weapon || i.itemType == PropType::FashionCloth; },
        [](const PropItemInfo& i) { return Empty(i.attributes); }));
    add(Holes<PropItemInfo>(
        "item", "previewItems",
        [](const PropItemInfo& i) {
            return i.itemType == PropType::UseableProp &&
                   (i.subType == static_cast<int32_t>(items::UseablePropSubType::CoinBag) ||
                    i.subType == static_cast<int32_t>(items::UseablePropSubType::PropBag));
        },
        [](const PropItemInfo& i) { return Empty(i.previewItems); }));
    add(Holes<forging::IntentifyEquipInfo>(
        "strengthen row", "attributes", [](const forging::IntentifyEquipInfo& r) { return r.level >= 1; },
        [](const forging::IntentifyEquipInfo& r) { return Empty(r.attributes); }));
    add(Holes<forging::EvolveEquipInfo>("advance row", "attributes", any,
                                        [](const forging::EvolveEquipInfo& r) { return Empty(r.attributes); }));
    add(Holes<guild::BossBoxReward>("boss box", "preview", any,
                                    [](const guild::BossBoxReward& b) { return Empty(b.preview); }));
    add(Holes<npc::NpcPerfusionInfo>("perfusion row", "costs", any,
                                     [](const npc::NpcPerfusionInfo& r) { return Empty(r.costs); }));
    std::set<int32_t> staged;
    for (const auto& r : ConfigManager::GetAll<action::SkillToStateInfo>())
        if (r && !Empty(r->stateNames)) staged.insert(r->skillId);
    add(Holes<growth::SkillInfo>(
        "skill", "a skill-to-state row with stateNames", [](const growth::SkillInfo& s) { return s.protoId != 0; },
        [&staged](const growth::SkillInfo& s) { return !staged.count(s.ID); }));
    return all;
}

// "what: why" for each record that names a record the tables lack, or holds a value that reads wrong.
std::vector<std::string> ValueHoles() {
    std::vector<std::string> holes;
    const auto general = boot::GeneralConfigInfo::defaultConfig();
    if (!general || !ConfigManager::Get<guide::GuideInfo>(general->dropOpenID))
        holes.push_back("general dropOpenID: no such guide");
    for (const auto& n : ConfigManager::GetAll<npc::NpcInfo>())
        if (n && (n->constellationBuff < 1 || !ConfigManager::Get<combat::BuffInfo>(n->constellationBuff)))
            holes.push_back("npc " + std::to_string(n->ID) + ": constellationBuff names no buff");
    const auto insouls = ConfigManager::GetAll<forging::Insoul>();
    for (std::size_t level = 1; level < insouls.size(); ++level)
        if (insouls[level] && insouls[level - 1] && insouls[level]->attribute <= insouls[level - 1]->attribute)
            holes.push_back("insoul level " + std::to_string(level) + ": attribute does not rise");
    for (const auto& t : ConfigManager::GetAll<pet::PetTask>())
        if (t && t->level < 1) holes.push_back("pet task " + std::to_string(t->ID) + ": level below 1");
    for (const auto& pet : ConfigManager::GetAll<pet::PetUpGradeInfo>()) {
        if (!pet || pet->upGradeInfos.empty()) continue;
        const auto skills = ConfigManager::Get<pet::PetSkill>(pet->ID);
        int32_t previous = 0;
        for (const auto& g : pet->upGradeInfos) {
            if (!g) continue;
            const std::string at = "pet " + std::to_string(pet->ID) + " grade " + std::to_string(g->level);
            if (!skills || !skills->GetSkill(g->skillID)) holes.push_back(at + ": no such skill");
            else if (g->skillID == previous) holes.push_back(at + ": the previous grade's skill");
            previous = g->skillID;
        }
    }
    return holes;
}

class SampleRecords : public boottest::BootTest {
protected:
    void TearDown() override {
        settings::UISoundEffect::Reset();
        settings::AudioInLogicInfo::Reset();
        BootTest::TearDown();
    }
};

TEST_F(SampleRecords, EveryRecordAPlayerMeetsHoldsTheListsTheClientReads) {
    auto bundle = engine::AssetBundle::LoadFromFile(fs::path(GAME_SOURCE_DIR) / "data/bundles/data");
    ASSERT_TRUE(bundle);
    ConfigManager::LoadTables(bundle->LoadAllAssets(engine::AssetKind::Config));
    bundle->Unload(false);
    ASSERT_FALSE(ConfigManager::GetAll<items::PropItemInfo>().empty());
    EXPECT_EQ(RecordHoles(), std::vector<std::string>{});
    // Not a list, but read the same way: a marquee speed of 0 ends every scrolling notice at once.
    const auto general = boot::GeneralConfigInfo::defaultConfig();
    ASSERT_TRUE(general);
    EXPECT_GT(general->move_diatance, 0.0f);
    EXPECT_GT(general->move_time, 0.0f);
    EXPECT_EQ(ValueHoles(), std::vector<std::string>{});

    // The check finds a hole of each kind: the gold's classes and the sword's attributes left out, a strengthen
    // row's attributes present but empty, a skill's state row gone; a level 0 row and a stone stay unremarked.
    const auto item = [](int32_t id) { return ConfigManager::Get<items::PropItemInfo>(id); };
    ASSERT_TRUE(item(1) && item(1001) && item(10101));
    item(1)->proto.reset();
    item(1001)->attributes.reset();
    item(10101)->attributes.reset();
    for (const auto& r : ConfigManager::GetAll<forging::IntentifyEquipInfo>())
        if (r->level <= 1) r->attributes.emplace();
    for (const auto& r : ConfigManager::GetAll<action::SkillToStateInfo>())
        if (r->skillId == 101) r->stateNames.reset();
    std::vector<std::string> rows;
    for (const auto& r : ConfigManager::GetAll<forging::IntentifyEquipInfo>())
        if (r->level == 1) rows.push_back("strengthen row " + std::to_string(r->ID) + ": attributes");
    std::vector<std::string> expected = {"item 1: proto", "item 1001: attributes"};
    expected.insert(expected.end(), rows.begin(), rows.end());
    expected.push_back("skill 101: a skill-to-state row with stateNames");
    EXPECT_EQ(RecordHoles(), expected);

    // And a hole of each value kind: a drop-source guide and a bond buff that are not there, a flat insoul level, a
    // pet task of level 0, an evolved grade that keeps its skill and one whose skill is missing.
    general->dropOpenID = 0;
    ConfigManager::Get<npc::NpcInfo>(4)->constellationBuff = 0;
    const auto insouls = ConfigManager::GetAll<forging::Insoul>();
    ASSERT_GE(insouls.size(), 3u);
    insouls[2]->attribute = insouls[1]->attribute;
    ConfigManager::Get<pet::PetTask>(1)->level = 0;
    const auto grades = ConfigManager::Get<pet::PetUpGradeInfo>(2001);
    ASSERT_TRUE(grades && grades->upGradeInfos.size() >= 2);
    grades->upGradeInfos[1]->skillID = grades->upGradeInfos[0]->skillID;
    ConfigManager::Get<pet::PetUpGradeInfo>(2002)->upGradeInfos[0]->skillID = 9;
    EXPECT_EQ(ValueHoles(),
              (std::vector<std::string>{"general dropOpenID: no such guide", "npc 4: constellationBuff names no buff",
                                        "insoul level 2: attribute does not rise", "pet task 1: level below 1",
                                        "pet 2001 grade 2: the previous grade's skill",
                                        "pet 2002 grade 1: no such skill"}));
}

}  // namespace
