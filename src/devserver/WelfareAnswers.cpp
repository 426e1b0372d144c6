// The welfare of each role on the development server: a seven-day sign-in calendar (one sign-in a game day, from
// 05:00), and the sample welfare entries with their reward rows: a first purchase, diamonds spent, the role's
// level, the time online since entering (on the server's clock), stages won, and the recharges granted (their
// total, the game days with one, the game day's own total, whose claims start again each game day). A row turns
// claimable only by what the server counted itself, and the client is told when a new count (a level gained among
// them) makes a row due; a claim of a row that is not due, or taken, is refused. A developer's recharge counts for a
// GM account alone. State per role under "welfare".
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group26_Welfare.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr const char* kStateKey = "welfare";
constexpr int64_t kDayTurn = 5 * 3600;
constexpr int32_t kMaxRecharge = 1'000'000;  // one developer recharge's most
constexpr uint16_t kGold = 1, kDiamond = 2;
constexpr int8_t kSignType = 5, kFirstType = 1, kSpendType = 10, kLevelType = 11, kOnlineType = 14, kWinType = 16;
constexpr int8_t kRechargeType = 2, kRechargeDaysType = 3, kDailyRechargeType = 4;

struct Item {
    uint16_t type;
    uint32_t num;
};
const Item kSignDays[] = {{kGold, 1000},  {kDiamond, 20}, {10101, 5},    {kGold, 2000},
                          {kDiamond, 30}, {10102, 3},     {kDiamond, 50}};

struct RowDef {
    int32_t index;
    const char* name;
    int64_t need;  // by the entry's kind: diamonds, level, seconds online, stages won, recharged, days
    std::vector<Item> reward;
};
struct EntryDef {
    int32_t id;
    int8_t type;
    int16_t priority;
    const char* title;
    const char* introduce;
    const char* icon;  // the panel's picture; a level-up panel's background and frame, a comma between
    int8_t hinttype;
    uint16_t interfaceID;
    std::vector<RowDef> rows;
};
const EntryDef kEntries[] = {
    {1, kSignType, 0, "Daily sign-in", "Sign in every day for a reward.", "", 1, 0, {}},
    {2,
     kFirstType,
     1,
     "First purchase",
     "Any purchase with diamonds gives this reward.",
     "ui_welfare_first",
     1,
     12,
     {{1, "First purchase", 1, {{40102, 1}}}}},
    {3,
     kSpendType,
     2,
     "Diamonds spent",
     "Rewards for the diamonds you spend.",
     "ui_welfare_title_bg,ui_welfare_title_frame",
     1,
     12,
     {{1, "Spend 100", 100, {{40102, 1}}}, {2, "Spend 500", 500, {{40202, 1}}}}},
    {4,
     kLevelType,
     3,
     "Level rewards",
     "Rewards as your level rises.",
     "ui_welfare_title_bg,ui_welfare_title_frame",
     0,
     0,
     {{1, "Level 2", 2, {{40102, 1}}}, {2, "Level 5", 5, {{40202, 1}}}}},  // the level table ends at 5
    {5,
     kOnlineType,
     4,
     "Online time",
     "Stay online for a reward.",
     "ui_welfare_title_bg,ui_welfare_title_frame",
     0,
     0,
     {{1, "1 minute", 60, {{40102, 1}}}, {2, "5 minutes", 300, {{40202, 1}}}}},
    {6,
     kWinType,
     5,
     "Victories",
     "Win stages for a reward.",
     "ui_welfare_title_bg",
     0,
     15,
     {{1, "1 victory", 1, {{40102, 1}}}, {2, "5 victories", 5, {{40202, 1}}}}},
    {7,
     kRechargeType,
     6,
     "Recharge rewards",
     "Rewards for all you recharge.",
     "ui_welfare_recharge",
     0,
     0,
     {{1, "Recharge 30", 30, {{40102, 1}}}, {2, "Recharge 300", 300, {{40202, 1}}}}},
    // Each new day turns one row due: the client counts a day for each row it is told of.
    {8,
     kRechargeDaysType,
     7,
     "Recharge days",
     "Recharge on more days for more rewards.",
     "ui_welfare_recharge",
     0,
     0,
     {{1, "1 day", 1, {{40102, 1}}}, {2, "2 days", 2, {{40202, 1}}}}},
    {9,
     kDailyRechargeType,
     8,
     "Today's recharge",
     "Recharge today for a reward.",
     "ui_welfare_recharge",
     0,
     0,
     {{1, "Recharge 30", 30, {{40102, 1}}}}},
};

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
int64_t GameDay(int64_t now) { return (now - kDayTurn) / 86400; }
int64_t Today() { return GameDay(NowSeconds()); }

