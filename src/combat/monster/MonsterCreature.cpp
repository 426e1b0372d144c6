/*
 * Builds monsters from plain records and looks after their facing, health bar and return to the
 * pool. CreateMonster spawns the scene object, picks one attribute row, lets UpdateConfig turn
 * record and row into creature fields, and calls OnCreate once identity, camp and health bar are
 * in place. CreateBordlandMonster takes a shorter path from a server record and skips both
 * UpdateConfig and OnCreate. Records, attribute rows, the bar template and the player level come
 * in through static hooks.
 */
#include "combat/monster/MonsterCreature.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "combat/action/StateMachineState.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace combat {

core::Hook<std::optional<MonsterSpec>(int32_t monsterID)> MonsterCreature::monsterSpec{"MonsterCreature::monsterSpec"};
core::Hook<std::optional<MonsterSpec>(const std::string& model)> MonsterCreature::monsterSpecOfModel{
    "MonsterCreature::monsterSpecOfModel"};
core::Hook<std::shared_ptr<engine::GameObject>()> MonsterCreature::healthBarTemplate{
    "MonsterCreature::healthBarTemplate"};
core::Hook<MonsterCreature::AttributeTable(int32_t attributeID)> MonsterCreature::attributeTable{
    "MonsterCreature::attributeTable"};
core::Hook<int32_t()> MonsterCreature::playerLevel{"MonsterCreature::playerLevel"};

using core::Logger;
using F = CreatureFields;

namespace {

// Health and defence go through single precision before the ceiling: 100 × 1.1 is 110, not 111.
int32_t CeilSingle(double v) { return static_cast<int32_t>(std::ceil(static_cast<float>(v))); }

// The runtime's invariant lower case, unit by unit.
std::string LowerInvariant(std::string_view s) {
    // UTF-16 first, so that a letter beyond ASCII is mapped as a character; lowering single UTF-8
    // bytes could not do that.
    std::u16string u = util::ToUtf16(s);
    for (auto& c : u) c = util::LowerInvariant(c);
    return util::ToUtf8(u);
}

const engine::Vector3 kBarFacingForward{0, -90, 0}, kBarFacingBack{0, 90, 0};

}  // namespace

// Starts again at -2147483648, so indices handed out before the reset come round again. A creature
// that outlives the reset can share its index with a new one.
void MonsterCreature::ResetMonsterRoomIndex() { s_roomIndex = INT32_MIN; }

int32_t MonsterCreature::GetMonsterRoomIndex() {
    const int32_t index = s_roomIndex;
    // The addition is done unsigned because INT32_MAX + 1 overflows as a signed int, which is
    // undefined; this way 2147483647 is followed by -2147483648.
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
                                                                const std::string& name, const std::string& uiName,
                                                                bool needHealthBar) {
    auto spec = monsterSpec(monsterID);
    if (!spec) {
        Logger::LogError("MonsterCreature::Create: Create monster failed, could not find monster [{0}]", monsterID);
        return nullptr;
    }
    return CreateMonster(*spec, group, level, pos, rot, stage, name, uiName, needHealthBar);
}

std::shared_ptr<MonsterCreature> MonsterCreature::CreateMonster(const MonsterSpec& spec, int32_t group, int32_t level,
                                                                const engine::Vector3& pos, const engine::Vector3& rot,
                                                                const std::optional<MonsterCorrection>& stage,
                                                                const std::string& name, const std::string& uiName,
                                                                bool needHealthBar) {
    auto m = SpawnCreature<MonsterCreature>(name.empty() ? spec.name : name, spec.models, pos, rot);
    if (!m) {
        Logger::LogError("MonsterCreature::Create: Create monster [{0}:{1}] failed, main model [{2}] not loaded",
                         spec.ID, spec.name, CreatureInfo::GetMorphModelName(spec.models, CreatureMorph::Normal));
        return nullptr;
    }
    m->isCombat = true;

    int32_t useLevel = level;
    double aggressive = 1, defensive = 1;
    const auto correctedLevel = [&] { return stage && stage->level ? *stage->level : playerLevel(); };
    if (stage) {
        // With level correction on, the `level` argument no longer picks the row; it is still what
        // monsterLevel records further down.
        if (stage->levelCorrection) useLevel = correctedLevel();
        // Corrections are offsets from 1: 0.25 makes the factor 1.25 and -0.25 makes it 0.75,
        // while no stage leaves both factors at 1.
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
            // Without an exact match the last row is used, wherever the wanted level lies: with
            // rows 1, 2 and 3, both level 0 and level 10 take row 3.
            row = &table.rows.back();
            Logger::LogError("怪物等级修正非法!player.level = {0} ,monster max level = {1} ", correctedLevel(),
                             row->level);
        }
        m->UpdateConfig(spec, *row, aggressive, defensive);
        // Has to follow UpdateConfig, which sets the level field to 0. The field takes the level
        // of the row in use, which can differ from the level asked for.
        m->_SetField(F::Level, row->level);
    } else {
        // With no rows at all the monster is still created, from a zero row: health, attack and
        // defence are 0 and attack speed falls back to 1.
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
    // Set before the health bar is made, since the bar picks its fill colour from the camp.
    m->SetCreatureCamp(CampOfGroup(group));
    m->monsterLevel = level;
    m->isBoss = false;
    m->isSendDeathCondition = false;
    m->teamIndex = GetMonsterRoomIndex();
    // Replaces the name given at spawn, so `name` does not last as the creature's name. A record
    // named Wolf with ID 12, group 0 and index -2147483648 becomes "Wolf-> id:12 group:0
    // tIdx:-2147483648".
    m->name = util::FormatFunctions::Format("{0}-> id:{1} group:{2} tIdx:{3}", spec.name, spec.ID, group, m->teamIndex);
    if (needHealthBar) CreateMonsterHealthSlider(m, spec);
    // Comes last so that creation sees the final camp, team index and attributes. Where a robot
    // hands over its record's buffs, a monster passes none.
    m->OnCreate(std::nullopt);
    return m;
}

