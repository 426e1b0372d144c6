// The friend window from its template bundle: the search number's checks, the friend cap guarding applying and
// agreeing, the delete confirmation naming the player it deletes, and the rows' friend-point buttons; the player
// rows every list uses, filled once at the frame's late step, and the application rows in both forms.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatFixture.h"
#include "StepUntil.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Window_Friend.h"
#include "features/union/Module_Union.h"
#include "features/welfare/Module_Active.h"
#include "level/battle/Module_Match.h"
#include "net/messages/Group24_Union.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;
using chat::Window_Friend;

// Runs the real window against the real template, so child names and paths in these tests have to
// match the bundle. The row tests at the end build their rows by hand and need no open window.
class FriendWindowTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {200, 216, 221, 222}) texts.items.push_back(TextTable(table));
        // Entry 10 is the delete confirmation. It is replaced by a short pattern with a
        // placeholder, so that a test can tell which name was filled in.
        auto friendTexts = Texts(Module_Friend::kTexts);
        (*friendTexts->text)[10] = "remove {0}?";
        texts.items.push_back(friendTexts);
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_friend", "window_friend");
        Drain();
    }
    // Opening the window sends requests and may toast by itself. Both are thrown away after a few
    // frames, so a test sees just what its own steps cause.
    std::shared_ptr<Window_Friend> Open() {
        auto w = OpenAndWait<Window_Friend>(Window_Friend::kName);
        Frames(3);
        Drain();
        toasts.clear();
        return w;
    }
    // The cell of the list's row showing position i, or null.
    static std::shared_ptr<engine::GameObject> Row(const std::shared_ptr<ui::ScrollView>& view, int i) {
        // Rows are named after the position they show, and the cell is their child named 0. An
        // inactive row counts as absent, because it may be a leftover that shows nothing at the
        // moment. Each step tolerates null, which lets callers poll before the list is built.
        const auto content = view && view->content() ? view->content()->gameObject() : nullptr;
        const auto row = content ? content->Find(std::to_string(i)) : nullptr;
        return row && row->activeSelf() ? row->Find("0") : nullptr;
    }
    // A missing row or child reads as not shown, the same as a hidden one.
    static bool Shown(const std::shared_ptr<engine::GameObject>& row, const char* child) {
        const auto go = row ? row->Find(child) : nullptr;
        return go && go->activeSelf();
    }
};

TEST_F(FriendWindowTest, TheSearchNumberMustBeDigitsThatNameAnAccount) {
    auto w = Open();
    ASSERT_TRUE(w && w->select_Id);
    // Switching the tab sends a request of its own. It is read here so that it is not mistaken for
    // the search in the first case below.
    w->addFriend->SetIsOn(true);
    EXPECT_EQ(NextRequest(), net::CsFriendRecommend::kID) << "the add-friend tab asks for recommendations";
    // Two checks with two toasts: 218:15 for input that is empty or holds anything but digits,
    // 218:14 for digits that do not fit 32 bits. 9999999999 has as many digits as the largest
    // accepted number, 4294967295, so the value decides and not the length. Leading zeros are
    // dropped: 0042 searches for 42.
    const struct {
        const char* input;
        const char* toast;  // none: the search is sent
        uint32_t account;
    } cases[] = {
        {"", "218:15", 0},
        {"12a4", "218:15", 0},
        {"a1234", "218:15", 0},
        {"-12", "218:15", 0},
        {"12345678901", "218:14", 0},
        {"9999999999", "218:14", 0},
        {"4294967295", nullptr, 4294967295u},
        {"0042", nullptr, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        toasts.clear();
        w->select_Id->SetText(c.input);
        w->select_Btn->Click();
        if (c.toast) {
            EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
            EXPECT_EQ(w->select_Id->text(), "") << "a refused number is cleared";
            EXPECT_TRUE(NothingSent());
        } else {
            EXPECT_TRUE(toasts.empty());
            nettest::Bytes payload;
            EXPECT_EQ(NextRequest(&payload), net::CsFriendSearch::kID);
            EXPECT_EQ(payload, Request<net::CsFriendSearch>([&](net::CsFriendSearch& m) { m.accountId = c.account; }));
        }
    }
}

TEST_F(FriendWindowTest, AtEightyFriendsApplyingAndAgreeingOnlyToast) {
    auto w = Open();
    ASSERT_TRUE(w);
    // The cap is read from the label's text, not from the friend list, which is empty here. At 80
    // both calls stop with a toast; at 79 both go through.
    w->friendNow->SetText("80");
    w->Add_overflow(30);
    w->agree_overflow(31);
    EXPECT_EQ(toasts, (std::vector<std::string>{"218:13", "218:13"}));
    EXPECT_TRUE(NothingSent());
    w->friendNow->SetText("79");
    w->Add_overflow(30);
    EXPECT_EQ(NextRequest(), net::CsFriendAddApply::kID);
    w->agree_overflow(31);
    EXPECT_EQ(NextRequest(), net::CsFriendAgree::kID);
}

TEST_F(FriendWindowTest, TheDeleteConfirmationNamesThePlayerItDeletes) {
    FriendList({3, 4});
    auto w = Open();
    ASSERT_TRUE(w);
    // The window picks its chat partner some frames after opening, so the test waits for one and
    // then works with the other friend, whichever that is.
    ASSERT_TRUE(Until([&] { return w->ChatPartner() != 0; }));
    const uint64_t partner = w->ChatPartner();
    const uint64_t other = partner == 3 ? 4 : 3;
    // The detail card of the other friend asks to delete him: the confirmation names him, not the partner.
    friends->SendLookDetails(other);
    // The card opens without an answer from the server, because the details of a friend are
    // already known.
    ASSERT_TRUE(w->Character_details->activeSelf());
    const auto del = w->Character_details->Find("Rawback/isfriend/delete")->GetComponent<engine::Button>();
    ASSERT_TRUE(del);
    del->Click();
    ASSERT_TRUE(w->Deleted_group->activeSelf());
    // The test players are named p and their role id, so with partner 3 the text must read: remove
    // p4? The request sent after confirming has to carry the same role.
    EXPECT_EQ(w->Deleted_Text->text(), "remove p" + std::to_string(other) + "?");
    w->Deleted_Yes->Click();
    EXPECT_FALSE(w->Deleted_group->activeSelf());
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsFriendDelete::kID);
    EXPECT_EQ(payload, Request<net::CsFriendDelete>([&](net::CsFriendDelete& m) { m.roleId = other; }));
}

