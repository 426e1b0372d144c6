// The terminal's keys and screen in the composed client against the development server, as a person at the
// interactive client presses them: the bytes a terminal sends go into the client's own key handling
// (tools::TerminalKeys) frame by frame, and the screen is the one the client draws (tools::TerminalScreen). Escape
// closes each window and panel a player opens from the home; the selectable buttons read as what they do; the chat
// line and the friend search take typed text and Enter ends it as the phone's Done does.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "devserver/GamePlayer.h"
#include "boot/config/ConfigManager.h"
#include "engine/input/TerminalKeyboard.h"
#include "engine/ui/InputField.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chat/Module_Chat.h"
#include "features/growth/AwakeChart.h"
#include "features/growth/Window_Awake.h"
#include "features/home/Window_Home.h"
#include "features/login/Window_Login.h"
#include "level/Level.h"
#include "features/global/Module_Announcement.h"
#include "features/login/Module_Login.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "settings/SettingsManager.h"
#include "features/records/PropItemInfo.h"
#include "settings/SettingsRecords.h"
#include "tools/client/Navigation.h"
#include "tools/client/PlayFile.h"
#include "tools/client/TerminalKeys.h"
#include "tools/client/TerminalScreen.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"

namespace {

using namespace std::chrono_literals;

// A list as a window's layout carries one, built into a shown window: a view of `view` size over rows of `item`
// size, a row of `cells` cells "0", "1", ... (a grid's when more than one), each a button that reads its data
// (`buttons` false: the cells hold what the test puts in); its rows wait for a data source.
std::shared_ptr<ui::ScrollView> FixtureList(const std::shared_ptr<engine::GameObject>& parent, const std::string& name,
                                            engine::Vector2 view, engine::Vector2 item, bool horizontal, int cells,
                                            bool buttons = true) {
    const auto go = engine::GameObject::CreateChild(parent, name);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(view);
    const auto content = engine::GameObject::CreateChild(go, "Content")->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0.0f, 1.0f});
    content->SetAnchorMax({horizontal ? 0.0f : 1.0f, 1.0f});
    content->SetPivot({horizontal ? 0.0f : 0.5f, 1.0f});
    const auto row = engine::GameObject::CreateChild(content->gameObject(), "Item");
    row->AddComponent<engine::RectTransform>()->SetSizeDelta(item);
    for (int k = 0; k < cells; ++k) {
        const auto cell = engine::GameObject::CreateChild(row, std::to_string(k));
        cell->AddComponent<engine::RectTransform>()->SetSizeDelta({item.x / static_cast<float>(cells), item.y});
        if (!buttons) continue;
        cell->AddComponent<engine::Button>();
        engine::GameObject::CreateChild(cell, "label")->AddComponent<engine::Text>();
    }
    const auto list = go->AddComponent<ui::ScrollView>();
    list->contentPath = "Content";
    list->templatePath = "Content/Item";
    if (horizontal) list->scrollType(ui::ScrollView::ScrollType::Horizontal);
    return list;
}

// The data of a fixture list: `count` rows, each cell's label its name and its data index, after `prefix`.
struct FixtureRows {
    FixtureRows(const std::shared_ptr<ui::ScrollView>& list, int count, std::string name,
                std::function<void(const std::shared_ptr<engine::RectTransform>&, int)> bound = {})
        : records(std::make_shared<std::vector<int>>()), label(std::move(name)) {
        for (int i = 0; i < count; ++i) records->push_back(i);
        source = std::make_unique<ui::DataSource<int>>(
            records, list,
            [this, bound](const ui::DataSource<int>::Node& node, const int& value) {
                if (const auto text =
                        label.empty() ? nullptr : node->gameObject()->GetComponentInChildren<engine::Text>(true))
                    text->SetText(label + " " + (prefix ? std::to_string(*prefix) + "." : "") + std::to_string(value));
                if (bound) bound(node, value);
            },
            // A row's tap is taken, as a list whose rows do something takes it.
            [this](const ui::DataSource<int>::Node&, const int& value) { pressed = value; });
        source->UpdateItems();
    }
    int pressed = -1;  // the row tapped last
    std::shared_ptr<std::vector<int>> records;
    std::string label;
    std::shared_ptr<int> prefix;  // the outer row, for a list inside a list's row
    std::unique_ptr<ui::DataSource<int>> source;
};

class TerminalKeysAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        keys.emplace(keyboard);
        tools::KeyboardNavigation::shown = &keys->navigation();
    }
    void TearDown() override {
        tools::KeyboardNavigation::shown = nullptr;
        keys.reset();
        DevServerClient::TearDown();
    }

    // One frame as the interactive client plays it: the keys typed, the engine's tick, the keys' effect. The hand's
    // clock goes a fifth of a second a frame, so that each key typed is a press of its own.
    void KeyFrame() {
        now += 0.2;
        keys->Read(client->eng.input(), now);
        client->Frame();
        keys->Step(client->eng.input());
        for (auto& line : keys->TakeLines()) said.push_back(std::move(line));
    }
    bool Until(const std::function<bool()>& done, std::chrono::seconds within = 30s) {
        return StepUntil(
            done, [&] { KeyFrame(); }, within);
    }
    // Keys typed one after another, as a hand types them.
    void Type(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // An arrow's escape sequence is one key.
            const size_t n = bytes[i] == '\x1b' && i + 2 < bytes.size() && bytes[i + 1] == '[' ? 3 : 1;
            keyboard.Feed(std::string_view(bytes).substr(i, n), client->eng.input(), now);
            i += n - 1;
            KeyFrame();
            KeyFrame();
        }
    }
    // The label of the selected widget, as the selection line marks it.
    std::string Selected() const {
        static const std::regex marked(R"(\[>(.*?)<\])");
        const std::string line = keys->navigation().Line(100000);
        std::smatch m;
        return std::regex_search(line, m, marked) ? m.str(1) : std::string();
    }
    // A press on the shown widget whose label matches, else at that path from the window's root, once it comes.
    bool Press(const std::string& window, const std::string& what) {
        return Until([&] {
            for (const auto& w : tools::PressableWidgets())
                if (w.window == window &&
                    (w.path == window + "/" + what || std::regex_match(w.label, std::regex(what))))
                    return tools::PressWidget(w.object);
            return false;
        });
    }
    static bool OnTop(const std::string& window) {
        const auto top = tools::ShownWindows();
        return !top.empty() && top.front()->name == window && !top.front()->animating();
    }
    // Tab until the selected widget's label matches.
    bool TabTo(const std::string& pattern) { return TabTo(std::regex(pattern)); }
    bool TabTo(const std::regex& wanted) {
        Until([&] { return !Selected().empty(); }, 10s);
        for (int i = 0; i < 120; ++i) {
            if (std::regex_search(Selected(), wanted)) return true;
            Type("\t");
        }
        return false;
    }
    std::string Screen() const {
        std::string out;
        for (const auto& line : tools::TerminalScreen::Compose(200)) out += line + "\n";
        return out;
    }
    static bool AtHomeMain() {
        const auto menu = Menu();
        const auto top = tools::ShownWindows();
        return menu && menu->current() == home::Window_Home::Main && !top.empty() && top.front() == menu &&
               !menu->animating();
    }
    std::string Said() const {
        std::string out;
        for (const auto& line : said) out += line + "\n";
        return out;
    }

    engine::TerminalKeyboard keyboard{-1};  // no terminal: only what the test feeds it
    std::optional<tools::TerminalKeys> keys;
    std::vector<std::string> said;
    double now = 0;
};

