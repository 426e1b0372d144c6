// The campaign's windows in the composed client against the development server: from the home's campaign button
// through the campaign window to the stage preparation window, whose partner list the server offers (an NPC and
// strangers for a role without friends) and whose start carries the chosen partner, which the server checks, and
// whose star panel shows the task's star conditions and rewards; and
// the sweep of a won stage, paid with a sweep ticket and fatigue, next to a sweep the server refuses; the overlay's
// fatigue and sweep ticket purchases, and the fatigue a start costs; the add-friend prompt for a stranger who was
// the partner of a won stage.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "TapTabs.h"
#include "PlaceSteps.h"
#include "engine/ui/Selectable.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chat/Window_ApplyFriend.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "StepUntil.h"
#include "features/player/Module_Player.h"
#include "features/records/PropItemInfo.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"
#include "stage/levels/Level_PVE.h"
#include "tools/client/Road.h"
#include "tools/client/Touches.h"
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
        return clienttest::ToPreparation(*client, task, &pressed);
    }

    // The partner row of `name` in the preparation window's list, once the list shows it; none otherwise.
    std::shared_ptr<engine::Toggle> PartnerRow(const std::shared_ptr<Window_Assist>& assist, const std::string& name) {
        const auto select = assist ? assist->selectPanel() : nullptr;
        std::shared_ptr<engine::Toggle> row;
        if (!select) return row;
        RunUntil([&] {
            for (const auto& t : select->listView->gameObject()->GetComponentsInChildren<engine::Toggle>())
                for (const char* path : {"player/name", "npc/name"}) {
                    const auto shown = t->gameObject()->Find(path);
                    if (shown && shown->activeInHierarchy() && shown->GetComponent<engine::Text>()->text() == name)
                        row = t;
                }
            return row != nullptr;
        });
        return row;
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
    // The NPC's row shows its endurance out of the settings' cap.
    std::string endurance;
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& t : select->listView->gameObject()->GetComponentsInChildren<engine::Text>())
            if (t->gameObject()->name() == "power" && t->gameObject()->activeInHierarchy()) endurance = t->text();
        return !endurance.empty();
    }));
    EXPECT_EQ(endurance, "10/10");
    const auto wanderer = PartnerRow(assist, "Wanderer");
    ASSERT_TRUE(wanderer);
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

// The preparation window of a stage not yet won shows the stars of its task row: each star's first condition, in
// grey while not met, and the reward cell of each (diamonds first, then the first prop, then gold).
TEST_F(CampaignAgainstDevServer, ThePreparationWindowShowsTheTasksStarConditionsAndRewards) {
    ASSERT_TRUE(LogIn());
    auto campaign = Module_Chase::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr; }));
    const auto assist = ToPreparation(1);
    ASSERT_TRUE(assist && assist->_chaseStar);
    const auto panel = assist->_chaseStar->gameObject();
    const auto text = [&](const std::string& path) {
        const auto node = panel->Find(path);
        const auto t = node ? node->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    };
    const auto shown = [&](const std::string& path) {
        const auto node = panel->Find(path);
        return node && node->activeInHierarchy();
    };
    const auto name = [](int32_t item) {
        const auto row = boot::ConfigManager::Get<items::PropItemInfo>(item);
        return row ? row->itemName : std::string("<no item ") + std::to_string(item) + ">";
    };
    // The sample's first task: star 1 clears within 1800 s for an ore (and gold), star 2 keeps 1% health for
    // 20 gold, star 3 clears within 600 s for 5 diamonds.
    const struct {
        const char* row;
        std::string condition, item, count;
    } stars[] = {{"one", "Clear within 1800 s.", name(10101), "×1"},
                 {"two", "Keep 1% health.", name(1), "×20"},
                 {"three", "Clear within 600 s.", name(2), "×5"}};
    for (const auto& star : stars) {
        SCOPED_TRACE(star.row);
        const std::string row = std::string("parent/") + star.row + "/";
        EXPECT_TRUE(shown(row + "decription/greyDecription"));
        EXPECT_FALSE(shown(row + "decription/greenDecription"));
        EXPECT_FALSE(shown(row + "star/starActive"));
        EXPECT_EQ(text(row + "decription/greyDecription"), star.condition);
        ASSERT_TRUE(shown(row + "rewardItem"));
        EXPECT_EQ(text(row + "rewardItem/name"), star.item);
        EXPECT_EQ(text(row + "rewardItem/numberdi/count"), star.count);
    }
}

