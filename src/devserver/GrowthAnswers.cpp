// Skills and awakening on the development server: each role's skill points, purchases, skill levels and
// awakening masks (its state "growth"), answered by the skill and awakening tables of the sample
// content. The skill list also names every activated awakening point at level 1, as the fights read the points from
// the role's skills.
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr uint16_t kStartPoints = 5;
constexpr int8_t kMaxBuys = 10;
constexpr int64_t kPointPrice = 100;  // gold per bought point, times the purchases made so far plus one

struct SkillRow {
    int32_t proto = 0, unLockLv = 0;
};
struct LevelRow {
    int32_t skill = 0, level = 0, sp = 0, gold = 0, needLv = 0;
};
struct PointRow {
    int32_t type = 0, layer = 0, index = 0, dependId = 0, dependlv = 0, costItem = 0, costCount = 0;
};

struct Tables {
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
    std::map<int32_t, uint8_t> levels;               // skill → level
    std::map<int32_t, std::vector<uint16_t>> masks;  // tree → a mask per layer
};

// "points P buys B", then "skill ID LEVEL" and "tree T M0 M1 ..." lines; a line that does not read is dropped.
std::string Write(const Growth& g) {
    std::ostringstream out;
    out << "points " << g.points << " buys " << static_cast<int>(g.buys) << "\n";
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

    Growth Load(Client& c) {
        Growth g;
        if (const auto text = m_server.store().LoadState(c.role->roleId, "growth")) g = Read(*text);
        // The class's skills the role does not hold yet: unlearned when they ask a level, else at level 1.
        for (const auto& [id, row] : m_tables.skills)
            if (row.proto == c.role->proto && !g.levels.count(id)) g.levels[id] = row.unLockLv >= 1 ? 0 : 1;
        return g;
    }
    void Save(Client& c, const Growth& g) { m_server.store().SaveState(c.role->roleId, "growth", Write(g)); }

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
        auto m = Make<net::ScSkillInfo>();
        m->skillPoint = g.points;
        m->buyTimes = g.buys;
        for (const auto& [id, level] : g.levels) m->skills.push_back(Skill(id, level));
        for (const auto& [id, row] : m_tables.points)
            if (Activated(g, id)) m->skills.push_back(Skill(id, 1));
        c.Send(*m);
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

    void BuyPoint(Client& c) {
        Growth g = Load(c);
        auto r = Make<net::ScSkillBuyPoint>();
        r->times = g.buys;
        r->curSkillPoint = g.points;
        if (g.buys >= kMaxBuys) {
            r->result = 2;
        } else if (!Pay(c, kPointPrice * (g.buys + 1))) {
            r->result = 1;
        } else {
            ++g.buys;
            ++g.points;
            Save(c, g);
            r->result = 0;
            r->times = g.buys;
            r->curSkillPoint = g.points;
        }
        c.Send(*r);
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

    // 1 no such point, 2 prerequisite or level missing, 3 already open, 4 price not met.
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
        } else if (p->second.costCount > 0 && !(p->second.costItem == 1 && Pay(c, p->second.costCount))) {
            r->result = 4;  // only gold prices are kept here
        } else {
            auto& masks = g.masks[p->second.type];
            if (masks.size() <= static_cast<std::size_t>(p->second.layer))
                masks.resize(static_cast<std::size_t>(p->second.layer) + 1, 0);
            masks[static_cast<std::size_t>(p->second.layer)] |= static_cast<uint16_t>(1u << p->second.index);
            Save(c, g);
            r->result = 0;
        }
        c.Send(*r);
    }

private:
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

    GameServer& m_server;
    Tables m_tables;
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
    server.On<net::CsSkillBuyPoint>([growth](Client& c, net::CsSkillBuyPoint&) {
        if (c.role) growth->BuyPoint(c);
    });
    server.On<net::CsAwakeInfo>([growth](Client& c, net::CsAwakeInfo&) {
        if (c.role) growth->SendAwake(c);
    });
    server.On<net::CsAwakeSkillOpen>([growth](Client& c, net::CsAwakeSkillOpen& m) {
        if (c.role) growth->OpenPoint(c, m.id);
    });
}

}  // namespace devserver
