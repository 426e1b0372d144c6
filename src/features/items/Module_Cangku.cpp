/*
 * Keeps the client's stock of item records and answers queries on it. Server messages update
 * m_all, which holds copies separate from the bag's; the tabs in m_ware are filled by
 * Module_Equip, which shares its own records with them, so a count changed there shows here too.
 * Records added during play also enter m_newProp, with a mark in the key-value store from which
 * GetAllNew rebuilds that list. HintShow has to follow a change to the new items or the debris,
 * since it works out the red dot from both.
 */
#include "features/items/Module_Cangku.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "features/records/ItemConfigs.h"
#include "features/items/RecordShortcuts.h"
#include "features/global/RoleNumbers.h"
#include "net/PacketCopy.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"
#include "features/global/ServerNumbers.h"
#include "features/items/ItemParts.h"

namespace items {

core::Hook<void(bool on)> Module_Cangku::Services::bagIconMark{"Module_Cangku::Services::bagIconMark"};
core::Hook<void(int32_t petId)> Module_Cangku::Services::showNewPet{"Module_Cangku::Services::showNewPet"};
core::Hook<bool(int32_t petId)> Module_Cangku::Services::ownsPet{"Module_Cangku::Services::ownsPet"};
core::Hook<int32_t(const pet::PetInfo& pet)> Module_Cangku::Services::petId{"Module_Cangku::Services::petId"};

namespace {

// These are the keys m_ware is given. Count is left out, so a record whose lableType is 6 has no
// tab and is logged by AddItemToWareCollection.
constexpr WareType kTabs[] = {WareType::None, WareType::Prop,     WareType::Equip,
                              WareType::Rune, WareType::Material, WareType::Debris};

int32_t PlayerProto() { return global::RoleNumbers::proto.Or(0); }
uint64_t PlayerId() { return global::RoleNumbers::id.Or(0); }

bool SameId(const PItemPtr& r, uint64_t id) { return r && r->itemId == id; }

}  // namespace

Module_Cangku::Module_Cangku() { InitAllWareInfo(); }

std::vector<core::PacketHandlerInfo> Module_Cangku::PacketHandlers() {
    using M = Module_Cangku;
    using core::PacketHandlerTable;
    // _Packet is overloaded, so each cast picks the overload for one message type; a new overload
    // is not in the table until a row is added here.
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleBagInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleEquipedItems&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleAddItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleConsumeItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipWeaponEvolved&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipWeaponGrowth&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleItemInfo&)>(&M::_Packet))};
}

// --- queries ---

PItemPtr Module_Cangku::GetItemByGUID(uint64_t guid) const {
    for (const auto& r : m_all)
        if (SameId(r, guid)) return r;
    return nullptr;
}

PItemPtr Module_Cangku::GetItemByID(int32_t itemID) const {
    // Several records can share a type id; the first in the order of m_all is returned.
    for (const auto& r : m_all)
        if (r && r->itemTypeId == itemID) return r;
    return nullptr;
}

// The argument's type picks the overload: 32 bits counts by item type over all stacks, 64 bits
// counts by the record's own id. Two stacks of 30 and 12 of one type give 42 here.
int32_t Module_Cangku::GetItemCount(int32_t itemTypeId) const {
    uint32_t sum = 0;
    for (const auto& r : m_all)
        if (r && r->itemTypeId == itemTypeId) sum += r->num;
    return static_cast<int32_t>(sum);
}

int32_t Module_Cangku::GetItemCount(uint64_t itemId) const {
    uint32_t sum = 0;
    for (const auto& r : m_all)
        if (SameId(r, itemId)) sum += r->num;
    return static_cast<int32_t>(sum);
}

bool Module_Cangku::NewsProp(uint64_t itemId) const {
    return std::any_of(m_newProp.begin(), m_newProp.end(), [&](const PItemPtr& r) { return SameId(r, itemId); });
}

// Only the new items are searched, so TypeHint, which tests this result for emptiness, tells
// whether the tab has something new.
ItemList Module_Cangku::WareShow(WareType type) const {
    ItemList out;
    for (const auto& r : m_newProp)
        if (GetWareType(r) == type) out.push_back(r);
    return out;
}

ItemList Module_Cangku::FashionShow(FashionSubType type) const {
    ItemList out;
    const int32_t proto = PlayerProto();
    for (const auto& r : m_newProp) {
        // Items for another vocation are left out, so they raise no hint for this role.
        const auto d = Def(r);
        if (d && d->IsValidVocation(proto) && d->itemType == PropType::FashionCloth &&
            d->subType == static_cast<int32_t>(type))
            out.push_back(r);
    }
    return out;
}

