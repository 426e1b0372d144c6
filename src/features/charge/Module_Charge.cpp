/*
 * Keeps the server's recharge catalogue and follows one current purchase at a time. Server
 * messages enter through the _Packet overloads, which update the stored state first and then
 * dispatch a module event, so listeners read the new values. A purchase starts in
 * RequestBuyProduct; afterwards the channel's report and the server's confirmation both reach
 * LockDeal, in either order. Paid but unconfirmed purchases wait in m_pending until Reconcile
 * finds them covered by the catalogue's total counts.
 */
#include "features/charge/Module_Charge.h"

#include <cmath>

#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/login/SdkManager.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group08_Charge.h"
#include "util/TimeDate.h"
#include "features/charge/ChargeParts.h"

namespace charge {

namespace {

int64_t Now() { return util::TimeFunctions::GetTimeStamp(false, true); }
// Day number in days of 86400 seconds: a time stamp of 172799 gives day 1 and 172800 gives day 2.
int64_t Today() { return Now() / 86400; }

std::shared_ptr<net::PacketObject> Msg(const std::shared_ptr<net::PacketObject>& m) { return m; }

// The getters return references, so the empty results need vectors that outlive the call.
const std::vector<PChargeItemPtr> kNoItems;
const std::vector<std::shared_ptr<net::PGrowthFund>> kNoFund;
const std::vector<std::shared_ptr<net::PTotalCostReward>> kNoRewards;

// Signed orders carry no number: their pending purchases take keys above any number the server hands out.
constexpr uint64_t kLocalOrders = uint64_t{1} << 63;

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Charge::PacketHandlers() {
    using M = Module_Charge;
    // The explicit template arguments select which _Packet overload is bound to which message
    // type; a new overload needs its own entry here to be reached.
    return {
        On<net::ScChargeItemList, M>(&M::_Packet),   On<net::ScChargeProductNumberChange, M>(&M::_Packet),
        On<net::ScChargeInfo, M>(&M::_Packet),       On<net::ScChargeBuyItem, M>(&M::_Packet),
        On<net::ScSystemUuid, M>(&M::_Packet),       On<net::ScSystemUcSign, M>(&M::_Packet),
        On<net::ScChargeBuySuccess, M>(&M::_Packet), On<net::ScChargeDrawGrowthFund, M>(&M::_Packet),
        On<net::ScChargeDrawReward, M>(&M::_Packet),
    };
}

// ---- requests ----

void Module_Charge::RequestChargeInfo() { Send(net::PacketObject::Create<net::CsChargeInfo>()); }

// The UI lock taken here is released by the ScChargeBuyItem answer. The deal is remembered because
// later messages bring the price and order number without naming the product. Clearing the order
// number and the lock state keeps the previous purchase's reports from being taken for this one's.
void Module_Charge::RequestBuyProduct(const PChargeItemPtr& item) {
    if (!item) return;
    global::Module_Global::LockUI(std::string(), 0.0f, 0.0f, 0, 7);
    auto m = net::PacketObject::Create<net::CsChargeBuyItem>();
    m->productId = item->productId;
    Send(m);
    m_currentDeal = item;
    m_currentOrder = 0;
    m_lockState = LockState::None;
}

void Module_Charge::RequestGetTotal(uint8_t rTotalId) {
    auto m = net::PacketObject::Create<net::CsChargeDrawReward>();
    m->drawId = rTotalId;
    Send(m);
}

void Module_Charge::RequestGetGrowthFund(uint8_t rGrowthId) {
    auto m = net::PacketObject::Create<net::CsChargeDrawGrowthFund>();
    m->drawId = rGrowthId;
    Send(m);
}

// ---- reads ----

const std::vector<PChargeItemPtr>& Module_Charge::GetChargeItemList() const {
    return m_chargeItemList ? m_chargeItemList->items : kNoItems;
}

// Builds a new vector on each call, but the entries are shared with the catalogue, so a count
// changed there shows through them as well.
std::vector<PChargeItemPtr> Module_Charge::GetChargeItemList(ProductType type) const {
    std::vector<PChargeItemPtr> out;
    for (const auto& item : GetChargeItemList()) {
        if (!item || !item->info) continue;
        const auto& info = *item->info;
        if (info.type != static_cast<uint8_t>(type) || !IsValidProduct(item->info)) continue;
        if (info.platform != 0 && info.platform != 1) continue;
        out.push_back(item);
    }
    return out;
}

PChargeItemPtr Module_Charge::GetProduct(uint16_t productId) const {
    for (const auto& item : GetChargeItemList())
        if (item && item->productId == productId) return item;
    return nullptr;
}

const std::vector<std::shared_ptr<net::PGrowthFund>>& Module_Charge::GetGrowthFund() const {
    return m_chargeItemList ? m_chargeItemList->growthFund : kNoFund;
}

const std::vector<std::shared_ptr<net::PTotalCostReward>>& Module_Charge::GetTotalReward() const {
    return m_chargeItemList ? m_chargeItemList->costReward : kNoRewards;
}

bool Module_Charge::IsValidProduct(const std::shared_ptr<net::PProductInfo>& rInfo) {
    if (!rInfo) return false;
    // A zero at either end means no sale window at all, even if the other end is set. Otherwise
    // both bounds are inclusive: a window from 100 to 200 accepts 100 and 200 and refuses 99 and
    // 201.
    if (rInfo->startTime == 0 || rInfo->endTime == 0) return true;
    const auto now = static_cast<uint64_t>(Now());
    if (rInfo->startTime > now) return false;
    return rInfo->endTime >= now;
}

// Both times are cut to day numbers before subtracting, so hours don't count. With an end time of
// 867600 (day 10) and a present time of 863999 (day 9) the result is 1, although only 3601 seconds
// remain. On the end day itself it is 0, and HasMonthCard and HasSeasonCard are then already
// false.
int32_t Module_Charge::CalcCardDays(double endTime) {
    const double end = std::trunc(endTime / 86400.0);
    const double now = std::trunc(static_cast<double>(Now()) / 86400.0);
    return static_cast<int32_t>(end - now);
}

// ---- pending purchases ----

int32_t Module_Charge::PendingPurchases(uint16_t productId, bool daily) const {
    const int64_t today = Today();
    int32_t n = 0;
    for (const auto& [order, p] : m_pending)
        if (p.productId == productId && (!daily || p.day == today)) ++n;
    return n;
}

// A purchase whose product is not in the catalogue stays pending, since there is no count to judge
// it by. erase returns the next iterator, so the loop advances by itself only when nothing was
// removed.
void Module_Charge::Reconcile() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const auto product = GetProduct(it->second.productId);
        if (product && product->totalBuyCount >= it->second.countWhenPaid) it = m_pending.erase(it);
        else ++it;
    }
}

