/*
 * Holds the role's items in lists by kind and runs the equipment requests against the server. An
 * item message is copied, sorted into m_collections by GetBagCollectionTypeFromProp, and the same
 * records are then offered to the warehouse tabs. Dressing and growth take two steps: the request
 * stores what it concerns, in m_tempChangeCloths or in m_lastOperateType with a snapshot, and the
 * server's answer is matched against it. That state therefore has to be set before sending, and
 * the lists change only once the server has answered.
 */
#include "features/items/Module_Equip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Cangku.h"
#include "features/global/RoleNumbers.h"
#include "net/PacketCopy.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/window/Window.h"
#include "features/global/ServerNumbers.h"
#include "features/items/ItemParts.h"

namespace items {

core::Hook<void()> Module_Equip::Services::sendSkillInfo{"Module_Equip::Services::sendSkillInfo"};
core::Hook<void()> Module_Equip::Services::rebuildSkillStates{"Module_Equip::Services::rebuildSkillStates"};
core::Hook<void(uint16_t taskId, uint8_t curstar)> Module_Equip::Services::addNewEmergencyTask{
    "Module_Equip::Services::addNewEmergencyTask"};
core::Hook<void()> Module_Equip::Services::refreshGiftList{"Module_Equip::Services::refreshGiftList"};
core::Hook<void(uint64_t itemId, int32_t type)> Module_Equip::Services::runeChangeLock{
    "Module_Equip::Services::runeChangeLock"};
core::Hook<void(const std::vector<std::string>& except)> Module_Equip::Services::hideHomeObjects{
    "Module_Equip::Services::hideHomeObjects"};
core::Hook<void(int32_t itemTypeId, int32_t count)> Module_Equip::Services::gmAddItem{
    "Module_Equip::Services::gmAddItem"};
core::Hook<void(const net::PItem& item)> Module_Equip::Services::addPet{"Module_Equip::Services::addPet"};

namespace {

using Type = BagCollectionType;
// RemoveProp searches the lists in this order and stops at the first hit; InitAllBagCollection
// uses it to create the keys.
constexpr Type kListOrder[] = {Type::Default,  Type::CurrentDress, Type::BagDress,
                               Type::BagProps, Type::HideProps,    Type::RuneProps};

void Send(const std::shared_ptr<net::PacketObject>& m) {
    // Without a session nothing is sent, and the caller is not told.
    if (auto s = net::Session::instance()) s->Send(m);
}

}  // namespace

// The keys must exist from the start, as AddItemToBagCollection logs an error for a missing list
// instead of creating it.
Module_Equip::Module_Equip() { InitAllBagCollection(); }

std::vector<core::PacketHandlerInfo> Module_Equip::PacketHandlers() {
    using M = Module_Equip;
    using core::PacketHandlerTable;
    // The bag, equipment, add, consume and item-info messages are also handled by Module_Cangku
    // for its own copies, so a change to how one of them is read concerns both modules.
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleBagInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleEquipedItems&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleAddItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleConsumeItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipChange&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipDown&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleItemInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleItemCompose&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScChaseTaskAccept&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipStrength&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipAdvance&)>(&M::_Packet))};
}

// --- the lists ---

const std::map<PropType, std::vector<int32_t>>& Module_Equip::HIDE_PROPS_FLAG() {
    // An empty list hides the whole type, a filled one only the subtypes named: Currency of
    // subtype 2 goes to HideProps, of subtype 3 to BagProps. The Rune row is not reached by
    // GetBagCollectionTypeFromProp, which returns RuneProps before it reads the table.
    static const std::map<PropType, std::vector<int32_t>> flags = {{PropType::Currency, {1, 2, 6}},
                                                                   {PropType::LabyrinthProp, {}},
                                                                   {PropType::HeadAvatar, {}},
                                                                   {PropType::BordGrade, {}},
                                                                   {PropType::AwakeCurrency, {}},
                                                                   {PropType::SkillPoint, {}},
                                                                   {PropType::Rune, {}}};
    return flags;
}