ItemList Module_Cangku::EquipShow(EquipType type) const {
    ItemList out;
    for (const auto& r : m_newProp)
        if (Module_Equip::GetEquipTypeByItem(r) == type) out.push_back(r);
    return out;
}

ItemList Module_Cangku::RuneShow(RuneType type) const {
    ItemList out;
    const int32_t proto = PlayerProto();
    for (const auto& r : m_newProp) {
        const auto d = Def(r);
        if (d && d->IsValidVocation(proto) && d->itemType == PropType::Rune && d->subType == static_cast<int32_t>(type))
            out.push_back(r);
    }
    return out;
}

// A type without a tab gives the shared empty list and adds no key, unlike operator[] in
// WareLableInfo.
const ItemList& Module_Cangku::Tab(WareType type) const {
    const auto it = m_ware.find(type);
    return it == m_ware.end() ? kEmptyList : it->second;
}

bool Module_Cangku::NothingShow(WareType type) const { return Tab(type).empty(); }

// Sorts the stored tab itself and returns a live reference, so the new order stays and later
// changes to the tab show through it.
ItemList& Module_Cangku::WareLableInfo(WareType type, int32_t sort) {
    auto& list = m_ware[type];
    SortQuity(&list, sort);
    return list;
}

WareType Module_Cangku::GetWareType(const PItemPtr& item) {
    const auto d = Def(item);
    return d ? static_cast<WareType>(d->lableType) : WareType::None;
}

// Debris is composable when its recipe and product both exist, the product is not a pet the role
// already owns, and the bag holds enough of the source item. With a sourceNum of 10, a count of 9
// leaves it out and 10 lets it in. The result holds the debris records, not the products.
ItemList Module_Cangku::GetCanCompse() const {
    ItemList out;
    auto bag = Module_Equip::instance();
    for (const auto& r : Tab(WareType::Debris)) {
        const auto d = Def(r);
        if (!d) continue;
        const auto recipe = boot::ConfigManager::Get<Compound>(d->compose);
        // A recipe without a product makes nothing: such debris is not composable.
        if (!recipe) continue;
        const auto product = PropItemInfo::Find(recipe->ProductTypeId());
        if (!product) continue;
        if (product->itemType == PropType::Pet && Services::ownsPet.Or(false, product->ID)) continue;
        if (bag && bag->GetPropCount(recipe->sourceTypeId) >= recipe->sourceNum) out.push_back(r);
    }
    return out;
}

std::shared_ptr<PropItemInfo> Module_Cangku::GetAllPropItem(uint16_t itemTypeId) {
    // These two ids take their records from dedicated accessors and not from the Find lookup.
    if (itemTypeId == 14) return PropItemInfo::activepoint();
    if (itemTypeId == 13) return PropItemInfo::exp();
    return PropItemInfo::Find(itemTypeId);
}

// --- sorting ---

ItemList* Module_Cangku::SortQuity(ItemList* item, int32_t type) {
    // Exchange sort in place: position i is compared with each later one and swapped at once. Type
    // 0 puts high quality or stars first, type 1 puts low first, and any other type does not swap
    // a pair that differs in them. Qualities 2, 5, 3 with type 0 become 5, 2, 3 in the first pass
    // and 5, 3, 2 in the second.
    if (!item) return nullptr;
    auto& list = *item;
    using util::RecordMethods;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            // Both are bound anew on each inner step, so after a swap the next step compares the
            // record that now stands at i.
            const auto& x = list[i];
            const auto& y = list[j];
            const auto a = Def(x);
            const auto b = Def(y);
            if (!a || !b) continue;
            bool swap = false;
            if (a->itemType == PropType::Rune) {
                const auto ra = x->growAttr ? x->growAttr->runeAttr : nullptr;
                const auto rb = y->growAttr ? y->growAttr->runeAttr : nullptr;
                // Without rune attributes on both sides the pair cannot be ranked and is not
                // swapped.
                if (!ra || !rb) continue;
                const bool d = type == 1 ? ra->star > rb->star : type == 0 ? ra->star < rb->star : false;
                // Runes with equal stars go by ascending ID, then by descending level.
                if (ra->star != rb->star) swap = d;
                else if (a->ID != b->ID) swap = a->ID > b->ID;
                else swap = ra->level < rb->level;
            } else {
                const bool d = type == 1 ? a->quality > b->quality : type == 0 ? a->quality < b->quality : false;
                if (a->quality != b->quality) {
                    swap = d;
                } else if (x->itemTypeId != y->itemTypeId) {
                    // With equal quality the lower type id comes first. Within one type, only
                    // weapons and four-piece suits are ranked further, by GetIntentyLevel with the
                    // highest first.
                    swap = x->itemTypeId > y->itemTypeId;
                } else if (a->itemType == PropType::Weapon ||
                           (a->itemType == PropType::FashionCloth &&
                            a->subType == static_cast<int32_t>(FashionSubType::FourPieceSuit))) {
                    if (RecordMethods::InvalidGrowAttr(x) || RecordMethods::InvalidGrowAttr(y)) continue;
                    swap = RecordMethods::GetIntentyLevel(x) < RecordMethods::GetIntentyLevel(y);
                }
            }
            if (swap) std::swap(list[i], list[j]);
        }
    }
    return item;
}

