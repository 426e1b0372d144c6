// The unions: founding (the price and level checked here), joining by application or at once, the managers'
// answers to applications, titles, kicking, leaving and dissolving, join levels, the announcement and its notices,
// the union lists and search, members told when another comes online or goes offline; and each union's boss: its
// settings and schedule (opened by hand or on the chosen week days at the chosen time, once a server-local day, and
// closed when killed (told first) or its time is up), the fight's damage (bounded by the boss's health and the time
// fought), the reward boxes (those a fighter reached but did not open come by mail when the boss closes) and the
// damage list; the union's popularity (raised and spent by the GM command), the level it fills by the union level
// table, and applications that expire when no manager answers them in time. Every union lives in one shared state
// (role 0, "unions"); a client's numbers are checked, never taken as true.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "devserver/Claims.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kUnionsKey = "unions";
constexpr uint64_t kSharedState = 0;  // the store's owner of state that no one role has
constexpr int32_t kMemberTop = 30;
constexpr int32_t kApplyTimes = 5;
constexpr std::size_t kMaxApplications = 50;
constexpr std::size_t kMaxNotices = 50;
constexpr std::size_t kMaxNoticeBytes = 300;
constexpr int32_t kMaxUnionNameUnits = 8;
// The boss: difficulty d has kBossHP * d health, is fought in kBossStage, stays open kBossOpenSeconds; a member
// waits kBossCoolSeconds between fights; what a fight's reports may deal follows the clock rule of every claim.
constexpr int32_t kBossHP = 2000;
constexpr int32_t kBossStage = 9001;
constexpr int32_t kBossOpenSeconds = 1800;
constexpr int32_t kBossCoolSeconds = 60;
constexpr int8_t kBossDifficulties = 4;
// The reward boxes: id and the share of the boss's health (percent) at or below which they open.
constexpr std::pair<int32_t, int32_t> kBoxes[] = {{1, 70}, {2, 40}, {3, 0}};
constexpr uint16_t kGold = 1;  // the gold currency's item type
constexpr int64_t kDaySeconds = 86400;
// Popularity: the highest union level (the level names go to 5), and the most a union or a member may hold.
constexpr int8_t kTopLevel = 5;
constexpr int64_t kMaxSentiment = 1'000'000'000'000;
// An application no manager answered this long expires.
constexpr int64_t kApplyKeepSeconds = kDaySeconds;

struct Member {
    uint64_t roleId = 0;
    uint32_t accId = 0;
    std::string name;
    int32_t level = 1;
    int8_t title = 2;  // 0 president, 1 vice president, 2 member
    int64_t sentiment = 0;
    int64_t applied = 0;  // an application's time, seconds of the server's clock; 0 not yet stamped
};

struct Fighter {
    uint64_t roleId = 0;
    std::string name;
    int64_t hurt = 0;       // on the current boss
    int64_t fightHurt = 0;  // in the running fight
    int64_t started = 0;    // the running fight's start, seconds of the server's clock; 0 none
    int64_t cooledAt = 0;   // may fight again from here
    std::vector<int32_t> boxes;
};

struct Union {
    int64_t id = 0;
    std::string name;
    int8_t level = 1;
    int8_t automatic = 0;  // 0: applicants of at least automaticlevel join at once; 1: every application waits
    int32_t minlevel = 1, automaticlevel = 1;
    int64_t sentiment = 0;  // the popularity within the current level
    int64_t expend = 0;     // all popularity ever spent
    std::string announcement;
    std::vector<Member> members;
    std::vector<Member> applies;
    std::vector<std::pair<int32_t, std::string>> notices;  // oldest first
    // The boss.
    int8_t bossTop = 1, bossType = 1, bossAutomatic = 0, bossState = 0, remaintimes = 0;
    std::vector<int8_t> openday;
    int32_t opentime = 0;
    int64_t bossBlood = kBossHP;
    int64_t bossOpenedAt = 0;
    int64_t bossDay = -1;  // the server-local day (days since 1970) of the last opening
    std::vector<Fighter> fighters;

    Member* Find(uint64_t roleId) {
        for (auto& m : members)
            if (m.roleId == roleId) return &m;
        return nullptr;
    }
    const Member* President() const {
        for (const auto& m : members)
            if (m.title == 0) return &m;
        return nullptr;
    }
    Fighter& FighterOf(const Member& m) {
        for (auto& f : fighters)
            if (f.roleId == m.roleId) return f;
        fighters.push_back(Fighter{m.roleId, m.name, 0, 0, 0, 0, {}});
        return fighters.back();
    }
    void Notice(int32_t type, std::string str) {
        notices.emplace_back(type, std::move(str));
        if (notices.size() > kMaxNotices) notices.erase(notices.begin());
    }
};

struct Unions {
    int64_t nextId = 1;
    std::vector<Union> list;
    Union* Of(uint64_t roleId) {
        for (auto& u : list)
            if (u.Find(roleId)) return &u;
        return nullptr;
    }
    Union* ById(int64_t id) {
        for (auto& u : list)
            if (u.id == id) return &u;
        return nullptr;
    }
};

json MemberJson(const Member& m) {
    json j{{"roleId", m.roleId}, {"accId", m.accId}, {"name", m.name},
           {"level", m.level},   {"title", m.title}, {"sentiment", m.sentiment}};
    if (m.applied != 0) j["applied"] = m.applied;
    return j;
}

Member MemberOf(GameServer& server, const json& j) {
    Member m;
    m.roleId = StoredNumber<uint64_t>(server, kUnionsKey, j, "roleId", 0);
    m.accId = StoredNumber<uint32_t>(server, kUnionsKey, j, "accId", 0);
    m.name = j.is_object() && j.value("name", json()).is_string() ? j["name"].get<std::string>() : "";
    m.level = StoredNumber<int32_t>(server, kUnionsKey, j, "level", 1, 1, 127);
    m.title = StoredNumber<int8_t>(server, kUnionsKey, j, "title", 2, 0, 2);
    m.sentiment = StoredNumber<int64_t>(server, kUnionsKey, j, "sentiment", 0, 0, kMaxSentiment);
    m.applied = StoredNumber<int64_t>(server, kUnionsKey, j, "applied", 0, 0, INT64_MAX / 2);  // ages never overflow
    return m;
}

