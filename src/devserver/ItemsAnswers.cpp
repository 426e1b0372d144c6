// The bag on the development server: each role's item records in its state ("bag"), sent on entering the game and
// on request, worn and taken off, composed, strengthened, advanced and locked by the item tables of the sample
// content; a wanted card opens the emergency stage whose entry it pays, and a pack opens into its contents.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "devserver/TableXml.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The packs that open (useable props of these sub kinds).
constexpr int32_t kCoinBag = 3, kPropBag = 4;
// The attribute an insoul level raises.
constexpr uint16_t kElementAttack = 18;

// One held item as the server keeps it.
struct Held {
    uint64_t id = 0;
    uint16_t type = 0;
    uint32_t num = 0;
    bool worn = false;
    int32_t lock = 0;
    uint32_t strength = 0, strengthExpr = 0, advance = 0, level = 0, expr = 0, star = 0, suit = 0;
};

struct Bag {
    uint64_t nextId = 1;
    std::vector<Held> items;
    Held* Find(uint64_t id) {
        for (auto& h : items)
            if (h.id == id) return &h;
        return nullptr;
    }
};

// A held item as the other answers see it.
BagItem ViewOf(const Held& h) {
    return {h.id,           h.type,    h.num,   h.worn, h.lock, h.strength,
            h.strengthExpr, h.advance, h.level, h.expr, h.star, h.suit};
}

// The item tables of the sample content, read once when the answers are registered: only the columns the answers
// use, from the config tables' XML (enums by name or number).
// An attribute entry of an item or a growth row: 1 a fixed value, 2 a share of the item's own value.
struct Attribute {
    uint16_t id = 0;
    uint8_t type = 0;
    double value = 0;
};
struct ItemRow {
    std::string type;  // the item kind's name
    int32_t subType = 0;
    uint32_t swallowedExpr = 0;
    std::vector<std::pair<int32_t, int32_t>> contents;  // a pack's items (type, count), its preview list
    std::vector<Attribute> attributes;                  // a piece's own attributes
    float powerRate = 0;                                // a weapon's attack per power point, as a share
    int32_t suite = 0;                                  // a rune's suit
};
struct StrengthRow {
    std::string slot;
    int32_t level = 0, exp = 0, costNumber = 0;
    std::vector<Attribute> attributes;  // what reaching the level adds
};
struct AdvanceRow {
    std::string slot;
    int32_t level = 0, costNumber = 0;
    std::vector<std::pair<int32_t, uint32_t>> materials;
    std::vector<Attribute> attributes;  // what the advance adds to the piece's fixed attributes
};
struct Recipe {
    int32_t sourceTypeId = 0, sourceNum = 0, coin = 0;
    std::vector<std::pair<int32_t, int32_t>> items;
    int32_t ProductTypeId() const { return items.empty() ? 0 : items.front().first; }
};

// How a rune's random attribute grows with its level: 1 by growValue a level, 2 by a share growValue a level.
struct GrowRow {
    int32_t growType = 0;
    double growValue = 0;
    uint16_t attrId = 0;  // the attribute it adds to
};
// A rune suit's bonus while two or more of its runes are worn: 1 a fixed value, 2 a share of the role's own value.
struct SuitBonus {
    uint16_t attrId = 0;
    int32_t addType = 0;
    double value = 0;
};

struct Tables {
    std::map<int32_t, ItemRow> items;
    std::map<int32_t, GrowRow> grows;                        // by the random attribute's ID
    std::map<int32_t, std::vector<int32_t>> emergencyCosts;  // emergency task -> the item types of its entry cost
    std::vector<StrengthRow> strength;
    std::vector<AdvanceRow> advance;
    std::map<int32_t, Recipe> compounds;
    std::map<int32_t, std::vector<double>> grades;  // weapon -> the first attribute's value of each grade
    std::map<int32_t, SuitBonus> runeSuits;         // by suit
    std::vector<double> insoulElement;              // the element attack of each insoul level, from level 0

    const ItemRow* Item(int32_t id) const {
        const auto it = items.find(id);
        return it == items.end() ? nullptr : &it->second;
    }
};

// The names of the kinds and slots the answers tell apart, by number as well.
std::string KindName(std::string v) {
    static const std::map<std::string, std::string> numbers = {{"1", "Weapon"},     {"3", "FashionCloth"},
                                                               {"4", "Rune"},       {"6", "UseableProp"},
                                                               {"9", "HeadAvatar"}, {"10", "IntentyProp"}};
    const auto it = numbers.find(v);
    return it == numbers.end() ? v : it->second;
}
std::string SlotName(std::string v) {
    static const std::map<std::string, std::string> numbers = {{"1", "Weapon"}, {"2", "Gun"}, {"3", "Cloth"}};
    const auto it = numbers.find(v);
    return it == numbers.end() ? v : it->second;
}

bool ReadDocument(const std::string& folder, const std::string& file, pugi::xml_document& doc) {
    return doc.load_file((folder + "/bundles/data/" + file).c_str());
}

Attribute ReadAttribute(const pugi::xml_node& a) {
    return {static_cast<uint16_t>(a.attribute("id").as_uint()), static_cast<uint8_t>(a.attribute("type").as_uint()),
            a.attribute("value").as_double()};
}

