// The union module against the server's messages: notices and their chat lines, member order, titles,
// applications, popularity, and the union boss's boxes, fight, closing and new boss.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/time/Clock.h"
#include "features/chat/Module_Chat.h"
#include "features/union/Module_Union.h"
#include "level/battle/Module_Team.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Records.h"
#include "stage/StageInfo.h"

namespace featuretest {
namespace {

using CEM = configxml::ConfigExtendedMethods;
using guild::EnumActiveState;
using guild::Module_Union;
template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

// The login in SetUp gives the player this role id, and Enter lists a member with the same id.
// That match lets the tests tell the client's own title from those of members 8 and 9, so other
// test members need different ids.
constexpr uint64_t kMe = 7;

// A test normally calls Enter to put the client in a union, feeds server messages through _Packet,
// then checks three outputs: the union module's own state, the lines in the chat module, and the
// recorded events and toasts. No server or window takes part.
class UnionModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        chat = core::Module::Create<chat::Module_Chat>("module_chat");
        unions = core::Module::Create<Module_Union>("module_union");
        Listen<Module_Union>(&events);
        Listen<global::Module_Global>(&toasts);
        LoadUnionTables();
        // The role id has to be known before Enter runs, because the member list that arrives
        // there contains the client itself.
        auto role = Make<net::ScRoleInfo>();
        role->role = Make<net::PRoleInfo>();
        role->role->roleId = kMe;
        player->_Packet_999(*role);
    }
    void TearDown() override {
        // The listeners hold raw pointers to the events and toasts vectors of this fixture. They
        // were bound under `this`, so they are dropped here, before the vectors are destroyed; an
        // event raised later would otherwise write into freed memory.
        core::EventManager::RemoveEventListener(this);
        FeatureTest::TearDown();
    }
    // Records the GLOBAL events of module M in `into`. An EventShowMessage carrying a string is
    // stored as that text, which is why a test can compare toasts.back() with "t128"; anything
    // else is stored under its event name. The pointer form of any_cast gives null for another
    // type instead of throwing.
    template <class M>
    void Listen(std::vector<std::string>* into) {
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(this, into, [into](core::ModuleEventOf<M>& e) {
                const auto* text = std::any_cast<std::string>(&e.param1);
                into->push_back(text && std::string(e.moduleEvent) == "EventShowMessage" ? *text
                                                                                         : std::string(e.moduleEvent));
            }));
    }
    // Notice texts "n<i>:{0}" (index 6 empty), toasts "t<i>", the boss of difficulty 1 with 1000 health and boxes
    // 1 (30 %) and 2 (80 %), difficulty 2 with 2000.
    void LoadUnionTables() {
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        auto notices = std::make_shared<boot::ConfigText>();
        notices->ID = 160;
        notices->text.emplace();
        // The index is part of the text, so a chat line shows which notice was chosen and what
        // filled the placeholder: "n8:2" is notice 8 with the value 2.
        for (int i = 0; i < 12; ++i) notices->text->push_back(i == 6 ? "" : "n" + std::to_string(i) + ":{0}");
        auto toast = std::make_shared<boot::ConfigText>();
        toast->ID = 242;
        toast->text.emplace();
        // Runs up to index 213, the highest toast a test expects. A shorter list would leave the
        // refusal in ApplicationsFollowTheAnswers without its text.
        for (int i = 0; i < 214; ++i) toast->text->push_back("t" + std::to_string(i));
        texts.items = {notices, toast};
        stage::BossStageInfos bosses;
        bosses.name = "config_bossstageinfos";
        for (int d = 1; d <= 2; ++d) {
            auto b = std::make_shared<stage::BossStageInfo>();
            b->ID = d;
            // The health differs per difficulty (1000 and 2000), so a test can tell from the
            // number alone which row was read.
            b->bossHP = 1000 * d;
            b->reward = std::vector<int32_t>{1, 2};
            bosses.items.push_back(b);
        }
        guild::BossBoxRewards boxes;
        boxes.name = "config_bossboxrewards";
        for (auto [id, condition] : {std::pair{1, 30}, std::pair{2, 80}}) {
            auto b = std::make_shared<guild::BossBoxReward>();
            b->ID = id;
            b->condition = condition;
            boxes.items.push_back(b);
        }
        // The tables are written to XML and loaded through the ConfigManager, so the module finds
        // them by lookup and the field mapping is exercised too.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
             std::make_shared<engine::ConfigTableAsset>(bosses.name, "BossStageInfo", CEM::ToXml(bosses)),
             std::make_shared<engine::ConfigTableAsset>(boxes.name, "BossBoxReward", CEM::ToXml(boxes))});
    }
    // The defaults describe an online member of level 1 without popularity; state 0 means offline.
    // The name is "p" plus the role id, which makes the expected chat text predictable, such as
    // "n0:p10".
    static std::shared_ptr<net::PUnionPlayer> Member(uint64_t roleId, int8_t title, int64_t sentiment = 0,
                                                     int8_t level = 1, int8_t state = 1) {
        auto m = Make<net::PUnionPlayer>();
        m->info = Make<net::PPlayerInfo>();
        m->info->roleId = roleId;
        m->info->name = "p" + std::to_string(roleId);
        m->info->level = level;
        m->info->state = state;
        m->title = title;
        m->sentiment = sentiment;
        return m;
    }
    // The union with the client as `title`, members 8 and 9, and a boss of difficulty 1 in `state`.
    void Enter(int8_t title, int8_t bossState = 1, int32_t blood = 1000, std::vector<std::string> notices = {}) {
        auto m = Make<net::ScUnionInfo>();
        m->baseinfo = Make<net::PUnionInfo>();
        m->baseinfo->id = 5;
        m->baseinfo->unionname = "Wolves";
        m->baseinfo->level = 3;
        m->detailinfo = Make<net::PUnionDetailInfo>();
        m->detailinfo->player = {Member(kMe, title), Member(8, 2), Member(9, 2)};
        m->detailinfo->bossinfo = Make<net::PBossInfo>();
        m->detailinfo->bossinfo->bossid = 1;
        m->detailinfo->bossinfo->bossstate = bossState;
        m->detailinfo->bossinfo->remianblood = blood;
        m->detailinfo->bossset = Make<net::PBossSet>();
        // The chosen difficulty (2) is deliberately one above the highest unlocked (1). The
        // closing test relies on this: the kill raises the top to 2, and the new boss is then
        // built from difficulty 2.
        m->detailinfo->bossset->diffcuttop = 1;
        m->detailinfo->bossset->diffculttype = 2;
        m->onlyinfo = Make<net::PPlayerOnlyInfo>();
        // The order given is the order sent, so the first text stands for the newest notice.
        for (const auto& text : notices) {
            auto n = Make<net::PUnionNotice>();
            n->type = 0;
            n->str = text;
            m->notice.push_back(n);
        }
        unions->_Packet(*m);
    }
    std::vector<uint64_t> Order() const {
        std::vector<uint64_t> ids;
        for (const auto& m : unions->m_unionPlayer()) ids.push_back(m->info->roleId);
        return ids;
    }
    // The recorded lists grow through the whole test, set-up included. Clear the list first when
    // only the events of a later step should count.
    int Count(const std::vector<std::string>& list, const std::string& name) const {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }
    // Takes the role id and the account id separately, so that a test can give them different
    // values and notice when one is used for the other.
    static std::shared_ptr<net::PPlayerInfo> Applicant(uint64_t roleId, uint32_t accId) {
        auto a = Make<net::PPlayerInfo>();
        a->roleId = roleId;
        a->accId = accId;
        return a;
    }

    std::shared_ptr<chat::Module_Chat> chat;
    std::shared_ptr<Module_Union> unions;
    std::vector<std::string> events, toasts;
};