std::string Text(const json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

void NewDay(GameServer& server, Union& u);

Unions Load(GameServer& server) {
    Unions all;
    const auto text = server.store().LoadState(kSharedState, kUnionsKey);
    if (!text) return all;
    const auto j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        server.Note("stored unions state does not read; it starts empty");
        return all;
    }
    all.nextId = StoredNumber<int64_t>(server, kUnionsKey, j, "nextId", 1, 1, INT64_MAX);
    for (const auto& e : j.value("list", json::array())) {
        Union u;
        u.id = StoredNumber<int64_t>(server, kUnionsKey, e, "id", 0);
        u.name = Text(e, "name");
        u.level = StoredNumber<int8_t>(server, kUnionsKey, e, "level", 1, 1, 5);
        u.automatic = StoredNumber<int8_t>(server, kUnionsKey, e, "automatic", 0, 0, 1);
        u.minlevel = StoredNumber<int32_t>(server, kUnionsKey, e, "minlevel", 1, 1, 127);
        u.automaticlevel = StoredNumber<int32_t>(server, kUnionsKey, e, "automaticlevel", 1, 0, 127);
        u.sentiment = StoredNumber<int64_t>(server, kUnionsKey, e, "sentiment", 0, 0, kMaxSentiment);
        u.expend = StoredNumber<int64_t>(server, kUnionsKey, e, "expend", 0, 0, kMaxSentiment);
        u.announcement = Text(e, "announcement");
        for (const auto& m : e.value("members", json::array())) u.members.push_back(MemberOf(server, m));
        for (const auto& m : e.value("applies", json::array())) u.applies.push_back(MemberOf(server, m));
        for (const auto& n : e.value("notices", json::array()))
            u.notices.emplace_back(StoredNumber<int32_t>(server, kUnionsKey, n, "type", 0, 0, 11), Text(n, "str"));
        u.bossTop = StoredNumber<int8_t>(server, kUnionsKey, e, "bossTop", 1, 1, kBossDifficulties);
        u.bossType = StoredNumber<int8_t>(server, kUnionsKey, e, "bossType", 1, 1, kBossDifficulties);
        u.bossAutomatic = StoredNumber<int8_t>(server, kUnionsKey, e, "bossAutomatic", 0, 0, 1);
        u.bossState = StoredNumber<int8_t>(server, kUnionsKey, e, "bossState", 0, 0, 1);
        u.remaintimes = StoredNumber<int8_t>(server, kUnionsKey, e, "remaintimes", 0, 0, 1);
        for (const auto& d : e.value("openday", json::array()))
            if (d.is_number_integer() && d.get<int>() >= 1 && d.get<int>() <= 7) u.openday.push_back(d.get<int8_t>());
        u.opentime = StoredNumber<int32_t>(server, kUnionsKey, e, "opentime", 0, 0, 86399);
        u.bossBlood = StoredNumber<int64_t>(server, kUnionsKey, e, "bossBlood", kBossHP, 0, INT32_MAX);
        u.bossOpenedAt = StoredNumber<int64_t>(server, kUnionsKey, e, "bossOpenedAt", 0);
        u.bossDay = StoredNumber<int64_t>(server, kUnionsKey, e, "bossDay", -1);
        for (const auto& f : e.value("fighters", json::array())) {
            Fighter x;
            x.roleId = StoredNumber<uint64_t>(server, kUnionsKey, f, "roleId", 0);
            x.name = Text(f, "name");
            x.hurt = StoredNumber<int64_t>(server, kUnionsKey, f, "hurt", 0, 0, INT32_MAX);
            x.fightHurt = StoredNumber<int64_t>(server, kUnionsKey, f, "fightHurt", 0, 0, INT32_MAX);
            x.started = StoredNumber<int64_t>(server, kUnionsKey, f, "started", 0);
            x.cooledAt = StoredNumber<int64_t>(server, kUnionsKey, f, "cooledAt", 0);
            for (const auto& b : f.value("boxes", json::array()))
                if (b.is_number_integer()) x.boxes.push_back(b.get<int32_t>());
            u.fighters.push_back(x);
        }
        NewDay(server, u);
        if (u.id > 0 && !u.members.empty()) all.list.push_back(std::move(u));
    }
    return all;
}

void Save(GameServer& server, const Unions& all) {
    auto list = json::array();
    for (const auto& u : all.list) {
        auto members = json::array(), applies = json::array(), notices = json::array(), fighters = json::array();
        for (const auto& m : u.members) members.push_back(MemberJson(m));
        for (const auto& m : u.applies) applies.push_back(MemberJson(m));
        for (const auto& [type, str] : u.notices) notices.push_back({{"type", type}, {"str", str}});
        for (const auto& f : u.fighters)
            fighters.push_back({{"roleId", f.roleId},
                                {"name", f.name},
                                {"hurt", f.hurt},
                                {"fightHurt", f.fightHurt},
                                {"started", f.started},
                                {"cooledAt", f.cooledAt},
                                {"boxes", f.boxes}});
        list.push_back({{"id", u.id},
                        {"name", u.name},
                        {"level", u.level},
                        {"automatic", u.automatic},
                        {"minlevel", u.minlevel},
                        {"automaticlevel", u.automaticlevel},
                        {"sentiment", u.sentiment},
                        {"expend", u.expend},
                        {"announcement", u.announcement},
                        {"members", members},
                        {"applies", applies},
                        {"notices", notices},
                        {"bossTop", u.bossTop},
                        {"bossType", u.bossType},
                        {"bossAutomatic", u.bossAutomatic},
                        {"bossState", u.bossState},
                        {"remaintimes", u.remaintimes},
                        {"openday", u.openday},
                        {"opentime", u.opentime},
                        {"bossBlood", u.bossBlood},
                        {"bossOpenedAt", u.bossOpenedAt},
                        {"bossDay", u.bossDay},
                        {"fighters", fighters}});
    }
    server.store().SaveState(kSharedState, kUnionsKey, json{{"nextId", all.nextId}, {"list", list}}.dump());
}

int64_t FullHP(const Union& u) { return int64_t{kBossHP} * u.bossType; }

