// The recharge module on the composed client: the list filter and sale windows, the card days at the UTC day
// edges, the pending purchases of the two payment reports in either order, and the wish module's limits. The
// server's clock stands in for the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/storage/KeyValueStore.h"
#include "features/charge/Module_Charge.h"
#include "features/charge/Module_Wish.h"
#include "features/charge/Window_Wish.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Group19_Wish.h"
#include "features/login/SdkManager.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group08_Charge.h"
#include "util/PurchaseCounts.h"
#include "util/TimeDate.h"

namespace featuretest {
namespace {

using charge::Module_Charge;
using charge::ProductType;

constexpr int64_t kDay = 86400;
// A day's 00:00 UTC.
constexpr int64_t kToday = 20452 * kDay;

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

// Messages go straight into the module's _Packet handlers, with no network between. A test plays
// the server with Catalogue, Confirm and Order and the payment channel with Paid, then checks the
// module's answers and the events it dispatched.
class ChargeModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // The source runs this lambda when the clock is read, so a test moves the time by
        // assigning now and needs no second Set.
        util::ServerClockSource::state.Set([this] {
            util::ServerClockSource::State s;
            s.exists = s.connected = true;
            s.serverTimeStamp = now;
            return s;
        });
        charge = core::Module::Create<Module_Charge>("module_charge");
        // Registered with the fixture as owner, the same pointer TearDown removes by. The handler
        // writes to events through this, so it must not outlive the fixture.
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Charge>>(
                                                  this, &events, [this](core::ModuleEventOf<Module_Charge>& e) {
                                                      events.push_back(e.moduleEvent);
                                                  }));
    }
    void TearDown() override {
        core::EventManager::RemoveEventListener(this);
        FeatureTest::TearDown();
    }

    // A start and end of 0 mean no sale window. The reward is present but empty, so code that
    // reads through info->reward meets an object and not null.
    static std::shared_ptr<net::PChargeItem> Product(uint16_t id, ProductType type, uint8_t platform = 0,
                                                     uint64_t start = 0, uint64_t end = 0) {
        auto item = Make<net::PChargeItem>();
        item->productId = id;
        item->info = Make<net::PProductInfo>();
        item->info->productId = id;
        item->info->type = static_cast<uint8_t>(type);
        item->info->platform = platform;
        item->info->startTime = start;
        item->info->endTime = end;
        item->info->reward = Make<net::PReward>();
        return item;
    }
    void Catalogue(std::vector<std::shared_ptr<net::PChargeItem>> items) {
        auto m = Make<net::ScChargeItemList>();
        m->items = std::move(items);
        charge->_Packet(*m);
    }
    std::vector<uint16_t> Listed(ProductType type) {
        std::vector<uint16_t> ids;
        for (const auto& p : charge->GetChargeItemList(type)) ids.push_back(p->productId);
        return ids;
    }
    // The server's confirmation of a purchase with its new total count.
    void Confirm(uint16_t product, uint16_t total) {
        auto m = Make<net::ScChargeBuySuccess>();
        m->productId = product;
        m->totalCount = total;
        m->dailyCount = total;
        charge->_Packet(*m);
    }
    // Plays the server's answer to RequestBuyProduct, which gives the purchase its order number.
    // It has to come after the request and before Paid, and Paid names the same number in decimal
    // text: Order(11), then Paid("11").
    void Order(uint64_t number) {
        auto m = Make<net::ScSystemUuid>();
        m->uuid = number;
        charge->_Packet(*m);
    }
    // The channel SDK's report of a payment.
    static void Paid(const std::string& order) { login::SdkManager::Get().PaySuccess(order); }
    int Counted(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    int64_t now = kToday + 12 * 3600;
    std::shared_ptr<Module_Charge> charge;
    std::vector<std::string> events;
};

