// The connection to the game server lost while playing: the overlay's message box asks, with its title, and either
// answer returns to the login level. A server that ends the login says why in its own box, and the lost connection
// that follows adds nothing.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "core/Game.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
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

}  // namespace
