/*
 * Runs scroll lists frame by frame and checks where the content stands, which item views exist and
 * which cells are rebound. A typical test makes a list, binds numbered records and steps one
 * frame, because the pool does not exist before that; then it scrolls, drags or turns the wheel
 * and lets further frames play out the motion. The bound record grows with each binding, so it is
 * cleared just before the step being measured.
 */
#include <cmath>

#include "LoggedLines.h"
#include "core/Platform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "ui/toolkit/ListFixture.h"

namespace uitest {
namespace {

// The shares of movement expected below are those of one frame of this length.
constexpr float kFrame = 1.0f / 60.0f;

// A null object counts as inactive, so a check for a hidden view passes whether the view is
// switched off or does not exist.
bool Active(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }

TEST_F(ListTest, GridMetricsAndThePartialLastRow) {
    auto list = MakeList(3);
    Bind(list, 7);
    EXPECT_TRUE(bound.empty());  // no pool before the first frame step
    Frames(1, kFrame);
    EXPECT_EQ(list->gridCount(), 3);
    EXPECT_EQ(list->itemCount(), 3);
    EXPECT_EQ(list->viewCount(), 5);
    bound.clear();
    source->UpdateItems();
    std::vector<ui::ScrollView::Rect> pool;
    list->GetPoolItems(pool);
    EXPECT_EQ(pool.size(), 7u);
    // Record r sits in item r / 3, cell r % 3: record 5 is in item 1, cell 2, and record 6 is
    // alone in item 2.
    EXPECT_EQ(bound, (std::vector<std::string>{"0@0/0", "1@0/1", "2@0/2", "3@1/0", "4@1/1", "5@1/2", "6@2/0"}));
    // Views are looked up by name, which is the index of the item they show at the moment.
    auto last = content->gameObject()->Find("2");
    EXPECT_TRUE(Active(last->Find("0")));
    EXPECT_FALSE(Active(last->Find("1")));
    EXPECT_FALSE(Active(last->Find("2")));
    EXPECT_FALSE(Active(content->gameObject()->Find("3")));   // past the items
    EXPECT_FALSE(Active(content->gameObject()->Find("-1")));  // the entry before the first
    EXPECT_FALSE(templateRect->gameObject()->activeSelf());
    EXPECT_EQ(list->GetNodeByIndex(4)->name(), "1");
    EXPECT_EQ(list->GetNodeByIndex(7), nullptr);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 290.0f);  // 3 items of 100 less one padding
}

TEST_F(ListTest, AnEmptySourceShowsNothingAndAPageListKeepsOnePage) {
    auto list = MakeList(1);
    list->pageView(true);
    Bind(list, 0);
    Frames(1, kFrame);
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_EQ(list->pageCount(), 0);
    // The content still fills one view of 500 although the page count is 0.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 500.0f);
    std::vector<ui::ScrollView::Rect> pool;
    list->GetPoolItems(pool);
    for (const auto& item : pool) EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(bound.empty());
}

TEST_F(ListTest, MissingPartsAreLoggedAndTheListStaysEmpty) {
    std::vector<std::string> log;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { log.push_back(line); });
    auto go = UIObject("Broken");
    auto list = go->AddComponent<ui::ScrollView>();
    // Called directly, so the message comes without waiting for a frame step.
    list->CreatePool();
    EXPECT_TRUE(LoggedIn(log, "ScrollView Broken missing content and template."));
    // With no content to move, a scroll request must leave the location at 0.
    list->ScrollToIndex(3, 0.0f);
    EXPECT_EQ(list->contentLocation(), 0.0f);
}

