#include "features/mail/MailRegistration.h"

#include <optional>
#include <vector>

#include "core/Game.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_TalkingData.h"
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
    // The analytics report of a collected mail reads its attachments.
    login::Module_TalkingData::Services::mailAttachments.Set(
        [](uint64_t mailId) -> std::optional<std::vector<std::shared_ptr<net::PItem2>>> {
            const auto m = Module_Mailbox::instance();
            const auto mail = m ? m->FindMail(mailId) : nullptr;
            if (!mail) return std::nullopt;
            return mail->attachment;
        });
}

void ResetMail() {}

}  // namespace mail
