/*
 * Builds creatures from configuration records and keeps their attributes, counters, facing,
 * weapons, skills and morph consistent. The Create overloads find a record, hang the model nodes
 * under a new root, make the scene object, then run UpdateConfig and OnCreate in that order.
 * Generic attribute writes meet in _SetField, which limits, stores and reports a value; setters
 * whose value the state machine also reads pass it on through WriteParam. Many setters ignore a
 * repeated value, so OnAddedToScene resets several fields to -1 to let the first configuration
 * through. Presentation and other features are reached through static hooks and CreatureViews.
 */
#include "combat/creature/Creature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/creature/CreatureViews.h"
#include "boot/config/ConfigManager.h"
#include "core/Event.h"
#include "core/LevelServices.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "level/Level.h"

namespace combat {

// The hooks are defined here with nothing but their own names; the features named in the header
// bind the functions behind them, so this logic can call those features without including them.
core::Hook<std::shared_ptr<CreatureInfo>(int32_t configID, bool buffs, bool skills)> Creature::playerCreatureInfo{
    "Creature::playerCreatureInfo"};
core::Hook<Creature::Avatar()> Creature::playerAvatar{"Creature::playerAvatar"};
core::Hook<void(Creature&, int32_t buffID)> Creature::createBuff{"Creature::createBuff"};
core::Hook<bool(Creature&)> Creature::clearHitInfo{"Creature::clearHitInfo"};
core::Hook<void(Creature&)> Creature::resetDeadCombo{"Creature::resetDeadCombo"};
core::Hook<void(Creature&, bool enabled)> Creature::attackBoxEnabled{"Creature::attackBoxEnabled"};
core::Hook<void(Creature&, bool hitBox, bool size, bool offset)> Creature::shapeBox{"Creature::shapeBox"};
core::Hook<void(Creature&)> Creature::bindBoxes{"Creature::bindBoxes"};
core::Hook<void(Creature&)> Creature::placeBoxes{"Creature::placeBoxes"};
core::Hook<void(Creature&, bool enabled)> Creature::boxesEnabled{"Creature::boxesEnabled"};
core::Hook<void(Creature&)> Creature::leaveBoxes{"Creature::leaveBoxes"};
core::Hook<void(Creature&)> Creature::enterBoxes{"Creature::enterBoxes"};
core::Hook<void(Creature&)> Creature::destroyPet{"Creature::destroyPet"};
core::Hook<void(int32_t, float, bool)> Creature::darkScreen{"Creature::darkScreen"};
core::Hook<int32_t(int32_t teamIndex)> Creature::battleInput{"Creature::battleInput"};
core::Hook<core::Vector2_()> Creature::levelEdge{"Creature::levelEdge"};
core::Hook<int32_t()> Creature::monsterRoomIndex{"Creature::monsterRoomIndex"};
core::Hook<void(Creature&, double)> Creature::knockbackView{"Creature::knockbackView"};
core::Hook<void(Creature&)> Creature::bindView{"Creature::bindView"};

using core::Logger;

namespace {

// Packs object ID and version into one map key, so a later life under the same ID gets its own
// entry: ID 5 with version 3 gives 5 * 256 + 3 = 1283. Keys stay distinct while versions are below
// 256.
int32_t LifeKey(const Creature& c) { return static_cast<int32_t>(c.guid().id) * 256 + c.guid().version; }

}  // namespace

// Integer views of the double slots, such as health(), level() and GetElementDefense, share this
// one conversion, as do the integer writes in _SetField, so reading and writing round alike.
int32_t Creature::Trunc(double v) { return core::Mathd::ToInt32(v); }

// The setters here call this after the slot is stored, so a listener that reads the creature back
// already finds the new value.
void Creature::RaiseFieldChanged(CreatureFields field, double oldValue, double newValue) {
    Raise("OnCreatureFieldChanged", field, oldValue, newValue);
}

// ---- creation ----

std::shared_ptr<Creature> Creature::Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                           const engine::Vector3& rot, bool player, const std::string& name,
                                           const std::string& uiName, bool combat, bool useSpringBone) {
    // The overloads taking a config ID pass on a null record when the ID is unknown, so that case
    // ends here too.
    if (!info) {
        Logger::LogError("Creature::Create: Create creature failed, invalid config info");
        return nullptr;
    }
    auto root = engine::GameObject::Create(name.empty() ? info->name : name);
    // The normal model is tried first and is the only required one, so a failure leaves no pooled
    // node under the root that is destroyed below.
    if (!CreateMorphNodes(info->models, root)) {
        Logger::LogError("Creature::Create: Create creature [{0}:{1}] failed, main model [{2}] not loaded", info->ID,
                         info->name, CreatureInfo::GetMorphModelName(info->models, CreatureMorph::Normal));
        // No scene object owns the root yet, so it has to be destroyed by hand on this path and on
        // the next failure.
        engine::Destroy(root);
        return nullptr;
    }
    // The node is placed before the scene object is made because OnAddedToScene derives the logic
    // position from it.
    root->transform()->SetPosition(pos);
    root->transform()->SetEulerAngles(rot);
    auto c = SceneObject::Create<Creature>(name.empty() ? info->name : name, root, true);
    if (!c) {
        engine::Destroy(root);
        return nullptr;
    }
    c->isPlayer(player);
    c->isMonster = false;
    // Must be set before UpdateConfig and OnCreate: the first reads it to choose the model offset,
    // the second to decide between the combat buff and switched-off boxes.
    c->isCombat = combat;
    c->isRobot = false;
    c->uiName = uiName.empty() ? c->name : uiName;
    c->isDead = false;
    c->realDead = false;
    c->useSpringBone = useSpringBone;
    c->pauseBuffUpdate = false;
    // Attributes come before buffs, so that a buff created in OnCreate works on configured values
    // and is not overwritten by the configuration.
    c->UpdateConfig(*info);
    c->OnCreate(info->buffs);
    return c;
}

