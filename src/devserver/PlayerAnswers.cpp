// The role's growth on the development server: the potential points a role earns by levelling (three a level after
// the first), spent on power, technique and energy and reset for diamonds, with the attributes that follow from
// them; the daily gold and sweep ticket purchases at the announced prices; and the empty buff and experience-effect
// lists. The spent points, the resets and the day's purchases are kept per role, so a second run finds them.
// Experience raises the level by the level table. A power point adds attack by the worn weapon's rate. The value in
// force of each attribute is the role's own with what its worn gear adds, computed afresh from the stored points
// and bag; the combat power the home shows is a plain sum of them (Fight below). After every change the client is
// told the attributes that changed and the new combat power.
#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr const char* kGrowthKey = "player.attributes";
constexpr const char* kPurchaseKey = "player.purchases";
constexpr int32_t kPointsPerLevel = 3;
// A role with no point spent fights as the sample hero class does; each point adds as the server's settings
// announce: power to attack, energy to health, technique to brutality (technique also gives one defense and one
// firmness).
constexpr double kBasePower = 20, kBaseTenacious = 10, kBaseEnergy = 15, kBaseHp = 1200, kBaseAttack = 120,
                 kBaseDefense = 30, kBaseBone = 5, kBaseBrutal = 5, kGunAttack = 40, kElementAttack = 10;
constexpr double kPowerToAttack = 2, kEnergyToHp = 12, kTenaciousToBrutal = 0.5;
// The diamonds of the n-th reset; the last price repeats.
constexpr uint16_t kResetPrices[] = {20, 40, 80};
constexpr int8_t kOk = 0, kShort = 1, kRefused = 2;
// Sweep ticket purchase refusals (the sweep texts): 1 none left today, 2 too few diamonds.
constexpr int8_t kNoSweepPurchases = 1, kFewSweepDiamonds = 2;
constexpr uint16_t kSweepTicket = 602;

struct Growth {
    uint32_t power = 0, tenacious = 0, energy = 0, resets = 0;
    uint32_t spent() const { return power + tenacious + energy; }
};

Growth LoadGrowth(GameServer& server, uint64_t roleId) {
    Growth g;
    if (const auto text = server.store().LoadState(roleId, kGrowthKey)) {
        std::istringstream in(*text);
        if (!(in >> g.power >> g.tenacious >> g.energy >> g.resets)) {
            server.Note("role " + std::to_string(roleId) + ": unreadable attribute state, starting afresh");
            g = {};
        }
    }
    return g;
}

void SaveGrowth(GameServer& server, uint64_t roleId, const Growth& g) {
    std::ostringstream out;
    out << g.power << ' ' << g.tenacious << ' ' << g.energy << ' ' << g.resets;
    server.store().SaveState(roleId, kGrowthKey, out.str());
}

uint32_t Earned(const Role& r) { return r.level > 1 ? static_cast<uint32_t>(r.level - 1) * kPointsPerLevel : 0; }
uint16_t Unspent(const Role& r, const Growth& g) {
    const uint32_t earned = Earned(r);
    return static_cast<uint16_t>(earned > g.spent() ? earned - g.spent() : 0);
}

// The attribute IDs of the role's record (those of the attribute changes), each with its field.
using Field = std::vector<double> net::PRoleAttr::*;
const std::pair<uint16_t, Field> kFields[] = {
    {2, &net::PRoleAttr::power},
    {3, &net::PRoleAttr::tenacious},
    {4, &net::PRoleAttr::energy},
    {5, &net::PRoleAttr::maxHp},
    {6, &net::PRoleAttr::maxMp},
    {7, &net::PRoleAttr::attack},
    {8, &net::PRoleAttr::defense},
    {9, &net::PRoleAttr::knock},
    {10, &net::PRoleAttr::knockRate},
    {11, &net::PRoleAttr::artifice},
    {12, &net::PRoleAttr::attackSpeed},
    {13, &net::PRoleAttr::moveSpeed},
    {14, &net::PRoleAttr::bone},
    {15, &net::PRoleAttr::brutal},
    {16, &net::PRoleAttr::angerSec},
    {17, &net::PRoleAttr::gunAttack},
    {18, &net::PRoleAttr::elementAttack},
    {19, &net::PRoleAttr::elementDefenseWind},
    {20, &net::PRoleAttr::elementDefenseFire},
    {21, &net::PRoleAttr::elementDefenseWater},
    {22, &net::PRoleAttr::elementDefenseThunder},
    {23, &net::PRoleAttr::elementDefenseIce},
};

