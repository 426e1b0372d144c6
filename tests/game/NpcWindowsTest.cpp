// The NPC windows of the composed client against the development server: the wish NPC's panel opens the gift
// panel, a flower chosen there is given, the server counts it toward the gift mission, and the client completes
// the mission, which the server confirms and offers again; hiding the gift panel plays the NPC's thank-you.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "features/charge/Window_Wish.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Module_Task.h"
#include "features/npc/NpcMono.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_Gift.h"
#include "features/npc/Window_NpcRelationShip.h"

namespace {

using npc::EnumTaskState;
using npc::Module_Task;

constexpr uint16_t kFlower = 801;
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

TEST_F(NpcWindowsAgainstDevServer, AGiftFromTheWishNpcsPanelCompletesTheGiftMission) {
    ASSERT_TRUE(LogIn());
    const auto tasks = Module_Task::instance();
    const auto bag = items::Module_Equip::instance();
    ASSERT_TRUE(tasks && bag);
    // The mission list arrives unasked on entry; its gift condition waits for a gift.
    ASSERT_TRUE(RunUntil([&] { return tasks->GetTask(kGiftMission) != nullptr; }));
    const auto first = tasks->GetTask(kGiftMission);
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(kFlower) > 0; }));
    const auto flowers = bag->GetPropCount(kFlower);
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
    EXPECT_EQ(tasks->tasks().size(), 1u);
    EXPECT_EQ(tasks->GetTask(kGiftMission)->taskState(), EnumTaskState::Runing);
    ASSERT_TRUE(RunUntil([&] { return bag->GetPropCount(kFlower) == flowers - 1; }));
    EXPECT_TRUE(npc::Module_Gift::instance()->isGiveGift);

    // Hiding the gift panel plays the thank-you, which clears the flag.
    ASSERT_TRUE(Tap(gift, "back"));
    ASSERT_TRUE(RunUntil([&] { return !npc::Module_Gift::instance()->isGiveGift; }));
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

}  // namespace
