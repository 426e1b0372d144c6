// The pets of each role: the list (a new role starts with the sample pet, some pet food and summon stones),
// fighting or resting (one fighting pet at most), teasing, which raises the pet's mood points, feeding with pet food
// up to the role's level, evolving for gold and materials, the training tasks (start, cancel, the speed-up paid in
// diamonds, the reward; the outcome is drawn here by the pets' success rate) and the summon once or ten times for
// summon stones, bought with diamonds. Every request is checked against the pet tables and the role's own pets,
// bag and money. The state per role: "pets" (the list), "pettasks" (the tasks), "petsummon" (the stones).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group19_Wish.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr const char* kPetsKey = "pets";
constexpr const char* kTasksKey = "pettasks";
constexpr const char* kSummonKey = "petsummon";
constexpr uint16_t kSamplePet = 2001;
// Added by Tease and capped at kMaxMood, so a pet at 390 points goes to 400, not 410.
constexpr uint16_t kTeaseMood = 20;  // mood points a tease gives
constexpr uint16_t kMaxMood = 400;   // the points stop here
constexpr uint32_t kFirstStones = 5;
// Besides opening a new role's bag, this food is what a summon gives when no new pet comes out of
// it.
constexpr uint16_t kFirstFood = 15001;
constexpr uint32_t kFirstFoodCount = 10;
constexpr float kPetChance = 0.25f;  // a summon's chance of a pet
// The money type under which the client is told its stone count. The count itself is kept in the
// "petsummon" state.
constexpr int8_t kStoneCurrency = 5;
// The most pets one task can hold. Start refuses more, and LoadTasks stops reading stored pets at
// this number.
constexpr size_t kSlots = 3;

// Feed refusals (the feed texts): 1 no such food, 2 the role's level reached. Evolve: 1 gold, 2 materials, 3 last
// grade. Task operations: 1 not open, 2 pets, 3 diamonds, 4 not running, 5 nothing to collect, 6 no times left.
// Summon: 1 a count other than 1 or 10, 2 too few stones. Stone purchase: 1 too few diamonds, 2 a bad count.
enum Code : uint8_t { kOk = 0 };

// One pet of a role, as kept in the "pets" state. itemId names this one pet and is what requests
// carry; type is the item type, which is the key into the level and grade tables.
struct Pet {
    uint64_t itemId = 0;
    uint16_t type = 0;
    uint8_t grade = 1;
    uint16_t level = 1;
    // Experience gathered within the present level, not a lifetime total: Feed subtracts the cost
    // of each level it passes.
    uint32_t exp = 0;
    uint16_t mood = 0;
    uint8_t status = 0;  // 0 idle, 1 fighting, 2 training
};

// One grade of a pet. star weighs in the success rate of tasks, while gold and items are the cost
// of leaving this grade for the next one.
struct Grade {
    int32_t star = 0, gold = 0;
    std::vector<std::pair<uint16_t, uint32_t>> items;
};

// One training task as the table gives it. The pets' summed star times level is measured against
// diffcult, level is the average pet level asked, and minlv and maxlv bound the role's level, both
// ends included.
struct Task {
    uint16_t id = 0;
    uint32_t minutes = 0;
    int32_t level = 0, minlv = 0, maxlv = 0, petCountMin = 0, diffcult = 0, daily = 0, week = 0, fastCost = 0;
    int32_t coin = 0, diamond = 0, expr = 0;  // expr: the role's experience
    std::vector<std::pair<uint16_t, uint32_t>> props;
    // The uses allowed in one period. With daily 3 and week 0 this gives 3, and PeriodOf counts by
    // day; zero or less means Start sets no limit.
    int32_t limit() const { return std::max(daily, week); }
};

struct Tables {
    std::map<uint16_t, std::pair<std::string, int32_t>> props;  // type -> kind, sub type
    std::map<uint16_t, uint32_t> foodExp;                       // pet foods (sub type 1)
    // Indexed by level minus one: entry 0 is the experience that takes a pet from level 1 to level
    // 2. The number of entries is also the highest level feeding can reach.
    std::map<uint16_t, std::vector<uint32_t>> levels;           // pet -> experience that leaves each level
    // Indexed by grade minus one, so a pet of grade 1 reads entry 0.
    std::map<uint16_t, std::vector<Grade>> grades;              // pet -> grades in order
    // A vector rather than a map, since SendTasks lists the tasks to the client in this order;
    // FindTask searches it in line.
    std::vector<Task> tasks;                                    // table order
    std::vector<uint16_t> pets;                                 // pet items in table order

    const Task* FindTask(uint16_t id) const {
        for (const auto& t : tasks)
            if (t.id == id) return &t;
        return nullptr;
    }
    // The star of the pet's present grade, or 0 for a pet without grades. A stored grade above the
    // table's end counts as the last one. The check for an empty list must come first, as clamp
    // needs its upper bound to be no less than 1.
    int32_t Star(const Pet& p) const {
        const auto it = grades.find(p.type);
        if (it == grades.end() || it->second.empty()) return 0;
        return it->second[std::clamp<size_t>(p.grade, 1, it->second.size()) - 1].star;
    }
};

// False for an empty folder or a file that does not load. Load then leaves the tables from that
// file empty, and the requests that need them are refused or fall back to pet food.
bool Read(const std::string& folder, const char* file, pugi::xml_document& doc) {
    return !folder.empty() && doc.load_file((folder + "/bundles/data/" + file).c_str());
}

