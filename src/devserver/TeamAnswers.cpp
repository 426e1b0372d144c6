// Team stages on the development server: each role's team-stage tasks, entries left and entries bought in its
// state ("team"), by the level-120 and level-121 rows of the task table. Rooms live while the server runs: a
// player creates one or asks to be matched; two players asking for the same stage are paired, a room its captain
// opens takes a player waiting for its stage, and one who waits alone on the server gets a stand-in partner after a
// short time so a single developer can play. Invitations
// travel as private chat messages between connected clients. The captain's start, once everyone is ready, takes
// an entry from each member and makes the room a live lock-step run (TeamRuns) on the game connection itself, the
// stand-in a slot of it; a run whose claims stand passes its task for each member, opens the tasks that waited
// for it and pays the stage's reward, which the result it answers carries.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "devserver/TeamRuns.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kNormalLevel = 120, kActiveLevel = 121;
constexpr uint8_t kMaxEnter = 3, kMaxBuy = 2;
// The price of the next entry purchase of a normal stage, in gold (item type 1), by purchases made.
const std::vector<uint16_t> kEntryPrices = {100, 200};
constexpr int32_t kMatchCountDown = 10;              // seconds the client shows
constexpr uint64_t kStandInRole = 9'000'000'000ULL;  // stand-in partners' role ids start here
constexpr uint64_t kFirstRoom = 5001;
// Results (the client's text tables at these indices).
constexpr uint8_t kOk = 0;
constexpr uint8_t kNoEntries = 1, kUnknownStage = 2;                                // start of matching
constexpr uint8_t kRoomGone = 1, kRoomFull = 2, kBadStage = 3;                      // agree
constexpr uint8_t kNotCaptain = 1;                                                  // switch, open
constexpr uint8_t kNotMember = 1, kNoEntry = 3, kMateNotReady = 4, kNeedsMate = 5;  // ready
constexpr uint8_t kNoPurchase = 1, kTooPoor = 2, kNoStage = 3;                      // purchase

struct Row {
    int32_t id = 0, level = 0, stageId = 0, dayRemain = 0;
    std::string teamType;
    std::vector<int32_t> depends;
    std::vector<uint16_t> prices;  // gold, from "1-n" cost entries
};

std::map<int32_t, Row> LoadRows(const std::string& folder) {
    std::map<int32_t, Row> rows;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_taskinfos.xml").c_str())) return rows;
    for (const auto& i : doc.child("config").children("item")) {
        Row r;
        r.id = i.attribute("ID").as_int();
        r.level = i.attribute("level").as_int();
        if (r.level != kNormalLevel && r.level != kActiveLevel) continue;
        r.stageId = i.attribute("stageId").as_int();
        r.dayRemain = i.attribute("dayRemainCount").as_int();
        r.teamType = i.attribute("teamType").as_string();
        std::istringstream deps(i.attribute("dependId").as_string());
        for (std::string part; std::getline(deps, part, ';');)
            if (const int id = std::atoi(part.c_str()); id != 0) r.depends.push_back(id);
        std::istringstream cost(i.attribute("cost").as_string());
        for (std::string part; std::getline(cost, part, ';');)
            if (const auto dash = part.find('-'); dash != std::string::npos && std::atoi(part.c_str()) == 1)
                r.prices.push_back(static_cast<uint16_t>(std::atoi(part.c_str() + dash + 1)));
        rows[r.id] = std::move(r);
    }
    return rows;
}

// What a won stage pays, by the stage record: its gold and experience.
struct StagePay {
    int32_t coin = 0, exp = 0;
};
std::map<int32_t, StagePay> LoadStagePay(const std::string& folder) {
    std::map<int32_t, StagePay> pay;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_stageinfos.xml").c_str())) return pay;
    for (const auto& i : doc.child("config").children("item"))
        pay[i.attribute("ID").as_int()] = {std::max(0, i.attribute("coin").as_int()),
                                           std::max(0, i.attribute("exp").as_int())};
    return pay;
}

