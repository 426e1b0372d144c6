// The labyrinth window from its bundle: the own status, the movement pad, the player list by area, the prop
// panel's use rules, the sneak rules, the challenge entry and the report texts.
#include <cmath>
#include <limits>
#include <string>

#include "LabyrinthFixture.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/labyrinth/Window_Countdown.h"
#include "level/Level_3DClick.h"
#include "settings/UIPads.h"
#include "tools/client/Touches.h"

namespace labyrinthtest {
namespace {

using labyrinth::LabyrinthCreature;
using labyrinth::Window_Labyrinth;
using W = Window_Labyrinth;

// Fixture for the window tests. Most tests hand packets to the module's handlers directly, so the
// result can be read on the next line; those that go through the server or depend on a list being
// laid out have to wait or Settle first.
class LabyrinthWindowTest : public LabyrinthTest {
protected:
    // The order matters: the labyrinth is entered and its config record set before the window
    // opens, and the interface is sized before anything is laid out in it. Reading the requests at
    // the end checks the one sent on showing, and leaves none behind for a later test that expects
    // an empty list.
    void SetUp() override {
        LabyrinthTest::SetUp();
        EnterWith(2, 2, 3);
        module->labyrinthInfo = boot::ConfigManager::Get<labyrinth::LabyrinthInfo>(1);
        SpanTheScreen();
        window = OpenAndWait<Window_Labyrinth>(W::kName);
        ASSERT_TRUE(window);
        Settle();
        EXPECT_EQ(RequestsUntilMarker(), std::vector<uint16_t>{net::CsMazeSelfInfo::kID}) << "asked as it shows";
    }
    void TearDown() override {
        // The window reference is dropped before the base fixture takes down what the window lives
        // in.
        window.reset();
        LabyrinthTest::TearDown();
    }
    // The interface spans the engine's screen, its world units the screen's pixels (an overlay), so that a finger
    // on a window's rectangle lands on a point of the screen.
    void SpanTheScreen() {
        // The centre goes to half the size, so on a screen of 800 by 600 the root sits at 400, 300
        // and covers 0 to 800 and 0 to 600.
        const auto& screen = engine::Platform::screen();
        const engine::Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        const auto rect = uiRoot->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
    }
    // Reads the object's own flag, not its parents': a button inside a hidden panel can still
    // count as shown. A null reference counts as not shown.
    static bool Shown(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }
    template <class C>
    static bool Shown(const std::shared_ptr<C>& c) {
        // Same rule for a component, which is asked through its game object.
        return c && c->gameObject() && c->gameObject()->activeSelf();
    }
    std::shared_ptr<W::LabyrinthAreaItem> Area(labyrinth::EnumLabyrinthArea a) {
        return window->m_playerPanel->Area(a);
    }

    // What the map level announces when a finger picks a walker or a scene object (the map's own pick is played
    // by the labyrinth tests against the development server).
    static void TapWalker(const std::shared_ptr<LabyrinthCreature>& walker) {
        // Raises the level's static event with the walker given, so no camera, ray or loaded map
        // is involved.
        level::Level_3DClick::clickPlayer(walker);
    }
    // The window's own transform is announced as the picked object, which spares the test a scene.
    void TapEntrance() { level::Level_3DClick::clickSceneObj(window->transform()); }
    // A finger on the prop list's first row.
    bool TapFirstProp() {
        // The list needs its frames to build rows before node 0 can be asked for. A missing row
        // gives false, so callers assert on the result.
        Settle();
        const auto row = window->m_propPanel->m_scroll->GetNodeByIndex(0);
        return row && tools::TouchObject(row->gameObject());
    }