const ItemList& Module_Equip::List(BagCollectionType type) const {
    // Uses find, so that asking for a missing list adds no key; MutableList does add one.
    const auto it = m_collections.find(type);
    return it == m_collections.end() ? kEmptyList : it->second;
}

ItemList& Module_Equip::MutableList(BagCollectionType type) { return m_collections[type]; }

int32_t Module_Equip::weaponItemID() const { return m_weapon ? m_weapon->itemTypeId : 0; }
int32_t Module_Equip::offWeaponItemID() const { return m_offWeapon ? m_offWeapon->itemTypeId : 0; }

BagCollectionType Module_Equip::GetBagCollectionTypeFromPItem(const PItemPtr& item, bool dressed) {
    if (!item) return Type::Default;
    auto info = Def(item);
    // An item without a definition is classed by the empty definition, whereas a null item gives
    // Default.
    return GetBagCollectionTypeFromProp(info ? info.get() : PropItemInfo::empty().get(), dressed);
}

BagCollectionType Module_Equip::GetBagCollectionTypeFromProp(const PropItemInfo* prop, bool dressed) {
    if (!prop) return Type::Default;
    // dressed matters for weapons and fashion alone; other kinds land in the same list either way.
    if (prop->itemType == PropType::Weapon || prop->itemType == PropType::FashionCloth)
        return dressed ? Type::CurrentDress : Type::BagDress;
    if (prop->itemType == PropType::Rune) return Type::RuneProps;
    const auto& flags = HIDE_PROPS_FLAG();
    const auto it = flags.find(prop->itemType);
    if (it == flags.end()) return Type::BagProps;
    const auto& subs = it->second;
    // A negative first entry would also hide the whole type; the rows above hold none.
    if (!subs.empty() && subs.front() >= 0)
        return std::find(subs.begin(), subs.end(), prop->subType) != subs.end() ? Type::HideProps : Type::BagProps;
    return Type::HideProps;
}

BagCollectionType Module_Equip::GetBagCollectionTypeFromID(int32_t propId, bool dressed) {
    const auto info = PropItemInfo::Find(propId);
    return info ? GetBagCollectionTypeFromProp(info.get(), dressed) : Type::Default;
}

void Module_Equip::InitAllBagCollection() {
    for (Type t : kListOrder) m_collections[t].clear();
}

void Module_Equip::ClearSelectCollection(int32_t type, const ItemList* items) {
    // Each request type replaces just its own share. Runes lie in one list whichever message
    // brought them, so for a partial refresh they are taken out by id, from the given items, and
    // not cleared as a whole.
    switch (static_cast<RequestItemType>(type)) {
        case RequestItemType::InBag:
            for (auto& [key, list] : m_collections)
                if (key != Type::CurrentDress && key != Type::RuneProps) list.clear();
            RemoveRune(items);
            break;
        case RequestItemType::DressedClothes:
            MutableList(Type::CurrentDress).clear();
            RemoveRune(items);
            break;
        case RequestItemType::All:
            for (auto& [key, list] : m_collections) list.clear();
            break;
        default: break;
    }
}

void Module_Equip::RemoveRune(const ItemList* items) {
    if (!items) return;
    auto& runes = MutableList(Type::RuneProps);
    for (const auto& item : *items) {
        const auto d = Def(item);
        if (!d || d->itemType != PropType::Rune) continue;
        const auto it =
            std::find_if(runes.begin(), runes.end(), [&](const PItemPtr& r) { return r && r->itemId == item->itemId; });
        if (it != runes.end()) runes.erase(it);
    }
}

void Module_Equip::AddToBagCollection(const ItemList& items, bool dressed) {
    // checkContain is off, so an id already in the list is ignored, and one sort at the end serves
    // the whole batch.
    for (const auto& item : items) AddItemToBagCollection(item, dressed, false);
    SortBagCollections();
}

