// The global services and the overlay: the composed client with the overlay's templates of data/ in the asset
// registry's download folder and a small text and item table. Stand-ins only for modules not built yet (unlock
// rules, the match state) and for the outside world.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "StepUntil.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/CoreHost.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "features/chase/Module_Chase.h"
#include "features/global/DropSources.h"
#include "features/guide/Module_Guide.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/global/Window_Announcement.h"
#include "features/overlay/Window_Global.h"
#include "ui/toolkit/ScrollView.h"
#include "features/items/ExpTipItem.h"
#include "features/records/ItemConfigs.h"
#include "features/items/Window_Cangku.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetInfo.h"
#include "level/battle/Module_PVP.h"
#include "net/messages/Group04_Role.h"
#include "game/Composition.h"
#include "util/TimeDate.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group15_Chase.h"

namespace {

namespace fs = std::filesystem;
using global::Module_Announcement;
using global::Module_Global;
using global::Window_Announcement;
using global::Window_Global;

// The tutorial guide is not built: a module under its name raises its events.
class GuideStandIn : public core::ModuleOf<GuideStandIn> {};

// Shared ground for the overlay tests: each test gets its own engine, download folder, tables and
// global module. Time moves only when a test calls Frames or Seconds, so delays and fades can be
// checked at chosen moments. Overlay objects are reached through W().
class GlobalTest : public ::testing::Test {
protected:
    // The order matters. Types are registered before anything is created from them, the bundles
    // lie in the download folder before an asset is asked for, and the tables are loaded before
    // the global module starts. The last step runs one frame so that the overlay has had an update
    // before a test looks at it.
    void SetUp() override {
        game::RegisterAll();
        game::Install(eng);
        core::Game::RegisterTypes();
        boot::AssetManager::Initialize();
        // Points the asset registry at the temporary folder, so it must come before the downloads
        // below are loaded.
        boot::AssetManager::downloadAssetPath(downloads.path().string());
        boot::AssetManager::SetManifest(std::make_shared<engine::ManifestAsset>("manifest"));
        for (const char* b : {"window_global", "global_assets"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        // A fatal check: without the overlay's template the rest of the setup would have nothing
        // to show.
        ASSERT_TRUE(boot::AssetManager::LoadAsset("global_assets", "global_layer"));
        host = core::CoreHost::CreateInScene();
        LoadTables();
        global = core::Module::Create<Module_Global>("module_global");
        global->Initialize();
        Frames(1);
    }
    // The services keep static state, such as the lock, the tables and the hooks that tests set,
    // so it is cleared after each test to keep one from leaking into the next.
    void TearDown() override { game::ResetAll(); }

    // Packs a folder of data into a bundle and writes it under the file name the asset manager
    // looks for, so the bundle is loaded as a downloaded one would be. A failed pack or write is a
    // fatal failure, but it ends only this helper and not its caller.
    void Download(const fs::path& folder, const std::string& name) {
        auto packed = engine::AssetBundle::Pack(folder);
        ASSERT_TRUE(packed) << folder;
        ASSERT_TRUE(
            engine::WriteFileAtomic(downloads.path() / boot::AssetManager::FileNameOf(name),
                                    std::span(reinterpret_cast<const uint8_t*>(packed->data()), packed->size())));
    }
    // Builds the tables in memory, turns them into XML and loads them in one call. The identifiers
    // are shared between the tables and the tests: changing an item, a drop source or a text row
    // here changes what the tests below expect.
    void LoadTables() {
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int id : {7, 9, 200, 204, 223, 233, 9708}) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = id;
            std::vector<std::string> rows;
            // Each row spells out its own address, so a label that shows "204:18" proves that the
            // code took row 18 of text 204.
            for (int i = 0; i < 40; ++i) rows.push_back(std::to_string(id) + ":" + std::to_string(i));
            t->text = rows;
            texts.items.push_back(t);
        }
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        for (int id : {1, 2, 3, 4}) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = id;
            r->itemName = "item" + std::to_string(id);
            r->itemType = id == 3 ? items::PropType::Rune : items::PropType::UseableProp;
            // Each entry is a window number, optionally followed by a label after the dash: "5-2"
            // is window 5 with label 2. The "-1" yields no source, so item 2 has two sources and
            // item 4 has two labels of the same window 1.
            if (id == 2) r->dropType = std::vector<std::string>{"3", "5-2", "-1"};
            if (id == 4) r->dropType = std::vector<std::string>{"1-7", "1-8", "-1"};  // two welfare activities
            // Only item 2 has a diamond price, which is what makes a hunt for it go to the
            // exchange instead of the item's tip.
            if (id == 2) r->diamonds = 5;
            props.items.push_back(r);
        }
        // Composing: 5 of debris 20 make pet 21, 5 of debris 23 make rune 3.
        for (const auto& [id, type, compose] :
             {std::tuple{20, items::PropType::Debris, 7}, std::tuple{21, items::PropType::Pet, 0},
              std::tuple{23, items::PropType::Debris, 8}}) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = id;
            r->itemName = "item" + std::to_string(id);
            r->itemType = type;
            r->compose = compose;
            props.items.push_back(r);
        }
        std::string compounds = "<config name=\"config_compounds\">";
        // Each row links a compound number, the material used and the product. The first number
        // must equal the compose value of the material's item record above, 7 for item 20 and 8
        // for item 23.
        for (const auto& [id, source, product] : {std::tuple{7, 20, 21}, std::tuple{8, 23, 22}})
            compounds += "<item ID=\"" + std::to_string(id) + "\" sourceTypeId=\"" + std::to_string(source) +
                         "\" sourceNum=\"5\"><items><item itemId=\"" + std::to_string(product) +
                         "\" count=\"1\" /></items></item>";
        compounds += "</config>";
        global::DropWindows drops;
        drops.name = "config_dropwindows";
        for (int id : {1, 3, 5, 103}) {
            auto d = std::make_shared<global::DropWindow>();
            d->ID = id;
            // Row 103 differs from the others: its window name is the plain number "3", which the
            // purchase test passes on to open a panel inside the overlay.
            d->windowName = id == 103 ? "3" : "window_" + std::to_string(id);
            d->descID = id == 3 ? 223 : 233;
            drops.items.push_back(d);
        }
        using CEM = configxml::ConfigExtendedMethods;
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
             std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)),
             std::make_shared<engine::ConfigTableAsset>("config_compounds", "Compound", compounds),
             std::make_shared<engine::ConfigTableAsset>(drops.name, "DropWindow", CEM::ToXml(drops)),
             // The guide's unlock table: functions 3 and 17 open with the guide.
             std::make_shared<engine::ConfigTableAsset>(
                 "config_unlockfunctioninfos", "UnlockFunctionInfo",
                 "<config name=\"config_unlockfunctioninfos\"><item ID=\"3\" windowName=\"window_3\" />"
                 "<item ID=\"17\" windowName=\"window_pvp\" /></config>")});
    }
    // Advances the engine by n steps of fixed length. No real time is waited for, so game-time
    // delays pass at once.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) eng.Tick(dt);
    }
    // Turns seconds into steps of 0.05. Adding 0.5 before the cut to an integer rounds to the
    // nearest step, so 0.6 seconds gives 12 steps even if the float division lands slightly below
    // 12.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.05f + 0.5f)); }
    // Starts recording the names of three module events in the order they arrive. A test must call
    // it before the action it wants to observe, because earlier events are not collected.
    void Events() {
        for (const char* name : {Module_Global::EventUIScreenFadeInEnd, Module_Global::EventShowawardmes,
                                 Module_Global::EventCloseShowNotice})
            core::EventManager::AddModuleListener(name, core::Handler::BindEvent<core::ModuleEventOf<Module_Global>>(
                                                            this, name, [this](core::ModuleEventOf<Module_Global>& e) {
                                                                events.push_back(e.moduleEvent);
                                                            }));
    }
    // Looks the overlay up anew on each call. The result is null if there is no overlay window or
    // if it is of another type, which is why some tests assert it first.
    std::shared_ptr<Window_Global> W() {
        return std::dynamic_pointer_cast<global::Window_Global>(global->globalWindow());
    }

    // Declared first and so destroyed last: the host and the module pointers below are released
    // while the engine still exists.
    engine::Engine eng;
    enginetest::TempDir downloads;
    std::shared_ptr<core::CoreHost> host;
    std::shared_ptr<Module_Global> global;
    std::vector<std::string> events;
};