    std::shared_ptr<Window_Labyrinth> window;
};

// Anger drives two displays. The bar is not the rate itself: at 20 it stands at 0.606 with no
// effect lit, at 50 it is back at 0.515 with one lit, and at 100 it is full with three lit.
TEST_F(LabyrinthWindowTest, TheOwnStatusShowsHealthAngerAndTheRecoveryCountdown) {
    const struct {
        float anger;
        int lit;
        float bar;
    } angers[] = {{20, 0, 0.606f}, {50, 1, 0.515f}, {100, 3, 1.0f}};
    for (const auto& a : angers) {
        auto self = Make<net::ScMazeSelfInfo>();
        self->healthRate = 100;
        self->angerRate = a.anger;
        module->_Packet(*self);
        int lit = 0;
        for (const auto& e : window->m_angerEffect) lit += Shown(e) ? 1 : 0;
        EXPECT_EQ(lit, a.lit) << a.anger;
        EXPECT_NEAR(window->m_angerSlider->fillAmount(), a.bar, 0.01f) << a.anger;
    }
    EXPECT_FALSE(window->enableUpdate) << "full health: no countdown";

    // Forced rest at 37.5 percent, with the labyrinth's recovery unit 0: 360 s a percent. The health bar runs to
    // the new value over 0.2 s rather than jumping.
    Frames(5, 0.05f);
    // A lambda, so that the bar is read afresh at each check while the frames run.
    const auto fill = [&] { return window->m_healthSlider->fillAmount(); };
    ASSERT_FLOAT_EQ(fill(), 1.0f);
    // Layer 1, health 37.5, state bit 8 for forced rest. The bar must not have moved before a
    // frame has run.
    SelfInfo(1, 37.5f, 8);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    // Two frames make 0.1 s, half of the run, so the bar has to lie strictly between the old and
    // the new value.
    Frames(2, 0.05f);
    EXPECT_GT(fill(), 0.375f);
    EXPECT_LT(fill(), 1.0f);
    // Now 0.25 s have passed, more than the 0.2 s the run takes, so the bar rests exactly on its
    // target.
    Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(fill(), 0.375f);
    EXPECT_TRUE(Shown(window->m_recoveryTip));
    // 62.5 percent are missing, and 62.5 * 360 s = 22500 s, which is 6 hours and 15 minutes. The
    // 0.25 s already run have not yet taken off a second.
    EXPECT_EQ(window->m_recoveryCountDown.count(), 22500);
    EXPECT_EQ(window->m_recoveryTip->text(), "Recovering 06:15:00");
    // The text rounds 37.5 to 38, while the bar keeps the exact fraction.
    EXPECT_EQ(window->m_healthText->text(), "38%");
    // 21 frames add 1.05 s, making 1.3 s since the packet: one whole second has gone and the next
    // is still far off, so the check does not hang on frame rounding.
    Frames(21, 0.05f);
    EXPECT_EQ(window->m_recoveryTip->text(), "Recovering 06:14:59");
    // Full health with the rest bit still set separates the two conditions: the bit keeps the tip
    // up, the missing health keeps the countdown running.
    SelfInfo(1, 100, 8);
    EXPECT_TRUE(Shown(window->m_recoveryTip)) << "the tip follows the rest bit";
    EXPECT_FALSE(window->enableUpdate);
}

// Rates the server sends out of their range reach the window as safe values, with a line naming them.
TEST_F(LabyrinthWindowTest, HostileRatesFromTheServerAreClampedWhereTheyArrive) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Infinities and values out of range go to the nearer end, NaN goes to 0. Health and anger are
    // mixed within a case, so that clamping one cannot hide a failure in the other.
    const struct {
        float health, anger;
        const char* shown;
        int lit;
    } cases[] = {{inf, inf, "100%", 3}, {-inf, nan, "0%", 0}, {nan, -5, "0%", 0}, {1e30f, 250, "100%", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " " + std::to_string(c.anger));
        auto self = Make<net::ScMazeSelfInfo>();
        self->healthRate = c.health;
        self->angerRate = c.anger;
        // The layer doubles as the arrival mark that the wait below looks for.
        self->mazeLayer = 1;
        self->mazeState = 8;  // forced rest: the recovery countdown reads the health too
        lines.clear();
        // Sent through the session rather than handed to the handler, so the message takes the
        // whole way from the server to the window.
        server.SendMessage(*self);
        ASSERT_TRUE(Until([&] { return module->labyrinthSelfInfo() && module->labyrinthSelfInfo()->mazeLayer == 1; }))
            << "the session delivers it";
        Settle();
        EXPECT_TRUE(Logged("labyrinth: the server's health rate"));
        // Takes the arrival mark back. Otherwise the next round's wait would be satisfied at once
        // by this round's record and would check old values.
        module->labyrinthSelfInfo()->mazeLayer = 0;
        const auto kept = module->labyrinthSelfInfo();
        ASSERT_TRUE(kept);
        // Both comparisons are false for NaN, so a NaN that got through fails here as well.
        EXPECT_TRUE(kept->healthRate >= 0 && kept->healthRate <= 100);
        EXPECT_TRUE(kept->angerRate >= 0 && kept->angerRate <= 100);
        EXPECT_EQ(window->m_healthText->text(), c.shown);
        int lit = 0;
        for (const auto& e : window->m_angerEffect) lit += Shown(e) ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
    }
    // Health also arrives in a packet of its own. The last case left it at 100, so the wait for 0
    // cannot succeed on the old value.
    auto hp = Make<net::ScMazePlayerHp>();
    hp->curHp = -inf;
    server.SendMessage(*hp);
    ASSERT_TRUE(Until([&] { return module->labyrinthSelfInfo()->healthRate == 0; }));
}

// The key is a bit set: 1 up, 2 left, 4 down, 8 right, and diagonals combine two. An axis counts
// once it is beyond 0.15: at 0.15 exactly nothing is set, and {0.16, -0.15} gives 8 alone because
// y is still inside the dead zone.
TEST_F(LabyrinthWindowTest, ThePadHasAStrictDeadZoneAndReleasingResetsTheArrows) {
    const struct {
        float x, y;
        int32_t key;
    } cases[] = {{0.1f, 0.9f, 1}, {-0.5f, -0.5f, 2 | 4}, {0.15f, 0, 0}, {0.16f, -0.15f, 8}, {-0.2f, 0.2f, 2 | 1}};
    // A finger held on the pad toward each direction; the pad reports it as the frame runs.
    const auto pad = window->m_movementPad->gameObject();
    tools::PadDrag finger;
    for (const auto& c : cases) {
        ASSERT_TRUE(finger.Begin(pad, {c.x, c.y}));
        Frames(1);
        EXPECT_EQ(module->moveMentKey, c.key) << c.x << "," << c.y;
    }
    // The last case was left and up, so the left arrow is at full opacity while the finger is
    // held.
    EXPECT_EQ(window->m_leftCR->color().a, 1.0f);
    // Letting go clears the key at once, with no frame in between, and dims all four arrows to
    // 0.6.
    finger.End();
    EXPECT_EQ(module->moveMentKey, 0);
    for (const auto& g : {window->m_leftCR, window->m_rightCR, window->m_upCR, window->m_bottomCR})
        EXPECT_FLOAT_EQ(g->color().a, 0.6f);

    // The finger does land on the pad here; it is the window that ignores the movement while the
    // panel is open.
    window->m_challengePanel->enable(true);
    ASSERT_TRUE(finger.Begin(pad, {-1, 0}));
    Frames(1);
    EXPECT_EQ(module->moveMentKey, 0) << "the challenge panel holds the pad";
    finger.End();
    window->m_challengePanel->enable(false);

    // No finger reaches the pad where a person's would not: while its canvas takes no rays (its window fading) or
    // the input takes no presses.
    const auto caster = pad->GetComponentInParent<engine::GraphicRaycaster>(true);
    ASSERT_TRUE(caster);
    // Each switch is turned off alone and restored before the next, so a refusal can be put down
    // to that one.
    caster->SetEnabled(false);
    EXPECT_FALSE(finger.Begin(pad, {-1, 0}));
    caster->SetEnabled(true);
    const auto events = engine::EventSystem::current();
    const auto input = events ? events->currentInputModule() : nullptr;
    ASSERT_TRUE(input);
    input->disableDownEvent = true;
    EXPECT_FALSE(finger.Begin(pad, {-1, 0}));
    input->disableDownEvent = false;
    // With both switches restored the same touch succeeds, which shows the refusals came from them
    // and not from the pad or the point.
    EXPECT_TRUE(finger.Begin(pad, {-1, 0}));
    finger.End();
}

// The two buttons share one state, the module's visibility flag, and exactly one of them is shown
// at a time. Real touches are used, so the button being pressed must also be reachable.
TEST_F(LabyrinthWindowTest, HidingAndShowingPlayersSwapsTheButtonsAndReturnNeverCloses) {
    ASSERT_TRUE(tools::TouchObject(window->m_hidePlayerBtn->gameObject()));
    EXPECT_FALSE(module->playerVisible());
    EXPECT_TRUE(Shown(window->m_showPlayerBtn));
    EXPECT_FALSE(Shown(window->m_hidePlayerBtn));
    ASSERT_TRUE(tools::TouchObject(window->m_showPlayerBtn->gameObject()));
    EXPECT_TRUE(Shown(window->m_hidePlayerBtn));
    EXPECT_FALSE(Shown(window->m_showPlayerBtn));
    // The overlay's return button calls the open windows' return: the labyrinth stays.
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    EXPECT_TRUE(window->actived());
}

TEST_F(LabyrinthWindowTest, TheListRanksAcrossAreasAndShowsAtMostTwentyRows) {
    std::vector<std::shared_ptr<net::PMazePlayer>> list;
    // Players 1 to 5 are on layer 5 and the other 25 on layer 0, so the first five ranks are
    // settled by layer. With the own record there are 31 entries, and 31 - 3 - 2 leaves 26.
    for (uint64_t id = 1; id <= 30; ++id) list.push_back(Player(id, id <= 5 ? 5 : 0, static_cast<int32_t>(id)));
    EnterWith(2, 3, 2);  // 3 promotion, 2 keep, 26 demotion (the own record among them)
    SelfInfo(0);
    Players(list);
    const auto demotion = Area(labyrinth::EnumLabyrinthArea::DemotionArea);
    ASSERT_TRUE(demotion);
    // Ranks run on from one area to the next: after 3 promoted and 2 kept, the first demotion row
    // is number 6.
    EXPECT_EQ(demotion->playerItems.front()->rank, 6);
    int shown = 0;
    for (const auto& row : demotion->playerItems) shown += row->enable() ? 1 : 0;
    EXPECT_EQ(shown, 20);
    // The block is as tall as the rows it shows, not the players past them.
    EXPECT_FLOAT_EQ(demotion->playersHeight, 20 * demotion->cellHeight + 19 * demotion->spacing);
    EXPECT_EQ(Area(labyrinth::EnumLabyrinthArea::PromotionArea)->playerItems[2]->rank, 3);
    const auto keep = Area(labyrinth::EnumLabyrinthArea::RelegationArea);
    // The own record shares layer 0 with many others, so its exact rank is left open and the text
    // is built from what the module reports.
    EXPECT_GT(module->GetPlayerRank(kOwnRole), 5);
    EXPECT_EQ(window->m_playerPanel->m_currentStageText->text(),
              "Rank " + std::to_string(module->GetPlayerRank(kOwnRole)) + " (Demotion)");

    // Clears the players first. Player 1 and the own record then fit into the 3 promotion places,
    // which leaves nobody for the middle area.
    module->InitLabyrinthData();
    EnterWith(2, 3, 2);
    Players({Player(1, 5, 1)});
    EXPECT_FLOAT_EQ(keep->playersHeight, 0) << "an empty area keeps its title only";
}

// The rules work on two levels: layer and idleness decide whether the button is there at all,
// while protection and the labyrinth's step decide whether it can be pressed. The own layer is 2,
// so players on layer 4 lie above it and player 3 on layer 1 below.
TEST_F(LabyrinthWindowTest, SneakButtonsFollowLayersStatesAndTheStep) {
    auto open = Make<net::ScMazeOpenTime>();
    open->mazeStep = 3;
    open->restTime = 100;
    module->_Packet_999(*open);
    SelfInfo(2);
    Players({Player(1, 4, 1, 1), Player(2, 4, 2, 1 | 4), Player(3, 1, 1, 1), Player(4, 4, 3, 2)});
    // Searches all areas, since the ranking decides which block a player lands in. Rows that are
    // not enabled are passed over, so data left in an unused row is not mistaken for a player.
    const auto row = [this](uint64_t id) -> std::shared_ptr<W::LabyrinthPlayerItem> {
        for (auto& [a, block] : window->m_playerPanel->areaDic)
            for (auto& r : block->playerItems)
                if (r->enable() && r->playerData && r->playerData->roleId == id) return r;
        return nullptr;
    };
    ASSERT_TRUE(row(1) && row(2) && row(3) && row(4) && row(kOwnRole));
    EXPECT_TRUE(Shown(row(1)->m_sneakBtn));
    EXPECT_TRUE(row(1)->m_sneakBtn->interactable());
    EXPECT_TRUE(Shown(row(2)->m_sneakBtn));
    EXPECT_FALSE(row(2)->m_sneakBtn->interactable()) << "protected after a sneak";
    EXPECT_FALSE(Shown(row(3)->m_sneakBtn)) << "below the own layer";
    EXPECT_FALSE(Shown(row(4)->m_sneakBtn)) << "not idle";
    EXPECT_FALSE(Shown(row(kOwnRole)->m_sneakBtn));
    EXPECT_FALSE(Shown(row(kOwnRole)->m_stateParent));

    open->mazeStep = 4;
    module->_Packet_999(*open);
    // An empty list takes nobody away: player 1's row is still found after it, now with its button
    // locked.
    Players({});
    EXPECT_FALSE(row(1)->m_sneakBtn->interactable()) << "closed outside the challenge step";
}

// When several rules apply, the order decides the toast: 16 | 2 is both belled and fighting, and
// the bell is named. Layer 2 equals the own layer and is refused; layer 3 with no state bits
// passes and opens the confirmation.
TEST_F(LabyrinthWindowTest, TappedPlayersAreTestedAgainstTheSneakRules) {
    SelfInfo(2, 50, 0);
    auto go = engine::GameObject::Create("walker");
    auto walker = go->AddComponent<LabyrinthCreature>();
    const struct {
        uint8_t layer, state;
        std::string toast;  // empty: the confirmation opens
    } cases[] = {{4, 16 | 2, "Protected by a bell"},    {4, 4, "Protected after a sneak"},
                 {4, 8, "The player is resting"},       {4, 2, "The player is fighting"},
                 {2, 0, "The player is not above you"}, {3, 0, ""}};
    for (const auto& c : cases) {
        toasts.clear();
        // Closed before each tap, so a panel opened by an earlier case cannot pass for this one's.
        window->m_sneakPanel->SetPanelVisible(false);
        walker->roleInfo(Player(5, c.layer, 1, c.state));
        TapWalker(walker);
        EXPECT_EQ(toasts.empty() ? "" : toasts.back(), c.toast) << int(c.state);
        EXPECT_EQ(window->m_sneakPanel->enable(), c.toast.empty()) << int(c.state);
    }
    // The walker still holds the last case's data, a target that was just accepted, so the refusal
    // can come from the own rest alone.
    SelfInfo(2, 50, 8);
    toasts.clear();
    TapWalker(walker);
    EXPECT_EQ(toasts, std::vector<std::string>{"You are resting"});
    // With the target removed, confirming must neither send a request nor leave the panel open.
    window->m_sneakPanel->playerData.reset();
    window->m_sneakPanel->SetPanelVisible(true);
    ASSERT_TRUE(tools::TouchObject(window->m_sneakPanel->m_confirmBtn));
    EXPECT_TRUE(RequestsUntilMarker().empty()) << "no target: it only closes";
    EXPECT_FALSE(window->m_sneakPanel->enable());
}

// The entry depends on the own layer and state: layer 5 is the top and gives a toast, layer 3
// offers layer 4, and forced rest raises an alert.
TEST_F(LabyrinthWindowTest, TheChallengeEntryOffersTheNextLayerOrExplains) {
    SelfInfo(5);
    TapEntrance();
    EXPECT_EQ(toasts.back(), "You are on the top layer");
    SelfInfo(3);
    TapEntrance();
    EXPECT_TRUE(window->m_challengePanel->enable());
    EXPECT_EQ(window->m_challengePanel->m_tipText->text(), "Stone maze: challenge layer 4");
    EXPECT_TRUE(window->m_challengePanel->chanllengeBtn->interactable());
    // Closed again because an open challenge panel holds the pad too, which would blur the
    // movement check at the end.
    window->m_challengePanel->enable(false);
    SelfInfo(3, 50, 8);
    TapEntrance();
    EXPECT_TRUE(window->m_inAlertWindow) << "forced rest: the alert";
    // Calls the pad's handler directly, with a push to the right that would otherwise set key 8.
    // While the alert is open it sets nothing.
    window->OnMovementPadMove({1, 0}, {});
    EXPECT_EQ(module->moveMentKey, 0);
}

TEST_F(LabyrinthWindowTest, UsePropRulesForTrapsAndTheHerb) {
    SelfInfo(0);
    Players({});
    auto props = Make<net::ScMazePropInfo>();
    // Sent with the higher ID first, so finding 501 at the front proves that the panel sorts.
    for (uint16_t id : {503, 501}) {
        auto item = Make<net::PItem2>();
        item->itemTypeId = id;
        item->num = 1;
        props->mazeProps.push_back(item);
    }
    module->_Packet(*props);
    ASSERT_TRUE(window->m_propPanel->enable());
    ASSERT_EQ(window->m_propPanel->m_items->size(), 2u);
    EXPECT_EQ(window->m_propPanel->m_items->front()->itemTypeId, 501) << "by item ID";
    // The tap selects the prop; RecheckInteractive then judges that selection against the current
    // layer, traps and health.
    ASSERT_TRUE(TapFirstProp());
    EXPECT_FALSE(window->m_propPanel->RecheckInteractive()) << "no trap on layer 0";
    SelfInfo(4);
    ASSERT_TRUE(TapFirstProp());
    EXPECT_TRUE(window->m_propPanel->RecheckInteractive());
    // The dictionary is keyed by layer, with the trap's prop ID as value. Layer 4 is now taken, so
    // the same selection that was usable a line earlier is refused.
    module->m_labyrinthTrapDic[4] = 501;
    EXPECT_FALSE(window->m_propPanel->RecheckInteractive()) << "a trap is set there";

    auto herb = Make<net::PItem2>();
    herb->itemTypeId = W::HUNTER_HERB_ID;
    // The herb is not in the list, so the selection and its subtype are set by hand in place of a
    // tap.
    window->m_propPanel->m_selectData = herb;
    window->m_propPanel->subtype(items::LabyrinthPropSubType::ProtectedProp);
    EXPECT_FALSE(window->m_propPanel->RecheckInteractive()) << "full health";
    // Nothing but the health changes, from full to 60 percent, and the herb becomes usable.
    SelfInfo(4, 60);
    EXPECT_TRUE(window->m_propPanel->RecheckInteractive());
}

// The meaning and order of the parameters depend on the type: type 5 takes layer then item, type 7
// player then layer, type 13 a plain amount. An ID that cannot be resolved leaves its name empty
// and the rest of the sentence stands.
TEST_F(LabyrinthWindowTest, ReportTextsByType) {
    Players({Player(42, 3, 1)});
    // Builds a bare report and calls the static formatter, which needs no panel; player names come
    // from the list sent above.
    const auto report = [](uint8_t type, std::vector<uint64_t> params) {
        net::PMazeReport r;
        r.reportType = type;
        r.parameters = std::move(params);
        return W::LabyrinthReportPanel::GetReportDescription(r);
    };
    EXPECT_EQ(report(0, {502}), "Bomb caught you in a trap");
    EXPECT_EQ(report(0, {77777}), " caught you in a trap") << "an item without a record";
    EXPECT_EQ(report(4, {42}), "p42 rang the hunter bell");
    EXPECT_EQ(report(4, {43}), " rang the hunter bell") << "a player who left";
    EXPECT_EQ(report(5, {3, 501}), "You set Snare on layer 3 of Stone maze");
    EXPECT_EQ(report(7, {42, 2}), "You beat p42, who fell to layer 2");
    EXPECT_EQ(report(13, {15}), "A bomb took 15 health");
    EXPECT_EQ(report(20, {}), "") << "beyond the kinds: the row as it stands";

    // A battle report without entries shows the placeholder for an empty list.
    module->_Packet(*Make<net::ScMazeBattleReport>());
    EXPECT_TRUE(Shown(window->m_reportPanel->m_nonePanel));
    window->m_reportPanel->SetPanelVisible(false);
    auto one = Make<net::ScMazeNewReport>();
    one->report = Make<net::PMazeReport>();
    module->_Packet(*one);
    EXPECT_FALSE(window->m_reportPanel->enable()) << "a new report does not show the hidden panel";
}

// Step 1 shows a notice in place of a time, step 2 counts down to the opening, and step 3, the
// challenge step, closes the window. One packet object is changed and handed in again for each
// step.
TEST_F(LabyrinthWindowTest, TheCountdownWindowFollowsTheSteps) {
    auto open = Make<net::ScMazeOpenTime>();
    open->mazeStep = 1;
    module->_Packet_999(*open);
    auto countdown = OpenAndWait<labyrinth::Window_Countdown>(labyrinth::Window_Countdown::kName);
    ASSERT_TRUE(countdown);
    Settle();
    EXPECT_EQ(countdown->m_restTimeText->text(), "No labyrinth is scheduled");
    open->mazeStep = 2;
    // 61 seconds show how the time is split: one minute and one second.
    open->restTime = 61;
    module->_Packet_999(*open);
    EXPECT_EQ(countdown->m_restTimeText->text(), "00:01:01");
    open->mazeStep = 3;
    module->_Packet_999(*open);
    // Closing takes some frames, so the window's state is read after they have run.
    Settle();
    EXPECT_FALSE(countdown->actived());
}

}  // namespace
}  // namespace labyrinthtest