TEST_F(FriendWindowTest, PointButtonsFollowWhatWaitsAndAStrangerRowHasNone) {
    FriendList({3, 4, 5});
    // Each friend stands for one state. Role 3 has points waiting and was also given points, and
    // collecting wins; role 4 was only given points; role 5 has neither, so giving is offered.
    friends->AllFriendPoint = {3};
    friends->AlreadySendFriend = {3, 4};
    auto w = Open();
    ASSERT_TRUE(w);
    // Waiting for the last of the three rows means that the loop finds them all.
    ASSERT_TRUE(Until([&] { return Row(w->Scroll_friend, 2) != nullptr; }));
    for (int i = 0; i < 3; ++i) {
        const auto row = Row(w->Scroll_friend, i);
        // The row is identified by the id it shows, so the test does not depend on the order of
        // the list.
        const auto id = row->Find("ID")->GetComponent<engine::Text>()->text();
        SCOPED_TRACE(id);
        EXPECT_EQ(Shown(row, "receivedBtn"), id == "3") << "points to collect win over points given";
        EXPECT_EQ(Shown(row, "failureBtn"), id == "4");
        EXPECT_EQ(Shown(row, "givingBtn"), id == "5");
        EXPECT_TRUE(Shown(row, "isFriend"));
    }
    // A recent contact who is no friend.
    chat->late_ListAllInfo = {Player(9)};
    // The contact list is replaced before the tab is switched, since the switch is what fills the
    // rows from it.
    w->Lately_Btn->SetIsOn(true);
    ASSERT_TRUE(Until([&] { return Row(w->Scroll_Lately, 0) != nullptr; }));
    const auto stranger = Row(w->Scroll_Lately, 0);
    EXPECT_FALSE(Shown(stranger, "receivedBtn") || Shown(stranger, "failureBtn") || Shown(stranger, "givingBtn"));
    EXPECT_TRUE(Shown(stranger, "isStranger"));
}

// A row of the invite lists, built by hand with the children the rows look for.
std::shared_ptr<engine::GameObject> InviteRow() {
    // The nesting matters as much as the names: goodFeelingValue sits below goodFeeling_Text, and
    // friend_Txt below isFriend. The state marks and the unread hint are left out, so a row must
    // also fill without them; the test that needs them adds them itself.
    auto row = engine::GameObject::Create("row");
    for (const char* path : {"name", "level", "ID", "goodFeeling_Text"})
        engine::GameObject::CreateChild(row, path)->AddComponent<engine::Text>();
    engine::GameObject::CreateChild(row->Find("goodFeeling_Text"), "goodFeelingValue")->AddComponent<engine::Text>();
    engine::GameObject::CreateChild(engine::GameObject::CreateChild(row, "isFriend"), "friend_Txt")
        ->AddComponent<engine::Text>();
    engine::GameObject::CreateChild(row, "selectbox");
    engine::GameObject::CreateChild(row, "toggle")->AddComponent<engine::Toggle>();
    for (const char* path : {"add", "refuse"})
        engine::GameObject::CreateChild(row, path)->AddComponent<engine::Button>();
    // The row object carries a button too, apart from add and refuse, for a touch on the row as a
    // whole.
    row->AddComponent<engine::Button>();
    return row;
}