TEST_F(ListTest, ScrollingByTwoItemsRecyclesTwoViews) {
    auto list = MakeList(1);
    Bind(list, 100);
    Frames(1, kFrame);
    std::vector<int> indexEvents;
    list->onIndexChanged().AddListener([&](int i) { indexEvents.push_back(i); });
    bound.clear();
    list->ScrollToIndex(2, 0.0f);
    EXPECT_EQ(bound, (std::vector<std::string>{"6@6/0", "7@7/0"}));  // the old pool ended at item 5
    EXPECT_EQ(indexEvents, std::vector<int>{2});
    // The pool covers the five visible items and one spare on each side. At item 2 that is 1 to 7,
    // so items 1 to 5 keep their views and bindings and only 6 and 7 are bound.
    EXPECT_EQ(list->poolStart(), 1);
    EXPECT_EQ(list->poolEnd(), 7);
    std::vector<ui::ScrollView::Rect> pool;
    list->GetPoolItems(pool);
    EXPECT_EQ(pool.front()->name(), "1");
    EXPECT_EQ(pool.back()->name(), "7");
    bound.clear();
    list->ScrollToIndex(500, 0.0f);  // clamped to the last scrollable place: a jump rebinding all
    // The end lies at 10000 - 10 - 500 = 9490, which is 94.9 items in and is reported as item 95.
    EXPECT_EQ(list->currentIndex(), 95);
    EXPECT_EQ(bound.size(), 6u);  // items 94..99; the entry for item 100 is hidden
    EXPECT_EQ(bound.front(), "94@94/0");
    EXPECT_FLOAT_EQ(list->contentLocation(), 100.0f * 100.0f - 10.0f - 500.0f);  // not the item's own offset
    EXPECT_FLOAT_EQ(list->progress(), 1.0f);
    EXPECT_EQ(list->endIndex(), 99);
}

TEST_F(ListTest, PullingBeyondTheStartAndTheElasticReturn) {
    auto list = MakeList(1);
    Bind(list, 100);
    Frames(1, kFrame);
    // The drag is left unreleased so that the pulled location can be read before the elastic
    // return begins.
    Drag(list, {0.0f, -120.0f}, 4, /*release*/ false);
    // The start index follows the content below zero, while the current index and the progress
    // stay at their lower limits.
    EXPECT_EQ(list->startIndex(), -1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->progress(), 0.0f);
    const float pulled = list->contentLocation();
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -120.0f);  // the rubber band gives less than the finger moved
    auto e = Pointer({0.0f, 0.0f});
    e.position = {0.0f, -120.0f};
    list->OnEndDrag(e);
    Frames(30, kFrame);
    // Locations are negative here, so this asks that less than a quarter of the pull is left after
    // half a second: from -60 the content must be above -15.
    EXPECT_GT(list->contentLocation(), pulled / 4.0f);
    Frames(600, kFrame);
    EXPECT_NEAR(list->contentLocation(), 0.0f, 1e-3f);
}

TEST_F(ListTest, InertiaCarriesOnAfterAFlickAndDies) {
    auto list = MakeList(1);
    Bind(list, 100);
    Frames(1, kFrame);
    // The finger covers 50 a frame, which is 3000 a second at this frame length, and that motion
    // leaves a speed behind on release.
    Drag(list, {0.0f, 200.0f}, 4);
    const float released = list->contentLocation();
    EXPECT_GT(list->velocity().y, 0.0f);
    Frames(5, kFrame);
    EXPECT_GT(list->contentLocation(), released);
    Frames(600, kFrame);
    // The comparison is exact, so the speed has to end at zero and not merely become small.
    EXPECT_EQ(list->velocity().y, 0.0f);
}

TEST_F(ListTest, SettingTheIndexAnimatesByAFixedShareOfTheRest) {
    auto list = MakeList(1);
    Bind(list, 100);
    Frames(1, kFrame);
    list->currentIndex(10);
    // The setter only starts the move; the content stays where it is until a frame is stepped.
    EXPECT_EQ(list->contentLocation(), 0.0f);
    Frames(1, kFrame);
    // One frame covers 10.4% of the distance left: 104 of 1000. The next takes its share of the
    // remaining 896, leaving 896 x 0.896 = 802.8 and so a location of about 197.2.
    EXPECT_NEAR(list->contentLocation(), 1000.0f * 0.104f, 1e-3f);
    Frames(1, kFrame);
    EXPECT_NEAR(list->contentLocation(), 1000.0f - 896.0f * 0.896f, 1e-2f);
    // The limit of 200 frames makes a move that does not end fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 200 && list->moveSpeed() != 0.0; ++i) Frames(1, kFrame);
    EXPECT_EQ(list->contentLocation(), 1000.0f);
    EXPECT_EQ(list->currentIndex(), 10);
}