std::shared_ptr<MonsterCreature> MonsterCreature::CreateBordlandMonster(const std::shared_ptr<net::PNmlMonster>& data,
                                                                        const engine::Vector3& pos,
                                                                        const engine::Vector3& rot,
                                                                        const std::string& name,
                                                                        const std::string& uiName) {
    if (!data) {
        Logger::LogError("MonsterCreature::CreateBordlandMonster: Create monster failed, invalid monster data");
        return nullptr;
    }
    const std::string model = LowerInvariant(data->mesh);
    auto m =
        SpawnCreature<MonsterCreature>(name.empty() ? util::FormatFunctions::Format("bordland_monster_{0}", data->uid)
                                                    : name,
                                       std::vector<std::string>{model}, pos, rot);
    if (!m) {
        Logger::LogError("MonsterCreature::CreateBordlandMonster: Create monster failed, model [{0}] not loaded",
                         model);
        return nullptr;
    }
    m->isPlayer(false);
    m->isMonster = true;
    m->uiName = uiName.empty() ? m->name : uiName;
    m->monsterId = data->monster;
    m->monsterInfo = monsterSpecOfModel(model);
    const double h =
        m->monsterInfo && m->monsterInfo->hitColliderSize.y() > 0 ? m->monsterInfo->hitColliderSize.y() : 2;
    // Only the hit height is replaced; the other five slots are read and written back. A missing
    // record, or a height of 0 or less, gives 2.
    m->SetColliderSlots(m->colliderSize(), m->hitColliderSize(), h, m->colliderHeight(), m->colliderOffset(),
                        m->hitColliderOffset());
    m->monsterGroup = 0;
    m->monsterUID = data->uid;
    m->SetCreatureCamp(CreatureCamp::MonsterCamp);
    m->monsterLevel = 0;
    m->isBoss = false;
    m->isSendDeathCondition = false;
    return m;
}

void MonsterCreature::CreateMonsterHealthSlider(const std::shared_ptr<MonsterCreature>& monster,
                                                const MonsterSpec& info) {
    auto node = monster ? monster->gameObject() : nullptr;
    if (!node) {
        Logger::LogWarning("monster gameObject is null,cannot create health slider");
        return;
    }
    if (info.bloodBarSize.x == 0 && info.bloodBarSize.y == 0) return;
    auto bar = engine::GameObject::Instantiate(healthBarTemplate(), node);
    if (!bar) {
        Logger::LogWarning("cannot create health slider for monster : {0} ,please check out", monster->name);
        return;
    }
    bar->transform()->SetLocalEulerAngles(kBarFacingForward);
    // A height of 0 counts as unset and becomes 2, so an offset of {0.5, 0} puts the bar at (0, 2,
    // 0.5).
    bar->transform()->SetLocalPosition({0, info.bloodOffset.y == 0 ? 2.0f : info.bloodOffset.y, info.bloodOffset.x});
    // Kept before the slider is checked, so a bar without a Slider can still be shown, hidden and
    // turned.
    monster->m_healthBarParent = bar;
    monster->monsterHealthSlider = bar->GetComponentInChildren<engine::Slider>();
    const auto& slider = monster->monsterHealthSlider;
    if (!slider) return;
    if (auto rect = slider->gameObject()->rectTransform()) {
        using Axis = engine::RectTransform::Axis;
        if (info.bloodBarSize.x != 0) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, info.bloodBarSize.x);
        if (info.bloodBarSize.y != 0) rect->SetSizeWithCurrentAnchors(Axis::Vertical, info.bloodBarSize.y);
    }
    // fillRect is a weak reference and may have expired; the bar then keeps the template's colour.
    // Camps other than MonsterCamp, None included, get the player colour.
    auto fill = slider->fillRect.lock();
    auto image = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (image)
        image->SetColor(monster->creatureCamp == CreatureCamp::MonsterCamp
                            ? boot::GeneralConfigInfo::monsterHealthColor()
                            : boot::GeneralConfigInfo::playerHealthColor());
}

