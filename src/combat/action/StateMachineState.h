#pragma once
// The running form of one action of a creature's move set. While current it counts the
// milliseconds spent in it (scaled by its own speed, truncated toward zero), turns them into
// 33 ms action frames, fires each new frame's events, drives root motion and falling, holds the
// creature's special-state counters for the ranges the action declares, and tells the machine
// what follows the action's end: loop, lie down, or the default state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "combat/action/AnimClipInfo.h"
#include "core/Hook.h"
#include "core/PoolObject.h"
#include "core/Vector.h"

namespace combat {
struct SkilLEntry;
}  // namespace combat

namespace action {

class StateMachine;
class StateMachineOwner;
class StateMachineTransition;
class TransitionInfo;

class StateMachineState : public core::PoolObject<StateMachineState> {
public:
    static constexpr int32_t STATE_IDLE = 3, STATE_RUN = 4, STATE_RUSH = 5, STATE_DIE = 8, STATE_REVIVE = 89,
                             STATE_VICTORY = 889, STATE_STAND = 901, STATE_LAYDOWN = 999;
    static constexpr int32_t kFrameMs = 33;
    static const core::Vector3_ defaultFallSpeed;

    // The frame events beyond the frame markers (attack sections, counters, buffs, effects and
    // the rest), run for every frame the state reaches; bound by the frame-event runtime.
    static core::Hook<void(StateMachineState&)> frameEvents;
    // Empties the owner's attack box at a state entry, so that the last action's box hits no one walking into it
    // later; bound by the frame-event runtime.
    static core::Hook<void(StateMachineState&)> clearAttackBox;
    // Re-applies the current frame (attack box, weapons, layers, shadow, springs) to the owner after it switched its
    // model; bound by the frame-event runtime.
    static core::Hook<void(StateMachineState&)> refreshFrameState;
    // The attack and bullet damage multiplier of a skill at a level (usePrev: fall back to lower
    // levels); bound by character growth.
    static core::Hook<double(int32_t skill, int32_t level, bool usePrev)> overrideDamage;

    static std::shared_ptr<StateMachineState> Create(StateMachine* stateMachine,
                                                     const std::shared_ptr<StateMachineInfo>& parent,
                                                     const std::shared_ptr<StateMachineInfo::StateDetail>& info,
                                                     const combat::SkilLEntry* rEntry);

    void Enter();
    void Update(int32_t diff);
    void Quit();
    void UpdateTransitions(const std::vector<std::shared_ptr<TransitionInfo>>& groups);
    bool AcceptKey(int32_t key) const {
        return (static_cast<uint32_t>(m_acceptKeys) >> (static_cast<uint32_t>(key) & 31) & 1) != 0;
    }
    void IncreaseFrame(int32_t count);
    void _Update(int32_t diff);
    void HandleFrameEvent();
    void ClearSpecialStates();
    void ClearSourcePassive(const std::shared_ptr<StateMachineOwner>& source);

    // Root motion.
    void ResetMotion();
    void UpdateAnimMotion();
    engine::Vector3 SimulateMotion(float time, int32_t dir, const core::Vector3_& origin) const;
    // The fall velocity at the landing frame from the last step of the curve.
    void TakeFallSpeedFromMotion();

    // ---- read ----
    int32_t ID() const { return m_ID; }
    int32_t skill() const { return m_skill; }
    int32_t level() const { return m_level; }
    double skillDamageMul() const { return m_skillDamageMul; }
    double damageMul() const { return m_stateDamageMul + m_skillDamageMul; }
    bool waitToDefault() const { return m_waitToDefault; }
    bool waitToLayDown() const { return m_waitToLayDown; }
    bool waitToLoop() const { return m_waitToLoop; }
    bool ended() const { return m_ended; }
    float normalizedTime() const { return m_normalizedTime; }
    int32_t currentFrame() const { return m_currentFrame; }
    int32_t totalFrame() const { return m_totalFrame; }
    int32_t loopCount() const { return m_loopCount; }
    int32_t length() const { return m_length; }
    int32_t time() const { return m_time; }
    float floatLength() const { return m_floatLength; }
    double speed() const { return m_speed; }
    float animationSpeed() const { return m_animationSpeed; }
    bool acceptInput() const { return m_acceptInput; }
    bool checkKeyTransition() const { return m_checkKeyTransition; }
    void checkKeyTransition(bool v) { m_checkKeyTransition = v; }
    bool showOffWeapon() const { return m_showOffWeapon; }
    const std::vector<StateMachineInfo::WeaponBind>& bindInfo() const { return m_bindInfo; }
    const std::string& groups() const { return m_groups; }
    bool falling() const { return m_falling; }
    void falling(bool v) { m_falling = v; }
    const core::Vector3_& fallSpeed() const { return m_fallSpeed; }
    int32_t fallTime() const { return m_fallTime; }
    bool inMotion() const { return m_inMotion; }
    int32_t motionIndex() const { return m_motionIndex; }
    bool preventTurn() const { return (info && info->preventTurn) || preventNextTurn; }
    bool IsSkill() const { return info && ((info->buffs && !info->buffs->empty()) || info->hasAttackBox); }
    bool coolingDown() const;
    StateMachine* stateMachine() const { return m_stateMachine; }
    StateMachineOwner* owner() const;
    const std::vector<std::shared_ptr<StateMachineTransition>>& transitions() const { return m_transitions; }
    std::vector<int32_t>& toughs() { return m_toughs; }