TEST_F(FriendWindowTest, AnInviteRowFillsOnceAtTheFramesLateStepAndOnlyWithAPlayer) {
    const auto row = InviteRow();
    const auto r = row->AddComponent<chat::FriendPrecast>();
    Frames(1);
    // Bound twice in one frame: nothing shows until the late step, which fills the last entry once.
    r->DelayAddData(Player(6), 0, -1, -1);
    // The second call replaces the waiting entry, so role 6 is never shown. Until the late step
    // isopen reports that a filling is due, and the texts stay as they were.
    r->DelayAddData(Player(7), 0, -1, -1);
    EXPECT_TRUE(r->isopen());
    EXPECT_EQ(r->ID_friend->text(), "");
    Frames(1);
    EXPECT_FALSE(r->isopen());
    EXPECT_EQ(r->ID_friend->text(), "7");
    EXPECT_EQ(r->playerInfo()->roleId, 7u);
    // A text set by hand is the probe: a second filling would write 7 over it.
    r->ID_friend->SetText("touched");
    Frames(2);
    EXPECT_EQ(r->ID_friend->text(), "touched") << "the row fills once";
    // An entry without a player leaves the row as it is.
    r->DelayAddData(chat::SourceFriendInfo(nullptr), 0, -1, -1);
    Frames(2);
    EXPECT_EQ(r->ID_friend->text(), "touched");
    // The texts keep the earlier player while playerInfo is already null, so code that acts on a
    // row has to check the player and not what the row displays.
    EXPECT_EQ(r->playerInfo(), nullptr);
}

TEST_F(FriendWindowTest, AFriendRowShowsItsStateAndItsUnreadMarkByItsPlaceInTheList) {
    const auto row = InviteRow();
    for (const char* path : {"isonline", "offline", "busy", "hint_"}) engine::GameObject::CreateChild(row, path);
    const auto r = row->AddComponent<chat::FriendPrecast>();
    const auto shown = [&](const char* child) { return row->Find(child)->activeSelf(); };
    struct Case {
        int8_t state;
        bool online, offline, busy;
    };
    // State 2 is busy, 1 online and 0 offline. A negative state shows none of the three marks,
    // although sorting treats it as offline.
    for (const Case& c : {Case{2, false, false, true}, Case{1, true, false, false}, Case{0, false, true, false},
                          Case{-1, false, false, false}}) {
        SCOPED_TRACE(c.state);
        const auto p = Player(7);
        p->state = c.state;
        // The arguments after the player are the place in the list, the kind of list and the name
        // length, where -1 leaves the name uncut. Place 1 is used here because place 0 treats the
        // unread mark differently, as the end of this test shows.
        r->DelayAddData(p, 1, 0, -1);
        Frames(2);
        EXPECT_EQ(shown("isonline"), c.online);
        EXPECT_EQ(shown("offline"), c.offline);
        EXPECT_EQ(shown("busy"), c.busy);
    }
    // Without unread lines, a row further down keeps its mark; the list's first row hides it.
    chat->past_mes = {7};
    r->DelayAddData(Player(7), 1, 0, -1);
    Frames(2);
    EXPECT_TRUE(shown("hint_"));
    chat->past_mes.clear();
    r->DelayAddData(Player(7), 1, 0, -1);
    Frames(2);
    EXPECT_TRUE(shown("hint_")) << "kept";
    r->DelayAddData(Player(7), 0, 0, -1);
    Frames(2);
    EXPECT_FALSE(shown("hint_"));
}