namespace labyrinthtest {
namespace {

using labyrinth::LabyrinthCreature;
using Kind = LabyrinthCreature::LabyrinthCreatureType;

// Fixture for the walkers on the map; it opens no window.
class LabyrinthWalkerTest : public LabyrinthTest {
protected:
    // Makes a walker outside any level, so the walking limits and the animation hashes are filled
    // in by hand. The edge holds the lowest and highest x, then the lowest and highest z.
    std::shared_ptr<LabyrinthCreature> Walker() {
        auto go = engine::GameObject::Create("walker");
        auto w = go->AddComponent<LabyrinthCreature>();
        w->m_levelEdge = {-6, 6, -1.4f, 2};
        w->m_runHash = LabyrinthCreature::STATE_RUN_HASH();
        w->m_standHash = LabyrinthCreature::STATE_STAND_HASH();
        return w;
    }
};

TEST_F(LabyrinthWalkerTest, AWandererAtTheEdgePicksTargetsInsideIt) {
    auto w = Walker();
    // Starts in the corner of lowest x and highest z, where half of the directions lead out. The
    // checks allow up to 4 units inward on either axis: x from -6 to -2, z from 2 down to -2.
    w->transform()->SetPosition({-6, 0, 2});
    // Repeated, because a single target inside the range would prove little.
    for (int i = 0; i < 50; ++i) {
        w->GetPlayerTargetPos();
        EXPECT_GE(w->targetPos.x, -6.0f);
        EXPECT_LE(w->targetPos.x, -2.0f);
        EXPECT_LE(w->targetPos.z, 2.0f);
        EXPECT_GE(w->targetPos.z, -2.0f);
    }
}

TEST_F(LabyrinthWalkerTest, KindsShowAndHideAndAKindSetTwiceChangesNothing) {
    auto w = Walker();
    w->playerType(Kind::OutLabyrinth);
    const float began = w->m_lastPlayerMoveTime;
    // Lets the clock move on, so a wait that was started anew would carry a different time.
    Frames(3);
    w->playerType(Kind::OutLabyrinth);
    EXPECT_EQ(w->m_lastPlayerMoveTime, began) << "no new wait";
    w->playerType(Kind::InPveBattle);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // With other players hidden, a walker returning to the labyrinth stays invisible but is still
    // given its target and set moving.
    module->playerVisible(false);
    w->playerType(Kind::InLabyrinth);
    EXPECT_FALSE(w->gameObject()->activeSelf()) << "others hidden";
    EXPECT_TRUE(w->m_isMove && w->targetPos == engine::Vector3{}) << "heads for the origin";
    // The own figure is shown even though the visibility flag is still off.
    w->playerType(Kind::Self);
    EXPECT_TRUE(w->gameObject()->activeSelf());
}

}  // namespace
}  // namespace labyrinthtest