// --- the lock ---

void Module_Cangku::SetLock(uint64_t itemId, int32_t type) {
    // Nothing changes on the record yet. The id is remembered so that the ScRoleItemInfo handler
    // can tell a lock answer from any other update of an item.
    auto msg = net::PacketObject::Create<net::CsSystemPropLock>();
    msg->isLock = static_cast<int8_t>(type);
    msg->itemId = itemId;
    if (auto s = net::Session::instance()) s->Send(msg);
    m_pendingLocks.insert(itemId);
}

// --- records and tabs ---

PItemPtr Module_Cangku::GetNewPItem(uint64_t itemId, uint16_t itemTypeId, uint32_t num,
                                    std::shared_ptr<net::PItemGrowAttr> attr) {
    auto item = Module_Equip::GetNewPItem(itemId, itemTypeId);
    if (!item) return nullptr;
    item->num = num;
    // attr is taken over and not copied, so the packet handlers clone it before they call this.
    item->growAttr = std::move(attr);
    item->isLock = 0;
    return item;
}

void Module_Cangku::AddToWareCollection(const ItemList& items) {
    for (const auto& item : items) AddItemToWareCollection(item);
}

void Module_Cangku::AddItemToWareCollection(const PItemPtr& item) {
    if (!item) return;
    const auto d = Def(item);
    // A record without a definition is checked against the empty one, and GetWareType gives None
    // for it, so either way it enters no tab.
    if (!PropItemInfo::IsValidVocation(d ? d.get() : PropItemInfo::empty().get(), PlayerProto())) return;
    const WareType tab = GetWareType(item);
    const auto it = m_ware.find(tab);
    if (it == m_ware.end()) {
        core::Logger::LogError("item id = {0}, find lableType = {1} cannot be finded in propritem lableType",
                               d ? d->itemNameId : 0, static_cast<int32_t>(tab));
        return;
    }
    if (tab == WareType::None) return;
    auto& list = it->second;
    // A record already in the tab under this id stays and the new one is ignored. To replace
    // records, ClearSelectCollection has to run first, as it does for the bag messages.
    if (std::any_of(list.begin(), list.end(), [&](const PItemPtr& r) { return SameId(r, item->itemId); })) return;
    list.push_back(item);
}

void Module_Cangku::ClearSelectCollection(int32_t type, const ItemList* list) {
    // Type 0 empties the tabs but keeps their keys, which AddItemToWareCollection needs. Type 1
    // removes just the ids in the list, and other values do nothing.
    if (type == 0) {
        for (auto& [key, tab] : m_ware) tab.clear();
        return;
    }
    if (type != 1 || !list) return;
    for (auto& [key, tab] : m_ware)
        for (const auto& e : *list) {
            if (!e) continue;
            const auto it =
                std::find_if(tab.begin(), tab.end(), [&](const PItemPtr& r) { return SameId(r, e->itemId); });
            if (it != tab.end()) tab.erase(it);
        }
}

// The amount is not used: Module_Equip::RemoveProp has already lowered the count on the shared
// record, so this only drops a record that stands at 0. It must therefore run after RemoveProp.
void Module_Cangku::WareRemoveProp(uint64_t itemId, uint32_t) {
    for (auto& [key, tab] : m_ware) {
        const auto it = std::find_if(tab.begin(), tab.end(), [&](const PItemPtr& r) { return SameId(r, itemId); });
        if (it == tab.end()) continue;
        if ((*it)->num == 0) tab.erase(it);
        return;
    }
}

// --- new-item marks ---

std::string Module_Cangku::NewItemKey(uint64_t roleId, uint64_t itemId) {
    // With the role id in the key, characters sharing one store keep separate marks.
    return "newitem:" + std::to_string(roleId) + ":" + std::to_string(itemId);
}

