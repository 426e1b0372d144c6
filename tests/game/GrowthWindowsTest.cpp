// The growth windows and the item requests of the composed client against the development server started here:
// the attribute, skill and awakening windows open from the home's buttons through the window router, do their work
// against the server and close back to the home; a wanted card opens its emergency stage; the NPC requests of the
// awakening module are answered and kept.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "boot/config/ConfigManager.h"
#include "StepUntil.h"
#include "core/Platform.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/global/Window_Announcement.h"
#include "features/global/Module_Announcement.h"
#include "ui/UIAtlasTarget.h"
#include "features/growth/AwakeChart.h"
#include "features/growth/AwakeInfo.h"
#include "features/growth/Module_Awake.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/Window_Awake.h"
#include "features/growth/Window_Skill.h"
#include "features/home/HomeIcons.h"
#include "features/home/Level_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/login/Module_Login.h"
#include "features/npc/NpcTypeID.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/player/Window_Attribute.h"
#include "level/Level.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "tools/client/Navigation.h"
#include "ui/ColorGroup.h"
#include "ui/widgets/DisplayComponents.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using home::HomeIcons;

class GrowthAgainstDevServer : public clienttest::DevServerTest {};

TEST_F(GrowthAgainstDevServer, TheGrowthWindowsOpenFromTheHomeDoTheirWorkAndCloseBackHome) {
    MakeRole([](devserver::Role& r) {
        r.level = 3;  // six attribute points; skill rows up to level 3
        r.exp = 300;
        r.coin = 5000;
    });
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    auto player = player::Module_Player::instance();
    const auto press = [](HomeIcons icon) { ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(icon)].Invoke(); };

    // The attribute page: one point on power, saved through the confirmation; the server takes it.
    press(HomeIcons::Role);
    auto attribute = run.Shown<player::Window_Attribute>();
    ASSERT_TRUE(attribute) << "the role button opens the attribute page";
    ASSERT_EQ(player->roleInfo()->attrPoint, 6);
    // With points left the points' node plays its call to spend them.
    ASSERT_TRUE(attribute->m_pointsAnim);
    EXPECT_TRUE(attribute->m_pointsAnim->GetCurrentAnimatorStateInfo(0).IsName("ui_attribute_normal"));
    auto& powerRow = attribute->m_rows[player::Window_Attribute::Power];
    ASSERT_TRUE(powerRow.plus && attribute->m_saveBtn && attribute->m_saveConfirm);
    ASSERT_TRUE(powerRow.plus->Click());
    ASSERT_TRUE(attribute->m_saveBtn->Click());
    ASSERT_TRUE(attribute->m_saveConfirm->Click());
    ASSERT_TRUE(run.RunUntil([&] { return player->roleInfo()->attrPoint == 5; }));
    const auto& attrs = player::Module_Attribute::instance()->attrInfo();
    ASSERT_TRUE(attrs && !attrs->power.empty());
    EXPECT_EQ(attrs->power[0], 21);
    ASSERT_TRUE(run.Close(attribute));
    // Once closed, the page no longer answers the module: a point spent elsewhere shows no toast of the page's.
    const auto toasts = ClientRun::Toasts(this);
    ASSERT_TRUE(player::Module_Attribute::instance()->SendAddAttr(1, 0, 0));
    ASSERT_TRUE(run.RunUntil([&] { return player->roleInfo()->attrPoint == 4; }));
    run.Frame();
    EXPECT_EQ(std::count(toasts->begin(), toasts->end(), "Points spent."), 0) << "the closed page stays quiet";

    // The skill window: the long sword's first skill raised from its slot's detail.
    press(HomeIcons::Skill);
    auto skills = run.Shown<growth::Window_Skill>();
    ASSERT_TRUE(skills) << "the skill button opens the skill window";
    const auto level = [](int32_t id) {
        auto m = growth::Module_Skill::instance();
        if (!m || !m->skillInfo()) return -1;
        for (const auto& s : m->skillInfo()->skills)
            if (s->skillId == id) return static_cast<int32_t>(s->level);
        return -1;
    };
    std::shared_ptr<engine::GameObject> slot;
    ASSERT_TRUE(run.RunUntil([&] {
        slot = skills->gameObject()->Find("sword/position_01/frame_01/skill_slot(Clone)");
        return slot && level(101) == 1;
    }));
    ASSERT_TRUE(slot->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(skills->upBtn && skills->upBtn->Click());
    ASSERT_TRUE(run.RunUntil([&] { return level(101) == 2; }));
    ASSERT_TRUE(run.Close(skills));

    // The awakening: the entry window's counters, the skill tree, its first point activated from the detail panel
    // for gold; the second is priced in diamonds, the third in skill beads the role does not hold.
    press(HomeIcons::Awake);
    auto entry = run.Shown<growth::Window_Awakeinit>();
    ASSERT_TRUE(entry) << "the awakening button opens the entry window";
    ASSERT_TRUE(entry->numberPanel && entry->numberPanel->skillCoin);
    EXPECT_EQ(entry->numberPanel->skillCoin->text(), "0");
    ASSERT_TRUE(entry->skill && entry->skill->Click());
    auto tree = run.Shown<growth::Window_Awake>();
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->_numberPanel && tree->_numberPanel->isInit);
    // The chart's point labels face the home's awakening camera.
    std::shared_ptr<ui::Board> board;
    ASSERT_TRUE(run.RunUntil([&] {
        const auto chart = growth::AwakeHandle::current();
        if (!chart) return false;
        for (const auto& [layer, points] : chart->Points)
            for (const auto& p : points ? points->Points : decltype(points->Points){})
                if (const auto label = p ? p->Label() : nullptr; label && label->transform()->parent())
                    board = label->transform()->parent()->gameObject()->GetComponent<ui::Board>();
        return board != nullptr;
    })) << "a point with a billboard on its label";
    const auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    ASSERT_TRUE(home && home->awakeCamera);
    EXPECT_EQ(board->camera.lock(), home->awakeCamera);
    auto awake = growth::Module_Awake::instance();
    const auto point = [](int32_t id) { return boot::ConfigManager::Get<growth::AwakeInfo>(id); };
    awake->DispatchModuleEvent(growth::Module_Awake::ShowSkillOpenPanel, point(1), int32_t{0});
    ASSERT_TRUE(tree->_skillAwake && tree->_skillAwake->opened);
    EXPECT_FALSE(tree->_numberPanel->isInit) << "hidden while the detail is open";
    const uint32_t gold = player->coinCount();
    ASSERT_TRUE(tree->_skillAwake->awakeButton->Click());
    ASSERT_TRUE(run.RunUntil([&] { return awake->Check(1); }));
    EXPECT_TRUE(tree->_numberPanel->isInit);
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == gold - 100; }));
    const uint32_t diamonds = player->gemCount();
    awake->RequestAwakeSkill(2);
    ASSERT_TRUE(run.RunUntil([&] { return awake->Check(2); }));
    EXPECT_TRUE(run.RunUntil([&] { return player->gemCount() == diamonds - 20; }));
    awake->RequestAwakeSkill(3);
    ASSERT_TRUE(run.RunUntil([&] {
        const auto served = game->log();
        return std::find(served.begin(), served.end(), "awakening point 3: 4") != served.end();
    }));
    EXPECT_FALSE(awake->Check(3)) << "no skill beads held";
    // The detail of the activated point: its button greyed and named so; the bead-priced point's price in the
    // not-enough colour of the colour group.
    const auto detail = tree->_skillAwake;
    awake->DispatchModuleEvent(growth::Module_Awake::ShowSkillOpenPanel, point(1), int32_t{-1});
    ASSERT_TRUE(detail->opened);
    EXPECT_FALSE(detail->awakeButton->interactable());
    EXPECT_FLOAT_EQ(detail->awakeButton->GetComponent<engine::Image>()->saturation(), 0.0f) << "greyed";
    EXPECT_EQ(detail->buttonText->text(), "Activated");
    detail->Close();
    awake->DispatchModuleEvent(growth::Module_Awake::ShowSkillOpenPanel, point(3),
                               awake->CheckAwakeState(point(3).get()));
    ASSERT_TRUE(detail->opened);
    EXPECT_EQ(detail->costNum->color(), ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, false));
    EXPECT_EQ(detail->costNum->text().find('<'), std::string::npos) << "a plain count: " << detail->costNum->text();
    detail->Close();
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return !tree->actived() && entry->actived(); })) << "back to the entry window";
    EXPECT_TRUE(entry->numberPanel->isInit);
    ASSERT_TRUE(run.Close(entry));
}