// Runs without the fixture because the conversion needs only a text table. For that reason it
// registers the types and resets the services itself.
TEST(NoticeText, ItemTagsAndColourRunsAreReadWithoutTouchingOtherText) {
    auto t = std::make_shared<boot::ConfigText>();
    t->ID = 7;
    t->text = std::vector<std::string>{"Sword"};
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    texts.items.push_back(t);
    game::RegisterAll();
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                    configxml::ConfigExtendedMethods::ToXml(texts))});
    // A colour run goes from a bracketed colour name to the next slash, or to the end of the text
    // when there is none, as with "(green)run". Slashes outside a run and the brackets round 1+2
    // stay as they are. The expected string is split into pieces because a hex escape in C++ takes
    // in as many hex digits as follow, and the letter b is one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"(red)Ann/ got <item7> x7", "<color=red>Ann</color> got Sword x7"},
        {"<item7> on 2024/05/01", "Sword on 2024/05/01"},
        {"see http://a/b", "see http://a/b"},
        {"<b>bold</b> (1+2) open(green)run",
         "\xEF\xBC\x9C"
         "b>bold\xEF\xBC\x9C/b> (1+2) open<color=green>run</color>"},
        {"<item7><item7>", "SwordSword"},
    };
    for (const auto& c : cases) EXPECT_EQ(Module_Global::TobeString(c.in), c.out) << c.in;
    game::ResetAll();
}

// A toast for the next frame goes out at once with its flag set; the overlay holds it until its next frame, so a
// window built meanwhile does not cover it.
TEST_F(GlobalTest, ANextFrameToastIsHeldByTheOverlayUntilItsNextFrame) {
    std::vector<std::pair<std::string, bool>> raised;
    core::EventManager::AddModuleListener(Module_Global::EventShowMessage,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Global>>(
                                              this, "toast", [&raised](core::ModuleEventOf<Module_Global>& e) {
                                                  // The pointer form of any_cast gives null for a
                                                  // parameter of another type instead of throwing, so
                                                  // an unexpected event is recorded as an empty text
                                                  // or a false flag.
                                                  const auto* text = std::any_cast<std::string>(&e.param1);
                                                  const auto* later = std::any_cast<bool>(&e.param3);
                                                  raised.emplace_back(text ? *text : "", later && *later);
                                              }));
    // Also makes sure that the label exists before it is read below.
    ASSERT_TRUE(W() && W()->mes_txt);
    Module_Global::ShowMessageNextFrame("after the window", 1.0f);
    ASSERT_EQ(raised.size(), 1u) << "raised at once";
    EXPECT_EQ(raised[0], (std::pair<std::string, bool>{"after the window", true}));
    EXPECT_NE(W()->mes_txt->text(), "after the window") << "held";
    Frames(1);
    EXPECT_EQ(W()->mes_txt->text(), "after the window");
    EXPECT_TRUE(W()->m_weimanzu->activeSelf());
    // The overlay shows the held toast itself and does not raise the event a second time.
    EXPECT_EQ(raised.size(), 1u) << "shown once";
}

