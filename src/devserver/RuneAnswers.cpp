// The runes on the development server: they live in the role's bag (the bag's answers wear them and take them
// off); here they are enhanced by swallowing other runes and starred up by the rune level and star tables of the
// sample content and the server's settings, and the role's rune history is kept in its state ("runes"). A new
// role is given a first set of runes once. Every check (ownership, levels, caps, gold) is the server's own.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The runes a new role starts with: one of each slot of the first suit, two more of slot One, one of the second.
const std::vector<std::pair<uint16_t, uint32_t>> kFirstRunes = {{40101, 1}, {40102, 1}, {40103, 1},
                                                                {40104, 1}, {40105, 1}, {40106, 1},
                                                                {40101, 1}, {40101, 1}, {40201, 1}};
// What a star-up spends: runes of the same star.
constexpr std::size_t kStarMaterials = 4;

struct RuneRow {
    int32_t slot = 0;
    uint32_t swallowedExpr = 0;
};

struct RuneTables {
    std::map<uint16_t, RuneRow> runes;
    std::map<uint32_t, int64_t> levels;  // level -> total experience
    std::map<uint32_t, uint32_t> caps;   // star -> highest level
    const RuneRow* Rune(uint16_t type) const {
        const auto it = runes.find(type);
        return it == runes.end() ? nullptr : &it->second;
    }
};

RuneTables LoadRuneTables(const std::string& folder) {
    RuneTables t;
    if (folder.empty()) return t;
    pugi::xml_document doc;
    const auto read = [&](const char* file) { return doc.load_file((folder + "/bundles/data/" + file).c_str()); };
    if (read("config_propiteminfos.xml"))
        for (const auto& i : doc.child("config").children("item")) {
            const std::string kind = i.attribute("itemType").as_string();
            const int id = i.attribute("ID").as_int();
            if ((kind == "Rune" || kind == "4") && id > 0 && id <= 0xFFFF)
                t.runes[static_cast<uint16_t>(id)] = {i.attribute("subType").as_int(),
                                                      i.attribute("swallowedExpr").as_uint()};
        }
    if (read("config_levelexpinfos.xml"))
        for (const auto& i : doc.child("config").children("item"))
            if (i.attribute("ID").as_int() >= 0) t.levels[i.attribute("ID").as_uint()] = i.attribute("exp").as_uint();
    if (read("config_upstarinfos.xml"))
        for (const auto& i : doc.child("config").children("item"))
            if (i.attribute("ID").as_int() >= 0) t.caps[i.attribute("ID").as_uint()] = i.attribute("Lv").as_uint();
    return t;
}

// The role's state: whether its first runes were given, and the rune types it ever owned in the order first met.
struct RuneState {
    bool given = false;
    std::vector<uint16_t> history;
};

std::string Write(const RuneState& s) {
    std::ostringstream out;
    out << "given " << (s.given ? 1 : 0) << "\nhistory";
    for (uint16_t t : s.history) out << ' ' << t;
    out << "\n";
    return out.str();
}

std::optional<RuneState> Parse(const std::string& text) {
    RuneState s;
    std::istringstream in(text);
    std::string word;
    int given = 0;
    if (!(in >> word >> given) || word != "given" || !(in >> word) || word != "history") return std::nullopt;
    s.given = given != 0;
    uint32_t type = 0;
    while (in >> type)
        if (type > 0 && type <= 0xFFFF) s.history.push_back(static_cast<uint16_t>(type));
    return s;
}

class RuneServer {
public:
    explicit RuneServer(GameServer& server)
        : m_server(server), m_tables(LoadRuneTables(server.dataFolder())), m_settings(ServerSettings()) {
        if (m_tables.runes.empty() || m_tables.levels.empty() || m_tables.caps.empty())
            m_server.Note("no rune tables: rune growth is refused");
    }

    RuneState Load(Client& c) {
        const auto text = m_server.store().LoadState(c.role->roleId, "runes");
        if (text)
            if (auto s = Parse(*text)) return *s;
        if (text) m_server.Note("the runes of role " + std::to_string(c.role->roleId) + " did not read");
        return {};
    }
    void Save(Client& c, const RuneState& s) { m_server.store().SaveState(c.role->roleId, "runes", Write(s)); }

