// Skills and awakening on the development server: each role's skill points, purchases, skill levels and
// awakening masks (its state "growth"), answered by the skill and awakening tables of the sample
// content. The skill list also names every activated awakening point at level 1, as the fights read the points from
// the role's skills. NPC perfusion fills the NPC's destiny stars by the perfusion table (kept in "growth.npc"), and
// one NPC at a time is the active companion. Free skill points come back one every kPointEvery seconds of the
// answers' clock while the role holds fewer than the settings' cap; the client hears the countdown to the next one.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr uint16_t kStartPoints = 5;
// A free skill point comes back every five minutes: the skill window counts down minutes and seconds only.
constexpr int64_t kPointEvery = 300;
constexpr int8_t kMaxBuys = 10;  // the most purchases a saved state may hold
// Skill point purchase refusals (texts of table 240 from 20): 1 none left today, 2 the price is not met.
constexpr int8_t kNoPointPurchases = 1, kFewPointDiamonds = 2;
constexpr uint32_t kPerfusionExp = 60;  // the star experience one perfusion gives
constexpr const char* kNpcKey = "growth.npc";
// NPC request refusals (texts of table 9800): 1 no such NPC, 2 the stars are full, 3 the price is not met.
constexpr uint8_t kNoNpc = 1, kStarsFull = 2, kNpcPrice = 3;

struct SkillRow {
    int32_t proto = 0, unLockLv = 0;
};
struct LevelRow {
    int32_t skill = 0, level = 0, sp = 0, gold = 0, needLv = 0;
};
struct PointRow {
    int32_t type = 0, layer = 0, index = 0, dependId = 0, dependlv = 0, costItem = 0, costCount = 0;
};

struct StarRow {
    uint32_t exp = 0;                                // the star experience that fills this star level
    std::vector<std::pair<int32_t, int32_t>> costs;  // item type, count of one perfusion
};

struct Tables {
    std::map<int32_t, std::pair<std::string, int32_t>> items;  // item type -> its kind's name and sub type
    std::set<int32_t> npcs;
    std::map<int32_t, StarRow> stars;  // star level -> its row
    std::map<int32_t, SkillRow> skills;
    std::vector<LevelRow> levels;
    std::map<int32_t, PointRow> points;
    const LevelRow* Level(int32_t skill, int32_t level) const {
        for (const auto& r : levels)
            if (r.skill == skill && r.level == level) return &r;
        return nullptr;
    }
};

int32_t TreeOf(const std::string& v) {
    static const std::map<std::string, int32_t> names = {{"Heart", 1}, {"Skill", 2}, {"Energy", 3}, {"Accompany", 4}};
    const auto it = names.find(v);
    return it != names.end() ? it->second : std::atoi(v.c_str());
}

