#pragma once
// Shortcuts over protocol and config records: an item's config record and growth state, a
// reward's count of one item, a stage task's stars, another player's role type and the copy
// of the server's attribute record into a creature record. Written over the records' field
// names, so they serve every record class that carries them. They read the item records, so they
// live here rather than in util/ExtendedMethods.
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "core/Mathd.h"
#include "features/records/PropItemInfo.h"
#include "util/ConfigLookup.h"

namespace util {

// One strengthening level of one slot type (read: type, level, exp).
struct IntentifyEquipLookup {
    // The strengthening experience of (slot type, level), or none; bound by the config tables.
    static core::Hook<std::optional<int32_t>(items::EquipType type, int32_t level)> exp;
};

struct RecordMethods {
    // The item's config record; the shared empty record for a missing item or type.
    template <class PItem>
    static std::shared_ptr<items::PropItemInfo> GetPropItem(const std::shared_ptr<PItem>& item) {
        if (!item) return items::PropItemInfo::empty();
        auto info = items::PropItemInfo::Find(static_cast<int32_t>(item->itemTypeId));
        return info ? info : items::PropItemInfo::empty();
    }

    template <class PItem>
    static auto EquipAttr(const std::shared_ptr<PItem>& item) -> decltype(item->growAttr->equipAttr) {
        if (!item || !item->growAttr) return nullptr;
        return item->growAttr->equipAttr;
    }
    template <class PItem>
    static int32_t GetIntentyLevel(const std::shared_ptr<PItem>& item) {
        auto e = EquipAttr(item);
        return e ? static_cast<int32_t>(e->strength) : 0;
    }
    template <class PItem>
    static int32_t GetEvolveLevel(const std::shared_ptr<PItem>& item) {
        auto e = EquipAttr(item);
        return e ? static_cast<int32_t>(e->advance) : 0;
    }
    template <class PItem>
    static int64_t GetCurrentLevelExp(const std::shared_ptr<PItem>& item) {
        auto e = EquipAttr(item);
        return e ? static_cast<int64_t>(e->strengthExpr) : 0;
    }
    template <class PItem>
    static int64_t GetCurrentTotalExp(const std::shared_ptr<PItem>& item) {
        const int64_t own = GetCurrentLevelExp(item);
        const auto slot = items::GetEquipTypeByItem(item ? items::PropItemInfo::Find(item->itemTypeId).get() : nullptr);
        const auto exp = IntentifyEquipLookup::exp(slot, GetIntentyLevel(item));
        return exp ? own + *exp : own;
    }
    template <class PItem>
    static bool HasEvolved(const std::shared_ptr<PItem>& item) {
        auto e = EquipAttr(item);
        return e && e->strength >= 1 && e->advance == e->strength / 10;
    }
    template <class PItem>
    static bool InvalidGrowAttr(const std::shared_ptr<PItem>& item) {
        return !EquipAttr(item);
    }
    template <class PItem>
    static double GetFixedAttirbute(const std::shared_ptr<PItem>& item, uint16_t id) {
        auto e = EquipAttr(item);
        if (!e) return 0;
        for (const auto& a : e->fixedAttrs)
            if (a && a->id == id) return a->value;
        return 0;
    }
    template <class PItem>
    static std::vector<uint16_t> GetAllFixedAttributrIds(const std::shared_ptr<PItem>& item) {
        std::vector<uint16_t> ids;
        if (auto e = EquipAttr(item))
            for (const auto& a : e->fixedAttrs)
                if (a) ids.push_back(a->id);
        return ids;
    }
    template <class PItem>
    static int32_t GetSuitId(const std::shared_ptr<PItem>& item) {
        return item && item->growAttr ? static_cast<int32_t>(item->growAttr->suitId) : 0;
    }

