/*
 * Drives the chat window the way a player does, through its buttons, tabs, input field and scroll
 * bar, with the scripted server answering. Open shows the window, server lines come in through
 * Deliver, and a test then compares three sides: the line objects in the window's lists, the
 * toasts and flags, and the requests that reached the server. Window requests share one queue with
 * everything else the client sends, so tests Drain before the step they examine or skip unrelated
 * frames. A team, a stored record or the emoji table is put in place before the step that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatFixture.h"
#include "StepUntil.h"
#include "engine/scene/RectTransform.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Chatclick.h"
#include "features/chat/Window_Chat.h"
#include "features/story/StoryInfo.h"
#include "net/messages/Group04_Role.h"
#include "ui/widgets/Listeners.h"
#include "features/team/Module_AwakeMatch.h"
#include "ui/text/Chathyperlink.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;
using chat::ChatMes;
using chat::Window_Chat;

class ChatWindowTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Loads the texts again with table 222 among them, which supplies the window's toasts and
        // tips, such as 222:12 for the room already chosen.
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {216, 222}) texts.items.push_back(TextTable(table));
        texts.items.push_back(Texts(Module_Friend::kTexts));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_chat", "window_chat");
        ShareGameSession();
        // The accepted handshake makes the chat send its follow-up requests, which the Drain below
        // removes.
        Handshake(0);
        chat->can_chat_word = true;  // as after entering the game
        Drain();
    }
    // Returns null when the window does not come up within ten seconds or is of another type, so
    // callers assert the result before using it.
    std::shared_ptr<Window_Chat> Open() {
        std::shared_ptr<Window_Chat> w;
        // The callback writes to the local w by reference, which is why the function keeps
        // stepping frames here instead of returning at once.
        ui::Window::ShowAsync(Window_Chat::kName, [&](const std::shared_ptr<ui::Window>& got) {
            w = std::dynamic_pointer_cast<Window_Chat>(got);
        });
        EXPECT_TRUE(StepUntil([&] { return w != nullptr; }, [&] { Frames(1); }, std::chrono::seconds(10)));
        Frames(3);
        return w;
    }
    // A missing line, component or name label gives an empty string, so a comparison with a real
    // name fails instead of crashing.
    static std::string Name(const std::shared_ptr<engine::GameObject>& line) {
        auto mes = line ? line->GetComponent<ChatMes>() : nullptr;
        return mes && mes->chatname ? mes->chatname->text() : "";
    }
    // The payload of the next world line the client sent; empty when none came.
    nettest::Bytes NextWorldLine() {
        nettest::Bytes payload;
        uint16_t id = 0;
        // Requests of other kinds are read and thrown away; an id of 0 means that nothing more
        // came.
        do id = NextRequest(&payload);
        while (id != 0 && id != net::CsChatRoomMessage::kID);
        return id == 0 ? nettest::Bytes{} : payload;
    }
    // The expected payload takes the tag from the chat at the moment of the call, so it has to be
    // built while the role's data is as it was when the line was sent.
    nettest::Bytes WorldLine(int8_t type, const std::string& content) {
        return Request<net::CsChatRoomMessage>([&](net::CsChatRoomMessage& m) {
            m.type = type;
            m.tag = chat->ChatTag();
            m.content = content;
        });
    }
    // Puts both the own role and the mate in the room, replacing an earlier list. The team page
    // takes the names it shows from these entries.
    void TeamWith(uint64_t member, const std::string& name) {
        auto team = team::Module_AwakeMatch::instance();
        ASSERT_TRUE(team);
        team->matchInfos.emplace();
        for (uint64_t id : {kMe, member}) {
            auto m = net::PacketObject::Create<net::PMatchProcessInfo>();
            m->roleId = id;
            m->roleName = id == member ? name : "me";
            team->matchInfos->push_back(m);
        }
    }
    // The tag needs five parts split by slashes, and the first is the name shown: "Bo/1/a/0/2"
    // shows "Bo", while "Cy/1/a" has three parts and its line is dropped.
    void World(uint64_t from, const std::string& tag, const std::string& content) {
        Deliver<net::ScChatRoomMessage>([&](net::ScChatRoomMessage& m) {
            m.sendId = from;
            m.tag = tag;
            m.content = content;
        });
    }
};

TEST_F(ChatWindowTest, WorldLinesArriveAndTheTypedTextIsSentAsAnOwnLine) {
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isFullScreen);
    EXPECT_EQ(w->shown(), OpenWhichChat::WorldChat);
    EXPECT_TRUE(w->world.plane->activeSelf());
    EXPECT_FALSE(w->sys.plane->activeSelf());
    // The window asks for the room list when it opens; SetUp drained everything before that, so
    // this request is the first in the queue.
    EXPECT_EQ(NextRequest(), net::CsChatRooms::kID);

    World(50, "Bo/1/a/0/2", "hello {a href=s:7}there{=a}");
    World(51, "Cy/1/a", "dropped: a short tag");
    ASSERT_EQ(w->world.lines.size(), 1u);
    EXPECT_EQ(Name(w->world.lines.back()), "Bo");
    auto mes = w->world.lines.back()->GetComponent<ChatMes>();
    EXPECT_EQ(mes->ID->text(), "50");
    // The link markup is gone from the output, and the blank has become a no-break space, bytes C2
    // A0 in UTF-8.
    EXPECT_EQ(mes->mes_txt->m_OutputText, "hello\xC2\xA0there");
    // The player's link does not open a window.
    auto click = mes->mes_txt->gameObject()->GetComponent<chat::Chatclick>();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->senderId, 50u);
    // The part before the colon is the kind of the link, and the kind decides whether a click may
    // act.
    click->Click("s:7");
    EXPECT_TRUE(Logged("a link of kind s is not allowed"));
    // Nor does its own co-operation invitation act in the world's line: only in its private line.
    click->Click("coop:9:50");
    EXPECT_TRUE(Logged("a link of kind coop is not allowed"));

    // Set without notifying, so the click alone is what sends. The own line appears at once,
    // without waiting for an answer from the server.
    w->mes_add->SetTextWithoutNotify("hi all");
    ASSERT_TRUE(w->send_Btn->Click());
    ASSERT_EQ(w->world.lines.size(), 2u);
    EXPECT_EQ(w->world.lines.back()->GetComponent<ChatMes>()->ID->text(), std::to_string(kMe));
    EXPECT_EQ(w->mes_add->text(), "");
    nettest::Bytes payload;
    uint16_t id = 0;
    do id = NextRequest(&payload);
    while (id != 0 && id != net::CsChatRoomMessage::kID);
    EXPECT_EQ(id, net::CsChatRoomMessage::kID);

    // The system tab: its list, the placeholder instead of the input, and nothing sent.
    w->sys_mes->SetIsOn(true);
    EXPECT_EQ(w->shown(), OpenWhichChat::SysChat);
    EXPECT_TRUE(w->input_false->activeSelf());
    EXPECT_FALSE(w->send_Btn->interactable());
    // Called directly, past the disabled button, to show that the method itself refuses to post
    // while the system tab is up.
    w->Word_My_Send(0, "not sent");
    EXPECT_EQ(w->world.lines.size(), 2u);
    chat->SysChatMes("server going down");
    EXPECT_EQ(w->sys.lines.size(), 1u);
    EXPECT_EQ(w->world.lines.size(), 3u) << "a system line goes into both lists";
}

TEST_F(ChatWindowTest, AListKeepsItsLatestLinesAndItsHeight) {
    auto w = Open();
    ASSERT_TRUE(w);
    for (int i = 0; i < 205; ++i) World(50, "Bo/1/a/0/2", "line " + std::to_string(i));
    ASSERT_EQ(w->world.lines.size(), Window_Chat::kMaxLines) << "the list keeps as many lines as the chat does";
    float sum = 0;
    for (const auto& line : w->world.lines) sum += line->rectTransform()->sizeDelta().y;
    // Dropping a line has to take its height off the total as well; otherwise the sum over the
    // remaining lines would fall behind the stored height.
    EXPECT_FLOAT_EQ(w->world.height, sum);
    EXPECT_EQ(w->world.lines.front()->GetComponent<ChatMes>()->mes_txt->gettxt,
              "line\xC2\xA0"
              "5");
}

TEST_F(ChatWindowTest, RoomChangeChecksTheTypedNumber) {
    auto w = Open();
    ASSERT_TRUE(w);
    Drain();
    // Players type a position counted from 1, not an id: with rooms 7, 8 and 9, typing 2 means id
    // 8.
    Deliver<net::ScChatRooms>([](net::ScChatRooms& m) { m.rooms = {7, 8, 9}; });
    EXPECT_TRUE(w->roomchange_btn->interactable());
    EXPECT_EQ(w->room_all->text(), "3");
    World(50, "Bo/1/a/0/2", "before");
    ASSERT_TRUE(w->roomchange_btn->Click());
    EXPECT_TRUE(w->roomchange_plane->activeSelf());
    EXPECT_EQ(w->room_num->text(), "1");
    struct Case {
        const char* typed;
        const char* toast;
    } cases[] = {{"1", "222:12"}, {"4", "222:10"}, {"0", "222:10"}, {"-1", "222:10"}, {"x", "222:10"}, {"", "222:10"}};
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison also proves that one click gives exactly one
        // toast.
        toasts.clear();
        w->room_num->SetTextWithoutNotify(c.typed);
        ASSERT_TRUE(w->change_sure->Click());
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.typed;
    }
    EXPECT_EQ(NextRequest(nullptr), 0) << "no request for a refused number";
    w->room_num->SetTextWithoutNotify("2");
    w->change_sure->Click();
    nettest::Bytes payload;
    ASSERT_EQ(NextRequest(&payload), net::CsChatRoomChange::kID);
    EXPECT_EQ(payload, Request<net::CsChatRoomChange>([](net::CsChatRoomChange& m) { m.roomId = 8; }));
    // Result 0 means the change was accepted. Only then is the world list emptied, its height
    // reset and the button given the new position, 2 for id 8.
    Deliver<net::ScChatRoomChange>([](net::ScChatRoomChange& m) {
        m.result = 0;
        m.roomId = 8;
    });
    EXPECT_TRUE(w->world.lines.empty());
    EXPECT_EQ(w->world.height, 0);
    EXPECT_EQ(w->roomchange_btn_txt->text(), "2");
    // In room 2 now: room 1 may be chosen again, and the panel starts on the room the chat is in.
    ASSERT_TRUE(w->roomchange_btn->Click());
    EXPECT_EQ(w->room_num->text(), "2");
    toasts.clear();
    w->room_num->SetTextWithoutNotify("1");
    ASSERT_TRUE(w->change_sure->Click());
    EXPECT_TRUE(toasts.empty()) << "room 1 is not the room the chat is in";
    ASSERT_EQ(NextRequest(&payload), net::CsChatRoomChange::kID);
    EXPECT_EQ(payload, Request<net::CsChatRoomChange>([](net::CsChatRoomChange& m) { m.roomId = 7; }));
}

TEST_F(ChatWindowTest, TheTeamChannelSendsToThePartnerAndTheUnionTabNeedsAUnion) {
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->m_unionBtn->interactable()) << "a role without a union";
    auto team = team::Module_AwakeMatch::instance();
    ASSERT_TRUE(team);
    team->matchInfos.emplace();
    // The braces around 77 are needed: the list's elements must all have one type, and kMe is a
    // uint64_t.
    for (uint64_t id : {kMe, uint64_t{77}}) {
        auto member = net::PacketObject::Create<net::PMatchProcessInfo>();
        member->roleId = id;
        team->matchInfos->push_back(member);
    }
    // The send button goes by this channel. The receiver is the room member who is not the own
    // role, here 77, and the tag "2" marks the line as a team line.
    chat->opChatType = OpenWhichChat::TeamChat;
    Drain();
    w->mes_add->SetTextWithoutNotify("go left");
    ASSERT_TRUE(w->send_Btn->Click());
    nettest::Bytes payload;
    ASSERT_EQ(NextRequest(&payload), net::CsChatPrivate::kID);
    EXPECT_EQ(payload, Request<net::CsChatPrivate>([](net::CsChatPrivate& m) {
                  m.recvId = 77;
                  m.type = 0;
                  m.tag = "2";
                  m.content = "go left";
              }));
    EXPECT_EQ(w->world.lines.size(), 0u) << "the team page shows it, not the world list";
}

TEST_F(ChatWindowTest, AnEmojiAndAHeldVoiceGoOutAsLinesOfTheirTypes) {
    // A table with a single face gives the panel a single cell, which is looked up below as "0/0"
    // under the view's content.
    story::FaceNames faces;
    faces.name = "config_facenames";
    auto face = std::make_shared<story::FaceName>();
    face->ID = 1;
    face->head_icon = "face_smile";
    faces.items.push_back(face);
    LoadTables({std::make_shared<engine::ConfigTableAsset>(faces.name, "FaceName",
                                                           configxml::ConfigExtendedMethods::ToXml(faces))});
    auto w = Open();
    ASSERT_TRUE(w);
    Drain();
    ASSERT_TRUE(w->face_Btn->Click());
    ASSERT_TRUE(w->emoticons->activeSelf());
    ASSERT_EQ(w->faces->size(), 1u);
    Frames(1);
    const auto content = w->emojiView->content()->gameObject();
    const auto cell = content->Find("0/0");
    ASSERT_TRUE(cell && cell->GetComponent<engine::Button>());
    ASSERT_TRUE(cell->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(w->emoticons->activeSelf()) << "a chosen emoji closes the panel";
    ASSERT_EQ(w->world.lines.size(), 1u);
    EXPECT_EQ(w->world.lines.back()->GetComponent<ChatMes>()->id_key->text(), "face_smile");
    // An emoji travels as a line of type 1 whose content is the icon's name.
    EXPECT_EQ(NextWorldLine(), WorldLine(1, "face_smile"));

    // Voice mode swaps the input for the hold button; only a hold of 0.2 s sends, an empty line of type 2.
    w->mes_add->SetTextWithoutNotify("half typed");
    ASSERT_TRUE(w->record_Btn->Click());
    // Going over to voice throws away the half-typed text.
    EXPECT_EQ(w->mes_add->text(), "");
    EXPECT_FALSE(w->input_mes->activeSelf() || w->face_Btn->gameObject()->activeSelf());
    EXPECT_TRUE(w->voice_enable->activeSelf() && w->keyboard_btn->gameObject()->activeSelf());
    EXPECT_FALSE(w->send_Btn->interactable());
    const auto press = w->voice_enable->GetComponent<ui::UIPressButton>();
    ASSERT_TRUE(press);
    engine::PointerEventData e;
    // A frame here lasts 0.05 s, so the first hold of two frames stays under 0.2 s and the second,
    // of five, passes it.
    press->OnPointerDown(e);
    Frames(2);  // 0.1 s
    press->OnPointerUp(e);
    press->OnPointerDown(e);
    Frames(5);  // 0.25 s
    // Sliding off the button ends the hold just as letting go does, and the line is sent.
    press->OnPointerExit(e);
    ASSERT_EQ(w->world.lines.size(), 2u) << "the short tap sent nothing";
    EXPECT_EQ(NextWorldLine(), WorldLine(2, ""));
    // Shows that the two holds together sent one line, not two.
    EXPECT_TRUE(NextWorldLine().empty());
    ASSERT_TRUE(w->keyboard_btn->Click());
    EXPECT_TRUE(w->input_mes->activeSelf() && w->send_Btn->interactable());
    EXPECT_FALSE(w->voice_enable->activeSelf());

    // The system tab disables the emoji and voice buttons.
    w->sys_mes->SetIsOn(true);
    EXPECT_FALSE(w->face_Btn->interactable() || w->record_Btn->interactable());
}

// The bar's value 0 is the bottom, where the newest line is. Away from it the tip shows, with text
// 14 when lines came since the last time they counted as seen and text 15 when none did.
TEST_F(ChatWindowTest, TheNewLinesTipFollowsTheScrollBar) {
    auto w = Open();
    ASSERT_TRUE(w && w->world.bar);
    EXPECT_FALSE(w->m_tipObj->activeSelf());
    World(50, "Bo/1/a/0/2", "at the bottom");
    EXPECT_FALSE(w->m_tipObj->activeSelf()) << "read at the newest line: no tip";
    // The line above arrived while the bar stood at the bottom, but that alone does not mark it as
    // seen; the bar has to move back to 0 for that. So the tip now reports a new line.
    w->world.bar->SetValue(0.5f);
    ASSERT_TRUE(w->m_tipObj->activeSelf());
    EXPECT_EQ(w->m_tipText->text(), "222:14") << "a line came since the window showed";
    World(50, "Bo/1/a/0/2", "while scrolled up");
    EXPECT_EQ(w->m_tipText->text(), "222:14");
    w->world.bar->SetValue(0);
    EXPECT_FALSE(w->m_tipObj->activeSelf());
    EXPECT_FALSE(chat->m_newWordMes) << "back at the newest line the lines count as seen";
    // The flag was cleared by the return to the bottom and nothing has come since, hence the other
    // text.
    w->world.bar->SetValue(0.5f);
    EXPECT_EQ(w->m_tipText->text(), "222:15");
    World(51, "Cy/1/a", "a short tag");
    EXPECT_EQ(w->m_tipText->text(), "222:15") << "a dropped line updates no tip";
    // Sending scrolls to the newest line.
    w->mes_add->SetTextWithoutNotify("mine");
    ASSERT_TRUE(w->send_Btn->Click());
    EXPECT_EQ(w->world.bar->value(), 0);
    EXPECT_FALSE(w->m_tipObj->activeSelf());
}

TEST_F(ChatWindowTest, TheTeamPageReplaysItsRecordOnceAndShowsOnlyMembersLines) {
    TeamWith(77, "Mate");
    // Builds record entries by hand. A delivered team line from 99 would not be kept by the chat,
    // so pushing one straight into the record is what puts the page's own check of the members to
    // the test.
    const auto line = [](uint64_t from, const std::string& content) {
        auto m = net::PacketObject::Create<net::ScChatPrivate>();
        m->sendId = from;
        m->tag = "2";
        m->content = content;
        return m;
    };
    chat->team_chat_record.push_back(line(77, "stored"));
    chat->team_chat_record.push_back(line(99, "from outside the room"));
    // Set before the window opens, so it starts on the team tab and replays the record right away.
    chat->opChatType = OpenWhichChat::TeamChat;
    auto w = Open();
    ASSERT_TRUE(w && w->teamContent);
    EXPECT_EQ(w->shown(), OpenWhichChat::TeamChat);
    EXPECT_TRUE(w->teamToggle->gameObject()->activeSelf() && w->teamToggle->isOn());
    const auto& page = *w->teamContent;
    EXPECT_TRUE(page.isInit && page.m_Plane->activeSelf());
    EXPECT_FALSE(w->world.plane->activeSelf());
    // The record holds two lines, but 99 is not in the room, so only the mate's becomes an object.
    ASSERT_EQ(page.m_Objects.size(), 1u);
    EXPECT_EQ(Name(page.m_Objects.back()), "Mate");
    w->ShowChannel(OpenWhichChat::TeamChat);
    EXPECT_EQ(page.m_Objects.size(), 1u) << "shown twice, not doubled";

    Deliver<net::ScChatPrivate>([](net::ScChatPrivate& m) {
        m.sendId = 77;
        m.tag = "2";
        m.content = "ready?";
    });
    Deliver<net::ScChatPrivate>([](net::ScChatPrivate& m) {
        m.sendId = 99;
        m.tag = "2";
        m.content = "not in the room";
    });
    ASSERT_EQ(page.m_Objects.size(), 2u);
    EXPECT_EQ(page.m_Objects.back()->GetComponent<ChatMes>()->mes_txt->gettxt, "ready?");
    w->mes_add->SetTextWithoutNotify("go");
    ASSERT_TRUE(w->send_Btn->Click());
    ASSERT_EQ(page.m_Objects.size(), 3u) << "the sent line shows on the page";
    EXPECT_EQ(page.m_Objects.back()->GetComponent<ChatMes>()->ID->text(), std::to_string(kMe));

    // Another tab puts the page away; lines meanwhile appear when it shows again.
    w->word_mes->SetIsOn(true);
    EXPECT_FALSE(page.isInit || page.m_Plane->activeSelf());
    chat->team_chat_record.push_back(line(77, "while away"));
    w->teamToggle->SetIsOn(true);
    // The record now has five lines: the stored one, the outsider's, "ready?", "go" and the one
    // added meanwhile. Without the outsider's that makes four objects.
    EXPECT_EQ(page.m_Objects.size(), 4u);
}

TEST_F(ChatWindowTest, AnotherPlayersHeadShowsHisCardWhoseAddStopsAtTheFriendCap) {
    auto w = Open();
    ASSERT_TRUE(w);
    World(50, "Bo/1/a/0/2", "hi");
    ASSERT_EQ(w->world.lines.size(), 1u);
    Drain();
    const auto head = w->world.lines.back()->GetComponent<ChatMes>()->head_btn;
    ASSERT_TRUE(head && head->Click());
    // The click only asks for the details; the card opens when the answer arrives.
    EXPECT_EQ(NextRequest(), net::CsRoleDetailView::kID);
    // Player would name the role "p50", so the name is replaced by the one the chat line showed.
    const auto details = [&](uint64_t id) {
        Deliver<net::ScRoleDetailView>([&](net::ScRoleDetailView& m) {
            m.info = Player(id);
            m.info->name = "Bo";
        });
    };
    details(50);
    ASSERT_TRUE(w->m_detailPlane->activeSelf());
    EXPECT_EQ(w->m_detail->details_name->text(), "Bo");
    EXPECT_TRUE(w->m_detail->notfriend->activeSelf()) << "a stranger's card offers the add";
    EXPECT_TRUE(w->m_detail->is_chat->gameObject()->activeSelf()) << "opened from the chat";

    std::vector<uint64_t> eighty;
    // Ids 100 to 179 make 80 friends, which is the cap, and 50 is not among them, so the card
    // still offers the add.
    for (uint64_t id = 100; id < 180; ++id) eighty.push_back(id);
    FriendList(eighty);
    toasts.clear();
    // Empties the queue, so that NothingSent below speaks for this click alone.
    Drain();
    ASSERT_TRUE(w->m_detail->not_add->Click());
    EXPECT_EQ(toasts, std::vector<std::string>{"218:13"});
    EXPECT_TRUE(NothingSent());
    // One friend fewer leaves 79, and the same button now sends the application. The shorter list
    // replaces the one delivered before; it is not added to it.
    eighty.pop_back();
    FriendList(eighty);
    details(50);
    ASSERT_TRUE(w->m_detail->not_add->Click());
    EXPECT_EQ(NextRequest(), net::CsFriendAddApply::kID);
}

}  // namespace
}  // namespace chattest