Tables LoadTables(const std::string& folder) {
    Tables t;
    if (folder.empty()) return t;
    pugi::xml_document doc;
    if (ReadDocument(folder, "config_propiteminfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            ItemRow row{KindName(i.attribute("itemType").as_string()),
                        i.attribute("subType").as_int(),
                        i.attribute("swallowedExpr").as_uint(),
                        {},
                        {},
                        i.attribute("powerCovertRate").as_float()};
            Members(i, "attributes", [&](const pugi::xml_node& a) { row.attributes.push_back(ReadAttribute(a)); });
            Members(i, "previewItems", [&](const pugi::xml_node& m) {
                row.contents.push_back({m.attribute("itemId").as_int(), m.attribute("count").as_int()});
            });
            row.suite = i.attribute("suite").as_int();
            t.items[i.attribute("ID").as_int()] = std::move(row);
        }
    if (ReadDocument(folder, "config_intentifyequipinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            StrengthRow row{SlotName(i.attribute("type").as_string()),
                            i.attribute("level").as_int(),
                            i.attribute("exp").as_int(),
                            i.attribute("costNumber").as_int(),
                            {}};
            Members(i, "attributes", [&](const pugi::xml_node& a) { row.attributes.push_back(ReadAttribute(a)); });
            t.strength.push_back(std::move(row));
        }
    if (ReadDocument(folder, "config_growattributeinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.grows[i.attribute("ID").as_int()] = {i.attribute("growType").as_int(),
                                                   i.attribute("growValue").as_double(),
                                                   static_cast<uint16_t>(i.attribute("attrId").as_uint())};
    if (ReadDocument(folder, "config_runebuffinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.runeSuits[i.attribute("ID").as_int()] = {static_cast<uint16_t>(i.attribute("attrId").as_uint()),
                                                       i.attribute("addType").as_int(),
                                                       i.attribute("value").as_double()};
    if (ReadDocument(folder, "config_insouls.xml", doc))
        for (const auto& i : doc.child("config").children("item"))
            t.insoulElement.push_back(i.attribute("attribute").as_double());
    if (ReadDocument(folder, "config_weaponattributes.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            auto& grades = t.grades[i.attribute("ID").as_int()];
            for (const auto& q : i.child("qualitys").children("quality"))
                grades.push_back(q.child("attributes").child("attribute").attribute("value").as_double());
        }
    if (ReadDocument(folder, "config_evolveequipinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            AdvanceRow row{SlotName(i.attribute("type").as_string()),
                           i.attribute("level").as_int(),
                           i.attribute("costNumber").as_int(),
                           {},
                           {}};
            Members(i, "materials", [&](const pugi::xml_node& m) {
                row.materials.push_back({m.attribute("propId").as_int(), m.attribute("num").as_uint()});
            });
            Members(i, "attributes", [&](const pugi::xml_node& a) { row.attributes.push_back(ReadAttribute(a)); });
            t.advance.push_back(std::move(row));
        }
    if (ReadDocument(folder, "config_taskinfos.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            if (i.attribute("level").as_int() != 0) continue;  // level 0: the emergency stages
            // "item-count;..."
            std::vector<int32_t> types;
            std::istringstream in(i.attribute("cost").as_string());
            std::string entry;
            while (std::getline(in, entry, ';'))
                if (const auto dash = entry.find('-'); dash != std::string::npos && dash > 0)
                    types.push_back(std::atoi(entry.substr(0, dash).c_str()));
            t.emergencyCosts[i.attribute("ID").as_int()] = std::move(types);
        }
    if (ReadDocument(folder, "config_compounds.xml", doc))
        for (const auto& i : doc.child("config").children("item")) {
            Recipe r{i.attribute("sourceTypeId").as_int(),
                     i.attribute("sourceNum").as_int(),
                     i.attribute("coin").as_int(),
                     {}};
            Members(i, "items", [&](const pugi::xml_node& m) {
                r.items.push_back({m.attribute("itemId").as_int(), m.attribute("count").as_int()});
            });
            t.compounds[i.attribute("ID").as_int()] = std::move(r);
        }
    return t;
}

// The state's text: a first line "next <id>", then one item a line of twelve numbers. A line that does not read
// is dropped.
std::string Write(const Bag& bag) {
    std::ostringstream out;
    out << "next " << bag.nextId << "\n";
    for (const auto& h : bag.items)
        out << h.id << ' ' << h.type << ' ' << h.num << ' ' << h.worn << ' ' << h.lock << ' ' << h.strength << ' '
            << h.strengthExpr << ' ' << h.advance << ' ' << h.level << ' ' << h.expr << ' ' << h.star << ' ' << h.suit
            << "\n";
    return out.str();
}

std::optional<Bag> Parse(const std::string& text) {
    Bag bag;
    std::istringstream in(text);
    std::string line, word;
    if (!std::getline(in, line)) return std::nullopt;
    std::istringstream first(line);
    if (!(first >> word >> bag.nextId) || word != "next") return std::nullopt;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        Held h;
        uint32_t type = 0;
        int worn = 0;
        if (!(l >> h.id >> type >> h.num >> worn >> h.lock >> h.strength >> h.strengthExpr >> h.advance >> h.level >>
              h.expr >> h.star >> h.suit))
            continue;
        if (type > 0xFFFF || h.id == 0) continue;
        h.type = static_cast<uint16_t>(type);
        h.worn = worn != 0;
        bag.nextId = std::max(bag.nextId, h.id + 1);
        bag.items.push_back(h);
    }
    return bag;
}

// The equipment slot of an item type, by the client's rule ("Rune<n>" for a rune of slot type n); "None" for
// anything else.
std::string Slot(const Tables& t, uint16_t type) {
    const auto* d = t.Item(type);
    if (!d) return "None";
    if (d->type == "Rune") return "Rune" + std::to_string(d->subType);
    if (d->type == "Weapon") return d->subType == 100 ? "Gun" : "Weapon";
    if (d->type != "FashionCloth") return "None";
    return d->subType == 5 ? "Hair" : d->subType == 6 ? "Accessory" : d->subType == 11 ? "Guise" : "Cloth";
}

bool IsEquipment(const Tables& t, uint16_t type) {
    const auto* d = t.Item(type);
    return d && (d->type == "Weapon" || d->type == "FashionCloth");
}

// Weapons count their stars from 1 (the first star is the first level of the weapon's star table).
bool IsWeapon(const Tables& t, uint16_t type) {
    const auto* d = t.Item(type);
    return d && d->type == "Weapon";
}

bool IsRune(const Tables& t, uint16_t type) {
    const auto* d = t.Item(type);
    return d && d->type == "Rune";
}

// A new role's bag: a weapon of its class and a gun worn, two spare swords, a guise and an accessory to change
// into, and a few materials, debris and emblems to try the bag with.
Bag StartingBag(const Tables& t, int32_t proto) {
    Bag bag;
    auto add = [&](int32_t type, uint32_t num, bool worn) {
        if (!t.Item(type)) return;
        Held h;
        h.id = bag.nextId++;
        h.type = static_cast<uint16_t>(type);
        h.num = num;
        h.worn = worn;
        if (IsWeapon(t, static_cast<uint16_t>(type))) h.star = 1;
        bag.items.push_back(h);
    };
    int32_t weapon = 0, gun = 0;
    for (const auto& [id, d] : t.items) {
        if (d.type != "Weapon") continue;
        if (!weapon && d.subType == proto) weapon = id;
        if (!gun && d.subType == kGunSubType) gun = id;
    }
    add(weapon, 1, true);
    add(gun, 1, true);
    static constexpr std::pair<int32_t, uint32_t> kUnworn[] = {{3, 20},    {10101, 10}, {10102, 5}, {11001, 3},
                                                               {12001, 6}, {601, 1},    {602, 3},   {801, 3},
                                                               {1006, 1},  {1006, 1},   {3011, 1},  {3002, 1},
                                                               {13001, 20}};
    for (const auto& [type, num] : kUnworn) add(type, num, false);
    return bag;
}

// A grown value as the server keeps its numbers: to the ten-thousandth, the finest step a card shows (a hundredth of
// a percent), so that a product and quotient that should be whole, such as 120 * 1.1 / 1.1, read whole.
double Kept(double v) { return std::round(v * 10000.0) / 10000.0; }

// A rune's one random attribute, fixed by its type: a rune of an odd slot grows by the first growth row, of an even
// slot by the second; its value at level 1 varies with the type and is its initial value exactly, and its level
// grows it by the row's rule. None without the row.
std::shared_ptr<net::PItemRandomAttr> RandomAttribute(const Tables& t, const Held& h) {
    const auto* d = t.Item(h.type);
    const int32_t rowId = d && d->subType % 2 == 0 ? 2 : 1;
    const auto row = t.grows.find(rowId);
    if (row == t.grows.end()) return nullptr;
    const double level = std::max<uint32_t>(h.level, 1);
    const double variant = h.type % 3;
    auto a = Make<net::PItemRandomAttr>();
    a->itemAttrType = 1;
    a->itemAttrId = static_cast<uint16_t>(rowId);
    const double growValue = row->second.growValue;
    const int32_t growType = row->second.growType;
    if (growType == 2) {
        a->initVal = 100 + 20 * variant;
        a->attrVal = level == 1 ? a->initVal : Kept(a->initVal * (1 + level * growValue) / (1 + growValue));
    } else {
        a->initVal = 10 + 5 * variant;
        a->attrVal = Kept(a->initVal + (growType == 1 ? growValue * (level - 1) : 0));
    }
    return a;
}

// The fixed attributes of a piece: its own, what each strengthen level reached adds (a share of its own value, or a
// fixed value), then what every advance row of its slot up to its advance level adds alike, summed by attribute.
std::vector<std::shared_ptr<net::PItemAttachAttr>> FixedAttributes(const Tables& t, const Held& h) {
    std::vector<std::shared_ptr<net::PItemAttachAttr>> list;
    const auto* item = t.Item(h.type);
    if (!item || !IsEquipment(t, h.type)) return list;
    const auto add = [&list](uint16_t id, uint8_t type, double value) {
        const auto at =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p->id == id && p->type == type; });
        if (at != list.end()) {
            (*at)->value = Kept((*at)->value + value);
            return;
        }
        auto p = Make<net::PItemAttachAttr>();
        p->id = id;
        p->type = type;
        p->value = Kept(value);
        list.push_back(std::move(p));
    };
    const auto own = [item](uint16_t id) {
        for (const auto& a : item->attributes)
            if (a.id == id && a.type == 1) return a.value;
        return 0.0;
    };
    for (const auto& a : item->attributes) add(a.id, a.type, a.value);
    const std::string slot = Slot(t, h.type);
    for (const auto& r : t.strength) {
        if (r.slot != slot || r.level < 1 || r.level > static_cast<int32_t>(h.strength)) continue;
        for (const auto& a : r.attributes) {
            const double value = a.type == 2 ? a.value * own(a.id) : a.value;
            if (value != 0) add(a.id, 1, value);
        }
    }
    for (const auto& r : t.advance) {
        if (h.advance == 0 || r.slot != slot || r.level < 1 || r.level > static_cast<int32_t>(h.advance)) continue;
        for (const auto& a : r.attributes) {
            const double value = a.type == 2 ? a.value * own(a.id) : a.value;
            if (value != 0) add(a.id, 1, value);
        }
    }
    return list;
}

// A rune's level, experience within it and star are kept in the level, expr and star of its entry.
std::shared_ptr<net::PItem> Record(const Tables& t, const Held& h) {
    const bool rune = IsRune(t, h.type);
    auto p = Make<net::PItem>();
    p->itemId = h.id;
    p->itemTypeId = h.type;
    p->num = h.num;
    p->timeLimit = -1;
    p->isLock = static_cast<int8_t>(h.lock);
    auto grow = Make<net::PItemGrowAttr>();
    auto equip = Make<net::PEquipAttr>();
    equip->strength = static_cast<uint8_t>(h.strength);
    equip->strengthExpr = h.strengthExpr;
    equip->advance = static_cast<uint8_t>(h.advance);
    equip->level = static_cast<uint8_t>(h.level);
    equip->expr = h.expr;
    equip->star = static_cast<uint8_t>(h.star);
    equip->fixedAttrs = FixedAttributes(t, h);
    grow->equipAttr = equip;
    grow->suitId = static_cast<uint16_t>(h.suit);
    if (rune) {
        auto r = Make<net::PRuneAttr>();
        r->level = static_cast<uint8_t>(h.level);
        r->expr = h.expr;
        r->star = static_cast<uint8_t>(h.star);
        if (auto a = RandomAttribute(t, h)) r->randAttrs.push_back(std::move(a));
        grow->runeAttr = r;
        grow->equipAttr = nullptr;
    }
    p->growAttr = grow;
    return p;
}

// The total experience of a strengthen level, 0 below the first row.
int64_t LevelExp(const Tables& t, const std::string& slot, uint32_t level) {
    for (const auto& r : t.strength)
        if (r.slot == slot && r.level == static_cast<int32_t>(level)) return r.exp;
    return 0;
}

// The gold for an experience total, each row's cost spread over its span (as the client prices it).
int64_t Cost(const Tables& t, const std::string& slot, int64_t exp) {
    int64_t sum = 0, previous = 0;
    for (const auto& r : t.strength) {
        if (r.slot != slot) continue;
        if (exp >= r.exp) {
            sum += r.costNumber;
            previous = r.exp;
            continue;
        }
        if (r.exp > previous)
            sum += static_cast<int64_t>(
                std::nearbyint(static_cast<float>(exp - previous) / static_cast<float>(r.exp - previous) *
                               static_cast<float>(r.costNumber)));
        break;
    }
    return sum;
}

class ItemServer {
public:
    ItemServer(GameServer& server) : m_server(server), m_tables(LoadTables(server.dataFolder())) {
        if (m_tables.items.empty()) m_server.Note("no item table: the bag answers hold only what the state has");
    }

    Bag Load(Client& c) {
        const auto text = m_server.store().LoadState(c.role->roleId, "bag");
        if (text)
            if (auto bag = Parse(*text)) return *bag;
        if (text) m_server.Note("the bag of role " + std::to_string(c.role->roleId) + " did not read; it starts again");
        Bag bag = StartingBag(m_tables, c.role->proto);
        Save(c, bag);
        return bag;
    }
    void Save(Client& c, const Bag& bag) { m_server.store().SaveState(c.role->roleId, "bag", Write(bag)); }
    uint16_t Worn(Client& c, const std::string& slot) {
        for (const auto& h : Load(c).items)
            if (h.worn && Slot(m_tables, h.type) == slot) return static_cast<uint16_t>(h.type);
        return 0;
    }

    // The role's bag holds an item of this type, of this kind by the item table.
    bool Holds(Client& c, uint16_t type, const std::string& kind) {
        const auto* d = m_tables.Item(type);
        if (!d || d->type != kind) return false;
        const Bag bag = Load(c);
        return std::any_of(bag.items.begin(), bag.items.end(),
                           [type](const Held& h) { return h.type == type && h.num > 0; });
    }

    void SendBag(Client& c, const Bag& bag) {
        auto unworn = Make<net::ScRoleBagInfo>();
        auto worn = Make<net::ScRoleEquipedItems>();
        for (const auto& h : bag.items) (h.worn ? worn->itemInfo : unworn->itemInfo).push_back(Full(c, h));
        c.Send(*unworn);
        c.Send(*worn);
    }

    void SendItem(Client& c, const Held& h) {
        auto m = Make<net::ScRoleItemInfo>();
        m->item = Full(c, h);
        c.Send(*m);
    }

    ItemSouls souls;

    void Consume(Client& c, Bag& bag, uint64_t id, uint32_t num) {
        Held* h = bag.Find(id);
        if (!h) return;
        const uint32_t taken = std::min(num, h->num);
        h->num -= taken;
        auto m = Make<net::ScRoleConsumeItem>();
        m->itemId = id;
        m->itemTypeId = h->type;
        m->num = taken;
        if (h->num == 0) std::erase_if(bag.items, [id](const Held& x) { return x.id == id; });
        c.Send(*m);
    }

    void Add(Client& c, Bag& bag, uint16_t type, uint32_t num) {
        Held h;
        h.id = bag.nextId++;
        h.type = type;
        h.num = num;
        // A new rune starts at level 1 with one star; a new weapon at its first star.
        if (IsRune(m_tables, type)) h.level = h.star = 1;
        if (IsWeapon(m_tables, type)) h.star = 1;
        bag.items.push_back(h);
        auto m = Make<net::ScRoleAddItem>();
        m->itemId = h.id;
        m->itemTypeId = type;
        m->num = num;
        m->growAttr = Record(m_tables, h)->growAttr;
        c.Send(*m);
    }

    bool Pay(Client& c, int64_t gold) { return PayGold(m_server, c, gold); }

    // The item's record with its soul, when it has one.
    std::shared_ptr<net::PItem> Full(Client& c, const Held& h) {
        auto p = Record(m_tables, h);
        if (souls && p->growAttr) p->growAttr->soulAttr = souls(c, h.id);
        return p;
    }

    void Wear(Client& c, const std::vector<uint64_t>& ids, bool on) {
        Bag bag = Load(c);
        int8_t result = 0;
        for (uint64_t id : ids) {
            Held* h = bag.Find(id);
            if (!h || !(IsEquipment(m_tables, h->type) || IsRune(m_tables, h->type)) || h->worn == on) {
                result = 1;
                break;
            }
            // A role always holds a weapon and a gun: they are changed, never taken off.
            const std::string slot = Slot(m_tables, h->type);
            if (!on && (slot == "Weapon" || slot == "Gun")) {
                result = 1;
                break;
            }
        }
        if (result == 0) {
            for (uint64_t id : ids) {
                Held* h = bag.Find(id);
                if (on)
                    for (auto& other : bag.items)
                        if (other.worn && other.id != id && Slot(m_tables, other.type) == Slot(m_tables, h->type))
                            other.worn = false;
                h->worn = on;
            }
            Save(c, bag);
        }
        std::string listed;
        for (uint64_t id : ids) listed += (listed.empty() ? "" : ",") + std::to_string(id);
        m_server.Note(std::string(on ? "wear " : "take off ") + listed + ": " + std::to_string(result));
        if (on) {
            auto r = Make<net::ScEquipChange>();
            r->result = result;
            c.Send(*r);
        } else {
            auto r = Make<net::ScEquipDown>();
            r->result = result;
            c.Send(*r);
        }
        // After the answer, which moves the pieces on the client: what follows the changed attributes reads them.
        if (result == 0) TellRoleAttributes(m_server, c);
    }

    // 1 no such recipe, 2 too few parts, 3 too little gold.
    void Compose(Client& c, uint16_t composeId) {
        auto reply = Make<net::ScRoleItemCompose>();
        const auto it = m_tables.compounds.find(composeId);
        const Recipe* recipe = it == m_tables.compounds.end() ? nullptr : &it->second;
        Bag bag = Load(c);
        uint32_t held = 0;
        if (recipe)
            for (const auto& h : bag.items)
                if (h.type == recipe->sourceTypeId) held += h.num;
        if (!recipe || recipe->ProductTypeId() == 0 || !m_tables.Item(recipe->ProductTypeId())) reply->result = 1;
        else if (recipe->sourceNum < 0 || held < static_cast<uint32_t>(recipe->sourceNum)) reply->result = 2;
        else if (!Pay(c, recipe->coin)) reply->result = 3;
        if (reply->result == 0) {
            uint32_t left = static_cast<uint32_t>(recipe->sourceNum);
            std::vector<std::pair<uint64_t, uint32_t>> takes;
            for (const auto& h : bag.items)
                if (left > 0 && h.type == recipe->sourceTypeId) {
                    const uint32_t n = std::min(left, h.num);
                    takes.push_back({h.id, n});
                    left -= n;
                }
            for (const auto& [id, n] : takes) Consume(c, bag, id, n);
            const auto& [product, productCount] = recipe->items.front();
            const uint32_t count = static_cast<uint32_t>(std::max(1, productCount));
            Add(c, bag, static_cast<uint16_t>(product), count);
            auto p = Make<net::PItem2>();
            p->itemTypeId = static_cast<uint16_t>(product);
            p->num = count;
            reply->items.push_back(p);
            Save(c, bag);
        }
        c.Send(*reply);
        m_server.Note("compose " + std::to_string(composeId) + ": " + std::to_string(reply->result));
    }

    // 1 no such item, 2 a material not held or not a strengthen material, 3 too little gold, 4 at the level cap.
    void Strengthen(Client& c, net::CsEquipStrength& m) {
        auto reply = Make<net::ScEquipStrength>();
        Bag bag = Load(c);
        Held* item = bag.Find(m.equipUid);
        const std::string slot = item ? Slot(m_tables, item->type) : "None";
        int64_t gained = 0;
        if (!item || (slot != "Weapon" && slot != "Gun" && slot != "Cloth")) reply->result = 1;
        std::set<uint64_t> listed;
        for (const auto& mat : m.materials) {
            if (reply->result != 0) break;
            Held* h = mat ? bag.Find(mat->uid) : nullptr;
            const auto* d = h ? m_tables.Item(h->type) : nullptr;
            // A material listed twice would count its held number twice.
            if (mat && !listed.insert(mat->uid).second) {
                c.Refuse("material " + std::to_string(mat->uid) + " is listed more than once");
                reply->result = 2;
            } else if (!h || !d || d->type != "IntentyProp" || h->num < mat->num || h == item) {
                reply->result = 2;
            } else {
                gained += static_cast<int64_t>(d->swallowedExpr) * mat->num;
            }
        }
        if (reply->result == 0 && m.materials.empty()) reply->result = 2;
        int64_t total = 0, cap = 0;
        if (reply->result == 0) {
            // The cap is the next advance level, or the current level while its advance is due.
            const uint32_t level = item->strength;
            uint32_t capLevel =
                level > 0 && level % 10 == 0 && item->advance < level / 10 ? level : level - level % 10 + 10;
            int32_t maxLevel = -1;
            for (const auto& r : m_tables.strength)
                if (r.slot == slot) maxLevel = std::max(maxLevel, r.level);
            capLevel = std::min<uint32_t>(capLevel, static_cast<uint32_t>(std::max(maxLevel, 0)));
            const int64_t current = LevelExp(m_tables, slot, level) + item->strengthExpr;
            cap = LevelExp(m_tables, slot, capLevel);
            total = std::min(current + gained, cap);
            if (total <= current) reply->result = 4;
            else if (!Pay(c, Cost(m_tables, slot, total) - Cost(m_tables, slot, current))) reply->result = 3;
        }
        if (reply->result == 0) {
            const uint64_t itemId = item->id;
            for (const auto& mat : m.materials) Consume(c, bag, mat->uid, mat->num);
            item = bag.Find(itemId);
            uint32_t reached = 0;
            for (const auto& r : m_tables.strength)
                if (r.slot == slot && r.exp <= total)
                    reached = std::max<uint32_t>(reached, static_cast<uint32_t>(std::max(r.level, 0)));
            item->strength = reached;
            item->strengthExpr = static_cast<uint32_t>(total - LevelExp(m_tables, slot, reached));
            Save(c, bag);
        }
        c.Send(*reply);
        if (reply->result == 0) SendItem(c, *item);
        if (reply->result == 0 && item->worn) TellRoleAttributes(m_server, c);
        m_server.Note("strengthen " + std::to_string(m.equipUid) + ": " + std::to_string(reply->result));
    }

    // 1 no such item or no advance due, 2 materials missing, 3 too little gold.
    void Advance(Client& c, uint64_t equipUid) {
        auto reply = Make<net::ScEquipAdvance>();
        Bag bag = Load(c);
        Held* item = bag.Find(equipUid);
        const std::string slot = item ? Slot(m_tables, item->type) : "None";
        const AdvanceRow* row = nullptr;
        if (item && item->strength > 0 && item->strength % 10 == 0 && item->advance < item->strength / 10)
            for (const auto& r : m_tables.advance)
                if (r.slot == slot && r.level == static_cast<int32_t>(item->advance + 1)) row = &r;
        if (!row) reply->result = 1;
        std::vector<std::pair<uint64_t, uint32_t>> takes;
        if (row)
            for (const auto& [propId, num] : row->materials) {
                uint32_t left = num;
                for (const auto& h : bag.items)
                    if (left > 0 && h.type == propId) {
                        const uint32_t n = std::min(left, h.num);
                        takes.push_back({h.id, n});
                        left -= n;
                    }
                if (left > 0) reply->result = 2;
            }
        if (reply->result == 0 && !Pay(c, row->costNumber)) reply->result = 3;
        if (reply->result == 0) {
            for (const auto& [id, n] : takes) Consume(c, bag, id, n);
            item = bag.Find(equipUid);
            item->advance += 1;
            Save(c, bag);
        }
        c.Send(*reply);
        if (reply->result == 0) SendItem(c, *item);
        if (reply->result == 0 && item->worn) TellRoleAttributes(m_server, c);
        m_server.Note("advance " + std::to_string(equipUid) + ": " + std::to_string(reply->result));
    }

    // What the worn gear adds, summed by attribute as the client's previews show it piece by piece: each piece's
    // fixed attributes (its own with its strengthening and advance) and the element attack of its insoul level;
    // each rune's random attribute, and the bonus of every suit with two or more runes worn (twice for six).
    GearAttributes Gear(Client& c) {
        GearAttributes gear;
        std::map<int32_t, int32_t> suits;
        for (const auto& h : Load(c).items) {
            if (!h.worn) continue;
            if (IsEquipment(m_tables, h.type)) {
                for (const auto& a : FixedAttributes(m_tables, h))
                    if (a->type == 1) gear.flat[a->id] += a->value;
                if (h.level > 0 && h.level < m_tables.insoulElement.size() && m_tables.insoulElement[h.level] != 0)
                    gear.flat[kElementAttack] += m_tables.insoulElement[h.level];
            } else if (IsRune(m_tables, h.type)) {
                const auto a = RandomAttribute(m_tables, h);
                const auto row = a ? m_tables.grows.find(a->itemAttrId) : m_tables.grows.end();
                if (row != m_tables.grows.end() && row->second.attrId != 0) gear.flat[row->second.attrId] += a->attrVal;
                ++suits[m_tables.Item(h.type)->suite];
            }
        }
        for (const auto& [suit, count] : suits) {
            const auto bonus = m_tables.runeSuits.find(suit);
            if (suit == 0 || count < 2 || bonus == m_tables.runeSuits.end()) continue;
            const double times = count == 6 ? 2.0 : 1.0;
            const auto& [attrId, addType, value] = bonus->second;
            if (addType == 1) gear.flat[attrId] += times * value;
            else if (addType == 2) gear.share[attrId] += times * value;
        }
        return gear;
    }
    // The attack a power point gives, as a share of the settings' rate: the worn weapon's rate, raised by the share
    // its grade (its star) names while a higher grade remains, as the attribute window previews it.
    double PowerRate(Client& c) {
        for (const auto& h : Load(c).items) {
            if (!h.worn || Slot(m_tables, h.type) != "Weapon") continue;
            const auto* d = m_tables.Item(h.type);
            double addition = 0;
            if (const auto g = m_tables.grades.find(h.type);
                g != m_tables.grades.end() && h.star >= 1 && h.star < g->second.size())
                addition = g->second[h.star - 1];
            return (d ? d->powerRate : 0.0) * (1 + addition);
        }
        return 0;
    }

    // A wanted card held by the role is used up and opens the first emergency stage whose entry it pays:
    // 1 no such card, 2 no stage for it.
    void UseWantedCard(Client& c, uint64_t itemId) {
        auto reply = Make<net::ScChaseTaskAccept>();
        Bag bag = Load(c);
        const Held* card = bag.Find(itemId);
        const auto* d = card ? m_tables.Item(card->type) : nullptr;
        int32_t task = 0;
        if (d && d->type == "UseableProp" && d->subType == 1)
            for (const auto& [id, costs] : m_tables.emergencyCosts)
                if (std::find(costs.begin(), costs.end(), card->type) != costs.end()) {
                    task = id;
                    break;
                }
        std::optional<uint8_t> stars;
        if (!d || d->type != "UseableProp" || d->subType != 1) reply->result = 1;
        else if (task <= 0 || task > 0xFFFF || !(stars = OpenChaseTask(m_server, c, static_cast<uint16_t>(task))))
            reply->result = 2;
        if (reply->result == 0) {
            Consume(c, bag, itemId, 1);
            Save(c, bag);
            reply->taskId = static_cast<uint16_t>(task);
            reply->curstar = *stars;
        }
        c.Send(*reply);
        m_server.Note("wanted card " + std::to_string(itemId) + ": " + std::to_string(reply->result));
    }

    // Opening packs the role holds: a gold bag or an item pack gives its contents (the table's preview list) once
    // for each one opened. 1 no such item or too few of it, 2 not an item that opens.
    void UseProp(Client& c, uint64_t itemId, uint16_t num) {
        auto reply = Make<net::ScRoleUseProp>();
        Bag bag = Load(c);
        const Held* held = bag.Find(itemId);
        const auto* d = held ? m_tables.Item(held->type) : nullptr;
        if (!held || held->worn || num == 0 || held->num < num) reply->result = 1;
        else if (!d || d->type != "UseableProp" || (d->subType != kCoinBag && d->subType != kPropBag) ||
                 d->contents.empty())
            reply->result = 2;
        if (reply->result == 0) {
            const uint16_t type = held->type;
            Consume(c, bag, itemId, num);
            int64_t coin = 0, diamond = 0;
            for (const auto& [content, count] : d->contents) {
                if (count <= 0 || content <= 0 || content > 0xFFFF) continue;
                const uint32_t total = static_cast<uint32_t>(std::min<int64_t>(int64_t{count} * num, UINT32_MAX));
                if (content == 1) coin += total;
                else if (content == 2) diamond += total;
                else if (m_tables.Item(content)) Add(c, bag, static_cast<uint16_t>(content), total);
                else continue;
                auto p = Make<net::PItem2>();
                p->itemTypeId = static_cast<uint16_t>(content);
                p->num = total;
                reply->rewards.push_back(p);
            }
            Save(c, bag);
            GiveMoney(m_server, c, coin, diamond);
            m_server.Note("opened " + std::to_string(num) + " of item type " + std::to_string(type));
        }
        c.Send(*reply);
        m_server.Note("use prop " + std::to_string(itemId) + " x" + std::to_string(num) + ": " +
                      std::to_string(reply->result));
    }

    // A lock of an item the role holds is kept and confirmed with the item's record; any other is refused silently.
    void Lock(Client& c, uint64_t itemId, int8_t isLock) {
        Bag bag = Load(c);
        Held* h = bag.Find(itemId);
        if (!h || (isLock != 0 && isLock != 1)) {
            m_server.Note("lock of item " + std::to_string(itemId) + " refused");
            return;
        }
        h->lock = isLock;
        Save(c, bag);
        SendItem(c, *h);
    }

    std::vector<BagItem> Runes(Client& c) {
        std::vector<BagItem> runes;
        for (const auto& h : Load(c).items)
            if (IsRune(m_tables, h.type)) runes.push_back(ViewOf(h));
        return runes;
    }

    bool GrowRune(Client& c, const BagItem& grown, const std::vector<uint64_t>& spent) {
        Bag bag = Load(c);
        Held* rune = bag.Find(grown.id);
        if (!rune || !IsRune(m_tables, rune->type)) return false;
        for (uint64_t id : spent)
            if (!bag.Find(id) || id == grown.id) return false;
        for (uint64_t id : spent) Consume(c, bag, id, bag.Find(id)->num);
        rune = bag.Find(grown.id);
        rune->level = grown.level;
        rune->expr = grown.expr;
        rune->star = grown.star;
        Save(c, bag);
        SendItem(c, *rune);
        if (rune->worn) TellRoleAttributes(m_server, c);
        return true;
    }

private:
    GameServer& m_server;
    Tables m_tables;
};

// The bag answers of each running server, for the answers of other features that give items.
std::map<const GameServer*, std::weak_ptr<ItemServer>>& Running() {
    static std::map<const GameServer*, std::weak_ptr<ItemServer>> running;
    return running;
}

// The bag answers of this server, none when they are not registered.
std::shared_ptr<ItemServer> RunningItems(const GameServer& server) {
    const auto it = Running().find(&server);
    return it == Running().end() ? nullptr : it->second.lock();
}

}  // namespace

