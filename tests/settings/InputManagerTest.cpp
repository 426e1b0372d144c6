/*
 * Builds input keys from a config table, drives them with touches, custom buttons and injected
 * keyboard events, and compares the change reports that a listener records. The manager and its
 * events are static, so a table must be loaded before Initialize, which builds the keys once. Time
 * matters for clicks, holds and double clicks, so those tests either advance frames by known
 * amounts or use a clock that stands still. Two further tests cover the naming of combo spells and
 * the on-screen stick that follows the movement keys.
 */
#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/input/Input.h"
#include "settings/SettingsFixture.h"
#include "boot/config/ConfigText.h"
#include "settings/ComboInputInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventExecutor.h"
#include "settings/UIPads.h"

namespace settingstest {
namespace {

using settings::InputKey;
using settings::InputKeyInfo;
using settings::InputKeyType;
using settings::InputManager;
using settings::TouchID;

// One line of the key table. The defaults describe an instant press key without touch, name or
// mutex keys, so a test spells out only what it needs; delay is in milliseconds.
struct Row {
    int32_t id;
    std::string virtualName;
    InputKeyType type = InputKeyType::Down;
    TouchID touch = TouchID::None;
    int32_t touchIndex = 0;
    int32_t delay = 0;
    std::string name = {};
    std::string mutex = {};
};

// One report as the listener saw it: (ID, fired) of each changed key.
using Report = std::vector<std::pair<int32_t, bool>>;

class InputManagerTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The address of reportTag marks this listener, so a test can add another one for the same
        // object under a different tag, as the switching-off test does with its own list.
        InputManager::onInputChanged.Add(this, &reportTag, [this](const InputManager::KeyArray& keys, int32_t count) {
            Report r;
            // Only the first count slots are valid, as the array can be longer than the report. ID
            // and fired state are copied out because the keys go on changing after the call.
            for (int32_t i = 0; i < count; ++i)
                r.emplace_back(keys[static_cast<size_t>(i)]->ID, keys[static_cast<size_t>(i)]->fired());
            reports.push_back(r);
        });
    }

    // Loads the key table through the config manager, as the launch does.
    static void LoadKeys(const std::vector<Row>& rows) {
        settings::InputKeyInfos table;
        // The manager looks its keys up under this table name; its error messages quote the same
        // one.
        table.name = "config_inputkeyinfos";
        for (const auto& r : rows) {
            auto info = std::make_shared<InputKeyInfo>();
            info->ID = r.id;
            info->virtualName = r.virtualName;
            info->type = r.type;
            info->touchID = r.touch;
            info->touchIndex = r.touchIndex;
            info->delay = r.delay;
            info->name = r.name;
            info->mutexKeys = r.mutex;
            info->value = r.id;
            table.items.push_back(info);
        }
        // The rows are turned into XML and read back by the config manager, so the tests also
        // cover parsing, for example of the mutex list.
        auto asset = std::make_shared<engine::ConfigTableAsset>(table.name, "InputKeyInfo",
                                                                configxml::ConfigExtendedMethods::ToXml(table));
        boot::ConfigManager::LoadTables({asset});
    }
    // Keys built, input on, the manager on its scene object.
    void Build(const std::vector<Row>& rows) {
        // The table has to be there before Initialize, because a later load adds no keys. The
        // reports are cleared last so that each test sees only what its own pushes cause.
        LoadKeys(rows);
        InputManager::Running();
        InputManager::Initialize();
        reports.clear();
    }

    int reportTag = 0;
    std::vector<Report> reports;
};

TEST_F(InputManagerTest, EmptyTableIsAnErrorAndLeavesNoKeys) {
    InputManager::Running();
    InputManager::Initialize();
    EXPECT_TRUE(Logged(
        "InputManager::Initialize: Could not load input keys from config [config_inputkeyinfos], table is empty!"));
    // A failed build still counts as initialized, and later lookups and pushes find no key and
    // report nothing.
    EXPECT_TRUE(InputManager::initialized());
    EXPECT_EQ(InputManager::inputKeyCount(), 0);
    EXPECT_EQ(InputManager::GetKey(1), nullptr);
    InputManager::SetTouchState(TouchID::Touch, 1, -1, false);
    InputManager::SetCustomButtonState("O", true, true);
    EXPECT_TRUE(reports.empty());
}