// The attribute, skill, awakening and notice windows opened from the home show the sample's texts and pictures:
// no missing text entry, no picture or atlas the update server lacks.
TEST_F(GrowthAgainstDevServer, TheGrowthAndNoticeWindowsShowTheirTextsAndPictures) {
    MakeRole([](devserver::Role&) {});
    std::vector<std::string> log;
    core::Platform::log.Set([&log](core::LogSeverity, const std::string& line) { log.push_back(line); });
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    const auto press = [](HomeIcons icon) { ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(icon)].Invoke(); };
    const auto text = [](const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    };

    press(HomeIcons::Role);
    auto attribute = run.Shown<player::Window_Attribute>();
    ASSERT_TRUE(attribute);
    EXPECT_EQ(text(attribute, "bg/biaoti/text1"), "Attributes");
    EXPECT_EQ(text(attribute, "right/ll_suxingkuang/liliang"), "Power");
    EXPECT_EQ(text(attribute, "center/2_Panel/info/frame_Text"), "Give back every spent point?");
    EXPECT_EQ(text(attribute, "center/2_Panel/info/equiped/Text"), "Reset") << "the reset panel's confirm button";
    // Each row's description is its own entry: none is read as the tail of the one before.
    EXPECT_EQ(text(attribute, "right/jq_suxingkuang/content"),
              "Technique: a base attribute, and the points spent on it raise the fighting attributes.");
    EXPECT_EQ(text(attribute, "right/tl_suxingkuang/content").rfind("Energy: ", 0), 0u);
    EXPECT_EQ(text(attribute, "right/zd_frame/bjl_shuxingkuang/content").rfind("Critical rate: ", 0), 0u)
        << "the critical rate row";
    EXPECT_EQ(text(attribute, "right/zd_frame/bjsh_shuxingkuang/content").rfind("Critical damage: ", 0), 0u);
    EXPECT_EQ(text(attribute, "bg/xiafangblack/xiafangwenzi"), "Level up to earn more points.") << "none to spend";
    ASSERT_TRUE(run.RunUntil([&] { return attribute->m_roleImage->sprite() != nullptr; })) << "the role's picture";
    ASSERT_TRUE(run.Close(attribute));

    press(HomeIcons::Skill);
    auto skills = run.Shown<growth::Window_Skill>();
    ASSERT_TRUE(skills);
    std::shared_ptr<engine::Image> icon;
    ASSERT_TRUE(run.RunUntil([&] {
        const auto img = skills->gameObject()->Find("sword/position_01/frame_01/skill_slot(Clone)/icon/img");
        icon = img ? img->GetComponent<engine::Image>() : nullptr;
        return icon && !icon->spriteName().empty();
    })) << "the first skill's icon";
    EXPECT_EQ(icon->spriteName(), "skill_sword_combo");
    EXPECT_EQ(text(skills, "title/title_01"), "Skills");
    // The combo's detail: what it does at this level and the next, and what the next level costs.
    const auto slot = skills->gameObject()->Find("sword/position_01/frame_01/skill_slot(Clone)");
    ASSERT_TRUE(slot && slot->GetComponent<engine::Button>());
    ClientRun::Press(slot->GetComponent<engine::Button>());
    ASSERT_TRUE(run.RunUntil([&] { return skills->detail_panel->activeInHierarchy(); }));
    const std::string desc = skills->skillDesc->text();
    EXPECT_EQ(desc.rfind("Three quick cuts of the longsword for ", 0), 0u) << desc;
    EXPECT_NE(desc.find("Next level: "), std::string::npos) << desc;
    EXPECT_EQ(desc.find('{'), std::string::npos) << desc;
    EXPECT_TRUE(skills->consumeTran->activeSelf());
    EXPECT_NE(skills->expendCoin->text().find("100"), std::string::npos) << "level 2's gold";
    EXPECT_FALSE(skills->expendSkillPoint->text().empty());
    // The seven tabs as a player taps them: each shows its own skills' container in the sword's panel alone, and the
    // module follows the tab.
    ClientRun::Press(skills->closeDetailBtn);
    EXPECT_FALSE(skills->detail_panel->activeSelf()) << "the detail's close button hides it";
    std::vector<tabtest::Tab> tabs;
    for (int32_t t = 0; t < 7; ++t)
        tabs.push_back({"tab " + std::to_string(t + 1), skills->toggles[static_cast<std::size_t>(t)], [&skills, t] {
                            const auto m = growth::Module_Skill::instance();
                            for (int32_t other = 0; other < 7; ++other) {
                                const auto container =
                                    skills->sword_panel->FindChild("position_0" + std::to_string(other + 1));
                                if (!container || container->activeSelf() != (other == t)) return false;
                            }
                            return m && m->currentSkillType == static_cast<growth::SkillType>(t + 1);
                        }});
    tabtest::TapThroughTabs(tabs, [&run](const std::function<bool()>& done) { return run.RunUntil(done); });
    ASSERT_TRUE(run.Close(skills));

    press(HomeIcons::Awake);
    auto entry = run.Shown<growth::Window_Awakeinit>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry, "xin_Btn/xin_Txt"), "Heart");
    EXPECT_EQ(text(entry, "ti_Btn/ti_Btn"), "Energy");
    EXPECT_EQ(text(entry, "propNumber_Panel/xinhun_Txt"), "Heart soul");
    ASSERT_TRUE(run.Close(entry));

    press(HomeIcons::Notice);
    auto notice = run.Shown<global::Window_Announcement>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(text(notice, "title"), "Notice");
    EXPECT_EQ(text(notice, "tabs/active/Label"), "Events");
    // Events and notices as a player taps them: each shows its own list alone and its first bulletin (the server
    // sends two events and one notice).
    const auto bulletins = global::Module_Announcement::instance();
    ASSERT_TRUE(bulletins && !bulletins->NoticeList().empty());
    ASSERT_EQ(bulletins->ActiveList().size(), 2u);
    const auto page = [&](bool events) {
        return [&, events] {
            const auto& list = events ? bulletins->ActiveList() : bulletins->NoticeList();
            const bool first = list.empty()
                                   ? !notice->m_detail->activeSelf()
                                   : notice->m_detail->activeSelf() &&
                                         notice->m_titleText->text() == "\xE3\x80\x80" + list.front().activeyTitle;
            return notice->m_activeView->gameObject()->activeSelf() == events &&
                   notice->m_noticeView->gameObject()->activeSelf() != events && first;
        };
    };
    tabtest::TapThroughTabs({{"events", notice->m_activeTab, page(true)},
                             {"notices", notice->m_noticeTab, page(false)}},
                            [&run](const std::function<bool()>& done) { return run.RunUntil(done); });
    // The first event's page: its caption, the paragraphs either side of the katana's picture, whose tap shows the
    // katana's tip, and the button that goes to the wishing well.
    ASSERT_TRUE(run.TapOn(notice->m_activeTab->gameObject()));
    ASSERT_TRUE(run.RunUntil([&] { return notice->m_titleText->text() == "\xE3\x80\x80Wishing week"; }));
    EXPECT_TRUE(notice->m_caption->gameObject()->activeSelf());
    EXPECT_EQ(notice->m_caption->text(), "Every day");
    EXPECT_NE(notice->m_body1->text().find("a draw may bring a katana"), std::string::npos) << notice->m_body1->text();
    EXPECT_NE(notice->m_body2->text().find("Tap the katana"), std::string::npos) << notice->m_body2->text();
    ASSERT_TRUE(notice->m_bodyImg->activeSelf());
    const auto katana = notice->m_bodyImg->GetComponent<ui::UIAtlasTarget>();
    ASSERT_TRUE(katana);
    EXPECT_EQ(katana->sprite(), "weapon_katana_01");
    EXPECT_EQ(notice->pictureItem(), 1002);
    EXPECT_TRUE(notice->m_goBtn->gameObject()->activeSelf());
    ASSERT_TRUE(run.Close(notice));

    core::Platform::log.Reset();
    for (const char* fault : {"index out of range", "failed. ", "this id can not"})
        for (const auto& line : log) EXPECT_EQ(line.find(fault), std::string::npos) << line;
}

