// The development labyrinth: its time steps on the server's clock (by default a half-hour challenge step from the
// server's start, then rest, settlement, closed and ready; the answer setting "labyrinth.steps" names others as
// "step:seconds,...", and "labyrinth.times" the map's pace), each change pushed to the players in the game; one labyrinth of five layers shared with
// four robot players who walk and change state, a few props, a trap per layer, sneak duels against the robots
// and challenge fights on the sample stage. A player in the map recovers health over time, is forced to rest
// with none left, and once a run gets a robot's bomb that goes off. A new run starts every role afresh. The
// client's fight outcomes are claims: a sneak or challenge result counts only for a duel or fight this server
// granted and has not yet settled, and a claimed win needs the statistics to back it. When the settlement step
// comes, every role that entered the map in the run is mailed its result (layer, area and rank among the players)
// with its area's reward.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "devserver/Claims.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kStateKey = "labyrinth";
constexpr uint8_t kStepClose = 1, kStepReady = 2, kStepChallenge = 3, kStepRest = 4, kStepSettlement = 5;
constexpr uint8_t kMaxLayer = 5, kRise = 2, kKeep = 3, kDown = 1;
constexpr float kRestUntil = 20.0f;  // a forced rest ends at this health
constexpr float kBombLoss = 10.0f;
constexpr uint16_t kChallengeStage = 2;  // the sample stage (1 is the tutorial)
constexpr uint16_t kTrapProp = 501, kAttackProp = 502, kProtectProp = 503;
constexpr uint8_t kIdle = 1, kBattle = 2, kSneakProtect = 4, kForceRest = 8, kInPve = 32;
// Report kinds pushed by the map's own events.
constexpr uint8_t kReportAttacked = 1, kReportForceRest = 11, kReportRecovered = 12, kReportBomb = 13;
constexpr uint8_t kSuccess = 0, kGameOver = 2;
constexpr std::size_t kMaxReports = 100;
constexpr float kSneakLoss = 20.0f;  // health lost to a failed sneak
constexpr uint8_t kMazeLevel = 1;    // the labyrinth record of the map
// The areas' gold rewards: promotion, keep, demotion.
constexpr int32_t kAreaCoins[] = {300, 200, 100};
constexpr uint8_t kMailLabyrinth = 201;  // the labyrinth result mail, worded by its text table
constexpr uint16_t kGold = 1;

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
constexpr uint64_t kBomber = 9000001;
constexpr int32_t kWalk[] = {0, 120, 60, -60, -120, -60};  // a robot's steps around its place

using Clock = std::chrono::steady_clock;

struct Step {
    uint8_t step;
    uint32_t seconds;
};

// "step:seconds,..." with steps 1 to 5 and at least a second each; none when the text does not read.
std::vector<Step> ParseSteps(const std::string& text) {
    std::vector<Step> steps;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        at = comma + 1;
        const auto colon = part.find(':');
        if (colon == std::string::npos) return {};
        char* end = nullptr;
        const long step = std::strtol(part.c_str(), &end, 10);
        if (end != part.c_str() + colon) return {};
        const long seconds = std::strtol(part.c_str() + colon + 1, &end, 10);
        if (*end != '\0' || step < kStepClose || step > kStepSettlement || seconds < 1 || seconds > 86400) return {};
        steps.push_back({static_cast<uint8_t>(step), static_cast<uint32_t>(seconds)});
    }
    return steps;
}

// Where the labyrinth's time stands: the run (how many times the steps went round), the step and its seconds left.
struct Now {
    int64_t run = 0;
    uint8_t step = kStepChallenge;
    uint32_t rest = 0;
};

// The map's pace in seconds; the answer setting "labyrinth.times" changes any of them ("hp:1,bomb:2,...").
struct Times {
    int hp = 3;      // for one percent of health
    int move = 3;    // the robots walk this often
    int state = 20;  // a fighting robot goes in and out of a stage this often
    int bomb = 20;   // in the map before the robot's bomb
    int fuse = 10;   // the bomb's fuse
};

