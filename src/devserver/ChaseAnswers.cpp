// The stage campaign on the development server: each role's tasks (state, tries, stars), drawn star chests, event
// tries and fatigue in its state ("campaign"), by the task, stage, star-chest and event tables of the sample
// content. A stage is granted for a held task with tries and fatigue left, and costs the task's fatigue; a won run
// passes the task, earns the stars whose conditions the run met, opens the tasks that waited for it, counts an
// event's try, and pays the stage's reward and the new stars' rewards. Fatigue is bought for diamonds a few times
// a day; a new day (UTC) gives the purchases back and fills the fatigue up to a new role's.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "devserver/Claims.h"
#include "devserver/TableXml.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group28_Assist.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr int8_t kSuccess = 0;  // the run's reported state: a win
constexpr int8_t kOpen = 1, kPassed = 2;
// The fatigue purchase rules the campaign reports.
constexpr uint16_t kFatigueLimit = 120, kFatigueBuyLimit = 5, kFatiguePerPurchase = 60;
const std::vector<uint16_t> kFatiguePrices = {10, 20, 50};
// Start refusals (the client's start error texts): 2 no tries left, 3 locked, 5 unknown, 7 a partner not offered.
constexpr int8_t kNoStartFatigue = 1, kNoTries = 2, kLocked = 3, kUnknown = 5, kNotOffered = 7;
// Fatigue purchase refusals: 1 none left today, 2 too few diamonds.
constexpr int8_t kNoPurchases = 1, kFewPurchaseDiamonds = 2;
// Result refusals (the client's result error texts): 1 no run started (or its time ran out), 2 a fight that cannot
// have happened.
constexpr int8_t kNoRun = 1, kImpossible = 2;
// Sweep refusals: 1 not a stage won as the sweep needs, 2 too few sweep tickets, 3 too little fatigue, 4 no tries.
constexpr int8_t kNoSweep = 1, kNoTickets = 2, kNoFatigue = 3, kNoSweepTries = 4;
// Try purchase refusals (the campaign's reset texts): 1 too few diamonds, 2 none left today, 3 not a hard stage.
constexpr int8_t kFewDiamonds = 1, kNoResets = 2, kNotResettable = 3;
constexpr uint16_t kSweepTicket = 602;
constexpr int32_t kStartFatigue = 100;  // a new role's fatigue, and what a new day fills up to
constexpr int64_t kDaySeconds = 24 * 60 * 60;

int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
int64_t Today() { return Now() / kDaySeconds; }

struct StarRule {
    std::vector<std::pair<int32_t, int32_t>> conditions;  // statistic type, target
    int32_t coin = 0, diamond = 0, expr = 0;
    std::vector<std::pair<uint16_t, uint32_t>> props;
};
struct TaskRow {
    int32_t id = 0, stageId = 0, level = 0, isRare = 0, challengeCount = 0, difficult = 0;
    int32_t fatigueCount = 0, dayRemainCount = 0;
    std::vector<std::pair<int32_t, int32_t>> prices;  // a try purchase's item and count, by purchases made
    std::vector<int32_t> depends;
    std::vector<StarRule> stars;  // star n at n-1
};
struct StageRow {
    int32_t coin = 0, exp = 0, rush = 0;
};
struct Chest {
    int32_t level = 0, isRare = 0, starCount = 0;
    std::vector<std::pair<uint16_t, uint32_t>> items;
    int32_t coin = 0, diamond = 0;
};
struct Tables {
    std::map<int32_t, TaskRow> tasks;
    std::map<int32_t, StageRow> stages;
    std::map<int32_t, Chest> chests;
    std::map<int32_t, std::pair<int32_t, int32_t>> events;  // id -> event level, tries
    std::set<int32_t> eventLevels;
    const TaskRow* Task(int32_t id) const {
        const auto it = tasks.find(id);
        return it == tasks.end() ? nullptr : &it->second;
    }
    // The try limit of the event whose level this is; none for a level of no event.
    std::optional<int32_t> EventLimit(int32_t level) const {
        for (const auto& [id, event] : events)
            if (event.first == level) return event.second;
        return std::nullopt;
    }
    // 0 emergency, 1-6 the campaign's levels; event and team stages are neither.
    bool Campaign(const TaskRow& t) const { return t.level >= 1 && t.level <= 6 && !eventLevels.count(t.level); }
};

std::vector<int32_t> Ints(const char* list) {
    std::vector<int32_t> out;
    std::istringstream in(list ? list : "");
    std::string part;
    while (std::getline(in, part, ';'))
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
    return out;
}

// "a-b-c-d;..." with exactly the wanted number of parts per entry; other entries are skipped.
std::vector<std::vector<int64_t>> Entries(const char* list, std::size_t parts) {
    std::vector<std::vector<int64_t>> out;
    std::istringstream in(list ? list : "");
    std::string entry, part;
    while (std::getline(in, entry, ';')) {
        std::vector<int64_t> values;
        std::istringstream e(entry);
        while (std::getline(e, part, '-')) values.push_back(std::atoll(part.c_str()));
        if (values.size() == parts) out.push_back(values);
    }
    return out;
}