TEST_F(GrowthAgainstDevServer, AWantedCardOpensItsEmergencyStageAndTheNpcRequestsAreKept) {
    const uint64_t roleId = MakeRole([](devserver::Role&) {});
    ASSERT_NE(roleId, 0u);
    // Two more wanted cards in the role's bag (a new role holds one), as the server keeps it.
    auto bag = store.LoadState(roleId, "bag");
    ASSERT_TRUE(bag);
    store.SaveState(roleId, "bag", *bag + "900 601 2 0 0 0 0 0 0 0 0 0\n");
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto equip = items::Module_Equip::instance();
    auto player = player::Module_Player::instance();
    ASSERT_TRUE(run.RunUntil([&] { return player->GetCount(601) == 3; }));
    equip->SendUseChaseProp(equip->GetProp(uint64_t{900}));
    auto campaign = chase::Module_Chase::instance();
    ASSERT_TRUE(run.RunUntil([&] {
        const auto& list = campaign->emergencyList();
        return std::any_of(list.begin(), list.end(), [](const auto& t) { return t && t->taskId() == 21; });
    }));
    EXPECT_TRUE(run.RunUntil([&] { return player->GetCount(601) == 2; })) << "one card used up";
    const auto kept = store.LoadState(roleId, "campaign");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("task 21 "), std::string::npos) << *kept;

    // Perfusion fills the first star (120) in two and starts the second; activation names the companion.
    std::vector<std::shared_ptr<net::ScNpcPerfusion>> perfusions;
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<growth::Module_Awake>>(
                                              this, &perfusions,
                                              [&perfusions](core::ModuleEventOf<growth::Module_Awake>& e) {
                                                  if (auto m = std::dynamic_pointer_cast<net::ScNpcPerfusion>(e.msg))
                                                      perfusions.push_back(
                                                          std::static_pointer_cast<net::ScNpcPerfusion>(m->Clone()));
                                              }));
    auto awake = growth::Module_Awake::instance();
    for (int i = 0; i < 2; ++i) {
        awake->Request_NpcPerfusion(npc::NpcTypeID::WishNpc);
        ASSERT_TRUE(run.RunUntil([&] { return perfusions.size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(perfusions[0]->result, 0);
    EXPECT_EQ(perfusions[0]->starLv, 1);
    EXPECT_EQ(perfusions[0]->startExp, 60u);
    EXPECT_EQ(perfusions[1]->starLv, 2);
    EXPECT_EQ(perfusions[1]->startExp, 0u);
    awake->Request_NpcPerfusion(npc::NpcTypeID::HorseCarNpc);
    ASSERT_TRUE(run.RunUntil([&] { return perfusions.size() == 3; }));
    EXPECT_EQ(perfusions[2]->result, 1) << "not a town NPC";
    awake->Request_NpcActive(npc::NpcTypeID::WishNpc, true);
    ASSERT_TRUE(run.RunUntil([&] { return awake->activeNpc == npc::NpcTypeID::WishNpc; }));
    core::EventManager::RemoveTarget(this);
    const auto npcs = store.LoadState(roleId, "growth.npc");
    ASSERT_TRUE(npcs);
    EXPECT_NE(npcs->find("active 4\n"), std::string::npos) << *npcs;
    EXPECT_NE(npcs->find("npc 4 2 0\n"), std::string::npos) << *npcs;
}

// A won stage whose experience crosses a level: the server raises the role (three points) and the settlement shows
// the level-up beside the result.
TEST_F(GrowthAgainstDevServer, AWonStageThatCrossesALevelShowsTheLevelUpOnTheSettlement) {
    const uint64_t roleId = MakeRole([](devserver::Role& r) { r.exp = 90; });  // level 2 starts at 100
    ASSERT_NE(roleId, 0u);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto player = player::Module_Player::instance();
    ASSERT_EQ(player->level(), 1);
    battleui::AutoFight fight({});
    bool levelUpShown = false, closed = false;
    std::string before, now;
    std::map<std::string, std::string> rows;  // each row's before and now, by its path below the summary
    ASSERT_TRUE(StepUntil(
        [&] {
            if (auto w = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
                !levelUpShown && w && w->actived() && w->m_uplvPanel && w->m_uplvPanel->activeSelf()) {
                levelUpShown = true;
                if (w->beforeLv) before = w->beforeLv->text();
                if (w->currentLv) now = w->currentLv->text();
                for (const char* row : {"qiannengdian", "liliang", "jiqiao", "tili"})
                    for (const char* side : {"/Text", "/Text1"}) {
                        const auto t = w->m_uplvPanel->Find(std::string(row) + side);
                        const auto text = t ? t->GetComponent<engine::Text>() : nullptr;
                        rows[std::string(row) + side] = text ? text->text() : "<none>";
                    }
                // The summary's close is a tap on itself, which Escape presses: the settlement stays.
                closed = tools::CloseTop().closed && !w->m_uplvPanel->activeSelf() && w->actived();
            }
            fight.Step();
            return fight.done();
        },
        [&run] { run.Frame(); }, std::chrono::seconds(240)));
    EXPECT_TRUE(levelUpShown) << "the settlement's level-up summary";
    EXPECT_EQ(before, "1");
    EXPECT_EQ(now, "2");
    EXPECT_EQ(rows["qiannengdian/Text"], "0");
    EXPECT_EQ(rows["qiannengdian/Text1"], "3") << "the level's three points";
    for (const char* row : {"liliang/Text", "liliang/Text1", "jiqiao/Text", "jiqiao/Text1", "tili/Text", "tili/Text1"})
        EXPECT_NE(rows[row].find_first_of("0123456789"), std::string::npos) << row << ": " << rows[row];
    EXPECT_TRUE(closed) << "its close button puts the summary away";
    EXPECT_EQ(player->level(), 2);
    EXPECT_EQ(player->roleInfo()->expr, 90u + 50 + 20) << "the stage's experience and that of its first stars";
    EXPECT_EQ(player->roleInfo()->attrPoint, 3);
    EXPECT_FALSE(player->isLevelUp) << "shown once";
    const auto served = game->log();
    EXPECT_NE(std::find(served.begin(), served.end(), "role " + std::to_string(roleId) + " reaches level 2"),
              served.end());
}

}  // namespace