struct Held {
    int8_t state = 1;  // 1 open, 2 passed
    uint32_t times = 0;
    int32_t resets = 0;
    uint8_t stars = 0;
};
struct TeamState {
    int32_t enter = kMaxEnter;
    int32_t bought = 0;
    std::map<int32_t, Held> tasks;
};

// "enter N", "buy N" and "task <id> <state> <times> <resets> <stars>" lines; a line that does not read is dropped.
std::string Write(const TeamState& s) {
    std::ostringstream out;
    out << "enter " << s.enter << "\nbuy " << s.bought << "\n";
    for (const auto& [id, h] : s.tasks)
        out << "task " << id << ' ' << static_cast<int>(h.state) << ' ' << h.times << ' ' << h.resets << ' '
            << static_cast<int>(h.stars) << "\n";
    return out.str();
}

TeamState Parse(const std::string& text) {
    TeamState s;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string word;
        if (!(l >> word)) continue;
        if (word == "enter") {
            int n = 0;
            if (l >> n && n >= 0 && n <= 255) s.enter = n;
        } else if (word == "buy") {
            int n = 0;
            if (l >> n && n >= 0 && n <= 255) s.bought = n;
        } else if (word == "task") {
            int id = 0, state = 0, stars = 0;
            Held h;
            if (l >> id >> state >> h.times >> h.resets >> stars && (state == 1 || state == 2) && stars >= 0 &&
                stars <= 7 && h.resets >= 0) {
                h.state = static_cast<int8_t>(state);
                h.stars = static_cast<uint8_t>(stars);
                s.tasks[id] = h;
            }
        }
    }
    return s;
}

struct Member {
    uint64_t roleId = 0;
    std::string name;
    uint8_t proto = 0, level = 1;
    bool ready = false;
    uint16_t weapon = 0, gun = 0;  // the worn weapon's and gun's item types
    bool standIn = false;
};
struct Room {
    uint64_t id = 0;
    int32_t stage = 0;
    bool open = false;
    bool started = false;
    std::vector<Member> members;  // captain first
    bool Has(uint64_t role) const {
        return std::any_of(members.begin(), members.end(), [role](const Member& m) { return m.roleId == role; });
    }
};
struct Waiter {
    uint64_t roleId = 0;
    int32_t stage = 0;
    Clock::time_point since;
};

class TeamServer {
public:
    explicit TeamServer(GameServer& server)
        : m_server(server), m_rows(LoadRows(server.dataFolder())), m_stagePay(LoadStagePay(server.dataFolder())) {
        if (m_rows.empty()) m_server.Note("no team-stage rows: no team stages");
    }

    // ---- per-role state ----
    TeamState Load(Client& c) {
        if (const auto text = m_server.store().LoadState(c.role->roleId, "team")) return Parse(*text);
        TeamState fresh;
        for (const auto& [id, row] : m_rows)
            if (row.level == kActiveLevel || row.depends.empty()) fresh.tasks[id] = Held{};
        Save(c, fresh);
        return fresh;
    }
    void Save(Client& c, const TeamState& s) { m_server.store().SaveState(c.role->roleId, "team", Write(s)); }

    std::shared_ptr<net::PChaseTask> Record(int32_t id, const Held& h) const {
        auto r = Make<net::PChaseTask>();
        r->taskId = static_cast<uint16_t>(id);
        const auto row = m_rows.find(id);
        r->taskLv = static_cast<int8_t>(row == m_rows.end() ? 0 : row->second.level);
        r->state = h.state;
        r->times = h.times;
        r->resetTimes = h.resets;
        r->curStar = h.stars;
        return r;
    }

