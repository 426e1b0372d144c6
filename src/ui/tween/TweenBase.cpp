/*
 * Holds the life cycle shared by the tween components: a derived OnTween builds the run, and Tween
 * configures it, keeps it in m_t and raises onStart. Start records the object's initial layout
 * before any automatic run, and OnReset restores it. Enabling and disabling the object resumes,
 * pauses, restarts or resets the run, depending on autoStart, oneShot and m_paused.
 */
#include "ui/tween/TweenBase.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

TweenBase::TweenBase(const TweenBase& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }

void TweenBase::duration(float value) {
    if (value == m_duration) return;
    m_duration = value;
    // A run takes its length when it is made, so a playing loop has to be restarted, forwards;
    // otherwise the new duration waits for the next Tween.
    if (loop && m_t && m_t->IsPlaying()) Tween(true);
}

void TweenBase::ease(engine::Ease value) {
    if (value == m_ease) return;
    m_ease = value;
    if (loop) SetEase(m_t);
}

void TweenBase::timeScale(float value) {
    if (value == m_timeScale) return;
    m_timeScale = value;
    if (m_t) m_t->SetSpeed(value);
}

void TweenBase::Tween(bool forward) {
    m_paused = false;
    m_forward = forward;
    if (m_t) m_t->Kill(false);
    m_t = nullptr;
    // The start value may activate the object (startVisible); that activation must not replay
    // the tween inside this play, or two runs would go on with every event raised twice.
    m_starting = true;
    // Clears the flag on every way out, including an exception from OnTween or from a listener.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_starting};
    m_t = OnTween();
    SetTweener(m_t);
    onStart.Invoke(m_forward);
}

void TweenBase::PlayComplete(bool forward) {
    Tween(forward);
    if (!m_t) return;
    // The local pointer keeps this run alive while completion listeners may replace m_t.
    auto run = m_t;
    run->Complete();
    run->Kill(false);
    // The completion may have started another run; only this one is dropped.
    if (m_t == run) m_t = nullptr;
}

// m_paused records a pause the caller asked for. OnDisable pauses the run without setting it,
// which is how OnEnable knows whether to resume.
void TweenBase::Pause() {
    m_paused = true;
    if (m_t) m_t->Pause();
}

void TweenBase::Resum() {
    m_paused = false;
    if (m_t) m_t->Play();
}

void TweenBase::PauseResum(bool pause) {
    m_paused = pause;
    if (!m_t) return;
    if (pause) m_t->Pause();
    else m_t->Play();
}

void TweenBase::TogglePause() {
    m_paused = !m_paused;
    if (m_t) m_t->TogglePause();
}

void TweenBase::Kill(bool reset) {
    m_paused = false;
    if (m_t) m_t->Kill(false);
    m_t = nullptr;
    if (reset) OnReset();
}

void TweenBase::SetEase(const std::shared_ptr<engine::Tween>& run) {
    if (!run) return;
    // With no ease set, the curve is used if it has keys, else the run is linear.
    if (m_ease == engine::Ease::Unset) {
        if (curve.length() > 0) run->SetEase(curve);
        else run->SetEase(engine::Ease::Linear);
        return;
    }
    run->SetEase(m_ease);
}

std::shared_ptr<engine::Tween> TweenBase::SetTweener(const std::shared_ptr<engine::Tween>& run) {
    if (!run) return nullptr;
    SetEase(run);
    run->SetSpeed(m_timeScale);
    run->SetLoops(loopCount, loopType);
    run->SetDelay(delayStart);
    run->SetUpdate(ignoreTimeScale);
    // The run's callback holds the component weakly, so a run does not keep its component alive.
    std::weak_ptr<engine::Component> self = shared_from_this();
    run->OnComplete([self] {
        if (auto c = self.lock()) static_cast<TweenBase&>(*c).OnComplete();
    });
    return run;
}

void TweenBase::OnComplete() {
    m_paused = false;
    onComplete.Invoke(m_forward);
}

void TweenBase::OnReset() {
    // Only the parts whose bits are set go back, to the values Start recorded, so a reset relies
    // on Start having run.
    const int32_t mask = resetType();
    if (mask == 0) return;
    if (auto rc = m_rc.lock()) {
        if (mask & RESET_POSITION) rc->SetAnchoredPosition(m_startPosition);
        if (mask & RESET_SIZE) {
            rc->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, m_startSize.x);
            rc->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, m_startSize.y);
        }
    }
    auto t = transform();
    if (!t) return;
    if (mask & RESET_ROTATION) t->SetLocalEulerAngles(m_startRotation);
    if (mask & RESET_SCALE) t->SetLocalScale(m_startScale);
}

std::shared_ptr<engine::Tween> TweenBase::MakeRun(engine::Tween::Setter set) {
    return engine::Tween::To(m_duration, std::move(set), std::weak_ptr<const engine::Object>(shared_from_this()));
}

void TweenBase::OnEnable() {
    // This activation came from the run being started, so only the first-enable mark is cleared.
    if (m_starting) {
        m_firstEnable = false;
        return;
    }
    if (!m_t) {
        // The first enable is left to Start, which must record the layout before a run changes it.
        // Later enables start afresh if OnDisable dropped the run.
        if (autoStart && !oneShot && !m_firstEnable) Tween(true);
    } else if (!m_paused) {
        m_t->Play();
    }
    m_firstEnable = false;
}

void TweenBase::Start() {
    auto go = gameObject();
    auto rc = go ? go->rectTransform() : nullptr;
    m_rc = rc;
    m_startPosition = rc ? rc->anchoredPosition() : engine::Vector2{};
    m_startSize = rc ? rc->rect().size() : engine::Vector2{};
    if (auto t = transform()) {
        m_startRotation = t->localEulerAngles();
        m_startScale = t->localScale();
    }
    if (autoStart) Tween(true);
}

void TweenBase::OnDisable() {
    if (!m_t) return;
    auto go = gameObject();
    if (!oneShot && go && !go->activeInHierarchy()) {
        // Dropping the run leaves m_t null, which makes the next OnEnable start a new one.
        if (autoStart) {
            m_t->Kill(false);
            m_t = nullptr;
        }
        OnReset();
        return;
    }
    // Reached when the object is still active and only the component was disabled, or for oneShot;
    // the run keeps its place.
    m_t->Pause();
}

void TweenBase::OnDestroy() {
    onStart.RemoveAllListeners();
    onComplete.RemoveAllListeners();
}

}  // namespace ui