// Pairs the two reports of the current deal. If the channel reports first, the state is None and a
// pending purchase is recorded; the confirmation then finds Lock and reconciles. If the
// confirmation comes first, it only sets Unlock, and the channel's later report sees that and adds
// nothing, because the server has already counted the payment. A repeated channel report also
// stops at the first check, so one deal is not recorded twice.
void Module_Charge::LockDeal(bool rLock) {
    if (!m_currentDeal) return;
    if (rLock && m_lockState != LockState::None) {
        m_lockState = LockState::Lock;
        return;
    }
    if (!rLock && m_lockState != LockState::Lock) {
        m_lockState = LockState::Unlock;
        return;
    }
    const uint16_t id = m_currentDeal->productId;
    if (rLock) {
        // The count the server reaches once it has counted this payment too.
        const auto product = GetProduct(id);
        Pending p;
        p.productId = id;
        p.day = Today();
        // With a server count of 3 and nothing pending, the first payment waits for 4; a second
        // one made before that is confirmed waits for 3 + 1 + 1 = 5. A count of 4 therefore clears
        // just the first. The sum must be taken before the new entry is stored, or it would count
        // itself.
        p.countWhenPaid = static_cast<uint16_t>((product ? product->totalBuyCount : m_currentDeal->totalBuyCount) +
                                                PendingPurchases(id, false) + 1);
        const uint64_t key = m_currentOrder != 0 ? m_currentOrder : kLocalOrders + ++m_localOrder;
        m_pending[key] = p;
    } else {
        // Only what the counts show counted goes: the current order may already be a later purchase's.
        Reconcile();
    }
    DispatchModuleEvent(NoticeChargeCountChange);
    m_lockState = rLock ? LockState::Lock : LockState::Unlock;
}

