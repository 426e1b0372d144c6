// The connection to the game server lost while playing: the overlay's message box asks, with its title, and either
// answer returns to the login level.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "level/Level.h"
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

}  // namespace
