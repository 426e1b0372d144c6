// The terminal's screen over windows made in code: the window on top with all its shown texts wrapped to the
// width, the overlay's toast over it whole, the other windows a line each, and the texts printed into a pipe only
// when a window shows or its texts change.
#include "tools/client/TerminalScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FreshProcess.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/Selectable.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "game/Composition.h"
#include "tools/client/Navigation.h"
#include "ui/window/Window.h"

namespace {

class Window_ScreenPage : public ui::Window {};
class Window_ScreenPopup : public ui::Window {
protected:
    void OnOpen() override { isFullScreen = false; }
};
class Window_ScreenOverlay : public ui::Window {
protected:
    void OnOpen() override {
        isFullScreen = false;
        markedGlobal = true;
    }
};

std::shared_ptr<engine::Text> AddText(const std::shared_ptr<engine::GameObject>& parent, const std::string& name,
                                      const std::string& text) {
    auto t = engine::GameObject::CreateChild(parent, name)->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
}

const std::string kDescription =
    "A blade of the border guard, forged in the <color=#ff0000>north</color> and tempered in snow.";

// A page (full-screen) over a popup shown before it, and the overlay with its top bar, a toast and a box put away.
class TerminalScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAll();
        ui::RegisterWindow<Window_ScreenPage>("window_page");
        ui::RegisterWindow<Window_ScreenPopup>("window_popup");
        ui::RegisterWindow<Window_ScreenPopup>("window_tip");
        ui::RegisterWindow<Window_ScreenOverlay>("window_hud");
        ui::RegisterWindow<Window_ScreenPage>("window_labels");
        ui::RegisterWindow<Window_ScreenPopup>("window_closetip");
        core::Game::RegisterTypes();

        auto overlay = engine::GameObject::Create("overlay");
        auto bar = engine::GameObject::CreateChild(overlay, tools::kOverlayTopBar);
        AddText(bar, "level", "Lv.5");
        AddText(bar, "gold", "1140");
        auto message = engine::GameObject::CreateChild(overlay, "message");
        toast = AddText(message, "mes_txt", "Fatigue bought.");
        auto box = engine::GameObject::CreateChild(overlay, "messageBox");
        AddText(box, "content", "a box put away");
        box->SetActive(false);
        ASSERT_TRUE(ui::Window::ShowImmediately("window_hud", overlay));

        auto popup = engine::GameObject::Create("popup");
        AddText(popup, "title", "Mail");
        AddText(popup, "line", "You have 3 letters");
        engine::GameObject::CreateChild(popup, "ok")->AddComponent<engine::Button>();
        ASSERT_TRUE(ui::Window::ShowImmediately("window_popup", popup));

        auto page = engine::GameObject::Create("page");
        title = AddText(page, "title", "Sword");
        AddText(page, "desc", kDescription);
        AddText(page, "hidden", "not shown")->gameObject()->SetActive(false);
        AddText(page, "off", "not enabled")->SetEnabled(false);
        AddText(page, "stock", "12");  // a number alone, named by its object
        auto use = engine::GameObject::CreateChild(page, "use");
        use->AddComponent<engine::Button>();
        AddText(use, "label", "Use");
        ASSERT_TRUE(ui::Window::ShowImmediately("window_page", page));
        ASSERT_EQ(ui::Window::current()->name, "window_page");
    }
    // While the engine that ran the windows is still there.
    void TearDown() override {
        tools::KeyboardNavigation::shown = nullptr;
        game::ResetAll();
    }

    engine::Engine engine;
    std::shared_ptr<engine::Text> title, toast;
};

// The lines of the screen that start with the window's name, and the ones after them up to the next window.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line.rfind("  " + name + ":", 0) == 0) out.push_back(line);
        else if (!out.empty() && line.rfind("    ", 0) == 0 && line.find("select (") == std::string::npos)
            out.push_back(line);
        else if (!out.empty()) break;
    }
    return out;
}