// Each window or panel a player opens from the home, by a tap on its button, and closed by Escape: the home's main
// panel comes back on top.
TEST_F(TerminalKeysAgainstDevServer, EscapeClosesEveryWindowAndPanelOpenedFromTheHome) {
    ASSERT_TRUE(LogIn());
    // The new role's first guide holds every other press under its mask until it is followed.
    ASSERT_TRUE(FollowTheFirstGuide());
    const auto home = Shown<home::Window_Home>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(Until(AtHomeMain));
    struct Case {
        const char* what;
        const char* window;  // the window of the button
        const char* path;
    };
    const Case cases[] = {
        {"the chat window", "window_home", "main/bottom_left/chat"},
        {"the system (profile) window", "window_global", "global_layer/avatar"},
        {"the Fight panel", "window_home", "main/middle_right/battle"},
        {"the dungeons panel", "window_home", "main/middle_right/dungeons_btn"},
        {"the bag", "window_home", "main/bottom_right/icons/closet"},
        {"the role's attributes", "window_home", "main/bottom_right/icons/attribute"},
        {"the friends", "window_home", "main/top_left/icons/friend"},
        {"the mailbox", "window_home", "main/top_left/icons/mailbox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto w = ui::Window::GetOpenedWindow(c.window);
        const auto go = w ? w->gameObject()->Find(c.path) : nullptr;
        ASSERT_TRUE(go) << c.path;
        ASSERT_TRUE(Until([&] { return tools::PressWidget(go); })) << c.path;
        ASSERT_TRUE(Until([&] { return !AtHomeMain(); })) << "nothing opened:\n" << Screen();
        // Opened and settled: a window a moment to open fully.
        for (int i = 0; i < 30; ++i) KeyFrame();
        said.clear();
        Type("\x1b");
        EXPECT_TRUE(Until(AtHomeMain)) << Said() << Screen();
        EXPECT_EQ(Said().find("no window to close here"), std::string::npos) << Said();
    }
    // At the home's main panel there is nothing to close: said, and the game goes on.
    said.clear();
    Type("\x1b");
    EXPECT_NE(Said().find("no window to close here"), std::string::npos) << Said();
    EXPECT_TRUE(AtHomeMain());
}

// Escape closes only what is on top of a window (a tip, a panel over its page) and leaves the window under it.
TEST_F(TerminalKeysAgainstDevServer, EscapeClosesATipOrAPanelAndLeavesTheWindowUnderIt) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    constexpr const char* kOverlay = "window_global";
    struct Tap {
        const char* window;
        const char* what;  // a path from the window's root, or the label
    };
    struct Case {
        const char* what;
        std::vector<Tap> presses;  // from the home
        const char* over;          // the object shown on top, which Escape closes
        const char* under;         // the window left on top
    };
    const Case cases[] = {
        {"the daily sign-in's reward tip over the welfare",
         {{"window_home", "main/top_left/icons/welfare"},
          {"window_welfare", "Daily sign-in"},
          {"window_welfare", "sign_Panel/scrollView/Content/0/0"}},
         "window_itemTip",
         "window_welfare"},
        {"a skill's detail panel over the skill window",
         {{"window_home", "main/bottom_right/icons/skill"},
          {"window_skill", "sword/position_01/frame_01/skill_slot(Clone)"}},
         "window_skill/skillDetail",
         "window_skill"},
        {"the bag's item tip over the bag",
         {{"window_home", "main/bottom_right/icons/closet"}, {"window_cangku", "normal/props/Content/0/0"}},
         "window_global/global_tip",
         "window_cangku"},
        {"the top bar's gold purchase panel at the home",
         {{kOverlay, "global_layer/bar/gold/add"}},
         "window_global/global_tip",
         "window_home"},
        {"the top bar's vitality purchase panel over the bag",
         {{"window_home", "main/bottom_right/icons/closet"}, {kOverlay, "global_layer/bar/fatigue/add"}},
         "window_global/global_tip",
         "window_cangku"},
        {"the mailbox's tip of the collected attachments",
         {{"window_home", "main/top_left/icons/mailbox"}, {"window_mailbox", "mail/center/get"}},
         "window_itemTip",
         "window_mailbox"},
        {"the merchant's tip of an entry's item",
         {{"window_home", "main/middle_right/street"},
          {"window_home", "commercialstreet/liulangshangdian"},
          {"window_liulangshangdian", "right/qkt/Content/0/0/item/info"}},
         "window_global/global_tip",
         "window_liulangshangdian"},
        {"the merchant's \"Paid\" tip of a purchase",
         {{"window_home", "main/middle_right/street"},
          {"window_home", "commercialstreet/liulangshangdian"},
          {"window_liulangshangdian", "right/qkt/Content/0/0"},
          {"window_liulangshangdian", "right/maimaianniu"}},
         "window_itemTip",
         "window_liulangshangdian"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& p : c.presses) {
            // The overlay is never on top: its buttons wait for the window under them to settle.
            ASSERT_TRUE(Until([&] {
                const auto top = tools::ShownWindows();
                return p.window == std::string(kOverlay) ? !top.empty() && !top.front()->animating() : OnTop(p.window);
            })) << p.window
                << "\n"
                << Screen();
            ASSERT_TRUE(Press(p.window, p.what)) << p.what << "\n" << Screen();
        }
        ASSERT_TRUE(Until([&] { return tools::FindShown(c.over) != nullptr; })) << Screen();
        for (int i = 0; i < 30; ++i) KeyFrame();
        said.clear();
        Type("\x1b");
        EXPECT_TRUE(Until([&] { return !tools::FindShown(c.over) && OnTop(c.under); })) << Said() << Screen();
        for (int i = 0; i < 30; ++i) KeyFrame();
        EXPECT_TRUE(OnTop(c.under)) << Said() << Screen();
        EXPECT_FALSE(tools::FindShown(c.over)) << Said() << Screen();
        // The window under it closes with the next one (the home's panel it was opened from comes back first).
        if (c.under == std::string("window_home")) {
            EXPECT_TRUE(AtHomeMain()) << Said() << Screen();
            continue;
        }
        Type("\x1b");
        EXPECT_TRUE(Until([&] {
            const auto top = tools::ShownWindows();
            return !top.empty() && top.front()->name != c.under && !top.front()->animating();
        })) << Said()
            << Screen();
        EXPECT_EQ(Said().find("no window to close here"), std::string::npos) << Said();
        for (int i = 0; i < 3 && !AtHomeMain(); ++i) {
            Until([] { return !tools::ShownWindows().empty() && !tools::ShownWindows().front()->animating(); });
            Type("\x1b");
        }
        ASSERT_TRUE(Until(AtHomeMain)) << Said() << Screen();
    }
}

