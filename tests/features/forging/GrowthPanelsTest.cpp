// The shared growth panels on small node trees made here: the before-and-after row's formats and hidden parts, the
// material slots (an empty strengthen slot that remembers its item, advance materials by quality with the owned
// count of the first stack), the pooled slots, and the result screen that hides the overlay and closes only once
// allowed.
#include <gtest/gtest.h>

#include "ForgingFixture.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/GrowthPanels.h"
#include "ui/Shown.h"

namespace forgingtest {
namespace {

using engine::GameObject;
using forging::AttributeItem;
using forging::BaseSuccessPanel;
using forging::PreviewBasePanel;
using forging::PreviewMatItem;

// Builds node trees by hand. The child names and their nesting are what the panels look up, so a
// test creates the nodes a panel needs, refreshes the panel, and then reads the same nodes back by
// slash-separated path.
class GrowthPanelsTest : public ForgingTest {
protected:
    std::shared_ptr<GameObject> Node(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        auto go = parent ? GameObject::CreateChild(parent, name) : GameObject::Create(name);
        // A node without a parent is held here for the life of the fixture, so a tree does not
        // depend on the test keeping its own pointer to the root.
        if (!parent) roots.push_back(go);
        return go;
    }
    std::shared_ptr<engine::Text> TextNode(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        return Node(parent, name)->AddComponent<engine::Text>();
    }
    // A material slot without a select button: numberdi/count and icon under the slot itself.
    std::shared_ptr<GameObject> AdvanceSlot(const std::shared_ptr<GameObject>& parent) {
        auto slot = Node(parent, "item");
        TextNode(Node(slot, "numberdi"), "count");
        Node(slot, "icon")->AddComponent<engine::Image>();
        return slot;
    }
    static std::string Text(const std::shared_ptr<GameObject>& root, std::string_view path) {
        const auto go = root->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static bool Shown(const std::shared_ptr<GameObject>& root, std::string_view path) {
        return ui::IsShown(root->Find(path));
    }
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::pair<int32_t, int32_t>> layer;  // the overlay's show states, as raised
};

TEST_F(GrowthPanelsTest, TheAttributeRowShowsRisesFallsAndHidesWhatDoesNotApply) {
    auto row = Node(nullptr, "row");
    // The row's own Text holds the attribute's label, checked below as 299:3, so this component
    // goes on the row itself and not on a child.
    row->AddComponent<engine::Text>();
    for (const char* n : {"left_txt", "right_txt", "right_txt_02"}) TextNode(row, n);
    Node(row, "arrow_left");
    Node(row, "arrow_right");
    auto item = ui::CustomSecondPanel::Create<AttributeItem>(row->transform());

    // 1.125 is exact in binary, so cutting it to two decimals is a true tie: rounding away from
    // zero gives 1.13, where rounding to even would give 1.12. 2.5 shows that no trailing zero is
    // added.
    player::AttributePreviewDetail rise(3, 1.125, 2.5);
    item->RefreshDetail(&rise, true);
    EXPECT_EQ(Text(row, "left_txt"), "1.13") << "halves away from zero";
    EXPECT_EQ(Text(row, "right_txt"), "2.5");
    EXPECT_EQ(Text(row, "right_txt_02"), "216:38");
    EXPECT_EQ(row->GetComponent<engine::Text>()->text(), "299:3");
    EXPECT_TRUE(Shown(row, "right_txt_02") && Shown(row, "arrow_right"));

    // No change: the fall format, and the change hidden; a negative right value hides the right side.
    player::AttributePreviewDetail same(3, 4, 4);
    item->RefreshDetail(&same, true);
    EXPECT_EQ(Text(row, "right_txt_02"), "216:39");
    EXPECT_FALSE(Shown(row, "right_txt_02"));
    EXPECT_TRUE(Shown(row, "right_txt"));
    player::AttributePreviewDetail negative(3, 4, -1);
    item->RefreshDetail(&negative, true);
    EXPECT_FALSE(Shown(row, "right_txt") || Shown(row, "right_txt_02") || Shown(row, "arrow_left"));

    // Whole numbers: the change shows only when they differ.
    item->RefreshDetail(5, 3, true);
    // A drop from 5 to 3 uses the same text, 216:39, as the unchanged pair above, but here it is
    // visible: the format depends on a strict rise, the visibility on a difference.
    EXPECT_EQ(Text(row, "right_txt_02"), "216:39");
    EXPECT_TRUE(Shown(row, "right_txt_02"));
    item->RefreshDetail(5, 5, true);
    EXPECT_FALSE(Shown(row, "right_txt_02"));
    // A row shown without its change (the strengthen level rows) keeps the change it did not write hidden.
    item->RefreshDetail(5, 7, false);
    EXPECT_TRUE(Shown(row, "right_txt") && Shown(row, "arrow_right"));
    EXPECT_FALSE(Shown(row, "right_txt_02"));
    player::AttributePreviewDetail up(3, 1, 2);
    item->RefreshDetail(&up, false);
    EXPECT_FALSE(Shown(row, "right_txt_02"));
    // No expectation follows; the step passes if the call returns without reading through the null
    // detail.
    item->RefreshDetail(nullptr, true);  // nothing to show: nothing changes, nothing breaks
}

TEST_F(GrowthPanelsTest, MaterialSlotsShowStrengthenChoicesAndAdvanceMaterials) {
    // Two stacks of 13001, with 2 and 9 pieces, make the owned count telling: the first stack
    // gives 2, the sum would give 11 and the last stack 9.
    BagInfo({Item(80, 13001, 2), Item(81, 13001, 9), Item(82, 10101, 5)});
    // A strengthen slot: a select button over the item node.
    auto slot = Node(nullptr, "slot");
    Node(slot, "btn")->AddComponent<engine::Button>();
    auto itemNode = Node(slot, "item");
    Node(itemNode, "cancel_btn")->AddComponent<engine::Button>();
    TextNode(Node(itemNode, "numberdi"), "count");
    auto mat = slot->AddComponent<PreviewMatItem>();
    // Called only once the whole subtree stands, because the slot works with the children it
    // finds; the select type is meaningful only after this.
    mat->InitComponent();
    ASSERT_EQ(mat->selectType, PreviewMatItem::EnumSelectType::Selectable);
    mat->RefreshSelectableExpItem(bag->GetProp(uint64_t{82}), 0);
    EXPECT_TRUE(Shown(slot, "btn"));
    EXPECT_FALSE(Shown(slot, "item")) << "a count of 0 shows the slot empty";
    EXPECT_EQ(mat->item, bag->GetProp(uint64_t{82})) << "but it remembers the item";
    int deleted = 0;
    // The first callback is left empty, as only the cancel button is clicked here. The slot passes
    // itself to the delete callback, so one handler can serve several slots.
    mat->RegisterCallback({}, [&](PreviewMatItem&) { ++deleted; });
    mat->RefreshSelectableExpItem(bag->GetProp(uint64_t{82}), 3);
    EXPECT_TRUE(Shown(slot, "item") && Shown(slot, "item/cancel_btn"));
    EXPECT_FALSE(Shown(slot, "btn"));
    EXPECT_EQ(Text(slot, "item/numberdi/count"), "x3");
    ASSERT_TRUE(itemNode->Find("cancel_btn")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(deleted, 1);
    // The cancel click does two things: it calls the delete callback and puts the slot back to its
    // empty look, without the caller refreshing it.
    EXPECT_TRUE(Shown(slot, "btn"));

    // The advance panel: slots made from the template as needed, materials by quality, the first stack's count.
    auto root = Node(nullptr, "panel");
    auto list = Node(root, "material_list");
    // This first slot is the template. It stays in the list as a child of its own and is not
    // counted among the panel's slots.
    AdvanceSlot(list);
    TextNode(Node(root, "info"), "name");
    auto panel = ui::CustomSecondPanel::Create<PreviewBasePanel>(root->transform());
    panel->RefreshPanel(bag->GetProp(uint64_t{82}));
    std::vector<forging::EvolveEquipInfo::EvolveMaterial> materials = {{13001, 3}, {10101, 5}, {777, 1}};
    const auto props = bag->currentBagProp();
    // Sorts the caller's own vector through the pointer: 13001, 10101, 777 goes in and 10101,
    // 13001, 777 comes out. A caller that keeps indexes into the list must take them after this
    // call.
    panel->RefreshMatItem(&materials, &props);
    EXPECT_EQ(materials[0].propId, 10101) << "quality 1 first";
    EXPECT_EQ(materials[1].propId, 13001);
    EXPECT_EQ(materials[2].propId, 777) << "a material without a config last";
    ASSERT_EQ(panel->m_matList.size(), 3u);
    EXPECT_EQ(list->childCount(), 4) << "the template and three slots";
    const auto count = [&](std::size_t i) { return panel->m_matList[i]->m_countText->text(); };
    // Owning exactly the needed amount is enough: 5 of 5 stays plain, while 2 of 3 below turns the
    // owned number red.
    EXPECT_EQ(count(0), "5/5");
    EXPECT_EQ(count(1), "<color=red>2</color>/3") << "the first stack's count, short of the need";
    // The slot is still taken for the unknown material, which keeps slot i and material i in step
    // after the sort.
    EXPECT_FALSE(panel->m_matList[2]->m_propInfo) << "no config: the slot is left undrawn";

    // Refreshing again reuses the pooled slots: no more copies of the template.
    panel->RefreshPanel(bag->GetProp(uint64_t{82}));
    panel->RefreshMatItem(&materials, &props);
    EXPECT_EQ(list->childCount(), 4);
}

TEST_F(GrowthPanelsTest, TheResultScreenHidesTheOverlayAndClosesOnlyOnceAllowed) {
    // Registered before the first refresh, since the panel raises the overlay state from there and
    // a later listener would miss it.
    core::EventManager::AddModuleListener(
        core::ModuleEvent::GLOBAL,
        core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
            this, &layer, [this](core::ModuleEventOf<global::Module_Global>& e) {
                // The event is compared before the casts because the parameters are std::any: an
                // any_cast to a type the event does not carry throws.
                if (e.moduleEvent == global::Module_Global::EventGlobalLayerShowState)
                    layer.push_back({std::any_cast<int32_t>(e.param1), std::any_cast<int32_t>(e.param2)});
            }));
    auto root = Node(nullptr, "success");
    Node(root, "bg")->AddComponent<engine::Button>();
    auto panel = ui::CustomSecondPanel::Create<BaseSuccessPanel>(root->transform());
    std::vector<bool> seen;
    // Collects the visibility changes in order. The final list of one true and one false also
    // shows that the refused click reported nothing.
    panel->afterPanelVisible = [&](bool v) { seen.push_back(v); };
    panel->RefreshPanel(Item(31, 1001), Item(31, 1001));
    EXPECT_TRUE(root->activeSelf());
    // An assertion, not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(layer.empty());
    EXPECT_EQ(layer.back(), (std::pair<int32_t, int32_t>{0, 0})) << "the overlay hidden";
    ASSERT_TRUE(root->Find("bg")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(root->activeSelf()) << "not closable until the animation allows it";
    panel->canClick = true;
    ASSERT_TRUE(root->Find("bg")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(layer.back(), (std::pair<int32_t, int32_t>{2, 1})) << "the overlay back with its top bar";
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GrowthPanelsTest, CarouselCellsTakeTheirIdWhenCentredAndCentreWhenTapped) {
    auto carousel = Node(nullptr, "carousel");
    const auto view = carousel->AddComponent<engine::EnhanceScrollView>();
    std::vector<std::shared_ptr<engine::ShowEnhanceItem>> cells;
    // One usable number, one text that does not parse and one zero; the last two must both leave
    // the cell's ID alone.
    for (const char* id : {"1101", "x12", "0"}) {
        auto node = Node(carousel, "cell");
        node->AddComponent<engine::Button>();
        Node(node, "Gary");
        Node(node, "checkon_background");
        TextNode(node, "ID")->SetText(id);
        cells.push_back(node->AddComponent<engine::ShowEnhanceItem>());
        // Start is called by hand, after the cell has its button, its children and its ID text, so
        // that they are there when it sets the cell up.
        forging::ShowEnhanceItemStates::Start(cells.back());
    }
    using S = forging::ShowEnhanceItemStates;
    S::SetCenterState(*cells[0], true);
    EXPECT_EQ(cells[0]->ThisID, 1101);
    EXPECT_TRUE(Shown(carousel, "cell/checkon_background"));
    for (std::size_t i : {1u, 2u}) {
        // 7 is a marker that none of the texts contains, so an ID overwritten with 0 can be told
        // from one left untouched.
        cells[i]->ThisID = 7;
        S::SetCenterState(*cells[i], true);
        EXPECT_EQ(cells[i]->ThisID, 7) << "not a number, or 0: the ID stays";
    }
    S::SetCenterState(*cells[0], false);
    // All three nodes are named cell and the path finds the first. The other two are still centred
    // at this point, so this also shows that the states are kept per cell.
    EXPECT_FALSE(Shown(carousel, "cell/checkon_background"));
    S::SetGrayState(*cells[0], true);
    EXPECT_FALSE(Shown(carousel, "cell/Gary")) << "the overlay shows exactly when the cell is not gray";
    ASSERT_TRUE(cells[2]->gameObject()->GetComponent<engine::Button>()->Click());
    // The index is the cell's zero-based place in the carousel, not its ID: the third cell is
    // centred although its ID text is 0.
    EXPECT_EQ(view->centerIndex, 2);
}

TEST_F(GrowthPanelsTest, ThePreviewHeaderShowsElementGradeStarsWornBadgeAndLock) {
    auto root = Node(nullptr, "preview");
    auto base = Node(Node(root, "bground"), "base");
    Node(base, "equiped_img")->AddComponent<engine::Image>();
    TextNode(base->Find("equiped_img"), "equiped");
    auto name = TextNode(base, "name");
    TextNode(name->gameObject(), "level_txt");
    auto lock = Node(name->gameObject(), "lock");
    lock->AddComponent<engine::Toggle>();
    TextNode(lock, "txt");
    Node(lock, "img")->AddComponent<engine::Image>();
    Node(lock, "unlock_img")->AddComponent<engine::Image>();
    auto grid = Node(base, "qualityGrid");
    // More star nodes than the sword's quality needs, so that the surplus ones can be seen to be
    // hidden.
    for (int i = 0; i < 3; ++i) Node(grid, "star")->AddComponent<engine::Image>();
    Node(base, "elementicon")->AddComponent<engine::Image>();
    TextNode(base, "level");

    Equipped({Item(31, 1001)});
    BagInfo({Item(32, 3001)});
    const auto sword = bag->GetProp(uint64_t{31});
    // The pointer is the live record, so values set here are what the panel draws: strength 7
    // becomes +7, and star 2 becomes the letter C before the level text.
    sword->growAttr->equipAttr->star = 2;
    sword->growAttr->equipAttr->strength = 7;
    forging::ForgePreviewPanel panel(root);
    panel.ForingItem(sword, true);
    EXPECT_EQ(Text(base, "name/level_txt"), "+7");
    EXPECT_EQ(Text(base, "level"), "C224:23");
    EXPECT_EQ(Text(base, "equiped_img/equiped"), "224:30");
    EXPECT_TRUE(Shown(base, "elementicon")) << "a weapon with its element";
    EXPECT_TRUE(Shown(base, "equiped_img")) << "the worn record itself";
    ASSERT_EQ(panel.stars.size(), 3u);
    EXPECT_TRUE(ui::IsShown(panel.stars[0]->gameObject()));
    EXPECT_FALSE(ui::IsShown(panel.stars[1]->gameObject())) << "quality 1: one star";
    EXPECT_EQ(Text(lock, "txt"), "200:33");
    EXPECT_TRUE(Shown(lock, "unlock_img") && !Shown(lock, "img"));

    // A copy of the worn sword is not the worn record; a fashion piece has no element; star 0 is the number 0.
    panel.ForingItem(sword->Clone(), false);
    EXPECT_FALSE(Shown(base, "equiped_img"));
    panel.ForingItem(bag->GetProp(uint64_t{32}), false);
    EXPECT_FALSE(Shown(base, "elementicon"));
    EXPECT_EQ(Text(base, "level"), "0224:23");

    // The lock asks the server; the toggle, label and images show the lock only once the server confirms it.
    panel.SetLock(sword);
    const auto toggle = lock->GetComponent<engine::Toggle>();
    // Plays the player's tap. The panel sends the request and sets the toggle back to match the
    // record, so isOn reads false right after being set to true.
    toggle->SetIsOn(true);
    EXPECT_EQ(NextRequest(), net::CsSystemPropLock::kID);
    EXPECT_EQ(sword->isLock, 0);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(Text(lock, "txt"), "200:33");
    EXPECT_FALSE(Shown(lock, "img"));
    // Only the clone in the message is locked. That sword then reads 1 shows that the answer is
    // written into the existing record, so pointers held by the panel and the test stay valid.
    Deliver<net::ScRoleItemInfo>([&](net::ScRoleItemInfo& m) {
        m.item = sword->Clone();
        m.item->isLock = 1;
    });
    EXPECT_EQ(sword->isLock, 1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Text(lock, "txt"), "200:34");
    EXPECT_TRUE(Shown(lock, "img"));
}

}  // namespace
}  // namespace forgingtest