Tables LoadTables(const std::string& folder) {
    Tables t;
    if (folder.empty()) return t;
    pugi::xml_document doc;
    const auto read = [&](const char* file) { return doc.load_file((folder + "/bundles/data/" + file).c_str()); };
    if (read("config_activetaskinfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            t.events[i.attribute("ID").as_int()] = {i.attribute("taskLv").as_int(), i.attribute("crossLimit").as_int()};
            t.eventLevels.insert(i.attribute("taskLv").as_int());
        }
    if (read("config_taskinfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            TaskRow r;
            r.id = i.attribute("ID").as_int();
            r.stageId = i.attribute("stageId").as_int();
            r.level = i.attribute("level").as_int();
            r.isRare = i.attribute("isRare").as_int();
            r.challengeCount = i.attribute("challengeCount").as_int();
            r.difficult = i.attribute("difficult").as_int();
            r.fatigueCount = i.attribute("fatigueCount").as_int();
            r.dayRemainCount = i.attribute("dayRemainCount").as_int();
            for (const auto& e : Entries(i.attribute("cost").as_string(), 2))
                r.prices.push_back({static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1])});
            r.depends = Ints(i.attribute("dependId").as_string());
            std::erase(r.depends, 0);
            Members(i, "taskStarDetails", [&](const pugi::xml_node& s) {
                StarRule rule;
                Members(s, "conditions", [&](const pugi::xml_node& c) {
                    rule.conditions.push_back({c.attribute("type").as_int(), c.attribute("value").as_int()});
                });
                const auto reward = s.child("reward");
                rule.coin = reward.attribute("coin").as_int();
                rule.diamond = reward.attribute("diamond").as_int();
                rule.expr = reward.attribute("expr").as_int();
                Members(reward, "props", [&](const pugi::xml_node& p) {
                    rule.props.push_back(
                        {static_cast<uint16_t>(p.attribute("propId").as_uint()), p.attribute("num").as_uint()});
                });
                r.stars.push_back(std::move(rule));
            });
            t.tasks[r.id] = std::move(r);
        }
    if (read("config_stageinfos.xml"))
        for (const auto& i : doc.child("config").children("item"))
            t.stages[i.attribute("ID").as_int()] = {i.attribute("coin").as_int(), i.attribute("exp").as_int(),
                                                    i.attribute("rush").as_int()};
    if (read("config_chaselevelstarinfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            Chest c{i.attribute("level").as_int(),
                    i.attribute("isRare").as_int(),
                    i.attribute("starCount").as_int(),
                    {},
                    0,
                    0};
            for (const auto& e : Entries(i.attribute("rewards").as_string(), 4)) {
                if (e[0] == 1) c.coin += static_cast<int32_t>(e[3]);
                else if (e[0] == 2) c.diamond += static_cast<int32_t>(e[3]);
                else c.items.push_back({static_cast<uint16_t>(e[0]), static_cast<uint32_t>(e[3])});
            }
            t.chests[i.attribute("ID").as_int()] = std::move(c);
        }
    return t;
}

// One held task as the server keeps it.
struct Held {
    int32_t state = kOpen;
    uint32_t times = 0;
    int32_t daily = 0, resets = 0;
    uint8_t stars = 0;
};
struct Campaign {
    std::map<int32_t, Held> tasks;
    std::set<int32_t> drawn;                // star chests
    std::map<int32_t, int32_t> eventTries;  // event level -> tries used
    int32_t fatigue = kStartFatigue;
    int64_t day = 0;            // the day (since the epoch, UTC) the purchases count
    int32_t fatigueBought = 0;  // fatigue purchases made that day
};

// A new day gives the fatigue purchases back and fills the fatigue up to a new role's.
void NewDay(Campaign& c) {
    const int64_t today = Today();
    if (c.day == today) return;
    c.day = today;
    c.fatigueBought = 0;
    c.fatigue = std::max(c.fatigue, kStartFatigue);
}

// The state's text: "task <id> <state> <times> <daily> <resets> <stars>", "chest <id>" and "event <level> <tries>"
// lines. A line that does not read is dropped.
std::string Write(const Campaign& c) {
    std::ostringstream out;
    for (const auto& [id, h] : c.tasks)
        out << "task " << id << ' ' << h.state << ' ' << h.times << ' ' << h.daily << ' ' << h.resets << ' '
            << static_cast<int>(h.stars) << "\n";
    for (int32_t id : c.drawn) out << "chest " << id << "\n";
    for (const auto& [level, n] : c.eventTries) out << "event " << level << ' ' << n << "\n";
    out << "fatigue " << c.fatigue << "\n";
    out << "bought " << c.day << ' ' << c.fatigueBought << "\n";
    return out.str();
}

Campaign Parse(const std::string& text) {
    Campaign c;
    std::istringstream in(text);
    std::string line, word;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (!(l >> word)) continue;
        if (word == "task") {
            int32_t id = 0, stars = 0;
            Held h;
            if (l >> id >> h.state >> h.times >> h.daily >> h.resets >> stars && stars >= 0 && stars <= 7) {
                h.stars = static_cast<uint8_t>(stars);
                c.tasks[id] = h;
            }
        } else if (word == "chest") {
            int32_t id = 0;
            if (l >> id) c.drawn.insert(id);
        } else if (word == "event") {
            int32_t level = 0, n = 0;
            if (l >> level >> n) c.eventTries[level] = n;
        } else if (word == "fatigue") {
            int32_t n = 0;
            if (l >> n && n >= 0 && n <= UINT16_MAX) c.fatigue = n;
        } else if (word == "bought") {
            int64_t day = 0;
            int32_t n = 0;
            if (l >> day >> n && n >= 0) {
                c.day = day;
                c.fatigueBought = n;
            }
        }
    }
    return c;
}

