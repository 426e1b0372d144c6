/*
 * Moves small visual effects in two ways. The eye, its blur and the bobbing arrow hand their
 * motion to a tween, kept as a member and killed before it is replaced; the others take one step
 * per frame or drag event. Tween callbacks lock weak references on every step, so a run neither
 * keeps its object alive nor touches one that is gone. Start positions and axes are captured once
 * in Awake or Start, and the later steps build on them.
 */
#include "ui/tween/MotionWidgets.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"

namespace ui {

namespace {

void KillRun(std::shared_ptr<engine::Tween>& run) {
    if (run) run->Kill(false);
    run.reset();
}

// Gives 0 for a curve without keys, where back() would be undefined; PlayMatTween takes 0 as
// nothing to run.
float LastKeyTime(const engine::AnimationCurve& curve) { return curve.length() > 0 ? curve.keys().back().time : 0.0f; }

}  // namespace

// --- eye mask and tween -----------------------------------------------------------------------------------------

void UIEyeMask::maskRage(float value) {
    if (value == m_maskRage) return;
    m_maskRage = std::clamp(value, 0.0f, 1.0f);
    UpdateMask();
}

void UIEyeMask::UpdateMask() {
    if (material) material->SetFloat(_Rage, m_maskRage);
}

void UIEyeTween::Awake() {
    auto go = gameObject();
    if (go) m_eyeComponent = go->GetComponentInChildren<UIEyeMask>(false);
    if (m_eyeComponent.expired()) core::Logger::LogError("UIEyeMask component is null");
}

void UIEyeTween::PlayAnim() {
    const float duration = curve.length() > 0 ? LastKeyTime(curve) : 0.1f;
    auto mask = eyeMask();
    if (!engine::Live(mask)) return;
    KillRun(m_t);
    mask->maskRage(0.0f);
    std::weak_ptr<UIEyeMask> weakMask = mask;
    std::weak_ptr<Component> self = weak_from_this();
    m_t = engine::Tween::To(
        duration,
        [weakMask](float p) {
            // A curve that overshoots can push p outside 0..1; maskRage clamps it.
            if (auto m = weakMask.lock()) m->maskRage(p);
        },
        weak_from_this());
    m_t->SetEase(curve).OnComplete([self] {
        auto me = std::static_pointer_cast<UIEyeTween>(self.lock());
        if (me && me->onComplete) me->onComplete();
    });
}

void UIEyeTween::PlayMatTween(std::shared_ptr<engine::Material> mat) {
    gaussMat = std::move(mat);
    // The old blur stops even when the checks below start no new one, and gaussMat holds the new
    // material either way.
    KillRun(m_gaussTween);
    const float duration = LastKeyTime(gaussCurve);
    if (gaussCurve.length() == 0 || duration == 0.0f || !gaussMat || !gaussMat->HasProperty(BLUR_PARAMETER_NAME))
        return;
    gaussMat->SetFloat(BLUR_PARAMETER_NAME, gaussBeginValue);
    const float from = gaussBeginValue, to = gaussEndValue;
    std::weak_ptr<engine::Material> weakMat = gaussMat;
    m_gaussTween = engine::Tween::To(
        duration,
        [weakMat, from, to](float p) {
            if (auto m = weakMat.lock()) m->SetFloat(BLUR_PARAMETER_NAME, from + (to - from) * p);
        },
        weak_from_this());
    m_gaussTween->SetEase(gaussCurve);
}

void UIEyeTween::OnDestroy() {
    KillRun(m_t);
    KillRun(m_gaussTween);
}

// --- motion -----------------------------------------------------------------------------------------------------

void ArrowLoopAnim::Awake() {
    // Taken once, at rest: with y 100 and delta 20 the arrow bobs between 100 and 80. Changing
    // delta later does not move m_destinationPos.
    m_originalPos = transform()->localPosition();
    m_destinationPos = m_originalPos - engine::Vector3(0.0f, delta, 0.0f);
}

void ArrowLoopAnim::OnEnable() {
    KillRun(run_);
    std::weak_ptr<engine::Transform> t = transform();
    const engine::Vector3 from = transform()->localPosition(), to = m_destinationPos;
    // The tweening library's default ease.
    run_ = engine::Tween::To(
        totalDuraction,
        [t, from, to](float p) {
            if (auto tr = t.lock()) tr->SetLocalPosition(from + (to - from) * p);
        },
        weak_from_this());
    run_->SetEase(engine::Ease::OutQuad).SetLoops(-1, engine::LoopType::Yoyo);
}

void ArrowLoopAnim::OnDisable() {
    // OnEnable starts from the current position, so without this return a re-enabled arrow would
    // bob from wherever it had stopped.
    transform()->SetLocalPosition(m_originalPos);
    KillRun(run_);
}

void CircularMap::Start() {
    if (maplist.empty() || !maplist.front() || !maplist.back()) return;
    // The fixed 40 is the gap behind the first piece, so a strip spaced 40 apart stays even:
    // pieces at z 0, 40 and 80 give front -40 and last 80.
    front = maplist.front()->localPosition() + engine::Vector3(0.0f, 0.0f, -40.0f);
    targetPos = engine::Vector3(front.x, front.y, 0.0f);
    last = maplist.back()->localPosition();
}

void CircularMap::MapMove() {
    const float step = speed * engine::Time::deltaTime();
    for (const auto& piece : maplist) {
        if (!engine::Live(piece)) continue;
        const engine::Vector3 p = piece->localPosition();
        if (p.z >= last.z) {
            // The overshoot is carried over to keep the spacing: with front -40 and last 80, a
            // piece at 81 goes to -39 and then still takes this frame's step.
            const float z = front.z + (p.z - last.z);
            targetPos.z = z;
            piece->SetLocalPosition(engine::Vector3(targetPos.x, targetPos.y, z));
        }
        piece->Translate(engine::Vector3(0.0f, 0.0f, step), engine::Space::World);
    }
}

void CircularMap::OnCloned(const engine::CloneMap& map) {
    for (auto& piece : maplist) map.Remap(piece);
}

void emojiController::Start() {
    // Playback runs from the list's last sprite to its first: a, b, c show as c, b, a. From here
    // on, indices count in this reversed order.
    std::reverse(ImageSprite.begin(), ImageSprite.end());
    if (auto rect = std::dynamic_pointer_cast<engine::RectTransform>(transform())) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    img = GetComponent<engine::Image>();
    if (AutoPlay) {
        IS_Play();
    } else {
        IsPlaying = false;
    }
}

void emojiController::SetPrite(int32_t index) {
    if (img && index >= 0 && index < static_cast<int32_t>(ImageSprite.size())) img->SetSprite(ImageSprite[index]);
}

void emojiController::IS_Play() {
    IsPlaying = true;
    imageFrame = 0;
    SetPrite(0);
}

void emojiController::Stop() {
    imageFrame = 0;
    SetPrite(0);
    IsPlaying = false;
}

void emojiController::Update() {
    if (!IsPlaying || ImageSprite.size() < 2) return;
    m_Delta += engine::Time::deltaTime();
    // At 6 FPS a sprite stays until more than 1/6 s has gathered. The excess is dropped, so one
    // Update advances by one sprite at most.
    if (m_Delta <= 1.0f / FPS) return;
    m_Delta = 0.0f;
    ++imageFrame;
    if (imageFrame >= static_cast<int32_t>(ImageSprite.size())) imageFrame = 0;
    SetPrite(imageFrame);
}

void SelfRotate::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(engine::Vector3(x * dt, y * dt, z * dt), engine::Space::Self);
}

