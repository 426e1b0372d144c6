/*
 * Files the shops the server sends by place, lays the running promotions over them, and answers
 * the shop windows' lookups and purchases. Requests go out through the session, and the _Packet
 * overloads turn the replies into stored records and module events. Entering the game asks for the
 * shop list; its handler files the shops, derives the fashion and NPC lists from them and then
 * asks for the promotions. Windows and handlers share the current shop and curClickItem, and the
 * buy reply is applied to whatever is selected when it arrives. Shop entries are held by shared
 * pointer, so a change to one is seen in each list that holds it.
 */
#include "features/shop/Module_Shop.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/creature/Creature.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/Logger.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group06_Shop.h"
#include "net/messages/Group29_Npc.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "util/Util.h"
#include "features/shop/ShopWindowParts.h"

namespace shop {

core::Hook<std::vector<int32_t>()> Module_Shop::Services::npcIds{"Module_Shop::Services::npcIds"};
core::Hook<std::optional<int32_t>()> Module_Shop::Services::currentNpcCloth{"Module_Shop::Services::currentNpcCloth"};
core::Hook<void(int32_t itemTypeId)> Module_Shop::Services::dressCurrentNpc{"Module_Shop::Services::dressCurrentNpc"};

namespace {

using boot::TextForMatType;
using items::PropItemInfo;
using items::PropType;

// Without a session the message is dropped silently; callers get no sign of it, so a request is
// confirmed only by its reply handler running.
void Send(const std::shared_ptr<net::PacketObject>& msg) {
    if (auto session = net::Session::instance()) session->Send(msg);
}

void PlaySuccess() {
    if (const auto audio = settings::AudioInLogicInfo::audioConst())
        settings::AudioManager::PlaySound(audio->clickToSucc);
}

}  // namespace

// ---- the shop records ----

std::shared_ptr<ShopMessage> ShopMessage::FromInfo(const net::PShopInfo& info) {
    auto s = std::make_shared<ShopMessage>();
    s->shopId = info.shopId;
    s->icon = info.icon;
    s->type = info.type;
    // The random flag is derived from the type. It decides whether a receive time is kept for the
    // countdown and whether a cell can show the entry as sold.
    s->isRandom = info.type == kRandomType;
    s->pos = static_cast<ShopPos>(info.pos);
    s->name = util::Util::GetString(static_cast<int32_t>(info.nameId));
    s->refreshCount = info.refreshCount;
    s->refreshCurrency = info.refreshCurrencyType;
    s->refreshNum = info.refreshCurrencyNum;
    s->nextRefreshTime = info.nextRefreshTimeSec;
    for (const auto& e : info.itemList)
        if (e) s->items.push_back(e);
    return s;
}

// The random shop message supplies no icon, place or name here, so these are carried over from the
// record already filed under the same id. With no such record the three keep the defaults of a new
// ShopMessage.
std::shared_ptr<ShopMessage> ShopMessage::FromRandom(const net::ScRandomShopInfo& m,
                                                     const std::shared_ptr<ShopMessage>& known) {
    auto s = std::make_shared<ShopMessage>();
    s->shopId = m.shopId;
    s->type = kRandomType;
    s->isRandom = true;
    if (known) {
        s->icon = known->icon;
        s->pos = known->pos;
        s->name = known->name;
    }
    s->refreshCount = m.refreshCount;
    s->refreshCurrency = m.refreshCurrencyType;
    s->refreshNum = m.refreshCurrencyNum;
    s->nextRefreshTime = m.nextRefreshTimeSec;
    for (const auto& e : m.itemList)
        if (e) s->items.push_back(e);
    return s;
}

// ---- the module ----

std::vector<core::PacketHandlerInfo> Module_Shop::PacketHandlers() {
    using T = core::PacketHandlerTable;
    // Each cast picks one overload of _Packet, since the bare member name would be ambiguous to
    // the template. A handler for a further message type needs its own line here as well as its
    // overload.
    return {T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScShopInfoAll&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScRandomShopInfo&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScRefreshShop&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScShopPromotion&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScShopPromotionStart&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScShopPromotionEnded&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScShopBuy&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScFreeBuy&)>(&Module_Shop::_Packet)),
            T::Handle("_Packet", static_cast<void (Module_Shop::*)(net::ScNpcChangeEquip&)>(&Module_Shop::_Packet))};
}

// Gives the stored list itself, not a copy, so a caller sees later changes to it. Null means that
// no shop was filed at this place.
ShopList Module_Shop::ShopsAt(ShopPos pos) const {
    for (const auto& [p, list] : m_allShops)
        if (p == pos) return list;
    return nullptr;
}

