#pragma once
// Small components that animate UI and scene objects on their own: the eye mask and its opening tween, and the
// one-purpose motion components (bobbing arrow, scrolling map strip, frame-by-frame emoji, spinner, drag-to-turn,
// weapon spinner, follower).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Material.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"

namespace ui {

// An image whose material's "_Rage" is the opening of the eye, 0..1.
class UIEyeMask : public engine::Image {
    ENGINE_COMPONENT(UIEyeMask)
public:
    static constexpr const char* _Rage = "_Rage";
    UIEyeMask() = default;
    UIEyeMask(const UIEyeMask&) = default;

    float maskRage() const { return m_maskRage; }
    // A value other than the stored one is clamped, stored and written to the material (compared before
    // clamping, so 1.5 twice writes twice).
    void maskRage(float value);
    void UpdateMask();

private:
    float m_maskRage = 0.0f;
};

class UIEyeTween : public engine::Component {
    ENGINE_COMPONENT(UIEyeTween)
public:
    static constexpr const char* BLUR_PARAMETER_NAME = "_Distortion";
    UIEyeTween() = default;
    UIEyeTween(const UIEyeTween& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("curve", &UIEyeTween::curve);
        v("gaussMat", &UIEyeTween::gaussMat, engine::kNotInTemplate);
        v("gaussBeginValue", &UIEyeTween::gaussBeginValue);
        v("gaussEndValue", &UIEyeTween::gaussEndValue);
        v("gaussCurve", &UIEyeTween::gaussCurve);
    }

    engine::AnimationCurve curve;  // the opening ease; its last key time is the duration
    std::function<void()> onComplete;
    std::shared_ptr<engine::Material> gaussMat;
    float gaussBeginValue = 8.0f;
    float gaussEndValue = 2.0f;
    engine::AnimationCurve gaussCurve;

    std::shared_ptr<UIEyeMask> eyeMask() const { return m_eyeComponent.lock(); }
    const std::shared_ptr<engine::Tween>& eyeRun() const { return m_t; }
    const std::shared_ptr<engine::Tween>& blurRun() const { return m_gaussTween; }

    // Opens the eye from 0 over the curve's length (0.1 s without keys; an empty curve eases linearly).
    void PlayAnim();
    // Runs the material's "_Distortion" from gaussBeginValue to gaussEndValue along gaussCurve.
    void PlayMatTween(std::shared_ptr<engine::Material> mat);

    void Awake() override;
    void Start() override { PlayAnim(); }
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Tween> m_t;
    std::weak_ptr<UIEyeMask> m_eyeComponent;
    std::shared_ptr<engine::Tween> m_gaussTween;
};

// Bobs down by `delta` and back, endlessly, while enabled.
class ArrowLoopAnim : public engine::Component {
    ENGINE_COMPONENT(ArrowLoopAnim)
public:
    ArrowLoopAnim() = default;
    ArrowLoopAnim(const ArrowLoopAnim& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("delta", &ArrowLoopAnim::delta);
        v("totalDuraction", &ArrowLoopAnim::totalDuraction);
    }

    engine::Vector3 m_originalPos;
    engine::Vector3 m_destinationPos;
    float delta = 20.0f;
    float totalDuraction = 0.4f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Tween> run_;
};

// Pieces travel along +z; one that reaches the last piece's start goes back 40 units before the first's start.
class CircularMap : public engine::Component {
    ENGINE_COMPONENT(CircularMap)
public:
    CircularMap() = default;
    CircularMap(const CircularMap& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("speed", &CircularMap::speed);
        v("maplist", &CircularMap::maplist, engine::kNotInTemplate);
    }

    float speed = 5.0f;
    std::vector<std::shared_ptr<engine::Transform>> maplist;
    engine::Vector3 front, last, targetPos;

    void Start() override;
    void Update() override { MapMove(); }
    void MapMove();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Frame-by-frame sprites at FPS frames a second.
class emojiController : public engine::Component {
    ENGINE_COMPONENT(emojiController)
public:
    emojiController() = default;
    emojiController(const emojiController& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("ImageSprite", &emojiController::ImageSprite, engine::kNotInTemplate);
        v("AutoPlay", &emojiController::AutoPlay);
        v("FPS", &emojiController::FPS);
    }

    std::shared_ptr<engine::Image> img;
    std::vector<std::shared_ptr<engine::Sprite>> ImageSprite;
    int32_t imageFrame = 0;
    float m_Delta = 0.0f;
    bool IsPlaying = false;
    bool AutoPlay = true;
    float FPS = 6.0f;

    void IS_Play();
    void NO_Play() { IsPlaying = false; }
    void Stop();
    // Shows sprite `index` of the list when the list has it.
    void SetPrite(int32_t index);

    void Start() override;
    void Update() override;
};

// Turns about its own axes by (x, y, z) degrees a second.
class SelfRotate : public engine::Component {
    ENGINE_COMPONENT(SelfRotate)
public:
    SelfRotate() = default;
    SelfRotate(const SelfRotate&) = default;
    template <class V>
    static void Fields(V& v) {
        v("x", &SelfRotate::x);
        v("y", &SelfRotate::y);
        v("z", &SelfRotate::z);
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    void Update() override;
};

// A horizontal drag turns the target about its parent's up axis, against the drag.
class RotateOnDrop : public engine::Component, public engine::IDragHandler {
    ENGINE_COMPONENT(RotateOnDrop)
public:
    RotateOnDrop() = default;
    RotateOnDrop(const RotateOnDrop&) = default;
    template <class V>
    static void Fields(V& v) {
        v("speed", &RotateOnDrop::speed);
    }
    std::shared_ptr<engine::Transform> target;
    float speed = 1.0f;
    void OnDrag(engine::PointerEventData& eventData) override;

protected:
    void OnCloned(const engine::CloneMap& map) override { map.Remap(target); }
};

// Spins weapon models: clothes about the world up axis, other kinds about the configured axis in their own space.
class WeaponRotation : public engine::Component {
    ENGINE_COMPONENT(WeaponRotation)
public:
    // The item records' equipment kind of clothes (the kinds live with the item records, above this layer).
    static constexpr int32_t kCloth = 3;
    WeaponRotation() = default;
    WeaponRotation(const WeaponRotation&) = default;
    float speed = 0.0f;
    engine::Vector3 target;
    int32_t type = 0;
    void Start() override;
    void Update() override;
};

// Follows another object's position (plus the offset), rotation and active state.
class SimpleSyncPos : public engine::Component {
    ENGINE_COMPONENT(SimpleSyncPos)
public:
    SimpleSyncPos() = default;
    SimpleSyncPos(const SimpleSyncPos&) = default;
    template <class V>
    static void Fields(V& v) {
        v("syncPosition", &SimpleSyncPos::syncPosition);
        v("syncRotation", &SimpleSyncPos::syncRotation);
        v("syncState", &SimpleSyncPos::syncState);
    }
    std::shared_ptr<engine::Transform> syncTarget;
    engine::Vector3 offset;
    bool syncPosition = true;
    bool syncRotation = false;
    bool syncState = false;
    bool m_oldVisible = false;

    void Start() override { OnStart(); }
    void OnStart();
    void OnEnable() override { Step(); }
    void Update() override { Step(); }
    void Step();

protected:
    void OnCloned(const engine::CloneMap& map) override { map.Remap(syncTarget); }
};

}  // namespace ui