void MonsterCreature::RefreshMonsterHealthBar() {
    if (monsterHealthSlider) monsterHealthSlider->SetValue(healthRate());
}

void MonsterCreature::SetHealthBarVisible(bool visible) {
    if (m_healthBarParent) m_healthBarParent->SetActive(visible);
}

// Aggressive scales attack, critical and critical multiplier; defensive scales health, defence,
// firm and resilience. Attack speed and movement follow neither. Only health and defence are
// rounded up: 95 health at 1.1 gives 104.5 and so 105.
void MonsterCreature::UpdateConfig(const MonsterSpec& spec, const MonsterAttributeRow& row, double aggressive,
                                   double defensive) {
    CreatureInfo base;
    base.ID = spec.ID;
    base.gender = spec.gender == 1 || spec.gender == 2 ? spec.gender : 1;
    base.icon = spec.avatar;
    base.info = spec.info;
    base.scale = 1;
    base.weaponID = spec.montserStateMachineId;
    base.maxHealth = CeilSingle(row.health * defensive);
    base.health = base.maxHealth;
    // Runs before the writes below, so that nothing the base class takes from this mostly default
    // record can replace them.
    Creature::UpdateConfig(base);
    // The record's size is the model's: the scene object, and the health bar under it, keep theirs. The boxes take
    // their sizes from the slots, never from a node's scale.
    localScale(engine::Vector3{1, 1, 1});
    if (auto m = model()) {
        const float scale = spec.scale == 0 ? 1.0f : spec.scale;
        m->transform()->SetLocalScale(engine::Vector3{scale, scale, scale});
    }
    avatar = spec.montserAvatar;
    avatarBox = spec.avatarBox;
    attack(row.attack * aggressive);
    defense(CeilSingle(row.defence * defensive));
    // Zeros stand for defaults, and the body height falls back to the hit height. A body of (0.4,
    // 0) with a hit size of (0, 0) gives widths 0.4 and 0.5 and a height of 2 for both.
    const double hitSize = spec.hitColliderSize.x() == 0 ? 0.5 : spec.hitColliderSize.x();
    const double h = spec.hitColliderSize.y() == 0 ? 2 : spec.hitColliderSize.y();
    SetColliderSlots(spec.colliderSize.x(), hitSize, h, spec.colliderSize.y() == 0 ? h : spec.colliderSize.y(),
                     spec.colliderOffset, spec.hitColliderOffset);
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
    // Goes straight to the base class: this class's own direction() returns early as soon as
    // m_forceDirection is non-zero. -1 means back, any other non-zero value forward; 0 lifts the
    // lock and leaves the facing as it is.
    if (value != 0) Creature::direction(value == -1 ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD);
}

void MonsterCreature::direction(core::CreatureDirection value) {
    if (isForceDirection()) return;
    Creature::direction(value);
    // The bar keeps facing the camera whichever way the monster turns.
    if (m_healthBarParent)
        m_healthBarParent->transform()->SetLocalEulerAngles(
            direction() == core::CreatureDirection::FORWARD ? kBarFacingForward : kBarFacingBack);
}

void MonsterCreature::SetCreatureEnable(bool enable) {
    if (auto go = gameObject()) go->SetActive(enable);
    enableUpdate = enable;
}

void MonsterCreature::OnEnterState(action::StateMachineState* old, action::StateMachineState* now,
                                   float overrideBlendTime) {
    Creature::OnEnterState(old, now, overrideBlendTime);
    // Presentation only: the model plays at the monster's own pace.
    if (auto a = animator()) a->speed = static_cast<float>(localTimeScale());
}

// Objects are reused, so a leftover would reach the next monster: an old m_forceDirection would
// block its turning, and an old monsterInfo would still answer for its type and AI. The bar is
// only let go here, not destroyed.
void MonsterCreature::PoolReset() {
    monsterUID = 0;
    monsterId = 0;
    monsterGroup = 0;
    monsterLevel = 0;
    isBoss = isSendDeathCondition = getReward = false;
    monsterInfo.reset();
    monsterHealthSlider.reset();
    m_healthBarParent.reset();
    m_forceDirection = 0;
    Creature::PoolReset();
}

}  // namespace combat