void Module_Cangku::GetNewProp(const PItemPtr& item) {
    if (!item) return;
    const auto d = Def(item);
    if (!d || !d->IsValidVocation(PlayerProto()) || d->lableType == 0) return;
    // An item already marked is not added twice, since removal by id erases just one entry.
    if (NewsProp(item->itemId)) return;
    m_newProp.push_back(item);
    SetLocalNew(item->itemId, true);
    HintShow();
}

void Module_Cangku::SetLocalNew(uint64_t itemId, bool add) {
    auto& store = engine::KeyValueStore::Shared();
    const std::string key = NewItemKey(PlayerId(), itemId);
    if (add) {
        if (store.GetString(key).empty()) store.SetString(key, "1");
    } else if (store.HasKey(key)) {
        store.DeleteKey(key);
    }
}

void Module_Cangku::HintShow() {
    // The mark is switched off first and on again only if something qualifies, so the flag and the
    // icon agree in both cases.
    m_noticeShowHint = false;
    Services::bagIconMark(false);
    if (!m_newProp.empty() || !GetCanCompse().empty()) {
        m_noticeShowHint = true;
        Services::bagIconMark(true);
    }
}

void Module_Cangku::RemveNewItem(uint64_t ItemId) {
    const auto it =
        std::find_if(m_newProp.begin(), m_newProp.end(), [&](const PItemPtr& r) { return SameId(r, ItemId); });
    // An id that is not marked ends here, without touching the store or the hint.
    if (it == m_newProp.end()) return;
    m_newProp.erase(it);
    SetLocalNew(ItemId, false);
    HintShow();
}

void Module_Cangku::RemveNewItem(WareType type) {
    // WareShow returns a list of its own, so RemoveItem can erase from m_newProp while walking it.
    RemoveItem(WareShow(type));
    HintShow();
}
void Module_Cangku::RemveNewItem(FashionSubType type) {
    RemoveItem(FashionShow(type));
    HintShow();
}
void Module_Cangku::RemveNewItem(EquipType type) {
    RemoveItem(EquipShow(type));
    HintShow();
}
void Module_Cangku::RemveNewItem(RuneType type) {
    RemoveItem(RuneShow(type));
    HintShow();
}

void Module_Cangku::RemoveItem(const ItemList& r) {
    for (const auto& item : r) {
        if (!item) continue;
        // Matches by pointer, which works because the lists passed by RemveNewItem were copied out
        // of m_newProp. The stored mark goes even when no entry matches.
        const auto it = std::find(m_newProp.begin(), m_newProp.end(), item);
        if (it != m_newProp.end()) m_newProp.erase(it);
        SetLocalNew(item->itemId, false);
    }
}

void Module_Cangku::GetAllNew() {
    // Runs once until ResetState sets the flag again. m_all should be filled by then, since a
    // stored mark counts only if its record is found there.
    if (!m_firstShowMain) return;
    m_newProp.clear();
    const auto& store = engine::KeyValueStore::Shared();
    const uint64_t role = PlayerId();
    for (const auto& r : m_all)
        if (r && !store.GetString(NewItemKey(role, r->itemId)).empty() && GetWareType(r) != WareType::None)
            m_newProp.push_back(r);
    HintShow();
    m_firstShowMain = false;
}

// --- receipt times ---

void Module_Cangku::SetLossTime(const ItemList* items, const PItemPtr& item) {
    if (item) GetTime(item);
    if (items)
        for (const auto& r : *items) GetTime(r);
}

void Module_Cangku::GetTime(const PItemPtr& item) {
    // A later receipt overwrites the earlier time of the same id; records with a timeLimit of -1
    // get none.
    if (!item || item->timeLimit == -1) return;
    m_itemTime[item->itemId] = engine::Time::realtimeSinceStartup();
}

void Module_Cangku::InitAllWareInfo() {
    for (WareType t : kTabs) m_ware[t].clear();
}

// --- the bag messages ---

void Module_Cangku::AppendUnknown(const ItemList& copies) {
    // A record already held keeps its values; the bag and equipment messages only add ids missing
    // from m_all.
    for (const auto& c : copies)
        if (c && !GetItemByGUID(c->itemId)) m_all.push_back(c);
}

void Module_Cangku::_Packet(net::ScRoleBagInfo& p) {
    global::CheckServerNumbers("Module_Cangku", p);
    ItemList copies;
    util::PacketCopyMethods::CopyTo(p.itemInfo, copies);
    SetLossTime(&copies, nullptr);
    AppendUnknown(copies);
    DispatchModuleEvent(EventBagInfo);
}

