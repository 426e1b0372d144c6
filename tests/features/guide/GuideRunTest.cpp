// A guide running in the composed client: its steps by type and condition, the forced and non-forced panels over
// an opened window (target search, lists, lifting, hints, the abandon countdown), and the unlock buttons.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "GuideFixture.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EnhanceScrollView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/GraphicRaycaster.h"
#include "features/story/Window_Interlude.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/UnlockFunctionBtn.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/rune/Module_Rune.h"
#include "net/messages/Records.h"
#include "net/messages/Group04_Role.h"
#include "boot/config/ConfigManager.h"
#include "boot/GeneralConfigInfo.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "settings/InputManager.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/widgets/Listeners.h"

namespace guidetest {
namespace {

using guide::EnumGuideCondition;
using guide::EnumGuideRestrain;
using guide::EnumUnlockTweenType;

// Drives hand-built guides through the running client and checks what the player would meet: the
// target found, the mask, the hints, the step index and the time scale. SetUp opens window_testA
// on a loaded level; a test then builds steps, shows them through Run, and acts on them with
// Click, input events or Frames. One frame is 50 ms, so 20 frames make a second, and the timed
// tests count frames on both sides of a limit. Tests that change shared configuration or module
// state put it back themselves.
class GuideRun : public GuideTest {
protected:
    // A failed assertion here is fatal and keeps the test body from running, so the tests can use
    // window without checking it again.
    void SetUp() override {
        GuideTest::SetUp();
        LoadLevel("level_test", "map_test");
        ASSERT_TRUE(OpenAndWait("window_global"));
        window = OpenAndWait("window_testA");
        ASSERT_TRUE(window);
        Settle();
        // Targets are rectangles, as the windows' templates have them.
        for (const char* path : {"buttons", "buttons/ok_btn", "stars", "stars/s0"})
            At(path)->AddComponent<engine::RectTransform>();
    }
    // Starts a guide 5 made of these steps, as the stage script does.
    void Run(std::vector<std::shared_ptr<GuideInfo::GuideItem>> steps) {
        // Every guide shown through here has id 5; tests that need another id call ShowGuide
        // themselves.
        auto g = Guide(5, {}, std::move(steps));
        // Tables, finished list and the 110 frame wait are needed once per test. Later calls hand
        // their new guide straight to ShowGuide, so a loop over cases does not pay 5.5 s of frames
        // each time.
        if (!m_loaded) {
            LoadTables({g});
            Finished({10});
            Frames(110);  // the load lock is gone
            m_loaded = true;
        }
        Module_Guide::ShowGuide(g);
        // A guide may end before a step can be seen, so the wait also stops when no guide is
        // current. A failed assertion leaves just this helper, and the calling test goes on to its
        // own checks.
        ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr || !guide->currentGuide(); }));
        // One more frame lets the panel act on the step before the test looks at it. Tests that
        // count frames start with this one already spent.
        Frames(1);
    }
    bool m_loaded = false;
    // Null until a step of that type has made its panel: a guide of dialog steps alone leaves both
    // panels null.
    std::shared_ptr<guide::GuideBase> Panel(EnumGuideType type = EnumGuideType::NormalGuide) const {
        return guide->guidePanel(type);
    }
    std::shared_ptr<engine::GameObject> At(const std::string& path) const { return window->gameObject()->Find(path); }
    // Calls the listener directly, without a raycast, so it reaches objects that a mask would
    // cover. An object without a listener or handler is passed over silently, and a test then sees
    // an unchanged step index.
    static void Click(const std::shared_ptr<engine::GameObject>& go) {
        auto l = go ? go->GetComponent<ui::EventTriggerListener>() : nullptr;
        if (l && l->onClick) l->onClick(go);
    }
    // Reads the name at the time of the call, so a test that renames the window must do so before
    // it builds its steps.
    std::string HotStepWindow() const { return window->name; }
    // A list below the window: a scroll view whose content holds cells marked with these ids (0: unmarked).
    std::shared_ptr<engine::GameObject> List(const std::vector<int32_t>& ids) {
        auto list = engine::GameObject::CreateChild(window->gameObject(), "list");
        list->AddComponent<engine::RectTransform>();
        auto content = engine::GameObject::CreateChild(list, "content");
        content->AddComponent<engine::RectTransform>();
        list->AddComponent<ui::ScrollView>()->content(content->rectTransform());
        for (std::size_t i = 0; i < ids.size(); ++i) AddCell(content, "c" + std::to_string(i), ids[i]);
        return content;
    }
    static std::shared_ptr<engine::GameObject> AddCell(const std::shared_ptr<engine::GameObject>& content,
                                                       const std::string& name, int32_t id) {
        auto cell = engine::GameObject::CreateChild(content, name);
        cell->AddComponent<engine::RectTransform>();
        // Id 0 leaves the cell without a BaseRestrain at all, which differs from a cell marked
        // with some other id.
        if (id != 0) guide::BaseRestrain::SetRestrainData(cell, id, 0, 0);
        return cell;
    }
    // An empty name stands for both no panel and no target, so a test that must tell them apart
    // checks Panel() as well.
    std::string Target(EnumGuideType type = EnumGuideType::NormalGuide) const {
        auto p = Panel(type);
        return p && p->findedHotTrans() ? p->findedHotTrans()->gameObject()->name() : std::string();
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(GuideRun, AForcedStepLiftsItsTargetAndAdvancesOnlyOnItsClick) {
    auto first = HotStep(EnumGuideType::NormalGuide, "window_testA", {"buttons", "ok_btn"});
    // Both steps must be complete before Run, since the guide starts on the first of them at once.
    first->hotAreaData->hotWindow = HotStepWindow();
    first->contentId = 900;
    auto second = Step();
    second->maskFade = 1;
    second->end = 1;
    auto ok = At("buttons/ok_btn");
    int ownClicks = 0;
    // The button gets its own handler before the guide starts, so the guide meets an existing
    // listener and has to add to it rather than replace it.
    ui::EventTriggerListener::Get(ok)->onClick = [&](const std::shared_ptr<engine::GameObject>&) { ++ownClicks; };
    Run({first, second});
    auto panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->name(), "force_guide_panel");
    EXPECT_EQ(Target(), "ok_btn");
    // Lifting is done by a canvas and a raycaster put on the target itself: the canvas draws it
    // above the mask, and the raycaster lets it take touches there.
    ASSERT_TRUE(ok->GetComponent<engine::Canvas>());
    EXPECT_EQ(ok->GetComponent<engine::Canvas>()->sortingOrder, 5);
    EXPECT_EQ(ok->GetComponent<engine::Canvas>()->sortingLayerName, "TopMost");
    EXPECT_TRUE(ok->GetComponent<engine::GraphicRaycaster>());
    EXPECT_FLOAT_EQ(panel->maskImage()->color().a, 0.75f);
    EXPECT_TRUE(panel->maskImage()->raycastTarget);
    EXPECT_TRUE(panel->tipObj()->activeSelf());

    Click(panel->maskImage()->gameObject());  // a step with a target ignores the mask
    EXPECT_EQ(guide->guideIndex(), 0);
    Click(ok);
    // One click serves both sides: the button's own handler runs once and the guide moves from
    // step 0 to step 1.
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(guide->guideIndex(), 1);
    // The target keeps its own listener and click, and loses what the guide put on it.
    ASSERT_TRUE(ok->GetComponent<ui::EventTriggerListener>());
    // The second click proves the guide's handler is gone: the button's count rises to 2 while the
    // index stays at 1.
    Click(ok);
    EXPECT_EQ(ownClicks, 2);
    EXPECT_EQ(guide->guideIndex(), 1);
    EXPECT_FALSE(ok->GetComponent<engine::Canvas>());

    // A mask-fade step blocks touches behind a transparent mask; the end step reports the guide.
    EXPECT_FLOAT_EQ(panel->maskImage()->color().a, 0.0f);
    EXPECT_TRUE(panel->maskImage()->raycastTarget);
    // The step with end set reports guide 5 as finished while it still runs; the click on the mask
    // afterwards closes it. This step has no target, so here the mask does take the click.
    EXPECT_TRUE(guide->HasFinishGuide(5));
    Click(panel->maskImage()->gameObject());
    EXPECT_EQ(Running(), 0);
}

