// The union window and the union boss window from their templates, on the module's state as the server's
// messages leave it: the state lines' cap, the close countdown read from the stamp, the popularity of the top
// level, leaving the union, and the boss window for a member and in its settings panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "../items/BagFixture.h"
#include "TapTabs.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/time/Clock.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "stage/StageInfo.h"
#include "ui/window/Window_Alert.h"

namespace uniontest {
namespace {

namespace fs = std::filesystem;
using guild::Module_Union;
using guild::Window_Union;
using guild::Window_Unionboss;
using CEM = configxml::ConfigExtendedMethods;
template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

constexpr uint64_t kMe = 1, kOther = 2;

struct Label {
    const char* path;
    const char* text;
};

// Each label below `prefix` of the window's root shows its text.
void ExpectLabels(engine::GameObject& root, const std::string& prefix, std::span<const Label> labels) {
    for (const auto& label : labels) {
        const auto go = root.Find(prefix + label.path);
        const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
        ASSERT_TRUE(text) << label.path;
        EXPECT_EQ(text->text(), label.text) << label.path;
    }
}

class UnionWindowsTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        // Text table 242 answers "u<i>", 160 has the joining notice; the boss of difficulty 1 (1000 health) has boxes 1 (70 %) and 2 (40 %).
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = 242;
        t->text.emplace();
        for (int i = 0; i < 211; ++i) t->text->push_back(i == 77 || i == 81 ? "p{0}" : "u" + std::to_string(i));
        auto notices = std::make_shared<boot::ConfigText>();
        notices->ID = 160;
        notices->text = std::vector<std::string>{"{0} joined"};
        texts.items = {t, notices};
        stage::BossStageInfos bosses;
        bosses.name = "config_bossstageinfos";
        auto b = std::make_shared<stage::BossStageInfo>();
        b->ID = 1;
        b->diffcut = 1;
        b->bossHP = 1000;
        b->reward = std::vector<int32_t>{1, 2};
        bosses.items.push_back(b);
        guild::BossBoxRewards boxes;
        boxes.name = "config_bossboxrewards";
        for (auto [id, condition] : {std::pair{1, 70}, std::pair{2, 40}}) {
            auto box = std::make_shared<guild::BossBoxReward>();
            box->ID = id;
            box->condition = condition;
            box->boxPos = id;
            boxes.items.push_back(box);
        }
        guild::Sentiments tops;
        tops.name = "config_sentiments";
        for (int id = 1; id <= 5; ++id) {
            auto s = std::make_shared<guild::Sentiment>();
            s->ID = id;
            s->sentimentTop = 1000 * id;
            tops.items.push_back(s);
        }
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
                    std::make_shared<engine::ConfigTableAsset>(bosses.name, "BossStageInfo", CEM::ToXml(bosses)),
                    std::make_shared<engine::ConfigTableAsset>(boxes.name, "BossBoxReward", CEM::ToXml(boxes)),
                    std::make_shared<engine::ConfigTableAsset>(tops.name, "Sentiment", CEM::ToXml(tops))});
        for (const char* w : {"window_union", "window_unionboss"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / w, w);
        unions = Module_Union::instance();
        ASSERT_TRUE(unions);
    }
    // The own union of `level`, the player with `title`, a second member, the boss in `state`.
    void InUnion(int8_t title, int8_t level = 1, int8_t bossState = 0, int32_t opentime = 0, int8_t remaintimes = 0) {
        auto role = Make<net::ScRoleInfo>();
        role->role = Make<net::PRoleInfo>();
        role->role->roleId = kMe;
        role->role->level = 10;
        role->role->leagueID = 5;
        Deliver(role);
        auto m = Make<net::ScUnionInfo>();
        m->baseinfo = Make<net::PUnionInfo>();
        m->baseinfo->id = 5;
        m->baseinfo->unionname = "Wolves";
        m->baseinfo->level = level;
        m->baseinfo->playernum = 2;
        m->baseinfo->playertop = 30;
        m->baseinfo->sentimentnow = 300;
        m->detailinfo = Make<net::PUnionDetailInfo>();
        for (auto [id, t] : {std::pair<uint64_t, int8_t>{kMe, title}, {kOther, int8_t(title == 0 ? 2 : 0)}}) {
            auto p = Make<net::PUnionPlayer>();
            p->info = Make<net::PPlayerInfo>();
            p->info->roleId = id;
            p->info->name = id == kMe ? "me" : "other";
            p->title = t;
            m->detailinfo->player.push_back(p);
        }
        m->detailinfo->bossinfo = Make<net::PBossInfo>();
        m->detailinfo->bossinfo->bossid = 1;
        m->detailinfo->bossinfo->bossstate = bossState;
        m->detailinfo->bossinfo->opentime = opentime;
        m->detailinfo->bossinfo->remaintimes = remaintimes;
        m->detailinfo->bossinfo->remianblood = 1000;
        m->detailinfo->bossinfo->weektimes = 3;
        m->detailinfo->bossset = Make<net::PBossSet>();
        m->detailinfo->bossset->diffcuttop = 1;
        m->detailinfo->bossset->diffculttype = 1;
        m->detailinfo->bossset->bossautomatic = 1;
        m->detailinfo->bossset->openday = {1, 3, 5};
        m->detailinfo->bossset->opentime = 20 * 3600;
        m->onlyinfo = Make<net::PPlayerOnlyInfo>();
        Deliver(m);
        ASSERT_TRUE(unions->UnionBaseInfo() && unions->BossInfo());
    }
    void Notice(const std::string& name) {
        auto m = Make<net::ScPlayerAutomaticAdd>();
        auto p = Make<net::PUnionPlayer>();
        p->info = Make<net::PPlayerInfo>();
        p->info->roleId = 100 + notices++;
        p->info->name = name;
        p->title = 2;
        m->player.push_back(p);
        Deliver(m);
    }
    std::shared_ptr<Module_Union> unions;
    int notices = 0;
};