TEST_F(InputManagerTest, RowsWithoutAVirtualButtonAreNoKeys) {
    // None of the three rows has a virtual button. The row with a positive ID is logged as an
    // error, while those with ID 0 and -2 are dropped without a message.
    Build({{3, ""}, {0, ""}, {-2, ""}});
    EXPECT_EQ(CountLogged("InputManager::Initialize: Invalid input key config:"), 1);  // ID 3 only
    EXPECT_TRUE(Logged("<item ID=\"3\""));
    EXPECT_TRUE(Logged("Could not load any input key from config [config_inputkeyinfos], all datas are invalid!"));
    EXPECT_EQ(InputManager::inputKeyCount(), 0);
    InputManager::SetTouchState(TouchID::None, 1, -1, false);
    EXPECT_TRUE(reports.empty());
}

TEST_F(InputManagerTest, BuildsKeysInTableOrderWithTheirMutexKeysOnce) {
    // The middle row has no button, so the two valid keys move together to slots 0 and 1 and slot
    // 2 stays null; GetKeyIndex counts these slots, not the table rows. The mutex text "1;2 99" is
    // split at both the semicolon and the space, and only key 2 remains from it.
    Build({{1, "Fire1", InputKeyType::Down, TouchID::Touch, 0, 0, "O", "1;2 99"},
           {5, ""},
           {2, "Fire2", InputKeyType::Hold, TouchID::Touch, 1, 250, "Q", ""}});
    int32_t count = 0;
    const auto& keys = InputManager::GetKeys(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keys.size(), 3u);  // one slot per row
    EXPECT_EQ(keys[0]->ID, 1);
    EXPECT_EQ(keys[1]->ID, 2);
    EXPECT_EQ(keys[2], nullptr);
    EXPECT_EQ(InputManager::GetKey("Q"), keys[1]);
    EXPECT_EQ(InputManager::GetKey("q"), nullptr);
    EXPECT_EQ(InputManager::GetKeyIndex("Q"), 1);
    EXPECT_EQ(InputManager::GetKeyIndex("E"), -1);
    // Itself and the unknown 99 are left out.
    ASSERT_EQ(keys[0]->mutexList().size(), 1u);
    EXPECT_EQ(keys[0]->mutexList()[0].lock(), keys[1]);
    // The 250 milliseconds of the table are kept as seconds.
    EXPECT_FLOAT_EQ(keys[1]->floatDelay, 0.25f);
    EXPECT_FALSE(keys[1]->isInstant);
    EXPECT_FALSE(keys[1]->oneShot);
    EXPECT_TRUE(keys[0]->oneShot);
    EXPECT_EQ(InputKeyInfo::GetCachedKeyInfo(5)->ID, 5);  // every record is cached, keys or not

    // Later calls build nothing again.
    LoadKeys({{7, "Fire3"}});
    InputManager::Initialize();
    EXPECT_EQ(InputManager::inputKeyCount(), 2);
}

TEST_F(InputManagerTest, ClickFiresOnlyOnAQuickRelease) {
    Build({{4, "Fire1", InputKeyType::Click, TouchID::Touch, 0, 300}});
    // States are 1 for a press, 3 for held, 2 for a release and 0 for idle. Six frames take 0.2 s,
    // within the delay of 300 ms, so the release fires the click and the idle state ends it.
    // Twelve frames take 0.4 s, so the second release reports nothing.
    InputManager::SetTouchState(TouchID::Touch, 1, 0, false);
    Frames(6);  // 0.2 s
    InputManager::SetTouchState(TouchID::Touch, 2, 0, false);
    EXPECT_EQ(reports, (std::vector<Report>{{{4, true}}}));
    InputManager::SetTouchState(TouchID::Touch, 0, 0, false);
    EXPECT_EQ(reports.back(), (Report{{4, false}}));

    reports.clear();
    InputManager::SetTouchState(TouchID::Touch, 1, 0, false);
    Frames(12);  // 0.4 s
    InputManager::SetTouchState(TouchID::Touch, 2, 0, false);
    EXPECT_TRUE(reports.empty());
}

