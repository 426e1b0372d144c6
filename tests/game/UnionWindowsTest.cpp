// The union screens in the composed client against the development server: the home's union button opens the
// union window without a union, the create tab founds one with the name that passed the checks, a second player
// joins it, both see each other among its members, and the main panel's boss button opens the boss window; the
// boss opens by itself at the time the president set in its settings, the client enters it from the boss window and
// fells it in its stage, and once it closes the boxes the fighter reached and did not open arrive by mail, their gold
// collected into the balance.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "StepUntil.h"
#include "TapTabs.h"
#include "devserver/GamePlayer.h"
#include "engine/scene/GameObject.h"
#include "features/global/Module_Announcement.h"
#include "devserver/Answers.h"
#include "features/battleui/AutoFight.h"
#include "features/chat/FriendRows.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/home/Window_Home.h"
#include "features/mail/Module_Mailbox.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "ui/UIAtlasTarget.h"
#include "net/messages/Group05_System.h"
#include "level/Level.h"
#include "net/messages/Group24_Union.h"
#include "stage/levels/Level_PVE.h"
#include "ui/Shown.h"
#include "ui/window/Window_Alert.h"

namespace {

using guild::Module_Union;
using guild::Window_Union;
using guild::Window_Unionboss;

using UnionWindowsAgainstDevServer = clienttest::DevServerClient;

std::string TextAt(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    const auto go = root ? root->Find(path) : nullptr;
    const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
}

TEST_F(UnionWindowsAgainstDevServer, TwoPlayersFoundAndJoinAUnionAndSeeEachOtherAmongItsMembers) {
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(unions && me && me->roleInfo());
    ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); })) << ServedLog();

    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/union"));
    auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(RunUntil([&] { return w->m_noGuild->activeSelf() && !w->m_haveGuild->activeSelf(); }));
    ASSERT_TRUE(w->m_createBtn && w->m_createBtn->Click());
    EXPECT_TRUE(w->m_createPlane->activeSelf());
    EXPECT_FALSE(w->m_recommendPlane->activeSelf());
    EXPECT_TRUE(w->m_expendDemand->activeSelf());
    EXPECT_EQ(w->m_demandText->text(), std::to_string(unions->createUnionInfo[0]->price));
    // The server asks no diamonds for a union: no "0 Diamonds" requirement shows.
    EXPECT_EQ(unions->createUnionInfo[1]->price, 0u);
    EXPECT_FALSE(w->m_expendIcon->activeSelf());

    // The checked name is the one founded, even when the field changes before the player confirms.
    w->m_createText->SetText("Wolves");
    ASSERT_TRUE(Tap(w, "noGuild/create_Panel/create_Btn"));
    auto alert = Shown<ui::Window_Alert>();
    ASSERT_TRUE(alert) << ServedLog();
    w->m_createText->SetText("Changed");
    Press(alert->m_confirmBtn);
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
    EXPECT_EQ(unions->UnionBaseInfo()->unionname, "Wolves");
    ASSERT_TRUE(RunUntil([&] { return w->m_haveGuild->activeSelf() && w->m_mainPlane->activeSelf(); }));
    EXPECT_FALSE(w->m_noGuild->activeSelf());
    EXPECT_EQ(w->m_mainName->text(), "Wolves");
    EXPECT_EQ(w->m_playerNowTop->text(), "1/" + std::to_string(unions->UnionBaseInfo()->playertop));

    // A second player finds the union by its id and joins it at once (the union takes members of any level).
    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    const int64_t id = unions->UnionBaseInfo()->id;
    bob.Send<net::CsUnionSelect>([&](net::CsUnionSelect& m) {
        m.name = std::to_string(id);
        m.type = Window_Union::SearchType(m.name);
    });
    const auto found = bob.Next<net::ScUnionSelect>();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->baseinfo.size(), 1u);
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) {
        m.unionid = id;
        m.type = 0;
    });
    const auto joined = bob.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->detailinfo);
    EXPECT_EQ(joined->result, 0);
    bool seesMe = false;
    for (const auto& m : joined->detailinfo->player)
        if (m && m->info && m->info->roleId == me->roleInfo()->roleId) seesMe = m->title == 0;
    EXPECT_TRUE(seesMe) << "the second player's member list holds the president";

    // The client's members tab lists both, the president's row with its badge.
    ASSERT_TRUE(RunUntil([&] { return unions->IsUnionMember(rb); })) << ServedLog();
    ASSERT_TRUE(Tap(w, "haveGuild/main_Panel/rightBottom/management_Btn"));
    EXPECT_TRUE(w->m_guildBasePlane->activeSelf());
    EXPECT_TRUE(w->m_playerPlane->activeSelf());
    EXPECT_TRUE(unions->m_inOtherPalne);
    ASSERT_TRUE(RunUntil([&] { return w->shownMembers().size() == 2; }));
    bool bobListed = false;
    for (const auto& m : w->shownMembers()) bobListed = bobListed || (m && m->info && m->info->roleId == rb);
    EXPECT_TRUE(bobListed);
    const auto rows = w->m_memberList->gameObject()->Find("Content");
    ASSERT_TRUE(rows);
    std::string names;
    RunUntil([&] {
        names.clear();
        for (int i = 0; i < rows->transform()->childCount(); ++i) {
            const auto row = rows->transform()->GetChild(i)->gameObject();
            if (row->activeSelf() && row->name() != "Item") names += TextAt(row, "0/name_Txt") + ";";
        }
        return names.find("bob;") != std::string::npos;
    });
    EXPECT_NE(names.find("bob;"), std::string::npos) << names;
    EXPECT_NE(names.find(me->roleInfo()->roleName + ";"), std::string::npos) << names;

    // The return closes the members first and keeps the window; the boss button opens the boss window.
    w->OnReturnInline();
    EXPECT_FALSE(w->m_guildBasePlane->activeSelf());
    EXPECT_FALSE(unions->m_inOtherPalne);
    EXPECT_TRUE(w->actived());
    ASSERT_TRUE(Tap(w, "haveGuild/main_Panel/stage01Off_Btn"));
    auto boss = Shown<Window_Unionboss>();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->m_bossName->text(), "Stone warden");
    EXPECT_TRUE(boss->m_openBtn->gameObject()->activeSelf()) << "the president may open the boss";
    // The ranking: the server lists both members, the client first; its own row shows the first place's icon,
    // not a number.
    ASSERT_TRUE(Tap(boss, "left/leftBottom_Btns/rank_Btn"));
    const auto place = boss->m_selfRank->Find("rank_img");
    ASSERT_TRUE(place);
    ASSERT_TRUE(RunUntil([&] { return place->activeSelf(); })) << ServedLog();
    const auto icon = place->GetComponent<ui::UIAtlasTarget>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sprite(), "ui_bordland_ranklevel_01");
    EXPECT_FALSE(boss->m_selfRank->Find("rank_txt")->activeSelf());
    EXPECT_FALSE(boss->m_selfRank->Find("unrank")->activeSelf());
    EXPECT_TRUE(boss->m_settingGroup->activeSelf());
}