// The counterpart of the test before: s0 has no listener of its own, so the one found during the
// step is the guide's and must go with it.
TEST_F(GuideRun, ATargetWithoutAListenerLosesTheOneTheGuideAdded) {
    auto step = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"stars", "s0"});
    Run({step, Step()});
    auto s0 = At("stars/s0");
    ASSERT_TRUE(s0->GetComponent<ui::EventTriggerListener>());
    Click(s0);
    EXPECT_EQ(guide->guideIndex(), 1);
    EXPECT_FALSE(s0->GetComponent<ui::EventTriggerListener>());
}

TEST_F(GuideRun, AMissingPathIsLoggedAndLeavesTheMaskOpen) {
    // The empty middle name breaks the path, and the log joins the names with semicolons, hence
    // the two in a row in the expected text.
    Run({HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"buttons", "", "ok_btn"})});
    EXPECT_TRUE(Logged("haven't a child with path: buttons;;ok_btn"));
    EXPECT_FALSE(Panel()->hotAreaFound());
    // With no target found the mask must let touches through, or the player would be shut behind
    // it with nothing to click.
    EXPECT_FALSE(Panel()->maskImage()->raycastTarget);
}

TEST_F(GuideRun, ListCellsAreChosenByTheirMarks) {
    struct Case {
        EnumGuideRestrain type;
        std::vector<int32_t> params;
        const char* cell;
    };
    const std::vector<Case> cases = {
        {EnumGuideRestrain::CheckID, {1001}, "c2"},        // the first active cell marked 1001
        {EnumGuideRestrain::CheckID, {0}, "c1"},           // no id: the first active cell
        {EnumGuideRestrain::Rune, {1001, 0}, "c1"},        // two rune values: the first active cell
        {EnumGuideRestrain::Rune, {1001, 0, 0}, "c2"},     // id, level and star
        {EnumGuideRestrain::ProtoID, {1000, 1001}, "c2"},  // profession 2 reads the second value
    };
    // The role has profession 2, so the ProtoID case takes the second of {1000, 1001} and looks
    // for 1001.
    Role(1, 0, 2);
    for (const auto& c : cases) {
        auto content = List({1001, 1000, 1001, 1001});
        // c0 carries the wanted mark 1001 but is hidden, so a search that forgot to skip inactive
        // cells would answer c0 instead of c2.
        content->GetChild(0)->SetActive(false);
        auto step = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"list"});
        step->hotAreaData->restrainType = c.type;
        step->hotAreaData->restrainParames = c.params;
        Run({step});
        EXPECT_EQ(Target(), c.cell) << core::EnumToString(c.type);
        // The guide ends before its list is destroyed, so no running step holds a target that is
        // gone.
        guide->HandleGuideInfoEnd();
        // Destroyed at once, not at the end of the frame: the next case makes another child named
        // list, and the path must lead to the new one.
        engine::DestroyImmediate(content->parent());
    }
}

