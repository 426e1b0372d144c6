// The development labyrinth: always in its challenge step (a half-hour step on the server's clock), one labyrinth
// of five layers shared with four robot players, a few props, a trap per layer, sneak duels against the robots
// and challenge fights on the sample stage. The client's fight outcomes are claims: a sneak or challenge result
// counts only for a duel or fight this server granted and has not yet settled, and a claimed win needs the
// statistics to back it.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kStateKey = "labyrinth";
constexpr uint8_t kStepChallenge = 3;
constexpr uint32_t kStepSeconds = 1800;
constexpr uint8_t kMaxLayer = 5, kRise = 2, kKeep = 3, kDown = 1;
constexpr uint16_t kHpUnitTime = 360;
constexpr uint16_t kChallengeStage = 2;  // the sample stage (1 is the tutorial)
constexpr uint16_t kTrapProp = 501, kAttackProp = 502, kProtectProp = 503;
constexpr uint8_t kIdle = 1, kBattle = 2, kSneakProtect = 4, kInPve = 32;
constexpr uint8_t kSuccess = 0, kGameOver = 2;
constexpr std::size_t kMaxReports = 100;
constexpr float kSneakLoss = 20.0f;  // health lost to a failed sneak

struct Robot {
    uint64_t roleId;
    const char* name;
    uint8_t layer;
    uint8_t state;
    int32_t x;
};
// Other players, as records: one to sneak on, one fighting, one protected, one in a stage.
constexpr Robot kRobots[] = {{9000001, "Robot Ash", 2, kIdle, -300},
                             {9000002, "Robot Birch", 3, kBattle, -100},
                             {9000003, "Robot Cedar", 4, kIdle | kSneakProtect, 100},
                             {9000004, "Robot Dogwood", 1, kBattle | kInPve, 300}};

constexpr uint64_t kPetOwner = 9000002;  // a fighting robot walks with a pet

const auto kServerStart = std::chrono::steady_clock::now();

uint32_t RestTime() {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - kServerStart);
    return kStepSeconds - static_cast<uint32_t>(elapsed.count() % kStepSeconds);
}

// A role's labyrinth: layer, health and anger in percent, state bits, props, traps by layer, reports, the robots'
// layers, and the duel or fight granted and not yet settled.
json Load(GameServer& server, const Client& c) {
    const auto stored = server.store().LoadState(c.role->roleId, kStateKey);
    json in = json::parse(stored.value_or("{}"), nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        server.Note("stored labyrinth state of role " + std::to_string(c.role->roleId) +
                    " does not read back; it starts afresh");
        in = json::object();
    }
    const std::string what = "labyrinth";
    // Every field is read back checked: a wrong one takes its default, and the rest of the state stands.
    json s = json::object();
    s["layer"] = StoredNumber<uint8_t>(server, what, in, "layer", 0, 0, kMaxLayer);
    s["hp"] = StoredNumber<float>(server, what, in, "hp", 100.0f, 0.0f, 100.0f);
    s["anger"] = StoredNumber<float>(server, what, in, "anger", 0.0f, 0.0f, 100.0f);
    s["state"] = StoredNumber<uint8_t>(server, what, in, "state", kIdle);
    s["sneak"] = StoredNumber<uint64_t>(server, what, in, "sneak", 0);
    s["challenge"] = StoredNumber<bool>(server, what, in, "challenge", false);
    if (in.contains("fights")) s["fights"] = StoredNumber<uint32_t>(server, what, in, "fights", 0);
    // Maps of numbers under number keys: an entry that does not read is dropped.
    const auto numbers = [&](const char* key, json def, int64_t keyLo, int64_t keyHi, int64_t lo, int64_t hi) {
        const auto it = in.find(key);
        if (it == in.end()) return def;
        json out = json::object();
        if (!it->is_object()) {
            server.Note("stored labyrinth state: " + std::string(key) + " does not read back; its default is used");
            return def;
        }
        for (const auto& [k, v] : it->items()) {
            const bool keyOk = !k.empty() && k.size() <= 9 && k.find_first_not_of("0123456789") == std::string::npos &&
                               std::stoll(k) >= keyLo && std::stoll(k) <= keyHi;
            const json one = {{"v", v}};
            const auto value = StoredNumber<int64_t>(server, what, one, "v", lo - 1, lo, hi);
            if (keyOk && value >= lo) out[k] = value;
        }
        return out;
    };
    s["props"] = numbers("props",
                         json{{std::to_string(kTrapProp), 2},
                              {std::to_string(kAttackProp), 2},
                              {std::to_string(kProtectProp), 1}},
                         1, UINT16_MAX, 0, 9999);
    s["traps"] = numbers("traps", json::object(), 1, kMaxLayer, 1, UINT16_MAX);
    json robots = json::object();
    for (const auto& r : kRobots) robots[std::to_string(r.roleId)] = r.layer;
    s["robots"] = numbers("robots", robots, 1, INT64_C(999999999), 1, kMaxLayer);
    s["reports"] = json::array();
    if (const auto it = in.find("reports"); it != in.end() && it->is_array())
        for (const auto& entry : *it) {
            bool ok = entry.is_array() && !entry.empty() && entry.size() <= 8;
            for (std::size_t i = 0; ok && i < entry.size(); ++i)
                ok = entry[i].is_number_unsigned() && (i > 0 || entry[i].get<uint64_t>() <= UINT8_MAX);
            if (ok) s["reports"].push_back(entry);
        }
    return s;
}
void Save(GameServer& server, const Client& c, const json& s) {
    server.store().SaveState(c.role->roleId, kStateKey, s.dump());
}

