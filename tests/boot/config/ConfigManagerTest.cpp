/*
 * Feeds config tables to the config manager and checks which records are indexed, in what order
 * their hooks run and which rows are refused. The record classes in cfgtest write each hook call
 * to one shared list, which the fixture clears before a test. LoadData packs assets into the
 * bundle "data" and runs LoadConfigs to its end; some tests pass assets straight to LoadTables
 * instead. The tests after the fixture's cover table copying and the two index classes, and need
 * neither engine nor bundles.
 */
#include <cctype>
#include <stdexcept>

#include "boot/BootFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Root.h"
#include "engine/math/Vector.h"
#include "settings/InputKey.h"
#include "settings/UISoundEffect.h"
#include "util/TextLookup.h"

namespace cfgtest {

// Hook calls in order, as "class:ID:hook".
inline std::vector<std::string>& Calls() {
    // One list for the whole process, so its content outlives a test. ConfigManagerTest::SetUp
    // clears it; a test without that fixture would have to do so itself before comparing.
    static std::vector<std::string> calls;
    return calls;
}

class TestInfo : public boot::ConfigItem {
public:
    std::string value;
    void OnLoad() override {
        // Throws before the call is recorded, so a row with the value "throw" leaves no ":load"
        // entry in Calls. Its ":init" entry does appear, since a failed OnLoad does not take the
        // record out of the index.
        if (value == "throw") throw std::runtime_error("bad record");
        Calls().push_back("T:" + std::to_string(ID) + ":load");
    }
    void InitializeOnce() override { Calls().push_back("T:" + std::to_string(ID) + ":once"); }
    void Initialize() override { Calls().push_back("T:" + std::to_string(ID) + ":init"); }
    template <class V>
    void Fields(V& v) {
        v("value", value);
        ConfigItem::Fields(v);
    }
};
class TestInfos : public boot::ConfigOf<TestInfo> {};

class LateInfo : public boot::ConfigItem {
public:
    // Puts this class after those that set no order, wherever its table stands in the bundle.
    // InheritedHookInfo has 2 and would come later still.
    static constexpr int32_t kConfigSortOrder = 1;
    void OnLoad() override { Calls().push_back("L:" + std::to_string(ID) + ":load"); }
    // Throws to show that a failure here is logged and goes no further: Initialize is still called
    // on the record.
    void InitializeOnce() override { throw std::runtime_error("swallowed"); }
    void Initialize() override { Calls().push_back("L:" + std::to_string(ID) + ":init"); }
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
    }
};
class LateInfos : public boot::ConfigOf<LateInfo> {};

// A record class whose hooks are its base's: they are called on its records too. Its own class gives the
// InitializeOnce only.
class HookBase : public boot::ConfigItem {
public:
    void OnLoad() override {
        // Records the call under the old ID and changes it afterwards. For the row with ID 1 the
        // list therefore shows "H:1:load" and later "H:11:init".
        Calls().push_back("H:" + std::to_string(ID) + ":load");
        if (ID == 1) ID = 11;  // indexed by the ID it ends with
    }
    void Initialize() override { Calls().push_back("H:" + std::to_string(ID) + ":init"); }
};
class InheritedHookInfo : public HookBase {
public:
    static constexpr int32_t kConfigSortOrder = 2;
    void InitializeOnce() override { Calls().push_back("H:" + std::to_string(ID) + ":once"); }
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
    }
};
class InheritedHookInfos : public boot::ConfigOf<InheritedHookInfo> {};

// Records that hand out references to themselves: an allocation each, not a table block.
class SelfInfo : public boot::ConfigItem, public std::enable_shared_from_this<SelfInfo> {
public:
    int32_t count = 0;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        ConfigItem::Fields(v);
    }
};
class SelfInfos : public boot::ConfigOf<SelfInfo> {};

// A row with numbers that have a meaning: a position, a speed, a limit that may be unbounded.
class PlaceInfo : public boot::ConfigItem {
public:
    engine::Vector3 position;
    float moveSpeed = 0;
    // Infinity is accepted here and NaN is not. RateInfo::moveSpeed is a double as well and
    // refuses Infinity, so the rule goes by the field and not by its type.
    double limit = 0;
    std::vector<int32_t> steps;  // integers: never a bad number
    std::vector<float> weights;
    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("moveSpeed", moveSpeed);
        v("limit", limit);
        v("steps", steps);
        v("weights", weights);
        ConfigItem::Fields(v);
    }
};
class PlaceInfos : public boot::ConfigOf<PlaceInfo> {};

// A class with no OnLoad whose table holds a record of a derived class that has one (a table made by its factory):
// the table is taken as soon as it is read, the derived record's OnLoad still runs at the table's turn.
class PlainRec : public boot::ConfigItem {
public:
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
    }
};
class DerivedRec : public PlainRec {
public:
    void OnLoad() override {
        // Written before the ID changes: the record with ID 2 shows up as "D:2:load" and is then
        // found under 20.
        Calls().push_back("D:" + std::to_string(ID) + ":load");
        ID *= 10;
    }
};
class PlainRecs : public boot::ConfigOf<PlainRec> {};

// Decimals only: a row whose values all read as plain decimals needs no check, any other still has one.
class RateInfo : public boot::ConfigItem {
public:
    float rate = 0;
    double moveSpeed = 0;
    template <class V>
    void Fields(V& v) {
        v("rate", rate);
        v("moveSpeed", moveSpeed);
        ConfigItem::Fields(v);
    }
};
class RateInfos : public boot::ConfigOf<RateInfo> {};

}  // namespace cfgtest