// The role's own value of each attribute, by ID: the class's base and what the spent points add.
std::map<uint16_t, double> Own(const Growth& g, double weaponRate) {
    return {{2, kBasePower + g.power},
            {3, kBaseTenacious + g.tenacious},
            {4, kBaseEnergy + g.energy},
            {5, kBaseHp + g.energy * kEnergyToHp},
            {6, 0},
            {7, kBaseAttack + g.power * kPowerToAttack * weaponRate},
            {8, kBaseDefense + g.tenacious},
            {9, 1.5},
            {10, 0.1},
            {11, 0.05},
            {12, 1},
            {13, 1},
            {14, kBaseBone + g.tenacious},
            {15, kBaseBrutal + g.tenacious * kTenaciousToBrutal},
            {16, 1},
            {17, kGunAttack},
            {18, kElementAttack},
            {19, 5},
            {20, 10},
            {21, 5},
            {22, 5},
            {23, 5}};
}

double At(const std::map<uint16_t, double>& values, uint16_t id) {
    const auto it = values.find(id);
    return it == values.end() ? 0.0 : it->second;
}

// An attribute's three values: the value in force (the role's own value with what its gear adds), then the role's
// own value twice (the rune window's percentage suit bonuses multiply the third).
std::shared_ptr<net::PRoleAttr> Attributes(const Growth& g, double weaponRate, const GearAttributes& gear) {
    auto a = Make<net::PRoleAttr>();
    const auto own = Own(g, weaponRate);
    for (const auto& [id, field] : kFields) {
        const double v = At(own, id);
        (*a).*field = {v + At(gear.flat, id) + v * At(gear.share, id), v, v};
    }
    return a;
}

std::shared_ptr<net::PRoleAttr> RoleAttributes(GameServer& server, Client& c) {
    return Attributes(LoadGrowth(server, c.role->roleId), WornWeaponPowerRate(server, c), WornGear(server, c));
}

// The combat power: attack, gun attack, element attack, defense, firmness and brutality, and a tenth of the health,
// each its value in force (worn gear included), summed and truncated. The home shows it; it grows with the points
// spent and with every piece worn, strengthened or advanced.
uint32_t Fight(const net::PRoleAttr& a) {
    const std::pair<uint16_t, const std::vector<double>*> counted[] = {{7, &a.attack},         {17, &a.gunAttack},
                                                                       {18, &a.elementAttack}, {8, &a.defense},
                                                                       {14, &a.bone},          {15, &a.brutal},
                                                                       {5, &a.maxHp}};
    double sum = 0;
    for (const auto& [id, values] : counted) {
        const double v = values->empty() ? 0.0 : values->front();
        sum += id == 5 ? v / 10 : v;
    }
    return static_cast<uint32_t>(std::clamp(sum, 0.0, 4e9));
}

// The changes the spent points make: the three base values and what follows from them.
std::vector<std::shared_ptr<net::PRoleAttrItem>> Changes(const net::PRoleAttr& a) {
    std::vector<std::shared_ptr<net::PRoleAttrItem>> list;
    const std::pair<uint16_t, const std::vector<double>*> rows[] = {{2, &a.power}, {3, &a.tenacious}, {4, &a.energy},
                                                                    {5, &a.maxHp}, {7, &a.attack},    {8, &a.defense},
                                                                    {14, &a.bone}, {15, &a.brutal}};
    for (const auto& [id, values] : rows) {
        auto item = Make<net::PRoleAttrItem>();
        item->id = id;
        item->value = *values;
        list.push_back(item);
    }
    return list;
}