    // ---- plain state ----
    std::string name;
    int32_t stateNameHash = 0;
    bool isIdle = false, isRun = false, isDie = false, isVictory = false, isLaydown = false;
    bool isExecution = false, isUltimate = false, ignoreElementTrigger = false;
    std::shared_ptr<StateMachineInfo> parent;
    std::shared_ptr<StateMachineInfo::StateDetail> info;
    int32_t frameCount = 1;
    bool loop = false;
    bool noDefaultTrans = false;
    bool passive = false;
    bool off = false;
    bool preventNextTurn = false;
    int32_t invincibleCount = 0, weakCount = 0, etherealCount = 0, passiveEtherealCount = 0, rimCount = 0,
            darkCount = 0;
    bool fatal = false;
    int32_t lastExitTime = 0;
    core::Vector3_ currentMotionPos;
    core::Vector3_ motionOffset;
    // The cursors of the frame-event lists, in the order of the detail's lists.
    int32_t m_curSectionIdx = 0, m_curInvisibleIndex = 0, m_curDarkIndex = 0, m_curRimIndex = 0, m_curWeakIndex = 0,
            m_curBuffIndex = 0, m_curEffectIdx = 0, m_curFlyingEffectIdx = 0, m_curSoundEffectIdx = 0,
            m_curShakeIdx = 0, m_curHideIdx = 0;
    bool m_rimLight = true;
    int32_t m_holdRimCount = 0;
    std::vector<int32_t> m_inheritEffectsFrame;
    std::vector<std::shared_ptr<void>> m_inheritEffects;  // the effect objects, destroyed by `destroyInherited`
    std::vector<int32_t> m_audios;
    // Destroys an inherited effect (bound by the presentation); unbound: the reference is dropped.
    static core::Hook<void(const std::shared_ptr<void>&)> destroyInherited;

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    StateMachine* m_stateMachine = nullptr;
    std::vector<std::shared_ptr<StateMachineTransition>> m_transitions;
    int32_t m_ID = 0;
    std::string m_groups;
    int32_t m_skill = -1, m_level = -1, m_stateLevel = -1;
    double m_stateDamageMul = 1.0, m_skillDamageMul = 1.0;
    double m_speed = 1.0;
    float m_animationSpeed = 1;
    int32_t m_time = 0;
    int32_t m_length = 1;
    float m_floatLength = 0.001f;
    float m_normalizedTime = 0;
    int32_t m_currentFrame = 0;
    int32_t m_totalFrame = 1;
    int32_t m_loopCount = 0;
    int32_t m_acceptKeys = 0;
    bool m_acceptInput = true;
    bool m_checkKeyTransition = true;
    bool m_waitToDefault = false, m_waitToLayDown = false, m_waitToLoop = false;
    bool m_ended = false;
    bool m_showOffWeapon = false;
    bool m_inMotion = false, m_falling = false;
    int32_t m_fallTime = 0;
    std::vector<int32_t> m_toughs;
    std::shared_ptr<AnimMotionInfo> m_motion;
    double m_motionFrameX = 0, m_motionFrameY = 0;  // first and last curve point used
    int32_t m_motionIndex = 0;
    core::Vector3_ m_fallSpeed;
    std::vector<StateMachineInfo::WeaponBind> m_bindInfo;
};

}  // namespace action