namespace boottest {
namespace {

using boot::ConfigManager;
using cfgtest::Calls;
using cfgtest::LateInfo;
using cfgtest::TestInfo;

// Counts "OnConfigLoaded" events while alive.
struct EventCount {
    int count = 0;
    // The handler calls back into this very object, so an EventCount has to stay where it was made
    // for as long as it is registered. The destructor takes the handler off again, and later
    // events do not reach a dead object.
    core::Handler handler = core::Handler::Bind(this, this, [this] { ++count; });
    EventCount() { core::Root::Running().AddEventListener("OnConfigLoaded", handler); }
    ~EventCount() { core::Root::Running().RemoveEventListener("OnConfigLoaded", handler); }
};

// Writes a table of the given rows as the text of one config asset. The asset's name is derived
// from the type: "TestInfo" becomes "config_testinfos". The XML sits in a CDATA section, so its
// angle brackets need no escaping, but a value must not contain "]]>", which would end the section
// early.
template <class Table, class Item>
std::string TableAsset(const std::string& type, const std::vector<std::pair<int32_t, std::string>>& rows) {
    Table table;
    std::string lower;
    // tolower is defined for values of unsigned char and for EOF; a negative char passed to it
    // directly would be undefined behaviour.
    for (char c : type) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    table.name = "config_" + lower + "s";
    for (const auto& [id, value] : rows) {
        auto item = std::make_shared<Item>();
        item->ID = id;
        // Record classes without a member called value ignore the second part of the row, which is
        // why their rows pass an empty string.
        if constexpr (requires { item->value; }) item->value = value;
        table.items.push_back(item);
    }
    return "<asset name=\"" + table.name + "\" kind=\"config\" type=\"" + type + "\"><![CDATA[" +
           configxml::ConfigExtendedMethods::ToXml(table) + "]]></asset>";
}

class ConfigManagerTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Calls().clear();
        // The type attribute of an asset is matched against the registered tables, and an asset of
        // an unregistered type is logged as invalid. Tests that use other record classes register
        // them before they call LoadData.
        ConfigManager::RegisterTable<cfgtest::TestInfos>();
        ConfigManager::RegisterTable<cfgtest::LateInfos>();
        WriteManifest({});
        LoadManifestNow();
    }
    // Runs one complete load within 20 frames. The manifest must be in place, which SetUp sees to.
    // A failed ASSERT here ends this helper but not the calling test, whose own checks still run.
    void LoadData(const std::string& assets) {
        WriteBundle("data", assets);
        auto handle = engine_.StartRoutine(ConfigManager::LoadConfigs());
        for (int i = 0; i < 20 && handle.running(); ++i) Frames(1);
        ASSERT_FALSE(handle.running());
    }
};

