/*
 * Sends the wish feature's two requests and turns the server's answers into module events. Prices
 * and drop rates are stored before their event is dispatched, so listeners can read them through
 * the getters; the results of a draw or a coin purchase are not kept and travel only with the
 * event.
 */
#include "features/charge/Module_Wish.h"

#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group19_Wish.h"
#include "features/charge/ChargeParts.h"

namespace charge {

namespace {

void Lock(bool lockUI) {
    if (lockUI) global::Module_Global::LockUI(std::string(), 0.2f, 0.0f, 0, 7);
}

const std::vector<std::shared_ptr<net::PWishItemDropInfo>> kNoDrops;

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Wish::PacketHandlers() {
    using M = Module_Wish;
    return {On<net::ScWishWish, M>(&M::_Packet), On<net::ScSystemSetting, M>(&M::_Packet),
            On<net::ScWishBuyWishCoin, M>(&M::_Packet), On<net::ScWishItemDropInfo, M>(&M::_Packet)};
}

// The reference points into the last drop message, so it must not be held across the next one,
// which replaces that message.
const std::vector<std::shared_ptr<net::PWishItemDropInfo>>& Module_Wish::dropInfo() const {
    return m_dropInfo ? m_dropInfo->dropinfo : kNoDrops;
}

void Module_Wish::ImFeelingLucky(uint8_t rTimes, bool lockUI) {
    Lock(lockUI);
    auto m = net::PacketObject::Create<net::CsWishWish>();
    m->times = rTimes;
    Send(m);
}

bool Module_Wish::BuyWishCoin(uint32_t rCount, bool lockUI) {
    // Checked before the UI lock, so a refused purchase leaves no lock waiting for an answer. Past
    // this point the cast to one byte is exact; 256 would have become 0.
    if (rCount == 0 || rCount > kMaxCoinsPerPurchase) {
        core::Logger::LogWarning("Module_Wish: a purchase of {0} wish coins is refused (1 to {1} at a time).", rCount,
                                 kMaxCoinsPerPurchase);
        return false;
    }
    Lock(lockUI);
    auto m = net::PacketObject::Create<net::CsWishBuyWishCoin>();
    m->count = static_cast<uint8_t>(rCount);
    Send(m);
    return true;
}

void Module_Wish::_Packet(net::ScWishWish& p) {
    DispatchModuleEvent(EventWishResult, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Wish::_Packet(net::ScSystemSetting& p) {
    m_wishCost = p.wishCost;
    m_buyWishCoinCost = p.buyWishCoinCost;
    DispatchModuleEvent(EventWishInfoUpdate);
}

void Module_Wish::_Packet(net::ScWishBuyWishCoin& p) {
    DispatchModuleEvent(EventBuyWishCoin, static_cast<int32_t>(p.result));
}

void Module_Wish::_Packet(net::ScWishItemDropInfo& p) {
    m_dropInfo = p.Clone();
    DispatchModuleEvent(EventDropInfoUpdate);
}

void Module_Wish::PoolReset() {
    m_dropInfo.reset();
    // The same starting prices as the field initialisers in the class; change them together.
    m_wishCost = 1;
    m_buyWishCoinCost = 200;
    ModuleOf::PoolReset();
}

}  // namespace charge
