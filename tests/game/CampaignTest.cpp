// The campaign's windows in the composed client against the development server: from the home's campaign button
// through the campaign window to the stage preparation window, whose partner list the server offers (an NPC and
// strangers for a role without friends) and whose start carries the chosen partner, which the server checks; and
// the sweep of a won stage, paid with a sweep ticket and fatigue, next to a sweep the server refuses; the overlay's
// fatigue and sweep ticket purchases, and the fatigue a start costs.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/ui/Selectable.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/battleui/AutoFight.h"
#include "features/global/Module_Global.h"
#include "features/global/Window_Global.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "StepUntil.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"
#include "tools/client/Road.h"
#include "ui/window/Window.h"

namespace {

using chase::Module_Chase;
using chase::Window_Assist;

class CampaignAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        if (!HasFatalFailure()) global::Module_Global::instance();
    }
    // Presses the way from the home to the stage preparation window of a task, as the road does, a press every
    // few frames; what was pressed is collected.
    std::shared_ptr<Window_Assist> ToPreparation(uint16_t task) {
        std::shared_ptr<Window_Assist> assist;
        int frame = 0;
        RunUntil([&] {
            assist = ui::Window::GetOpenedWindow<Window_Assist>();
            if (assist && assist->actived() && !assist->animating() && assist->chaseTask) return true;
            if (++frame % 10 == 0) tools::StartCampaignStage(task, &pressed);
            return false;
        });
        return assist;
    }

    std::vector<std::string> pressed;
};

TEST_F(CampaignAgainstDevServer, TheHomeButtonLeadsToTheStageWhoseStartCarriesTheChosenPartner) {
    ASSERT_TRUE(LogIn());
    auto campaign = Module_Chase::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr; }));
    const auto assist = ToPreparation(1);
    ASSERT_TRUE(assist) << testing::PrintToString(pressed);
    // A press repeated while its window was still opening counts once.
    pressed.erase(std::unique(pressed.begin(), pressed.end()), pressed.end());
    EXPECT_EQ(pressed, (std::vector<std::string>{"pressed the home's campaign button", "chose the story campaign",
                                                 "chose stage 1 on its page"}));
    EXPECT_EQ(assist->chaseTask->taskId(), 1);
    // The server offers a role without friends its NPC and its strangers.
    const auto select = assist->selectPanel();
    ASSERT_TRUE(select);
    ASSERT_TRUE(RunUntil([&] { return select->members->size() == 3; }));
    std::shared_ptr<engine::Toggle> wanderer;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& t : select->listView->gameObject()->GetComponentsInChildren<engine::Toggle>()) {
            const auto name = t->gameObject()->Find("player/name");
            if (name && name->activeInHierarchy() && name->GetComponent<engine::Text>()->text() == "Wanderer")
                wanderer = t;
        }
        return wanderer != nullptr;
    }));
    ASSERT_TRUE(wanderer->Click());
    ASSERT_TRUE(tools::StartCampaignStage(1, &pressed));
    ASSERT_TRUE(RunUntil([&] { return Served("chase start 1: 0 with partner 4:900001"); }))
        << testing::PrintToString(game->log());
    // A partner the server did not offer is refused.
    auto made = net::PacketObject::Create<net::PAssistInfo>();
    made->type = 1;
    made->npcId = 999;
    ASSERT_TRUE(RunUntil([] { return !level::Level::loading; }));
    campaign->SendStartChase(campaign->GetTargetTask(1), made);
    EXPECT_TRUE(RunUntil([&] { return Served("chase start 1: 7 with partner 1:999"); }));
}

// The campaign asks for its info once a login; the guide's conditions of a stage won since then come from the
// campaign window's next opening.
TEST_F(CampaignAgainstDevServer, AStageWonInThisLoginMeetsTheGuidesTaskFinishedConditionOnceTheCampaignOpens) {
    ASSERT_TRUE(LogIn());
    auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    const auto finished = [&](int32_t task) {
        for (const auto& c : guide->cacheConditions())
            if (c->type == guide::EnumGuideContitionType::TaskFinish && c->GetIntParames(0) == task)
                return c->GetIntParames(1) > 0;
        return false;
    };
    battleui::AutoFight fight({});
    ASSERT_TRUE(StepUntil(
        [&] {
            fight.Step();
            return fight.done();
        },
        [this] { Frame(); }, std::chrono::seconds(240)))
        << fight.failure();
    ASSERT_TRUE(fight.failure().empty()) << fight.failure();
    ASSERT_TRUE(RunUntil([] {
        auto home = ui::Window::GetOpenedWindow(home::Window_Home::kName);
        return home && home->actived() && ui::Window::current() == home && !level::Level::loading;
    }));
    ASSERT_EQ(Module_Chase::instance()->GetTargetTask(1)->taskData->state, 2) << "the campaign holds the win";
    ASSERT_FALSE(finished(1)) << "the guide has the conditions of the login's info";
    ASSERT_TRUE(RunUntil([&] {
        auto window = ui::Window::GetOpenedWindow<chase::Window_Chase>();
        if (window && window->actived()) return true;
        tools::StartCampaignStage(1, &pressed);
        return false;
    }));
    EXPECT_TRUE(finished(1));
}