std::shared_ptr<Creature> Creature::Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                           bool player, const std::string& name, const std::string& uiName,
                                           bool useSpringBone) {
    return Create(info, pos, engine::Vector3{0, 90, 0}, player, name, uiName, false, useSpringBone);
}

// Without playerBuff or playerSkill the record passed in is itself stripped, so every holder of
// that shared record sees the buffs or skills gone. The overloads by config ID strip a copy of the
// table row instead.
std::shared_ptr<Creature> Creature::Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                           const engine::Vector3& rot, bool player, bool playerBuff, bool playerSkill,
                                           const std::string& name, const std::string& uiName, bool combat) {
    if (info) {
        if (!playerBuff) info->buffs.reset();
        if (!playerSkill) info->skills.reset();
    }
    return Create(info, pos, rot, player, name, uiName, combat, true);
}

namespace {

// The record a config ID stands for: the player module's for players, else a copy of the table's.
std::shared_ptr<CreatureInfo> RecordFor(int32_t configID, bool player, bool playerBuff, bool playerSkill) {
    // For players the flags go to the hook, which builds the record accordingly; the stripping
    // below applies to table records only.
    if (player) return Creature::playerCreatureInfo(configID, playerBuff, playerSkill);
    auto row = boot::ConfigManager::Get<CreatureInfo>(configID);
    if (!row) return nullptr;
    // The table row is shared by later lookups, so buffs and skills are removed from a copy and
    // the row keeps them.
    auto copy = std::make_shared<CreatureInfo>(*row);
    if (!playerBuff) copy->buffs.reset();
    if (!playerSkill) copy->skills.reset();
    return copy;
}

}  // namespace

std::shared_ptr<Creature> Creature::Create(int32_t configID, const engine::Vector3& pos, bool player,
                                           const std::string& name, const std::string& uiName, bool useSpringBone) {
    // Both flags are false, so a creature made this way has neither the buffs nor the skills of
    // its table row; it is also non-combat and faces along +x.
    auto info = RecordFor(configID, player, false, false);
    return Create(info, pos, engine::Vector3{0, 90, 0}, player, name, uiName, false, useSpringBone);
}

std::shared_ptr<Creature> Creature::Create(int32_t configID, const engine::Vector3& pos, const engine::Vector3& rot,
                                           bool player, const std::string& name, const std::string& uiName,
                                           bool playerBuff, bool playerSkill, bool combat) {
    auto info = RecordFor(configID, player, playerBuff, playerSkill);
    return Create(info, pos, rot, player, name, uiName, combat, true);
}

// Takes one pooled model per morph and hangs it under the root. A missing normal model fails the
// whole creation, while a missing awake model is skipped and leaves the creature without that
// node.
bool Creature::CreateMorphNodes(const std::optional<std::vector<std::string>>& models,
                                const std::shared_ptr<engine::GameObject>& root) {
    if (!root) return false;
    for (int32_t m = 0; m < 2; ++m) {
        const auto morph = static_cast<CreatureMorph>(m);
        const std::string model = CreatureInfo::GetMorphModelName(models, morph);
        std::shared_ptr<engine::GameObject> node;
        if (!model.empty()) node = level::LevelServices::getPreloadObjectFromPool(model);
        if (!node) {
            if (morph == CreatureMorph::Normal) return false;
            continue;
        }
        // OnAddedToScene finds the nodes again by exactly these names, so both places must use
        // MORPH_NODE_NAMES.
        node->SetName(MORPH_NODE_NAMES[static_cast<std::size_t>(m)]);
        // Only the normal node starts visible, matching the Normal morph and active root that
        // OnAddedToScene sets.
        node->SetActive(morph == CreatureMorph::Normal);
        node->SetParent(root, false);
    }
    return true;
}

