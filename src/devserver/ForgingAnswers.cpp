// Equipment growth on the development server: the insoul (clicks reported in batches), the weapon star-up, the
// decompose, the soul roll and its choice, the sublimation into a suit and its clearing. Each request is checked
// against the role's bag, gold and the sample tables here; the items' growth is kept in the bag's records (the
// bag's answers), the rolled souls in the role's state ("forging"). A refused request answers with its code.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using Price = std::vector<std::pair<int32_t, int32_t>>;  // item type (1 gold) -> count

struct InsoulRow {
    int64_t exp = 0, lingshi = 0, gold = 0, expOne = 0;
};
struct WeaponRow {
    int32_t elementId = 0, debrisId = 0;
    std::vector<int32_t> debrisNum;  // by star: what raising from that star costs
};
struct PropRow {
    std::string kind;
    int32_t subType = 0, quality = 0, decompose = 0;
    bool sublimation = false, soulable = false;
};
struct SuitRow {
    int32_t id = 0, drawingId = 0, prevSuitId = 0;
    Price costs, clearCosts;
};

struct Tables {
    std::vector<InsoulRow> insoul;
    std::map<int32_t, WeaponRow> weapons;
    std::map<int32_t, PropRow> props;
    std::vector<SuitRow> suits;  // table order
    std::map<int32_t, Price> soulCosts, discardCosts, compounds;
    std::vector<int32_t> souls;  // soul IDs in table order

    const PropRow* Prop(int32_t id) const {
        const auto it = props.find(id);
        return it == props.end() ? nullptr : &it->second;
    }
    const SuitRow* Suit(int32_t id) const {
        for (const auto& s : suits)
            if (s.id == id) return &s;
        return nullptr;
    }
};

bool Read(const std::string& folder, const char* file, pugi::xml_document& doc) {
    return !folder.empty() && doc.load_file((folder + "/bundles/data/" + file).c_str());
}

Price ReadPrice(const pugi::xml_node& item, const char* field) {
    Price p;
    for (const auto& m : item.child(field).children())
        p.push_back({m.attribute("itemId").as_int(), m.attribute("count").as_int()});
    return p;
}

bool Truth(const pugi::xml_attribute& a) {
    const std::string v = a.as_string();
    return v == "true" || v == "True" || v == "1";
}