// The other lists of the windows: a scroll rectangle's cells are chosen by their marks as a scroll view's are; a
// carousel's items by the id they show (the worn weapon's for CurrentWeapon), else its first active item, and an
// id that no item shows finds none and is searched for again.
TEST_F(GuideRun, ScrollRectCellsAndCarouselItemsAreChosenByTheirIds) {
    using CEM = configxml::ConfigExtendedMethods;
    // The worn weapon needs a row in the item table, so the test loads a table of one weapon,
    // 1101, before the equipment packet arrives.
    items::PropItemInfos props;
    props.name = "config_propiteminfos";
    auto sword = std::make_shared<items::PropItemInfo>();
    sword->ID = 1101;
    sword->itemType = items::PropType::Weapon;
    sword->subType = 1;
    props.items = {sword};
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props))});
    auto equip = items::Module_Equip::instance();
    ASSERT_TRUE(equip);
    auto worn = net::PacketObject::Create<net::ScRoleEquipedItems>();
    auto weapon = net::PacketObject::Create<net::PItem>();
    weapon->itemTypeId = 1101;
    worn->itemInfo.push_back(weapon);
    equip->_Packet(*worn);
    // Without a worn weapon the two CurrentWeapon cases would have no id to look for, so the test
    // stops here if the packet did not take.
    ASSERT_TRUE(equip->weapon());

    const auto build = [&](bool carousel, const std::vector<int32_t>& ids) {
        auto list = engine::GameObject::CreateChild(window->gameObject(), "list");
        list->AddComponent<engine::RectTransform>();
        // The two kinds differ in where the cells hang: directly under a carousel, but under a
        // separate content object for a scroll rectangle.
        auto parent = list;
        if (carousel) {
            list->AddComponent<engine::EnhanceScrollView>();
        } else {
            parent = engine::GameObject::CreateChild(list, "content");
            parent->AddComponent<engine::RectTransform>();
            list->AddComponent<engine::ScrollRect>()->content(parent->rectTransform());
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Carousel items get no mark, only ThisID, so a match there can come only from the id
            // the item shows.
            auto cell = AddCell(parent, "c" + std::to_string(i), carousel ? 0 : ids[i]);
            if (carousel) cell->AddComponent<engine::ShowEnhanceItem>()->ThisID = ids[i];
        }
        // As in the scroll view test, the first cell matches 1001 but is hidden, so it must not be
        // chosen.
        parent->GetChild(0)->SetActive(false);
        return list;
    };
    struct Case {
        bool carousel;
        EnumGuideRestrain type;
        std::vector<int32_t> params;
        const char* cell;
    };
    const std::vector<Case> cases = {
        {false, EnumGuideRestrain::CheckID, {1001}, "c2"},       // the first active cell marked 1001
        {false, EnumGuideRestrain::CurrentWeapon, {}, "c3"},     // the cell of the worn weapon
        {false, EnumGuideRestrain::None, {}, "c1"},              // the first active cell
        {true, EnumGuideRestrain::CheckID, {1001}, "c2"},        // the first active item showing 1001
        {true, EnumGuideRestrain::CurrentWeapon, {}, "c3"},      // the item of the worn weapon
        {true, EnumGuideRestrain::ProtoID, {1000, 1001}, "c1"},  // not by id: the first active item
        {true, EnumGuideRestrain::CheckID, {2000}, ""},          // no item shows it: none, searched again
    };
    Role(1, 0, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carousel ? "carousel " : "scroll rect ") + core::EnumToString(c.type));
        // c3 alone holds 1101, the worn weapon's id, so CurrentWeapon cannot land on it by falling
        // back to the first active cell, which is c1.
        auto list = build(c.carousel, {1001, 1000, 1001, 1101});
        auto step = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"list"});
        step->hotAreaData->restrainType = c.type;
        step->hotAreaData->restrainParames = c.params;
        Run({step});
        EXPECT_EQ(Target(), c.cell);
        // The repeated search may stay on only where nothing was found. Of these cases that is the
        // carousel asked for 2000; the others must have switched it off.
        EXPECT_EQ(Panel()->updateCheckScrollItem(), std::string(c.cell).empty());
        guide->HandleGuideInfoEnd();
        engine::DestroyImmediate(list);
    }
}

