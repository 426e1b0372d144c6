// The activities of each role on the development server: the daily tasks and the activeness boxes of the game day
// (from 05:00 to 05:00; the week from Monday's 05:00), the achievements, and the co-operation tasks with a friend.
// Progress comes only from what the server itself checked: a won stage (its checked statistics give the combo and
// the kills), a purchase. A claim that is not due is refused with its code. State per role under "activity"; a
// co-operation task lives with its owner ("coop"), the tasks a role joined are listed under "coopJoined", and the
// server's own record (role 0) maps a task to its owner.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using json = nlohmann::json;

// These keys name what is already in the store: changing one leaves the old state unread, and
// every role starts afresh.
constexpr const char* kStateKey = "activity";
constexpr const char* kCoopKey = "coop";
constexpr const char* kJoinedKey = "coopJoined";
constexpr const char* kCoopIndexKey = "coopIndex";  // on role 0: task uid -> owner
// Seconds after midnight. The clock counts from the Unix epoch, so the turn is at 05:00 UTC.
constexpr int64_t kDayTurn = 5 * 3600;
// The claim methods treat a fresh reply's result as kOk and write to it only to refuse.
constexpr int8_t kOk = 0, kNotDue = 1, kTaken = 2, kUnknown = 3;
// A daily task's claim has a fourth: its texts read 3 as a closed task, 4 as an unknown one.
constexpr int8_t kUnknownDaily = 4;

// Login never passes through Advance; Enter marks it directly. Combo keeps the best value seen,
// the other two add up.
enum class Goal { Login, StagesWon, Combo, Purchases };

// `condition` is the value at which the task falls due. Its `points` are added to the day's and
// the week's total alike when the reward is claimed.
struct DailyDef {
    uint16_t id;
    uint16_t name, desc;
    uint8_t type;  // where the client's go button leads
    bool bar;
    int32_t condition;
    Goal goal;
    int32_t coin;
    int32_t points;
};
// The sample day: the names are text records of the text table.
const DailyDef kDaily[] = {
    {1, 32600, 32601, 1, false, 1, Goal::Login, 200, 20},
    {2, 32602, 32603, 2, true, 3, Goal::StagesWon, 500, 20},
    {3, 32604, 32605, 22, true, 30, Goal::Combo, 300, 20},
    {4, 32606, 32607, 9, true, 1, Goal::Purchases, 300, 20},
};

// A box's place among those of its type is its bit in the stored mask. Inserting or reordering
// rows would therefore make old claims count for other boxes; new ones go at the end of their
// type, up to eight each.
struct BoxDef {
    uint16_t id;
    int8_t type;  // 1 daily, 2 weekly
    uint16_t points;
    int32_t coin, diamond;
};
const BoxDef kBoxes[] = {
    {1, 1, 20, 500, 0},    {2, 1, 40, 800, 0},     {3, 1, 60, 1000, 10},   {4, 1, 80, 1200, 10},
    {5, 1, 100, 1500, 20}, {11, 2, 100, 3000, 30}, {12, 2, 300, 6000, 60},
};

// Unlike daily tasks, achievements pay diamonds only and keep their progress over the day turn.
struct AchieveDef {
    uint16_t id;
    uint16_t name, desc;
    uint8_t lv;
    bool bar;
    int32_t condition;
    Goal goal;
    int32_t diamond;
};
const AchieveDef kAchieves[] = {
    {1, 32608, 32609, 0, true, 10, Goal::StagesWon, 20},
    {2, 32610, 32611, 1, true, 100, Goal::Combo, 30},
    {3, 32612, 32613, 0, false, 1, Goal::Purchases, 10},
};

// The two lists tell whose kills of which monsters count, the two numbers how many each side
// needs. For type 2 the partner's list and number play no part.
struct CoopDef {
    uint16_t taskId;                     // the co-operation table's row
    int8_t type;                         // 1 with a friend, 2 alone
    std::vector<uint32_t> own, partner;  // monsters that count
    int32_t ownNumber, partnerNumber;
    int32_t coin;
};
const CoopDef kCoop[] = {
    {1, 1, {111}, {111}, 2, 2, 2000},
    {2, 2, {5000002, 111}, {}, 5, 0, 1000},
};

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
// Shifting by the day turn first puts 04:59:59 in the previous day: second 104399 gives 86399 /
// 86400 = 0, second 104400 gives 1.
int64_t GameDay(int64_t now) { return (now - kDayTurn) / 86400; }
// 1970-01-01 was a Thursday: the week turns on Monday's 05:00.
int64_t GameWeek(int64_t now) { return (GameDay(now) + 3) / 7; }
// Runs from 86400 at the turn itself down to 1 in the last second, so it never reports zero.
int64_t SecondsToDayTurn(int64_t now) { return (GameDay(now) + 1) * 86400 + kDayTurn - now; }

// The state only moves forward, from 0 to 1 to 2; a daily task begins again because its entry is
// dropped at the day turn. An id with no entry counts as 0 and running.
struct Progress {
    int32_t val = 0;
    int8_t state = 0;  // 0 running, 1 due, 2 taken
};

