#pragma once
// The warehouse: every item record the server reported (its own copies), the same records as the bag holds sorted
// into the warehouse tabs, the items marked new with their marks persisted per role, the receipt time of every
// time-limited item, the lock request, the composable debris and the bag icon's red dot.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/items/Module_Equip.h"

namespace net {
struct PItemGrowAttr;
struct ScEquipWeaponEvolved;
struct ScEquipWeaponGrowth;
}  // namespace net

namespace pet {
class PetInfo;
}

namespace items {

#define WareType_LIST(X) X(None, 0) X(Prop, 1) X(Equip, 2) X(Rune, 3) X(Material, 4) X(Debris, 5) X(Count, 6)
CORE_ENUM(WareType, int32_t, WareType_LIST)

class Module_Cangku : public core::ModuleOf<Module_Cangku> {
public:
    static constexpr const char* EventBagInfo = "EventBagInfo";
    static constexpr const char* EventAddItem = "EventBagAddItem";
    static constexpr const char* EventRemoveItem = "EventBagRemoveItem";
    static constexpr const char* EventItemLockState = "EventItemLockState";

    struct Services {
        // Module_Home::UpdateIconState(HomeIcons.Bag, on, 0): the bag icon's red dot on the home menu.
        static core::Hook<void(bool on)> bagIconMark;
        // A new pet from the bag: back to the home menu, which opens the pet window on it while pets are unlocked.
        static core::Hook<void(int32_t petId)> showNewPet;
        // The pet module (above the bag): whether the role owns the pet of that item type, and a pet's item type.
        // Unbound: no pets.
        static core::Hook<bool(int32_t petId)> ownsPet;
        static core::Hook<int32_t(const pet::PetInfo& pet)> petId;
    };

    Module_Cangku();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- queries ---
    PItemPtr GetItemByGUID(uint64_t guid) const;
    PItemPtr GetItemByID(int32_t itemID) const;
    int32_t GetItemCount(int32_t itemTypeId) const;
    int32_t GetItemCount(uint64_t itemId) const;
    bool NewsProp(uint64_t itemId) const;
    bool TypeHint(WareType type) const { return !WareShow(type).empty(); }
    bool TypeHint(FashionSubType type) const { return !FashionShow(type).empty(); }
    bool TypeHint(EquipType type) const { return !EquipShow(type).empty(); }
    bool TypeHint(RuneType type) const { return !RuneShow(type).empty(); }
    ItemList WareShow(WareType type) const;
    ItemList FashionShow(FashionSubType type) const;
    ItemList EquipShow(EquipType type) const;
    ItemList RuneShow(RuneType type) const;
    bool NothingShow(WareType type) const;
    ItemList& WareLableInfo(WareType type, int32_t sort);
    static WareType GetWareType(const PItemPtr& item);
    ItemList GetCanCompse() const;
    static std::shared_ptr<PropItemInfo> GetAllPropItem(uint16_t itemTypeId);

    bool NoticeShowHint() const { return m_noticeShowHint; }
    const PItemPtr& m_detailItem() const { return m_detail; }
    void m_detailItem(PItemPtr item) { m_detail = std::move(item); }
    const std::map<WareType, ItemList>& m_wareCollections() const { return m_ware; }
    const ItemList& m_canCompse() const { return Tab(WareType::Debris); }
    const ItemList& RuneItemList() const { return Tab(WareType::Rune); }
    const ItemList& Tab(WareType type) const;
    const ItemList& m_allItems() const { return m_all; }
    const ItemList& newProp() const { return m_newProp; }
    const std::map<uint64_t, float>& PitemTime() const { return m_itemTime; }
    bool FirstShowMain() const { return m_firstShowMain; }

    WareType chickType = WareType::Prop;
    int32_t sortType = 0;

    // --- operations ---
    static ItemList* SortQuity(ItemList* item, int32_t type);
    // Asks the server to lock (1) or unlock (0) an item. The mark changes when the server confirms it with the
    // item's record; a refused request changes nothing.
    void SetLock(uint64_t itemId, int32_t type);
    bool LockPending(uint64_t itemId) const { return m_pendingLocks.count(itemId) > 0; }
    static PItemPtr GetNewPItem(uint64_t itemId, uint16_t itemTypeId, uint32_t num,
                                std::shared_ptr<net::PItemGrowAttr> attr);
    void AddToWareCollection(const ItemList& items);
    void AddItemToWareCollection(const PItemPtr& item);
    void ClearSelectCollection(int32_t type, const ItemList* list);
    void WareRemoveProp(uint64_t itemId, uint32_t num);
    void GetNewProp(const PItemPtr& item);
    static void SetLocalNew(uint64_t itemId, bool add);
    // The persisted key of an item's new mark: "newitem:<role>:<item>".
    static std::string NewItemKey(uint64_t roleId, uint64_t itemId);
    void HintShow();
    void RemveNewItem(uint64_t ItemId);
    void RemveNewItem(WareType type);
    void RemveNewItem(FashionSubType type);
    void RemveNewItem(EquipType type);
    void RemveNewItem(RuneType type);
    void RemoveItem(const ItemList& r);
    void GetAllNew();
    void SetLossTime(const ItemList* items, const PItemPtr& item);
    void GetTime(const PItemPtr& item);
    void InitAllWareInfo();

    void _Packet(net::ScRoleBagInfo& p);
    void _Packet(net::ScRoleEquipedItems& p);
    void _Packet(net::ScRoleAddItem& p);
    void _Packet(net::ScRoleConsumeItem& p);
    void _Packet(net::ScEquipWeaponEvolved& p);
    void _Packet(net::ScEquipWeaponGrowth& p);
    void _Packet(net::ScRoleItemInfo& p);

    void OnModuleCreated() override;
    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void ResetState();
    void AppendUnknown(const ItemList& copies);

    std::map<WareType, ItemList> m_ware;
    ItemList m_all;
    ItemList m_newProp;
    std::map<uint64_t, float> m_itemTime;
    std::set<uint64_t> m_pendingLocks;
    PItemPtr m_detail;
    bool m_firstShowMain = true;
    bool m_noticeShowHint = false;
};

}  // namespace items