// Creates the place on first use, and is the only code that adds to m_allShops; that is why the
// lookups may dereference a list without a null check. The returned reference points into the
// vector and can dangle once another place is added, whereas the list it points to stays put.
ShopList& Module_Shop::ListOf(ShopPos pos) {
    for (auto& [p, list] : m_allShops)
        if (p == pos) return list;
    m_allShops.emplace_back(pos, std::make_shared<std::vector<ShopPtr>>());
    return m_allShops.back().second;
}

ShopPtr Module_Shop::GetTargetShop(uint16_t shopId) const {
    for (const auto& [pos, list] : m_allShops)
        for (const auto& s : *list)
            if (s && s->shopId == shopId) return s;
    return nullptr;
}

// Shop, item and quantity must all match. A promotion on item 500 sold by 10 in shop 3 does not
// apply to the same item sold by 1 there.
std::shared_ptr<net::PShopPromotion> Module_Shop::PromoOf(uint16_t shopId, const net::PShopItem& entry) const {
    const auto it = m_allPromo.find(GetPromoHash(shopId, entry.itemTypeId, entry.num));
    return it == m_allPromo.end() ? nullptr : it->second;
}

int32_t Module_Shop::GetRefreshTime(uint16_t id) const {
    const auto it = m_receiveTime.find(id);
    if (it == m_receiveTime.end()) return -1;
    const auto s = GetTargetShop(id);
    if (!s) return -1;
    // nextRefreshTime counts seconds from the moment the message arrived, so the time passed since
    // then is taken off. With 600 received at 100.0 and a clock now at 130.5, 569.5 is left and
    // 569 returned. Once the time has run out the result stays at 0, which keeps it apart from the
    // -1 for an unknown timer.
    const float elapsed = engine::Time::realtimeSinceStartup() - it->second;
    const float left = std::trunc(static_cast<float>(s->nextRefreshTime) - elapsed);
    return left > 0.0f ? static_cast<int32_t>(left) : 0;
}

// The place is stored before the event goes out, so a handler that checks curShopPos already sees
// the new one.
void Module_Shop::curShopPos(ShopPos pos) {
    m_curShopPos = pos;
    core::Logger::LogDetail("当前商店的位置={0}", core::EnumToString(pos));
    if (auto list = ShopsAt(pos)) DispatchModuleEvent(EventShopData, list);
}

void Module_Shop::SetCurrentShop(const ShopPtr& msg) {
    if (!msg) return;
    m_curShopMsg = msg;
    // Refills the shared vector instead of replacing it, so holders of curItmes see the new shop's
    // entries. Only pointers are copied: marking an entry as bought shows here too. The event
    // comes last, when both the shop and its entries are in place.
    curItmes->assign(msg->items.begin(), msg->items.end());
    core::Logger::LogDetail("当前商店的ID={0},位置={1},", msg->shopId, core::EnumToString(msg->pos));
    DispatchModuleEvent(EventTargetShopData, msg);
}

// ---- requests ----

void Module_Shop::SendTypeShop() { Send(net::PacketObject::Create<net::CsShopInfoAll>()); }
void Module_Shop::SendPromotion() { Send(net::PacketObject::Create<net::CsShopPromotion>()); }

void Module_Shop::SendRefreshShop(uint16_t shopId) {
    auto m = net::PacketObject::Create<net::CsRefreshShop>();
    m->shopId = shopId;
    Send(m);
}

// The reply handler looks only at the result code and takes the bought entry from curClickItem,
// not from these arguments. The selection must therefore be the entry being bought, and must still
// be so when the reply comes.
void Module_Shop::SendBuyInfo(uint16_t shopID, uint16_t itemID, uint32_t numb) {
    auto m = net::PacketObject::Create<net::CsShopBuy>();
    m->shopId = shopID;
    m->itemTypeId = itemID;
    m->num = numb;
    Send(m);
}

void Module_Shop::FreeBuy(uint16_t rItemTypeId, uint32_t rCount) {
    auto m = net::PacketObject::Create<net::CsFreeBuy>();
    m->itemTypeId = rItemTypeId;
    m->num = rCount;
    Send(m);
}

// As with buying, the outfit put on after a successful reply is the one in curClickItem, not the
// itemId sent here.
void Module_Shop::SendChangeNpcEquip(uint16_t npcId, uint64_t itemId) {
    auto m = net::PacketObject::Create<net::CsNpcChangeEquip>();
    m->npcid = npcId;
    m->itemId = itemId;
    Send(m);
}

