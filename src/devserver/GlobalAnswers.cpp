#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devserver/Answers.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

// How long an invitation stands: the invitee's box closes after as long.
constexpr auto kInviteLimit = std::chrono::seconds(15);

// The invitations waiting for an answer, by (invitee, inviter) role: when each stops standing. Touched only on
// the server's thread.
struct Invitations {
    std::map<std::pair<uint64_t, uint64_t>, Clock::time_point> open;
};

std::shared_ptr<net::PMatchInfo> MatchInfo(const Role& r) {
    auto p = Make<net::PMatchInfo>();
    p->roleName = r.name;
    p->roleId = r.roleId;
    p->roleProto = static_cast<uint8_t>(r.proto);
    p->gender = static_cast<int8_t>(r.gender);
    p->level = static_cast<uint8_t>(r.level);
    return p;
}

}  // namespace

// The settings the server plays by: the vitality cap and the daily purchases of gold and sweeps with their prices
// (the n-th purchase of a day costs the n-th price; the last one repeats).
std::shared_ptr<net::ScSystemSetting> ServerSettings() {
    auto s = Make<net::ScSystemSetting>();
    s->fatigueLimit = 120;
    s->roomPvpTime = 180;
    s->buyCoinLimit = 10;
    s->buyCoinNum = 5000;
    s->buySweepLimit = 5;
    s->buySweepNum = 10;
    s->buySkillPointLimit = 5;
    s->buySkillPointNum = 10;
    s->skillPointLimit = 20;
    s->mailDaysLimit = 30;
    // Ranked matches are open from noon to two and from seven to ten in the evening, server-local (UTC here: no
    // zone offset is announced).
    s->rankPvpTimes = {12 * 3600, 14 * 3600, 19 * 3600, 22 * 3600};
    // A town NPC's endurance is full at 10, as a new bond starts (the home answers).
    s->maxNpcBobyPower = 10;
    s->wishCost = 1;           // wish coins per draw
    s->buyWishCoinCost = 200;  // diamonds per wish coin
    // A pet summon costs one summon stone; a stone costs 50 diamonds.
    s->costStone = 1;
    s->buyStoneCostDiamond = 50;
    const auto price = [](uint16_t item, uint16_t amount) {
        auto p = Make<net::PPrice>();
        p->itemTypeId = item;
        p->price = amount;
        return p;
    };
    for (uint16_t gems : {10, 20, 40}) s->buyCoinPrice.push_back(price(2, gems));
    for (uint16_t gems : {20, 40}) s->buySweepPrice.push_back(price(2, gems));
    s->buySkillPointPrice.push_back(price(2, 20));
    s->updateNamePrice = price(2, 100);
    // Founding a union: gold, diamonds, and (the third entry's price) the role level it needs.
    s->createLeague = {price(1, 100), price(2, 0), price(0, 1)};
    // What a potential point gives and the diamonds of the n-th attribute reset (the role's growth answers).
    s->powerToAttack = 2;
    s->energyToHp = 12;
    s->tenaciousToBrutal = 0.5f;
    uint32_t times = 0;
    for (uint16_t gems : {20, 40, 80}) {
        auto p = Make<net::PResetPrice>();
        p->times = ++times;
        p->itemTypeId = 2;
        p->price = gems;
        s->resetPrice.push_back(p);
    }
    // The runes (their answers): the share of a swallowed rune's experience it passes on, the second suit's
    // level table at one and a half times the base, gold per experience point, and the gold of a star-up by star.
    s->baseStarSwallowed = 0.5f;
    auto rate = Make<net::PRuneExpRate>();
    rate->runeTypeId = 40201;
    rate->rate = 1.5f;
    s->runeRate.push_back(rate);
    s->rune_upLv = {1, 2};
    for (uint16_t gold : {100, 200}) s->rune_upStar.push_back(price(1, gold));
    return s;
}

std::shared_ptr<net::PPrice> PriceAfter(const std::vector<std::shared_ptr<net::PPrice>>& prices, uint32_t made) {
    if (prices.empty()) return nullptr;
    return prices[std::min<std::size_t>(made, prices.size() - 1)];
}