// The run's statistic of a condition type, and whether the target is met (fewer hits and less time are better).
bool Met(const net::PPveOverData* d, int32_t type, int32_t target) {
    if (!d) return false;
    const double values[] = {d->health,
                             d->anger,
                             static_cast<double>(d->combo),
                             static_cast<double>(d->beHitTimes),
                             d->gameTime,
                             static_cast<double>(d->ultimateTimes),
                             static_cast<double>(d->executionTimes),
                             static_cast<double>(d->attack)};
    if (type < 0 || type >= static_cast<int32_t>(std::size(values))) return false;
    const double v = values[type];
    return type == 3 || type == 4 ? v < target : v >= target;
}

constexpr uint8_t kFriendPartner = 2;  // a partner of the role's friends

// The partners a role without friends is offered: the NPCs and strangers of the sample (data/devserver/assist.xml).
struct Offer {
    uint8_t type = 1;  // 1 NPC, 4 stranger
    uint16_t npcId = 0;
    uint64_t roleId = 0;
    std::string name;
    int32_t level = 1, proto = 1;
    uint8_t addPoint = 0;
};

std::vector<Offer> LoadOffers(const std::string& folder) {
    std::vector<Offer> out;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/devserver/assist.xml").c_str())) return out;
    for (const auto& i : doc.child("assist").children()) {
        Offer o;
        o.addPoint = static_cast<uint8_t>(std::clamp(i.attribute("addPoint").as_int(), 0, 255));
        if (std::string(i.name()) == "npc") {
            o.type = 1;
            o.npcId = static_cast<uint16_t>(i.attribute("id").as_uint());
            if (o.npcId == 0) continue;
        } else if (std::string(i.name()) == "stranger") {
            o.type = 4;
            o.roleId = i.attribute("roleId").as_ullong();
            o.name = i.attribute("name").as_string();
            o.level = i.attribute("level").as_int(1);
            o.proto = i.attribute("proto").as_int(1);
            if (o.roleId == 0) continue;
        } else {
            continue;
        }
        out.push_back(std::move(o));
    }
    return out;
}

class ChaseServer {
public:
    explicit ChaseServer(GameServer& server)
        : m_server(server), m_tables(LoadTables(server.dataFolder())), m_offers(LoadOffers(server.dataFolder())) {
        if (m_tables.tasks.empty()) m_server.Note("no task table: the campaign holds no tasks");
    }

    Campaign Load(Client& c) {
        if (const auto text = m_server.store().LoadState(c.role->roleId, "campaign")) {
            Campaign campaign = Parse(*text);
            NewDay(campaign);
            return campaign;
        }
        // A new role: the campaign's tasks that wait for none are open.
        Campaign fresh;
        NewDay(fresh);
        for (const auto& [id, row] : m_tables.tasks)
            if (m_tables.Campaign(row) && row.depends.empty()) fresh.tasks[id] = Held{};
        Save(c, fresh);
        return fresh;
    }
    void Save(Client& c, const Campaign& campaign) {
        m_server.store().SaveState(c.role->roleId, "campaign", Write(campaign));
    }

    std::shared_ptr<net::PChaseTask> Record(int32_t id, const Held& h) const {
        auto r = Make<net::PChaseTask>();
        r->taskId = static_cast<uint16_t>(id);
        const auto* row = m_tables.Task(id);
        r->taskLv = static_cast<int8_t>(row ? row->level : 0);
        r->state = static_cast<int8_t>(h.state);
        r->times = h.times;
        r->dailyOverTimes = h.daily;
        r->resetTimes = h.resets;
        r->curStar = h.stars;
        return r;
    }

    void SendInfo(Client& c) {
        const Campaign campaign = Load(c);
        auto r = Make<net::ScChaseInfo>();
        int32_t reached = 1;
        for (const auto& [id, h] : campaign.tasks) {
            if (const auto* row = m_tables.Task(id); row && m_tables.Campaign(*row))
                reached = std::max(reached, row->level);
            r->chaseList.push_back(Record(id, h));
        }
        r->curTaskLv = static_cast<uint8_t>(reached);
        r->fatigueLimit = kFatigueLimit;
        r->fatigueBuyNum = static_cast<uint16_t>(std::min<int32_t>(campaign.fatigueBought, UINT16_MAX));
        r->fatigueBuyLimit = kFatigueBuyLimit;
        r->fatigue = kFatiguePerPurchase;
        r->fatigueBuyCost = kFatiguePrices;
        r->restTime = static_cast<uint32_t>(kDaySeconds - Now() % kDaySeconds);
        c.Send(*r);
    }

    // The fatigue the role record carries on entering.
    int32_t Fatigue(Client& c) { return Load(c).fatigue; }