Times ParseTimes(const std::string& text) {
    Times t;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        at = comma + 1;
        const auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        const int value = std::clamp(std::atoi(part.c_str() + colon + 1), 1, 3600);
        const std::string name = part.substr(0, colon);
        if (name == "hp") t.hp = value;
        else if (name == "move") t.move = value;
        else if (name == "state") t.state = value;
        else if (name == "bomb") t.bomb = value;
        else if (name == "fuse") t.fuse = value;
    }
    return t;
}

// A role in the map: when it came, when its health last rose, and its bomb.
struct InMap {
    Clock::time_point since, regen;
    bool bombed = false;
    std::optional<Clock::time_point> fuse;
};

// The labyrinth of one server: its steps and their clock, the robots' walk, and the roles in the map. Touched only
// on the server's thread.
struct Maze {
    GameServer& server;
    std::string stepsText = "-", timesText = "-";
    std::vector<Step> steps;
    Times times;
    Clock::time_point start = Clock::now();
    uint8_t lastStep = 0;
    int64_t lastWalk = -1, lastState = -1;
    std::map<uint64_t, InMap> inMap;
    // The roles that entered the map in run `entrantsRun`.
    int64_t entrantsRun = -1;
    std::set<uint64_t> entrants;
    // When each role's challenge fight was granted, on the server's clock.
    std::map<uint64_t, std::chrono::steady_clock::time_point> challenged;

    explicit Maze(GameServer& s) : server(s) {}

    // The steps named by the setting, or the default ones; a change of the setting starts its clock afresh.
    void Follow() {
        if (const std::string t = server.answerSetting("labyrinth.times"); t != timesText) {
            timesText = t;
            times = ParseTimes(t);
        }
        const std::string text = server.answerSetting("labyrinth.steps");
        if (text == stepsText) return;
        stepsText = text;
        steps = text.empty() ? std::vector<Step>{} : ParseSteps(text);
        if (!text.empty() && steps.empty()) server.Note("labyrinth steps '" + text + "' do not read: the default ones");
        if (steps.empty())
            steps = {
                {kStepChallenge, 1800}, {kStepRest, 120}, {kStepSettlement, 30}, {kStepClose, 30}, {kStepReady, 60}};
        start = Clock::now();
    }
    int64_t Seconds() const { return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(); }
    Now Current() {
        Follow();
        int64_t cycle = 0;
        for (const auto& st : steps) cycle += st.seconds;
        const int64_t elapsed = Seconds();
        Now n;
        n.run = elapsed / cycle;
        int64_t into = elapsed % cycle;
        for (const auto& st : steps) {
            if (into < st.seconds) {
                n.step = st.step;
                n.rest = static_cast<uint32_t>(st.seconds - into);
                return n;
            }
            into -= st.seconds;
        }
        return n;
    }
    // The seconds the current step has run, for a layer's time.
    uint32_t StepTime() {
        const Now n = Current();
        for (const auto& st : steps)
            if (st.step == n.step) return st.seconds - n.rest;
        return 0;
    }
};

// A robot's place and state at a moment: it walks around its place, and the fighting one goes in and out of a
// stage.
int32_t RobotX(const Maze& maze, const Robot& r) {
    if (r.state & kInPve) return r.x;
    const auto index = static_cast<std::size_t>(maze.Seconds() / maze.times.move + static_cast<int64_t>(r.roleId % 7));
    return r.x + kWalk[index % std::size(kWalk)];
}

uint8_t RobotState(const Maze& maze, const Robot& r) {
    if (r.roleId != kPetOwner) return r.state;
    return (maze.Seconds() / maze.times.state) % 2 == 0 ? r.state : static_cast<uint8_t>(r.state | kInPve);
}