// The good-feeling tutorial lifts the NPC gift window's canvas above its neighbours when the window shows; another
// guide leaves it.
TEST_F(GuideRun, TheGoodFeelingTutorialLiftsTheGiftWindowsCanvas) {
    auto canvas = window->gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) canvas = window->gameObject()->AddComponent<engine::Canvas>();
    // The gift window is not built yet: the test window stands in for it.
    Module_Guide::Services::giftCanvas.Set([canvas](const std::shared_ptr<ui::Window>&) { return canvas; });
    window->name = "window_gift";  // the name the gift window is registered under
    auto& config = *boot::GeneralConfigInfo::defaultConfig();
    // The default configuration is shared by the tests, so the old id is kept and written back
    // after the loop.
    const int32_t before = config.guideGoodFeelingId;
    for (const int32_t tutorial : {5, 6}) {
        config.guideGoodFeelingId = tutorial;
        // Back to 0 for each pass, or the 2 left by tutorial 5 would still be there when tutorial
        // 6 is expected to leave the canvas alone.
        canvas->sortingOrder = 0;
        Run({Step()});
        // The event is sent by hand after the guide has started, because the window was already
        // open and would not show again by itself.
        window->DispatchEvent("UI_WINDOW_VISIBLE");
        EXPECT_EQ(canvas->sortingOrder, tutorial == 5 ? 2 : 0) << "the running guide is 5, the tutorial " << tutorial;
        guide->HandleGuideInfoEnd();
    }
    config.guideGoodFeelingId = before;
    Module_Guide::Services::giftCanvas.Reset();
}

// The rune tutorials set the rune list up: the evolve tutorial keeps its steps' runes out of the sorting, the forced
// equip tutorial offers the rune its first full rune step names.
TEST_F(GuideRun, TheRuneTutorialsSetUpTheRuneList) {
    const auto runes = rune::Module_Rune::instance();
    ASSERT_TRUE(runes);
    // These steps carry only a restrain type and parameters, with no window or path, because they
    // are never shown: PrepareRuneTutorial reads them directly.
    const auto step = [](EnumGuideRestrain type, std::vector<int32_t> parameters) {
        auto s = Step();
        s->hotAreaData = std::make_shared<GuideInfo::HotAreaData>();
        s->hotAreaData->restrainType = type;
        s->hotAreaData->restrainParames = parameters;
        return s;
    };
    auto& config = *boot::GeneralConfigInfo::defaultConfig();
    // Both ids are kept as a pair and restored together through std::tie at the end, as the
    // configuration outlives the test.
    const auto kept = std::pair{config.guideRuneEvolveId, config.guideForceEquipRuneId};
    config.guideRuneEvolveId = 7;
    config.guideForceEquipRuneId = 8;
    // The rune module is one shared instance, so leftovers in it would mix with what this test
    // expects.
    runes->excludeSortID.clear();
    runes->forceRune.reset();

    GuideInfo evolve;
    evolve.ID = 7;
    evolve.guideItems =
        std::vector{step(EnumGuideRestrain::CheckID, {1001}), step(EnumGuideRestrain::Rune, {2101, 1, 1}),
                    step(EnumGuideRestrain::CheckID, {1002})};
    Module_Guide::PrepareRuneTutorial(evolve);
    // Only the CheckID steps count, in step order: 1001 and 1002 are kept, while the Rune step's
    // 2101 is not.
    EXPECT_EQ(runes->excludeSortID, (std::vector<uint16_t>{1001, 1002}));
    EXPECT_FALSE(runes->forceRune);

    GuideInfo equip;
    equip.ID = 8;
    equip.guideItems =
        std::vector{step(EnumGuideRestrain::Rune, {2101, 3}), step(EnumGuideRestrain::Rune, {2102, 4, 2}),
                    step(EnumGuideRestrain::Rune, {2103, 5, 3})};
    Module_Guide::PrepareRuneTutorial(equip);
    // {2101, 3} has two values and is passed over; {2102, 4, 2} is the first with three and gives
    // id, level and star. {2103, 5, 3} is complete too but comes later, so it must not replace it.
    ASSERT_TRUE(runes->forceRune) << "a step with three parameters names the rune";
    EXPECT_EQ(runes->forceRune->itemTypeId, 2102);
    EXPECT_EQ(runes->forceRune->level, 4);
    EXPECT_EQ(runes->forceRune->star, 2);
    // The list still holds the evolve tutorial's two runes: preparing the equip tutorial neither
    // adds its own nor clears it.
    EXPECT_EQ(runes->excludeSortID.size(), 2u) << "another tutorial's steps are not kept out";

    std::tie(config.guideRuneEvolveId, config.guideForceEquipRuneId) = kept;
    runes->excludeSortID.clear();
    runes->forceRune.reset();
}