// Both tab rows as a player taps them: each tab shows its panel alone, a tap on the tab that is on keeps it, and
// leaving the search tab clears the union it found.
TEST_F(UnionWindowsAgainstDevServer, TheUnionTabsSwitchWithOneTapAndLeavingTheSearchClearsIt) {
    devservertest::Player bob(game->port());
    ASSERT_TRUE(bob.Enter(store, "bob"));
    bob.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Hawks"; });
    const auto founded = bob.Next<net::ScUnionCreate>();
    ASSERT_TRUE(founded && founded->result == 0 && founded->baseinfo) << ServedLog();
    const int64_t hawks = founded->baseinfo->id;

    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return unions && !unions->createUnionInfo.empty(); })) << ServedLog();
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/union"));
    const auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(RunUntil([&] { return w->m_noGuild->activeSelf(); }));
    const auto until = [this](const std::function<bool()>& done) { return RunUntil(done); };
    const auto only = [](const std::shared_ptr<engine::GameObject>& mine,
                         std::initializer_list<std::shared_ptr<engine::GameObject>> panels) {
        for (const auto& p : panels)
            if (!p || p->activeSelf() != (p == mine)) return false;
        return true;
    };
    const auto noUnion = {w->m_recommendPlane, w->m_searchPlane, w->m_createPlane};
    const auto cleared = [&] { return unions->selectUnionList.empty() && w->shownSearched().empty(); };
    tabtest::TapThroughTabs(
        {{"recommend", w->m_reconnedBtn, [&] { return only(w->m_recommendPlane, noUnion) && cleared(); }},
         {"search", w->m_selectBtn,
          [&] { return only(w->m_searchPlane, noUnion) && cleared() && w->m_selectTxt->text().empty(); },
          [&] {
              w->m_selectTxt->SetText(std::to_string(hawks));
              ASSERT_TRUE(Tap(w, "noGuild/search_Panel/search_Btn"));
              ASSERT_TRUE(RunUntil([&] { return w->shownSearched().size() == 1; })) << ServedLog();
          }},
         {"create", w->m_createBtn,
          [&] { return only(w->m_createPlane, noUnion) && w->m_expendDemand->activeSelf() && cleared(); }}},
        until);
    if (HasFailure()) return;
    // A search answer outside found and not found (the development server gives no other) reads as a refusal.
    const auto toasts = clienttest::ClientRun::Toasts(this);
    w->SelectResult(2);
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "The search could not be made");
    core::EventManager::RemoveTarget(this);

    unions->CreateUnion("Kites");
    ASSERT_TRUE(RunUntil([&] { return w->m_haveGuild->activeSelf() && w->m_mainPlane->activeSelf(); })) << ServedLog();
    ASSERT_TRUE(Tap(w, "haveGuild/main_Panel/guildInfo_Btn"));
    const auto info = {w->m_baseInfo, w->m_playerPlane, w->m_managerSetPlane};
    tabtest::TapThroughTabs(
        {{"info", w->m_infoBtn, [&] { return only(w->m_baseInfo, info) && w->m_baseName->text() == "Kites"; }},
         {"members", w->m_playerBtn, [&] { return only(w->m_playerPlane, info) && w->shownMembers().size() == 1; }},
         {"management", w->m_managerBtn, [&] { return only(w->m_managerSetPlane, info); }}},
        until);
}