TEST_F(ChargeModuleTest, ListsTheProductsOfATypeOnSaleForThisClient) {
    const uint64_t t = static_cast<uint64_t>(now);
    // With now as t: 3 has a start but an end of 0, so no window applies and it is listed; 4 ends
    // at t exactly and still counts; 5 starts one second later and 6 ended one second ago, so both
    // are left out.
    Catalogue({Product(1, ProductType::Gift, 2), Product(2, ProductType::Gift, 0),
               Product(3, ProductType::Gift, 1, t, 0), Product(4, ProductType::Gift, 0, t - 60, t),
               Product(5, ProductType::Gift, 0, t + 1, t + 60), Product(6, ProductType::Gift, 0, t - 60, t - 1),
               Product(7, ProductType::Diamond)});
    // Platform 2 is another store's; a window needs both ends; both ends are inclusive.
    EXPECT_EQ(Listed(ProductType::Gift), (std::vector<uint16_t>{2, 3, 4}));
    EXPECT_EQ(Listed(ProductType::Diamond), (std::vector<uint16_t>{7}));
    // Without a type the list is the whole catalogue: 1, 5 and 6, left out above, are among the
    // seven.
    EXPECT_EQ(charge->GetChargeItemList().size(), 7u);
    EXPECT_EQ(charge->GetProduct(7)->productId, 7);
    EXPECT_FALSE(charge->GetProduct(8));
    EXPECT_FALSE(Module_Charge::IsValidProduct(nullptr));

    // A count change replaces the products only; before any catalogue it is ignored.
    auto change = Make<net::ScChargeProductNumberChange>();
    change->items.push_back(Product(9, ProductType::Diamond));
    charge->_Packet(*change);
    EXPECT_EQ(Listed(ProductType::Diamond), (std::vector<uint16_t>{9}));
    charge->OnGameDataReset();
    charge->_Packet(*change);
    EXPECT_TRUE(charge->GetChargeItemList().empty());
}

TEST_F(ChargeModuleTest, CardDaysChangeAtTheUtcDayEdge) {
    // The days are the difference of the two UTC day numbers, not the hours left divided by 24. In
    // the first case two hours remain, but the end lies on day 20453 and now on day 20452, which
    // gives 1; in the last case twelve hours remain within one day, which gives 0.
    const struct {
        int64_t now, end;
        int32_t days;
    } cases[] = {
        {kToday + 23 * 3600, kToday + kDay + 3600, 1},             // ends 01:00 tomorrow, seen at 23:00
        {kToday + 23 * 3600, kToday + 23 * 3600 + 1800, 0},        // ends 23:30 today
        {kToday + 12 * 3600, kToday + 10 * kDay + 12 * 3600, 10},  // ten days at the same time of day
        {kToday + 10 * kDay, kToday + 10 * kDay + 12 * 3600, 0},   // its last day
    };
    for (const auto& c : cases) {
        now = c.now;
        auto info = Make<net::ScChargeInfo>();
        info->monthEndTime = static_cast<uint64_t>(c.end);
        charge->_Packet(*info);
        EXPECT_EQ(Module_Charge::CalcCardDays(static_cast<double>(c.end)), c.days) << c.end - c.now;
        EXPECT_EQ(charge->HasMonthCard(), c.days > 0);
        EXPECT_EQ(global::Module_Global::Services::cardDays(false), c.days) << "the overlay's days";
    }
    // Not clamped at zero: an end of 0 is day 0, and the last case left now on day 20462, so the
    // result is -20462. A check for a card therefore has to ask for more than 0, not for unequal
    // to 0.
    EXPECT_LT(Module_Charge::CalcCardDays(0), -20000);
    EXPECT_FALSE(charge->HasSeasonCard());
}