    // A fatigue purchase at the price of the day's next one, while any are left.
    void BuyFatigue(Client& c) {
        Campaign campaign = Load(c);
        auto r = Make<net::ScRoleBuyFatigue>();
        const auto last = kFatiguePrices.size() - 1;
        const uint16_t price =
            kFatiguePrices[std::min<std::size_t>(static_cast<std::size_t>(campaign.fatigueBought), last)];
        if (campaign.fatigueBought >= kFatigueBuyLimit) r->result = kNoPurchases;
        else if (!PayDiamond(c, price)) r->result = kFewPurchaseDiamonds;
        if (r->result == 0) {
            ++campaign.fatigueBought;
            campaign.fatigue = std::min<int32_t>(campaign.fatigue + kFatiguePerPurchase, UINT16_MAX);
            Save(c, campaign);
        }
        r->curFatigue = static_cast<uint16_t>(campaign.fatigue);
        c.Send(*r);
        m_server.Note("fatigue purchase " + std::to_string(campaign.fatigueBought) + ": " + std::to_string(r->result) +
                      ", fatigue " + std::to_string(campaign.fatigue));
    }

    // The held tasks of one team-stage list: 1 the emergency tasks (level 0), 3 the nightmare tasks (the third
    // kind of a campaign level).
    std::vector<std::shared_ptr<net::PChaseTask>> HeldOfList(Client& c, uint8_t list) {
        std::vector<std::shared_ptr<net::PChaseTask>> out;
        const Campaign campaign = Load(c);
        for (const auto& [id, h] : campaign.tasks) {
            const auto* row = m_tables.Task(id);
            if (!row) continue;
            const bool emergency = row->level == 0;
            const bool nightmare = row->isRare == 2 && row->level >= 1 && row->level <= 6;
            if ((list == 1 && emergency) || (list == 3 && nightmare)) out.push_back(Record(id, h));
        }
        return out;
    }

    void UnlockAll(Client& c, uint8_t mask) {
        Campaign campaign = Load(c);
        for (const auto& [id, row] : m_tables.tasks) {
            if (!m_tables.Campaign(row)) continue;
            Held& h = campaign.tasks[id];
            h.stars = static_cast<uint8_t>(h.stars | mask);
            if (mask != 0) h.state = kPassed;
        }
        Save(c, campaign);
        SendInfo(c);
    }

    void ResetNightmares(Client& c) {
        Campaign campaign = Load(c);
        for (auto& [id, h] : campaign.tasks)
            if (const auto* row = m_tables.Task(id); row && row->isRare == 2 && row->level >= 1 && row->level <= 6) {
                h.daily = 0;
                h.resets = 0;
            }
        Save(c, campaign);
        SendInfo(c);
    }

    // Holds a task of the table for the role (kept as it was when held already); its stars, or none for no row.
    std::optional<uint8_t> Open(Client& c, uint16_t taskId) {
        if (!m_tables.Task(taskId)) return std::nullopt;
        Campaign campaign = Load(c);
        const auto [held, added] = campaign.tasks.try_emplace(taskId);
        if (added) Save(c, campaign);
        return held->second.stars;
    }

    void SendFatigue(Client& c, int32_t fatigue) {
        auto f = Make<net::ScRoleFatigueChange>();
        f->curFatigue = static_cast<uint16_t>(std::clamp(fatigue, 0, static_cast<int32_t>(UINT16_MAX)));
        c.Send(*f);
    }

    void SendOffers(Client& c) {
        auto r = Make<net::ScAssistList>();
        for (const auto& o : m_offers) {
            auto p = Make<net::PAssistInfo>();
            p->type = o.type;
            p->npcId = o.npcId;
            p->addPoint = o.addPoint;
            if (o.type != 1) p->playerInfo = Card(o);
            r->assistList.push_back(p);
        }
        // The role's friends come along too, and earn friend points for it.
        for (uint64_t id : FriendsOf(m_server, c.role->roleId))
            if (auto card = PlayerCard(m_server, id)) {
                auto p = Make<net::PAssistInfo>();
                p->type = kFriendPartner;
                p->addPoint = static_cast<uint8_t>(kFriendAssistPoints);
                p->playerInfo = std::move(card);
                r->assistList.push_back(p);
            }
        c.Send(*r);
    }

    // An offered stranger's card, as the friend answers show a player; none for a role it does not offer.
    std::shared_ptr<net::PPlayerInfo> StrangerCard(uint64_t roleId) const {
        for (const auto& o : m_offers)
            if (o.type != 1 && o.roleId == roleId) return Card(o);
        return nullptr;
    }

    // A partner the client names must be one this server offers: an NPC by its id, a player by its role.
    bool Offered(const net::PAssistInfo& p) const {
        return std::any_of(m_offers.begin(), m_offers.end(), [&p](const Offer& o) {
            if (o.type != p.type) return false;
            if (o.type == 1) return o.npcId == p.npcId;
            return p.playerInfo && p.playerInfo->roleId == o.roleId;
        });
    }

