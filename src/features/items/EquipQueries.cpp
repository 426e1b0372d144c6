// The bag's read-only queries: counts, finds, worn items and slots.
#include <algorithm>

#include "core/Logger.h"
#include "features/items/Module_Equip.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"
#include "features/items/ItemParts.h"

namespace items {

namespace {

using Type = BagCollectionType;

// Resolves the record through Def first, so a record without a definition never matches. A subType
// of -1 is the wildcard: it accepts each subtype of the given type.
bool MatchType(const PItemPtr& item, PropType type, int32_t subType) {
    const auto d = Def(item);
    return d && d->itemType == type && (subType == -1 || d->subType == subType);
}
// Has no -1 wildcard: a subType of -1 would only exclude a definition whose subtype is -1. The
// callers therefore deal with -1 themselves before they get here.
bool MatchExcept(const PItemPtr& item, PropType type, int32_t subType) {
    const auto d = Def(item);
    return d && d->itemType == type && d->subType != subType;
}

// Skips null records before calling the predicate, which is why the predicate can take a
// reference. The first hit in list order wins, and no hit gives null.
PItemPtr FirstOf(const ItemList& list, const std::function<bool(const net::PItem&)>& match) {
    for (const auto& r : list)
        if (r && match(*r)) return r;
    return nullptr;
}

}  // namespace

// Adds the stacks of the bag and hide prop lists only; the bag clothes and dressed clothes lists
// are not searched.
int32_t Module_Equip::GetPropCount(int32_t propId) const {
    return GetPropNumber(&currentBagProp(), propId) + GetPropNumber(&currentHideProp(), propId);
}

// Adds up all stacks of one type, so records of 3 and 4 give 7. A null list counts as empty.
// Adding in unsigned arithmetic makes a huge total wrap around, where a signed sum would be
// undefined behaviour.
int32_t Module_Equip::GetPropNumber(const ItemList* list, int32_t propId) {
    if (!list) return 0;
    uint32_t sum = 0;  // summed as the 32-bit count it is read as
    for (const auto& r : *list)
        if (r && r->itemTypeId == propId) sum += r->num;
    return static_cast<int32_t>(sum);
}

// Returns the count of the first matching record and stops there; further stacks of the same kind
// are not added.
uint32_t Module_Equip::bloodCardNum() const {
    for (const auto& r : currentBagProp())
        if (MatchType(r, PropType::UseableProp, static_cast<int32_t>(UseablePropSubType::WantedWithBlood)))
            return r->num;
    return 0;
}

// Sums stacks per type id. The map's operator[] starts a new id at 0, so the first stack needs no
// special case, and an element that is not in the bag has no key at all.
std::map<int32_t, int32_t> Module_Equip::GetElementNumDic() const {
    std::map<int32_t, int32_t> out;
    for (const auto& r : currentBagProp())
        if (MatchType(r, PropType::ElementType, -1)) out[r->itemTypeId] += static_cast<int32_t>(r->num);
    return out;
}

// Totals every type in one pass, whatever its kind. A record with a count of 0 still creates its
// key, so a key being present does not prove that something is held.
std::map<int32_t, int32_t> Module_Equip::GetRealCountOfProp(const ItemList* list) {
    std::map<int32_t, int32_t> out;
    if (!list) return out;
    for (const auto& r : *list)
        if (r) out[r->itemTypeId] += static_cast<int32_t>(r->num);
    return out;
}

// The argument's C++ type picks the overload: int32_t searches by type id, uint64_t by record id.
// A uint16_t promotes to the int32_t version, while a uint32_t is ambiguous and needs a cast.
// Several records can share a type id; the first one found is returned.
PItemPtr Module_Equip::GetProp(int32_t propId) const {
    for (const auto& [key, list] : m_collections)
        if (auto r = FirstOf(list, [&](const net::PItem& i) { return i.itemTypeId == propId; })) return r;
    return nullptr;
}

// Searches by the id of a single record, through every list in m_collections.
PItemPtr Module_Equip::GetProp(uint64_t itemId) const {
    for (const auto& [key, list] : m_collections)
        if (auto r = FirstOf(list, [&](const net::PItem& i) { return i.itemId == itemId; })) return r;
    return nullptr;
}

// Searches the bag's clothes list, not its prop list, so a hit here says nothing about what
// GetBagProps would find.
PItemPtr Module_Equip::GetPropFromBag(int32_t propId) const {
    return FirstOf(currentBagClothes(), [&](const net::PItem& i) { return i.itemTypeId == propId; });
}
PItemPtr Module_Equip::GetPropFromBag(uint64_t itemId) const {
    return FirstOf(currentBagClothes(), [&](const net::PItem& i) { return i.itemId == itemId; });
}
PItemPtr Module_Equip::GetPropFromHide(int32_t propId) const {
    return FirstOf(currentHideProp(), [&](const net::PItem& i) { return i.itemTypeId == propId; });
}
PItemPtr Module_Equip::GetPropFromHide(uint64_t itemId) const {
    return FirstOf(currentHideProp(), [&](const net::PItem& i) { return i.itemId == itemId; });
}

// Returns 0 when no collection holds the record, so callers must treat 0 as not found.
int32_t Module_Equip::ChangeToItemTypeID(uint64_t itemID) const {
    const auto r = GetProp(itemID);
    return r ? r->itemTypeId : 0;
}

// When several records share the type, this gives the id of the first one GetProp meets. 0 means
// none is held.
uint64_t Module_Equip::ChangeToItemID(int32_t itemTypeId) const {
    const auto r = GetProp(itemTypeId);
    return r ? r->itemId : 0;
}

// A type can be filed under one collection when worn and another when not, so both are asked for.
// The test is for a record, not for a count above 0.
bool Module_Equip::HasProp(int32_t itemTypeId) const {
    const Type worn = GetBagCollectionTypeFromID(itemTypeId, true);
    const Type unworn = GetBagCollectionTypeFromID(itemTypeId, false);
    const auto has = [&](Type t) {
        return FirstOf(List(t), [&](const net::PItem& i) { return i.itemTypeId == itemTypeId; }) != nullptr;
    };
    // When both answers name the same collection, one search is enough.
    if (worn == unworn) return has(worn);
    return has(worn) || has(unworn);
}

// Keeps the list's order and shares the records with it through their pointers. A subType of -1
// takes all subtypes.
ItemList Module_Equip::GetPropItemsFromList(const ItemList& list, PropType type, int32_t subType) {
    ItemList out;
    for (const auto& r : list)
        if (MatchType(r, type, subType)) out.push_back(r);
    return out;
}

ItemList Module_Equip::GetPropItemsFromListExcept(const ItemList& list, PropType type, int32_t subType) {
    // With -1 nothing is excluded, so the call becomes a plain search by type.
    if (subType == -1) return GetPropItemsFromList(list, type, -1);
    ItemList out;
    for (const auto& r : list)
        if (MatchExcept(r, type, subType)) out.push_back(r);
    return out;
}

ItemList Module_Equip::GetPropItems(PropType type, int32_t subType) const {
    ItemList out;
    for (const auto& [key, list] : m_collections)
        for (const auto& r : list)
            if (MatchType(r, type, subType)) out.push_back(r);
    return out;
}

// Hands records to the predicate without a null check, unlike the searches by type, so the
// predicate must cope with a null pointer. An empty predicate gives an empty list, since calling
// it would throw.
ItemList Module_Equip::GetPropItems(const std::function<bool(const PItemPtr&)>& predicate) const {
    ItemList out;
    if (!predicate) return out;
    for (const auto& [key, list] : m_collections)
        for (const auto& r : list)
            if (predicate(r)) out.push_back(r);
    return out;
}

ItemList Module_Equip::GetPropsItemsExcept(PropType type, int32_t subType) const {
    // Same rule as in GetPropItemsFromListExcept: -1 excludes nothing.
    if (subType == -1) return GetPropItems(type, -1);
    ItemList out;
    for (const auto& [key, list] : m_collections)
        for (const auto& r : list)
            if (MatchExcept(r, type, subType)) out.push_back(r);
    return out;
}

namespace {
bool IsDress(PropType type) { return type == PropType::Weapon || type == PropType::FashionCloth; }
}  // namespace

// A dress type only logs a warning; the search still runs over the prop list. With includeHide,
// the hidden matches follow the bag's own matches, so callers can rely on bag records coming
// first.
ItemList Module_Equip::GetBagProps(PropType type, int32_t subType, bool includeHide) const {
    if (IsDress(type))
        core::Logger::LogWarning("please called func with name [GetTargetBagDress] Instead of [GetTargetBagProps]");
    auto out = GetPropItemsFromList(currentBagProp(), type, subType);
    if (includeHide) {
        auto hide = GetPropItemsFromList(currentHideProp(), type, subType);
        out.insert(out.end(), hide.begin(), hide.end());
    }
    return out;
}

ItemList Module_Equip::GetBagPropsExcept(PropType type, int32_t subType, bool includeHide) const {
    if (IsDress(type))
        core::Logger::LogWarning(
            "please called func with name [GetTargetBagDressExcept] Instead of [GetTargetBagPropsExcept]");
    auto out = GetPropItemsFromListExcept(currentBagProp(), type, subType);
    if (includeHide) {
        auto hide = GetPropItemsFromListExcept(currentHideProp(), type, subType);
        out.insert(out.end(), hide.begin(), hide.end());
    }
    return out;
}

// The counterpart of GetBagProps for the clothes list. A type that is not a dress type is warned
// about but still searched for.
ItemList Module_Equip::GetBagDress(PropType type, int32_t subType) const {
    if (!IsDress(type))
        core::Logger::LogWarning("please called func with name [GetTargetBagProps] Instead of [GetTargetBagDress]");
    return GetPropItemsFromList(currentBagClothes(), type, subType);
}

ItemList Module_Equip::GetBagDressExcept(PropType type, int32_t subType) const {
    if (!IsDress(type))
        core::Logger::LogWarning(
            "please called func with name [GetTargetBagPropsExcept] Instead of [GetTargetBagDressExcept]");
    return GetPropItemsFromListExcept(currentBagClothes(), type, subType);
}

// Maps a slot to a type and subtype. Weapon and Gun share PropType::Weapon and are told apart by
// subtype 100 alone: Gun takes exactly 100, Weapon takes the rest. A slot not listed gives an
// empty list. GetDressedProp(EquipType) uses the same numbers, so both switches must change
// together.
ItemList Module_Equip::GetBagDress(EquipType type) const {
    switch (type) {
        case EquipType::Weapon: return GetBagDressExcept(PropType::Weapon, 100);
        case EquipType::Gun: return GetBagDress(PropType::Weapon, 100);
        case EquipType::Cloth: return GetBagDress(PropType::FashionCloth, 8);
        case EquipType::Hair: return GetBagDress(PropType::FashionCloth, 5);
        case EquipType::Accessory: return GetBagDress(PropType::FashionCloth, 6);
        default: return {};
    }
}

PItemPtr Module_Equip::GetDressedProp(PropType type, int32_t subType) const {
    // The -1 wildcard is refused here, because it would return whichever worn piece of the type
    // came first. The caller gets null and an error in the log.
    if (subType == -1) {
        core::Logger::LogError("call GetTargetDressProp has invalid subtype......type is {0} ,subtype is {1}",
                               static_cast<int32_t>(type), subType);
        return nullptr;
    }
    for (const auto& r : currentDressClothes())
        if (MatchType(r, type, subType)) return r;
    return nullptr;
}

PItemPtr Module_Equip::GetDressedPropExcept(PropType type, int32_t subType) const {
    if (subType == -1) {
        core::Logger::LogError("call GetTargetDressPropExcept has invalid subtype......type is {0} ,subtype is {1}",
                               static_cast<int32_t>(type), subType);
        return nullptr;
    }
    for (const auto& r : currentDressClothes())
        if (MatchExcept(r, type, subType)) return r;
    return nullptr;
}

// The same slot mapping as GetBagDress(EquipType), applied to the worn pieces. A slot not listed
// gives null.
PItemPtr Module_Equip::GetDressedProp(EquipType type) const {
    switch (type) {
        case EquipType::Weapon: return GetDressedPropExcept(PropType::Weapon, 100);
        case EquipType::Gun: return GetDressedProp(PropType::Weapon, 100);
        case EquipType::Cloth: return GetDressedProp(PropType::FashionCloth, 8);
        case EquipType::Hair: return GetDressedProp(PropType::FashionCloth, 5);
        case EquipType::Accessory: return GetDressedProp(PropType::FashionCloth, 6);
        default: return nullptr;
    }
}

// Clothes are checked by exact subtype. Weapons are checked by slot: any subtype other than Gun
// asks whether some non-gun weapon is worn, so a worn weapon of subtype 1 also answers true for
// subtype 2. Other types give false.
bool Module_Equip::HasDressed(PropType type, int32_t subType) const {
    if (type == PropType::FashionCloth) return GetDressedProp(type, subType) != nullptr;
    if (type != PropType::Weapon) return false;
    if (subType == static_cast<int32_t>(WeaponSubType::Gun)) return GetDressedProp(EquipType::Gun) != nullptr;
    return GetDressedProp(EquipType::Weapon) != nullptr;
}

// Compares record ids, not pointers, so a separate copy of a worn record also counts as worn.
bool Module_Equip::IsDressOn(const PItemPtr& data) const {
    if (!data) return false;
    return FirstOf(currentDressClothes(), [&](const net::PItem& i) { return i.itemId == data->itemId; }) != nullptr;
}

int32_t Module_Equip::GetSuitNumber(int32_t suitId) const {
    // Without this check, worn pieces whose growAttr holds suitId 0 would be counted as a set.
    if (suitId == 0) return 0;
    int32_t n = 0;
    for (const auto& r : currentDressClothes())
        if (r && r->growAttr && r->growAttr->suitId == suitId) ++n;
    return n;
}

// Weapons, clothes and runes are ruled out first, then the flag table decides. If a type's entry
// lists subtypes 3 and 4, subtype 3 gives false and 5 gives true. A type with no entry, or an
// empty one, gives true for each subtype.
bool Module_Equip::IsNewAddItemToCangku(const PItemPtr& item) {
    const auto d = Def(item);
    if (!d || d->itemType == PropType::Weapon || d->itemType == PropType::FashionCloth || d->itemType == PropType::Rune)
        return false;
    const auto& flags = HIDE_PROPS_FLAG();
    const auto it = flags.find(d->itemType);
    if (it == flags.end() || it->second.empty()) return true;
    return std::find(it->second.begin(), it->second.end(), d->subType) == it->second.end();
}

// True only for weapons and clothes, and only while the equipment window is not both open and
// active.
bool Module_Equip::IsNewAddItemToEquip(const PItemPtr& item) {
    const auto d = Def(item);
    if (!d || !IsDress(d->itemType)) return false;
    const auto window = ui::Window::GetOpenedWindow("window_equip");
    return !(window && window->actived());
}

EquipType Module_Equip::GetEquipTypeByID(uint16_t itemTypeId) {
    // The items:: prefix is needed: without it the name would resolve to the member function that
    // takes a record. The pointer from Find lives until the call ends, so passing its raw pointer
    // is valid for that time.
    return items::GetEquipTypeByItem(PropItemInfo::Find(itemTypeId).get());
}

EquipType Module_Equip::GetEquipTypeByItem(const PItemPtr& item) {
    // A null item is looked up as type id 0 instead of being handled separately.
    return GetEquipTypeByID(item ? item->itemTypeId : 0);
}

}  // namespace items