// The masks hold one bit for each box already taken. `day` and `week` say which period the other
// values belong to, and Load compares them with the clock.
struct Activity {
    int64_t day = 0, week = 0;
    uint16_t dayPoints = 0, weekPoints = 0;
    uint8_t dayMask = 0, weekMask = 0;
    std::map<uint16_t, Progress> daily, achieve;
};

// `partner` 0 means that nobody has joined. The owner is left out of the stored form, since the
// list lies under the owner's own key, and LoadCoop fills it in again.
struct Coop {
    uint64_t uid = 0;
    uint16_t taskId = 0;
    uint64_t owner = 0, partner = 0;
    int8_t state = 0;         // the owner's: 0 running, 1 due, 2 taken
    int8_t partnerState = 0;  // the partner's claim of its own share, alike
    uint32_t accepted = 0;
    uint16_t ownVal = 0, partnerVal = 0;
    int64_t day = 0;
};

// Points into the fixed table, so the result stays valid; null for a row the table does not have.
const CoopDef* CoopOf(uint16_t taskId) {
    for (const auto& d : kCoop)
        if (d.taskId == taskId) return &d;
    return nullptr;
}

// Holds no role state of its own: a method loads what it needs, changes the copy and saves it, so
// a change is lost unless the save follows. Methods that take a client read its role without
// checking; the registered handlers do that first.
class ActiveServer {
public:
    explicit ActiveServer(GameServer& server) : m_server(server) {}

    // ---- the role's state ----

    Activity Load(uint64_t roleId) {
        // Never saves: a day turn applied here reaches the store with the next Save, and until
        // then each Load applies it again. A role with nothing stored gets an empty object and so
        // starts from zero.
        const auto text = m_server.store().LoadState(roleId, kStateKey);
        json in = text ? json::parse(*text, nullptr, false) : json::object();
        if (in.is_discarded() || !in.is_object()) {
            m_server.Note("stored activity of role " + std::to_string(roleId) + " does not read; it starts afresh");
            in = json::object();
        }
        Activity a;
        a.day = StoredNumber<int64_t>(m_server, kStateKey, in, "day", 0);
        a.week = StoredNumber<int64_t>(m_server, kStateKey, in, "week", 0);
        a.dayPoints = StoredNumber<uint16_t>(m_server, kStateKey, in, "dayPoints", 0);
        a.weekPoints = StoredNumber<uint16_t>(m_server, kStateKey, in, "weekPoints", 0);
        a.dayMask = StoredNumber<uint8_t>(m_server, kStateKey, in, "dayMask", 0);
        a.weekMask = StoredNumber<uint8_t>(m_server, kStateKey, in, "weekMask", 0);
        const auto read = [&](const char* key, std::map<uint16_t, Progress>& out) {
            const auto it = in.find(key);
            if (it == in.end() || !it->is_object()) return;
            for (const auto& [id, v] : it->items()) {
                Progress p;
                p.val = StoredNumber<int32_t>(m_server, kStateKey, v, "val", 0, 0, INT32_MAX);
                p.state = StoredNumber<int8_t>(m_server, kStateKey, v, "state", 0, 0, 2);
                // JSON keys are text, so the id is read back from its decimal digits; Save writes
                // it the same way.
                out[static_cast<uint16_t>(std::strtoul(id.c_str(), nullptr, 10))] = p;
            }
        };
        read("daily", a.daily);
        read("achieve", a.achieve);
        // A new game day (and week) starts the tasks, the points and the boxes again.
        const int64_t now = NowSeconds();
        // Any difference starts a new day, including a clock that was set back. Finished tasks
        // that were not claimed are dropped with the rest.
        if (a.day != GameDay(now)) {
            a.day = GameDay(now);
            a.daily.clear();
            a.dayPoints = 0;
            a.dayMask = 0;
        }
        // Checked apart from the day, so that the week's points survive the six other day turns.
        // Achievements are touched by neither.
        if (a.week != GameWeek(now)) {
            a.week = GameWeek(now);
            a.weekPoints = 0;
            a.weekMask = 0;
        }
        return a;
    }

    // Replaces the stored text as a whole, so it needs a complete Activity from Load, not a partly
    // filled one.
    void Save(uint64_t roleId, const Activity& a) {
        const auto write = [](const std::map<uint16_t, Progress>& m) {
            json o = json::object();
            for (const auto& [id, p] : m) o[std::to_string(id)] = {{"val", p.val}, {"state", p.state}};
            return o;
        };
        json s = {{"day", a.day},
                  {"week", a.week},
                  {"dayPoints", a.dayPoints},
                  {"weekPoints", a.weekPoints},
                  {"dayMask", a.dayMask},
                  {"weekMask", a.weekMask},
                  {"daily", write(a.daily)},
                  {"achieve", write(a.achieve)}};
        m_server.store().SaveState(roleId, kStateKey, s.dump());
    }

    // ---- records ----

    static std::shared_ptr<net::PReward> Reward(int32_t coin, int32_t diamond, int32_t points) {
        auto r = Make<net::PReward>();
        r->coin = coin;
        r->diamond = diamond;
        r->activePoint = points;
        return r;
    }