    void GiveFirstRunes(Client& c) {
        RuneState s = Load(c);
        if (s.given || m_tables.runes.empty()) return;
        s.given = true;
        Save(c, s);
        GiveBagItems(m_server, c, kFirstRunes);
        // The last first rune starts at its star's level cap, so a new role can try the star-up.
        const auto held = BagRunes(m_server, c);
        const auto last = std::find_if(held.rbegin(), held.rend(),
                                       [](const BagItem& r) { return r.type == kFirstRunes.back().first; });
        if (last == held.rend()) return;
        const auto cap = m_tables.caps.find(std::max(1u, last->star));
        if (cap == m_tables.caps.end() || last->level >= cap->second) return;
        BagItem capped = *last;
        capped.star = cap->first;
        capped.level = cap->second;
        capped.expr = 0;
        GrowBagRune(m_server, c, capped, {});
    }

    // The rune types the role owns now join its history: on entering, before runes are spent, and when asked.
    RuneState Remember(Client& c) {
        RuneState s = Load(c);
        bool added = false;
        for (const auto& r : BagRunes(m_server, c))
            if (std::find(s.history.begin(), s.history.end(), r.type) == s.history.end()) {
                s.history.push_back(r.type);
                added = true;
            }
        if (added) Save(c, s);
        return s;
    }

    void History(Client& c) {
        const RuneState s = Remember(c);
        auto reply = Make<net::ScHistoryRunes>();
        reply->runes = s.history;
        c.Send(*reply);
    }

    // 1 no such rune or a material that cannot be spent, 2 at its level cap, 3 too little gold, 4 no tables.
    void Enhance(Client& c, const net::CsEquipRuneEnhance& m) {
        auto reply = Make<net::ScEquipRuneEnhance>();
        Remember(c);
        const auto held = BagRunes(m_server, c);
        const BagItem* rune = Find(held, m.enhanceId);
        const auto materials = Materials(held, m.enhanceId, m.swallowedIdList);
        const auto& settings = m_settings;
        std::optional<BagItem> grown;
        int64_t gold = 0;
        if (m_tables.levels.empty() || m_tables.caps.empty()) reply->result = 4;
        else if (!rune || !materials || materials->empty()) reply->result = 1;
        if (reply->result == 0) {
            const auto capLevel = m_tables.caps.find(rune->star);
            const auto capExp = capLevel == m_tables.caps.end() ? std::nullopt : LevelExp(rune->type, capLevel->second);
            const auto own = LevelExp(rune->type, rune->level);
            if (!capExp || !own) {
                reply->result = 2;
            } else {
                const int64_t current = *own + rune->expr;
                int64_t gained = 0;
                for (const BagItem* mat : *materials) gained += SwallowExp(*mat);
                const int64_t total = std::min(current + gained, *capExp);
                if (total <= current) reply->result = 2;
                const float perPoint = settings->rune_upLv.size() > 1 ? settings->rune_upLv[1] : 0.0f;
                // Priced as the client shows it: all the materials give, in single precision, truncated.
                const float cost = perPoint * static_cast<float>(gained);
                gold = !(cost > 0.0f) ? 0 : cost >= 4294967296.0f ? 4294967295 : static_cast<int64_t>(cost);
                if (reply->result == 0) {
                    grown = *rune;
                    grown->level = LevelOf(rune->type, total, capLevel->second);
                    grown->expr = static_cast<uint32_t>(total - LevelExp(rune->type, grown->level).value_or(total));
                }
            }
        }
        if (reply->result == 0 && !PayGold(m_server, c, gold)) reply->result = 3;
        if (reply->result == 0 && !GrowBagRune(m_server, c, *grown, Ids(*materials))) reply->result = 1;
        c.Send(*reply);
        m_server.Note("rune enhance " + std::to_string(m.enhanceId) + ": " + std::to_string(reply->result));
    }