void Module_Equip::AddItemToBagCollection(const PItemPtr& item, bool dressed, bool checkContain) {
    if (!item) return;
    auto found = Def(item);
    const auto& info = found ? found : PropItemInfo::empty();
    if (info->itemType == PropType::FashionCloth) {
        const int32_t gender = global::RoleNumbers::gender.Or(0);
        const int32_t proto = global::RoleNumbers::proto.Or(0);
        if (info->sex != static_cast<uint8_t>(GenderRole::All) && info->sex != gender && !info->IsValidVocation(proto))
            return;
    }
    if (info->itemType == PropType::Pet) {
        // Pets enter no list here; the hook takes them over.
        Services::addPet(*item);
        return;
    }
    const Type target = GetBagCollectionTypeFromProp(info.get(), dressed);
    const auto it = m_collections.find(target);
    if (it == m_collections.end()) {
        core::Logger::LogError("item id = {0}, find type = {1} cannot be finded in bag collection", item->itemTypeId,
                               static_cast<int32_t>(target));
        return;
    }
    auto& list = it->second;
    const auto held =
        std::find_if(list.begin(), list.end(), [&](const PItemPtr& r) { return r && r->itemId == item->itemId; });
    if (held != list.end()) {
        // The amount is added to the held record: 3 held and 2 new give 5, and the new record
        // itself is not kept. A warehouse tab that shares the held record shows the new count as
        // well.
        if (checkContain) (*held)->num += item->num;
        return;
    }
    list.push_back(item);
}

void Module_Equip::SortBagCollections() {
    // The sort is stable, so records of one type keep their order among themselves. An empty
    // pointer counts as type 0 and comes first.
    for (auto& [key, list] : m_collections)
        std::stable_sort(list.begin(), list.end(), [](const PItemPtr& a, const PItemPtr& b) {
            return (a ? a->itemTypeId : 0) < (b ? b->itemTypeId : 0);
        });
}

void Module_Equip::RemoveProp(uint64_t itemId, int32_t num) {
    // The first list that holds the id ends the search, so an id is taken to be in one list only.
    for (Type t : kListOrder) {
        auto& list = MutableList(t);
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const PItemPtr& r) { return r && r->itemId == itemId; });
        if (it == list.end()) continue;
        auto& record = **it;
        // From 5, removing 2 leaves 3, and removing 7 leaves 0, which erases the record. A
        // negative num adds, because the unsigned subtraction wraps: 5 and -2 give 7.
        if (num < 0 || record.num >= static_cast<uint32_t>(num)) record.num -= static_cast<uint32_t>(num);
        else record.num = 0;
        if (record.num == 0) list.erase(it);
        return;
    }
}

void Module_Equip::SendRequestProp(RequestItemType type) {
    auto msg = net::PacketObject::Create<net::CsRoleBagInfo>();
    msg->itemType = static_cast<int8_t>(type);
    Send(msg);
}

void Module_Equip::PrepareEquipData() {
    // The lists always exist here; the bag is asked for again only while it has never arrived.
    if (m_collections.find(Type::BagDress) == m_collections.end()) SendRequestProp(RequestItemType::InBag);
    else DispatchModuleEvent(EventBagInfo);
}

void Module_Equip::SendChangeClothes(const std::vector<uint64_t>& ids) {
    if (ids.empty()) {
        core::Logger::LogDetail("当前没有需要替换的时装");
        return;
    }
    // The answer is read only for its result, so the records to dress are remembered here, before
    // sending. Ids that GetPropFromBag does not find are still sent but move nothing in the lists.
    m_tempChangeCloths.clear();
    for (uint64_t id : ids)
        if (auto r = GetPropFromBag(id)) m_tempChangeCloths.push_back(r);
    auto msg = net::PacketObject::Create<net::CsEquipChange>();
    msg->itemIds = ids;
    Send(msg);
}

void Module_Equip::SendTakeOffClothes(const std::vector<uint64_t>& ids) {
    if (ids.empty()) {
        core::Logger::LogDetail("当前没有脱下的时装");
        return;
    }
    m_tempChangeCloths.clear();
    // Items to take off are looked up among the dressed ones, since that is where they lie until
    // the server agrees.
    for (uint64_t id : ids)
        for (const auto& r : currentDressClothes())
            if (r && r->itemId == id) {
                m_tempChangeCloths.push_back(r);
                break;
            }
    auto msg = net::PacketObject::Create<net::CsEquipDown>();
    msg->itemIds = ids;
    Send(msg);
}