// A partner chosen in the preparation comes on beside the player when the stage's gate opens (its scene event
// brings it in): the server's start names it, the HUD shows its arrival notice, and it lands hits of its own in the
// fight. A stranger fights as a player of its class, Mira as the monster her NPC record names.
class ChosenPartner : public CampaignAgainstDevServer {
protected:
    void FightsBeside(const std::string& name, const std::string& served) {
        ASSERT_TRUE(LogIn());
        auto campaign = Module_Chase::instance();
        ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr; }));
        const auto chosen = PartnerRow(ToPreparation(1), name);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(chosen->Click());
        ASSERT_TRUE(tools::StartCampaignStage(1, &pressed));
        ASSERT_TRUE(RunUntil([&] { return Served(served); })) << ServedLog("chase");

        battleui::AutoFight::Thumbs held;
        std::shared_ptr<combat::Creature> partner;
        std::string notice;
        int hits = 0;
        // Until the partner has come on and hit, or the stage ended without it.
        ASSERT_TRUE(StepUntil(
            [&] {
                if (const auto end = ui::Window::GetOpenedWindow<battleui::Window_Settlement>(); end && end->actived())
                    return true;
                auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
                auto fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
                if (!hud || !hud->actived() || !fight || level::Level::loading || fight->isPVEFinish()) return false;
                if (!partner && fight->assistCreature()) {
                    partner = fight->assistCreature();
                    partner->AddEventListener("OnCreatureAttack",
                                              core::Handler::BindEvent<core::Event_>(this, "partner hit",
                                                                                     [&hits](core::Event_&) {
                                                                                         ++hits;
                                                                                     }));
                }
                if (hud->assistNotice && hud->assistNotice->activeInHierarchy() && notice.empty())
                    notice = hud->assistName->text();
                battleui::AutoFight::DrivePads(*hud, *fight, held);
                return partner && !notice.empty() && hits > 0;
            },
            [this] { Frame(); }, std::chrono::seconds(240)));
        ASSERT_TRUE(partner && !notice.empty() && hits > 0)
            << "partner " << (partner ? "on" : "not on") << ", notice '" << notice << "', hits " << hits;
        partner->RemoveEventListener(this);
        EXPECT_EQ(partner->creatureCamp, combat::CreatureCamp::PlayerCamp);
        EXPECT_EQ(notice, name + " comes to help");
    }
};

TEST_F(ChosenPartner, AStrangerFightsAsAPlayerOfItsClass) {
    FightsBeside("Wanderer", "chase start 1: 0 with partner 4:900001");
}

TEST_F(ChosenPartner, MiraFightsAsTheMonsterHerRecordNames) {
    FightsBeside("Mira", "chase start 1: 0 with partner 1:4");
}

