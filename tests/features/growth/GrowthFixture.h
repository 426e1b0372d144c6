/*
 * Collects config records in memory, writes them out as XML table assets and drives the modules
 * under test with server messages. A test adds rows through the builder helpers, calls Load, and
 * then delivers the role, the equipment and the skill list as packets. The tables belong to the
 * fixture object, so each test starts with empty ones. Skill and Point return the record that the
 * table also holds, so a test can adjust its fields before Load. Load passes on text made at that
 * moment, so a later edit reaches the modules only through another Load.
 */
#pragma once
// The composed client of the bag tests with the growth tables of each test: skills with their level rows and
// state rows, awakening points, weapon configs and move sets built in the test, loaded beside the bag's items.
#include <memory>
#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "LoggedLines.h"
#include "combat/action/SkillToStateInfo.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Platform.h"
#include "features/growth/AwakeInfo.h"
#include "features/growth/Module_Awake.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/SkillInfo.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group25_Awake.h"

namespace growthtest {

using growth::AwakeInfo;
using growth::AwakeType;
using growth::Module_Awake;
using growth::Module_Skill;
using growth::SkillType;

class GrowthTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the module instances are looked up right after it.
        BagTest::SetUp();
        skills = Module_Skill::instance();
        awake = Module_Awake::instance();
        ASSERT_TRUE(skills && awake);
    }
    void TearDown() override {
        // The fixture's own references go before the base tears down, so they cannot keep a module
        // alive past it.
        skills.reset();
        awake.reset();
        BagTest::TearDown();
    }

    // A skill of class 1 for long swords.
    std::shared_ptr<growth::SkillInfo> Skill(int32_t id, SkillType type, int32_t position, int32_t unLockLv = 0) {
        auto s = std::make_shared<growth::SkillInfo>();
        s->ID = id;
        // The class matches the roleProto that RoleAt delivers, and the weapon type below is the
        // long sword.
        s->protoId = 1;
        s->weaponType = std::vector<items::WeaponSubType>{items::WeaponSubType::LongSword};
        s->skillType = static_cast<int32_t>(type);
        s->skillPosition = position;
        s->unLockLv = unLockLv;
        skillTable.items.push_back(s);
        return s;
    }
    void Level(int32_t skill, int32_t level, int32_t sp, int32_t gold, int32_t needLv, double damageMul = 0) {
        auto r = std::make_shared<growth::UpSkillInfo>();
        // Row IDs follow the table size and start at 1, so the third row gets ID 3. They stay
        // unique because rows are only appended.
        r->ID = static_cast<int32_t>(levelTable.items.size()) + 1;
        r->skillId = skill;
        r->skillLevel = level;
        r->expendSp = sp;
        r->expendGold = gold;
        r->needLv = needLv;
        r->damageMul = damageMul;
        levelTable.items.push_back(r);
    }
    void States(int32_t skill, std::vector<std::string> names, int32_t element = 0) {
        auto r = std::make_shared<action::SkillToStateInfo>();
        r->ID = static_cast<int32_t>(stateTable.items.size()) + 1;
        r->skillId = skill;
        // The default element 0 differs from element 1, which Load gives weapon 1001. A row meant
        // for that weapon's own element has to pass 1.
        r->elmentType = element;
        r->weaponType = 1;
        r->stateNames = std::move(names);
        stateTable.items.push_back(r);
    }
    // The class is left at the record's default, and a test sets protoId on the returned record
    // for a point of another class. The price is a count of item 1, and a count below 0 is
    // allowed: the tests use -1 for a point that is affordable at any balance.
    std::shared_ptr<AwakeInfo> Point(int32_t id, AwakeType type, int32_t layer, int32_t index, int32_t dependId = 0,
                                     int32_t cost = 10) {
        auto a = std::make_shared<AwakeInfo>();
        a->ID = id;
        a->type = type;
        a->layer = layer;
        a->index = index;
        a->dependId = dependId;
        a->cost = {1, cost};
        awakeTable.items.push_back(a);
        return a;
    }
    // The tables above, the bag's, weapon 1001 of element 1 and the texts given (table:entry XML rows).
    void Load(const std::vector<std::shared_ptr<engine::AssetObject>>& more = {}) {
        using CEM = configxml::ConfigExtendedMethods;
        // The table names double as asset names, and a table passed in by a test replaces the one
        // built here by that name.
        skillTable.name = "config_skillinfos";
        levelTable.name = "config_upskillinfos";
        stateTable.name = "config_skilltostateinfos";
        awakeTable.name = "config_awakeinfos";
        action::WeaponAttributes weapons;
        weapons.name = "config_weaponattributes";
        auto w = std::make_shared<action::WeaponAttribute>();
        // This is the item that WearSword equips, so the worn sword has an element.
        w->ID = 1001;
        w->elementType = 1;
        weapons.items.push_back(w);
        std::vector<std::shared_ptr<engine::AssetObject>> assets = {
            std::make_shared<engine::ConfigTableAsset>(skillTable.name, "SkillInfo", CEM::ToXml(skillTable)),
            std::make_shared<engine::ConfigTableAsset>(levelTable.name, "UpSkillInfo", CEM::ToXml(levelTable)),
            std::make_shared<engine::ConfigTableAsset>(stateTable.name, "SkillToStateInfo", CEM::ToXml(stateTable)),
            std::make_shared<engine::ConfigTableAsset>(awakeTable.name, "AwakeInfo", AwakeXml()),
            std::make_shared<engine::ConfigTableAsset>(
                "config_creaturestateinfos", "CreatureStateInfo",
                "<config name=\"config_creaturestateinfos\"><item ID=\"1\"><states><state ID=\"4\" name=\"run\" />"
                "<state ID=\"10\" name=\"attack01\" /><state ID=\"11\" name=\"attack02\" />"
                "<state ID=\"12\" name=\"skill01\" /></states></item></config>"),
            std::make_shared<engine::ConfigTableAsset>(weapons.name, "WeaponAttribute", CEM::ToXml(weapons))};
        // The bag's text tables and the growth ones, entry i of table t reading "t:i".
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {216, 240, 244, 400, 9801, 9802, 10100, 10101}) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = table;
            std::vector<std::string> rows;
            // Entries run from 0 to 39, so a test can tell from "244:13" alone that entry 13 of
            // table 244 was shown.
            for (int i = 0; i < 40; ++i) rows.push_back(std::to_string(table) + ":" + std::to_string(i));
            t->text = rows;
            texts.items.push_back(t);
        }
        assets.push_back(std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)));
        // Same-named assets are removed before the test's own are added; in the other order the
        // test's would be removed too. The replacement is of the whole table: a test that brings
        // its own config_configtexts loses every generated "t:i" row and must supply each text it
        // needs.
        for (const auto& m : more)
            std::erase_if(assets, [&](const std::shared_ptr<engine::AssetObject>& a) { return a->name == m->name; });
        assets.insert(assets.end(), more.begin(), more.end());
        LoadTables(assets);
    }
    // The points in the table's own form (the writer leaves the price out).
    std::string AwakeXml() const {
        // Only the fields written here reach the loaded table. A point's name, description and
        // attributes are left out, so a test that needs them passes its own config_awakeinfos to
        // Load.
        std::string xml = "<config name=\"config_awakeinfos\">\n";
        for (const auto& a : awakeTable.items) {
            // Values go into the attributes without escaping, so statesString must not hold
            // quotes, ampersands or angle brackets. An unset one is written as an empty attribute.
            xml += "  <item ID=\"" + std::to_string(a->ID) + "\" protoId=\"" + std::to_string(a->protoId) +
                   "\" dependId=\"" + std::to_string(a->dependId) + "\" dependlv=\"" + std::to_string(a->dependlv) +
                   "\" type=\"" + std::to_string(static_cast<int32_t>(a->type)) + "\" layer=\"" +
                   std::to_string(a->layer) + "\" index=\"" + std::to_string(a->index) + "\" statesString=\"" +
                   a->statesString.value_or("") + "\"><cost itemId=\"" + std::to_string(a->cost.itemId) +
                   "\" count=\"" + std::to_string(a->cost.count) + "\" /></item>\n";
        }
        return xml + "</config>\n";
    }
    // The role: class 1, its level and gold.
    void RoleAt(int32_t level, uint32_t coin) {
        Deliver<net::ScRoleInfo>([&](net::ScRoleInfo& m) {
            // Each call delivers a freshly made role record, so level and gold are given together:
            // RoleAt(20, 0) after RoleAt(10, 20) also takes the gold to 0.
            m.role = net::PacketObject::Create<net::PRoleInfo>();
            m.role->roleId = 1;
            m.role->roleProto = 1;
            m.role->gender = 1;
            // The message carries the level in one byte, so values above 255 would wrap: 256 would
            // arrive as 0.
            m.role->level = static_cast<uint8_t>(level);
            m.role->coin = coin;
        });
    }
    void WearSword() { Equipped({Item(30, 1001)}); }
    // Only builds the record; it reaches the module when passed to SkillList.
    static std::shared_ptr<net::PSkill> Learned(int32_t id, uint8_t level, uint32_t addition = 0) {
        auto s = net::PacketObject::Create<net::PSkill>();
        s->skillId = id;
        s->level = level;
        s->addition = addition;
        return s;
    }
    void SkillList(uint16_t points, std::vector<std::shared_ptr<net::PSkill>> list) {
        Deliver<net::ScSkillInfo>([&](net::ScSkillInfo& m) {
            m.skillPoint = points;
            m.skills = std::move(list);
        });
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(lines, part); }

    std::shared_ptr<Module_Skill> skills;
    std::shared_ptr<Module_Awake> awake;
    // Load never clears these tables, so a second Load sends the same rows again together with
    // those added since.
    growth::SkillInfos skillTable;
    growth::UpSkillInfos levelTable;
    action::SkillToStateInfos stateTable;
    growth::AwakeInfos awakeTable;
};

}  // namespace growthtest
