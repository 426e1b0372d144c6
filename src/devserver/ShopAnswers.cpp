// The shops on the development server, from data/devserver/shops.xml: the full list with each role's bought marks,
// the promotions, purchases priced from the table (a promotion's price where one runs) and paid for in gold,
// diamonds or a bag item, each entry's per-role limit, the random shops' paid and timed refreshes, and the free buy
// of a material at its diamond price from the item table. Each role's purchases and refreshes are kept in its
// state ("shop"); nothing the client says about a price or a count is taken as true.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group06_Shop.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr const char* kStateKey = "shop";
// Any other currency number is taken by Pay as a bag item type, so item types 1 and 2 cannot serve
// as a bag price.
constexpr uint16_t kGold = 1, kDiamond = 2;
constexpr int8_t kRandomType = 2;
// Purchase refusals, as the client shows them: 1 not sold here, 2 too little of the price's currency, 3 sold out
// (the entry's limit reached), 4 an outfit the role has bought already.
constexpr int8_t kOk = 0, kNotSold = 1, kCannotPay = 2, kSoldOut = 3, kOwned = 4;
// The one refusal code of a refresh, whether the shop is unknown, not random or not paid for.
constexpr int8_t kRefreshRefused = 1;
constexpr uint32_t kMaxFreeBuy = 9999;
// A shop's `pos`, not its type: Buy answers a sold-out entry there with kOwned instead of
// kSoldOut.
constexpr uint16_t kFashionPlace = 1;

// One line of goods. `price` is for the whole bundle of `num`, and a `limit` of 0 means no limit.
// The limit counts only in a fixed shop; a random shop sells each entry once a round.
struct Entry {
    uint16_t type = 0, num = 1, currency = kGold;
    uint32_t price = 0, limit = 0;
    int8_t sex = 2;
};
struct Shop {
    uint16_t id = 0;
    int8_t type = 1;
    uint8_t pos = 0;
    std::string icon;
    uint32_t nameId = 0;
    uint16_t refreshCurrency = 0, refreshPrice = 0;
    // `period` is in seconds and LoadTable keeps it at 1 or more, since Round and NextRefresh
    // divide by it. `slots` never exceeds the pool's size.
    uint32_t period = 3600, slots = 0;
    std::vector<Entry> entries;  // a random shop's pool
    bool random() const { return type == kRandomType; }
};
struct Promotion {
    uint16_t shop = 0, item = 0, num = 0;
    int8_t promoType = 1;
    uint32_t price = 0;
};
// Filled once by LoadTable and only read afterwards, so the pointers Find returns stay valid as
// long as the table does.
struct Table {
    std::vector<Shop> shops;
    std::vector<Promotion> promotions;
    std::map<int32_t, int32_t> diamondPrices;  // item type -> diamonds a unit, from the item table
    const Shop* Find(uint16_t id) const {
        for (const auto& s : shops)
            if (s.id == id) return &s;
        return nullptr;
    }
};