TEST_F(ConfigManagerTest, IndexesRecordsByClassAndIdAndRunsHooksInOrder) {
    EventCount events;
    engine::LogCapture log;
    // The late table comes first in the bundle but is indexed after the others.
    LoadData(TableAsset<cfgtest::LateInfos, LateInfo>("LateInfo", {{-1, ""}}) +
             TableAsset<cfgtest::TestInfos, TestInfo>("TestInfo",
                                                      {{3, "a"}, {5, "b"}, {3, "c"}, {2, "throw"}, {-1, "neg"}}) +
             "<asset name=\"config_unknown\" kind=\"config\" type=\"NoSuchInfo\">x</asset>");
    // Two rows have ID 3. The index gives the later one, "c", while Find walks the table in row
    // order and meets "a" first. The table keeps both, so GetAll has five entries.
    EXPECT_EQ(ConfigManager::Get<TestInfo>(3)->value, "c");
    EXPECT_EQ(ConfigManager::Find<TestInfo>([](const TestInfo& t) { return t.ID == 3; })->value, "a");
    ASSERT_EQ(ConfigManager::GetAll<TestInfo>().size(), 5u);
    EXPECT_EQ(ConfigManager::GetAll<TestInfo>()[2]->value, "c");
    // ID -1 of one class does not meet ID -1 of another; the failing OnLoad leaves its record indexed.
    EXPECT_EQ(ConfigManager::Get<TestInfo>(-1)->value, "neg");
    EXPECT_NE(ConfigManager::Get<LateInfo>(-1), nullptr);
    EXPECT_EQ(ConfigManager::Get<TestInfo>(2)->value, "throw");
    EXPECT_EQ(ConfigManager::recordCount(), 5u);  // 3, 5, 2, -1 and the late -1
    // No table of this class was in the bundle: a lookup gives null and GetAll an empty list.
    EXPECT_EQ(ConfigManager::Get<boot::ConfigText>(7), nullptr);
    EXPECT_TRUE(ConfigManager::GetAll<boot::ConfigText>().empty());
    // The hooks run in passes over all tables. OnLoad goes to every row, so 3 appears twice.
    // InitializeOnce is called on one record of each class; the one of LateInfo throws and leaves
    // no entry. Initialize then goes to the indexed records, so 3 appears once, and 2 is there
    // although its OnLoad failed.
    const std::vector<std::string> expected = {"T:3:load", "T:5:load", "T:3:load", "T:-1:load", "L:-1:load", "T:3:once",
                                               "T:3:init", "T:5:init", "T:2:init", "T:-1:init", "L:-1:init"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(log.Contains("ConfigManager: OnLoad of config item [2] failed: bad record"));
    EXPECT_TRUE(log.Contains("ConfigManager: InitializeOnce of config item [-1] failed: swallowed"));
    EXPECT_EQ(events.count, 1);
    EXPECT_TRUE(log.Contains("Config load complete! 5 config items loaded."));
    EXPECT_TRUE(log.Contains("invalid config asset [config_unknown]"));
    int seen = 0;
    // Foreach stops as soon as the callback returns false. The first record makes seen 1 and goes
    // on, the second makes it 2 and ends the walk, so the other three are not visited.
    ConfigManager::Foreach<TestInfo>([&](const TestInfo&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

// Hooks are called per table as the class has them, whether its own or its base's; a table of a class with none
// between two others changes nothing in their order.
TEST_F(ConfigManagerTest, RunsHooksAClassInheritsAndSkipsNoneOfAnother) {
    ConfigManager::RegisterTable<cfgtest::PlaceInfos>();
    ConfigManager::RegisterTable<cfgtest::InheritedHookInfos>();
    LoadData(
        TableAsset<cfgtest::InheritedHookInfos, cfgtest::InheritedHookInfo>("InheritedHookInfo", {{4, ""}, {1, ""}}) +
        TableAsset<cfgtest::PlaceInfos, cfgtest::PlaceInfo>("PlaceInfo", {{1, ""}, {2, ""}}) +
        TableAsset<cfgtest::TestInfos, TestInfo>("TestInfo", {{9, "a"}}));
    EXPECT_EQ(ConfigManager::recordCount(), 5u);
    // InheritedHookInfo stands first in the bundle but has sort order 2, so TestInfo leads in each
    // of the three passes. PlaceInfo has no hooks and leaves no entry, yet its two records are
    // part of the count of 5.
    const std::vector<std::string> expected = {"T:9:load", "H:4:load", "H:1:load", "T:9:once",
                                               "H:4:once", "T:9:init", "H:4:init", "H:11:init"};
    EXPECT_EQ(Calls(), expected);
    // Indexing uses the ID that OnLoad left behind: the row written as 1 is found under 11 and not
    // under 1.
    EXPECT_EQ(ConfigManager::Get<cfgtest::InheritedHookInfo>(1), nullptr);
    EXPECT_NE(ConfigManager::Get<cfgtest::InheritedHookInfo>(11), nullptr);
}

TEST_F(ConfigManagerTest, ADerivedRecordsOnLoadRunsInTableOrderAndItsNewIdIsIndexed) {
    // A factory builds the table itself in place of the XML reader. It ignores the asset's text,
    // which is why the asset below can hold just an "x".
    ConfigManager::RegisterFactory("PlainRec", [](std::string_view) -> std::shared_ptr<boot::Config> {
        auto table = std::make_shared<cfgtest::PlainRecs>();
        auto plain = std::make_shared<cfgtest::PlainRec>();
        plain->ID = 1;
        auto derived = std::make_shared<cfgtest::DerivedRec>();
        derived->ID = 2;
        table->items = {plain, derived};
        return table;
    });
    // Read after a table with OnLoad of the same order, it is taken at once, but its derived record's OnLoad waits
    // for the other table's.
    LoadData(TableAsset<cfgtest::TestInfos, TestInfo>("TestInfo", {{9, "a"}}) +
             "<asset name=\"config_plainrecs\" kind=\"config\" type=\"PlainRec\">x</asset>");
    // The plain record has no hook and leaves no entry. The derived one waits for TestInfo's
    // OnLoad, then changes its ID from 2 to 20, so 20 is found and 2 is not.
    const std::vector<std::string> expected = {"T:9:load", "D:2:load", "T:9:once", "T:9:init"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_NE(ConfigManager::Get<cfgtest::PlainRec>(1), nullptr);
    EXPECT_NE(ConfigManager::Get<cfgtest::PlainRec>(20), nullptr);
    EXPECT_EQ(ConfigManager::Get<cfgtest::PlainRec>(2), nullptr);
}

TEST_F(ConfigManagerTest, IndexedRecordsStayAliveWithWhatHoldsThem) {
    ConfigManager::RegisterTable<cfgtest::SelfInfos>();
    // More rows than one block holds, so the table's records sit in two blocks; far-apart IDs in the other.
    std::vector<std::pair<int32_t, std::string>> rows;
    // Ten rows beyond the first block force a second one. The IDs run from 1 without a gap, so a
    // row's position in the table is its ID minus 1, which the comparison with table->items relies
    // on.
    const int32_t many = static_cast<int32_t>(boot::Config::kFirstBlock) + 10;
    for (int32_t id = 1; id <= many; ++id) rows.push_back({id, "v" + std::to_string(id)});
    cfgtest::SelfInfos selves;
    selves.name = "config_selfinfos";
    // The two ends of the int32 range together with 0 and 7, so that the span of the IDs is far
    // greater than their number. count is half the ID, rounded toward zero, which lets each record
    // be recognised.
    for (int32_t id : {INT32_MIN, 0, 7, INT32_MAX}) {
        auto item = std::make_shared<cfgtest::SelfInfo>();
        item->ID = id;
        item->count = id / 2;
        selves.items.push_back(item);
    }
    const std::string doc = "<bundle name=\"data\" format=\"1\">" +
                            TableAsset<cfgtest::TestInfos, TestInfo>("TestInfo", rows) +
                            "<asset name=\"config_selfinfos\" kind=\"config\" type=\"SelfInfo\"><![CDATA[" +
                            configxml::ConfigExtendedMethods::ToXml(selves) + "]]></asset></bundle>";
    {
        // The tables are read in place from the bundle's bytes, which their assets keep.
        auto bundle = engine::AssetBundle::LoadFromMemory({reinterpret_cast<const uint8_t*>(doc.data()), doc.size()});
        ASSERT_TRUE(bundle);
        auto assets = bundle->LoadAllAssets(engine::AssetKind::Config);
        // Unload with false drops the bundle but leaves the loaded assets usable. The bundle
        // object goes as well before LoadTables runs, so the tables can be read through the assets
        // alone, and at the end of this block those are gone too.
        bundle->Unload(false);
        bundle.reset();
        ConfigManager::LoadTables(assets);
    }
    ASSERT_EQ(ConfigManager::recordCount(), static_cast<std::size_t>(many) + 4);
    auto table = ConfigManager::TableOf<TestInfo>();
    ASSERT_TRUE(table);
    for (int32_t id : {1, many / 2, many - 1, many}) {
        auto record = ConfigManager::Get<TestInfo>(id);
        ASSERT_TRUE(record) << id;
        EXPECT_EQ(record->value, "v" + std::to_string(id));
        const auto& item = table->items[static_cast<std::size_t>(id - 1)];
        EXPECT_EQ(record, item);
        // Neither pointer orders before the other by owner exactly when both share one control
        // block. Equal addresses alone would not show that the record handed out keeps the table's
        // memory alive.
        EXPECT_FALSE(record.owner_before(item) || item.owner_before(record)) << "shares the table's block";
    }
    // One step outside the IDs 1 to many on either side, and a negative one: null, not a
    // neighbouring record.
    for (int32_t id : {0, -1, many + 1}) EXPECT_EQ(ConfigManager::Get<TestInfo>(id), nullptr) << id;
    for (int32_t id : {INT32_MIN, 0, 7, INT32_MAX}) {
        auto record = ConfigManager::Get<cfgtest::SelfInfo>(id);
        ASSERT_TRUE(record) << id;
        EXPECT_EQ(record->count, id / 2);
        // shared_from_this works when the record was made under a shared_ptr of its own; it must
        // give the same pointer as the index.
        EXPECT_EQ(record->shared_from_this(), record);
    }
    EXPECT_EQ(ConfigManager::Get<cfgtest::SelfInfo>(8), nullptr);
    // A record handed out outlives the manager's tables.
    auto kept = ConfigManager::Get<TestInfo>(many);
    auto self = ConfigManager::Get<cfgtest::SelfInfo>(7);
    // The test's own pointer to the table is given up before Clear, so that what remains alive
    // afterwards is held by kept and self alone.
    table.reset();
    ConfigManager::Clear();
    EXPECT_EQ(ConfigManager::Get<TestInfo>(many), nullptr);
    EXPECT_EQ(kept->value, "v" + std::to_string(many));
    // Integer division: 7 / 2 is 3.
    EXPECT_EQ(self->count, 3);
}

TEST_F(ConfigManagerTest, TheClientsOwnDataBundleReadsWithoutAnErrorOrAWarning) {
    engine::LogCapture log;
    auto bundle = engine::AssetBundle::LoadFromFile(fs::path(GAME_SOURCE_DIR) / "data/bundles/data");
    ASSERT_TRUE(bundle);
    const auto assets = bundle->LoadAllAssets(engine::AssetKind::Config);
    ConfigManager::LoadTables(assets);
    bundle->Unload(false);
    // Collects the text of the errors and warnings, so that a failing count below shows which
    // messages were logged and not just how many.
    std::string said;
    for (const auto& e : log.entries())
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Warning) said += e.text + "\n";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << said;
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << said;
    // Compares tables with config assets: an asset whose type has no registered class would yield
    // no table and make the two numbers differ.
    EXPECT_EQ(ConfigManager::tableCount(), assets.size()) << "every table of the bundle has its registered class";
    ASSERT_TRUE(ConfigManager::Get<boot::ConfigText>(30));
    EXPECT_EQ(ConfigManager::Get<boot::ConfigText>(30)->texts().size(), 10u) << "the update dialog's ten texts";
    ASSERT_TRUE(ConfigManager::Get<boot::ConfigText>(204)) << "a text with an escaped '/' loads";
    EXPECT_EQ(ConfigManager::Get<boot::ConfigText>(204)->texts()[7], "Vitality {0}/{1}");
    EXPECT_FALSE(ConfigManager::GetAll<settings::InputKeyInfo>().empty());
    EXPECT_FALSE(ConfigManager::GetAll<boot::GeneralConfigInfo>().empty());
    EXPECT_FALSE(ConfigManager::GetAll<settings::UISoundEffect>().empty());
    // Compares pointers: the shortcut must hand out the indexed record 0 itself, not a copy of it.
    EXPECT_EQ(settings::AudioInLogicInfo::audioConst(), ConfigManager::Get<settings::AudioInLogicInfo>(0));
    EXPECT_FALSE(ConfigManager::GetAll<combat::CreatureInfo>().empty());
    EXPECT_EQ(action::CreatureStateInfo::IDToState(4).groupMask, 34);
    EXPECT_EQ(action::CombatConfig::defaultConfig()->ID, 0);
    EXPECT_FLOAT_EQ(combat::CreatureEXPInfo::GetExpGrogress(2, 200), 0.5f);
    settings::UISoundEffect::Reset();
    settings::AudioInLogicInfo::Reset();
}

// A text is split into entries at every ';', so a sentence written with a ';' inside becomes two entries and every
// later entry of its table moves one place on. Rule: an entry is the tail of a cut sentence when it begins (after
// blanks) with a lowercase letter and ends a sentence ('.', '!' or '?'), and the entry before it ends in a letter,
// that is, stops in mid-sentence. A unit or suffix glued to a value (" d", " (level {0})") ends no sentence; a
// caption that leaves room for a value ends in a blank or a ':'. Gives "table/index" for each tail.
std::vector<std::string> CutSentenceTails(const boot::ConfigText& table) {
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> tails;
    const auto& entries = table.texts();
    // Starts at 1 because an entry is judged together with the one before it.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        const std::string& before = entries[i - 1];
        const auto start = e.find_first_not_of(' ');
        const auto end = e.find_last_not_of(' ');
        // An entry that is empty or all blanks gives npos. This test has to come first: past it
        // both start and end are valid positions. Examples: " wait a little." goes on, while "
        // (level {0})" stops here because its first character is a parenthesis.
        if (start == std::string::npos || !std::islower(static_cast<unsigned char>(e[start]))) continue;
        if (e[end] != '.' && e[end] != '!' && e[end] != '?') continue;
        // The entry before is looked at with its trailing blanks, unlike e, because a blank at its
        // end marks a caption. "Login failed: " therefore makes "the server is full." no tail,
        // while "Too many tries" ends in a letter and makes " wait a little." one.
        if (!before.empty() && letter(before.back()))
            tails.push_back(std::to_string(table.ID) + "/" + std::to_string(i));
    }
    return tails;
}

TEST_F(ConfigManagerTest, NoSampleTextIsTheTailOfASentenceCutAtASemicolon) {
    const auto table = [](std::vector<std::string> entries) {
        boot::ConfigText t;
        t.ID = 7;
        t.text = std::move(entries);
        return t;
    };
    EXPECT_EQ(CutSentenceTails(table({"Too many tries", " wait a little.", "Gift"})), std::vector<std::string>{"7/1"});
    // Each entry escapes by a different condition: " d", " h" and " min" end no sentence, " (level
    // {0})" begins with no letter, " invites you to a friend match." follows an empty entry, and
    // "the server is full." follows a blank.
    EXPECT_EQ(CutSentenceTails(table({"Time left ", " d", " h", " min", "Events open now", " (level {0})", "",
                                      " invites you to a friend match.", "Login failed: ", "the server is full."})),
              std::vector<std::string>{})
        << "units, suffixes and the ends of captions are whole entries";

    auto bundle = engine::AssetBundle::LoadFromFile(fs::path(GAME_SOURCE_DIR) / "data/bundles/data");
    ASSERT_TRUE(bundle);
    ConfigManager::LoadTables(bundle->LoadAllAssets(engine::AssetKind::Config));
    bundle->Unload(false);
    const auto texts = ConfigManager::GetAll<boot::ConfigText>();
    // Makes sure there is something to search: with no texts loaded, the empty list of tails
    // expected below would prove nothing.
    ASSERT_GT(texts.size(), 100u);
    std::vector<std::string> tails;
    for (const auto& t : texts)
        if (t)
            for (auto& tail : CutSentenceTails(*t)) tails.push_back(std::move(tail));
    EXPECT_EQ(tails, std::vector<std::string>{});
    ASSERT_TRUE(ConfigManager::Get<boot::ConfigText>(221));
    // Pins one position late in a table. A semicolon inside an earlier text would push "Gift" from
    // 70 to 71, even if the cut pieces did not look like a tail to the rule above.
    EXPECT_EQ(ConfigManager::Get<boot::ConfigText>(221)->texts()[70], "Gift") << "the gift code reward's title";
    settings::UISoundEffect::Reset();
    settings::AudioInLogicInfo::Reset();
}

// NaN anywhere, an infinity in a position or a speed: the row is refused with a line naming table, row and field.
// A row the item search passes over (a raw '/' in a value) is named; a table cut short warns that its rows after
// the cut are not read.
TEST_F(ConfigManagerTest, RowsWithUnusableNumbersAreRefusedAndACutTableWarns) {
    ConfigManager::RegisterTable<cfgtest::PlaceInfos>();
    engine::LogCapture log;
    // The rows are written by hand, since the test needs texts that are malformed. Row 9 has a raw
    // '/' in its value and stands before row 6, which shows that reading goes on after a skipped
    // row. The last row breaks off inside a value, so it has to stay last.
    const std::string rows =
        "<item ID=\"1\" position=\"1,2,3\" moveSpeed=\"2\" limit=\"Infinity\" />"
        "<item ID=\"2\" position=\"1,NaN,3\" moveSpeed=\"2\" />"
        "<item ID=\"3\" position=\"1,2,3\" moveSpeed=\"Infinity\" />"
        "<item ID=\"4\" position=\"1,2,3\" limit=\"NaN\" />"
        "<item ID=\"5\" position=\"-Infinity,0,0\" />"
        "<item ID=\"9\" position=\"1/2,3\" />"
        "<item ID=\"6\" position=\"0,0,0\" steps=\"-1;2\" weights=\"0.5;Infinity\" />"
        "<item ID=\"8\" position=\"0,0,0\" steps=\"1\" weights=\"1;NaN\" />"
        "<item ID=\"7\" position=\"0,0,0";
    LoadData(
        "<asset name=\"config_placeinfos\" kind=\"config\" type=\"PlaceInfo\"><![CDATA[<config name=\"config_placeinfos\">" +
        rows + "]]></asset>");
    std::vector<int32_t> ids;
    ConfigManager::Foreach<cfgtest::PlaceInfo>([&ids](const cfgtest::PlaceInfo& r) {
        ids.push_back(r.ID);
        return true;
    });
    // Row 1 keeps its infinite limit. Row 6 keeps an infinite weight, and its steps are integers,
    // which are not checked. Rows 2, 3, 4, 5 and 8 are refused for a number, 9 is passed over and
    // 7 is cut off.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 6})) << "an unbounded limit is a number; the rest are refused";
    EXPECT_TRUE(
        log.Contains("Config table [config_placeinfos]: row 2 refused: field [position] holds no usable number."));
    EXPECT_TRUE(log.Contains("row 3 refused: field [moveSpeed]"));
    EXPECT_TRUE(log.Contains("row 4 refused: field [limit]"));
    EXPECT_TRUE(log.Contains("row 5 refused: field [position]"));
    // In a list the message names the element, counted from 0: in "1;NaN" the second value is the
    // bad one, so it says weights[1].
    EXPECT_TRUE(log.Contains("row 8 refused: field [weights[1]]"));
    EXPECT_TRUE(log.Contains("cannot be read (a value holds '/', '<' or '>'); it is skipped."));
    EXPECT_TRUE(log.Contains("Config table [config_placeinfos]: the item at byte "));
    EXPECT_TRUE(log.Contains("is not closed; the rows after it are not read."));
}

TEST_F(ConfigManagerTest, DecimalRowsAreCheckedWhereTheirTextIsNotPlain) {
    ConfigManager::RegisterTable<cfgtest::RateInfos>();
    engine::LogCapture log;
    LoadData(
        "<asset name=\"config_rateinfos\" kind=\"config\" type=\"RateInfo\"><![CDATA[<config name=\"config_rateinfos\">"
        "<item ID=\"1\" rate=\"0.5\" moveSpeed=\"2\" />"
        "<item ID=\"2\" rate=\"NaN\" moveSpeed=\"2\" />"
        "<item ID=\"3\" rate=\"1\" moveSpeed=\"Infinity\" />"
        "<item ID=\"4\" rate=\"1e3\" moveSpeed=\"-2.25\" />"
        "<item ID=\"5\" moveSpeed=\"NaN\" rate=\"3\" />"
        "</config>]]></asset>");
    std::vector<int32_t> ids;
    ConfigManager::Foreach<cfgtest::RateInfo>([&ids](const cfgtest::RateInfo& r) {
        ids.push_back(r.ID);
        return true;
    });
    // Row 4 is the case between the two: "1e3" is no plain decimal and so has to be checked, but
    // it is a finite number and the row stays. In row 5 the attributes stand in the reverse order,
    // and the message still names the right field.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4}));
    EXPECT_TRUE(log.Contains("row 2 refused: field [rate]"));
    EXPECT_TRUE(log.Contains("row 3 refused: field [moveSpeed]"));
    EXPECT_TRUE(log.Contains("row 5 refused: field [moveSpeed]"));
}

// A health or size below zero has no meaning: the row is refused, naming the field.
TEST_F(ConfigManagerTest, CreatureRowsWithNegativeHealthOrSizeAreRefused) {
    ConfigManager::RegisterTable<combat::CreatureInfos>();
    engine::LogCapture log;
    LoadData(
        "<asset name=\"config_creatureinfos\" kind=\"config\" type=\"CreatureInfo\"><![CDATA["
        "<config name=\"config_creatureinfos\">"
        "<item ID=\"1\" health=\"100\" maxHealth=\"100\" colliderSize=\"0.3,0\" />"
        "<item ID=\"2\" health=\"-5\" maxHealth=\"100\" />"
        "<item ID=\"3\" health=\"10\" maxHealth=\"-1\" />"
        "<item ID=\"4\" health=\"10\" colliderSize=\"-0.3,1\" />"
        "<item ID=\"5\" health=\"10\" hitColliderSize=\"0.3,-1\" />"
        "</config>]]></asset>");
    std::vector<int32_t> ids;
    ConfigManager::Foreach<combat::CreatureInfo>([&ids](const combat::CreatureInfo& r) {
        ids.push_back(r.ID);
        return true;
    });
    // Zero is allowed, as the second part of row 1's colliderSize shows. Rows 4 and 5 have their
    // negative number in the first and in the second part, so both parts of a size are checked.
    // They also leave out maxHealth, and it is the size that they are refused for.
    EXPECT_EQ(ids, (std::vector<int32_t>{1}));
    for (const char* field : {"row 2 refused: field [health]", "row 3 refused: field [maxHealth]",
                              "row 4 refused: field [colliderSize]", "row 5 refused: field [hitColliderSize]"})
        EXPECT_TRUE(log.Contains(field)) << field;
}

TEST_F(ConfigManagerTest, MissingDataBundleSendsNoEvent) {
    EventCount events;
    // Must be set before LoadData, which writes a bundle file in any case. The load then fails
    // although the file is there, and the routine still has to end, or LoadData's own assertion
    // fails.
    engine::AssetRequests::SetFailure("data", true);
    LoadData("");
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(ConfigManager::recordCount(), 0u);
}

TEST_F(ConfigManagerTest, TextsWithBuiltInsAndIndexRules) {
    // No table has been loaded yet, so this text comes from the values built into the class. The
    // same call after the load gives "d", from record 50.
    EXPECT_EQ(boot::ConfigText::time0()->texts()[0], "{0}天");
    boot::ConfigTexts texts;
    auto make = [](int32_t id, std::optional<std::vector<std::string>> t) {
        auto r = std::make_shared<boot::ConfigText>();
        r->ID = id;
        r->text = std::move(t);
        return r;
    };
    texts.name = "config_configtexts";
    // Four kinds of record: 7 for the index rules, 50 to take the place of the built-in time0
    // texts, and 52 and 9 without a text list. Such a record does not displace built-in texts, as
    // number0 shows below, and a lookup in 9 gives an empty string.
    texts.items = {make(7, std::vector<std::string>{"a", "b", "c"}),
                   make(50, std::vector<std::string>{"d", "h", "m", "s"}), make(52, std::nullopt),
                   make(9, std::nullopt)};
    LoadData("<asset name=\"config_configtexts\" kind=\"config\" type=\"ConfigText\"><![CDATA[" +
             configxml::ConfigExtendedMethods::ToXml(texts) + "]]></asset>");
    // Starts after the load, so the checks on the log see messages of the lookups alone.
    engine::LogCapture log;
    EXPECT_EQ(boot::ConfigText::GetDefalutString(7, 1), "b");
    EXPECT_EQ(boot::ConfigText::GetDefalutString(7, -1), "");
    EXPECT_EQ(boot::ConfigText::GetDefalutString(8, 0), "");
    EXPECT_FALSE(log.Contains("index out of range"));
    // The index rules differ at the two ends. An index below 0 gives an empty string and no
    // message, like an unknown ID. One past the end gives the last entry and an error line: record
    // 7 has three texts, so index 3 yields "c".
    EXPECT_EQ(boot::ConfigText::GetDefalutString(7, 3), "c");
    EXPECT_TRUE(log.Contains("[ConfigText.Id = 7 len = 3] error : index out of range, index = 3 "));
    EXPECT_EQ(boot::ConfigText::time0()->texts()[0], "d");
    EXPECT_EQ(boot::ConfigText::number0()->texts(), boot::ConfigText::m_number0);
    EXPECT_EQ(boot::ConfigText::GetDefalutString(9, 0), "");
    // The shared text lookups read the records now.
    EXPECT_EQ(util::TextLookupFunctions::GetString(7, 2), "c");
}

TEST_F(ConfigManagerTest, GeneralConfigDefaultsAndRecordZero) {
    using G = boot::GeneralConfigInfo;
    // Nothing is loaded yet, so these are the values in force without a record. The checks after
    // the load show that they do not fill gaps in a loaded record.
    EXPECT_EQ(G::shomeLevel(), 1);
    EXPECT_EQ(G::sTrainLevel(), 2);
    EXPECT_EQ(G::swaitLoginTime(), 1000);
    EXPECT_EQ(G::ssensitiveReplace(), "**");
    EXPECT_EQ(G::sunlockLabyrinthLevel(), 15);
    EXPECT_EQ(G::MIN_NAME_LEN(), 2);
    EXPECT_EQ(G::MAX_NAME_LEN(), 11);
    EXPECT_FLOAT_EQ(G::scontextInterval(), 0.08f);
    EXPECT_FLOAT_EQ(G::sstorySpeed(), 1.0f);
    EXPECT_FLOAT_EQ(G::sguideInvalidTime(), 2.0f);
    EXPECT_FLOAT_EQ(G::homeUnlockTime3(), 0.0f);
    EXPECT_FLOAT_EQ(G::homeUnlockTime2(), 1.5f);
    EXPECT_TRUE(G::IsPercentAttribute(int32_t{9 + 65536}));
    EXPECT_EQ(G::GetColorString(std::string("5")), "<color=red>5</color>");

    boot::GeneralConfigInfos table;
    table.name = "config_generalconfiginfos";
    auto zero = std::make_shared<G>();
    zero->ID = 0;
    zero->nameLimit = std::vector<int32_t>{4, 8};
    zero->guideInvalidTime = 0.5f;
    zero->waitLoginTime = 2.5f;
    zero->noEnoughColor = "ff0000";
    auto three = std::make_shared<G>();
    three->ID = 3;
    three->homeLevel = 99;
    table.items = {zero, three};
    LoadData("<asset name=\"config_generalconfiginfos\" kind=\"config\" type=\"GeneralConfigInfo\"><![CDATA[" +
             configxml::ConfigExtendedMethods::ToXml(table) + "]]></asset>");
    // The two numbers of nameLimit are the lower and the upper limit. waitLoginTime is multiplied
    // by 1000 on the way out, so 2.5 gives 2500.
    EXPECT_EQ(G::MIN_NAME_LEN(), 4);
    EXPECT_EQ(G::MAX_NAME_LEN(), 8);
    EXPECT_FLOAT_EQ(G::sguideInvalidTime(), 0.5f);
    EXPECT_EQ(G::swaitLoginTime(), 2500);
    // The 0 is what record 0 holds for a field that was not set. Neither the 1 that applied before
    // the load nor the 99 of record 3 takes its place.
    EXPECT_EQ(G::shomeLevel(), 0);  // record 0 is in force, not record 3
    // A value from the table is written with a '#' before it, unlike the built-in colour name
    // "red" above.
    EXPECT_EQ(G::GetColorString(std::string("5")), "<color=#ff0000>5</color>");
}

TEST(ConfigTable, FreeIdAndClone) {
    cfgtest::TestInfos table;
    for (int id : {1, 2, 4}) {
        auto t = std::make_shared<TestInfo>();
        t->ID = id;
        table.items.push_back(t);
    }
    // The lowest unused ID counting from 1: with 1, 2 and 4 taken it is 3, and for an empty table
    // 1.
    EXPECT_EQ(table.GetFreeID(), 3);
    EXPECT_EQ(cfgtest::TestInfos().GetFreeID(), 1);
    // Clone wants the record's own class. Asked for the base class it gives null, not a copy cut
    // down to the base's fields, so the result has to be tested.
    EXPECT_EQ(table.items[0]->Clone<boot::ConfigItem>(), nullptr);
    EXPECT_NE(table.items[0]->Clone<TestInfo>(), nullptr);
}

TEST(ConfigTable, CopyToMergesRecordsOfOtherOriginsInIdOrder) {
    // Records as "ID/source/value"; the target's records join only for an origin not yet in the list.
    auto make = [](std::initializer_list<const char*> specs) {
        auto table = std::make_shared<cfgtest::TestInfos>();
        for (std::string spec : specs) {
            auto t = std::make_shared<TestInfo>();
            // Splits at the first and the last slash: "2/1/b" gives ID 2, source 1 and value "b".
            const auto a = spec.find('/'), b = spec.rfind('/');
            t->ID = std::stoi(spec.substr(0, a));
            t->___source = std::stoi(spec.substr(a + 1, b - a - 1));
            t->value = spec.substr(b + 1);
            table->items.push_back(t);
        }
        return table;
    };
    auto dump = [](const cfgtest::TestInfos& table) {
        std::string out;
        for (const auto& t : table.items) out += std::to_string(t->ID) + t->value + " ";
        return out;
    };
    struct Case {
        std::initializer_list<const char*> mine, theirs;
        bool merge;
        std::string expected;
    };
    // In the first case the list begins with source 1 alone. From the target, 2x brings source 2
    // and joins, 3y has source 1 and is dropped, 4z brings source 3 and joins. 6w is dropped,
    // because source 2 is in the list since 2x. Without merge the target's records are all
    // dropped, but the result is still sorted by ID.
    const Case cases[] = {
        // Both in ID order; an equal ID keeps this table's record first.
        {{"1/1/a", "2/1/b", "5/1/c"}, {"2/2/x", "3/1/y", "4/3/z", "6/2/w"}, true, "1a 2b 2x 4z 5c "},
        // Out of order on either side.
        {{"5/1/c", "1/1/a"}, {"4/3/z", "2/2/x"}, true, "1a 2x 4z 5c "},
        {{"5/1/c", "1/1/a"}, {"4/3/z", "2/2/x"}, false, "1a 5c "},
    };
    for (const auto& c : cases) {
        auto mine = make(c.mine);
        mine->name = "mine";
        auto target = make(c.theirs);
        // The target is both input and output: its old records are candidates for the merge, and
        // afterwards it holds the result and this table's name.
        mine->CopyTo(target, c.merge);
        EXPECT_EQ(dump(*target), c.expected);
        EXPECT_EQ(target->name, "mine");
    }
    // A table of another class is left alone.
    auto other = std::make_shared<cfgtest::LateInfos>();
    make({"1/1/a"})->CopyTo(other, true);
    EXPECT_TRUE(other->items.empty());
}

}  // namespace
}  // namespace boottest

TEST(ConfigRecordIndex, KeepsTheFirstPositionOfEachKeyThroughGrowth) {
    boot::RecordIndex index;
    // An index that has not stored anything yet must answer a lookup with null.
    EXPECT_EQ(index.find(1), nullptr);
    // Keys of two classes with IDs that differ only in high bits, negative IDs and ID 0.
    std::vector<int64_t> keys;
    // 3050 IDs with two keys each make 6100 keys, enough to make the index grow repeatedly. In the
    // second kind the low 16 bits of the ID are zero, so a hash that looks at low bits alone would
    // pile these keys up. The largest, 2999 << 16, still fits an int32.
    for (int32_t id = -50; id < 3000; ++id) {
        keys.push_back(boot::ConfigManager::KeyOf(7, id));
        keys.push_back(boot::ConfigManager::KeyOf(-7, id << 16));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto [pos, added] = index.try_emplace(keys[i], i);
        ASSERT_TRUE(added);
        EXPECT_EQ(*pos, i);
    }
    // A key that is already present keeps its value: added is false, the returned position still
    // reads 5, and 99999 is not stored. The size below stays the number of distinct keys.
    auto [pos, added] = index.try_emplace(keys[5], 99999);
    EXPECT_FALSE(added);
    EXPECT_EQ(*pos, 5u);
    EXPECT_EQ(index.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t* found = index.find(keys[i]);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, i);
    }
    // ID 1 was stored for class 7 but not for class 8, so this lookup fails unless the class part
    // of the key is ignored.
    EXPECT_EQ(index.find(boot::ConfigManager::KeyOf(8, 1)), nullptr);
    index.clear();
    EXPECT_EQ(index.find(keys[0]), nullptr);
}