TEST_F(FriendWindowTest, AnInviteRowShowsItsListsSelectionItsPointsAndForwardsItsToggle) {
    const auto p = Player(7);
    // Long enough that cutting it to 12 gives a different text, which the check near the end
    // relies on.
    p->name = "averyveryverylongname";
    const auto match = level::battle::Module_Match::instance();
    const auto active = welfare::Module_Active::instance();
    ASSERT_TRUE(match && active);
    // The two lists are given different roles, so a row that looked in the wrong one would show
    // the wrong mark. The match list holds another object for role 7 than the row does, which
    // means the selection is compared by role id and not by pointer.
    match->m_invateCheck = {Player(7)};
    active->m_coopCheckList = {8};
    // Type 1 looks in the match list, which has role 7, so the box shows. Type 2 looks in the
    // co-operation list, which has just 8 at this point, so it stays hidden until 7 is put there
    // below. Types -1 and 5 belong to neither list and show no selection.
    const struct {
        int32_t type;
        bool checked;
    } cases[] = {{1, true}, {2, false}, {-1, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto row = InviteRow();
        const auto r = row->AddComponent<chat::FriendPrecast>();
        chat::SourceFriendInfo info(p);
        info.addPoint = 5;
        r->DelayAddData(info, 1, c.type, -1);
        Frames(2);
        EXPECT_EQ(row->Find("selectbox")->activeSelf(), c.checked);
        EXPECT_EQ(r->goodFeelingValue->text(), "+5");
        EXPECT_EQ(r->name_friend->text(), p->name) << "-1 keeps the whole name";
    }
    active->m_coopCheckList = {7};
    const auto row = InviteRow();
    const auto r = row->AddComponent<chat::FriendPrecast>();
    r->DelayAddData(p, 1, 2, 12);
    Frames(2);
    EXPECT_TRUE(row->Find("selectbox")->activeSelf());
    EXPECT_EQ(r->name_friend->text(), welfare::Module_Active::CutString(p->name, 12));
    EXPECT_NE(r->name_friend->text(), p->name);
    EXPECT_EQ(r->playerInfo(), p);

    std::vector<std::pair<std::shared_ptr<engine::GameObject>, bool>> toggled;
    r->SetToggleState(true);
    r->SetOnToggle([&](const auto& go, bool on) { toggled.emplace_back(go, on); });
    // The toggle was switched on just before, and setting a listener turns it off again. The
    // listener is not called for that: after the click it has been called once.
    EXPECT_FALSE(r->toggle->isOn()) << "a new listener starts from off";
    ASSERT_TRUE(r->toggle->Click());
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0].first, row);
    EXPECT_TRUE(toggled[0].second);
    r->SetOnToggle([&](const auto& go, bool on) { toggled.emplace_back(go, !on); });
    // Had the second listener been added to the first, this click would have left three entries
    // and not two.
    ASSERT_TRUE(r->toggle->Click());
    EXPECT_EQ(toggled.size(), 2u) << "the earlier listener is gone";
}

TEST_F(FriendWindowTest, AUnionApplicationRowAgreesThroughItsOwnerAndRefusesAtTheUnion) {
    const auto row = InviteRow();
    const auto r = row->AddComponent<chat::ApplyFriendInfo>();
    std::vector<int64_t> agreed;
    r->UnionInitItem(42, [&](int64_t id) { agreed.push_back(id); });
    // Filled again and again, as a pooled row is: each touch still acts once.
    for (int i = 0; i < 3; ++i) r->SetInfo(Player(42), 1);
    // The owner's setup gives the row its id and callback, and SetInfo then fills the texts and
    // connects the buttons. The second argument, 1, marks a union application; the friend
    // application in the next test passes 0.
    EXPECT_EQ(r->ID_apply->text(), "42");
    Drain();
    // A touch on a union row does nothing. It is made first, so a details request from it would be
    // the first one read below and fail the check.
    ASSERT_TRUE(r->self->Click());
    // Agreeing just calls the owner with the id and sends nothing from the row, while refusing
    // sends its request from the row directly.
    ASSERT_TRUE(r->add->Click());
    EXPECT_EQ(agreed, std::vector<int64_t>{42});
    ASSERT_TRUE(r->refuse->Click());
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsUnionApplySolve::kID) << "the row itself asks for no details";
    EXPECT_TRUE(NothingSent());
}

TEST_F(FriendWindowTest, AFriendApplicationRowFilledRepeatedlyAsksForDetailsOnceATouch) {
    const auto row = InviteRow();
    const auto r = row->AddComponent<chat::ApplyFriendInfo>();
    std::vector<uint64_t> agreed;
    r->InitItem(9, [&](uint64_t id) { agreed.push_back(id); });
    // If each filling added its listeners on top of the old ones, three fillings would send three
    // requests for one touch.
    for (int i = 0; i < 3; ++i) r->SetInfo(Player(9), 0);
    Drain();
    ASSERT_TRUE(r->self->Click());
    // Role 9 is not a known player here, so its details have to be asked from the server.
    EXPECT_EQ(NextRequest(), net::CsFriendStateView::kID);
    EXPECT_TRUE(NothingSent()) << "one details request, not one per filling";
    ASSERT_TRUE(r->add->Click());
    EXPECT_EQ(agreed, std::vector<uint64_t>{9});
}

}  // namespace
}  // namespace chattest