void Module_Equip::AfterChangeCloth(bool isDown) {
    // The loop runs over a copy, because AddAndRemoveData dispatches an event, and a handler that
    // starts another change would alter m_tempChangeCloths under it.
    const ItemList pending = m_tempChangeCloths;
    for (const auto& r : pending) {
        const auto d = Def(r);
        if (d && (d->itemType == PropType::Weapon || d->itemType == PropType::FashionCloth))
            AddAndRemoveData(r, isDown);
    }
    m_tempChangeCloths.clear();
}

void Module_Equip::AddAndRemoveData(const PItemPtr& item, bool isDown) {
    if (!item) return;
    // Dressing keeps one item per equip type: with sword A worn and sword B of the same type put
    // on, A moves to the bag list and B leaves it. With no item of that type worn, B just moves
    // across.
    auto& dressed = MutableList(Type::CurrentDress);
    auto& bag = MutableList(Type::BagDress);
    const auto sameId = [](uint64_t id) { return [id](const PItemPtr& r) { return r && r->itemId == id; }; };
    if (isDown) {
        std::erase_if(dressed, sameId(item->itemId));
        bag.push_back(item);
    } else {
        const EquipType slot = GetEquipTypeByItem(item);
        const auto old = std::find_if(dressed.begin(), dressed.end(),
                                      [&](const PItemPtr& r) { return r && GetEquipTypeByItem(r) == slot; });
        if (old != dressed.end()) {
            // Copied first, because erase_if invalidates the iterator and may drop the last
            // pointer to the record.
            const PItemPtr replaced = *old;
            std::erase_if(dressed, sameId(replaced->itemId));
            dressed.push_back(item);
            bag.push_back(replaced);
        } else {
            dressed.push_back(item);
        }
        // Matched by pointer, so item has to be the bag's own record and not a copy with the same
        // id.
        const auto it = std::find(bag.begin(), bag.end(), item);
        if (it != bag.end()) bag.erase(it);
    }
    // Reads the dressed list, so it comes after the move, and before the event that tells
    // listeners to refresh.
    UpdateWeapons();
    DispatchModuleEvent(EventRefreshCurrentDress);
}

void Module_Equip::UpdateWeapons() {
    // Guns fill the off-hand fields, other weapons the main ones. The fields are assigned only for
    // weapons found, so a list without weapons leaves them as they were.
    for (const auto& r : currentDressClothes()) {
        const auto d = Def(r);
        if (!d || d->itemType != PropType::Weapon) continue;
        if (d->subType == static_cast<int32_t>(WeaponSubType::Gun)) {
            m_offWeapon = r;
            m_offWeaponID = d->subType;
            continue;
        }
        // The old weapon is kept for comparison. Skill info is sent for a first weapon or a
        // different subtype, and the skill states are rebuilt for a different element, so a swap
        // within one subtype and element triggers neither. m_weapon is set before the hooks run,
        // so they can read the new one.
        const PItemPtr previous = m_weapon;
        const auto previousDef = Def(previous);
        m_weapon = r;
        m_weaponID = d->subType;
        if (!previous || !previousDef || previousDef->subType != d->subType) Services::sendSkillInfo();
        if (previous) {
            const auto a = boot::ConfigManager::Get<action::WeaponAttribute>(previous->itemTypeId);
            const auto b = boot::ConfigManager::Get<action::WeaponAttribute>(r->itemTypeId);
            if (a && b && a->elementType != b->elementType) Services::rebuildSkillStates();
        }
    }
}

void Module_Equip::ChangeStateLock(uint64_t itemId, int32_t type) {
    // break ends the search in one list only, and the others are still searched. The hook below is
    // called even when no list holds the id.
    for (auto& [key, list] : m_collections)
        for (const auto& r : list)
            if (r && r->itemId == itemId) {
                r->isLock = static_cast<int8_t>(type);
                break;
            }
    Services::runeChangeLock(itemId, type);
}

