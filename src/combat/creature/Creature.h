#pragma once
// The logic record of everything that fights or walks a map: 43 double-precision attribute slots
// indexed by CreatureFields, status counters with their flags, camp and team index, facing, morph,
// weapons, skills, energy and bullets. Every attribute write goes through the generic write (or a
// slot's own setter) so that "OnCreatureFieldChanged" reports (slot, old, new) for every change.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/action/StateMachineOwner.h"
#include "core/SmallVector.h"
#include "combat/creature/BuffEffectKinds.h"
#include "combat/creature/CreatureFields.h"
#include "combat/creature/CreatureInfo.h"
#include "core/CreatureDirection.h"
#include "core/Hook.h"
#include "core/SceneObject.h"
#include "core/Vector.h"

namespace action {
class AttackInfo;
class StateMachine;
class StateMachineState;
}  // namespace action

namespace engine {
class Animator;
class Component;
}  // namespace engine

namespace combat {

class Buff;
class BuffInfo;
class Creature;
class CreatureAttackCollider;
class CreatureCollider;
class CreatureHitCollider;
class DamageInfo;
class PetCreature;

// Where an attacking box comes from; passed with the hit rather than kept on the shared record.
struct HitFrom {
    bool effect = false;  // an effect or a bullet
    bool bullet = false;
};

class Creature : public action::StateMachineOwner, public core::IRenderObject {
public:
    using Fields43 = std::array<double, kCreatureFieldCount>;

    struct SpecialField {
        std::weak_ptr<Creature> target;
        Fields43 fields{};
    };
    struct SpecialState {
        int32_t id = 0;
        int32_t level = 0;
    };

    static constexpr int32_t COLLIDER_LAYER_COLLISION = 0, COLLIDER_LAYER_ATTACK = 1, COLLIDER_LAYER_EFFECT = 2,
                             COLLIDER_LAYER_HIT = 3;
    static constexpr int32_t MAX_WEAPON_ID = 100;
    static constexpr int32_t ROBOT_ATTRIBUTE_ID = 100;
    static constexpr int32_t DEFAULT_AVATAR_BOX = 901;
    static constexpr int32_t ElementStartIndex = 18;
    static constexpr const char* ANIMATOR_NAME = "animator_weapon_{0}_{1}";
    static constexpr const char* ANIMATOR_NAME_SIMPLE = "animator_simple_{0}_{1}";
    static constexpr const char* HAIR_NODE_MALE = "hair_m_point";
    static constexpr const char* HAIR_NODE_FEMALE = "hair_f_point";
    static constexpr const char* AVATAR_NAME = "avatar_class_{0}";
    static constexpr const char* STATIC_AVATA_BOX = "avatar_box_{0}";
    static constexpr const char* DAMAGE_POINT_ROOT_NAME = "damage_position";
    static constexpr std::array<const char*, 2> DAMAGE_CHILD_POINT_NAMES = {"damage_point", "buff_point"};
    static constexpr std::array<const char*, 2> MORPH_NODE_NAMES = {"normal", "awake"};