    // The chosen partner as the stage brings it in: an NPC by its id, a player as this server knows its card (the
    // name, class and level come from here, not from the client's copy).
    std::shared_ptr<net::PAssistMemberInfo> Fighter(const net::PAssistInfo& partner) const {
        auto fighter = Make<net::PAssistMemberInfo>();
        fighter->type = partner.type;
        fighter->npcId = partner.npcId;
        if (partner.type == 1 || !partner.playerInfo) return fighter;
        const auto card = PlayerCard(m_server, partner.playerInfo->roleId);
        if (!card) return fighter;
        auto member = Make<net::PTeamMemberInfo>();
        member->roleId = card->roleId;
        member->roleName = card->name;
        member->roleProto = static_cast<uint8_t>(std::max<int8_t>(card->proto, 0));
        member->gender = card->gender;
        member->level = static_cast<uint8_t>(std::max<int8_t>(card->level, 1));
        member->avatar = card->avatar;
        // A player on this server fights with what it wears; one that is not, as the server's robots do, with the
        // sample's sword and gun.
        member->fashion = Make<net::PFashion>();
        Client* online = m_server.EnteredClient(card->roleId);
        const uint16_t weapon = online ? WornWeapon(m_server, *online) : 0,
                       gun = online ? WornGun(m_server, *online) : 0;
        member->fashion->weapon = weapon ? weapon : kSampleSword;
        member->fashion->gun = gun ? gun : kSampleGun;
        fighter->memberInfo = member;
        return fighter;
    }

    void Start(Client& c, uint16_t taskId, const net::PAssistInfo* partner) {
        auto r = Make<net::ScChaseTaskStart>();
        Campaign campaign = Load(c);
        const auto* row = m_tables.Task(taskId);
        const auto held = campaign.tasks.find(taskId);
        if (!row) r->result = kUnknown;
        else if (held == campaign.tasks.end()) r->result = kLocked;
        else if (row->isRare == 1 && held->second.daily >= row->challengeCount * (held->second.resets + 1))
            r->result = kNoTries;
        else if (const auto limit = m_tables.EventLimit(row->level); limit && campaign.eventTries[row->level] >= *limit)
            r->result = kNoTries;
        else if (campaign.fatigue < row->fatigueCount) r->result = kNoStartFatigue;
        const bool friendPartner = partner && partner->type == kFriendPartner && partner->playerInfo && [&] {
            const auto friends = FriendsOf(m_server, c.role->roleId);
            return std::count(friends.begin(), friends.end(), partner->playerInfo->roleId) > 0;
        }();
        if (r->result == 0 && partner && !friendPartner && !Offered(*partner)) r->result = kNotOffered;
        if (r->result == 0 && friendPartner) NoteAssist(m_server, partner->playerInfo->roleId);
        if (r->result == 0) {
            r->stageId = static_cast<uint16_t>(row->stageId);
            r->isFirst = held->second.times == 0 ? 1 : 0;
            if (partner) r->assistInfo = Fighter(*partner);
            m_pending[c.role->roleId] = {taskId, m_server.Now(), partner != nullptr};
            // A granted stage costs its fatigue, won or not.
            campaign.fatigue -= std::max(row->fatigueCount, 0);
            Save(c, campaign);
        }
        c.Send(*r);
        if (r->result == 0 && row->fatigueCount > 0) SendFatigue(c, campaign.fatigue);
        m_server.Note("chase start " + std::to_string(taskId) + ": " + std::to_string(r->result) +
                      (partner ? " with partner " + std::to_string(partner->type) + ":" +
                                     std::to_string(partner->playerInfo ? partner->playerInfo->roleId : partner->npcId)
                               : std::string()));
    }