Tables LoadTables(const std::string& folder) {
    Tables t;
    if (folder.empty()) return t;
    pugi::xml_document doc;
    const auto read = [&](const char* file) { return doc.load_file((folder + "/bundles/data/" + file).c_str()); };
    if (read("config_propiteminfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            std::string kind = i.attribute("itemType").as_string();
            if (kind == "5") kind = "Currency";
            t.items[i.attribute("ID").as_int()] = {kind, i.attribute("subType").as_int()};
        }
    if (read("config_npcinfos.xml"))
        for (const auto& i : doc.child("config").children("item")) t.npcs.insert(i.attribute("ID").as_int());
    if (read("config_npcperfusioninfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            StarRow row{i.attribute("Exp").as_uint(), {}};
            for (const auto& c : i.child("costs").children())
                row.costs.push_back({c.attribute("itemId").as_int(), c.attribute("count").as_int()});
            t.stars[i.attribute("ID").as_int()] = std::move(row);
        }
    if (read("config_skillinfos.xml"))
        for (const auto& i : doc.child("config").children("item"))
            t.skills[i.attribute("ID").as_int()] = {i.attribute("protoId").as_int(), i.attribute("unLockLv").as_int()};
    if (read("config_upskillinfos.xml"))
        for (const auto& i : doc.child("config").children("item"))
            t.levels.push_back({i.attribute("skillId").as_int(), i.attribute("skillLevel").as_int(),
                                i.attribute("expendSp").as_int(), i.attribute("expendGold").as_int(),
                                i.attribute("needLv").as_int()});
    if (read("config_awakeinfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            const auto cost = i.child("cost");
            t.points[i.attribute("ID").as_int()] = {TreeOf(i.attribute("type").as_string()),
                                                    i.attribute("layer").as_int(),
                                                    i.attribute("index").as_int(),
                                                    i.attribute("dependId").as_int(),
                                                    i.attribute("dependlv").as_int(),
                                                    cost.attribute("itemId").as_int(),
                                                    cost.attribute("count").as_int()};
        }
    return t;
}

struct Growth {
    uint16_t points = kStartPoints;
    int8_t buys = 0;
    int64_t since = 0;                  // wall seconds from which the next free point is counted; 0: not counting
    std::map<int32_t, uint8_t> levels;  // skill → level
    std::map<int32_t, std::vector<uint16_t>> masks;  // tree → a mask per layer
};

// "points P buys B", then "skill ID LEVEL" and "tree T M0 M1 ..." lines; a line that does not read is dropped.
std::string Write(const Growth& g) {
    std::ostringstream out;
    out << "points " << g.points << " buys " << static_cast<int>(g.buys) << "\n";
    if (g.since > 0) out << "regen " << g.since << "\n";
    for (const auto& [id, level] : g.levels) out << "skill " << id << ' ' << static_cast<int>(level) << "\n";
    for (const auto& [tree, masks] : g.masks) {
        out << "tree " << tree;
        for (uint16_t m : masks) out << ' ' << m;
        out << "\n";
    }
    return out.str();
}

Growth Read(const std::string& text) {
    Growth g;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string kind;
        l >> kind;
        if (kind == "points") {
            int points = 0, buys = 0;
            std::string word;
            if (l >> points >> word >> buys && points >= 0 && points <= 0xFFFF && buys >= 0 && buys <= kMaxBuys) {
                g.points = static_cast<uint16_t>(points);
                g.buys = static_cast<int8_t>(buys);
            }
        } else if (kind == "regen") {
            int64_t since = 0;
            if (l >> since && since > 0) g.since = since;
        } else if (kind == "skill") {
            int id = 0, level = 0;
            if (l >> id >> level && level >= 0 && level <= 255) g.levels[id] = static_cast<uint8_t>(level);
        } else if (kind == "tree") {
            int tree = 0;
            if (!(l >> tree) || tree < 1 || tree > 4) continue;
            std::vector<uint16_t> masks;
            int m = 0;
            while (l >> m)
                if (m >= 0 && m <= 0xFFFF) masks.push_back(static_cast<uint16_t>(m));
            g.masks[tree] = masks;
        }
    }
    return g;
}

class GrowthServer {
public:
    explicit GrowthServer(GameServer& server) : m_server(server), m_tables(LoadTables(server.dataFolder())) {}

    // `stored` takes the free points as stored, before the ones that came back since.
    Growth Load(Client& c, uint16_t* stored = nullptr) {
        Growth g;
        if (const auto text = m_server.store().LoadState(c.role->roleId, "growth")) g = Read(*text);
        if (stored) *stored = g.points;
        Restore(g);
        // The class's skills the role does not hold yet: unlearned when they ask a level, else at level 1.
        for (const auto& [id, row] : m_tables.skills)
            if (row.proto == c.role->proto && !g.levels.count(id)) g.levels[id] = row.unLockLv >= 1 ? 0 : 1;
        return g;
    }
    void Save(Client& c, const Growth& g) {
        Growth kept = g;
        Restore(kept);  // points spent below the cap start the countdown
        m_server.store().SaveState(c.role->roleId, "growth", Write(kept));
        if (kept.since > 0) m_due[c.role->roleId] = kept.since + kPointEvery;
        else m_due.erase(c.role->roleId);
    }

    // The wall clock in seconds, moved as the answers' clock is (a test stands in its own), so that a stored start
    // outlives a restart.
    int64_t Seconds() const {
        const auto wall = std::chrono::system_clock::now().time_since_epoch() +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              m_server.Now() - std::chrono::steady_clock::now());
        return std::chrono::duration_cast<std::chrono::seconds>(wall).count();
    }
    // The free points that came back since the countdown started, up to the cap; at the cap nothing is counted.
    void Restore(Growth& g) const {
        const int64_t cap = ServerSettings()->skillPointLimit, now = Seconds();
        if (g.points >= cap) {
            g.since = 0;
            return;
        }
        if (g.since <= 0 || g.since > now) {
            g.since = now;
            return;
        }
        const int64_t back = (now - g.since) / kPointEvery;
        const int64_t given = std::min<int64_t>(back, cap - g.points);
        g.points = static_cast<uint16_t>(g.points + given);
        g.since = g.points >= cap ? 0 : g.since + back * kPointEvery;
    }
    // The seconds to the next free point; none at the cap.
    std::optional<uint64_t> Remaining(const Growth& g) const {
        if (g.since <= 0) return std::nullopt;
        return static_cast<uint64_t>(std::max<int64_t>(g.since + kPointEvery - Seconds(), 1));
    }
    void SendRemaining(Client& c, const Growth& g) {
        if (const auto left = Remaining(g)) {
            auto m = Make<net::ScSkillPointRemainTimes>();
            m->remainTimes = *left;
            c.Send(*m);
        }
    }
    // The entered roles whose next free point is due get it, with the new countdown.
    void Tick() {
        if (m_due.empty()) return;
        const int64_t now = Seconds();
        for (Client* c : m_server.EnteredClients()) {
            if (!c->role) continue;
            const auto it = m_due.find(c->role->roleId);
            if (it == m_due.end() || it->second > now) continue;
            uint16_t before = 0;
            const Growth g = Load(*c, &before);
            Save(*c, g);
            if (g.points != before) {
                auto change = Make<net::ScSkillPointChange>();
                change->curSkillPoint = g.points;
                c->Send(*change);
                m_server.Note("role " + std::to_string(c->role->roleId) + ": free skill points come back, " +
                              std::to_string(g.points) + " held");
            }
            SendRemaining(*c, g);
        }
    }

    bool Activated(const Growth& g, int32_t id) const {
        const auto p = m_tables.points.find(id);
        if (p == m_tables.points.end()) return false;
        const auto t = g.masks.find(p->second.type);
        if (t == g.masks.end() || p->second.layer < 0 || static_cast<std::size_t>(p->second.layer) >= t->second.size())
            return false;
        return p->second.index >= 0 && p->second.index <= 15 &&
               (t->second[static_cast<std::size_t>(p->second.layer)] >> p->second.index & 1) != 0;
    }

    void SendSkills(Client& c) {
        const Growth g = Load(c);
        Save(c, g);
        auto m = Make<net::ScSkillInfo>();
        m->skillPoint = g.points;
        m->buyTimes = g.buys;
        for (const auto& [id, level] : g.levels) m->skills.push_back(Skill(id, level));
        for (const auto& [id, row] : m_tables.points)
            if (Activated(g, id)) m->skills.push_back(Skill(id, 1));
        c.Send(*m);
        SendRemaining(c, g);
    }

    void AddPoint(Client& c, int32_t id) {
        Growth g = Load(c);
        auto r = Make<net::ScSkillAddPoint>();
        r->skillId = id;
        const auto known = g.levels.find(id);
        const auto row = m_tables.skills.find(id);
        if (known == g.levels.end() || row == m_tables.skills.end()) return Reply(c, *r, 4, g);
        const bool locked = row->second.unLockLv >= 1 && known->second == 0;
        const int32_t level = known->second;
        const LevelRow* cost = locked ? m_tables.Level(id, 1) : m_tables.Level(id, level + 1);
        if (!cost || level >= 255) return Reply(c, *r, 4, g);
        if (c.role->level < cost->needLv || c.role->level < row->second.unLockLv) return Reply(c, *r, 3, g);
        if (g.points < cost->sp) return Reply(c, *r, 1, g);
        if (cost->gold > 0 && !Pay(c, cost->gold)) return Reply(c, *r, 2, g);
        g.points = static_cast<uint16_t>(g.points - std::max(cost->sp, 0));
        known->second = static_cast<uint8_t>(locked ? 1 : level + 1);
        Save(c, g);
        r->curLv = known->second;
        Reply(c, *r, 0, g);
    }

    // By the settings the server announced, which the purchase panel shows: their limit, their price by the
    // purchases made (diamonds), their points a purchase.
    void BuyPoint(Client& c) {
        Growth g = Load(c);
        const auto settings = ServerSettings();
        const auto price = PriceAfter(settings->buySkillPointPrice, static_cast<uint32_t>(std::max<int8_t>(g.buys, 0)));
        auto r = Make<net::ScSkillBuyPoint>();
        r->times = g.buys;
        r->curSkillPoint = g.points;
        if (g.buys >= std::min<int32_t>(settings->buySkillPointLimit, kMaxBuys) || !price) {
            r->result = kNoPointPurchases;
        } else if (!PayPrice(c, price->itemTypeId, price->price)) {
            r->result = kFewPointDiamonds;
        } else {
            ++g.buys;
            g.points =
                static_cast<uint16_t>(std::min<uint32_t>(uint32_t{g.points} + settings->buySkillPointNum, 0xFFFF));
            Save(c, g);
            r->result = 0;
            r->times = g.buys;
            r->curSkillPoint = g.points;
        }
        c.Send(*r);
        m_server.Note("skill point purchase " + std::to_string(g.buys) + ": " + std::to_string(r->result));
    }

    void SendAwake(Client& c) {
        const Growth g = Load(c);
        auto m = Make<net::ScAwakeInfo>();
        const auto masks = [&g](int32_t tree) {
            const auto it = g.masks.find(tree);
            return it == g.masks.end() ? std::vector<uint16_t>{} : it->second;
        };
        m->awakeHeart = masks(1);
        m->awakeSkill = masks(2);
        m->awakeBody = masks(3);
        m->awakeTrip = masks(4);
        c.Send(*m);
    }

    // 1 no such point, 2 prerequisite or level missing, 3 already open, 4 price not met (texts of table 9801).
    void OpenPoint(Client& c, int32_t id) {
        Growth g = Load(c);
        auto r = Make<net::ScAwakeSkillOpen>();
        r->lastAwakeSkill = id;
        const auto p = m_tables.points.find(id);
        if (p == m_tables.points.end() || p->second.type < 1 || p->second.type > 4 || p->second.layer < 0 ||
            p->second.index < 0 || p->second.index > 15) {
            r->result = 1;
        } else if ((p->second.dependId != 0 && !Activated(g, p->second.dependId)) ||
                   c.role->level < p->second.dependlv) {
            r->result = 2;
        } else if (Activated(g, id)) {
            r->result = 3;
        } else if (p->second.costCount > 0 && !PayPrice(c, p->second.costItem, p->second.costCount)) {
            r->result = 4;
        } else {
            auto& masks = g.masks[p->second.type];
            if (masks.size() <= static_cast<std::size_t>(p->second.layer))
                masks.resize(static_cast<std::size_t>(p->second.layer) + 1, 0);
            masks[static_cast<std::size_t>(p->second.layer)] |= static_cast<uint16_t>(1u << p->second.index);
            Save(c, g);
            r->result = 0;
        }
        c.Send(*r);
        m_server.Note("awakening point " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // Perfusion: the NPC's star level takes the star experience of one perfusion for the price of its row; a full
    // level passes to the next, and the last level of the table keeps no more.
    void Perfuse(Client& c, uint8_t npcId) {
        auto r = Make<net::ScNpcPerfusion>();
        if (!m_tables.npcs.count(npcId)) {
            r->result = kNoNpc;
            c.Send(*r);
            return;
        }
        Npcs n = LoadNpcs(c);
        auto& [level, exp] = n.stars.try_emplace(npcId, 1u, 0u).first->second;
        const auto row = m_tables.stars.find(static_cast<int32_t>(level));
        const bool last = !m_tables.stars.count(static_cast<int32_t>(level) + 1);
        if (row == m_tables.stars.end() || (last && exp >= row->second.exp)) r->result = kStarsFull;
        else if (!PayAll(c, row->second.costs)) r->result = kNpcPrice;
        if (r->result == 0) {
            exp += kPerfusionExp;
            if (exp >= row->second.exp && last) exp = row->second.exp;
            else if (exp >= row->second.exp) {
                exp = 0;  // the next level starts empty
                ++level;
            }
            SaveNpcs(c, n);
        }
        r->starLv = static_cast<uint16_t>(std::min<uint32_t>(level, 0xFFFF));
        r->startExp = exp;
        c.Send(*r);
        m_server.Note("perfusion of npc " + std::to_string(npcId) + ": " + std::to_string(r->result));
    }

    // Activation: the NPC becomes the active companion, or, asked off, there is none (NPC 0).
    void Activate(Client& c, uint8_t npcId, bool active) {
        Npcs n = LoadNpcs(c);
        auto r = Make<net::ScNpcActive>();
        if (!m_tables.npcs.count(npcId)) {
            r->result = kNoNpc;
            r->npcId = n.active;
        } else {
            n.active = active ? npcId : (n.active == npcId ? 0 : n.active);
            SaveNpcs(c, n);
            r->npcId = n.active;
        }
        c.Send(*r);
        m_server.Note("activation of npc " + std::to_string(npcId) + ": " + std::to_string(r->result));
    }

private:
    // "active N", then "npc ID LEVEL EXP" lines; a line that does not read is dropped.
    struct Npcs {
        uint8_t active = 0;
        std::map<uint8_t, std::pair<uint32_t, uint32_t>> stars;  // npc -> star level, star experience
    };
    Npcs LoadNpcs(Client& c) {
        Npcs n;
        const auto text = m_server.store().LoadState(c.role->roleId, kNpcKey);
        std::istringstream in(text.value_or(""));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string kind;
            int id = 0;
            uint32_t level = 0, exp = 0;
            l >> kind;
            if (kind == "active" && l >> id && id >= 0 && id <= 255) n.active = static_cast<uint8_t>(id);
            else if (kind == "npc" && l >> id >> level >> exp && id > 0 && id <= 255 && level >= 1)
                n.stars[static_cast<uint8_t>(id)] = {level, exp};
        }
        return n;
    }
    void SaveNpcs(Client& c, const Npcs& n) {
        std::ostringstream out;
        out << "active " << static_cast<int>(n.active) << "\n";
        for (const auto& [id, star] : n.stars)
            out << "npc " << static_cast<int>(id) << ' ' << star.first << ' ' << star.second << "\n";
        m_server.store().SaveState(c.role->roleId, kNpcKey, out.str());
    }
    // Every price of a list, or none of them: each is checked before anything is taken.
    bool PayAll(Client& c, const std::vector<std::pair<int32_t, int32_t>>& costs) {
        for (const auto& [item, count] : costs)
            if (count > 0 && !CanPay(c, item, count)) return false;
        for (const auto& [item, count] : costs)
            if (count > 0 && !PayPrice(c, item, count)) return false;
        return true;
    }
    bool CanPay(Client& c, int32_t itemId, int32_t count) {
        const auto it = m_tables.items.find(itemId);
        if (it == m_tables.items.end()) return false;
        if (it->second.first == "Currency" && it->second.second == 1)
            return c.role->coin >= static_cast<uint32_t>(count);
        if (it->second.first == "Currency" && it->second.second == 2)
            return c.role->diamond >= static_cast<uint32_t>(count);
        return true;  // a bag item: the taking itself checks
    }

    static std::shared_ptr<net::PSkill> Skill(int32_t id, uint8_t level) {
        auto s = Make<net::PSkill>();
        s->skillId = id;
        s->level = level;
        return s;
    }
    void Reply(Client& c, net::ScSkillAddPoint& r, int8_t result, const Growth& g) {
        r.result = result;
        r.curSkillPoint = g.points;
        c.Send(r);
    }
    bool Pay(Client& c, int64_t gold) { return PayGold(m_server, c, gold); }
    // A point's price: gold and diamonds from the role, any other item (an awakening bead, say) from the bag.
    bool PayPrice(Client& c, int32_t itemId, int32_t count) {
        const auto it = m_tables.items.find(itemId);
        if (it == m_tables.items.end() || itemId <= 0 || itemId > 0xFFFF) {
            m_server.Note("price in item " + std::to_string(itemId) + ", which the item table lacks");
            return false;
        }
        const auto& [kind, subType] = it->second;
        if (kind == "Currency" && subType == 1) return Pay(c, count);
        if (kind == "Currency" && subType == 2) {
            if (c.role->diamond < static_cast<uint32_t>(count)) return false;
            c.role->diamond -= static_cast<uint32_t>(count);
            m_server.store().UpdateRole(*c.role);
            auto money = Make<net::ScRoleMoneyInfo>();
            money->type = 2;
            money->num = c.role->diamond;
            c.Send(*money);
            return true;
        }
        return TakeBagItems(m_server, c, static_cast<uint16_t>(itemId), static_cast<uint32_t>(count));
    }

    GameServer& m_server;
    Tables m_tables;
    std::map<uint64_t, int64_t> m_due;  // role -> wall seconds at which its next free point comes back
};

}  // namespace

void RegisterGrowthAnswers(GameServer& server) {
    auto growth = std::make_shared<GrowthServer>(server);
    server.On<net::CsSkillInfo>([growth](Client& c, net::CsSkillInfo&) {
        if (c.role) growth->SendSkills(c);
    });
    server.On<net::CsSkillAddPoint>([growth](Client& c, net::CsSkillAddPoint& m) {
        if (c.role) growth->AddPoint(c, m.skillId);
    });
    server.OnTick([growth] { growth->Tick(); });
    server.On<net::CsSkillBuyPoint>([growth](Client& c, net::CsSkillBuyPoint&) {
        if (c.role) growth->BuyPoint(c);
    });
    server.On<net::CsAwakeInfo>([growth](Client& c, net::CsAwakeInfo&) {
        if (c.role) growth->SendAwake(c);
    });
    server.On<net::CsAwakeSkillOpen>([growth](Client& c, net::CsAwakeSkillOpen& m) {
        if (c.role) growth->OpenPoint(c, m.id);
    });
    server.On<net::CsNpcPerfusion>([growth](Client& c, net::CsNpcPerfusion& m) {
        if (c.role) growth->Perfuse(c, m.npcId);
    });
    server.On<net::CsNpcActive>([growth](Client& c, net::CsNpcActive& m) {
        if (c.role) growth->Activate(c, m.npcId, m.active);
    });
}

}  // namespace devserver