// Reads a list of item types with counts, used for both evolve costs and task rewards. Entries
// whose type or count is missing, zero or negative are left out, so callers can rely on counts
// above zero.
std::vector<std::pair<uint16_t, uint32_t>> Pairs(const pugi::xml_node& list, const char* id, const char* count) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    for (const auto& i : list.children())
        if (i.attribute(id).as_int() > 0 && i.attribute(count).as_int() > 0)
            out.push_back({static_cast<uint16_t>(i.attribute(id).as_uint()), i.attribute(count).as_uint()});
    return out;
}

// Reads four files one after another into plain values. The same document object is loaded anew
// for each file, which drops the nodes of the one before, so no node may be kept past its own
// block. Missing attributes read as 0 or empty text.
Tables Load(const std::string& folder) {
    Tables t;
    pugi::xml_document doc;
    if (Read(folder, "config_propiteminfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            const auto id = static_cast<uint16_t>(i.attribute("ID").as_uint());
            const std::string kind = i.attribute("itemType").as_string();
            t.props[id] = {kind, i.attribute("subType").as_int()};
            if (kind == "PetFood" && i.attribute("subType").as_int() == 1)
                t.foodExp[id] = i.attribute("swallowedExpr").as_uint();
            if (kind == "Pet") t.pets.push_back(id);
        }
    if (Read(folder, "config_petattributeinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            for (const auto& l : i.child("PetAttributes").children())
                t.levels[static_cast<uint16_t>(i.attribute("ID").as_uint())].push_back(l.attribute("exp").as_uint());
    if (Read(folder, "config_petupgradeinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            for (const auto& g : i.child("upGradeInfos").children()) {
                const auto cost = g.child("upgradeCost");
                t.grades[static_cast<uint16_t>(i.attribute("ID").as_uint())].push_back(
                    {g.attribute("star").as_int(), cost.attribute("gold").as_int(),
                     Pairs(cost.child("items"), "itemId", "count")});
            }
    if (Read(folder, "config_pettasks.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            Task k;
            k.id = static_cast<uint16_t>(i.attribute("ID").as_uint());
            k.minutes = i.attribute("costTime").as_uint();
            k.level = i.attribute("level").as_int();
            k.minlv = i.attribute("minlv").as_int();
            k.maxlv = i.attribute("maxlv").as_int();
            k.petCountMin = i.attribute("petCountMin").as_int();
            k.diffcult = i.attribute("diffcult").as_int();
            k.daily = i.attribute("daily").as_int();
            k.week = i.attribute("week").as_int();
            k.fastCost = i.attribute("fastCost").as_int();
            k.coin = i.child("reward").attribute("coin").as_int();
            k.diamond = i.child("reward").attribute("diamond").as_int();
            k.expr = i.child("reward").attribute("expr").as_int();
            k.props = Pairs(i.child("reward").child("props"), "propId", "num");
            t.tasks.push_back(k);
        }
    return t;
}

// Wall clock seconds, as task end times are stored and must still mean the same after a restart.
// The steady clock used in Register could not serve for that.
int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A role's task as kept: its state, when a running one ends, the times used in the current day or week, the pets.
struct TaskState {
    // The round goes from 0 to 1 in Start, from 1 to 2 or 3 in Decide, and back to 0 in Operate by
    // cancelling or collecting. The pets stay in training through states 2 and 3 until the player
    // collects.
    uint8_t state = 0;  // 0 idle, 1 running, 2 succeeded, 3 failed
    // In seconds as Now() gives them; 0 when the task is not running.
    int64_t endAt = 0;
    uint32_t count = 0;
    int64_t period = 0;  // the day (or week) the count belongs to
    // Instance IDs (Pet::itemId), not types. They are kept after the outcome is drawn, because
    // collecting needs them to bring the pets back.
    std::vector<uint64_t> pets;
};

// Answers the pet requests of all roles. Nothing of a role is held here between calls: each method
// loads the role's state, changes its copy and saves it, so a change that is not saved is lost.
// Shared by every role are just the tables and the random engine.
class PetServer : public std::enable_shared_from_this<PetServer> {
public:
    explicit PetServer(GameServer& server) : m_server(server), m_tables(Load(server.dataFolder())) {}

    // Its answers keep it.
    void Register();

private:
    // ---- state ----

    std::vector<Pet> LoadPets(Client& c, bool* fresh = nullptr) {
        std::vector<Pet> pets;
        // No stored text means a role that has not been here before, which is different from text
        // that does not read: the first gets the sample pet and sets fresh, the second gets an
        // empty list and no gifts.
        const auto text = m_server.store().LoadState(c.role->roleId, kPetsKey);
        if (!text) {
            if (fresh) *fresh = true;
            // A pet item's instance ID of its own, apart from the bag's.
            pets.push_back(Pet{(c.role->roleId << 8) | 1, kSamplePet, 1, 1, 0, 0, 0});
            return pets;
        }
        // Parsed without exceptions: broken text gives a discarded value, which fails the array
        // test below instead of throwing.
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_array()) {
            m_server.Note("stored pets state of role " + std::to_string(c.role->roleId) +
                          " does not read; it starts empty");
            return pets;
        }
        for (const auto& e : j) {
            Pet p;
            p.itemId = StoredNumber<uint64_t>(m_server, kPetsKey, e, "itemId", 0);
            p.type = StoredNumber<uint16_t>(m_server, kPetsKey, e, "type", 0);
            p.grade = StoredNumber<uint8_t>(m_server, kPetsKey, e, "grade", 1, 1, 50);
            p.level = StoredNumber<uint16_t>(m_server, kPetsKey, e, "level", 1, 1, 999);
            p.exp = StoredNumber<uint32_t>(m_server, kPetsKey, e, "exp", 0);
            p.mood = StoredNumber<uint16_t>(m_server, kPetsKey, e, "mood", 0, 0, kMaxMood);
            p.status = StoredNumber<uint8_t>(m_server, kPetsKey, e, "status", 0, 0, 2);
            // An entry without an instance ID or a type could be neither addressed nor looked up
            // in the tables, so it is left out, and the next save drops it from the store.
            if (p.itemId != 0 && p.type != 0) pets.push_back(p);
        }
        return pets;
    }

    // Replaces the whole stored list, so callers pass the full list they loaded with their changes
    // in it, not a selection.
    void SavePets(Client& c, const std::vector<Pet>& pets) {
        auto j = nlohmann::json::array();
        for (const auto& p : pets)
            j.push_back({{"itemId", p.itemId},
                         {"type", p.type},
                         {"grade", p.grade},
                         {"level", p.level},
                         {"exp", p.exp},
                         {"mood", p.mood},
                         {"status", p.status}});
        m_server.store().SaveState(c.role->roleId, kPetsKey, j.dump());
    }

    // Starts with an idle entry for each task of the table and lays the stored ones over them. So
    // a task new to the table is there at once, and callers may index the result by any table
    // task's ID. Stored tasks that have left the table are skipped and vanish with the next save.
    std::map<uint16_t, TaskState> LoadTasks(Client& c) {
        std::map<uint16_t, TaskState> out;
        for (const auto& t : m_tables.tasks) out[t.id] = {};
        const auto text = m_server.store().LoadState(c.role->roleId, kTasksKey);
        if (!text) return out;
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_array()) {
            m_server.Note("stored pet tasks of role " + std::to_string(c.role->roleId) +
                          " do not read; they start idle");
            return out;
        }
        for (const auto& e : j) {
            const auto id = StoredNumber<uint16_t>(m_server, kTasksKey, e, "id", 0);
            const auto it = out.find(id);
            if (it == out.end()) continue;
            auto& s = it->second;
            s.state = StoredNumber<uint8_t>(m_server, kTasksKey, e, "state", 0, 0, 3);
            s.endAt = StoredNumber<int64_t>(m_server, kTasksKey, e, "endAt", 0);
            s.count = StoredNumber<uint32_t>(m_server, kTasksKey, e, "count", 0, 0, 255);
            s.period = StoredNumber<int64_t>(m_server, kTasksKey, e, "period", 0);
            if (const auto p = e.find("pets"); p != e.end() && p->is_array())
                for (const auto& id2 : *p)
                    if (id2.is_number_unsigned() && s.pets.size() < kSlots) s.pets.push_back(id2.get<uint64_t>());
        }
        return out;
    }

    void SaveTasks(Client& c, const std::map<uint16_t, TaskState>& tasks) {
        auto j = nlohmann::json::array();
        for (const auto& [id, s] : tasks)
            j.push_back({{"id", id},
                         {"state", s.state},
                         {"endAt", s.endAt},
                         {"count", s.count},
                         {"period", s.period},
                         {"pets", s.pets}});
        m_server.store().SaveState(c.role->roleId, kTasksKey, j.dump());
    }

    // A role without stored stones has the first 5. A record that does not read counts as 0
    // instead, so damage to it does not hand out the starting stones again.
    uint32_t Stones(Client& c) {
        const auto text = m_server.store().LoadState(c.role->roleId, kSummonKey);
        if (!text) return kFirstStones;
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        return j.is_object() ? StoredNumber<uint32_t>(m_server, kSummonKey, j, "stones", 0) : 0;
    }

    // Takes the new total, not a difference. It stores the total and tells the client in one step,
    // so a caller that adds stones reads Stones first.
    void SetStones(Client& c, uint32_t stones) {
        m_server.store().SaveState(c.role->roleId, kSummonKey, nlohmann::json{{"stones", stones}}.dump());
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = kStoneCurrency;
        m->num = stones;
        c.Send(*m);
    }

    // ---- records ----

    static std::shared_ptr<net::PItem> ItemOf(const Pet& p) {
        auto item = Make<net::PItem>();
        item->itemId = p.itemId;
        item->itemTypeId = p.type;
        item->num = 1;
        item->growAttr = Make<net::PItemGrowAttr>();
        item->growAttr->petAttr = Make<net::PPetAttr>();
        item->growAttr->petAttr->grade = p.grade;
        item->growAttr->petAttr->level = p.level;
        item->growAttr->petAttr->exp = p.exp;
        item->growAttr->petAttr->moodValue = p.mood;
        item->growAttr->petAttr->status = p.status;
        return item;
    }

    static std::shared_ptr<net::PPetStatus> StatusOf(const Pet& p) {
        auto s = Make<net::PPetStatus>();
        s->petItemId = p.itemId;
        s->petId = p.type;
        s->status = p.status;
        return s;
    }

    // The day, or for a weekly task the week, a use counts in.
    static int64_t PeriodOf(const Task& t, int64_t now) { return t.week > 0 ? now / (7 * 86400) : now / 86400; }

    // A running task whose time is over is decided now, by its pets' success rate.
    void Settle(const Task& t, TaskState& s, const std::vector<Pet>& pets, int64_t now) {
        // The count is cleared only while the task is idle. A task begun on one day and collected
        // on the next thus belongs to the day it began, and its uses are cleared the first time it
        // is looked at again after that.
        if (s.period != PeriodOf(t, now) && s.state == 0) {
            s.period = PeriodOf(t, now);
            s.count = 0;
        }
        // Does nothing for an outcome already drawn, so calling Settle repeatedly on the same
        // state does not draw twice. A caller must save afterwards for the outcome to last.
        if (s.state == 1 && now >= s.endAt) Decide(t, s, pets);
    }

    // Sums star times level over the task's pets and divides by diffcult. Pets of star 2 at level
    // 10 and star 3 at level 20 give 20 + 60 = 80; against a diffcult of 160 that is a rate of
    // 0.5. The rate stops at 1, and a pet no longer in the list adds nothing.
    void Decide(const Task& t, TaskState& s, const std::vector<Pet>& pets) {
        double sum = 0;
        for (uint64_t id : s.pets)
            for (const auto& p : pets)
                if (p.itemId == id) sum += static_cast<double>(m_tables.Star(p)) * p.level;
        // A diffcult of zero or less gives a rate of 0, which avoids the division and makes the
        // task fail.
        const double rate = t.diffcult > 0 ? std::clamp(sum / t.diffcult, 0.0, 1.0) : 0.0;
        // The draw lies from 0 up to but not including 1, and the comparison is strict, so a rate
        // of 0 cannot succeed and a rate of 1 does.
        s.state = std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < rate ? 2 : 3;
        s.endAt = 0;
    }

    std::shared_ptr<net::PPetTaskInfo> InfoOf(const Task& t, const TaskState& s, const std::vector<Pet>& pets,
                                              int64_t now) const {
        auto info = Make<net::PPetTaskInfo>();
        info->taskId = t.id;
        info->state = s.state;
        // Time left is sent as seconds remaining rather than an end time. The floor of 0 matters
        // for a running task just past its end, as the field is unsigned and a negative value
        // would turn into a huge one.
        info->restTime = s.state == 1 ? static_cast<uint32_t>(std::max<int64_t>(0, s.endAt - now)) : 0;
        info->count = static_cast<uint8_t>(std::min<uint32_t>(s.count, 255));
        for (uint64_t id : s.pets)
            for (const auto& p : pets)
                if (p.itemId == id) info->trainPetId.push_back(p.type);
        return info;
    }

    // Sends the whole list, and on the very first visit also sets the role up with its pet, food
    // and stones.
    void SendList(Client& c) {
        bool fresh = false;
        const auto pets = LoadPets(c, &fresh);
        // Saved before the gifts are given: once the state exists, LoadPets no longer reports a
        // fresh role, so asking for the list again does not bring food and stones a second time.
        SavePets(c, pets);
        if (fresh) {
            GiveBagItems(m_server, c, {{kFirstFood, kFirstFoodCount}});
            SetStones(c, kFirstStones);
        }
        auto r = Make<net::ScPetInfos>();
        for (const auto& p : pets) r->pets.push_back(ItemOf(p));
        c.Send(*r);
    }

    void SendTasks(Client& c) {
        const auto pets = LoadPets(c);
        auto tasks = LoadTasks(c);
        const int64_t now = Now();
        auto r = Make<net::ScPetTaskInfos>();
        for (const auto& t : m_tables.tasks) {
            // Settled before it is shown, so a task whose time has run out appears with its
            // outcome and not as running with 0 seconds left.
            Settle(t, tasks[t.id], pets, now);
            r->infoList.push_back(InfoOf(t, tasks[t.id], pets, now));
        }
        // Keeps what Settle drew. Without this the outcome just shown could be drawn differently
        // on the next request.
        SaveTasks(c, tasks);
        c.Send(*r);
    }

    // The summon's rates as its draw gives them: a pet one time in four, each pet alike; else pet food.
    void SendDropRates(Client& c) {
        auto r = Make<net::ScPetItemDropInfo>();
        // The chance is shared out evenly: with 5 pets each shows 0.05 and the food 0.75, which
        // adds up to 1. With no pets in the table the food takes the full 1, matching the fallback
        // in Summon.
        const float petShare = m_tables.pets.empty() ? 0.0f : kPetChance / static_cast<float>(m_tables.pets.size());
        for (uint16_t type : m_tables.pets) {
            auto d = Make<net::PWishItemDropInfo>();
            d->itemID = type;
            d->dropRate = petShare;
            r->dropinfo.push_back(d);
        }
        auto food = Make<net::PWishItemDropInfo>();
        food->itemID = kFirstFood;
        food->dropRate = m_tables.pets.empty() ? 1.0f : 1.0f - kPetChance;
        r->dropinfo.push_back(food);
        c.Send(*r);
    }

    // Running tasks whose time is over are decided and told, without waiting for the client to ask.
    void FinishDueTasks(Client& c) {
        auto tasks = LoadTasks(c);
        const int64_t now = Now();
        std::vector<const Task*> due;
        for (const auto& t : m_tables.tasks)
            if (const auto it = tasks.find(t.id); it != tasks.end() && it->second.state == 1 && now >= it->second.endAt)
                due.push_back(&t);
        // Runs every second for each role in the game, so it leaves here, before loading pets or
        // writing anything, when no task has ended.
        if (due.empty()) return;
        const auto pets = LoadPets(c);
        for (const Task* t : due) Settle(*t, tasks[t->id], pets, now);
        // Saved before the client is told, so a request that follows finds the same outcome. The
        // pets are left in training here; collecting the task frees them.
        SaveTasks(c, tasks);
        for (const Task* t : due) SendTask(c, *t, tasks[t->id], pets, now);
    }

    // At the request's own time: a second read later could pass a second and shorten the time left.
    void SendTask(Client& c, const Task& t, const TaskState& s, const std::vector<Pet>& pets, int64_t now) {
        auto r = Make<net::ScPetTaskInfoChange>();
        r->info = InfoOf(t, s, pets, now);
        c.Send(*r);
    }

    // Sets the status of the pets on a task and tells the client.
    void SetStatus(Client& c, std::vector<Pet>& pets, const std::vector<uint64_t>& ids, uint8_t status) {
        auto r = Make<net::ScPetStatus>();
        for (auto& p : pets)
            if (std::find(ids.begin(), ids.end(), p.itemId) != ids.end()) {
                p.status = status;
                r->petStatus.push_back(StatusOf(p));
            }
        SavePets(c, pets);
        c.Send(*r);
    }

    // The total of one type over all its stacks, leaving out worn items. Summed in 64 bits and
    // then capped, so large stacks cannot wrap round to a small number.
    uint32_t Held(Client& c, uint16_t type) {
        uint64_t n = 0;
        for (const auto& i : BagItems(m_server, c))
            if (i.type == type && !i.worn) n += i.num;
        return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX));
    }

    // ---- answers ----

    void Status(Client& c, net::CsPetStatus& m);
    void Tease(Client& c, net::CsPetTease& m);
    void Feed(Client& c, net::CsPetFeed& m);
    void Evolve(Client& c, net::CsPetUpgrade& m);
    void Start(Client& c, net::CsPetTaskStart& m);
    void Operate(Client& c, net::CsPetTaskOperator& m);
    void Summon(Client& c, net::CsPetSummon& m);
    void BuyStones(Client& c, net::CsBuySummon& m);

    GameServer& m_server;
    Tables m_tables;
    // One engine for task outcomes and summons alike, seeded once when the server object is built.
    std::mt19937 m_random{std::random_device{}()};
};

void PetServer::Status(Client& c, net::CsPetStatus& m) {
    auto r = Make<net::ScPetStatus>();
    auto pets = LoadPets(c);
    // Requests name a pet by instance ID, searched in the role's own list, so the ID of another
    // role's pet ends as not found.
    const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
    if (it == pets.end()) {
        c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
        r->response = 1;
    } else if (m.status > 1 || it->status == 2) {
        r->response = 2;  // only fighting or resting, and not while training
    } else {
        // One pet fights at most: the one fighting before rests.
        for (auto& p : pets)
            if (m.status == 1 && p.status == 1 && p.itemId != it->itemId) {
                // A pet sent to rest here goes into the same answer as the chosen one, so the
                // client learns of both changes together. Pets in training have status 2 and are
                // not touched.
                p.status = 0;
                r->petStatus.push_back(StatusOf(p));
            }
        it->status = m.status;
        r->petStatus.push_back(StatusOf(*it));
        SavePets(c, pets);
    }
    c.Send(*r);
}

void PetServer::Tease(Client& c, net::CsPetTease& m) {
    auto r = Make<net::ScPetTease>();
    auto pets = LoadPets(c);
    const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
    if (it == pets.end()) {
        c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
        r->response = 2;
    } else {
        it->mood = static_cast<uint16_t>(std::min<uint32_t>(kMaxMood, it->mood + kTeaseMood));
        SavePets(c, pets);
        r->petItemId = it->itemId;
        r->petId = it->type;
        r->mood = it->mood;
    }
    c.Send(*r);
}

void PetServer::Feed(Client& c, net::CsPetFeed& m) {
    auto r = Make<net::ScPetFeed>();
    auto pets = LoadPets(c);
    const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
    // The end iterator stands for both an unknown pet and a pet type without levels, so no lookup
    // is made through an invalid pet. The branches below test the pet first and can then tell the
    // two apart.
    const auto table = it == pets.end() ? m_tables.levels.end() : m_tables.levels.find(it->type);
    // The foods offered, each a held stack of a pet food, counted once.
    uint64_t exp = 0;
    std::set<uint64_t> stacks;
    bool foods = !m.matrials.empty();
    for (const auto& f : m.matrials) {
        // A null entry is turned into nothing held before its uid is read, and the test below
        // checks it first for the same reason.
        const auto held = f ? FindHeldItem(m_server, c, f->uid) : std::nullopt;
        const auto food = held ? m_tables.foodExp.find(held->type) : m_tables.foodExp.end();
        // One bad entry spoils the whole request. The stack is noted last, and a second mention of
        // the same uid fails: otherwise a stack of 5 offered twice would pass the count check each
        // time and give experience for 10.
        if (!f || f->num == 0 || !held || food == m_tables.foodExp.end() || held->num < f->num ||
            !stacks.insert(f->uid).second) {
            foods = false;
            break;
        }
        // Widened before the product, as a food's experience times a large count may not fit in 32
        // bits.
        exp += uint64_t{food->second} * f->num;
    }
    if (it == pets.end()) {
        c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
        r->response = 1;
    } else if (!foods) {
        r->response = 1;
    } else if (table == m_tables.levels.end() || it->level >= c.role->level ||
               it->level >= static_cast<int32_t>(table->second.size())) {
        r->response = 2;
    } else {
        // Food is taken only after every check has passed, so a refused feeding costs nothing.
        for (const auto& f : m.matrials) TakeBagItem(m_server, c, f->uid, f->num);
        // Level by level up to the role's level, where what is left stops.
        const auto& need = table->second;
        uint64_t have = uint64_t{it->exp} + exp;
        // With needs of 100, 200 and 300, a pet at level 1 with 50 experience fed 300 has 350: it
        // pays 100 for level 2 and 200 for level 3, with 50 left. There it stops, as level 3 is
        // the table's last, even if the role's level is higher.
        while (it->level < c.role->level && it->level < static_cast<int32_t>(need.size()) &&
               have >= need[it->level - 1]) {
            have -= need[it->level - 1];
            ++it->level;
        }
        // On reaching the role's level the rest is dropped; in the example above a role of level 3
        // would leave the pet with 0 instead of 50. A pet stopped by the table or by lack of
        // experience keeps the rest.
        it->exp = it->level >= c.role->level ? 0 : static_cast<uint32_t>(std::min<uint64_t>(have, UINT32_MAX));
        SavePets(c, pets);
    }
    // Sent on refusals too, with the values unchanged, as long as the pet is the role's.
    if (it != pets.end()) {
        r->petItemId = it->itemId;
        r->petId = it->type;
        r->level = it->level;
        r->exp = it->exp;
    }
    c.Send(*r);
}

void PetServer::Evolve(Client& c, net::CsPetUpgrade& m) {
    auto r = Make<net::ScPetUpgrade>();
    auto pets = LoadPets(c);
    const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
    const auto grades = it == pets.end() ? m_tables.grades.end() : m_tables.grades.find(it->type);
    if (it == pets.end()) {
        c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
        r->response = 2;
    } else if (grades == m_tables.grades.end() || it->grade >= grades->second.size()) {
        r->response = 3;
    } else {
        // The cost stands with the grade being left, and the check above guarantees a further
        // grade exists. With 5 grades a pet of grade 4 reads entry 3 and becomes grade 5, where it
        // is refused from then on.
        const Grade& g = grades->second[it->grade - 1];
        // A grade without listed materials counts as not met, since all_of alone would be true for
        // an empty list and let the pet evolve for gold only.
        const bool materials = !g.items.empty() && std::all_of(g.items.begin(), g.items.end(), [&](const auto& p) {
            return Held(c, p.first) >= p.second;
        });
        if (!materials) {
            r->response = 2;
        } else if (!PayGold(m_server, c, g.gold)) {
            r->response = 1;
        } else {
            for (const auto& [type, num] : g.items) TakeBagItems(m_server, c, type, num);
            ++it->grade;
            SavePets(c, pets);
        }
    }
    if (it != pets.end()) {
        r->petItemId = it->itemId;
        r->petId = it->type;
        r->grade = it->grade;
    }
    c.Send(*r);
}

void PetServer::Start(Client& c, net::CsPetTaskStart& m) {
    const Task* t = m_tables.FindTask(m.taskId);
    auto pets = LoadPets(c);
    auto tasks = LoadTasks(c);
    const int64_t now = Now();
    // Refusals go out as the answer to task operations, carrying the code and the task. A
    // successful start sends no such answer, but the pets' status and the changed task.
    auto refuse = [&](uint8_t code, const std::string& why) {
        c.Refuse("pet task " + std::to_string(m.taskId) + ": " + why);
        auto r = Make<net::ScPetTaskOperator>();
        r->response = code;
        r->taskId = m.taskId;
        c.Send(*r);
    };
    if (!t) return refuse(1, "no such task");
    auto& s = tasks[t->id];
    // Brings the use count to the present period first; otherwise yesterday's uses would count
    // against today's limit.
    Settle(*t, s, pets, now);
    if (s.state != 0 || c.role->level < t->minlv || c.role->level > t->maxlv) return refuse(1, "not open");
    if (t->limit() > 0 && s.count >= static_cast<uint32_t>(t->limit())) return refuse(6, "no times left");
    // One to three distinct idle pets of the role, enough of them, of the level asked on average.
    std::set<uint64_t> chosen(m.trainPetId.begin(), m.trainPetId.end());
    // The set drops repeated IDs, so each pet is counted once in the sum, and the size comparison
    // below shows whether there were any.
    int64_t levels = 0;
    for (uint64_t id : chosen) {
        const auto p = std::find_if(pets.begin(), pets.end(), [&](const Pet& x) { return x.itemId == id; });
        // Any status but 0 rules a pet out: a fighting pet must be sent to rest first, and one in
        // training cannot join a second task.
        if (p == pets.end() || p->status != 0) return refuse(2, "pet " + std::to_string(id) + " cannot go");
        levels += p->level;
    }
    // The test for an empty choice stands before the average, which would otherwise divide by
    // zero. The average is rounded down: levels 10 and 11 give 21 / 2 = 10, enough for a task that
    // asks 10 but not for one that asks 11.
    if (chosen.size() != m.trainPetId.size() || chosen.empty() || chosen.size() > kSlots ||
        static_cast<int32_t>(chosen.size()) < t->petCountMin || levels / static_cast<int64_t>(chosen.size()) < t->level)
        return refuse(2, "the pets do not meet the task");
    s.state = 1;
    s.endAt = now + int64_t{t->minutes} * 60;
    s.period = PeriodOf(*t, now);
    // The use is spent at the start, whatever the outcome. Operate carries the count along when it
    // clears the task.
    ++s.count;
    s.pets.assign(m.trainPetId.begin(), m.trainPetId.end());
    SaveTasks(c, tasks);
    SetStatus(c, pets, s.pets, 2);
    SendTask(c, *t, s, pets, now);
}

void PetServer::Operate(Client& c, net::CsPetTaskOperator& m) {
    const Task* t = m_tables.FindTask(m.taskId);
    auto pets = LoadPets(c);
    auto tasks = LoadTasks(c);
    const int64_t now = Now();
    auto r = Make<net::ScPetTaskOperator>();
    r->taskId = m.taskId;
    if (!t) {
        c.Refuse("pet task " + std::to_string(m.taskId) + ": no such task");
        r->response = 1;
        return c.Send(*r);
    }
    auto& s = tasks[t->id];
    // Remembered because Settle may draw the outcome during this very request; the client must
    // then hear of it even if its request is refused.
    const uint8_t before = s.state;
    Settle(*t, s, pets, now);
    const bool decided = s.state != before;
    switch (m.operatorCode) {
        case 1:  // cancel: the pets come back, the use stays spent
            if (s.state != 1) {
                r->response = 4;
                break;
            }
            // Before the reset below, which empties the list of pets to bring back.
            SetStatus(c, pets, s.pets, 0);
            s = TaskState{0, 0, s.count, s.period, {}};
            break;
        case 2: {  // speed up: the price of the time left, then paid
            if (s.state != 1) {
                r->response = 4;
                break;
            }
            // Both in seconds. The whole is at least 1, so a task of 0 minutes does not divide by
            // zero.
            const int64_t left = std::max<int64_t>(0, s.endAt - now), whole = std::max<int64_t>(1, t->minutes * 60);
            // The full price scaled by the time left and rounded up. With a fastCost of 10 and 60
            // minutes, 1,800 seconds left cost 5 and 1,801 cost 6. The price is at least 1 and is
            // capped to fit the 16-bit field.
            const auto cost = static_cast<uint16_t>(
                std::clamp<int64_t>((int64_t{std::max(t->fastCost, 1)} * left + whole - 1) / whole, 1, 65535));
            // Without the confirmation this is just a price enquiry: nothing is paid or changed,
            // so it leaves without saving. The price is worked out again when the confirmed
            // request comes, and may be lower by then.
            if (!m.comfirm) {
                r->cost = cost;
                return c.Send(*r);
            }
            if (!PayDiamonds(m_server, c, cost)) {
                r->response = 3;
                break;
            }
            // Paying buys the time, not the success: the outcome is drawn at the usual rate, and
            // the reward still has to be collected with operation 3.
            Decide(*t, s, pets);
            break;
        }
        case 3: {  // collect: the reward of a success; a failure only brings the pets back
            if (s.state != 2 && s.state != 3) {
                r->response = 5;
                break;
            }
            // Sent for a failure too, with no amounts filled in, so the client gets an award
            // message for either outcome.
            auto award = Make<net::ScTrainAward>();
            award->awards = Make<net::PReward>();
            if (s.state == 2) {
                award->awards->coin = t->coin;
                award->awards->diamond = t->diamond;
                award->awards->expr = t->expr;
                GiveMoney(m_server, c, t->coin, t->diamond);
                if (t->expr > 0) GiveRoleExp(m_server, c, t->expr);
                GiveBagItems(m_server, c, t->props);
                for (const auto& [type, num] : t->props) {
                    auto i = Make<net::PItem2>();
                    i->itemTypeId = type;
                    i->num = num;
                    award->awards->rewardList.push_back(i);
                }
            }
            SetStatus(c, pets, s.pets, 0);
            // Count and period survive, so collecting does not give the use back. The client is
            // told of the idle task at the end of the method.
            s = TaskState{0, 0, s.count, s.period, {}};
            c.Send(*award);
            break;
        }
        default: r->response = 1; break;
    }
    // Refused operations are saved as well, since Settle may have drawn an outcome that must not
    // be drawn again.
    SaveTasks(c, tasks);
    c.Send(*r);
    // A cancel that arrives after the time ran out shows why both conditions are needed: it is
    // refused with 4, yet the task has just moved to succeeded or failed and the client must see
    // that.
    if (r->response == kOk || decided) SendTask(c, *t, s, pets, now);
}

void PetServer::Summon(Client& c, net::CsPetSummon& m) {
    auto r = Make<net::ScPetSummon>();
    // The price in stones for the whole request: with a costStone of 2, ten summons need 20.
    const uint32_t stones = Stones(c), need = uint32_t{m.summonTimes} * ServerSettings()->costStone;
    if (m.summonTimes != 1 && m.summonTimes != 10) {
        r->response = 1;
    } else if (stones < need) {
        r->response = 2;
    } else {
        SetStones(c, stones - need);
        auto pets = LoadPets(c);
        std::vector<std::pair<uint16_t, uint32_t>> items;
        // Each summon: a pet one time in four (a pet held already comes as pet food), else pet food.
        std::bernoulli_distribution draw(kPetChance);
        for (int i = 0; i < m.summonTimes; ++i) {
            auto result = Make<net::PItem2>();
            result->num = 1;
            // A table without pets turns a lucky draw into food. The test also guards the pick
            // below, whose upper bound of size minus 1 would wrap round for an empty table.
            if (draw(m_random) && !m_tables.pets.empty()) {
                const uint16_t type =
                    m_tables.pets[std::uniform_int_distribution<size_t>(0, m_tables.pets.size() - 1)(m_random)];
                // Checked against the list as it grows in this loop, so the same pet drawn twice
                // in one tenfold summon comes first as a pet and then as food.
                const bool owned = std::any_of(pets.begin(), pets.end(), [&](const Pet& p) { return p.type == type; });
                if (owned) {
                    result->itemTypeId = kFirstFood;
                    // Tells the client which pet the food stands in for.
                    result->source = type;
                    items.push_back({kFirstFood, 1});
                } else {
                    result->itemTypeId = type;
                    // The role's ID sits above the low 8 bits, which number the pets from 1: role
                    // 3 has its sample pet at 769 (3 * 256 + 1), and its second pet gets 770.
                    Pet p{(c.role->roleId << 8) | (pets.size() + 1), type, 1, 1, 0, 0, 0};
                    pets.push_back(p);
                    auto add = Make<net::ScRoleAddItem>();
                    add->itemId = p.itemId;
                    add->itemTypeId = p.type;
                    add->num = 1;
                    add->growAttr = ItemOf(p)->growAttr;
                    // The new pet is announced as an added item here, one message per pet; the
                    // food is gathered and given in one go after the loop.
                    c.Send(*add);
                }
            } else {
                result->itemTypeId = kFirstFood;
                items.push_back({kFirstFood, 1});
            }
            r->itemList.push_back(result);
        }
        SavePets(c, pets);
        GiveBagItems(m_server, c, items);
    }
    c.Send(*r);
}

void PetServer::BuyStones(Client& c, net::CsBuySummon& m) {
    auto r = Make<net::ScBuySummon>();
    // Multiplied in 64 bits, so a large count cannot wrap to a small price before the count is
    // checked.
    const int64_t price = int64_t{ServerSettings()->buyStoneCostDiamond} * m.count;
    // Checked ahead of the payment, as the next branch already takes the diamonds.
    if (m.count == 0 || m.count > 999) {
        c.Refuse("summon stones: a count of " + std::to_string(m.count));
        r->response = 2;
    } else if (!PayDiamonds(m_server, c, price)) {
        r->response = 1;
    } else {
        SetStones(c, static_cast<uint32_t>(std::min<uint64_t>(uint64_t{Stones(c)} + m.count, UINT32_MAX)));
    }
    c.Send(*r);
}

void PetServer::Register() {
    auto& s = m_server;
    // Every handler below holds this pointer, which is what keeps the object alive.
    // shared_from_this needs a shared owner to exist already, so Register cannot be called from
    // the constructor.
    const auto self = shared_from_this();
    s.OnEnter([self](Client& c) {
        if (!c.role) return;
        self->SendList(c);
        self->SendDropRates(c);
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = kStoneCurrency;
        // Sent on each entry, after SendList, which has by then stored the first stones of a new
        // role.
        m->num = self->Stones(c);
        c.Send(*m);
    });
    // Once a second, the tasks of the roles in the game that ran their time.
    s.OnTick([self, last = std::chrono::steady_clock::time_point{}]() mutable {
        // The steady clock measures the gap between runs, so setting the system time neither
        // stalls nor floods this check. The time of the last run lives in the handler itself,
        // hence the mutable lambda.
        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::seconds(1)) return;
        last = now;
        for (Client* c : self->m_server.EnteredClients())
            if (c->role) self->FinishDueTasks(*c);
    });
    s.On<net::CsPetInfos>([self](Client& c, net::CsPetInfos&) {
        if (c.role) self->SendList(c);
    });
    s.On<net::CsPetTaskInfos>([self](Client& c, net::CsPetTaskInfos&) {
        if (c.role) self->SendTasks(c);
    });
    // Wraps a member function as a handler and drops requests from a client without a role. The
    // methods behind it read c.role without a check of their own, so new ones should be registered
    // through it too.
    const auto entered = [self](auto method) {
        return [self, method](Client& c, auto& m) {
            if (c.role) (self.get()->*method)(c, m);
        };
    };
    s.On<net::CsPetStatus>(entered(&PetServer::Status));
    s.On<net::CsPetTease>(entered(&PetServer::Tease));
    s.On<net::CsPetFeed>(entered(&PetServer::Feed));
    s.On<net::CsPetUpgrade>(entered(&PetServer::Evolve));
    s.On<net::CsPetTaskStart>(entered(&PetServer::Start));
    s.On<net::CsPetTaskOperator>(entered(&PetServer::Operate));
    s.On<net::CsPetSummon>(entered(&PetServer::Summon));
    s.On<net::CsBuySummon>(entered(&PetServer::BuyStones));
    // "reset_sprite": every training task's times of its day or week given back; a running task runs on.
    ServeGmCommand(s, "reset_sprite", [self](Client& c, const std::vector<std::string>& words) {
        if (!c.role || words.size() != 1) return false;
        auto tasks = self->LoadTasks(c);
        for (auto& [id, task] : tasks) task.count = 0;
        // Must come before SendTasks, which loads the tasks from the store again.
        self->SaveTasks(c, tasks);
        self->SendTasks(c);
        return true;
    });
    // "money 5 N": summon stones.
    ServeGmCommand(s, "money 5", [self](Client& c, const std::vector<std::string>& words) {
        // The command's own two words count, so "money 5 100" has three and the number is the
        // last. Amounts outside 1 to 1,000,000 are not accepted.
        const auto num = words.size() == 3 ? GmNumber(words[2], 1, 1'000'000) : std::nullopt;
        if (!c.role || !num) return false;
        self->SetStones(c, static_cast<uint32_t>(std::min<uint64_t>(uint64_t{self->Stones(c)} + *num, UINT32_MAX)));
        return true;
    });
}

}  // namespace

// The pointer made here ends with the statement; the handlers registered on the server hold the
// object from then on.
void RegisterPetAnswers(GameServer& server) { std::make_shared<PetServer>(server)->Register(); }

}  // namespace devserver