TEST_F(GuideRun, TheProfessionsPathIsSearchedBeforeTheStepsPath) {
    At("stars/s1")->AddComponent<engine::RectTransform>();
    // A second s1 under buttons makes the name ambiguous, so the parent of the target tells which
    // path was searched.
    engine::GameObject::CreateChild(At("buttons"), "s1")->AddComponent<engine::RectTransform>();
    auto step = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"s1"});
    step->hotAreaData->protoArea = std::vector<std::string>{"buttons", "stars"};
    // Profession 2 selects the second entry of protoArea, stars, and s1 is then found beneath it.
    Role(1, 0, 2);
    Run({step});
    ASSERT_EQ(Target(), "s1");
    EXPECT_EQ(Panel()->findedHotTrans()->gameObject()->parent()->name(), "stars");
}

TEST_F(GuideRun, AListThatFillsLaterIsSearchedAgainEachFrame) {
    auto content = List({1000});
    auto step = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"list"});
    step->hotAreaData->restrainType = EnumGuideRestrain::CheckID;
    step->hotAreaData->restrainParames = std::vector<int32_t>{1001};
    Run({step});
    // The one cell is marked 1000 and the step wants 1001. Unlike a missing path, this keeps the
    // search alive, since a list may be filled after the step begins.
    EXPECT_EQ(Target(), "");
    EXPECT_TRUE(Panel()->updateCheckScrollItem());
    AddCell(content, "late", 1001);
    // One frame is enough: the search runs again on the next update and finds the new cell.
    Frames(1);
    EXPECT_EQ(Target(), "late");
}

TEST_F(GuideRun, CombatHintsFollowTheStepsKey) {
    const auto keyStep = [&](int32_t key, const std::string& target) {
        auto s = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"buttons", target});
        s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
        s->successCondition->type = EnumGuideCondition::InputKey;
        // The first value is the key to press, the second the time in milliseconds the game runs
        // after it.
        s->successCondition->intParams = std::vector<int32_t>{key, 1500};
        return s;
    };
    Run({keyStep(3, "ok_btn")});
    auto panel = std::dynamic_pointer_cast<guide::ForceGuide>(Panel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(settings::InputManager::forceKeyId(), 3);
    // These tips are read again after the second Run, so the test also relies on the panel being
    // kept from one guide to the next.
    const auto& tips = panel->combatTips();
    EXPECT_TRUE(panel->combatObj()->activeSelf());
    EXPECT_TRUE(tips.at(guide::ForceGuide::UP).handObj->activeSelf());
    EXPECT_FALSE(tips.at(guide::ForceGuide::DOWN).handObj->activeSelf());
    // Key 3 shows the upward hint: the arrow is turned by 90 degrees around z, and the other
    // directions stay hidden.
    EXPECT_NEAR(tips.at(guide::ForceGuide::UP).arrowObj->localEulerAngles().z, 90.0f, 1e-3);
    EXPECT_TRUE(tips.at(guide::ForceGuide::UP).arrowObj->gameObject()->activeSelf());
    EXPECT_FALSE(tips.at(guide::ForceGuide::CLICK).handObj->activeSelf());
    guide->HandleGuideInfoEnd();

    Run({keyStep(1, "ok_btn")});
    EXPECT_TRUE(tips.at(guide::ForceGuide::CLICK).handObj->activeSelf());
    // Key 1 is a plain click: the hand sits at the local origin and the arrow of the earlier hint
    // must be gone.
    EXPECT_EQ(tips.at(guide::ForceGuide::CLICK).handObj->transform()->localPosition(), engine::Vector3{});
    EXPECT_FALSE(tips.at(guide::ForceGuide::UP).arrowObj->gameObject()->activeSelf());
}

TEST_F(GuideRun, TheMovePadHintPicksItsSideByKey) {
    struct Case {
        EnumGuideCondition type;
        int32_t key;
        const char* side;
    };
    for (const auto& c : std::vector<Case>{{EnumGuideCondition::InputKey, 6, "left"},
                                           {EnumGuideCondition::InputKey, 7, "right"},
                                           {EnumGuideCondition::Position, 0, "right"},
                                           {EnumGuideCondition::InputKey, 1, ""}}) {
        // The pad is made and destroyed in each pass, so every case finds exactly one object of
        // that name.
        engine::GameObject::CreateChild(At("buttons"), "movementPad")->AddComponent<engine::RectTransform>();
        auto s = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"buttons", "movementPad"});
        s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
        s->successCondition->type = c.type;
        s->successCondition->intParams = std::vector<int32_t>{c.key, 100};
        // Setting both parameter lists lets one step serve both conditions: InputKey reads the
        // key, Position reads the range 1 to 2 and does not look at the key.
        s->successCondition->floatParams = std::vector<float>{1, 2};
        Run({s});
        auto panel = std::dynamic_pointer_cast<guide::ForceGuide>(Panel());
        // An empty side means the hint is not tied to either half of the pad, as for key 1, which
        // is not a movement key.
        EXPECT_EQ(panel->NeedLockMovepadClickPos(), c.side) << c.key;
        guide->HandleGuideInfoEnd();
        engine::DestroyImmediate(At("buttons/movementPad"));
    }
}

