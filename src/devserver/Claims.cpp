/*
 * Reads the stage, scene script and monster tables once per data folder into a StageMonsters for
 * each stage, then weighs a claimed fight against them. Walk follows a stage's script through its
 * transports, adding up spawns, least health and the ways to clear. ImpossibleFight tests kills,
 * then damage, then time, and returns at the first that does not fit. The kill test comes first
 * because it also sums the removed health that the later two need.
 */
#include "devserver/Claims.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include <pugixml.hpp>

#include "devserver/GameServer.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// A level 1 sample hero deals about 140 a second over the sample stage; ten times that and more, a level each.
constexpr double kDamagePerSecondPerLevel = 2000;

// The nodes in items are handles into doc, so doc must stay loaded and in place while Walk uses
// them.
struct Scripts {
    pugi::xml_document doc;
    std::map<int32_t, pugi::xml_node> items;                // scene script by id
    std::map<uint32_t, std::map<int32_t, int64_t>> health;  // monster id -> level -> table health
};

// Adds what the script `id` spawns, and the scripts it moves on to, to `out`.
void Walk(const Scripts& s, int32_t id, std::set<int32_t>& seen, StageMonsters& out) {
    // A script counts once per stage however often it is reached, which also ends the recursion
    // when two scripts transport to each other.
    if (!seen.insert(id).second) return;
    const auto item = s.items.find(id);
    if (item == s.items.end()) {
        out.open = true;  // a script the tables do not hold spawns what it may
        return;
    }
    for (const auto& event : item->second.child("sceneEvents").children("sceneEvent")) {
        // A rule with times 0 fires once; a negative count has no end.
        const int times = event.attribute("times").as_int(1);
        const int64_t fires = times < 0 ? -1 : std::max(times, 1);
        for (const auto& b : event.child("behaviours").children("behaviour")) {
            const std::string type = b.attribute("sceneBehaviorType").as_string();
            if (type == "CreateMonster") {
                const auto monster = b.attribute("MonsterID").as_uint();
                const auto [at, first] = out.kinds.try_emplace(monster);
                auto& kind = at->second;
                // Spawns add up over events: 3 and then 2 make 5. Once -1, a count stays -1, so
                // one endless event lifts the bound for good.
                kind.count = kind.count < 0 || fires < 0 ? -1 : kind.count + fires;
                // A monster or level the tables lack has no health to bound the claim by.
                int64_t hp = 0;
                if (const auto rows = s.health.find(monster); rows != s.health.end())
                    if (const auto row = rows->second.find(b.attribute("Level").as_int(1)); row != rows->second.end())
                        hp = std::max<int64_t>(row->second, 0);
                // Taking the least over the spawns favours the claim: 800 and then 500 gives 500,
                // and one spawn without a table row brings it to 0.
                kind.health = first ? hp : std::min(kind.health, hp);
            } else if (type == "TransportScene") {
                Walk(s, b.attribute("EventId").as_int(), seen, out);
            } else if (type == "CreateLittle" || type == "BuildRandom" || type == "KillMonster") {
                out.open = true;  // spawns or kills this count does not follow
                // A partner (CreateAssistant) fights on the player's side: it adds nothing to kill, and its share of
                // the damage is the claim's helpers.
            } else if (type == "StageClear") {
                // Conditions on the same monster add up, an absent or zero amount counting as 1.
                // An event with no MonsterDeath condition leaves the map empty, and
                // ImpossibleFight takes that as met by any kills.
                std::map<uint32_t, int64_t> kills;
                for (const auto& c : event.child("conditions").children("condition"))
                    if (std::string(c.attribute("sceneEventType").as_string()) == "MonsterDeath")
                        kills[c.attribute("MonsterID").as_uint()] += std::max(c.attribute("Amout").as_int(1), 1);
                out.clears.push_back(std::move(kills));
            }
        }
    }
}

}  // namespace

// Missing monster or attribute tables leave health at 0. Without the scene scripts or the stages
// there is nothing to bound, and Stage returns null for every id.
FightTables::FightTables(const std::string& dataFolder) {
    if (dataFolder.empty()) return;
    const auto path = [&](const char* file) { return dataFolder + "/bundles/data/" + file; };
    Scripts s;
    {
        pugi::xml_document monsters, attributes;
        std::map<int32_t, std::map<int32_t, int64_t>> byAttribute;
        if (attributes.load_file(path("config_monsterattriubuteinfos.xml").c_str()))
            for (const auto& i : attributes.child("config").children("item"))
                for (const auto& a : i.child("monsterAttriubutes").children())
                    byAttribute[i.attribute("ID").as_int()][a.attribute("level").as_int()] =
                        a.attribute("health").as_llong();
        if (monsters.load_file(path("config_monsterinfos.xml").c_str()))
            for (const auto& i : monsters.child("config").children("item"))
                s.health[i.attribute("ID").as_uint()] = byAttribute[i.attribute("AttributeConfigId").as_int()];
    }
    if (!s.doc.load_file(path("config_sceneeventinfos.xml").c_str())) return;
    for (const auto& i : s.doc.child("config").children("item")) s.items[i.attribute("ID").as_int()] = i;
    pugi::xml_document stages;
    if (!stages.load_file(path("config_stageinfos.xml").c_str())) return;
    for (const auto& i : stages.child("config").children("item")) {
        StageMonsters m;
        std::set<int32_t> seen;
        Walk(s, i.attribute("sceneEventId").as_int(), seen, m);
        m_stages[i.attribute("ID").as_int()] = std::move(m);
    }
}