    // The end of a started run, answered by `Answer` (the pet copy's stage ends as a campaign run does).
    template <class Answer = net::ScChaseTaskOver>
    void Over(Client& c, net::CsChaseTaskOver& m) {
        auto r = Make<Answer>();
        const auto pending = m_pending.find(c.role->roleId);
        if (pending == m_pending.end()) {
            r->result = kNoRun;
            c.Send(*r);
            return;
        }
        const int32_t taskId = pending->second.task;
        const auto started = pending->second.at;
        const bool partner = pending->second.partner;
        m_pending.erase(pending);
        // One result per started run, within the time a run can take, with statistics a fight could produce.
        const double seconds = std::chrono::duration<double>(m_server.Now() - started).count();
        const bool late = seconds > kMaxStageSeconds;
        if (late) c.Refuse("the result of task " + std::to_string(taskId) + " came after its run's time");
        if (late || (m.overData && !PossibleFight(c, *m.overData, kMaxStageSeconds)) ||
            (m.state == kSuccess && !m.overData)) {
            if (!late && !m.overData) c.Refuse("a won run of task " + std::to_string(taskId) + " without statistics");
            r->result = kNoRun;
            c.Send(*r);
            return;
        }
        const auto* row = m_tables.Task(taskId);
        // A win pays only for a fight the stage could have held.
        if (m.state == kSuccess && row) {
            FightClaim claim;
            claim.stage = row->stageId;
            claim.stats = m.overData.get();
            claim.won = true;
            claim.level = c.role->level;
            claim.helpers = partner ? 2 : 1;
            claim.wallSeconds = seconds;
            if (const auto why = ImpossibleFight(FightTablesOf(m_server), claim); !why.empty()) {
                c.Refuse("the win of task " + std::to_string(taskId) + " cannot be true: " + why);
                r->result = kImpossible;
                c.Send(*r);
                return;
            }
        }
        Campaign campaign = Load(c);
        Held& held = campaign.tasks[taskId];
        ++held.times;
        const bool won = m.state == kSuccess;
        std::vector<std::shared_ptr<net::PChaseTask>> opened;
        int64_t coin = 0, diamond = 0, exp = 0;
        std::vector<std::pair<uint16_t, uint32_t>> items;
        if (won && row) {
            held.state = kPassed;
            if (row->isRare == 1) ++held.daily;
            if (m_tables.EventLimit(row->level)) ++campaign.eventTries[row->level];
            uint8_t mask = 0;
            for (std::size_t n = 0; n < 3; ++n) {
                const StarRule* rule = n < row->stars.size() ? &row->stars[n] : nullptr;
                const bool met =
                    !rule || std::all_of(rule->conditions.begin(), rule->conditions.end(),
                                         [&](auto& cond) { return Met(m.overData.get(), cond.first, cond.second); });
                if (met) mask |= static_cast<uint8_t>(1u << n);
                if (!met || !rule || (held.stars & (1u << n))) continue;
                // A star earned for the first time pays its reward.
                auto star = Make<net::PReward>();
                star->coin = rule->coin;
                star->diamond = rule->diamond;
                star->expr = rule->expr;
                for (const auto& [type, num] : rule->props) {
                    auto p = Make<net::PItem2>();
                    p->itemTypeId = type;
                    p->num = num;
                    star->rewardList.push_back(p);
                    items.push_back({type, num});
                }
                coin += rule->coin;
                diamond += rule->diamond;
                exp += rule->expr;
                r->overStarRewards.push_back(star);
            }
            held.stars = static_cast<uint8_t>(held.stars | mask);
            r->overStar = mask;
            const auto stage = m_tables.stages.find(row->stageId);
            auto reward = Make<net::PReward>();
            if (stage != m_tables.stages.end()) {
                reward->coin = stage->second.coin;
                reward->expr = stage->second.exp;
                coin += stage->second.coin;
                exp += stage->second.exp;
            }
            r->reward = reward;
            // The tasks that waited for this one and for nothing else open.
            for (const auto& [id, next] : m_tables.tasks) {
                if (campaign.tasks.count(id) || next.depends.empty() || !m_tables.Campaign(next)) continue;
                const bool ready = std::all_of(next.depends.begin(), next.depends.end(), [&](int32_t d) {
                    const auto it = campaign.tasks.find(d);
                    return it != campaign.tasks.end() && it->second.state == kPassed;
                });
                if (!ready) continue;
                campaign.tasks[id] = Held{};
                opened.push_back(Record(id, campaign.tasks[id]));
            }
        }
        Save(c, campaign);
        Pay(c, coin, diamond);
        GiveRoleExp(m_server, c, exp);
        GiveBagItems(m_server, c, items);
        c.Send(*r);
        if (won) NoteStageWon(m_server, c, m.overData.get());
        if (!opened.empty()) {
            auto unlock = Make<net::ScChaseTaskUnlock>();
            unlock->chaseList = opened;
            c.Send(*unlock);
        }
        m_server.Note("chase over with state " + std::to_string(m.state));
        // What the client reported of the fight, for the road's checks.
        if (const auto& d = m.overData) {
            std::string line = "chase over data health " + std::to_string(std::lround(d->health)) + " combo " +
                               std::to_string(d->combo) + " hits " + std::to_string(d->beHitTimes) + " attack " +
                               std::to_string(d->attack) + " kills";
            for (const auto& k : d->killMonsters)
                if (k) line += " " + std::to_string(k->monsterId) + "x" + std::to_string(k->num);
            m_server.Note(line);
        }
        if (m.overData)
            m_server.Note("chase task " + std::to_string(taskId) + " stars " + std::to_string(held.stars) + " times " +
                          std::to_string(held.times));
    }

    // A bought try reset of a hard stage: paid by the task's price list at the purchases made, while any are left.
    void Reset(Client& c, uint16_t taskId) {
        Campaign campaign = Load(c);
        const auto* row = m_tables.Task(taskId);
        const auto held = campaign.tasks.find(taskId);
        auto r = Make<net::ScChaseResetOverTimes>();
        if (!row || held == campaign.tasks.end() || (row->isRare != 1 && row->isRare != 2)) r->result = kNotResettable;
        else if (held->second.resets >= row->dayRemainCount) r->result = kNoResets;
        std::pair<int32_t, int32_t> price{2, 0};
        if (r->result == 0 && !row->prices.empty())
            price = row->prices[static_cast<std::size_t>(
                std::min<int32_t>(held->second.resets, static_cast<int32_t>(row->prices.size()) - 1))];
        if (r->result == 0 && !PayDiamond(c, price.second)) r->result = kFewDiamonds;
        if (r->result == 0) {
            ++held->second.resets;
            Save(c, campaign);
        }
        c.Send(*r);
        m_server.Note("chase reset " + std::to_string(taskId) + ": " + std::to_string(r->result));
    }

