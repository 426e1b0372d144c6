#pragma once
// The server's shops, grouped by the place they are shown (fashion shop, travelling merchant, maze exchange shop,
// NPC outfits), the running promotions, the selection the shop windows share, and the requests: buy, paid refresh,
// free buy of a missing material, an NPC's outfit. Nothing is kept between runs: the shops come on entering the
// game. A shop window sets `curShopPos` to its own place when it shows and back to None when it hides, and handles
// the module's events only while it is active and the place is its own.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/shop/ShopMessage.h"

namespace combat {
class Creature;
}
namespace net {
struct PItem;
struct ScShopInfoAll;
struct ScRandomShopInfo;
struct ScRefreshShop;
struct ScShopPromotion;
struct ScShopPromotionStart;
struct ScShopPromotionEnded;
struct ScShopBuy;
struct ScFreeBuy;
struct ScNpcChangeEquip;
}  // namespace net

namespace shop {

class Module_Shop : public core::ModuleOf<Module_Shop> {
public:
    static constexpr const char* EventShopData = "EventShopData";              // param1: the place's ShopList
    static constexpr const char* EventTargetShopData = "EventTargetShopData";  // param1: the current ShopPtr
    static constexpr const char* EventPaySuccess = "EventPaySuccess";
    static constexpr const char* EventPayFailed = "EventPayFailed";
    static constexpr const char* EventPromoChanged = "EventPromoChanged";  // param1: the ShopPtr

    // What the shop reads of the NPCs (Module_Npc), bound by their registration; unbound: no NPCs.
    struct Services {
        // The ids of the NPCs of the bond list.
        static core::Hook<std::vector<int32_t>()> npcIds;
        // The default outfit (item type) of the NPC talked to; none without one.
        static core::Hook<std::optional<int32_t>()> currentNpcCloth;
        // The NPC talked to wears the outfit.
        static core::Hook<void(int32_t itemTypeId)> dressCurrentNpc;
    };
    static constexpr const char* EventNpcChangeEquip = "EventNpcChangeEquip";  // param1: the result (int8_t)
    static constexpr const char* ResponseFreeBuy = "ResponseFreeBuy";          // the ScFreeBuy in the event's msg

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- the shops ----
    // The places in the order they were first filed, each with its shops.
    const std::vector<std::pair<ShopPos, ShopList>>& allShops() const { return m_allShops; }
    ShopList ShopsAt(ShopPos pos) const;
    // The first shop with the id, by the places' filing order; none.
    ShopPtr GetTargetShop(uint16_t shopId) const;
    const std::map<PromoKey, std::shared_ptr<net::PShopPromotion>>& allPromo() const { return m_allPromo; }
    static PromoKey GetPromoHash(uint16_t shopId, uint16_t itemTypeId, uint16_t num) {
        return {shopId, itemTypeId, num};
    }
    // The promotion of an entry of a shop; none.
    std::shared_ptr<net::PShopPromotion> PromoOf(uint16_t shopId, const net::PShopItem& entry) const;
    // Seconds until the random shop's next refresh; -1 when its timer was never received or the shop is unknown.
    int32_t GetRefreshTime(uint16_t id) const;
    const std::map<uint16_t, float>& receiveTime() const { return m_receiveTime; }
    const std::map<FashionType, std::shared_ptr<ShopEntries>>& fashionShop() const { return m_FashionShop; }
    const std::map<int32_t, std::shared_ptr<ShopEntries>>& npcShop() const { return m_npcShop; }

    // ---- the open window's place and selection ----
    ShopPos curShopPos() const { return m_curShopPos; }
    // Raises "EventShopData" with the place's shops when it has any (each time, the same place again too).
    void curShopPos(ShopPos pos);
    const ShopPtr& curShopMsg() const { return m_curShopMsg; }
    // No shop: nothing changes.
    void SetCurrentShop(const ShopPtr& msg);
    ShopEntry curClickItem, lastClickItem;
    std::shared_ptr<ShopEntries> curItmes = std::make_shared<ShopEntries>();
    FashionType curFashionType = FashionType::None;
    bool changedCloth = false;

    // ---- requests ----
    void SendTypeShop();
    void SendPromotion();
    void SendRefreshShop(uint16_t shopId);
    void SendBuyInfo(uint16_t shopID, uint16_t itemID, uint32_t numb);
    void FreeBuy(uint16_t rItemTypeId, uint32_t rCount);
    void SendChangeNpcEquip(uint16_t npcId, uint64_t itemId);

    // ---- the outfit preview on the home character ----
    void OnAddDefaultData();
    void ChangeNewFashion(const ShopEntry& item, combat::Creature* creature);
    void ChangeDefaultCloth(combat::Creature* creature);
    const std::vector<std::shared_ptr<net::PItem>>& changeFashion() const { return m_changeFashion; }

    void _Packet(net::ScShopInfoAll& p);
    void _Packet(net::ScRandomShopInfo& p);
    void _Packet(net::ScRefreshShop& p);
    void _Packet(net::ScShopPromotion& p);
    void _Packet(net::ScShopPromotionStart& p);
    void _Packet(net::ScShopPromotionEnded& p);
    void _Packet(net::ScShopBuy& p);
    void _Packet(net::ScFreeBuy& p);
    void _Packet(net::ScNpcChangeEquip& p);

    void OnEnterGame() override;
    void OnGameDataReset() override;
    void PoolReset() override;

private:
    ShopList& ListOf(ShopPos pos);
    void RebuildFashion(const ShopEntries& entries);
    void RebuildLimited();
    void FileNpcOutfits(const ShopEntries& entries);
    void Clear();

    std::vector<std::pair<ShopPos, ShopList>> m_allShops;
    std::map<PromoKey, std::shared_ptr<net::PShopPromotion>> m_allPromo;
    ShopPos m_curShopPos = ShopPos::None;
    ShopPtr m_curShopMsg;
    std::map<FashionType, std::shared_ptr<ShopEntries>> m_FashionShop;
    std::vector<std::shared_ptr<net::PItem>> m_changeFashion;
    std::map<uint16_t, float> m_receiveTime;
    std::map<int32_t, std::shared_ptr<ShopEntries>> m_npcShop;
};

}  // namespace shop