    std::shared_ptr<net::PDailyInfo> DailyRecord(const DailyDef& d, const Activity& a) {
        auto r = Make<net::PDailyInfo>();
        r->taskId = d.id;
        const auto it = a.daily.find(d.id);
        r->state = static_cast<uint8_t>(it == a.daily.end() ? 0 : it->second.state);
        r->finishVal = static_cast<uint32_t>(it == a.daily.end() ? 0 : it->second.val);
        r->restTime = static_cast<uint32_t>(SecondsToDayTurn(NowSeconds()));
        // A task closes once its reward is taken; one that is due still counts as open.
        r->isOpen = r->state < 2;
        return r;
    }

    std::shared_ptr<net::PAchieve> AchieveRecord(const AchieveDef& d, const Activity& a) {
        auto r = Make<net::PAchieve>();
        r->id = d.id;
        r->name = std::to_string(d.name);
        r->desc = d.desc;
        r->achieveLv = d.lv;
        r->hasBar = d.bar;
        r->condition = d.condition;
        const auto it = a.achieve.find(d.id);
        r->finishVal = it == a.achieve.end() ? 0 : it->second.val;
        // True only after the claim. An achievement that is due shows false here, with a finishVal
        // that has reached the condition.
        r->isDraw = it != a.achieve.end() && it->second.state == 2;
        r->reward = Reward(0, d.diamond, 0);
        return r;
    }

    void SendPoints(Client& c, const Activity& a) {
        auto p = Make<net::ScRoleActivePoint>();
        p->dailyPoint = a.dayPoints;
        p->weekPoint = a.weekPoints;
        c.Send(*p);
    }

    // ---- progress ----

    // Raises the goal's progress (a maximum for combos); tells the client what changed.
    void Advance(Client& c, Goal goal, int32_t amount) {
        // Daily tasks and achievements share this one load and the one save at the end, so a
        // single event moves both lists together.
        Activity a = Load(c.role->roleId);
        for (const auto& d : kDaily) {
            if (d.goal != goal) continue;
            auto& p = a.daily[d.id];
            // Progress freezes once the condition is reached: a claimed task can't fall due again,
            // and a later event sends nothing.
            if (p.state != 0) continue;
            const int32_t before = p.val;
            // The sum stops at the top instead of overflowing: with 2147483646 stored and 5 added,
            // the minimum is 2147483642 and the sum 2147483647. This holds for amounts of zero or
            // more. A combo of 12 after one of 25 leaves 25.
            p.val = goal == Goal::Combo ? std::max(p.val, amount) : std::min(INT32_MAX - amount, p.val) + amount;
            if (p.val == before) continue;
            auto v = Make<net::ScDailyValChange>();
            v->taskId = d.id;
            v->newVal = static_cast<uint32_t>(p.val);
            c.Send(*v);
            // The value message has already gone out by now, so at completion the client receives
            // the new value first and then the new state.
            if (p.val >= d.condition) {
                p.state = 1;
                auto s = Make<net::ScDailyStateChange>();
                s->taskId = d.id;
                s->newState = 1;
                c.Send(*s);
            }
        }
        for (const auto& d : kAchieves) {
            if (d.goal != goal) continue;
            auto& p = a.achieve[d.id];
            if (p.state != 0) continue;
            const int32_t before = p.val;
            p.val = goal == Goal::Combo ? std::max(p.val, amount) : std::min(INT32_MAX - amount, p.val) + amount;
            if (p.val == before) continue;
            // An achievement sends one message or the other: finishing replaces the progress
            // message, whereas a daily task sends both.
            if (p.val >= d.condition) {
                p.state = 1;
                auto f = Make<net::ScHistoryAchieveFinish>();
                f->id = d.id;
                f->finishVal = p.val;
                c.Send(*f);
            } else {
                auto v = Make<net::ScHistoryAchieveProgress>();
                v->id = d.id;
                v->finishVal = p.val;
                c.Send(*v);
            }
        }
        Save(c.role->roleId, a);
    }

    // ---- answers ----

    void Enter(Client& c) {
        // Entering the game counts as the day's login.
        Activity a = Load(c.role->roleId);
        // 1 is the id of the login row in kDaily, and the two have to stay in step. No change
        // message is sent here; the client sees the state when it asks for the task list.
        auto& login = a.daily[1];
        // Without this check, entering again on the same day would make a reward that is already
        // taken due once more.
        if (login.state == 0) {
            login.val = 1;
            login.state = 1;
        }
        Save(c.role->roleId, a);
    }

    void Tasks(Client& c) {
        // Carries only the table, the same for every role; the role's progress goes out through
        // TaskStates.
        auto r = Make<net::ScDailyTasks>();
        for (const auto& d : kDaily) {
            auto t = Make<net::PDailyTask>();
            t->id = d.id;
            t->name = d.name;
            t->desc = d.desc;
            t->type = d.type;
            t->hasBar = d.bar;
            t->condition = d.condition;
            t->reward = Reward(d.coin, 0, d.points);
            r->tasks.push_back(t);
        }
        c.Send(*r);
    }