TEST_F(TerminalScreenTest, TheTopWindowShowsAllItsTextsWrappedAndTheOthersALineEach) {
    tools::KeyboardNavigation keys;
    tools::KeyboardNavigation::shown = &keys;
    keys.Step(engine.input());
    const auto lines = tools::TerminalScreen::Compose(40);

    // The page whole, in the order of its tree, within 40 columns, broken between words; its hidden and
    // disabled texts left out.
    const auto page = Block(lines, "window_page");
    ASSERT_GT(page.size(), 2u) << ::testing::PrintToString(lines);
    std::string joined;
    for (const auto& line : page) {
        EXPECT_LE(line.size(), 40u) << line;
        EXPECT_NE(line.back(), ' ') << line;
        joined += (joined.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
    EXPECT_EQ(joined,
              "window_page: Sword | A blade of the border guard, forged in the north and tempered in snow. | stock 12 "
              "| Use");
    for (size_t i = 1; i < page.size(); ++i) EXPECT_EQ(page[i].rfind("    ", 0), 0u) << page[i];
    // The toast over it whole, the box put away not at all; then the selection on the page's button.
    EXPECT_EQ(Block(lines, "window_hud/message"), std::vector<std::string>{"  window_hud/message: Fatigue bought."});
    EXPECT_TRUE(Block(lines, "window_hud/messageBox").empty());
    const auto select = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.find("select (") == 4; });
    ASSERT_NE(select, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(select->find("[>Use<]"), std::string::npos) << *select;
    // Under it the others a line each, however long: the popup, and the overlay's top bar.
    EXPECT_EQ(*(select + 1), "  window_popup: Mail | You have 3 letters");
    EXPECT_EQ(*(select + 2), "  window_hud: Lv.5 | gold 1140");

    // A terminal too short: the page's wrapped texts give way, saying how many lines they lost; the rest stays.
    const auto few = tools::TerminalScreen::Compose(40, 6);
    ASSERT_EQ(few.size(), 6u) << ::testing::PrintToString(few);
    EXPECT_EQ(few[1].rfind("  window_page: Sword |", 0), 0u) << few[1];
    EXPECT_NE(few[2].find("more lines"), std::string::npos) << few[2];
    EXPECT_EQ(few[4], "  window_popup: Mail | You have 3 letters");

    // A popup shown over the page: now it is read whole and its button is the first the keys reach.
    auto tip = engine::GameObject::Create("tip");
    AddText(tip, "name", "Iron sword");
    engine::GameObject::CreateChild(tip, "close")->AddComponent<engine::Button>();
    ASSERT_TRUE(ui::Window::ShowImmediately("window_tip", tip));
    EXPECT_EQ(tools::ShownWindows().front()->name, "window_tip");
    const auto over = tools::TerminalScreen::Compose(100);
    EXPECT_EQ(over[1], "  window_tip: Iron sword");
    EXPECT_EQ(Block(over, "window_page").size(), 1u) << ::testing::PrintToString(over);
    EXPECT_EQ(tools::PressableWidgets().front().window, "window_tip");
}

TEST_F(TerminalScreenTest, ThePipeGetsAWindowsTextsWhenItShowsAndAgainOnlyWhenTheyChange) {
    tools::TextChanges texts;
    EXPECT_EQ(texts.Take(), (std::vector<std::string>{
                                "window_page: Sword | A blade of the border guard, forged in the north and tempered in "
                                "snow. | stock 12 | Use",
                                "window_hud/message: Fatigue bought.", "window_popup: Mail | You have 3 letters",
                                "window_hud: Lv.5 | gold 1140"}));
    EXPECT_TRUE(texts.Take().empty()) << "nothing changed";
    title->SetText("Sword +1\nsharper");
    EXPECT_EQ(texts.Take(), std::vector<std::string>{"window_page: Sword +1 / sharper | A blade of the border guard, "
                                                     "forged in the north and tempered in snow. | stock 12 | Use"});
    // The toast goes, and the same one again is said again.
    toast->gameObject()->SetActive(false);
    EXPECT_TRUE(texts.Take().empty());
    toast->gameObject()->SetActive(true);
    EXPECT_EQ(texts.Take(), std::vector<std::string>{"window_hud/message: Fatigue bought."});

    // The screen into a pipe writes them as they come, once.
    testing::internal::CaptureStdout();
    {
        tools::TerminalScreen screen(false, true);
        screen.Frame(0);
        screen.Frame(0.01);
        toast->SetText("Gold bought.");
        screen.Frame(0.02);
        screen.Frame(0.03);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("[texts] window_page: Sword +1 / sharper |"), 1u) << out;
    EXPECT_EQ(count("[texts] window_hud/message: Fatigue bought.\n"), 1u) << out;
    EXPECT_EQ(count("[texts] window_hud/message: Gold bought.\n"), 1u) << out;
    EXPECT_EQ(count("[texts] "), 5u) << out;
}

// A layout's labels read on the screen: a button that shows only a picture by what it does, a number with its word,
// a toggle with whether it is on; a button without either keeps its name.
TEST_F(TerminalScreenTest, ALayoutsLabelsNameTextlessButtonsAndNumbersAndTogglesSayWhetherTheyAreOn) {
    std::string error;
    const auto node = engine::ParseTemplate(R"(<node name="labels"><rect/>
  <node name="lianji" label="combo"><rect/><component type="Text"><f n="text">3</f></component></node>
  <node name="jiahao" label="Add power"><rect/><component type="Image"/><component type="Button"/></node>
  <node name="quality"><rect/><component type="Toggle"><f n="isOn">true</f></component>
    <node name="Label"><rect/><component type="Text"><f n="text">High</f></component></node></node>
  <node name="houchuli_switch" label="Post-processing"><rect/><component type="Toggle"/></node>
  <node name="count" label="Buy"><rect/><component type="Button"/>
    <node name="Text"><rect/><component type="Text"><f n="text">10</f></component></node></node>
  <node name="bare"><rect/><component type="Button"/></node>
</node>)",
                                            &error);
    ASSERT_TRUE(node) << error;
    const auto page = engine::GameObject::Instantiate(engine::BuildTemplateObject(*node));
    ASSERT_TRUE(ui::Window::ShowImmediately("window_labels", page));
    const auto lines = tools::TerminalScreen::Compose(200);
    EXPECT_EQ(Block(lines, "window_labels"), std::vector<std::string>{"  window_labels: combo 3 | High | Buy 10"});
    std::vector<std::string> labels;
    for (const auto& w : tools::PressableWidgets())
        if (w.window == "window_labels") labels.push_back(w.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Add power", "High (on)", "Post-processing (off)", "Buy 10", "bare"}));
}

// What the terminal itself reads right where a layout's word alone would not: a title written a letter a cell reads
// as its word, an item cell's count with the name of the item it shows (its name written above the count, or only
// its picture), and a tip that closes by a tap anywhere on it as its label, not as the first letter of its title.
TEST_F(TerminalScreenTest, LetterCellsReadAsAWordItemCountsWithTheirItemAndATipsCloseByItsLabel) {
    std::string error;
    const auto node = engine::ParseTemplate(R"(<node name="tip" label="Close"><rect/><component type="Button"/>
  <node name="title"><rect/>
    <node name="up_1"><rect/><component type="Text"><f n="text">M</f></component></node>
    <node name="up_2"><rect/><component type="Text"><f n="text">a</f></component></node>
    <node name="up_3"><rect/><component type="Text"><f n="text">i</f></component></node>
    <node name="up_4"><rect/><component type="Text"><f n="text">l</f></component></node></node>
  <node name="stars"><rect/>
    <node name="1"><rect/><component type="Text"><f n="text">1</f></component></node>
    <node name="2"><rect/><component type="Text"><f n="text">5</f></component></node></node>
  <node name="cell_01" label="Reward 1"><rect/><component type="Image"/><component type="Button"/>
    <node name="numberdi"><rect/><node name="count"><rect/><component type="Text"/></node></node></node>
  <node name="wupin"><rect/><component type="Image"/><component type="Button"/>
    <node name="name"><rect/><component type="Text"/></node>
    <node name="numberdi"><rect/><node name="count"><rect/><component type="Text"/></node></node></node>
</node>)",
                                            &error);
    ASSERT_TRUE(node) << error;
    const auto tip = engine::GameObject::Instantiate(engine::BuildTemplateObject(*node));
    items::PropItemInfo gold, ore;
    gold.itemName = "Gold";
    ore.itemName = "Iron ore";
    util::ItemCellFunctions::SetItemInfo(tip->Find("cell_01"), &gold, 0, 1000);
    util::ItemCellFunctions::SetItemInfo(tip->Find("wupin"), &ore, 0, 20);
    ASSERT_TRUE(ui::Window::ShowImmediately("window_closetip", tip));

    EXPECT_EQ(Block(tools::TerminalScreen::Compose(200), "window_closetip"),
              std::vector<std::string>{"  window_closetip: Mail | stars 1 | stars 5 | Gold ×1000 | "
                                       "Iron ore ×20"});
    std::vector<std::string> labels;
    for (const auto& w : tools::PressableWidgets())
        if (w.window == "window_closetip") labels.push_back(w.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Close", "Gold ×1000", "Iron ore ×20"}));
    // What the readings say of themselves: the stars' digits are read with a node's name, the rest with words.
    std::vector<bool> byName;
    for (const auto& r : tools::ReadTexts(*tip)) byName.push_back(r.byName);
    EXPECT_EQ(byName, (std::vector<bool>{false, true, true, false, false}));

    // The cell given another item, then none: it reads with what it shows now, then by its layout's word.
    util::ItemCellFunctions::SetItemInfo(tip->Find("cell_01"), &ore, 0, 3);
    EXPECT_EQ(tools::ReadTexts(*tip->Find("cell_01")).front().text, "Iron ore ×3");
    util::ItemCellFunctions::SetItemInfo(tip->Find("cell_01"), items::PropItemInfo::empty().get(), 0, 3);
    EXPECT_EQ(tools::ReadTexts(*tip->Find("cell_01")).front().text, "Reward 1 ×3");
}

// A number read as a player reads it: with the caption written beside it under its labelled frame (said once), a
// copy of a template node with its template's word, an item cell's total with the item it shows; a button whose
// picture shows something (a skill) reads as that first.
TEST_F(TerminalScreenTest, NumbersReadWithTheirCaptionTheirTemplatesWordOrTheirItem) {
    std::string error;
    const auto node = engine::ParseTemplate(R"(<node name="words"><rect/>
  <node name="tiegukuang" label="Iron bones"><rect/><component type="Image"/>
    <node name="Text"><rect/><component type="Text"><f n="text">+0</f></component></node>
    <node name="tiegu"><rect/><component type="Text"><f n="text">Fortitude</f></component></node></node>
  <node name="upnode"><rect/>
    <node name="value_up" label="Rise"><rect/><component type="Text"/></node></node>
  <node name="0"><rect/><component type="Image"/><component type="Button"/>
    <node name="totalNumber"><rect/><component type="Text"><f n="text">300</f></component></node></node>
  <node name="skill_slot" label="Skill slot"><rect/><component type="Button"/>
    <node name="txt" label="Level"><rect/><component type="Text"><f n="text">1</f></component></node></node>
</node>)",
                                            &error);
    ASSERT_TRUE(node) << error;
    const auto page = engine::GameObject::Instantiate(engine::BuildTemplateObject(*node));
    const auto up = page->Find("upnode");
    up->FindChild("value_up")->SetActive(false);
    const auto rise = engine::GameObject::Instantiate(up->FindChild("value_up"), up);
    rise->GetComponent<engine::Text>()->SetText("+20");
    rise->SetActive(true);
    items::PropItemInfo gold;
    gold.itemName = "Gold";
    engine::SetShownName(*page->Find("0"), gold.itemName);
    engine::SetShownName(*page->Find("skill_slot"), "Fireball");
    ASSERT_TRUE(ui::Window::ShowImmediately("window_labels", page));
    EXPECT_EQ(Block(tools::TerminalScreen::Compose(200), "window_labels"),
              std::vector<std::string>{"  window_labels: Fortitude +0 | Rise +20 | Gold 300 | Level 1"});
    std::vector<std::string> labels;
    for (const auto& w : tools::PressableWidgets())
        if (w.window == "window_labels") labels.push_back(w.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Gold 300", "Fireball, Level 1"}));
}

}  // namespace
