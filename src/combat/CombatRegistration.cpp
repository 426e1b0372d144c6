/*
 * Connects combat to the layers that use it, mostly by filling static hooks with small functions
 * that call back into combat classes. RegisterCombat is the way in: it registers tables, forms and
 * component kinds, sets the hooks, and calls the component, level and creature binders itself. The
 * hooks capture nothing and look up the current level, battle or collider when called, so
 * registration can run before any of these exist. ResetCombat goes the other way, clearing the
 * tables and caches that live in static storage, and finishes with ResetCombatCore.
 */
#include "combat/CombatRegistration.h"

#include <string>

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/action/AIConfig.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureBoxes.h"
#include "combat/ai/Module_AI.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/scene/PVETriggerCollider.h"
#include "core/Game.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FrameEvents.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffTriggers.h"
#include "combat/action/AnimClipInfo.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/TransitionInfo.h"
#include "combat/action/WeaponAttribute.h"
#include "combat/action/WeaponInfo.h"
#include "combat/collision/ColliderTriggerListener.h"
#include "combat/collision/DebugCollider.h"
#include "combat/collision/LevelEdge.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/collision/ShapeColliders.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "combat/damage/BattleRandom.h"
#include "combat/forms/CombatForms.h"
#include "combat/levels/BattleLevels.h"
#include "combat/levels/Level_Battle.h"
#include "core/Logger.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "core/ObjectManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "settings/SettingsRecords.h"
#include "settings/Window_Settings.h"