struct Welfare {
    int64_t signDay = -1;  // the game day of the last sign-in
    int32_t signed_ = 0;   // days signed in the calendar
    int64_t spent = 0, wins = 0;
    int64_t enteredAt = 0;                                                          // seconds on the server's clock
    int64_t recharged = 0, rechargeDays = 0, rechargeDay = -1, todayRecharged = 0;  // rechargeDay: the last one's
    std::map<std::string, int8_t> taken;  // "id:index" (a daily entry's "id:index@day") -> 2 once claimed
    // What the game day `day` recharged.
    int64_t RechargedOn(int64_t day) const { return rechargeDay == day ? todayRecharged : 0; }
};

std::string Key(int32_t id, int32_t index) { return std::to_string(id) + ":" + std::to_string(index); }
std::string TakenKey(const EntryDef& e, int32_t index) {
    return e.type == kDailyRechargeType ? Key(e.id, index) + "@" + std::to_string(Today()) : Key(e.id, index);
}

class WelfareServer {
public:
    explicit WelfareServer(GameServer& server) : m_server(server) {}

    Welfare Load(uint64_t roleId) {
        const auto text = m_server.store().LoadState(roleId, kStateKey);
        json in = text ? json::parse(*text, nullptr, false) : json::object();
        if (in.is_discarded() || !in.is_object()) {
            m_server.Note("stored welfare of role " + std::to_string(roleId) + " does not read; it starts afresh");
            in = json::object();
        }
        Welfare w;
        w.signDay = StoredNumber<int64_t>(m_server, kStateKey, in, "signDay", -1);
        w.signed_ = StoredNumber<int32_t>(m_server, kStateKey, in, "signed", 0, 0, 7);
        w.spent = StoredNumber<int64_t>(m_server, kStateKey, in, "spent", 0, 0, INT32_MAX);
        w.wins = StoredNumber<int64_t>(m_server, kStateKey, in, "wins", 0, 0, INT32_MAX);
        w.enteredAt = StoredNumber<int64_t>(m_server, kStateKey, in, "enteredAt", 0);
        w.recharged = StoredNumber<int64_t>(m_server, kStateKey, in, "recharged", 0, 0, INT32_MAX);
        w.rechargeDays = StoredNumber<int64_t>(m_server, kStateKey, in, "rechargeDays", 0, 0, INT32_MAX);
        w.rechargeDay = StoredNumber<int64_t>(m_server, kStateKey, in, "rechargeDay", -1);
        w.todayRecharged = StoredNumber<int64_t>(m_server, kStateKey, in, "todayRecharged", 0, 0, INT32_MAX);
        // A daily entry's claims of another game day are over.
        const std::string today = "@" + std::to_string(Today());
        if (const auto it = in.find("taken"); it != in.end() && it->is_array())
            for (const auto& k : *it)
                if (k.is_string()) {
                    const auto key = k.get<std::string>();
                    const auto at = key.find('@');
                    if (at == std::string::npos || key.compare(at, std::string::npos, today) == 0) w.taken[key] = 2;
                }
        // A full calendar starts again on the day after its last sign-in.
        if (w.signed_ >= 7 && w.signDay != GameDay(NowSeconds())) w.signed_ = 0;
        return w;
    }