    // 1 no such rune, 2 not at its level cap, 3 at the last star, 4 not four spendable runes of its star, 5 too
    // little gold, 7 no tables.
    void Evolve(Client& c, const net::CsEquipRuneEvolved& m) {
        auto reply = Make<net::ScEquipRuneEvolved>();
        Remember(c);
        const auto held = BagRunes(m_server, c);
        const BagItem* rune = Find(held, m.evolvedId);
        const auto materials = Materials(held, m.evolvedId, m.swallowedIdList);
        const auto& settings = m_settings;
        const auto cap = rune ? m_tables.caps.find(rune->star) : m_tables.caps.end();
        if (m_tables.caps.empty()) reply->result = 7;
        else if (!rune) reply->result = 1;
        else if (cap == m_tables.caps.end() || rune->level < cap->second) reply->result = 2;
        else if (!m_tables.caps.count(rune->star + 1)) reply->result = 3;
        else if (!materials || materials->size() != kStarMaterials ||
                 std::any_of(materials->begin(), materials->end(),
                             [&](const BagItem* r) { return r->star != rune->star; }))
            reply->result = 4;
        std::shared_ptr<net::PPrice> price;
        if (reply->result == 0 && rune->star >= 1 && rune->star <= settings->rune_upStar.size())
            price = settings->rune_upStar[rune->star - 1];
        if (reply->result == 0 && price && price->itemTypeId == 1 && !PayGold(m_server, c, price->price))
            reply->result = 5;
        else if (reply->result == 0 && price && price->itemTypeId != 1 &&
                 !TakeBagItems(m_server, c, price->itemTypeId, price->price))
            reply->result = 5;
        if (reply->result == 0) {
            BagItem grown = *rune;
            grown.star += 1;
            if (!GrowBagRune(m_server, c, grown, Ids(*materials))) reply->result = 1;
        }
        c.Send(*reply);
        m_server.Note("rune star-up " + std::to_string(m.evolvedId) + ": " + std::to_string(reply->result));
    }

private:
    static const BagItem* Find(const std::vector<BagItem>& held, uint64_t id) {
        for (const auto& r : held)
            if (r.id == id) return &r;
        return nullptr;
    }
    static std::vector<uint64_t> Ids(const std::vector<const BagItem*>& runes) {
        std::vector<uint64_t> ids;
        for (const BagItem* r : runes) ids.push_back(r->id);
        return ids;
    }
    // The runes a request names as material: each held, unworn, unlocked, not the grown rune and named once; none
    // when any is not.
    std::optional<std::vector<const BagItem*>> Materials(const std::vector<BagItem>& held, uint64_t target,
                                                         const std::vector<uint64_t>& ids) const {
        std::vector<const BagItem*> found;
        std::set<uint64_t> named;
        for (uint64_t id : ids) {
            const BagItem* r = Find(held, id);
            if (!r || r->worn || r->lock != 0 || id == target || !named.insert(id).second || !m_tables.Rune(r->type))
                return std::nullopt;
            found.push_back(r);
        }
        return found;
    }
    // The total experience of a level in the rune type's table (the base one scaled by the type's rate).
    std::optional<int64_t> LevelExp(uint16_t type, uint32_t level) const {
        const auto it = m_tables.levels.find(level);
        if (it == m_tables.levels.end()) return std::nullopt;
        return static_cast<int64_t>(static_cast<float>(it->second) * Rate(type));
    }
    float Rate(uint16_t type) const {
        for (const auto& r : m_settings->runeRate)
            if (r && r->runeTypeId == type) return r->rate;
        return 1.0f;
    }
    // The highest level whose experience the total reaches, up to the cap.
    uint32_t LevelOf(uint16_t type, int64_t total, uint32_t cap) const {
        uint32_t reached = 0;
        for (const auto& [level, exp] : m_tables.levels)
            if (level <= cap && LevelExp(type, level).value_or(total + 1) <= total) reached = std::max(reached, level);
        return reached;
    }
    // What swallowing a rune gives: its item's experience and a share of its own, by the base table.
    int64_t SwallowExp(const BagItem& r) const {
        const auto* row = m_tables.Rune(r.type);
        const auto level = m_tables.levels.find(r.level);
        if (!row || level == m_tables.levels.end()) return 0;
        const float share = static_cast<float>(level->second + r.expr) * m_settings->baseStarSwallowed;
        return static_cast<int64_t>(static_cast<float>(row->swallowedExpr) + share);
    }

    GameServer& m_server;
    RuneTables m_tables;
    std::shared_ptr<net::ScSystemSetting> m_settings;  // the settings the server announces
};

}  // namespace

void RegisterRuneAnswers(GameServer& server) {
    auto runes = std::make_shared<RuneServer>(server);
    server.OnEnter([runes](Client& c) {
        if (!c.role) return;
        runes->GiveFirstRunes(c);
        runes->Remember(c);
    });
    server.On<net::CsHistoryRunes>([runes](Client& c, net::CsHistoryRunes&) {
        if (c.entered && c.role) runes->History(c);
    });
    server.On<net::CsEquipRuneEnhance>([runes](Client& c, net::CsEquipRuneEnhance& m) {
        if (c.entered && c.role) runes->Enhance(c, m);
    });
    server.On<net::CsEquipRuneEvolved>([runes](Client& c, net::CsEquipRuneEvolved& m) {
        if (c.entered && c.role) runes->Evolve(c, m);
    });
}

}  // namespace devserver