    void TaskInfo(Client& c, uint8_t type) {
        auto r = Make<net::ScTeamPveTaskInfo>();
        r->type = type;
        if (type == 2) {
            const TeamState s = Load(c);
            r->buyTimes = static_cast<uint8_t>(s.bought);
            r->maxbuyTimes = kMaxBuy;
            r->maxenterTimes = kMaxEnter;
            r->enterTimes = static_cast<uint8_t>(s.enter);
            for (uint16_t price : kEntryPrices) {
                auto p = Make<net::PPrice>();
                p->itemTypeId = 1;
                p->price = price;
                r->cost.push_back(p);
            }
            uint8_t normal = 0, passed = 0;
            for (const auto& [id, row] : m_rows) {
                if (row.level != kNormalLevel) continue;
                ++normal;
                if (const auto h = s.tasks.find(id); h != s.tasks.end() && h->second.state == 2) ++passed;
            }
            r->nowProcess = passed;
            r->maxProcess = normal;
            for (const auto& [id, h] : s.tasks) r->stageInfo.push_back(Record(id, h));
        }
        // The campaign keeps its emergency and nightmare tasks: their lists are its records.
        if (type == 1 || type == 3) r->stageInfo = HeldChaseTasks(m_server, c, type);
        c.Send(*r);
    }

    void ResetTimes(Client& c) {
        TeamState s = Load(c);
        s.enter = kMaxEnter;
        s.bought = 0;
        Save(c, s);
        TaskInfo(c, 2);
    }

    // ---- rooms ----
    Member MemberOf(Client& c) const {
        Member m;
        m.roleId = c.role->roleId;
        m.name = c.role->name;
        m.proto = static_cast<uint8_t>(c.role->proto);
        m.level = static_cast<uint8_t>(std::clamp(c.role->level, 1, 255));
        m.weapon = WornWeapon(m_server, c);
        m.gun = WornGun(m_server, c);
        return m;
    }

    Room* RoomOf(uint64_t role) {
        for (auto& [id, room] : m_rooms)
            if (room.Has(role)) return &room;
        return nullptr;
    }

    // The member records as a client sees them: each real member's own records of the room's stage family.
    std::shared_ptr<net::PMatchProcessInfo> Info(const Member& m) {
        auto info = Make<net::PMatchProcessInfo>();
        info->roleId = m.roleId;
        info->roleName = m.name;
        info->roleProto = m.proto;
        info->level = m.level;
        info->state = m.ready;
        if (m.weapon != 0 || m.gun != 0) {
            info->fashion = Make<net::PFashion>();
            info->fashion->weapon = m.weapon;
            info->fashion->gun = m.gun;
        }
        if (Client* c = m_server.EnteredClient(m.roleId)) {
            const TeamState s = Load(*c);
            for (const auto& [id, h] : s.tasks) info->stageInfo.push_back(Record(id, h));
            info->enterTimes = static_cast<uint8_t>(s.enter);
        } else if (m.standIn) {
            for (const auto& [id, row] : m_rows) info->stageInfo.push_back(Record(id, Held{}));
            info->enterTimes = kMaxEnter;
        }
        return info;
    }

    template <class T>
    void SendRoom(const Room& room, const T& message) {
        for (const auto& m : room.members)
            if (Client* c = m_server.EnteredClient(m.roleId)) c->Send(message);
    }

    void SendMembers(const Room& room) {
        auto r = Make<net::ScTeamPveMatchSuccess>();
        r->result = kOk;
        r->roomId = room.id;
        r->stageId = room.stage;
        for (const auto& m : room.members) r->teamFriend.push_back(Info(m));
        SendRoom(room, *r);
    }

    Room& NewRoom(int32_t stage, std::vector<Member> members) {
        const uint64_t id = m_nextRoom++;
        Room& room = m_rooms[id];
        room.id = id;
        room.stage = stage;
        room.members = std::move(members);
        return room;
    }

    bool Holds(Client& c, int32_t stage) {
        const TeamState s = Load(c);
        return m_rows.count(stage) && s.tasks.count(stage);
    }

