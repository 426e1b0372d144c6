// The mailbox of the composed client against the development server: opened from the home's mail button, the
// supply mail a new role finds is shown first and read, its attachment is collected into the bag, and once
// collected and deleted it leaves the list; the home's red dot follows unread mail.
#include <memory>
#include <string>
#include <utility>

#include "DevServerClient.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/mail/Module_Mailbox.h"
#include "features/mail/Window_Mailbox.h"

namespace {

using mail::Module_Mailbox;
using mail::Window_Mailbox;

class MailAgainstDevServer : public clienttest::DevServerClient {
protected:
    // Gives -1 when there is no bag module, so a missing bag can't pass for one that holds none of
    // the item; the test checks its starting count against this.
    static int32_t Held(uint16_t type) {
        const auto bag = items::Module_Equip::instance();
        return bag ? bag->GetPropCount(type) : -1;
    }
    static bool MailDot() {
        const auto home = home::Module_Home::instance();
        return home && home->GetIconState(home::HomeIcons::Mail, 0);
    }
};

TEST_F(MailAgainstDevServer, TheSupplyMailsAttachmentLandsInTheBagAndTheFinishedMailIsDeleted) {
    ASSERT_TRUE(LogIn());
    const auto m = Module_Mailbox::instance();
    ASSERT_TRUE(m);
    // The list arrives some time after the login, so this wait has to come before anything that
    // reads the notice or the first mail.
    ASSERT_TRUE(RunUntil([&] { return !m->allMails().empty(); })) << "the server sends the list on entering";
    EXPECT_TRUE(m->NeedNotice());

    std::shared_ptr<home::Window_Home> menu;
    // The condition stores the window as it polls, so the one that ends the wait is the one tapped
    // next.
    ASSERT_TRUE(RunUntil([&] { return (menu = Menu()) != nullptr; }));
    ASSERT_TRUE(Tap(menu, "main/top_left/icons/mailbox"));
    const auto w = Shown<Window_Mailbox>();
    ASSERT_TRUE(w) << "the home's mail button opens the mailbox";
    EXPECT_FALSE(MailDot()) << "showing the mailbox clears its red dot";
    for (const auto& [path, label] : {std::pair{"mail/center/deleteTip/sure/Text", "Delete"},
                                      std::pair{"mail/center/deleteTip/cancel/Text", "Cancel"}}) {
        const auto go = w->gameObject()->Find(path);
        const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
        EXPECT_EQ(text ? text->text() : "<none>", label) << "the delete confirmation's buttons";
    }

    // Kept in a local because its flag and id are still read after the mail is collected and
    // deleted.
    const auto shown = m->currentMail;
    ASSERT_TRUE(shown && !shown->attachment.empty());
    EXPECT_EQ(shown, m->allMails().front());
    EXPECT_EQ(w->mailTitle->text(), shown->title);
    const uint16_t type = shown->attachment[0]->itemTypeId;
    const int32_t num = static_cast<int32_t>(shown->attachment[0]->num);
    // Counted before collecting, since the role may already hold the item: with 2 held and 5
    // attached, the wait below ends at 7.
    const int32_t before = Held(type);
    ASSERT_GE(before, 0);

    ASSERT_TRUE(Tap(w, "mail/center/get"));
    ASSERT_TRUE(RunUntil([&] { return Held(type) == before + num; })) << "the attachment lands in the bag";
    // The bag and the mail's collected flag are awaited separately; the button checks that follow
    // rely on both.
    ASSERT_TRUE(RunUntil([&] { return shown->isGet == 1; }));
    EXPECT_FALSE(w->getBtn->gameObject()->activeSelf());
    EXPECT_TRUE(w->deleteRead->interactable());

    const auto count = m->allMails().size();
    // This tap alone deletes nothing here: the confirmation's sure button is tapped next.
    ASSERT_TRUE(Tap(w, "mail/bottomLeft/deleteRead"));
    ASSERT_TRUE(Tap(w, "mail/center/deleteTip/sure"));
    ASSERT_TRUE(RunUntil([&] { return m->allMails().size() == count - 1; })) << "the finished mail is deleted";
    // The smaller list shows only that one mail went; the id shows it was this one.
    EXPECT_FALSE(m->FindMail(shown->mailId));
    // Deleting the mail neither takes the collected items back nor grants them again.
    EXPECT_EQ(Held(type), before + num);
}

}  // namespace
