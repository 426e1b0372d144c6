/*
 * Builds the forging test world on top of the bag fixture and records what the two forging modules
 * raise. SetUp brings up the bag client first, loads the tables, and then fetches the modules and
 * subscribes to their global events. Both subscriptions write into the same three containers, so
 * tests tell events apart by name and order, not by module. Load may be called again from a test,
 * or the tables replaced by a derived SetUp, before the code that reads them is exercised.
 */
#pragma once
// The composed client of the bag tests with the forging tables: three insoul levels, a fire sword whose element
// stone is item 13001, two suits in a chain and their drawings; the forging and furnace events are recorded.
#include <memory>
#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "combat/action/WeaponAttribute.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forging/Module_Forging.h"
#include "features/forging/Module_Furnace.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group27_Soul.h"

namespace forgingtest {

using forging::Module_Forging;
using forging::Module_Furnace;

class ForgingTest : public itemtest::BagTest {
protected:
    // The base comes first because Load and the module lookups work on the client it composes.
    void SetUp() override {
        BagTest::SetUp();
        Load();
        forge = Module_Forging::instance();
        furnace = Module_Furnace::instance();
        // A fatal failure here leaves SetUp before any listener is bound; googletest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(forge && furnace);
        // The tag carries only a type: a lambda has no named template parameter here, so M is
        // recovered from the std::type_identity argument and selects the module's event class.
        const auto record = [this](auto tag, const void* key) {
            using M = typename decltype(tag)::type;
            core::EventManager::AddModuleListener(
                core::ModuleEvent::GLOBAL,
                core::Handler::BindEvent<core::ModuleEventOf<M>>(this, key, [this](core::ModuleEventOf<M>& e) {
                    // Three views of one event: the list keeps order and repeats, while the two
                    // maps keep just the latest param1 and message under each name.
                    forgeEvents.push_back(e.moduleEvent);
                    forgeParams[e.moduleEvent] = e.param1;
                    forgeMsgs[e.moduleEvent] = e.msg;
                }));
        };
        // The keys are addresses of two different members, so the two bindings of this one owner
        // do not share a key.
        record(std::type_identity<Module_Forging>{}, &forgeEvents);
        record(std::type_identity<Module_Furnace>{}, &forgeParams);
    }
    // The fixture's own references to the modules go before the base takes the client down.
    void TearDown() override {
        forge.reset();
        furnace.reset();
        BagTest::TearDown();
    }

    // Insoul rows (exp, stones, gold, exp a click) by level; `more` rows replace the defaults.
    void Load(std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> insoul = {{100, 2, 30, 25},
                                                                                    {200, 3, 40, 50},
                                                                                    {300, 4, 50, 50}}) {
        using CEM = configxml::ConfigExtendedMethods;
        forging::Insouls rows;
        rows.name = "config_insouls";
        // IDs start at 1 while levels start at 0, so a weapon at level 0 works on the row with ID
        // 1. With the defaults that is 100 exp at 25 a click: four clicks, costing 8 stones and
        // 120 gold.
        for (std::size_t i = 0; i < insoul.size(); ++i) {
            auto r = std::make_shared<forging::Insoul>();
            r->ID = static_cast<int32_t>(i) + 1;
            std::tie(r->exp, r->lingshi, r->gold, r->exp_one) = insoul[i];
            rows.items.push_back(r);
        }
        action::WeaponAttributes weapons;
        weapons.name = "config_weaponattributes";
        auto sword = std::make_shared<action::WeaponAttribute>();
        sword->ID = 1001;
        sword->elementType = 2;
        // Ties the sword to its stone: the same id is added to the item table below and is the key
        // under which tests read InsoulStone.
        sword->elementId = 13001;
        weapons.items.push_back(sword);
        // Suit 1 (drawing 19001) leads to suit 2 (drawing 19002), the top; suit 3 has only empty followers.
        const std::string suits =
            "<config name=\"config_suitinfos\">\n"
            "  <item ID=\"1\" drawingId=\"19001\" prevSuitId=\"0\" nextSuitId=\"0;2;\" />\n"
            "  <item ID=\"2\" drawingId=\"19002\" prevSuitId=\"1\" nextSuitId=\"\" />\n"
            "  <item ID=\"3\" drawingId=\"19003\" prevSuitId=\"0\" nextSuitId=\"0;0;\" twoBuffs=\"7;\" />\n"
            "</config>\n";
        // The bag's items and those of the forge: the fire stone, the drawings, a sublimable and a soulable sword.
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        // Returns the row so that a caller can set the flags the five arguments do not cover, as
        // the loop over the 12xx swords does.
        const auto add = [&](int32_t id, items::PropType type, int32_t subType, int32_t lable, int32_t quality) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = id;
            r->itemType = type;
            r->subType = subType;
            r->lableType = lable;
            r->quality = quality;
            props.items.push_back(r);
            return r;
        };
        // The bag fixture's items are listed again because this table has to hold them next to the
        // forge's own.
        for (const auto& row : itemtest::kItems) add(row.id, row.type, row.subType, row.lable, row.quality);
        add(13001, items::PropType::ElementType, 2, 4, 2);
        for (int32_t d : {19001, 19002, 19003, 19004}) add(d, items::PropType::Drawing, 1, 4, 3);
        for (const auto& [id, quality] : std::vector<std::pair<int32_t, int32_t>>{{1201, 3}, {1202, 5}, {1203, 1}}) {
            auto r = add(id, items::PropType::Weapon, 1, 2, quality);
            r->sublimation = r->soulable = true;
            r->decompose = 1;
        }
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        // The order matters: the two lines below patch items[3], which is table 256. An id
        // inserted before it would move the patch to another table.
        for (int32_t table : {200, 216, 224, 256, 299, 400, 10100, 10101}) texts.items.push_back(TextTable(table));
        // The slot counts: owned / needed, and the strengthen count.
        (*texts.items[3]->text)[16] = "{0}/{1}";
        (*texts.items[3]->text)[17] = "x{0}";
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
                    std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)),
                    std::make_shared<engine::ConfigTableAsset>(rows.name, "Insoul", CEM::ToXml(rows)),
                    std::make_shared<engine::ConfigTableAsset>(weapons.name, "WeaponAttribute", CEM::ToXml(weapons)),
                    std::make_shared<engine::ConfigTableAsset>("config_suitinfos", "SuitInfo", suits)});
    }

    // Finds the event anywhere in the record, whatever its place or count. Clear forgeEvents first
    // when only later events should count.
    bool ForgeRaised(const std::string& e) const {
        return std::find(forgeEvents.begin(), forgeEvents.end(), e) != forgeEvents.end();
    }

    std::shared_ptr<Module_Forging> forge;
    std::shared_ptr<Module_Furnace> furnace;
    std::vector<std::string> forgeEvents;
    // Clearing forgeEvents does not clear this map, so an entry may stem from an earlier step of
    // the test.
    std::map<std::string, std::any> forgeParams;
    std::map<std::string, std::shared_ptr<net::PacketObject>> forgeMsgs;
};

}  // namespace forgingtest