void Creature::UpdateConfig(const CreatureInfo& cfg) {
    awakeChangeAttr = cfg.awakeChangeAttr.value_or(std::vector<std::shared_ptr<net::PRoleAttrItem>>{});
    standardRunSpeed = action::CombatConfig::sstandardRunSpeed();
    gender = cfg.gender;
    // The state machine comes first because many setters below hand it their values through
    // WriteParam, which drops them while there is no machine.
    UpdateStateMachine(cfg.weaponID, cfg.skills);
    offWeaponID(cfg.offWeaponID);
    weaponItemID(cfg.weaponItemID);
    offWeaponItemID(cfg.offWeaponItemID);
    bulletCount(cfg.bulletCount);
    configID(cfg.ID);
    icon = cfg.icon;
    info = cfg.info;
    // Absolute from the scale the creature was made with, so a second configuration does not compound it.
    localScale(engine::Vector3{m_baseScale.x * cfg.scale, m_baseScale.y * cfg.scale, m_baseScale.z * cfg.scale});
    baseExp = cfg.baseExp;
    type = cfg.type;
    using F = CreatureFields;
    _SetField(F::ElementType, cfg.elementType);
    // Maximums are written before current values. The rage setter clamps to maxRage, so with a
    // maximum still at 0 a configured rage of 50 would be stored as 0.
    maxRage(cfg.maxRage);
    maxHealth(cfg.maxHealth);
    health(cfg.health);
    rage(cfg.rage);
    _SetField(F::Attack, cfg.attack);
    _SetField(F::OffAttack, cfg.offAttack);
    _SetField(F::ElementAttack, cfg.elementAttack);
    _SetField(F::ElementDefenseWind, cfg.elementDefenseWind);
    _SetField(F::ElementDefenseFire, cfg.elementDefenseFire);
    _SetField(F::ElementDefenseWater, cfg.elementDefenseWater);
    _SetField(F::ElementDefenseThunder, cfg.elementDefenseThunder);
    _SetField(F::ElementDefenseIce, cfg.elementDefenseIce);
    _SetField(F::Defense, cfg.defense);
    chargeSpeed = cfg.chargeSpeed;
    leech = cfg.leech;
    _SetField(F::RegenHealth, cfg.regenHealth);
    _SetField(F::RegenRage, cfg.regenRage);
    // A combat creature ignores the record's model offset and keeps its model centred on the node.
    m_modelOffset = isCombat ? engine::Vector2{0, 0} : cfg.modelOffset;
    // A body collider height of 0 in the record means that the body box takes the hit box's
    // height.
    SetColliderSlots(cfg.colliderSize.x(), cfg.hitColliderSize.x(), cfg.hitColliderSize.y(),
                     cfg.colliderSize.y() == 0 ? cfg.hitColliderSize.y() : cfg.colliderSize.y(), cfg.colliderOffset,
                     cfg.hitColliderOffset);
    // The record has no values for these percentages, so configuring again clears what had been
    // added to them; the two rage multipliers at the end are treated the same way.
    _SetField(F::RegenHealthPercent, 0);
    _SetField(F::RegenRagePercent, 0);
    // Maximum before current here too, since energy() clamps to m_maxEnergy.
    maxEnergy(cfg.maxEnergy);
    energy(cfg.energy);
    m_awakeDuration = cfg.awakeDuration;
    _SetField(F::Level, cfg.level);
    _SetField(F::Strength, cfg.strength);
    _SetField(F::Artifice, cfg.artifice);
    _SetField(F::Vitality, cfg.vitality);
    _SetField(F::Crit, cfg.crit);
    _SetField(F::CritMul, cfg.critMul);
    _SetField(F::Resilience, cfg.resilience);
    _SetField(F::Brutality, cfg.brutality);
    _SetField(F::Firm, cfg.firm);
    _SetField(F::AttackSpeed, cfg.attackSpeed);
    _SetField(F::MoveSpeed, cfg.moveSpeed);
    _SetField(F::AttackRageMul, 0);
    _SetField(F::AttackedRageMul, 0);
}