namespace combat {

namespace {

using engine::ComponentRegistry;

// A creature's body box (or hit box) from its collider slots: size 2 x size by height, raised by half the height
// plus the offset.
void ShapeBox(Creature& c, bool hitBox, bool size, bool offset) {
    // The colliders are held weakly: when the box is gone there is nothing to shape and the call
    // does nothing. The size and offset flags are independent, so a caller can refresh one without
    // touching the other.
    if (hitBox) {
        auto hit = c.hitCollider.lock();
        if (!hit) return;
        // The hit box takes the creature's full height while the body box below takes
        // colliderHeight, so the two can differ.
        if (size) hit->size(core::Vector2_(2 * c.hitColliderSize(), c.height()));
        if (offset) hit->offset(core::Vector2_(0, c.height() * 0.5 + c.hitColliderOffset()));
        return;
    }
    auto body = c.collider.lock();
    if (!body) return;
    if (size) body->size(core::Vector2_(2 * c.colliderSize(), c.colliderHeight()));
    // With colliderSize 0.5, colliderHeight 2 and colliderOffset 0.1, the box becomes 1 by 2 with
    // an offset of 0, 1.1.
    if (offset) body->offset(core::Vector2_(0, c.colliderHeight() * 0.5 + c.colliderOffset()));
}

// The level's start point carries the edge; its effects get the constants' pool copies.
void BindLevelServices() {
    using level::LevelHooks;
    // No start point means no edge: the result is null, which readEdge and writeEdge both accept.
    LevelHooks::attachEdge.Set(
        [](const std::shared_ptr<engine::GameObject>& startPos) -> std::shared_ptr<engine::Component> {
            return startPos ? startPos->GetOrAddComponent<LevelEdge>() : nullptr;
        });
    // Readers pick values by position, so the order left, right, fix, up, down is a contract; the
    // levelEdge hook takes the first two as left and right. A null component or one of another
    // kind gives no value.
    LevelHooks::readEdge.Set([](const std::shared_ptr<engine::Component>& c) -> std::optional<std::array<double, 5>> {
        auto e = std::dynamic_pointer_cast<LevelEdge>(c);
        if (!e) return std::nullopt;
        return std::array<double, 5>{e->left, e->right, e->fix, e->up, e->down};
    });
    // A side passed without a value stays as it is, so one edge can move alone. The fix, up and
    // down values cannot be changed through this hook.
    LevelHooks::writeEdge.Set(
        [](const std::shared_ptr<engine::Component>& c, std::optional<double> left, std::optional<double> right) {
            auto e = std::dynamic_pointer_cast<LevelEdge>(c);
            if (!e) return;
            if (left) e->left = *left;
            if (right) e->right = *right;
        });
    // The constant is asked for on each call and not copied at registration, so a change of the
    // constants is picked up.
    LevelHooks::effectPoolCount.Set([] { return action::CombatConfig::sdefaultEffectPoolCount(); });
}

}  // namespace

// Run this before creatures, levels or battles are used, since they reach one another through the
// hooks set here.
void RegisterCombat() {
    using boot::ConfigManager;
    ConfigManager::RegisterTable<BuffInfos>();
    ConfigManager::RegisterTable<PropToBuffInfos>();
    ConfigManager::RegisterTable<action::CombatConfigs>();
    ConfigManager::RegisterTable<CreatureInfos>();
    ConfigManager::RegisterTable<CreatureEXPInfos>();
    ConfigManager::RegisterTable<action::CreatureStateInfos>();
    ConfigManager::RegisterTable<action::AnimClipInfos>();
    ConfigManager::RegisterTable<action::AnimMotionInfos>();
    ConfigManager::RegisterTable<action::TransitionInfos>();
    ConfigManager::RegisterTable<action::StateOverrideInfos>();
    ConfigManager::RegisterTable<action::AttackInfos>();
    ConfigManager::RegisterTable<action::FlyingEffectInfos>();
    ConfigManager::RegisterTable<action::AIConfigs>();
    ConfigManager::RegisterTable<action::WeaponInfos>();
    ConfigManager::RegisterTable<action::WeaponAttributes>();
    ConfigManager::RegisterTable<action::SkillToStateInfos>();
    ConfigManager::RegisterTable<action::StateMachineInfosOff>();
    ConfigManager::RegisterTable<action::StateMachineInfosPassive>();
    ConfigManager::RegisterTable<action::StateMachineInfosSimple>();
    // Lets the object manager in core run the collision pass without naming a combat class; diff
    // is handed on unchanged.
    core::ObjectManager::collisionPass.Set([](int32_t diff) { PhysicsManager::Update(diff); });
    action::StateMachineState::frameEvents.Set([](action::StateMachineState& s) { HandleFrameEvents(s); });
    action::StateMachineState::clearAttackBox.Set([](action::StateMachineState& s) { ClearAttackBox(s); });
    action::StateMachineState::refreshFrameState.Set([](action::StateMachineState& s) { RefreshCurrentFrameState(s); });
    // The result tells the caller whether there was a hit collider to clear: false means nothing
    // happened.
    Creature::clearHitInfo.Set([](Creature& c) {
        auto receiver = c.hitCollider.lock();
        if (receiver) receiver->Clear();
        return receiver != nullptr;
    });
    // A creature without an attack box ignores the switch, and the setting is not remembered for a
    // box attached later.
    Creature::attackBoxEnabled.Set([](Creature& c, bool enabled) {
        if (auto box = c.attackCollider.lock()) box->SetEnabled(enabled);
    });
    // The function takes three bools in a row (hit box, size, offset). Swapping them in a call
    // still compiles and would shape the wrong box or the wrong part of it.
    Creature::shapeBox.Set(ShapeBox);
    Creature::bindBoxes.Set([](Creature& c) { CreatureBoxes::BindTo(c); });
    Creature::placeBoxes.Set(CreatureBoxes::Place);
    Creature::boxesEnabled.Set(CreatureBoxes::SetEnabled);
    Creature::leaveBoxes.Set(CreatureBoxes::Leave);
    Creature::enterBoxes.Set(CreatureBoxes::Enter);
    // A creature without a pet is left alone.
    Creature::destroyPet.Set([](Creature& c) {
        if (auto pet = c.Pet.get()) pet->Destroy();
    });
    PetCreature::ownerDistance.Set(
        [](const Creature& pet, const Creature& owner) { return Module_AI::PlainDistance(pet, owner); });
    // A plain scene (the home) measures pets by their shown positions; a fight's level is never normal.
    Module_AI::levelIsNormal.Set(
        [] { return core::IsLive(level::Level::current) && level::Level::current->isNormal(); });
    // Goes through the Module_AI hook at call time instead of repeating its test, so replacing
    // that hook changes the answer for pets too and the two cannot disagree.
    PetCreature::levelIsNormal.Set([] { return Module_AI::levelIsNormal(); });
    Creature::resetDeadCombo.Set([](Creature& c) {
        if (auto receiver = c.hitCollider.lock()) receiver->UpdateDeadCombo(true);
    });
    // An id without a buff row leaves the list as it was.
    action::AttackInfo::buffAssets.Set([](int32_t id, std::vector<std::string>& list) {
        if (auto info = ConfigManager::Get<BuffInfo>(id)) info->GetAllAssets(list);
    });
    // shared_from_this needs a creature that a shared pointer already owns, so this hook cannot be
    // used from a creature's constructor. The static cast is sound because the object came in as a
    // Creature.
    Creature::createBuff.Set([](Creature& c, int32_t id) {
        Buff::Create(id, std::static_pointer_cast<Creature>(c.shared_from_this()), nullptr);
    });
    configxml::forms::RegisterCoreForms();
    configxml::forms::RegisterActionForms();
    configxml::forms::RegisterBuffForms();
    configxml::forms::RegisterAIForms();
    // As with the effect pool count, the constants are read when a default is asked for, not now.
    settings::InputDefaults::movementType.Set([] { return action::CombatConfig::sdefaultMovementType(); });
    settings::InputDefaults::touchSensitivity.Set([] { return action::CombatConfig::sdefaultTouchSensitivity(); });
    settings::Window_Settings::Services::touchSensitivityRange.Set(
        [] { return action::CombatConfig::stouchSensitivityRange(); });
    configxml::forms::RegisterCreatureForms();
    RegisterCombatComponents();
    BindLevelServices();
    BindCreatureServices();
    core::Game::RegisterModule<Module_AI>("module_ai");
    RegisterBattleLevels();
}

// RegisterCombat calls this as one of its last steps. The hooks overwrite what was set before, so
// a replacement has to be set after this call.
void BindCreatureServices() {
    using level::battle::Module_Battle;
    // With no battle module the input word is 0, the same as a word with no bits set.
    Creature::battleInput.Set([](int32_t teamIndex) {
        auto battle = Module_Battle::instance();
        return battle ? battle->GetInput(teamIndex) : 0;
    });
    // Without a level, an edge component or a LevelEdge behind it, the result is 1, 0. Left is
    // then greater than right, which a properly ordered edge never gives; an edge from -8 to 8
    // gives -8, 8. The level is looked up on each call, so the answer follows a level change.
    Creature::levelEdge.Set([] {
        const auto& current = level::Level::current;
        const auto e =
            current && current->edgeComponent() ? level::LevelHooks::readEdge(current->edgeComponent()) : std::nullopt;
        return e ? core::Vector2_((*e)[0], (*e)[1]) : core::Vector2_(1, 0);
    });
    using level::battle::BattleCreatures;
    // These take a plain LogicObject, so the battle layer can ask about a fighter without knowing
    // the Creature type.
    BattleCreatures::teamIndex.Set([](const core::LogicObject& o) { return Creature::BattleTeamIndex(o); });
    BattleCreatures::bulletCount.Set([](const core::LogicObject& o) { return Creature::BattleBulletCount(o); });
    BattleCreatures::alive.Set([](const core::LogicObject& o) { return Creature::BattleAlive(o); });
    Creature::monsterRoomIndex.Set([] { return MonsterCreature::GetMonsterRoomIndex(); });
    BattleCreatures::logicState.Set([](std::vector<int64_t>& out) { Creature::AppendLogicState(out); });
}

void ResetCombat() {
    action::AttackInfo::ClearCache();
    BattleRandom::Reset();
    action::StateOverrideInfo::ClearCache();
    action::CombatConfig::ResetDefault();
    // Building from no rows is how the state table is emptied; the level table below is emptied
    // the same way.
    action::CreatureStateInfo::Build({});
    std::vector<std::shared_ptr<CreatureEXPInfo>> noLevels;
    CreatureEXPInfo::Build(noLevels);
    MonsterCreature::ResetMonsterRoomIndex();
    // The pointer is static and would otherwise carry the last run's parent into the next one.
    PVETriggerCollider::triggerParent.reset();
    ResetBattleLevels();
    ResetCombatCore();
}

// Callable on its own to drop the state machine's lookups while the combat constants, random state
// and battle levels stay as they are.
void ResetCombatCore() {
    action::WeaponInfo::itemHash().clear();
    action::SkillToStateInfo::stateToSkill().clear();
    action::StateMachineInfoSimple::soundsDic().clear();
    action::StateMachineInfo::ClearDefaultLaydownStates();
}

// Separate from RegisterCombat so that a caller needing only the component kinds can have them
// without the tables and hooks.
void RegisterCombatComponents() {
    ComponentRegistry::RegisterOnce<Box2DCollider>();
    ComponentRegistry::RegisterOnce<Sphere2DCollider>();
    ComponentRegistry::RegisterOnce<BoxSphereCollider>();
    ComponentRegistry::RegisterOnce<DebugCollider>();
    ComponentRegistry::RegisterOnce<CreatureHitCollider>();
    ComponentRegistry::RegisterOnce<CreatureAttackCollider>();
    ComponentRegistry::RegisterOnce<EffectAttackCollider>();
    ComponentRegistry::RegisterOnce<ColliderTriggerListener>({});
    ComponentRegistry::RegisterOnce<LevelEdge>();
}

}  // namespace combat
