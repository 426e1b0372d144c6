#include "tools/client/Touches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "game/Composition.h"
#include "tools/client/Navigation.h"
#include "tools/client/PlayFile.h"
#include "ui/widgets/Listeners.h"

namespace {

using engine::GameObject;

// A screen as the sample lays it out: every rectangle stretched over the whole 1000 x 1000 screen, so only the
// canvases tell what lies in front. The home window with two buttons, one of them the guide's target; the forced
// guide's panel (its mask, and its icon drawn over it); a modal popup (its backdrop and its own button); a tool bar
// of buttons only, drawn over the windows.
struct Screen {
    std::map<std::string, int> clicks;
    std::shared_ptr<GameObject> home, mission, mailbox, guide, mask, popup, ok, toolbar;

    std::shared_ptr<GameObject> Canvas(const std::string& name, const char* layer, int order) {
        auto go = GameObject::Create(name);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
        go->transform()->SetPosition({500, 500, 0});
        auto canvas = go->AddComponent<engine::Canvas>();
        canvas->overrideSorting = order != 0;
        canvas->sortingLayerName = layer;
        canvas->sortingOrder = order;
        go->AddComponent<engine::GraphicRaycaster>();
        return go;
    }
    std::shared_ptr<GameObject> Piece(const std::shared_ptr<GameObject>& parent, const std::string& name, bool button,
                                      bool listens) {
        auto go = GameObject::CreateChild(parent, name);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
        go->AddComponent<engine::Image>();
        if (button) go->AddComponent<engine::Button>()->onClick.AddListener([this, name] { ++clicks[name]; });
        if (listens) ui::EventTriggerListener::Get(go)->onClick = [this, name](const auto&) { ++clicks[name]; };
        return go;
    }

    Screen(bool guided, bool lifted, bool modal, bool bar) {
        home = Canvas("window_home", "Default", 0);
        mailbox = Piece(home, "mailbox", true, false);
        mission = Piece(home, "mission", true, false);
        if (guided) {
            guide = Canvas("guidepanel", "TopMost", 4);
            mask = Piece(guide, "mask", false, true);
            Piece(guide, "icon", false, false);
            // The guide lifts its target above the mask in a canvas of its own; a target it only marks takes no
            // rays there.
            auto canvas = mission->AddComponent<engine::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingLayerName = "TopMost";
            canvas->sortingOrder = 5;
            if (lifted) mission->AddComponent<engine::GraphicRaycaster>();
        }
        if (modal) {
            popup = Canvas("popup", "Default", 1);
            Piece(popup, "backdrop", false, true);
            ok = Piece(popup, "ok", true, false);
        }
        if (bar) {
            toolbar = Canvas("toolbar", "Default", 2);
            Piece(toolbar, "add", true, false);
        }
    }
};

}  // namespace