// Today's purchases of gold and of sweep tickets: the day (days since the epoch, UTC) and the counts.
int64_t Today() {
    using namespace std::chrono;
    return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

struct Purchases {
    uint32_t coin = 0, sweep = 0;
};

Purchases PurchasesToday(GameServer& server, uint64_t roleId) {
    int64_t day = 0;
    Purchases p;
    if (const auto text = server.store().LoadState(roleId, kPurchaseKey)) {
        std::istringstream in(*text);
        if (!(in >> day >> p.coin)) p = {};
        if (!(in >> p.sweep)) p.sweep = 0;  // kept before sweep tickets were sold
    }
    return day == Today() ? p : Purchases{};
}

void SavePurchases(GameServer& server, uint64_t roleId, const Purchases& p) {
    server.store().SaveState(roleId, kPurchaseKey,
                             std::to_string(Today()) + " " + std::to_string(p.coin) + " " + std::to_string(p.sweep));
}

// What a price's currency is held as on the role: gold and diamonds only.
uint32_t* Wallet(Role& r, uint16_t itemTypeId) {
    return itemTypeId == 1 ? &r.coin : itemTypeId == 2 ? &r.diamond : nullptr;
}

void SendMoney(Client& c, int8_t type, uint32_t num) {
    auto money = Make<net::ScRoleMoneyInfo>();
    money->type = type;
    money->num = num;
    c.Send(*money);
}
void SendDiamonds(Client& c) { SendMoney(c, 2, c.role->diamond); }

// The level table of the sample content: level -> the experience it starts at, ascending.
using LevelTable = std::map<int32_t, uint32_t>;

LevelTable LoadLevels(const std::string& folder) {
    LevelTable levels;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_creatureexpinfos.xml").c_str())) return levels;
    for (const auto& i : doc.child("config").children("item")) {
        const int32_t level = i.attribute("ID").as_int();
        if (level >= 1 && level <= 255) levels.emplace(level, i.attribute("exp").as_uint());
    }
    return levels;
}

std::map<const GameServer*, LevelTable>& Levels() {
    static std::map<const GameServer*, LevelTable> levels;
    return levels;
}

// The attributes each role's client was last told, by server and role: a change tells what differs from them.
// Computed again from the stored growth and bag whenever they are needed, so nothing of it is stored.
using Told = std::map<std::pair<const GameServer*, uint64_t>, std::shared_ptr<net::PRoleAttr>>;
Told& LastTold() {
    static Told told;
    return told;
}

// The client now holds `now` (a whole record, or the changes an answer carried): remembered, and the combat power
// told when it changed. `list` sends the attributes that changed first.
void Tell(GameServer& server, Client& c, const std::shared_ptr<net::PRoleAttr>& now, bool list) {
    auto& told = LastTold()[{&server, c.role->roleId}];
    if (list) {
        auto change = Make<net::ScRoleAttrChange>();
        for (const auto& [id, field] : kFields) {
            if (told && (*told).*field == (*now).*field) continue;
            auto item = Make<net::PRoleAttrItem>();
            item->id = id;
            item->value = (*now).*field;
            change->changeAttrs.push_back(item);
        }
        if (!change->changeAttrs.empty()) c.Send(*change);
    }
    const bool fightChanged = !told || Fight(*told) != Fight(*now);
    told = now;
    if (!fightChanged) return;
    auto m = Make<net::ScItemFightChange>();
    m->fight = Fight(*now);
    c.Send(*m);
}

}  // namespace

void TellRoleAttributes(GameServer& server, Client& c) {
    if (!c.entered || !c.role) return;
    Tell(server, c, RoleAttributes(server, c), true);
}