    void Save(uint64_t roleId, const Welfare& w) {
        json taken = json::array();
        for (const auto& [k, v] : w.taken) taken.push_back(k);
        json s = {{"signDay", w.signDay},
                  {"signed", w.signed_},
                  {"spent", w.spent},
                  {"wins", w.wins},
                  {"enteredAt", w.enteredAt},
                  {"recharged", w.recharged},
                  {"rechargeDays", w.rechargeDays},
                  {"rechargeDay", w.rechargeDay},
                  {"todayRecharged", w.todayRecharged},
                  {"taken", taken}};
        m_server.store().SaveState(roleId, kStateKey, s.dump());
    }

    // Seconds on the server's clock, which a test may stand in.
    int64_t ClockSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(m_server.Now().time_since_epoch()).count();
    }
    int64_t Online(const Welfare& w) const { return w.enteredAt > 0 ? ClockSeconds() - w.enteredAt : -1; }

    // What the row asks for, by the server's own count, for a role of `level`.
    bool Reached(int32_t level, const Welfare& w, const EntryDef& e, const RowDef& r) const {
        switch (e.type) {
            case kFirstType: return w.spent >= r.need;
            case kSpendType: return w.spent >= r.need;
            case kLevelType: return level >= r.need;
            case kOnlineType: return Online(w) >= r.need;
            case kWinType: return w.wins >= r.need;
            case kRechargeType: return w.recharged >= r.need;
            case kRechargeDaysType: return w.rechargeDays >= r.need;
            case kDailyRechargeType: return w.RechargedOn(Today()) >= r.need;
            default: return false;
        }
    }

    int8_t RowState(int32_t level, const Welfare& w, const EntryDef& e, const RowDef& r) const {
        if (w.taken.count(TakenKey(e, r.index))) return 2;
        return Reached(level, w, e, r) ? 1 : 0;
    }

    std::shared_ptr<net::PWeflareInfo> Record(Client& c, const Welfare& w, const EntryDef& e) const {
        auto info = Make<net::PWeflareInfo>();
        info->id = e.id;
        info->type = e.type;
        info->priority = e.priority;
        info->title = e.title;
        info->introduce = e.introduce;
        info->icon = e.icon;
        info->hinttype = e.hinttype;
        info->interfaceID = e.interfaceID;
        if (e.type == kDailyRechargeType) {
            // The game day's entry: claimed rows keep it listed until the day ends.
            info->opentime = static_cast<int32_t>(Today() * 86400 + kDayTurn);
            info->closetime = info->opentime + 86400;
        }
        info->money = static_cast<int32_t>(e.type == kSpendType || e.type == kFirstType ? w.spent
                                           : e.type == kRechargeType                    ? w.recharged
                                           : e.type == kDailyRechargeType               ? w.RechargedOn(Today())
                                                                                        : 0);
        info->achievemax = static_cast<int32_t>(e.type == kWinType            ? w.wins
                                                : e.type == kRechargeDaysType ? w.rechargeDays
                                                                              : 0);
        for (const auto& r : e.rows) {
            auto row = Make<net::PWeflareAward>();
            row->index = r.index;
            row->rewardname = r.name;
            row->reachnum = static_cast<int32_t>(r.need);
            row->desc = r.name;
            row->state = RowState(c.role->level, w, e, r);
            if (e.type == kOnlineType)
                row->time =
                    static_cast<int32_t>(std::clamp<int64_t>(r.need - std::max<int64_t>(0, Online(w)), 0, r.need));
            if (e.type == kWinType) row->count = static_cast<uint16_t>(std::min<int64_t>(w.wins, UINT16_MAX));
            for (const auto& i : r.reward) {
                auto item = Make<net::PItem2>();
                item->itemTypeId = i.type;
                item->num = i.num;
                row->reward.push_back(item);
            }
            info->rewardid.push_back(row);
        }
        return info;
    }

    void Give(Client& c, const std::vector<Item>& items) {
        int64_t coin = 0, diamond = 0;
        std::vector<std::pair<uint16_t, uint32_t>> bag;
        for (const auto& i : items) {
            if (i.type == kGold) coin += i.num;
            else if (i.type == kDiamond) diamond += i.num;
            else bag.push_back({i.type, i.num});
        }
        if (coin || diamond) GiveMoney(m_server, c, coin, diamond);
        if (!bag.empty()) GiveBagItems(m_server, c, bag);
    }

    // ---- answers ----

    void Enter(Client& c) {
        Welfare w = Load(c.role->roleId);
        w.enteredAt = ClockSeconds();
        Save(c.role->roleId, w);
    }

    void SignInfo(Client& c) {
        const Welfare w = Load(c.role->roleId);
        auto r = Make<net::ScRoleSignInfo>();
        r->state = w.signDay == GameDay(NowSeconds()) ? 1 : 0;
        r->signed_ = static_cast<uint16_t>(w.signed_);
        for (std::size_t i = 0; i < std::size(kSignDays); ++i) {
            auto day = Make<net::PSignReward>();
            day->signDay = static_cast<uint8_t>(i + 1);
            day->reward = Make<net::PItem2>();
            day->reward->itemTypeId = kSignDays[i].type;
            day->reward->num = kSignDays[i].num;
            r->signReward.push_back(day);
        }
        c.Send(*r);
    }

    void Sign(Client& c) {
        Welfare w = Load(c.role->roleId);
        auto r = Make<net::ScRoleSign>();
        const int64_t today = GameDay(NowSeconds());
        if (w.signDay == today || w.signed_ >= static_cast<int32_t>(std::size(kSignDays))) {
            c.Refuse("a second sign-in of the game day");
            r->result = 1;
            c.Send(*r);
            return;
        }
        const Item day = kSignDays[w.signed_];
        w.signDay = today;
        ++w.signed_;
        Save(c.role->roleId, w);
        Give(c, {day});
        c.Send(*r);
        m_server.Note("role " + std::to_string(c.role->roleId) + " signed in, day " + std::to_string(w.signed_));
    }

    void Entries(Client& c) {
        const Welfare w = Load(c.role->roleId);
        auto r = Make<net::ScWeflareInfo>();
        for (const auto& e : kEntries) r->info.push_back(Record(c, w, e));
        c.Send(*r);
    }

    void Claim(Client& c, int32_t id, int32_t index) {
        Welfare w = Load(c.role->roleId);
        auto r = Make<net::ScWeflareGet>();
        r->id = id;
        r->index = index;
        const EntryDef* e = nullptr;
        const RowDef* row = nullptr;
        for (const auto& x : kEntries)
            if (x.id == id) e = &x;
        if (e)
            for (const auto& x : e->rows)
                if (x.index == index) row = &x;
        if (!e || !row || RowState(c.role->level, w, *e, *row) != 1) {
            c.Refuse("a welfare claim of entry " + std::to_string(id) + " row " + std::to_string(index) +
                     " that is not due");
            r->result = 1;
            c.Send(*r);
            return;
        }
        w.taken[TakenKey(*e, index)] = 2;
        Save(c.role->roleId, w);
        Give(c, row->reward);
        c.Send(*r);
        m_server.Note("role " + std::to_string(c.role->roleId) + " took welfare " + Key(id, index));
    }

    // Rows that the new count makes claimable are told to the client.
    void Progress(Client& c, WelfareProgress what, int64_t amount) {
        Welfare before = Load(c.role->roleId);
        Welfare w = before;
        const int32_t level = c.role->level;
        const int32_t levelBefore =
            what == WelfareProgress::LevelGained ? static_cast<int32_t>(std::clamp<int64_t>(amount, 0, level)) : level;
        if (what == WelfareProgress::StageWon) w.wins = std::min<int64_t>(INT32_MAX, w.wins + amount);
        if (what == WelfareProgress::DiamondsSpent)
            w.spent = std::min<int64_t>(INT32_MAX, w.spent + std::max<int64_t>(0, amount));
        if (what == WelfareProgress::Recharged) {
            const int64_t today = Today(), paid = std::clamp<int64_t>(amount, 0, INT32_MAX);
            w.recharged = std::min<int64_t>(INT32_MAX, w.recharged + paid);
            w.todayRecharged = std::min<int64_t>(INT32_MAX, w.RechargedOn(today) + paid);
            if (w.rechargeDay != today) w.rechargeDays = std::min<int64_t>(INT32_MAX, w.rechargeDays + 1);
            w.rechargeDay = today;
        }
        Save(c.role->roleId, w);
        for (const auto& e : kEntries) {
            for (const auto& r : e.rows)
                if (RowState(levelBefore, before, e, r) == 0 && RowState(level, w, e, r) == 1) {
                    auto n = Make<net::ScWeflareRewardCanget>();
                    n->id = e.id;
                    n->index = r.index;
                    c.Send(*n);
                }
            // The shown counts that changed come with the entry's record; the days' count the client adds itself.
            const bool recounted =
                (e.type == kSpendType && w.spent != before.spent) || (e.type == kWinType && w.wins != before.wins) ||
                (e.type == kRechargeType && w.recharged != before.recharged) ||
                (e.type == kDailyRechargeType && w.RechargedOn(Today()) != before.RechargedOn(Today()));
            if (recounted) {
                auto m = Make<net::ScWeflareSpecificInfo>();
                m->thisinfo = Record(c, w, e);
                c.Send(*m);
            }
        }
    }

