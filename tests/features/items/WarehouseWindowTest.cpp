// The warehouse window on the composed client, opened as the home menu's bag button opens it: its tabs and their
// red dots, the grid of the selected tab, the debris counts, sorting, taps on cells, and the lock of a rune.
#include <gtest/gtest.h>

#include "ItemWindowsFixture.h"
#include "features/global/Module_Announcement.h"
#include "features/items/Window_Cangku.h"

namespace itemtest {
namespace {

using items::WareType;
using items::Window_Cangku;

class WarehouseWindowTest : public ItemWindowsTest {
protected:
    void Add(uint64_t id, uint16_t type, uint32_t num = 1) {
        Deliver<net::ScRoleAddItem>([&](net::ScRoleAddItem& m) {
            m.itemId = id;
            m.itemTypeId = type;
            m.num = num;
        });
    }
    // The window as the bag button opens it (the router of the home icons, feature 11).
    std::shared_ptr<Window_Cangku> OpenFromHome() {
        ware->chickType = WareType::Prop;
        global::Module_Announcement::instance()->OpenWindow(11, -1);
        std::shared_ptr<Window_Cangku> w;
        Until([&] {
            w = ui::Window::GetOpenedWindow<Window_Cangku>();
            return w && w->actived() && !w->animating();
        });
        return w;
    }
    std::vector<uint64_t> Grid(const Window_Cangku& w) const {
        std::vector<uint64_t> ids;
        for (int i = 0; w.m_dataInfo && i < w.m_dataInfo->count(); ++i) ids.push_back(w.m_dataInfo->GetItem(i)->itemId);
        return ids;
    }
    static bool Dot(const Window_Cangku& w, WareType tab) {
        auto go = w.m_toggles[static_cast<std::size_t>(tab) - 1]->gameObject()->FindChild("new");
        return go && go->activeSelf();
    }
    // A grid cell of a copy of the window's row template, drawn for the record.
    static std::shared_ptr<engine::GameObject> Cell(const Window_Cangku& w, const PItemPtr& item) {
        auto tpl = w.gameObject()->Find("normal/props/Content/Item");
        auto cell = engine::GameObject::Instantiate(tpl, tpl->parent())->Find("0");
        Window_Cangku::BindItemInfo(cell->rectTransform(), item);
        return cell;
    }
    static std::shared_ptr<engine::Text> CountText(const std::shared_ptr<engine::GameObject>& cell) {
        return cell->Find("numberdi/count")->GetComponent<engine::Text>();
    }
};

TEST_F(WarehouseWindowTest, TheBagButtonOpensThePropsTabAndLeavingATabClearsOnlyItsMarks) {
    BagInfo({Item(1, 4001, 2), Item(2, 12001, 3), Item(3, 1001)});
    Add(10, 4004);  // new, props tab
    Add(11, 1001);  // new, equipment tab
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_toggles.size(), 5u);
    EXPECT_EQ(ware->chickType, WareType::Prop);
    EXPECT_TRUE(w->m_toggles[0]->isOn());
    const auto props = Grid(*w);
    EXPECT_EQ(props.size(), 2u);
    EXPECT_FALSE(Dot(*w, WareType::Prop)) << "the selected tab shows no dot";
    EXPECT_TRUE(Dot(*w, WareType::Equip));
    EXPECT_EQ(w->gameObject()->Find("bg/title")->GetComponent<engine::Text>()->text(), "205:9");

    w->m_toggles[4]->SetIsOn(true);  // the debris tab
    EXPECT_EQ(ware->chickType, WareType::Debris);
    EXPECT_EQ(Grid(*w), (std::vector<uint64_t>{2}));
    EXPECT_FALSE(ware->NewsProp(10)) << "leaving the props tab cleared its marks";
    EXPECT_TRUE(ware->NewsProp(11)) << "the equipment tab keeps its mark";
    EXPECT_TRUE(Dot(*w, WareType::Equip));
    EXPECT_FALSE(w->m_toggles[0]->isOn()) << "one tab at a time";
}

TEST_F(WarehouseWindowTest, DebrisCountsShowHeldOverNeededInTheShortfallColour) {
    BagInfo({Item(2, 12001, 3)});
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    struct Case {
        uint32_t held;
        std::string text;
    };
    for (const Case& c : {Case{3, "<color=#ff0000>3/5</color>"}, Case{5, "5/5"}}) {
        auto cell = Cell(*w, Item(2, 12001, c.held));
        EXPECT_EQ(CountText(cell)->text(), c.text);
        EXPECT_TRUE(CountText(cell)->color() == boot::GeneralConfigInfo::defaultConfig()->WareHouse)
            << "the warehouse colour";
        EXPECT_TRUE(cell->Find("numberdi/count")->activeSelf());
    }
    // A weapon shows no count; the lock mark follows the record.
    auto weapon = Item(3, 1001);
    weapon->isLock = 1;
    auto cell = Cell(*w, weapon);
    EXPECT_FALSE(cell->Find("numberdi/count")->activeSelf());
    EXPECT_TRUE(cell->Find("lock")->activeSelf());
}

TEST_F(WarehouseWindowTest, ComposableDebrisKeepTheirDotOnTheSelectedTab) {
    BagInfo({Item(2, 12001, 5)});
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    ASSERT_FALSE(ware->GetCanCompse().empty());
    w->m_toggles[4]->SetIsOn(true);
    EXPECT_TRUE(Dot(*w, WareType::Debris));
}

TEST_F(WarehouseWindowTest, SortingFlipsTheDirectionUnlessTheDecomposePanelShows) {
    BagInfo({Item(1, 4001, 2)});
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    ware->sortType = 0;
    w->m_sortBtn->onClick.Invoke();
    EXPECT_EQ(ware->sortType, 1);
    w->m_sortBtn->onClick.Invoke();
    EXPECT_EQ(ware->sortType, 0);
    // The decompose panel (not built yet) stands open: its own order is reversed instead.
    w->gameObject()->Find("disassembly")->SetActive(true);
    w->m_sortBtn->onClick.Invoke();
    EXPECT_EQ(ware->sortType, 0);
    // Opening the panel leaves the grid alone until a tab is chosen again.
    w->m_decomBtn->onClick.Invoke();
    EXPECT_EQ(ware->chickType, WareType::None);
    w->RefreshInfo(true);
    EXPECT_EQ(ware->chickType, WareType::None);
}

TEST_F(WarehouseWindowTest, ATapClearsTheMarkAndOpensTheFittingTip) {
    BagInfo({Item(2, 12001, 3)});
    Add(10, 4004);
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ware->NewsProp(10));
    w->SetItemClick(nullptr, ware->GetItemByGUID(10));
    EXPECT_FALSE(ware->NewsProp(10));
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventUpdateTimeTip)) << "a prop opens the item tip";
    // Debris start the hunt for what their recipe needs.
    w->SetItemClick(nullptr, ware->GetItemByGUID(2));
    EXPECT_EQ(global::Module_Global::instance()->targetMatrial().targetCount, 5);
}

TEST_F(WarehouseWindowTest, AComposeRewardFromTheServerShowsInTheRewardPopup) {
    BagInfo({Item(2, 12001, 5)});
    auto w = OpenFromHome();
    ASSERT_TRUE(w);
    Deliver<net::ScRoleItemCompose>([&](net::ScRoleItemCompose& m) {
        m.result = 0;
        m.items = {Reward(4001, 1)};
    });
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "205:23");
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×1"}));
}

}  // namespace
}  // namespace itemtest