// A press whose widget goes with it leaves the selection on the first widget of the window then on top, as a new
// window's, never on the overlay's top bar (whose "Buy diamonds" the next Enter would open); once Escape closes
// what it opened, the selection is back on the pressed widget, or, where that takes no press now (a paid Buy), on
// the widget that took its place, never the window's first (the merchant's paid Refresh).
TEST_F(TerminalKeysAgainstDevServer, APressWhoseWidgetGoesLeavesTheSelectionOnTheWindowOnTop) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    struct Tap {
        const char* window;
        const char* what;  // a path from the window's root, or the label
    };
    struct Case {
        const char* what;
        std::vector<Tap> taps;  // from the home, before the keys
        const char* keyed;      // the label Tab selects and Enter presses; it goes with the press
        const char* onTop;      // the window on top after it
        const char* backOn;     // the window on top once Escape closes what the press opened; null: not tried
        const char* back;       // the selection's label then
    };
    const Case cases[] = {
        {"the home's Street, whose panel takes the main one's place",
         {},
         "^Street$",
         "window_home",
         "window_home",
         "^Street$"},
        {"the Close of the bag's item tip",
         {{"window_home", "main/bottom_right/icons/closet"}, {"window_cangku", "normal/props/Content/0/0"}},
         "^Close$",
         "window_cangku",
         nullptr,
         nullptr},
        {"the merchant's Buy, shown but off once paid",
         {{"window_home", "main/middle_right/street"},
          {"window_home", "commercialstreet/liulangshangdian"},
          {"window_liulangshangdian", "right/checkBox/202"},
          {"window_liulangshangdian", "right/qkt/Content/0/0"}},
         "^Buy$",
         "window_itemTip",
         "window_liulangshangdian",
         "^(?!Refresh$|Emblem).+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& t : c.taps) {
            ASSERT_TRUE(Until([&] { return OnTop(t.window); })) << t.window << "\n" << Screen();
            ASSERT_TRUE(Press(t.window, t.what)) << t.what << "\n" << Screen();
        }
        for (int i = 0; i < 30; ++i) KeyFrame();
        ASSERT_TRUE(TabTo(c.keyed)) << Screen();
        Type("\r");
        ASSERT_TRUE(Until([&] { return OnTop(c.onTop); })) << Said() << Screen();
        for (int i = 0; i < 30; ++i) KeyFrame();
        std::string first;
        for (const auto& w : tools::PressableWidgets())
            if (w.window == c.onTop) {
                first = w.label;
                break;
            }
        EXPECT_EQ(Selected(), first) << Said() << Screen();
        EXPECT_NE(Selected(), "Buy diamonds") << Said() << Screen();
        if (c.backOn) {
            Type("\x1b");
            ASSERT_TRUE(Until([&] { return OnTop(c.backOn); })) << Said() << Screen();
            for (int i = 0; i < 30; ++i) KeyFrame();
            EXPECT_TRUE(std::regex_match(Selected(), std::regex(c.back))) << Selected() << "\n" << Said() << Screen();
        }
        for (int i = 0; i < 4 && !AtHomeMain(); ++i) {
            Type("\x1b");
            Until([] { return !tools::ShownWindows().empty() && !tools::ShownWindows().front()->animating(); });
        }
        ASSERT_TRUE(Until(AtHomeMain)) << Said() << Screen();
    }
}

// The welfare's label list shows one entry of its nine at a time: Tab walks down it, each row scrolled into view,
// to its last one; after a press the selection stays there; a play file's scroll brings a row by its text or its
// number into view.
TEST_F(TerminalKeysAgainstDevServer, TheKeysAndThePlayFilesReachEveryRowOfALongList) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    ASSERT_TRUE(Press("window_home", "main/top_left/icons/welfare")) << Screen();
    ASSERT_TRUE(Until([] { return OnTop("window_welfare"); })) << Screen();
    const auto list = tools::FindShown("window_welfare/checkBox")->GetComponent<ui::ScrollView>();
    ASSERT_TRUE(Until([&] { return list && list->dataCount() == 9; })) << Screen();
    ASSERT_TRUE(TabTo("^Today's recharge$")) << Screen();
    EXPECT_EQ(list->currentIndex(), 8);
    // Shift-Tab goes back a row, and Tab forward again.
    Type("\x1b[Z");
    EXPECT_NE(Selected(), "Today's recharge") << Screen();
    Type("\t");
    EXPECT_EQ(Selected(), "Today's recharge") << Screen();
    Type("\r");
    for (int i = 0; i < 10; ++i) KeyFrame();
    EXPECT_EQ(Selected(), "Today's recharge") << Said() << Screen();
    EXPECT_NE(Screen().find("Recharge today for a reward."), std::string::npos) << Screen();

    std::string error;
    auto file = tools::PlayFile::Parse(
        "scroll window_welfare/checkBox \"Recharge rewards\" 20\n"
        "tap \"Recharge rewards\"\n"
        "expect \"Rewards for all you recharge.\"\n"
        "scroll window_welfare/checkBox 1\n",
        error);
    ASSERT_TRUE(file) << error;
    tools::PlayRunner play(std::move(*file), client->eng.input());
    EXPECT_TRUE(Until([&] {
        play.Step(now, now);
        return play.done();
    })) << Screen();
    EXPECT_TRUE(play.passed()) << play.failure();
    EXPECT_EQ(list->currentIndex(), 0);
}