TEST_F(ChargeModuleTest, APaymentIsPendingUntilTheServerCountsIt) {
    auto gift = Product(1, ProductType::Gift);
    Catalogue({gift});
    // Despite its name this is the server's count plus the payments pending, so settling a payment
    // moves one from one side to the other and leaves the sum as it was. The product is looked up
    // on each call, because a new catalogue brings other objects.
    const auto pending = [&] { return util::PurchaseCountFunctions::TotalBuyTimes(charge->GetProduct(1)); };

    // The channel's report first: pending until the confirmation, each change told once.
    charge->RequestBuyProduct(gift);
    Order(11);
    events.clear();
    Paid("11");
    EXPECT_EQ(pending(), 1);
    EXPECT_EQ(util::PurchaseCountFunctions::DailyBuyTimes(charge->GetProduct(1)), 1);
    Paid("11");
    EXPECT_EQ(pending(), 1) << "a repeated report counts once";
    Confirm(1, 1);
    EXPECT_EQ(pending(), 1) << "the server's one purchase, nothing pending";
    // One change when the payment became pending (0 to 1) and one when the confirmation settled it
    // (1 to 0); the repeated report added none.
    EXPECT_EQ(Counted(Module_Charge::NoticeChargeCountChange), 2);
    EXPECT_EQ(Counted(Module_Charge::NoticeChargeBuySuccess), 1);

    // The confirmation first: the report after it counts nothing.
    charge->RequestBuyProduct(charge->GetProduct(1));
    Order(12);
    events.clear();
    Confirm(1, 2);
    Paid("12");
    EXPECT_EQ(pending(), 2);
    // The notice follows the pending count, not the total: the total rose from 1 to 2 here, but
    // nothing was pending before or after.
    EXPECT_EQ(Counted(Module_Charge::NoticeChargeCountChange), 0);

    // A confirmation that comes after the next purchase has started still settles the earlier payment, and
    // nothing of the pending count is written where a later run would read it.
    charge->RequestBuyProduct(charge->GetProduct(1));
    Order(13);
    Paid("13");
    EXPECT_EQ(pending(), 3);
    // Makes the next purchase the current deal before order 13 is confirmed, so the confirmation
    // has to find the pending payment by its product and not through the current deal.
    charge->RequestBuyProduct(charge->GetProduct(1));
    Confirm(1, 3);
    EXPECT_EQ(pending(), 3);
    EXPECT_EQ(charge->PendingPurchases(1, false), 0);
    EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("01-totalBuyCount"));
    // A catalogue whose count shows the purchase settles it too.
    charge->RequestBuyProduct(charge->GetProduct(1));
    Order(14);
    Paid("14");
    EXPECT_EQ(charge->PendingPurchases(1, false), 1);
    auto counted = Product(1, ProductType::Gift);
    // The server's last known count was 3. A count of 4 covers the one pending payment, so it is
    // dropped; kept, the total would show 5.
    counted->totalBuyCount = 4;
    Catalogue({counted});
    EXPECT_EQ(charge->PendingPurchases(1, false), 0);
    EXPECT_EQ(pending(), 4);
    // Two payments before either is confirmed: the first confirmation settles the first only.
    for (const char* order : {"15", "16"}) {
        charge->RequestBuyProduct(charge->GetProduct(1));
        Order(std::stoull(order));
        Paid(order);
    }
    EXPECT_EQ(charge->PendingPurchases(1, false), 2);
    // The sum stays at 6 throughout: 4 and two pending, then 5 and one pending, then 6 and none.
    Confirm(1, 5);
    EXPECT_EQ(charge->PendingPurchases(1, false), 1);
    EXPECT_EQ(pending(), 6);
    Confirm(1, 6);
    EXPECT_EQ(charge->PendingPurchases(1, false), 0);
    EXPECT_EQ(pending(), 6);

    // A confirmation of a product the catalogue lacks counts nothing but is still told.
    events.clear();
    Confirm(99, 1);
    EXPECT_EQ(Counted(Module_Charge::NoticeChargeBuySuccess), 1);
    EXPECT_EQ(Counted(Module_Charge::NoticeChargeCountChange), 0);
}

TEST_F(ChargeModuleTest, ARefusedPurchaseAsksNoOrderAndLeavesThePriceAlone) {
    Catalogue({Product(1, ProductType::Diamond)});
    charge->RequestBuyProduct(charge->GetProduct(1));
    auto refused = Make<net::ScChargeBuyItem>();
    // Result 2 is a refusal, so the price of 30 sent with it must not reach CurrentPrice.
    refused->result = 2;
    refused->price = 30;
    charge->_Packet(*refused);
    EXPECT_EQ(charge->CurrentPrice(), 0u);
    EXPECT_FALSE(global::Module_Global::isLocked());
    EXPECT_EQ(Counted(Module_Charge::EventBuyItem), 1);
    ASSERT_TRUE(charge->CurrentDeal());
    // A claim refused marks nothing.
    auto list = Make<net::ScChargeItemList>();
    auto fund = Make<net::PGrowthFund>();
    fund->id = 3;
    list->growthFund.push_back(fund);
    charge->_Packet(*list);
    auto claim = Make<net::ScChargeDrawGrowthFund>();
    // Names the entry by its id, not its position. The same message goes out twice with just the
    // result changed, so the mark at the end comes from the 0.
    claim->drawId = 3;
    claim->result = 1;
    charge->_Packet(*claim);
    EXPECT_FALSE(charge->GetGrowthFund()[0]->draw);
    claim->result = 0;
    charge->_Packet(*claim);
    EXPECT_TRUE(charge->GetGrowthFund()[0]->draw);
}

