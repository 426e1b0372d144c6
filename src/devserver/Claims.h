#pragma once
// A claimed fight against what the server knows of it: the stage it granted and when, the monsters that stage's
// scene script spawns (the tables the client plays it by) and their health. A claim that cannot be true is refused
// by its answer, with a line naming what does not fit, and pays nothing.
//
// The bounds, in one place:
// - kills: only monsters the stage spawns, no more of each than it spawns; a won run holds the kills its script
//   clears the stage on (when it clears on kills);
// - damage: the role's own damage covers the table health of what it killed, less what its helpers could have dealt
//   (a fighting pet, a partner); no helper deals more than the role;
// - the least fight: the killed health dealt at the highest damage rate of the role's level by the role and each
//   helper (MostDamagePerSecond, ten times what the sample hero deals in the sample stage at its best);
// - the fight time against the server's clock: a client that runs in real time fights no longer than the time since
//   the grant; a client whose frames run without waiting (--fast, fixed steps) gets ahead of the wall clock, so the
//   claimed time may be up to kMostClockRate times the wall time since the grant, plus kClockSlackSeconds. An
//   honest fast client here runs at about 130 times; a win claimed at once after its start is still refused, since
//   its fight is never shorter than the least fight above.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {
struct PPveOverData;
}

namespace devserver {

class GameServer;

// What one stage's scene script can spawn and what clears it.
struct StageMonsters {
    struct Kind {
        int64_t count = 0;   // the most the script spawns; -1: no bound (an event without a limit)
        int64_t health = 0;  // the least table health of one at a level the script spawns it at
    };
    std::map<uint32_t, Kind> kinds;  // by monster id
    // The kills each way the script clears the stage on asks for (monster id -> kills); empty: it clears otherwise.
    std::vector<std::map<uint32_t, int64_t>> clears;
    bool open = false;  // the script spawns in ways not counted here (random, by group): kills are not bounded
};

class FightTables {
public:
    // The stages of the data folder's tables; none for an empty folder or one without them.
    explicit FightTables(const std::string& dataFolder);
    // The stage's monsters; null for a stage the tables do not hold.
    const StageMonsters* Stage(int32_t stageId) const;

private:
    std::map<int32_t, StageMonsters> m_stages;
};

// The tables of the server's data folder, read once per folder.
const FightTables& FightTablesOf(const GameServer& server);

constexpr double kMostClockRate = 1000;
constexpr double kClockSlackSeconds = 0.25;

// The highest damage a second a role of the level can deal.
double MostDamagePerSecond(int32_t level);

// A claimed run's end as the server sees it.
struct FightClaim {
    int32_t stage = 0;
    const net::PPveOverData* stats = nullptr;  // the claim's statistics, checked by PossibleFight already
    bool won = false;
    int32_t level = 1;        // the highest level among the fighters
    int32_t fighters = 1;     // the roles fighting the run (a team run's members)
    int32_t helpers = 1;      // what fights beside them: a pet may always
    double wallSeconds = -1;  // since the server granted the run; below 0: the run's time is bounded otherwise
    int64_t ownDamage = -1;   // the damage the roles claim (a team run's members together); -1: this claim's
    bool tableHealth = true;  // the kills' health is the tables' (not a shared boss's)
    int64_t dealt = 0;        // damage the server counted for the run already (the boss's reports)
};

// Why the claim cannot be true; empty when it can.
std::string ImpossibleFight(const FightTables& tables, const FightClaim& claim);

}  // namespace devserver