// A toast that answers a press stays as a line; a one-of choice folded to its chosen button says which it is.
TEST_F(TerminalKeysAgainstDevServer, AToastStaysAsALineAndTheChosenDifficultyIsMarked) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    ASSERT_TRUE(TabTo("^Campaign$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Story campaign$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Easy \\(chosen\\)$")) << Screen();
    ASSERT_TRUE(TabTo("^Hard$")) << Screen();
    said.clear();
    Type("\r");
    EXPECT_TRUE(Until([&] { return Said().find("the game's toast: ") != std::string::npos; }, 10s)) << Said();
}

// Buttons that show pictures only read as what they do, in the selection line and the widget list, and numbers
// with their caption's word, on the screen.
TEST_F(TerminalKeysAgainstDevServer, ButtonsWithoutATextReadAsWhatTheyDoAndNumbersWithTheirWord) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    // The top bar's "+" buttons, in every window.
    const auto labels = [] {
        std::string out;
        for (const auto& w : tools::PressableWidgets()) out += w.label + "\n";
        return out;
    };
    for (const char* label : {"Buy vitality", "Buy gold", "Buy diamonds"})
        EXPECT_NE(labels().find(std::string(label) + "\n"), std::string::npos) << label << " in\n" << labels();
    // The role's attributes: each number with its caption's word.
    ASSERT_TRUE(TabTo("^Role$")) << labels();
    Type("\r");
    ASSERT_TRUE(Until([] {
        const auto top = tools::ShownWindows();
        return !top.empty() && top.front()->name == "window_attribute";
    })) << Screen();
    for (const char* number : {R"(\| Attack \d+ \|)", R"(\| Potential points \d+ \|)"})
        EXPECT_TRUE(Until([&] { return std::regex_search(Screen(), std::regex(number)); }, 10s)) << number << "\n"
                                                                                                 << Screen();
    Type("\x1b");
    ASSERT_TRUE(Until(AtHomeMain)) << Said();
    // The campaign's parts say which is which.
    ASSERT_TRUE(TabTo("^Campaign$")) << Screen();
    Type("\r");
    for (const char* label : {"Story campaign", "Emergency stages"})
        EXPECT_TRUE(TabTo(std::string("^") + label + "$")) << label << "\n" << Screen();
    Type("\x1b");
    ASSERT_TRUE(Until(AtHomeMain)) << Said();
}

// The chat line and the friend search take what is typed, shown as it is typed, and Enter ends it as the phone's
// Done does; the send and search buttons then do the rest, a Tab away.
TEST_F(TerminalKeysAgainstDevServer, TheChatLineAndTheFriendSearchTakeTypedText) {
    ASSERT_TRUE(LogIn());
    const auto chat = chat::Module_Chat::instance();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(Until([&] { return chat->localMessage != nullptr; })) << ServedLog();
    devservertest::Player bob(game->port());
    ASSERT_TRUE(clienttest::InWorldChat(bob, store, "bob"));
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    ASSERT_TRUE(TabTo("^Chat$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Chat line \\[")) << Screen();
    // Letters that are keys elsewhere (a, d, j, k, the space) are text here; Backspace takes one back.
    Type("hello jade kay");
    EXPECT_EQ(Selected(), "Chat line [hello jade kay]") << Screen();
    Type("\x7f\x7fy!\r");
    EXPECT_NE(Said().find("typed \"hello jade ky!\""), std::string::npos) << Said();
    ASSERT_TRUE(TabTo("^Send$")) << Screen();
    Type("\r");
    std::shared_ptr<net::ScChatRoomMessage> heard;
    ASSERT_TRUE(Until([&] { return (heard = bob.Next<net::ScChatRoomMessage>(1ms)) != nullptr; })) << Said();
    EXPECT_EQ(heard->content, "hello jade ky!");
    Type("\x1b");
    ASSERT_TRUE(Until(AtHomeMain)) << Said() << Screen();

    // The friend search by the other player's number.
    devservertest::Player pal(game->port());
    ASSERT_TRUE(pal.Enter(store, "pal"));
    ASSERT_TRUE(TabTo("^Friends$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Add friends \\(off\\)$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Player number \\[")) << Screen();
    Type(std::to_string(pal.accountId) + "\r");
    ASSERT_TRUE(TabTo("^Search$")) << Screen();
    Type("\r");
    EXPECT_TRUE(Until([&] { return Screen().find("pal") != std::string::npos; })) << Said() << Screen();
}