// The wall clock in seconds since 1970, moved as the answers' clock is (a test stands in its own), so that stored
// stamps outlive a restart and the schedule follows the calendar.
int64_t Seconds(GameServer& server) {
    const auto wall = std::chrono::system_clock::now().time_since_epoch() +
                      std::chrono::duration_cast<std::chrono::system_clock::duration>(server.Now() -
                                                                                      std::chrono::steady_clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(wall).count();
}

// Server-local time, as the client reads it (the settings' zone offset on the wall clock).
int64_t LocalSeconds(GameServer& server) {
    const auto settings = ServerSettings();
    return Seconds(server) + (settings ? static_cast<int32_t>(settings->serverTimeDiff) : 0);
}

int64_t DayOf(int64_t local) { return local >= 0 ? local / kDaySeconds : (local - kDaySeconds + 1) / kDaySeconds; }

// ISO day of the week, 1 Monday .. 7 Sunday, as the schedule's week days number them (1970-01-01 was a Thursday).
int32_t WeekDayOf(int64_t day) { return static_cast<int32_t>(((day + 3) % 7 + 7) % 7) + 1; }

bool OpensOn(const Union& u, int64_t day) {
    return std::find(u.openday.begin(), u.openday.end(), static_cast<int8_t>(WeekDayOf(day))) != u.openday.end();
}

// The boss was opened on an earlier day: it may open again.
void NewDay(GameServer& server, Union& u) {
    if (u.bossState == 0 && u.remaintimes != 0 && u.bossDay != DayOf(LocalSeconds(server))) u.remaintimes = 0;
}

// Seconds from now until the next automatic opening; 0 without one.
int64_t UntilOpening(GameServer& server, const Union& u) {
    if (u.bossState != 0 || u.bossAutomatic != 1 || u.openday.empty()) return 0;
    const int64_t now = LocalSeconds(server), today = DayOf(now);
    for (int64_t day = today; day <= today + 7; ++day) {
        if (day == today && (u.remaintimes != 0 || u.bossDay == today)) continue;
        const int64_t at = day * kDaySeconds + u.opentime;
        if (at > now && OpensOn(u, day)) return at - now;
    }
    return 0;
}

// What a box gives: gold by its id.
std::vector<std::pair<uint16_t, uint32_t>> BoxItems(int32_t id) { return {{kGold, 100 * static_cast<uint32_t>(id)}}; }

// The box's health share is reached with the boss's health now.
bool BoxReached(const Union& u, int32_t condition) { return u.bossBlood * 100 <= int64_t{condition} * FullHP(u); }

Member Me(Client& c) {
    Member m;
    m.roleId = c.role->roleId;
    m.accId = c.role->accountId;
    m.name = c.role->name;
    m.level = c.role->level;
    return m;
}

std::shared_ptr<net::PPlayerInfo> InfoOf(GameServer& server, const Member& m) {
    auto p = Make<net::PPlayerInfo>();
    p->accId = m.accId;
    p->roleId = m.roleId;
    p->name = m.name;
    p->level = static_cast<int8_t>(std::clamp(m.level, 1, 127));
    p->state = server.EnteredClient(m.roleId) ? 1 : 0;
    return p;
}

std::shared_ptr<net::PUnionPlayer> PlayerOf(GameServer& server, const Member& m) {
    auto p = Make<net::PUnionPlayer>();
    p->info = InfoOf(server, m);
    p->title = m.title;
    p->sentiment = m.sentiment;
    return p;
}

std::shared_ptr<net::PUnionInfo> BaseOf(const Union& u) {
    auto b = Make<net::PUnionInfo>();
    b->unionname = u.name;
    const auto* president = u.President();
    b->presidentname = president ? president->name : "";
    b->id = u.id;
    b->automatic = u.automatic;
    b->level = u.level;
    b->minlevel = u.minlevel;
    b->automaticlevel = u.automaticlevel;
    b->playernum = static_cast<int32_t>(u.members.size());
    b->playertop = kMemberTop;
    b->sentimentnow = u.sentiment;
    b->announcentment = u.announcement;
    return b;
}

std::shared_ptr<net::PBossInfo> BossOf(GameServer& server, const Union& u) {
    auto b = Make<net::PBossInfo>();
    b->bossid = u.bossType;
    b->remaintimes = u.remaintimes;
    b->weektimes = 7;
    b->bossstate = u.bossState;
    b->bossautomatic = u.bossAutomatic;
    // Open: the seconds until it closes; closed: until the automatic opening.
    b->opentime = static_cast<int32_t>(u.bossState == 1
                                           ? std::max<int64_t>(0, u.bossOpenedAt + kBossOpenSeconds - Seconds(server))
                                           : UntilOpening(server, u));
    b->remianblood = static_cast<int32_t>(u.bossBlood);
    return b;
}

std::shared_ptr<net::PBossSet> SetOf(const Union& u) {
    auto s = Make<net::PBossSet>();
    s->diffcuttop = u.bossTop;
    s->diffculttype = u.bossType;
    s->bossautomatic = u.bossAutomatic;
    s->openday = u.openday;
    s->opentime = u.opentime;
    return s;
}

std::shared_ptr<net::PPlayerOnlyInfo> OnlyOf(GameServer& server, Union& u, const Member& m) {
    auto o = Make<net::PPlayerOnlyInfo>();
    const auto& f = u.FighterOf(m);
    o->hurt = static_cast<int32_t>(f.hurt);
    o->cooltime = static_cast<int32_t>(std::max<int64_t>(0, f.cooledAt - Seconds(server)));
    o->rewardid = f.boxes;
    return o;
}

std::vector<std::shared_ptr<net::PPlayerHurt>> HurtsOf(const Union& u) {
    std::vector<std::shared_ptr<net::PPlayerHurt>> list;
    for (const auto& f : u.fighters) {
        auto h = Make<net::PPlayerHurt>();
        h->roleid = f.roleId;
        h->name = f.name;
        h->hurt = static_cast<int32_t>(f.hurt);
        list.push_back(h);
    }
    return list;
}

std::shared_ptr<net::PUnionDetailInfo> DetailOf(GameServer& server, Union& u) {
    auto d = Make<net::PUnionDetailInfo>();
    d->expendsentiment = u.expend;
    d->bossset = SetOf(u);
    d->bossinfo = BossOf(server, u);
    for (const auto& m : u.members) d->player.push_back(PlayerOf(server, m));
    return d;
}

// The notices newest first, as the client enqueues them back to front.
std::vector<std::shared_ptr<net::PUnionNotice>> NoticesOf(const Union& u) {
    std::vector<std::shared_ptr<net::PUnionNotice>> list;
    for (auto it = u.notices.rbegin(); it != u.notices.rend(); ++it) {
        auto n = Make<net::PUnionNotice>();
        n->type = it->first;
        n->str = it->second;
        list.push_back(n);
    }
    return list;
}

// Every online member but `except`.
template <class F>
void ToMembers(GameServer& server, const Union& u, uint64_t except, F send) {
    for (const auto& m : u.members)
        if (m.roleId != except)
            if (Client* other = server.EnteredClient(m.roleId)) send(*other);
}

void SendUnionInfo(GameServer& server, Client& c, Union& u) {
    auto r = Make<net::ScUnionInfo>();
    r->baseinfo = BaseOf(u);
    r->detailinfo = DetailOf(server, u);
    r->allhurt = HurtsOf(u);
    r->onlyinfo = OnlyOf(server, u, Me(c));
    r->notice = NoticesOf(u);
    c.Send(*r);
}

// A member joins: the joiner is told the union, the others of the new member; the applications of the joiner to
// other unions go.
void Join(GameServer& server, Unions& all, Union& u, const Member& who, Client* joiner) {
    Member m = who;
    m.title = 2;
    m.applied = 0;
    u.members.push_back(m);
    for (auto& other : all.list) std::erase_if(other.applies, [&](const Member& a) { return a.roleId == m.roleId; });
    u.Notice(0, m.name);
    auto added = Make<net::ScPlayerAutomaticAdd>();
    added->player.push_back(PlayerOf(server, m));
    ToMembers(server, u, m.roleId, [&](Client& other) { other.Send(*added); });
    if (!joiner) return;
    auto r = Make<net::ScUnionAdd>();
    r->result = 0;
    r->unionid = u.id;
    r->baseinfo = BaseOf(u);
    r->detailinfo = DetailOf(server, u);
    r->onlyinfo = OnlyOf(server, u, m);
    r->allhurt = HurtsOf(u);
    r->notice = NoticesOf(u);
    joiner->Send(*r);
}

void Remove(Unions& all, Union& u, uint64_t roleId) {
    std::erase_if(u.members, [&](const Member& m) { return m.roleId == roleId; });
    if (u.members.empty()) std::erase_if(all.list, [&](const Union& x) { return x.id == u.id; });
}

std::shared_ptr<net::PRefreshInfo> RefreshOf(const Union& u) {
    auto r = Make<net::PRefreshInfo>();
    r->state = 0;
    r->refreshinfo = BaseOf(u);
    return r;
}

// A union name: 1 to kMaxUnionNameUnits characters, no control characters or spaces.
bool ValidUnionName(const std::string& name) {
    if (name.empty()) return false;
    int32_t units = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b <= 0x20 || b == 0x7f) return false;
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units <= kMaxUnionNameUnits && GameServer::ValidRoleName(name + "__");
}