// A tap on a widget reaches what a finger would meet there: a forced guide's mask or a modal popup's backdrop in a
// canvas drawn in front catches it (its own click, the widget's not), while the guide's lifted target, the mask
// itself and the popup's own button are reached; a canvas of buttons only, or a target the guide marks but does not
// lift, catches nothing and lets nothing through.
TEST(Touches, ATapReachesWhatAFingerMeetsInFront) {
    struct Case {
        const char* name;
        bool guided, lifted, modal, bar;
        const char* tapped;
        const char* caughtBy;  // null: the tapped widget is reached
    };
    const Case cases[] = {
        {"under the guide's mask", true, true, false, false, "window_home/mailbox", "guidepanel/mask"},
        {"the guide's lifted target", true, true, false, false, "window_home/mission", nullptr},
        {"a target marked, not lifted", true, false, false, false, "window_home/mission", "guidepanel/mask"},
        {"the mask itself", true, true, false, false, "guidepanel/mask", nullptr},
        {"under a modal popup", false, false, true, false, "window_home/mailbox", "popup/backdrop"},
        {"the popup's own button", false, false, true, false, "popup/ok", nullptr},
        {"the popup under the guide", true, true, true, false, "popup/ok", "guidepanel/mask"},
        {"under a bar of buttons", false, false, false, true, "window_home/mailbox", nullptr},
        {"nothing in front", false, false, false, false, "window_home/mailbox", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        game::RegisterAll();
        Screen screen(c.guided, c.lifted, c.modal, c.bar);
        const auto widget = tools::FindShown(c.tapped);
        ASSERT_TRUE(widget);
        const std::string name = widget->name();

        const auto touch = tools::TouchObject(widget);
        if (!c.caughtBy) {
            EXPECT_TRUE(touch);
            EXPECT_EQ(screen.clicks[name], 1);
            continue;
        }
        ASSERT_TRUE(touch.caught());
        EXPECT_EQ(tools::PathOf(touch.catcher), c.caughtBy);
        EXPECT_EQ(screen.clicks[name], 0) << "the widget under it is not clicked";
        EXPECT_EQ(screen.clicks[touch.catcher->name()], 1) << "what caught the finger takes its click";
        // The terminal's press is the same finger: it presses nothing under the mask and says what caught it.
        std::shared_ptr<GameObject> caught;
        EXPECT_FALSE(tools::PressWidget(widget, &caught));
        EXPECT_EQ(caught, touch.catcher);
        EXPECT_EQ(screen.clicks[name], 0);
    }
}

// A play's tap on a widget under the mask waits for the mask to lift, tapping nothing, and fails at its deadline
// with a line that names what lies in front; the guide's target before it is tapped as the guide asks.
TEST(Touches, APlayTapUnderTheMaskFailsNamingTheMask) {
    engine::Engine engine;
    game::RegisterAll();
    Screen screen(true, true, false, false);
    std::string error;
    auto file = tools::PlayFile::Parse("tap window_home/mission\ntap window_home/mailbox 1\n", error);
    ASSERT_TRUE(file) << error;
    tools::PlayRunner run(*file, engine.input());
    double wall = 0;
    for (int i = 0; i < 12 && !run.done(); ++i) {
        engine.Tick(0.25f);
        wall += 0.25;
        run.Step(wall, wall);
    }
    EXPECT_EQ(screen.clicks["mission"], 1);
    EXPECT_EQ(screen.clicks["mailbox"], 0);
    EXPECT_EQ(screen.clicks["mask"], 0) << "a waiting tap taps nothing";
    ASSERT_TRUE(run.done());
    EXPECT_EQ(run.failure(),
              "line 2: 'tap window_home/mailbox 1' cannot be tapped: guidepanel/mask lies in front of it and takes "
              "the finger");
}

// A story's panel takes its tap on the panel itself, with its words drawn in a canvas of their own in front: a
// finger on the panel's backdrop meets those words, whose tap goes where the backdrop's goes, so the tap is the
// panel's and reaches it (a play may name it). A popup's backdrop in front of the same panel still catches it.
TEST(Touches, ATapOnAPanelUnderItsOwnWordsReachesThePanel) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "under a popup" : "alone");
        engine::Engine engine;
        game::RegisterAll();
        Screen screen(false, false, false, false);
        auto story = screen.Canvas("storypanel", "Default", 1);
        auto dialog = screen.Piece(story, "dialog", false, true);
        auto backdrop = screen.Piece(dialog, "backdrop", false, false);
        auto words = screen.Piece(dialog, "words", false, false);
        auto canvas = words->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 2;
        words->AddComponent<engine::GraphicRaycaster>();
        std::shared_ptr<GameObject> popup;
        if (modal) popup = screen.Piece(screen.Canvas("popup", "Default", 3), "backdrop", false, true);

        const auto touch = tools::TouchObject(backdrop);
        if (modal) {
            ASSERT_TRUE(touch.caught());
            EXPECT_EQ(touch.catcher, popup);
            EXPECT_EQ(screen.clicks["dialog"], 0);
        } else {
            EXPECT_TRUE(touch);
            EXPECT_EQ(screen.clicks["dialog"], 1);
        }
    }
}
