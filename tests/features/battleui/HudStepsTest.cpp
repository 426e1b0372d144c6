// The combat HUD and the overlay on the fully composed client (every module made, the sample tables): the guide's
// position step letting go of the movement pad, a team revival, the revive panel's cost with the revive coin, the
// trap tip, the assist partner, the awake bar during an awakening, the boss notice, the HUD's fades, the battle
// start effect, the fixed labels, and the overlay's toast, centred notice and experience-buff tip.
#include <gtest/gtest.h>

#include "../guide/GuideFixture.h"
#include "boot/config/ConfigManager.h"
#include "combat/buff/Buff.h"
#include "combat/levels/Level_Battle.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "settings/UIPads.h"
#include "engine/ui/CanvasGroup.h"
#include "features/battleui/Window_Combat.h"
#include "features/overlay/Window_Global.h"
#include "features/items/ExpTipItem.h"
#include "features/records/PropItemInfo.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Team.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "tools/fights/Arena.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIManager.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"

namespace guidetest {
namespace {

using battleui::Window_Combat;

// Fixture that composes the whole client and connects its session to a scripted server. Tests
// mostly set module fields directly, open the HUD, and then dispatch events or hand over messages,
// reading the result from the window's nodes.
class HudSteps : public GuideTest {
protected:
    // Calls WindowTest's set-up directly and so skips GuideTest's own. The order matters: bundles
    // and tables are loaded first, then the game is initialized and the modules are made, and only
    // then are their instances fetched.
    void SetUp() override {
        // The guide fixture's composed client, with the overlay's templates there before the overlay is built.
        windowtest::WindowTest::SetUp();
        for (const char* b : {"guidepanel", "window_global", "window_home", "global_assets"})
            Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        ASSERT_TRUE(boot::AssetManager::LoadAsset("global_assets", "global_layer"));
        ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data"));
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        // These three members belong to the base fixture. Its set-up is not run here, so they have
        // to be filled by hand.
        player = player::Module_Player::instance();
        global = global::Module_Global::instance();
        guide = Module_Guide::instance();
        ASSERT_TRUE(player && global && guide);
        guide->OnWillEnterGame();
        // The overlay is built over several frames. Waiting for one of its bound nodes, and not
        // just for the window, means that tests can use its fields at once.
        ASSERT_TRUE(Until([this] {
            const auto w = std::dynamic_pointer_cast<global::Window_Global>(global->globalWindow());
            return w && w->m_weimanzu;
        }));
        pve = stage::Module_PVE::instance();
        ASSERT_TRUE(pve);
        // The game server's messages come through a connected session.
        session = net::Session::instance();
        ASSERT_TRUE(session);
        // The client starts connecting, the server accepts, and frames are then run until the
        // session itself reports the connection. Without those frames the session would not get to
        // see it.
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept(kBackgroundWorkLimit));
        ASSERT_TRUE(StepUntil([&] { return session->connected(); }, [this] { Frames(1); }));
    }
    // Runs even when an assertion in the set-up has stopped it early, so the session may still be
    // null. Creatures are destroyed before the level they stand in is released, and the base
    // fixture goes last.
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        // The list may hold null entries from a failed creation and creatures a test has already
        // destroyed, so only live ones are destroyed.
        for (auto& c : made)
            if (core::IsLive(c)) c->Destroy();
        level::Level::current.reset();
        pve.reset();
        GuideTest::TearDown();
    }
    // A PVE level with the player's creature in it.
    std::shared_ptr<combat::Creature> Fighter() {
        // The level gets its PVE type and its models before the creature is made, since the
        // creature is created into the current level. The fighter stands at the origin, which the
        // position test relies on.
        auto info = std::make_shared<level::LevelInfo>();
        info->type = level::LevelInfo::LevelType::PVE;
        level::Level::current = core::LogicObject::_Create<level::Level>("level_hud");
        level::Level::current->levelInfo(info);
        tools::PreloadRecordModels(*level::Level::current);
        return Creature(true, {});
    }
    // Registers the creature for the clean-up even if creation failed, and callers assert on the
    // result. The parameter hides the fixture's player module, so inside this method the name
    // means the flag.
    std::shared_ptr<combat::Creature> Creature(bool player, engine::Vector3 at) {
        auto c = combat::Creature::Create(1, at, engine::Vector3{0, 90, 0}, false, "", "", false, false, true);
        if (c) c->isPlayer(player);
        made.push_back(c);
        return c;
    }
    // Opens the HUD as the player sees it, plus one frame for it to update. What the HUD is to
    // show on opening, such as the fighter or the stage's settings, must be in place before this
    // call.
    std::shared_ptr<Window_Combat> OpenHud() {
        combat::BattleLevelServices::showWindow("window_combat", 0.0f);
        EXPECT_TRUE(Until([] { return ui::Window::GetOpenedWindow<Window_Combat>() != nullptr; }));
        Frames(1);
        return ui::Window::GetOpenedWindow<Window_Combat>();
    }
    // A server message handed to the session's dispatch, as the frame does.
    template <class M, class Fill>
    void Deliver(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        session->handlePacket(m);
    }
    // Sends the role's bag as a server message with the given type and number pairs. Item ids
    // count up from 101 so that they stay distinct. An empty list stands for an empty bag.
    void Owned(std::vector<std::pair<uint16_t, uint32_t>> props) {
        Deliver<net::ScRoleBagInfo>([&](net::ScRoleBagInfo& m) {
            uint64_t id = 100;
            for (const auto& [type, num] : props) {
                auto p = net::PacketObject::Create<net::PItem>();
                p->itemId = ++id;
                p->itemTypeId = type;
                p->num = num;
                p->timeLimit = -1;
                m.itemInfo.push_back(p);
            }
        });
    }
    static std::shared_ptr<net::PItem2> Cost(uint16_t type, uint32_t num) {
        auto c = net::PacketObject::Create<net::PItem2>();
        c->itemTypeId = type;
        c->num = num;
        return c;
    }
    // An item without a record gives an empty name and not a null access.
    static std::string Name(int32_t item) {
        const auto r = boot::ConfigManager::Get<items::PropItemInfo>(item);
        return r ? r->itemName : std::string();
    }
    // Returns a marker text when the node or its Text component is absent, so that a wrong path
    // shows up differently in a failure than a label that is merely empty.
    static std::string TextOf(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto go = root ? root->Find(path) : nullptr;
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<missing>");
    }

    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<stage::Module_PVE> pve;
    // Creatures made through the fixture; the tear-down destroys those that are still live.
    std::vector<std::shared_ptr<combat::Creature>> made;
};

