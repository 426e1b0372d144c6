/*
 * Moves progress bars whose value counts whole bars plus a fraction, from a start to an end over
 * time. Play puts a driver component on the bar's own object, fills in its run and enables it.
 * FixedUpdate then computes the value, reports a newly entered whole unit through the handle's
 * event and passes the raw value on to the handle, which cuts it down to what the bar can show.
 * PreviewSlider keeps the logical values of two bars, starts runs on them, and uses the current
 * bar's event to switch the preview over.
 */
#include "ui/tween/SliderAnim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Clock.h"

namespace ui {

namespace {

// Only the constructors that take a listener create the event. Elsewhere it stays null, which
// FixedUpdate and PlayUniformAnimToPreview both test for.
std::shared_ptr<AnimToInteger> EventWith(AnimToInteger::Fn onInteger) {
    auto event = std::make_shared<AnimToInteger>();
    event->AddListener(std::move(onInteger));
    return event;
}

template <class T>
std::shared_ptr<engine::Transform> RootOf(const std::shared_ptr<T>& widget) {
    return engine::Live(widget) ? widget->transform() : nullptr;
}

}  // namespace

float Fraction01(float value) { return value - std::floor(value); }

SliderAnim::SliderAnim(std::shared_ptr<engine::Slider> s) : slider(std::move(s)) {}
SliderAnim::SliderAnim(std::shared_ptr<engine::Slider> s, AnimToInteger::Fn onInteger)
    : slider(std::move(s)), event_(EventWith(std::move(onInteger))) {}

std::shared_ptr<engine::Slider> SliderAnim::live() const { return engine::Live(slider) ? slider : nullptr; }
std::shared_ptr<engine::Transform> SliderAnim::Root() const { return RootOf(slider); }
float SliderAnim::SliderValue() const {
    auto s = live();
    return s ? s->value() : 0.0f;
}
void SliderAnim::SliderValue(float value) {
    if (auto s = live()) s->SetValue(Fraction01(value));
}
// 2.0 shows as 1 here, where SliderAnim shows 0. A negative value is passed on unchanged, while
// SliderAnim wraps it: -0.25 becomes 0.75.
void SliderAnim2::SliderValue(float value) {
    if (auto s = live()) s->SetValue(SliderAnimControlCenter::Repeat01(value));
}

ImageSliderAnim::ImageSliderAnim(std::shared_ptr<engine::Image> i) : image(std::move(i)) {}
ImageSliderAnim::ImageSliderAnim(std::shared_ptr<engine::Image> i, AnimToInteger::Fn onInteger)
    : image(std::move(i)), event_(EventWith(std::move(onInteger))) {}

std::shared_ptr<engine::Image> ImageSliderAnim::live() const { return engine::Live(image) ? image : nullptr; }
std::shared_ptr<engine::Transform> ImageSliderAnim::Root() const { return RootOf(image); }
float ImageSliderAnim::SliderValue() const {
    auto i = live();
    return i ? i->fillAmount() : 0.0f;
}
void ImageSliderAnim::SliderValue(float value) {
    if (auto i = live()) i->SetFillAmount(Fraction01(value));
}
void ImageSliderAnim2::SliderValue(float value) {
    if (auto i = live()) i->SetFillAmount(SliderAnimControlCenter::Repeat01(value));
}

// --- driver -----------------------------------------------------------------------------------------------------

float SliderAnimControlCenter::Repeat01(float value) {
    if (value <= 1.0f) return value;
    const float f = value - std::floor(value);
    // No positive float is below denorm_min, so the test holds only for a zero fraction: 2.0
    // leaves 0 and returns 1, while 3.4 returns about 0.4.
    return f < std::numeric_limits<float>::denorm_min() ? 1.0f : f;
}

std::shared_ptr<ISliderAnimControl> SliderAnimControlCenter::Play(const std::shared_ptr<ISliderHandle>& handle,
                                                                  float start, float end, float duration,
                                                                  EndCallback onEnd) {
    if (!handle) return nullptr;
    auto root = handle->Root();
    if (!engine::Live(root)) return nullptr;
    auto go = root->gameObject();
    if (!engine::Live(go)) return nullptr;
    // An object holds one driver, so playing again on the same bar returns the same component. A
    // control kept from an earlier run therefore steers the new one.
    auto center = go->GetOrAddComponent<SliderAnimControlCenter>();
    center->handle = handle;
    center->duration = duration;
    center->sliderRange = engine::Vector2(start, end);
    center->onAnimEnd = std::move(onEnd);
    center->StartPlay();
    return center;
}

std::shared_ptr<ISliderAnimControl> SliderAnimControlCenter::PlayUniformSpeed(
    const std::shared_ptr<ISliderHandle>& handle, float start, float end, float unitTime, EndCallback onEnd) {
    // Going from 2.8 to 3.4 at 0.5 s per unit takes 0.3 s; falling values take as long as rising
    // ones. With equal ends the duration is 0 and the run completes on its first fixed step.
    return Play(handle, start, end, std::fabs(end - start) * unitTime, std::move(onEnd));
}

void SliderAnimControlCenter::StartPlay() {
    SetEnabled(true);
    playing_ = true;
    timer = 0.0f;
}

// The timer keeps its place, so Resume continues from the same point; StartPlay is what rewinds
// it.
void SliderAnimControlCenter::Pause() {
    playing_ = false;
    SetEnabled(false);
}

void SliderAnimControlCenter::Resume() {
    playing_ = true;
    SetEnabled(true);
}

void SliderAnimControlCenter::Stop() { Complete(); }

void SliderAnimControlCenter::Interrupt() {
    playing_ = false;
    SetEnabled(false);
    onAnimEnd = nullptr;
}

void SliderAnimControlCenter::Complete() {
    playing_ = false;
    SetEnabled(false);
    // Taken out before it runs, so a callback that starts the next run keeps that run's callback.
    auto end = std::move(onAnimEnd);
    onAnimEnd = nullptr;
    if (end) end();
}

void SliderAnimControlCenter::FixedUpdate() {
    // Covers the component being enabled from outside while no run is playing.
    if (!playing_) {
        SetEnabled(false);
        return;
    }
    timer += engine::Time::fixedDeltaTime();
    // Without a positive duration the first step goes straight to the end value, and the check at
    // the bottom completes the run in that same step.
    const float t = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
    const float v = sliderRange.x + (sliderRange.y - sliderRange.x) * t;
    // Must compare before `value` is overwritten. Going from 2.9 to 3.1 reports 3, and falling
    // from 3.1 to 2.9 reports 2. A step that crosses several units reports just the one it lands
    // in.
    if (std::floor(v) != std::floor(value) && handle) {
        if (auto event = handle->OnAnimToInteger()) event->Invoke(static_cast<int32_t>(std::floor(v)));
    }
    value = v;
    if (handle) handle->SliderValue(v);
    // Comes after the handle got the final value, so the end callback finds the bar already at its
    // end.
    if (timer >= duration) Complete();
}

// --- current and preview ----------------------------------------------------------------------------------------

PreviewSlider::PreviewSlider(std::shared_ptr<ISliderHandle> current, std::shared_ptr<ISliderHandle> preview)
    : currentHandle(std::move(current)), previewHandle(std::move(preview)) {}

void PreviewSlider::SetCurrent(float v) {
    currentValue = v;
    if (currentHandle) currentHandle->SliderValue(Fraction01(v));
}

void PreviewSlider::SetCurrentAnim(float v, float duration, EndCallback onEnd) {
    // Play has to read currentValue before the next line replaces it. From then on currentValue
    // holds the target while the bar is still moving, so a following run starts from that target
    // and not from what the bar shows.
    currentAnim = SliderAnimControlCenter::Play(currentHandle, currentValue, v, duration, std::move(onEnd));
    currentValue = v;
}

void PreviewSlider::SetCurrentUniformAnim(float v, float unitTime, EndCallback onEnd) {
    currentAnim = SliderAnimControlCenter::PlayUniformSpeed(currentHandle, currentValue, v, unitTime, std::move(onEnd));
    currentValue = v;
}

void PreviewSlider::SetPreview(float v) {
    if (previewHandle) previewHandle->SliderValue(SliderAnimControlCenter::Repeat01(v - currentValue));
    previewValue = v;
}

// Measures v from the bottom of the current bar's unit. With currentValue 2.8, a v of 2.9 gives
// 0.9, 3.4 gives 1.4 and is cut to a full bar, and 1.5 gives 0.
float PreviewSlider::PreviewTarget(float v) const { return std::clamp(v - std::floor(currentValue), 0.0f, 1.0f); }

void PreviewSlider::SetPreviewAnim(float v, float duration, EndCallback onEnd) {
    // Starts from what the bar shows, because previewValue counts whole units and is no position
    // on the bar.
    const float from = previewHandle ? previewHandle->SliderValue() : 0.0f;
    previewAnim = SliderAnimControlCenter::Play(previewHandle, from, PreviewTarget(v), duration, std::move(onEnd));
    previewValue = v;
}

void PreviewSlider::SetPreviewUniformAnim(float v, float unitTime, EndCallback onEnd) {
    const float from = previewHandle ? previewHandle->SliderValue() : 0.0f;
    previewAnim =
        SliderAnimControlCenter::PlayUniformSpeed(previewHandle, from, PreviewTarget(v), unitTime, std::move(onEnd));
    previewValue = v;
}

void PreviewSlider::PlayUniformAnimToPreview(float v, float unitTime, EndCallback onEnd) {
    previewValue = v;
    auto event = currentHandle ? currentHandle->OnAnimToInteger() : nullptr;
    if (!event) {
        SetCurrentUniformAnim(previewValue, unitTime, std::move(onEnd));
        return;
    }
    // Weak, because this object holds the handle, the handle holds the event and the event holds
    // the listener; a strong pointer would close that circle and none of them would be freed.
    std::weak_ptr<PreviewSlider> self = weak_from_this();
    const auto token = event->AddListener([self](int32_t n) {
        auto me = self.lock();
        // previewValue is read when the event fires, not when the run starts. For a target of 3.4
        // the report of 3 sets the preview to 0.4, and reports of other units are ignored.
        if (!me || n != static_cast<int32_t>(std::floor(me->previewValue))) return;
        if (me->previewHandle) me->previewHandle->SliderValue(me->previewValue - static_cast<float>(n));
    });
    std::weak_ptr<AnimToInteger> weakEvent = event;
    // The listener goes before the caller's callback runs, so a further run started there does not
    // find this one still attached.
    SetCurrentUniformAnim(previewValue, unitTime, [weakEvent, token, end = std::move(onEnd)] {
        if (auto e = weakEvent.lock()) e->RemoveListener(token);
        if (end) end();
    });
}

void PreviewSlider::Interrupt() {
    if (currentAnim) currentAnim->Interrupt();
    if (previewAnim) previewAnim->Interrupt();
}

void PreviewSlider::Pause() {
    if (currentAnim) currentAnim->Pause();
    if (previewAnim) previewAnim->Pause();
}

void PreviewSlider::Resume() {
    if (currentAnim) currentAnim->Resume();
    if (previewAnim) previewAnim->Resume();
}

void PreviewSliderMono::Init(std::shared_ptr<ISliderHandle> current, std::shared_ptr<ISliderHandle> preview) {
    Handle = std::make_shared<PreviewSlider>(std::move(current), std::move(preview));
}

// The drivers sit on the bars' objects, so disabling this component would not in itself stop them.
void PreviewSliderMono::OnDisable() {
    if (Handle) Handle->Interrupt();
}

}  // namespace ui