TEST_F(GuideRun, TheMovePadHintSitsOnThePadsSide) {
    auto combat = OpenAndWait("window_combat");
    ASSERT_TRUE(combat);
    // The target lies in the combat window, so the step names that window and not the fixture's.
    auto s = HotStep(EnumGuideType::NormalGuide, combat->name, {"movementPad"});
    s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    s->successCondition->type = EnumGuideCondition::InputKey;
    s->successCondition->intParams = std::vector<int32_t>{6, 100};
    Run({s});
    auto left = combat->gameObject()->Find("movementPad/left");
    ASSERT_TRUE(left && left->rectTransform());
    // The pad itself stays the target; only the hint moves to its left child, as key 6 asks.
    ASSERT_EQ(Target(), "movementPad");
    const auto at = Panel()->combatObj()->transform()->position();
    // The comparison uses the centre of the rectangle, because an object's position is its pivot
    // and need not be the middle.
    const auto centre = guide::GuideBase::GetCenterPoint(left->rectTransform());
    EXPECT_NEAR(at.x, centre.x, 1e-3);
    EXPECT_NEAR(at.y, centre.y, 1e-3);
    EXPECT_TRUE(Panel()->combatObj()->transform()->Find("click")->gameObject()->activeSelf());
}

TEST_F(GuideRun, AnInputKeyStepRunsTheGameForItsTimeOnRealTimeThenFreezesAndMovesOn) {
    auto s = Step();
    s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    s->successCondition->type = EnumGuideCondition::InputKey;
    s->successCondition->intParams = std::vector<int32_t>{5, 1500};
    auto next = Step();
    next->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    next->successCondition->type = EnumGuideCondition::InputKey;
    next->successCondition->intParams = std::vector<int32_t>{1, 500};
    Run({s, next, Step()});
    EXPECT_EQ(settings::InputManager::forceKeyId(), 5);
    // The game is stopped first, so the time scale of 1 seen later can only come from the right
    // key.
    core::ObjectManager::timeScale(0.0);
    settings::InputManager::KeyArray keys{std::make_shared<settings::InputKey>()};
    keys[0]->value = 9;  // not a checked key
    settings::InputManager::onInputChanged.Invoke(keys, 1);
    // Key 9 is not the one the step waits for, so it must neither raise the lock event nor start
    // the clock.
    EXPECT_FALSE(Raised(Module_Guide::EventGuideInputLock));
    keys[0]->value = 5;
    settings::InputManager::onInputChanged.Invoke(keys, 1);
    EXPECT_TRUE(Raised(Module_Guide::EventGuideInputLock));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Module_Guide::inCheckConditionTime());
    // 28 frames are 1.4 s, short of the 1500 ms; three more make 1.55 s and pass it.
    Frames(28);  // 1.4 s
    EXPECT_EQ(guide->guideIndex(), 0);
    Frames(3);
    EXPECT_EQ(guide->guideIndex(), 1);
    // After its time the step stops the game again and hands over: the forced key is now 1, from
    // the next step.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Module_Guide::inCheckConditionTime());
    EXPECT_EQ(settings::InputManager::forceKeyId(), 1);
}

TEST_F(GuideRun, APauseCountdownFreezesTheGameAfterItsTime) {
    auto s = Step();
    s->pauseCountDown = 2000;
    Run({s});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(guide->afterPause());
    // With the frame Run spends, 39 frames make 1.95 s, still under the 2000 ms; three more make
    // 2.1 s.
    Frames(38);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(guide->afterPause());
}

TEST_F(GuideRun, APositionStepHoldsBothEndsOfItsRange) {
    auto s = Step();
    s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    s->successCondition->type = EnumGuideCondition::Position;
    // Both ends are exact in binary, so the checks at 3.5 and 8.0 test the inclusive comparison
    // and not rounding.
    s->successCondition->floatParams = std::vector<float>{3.5f, 8.0f};
    Run({s});
    EXPECT_EQ(settings::InputManager::forceKeyId(), 12);
    for (auto [x, in] : std::vector<std::pair<double, bool>>{{3.49, false}, {3.5, true}, {8.0, true}, {8.01, false}})
        EXPECT_EQ(guide->PositionReached(x), in) << x;
    auto bad = Step();
    bad->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    bad->successCondition->type = EnumGuideCondition::Position;
    // The first guide must end before the next one is shown, since both have id 5 and only one can
    // be current.
    guide->HandleGuideInfoEnd();
    Run({bad});
    EXPECT_TRUE(Logged("guide id = 5 ,index = 0 has a wrong position condition"));
    // A position step without a range is logged and can never be reached, not even at 0, which a
    // missing range might be mistaken for.
    EXPECT_FALSE(guide->PositionReached(0.0));
}