TEST_F(InputManagerTest, HoldFromTheKeyboardFiresAfterItsDelayUntilRelease) {
    engine_.input().SetButton("Fire1", engine::KeyCode::Space);
    Build({{6, "Fire1", InputKeyType::Hold, TouchID::None, 0, 500}});
    auto key = InputManager::GetKey(6);
    engine_.input().InjectKeyDown(engine::KeyCode::Space);
    Frames(1);
    EXPECT_EQ(key->state(), 1);
    int framesUnfired = 0;
    // The limit of 40 frames lets a key that never fires fail the test instead of hanging it.
    while (!key->fired() && framesUnfired < 40) {
        Frames(1, 0.1f);
        ++framesUnfired;
    }
    EXPECT_EQ(key->state(), 3);
    EXPECT_EQ(framesUnfired, 5);  // the first held frame at least 0.5 s after the press
    Frames(3, 0.1f);
    EXPECT_TRUE(key->fired());
    // Reports are sent on changes only, so the extra held frames add none.
    EXPECT_EQ(reports.size(), 1u);
    engine_.input().InjectKeyUp(engine::KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(key->fired());
    EXPECT_EQ(reports.back(), (Report{{6, false}}));
}

TEST_F(InputManagerTest, TouchPushesByIndexOneShotsAndForcedKey) {
    Build({{1, "Left", InputKeyType::Down, TouchID::Movement, 0},
           {2, "Right", InputKeyType::Down, TouchID::Movement, 1},
           {7, "Tap", InputKeyType::Down, TouchID::Touch, 0}});
    // Index -1 reaches every key of the id and never sends the one-shot release.
    InputManager::SetTouchState(TouchID::Movement, 1, -1, true);
    EXPECT_EQ(reports, (std::vector<Report>{{{1, true}, {2, true}}}));
    reports.clear();
    // A one-shot push on one index is a push and a release.
    InputManager::SetTouchState(TouchID::Touch, 1, 0, true);
    EXPECT_EQ(reports, (std::vector<Report>{{{7, true}}, {{7, false}}}));

    reports.clear();
    InputManager::forceKeyId(7);
    // Both keys are still fired from the first push, so this idle state would normally report
    // their release. With key 7 forced it does not reach them, while key 7 itself still answers.
    InputManager::SetTouchState(TouchID::Movement, 0, -1, false);
    EXPECT_TRUE(reports.empty());  // keys 1 and 2 are held off
    InputManager::SetTouchState(TouchID::Touch, 1, 0, false);
    EXPECT_EQ(reports, (std::vector<Report>{{{7, true}}}));
    InputManager::SetCustomButtonState("", true, false);  // unknown names are ignored
}

TEST_F(InputManagerTest, CustomButtonsAndMutexTimes) {
    Build({{1, "Fire1", InputKeyType::Down, TouchID::None, 0, 0, "O", "2"},
           {2, "Fire2", InputKeyType::Click, TouchID::None, 0, 300, "Q", ""}});
    auto q = InputManager::GetKey("Q");
    // Key Q waits for a quick release, so the press leaves a time behind. The value -1 means no
    // press is pending, which is why the next line asks for a time clearly above it.
    q->UpdateState(1);
    ASSERT_GT(q->lastDownTime(), -1.0f + 0.5f);  // a pending press
    // A custom press of O cancels the pending timing of its mutex key Q.
    InputManager::SetCustomButtonState("O", true, false);
    EXPECT_FLOAT_EQ(q->lastDownTime(), -1.0f);
    EXPECT_EQ(reports, (std::vector<Report>{{{1, true}}}));
    // One-shot press of an already custom-fired key: only the release report.
    reports.clear();
    // The key is fired already, so the press half of the one-shot changes nothing and only its
    // release is reported.
    InputManager::SetCustomButtonState("O", true, true);
    EXPECT_EQ(reports, (std::vector<Report>{{{1, false}}}));
}

TEST_F(InputManagerTest, SwitchingOffReportsFiredKeysFirstAndDropsPushes) {
    Build({{1, "A", InputKeyType::Down, TouchID::Touch, 0},
           {2, "B", InputKeyType::Down, TouchID::Touch, 1},
           {3, "C", InputKeyType::Down}});
    std::vector<std::string> order;
    InputManager::onInputEnableDisable.Add(this, &order, [&](bool on) { order.push_back(on ? "on" : "off"); });
    InputManager::onInputChanged.Add(this, &order, [&](const InputManager::KeyArray&, int32_t count) {
        order.push_back(std::to_string(count));
    });
    // Index -1 fires keys 1 and 2 but not key 3, which has no touch id. The order expected below
    // is therefore a report with 2 keys and then the "off" event, so listeners hear the releases
    // while input still counts as on.
    InputManager::SetTouchState(TouchID::Touch, 1, -1, false);
    order.clear();
    InputManager::Enable(false);
    EXPECT_EQ(order, (std::vector<std::string>{"2", "off"}));
    EXPECT_EQ(reports.back(), (Report{{1, false}, {2, false}}));
    EXPECT_FLOAT_EQ(InputManager::GetKey(1)->lastTouchDownTime(), -1.0f);
    order.clear();
    InputManager::SetTouchState(TouchID::Touch, 1, -1, false);
    InputManager::SetCustomButtonState("C", true, false);
    EXPECT_TRUE(order.empty());
    // Pushes made while input was off are dropped and not saved up, so switching on sends its own
    // event and no key report.
    InputManager::Enable(true);
    EXPECT_EQ(order, (std::vector<std::string>{"on"}));
    InputManager::onInputChanged.RemoveAll(this);
}

TEST_F(InputManagerTest, ComboSpellsWithoutANameAreNamedByTheirInputSymbols) {
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    auto symbols = std::make_shared<boot::ConfigText>();
    symbols->ID = settings::ComboInputInfo::kInputSymbolsText;
    symbols->text = std::vector<std::string>{"0", "A", "B"};
    texts.items.push_back(symbols);
    settings::ComboInputInfos combos;
    combos.name = "config_comboinputinfos";
    auto combo = std::make_shared<settings::ComboInputInfo>();
    combo->ID = 1001;
    auto group = std::make_shared<settings::ComboInputInfo::SpellGroup>();
    group->group = "[ff0000]Sword[-]";
    auto unnamed = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    // Each number is an index into the symbols text: 1 is A and 2 is B, so 1, 2, 2 becomes "ABB".
    // The second spell has a name, which is kept.
    unnamed->inputs = std::vector<int32_t>{1, 2, 2};
    auto named = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    named->spellName = "Rising";
    group->spells = std::vector<std::shared_ptr<settings::ComboInputInfo::SingleSpell>>{unnamed, named};
    combo->groups = {group};
    combos.items.push_back(combo);
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                    configxml::ConfigExtendedMethods::ToXml(texts)),
         std::make_shared<engine::ConfigTableAsset>(combos.name, "ComboInputInfo",
                                                    configxml::ConfigExtendedMethods::ToXml(combos))});
    const auto loaded = boot::ConfigManager::Get<settings::ComboInputInfo>(1001);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->groups.size(), 1u);
    const auto& spells = *loaded->groups[0]->spells;
    EXPECT_EQ(spells[0]->spellName, "ABB");
    EXPECT_EQ(spells[1]->spellName, "Rising");
    EXPECT_NE(loaded->groups[0]->group->find("<color="), std::string::npos);
    EXPECT_TRUE(spells[1]->inputs.has_value());

    // Missing lists become empty ones.
    settings::ComboInputInfo bare;
    // A null group must be skipped, and a group without spells gets an empty list, so readers can
    // walk the lists of existing groups without testing for a value.
    bare.groups = {std::make_shared<settings::ComboInputInfo::SpellGroup>(), nullptr};
    bare.Initialize();
    ASSERT_TRUE(bare.groups[0]->spells.has_value());
    EXPECT_TRUE(bare.groups[0]->spells->empty());
}

