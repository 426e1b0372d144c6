// The development bordlands: open from a minute before the server started for a day, three robot players who
// step along the field whenever the client reports its own position, three roaming monsters fought on the sample
// stage, a boss that two paid detections (in gold) can bring, and the personal rank of the role among the robots.
// The client's fight outcomes are claims: a win counts only for a fight this server granted and has not settled,
// with statistics that back it, and only then are its rewards and score given.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "devserver/Claims.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

// The key under which Load and Save keep a role's whole bordlands state, as one JSON text.
constexpr const char* kStateKey = "bordlands";
constexpr int16_t kStage = 2;  // the sample stage (1 is the tutorial)
// States of a field object. A stored monster is idle or fighting; kLeft is only sent to the
// client, because a beaten monster is erased from the stored list.
constexpr uint8_t kIdle = 1, kFighting = 2, kLeft = 3;
constexpr int8_t kNormal = 1, kBoss = 2;
// Indexed by the number of detections already done: the first costs 100, the second 200, and a
// third is refused because the index reaches the end of the array. Adding an entry therefore also
// allows one more detection.
constexpr uint32_t kDetectCosts[] = {100, 200};  // gold
// Added to the stored score and money when a win is settled: ten normal wins bring 100 score and
// 50 money, one boss 50 and 20.
constexpr uint32_t kNormalScore = 10, kBossScore = 50, kNormalMoney = 5, kBossMoney = 20;
constexpr uint16_t kRewardStone = 10101;

// A robot is constant data. Its x is the centre its steps swing around and its score is its fixed
// place in the ranking; neither is stored per role.
struct Robot {
    uint64_t roleId;
    const char* name;
    uint32_t score;
    int32_t x;
};
constexpr Robot kRobots[] = {{9100001, "Robot Alder", 120, -800},
                             {9100002, "Robot Beech", 60, 0},
                             {9100003, "Robot Cypress", 5, 800}};

// Must equal a roleId in kRobots, since SendPlayers gives the pet by comparing the two; with
// another value no robot has one.
constexpr uint64_t kPetOwner = 9100002;  // the robot in the middle walks with a pet

// Read once when the program starts, so the opening window sent to clients stays the same for the
// life of the process.
const uint32_t kServerStart = static_cast<uint32_t>(
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());

// Wall clock time in seconds, for times the client is shown. Fight durations use server.Now()
// instead, a steady clock that changes of the system time do not disturb.
uint32_t Now() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The stored form of a monster. It starts idle, so a caller restoring another state has to set it
// afterwards, as Load does.
json Monster(uint64_t uid, int8_t type, int32_t x) {
    return json{{"uid", uid}, {"type", type}, {"x", x}, {"state", kIdle}};
}

// A role's bordlands: score, money, detections, the monsters on its map, the next monster uid, the fight granted
// and not yet settled (0: none), and how far the robots have walked.
json Load(GameServer& server, const GameServer::Client& c) {
    // Parsing with exceptions off turns broken text into a discarded value instead of throwing. A
    // role with nothing stored reads as an empty object, so it gets the defaults without the note
    // below.
    json in = json::parse(server.store().LoadState(c.role->roleId, kStateKey).value_or("{}"), nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        server.Note("stored bordlands state of role " + std::to_string(c.role->roleId) +
                    " does not read back; it starts afresh");
        in = json::object();
    }
    // Every field read back checked: a wrong one takes its default.
    const std::string what = "bordlands";
    // The state is built anew rather than patched, so each key set here exists with a number in
    // it. The handlers rely on that when they call get without checking, and keys unknown to this
    // function vanish at the next Save.
    json s = json::object();
    s["score"] = StoredNumber<uint32_t>(server, what, in, "score", 0);
    s["money"] = StoredNumber<uint32_t>(server, what, in, "money", 0);
    s["detects"] = StoredNumber<int32_t>(server, what, in, "detects", 0, 0, INT32_MAX);
    // The default follows the uids 5000001 to 5000003 of the three starting monsters. The upper
    // bound leaves ample room for the increments made when monsters are added.
    s["nextUid"] = StoredNumber<uint64_t>(server, what, in, "nextUid", 5000004u, 0, UINT64_MAX / 2);
    s["fight"] = StoredNumber<uint64_t>(server, what, in, "fight", 0);
    // The ceiling is one below INT32_MAX because the move handler adds 1 to this value in an
    // int32_t.
    s["steps"] = StoredNumber<int32_t>(server, what, in, "steps", 0, 0, INT32_MAX - 1);
    // The starting monsters stand only when no array is stored. A stored array replaces them
    // entirely, even when it is empty.
    json monsters =
        json::array({Monster(5000001, kNormal, -500), Monster(5000002, kNormal, 300), Monster(5000003, kNormal, 1500)});
    if (const auto it = in.find("monsters"); it != in.end() && it->is_array()) {
        monsters = json::array();
        for (const auto& m : *it) {
            if (!m.is_object()) continue;
            monsters.push_back(Monster(StoredNumber<uint64_t>(server, what, m, "uid", 0),
                                       StoredNumber<int8_t>(server, what, m, "type", kNormal),
                                       StoredNumber<int32_t>(server, what, m, "x", 0, -100000, 100000)));
            // Set after the push because Monster always starts with kIdle; without this line a
            // granted fight would be lost on the next Load and its win refused.
            monsters.back()["state"] = StoredNumber<uint8_t>(server, what, m, "state", kIdle);
        }
    }
    s["monsters"] = std::move(monsters);
    return s;
}
// Writes the complete state. Handlers change a copy obtained from Load, so whatever is not saved
// before they return is gone.
void Save(GameServer& server, const GameServer::Client& c, const json& s) {
    server.store().SaveState(c.role->roleId, kStateKey, s.dump());
}