TEST_F(HudSteps, TheGuidesPositionStepLetsGoOfTheHeldMovementPad) {
    auto step = Step();
    step->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    step->successCondition->type = guide::EnumGuideCondition::Position;
    // The range runs from 3 to 5. The fighter starts at 0, outside it, and is later put at 4,
    // inside it.
    step->successCondition->floatParams = std::vector<float>{3, 5};
    // A second step follows the position step, so the guide has somewhere to go once the first one
    // succeeds.
    auto g = Guide(5, {}, {step, Step()});
    LoadTables({g});
    // The sample tables again, with this guide.
    guide::GuideInfos table;
    table.name = "config_guideinfos";
    table.items = {g};
    ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                {{"config_guideinfos", configxml::ConfigExtendedMethods::ToXml(table)}}));
    Finished({10});
    Frames(110);
    auto player = Fighter();
    ASSERT_TRUE(player);
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->m_movementPad && hud->m_btnRight);
    Module_Guide::ShowGuide(g);
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() == step; }));

    // A finger holds the pad to the right; the player walks into the step's range.
    hud->m_movementPad->onTouchBegin.Invoke({0.8f, 0.0f});
    ASSERT_EQ(hud->lastMovement(), 2);
    ASSERT_FLOAT_EQ(hud->m_btnRight->alpha(), 1.0f);
    Frames(2);
    EXPECT_EQ(hud->lastMovement(), 2) << "outside the range the pad stays held";
    player->LogicPosition(core::Vector3_(4.0, 0.0, 0.0));
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != step; }));
    // No touch end has been sent, so the release can only come from the guide moving on.
    EXPECT_EQ(hud->lastMovement(), 0);
    EXPECT_FLOAT_EQ(hud->m_btnRight->alpha(), 0.6f);
}

