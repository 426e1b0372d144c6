#pragma once
// What an action state machine, its states and its transitions need of the creature that owns them: its record,
// costs, the special-state counters a state holds, its place and facing, and the view steps of a state entry. The
// creature implements it, so the machine knows no creature.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SceneObject.h"
#include "core/Vector.h"

namespace combat {

// A skill the owner has learned, at its level.
struct SkilLEntry {
    int32_t SkillId = 0;
    int32_t Level = 0;
    double Addtion = 0;  // the protocol addition × 0.0001
};

}  // namespace combat

namespace action {

class StateMachine;
class StateMachineState;

class StateMachineOwner : public core::SceneObject {
public:
    // ---- record ----
    virtual const std::shared_ptr<StateMachine>& stateMachine() const = 0;
    virtual int32_t weaponID() const = 0;
    virtual int32_t GetSkillLevel(int32_t skillID) const = 0;
    virtual const combat::SkilLEntry* GetSkillEntry(int32_t skillID) const = 0;
    // 0 plays the female animation clips.
    virtual int32_t animationGender() const = 0;
    virtual double speedRun() const = 0;
    virtual double speedAttack() const = 0;

    // ---- costs of a transition ----
    virtual double rage() const = 0;
    virtual void rage(double value) = 0;
    virtual int32_t energy() const = 0;
    virtual void energy(int32_t value) = 0;
    virtual int32_t maxEnergy() const = 0;

    // ---- the special-state counters a state holds for its ranges ----
    virtual void AddInvincibleCount(int32_t delta) = 0;
    virtual int32_t weakCount() const = 0;
    virtual void weakCount(int32_t value) = 0;
    virtual int32_t etherealCount() const = 0;
    virtual void etherealCount(int32_t value) = 0;
    virtual int32_t passiveEtherealCount() const = 0;
    virtual void passiveEtherealCount(int32_t value) = 0;
    virtual int32_t rimCount() const = 0;
    virtual void rimCount(int32_t value) = 0;
    virtual void RemoveToughState(const std::vector<int32_t>& ids) = 0;
    // A screen darkening step of the battle camera (count, alpha, fade).
    virtual void DarkScreen(int32_t count, float alpha, bool fade) = 0;

    // ---- place and facing ----
    virtual const core::Vector3_& LogicPosition() const = 0;
    virtual void LogicPosition(const core::Vector3_& value) = 0;
    // Where the current root motion started.
    virtual const core::Vector3_& MotionOrigin() const = 0;
    virtual bool isForward() const = 0;
    virtual bool onGround() const = 0;
    virtual void TurnBack() = 0;
    // Turns to and stands at the nearest creature of another camp within `distance`; false when there is none.
    virtual bool TrackNearestFoe(double distance) = 0;

    // ---- the view of a state ----
    // The view shakes the model during a hit reaction's hit-stop.
    virtual void HitShake(bool shake) = 0;
    virtual void ResetStateView(const StateMachineState& state) = 0;
    virtual void UpdateAnimatorForce() = 0;
};

}  // namespace action