const Robot* FindRobot(uint64_t id) {
    for (const auto& r : kRobots)
        if (r.roleId == id) return &r;
    return nullptr;
}

void AddReport(json& s, uint8_t type, std::vector<uint64_t> params, Client& c) {
    json r = json::array({type});
    for (auto p : params) r.push_back(p);
    s["reports"].insert(s["reports"].begin(), r);
    if (s["reports"].size() > kMaxReports) s["reports"].erase(s["reports"].end() - 1);
    auto msg = Make<net::ScMazeNewReport>();
    msg->report = Make<net::PMazeReport>();
    msg->report->reportType = type;
    msg->report->parameters = std::move(params);
    c.Send(*msg);
}

void SendOpenTime(Client& c) {
    auto r = Make<net::ScMazeOpenTime>();
    r->mazeStep = kStepChallenge;
    r->restTime = RestTime();
    r->serverTime = 0;
    c.Send(*r);
}

void SendSelf(Client& c, const json& s) {
    auto r = Make<net::ScMazeSelfInfo>();
    r->healthRate = s["hp"].get<float>();
    r->angerRate = s["anger"].get<float>();
    r->mazeLayer = s["layer"].get<uint8_t>();
    r->mazeState = s["state"].get<uint8_t>();
    r->attackProps.clear();
    r->trapProps.clear();
    for (const auto& [layer, prop] : s["traps"].items()) {
        auto t = Make<net::PMazeTrapInfo>();
        t->mazelayer = static_cast<uint8_t>(std::stoi(layer));
        t->trapProp = prop.get<uint16_t>();
        r->trapProps.push_back(t);
    }
    c.Send(*r);
}

std::shared_ptr<net::PFashion> RobotFashion() {
    auto f = Make<net::PFashion>();
    f->weapon = 1001;
    return f;
}

void SendPlayers(Client& c, const json& s) {
    auto r = Make<net::ScMazeScenePlayer>();
    auto self = Make<net::PMazePlayer>();
    self->roleId = c.role->roleId;
    self->roleName = c.role->name;
    self->gender = static_cast<uint8_t>(c.role->gender);
    self->roleProto = static_cast<uint8_t>(c.role->proto);
    self->mazeLayer = s["layer"].get<uint8_t>();
    self->layerTime = 100;
    self->mazeState = s["state"].get<uint8_t>();
    r->playerList.push_back(self);
    int32_t time = 10;
    for (const auto& robot : kRobots) {
        auto p = Make<net::PMazePlayer>();
        p->roleId = robot.roleId;
        p->roleName = robot.name;
        p->roleProto = 1;
        p->lastMazeLevel = 1;
        p->mazeLayer = s["robots"].value(std::to_string(robot.roleId), robot.layer);
        p->layerTime = time++;
        p->mazeState = robot.state;
        p->pos = Make<net::Position>();
        p->pos->x = robot.x;
        p->fashion = RobotFashion();
        if (robot.roleId == kPetOwner) p->pet = RobotPet();
        r->playerList.push_back(p);
    }
    c.Send(*r);
}