void RotateOnDrop::OnDrag(engine::PointerEventData& eventData) {
    if (!engine::Live(target)) return;
    // A drag of 10 to the right at speed 1 gives -5 degrees. Multiplying from the left keeps the
    // axis the parent's up even when the target itself is tilted.
    const float degrees = eventData.delta.x * -0.5f * speed;
    target->SetLocalRotation(engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * target->localRotation());
}

void WeaponRotation::Start() {
    const auto& g = boot::GeneralConfigInfo::defaultConfig();
    speed = g ? g->rotationSpeed : 0.0f;
    // The axis is fixed here, while Update reads type again each frame for the space, so type has
    // to be set before Start.
    target = type == kCloth ? engine::Vector3::up() : (g ? g->aroundTarget : engine::Vector3());
}

void WeaponRotation::Update() {
    transform()->Rotate(target, speed * engine::Time::deltaTime(),
                        type == kCloth ? engine::Space::World : engine::Space::Self);
}

// The offset is the follower's own world position at this moment, not its distance to the target:
// taken at (0, 2, 0), it puts the follower at (5, 2, 0) for a target at (5, 0, 0).
void SimpleSyncPos::OnStart() { offset = transform()->position(); }

void SimpleSyncPos::Step() {
    auto self = gameObject();
    if (!self) return;
    if (!engine::Live(syncTarget)) {
        syncTarget.reset();
        // With syncState the children go when the target is no longer live; the follower itself
        // stays.
        if (syncState) {
            const auto children = self->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
        }
        return;
    }
    if (syncPosition) transform()->SetPosition(syncTarget->position() + offset);
    if (syncRotation) transform()->SetRotation(syncTarget->rotation());
    if (syncState) {
        auto targetObject = syncTarget->gameObject();
        const bool visible = targetObject && targetObject->activeInHierarchy();
        // Children are switched only on a change. m_oldVisible starts false, so a target hidden
        // from the outset leaves them as they are until it has been visible once.
        if (visible != m_oldVisible) {
            m_oldVisible = visible;
            for (const auto& child : self->children()) child->SetActive(visible);
        }
    }
}

}  // namespace ui