TEST_F(UnionWindowsAgainstDevServer, ThePresidentSchedulesTheBossInWholeMinutesAndDissolvesTheUnionAlone) {
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return unions && !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Owls");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() && unions->BossSet(); })) << ServedLog();
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    // The router with a label (the home's boss mark): the union window opens the boss window on its own.
    global::Module_Announcement::instance()->OpenWindow(29, 1);
    auto boss = Shown<Window_Unionboss>();
    ASSERT_TRUE(boss) << ServedLog();
    EXPECT_FALSE(unions->OpenBossWindow);

    // The settings: automatic opening on days 1 and 7 at a time that is not a whole minute.
    ASSERT_TRUE(Tap(boss, "right/rightBottom_Btn/setting_Btn"));
    auto& set = boss->m_set;
    ASSERT_TRUE(set.m_panel->activeSelf() && set.m_automatic && set.m_timeBar && set.m_weekToggle.size() == 7u);
    EXPECT_FALSE(set.m_cancleBtn->interactable());
    set.m_automatic->SetIsOn(true);
    EXPECT_TRUE(set.m_cancleBtn->interactable());
    set.m_weekToggle[0]->SetIsOn(true);
    set.m_weekToggle[6]->SetIsOn(true);
    // The week's group shows its days; its own text, the union search's empty answer, shows nowhere among them.
    ASSERT_TRUE(ui::IsShown(set.m_weekPalne));
    for (const auto& t : set.m_panel->GetComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled()) {
            EXPECT_NE(t->text(), "Nothing found") << t->gameObject()->name();
        }
    set.m_timeBar->SetValue(30599);
    EXPECT_EQ(set.m_timeTxt->text(), "8:29");
    Press(set.m_saveBtn);
    ASSERT_TRUE(RunUntil([&] { return unions->BossSet()->bossautomatic == 1; })) << ServedLog();
    EXPECT_EQ(unions->BossSet()->opentime, 30540);
    EXPECT_EQ(unions->BossSet()->openday, (std::vector<int8_t>{1, 7}));
    ASSERT_TRUE(RunUntil([&] { return !set.m_panel->activeSelf(); }));
    // Undo brings back what was saved.
    Press(boss->m_settingBtn);
    set.m_weekToggle[6]->SetIsOn(false);
    EXPECT_TRUE(set.m_cancleBtn->interactable());
    Press(set.m_cancleBtn);
    EXPECT_EQ(set.m_openDay, (std::vector<int8_t>{1, 7}));
    EXPECT_FALSE(set.m_cancleBtn->interactable());
    EXPECT_TRUE(set.m_weekToggle[6]->isOn());

    // Back in the union window, a president alone leaves by dissolving the union.
    boss->OnReturnInline();
    auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Tap(w, "haveGuild/main_Panel/guildInfo_Btn"));
    EXPECT_TRUE(w->m_baseInfo->activeSelf());
    EXPECT_EQ(w->m_baseName->text(), "Owls");
    ASSERT_TRUE(Tap(w, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/quit_Btn"));
    auto alert = Shown<ui::Window_Alert>();
    ASSERT_TRUE(alert);
    Press(alert->m_confirmBtn);
    ASSERT_TRUE(RunUntil([&] { return unions->inUnion() == -1 && w->m_noGuild->activeSelf(); })) << ServedLog();
    EXPECT_FALSE(w->m_haveGuild->activeSelf());
    EXPECT_TRUE(w->m_recommendPlane->activeSelf());
}

TEST_F(UnionWindowsAgainstDevServer, AnApplicationWaitsInTheManagementPanelAndItsRowsAddTakesTheApplicantIn) {
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return unions && !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Foxes");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
    // Every application waits for a manager's answer.
    unions->SetUnionLevel(1, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo()->automatic == 1; })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = unions->UnionBaseInfo()->id; });
    ASSERT_TRUE(RunUntil([&] { return unions->m_unionApply().size() == 1; })) << ServedLog();

    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/union"));
    auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(RunUntil([&] { return w->m_haveGuild->activeSelf() && w->m_mainPlane->activeSelf(); }));
    ASSERT_TRUE(Tap(w, "haveGuild/main_Panel/rightBottom/management_Btn"));
    ASSERT_TRUE(w->m_managerBtn && w->m_managerBtn->Click()) << "the management tab";
    ASSERT_TRUE(Tap(w, "haveGuild/guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn"));
    ASSERT_TRUE(w->m_applyPlane->activeSelf());
    // The applicant's row: the application row of the friend lists in its union form.
    const auto rows = w->m_applyList->gameObject()->Find("Content");
    ASSERT_TRUE(rows);
    std::shared_ptr<engine::GameObject> row;
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < rows->transform()->childCount(); ++i) {
            const auto r = rows->transform()->GetChild(i)->gameObject();
            if (r->activeSelf() && r->name() != "Item" && TextAt(r, "0/name") == "bob") row = r->Find("0");
        }
        return row != nullptr;
    }));
    EXPECT_EQ(TextAt(row, "ID"), std::to_string(rb));
    ASSERT_TRUE(row->GetComponent<chat::ApplyFriendInfo>());
    Press(row->Find("add")->GetComponent<engine::Button>());
    ASSERT_TRUE(RunUntil([&] { return unions->IsUnionMember(rb); })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return unions->m_unionApply().empty() && !w->m_applyPlane->activeSelf(); }))
        << "the panel closes with its last application";
}