// A password typed at the login form reads as its mask, one mark a character, wherever the terminal shows it: the
// selection line, the screen, the line that says what was typed, the widgets' list and the windows' texts; the
// form keeps what was typed. The registration's two password fields are of the same kind.
TEST_F(TerminalKeysAgainstDevServer, APasswordTypedAtTheLoginFormReadsAsItsMask) {
    std::shared_ptr<login::Window_Login> form;
    ASSERT_TRUE(Until(
        [&] {
            form = ui::Window::GetOpenedWindow<login::Window_Login>();
            return !level::Level::loading && level::Level::currentLevel() == 0 && form && form->actived() &&
                   !form->animating();
        },
        120s));
    ASSERT_TRUE(TabTo("^Log in$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Password \\[")) << Screen();
    const std::string secret = "hunter2xq";
    tools::TextChanges texts;
    Type(secret);
    EXPECT_EQ(Selected(), "Password [*********]") << Screen();
    Type("\x7f\r");
    EXPECT_EQ(form->loginPassword->text(), "hunter2x");
    EXPECT_NE(Said().find("typed \"********\" into window_login/inputPanel/center/password"), std::string::npos)
        << Said();
    std::string shown = Screen() + Said();
    for (const auto& w : tools::PressableWidgets()) shown += w.label + "\n";
    for (const auto& line : texts.Take()) shown += line + "\n";
    EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;

    using Kind = engine::InputField::ContentType;
    for (const auto& [field, kind] : {std::pair{form->loginName, Kind::Standard},
                                      {form->loginPassword, Kind::Password},
                                      {form->registerName, Kind::Standard},
                                      {form->registerPassword, Kind::Password},
                                      {form->registerSurePassword, Kind::Password}}) {
        ASSERT_TRUE(field);
        EXPECT_EQ(field->contentType(), kind) << field->gameObject()->name();
    }
}

// The settings' sliders from the keys: Tab selects one, which shows its share of its range on the screen; Left and
// Right move it a tenth of its range and the game's live setting with it (the selection stays, and a slider at its
// end stays there); Save stores it where the game keeps its settings.
TEST_F(TerminalKeysAgainstDevServer, LeftAndRightMoveASelectedSliderAndTheSettingFollows) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    using settings::SettingsManager;
    struct Case {
        const char* page;
        const char* caption;
        const char* path;
        std::function<float()> live, stored;
    };
    const Case cases[] = {
        {"Audio", "All volume", "window_settings/panel/1/game_all/phonetics_slider",
         [] { return SettingsManager::volume(); }, [] { return settings::AudioSettings::ReadFromCache().volume; }},
        {"Controls", "Touch sensitivity", "window_settings/panel/4/touch/slider",
         [] { return SettingsManager::touchSensitivity(); },
         [] { return settings::InputSettings::ReadFromCache().touchSensitivity; }},
    };
    ASSERT_TRUE(TabTo("^Lv\\.1$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Settings$")) << Screen();
    Type("\r");
    float savedVolume = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(TabTo(std::string("^") + c.page + " \\(off\\)$")) << Screen();
        Type("\r");
        const std::regex slider(std::string("^") + c.caption + R"( (\d+)% \(Left, Right\)$)");
        ASSERT_TRUE(TabTo(slider)) << Screen();
        const auto go = tools::FindShown(c.path);
        const auto s = go ? go->GetComponent<engine::Slider>() : nullptr;
        ASSERT_TRUE(s);
        const float low = s->minValue(), high = s->maxValue(), stored = c.stored();
        float expected = c.live();
        EXPECT_FLOAT_EQ(s->value(), expected) << "the slider shows the setting in force";
        // Right (at the top it stays there), then Left twice.
        for (const char* key : {"\x1b[C", "\x1b[D", "\x1b[D"}) {
            const bool up = key[2] == 'C';
            expected = std::clamp(expected + (up ? 1 : -1) * (high - low) / 10, low, high);
            Type(key);
            std::smatch m;
            const std::string selected = Selected();
            ASSERT_TRUE(std::regex_match(selected, m, slider)) << "the selection stays on the slider\n" << Screen();
            EXPECT_NEAR(c.live(), expected, (high - low) / 100) << "the game's setting follows";
            EXPECT_EQ(std::stoi(m.str(1)), std::lround((expected - low) / (high - low) * 100)) << selected;
            EXPECT_NE(Screen().find("[>" + selected + "<]"), std::string::npos) << Screen();
        }
        EXPECT_FLOAT_EQ(c.stored(), stored) << "moved, not saved";
        ASSERT_TRUE(TabTo("^Save$")) << Screen();
        Type("\r");
        EXPECT_TRUE(Until([&] { return std::abs(c.stored() - expected) < (high - low) / 100; })) << c.stored();
        if (&c == &cases[0]) savedVolume = expected;
    }
    Type("\x1b");
    ASSERT_TRUE(Until([] { return !OnTop("window_settings") && !tools::ShownWindows().front()->animating(); }));
    EXPECT_NEAR(SettingsManager::volume(), savedVolume, 0.01f) << "the saved volume stays in force";
}

