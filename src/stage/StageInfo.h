/*
 * Holds plain data records that present themselves to a visitor: Fields passes the base members
 * first, then the record's own, by name and reference. Member defaults stand for whatever has not
 * been assigned. MonsterInfo adds a little logic, deriving picture names from its first model, and
 * the stage registration code copies it into the spec that combat creatures use. The ConfigOf
 * classes at the end give each table record a type that start-up can register.
 */
#pragma once
// The static records around a PVE stage: the stage, its monsters, the union boss stages, two records of the same
// family no client code reads, and the drop-source entry of an item.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/Vector.h"
#include "engine/math/Vector.h"
#include "core/SmallVector.h"

namespace stage {

// Name and number stand together in this one list. StageInfo::autoFight starts as Forbidden, so a
// stage that sets nothing does not allow auto battle.
#define EnumPVEAutoBattleType_LIST(X) X(Forbidden, 0) X(NoCondition, 1) X(StageClear, 2) X(ThreeStars, 3)
CORE_ENUM(EnumPVEAutoBattleType, int32_t, EnumPVEAutoBattleType_LIST)

#define EnumMonsterType_LIST(X) X(NormalType, 0) X(SceneActor, 1) X(Destructible, 2)
CORE_ENUM(EnumMonsterType, int32_t, EnumMonsterType_LIST)

class StageInfo : public boot::ConfigItem {
public:
    int32_t levelInfoId = 0;
    int32_t sceneEventId = 0;
    uint32_t exp = 0;
    uint32_t coin = 0;
    uint32_t awardItemGroupId = 0;
    // Absent and present-but-empty are different states, so test the optional before touching the
    // list.
    std::optional<core::SmallVector<int32_t>> previewRewardItemId;
    bool levelCorrection = false;
    double aggressiveCorrection = 0;
    double defensiveCorrection = 0;
    std::string icon;
    EnumPVEAutoBattleType autoFight = EnumPVEAutoBattleType::Forbidden;
    float playerPos = 0;
    bool again = false;
    int32_t rush = 0;

    // The string is the name the visitor knows the member by, and the member goes in as an lvalue
    // that the visitor can assign. A new member without a line here is skipped by anything that
    // walks the record through Fields.
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("levelInfoId", levelInfoId);
        v("sceneEventId", sceneEventId);
        v("exp", exp);
        v("coin", coin);
        v("awardItemGroupId", awardItemGroupId);
        v("previewRewardItemId", previewRewardItemId);
        v("levelCorrection", levelCorrection);
        v("aggressiveCorrection", aggressiveCorrection);
        v("defensiveCorrection", defensiveCorrection);
        v("icon", icon);
        v("autoFight", autoFight);
        v("playerPos", playerPos);
        v("again", again);
        v("rush", rush);
    }
};

class MonsterInfo : public boot::ConfigItem {
public:
    static constexpr const char* kNpcAvatarPrefix = "avatar_npc_";
    static constexpr const char* kNpcLargeAvatarPrefix = "avatar_large_npc_";

    std::string name;
    // The first entry matters most: the avatar names below and the lookup of a monster by model
    // name both use index 0.
    std::optional<std::vector<std::string>> models;
    int32_t gender = 0;
    std::string avatar;
    int32_t avatarBox = 0;
    std::string info;
    core::Vector2_ colliderSize;
    core::Vector2_ hitColliderSize;
    double colliderOffset = 0;
    double hitColliderOffset = 0;
    float scale = 0;
    int32_t AttributeConfigId = 0;
    std::optional<core::SmallVector<int32_t>> initBuffs;
    int32_t montserStateMachineId = 0;
    std::string bornStateName;
    int32_t AIId = 0;
    // Starts at 42 rather than 0, so a default record still has a usable speed.
    double moveSpeed = 42;
    engine::Vector2 bloodOffset{0, 2};
    engine::Vector2 bloodBarSize{180, 16};
    bool ignoreTurn = false;
    bool deathAppear = false;
    // Combat receives this as its plain number, so renumbering EnumMonsterType changes what
    // creatures are told.
    EnumMonsterType monsterType = EnumMonsterType::NormalType;
    std::string cameraAnimation;