// ---- the outfit preview ----

void Module_Shop::OnAddDefaultData() {
    const auto equip = items::Module_Equip::instance();
    if (equip) m_changeFashion = equip->currentDressClothes();
    else m_changeFashion.clear();
}

// Tries on one piece over the previewed outfit without asking the server. A null item changes
// nothing; an item without a record leaves the list as it was, but the creature is still dressed
// from it and changedCloth is set.
void Module_Shop::ChangeNewFashion(const ShopEntry& item, combat::Creature* creature) {
    if (!item) return;
    auto record = items::Module_Equip::GetNewPItem(item->itemTypeId, item->itemTypeId);
    const auto info = Item(item->itemTypeId);
    if (record && info) {
        // Only one fashion piece per subType may be worn. With pieces of subType 1 and 4 on,
        // trying another of subType 4 drops the old 4 and appends the new one, leaving 1 alone.
        // Worn things that are not fashion cloth are never taken off.
        const auto same = std::find_if(m_changeFashion.begin(), m_changeFashion.end(), [&info](const auto& worn) {
            const auto c = worn ? Item(worn->itemTypeId) : nullptr;
            return c && c->itemType == PropType::FashionCloth && c->subType == info->subType;
        });
        if (same != m_changeFashion.end()) m_changeFashion.erase(same);
        m_changeFashion.push_back(record);
    }
    if (creature) view::CharacterEquip::ChangeCloth(*creature, m_changeFashion, false);
    changedCloth = true;
}

// Ends the preview by going back to the clothes really worn. The list is reset along with the
// creature, otherwise the next piece tried on would bring the earlier ones back.
void Module_Shop::ChangeDefaultCloth(combat::Creature* creature) {
    const auto equip = items::Module_Equip::instance();
    const items::ItemList worn = equip ? equip->currentDressClothes() : items::ItemList{};
    if (creature) view::CharacterEquip::ChangeCloth(*creature, worn, false);
    m_changeFashion = worn;
    changedCloth = false;
}

// ---- the server's shops ----

void Module_Shop::OnEnterGame() {
    core::Module::OnEnterGame();
    SendTypeShop();
}

// Splits a fashion shop's entries into clothes and accessories, keeping those that fit the
// player's vocation and gender. The whole map is cleared first, so the Limited list goes too and
// comes back through RebuildLimited. The player's proto and gender are read at this moment; a
// later change does not refilter the lists.
void Module_Shop::RebuildFashion(const ShopEntries& entries) {
    m_FashionShop.clear();
    const auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    const int32_t gender = player ? player->gender() : -1;
    auto cloth = std::make_shared<ShopEntries>(), accessory = std::make_shared<ShopEntries>();
    for (const auto& e : entries) {
        const auto info = e ? Item(e->itemTypeId) : nullptr;
        if (!info || info->itemType != PropType::FashionCloth || !info->IsValidVocation(proto)) continue;
        // An entry passes when its sex equals the player's gender or is 2, which fits either.
        // Without a player module the gender is -1.
        if (e->sex != gender && e->sex != 2) continue;
        (info->subType == static_cast<int32_t>(items::FashionSubType::Accessory) ? accessory : cloth)->push_back(e);
    }
    m_FashionShop[FashionType::Cloth] = cloth;
    m_FashionShop[FashionType::Accessory] = accessory;
}

void Module_Shop::RebuildLimited() {
    auto& limited = m_FashionShop[FashionType::Limited];
    if (!limited) limited = std::make_shared<ShopEntries>();
    // Emptied before the fashion shops are looked up, so with none filed the list ends up empty
    // rather than stale. The vector itself is kept, and earlier holders see the new contents.
    limited->clear();
    const auto fashion = ShopsAt(ShopPos::Fashion);
    if (!fashion) return;
    for (const auto& s : *fashion)
        for (const auto& e : s->items)
            if (e && PromoOf(s->shopId, *e)) limited->push_back(e);
}