// Finishes a configured creature: the record's buffs, the player's avatar, the first facing,
// layers and collider state.
void Creature::OnCreate(const std::optional<core::SmallVector<int32_t>>& buffs) {
    if (buffs)
        for (int32_t id : *buffs) createBuff(*this, id);
    if (m_isPlayer) {
        teamIndex = 0;
        const Avatar a = playerAvatar();
        avatar = a.avatar;
        // The avatar hook reports 0 for no frame, which becomes the default frame 901.
        avatarBox = a.avatarBox == 0 ? DEFAULT_AVATAR_BOX : a.avatarBox;
        CreatureViews::selfShadow(*this);
        Raise("OnPlayerAddToScene");
    }
    // The direction setter returns at once on an equal value. Storing BACK first makes the FORWARD
    // call a real change, so rotation, view and event are all carried out.
    m_direction = core::CreatureDirection::BACK;
    direction(core::CreatureDirection::FORWARD);
    ResetLayers();
    m_fixedAnimationTime = 0;
    if (isCombat) {
        createBuff(*this, 0);
    } else {
        // OnAddedToScene switched the boxes on; a creature outside combat goes back to having none
        // active.
        bodyColliderEnabled = false;
        UpdateAllColliderState(false);
    }
    CreatureViews::limitSprings(*this);
}

void Creature::OnAddedToScene() {
    teamIndex = -1;
    stateFlag = -1;
    // With -1 stored, the item ID setters see a real ID as a change, so they write the state
    // machine parameter and ask for the weapon model.
    m_weaponID = m_offWeaponID = m_weaponItemID = m_offWeaponItemID = -1;
    // Lies outside the range energy() can store, so even a configured energy of 0 counts as a
    // change and reaches the state machine and listeners.
    m_energy = -1;
    m_maxEnergy = 0;
    m_bulletCount = -1;
    m_comboBreakCountDown = -1;
    avatar.clear();
    m_invincibleCount = m_weakCount = m_etherealCount = m_rimCount = m_clearAttackCount = 0;
    invincible = tough = weak = ethereal = passiveEthereal = false;
    m_morph = CreatureMorph::Normal;
    // A model without an awake node leaves a null entry here, which SwitchMorphModel checks for.
    if (auto root = gameObject())
        for (std::size_t i = 0; i < 2; ++i) m_morphNodes[i] = root->FindChild(MORPH_NODE_NAMES[i]);
    m_activeRootNode = m_morphNodes[0];
    // The normal node's boxes, placed by the logic position below, and its view.
    bindBoxes(*this);
    bindView(*this);
    CreatureViews::enterScene(*this);
    bodyColliderRemoved = false;
    bodyColliderEnabled = true;
    UpdateAllColliderState(true);
    // Taken before UpdateConfig applies the record's scale, which multiplies this base.
    m_baseScale = localScale();
    // Into the level, where it was put, on the ground: the logic starts grounded.
    if (auto node = gameObject())
        if (auto root = level::Level::currentRoot(); root && node != root) node->SetParent(root, true);
    // Height is dropped from the node first, then the logic position is copied from it, so both
    // agree on y = 0.
    auto p = position();
    if (p.y != 0) {
        p.y = 0;
        position(p);
    }
    LogicPosition(core::Vector3_(p.x, p.y, p.z));
    pp = position_;
    motionOrigin = position_;
    m_checkEdge = true;
    enableUpdate = true;
    m_toughID = m_breakToughID = 0;
    m_toughState.clear();
    m_breakToughState.clear();
    m_toughCount = m_toughLevel = m_breakToughLevel = 0;
    m_knockbackDistance = 0;
    m_moveState = 0;
    moving = rightMoving = leftMoving = canMove = false;
    m_onGround = true;
    m_regenHealth = 0;
    comboCount = 0;
}

void Creature::OnDestroy() {
    // Sent first, while buffs, state machine, attributes and avatar are still there for listeners
    // to read.
    DispatchEvent("OnDestroyed");
    // Runs before the morph nodes are released below, because clearing the buffs also shows the
    // normal model again.
    ClearBuffs();
    SceneObject::OnDestroy();
    if (m_stateMachine) m_stateMachine->Destroy();
    m_stateMachine.reset();
    // A plain pointer without ownership; it must not outlive the state machine released just
    // above.
    m_currentState = nullptr;
    m_skills.clear();
    // Bonuses against opponents belong to this life only.
    m_specialFields.clear();
    m_morphNodes[0].reset();
    m_morphNodes[1].reset();
    m_activeRootNode.reset();
    viewBehaviour.reset();
    viewEquip.reset();
    lastAttacker.reset();
    avatar.clear();
    avatarBox = DEFAULT_AVATAR_BOX;
    m_lastTeamIndex = -1;
    m_useAI = false;
    // The hook receives only the creature, so the Pet reference is let go after the call.
    destroyPet(*this);
    Pet.reset();
    roleId = 0;
    roleProto = 0;
    // Written directly, without the setters, so emptying the slots raises no change events.
    m_fields.fill(0);
    m_tmpFields.fill(0);
    // A temporary store still open when the creature goes does not carry over into the next life.
    m_tmpDepth = 0;
}

