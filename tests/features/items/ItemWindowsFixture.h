/*
 * Prepares a client in which tests can open the item windows and read back what they show. Setup
 * runs the bag fixture, loads the tables built from kTipItems, puts two window bundles in place
 * and then starts recording global module events. A test builds records with Reward, hands them to
 * a popup, waits for it with ShownTip and compares the cell labels from Cells. GlobalRaised then
 * tells whether a named event has been recorded since setup.
 */
#pragma once
// The composed client with the bag and warehouse modules, a small item table whose items the own class (1) may
// use, text tables answering "table:index" (with the arguments a row takes), the global constants of the rising
// tips, and the item windows' template bundles in the download folder. Module events of the global services are
// recorded by name.
#include <string>
#include <vector>

#include "BagFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "engine/assets/TemplateNode.h"
#include "features/items/Window_ItemTip.h"

namespace itemtest {

// Rows are written as plain brace lists, so the order of the fields matters and trailing ones may
// be left off. {12001, PropType::Debris, 1, 5, {0}, 0, 1} sets exp to 0 and compose to 1 and keeps
// the default quality of 1.
struct TipItemRow {
    int32_t id;
    PropType type;
    int32_t subType;
    int32_t lable = 1;
    std::vector<int32_t> proto = {0};
    uint32_t exp = 0;
    int32_t compose = 0;
    int32_t quality = 1;
};

// The popup tests depend on what is here and what is not: 4003 is the one row with proto 3 and
// must be left out of a popup, and 999 must stay without a row.
inline const TipItemRow kTipItems[] = {
    {1, PropType::Currency, 1},
    {2, PropType::Currency, 2},
    {15, PropType::Currency, 15},
    {4001, PropType::Sundries, 0, 1, {1}},
    {4003, PropType::Sundries, 0, 1, {3}},
    {4004, PropType::Sundries, 0, 1, {1}},
    {4005, PropType::Sundries, 0, 1, {1}},
    {4006, PropType::Sundries, 0, 1, {1}},
    {5001, PropType::UseableProp, 1},
    {10101, PropType::IntentyProp, 0, 4, {0}, 100},
    {10102, PropType::IntentyProp, 0, 4, {0}, 30},
    {11001, PropType::IntentyProp, 0, 4, {0}, 0},
    {12001, PropType::Debris, 1, 5, {0}, 0, 1},
    {1001, PropType::Weapon, 1, 2, {1}},
    {1002, PropType::Weapon, 2, 2, {1}},
    {7002, PropType::AwakeCurrency, 1},
};

class ItemWindowsTest : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        LoadTipTables();
        for (const char* b : {"window_itemtip", "window_cangku"})
            Download(windowtest::fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        // Registered last, so events raised by the setup steps above are not in the list.
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &globalEvents,
                                                  [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      // Only the name is kept, in the order raised and
                                                      // with repeats.
                                                      globalEvents.push_back(e.moduleEvent);
                                                  }));
    }

    // Builds the whole set of tables anew on each call. The parameter is taken by value because
    // the tables made here are appended to it, after those the caller passed.
    static void LoadTipTables(std::vector<std::shared_ptr<engine::AssetObject>> more = {}) {
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {200, 204, 205, 220, 224, 239, 6043}) {
            auto t = TextTable(table);
            auto& rows = *t->text;
            // With the "table:index" texts, row 35 of table 200 becomes "200:35 {0}d {1}h", so a
            // test can see both which row was used and which arguments were filled in.
            rows[35] += " {0}d {1}h";
            rows[30] += " x{0}";
            rows[5] += " {0}%";
            texts.items.push_back(t);
        }
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        for (const auto& row : kTipItems) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = row.id;
            r->itemType = row.type;
            r->subType = row.subType;
            r->lableType = row.lable;
            r->sex = 2;
            r->swallowedExpr = row.exp;
            r->compose = row.compose;
            r->quality = row.quality;
            // The list is optional and has to exist before the loop can push into it.
            r->proto.emplace();
            for (int32_t p : row.proto) r->proto->push_back(static_cast<items::CreatureVocationType>(p));
            props.items.push_back(r);
        }
        boot::GeneralConfigInfos general;
        general.name = "config_generalconfiginfos";
        // A copy, so the values set below do not change the object BuiltIn() returns; fields not
        // set here keep their built-in values.
        auto g = std::make_shared<boot::GeneralConfigInfo>(*boot::GeneralConfigInfo::BuiltIn());
        g->ID = 0;
        g->awd_moveup_strat = 0.2f, g->awd_moveup_all = 0.5f, g->awd_moveup_all_dis = 100.0f;
        g->awd_hidden_start = 0.4f, g->awd_hidden_all = 0.5f;
        g->mes_moveup_strat = 1.0f, g->mes_moveup_all = 1.0f, g->mes_moveup_all_dis = 60.0f;
        g->mes_hidden_start = 0.5f, g->mes_hidden_all = 1.0f;
        g->noEnoughColor = "ff0000";
        g->WareHouse = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
        general.items.push_back(g);
        using CEM = configxml::ConfigExtendedMethods;
        // Tables are passed on as XML, not as objects, so the values the tests see have gone
        // through the config reader too.
        more.push_back(std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)));
        more.push_back(std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)));
        more.push_back(
            std::make_shared<engine::ConfigTableAsset>(general.name, "GeneralConfigInfo", CEM::ToXml(general)));
        LoadTables(more);
    }

    // A num of 0 is accepted, which is how tests make a record the popup has to leave out.
    static std::shared_ptr<net::PItem2> Reward(uint16_t type, uint32_t num, uint8_t star = 1) {
        return items::Window_ItemTip::GetPItem2(type, num, 0, star, 0);
    }
    // The reward popup once it shows, with its fades ended.
    std::shared_ptr<items::Window_ItemTip> ShownTip() {
        std::shared_ptr<items::Window_ItemTip> tip;
        Until([&] {
            // Looked up again on each poll, since the popup may not be open yet when the wait
            // begins.
            tip = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
            return tip && tip->actived() && !tip->animating();
        });
        return tip;
    }
    // The text of each active cell the popup made, by its count label.
    static std::vector<std::string> Cells(const items::Window_ItemTip& tip) {
        std::vector<std::string> counts;
        for (const auto& c : tip.itemCache) {
            auto label = c && c->activeSelf() ? c->Find("numberdi/count") : nullptr;
            auto text = label ? label->GetComponent<engine::Text>() : nullptr;
            // An entry that is null, inactive or without the label gives "?" and is not skipped.
            // The result has one string for each entry of itemCache, so an empty result means the
            // cache itself is empty.
            counts.push_back(text ? text->text() : "?");
        }
        return counts;
    }
    // A scene object tree from template XML (docs/asset-format.md), under the UI root.
    std::shared_ptr<engine::GameObject> Make(const std::string& xml,
                                             const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        std::string error;
        auto root = engine::ParseTemplate(xml, &error);
        // EXPECT and a null return are used because ASSERT macros only work in functions returning
        // void. The parser's message ends up in the test output.
        EXPECT_TRUE(root) << error;
        if (!root) return nullptr;
        auto asset = std::make_shared<engine::TemplateAsset>("made", root);
        return asset->Instantiate(parent ? parent : uiRoot);
    }
    // Nothing here clears the list, so to show that a step raised an event, check that this is
    // false before the step and true after it.
    bool GlobalRaised(const std::string& e) const {
        return std::find(globalEvents.begin(), globalEvents.end(), e) != globalEvents.end();
    }
    std::vector<std::string> globalEvents;
};

}  // namespace itemtest
