#pragma once
// The wish draw's prices and drop rates, and its two requests: a draw (1 or 10 times) paid with wish coins, and
// wish coins bought with diamonds. The prices and rates survive data resets.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "net/messages/Records.h"

namespace net {
struct ScWishWish;
struct ScWishBuyWishCoin;
struct ScWishItemDropInfo;
struct ScSystemSetting;
struct PWishItemDropInfo;
}  // namespace net

namespace charge {

class Module_Wish : public core::ModuleOf<Module_Wish> {
public:
    static constexpr const char* EventWishInfoUpdate = "EventWishWishInfoUpdate";
    static constexpr const char* EventBuyWishCoin = "EventWishBuyWishCoin";
    static constexpr const char* EventWishResult = "EventWishWishResult";
    static constexpr const char* EventDropInfoUpdate = "EventWishDropInfoUpdate";
    // The coin purchase travels in one byte: a larger count is refused rather than sent wrapped.
    static constexpr uint32_t kMaxCoinsPerPurchase = 255;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    int32_t wishCost() const { return m_wishCost; }
    int32_t buyWishCoinCost() const { return m_buyWishCoinCost; }
    const std::vector<std::shared_ptr<net::PWishItemDropInfo>>& dropInfo() const;

    void ImFeelingLucky(uint8_t rTimes, bool lockUI);
    // False, and nothing sent, for 0 or more than kMaxCoinsPerPurchase coins.
    bool BuyWishCoin(uint32_t rCount, bool lockUI);
    // A draw answer the client reveals: only 0 and 1 are successes.
    static bool IsSuccess(int8_t result) { return result == 0 || result == 1; }

    void _Packet(net::ScWishWish& p);
    void _Packet(net::ScSystemSetting& p);
    void _Packet(net::ScWishBuyWishCoin& p);
    void _Packet(net::ScWishItemDropInfo& p);

    void PoolReset() override;

private:
    std::shared_ptr<net::ScWishItemDropInfo> m_dropInfo;
    int32_t m_wishCost = 1;
    int32_t m_buyWishCoinCost = 200;
};

}  // namespace charge