// Reads two files independently: without shops.xml the diamond prices still load, and the other
// way round. An empty folder name gives an empty table.
Table LoadTable(const std::string& folder) {
    Table t;
    if (folder.empty()) return t;
    pugi::xml_document doc;
    if (doc.load_file((folder + "/devserver/shops.xml").c_str())) {
        for (const auto& s : doc.child("shops").children("shop")) {
            Shop shop;
            shop.id = static_cast<uint16_t>(s.attribute("id").as_uint());
            shop.type = static_cast<int8_t>(s.attribute("type").as_int(1));
            shop.pos = static_cast<uint8_t>(s.attribute("pos").as_uint());
            shop.icon = s.attribute("icon").as_string();
            shop.nameId = s.attribute("nameId").as_uint();
            shop.refreshCurrency = static_cast<uint16_t>(s.attribute("refreshCurrency").as_uint());
            shop.refreshPrice = static_cast<uint16_t>(s.attribute("refreshPrice").as_uint());
            // A period of 0 would divide by zero in Round, so it is raised to 1; a missing one is
            // an hour.
            shop.period = std::max(1u, s.attribute("period").as_uint(3600));
            for (const auto& i : s.children("item")) {
                Entry e;
                e.type = static_cast<uint16_t>(i.attribute("type").as_uint());
                e.num = static_cast<uint16_t>(std::max(1u, i.attribute("num").as_uint(1)));
                e.currency = static_cast<uint16_t>(i.attribute("currency").as_uint(kGold));
                e.price = i.attribute("price").as_uint();
                e.limit = i.attribute("limit").as_uint();
                e.sex = static_cast<int8_t>(i.attribute("sex").as_int(2));
                // An item type of 0, which is also what a missing attribute reads as, drops the
                // entry.
                if (e.type != 0) shop.entries.push_back(e);
            }
            // Worked out after the entries are read, because the pool's size is both the default
            // and the upper bound. With 5 entries, slots="8" becomes 5, so one round never offers
            // the same pool position twice.
            shop.slots = std::min<uint32_t>(s.attribute("slots").as_uint(static_cast<uint32_t>(shop.entries.size())),
                                            static_cast<uint32_t>(shop.entries.size()));
            // Id 0 is dropped, and of two shops with the same id the first in the file stays.
            if (shop.id != 0 && !t.Find(shop.id)) t.shops.push_back(std::move(shop));
        }
        // A promotion takes effect in Buy only when its shop, item and num all equal those of an
        // entry; a missing num counts as 1.
        for (const auto& p : doc.child("shops").children("promotion"))
            t.promotions.push_back({static_cast<uint16_t>(p.attribute("shop").as_uint()),
                                    static_cast<uint16_t>(p.attribute("item").as_uint()),
                                    static_cast<uint16_t>(p.attribute("num").as_uint(1)),
                                    static_cast<int8_t>(p.attribute("promoType").as_int(1)),
                                    p.attribute("price").as_uint()});
    }
    // Loading again replaces the document's content; the shop table keeps its own copies, so
    // nothing in it points into the old one.
    if (doc.load_file((folder + "/bundles/data/config_propiteminfos.xml").c_str()))
        for (const auto& i : doc.child("config").children("item"))
            if (const int32_t d = i.attribute("diamonds").as_int(); d > 0)
                t.diamondPrices[i.attribute("ID").as_int()] = d;
    return t;
}

using Key = std::tuple<uint16_t, uint16_t, uint16_t>;  // shop, item type, count

// A role's purchases: how often each entry was bought, and per random shop its paid refreshes and the entries
// bought since its last refresh (with the refresh round they belong to).
struct Purchases {
    // Counts over the role's whole time and is never reset; the limits of fixed shops are checked
    // against it.
    std::map<Key, uint32_t> bought;
    std::map<uint16_t, uint32_t> refreshes;
    // The round last seen for each random shop. When Round works out a different one, the shop's
    // `sold` list is out of date and is dropped.
    std::map<uint16_t, int64_t> round;
    std::map<uint16_t, std::vector<Key>> sold;
};

// One record a line, led by a word that Parse looks for; the two must change together. A sold line
// names its shop once, so key (3, 501, 10) is written as "sold 3 501 10" and Parse puts the shop
// back into the key.
std::string Write(const Purchases& p) {
    std::ostringstream out;
    for (const auto& [k, n] : p.bought)
        out << "bought " << std::get<0>(k) << ' ' << std::get<1>(k) << ' ' << std::get<2>(k) << ' ' << n << "\n";
    for (const auto& [shop, n] : p.refreshes) out << "refreshes " << shop << ' ' << n << "\n";
    for (const auto& [shop, r] : p.round) out << "round " << shop << ' ' << r << "\n";
    for (const auto& [shop, keys] : p.sold)
        for (const auto& k : keys) out << "sold " << shop << ' ' << std::get<1>(k) << ' ' << std::get<2>(k) << "\n";
    return out.str();
}

// Reads line by line so that a blank, unknown or malformed line is skipped and the rest still
// count. Values are read as 32 bits and checked before they are narrowed; otherwise a shop 65537
// would turn into shop 1.
Purchases Parse(const std::string& text) {
    Purchases p;
    std::istringstream in(text);
    std::string line, word;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (!(l >> word)) continue;
        uint32_t a = 0, b = 0, c = 0, n = 0;
        int64_t r = 0;
        if (word == "bought" && l >> a >> b >> c >> n && a <= UINT16_MAX && b <= UINT16_MAX && c <= UINT16_MAX)
            p.bought[{static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)}] = n;
        else if (word == "refreshes" && l >> a >> n && a <= UINT16_MAX) p.refreshes[static_cast<uint16_t>(a)] = n;
        else if (word == "round" && l >> a >> r && a <= UINT16_MAX) p.round[static_cast<uint16_t>(a)] = r;
        else if (word == "sold" && l >> a >> b >> c && a <= UINT16_MAX && b <= UINT16_MAX && c <= UINT16_MAX)
            p.sold[static_cast<uint16_t>(a)].push_back(
                {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    }
    return p;
}

