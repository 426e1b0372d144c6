#include <chrono>

#include "devserver/Answers.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace devserver {

void RegisterAnnouncementAnswers(GameServer& server) {
    // The bulletins: one notice, open for a day from now; its content is the client's seven parts joined by '&'
    // (go target, title, subtitle, picture, caption, heading, body); the body's two paragraphs stand either side of
    // its picture mark, here "[sprit=0]" for none.
    server.On<net::CsSystemBulletin>([&server](Client& c, net::CsSystemBulletin&) {
        auto r = Make<net::ScSystemBulletin>();
        auto b = Make<net::PBulletin>();
        b->id = 1;
        b->type = 1;
        b->content =
            "&Welcome&Development server&&&Welcome&This server runs on your own machine.[sprit=0]Its accounts and roles stay in its state folder.";
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        b->openTime = static_cast<uint32_t>(now);
        b->endTime = static_cast<uint32_t>(now + 24 * 3600);
        r->bulletins.push_back(b);
        c.Send(*r);
        server.Note("bulletins sent to account " + std::to_string(c.account.value_or(0)));
    });
}

}  // namespace devserver