private:
    GameServer& m_server;
};

}  // namespace

void NoteWelfareProgress(GameServer& server, Client& c, WelfareProgress what, int64_t amount) {
    if (c.role) WelfareServer(server).Progress(c, what, amount);
}

void RegisterWelfareAnswers(GameServer& server) {
    auto s = std::make_shared<WelfareServer>(server);
    server.OnEnter([s](Client& c) {
        if (c.role) s->Enter(c);
    });
    server.On<net::CsRoleSignInfo>([s](Client& c, net::CsRoleSignInfo&) {
        if (c.role) s->SignInfo(c);
    });
    server.On<net::CsRoleSign>([s](Client& c, net::CsRoleSign&) {
        if (c.role) s->Sign(c);
    });
    server.On<net::CsWeflareInfo>([s](Client& c, net::CsWeflareInfo&) {
        if (c.role) s->Entries(c);
    });
    // A claim is counted against the time since entering: a role that has not entered claims nothing.
    server.On<net::CsWeflareGet>([s](Client& c, net::CsWeflareGet& m) {
        if (!c.role) return;
        if (!c.entered) return c.Refuse("a welfare claim before entering the game");
        s->Claim(c, m.id, m.index);
    });
    // A developer's recharge is a GM tool: run only for a GM account, and only into the counts the server keeps
    // in diamonds (the first purchase and the spending entries).
    server.On<net::CsWeflareRechargeMoney>([s, &server](Client& c, net::CsWeflareRechargeMoney& m) {
        if (!c.role) return;
        if (!IsGmAccount(server, c)) return c.Refuse("a welfare recharge from an account that is not a GM");
        if (m.type != kFirstType && m.type != kSpendType)
            return c.Refuse("a welfare recharge of type " + std::to_string(m.type) + " that is not counted here");
        if (m.money < 1 || m.money > kMaxRecharge)
            return c.Refuse("a welfare recharge of " + std::to_string(m.money) + " outside 1.." +
                            std::to_string(kMaxRecharge));
        s->Progress(c, WelfareProgress::DiamondsSpent, m.money);
        server.Note("welfare: GM recharge of " + std::to_string(m.money) + " for type " + std::to_string(m.type) +
                    " for role " + std::to_string(c.role->roleId));
    });
}

}  // namespace devserver
