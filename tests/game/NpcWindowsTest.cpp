// The NPC windows of the composed client against the development server: the wish NPC's panel opens the gift
// panel, a flower chosen there is given, the server counts it toward the gift mission, and the client completes
// the mission, which the server confirms and offers again; the gain rises over the bond bar, and hiding the gift
// panel slides the NPC back and then plays its thank-you. The bond chart draws each open bond's line, the detail
// panel names the attributes each stage unlocks, and a stage's partner list shows the assisting NPC's bond.
#include <algorithm>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/RectTransform.h"
#include "features/chase/Window_Assist.h"
#include "features/login/Module_Login.h"
#include "tools/client/Road.h"
#include "ui/ColorGroup.h"
#include "ui/tween/TweenKinds.h"
#include "features/charge/Window_Wish.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Module_Task.h"
#include "features/npc/NpcMono.h"
#include "features/npc/NpcPrecast.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_Gift.h"
#include "features/npc/Window_NpcRelationShip.h"

namespace {

using npc::EnumTaskState;
using npc::Module_Task;

constexpr uint16_t kSampleFlower = 801;
constexpr uint8_t kGiftMission = 1;

class NpcWindowsAgainstDevServer : public clienttest::DevServerClient {
protected:
    static bool ShownAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string LabelAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
};

engine::Color AttributeColour(bool unlocked) {
    const auto c = ui::ColorGroup::GetColor(ui::ColorManagerType::NpcAttributeActive, unlocked);
    EXPECT_NE(c, ui::ColorGroup::GetColor(ui::ColorManagerType::NpcAttributeActive, !unlocked)) << "one colour";
    return c;
}

// The detail panel's attribute rows as (name, value, unlocked colour) below "npcInfo_Panel/top".
struct Row {
    std::string name, value;
    bool unlocked;
    bool operator==(const Row&) const = default;
};
std::vector<Row> AttributeRows(const std::shared_ptr<ui::Window>& w) {
    std::vector<Row> rows;
    const auto top = w->gameObject()->Find("npcInfo_Panel/top")->transform();
    for (int i = 0; i < top->childCount(); ++i) {
        const auto go = top->GetChild(i)->gameObject();
        if (!go->activeSelf()) continue;  // the template
        const auto name = go->GetComponent<engine::Text>();
        const auto value = go->Find("left_txt")->GetComponent<engine::Text>();
        rows.push_back({name->text(), value->text(), name->color() == AttributeColour(true)});
    }
    return rows;
}

TEST_F(NpcWindowsAgainstDevServer, AGiftFromTheWishNpcsPanelCompletesTheGiftMission) {
    ASSERT_TRUE(LogIn());
    const auto tasks = Module_Task::instance();
    const auto bag = items::Module_Equip::instance();
    ASSERT_TRUE(tasks && bag);
    // The mission list arrives unasked on entry; its gift condition waits for a gift.
    ASSERT_TRUE(RunUntil([&] { return tasks->GetTask(kGiftMission) != nullptr; }));
    const auto first = tasks->GetTask(kGiftMission);
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(kSampleFlower) > 0; }));
    const auto flowers = bag->GetPropCount(kSampleFlower);
    for (int i = 0; i < 3; ++i) client->Frame();
    EXPECT_EQ(first->taskState(), EnumTaskState::Runing);
    EXPECT_FALSE(Served("mission 1 completion"));

    ui::Window::ShowAsync(charge::Window_Wish::kName);
    const auto wish = Shown<charge::Window_Wish>();
    ASSERT_TRUE(wish);
    const auto mono = wish->gameObject()->Find("content/role_render")->GetComponent<npc::NpcMono>();
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->zones().size(), 7u);
    EXPECT_EQ(mono->zones().back().second, npc::NpcPosType::Arm);
    ASSERT_TRUE(RunUntil([&] { return mono->npc_creatrue() != nullptr; })) << "no model";
    ASSERT_TRUE(Tap(wish, "content/role_render/giftBox"));
    const auto gift = Shown<npc::Window_Gift>();
    ASSERT_TRUE(gift);
    ASSERT_TRUE(RunUntil([&] { return gift->gifts->size() == 1; }));
    EXPECT_TRUE(ShownAt(gift, "gift_Panel/haveGoods/giveBtn"));
    EXPECT_FALSE(gift->giveGiftBtn->interactable());  // nothing chosen yet
    ASSERT_TRUE(RunUntil([&] {
        const auto cell = gift->giftView->GetNodeByIndex(0);
        const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }));
    EXPECT_TRUE(gift->giveGiftBtn->interactable());
    EXPECT_EQ(LabelAt(gift, "frame/slider/expNumber_preview"), "+20");
    ASSERT_TRUE(Tap(gift, "gift_Panel/haveGoods/giveBtn"));

    // The server counts the gift; the task finishes, asks for completion, and the server confirms and offers the
    // mission again, which replaces the stopped task.
    ASSERT_TRUE(RunUntil([&] { return Served("mission 1 completion: 0"); })) << ServedLog("mission");
    ASSERT_TRUE(RunUntil([&] { return tasks->GetTask(kGiftMission) != first; }));
    EXPECT_EQ(first->taskState(), EnumTaskState::Stop);
    const auto& held = tasks->tasks();
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const auto& t) { return t && t->taskID() == kGiftMission; }),
              1);
    EXPECT_EQ(tasks->GetTask(kGiftMission)->taskState(), EnumTaskState::Runing);
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(kSampleFlower) == flowers - 1; }));
    EXPECT_TRUE(npc::Module_Gift::instance()->isGiveGift);

    // The gain rises as "+20" from the template's place, 40 higher over its time, then goes with the bar.
    const auto numbers = wish->gameObject()->Find("content/role_render/slider/tweenNumber");
    ASSERT_TRUE(RunUntil([&] { return mono->floatingCount() == 1; }));
    EXPECT_TRUE(ShownAt(wish, "content/role_render/slider"));
    const auto copy = numbers->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(copy->GetComponent<engine::Text>()->text(), "+20");
    const float start =
        numbers->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    const auto risen = [&] { return copy->GetComponent<engine::RectTransform>()->anchoredPosition().y - start; };
    ASSERT_TRUE(RunUntil([&] { return risen() > 10.0f; }));
    EXPECT_LT(risen(), 40.0f);
    EXPECT_TRUE(ShownAt(wish, "content/role_render/slider"));
    ASSERT_TRUE(RunUntil([&] { return mono->floatingCount() == 0; }));
    EXPECT_FALSE(ShownAt(wish, "content/role_render/slider"));

    // Hiding the gift panel slides the wish NPC back along its position tween; the thank-you waits for it.
    const auto slide = wish->gameObject()->Find("content/role_render/npcRawImage")->GetComponent<ui::TweenPosition>();
    ASSERT_TRUE(slide);
    ASSERT_TRUE(Tap(gift, "back"));
    ASSERT_TRUE(RunUntil([&] { return !npc::Module_Gift::instance()->isGiveGift; }));
    EXPECT_TRUE(slide->playing());
    EXPECT_FALSE(slide->forward());
    EXPECT_NE(mono->delayIndex(), 0);
    ASSERT_TRUE(RunUntil([&] { return mono->delayIndex() == 0; }));
    EXPECT_TRUE(slide->run()->IsComplete());
    EXPECT_EQ(slide->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, slide->from.x);

    // Without a gift the NPC still slides back, and no thank-you follows.
    ASSERT_TRUE(Tap(wish, "content/role_render/giftBox"));
    const auto again = Shown<npc::Window_Gift>();
    ASSERT_TRUE(again);
    ASSERT_TRUE(Tap(again, "back"));
    ASSERT_TRUE(RunUntil([&] { return slide->playing() && !slide->run()->IsComplete(); }));
    EXPECT_EQ(mono->delayIndex(), 0);
}