    // A sweep of a stage won as its stage asks (with three stars, or once: a run lost is no win), paid per run with
    // a sweep ticket and the task's fatigue, and for a hard stage with a daily try; the client's own check is not
    // trusted.
    void Sweep(Client& c, uint16_t taskId, uint8_t times) {
        Campaign campaign = Load(c);
        const auto* row = m_tables.Task(taskId);
        const auto held = campaign.tasks.find(taskId);
        auto r = Make<net::ScChaseMoppingUp>();
        const auto stage = row ? m_tables.stages.find(row->stageId) : m_tables.stages.end();
        const bool allowed = held != campaign.tasks.end() && stage != m_tables.stages.end() && times > 0 &&
                             held->second.state == kPassed &&
                             ((stage->second.rush == 2 && held->second.stars == 7) || stage->second.rush == 1);
        const int32_t fatigue = allowed ? row->fatigueCount * times : 0;
        if (!allowed) r->result = kNoSweep;
        else if (row->isRare == 1 && held->second.daily + times > row->challengeCount * (held->second.resets + 1))
            r->result = kNoSweepTries;
        else if (campaign.fatigue < fatigue) r->result = kNoFatigue;
        else if (!TakeBagItems(m_server, c, kSweepTicket, times)) r->result = kNoTickets;
        if (r->result == 0) {
            int64_t coin = 0;
            for (uint8_t i = 0; i < times; ++i) {
                auto reward = Make<net::PReward>();
                reward->coin = stage->second.coin;
                reward->expr = stage->second.exp;
                coin += stage->second.coin;
                r->rewards.push_back(reward);
            }
            held->second.times += times;
            held->second.daily += times;
            campaign.fatigue -= fatigue;
            Save(c, campaign);
            SendFatigue(c, campaign.fatigue);
            Pay(c, coin, 0);
            GiveRoleExp(m_server, c, int64_t{stage->second.exp} * times);
        }
        c.Send(*r);
        if (!allowed) c.Refuse("a sweep of task " + std::to_string(taskId) + ", not won as its stage asks");
        m_server.Note("chase sweep " + std::to_string(taskId) + " x" + std::to_string(times) + ": " +
                      std::to_string(r->result));
    }

    // A level's stars, of its kind (0 the story, 1 hard, 2 nightmare).
    int32_t Stars(const Campaign& campaign, int32_t level, int32_t rare) const {
        int32_t stars = 0;
        for (const auto& [id, h] : campaign.tasks)
            if (const auto* row = m_tables.Task(id); row && m_tables.Campaign(*row) && row->level == level &&
                                                     (row->isRare == 1 || row->isRare == 2 ? row->isRare : 0) == rare)
                stars += std::popcount(static_cast<unsigned>(h.stars & 7u));
        return stars;
    }

    void SendChests(Client& c) {
        const Campaign campaign = Load(c);
        auto r = Make<net::ScChaseStarRewards>();
        for (const auto& [id, chest] : m_tables.chests) {
            auto p = Make<net::PChaseStarReward>();
            p->id = static_cast<uint8_t>(id);
            p->isDraw = campaign.drawn.count(id) > 0;
            r->rewards.push_back(p);
        }
        c.Send(*r);
    }

