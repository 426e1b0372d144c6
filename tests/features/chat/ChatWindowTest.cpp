#include <gtest/gtest.h>

#include <filesystem>

#include "ChatFixture.h"
#include "StepUntil.h"
#include "engine/scene/RectTransform.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Chatclick.h"
#include "features/chat/Window_Chat.h"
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
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {216, 222}) texts.items.push_back(TextTable(table));
        texts.items.push_back(Texts(Module_Friend::kTexts));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_chat", "window_chat");
        ShareGameSession();
        Handshake(0);
        chat->can_chat_word = true;  // as after entering the game
        Drain();
    }
    std::shared_ptr<Window_Chat> Open() {
        std::shared_ptr<Window_Chat> w;
        ui::Window::ShowAsync(Window_Chat::kName, [&](const std::shared_ptr<ui::Window>& got) {
            w = std::dynamic_pointer_cast<Window_Chat>(got);
        });
        EXPECT_TRUE(StepUntil([&] { return w != nullptr; }, [&] { Frames(1); }, std::chrono::seconds(10)));
        Frames(3);
        return w;
    }
    static std::string Name(const std::shared_ptr<engine::GameObject>& line) {
        auto mes = line ? line->GetComponent<ChatMes>() : nullptr;
        return mes && mes->chatname ? mes->chatname->text() : "";
    }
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
    EXPECT_EQ(NextRequest(), net::CsChatRooms::kID);

    World(50, "Bo/1/a/0/2", "hello {a href=s:7}there{=a}");
    World(51, "Cy/1/a", "dropped: a short tag");
    ASSERT_EQ(w->world.lines.size(), 1u);
    EXPECT_EQ(Name(w->world.lines.back()), "Bo");
    auto mes = w->world.lines.back()->GetComponent<ChatMes>();
    EXPECT_EQ(mes->ID->text(), "50");
    EXPECT_EQ(mes->mes_txt->m_OutputText, "hello\xC2\xA0there");
    // The player's link does not open a window.
    auto click = mes->mes_txt->gameObject()->GetComponent<chat::Chatclick>();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->senderId, 50u);
    click->Click("s:7");
    EXPECT_TRUE(Logged("a link of kind s is not allowed"));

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
    ASSERT_EQ(w->world.lines.size(), Window_Chat::kMaxLines - 1);
    float sum = 0;
    for (const auto& line : w->world.lines) sum += line->rectTransform()->sizeDelta().y;
    EXPECT_FLOAT_EQ(w->world.height, sum);
    EXPECT_EQ(w->world.lines.front()->GetComponent<ChatMes>()->mes_txt->gettxt,
              "line\xC2\xA0"
              "6");
}

TEST_F(ChatWindowTest, RoomChangeChecksTheTypedNumber) {
    auto w = Open();
    ASSERT_TRUE(w);
    Drain();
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
    Deliver<net::ScChatRoomChange>([](net::ScChatRoomChange& m) {
        m.result = 0;
        m.roomId = 8;
    });
    EXPECT_TRUE(w->world.lines.empty());
    EXPECT_EQ(w->world.height, 0);
    EXPECT_EQ(w->roomchange_btn_txt->text(), "2");
}

TEST_F(ChatWindowTest, TheTeamChannelSendsToThePartnerAndTheUnionTabNeedsAUnion) {
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->m_unionBtn->interactable()) << "a role without a union";
    auto team = team::Module_AwakeMatch::instance();
    ASSERT_TRUE(team);
    team->matchInfos.emplace();
    for (uint64_t id : {kMe, uint64_t{77}}) {
        auto member = net::PacketObject::Create<net::PMatchProcessInfo>();
        member->roleId = id;
        team->matchInfos->push_back(member);
    }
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

}  // namespace
}  // namespace chattest