    void TaskStates(Client& c) {
        const Activity a = Load(c.role->roleId);
        auto r = Make<net::ScDailyTaskInfo>();
        for (const auto& d : kDaily) r->infoList.push_back(DailyRecord(d, a));
        c.Send(*r);
    }

    void Boxes(Client& c) {
        const Activity a = Load(c.role->roleId);
        auto r = Make<net::ScActiveBoxInfo>();
        for (const auto& b : kBoxes) {
            auto box = Make<net::PActiveBox>();
            box->id = b.id;
            box->type = b.type;
            box->activePoint = b.points;
            box->reward = Reward(b.coin, b.diamond, 0);
            r->boxes.push_back(box);
        }
        // The box records carry no points, so the totals the client compares them with are sent as
        // a message of their own, ahead of the list.
        SendPoints(c, a);
        c.Send(*r);
    }

    void Achieves(Client& c) {
        const Activity a = Load(c.role->roleId);
        auto r = Make<net::ScHistoryAchieves>();
        for (const auto& d : kAchieves) r->achieves.push_back(AchieveRecord(d, a));
        c.Send(*r);
    }

    void ClaimDaily(Client& c, uint16_t taskId) {
        Activity a = Load(c.role->roleId);
        auto r = Make<net::ScDailyTaskReward>();
        r->taskId = taskId;
        const auto* d =
            std::find_if(std::begin(kDaily), std::end(kDaily), [&](const auto& x) { return x.id == taskId; });
        // An unknown id creates an empty entry here, but the refusal below returns without saving,
        // so it never reaches the store.
        auto& p = a.daily[taskId];
        // The unknown case is tested first because d must not be read when the search found
        // nothing.
        if (d == std::end(kDaily)) r->result = kUnknownDaily;
        else if (p.state == 2) r->result = kTaken;
        else if (p.state != 1) r->result = kNotDue;
        if (r->result != kOk) {
            c.Refuse("a daily claim of task " + std::to_string(taskId) + ": refusal " + std::to_string(r->result));
            c.Send(*r);
            return;
        }
        // Marked and saved before the money is given, so a repeated claim finds state 2. A stop in
        // between costs the role the reward instead of paying it twice.
        p.state = 2;
        // Held at the top of 16 bits: 65530 and 20 make 65535 instead of wrapping round to 14.
        a.dayPoints = static_cast<uint16_t>(std::min<int32_t>(UINT16_MAX, a.dayPoints + d->points));
        a.weekPoints = static_cast<uint16_t>(std::min<int32_t>(UINT16_MAX, a.weekPoints + d->points));
        Save(c.role->roleId, a);
        GiveMoney(m_server, c, d->coin, 0);
        c.Send(*r);
        auto s = Make<net::ScDailyStateChange>();
        s->taskId = taskId;
        s->newState = 2;
        c.Send(*s);
        SendPoints(c, a);
        m_server.Note("role " + std::to_string(c.role->roleId) + " took the daily reward of task " +
                      std::to_string(taskId));
    }

    void ClaimBox(Client& c, uint8_t boxId) {
        Activity a = Load(c.role->roleId);
        auto r = Make<net::ScDrawActiveReward>();
        r->boxId = boxId;
        int bit = -1;
        const BoxDef* box = nullptr;
        int daily = 0, weekly = 0;
        for (const auto& b : kBoxes) {
            // Counts each type separately to find the bit: box 3 is the third daily one and gets
            // bit 2, mask value 4; box 11 is the first weekly one and gets bit 0 of the other
            // mask.
            const int at = b.type == 1 ? daily++ : weekly++;
            if (b.id == boxId) {
                box = &b;
                bit = at;
            }
        }
        // An unknown box falls to the weekly values, which stay unused because the next test
        // refuses it. The reference lets the change below reach the Activity that is saved.
        uint8_t& mask = box && box->type == 1 ? a.dayMask : a.weekMask;
        const uint16_t points = box && box->type == 1 ? a.dayPoints : a.weekPoints;
        // The mask has eight bits, so a ninth box of one type would be refused as unknown.
        if (!box || bit >= 8) r->result = kUnknown;
        else if (mask & (1u << bit)) r->result = kTaken;
        else if (points < box->points) r->result = kNotDue;
        if (r->result != kOk) {
            c.Refuse("a box claim of box " + std::to_string(boxId) + ": refusal " + std::to_string(r->result));
            c.Send(*r);
            return;
        }
        // Points are a threshold and are not spent: with 40 of them the daily boxes 1 and 2 can
        // both be taken.
        mask = static_cast<uint8_t>(mask | (1u << bit));
        Save(c.role->roleId, a);
        GiveMoney(m_server, c, box->coin, box->diamond);
        c.Send(*r);
    }