// Opens the revive panel through the player's death and then announces two revivals, of which only
// the one with the own role's id may count and close the panel.
TEST_F(HudSteps, ATeamRevivalOfTheOwnRoleIsCountedAndClosesTheRevivePanel) {
    Role(3);  // the own role is 7
    pve->isTeamMode = true;
    pve->maxReviveTimes = 2;
    pve->currentReviveTimes = 0;
    // The prices are keyed by how many revivals have been used: entry 0 costs 10 and entry 1 costs
    // 20. After the own revival the count is 1, so the panel opened next has to ask for 20.
    pve->rebornItemDic[0] = Cost(2, 10);
    pve->rebornItemDic[1] = Cost(2, 20);
    auto player = Fighter();
    ASSERT_TRUE(player);
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->revivePanel());
    player->DispatchParams("OnCreatureDeadAnimationEnd");  // the player's death has played
    ASSERT_TRUE(hud->revivePanel()->enable());

    // Announces a team member's revival through the team module, with nothing but the role id
    // filled in.
    const auto reborn = [](uint64_t role) {
        auto member = net::PacketObject::Create<net::PTeamMemberInfo>();
        member->roleId = role;
        level::battle::Module_Team::instance()->DispatchReborn(member);
    };
    reborn(8);  // a team mate
    EXPECT_TRUE(hud->revivePanel()->enable());
    EXPECT_EQ(pve->currentReviveTimes, 0);
    reborn(7);
    EXPECT_FALSE(hud->revivePanel()->enable());
    EXPECT_EQ(pve->currentReviveTimes, 1);
    // The next death asks the price of the second revival.
    ASSERT_TRUE(hud->revivePanel()->OpenRevivePanel());
    EXPECT_EQ(hud->revivePanel()->currentReviveCostCount, 20);
}

// Walks the panel through its ways of paying, a coin, diamonds and gold, and ends with a revival
// that has no price at all.
TEST_F(HudSteps, TheRevivePanelAsksForOneOwnedReviveCoinFirstAndNamesWhatItCosts) {
    Role(3);
    auto role = player->roleInfo();
    ASSERT_TRUE(role);
    // The balances are set straight on the role. They give the second numbers in the expected
    // texts: 15 for diamonds and 5 for gold.
    role->diamond = 15;
    role->coin = 5;
    pve->isTeamMode = false;
    pve->maxReviveTimes = 3;
    pve->currentReviveTimes = 0;
    pve->rebornItemDic[0] = Cost(2, 10);  // diamonds
    pve->rebornItemDic[1] = Cost(1, 8);   // gold
    ASSERT_TRUE(Fighter());
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->revivePanel());
    const auto& panel = hud->revivePanel();
    ASSERT_TRUE(panel->m_reviveCoinItem) << "the sample items hold a revive coin";
    const uint16_t coin = panel->m_reviveCoinItem->itemTypeId;

    // One row per way of paying: revivals used so far, coins in the bag, the item and amount that
    // must be asked for, the text with cost and balance, and whether the button may be pressed.
    struct Case {
        int32_t revived;
        uint32_t coins;
        int32_t item, cost;
        const char* counts;
        bool affordable;
    } cases[] = {
        {0, 2, coin, 1, "1 of 2", true},  // a coin pays before the table's diamonds
        {0, 0, 2, 10, "10 of 15", true},  // no coin: the table's diamonds against the role's diamonds
        {1, 0, 1, 8, "8 of 5", false},    // gold against the role's gold
    };
    // The bag and the revival count are set before the panel opens, because opening is what works
    // out the cost. The last row has one revival used, so it reads entry 1: 8 gold against 5
    // owned. The panel still opens, but its button is off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Owned({{static_cast<uint16_t>(coin), c.coins}});
        pve->currentReviveTimes = c.revived;
        // Closed first, so that each row checks a new opening and not what the previous row left
        // on screen.
        panel->SetPanelVisible(false);
        ASSERT_TRUE(panel->OpenRevivePanel());
        EXPECT_EQ(panel->currentReviveCostCount, c.cost);
        EXPECT_EQ(panel->m_contentText->text(), util::TextLookupFunctions::GetString(231, 3, Name(c.item)));
        // The comparison above would also pass if the text had no place for a name, since both
        // sides come from the same lookup. This proves that the name is really in it.
        EXPECT_NE(panel->m_contentText->text().find(Name(c.item)), std::string::npos);
        EXPECT_EQ(panel->m_costCountText->text(), c.counts);
        EXPECT_EQ(panel->m_reviveBtn->interactable(), c.affordable);
    }
    // No coin and no entry for this revival: no panel.
    Owned({});
    // Two revivals of the three allowed are used, so the limit is not what refuses. Only entries 0
    // and 1 exist, and with the bag empty nothing is left to pay with.
    pve->currentReviveTimes = 2;
    panel->SetPanelVisible(false);
    EXPECT_FALSE(panel->OpenRevivePanel());
}

