// The furnace's displays on small node trees made here: the suit display (what is lit for a worn and an unworn
// item, a missing suit, more stages than pieces, repeated calls, the attention animation), the soul's grade and
// strength (equal slices of the roll, the single-precision edge, an empty grade table), and the info window's
// attribute rows (base or fixed attributes, the insoul row by table position, a level past the table's end) and
// value texts (percent and rounded).
#include <gtest/gtest.h>

#include "ForgingFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "core/text/Format.h"
#include "features/forging/SoulEntry.h"
#include "features/forging/SuitProperty.h"
#include "features/forging/Window_Equipinfo.h"
#include "ui/ColorGroup.h"
#include "ui/ColorGroupConfig.h"
#include "ui/Shown.h"
#include "ui/tween/TweenAlpha.h"

namespace forgingtest {
namespace {

using engine::GameObject;
using forging::SoulEntry;
using forging::SuitProperty;
using forging::Window_Equipinfo;

// Replaces the forging tables with smaller ones made for the displays and builds node trees by
// hand. The displays are then called directly and read through their nodes or return values.
class FurnaceDisplaysTest : public ForgingTest {
protected:
    void SetUp() override {
        // Runs first because it loads the default forging tables; those loaded below under the
        // same names must come later to take effect.
        ForgingTest::SetUp();
        using CEM = configxml::ConfigExtendedMethods;
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        const auto text = [&](int32_t id, std::vector<std::string> rows) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = id;
            t->text = std::move(rows);
            texts.items.push_back(t);
        };
        // The placeholder receives the stage number, counted from 1.
        text(252, {"Stage {0}"});
        text(31600, {"Ember"});
        for (int32_t d = 31602; d <= 31605; ++d) text(d, {"effect " + std::to_string(d)});
        // Read while the tables are built, so a derived fixture has to change the flag before
        // calling this SetUp.
        if (grades) text(SoulEntry::kGradeText, {"D", "C", "B", "A", "S"});
        // Suit 1 has four stages; suit 2 none; suit 3 names a missing effect text.
        const std::string suits =
            "<config name=\"config_suitinfos\">\n"
            "  <item ID=\"1\" nameId=\"31600\" drawingId=\"19001\" effectDescs=\"31602;31603;31604;31605;\" />\n"
            "  <item ID=\"2\" nameId=\"31600\" drawingId=\"19002\" prevSuitId=\"1\" />\n"
            "</config>\n";
        forging::Insouls insouls;
        insouls.name = "config_insouls";
        for (int32_t i = 0; i < 4; ++i) {
            auto r = std::make_shared<forging::Insoul>();
            r->ID = i + 1;
            // Values 100, 200, 300 and 400 for IDs 1 to 4. Since position and ID differ by one,
            // the value found shows which of the two was used for the lookup.
            r->attribute = 100 * (i + 1);
            insouls.items.push_back(r);
        }
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        auto sword = std::make_shared<items::PropItemInfo>();
        sword->ID = 1006;
        sword->itemType = items::PropType::Weapon;
        sword->subType = 1;
        // Two base attributes, one shown as a plain number and one as a percentage. Both 30.0 and
        // 0.125 are exact in binary, so tests can compare them with ==.
        sword->attributes = std::vector<items::ItemAttachAttr>{{1, 1, 30.0}, {9, 1, 0.125}};
        props.items.push_back(sword);
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
                    std::make_shared<engine::ConfigTableAsset>("config_suitinfos", "SuitInfo", suits),
                    std::make_shared<engine::ConfigTableAsset>(insouls.name, "Insoul", CEM::ToXml(insouls)),
                    std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props))});
        // Attribute 9 is the only one listed as a percentage; ValueString takes the others as
        // plain numbers.
        boot::GeneralConfigInfo::defaultConfig()->percentAttriIds = std::vector<uint16_t>{9};
        // The ends of the range a soul's roll is mapped onto: a rate of 0 gives 0.5 and 10000
        // gives 1.5.
        boot::GeneralConfigInfo::defaultConfig()->soulMapRange = std::vector<float>{0.5f, 1.5f};
        // Lit lines green, unlit grey.
        auto colours = std::make_shared<ui::ColorGroup>();
        ui::ColorGroup::Entry suit;
        suit.Type = ui::ColorManagerType::SuitActive;
        // Color1 is the lit colour and Color2 the unlit one. The suit test counts lit lines by
        // comparing with this green.
        suit.Color1 = engine::Color::green();
        suit.Color2 = engine::Color::gray();
        colours->Colors.push_back(suit);
        ui::ColorGroupConfig::Default() = colours;
    }
    void TearDown() override {
        // The layouts were created without a parent, so each is destroyed here, before the base
        // takes the client down.
        for (const auto& r : roots) engine::DestroyImmediate(r);
        ForgingTest::TearDown();
    }
    // A suit display's layout: the name with three markers, the effect-line template with a tween.
    std::shared_ptr<GameObject> SuitLayout() {
        auto root = GameObject::Create("suit");
        roots.push_back(root);
        auto name = GameObject::CreateChild(root, "name");
        name->AddComponent<engine::Text>();
        // Each marker has an \"active\" child, the part that is switched on for a worn piece.
        for (const char* m : {"0", "1", "2"}) GameObject::CreateChild(GameObject::CreateChild(name, m), "active");
        // The effect-line template shares the name \"0\" with the first marker, but it hangs
        // directly under the root, where Find(\"0\") looks for it.
        auto line = GameObject::CreateChild(root, "0");
        GameObject::CreateChild(line, "content")->AddComponent<engine::Text>();
        GameObject::CreateChild(line, "type")->AddComponent<engine::Text>();
        GameObject::CreateChild(line, "skill");
        // Sits on the line itself so that the lines made from the template carry a tween of their
        // own.
        line->AddComponent<ui::TweenAlpha>();
        return root;
    }
    // Counts the markers that are shown, not which ones they are.
    static int Marked(const SuitProperty& s) {
        int n = 0;
        for (const auto& p : s.activePoints) n += ui::IsShown(p) ? 1 : 0;
        return n;
    }
    // The rate is a 16-bit number of ten-thousandths, so values above 10000 can occur and are
    // tested too.
    static std::shared_ptr<net::PSoulAttr> Soul(uint16_t rate) {
        auto s = net::PacketObject::Create<net::PSoulAttr>();
        s->soulId = 1;
        s->myriadRate = rate;
        return s;
    }
    static std::shared_ptr<net::PItem> Sword(uint8_t strength, uint8_t insoul) {
        auto item = net::PacketObject::Create<net::PItem>();
        item->itemId = 7;
        // Must match the ID of the sword in the item table, where the base attributes come from.
        item->itemTypeId = 1006;
        item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        item->growAttr->equipAttr = net::PacketObject::Create<net::PEquipAttr>();
        item->growAttr->equipAttr->strength = strength;
        // The insoul level, apart from strength: strength chooses between base and fixed
        // attributes, while this one picks the extra insoul row.
        item->growAttr->equipAttr->level = insoul;
        auto fixed = net::PacketObject::Create<net::PItemAttachAttr>();
        // Id 2 is absent from the config's base attributes, so a result shows at once which source
        // was used.
        fixed->id = 2;
        fixed->value = 55;
        item->growAttr->equipAttr->fixedAttrs = {fixed};
        return item;
    }

    // Whether the grade table is loaded. EmptyGradesTest turns it off.
    bool grades = true;
    // Owns the layouts made by a test until TearDown destroys them.
    std::vector<std::shared_ptr<GameObject>> roots;
};