TEST_F(ChargeModuleTest, TheWishCoinPurchaseFitsItsByteAndOnlyTwoResultsAreSuccesses) {
    auto wish = core::Module::Create<charge::Module_Wish>("module_wish");
    EXPECT_FALSE(wish->BuyWishCoin(300, false)) << "300 would travel as 44";
    EXPECT_FALSE(wish->BuyWishCoin(0, false));
    EXPECT_TRUE(wish->BuyWishCoin(255, false));
    // The code is a signed byte. A plain check for at most 1 would take -1 and -128 for successes,
    // which is why they stand in the list beside 2 and 3.
    for (const auto& [result, success] :
         std::vector<std::pair<int8_t, bool>>{{-1, false}, {-128, false}, {0, true}, {1, true}, {2, false}, {3, false}})
        EXPECT_EQ(charge::Module_Wish::IsSuccess(result), success) << int{result};
    // The prices follow the server's settings.
    auto settings = Make<net::ScSystemSetting>();
    settings->wishCost = 2;
    settings->buyWishCoinCost = 150;
    wish->_Packet(*settings);
    EXPECT_EQ(wish->wishCost(), 2);
    EXPECT_EQ(wish->buyWishCoinCost(), 150);
}

// A coin purchase's answer without a code reads as a refusal, not as the purchase made.
TEST_F(ChargeModuleTest, ACoinAnswerWithoutItsCodeReadsAsARefusal) {
    AddTexts(charge::Window_Wish::kCoinErrors);
    LoadTables();
    std::vector<std::string> toasts;
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &toasts, [&toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                  if (e.moduleEvent != global::Module_Global::EventShowMessage) return;
                                                  // The pointer form of any_cast gives null on another
                                                  // type instead of throwing; such a message is kept
                                                  // as an empty text and so fails the comparison below
                                                  // instead of vanishing.
                                                  const auto* text = std::any_cast<std::string>(&e.param1);
                                                  toasts.push_back(text ? *text : "");
                                              }));
    charge::Window_Wish wish;
    core::ModuleEventOf<charge::Module_Wish> answer;
    answer.moduleEvent = charge::Module_Wish::EventBuyWishCoin;
    // param1 is still empty here, which the window reads as entry 3. With an int32_t of 2 the
    // second answer picks entry 2.
    wish._ME(answer);
    answer.param1 = int32_t{2};
    wish._ME(answer);
    EXPECT_EQ(toasts, (std::vector<std::string>{"9402:3", "9402:2"}));
}

TEST_F(ChargeModuleTest, TheRevealMarksByItemTypeAndPicksItsPictures) {
    // The same item type twice, first without then with the mark: the first one's flag holds for both.
    charge::Window_Wish wish;
    wish.m_msgCache = Make<net::ScWishWish>();
    const auto drawn = [&](uint16_t type, bool sss) {
        auto w = Make<net::PWishItem>();
        w->sss = sss;
        w->item = Make<net::PItem2>();
        w->item->itemTypeId = type;
        wish.m_msgCache->items.push_back(w);
        return w->item;
    };
    // The three initialisers run from left to right, so the entries are stored in the order a, b,
    // c, on which the next checks depend. IsSSS is given an item and not its entry: for b the
    // search stops at a's entry, of the same type 1001, and returns its false.
    const auto a = drawn(1001, false), b = drawn(1001, true), c = drawn(3001, true);
    EXPECT_FALSE(wish.IsSSS(a));
    EXPECT_FALSE(wish.IsSSS(b));
    EXPECT_TRUE(wish.IsSSS(c));
    EXPECT_FALSE(wish.IsSSS(nullptr));

    using S = charge::WishItemInfoSSS;
    items::PropItemInfo rune;
    rune.itemType = items::PropType::Rune;
    rune.mesh = std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5"};
    EXPECT_EQ(S::PictureOf(rune), "m1");
    EXPECT_EQ(S::RuneShadowOf(rune), "") << "six entries: no shadow";
    rune.mesh->push_back("m6");
    rune.mesh->push_back("m7");
    // With eight entries index 6 exists; with the earlier six the last index was 5, so the answer
    // was empty.
    EXPECT_EQ(S::RuneShadowOf(rune), "m6");
    items::PropItemInfo fashion;
    fashion.itemType = items::PropType::FashionCloth;
    fashion.mesh = std::vector<std::string>{"f0", "f1"};
    EXPECT_EQ(S::PictureOf(fashion), "f1");
    items::PropItemInfo weapon;
    weapon.itemType = items::PropType::Weapon;
    weapon.mesh = std::vector<std::string>{"w0"};
    EXPECT_EQ(S::PictureOf(weapon), "w0");
    fashion.mesh = std::vector<std::string>{"f0"};
    EXPECT_EQ(S::PictureOf(fashion), "") << "too short a list";
}

}  // namespace
}  // namespace featuretest