TEST_F(NpcWindowsAgainstDevServer, TheChartShowsTheBondsAndTheDestinyWindowAnimatesTheServersStars) {
    ASSERT_TRUE(LogIn());
    const auto npcs = npc::Module_Npc::instance();
    ASSERT_TRUE(RunUntil([&] { return npcs->allNpcInfo().count(npc::NpcTypeID::WishNpc) > 0; }));
    ui::Window::ShowAsync(npc::Window_NpcRelationShip::kName);
    const auto chart = Shown<npc::Window_NpcRelationShip>();
    ASSERT_TRUE(chart);
    const auto wish = chart->_npcGroups[4];
    ASSERT_TRUE(wish && chart->_detailWindow);
    // Level 1 is stage 0: grey, closed, no line.
    EXPECT_FALSE(wish->_button->interactable());
    EXPECT_EQ(wish->_icon->saturation(), 0.0f);
    EXPECT_FALSE(ShownAt(chart, "npc4/line"));
    EXPECT_EQ(wish->lineIndex, -1);

    ASSERT_TRUE(chart->_detailWindow->Initialize({npc::NpcTypeID::WishNpc}));
    EXPECT_FALSE(chart->_detailWindow->Initialize({npc::NpcTypeID::TravalShopNpc}));  // open: it keeps its NPC
    EXPECT_EQ(chart->_detailWindow->_npcId, npc::NpcTypeID::WishNpc);
    // At stage 0 only the first attribute is open; the bonus opens at stage 3 (two attributes, plus one).
    EXPECT_EQ(AttributeRows(chart), (std::vector<Row>{{"Attack", "50", true}, {"Defence", "30", false}}));
    EXPECT_EQ(chart->_detailWindow->_desc->color(), AttributeColour(false));
    ASSERT_TRUE(Tap(chart, "npcInfo_Panel/bottom/inject_Btn"));
    const auto destiny = Shown<npc::Window_NpcDestiny>();
    ASSERT_TRUE(destiny);
    EXPECT_EQ(destiny->name, "window_npcdestiny4");
    ASSERT_EQ(destiny->points.size(), 2u);  // two star levels in the table, five points in the layout
    const auto record = npcs->GetTargetNpc(npc::NpcTypeID::WishNpc);
    const uint32_t before = record->starExp();
    Press(destiny->excuteButton);
    // The answer's star values reach the record, and the point's fill moves to them.
    ASSERT_TRUE(RunUntil([&] { return record->starExp() != before || record->starLv() > 1; }))
        << ServedLog("perfusion");
    EXPECT_EQ(destiny->lastAnimLevel, record->starProcess() != 0.0f ? record->starLv() : record->starLv() - 1);
    EXPECT_GT(destiny->lastAnimDuration, 0.0f);

    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(RunUntil([&] { return !destiny->actived(); }));
}