// Wall clock time, not time since the start, so the refresh rounds kept in a role's state still
// fit after a restart.
int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

class ShopServer {
public:
    // The table is read here once; a change to the shop file is seen only by a newly built
    // ShopServer.
    explicit ShopServer(GameServer& server) : m_server(server), m_table(LoadTable(server.dataFolder())) {
        if (m_table.shops.empty()) m_server.Note("no shop table: the shops sell nothing");
    }

    // Needs c.role to be set, which the handlers check first. A role without saved state starts
    // with no purchases.
    Purchases Load(Client& c) {
        const auto text = m_server.store().LoadState(c.role->roleId, kStateKey);
        return text ? Parse(*text) : Purchases{};
    }
    // Writes the whole state over the old one, so each change must load, alter and save in one go;
    // a copy held across another Save would undo it.
    void Save(Client& c, const Purchases& p) { m_server.store().SaveState(c.role->roleId, kStateKey, Write(p)); }

    // A random shop's refresh round: the timed periods passed plus the role's paid refreshes. A new round forgets
    // the entries sold in the last.
    int64_t Round(const Shop& s, Purchases& p) const {
        // With a period of 3600, second 1000000 lies in period 277; two paid refreshes make that
        // round 279. At second 1000800 period 278 begins and the round is 280.
        const int64_t round = NowSeconds() / s.period + p.refreshes[s.id];
        // Changes `p`, so a caller that wants the new round kept must save it. If it does not, the
        // next load finds the old round and clears the list again.
        if (p.round[s.id] != round) {
            p.round[s.id] = round;
            p.sold.erase(s.id);
        }
        return round;
    }
    // The entries a shop offers now: a fixed shop's all, a random shop's `slots` of its pool from the round on.
    std::vector<Entry> Offered(const Shop& s, Purchases& p) const {
        if (!s.random() || s.entries.empty()) return s.entries;
        const int64_t round = Round(s, p);
        std::vector<Entry> out;
        const auto n = static_cast<int64_t>(s.entries.size());
        for (uint32_t i = 0; i < s.slots; ++i)
            out.push_back(s.entries[static_cast<std::size_t>(((round + i) % n + n) % n)]);
        return out;
    }
    // Seconds to the next period boundary, the same one at which Round steps up; paid refreshes do
    // not move it. Second 1000000 with a period of 3600 is 2800 into its period, leaving 800. On
    // the boundary itself it gives the full period, never 0.
    uint32_t NextRefresh(const Shop& s) const { return static_cast<uint32_t>(s.period - NowSeconds() % s.period); }

    std::shared_ptr<net::PShopItem> Record(const Shop& s, const Entry& e, const Purchases& p) const {
        auto r = Make<net::PShopItem>();
        r->itemTypeId = e.type;
        r->num = e.num;
        r->sex = e.sex;
        r->currencyType = e.currency;
        // The table's own price, even while a promotion runs; promotion prices go out separately
        // through SendPromotions.
        r->currencyNum = e.price;
        r->buy = SoldOut(s, e, p) ? 1 : 0;
        return r;
    }
    bool SoldOut(const Shop& s, const Entry& e, const Purchases& p) const {
        // Entries of one shop with the same type and num share this key, and so share their marks
        // and counts.
        const Key k{s.id, e.type, e.num};
        // In a random shop one purchase marks the entry until the round changes, and `limit` is
        // not looked at.
        if (s.random()) {
            const auto it = p.sold.find(s.id);
            return it != p.sold.end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end();
        }
        const auto it = p.bought.find(k);
        // With a limit of 3 the entry is still for sale after two purchases and sold out after the
        // third.
        return e.limit > 0 && it != p.bought.end() && it->second >= e.limit;
    }

    void SendAll(Client& c) {
        Purchases p = Load(c);
        auto r = Make<net::ScShopInfoAll>();
        for (const auto& s : m_table.shops) {
            auto info = Make<net::PShopInfo>();
            info->shopId = s.id;
            info->type = s.type;
            info->icon = s.icon;
            info->pos = s.pos;
            info->nameId = s.nameId;
            for (const auto& e : Offered(s, p)) info->itemList.push_back(Record(s, e, p));
            info->refreshCount = p.refreshes[s.id];
            info->refreshCurrencyType = s.refreshCurrency;
            info->refreshCurrencyNum = s.refreshPrice;
            info->nextRefreshTimeSec = s.random() ? NextRefresh(s) : 0;
            r->shops.push_back(info);
        }
        // Offered may have moved shops to a new round and cleared their marks, so merely showing
        // the list also saves.
        Save(c, p);
        c.Send(*r);
    }