// Covers the lock's rules: a weaker request does not lower its priority, a release needs enough
// priority, a delay hides the indicator but not the input block, and a timeout or a data reset
// ends it.
TEST_F(GlobalTest, TheLockKeepsItsPriorityDelayAndReleasesOnReset) {
    ASSERT_TRUE(W());
    Module_Global::LockUI("", 0.0f, 0.0f, 2, 7);
    // The second request has priority 1 and leaves the held priority at 2. A release without an
    // argument is then too weak to open the lock, while a release with 5 opens it.
    Module_Global::LockUI("", 0.0f, 0.0f, 1, 7);
    EXPECT_EQ(Module_Global::lockPriority(), 2);
    Module_Global::UnLockUI();
    EXPECT_TRUE(Module_Global::isLocked());
    Module_Global::UnLockUI(5);
    EXPECT_FALSE(Module_Global::isLocked());

    // A delay blocks input at once and shows nothing until it passes.
    Module_Global::LockUI("wait", 0.5f, 0.0f, 0, 7);
    EXPECT_TRUE(W()->m_locker->activeSelf());
    EXPECT_FALSE(W()->m_lockerInfo->gameObject()->activeSelf());
    // Only 0.2 of the 0.5 seconds have passed at the release. Running another 0.5 goes beyond the
    // moment the delay would have ended, which shows that the pending display was cancelled too.
    Seconds(0.2f);
    Module_Global::UnLockUI();
    Seconds(0.5f);
    EXPECT_FALSE(W()->m_locker->activeSelf()) << "released before it showed";

    // The timed release uses the lock's own priority.
    Module_Global::LockUI("", 0.5f, 3.0f, 1, 7);
    // The delay is 0.5 and the timeout 3.0 seconds. After 0.6 the indicator is up, and after 3.7
    // in all both have passed.
    Seconds(0.6f);
    EXPECT_TRUE(W()->m_lockerInfo->gameObject()->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(Module_Global::isLocked());

    // A data reset never leaves the screen blocked.
    Module_Global::LockUI("", 0.0f, 0.0f, 9, 7);
    // The lock before this has priority 9 and no timeout, so the reset releases it whatever its
    // priority.
    core::Game::onGameDataReset.Invoke();
    EXPECT_FALSE(Module_Global::isLocked());
    EXPECT_FALSE(W()->m_locker->activeSelf());
}

// There is a single place for a waiting callback. Starting a new fade runs the callback of the one
// it interrupts before taking its place, so a caller waiting for the end of a fade is still
// answered.
TEST_F(GlobalTest, FadesRunTheirOnePendingCallbackInOrder) {
    std::vector<std::string> calls;
    Events();
    Module_Global::FadeIn(1.0f, 0.5f, [&] { calls.push_back("A"); });
    Module_Global::FadeOut(0.0f, 0.5f, [&] { calls.push_back("B"); });
    // The fade-out has only just begun: A was called by the interruption, and B still waits for
    // its 0.5 seconds.
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    Seconds(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    // The end event belongs to a fade-in that runs to its end, which this one did not.
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventUIScreenFadeInEnd"), 0);
    EXPECT_TRUE(Module_Global::isFadeIn()) << "the interrupted fade-in never ended";

    // A reset during a fade runs the waiting callback instead of dropping it.
    Module_Global::FadeInOutScreen(1.0f, 0.2f, 0.0f, 0.2f, 0.2f, [&] { calls.push_back("C"); });
    core::Game::onGameDataReset.Invoke();
    // The reset comes before any frame has run, so C can only have been called by the reset
    // itself.
    EXPECT_EQ(calls.back(), "C");
    EXPECT_FALSE(Module_Global::isFadeIn());
}

TEST_F(GlobalTest, ReturnCallbacksAreKeptOnceAtTheirLatestPlace) {
    std::vector<int> calls;
    // The two variables serve only as identities: their addresses differ, and that is what tells
    // the two handlers apart. Their values play no part.
    static const int a = 0, b = 0;
    const auto ha = core::Handler::Bind(&a, &a, [&] { calls.push_back(1); });
    const auto hb = core::Handler::Bind(&b, &b, [&] { calls.push_back(2); });
    Module_Global::AddReturnCallback(ha);
    Module_Global::AddReturnCallback(hb);
    Module_Global::AddReturnCallback(ha);
    // Adding the first handler again moved it behind the second, so it runs last and only once: 2,
    // then 1.
    Module_Global::OnGlobalReturnButton();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

// Follows three batches of awards: the first is shown, the second waits its turn, and the third
// has no item with a record and never enters the queue. The waiting batch is expected after the
// rows have gone and a further pause has passed.
TEST_F(GlobalTest, AwardBatchesFollowEachOtherOneSecondAfterTheLastRow) {
    Events();
    // Builds one award. The item number decides whether it can be shown, and the count is what the
    // label displays.
    auto item = [](uint16_t id, uint32_t n) {
        auto p = std::make_shared<net::PItem2>();
        p->itemTypeId = id;
        p->num = n;
        p->star = 4;
        return p;
    };
    // The rows rise and fade for the configured times, then hide themselves.
    auto& config = boot::GeneralConfigInfo::defaultConfig();
    config->awd_moveup_all = config->awd_hidden_start = config->awd_hidden_all = 0.4f;
    // Item 99 is not in the table and is left out, so three awards remain. They fill two rows:
    // counts 5 and 1 in the first, count 2 alone in the second.
    global->ShowAwardmes({item(1, 5), item(99, 1), item(3, 1), item(2, 2)});
    global->ShowAwardmes({item(2, 1)});
    global->ShowAwardmes({item(99, 1)});  // no record: dropped
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventShowawardmes"), 1);
    // Only the second batch is waiting. The first is already on display.
    EXPECT_EQ(global->queuedAwards(), 1u);
    Seconds(0.3f);
    EXPECT_EQ(W()->length, -1) << "two rows placed";
    EXPECT_TRUE(W()->clone_award[0]->activeSelf() && W()->clone_award[1]->activeSelf());
    // The earlier row stands higher on the screen than the later one.
    EXPECT_GT(W()->clone_award[0]->transform()->localPosition().y, W()->clone_award[1]->transform()->localPosition().y);
    // Returns a dash for a label that is missing or hidden, so an unused label can be told from
    // one with an empty text.
    const auto text = [&](int row, const char* path) {
        auto t = W()->clone_award[static_cast<std::size_t>(row)]->Find(path);
        return t && t->activeSelf() ? t->GetComponent<engine::Text>()->text() : std::string("-");
    };
    // Each label is the item's name (none here: the items have no name texts), a cross and the count.
    EXPECT_EQ(text(0, "Text1"),
              "\xC3\x97"
              "5");
    // The count stands in a string piece of its own because a digit directly after the escape
    // would be read as part of the hex number.
    EXPECT_EQ(text(0, "Text2"),
              "\xC3\x97"
              "1");
    EXPECT_EQ(text(1, "Text1"),
              "\xC3\x97"
              "2");
    EXPECT_EQ(text(1, "Text2"), "-") << "a row of one award";
    // One second after the start the rows have finished and hidden themselves, but the second
    // batch has not begun. It is checked for after 0.4 seconds more.
    Seconds(0.7f);
    EXPECT_FALSE(W()->clone_award[0]->activeSelf() || W()->clone_award[1]->activeSelf()) << "risen, faded, hidden";
    Seconds(0.4f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventShowawardmes"), 2);
    EXPECT_EQ(global->queuedAwards(), 0u);
    // The times were changed in the shared default configuration, so the built-in values are put
    // back for whatever runs next.
    config = boot::GeneralConfigInfo::BuiltIn();
}

TEST_F(GlobalTest, MarqueeQueuesNoticesAndClosesAfterTheLast) {
    Events();
    global->ReceiveNotice("one");
    global->ReceiveNotice("two");
    // Two notices were received but at most one is still stacked, as the first is taken for
    // display at once.
    EXPECT_LE(global->noticeStack().size(), 1u);
    // The marquee's texts report as they scroll: the second starts once the first has moved its width.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (events.empty() && std::chrono::steady_clock::now() < deadline) Frames(1);
    // The loop above also ends when its twenty seconds of real time run out. No closing event has
    // been recorded then, and the count below fails instead of the test hanging.
    EXPECT_TRUE(global->noticeStack().empty());
    EXPECT_GE(std::count(events.begin(), events.end(), "EventCloseShowNotice"), 1);
    EXPECT_LE(global->noticeIndex(), 0);
    EXPECT_FALSE(global->notic_play());
    EXPECT_FALSE(W()->m_paomadeng->activeSelf());
}

// The setting packet lists times as seconds of the day, read in pairs of start and end. The test
// builds its pairs around the current time of day, so it does not depend on when it runs.
TEST_F(GlobalTest, RankedHoursIncludeBothEnds) {
    EXPECT_FALSE(Module_Global::IsStayLoLTime()) << "no settings yet";
    auto settings = net::PacketObject::Create<net::ScSystemSetting>();
    settings->rankPvpTimes = {3600, 7200, 9000};
    global->_Packet(*settings);
    const int32_t now = util::TimeFunctions::GetTimeOfDay();
    // Start and end are the same second, so this matches only if both ends belong to the period.
    settings->rankPvpTimes = {static_cast<uint32_t>(now), static_cast<uint32_t>(now)};
    global->_Packet(*settings);
    EXPECT_TRUE(Module_Global::IsStayLoLTime());
    // The start lies one second after the end. The pair is not taken as a period that runs over
    // midnight.
    settings->rankPvpTimes = {static_cast<uint32_t>(now + 1), static_cast<uint32_t>(now)};
    global->_Packet(*settings);
    EXPECT_FALSE(Module_Global::IsStayLoLTime()) << "an end below its start matches nothing";
}

// There is one message box for all callers. A new request takes it over, and the earlier caller is
// told false so that it does not wait for ever.
TEST_F(GlobalTest, ASecondMessageBoxAnswersTheFirstWithFalse) {
    std::vector<std::string> answers;
    Module_Global::ShowMessageBox("first",
                                  [&](bool ok) { answers.push_back(std::string("first:") + (ok ? "1" : "0")); });
    // Called with a content only, the box takes its title from text 9, row 2.
    EXPECT_EQ(W()->m_messageBoxTitle->text(), "9:2");
    Module_Global::ShowMessageBox("t", "second",
                                  [&](bool ok) { answers.push_back(std::string("second:") + (ok ? "1" : "0")); });
    EXPECT_EQ(W()->m_messageBoxContent->text(), "second");
    // This answer reaches the second caller alone. The first was answered when the box was taken
    // over, hence "first:0" before "second:1".
    W()->OnMessageBoxCallback(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:0", "second:1"}));
}

// The visibility of the layer's parts can be read as one number and put back later from that
// number. The canvas order is set apart from it and has to be reset by its own call.
TEST_F(GlobalTest, TheLayerStateIsOneInteger) {
    // An order that none of the calls below produces, so a later change can be told from a value
    // that was there before.
    W()->m_globalCanvas->sortingOrder = 5;
    Module_Global::ShowGlobalLayerDefault(1, false);
    EXPECT_EQ(Module_Global::GetGlobalLayerShowState(), 83);
    // Changes the layer after the state was read, so the restore below has something to undo.
    Module_Global::ShowGlobalLayerDefault(0, true);
    Module_Global::SetGlobalLayerIndex(0);
    EXPECT_EQ(W()->m_globalCanvas->sortingOrder, 1);
    Module_Global::RestoreGlobalLayerState(83);
    // After the restore the layer and its return button are visible again, and the avatar and the
    // right bar are hidden, as they were when 83 was read.
    EXPECT_TRUE(W()->m_globalLayer->activeSelf());
    EXPECT_TRUE(W()->m_return->activeSelf());
    EXPECT_FALSE(W()->m_avatar->activeSelf());
    EXPECT_FALSE(W()->m_rightBar->activeSelf());
    EXPECT_EQ(W()->m_globalCanvas->sortingOrder, 1) << "the order is not restored";
    Module_Global::SetGlobalLayerIndex(-1);
    EXPECT_EQ(W()->m_globalCanvas->sortingOrder, 3) << "the template's order";
    // Mode 2 hides the whole layer, where modes 0 and 1 choose between its parts.
    Module_Global::ShowGlobalLayerDefault(2, false);
    EXPECT_FALSE(W()->m_globalLayer->activeSelf());
}

TEST_F(GlobalTest, AnUnansweredInvitationClosesAfterFifteenSecondsOfGameTime) {
    W()->Be_invation();
    EXPECT_TRUE(W()->mesbox->activeSelf());
    // 14.5 seconds are 290 steps, just short of the limit, and one second more takes the total to
    // 15.5. The two checks together hold the limit between these values.
    Seconds(14.5f);
    EXPECT_TRUE(W()->mesbox->activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(W()->mesbox->activeSelf());
    EXPECT_FALSE(W()->is_be_invate);
}

// The kind of item, whether it is owned and whether buttons are allowed decide which of the two
// tip panels opens. The second half drives the use counter from 1 to its maximum and checks that
// the buttons at either end switch off.
TEST_F(GlobalTest, ItemTipsOfferTheirButtonsByKindAndTheStepperStaysInRange) {
    // A rune never offers buttons: the plain tip.
    global->UpdateGlobalTip(3);
    EXPECT_TRUE(W()->m_noUseTipPanel->activeSelf());
    EXPECT_FALSE(W()->m_usePlane->activeSelf());
    // A useable item not owned: the action tip without its use area, the use label by sub-type.
    global->UpdateGlobalTip(1);
    // Opening the action tip also has to close the plain tip's counterpart state left by the rune
    // before it, as both share one layer.
    EXPECT_TRUE(W()->m_usePlane->activeSelf());
    EXPECT_FALSE(W()->m_useArea->activeSelf());
    EXPECT_EQ(W()->m_useBtnText->text(), "200:23");
    // Item 1 has no compose number in its record, so there is nothing to make from it.
    EXPECT_FALSE(W()->m_compBtn->gameObject()->activeSelf());
    // Five owned (the bag is not built): the stepper counts within them.
    W()->PrepareUse(5);
    W()->m_useArea->SetActive(true);
    EXPECT_EQ(W()->m_useCount->text(), "1");
    // At 1 the minus button is off and at 5 the plus button is, so the count cannot leave the
    // range from 1 to the number owned.
    EXPECT_FALSE(W()->m_minusBtn->interactable());
    EXPECT_TRUE(W()->m_addBtn->interactable());
    W()->m_maxBtn->Click();
    EXPECT_EQ(W()->m_useCount->text(), "5");
    EXPECT_FALSE(W()->m_addBtn->interactable());
    EXPECT_TRUE(W()->m_minusBtn->interactable());
    // Pressing plus at the maximum changes nothing: the label stays at 5.
    W()->m_addBtn->Click();
    EXPECT_EQ(W()->m_useCount->text(), "5");

    // The use button closes the tip whatever it sends; without a bag item it sends nothing.
    W()->m_useBtn->Click();
    EXPECT_FALSE(W()->m_globalTip->activeSelf());

    // The same item as before, now with the flag that forbids buttons, so the plain panel opens in
    // place of the action panel.
    global->UpdateGlobalTip(1, true);
    EXPECT_TRUE(W()->m_noUseTipPanel->activeSelf()) << "forced without buttons";
    EXPECT_FALSE(W()->m_usePlane->activeSelf());
}

// The item tip and the skill tip fill the same content widget. Whatever one of them showed, such
// as the drop button, must therefore be switched off by the other when it does not apply.
TEST_F(GlobalTest, TipsFillTheirContentWidgetAndTheSkillTipHasNoDropButton) {
    // An item with drop sources: the plain tip's content shows it, with the drop button that opens the sources.
    global->UpdateGlobalTip(2, true, true);
    auto content = W()->m_noUseTipPanel->GetComponent<items::ExpTipItem>();
    ASSERT_TRUE(content) << "added when the template lacks it";
    EXPECT_EQ(content->_itemTypeId, 2);
    // The button is clicked below, so a missing one has to end the test here.
    ASSERT_TRUE(content->dropBtn);
    EXPECT_TRUE(content->dropBtn->gameObject()->activeSelf());
    content->dropBtn->Click();
    EXPECT_TRUE(W()->m_dropPlane->activeSelf());
    // Without sources the drop button stays hidden even when asked for.
    global->UpdateGlobalTip(1, true, true);
    // The widget is the same object as before and its button was visible for item 2, so item 1 has
    // to hide it actively.
    EXPECT_FALSE(content->dropBtn->gameObject()->activeSelf());

    // A pet skill: the plain tip, its name in the cell, no drop button.
    auto skill = std::make_shared<pet::PetSkill::Skill>();
    skill->skillID = 5;
    skill->skillName = 204;
    skill->buffs = std::vector<int32_t>{999};  // not in the buff table: logged, no text
    global->UpdateGlobalTip(2, true, true);
    // The tip of item 2 was opened just before, which leaves the drop button visible. Only then
    // does its absence after this call show that the skill tip turned it off.
    pet::Module_Pet::UpdateSkillTip(skill, 2);
    EXPECT_TRUE(W()->m_noUseTipPanel->activeSelf());
    EXPECT_FALSE(content->dropBtn->gameObject()->activeSelf());
    auto name = W()->m_noUseTipPanel->Find("middle/name");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->activeSelf());
    // The name comes from text 204, the number given as skillName, and its first row.
    EXPECT_EQ(name->GetComponent<engine::Text>()->text(), "204:0");
    EXPECT_FALSE(W()->m_noUseTipPanel->Find("middle/numberdi")->activeSelf()) << "only the icon and the name";
    EXPECT_EQ(content->tip_text->text(), "");
}

// The panel compares the owned material with the compound's demand and offers the button only when
// there is enough. The bag, equipment and pet modules are created because the counts and the check
// for an owned pet come from them.
TEST_F(GlobalTest, TheComposePanelCountsTheMaterialAndMakesNoSecondPet) {
    auto equip = core::Module::Create<items::Module_Equip>("module_equip");
    core::Module::Create<items::Module_Cangku>("module_cangku");
    auto pets = core::Module::Create<pet::Module_Pet>("module_pet");
    // Puts a stack into the bag by way of the packet the server would send, so the counts take the
    // same path as in play.
    const auto give = [&](uint64_t id, uint16_t type, uint32_t num) {
        auto m = net::PacketObject::Create<net::ScRoleAddItem>();
        m->itemId = id;
        m->itemTypeId = type;
        m->num = num;
        equip->_Packet(*m);
    };
    // 3 of 5: red counts and no compose.
    give(1, 23, 3);
    global->UpdateGlobalTip(23);
    ASSERT_TRUE(W()->m_compBtn->gameObject()->activeSelf());
    W()->m_compBtn->Click();
    EXPECT_TRUE(W()->m_compPlane->activeSelf());
    EXPECT_FALSE(W()->m_usePlane->activeSelf());
    // The number of the compound row, found through the compose value of item 23.
    EXPECT_EQ(equip->Compose_ID(), 8);
    EXPECT_EQ(W()->m_compOwned->text(), "3");
    EXPECT_EQ(W()->m_compNeeded->text(), "5");
    // The colour shows the shortage: no green part makes the number red, while a full green part
    // below belongs to white.
    EXPECT_EQ(W()->m_compOwned->color().g, 0.0f);
    EXPECT_FALSE(W()->m_compSure->interactable());
    // 5 of 5, opened by the module's request: white counts, the button composes.
    give(2, 23, 2);
    global->UpdateComposeTip(23);
    // The two stacks of the same item, 3 and 2, are added up to 5.
    EXPECT_EQ(W()->m_compOwned->text(), "5");
    EXPECT_EQ(W()->m_compOwned->color().g, 1.0f);
    EXPECT_TRUE(W()->m_compSure->interactable());
    // The answer: the tip layer goes; a pet made is told.
    auto done = net::PacketObject::Create<net::ScRoleItemCompose>();
    // A result of 0 is the answer for success, on which the tip closes.
    done->result = 0;
    auto made = net::PacketObject::Create<net::PItem2>();
    made->itemTypeId = 21;
    done->items.push_back(made);
    equip->_Packet(*done);
    EXPECT_FALSE(W()->m_globalTip->activeSelf());

    // A pet the player has already is not made again: the toast, no panel.
    net::PItem owned;
    owned.itemTypeId = 21;
    owned.num = 1;
    // Adds the pet directly, without a server answer. The check below makes sure that it is known
    // before the panel is tried.
    pets->AddPet(owned, false);
    ASSERT_TRUE(pets->GetPet(21));
    // Item 20 leads through compound 7 to pet 21, the one just added. The click must then leave
    // the action tip in place and not open the compose panel.
    global->UpdateGlobalTip(20);
    W()->m_compBtn->Click();
    EXPECT_FALSE(W()->m_compPlane->activeSelf());
    EXPECT_TRUE(W()->m_usePlane->activeSelf());
}

// Results shown while the panel is already open share it, so each brings its own callback and all
// of them wait for the one closing.
TEST_F(GlobalTest, DecomposeResultsShownTogetherAreAllAnsweredInOrderWhenThePanelCloses) {
    std::vector<int> hidden;
    global->ShowItemDecomposeInfo(1, 2, 3, [&] { hidden.push_back(1); });
    global->ShowItemDecomposeInfo(1, 2, 4, [&] { hidden.push_back(2); });
    EXPECT_TRUE(W()->m_decompose->activeSelf());
    EXPECT_TRUE(hidden.empty());
    W()->HideDecomposeInfo();
    EXPECT_EQ(hidden, (std::vector<int>{1, 2}));
    EXPECT_FALSE(W()->m_decompose->activeSelf());
    // Closing again finds no waiting callbacks, since the first closing emptied the list.
    W()->HideDecomposeInfo();
    EXPECT_EQ(hidden.size(), 2u) << "each once";
}

TEST_F(GlobalTest, TheOverlayFollowsThePlayerAndTheModulesItHearsByName) {
    // Combat power: equal values show nothing; a rise floats its difference and counts to the new value.
    W()->SetCombatFight(100, 100);
    EXPECT_FALSE(W()->m_combatEffective->activeSelf());
    // The new value comes first and the old one second, so the difference is 1200 minus 1000,
    // shown as "+200".
    W()->SetCombatFight(1200, 1000);
    EXPECT_TRUE(W()->m_combatEffective->activeSelf());
    Seconds(0.5f);
    EXPECT_EQ(W()->m_fightValue->text(), "1200");
    // The rising text may be any of several children, so the active ones are searched for the
    // expected difference instead of relying on a position.
    bool floated = false;
    for (const auto& c : W()->m_fightUpNode->children())
        if (c->activeSelf())
            if (auto t = c->GetComponent<engine::Text>()) floated = floated || t->text() == "+200";
    EXPECT_TRUE(floated);

    // The exp buff list: the button follows it; only a tapped list opens the buff's tip, of item 0 for an unknown id.
    W()->UpdateExpBuff(true, nullptr);
    EXPECT_TRUE(W()->m_buff->activeSelf());
    EXPECT_EQ(Window_Global::ExpBuffItem(2), 622);
    EXPECT_EQ(Window_Global::ExpBuffItem(7), 0);
    W()->UpdateExpBuff(false, nullptr);
    EXPECT_FALSE(W()->m_buff->activeSelf());

    // The guide's and the story's events by module name: the story mask opens and closes.
    auto guide = core::Module::Create<GuideStandIn>("module_guide");
    guide->DispatchModuleEvent("EventWillTriggerGuideStory");
    EXPECT_TRUE(W()->m_storyMask->gameObject()->activeSelf());
    guide->DispatchModuleEvent("EventTriggerDifferentGuideStory");
    EXPECT_FALSE(W()->m_storyMask->gameObject()->activeSelf());
    guide->Destroy();
}

TEST_F(GlobalTest, DropSourcesListTheOpenOnesFirstAndLeadWhereTheySay) {
    // The guide's unlock table has function 3, which this role has not unlocked; the campaign has no data yet,
    // so no stage is a source (the campaign's own tests list those).
    auto guide = core::Module::Create<guide::Module_Guide>("module_guide");
    // An empty list means that the role has unlocked none of the table's functions, so a window
    // tied to one of them counts as closed.
    guide->InitUnlockFunctions({});
    // The record of item 2 names window 3 first and window 5 second. The result turns them round
    // because only 5 is open, and the final "-1" adds no entry.
    const auto& list = global->GetDropJump(2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].windowType, 5) << "an open window before a closed one";
    // The label is the number after the dash in "5-2", and the description is row 0 of the text
    // that drop window 5 names.
    EXPECT_EQ(list[0].lable, 2);
    EXPECT_EQ(list[0].desc, "233:0");
    EXPECT_TRUE(list[0].open);
    EXPECT_EQ(list[1].windowType, 3);
    EXPECT_FALSE(list[1].open) << "its function is locked";

    W()->SetjumpInfo(2);
    EXPECT_TRUE(W()->m_dropPlane->activeSelf());
    EXPECT_TRUE(W()->m_dropList->activeSelf());
    EXPECT_FALSE(W()->m_noSources->activeSelf());
    EXPECT_EQ(W()->m_dropView->dataCount(), 2);
    // Item 1 names no sources, so the list gives way to the notice that there are none.
    W()->SetjumpInfo(1);
    EXPECT_FALSE(W()->m_dropList->activeSelf());
    EXPECT_TRUE(W()->m_noSources->activeSelf());

    // A purchase source opens its panel, which hides the drop sources.
    global::DropInfo buy;
    // Fills in by hand what a chosen entry of the source list would hold. The open flag is set
    // because the skip is meant to be carried out.
    buy.windowType = 103;
    buy.wName = "3";
    buy.open = true;
    global->DropSkip(buy);
    EXPECT_TRUE(W()->exchangePanel->activeSelf());
    EXPECT_TRUE(W()->other_contentTip->activeSelf()) << "the gold panel";
    EXPECT_FALSE(W()->m_dropPlane->activeSelf());
}

// The welfare window is a source only for an activity the player has.
TEST_F(GlobalTest, AWelfareDropSourceIsOpenOnlyForAnActivityThePlayerHas) {
    auto guide = core::Module::Create<guide::Module_Guide>("module_guide");
    guide->InitUnlockFunctions({});
    // The hook answers with the place of an activity in the player's list, or -1 if it is absent.
    // Here only activity 8 exists.
    Module_Announcement::Services::welfareIndex.Set([](int32_t id) { return id == 8 ? 0 : -1; });
    const auto& list = global->GetDropJump(4);
    ASSERT_EQ(list.size(), 2u);
    // Item 4 names activity 7 before 8. The one the player has moves to the front, and the other
    // is still listed as closed.
    EXPECT_EQ(list[0].lable, 8);
    EXPECT_TRUE(list[0].open);
    EXPECT_EQ(list[1].lable, 7);
    EXPECT_FALSE(list[1].open) << "no such activity";
    // The hook is static, so it is taken back before the test ends.
    Module_Announcement::Services::welfareIndex.Reset();
    guide->Destroy();
}

// The same panel opens for two reasons and explains itself with a different text row for each. The
// amounts come from the campaign module, which is filled through the packet it would get from the
// server.
TEST_F(GlobalTest, TheFatiguePanelSaysWhyItOpened) {
    // The campaign's fatigue, as the server sends it: 60 of 120, both of the day's purchases made, 10 diamonds.
    auto campaign = core::Module::Create<chase::Module_Chase>("module_chase");
    campaign->Initialize();
    auto info = net::PacketObject::Create<net::ScChaseInfo>();
    info->fatigue = 60;
    info->fatigueLimit = 120;
    // The number bought equals the limit, so none is left and the buy button has to be off,
    // whatever the player could pay.
    info->fatigueBuyNum = info->fatigueBuyLimit = 2;
    info->fatigueBuyCost = {10};
    campaign->_Packet(*info);
    global->OpenExchangeTip(global::TipType::BuyEnergencyTip, true);
    EXPECT_TRUE(W()->energy_contentPanel->activeSelf());
    EXPECT_TRUE(W()->m_exContent->gameObject()->activeSelf());
    EXPECT_EQ(W()->m_exContentTip->text(), "204:18") << "opened because fatigue ran short";
    EXPECT_FALSE(W()->m_exBuy->interactable());
    // The flag is now false, meaning that the player opened the panel without running short, and
    // the text changes from row 18 to row 6.
    global->OpenExchangeTip(global::TipType::BuyEnergencyTip, false);
    EXPECT_EQ(W()->m_exContentTip->text(), "204:6");
    campaign->Destroy();
}

// Vitality (item 15) has no record here: the panel says so in the log and still shows the amount.
TEST_F(GlobalTest, APurchaseCellWithoutItsItemRecordIsLogged) {
    auto campaign = core::Module::Create<chase::Module_Chase>("module_chase");
    campaign->Initialize();
    auto info = net::PacketObject::Create<net::ScChaseInfo>();
    info->fatigue = 60;
    info->fatigueLimit = 120;
    info->fatigueBuyCost = {10};
    campaign->_Packet(*info);
    std::vector<std::string> log;
    // The sink writes into a local list, so it has to be removed before the list goes out of
    // scope.
    core::Platform::log.Set([&log](core::LogSeverity, const std::string& line) { log.push_back(line); });
    global->OpenExchangeTip(global::TipType::BuyEnergencyTip, false);
    EXPECT_TRUE(LoggedIn(log, "item 15 has no record"));
    // The gain shown is 60, written after the cross, although the record that would give the
    // item's name and icon is absent.
    EXPECT_EQ(W()->m_exGain->text(),
              "\xC3\x97"
              "60")
        << "the amount still shows";
    core::Platform::log.Reset();
    campaign->Destroy();
}

// A hunt remembers what the player is short of and leads to a way of getting it. The item record
// decides which: a price leads to the exchange, and no price leads to the item's tip.
TEST_F(GlobalTest, AHuntShowsTheItemsSourcesOrTheExchangeAndEndsWithoutWindowsToRestore) {
    std::vector<int32_t> exchanged;
    // Catches the request for the exchange window and keeps its three numbers: the item, the
    // amount wanted and the amount owned.
    Module_Global::Services::openExchange.Set([&](int32_t item, int32_t demand, int32_t own) {
        exchanged = {item, demand, own};
    });  // not built
    // A reference to the module's own record, so the checks below see each change without fetching
    // it again.
    auto& hunt = global->targetMatrial();
    // Too few of an item with a diamond price: the exchange window.
    global->SetTargetMatrial(2, 5, 7, {}, false);
    EXPECT_TRUE(hunt.isProcess);
    // Five of item 2 are wanted and none is in the bag, so the own count is 0.
    EXPECT_EQ(exchanged, (std::vector<int32_t>{2, 5, 0}));
    // An item without a price: its tip, whose drop-source button shows only for an item with sources.
    global->SetTargetMatrial(1, 5, 7, {}, false);
    EXPECT_TRUE(W()->m_usePlane->activeSelf());
    EXPECT_FALSE(W()->m_canUseDrop->gameObject()->activeSelf()) << "item 1 has no sources";
    // Finished but with no windows saved: nothing to restore; a clear keeps the count.
    hunt.isFinish = true;
    // The hunt is marked as finished, yet the answer is false because no windows were saved to go
    // back to.
    EXPECT_FALSE(hunt.ConditionFinish());
    hunt.Clear();
    EXPECT_FALSE(hunt.isProcess);
    EXPECT_EQ(hunt.itemId, 0);
    EXPECT_EQ(hunt.targetCount, 5);
}

// The rune module is not built: a stand-in whose star table tops out at level 10 and star 5, recording what the
// rune tip asks of it; and the log.
class RuneTipTest : public GlobalTest {
protected:
    using Services = Module_Global::Services;
    using RunePtr = std::shared_ptr<net::PItem>;

    // Runs the common setup first, because the hooks belong to services that it prepares. Each
    // hook turns its call into a short line of text, so that a test can compare calls, arguments
    // and order at once.
    void SetUp() override {
        GlobalTest::SetUp();
        Services::runeStarTop.Set([] { return Services::RuneStarTop{10, 5}; });
        Services::runeAttrInfo.Set(
            [this](const std::shared_ptr<engine::GameObject>& card, const RunePtr& rune, bool isEquip) {
                // The line names the half that was filled, the rune and whether it is worn, as in
                // "attr noEquipRune 1 0".
                calls.push_back("attr " + card->name() + " " + std::to_string(rune->itemId) + " " +
                                std::to_string(isEquip));
            });
        Services::runeDressData.Set([this](const RunePtr& rune, bool isAdd) {
            calls.push_back("dress " + std::to_string(rune->itemId) + " " + std::to_string(isAdd));
        });
        Services::runeIntentifyItem.Set([this](const RunePtr& rune, bool isInRune) {
            calls.push_back("intentify " + std::to_string(rune->itemId) + " " + std::to_string(isInRune));
        });
        // The log is kept apart from the calls, since the tests count warnings and template loads
        // in it.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    }
    // Makes a rune with the nested growth data that the tip reads. Type 3 is the item recorded as
    // a rune in the tables above, and the number identifies the rune in the recorded calls.
    static RunePtr Rune(uint64_t id, uint8_t level, uint8_t star) {
        auto r = net::PacketObject::Create<net::PItem>();
        r->itemId = id;
        r->itemTypeId = 3;
        r->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        r->growAttr->runeAttr = net::PacketObject::Create<net::PRuneAttr>();
        r->growAttr->runeAttr->level = level;
        r->growAttr->runeAttr->star = star;
        return r;
    }
    // Gives a button's place as a pair, which can be compared with the expected positions
    // directly.
    static std::pair<float, float> At(const std::shared_ptr<engine::Button>& b) {
        const auto p = b->gameObject()->rectTransform()->anchoredPosition();
        return {p.x, p.y};
    }
    static bool Shown(const std::shared_ptr<engine::Button>& b) { return b->gameObject()->activeSelf(); }

    std::vector<std::string> calls, lines;
};

// The tip has one half for a rune from the bag and one for a worn rune, and shows a half only if
// its rune is given. The mode decides whether the equip and unload buttons appear, and with them
// where the strengthen buttons stand.
TEST_F(RuneTipTest, HalvesFollowTheRunesGivenAndTheButtonsTheMode) {
    const auto bag = Rune(1, 3, 2), worn = Rune(2, 4, 2);
    using Pos = std::pair<float, float>;
    // With two buttons in a half, strengthen moves to the left. Alone it stands in the centre.
    const Pos left{-100.0f, -214.0f}, centre{0.0f, -214.0f};
    // A rune tapped in the bag goes through the bag's hook; the rest are the event as the services raise it. The
    // bad mode follows the rune window's layout, so it must lay the buttons out afresh.
    enum From { Bag, Event };
    // The cases share one overlay and run in this order, so each also has to undo the layout of
    // the case before it.
    const struct Case {
        const char* what;
        From from;
        RunePtr noware, aLoad;
        // The mode travels with the event as an untyped value, which is why a case can hold a
        // string. The two cases that come from the bag leave it empty, as the hook takes no mode.
        std::any mode;
        bool dressButtons;
        Pos newStrengthen, wornStrengthen;
    } cases[] = {
        {"the rune window's comparison", Event, bag, worn, 1, true, left, Pos{-100.0f, -211.0f}},
        {"a mode that is no number: the bag's", Event, bag, nullptr, std::string("bag"), false, centre, centre},
        {"a bag rune tapped in the bag", Bag, bag, nullptr, {}, false, centre, centre},
        {"a worn rune tapped in the bag", Bag, nullptr, worn, {}, false, centre, centre},
        {"neither rune", Event, nullptr, nullptr, 0, false, centre, centre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the calls of the current case may be compared below.
        calls.clear();
        if (c.from == Bag)
            items::Window_Cangku::Services::showRuneTip(c.aLoad ? c.aLoad : c.noware, c.aLoad != nullptr);
        else global->DispatchModuleEvent(Module_Global::EventShowRuneDtail, c.noware, c.aLoad, c.mode);
        EXPECT_TRUE(W()->m_globalTip->activeSelf());
        EXPECT_TRUE(W()->m_runeTip->activeSelf());
        EXPECT_FALSE(W()->m_noUseTipPanel->activeSelf());
        // A half for each rune given, filled with it: the worn one as worn.
        EXPECT_EQ(W()->m_noEquipRune->activeSelf(), c.noware != nullptr);
        EXPECT_EQ(W()->m_alreadyEquipRune->activeSelf(), c.aLoad != nullptr);
        // The expected calls are built from the runes given. The bag rune comes first, so the
        // order of filling is checked too.
        std::vector<std::string> filled;
        if (c.noware) filled.push_back("attr noEquipRune " + std::to_string(c.noware->itemId) + " 0");
        if (c.aLoad) filled.push_back("attr alreadyEquipRune " + std::to_string(c.aLoad->itemId) + " 1");
        EXPECT_EQ(calls, filled);
        EXPECT_EQ(Shown(W()->m_newRuneEquip), c.dressButtons);
        EXPECT_EQ(Shown(W()->m_wornRuneUnload), c.dressButtons);
        EXPECT_EQ(At(W()->m_newRuneStrengthen), c.newStrengthen);
        EXPECT_EQ(At(W()->m_wornRuneStrengthen), c.wornStrengthen);
    }
    // Just one of the cases passes a mode that is not a number, so there is one warning.
    EXPECT_EQ(CountLoggedIn(lines, "rune tip mode \"bag\" is not a number"), 1);
    global->ShowRuneTip(bag, worn, 1);
    // Equip and unload mirror the strengthen button on the other side of the centre, 100 to the
    // right.
    EXPECT_EQ(At(W()->m_newRuneEquip), (Pos{100.0f, -214.0f}));
    EXPECT_EQ(At(W()->m_wornRuneUnload), (Pos{100.0f, -214.0f}));
    auto label = W()->m_newRuneEquip->gameObject()->Find("Text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "200:18");
}

// Presses every button of the tip in both modes and compares the one call that must follow. The
// dress call carries 1 for putting on and 0 for taking off, and the strengthen call carries
// whether the rune window is already open.
TEST_F(RuneTipTest, EachButtonReachesTheRuneModuleOnceAndClosesTheTip) {
    const auto bag = Rune(1, 3, 2), worn = Rune(2, 4, 2);
    using W_ = Window_Global;
    const struct Case {
        const char* what;
        int32_t mode;
        // A pointer to a member, so the table can name the button without holding an overlay that
        // does not exist yet.
        std::shared_ptr<engine::Button> W_::*button;
        std::string call;  // empty: the button cannot be pressed
        bool opensRuneWindow;
    } cases[] = {
        {"equip", 1, &W_::m_newRuneEquip, "dress 1 1", false},
        {"unload", 1, &W_::m_wornRuneUnload, "dress 2 0", false},
        {"strengthen in the rune window", 1, &W_::m_newRuneStrengthen, "intentify 1 1", false},
        {"the worn rune's strengthen in the rune window", 1, &W_::m_wornRuneStrengthen, "intentify 2 1", false},
        {"strengthen from the bag", 0, &W_::m_newRuneStrengthen, "intentify 1 0", true},
        {"the worn rune's strengthen from the bag", 0, &W_::m_wornRuneStrengthen, "intentify 2 0", true},
        {"equip, hidden in the bag", 0, &W_::m_newRuneEquip, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown twice: the handlers are replaced, so one press is one call.
        global->ShowRuneTip(bag, worn, c.mode);
        global->ShowRuneTip(bag, worn, c.mode);
        // Showing the tip has itself recorded calls that fill the halves. They are dropped so that
        // only the press counts.
        calls.clear();
        lines.clear();
        // Click reports whether the press was accepted. The hidden button refuses it, and then
        // there is no call and the tip stays open.
        EXPECT_EQ((W().get()->*c.button)->Click(), !c.call.empty());
        EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        EXPECT_EQ(W()->m_globalTip->activeSelf(), c.call.empty());
        // Only the bag's strengthen asks for the rune window, whose template is then loaded.
        Frames(1);
        // From the bag the rune window has to be opened first, which shows as a template load in
        // the log. In the rune window's own mode no load may appear.
        EXPECT_EQ(CountLoggedIn(lines, "Loading window_rune [template]") > 0, c.opensRuneWindow);
    }
}

// A rune is at the top only when level and star have both reached the table's highest values, here
// 10 and 5. Level 10 with star 4 can still grow, and 12 with 6, beyond the table, cannot.
TEST_F(RuneTipTest, StrengthenIsDisabledAtTheTopAndWithoutAStarTable) {
    const struct Case {
        uint8_t level, star;
        bool grows;
    } cases[] = {{9, 5, true}, {10, 5, false}, {10, 4, true}, {12, 6, false}};
    for (const auto& c : cases) {
        // The numbers are turned into int because an eight-bit value would be printed as a
        // character.
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << ", star " << int(c.star));
        global->ShowRuneTip(Rune(1, c.level, c.star), nullptr, 1);
        EXPECT_EQ(W()->m_newRuneStrengthen->interactable(), c.grows);
        // A rune at the top keeps no handler from the tip before.
        calls.clear();
        // Raises the event directly, past the check whether the button can be pressed. This shows
        // that the handler itself is gone and not merely covered by a disabled button.
        W()->m_newRuneStrengthen->onClick.Invoke();
        EXPECT_EQ(calls.size(), c.grows ? 1u : 0u);
    }
    // Without the star table no rune can be told below the top.
    Services::runeStarTop.Reset();
    // Level 1 and star 1 would be far below the top, yet without a table the button is off.
    global->ShowRuneTip(nullptr, Rune(2, 1, 1), 0);
    EXPECT_FALSE(W()->m_wornRuneStrengthen->interactable());
    calls.clear();
    W()->m_wornRuneStrengthen->onClick.Invoke();
    EXPECT_TRUE(calls.empty());
    // Missing the table affects only the button. The tip itself is still shown.
    EXPECT_TRUE(W()->m_globalTip->activeSelf());
}

// These rules are pure functions, so no overlay is needed. For gold the arguments are the diamonds
// owned, the price, the purchases made and the limit; for fatigue they are the purchases left, the
// diamonds and the price.
TEST(PurchaseRules, BuyButtonsStopAtTheDayLimit) {
    EXPECT_TRUE(Window_Global::CanBuyGold(10, 10, 2, 3));
    EXPECT_TRUE(Window_Global::CanBuyGold(10, 10, 3, 3)) << "a count equal to the limit still buys gold";
    EXPECT_FALSE(Window_Global::CanBuyGold(10, 10, 4, 3));
    EXPECT_FALSE(Window_Global::CanBuyGold(9, 10, 0, 3));
    // A limit of 0 does not stop the purchase, even after 50 of them, while with a limit of 3 the
    // count of 4 is refused.
    EXPECT_TRUE(Window_Global::CanBuySweep(50, 0));
    EXPECT_FALSE(Window_Global::CanBuyFatigue(0, 100, 10)) << "none left, whatever the diamonds";
    EXPECT_TRUE(Window_Global::CanBuyFatigue(1, 10, 10));
    EXPECT_FALSE(Window_Global::CanBuyFatigue(1, 9, 10));
    EXPECT_TRUE(Window_Global::CanBuySweep(3, 3)) << "sweeps count as gold does";
    EXPECT_FALSE(Window_Global::CanBuySweep(4, 3));
    const std::vector<int> prices{10, 20};
    // A count beyond the end of the list keeps the last price, so with two prices the count 3
    // still costs 20.
    EXPECT_EQ(Window_Global::PriceAt(prices, 3), 20);
    EXPECT_EQ(Window_Global::PriceAt(prices, 0), 10);
}

// Checks the helpers that take a bulletin's text apart: the key of its read mark, the names
// allowed for its picture, its go target and the split of its content into fields.
TEST(Bulletins, KeysImagesAndGoTargets) {
    // Both pairs would give 123 if the two numbers were simply joined, and two bulletins would
    // then share one read mark.
    EXPECT_NE(Module_Announcement::ReadKey(1, 23), Module_Announcement::ReadKey(12, 3));
    EXPECT_TRUE(Module_Announcement::IsSafeAssetName("act_01"));
    for (const char* bad : {"../x", "a/b", "a.png", ""}) EXPECT_FALSE(Module_Announcement::IsSafeAssetName(bad)) << bad;
    EXPECT_EQ(Module_Announcement::GoTarget("17-2"), std::make_pair(17, 2));
    // Without a dash there is no sub-type, which is given as -1. An empty text counts as target 0.
    EXPECT_EQ(Module_Announcement::GoTarget("0"), std::make_pair(0, -1));
    EXPECT_EQ(Module_Announcement::GoTarget(""), std::make_pair(0, -1));
    net::PBulletin b;
    // The content holds its fields between ampersands, and the fourth is the picture's name. A
    // name that is refused is emptied, and the bulletin with its other fields is kept.
    b.content = "1&t&s&../evil&c&h&body";
    auto n = Module_Announcement::Change(b);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->ActivetyImg.empty());
    // With only three fields the content cannot be filled in, so no bulletin comes back.
    b.content = "1&t&s";
    EXPECT_FALSE(Module_Announcement::Change(b));
}

// Adds the announcement module to the common setup and a helper that makes bulletins for it.
class AnnouncementTest : public GlobalTest {
protected:
    void SetUp() override {
        GlobalTest::SetUp();
        ann = core::Module::Create<Module_Announcement>("module_announcement");
        ann->Initialize();
    }
    // The default content has the full set of fields with several left empty, which is enough to
    // be split. Tests that need a target or a picture replace it.
    static std::shared_ptr<net::PBulletin> Bulletin(uint16_t id, int8_t type, int8_t hot, uint32_t open, uint32_t end) {
        auto b = std::make_shared<net::PBulletin>();
        b->id = id;
        b->type = type;
        b->menuHot = hot;
        b->openTime = open;
        b->endTime = end;
        b->content = "0&title&&&&head&body";
        return b;
    }
    std::shared_ptr<Module_Announcement> ann;
};

// A bulletin counts as read if the time stored for it lies within its period, so a mark left over
// from another period does not hide a new one. Unread ones are listed only if they carry the hot
// flag.
TEST_F(AnnouncementTest, ReadMarksFollowTheStoredTimeWithinThePeriod) {
    auto& store = engine::KeyValueStore::Shared();
    // The period of these bulletins is 1000 to 2000. A mark at 2000 is still inside it, 2001 is
    // outside, and a text that is no number counts as no mark. So 1 is read, and 2 and 3 are not.
    store.SetString(Module_Announcement::ReadKey(1, 0), "2000");
    store.SetString(Module_Announcement::ReadKey(2, 0), "2001");
    store.SetString(Module_Announcement::ReadKey(3, 0), "not a time");
    auto all = net::PacketObject::Create<net::ScSystemBulletin>();
    all->bulletins = {Bulletin(1, 1, 1, 1000, 2000), Bulletin(2, 1, 1, 1000, 2000), Bulletin(3, 0, 1, 1000, 2000),
                      Bulletin(4, 0, 0, 1, 2)};
    ann->_Packet(*all);
    EXPECT_EQ(ann->NotClick(), (std::vector<int32_t>{2, 3}));
    // The type separates the two lists: bulletins 3 and 4 are activities, 1 and 2 are notices.
    ASSERT_EQ(ann->ActiveList().size(), 2u);
    // Opening bulletin 3 marks it as read, so it leaves the unread list.
    ann->ChangeList(ann->ActiveList()[0]);
    EXPECT_EQ(ann->NotClick(), (std::vector<int32_t>{2}));
    auto expire = net::PacketObject::Create<net::ScSystemBulletinExpire>();
    expire->bulletinId = 2;
    ann->_Packet(*expire);
    EXPECT_TRUE(ann->NotClick().empty());
    // The expired notice is taken from its list as well as from the unread ones, and notice 1
    // remains.
    EXPECT_EQ(ann->NoticeList().size(), 1u);
}

TEST_F(AnnouncementTest, TheRouterPreparesAFeatureWhetherItIsUnlockedOrNot) {
    // The guide's unlock table holds the PVP function, which this role has not unlocked.
    auto guide = core::Module::Create<guide::Module_Guide>("module_guide");
    guide->InitUnlockFunctions({});
    auto pvp = core::Module::Create<level::battle::Module_PVP>("module_pvp");
    pvp->Initialize();
    auto ware = core::Module::Create<items::Module_Cangku>("module_cangku");
    ware->Initialize();
    // Target 17 is the PVP lobby and 2 its sub-type. The router sets the match kind on the PVP
    // module before it finds that the window may not open, so the two results are checked
    // separately.
    ann->OpenWindow(17, 2);
    EXPECT_EQ(pvp->opType, level::battle::OpenWhichPvP::FreePvP) << "free matches, though the lobby stays shut";
    EXPECT_EQ(ann->subType, -1) << "nothing opened";
    guide->InitUnlockFunctions({17});
    // Cleared so that the next check cannot pass on the value left by the first call.
    pvp->opType = level::battle::OpenWhichPvP::None;
    ann->OpenWindow(17, 2);
    EXPECT_EQ(pvp->opType, level::battle::OpenWhichPvP::FreePvP);
    EXPECT_EQ(ann->subType, 2);
    // Set to another tab on purpose, so the check shows that the router changes it.
    ware->chickType = items::WareType::Rune;
    ann->OpenWindow(11, -1);
    EXPECT_EQ(ware->chickType, items::WareType::Prop) << "the bag opens on its item tab";
    // These targets open nothing that keeps a sub-type, so the 1 passed with them is not
    // remembered.
    for (int type : {0, 14, 51}) ann->OpenWindow(type, 1);
    EXPECT_EQ(ann->subType, -1);
    // The training level loads by the general constants' number; this level table has none, as the loader says.
    std::vector<std::string> lines;
    core::Platform::log.Set([&lines](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    // The level loader's complaint in the log carries the number it was asked for, which proves
    // that the router took it from the general constants.
    ann->OpenWindow(16, 3);
    const std::string asked =
        "Could not load level from id [" + std::to_string(boot::GeneralConfigInfo::sTrainLevel()) + "]";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(asked) != std::string::npos; }));
    for (auto m : std::initializer_list<std::shared_ptr<core::Module>>{guide, pvp, ware}) m->Destroy();
}

// Drives the real window from the packet to the screen: two activities and one notice fill two
// tabs, the first entry opens by itself, and the go button hands its target to the router.
TEST_F(AnnouncementTest, TheWindowShowsTheTabsTheDetailAndItsGoTarget) {
    Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_announcement", "window_announcement");
    auto pvp = core::Module::Create<level::battle::Module_PVP>("module_pvp");
    pvp->Initialize();
    auto all = net::PacketObject::Create<net::ScSystemBulletin>();
    all->bulletins = {Bulletin(1, 0, 1, 0, 4000000000u), Bulletin(2, 0, 0, 0, 4000000000u),
                      Bulletin(5, 1, 1, 0, 4000000000u)};
    // The fields are, in order, the go target, the tab's title, its second line, the picture, the
    // caption, the heading and the body. The mark in the body splits it into the text before and
    // after a picture, which is tied to item 3.
    all->bulletins[0]->content = "17-2&First&second line&&A caption&Head&intro[sprit=icon_1:3]outro";
    all->bulletins[1]->content = "0&Other&&&&Plain&no picture here";
    all->bulletins[2]->content = "&Notice&&&&Read me&text[sprit=../up:2]tail";
    ann->_Packet(*all);
    // The unread notice comes before the unread activity. Bulletin 2 has no hot flag and is not
    // listed.
    ASSERT_EQ(ann->NotClick(), (std::vector<int32_t>{5, 1}));

    std::shared_ptr<Window_Announcement> w;
    ui::Window::ShowAsync(Window_Announcement::kName, [&](const std::shared_ptr<ui::Window>& got) {
        w = std::dynamic_pointer_cast<Window_Announcement>(got);
    });
    // The window loads over several frames, so frames are run until the callback has delivered it.
    // The time limit turns a failed load into a failed test, and the frames after it let the lists
    // settle.
    ASSERT_TRUE(StepUntil([&] { return w != nullptr; }, [&] { Frames(1); }, std::chrono::seconds(10)));
    Frames(3);
    // The activity tab opens on its first bulletin, which is read from then on.
    EXPECT_EQ(w->m_activeView->dataCount(), 2);
    ASSERT_TRUE(ann->PInfo());
    EXPECT_EQ(ann->PInfo()->id, 1);
    EXPECT_EQ(w->m_titleText->text(), "\xE3\x80\x80Head");
    EXPECT_EQ(w->m_caption->text(), "A caption");
    EXPECT_EQ(w->m_body1->text(), "intro");
    EXPECT_EQ(w->m_body2->text(), "outro");
    EXPECT_EQ(w->pictureItem(), 3);
    EXPECT_EQ(w->goTarget(), std::make_pair(17, 2));
    EXPECT_TRUE(w->m_goBtn->gameObject()->activeSelf());
    // Bulletin 1 was marked as read by being shown, so the activity tab loses its hint while the
    // notice tab keeps its own.
    EXPECT_EQ(ann->NotClick(), std::vector<int32_t>{5});
    EXPECT_FALSE(w->m_activeHint->activeSelf());
    EXPECT_TRUE(w->m_noticeHint->activeSelf());
    w->m_goBtn->Click();
    EXPECT_EQ(pvp->opType, level::battle::OpenWhichPvP::FreePvP) << "the router took the bulletin to the PVP lobby";
    EXPECT_EQ(ann->subType, 2);

    // A bulletin without a target hides the button; the notice tab shows its list and reads its first one.
    w->ChangeList(&ann->ActiveList()[1]);
    // The second activity has target 0, which leads nowhere.
    EXPECT_FALSE(w->m_goBtn->gameObject()->activeSelf());
    w->m_noticeTab->SetIsOn(true);
    EXPECT_TRUE(w->m_noticeView->gameObject()->activeSelf());
    EXPECT_FALSE(w->m_activeView->gameObject()->activeSelf());
    EXPECT_EQ(ann->PInfo()->id, 5);
    EXPECT_EQ(w->m_body2->text(), "tail") << "an unsafe sprite name shows no picture, the texts still";
    EXPECT_FALSE(w->m_noticeHint->activeSelf());

    // An expired notice leaves an empty tab: the toast and no detail.
    auto expire = net::PacketObject::Create<net::ScSystemBulletinExpire>();
    expire->bulletinId = 5;
    ann->_Packet(*expire);
    EXPECT_EQ(w->m_noticeView->dataCount(), 0);
    // Opens the tab that has just become empty. The detail of the expired notice must not stay on
    // the screen.
    w->NoticeBtnClick();
    EXPECT_FALSE(w->m_detail->activeSelf());
    pvp->Destroy();
}

}  // namespace
