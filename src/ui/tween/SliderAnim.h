#pragma once
// Progress bars whose value runs past one whole bar (level 3 at 40 % is 3.4): the bar shows the fraction and each
// whole unit passed is reported. Handles put a value on a slider or an image's fill amount; the driver
// (SliderAnimControlCenter) moves a handle over time in the fixed step; PreviewSlider animates a current bar and
// a preview of the value to come together.
//
// Handles and PreviewSlider are reference objects: hold them in shared_ptrs (PreviewSlider's listener finds its
// owner through a weak reference).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace ui {

// A whole unit of value that a bar reached.
using AnimToInteger = engine::UIEvent<int32_t>;

class ISliderHandle {
public:
    virtual ~ISliderHandle() = default;
    // The transform of the bar's object; null without one.
    virtual std::shared_ptr<engine::Transform> Root() const = 0;
    virtual float SliderValue() const = 0;
    virtual void SliderValue(float value) = 0;
    // Null unless made with a listener.
    virtual std::shared_ptr<AnimToInteger> OnAnimToInteger() const = 0;
};

class ISliderAnimControl {
public:
    virtual ~ISliderAnimControl() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void StartPlay() = 0;
    virtual void Interrupt() = 0;
};

// The value's fraction in [0, 1): 1 gives 0, negative values wrap upwards.
float Fraction01(float value);

// Shows the fraction of the value on a slider.
class SliderAnim : public ISliderHandle {
public:
    explicit SliderAnim(std::shared_ptr<engine::Slider> slider);
    SliderAnim(std::shared_ptr<engine::Slider> slider, AnimToInteger::Fn onInteger);

    std::shared_ptr<engine::Slider> slider;

    std::shared_ptr<engine::Transform> Root() const override;
    float SliderValue() const override;
    void SliderValue(float value) override;
    std::shared_ptr<AnimToInteger> OnAnimToInteger() const override { return event_; }

protected:
    std::shared_ptr<engine::Slider> live() const;

private:
    std::shared_ptr<AnimToInteger> event_;
};

// As SliderAnim, but a whole value above 1 shows a full bar (Repeat01).
class SliderAnim2 : public SliderAnim {
public:
    using SliderAnim::SliderAnim;
    using SliderAnim::SliderValue;
    void SliderValue(float value) override;
};

// Shows the fraction of the value as an image's fill amount.
class ImageSliderAnim : public ISliderHandle {
public:
    explicit ImageSliderAnim(std::shared_ptr<engine::Image> image);
    ImageSliderAnim(std::shared_ptr<engine::Image> image, AnimToInteger::Fn onInteger);

    std::shared_ptr<engine::Image> image;

    std::shared_ptr<engine::Transform> Root() const override;
    float SliderValue() const override;
    void SliderValue(float value) override;
    std::shared_ptr<AnimToInteger> OnAnimToInteger() const override { return event_; }

protected:
    std::shared_ptr<engine::Image> live() const;

private:
    std::shared_ptr<AnimToInteger> event_;
};

class ImageSliderAnim2 : public ImageSliderAnim {
public:
    using ImageSliderAnim::ImageSliderAnim;
    using ImageSliderAnim::SliderValue;
    void SliderValue(float value) override;
};

// The driver of one bar, on the bar's own object. It advances in the fixed step; `value` carries over between
// runs, so a run's first step reports a whole unit when it differs from the last value shown.
class SliderAnimControlCenter : public engine::Component, public ISliderAnimControl {
    ENGINE_COMPONENT(SliderAnimControlCenter)
public:
    using EndCallback = std::function<void()>;

    SliderAnimControlCenter() = default;
    SliderAnimControlCenter(const SliderAnimControlCenter& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    // Set by Play, never by templates.
    template <class V>
    static void Fields(V& v) {
        v("duration", &SliderAnimControlCenter::duration, engine::kNotInTemplate);
        v("sliderRange", &SliderAnimControlCenter::sliderRange, engine::kNotInTemplate);
    }

    // Moves the handle from start to end over duration seconds of fixed steps. Null (nothing started) when the
    // handle or its root is missing or destroyed. A run in progress on the same bar is replaced and its end
    // callback never runs.
    static std::shared_ptr<ISliderAnimControl> Play(const std::shared_ptr<ISliderHandle>& handle, float start,
                                                    float end, float duration, EndCallback onEnd = {});
    // Play with duration |end - start| x unitTime (the time of one whole unit).
    static std::shared_ptr<ISliderAnimControl> PlayUniformSpeed(const std::shared_ptr<ISliderHandle>& handle,
                                                                float start, float end, float unitTime,
                                                                EndCallback onEnd = {});
    // Values up to 1 unchanged (negatives too); above, the fraction, a whole value giving 1.
    static float Repeat01(float value);

    float duration = 0.0f;
    std::shared_ptr<ISliderHandle> handle;
    EndCallback onAnimEnd;
    engine::Vector2 sliderRange;  // x start, y end
    float timer = 0.0f;
    float value = 0.0f;

    void SetHandle(std::shared_ptr<ISliderHandle> h) { handle = std::move(h); }
    bool IsPlaying() const override { return playing_; }
    void StartPlay() override;
    void Pause() override;
    void Resume() override;
    // Completes at once without moving the bar further.
    void Stop() override;
    // Stops where it is; the end callback is dropped unrun.
    void Interrupt() override;

    void FixedUpdate() override;

private:
    void Complete();
    bool playing_ = false;
};

// A current bar and a preview of the value to come.
class PreviewSlider : public std::enable_shared_from_this<PreviewSlider> {
public:
    using EndCallback = SliderAnimControlCenter::EndCallback;

    PreviewSlider(std::shared_ptr<ISliderHandle> current, std::shared_ptr<ISliderHandle> preview);

    std::shared_ptr<ISliderHandle> currentHandle;
    std::shared_ptr<ISliderHandle> previewHandle;
    float currentValue = 0.0f;
    float previewValue = 0.0f;
    std::shared_ptr<ISliderAnimControl> currentAnim;
    std::shared_ptr<ISliderAnimControl> previewAnim;

    void SetCurrent(float v);
    void SetCurrentAnim(float v, float duration, EndCallback onEnd = {});
    void SetCurrentUniformAnim(float v, float unitTime, EndCallback onEnd = {});
    void SetPreview(float v);
    void SetPreviewAnim(float v, float duration, EndCallback onEnd = {});
    void SetPreviewUniformAnim(float v, float unitTime, EndCallback onEnd = {});
    // Fills the current bar up to v; when it reaches v's whole unit the preview drops to v's remaining fraction.
    // A current handle without a whole-unit event only animates.
    void PlayUniformAnimToPreview(float v, float unitTime, EndCallback onEnd = {});
    void Interrupt();
    void Pause();
    void Resume();

private:
    float PreviewTarget(float v) const;
};

class PreviewSliderMono : public engine::Component {
    ENGINE_COMPONENT(PreviewSliderMono)
public:
    PreviewSliderMono() = default;
    PreviewSliderMono(const PreviewSliderMono& o) : Component(o) {}

    std::shared_ptr<PreviewSlider> Handle;
    void Init(std::shared_ptr<ISliderHandle> current, std::shared_ptr<ISliderHandle> preview);
    void OnDisable() override;
};

}  // namespace ui