TEST_F(FurnaceDisplaysTest, TheSuitDisplayLightsWornPiecesOfAWornItemOnly) {
    const auto root = SuitLayout();
    // One display serves all the cases below, so each case also checks that nothing of the one
    // before it is left over.
    SuitProperty suit(root);
    EXPECT_FALSE(ui::IsShown(root->Find("0"))) << "the template stays hidden";
    struct Case {
        int32_t suitId, num;
        bool worn;
        bool shown;
        int marked;
        std::size_t lines;
        int lit;
        const char* name;
    };
    // The name always reads out of 3 although suit 1 has four stages, so the second number is not
    // the stage count. Markers and lit lines are each capped by what exists: 9 pieces give three
    // markers and four lit lines.
    const Case cases[] = {
        {1, 2, true, true, 2, 4, 2, "Ember(2/3)"},   // two of three worn
        {1, 2, false, true, 0, 4, 0, "Ember(0/3)"},  // not worn: nothing lit, whatever the count
        {1, 9, true, true, 3, 4, 4, "Ember(9/3)"},   // more pieces than stages: every line lit, three markers
        {0, 2, true, false, 2, 0, 0, nullptr},       // no suit: hidden, markers still set
        {-1, 1, true, false, 1, 0, 0, nullptr},     {77, 1, true, false, 1, 0, 0, nullptr},  // no record
        {2, 1, true, true, 1, 0, 0, "Ember(1/3)"},                                           // a suit without stages
    };
    const auto litColour = engine::Color::green();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.suitId) + " " + std::to_string(c.num) + " " + std::to_string(c.worn));
        suit.Init(c.suitId, c.num, c.worn, false);
        // Visibility goes both ways: the cases without a suit hide the root, and the last case has
        // to show it again.
        EXPECT_EQ(ui::IsShown(root), c.shown);
        EXPECT_EQ(Marked(suit), c.marked);
        // Fatal, because the checks that follow make no sense with the wrong number of lines.
        ASSERT_EQ(suit.attributeList.size(), c.lines);
        int lit = 0;
        for (const auto& line : suit.attributeList) {
            const auto content = line->Find("content")->GetComponent<engine::Text>();
            lit += content->color() == litColour ? 1 : 0;
            EXPECT_FALSE(ui::IsShown(line->Find("skill")));
        }
        EXPECT_EQ(lit, c.lit);
        // Null marks the cases where the display is hidden, whose name text is not checked.
        if (c.name) {
            EXPECT_EQ(suit.suitName->text(), c.name);
        }
    }
    suit.Init(1, 1, true, false);
    ASSERT_EQ(suit.attributeList.size(), 4u) << "a second call leaves one set of lines";
    // Index 2 reads as stage 3: the number shown is the index plus one.
    EXPECT_EQ(suit.attributeList[2]->Find("type")->GetComponent<engine::Text>()->text(), "Stage 3");
    EXPECT_EQ(suit.attributeList[0]->Find("content")->GetComponent<engine::Text>()->text(), "effect 31602");
    int live = 0;
    // Counts active children apart from the name. The hidden template drops out, so 4 means one
    // line per stage and none left from earlier calls.
    for (const auto& child : root->children()) live += child->activeSelf() && child->name() != "name" ? 1 : 0;
    EXPECT_EQ(live, 4) << "the lines of earlier calls are gone from the layout";
}