    // Gold and diamonds count from the reward's own fields, and every list entry of the item adds.
    template <class PReward>
    static int32_t GetItemCount(const std::shared_ptr<PReward>& reward, int32_t targetItemId) {
        auto info = items::PropItemInfo::Find(targetItemId);
        if (!info || !reward) return 0;
        uint32_t sum = 0;
        if (info->itemType == items::PropType::Currency) {
            if (info->subType == static_cast<int32_t>(items::CurrencySubType::Gold))
                sum = static_cast<uint32_t>(reward->coin);
            if (info->subType == static_cast<int32_t>(items::CurrencySubType::Diamond))
                sum = static_cast<uint32_t>(reward->diamond);
        }
        for (const auto& e : reward->rewardList)
            if (e && static_cast<int32_t>(e->itemTypeId) == targetItemId) sum += static_cast<uint32_t>(e->num);
        return static_cast<int32_t>(sum);
    }

    template <class PChaseTask>
    static bool IsStarActive(const std::shared_ptr<PChaseTask>& task, int index) {
        return task && index >= 0 && index <= 31 && ((static_cast<uint32_t>(task->curStar) >> index) & 1u);
    }
    template <class PChaseTask>
    static int GetStarCount(const std::shared_ptr<PChaseTask>& task) {
        return task ? std::popcount(static_cast<uint32_t>(task->curStar) & 7u) : 0;
    }

    // The role type of a player record, worked out once from the worn weapon and kept in it.
    template <class PPlayer>
        requires requires(PPlayer p) {
            p.roleProto;
            p.fashion;
        }
    static int32_t GetProto(const std::shared_ptr<PPlayer>& data) {
        if (!data) return 1;
        if (data->roleProto != 0) return data->roleProto;
        const int32_t proto = GetProtoOfFashion(data->fashion);
        data->roleProto = static_cast<uint8_t>(proto);
        return proto;
    }
    template <class PFashion>
    static int32_t GetProtoOfFashion(const std::shared_ptr<PFashion>& fashion) {
        if (!fashion) return 1;
        auto info = items::PropItemInfo::Find(static_cast<int32_t>(fashion->weapon));
        return info ? info->subType : 1;
    }

    // Element 0 of each attribute array into the creature record (integers truncated toward
    // zero, saturating); maxRage is always 100. A missing record leaves `info` untouched.
    template <class PRoleAttr, class Info>
    static std::shared_ptr<Info> ToCreatureInfo(const std::shared_ptr<PRoleAttr>& attr,
                                                const std::shared_ptr<Info>& info) {
        if (!attr || !info) return info;
        auto first = [](const std::vector<double>& a) { return a.empty() ? 0.0 : a[0]; };
        auto i32 = [&](const std::vector<double>& a) { return core::Mathd::ToInt32(first(a)); };
        info->strength = i32(attr->power);
        info->artifice = i32(attr->tenacious);
        info->vitality = i32(attr->energy);
        info->maxHealth = i32(attr->maxHp);
        info->health = info->maxHealth;
        info->attack = i32(attr->attack);
        info->offAttack = i32(attr->gunAttack);
        info->defense = i32(attr->defense);
        info->maxRage = 100;
        info->critMul = first(attr->knock);
        info->crit = first(attr->knockRate);
        info->resilience = first(attr->artifice);
        info->attackSpeed = first(attr->attackSpeed);
        info->moveSpeed = first(attr->moveSpeed);
        info->firm = i32(attr->bone);
        info->brutality = i32(attr->brutal);
        info->regenRage = first(attr->angerSec);
        info->elementAttack = i32(attr->elementAttack);
        info->elementDefenseWind = i32(attr->elementDefenseWind);
        info->elementDefenseFire = i32(attr->elementDefenseFire);
        info->elementDefenseWater = i32(attr->elementDefenseWater);
        info->elementDefenseThunder = i32(attr->elementDefenseThunder);
        info->elementDefenseIce = i32(attr->elementDefenseIce);
        return info;
    }
};

}  // namespace util