// The awakening chart's points from the keys, on the reached layers: Tab selects a point of the first layer and
// one of the next (which brings its layer into view, as a drag does), each read by its name; Enter presses it and
// its detail shows, as a tap shows it; Escape closes the detail and leaves the chart.
TEST_F(TerminalKeysAgainstDevServer, TheKeysSelectAndPressTheAwakeningChartsPointsOnEveryReachedLayer) {
    // A role whose first layer of the skill tree is all activated, at the level the next layer's point asks.
    ASSERT_TRUE(LogIn());
    const auto role = store.RoleOf(login::Module_Login::instance()->account.acc_id);
    ASSERT_TRUE(role);
    auto changed = *role;
    changed.level = 2;
    ASSERT_TRUE(store.UpdateRole(changed));
    ASSERT_TRUE(store.SaveState(role->roleId, "growth", "tree 2 7\n"));
    keys.reset();
    client.reset();
    client.emplace(server.Url("/"));
    keys.emplace(keyboard);
    tools::KeyboardNavigation::shown = &keys->navigation();
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));

    ASSERT_TRUE(TabTo("^Awakening$")) << Screen();
    Type("\r");
    ASSERT_TRUE(TabTo("^Skill$")) << Screen();
    Type("\r");
    ASSERT_TRUE(Until([] { return OnTop("window_awake"); })) << Screen();
    const auto tree = ui::Window::GetOpenedWindow<growth::Window_Awake>();
    ASSERT_TRUE(tree && tree->_skillAwake);
    struct Case {
        int32_t id;
        const char* point;  // as the selection reads it
    };
    const Case cases[] = {
        {1, R"(^point Long reach \(layer 1, activated\)$)"},
        {4, R"(^point .+ \(layer 2\)$)"},
        {2, R"(^point .+ \(layer 1, activated\)$)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto info = boot::ConfigManager::Get<growth::AwakeInfo>(c.id);
        ASSERT_TRUE(info);
        ASSERT_TRUE(TabTo("^point " + info->NameString + " ")) << Screen();
        EXPECT_TRUE(std::regex_match(Selected(), std::regex(c.point))) << Selected();
        EXPECT_TRUE(Until([&] { return growth::AwakeHandle::current()->FocusLayer() == info->layer; }))
            << "the point's layer in view";
        said.clear();
        Type("\r");
        ASSERT_TRUE(Until([&] { return tree->_skillAwake->opened; })) << Said() << Screen();
        EXPECT_EQ(tree->_skillAwake->skillName->text(), info->NameString);
        EXPECT_TRUE(Until([&] { return Screen().find(info->NameString) != std::string::npos; })) << Screen();
        // Its cost reads with the item it takes, which the phone shows by its icon.
        const auto costItem = items::PropItemInfo::Find(info->cost.itemId);
        if (info->hasCost() && costItem && info->cost.count > 0) {
            EXPECT_NE(Screen().find(costItem->itemName + " " + std::to_string(info->cost.count)), std::string::npos)
                << Screen();
        }
        Type("\x1b");
        EXPECT_TRUE(Until([&] { return !tree->_skillAwake->opened && OnTop("window_awake"); })) << Said() << Screen();
    }
}