    // Follows ClaimDaily, but the taken state is permanent because no day turn clears
    // achievements, and no points are added.
    void ClaimAchieve(Client& c, uint16_t id) {
        Activity a = Load(c.role->roleId);
        auto r = Make<net::ScHistoryAchieveReward>();
        r->id = id;
        const auto* d =
            std::find_if(std::begin(kAchieves), std::end(kAchieves), [&](const auto& x) { return x.id == id; });
        auto& p = a.achieve[id];
        if (d == std::end(kAchieves)) r->result = kUnknown;
        else if (p.state == 2) r->result = kTaken;
        else if (p.state != 1) r->result = kNotDue;
        if (r->result != kOk) {
            c.Refuse("an achievement claim of " + std::to_string(id) + ": refusal " + std::to_string(r->result));
            c.Send(*r);
            return;
        }
        p.state = 2;
        Save(c.role->roleId, a);
        GiveMoney(m_server, c, 0, d->diamond);
        c.Send(*r);
    }

    // ---- co-operation ----

    std::vector<Coop> LoadCoop(uint64_t owner) {
        std::vector<Coop> out;
        const auto text = m_server.store().LoadState(owner, kCoopKey);
        const json in = text ? json::parse(*text, nullptr, false) : json::array();
        // Text that does not parse gives a discarded value, which is no array either, so damaged
        // state reads as an empty list.
        if (!in.is_array()) return out;
        for (const auto& e : in) {
            Coop t;
            t.uid = StoredNumber<uint64_t>(m_server, kCoopKey, e, "uid", 0);
            t.taskId = StoredNumber<uint16_t>(m_server, kCoopKey, e, "taskId", 0);
            t.owner = owner;
            t.partner = StoredNumber<uint64_t>(m_server, kCoopKey, e, "partner", 0);
            t.state = StoredNumber<int8_t>(m_server, kCoopKey, e, "state", 0, 0, 2);
            t.partnerState = StoredNumber<int8_t>(m_server, kCoopKey, e, "partnerState", 0, 0, 2);
            t.accepted = StoredNumber<uint32_t>(m_server, kCoopKey, e, "accepted", 0);
            t.ownVal = StoredNumber<uint16_t>(m_server, kCoopKey, e, "ownVal", 0);
            t.partnerVal = StoredNumber<uint16_t>(m_server, kCoopKey, e, "partnerVal", 0);
            t.day = StoredNumber<int64_t>(m_server, kCoopKey, e, "day", 0);
            // Drops entries whose row has left the table, and the next SaveCoop removes them from
            // the store. Claim relies on this when it uses the row without a null check.
            if (t.uid != 0 && CoopOf(t.taskId)) out.push_back(t);
        }
        return out;
    }

    // Writes the owner's whole list: passing a single changed task would delete the others.
    void SaveCoop(uint64_t owner, const std::vector<Coop>& tasks) {
        json out = json::array();
        for (const auto& t : tasks)
            out.push_back({{"uid", t.uid},
                           {"taskId", t.taskId},
                           {"partner", t.partner},
                           {"state", t.state},
                           {"partnerState", t.partnerState},
                           {"accepted", t.accepted},
                           {"ownVal", t.ownVal},
                           {"partnerVal", t.partnerVal},
                           {"day", t.day}});
        m_server.store().SaveState(owner, kCoopKey, out.dump());
    }

    // One record serves all owners, so a change means reading it, altering it and writing it back
    // whole. If it does not read, the index is empty and no co-operation task is found through it.
    json Index() {
        const auto text = m_server.store().LoadState(0, kCoopIndexKey);
        json in = text ? json::parse(*text, nullptr, false) : json::object();
        return in.is_object() ? in : json::object();
    }

    std::vector<uint64_t> Joined(uint64_t roleId) {
        std::vector<uint64_t> out;
        const auto text = m_server.store().LoadState(roleId, kJoinedKey);
        const json in = text ? json::parse(*text, nullptr, false) : json::array();
        // Skips entries that are not unsigned numbers and keeps the rest of the list.
        if (in.is_array())
            for (const auto& v : in)
                if (v.is_number_unsigned()) out.push_back(v.get<uint64_t>());
        return out;
    }
    void SaveJoined(uint64_t roleId, const std::vector<uint64_t>& uids) {
        m_server.store().SaveState(roleId, kJoinedKey, json(uids).dump());
    }

    // The owner's tasks of the game day: new ones each day.
    std::vector<Coop> OwnTasks(uint64_t owner) {
        // Asking for the list may write: on the first request of a game day the old tasks are
        // replaced in both the owner's list and the index. CoopList is the one caller, so nothing
        // else renews them.
        auto tasks = LoadCoop(owner);
        const int64_t day = GameDay(NowSeconds());
        // The tasks are created together, so the first one's day speaks for the whole list. An
        // empty list, as a new role has, goes on to creation.
        if (!tasks.empty() && tasks.front().day == day) return tasks;
        json index = Index();
        // Once its uid is out of the index, an old task can't be found by its partner either, and
        // CoopList then drops it from the partner's joined list.
        for (const auto& t : tasks) index.erase(std::to_string(t.uid));
        tasks.clear();
        for (const auto& d : kCoop) {
            Coop t;
            // Computed from day, owner and row, so no counter has to be stored. Day 1, owner 5 and
            // row 2 give 0x1000000 ^ 0x50 ^ 2 = 0x1000052. Row numbers have to stay below 16 to
            // keep clear of the owner's bits.
            t.uid = (static_cast<uint64_t>(day) << 24) ^ (owner << 4) ^ d.taskId;
            t.taskId = d.taskId;
            t.owner = owner;
            t.day = day;
            tasks.push_back(t);
            index[std::to_string(t.uid)] = owner;
        }
        m_server.store().SaveState(0, kCoopIndexKey, index.dump());
        SaveCoop(owner, tasks);
        return tasks;
    }