// The result points into s, so it may be used only until the monsters array grows or shrinks. It
// is null when no monster has the uid.
json* FindMonster(json& s, uint64_t uid) {
    for (auto& m : s["monsters"])
        if (m.value("uid", 0ull) == uid) return &m;
    return nullptr;
}

// Translates a stored monster into its message record. The boss flag and the monster number follow
// from the type alone, so they are not stored; only x of the position is filled in.
std::shared_ptr<net::PNmlMonster> MonsterRecord(const json& m) {
    auto r = Make<net::PNmlMonster>();
    r->uid = m.value("uid", 0ull);
    r->type = m.value("type", kNormal);
    r->boss = r->type == kBoss;
    r->monster = r->boss ? 112 : 111;
    r->stageId = kStage;
    r->pos = Make<net::Position>();
    r->pos->x = m.value("x", 0);
    r->state = m.value("state", kIdle);
    r->mesh = "monster_dummy";
    r->moveAction = "StateRun";
    r->standAction = "StateStand";
    return r;
}

// Sends just the monsters it is given: the full list on entry, a single newcomer after a win or a
// detection.
void SendMonsters(GameServer::Client& c, const std::vector<json>& monsters) {
    auto r = Make<net::ScNmlSceneMonster>();
    for (const auto& m : monsters) r->monsterList.push_back(MonsterRecord(m));
    c.Send(*r);
}

// Shows the robots at their starting x, whatever the stored step count; their next positions come
// from the move handler.
void SendPlayers(GameServer::Client& c) {
    auto r = Make<net::ScNmlScenePlayer>();
    for (const auto& robot : kRobots) {
        auto p = Make<net::PNmlPlayer>();
        p->roleId = robot.roleId;
        p->roleName = robot.name;
        p->level = 10;
        p->gender = 1;
        p->state = kIdle;
        p->roleProto = 1;
        p->pos = Make<net::Position>();
        p->pos->x = robot.x;
        p->fashion = Make<net::PFashion>();
        p->fashion->weapon = kSampleSword;
        p->fashion->gun = kSampleGun;
        if (robot.roleId == kPetOwner) p->pet = RobotPet();
        r->playerList.push_back(p);
    }
    c.Send(*r);
}

// Tells the client one object's new state by uid, without sending its whole record again.
void SendState(GameServer::Client& c, uint64_t uid, uint8_t state) {
    auto m = Make<net::ScNmlSceneObjState>();
    m->uid = uid;
    m->state = state;
    c.Send(*m);
}

// Needs a state that came from Load: reading a missing key through a const json is undefined
// behaviour, and Load guarantees both keys.
std::shared_ptr<net::PNmlRankData> RankData(const json& s) {
    auto d = Make<net::PNmlRankData>();
    d->score = s["score"].get<uint32_t>();
    d->money = s["money"].get<uint32_t>();
    return d;
}

// For replies whose only content is a result: 0 is success and other numbers tell the refusals of
// that request apart.
template <class T>
void Answer(GameServer::Client& c, int8_t result) {
    auto r = Make<T>();
    r->result = result;
    c.Send(*r);
}