TEST_F(UnionWindowsTest, TheMainPanelKeepsAtMost201StateLinesAndCountsTheBossDownFromItsStamp) {
    InUnion(0, 1, 1, 100);
    auto w = OpenAndWait<Window_Union>(Window_Union::kName);
    Settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->m_haveGuild->activeSelf());
    EXPECT_FALSE(w->m_noGuild->activeSelf());
    EXPECT_TRUE(w->m_bossOpen->gameObject()->activeSelf());
    EXPECT_EQ(w->m_mainSentiment->text(), "p300/2000");

    // A frame of five seconds takes five seconds off, not one.
    const int32_t before = w->m_closeTimeNow;
    Frames(1, 5.0f);
    EXPECT_EQ(w->m_closeTimeNow, before - 5);
    Frames(1, 200.0f);
    EXPECT_EQ(w->m_closeTimeNow, 0);
    EXPECT_FALSE(w->m_bossOpen->gameObject()->activeSelf());
    EXPECT_TRUE(w->m_bossClose->gameObject()->activeSelf());

    Notice("first");
    ASSERT_EQ(w->m_dynamicMainObj.size(), 1u);
    const auto first = w->m_dynamicMainObj.front();
    for (int i = 0; i < 204; ++i) Notice("n" + std::to_string(i));
    EXPECT_EQ(w->m_dynamicMainObj.size(), Window_Union::kMaxStateLines + 1);
    EXPECT_EQ(w->m_dynamicBaseObj.size(), Window_Union::kMaxStateLines + 1);
    EXPECT_NE(w->m_dynamicMainObj.front(), first) << "the oldest line goes first";
    Frames(1);
    EXPECT_TRUE(first->destroyed());
}

TEST_F(UnionWindowsTest, TheTopLevelShowsPopularityAloneAndARemovedPresidentGoesStraightToNoUnion) {
    InUnion(0, 5);
    auto w = OpenAndWait<Window_Union>(Window_Union::kName);
    Settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_mainSentiment->text(), "p300");
    EXPECT_FLOAT_EQ(w->m_senValueBar->fillAmount(), 300.0f / 5000.0f);

    // A president with members gets the refusal; nothing is sent.
    ASSERT_TRUE(w->m_openGuildBtn->Click());
    EXPECT_TRUE(unions->m_inOtherPalne);
    Settle();
    ASSERT_TRUE(w->m_quitButton->Click());
    Settle();
    auto alert = ui::Window::GetOpenedWindow<ui::Window_Alert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->content->text(), "u71");
    alert->Hide(true);

    auto removed = Make<net::ScUnionBeExit>();
    removed->roleid = static_cast<int64_t>(kMe);
    Deliver(removed);
    Settle();
    EXPECT_TRUE(w->m_noGuild->activeSelf());
    EXPECT_FALSE(w->m_haveGuild->activeSelf());
    EXPECT_TRUE(w->m_dynamicMainObj.empty());
}