// Each test starts at rest on page 1, location 500, so there is a page to go to in both
// directions.
class PageListTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        list = MakeList(1);
        list->pageView(true);
        Bind(list, 23);  // 2300 - 10 rounded up to 5 pages of 500
        Frames(1, kFrame);
        list->ScrollToPage(1);
        Settle();
    }
    // Steps frames until the content stands exactly on its target, giving up after 200 so that a
    // stuck move shows up in the caller's checks.
    void Settle() {
        for (int i = 0; i < 200 && list->contentPosition() != list->moveTarget(); ++i) Frames(1, kFrame);
    }
    std::shared_ptr<ui::ScrollView> list;
};

TEST_F(PageListTest, PagesStartOnItemBoundaries) {
    EXPECT_EQ(list->pageCount(), 5);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 2500.0f);
    EXPECT_EQ(list->contentLocation(), 500.0f);
    EXPECT_EQ(list->startPage(), 1);
}

// The threshold is 1.5% of a page, 7.5 of 500. A drag of 8 or 10 therefore turns the page, while
// one of 7 falls back to where it began.
TEST_F(PageListTest, TheThresholdChoosesThePageAndNoInertiaRuns) {
    Drag(list, {0.0f, 8.0f}, 2);  // forward, 1.6% of a page
    const float released = list->contentLocation();
    Frames(1, kFrame);  // towards the page only: no inertia on top
    // Let go at 508, for example, the content has 492 to go and covers 76.875 of it in this frame,
    // reaching 584.875. Leftover drag speed would push it further.
    EXPECT_NEAR(list->contentLocation(), released + (1000.0f - released) * 0.15625f, 1e-2f);
    Settle();
    EXPECT_EQ(list->contentLocation(), 1000.0f);
    Drag(list, {0.0f, -7.0f}, 2);  // backward, less than 1.5%
    Settle();
    EXPECT_EQ(list->contentLocation(), 1000.0f);
    Drag(list, {0.0f, -10.0f}, 2);  // backward, more
    Settle();
    EXPECT_EQ(list->contentLocation(), 500.0f);
}

TEST_F(PageListTest, APressHoldsThePageMove) {
    list->ScrollToPage(3);
    auto e = Pointer({0.0f, 0.0f});
    list->OnPointerDown(e);
    Frames(3, kFrame);
    // The target is already set, but the content must not move while the pointer is down. The
    // release lets the same move go on: 15.625% of the 1000 left gives 656.25.
    EXPECT_EQ(list->contentLocation(), 500.0f);
    list->OnPointerUp(e);
    Frames(1, kFrame);
    EXPECT_NEAR(list->contentLocation(), 500.0f + 1000.0f * 0.15625f, 1e-2f);
}

TEST_F(ListTest, ACellClickReportsItsRecordButNotDuringADrag) {
    auto list = MakeList(2);
    Bind(list, 20);
    Frames(1, kFrame);
    list->ScrollToIndex(3, 0.0f);
    auto cell = list->GetNodeByIndex(9);  // item 4, cell 1
    // The template cells have only a rect, so the button and its graphic must come from the code
    // under test. Alpha 0 keeps the added graphic from changing how a cell looks.
    auto button = cell->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button);
    auto graphic = button->targetGraphic.lock();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->color().a, 0.0f);
    Drag(list, {0.0f, 30.0f}, 1, /*release*/ false);
    button->Click();
    EXPECT_TRUE(clicked.empty());
    auto e = Pointer({0.0f, 0.0f});
    // Ending the drag is enough to let clicks through again; no pointer release is sent.
    list->OnEndDrag(e);
    // The cell is looked up again by index, because scrolling can hand a view to another item.
    list->GetNodeByIndex(9)->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicked, std::vector<int>{9});
}

