// The role's gold on the development server, as the answers that sell something take it.
#include "devserver/Answers.h"
#include "net/messages/Group04_Role.h"

namespace devserver {

bool PayGold(GameServer& server, Client& c, int64_t gold) {
    if (gold <= 0) return true;
    if (!c.role || gold > c.role->coin) return false;
    c.role->coin -= static_cast<uint32_t>(gold);
    server.store().UpdateRole(*c.role);
    auto m = Make<net::ScRoleMoneyInfo>();
    m->type = 1;
    m->num = c.role->coin;
    c.Send(*m);
    return true;
}

}  // namespace devserver