void Creature::PoolReset() {
    SceneObject::PoolReset();
    awakeChangeAttr.clear();
    uiName.clear();
    icon.clear();
    info.clear();
    // The animator and the node it was found under are one cached pair, so they are dropped
    // together.
    m_animatorFound.reset();
    m_animatorRoot.reset();
}

// ---- attributes ----

double Creature::GetField(int32_t index) const {
    // An index outside the slots reads as 0; writes to such an index are ignored and also return
    // 0.
    return ValidSlot(index) ? m_fields[static_cast<std::size_t>(index)] : 0;
}

double Creature::GetField(const std::string& name) const {
    auto f = core::EnumFromName<CreatureFields>(name);
    if (!f) {
        Logger::LogWarning("Creature::GetField: Parse field [{0}] failed, please check your formula.", name);
        return 0;
    }
    return GetField(*f);
}

double Creature::SetField(CreatureFields field, double value) { return SetField(static_cast<int32_t>(field), value); }

double Creature::SetField(int32_t index, double value) {
    return ValidSlot(index) ? _SetField(static_cast<CreatureFields>(index), value) : 0;
}

void Creature::SetField(const std::string& name, double value) {
    auto f = core::EnumFromName<CreatureFields>(name);
    if (!f) {
        Logger::LogWarning("Creature::GetField: Set field [{0}] failed, please check your formula.", name);
        return;
    }
    SetField(*f, value);
}

double Creature::ModifyField(CreatureFields field, double delta) {
    return ModifyField(static_cast<int32_t>(field), delta);
}

// Returns the change actually made, which limits can make smaller than delta. With attack at 10, a
// delta of -15 stores 0 and returns -10; a caller that wants to undo its change needs the returned
// value.
double Creature::ModifyField(int32_t index, double delta) {
    return ValidSlot(index)
               ? _SetField(static_cast<CreatureFields>(index), m_fields[static_cast<std::size_t>(index)] + delta)
               : 0;
}

double Creature::ModifyField(const std::string& name, double delta) {
    auto f = core::EnumFromName<CreatureFields>(name);
    if (!f) {
        Logger::LogWarning("Creature::ModifyField: ModifyField field [{0}] failed, please check your formula.", name);
        return 0;
    }
    return ModifyField(*f, delta);
}

// Slots with rules of their own go to their setters; the rest are limited, compared, stored and
// reported here. The result is new minus old.
double Creature::_SetField(CreatureFields field, double value) {
    const auto i = static_cast<int32_t>(field);
    if (!ValidSlot(i)) return 0;
    double& slot = m_fields[static_cast<std::size_t>(i)];
    const double old = slot;
    switch (field) {
        // The slot is a reference, so the difference is read after the setter has run and includes
        // its clamping as well as anything a listener changed meanwhile.
        case CreatureFields::Health: health(Trunc(value)); return slot - old;
        case CreatureFields::Rage: rage(value); return slot - old;
        case CreatureFields::MaxHealth: maxHealth(Trunc(value)); return slot - old;
        case CreatureFields::MaxRage: maxRage(value); return slot - old;
        case CreatureFields::AttackSpeed:
        case CreatureFields::MoveSpeed: SetSpeed(field, value); return slot - old;
        // These slots are modifiers that may be negative; the slots in the default branch stop at
        // 0.
        case CreatureFields::AttackRageMul:
        case CreatureFields::AttackedRageMul:
        case CreatureFields::RegenRageMul:
        case CreatureFields::RegenHealthMul:
        case CreatureFields::DamageIncrease:
        case CreatureFields::DamageReduce: break;
        default:
            if (value < 0) value = 0;
            break;
    }
    if (old == value) return 0;
    slot = value;
    RaiseFieldChanged(field, old, value);
    return value - old;
}

void Creature::health(int32_t value) { SetHealth(value, false); }

void Creature::maxHealth(int32_t value) {
    if (value < 0) value = 0;
    const double old = m_fields[5];
    if (old == value) return;
    m_fields[5] = value;
    // Health is cut before the maximum's event goes out: with health 80, lowering the maximum from
    // 100 to 60 first brings health to 60. Raising the maximum leaves health as it is.
    if (value < health()) health(value);
    RaiseFieldChanged(CreatureFields::MaxHealth, old, value);
}

void Creature::maxRage(double value) {
    if (value < 0) value = 0;
    const double old = m_fields[6];
    if (old == value) return;
    m_fields[6] = value;
    if (value < rage()) rage(value);
    RaiseFieldChanged(CreatureFields::MaxRage, old, value);
}