void GiveRoleExp(GameServer& server, Client& c, int64_t exp) {
    if (!c.role || exp <= 0) return;
    c.role->exp = static_cast<uint32_t>(std::min<int64_t>(int64_t{c.role->exp} + exp, UINT32_MAX));
    // The highest level whose start the experience has reached; never below the level held, never past the table.
    int32_t reached = c.role->level;
    if (const auto it = Levels().find(&server); it != Levels().end())
        for (const auto& [level, start] : it->second)
            if (c.role->exp >= start) reached = std::max(reached, level);
    const int32_t gained = reached - c.role->level;
    c.role->level = reached;
    server.store().UpdateRole(*c.role);
    if (gained > 0) {
        auto up = Make<net::ScRoleLevelUp>();
        up->level = static_cast<uint16_t>(reached);
        up->attrPoint = static_cast<uint8_t>(std::min(gained * kPointsPerLevel, 255));
        c.Send(*up);
        server.Note("role " + std::to_string(c.role->roleId) + " reaches level " + std::to_string(reached));
        NoteWelfareProgress(server, c, WelfareProgress::LevelGained, reached - gained);
    }
    auto change = Make<net::ScRoleExprChange>();
    change->expr = c.role->exp;
    c.Send(*change);
}

std::optional<int64_t> RoleExpToLevel(GameServer& server, Client& c, int32_t level) {
    const auto it = Levels().find(&server);
    if (!c.role || level <= c.role->level || it == Levels().end()) return std::nullopt;
    const auto start = it->second.find(level);
    if (start == it->second.end()) return std::nullopt;
    return std::max<int64_t>(int64_t{start->second} - c.role->exp, 0);
}