std::shared_ptr<net::PItem> RobotPet() {
    auto pet = Make<net::PItem>();
    pet->itemTypeId = 2001;
    pet->growAttr = Make<net::PItemGrowAttr>();
    pet->growAttr->petAttr = Make<net::PPetAttr>();
    pet->growAttr->petAttr->grade = 1;
    pet->growAttr->petAttr->level = 1;
    return pet;
}

void GiveBagItems(GameServer& server, Client& c, const std::vector<std::pair<uint16_t, uint32_t>>& given) {
    auto items = RunningItems(server);
    if (!items || !c.role || given.empty()) return;
    Bag bag = items->Load(c);
    for (const auto& [type, num] : given)
        if (num > 0) items->Add(c, bag, type, num);
    items->Save(c, bag);
}

uint16_t WornWeapon(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    return items && c.role ? items->Worn(c, "Weapon") : 0;
}

GearAttributes WornGear(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    return items && c.role ? items->Gear(c) : GearAttributes{};
}

double WornWeaponPowerRate(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    return items && c.role ? items->PowerRate(c) : 0.0;
}

uint16_t WornGun(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    return items && c.role ? items->Worn(c, "Gun") : 0;
}

bool HoldsHeadFrame(GameServer& server, Client& c, uint16_t type) {
    auto items = RunningItems(server);
    return items && c.role && items->Holds(c, type, "HeadAvatar");
}

