#pragma once
// Self-timed tweens of a scene transform: they advance each frame by themselves (scaled time) and switch
// themselves off once their time is past.
#include <functional>
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Transform.h"

namespace ui {

class TweenBase3D : public engine::Component {
public:
    std::weak_ptr<engine::Transform> target;
    float duration = 0.0f;
    float timer = 0.0f;

    // From the beginning again.
    void Play();
    void Update() override;

protected:
    TweenBase3D() = default;
    TweenBase3D(const TweenBase3D&) = default;
    virtual void OnTween() = 0;
    virtual void OnPlay() {}
};

class TweenPosition3D : public TweenBase3D {
    ENGINE_COMPONENT(TweenPosition3D)
public:
    TweenPosition3D() = default;
    TweenPosition3D(const TweenPosition3D&) = default;

    engine::AnimationCurve xCurve, yCurve, zCurve;

    // Moves `target` in world space from `form` to `to` over `duration`, each axis a two-key curve whose
    // tangents are `radian`.
    static std::shared_ptr<TweenPosition3D> Start(const std::shared_ptr<engine::Transform>& target, float duration,
                                                  engine::Vector3 form, engine::Vector3 to, float radian);

protected:
    void OnTween() override;
};

class TweenRotation3D : public TweenBase3D {
    ENGINE_COMPONENT(TweenRotation3D)
public:
    TweenRotation3D() = default;
    TweenRotation3D(const TweenRotation3D& o) : TweenBase3D(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("form", &TweenRotation3D::form);
        v("to", &TweenRotation3D::to);
    }

    engine::Vector3 form;
    engine::Vector3 to;
    std::function<void()> mOnComplete;

    static std::shared_ptr<TweenRotation3D> Start(const std::shared_ptr<engine::Transform>& target,
                                                  engine::Vector3 form, engine::Vector3 to, float duration,
                                                  std::function<void()> onComplete);

protected:
    void OnTween() override;
    void OnPlay() override { m_completed = false; }

private:
    bool m_completed = false;  // the callback ran in this play
};

}  // namespace ui
