// The connection to the game server lost while playing: the overlay's message box asks, with its title, and either
// answer returns to the login level. A server that ends the login says why in its own box, and the lost connection
// that follows adds nothing. A box the game raises takes the finger whatever the guide shows: drawn in front of the
// first guide's mask while it is up, it holds a tap meant for what lies under it, and its OK takes the tap.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "core/Game.h"
#include "engine/scene/GameObject.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "tools/client/Touches.h"
#include "util/TextLookup.h"

namespace {

class LogoutBox : public clienttest::DevServerClient {};

TEST_F(LogoutBox, ALostConnectionAtHomeAsksInATitledBoxAndReturnsToTheLogin) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_messageBox);
    game->Stop();
    ASSERT_TRUE(RunUntil([&] { return overlay->m_messageBox->activeSelf(); })) << "the box asks";
    EXPECT_EQ(overlay->m_messageBoxTitle->text(), util::TextLookupFunctions::GetString(9, 2));
    EXPECT_EQ(overlay->m_messageBoxContent->text(), util::TextLookupFunctions::GetString(10, 1));
    ASSERT_FALSE(overlay->m_messageBoxTitle->text().empty());
    const auto ok = overlay->m_messageBox->Find("panel/btnOK");
    ASSERT_TRUE(ok);
    Press(ok->GetComponent<engine::Button>());
    EXPECT_TRUE(RunUntil([] { return level::Level::currentLevel() == 0 && !level::Level::loading; }))
        << "back at the login";
}

TEST_F(LogoutBox, TheServersEndOfTheLoginShowsItsReasonAndTheLostConnectionAfterItNothing) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_messageBox);
    // The development server never ends a login with a reason: its message stands in, then it goes away.
    auto logout = net::PacketObject::Create<net::ScLogout>();
    logout->result = 3;
    net::Session::instance()->handlePacket(logout);
    EXPECT_TRUE(overlay->m_messageBox->activeSelf());
    EXPECT_TRUE(core::Game::paused());
    EXPECT_EQ(overlay->m_messageBoxTitle->text(), util::TextLookupFunctions::GetString(9, 2));
    EXPECT_EQ(overlay->m_messageBoxContent->text(), util::TextLookupFunctions::GetString(10, 3));
    EXPECT_EQ(overlay->m_messageBoxOk->text(), util::TextLookupFunctions::GetString(9, 0));
    int lost = 0;
    auto session = net::Session::instance();
    session->AddEventListener("OnSessionLostConnection", core::Handler::Bind(this, &lost, [&] { ++lost; }));
    game->Stop();
    ASSERT_TRUE(RunUntil([&] { return lost > 0; })) << "the connection goes";
    session->RemoveEventListener(this);
    EXPECT_EQ(overlay->m_messageBoxContent->text(), util::TextLookupFunctions::GetString(10, 3)) << "still the reason";
    EXPECT_EQ(level::Level::currentLevel(), 1) << "still at home behind the box";
    Press(overlay->m_messageBox->Find("panel/btnOK")->GetComponent<engine::Button>());
    EXPECT_TRUE(RunUntil([] { return level::Level::currentLevel() == 0 && !level::Level::loading; }))
        << "back at the login";
    EXPECT_FALSE(core::Game::paused());
}

// A new role's first guide holds every finger with its mask; an alert the game raises over it, and then the box of
// the lost connection, are answered by a finger on their OK.
TEST_F(LogoutBox, AFingerAnswersTheGamesBoxOverTheFirstGuidesMask) {
    ASSERT_TRUE(LogIn());
    const auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    std::shared_ptr<guide::GuideBase> panel;
    ASSERT_TRUE(RunUntil([&] {
        panel = guide->guidePanel(guide::EnumGuideType::NormalGuide);
        return guide->currentGuide() && guide->currentGuide()->ID == 1 && panel && panel->hotAreaFound() &&
               Menu() != nullptr;
    }));
    const auto mask = panel->maskImage()->gameObject();
    const auto target = panel->findedHotTrans()->gameObject();
    const auto mailbox = Menu()->gameObject()->Find("main/top_left/icons/mailbox");
    ASSERT_TRUE(mailbox);
    ASSERT_EQ(tools::TouchObject(mailbox).catcher, mask) << "the guide's mask holds the finger";
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_messageBox);
    const auto box = overlay->m_messageBox;
    const auto ok = box->Find("panel/btnOK");
    ASSERT_TRUE(ok);
    const auto onOk = [&] {
        const auto touch = tools::TouchObject(ok);
        return ::testing::AssertionResult(static_cast<bool>(touch))
               << "the OK is not reached" << (touch.catcher ? "; caught by " + touch.catcher->name() : "");
    };

    // An alert: while it is up the guide's own target lies behind it, and its OK takes the tap.
    int answers = 0;
    global::Module_Global::ShowMessageBox("An alert over the guide.", [&](bool) { ++answers; });
    ASSERT_TRUE(box->activeInHierarchy());
    const auto onTarget = tools::TouchObject(target);
    ASSERT_TRUE(onTarget.caught());
    EXPECT_TRUE(onTarget.catcher == box || onTarget.catcher->IsChildOf(*box)) << onTarget.catcher->name();
    EXPECT_EQ(guide->guideIndex(), 0) << "the guide's step stays behind the box";
    EXPECT_TRUE(onOk());
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(box->activeSelf());
    // Closed, the box leaves the mask in front again.
    EXPECT_EQ(tools::TouchObject(mailbox).catcher, mask);

    // The server gone: the finger on the box's OK goes back to the login.
    game->Stop();
    ASSERT_TRUE(RunUntil([&] { return box->activeInHierarchy(); })) << "the box asks";
    EXPECT_EQ(overlay->m_messageBoxContent->text(), util::TextLookupFunctions::GetString(10, 1));
    ASSERT_TRUE(onOk());
    EXPECT_TRUE(RunUntil([] { return level::Level::currentLevel() == 0 && !level::Level::loading; }))
        << "back at the login";
}

}  // namespace
