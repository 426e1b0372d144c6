#include "tools/client/PlayFile.h"

#include <gtest/gtest.h>

#include <span>

#include "FreshProcess.h"
#include "core/EventDispatcher.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Handler.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Composition.h"
#include "level/battle/Module_Battle.h"
#include "settings/UIPads.h"
#include "ui/text/Chathyperlink.h"
#include "ui/widgets/Listeners.h"

namespace {

using tools::PlayFile;
using tools::PlayRunner;
using tools::PlayStep;

PlayFile Parsed(std::string_view text) {
    std::string error;
    auto file = PlayFile::Parse(text, error);
    EXPECT_TRUE(file) << error;
    return file ? *file : PlayFile{};
}

}  // namespace

TEST(PlayFile, EachLineIsOneStepWithItsOwnDeadline) {
    const auto file = Parsed(
        "# the road's start\n"
        "\n"
        "deadline 30\n"
        "wait level 1\n"
        "wait window window_home 12.5\n"
        "  wait event EventGameOverSettlement\r\n"
        "tap window_settlement/bg 5\n"
        "press Space\n"
        "hold Left 1.5\n"
        "expect \"Stage won\" 3\n"
        "expect 100\n"
        "expect Chapter 1\n"
        "tap? auto_battle_on\n"
        "tap \"Stage 1\" 4\n"
        "widgets\n"
        "tap3d monster_1 4\n"
        "drag window_x/movementPad -1 0.5 2\n"
        "fight by ai\n"
        "expect? \"Maybe\" 4\n"
        "expect \"Victory\" or \"Defeat\" or \"+0\" 4\n");
    ASSERT_EQ(file.steps.size(), 18u);
    using K = PlayStep::Kind;
    EXPECT_EQ(file.steps[0].kind, K::Deadline);
    EXPECT_EQ(file.steps[0].seconds, 30);
    EXPECT_EQ(file.steps[1].kind, K::WaitLevel);
    EXPECT_EQ(file.steps[1].level, 1);
    EXPECT_EQ(file.steps[1].line, 4);
    EXPECT_EQ(file.steps[2].text, "window_home");
    EXPECT_EQ(file.steps[2].seconds, 12.5);
    EXPECT_EQ(file.steps[3].kind, K::WaitEvent);
    EXPECT_EQ(file.steps[3].text, "EventGameOverSettlement");
    EXPECT_EQ(file.steps[3].seconds, -1);
    EXPECT_EQ(file.steps[4].text, "window_settlement/bg");
    EXPECT_EQ(file.steps[4].seconds, 5);
    EXPECT_EQ(file.steps[5].key, engine::KeyCode::Space);
    EXPECT_EQ(file.steps[6].key, engine::KeyCode::LeftArrow);
    EXPECT_EQ(file.steps[6].seconds, 1.5);
    EXPECT_EQ(file.steps[7].text, "Stage won");
    EXPECT_EQ(file.steps[7].seconds, 3);
    // A lone number is the text itself, not a deadline; so is a number ending an unquoted text.
    EXPECT_EQ(file.steps[8].text, "100");
    EXPECT_EQ(file.steps[9].text, "Chapter 1");
    EXPECT_EQ(file.steps[9].seconds, -1);
    EXPECT_EQ(file.steps[16].kind, K::Expect);
    EXPECT_TRUE(file.steps[16].optional) << "an expected text that may not come";
    EXPECT_EQ(file.steps[16].text, "Maybe");
    EXPECT_EQ(file.steps[16].seconds, 4);
    EXPECT_FALSE(file.steps[7].optional);
    EXPECT_TRUE(file.steps[10].optional);
    EXPECT_EQ(file.steps[10].text, "auto_battle_on");
    EXPECT_TRUE(file.steps[11].byText);
    EXPECT_EQ(file.steps[11].text, "Stage 1");
    EXPECT_EQ(file.steps[11].seconds, 4);
    EXPECT_EQ(file.steps[12].kind, K::Widgets);
    EXPECT_EQ(file.steps[13].kind, K::TapObject);
    EXPECT_EQ(file.steps[13].text, "monster_1");
    EXPECT_EQ(file.steps[13].seconds, 4);
    EXPECT_EQ(file.steps[14].kind, K::Drag);
    EXPECT_EQ(file.steps[14].text, "window_x/movementPad");
    EXPECT_EQ(file.steps[14].direction, (engine::Vector2{-1, 0.5f}));
    EXPECT_EQ(file.steps[14].seconds, 2) << "the drag's game seconds";
    EXPECT_EQ(file.steps[15].kind, K::FightByAI);
    EXPECT_EQ(file.steps[17].text, "Victory");
    EXPECT_EQ(file.steps[17].alternatives, (std::vector<std::string>{"Defeat", "+0"}));
    EXPECT_EQ(file.steps[17].seconds, 4);
}

