/*
 * Handles weapon star-up and insoul between the windows and the server. A star-up waits for its
 * answer before the star changes, while an insoul click is charged at once to the chosen item, the
 * gold and the stone counts. SendMarge reports the counted clicks at a level-up or when the batch
 * is full. A refusal drops the prediction through RestoreInsoul; an accepted growth writes the
 * server's values into the bag records.
 */
#include "features/forging/Module_Forging.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

// The insoul fields of an item, made when the record has none so that a prediction has somewhere to go.
net::PEquipAttr* EquipAttr(const Module_Forging::PItemPtr& item) {
    if (!item) return nullptr;
    if (!item->growAttr) item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
    if (!item->growAttr->equipAttr) item->growAttr->equipAttr = net::PacketObject::Create<net::PEquipAttr>();
    return item->growAttr->equipAttr.get();
}

// The coin count is unsigned and is capped before the cast: 3000000000 becomes 2147483647 instead
// of a negative number. Without a player module the result is 0.
int32_t ClampedPlayerGold() {
    const auto p = player::Module_Player::instance();
    return p ? static_cast<int32_t>(std::min<uint32_t>(p->coinCount(), INT32_MAX)) : 0;
}

// Every bag record of one item instance, in every list.
template <class F>
void ForEachBagCopy(uint64_t itemId, F f) {
    const auto equip = items::Module_Equip::instance();
    if (!equip) return;
    for (const auto& [type, list] : equip->m_bagCollections())
        for (const auto& item : list)
            if (item && item->itemId == itemId) f(item);
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Forging::PacketHandlers() {
    using M = Module_Forging;
    using core::PacketHandlerTable;
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipWeaponEvolved&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipWeaponGrowth&)>(&M::_Packet))};
}

std::vector<std::shared_ptr<Insoul>> Module_Forging::Insoul_Info() { return boot::ConfigManager::GetAll<Insoul>(); }

void Module_Forging::GetInSoulStone() {
    InsoulStone.clear();
    if (const auto equip = items::Module_Equip::instance()) InsoulStone = equip->GetElementNumDic();
}

// Position 0 is kept for the worn item even when it is null, so the list is never empty and
// callers must check the first entry.
std::vector<Module_Forging::PItemPtr> Module_Forging::GetAllItems(items::EquipType type) {
    std::vector<PItemPtr> list;
    const auto equip = items::Module_Equip::instance();
    list.push_back(equip ? equip->GetDressedProp(type) : nullptr);
    if (equip)
        for (const auto& item : equip->GetBagDress(type)) list.push_back(item);
    return list;
}

void Module_Forging::SendUpLevel() {
    if (!m_upLoadItem) return core::Logger::LogWarning("Module_Forging: no star-up item chosen, nothing sent");
    if (m_upLoadPending) return core::Logger::LogInfo("Module_Forging: a star-up is already waiting for its answer");
    // Only the star-up answer or ResetState clears this flag; until then further presses stop at
    // the check above.
    m_upLoadPending = true;
    auto msg = net::PacketObject::Create<net::CsEquipWeaponEvolved>();
    msg->weaponUId = m_upLoadItem->itemId;
    Send(msg);
}

void Module_Forging::SendMarge(uint64_t itemId) {
    auto msg = net::PacketObject::Create<net::CsEquipWeaponGrowth>();
    msg->weaponUId = itemId;
    // The clicks are flushed before they pass one byte (InsoulClick), so the count is never wrapped.
    msg->times = static_cast<uint8_t>(std::clamp(m_insouTimes, 0, kMaxBatch));
    m_insouTimes = 0;
    if (msg->times > 0) Send(msg);
}

