/*
 * Moves or turns a transform over time from a component on the target's own object. Start finds or
 * adds that component, stores the run's settings and calls Play, which rewinds the timer and
 * enables it. Each Update then advances the timer and lets OnTween apply the pose for that time.
 * Starting again on the same object reuses the component and so replaces its run.
 */
#include "ui/tween/Tween3D.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace ui {

void TweenBase3D::Play() {
    timer = 0.0f;
    OnPlay();
    SetEnabled(true);
}

void TweenBase3D::Update() {
    // Tested before the timer advances, so OnTween also sees a time past the end. With duration
    // 0.5 and frames of 0.25 s the timer reaches 0.5, then 0.75, and the Update after that
    // switches the component off.
    if (timer > duration) {
        SetEnabled(false);
        return;
    }
    timer += engine::Time::deltaTime();
    OnTween();
}

std::shared_ptr<TweenPosition3D> TweenPosition3D::Start(const std::shared_ptr<engine::Transform>& target,
                                                        float duration, engine::Vector3 form, engine::Vector3 to,
                                                        float radian) {
    auto go = target ? target->gameObject() : nullptr;
    if (!go) return nullptr;
    auto tw = go->GetOrAddComponent<TweenPosition3D>();
    tw->target = target;
    tw->duration = duration;
    // The keys lie at 0 and at duration, in seconds, so OnTween evaluates the curves with the raw
    // timer and not with a 0 to 1 ratio.
    auto curve = [&](float a, float b) {
        return engine::AnimationCurve(
            {engine::Keyframe(0.0f, a, radian, radian), engine::Keyframe(duration, b, radian, radian)});
    };
    tw->xCurve = curve(form.x, to.x);
    tw->yCurve = curve(form.y, to.y);
    tw->zCurve = curve(form.z, to.z);
    tw->Play();
    return tw;
}

void TweenPosition3D::OnTween() {
    if (auto t = target.lock())
        t->SetPosition({xCurve.Evaluate(timer), yCurve.Evaluate(timer), zCurve.Evaluate(timer)});
}

std::shared_ptr<TweenRotation3D> TweenRotation3D::Start(const std::shared_ptr<engine::Transform>& target,
                                                        engine::Vector3 form, engine::Vector3 to, float duration,
                                                        std::function<void()> onComplete) {
    auto go = target ? target->gameObject() : nullptr;
    if (!go) return nullptr;
    auto tw = go->GetOrAddComponent<TweenRotation3D>();
    tw->target = target;
    tw->form = form;
    tw->to = to;
    tw->duration = duration;
    tw->Play();
    // Play itself does not call OnTween, so a callback left from an earlier run cannot fire before
    // this assignment.
    tw->mOnComplete = std::move(onComplete);
    return tw;
}

void TweenRotation3D::OnTween() {
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(timer / duration) : 1.0f;
    // Each angle is interpolated on its own, without seeking the shorter way round: 350 to 10
    // passes 180 at half time.
    const engine::Vector3 e{form.x + (to.x - form.x) * t, form.y + (to.y - form.y) * t, form.z + (to.z - form.z) * t};
    if (auto tr = target.lock()) tr->SetLocalRotation(engine::Quaternion::Euler(e));
    // Once per play: a timer that lands exactly on the duration would otherwise complete twice.
    if (timer < duration) m_completed = false;  // a caller wound the timer back by hand
    if (timer >= duration && !m_completed && mOnComplete) {
        // Set before the call, so that a Play made by the callback can clear it for the next run.
        m_completed = true;
        mOnComplete();
    }
}

}  // namespace ui