TEST(InputKeyTest, FiringRules) {
    engine::Engine engine;  // a still clock: now is 0
    struct Case {
        InputKeyType type;
        int32_t delay;
        float lastDown;  // set through a press at time 0 when >= 0
        int32_t state;
        bool fired;
    } cases[] = {
        {InputKeyType::Down, 0, -1, 1, true},
        {InputKeyType::Down, 0, -1, 3, false},
        {InputKeyType::Up, 0, -1, 2, true},
        {InputKeyType::DoubleClick, 300, 0, 1, true},
        {InputKeyType::DoubleClick, 300, -1, 1, false},
        {InputKeyType::Press, -1, -1, 1, true},
        {InputKeyType::Press, 0, -1, 1, false},
        {InputKeyType::Hold, 0, -1, 3, false},
        {InputKeyType::Hold, -5, -1, 0, false},
    };
    for (const auto& c : cases) {
        InputKey key(1, "k", c.type, TouchID::None, 0, c.delay, 1, "k", "");
        // A negative row marks the key as having no earlier press. A row with 0 keeps the time the
        // key was built with, and with the clock at 0 a single press then completes the double
        // click.
        if (c.lastDown < 0) key.ResetLastDownTime(false);
        EXPECT_EQ(key.CheckFired(c.state, false), c.fired) << core::EnumName(c.type) << " " << c.state;
    }
    // A fired double click needs two new presses; a negative state only clears the press time.
    InputKey dbl(1, "k", InputKeyType::DoubleClick, TouchID::None, 0, 300, 1, "k", "");
    dbl.ResetLastDownTime(false);
    // The first press only stores its time, 0. The second comes 0 s later, within the 300 ms, so
    // it fires and sets the time back to -1; a third press would start a new pair.
    EXPECT_FALSE(dbl.UpdateState(1));  // the first press, at 0
    EXPECT_TRUE(dbl.UpdateState(1));
    EXPECT_TRUE(dbl.keyFired());
    EXPECT_FLOAT_EQ(dbl.lastDownTime(), -1.0f);
    dbl.UpdateState(-1);
    EXPECT_FALSE(dbl.keyFired());
}