void Module_Equip::ChangeItemAttr(const net::PItem& p) {
    for (auto& [key, list] : m_collections)
        for (const auto& r : list)
            if (r && r->itemId == p.itemId) {
                // Cloned, so that the caller's record and this one can change apart. Missing
                // attributes clear the held ones.
                r->growAttr = p.growAttr ? p.growAttr->Clone() : nullptr;
                break;
            }
}

// --- the bag messages ---

void Module_Equip::_Packet(net::ScRoleBagInfo& p) {
    global::CheckServerNumbers("Module_Equip", p);
    ItemList copy;
    util::PacketCopyMethods::CopyTo(p.itemInfo, copy);
    // Clearing comes before adding, because adding ignores an id that is already held and would
    // keep the old record.
    ClearSelectCollection(static_cast<int32_t>(RequestItemType::InBag), &copy);
    AddToBagCollection(copy, false);
    // The tabs get the very records of copy, so count changes made here show there too. HintShow
    // comes last, since it compares the debris tab with the bag's counts.
    if (auto ware = Module_Cangku::instance()) {
        ware->ClearSelectCollection(1, &copy);
        ware->AddToWareCollection(copy);
        ware->HintShow();
    }
    DispatchModuleEvent(EventBagInfo);
}

void Module_Equip::_Packet(net::ScRoleEquipedItems& p) {
    global::CheckServerNumbers("Module_Equip", p);
    ItemList copy;
    util::PacketCopyMethods::CopyTo(p.itemInfo, copy);
    // No items are passed, so the rune list stays as it is, and runes it already holds are ignored
    // on adding.
    ClearSelectCollection(static_cast<int32_t>(RequestItemType::DressedClothes), nullptr);
    AddToBagCollection(copy, true);
    if (auto ware = Module_Cangku::instance()) {
        ware->ClearSelectCollection(1, &copy);
        ware->AddToWareCollection(copy);
        ware->HintShow();
    }
    UpdateWeapons();
}

void Module_Equip::_Packet(net::ScRoleAddItem& p) {
    global::CheckServerNumbers("Module_Equip", p);
    const auto info = PropItemInfo::Find(p.itemTypeId);
    if (!info) return;
    auto record = Module_Cangku::GetNewPItem(p.itemId, p.itemTypeId, p.num, p.growAttr ? p.growAttr->Clone() : nullptr);
    if (!record) return;
    if (info->itemType == PropType::Sundries && info->subType == static_cast<int32_t>(SundriesSubType::HelpFighting))
        if (auto g = global::Module_Global::instance()) g->Showawardmes({record});
    // true stacks the amount on a held record. The warehouse call below ignores an id it already
    // has, so the amount is not counted twice.
    AddItemToBagCollection(record, false, true);
    SortBagCollections();
    if (auto ware = Module_Cangku::instance()) ware->AddItemToWareCollection(record);
    DispatchModuleEvent(EventUpdateBagProp);
    DispatchModuleEvent(EventRefreshCangku, true);
}

void Module_Equip::_Packet(net::ScRoleConsumeItem& p) {
    // RemoveProp takes a signed amount and adds on a negative one, so a value above 2147483647 is
    // capped here and cannot turn negative.
    RemoveProp(p.itemId, static_cast<int32_t>(std::min<uint32_t>(p.num, std::numeric_limits<int32_t>::max())));
    if (auto ware = Module_Cangku::instance()) ware->WareRemoveProp(p.itemId, p.num);
    DispatchModuleEvent(EventUpdateBagProp, currentBagProp());
    DispatchModuleEvent(EventRefreshCangku);
    const auto info = PropItemInfo::Find(p.itemTypeId);
    if (info && info->itemType == PropType::Sundries &&
        info->subType == static_cast<int32_t>(SundriesSubType::NpcgoodFeeling))
        Services::refreshGiftList();
}

void Module_Equip::_Packet(net::ScEquipChange& p) {
    // On a refusal the lists have not changed yet, so there is nothing to undo; the remembered
    // clothes are replaced by the next request.
    if (p.result != 0) {
        core::Logger::LogError("换装失败");
        return;
    }
    AfterChangeCloth(false);
}