    // ---- creation ----
    static std::shared_ptr<Creature> Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                            const engine::Vector3& rot, bool player, const std::string& name,
                                            const std::string& uiName, bool combat, bool useSpringBone);
    static std::shared_ptr<Creature> Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                            bool player, const std::string& name, const std::string& uiName,
                                            bool useSpringBone);
    static std::shared_ptr<Creature> Create(const std::shared_ptr<CreatureInfo>& info, const engine::Vector3& pos,
                                            const engine::Vector3& rot, bool player, bool playerBuff, bool playerSkill,
                                            const std::string& name, const std::string& uiName, bool combat);
    static std::shared_ptr<Creature> Create(int32_t configID, const engine::Vector3& pos, bool player,
                                            const std::string& name, const std::string& uiName, bool useSpringBone);
    static std::shared_ptr<Creature> Create(int32_t configID, const engine::Vector3& pos, const engine::Vector3& rot,
                                            bool player, const std::string& name, const std::string& uiName,
                                            bool playerBuff, bool playerSkill, bool combat);

    // The player module's record for a config ID, built with or without its buffs and skills;
    // bound by the character growth feature.
    static core::Hook<std::shared_ptr<CreatureInfo>(int32_t configID, bool buffs, bool skills)> playerCreatureInfo;
    // The player's avatar image and avatar frame (0 when none); bound by character growth.
    struct Avatar {
        std::string avatar;
        int32_t avatarBox = 0;
    };
    static core::Hook<Avatar()> playerAvatar;
    // Creates buff `buffID` on a creature (config duration, no source, level 1); bound by the buff runtime.
    static core::Hook<void(Creature&, int32_t buffID)> createBuff;

    static bool CreateMorphNodes(const std::optional<std::vector<std::string>>& models,
                                 const std::shared_ptr<engine::GameObject>& root);
    void UpdateConfig(const CreatureInfo& info);
    void OnCreate(const std::optional<core::SmallVector<int32_t>>& buffs);

    // ---- attributes ----
    double GetField(int32_t index) const;
    double GetField(CreatureFields field) const { return GetField(static_cast<int32_t>(field)); }
    double GetField(const std::string& name) const;
    double SetField(CreatureFields field, double value);
    double SetField(int32_t index, double value);
    void SetField(const std::string& name, double value);
    double ModifyField(CreatureFields field, double delta);
    double ModifyField(int32_t index, double delta);
    double ModifyField(const std::string& name, double delta);
    // The generic write; the change actually made (new − old).
    double _SetField(CreatureFields field, double value);

    int32_t health() const { return Trunc(m_fields[27]); }
    void health(int32_t value);
    int32_t maxHealth() const { return Trunc(m_fields[5]); }
    void maxHealth(int32_t value);
    double rage() const final { return m_fields[28]; }
    void rage(double value) final;
    double maxRage() const { return m_fields[6]; }
    void maxRage(double value);
    double speedRun() const final { return m_fields[13]; }
    void speedRun(double value) { SetSpeed(CreatureFields::MoveSpeed, value); }
    double speedAttack() const final { return m_fields[12]; }
    void speedAttack(double value) { SetSpeed(CreatureFields::AttackSpeed, value); }
    double attack() const { return m_fields[7]; }
    void attack(double v) { _SetField(CreatureFields::Attack, v); }
    double defense() const { return m_fields[8]; }
    void defense(double v) { _SetField(CreatureFields::Defense, v); }
    double damageReduce() const { return m_fields[35]; }
    void damageReduce(double v) { _SetField(CreatureFields::DamageReduce, v); }
    double damageIncrease() const { return m_fields[34]; }
    void damageIncrease(double v) { _SetField(CreatureFields::DamageIncrease, v); }
    int32_t elementType() const { return Trunc(m_fields[24]); }
    void elementType(int32_t v) { _SetField(CreatureFields::ElementType, v); }
    CreatureElementTypes eelementType() const { return static_cast<CreatureElementTypes>(elementType()); }
    void eelementType(CreatureElementTypes v) { elementType(static_cast<int32_t>(v)); }
    int32_t level() const { return Trunc(m_fields[26]); }
    double colliderSize() const { return m_fields[29]; }
    double hitColliderSize() const { return m_fields[38]; }
    double height() const { return m_fields[39]; }
    double colliderHeight() const { return m_fields[40]; }
    double colliderOffset() const { return m_fields[41]; }
    double hitColliderOffset() const { return m_fields[42]; }
    // Writes the six collider slots as they stand (no field-change event), as a configuration does, then
    // re-places both boxes.
    void SetColliderSlots(double size, double hitSize, double height, double colliderHeight, double offset,
                          double hitOffset);
    // The slot setters (no field-change event): sizes stored as max(0, v); each moves the boxes it shapes.
    void colliderSize(double v);
    void hitColliderSize(double v);
    void height(double v);
    void colliderHeight(double v);
    void colliderOffset(double v);
    void hitColliderOffset(double v);
    // Body box (2 x size, collider height) raised by half its height plus the offset; hit box likewise.
    void UpdateColliders();

    float healthRate() const;
    double healthRateL() const;
    float rageRate() const { return static_cast<float>(rageRateL()); }
    double rageRateL() const { return m_fields[28] / m_fields[6]; }
    float energyRate() const { return static_cast<float>(energyRateL()); }
    double energyRateL() const;

    int32_t GetElementDefense(int32_t elementType) const;
    int32_t GetElementDefense(CreatureElementTypes t) const { return GetElementDefense(static_cast<int32_t>(t)); }

    double AddSpecialProperty(const std::shared_ptr<Creature>& other, CreatureFields field, double value);
    double GetSpecialProperty(const std::shared_ptr<Creature>& other, CreatureFields field) const;

    // ---- damage and health (src/combat/damage) ----
    // On the attacker: the amounts of one hit on a victim (one draw of the battle's generator).
    std::shared_ptr<DamageInfo> CalculateDamage(const std::shared_ptr<const action::AttackInfo>& a,
                                                const std::shared_ptr<Creature>& victim, double damageMul,
                                                HitFrom from = {});
    // On the victim: absorption, reduction, health, the hit events and reflection; takes the record over.
    void TakeDamage(const std::shared_ptr<Creature>& source, const std::shared_ptr<DamageInfo>& d);
    // Direct damage or healing from buffs and reflection.
    void TakeUIDamage(const std::shared_ptr<Creature>& source, int32_t damage, BuffEffectKinds::EffectTypes effectType,
                      BuffEffectKinds::EffectFlags effectFlag);
    // The health setter of damage and healing ("OnCreatureHealthChanged" says it came from damage).
    void _health(int32_t value) { SetHealth(value, true); }
    void Kill() { health(0); }
    // Full health; the state machine, once attached, goes to the revive state.
    void Revive();
    // Listeners' slot writes between these two are discarded: one damage calculation's own store.
    // Nested use on the same creature keeps the outermost store.
    void PushTempFields();
    void PopTempFields();

    // ---- buffs (src/combat/buff) ----
    // Takes a buff just created for this owner, replacing by its apply type; always true.
    bool AddBuff(const std::shared_ptr<Buff>& buff);
    void _RemoveBuff(const std::shared_ptr<Buff>& buff);
    // Asks the buffs of that ID (of that effect type) to leave with end code 1.
    void RemoveBuff(int32_t id, bool ignorePending = false);
    void RemoveBuff(BuffEffectKinds::EffectTypes type, bool ignorePending = false);
    std::shared_ptr<Buff> GetBuffByID(int32_t id) const;
    std::vector<std::shared_ptr<Buff>> GetBuffsByType(BuffEffectKinds::EffectTypes type) const;
    const std::vector<std::shared_ptr<Buff>>& GetBuffList() const { return m_buffs; }
    bool HasBuffType(BuffEffectKinds::EffectTypes type) const;
    bool HasBuffType(const BuffInfo& info) const;
    bool HasBuff(int32_t id) const;
    bool HasBuff(const BuffInfo* info) const;
    bool HasBuff(const std::function<bool(const Buff&)>& match) const;
    // Destroys every buff at once (no "OnBuffRemove") and shows the normal model again.
    void ClearBuffs();
    // Steps the buffs of one logic frame, dropping the destroyed ones.
    void UpdateBuffs(int32_t diff);
    // The attack box, hit receiver and body box of the active morph node (src/combat/attack).
    std::weak_ptr<CreatureAttackCollider> attackCollider;
    std::weak_ptr<CreatureHitCollider> hitCollider;
    std::weak_ptr<CreatureCollider> collider;
    // The presentation's view component on the active morph node and a player model's dressing, opaque here: the
    // view alone sets them (each to its own type) and reads them back through its own accessors; the logic only
    // lets them go with the creature's life.
    std::weak_ptr<engine::Component> viewBehaviour, viewEquip;
    // Switches the three boxes (placing them again when switching on).
    void UpdateAllColliderState(bool enabled);
    // The creatures this one has marked (the Mark effect); the Attack trigger can be limited to them.
    std::vector<core::Ref<Creature>> markList;
    bool Marked(const Creature& other) const;
    // A pet's owner; none for other creatures (pets override it).
    virtual std::shared_ptr<Creature> ParentCreature() const { return nullptr; }
    virtual bool isPet() const { return false; }
    // The creature's pet, set by the level that made it; destroyed together with the creature.
    core::Ref<PetCreature> Pet;

    // ---- flags, camps, counters ----
    bool isPlayer() const { return m_isPlayer; }
    void isPlayer(bool value);
    CreatureCamp creatureCamp = CreatureCamp::None;
    void SetCreatureCamp(CreatureCamp camp) { creatureCamp = camp; }

    int32_t invincibleCount() const { return m_invincibleCount; }
    void invincibleCount(int32_t value);
    // Raises or lowers the count, held within int32: a monster walking off holds the highest count, and the
    // stage's, a state's or a frame's invincibility may still be added on top of it.
    void AddInvincibleCount(int32_t delta) final;
    int32_t weakCount() const final { return m_weakCount; }
    void weakCount(int32_t value) final;
    int32_t etherealCount() const final { return m_etherealCount; }
    void etherealCount(int32_t value) final;
    int32_t passiveEtherealCount() const final { return m_passiveEtherealCount; }
    void passiveEtherealCount(int32_t value) final;
    int32_t rimCount() const final { return m_rimCount; }
    void rimCount(int32_t value) final;
    int32_t clearAttackCount() const { return m_clearAttackCount; }
    void clearAttackCount(int32_t value);
    int32_t HawkEyeCount() const { return m_hawkEyeCount; }
    void HawkEyeCount(int32_t value) { m_hawkEyeCount = value < 0 ? 0 : value; }
    bool HawkEye() const { return m_hawkEyeCount > 0; }
    int32_t toughCount() const { return m_toughCount; }
    int32_t toughLevel() const { return m_toughLevel; }
    int32_t breakToughLevel() const { return m_breakToughLevel; }
    // The mode last passed to the model's mirroring component: 0 off, 1 invincible, 2 rim, 3 both.
    int32_t rimMode() const { return m_rimMode; }
    void UpdateRimLight();

    int32_t maxEnergy() const final { return m_maxEnergy; }
    void maxEnergy(int32_t value);
    int32_t energy() const final { return m_energy; }
    void energy(int32_t value) final;
    int32_t bulletCount() const { return m_bulletCount; }
    void bulletCount(int32_t value);

    int32_t configID() const { return m_configID; }
    void configID(int32_t value);
    int32_t AwakeDuration() const { return m_awakeDuration; }
    CreatureMorph morph() const { return m_morph; }
    bool elementAffected() const { return m_elementAffected; }

    // ---- facing ----
    core::CreatureDirection direction() const { return m_direction; }
    virtual void direction(core::CreatureDirection value);
    bool isForward() const final { return m_isForward; }

    // ---- weapons and skills ----
    int32_t weaponID() const final { return m_weaponID; }
    void weaponID(int32_t value);
    int32_t offWeaponID() const { return m_offWeaponID; }
    void offWeaponID(int32_t value);
    int32_t weaponItemID() const { return m_weaponItemID; }
    void weaponItemID(int32_t value);
    int32_t offWeaponItemID() const { return m_offWeaponItemID; }
    void offWeaponItemID(int32_t value);
    void UpdateWeapon(int32_t weaponID, int32_t itemID, bool off);
    // Records the weapon and rebuilds the skills (the move set itself joins with the state machine).
    // Builds a new state machine for the move set `weaponID` (negative: the current one); false when
    // no move set has that ID.
    virtual bool UpdateStateMachine(int32_t weaponID,
                                    const std::optional<std::vector<std::shared_ptr<net::PSkill>>>& skills);
    void UpdateSkills(const std::optional<std::vector<std::shared_ptr<net::PSkill>>>& skills);
    int32_t GetSkillLevel(int32_t skillID) const final;
    const SkilLEntry* GetSkillEntry(int32_t skillID) const final;
    const std::map<int32_t, SkilLEntry>& skills() const { return m_skills; }

    // ---- morph ----
    void SwitchMorph(CreatureMorph morph, bool switchModel);
    void SwitchMorphModel(CreatureMorph morph);

    // ---- scene binding (CreatureScene.cpp) ----
    // The active morph node and the parts of its model; none when the model lacks them.
    std::shared_ptr<engine::GameObject> activeRootNode() const;
    // The current morph's node ("normal" or "awake"), under which effects and projectiles find the node they start
    // at; none when the model lacks it. A start node that is missing is logged with kNoBindNode.
    std::shared_ptr<engine::Transform> morphRootNode() const;
    static constexpr const char* kNoBindNode =
        "CreatureEffects::PlayEffect: Could not play effect [{0}], could not find bind node [{1}]";
    std::shared_ptr<engine::GameObject> model() const;
    // The model's animator on the active morph node (inactive nodes included).
    std::shared_ptr<engine::Animator> animator() const;
    std::shared_ptr<engine::GameObject> hairNode() const;
    std::shared_ptr<engine::GameObject> shadow() const;
    static std::string GetHairNodeName(int32_t gender);
    static std::string GetAnimatorName(int32_t weaponID, int32_t gender, bool simple);
    static std::string GetAnimatorName(int32_t weaponID, int32_t gender);
    static std::string GetAnimatorNameSimple(int32_t weaponID, int32_t gender);
    // Render layers: model, hair and shadow 8, effects 12, jewelry 11, weapons 9 and 10.
    void ResetLayers();
    // A negative layer resets; otherwise model, hair, shadow, effects and both weapons take it.
    void SetLayer(int32_t layer, bool ignoreLock = false);
    // An action's invisibility: every part on the invisible layer (with the lock override), or back on its own.
    static constexpr int32_t INVISIBLE_LAYER = 21;
    void SetInvisible(bool invisible) { invisible ? SetLayer(INVISIBLE_LAYER, true) : SetLayer(-1); }
    const engine::Vector2& modelOffset() const { return m_modelOffset; }
    // Stores a new offset (unless equal within the engine's tolerance) and moves the model node to it.
    void modelOffset(const engine::Vector2& v);
    void SetModelOffset(const engine::Vector2& v) { modelOffset(v); }
    void UpdateModelOffset();
    // Asks the model's mirroring component to refresh, unless destroyed.
    void UpdateInverter(bool refreshRenderers);

    // ---- state machine and its hooks ----
    // The creature that owns a state machine (the creature is the one owner there is), or null.
    static Creature* Of(action::StateMachineOwner* owner) { return static_cast<Creature*>(owner); }
    const std::shared_ptr<action::StateMachine>& stateMachine() const final { return m_stateMachine; }
    action::StateMachineState* currentState() const { return m_currentState; }
    bool HasState(int32_t stateID) const;
    bool HasState(const std::string& name) const;
    int32_t GetStateMask(const std::string& name) const;
    int32_t GetStateMask(int32_t stateID) const;
    int32_t GetStateLevel(int32_t stateID) const;
    virtual void OnEnterState(action::StateMachineState* old, action::StateMachineState* now, float overrideBlendTime);
    virtual void OnQuitState(action::StateMachineState* old, action::StateMachineState* now, float overrideBlendTime);
    virtual void OnStateEnded(action::StateMachineState* state);
    // The render-frame step of the animation toward the logic clock; `deltaSeconds` is the view's frame delta.
    virtual void OnRenderUpdate(float deltaSeconds);
    // Once per engine frame from the scene object's component, with its frame delta.
    void OnRenderUpdate() override;
    void OnPostRenderUpdate() override {}
    // Puts the model's animator at the current state's animation clock at once (presentation only), unless the
    // creature lies down; the Force form also while lying down.
    void UpdateAnimator();
    void UpdateAnimatorForce() final;
    // Shown again: the animation clock takes the state's time and the animator follows.
    void OnEnable() override;
    // The presentation reset of a state entry or a model switch: weapons and layers (nothing without a view), and
    // the spring bones.
    void ResetStateView(const action::StateMachineState& state) final;
    // The view shakes the model during a hit reaction's hit-stop.
    bool hitShake = false;
    void HitShake(bool shake) final { hitShake = shake; }
    // The animation blend chosen by the last state entry, in seconds.
    float lastBlendTime = 0;
    // Clears the hit receiver's counts (a chain of hit reactions ended); true when a receiver did,
    // which raised "OnCreatureHitInfoCleared" itself. Bound by hit resolution.
    static core::Hook<bool(Creature&)> clearHitInfo;
    // On death: the hit receiver counts the hits taken while dead from zero; bound by hit resolution.
    static core::Hook<void(Creature&)> resetDeadCombo;
    // The attack box switched on or off alone; bound by hit resolution.
    static core::Hook<void(Creature&, bool enabled)> attackBoxEnabled;
    // The body box (or the hit box) takes its size, its offset or both from the collider slots; bound by hit
    // resolution.
    static core::Hook<void(Creature&, bool hitBox, bool size, bool offset)> shapeBox;
    // The three boxes of the active morph node: bound (found below the node or made), placed at the logic
    // position, switched on or off, let go (the node left by a morph switch) and taken up (the node entered);
    // bound by hit resolution.
    static core::Hook<void(Creature&)> bindBoxes;
    static core::Hook<void(Creature&)> placeBoxes;
    static core::Hook<void(Creature&, bool enabled)> boxesEnabled;
    static core::Hook<void(Creature&)> leaveBoxes;
    static core::Hook<void(Creature&)> enterBoxes;
    // Destroys the creature's pet with it; bound by the pets.
    static core::Hook<void(Creature&)> destroyPet;
    // Screen darkening steps of the battle camera (count, alpha, fade); bound by the presentation.
    static core::Hook<void(int32_t, float, bool)> darkScreen;
    void DarkScreen(int32_t count, float alpha, bool fade) final { darkScreen(count, alpha, fade); }
    // The battle's input word for a team index; bound to the battle module.
    static core::Hook<int32_t(int32_t teamIndex)> battleInput;
    // The current level's edge (x left, y right; left above right: none); bound by the level.
    static core::Hook<core::Vector2_()> levelEdge;
    // A fresh input slot for a creature driven by the AI; bound by the monster creatures.
    static core::Hook<int32_t()> monsterRoomIndex;

    // ---- tough states ----
    int32_t AddToughState(int32_t level);
    void RemoveToughState(int32_t toughID);
    void RemoveToughState(const std::vector<int32_t>& ids) final;
    int32_t AddBreakToughState(int32_t level);
    void RemoveBreakToughState(int32_t toughID);
    void RemoveBreakToughState(const std::vector<int32_t>& ids);
    void UpdateToughState(bool updateLevel);
    void UpdateBreakToughState(bool updateLevel);
    void ClearToughState();

    // ---- movement, ground and facing ----
    core::Vector3_ position_;  // the logic position; written through LogicPosition
    core::Vector3_ motionOrigin;
    void LogicPosition(const core::Vector3_& value) override;
    const core::Vector3_& LogicPosition() const final { return position_; }
    const core::Vector3_& MotionOrigin() const final { return motionOrigin; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double cy() const { return m_y + colliderOffset(); }
    void UpdateMovement(int32_t diff);
    void UpdateGroundState();
    void Knockback(double distance) {
        m_knockbackDistance = distance;
        knockbackView(*this, distance);
    }
    // The view's share of a hit slide and the binding of the view on the active morph node; bound by the
    // presentation.
    static core::Hook<void(Creature&, double)> knockbackView;
    static core::Hook<void(Creature&)> bindView;
    double knockbackDistance() const { return m_knockbackDistance; }
    int32_t moveState() const { return m_moveState; }
    void moveState(int32_t value);
    bool moving = false, rightMoving = false, leftMoving = false, canMove = false;
    bool onGround() const final { return m_onGround; }
    void onGround(bool value) { m_onGround = value; }
    bool syncLogicPosition = false;
    bool checkEdge() const { return m_checkEdge; }
    void checkEdge(bool value) { m_checkEdge = value; }
    virtual bool realMoving() const;
    void UpdateDirection();
    void TurnBack() final;
    bool TrackNearestFoe(double distance) final;
    void FaceTo(const Creature& other);
    void FaceTo(const core::Vector3_& pos);
    bool SameDirectionWith(const Creature& other) const { return direction() == other.direction(); }
    bool SameCampWith(const Creature& other) const { return creatureCamp == other.creatureCamp; }
    bool InFrontOf(const Creature& other) const;
    bool TargetInFront(const Creature& other) const;
    // The position `tp` this creature's body wants, corrected so it does not move into `target`'s body.
    core::Vector3_ Check2D(const core::Vector3_& tp, const Creature& target) const;

    // ---- the logic frame ----
    void OnUpdate(int32_t diff) override;
    virtual void UpdateInputActions();
    void ParseInputKeys(int32_t inputs);
    double regenHealth() const { return m_fields[25]; }
    double regenHealthPercent() const { return m_fields[37]; }
    double regenHealthMul() const { return m_fields[33]; }
    double regenRage() const { return m_fields[16]; }
    double regenRagePercent() const { return m_fields[36]; }
    double regenRageMul() const { return m_fields[32]; }
    bool useAI() const { return m_useAI; }
    void useAI(bool value);
    void UpdateComboState(int32_t diff);
    void DispatchAttackEvent(const std::shared_ptr<Creature>& victim, const std::shared_ptr<action::AttackInfo>& a);
    double m_regenHealth = 0;

    // ---- as the battle module sees a creature ----
    // The input slot, bullets and life of a logic object that is a creature (-1, 0 and alive otherwise).
    static int32_t BattleTeamIndex(const core::LogicObject& o);
    static int32_t BattleBulletCount(const core::LogicObject& o);
    static bool BattleAlive(const core::LogicObject& o);
    // Position, facing, health, state and frame of every live creature in the object manager's order.
    static void AppendLogicState(std::vector<int64_t>& out);

    // ---- plain state ----
    int32_t teamIndex = -1;
    std::weak_ptr<Creature> lastAttacker;
    bool isCombat = false, isDead = false, realDead = false, isMonster = false, isRobot = false;
    bool useSpringBone = false, pauseBuffUpdate = false;
    bool invincible = false, tough = false, weak = false, ethereal = false, passiveEthereal = false, rim = false,
         clearAttack = false;
    // The body, attack and hit colliders are on (they join with the presentation).
    bool collidersEnabled = true, bodyColliderEnabled = true;
    // The body collider is off for good (the guild boss's fighters): ethereal changes leave it off.
    bool bodyColliderRemoved = false;
    int32_t stateFlag = -1;
    core::Vector3_ pp, cp;
    std::string avatar;
    int32_t avatarBox = DEFAULT_AVATAR_BOX;
    uint64_t roleId = 0;
    int32_t roleProto = 0;
    std::string uiName;
    int32_t gender = 0;
    int32_t animationGender() const final { return gender; }
    std::string icon, info;
    int32_t baseExp = 0, type = 0;
    int32_t comboCount = 0;
    double standardRunSpeed = 0;
    double chargeSpeed = 0, leech = 0;
    std::vector<std::shared_ptr<net::PRoleAttrItem>> awakeChangeAttr;
    float m_fixedAnimationTime = 0;
    int32_t m_lastTeamIndex = -1;
    bool m_useAI = false;
    int32_t m_comboBreakCountDown = -1;
    engine::Vector2 m_modelOffset;
    std::shared_ptr<engine::GameObject> m_morphNodes[2];
    std::shared_ptr<engine::GameObject> m_activeRootNode;

    const Fields43& fields() const { return m_fields; }

protected:
    void OnAddedToScene() override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    // The animator found last and the node it was found under: asked for every frame, searched for only when the
    // node changed or the animator left it. A search that found none holds while the engine's count of scene
    // changes stays where it was (no component came or went, no object moved since).
    mutable std::weak_ptr<engine::Animator> m_animatorFound;
    mutable std::weak_ptr<engine::GameObject> m_animatorRoot;
    mutable uint64_t m_animatorMissedAt = ~uint64_t{0};
    void PlayEnteredState(const action::StateMachineState& now, float blend);
    static int32_t Trunc(double v);
    void SetHealth(int32_t value, bool fromDamage);
    template <class... P>
        requires(sizeof...(P) <= 3)
    void Raise(const char* name, P&&... params) { DispatchParams(name, std::forward<P>(params)...); }
    void RaiseFieldChanged(CreatureFields field, double oldValue, double newValue);
    void SetSpeed(CreatureFields field, double value);
    static bool SetCounter(int32_t& count, bool& flag, int32_t value);
    // Collider slots have their own setters, which write without the generic write.
    void SetColliderSlot(CreatureFields field, double value) { m_fields[static_cast<std::size_t>(field)] = value; }
    static bool ValidSlot(int32_t index) { return index >= 0 && index < kCreatureFieldCount; }

    void WriteParam(int32_t index, int64_t value);
    void WriteParam(int32_t index, double value);
    void WriteParam(int32_t index, bool value);
    // The blocker of a body push: the nearest live creature of another camp in the way.
    std::shared_ptr<Creature> FindBlocker() const;

    std::shared_ptr<action::StateMachine> m_stateMachine;
    action::StateMachineState* m_currentState = nullptr;
    std::vector<SpecialState> m_toughState, m_breakToughState;
    int32_t m_toughID = 0, m_breakToughID = 0;
    double m_x = 0, m_y = 0;
    double m_knockbackDistance = 0;
    int32_t m_moveState = 0;
    bool m_onGround = true;
    bool m_checkEdge = false;
    bool m_isPlayer = false;
    bool m_elementAffected = false;
    bool m_isForward = true;
    core::CreatureDirection m_direction = core::CreatureDirection::FORWARD;
    std::map<int32_t, SkilLEntry> m_skills;
    std::map<int32_t, SpecialField> m_specialFields;  // keyed by the opponent's life (object ID and version)
    int32_t m_hawkEyeCount = 0;
    int32_t m_weaponID = -1, m_offWeaponID = -1, m_weaponItemID = -1, m_offWeaponItemID = -1;
    CreatureMorph m_morph = CreatureMorph::Normal;
    Fields43 m_fields{};
    Fields43 m_tmpFields{};
    int32_t m_toughLevel = 0, m_breakToughLevel = 0;
    int32_t m_invincibleCount = 0, m_weakCount = 0, m_toughCount = 0, m_etherealCount = 0, m_passiveEtherealCount = 0,
            m_rimCount = 0, m_clearAttackCount = 0;
    int32_t m_bulletCount = -1;
    int32_t m_energy = -1, m_maxEnergy = 0;
    int32_t m_configID = 0;
    int32_t m_awakeDuration = 0;
    int32_t m_rimMode = 0;
    int32_t m_tmpDepth = 0;
    std::vector<std::shared_ptr<Buff>> m_buffs;
    void UpdateElementAffected();
    // The view half of a morph model switch: the old view's boxes off, the new root's view bound with its
    // weapons, boxes, mirroring, model offset and the current state's weapon binds.
    void SwitchViewTo(const std::shared_ptr<engine::GameObject>& oldRoot);
    engine::Vector3 m_baseScale{1, 1, 1};
};

}  // namespace combat