// The movement keys reach a stick that reads them (the maps') as a finger held at that side's edge; a finger
// takes over while it is down; a stick that does not read them (the combat window's) hears nothing.
TEST_F(InputManagerTest, MovementKeysSteerAStickThatReadsThem) {
    engine_.input().SetButton("Left", engine::KeyCode::LeftArrow);
    engine_.input().SetButton("Right", engine::KeyCode::RightArrow);
    Build({{14, "Left", InputKeyType::Hold, TouchID::Movement, 0, -1, "left", "15"},
           {15, "Right", InputKeyType::Hold, TouchID::Movement, 1, -1, "right", "14"}});
    std::vector<std::string> heard[2];
    std::shared_ptr<settings::UIMovementPad> pads[2];
    for (int i = 0; i < 2; ++i) {
        auto go = engine::GameObject::Create(i == 0 ? "map_pad" : "combat_pad");
        // The object stays inactive while it is put together, so the 200x100 rect exists before
        // the pad becomes active.
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
        pads[i] = go->AddComponent<settings::UIMovementPad>();
        go->SetActive(true);
        pads[i]->readKeys = i == 0;
        auto& out = heard[i];
        // The lambda refers to this pad's own list in heard, which outlives the loop pass, and
        // each listener keeps a copy of the lambda. Only the whole part of x is recorded, so full
        // left reads -1 and the centre 0.
        const auto say = [&out](const char* what, engine::Vector2 d) {
            out.push_back(std::string(what) + " " + std::to_string(static_cast<int>(d.x)));
        };
        pads[i]->onTouchBegin.AddListener([say](engine::Vector2 d) { say("begin", d); });
        pads[i]->onTouchMove.AddListener([say](engine::Vector2 d, engine::Vector2) { say("move", d); });
        pads[i]->onTouchEnd.AddListener([say](engine::Vector2 d) { say("end", d); });
    }
    engine_.input().InjectKeyDown(engine::KeyCode::LeftArrow);
    Frames(2);
    // The release and the new press go in without a frame between them, so the stick never sees a
    // moment with no key and turns instead of ending its touch.
    engine_.input().InjectKeyUp(engine::KeyCode::LeftArrow);
    engine_.input().InjectKeyDown(engine::KeyCode::RightArrow);
    Frames(2);
    // A finger on the stick while the key is held: the finger's touch, then the key again once it lifts.
    engine::PointerEventData finger;
    finger.pointerId = 0;
    engine::EventExecutor::Execute(pads[0]->gameObject(), finger, engine::EventInterfaceTypes::PointerDown);
    // The finger takes the touch over without an "end" report for the key. Its event carries no
    // position, and the touch is expected at the centre, as "begin 0" and "end 0".
    EXPECT_FALSE(pads[0]->keysHeld());
    engine::EventExecutor::Execute(pads[0]->gameObject(), finger, engine::EventInterfaceTypes::PointerUp);
    Frames(1);
    engine_.input().InjectKeyUp(engine::KeyCode::RightArrow);
    Frames(2);
    EXPECT_TRUE(heard[1].empty()) << "the combat window's stick reads no keys";
    // The key's first frame may land before or after the stick's own update: count the reports, not the frames.
    std::vector<std::string> kinds;
    // Equal neighbours are merged, so any number of "move 1" reports in a row counts as one.
    for (const auto& h : heard[0])
        if (kinds.empty() || kinds.back() != h) kinds.push_back(h);
    // Left then right is one touch that turns, as a sliding finger.
    EXPECT_EQ(kinds, (std::vector<std::string>{"begin -1", "move -1", "move 1", "begin 0", "end 0", "begin 1", "move 1",
                                               "end 1"}));
}

}  // namespace
}  // namespace settingstest