TEST_F(FurnaceDisplaysTest, OnlyTheHighestLitStageBreathesAndNoneWithNothingLit) {
    const auto root = SuitLayout();
    SuitProperty suit(root);
    // Goes through attributeList afresh on each call, since Init rebuilds the lines and pointers
    // kept from before would be stale.
    const auto tweening = [&] {
        std::vector<bool> on;
        for (const auto& line : suit.attributeList) on.push_back(line->GetComponent<ui::TweenAlpha>()->enabled());
        return on;
    };
    // Two worn pieces light the lines at index 0 and 1, and only index 1, the higher one, keeps
    // its tween.
    suit.Init(1, 2, true, true);
    EXPECT_EQ(tweening(), (std::vector<bool>{false, true, false, false}));
    // With no pieces the highest lit index works out as -1. No line has that index, so every tween
    // is off.
    suit.Init(1, 0, true, true);
    EXPECT_EQ(tweening(), (std::vector<bool>{false, false, false, false})) << "no stage index is -1";
    // The choice of tween applies to worn items only. Here the lines keep the enabled state of the
    // template's tween.
    suit.Init(1, 2, false, true);
    EXPECT_EQ(tweening(), (std::vector<bool>{true, true, true, true})) << "an unworn item keeps the template's tweens";
}