// An outfit belongs to the NPC whose id equals its record's subType; items of other types, or for
// ids outside npcIds, are skipped. NPCs without an outfit get no entry in m_npcShop, so a lookup
// there can come up empty.
void Module_Shop::FileNpcOutfits(const ShopEntries& entries) {
    const auto npcs = Services::npcIds();
    if (entries.empty() || npcs.empty()) return;
    for (const int32_t id : npcs) {
        for (const auto& e : entries) {
            const auto info = e ? Item(e->itemTypeId) : nullptr;
            if (!info || info->itemType != PropType::NpcFashion || info->subType != id) continue;
            auto& list = m_npcShop[id];
            if (!list) list = std::make_shared<ShopEntries>();
            // The same outfit filed again (the shops sent again) replaces the earlier record.
            const auto same = std::find_if(list->begin(), list->end(), [&e](const ShopEntry& o) {
                return o && o->itemTypeId == e->itemTypeId && o->num == e->num;
            });
            if (same != list->end()) *same = e;
            else list->push_back(e);
        }
    }
}

void Module_Shop::_Packet(net::ScShopInfoAll& p) {
    if (p.shops.empty()) return;
    // The filed shops keep pointers to the message's entries, so they are built from a clone and
    // not from the packet passed in.
    const auto copy = p.Clone();
    for (const auto& info : copy->shops) {
        if (!info) continue;
        // An unknown place is only logged; the shop is still filed under that value and can be
        // found by its id.
        if (info->pos > static_cast<uint8_t>(ShopPos::Npc))
            core::Logger::LogWarning("Module_Shop: shop {0} at an unknown place {1}", info->shopId,
                                     static_cast<int32_t>(info->pos));
        auto s = ShopMessage::FromInfo(*info);
        // A list sent again (a new entry into the game without a data reset) replaces its shops, never doubles them.
        auto& list = *ListOf(s->pos);
        const auto same =
            std::find_if(list.begin(), list.end(), [&s](const ShopPtr& o) { return o && o->shopId == s->shopId; });
        if (same != list.end()) *same = s;
        else list.push_back(s);
        if (s->pos == ShopPos::Fashion) RebuildFashion(s->items);
        // Only random shops get a receive time, so GetRefreshTime gives -1 for the others.
        if (s->isRandom) m_receiveTime[s->shopId] = engine::Time::realtimeSinceStartup();
        if (s->pos == ShopPos::Npc) FileNpcOutfits(s->items);
    }
    if (auto traval = ShopsAt(ShopPos::Traval))
        std::stable_sort(traval->begin(), traval->end(), [](const ShopPtr& a, const ShopPtr& b) {
            // Higher types come first, and within a type the lower id. Shops given as (type 1, id
            // 5), (type 2, id 9), (type 2, id 3) end up in the order 3, 9, 5.
            return a->type != b->type ? a->type > b->type : a->shopId < b->shopId;
        });
    // Asked for only now because the promotion handlers find a promotion's shop among the filed
    // ones, to learn whether the Limited list is affected.
    SendPromotion();
}

void Module_Shop::_Packet(net::ScRandomShopInfo& p) {
    const auto copy = p.Clone();
    auto s = ShopMessage::FromRandom(*copy, GetTargetShop(copy->shopId));
    // The shop in this message becomes the current one whatever was selected before. The filed
    // record with the same id is replaced as well, so that GetTargetShop and the current selection
    // give the same object; a shop not filed yet is not added.
    m_curShopMsg = s;
    for (auto& [pos, list] : m_allShops) {
        const auto it =
            std::find_if(list->begin(), list->end(), [&s](const ShopPtr& o) { return o && o->shopId == s->shopId; });
        if (it != list->end()) *it = s;
    }
    // Restarts the countdown together with the new nextRefreshTime; the old start time with the
    // new duration would give a wrong remainder.
    m_receiveTime[s->shopId] = engine::Time::realtimeSinceStartup();
    curItmes->assign(s->items.begin(), s->items.end());
    DispatchModuleEvent(EventTargetShopData, s);
}

// Reports the outcome only. The new goods are not in this message; they are taken in by the
// ScRandomShopInfo handler.
void Module_Shop::_Packet(net::ScRefreshShop& p) {
    if (p.result == 0) {
        PlaySuccess();
        Toast(TextForMatType::TravalShopUIText, 7);
    } else {
        Toast(TextForMatType::TravalShopUIText, 8);
    }
}

void Module_Shop::_Packet(net::ScShopPromotion& p) {
    if (p.promotionList.empty()) return;
    m_allPromo.clear();
    bool fashion = false;
    for (const auto& promo : p.promotionList) {
        if (!promo) continue;
        m_allPromo[GetPromoHash(promo->shopId, promo->itemTypeId, promo->num)] = promo->Clone();
        const auto s = GetTargetShop(promo->shopId);
        fashion = fashion || (s && s->pos == ShopPos::Fashion);
    }
    // Rebuilt once after the loop, when the promotion map is complete, and only if some promotion
    // belongs to a fashion shop.
    if (fashion) RebuildLimited();
}

