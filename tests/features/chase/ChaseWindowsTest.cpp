// The campaign's windows from their bundles, on the campaign fixture's tables: the campaign window's screens,
// level boxes, pages and their arrows; the task cells and pages; the star panel; the emergency panel's cost; the
// stage preparation window's partner list, start and try purchase; the sweep panel's reveal.
#include <filesystem>
#include <functional>

#include "ChaseFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "net/messages/Group25_Awake.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "ui/window/Window_Alert.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/EmergencyItem.h"
#include "features/chase/Module_Assist.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "net/messages/Group28_Assist.h"

namespace chasetest {
namespace {

using chase::ChaseTaskItem;
using chase::Window_Assist;
using chase::Window_Chase;

// A null object counts as not shown. Only the object's own switch is read, so an object that is on
// under a hidden parent still passes; where that matters, the tests ask activeInHierarchy instead.
bool On(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }
// The same question for a component, answered by the object it sits on. A null component or one
// without an object is off, so tests can pass panels and icons without checking them first.
template <class C>
bool On(const std::shared_ptr<C>& c) {
    return c && c->gameObject() && c->gameObject()->activeSelf();
}
std::string TextOf(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    const auto go = root ? root->Find(path) : nullptr;
    const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

// Keeps the opened windows in members, because Cell reads the campaign window from there and
// TearDown has to let go of both.
class ChaseWindowTest : public ChaseTest {
protected:
    // Both bundles are loaded for every test, since a click on a task cell in the campaign window
    // opens the preparation window from the other bundle.
    void SetUp() override {
        ChaseTest::SetUp();
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_chase", "window_chase");
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_assist", "window_assist");
        Player(20);
    }
    // The windows are released before the base fixture tears down, so no reference held by the
    // test keeps one alive through it.
    void TearDown() override {
        chaseWindow.reset();
        assist.reset();
        ChaseTest::TearDown();
    }
    std::shared_ptr<Window_Chase> OpenChase() {
        chaseWindow = OpenAndWait<Window_Chase>(Window_Chase::kName);
        Settle();
        return chaseWindow;
    }
    // The task is handed over as the window's parameter. Showing is asynchronous: the callback
    // only sets a flag, and the window is looked up after that flag has been seen. The result is
    // null if no such window is open, so callers check it before use.
    std::shared_ptr<Window_Assist> OpenAssist(const ChaseTaskPtr& task) {
        bool done = false;
        ui::Window::ShowAsync(Window_Assist::kName, {}, [&](const auto&) { done = true; }, false, {task});
        EXPECT_TRUE(Until([&] { return done; }));
        assist = ui::Window::GetOpenedWindow<Window_Assist>();
        Settle();
        return assist;
    }
    // The shown task cells of the page list, by row id.
    std::shared_ptr<ChaseTaskItem> Cell(int32_t id) {
        // Matching the row id is not enough, since a cell under a hidden parent may carry the same
        // id; it must be active in the whole hierarchy. Null means that the row is not on show.
        // The search goes through chaseWindow, so OpenChase has to run first.
        for (const auto& c : chaseWindow->pageView->gameObject()->GetComponentsInChildren<ChaseTaskItem>())
            if (c->chaseTaskItemId == id && c->gameObject()->activeInHierarchy()) return c;
        return nullptr;
    }
    // Drains the requests up to one of this ID; true when it came.
    bool Sent(uint16_t wanted, nettest::Bytes* payload = nullptr) {
        // An id of 0 ends the walk. Requests read on the way are gone afterwards, so two expected
        // requests must be asked for in the order they were sent. A false result has emptied the
        // queue, which lets tests use it as proof that nothing of that kind was sent. On success
        // the payload holds the bytes of the wanted request.
        for (uint16_t id = NextRequest(payload); id != 0; id = NextRequest(payload))
            if (id == wanted) return true;
        return false;
    }

    std::shared_ptr<Window_Chase> chaseWindow;
    std::shared_ptr<Window_Assist> assist;
};

// ---- the campaign window ----

TEST_F(ChaseWindowTest, OpeningChoosesTheEntryScreenTheHandedOverKindOrNothingBeforeTheChaseInfo) {
    // Rows 1 and 2 are story tasks of level 1; row 21 has level 0 and emergency difficulty 1 in
    // its fourth field.
    Load({{1, 1}, {2, 1}, {21, 0, 0, 1}});
    OpenChase();
    ASSERT_TRUE(chaseWindow);
    EXPECT_TRUE(chaseWindow->enterShown());
    EXPECT_EQ(chaseWindow->lastGuideKind, -1) << "no task was ever started";
    // Count names no kind of its own. The call then falls back on the kind handed over by another
    // window, and reports false when there is none.
    EXPECT_FALSE(chaseWindow->SwitchToSubWindow(TaskType::Count));

    // Before the chase info the module selects nothing: the entry stays, the hand-over kind is still reset.
    chase->skipTypeFormOtherWindow = TaskType::Easy;
    EXPECT_TRUE(chaseWindow->SwitchToSubWindow(TaskType::Count));
    EXPECT_TRUE(chaseWindow->enterShown());
    // The handed-over kind is used up by one call, even when nothing could be selected; otherwise
    // the next opening would be sent to the same screen again.
    EXPECT_EQ(chase->skipTypeFormOtherWindow, TaskType::Count);

    Info({Task(1), Task(2), Task(21, 1, 0, 0)});
    // Holding task 21 is one step and announcing it as an emergency task is another; the test does
    // both before it switches to that screen.
    chase->AddNewEmergencyTask(21, 0);
    EXPECT_TRUE(chaseWindow->SwitchToSubWindow(TaskType::Emergency));
    EXPECT_FALSE(chaseWindow->enterShown());
    EXPECT_TRUE(On(chaseWindow->emergencyPanel));
    EXPECT_FALSE(On(chaseWindow->tasksPanel));
    EXPECT_EQ(chase->currentSelectType, TaskType::Emergency);
    EXPECT_EQ(chase->currentClickLevel, 1) << "the reached emergency difficulty";
    EXPECT_EQ(chase->skipTypeFormOtherWindow, TaskType::Count);
    ASSERT_TRUE(chaseWindow->currentTask);
    EXPECT_EQ(chaseWindow->currentTask->taskId(), 21);

    // The return button goes back to the entry screen, then closes the window.
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(chaseWindow->enterShown());
    EXPECT_FALSE(On(chaseWindow->emergencyPanel));
}

TEST_F(ChaseWindowTest, LevelBoxesShowTheReachedLevelsColouredTheNextGreyedAndHideTheRest) {
    std::vector<Row> rows;
    // Row ids are ten times the level, so a mix-up of id and level shows: level 3 is row 30.
    for (int32_t level = 1; level <= 6; ++level) rows.push_back({level * 10, level});
    Load(rows);
    // Tasks are held for levels 1 to 3 only, which makes 3 the reached level and 4 the first one
    // beyond it.
    Info({Task(10), Task(20), Task(30, 1, 0, 3)});
    OpenChase();
    chaseWindow->OnToEasyMode();
    Frames(3);
    EXPECT_FALSE(chaseWindow->enterShown());
    EXPECT_EQ(chase->currentClickLevel, 3);
    EXPECT_EQ(chase->firstMoreMax, 4);
    std::map<int32_t, std::shared_ptr<engine::GameObject>> boxes;
    // The search includes inactive objects, because boxes 5 and 6 are expected to be hidden and
    // must still be found. Boxes under a switched-off parent are left out, while a box's own state
    // is not filtered here since it is checked below.
    for (const auto& r : chaseWindow->selectView->gameObject()->GetComponentsInChildren<guide::BaseRestrain>(true))
        if (r->restrainId() > 0 && r->gameObject()->parent() && r->gameObject()->parent()->activeSelf())
            boxes[r->restrainId()] = r->gameObject();
    ASSERT_EQ(boxes.size(), 6u);
    for (int32_t level = 1; level <= 3; ++level) {
        EXPECT_TRUE(On(boxes[level])) << level;
        EXPECT_EQ(TextOf(boxes[level], "chapter_01_text"), Module_Chase::GetCurrentLevelString(level));
        // Saturation 1 is full colour and 0 is grey; the box's first image stands for the whole
        // box.
        EXPECT_EQ(boxes[level]->GetComponentInChildren<engine::Image>(true)->saturation(), 1.0f);
    }
    EXPECT_TRUE(On(boxes[4]));
    // Expected texts are spelled as table and entry, here entry 33 of table 214, so the check pins
    // which text was chosen and not its wording.
    EXPECT_EQ(TextOf(boxes[4], "chapter_01_text"), "214:33 {0}");
    EXPECT_EQ(boxes[4]->GetComponentInChildren<engine::Image>(true)->saturation(), 0.0f);
    EXPECT_FALSE(On(boxes[5]));
    EXPECT_FALSE(On(boxes[6]));
    // The marker is moved under the box it marks, so its parent tells which level is selected.
    EXPECT_EQ(chaseWindow->selectBox->parent(), boxes[3]) << "the marker sits on the shown level";
    EXPECT_EQ(chaseWindow->selectBoxText->text(), "3");

    // The greyed box explains the lock and keeps the level.
    const auto before = toasts.size();
    // The grey box still takes clicks: the handler answers with a toast and leaves the selected
    // level at 3.
    boxes[4]->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(chase->currentClickLevel, 3);
    EXPECT_GT(toasts.size(), before);
    // A reached box selects its level.
    boxes[1]->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(chase->currentClickLevel, 1);
}

TEST_F(ChaseWindowTest, PageArrowsFollowThePageAndACellOpensTheStagePreparationWithItsTask) {
    std::vector<Row> rows;
    // Six slots make a page, so fourteen rows give pages of 6, 6 and 2, with indexes 0 to 2.
    for (int32_t id = 1; id <= 14; ++id) rows.push_back({id, 1});
    Load(rows);
    std::vector<std::shared_ptr<net::PChaseTask>> held;
    for (int32_t id = 1; id <= 14; ++id) held.push_back(Task(id, id < 14 ? 2 : 1));
    Info(held);
    OpenChase();
    chaseWindow->OnToEasyMode();
    // The pages are built over several frames, so scrolling waits until their pool exists.
    ASSERT_TRUE(Until([&] { return chaseWindow->pageView->poolCreated(); }));
    chaseWindow->pageView->ScrollToPage(0);
    Frames(20);
    // The arrows are recomputed by hand once the scroll has had its frames, so the checks depend
    // on the page reached and not on when the window would update them itself.
    chaseWindow->SetUpAndDownImageState();
    // The first page has nothing above it and the last nothing below, so one arrow is hidden at
    // each end.
    EXPECT_FALSE(On(chaseWindow->normalUp));
    EXPECT_TRUE(On(chaseWindow->normalDown));
    chaseWindow->pageView->ScrollToPage(2);
    Frames(20);
    chaseWindow->SetUpAndDownImageState();
    EXPECT_TRUE(On(chaseWindow->normalUp));
    EXPECT_FALSE(On(chaseWindow->normalDown));
    // The last page has two rows: slots 3 to 6 are hidden, and the sixth slot of a full page carries the boss.
    ASSERT_TRUE(Cell(14));
    // Row 14 is the second slot of the last page (14 - 12 = 2), so it is the level's last task and
    // yet shows no boss icon: the slot decides, not being last.
    EXPECT_FALSE(On(Cell(14)->bossIcon));
    chaseWindow->pageView->ScrollToPage(0);
    Frames(20);
    ASSERT_TRUE(Cell(6));
    EXPECT_TRUE(On(Cell(6)->bossIcon));
    EXPECT_FALSE(On(Cell(5)->bossIcon));

    ASSERT_TRUE(Cell(1)->itemButton->Click());
    // The click only starts the opening, so the window is waited for. It is then stored in the
    // member, where TearDown releases it.
    ASSERT_TRUE(Until([] { return ui::Window::GetOpenedWindow<Window_Assist>() != nullptr; }));
    assist = ui::Window::GetOpenedWindow<Window_Assist>();
    Settle();
    ASSERT_TRUE(assist->chaseTask);
    EXPECT_EQ(assist->chaseTask->taskId(), 1);
}

TEST_F(ChaseWindowTest, APageShowsHeldTasksInColourAndLockedRowsGreyWhoseClickExplainsTheLock) {
    Load({{1, 1}, {2, 1, 0, 0, 0, 0, {1}}, {3, 1, 0, 0, 0, 0, {2}}});
    // Only task 1 is held. Rows 2 and 3 exist in the table alone, which is what makes their cells
    // locked.
    Info({Task(1)});
    OpenChase();
    chaseWindow->OnToEasyMode();
    // Waiting for the first and the last row makes sure the page is filled before any cell is
    // read.
    ASSERT_TRUE(Until([&] { return Cell(1) && Cell(3); }));
    const auto saturation = [](const std::shared_ptr<ChaseTaskItem>& c) {
        return c->gameObject()->GetComponentInChildren<engine::Image>(true)->saturation();
    };
    EXPECT_EQ(saturation(Cell(1)), 1.0f);
    EXPECT_EQ(saturation(Cell(2)), 0.0f);
    EXPECT_EQ(saturation(Cell(3)), 0.0f);
    EXPECT_TRUE(On(Cell(1)->accept_Image)) << "an open story task is highlighted";
    EXPECT_FALSE(On(Cell(2)->accept_Image));
    // Slots past the page's three rows are hidden.
    const auto page = Cell(1)->gameObject()->parent();
    // Slots are named by position, so with three rows level_04 is the first one without a task.
    EXPECT_FALSE(On(page->FindChild("level_04")));
    EXPECT_FALSE(On(page->FindChild("level_06")));
    const auto before = toasts.size();
    Cell(2)->itemButton->Click();
    EXPECT_GT(toasts.size(), before) << "the lock hint";
    // Opening would take some frames, so a few pass before the test concludes that the locked cell
    // opened nothing.
    Frames(5);
    EXPECT_EQ(ui::Window::GetOpenedWindow<Window_Assist>(), nullptr);
}

TEST_F(ChaseWindowTest, TheEasyTitleOpensTheModeListAndCollapsesOntoEasyAgain) {
    // One easy row and one hard row, which has 1 in its third field and 3 tries a day in its
    // sixth. There is no nightmare row, so that title must turn grey.
    Load({{1, 1}, {11, 1, 1, 0, 0, 3}});
    Info({Task(1), Task(11)});
    OpenChase();
    chaseWindow->OnToEasyMode();
    Frames(2);
    // The titles are bound by reference in the order easy, hard, nightmare, so later reads see the
    // window's current state and not a copy from before the clicks.
    auto& [easy, diff, night] = chaseWindow->titles;
    // While the list is collapsed only the title of the current mode is visible, and the others
    // are faded out.
    EXPECT_EQ(easy.group->alpha(), 1.0f);
    EXPECT_EQ(diff.group->alpha(), 0.0f);
    easy.button->Click();
    // The list opens and closes over several frames; its state is read after the movement has had
    // time to end.
    Frames(20);
    EXPECT_TRUE(diff.Open());
    EXPECT_TRUE(On(chaseWindow->shadow));
    EXPECT_EQ(night.image->saturation(), 0.0f) << "no nightmare pages";
    EXPECT_EQ(diff.image->saturation(), 1.0f);
    // With the list open, the same title is a choice: it collapses the list and selects the easy
    // mode at its reached level, 1.
    easy.button->Click();
    Frames(20);
    EXPECT_FALSE(diff.Open());
    EXPECT_FALSE(On(chaseWindow->shadow));
    EXPECT_EQ(chase->currentSelectType, TaskType::Easy);
    EXPECT_EQ(chase->currentClickLevel, 1);
}

// ---- the task cell and its helpers ----

TEST_F(ChaseWindowTest, PreviewRewardsFillTheShortListBeforeTheSeparatorAndTheDetailListAfterIt) {
    // In the reward lists -1 separates the short list from the detail list. Stage 5 gives items 1
    // and 602 before it and 2001 after it, hence two cells in short mode and one in detail mode.
    Load({{1, 1, 0, 0, 0, 0, {}, 0, 0, 5}}, {}, {},
         {{5, {1, 602, -1, 2001}}, {6, {1, 602, 2001, 1001, -1, 2}}, {7, {1, 1002, 602}}});
    const auto cells = [] {
        std::vector<std::shared_ptr<engine::GameObject>> out;
        for (int i = 0; i < 3; ++i) out.push_back(engine::GameObject::Create("cell"));
        return out;
    };
    const auto shown = [](const std::vector<std::shared_ptr<engine::GameObject>>& c) {
        std::vector<bool> out;
        for (const auto& g : c) out.push_back(g->activeSelf());
        return out;
    };
    const struct {
        int32_t stage;
        bool detail;
        std::vector<bool> shown;
    } cases[] = {
        {5, false, {true, true, false}},
        {5, true, {true, false, false}},
        // The walk stops once the cells are full, in both modes.
        {6, false, {true, true, true}},
        {6, true, {true, true, true}},
        // An item of another class takes no cell.
        {7, false, {true, true, false}},
        {99, false, {false, false, false}},
    };
    for (const auto& c : cases) {
        chase::TaskInfo row;
        row.stageId = c.stage;
        auto list = cells();
        // All cells start switched on, so a false in the result proves that ShowRewards hid the
        // cell and not that it was never shown.
        for (const auto& g : list) g->SetActive(true);
        ChaseTaskItem::ShowRewards(&row, list, c.detail, true);
        EXPECT_EQ(shown(list), c.shown) << c.stage << " " << c.detail;
    }
}

TEST_F(ChaseWindowTest, AHardTaskCellShowsItsTriesLeftWithTheResetsBought) {
    Load({{11, 1, 1, 0, 0, 3}});
    const struct {
        int32_t used;
        std::string text;
    } cases[] = {{2, "4/3"}, {8, "0/3"}};
    // Tries left are the daily limit plus one more limit per reset bought, less the tries used,
    // and not below zero. With limit 3 and one reset: 3 + 3 - 2 = 4, and 3 + 3 - 8 = -2, shown as
    // 0. The number after the slash stays the plain limit, so the first may exceed it.
    for (const auto& c : cases) {
        Info({Task(11, 1, 0, 1, 0, c.used, 1)});
        auto go = engine::GameObject::Create("cell");
        // The cell is built by hand with nothing but its challenge text, so refreshing it must
        // cope with all other children missing. The children are made before the component, so
        // they exist whenever it looks for them.
        auto challenge = engine::GameObject::CreateChild(go, "challenge");
        auto text = engine::GameObject::CreateChild(challenge, "Text")->AddComponent<engine::Text>();
        auto cell = go->AddComponent<ChaseTaskItem>();
        cell->RefreshTaskItem(Held(11), 0, nullptr);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_TRUE(challenge->activeSelf());
    }
}

// ---- the star panel, through the stage preparation window ----

TEST_F(ChaseWindowTest, StarPanelShowsMetStarsByTheRecordAndByAMask) {
    Load({{1, 1, 0, 0, 0, 0, {}, 0, 0, 0, {{0, 50}, {1, 10}, {4, 60}}}});
    // The record's star value is a bit mask. 5 is binary 101, so bits 0 and 2 are set: the first
    // and third stars are met and the second is not.
    Info({Task(1, 2, 5)});
    OpenAssist(Held(1));
    ASSERT_TRUE(assist && assist->_chaseStar);
    auto& rows = assist->_chaseStar->m_starPreviews;
    ASSERT_EQ(rows.size(), 3u);
    const bool met[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        // Each row switches between two sets: a met star shows its active icon, green text and
        // received mark, an unmet one its grey text and the reward still to be had.
        EXPECT_EQ(On(rows[i]->m_starActive), met[i]) << i;
        EXPECT_EQ(On(rows[i]->m_greenDesc), met[i]) << i;
        EXPECT_EQ(On(rows[i]->m_grayDesc), !met[i]) << i;
        EXPECT_EQ(On(rows[i]->m_alreadyGet), met[i]) << i;
        EXPECT_EQ(On(rows[i]->m_rewardItemObj), !met[i]) << i;
    }
    EXPECT_FALSE(rows[1]->m_grayDesc->text().empty()) << "the condition's text";
    // A mask with only bit 3 meets no star.
    assist->_chaseStar->RefreshPanel(Held(1)->taskConfigInfo, 8, false);
    for (const auto& r : rows) EXPECT_FALSE(On(r->m_starActive));
}

// ---- the emergency panel ----

TEST_F(ChaseWindowTest, EmergencyCostComparesTheCardsHeldWithTheCostAndARowWithoutCostCostsNothing) {
    // The cost is written as item and count, so "601-2" asks for two of item 601. Row 22 has no
    // cost at all.
    Load({{21, 0, 0, 1, 0, 0, {}, 0, 0, 0, {}, {"601-2"}}, {22, 0, 0, 2}});
    Info({Task(21, 1, 0, 0), Task(22, 1, 0, 0)});
    chase->AddNewEmergencyTask(21, 0);
    chase->AddNewEmergencyTask(22, 0);
    // The team rooms' entries of a stage the client asks the server for (quick match or not): `count` are
    // awaited, then what else came in meanwhile is looked through.
    const auto entries = [this](std::size_t count, int stage = 21) {
        std::vector<std::pair<bool, int>> out;
        uint16_t id = 0;
        nettest::Bytes bytes;
        // The bytes are not decoded. The expected request is built for both values of the quick
        // flag and compared whole, so a request for another stage matches neither and is not
        // counted.
        const auto take = [&] {
            for (const bool quick : {true, false})
                if (id == net::CsTeamPveEnterRoom::kID && bytes == Request<net::CsTeamPveEnterRoom>([&](auto& m) {
                                                              m.enterRoom = quick;
                                                              m.stageId = stage;
                                                          }))
                    out.emplace_back(quick, stage);
        };
        while (out.size() < count && ReadRequest(id, bytes, std::chrono::milliseconds(2000))) take();
        while (ReadRequest(id, bytes, std::chrono::milliseconds(200))) take();
        return out;
    };
    OpenChase();
    const auto show = [&](int32_t level) {
        // For emergency tasks the level is the difficulty: 1 brings up row 21 and 2 brings up row
        // 22.
        chase->GetTargetChaseList(TaskType::Emergency, level);
        Frames(2);
        return chaseWindow->emergency;
    };
    const auto red = [](const std::shared_ptr<chase::EmergencyItem>& e) {
        return e->expendNum->color() == e->notEnough;
    };
    // One card against a cost of two is too few; two cards are exactly enough, which fixes the
    // comparison at the boundary.
    for (const auto& [held, short_] : std::vector<std::pair<uint32_t, bool>>{{1, true}, {2, false}}) {
        BagInfo({Item(900, 601, held)});
        auto panel = show(1);
        ASSERT_TRUE(panel && panel->expendNum);
        EXPECT_EQ(panel->cost, 2);
        EXPECT_EQ(panel->expendNum->text(), "×2");
        EXPECT_EQ(red(panel), short_) << held;
        const auto before = toasts.size();
        panel->fastMatch->Click();
        panel->createTeam->Click();
        if (short_) {
            // Each of the two buttons refuses for itself, so two clicks make two toasts and no
            // request.
            EXPECT_EQ(toasts.size(), before + 2);
            EXPECT_EQ(toasts.back(), "214:55 {0}");
            EXPECT_TRUE(entries(0).empty());
        } else {
            // The order follows the clicks: quick match first, then the room of one's own.
            EXPECT_EQ(entries(2), (std::vector<std::pair<bool, int>>{{true, 21}, {false, 21}}));
        }
    }
    // The next task's row has no cost: it costs nothing, not the cost of the task shown before.
    BagInfo({});
    auto panel = show(2);
    EXPECT_EQ(panel->cost, 0);
    EXPECT_EQ(panel->expendNum->text(), "×0");
    EXPECT_FALSE(red(panel));
    panel->fastMatch->Click();
    EXPECT_EQ(entries(1, 22), (std::vector<std::pair<bool, int>>{{true, 22}}));
}

// ---- the stage preparation window ----

TEST_F(ChaseWindowTest, PartnerListStartAndTheSelectionDroppedWithANewList) {
    Load({{1, 1, 0, 0, 0, 0, {}, 6}});
    Info({Task(1)});
    OpenAssist(Held(1));
    ASSERT_TRUE(Sent(net::CsAssistList::kID)) << "asked as it shows";
    // Delivers three offers: an NPC known by its npcId, a player known by playerInfo, and one with
    // neither. It is called twice, the second time to replace the list.
    const auto offers = [&] {
        Deliver<net::ScAssistList>([](net::ScAssistList& m) {
            auto npc = net::PacketObject::Create<net::PAssistInfo>();
            npc->type = 1;
            npc->npcId = 4;
            auto stranger = net::PacketObject::Create<net::PAssistInfo>();
            stranger->type = 4;
            stranger->playerInfo = net::PacketObject::Create<net::PPlayerInfo>();
            stranger->playerInfo->roleId = 77;
            stranger->playerInfo->name = "Wanderer";
            auto empty = net::PacketObject::Create<net::PAssistInfo>();
            empty->type = 2;
            m.assistList = {npc, stranger, empty};
        });
        Frames(3);
    };
    offers();
    const auto select = assist->selectPanel();
    ASSERT_TRUE(select);
    ASSERT_EQ(select->members->size(), 2u) << "an offer of nobody is not listed";
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    // Hidden toggles, such as those of a list template, are left out; the remaining two follow the
    // order of the offers.
    for (const auto& t : select->listView->gameObject()->GetComponentsInChildren<engine::Toggle>())
        if (t->gameObject()->activeInHierarchy()) toggles.push_back(t);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_TRUE(On(toggles[0]->gameObject()->FindChild("npc")));
    EXPECT_EQ(TextOf(toggles[1]->gameObject(), "player/name"), "Wanderer");

    // Returns the partner that the module remembers from the start. Callers reset LastComrade
    // beforehand, so whatever comes back was set by this very start.
    const auto start = [&]() -> std::shared_ptr<net::PAssistInfo> {
        select->startBtn->Click();
        nettest::Bytes sent;
        EXPECT_TRUE(Sent(net::CsChaseTaskStart::kID, &sent));
        return chase->LastComrade;
    };
    toggles[1]->Click();
    ASSERT_TRUE(assist->CurrentAssistInfo());
    chase->LastComrade.reset();
    auto partner = start();
    ASSERT_TRUE(partner && partner->playerInfo);
    EXPECT_EQ(partner->playerInfo->roleId, 77u);
    // Switched off again: no partner rides.
    toggles[1]->Click();
    chase->LastComrade.reset();
    EXPECT_EQ(start(), nullptr);
    // A new list drops the selection.
    toggles[0]->Click();
    ASSERT_TRUE(assist->CurrentAssistInfo());
    offers();
    // The second list holds the same offers, yet the selection is gone: it is dropped because a
    // list arrived, not because its partner is missing from it.
    EXPECT_EQ(assist->CurrentAssistInfo(), nullptr);
}

TEST_F(ChaseWindowTest, AHardStageWithoutTriesOffersTheTryPurchaseInsteadOfStarting) {
    // Three tries a day, two purchases a day, and a price for each purchase: the first costs 10
    // and the second 20.
    Load({{11, 1, 1, 0, 0, 3, {}, 6, 0, 0, {}, {"2-10", "2-20"}, 2}});
    // Three tries used with no reset bought: 3 - 3 = 0 left.
    Info({Task(11, 2, 0, 1, 3, 3, 0)});
    player::Module_Player::instance()->roleInfo()->diamond = 10;
    OpenAssist(Held(11));
    EXPECT_TRUE(On(assist->resetBtn));
    EXPECT_EQ(assist->remainCount->text(), "0/3");
    NextRequest();
    assist->selectPanel()->startBtn->Click();
    // The false result has read the whole queue, so no start request went out.
    EXPECT_FALSE(Sent(net::CsChaseTaskStart::kID));
    const auto buy = assist->_buyTimesWindow;
    ASSERT_TRUE(buy && buy->isInit);
    // The number is what is left of the day's purchases: 2 - 0 = 2 here, and 2 - 2 = 0 after the
    // refresh below.
    EXPECT_EQ(buy->dayCount->text(), "214:31 2");
    EXPECT_TRUE(buy->sureBtn->interactable()) << "ten diamonds held, ten asked";
    // With every purchase of the day made, none are left and the confirm is disabled.
    Info({Task(11, 2, 0, 1, 3, 6, 2)});
    assist->RefreshPayPanel(Held(11));
    EXPECT_EQ(buy->dayCount->text(), "214:31 0");
    EXPECT_FALSE(buy->sureBtn->interactable());
}

// ---- the sweep panel ----

TEST_F(ChaseWindowTest, SweepRowsAreRevealedOneAfterAnotherWithTheTargetProgress) {
    Load({{1, 1, 0, 0, 0, 0, {}, 6, 0, 8}}, {}, {}, {{8, {1}}});
    auto stage = boot::ConfigManager::Get<stage::StageInfo>(8);
    ASSERT_TRUE(stage);
    // Set on the row that the config manager hands out, and before the window opens, so the window
    // meets the value already in place.
    stage->rush = 1;
    // The record starts with one run made, which the five booked sweeps below raise to 6.
    Info({Task(1, 2, 7, 1, 1)});
    BagInfo({Item(900, 602, 5)});
    OpenAssist(Held(1));
    ASSERT_TRUE(On(assist->sweepToggle)) << "a won stage can be swept";
    assist->sweepToggle->Click();
    Frames(2);
    const auto sweep = assist->sweepPanelWindow();
    ASSERT_TRUE(sweep && sweep->isInit);
    // The tracked target: 40 gold wanted with the bag's gold.
    auto g = global::Module_Global::instance();
    g->targetMatrial().itemId = 1;
    g->targetMatrial().targetCount = 5000;
    g->targetMatrial().isProcess = true;
    // Read before the reply, so it is a fixed reference for the progress shown in the rows.
    const int32_t owned = g->targetMatrial().OwnCount();
    NextRequest();
    sweep->SweepOnce();
    ASSERT_TRUE(Sent(net::CsChaseMoppingUp::kID));
    Deliver<net::ScChaseMoppingUp>([](net::ScChaseMoppingUp& m) {
        // The number of rewards in the reply decides how many sweeps are booked and how many rows
        // appear, whichever button sent the request. The amounts differ, 10 to 50, so a row's
        // progress tells its place.
        for (int i = 0; i < 5; ++i) {
            auto r = net::PacketObject::Create<net::PReward>();
            r->coin = 10 * (i + 1);
            m.rewards.push_back(r);
        }
    });
    EXPECT_EQ(Held(1)->taskData->times, 6u) << "five sweeps booked";
    EXPECT_TRUE(sweep->entries->empty()) << "the reveal starts a moment later";
    // Two frames are enough for the first row and too few for the second.
    Frames(2);
    ASSERT_EQ(sweep->entries->size(), 1u);
    EXPECT_FALSE(sweep->onceBtn->interactable()) << "the buttons wait for the reveal";
    // Progress is counted back from the amount owned: each row takes off what the later sweeps
    // brought. The first of five lacks 20 + 30 + 40 + 50 = 140, and the last shows the full
    // amount.
    EXPECT_EQ(sweep->entries->front()->nowMatrialCount, owned - (20 + 30 + 40 + 50));
    // Both conditions are needed: the fifth row being present does not by itself say that the
    // reveal has ended and the buttons are back.
    ASSERT_TRUE(Until([&] { return sweep->entries->size() == 5 && !sweep->revealing; }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*sweep->entries)[static_cast<std::size_t>(i)]->times, i + 1);
    EXPECT_EQ(sweep->entries->back()->nowMatrialCount, owned);
    EXPECT_TRUE(sweep->onceBtn->interactable());

    // A refusal books nothing and keeps the list.
    Deliver<net::ScChaseMoppingUp>([](net::ScChaseMoppingUp& m) { m.result = 2; });
    EXPECT_EQ(Held(1)->taskData->times, 6u);
    // The entry in the toast is the refusal's result code.
    EXPECT_EQ(toasts.back(), "9605:2");
    EXPECT_EQ(sweep->entries->size(), 5u);
    // Hiding the window empties it.
    assist->Hide(true);
    Frames(3);
    EXPECT_TRUE(sweep->entries->empty());
}

TEST_F(ChaseWindowTest, SweepingFiveTimesAsksInTheConfirmAlertFirst) {
    Load({{1, 1, 0, 0, 0, 0, {}, 6, 0, 8}}, {}, {}, {{8, {1}}});
    auto stage = boot::ConfigManager::Get<stage::StageInfo>(8);
    ASSERT_TRUE(stage);
    stage->rush = 1;
    Player(10, 100);
    Info({Task(1, 2, 7, 1, 1)});
    BagInfo({Item(900, 602, 5)});
    OpenAssist(Held(1));
    assist->sweepToggle->Click();
    Frames(2);
    const auto sweep = assist->sweepPanelWindow();
    ASSERT_TRUE(sweep && sweep->isInit);
    NextRequest();
    sweep->SweepFive();
    std::shared_ptr<ui::Window_Alert> alert;
    // The predicate also stores the alert it finds, so it can be used after the wait. Being open
    // is not enough; the alert must be active before its text is read and its button pressed.
    ASSERT_TRUE(Until([&] { return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived(); }));
    EXPECT_EQ(alert->content->text(), "258:0") << "the sweep text, not a titled message box";
    // This also empties the queue, so the request found after the confirm can only come from the
    // confirm.
    EXPECT_FALSE(Sent(net::CsChaseMoppingUp::kID)) << "nothing before the answer";
    alert->OnConfirmClick();
    EXPECT_TRUE(Sent(net::CsChaseMoppingUp::kID));
}

}  // namespace
}  // namespace chasetest
