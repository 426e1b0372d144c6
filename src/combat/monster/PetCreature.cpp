/*
 * Creates and runs pets, which follow an owner, and robots, which fight with a move set chosen by
 * their weapon. A pet's skill table links its methods: CanUseSkill only asks, OnEnterState counts
 * a use and starts the cooldown, and OnUpdate runs it down. A robot starts from a creature record
 * and can be refitted later by either ResetRobotAttribute. Both kinds are spawned through
 * SpawnCreature and take their team index from MonsterCreature's counter.
 */
#include "combat/monster/PetCreature.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "level/Level.h"
#include "core/Logger.h"

namespace combat {

core::Hook<int32_t(const Creature& pet, const Creature& owner)> PetCreature::ownerDistance{
    "PetCreature::ownerDistance"};
core::Hook<bool()> PetCreature::levelIsNormal{"PetCreature::levelIsNormal"};
core::Hook<std::optional<int32_t>(int32_t itemID)> RobotCreature::itemSubType{"RobotCreature::itemSubType"};
core::Hook<void(const net::PRoleAttr& attrs, CreatureInfo& info)> RobotCreature::applyRoleAttributes{
    "RobotCreature::applyRoleAttributes"};

using core::Logger;

// ---- pets ----

std::shared_ptr<PetCreature> PetCreature::Create(const std::shared_ptr<Creature>& parent,
                                                 const std::optional<PetSpec>& info, const engine::Vector3& pos,
                                                 const engine::Vector3& rot, bool player, const std::string& name,
                                                 const std::string& uiName, bool combat, bool useSpringBone) {
    if (!info) {
        Logger::LogError("PetCreature::Create: Create pet failed, invalid config info");
        return nullptr;
    }
    const auto& record = info->creatureInfo;
    if (!record) {
        Logger::LogError("PetCreature::Create Create pet [{0}] failed, invalid config info", info->ID);
        return nullptr;
    }
    auto pet = SpawnCreature<PetCreature>(name.empty() ? record->name : name, record->models, pos, rot);
    if (!pet) {
        Logger::LogError("PetCreature::Create: Create pet [{0}:{1}] failed, main model [{2}] not loaded", info->ID,
                         record->name, CreatureInfo::GetMorphModelName(record->models, CreatureMorph::Normal));
        return nullptr;
    }
    pet->m_parent = core::Ref<Creature>(parent);
    pet->petInfo = info;
    pet->isPlayer(player);
    pet->isMonster = false;
    pet->isCombat = combat;
    pet->isRobot = false;
    pet->pauseBuffUpdate = false;
    // A pet sides with its live owner; without one it joins the players.
    pet->SetCreatureCamp(core::IsLive(parent) ? parent->creatureCamp : CreatureCamp::PlayerCamp);
    pet->uiName = uiName.empty() ? pet->name : uiName;
    pet->isDead = pet->realDead = false;
    pet->useSpringBone = useSpringBone;
    pet->UpdateConfig(*record);
    pet->OnCreate(std::nullopt);
    // It can hit but is neither hit nor pushed: the attack box alone stays on.
    pet->bodyColliderEnabled = false;
    // Order matters: the boxes go off first, then the attack box alone comes back on. Reversed,
    // the attack box would end up off as well.
    pet->UpdateAllColliderState(false);
    attackBoxEnabled(*pet, true);
    // Taken after OnCreate, since creation gives a player's pet the local player's index and would
    // overwrite one set earlier.
    pet->teamIndex = MonsterCreature::GetMonsterRoomIndex();
    pet->Buffs = info->buffs;
    // The skill's initial buffs only: a second full creation pass would create buff 0 again and, for a
    // player pet, take the local player's team index.
    if (info->skill)
        for (int32_t id : info->skill->initBuffs) createBuff(*pet, id);
    pet->avatar = info->avatar;
    pet->skills.clear();
    if (info->skill) {
        // Stored as a copy under its state's name, so counting uses and cooldown does not touch
        // the spec. The table was just cleared, so it holds at most this one entry.
        PetSkillData& s = pet->skills[info->skill->state] = *info->skill;
        s.cd = 0;  // ready
        s.useCount = 0;
    }
    return pet;
}

// The cooldown runs on below zero, hence a test against 1 rather than for exactly 0. With
// useCountMax 2 the skill is refused after two uses until ResetSkill clears the count.
bool PetCreature::CanUseSkill(const std::string& stateName) const {
    if (disableSkill) return false;
    auto it = skills.find(stateName);
    return it != skills.end() && it->second.cd < 1 && it->second.useCount < it->second.useCountMax;
}

PetSkillData* PetCreature::GetSkillByState(const std::string& state) {
    auto it = skills.find(state);
    return it == skills.end() ? nullptr : &it->second;
}

// recordCd is left alone, so `cd` covers only the wait before the next use; after that the skill's
// own cooldown applies again.
void PetCreature::ResetSkill(int32_t rCount, int32_t cd) {
    for (auto& [state, s] : skills) {
        s.useCount = 0;
        s.useCountMax = rCount;
        s.cd = cd;
    }
}

void PetCreature::OnUpdate(int32_t diff) {
    auto owner = m_parent.get();
    if (owner && core::IsLive(level::Level::current)) {
        const int32_t d = ownerDistance(*this, *owner);
        // The pet turns towards its owner only beyond distance 4, so one close by keeps its
        // facing. Equal x counts as BACK.
        if (d > 4) {
            const bool normal = levelIsNormal();
            // A normal level compares scene node positions, other levels the logical x(). An
            // object without a node falls back to x() by itself.
            const double ox =
                normal && owner->gameObject() ? owner->gameObject()->transform()->position().x : owner->x();
            const double px = normal && gameObject() ? gameObject()->transform()->position().x : x();
            direction(ox > px ? core::CreatureDirection::FORWARD : core::CreatureDirection::BACK);
        }
        // Settled before the base update, so it reflects the state the pet was in before this
        // step. A distance of 5 counts as standing even in a non-idle state, while 6 counts as
        // moving.
        m_realMoving = currentState() && !currentState()->isIdle && d != 5;
    } else {
        m_realMoving = currentState() && !currentState()->isIdle;
    }
    // Cooldowns fall after this call, so a skill entered during it loses this step's diff at once.
    // A recordCd of 1000 with steps of 33 then stands at 967, and CanUseSkill's cooldown test
    // passes once 31 steps have brought it to -23.
    Creature::OnUpdate(diff);
    // The skill records count their cooldowns down after the pet's own step.
    for (auto& [state, s] : skills) s.cd -= diff;
}

void PetCreature::OnEnterState(action::StateMachineState* old, action::StateMachineState* now,
                               float overrideBlendTime) {
    Creature::OnEnterState(old, now, overrideBlendTime);
    if (!now) return;
    if (auto* s = GetSkillByState(now->name)) {
        ++s->useCount;
        s->cd = s->recordCd;
    }
}

void PetCreature::OnInitialized() {
    Creature::OnInitialized();
    disableSkill = false;
}

void PetCreature::PoolReset() {
    skills.clear();
    Buffs.clear();
    petInfo.reset();
    m_parent.reset();
    m_realMoving = false;
    disableSkill = false;
    Creature::PoolReset();
}

// ---- robots ----

namespace {

// A robot given a weapon of a move set the tables lack keeps the weapon it has rather than losing its state
// machine.
bool MoveSetKnown(int32_t itemID, int32_t moveSet) {
    if (boot::ConfigManager::Get<action::StateMachineInfo>(moveSet)) return true;
    Logger::LogError("Robot weapon item [{0}] names move set [{1}], which has no record; the weapon stays", itemID,
                     moveSet);
    return false;
}

}  // namespace

std::shared_ptr<RobotCreature> RobotCreature::CreateRobot(int32_t configID, const engine::Vector3& pos,
                                                          const engine::Vector3& rot, int32_t weaponItemId,
                                                          int32_t offWeaponItemId, const std::string& name,
                                                          const std::string& uiName) {
    auto row = boot::ConfigManager::Get<CreatureInfo>(configID);
    if (!row) {
        Logger::LogError("Could not find creature config [{0}]", configID);
        return nullptr;
    }
    // A private copy: the weapon changes below must not reach the config table's record.
    auto info = std::make_shared<CreatureInfo>(*row);
    if (info->weaponID < 1) {
        info->weaponID = 1;
        info->weaponItemID = 1101;
    }
    // -1 keeps the record's weapon. An item with no sub type replaces the item but leaves the move
    // set; one whose move set has no record changes neither.
    if (weaponItemId != -1) {
        const auto sub = itemSubType(weaponItemId);
        if (!sub || MoveSetKnown(weaponItemId, *sub)) {
            info->weaponItemID = weaponItemId;
            if (sub) info->weaponID = *sub;
        }
    }
    if (offWeaponItemId != -1) {
        info->offWeaponItemID = offWeaponItemId;
        if (auto sub = itemSubType(offWeaponItemId)) info->offWeaponID = *sub;
    }
    return Create(info, pos, rot, name, uiName);
}

std::shared_ptr<RobotCreature> RobotCreature::Create(const std::shared_ptr<CreatureInfo>& info,
                                                     const engine::Vector3& pos, const engine::Vector3& rot,
                                                     const std::string& name, const std::string& uiName) {
    if (!info) {
        Logger::LogError("RobotCreature::Create: Create robot failed, invalid config");
        return nullptr;
    }
    auto robot = SpawnCreature<RobotCreature>(name.empty() ? info->name : name, info->models, pos, rot);
    if (!robot) {
        Logger::LogError("RobotCreature::Create: Create robot [{0}:{1}] failed, main model [{2}] not loaded", info->ID,
                         info->name, CreatureInfo::GetMorphModelName(info->models, CreatureMorph::Normal));
        return nullptr;
    }
    // Writes into the caller's shared record, not a copy. CreateRobot has already filled this in,
    // so it matters for records passed in directly.
    if (info->weaponID < 1) {
        info->weaponID = 1;
        info->weaponItemID = 1101;
    }
    robot->isPlayer(false);
    robot->isMonster = false;
    robot->isRobot = true;
    robot->isCombat = true;
    robot->SetCreatureCamp(CreatureCamp::MonsterCamp);
    robot->uiName = uiName.empty() ? robot->name : uiName;
    robot->isDead = robot->realDead = false;
    robot->useSpringBone = true;
    robot->teamIndex = MonsterCreature::GetMonsterRoomIndex();
    robot->UpdateConfig(*info);
    robot->OnCreate(info->buffs);
    return robot;
}

void RobotCreature::ResetRobotAttribute(const std::shared_ptr<net::PRoleAttr>& roleAttrs,
                                        const std::shared_ptr<net::PFashion>& fashion) {
    // Starts from the table's record rather than the robot's present values, so earlier overrides,
    // such as a weapon given to CreateRobot, are not carried into the new configuration unless
    // passed again.
    auto row = boot::ConfigManager::Get<CreatureInfo>(configID());
    if (!row) {
        Logger::LogError("configID = {0} connot be loaded,please check out!!", configID());
        return;
    }
    CreatureInfo info = *row;  // the table's record stays as it is
    if (roleAttrs) applyRoleAttributes(*roleAttrs, info);
    if (fashion) {
        // Unlike in CreateRobot, an item with no sub type is passed over completely, so weapon and
        // move set change together or not at all.
        if (auto sub = itemSubType(fashion->weapon); sub && MoveSetKnown(fashion->weapon, *sub)) {
            info.weaponID = *sub;
            info.weaponItemID = fashion->weapon;
        }
        if (auto sub = itemSubType(fashion->gun)) {
            info.offWeaponID = *sub;
            info.offWeaponItemID = fashion->gun;
        }
    }
    UpdateConfig(info);
}

void RobotCreature::ResetRobotAttribute(int32_t level) {
    Logger::LogDetail("{0} 's attribute change to id: {1} -level: {2} from config_monster_Attribute", name,
                      ROBOT_ATTRIBUTE_ID, level);
    const auto table = MonsterCreature::attributeTable(ROBOT_ATTRIBUTE_ID);
    // A substitute table is refused here, where CreateMonster accepts one with a warning. A level
    // without its own row likewise leaves the robot's attributes unchanged.
    if (table.usedID != ROBOT_ATTRIBUTE_ID) return;
    for (const auto& row : table.rows)
        if (row.level == level) {
            UpdateAttribute(level, row);
            return;
        }
}

void RobotCreature::UpdateAttribute(int32_t level, const MonsterAttributeRow& row) {
    using F = CreatureFields;
    // Health is cut to a whole number, so 110.9 gives 110, where monsters round up. Attack speed
    // is not taken from the row.
    maxHealth(static_cast<int32_t>(row.health));
    health(static_cast<int32_t>(row.health));
    attack(row.attack);
    defense(row.defence);
    _SetField(F::Level, level);
    _SetField(F::Crit, row.critical);
    _SetField(F::CritMul, row.criticalMul);
    _SetField(F::Firm, row.firm);
    _SetField(F::Resilience, row.resilience);
}

}  // namespace combat
