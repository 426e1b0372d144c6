// The creature's logic position on the level's vertical plane and its step each logic frame:
// root motion, falling, running, knockback, the body push against other camps, the level's
// edges and the ground; the ground state, the movement flags and the facing.
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "core/ObjectManager.h"
#include "util/NearestTarget.h"

namespace combat {

using core::Vector3_;

void Creature::LogicPosition(const Vector3_& value) {
    // An unchanged position returns early, which spares the boxes a needless move on frames where
    // the creature stands still.
    if (value == position_) return;
    position_ = value;
    // m_x and m_y mirror position_, and FindBlocker reads m_y. Position changes must therefore go
    // through this setter.
    m_x = value.x();
    m_y = value.y();
    // The boxes of the collision world follow inside the logic update.
    placeBoxes(*this);
}

bool Creature::realMoving() const { return canMove && moving && m_currentState && m_currentState->isRun; }

void Creature::moveState(int32_t value) {
    if (value == m_moveState) return;
    m_moveState = value;
    moving = value != 0;
    rightMoving = value == 1;
    leftMoving = value == -1;
    // While the state forbids moving, the direction is only stored; OnQuitState applies it later
    // through UpdateDirection. Value 0 leaves the facing as it is.
    if (canMove) UpdateDirection();
    WriteParam(action::StateMachineParam::moving, moving);
}

void Creature::UpdateDirection() {
    if (m_moveState == 1) direction(core::CreatureDirection::FORWARD);
    else if (m_moveState == -1) direction(core::CreatureDirection::BACK);
}

void Creature::TurnBack() {
    direction(direction() == core::CreatureDirection::FORWARD ? core::CreatureDirection::BACK
                                                              : core::CreatureDirection::FORWARD);
}

bool Creature::TrackNearestFoe(double distance) {
    const auto self = std::static_pointer_cast<Creature>(shared_from_this());
    const auto found = util::NearestTargetFunctions::SelectNearestTarget(self, distance, true, 1);
    if (!found) return false;
    // The turn has to come before the jump: once both share the same x, TargetInFront is true for
    // either facing.
    if (!TargetInFront(*found)) TurnBack();
    LogicPosition(found->position_);
    return true;
}

void Creature::FaceTo(const Creature& other) {
    if (other.x() < x()) direction(core::CreatureDirection::BACK);
    else if (x() < other.x()) direction(core::CreatureDirection::FORWARD);
    else direction(other.isForward() ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD);
}

void Creature::FaceTo(const Vector3_& pos) {
    direction(pos.x() < x() ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD);
}

// Judged by the other creature's facing, whereas TargetInFront uses this creature's own. Equal x
// counts as in front in both.
bool Creature::InFrontOf(const Creature& other) const {
    return other.isForward() ? x() >= other.x() : x() <= other.x();
}

bool Creature::TargetInFront(const Creature& other) const { return isForward() ? x() <= other.x() : x() >= other.x(); }

// Limits a step toward the target so that the bodies touch but do not overlap; a step away from it
// passes unchanged. With both sizes 0.5, self at x 0 and target at x 2, a step to 1.5 is cut to 1.
Vector3_ Creature::Check2D(const Vector3_& tp, const Creature& target) const {
    const double ax = x(), ay = y() + colliderOffset();
    const double bx = target.x(), by = target.y() + target.colliderOffset();
    const double sum = colliderSize() + target.colliderSize();
    // A target whose bottom lies above this body's top does not block.
    if (by > ay + colliderHeight()) return tp;
    // With nearly equal centres there is no clear side to push to, so the step is left free. For a
    // sum of 1 the limit is 0.025.
    if (core::Mathd::Abs(ax - bx) < sum * 0.025) return tp;
    double nx;
    if (tp.x() > ax) {
        if (bx < ax) return tp;
        nx = core::Mathd::Min(tp.x(), bx - sum);
    } else if (tp.x() < ax) {
        if (bx > ax) return tp;
        nx = core::Mathd::Max(tp.x(), bx + sum);
    } else {
        return tp;
    }
    return Vector3_(nx, tp.y(), tp.z());
}

// Finds the nearest active, living creature of another camp that shares some height with this
// body, or null. At equal distance the one visited later wins, so the result depends on the
// visiting order.
std::shared_ptr<Creature> Creature::FindBlocker() const {
    const double bottom = m_y + colliderOffset();
    const double top = bottom + colliderHeight();
    const double reach = colliderSize();
    std::shared_ptr<Creature> best;
    double bestD = 0;
    core::ObjectManager::Foreach<Creature>([&](const std::shared_ptr<Creature>& c) {
        if (c.get() == this) return true;
        if (!c->gameObject() || !c->gameObject()->activeSelf() || c->isDead || c->creatureCamp == creatureCamp ||
            c->passiveEthereal)
            return true;
        const double cb = c->y() + c->colliderOffset();
        if (!(bottom < cb + c->colliderHeight() && top > cb)) return true;
        const double dx = x() - c->x(), dy = bottom - cb;
        const double d2 = dx * dx + dy * dy;
        // Bodies that already overlap are skipped, so they can separate. The 0.01 slack keeps a
        // body that just touches as a blocker: at sum 1 and distance 1 the limit is 0.99.
        const double min = reach + c->colliderSize() - 0.01;
        if (d2 < min * min) return true;
        if (!best || d2 <= bestD) {
            best = c;
            bestD = d2;
        }
        return true;
    });
    return best;
}

void Creature::UpdateMovement(int32_t diff) {
    const double s = diff * 0.001;
    syncLogicPosition = false;
    cp = Vector3_();
    Vector3_ p = position_;
    // pp is where the last step ended, so a difference means something else moved the creature
    // since. That shift joins cp, which gathers the displacement motionOrigin must follow.
    if (pp != position_) cp = cp + (position_ - pp);
    const bool playable = m_stateMachine && m_stateMachine->playable();
    if (!playable) {
        // A machine that is not playable takes no step and keeps its knockback, but the edge and
        // ground limits below still apply.
        syncLogicPosition = true;
    } else {
        action::StateMachineState* st = m_currentState;
        if (st && st->inMotion()) {
            // Root motion gives an absolute position and is not added to cp, so motionOrigin does
            // not drift along with the motion itself.
            p = st->currentMotionPos;
        } else if (!m_onGround) {
            const Vector3_ v = (st ? st->fallSpeed() : action::StateMachineState::defaultFallSpeed) * s;
            p = p + v;
            cp = cp + v;
        } else if (realMoving()) {
            double d = diff * speedRun() * standardRunSpeed * 0.001;
            if (!m_isForward) d = -d;
            p.x(p.x() + d);
            cp.x(cp.x() + d);
        }
        const double k = m_knockbackDistance;
        if (k != 0) {
            // Each millisecond covers 1% of the remaining distance. With 2 left, a 16 ms frame
            // moves 0.32 and leaves 1.68. A rest under 0.01 is dropped, or the knockback would
            // never end.
            const double step = diff * (k * 0.01);
            double rest = k - step;
            if ((step > 0 && rest < 0.01) || (step < 0 && rest > -0.01)) rest = 0;
            m_knockbackDistance = rest;
            p.x(p.x() + step);
            cp.x(cp.x() + step);
        }
    }
    if (p != position_ && bodyColliderEnabled && collidersEnabled) {
        if (auto c = FindBlocker()) {
            const Vector3_ r = Check2D(p, *c);
            if (r != p) {
                // Each correction of p is also added to cp, so that motionOrigin shifts by the
                // same amount.
                cp = cp + (r - p);
                p = r;
                syncLogicPosition = true;
            }
        }
    }
    if (m_checkEdge) {
        // An unset edge becomes (1, 0), whose minimum exceeds its maximum, so the test below skips
        // the clamp.
        const core::Vector2_ e = levelEdge.Or(core::Vector2_(1, 0));
        if (e.x() <= e.y()) {
            const double n = core::Mathd::Clamp(p.x(), e.x(), e.y());
            if (n != p.x()) {
                cp.x(cp.x() + (n - p.x()));
                p.x(n);
                syncLogicPosition = true;
            }
        }
    }
    // The ground is at y = 0. UpdateGroundState relies on this lift when it compares the height
    // with 0.
    if (p.y() < 0) {
        cp.y(cp.y() - p.y());
        p.y(0);
    }
    if (cp.sqrMagnitude() != 0) motionOrigin = motionOrigin + cp;
    LogicPosition(p);
    pp = position_;
}

void Creature::UpdateGroundState() {
    const bool g = position_.y() <= 0;
    // The parameter is written only when the state changes.
    if (g == m_onGround) return;
    m_onGround = g;
    WriteParam(action::StateMachineParam::onGround, g);
}

}  // namespace combat
