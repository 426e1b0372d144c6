#pragma once
// One shop as the client keeps it, the places shops are shown, the fashion lists and the promotion key.
// A shop's entries are the server's records themselves: the module and the windows share them, and a purchase
// marks the bought record.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/EnumNames.h"
#include "net/messages/Records.h"

namespace net {
struct ScRandomShopInfo;
}

namespace shop {

#define ShopPos_LIST(X) X(None, 0) X(Fashion, 1) X(Traval, 2) X(Maze, 3) X(Npc, 4)
CORE_ENUM(ShopPos, int32_t, ShopPos_LIST)

#define FashionType_LIST(X) X(None, 0) X(Cloth, 1) X(Accessory, 2) X(Limited, 3)
CORE_ENUM(FashionType, int32_t, FashionType_LIST)

using ShopEntry = std::shared_ptr<net::PShopItem>;
using ShopEntries = std::vector<ShopEntry>;

// The key of a promotion: the entry it discounts (shop, item type, count). The three values are kept apart so
// that two different entries never share a promotion.
struct PromoKey {
    uint16_t shopId = 0, itemTypeId = 0, num = 0;
    friend bool operator<(const PromoKey& a, const PromoKey& b) {
        return std::tie(a.shopId, a.itemTypeId, a.num) < std::tie(b.shopId, b.itemTypeId, b.num);
    }
    friend bool operator==(const PromoKey&, const PromoKey&) = default;
};

class ShopMessage {
public:
    static constexpr int32_t kRandomType = 2;

    uint16_t shopId = 0;
    std::string icon;
    int32_t type = 0;
    bool isRandom = false;
    ShopPos pos = ShopPos::None;
    std::string name;
    uint32_t refreshCount = 0;
    uint16_t refreshCurrency = 0;
    uint16_t refreshNum = 0;
    uint32_t nextRefreshTime = 0;
    ShopEntries items;

    // A shop of the full list: every field copied, the name from the text table.
    static std::shared_ptr<ShopMessage> FromInfo(const net::PShopInfo& info);
    // A random shop's new entries: icon, place and name from the known shop of that id (`known`, may be none).
    static std::shared_ptr<ShopMessage> FromRandom(const net::ScRandomShopInfo& m,
                                                   const std::shared_ptr<ShopMessage>& known);
};
using ShopPtr = std::shared_ptr<ShopMessage>;
using ShopList = std::shared_ptr<std::vector<ShopPtr>>;

}  // namespace shop
