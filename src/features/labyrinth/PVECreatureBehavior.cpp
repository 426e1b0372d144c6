/*
 * Moves a map avatar in two ways that both end in creaturePos, which places logic and view
 * together and rescales the avatar by depth. For key steering, CheckMove turns the key bits into a
 * direction vector and UpdateSelfMoveMent turns that vector into a clamped step, so CheckMove has
 * to run first in a frame. For target walks, SetTargetPos raises a flag that WalkToTarget or
 * Wander uses up to start one tween, which StepTween then advances frame by frame. The map bounds
 * are cached in s_edge for all walkers and copied into each one by InitPVECreatureBehaviour.
 */
#include "features/labyrinth/PVECreatureBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "core/Live.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"

namespace labyrinth {

namespace {
// Empty means that the bounds have been neither read from a level nor set through SetEdge.
std::optional<std::array<float, 4>> s_edge;
}

int32_t PVECreatureBehavior::STATE_STAND_HASH() {
    static const int32_t h = engine::Animator::StringToHash("StateStand");
    return h;
}
int32_t PVECreatureBehavior::STATE_RUN_HASH() {
    static const int32_t h = engine::Animator::StringToHash(STATE_RUN_NAME);
    return h;
}

// Without a running level the result is all zeros and is not cached, so a later call can still
// pick up the real edges. Each pair is sorted, so an edge given as (5, -5) comes out as min -5 and
// max 5.
std::array<float, 4> PVECreatureBehavior::bordlandsEdge() {
    if (s_edge) return *s_edge;
    const auto level = level::Level::current;
    if (!level) return {};
    const auto x = level->edge();
    const auto z = level->zEdge();
    s_edge = std::array<float, 4>{std::min(x.x, x.y), std::max(x.x, x.y), std::min(z.x, z.y), std::max(z.x, z.y)};
    return *s_edge;
}

void PVECreatureBehavior::SetEdge(const std::array<float, 4>& edge) {
    // An all-zero array asks to forget the bounds; the next bordlandsEdge call then reads the
    // level again.
    if (edge == std::array<float, 4>{}) s_edge.reset();
    else s_edge = edge;
}

void PVECreatureBehavior::ResetEdge() { s_edge.reset(); }

// Climbs from the object itself towards the root, so a hit on a child object finds the walker
// above it, and the nearest walker wins.
std::shared_ptr<PVECreatureBehavior> PVECreatureBehavior::Of(const engine::GameObject& object) {
    for (auto t = object.transform(); t; t = t->parent()) {
        auto go = t->gameObject();
        if (!go) break;
        for (const auto& c : go->components())
            if (auto w = std::dynamic_pointer_cast<PVECreatureBehavior>(c)) return w;
    }
    return nullptr;
}

PVECreatureBehavior::PVECreatureBehavior() { moveSpeed = action::CombatConfig::sstandardRunSpeed(); }
// Only the speed is taken over. The creature link, animator, head panel, edges and tween start at
// their defaults, so a copy needs its own setup.
PVECreatureBehavior::PVECreatureBehavior(const PVECreatureBehavior& o) : engine::Component(o) {
    moveSpeed = o.moveSpeed;
}

// The weak link can outlast the creature, and a creature that still exists may no longer be live.
// Both cases give null, so callers test the result.
std::shared_ptr<combat::Creature> PVECreatureBehavior::liveCreature() const {
    auto c = creature.lock();
    return core::IsLive(c) ? c : nullptr;
}

// A missing creature reads as the origin, which a caller can't tell from one standing there.
engine::Vector3 PVECreatureBehavior::creaturePos() const {
    const auto c = liveCreature();
    return c ? c->position() : engine::Vector3{};
}

void PVECreatureBehavior::creaturePos(const engine::Vector3& p) {
    const auto c = liveCreature();
    if (!c) return;
    // The view places a creature whose logic is off at its logic position each frame: both move.
    c->LogicPosition(core::Vector3_(p.x, p.y, p.z));
    c->position(p);
    // Depth drives the size evenly on all three axes: z = 2 gives scale 1.2, z = -1.4 gives 0.86.
    m_scale = GetCreatureScale(p.z);
    m_moveScale = engine::Vector3{m_scale, m_scale, m_scale};
    if (auto t = c->transform()) t->SetLocalScale(m_moveScale);
}

void PVECreatureBehavior::LoadPlayerRuntimeAnimator(const std::string& animatorName, int32_t, uint8_t) {
    if (!animator)
        if (auto go = gameObject()) animator = go->GetComponent<engine::Animator>();
    if (animator) {
        // If the preloaded asset or its animator is absent, the present controller stays and the
        // animator is still enabled.
        if (auto asset = level::Level::GetPreloadObjectStatic(animatorName, false))
            if (auto source = asset->GetComponent<engine::Animator>()) animator->SetController(source->controller());
        animator->SetEnabled(true);
    }
    m_runHash = STATE_RUN_HASH();
    m_standHash = STATE_STAND_HASH();
    direction = core::CreatureDirection::FORWARD;
}

void PVECreatureBehavior::InitPVECreatureBehaviour() {
    // Zero stands for hashes not loaded yet, so this also works when LoadPlayerRuntimeAnimator has
    // not run before.
    if (m_runHash == 0) {
        m_runHash = STATE_RUN_HASH();
        m_standHash = STATE_STAND_HASH();
    }
    m_levelEdge = bordlandsEdge();
    // Equal z limits leave no depth to walk in, as with the zeros returned without a level, so a
    // default band is put in. The x limits stay as they are.
    if (m_levelEdge[2] == m_levelEdge[3]) {
        m_levelEdge[2] = -1.4f;
        m_levelEdge[3] = 2.0f;
    }
    CreateHeadPanel();
    // With -1 as the current state PlayState sees a change, so the stand state is really played
    // even if it was the last one.
    m_currentStateHash = -1;
    PlayState(m_standHash);
}

void PVECreatureBehavior::CreateHeadPanel() {
    // A second call returns here, so the panel is not built twice.
    if (m_headPanel) return;
    auto self = gameObject();
    auto source = level::Level::GetPreloadObjectStatic(level::Level_3DClick::headPanelName, true);
    if (!self || !source) return;
    source->transform()->SetParent(self->transform(), false);
    source->transform()->SetLocalPosition(engine::Vector3{});
    auto panel = std::make_shared<HeadPanel>();
    panel->root = source;
    panel->NameObj = source->Find("bg");
    if (auto t = source->Find("bg/Text")) panel->nameText = t->GetComponent<engine::Text>();
    panel->battleImage = source->Find("inbattle");
    if (panel->battleImage) panel->battleImage->SetActive(false);
    if (panel->NameObj) panel->NameObj->SetActive(true);
    const auto c = liveCreature();
    source->transform()->SetLocalScale(engine::Vector3{0.01f, 0.01f, 0.01f});
    // The panel sits at the creature's height, or at 1.82 when no live creature is linked.
    source->transform()->SetLocalPosition(engine::Vector3{0, c ? static_cast<float>(c->height()) : 1.82f, 0});
    m_headPanel = panel;
}

// The panel is a child of the walker and turns with it, so its local angle cancels the body's: 90
// - 90 = 0 when facing forward and 270 + 90 = 360 when facing back. Its world angle thus stays the
// same.
void PVECreatureBehavior::ResetHeadPanelRotation() {
    if (!m_headPanel || !m_headPanel->root) return;
    m_headPanel->root->transform()->SetLocalEulerAngles(
        engine::Vector3{0, direction == core::CreatureDirection::BACK ? 90.0f : -90.0f, 0});
}

void PVECreatureBehavior::TurnBack() {
    // The field is flipped first because the body angle and the panel angle are both derived from
    // it.
    direction = direction == core::CreatureDirection::FORWARD ? core::CreatureDirection::BACK
                                                              : core::CreatureDirection::FORWARD;
    if (auto t = transform())
        t->SetEulerAngles(engine::Vector3{0, direction == core::CreatureDirection::FORWARD ? 90.0f : 270.0f, 0});
    ResetHeadPanelRotation();
}

void PVECreatureBehavior::CheckTurnBack(int32_t keyBit) {
    if ((keyBit == kKeyA && direction == core::CreatureDirection::FORWARD) ||
        (keyBit == kKeyD && direction == core::CreatureDirection::BACK))
        TurnBack();
}

// A target at the same x keeps the present facing.
void PVECreatureBehavior::CheckTurnBack(const engine::Vector3& targetPos) {
    const auto t = transform();
    if (!t) return;
    const float x = t->position().x;
    if ((targetPos.x > x && direction == core::CreatureDirection::BACK) ||
        (targetPos.x < x && direction == core::CreatureDirection::FORWARD))
        TurnBack();
}

// The early return lets callers ask for the same state each frame without restarting its
// animation.
void PVECreatureBehavior::PlayState(int32_t hash) {
    if (hash == m_currentStateHash) return;
    if (animator) animator->Play(hash);
    if (const auto c = liveCreature(); c && useStateMachine && c->stateMachine())
        c->stateMachine()->TranslateTo(hash == m_runHash ? std::string(STATE_RUN_NAME) : std::string("StateStand"),
                                       false);
    m_currentStateHash = hash;
}

// Draws a value within `radius` of `original`, cut to the map limits: original 4, radius 3 and
// limits -5 and 5 give a draw between 1 and 5. The limits come from InitPVECreatureBehaviour,
// which has to run before.
float PVECreatureBehavior::GetTargetPosValue(float original, float radius, bool isPosX) const {
    const float lo = std::max(original - radius, isPosX ? m_levelEdge[0] : m_levelEdge[2]);
    const float hi = std::min(original + radius, isPosX ? m_levelEdge[1] : m_levelEdge[3]);
    return engine::Random::Range(lo, hi);
}

void PVECreatureBehavior::ResetToOriginal() {
    direction = core::CreatureDirection::FORWARD;
    creaturePos(engine::Vector3{});
    if (auto t = transform()) t->SetEulerAngles(engine::Vector3{0, 90, 0});
}

void PVECreatureBehavior::CreateCollider(bool isTrigger) {
    const auto c = liveCreature();
    const auto view = c ? view::CreatureBehaviour::Of(*c) : nullptr;
    const auto collider = view ? view->collider_() : nullptr;
    const auto object = collider ? collider->gameObject() : nullptr;
    // Nothing is set up unless the creature, its view and the view's collider object all exist.
    if (!object) return;
    object->SetLayer(8);
    auto box = object->GetComponent<engine::BoxCollider>();
    if (!box) box = object->AddComponent<engine::BoxCollider>();
    // A height of 2 centred at 1 makes the box stand on the object's origin, from 0 to 2. An
    // existing box is reused and just gets these values again.
    box->size = engine::Vector3{1, 2, 1};
    box->center = engine::Vector3{0, 1, 0};
    box->isTrigger = isTrigger;
}

void PVECreatureBehavior::CheckMove() {
    m_moveMent = engine::Vector3{};
    const int32_t keys = moveMentKey();
    if (keys < 1) {
        PlayState(m_standHash);
        return;
    }
    // Directions add up, so W with D gives a vector about 1.41 long. With A and D held together
    // the two vectors cancel out and the walker ends facing forward.
    for (int32_t bit : {kKeyW, kKeyA, kKeyS, kKeyD}) {
        if ((keys & bit) == 0) continue;
        PlayState(m_runHash);
        // The turn comes before forward() is read, because the facing gives A and D their sign.
        CheckTurnBack(bit);
        if (bit == kKeyA || bit == kKeyD) {
            const auto t = transform();
            if (t) m_moveMent = m_moveMent + t->forward();
        } else if (bit == kKeyS) {
            m_moveMent = m_moveMent - engine::Vector3{0, 0, 1};
        } else {
            m_moveMent = m_moveMent + engine::Vector3{0, 0, 1};
        }
    }
}

void PVECreatureBehavior::UpdateSelfMoveMent() {
    // Facing is exact (0, 90 or 270 degrees) but the forward vector carries rounding: read x by its sign.
    const float mx = std::fabs(m_moveMent.x) < 1e-4f ? 0.0f : m_moveMent.x;
    // Set before the early return so that a stop is recorded too. Walking in depth alone counts as
    // 0.
    moveState(mx == 0 ? 0 : (mx < 0 ? -1 : 1));
    if (mx == 0 && std::fabs(m_moveMent.z) < 1e-4f) return;
    const auto t = transform();
    if (!t) return;
    const float step = static_cast<float>(moveSpeed) * engine::Time::deltaTime();
    m_movePos = t->position() + engine::Vector3{mx, 0, m_moveMent.z} * step;
    // A pair of limits that are both 0 counts as not set and leaves that axis unclamped.
    if (m_levelEdge[0] != 0 || m_levelEdge[1] != 0)
        m_movePos.x = std::clamp(m_movePos.x, m_levelEdge[0], m_levelEdge[1]);
    if (m_levelEdge[2] != 0 || m_levelEdge[3] != 0)
        m_movePos.z = std::clamp(m_movePos.z, m_levelEdge[2], m_levelEdge[3]);
    m_movePos.y = 0;
    creaturePos(m_movePos);
}

void PVECreatureBehavior::WalkTo(const engine::Vector3& to, bool linear, std::function<void()> arrived) {
    // A walk still under way is dropped, and its callback does not run.
    StopTweens();
    const auto t = transform();
    const engine::Vector3 at = t ? t->position() : engine::Vector3{};
    const engine::Vector3 d = to - at;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Distance 6 at speed 3 takes 2 seconds. Speed 0 gives duration 0, which StepTween completes
    // in its first step.
    const float duration = moveSpeed > 0 ? distance / static_cast<float>(moveSpeed) : 0.0f;
    StartMoveTween(to, duration, linear, std::move(arrived));
    moveState(to.x > at.x ? 1 : -1);
}

void PVECreatureBehavior::StartMoveTween(const engine::Vector3& to, float duration, bool linear,
                                         std::function<void()> done) {
    const auto t = transform();
    m_tween =
        Tween{true, linear, t ? t->position() : engine::Vector3{}, to, std::max(duration, 0.0f), 0, std::move(done)};
}

void PVECreatureBehavior::StepTween(float dt) {
    const auto t = transform();
    if (!m_tween.active || !t) return;
    m_tween.elapsed += dt;
    float k = m_tween.duration <= 0 ? 1.0f : std::min(1.0f, m_tween.elapsed / m_tween.duration);
    // At k = 0.25 the eased share is 0.0625 * 2.5, about 0.16, so the walk starts slowly and slows
    // down again at the end.
    const float eased = m_tween.linear ? k : k * k * (3.0f - 2.0f * k);  // a smooth ease for wandering
    t->SetPosition(m_tween.from + (m_tween.to - m_tween.from) * eased);
    if (k < 1.0f) return;
    // The tween is marked as ended and the callback moved out before it runs, so the callback may
    // start a new tween without this one overwriting it.
    m_tween.active = false;
    if (auto done = std::move(m_tween.done)) done();
}

void PVECreatureBehavior::SetTargetPos(const engine::Vector3& pos) {
    targetPos = pos;
    CheckTurnBack(pos);
    m_isMove = m_isInit = true;
}

void PVECreatureBehavior::WalkToTarget() {
    const auto t = transform();
    if (!m_isInit || (t && t->position() == targetPos && !tweening())) {
        PlayState(m_standHash);
        moveState(0);
        return;
    }
    PlayState(m_runHash);
    if (m_isMove) {
        m_isMove = false;
        WalkTo(targetPos, true, {});
    }
    StepTween(engine::Time::deltaTime());
    // StepTween moves the transform alone; passing the result through creaturePos brings the logic
    // position and the scale along.
    if (t) creaturePos(t->position());
}

void PVECreatureBehavior::Wander(bool pauseOver) {
    if (isCheckInterval) {
        if (pauseOver) {
            // The target is picked before SetTargetPos, which turns the walker towards it and
            // requests the walk. The walk itself begins on the next call.
            PickWanderTarget();
            SetTargetPos(targetPos);
            isCheckInterval = false;
            return;
        }
        PlayState(m_standHash);
        moveState(0);
        return;
    }
    PlayState(m_runHash);
    if (m_isMove) {
        m_isMove = false;
        // The walker owns the tween and with it the callback, so a strong pointer captured there
        // would make the walker keep itself alive until the tween ends.
        const std::weak_ptr<PVECreatureBehavior> weak =
            std::static_pointer_cast<PVECreatureBehavior>(shared_from_this());
        WalkTo(targetPos, false, [weak] {
            if (auto w = weak.lock()) w->OnWanderArrived();
        });
    }
    // A tween started before a battle runs to its end; the pause it then starts stays blocked while in battle.
    StepTween(engine::Time::deltaTime());
    if (auto t = transform()) creaturePos(t->position());
}

}  // namespace labyrinth