// A role's labyrinth: layer, health and anger in percent, state bits, props, traps by layer, reports, the robots'
// layers, and the duel or fight granted and not yet settled.
json Load(Maze& maze, const Client& c) {
    GameServer& server = maze.server;
    const auto stored = server.store().LoadState(c.role->roleId, kStateKey);
    json in = json::parse(stored.value_or("{}"), nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        server.Note("stored labyrinth state of role " + std::to_string(c.role->roleId) +
                    " does not read back; it starts afresh");
        in = json::object();
    }
    const std::string what = "labyrinth";
    // A new run: every role starts it on no layer with full health; props and reports stay.
    const int64_t run = maze.Current().run;
    if (StoredNumber<int64_t>(server, what, in, "run", 0) != run) {
        for (const char* key :
             {"layer", "hp", "anger", "state", "traps", "robots", "sneak", "challenge", "fights", "effects", "bombed"})
            in.erase(key);
    }
    // Every field is read back checked: a wrong one takes its default, and the rest of the state stands.
    json s = json::object();
    s["run"] = run;
    s["layer"] = StoredNumber<uint8_t>(server, what, in, "layer", 0, 0, kMaxLayer);
    s["hp"] = StoredNumber<float>(server, what, in, "hp", 100.0f, 0.0f, 100.0f);
    s["anger"] = StoredNumber<float>(server, what, in, "anger", 0.0f, 0.0f, 100.0f);
    s["state"] = StoredNumber<uint8_t>(server, what, in, "state", kIdle);
    s["sneak"] = StoredNumber<uint64_t>(server, what, in, "sneak", 0);
    s["challenge"] = StoredNumber<bool>(server, what, in, "challenge", false);
    if (in.contains("fights")) s["fights"] = StoredNumber<uint32_t>(server, what, in, "fights", 0);
    if (in.contains("bombed")) s["bombed"] = StoredNumber<bool>(server, what, in, "bombed", false);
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
    // The attack props in effect on the role: prop ids.
    s["effects"] = json::array();
    if (const auto it = in.find("effects"); it != in.end() && it->is_array())
        for (const auto& prop : *it)
            if (prop.is_number_unsigned() && prop.get<uint64_t>() <= UINT16_MAX) s["effects"].push_back(prop);
    return s;
}
void Save(Maze& maze, const Client& c, const json& s) {
    maze.server.store().SaveState(c.role->roleId, kStateKey, s.dump());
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

void SendOpenTime(Maze& maze, Client& c) {
    const Now now = maze.Current();
    auto r = Make<net::ScMazeOpenTime>();
    r->mazeStep = now.step;
    r->restTime = now.rest;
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
    for (const auto& prop : s["effects"]) r->attackProps.push_back(prop.get<uint16_t>());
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
    f->weapon = kSampleSword;
    f->gun = kSampleGun;
    return f;
}

void SendPlayers(Maze& maze, Client& c, const json& s) {
    auto r = Make<net::ScMazeScenePlayer>();
    auto self = Make<net::PMazePlayer>();
    self->roleId = c.role->roleId;
    self->roleName = c.role->name;
    self->gender = static_cast<uint8_t>(c.role->gender);
    self->roleProto = static_cast<uint8_t>(c.role->proto);
    self->mazeLayer = s["layer"].get<uint8_t>();
    self->layerTime = 100;
    self->mazeState = s["state"].get<uint8_t>();
    // The own appearance as the role wears it.
    self->fashion = Make<net::PFashion>();
    self->fashion->weapon = WornWeapon(maze.server, c);
    self->fashion->gun = WornGun(maze.server, c);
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
        p->mazeState = RobotState(maze, robot);
        p->pos = Make<net::Position>();
        p->pos->x = RobotX(maze, robot);
        p->fashion = RobotFashion();
        if (robot.roleId == kPetOwner) p->pet = RobotPet();
        r->playerList.push_back(p);
    }
    c.Send(*r);
}

