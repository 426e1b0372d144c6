/*
 * Checks toggles, toggle groups, page dots, a dropdown with several ticks, and images with a
 * polygon hit area. The tests build small object trees in code, change them through calls or
 * simulated clicks, and compare the state with the events that listeners collected. Objects whose
 * work begins on activation are set up while inactive, and frames are run where a control needs
 * time to start, scroll or close. The dropdown tests share a fixture whose value is a bit mask,
 * bit i standing for option i.
 */
#include <string>
#include <vector>

#include "core/Platform.h"
#include "LoggedLines.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/ListFixture.h"

namespace uitest {
namespace {

TEST_F(UITest, ATogglesInverseEventFollowsItsValue) {
    auto toggle = UIObject("Sound")->AddComponent<engine::Toggle>();
    // Turned on before the listeners are added, so the lists hold just the change to off. The
    // plain event comes first with false, then the inverse one with true.
    toggle->SetIsOn(true);
    std::vector<std::string> events;
    toggle->onValueChanged.AddListener([&](bool v) { events.push_back(v ? "on" : "off"); });
    toggle->onValueChangedInverse.AddListener([&](bool v) { events.push_back(v ? "inverse on" : "inverse off"); });
    toggle->SetIsOn(false);
    EXPECT_EQ(events, (std::vector<std::string>{"off", "inverse on"}));
}

TEST_F(UITest, AGroupRemembersItsToggleByName) {
    auto panel = UIObject("Tabs");
    auto group = panel->AddComponent<engine::ToggleGroup>();
    std::vector<std::string> anyOn, stateOn;
    group->onAnyToggleOn().AddListener(
        [&](const std::shared_ptr<engine::RectTransform>& r) { anyOn.push_back(r->name()); });
    group->onAnyToggleStateOn().AddListener(
        [&](const std::shared_ptr<engine::Toggle>& t) { stateOn.push_back(t->name()); });
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    for (const char* name : {"a", "b", "c"}) {
        auto go = engine::GameObject::CreateChild(panel, name);
        // One of the group's two events passes the toggle's RectTransform, so each toggle needs
        // one.
        go->AddComponent<engine::RectTransform>();
        toggles.push_back(go->AddComponent<engine::Toggle>());
        toggles.back()->SetGroup(group);
    }
    EXPECT_FALSE(toggles[0]->isOn());
    Frames(1);
    EXPECT_TRUE(toggles[0]->isOn());  // the group may not stay empty: its start turns the first on
    // Forgets the events from the group's own start, leaving those caused by SetOne.
    anyOn.clear();
    stateOn.clear();
    group->SetOne("b");
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_EQ(anyOn, std::vector<std::string>{"b"});
    EXPECT_EQ(stateOn, std::vector<std::string>{"b"});
    // The list is made again: the toggle of the remembered name comes back on.
    engine::DestroyImmediate(toggles[1]->gameObject());
    // No toggle has this name now. The group keeps the name and turns on the next toggle that
    // joins with it, at once and without a frame in between.
    group->SetOne("b");
    auto again = engine::GameObject::CreateChild(panel, "b");
    again->AddComponent<engine::RectTransform>();
    auto reborn = again->AddComponent<engine::Toggle>();
    reborn->SetGroup(group);
    EXPECT_TRUE(reborn->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(ListTest, PageDotsShowTheBlockOfTheCurrentPage) {
    auto list = MakeList(1);
    list->pageView(true);
    // 115 items at 5 a page give 23 pages, so the last block of ten dots is only partly filled.
    Bind(list, 115);  // 23 pages of 5 items
    auto dotsObject = UIObject("Dots");
    // Inactive until template, click setting and list are assigned, so the dots start with all of
    // them.
    dotsObject->SetActive(false);
    auto dotTemplate = engine::GameObject::CreateChild(dotsObject, "Dot");
    dotTemplate->AddComponent<engine::RectTransform>();
    dotTemplate->AddComponent<engine::Image>();
    auto dots = dotsObject->AddComponent<ui::PageNavigator>();
    dots->templateRect(dotTemplate->GetComponent<engine::RectTransform>());
    dots->interactable(true);
    dots->view(list);
    dotsObject->SetActive(true);
    Frames(2);
    EXPECT_EQ(dots->pageCount(), 23);
    auto settle = [&] {
        // Scrolling takes several frames. The limit of 300 keeps a list that never reaches its
        // target from hanging the test.
        for (int i = 0; i < 300 && list->contentPosition() != list->moveTarget(); ++i) Frames(1);
    };
    list->ScrollToPage(20);
    settle();
    EXPECT_EQ(list->currentPage(), 20);
    int visible = 0;
    // There are ten dots, reused for every block. Page 20 begins the block 20 to 29, of which 20,
    // 21 and 22 exist, so dot "0" now stands for page 20 and dot "1" for page 21.
    for (int i = 0; i < 10; ++i) visible += dotsObject->FindChild(std::to_string(i))->activeSelf();
    EXPECT_EQ(visible, 3);  // pages 20, 21, 22
    EXPECT_FALSE(dotTemplate->activeSelf());
    EXPECT_TRUE(dotsObject->FindChild("0")->GetComponent<engine::Toggle>()->isOn());
    dotsObject->FindChild("1")->GetComponent<engine::Toggle>()->Click();
    settle();
    EXPECT_EQ(list->currentPage(), 21);
    EXPECT_TRUE(dotsObject->FindChild("1")->GetComponent<engine::Toggle>()->isOn());
}

// Builds the tree the dropdown copies its list from: Template, Content, Item, Item Label. The
// options are "All", "B" and "C" with the bits 1, 2 and 4, and "All" is marked as the option that
// stands for the rest.
class MultiDropdownTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto root = UIObject("Canvas");
        root->AddComponent<engine::Canvas>();
        auto go = engine::GameObject::CreateChild(root, "Filter");
        go->AddComponent<engine::RectTransform>();
        dropdown = go->AddComponent<ui::MultiDropdown>();
        auto templ = engine::GameObject::CreateChild(go, "Template");
        templ->AddComponent<engine::RectTransform>();
        auto content = engine::GameObject::CreateChild(templ, "Content");
        content->AddComponent<engine::RectTransform>();
        auto item = engine::GameObject::CreateChild(content, "Item");
        item->AddComponent<engine::RectTransform>();
        item->AddComponent<engine::Toggle>();
        auto label = engine::GameObject::CreateChild(item, "Item Label");
        label->AddComponent<engine::RectTransform>();
        dropdown->m_Template = templ->GetComponent<engine::RectTransform>();
        dropdown->m_ItemText = label->AddComponent<engine::Text>();
        templ->SetActive(false);
        dropdown->AddOptions(std::vector<std::string>{"All", "B", "C"});
        dropdown->allIndex(0);
        // Added last, so changes made during the setup are not recorded.
        dropdown->onValueChanged().AddListener([this](int32_t v) { values.push_back(v); });
    }
    // Finds an entry of the open list by the start of its name, since the full name also holds the
    // option's text, as in "Item 2: C". Needs the list to be open. With three options no number is
    // the beginning of another.
    std::shared_ptr<engine::Toggle> Item(int i) {
        auto content = dropdown->list()->Find("Content");
        for (const auto& child : content->children())
            if (child->name().rfind("Item " + std::to_string(i), 0) == 0) return child->GetComponent<engine::Toggle>();
        return nullptr;
    }
    std::shared_ptr<ui::MultiDropdown> dropdown;
    std::vector<int32_t> values;
};

TEST_F(MultiDropdownTest, TheAllOptionFollowsTheOthers) {
    dropdown->SetItemSelectState(1, true);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetItemSelectState(2, true);
    // 2 + 4 ticks every other option, so bit 1 is added and the value is 7. Taking C away again
    // also drops "all": 7 - 4 - 1 = 2.
    EXPECT_EQ(dropdown->value(), 7);  // B and C tick "all" too
    dropdown->SetItemSelectState(2, false);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->value(1);  // "all" alone stays
    EXPECT_EQ(dropdown->value(), 1);
    // One event per change, carrying the finished mask; the 6 in between is not reported.
    EXPECT_EQ(values, (std::vector<int32_t>{2, 7, 2, 1}));
    dropdown->options({engine::OptionData("All"), engine::OptionData("B")});
    dropdown->value(3);
    // The mask 3 loses the bit of the option that is gone, and listeners are told the remaining 1.
    dropdown->options({engine::OptionData("All")});
    EXPECT_EQ(dropdown->value(), 1);  // one option: the mask is cut, not widened
    EXPECT_EQ(values.back(), 1);
}

TEST_F(MultiDropdownTest, TheOpenListTicksAndStaysOpen) {
    dropdown->Show();
    ASSERT_TRUE(dropdown->shown());
    EXPECT_EQ(dropdown->list()->name(), "Dropdown List");
    ASSERT_TRUE(Item(2));
    EXPECT_EQ(Item(2)->name(), "Item 2: C");
    EXPECT_EQ(Item(2)->gameObject()->Find("Item Label")->GetComponent<engine::Text>()->text(), "C");
    // Through the open list, ticking "all" ticks the others and unticking it clears them all, and
    // neither closes the list.
    Item(0)->SetIsOn(true);  // "all"
    EXPECT_EQ(dropdown->value(), 7);
    EXPECT_TRUE(Item(1)->isOn());
    EXPECT_TRUE(Item(2)->isOn());
    Item(0)->SetIsOn(false);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_FALSE(Item(2)->isOn());
    EXPECT_TRUE(dropdown->shown());
    // Keeps a handle for the check below. The pointer stays non-null after the object is
    // destroyed, so Live is what tells the difference.
    auto list = dropdown->list();
    dropdown->blocker()->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(dropdown->shown());
    // The dropdown counts as closed at once, while its list object may take until these frames
    // have passed to go away.
    Frames(2, 0.1f);
    EXPECT_FALSE(engine::Live(list));
}

TEST_F(MultiDropdownTest, ATemplateWithoutAnItemIsLoggedOnOpening) {
    std::vector<std::string> log;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { log.push_back(line); });
    // The Item object stays and only its toggle is removed, which is enough for Show to refuse and
    // log.
    engine::DestroyImmediate(dropdown->m_Template->gameObject()->Find("Content/Item")->GetComponent<engine::Toggle>());
    dropdown->Show();
    EXPECT_FALSE(dropdown->shown());
    EXPECT_TRUE(LoggedIn(log, "The multi dropdown template is not valid."));
    std::vector<engine::OptionData> many(40, engine::OptionData("x"));
    dropdown->options(many);
    // A non-negative int32_t has 31 usable bits, one per option, so 40 options are cut to 31.
    // Setting -1 then ticks them all without the sign bit, which is INT32_MAX.
    EXPECT_EQ(dropdown->options().size(), 31u);
    dropdown->value(-1);
    EXPECT_EQ(dropdown->value(), INT32_MAX);
}

TEST_F(UITest, ShapedImagesAreHitInsideTheirPolygon) {
    auto go = UIObject("Shape");
    go->rectTransform()->SetSizeDelta({100.0f, 100.0f});
    auto shape = go->AddComponent<ui::ImageShape>();
    // Two corners enclose no area, so no point is inside, and with inverse set every point counts
    // as a hit.
    shape->cornners = {{0.0f, 0.0f}, {100.0f, 0.0f}};
    EXPECT_FALSE(shape->IsRaycastLocationValid({10.0f, 40.0f}, nullptr));
    shape->inverse = true;
    EXPECT_TRUE(shape->IsRaycastLocationValid({10.0f, 40.0f}, nullptr));
    shape->inverse = false;
    // Corners are measured from the top-left corner with y going down, points from the centre with
    // y going up. In the 100 x 100 image (-30, 30) becomes (20, 20), inside the triangle as 20 +
    // 20 < 100, while (30, -30) becomes (80, 80), outside it.
    shape->cornners = {{0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}};  // the upper-left half
    EXPECT_TRUE(shape->IsRaycastLocationValid({-30.0f, 30.0f}, nullptr));
    EXPECT_FALSE(shape->IsRaycastLocationValid({30.0f, -30.0f}, nullptr));
    // With the hit test disabled the polygon is ignored and the point just rejected is accepted.
    shape->disableHitTest = true;
    EXPECT_TRUE(shape->IsRaycastLocationValid({30.0f, -30.0f}, nullptr));
}

}  // namespace
}  // namespace uitest