TEST_F(HudSteps, ATrapCarriedIntoTheStageIsNamedInTheTip) {
    // Set before the HUD opens, because the tip is expected to be there as soon as the window is.
    pve->labyrinthBuffPropIds = {501};
    ASSERT_TRUE(Fighter());
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->tipPanel());
    EXPECT_TRUE(hud->tipPanel()->enable());
    EXPECT_EQ(hud->tipPanel()->tipText->text(), "Trap laid: " + Name(501));
    pve->labyrinthBuffPropIds.clear();
}

// Sets up the partner's info and creature, then checks that the partner appears only once the
// stage announces it, and that its health and its fall are passed on to the icon and the bar.
TEST_F(HudSteps, TheAssistPartnerComesOnWithItsNameAndHealthAndGreysWhenItFalls) {
    auto info = net::PacketObject::Create<net::PAssistMemberInfo>();
    info->type = 2;
    info->memberInfo = net::PacketObject::Create<net::PTeamMemberInfo>();
    info->memberInfo->roleName = "Brandwick";
    pve->assistMemberInfo = info;
    ASSERT_TRUE(Fighter());
    auto partner = Creature(false, {1, 0, 0});
    ASSERT_TRUE(partner);
    partner->avatar = "avatar_chosen";  // the portrait the partner chose: the HUD shows its class's instead
    // The class number makes up the portrait's name: 2 is expected to give avatar_class_2.
    partner->roleProto = 2;
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->assistRoot && hud->assistNotice && hud->assistName && hud->assistHpSlider);
    // Knowing the partner's info and having its creature in the level is not enough to show it;
    // the event below is what does.
    EXPECT_FALSE(hud->assistRoot->activeSelf());

    // The stage brings the partner on.
    level::battle::Module_Battle::instance()->DispatchModuleEvent("AssistMemberCommonOn", std::any(partner));
    EXPECT_TRUE(hud->assistComeOn());
    EXPECT_TRUE(hud->assistRoot->activeSelf());
    EXPECT_TRUE(hud->assistNotice->activeSelf());
    EXPECT_EQ(hud->assistName->text(), util::TextLookupFunctions::GetString(198, 0, "Brandwick"));
    EXPECT_NE(hud->assistName->text().find("Brandwick"), std::string::npos);
    EXPECT_FLOAT_EQ(hud->assistHpSlider->fillAmount(), 1.0f);
    const auto portrait = hud->assistIcon->gameObject()->GetComponent<ui::UIAtlasTarget>();
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->sprite(), "avatar_class_2");

    // No frame runs between this change and the check, so the bar has to follow the health change
    // itself. The tolerance leaves room for rounding when the maximum is halved.
    partner->health(partner->maxHealth() / 2);
    EXPECT_NEAR(hud->assistHpSlider->fillAmount(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(hud->assistIcon->saturation(), 1.0f);
    // The flag is set before the health drops, so that it already holds when the change to 0
    // reaches the HUD.
    partner->isDead = true;
    partner->health(0);
    EXPECT_FLOAT_EQ(hud->assistHpSlider->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(hud->assistIcon->saturation(), 0.0f);
    pve->assistMemberInfo.reset();
}

// Uses an ordinary buff in the place of an awakening, and sends the progress event by hand with 1
// for running and 0 for ended.
TEST_F(HudSteps, TheAwakeBarShowsTheAwakeningsTimeLeftAndTheButtonWaitsForItsEnd) {
    ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                {{"config_buffinfos",
                                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_buffinfos\">"
                                  "<item ID=\"2\" textID=\"100\" duration=\"600000\" /></config>"}}));
    pve->reopenPanelType(stage::PVEReOpenPanel::None);
    auto player = Fighter();
    ASSERT_TRUE(player);
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->m_awakeBar && hud->m_btnAwake && hud->m_awakeCR);
    auto buff = combat::Buff::Create(2, player, nullptr);
    ASSERT_TRUE(buff);
    // The bar is expected to show the time left over the full length, so a quarter of the length
    // gives 0.25.
    buff->duration = buff->length / 4;
    // The awakening runs: a quarter of it is left.
    player->DispatchParams("OnCreatureMorphProgress", 1, buff);
    EXPECT_NEAR(hud->m_awakeBar->fillAmount(), 0.25f, 1e-4);
    EXPECT_FALSE(hud->m_btnAwake->enabled());
    EXPECT_FLOAT_EQ(hud->m_awakeCR->alpha(), 1.0f);
    // It has ended: the bar follows the energy again.
    buff->Destroy();
    player->DispatchParams("OnCreatureMorphProgress", 0, buff);
    EXPECT_TRUE(hud->m_btnAwake->enabled());
    EXPECT_FLOAT_EQ(hud->m_awakeBar->fillAmount(), player->energyRate());
}