std::optional<HeldItem> FindHeldItem(GameServer& server, Client& c, uint64_t itemId) {
    auto items = RunningItems(server);
    if (!items || !c.role) return std::nullopt;
    Bag bag = items->Load(c);
    const Held* h = bag.Find(itemId);
    if (!h || h->num == 0) return std::nullopt;
    return HeldItem{h->type, h->num, h->worn};
}

bool TakeBagItems(GameServer& server, Client& c, uint16_t type, uint32_t num) {
    auto items = RunningItems(server);
    if (!items || !c.role) return false;
    if (num == 0) return true;
    Bag bag = items->Load(c);
    std::vector<std::pair<uint64_t, uint32_t>> takes;
    uint32_t left = num;
    for (const auto& h : bag.items)
        if (left > 0 && h.type == type && !h.worn) {
            const uint32_t n = std::min(left, h.num);
            takes.push_back({h.id, n});
            left -= n;
        }
    if (left > 0) return false;
    for (const auto& [id, n] : takes) items->Consume(c, bag, id, n);
    items->Save(c, bag);
    return true;
}

std::vector<BagItem> BagItems(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    std::vector<BagItem> out;
    if (!items || !c.role) return out;
    for (const auto& h : items->Load(c).items) out.push_back(ViewOf(h));
    return out;
}

