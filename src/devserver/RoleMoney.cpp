// The role's gold and diamonds on the development server, as the answers that sell or give something change them.
#include <algorithm>

#include "devserver/Answers.h"
#include "net/messages/Group04_Role.h"

namespace devserver {

namespace {

// The member pointer picks the balance, so gold and diamonds share one path. On false nothing has
// been taken, stored or sent.
bool Pay(GameServer& server, Client& c, int64_t amount, uint32_t Role::*held, int8_t type) {
    // An amount of zero or less counts as paid, even without a role, and sends no message.
    if (amount <= 0) return true;
    // The held sum is widened to int64_t here, so an amount that passes fits uint32_t and the
    // subtraction cannot wrap.
    if (!c.role || amount > (*c.role).*held) return false;
    (*c.role).*held -= static_cast<uint32_t>(amount);
    server.store().UpdateRole(*c.role);
    auto m = Make<net::ScRoleMoneyInfo>();
    m->type = type;
    m->num = (*c.role).*held;
    c.Send(*m);
    return true;
}

}  // namespace

bool PayGold(GameServer& server, Client& c, int64_t gold) { return Pay(server, c, gold, &Role::coin, 1); }

bool PayDiamonds(GameServer& server, Client& c, int64_t diamonds) {
    return Pay(server, c, diamonds, &Role::diamond, 2);
}

void GiveMoney(GameServer& server, Client& c, int64_t coin, int64_t diamond) {
    if (!c.role || (coin <= 0 && diamond <= 0)) return;
    const auto add = [](uint32_t held, int64_t more) {
        // A negative gift adds nothing and the sum stops at the type's maximum: 4294967290 held
        // plus 10 gives 4294967295.
        return static_cast<uint32_t>(std::min<int64_t>(int64_t{held} + std::max<int64_t>(more, 0), UINT32_MAX));
    };
    c.role->coin = add(c.role->coin, coin);
    c.role->diamond = add(c.role->diamond, diamond);
    server.store().UpdateRole(*c.role);
    // Both balances are sent even if just one grew.
    for (const auto& [type, num] : {std::pair<int8_t, uint32_t>{1, c.role->coin}, {2, c.role->diamond}}) {
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = type;
        m->num = num;
        c.Send(*m);
    }
}

}  // namespace devserver