TEST_F(UnionWindowsTest, AMemberCannotOpenTheBossAndTheSettingsKeepTheWeeksLimit) {
    InUnion(2, 1, 0, 0, 1);
    auto boss = OpenAndWait<Window_Unionboss>(Window_Unionboss::kName);
    Settle();
    ASSERT_TRUE(boss);
    EXPECT_FALSE(boss->m_openBtn->gameObject()->activeSelf());
    EXPECT_TRUE(boss->m_enterBtn->gameObject()->activeSelf());
    EXPECT_FALSE(boss->m_enterBtn->interactable());
    EXPECT_EQ(boss->m_enterTxt->text(), "u193");
    EXPECT_FALSE(boss->m_settingGroup->activeSelf());
    EXPECT_EQ(boss->m_tip->text(), "u174") << "fought today: no countdown";
    EXPECT_FALSE(boss->m_downOpen);
    // The markers sit at their conditions on the bar.
    ASSERT_EQ(boss->m_rewardObj.size(), 2u);
    EXPECT_FLOAT_EQ(boss->m_rewardObj[1]->rectTransform()->anchoredPosition().x, Window_Unionboss::MarkerX(70));

    // The settings panel itself (a member never reaches it from the window): three days at most.
    boss->m_set.BossSetInfo();
    auto& set = boss->m_set;
    ASSERT_EQ(set.m_weekToggle.size(), 7u);
    set.m_weekToggle[5]->SetIsOn(true);
    EXPECT_EQ(set.m_openDay, (std::vector<int8_t>{1, 3, 5}));
    EXPECT_TRUE(set.m_weekToggle[5]->isOn()) << "the toggle stays on";
    EXPECT_FALSE(set.m_cancleBtn->interactable());
    set.m_weekToggle[0]->SetIsOn(false);
    set.m_weekToggle[5]->SetIsOn(false);
    set.m_weekToggle[5]->SetIsOn(true);
    EXPECT_EQ(set.m_openDay, (std::vector<int8_t>{3, 5, 6}));
    EXPECT_TRUE(set.m_cancleBtn->interactable());
    // Off and on again shows the saved days and time once more.
    set.m_automatic->SetIsOn(false);
    EXPECT_FALSE(set.m_weekPalne->activeSelf());
    set.m_automatic->SetIsOn(true);
    EXPECT_TRUE(set.m_weekToggle[0]->isOn());
    EXPECT_FALSE(set.m_weekToggle[5]->isOn());
}

// The four difficulties are one choice: a tap picks one, the others turn off and the pending difficulty follows.
TEST_F(UnionWindowsTest, ATapOnADifficultyPicksItAlone) {
    InUnion(0);
    unions->BossSet()->diffcuttop = 4;
    auto boss = OpenAndWait<Window_Unionboss>(Window_Unionboss::kName);
    Settle();
    ASSERT_TRUE(boss);
    ASSERT_TRUE(boss->m_settingBtn->Click());
    Settle();
    auto& set = boss->m_set;
    ASSERT_TRUE(set.m_panel->activeInHierarchy());
    ASSERT_EQ(set.m_diffectToggle.size(), 4u);
    EXPECT_TRUE(set.m_diffectToggle[0]->isOn()) << "the saved difficulty";
    std::vector<tabtest::Tab> tabs;
    for (int32_t d = 1; d <= 4; ++d)
        tabs.push_back({"difficulty " + std::to_string(d), set.m_diffectToggle[static_cast<std::size_t>(d - 1)],
                        [&set, d] { return set.m_diffcutType == d && set.m_cancleBtn->interactable() == (d != 1); }});
    tabtest::TapThroughTabs(tabs, [this](const std::function<bool()>& done) { return Until(done); });
}

// The boss window's fixed labels, written as it opens: the headers of its ranking and explanation panels among them.
TEST_F(UnionWindowsTest, TheBossWindowWritesItsFixedLabels) {
    InUnion(0);
    auto boss = OpenAndWait<Window_Unionboss>(Window_Unionboss::kName);
    Settle();
    ASSERT_TRUE(boss);
    const Label labels[] = {
        {"left/leftBottom_Btns/rank_Btn/rank_Txt", "u91"},
        {"rank_Panel/bg/titleBg/title_shadow", "u105"},
        {"rank_Panel/bg/title", "u105"},
        {"rank_Panel/bg/bg_frame/jifen_text", "u108"},
        {"dropInfo/info/title", "u90"},
        {"dropInfo/info/inner/rulestitle", "u109"},
        {"dropInfo/info/inner/rewardTitle", "u110"},
        {"tipsignsccced/success/signsucced/up_h/up", "u111"},
    };
    ExpectLabels(*boss->gameObject(), "", labels);
}