// The countdown used to run on scaled time, which the steps set to 0: a lost target froze the game behind the
// mask for good. It runs on real time and a target that comes back stops it.
TEST_F(GuideRun, AForcedStepWhoseTargetIsGoneIsGivenUpOnRealTime) {
    auto first = HotStep(EnumGuideType::NormalGuide, HotStepWindow(), {"buttons", "ok_btn"});
    first->pauseCountDown = 100;
    Run({first, Step()});
    // 200 ms take the step past its 100 ms pause, so the target is lost while the game stands
    // still.
    Frames(4);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    auto ok = At("buttons/ok_btn");
    ok->SetActive(false);
    Frames(20);  // 1 s
    ok->SetActive(true);
    // If the countdown had gone on after the target came back, it would have had 3 s by now, more
    // than the 2.25 s after which the guide ends below.
    Frames(40);  // 2 s: it came back in time
    EXPECT_EQ(Running(), 5);
    ok->SetActive(false);
    // A full 2.25 s without the target ends the guide. The earlier second does not count, as the
    // return of the target started the countdown afresh.
    Frames(45);
    EXPECT_EQ(Running(), 0);
    EXPECT_TRUE(Raised(Module_Guide::EventGuideOver));
}

TEST_F(GuideRun, ATipStepFollowsTheMarkOfItsCell) {
    auto content = List({1001, 1002});
    auto tip = HotStep(EnumGuideType::TipGuide, HotStepWindow(), {"list"});
    tip->hotAreaData->restrainType = EnumGuideRestrain::CheckID;
    tip->hotAreaData->restrainParames = std::vector<int32_t>{1001};
    Run({tip, Step()});
    auto panel = Panel(EnumGuideType::TipGuide);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->name(), "dispark_guide_panel");
    EXPECT_EQ(Target(EnumGuideType::TipGuide), "c0");
    // A tip does not force: its mask lets touches through, so the player may use the rest of the
    // window.
    EXPECT_FALSE(panel->maskImage()->raycastTarget);
    auto c0 = content->GetChild(0), c1 = content->GetChild(1);
    c0->GetComponent<guide::BaseRestrain>()->restrainId(1003);  // refilled with something else
    Click(c0);
    // c0 was the target, but its mark is now 1003, so a click on it no longer completes the step.
    EXPECT_EQ(guide->guideIndex(), 0);
    c1->GetComponent<guide::BaseRestrain>()->restrainId(1001);  // the wanted content moved here
    // No frame passes between the new mark and this check, so the target must follow the mark at
    // once.
    EXPECT_EQ(Target(EnumGuideType::TipGuide), "c1");
    Click(c1);
    EXPECT_EQ(guide->guideIndex(), 1);
}

TEST_F(GuideRun, StepsRunByTheirType) {
    auto dialog = Step(EnumGuideType::Dialog);
    dialog->dialogId = 77;
    Run({dialog, Step(EnumGuideType::Dialog)});
    // A first dialog step keeps the UI locked for the story; a dialog-only guide makes no panel.
    EXPECT_TRUE(global::Module_Global::isLocked());
    EXPECT_FALSE(Panel());
    EXPECT_FALSE(Panel(EnumGuideType::TipGuide));
    // A window shown during the dialog hides, and comes back when the story ends.
    auto b = OpenAndWait("window_testB");
    Settle();
    EXPECT_FALSE(b->actived());
    // The story's end must carry the step's dialog id, 77, to complete it; the index moves on
    // within this call.
    Module_Guide::AddCondition(std::make_shared<guide::StoryEndContition>(77), true);
    EXPECT_EQ(guide->guideIndex(), 1);
    Settle();
    EXPECT_TRUE(b->actived());
}

TEST_F(GuideRun, AnInterludeStepMovesOnWhenItsWindowCloses) {
    // The interlude window comes from its own bundle, which has to be in place before the step
    // tries to open it.
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_interlude", "window_interlude");
    auto card = Step(EnumGuideType::Interlude);
    card->titleId = 3;
    Run({card, Step(EnumGuideType::Dialog)});
    // Opening takes some frames, so the test waits until the window is really shown before it
    // checks that the guide is held.
    ASSERT_TRUE(Until([] {
        auto shown = ui::Window::GetOpenedWindow<story::Window_Interlude>();
        return shown && shown->actived();
    }));
    EXPECT_EQ(guide->guideIndex(), 0) << "the card holds the guide while it shows";
    // The card fades its title in and out, then hides.
    ASSERT_TRUE(Until([&] { return guide->guideIndex() == 1; }));
    EXPECT_FALSE(ui::Window::GetOpenedWindow<story::Window_Interlude>()->actived());
}

TEST_F(GuideRun, EndingADefaultOperateGuideReportsBothEnds) {
    // Run is of no use here: it numbers its guide 5 and reports 10 as already finished, while this
    // test needs guide 10 itself, still to be done.
    auto g = Guide(10, {}, {Step()});
    LoadTables({g});
    Finished({4});  // nothing of the tutorial finished yet
    Module_Guide::ShowGuide(g);
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr; }));
    // The guide has one step, so passing it ends the guide. Both its own end condition and the
    // general one for the default operation must then be in the cache.
    guide->UpdateStep();
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::GuideEndContition(10)));
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::DefalutOperateGuideEndCondition()));
    EXPECT_TRUE(guide->HasFinishGuide(10));
}

