// The recharge on the development server: a built-in catalogue (diamond packs with the first purchase doubled,
// the growth fund, month and season cards, gift packs with daily limits and level bands, cumulative rewards), the
// order a purchase gets, and the grant once the account platform has confirmed the signed, paid order. The role's
// purchases, cards, total and claims are kept in the store under "charge". No money moves anywhere.
#include <chrono>
#include <map>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "devserver/AccountPlatform.h"
#include "devserver/Answers.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group08_Charge.h"

namespace devserver {

namespace {

using nlohmann::json;

// The store key of the role's recharge record. Load and Save must agree on it and on the field
// names inside.
constexpr const char* kStateKey = "charge";
constexpr int64_t kDay = 86400;
constexpr int64_t kMonthCardDays = 30, kSeasonCardDays = 90;

// Refusals of a purchase (text table 9302), of a growth-fund claim (9303) and of a cumulative claim (9304).
enum BuyResult : uint8_t { kBought = 0, kNoProduct = 1, kSoldOut = 2, kLevelBand = 3, kOwned = 4 };
// Shared by the growth fund and the cumulative rewards and sent to the client as numbers; kNoFund
// arises only for the fund.
enum ClaimResult : uint8_t { kClaimed = 0, kNoEntry = 1, kNotReached = 2, kAlready = 3, kNoFund = 4 };

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// Whole days since the epoch in UTC. Daily counts, card ends and sale windows all turn over at
// midnight UTC because they are derived from this number.
int64_t Today() { return Now() / kDay; }

// What a purchase or claim brings; items are pairs of item type and count. A default Reward brings
// nothing, as with the growth fund, whose value lies in its later claims.
struct Reward {
    int32_t coin = 0, diamond = 0;
    std::vector<std::pair<uint16_t, uint32_t>> items;
};

struct Product {
    uint16_t id;
    const char* name;
    const char* desc;
    const char* icon;
    uint8_t type;  // 1 diamonds, 2 growth fund, 3 month card, 4 season card, 5 gift
    uint32_t cost;
    // An inclusive level band. A maxLevel of 0 switches the band off, minLevel included.
    uint8_t minLevel, maxLevel;
    Reward reward;
    // Purchases allowed per UTC day; 0 means no limit.
    uint16_t dailyLimit;
    // Products with 0 or 1 can be bought here; higher values are listed in the catalogue but
    // refused at purchase.
    uint8_t platform;
    bool limitedTime;  // on sale for a week from now
};

// No icons: the sample content has no recharge atlas.
const std::vector<Product>& Catalogue() {
    // Built once on first use and never changed, so pointers into it from FindProduct stay valid
    // until the program ends.
    static const std::vector<Product> products = {
        {1, "300 diamonds", "300 diamonds", "", 1, 30, 0, 0, {0, 300, {}}, 0, 0, false},
        {2, "60 diamonds", "60 diamonds", "", 1, 6, 0, 0, {0, 60, {}}, 0, 0, false},
        {3, "980 diamonds", "980 diamonds", "", 1, 98, 0, 0, {0, 980, {}}, 0, 0, false},
        {10, "Growth fund", "Diamonds as you grow", "", 2, 98, 0, 0, {}, 0, 0, false},
        {20, "Month card", "30 days", "", 3, 30, 0, 0, {0, 300, {}}, 0, 0, false},
        {21, "Season card", "90 days", "", 4, 88, 0, 0, {0, 880, {}}, 0, 0, false},
        {30,
         "Starter gift",
         "Stones for a new hero",
         "",
         5,
         6,
         1,
         30,
         {1000, 0, {{10101, 10}, {10102, 2}}},
         1,
         0,
         false},
        {31, "Weekly gift", "This week only", "", 5, 30, 0, 0, {5000, 100, {{10102, 5}}}, 0, 1, true},
        {32, "Other store gift", "Sold in another store", "", 5, 6, 0, 0, {100, 0, {}}, 0, 2, false},
    };
    return products;
}

// Null for an unknown id. No product has id 0, which lets ChargeState::deal use 0 for no purchase
// and still be looked up here.
const Product* FindProduct(uint16_t id) {
    for (const auto& p : Catalogue())
        if (p.id == id) return &p;
    return nullptr;
}

struct FundEntry {
    // The id is what the role's record remembers as claimed; the level is the least the role must
    // have to claim the entry.
    uint8_t id, level;
    const char* desc;
    Reward reward;
};
const std::vector<FundEntry>& Fund() {
    // Claims are stored by id, so reusing an id for another entry would make it look already
    // claimed to roles that took the earlier one.
    static const std::vector<FundEntry> entries = {{1, 10, "Reach level 10 to collect 100 diamonds.", {0, 100, {}}},
                                                   {2, 20, "Reach level 20 to collect 200 diamonds.", {0, 200, {}}},
                                                   {3, 30, "Reach level 30 to collect 300 diamonds.", {0, 300, {}}}};
    return entries;
}

struct CostEntry {
    uint8_t id;
    // Compared with the role's total, the summed cost of all its granted orders. One pack costing
    // 30 reaches the entries at 6 and 30 but not the one at 100.
    uint32_t total;
    const char* desc;
    Reward reward;
};
const std::vector<CostEntry>& CostRewards() {
    static const std::vector<CostEntry> entries = {
        {1, 6, "A first top-up of ¥6 in all brings 2000 gold.", {2000, 0, {}}},
        {2, 30, "Top up ¥30 in all for 50 diamonds and 5 small stones.", {0, 50, {{10101, 5}}}},
        {3, 100, "Top up ¥100 in all for 200 diamonds and 5 stones.", {0, 200, {{10102, 5}}}}};
    return entries;
}

// The role's recharge record.
struct Counts {
    // total counts purchases of the product over the role's whole life; daily holds only for the
    // date in day.
    uint32_t total = 0, daily = 0;
    // The UTC day number daily belongs to. A different current day makes daily stale.
    int64_t day = 0;
};
// Product and price are copied when the order is made, and a payment must match both. The granted
// flag keeps an order from being paid out twice.
struct Order {
    uint16_t product = 0;
    uint32_t price = 0;
    bool granted = false;
};
struct ChargeState {
    std::map<uint16_t, Counts> counts;
    std::map<uint64_t, Order> orders;
    uint16_t deal = 0;  // the purchase the server accepted last, waiting for its order number
    // UTC seconds at which each card ends; 0 means it was never bought.
    int64_t monthEnd = 0, seasonEnd = 0;
    // Grows by the product's cost with each granted order and decides the cumulative rewards.
    uint32_t total = 0;
    std::set<uint8_t> fund, cost;  // claimed entries

