/*
 * Feeds link names to the Chatclick component of a chat text and checks what each one sets off. A
 * link name is a kind and its arguments joined by colons, so the cases vary the kind, the number
 * of parts, the sender and the allowed kinds. Results come out in three places: the two service
 * hooks write strings into a list, accepted team invitations go out as requests, and refusals show
 * in the log. Line builds the text whose processing attaches the component; after that a click
 * arrives through the text's own event or by calling Click directly.
 */
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "features/chat/Chatclick.h"
#include "ui/text/Chathyperlink.h"
#include "net/messages/Group25_Awake.h"

namespace chattest {
namespace {

using chat::Chatclick;

class ChatclickTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The hooks are shared by all Chatclick components and capture this fixture, so each test
        // installs them again; a hook left from an earlier test would write into a list that no
        // longer exists.
        Chatclick::Services::selectUnion.Set([this](const std::string& text, int32_t type) {
            acted.push_back("union " + text + " " + std::to_string(type));
        });
        Chatclick::Services::sendCoopInvateApply.Set(
            [this](uint64_t id) { acted.push_back("coop " + std::to_string(id)); });
    }
    // A chat text holding `markup`, processed as a line view does.
    std::shared_ptr<ui::Chathyperlink> Line(const std::string& markup) {
        auto go = engine::GameObject::Create("line");
        go->AddComponent<engine::RectTransform>();
        auto t = go->AddComponent<ui::Chathyperlink>();
        t->SetText(markup);
        t->Set(false);
        lines.push_back(go);
        return t;
    }
    std::vector<std::string> acted;
    std::vector<std::shared_ptr<engine::GameObject>> lines;
};

TEST_F(ChatclickTest, OnlyATextWithALinkGetsTheActionsAndAHiddenOneDoesNotAct) {
    EXPECT_FALSE(Line("plain <color=red>text</color>")->gameObject()->GetComponent<Chatclick>());
    auto t = Line("see {a href=un:Oaks:77}Oaks{=a}");
    auto click = t->gameObject()->GetComponent<Chatclick>();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->textPic, t);
    // Processing the same text a second time must find the component already there, since a second
    // one would make each touch act twice.
    t->Set(false);
    EXPECT_EQ(t->gameObject()->GetComponents<Chatclick>().size(), 1u);
    t->onHrefClick().Invoke("un:Oaks:77");
    EXPECT_EQ(acted, std::vector<std::string>{"union 77 1"});
    t->gameObject()->SetActive(false);
    t->onHrefClick().Invoke("un:Oaks:77");
    EXPECT_EQ(acted.size(), 1u);
}

TEST_F(ChatclickTest, LinkNamesByKindAndPartCount) {
    // The union id is passed on as text, which is why 0x10 arrives unchanged. An unknown kind is
    // reported with two parts (zz:1) but passes silently with one or three.
    struct Case {
        const char* name;
        std::vector<std::string> acted;
        const char* logged;  // nullptr: nothing of the click's own
    } cases[] = {
        {"un:anything:0x10", {"union 0x10 1"}, nullptr},
        {"coop:123456789012:x", {}, "Chatclick: a co-operation invitation"},  // a line of no sender
        {"coop:bad:x", {}, "Chatclick: a co-operation invitation"},
        {"zz:1", {}, "type is error"},
        {"zz", {}, nullptr},
        {"zz:1:2", {}, nullptr},
        {"un:x", {}, "type is error"},
        {"p:70000", {}, "the item id 70000 is not a number"},
        {"p:-1", {}, "the item id -1 is not a number"},
        {"ac:1:2", {}, nullptr},
        {"p:5", {}, nullptr},
    };
    auto click = Line("{a href=x:1}x{=a}")->gameObject()->GetComponent<Chatclick>();
    ASSERT_TRUE(click);
    for (const auto& c : cases) {
        acted.clear();
        log.clear();
        click->Click(c.name);
        EXPECT_EQ(acted, c.acted) << c.name;
        if (c.logged) EXPECT_TRUE(Logged(c.logged)) << c.name;
        else EXPECT_FALSE(Logged("Chatclick")) << c.name;
    }
}

TEST_F(ChatclickTest, ACoOperationInvitationActsOnlyInAFriendsOwnLine) {
    auto click = Line("{a href=x:1}x{=a}")->gameObject()->GetComponent<Chatclick>();
    ASSERT_TRUE(click);
    click->senderId = 42;
    // The second part, 900, is what the hook receives; the third names the inviter and has to
    // equal senderId, here 42, who must also be a friend.
    click->Click("coop:900:42");
    EXPECT_TRUE(acted.empty()) << "an inviter who is no friend";
    EXPECT_TRUE(Logged("a co-operation invitation of role 42, no friend, is ignored"));
    FriendList({42});
    click->Click("coop:900:43");
    EXPECT_TRUE(acted.empty()) << "a link naming another inviter";
    click->Click("coop:900:42");
    EXPECT_EQ(acted, (std::vector<std::string>{"coop 900"}));
}

TEST_F(ChatclickTest, ATeamStageInvitationIsAcceptedWithItsInvitedFlag) {
    auto click = Line("{a href=x:1}x{=a}")->gameObject()->GetComponent<Chatclick>();
    ASSERT_TRUE(click);
    struct Case {
        const char* name;
        bool invited;
    } cases[] = {{"ac:5:42:900", false}, {"ac:5:42:900:0", false}, {"ac:5:42:900:1", true}};
    // The invited flag is an optional fifth part: without it or with 0 the request carries false,
    // with 1 it carries true.
    for (const auto& c : cases) {
        click->Click(c.name);
        nettest::Bytes payload;
        ASSERT_EQ(NextRequest(&payload), net::CsTeamPveAgree::kID) << c.name;
        EXPECT_EQ(payload, Request<net::CsTeamPveAgree>([&](net::CsTeamPveAgree& m) {
                      m.stageId = 5;
                      m.roleId = 42;
                      m.roomId = 900;
                      m.invited = c.invited;
                  }))
            << c.name;
        Drain();
    }
}

TEST_F(ChatclickTest, APlayersLineActsOnlyOnItsAllowedKindsAndItsOwnInvitations) {
    auto click = Line("{a href=x:1}x{=a}")->gameObject()->GetComponent<Chatclick>();
    ASSERT_TRUE(click);
    click->senderId = 42;
    click->allowedKinds = {"ac"};
    click->Click("un:Oaks:77");
    EXPECT_TRUE(acted.empty());
    EXPECT_TRUE(Logged("a link of kind un is not allowed"));
    // The kind passes this time, so it is the role, 43 against the sender's 42, that stops the
    // link.
    click->Click("ac:5:43:900:1");
    EXPECT_TRUE(Logged("an invitation of role 43 in a line of role 42 is ignored"));
    click->Click("ac:5:42:900:1");
    EXPECT_EQ(NextRequest(), net::CsTeamPveAgree::kID) << "the sender's own invitation";
}

}  // namespace
}  // namespace chattest
