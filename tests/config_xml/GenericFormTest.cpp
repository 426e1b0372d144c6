/*
 * Checks the general XML form shared by the config records, from single values up to whole tables.
 * The writer tests fix the exact text for plain fields, lists, enums and colours. The reader tests
 * cover loose and broken input, and the table tests add names, sources and many rows. A faster
 * path, such as the one-pass attribute scan or the reading of values while a row is scanned, is
 * compared with the slower general one on the same text, so the two must be changed together.
 * LogCapture holds the messages when these count as part of the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "RoundTrip.h"
#include "SampleTypes.h"
#include "combat/forms/CombatForms.h"
#include "combat/view/ViewRegistration.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "config_xml/XmlParse.h"
#include "core/SmallVector.h"

using configxml::ConfigExtendedMethods;
using sample::SampleInfo;

using ConfigXmlWriter =
    roundtrip::WithForms<&configxml::forms::RegisterCoreForms, &configxml::forms::RegisterViewForms>;
using ConfigXmlReader = ConfigXmlWriter;
using ConfigXmlTable = ConfigXmlWriter;

namespace {

// Collects the reader's log lines for as long as it lives. The sink is shared by the whole program
// and holds a pointer to this object, so the destructor has to take it away. Two captures must not
// overlap: the end of either one removes the sink for both.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        configxml::parse::SetLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { configxml::parse::SetLogSink(nullptr); }
};

// Plain values of every kind the table reader reads while it scans a row.
class PlainInfo : public boot::ConfigItem {
public:
    std::string name;
    int32_t level = 0;
    float rate = 0;
    double weight = 0;
    bool on = false;
    std::vector<int32_t> rewards;
    core::SmallVector<int32_t> ids;
    std::optional<core::SmallVector<int32_t>> maybeIds;  // an empty attribute: absent
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("level", level);
        v("rate", rate);
        v("weight", weight);
        v("on", on);
        v("rewards", rewards);
        v("ids", ids);
        v("maybeIds", maybeIds);
        ConfigItem::Fields(v);
    }
};
class PlainInfos : public boot::ConfigOf<PlainInfo> {};

// One member under two names: the later field's attribute gives its value, also once the rows' order is learned.
class AliasInfo : public boot::ConfigItem {
public:
    int32_t level = 0;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        // The order of the visits decides, not the order in the text: a row with lv="2" level="1"
        // gives 2, because "lv" is visited second.
        v("lv", level);
        ConfigItem::Fields(v);
    }
};
class AliasInfos : public boot::ConfigOf<AliasInfo> {};

// The table reader's one scan per row gives what the element search and the field-by-field reading of that row
// give: the same records, sources and log lines, whatever the row's form, also once the rows' order is learned.
// `expectedLog` is set to the log lines of the rows read alone.
template <class Item, class Table>
void ExpectRowsReadAsEachAlone(const std::string& tableName, const std::vector<std::string>& rows,
                               std::vector<std::string>& expectedLog) {
    using CEM = ConfigExtendedMethods;
    // Each record is kept as its source number followed by its written form. Comparing these texts
    // covers all written fields at once and needs no comparison operator on the record types.
    std::vector<std::string> expectedRecords;
    {
        LogCapture log;
        for (const std::string& row : rows) {
            // This is the slow path: cut the row out as an element, then read it field by field. A
            // row that is no item, or whose reading fails, adds no record, and the table is
            // expected to skip it as well. The source 21 is the same as in the table's read below,
            // since it is part of the compared text.
            auto m = configxml::text::FindElement(row, "item", configxml::text::ElementForm::Item);
            if (!m) continue;
            Item alone;
            if (CEM::ReadObject(configxml::ReadContext{21}, configxml::TypeOf<Item>(), &alone, m->text, m->content, {}))
                expectedRecords.push_back(std::to_string(alone.___source) + CEM::ToXml(alone, "item", 1));
        }
        // The lines are copied out before the block ends, and the block has to end before the next
        // capture is made, or its destructor would switch that one off.
        expectedLog = log.lines;
    }
    std::string doc = "<config name=\"" + tableName + "\">\n";
    for (int pass = 0; pass < 2; ++pass)  // the second pass after the rows' order is learned
        for (const std::string& row : rows) doc += "  " + row + "\n";
    doc += "</config>\n";
    LogCapture log;
    auto table = CEM::FromXml<std::shared_ptr<Table>>(21, doc);
    ASSERT_TRUE(table);
    // All rows stand twice in the document, so the table must hold twice the records, and record i
    // is compared with i modulo the number expected. This check comes first because with no
    // expected records the loop is not entered, and the modulo never divides by zero.
    ASSERT_EQ(table->items.size(), 2 * expectedRecords.size());
    for (std::size_t i = 0; i < table->items.size(); ++i) {
        ASSERT_TRUE(table->items[i]);
        EXPECT_EQ(std::to_string(table->items[i]->___source) + CEM::ToXml(*table->items[i], "item", 1),
                  expectedRecords[i % expectedRecords.size()]);
    }
    // The messages must also come twice, in the same order: the second pass may neither drop a
    // message nor add one.
    std::vector<std::string> twice = expectedLog;
    twice.insert(twice.end(), expectedLog.begin(), expectedLog.end());
    EXPECT_EQ(log.lines, twice);
}

// Makes both optional fields present but empty. An absent list is written as an empty attribute
// while an empty one is left out, so tests that want the absent state reset the fields themselves.
SampleInfo Minimal(int id) {
    SampleInfo s;
    s.ID = id;
    s.maybe = std::string();  // present but empty texts are written empty
    s.maybeList = std::vector<int32_t>{};
    return s;
}

}  // namespace

TEST_F(ConfigXmlWriter, ItemWithPlainFieldsIsOneLine) {
    // The expected text shows what counts as nothing to write: the empty lists are missing, while
    // a ratio of 0, the default mode and the empty flags are all written.
    SampleInfo s = Minimal(7);
    s.text = "a";
    s.count = 3;
    s.on = true;
    s.names = {"x", "y"};
    // The blend is a child; everything else sits in the head in field order.
    std::string xml = ConfigExtendedMethods::ToXml(s, "item", 1);
    EXPECT_EQ(xml,
              "  <item ID=\"7\" text=\"a\" count=\"3\" on=\"1\" names=\"x;y;\" maybe=\"\" mode=\"Off\" "
              "flags=\"NoFlag\" ratio=\"0\" color=\"#0\">\r\n"
              "    <blend blendType=\"Cut\" />\r\n"
              "  </item>");
}

TEST_F(ConfigXmlWriter, AbsentAndEmptyAreTold) {
    SampleInfo s = Minimal(1);
    s.maybe.reset();      // absent text: an empty attribute, like an empty one
    s.maybeList.reset();  // absent list: an empty attribute; an empty list is left out
    std::string xml = ConfigExtendedMethods::ToXml(s, "", 0);
    EXPECT_NE(xml.find(" maybe=\"\""), std::string::npos);
    EXPECT_NE(xml.find(" maybeList=\"\""), std::string::npos);
    s.maybeList = std::vector<int32_t>{};
    xml = ConfigExtendedMethods::ToXml(s, "", 0);
    EXPECT_EQ(xml.find("maybeList"), std::string::npos);
    s.maybeList = std::vector<int32_t>{1, 2, 3};
    xml = ConfigExtendedMethods::ToXml(s, "", 0);
    EXPECT_NE(xml.find(" maybeList=\"1;2;3;\""), std::string::npos);
    // These three fields are internal to the record and must not get into the text.
    EXPECT_EQ(xml.find("__hidden"), std::string::npos);
    EXPECT_EQ(xml.find("___source"), std::string::npos);
    EXPECT_EQ(xml.find("hash"), std::string::npos);
}

TEST_F(ConfigXmlWriter, TextsInAttributesAreEscapedAndReadBackWhole) {
    SampleInfo s = Minimal(2);
    s.text = "fx/a & \"b\" > c";
    s.names = {"1/2", "x&y"};
    std::string xml = ConfigExtendedMethods::ToXml(s, "item", 1);
    // The slash is escaped along with the usual characters, because a bare slash inside a value
    // would break the match of a self-closed row. The round trip through a table below shows that
    // this is enough for every field in the row.
    EXPECT_NE(xml.find(" text=\"fx&#47;a &amp; &quot;b&quot; &gt; c\""), std::string::npos) << xml;
    // A table of such rows reads back every row as it was, with nothing to report.
    sample::SampleInfos table;
    table.name = "config_sampleinfos";
    table.items = {std::make_shared<SampleInfo>(s), std::make_shared<SampleInfo>(Minimal(3))};
    table.items[1]->text = "Vitality {0}/{1}";
    LogCapture log;
    const std::string doc = ConfigExtendedMethods::ToXml(table);
    auto rows = ConfigExtendedMethods::FromXml<std::shared_ptr<sample::SampleInfos>>(0, doc);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->items.size(), 2u) << doc;
    EXPECT_EQ(rows->items[0]->text, s.text);
    EXPECT_EQ(rows->items[0]->names, s.names);
    EXPECT_EQ(rows->items[1]->text, "Vitality {0}/{1}");
    // The first line is only looked at when the check fails, that is, when there is at least one.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(ConfigExtendedMethods::ToXml(*rows), doc);
    // A text holding "<" is a child: its own raw line inside the element, which reads back empty.
    s.text = "<color=red>a</color>";
    xml = ConfigExtendedMethods::ToXml(s, "item", 1);
    EXPECT_NE(xml.find(">\r\n<color=red>a</color>\r\n"), std::string::npos);
    // The reader takes the opening tag and what follows it as two arguments, so the text is cut
    // right after the first ">". Text that holds "<" is not in the tag, and so the field comes
    // back empty.
    auto back = ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(0, xml.substr(0, xml.find('>') + 1),
                                                                            xml.substr(xml.find('>') + 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "");
    // A table carries what the patterns would cut as entities.
    back = ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(
        0, "<item ID=\"2\" text=\"&lt;b&gt; fx&#47;a &amp; &quot;q&quot;\" />");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "<b> fx/a & \"q\"");
}

TEST_F(ConfigXmlWriter, ListForms) {
    // Plain members joined by ";", elements in a wrapper named after the node.
    std::vector<int32_t> ints{1, 2, 3};
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(ints, "", 1), "1;2;3;");
    // Every member is followed by its own ";", so two empty texts give two of them. A list without
    // members gives no value at all rather than empty text, which is how the caller knows to leave
    // it out.
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(std::vector<std::string>{"", ""}, "", 1), ";;");
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(std::vector<int32_t>{}, "", 1), std::nullopt);
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(core::SmallVector<int32_t>{1, 2, 3, 4, 5}, "", 1), "1;2;3;4;5;");
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(core::SmallVector<int32_t>{}, "", 1), std::nullopt);
    // A two-part vector is plain text with commas inside and ";" between members. A three-part one
    // becomes an element with named attributes, so a list of them needs a wrapper.
    std::vector<engine::Vector2> v2{{1, 2}, {3, 4}};
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(v2, "", 1), "1,2;3,4;");
    std::vector<engine::Vector3> v3{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(v3, "points", 2),
              "    <points>\r\n      <point x=\"1\" y=\"2\" z=\"3\" />\r\n      <point x=\"4\" y=\"5\" z=\"6\" />\r\n"
              "    </points>");
    // The wrapper is the node's name with an "s". Without a name this leaves a wrapper called "s"
    // and members with no name; nothing guards against it, so the odd text is fixed here.
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(v3, "", 1),
              "  <s>\r\n    < x=\"1\" y=\"2\" z=\"3\" />\r\n    < x=\"4\" y=\"5\" z=\"6\" />\r\n  </s>");
    std::vector<action::TransitionInfo::Condition> conds(1);
    conds[0].param = "key";
    conds[0].threshold = "1";
    conds[0].mode = action::ConditionMode::Greater;
    EXPECT_EQ(ConfigExtendedMethods::ListToXml(conds, "item", 1),
              "  <items>\r\n    <item type=\"key\" value=\"1\" mode=\"greater\" />\r\n  </items>");
}

TEST_F(ConfigXmlWriter, MixedListSwitchesToElementsMidLine) {
    std::vector<std::shared_ptr<SampleInfo>> mixed;
    mixed.push_back(nullptr);  // an absent member is empty plain text
    auto item = std::make_shared<SampleInfo>(Minimal(4));
    mixed.push_back(item);
    std::string xml = *ConfigExtendedMethods::ListToXml(mixed, "rows", 1);
    // The null member writes only its ";", and the wrapper then opens on the same line. Ten
    // characters take in the ";", two blanks, the six of the tag and the return, which shows that
    // the wrapper is written once and after the plain part.
    EXPECT_EQ(xml.substr(0, 10), ";  <rows>\r");
    EXPECT_NE(xml.find("    <item ID=\"4\""), std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 9), "  </rows>");
}

TEST_F(ConfigXmlWriter, CameraBlendAndFlags) {
    view::CameraBlend b;
    b.blendType = view::CameraBlendType::Custom;
    // A custom blend without a curve is still one line; only when a curve is set does the element
    // open and take the keys as children.
    EXPECT_EQ(ConfigExtendedMethods::ToXml(b, "blend", 1, false), "  <blend blendType=\"Custom\" />");
    b.curve = std::make_shared<engine::AnimationCurve>();
    engine::Keyframe k(0, 1, 0.5f, -0.5f);
    k.tangentMode = 2;
    b.curve->AddKey(k);
    EXPECT_EQ(ConfigExtendedMethods::ToXml(b, "blend", 1, false),
              "  <blend blendType=\"Custom\">\r\n    <curve>\r\n      <keys>\r\n"
              "        <key time=\"0\" value=\"1\" inTangent=\"0.5\" outTangent=\"-0.5\" tangentMode=\"2\" />\r\n"
              "      </keys>\r\n    </curve>\r\n  </blend>");
    EXPECT_EQ(ConfigExtendedMethods::ToXml(sample::SampleFlags::Red | sample::SampleFlags::Blue, "", 1, false),
              "Red, Blue");
    // A value that has no name in the enum is written as its number, while combined flags are
    // written as names joined by a comma and a blank.
    EXPECT_EQ(ConfigExtendedMethods::ToXml(static_cast<sample::SampleMode>(9), "", 1, false), "9");
}

TEST_F(ConfigXmlWriter, Colours) {
    // A colour is a hex number made of the bytes for red, green, blue and alpha, without leading
    // zeros. Green is 00FF00FF and is written as FF00FF, opaque black is 000000FF and becomes FF,
    // and clear black is just 0. The length therefore varies, and a reader has to fill up from the
    // left.
    EXPECT_EQ(ConfigExtendedMethods::ToXml(engine::Color{1, 1, 1, 1}), "#FFFFFFFF");
    EXPECT_EQ(ConfigExtendedMethods::ToXml(engine::Color{0, 1, 0, 1}), "#FF00FF");
    EXPECT_EQ(ConfigExtendedMethods::ToXml(engine::Color{0, 0, 0, 1}), "#FF");
    EXPECT_EQ(ConfigExtendedMethods::ToXml(engine::Color{0, 0, 0, 0}), "#0");
}

TEST_F(ConfigXmlReader, ValueKinds) {
    using CEM = ConfigExtendedMethods;
    auto v3 = CEM::FromXml<engine::Vector3>(0, "1,2,3");
    EXPECT_EQ(v3.x, 1);
    EXPECT_EQ(v3.y, 2);
    EXPECT_EQ(v3.z, 3);
    // Empty parts of a vector are skipped, not read as zero: in "1,,2" the 2 becomes y, and z is
    // left at 0. Lists differ, since "1;;2" further down keeps the gap as a member with the value
    // 0.
    v3 = CEM::FromXml<engine::Vector3>(0, "1,,2");
    EXPECT_EQ(v3.y, 2);
    EXPECT_EQ(v3.z, 0);
    v3 = CEM::FromXml<engine::Vector3>(0, "5");
    EXPECT_EQ(v3.x, 5);
    EXPECT_EQ(v3.y, 0);
    v3 = CEM::FromXml<engine::Vector3>(0, "<point x=\"1\" z=\"3\" />");
    EXPECT_EQ(v3.x, 1);
    EXPECT_EQ(v3.y, 0);
    EXPECT_EQ(v3.z, 3);
    auto d3 = CEM::FromXml<core::Vector3_>(0, "3,4,0");
    EXPECT_EQ(d3.magnitude(), 5);
    // Numbers beyond the vector's size are ignored, just as missing ones are left at zero.
    auto v2 = CEM::FromXml<engine::Vector2>(0, "1,2,3");
    EXPECT_EQ(v2.x, 1);
    EXPECT_EQ(v2.y, 2);
    // The writer's final ";" ends the list; it adds no member (each round trip would grow the list).
    auto v2s = CEM::FromXml<std::vector<engine::Vector2>>(0, "1,2;3,4;");
    ASSERT_EQ(v2s.size(), 2u);
    EXPECT_EQ(v2s[1].y, 4);
    EXPECT_EQ(CEM::FromXml<std::vector<std::string>>(0, ";;"), (std::vector<std::string>{"", ""}));
    // The two digits are the lowest byte of the number, which is the alpha, so the short form
    // means opaque black and not red.
    auto black = CEM::FromXml<engine::Color>(0, "#FF");
    EXPECT_EQ(black.a, 1);
    EXPECT_EQ(black.r, 0);
    auto white = CEM::FromXml<engine::Color>(0, "#FFFFFFFF");
    EXPECT_EQ(white.r, 1);
    EXPECT_EQ(white.a, 1);
    EXPECT_TRUE(CEM::FromXml<bool>(0, "1"));
    EXPECT_TRUE(CEM::FromXml<bool>(0, "True"));
    EXPECT_FALSE(CEM::FromXml<bool>(0, "0"));
    EXPECT_FALSE(CEM::FromXml<bool>(0, ""));
    // A text loses a leading "#" on reading, so it does not come back as it was written in the
    // file.
    EXPECT_EQ(CEM::FromXml<std::string>(0, "#FF"), "FF");
    // Numbers may be written in hex, and text that is no number reads as 0 without failing the
    // record.
    EXPECT_EQ(CEM::FromXml<int32_t>(0, "0x10"), 16);
    EXPECT_EQ(CEM::FromXml<int32_t>(0, "abc"), 0);
    EXPECT_EQ(CEM::FromXml<double>(0, "1E-05"), 1e-05);
    EXPECT_EQ(CEM::FromXml<std::vector<int32_t>>(0, "1;2;3;"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(CEM::FromXml<std::vector<int32_t>>(0, "1;2;3"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(CEM::FromXml<std::vector<int32_t>>(0, "1;;2"), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_TRUE(CEM::FromXml<std::vector<int32_t>>(0, "").empty());
    // The list with inline storage must follow the same rules as the plain vector: a gap gives 0
    // and hex is accepted.
    EXPECT_EQ(CEM::FromXml<core::SmallVector<int32_t>>(0, "1;;2;0x10;5"), (core::SmallVector<int32_t>{1, 0, 2, 16, 5}));
    EXPECT_EQ(CEM::FromXml<core::SmallVector<float>>(0, "0.5;2"), (core::SmallVector<float>{0.5f, 2.0f}));
    LogCapture log;
    EXPECT_EQ(CEM::FromXml<sample::SampleMode>(0, "Hard"), sample::SampleMode::Hard);
    EXPECT_EQ(CEM::FromXml<sample::SampleMode>(0, "2"), sample::SampleMode::Hard);
    EXPECT_EQ(CEM::FromXml<sample::SampleFlags>(0, "Red, Blue"), sample::SampleFlags::Red | sample::SampleFlags::Blue);
    // No message may have come from the valid names and numbers above, so the single line counted
    // below belongs to the misspelt one.
    EXPECT_TRUE(log.lines.empty());
    // Enum names are matched with their case. A name that does not match gives the first value and
    // one message that quotes the text and the enum's type.
    EXPECT_EQ(CEM::FromXml<sample::SampleMode>(0, "hard"), sample::SampleMode::Off);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Util::ParseEnum: hard is not a member of enum type SampleMode");
}

TEST_F(ConfigXmlReader, ConditionsBlendsAndTransitions) {
    using CEM = ConfigExtendedMethods;
    using action::TransitionInfo;
    auto c = CEM::FromXml<TransitionInfo::Condition>(0, "<condition type=\"rage\" value=\"10\" />");
    EXPECT_EQ(c.mode, action::ConditionMode::Equals);
    EXPECT_EQ(c.param, "rage");
    EXPECT_EQ(c.threshold, "10");
    // The mode of a condition is matched without regard to case, unlike the blend type below,
    // where "custom" falls back to a cut. A missing mode means equality, and a missing type leaves
    // the parameter absent, not empty.
    c = CEM::FromXml<TransitionInfo::Condition>(0, "<condition mode=\"GREATER\" />");
    EXPECT_EQ(c.mode, action::ConditionMode::Greater);
    EXPECT_FALSE(c.param.has_value());

    auto b = CEM::FromXml<view::CameraBlend>(0, "<blend blendType=\"custom\" />");
    EXPECT_EQ(b.blendType, view::CameraBlendType::Cut);
    EXPECT_FALSE(b.curve);

    TransitionInfo::Transition t;
    t.ID = 3;
    t.name = "attack";
    t.from = "idle";
    t.to = "atk1";
    t.priority = 5;
    t.hasExitTime = true;
    t.blendTime = 0.25f;
    t.acceptKeyMask = 8;
    t.conditions.resize(2);
    t.conditions[0].param = "key";
    t.conditions[0].threshold = "1";
    // Equality is the default and is not written, so the first condition has no mode in the
    // expected text while the second has.
    t.conditions[0].mode = action::ConditionMode::Equals;
    t.conditions[1].param = "rage";
    t.conditions[1].threshold = "20";
    t.conditions[1].mode = action::ConditionMode::GEquals;
    std::string xml = CEM::ToXml(t, "transition", 1, false);
    EXPECT_EQ(xml,
              "  <transition ID=\"3\" name=\"attack\" priority=\"5\" from=\"idle\" to=\"atk1\" hasExitTime=\"1\" "
              "forceUIResult=\"0\" blendTime=\"0.25\">\r\n"
              "    <conditions>\r\n"
              "      <condition type=\"key\" value=\"1\" />\r\n"
              "      <condition type=\"rage\" value=\"20\" mode=\"gequals\" />\r\n"
              "    </conditions>\r\n"
              "  </transition>");
    // The tag and its content are passed separately, so the text is cut after the first ">" and
    // before the last closing tag. This works because no attribute of this record holds a ">".
    auto start = xml.find('>') + 1;
    auto back = CEM::FromXml<TransitionInfo::Transition>(0, xml.substr(0, start),
                                                         xml.substr(start, xml.rfind("</transition>") - start));
    // The key mask of 8 set above is not written, so it comes back as 0, and the valid flag comes
    // back off. The text is equal on the second writing all the same, since neither field is part
    // of it.
    EXPECT_FALSE(back.valid);  // hidden storage takes its empty read
    EXPECT_EQ(back.acceptKeyMask, 0);
    EXPECT_EQ(back.ID, 3);
    ASSERT_EQ(back.conditions.size(), 2u);
    EXPECT_EQ(back.conditions[1].mode, action::ConditionMode::GEquals);
    EXPECT_EQ(CEM::ToXml(back, "transition", 1, false), xml);
}

TEST_F(ConfigXmlTable, RoundTripAndNameRules) {
    using CEM = ConfigExtendedMethods;
    sample::SampleInfos table;
    table.name = "config_sampleinfos";
    auto a = std::make_shared<SampleInfo>(Minimal(1));
    a->text = "first";
    a->points = {{1, 2, 3}};
    a->blend.blendType = view::CameraBlendType::Linear;
    auto b = std::make_shared<SampleInfo>(Minimal(1));  // repeated IDs are kept in order
    b->count = -4;
    b->ratio = 0.125;
    b->color = {1, 0, 0, 1};
    table.items = {a, b};
    const std::string doc = CEM::ToXml(table);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the document.
    EXPECT_EQ(
        doc.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_sampleinfos\">\n  <item ID=\"1",
                  0),
        0u);
    EXPECT_EQ(doc.substr(doc.size() - 10), "</config>\n");

    auto back = CEM::FromXml<std::shared_ptr<sample::SampleInfos>>(42, doc);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->items.size(), 2u);
    // The source is the number handed to the read, and it is given to the records, not just to the
    // table.
    EXPECT_EQ(back->items[0]->___source, 42);
    EXPECT_EQ(back->items[0]->text, "first");
    EXPECT_EQ(back->items[1]->ratio, 0.125);
    EXPECT_EQ(back->name, "config_sampleinfos");
    EXPECT_EQ(CEM::ToXml(*back), doc);

    std::string upper = doc;
    // The name is 18 characters long, and the first place where it stands is the name attribute.
    // The table is found whatever the case of its name, but keeps the spelling it was read with.
    upper.replace(upper.find("config_sampleinfos"), 18, "Config_SampleInfos");
    back = CEM::FromXml<std::shared_ptr<sample::SampleInfos>>(0, upper);
    EXPECT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->name, "Config_SampleInfos");

    std::string other = doc;
    other.replace(other.find("config_sampleinfos"), 18, "config_otherinfos");
    // A table with a foreign name is not an error: the result is an empty table and not null, so a
    // caller has to look at the items to tell.
    back = CEM::FromXml<std::shared_ptr<sample::SampleInfos>>(0, other);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->items.empty());
}

TEST_F(ConfigXmlReader, SourceComesFromTheCaller) {
    auto item =
        ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(9, "<item ID=\"5\" ___source=\"3\" count=\"2\" />");
    ASSERT_TRUE(item);
    // The row carries a source of its own, 3, but the number given by the caller wins.
    EXPECT_EQ(item->___source, 9);
    EXPECT_EQ(item->ID, 5);
    EXPECT_EQ(item->count, 2);
}

TEST_F(ConfigXmlReader, AttributesAreReadByExactName) {
    // A longer name ending in the wanted one, or a value ending in another attribute's name and "=",
    // is not that attribute.
    auto item = ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(
        0, "<item taskID=\"8\" ID=\"5\" maybe=\"press count=\" count=\"3\" text=\"a > b\" />");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ID, 5);
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(item->maybe, "press count=");
    EXPECT_EQ(item->text, "a > b");

    SampleInfo value;
    value.ID = 2;
    // These values look like the start of other attributes. A search for the bare name and "="
    // would find count inside the text and ratio inside the next value, and would return the wrong
    // number for both.
    value.text = "press count=";
    value.maybe = " ratio=";
    value.count = 7;
    value.ratio = 0.5;
    auto back =
        ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(0, ConfigExtendedMethods::ToXml(value, "item", 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "press count=");
    EXPECT_EQ(back->maybe, " ratio=");
    EXPECT_EQ(back->count, 7);
    EXPECT_EQ(back->ratio, 0.5);
}

TEST_F(ConfigXmlReader, HostileTextStaysLinear) {
    // Unclosed elements over a long text: each candidate start fails in one pass.
    std::string sub;
    // 20000 repeats of 10 characters make 200,000 characters, and each repeat opens an element
    // that is never closed. If every start searched the rest of the text, that would be about two
    // billion steps; the test checks no time, but it would become very slow.
    for (int i = 0; i < 20000; ++i) sub += "<keys> \r\n ";
    auto curve = ConfigExtendedMethods::FromXml<std::shared_ptr<engine::AnimationCurve>>(0, "", sub);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(curve->keys().empty());
    // Here a single item is opened and followed by 200,000 blanks without an end, so it must be
    // given up and the table stay empty.
    std::string item = "<item ID=\"1\">" + std::string(200000, ' ');
    auto read =
        ConfigExtendedMethods::FromXml<std::shared_ptr<sample::SampleInfos>>(0, "<config name=\"config_sampleinfos\">" +
                                                                                    item);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->items.empty());
}

TEST_F(ConfigXmlReader, SelfClosingAfterUnclosedElement) {
    // The first start has no closing tag and does not close itself, so the search must go on to
    // the second one instead of failing or joining the two.
    auto m =
        configxml::text::FindElement("<keys a> text <keys b=\"1\" />", "keys", configxml::text::ElementForm::Plain);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "<keys b=\"1\" />");
    EXPECT_TRUE(m->content.empty());
    m = configxml::text::FindElement("<key>1</key>", "key", configxml::text::ElementForm::Plain);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "<key>");
    EXPECT_EQ(m->content, "1");
    // An empty element has no content to match, and "<keys" also starts with "<key".
    EXPECT_FALSE(configxml::text::FindElement("<key></key>", "key", configxml::text::ElementForm::Plain));
    // The plain form compares only the beginning of the name, so asking for "key" also returns a
    // "keys" element. Callers have to be ready for that.
    m = configxml::text::FindElement("<keys x=\"1\"/>", "key", configxml::text::ElementForm::Plain);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "<keys x=\"1\"/>");
    // Blank-tolerant list elements and containers.
    m = configxml::text::FindElement("< item >a</ item >", "item", configxml::text::ElementForm::Spaced);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->content, "a");
    auto c = configxml::text::FindContainer("<items>1</items >", "items");
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, "1");
}

TEST_F(ConfigXmlReader, AbsentListsStayAbsent) {
    SampleInfo s = Minimal(3);
    s.maybeList.reset();
    std::string xml = ConfigExtendedMethods::ToXml(s, "item", 1);
    auto back = ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(0, xml);
    // The two states look swapped in the text and must stay that way: an empty attribute reads as
    // an absent list, while a missing attribute reads as an empty one. Writing both alike would
    // lose the difference on the first round trip.
    EXPECT_FALSE(back->maybeList.has_value());
    s.maybeList = std::vector<int32_t>{};
    xml = ConfigExtendedMethods::ToXml(s, "item", 1);
    back = ConfigExtendedMethods::FromXml<std::shared_ptr<SampleInfo>>(0, xml);
    ASSERT_TRUE(back->maybeList.has_value());
    EXPECT_TRUE(back->maybeList->empty());
}

TEST_F(ConfigXmlReader, TextsInPlainLists) {
    // Four members go out and five come back, because the ";" within the first is written as it
    // is. The empty last member adds a ";" of its own, which is why the text ends in two.
    std::vector<std::string> texts{"a;b", "x&y", "p/q", ""};
    std::string xml = *ConfigExtendedMethods::ListToXml(texts, "", 1);
    EXPECT_EQ(xml, "a;b;x&y;p/q;;");
    // The ";" inside the first member separates on reading; the final one ends the list.
    EXPECT_EQ(ConfigExtendedMethods::FromXml<std::vector<std::string>>(0, xml),
              (std::vector<std::string>{"a", "b", "x&y", "p/q", ""}));
    // An entity never separates, so a table can keep a ";" inside a member.
    EXPECT_EQ(ConfigExtendedMethods::FromXml<std::vector<std::string>>(0, "a&#59;b;x&amp;y;"),
              (std::vector<std::string>{"a;b", "x&y"}));
    // A ";" in a text outside a list stays as it is.
    SampleInfo s = Minimal(5);
    s.text = "a;b";
    EXPECT_NE(ConfigExtendedMethods::ToXml(s, "item", 1).find(" text=\"a;b\""), std::string::npos);
}

TEST(ConfigXmlAttributes, OnePassScanFindsWhatEachSearchFinds) {
    // Repeated names, names inside values, names run together with other characters, unclosed
    // quotes, tag ends inside and outside quotes, blanks around "=", values longer than eight.
    const std::string_view tags[] = {
        "<item ID=\"1\" name=\"a\" ID=\"2\" />",
        "<item taskID=\"8\" ID=\"5\" maybe=\"press count=\" count=\"3\" />",
        "<item x!ID=\"4\" a.b=\"5\" b=\"6\" ID = \"7\" />",
        "<item text=\"a > b\" > level=\"1\" < level=\"2\" />",
        "<item name=\"open level=\"3\" />",
        "<item level=\"1\" name=\"x\" level=\"2\" rate=\"unclosed />",
        "<item a=\"\" b=x c=\"3\"d=\"4\" e\t=\t\"5\" />",
        "name=\"no tag\" ID=\"9\"",
        "<item ID=\"12345678\" name=\"a > b <c\" rate = \"0123456789abcdef\" />",
    };
    // Besides the real names there are some that can never be one: the empty name, one with a
    // blank at its end and one that holds "=" and a quote. Both ways of searching have to agree on
    // these too.
    const std::string_view names[] = {"ID", "name", "count", "maybe", "level",  "rate", "a",   "b",    "c",
                                      "d",  "e",    "a.b",   "x!ID",  "taskID", "",     "ID ", "x=\"", "missing"};
    for (std::string_view tag : tags) {
        // Every cut of the tag too, each in a buffer of exactly its length so a read past the end is
        // caught: inside a name, right after "=", inside a value with no closing quote, at multiples of eight.
        for (std::size_t cut = 0; cut <= tag.size(); ++cut) {
            // At least one byte is reserved so that the empty cut has a buffer as well; the view
            // still has the length of the cut.
            const auto bytes = std::make_unique<char[]>(std::max<std::size_t>(cut, 1));
            std::memcpy(bytes.get(), tag.data(), cut);
            const std::string_view text(bytes.get(), cut);
            // The list scans the text once and then answers for every name, whereas FindAttribute
            // starts again each time. The check that both found something comes first, because the
            // values are read from both.
            const configxml::text::AttributeList list(text);
            for (std::string_view name : names) {
                auto each = configxml::text::FindAttribute(text, name);
                auto once = list.Value(name);
                ASSERT_EQ(each.has_value(), once.has_value()) << text << " / " << name;
                if (each) {
                    EXPECT_EQ(each->value, *once) << text << " / " << name;
                }
            }
        }
        // A start at or past the end finds nothing.
        for (std::size_t from : {tag.size(), tag.size() + 9, std::string_view::npos - 3, std::string_view::npos})
            EXPECT_FALSE(configxml::text::FindAttribute(tag, "ID", from)) << tag << " / " << from;
    }
    std::string many = "<item";
    // There are 40 attributes but only 30 names, so f0 to f9 occur twice and the first has to win:
    // f0 is "0" and not "30". Asking from f29 down to f0 shows that the lookup does not depend on
    // being asked in the order of the text.
    for (int i = 0; i < 40; ++i) many += " f" + std::to_string(i % 30) + "=\"" + std::to_string(i) + "\"";
    const configxml::text::AttributeList list(many);
    for (int i = 29; i >= 0; --i) EXPECT_EQ(list.Value("f" + std::to_string(i)), std::to_string(i));
}

TEST(ConfigXmlNumbersRead, InLineReadsGiveTheSharedParsesValues) {
    using CEM = ConfigExtendedMethods;
    // The floating values are compared byte by byte, since the usual comparison would take -0 and
    // 0 as equal and hide a lost sign.
    auto same = [](std::string_view text) {
        const auto i = CEM::FromXml<int32_t>(0, text);
        EXPECT_EQ(i, configxml::parse::Parse<int32_t>(text)) << text;
        const float f = CEM::FromXml<float>(0, text), pf = configxml::parse::ParseFloat(text);
        EXPECT_EQ(std::memcmp(&f, &pf, sizeof f), 0) << text;
        const double d = CEM::FromXml<double>(0, text), pd = configxml::parse::ParseDouble(text);
        EXPECT_EQ(std::memcmp(&d, &pd, sizeof d), 0) << text;
    };
    // The texts sit on the edges where a short way of reading has to give up: nine and ten digits,
    // the ends of the 32-bit range, 15 and 16 digits. 16777217 and 9007199254740993 are one above
    // the powers of two where a float and a double stop holding every whole number, so rounding
    // shows there. Others are not plain decimals at all.
    for (std::string_view text : {"",
                                  "0",
                                  "-0",
                                  "007",
                                  "-5",
                                  "999999999",
                                  "-999999999",
                                  "1234567890",
                                  "2147483647",
                                  "2147483648",
                                  "-2147483648",
                                  "0.1",
                                  "-0.0",
                                  "1.",
                                  ".5",
                                  "-",
                                  "1e5",
                                  "0x10",
                                  "#10",
                                  " 1",
                                  "+3",
                                  "123456789012345",
                                  "1234567890123456",
                                  "0.000000000000001",
                                  "9007199254740993",
                                  "3.4028235e38",
                                  "1,5",
                                  "16777217",
                                  "0.30000001192092896"})
        same(text);
    // Plain decimals of up to 16 digits, the point anywhere.
    std::mt19937_64 random(7);
    for (int n = 0; n < 4000; ++n) {
        const int digits = 1 + static_cast<int>(random() % 16);
        std::string text = random() % 4 == 0 ? "-" : "";
        // The point is only written when it falls between two digits. At 0, or at the number of
        // digits, none is written, so forms such as ".5" and "1." are covered by the fixed texts
        // alone.
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        same(text);
    }
}

TEST_F(ConfigXmlTable, RecordsBeyondTheFirstBlockAndFalseItemStarts) {
    // More records than one block holds: later blocks take them, in order.
    std::string doc = "<config name=\"config_sampleinfos\">\n";
    // 100 records more than the first block holds force at least one further block, and the count
    // follows the constant if that is changed.
    const int count = static_cast<int>(boot::Config::kFirstBlock) + 100;
    for (int i = 1; i <= count; ++i)
        doc += "  <item ID=\"" + std::to_string(i) + "\" count=\"" + std::to_string(-i) + "\" />\n";
    doc += "</config>\n";
    auto table = ConfigExtendedMethods::FromXml<std::shared_ptr<sample::SampleInfos>>(0, doc);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->items.size(), static_cast<std::size_t>(count));
    // The count is the negative of the ID, so a record in the wrong place shows at once. The last
    // record is the one that lies in a later block.
    for (int i : {1, count / 2, count}) EXPECT_EQ(table->items[static_cast<std::size_t>(i - 1)]->count, -i) << i;
    // Many "<item" starts that are no items: nothing is read, and room is not made for them.
    std::string hostile = "<config name=\"config_sampleinfos\">";
    // A million characters with 200,000 starts. Reserving a record for each start would take much
    // memory for a table that ends up empty, so the capacity is checked as well as the size.
    for (int i = 0; i < 200000; ++i) hostile += "<item";
    table = ConfigExtendedMethods::FromXml<std::shared_ptr<sample::SampleInfos>>(0, hostile);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->items.empty());
    EXPECT_LE(table->items.capacity(), boot::Config::kFirstBlock);
    // A table text cut anywhere, in a buffer of exactly its length, is read within its bytes.
    const std::string rows =
        "<config name=\"config_sampleinfos\"><item ID=\"1\" text=\"abcdefgh\" /><item ID=\"2\" count=\"3\" />";
    for (std::size_t cut = 0; cut <= rows.size(); ++cut) {
        const auto bytes = std::make_unique<char[]>(std::max<std::size_t>(cut, 1));
        std::memcpy(bytes.get(), rows.data(), cut);
        table =
            ConfigExtendedMethods::FromXml<std::shared_ptr<sample::SampleInfos>>(0, std::string_view(bytes.get(), cut));
        // Shorter cuts may give any result, even null; for them it matters only that the read
        // stays within the buffer. The complete text still has no closing tag, and both of its
        // rows are read nevertheless.
        if (cut == rows.size()) {
            ASSERT_TRUE(table);
            EXPECT_EQ(table->items.size(), 2u);
        }
    }
}

TEST_F(ConfigXmlTable, RowsReadAsEachItemReadAlone) {
    using CEM = ConfigExtendedMethods;
    SampleInfo full = Minimal(2);
    full.text = "written";
    full.count = 12;
    full.names = {"a", "b"};
    // Points are written as child elements, so this row has content after its tag, while the next
    // record's row carries only its blend there. Both come from the writer; the rows after them
    // are written by hand.
    full.points = {{1, 2, 3}, {4, 5, 6}};  // child elements: a row with content
    full.ratio = 0.75;
    full.flag2 = true;
    SampleInfo plain = Minimal(3);
    plain.count = 4;
    // The hand-written rows depart from the usual form in different ways: attributes in another
    // order, repeated, unknown or run together, blanks around "=", a slash within the row, enum
    // names that do not exist, and lists with gaps, entities or many members. None has an expected
    // value here, because the slow reading of the same row supplies it.
    const std::vector<std::string> rows = {
        CEM::ToXml(full, "item", 1),
        CEM::ToXml(plain, "item", 1),
        "<item count=\"9\" ID=\"4\" text=\"reordered\" />",
        "<item ID=\"5\" count=\"2\" count=\"3\" text=\"first\" text=\"second\" />",
        "<item count = \"6\"  ID=\"6\"text=\"tight\"\tratio=\"-1.5\"/>",
        "<item ID=\"7\" text=\"a/b\" count=\"1\" />",
        "<item ID=\"8\" mode=\"Bogus\" maybeList=\"\" maybe=\"\" names=\"a;&amp;;b&#59;c;\" />",
        "<item ID=\"9\" text=\"a &lt; b\" unknown=\"1\" on=\"1\" x!ID=\"4\" __hidden=\"5\" ___source=\"3\" />",
        "<itemID=\"10\" count=\"1\" />",
        "<item ID=\"11\" count=\"2\">text/></item>",
        "<item ID=\"12\"></item>",
        "<item ID=\"13\" count=\"5\" >\r\n</item>",
        "<item a/b=\"1\" ID=\"14\" />",
        "<item ID=\"15\" count=\"1\" flags=\"Bogus\" mode=\"Bogus\"><names>x</names></item>",
        "<item ID=\"16\" names=\"p;q\" maybeList=\"1;;2\" count=\"-0\" ratio=\"1e3\" />",
        "<item ID=\"17\" maybeList=\"-5;007;999999999;1234567890;-;2\" />",
        "<item ID=\"18\" maybeList=\"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;\" />",
        "<item ID=\"19\" maybeList=\"3;-4\" names=\"\" />",
        "<item ID=\"20\" maybeList=\"&#59;1;\" />",
        "<item ID=\"21\" texts=\"no\" text=\"yes\" />",
        "<item ID=\"22\" text =\"spaced\" count=\"1\" />",
        "<item ID=\"23\" texts\"no\" text=\"yes\" />",
    };
    std::vector<std::string> expectedLog;
    ExpectRowsReadAsEachAlone<SampleInfo, sample::SampleInfos>("config_sampleinfos", rows, expectedLog);
    // Without at least one message the comparison of the logs would prove nothing; the rows with
    // unknown enum names are there to cause some.
    EXPECT_FALSE(expectedLog.empty());
}

TEST_F(ConfigXmlTable, PlainValuesReadWhileTheRowIsScanned) {
    // Values the scan reads on its way, and values it must leave to the field's own read: numbers that are not
    // plain, a stop inside a value after plain ones (the row is skipped, the record made for it not kept), and
    // rows in the learned order and out of it.
    std::vector<std::string> rows = {
        "<item ID=\"1\" name=\"first\" level=\"3\" rate=\"0.125\" weight=\"-2.5\" on=\"1\" rewards=\"1;2;3;\" />",
        "<item ID=\"2\" name=\"\" level=\"-7\" rate=\"4\" weight=\"0\" on=\"0\" rewards=\"\" />",
        "<item ID=\"3\" name=\"#0x1F\" level=\"0x10\" rate=\"1.\" weight=\"1e3\" on=\"2\" rewards=\"1;x;\" />",
        "<item ID=\"4\" name=\"a &amp; b\" level=\"1234567890\" rate=\"-.5\" weight=\" 1\" on=\"true\" "
        "rewards=\"5;-6\" />",
        "<item ID=\"5\" name=\"kept\" level=\"2\" rate=\"3/\" />",
        "<item ID=\"6\" name=\"x\" level=\"1\" rewards=\"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17\" />",
        "<item ID=\"7\" level=\"2\" level=\"3\" name=\"twice\" name=\"again\" />",
        "<item ID=\"8\" name=\"ok\" level=\"9\" rate=\"1.5\" weight=\"2\" on=\"1\" rewards=\"7\">\r\n</item>",
        "<item ID=\"9\" name=\"last\" level=\"12\" rate=\"99999999999999999\" rewards=\"-1;;2\" />",
        // Lists kept in the record and past it, absent, empty and not plain.
        "<item ID=\"10\" ids=\"1;2;3;4\" maybeIds=\"\" />",
        "<item ID=\"11\" ids=\"1;2;3;4;5\" maybeIds=\"6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22\" />",
        "<item ID=\"12\" ids=\"\" maybeIds=\"0\" />",
        "<item ID=\"13\" ids=\"1;x\" maybeIds=\";\" />",
        "<item ID=\"14\" maybeIds=\"5;&#54;\" ids=\"-1\" />",
    };
    // Numbers of every length, the point anywhere, some not plain.
    std::mt19937_64 random(11);
    // Makes a number of 0 to 17 digits, so the text may be empty or a lone minus sign. With a
    // point allowed, it can stand before any digit, the first included, or be left out; without
    // one the position is -1 and is never reached.
    const auto number = [&random](bool point) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = static_cast<int>(random() % 18);
        const int at = point ? static_cast<int>(random() % static_cast<uint64_t>(digits + 2)) : -1;
        for (int k = 0; k < digits; ++k) {
            if (k == at) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // One text in ten ends in a character that does not belong to a plain number. A ";" among
        // them also splits a list, so the number of members changes too.
        if (random() % 10 == 0) text += "x.;"[random() % 3];
        return text;
    };
    for (int i = 0; i < 400; ++i) {
        std::string list;
        // Each number in the list is followed by ";". The ids take the list with that final
        // separator, while the rewards add one more number with none after it, so both endings are
        // read.
        for (int k = static_cast<int>(random() % 4); k > 0; --k) list += number(false) + ";";
        // The order in which the calls in this expression draw their numbers is left to the
        // compiler, so the rows may differ between builds. The check does not depend on it, as the
        // expected records are read from the same rows. Every third row has an empty maybeIds and
        // so an absent list.
        rows.push_back("<item ID=\"" + std::to_string(100 + i) + "\" level=\"" + number(false) + "\" rate=\"" +
                       number(true) + "\" weight=\"" + number(true) + "\" rewards=\"" + list + number(false) +
                       "\" ids=\"" + list + "\" maybeIds=\"" + (i % 3 == 0 ? std::string() : list + number(false)) +
                       "\" />");
    }
    std::vector<std::string> expectedLog;
    ExpectRowsReadAsEachAlone<PlainInfo, PlainInfos>("config_plaininfos", rows, expectedLog);
    // Both rows give "lv" before "level", the reverse of the order in which the fields are
    // visited. The records must still hold 2 and 4, the values of "lv", and that also in the
    // second pass.
    ExpectRowsReadAsEachAlone<AliasInfo, AliasInfos>("config_aliasinfos",
                                                     {"<item lv=\"2\" level=\"1\" ID=\"5\" />",
                                                      "<item lv=\"4\" level=\"3\" ID=\"6\" />"},
                                                     expectedLog);
}
