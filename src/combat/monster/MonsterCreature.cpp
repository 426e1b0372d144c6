#include "combat/monster/MonsterCreature.h"

#include <cmath>

#include "combat/action/StateMachineState.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"

namespace combat {

using core::Logger;
using F = CreatureFields;

namespace {

// Health and defence go through single precision before the ceiling: 100 × 1.1 is 110, not 111.
int32_t CeilSingle(double v) { return static_cast<int32_t>(std::ceil(static_cast<float>(v))); }

}  // namespace

void MonsterCreature::ResetMonsterRoomIndex() { s_roomIndex = INT32_MIN; }

int32_t MonsterCreature::GetMonsterRoomIndex() {
    const int32_t index = s_roomIndex;
    s_roomIndex = static_cast<int32_t>(static_cast<uint32_t>(s_roomIndex) + 1u);
    return index;
}

CreatureCamp MonsterCreature::CampOfGroup(int32_t group) {
    if (group == -2) return CreatureCamp::PlayerCamp;
    if (group < -2) return CreatureCamp::None;
    return CreatureCamp::MonsterCamp;
}

std::shared_ptr<MonsterCreature> MonsterCreature::CreateMonster(int32_t monsterID, int32_t group, int32_t level,
                                                                const engine::Vector3& pos, const engine::Vector3& rot,
                                                                const std::optional<MonsterCorrection>& stage,
                                                                const std::string& name, const std::string& uiName) {
    auto spec = monsterSpec(monsterID);
    if (!spec) {
        Logger::LogError("MonsterCreature::CreateMonster: Create monster failed, invalid monster id [{0}]", monsterID);
        return nullptr;
    }
    return CreateMonster(*spec, group, level, pos, rot, stage, name, uiName);
}

std::shared_ptr<MonsterCreature> MonsterCreature::CreateMonster(const MonsterSpec& spec, int32_t group, int32_t level,
                                                                const engine::Vector3& pos, const engine::Vector3& rot,
                                                                const std::optional<MonsterCorrection>& stage,
                                                                const std::string& name, const std::string& uiName) {
    auto m = SpawnCreature<MonsterCreature>(name.empty() ? spec.name : name, spec.models, pos, rot);
    if (!m) {
        Logger::LogError("MonsterCreature::CreateMonster: Create monster [{0}:{1}] failed, main model [{2}] not loaded", spec.ID,
                         spec.name, CreatureInfo::GetMorphModelName(spec.models, CreatureMorph::Normal));
        return nullptr;
    }
    m->isCombat = true;

    int32_t useLevel = level;
    double aggressive = 1, defensive = 1;
    if (stage) {
        if (stage->levelCorrection) useLevel = playerLevel();
        aggressive = 1 + stage->aggressiveCorrection;
        defensive = 1 + stage->defensiveCorrection;
    }
    const AttributeTable table = attributeTable(spec.AttributeConfigId);
    if (table.usedID != spec.AttributeConfigId)
        Logger::LogWarning(
            "Could not find MonsterAttriubuteInfo with monsterId {0} AttributeConfigId [{1}] we will use attri with id {2} to replace",
            spec.ID, spec.AttributeConfigId, table.usedID);
    if (!table.rows.empty()) {
        const MonsterAttributeRow* row = nullptr;
        for (const auto& r : table.rows)
            if (r.level == useLevel) {
                row = &r;
                break;
            }
        if (!row) {
            row = &table.rows.back();
            Logger::LogError("怪物等级修正非法!player.level = {0} ,monster max level = {1} ", playerLevel(), row->level);
        }
        m->UpdateConfig(spec, *row, aggressive, defensive);
        m->_SetField(F::Level, row->level);
    } else {
        m->UpdateConfig(spec, MonsterAttributeRow{}, aggressive, defensive);
    }

    m->isPlayer(false);
    m->isMonster = true;
    m->isRobot = false;
    m->pauseBuffUpdate = false;
    m->roleProto = 0;
    m->uiName = uiName.empty() ? spec.name : uiName;
    m->monsterInfo = spec;
    m->monsterId = spec.ID;
    m->monsterGroup = group;
    m->SetCreatureCamp(CampOfGroup(group));
    m->monsterLevel = level;
    m->isBoss = false;
    m->isSendDeathCondition = false;
    m->teamIndex = GetMonsterRoomIndex();
    m->name = util::FormatFunctions::Format("{0}-> id:{1} group:{2} tIdx:{3}", spec.name, spec.ID, group, m->teamIndex);
    m->OnCreate(std::nullopt);
    return m;
}

void MonsterCreature::UpdateConfig(const MonsterSpec& spec, const MonsterAttributeRow& row, double aggressive, double defensive) {
    CreatureInfo base;
    base.ID = spec.ID;
    base.gender = spec.gender == 1 || spec.gender == 2 ? spec.gender : 1;
    base.icon = spec.avatar;
    base.info = spec.info;
    base.scale = spec.scale == 0 ? 1.0f : spec.scale;
    base.weaponID = spec.montserStateMachineId;
    base.maxHealth = CeilSingle(row.health * defensive);
    base.health = base.maxHealth;
    Creature::UpdateConfig(base);
    avatar = spec.montserAvatar;
    avatarBox = spec.avatarBox;
    attack(row.attack * aggressive);
    defense(CeilSingle(row.defence * defensive));
    const double hitSize = spec.hitColliderSize.x() == 0 ? 0.5 : spec.hitColliderSize.x();
    const double h = spec.hitColliderSize.y() == 0 ? 2 : spec.hitColliderSize.y();
    SetColliderSlots(spec.colliderSize.x(), hitSize, h, spec.colliderSize.y() == 0 ? h : spec.colliderSize.y(), spec.colliderOffset,
                     spec.hitColliderOffset);
    standardRunSpeed = spec.moveSpeed * 0.1;
    _SetField(F::Level, 0);
    _SetField(F::Crit, row.critical * aggressive);
    _SetField(F::CritMul, row.criticalMul * aggressive);
    _SetField(F::Firm, row.firm * defensive);
    _SetField(F::Resilience, row.resilience * defensive);
    _SetField(F::AttackSpeed, row.attackSpeed <= 0 ? 1 : row.attackSpeed);
    _SetField(F::MoveSpeed, 1);
}

void MonsterCreature::forceDirection(int32_t value) {
    m_forceDirection = value;
    if (value != 0) Creature::direction(value == -1 ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD);
}

void MonsterCreature::direction(core::CreatureDirection value) {
    if (isForceDirection()) return;
    Creature::direction(value);
}

void MonsterCreature::SetCreatureEnable(bool enable) {
    if (auto go = gameObject()) go->SetActive(enable);
    enableUpdate = enable;
}

void MonsterCreature::OnEnterState(action::StateMachineState* old, action::StateMachineState* now, float overrideBlendTime) {
    Creature::OnEnterState(old, now, overrideBlendTime);
}

void MonsterCreature::PoolReset() {
    monsterUID = 0;
    monsterId = 0;
    monsterGroup = 0;
    monsterLevel = 0;
    isBoss = isSendDeathCondition = getReward = false;
    monsterInfo.reset();
    m_forceDirection = 0;
    Creature::PoolReset();
}

}  // namespace combat