// The union window's fixed labels of its in-union panels, written as it opens, hidden panels included: the tab
// titles, the management buttons' two lines, the join-condition bars' captions and scale ends.
TEST_F(UnionWindowsTest, TheUnionWindowWritesTheFixedLabelsOfItsPanels) {
    InUnion(0);
    auto window = OpenAndWait<Window_Union>(Window_Union::kName);
    Settle();
    ASSERT_TRUE(window);
    const Label labels[] = {
        {"guildbaseinfo_plane/guildInfo_Panel/announcement_Panel/announcementTitle_Panel_Txt", "u24"},
        {"guildbaseinfo_plane/guildInfo_Panel/state_Panel/stateTitle_Panel_Txt", "u25"},
        {"guildbaseinfo_plane/guildInfo_Panel/details_Panel/progressRect/nextLevel_Txt", "u32"},
        {"guildbaseinfo_plane/guildManage_Panel/modifyAnnouncement_Btn/modifyAnnouncement_Txt", "u24"},
        {"guildbaseinfo_plane/guildManage_Panel/modifyAnnouncement_Btn/modifyAnnouncement_Txt_02", "u45"},
        {"guildbaseinfo_plane/guildManage_Panel/joinCondition_Btn/joinCondition_Txt", "u46"},
        {"guildbaseinfo_plane/guildManage_Panel/joinCondition_Btn/joinCondition_Txt_02", "u189"},
        {"guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn/applicationInfo_Txt", "u48"},
        {"guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn/applicationInfo_Txt_02", "u189"},
        {"joinCondition_Panel/joinConditionBar/joinCondition_Txt", "u18"},
        {"joinCondition_Panel/autoJoinConditionBar/autoJoinCondition_Txt", "u20"},
        {"joinCondition_Panel/joinConditionBar/conditionScale_01", "u21"},
        {"joinCondition_Panel/joinConditionBar/conditionScale_11", "u22"},
        {"joinCondition_Panel/autoJoinConditionBar/conditionScale_01", "u21"},
        {"joinCondition_Panel/autoJoinConditionBar/conditionScale_11", "u22"},
        {"announcement_Panel/bg/equip_prop/top/equipinfo", "u23"},
        {"characterDetails_panel/isfriend/compare_Btn/compare_text", "u41"},
        {"characterDetails_panel/isfriend/delete_Btn/delete_text", "u42"},
    };
    ExpectLabels(*window->gameObject(), "haveGuild/", labels);
}

// A closed boss with no automatic opening ahead (the server's seconds to the opening are 0) stays closed however long
// the window shows it: its countdown never runs down to an opening. One with an opening ahead opens at its time.
TEST_F(UnionWindowsTest, OnlyACountdownThatRunsDownOpensTheBoss) {
    // The boss's record came a while before the window opens.
    InUnion(0, 1, 0, 0, 0);
    Frames(1, 5.0f);
    auto boss = OpenAndWait<Window_Unionboss>(Window_Unionboss::kName);
    Settle();
    ASSERT_TRUE(boss);
    Frames(1, 5.0f);
    EXPECT_EQ(unions->BossInfo()->bossstate, 0);
    EXPECT_TRUE(boss->m_openBtn->gameObject()->activeSelf()) << "the president may still open it";
    EXPECT_FALSE(boss->m_enterBtn->gameObject()->activeSelf());

    InUnion(0, 1, 0, 3, 0);
    boss->SetRight();
    Frames(1, 2.0f);
    EXPECT_EQ(unions->BossInfo()->bossstate, 0);
    Frames(1, 2.0f);
    EXPECT_EQ(unions->BossInfo()->bossstate, 1) << "its opening time came";
    EXPECT_TRUE(boss->m_enterBtn->gameObject()->activeSelf());
    EXPECT_FALSE(boss->m_openBtn->gameObject()->activeSelf());
}

}  // namespace
}  // namespace uniontest