TEST_F(UnionModuleTest, NoticesGoToTheHistoryAndTheUnionChat) {
    Enter(2, 0, 1000, {"A", "B", "C"});
    ASSERT_EQ(unions->m_unionDynamic().size(), 3u);
    EXPECT_EQ(unions->m_unionDynamic()[0]->str, "C");  // the server's newest first, stored oldest first
    EXPECT_EQ(unions->m_unionDynamic()[2]->str, "A");
    EXPECT_EQ(unions->inUnion(), 2);

    // A notice with an empty text is kept but writes nothing.
    events.clear();
    unions->SetUnionNotice(guild::UnionNoticeType::NoticeChange, "");
    unions->SetNoticeType(guild::UnionNoticeType::NoticeChange, "");
    // The two calls together add one entry, 3 to 4, while the chat and the events stay untouched.
    EXPECT_EQ(unions->m_unionDynamic().size(), 4u);
    EXPECT_TRUE(chat->m_unionChat.empty());
    EXPECT_EQ(Count(events, Module_Union::EventUnionSysUpdate), 0);

    // The replay tells the windows of each written notice but adds no chat line.
    unions->SetAllNotice();
    // Four notices are stored but one has no text, which leaves three events. The count is exact
    // because the list was cleared before the empty notice was set.
    EXPECT_EQ(Count(events, Module_Union::EventUnionSysUpdate), 3);
    EXPECT_TRUE(chat->m_unionChat.empty());

    // A new member is a new line.
    auto added = Make<net::ScPlayerAutomaticAdd>();
    added->player = {Member(10, 2)};
    unions->_Packet(*added);
    ASSERT_EQ(chat->m_unionChat.size(), 1u);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n0:p10");
    // Enter leaves playernum unset, so the 4 comes from the three members it lists plus the new
    // one.
    EXPECT_EQ(unions->UnionBaseInfo()->playernum, 4);

    // Level changes write their direction with the new level.
    auto level = Make<net::ScUnionLevelChange>();
    // Enter set level 3, so 2 is a fall and picks text 8. The second packet repeats 2 against a
    // stored 2 and picks text 7: an equal level does not count as a fall.
    level->level = 2;
    unions->_Packet(*level);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n8:2");
    level->level = 2;
    unions->_Packet(*level);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n7:2");
    // Spent popularity sets the level and the popularity and writes what was spent, in 64 bits.
    auto spent = Make<net::ScUnionSentimentExpend>();
    spent->level = 3;
    spent->sentimentnow = 40;
    // 2^33 is 8589934592. Its low 32 bits are all zero, so a value cut to 32 bits would show up as
    // 0 in the chat line.
    spent->expendsentiment = int64_t{1} << 33;
    events.clear();
    unions->_Packet(*spent);
    EXPECT_EQ(unions->UnionBaseInfo()->level, 3);
    EXPECT_EQ(unions->UnionBaseInfo()->sentimentnow, 40);
    EXPECT_EQ(Count(events, Module_Union::EventUnionSentimntExpend), 1);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n11:8589934592");
    EXPECT_EQ(Module_Union::SetUnionLevelTxt(0), "");
    EXPECT_EQ(Module_Union::SetUnionLevelTxt(6), "");
}