// The tutorial stage may end its guide before the finished list has come: the end still counts as the default one.
TEST_F(GuideRun, ADefaultOperateGuideEndingBeforeTheFinishedListStillCounts) {
    // Clears what earlier set-up left in the static state, and Finished is deliberately not
    // called, so the guide ends with no finished list known.
    Module_Guide::ResetStatics();
    auto g = Guide(10, {}, {Step()});
    LoadTables({g});
    Module_Guide::ShowGuide(g);
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr; }));
    guide->UpdateStep();
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::DefalutOperateGuideEndCondition()));
}

TEST_F(GuideRun, FunctionsOpenByGroupsAndTheirButtonsShowTheLockedLooks) {
    const auto name = HotStepWindow();
    // Rows 5 and 6 name buttons of the test window with different locked looks; 22 and 12 belong
    // to another window and serve the group checks.
    LoadTables({}, {Unlock(5, name, "ok_btn", EnumUnlockTweenType::ButtonInvisible),
                    Unlock(6, name, "s0", EnumUnlockTweenType::ButtonSaturation), Unlock(22, "w", "", {}),
                    Unlock(12, "w", "", {})});
    Finished({10});
    EXPECT_TRUE(guide->IsActiveFunction(99));  // no row: open
    EXPECT_FALSE(guide->IsActiveFunction(22));
    guide->ActiveFunction(22);
    // Opening 22 opens 12 as well, since they are in one group.
    EXPECT_TRUE(guide->IsActiveFunction(12));
    guide->InitUnlockFunctions({22, 12, 16});
    // 14 was not passed in, yet it joins through its group, and the result comes back in ascending
    // order. 5 and 6 are not in it, so their buttons are locked below.
    EXPECT_EQ(guide->hasUnlockFuncs(), (std::vector<int32_t>{12, 14, 16, 22}));

    guide->RefreshUnlockBtns(window);
    guide->RefreshBtnUnlockState();
    // Only rows 5 and 6 name this window, so 12 and 22 make no button here.
    ASSERT_EQ(guide->unlockBtns().size(), 2u);
    // The two looks differ in what the player sees: ButtonInvisible hides the object,
    // ButtonSaturation leaves it in place but gray.
    EXPECT_FALSE(At("buttons/ok_btn")->activeSelf());
    auto s0 = At("stars/s0");
    EXPECT_TRUE(s0->activeSelf());
    EXPECT_TRUE(s0->GetComponent<engine::Image>()->gray());
    // False skips the animation, so the button is back and the function recorded without a frame
    // passing.
    guide->unlockBtns().at(5)->Unlock(false);
    EXPECT_TRUE(At("buttons/ok_btn")->activeSelf());
    EXPECT_TRUE(At("buttons/ok_btn")->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(guide->IsActiveFunction(5));
}

TEST_F(GuideRun, AnUnlockAnimationCompletesOnceAfterItsTime) {
    // The lock must exist before the buttons are gathered; its tween gives the unlock something to
    // play.
    auto lock = engine::GameObject::CreateChild(At("buttons/ok_btn"), "lock");
    lock->AddComponent<ui::TweenAlpha>();
    const auto name = HotStepWindow();
    LoadTables({}, {Unlock(7, name, "ok_btn", EnumUnlockTweenType::LockVisible), Unlock(5, "w", "", {})});
    Finished({10});
    guide->RefreshUnlockBtns(window);
    guide->RefreshBtnUnlockState();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(At("buttons/ok_btn")->GetComponent<engine::Button>()->interactable());
    int completions = 0;
    guide->AddEventListener(Module_Guide::EventUnlockFunctionComplete,
                            core::Handler::Bind(this, &completions, [&] { ++completions; }));
    // Function 5 has no button in this window, yet the pair must raise a single completion, not
    // one for each id or none at all.
    guide->PlayUnlockNewFuncAnimation({5, 7});
    // 28 frames are 1.4 s and the unlock is still playing; at 31 frames, 1.55 s, it has been
    // completed and counted once.
    Frames(28);
    EXPECT_EQ(completions, 0);
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(guide->IsActiveFunction(7));
    EXPECT_FALSE(lock->activeSelf());

    // Reset during the animation: nothing recorded, nothing told.
    guide->InitUnlockFunctions({});
    guide->RefreshBtnUnlockState();
    guide->unlockBtns().at(7)->Unlock(true);
    guide->ResetAllUnlockBtn();
    // Two seconds are longer than the whole animation, so a completion that survived the reset
    // would have shown up by now.
    Frames(40);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(guide->IsActiveFunction(7));

    guide->PlayUnlockNewFuncAnimation({40});
    // An id with no row has nothing to play, so the completion comes at once and is logged; a
    // caller waiting for the event is not left hanging.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(Logged("unlock function id array = 40 connot finded"));
}

}  // namespace
}  // namespace guidetest