// ---- server messages ----

void Module_Charge::_Packet(net::ScChargeItemList& p) {
    m_chargeItemList = p.Clone();
    Reconcile();
    DispatchModuleEvent(EventItemList);
}

void Module_Charge::_Packet(net::ScChargeProductNumberChange& p) {
    // This message replaces only the product list. The growth fund and cumulative rewards stay as
    // they were, so without an earlier catalogue there is nothing to update.
    if (!m_chargeItemList) return;
    std::vector<PChargeItemPtr> copy;
    net::CopyArray(p.items, copy);
    m_chargeItemList->items = std::move(copy);
    Reconcile();
    DispatchModuleEvent(EventItemList);
}

void Module_Charge::_Packet(net::ScChargeInfo& p) {
    m_monthEndTime = p.monthEndTime;
    m_seasonEndTime = p.seasonEndTime;
    m_totalCost = p.total;
    DispatchModuleEvent(NoticeChargeInfoChange);
}

void Module_Charge::_Packet(net::ScChargeBuyItem& p) {
    global::Module_Global::UnLockUI();
    // The price is stored before the event goes out, because Window_Charge reads CurrentPrice when
    // it builds the payment order. Failures are dispatched too, so that the window can show the
    // reason.
    if (p.result == 0) {
        m_currentPrice = p.price;
        login::SdkManager::Get().SendOrderMsg(p.price);
    }
    DispatchModuleEvent(EventBuyItem, Msg(p.Clone()));
}

void Module_Charge::_Packet(net::ScSystemUuid& p) {
    // Stored before the event, since a listener starts the payment and LockDeal later uses this
    // number as the pending key.
    m_currentOrder = p.uuid;
    DispatchModuleEvent(EventGetOrderID, p.uuid);
}

void Module_Charge::_Packet(net::ScSystemUcSign& p) { DispatchModuleEvent(EventGetUcPayInfo, Msg(p.Clone())); }

void Module_Charge::_Packet(net::ScChargeBuySuccess& p) {
    // The new counts go into the catalogue entry first, because Reconcile compares against them.
    // The second Reconcile is needed when LockDeal returns early, for example when the
    // confirmation arrives before the channel's report. The event is dispatched even for a product
    // the catalogue lacks.
    if (auto product = GetProduct(p.productId)) {
        product->totalBuyCount = p.totalCount;
        product->dailyCount = p.dailyCount;
        LockDeal(false);
        Reconcile();
    }
    DispatchModuleEvent(NoticeChargeBuySuccess, Msg(p.Clone()));
}

void Module_Charge::_Packet(net::ScChargeDrawGrowthFund& p) {
    // The draw is marked in the stored catalogue, so a panel that reads it again sees the change
    // without a new catalogue from the server.
    if (p.result == 0)
        for (const auto& g : GetGrowthFund())
            if (g && g->id == p.drawId) {
                g->draw = true;
                break;
            }
    DispatchModuleEvent(ResponseGetGrowthFund, Msg(p.Clone()));
}

void Module_Charge::_Packet(net::ScChargeDrawReward& p) {
    if (p.result == 0)
        for (const auto& r : GetTotalReward())
            if (r && r->id == p.drawId) {
                r->draw = true;
                break;
            }
    DispatchModuleEvent(ResponseGetTotal, Msg(p.Clone()));
}

// ---- lifecycle ----

void Module_Charge::OnGameDataReset() {
    m_chargeItemList.reset();
    m_currentDeal.reset();
    m_currentPrice = 0;
    m_currentOrder = 0;
    // Another role may enter: its counts come from the server afresh.
    m_pending.clear();
    // Asked for last, so that the answer fills state that has already been emptied.
    RequestChargeInfo();
}

void Module_Charge::PoolReset() {
    m_chargeItemList.reset();
    m_lockState = LockState::None;
    m_currentDeal.reset();
    m_currentPrice = 0;
    m_monthEndTime = m_seasonEndTime = m_totalCost = 0;
    m_currentOrder = 0;
    m_pending.clear();
    m_localOrder = 0;
    ModuleOf::PoolReset();
}

}  // namespace charge