void RegisterGlobalAnswers(GameServer& server) {
    auto invitations = std::make_shared<Invitations>();

    // Entering the game: the server's settings, and the players already online hear of the newcomer on the marquee.
    server.OnEnter([&server](Client& c) {
        auto settings = ServerSettings();
        // The answer setting "ranked.hours" ("START-END,..." in seconds of the day) stands in other ranked hours.
        if (const auto hours = server.answerSetting("ranked.hours"); !hours.empty()) {
            std::vector<uint32_t> times;
            std::istringstream in(hours);
            std::string pair;
            uint32_t start = 0, end = 0;
            char dash = 0;
            while (std::getline(in, pair, ','))
                if (std::istringstream p(pair); p >> start >> dash >> end && dash == '-' && end < 86400)
                    times.insert(times.end(), {start, end});
                else server.Note("ranked hours '" + pair + "' do not read: left out");
            settings->rankPvpTimes = times;
        }
        c.Send(*settings);
        auto notice = Make<net::ScSystemNotice>();
        notice->notice = "(yellow)" + c.role->name + "/ has entered the world.";
        for (Client* other : server.EnteredClients())
            if (other != &c) other->Send(*notice);
    });

    // A friend match invitation: the friend hears of it when online; the inviter learns it was sent (0) or not (2).
    server.On<net::CsMatchInvite>([&server, invitations](Client& c, net::CsMatchInvite& m) {
        if (!c.entered || !c.role) return;
        auto sent = Make<net::ScMatchInvite>();
        sent->roleId = m.targetId;
        Client* target = m.targetId != c.role->roleId ? server.EnteredClient(m.targetId) : nullptr;
        sent->result = target ? 0 : 2;
        c.Send(*sent);
        if (!target) return server.Note("invitation of " + std::to_string(m.targetId) + ": not online");
        invitations->open[{m.targetId, c.role->roleId}] = Clock::now() + kInviteLimit;
        auto info = Make<net::ScMatchInviteInfo>();
        info->roleInfo = MatchInfo(*c.role);
        info->time = static_cast<uint32_t>(kInviteLimit.count());
        info->pvpType = m.pvpType;
        target->Send(*info);
        server.Note("role " + std::to_string(c.role->roleId) + " invited " + std::to_string(m.targetId));
    });

    // Accepting: only an invitation that still stands, from an inviter still online, pairs the two; else 1.
    server.On<net::CsAgreeInvite>([&server, invitations](Client& c, net::CsAgreeInvite& m) {
        if (!c.entered || !c.role) return;
        auto answer = Make<net::ScAgreeInvite>();
        const auto it = invitations->open.find({c.role->roleId, m.roleId});
        const bool standing = it != invitations->open.end() && Clock::now() <= it->second;
        if (it != invitations->open.end()) invitations->open.erase(it);
        Client* inviter = standing ? server.EnteredClient(m.roleId) : nullptr;
        answer->result = inviter ? 0 : 1;
        c.Send(*answer);
        server.Note("role " + std::to_string(c.role->roleId) + " accepted the invitation of " +
                    std::to_string(m.roleId) + ": " + std::to_string(answer->result));
        if (!inviter) return;
        // The duel is fought in a room of the free matching's kind.
        auto paired = FriendDuelRoom(server, inviter->role->roleId, c.role->roleId);
        if (!paired) {
            server.Note("the friend duel of " + std::to_string(m.roleId) + " found no room");
            return;
        }
        inviter->Send(*paired);
        c.Send(*paired);
    });

    // Refusing: the inviter hears who refused and why.
    server.On<net::CsRefuseInvite>([&server, invitations](Client& c, net::CsRefuseInvite& m) {
        if (!c.entered || !c.role) return;
        invitations->open.erase({c.role->roleId, m.roleId});
        server.Note("role " + std::to_string(c.role->roleId) + " refused the invitation of " +
                    std::to_string(m.roleId));
        if (Client* inviter = server.EnteredClient(m.roleId)) {
            auto refused = Make<net::ScRefuseInvite>();
            refused->roleId = c.role->roleId;
            refused->reason = m.reason;
            inviter->Send(*refused);
        }
    });
}

}  // namespace devserver
