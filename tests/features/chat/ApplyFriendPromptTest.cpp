// The add-friend prompt from its template bundle: the last helper shown, the add button's request, closing on an
// accepted application (a refused one leaves it open) or an agreement to the helper's own application, and the
// assist record forgotten on hiding.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatFixture.h"
#include "features/chase/Module_Chase.h"
#include "features/chat/Window_ApplyFriend.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;
using chat::Window_ApplyFriend;

// Puts the chase module in the state after an assisted stage, with player 7 as the last helper,
// which is where the prompt takes its player from.
class ApplyFriendPromptTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        // Both text tables and the friend module's own texts go into one asset, since the toasts
        // are checked by table and entry.
        for (int32_t table : {216, 263}) texts.items.push_back(TextTable(table));
        texts.items.push_back(Texts(Module_Friend::kTexts));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_applyfriend", "window_applyfriend");
        auto assist = net::PacketObject::Create<net::PAssistInfo>();
        assist->type = 4;
        assist->playerInfo = Player(7, 12);
        chase::Module_Chase::instance()->LastComrade = assist;
        // Requests caused by the set-up are thrown away, so the first one a test reads comes from
        // its own click.
        Drain();
    }
    // Toasts raised while opening are cleared, so the last toast in a test belongs to the action
    // it checks.
    std::shared_ptr<Window_ApplyFriend> Open() {
        auto w = OpenAndWait<Window_ApplyFriend>(Window_ApplyFriend::kName);
        Settle();
        toasts.clear();
        return w;
    }
    // A result of 0 accepts the application; the tests use 1 as a refusal.
    void AddReply(int8_t result) {
        Deliver<net::ScFriendAddApply>([&](net::ScFriendAddApply& m) { m.result = result; });
        Settle();
    }
};

TEST_F(ApplyFriendPromptTest, TheHelperIsShownAndAnAcceptedApplicationClosesThePrompt) {
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isFullScreen);
    // Both texts come from Player(7, 12): the name is built from the id and the level is 12.
    EXPECT_EQ(w->name->text(), "p7");
    EXPECT_EQ(w->level->text(), "LV.12");
    w->addButton->Click();
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsFriendAddApply::kID);
    // The expected request is built and compared byte for byte, so a wrong role id fails as well
    // as a wrong message.
    EXPECT_EQ(payload, Request<net::CsFriendAddApply>([](net::CsFriendAddApply& m) { m.roleId = 7; }));

    AddReply(1);
    EXPECT_TRUE(w->actived()) << "a refusal leaves the prompt open";
    AddReply(0);
    EXPECT_FALSE(w->actived());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "263:2");
    EXPECT_FALSE(chase::Module_Chase::instance()->LastComrade) << "offered once per assisted stage";
}

// The helper had applied already: the add button answers that application, and the agreement closes the prompt.
TEST_F(ApplyFriendPromptTest, AddingAHelperWhoAppliedAgreesAndClosesThePrompt) {
    // The application has to be known before the click, because that is when the button chooses
    // between applying and agreeing.
    Deliver<net::ScFriendApplyList>([](net::ScFriendApplyList& m) {
        auto a = net::PacketObject::Create<net::PApplyInfo>();
        a->applyId = 7;
        a->playerInfo = Player(7, 12);
        m.applyList.push_back(a);
    });
    auto w = Open();
    ASSERT_TRUE(w);
    w->addButton->Click();
    nettest::Bytes payload;
    // Role and application share the number 7 here, so it is the message's id that tells an
    // agreement from a new application.
    EXPECT_EQ(NextRequest(&payload), net::CsFriendAgree::kID);
    EXPECT_EQ(payload, Request<net::CsFriendAgree>([](net::CsFriendAgree& m) { m.applyId = 7; }));
    Deliver<net::ScFriendAgree>([](net::ScFriendAgree& m) {
        m.applyId = 7;
        m.friend_ = Player(7, 12);
    });
    Settle();
    EXPECT_FALSE(w->actived());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "263:3");
    EXPECT_FALSE(chase::Module_Chase::instance()->LastComrade);
}

TEST_F(ApplyFriendPromptTest, ClosingForgetsTheHelper) {
    auto w = Open();
    ASSERT_TRUE(w);
    w->closeButton->Click();
    Settle();
    EXPECT_FALSE(w->actived());
    EXPECT_FALSE(chase::Module_Chase::instance()->LastComrade);
    // Closing is a local matter: the helper is forgotten and the server hears nothing.
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace chattest
