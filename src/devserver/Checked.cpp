/*
 * Tests a fight's reported statistics field by field and stops at the first that is out of range,
 * which ClientNumber or Refuse has then noted.
 */
#include "devserver/Checked.h"

#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxKillKinds = 256;
constexpr uint32_t kMaxKills = 10000;

}  // namespace

bool PossibleFight(GameServer::Client& c, const net::PPveOverData& d, double seconds) {
    if (!ClientNumber(c, "overData.health", d.health, 0.0f, 100.0f) ||
        !ClientNumber(c, "overData.anger", d.anger, 0.0f, 100.0f) ||
        !ClientNumber(c, "overData.gameTime", d.gameTime, 0.0, seconds))
        return false;
    if (d.killMonsters.size() > kMaxKillKinds) {
        c.Refuse("field overData.killMonsters lists " + std::to_string(d.killMonsters.size()) + " kinds");
        return false;
    }
    // Null entries are skipped. The bounds are inclusive: a count of 10000 passes and 10001 does
    // not.
    for (const auto& k : d.killMonsters)
        if (k && !ClientNumber<uint32_t>(c, "overData.killMonsters.num", k->num, 0u, kMaxKills)) return false;
    return true;
}

}  // namespace devserver