    void Enter(Client& c, bool join, int32_t stage) {
        const TeamState s = Load(c);
        uint8_t refused = kOk;
        if (!Holds(c, stage)) refused = kUnknownStage;
        else if (m_rows.at(stage).level == kNormalLevel && s.enter <= 0) refused = kNoEntries;
        if (refused != kOk || RoomOf(c.role->roleId)) {
            auto r = Make<net::ScTeamPveStartMatch>();
            r->result = refused != kOk ? refused : kUnknownStage;
            c.Send(*r);
            return;
        }
        Leave(c.role->roleId);
        DropRun(c.role->roleId);
        if (!join) {
            SendMembers(NewRoom(stage, {MemberOf(c)}));
            m_server.Note("team room created for stage " + std::to_string(stage));
            return;
        }
        // An open room of the stage with a place, else another player waiting for the stage, else wait.
        for (auto& [id, room] : m_rooms)
            if (room.open && room.stage == stage && room.members.size() == 1) {
                room.members.push_back(MemberOf(c));
                SendMembers(room);
                m_server.Note("joined team room " + std::to_string(id));
                return;
            }
        for (auto w = m_waiting.begin(); w != m_waiting.end(); ++w) {
            Client* other = w->stage == stage ? m_server.EnteredClient(w->roleId) : nullptr;
            if (!other || other == &c) continue;
            m_waiting.erase(w);
            SendMembers(NewRoom(stage, {MemberOf(*other), MemberOf(c)}));
            m_server.Note("two players matched for stage " + std::to_string(stage));
            return;
        }
        m_waiting.push_back({c.role->roleId, stage, Clock::now()});
        auto r = Make<net::ScTeamPveStartMatch>();
        r->result = kOk;
        r->countDown = kMatchCountDown;
        c.Send(*r);
    }

    // A player who waited long enough alone on the server gets a stand-in partner; with another player online
    // the two wait for each other.
    void Tick() {
        const auto now = Clock::now();
        const int standInAfter = m_server.standInAfter();
        if (standInAfter <= 0 || m_server.EnteredClients().size() > 1) return;
        for (auto w = m_waiting.begin(); w != m_waiting.end();) {
            Client* c = m_server.EnteredClient(w->roleId);
            if (!c) {
                w = m_waiting.erase(w);
                continue;
            }
            if (now - w->since < std::chrono::seconds(standInAfter)) {
                ++w;
                continue;
            }
            Member partner;
            partner.roleId = kStandInRole + m_nextRoom;
            partner.name = "Partner";
            partner.proto = static_cast<uint8_t>(c->role->proto);
            partner.level = static_cast<uint8_t>(std::clamp(c->role->level, 1, 255));
            partner.weapon = WornWeapon(m_server, *c);  // the stand-in fights with the player's weapons
            partner.gun = WornGun(m_server, *c);
            partner.standIn = true;
            partner.ready = true;
            const int32_t stage = w->stage;
            w = m_waiting.erase(w);
            SendMembers(NewRoom(stage, {MemberOf(*c), partner}));
            m_server.Note("a stand-in partner joined for stage " + std::to_string(stage));
        }
    }

    void Cancel(Client& c) {
        const auto before = m_waiting.size();
        std::erase_if(m_waiting, [&](const Waiter& w) { return w.roleId == c.role->roleId; });
        auto r = Make<net::ScTeamPveCancelMatch>();
        r->result = m_waiting.size() < before ? kOk : 1;
        c.Send(*r);
    }

    // A role entering the game holds no room or wait of an earlier connection: one left without its exit would
    // refuse every room after it.
    void Entered(Client& c) { Leave(c.role->roleId); }

    // A role's finished or abandoned run is forgotten when it goes for another room.
    void DropRun(uint64_t role) { m_runs.Drop(role); }