void SendLayer(Client& c, uint64_t roleId, uint8_t layer) {
    auto m = Make<net::ScMazePlayerLayer>();
    m->roleId = roleId;
    m->curLayer = layer;
    m->time = static_cast<uint32_t>(kStepSeconds - RestTime());
    c.Send(*m);
}

void SendPropChange(Client& c, json& s, uint16_t prop) {
    auto m = Make<net::ScMazePropChange>();
    m->propId = prop;
    m->num = s["props"].value(std::to_string(prop), 0u);
    c.Send(*m);
}

// Takes one prop; false when the role has none.
bool TakeProp(json& s, uint16_t prop) {
    const auto key = std::to_string(prop);
    const int32_t have = s["props"].value(key, 0);
    if (have <= 0) return false;
    s["props"][key] = have - 1;
    return true;
}

template <class T>
void Answer(Client& c, int8_t result) {
    auto r = Make<T>();
    r->result = result;
    c.Send(*r);
}

}  // namespace

void RegisterLabyrinthAnswers(GameServer& server) {
    // The time step reaches the client as it enters the game, and again whenever it asks.
    server.OnEnter([](Client& c) { SendOpenTime(c); });
    server.On<net::CsMazeOpenTime>([](Client& c, net::CsMazeOpenTime&) { SendOpenTime(c); });
    server.On<net::CsMazeUnlock>([](Client& c, net::CsMazeUnlock&) { Answer<net::ScMazeUnlock>(c, 0); });
    server.On<net::CsMazeEnterScene>([&server](Client& c, net::CsMazeEnterScene&) {
        if (!c.role) return Answer<net::ScMazeEnterScene>(c, 1);
        auto r = Make<net::ScMazeEnterScene>();
        r->result = 0;
        auto info = Make<net::PMazeInfo>();
        info->mazeId = 1;
        info->mazeLevel = 1;
        info->mazeMaxLayer = kMaxLayer;
        info->riseNum = kRise;
        info->keepNum = kKeep;
        info->downNum = kDown;
        info->hpUnitTime = kHpUnitTime;
        for (int32_t coin : {300, 200, 100}) {
            auto reward = Make<net::PReward>();
            reward->coin = coin;
            info->rewardList.push_back(reward);
        }
        r->mazeInfo = info;
        c.Send(*r);
        auto s = Load(server, c);
        SendPlayers(c, s);
        Save(server, c, s);
        server.Note("labyrinth entered by role " + std::to_string(c.role->roleId));
    });
    server.On<net::CsMazeSelfInfo>([&server](Client& c, net::CsMazeSelfInfo&) {
        if (c.role) SendSelf(c, Load(server, c));
    });
    server.On<net::CsMazeScenePlayer>([&server](Client& c, net::CsMazeScenePlayer&) {
        if (c.role) SendPlayers(c, Load(server, c));
    });
    server.On<net::CsMazeSceneCancel>([&server](Client& c, net::CsMazeSceneCancel&) {
        c.Send(*Make<net::ScMazeSceneCancel>());
        if (c.role) server.Note("labyrinth left by role " + std::to_string(c.role->roleId));
    });
    server.On<net::CScMazeScenePlayerMove>([&server](Client& c, net::CScMazeScenePlayerMove& m) {
        if (c.role && m.roleId == c.role->roleId && m.pos)
            server.Note("labyrinth position of role " + std::to_string(m.roleId));
    });

    // ---- props ----
    server.On<net::CsMazePropInfo>([&server](Client& c, net::CsMazePropInfo&) {
        if (!c.role) return;
        auto s = Load(server, c);
        auto r = Make<net::ScMazePropInfo>();
        for (const auto& [id, num] : s["props"].items()) {
            auto item = Make<net::PItem2>();
            item->itemTypeId = static_cast<uint16_t>(std::stoi(id));
            item->num = num.get<uint32_t>();
            r->mazeProps.push_back(item);
        }
        c.Send(*r);
    });
    server.On<net::CsUseTrapProp>([&server](Client& c, net::CsUseTrapProp& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        const auto layer = s["layer"].get<uint8_t>();
        // 1 no such prop, 2 on no layer (or not the own one), 3 a trap is there already
        int8_t result = 0;
        if (m.propId != kTrapProp || s["props"].value(std::to_string(kTrapProp), 0) <= 0) result = 1;
        else if (layer == 0 || m.mazeLayer != layer) result = 2;
        else if (s["traps"].contains(std::to_string(layer))) result = 3;
        if (result == 0) {
            TakeProp(s, kTrapProp);
            s["traps"][std::to_string(layer)] = m.propId;
        }
        Answer<net::ScUseTrapProp>(c, result);
        if (result == 0) {
            SendPropChange(c, s, kTrapProp);
            AddReport(s, 5, {layer, m.propId}, c);
        }
        Save(server, c, s);
    });
    server.On<net::CsUsePlayerProp>([&server](Client& c, net::CsUsePlayerProp& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        const bool self = m.roleId == c.role->roleId;
        // 1 no such prop, 2 no such player (an attack on oneself or a protection on another included)
        int8_t result = 0;
        if ((m.propId != kAttackProp && m.propId != kProtectProp) || s["props"].value(std::to_string(m.propId), 0) <= 0)
            result = 1;
        else if ((m.propId == kAttackProp && (self || !FindRobot(m.roleId))) || (m.propId == kProtectProp && !self))
            result = 2;
        if (result == 0) TakeProp(s, m.propId);
        Answer<net::ScUsePlayerProp>(c, result);
        if (result == 0) {
            SendPropChange(c, s, m.propId);
            if (m.propId == kAttackProp) AddReport(s, 6, {m.roleId, m.propId}, c);
            else AddReport(s, 9, {m.propId}, c);
        }
        Save(server, c, s);
    });

    // ---- sneak duels against the robots ----
    server.On<net::CsMazeSneak>([&server](Client& c, net::CsMazeSneak& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        const Robot* robot = FindRobot(m.uid);
        const uint8_t layer = robot ? s["robots"].value(std::to_string(robot->roleId), robot->layer) : 0;
        // 1 no such player, 2 protected or busy, 3 not above
        int8_t result = 0;
        if (!robot) result = 1;
        else if ((robot->state & kIdle) == 0 || (robot->state & (kSneakProtect | kInPve)) != 0) result = 2;
        else if (layer <= s["layer"].get<uint8_t>()) result = 3;
        auto r = Make<net::ScMazeSneak>();
        r->result = result;
        if (result == 0) {
            r->roleAttrs = Make<net::PRoleAttr>();
            r->roleAttrs->maxHp = {500};
            r->roleAttrs->attack = {20};
            r->roleAttrs->defense = {5};
            r->fashion = RobotFashion();
            s["sneak"] = robot->roleId;
        }
        c.Send(*r);
        Save(server, c, s);
        server.Note("labyrinth sneak on " + std::to_string(m.uid) + " result " + std::to_string(result));
    });
    server.On<net::CsMazeSceneSneakOver>([&server](Client& c, net::CsMazeSceneSneakOver& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        const uint64_t target = s["sneak"].get<uint64_t>();
        const Robot* robot = FindRobot(target);
        if (!robot || (m.overState != kSuccess && m.overState != kGameOver)) {
            server.Note("labyrinth sneak result refused: no duel was granted");
            return;
        }
        s["sneak"] = 0;
        auto r = Make<net::ScMazeSceneSneakOver>();
        const auto key = std::to_string(robot->roleId);
        uint8_t layer = s["robots"].value(key, robot->layer);
        if (m.overState == kSuccess) {
            layer = layer > 1 ? static_cast<uint8_t>(layer - 1) : 1;
            s["robots"][key] = layer;
        } else {
            s["hp"] = std::max(0.0f, s["hp"].get<float>() - kSneakLoss);
        }
        r->curLayer = layer;
        r->curHp = s["hp"].get<float>();
        c.Send(*r);
        AddReport(s, m.overState == kSuccess ? 7 : 8,
                  m.overState == kSuccess ? std::vector<uint64_t>{target, layer} : std::vector<uint64_t>{target}, c);
        Save(server, c, s);
        server.Note("labyrinth sneak over with state " + std::to_string(m.overState));
    });

    // ---- challenge fights ----
    server.On<net::CsMazeChallenge>([&server](Client& c, net::CsMazeChallenge&) {
        if (!c.role) return;
        auto s = Load(server, c);
        auto r = Make<net::ScMazeChallenge>();
        r->result = s["layer"].get<uint8_t>() >= kMaxLayer ? 2 : 0;  // 2: the top layer
        if (r->result == 0) {
            r->stageId = kChallengeStage;
            r->overTimes = s.value("fights", 0u);
            s["challenge"] = true;
            s["state"] = kBattle | kInPve;
        }
        c.Send(*r);
        Save(server, c, s);
        server.Note("labyrinth challenge result " + std::to_string(r->result));
    });
    server.On<net::CsMazeChallengeOver>([&server](Client& c, net::CsMazeChallengeOver& m) {
        if (!c.role) return;
        auto s = Load(server, c);
        auto r = Make<net::ScMazeChallengeOver>();
        const bool granted = s["challenge"].get<bool>();
        const bool valid = m.overState == kSuccess || m.overState == 1 || m.overState == kGameOver;
        // A claimed win needs statistics a fight could have produced, with health left.
        const bool backed = m.overState != kSuccess ||
                            (m.overData && PossibleFight(c, *m.overData, kMaxStageSeconds) && m.overData->health > 0);
        if (!granted || !valid || !backed) {
            r->result = granted ? 3 : 1;  // 3: refused, 1: no fight
            c.Send(*r);
            server.Note("labyrinth challenge result refused");
            return;
        }
        s["challenge"] = false;
        s["state"] = kBattle;
        s["fights"] = s.value("fights", 0u) + 1;
        r->result = 0;
        if (m.overState == kSuccess) {
            const auto layer = static_cast<uint8_t>(s["layer"].get<uint8_t>() + 1);
            s["layer"] = layer;
            s["hp"] = m.overData->health;
            s["anger"] = m.overData->anger;
            r->reward = Make<net::PReward>();
            r->reward->coin = 50;
            SendLayer(c, c.role->roleId, layer);
        }
        c.Send(*r);
        Save(server, c, s);
        server.Note("labyrinth challenge over with state " + std::to_string(m.overState));
    });

    // ---- reports ----
    server.On<net::CsMazeBattleReport>([&server](Client& c, net::CsMazeBattleReport&) {
        if (!c.role) return;
        const auto s = Load(server, c);
        auto r = Make<net::ScMazeBattleReport>();
        for (const auto& entry : s["reports"]) {
            if (!entry.is_array() || entry.empty()) continue;
            auto report = Make<net::PMazeReport>();
            report->reportType = entry[0].get<uint8_t>();
            for (std::size_t i = 1; i < entry.size(); ++i) report->parameters.push_back(entry[i].get<uint64_t>());
            r->reports.push_back(report);
        }
        c.Send(*r);
    });

    // The developer request for ten of every labyrinth prop ("id,num" each); the development server grants it.
    server.On<net::CsRoleGm>([&server](Client& c, net::CsRoleGm& m) {
        if (!c.role || m.gmType != 3) return;
        auto s = Load(server, c);
        for (const auto& arg : m.args) {
            const auto comma = arg.find(',');
            if (comma == std::string::npos) continue;
            const int32_t id = std::atoi(arg.substr(0, comma).c_str());
            const int32_t num = std::atoi(arg.substr(comma + 1).c_str());
            if ((id != kTrapProp && id != kAttackProp && id != kProtectProp) || num <= 0 || num > 99) continue;
            s["props"][std::to_string(id)] = s["props"].value(std::to_string(id), 0) + num;
            SendPropChange(c, s, static_cast<uint16_t>(id));
        }
        Save(server, c, s);
    });
}

}  // namespace devserver
