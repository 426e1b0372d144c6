/*
 * Completes item records and answers questions about them. Initialize turns the name ID into text,
 * lower-cases the mesh names, gives absent lists a value and builds the class-limit string from
 * proto. The built-in experience and activity records pass through the same Initialize, while
 * empty() fills its lists by hand and skips the name lookup. Find reads the config table, and
 * FriendPointProp keeps its result until ClearCache.
 */
#include "features/records/PropItemInfo.h"

#include "core/text/Utf16.h"
#include "util/ConfigLookup.h"
#include "util/TextLookup.h"

namespace items {

void PropItemInfo::Initialize() {
    itemName = util::TextLookupFunctions::GetString(itemNameId);
    if (!mesh) mesh.emplace();
    for (auto& m : *mesh) m = util::AsciiToLower(m);
    if (!attributes) attributes.emplace();
    if (!previewItems) previewItems.emplace();
    if (!dropType) dropType.emplace();
    classLimit.clear();
    // An absent proto list means open to all, whereas a present but empty one stays empty, and
    // IsValidVocation then accepts nobody.
    if (!proto) proto = std::vector<CreatureVocationType>{CreatureVocationType::All};
    for (auto p : *proto) {
        // One All entry cancels the limits gathered so far: 1 and 3 end as the text 1,3 but 1, 0
        // and 3 end empty.
        if (p == CreatureVocationType::All) {
            classLimit.clear();
            break;
        }
        classLimit += std::to_string(static_cast<int32_t>(p));
        classLimit += ',';
    }
    if (classLimit.size() >= 2) classLimit.pop_back();
    hasClassLimit = !classLimit.empty();
}

bool PropItemInfo::IsValidVocation(int32_t voca) const {
    if (!proto || proto->empty()) return false;
    for (auto p : *proto)
        if (p == CreatureVocationType::All || static_cast<int32_t>(p) == voca) return true;
    return false;
}

// The first match wins. The pointer leads into this record's own list, so it must not outlive the
// record or a change to that list.
const ItemAttachAttr* PropItemInfo::GetAttributeById(uint16_t id) const {
    if (!attributes) return nullptr;
    for (const auto& a : *attributes)
        if (a.id == id) return &a;
    return nullptr;
}

const std::shared_ptr<PropItemInfo>& PropItemInfo::empty() {
    static const std::shared_ptr<PropItemInfo> record = [] {
        auto r = std::make_shared<PropItemInfo>();
        r->quality = 1;
        r->mesh.emplace();
        r->attributes.emplace();
        r->proto.emplace();
        r->previewItems.emplace();
        r->dropType.emplace();
        return r;
    }();
    return record;
}

namespace {
std::shared_ptr<PropItemInfo> MakePseudo(int32_t id, int32_t nameId, const char* icon, int32_t desc) {
    auto r = std::make_shared<PropItemInfo>();
    r->ID = id;
    r->itemNameId = nameId;
    r->itemType = PropType::Sundries;
    r->icon = icon;
    r->quality = 1;
    r->desc = desc;
    // Must come after itemNameId is set, because the name is looked up from it.
    r->Initialize();
    return r;
}
}  // namespace

const std::shared_ptr<PropItemInfo>& PropItemInfo::exp() {
    static const std::shared_ptr<PropItemInfo> record = MakePseudo(13, 540, "", 253);
    return record;
}

const std::shared_ptr<PropItemInfo>& PropItemInfo::activepoint() {
    static const std::shared_ptr<PropItemInfo> record = MakePseudo(14, 542, "active_activeicon", 254);
    return record;
}

namespace {
std::shared_ptr<PropItemInfo>& FriendPointCache() {
    static std::shared_ptr<PropItemInfo> cached;
    return cached;
}
}  // namespace

std::shared_ptr<PropItemInfo> PropItemInfo::FriendPointProp() {
    auto& cached = FriendPointCache();
    // A failed lookup leaves the cache null, so the next call searches again.
    if (!cached) cached = Find(6);
    return cached;
}

void PropItemInfo::ClearCache() { FriendPointCache().reset(); }

std::shared_ptr<PropItemInfo> PropItemInfo::Find(int32_t id) { return util::ConfigLookup<PropItemInfo>::Get(id); }

EquipType GetEquipTypeByItem(const PropItemInfo* info) {
    if (!info) return EquipType::None;
    if (info->itemType == PropType::Weapon)
        return info->subType == static_cast<int32_t>(WeaponSubType::Gun) ? EquipType::Gun : EquipType::Weapon;
    if (info->itemType == PropType::FashionCloth) {
        switch (static_cast<FashionSubType>(info->subType)) {
            case FashionSubType::Hair: return EquipType::Hair;
            case FashionSubType::Accessory: return EquipType::Accessory;
            case FashionSubType::ClothGuise: return EquipType::Guise;
            default: return EquipType::Cloth;
        }
    }
    return EquipType::None;
}

}  // namespace items