Tables Load(const std::string& folder) {
    Tables t;
    pugi::xml_document doc;
    if (Read(folder, "config_insouls.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.insoul.push_back({i.attribute("exp").as_llong(), i.attribute("lingshi").as_llong(),
                                i.attribute("gold").as_llong(), i.attribute("exp_one").as_llong()});
    if (Read(folder, "config_weaponattributes.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            WeaponRow w{i.attribute("elementId").as_int(), i.attribute("debrisId").as_int(), {}};
            // The levels in the table's list form: "quality" elements in a "qualitys" wrapper.
            for (const auto& q : i.child("qualitys").children("quality"))
                w.debrisNum.push_back(q.attribute("debrisNum").as_int());
            t.weapons[i.attribute("ID").as_int()] = w;
        }
    if (Read(folder, "config_propiteminfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.props[i.attribute("ID").as_int()] = {
                i.attribute("itemType").as_string(), i.attribute("subType").as_int(),   i.attribute("quality").as_int(),
                i.attribute("decompose").as_int(),   Truth(i.attribute("sublimation")), Truth(i.attribute("soulable"))};
    if (Read(folder, "config_suitinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.suits.push_back({i.attribute("ID").as_int(), i.attribute("drawingId").as_int(),
                               i.attribute("prevSuitId").as_int(), ReadPrice(i, "costs"), ReadPrice(i, "clearCosts")});
    if (Read(folder, "config_soulcosts.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.soulCosts[i.attribute("ID").as_int()] = ReadPrice(i, "costs");
    if (Read(folder, "config_soulinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            t.souls.push_back(i.attribute("ID").as_int());
            t.discardCosts[i.attribute("ID").as_int()] = ReadPrice(i, "discardCosts");
        }
    if (Read(folder, "config_compounds.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.compounds[i.attribute("ID").as_int()] = ReadPrice(i, "items");
    return t;
}

// Failure codes, shared by the answers.
enum Code : int8_t { kOk = 0, kNoItem = 1, kNotAllowed = 2, kNoGold = 3, kNoMaterials = 4, kTopLevel = 5 };

class ForgingServer {
public:
    explicit ForgingServer(GameServer& server) : m_server(server), m_tables(Load(server.dataFolder())) {}

    std::optional<BagItem> Held(Client& c, uint64_t id) {
        for (const auto& h : BagItems(m_server, c))
            if (h.id == id && h.num > 0) return h;
        return std::nullopt;
    }
    uint32_t Count(Client& c, int32_t type) {
        uint64_t n = 0;
        for (const auto& h : BagItems(m_server, c))
            if (h.type == type && !h.worn) n += h.num;
        return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX));
    }
    bool Affords(Client& c, const Price& price) {
        std::map<int32_t, int64_t> need;
        for (const auto& [type, count] : price)
            if (count > 0) need[type] += count;
        for (const auto& [type, count] : need) {
            if (type == 1 ? c.role->coin < count : type == 2 ? c.role->diamond < count : Count(c, type) < count)
                return false;
        }
        return true;
    }
    // Pays a price already checked by Affords (diamonds are not used by these prices and refuse).
    bool Pay(Client& c, const Price& price) {
        if (!Affords(c, price)) return false;
        for (const auto& [type, count] : price) {
            if (count <= 0) continue;
            if (type == 1) PayGold(m_server, c, count);
            else if (type != 2) TakeBagItems(m_server, c, static_cast<uint16_t>(type), static_cast<uint32_t>(count));
        }
        return true;
    }

    // Up to `times` clicks from the stored level: each costs the row's gold and stones and gives its experience; a
    // click that completes the level raises it by one. All clicks are checked before any is paid.
    void Growth(Client& c, const net::CsEquipWeaponGrowth& m) {
        auto r = Make<net::ScEquipWeaponGrowth>();
        r->weaponUId = m.weaponUId;
        auto item = Held(c, m.weaponUId);
        const auto* prop = item ? m_tables.Prop(item->type) : nullptr;
        const auto weapon = item ? m_tables.weapons.find(item->type) : m_tables.weapons.end();
        if (!item || !prop || prop->kind != "Weapon" || weapon == m_tables.weapons.end()) r->result = kNoItem;
        else if (m.times == 0) r->result = kNotAllowed;
        int64_t gold = 0, stones = 0;
        uint32_t level = item ? item->level : 0;
        int64_t expr = item ? item->expr : 0;
        for (uint32_t i = 0; r->result == kOk && i < m.times; ++i) {
            if (level + 1 >= m_tables.insoul.size()) {
                r->result = kTopLevel;
                break;
            }
            const auto& row = m_tables.insoul[level];
            gold += row.gold;
            stones += row.lingshi;
            expr += row.expOne;
            if (expr >= row.exp) {
                expr = std::max<int64_t>(0, expr - row.exp);
                ++level;
            }
        }
        if (r->result == kOk && gold > c.role->coin) r->result = kNoGold;
        if (r->result == kOk && stones > Count(c, weapon->second.elementId)) r->result = kNoMaterials;
        if (r->result == kOk) {
            PayGold(m_server, c, gold);
            TakeBagItems(m_server, c, static_cast<uint16_t>(weapon->second.elementId), static_cast<uint32_t>(stones));
            item->level = level;
            item->expr = static_cast<uint32_t>(std::min<int64_t>(expr, UINT32_MAX));
            SetBagItemGrowth(m_server, c, *item, false);
            r->level = static_cast<uint8_t>(level);
            r->curLvExpr = item->expr;
        } else if (item) {
            r->level = static_cast<uint8_t>(item->level);
            r->curLvExpr = item->expr;
        }
        c.Send(*r);
        m_server.Note("insoul " + std::to_string(m.weaponUId) + " x" + std::to_string(m.times) + ": " +
                      std::to_string(r->result));
    }

    // One star for the weapon's debris of its current star.
    void StarUp(Client& c, uint64_t id) {
        auto r = Make<net::ScEquipWeaponEvolved>();
        r->weaponUId = id;
        auto item = Held(c, id);
        const auto weapon = item ? m_tables.weapons.find(item->type) : m_tables.weapons.end();
        // Stars count from 1: star s costs the debris of level s and the last level has no next star. A record of
        // star 0 is at its first star.
        const uint32_t star = item ? std::max<uint32_t>(item->star, 1) : 0;
        if (!item || weapon == m_tables.weapons.end()) r->result = kNoItem;
        else if (star >= weapon->second.debrisNum.size() || weapon->second.debrisId <= 0) r->result = kTopLevel;
        const int32_t need = r->result == kOk ? std::max(0, weapon->second.debrisNum[star - 1]) : 0;
        if (r->result == kOk && !Pay(c, {{weapon->second.debrisId, need}})) r->result = kNoMaterials;
        if (r->result == kOk) {
            item->star = star + 1;
            SetBagItemGrowth(m_server, c, *item, false);
        }
        c.Send(*r);
        m_server.Note("star-up " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // The stones an item's insoul took: each level below its own in full, as the clicks that reached it, and the
    // clicks of its level so far.
    int64_t SoulBack(const BagItem& item) const {
        const auto& rows = m_tables.insoul;
        const std::size_t level = std::min<std::size_t>(item.level, rows.size());
        int64_t carry = 0, stones = 0;
        for (std::size_t i = 0; i < level; ++i) {
            const auto& row = rows[i];
            if (row.expOne == 0) continue;
            const auto actions =
                static_cast<int64_t>(std::ceil(static_cast<float>(row.exp - carry) / static_cast<float>(row.expOne)));
            carry += actions * row.expOne - row.exp;
            stones += actions * row.lingshi;
        }
        if (level < rows.size() && rows[level].expOne != 0)
            stones += rows[level].lingshi * ((static_cast<int64_t>(item.expr) - carry) / rows[level].expOne);
        return stones;
    }

    // Each listed stack is checked (held, not worn, not locked, decomposable, enough of it) before any is taken.
    void Decompose(Client& c, const net::CsItemDecompose& m) {
        auto r = Make<net::ScItemDecompose>();
        std::map<uint64_t, uint32_t> taken;
        std::map<int32_t, int64_t> given;
        for (const auto& pair : m.composeArr) {
            const auto item = pair ? Held(c, pair->id) : std::nullopt;
            const auto* prop = item ? m_tables.Prop(item->type) : nullptr;
            if (!item || !prop || pair->count == 0) r->result = kNoItem;
            else if (item->worn || item->lock != 0 || prop->decompose < 1) r->result = kNotAllowed;
            else if ((taken[pair->id] += pair->count) > item->num) r->result = kNoMaterials;
            if (r->result != kOk) break;
            const auto recipe = m_tables.compounds.find(prop->decompose);
            if (recipe != m_tables.compounds.end())
                for (const auto& [type, count] : recipe->second)
                    if (count > 0 && m_tables.Prop(type)) given[type] += int64_t{count} * pair->count;
            // An insouled weapon gives back the stones its insoul took, as the client's preview counts them.
            if (const auto weapon = m_tables.weapons.find(item->type);
                weapon != m_tables.weapons.end() && m_tables.Prop(weapon->second.elementId))
                if (const int64_t stones = SoulBack(*item); stones > 0)
                    given[weapon->second.elementId] += stones * pair->count;
        }
        if (m.composeArr.empty()) r->result = kNoItem;
        if (r->result == kOk) {
            for (const auto& [id, n] : taken) TakeBagItem(m_server, c, id, n);
            std::vector<std::pair<uint16_t, uint32_t>> gifts;
            for (const auto& [type, count] : given) {
                const auto n = static_cast<uint32_t>(std::min<int64_t>(count, UINT32_MAX));
                if (type == 1) GiveMoney(m_server, c, n, 0);
                else gifts.push_back({static_cast<uint16_t>(type), n});
                auto p = Make<net::PItem2>();
                p->itemTypeId = static_cast<uint16_t>(type);
                p->num = n;
                r->items.push_back(p);
            }
            GiveBagItems(m_server, c, gifts);
        }
        c.Send(*r);
        m_server.Note("decompose: " + std::to_string(r->result));
    }

    // A roll gives the role's next soul of the table (the rolled souls wait for the choice in the role's state).
    void Soul(Client& c, uint64_t id) {
        auto r = Make<net::ScEquipSoul>();
        const auto item = Held(c, id);
        const auto* prop = item ? m_tables.Prop(item->type) : nullptr;
        const auto cost = prop ? m_tables.soulCosts.find(prop->quality) : m_tables.soulCosts.end();
        if (!item || !prop) r->result = kNoItem;
        else if (!prop->soulable || cost == m_tables.soulCosts.end() || m_tables.souls.empty()) r->result = kNotAllowed;
        else if (!Pay(c, cost->second)) r->result = kNoGold;
        if (r->result == kOk) {
            auto souls = LoadSouls(c);
            auto& [kept, rolled] = souls[id];
            const auto at = std::find(m_tables.souls.begin(), m_tables.souls.end(), kept);
            rolled = at == m_tables.souls.end() || at + 1 == m_tables.souls.end() ? m_tables.souls.front() : *(at + 1);
            SaveSouls(c, souls);
            r->soulAttr = SoulRecord(rolled);
            // The item's record, with the roll waiting for the choice, reaches the client before the answer.
            SetBagItemGrowth(m_server, c, *item, true);
        }
        c.Send(*r);
        m_server.Note("soul roll " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // Keeping the new soul is free; keeping the old one costs the old soul's discard price.
    void SoulChoice(Client& c, uint64_t id, bool apply) {
        auto r = Make<net::ScEquipSoulComfirm>();
        auto souls = LoadSouls(c);
        const auto it = souls.find(id);
        if (!Held(c, id) || it == souls.end() || it->second.second == 0) r->result = kNoItem;
        else if (!apply) {
            const auto price = m_tables.discardCosts.find(it->second.first);
            if (price != m_tables.discardCosts.end() && !Pay(c, price->second)) r->result = kNoGold;
        }
        if (r->result == kOk) {
            if (apply) it->second.first = it->second.second;
            it->second.second = 0;
            SaveSouls(c, souls);
            if (const auto item = Held(c, id)) SetBagItemGrowth(m_server, c, *item, true);
        }
        c.Send(*r);
        m_server.Note("soul choice " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // The drawing must belong to the suit that follows the item's: the first suit of the table whose previous suit
    // is the item's, with that drawing.
    void Sublimate(Client& c, uint64_t id, uint64_t drawingId) {
        auto r = Make<net::ScSublimationExcute>();
        auto item = id == 0 ? std::nullopt : Held(c, id);
        const auto drawing = drawingId == 0 ? std::nullopt : Held(c, drawingId);
        const auto* prop = item ? m_tables.Prop(item->type) : nullptr;
        const SuitRow* next = nullptr;
        if (item && drawing)
            for (const auto& s : m_tables.suits)
                if (s.prevSuitId == static_cast<int32_t>(item->suit)) {
                    next = &s;
                    break;
                }
        if (!item || !prop || !drawing) r->result = kNoItem;
        else if (!prop->sublimation || !next || next->drawingId != drawing->type || drawing->worn)
            r->result = kNotAllowed;
        else if (!Affords(c, next->costs)) r->result = kNoMaterials;
        if (r->result == kOk) {
            Pay(c, next->costs);
            TakeBagItem(m_server, c, drawing->id, 1);
            r->prevSuitId = static_cast<int32_t>(item->suit);
            item->suit = static_cast<uint32_t>(next->id);
            SetBagItemGrowth(m_server, c, *item, true);
        }
        c.Send(*r);
        m_server.Note("sublimation " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    void ClearSuit(Client& c, uint64_t id) {
        auto r = Make<net::ScSublimationClear>();
        auto item = Held(c, id);
        const auto* suit = item ? m_tables.Suit(static_cast<int32_t>(item->suit)) : nullptr;
        if (!item) r->result = kNoItem;
        else if (!suit) r->result = kNotAllowed;
        else if (!Pay(c, suit->clearCosts)) r->result = kNoGold;
        if (r->result == kOk) {
            r->prevSuitId = static_cast<int32_t>(item->suit);
            item->suit = 0;
            SetBagItemGrowth(m_server, c, *item, true);
        }
        c.Send(*r);
        m_server.Note("suit clear " + std::to_string(id) + ": " + std::to_string(r->result));
    }

    // The item's soul in force and its roll waiting for the choice, as its record carries them; none without.
    std::shared_ptr<net::PSoulAttrEx> ItemSoul(Client& c, uint64_t id) {
        const auto souls = LoadSouls(c);
        const auto it = souls.find(id);
        if (it == souls.end() || (it->second.first == 0 && it->second.second == 0)) return nullptr;
        auto ex = Make<net::PSoulAttrEx>();
        ex->attr = SoulRecord(it->second.first);
        ex->activeAttr = SoulRecord(it->second.second);
        return ex;
    }

private:
    // Every soul of the sample rolls at the middle of the range; none for soul 0.
    static std::shared_ptr<net::PSoulAttr> SoulRecord(int32_t soulId) {
        if (soulId == 0) return nullptr;
        auto soul = Make<net::PSoulAttr>();
        soul->soulId = soulId;
        soul->myriadRate = 5000;
        return soul;
    }

    // item -> (soul kept, soul rolled and waiting; 0 none); one "item kept rolled" a line.
    using Souls = std::map<uint64_t, std::pair<int32_t, int32_t>>;
    Souls LoadSouls(Client& c) {
        Souls souls;
        std::istringstream in(m_server.store().LoadState(c.role->roleId, "forging").value_or(""));
        uint64_t id = 0;
        int32_t kept = 0, rolled = 0;
        while (in >> id >> kept >> rolled) souls[id] = {kept, rolled};
        return souls;
    }
    void SaveSouls(Client& c, const Souls& souls) {
        std::ostringstream out;
        for (const auto& [id, s] : souls) out << id << ' ' << s.first << ' ' << s.second << '\n';
        m_server.store().SaveState(c.role->roleId, "forging", out.str());
    }

    GameServer& m_server;
    Tables m_tables;
};

}  // namespace

void RegisterForgingAnswers(GameServer& server) {
    auto f = std::make_shared<ForgingServer>(server);
    const std::weak_ptr<ForgingServer> weak = f;
    SetItemSouls(server, [weak](Client& c, uint64_t id) {
        const auto forging = weak.lock();
        return forging && c.role ? forging->ItemSoul(c, id) : nullptr;
    });
    server.On<net::CsEquipWeaponGrowth>([f](Client& c, net::CsEquipWeaponGrowth& m) {
        if (c.role) f->Growth(c, m);
    });
    server.On<net::CsEquipWeaponEvolved>([f](Client& c, net::CsEquipWeaponEvolved& m) {
        if (c.role) f->StarUp(c, m.weaponUId);
    });
    server.On<net::CsItemDecompose>([f](Client& c, net::CsItemDecompose& m) {
        if (c.role) f->Decompose(c, m);
    });
    server.On<net::CsEquipSoul>([f](Client& c, net::CsEquipSoul& m) {
        if (c.role) f->Soul(c, m.itemId);
    });
    server.On<net::CsEquipSoulComfirm>([f](Client& c, net::CsEquipSoulComfirm& m) {
        if (c.role) f->SoulChoice(c, m.itemId, m.isApply);
    });
    server.On<net::CsSublimationExcute>([f](Client& c, net::CsSublimationExcute& m) {
        if (c.role) f->Sublimate(c, m.itemId, m.drawingId);
    });
    server.On<net::CsSublimationClear>([f](Client& c, net::CsSublimationClear& m) {
        if (c.role) f->ClearSuit(c, m.itemId);
    });
}

}  // namespace devserver