TEST(PlayFile, ALineThatIsNoStepIsRefusedWithItsNumber) {
    const char* bad[] = {
        "jump 3",          "wait",
        "wait level",      "wait level one",
        "wait level -1",   "wait world x",
        "wait window a b", "tap",
        "tap a b c",       "press",
        "press Hyper",     "hold Left",
        "hold Left 0",     "hold Left forever",
        "deadline",        "deadline -5",
        "deadline nan",    "expect",
        "tap3d",           "tap3d a b c",
        "drag pad 1 0",    "drag pad 0 0 1",
        "drag pad x 0 1",  "drag pad 9 0 1",
        "drag pad 1 0 0",  "drag pad nan 0 1",
        "expect \"open",   "expect \"a\" b",
        "tap \"\"",        "tap \"a\" 1 2",
        "widgets all",     "fight",
        "fight by",        "fight by me",
        "fight by ai now",
    };
    // An expected text's alternatives, each quoted and closed.
    const char* badAlternatives[] = {"expect \"a\" or", "expect \"a\" or b", "expect \"a\" or \"\"",
                                     "expect \"a\" or \"b"};
    for (const auto& lines : {std::span<const char* const>(bad), std::span<const char* const>(badAlternatives)})
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            std::string error;
            EXPECT_FALSE(PlayFile::Parse(std::string("# first\n") + line + "\n", error));
            EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        }
    std::string error;
    EXPECT_FALSE(PlayFile::Load("/nonexistent/road.play", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A scroll names its list and either the text a row in view shows or the row (from 1), each with a deadline.
TEST(PlayFile, AScrollNamesItsListAndARowOrItsText) {
    const auto file = Parsed(
        "scroll window_welfare/checkBox \"Recharge 30\" 20\n"
        "scroll window_welfare/checkBox 9\n"
        "scroll window_friend/panel/back (1)/list 2 15\n");
    ASSERT_EQ(file.steps.size(), 3u);
    EXPECT_EQ(file.steps[0].kind, PlayStep::Kind::Scroll);
    EXPECT_EQ(file.steps[0].text, "window_welfare/checkBox");
    EXPECT_EQ(file.steps[0].shows, "Recharge 30");
    EXPECT_EQ(file.steps[0].seconds, 20);
    EXPECT_EQ(file.steps[1].row, 8);
    EXPECT_EQ(file.steps[1].seconds, -1);
    EXPECT_EQ(file.steps[2].text, "window_friend/panel/back (1)/list");
    EXPECT_EQ(file.steps[2].row, 1);
    EXPECT_EQ(file.steps[2].seconds, 15);
    for (const char* bad : {"scroll", "scroll list", "scroll list 0", "scroll list \"a", "scroll list \"\"",
                            "scroll list \"a\" soon", "scroll 3", "scroll \"a\""}) {
        std::string error;
        EXPECT_FALSE(PlayFile::Parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1: "), std::string::npos) << bad << ": " << error;
    }
}

TEST(PlayFile, ARepeatNeedsItsPeriodItsQuotedTextAndOneEnd) {
    const auto file = Parsed("repeat 3 until \"B is here\" 90\ntap a/b\nend\nrepeat 0.5 until \"x\"\nend\n");
    ASSERT_EQ(file.steps.size(), 5u);
    EXPECT_EQ(file.steps[0].kind, PlayStep::Kind::Repeat);
    EXPECT_EQ(file.steps[0].period, 3);
    EXPECT_EQ(file.steps[0].text, "B is here");
    EXPECT_EQ(file.steps[0].seconds, 90);
    EXPECT_EQ(file.steps[0].partner, 2u);
    EXPECT_EQ(file.steps[2].partner, 0u);
    EXPECT_EQ(file.steps[3].seconds, -1) << "the deadline in force";
    // A path's names may hold spaces; a last number is still the deadline.
    const auto byPath = Parsed("repeat 2 until window_friend/back (1)/add 60\nend\ntap? panel/back (2)/add 5\n");
    EXPECT_FALSE(byPath.steps[0].byText);
    EXPECT_EQ(byPath.steps[0].text, "window_friend/back (1)/add");
    EXPECT_EQ(byPath.steps[0].seconds, 60);
    EXPECT_EQ(byPath.steps[2].text, "panel/back (2)/add");
    EXPECT_EQ(byPath.steps[2].seconds, 5);
    const struct {
        const char* text;
        int line;
    } bad[] = {
        {"repeat\nend", 1},
        {"repeat 3 until\nend", 1},
        {"repeat 0 until \"a\"\nend", 1},
        {"repeat 3 while \"a\"\nend", 1},
        {"repeat 3 until a b\nend", 1},
        {"repeat 3 until \"a\nend", 1},
        {"repeat 3 until \"a\" soon\nend", 1},
        {"end", 1},
        {"repeat 3 until \"a\"\nend now", 2},
        {"repeat 3 until \"a\"\nrepeat 3 until \"b\"\nend\nend", 2},
        {"tap a\nrepeat 3 until \"a\"\ntap b", 2},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        std::string error;
        EXPECT_FALSE(PlayFile::Parse(b.text, error));
        EXPECT_EQ(error.rfind("line " + std::to_string(b.line) + ": ", 0), 0u) << error;
    }
}

// A repeat plays its steps once a period until its text shows, passes them over when the text is there at once,
// and fails the play at its deadline.
TEST(PlayFile, ARepeatSaysItsLinesAgainUntilTheAnswerShows) {
    engine::Engine engine;
    game::RegisterAll();
    auto root = engine::GameObject::Create("panel");
    int says = 0;
    engine::GameObject::CreateChild(root, "say")->AddComponent<engine::Button>()->onClick.AddListener([&says] {
        ++says;
    });
    auto label = engine::GameObject::CreateChild(root, "label")->AddComponent<engine::Text>();
    double wall = 0;
    const auto frames = [&](PlayRunner& run, int n) {
        for (int i = 0; i < n && !run.done(); ++i) {
            engine.Tick(0.25f);
            wall += 0.25;
            run.Step(wall, wall);
        }
    };

    PlayRunner answered(Parsed("repeat 1 until \"the answer\" 30\ntap panel/say\nend\nexpect done\n"), engine.input());
    frames(answered, 10);  // the first round at once, then one a second
    EXPECT_EQ(says, 3);
    label->SetText(
        "the\xC2\xA0"
        "answer");  // a chat line's no-break space reads as a space
    frames(answered, 8);
    EXPECT_EQ(says, 3) << "no round once the answer shows";
    EXPECT_FALSE(answered.done());
    label->SetText("the answer, done");
    frames(answered, 1);
    EXPECT_TRUE(answered.passed()) << answered.failure();

    PlayRunner shown(Parsed("repeat 1 until \"answer\"\ntap panel/say\nend\n"), engine.input());
    frames(shown, 2);
    EXPECT_TRUE(shown.passed());
    EXPECT_EQ(says, 3) << "the text shows already: the steps are passed over";

    label->SetText("");
    PlayRunner unanswered(Parsed("tap panel/say\nrepeat 1 until \"answer\" 2\ntap panel/say\nend\n"), engine.input());
    frames(unanswered, 40);
    ASSERT_TRUE(unanswered.done());
    EXPECT_FALSE(unanswered.passed());
    EXPECT_NE(unanswered.failure().find("line 2"), std::string::npos) << unanswered.failure();
    EXPECT_EQ(says, 3 + 1 + 3);
}

// The runner on a bare scene: a tap waits until its button can be pressed, keys reach the input, an event heard
// before its wait still counts once, a hold lasts the game's time and a step past its deadline fails the play.
TEST(PlayFile, TheRunnerDrivesOnlyTheScreenAndTheKeys) {
    engine::Engine engine;
    game::RegisterAll();
    auto root = engine::GameObject::Create("panel");
    auto buttonObject = engine::GameObject::CreateChild(root, "ok");
    auto button = buttonObject->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    button->SetInteractable(false);
    auto label = engine::GameObject::CreateChild(root, "label")->AddComponent<engine::Text>();
    label->SetText("Stage won");

    struct Sender : core::EventDispatcher {
        using EventDispatcher::EventDispatcher;
    } sender;
    // Someone else hears the event too: the play still hears it on its own.
    const int other = 0;
    core::EventManager::AddEventListener("Ping", core::Handler::BindEvent<core::Event_>(&other, &other, [](auto&) {}));
    auto cell = engine::GameObject::CreateChild(root, "cell");
    int cellClicks = 0;
    cell->AddComponent<engine::Button>()->onClick.AddListener([&cellClicks] { ++cellClicks; });
    engine::GameObject::CreateChild(cell, "name")->AddComponent<engine::Text>()->SetText("Stage 12");
    PlayRunner run(Parsed("tap panel/ok 5\n"
                          "tap? panel/absent 0.5\n"
                          "tap \"Stage 12\"\n"
                          "press j\n"
                          "wait event Ping\n"
                          "hold Right 1\n"
                          "expect won\n"
                          "expect \"lost\" or \"won\"\n"
                          "wait event Ping 2\n"),
                   engine.input());
    double wall = 0, game = 0;
    const auto frame = [&] {
        engine.Tick(0.25f);
        wall += 0.25, game += 0.25;
        run.Step(wall, game);
    };
    sender.DispatchEvent("Ping");  // before the wait: kept for it
    frame();
    EXPECT_EQ(clicks, 0);  // not pressable yet
    button->SetInteractable(true);
    frame();
    EXPECT_EQ(clicks, 1);
    frame();
    frame();
    frame();  // the optional tap passed over after its deadline
    EXPECT_EQ(cellClicks, 0);
    frame();  // the cell, by the text it shows
    EXPECT_EQ(cellClicks, 1);
    frame();  // the key
    frame();  // the event heard before; the hold starts
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::J) || engine::Input::GetKeyUp(engine::KeyCode::J));
    frame();
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::RightArrow));
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::RightArrow));
    EXPECT_FALSE(run.done());
    // The second wait has no event left: it fails after its own deadline.
    for (int i = 0; i < 12 && !run.done(); ++i) frame();
    ASSERT_TRUE(run.done());
    EXPECT_FALSE(run.passed());
    EXPECT_NE(run.failure().find("line 9"), std::string::npos) << run.failure();
    const auto lines = run.TakeLines();
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[1].find("passed over"), std::string::npos) << lines[1];
}