// A first run makes the guest's role; the server's record then holds enough bond experience with the wish NPC for
// level 4, bond stage 1, which the second run meets.
class NpcBondAtStageOne : public clienttest::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        if (HasFatalFailure()) return;
        uint32_t accountId = 0;
        {
            clienttest::ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        const auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        ASSERT_TRUE(store.SaveState(role->roleId, "npc.bondExp.4", "460"));
    }
};

TEST_F(NpcBondAtStageOne, TheChartDrawsItsLineTheDetailOpensItsSecondAttributeAndThePartnerRowShowsTheBond) {
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto npcs = npc::Module_Npc::instance();
    ASSERT_TRUE(run.RunUntil([&] { return npcs->allNpcInfo().count(npc::NpcTypeID::WishNpc) > 0; }));
    const auto record = npcs->GetTargetNpc(npc::NpcTypeID::WishNpc);
    ASSERT_EQ(record->fetterLv(), 4);

    ui::Window::ShowAsync(npc::Window_NpcRelationShip::kName);
    const auto chart = run.Shown<npc::Window_NpcRelationShip>();
    ASSERT_TRUE(chart);
    const auto wish = chart->_npcGroups[4];
    ASSERT_TRUE(wish && wish->_lineRenderer);
    // Stage 1: coloured, open, and drawn from the avatar to the icon in the second line style.
    EXPECT_TRUE(wish->_button->interactable());
    EXPECT_EQ(wish->_icon->saturation(), 1.0f);
    ASSERT_EQ(wish->lineIndex, 1);
    const auto& line = *wish->_lineRenderer;
    EXPECT_EQ(line.startWidth, 2.0f);
    EXPECT_EQ(line.endWidth, 3.0f);
    EXPECT_EQ(line.endColor, (engine::Color{1.0f, 105.0f / 255.0f, 180.0f / 255.0f, 1.0f}));
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(0), chart->_masterIcon->transform()->position());
    EXPECT_EQ(line.GetPosition(1), wish->_lineEffect->transform()->position());
    EXPECT_NE(line.GetPosition(0), line.GetPosition(1));

    ASSERT_TRUE(run.Tap(chart, "npc4"));
    ASSERT_TRUE(run.RunUntil([&] { return chart->_detailWindow->_npcId == npc::NpcTypeID::WishNpc; }));
    EXPECT_EQ(AttributeRows(chart), (std::vector<Row>{{"Attack", "50", true}, {"Defence", "30", true}}));
    EXPECT_EQ(chart->_detailWindow->_desc->color(), AttributeColour(false));
    // The bond texts: the stage's name under the icon, the activate button's caption.
    EXPECT_EQ(wish->_relationships->text(), "Acquaintances");
    const auto activate = chart->gameObject()->Find("npcInfo_Panel/active_Btn");
    const auto caption = activate ? activate->GetComponentInChildren<engine::Text>() : nullptr;
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Activate");
    // The destiny window from the opened detail.
    ASSERT_TRUE(run.Tap(chart, "npcInfo_Panel/bottom/inject_Btn"));
    const auto destiny = run.Shown<npc::Window_NpcDestiny>();
    ASSERT_TRUE(destiny);
    EXPECT_EQ(destiny->name, "window_npcdestiny4");
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return !destiny->actived(); }));
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.Close(chart));

    // The stage's partner list: the wish NPC's row shows its bond record and the points its help earns.
    std::shared_ptr<chase::Window_Assist> assist;
    int frame = 0;
    ASSERT_TRUE(run.RunUntil([&] {
        assist = ui::Window::GetOpenedWindow<chase::Window_Assist>();
        if (assist && assist->actived() && !assist->animating() && assist->chaseTask) return true;
        if (++frame % 10 == 0) tools::StartCampaignStage(1);
        return false;
    }));
    std::shared_ptr<engine::GameObject> row;
    ASSERT_TRUE(run.RunUntil([&] {
        for (const auto& p : assist->gameObject()->GetComponentsInChildren<npc::NpcPrecast>())
            if (p->gameObject()->activeInHierarchy() && p->shownNpc()) row = p->gameObject();
        return row != nullptr;
    }));
    const auto text = [&](const char* path) { return row->Find(path)->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(text("name"), record->name());
    EXPECT_EQ(text("power"), std::to_string(record->bobyPower()) + "/" + std::to_string(record->maxBobyPower()));
    EXPECT_EQ(text("goodFeeling_Text/goodFeelingValue"), "+3");
    EXPECT_EQ(text("isNpc/npc_Txt"), "NPC");
    EXPECT_EQ(text("goodFeeling_Text"), "Good feeling");
}

}  // namespace