const StageMonsters* FightTables::Stage(int32_t stageId) const {
    const auto it = m_stages.find(stageId);
    return it == m_stages.end() ? nullptr : &it->second;
}

const FightTables& FightTablesOf(const GameServer& server) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const FightTables>> read;
    // The lock is held through the load, so a second caller waits rather than reading the files
    // again. Entries are never removed, which keeps the returned reference valid after the unlock.
    std::lock_guard guard(lock);
    auto& tables = read[server.dataFolder()];
    if (!tables) tables = std::make_unique<const FightTables>(server.dataFolder());
    return *tables;
}

// Level 10 gives 20000. Levels below 1 count as 1, so the rate is never 0 and can be divided by.
double MostDamagePerSecond(int32_t level) { return kDamagePerSecondPerLevel * std::max(level, 1); }

std::string ImpossibleFight(const FightTables& tables, const FightClaim& claim) {
    const net::PPveOverData& d = *claim.stats;
    const StageMonsters* stage = tables.Stage(claim.stage);
    // Entries for one monster are summed before the limit is tested: two entries of 3 count as 6.
    std::map<uint32_t, int64_t> kills;
    for (const auto& k : d.killMonsters)
        if (k && k->num > 0) kills[k->monsterId] += k->num;

    int64_t killed = 0;  // the table health the kills removed
    // Without tables for the stage the kills go untested and killed stays 0, but the damage and
    // time tests still run.
    if (stage) {
        for (const auto& [id, n] : kills) {
            const auto kind = stage->kinds.find(id);
            if (kind == stage->kinds.end()) {
                if (!stage->open)
                    return "monster " + std::to_string(id) + " is not in stage " + std::to_string(claim.stage);
                continue;
            }
            if (!stage->open && kind->second.count >= 0 && n > kind->second.count)
                return std::to_string(n) + " kills of monster " + std::to_string(id) + ", stage " +
                       std::to_string(claim.stage) + " spawns " + std::to_string(kind->second.count);
            if (claim.tableHealth) killed += n * kind->second.health;
        }
        const auto cleared = [&](const std::map<uint32_t, int64_t>& need) {
            return std::all_of(need.begin(), need.end(), [&](const auto& e) {
                const auto it = kills.find(e.first);
                return it != kills.end() && it->second >= e.second;
            });
        };
        if (claim.won && !stage->clears.empty() && std::none_of(stage->clears.begin(), stage->clears.end(), cleared))
            return "a win of stage " + std::to_string(claim.stage) + " without the kills that clear it";
    }

    const int64_t own = claim.ownDamage >= 0 ? claim.ownDamage : static_cast<int64_t>(d.attack);
    // With 600 damage from 2 fighters and 1 helper, up to 600 * 3 / 2 = 900 health can be gone;
    // 901 is refused.
    const int32_t fighters = std::max(claim.fighters, 1), helpers = std::max(claim.helpers, 0);
    if (own < claim.dealt)
        return "damage " + std::to_string(own) + ", below the " + std::to_string(claim.dealt) + " reported";
    // Each helper deals no more than a fighter does.
    if (static_cast<double>(own) * (fighters + helpers) / fighters < static_cast<double>(killed))
        return "damage " + std::to_string(own) + " for kills of " + std::to_string(killed) + " health";

    const double rate = MostDamagePerSecond(claim.level);
    // At level 2 the rate is 4000. Killed health of 36000 shared by 2 fighters and 1 helper takes
    // 3 s; 16000 dealt counts the fighters alone and takes 2 s, so least is 3.
    const double least = std::max(static_cast<double>(killed) / ((fighters + helpers) * rate),
                                  static_cast<double>(claim.dealt) / (fighters * rate));
    // Written as a negation so that a NaN time fails too.
    if (!(d.gameTime >= least))
        return std::to_string(d.gameTime) + " s of fight, the kills take " + std::to_string(least) + " s at least";
    // A claim 0.1 s after the grant may hold up to 0.1 * 1000 + 0.25 = 100.25 s.
    if (claim.wallSeconds >= 0 && d.gameTime > claim.wallSeconds * kMostClockRate + kClockSlackSeconds)
        return std::to_string(d.gameTime) + " s of fight " + std::to_string(claim.wallSeconds) + " s after the grant";
    return {};
}

}  // namespace devserver