    // The task of that uid and its owner's list; none when the uid is unknown.
    std::optional<std::pair<std::vector<Coop>, std::size_t>> FindTask(uint64_t uid) {
        // The index leads to the owner, the owner's list to the task. The result is a copy of the
        // full list with a position in it: callers change the entry in place and hand the whole
        // list to SaveCoop, otherwise the change is lost.
        const json index = Index();
        const auto it = index.find(std::to_string(uid));
        if (it == index.end() || !it->is_number_unsigned()) return std::nullopt;
        auto tasks = LoadCoop(it->get<uint64_t>());
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i].uid == uid) return std::pair{tasks, i};
        return std::nullopt;
    }

    // The task as `viewer` sees it: the partner's state is its own claim.
    std::shared_ptr<net::PCooperateInfo> Record(const Coop& t, uint64_t viewer) {
        auto r = Make<net::PCooperateInfo>();
        r->uid = t.uid;
        r->taskId = t.taskId;
        r->ownerId = t.owner;
        // Owner and partner claim separately, so each is shown its own state; the counts below are
        // the same for both.
        r->state = viewer != t.owner && viewer == t.partner ? t.partnerState : t.state;
        r->acceptTime = t.accepted;
        r->remainTime = SecondsToDayTurn(NowSeconds());
        r->friendId = t.partner;
        r->selfFinishVal = t.ownVal;
        r->assistFinishVal = t.partnerVal;
        return r;
    }

    void CoopList(Client& c) {
        auto r = Make<net::ScCooperateTask>();
        for (const auto& t : OwnTasks(c.role->roleId)) r->cooList.push_back(Record(t, c.role->roleId));
        std::vector<uint64_t> still;
        for (const auto uid : Joined(c.role->roleId)) {
            const auto found = FindTask(uid);
            // A joined uid is dropped when its task is gone or now has another partner, so the
            // list cleans itself each time it is shown.
            if (!found || found->first[found->second].partner != c.role->roleId) continue;
            still.push_back(uid);
            r->cooList.push_back(Record(found->first[found->second], c.role->roleId));
        }
        SaveJoined(c.role->roleId, still);
        c.Send(*r);
    }

    void Invitable(Client& c, int32_t taskId) {
        auto r = Make<net::ScCooperateFriendList>();
        const auto* def = CoopOf(static_cast<uint16_t>(taskId));
        // A solo task or an unknown row answers with an empty list, not with a refusal.
        if (def && def->type == 1)
            for (const auto id : FriendsOf(m_server, c.role->roleId))
                if (id != c.role->roleId) r->friendList.push_back(id);
        c.Send(*r);
    }

    void Agree(Client& c, uint64_t uid) {
        auto r = Make<net::ScCooperateAgree>();
        auto found = FindTask(uid);
        const uint64_t me = c.role->roleId;
        // The task must wait for a partner, and the one accepting must be the owner's friend.
        if (!found) {
            c.Refuse("an agreement to co-operation task " + std::to_string(uid) + " that does not exist");
            r->result = 1;
            c.Send(*r);
            return;
        }
        // These names refer into `found`, so setting fields of t changes the list that SaveCoop
        // writes.
        auto& [tasks, at] = *found;
        Coop& t = tasks[at];
        const auto* def = CoopOf(t.taskId);
        const auto friends = FriendsOf(m_server, t.owner);
        const bool friendOfOwner = std::find(friends.begin(), friends.end(), me) != friends.end();
        // Result 2 covers every reason the task is not open: a solo row, the owner itself, a
        // finished task, a place already filled, or no friendship. Result 1 is kept for an unknown
        // uid.
        if (!def || def->type != 1 || t.owner == me || t.state != 0 || t.partner != 0 || !friendOfOwner) {
            c.Refuse("an agreement to co-operation task " + std::to_string(uid) + " of role " +
                     std::to_string(t.owner) + " that is not open to role " + std::to_string(me));
            r->result = 2;
            c.Send(*r);
            return;
        }
        t.partner = me;
        t.accepted = static_cast<uint32_t>(NowSeconds());
        SaveCoop(t.owner, tasks);
        auto joined = Joined(me);
        // The uid may still be listed from an earlier time, and a second copy would show the task
        // twice.
        if (std::find(joined.begin(), joined.end(), uid) == joined.end()) joined.push_back(uid);
        SaveJoined(me, joined);
        r->cooperate = Record(t, me);
        c.Send(*r);
        // Only an owner who is in the game is told at once; otherwise the partner appears with the
        // next task list.
        if (Client* owner = m_server.EnteredClient(t.owner)) {
            auto s = Make<net::ScCooperateInviteSucced>();
            s->uid = uid;
            s->friendId = me;
            owner->Send(*s);
        }
        m_server.Note("role " + std::to_string(me) + " joined co-operation task " + std::to_string(uid));
    }

    void Kick(Client& c, uint64_t uid, uint64_t playerId) {
        auto r = Make<net::ScCooperateKickedOut>();
        r->uid = uid;
        auto found = FindTask(uid);
        // Only the owner may remove a partner. An unknown uid gets the same answer as somebody
        // else's task.
        if (!found || found->first[found->second].owner != c.role->roleId) {
            c.Refuse("a removal from co-operation task " + std::to_string(uid) + " that is not the role's");
            r->result = 2;
            c.Send(*r);
            return;
        }
        auto& [tasks, at] = *found;
        Coop& t = tasks[at];
        const int64_t hours = ServerSettings()->coopicedTime;
        // The partner named must be the current one, the task still running, and the waiting time
        // over. With a setting of 2 hours and an acceptance at second 1000, removal is refused
        // until second 8200.
        if (t.partner == 0 || t.partner != playerId || t.state != 0 ||
            NowSeconds() - static_cast<int64_t>(t.accepted) < hours * 3600) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        // Kept before the field is cleared: the removed role's joined list and its message still
        // need the id.
        const uint64_t gone = t.partner;
        t.partner = 0;
        // Both counts start again, so the owner's kills so far are lost together with the
        // partner's.
        t.ownVal = t.partnerVal = 0;
        SaveCoop(t.owner, tasks);
        auto joined = Joined(gone);
        std::erase(joined, uid);
        SaveJoined(gone, joined);
        c.Send(*r);
        if (Client* other = m_server.EnteredClient(gone)) {
            auto k = Make<net::ScCooperateBeKicked>();
            k->uid = uid;
            other->Send(*k);
        }
    }

    void Claim(Client& c, uint64_t uid) {
        auto r = Make<net::ScCooperateRewardGet>();
        r->uid = uid;
        auto found = FindTask(uid);
        const uint64_t me = c.role->roleId;
        // Only the two roles of the task can claim; for anyone else it counts as unknown.
        if (!found || (found->first[found->second].owner != me && found->first[found->second].partner != me)) {
            r->result = kUnknown;
            c.Send(*r);
            return;
        }
        auto& [tasks, at] = *found;
        Coop& t = tasks[at];
        // Each of the two claims the task's reward once, the partner its own share.
        int8_t& state = t.owner == me ? t.state : t.partnerState;
        if (state == 2) r->result = kTaken;
        else if (state != 1) r->result = kNotDue;
        if (r->result != kOk) {
            c.Send(*r);
            return;
        }
        // `state` refers to the claimer's own field, so the other's claim stays open. Saving comes
        // before the payment, as with the daily reward.
        state = 2;
        SaveCoop(t.owner, tasks);
        // Each claimer gets the row's full amount: row 1 pays 2000 to the owner and 2000 to the
        // partner.
        const int32_t coin = CoopOf(t.taskId)->coin;
        GiveMoney(m_server, c, coin, 0);
        auto gold = Make<net::PItem2>();
        gold->itemTypeId = 1;
        gold->num = static_cast<uint32_t>(coin);
        r->reward.push_back(gold);
        c.Send(*r);
        m_server.Note("co-operation task " + std::to_string(uid) + " paid role " + std::to_string(me) + " " +
                      std::to_string(coin) + " gold");
    }

    // A won stage's checked kills count for the role's running co-operation tasks, its own and those it joined.
    void Kills(Client& c, const std::vector<std::shared_ptr<net::PMonsterData>>& kills) {
        const uint64_t me = c.role->roleId;
        // Only uids are gathered here, and each task is loaded anew in the loop. Two tasks can lie
        // in the same stored list, and saving the second from an early copy would undo the
        // progress just saved for the first.
        std::vector<uint64_t> uids;
        for (const auto& t : LoadCoop(me)) uids.push_back(t.uid);
        for (const auto uid : Joined(me)) uids.push_back(uid);
        for (const auto uid : uids) {
            auto found = FindTask(uid);
            if (!found) continue;
            auto& [tasks, at] = *found;
            Coop& t = tasks[at];
            const auto* def = CoopOf(t.taskId);
            const bool own = t.owner == me;
            // An owner's kills count even before a partner has joined, while a joined role must
            // still be the task's partner.
            if (!def || t.state != 0 || (!own && t.partner != me)) continue;
            const auto& wanted = own ? def->own : def->partner;
            uint32_t n = 0;
            for (const auto& k : kills)
                if (k && std::find(wanted.begin(), wanted.end(), k->monsterId) != wanted.end()) n += k->num;
            // Nothing is stored or sent when the stage held no wanted monsters.
            if (n == 0) continue;
            uint16_t& val = own ? t.ownVal : t.partnerVal;
            val = static_cast<uint16_t>(std::min<uint32_t>(UINT16_MAX, val + n));
            // Row 1 needs two kills from each side: 2 and 1 is not done, 2 and 2 is. For a solo
            // task the partner's count is left out.
            const bool done = t.ownVal >= def->ownNumber && (def->type != 1 || t.partnerVal >= def->partnerNumber);
            // Both claims fall due together whichever role made the last kill, and from then on
            // the test above stops further counting.
            if (done) t.state = t.partnerState = 1;
            SaveCoop(t.owner, tasks);
            for (const uint64_t who : {t.owner, t.partner}) {
                // The role that won the stage is answered on its own connection, the other one
                // only if it is in the game. A partner of 0 gives null and is skipped.
                Client* to = who == me ? &c : (who ? m_server.EnteredClient(who) : nullptr);
                if (!to) continue;
                auto v = Make<net::ScCooperateValue>();
                v->uid = uid;
                v->value = val;
                // The value is the count of the side that made the kills; the flag tells each
                // receiver whether that side is its own.
                v->isSelf = who == me;
                to->Send(*v);
                if (done) {
                    auto f = Make<net::ScCooperateFinish>();
                    f->uid = uid;
                    to->Send(*f);
                }
            }
        }
    }