// A text typed into a password field is kept there and reads in the play's lines as its mask; another field's
// line says what was typed.
TEST(PlayFile, ATextTypedIntoAPasswordFieldIsSaidOnlyAsItsMask) {
    engine::Engine engine;
    game::RegisterAll();
    auto root = engine::GameObject::Create("form");
    auto name = engine::GameObject::CreateChild(root, "name")->AddComponent<engine::InputField>();
    auto password = engine::GameObject::CreateChild(root, "password")->AddComponent<engine::InputField>();
    password->SetContentType(engine::InputField::ContentType::Password);
    PlayRunner run(Parsed("type form/name player01\ntype form/password hunter2x\n"), engine.input());
    for (double t = 0.25; t < 2 && !run.done(); t += 0.25) {
        engine.Tick(0.25f);
        run.Step(t, t);
    }
    ASSERT_TRUE(run.passed()) << run.failure();
    EXPECT_EQ(name->text(), "player01");
    EXPECT_EQ(password->text(), "hunter2x");
    EXPECT_EQ(run.TakeLines(),
              (std::vector<std::string>{"line 1: type form/name player01", "line 2: type form/password ********"}));
}

// The fight goes to the AI from a lock-step room's start on: every client of the room must hand it over before that
// start, so a hand-over asked for while a room runs fails the play with its line.
TEST(PlayFile, TheFightGoesToTheAIOnlyBeforeTheRoomStarts) {
    engine::Engine engine;
    game::RegisterAll();
    core::Game::Initialize();
    core::Game::Start();
    auto battle = level::battle::Module_Battle::instance();
    ASSERT_TRUE(battle);
    PlayRunner before(Parsed("fight by ai\n"), engine.input());
    before.Step(0, 0);
    EXPECT_TRUE(before.passed()) << before.failure();

    battle->Seed(7, "PVP");
    ASSERT_TRUE(battle->roomRunning());
    PlayRunner during(Parsed("# the room runs\nfight by ai\n"), engine.input());
    during.Step(0, 0);
    ASSERT_TRUE(during.done());
    EXPECT_FALSE(during.passed());
    EXPECT_NE(during.failure().find("line 2"), std::string::npos) << during.failure();
    EXPECT_NE(during.failure().find("before the room starts"), std::string::npos) << during.failure();
}