// The online members of the role's union but the role itself hear it come online (1) or go offline (0).
void TellLine(GameServer& server, Unions& all, uint64_t roleId, int8_t state) {
    const Union* u = all.Of(roleId);
    if (!u) return;
    auto r = Make<net::ScUnionPlayerLine>();
    r->state = state;
    r->id = static_cast<int64_t>(roleId);
    ToMembers(server, *u, roleId, [&](Client& other) { other.Send(*r); });
}

// Applications older than the time kept go, and the union's online managers hear of each; an application not
// stamped yet (stored before its time was kept) is stamped now. True when anything changed.
bool ExpireApplications(GameServer& server, Unions& all) {
    bool changed = false;
    const int64_t now = Seconds(server);
    for (auto& u : all.list) {
        std::vector<uint64_t> gone;
        for (auto& a : u.applies) {
            if (a.applied == 0) {
                a.applied = now;
                changed = true;
            } else if (now - a.applied >= kApplyKeepSeconds) {
                gone.push_back(a.roleId);
            }
        }
        if (gone.empty()) continue;
        changed = true;
        std::erase_if(u.applies,
                      [&](const Member& a) { return std::find(gone.begin(), gone.end(), a.roleId) != gone.end(); });
        for (uint64_t roleId : gone) {
            auto r = Make<net::ScUnionApplyOverdue>();
            r->playerid = static_cast<int64_t>(roleId);  // role ids, as every application message names them
            for (const auto& m : u.members)
                if (m.title <= 1)
                    if (Client* manager = server.EnteredClient(m.roleId)) manager->Send(*r);
            server.Note("union " + std::to_string(u.id) + ": the application of role " + std::to_string(roleId) +
                        " expired");
        }
    }
    return changed;
}

// The popularity that fills each union level, from the union level table: the record with ID L + 1 fills level L
// (the client reads it so for its bar). A level without a record, or with none above 0, is not left.
std::map<int32_t, int64_t> LevelTops(GameServer& server) {
    std::map<int32_t, int64_t> tops;
    pugi::xml_document doc;
    const std::string file = server.dataFolder() + "/bundles/data/config_sentiments.xml";
    if (server.dataFolder().empty() || !doc.load_file(file.c_str())) {
        server.Note("no union level table at " + file + "; unions stay at their level");
        return tops;
    }
    for (const auto& i : doc.child("config").children("item")) {
        const int32_t id = i.attribute("ID").as_int();
        const int64_t top = i.attribute("sentimentTop").as_llong();
        if (top > 0 && top <= INT32_MAX) tops[id] = top;
        else server.Note("union level table: record " + std::to_string(id) + " fills no level");
    }
    return tops;
}

// All the popularity a union holds: what fills its level now and every level below.
int64_t TotalSentiment(const Union& u, const std::map<int32_t, int64_t>& tops) {
    int64_t total = u.sentiment;
    for (int32_t level = 1; level < u.level; ++level)
        if (const auto it = tops.find(level + 1); it != tops.end()) total += it->second;
    return total;
}

// The level a total fills, and what is left over within it.
std::pair<int8_t, int64_t> LevelOf(int64_t total, const std::map<int32_t, int64_t>& tops) {
    int8_t level = 1;
    for (; level < kTopLevel; ++level) {
        const auto it = tops.find(level + 1);
        if (it == tops.end() || total < it->second) break;
        total -= it->second;
    }
    return {level, total};
}