void SendLayer(Maze& maze, Client& c, uint64_t roleId, uint8_t layer) {
    auto m = Make<net::ScMazePlayerLayer>();
    m->roleId = roleId;
    m->curLayer = layer;
    m->time = maze.StepTime();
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

void SendOwnState(Client& c, const json& s) {
    auto m = Make<net::ScMazePlayerState>();
    auto entry = Make<net::PMazePlayerState>();
    entry->roleId = c.role->roleId;
    entry->state = static_cast<int8_t>(s["state"].get<uint8_t>());
    m->state.push_back(entry);
    c.Send(*m);
}

void SendHp(Client& c, const json& s) {
    auto m = Make<net::ScMazePlayerHp>();
    m->curHp = s["hp"].get<float>();
    c.Send(*m);
}

// No health left: resting until it has recovered enough, with neither challenges nor sneaks.
void ForceRest(Client& c, json& s) {
    s["state"] = kBattle | kForceRest;
    SendOwnState(c, s);
    AddReport(s, kReportForceRest, {}, c);
}

// A role's result mail: its labyrinth level, layer, area (1 up, 2 stays, 3 down), rank and the area's reward.
void MailResult(GameServer& server, uint64_t roleId, int64_t level, uint8_t layer, uint8_t area, uint32_t rank) {
    const int32_t coins = kAreaCoins[area - 1];
    PostMail(server, roleId,
             Mail{kMailLabyrinth,
                  "",
                  "",
                  std::to_string(level) + "-" + std::to_string(layer) + "-" + std::to_string(area) + "-" +
                      std::to_string(rank),
                  {{kGold, static_cast<uint32_t>(coins)}}});
    server.Note("labyrinth result mailed to role " + std::to_string(roleId) + ": area " + std::to_string(area) +
                ", rank " + std::to_string(rank));
}

// The settlement of a run: each role that entered it is ranked among the players by its layer (the robots reached
// theirs first, so they stand before it on the same layer) and mailed its area's result and reward: at the first
// labyrinth level a role on no layer may keep its place. The mail's body reads
// "labyrinth-layer-result-rank" (result 1 up, 2 stays, 3 down).
void Settle(Maze& maze, int64_t run) {
    GameServer& server = maze.server;
    if (maze.entrantsRun != run) return;
    for (const uint64_t roleId : maze.entrants) {
        const json s = json::parse(server.store().LoadState(roleId, kStateKey).value_or("{}"), nullptr, false);
        if (!s.is_object() || StoredNumber<int64_t>(server, kStateKey, s, "run", -1) != run) continue;
        const auto layer = StoredNumber<uint8_t>(server, kStateKey, s, "layer", 0, 0, kMaxLayer);
        const json robots = s.value("robots", json::object());
        uint32_t rank = 1;
        for (const auto& r : kRobots) {
            const auto it = robots.is_object() ? robots.find(std::to_string(r.roleId)) : robots.end();
            const int64_t at = it != robots.end() && it->is_number_integer() ? it->get<int64_t>() : r.layer;
            if (at >= layer) ++rank;
        }
        uint8_t area = 3;
        if (layer > 0 && rank <= kRise) area = 1;
        else if ((layer > 0 || kMazeLevel == 1) && rank <= kRise + kKeep) area = 2;
        MailResult(server, roleId, kMazeLevel, layer, area, rank);
    }
    maze.entrants.clear();
}

// The clock's work: a changed step told to every player in the game; in the map, the robots' walk and states, the
// health that recovers, the end of a forced rest and the robot's bomb.
void Tick(Maze& maze) {
    GameServer& server = maze.server;
    const Now now = maze.Current();
    if (maze.lastStep != 0 && now.step != maze.lastStep) {
        auto change = Make<net::ScMazeStageChange>();
        change->currentStage = now.step;
        for (Client* c : server.EnteredClients()) c->Send(*change);
        server.Note("labyrinth step " + std::to_string(now.step));
        if (now.step == kStepSettlement) Settle(maze, now.run);
    }
    maze.lastStep = now.step;
    std::vector<Client*> inMap;
    for (Client* c : server.EnteredClients())
        if (c->role && maze.inMap.count(c->role->roleId)) inMap.push_back(c);
    std::erase_if(maze.inMap, [&](const auto& entry) {
        return std::none_of(inMap.begin(), inMap.end(), [&](Client* c) { return c->role->roleId == entry.first; });
    });
    if (inMap.empty()) return;
    const int64_t seconds = maze.Seconds();
    const Times& t = maze.times;
    if (seconds / t.move != maze.lastWalk) {
        maze.lastWalk = seconds / t.move;
        for (const auto& robot : kRobots) {
            if (RobotState(maze, robot) & kInPve) continue;
            auto move = Make<net::CScMazeScenePlayerMove>();
            move->roleId = robot.roleId;
            move->pos = Make<net::Position>();
            move->pos->x = RobotX(maze, robot);
            for (Client* c : inMap) c->Send(*move);
        }
    }
    if (seconds / t.state != maze.lastState) {
        const bool first = maze.lastState < 0;
        maze.lastState = seconds / t.state;
        if (!first) {
            auto states = Make<net::ScMazePlayerState>();
            const Robot* fighter = FindRobot(kPetOwner);
            auto entry = Make<net::PMazePlayerState>();
            entry->roleId = fighter->roleId;
            entry->state = static_cast<int8_t>(RobotState(maze, *fighter));
            states->state.push_back(entry);
            for (Client* c : inMap) c->Send(*states);
        }
    }
    const auto clock = Clock::now();
    for (Client* c : inMap) {
        auto& in = maze.inMap[c->role->roleId];
        const bool regen = clock - in.regen >= std::chrono::seconds(t.hp);
        const bool bomb = !in.bombed && now.step == kStepChallenge && clock - in.since >= std::chrono::seconds(t.bomb);
        const bool blast = in.fuse && clock >= *in.fuse;
        if (!regen && !bomb && !blast) continue;
        json s = Load(maze, *c);
        if (regen) {
            in.regen = clock;
            const float hp = s["hp"].get<float>();
            if (hp < 100.0f) {
                s["hp"] = std::min(100.0f, hp + 1.0f);
                SendHp(*c, s);
                if ((s["state"].get<uint8_t>() & kForceRest) && s["hp"].get<float>() >= kRestUntil) {
                    s["state"] = kBattle;
                    SendOwnState(*c, s);
                    AddReport(s, kReportRecovered, {}, *c);
                }
            }
        }
        if (bomb) {
            in.bombed = true;
            in.fuse = clock + std::chrono::seconds(t.fuse);
            s["bombed"] = true;
            s["effects"] = json::array({kAttackProp});
            auto effect = Make<net::ScMazeEffectPropChange>();
            effect->propIds = {kAttackProp};
            c->Send(*effect);
            AddReport(s, kReportAttacked, {kBomber, kAttackProp}, *c);
        }
        if (blast) {
            in.fuse.reset();
            s["effects"] = json::array();
            s["hp"] = std::max(0.0f, s["hp"].get<float>() - kBombLoss);
            SendHp(*c, s);
            AddReport(s, kReportBomb, {kAttackProp}, *c);
            if (s["hp"].get<float>() <= 0 && !(s["state"].get<uint8_t>() & kForceRest)) ForceRest(*c, s);
        }
        Save(maze, *c, s);
    }
}

}  // namespace

