#pragma once
// The recharge catalogue the server sends (diamond packs, growth fund, cards, gift packs, cumulative rewards), the
// card end times and the cumulative total, and a real-money purchase carried from the button through the game
// server and the channel payment to the server's confirmation. Payments the channel reported and the server has
// not confirmed yet are kept in memory by order and dropped once the server's counts show them.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "net/messages/Records.h"

namespace net {
struct ScChargeItemList;
struct ScChargeProductNumberChange;
struct ScChargeInfo;
struct ScChargeBuyItem;
struct ScSystemUuid;
struct ScSystemUcSign;
struct ScChargeBuySuccess;
struct ScChargeDrawGrowthFund;
struct ScChargeDrawReward;
}  // namespace net

namespace charge {

using PChargeItemPtr = std::shared_ptr<net::PChargeItem>;

enum class ProductType : uint8_t { Diamond = 1, GrowthFund = 2, MonthCard = 3, SeasonCard = 4, Gift = 5 };
// Which of the two reports of the current purchase came first.
enum class LockState : int32_t { None = 0, Lock = 1, Unlock = 2 };

class Module_Charge : public core::ModuleOf<Module_Charge> {
public:
    static constexpr const char* EventItemList = "EventChargeItemList";
    static constexpr const char* EventBuyItem = "EventChargeBuyItem";
    static constexpr const char* ResponseGetTotal = "ResponseGetTotal";
    static constexpr const char* ResponseGetGrowthFund = "ResponseGetGrowthFund";
    static constexpr const char* NoticeChargeInfoChange = "NoticeChargeInfoChange";
    static constexpr const char* NoticeChargeBuySuccess = "NoticeChargeBuySuccess";
    static constexpr const char* NoticeChargeCountChange = "NoticeChargeCountChange";
    static constexpr const char* EventGetOrderID = "EventGetOrderID";
    static constexpr const char* EventGetUcPayInfo = "EventGetUcPayInfo";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    void RequestChargeInfo();
    void RequestBuyProduct(const PChargeItemPtr& item);
    void RequestGetTotal(uint8_t rTotalId);
    void RequestGetGrowthFund(uint8_t rGrowthId);

    // Every product in catalogue order; empty without a catalogue.
    const std::vector<PChargeItemPtr>& GetChargeItemList() const;
    const std::vector<PChargeItemPtr>& chargeItems() const { return GetChargeItemList(); }
    // The products of one type on sale for this client (the sale window, platforms 0 and 1), in catalogue order.
    std::vector<PChargeItemPtr> GetChargeItemList(ProductType type) const;
    PChargeItemPtr GetProduct(uint16_t productId) const;
    const std::vector<std::shared_ptr<net::PGrowthFund>>& GetGrowthFund() const;
    const std::vector<std::shared_ptr<net::PTotalCostReward>>& GetTotalReward() const;

    static bool IsValidProduct(const std::shared_ptr<net::PProductInfo>& rInfo);
    // Whole UTC days from now to the end time: the count changes at 00:00 UTC.
    static int32_t CalcCardDays(double endTime);
    bool HasMonthCard() const { return CalcCardDays(static_cast<double>(m_monthEndTime)) > 0; }
    bool HasSeasonCard() const { return CalcCardDays(static_cast<double>(m_seasonEndTime)) > 0; }
    uint64_t MonthEndTime() const { return m_monthEndTime; }
    uint64_t SeasonEndTime() const { return m_seasonEndTime; }
    uint64_t totalCost() const { return m_totalCost; }
    const PChargeItemPtr& CurrentDeal() const { return m_currentDeal; }
    uint32_t CurrentPrice() const { return m_currentPrice; }
    LockState lockState() const { return m_lockState; }
    // The order number the server gave the current deal; 0 before it or for a signed (UC) order.
    uint64_t currentOrder() const { return m_currentOrder; }

    // The channel's report (true) or the server's confirmation (false) of the current deal.
    void LockDeal(bool rLock);
    // Purchases of a product paid and not yet confirmed (today's only with `daily`).
    int32_t PendingPurchases(uint16_t productId, bool daily) const;

    void _Packet(net::ScChargeItemList& p);
    void _Packet(net::ScChargeProductNumberChange& p);
    void _Packet(net::ScChargeInfo& p);
    void _Packet(net::ScChargeBuyItem& p);
    void _Packet(net::ScSystemUuid& p);
    void _Packet(net::ScSystemUcSign& p);
    void _Packet(net::ScChargeBuySuccess& p);
    void _Packet(net::ScChargeDrawGrowthFund& p);
    void _Packet(net::ScChargeDrawReward& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    // One paid purchase waiting for the server: its product, the UTC day it was paid on and the total count the
    // server reaches once it has counted it.
    struct Pending {
        uint16_t productId = 0;
        int64_t day = 0;
        uint16_t countWhenPaid = 0;
    };
    // Drops the pending purchases that the catalogue's counts show the server has counted.
    void Reconcile();

    std::shared_ptr<net::ScChargeItemList> m_chargeItemList;
    LockState m_lockState = LockState::None;
    PChargeItemPtr m_currentDeal;
    uint32_t m_currentPrice = 0;
    uint64_t m_monthEndTime = 0, m_seasonEndTime = 0, m_totalCost = 0;
    uint64_t m_currentOrder = 0;
    // Keyed by order number; a signed order without a number takes a local key above every server number's range.
    std::map<uint64_t, Pending> m_pending;
    uint64_t m_localOrder = 0;
};

}  // namespace charge