void Creature::rage(double value) {
    value = core::Mathd::Clamp(value, 0.0, maxRage());
    const double old = m_fields[28];
    if (old == value) return;
    m_fields[28] = value;
    // The state machine gets a value slightly above the slot, so rage of 29.99995 passes a test
    // for 30. The slot keeps the exact value.
    WriteParam(action::StateMachineParam::rage, static_cast<double>(static_cast<float>(value + 0.0001)));
    RaiseFieldChanged(CreatureFields::Rage, old, value);
    Raise("OnCreatureRageChanged", old, value);
}

// Meant for MoveSpeed and AttackSpeed only: any field other than MoveSpeed is written to the
// attack speed parameter.
void Creature::SetSpeed(CreatureFields field, double value) {
    if (value < 0) value = 0;
    double& slot = m_fields[static_cast<std::size_t>(field)];
    const double old = slot;
    if (old == value) return;
    slot = value;
    WriteParam(field == CreatureFields::MoveSpeed ? action::StateMachineParam::speedRun
                                                  : action::StateMachineParam::speedAttack,
               value);
    RaiseFieldChanged(field, old, value);
}

// Writes without a state machine are dropped. The overloads differ only by value type, and an
// int32_t converts equally well to all three, so callers cast to int64_t to avoid an ambiguous
// call.
void Creature::WriteParam(int32_t index, int64_t value) {
    if (m_stateMachine) m_stateMachine->SetParam(index, value);
}
void Creature::WriteParam(int32_t index, double value) {
    if (m_stateMachine) m_stateMachine->SetParam(index, value);
}
void Creature::WriteParam(int32_t index, bool value) {
    if (m_stateMachine) m_stateMachine->SetParam(index, value);
}

float Creature::healthRate() const { return static_cast<float>(health()) / static_cast<float>(maxHealth()); }

double Creature::healthRateL() const { return m_fields[27] / m_fields[5]; }

double Creature::energyRateL() const {
    // A maximum of 0 gives a rate of 0 instead of a division by zero; 30 of 120 gives 0.25.
    return m_maxEnergy < 1 ? 0 : static_cast<double>(m_energy) / static_cast<double>(m_maxEnergy);
}

// Element types 1 to 5 map onto slots 19 to 23, counted from ElementStartIndex (18). Other types
// have no defense slot and give 0.
int32_t Creature::GetElementDefense(int32_t elementType) const {
    if (elementType < 1 || elementType > 5) return 0;
    return Trunc(m_fields[static_cast<std::size_t>(ElementStartIndex + elementType)]);
}

double Creature::AddSpecialProperty(const std::shared_ptr<Creature>& other, CreatureFields field, double value) {
    const auto i = static_cast<int32_t>(field);
    if (!other || !ValidSlot(i)) return 0;
    // The first bonus against an opponent creates a zeroed entry and later ones add up in it. The
    // target is held weakly, so an entry does not keep the opponent alive.
    auto& entry = m_specialFields[LifeKey(*other)];
    entry.target = other;
    entry.fields[static_cast<std::size_t>(i)] += value;
    return value;
}

double Creature::GetSpecialProperty(const std::shared_ptr<Creature>& other, CreatureFields field) const {
    const auto i = static_cast<int32_t>(field);
    if (!other || !ValidSlot(i)) return 0;
    // Uses find rather than indexing, so asking about an opponent without bonuses adds no entry.
    auto it = m_specialFields.find(LifeKey(*other));
    return it == m_specialFields.end() ? 0 : it->second.fields[static_cast<std::size_t>(i)];
}

// ---- flags, camps, counters ----

void Creature::isPlayer(bool value) {
    // Also resets the camp, so a special camp has to be set after this call.
    m_isPlayer = value;
    creatureCamp = value ? CreatureCamp::PlayerCamp : CreatureCamp::MonsterCamp;
}

// A counter write acts only on a value other than the stored one (compared before clamping).
bool Creature::SetCounter(int32_t& count, bool& flag, int32_t value) {
    // Returning true makes the caller refresh what depends on the flag. Writing -1 over a stored 0
    // counts as a change, although count and flag end up as they were.
    if (value == count) return false;
    count = value < 0 ? 0 : value;
    flag = value > 0;
    return true;
}

void Creature::invincibleCount(int32_t value) {
    if (SetCounter(m_invincibleCount, invincible, value)) UpdateRimLight();
}