TEST(ConfigTableIndex, CloseAndFarApartIdsAndIdsOutsideTheRange) {
    struct Case {
        std::vector<int32_t> ids;
        int32_t first, last;  // the prepared range
    };
    // Three shapes of range. The first is dense, six IDs within -1 to 7. The second spans the
    // whole int32 range for four IDs, so a slot for each value is out of the question and last -
    // first does not fit an int32. In the third, 2, 9000 and -40 lie outside the announced 5 to 6
    // and must be stored all the same.
    const Case cases[] = {
        {{3, 4, 5, 7, -1, 0}, -1, 7},
        {{INT32_MIN, 0, INT32_MAX, 1000000}, INT32_MIN, INT32_MAX},
        {{5, 6, 2, 9000, -40}, 5, 6},  // IDs the range did not promise
    };
    for (const Case& c : cases) {
        boot::TableIndex index;
        // The range and the number of IDs are given before the first insertion. They are an
        // expectation and not a limit, as the third case shows.
        index.Prepare(c.first, c.last, c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            auto [pos, added] = index.try_emplace(c.ids[i], i);
            ASSERT_TRUE(added) << c.ids[i];
            EXPECT_EQ(*pos, i);
        }
        // As with RecordIndex, the first position wins: the repeated ID reports 0 and 99 is
        // dropped.
        auto [pos, added] = index.try_emplace(c.ids[0], 99);
        EXPECT_FALSE(added);
        EXPECT_EQ(*pos, 0u);
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            const std::size_t* found = index.find(c.ids[i]);
            ASSERT_NE(found, nullptr) << c.ids[i];
            EXPECT_EQ(*found, i);
        }
        // These IDs are in none of the cases. For the first case 1 is a gap inside the range, and
        // 8 and -2 lie one step outside it; for the second, INT32_MAX - 1 is the direct neighbour
        // of a stored ID.
        for (int32_t absent : {1, 8, -2, INT32_MAX - 1}) EXPECT_EQ(index.find(absent), nullptr) << absent;
    }
}