// A tap reaches the object as a finger's press and lift do: a tap target that listens for the pointer's click (not
// a button's own click) is pressed too. A drag holds a finger on a pad toward its direction for the game's time,
// and lifts it.
TEST(PlayFile, TapsAndDragsReachTheUiAsAFingerDoes) {
    engine::Engine engine;
    game::RegisterAll();
    auto root = engine::GameObject::Create("panel");
    auto exit = engine::GameObject::CreateChild(root, "exit");
    exit->AddComponent<engine::Button>();
    int exits = 0;
    ui::EventTriggerListener::Get(exit)->onClick = [&exits](const auto&) { ++exits; };
    auto pad = engine::GameObject::CreateChild(root, "pad");
    pad->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    pad->transform()->SetPosition({300, 200, 0});
    auto stick = pad->AddComponent<settings::UIMovementPad>();
    std::vector<engine::Vector2> moves;
    int begun = 0, ended = 0;
    stick->onTouchBegin.AddListener([&begun](engine::Vector2) { ++begun; });
    stick->onTouchMove.AddListener([&moves](engine::Vector2 d, engine::Vector2) { moves.push_back(d); });
    stick->onTouchEnd.AddListener([&ended](engine::Vector2) { ++ended; });

    PlayRunner run(Parsed("tap panel/exit\n"
                          "drag panel/pad 1 -0.5 1\n"),
                   engine.input());
    double wall = 0, game = 0;
    const auto frame = [&] {
        engine.Tick(0.25f);
        wall += 0.25, game += 0.25;
        run.Step(wall, game);
    };
    frame();
    EXPECT_EQ(exits, 1) << "the pointer's click reached the listener";
    frame();  // the finger goes down on the pad
    EXPECT_EQ(begun, 1);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(ended, 0) << "held for a second of the game's time";
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().x, 1.0f, 1e-4f);
    EXPECT_NEAR(moves.back().y, -0.5f, 1e-4f);
    for (int i = 0; i < 3 && !run.done(); ++i) frame();
    EXPECT_TRUE(run.passed()) << run.failure();
    EXPECT_EQ(ended, 1) << "then lifted";
}

