#pragma once
// Two creature kinds that fight without a human behind them. A pet follows its owner in the owner's
// camp, can hit but is neither hit nor pushed, and has skills bound to action states with cooldowns and
// use counts. A robot is a computer-driven copy of a player character in the monster camp. The pet
// and item records belong to their features; they reach this layer as plain values.
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Hook.h"

namespace combat {

// A pet skill's state: the record's state, cooldown, buffs and initial buffs, and its running counts.
// The cooldown (ms) falls by each logic frame of the pet, below 0 too.
struct PetSkillData {
    std::string state;
    int32_t recordCd = 0;
    std::vector<int32_t> buffs;  // created when the pet's state asks for its skill's buffs
    std::vector<int32_t> initBuffs;
    double cd = 0;
    int32_t useCount = 0;
    int32_t useCountMax = INT32_MAX;  // the record's use limit; none: no limit
    int32_t SkillName = 0;            // the text ID of the skill's name; 0 for none
};

// What a pet takes from its pet record: the creature record it builds and its skill.
struct PetSpec {
    int32_t ID = 0;
    std::string name;
    std::shared_ptr<CreatureInfo> creatureInfo;
    std::optional<PetSkillData> skill;
    std::vector<int32_t> buffs;  // the skill's buff records, levelled by grade and mood
    std::string avatar;          // the icon of the grade's upgrade record
    int32_t additiveLevel = 1;   // grade plus mood: the level of the buffs its attacks and states create
};

class PetCreature : public Creature {
public:
    static std::shared_ptr<PetCreature> Create(const std::shared_ptr<Creature>& parent,
                                               const std::optional<PetSpec>& info, const engine::Vector3& pos,
                                               const engine::Vector3& rot, bool player, const std::string& name,
                                               const std::string& uiName, bool combat, bool useSpringBone);

    // The AI's distance between two creatures in tenths (the pet and its owner), and whether the current level is a
    // non-battle one; bound by the AI.
    static core::Hook<int32_t(const Creature& pet, const Creature& owner)> ownerDistance;
    static core::Hook<bool()> levelIsNormal;

    void DisableSkills(bool flag) { disableSkill = flag; }
    bool CanUseSkill(const std::string& stateName) const;
    PetSkillData* GetSkillByState(const std::string& state);
    void ResetSkill(int32_t rCount, int32_t cd);
    // The level of the buffs the pet's attacks and states create.
    int32_t AdditiveLevel() const { return petInfo ? petInfo->additiveLevel : 1; }

    std::shared_ptr<Creature> ParentCreature() const override { return m_parent.get(); }
    bool isPet() const override { return true; }
    bool realMoving() const override { return m_realMoving; }
    void UpdateInputActions() override {}
    void OnUpdate(int32_t diff) override;
    void OnEnterState(action::StateMachineState* old, action::StateMachineState* now, float overrideBlendTime) override;

    std::map<std::string, PetSkillData> skills;
    std::vector<int32_t> Buffs;
    bool disableSkill = false;
    std::optional<PetSpec> petInfo;

protected:
    void OnInitialized() override;
    void PoolReset() override;

private:
    core::Ref<Creature> m_parent;
    bool m_realMoving = false;
};

class RobotCreature : public Creature {
public:
    // The item record's sub type (its weapon ID), when the item exists; bound by the items feature.
    static core::Hook<std::optional<int32_t>(int32_t itemID)> itemSubType;
    // A role's attribute record written into a creature record (element 0 of each list); bound by the
    // items feature's record shortcuts. Unbound: the record as it is.
    static core::Hook<void(const net::PRoleAttr& attrs, CreatureInfo& info)> applyRoleAttributes;

    static std::shared_ptr<RobotCreature> CreateRobot(int32_t configID, const engine::Vector3& pos,
                                                      const engine::Vector3& rot, int32_t weaponItemId,
                                                      int32_t offWeaponItemId, const std::string& name,
                                                      const std::string& uiName);
    static std::shared_ptr<RobotCreature> Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                                 const engine::Vector3& rot, const std::string& name,
                                                 const std::string& uiName);

    // Configures the robot again from its creature record with a role's attributes, and the weapons of
    // the role's fashion when their items exist.
    void ResetRobotAttribute(const std::shared_ptr<net::PRoleAttr>& roleAttrs,
                             const std::shared_ptr<net::PFashion>& fashion);
    // The row of `level` of monster attribute table 100; nothing without it.
    void ResetRobotAttribute(int32_t level);
    void UpdateAttribute(int32_t level, const MonsterAttributeRow& row);
    void UpdateInputActions() override {}
};

}  // namespace combat