TEST_F(UnionWindowsAgainstDevServer, TheBossOpensAtThePresidentsTimeAndAFightersUnopenedBoxesArriveByMail) {
    // The server's clock, moved by the test; set before any union exists, whose schedule reads it.
    // Shared with the server, which may read it until it stops.
    const auto offset = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [offset, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(offset->load()); });
    // The server's time stands here until the test moves it; the boss's hour is reckoned from it.
    const auto stood = std::chrono::system_clock::now();
    ASSERT_TRUE(LogIn());
    const auto unions = Module_Union::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(RunUntil([&] { return unions && me && !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Bears");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() && unions->BossSet(); })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = unions->UnionBaseInfo()->id; });
    ASSERT_TRUE(bob.Next<net::ScUnionAdd>());
    ASSERT_TRUE(RunUntil([&] { return unions->IsUnionMember(rb); })) << ServedLog();

    // Every day at the whole minute after next, server-local time.
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    global::Module_Announcement::instance()->OpenWindow(29, 1);
    auto boss = Shown<Window_Unionboss>();
    ASSERT_TRUE(boss) << ServedLog();
    ASSERT_TRUE(Tap(boss, "right/rightBottom_Btn/setting_Btn"));
    auto& set = boss->m_set;
    set.m_automatic->SetIsOn(true);
    for (const auto& day : set.m_weekToggle) day->SetIsOn(true);
    const int64_t local = std::chrono::duration_cast<std::chrono::seconds>(stood.time_since_epoch()).count() +
                          static_cast<int32_t>(devserver::ServerSettings()->serverTimeDiff);
    const int32_t at = static_cast<int32_t>((local % 86400 / 60 + 2) * 60 % 86400);
    set.m_timeBar->SetValue(static_cast<float>(at));
    Press(set.m_saveBtn);
    ASSERT_TRUE(RunUntil([&] { return unions->BossSet()->bossautomatic == 1 && unions->BossSet()->opentime == at; }))
        << ServedLog();
    EXPECT_EQ(unions->BossSet()->openday.size(), 7u);
    ASSERT_TRUE(RunUntil([&] { return boss->m_tip->gameObject()->activeSelf(); })) << "the opening countdown shows";
    const int32_t wait = unions->BossInfo()->opentime;
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 121);  // two minutes away, and a second's rounding between the test's clock and the server's
    EXPECT_EQ(unions->BossInfo()->bossstate, 0);

    // Its time comes on the server: the boss opens in the window, and the client may enter.
    *offset = wait + 2;
    ASSERT_TRUE(RunUntil([&] {
        return unions->BossInfo()->bossstate == 1 && boss->m_enterBtn->gameObject()->activeSelf() &&
               boss->m_enterBtn->interactable();
    })) << ServedLog();
    const int32_t full = unions->BossInfo()->remianblood;
    // While it is open the settings wait, and the president reads so.
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(Tap(boss, "right/rightBottom_Btn/setting_Btn"));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "The boss is open: settings wait");
    core::EventManager::RemoveTarget(this);

    // The client enters from the window and fights the boss in its stage through the combat window's pads; the
    // server's clock follows the fight's, and the damage the stage reports each second is all the server takes.
    Press(boss->m_enterBtn);
    std::shared_ptr<stage::Level_PVE> fight;
    ASSERT_TRUE(RunUntil([&] {
        fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
        return fight && !level::Level::loading && fight->player();
    })) << "the boss's stage loads\n"
        << ServedLog();
    EXPECT_TRUE(unions->EnterBossTask);
    EXPECT_TRUE(unions->m_bossOpen() && unions->m_inUnionPve());
    const int64_t entered = offset->load();
    const double start = client->eng.clock().timeAsDouble();
    battleui::AutoFight::Thumbs held;
    std::shared_ptr<battleui::Window_Settlement> settlement;
    ASSERT_TRUE(StepUntil(
        [&] {
            *offset = entered + static_cast<int64_t>(client->eng.clock().timeAsDouble() - start);
            settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (settlement && settlement->actived() && settlement->bgBtn && settlement->bgBtn->interactable())
                return true;
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            if (hud && fight == level::Level::current && !fight->isPVEFinish())
                battleui::AutoFight::DrivePads(*hud, *fight, held);
            return false;
        },
        [this] { Frame(); }, std::chrono::seconds(240)))
        << "fought to the settlement\n"
        << ServedLog();
    // The union boss's own result: the won panel with the client's damage.
    ASSERT_TRUE(settlement->m_bossWin && settlement->m_bossWin->activeSelf()) << ServedLog();
    EXPECT_FALSE(settlement->win_Panel->activeSelf());
    // What the client reported is the fight's own damage, and the server's health is what it left.
    const int32_t dealt = unions->lastTime();
    EXPECT_GE(dealt, full) << "the boss fell to the client's blows";
    EXPECT_EQ(unions->m_thisHurt, dealt);
    EXPECT_EQ(settlement->m_myWinHurt->text(), std::to_string(full)) << "the damage shown is at most the boss's health";
    EXPECT_EQ(ServedLog().find(", more than "), std::string::npos) << "no report of the honest fight was refused";
    ASSERT_TRUE(RunUntil([&] { return unions->BossInfo()->bossstate == 0 && unions->BossInfo()->remaintimes == 1; }))
        << ServedLog();
    EXPECT_EQ(unions->BossInfo()->remianblood, 0);

    // The closed boss no longer offers its boxes: the client finds all three by mail and collects their gold.
    const auto mailbox = mail::Module_Mailbox::instance();
    ASSERT_TRUE(mailbox);
    std::shared_ptr<net::PMail> rewards;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& m : mailbox->allMails())
            if (m && m->title == "Union boss rewards") rewards = m;
        return rewards != nullptr;
    })) << ServedLog();
    uint32_t gold = 0;
    for (const auto& item : rewards->attachment) gold += item->itemTypeId == 1 ? item->num : 0;
    EXPECT_EQ(gold, 600u);
    const uint32_t before = me->coinCount();
    mailbox->SendGetOneAttachment(rewards->mailId);
    ASSERT_TRUE(RunUntil([&] { return me->coinCount() == before + gold; })) << ServedLog();
}

}  // namespace