    // Sends the whole table, the same for each role; no role state is read.
    void SendPromotions(Client& c) {
        auto r = Make<net::ScShopPromotion>();
        for (const auto& pr : m_table.promotions) {
            auto m = Make<net::PShopPromotion>();
            m->shopId = pr.shop;
            m->itemTypeId = pr.item;
            m->num = pr.num;
            m->promoType = pr.promoType;
            m->price = pr.price;
            r->promotionList.push_back(m);
        }
        c.Send(*r);
    }

    // Takes a price in its currency: gold and diamonds from the role, any other item type from the bag.
    bool Pay(Client& c, uint16_t currency, int64_t price) {
        // A price of 0 takes nothing and counts as paid, so a free entry, a promotion at 0 or a
        // random shop without a refresh price goes through.
        if (price <= 0) return true;
        if (currency == kGold) return PayGold(m_server, c, price);
        if (currency == kDiamond) return PayDiamonds(m_server, c, price);
        // The range check comes before the cast, which would otherwise cut a larger price down to
        // a small one.
        return price <= UINT32_MAX && TakeBagItems(m_server, c, currency, static_cast<uint32_t>(price));
    }

    // Each check comes before Pay, so a refusal costs the role nothing, and the goods are given
    // only once Pay has succeeded. Refusals return without saving.
    int8_t Buy(Client& c, const net::CsShopBuy& m) {
        const Shop* s = m_table.Find(m.shopId);
        if (!s) return kNotSold;
        Purchases p = Load(c);
        const auto offered = Offered(*s, p);
        // The request's num must equal the entry's bundle and does not multiply it: from an entry
        // of 10 for 50 gold, asking for 10 costs 50 and asking for 20 is refused as not sold.
        const auto e = std::find_if(offered.begin(), offered.end(),
                                    [&m](const Entry& o) { return o.type == m.itemTypeId && o.num == m.num; });
        if (e == offered.end()) return kNotSold;
        if (SoldOut(*s, *e, p)) return s->pos == kFashionPlace ? kOwned : kSoldOut;
        int64_t price = e->price;
        // The loop does not stop at a match, so the last fitting promotion in the file sets the
        // price. The currency remains the entry's.
        for (const auto& pr : m_table.promotions)
            if (pr.shop == s->id && pr.item == e->type && pr.num == e->num) price = pr.price;
        if (!Pay(c, e->currency, price)) return kCannotPay;
        GiveBagItems(m_server, c, {{e->type, e->num}});
        const Key k{s->id, e->type, e->num};
        // SoldOut reads the count for a fixed shop and the sold list for a random one.
        ++p.bought[k];
        if (s->random()) p.sold[s->id].push_back(k);
        Save(c, p);
        // Passes on the amount only when it was paid in diamonds; a purchase in another currency
        // reports 0.
        NotePurchase(m_server, c, e->currency == kDiamond ? price : 0);
        m_server.Note("role " + std::to_string(c.role->roleId) + " bought " + std::to_string(e->num) + " of " +
                      std::to_string(e->type) + " in shop " + std::to_string(s->id));
        return kOk;
    }

    void Refresh(Client& c, uint16_t shopId) {
        const Shop* s = m_table.Find(shopId);
        auto r = Make<net::ScRefreshShop>();
        r->result = kRefreshRefused;
        // The order matters: Pay takes the price as it checks it, so it must come last, after the
        // shop is known to exist and to be random.
        if (s && s->random() && Pay(c, s->refreshCurrency, s->refreshPrice)) {
            Purchases p = Load(c);
            // One more paid refresh raises the round by one, so Offered below shifts the window
            // and drops the old sold marks before Record reads them.
            ++p.refreshes[s->id];
            auto info = Make<net::ScRandomShopInfo>();
            info->shopId = s->id;
            for (const auto& e : Offered(*s, p)) info->itemList.push_back(Record(*s, e, p));
            info->refreshCount = p.refreshes[s->id];
            info->refreshCurrencyType = s->refreshCurrency;
            info->refreshCurrencyNum = s->refreshPrice;
            info->nextRefreshTimeSec = NextRefresh(*s);
            Save(c, p);
            r->result = kOk;
            c.Send(*r);
            c.Send(*info);
            return;
        }
        c.Refuse("a refresh of shop " + std::to_string(shopId) + " that is not a random shop or was not paid");
        c.Send(*r);
    }