void Module_Equip::_Packet(net::ScEquipDown& p) {
    if (p.result != 0) {
        core::Logger::LogError("脱下时装失败");
        return;
    }
    AfterChangeCloth(true);
}

void Module_Equip::_Packet(net::ScRoleItemInfo& p) {
    global::CheckServerNumbers("Module_Equip", p);
    if (!p.item) return;
    PItemPtr record;
    // Runes and hidden props are not searched, so an update for one of them ends at the null check
    // below.
    for (Type t : {Type::CurrentDress, Type::BagDress, Type::BagProps}) {
        for (const auto& r : List(t))
            if (r && r->itemId == p.item->itemId) {
                record = r;
                break;
            }
        if (record) break;
    }
    if (!record) return;
    // Copied into the existing object, so that other holders of the same pointer, such as m_weapon
    // or a warehouse tab, see the new values.
    p.item->CopyInto(record);
    DispatchModuleEvent(EventItemDataChange, std::static_pointer_cast<net::PacketObject>(record));
    // The success of a growth request is reported from here, because the handlers of
    // ScEquipStrength and ScEquipAdvance do nothing more than log on result 0. Listeners get the
    // updated record together with the snapshot from before.
    if (m_lastOperateType != EnumOperateEquipType::Intenty && m_lastOperateType != EnumOperateEquipType::Evolve) return;
    // Only the operated item's update answers the growth request; another item's change leaves it waiting.
    if (m_lastIntentyCacheItem && m_lastIntentyCacheItem->itemId != record->itemId) return;
    DispatchModuleEvent(EventOperateSuccess, m_lastOperateType, record, m_lastIntentyCacheItem);
    // Back to None, so that the item's next update is not reported as a second success.
    m_lastOperateType = EnumOperateEquipType::None;
}

// --- requests ---

void Module_Equip::SendComposeAnyOne() {
    auto msg = net::PacketObject::Create<net::CsRoleItemCompose>();
    msg->composeId = m_composeId;
    Send(msg);
}

void Module_Equip::_Packet(net::ScRoleItemCompose& p) {
    if (p.result == 0) {
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
        DispatchModuleEvent(EvenSynthesisSucced, std::static_pointer_cast<net::PacketObject>(p.Clone()));
        return;
    }
    // Results 1 to 3 have their own message rows; any other failure, such as 9, shows row 48.
    const int32_t row = p.result == 1 ? 61 : p.result == 2 ? 62 : p.result == 3 ? 63 : 48;
    global::Module_Global::ShowMessage(216, row);
}

void Module_Equip::SendUseChaseProp(const PItemPtr& item) {
    const auto d = Def(item);
    if (!d || d->itemType != PropType::UseableProp ||
        d->subType != static_cast<int32_t>(UseablePropSubType::WantedWithBlood))
        return;
    auto msg = net::PacketObject::Create<net::CsChaseTaskAccept>();
    msg->itemId = item->itemId;
    Send(msg);
}

void Module_Equip::_Packet(net::ScChaseTaskAccept& p) {
    if (p.result != 0) {
        // The result code is passed on as the row itself, without a mapping like the one for
        // composing.
        global::Module_Global::ShowMessage(400, p.result);
        return;
    }
    Services::addNewEmergencyTask(p.taskId, p.curstar);
    DispatchModuleEvent(EventUseWantedPropSuccess, p.taskId);
}

void Module_Equip::SendIntentiEquip(const PItemPtr& m, const MaterialCounts& mats) {
    if (!m || mats.empty()) return;
    // A snapshot of the item as it is now: the live record is overwritten by the server's update,
    // and the success event carries both.
    m->CopyTo(m_lastIntentyCacheItem);
    m_lastOperateType = EnumOperateEquipType::Intenty;
    auto msg = net::PacketObject::Create<net::CsEquipStrength>();
    msg->equipUid = m->itemId;
    msg->materials = GetMatetial(&mats);
    Send(msg);
}