void Module_Forging::InsoulClick() {
    auto* attr = EquipAttr(m_insoulItem);
    if (!attr) return core::Logger::LogWarning("Module_Forging: an insoul click without an item");
    const auto rows = Insoul_Info();
    const std::size_t level = attr->level;
    // Row L holds the costs at level L, so a level past the last row ends the click before
    // anything is counted or charged.
    if (level >= rows.size() || !rows[level])
        return core::Logger::LogWarning("Module_Forging: no insoul row for level {0}", static_cast<int32_t>(level));
    const Insoul& row = *rows[level];
    const auto weapon = boot::ConfigManager::Get<action::WeaponAttribute>(m_insoulItem->itemTypeId);
    const int32_t element = weapon ? weapon->elementId : 0;

    ++m_insouTimes;
    m_insoulGold -= row.gold;
    InsoulStone[element] -= row.lingshi;
    attr->expr += static_cast<uint32_t>(row.exp_one);
    // Both sides are widened because one is unsigned and the other signed. With 80 experience, 30
    // a click and 100 needed, the click makes 110: the weapon gains one level and keeps 10. One
    // click raises the level by one at most.
    if (static_cast<int64_t>(attr->expr) >= static_cast<int64_t>(row.exp)) {
        // Sending before the level moves on keeps the clicks of one request within a single level.
        SendMarge(m_insoulItem->itemId);
        attr->expr -= static_cast<uint32_t>(row.exp);
        attr->level = static_cast<uint8_t>(attr->level + 1);
        DispatchModuleEvent(EventBarPlayAudio);
    } else {
        if (m_insouTimes >= kMaxBatch) SendMarge(m_insoulItem->itemId);
        DispatchModuleEvent(EventClickAudio);
    }
    DispatchModuleEvent(EventInSoulResult, row.exp_one);
    GlodChange();
}

void Module_Forging::GlodChange() { DispatchModuleEvent(EventGoldChange); }

int32_t Module_Forging::GetWeaponIndex(const items::PropItemInfo* info) {
    if (!info) return -1;
    // Tested before the subtype, so a fashion cloth gives 6 whatever its subtype is.
    if (info->itemType == items::PropType::FashionCloth) return 6;
    switch (info->subType) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        case 100: return 5;
        default: return -1;
    }
}

void Module_Forging::_Packet(net::ScEquipWeaponGrowth& p) {
    if (p.result != 0) {
        global::Module_Global::ShowMessage(kForgingText, 29);
        // The prediction was refused: the screen goes back to what the bag and the player hold.
        return RestoreInsoul();
    }
    // The answer goes into the bag records and not into m_insoulItem, whose prediction may already
    // be ahead by later clicks.
    ForEachBagCopy(p.weaponUId, [&](const PItemPtr& item) {
        auto* attr = EquipAttr(item);
        attr->level = p.level;
        attr->expr = p.curLvExpr;
    });
    if (const auto equip = items::Module_Equip::instance()) equip->UpdateWeapons();
}

void Module_Forging::RestoreInsoul() {
    // Clicks not yet sent were built on the refused prediction, so they are dropped with it.
    m_insouTimes = 0;
    if (!m_insoulItem) return;
    const auto equip = items::Module_Equip::instance();
    const auto bagItem = equip ? equip->GetProp(m_insoulItem->itemId) : nullptr;
    // A clone is needed because InsoulClick writes into this item, and the bag record must keep
    // the confirmed values.
    if (bagItem) m_insoulItem = bagItem->Clone();
    m_insoulGold = ClampedPlayerGold();
    GetInSoulStone();
    DispatchModuleEvent(EventInSoulRestored);
    GlodChange();
}

void Module_Forging::_Packet(net::ScEquipWeaponEvolved& p) {
    // Cleared before the result is looked at, so that a refusal also frees the next press.
    m_upLoadPending = false;
    if (p.result != 0) {
        global::Module_Global::ShowMessage(kForgingText, 22);
        return DispatchModuleEvent(EventUpLoadFailed);
    }
    if (!m_upLoadItem || p.weaponUId != m_upLoadItem->itemId) return;
    auto* attr = EquipAttr(m_upLoadItem);
    attr->star = static_cast<uint8_t>(attr->star + 1);
    const uint8_t star = attr->star;
    // The star is assigned, not incremented, in each record: if m_upLoadItem is itself a bag
    // record, going from 2 to 3, a second increment would leave it at 4.
    ForEachBagCopy(p.weaponUId, [&](const PItemPtr& item) { EquipAttr(item)->star = star; });
    if (const auto equip = items::Module_Equip::instance()) equip->UpdateWeapons();
    DispatchModuleEvent(EventUpLoadSucced);
}

// Both resets run through here and differ in the gold they leave. The pending flag has to go as
// well, or a request whose answer never came would block SendUpLevel from then on.
void Module_Forging::ResetState(int32_t gold) {
    m_clickType = items::EquipType::Weapon;
    InsoulStone.clear();
    m_insouTimes = 0;
    m_insoulGold = gold;
    m_insoulItem.reset();
    m_upLoadItem.reset();
    m_upLoadPending = false;
    m_defaultEnhanceId = 0;
}

void Module_Forging::OnGameDataReset() {
    core::Module::OnGameDataReset();
    ResetState(-1);
}

void Module_Forging::PoolReset() {
    ResetState(0);
    core::ModuleOf<Module_Forging>::PoolReset();
}

}  // namespace forging