void RegisterUnionCore(GameServer& server) {
    server.OnEnter([&server](Client& c) {
        if (!c.role) return;
        auto all = Load(server);
        TellLine(server, all, c.role->roleId, 1);
    });
    // Roles that left since the last pass; the unions are read only when some did.
    server.OnTick([&server, online = std::set<uint64_t>()]() mutable {
        std::set<uint64_t> now;
        for (Client* c : server.EnteredClients())
            if (c->role) now.insert(c->role->roleId);
        std::vector<uint64_t> gone;
        std::set_difference(online.begin(), online.end(), now.begin(), now.end(), std::back_inserter(gone));
        online = std::move(now);
        if (gone.empty()) return;
        auto all = Load(server);
        for (uint64_t id : gone) TellLine(server, all, id, 0);
    });
    server.OnRoleInfo([&server](Client& c, net::ScRoleInfo& r) {
        if (!c.role || !r.role) return;
        auto all = Load(server);
        const auto* u = all.Of(c.role->roleId);
        r.role->leagueID = u ? static_cast<uint64_t>(u->id) : 0;
    });
    server.On<net::CsUnionInfo>([&server](Client& c, net::CsUnionInfo&) {
        if (!c.role) return;
        auto all = Load(server);
        if (auto* u = all.Of(c.role->roleId)) {
            SendUnionInfo(server, c, *u);
            Save(server, all);  // a new fighter record
        } else {
            c.Send(*Make<net::ScUnionInfo>());  // no union: the client logs it
        }
    });
    server.On<net::CsUnionApplyTimes>([](Client& c, net::CsUnionApplyTimes&) {
        auto r = Make<net::ScUnionApplyTimes>();
        r->times = kApplyTimes;
        c.Send(*r);
    });
    server.On<net::CsUnionRefresh>([&server](Client& c, net::CsUnionRefresh&) {
        auto all = Load(server);
        auto r = Make<net::ScUnionRefresh>();
        for (const auto& u : all.list)
            if (static_cast<int32_t>(u.members.size()) < kMemberTop) r->refreshinfo.push_back(RefreshOf(u));
        c.Send(*r);
    });
    server.On<net::CsUnionSelect>([&server](Client& c, net::CsUnionSelect& m) {
        auto all = Load(server);
        auto r = Make<net::ScUnionSelect>();
        for (const auto& u : all.list)
            if ((m.type == 1 && std::to_string(u.id) == m.name) || (m.type == 0 && u.name == m.name))
                r->baseinfo.push_back(RefreshOf(u));
        r->result = r->baseinfo.empty() ? 1 : 0;
        c.Send(*r);
    });
    server.On<net::CsUnionCreate>([&server](Client& c, net::CsUnionCreate& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto r = Make<net::ScUnionCreate>();
        const auto settings = ServerSettings();
        const auto& price = settings->createLeague;
        const int64_t gold = price.size() > 0 && price[0] && price[0]->itemTypeId == 1 ? price[0]->price : 0;
        const int32_t level = price.size() > 2 && price[2] ? price[2]->price : 1;
        const bool taken =
            std::any_of(all.list.begin(), all.list.end(), [&](const Union& u) { return u.name == m.name; });
        if (all.Of(c.role->roleId)) r->result = 1;
        else if (!ValidUnionName(m.name)) r->result = 2;
        else if (taken) r->result = 3;
        else if (c.role->level < level) r->result = 4;
        else if (!PayGold(server, c, gold)) r->result = 5;
        if (r->result != 0) {
            c.Send(*r);
            return;
        }
        Union u;
        u.id = all.nextId++;
        u.name = m.name;
        Member me = Me(c);
        me.title = 0;
        u.members.push_back(me);
        for (auto& other : all.list)
            std::erase_if(other.applies, [&](const Member& a) { return a.roleId == me.roleId; });
        all.list.push_back(u);
        auto& made = all.list.back();
        r->baseinfo = BaseOf(made);
        r->detailinfo = DetailOf(server, made);
        r->onlyinfo = OnlyOf(server, made, me);
        r->allhurt = HurtsOf(made);
        Save(server, all);
        c.Send(*r);
        server.Note("union " + std::to_string(made.id) + " founded by role " + std::to_string(me.roleId));
    });
    server.On<net::CsUnionAdd>([&server](Client& c, net::CsUnionAdd& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto fail = [&](int8_t result) {
            auto r = Make<net::ScUnionAdd>();
            r->result = result;
            r->unionid = m.unionid;
            c.Send(*r);
        };
        if (all.Of(c.role->roleId)) return fail(1);
        Union* u = nullptr;
        if (m.type == 1) {
            for (auto& x : all.list)
                if (static_cast<int32_t>(x.members.size()) < kMemberTop && c.role->level >= x.minlevel &&
                    x.automatic == 0 && c.role->level >= x.automaticlevel) {
                    u = &x;
                    break;
                }
        } else {
            u = all.ById(m.unionid);
        }
        if (!u) return fail(5);
        if (static_cast<int32_t>(u->members.size()) >= kMemberTop) return fail(2);
        if (c.role->level < u->minlevel) return fail(3);
        if (u->automatic == 0 && c.role->level >= u->automaticlevel) {
            Join(server, all, *u, Me(c), &c);
        } else {
            // An application for the managers to answer.
            // Applying again renews the application's time.
            const auto held = std::find_if(u->applies.begin(), u->applies.end(),
                                           [&](const Member& a) { return a.roleId == c.role->roleId; });
            if (held == u->applies.end() && u->applies.size() >= kMaxApplications) return fail(4);
            Member me = Me(c);
            me.applied = Seconds(server);
            if (held != u->applies.end()) *held = me;
            else u->applies.push_back(me);
            auto notice = Make<net::ScUnionApplyNotice>();
            notice->playerinfo.push_back(InfoOf(server, Me(c)));
            for (const auto& x : u->members)
                if (x.title <= 1)
                    if (Client* manager = server.EnteredClient(x.roleId)) manager->Send(*notice);
        }
        Save(server, all);
    });
    server.On<net::CsUnionApplyNotice>([&server](Client& c, net::CsUnionApplyNotice&) {
        if (!c.role) return;
        auto all = Load(server);
        if (ExpireApplications(server, all)) Save(server, all);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionApplyNotice>();
        if (u && u->Find(c.role->roleId)->title <= 1)
            for (const auto& a : u->applies) r->playerinfo.push_back(InfoOf(server, a));
        c.Send(*r);
    });
    server.On<net::CsUnionApplySolve>([&server](Client& c, net::CsUnionApplySolve& m) {
        if (!c.role) return;
        auto all = Load(server);
        ExpireApplications(server, all);  // an expired application is no longer answered
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionApplySolve>();
        r->type = m.type;
        r->playerid = m.playerid;
        if (!u || u->Find(c.role->roleId)->title > 1 || m.type < 0 || m.type > 3) {
            c.Refuse("no right to answer applications");
            r->result = 2;
            c.Send(*r);
            return;
        }
        const bool all_ = m.type == 1 || m.type == 3;
        const bool agree = m.type == 0 || m.type == 1;
        std::vector<Member> chosen;
        for (const auto& a : u->applies)
            if (all_ || (!m.playerid.empty() && static_cast<int64_t>(a.roleId) == m.playerid.front()))
                chosen.push_back(a);
        int32_t joined = 0;
        bool full = false;
        const int64_t id = u->id;
        for (const auto& a : chosen) {
            Union* mine = all.ById(id);
            std::erase_if(mine->applies, [&](const Member& x) { return x.roleId == a.roleId; });
            if (!agree || all.Of(a.roleId)) continue;
            if (static_cast<int32_t>(mine->members.size()) >= kMemberTop) {
                full = true;
                continue;
            }
            Join(server, all, *mine, a, server.EnteredClient(a.roleId));
            ++joined;
        }
        r->num = joined;
        r->result = full ? 1 : 0;
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionTitleChange>([&server](Client& c, net::CsUnionTitleChange& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionTitleChange>();
        r->title = m.title;
        r->playerid = m.playerid;
        Member* me = u ? u->Find(c.role->roleId) : nullptr;
        Member* target = u ? u->Find(static_cast<uint64_t>(m.playerid)) : nullptr;
        if (!me || me->title != 0) r->result = 1;  // only the president gives titles
        else if (!target || target == me) r->result = 2;
        else if (m.title < 0 || m.title > 2) r->result = 3;
        else if (m.title == 1 &&
                 std::count_if(u->members.begin(), u->members.end(), [](const Member& x) { return x.title == 1; }) >= 2)
            r->result = 4;
        if (r->result != 0) {
            c.Send(*r);
            return;
        }
        std::vector<std::pair<uint64_t, int8_t>> changes{{target->roleId, m.title}};
        target->title = m.title;
        if (m.title == 0) {  // the presidency passes on
            me->title = 2;
            changes.emplace_back(me->roleId, 2);
        }
        for (const auto& [roleId, title] : changes)
            if (auto* x = u->Find(roleId)) u->Notice(2 + title, x->name);
        Save(server, all);
        c.Send(*r);
        for (const auto& [roleId, title] : changes) {
            auto b = Make<net::ScPlayerTitleChange>();
            b->roleid = static_cast<int64_t>(roleId);
            b->title = title;
            ToMembers(server, *u, 0, [&](Client& other) { other.Send(*b); });
        }
    });
    server.On<net::CsUnionKicked>([&server](Client& c, net::CsUnionKicked& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionKicked>();
        r->playerid = m.playerid;
        Member* me = u ? u->Find(c.role->roleId) : nullptr;
        Member* target = u ? u->Find(static_cast<uint64_t>(m.playerid)) : nullptr;
        if (!me || !target || target == me || me->title > 1 || target->title <= me->title) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        const std::string name = target->name;
        auto b = Make<net::ScUnionBeExit>();
        b->roleid = m.playerid;
        ToMembers(server, *u, 0, [&](Client& other) { other.Send(*b); });
        u->Notice(5, name);
        Remove(all, *u, static_cast<uint64_t>(m.playerid));
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionExit>([&server](Client& c, net::CsUnionExit&) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionExit>();
        // A president leaves only a union of one (which then ends).
        if (!u || (u->Find(c.role->roleId)->title == 0 && u->members.size() > 1)) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        u->Notice(1, c.role->name);
        auto b = Make<net::ScUnionPlayerExit>();
        b->playerid = static_cast<int64_t>(c.role->roleId);
        ToMembers(server, *u, c.role->roleId, [&](Client& other) { other.Send(*b); });
        Remove(all, *u, c.role->roleId);
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionDissolution>([&server](Client& c, net::CsUnionDissolution&) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionDissolution>();
        if (!u || u->Find(c.role->roleId)->title != 0) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        for (const auto& m : u->members)
            if (m.roleId != c.role->roleId)
                if (Client* other = server.EnteredClient(m.roleId)) {
                    auto b = Make<net::ScUnionBeExit>();
                    b->roleid = static_cast<int64_t>(m.roleId);
                    other->Send(*b);
                }
        const int64_t id = u->id;
        std::erase_if(all.list, [&](const Union& x) { return x.id == id; });
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionLevelSet>([&server](Client& c, net::CsUnionLevelSet& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionLevelSet>();
        r->minlevel = m.minlevel;
        r->automaticlevel = m.automaticlevel;
        r->isopen = m.isopen;
        // With approval for everyone (open 1) the automatic level is not used and may be 0.
        const bool levels = checked::Within(m.minlevel, 1, 127) &&
                            checked::Within(m.automaticlevel, m.isopen == 1 ? 0 : 1, 127) &&
                            (m.isopen == 0 || m.isopen == 1);
        if (!u || u->Find(c.role->roleId)->title > 1) r->result = 2;
        else if (!levels) r->result = 1;
        if (r->result == 0) {
            u->minlevel = m.minlevel;
            u->automaticlevel = m.automaticlevel;
            u->automatic = m.isopen;
            Save(server, all);
        }
        c.Send(*r);
    });
    server.On<net::CsUnionNoticeChange>([&server](Client& c, net::CsUnionNoticeChange& m) {
        if (!c.role) return;
        auto all = Load(server);
        auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionNoticeChange>();
        r->notice = m.notice;
        if (!u || u->Find(c.role->roleId)->title > 1 || m.notice.size() > kMaxNoticeBytes) {
            r->result = 1;
            c.Send(*r);
            return;
        }
        u->announcement = m.notice;
        u->Notice(6, "");
        Save(server, all);
        c.Send(*r);
        auto b = Make<net::ScUnionNoticeBechange>();
        b->notice = m.notice;
        ToMembers(server, *u, 0, [&](Client& other) { other.Send(*b); });
    });
    server.On<net::CsUnionSentimentChange>([&server](Client& c, net::CsUnionSentimentChange&) {
        if (!c.role) return;
        auto all = Load(server);
        const auto* u = all.Of(c.role->roleId);
        auto r = Make<net::ScUnionSentimentChange>();
        r->sentimentnow = u ? u->sentiment : 0;
        c.Send(*r);
    });
    const auto integrals = [&server](Client& c, bool withAll) {
        if (!c.role) return;
        auto all = Load(server);
        // A union's integral is the score its members won in the bordlands, its bounty the money they won there.
        const auto entry = [&server](const Union& u) {
            auto i = Make<net::PUnionIntegralInfo>();
            i->unionId = static_cast<int32_t>(u.id);
            i->unionname = u.name;
            int64_t score = 0, money = 0;
            for (const auto& m : u.members) {
                const json b =
                    json::parse(server.store().LoadState(m.roleId, "bordlands").value_or("{}"), nullptr, false);
                if (!b.is_object()) continue;
                const auto number = [&b](const char* key) -> int64_t {
                    const auto it = b.find(key);
                    return it != b.end() && it->is_number_unsigned() ? it->get<uint32_t>() : 0;
                };
                score += number("score");
                money += number("money");
            }
            i->intergl = static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX));
            i->bounty = static_cast<int32_t>(std::min<int64_t>(money, INT32_MAX));
            return i;
        };
        const auto* mine = all.Of(c.role->roleId);
        if (!withAll) {
            auto r = Make<net::ScUnionSelfIntergral>();
            if (mine) r->myinteral = entry(*mine);
            c.Send(*r);
            return;
        }
        auto r = Make<net::ScUnionIntergral>();
        if (mine) r->myinteral = entry(*mine);
        for (const auto& u : all.list) r->allinteral.push_back(entry(u));
        c.Send(*r);
    };
    server.On<net::CsUnionSelfIntergral>([integrals](Client& c, net::CsUnionSelfIntergral&) { integrals(c, false); });
    server.On<net::CsUnionIntergral>([integrals](Client& c, net::CsUnionIntergral&) { integrals(c, true); });
}

// The boss closes once open too long or killed: every online member hears the final damage list, and each member
// who fought is sent by mail the boxes the boss's health reached that the member did not open, which the closed
// boss no longer offers.
void CloseBoss(GameServer& server, Union& u) {
    u.bossState = 0;
    u.remaintimes = 1;
    if (u.bossBlood <= 0 && u.bossType >= u.bossTop && u.bossTop < kBossDifficulties) ++u.bossTop;
    // A running fight is still settled by its end (a closed boss takes no more damage).
    u.Notice(10, "");
    auto b = Make<net::ScUnionBossClose>();
    b->remiablood = static_cast<int32_t>(u.bossBlood);
    b->player = HurtsOf(u);
    ToMembers(server, u, 0, [&](Client& other) { other.Send(*b); });
    for (auto& f : u.fighters) {
        if (f.hurt <= 0 || !u.Find(f.roleId)) continue;
        Mail mail{0,
                  "Union",
                  "Union boss rewards",
                  "The union boss has closed. Here are the boxes you reached and did not open.",
                  {}};
        for (const auto& [id, condition] : kBoxes)
            if (BoxReached(u, condition) && std::find(f.boxes.begin(), f.boxes.end(), id) == f.boxes.end()) {
                f.boxes.push_back(id);
                for (const auto& item : BoxItems(id)) mail.items.push_back(item);
            }
        if (mail.items.empty()) continue;
        PostMail(server, f.roleId, mail);
        server.Note("union boss rewards mailed to role " + std::to_string(f.roleId));
    }
}

// The boss opens (by a manager's hand or on the schedule) at full health; every fighter starts afresh and every
// online member but `except` hears it.
std::shared_ptr<net::ScUnionBossOpen> OpenBossNow(GameServer& server, Union& u, uint64_t except) {
    u.bossState = 1;
    u.bossOpenedAt = Seconds(server);
    u.bossDay = DayOf(LocalSeconds(server));
    u.bossBlood = FullHP(u);
    for (auto& f : u.fighters) {
        f.hurt = f.fightHurt = f.started = f.cooledAt = 0;
        f.boxes.clear();
    }
    u.Notice(9, "");
    auto r = Make<net::ScUnionBossOpen>();
    r->result = 0;
    r->bossinfo = BossOf(server, u);
    ToMembers(server, u, except, [&](Client& other) { other.Send(*r); });
    return r;
}

// The schedule, once a second: applications past their time expire; an open boss whose time is up closes; a closed
// one set to open by itself opens on a chosen week day once the chosen time of day has come, unless it opened that
// day already or the time is more than the boss's open time past (a server that was down then waits for the next
// day).
void RunBossSchedule(GameServer& server) {
    auto all = Load(server);
    // The clock is read only for a union with an application or a boss to watch.
    if (std::none_of(all.list.begin(), all.list.end(),
                     [](const Union& u) { return u.bossState == 1 || u.bossAutomatic == 1 || !u.applies.empty(); }))
        return;
    bool changed = ExpireApplications(server, all);
    const int64_t now = Seconds(server), local = LocalSeconds(server), today = DayOf(local);
    const int64_t ofDay = local - today * kDaySeconds;
    for (auto& u : all.list) {
        if (u.bossState == 1 && now >= u.bossOpenedAt + kBossOpenSeconds) {
            CloseBoss(server, u);
            changed = true;
        } else if (u.bossState == 0 && u.bossAutomatic == 1 && u.remaintimes == 0 && u.bossDay != today &&
                   OpensOn(u, today) && ofDay >= u.opentime && ofDay < u.opentime + kBossOpenSeconds) {
            OpenBossNow(server, u, 0);
            server.Note("union boss of union " + std::to_string(u.id) + " opened on its schedule");
            changed = true;
        }
    }
    if (changed) Save(server, all);
}

void RegisterUnionBoss(GameServer& server) {
    // Once a second of real time.
    server.OnTick([&server, last = std::chrono::steady_clock::time_point()]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::seconds(1)) return;
        last = now;
        RunBossSchedule(server);
    });
    const auto mine = [&server](Client& c, Unions& all) -> Union* {
        if (!c.role) return nullptr;
        auto* u = all.Of(c.role->roleId);
        if (u && u->bossState == 1 && Seconds(server) >= u->bossOpenedAt + kBossOpenSeconds) CloseBoss(server, *u);
        return u;
    };
    server.On<net::CsUnionBossOpen>([&server, mine](Client& c, net::CsUnionBossOpen&) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScUnionBossOpen>();
        if (!u || u->Find(c.role->roleId)->title > 1) r->result = 1;
        else if (u->bossState == 1) r->result = 2;
        else if (u->remaintimes != 0) r->result = 3;
        if (r->result == 0) r = OpenBossNow(server, *u, c.role->roleId);
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionBossSet>([&server, mine](Client& c, net::CsUnionBossSet& m) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScUnionBossSet>();
        r->type = m.type;
        r->bossautomatic = m.bossautomatic;
        r->openday = m.openday;
        r->opentime = m.opentime;
        r->roleid = c.role ? c.role->roleId : 0;
        const bool days = m.openday.size() <= 7 &&
                          std::all_of(m.openday.begin(), m.openday.end(), [](int8_t d) { return d >= 1 && d <= 7; });
        if (!u || u->Find(c.role->roleId)->title > 1) r->result = 1;
        else if (m.type < 1 || m.type > u->bossTop) r->result = 2;
        else if (!days || !checked::Within(m.opentime, 0, 86399) || (m.bossautomatic != 0 && m.bossautomatic != 1))
            r->result = 3;
        else if (u->bossState == 1) r->result = 4;
        if (r->result == 0) {
            u->bossType = m.type;
            u->bossAutomatic = m.bossautomatic;
            u->openday = m.openday;
            u->opentime = m.opentime;
            u->bossBlood = FullHP(*u);
            r->bossinfo = BossOf(server, *u);
            Save(server, all);
            ToMembers(server, *u, 0, [&](Client& other) { other.Send(*r); });
            return;
        }
        c.Send(*r);
    });
    server.On<net::CsUnionBossKill>([&server, mine](Client& c, net::CsUnionBossKill& m) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScUnionBossKill>();
        if (!u || u->bossState != 1) r->result = 1;
        else if (m.bossid != u->bossType) r->result = 2;
        else if (u->bossBlood <= 0) r->result = 3;
        else if (u->FighterOf(*u->Find(c.role->roleId)).cooledAt > Seconds(server)) r->result = 4;
        if (r->result == 0) {
            auto& f = u->FighterOf(*u->Find(c.role->roleId));
            f.started = Seconds(server);
            f.fightHurt = 0;
            r->stageid = kBossStage;
        }
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsUnionBossHurt>([&server, mine](Client& c, net::CsUnionBossHurt& m) {
        auto all = Load(server);
        auto* u = mine(c, all);
        if (!u || u->bossState != 1) return;
        auto& f = u->FighterOf(*u->Find(c.role->roleId));
        if (f.started == 0) return c.Refuse("boss damage outside a fight");
        if (m.myhurt < 1) return c.Refuse("boss damage " + std::to_string(m.myhurt));
        // No more than the role could deal in the fight's time since the grant, a fast client's frames running ahead
        // of the wall clock as for every claim: a report beyond that cannot be true and counts nothing.
        const double wall = static_cast<double>(Seconds(server) - f.started + 1);
        const double most = MostDamagePerSecond(c.role->level) * (wall * kMostClockRate + kClockSlackSeconds);
        if (static_cast<double>(f.fightHurt) + static_cast<double>(m.myhurt) > most)
            return c.Refuse("boss damage " + std::to_string(m.myhurt) + " of role " + std::to_string(c.role->roleId) +
                            ", more than " + std::to_string(static_cast<int64_t>(most)) + " in " +
                            std::to_string(static_cast<int64_t>(wall)) + " s of fight");
        // The blow that fells the boss may go past its health.
        const int64_t taken = std::min<int64_t>(m.myhurt, u->bossBlood);
        f.fightHurt += taken;
        f.hurt += taken;
        const int64_t before = u->bossBlood;
        u->bossBlood -= taken;
        auto r = Make<net::ScUnionBossHurt>();
        r->remiablood = static_cast<int32_t>(u->bossBlood);
        ToMembers(server, *u, 0, [&](Client& other) { other.Send(*r); });
        auto opened = Make<net::ScBossRewardOpen>();
        const int64_t full = FullHP(*u);
        for (const auto& [id, condition] : kBoxes)
            if (before * 100 > condition * full && u->bossBlood * 100 <= condition * full)
                opened->boxid.push_back(static_cast<int16_t>(id));
        if (!opened->boxid.empty()) ToMembers(server, *u, 0, [&](Client& other) { other.Send(*opened); });
        if (u->bossBlood <= 0) {
            // Every online member hears of the kill before the close.
            auto killed = Make<net::ScBossKillCool>();
            killed->killstate = 1;
            ToMembers(server, *u, 0, [&](Client& other) { other.Send(*killed); });
            CloseBoss(server, *u);
        }
        Save(server, all);
    });
    server.On<net::CsUnionBossOver>([&server, mine](Client& c, net::CsUnionBossOver& m) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScUnionBossOver>();
        Fighter* f = u ? &u->FighterOf(*u->Find(c.role->roleId)) : nullptr;
        if (!f || f->started == 0) {
            r->result = 1;
        } else {
            // The reports made during the fight count; the result must be one that fight could end in: the
            // statistics back the damage reported, in the time since the fight was granted, and a win is claimed
            // only once the boss has fallen. One that cannot be true ends the fight, and its damage no longer
            // counts for the member.
            std::string why;
            if (m.overState != 0 && m.overState != 2) why = "no end state " + std::to_string(m.overState);
            else if (!m.overdata) why = "no statistics";
            else if (!PossibleFight(c, *m.overdata, kMaxStageSeconds)) why = "statistics no fight produces";
            else if (m.overState == 0 && u->bossBlood > 0) why = "a win while the boss stands";
            else {
                FightClaim claim;
                claim.stage = kBossStage;
                claim.stats = m.overdata.get();
                claim.level = c.role->level;
                claim.tableHealth = false;  // the boss has the union's health
                claim.dealt = f->fightHurt;
                claim.wallSeconds = static_cast<double>(Seconds(server) - f->started + 1);
                why = ImpossibleFight(FightTablesOf(server), claim);
            }
            if (!why.empty()) {
                c.Refuse("the union boss result cannot be true: " + why);
                f->hurt -= f->fightHurt;
                r->result = 3;
            }
            f->started = 0;
            f->fightHurt = 0;
            f->cooledAt = Seconds(server) + kBossCoolSeconds;
            r->cooltime = kBossCoolSeconds;
            r->remiablood = static_cast<int32_t>(u->bossBlood);
        }
        server.Note("union boss result " + std::to_string(m.overState) + " of role " +
                    std::to_string(c.role ? c.role->roleId : 0) + " answered " + std::to_string(r->result));
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsBossHurtSort>([&server, mine](Client& c, net::CsBossHurtSort&) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScBossHurtSort>();
        if (u) r->player = HurtsOf(*u);
        Save(server, all);
        c.Send(*r);
    });
    server.On<net::CsBossBoxGet>([&server, mine](Client& c, net::CsBossBoxGet& m) {
        auto all = Load(server);
        auto* u = mine(c, all);
        auto r = Make<net::ScBossBoxGet>();
        r->id = m.id;
        const auto box =
            std::find_if(std::begin(kBoxes), std::end(kBoxes), [&](const auto& b) { return b.first == m.id; });
        Fighter* f = u ? &u->FighterOf(*u->Find(c.role->roleId)) : nullptr;
        const bool open = f && box != std::end(kBoxes) && u->bossState == 1 && BoxReached(*u, box->second);
        if (!open || std::find(f->boxes.begin(), f->boxes.end(), m.id) != f->boxes.end()) {
            r->result = 1;
        } else {
            f->boxes.push_back(m.id);
            for (const auto& [type, num] : BoxItems(m.id)) {
                auto item = Make<net::PItem2>();
                item->itemTypeId = type;
                item->num = num;
                r->reward.push_back(item);
                GiveMoney(server, c, type == kGold ? num : 0, 0);
            }
        }
        Save(server, all);
        c.Send(*r);
    });
}

}  // namespace

int64_t ServerDay(GameServer& server) { return DayOf(LocalSeconds(server)); }

bool ChangeUnionSentiment(GameServer& server, uint64_t roleId, int64_t amount) {
    auto all = Load(server);
    Union* u = all.Of(roleId);
    if (!u || amount == 0) return false;
    const auto tops = LevelTops(server);
    const int64_t before = TotalSentiment(*u, tops);
    if (amount < 0 ? -amount > before || u->expend > kMaxSentiment + amount : before > kMaxSentiment - amount)
        return false;
    const int8_t was = u->level;
    std::tie(u->level, u->sentiment) = LevelOf(before + amount, tops);
    // A level that changed is told first, so that each member's own notice of it reads the new level.
    const auto level = Make<net::ScUnionLevelChange>();
    level->level = u->level;
    level->sentimentnow = u->sentiment;
    if (u->level != was) u->Notice(u->level < was ? 8 : 7, std::to_string(u->level));
    if (amount > 0) {
        Member& m = *u->Find(roleId);
        m.sentiment = std::min(kMaxSentiment, m.sentiment + amount);
        auto mine = Make<net::ScPlayerSentimentChange>();
        mine->playerid = static_cast<int64_t>(roleId);
        mine->sentiment = m.sentiment;
        auto now = Make<net::ScUnionSentimentChange>();
        now->sentimentnow = u->sentiment;
        ToMembers(server, *u, 0, [&](Client& other) {
            other.Send(*mine);
            if (u->level != was) other.Send(*level);
            else other.Send(*now);
        });
    } else {
        u->expend -= amount;
        // The members' notice carries the union's spent popularity, as the message does.
        u->Notice(11, std::to_string(u->expend));
        auto spent = Make<net::ScUnionSentimentExpend>();
        spent->level = u->level;
        spent->sentimentnow = u->sentiment;
        spent->expendsentiment = u->expend;
        ToMembers(server, *u, 0, [&](Client& other) {
            if (u->level != was) other.Send(*level);
            other.Send(*spent);
        });
    }
    Save(server, all);
    return true;
}

int8_t UnionInvitation(GameServer& server, uint64_t inviter, uint64_t player) {
    Unions all = Load(server);
    Union* u = all.Of(inviter);
    const Member* me = u ? u->Find(inviter) : nullptr;
    if (all.Of(player)) return 1;
    if (!me || me->title > 1) return 2;
    if (static_cast<int32_t>(u->members.size()) >= kMemberTop) return 3;
    return 0;
}

void RegisterUnionAnswers(GameServer& server) {
    RegisterUnionCore(server);
    RegisterUnionBoss(server);
    // The union of a role, for the chat's union lines and the friends' invitations; 0 for none.
    UnionOfRole() = [](GameServer& s, uint64_t roleId) -> uint64_t {
        Unions all = Load(s);
        const Union* u = all.Of(roleId);
        return u ? static_cast<uint64_t>(u->id) : 0;
    };
}

}  // namespace devserver