std::vector<std::shared_ptr<net::PMaterial>> Module_Equip::GetMatetial(const MaterialCounts* mats) {
    std::vector<std::shared_ptr<net::PMaterial>> out;
    if (!mats) return out;
    for (const auto& [item, count] : *mats) {
        // Empty entries and counts below 1 are not sent.
        if (!item || count < 1) continue;
        auto m = net::PacketObject::Create<net::PMaterial>();
        m->uid = item->itemId;
        // The field has 16 bits: 70000 is sent as 65535, where a bare cast would give 4464.
        m->num = static_cast<uint16_t>(std::min(count, 0xFFFF));
        out.push_back(m);
    }
    return out;
}

void Module_Equip::SendEvolveEquip(const PItemPtr& m) {
    if (!m) return;
    // Strengthening and evolving share the snapshot and the operation type, so a new request of
    // either kind replaces what the last one stored.
    m->CopyTo(m_lastIntentyCacheItem);
    m_lastOperateType = EnumOperateEquipType::Evolve;
    auto msg = net::PacketObject::Create<net::CsEquipAdvance>();
    msg->equipUid = m->itemId;
    Send(msg);
}

void Module_Equip::_Packet(net::ScEquipStrength& p) {
    core::Logger::LogInfo("after intenty {0}", static_cast<int32_t>(p.result));
    if (p.result == 0) return;
    // A refused request is over: a later update of the item must not be taken for its success.
    m_lastOperateType = EnumOperateEquipType::None;
    global::Module_Global::ShowMessage(10100, p.result);
}

void Module_Equip::_Packet(net::ScEquipAdvance& p) {
    core::Logger::LogInfo("after envolve {0}", static_cast<int32_t>(p.result));
    if (p.result == 0) return;
    m_lastOperateType = EnumOperateEquipType::None;
    global::Module_Global::ShowMessage(10101, p.result);
}

void Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType type, std::any param2, std::any param3, std::any param4) {
    // Static, so it goes through the instance, and without one the call does nothing.
    if (auto m = instance())
        m->DispatchModuleEvent(EventOpenSubPanel, type, std::move(param2), std::move(param3), std::move(param4));
}

void Module_Equip::SetCameraView(const PItemPtr& item, EquipType lastType, EquipType currentType) {
    if (auto m = instance()) m->DispatchModuleEvent(EventCameraView, item, lastType, currentType);
}

void Module_Equip::GMAddIntentProps() {
    for (const auto& info : boot::ConfigManager::GetAll<PropItemInfo>())
        if (info && (info->itemType == PropType::IntentyProp || info->itemType == PropType::EvolveProp))
            Services::gmAddItem(info->ID, 400);
}

// --- lifecycle ---

void Module_Equip::OnModuleCreated() { InitAllBagCollection(); }

void Module_Equip::OnEnterGame() {
    InitIntenAndEvoDic();
    SendRequestProp(RequestItemType::InBag);
}

void Module_Equip::ResetState() {
    InitAllBagCollection();
    m_lastOperateType = EnumOperateEquipType::None;
    m_lastIntentyCacheItem.reset();
    m_operateItem.reset();
    // With m_weapon empty, the next main weapon counts as a first one, and UpdateWeapons sends the
    // skill info again.
    m_weapon.reset();
    m_offWeapon.reset();
    m_weaponID = m_offWeaponID = 0;
    m_tempChangeCloths.clear();
}

void Module_Equip::OnGameDataReset() { ResetState(); }

void Module_Equip::PoolReset() {
    ResetState();
    // ResetState leaves the compose id and the two detail maps alone, so they survive a plain game
    // data reset and are cleared here.
    m_composeId = 0;
    m_intentDetailDic.clear();
    m_evolveDetailDic.clear();
    ModuleOf::PoolReset();
}

int32_t Module_Equip::PlayerGold() const {
    // 3000000000 gold is reported as 2147483647; a plain cast would give a negative number.
    return static_cast<int32_t>(
        std::min<uint32_t>(global::RoleNumbers::gold.Or(0u), std::numeric_limits<int32_t>::max()));
}

int32_t Module_Equip::PlayerDiamonds() const {
    return static_cast<int32_t>(
        std::min<uint32_t>(global::RoleNumbers::gems.Or(0u), std::numeric_limits<int32_t>::max()));
}

}  // namespace items