TEST_F(HudSteps, TheBossNoticeLeavesOnceItsEntranceHasPlayed) {
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->bossNotice());
    // Any monster record will do, so the first one is taken and its name is compared with the
    // notice's first name line.
    const auto boss = boot::ConfigManager::GetAll<stage::MonsterInfo>();
    ASSERT_FALSE(boss.empty());
    hud->bossNotice()->RefreshBossNotice(boss.front()->ID, 0);
    EXPECT_TRUE(hud->bossNotice()->enable());
    EXPECT_EQ(hud->bossNotice()->m_names[0]->text(), boss.front()->name);
    // Frames last 0.05 s: the notice is still up after 20 of them (1 s) and gone after 80 in all
    // (4 s).
    Frames(20);
    EXPECT_TRUE(hud->bossNotice()->enable()) << "on screen while it plays";
    Frames(60);
    EXPECT_FALSE(hud->bossNotice()->enable());
}

TEST_F(HudSteps, TheHudsCameraShotFadesLeaveTheRestOfTheInterfaceUsable) {
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    // Touches must be enabled to begin with, or the later checks would say nothing about the
    // fades.
    ASSERT_TRUE(input && !input->disableDownEvent);
    core::Root::Running().DispatchParams("OnCameraShotUIState", true);  // a shot that wants a clean screen
    // One frame is enough to start the fade but not to end it, so the touch flag is read while the
    // HUD is still hiding. The way back is checked in the same manner.
    Frames(1);
    ASSERT_TRUE(hud->hiding());
    EXPECT_FALSE(input->disableDownEvent) << "touches still reach the other windows";
    core::Root::Running().DispatchParams("OnCameraShotUIState", false);
    Frames(1);
    ASSERT_TRUE(hud->showing());
    EXPECT_FALSE(input->disableDownEvent);
}

TEST_F(HudSteps, TheBattleStartEffectPlaysUnderTheEffectNode) {
    ASSERT_TRUE(Fighter());
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->m_effectNode);
    // The effect's bundle has to be there before the event names it, or there would be nothing to
    // put under the node.
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/effect_hit", "effect_hit");
    level::Level::current->DispatchParams("OnLevelPrepare", std::string("effect_hit"));
    EXPECT_EQ(hud->m_effectNode->childCount(), 0) << "after half a second";
    ASSERT_TRUE(Until([&] { return hud->m_effectNode->childCount() > 0; }));
    level::Level::current->DispatchParams("OnLevelPrepare", std::string());
    // Twenty frames make 1 s, twice the delay before an effect appears. A second child would have
    // shown up by then, so a count of 1 means that only the first effect was made.
    Frames(20);
    EXPECT_EQ(hud->m_effectNode->childCount(), 1) << "an empty effect name plays nothing";
}