void RegisterLabyrinthAnswers(GameServer& server) {
    // The time step reaches the client as it enters the game, and again whenever it asks.
    auto maze = std::make_shared<Maze>(server);
    server.OnEnter([maze](Client& c) { SendOpenTime(*maze, c); });
    server.On<net::CsMazeOpenTime>([maze](Client& c, net::CsMazeOpenTime&) { SendOpenTime(*maze, c); });
    server.OnTick([maze] { Tick(*maze); });
    // "maze_next": the current time step ends now; the clock's tick tells every player of the next one.
    ServeGmCommand(server, "maze_next", [maze](Client& c, const std::vector<std::string>& words) {
        if (!c.role || words.size() != 1) return false;
        maze->start -= std::chrono::seconds(maze->Current().rest);
        return true;
    });
    // "maze_hp N": the role's labyrinth health in percent; none left forces a rest as a lost fight would.
    ServeGmCommand(server, "maze_hp", [maze](Client& c, const std::vector<std::string>& words) {
        const auto hp = words.size() == 2 ? GmNumber(words[1], 0, 100) : std::nullopt;
        if (!c.role || !hp) return false;
        json s = Load(*maze, c);
        s["hp"] = static_cast<float>(*hp);
        SendHp(c, s);
        if (*hp == 0 && !(s["state"].get<uint8_t>() & kForceRest)) ForceRest(c, s);
        Save(*maze, c, s);
        return true;
    });
    // "maze_mail level promotion": the result mail of that labyrinth level for the role's layer, promotion 1 up,
    // 2 stays, 3 down, at the first rank of its area.
    ServeGmCommand(server, "maze_mail", [maze, &server](Client& c, const std::vector<std::string>& words) {
        if (!c.role || words.size() != 3) return false;
        const int64_t level = GmNumber(words[1], 1, 99).value_or(0), area = GmNumber(words[2], 1, 3).value_or(0);
        if (level == 0 || area == 0) return false;
        const json s = Load(*maze, c);
        const uint32_t rank = area == 1 ? 1 : area == 2 ? kRise + 1 : kRise + kKeep + 1;
        MailResult(server, c.role->roleId, level, s["layer"].get<uint8_t>(), static_cast<uint8_t>(area), rank);
        return true;
    });
    server.On<net::CsMazeUnlock>([](Client& c, net::CsMazeUnlock&) { Answer<net::ScMazeUnlock>(c, 0); });
    server.On<net::CsMazeEnterScene>([maze, &server](Client& c, net::CsMazeEnterScene&) {
        // 1: closed (the map is open in the challenge and rest steps)
        const uint8_t step = maze->Current().step;
        if (!c.role || (step != kStepChallenge && step != kStepRest)) {
            server.Note("labyrinth entry refused in step " + std::to_string(step));
            return Answer<net::ScMazeEnterScene>(c, 1);
        }
        auto r = Make<net::ScMazeEnterScene>();
        r->result = 0;
        auto info = Make<net::PMazeInfo>();
        info->mazeId = 1;
        info->mazeLevel = kMazeLevel;
        info->mazeMaxLayer = kMaxLayer;
        info->riseNum = kRise;
        info->keepNum = kKeep;
        info->downNum = kDown;
        info->hpUnitTime = static_cast<uint16_t>(maze->times.hp);
        for (int32_t coin : kAreaCoins) {
            auto reward = Make<net::PReward>();
            reward->coin = coin;
            info->rewardList.push_back(reward);
        }
        r->mazeInfo = info;
        c.Send(*r);
        auto s = Load(*maze, c);
        SendPlayers(*maze, c, s);
        Save(*maze, c, s);
        const auto now = Clock::now();
        auto& in = maze->inMap[c.role->roleId];
        in.since = in.regen = now;
        in.bombed = s.value("bombed", false);
        const int64_t run = maze->Current().run;
        if (maze->entrantsRun != run) {
            maze->entrantsRun = run;
            maze->entrants.clear();
        }
        maze->entrants.insert(c.role->roleId);
        server.Note("labyrinth entered by role " + std::to_string(c.role->roleId));
    });
    server.On<net::CsMazeSelfInfo>([maze](Client& c, net::CsMazeSelfInfo&) {
        if (c.role) SendSelf(c, Load(*maze, c));
    });
    server.On<net::CsMazeScenePlayer>([maze](Client& c, net::CsMazeScenePlayer&) {
        if (c.role) SendPlayers(*maze, c, Load(*maze, c));
    });
    server.On<net::CsMazeSceneCancel>([maze, &server](Client& c, net::CsMazeSceneCancel&) {
        c.Send(*Make<net::ScMazeSceneCancel>());
        if (!c.role) return;
        maze->inMap.erase(c.role->roleId);
        server.Note("labyrinth left by role " + std::to_string(c.role->roleId));
    });
    server.On<net::CScMazeScenePlayerMove>([maze, &server](Client& c, net::CScMazeScenePlayerMove& m) {
        if (c.role && m.roleId == c.role->roleId && m.pos)
            server.Note("labyrinth position of role " + std::to_string(m.roleId));
    });

    // ---- props ----
    server.On<net::CsMazePropInfo>([maze](Client& c, net::CsMazePropInfo&) {
        if (!c.role) return;
        auto s = Load(*maze, c);
        auto r = Make<net::ScMazePropInfo>();
        for (const auto& [id, num] : s["props"].items()) {
            auto item = Make<net::PItem2>();
            item->itemTypeId = static_cast<uint16_t>(std::stoi(id));
            item->num = num.get<uint32_t>();
            r->mazeProps.push_back(item);
        }
        c.Send(*r);
    });
    server.On<net::CsUseTrapProp>([maze](Client& c, net::CsUseTrapProp& m) {
        if (!c.role) return;
        auto s = Load(*maze, c);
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
        Save(*maze, c, s);
    });
    server.On<net::CsUsePlayerProp>([maze](Client& c, net::CsUsePlayerProp& m) {
        if (!c.role) return;
        auto s = Load(*maze, c);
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
        Save(*maze, c, s);
    });

    // ---- sneak duels against the robots ----
    server.On<net::CsMazeSneak>([maze, &server](Client& c, net::CsMazeSneak& m) {
        if (!c.role) return;
        auto s = Load(*maze, c);
        const Robot* robot = FindRobot(m.uid);
        const uint8_t layer = robot ? s["robots"].value(std::to_string(robot->roleId), robot->layer) : 0;
        // 1 no such player, 2 protected or busy, 3 not above, 4 not in the challenge step (or resting)
        const uint8_t state = robot ? RobotState(*maze, *robot) : 0;
        int8_t result = 0;
        if (maze->Current().step != kStepChallenge || (s["state"].get<uint8_t>() & kForceRest)) result = 4;
        else if (!robot) result = 1;
        else if ((state & kIdle) == 0 || (state & (kSneakProtect | kInPve)) != 0) result = 2;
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
        Save(*maze, c, s);
        server.Note("labyrinth sneak on " + std::to_string(m.uid) + " result " + std::to_string(result));
    });
    server.On<net::CsMazeSceneSneakOver>([maze, &server](Client& c, net::CsMazeSceneSneakOver& m) {
        if (!c.role) return;
        auto s = Load(*maze, c);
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
        if (s["hp"].get<float>() <= 0) ForceRest(c, s);
        Save(*maze, c, s);
        server.Note("labyrinth sneak over with state " + std::to_string(m.overState));
    });

    // ---- challenge fights ----
    server.On<net::CsMazeChallenge>([maze, &server](Client& c, net::CsMazeChallenge&) {
        if (!c.role) return;
        auto s = Load(*maze, c);
        auto r = Make<net::ScMazeChallenge>();
        // 1 not the challenge step, 2 the top layer, 3 resting
        if (maze->Current().step != kStepChallenge) r->result = 1;
        else if (s["layer"].get<uint8_t>() >= kMaxLayer) r->result = 2;
        else if (s["state"].get<uint8_t>() & kForceRest) r->result = 3;
        if (r->result == 0) {
            r->stageId = kChallengeStage;
            r->overTimes = s.value("fights", 0u);
            s["challenge"] = true;
            s["state"] = kBattle | kInPve;
            maze->challenged[c.role->roleId] = server.Now();
        }
        c.Send(*r);
        if (r->result == 0) SendOwnState(c, s);
        Save(*maze, c, s);
        server.Note("labyrinth challenge result " + std::to_string(r->result));
    });
    server.On<net::CsMazeChallengeOver>([maze, &server](Client& c, net::CsMazeChallengeOver& m) {
        if (!c.role) return;
        auto s = Load(*maze, c);
        auto r = Make<net::ScMazeChallengeOver>();
        const bool granted = s["challenge"].get<bool>();
        const bool valid = m.overState == kSuccess || m.overState == 1 || m.overState == kGameOver;
        // A claimed win needs statistics a fight could have produced, with health left, of a fight the challenge's
        // stage could have held in the time since the grant (a grant from before a restart is not known: no time).
        bool backed = m.overState != kSuccess ||
                      (m.overData && PossibleFight(c, *m.overData, kMaxStageSeconds) && m.overData->health > 0);
        if (granted && valid && backed && m.overState == kSuccess) {
            const auto at = maze->challenged.find(c.role->roleId);
            FightClaim claim;
            claim.stage = kChallengeStage;
            claim.stats = m.overData.get();
            claim.won = true;
            claim.level = c.role->level;
            claim.wallSeconds =
                at == maze->challenged.end() ? 0 : std::chrono::duration<double>(server.Now() - at->second).count();
            if (const auto why = ImpossibleFight(FightTablesOf(server), claim); !why.empty()) {
                c.Refuse("the labyrinth win cannot be true: " + why);
                backed = false;
            }
        }
        if (!granted || !valid || !backed) {
            r->result = granted ? 3 : 1;  // 3: refused, 1: no fight
            c.Send(*r);
            server.Note("labyrinth challenge result refused");
            return;
        }
        maze->challenged.erase(c.role->roleId);
        s["challenge"] = false;
        s["state"] = kBattle;
        SendOwnState(c, s);
        s["fights"] = s.value("fights", 0u) + 1;
        r->result = 0;
        if (m.overState == kSuccess) {
            const auto layer = static_cast<uint8_t>(s["layer"].get<uint8_t>() + 1);
            s["layer"] = layer;
            s["hp"] = m.overData->health;
            s["anger"] = m.overData->anger;
            r->reward = Make<net::PReward>();
            r->reward->coin = 50;
            SendLayer(*maze, c, c.role->roleId, layer);
        }
        c.Send(*r);
        Save(*maze, c, s);
        server.Note("labyrinth challenge over with state " + std::to_string(m.overState));
    });

    // ---- reports ----
    server.On<net::CsMazeBattleReport>([maze](Client& c, net::CsMazeBattleReport&) {
        if (!c.role) return;
        const auto s = Load(*maze, c);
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
    server.On<net::CsRoleGm>([maze](Client& c, net::CsRoleGm& m) {
        if (!c.role || m.gmType != 3) return;
        if (!IsGmAccount(maze->server, c)) return c.Refuse("a GM prop grant from an account that is not a GM");
        auto s = Load(*maze, c);
        for (const auto& arg : m.args) {
            const auto comma = arg.find(',');
            if (comma == std::string::npos) continue;
            const int32_t id = std::atoi(arg.substr(0, comma).c_str());
            const int32_t num = std::atoi(arg.substr(comma + 1).c_str());
            if ((id != kTrapProp && id != kAttackProp && id != kProtectProp) || num <= 0 || num > 99) continue;
            s["props"][std::to_string(id)] = s["props"].value(std::to_string(id), 0) + num;
            SendPropChange(c, s, static_cast<uint16_t>(id));
        }
        Save(*maze, c, s);
    });
}

}  // namespace devserver