void Creature::AddInvincibleCount(int32_t delta) {
    // Added in 64 bits because a signed int32 sum could overflow. At 2147483647, adding 1 is held
    // at 2147483647, which equals the stored count, so nothing is refreshed.
    const int64_t sum = int64_t{m_invincibleCount} + delta;
    invincibleCount(static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

void Creature::weakCount(int32_t value) {
    if (SetCounter(m_weakCount, weak, value)) WriteParam(action::StateMachineParam::weak, weak);
}

void Creature::etherealCount(int32_t value) {
    if (SetCounter(m_etherealCount, ethereal, value)) {
        // The body box returns only when the last ethereal source has gone, the creature lives and
        // the box was not removed for good. The call below applies this without changing whether
        // the boxes as a whole are on.
        bodyColliderEnabled = !bodyColliderRemoved && !isDead && value < 1;
        UpdateAllColliderState(collidersEnabled);
    }
}

void Creature::passiveEtherealCount(int32_t value) { SetCounter(m_passiveEtherealCount, passiveEthereal, value); }

void Creature::rimCount(int32_t value) {
    if (SetCounter(m_rimCount, rim, value)) UpdateRimLight();
}

void Creature::clearAttackCount(int32_t value) { SetCounter(m_clearAttackCount, clearAttack, value); }

void Creature::UpdateRimLight() {
    if (destroyed()) return;
    // With rim off the mode is 0 whatever the other flags say. With rim on, invincible gives 1,
    // invincible and tough together give 3, and all other cases, tough alone included, give 2.
    m_rimMode = !rim ? 0 : invincible && tough ? 3 : invincible ? 1 : 2;
    CreatureViews::rimLight(*this, m_rimMode);
}

void Creature::maxEnergy(int32_t value) {
    if (value == m_maxEnergy) return;
    const int32_t old = m_maxEnergy;
    m_maxEnergy = value < 0 ? 0 : value;
    // Cutting the energy already writes the rate and raises an event with the old energy. The
    // event below then carries the old maximum: going from 100 to 50 with energy 80 sends 80, then
    // 100.
    if (m_maxEnergy < m_energy) energy(m_maxEnergy);
    else WriteParam(action::StateMachineParam::energyRate, energyRateL());
    Raise("OnCreatureEnergyChanged", old);
}

void Creature::energy(int32_t value) {
    value = core::Mathd::Clamp(value, 0, m_maxEnergy);
    if (value == m_energy) return;
    const int32_t old = m_energy;
    m_energy = value;
    WriteParam(action::StateMachineParam::energy, static_cast<int64_t>(value));
    // The rate is computed from the stored energy, so it has to follow the assignment above.
    WriteParam(action::StateMachineParam::energyRate, energyRateL());
    Raise("OnCreatureEnergyChanged", old);
}

void Creature::bulletCount(int32_t value) {
    if (value == m_bulletCount) return;
    const int32_t old = m_bulletCount;
    m_bulletCount = value < 0 ? 0 : value;
    Raise("OnCreatureBulletCountChanged", old);
}

void Creature::configID(int32_t value) {
    if (value == m_configID) return;
    m_configID = value;
    WriteParam(action::StateMachineParam::configID, static_cast<int64_t>(value));
}

// ---- facing ----

void Creature::direction(core::CreatureDirection value) {
    if (value == m_direction) return;
    m_direction = value;
    m_isForward = value == core::CreatureDirection::FORWARD;
    // The node's forward axis points along +x facing forward, along -x facing back.
    eulerAngles(engine::Vector3{0, m_isForward ? 90.0f : 270.0f, 0});
    CreatureViews::facing(*this);
    // Writes the node's position again from the logic position, so that a turn leaves the node
    // where the logic has the creature.
    position(engine::Vector3{static_cast<float>(position_.x()), static_cast<float>(position_.y()),
                             static_cast<float>(position_.z())});
    Raise("OnCreatureDirectionChanged");
}

// ---- weapons and skills ----

void Creature::weaponID(int32_t value) {
    // The ID is not stored here; that is left to UpdateStateMachine, which gets no skill list with
    // this call.
    if (value != m_weaponID) UpdateStateMachine(value, std::nullopt);
}

// The off-hand weapon does not choose the move set, so the state machine is kept.
void Creature::offWeaponID(int32_t value) { m_offWeaponID = value; }

void Creature::weaponItemID(int32_t value) {
    if (value == m_weaponItemID) return;
    m_weaponItemID = value;
    WriteParam(action::StateMachineParam::weaponItemID, static_cast<int64_t>(value));
    CreatureViews::weaponModel(*this, 0);
}

void Creature::offWeaponItemID(int32_t value) {
    if (value == m_offWeaponItemID) return;
    m_offWeaponItemID = value;
    WriteParam(action::StateMachineParam::offWeaponItemID, static_cast<int64_t>(value));
    CreatureViews::weaponModel(*this, 1);
}

void Creature::UpdateWeapon(int32_t weaponID, int32_t itemID, bool off) {
    if (off) {
        offWeaponID(weaponID);
        offWeaponItemID(itemID);
        return;
    }
    // The move set is changed before the item ID, so the item's parameter goes to the new state
    // machine. A new item with the same weapon ID keeps the current machine and its state.
    if (weaponID != m_weaponID) UpdateStateMachine(weaponID, std::nullopt);
    weaponItemID(itemID);
}

// Replaces the whole table, and no list leaves it empty. If a skill ID occurs twice, the later
// entry wins.
void Creature::UpdateSkills(const std::optional<std::vector<std::shared_ptr<net::PSkill>>>& skills) {
    m_skills.clear();
    if (!skills) return;
    for (const auto& s : *skills) {
        if (!s) continue;
        // The addition arrives in ten-thousandths: 2500 becomes 0.25.
        m_skills[s->skillId] = SkilLEntry{s->skillId, s->level, static_cast<double>(s->addition) * 0.0001};
    }
}

int32_t Creature::GetSkillLevel(int32_t skillID) const {
    auto it = m_skills.find(skillID);
    return it == m_skills.end() ? -1 : it->second.Level;
}

// The pointer leads into the skill map and is valid only until UpdateSkills or OnDestroy clears
// it.
const SkilLEntry* Creature::GetSkillEntry(int32_t skillID) const {
    auto it = m_skills.find(skillID);
    return it == m_skills.end() ? nullptr : &it->second;
}

// ---- morph ----

namespace {
// Morph values index the two-element node array, so anything else is logged and replaced by Normal
// before use.
CreatureMorph ValidMorph(CreatureMorph morph, CreatureMorph current) {
    if (morph == CreatureMorph::Normal || morph == CreatureMorph::Awake) return morph;
    Logger::LogError(
        "Creature::SwitchMorph: Could not switch to morph <b><color=#FF0000FF>[{0}]</color></b> from "
        "<b><color=#FF0000FF>[{1}]</color></b>, invalid morph state. Use Normal instead.",
        core::EnumToString(morph), core::EnumToString(current));
    return CreatureMorph::Normal;
}
}  // namespace

void Creature::SwitchMorph(CreatureMorph morph, bool switchModel) {
    morph = ValidMorph(morph, m_morph);
    if (morph == m_morph) return;
    const CreatureMorph old = m_morph;
    m_morph = morph;
    WriteParam(action::StateMachineParam::morph, static_cast<int64_t>(morph));
    // The awake bonuses are added on entering Awake and subtracted on leaving it: an item of 50
    // takes attack from 200 to 250 and back. The early return above keeps a repeated switch from
    // adding them twice.
    const double sign = morph == CreatureMorph::Awake ? 1.0 : -1.0;
    for (const auto& item : awakeChangeAttr) {
        if (!item || item->value.empty() || item->value[0] == 0) continue;
        const int32_t slot = item->id;
        if (!ValidSlot(slot)) continue;
        // Goes through the generic write, so limits apply and listeners hear of each changed slot.
        _SetField(static_cast<CreatureFields>(slot), m_fields[static_cast<std::size_t>(slot)] + sign * item->value[0]);
    }
    if (switchModel) SwitchMorphModel(m_morph);
    Logger::LogInfo(
        "[{0}:{1}-{2}], Creature [{3}:{4}] switch to morph <b><color=#CC33FFFF>[{5}]</color></b> from "
        "<b><color=#CC33FFFF>[{6}]</color></b>.",
        level::Level::levelTime, frameTime, static_cast<int32_t>(frameCount), static_cast<int32_t>(guid().id), name,
        core::EnumToString(m_morph), core::EnumToString(old));
    // Raised last, when attributes and, if asked for, the model have already changed.
    Raise("OnCreatureMorphChanged", old, m_morph);
}

// Changes only the visible node and leaves m_morph and the attributes alone, so a model can be
// shown apart from the morph. If the wanted node is missing, the current one stays.
void Creature::SwitchMorphModel(CreatureMorph morph) {
    morph = ValidMorph(morph, m_morph);
    const auto& node = m_morphNodes[static_cast<std::size_t>(morph)];
    if (!node) {
        Logger::LogWarning("Creature::SwitchMorph: Creature [{0}:{1}] does not have morph node [{2}], use normal node.",
                           m_configID, name, core::EnumToString(morph));
        return;
    }
    auto old = activeRootNode();
    if (node == old) return;
    if (old) old->SetActive(false);
    m_activeRootNode = node;
    node->SetActive(true);
    // The new root is already stored and active here, as the view is rebound to it; the old one is
    // passed along so its boxes can be switched off.
    SwitchViewTo(old);
    Raise("OnCreatureMorphModelChanged");
}

}  // namespace combat