    // The role leaves its room (the captain's leaving closes it) and stops waiting.
    void Leave(uint64_t role) {
        std::erase_if(m_waiting, [role](const Waiter& w) { return w.roleId == role; });
        Room* room = RoomOf(role);
        if (!room) return;
        const bool captain = room->members.front().roleId == role;
        std::erase_if(room->members, [role](const Member& m) { return m.roleId == role; });
        const bool real = std::any_of(room->members.begin(), room->members.end(), [](auto& m) { return !m.standIn; });
        if (captain || !real) {
            auto closed = Make<net::ScTeamPveExitRoom>();
            closed->result = kOk;
            SendRoom(*room, *closed);
            m_rooms.erase(room->id);
            return;
        }
        for (auto& m : room->members) m.ready = m.standIn;
        SendMembers(*room);
    }

    void Exit(Client& c, const net::CsTeamPveExitRoom& m) {
        const uint64_t me = c.role->roleId;
        if (m.roleId != me) {
            // Only the captain removes the other member.
            Room* room = RoomOf(me);
            if (room && room->members.front().roleId == me && m.roleId != me && room->Has(m.roleId)) {
                if (Client* removed = m_server.EnteredClient(m.roleId)) {
                    auto r = Make<net::ScTeamPveExitRoom>();
                    r->result = kOk;
                    removed->Send(*r);
                }
                std::erase_if(room->members, [&](const Member& x) { return x.roleId == m.roleId; });
                SendMembers(*room);
                return;
            }
            auto r = Make<net::ScTeamPveExitRoom>();
            r->result = kNotCaptain;
            c.Send(*r);
            return;
        }
        Leave(me);
        auto r = Make<net::ScTeamPveExitRoom>();
        r->result = kOk;
        c.Send(*r);
    }

    void Open(Client& c, const net::CsTeamPveOpenRoom& m) {
        Room* room = RoomOf(c.role->roleId);
        auto r = Make<net::ScTeamPveOpenRoom>();
        r->open = m.open;
        r->result = room && room->id == m.roomId && room->members.front().roleId == c.role->roleId ? kOk : kNotCaptain;
        if (r->result == kOk) room->open = m.open;
        c.Send(*r);
        if (r->result == kOk && m.open) TakeWaiter(*room);
    }

    // A room just opened with a place takes the first player already waiting to be matched for its stage.
    void TakeWaiter(Room& room) {
        if (room.started || room.members.size() != 1) return;
        for (auto w = m_waiting.begin(); w != m_waiting.end(); ++w) {
            Client* other = w->stage == room.stage ? m_server.EnteredClient(w->roleId) : nullptr;
            if (!other || room.Has(w->roleId) || RoomOf(w->roleId)) continue;
            m_waiting.erase(w);
            room.members.push_back(MemberOf(*other));
            SendMembers(room);
            m_server.Note("a waiting player joined team room " + std::to_string(room.id));
            return;
        }
    }

    void Switch(Client& c, const net::CsTeamPveSwitchStage& m) {
        Room* room = RoomOf(c.role->roleId);
        auto r = Make<net::ScTeamPveSwitchStage>();
        r->stageId = m.stageId;
        if (!room || room->id != m.roomId || room->members.front().roleId != c.role->roleId) r->result = kNotCaptain;
        else if (!Holds(c, m.stageId)) r->result = kUnknownStage;
        if (r->result != kOk) {
            c.Send(*r);
            return;
        }
        room->stage = m.stageId;
        for (auto& x : room->members) x.ready = x.standIn;
        SendRoom(*room, *r);
    }

    void Ready(Client& c, const net::CsTeamPveReady& m) {
        const uint64_t me = c.role->roleId;
        Room* room = RoomOf(me);
        auto r = Make<net::ScTeamPveReady>();
        r->roleId = me;
        r->isReady = m.isReady;
        // The ready flag is the sender's own: a claim for another role is refused.
        if (!room || room->id != m.roomId || m.roleId != me) {
            r->result = kNotMember;
            c.Send(*r);
            return;
        }
        const Row& row = m_rows.at(room->stage);
        const bool captain = room->members.front().roleId == me;
        if (captain && m.isReady) {
            const bool othersReady =
                std::all_of(room->members.begin() + 1, room->members.end(), [](const Member& x) { return x.ready; });
            if (row.teamType == "Double" && room->members.size() < 2) r->result = kNeedsMate;
            else if (!othersReady) r->result = kMateNotReady;
            else if (row.level == kNormalLevel && Load(c).enter <= 0) r->result = kNoEntry;
            if (r->result != kOk) {
                c.Send(*r);
                return;
            }
        }
        for (auto& x : room->members)
            if (x.roleId == me) x.ready = m.isReady;
        SendRoom(*room, *r);
        if (captain && m.isReady) Start(*room);  // last: the room moves to the runs
    }

