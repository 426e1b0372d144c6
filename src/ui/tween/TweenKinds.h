#pragma once
// The other tween kinds: a graphic's colour, an image's fill amount, the anchored position, the rotation, the
// local scale and the rectangle's size.
#include <memory>

#include "engine/scene/ComponentFields.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "ui/tween/TweenBase.h"

namespace ui {

// Without a UI graphic on the object there is no run.
class TweenColor : public TweenBase {
    ENGINE_COMPONENT(TweenColor)
public:
    TweenColor() = default;
    TweenColor(const TweenColor& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenColor::from);
        v("to", &TweenColor::to);
    }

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
    TweenFillAmount(const TweenFillAmount& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenFillAmount::from);
        v("to", &TweenFillAmount::to);
    }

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
    TweenScale(const TweenScale& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenScale::from);
        v("to", &TweenScale::to);
        v("startVisible", &TweenScale::startVisible);
    }

    engine::Vector3 from;
    engine::Vector3 to;
    bool startVisible = true;
    int32_t resetType() const override { return RESET_SCALE; }

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
};

// No rectangle (before the start step, or a plain transform) or both axes locked: no run.
class TweenPosition : public TweenBase {
    ENGINE_COMPONENT(TweenPosition)
public:
    TweenPosition() = default;
    TweenPosition(const TweenPosition& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenPosition::from);
        v("to", &TweenPosition::to);
        v("toAsAdditive", &TweenPosition::toAsAdditive);
        v("lockX", &TweenPosition::lockX);
        v("lockY", &TweenPosition::lockY);
    }

    engine::Vector2 from;
    engine::Vector2 to;
    // `to` is an offset from `from`.
    bool toAsAdditive = false;
    bool lockX = false;
    bool lockY = false;
    int32_t resetType() const override { return RESET_POSITION; }

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
};

// Always from `from` forward (or `to` backward), the shortest way round.
class TweenRotation : public TweenBase {
    ENGINE_COMPONENT(TweenRotation)
public:
    TweenRotation() = default;
    TweenRotation(const TweenRotation& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenRotation::from);
        v("to", &TweenRotation::to);
        v("useWorldSpace", &TweenRotation::useWorldSpace);
    }

    engine::Vector3 from;
    engine::Vector3 to;
    bool useWorldSpace = false;
    int32_t resetType() const override { return RESET_ROTATION; }

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
};

// Sizes the rectangle on both axes with its current anchors; no rectangle, no run.
class TweenSize : public TweenBase {
    ENGINE_COMPONENT(TweenSize)
public:
    TweenSize() = default;
    TweenSize(const TweenSize& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenSize::from);
        v("to", &TweenSize::to);
        v("toAsAdditive", &TweenSize::toAsAdditive);
    }

    engine::Vector2 from;
    engine::Vector2 to;
    bool toAsAdditive = false;
    int32_t resetType() const override { return RESET_SIZE; }
    void SetAnchoredSize(engine::Vector2 size);
    engine::Vector2 now() const { return m_now; }

protected:
    std::shared_ptr<engine::Tween> OnTween() override;

private:
    engine::Vector2 m_now;
};

}  // namespace ui