    // The shared default record.
    static const MonsterInfo& empty();

    // The model name at `index`, or "" when there is none.
    std::string GetModel(int32_t index) const;
    // With models {"wolf"} this gives "avatar_npc_wolf" and the large icon
    // "avatar_large_npc_wolf". Without models only the bare prefix remains, so neither result is
    // ever empty and emptiness cannot be used to detect a missing picture.
    std::string montserAvatar() const { return kNpcAvatarPrefix + GetModel(0); }
    std::string montserLargeIcon() const { return kNpcLargeAvatarPrefix + GetModel(0); }

    // Some names have unusual spellings, such as "montserStateMachineId". They are lookup keys, so
    // changing one here means changing the stored data with it.
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("name", name);
        v("models", models);
        v("gender", gender);
        v("avatar", avatar);
        v("avatarBox", avatarBox);
        v("info", info);
        v("colliderSize", colliderSize);
        v("hitColliderSize", hitColliderSize);
        v("colliderOffset", colliderOffset);
        v("hitColliderOffset", hitColliderOffset);
        v("scale", scale);
        v("AttributeConfigId", AttributeConfigId);
        v("initBuffs", initBuffs);
        v("montserStateMachineId", montserStateMachineId);
        v("bornStateName", bornStateName);
        v("AIId", AIId);
        v("moveSpeed", moveSpeed);
        v("bloodOffset", bloodOffset);
        v("bloodBarSize", bloodBarSize);
        v("ignoreTurn", ignoreTurn);
        v("deathAppear", deathAppear);
        v("monsterType", monsterType);
        v("cameraAnimation", cameraAnimation);
    }
};

class BossStageInfo : public boot::ConfigItem {
public:
    int32_t bossId = 0;
    int32_t diffcut = 0;
    int32_t nameId = 0;
    int32_t descId = 0;
    int32_t bossHP = 0;
    int32_t stageId = 0;
    std::string bossIcon;
    std::optional<core::SmallVector<int32_t>> reward;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("bossId", bossId);
        v("diffcut", diffcut);
        v("nameId", nameId);
        v("descId", descId);
        v("bossHP", bossHP);
        v("stageId", stageId);
        v("bossIcon", bossIcon);
        v("reward", reward);
    }
};

class BossEffectInfo : public boot::ConfigItem {
public:
    int32_t nameId = 0;
    int32_t descId = 0;
    std::string icon;
    int32_t money = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("nameId", nameId);
        v("descId", descId);
        v("icon", icon);
        v("money", money);
    }
};

class DropProbable : public boot::ConfigItem {
public:
    std::string details;
    std::string color;
    int32_t bold = 0;
    int32_t size = 0;
    int32_t feed = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("details", details);
        v("color", color);
        v("bold", bold);
        v("size", size);
        v("feed", feed);
    }
};

// Where an item can be obtained; built by the global module, never loaded.
struct DropInfo {
    // Has no Fields method, unlike the records above, so a visitor cannot walk it. An entry counts
    // as not open until its builder says otherwise.
    int32_t windowType = 0;
    std::string desc;
    int32_t chaseId = 0;
    bool open = false;
    std::string wName;
    int32_t lable = 0;
};

// A new record type needs a table class here and a matching RegisterTable call in RegisterStage.
class StageInfos : public boot::ConfigOf<StageInfo> {};
class MonsterInfos : public boot::ConfigOf<MonsterInfo> {};
class BossStageInfos : public boot::ConfigOf<BossStageInfo> {};
class BossEffectInfos : public boot::ConfigOf<BossEffectInfo> {};
class DropProbables : public boot::ConfigOf<DropProbable> {};

}  // namespace stage