bool SetBagItemGrowth(GameServer& server, Client& c, const BagItem& item, bool tell) {
    auto items = RunningItems(server);
    if (!items || !c.role) return false;
    Bag bag = items->Load(c);
    Held* h = bag.Find(item.id);
    if (!h) return false;
    h->level = item.level;
    h->expr = item.expr;
    h->star = item.star;
    h->suit = item.suit;
    items->Save(c, bag);
    if (tell) items->SendItem(c, *h);
    if (h->worn) TellRoleAttributes(server, c);
    return true;
}

bool TakeBagItem(GameServer& server, Client& c, uint64_t id, uint32_t num) {
    auto items = RunningItems(server);
    if (!items || !c.role) return false;
    Bag bag = items->Load(c);
    const Held* h = bag.Find(id);
    if (!h || h->worn || h->num < num) return false;
    if (num > 0) items->Consume(c, bag, id, num);
    items->Save(c, bag);
    return true;
}

void SetItemSouls(GameServer& server, ItemSouls souls) {
    if (auto items = RunningItems(server)) items->souls = std::move(souls);
}

std::vector<BagItem> BagRunes(GameServer& server, Client& c) {
    auto items = RunningItems(server);
    return items && c.role ? items->Runes(c) : std::vector<BagItem>{};
}