    // Every member pays the entry; the room becomes a live run, announced on the game connection itself.
    void Start(Room& room) {
        room.started = true;
        const Row& row = m_rows.at(room.stage);
        std::vector<TeamRuns::Member> members;
        for (auto& m : room.members) {
            if (Client* c = m_server.EnteredClient(m.roleId)) {
                TeamState s = Load(*c);
                if (row.level == kNormalLevel) s.enter = std::max(0, s.enter - 1);
                ++s.tasks[room.stage].times;
                Save(*c, s);
                m.weapon = WornWeapon(m_server, *c);
                m.gun = WornGun(m_server, *c);
            }
            members.push_back({m.roleId, m.name, m.proto, m.level, m.weapon, m.gun, m.standIn});
        }
        m_server.Note("team room " + std::to_string(room.id) + " started stage " + std::to_string(room.stage));
        // The run leaves the rooms: leaving the room window afterwards leaves no room, and the run goes on.
        const uint64_t id = room.id;
        const int32_t task = room.stage;
        m_rooms.erase(id);
        m_runs.Open(id, task, row.stageId, std::move(members));
    }

    // A run that stands: a won one passes its task with every star, opens the tasks that waited for it and pays
    // the stage's reward; each member hears the result with what it won, and its new task records.
    void Settle(int32_t task, bool won, const std::vector<uint64_t>& roles) {
        for (uint64_t role : roles) {
            Client* c = m_server.EnteredClient(role);
            if (!c) continue;
            TeamState s = Load(*c);
            if (won) {
                Held& held = s.tasks[task];
                held.state = 2;
                held.stars = 7;
                for (const auto& [id, next] : m_rows) {
                    if (s.tasks.count(id) || next.depends.empty()) continue;
                    if (std::all_of(next.depends.begin(), next.depends.end(), [&](int32_t d) {
                            const auto it = s.tasks.find(d);
                            return it != s.tasks.end() && it->second.state == 2;
                        }))
                        s.tasks[id] = Held{};
                }
            }
            Save(*c, s);
            Answer(*c, task, won);
            TaskInfo(*c, 2);
        }
        m_server.Note("team task " + std::to_string(task) + (won ? " won" : " lost") + " by " +
                      std::to_string(roles.size()) + " members");
    }

    // The stage's result as the campaign's answer carries it, which the settlement shows: a won run's reward is
    // the stage's gold and experience, paid as sent; a lost one pays nothing and carries none.
    void Answer(Client& c, int32_t task, bool won) {
        auto r = Make<net::ScChaseTaskOver>();
        const auto row = m_rows.find(task);
        const auto pay = row == m_rows.end() ? m_stagePay.end() : m_stagePay.find(row->second.stageId);
        if (won) {
            r->overStar = 7;
            r->reward = Make<net::PReward>();
            if (pay != m_stagePay.end()) {
                r->reward->coin = pay->second.coin;
                r->reward->expr = pay->second.exp;
            }
            if (r->reward->coin > 0) GiveMoney(m_server, c, r->reward->coin, 0);
            GiveRoleExp(m_server, c, r->reward->expr);
        }
        c.Send(*r);
    }

    TeamRuns& runs() { return m_runs; }