TEST_F(UnionModuleTest, MembersAreOrderedOnlineFirstByPopularityThenLevel) {
    // Online are 5 (popularity 20), 3 and 2 (both 10, levels 8 and 3); offline are 4 (99) and 1
    // (50). The tie at 10 is settled by the higher level, and even 99 does not lift an offline
    // member above an online one, giving 5, 3, 2, 4, 1.
    Module_Union::PlayerList list = {Member(1, 2, 50, 9, 0), Member(2, 2, 10, 3), Member(3, 2, 10, 8),
                                     Member(4, 2, 99, 1, 0), Member(5, 2, 20, 1)};
    std::vector<uint64_t> ids;
    for (const auto& m : Module_Union::ListSort(list)) ids.push_back(m->info->roleId);
    EXPECT_EQ(ids, (std::vector<uint64_t>{5, 3, 2, 4, 1}));

    // Popularity above 32 bits is kept whole and reorders the members.
    Enter(2);
    auto s = Make<net::ScPlayerSentimentChange>();
    s->playerid = 9;
    // The low 32 bits are zero again. Cut short, the popularity would equal the 0 of the others
    // and member 9 would have no reason to move to the front.
    s->sentiment = int64_t{5} << 32;
    unions->_Packet(*s);
    EXPECT_EQ(unions->GetUnionPlayer(9)->sentiment, int64_t{5} << 32);
    EXPECT_EQ(Order().front(), 9u);
}