bool GrowBagRune(GameServer& server, Client& c, const BagItem& grown, const std::vector<uint64_t>& spent) {
    auto items = RunningItems(server);
    return items && c.role && items->GrowRune(c, grown, spent);
}

void RegisterItemsAnswers(GameServer& server) {
    auto items = std::make_shared<ItemServer>(server);
    Running()[&server] = items;
    server.OnEnter([items](Client& c) { items->SendBag(c, items->Load(c)); });
    server.On<net::CsRoleBagInfo>([items](Client& c, net::CsRoleBagInfo&) {
        if (c.role) items->SendBag(c, items->Load(c));
    });
    server.On<net::CsEquipChange>([items](Client& c, net::CsEquipChange& m) {
        if (c.role) items->Wear(c, m.itemIds, true);
    });
    server.On<net::CsEquipDown>([items](Client& c, net::CsEquipDown& m) {
        if (c.role) items->Wear(c, m.itemIds, false);
    });
    server.On<net::CsRoleItemCompose>([items](Client& c, net::CsRoleItemCompose& m) {
        if (c.role) items->Compose(c, m.composeId);
    });
    server.On<net::CsEquipStrength>([items](Client& c, net::CsEquipStrength& m) {
        if (c.role) items->Strengthen(c, m);
    });
    server.On<net::CsEquipAdvance>([items](Client& c, net::CsEquipAdvance& m) {
        if (c.role) items->Advance(c, m.equipUid);
    });
    server.On<net::CsChaseTaskAccept>([items](Client& c, net::CsChaseTaskAccept& m) {
        if (c.role) items->UseWantedCard(c, m.itemId);
    });
    server.On<net::CsSystemPropLock>([items](Client& c, net::CsSystemPropLock& m) {
        if (c.role) items->Lock(c, m.itemId, m.isLock);
    });
    server.On<net::CsRoleUseProp>([items](Client& c, net::CsRoleUseProp& m) {
        if (c.entered && c.role) items->UseProp(c, m.itemId, m.num);
    });
}

}  // namespace devserver