// A stage won with a stranger as the partner: back on the campaign window, the add-friend prompt offers that player,
// and its add button files the application with the server under the stranger's role; the prompt then closes with
// its own toast and is not offered again.
TEST_F(CampaignAgainstDevServer, AStrangerWhoHelpedWinAStageIsOfferedAsAFriendOnTheCampaignWindow) {
    ASSERT_TRUE(LogIn());
    auto campaign = Module_Chase::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr; }));
    const auto assist = ToPreparation(1);
    const auto wanderer = PartnerRow(assist, "Wanderer");
    ASSERT_TRUE(wanderer);
    ASSERT_TRUE(wanderer->Click());
    ASSERT_TRUE(tools::StartCampaignStage(1, &pressed));
    ASSERT_TRUE(RunUntil([&] { return Served("chase start 1: 0 with partner 4:900001"); })) << ServedLog("chase");

    // The fight through the combat window's pads, to the settlement; on from it (past the stars) to the home.
    battleui::AutoFight::Thumbs held;
    std::shared_ptr<battleui::Window_Settlement> settlement;
    ASSERT_TRUE(StepUntil(
        [&] {
            settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (settlement && settlement->actived()) {
                const auto stars = settlement->chaseStarpanelObj;
                if (!stars || !stars->activeSelf()) return true;
                if (settlement->bgBtn && settlement->bgBtn->interactable()) settlement->bgBtn->Click();
                return false;
            }
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            auto fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
            if (hud && hud->actived() && fight && !level::Level::loading && !fight->isPVEFinish())
                battleui::AutoFight::DrivePads(*hud, *fight, held);
            return false;
        },
        [this] { Frame(); }, std::chrono::seconds(240)))
        << ServedLog("chase");
    ASSERT_TRUE(settlement->win_Panel && settlement->win_Panel->activeSelf()) << "the stage is won";
    ASSERT_TRUE(RunUntil([&] { return Served("chase over with state 0"); })) << ServedLog("chase");
    ASSERT_TRUE(RunUntil([&] { return settlement->bgBtn && settlement->bgBtn->interactable(); }));
    Press(settlement->bgBtn);
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr && !level::Level::loading; }));
    ASSERT_TRUE(campaign->LastComrade) << "the partner of the won stage is kept";
    EXPECT_FALSE(ui::Window::GetOpenedWindow<chat::Window_ApplyFriend>()) << "the home offers no friend";

    // The campaign window becomes visible and offers the stranger over it.
    ASSERT_TRUE(RunUntil([&] {
        auto window = ui::Window::GetOpenedWindow<chase::Window_Chase>();
        if (window && window->actived()) return true;
        tools::StartCampaignStage(1, &pressed);
        return false;
    }));
    const auto prompt = Shown<chat::Window_ApplyFriend>();
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(RunUntil([&] { return !prompt->animating(); }));
    EXPECT_EQ(prompt->name->text(), "Wanderer");
    EXPECT_EQ(prompt->level->text(), "LV.5");
    EXPECT_TRUE(ui::Window::GetOpenedWindow<chase::Window_Chase>()->actived()) << "the prompt is over the window";

    // Its add button: the server files the application with the stranger, and the prompt closes with its toast.
    const uint64_t me = player::Module_Player::instance()->roleInfo()->roleId;
    Press(prompt->addButton);
    ASSERT_TRUE(RunUntil([&] { return !prompt->actived(); }));
    const auto stranger = store.LoadState(900001, "friends");
    ASSERT_TRUE(stranger);
    EXPECT_NE(stranger->find("\"applies\":[" + std::to_string(me) + "]"), std::string::npos) << *stranger;
    const auto overlay =
        std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->mes_txt);
    EXPECT_EQ(overlay->mes_txt->text(), "Friend request sent to your helper.");
    EXPECT_FALSE(campaign->LastComrade) << "offered once per assisted stage";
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
    // The helpers' and the sweep's tabs as a player taps them, ending on the sweep: each shows its own panel alone.
    const auto panel = [&](bool sweeping) {
        return [&, sweeping] {
            return assist->sweepPanel->activeSelf() == sweeping && assist->invitePanel->activeSelf() != sweeping;
        };
    };
    tabtest::TapThroughTabs({{"helpers", assist->selectToggle, panel(false)},
                             {"sweep", assist->sweepToggle, panel(true)}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });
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
    const auto shown = [&](const std::string& path) {
        const auto t = popup->Find(path);
        const auto text = t ? t->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    };
    const std::vector<std::string> captions = {shown("dengji/dengjishangxain"), shown("qiannengdian/dengjishangxain"),
                                               shown("liliang/dengjishangxain"), shown("jiqiao/dengjishangxain"),
                                               shown("tili/dengjishangxain")};
    EXPECT_EQ(captions, (std::vector<std::string>{"Level", "Potential", "Power", "Technique", "Energy"}));
    EXPECT_EQ(shown("dengji/Text"), "1");
    EXPECT_EQ(shown("dengji/Text1"), "2");
    EXPECT_EQ(shown("qiannengdian/Text1"), "3");
    for (const char* row : {"liliang/Text1", "jiqiao/Text1", "tili/Text1"})
        EXPECT_NE(shown(row).find_first_of("0123456789"), std::string::npos) << row << ": " << shown(row);
    ASSERT_TRUE(tools::TouchObject(popup)) << "the summary is its own close button";
    EXPECT_FALSE(popup->activeSelf());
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
        const auto button = std::dynamic_pointer_cast<global::Window_Global>(overlay->globalWindow())->m_exBuy;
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

// The event stage's tries used up while its preparation window is open (the server's count comes after the
// window opened): the start names the tries, not an unknown stage, and nothing is started.
TEST_F(CampaignAgainstDevServer, AnEventStartWithoutTriesLeftSaysSo) {
    ASSERT_TRUE(LogIn());
    constexpr uint16_t kEventStage = 31;  // of event level 50, three tries
    const auto campaign = chase::Module_Chase::instance();
    // The stage preparation opened on the event stage, as the campaign's events page opens it.
    ASSERT_TRUE(RunUntil([&] { return Menu() && campaign->GetTargetTask(kEventStage); }));
    ui::Window::ShowAsync(Window_Assist::kName, {}, {}, false, {campaign->GetTargetTask(kEventStage)});
    const auto assist = Shown<Window_Assist>();
    ASSERT_TRUE(assist && RunUntil([&] { return assist->selectPanel() && assist->chaseTask; }));
    const uint64_t role = player::Module_Player::instance()->roleInfo()->roleId;
    const auto held = store.LoadState(role, "campaign");
    ASSERT_TRUE(held);
    ASSERT_TRUE(store.SaveState(role, "campaign", *held + "event 50 3\n"));
    net::Session::instance()->Send(net::PacketObject::Create<net::CsChaseActiveState>());
    ASSERT_TRUE(RunUntil([&] { return campaign->activeChallengeCount().at(50) == 3; })) << ServedLog("chase");
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(TapOn(assist->selectPanel()->startBtn->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "No tries left for this event.");
    EXPECT_EQ(ServedLog("chase start 31"), "");
    core::EventManager::RemoveTarget(this);
}

}  // namespace