// A tap by text takes a chat link whose words hold the text inside the link, where the text's own click finds it;
// a link cut off below its rectangle cannot be tapped.
TEST(PlayFile, ATapByTextTakesAChatLinkWhereAFingerDoes) {
    engine::Engine engine;
    game::RegisterAll();
    const auto line = [](const std::string& markup) {
        auto go = engine::GameObject::Create("line");
        auto rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({200, 20});
        rt->SetPosition({300, 200, 0});
        auto t = go->AddComponent<ui::Chathyperlink>();
        t->fontSize = 10;
        t->SetText(markup);
        t->Set(false);
        return t;
    };
    auto text = line("{a href=s:1}Decline{=a} or {a href=s:2}Accept{=a}");
    std::vector<std::string> clicked;
    text->onHrefClick().AddListener([&clicked](const std::string& name) { clicked.push_back(name); });
    // The same words after the rectangle's two lines: no box, no tap.
    auto cut = line("0123456789012345678901234567890123456789{a href=s:3}Later{=a}");
    cut->onHrefClick().AddListener([&clicked](const std::string& name) { clicked.push_back(name); });

    PlayRunner run(Parsed("tap \"Accept\"\ntap \"Later\" 1\n"), engine.input());
    double wall = 0;
    for (int i = 0; i < 12 && !run.done(); ++i) {
        engine.Tick(0.25f);
        wall += 0.25;
        run.Step(wall, wall);
    }
    EXPECT_EQ(clicked, std::vector<std::string>{"s:2"});
    ASSERT_TRUE(run.done());
    EXPECT_NE(run.failure().find("line 2"), std::string::npos) << run.failure();
}