TEST_F(UnionModuleTest, AnotherMembersTitleLeavesTheOwnTitleAlone) {
    Enter(1);
    auto t = Make<net::ScPlayerTitleChange>();
    t->roleid = 8;
    // Title 0 is the president, so this also changes the president's name in the base info. The
    // client keeps title 1.
    t->title = 0;
    unions->_Packet(*t);
    EXPECT_EQ(unions->GetUnionPlayer(8)->title, 0);
    EXPECT_EQ(unions->UnionBaseInfo()->presidentname, "p8");
    EXPECT_EQ(unions->inUnion(), 1);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n2:p8");

    // The own demotion drops the applications a manager saw.
    auto apply = Make<net::ScUnionApplyNotice>();
    apply->playerinfo = {Applicant(20, 3)};
    unions->_Packet(*apply);
    ASSERT_EQ(unions->m_unionApply().size(), 1u);
    // The same packet object is reused for the client's own role, going from title 1 to 2. The
    // cast is needed because the packet's id is signed and kMe is not.
    t->roleid = static_cast<int64_t>(kMe);
    t->title = 2;
    unions->_Packet(*t);
    EXPECT_EQ(unions->inUnion(), 2);
    EXPECT_TRUE(unions->m_unionApply().empty());
    // A member ignores applications.
    unions->_Packet(*apply);
    EXPECT_TRUE(unions->m_unionApply().empty());
}

TEST_F(UnionModuleTest, ApplicationsFollowTheAnswers) {
    Enter(0);
    auto apply = Make<net::ScUnionApplyNotice>();
    apply->playerinfo = {Applicant(20, 3), Applicant(21, 4), Applicant(20, 3)};
    unions->_Packet(*apply);
    EXPECT_EQ(unions->m_unionApply().size(), 2u);  // the repeated applicant once

    auto solve = Make<net::ScUnionApplySolve>();
    solve->type = 0;
    solve->playerid = {20};
    // Result 2 is a refusal and leaves both applicants listed; result 1 removes applicant 20, so
    // the list goes from 2 to 1.
    solve->result = 2;
    unions->_Packet(*solve);
    EXPECT_EQ(toasts.back(), "t213") << "a refusal of its own, not a debug word";
    EXPECT_EQ(unions->m_unionApply().size(), 2u);
    solve->result = 1;
    unions->_Packet(*solve);
    EXPECT_EQ(toasts.back(), "t211") << "its own sentence, not the founder's";
    EXPECT_EQ(unions->m_unionApply().size(), 1u);

    // An application runs out by the applicant's role id (a 64-bit id, never cut to the account's 32 bits).
    auto overdue = Make<net::ScUnionApplyOverdue>();
    overdue->playerid = 4;  // the account id of role 21
    unions->_Packet(*overdue);
    EXPECT_EQ(unions->m_unionApply().size(), 1u);
    overdue->playerid = 21;
    unions->_Packet(*overdue);
    EXPECT_TRUE(unions->m_unionApply().empty());
    // Two overdue packets were sent but one event is expected, so the id that matched no applicant
    // raises none.
    EXPECT_EQ(Count(events, Module_Union::EventUnionApplyOverdue), 1);
}

TEST_F(UnionModuleTest, AFailedApplicationGivesBackItsTry) {
    auto refresh = Make<net::ScUnionRefresh>();
    // Id 3 appears at indexes 0 and 2 on purpose. UpdateInfo returns the last match, 2, and the
    // failed application below must reset the state of that entry while index 0 keeps its 1.
    for (int64_t id : {3, 4, 3}) {
        auto r = Make<net::PRefreshInfo>();
        r->refreshinfo = Make<net::PUnionInfo>();
        r->refreshinfo->id = id;
        r->state = 1;
        refresh->refreshinfo.push_back(r);
    }
    unions->_Packet(*refresh);
    EXPECT_EQ(Module_Union::UpdateInfo(3, unions->m_refrshList), 2);
    EXPECT_EQ(Module_Union::UpdateInfo(9, unions->m_refrshList), -1);
    unions->AddUnion(0, 3);
    EXPECT_EQ(unions->m_lossTimes, 0);
    EXPECT_EQ(unions->ApplyUnionList, std::vector<int64_t>{3});
    auto failed = Make<net::ScUnionAdd>();
    failed->result = 7;
    failed->unionid = 3;
    unions->_Packet(*failed);
    // The counter stood at 0 after applying and returns to 1 here, and the union leaves the list
    // of pending applications.
    EXPECT_EQ(unions->m_lossTimes, 1);
    EXPECT_TRUE(unions->ApplyUnionList.empty());
    EXPECT_EQ(unions->m_refrshList[2]->state, 0);
    EXPECT_EQ(unions->m_refrshList[0]->state, 1);
    EXPECT_EQ(toasts.back(), "t136");
}