// A claimed win: a fight this server granted and has not settled, on a monster still fighting, with health left,
// that the fight's stage could have held in the `seconds` since the grant.
std::string WinRefusal(GameServer& server, GameServer::Client& c, json& s, const net::CsNmlSceneFightWin& m,
                       double seconds) {
    // Returns an empty string when the win stands, otherwise the reason for the log. It changes
    // nothing in s, so the caller may settle the fight from the same state.
    const uint64_t uid = s["fight"].get<uint64_t>();
    if (uid == 0) return "no fight was granted";
    const json* monster = FindMonster(s, uid);
    // The grant and the monster's own state must agree. The caller depends on this check too,
    // since it dereferences FindMonster for the same uid without testing it.
    if (!monster || monster->value("state", kIdle) != kFighting) return "the monster is not fighting";
    // The null test comes first because the operands after it dereference overData.
    if (!m.overData || !PossibleFight(c, *m.overData, kMaxStageSeconds) || !(m.overData->health > 0))
        return "the statistics show no win";
    // The claim borrows the statistics by raw pointer; the message owns them and outlives this
    // local.
    FightClaim claim;
    claim.stage = kStage;
    claim.stats = m.overData.get();
    claim.won = true;
    claim.level = c.role->level;
    claim.wallSeconds = seconds;
    // An empty reason means the fight was possible. Otherwise the detail goes through c.Refuse,
    // and the handler still sends its own result 1.
    if (auto why = ImpossibleFight(FightTablesOf(server), claim); !why.empty()) {
        c.Refuse("the bordlands win cannot be true: " + why);
        return "a fight that cannot have happened";
    }
    return {};
}

}  // namespace