    void Buy(Client& c, const net::CsTeamPveBuyEnterTime& m) {
        auto r = Make<net::ScTeamPveBuyEnterTime>();
        r->roleId = c.role->roleId;
        r->stageId = m.stageId;
        TeamState s = Load(c);
        const auto row = m_rows.find(m.stageId);
        if (row == m_rows.end() || !s.tasks.count(m.stageId)) {
            r->result = kNoStage;
            c.Send(*r);
            return;
        }
        Held& held = s.tasks[m.stageId];
        const bool event = row->second.level == kActiveLevel;
        const int32_t made = event ? held.resets : s.bought;
        const int32_t limit = event ? row->second.dayRemain : kMaxBuy;
        const auto& prices = event ? row->second.prices : kEntryPrices;
        if (made >= limit) r->result = kNoPurchase;
        else if (!prices.empty() &&
                 !PayGold(m_server, c, prices[static_cast<std::size_t>(std::min<int32_t>(made, prices.size() - 1))]))
            r->result = kTooPoor;
        if (r->result == kOk) {
            if (event) ++held.resets;
            else {
                ++s.bought;
                ++s.enter;
            }
            Save(c, s);
        }
        r->times = static_cast<uint8_t>(event ? held.resets : s.bought);
        r->enterTimes = static_cast<uint8_t>(s.enter);
        if (Room* room = RoomOf(c.role->roleId); room && r->result == kOk) SendRoom(*room, *r);
        else c.Send(*r);
    }

    void Agree(Client& c, const net::CsTeamPveAgree& m) {
        auto r = Make<net::ScTeamPveAgree>();
        r->stageId = m.stageId;
        const auto it = m_rooms.find(m.roomId);
        Room* room = it == m_rooms.end() ? nullptr : &it->second;
        // The invitation is good only for the inviter's own room as it stands, and only for whom it invited.
        const bool invited = room && m_invited.count({m.roomId, c.role->roleId});
        if (room && !invited) c.Refuse("no invitation to team room " + std::to_string(m.roomId));
        if (!room || room->members.front().roleId != m.roleId || !invited) r->result = kRoomGone;
        else if (room->members.size() >= 2 || room->Has(c.role->roleId)) r->result = kRoomFull;
        else if (room->stage != m.stageId || !Holds(c, m.stageId)) r->result = kBadStage;
        c.Send(*r);
        if (r->result != kOk) return;
        m_invited.erase({m.roomId, c.role->roleId});
        Leave(c.role->roleId);
        room->members.push_back(MemberOf(c));
        SendMembers(*room);
    }

    // A private chat message goes to the receiver when it is online, where it hears its chat (the team
    // invitations ride on these).
    void Private(Client& c, const net::CsChatPrivate& m) {
        Client* to = m_server.ChatClient(m.recvId);
        if (!to || to->role->roleId == c.role->roleId) return;
        // An invitation link names the sender's room: the receiver may then join it.
        if (const Room* room = RoomOf(c.role->roleId);
            room && room->members.front().roleId == c.role->roleId && m.content.find("{ac:") != std::string::npos &&
            m.content.find(":" + std::to_string(room->id) + ":") != std::string::npos)
            if (m_invited.size() < kMaxInvitations) m_invited.insert({room->id, m.recvId});
        auto r = Make<net::ScChatPrivate>();
        r->sendId = c.role->roleId;
        r->type = m.type;
        r->tag = m.tag;
        r->content = m.content;
        to->Send(*r);
    }

private:
    GameServer& m_server;
    std::map<int32_t, Row> m_rows;
    std::map<uint64_t, Room> m_rooms;
    std::map<int32_t, StagePay> m_stagePay;  // by stage id
    TeamRuns m_runs{m_server,
                    [this](int32_t task, bool won, const std::vector<uint64_t>& roles) { Settle(task, won, roles); }};
    std::vector<Waiter> m_waiting;
    std::set<std::pair<uint64_t, uint64_t>> m_invited;    // room, invited role
    static constexpr std::size_t kMaxInvitations = 4096;  // standing at once
    uint64_t m_nextRoom = kFirstRoom;
};

}  // namespace

