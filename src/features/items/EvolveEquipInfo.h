/*
 * Defines configuration records for equipment growth, each kind with its own table type at the
 * end. A record hands its members, paired with their data keys, to a visitor through Fields, and
 * includes the base class's fields in the same pass. SuitInfo has a second step: Initialize builds
 * indexed arrays from members that Fields has filled, so it must run after loading. Optional
 * members keep a value missing from the data distinct from an empty one.
 */
#pragma once
// Equipment advance rows, insoul levels, suits and souls with their costs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/records/ItemAttachAttr.h"
#include "features/records/ItemTypes.h"
#include "core/SmallVector.h"

namespace forging {

class EvolveEquipInfo : public boot::ConfigItem {
public:
    // Part of an advance row and not a record of its own: it does not derive from ConfigItem, so
    // its Fields visits just these two members.
    struct EvolveMaterial {
        int32_t propId = 0;
        uint32_t num = 0;
        template <class V>
        void Fields(V& v) {
            v("propId", propId);
            v("num", num);
        }
    };

    items::EquipType type = items::EquipType::None;
    int32_t level = 0;       // the advance level
    int32_t costNumber = 0;  // gold
    std::vector<EvolveMaterial> materials;
    // None when the row has no such entry, so test it before reading the list.
    std::optional<std::vector<items::ItemAttachAttr>> attributes;

    // The strings are the keys the visitor sees, and they are separate from the member names.
    // Renaming a member is harmless, but changing a string alters which data it is matched with.
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("level", level);
        v("costNumber", costNumber);
        v("materials", materials);
        v("attributes", attributes);
        ConfigItem::Fields(v);
    }
};

// One insoul (element) level of a weapon, rows in level order from 0: the experience that finishes the level and
// what one insoul action costs and gives.
class Insoul : public boot::ConfigItem {
public:
    int32_t exp = 0;
    int32_t lingshi = 0;  // element stones per action
    int32_t gold = 0;     // gold per action
    int32_t exp_one = 0;  // experience per action
    int32_t attribute = 0;

    template <class V>
    void Fields(V& v) {
        // The base fields are visited first here, while the other records in this header visit
        // them last. This matters to a visitor that depends on order.
        ConfigItem::Fields(v);
        v("exp", exp);
        v("lingshi", lingshi);
        v("gold", gold);
        v("exp_one", exp_one);
        v("attribute", attribute);
    }
};

// Keeps its effects twice: as separate one, two and three members, which mirror the data, and as
// arrays that code can index by line.
class SuitInfo : public boot::ConfigItem {
public:
    struct SkillEffect {
        int32_t skillId = 0;
        // The key is spelled like this member, so the spelling has to stay in step with the data.
        double addtion = 0;
        template <class V>
        void Fields(V& v) {
            v("skillId", skillId);
            v("addtion", addtion);
        }
    };

    int32_t nameId = 0;
    std::optional<std::vector<items::ItemPair>> costs;
    int32_t drawingId = 0;
    std::optional<core::SmallVector<int32_t>> effectDescs;
    std::optional<std::vector<items::ItemPair>> clearCosts;
    int32_t prevSuitId = 0;
    std::optional<core::SmallVector<int32_t>> nextSuitId;
    std::optional<core::SmallVector<int32_t>> oneBuffs, twoBuffs, threeBuffs;
    std::optional<std::vector<items::ItemAttachAttr>> oneAttributes, twoAttributes, threeAttributes;
    std::optional<std::vector<SkillEffect>> oneSkillEffects, twoSkillEffects, threeSkillEffects;
    // Derived after loading (not in the data): the three effect lines side by side, one, two, three; a line
    // missing from the data stays none.
    std::array<std::optional<std::vector<SkillEffect>>, 3> skillEffects;
    // Index 0 belongs to the "one" members, 1 to "two" and 2 to "three". Each slot can be none and
    // needs a check before use.
    std::array<std::optional<std::vector<items::ItemAttachAttr>>, 3> attributes;
    std::array<std::optional<core::SmallVector<int32_t>>, 3> buffs;

    // Copies the optionals, so a later change to oneBuffs does not reach buffs. If the data has
    // oneBuffs {7} and no twoBuffs, buffs[0] holds {7} and buffs[1] is none. Calling it again
    // replaces the arrays and appends nothing.
    void Initialize() override {
        skillEffects = {oneSkillEffects, twoSkillEffects, threeSkillEffects};
        attributes = {oneAttributes, twoAttributes, threeAttributes};
        buffs = {oneBuffs, twoBuffs, threeBuffs};
    }

    // The three arrays are left out on purpose, as they are computed. A new effect member needs an
    // entry here and, if it is indexed by line, one in Initialize.
    template <class V>
    void Fields(V& v) {
        v("nameId", nameId);
        v("costs", costs);
        v("drawingId", drawingId);
        v("effectDescs", effectDescs);
        v("clearCosts", clearCosts);
        v("prevSuitId", prevSuitId);
        v("nextSuitId", nextSuitId);
        v("oneBuffs", oneBuffs);
        v("twoBuffs", twoBuffs);
        v("threeBuffs", threeBuffs);
        v("oneAttributes", oneAttributes);
        v("twoAttributes", twoAttributes);
        v("threeAttributes", threeAttributes);
        v("oneSkillEffects", oneSkillEffects);
        v("twoSkillEffects", twoSkillEffects);
        v("threeSkillEffects", threeSkillEffects);
        ConfigItem::Fields(v);
    }
};

class SoulInfo : public boot::ConfigItem {
public:
    // Optional strings: a missing entry stays none and is not turned into an empty string.
    std::optional<std::string> icon, portrait, shodow;
    int32_t nameId = 0, descId = 0;
    std::optional<std::vector<items::ItemPair>> discardCosts;

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("portrait", portrait);
        v("shodow", shodow);
        v("nameId", nameId);
        v("descId", descId);
        v("discardCosts", discardCosts);
        ConfigItem::Fields(v);
    }
};

class SoulCost : public boot::ConfigItem {
public:
    // None and an empty list are different states here; code that loops over the costs has to
    // check for none first.
    std::optional<std::vector<items::ItemPair>> costs;

    template <class V>
    void Fields(V& v) {
        v("costs", costs);
        ConfigItem::Fields(v);
    }
};

// Separate classes instead of aliases, so that each table is a distinct type that can be named and
// forward declared.
class EvolveEquipInfos : public boot::ConfigOf<EvolveEquipInfo> {};
class Insouls : public boot::ConfigOf<Insoul> {};
class SuitInfos : public boot::ConfigOf<SuitInfo> {};
class SoulInfos : public boot::ConfigOf<SoulInfo> {};
class SoulCosts : public boot::ConfigOf<SoulCost> {};

}  // namespace forging