void RegisterBordlandsAnswers(GameServer& server) {
    // When each role's fight was granted, on the server's clock (a grant from before a restart is not known).
    using Clock = std::chrono::steady_clock;
    // Keyed by role id and held by both the grant and the win handler, whose copies of the shared
    // pointer keep the map alive after this function returns.
    const auto granted = std::make_shared<std::map<uint64_t, Clock::time_point>>();
    const auto openTime = [](Client& c) {
        auto r = Make<net::ScNmlOpenTime>();
        r->startTime = kServerStart - 60;
        r->endTime = kServerStart + 86400;
        r->serverTime = Now();
        c.Send(*r);
    };
    // Every entering client is told the opening times unasked; the handler below repeats them on
    // request with a fresh server time.
    server.OnEnter(openTime);
    server.On<net::CsNmlOpenTime>([openTime](Client& c, net::CsNmlOpenTime&) { openTime(c); });

    server.On<net::CsNmlEnterScene>([&server](Client& c, net::CsNmlEnterScene&) {
        if (!c.role) return;
        auto s = Load(server, c);
        // Fight and monster states are reset together. If a fight stayed set, the fight handler
        // would refuse every new one; if a monster stayed fighting, it could not be challenged
        // again.
        s["fight"] = 0u;  // a fight not settled before leaving is lost
        for (auto& m : s["monsters"]) m["state"] = kIdle;
        auto r = Make<net::ScNmlEnterScene>();
        r->result = 0;
        // The count of detections done goes out beside the full price list, the same list the boss
        // handler indexes with that count.
        r->detectTime = static_cast<int8_t>(s["detects"].get<int32_t>());
        for (uint32_t cost : kDetectCosts) {
            auto item = Make<net::PItem2>();
            item->itemTypeId = 1;
            item->num = cost;
            r->detectItem.push_back(item);
        }
        r->rankData = RankData(s);
        c.Send(*r);
        SendMonsters(c, s["monsters"].get<std::vector<json>>());
        SendPlayers(c);
        Save(server, c, s);
        server.Note("bordlands entered by role " + std::to_string(c.role->roleId));
    });
    // Leaving does not touch the stored state. A fight still open is cleared by the next entry.
    server.On<net::CsNmlSceneCancel>([&server](Client& c, net::CsNmlSceneCancel&) {
        Answer<net::ScNmlSceneCancel>(c, 0);
        if (c.role) server.Note("bordlands left by role " + std::to_string(c.role->roleId));
    });

    // The robots take a step each time the client reports where it is.
    server.On<net::CScNmlScenePlayerMove>([&server](Client& c, net::CScNmlScenePlayerMove& m) {
        // Only a report about the client's own role, with a position, moves the robots. The
        // position itself is not kept.
        if (!c.role || m.roleId != c.role->roleId || !m.pos) return;
        server.Note("bordlands position of role " + std::to_string(m.roleId));
        auto s = Load(server, c);
        // The count is stored, so the walk goes on from the same step after a reconnect.
        const int32_t step = s["steps"].get<int32_t>() + 1;
        s["steps"] = step;
        Save(server, c, s);
        for (const auto& robot : kRobots) {
            auto move = Make<net::CScNmlScenePlayerMove>();
            move->roleId = robot.roleId;
            move->pos = Make<net::Position>();
            // x and z repeat every four steps around the robot's own x. For the robot at 0, steps
            // 1 to 4 give (200, -100), (-200, 100), (-200, -100) and (200, 100). Since each step
            // is an offset from a fixed centre, robots never drift away.
            move->pos->x = robot.x + (step % 4 < 2 ? 200 : -200);
            move->pos->z = step % 2 == 0 ? 100 : -100;
            c.Send(*move);
        }
    });

    // ---- fights ----
    server.On<net::CsNmlSceneFightMonster>([&server, granted](Client& c, net::CsNmlSceneFightMonster& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        json* monster = FindMonster(s, m.uid);
        auto r = Make<net::ScNmlSceneFightMonster>();
        // Granted only for a known, idle monster and only while no other fight is open, so one
        // role has at most one fight to settle.
        if (!monster || monster->value("state", kIdle) != kIdle || s["fight"].get<uint64_t>() != 0) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        (*monster)["state"] = kFighting;
        // Written together with the monster's state above; WinRefusal accepts a win only when both
        // say the fight is on.
        s["fight"] = m.uid;
        (*granted)[c.role->roleId] = server.Now();
        Save(server, c, s);
        r->result = 0;
        r->overTimes = 1;
        c.Send(*r);
        SendState(c, m.uid, kFighting);
        server.Note("bordlands fight granted on monster " + std::to_string(m.uid));
    });
    server.On<net::CsNmlSceneFightWin>([&server, granted](Client& c, net::CsNmlSceneFightWin& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        auto r = Make<net::ScNmlSceneFightWin>();
        // A fight granted before a restart is still in the store but has no entry here, so it is
        // judged with a duration of 0 seconds.
        const auto at = granted->find(c.role->roleId);
        const double seconds =
            at == granted->end() ? 0 : std::chrono::duration<double>(server.Now() - at->second).count();
        // A refused win returns without saving, so the fight stays open with its grant time until
        // it is won, failed or reset by entering again.
        if (const auto refusal = WinRefusal(server, c, s, m, seconds); !refusal.empty()) {
            r->result = 1;
            c.Send(*r);
            server.Note("bordlands win refused: " + refusal);
            return;
        }
        granted->erase(c.role->roleId);
        // The uid and the type are read before the fight is cleared and the monster erased, as
        // neither can be recovered from s afterwards.
        const uint64_t uid = s["fight"].get<uint64_t>();
        const bool boss = FindMonster(s, uid)->value("type", kNormal) == kBoss;
        s["fight"] = 0u;
        auto& monsters = s["monsters"];
        monsters.erase(std::remove_if(monsters.begin(), monsters.end(),
                                      [uid](const json& e) { return e.value("uid", 0ull) == uid; }),
                       monsters.end());
        s["score"] = s["score"].get<uint32_t>() + (boss ? kBossScore : kNormalScore);
        s["money"] = s["money"].get<uint32_t>() + (boss ? kBossMoney : kNormalMoney);
        // A new normal monster takes the place of a fallen one.
        std::vector<json> added;
        // A boss is not replaced; the next one comes only from a paid detection.
        if (!boss) {
            const uint64_t next = s["nextUid"].get<uint64_t>();
            s["nextUid"] = next + 1;
            // The uid modulo 7 spreads newcomers over seven places from -1200 to 1200, 400 apart.
            // The first one, uid 5000004, leaves a remainder of 2 and stands at -400.
            added.push_back(Monster(next, kNormal, static_cast<int32_t>(next % 7) * 400 - 1200));
            monsters.push_back(added.back());
        }
        // Saved before any reply, so the same win sent twice finds fight 0 the second time and is
        // refused.
        Save(server, c, s);
        auto settlement = Make<net::PReward>();
        settlement->coin = boss ? 300 : 100;
        auto chest = Make<net::PReward>();
        auto stone = Make<net::PItem2>();
        stone->itemTypeId = kRewardStone;
        stone->num = boss ? 3 : 1;
        chest->rewardList.push_back(stone);
        r->result = 0;
        r->rewards = {settlement, chest};
        c.Send(*r);
        // The fallen monster is reported as gone first, then the new rank data, and the
        // replacement last.
        SendState(c, uid, kLeft);
        auto change = Make<net::ScNmlRankDataChange>();
        change->nmlRankData = RankData(s);
        c.Send(*change);
        if (!added.empty()) SendMonsters(c, added);
        server.Note("bordlands win settled on monster " + std::to_string(uid));
    });
    // A lost fight costs nothing: the monster turns idle and can be challenged again. The reply is
    // 0 even when no fight was open, but a state change is sent only for a real uid.
    server.On<net::CsNmlSceneFightFail>([&server](Client& c, net::CsNmlSceneFightFail&) {
        if (!c.role) return;
        auto s = Load(server, c);
        const uint64_t uid = s["fight"].get<uint64_t>();
        s["fight"] = 0u;
        if (json* monster = FindMonster(s, uid)) (*monster)["state"] = kIdle;
        Save(server, c, s);
        Answer<net::ScNmlSceneFightFail>(c, 0);
        if (uid != 0) SendState(c, uid, kIdle);
    });

    // ---- detection ----
    server.On<net::CsNmlSceneBoss>([&server](Client& c, net::CsNmlSceneBoss&) {
        if (!c.role) return;
        auto s = Load(server, c);
        const int32_t done = s["detects"].get<int32_t>();
        // Tested before any gold is taken, so a role is not charged while a boss already stands on
        // its map.
        const bool hasBoss = std::any_of(s["monsters"].begin(), s["monsters"].end(),
                                         [](const json& m) { return m.value("type", kNormal) == kBoss; });
        if (hasBoss) return Answer<net::ScNmlSceneBoss>(c, 1);
        // Keeps the index into kDetectCosts in range; after two detections this answers 2.
        if (done < 0 || done >= static_cast<int32_t>(std::size(kDetectCosts))) return Answer<net::ScNmlSceneBoss>(c, 2);
        // Payment is the last check, so no later refusal can follow once the gold has been paid.
        if (!PayGold(server, c, kDetectCosts[done])) return Answer<net::ScNmlSceneBoss>(c, 3);
        const uint64_t uid = s["nextUid"].get<uint64_t>();
        s["nextUid"] = uid + 1;
        s["detects"] = done + 1;
        const json boss = Monster(uid, kBoss, 0);
        s["monsters"].push_back(boss);
        Save(server, c, s);
        Answer<net::ScNmlSceneBoss>(c, 0);
        // Only the boss is sent; the client already has the other monsters.
        SendMonsters(c, {boss});
        server.Note("bordlands boss detected by role " + std::to_string(c.role->roleId));
    });

    // ---- ranks ----
    server.On<net::CsNmlRankInfo>([&server](Client& c, net::CsNmlRankInfo&) {
        if (!c.role) return;
        const auto s = Load(server, c);
        std::vector<std::shared_ptr<net::PNmlRankPlayer>> rows;
        const auto add = [&rows](uint64_t id, const std::string& name, uint32_t score, uint32_t money) {
            auto p = Make<net::PNmlRankPlayer>();
            p->roleId = id;
            p->name = name;
            p->rankData = Make<net::PNmlRankData>();
            p->rankData->score = score;
            p->rankData->money = money;
            rows.push_back(p);
        };
        // A robot's money is half its score, rounded down: 120 gives 60 and 5 gives 2.
        for (const auto& robot : kRobots) add(robot.roleId, robot.name, robot.score, robot.score / 2);
        add(c.role->roleId, c.role->name, s["score"].get<uint32_t>(), s["money"].get<uint32_t>());
        // The order of the rows is the ranking. The sort is stable and the role is added last, so
        // on equal scores it stands below the robot: at 60 points it comes after Robot Beech.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->rankData->score > b->rankData->score; });
        auto r = Make<net::ScNmlRankInfo>();
        r->rankInfos = std::move(rows);
        c.Send(*r);
        server.Note("bordlands ranks sent to role " + std::to_string(c.role->roleId));
    });
}

}  // namespace devserver