    // A GM's refresh of one random shop, or of all: free, as a paid one is told. False for a shop that is not one.
    bool GmRefresh(Client& c, const std::optional<uint16_t>& shopId) {
        bool any = false;
        for (const auto& s : m_table.shops) {
            if (!s.random() || (shopId && s.id != *shopId)) continue;
            // Loaded and saved anew for each shop, so every pass starts from what the one before
            // it saved.
            Purchases p = Load(c);
            ++p.refreshes[s.id];
            auto info = Make<net::ScRandomShopInfo>();
            info->shopId = s.id;
            for (const auto& e : Offered(s, p)) info->itemList.push_back(Record(s, e, p));
            info->refreshCount = p.refreshes[s.id];
            info->refreshCurrencyType = s.refreshCurrency;
            info->refreshCurrencyNum = s.refreshPrice;
            info->nextRefreshTimeSec = NextRefresh(s);
            Save(c, p);
            c.Send(*info);
            any = true;
        }
        return any;
    }

    int8_t FreeBuy(Client& c, const net::CsFreeBuy& m) {
        const auto it = m_table.diamondPrices.find(m.itemTypeId);
        // Only item types with a positive diamond price are in the map, so any other is refused
        // here.
        if (it == m_table.diamondPrices.end() || m.num == 0 || m.num > kMaxFreeBuy) return kNotSold;
        // Multiplied in 64 bits: 9999 units at 300000 diamonds come to 2999700000, more than a
        // 32-bit int holds. No purchase limit applies, and the shop state is left alone.
        if (!PayDiamonds(m_server, c, int64_t{it->second} * m.num)) return kCannotPay;
        GiveBagItems(m_server, c, {{m.itemTypeId, m.num}});
        return kOk;
    }

private:
    GameServer& m_server;
    Table m_table;
};

}  // namespace

void RegisterShopAnswers(GameServer& server) {
    // Every handler below holds a share of this one ShopServer, which therefore lives as long as
    // any of them.
    auto shops = std::make_shared<ShopServer>(server);
    server.On<net::CsShopInfoAll>([shops](Client& c, net::CsShopInfoAll&) {
        if (c.role) shops->SendAll(c);
    });
    server.On<net::CsShopPromotion>([shops](Client& c, net::CsShopPromotion&) {
        if (c.role) shops->SendPromotions(c);
    });
    server.On<net::CsShopBuy>([shops](Client& c, net::CsShopBuy& m) {
        // Load and Save use c.role without checking it, so a client that has not chosen a role
        // gets no answer.
        if (!c.role) return;
        auto r = Make<net::ScShopBuy>();
        r->result = shops->Buy(c, m);
        if (r->result != kOk)
            c.Refuse("a purchase of " + std::to_string(m.num) + " of " + std::to_string(m.itemTypeId) + " in shop " +
                     std::to_string(m.shopId) + ": refusal " + std::to_string(r->result));
        c.Send(*r);
    });
    server.On<net::CsRefreshShop>([shops](Client& c, net::CsRefreshShop& m) {
        if (c.role) shops->Refresh(c, m.shopId);
    });
    // "shop_refresh [id]": every random shop, or the one named.
    ServeGmCommand(server, "shop_refresh", [shops](Client& c, const std::vector<std::string>& words) {
        // words[0] is the command itself, so two words mean that a shop id was given.
        if (!c.role || words.size() > 2) return false;
        std::optional<uint16_t> id;
        if (words.size() == 2) {
            const auto& w = words[1];
            // At most five digits and nothing else, so std::stoul cannot throw. The range check
            // then refuses 70000, which the cast below would turn into shop 4464.
            if (w.empty() || w.size() > 5 || w.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(w) > UINT16_MAX)
                return false;
            id = static_cast<uint16_t>(std::stoul(w));
        }
        return shops->GmRefresh(c, id);
    });
    server.On<net::CsFreeBuy>([shops](Client& c, net::CsFreeBuy& m) {
        if (!c.role) return;
        auto r = Make<net::ScFreeBuy>();
        r->result = shops->FreeBuy(c, m);
        if (r->result != kOk)
            c.Refuse("a free buy of " + std::to_string(m.num) + " of " + std::to_string(m.itemTypeId));
        c.Send(*r);
    });
}

}  // namespace devserver