// Every row of a list longer than its view is reached by Tab and comes into view when selected, as a finger
// scrolls it there, whatever the list: a long one, a horizontal one, a grid of cells, and a list inside another
// list's rows (both scroll); Enter presses the last one.
TEST_F(TerminalKeysAgainstDevServer, TabReachesEveryRowOfEveryKindOfListAndBringsItIntoView) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FollowTheFirstGuide());
    ASSERT_TRUE(Until(AtHomeMain));
    ASSERT_TRUE(Press("window_home", "main/top_left/icons/mailbox")) << Screen();
    ASSERT_TRUE(Until([] { return OnTop("window_mailbox"); })) << Screen();
    const auto window = ui::Window::GetOpenedWindow("window_mailbox")->gameObject();
    struct Case {
        const char* what;
        engine::Vector2 view, item;
        bool horizontal;
        int cells, rows;
        int innerRows;  // rows of a horizontal list in each row, 0 for none
    };
    const Case cases[] = {
        {"a long list", {300, 300}, {300, 100}, false, 1, 12, 0},
        {"a horizontal list", {300, 100}, {100, 100}, true, 1, 12, 0},
        {"a grid", {300, 300}, {300, 100}, false, 3, 30, 0},
        {"a list inside a list", {300, 300}, {300, 100}, false, 1, 8, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outer = FixtureList(window, "fixture", c.view, c.item, c.horizontal, c.cells, c.innerRows == 0);
        std::map<const ui::ScrollView*, std::unique_ptr<FixtureRows>> inner;
        if (c.innerRows > 0) {
            // Each row's own list, a horizontal one in place of the row's button.
            FixtureList(outer->gameObject()->Find("Content/Item/0"), "inner", {300, 100}, {100, 100}, true, 1)
                ->gameObject()
                ->SetActive(true);
        }
        std::vector<std::string> expected;
        for (int r = 0; r < c.rows; ++r)
            if (c.innerRows == 0) expected.push_back("row " + std::to_string(r));
            else
                for (int i = 0; i < c.innerRows; ++i)
                    expected.push_back("row " + std::to_string(r) + "." + std::to_string(i));
        outer->gameObject()->SetActive(true);
        FixtureRows rows(outer, c.rows, c.innerRows > 0 ? "" : "row",
                         [&](const std::shared_ptr<engine::RectTransform>& node, int value) {
                             const auto list = node->gameObject()->GetComponentInChildren<ui::ScrollView>();
                             if (!list) return;
                             auto& bound = inner[list.get()];
                             if (!bound) {
                                 bound = std::make_unique<FixtureRows>(list, c.innerRows, "row");
                                 bound->prefix = std::make_shared<int>(value);
                             }
                             *bound->prefix = value;
                             bound->source->UpdateItems();
                         });
        ASSERT_TRUE(Until([&] { return outer->poolCreated() && Screen().find("row 0") != std::string::npos; }))
            << Screen();
        // Tab from the window's first widget round to it again.
        std::set<std::string> reached;
        // The row wholly inside the list's view, where the list's content is scrolled to.
        const auto inView = [](const ui::ScrollView& list, int item) {
            const float from = static_cast<float>(item) * list.itemSize() - list.contentLocation();
            return from > -0.5f && from + list.templateSize() < list.pageSize() + 0.5f;
        };
        for (int i = 0; i < 400 && reached.size() < expected.size(); ++i) {
            Type("\t");
            const std::string selected = Selected();
            if (selected.rfind("row ", 0) != 0) continue;
            reached.insert(selected);
            // The selected row in view, and the outer row it lies in.
            const auto dot = selected.find('.');
            const int first = std::stoi(selected.substr(4));
            EXPECT_TRUE(inView(*outer, first / c.cells)) << selected << " at " << outer->currentIndex();
            if (dot == std::string::npos) continue;
            const auto w = std::find_if(inner.begin(), inner.end(), [&](const auto& e) {
                return e.first->gameObject()->activeInHierarchy() && *e.second->prefix == first;
            });
            ASSERT_NE(w, inner.end()) << selected;
            // A row of the list inside: in view from the second press in it on (the first press into a row whose
            // list was left scrolled elsewhere may land where it was left).
            if (std::stoi(selected.substr(dot + 1)) > 0 && reached.count("row " + std::to_string(first) + ".0")) {
                EXPECT_TRUE(inView(*w->first, std::stoi(selected.substr(dot + 1)))) << selected;
            }
        }
        EXPECT_EQ(std::vector<std::string>(reached.begin(), reached.end()), [&] {
            auto sorted = expected;
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        }()) << Screen();
        said.clear();
        ASSERT_TRUE(TabTo("^" + expected.back() + "$")) << Screen();
        Type("\r");
        EXPECT_NE(Said().find("pressed " + expected.back() + " ("), std::string::npos) << Said();
        inner.clear();
        engine::Destroy(outer->gameObject());
        for (int i = 0; i < 3; ++i) KeyFrame();
    }
}

}  // namespace