TEST_F(HudSteps, TheHudsFixedLabelsComeFromTheirTexts) {
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    const auto root = hud->gameObject();
    const auto line = [](int32_t id, int32_t i) { return util::TextLookupFunctions::GetString(id, i); };
    // Pairs each node's path under the HUD with the line it must show. The lines are looked up by
    // text id and index, so the test holds no wording of its own.
    const std::pair<const char*, std::string> labels[] = {
        {"reward_panel/reward_tip/tip2", line(213, 19)},
        {"reward_panel/reward_show/notice", line(213, 23)},
        {"eventtime/text", line(231, 0)},
        {"revivepanel/kuang/cost", line(231, 5)},
        {"revivepanel/kuang/fangqi/Image", line(231, 7)},
        {"revivepanel/kuang/fuhuo/Image", line(231, 1)},
        {"Uniontime/text", line(242, 162)},
    };
    for (const auto& [path, text] : labels) {
        // A missing text would equal an empty label and pass the comparison, so each text must
        // have content first.
        EXPECT_FALSE(text.empty()) << path;
        EXPECT_EQ(TextOf(root, path), text) << path;
    }
}

TEST_F(HudSteps, AToastAndTheCentredNoticeLeaveTheOverlay) {
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_weimanzu && overlay->m_globalNotice);
    global::Module_Global::ShowMessage("first toast", 1.0f);
    Frames(1);
    EXPECT_TRUE(overlay->m_weimanzu->activeSelf());
    Frames(14);  // 0.75 s: a second toast restarts the time
    global::Module_Global::ShowMessage("second toast", 1.0f);
    // These 14 frames bring the time to 1.45 s after the first toast but only 0.7 s after the
    // second. The first toast's end at 1 s must therefore not have hidden the second.
    Frames(14);
    EXPECT_TRUE(overlay->m_weimanzu->activeSelf());
    EXPECT_EQ(overlay->mes_txt->text(), "second toast");
    // Now 1.2 s have passed since the second toast, which is more than its 1 s.
    Frames(10);
    EXPECT_FALSE(overlay->m_weimanzu->activeSelf());

    // The notice stays for 1 s and fades for 0.5 s. After 25 frames (1.25 s) it is in its fade and
    // still active; after 35 (1.75 s) it is past the end at 1.5 s.
    overlay->ShowGlobalNotice("notice", 1.0f, 0.5f);
    Frames(25);
    EXPECT_TRUE(overlay->m_globalNotice->activeSelf()) << "it stays, then fades";
    Frames(10);
    EXPECT_FALSE(overlay->m_globalNotice->activeSelf());
}

TEST_F(HudSteps, TheExperienceBuffTipRunsItsRemainingTime) {
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_btnBuff && overlay->m_noUseTipPanel);
    // The click has to come before the list arrives: the tip is opened by the answer to the
    // player's own request.
    overlay->m_btnBuff->onClick.Invoke();  // the player asks for the buff list
    Deliver<net::ScRoleEffectList>([](net::ScRoleEffectList& m) {
        auto effect = net::PacketObject::Create<net::PEffect>();
        effect->id = 1;
        effect->remainTime = 125;
        m.effectList.push_back(effect);
    });
    auto tip = overlay->m_noUseTipPanel->GetComponent<items::ExpTipItem>();
    ASSERT_TRUE(tip && tip->m_rTime);
    EXPECT_TRUE(tip->m_rTime->gameObject()->parent()->activeSelf());
    EXPECT_EQ(tip->m_rTime->text(), util::TimeFunctions::GetTimeMarkedFromSec(125, true));
    // One whole second has passed, so 125 becomes 124. The extra tenth keeps the check clear of
    // the moment the second changes.
    Frames(22);  // 1.1 s
    EXPECT_EQ(tip->m_rTime->text(), util::TimeFunctions::GetTimeMarkedFromSec(124, true));
}

}  // namespace
}  // namespace guidetest