    // 1 too few stars, 2 drawn already, 3 no such chest.
    void Draw(Client& c, uint8_t id) {
        Campaign campaign = Load(c);
        auto r = Make<net::ScChaseStarRewardDraw>();
        const auto chest = m_tables.chests.find(id);
        if (chest == m_tables.chests.end()) r->result = 3;
        else if (campaign.drawn.count(id)) r->result = 2;
        else if (Stars(campaign, chest->second.level, chest->second.isRare) < chest->second.starCount) r->result = 1;
        if (r->result == 0) {
            campaign.drawn.insert(id);
            Save(c, campaign);
            Pay(c, chest->second.coin, chest->second.diamond);
            GiveBagItems(m_server, c, chest->second.items);
        }
        c.Send(*r);
        m_server.Note("star chest " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // Every event of the table is open, with the tries used and its stages (open until passed).
    void SendEvents(Client& c) {
        Campaign campaign = Load(c);
        auto r = Make<net::ScChaseActiveState>();
        bool added = false;
        for (const auto& [id, event] : m_tables.events) {
            auto s = Make<net::PChaseActives>();
            s->activeId = static_cast<uint8_t>(id);
            s->crossCount = static_cast<int8_t>(campaign.eventTries[event.first]);
            for (const auto& [taskId, row] : m_tables.tasks) {
                if (row.level != event.first) continue;
                if (!campaign.tasks.count(taskId)) {
                    campaign.tasks[taskId] = Held{};
                    added = true;
                }
                s->chaseInfo.push_back(Record(taskId, campaign.tasks[taskId]));
            }
            r->states.push_back(s);
        }
        if (added) Save(c, campaign);
        c.Send(*r);
    }

private:
    static std::shared_ptr<net::PPlayerInfo> Card(const Offer& o) {
        auto player = Make<net::PPlayerInfo>();
        player->roleId = o.roleId;
        player->name = o.name;
        player->level = static_cast<int8_t>(std::clamp(o.level, 1, 127));
        player->proto = static_cast<int8_t>(std::clamp(o.proto, 0, 127));
        return player;
    }

    bool PayDiamond(Client& c, int64_t diamond) {
        if (diamond <= 0) return true;
        if (diamond > c.role->diamond) return false;
        c.role->diamond -= static_cast<uint32_t>(diamond);
        m_server.store().UpdateRole(*c.role);
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = 2;
        m->num = c.role->diamond;
        c.Send(*m);
        return true;
    }

    void Pay(Client& c, int64_t coin, int64_t diamond) {
        if (coin <= 0 && diamond <= 0) m_server.store().UpdateRole(*c.role);
        else GiveMoney(m_server, c, coin, diamond);
    }

    GameServer& m_server;
    Tables m_tables;
    std::vector<Offer> m_offers;
    struct Running {
        int32_t task = 0;
        std::chrono::steady_clock::time_point at;  // when its start was granted
        bool partner = false;                      // a partner fights beside the role
    };
    std::map<uint64_t, Running> m_pending;  // role -> its running stage
};

// The campaign answers of each running server, for the bag's wanted cards.
std::map<const GameServer*, std::weak_ptr<ChaseServer>>& Running() {
    static std::map<const GameServer*, std::weak_ptr<ChaseServer>> running;
    return running;
}

}  // namespace

std::optional<uint8_t> OpenChaseTask(GameServer& server, Client& c, uint16_t taskId) {
    const auto it = Running().find(&server);
    auto chase = it == Running().end() ? nullptr : it->second.lock();
    if (!chase || !c.role) return std::nullopt;
    return chase->Open(c, taskId);
}

std::vector<std::shared_ptr<net::PChaseTask>> HeldChaseTasks(GameServer& server, Client& c, uint8_t list) {
    const auto it = Running().find(&server);
    auto chase = it == Running().end() ? nullptr : it->second.lock();
    if (!chase || !c.role) return {};
    return chase->HeldOfList(c, list);
}

std::shared_ptr<net::PPlayerInfo> StrangerCard(GameServer& server, uint64_t roleId) {
    const auto it = Running().find(&server);
    const auto chase = it == Running().end() ? nullptr : it->second.lock();
    return chase ? chase->StrangerCard(roleId) : nullptr;
}

void RegisterChaseAnswers(GameServer& server) {
    auto chase = std::make_shared<ChaseServer>(server);
    Running()[&server] = chase;
    server.On<net::CsChaseInfo>([chase](Client& c, net::CsChaseInfo&) {
        if (c.role) chase->SendInfo(c);
    });
    // "unlock_all_stage mask": every campaign task held, those of a mask with stars passed with them (stars are
    // added, never taken); the campaign's list tells the client.
    ServeGmCommand(server, "unlock_all_stage", [chase](Client& c, const std::vector<std::string>& words) {
        const auto mask = words.size() == 2 ? GmNumber(words[1], 0, 7) : std::nullopt;
        if (!c.role || !mask) return false;
        chase->UnlockAll(c, static_cast<uint8_t>(*mask));
        return true;
    });
    // "reset_team_pve_times 3": the nightmare tasks' tries and bought resets of the day given back.
    ServeGmCommand(server, "reset_team_pve_times 3", [chase](Client& c, const std::vector<std::string>&) {
        if (!c.role) return false;
        chase->ResetNightmares(c);
        return true;
    });
    server.On<net::CsChaseTaskStart>([chase](Client& c, net::CsChaseTaskStart& m) {
        if (c.role) chase->Start(c, m.taskId, m.assistInfo.get());
    });
    server.On<net::CsChaseTaskOver>([chase](Client& c, net::CsChaseTaskOver& m) {
        if (c.role) chase->Over(c, m);
    });
    // The pet copy's stage is started as a campaign task: its end is checked and paid as one, without friend points.
    server.On<net::CsSpriteTaskOver>([chase](Client& c, net::CsSpriteTaskOver& m) {
        if (!c.role) return;
        auto over = net::PacketObject::Create<net::CsChaseTaskOver>();
        over->state = m.overState;
        over->overData = m.overdata;
        chase->Over<net::ScSpriteTaskOver>(c, *over);
    });
    server.On<net::CsChaseResetOverTimes>([chase](Client& c, net::CsChaseResetOverTimes& m) {
        if (c.role) chase->Reset(c, m.taskId);
    });
    server.On<net::CsChaseMoppingUp>([chase](Client& c, net::CsChaseMoppingUp& m) {
        if (c.role) chase->Sweep(c, m.taskId, m.times);
    });
    server.On<net::CsChaseStarRewards>([chase](Client& c, net::CsChaseStarRewards&) {
        if (c.role) chase->SendChests(c);
    });
    server.On<net::CsChaseStarRewardDraw>([chase](Client& c, net::CsChaseStarRewardDraw& m) {
        if (c.role) chase->Draw(c, m.id);
    });
    server.On<net::CsChaseActiveState>([chase](Client& c, net::CsChaseActiveState&) {
        if (c.role) chase->SendEvents(c);
    });
    server.On<net::CsAssistList>([chase](Client& c, net::CsAssistList&) {
        if (c.role) chase->SendOffers(c);
    });
    server.On<net::CsRoleBuyFatigue>([chase](Client& c, net::CsRoleBuyFatigue&) {
        if (c.entered && c.role) chase->BuyFatigue(c);
    });
    server.OnRoleInfo([chase](Client& c, net::ScRoleInfo& info) {
        if (c.role && info.role)
            info.role->fatigue = static_cast<uint16_t>(std::clamp(chase->Fatigue(c), 0, int32_t{UINT16_MAX}));
    });
}

}  // namespace devserver