TEST_F(ListTest, TheWheelScrollsThroughTheEventSystem) {
    auto list = MakeList(1);
    Bind(list, 100);
    auto es = engine::GameObject::Create("EventSystem");
    // Every screen point hits the list, so the wheel input reaches it wherever the pointer is.
    es->AddComponent<engine::EventSystem>()->hitTest = [this](engine::Vector2) { return listObject; };
    es->AddComponent<engine::PointerInputModule>();
    Frames(1, kFrame);
    engine::InputState::Current().InjectMouseScroll({0.0f, -30.0f});  // towards the user: forward
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(list->contentLocation(), 30.0f);
    list->scrollSensitivity = 2.0f;
    engine::InputState::Current().InjectMouseScroll({-5.0f, 1.0f});  // the larger, x, counts on a vertical list
    Frames(1, kFrame);
    // The x value keeps its sign, unlike y: 30 + (-5 x 2) = 20.
    EXPECT_FLOAT_EQ(list->contentLocation(), 20.0f);
    // Turning drags off stops the wheel as well.
    list->disableDrag(true);
    engine::InputState::Current().InjectMouseScroll({0.0f, -30.0f});
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(list->contentLocation(), 20.0f);
}

TEST_F(ListTest, ANestedListHandsCrossDragsToTheOuterList) {
    auto outer = MakeList(1);
    // The second MakeList overwrites the fixture's content, so the outer one is kept here. From
    // then on content means the inner list's.
    auto outerContent = content;
    Bind(outer, 50);
    auto inner = MakeList<ui::ScrollViewEx>(1, outerContent->gameObject(), {300.0f, 100.0f});
    inner->scrollType(ui::ScrollView::ScrollType::Horizontal);
    content->SetPivot({0.0f, 0.5f});
    Frames(1, kFrame);
    auto e = Pointer({0.0f, 0.0f});
    inner->OnBeginDrag(e);
    EXPECT_EQ(inner->parentScrollView.lock(), outer);
    // The move is mainly vertical, across the inner list's horizontal axis, so all 60 go to the
    // outer list and the inner one stays at 0.
    e.delta = {5.0f, 60.0f};
    e.position = {5.0f, 60.0f};
    inner->OnDrag(e);
    EXPECT_FLOAT_EQ(outer->contentLocation(), 60.0f);
    EXPECT_EQ(inner->contentLocation(), 0.0f);
    // The outer list gets no end event of its own here; the inner one must pass it on, or the
    // outer would stay in its dragging state.
    inner->OnEndDrag(e);
    EXPECT_FALSE(outer->dragging());
}

TEST_F(ListTest, ADestroyedListLetsGoOfItsSource) {
    auto list = MakeList(1);
    Bind(list, 10);
    Frames(1, kFrame);
    engine::DestroyImmediate(listObject);
    EXPECT_EQ(source->view(), nullptr);
    // The fixture's vector still holds ten numbers; the source has let go of them along with its
    // view.
    EXPECT_EQ(source->count(), 0);
    source->AddItem(3);  // nothing to feed: no crash
    source.reset();
}

TEST_F(ListTest, ASourceThatDiesFirstLeavesTheListHarmless) {
    auto list = MakeList(1);
    Bind(list, 10);
    Frames(1, kFrame);
    source.reset();
    bound.clear();
    // This scroll would need new bindings, and with the source gone there must be none and no call
    // into it.
    list->ScrollToIndex(5, 0.0f);
    EXPECT_TRUE(bound.empty());
}

}  // namespace
}  // namespace uitest