TEST_F(FurnaceDisplaysTest, TheSoulGradeTakesEqualSlicesOfTheRollInSinglePrecision) {
    // Five grades over 10000 give slices of 2000. On paper 2000 opens the second slice, C, but the
    // expected grade is D because the float result falls just short of the edge; computing in
    // double could change that. 5000 is 2.5 slices, hence index 2, B. Rates of 10000 and above
    // stay on the last grade.
    const std::pair<uint16_t, const char*> cases[] = {{0, "D"},    {1999, "D"},  {2000, "D"}, {5000, "B"},
                                                      {9999, "S"}, {10000, "S"}, {65535, "S"}};
    for (const auto& [rate, grade] : cases) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(SoulEntry::GetSoulInfo(Soul(rate)).grade, grade);
    }
    // The lowest and highest roll give the two ends of soulMapRange as percentages.
    EXPECT_EQ(SoulEntry::GetSoulInfo(Soul(0)).percent, util::FormatFunctions::Format("{0:P2}", 0.5f));
    EXPECT_EQ(SoulEntry::GetSoulInfo(Soul(10000)).percent, util::FormatFunctions::Format("{0:P2}", 1.5f));
    // A null soul is accepted and gives empty texts and no attributes.
    const auto none = SoulEntry::GetSoulInfo(nullptr);
    EXPECT_TRUE(none.percent.empty() && none.grade.empty() && none.attributes.empty());
}

// The same fixture without the grade table.
class EmptyGradesTest : public FurnaceDisplaysTest {
protected:
    void SetUp() override {
        // Has to come before the base call, which reads the flag while loading the texts.
        grades = false;
        FurnaceDisplaysTest::SetUp();
    }
};

TEST_F(EmptyGradesTest, AMissingGradeTableGivesNoGradeRatherThanAReadBeforeItsStart) {
    // With no grades the last valid index would be -1, so limiting the index to the last grade is
    // not enough; the empty table needs its own answer.
    EXPECT_EQ(SoulEntry::GetSoulInfo(Soul(5000)).grade, "");
}

TEST_F(FurnaceDisplaysTest, TheAttributeRowsAreBaseBelowStrengthOneThenFixedWithTheInsoulRowByPosition) {
    // Flattens the row objects into id and value pairs, so that a whole list is compared by
    // content and order instead of by pointer.
    const auto ids = [](const std::shared_ptr<net::PItem>& item) {
        std::vector<std::pair<uint16_t, double>> out;
        for (const auto& a : Window_Equipinfo::AttributeRows(item)) out.push_back({a->id, a->value});
        return out;
    };
    using Rows = std::vector<std::pair<uint16_t, double>>;
    EXPECT_EQ(ids(Sword(0, 0)), (Rows{{1, 30.0}, {9, 0.125}})) << "strength 0: the config's base attributes";
    // Insoul level 0 adds no row, although position 0 of the table holds 100.
    EXPECT_EQ(ids(Sword(1, 0)), (Rows{{2, 55.0}})) << "strength 1: the server's fixed attributes";
    // Level 3 takes position 3, the row with ID 4 and value 400; a lookup by ID would give 300.
    // The row is appended last under attribute id 18.
    EXPECT_EQ(ids(Sword(1, 3)), (Rows{{2, 55.0}, {18, 400.0}})) << "insoul 3: the fourth insoul row";
    // The table has positions 0 to 3, so level 4 finds nothing and the list ends with the fixed
    // attributes.
    EXPECT_EQ(ids(Sword(1, 4)), (Rows{{2, 55.0}})) << "a level past the table's end adds no row";
    auto bare = Sword(0, 0);
    // An item without growth data counts as strength 0 and falls back to the base attributes.
    bare->growAttr = nullptr;
    EXPECT_EQ(ids(bare), (Rows{{1, 30.0}, {9, 0.125}}));
}

TEST_F(FurnaceDisplaysTest, AttributeValuesShowAsPercentagesOrRoundedHalvesAwayFromZero) {
    EXPECT_EQ(Window_Equipinfo::ValueString(9, 0.125, 0), util::FormatFunctions::Format("{0:P2}", 0.125));
    // The line above uses the same formatter on both sides, so this one checks the digits
    // themselves: 0.125 must read 12.50.
    EXPECT_NE(Window_Equipinfo::ValueString(9, 0.125, 0).find("12.50"), std::string::npos);
    // The halves matter: 10.5 gives 11 and -10.5 gives -11, where rounding halves to even would
    // give 10 and -10.
    const std::pair<double, const char*> plain[] = {{10.5, "11"}, {10.4, "10"}, {-10.5, "-11"}, {0, "0"}};
    for (const auto& [value, text] : plain) EXPECT_EQ(Window_Equipinfo::ValueString(1, value, 0), text) << value;
}

}  // namespace
}  // namespace forgingtest