void RegisterTeamAnswers(GameServer& server) {
    auto team = std::make_shared<TeamServer>(server);
    const auto entered = [](Client& c) { return c.entered && c.role; };
    server.On<net::CsTeamPveTaskInfo>([team, entered](Client& c, net::CsTeamPveTaskInfo& m) {
        if (entered(c)) team->TaskInfo(c, m.type);
    });
    // "reset_team_pve_times 2": the day's entries and bought entries of the team stages given back, told to the
    // client by the team stages' list as it answers a request for it; kind 3 (the nightmare tasks) is the campaign's.
    ServeGmCommand(server, "reset_team_pve_times 2", [team, entered](Client& c, const std::vector<std::string>&) {
        if (!entered(c)) return false;
        team->ResetTimes(c);
        return true;
    });
    server.On<net::CsTeamPveEnterRoom>([team, entered](Client& c, net::CsTeamPveEnterRoom& m) {
        if (entered(c)) team->Enter(c, m.enterRoom, m.stageId);
    });
    server.On<net::CsTeamPveCancelMatch>([team, entered](Client& c, net::CsTeamPveCancelMatch&) {
        if (entered(c)) team->Cancel(c);
    });
    server.On<net::CsTeamPveExitRoom>([team, entered](Client& c, net::CsTeamPveExitRoom& m) {
        if (entered(c)) team->Exit(c, m);
    });
    server.On<net::CsTeamPveOpenRoom>([team, entered](Client& c, net::CsTeamPveOpenRoom& m) {
        if (entered(c)) team->Open(c, m);
    });
    server.On<net::CsTeamPveSwitchStage>([team, entered](Client& c, net::CsTeamPveSwitchStage& m) {
        if (entered(c)) team->Switch(c, m);
    });
    server.On<net::CsTeamPveReady>([team, entered](Client& c, net::CsTeamPveReady& m) {
        if (entered(c)) team->Ready(c, m);
    });
    server.On<net::CsTeamPveBuyEnterTime>([team, entered](Client& c, net::CsTeamPveBuyEnterTime& m) {
        if (entered(c)) team->Buy(c, m);
    });
    server.On<net::CsTeamPveAgree>([team, entered](Client& c, net::CsTeamPveAgree& m) {
        if (entered(c)) team->Agree(c, m);
    });
    server.On<net::CsChatPrivate>([team, entered](Client& c, net::CsChatPrivate& m) {
        if (entered(c)) team->Private(c, m);
    });
    server.On<net::CsTeamRoomEnter>([team, entered](Client& c, net::CsTeamRoomEnter& m) {
        if (entered(c)) team->runs().Enter(c, m);
    });
    server.On<net::CsTeamRoomLoading>([team, entered](Client& c, net::CsTeamRoomLoading& m) {
        if (entered(c)) team->runs().Loading(c, m);
    });
    // The duel's rooms take the input words too: each room passes over a role that is not its member.
    server.Also<net::CsInputChanged>([team, entered](Client& c, net::CsInputChanged& m) {
        if (entered(c)) team->runs().Input(c, m.input);
    });
    server.On<net::CsTeamTransportScene>([team, entered](Client& c, net::CsTeamTransportScene&) {
        if (entered(c)) team->runs().Transport(c);
    });
    server.On<net::CScTeamBehaviour>([team, entered](Client& c, net::CScTeamBehaviour& m) {
        if (entered(c)) team->runs().Behaviour(c, m);
    });
    server.On<net::CsTeamRequestEnd>([team, entered](Client& c, net::CsTeamRequestEnd& m) {
        if (entered(c)) team->runs().End(c, m);
    });
    server.On<net::CsTeamQuit>([team, entered](Client& c, net::CsTeamQuit&) {
        if (entered(c)) team->runs().Quit(c);
    });
    server.OnEnter([team](Client& c) {
        if (c.role) team->Entered(c);
    });
    server.OnTick([team] {
        team->Tick();
        team->runs().Tick();
    });
}

}  // namespace devserver