TEST_F(CampaignAgainstDevServer, AWonStageIsSweptForATicketAndFatigueAndAnUnwonOneIsRefused) {
    ASSERT_TRUE(LogIn());
    auto campaign = Module_Chase::instance();
    auto player = player::Module_Player::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr && player->roleInfo(); }));
    ASSERT_EQ(player->GetCount(Module_Chase::kSweepItem), 3u) << "a new role's tickets";
    // Task 1 won once with three stars, as a played stage leaves it: the server's state and the run's end.
    ASSERT_TRUE(store.SaveState(player->roleInfo()->roleId, "campaign", "task 1 2 1 1 0 7\ntask 2 1 0 0 0 0\n"));
    campaign->lastStartChase = campaign->GetTargetTask(1);
    campaign->OnChaseTaskFinish(7);
    ASSERT_EQ(campaign->GetTargetTask(1)->enterTimes(), 1u);
    const auto assist = ToPreparation(1);
    ASSERT_TRUE(assist);
    ASSERT_TRUE(RunUntil([&] { return assist->sweepToggle->gameObject()->activeSelf(); }));
    ASSERT_TRUE(assist->sweepToggle->Click());
    const auto sweep = assist->sweepPanelWindow();
    ASSERT_TRUE(sweep && sweep->isInit);
    ASSERT_TRUE(sweep->onceBtn->Click());
    ASSERT_TRUE(RunUntil([&] { return sweep->entries->size() == 1 && !sweep->revealing; }));
    EXPECT_TRUE(Served("chase sweep 1 x1: 0"));
    EXPECT_EQ(player->GetCount(Module_Chase::kSweepItem), 2u);
    EXPECT_EQ(player->roleInfo()->fatigue, 100 - 6);
    EXPECT_EQ(campaign->GetTargetTask(1)->enterTimes(), 2u);
    EXPECT_EQ(sweep->entries->front()->reward->coin, 100) << "the stage's gold";
    // Task 2 was never won: the server refuses the sweep whatever the client thinks.
    campaign->RequestMoppingUp(2, 1);
    EXPECT_TRUE(RunUntil([&] { return Served("chase sweep 2 x1: 1"); }));
    EXPECT_EQ(player->GetCount(Module_Chase::kSweepItem), 2u);

    // A second sweep's experience takes the new role a level up: the panel's popup shows it once the rows are in.
    const auto popup = assist->gameObject()->Find("upLvPanel");
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(sweep->onceBtn->Click());
    ASSERT_TRUE(RunUntil([&] { return sweep->entries->size() == 2 && !sweep->revealing; }));
    EXPECT_EQ(player->roleInfo()->level, 2);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(player->isLevelUp) << "the popup took the level-up";
}

// The overlay's purchase panels are answered at the server's prices, and a granted start costs the stage's fatigue.
TEST_F(CampaignAgainstDevServer, ThePurchasePanelsAreAnsweredAndAStartCostsItsFatigue) {
    ASSERT_TRUE(LogIn());
    auto campaign = Module_Chase::instance();
    auto player = player::Module_Player::instance();
    auto overlay = global::Module_Global::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->chaseInfo && player->roleInfo() && overlay->globalWindow(); }));
    ASSERT_EQ(player->roleInfo()->fatigue, 100);
    const uint32_t diamonds = player->roleInfo()->diamond;
    const auto buy = [&](global::TipType tip) {
        overlay->OpenExchangeTip(tip, false);
        const auto button = overlay->globalWindow()->m_exBuy;
        if (!button || !button->interactable()) return false;
        Press(button);
        return true;
    };
    ASSERT_TRUE(buy(global::TipType::BuyEnergencyTip));
    ASSERT_TRUE(RunUntil([&] { return player->roleInfo()->fatigue == 160; })) << ServedLog("fatigue");
    EXPECT_EQ(campaign->chaseInfo->fatigueBuyNum, 1) << "the day's purchases, counted by the client";
    EXPECT_TRUE(RunUntil([&] { return player->roleInfo()->diamond == diamonds - 10; }));
    ASSERT_TRUE(buy(global::TipType::MoppingUpTip));
    ASSERT_TRUE(RunUntil([&] { return player->GetCount(Module_Chase::kSweepItem) == 13u; }))
        << ServedLog("sweep ticket");
    // The day's count comes with the role's record, which may follow the tickets.
    EXPECT_TRUE(RunUntil([&] { return player->roleInfo()->dayBuySweepTimes == 1; }));
    EXPECT_TRUE(RunUntil([&] { return player->roleInfo()->diamond == diamonds - 10 - 20; }));

    ASSERT_TRUE(ToPreparation(1));
    ASSERT_TRUE(tools::StartCampaignStage(1, &pressed));
    ASSERT_TRUE(RunUntil([&] { return Served("chase start 1: 0"); }));
    EXPECT_TRUE(RunUntil([&] { return player->roleInfo()->fatigue == 160 - 6; }));
}

}  // namespace