private:
    GameServer& m_server;
};

}  // namespace

// `checked` may be null: the win itself still counts, but no combo and no kills do. Each step
// loads and saves for itself, so no Activity may be held across these calls.
void NoteStageWon(GameServer& server, Client& c, const net::PPveOverData* checked) {
    if (!c.role) return;
    ActiveServer s(server);
    s.Advance(c, Goal::StagesWon, 1);
    if (checked) {
        s.Advance(c, Goal::Combo, static_cast<int32_t>(checked->combo));
        s.Kills(c, checked->killMonsters);
    }
    NoteWelfareProgress(server, c, WelfareProgress::StageWon, 1);
}

void NotePurchase(GameServer& server, Client& c, int64_t diamonds) {
    if (!c.role) return;
    // One purchase counts as one, however many diamonds it cost; the amount goes only to the
    // welfare progress below.
    ActiveServer(server).Advance(c, Goal::Purchases, 1);
    NoteWelfareProgress(server, c, WelfareProgress::DiamondsSpent, diamonds);
}

void RegisterActiveAnswers(GameServer& server) {
    // The handlers share this one object and keep it alive through their copies of the pointer. It
    // refers to the server, which therefore has to outlive the handlers.
    auto s = std::make_shared<ActiveServer>(server);
    // This handler and those below do nothing for a client without a role, not even send an
    // answer.
    server.OnEnter([s](Client& c) {
        if (c.role) s->Enter(c);
    });
    server.On<net::CsDailyTasks>([s](Client& c, net::CsDailyTasks&) {
        if (c.role) s->Tasks(c);
    });
    server.On<net::CsDailyTaskInfo>([s](Client& c, net::CsDailyTaskInfo&) {
        if (c.role) s->TaskStates(c);
    });
    server.On<net::CsActiveBoxInfo>([s](Client& c, net::CsActiveBoxInfo&) {
        if (c.role) s->Boxes(c);
    });
    server.On<net::CsHistoryAchieves>([s](Client& c, net::CsHistoryAchieves&) {
        if (c.role) s->Achieves(c);
    });
    server.On<net::CsDailyTaskReward>([s](Client& c, net::CsDailyTaskReward& m) {
        if (c.role) s->ClaimDaily(c, m.taskId);
    });
    server.On<net::CsDrawActiveReward>([s](Client& c, net::CsDrawActiveReward& m) {
        if (c.role) s->ClaimBox(c, m.boxId);
    });
    server.On<net::CsHistoryAchieveReward>([s](Client& c, net::CsHistoryAchieveReward& m) {
        if (c.role) s->ClaimAchieve(c, m.id);
    });
    // The combo a client reports is only noted: the checked stage result carries the combo that counts.
    server.On<net::CsHistoryMaxCombo>([&server](Client& c, net::CsHistoryMaxCombo& m) {
        if (c.role)
            server.Note("role " + std::to_string(c.role->roleId) + " reports a combo of " + std::to_string(m.combo));
    });
    server.On<net::CsCooperateTask>([s](Client& c, net::CsCooperateTask&) {
        if (c.role) s->CoopList(c);
    });
    server.On<net::CsCooperateFriendList>([s](Client& c, net::CsCooperateFriendList& m) {
        if (c.role) s->Invitable(c, m.taskId);
    });
    server.On<net::CsCooperateAgree>([s](Client& c, net::CsCooperateAgree& m) {
        if (c.role) s->Agree(c, m.uid);
    });
    server.On<net::CsCooperateKickedOut>([s](Client& c, net::CsCooperateKickedOut& m) {
        if (c.role) s->Kick(c, m.uid, m.playerId);
    });
    server.On<net::CsCooperateRewardGet>([s](Client& c, net::CsCooperateRewardGet& m) {
        if (c.role) s->Claim(c, m.uid);
    });
}

}  // namespace devserver
