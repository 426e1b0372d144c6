// The role's gold and diamonds on the development server, as the answers that sell or give something change them.
#include <algorithm>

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

void GiveMoney(GameServer& server, Client& c, int64_t coin, int64_t diamond) {
    if (!c.role || (coin <= 0 && diamond <= 0)) return;
    const auto add = [](uint32_t held, int64_t more) {
        return static_cast<uint32_t>(std::min<int64_t>(int64_t{held} + std::max<int64_t>(more, 0), UINT32_MAX));
    };
    c.role->coin = add(c.role->coin, coin);
    c.role->diamond = add(c.role->diamond, diamond);
    server.store().UpdateRole(*c.role);
    for (const auto& [type, num] : {std::pair<int8_t, uint32_t>{1, c.role->coin}, {2, c.role->diamond}}) {
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = type;
        m->num = num;
        c.Send(*m);
    }
}

}  // namespace devserver
