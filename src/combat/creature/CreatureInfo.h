/*
 * Holds a creature's configured body, attributes, weapons and buffs as plain values, with defaults
 * for whatever a record leaves out. Fields gives a visitor the name and a reference for each
 * value, so one list serves whatever visitor is passed in. UnusableField then judges the filled
 * values, and Clone gives a copy whose plain values can change without touching the source record.
 * The model list is indexed by morph through GetMorphModelName.
 */
#pragma once
// The config record a creature is made from (table CreatureInfos; its ID is the config ID).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/creature/CreatureFields.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/Vector.h"
#include "engine/math/Vector.h"
#include "net/messages/Records.h"
#include "core/SmallVector.h"

namespace combat {

class CreatureInfo : public boot::ConfigItem {
public:
    std::optional<std::vector<std::string>> models;  // index = CreatureMorph
    std::string icon;
    std::string name;
    int32_t gender = 0;
    std::string info;
    core::Vector2_ colliderSize;     // x: body half width; y: body height, 0 = the creature height
    core::Vector2_ hitColliderSize;  // x: hit half width; y: creature height
    // Unlike the sizes above, the offsets may be negative; UnusableField does not test them.
    double colliderOffset = 0, hitColliderOffset = 0;
    float scale = 0;
    engine::Vector2 modelOffset;
    int32_t level = 0, baseExp = 0, type = 0;
    int32_t health = 0, maxHealth = 0;
    double rage = 0, maxRage = 0;
    int32_t energy = 0, maxEnergy = 0, awakeDuration = 0;
    int32_t attack = 0, offAttack = 0, defense = 0;
    int32_t elementType = 0, elementAttack = 0;
    int32_t elementDefenseWind = 0, elementDefenseFire = 0, elementDefenseWater = 0, elementDefenseThunder = 0,
            elementDefenseIce = 0;
    int32_t strength = 0, artifice = 0, vitality = 0;
    double crit = 0, critMul = 0;
    int32_t brutality = 0, firm = 0;
    double resilience = 0, attackSpeed = 0, moveSpeed = 0, chargeSpeed = 0, leech = 0;
    int32_t regenHealth = 0;
    double regenRage = 0;
    int32_t weaponID = 0, weaponItemID = 0, offWeaponID = 0, offWeaponItemID = 0;
    int32_t bulletCount = 0;
    // In the optional lists, having no value is a different state from an empty list, so test for
    // a value before reading one.
    std::optional<core::SmallVector<int32_t>> buffs;
    std::optional<std::vector<std::shared_ptr<net::PRoleAttrItem>>> awakeChangeAttr;
    // Left empty by the table; the player module fills it.
    std::optional<std::vector<std::shared_ptr<net::PSkill>>> skills;

    // Returns an empty string when there is no list or the morph has no entry. With two models,
    // Awake (1) gives the second and Count (2) gives the empty string.
    static std::string GetMorphModelName(const std::optional<std::vector<std::string>>& models, CreatureMorph morph) {
        const auto m = static_cast<int32_t>(morph);
        if (!models || m < 0 || m >= static_cast<int32_t>(models->size())) return {};
        return (*models)[static_cast<std::size_t>(m)];
    }

    // A member-wise copy: the strings and the model list are duplicated, but the items of
    // awakeChangeAttr and skills are shared pointers. Changing such an item through the clone also
    // changes it for the source record.
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<CreatureInfo>(*this); }
    // A negative health or collider size would end a fight at once or make a body no hit can reach.
    const char* UnusableField() const override {
        // Returns the name of the first field that fails, spelled as in Fields, or nullptr when
        // the record can be used. Zero passes, and for colliderSize.y it has a meaning of its own.
        if (health < 0) return "health";
        if (maxHealth < 0) return "maxHealth";
        if (colliderSize.x() < 0 || colliderSize.y() < 0) return "colliderSize";
        if (hitColliderSize.x() < 0 || hitColliderSize.y() < 0) return "hitColliderSize";
        return nullptr;
    }

    // The visitor gets a reference, so it can read or write the member. The string is the name the
    // visitor knows the field by: renaming a member is harmless, while changing the string changes
    // the record's format. A new member stays at its default until it is listed here.
    template <class V>
    void Fields(V& v) {
        v("models", models);
        v("icon", icon);
        v("name", name);
        v("gender", gender);
        v("info", info);
        v("colliderSize", colliderSize);
        v("hitColliderSize", hitColliderSize);
        v("colliderOffset", colliderOffset);
        v("hitColliderOffset", hitColliderOffset);
        v("scale", scale);
        v("modelOffset", modelOffset);
        v("level", level);
        v("baseExp", baseExp);
        v("type", type);
        v("health", health);
        v("maxHealth", maxHealth);
        v("rage", rage);
        v("maxRage", maxRage);
        v("energy", energy);
        v("maxEnergy", maxEnergy);
        v("awakeDuration", awakeDuration);
        v("attack", attack);
        v("offAttack", offAttack);
        v("defense", defense);
        v("elementType", elementType);
        v("elementAttack", elementAttack);
        v("elementDefenseWind", elementDefenseWind);
        v("elementDefenseFire", elementDefenseFire);
        v("elementDefenseWater", elementDefenseWater);
        v("elementDefenseThunder", elementDefenseThunder);
        v("elementDefenseIce", elementDefenseIce);
        v("strength", strength);
        v("artifice", artifice);
        v("vitality", vitality);
        v("crit", crit);
        v("critMul", critMul);
        v("brutality", brutality);
        v("firm", firm);
        v("resilience", resilience);
        v("attackSpeed", attackSpeed);
        v("moveSpeed", moveSpeed);
        v("chargeSpeed", chargeSpeed);
        v("leech", leech);
        v("regenHealth", regenHealth);
        v("regenRage", regenRage);
        v("weaponID", weaponID);
        v("weaponItemID", weaponItemID);
        v("offWeaponID", offWeaponID);
        v("offWeaponItemID", offWeaponItemID);
        v("bulletCount", bulletCount);
        v("buffs", buffs);
        v("awakeChangeAttr", awakeChangeAttr);
        // Visited like the others, so a visitor also sees the skills filled in later.
        v("skills", skills);
        // The base class adds its own fields, so leaving this call out would hide them from the
        // visitor.
        ConfigItem::Fields(v);
    }
};

class CreatureInfos : public boot::ConfigOf<CreatureInfo> {};

}  // namespace combat