    // A count from another day reads as 0, so daily limits lift at midnight UTC without anything
    // being written.
    uint32_t Daily(uint16_t product) const {
        auto it = counts.find(product);
        return it == counts.end() || it->second.day != Today() ? 0 : it->second.daily;
    }
    uint32_t Total(uint16_t product) const {
        auto it = counts.find(product);
        return it == counts.end() ? 0 : it->second.total;
    }
};

// Gives an empty record when nothing is stored or the stored text cannot be used, so callers need
// no error path. The result is a copy; changes last only through Save.
ChargeState Load(GameServer& server, uint64_t roleId) {
    ChargeState s;
    const auto text = server.store().LoadState(roleId, kStateKey);
    if (!text) return s;
    const json j = json::parse(*text, nullptr, false);
    // Unparsable text yields a discarded value, which is not an object either, so this one test
    // covers both cases.
    if (!j.is_object()) {
        server.Note("charge state of role " + std::to_string(roleId) + " unreadable: started afresh");
        return s;
    }
    // A missing list or top-level number takes its default, but a list entry that lacks a field or
    // has the wrong type throws and lands in the catch.
    try {
        for (const auto& c : j.value("counts", json::array()))
            s.counts[c.at("product").get<uint16_t>()] = {c.at("total").get<uint32_t>(), c.at("daily").get<uint32_t>(),
                                                         c.at("day").get<int64_t>()};
        for (const auto& o : j.value("orders", json::array()))
            s.orders[o.at("number").get<uint64_t>()] = {o.at("product").get<uint16_t>(), o.at("price").get<uint32_t>(),
                                                        o.at("granted").get<bool>()};
        s.deal = j.value("deal", uint16_t{0});
        s.monthEnd = j.value("monthEnd", int64_t{0});
        s.seasonEnd = j.value("seasonEnd", int64_t{0});
        s.total = j.value("total", uint32_t{0});
        for (const auto& id : j.value("fund", json::array())) s.fund.insert(id.get<uint8_t>());
        for (const auto& id : j.value("cost", json::array())) s.cost.insert(id.get<uint8_t>());
    } catch (const json::exception&) {
        server.Note("charge state of role " + std::to_string(roleId) + " unreadable: started afresh");
        // A new record is returned rather than s, which may be half filled at this point;
        // half-read purchases must not be saved back as if complete.
        return ChargeState{};
    }
    return s;
}

// Replaces the whole stored record. A field added to ChargeState has to be written here and read
// in Load, or it is lost between two messages.
void Save(GameServer& server, uint64_t roleId, const ChargeState& s) {
    json j = json::object();
    j["counts"] = json::array();
    for (const auto& [id, c] : s.counts)
        j["counts"].push_back({{"product", id}, {"total", c.total}, {"daily", c.daily}, {"day", c.day}});
    j["orders"] = json::array();
    for (const auto& [number, o] : s.orders)
        j["orders"].push_back({{"number", number}, {"product", o.product}, {"price", o.price}, {"granted", o.granted}});
    j["deal"] = s.deal;
    j["monthEnd"] = s.monthEnd;
    j["seasonEnd"] = s.seasonEnd;
    j["total"] = s.total;
    j["fund"] = s.fund;
    j["cost"] = s.cost;
    server.store().SaveState(roleId, kStateKey, j.dump());
}

// Turns the built-in reward into its message form, used for products, fund entries and cumulative
// rewards alike.
std::shared_ptr<net::PReward> RewardRecord(const Reward& r) {
    auto out = Make<net::PReward>();
    out->coin = r.coin;
    out->diamond = r.diamond;
    for (const auto& [type, num] : r.items) {
        auto item = Make<net::PItem2>();
        item->itemTypeId = type;
        item->num = num;
        out->rewardList.push_back(item);
    }
    return out;
}

std::shared_ptr<net::PChargeItem> ItemRecord(const Product& p, const ChargeState& s) {
    auto item = Make<net::PChargeItem>();
    item->productId = p.id;
    // Held at 65535 because the message field has 16 bits; a plain cast would wrap a larger count
    // round to a small one.
    item->dailyCount = static_cast<uint16_t>(std::min<uint32_t>(s.Daily(p.id), UINT16_MAX));
    item->totalBuyCount = static_cast<uint16_t>(std::min<uint32_t>(s.Total(p.id), UINT16_MAX));
    auto info = Make<net::PProductInfo>();
    info->productId = p.id;
    info->name = p.name;
    info->desc = p.desc;
    info->icon = p.icon;
    info->type = p.type;
    info->currencyType = 0;
    info->cost = p.cost;
    info->minLevelLimit = p.minLevel;
    info->maxLevelLimit = p.maxLevel;
    info->reward = RewardRecord(p.reward);
    // For other products the two times are left at the message's defaults. The purchase handler
    // reads this same window back, so the listing and the check agree.
    if (p.limitedTime) {
        // A week's sale from this day's start.
        info->startTime = static_cast<uint64_t>(Today() * kDay);
        info->endTime = static_cast<uint64_t>((Today() + 7) * kDay);
    }
    info->dailyBuyLimit = p.dailyLimit;
    info->platform = p.platform;
    item->info = info;
    return item;
}

// Sends the three lists in one message, combining the fixed tables with the role's own counts and
// claims. Products of other platforms are listed too.
void SendCatalogue(Client& c, const ChargeState& s) {
    auto m = Make<net::ScChargeItemList>();
    for (const auto& p : Catalogue()) m->items.push_back(ItemRecord(p, s));
    for (const auto& f : Fund()) {
        auto g = Make<net::PGrowthFund>();
        g->id = f.id;
        g->desc = f.desc;
        g->icon = "";
        g->reward = RewardRecord(f.reward);
        g->level = f.level;
        // True once the role has claimed the entry, taken from the ids in its record.
        g->draw = s.fund.count(f.id) != 0;
        m->growthFund.push_back(g);
    }
    for (const auto& e : CostRewards()) {
        auto r = Make<net::PTotalCostReward>();
        r->id = e.id;
        r->desc = e.desc;
        r->total = e.total;
        r->icon = "";
        r->reward = RewardRecord(e.reward);
        r->draw = s.cost.count(e.id) != 0;
        m->costReward.push_back(r);
    }
    c.Send(*m);
}

// Whole UTC days left of a card, as the client counts them.
uint8_t CardDays(int64_t end) {
    // A card ending at the start of day 20030 shows 30 on day 20000 and 29 the day after. An end
    // of 0 gives a negative difference, clamped to 0, and more than 255 days show as 255.
    const int64_t days = end / kDay - Today();
    return static_cast<uint8_t>(std::clamp<int64_t>(days, 0, UINT8_MAX));
}

void SendInfo(Client& c, const ChargeState& s) {
    auto m = Make<net::ScChargeInfo>();
    m->monthTotalDay = CardDays(s.monthEnd);
    m->seasonTotalDay = CardDays(s.seasonEnd);
    // Raised to 0 before the cast, since a negative number would become a huge unsigned time.
    m->monthEndTime = static_cast<uint64_t>(std::max<int64_t>(s.monthEnd, 0));
    m->seasonEndTime = static_cast<uint64_t>(std::max<int64_t>(s.seasonEnd, 0));
    m->total = s.total;
    c.Send(*m);
}

// Gives coins and diamonds first, then items if there are any. Callers save the record that rules
// out a second payout before calling this.
void Give(GameServer& server, Client& c, const Reward& r) {
    GiveMoney(server, c, r.coin, r.diamond);
    if (!r.items.empty()) GiveBagItems(server, c, r.items);
}

uint64_t NewOrderNumber() {
    // One generator for the whole process, seeded on the first call.
    static std::mt19937_64 random{std::random_device{}()};
    // Below 2^53 so that every reader of the number keeps it exact; never 0.
    return (random() & ((uint64_t{1} << 53) - 1)) | 1u;
}

// The paid order's grant: the product's counts, the total, the card's days or the diamonds (doubled on the first
// purchase of a pack), and the confirmation.
void Grant(GameServer& server, Client& c, ChargeState& s, uint64_t number) {
    // The order must already be in s, since indexing a map with an unknown number would create an
    // empty one. Both callers make sure of that.
    auto& order = s.orders[number];
    const Product* p = FindProduct(order.product);
    // Nothing has been changed yet at this point, so an order granted before, or one for an
    // unknown product, has no effect at all.
    if (!p || order.granted) return;
    order.granted = true;
    auto& counts = s.counts[p->id];
    // The first purchase on a new day starts the daily count again before it is raised below.
    if (counts.day != Today()) counts.daily = 0;
    counts.day = Today();
    // Has to be read before the total is raised, or no purchase would count as the first.
    const bool first = counts.total == 0;
    ++counts.total;
    ++counts.daily;
    s.total += p->cost;
    // A copy, so the doubling below does not alter the shared catalogue.
    Reward reward = p->reward;
    // Each pack has its own first time, as counts are per product: the 300 pack gives 600 once and
    // 300 from then on, and the 980 pack still doubles on its own first purchase.
    if (p->type == 1 && first) reward.diamond *= 2;
    if (p->type == 3 || p->type == 4) {
        // A reference to the end of the card bought, so the code below extends month and season
        // cards alike.
        int64_t& end = p->type == 3 ? s.monthEnd : s.seasonEnd;
        // Renewal adds its days to the days left; the card ends at the start of a UTC day, so a new card counts its
        // days from today's start (the client counts whole UTC days: a 30-day card shows 30).
        const int64_t from = std::max(end, Today() * kDay);
        // A month card bought on day 20000 ends on day 20030; another bought on day 20010 moves
        // that to 20060. If the card has already run out, the days count from today instead.
        end = from + (p->type == 3 ? kMonthCardDays : kSeasonCardDays) * kDay;
    }
    // The order is stored as granted before anything is given, so the same payment arriving again
    // finds it closed.
    Save(server, c.role->roleId, s);
    Give(server, c, reward);
    NoteWelfareProgress(server, c, WelfareProgress::Recharged, p->cost);
    auto done = Make<net::ScChargeBuySuccess>();
    done->productId = p->id;
    done->dailyCount = static_cast<uint16_t>(std::min<uint32_t>(counts.daily, UINT16_MAX));
    done->totalCount = static_cast<uint16_t>(std::min<uint32_t>(counts.total, UINT16_MAX));
    c.Send(*done);
    // Sent after the confirmation and from the updated record, so the client sees the new card
    // days and total.
    SendInfo(c, s);
    server.Note("charge: order " + std::to_string(number) + " of role " + std::to_string(c.role->roleId) +
                " granted (product " + std::to_string(p->id) + ")");
}

}  // namespace

// Goes straight to the grant, without the purchase handler's tests for platform, daily limit and
// level, though the purchase still counts towards them. Returns false without a role or for an
// unknown product.
bool GmRecharge(GameServer& server, Client& c, uint16_t product) {
    const Product* p = c.role ? FindProduct(product) : nullptr;
    if (!p) return false;
    ChargeState s = Load(server, c.role->roleId);
    // An order of its own, past the numbers the platform hands out, granted at once as a paid one would be.
    uint64_t number = uint64_t{1} << 62;
    // The map is sorted, so rbegin holds the highest number. Numbers from NewOrderNumber lie below
    // 2^53, so the first such order gets 2^62, the next 2^62 + 1, and none overwrites another.
    if (!s.orders.empty()) number = std::max(number, s.orders.rbegin()->first + 1);
    s.orders[number] = Order{p->id, p->cost, false};
    // Grant saves the record with this order in it, so no separate Save is needed.
    Grant(server, c, s, number);
    return true;
}

namespace {

// A payment the platform confirmed: granted when it matches an order of the role that is still open, at its price.
void TakePaid(GameServer& server, const PlatformOrders::Paid& paid, std::vector<PlatformOrders::Paid>& later) {
    // The signature is recomputed over the payment's own text and compared before any field is
    // read, so a payment that fails is dropped with no effect.
    if (PlatformSigning::Sign(paid.SignedText()) != paid.signature)
        return server.Note("charge: a paid order whose signature does not match was dropped");
    uint64_t number = 0;
    uint32_t account = 0, amount = 0, product = 0;
    // The stoul family throws on text that is not a number or is out of range; the catch drops
    // such a payment instead of letting the exception leave the tick.
    try {
        number = std::stoull(paid.orderNumber);
        account = static_cast<uint32_t>(std::stoul(paid.account));
        amount = static_cast<uint32_t>(std::stoul(paid.amount));
        product = static_cast<uint32_t>(std::stoul(paid.productId));
    } catch (const std::exception&) {
        return server.Note("charge: a paid order with unreadable numbers was dropped");
    }
    Client* client = nullptr;
    // Only a client that has entered, with an account and a role, can receive the grant. Should
    // several match the account, the last one is used.
    for (Client* c : server.EnteredClients())
        if (c->account && *c->account == account && c->role) client = c;
    if (!client) {
        // The role pays in a session and is granted in it; a payment confirmed while it is away waits.
        later.push_back(paid);
        return;
    }
    ChargeState s = Load(server, client->role->roleId);
    const auto it = s.orders.find(number);
    // The order must belong to this role, be still open, and agree in price and product with the
    // payment. Otherwise the payment is dropped, not kept for another try.
    if (it == s.orders.end() || it->second.granted || it->second.price != amount || it->second.product != product)
        return server.Note("charge: paid order " + paid.orderNumber + " matches no open order of the role");
    Grant(server, *client, s, number);
}

}  // namespace

void RegisterChargeAnswers(GameServer& server) {
    server.OnEnter([&server](Client& c) {
        if (!c.role) return;
        // One load serves both messages, so the catalogue and the card information describe the
        // same moment.
        const ChargeState s = Load(server, c.role->roleId);
        SendCatalogue(c, s);
        SendInfo(c, s);
    });
    server.On<net::CsChargeInfo>([&server](Client& c, net::CsChargeInfo&) {
        if (!c.entered || !c.role) return;
        SendInfo(c, Load(server, c.role->roleId));
    });
    server.On<net::CsChargeItemList>([&server](Client& c, net::CsChargeItemList&) {
        if (!c.entered || !c.role) return;
        SendCatalogue(c, Load(server, c.role->roleId));
    });
    // First step of a purchase: it checks the product and remembers it as the deal, but gives
    // nothing. The client then asks for an order number, and the goods come when the tick handler
    // receives the matching payment.
    server.On<net::CsChargeBuyItem>([&server](Client& c, net::CsChargeBuyItem& m) {
        if (!c.entered || !c.role) return;
        ChargeState s = Load(server, c.role->roleId);
        auto r = Make<net::ScChargeBuyItem>();
        const Product* p = FindProduct(m.productId);
        // Answers with price 0 and the reason's number. The record is not saved, so an earlier
        // accepted deal stays as it was.
        const auto refuse = [&](uint8_t result, const char* why) {
            r->result = result;
            r->price = 0;
            c.Send(*r);
            server.Note("charge: purchase of " + std::to_string(m.productId) + " refused: " + why);
        };
        if (!p || p->platform > 1) return refuse(kNoProduct, "not sold here");
        if (p->limitedTime) {
            const auto item = ItemRecord(*p, s);
            const auto now = static_cast<uint64_t>(Now());
            if (item->info->startTime > now || item->info->endTime < now) return refuse(kNoProduct, "not on sale");
        }
        // The starter gift, with a limit of 1, is refused once its count for today is 1.
        if (p->dailyLimit != 0 && s.Daily(p->id) >= p->dailyLimit) return refuse(kSoldOut, "sold out today");
        // Both ends belong to the band: the starter gift, for levels 1 to 30, is sold at 30 and
        // refused at 31.
        if (p->maxLevel != 0 && (c.role->level < p->minLevel || c.role->level > p->maxLevel))
            return refuse(kLevelBand, "outside the level band");
        // Bought once per role, since a single purchase already opens every fund entry to claims.
        if (p->type == 2 && s.Total(p->id) > 0) return refuse(kOwned, "the growth fund is bought");
        // There is one slot, so accepting another purchase before an order number is requested
        // replaces this one.
        s.deal = p->id;
        Save(server, c.role->roleId, s);
        r->result = kBought;
        r->price = p->cost;
        c.Send(*r);
    });
    // The order of the accepted purchase: a number the platform's payment names.
    server.On<net::CsSystemUuid>([&server](Client& c, net::CsSystemUuid&) {
        if (!c.entered || !c.role) return;
        ChargeState s = Load(server, c.role->roleId);
        // A deal of 0 finds no product, so an accepted purchase yields one order number; asking
        // again without a new purchase is refused.
        const Product* p = FindProduct(s.deal);
        if (!p) return c.Refuse("an order number without an accepted purchase");
        const uint64_t number = NewOrderNumber();
        // The price is fixed here, and the later payment is compared with this copy.
        s.orders[number] = {p->id, p->cost, false};
        s.deal = 0;
        // The open orders of the last purchases only.
        while (s.orders.size() > 50) s.orders.erase(s.orders.begin());
        // Stored before the number is sent, so a payment naming it can find the order.
        Save(server, c.role->roleId, s);
        auto r = Make<net::ScSystemUuid>();
        r->uuid = number;
        c.Send(*r);
    });
    // The UC channel's signed order (its amount in hundredths of the price), signed with the platform's key.
    server.On<net::CsSystemUcSign>([&server](Client& c, net::CsSystemUcSign& m) {
        if (!c.entered || !c.role) return;
        ChargeState s = Load(server, c.role->roleId);
        const Product* p = FindProduct(s.deal);
        // A product costing 30 needs an amount of 3000. The product is computed in 64 bits so that
        // a large cost cannot overflow.
        if (!p || uint64_t{p->cost} * 100u != m.amount) return c.Refuse("a signed order that matches no purchase");
        const uint64_t number = NewOrderNumber();
        s.orders[number] = {p->id, p->cost, false};
        s.deal = 0;
        Save(server, c.role->roleId, s);
        auto r = Make<net::ScSystemUcSign>();
        r->callbackInfo = std::to_string(c.role->roleId);
        r->amount = std::to_string(m.amount);
        r->notifyUrl = "";
        r->cpOrderId = std::to_string(number);
        r->accountId = c.account ? std::to_string(*c.account) : std::string();
        r->signType = "HMAC-SHA256";
        // The text signed is order number, amount and account joined by "&" in this order, for
        // instance "123&3000&7". Whoever checks it has to build exactly the same text; without an
        // account it ends in "&".
        r->sign = PlatformSigning::Sign(r->cpOrderId + "&" + r->amount + "&" + r->accountId);
        c.Send(*r);
    });
    server.On<net::CsChargeDrawGrowthFund>([&server](Client& c, net::CsChargeDrawGrowthFund& m) {
        if (!c.entered || !c.role) return;
        ChargeState s = Load(server, c.role->roleId);
        auto r = Make<net::ScChargeDrawGrowthFund>();
        r->drawId = m.drawId;
        const FundEntry* entry = nullptr;
        for (const auto& f : Fund())
            if (f.id == m.drawId) entry = &f;
        // The fund counts as bought if any product of type 2 has ever been granted to the role.
        bool bought = false;
        for (const auto& p : Catalogue())
            if (p.type == 2 && s.Total(p.id) > 0) bought = true;
        // The unknown id is ruled out first because the later tests dereference entry. The rest
        // sets which refusal is told when several apply: fund not bought, then level too low, then
        // already claimed.
        if (!entry) r->result = kNoEntry;
        else if (!bought) r->result = kNoFund;
        else if (c.role->level < entry->level) r->result = kNotReached;
        else if (s.fund.count(entry->id)) r->result = kAlready;
        else r->result = kClaimed;
        if (r->result == kClaimed) {
            // Marked and saved before the reward is given, so a repeated request gets kAlready.
            s.fund.insert(entry->id);
            Save(server, c.role->roleId, s);
            Give(server, c, entry->reward);
        }
        c.Send(*r);
    });
    server.On<net::CsChargeDrawReward>([&server](Client& c, net::CsChargeDrawReward& m) {
        if (!c.entered || !c.role) return;
        ChargeState s = Load(server, c.role->roleId);
        auto r = Make<net::ScChargeDrawReward>();
        r->drawId = m.drawId;
        const CostEntry* entry = nullptr;
        for (const auto& e : CostRewards())
            if (e.id == m.drawId) entry = &e;
        // Works like the fund claim, with the role's total in place of the level and no purchase
        // of its own required. With a total of 36 the entries at 6 and 30 can be claimed, in
        // either order.
        if (!entry) r->result = kNoEntry;
        else if (s.total < entry->total) r->result = kNotReached;
        else if (s.cost.count(entry->id)) r->result = kAlready;
        else r->result = kClaimed;
        if (r->result == kClaimed) {
            s.cost.insert(entry->id);
            Save(server, c.role->roleId, s);
            Give(server, c, entry->reward);
        }
        c.Send(*r);
    });
    // The platform's confirmed payments, granted to roles in the game; those of roles away wait (a bounded list).
    auto waiting = std::make_shared<std::vector<PlatformOrders::Paid>>();
    // Carries confirmed payments to the roles they belong to. The waiting list lives in memory,
    // owned by this handler, and is tried again on each tick.
    server.OnTick([&server, waiting] {
        auto paid = PlatformOrders::Take();
        if (paid.empty() && waiting->empty()) return;
        // A separate list, because TakePaid appends to it while the waiting one is being walked.
        std::vector<PlatformOrders::Paid> later;
        // Waiting payments go before new ones, which keeps the list in order of arrival with the
        // oldest in front.
        for (const auto& p : *waiting) TakePaid(server, p, later);
        for (const auto& p : paid) TakePaid(server, p, later);
        // Drops from the front, so the newest 100 remain: of 103 payments the three oldest go.
        if (later.size() > 100) later.erase(later.begin(), later.end() - 100);
        *waiting = std::move(later);
    });
}

}  // namespace devserver