TEST_F(UnionModuleTest, BoxesOpenAtTheirShareOfTheBossHealth) {
    struct Case {
        int8_t state;
        int32_t blood;
        std::vector<int32_t> opened;
        EnumActiveState box1, box2;
    };
    // A box is reached when blood * 100 <= condition * full health. For box 1 that is 300 * 100 =
    // 30000 against 30 * 1000 = 30000, so 300 just opens it and 301 does not. Box 2 needs 800 or
    // less. With the boss state 0 both are NotPick, even at 0 health and with box 1 already taken.
    for (const Case& c : {Case{1, 300, {}, EnumActiveState::CanPick, EnumActiveState::CanPick},
                          Case{1, 301, {}, EnumActiveState::NotPick, EnumActiveState::CanPick},
                          Case{1, 300, {1}, EnumActiveState::AlreadPick, EnumActiveState::CanPick},
                          Case{0, 0, {1}, EnumActiveState::NotPick, EnumActiveState::NotPick}}) {
        Enter(2, c.state, c.blood);
        // Set after Enter, whose packet brings its own player info, and before BossConfigInfo, so
        // that the box states are worked out with the taken boxes in place.
        unions->m_onlyInfo()->rewardid = c.opened;
        unions->BossConfigInfo();
        EXPECT_EQ(unions->m_boxStae().at(1), c.box1) << c.blood;
        EXPECT_EQ(unions->m_boxStae().at(2), c.box2) << c.blood;
    }
}

TEST_F(UnionModuleTest, TheFightEndsWithBoundedHurtAndTheCloseUnlocksTheNextBoss) {
    Enter(0, 1, 1000);
    // A fight the player did not ask for starts nothing.
    auto kill = Make<net::ScUnionBossKill>();
    unions->_Packet(*kill);
    EXPECT_FALSE(unions->EnterBossTask);
    EXPECT_EQ(toasts.back(), "t128");

    // The result: no cooldown once the boss is down, the player's damage never above the boss's health.
    unions->m_thisHurt = 5000;
    auto over = Make<net::ScUnionBossOver>();
    over->cooltime = 60;
    over->remiablood = 0;
    unions->_Packet(*over);
    EXPECT_EQ(unions->m_onlyInfo()->cooltime, 0);
    EXPECT_EQ(unions->m_onlyInfo()->hurt, 1000);
    EXPECT_EQ(unions->BossInfo()->remianblood, 0);
    unions->SendGetEnd(static_cast<int32_t>(level::battle::PVEOverState::RoleDead));
    // The cap of 1000 applies to the hurt kept in the player info. The raw m_thisHurt still holds
    // 5000 after the end of a fight in which the role died.
    EXPECT_EQ(unions->m_thisHurt, 5000);

    // A box is listed once however often it is taken.
    auto box = Make<net::ScBossBoxGet>();
    box->id = 1;
    unions->_Packet(*box);
    unions->_Packet(*box);
    EXPECT_EQ(unions->m_onlyInfo()->rewardid, std::vector<int32_t>{1});

    // Killed at the highest difficulty: the next one opens up; the new boss is the chosen difficulty in full.
    unions->SetNewBoss();  // open: nothing changes
    EXPECT_EQ(unions->BossInfo()->bossid, 1);
    auto close = Make<net::ScUnionBossClose>();
    // No health left means the boss was killed. Its id 1 equals the unlocked top of 1, so the top
    // moves to 2.
    close->remiablood = 0;
    unions->_Packet(*close);
    EXPECT_EQ(unions->BossSet()->diffcuttop, 2);
    EXPECT_EQ(unions->BossInfo()->remaintimes, 1);
    EXPECT_EQ(chat->m_unionChat.back()->content, "n10:");
    unions->SetNewBoss();
    EXPECT_EQ(unions->BossInfo()->bossid, 2);
    EXPECT_EQ(unions->BossInfo()->remianblood, 2000);
    // The taken box 1 is replaced by a single 0, which matches neither box id. With the new boss
    // at 2000 of 2000 health, box 1 is therefore back to NotPick.
    EXPECT_EQ(unions->m_onlyInfo()->rewardid, std::vector<int32_t>{0});
    EXPECT_EQ(unions->m_boxStae().at(1), EnumActiveState::NotPick);
}

}  // namespace
}  // namespace featuretest
