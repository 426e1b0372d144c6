// The wish draw on the development server: wish coins bought with diamonds at the announced price, draws of 1 or
// 10 paid with coins, drawn from the announced drop rates into the bag. The role's coins are kept in the store
// under "wish".
#include <random>

#include "devserver/Answers.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group19_Wish.h"

namespace devserver {

namespace {

constexpr const char* kStateKey = "wish";
constexpr int8_t kWishCoin = 7;

// Refusals: a purchase (text table 9402), a draw (result - 2 of table 9403).
constexpr uint8_t kCoinsBought = 0, kNoCount = 1, kTooFewDiamonds = 2;
constexpr int8_t kDrawn = 0, kBadTimes = 2, kTooFewCoins = 3;

// A role with nothing saved has 0 coins. Text that std::stoul cannot parse, or a number too large
// for it, throws and also reads as 0, with a note; the saved text stays as it is until the next
// SetCoins.
uint32_t Coins(GameServer& server, uint64_t roleId) {
    const auto text = server.store().LoadState(roleId, kStateKey);
    if (!text) return 0;
    try {
        return static_cast<uint32_t>(std::stoul(*text));
    } catch (const std::exception&) {
        server.Note("wish coins of role " + std::to_string(roleId) + " unreadable: 0");
        return 0;
    }
}

// Takes the new total, not a difference: 30 held and 10 spent is passed as 20. The caller must
// have checked c.role, which is used here without a test.
void SetCoins(GameServer& server, Client& c, uint32_t coins) {
    server.store().SaveState(c.role->roleId, kStateKey, std::to_string(coins));
    auto m = Make<net::ScRoleMoneyInfo>();
    m->type = kWishCoin;
    m->num = coins;
    c.Send(*m);
}

const WishDrop& Draw() {
    static std::mt19937 random{std::random_device{}()};
    // One number in [0, 1) is matched against the running sum of the rates. With r = 0.85 the sums
    // 0.5 and 0.8 are passed and 0.95 is above it, so item 601 is drawn.
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    float sum = 0;
    for (const auto& d : WishDrops()) {
        sum += d.rate;
        if (r < sum) return d;
    }
    // Float rounding can leave the last sum a little under 1, so r may pass every row; the first
    // one is given then. The list must therefore not be empty.
    return WishDrops().front();
}

}  // namespace

// The one list both announced on entering and used by Draw, so a rate changed here changes in both
// places. The rates must add up to 1: 0.5 + 0.3 + 0.15 + 0.04 + 0.01.
const std::vector<WishDrop>& WishDrops() {
    static const std::vector<WishDrop> drops = {
        {10101, 0.5f, false}, {10102, 0.3f, false}, {601, 0.15f, false}, {1001, 0.04f, true}, {3001, 0.01f, true}};
    return drops;
}

void GiveWishCoins(GameServer& server, Client& c, int64_t coins) {
    if (!c.role || coins <= 0) return;
    // The sum is made in 64 bits and capped: 4294967290 held plus 10 given is stored as 4294967295
    // instead of wrapping round to 4.
    SetCoins(server, c,
             static_cast<uint32_t>(std::min<int64_t>(int64_t{Coins(server, c.role->roleId)} + coins, UINT32_MAX)));
}

void RegisterWishAnswers(GameServer& server) {
    server.OnRoleInfo([&server](Client& c, net::ScRoleInfo& info) {
        if (c.role && info.role) info.role->wishCoin = Coins(server, c.role->roleId);
    });
    server.OnEnter([](Client& c) {
        auto m = Make<net::ScWishItemDropInfo>();
        for (const auto& d : WishDrops()) {
            auto row = Make<net::PWishItemDropInfo>();
            row->itemID = d.item;
            row->dropRate = d.rate;
            m->dropinfo.push_back(row);
        }
        c.Send(*m);
    });
    server.On<net::CsWishBuyWishCoin>([&server](Client& c, net::CsWishBuyWishCoin& m) {
        if (!c.entered || !c.role) return;
        auto r = Make<net::ScWishBuyWishCoin>();
        const int64_t price = int64_t{m.count} * ServerSettings()->buyWishCoinCost;
        if (m.count == 0) r->result = kNoCount;
        else if (price > c.role->diamond) r->result = kTooFewDiamonds;
        else r->result = kCoinsBought;
        if (r->result == kCoinsBought) {
            // The refusal above holds the price to the diamonds owned, so this cannot go below
            // zero.
            c.role->diamond -= static_cast<uint32_t>(price);
            server.store().UpdateRole(*c.role);
            auto money = Make<net::ScRoleMoneyInfo>();
            money->type = 2;
            money->num = c.role->diamond;
            c.Send(*money);
            SetCoins(server, c, Coins(server, c.role->roleId) + m.count);
        }
        c.Send(*r);
    });
    server.On<net::CsWishWish>([&server](Client& c, net::CsWishWish& m) {
        if (!c.entered || !c.role) return;
        auto r = Make<net::ScWishWish>();
        // Every answer carries this part, refusals included; nothing here fills it in.
        r->decomposeInfo = Make<net::ScEquipWeaponDecompose>();
        const uint32_t coins = Coins(server, c.role->roleId);
        const uint32_t cost = uint32_t{m.times} * ServerSettings()->wishCost;
        // The number of draws is tested before the coins, so 5 draws are refused as kBadTimes even
        // when the role could not pay for them.
        if (m.times != 1 && m.times != 10) r->result = kBadTimes;
        else if (cost > coins) r->result = kTooFewCoins;
        else r->result = kDrawn;
        if (r->result == kDrawn) {
            // The coins are taken and the new balance is sent before anything is drawn; the result
            // goes out last, after the items were given to the bag.
            SetCoins(server, c, coins - cost);
            std::vector<std::pair<uint16_t, uint32_t>> given;
            for (uint8_t i = 0; i < m.times; ++i) {
                const WishDrop& d = Draw();
                auto w = Make<net::PWishItem>();
                w->sss = d.topGrade;
                w->item = Make<net::PItem2>();
                w->item->itemTypeId = d.item;
                w->item->num = 1;
                w->item->star = d.topGrade ? 3 : 1;
                r->items.push_back(w);
                // Each draw adds its own entry of 1, so an item drawn twice is listed twice.
                given.push_back({d.item, 1});
            }
            GiveBagItems(server, c, given);
        }
        c.Send(*r);
    });
}

}  // namespace devserver
