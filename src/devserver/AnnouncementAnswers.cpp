#include <chrono>
#include <string>

#include "devserver/Answers.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace devserver {

void RegisterAnnouncementAnswers(GameServer& server) {
    // The bulletins, open for a day from now: one notice and two events. A content is the client's seven parts
    // joined by '&' (go target, title, subtitle, picture, caption, heading, body); the body's two paragraphs stand
    // either side of its picture mark: "[sprit=0]" for none, or an icon and the item whose tip a tap on it shows.
    server.On<net::CsSystemBulletin>([&server](Client& c, net::CsSystemBulletin&) {
        const auto now = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        auto r = Make<net::ScSystemBulletin>();
        const auto add = [&](uint16_t id, int8_t type, std::string content) {
            auto b = Make<net::PBulletin>();
            b->id = id;
            b->type = type;
            b->content = std::move(content);
            b->openTime = now;
            b->endTime = now + 24 * 3600;
            r->bulletins.push_back(b);
        };
        add(1, 1,
            "&Welcome&Development server&&&Welcome&This server runs on your own machine.[sprit=0]Its accounts and "
            "roles stay in its state folder.");
        add(2, 0,
            "24&Wishing week&At the wishing well&&Every day&Wishing week&The wishing well takes wishes every day "
            "this week; a draw may bring a katana.[sprit=weapon_katana_01:1002]Tap the katana to see what it "
            "does, and Go to make a wish.");
        add(3, 0,
            "21&Forge days&At the forge&&&Forge days&Bring your weapons to the forge and strengthen them with the "
            "gold the stages give.[sprit=0]Go opens the forge.");
        c.Send(*r);
        server.Note("bulletins sent to account " + std::to_string(c.account.value_or(0)));
    });
}

}  // namespace devserver
