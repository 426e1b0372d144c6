#include "features/mail/MailRegistration.h"

#include "core/Game.h"
#include "features/home/Window_Home.h"
#include "features/mail/Module_Mailbox.h"
#include "features/mail/Window_Mailbox.h"
#include "ui/window/WindowRegistration.h"

namespace mail {

void RegisterMail() {
    core::Game::RegisterModule<Module_Mailbox>("module_mailbox");
    ui::RegisterWindow<Window_Mailbox>(Window_Mailbox::kName);
    // The home menu's mail red dot: some mail is unread.
    home::Window_Home::Services::mailNotice.Set([] {
        const auto m = Module_Mailbox::instance();
        return m && m->NeedNotice();
    });
}

void ResetMail() {}

}  // namespace mail