// Adds or replaces a single promotion and leaves the others. For a shop not filed, the promotion
// is kept but no event is raised, as there is no shop to pass along.
void Module_Shop::_Packet(net::ScShopPromotionStart& p) {
    if (!p.promotion) return;
    const auto promo = p.promotion->Clone();
    m_allPromo[GetPromoHash(promo->shopId, promo->itemTypeId, promo->num)] = promo;
    const auto s = GetTargetShop(promo->shopId);
    if (!s) return;
    if (s->pos == ShopPos::Fashion) RebuildLimited();
    DispatchModuleEvent(EventPromoChanged, s);
}

void Module_Shop::_Packet(net::ScShopPromotionEnded& p) {
    const auto it = m_allPromo.find(GetPromoHash(p.shopId, p.itemTypeId, p.num));
    if (it == m_allPromo.end()) return;
    m_allPromo.erase(it);
    const auto s = GetTargetShop(p.shopId);
    if (!s) return;
    // The Limited list is brought up to date before the event, so a window redrawing on it reads
    // the list without the ended promotion.
    if (s->pos == ShopPos::Fashion) RebuildLimited();
    DispatchModuleEvent(EventPromoChanged, s);
}

void Module_Shop::_Packet(net::ScShopBuy& p) {
    using T = TextForMatType;
    switch (p.result) {
        case 0: {
            PlaySuccess();
            if (curClickItem && m_curShopMsg)
                for (const auto& e : m_curShopMsg->items)
                    if (e && e->itemTypeId == curClickItem->itemTypeId && e->num == curClickItem->num) {
                        e->buy = 1;
                        break;
                    }
            DispatchModuleEvent(EventPaySuccess);
            // Leaves the function here, since the code after the switch raises EventPayFailed for
            // each other result.
            return;
        }
        case 1: Toast(T::PublicUIText, 8); break;
        case 2: {
            // The message names the currency the selected entry costs. With no selection or no
            // currency record it is left out, but the failure event still follows.
            const auto currency = curClickItem ? Item(curClickItem->currencyType) : nullptr;
            if (currency)
                global::Module_Global::ShowMessage(
                    util::Util::Format(boot::ConfigText::GetDefalutString(T::PublicUIText, 31), currency->itemName),
                    -1.0f);
            break;
        }
        case 3: Toast(T::PublicUIText, 10); break;
        case 4: Toast(T::PublicUIText, 12); break;
        default: break;
    }
    DispatchModuleEvent(EventPayFailed);
}

void Module_Shop::_Packet(net::ScFreeBuy& p) {
    DispatchModuleEvent(ResponseFreeBuy, std::shared_ptr<net::PacketObject>(p.Clone()));
}

void Module_Shop::_Packet(net::ScNpcChangeEquip& p) {
    // The gift window's own sentences for the change and its refusal (an outfit not owned).
    constexpr int32_t kOutfitChanged = 15, kOutfitNotOwned = 16;
    if (p.result != 0) {
        global::Module_Global::ShowMessage(static_cast<int32_t>(TextForMatType::GiftUIText), kOutfitNotOwned);
    } else {
        global::Module_Global::ShowMessage(static_cast<int32_t>(TextForMatType::GiftUIText), kOutfitChanged);
        if (curClickItem) Services::dressCurrentNpc(curClickItem->itemTypeId);
    }
    // Raised for success and refusal alike, after the NPC has been dressed, so a listener must
    // check the result it is given.
    DispatchModuleEvent(EventNpcChangeEquip, static_cast<int8_t>(p.result));
}

// ---- resets ----

void Module_Shop::Clear() {
    curFashionType = FashionType::None;
    m_allShops.clear();
    m_allPromo.clear();
    m_FashionShop.clear();
    m_changeFashion.clear();
    m_receiveTime.clear();
    m_npcShop.clear();
    m_curShopMsg.reset();
    curClickItem.reset();
    lastClickItem.reset();
    curItmes->clear();
    changedCloth = false;
}

void Module_Shop::OnGameDataReset() {
    core::Module::OnGameDataReset();
    curShopPos(ShopPos::None);
    Clear();
}

void Module_Shop::PoolReset() {
    // Sets the field directly, unlike OnGameDataReset, so that no log line or shop event goes out
    // while the module is being reset for the pool.
    m_curShopPos = ShopPos::None;
    Clear();
    core::Module::PoolReset();
}

}  // namespace shop
