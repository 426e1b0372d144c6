/*
 * Gives the rune tests a bag fixture with known rune tables, builders for rune records and a log
 * of the rune module's events. SetUp loads the tables through LoadRuneTables before it fetches the
 * module; a test then builds records with Rune, hands them over through the bag fixture's helpers
 * and checks the module's state or runeEvents. Settings must be delivered before anything that
 * depends on the level tables. The expected numbers in the tests are worked out from the rows
 * here, so changing a row changes those results too.
 */
#pragma once
// The bag fixture with a rune item table: eight runes of slot types One to Six in three suits (one of them for
// another class only), the level table of the worked example with two more levels, three stars capped at levels
// 3, 4 and 5, and two suit rows that raise attribute 3. The rune module's events are recorded with the bag's.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../items/BagFixture.h"
#include "features/forging/GrowAttributeInfo.h"
#include "features/rune/Module_Rune.h"
#include "features/rune/RuneConfigs.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group16_Equip.h"

namespace runetest {

using rune::Module_Rune;
using rune::RuneType;

// One row of the rune item table. An empty proto stands for the list {0}, and swallowed is the
// base experience the rune gives when fed to another.
struct RuneRow {
    int32_t id;
    int32_t slot;
    uint16_t suite;
    uint32_t swallowed = 50;
    std::vector<int32_t> proto = {};
};
// The order counts: the first row of each suit (40101, 40203, 40301) is the one the codex and the
// gallery tests expect for it. 40203 shares slot 3 with 40103 but not its suit.
inline const RuneRow kRunes[] = {
    {40101, 1, 7}, {40102, 2, 7}, {40103, 3, 7}, {40104, 4, 7},
    {40105, 5, 7}, {40106, 6, 7}, {40203, 3, 8}, {40301, 1, 9, 50, {2}},
};

class RuneTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        // The tables go in after the bag fixture is up and before the module is fetched, so the
        // module is first used with its rows in place.
        LoadRuneTables();
        runes = Module_Rune::instance();
        ASSERT_TRUE(runes);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Rune>>(
                                                  this, &runeEvents, [this](core::ModuleEventOf<Module_Rune>& e) {
                                                      runeEvents.push_back(e.moduleEvent);
                                                      // Keeps just the latest parameter for each event
                                                      // name, while runeEvents keeps every raise in order.
                                                      runeLast[e.moduleEvent] = e.param1;
                                                  }));
    }
    void TearDown() override {
        // Lets go of the module before the base fixture tears down, the reverse of SetUp.
        runes.reset();
        BagTest::TearDown();
    }

    static void LoadRuneTables() {
        using CEM = configxml::ConfigExtendedMethods;
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {200, 209, 212, 216, 400, 10100, 10101}) texts.items.push_back(TextTable(table));
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        // Adds a row and returns the shared pointer to it, so the caller can fill in further
        // fields after the row is already in the list.
        const auto prop = [&](int32_t id, items::PropType type, int32_t sub) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = id;
            r->itemType = type;
            r->subType = sub;
            props.items.push_back(r);
            return r;
        };
        // Two rows that are not runes, so code that picks runes by item type has something to
        // leave out.
        prop(1, items::PropType::Currency, 1);
        prop(1001, items::PropType::Weapon, 1);
        for (const auto& row : kRunes) {
            auto r = prop(row.id, items::PropType::Rune, row.slot);
            r->suite = row.suite;
            r->swallowedExpr = row.swallowed;
            // The list has to be created before the loop below writes through it.
            r->proto.emplace();
            // Both branches yield a temporary vector, which the range-for keeps alive until the
            // loop ends.
            for (int32_t p : row.proto.empty() ? std::vector<int32_t>{0} : row.proto)
                r->proto->push_back(static_cast<items::CreatureVocationType>(p));
        }
        rune::LevelExpInfos levels;
        levels.name = "config_levelexpinfos";
        // Totals from level 1, not steps: level 2 starts at 100 and level 3 at 250. A level 2 rune
        // with 30 has 130 in all and needs 120 more.
        const uint32_t exps[] = {0, 100, 250, 400, 600};
        for (int32_t i = 0; i < 5; ++i) {
            auto r = std::make_shared<rune::LevelExpInfo>();
            r->ID = i + 1;
            r->exp = exps[i];
            levels.items.push_back(r);
        }
        rune::UpStarInfos stars;
        stars.name = "config_upstarinfos";
        for (int32_t i = 0; i < 3; ++i) {
            auto r = std::make_shared<rune::UpStarInfo>();
            r->ID = i + 1;
            // Star 3 caps at level 5, the last row of the level table, so no cap points past the
            // table.
            r->Lv = static_cast<uint32_t>(i + 3);
            stars.items.push_back(r);
        }
        rune::RuneBuffInfos buffs;
        buffs.name = "config_runebuffinfos";
        for (const auto& [suit, value] : {std::pair{7, 10.0}, std::pair{8, 4.0}}) {
            auto r = std::make_shared<rune::RuneBuffInfo>();
            r->ID = suit;
            r->attrId = 3;
            r->addType = 1;
            // The two amounts differ, so a sum tells which suits counted: 10 for suit 7 alone, 14
            // for 7 and 8 together.
            r->value = value;
            buffs.items.push_back(r);
        }
        // Suits 9 and 10 raise attack (7): by a share of the role's own, and by an amount.
        for (const auto& [suit, type, value] : {std::tuple{9, 2, 0.1}, std::tuple{10, 1, 5.0}}) {
            auto r = std::make_shared<rune::RuneBuffInfo>();
            r->ID = suit;
            r->attrId = 7;
            // Type 2 is the share and type 1 the amount: with an attack of 500, suit 9 adds 50 and
            // suit 10 adds 5. No rune above has suit 10, so its bonus needs suit counts passed in
            // directly.
            r->addType = static_cast<uint8_t>(type);
            r->value = value;
            buffs.items.push_back(r);
        }
        // Random attribute 1 grows attack (7), 2 attribute 6, 3 the rate 10.
        forging::GrowAttributeInfos grows;
        grows.name = "config_growattributeinfos";
        for (const auto& [id, attr] : {std::pair{1, 7}, std::pair{2, 6}, std::pair{3, 10}}) {
            auto r = std::make_shared<forging::GrowAttributeInfo>();
            r->ID = id;
            // Row id and attribute differ in every pair, so mixing up the two shows in the
            // results.
            r->attrId = attr;
            grows.items.push_back(r);
        }
        // ToXml writes out the rows as they are at this call, so every table must be complete by
        // now.
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
                    std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)),
                    std::make_shared<engine::ConfigTableAsset>(levels.name, "LevelExpInfo", CEM::ToXml(levels)),
                    std::make_shared<engine::ConfigTableAsset>(stars.name, "UpStarInfo", CEM::ToXml(stars)),
                    std::make_shared<engine::ConfigTableAsset>(buffs.name, "RuneBuffInfo", CEM::ToXml(buffs)),
                    std::make_shared<engine::ConfigTableAsset>(grows.name, "GrowAttributeInfo", CEM::ToXml(grows))});
    }

    // Builds a record with no random attributes. Here expr is the experience gained within the
    // level, not the total. Nothing checks level against star, so a test can build a rune past its
    // cap or past the table.
    static items::PItemPtr Rune(uint64_t id, uint16_t type, uint8_t level = 1, uint8_t star = 1, uint32_t expr = 0) {
        auto p = net::PacketObject::Create<net::PItem>();
        p->itemId = id;
        p->itemTypeId = type;
        p->num = 1;
        p->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        p->growAttr->runeAttr = net::PacketObject::Create<net::PRuneAttr>();
        p->growAttr->runeAttr->level = level;
        p->growAttr->runeAttr->star = star;
        p->growAttr->runeAttr->expr = expr;
        return p;
    }
    // The settings message: the level tables load, with these rates per rune item type.
    void Settings(const std::vector<std::pair<uint16_t, float>>& rates = {}, float swallowed = 0.5f) {
        Deliver<net::ScSystemSetting>([&](net::ScSystemSetting& m) {
            // The share of a rune's own experience that it passes on when swallowed: at 0.5, a
            // level 2 rune with 30 gives 50 + 130 x 0.5 = 115.
            m.baseStarSwallowed = swallowed;
            for (const auto& [type, rate] : rates) {
                auto r = net::PacketObject::Create<net::PRuneExpRate>();
                r->runeTypeId = type;
                r->rate = rate;
                m.runeRate.push_back(r);
            }
        });
    }
    bool RuneRaised(const std::string& e) const {
        // Searches everything recorded since SetUp, so clear runeEvents first when only a later
        // step should count.
        return std::find(runeEvents.begin(), runeEvents.end(), e) != runeEvents.end();
    }

    std::shared_ptr<Module_Rune> runes;
    std::vector<std::string> runeEvents;
    // Reading a value needs an any_cast to the exact type the event was raised with.
    std::map<std::string, std::any> runeLast;
};

}  // namespace runetest
