#pragma once
// The other tween kinds: a graphic's colour, an image's fill amount and the local scale.
#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "ui/tween/TweenBase.h"

namespace ui {

// Without a UI graphic on the object there is no run.
class TweenColor : public TweenBase {
    ENGINE_COMPONENT(TweenColor)
public:
    TweenColor() = default;
    TweenColor(const TweenColor& o) : TweenBase(o), from(o.from), to(o.to) {}

    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
    void OnReset() override;

private:
    std::shared_ptr<engine::Graphic> graphic();
    std::weak_ptr<engine::Graphic> m_graphic;
};

// The image is added when missing.
class TweenFillAmount : public TweenBase {
    ENGINE_COMPONENT(TweenFillAmount)
public:
    TweenFillAmount() = default;
    TweenFillAmount(const TweenFillAmount& o) : TweenBase(o), from(o.from), to(o.to) {}

    float from = 0.0f;
    float to = 1.0f;

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
    void OnReset() override;

private:
    std::shared_ptr<engine::Image> image();
    std::weak_ptr<engine::Image> m_image;
};

class TweenScale : public TweenBase {
    ENGINE_COMPONENT(TweenScale)
public:
    TweenScale() = default;
    TweenScale(const TweenScale& o) : TweenBase(o), from(o.from), to(o.to), startVisible(o.startVisible) {}

    engine::Vector3 from;
    engine::Vector3 to;
    bool startVisible = true;
    int32_t resetType() const override { return RESET_SCALE; }

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
};

}  // namespace ui
