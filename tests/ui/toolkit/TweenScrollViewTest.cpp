#include <string>
#include <vector>

#include "ui/toolkit/ListFixture.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/tween/TweenScrollView.h"

namespace uitest {
namespace {

class TweenListTest : public ListTest {
protected:
    // A list of 3-cell rows whose cells fade in; the staggered tween is added inactive, as a template has it.
    void Make(int records, float width = 300.0f) {
        list = MakeList(3, nullptr, {width, 500.0f});
        for (int k = 0; k < 3; ++k) {
            auto fade = templateRect->gameObject()->Find(std::to_string(k))->AddComponent<ui::TweenAlpha>();
            fade->autoStart = false;
        }
        Bind(list, records);
        listObject->SetActive(false);
        stagger = listObject->AddComponent<ui::TweenScrollView>();
        stagger->duration(1.0f);
        stagger->onStart.AddListener([this](bool) { ++starts; });
    }
    bool Playing(const ui::ScrollView::Rect& cell) {
        auto fade = cell->gameObject()->GetComponent<ui::TweenAlpha>();
        return fade->playing() && !fade->paused();
    }
    std::shared_ptr<ui::ScrollView> list;
    std::shared_ptr<ui::TweenScrollView> stagger;
    int starts = 0;
};

TEST_F(TweenListTest, GridCellsStartOneAfterAnother) {
    Make(30);
    stagger->count = 5;
    listObject->SetActive(true);
    Frames(2, 0.05f);  // the first attempt finds no pool and waits a frame
    const auto& cells = stagger->grids();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[3]->gameObject()->parent()->name(), "1");  // rows of three: 0..2, then 0..1
    EXPECT_EQ(cells[4]->name(), "1");
    EXPECT_TRUE(Playing(cells[0]));
    EXPECT_FALSE(Playing(cells[1]));
    Frames(5, 0.05f);  // progress 0.3: two shares passed
    EXPECT_TRUE(Playing(cells[1]));
    EXPECT_FALSE(Playing(cells[2]));
    Frames(20, 0.05f);
    for (const auto& c : cells) EXPECT_TRUE(c->gameObject()->GetComponent<ui::TweenAlpha>()->playing());
    EXPECT_EQ(stagger->index(), 4);
}

TEST_F(TweenListTest, AMissingPoolIsRetriedEveryFrame) {
    Make(30, 0.0f);  // too narrow: no pool yet
    stagger->targetType = ui::TweenScrollView::TargetType::Index;
    stagger->count = 99;
    listObject->SetActive(true);
    Frames(3, 0.05f);
    EXPECT_EQ(starts, 3);
    EXPECT_TRUE(stagger->items().empty());
    listObject->rectTransform()->SetSizeDelta({300.0f, 500.0f});
    Frames(3, 0.05f);
    EXPECT_EQ(stagger->count, 6);  // the active rows of the pool: items 0..5
    const int afterPool = starts;
    Frames(30, 0.05f);
    EXPECT_EQ(starts, afterPool);  // one staggered play
}

TEST_F(TweenListTest, EveryRunStartSnapsTheListUnlessTurnedOff) {
    Make(100);
    stagger->autoStart = false;
    stagger->targetType = ui::TweenScrollView::TargetType::Index;
    listObject->SetActive(true);
    Frames(1, 0.05f);
    list->ScrollToIndex(20, 0.0f);
    stagger->PlayForward();
    EXPECT_EQ(list->currentIndex(), 0);
    list->ScrollToIndex(20, 0.0f);
    stagger->snapIndex = -1;
    stagger->PlayForward();
    EXPECT_EQ(list->currentIndex(), 20);
}

TEST_F(TweenListTest, ReverseStartsTheLastCellFirst) {
    Make(30);
    stagger->autoStart = false;
    stagger->count = 8;  // more than the two rows of cells it is given below
    listObject->SetActive(true);
    Frames(1, 0.05f);
    source->SetItems(std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5, 6}));
    stagger->PlayReverse();
    const auto& cells = stagger->grids();
    ASSERT_EQ(cells.size(), 6u);
    Frames(1, 0.05f);
    EXPECT_TRUE(Playing(cells[5]));
    EXPECT_FALSE(Playing(cells[4]));
    Frames(30, 0.05f);
    EXPECT_EQ(stagger->index(), 0);
}

}  // namespace
}  // namespace uitest