void Module_Cangku::_Packet(net::ScRoleEquipedItems& p) {
    global::CheckServerNumbers("Module_Cangku", p);
    ItemList copies;
    util::PacketCopyMethods::CopyTo(p.itemInfo, copies);
    SetLossTime(&copies, nullptr);
    AppendUnknown(copies);
}

void Module_Cangku::_Packet(net::ScRoleAddItem& p) {
    global::CheckServerNumbers("Module_Cangku", p);
    // p.num is an increase: a held stack of 3 with p.num 2 becomes 5, and the event still carries
    // 2. Only a new record is marked new; a growing stack is not.
    PItemPtr record = GetItemByGUID(p.itemId);
    if (record) {
        record->num += p.num;
        record->itemTypeId = p.itemTypeId;
        if (p.growAttr) record->growAttr = p.growAttr->Clone();
        GetTime(record);
    } else {
        record = GetNewPItem(p.itemId, p.itemTypeId, p.num, p.growAttr ? p.growAttr->Clone() : nullptr);
        // An item type without a definition makes no record, and no event carries an empty one.
        if (!record) {
            core::Logger::LogWarning("item added of type {0} without a definition; not kept", p.itemTypeId);
            return;
        }
        m_all.push_back(record);
        GetNewProp(record);
        GetTime(record);
    }
    DispatchModuleEvent(EventAddItem, record, p.num);
}

void Module_Cangku::_Packet(net::ScRoleConsumeItem& p) {
    const auto it = std::find_if(m_all.begin(), m_all.end(), [&](const PItemPtr& r) { return SameId(r, p.itemId); });
    if (it == m_all.end() || (*it)->itemTypeId != p.itemTypeId) return;
    // This copy of the pointer keeps the record alive for the event after it has left m_all.
    const PItemPtr record = *it;
    // The counts are unsigned: 3 minus 5 would wrap to 4294967294, so the result stops at 0.
    record->num = record->num > p.num ? record->num - p.num : 0;
    if (record->num == 0) {
        RemveNewItem(p.itemId);
        m_all.erase(std::find(m_all.begin(), m_all.end(), record));
    }
    DispatchModuleEvent(EventRemoveItem, record, p.num);
}

void Module_Cangku::_Packet(net::ScEquipWeaponEvolved& p) {
    const auto r = GetItemByGUID(p.weaponUId);
    if (!r || p.result != 0 || !r->growAttr || !r->growAttr->equipAttr) return;
    // One star is added to what is held, so each successful message must be applied exactly once.
    r->growAttr->equipAttr->star = static_cast<uint8_t>(r->growAttr->equipAttr->star + 1);
}

void Module_Cangku::_Packet(net::ScEquipWeaponGrowth& p) {
    const auto r = GetItemByGUID(p.weaponUId);
    if (!r || p.result != 0 || !r->growAttr || !r->growAttr->equipAttr) return;
    r->growAttr->equipAttr->level = p.level;
    r->growAttr->equipAttr->expr = p.curLvExpr;
}

void Module_Cangku::_Packet(net::ScRoleItemInfo& p) {
    global::CheckServerNumbers("Module_Cangku", p);
    if (!p.item) return;
    const uint64_t id = p.item->itemId;
    // Erased before the record is looked up, so an answer for an item not in m_all still ends the
    // request.
    const bool lockAnswer = m_pendingLocks.erase(id) > 0;
    auto bag = Module_Equip::instance();
    if (const auto record = GetItemByGUID(id)) {
        // The copy in m_all is refreshed first; the bag then takes the growth attributes from it,
        // as its records are separate objects.
        p.item->CopyInto(record);
        if (bag) bag->ChangeItemAttr(*record);
    }
    // The server's record confirms a lock request: the mark is shown from it, in the bag and the runes too.
    if (!lockAnswer) return;
    if (bag) bag->ChangeStateLock(id, p.item->isLock);
    DispatchModuleEvent(EventItemLockState, id);
}

// --- lifecycle ---

void Module_Cangku::OnModuleCreated() { InitAllWareInfo(); }

void Module_Cangku::ResetState() {
    InitAllWareInfo();
    sortType = 0;
    m_newProp.clear();
    m_itemTime.clear();
    m_pendingLocks.clear();
    m_detail.reset();
    // Setting this again lets GetAllNew rebuild the new items from the store, whose marks a reset
    // does not touch.
    m_firstShowMain = true;
    m_noticeShowHint = false;
    m_all.clear();
}

void Module_Cangku::OnGameDataReset() { ResetState(); }

void Module_Cangku::PoolReset() {
    ResetState();
    // ResetState leaves chickType alone, so a plain game data reset keeps the chosen tab.
    chickType = WareType::Prop;
    ModuleOf::PoolReset();
}

}  // namespace items