void RegisterPlayerAnswers(GameServer& server) {
    Levels()[&server] = LoadLevels(server.dataFolder());
    if (Levels()[&server].empty()) server.Note("no level table: experience raises no level");
    // Entering: the role's attributes, its unspent points, its resets and today's gold purchases.
    server.OnRoleInfo([&server](Client& c, net::ScRoleInfo& info) {
        if (!c.role || !info.role) return;
        const auto g = LoadGrowth(server, c.role->roleId);
        info.attr = RoleAttributes(server, c);
        info.role->fight = Fight(*info.attr);
        LastTold()[{&server, c.role->roleId}] = info.attr->Clone();
        info.role->attrPoint = Unspent(*c.role, g);
        info.role->resetTimes = g.resets;
        const auto bought = PurchasesToday(server, c.role->roleId);
        info.role->dayBuyCoinTimes = static_cast<uint8_t>(std::min<uint32_t>(bought.coin, UINT8_MAX));
        info.role->dayBuySweepTimes = static_cast<uint8_t>(std::min<uint32_t>(bought.sweep, UINT8_MAX));
    });

    // Spending: no more than the unspent points, and at least one.
    server.On<net::CsAddCustomAttr>([&server](Client& c, net::CsAddCustomAttr& m) {
        if (!c.entered || !c.role) return;
        auto g = LoadGrowth(server, c.role->roleId);
        const uint32_t sum = uint32_t{m.power} + m.tenacious + m.energy;
        auto r = Make<net::ScAddCustomAttr>();
        std::shared_ptr<net::PRoleAttr> now;
        if (sum == 0 || sum > Unspent(*c.role, g)) {
            r->result = kShort;
        } else {
            g.power += m.power;
            g.tenacious += m.tenacious;
            g.energy += m.energy;
            SaveGrowth(server, c.role->roleId, g);
            r->result = kOk;
            now = RoleAttributes(server, c);
            r->changeAttrs = Changes(*now);
        }
        server.Note("role " + std::to_string(c.role->roleId) + " spends " + std::to_string(sum) +
                    " points: " + std::to_string(r->result));
        c.Send(*r);
        // The answer carried every attribute the points change.
        if (now) Tell(server, c, now, false);
    });

    // Resetting gives every spent point back for the diamonds of the next reset.
    server.On<net::CsResetCustomAttrs>([&server](Client& c, net::CsResetCustomAttrs&) {
        if (!c.entered || !c.role) return;
        auto g = LoadGrowth(server, c.role->roleId);
        const auto last = std::size(kResetPrices) - 1;
        const uint16_t price = kResetPrices[std::min<std::size_t>(g.resets, last)];
        auto r = Make<net::ScResetCustomAttrs>();
        if (g.spent() == 0) {
            r->result = kRefused;
        } else if (c.role->diamond < price) {
            r->result = kShort;
        } else {
            c.role->diamond -= price;
            server.store().UpdateRole(*c.role);
            g = Growth{0, 0, 0, g.resets + 1};
            SaveGrowth(server, c.role->roleId, g);
            SendDiamonds(c);
            r->result = kOk;
            r->attrPoint = Unspent(*c.role, g);
            r->roleAttrs = RoleAttributes(server, c);
        }
        server.Note("role " + std::to_string(c.role->roleId) + " resets its points: " + std::to_string(r->result));
        c.Send(*r);
        if (r->result == kOk) Tell(server, c, r->roleAttrs->Clone(), false);
    });

    // Gold for diamonds, a few times a day, by the settings the server announced. The client offers a purchase while
    // the day's count is at most the limit, so the server takes that purchase too.
    server.On<net::CsRoleBuyCoin>([&server](Client& c, net::CsRoleBuyCoin&) {
        if (!c.entered || !c.role) return;
        const auto settings = ServerSettings();
        auto bought = PurchasesToday(server, c.role->roleId);
        const auto price = PriceAfter(settings->buyCoinPrice, bought.coin);
        uint32_t* wallet = price ? Wallet(*c.role, price->itemTypeId) : nullptr;
        auto r = Make<net::ScRoleBuyCoin>();
        if (bought.coin > settings->buyCoinLimit || !wallet) {
            r->result = 1;
        } else if (*wallet < price->price) {
            r->result = 2;
        } else {
            *wallet -= price->price;
            c.role->coin =
                static_cast<uint32_t>(std::min<uint64_t>(uint64_t{c.role->coin} + settings->buyCoinNum, UINT32_MAX));
            server.store().UpdateRole(*c.role);
            ++bought.coin;
            SavePurchases(server, c.role->roleId, bought);
            SendDiamonds(c);
            SendMoney(c, 1, c.role->coin);  // the gold shown follows the money message
            r->result = kOk;
        }
        r->currentCoin = c.role->coin;
        c.Send(*r);
    });

    // Sweep tickets for diamonds, a few times a day, by the settings the server announced: the same count as gold,
    // a limit of 0 for none.
    server.On<net::CsBuyMoppingUp>([&server](Client& c, net::CsBuyMoppingUp&) {
        if (!c.entered || !c.role) return;
        const auto settings = ServerSettings();
        auto bought = PurchasesToday(server, c.role->roleId);
        const auto price = PriceAfter(settings->buySweepPrice, bought.sweep);
        uint32_t* wallet = price ? Wallet(*c.role, price->itemTypeId) : nullptr;
        auto r = Make<net::ScBuyMoppingUp>();
        if ((settings->buySweepLimit != 0 && bought.sweep > settings->buySweepLimit) || !wallet) {
            r->result = kNoSweepPurchases;
        } else if (*wallet < price->price) {
            r->result = kFewSweepDiamonds;
        } else {
            *wallet -= price->price;
            server.store().UpdateRole(*c.role);
            ++bought.sweep;
            SavePurchases(server, c.role->roleId, bought);
            SendMoney(c, static_cast<int8_t>(price->itemTypeId), *wallet);
            GiveBagItems(server, c, {{kSweepTicket, settings->buySweepNum}});
            r->result = kOk;
        }
        server.Note("sweep ticket purchase " + std::to_string(bought.sweep) + ": " + std::to_string(r->result));
        c.Send(*r);
    });

    // No buffs and no experience effects on a development role.
    server.On<net::CsRoleBuffList>([](Client& c, net::CsRoleBuffList&) { c.Send(*Make<net::ScRoleBuffList>()); });
    server.On<net::CsRoleEffectList>([](Client& c, net::CsRoleEffectList&) { c.Send(*Make<net::ScRoleEffectList>()); });
}

}  // namespace devserver
