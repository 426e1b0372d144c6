#pragma once
// On-screen pads: pointer input on a UI rectangle turned into continuous values that windows forward to
// the virtual keys or use directly. Neither pad quantises; the receivers do.
//
// `UIMovementPad` (the stick) reports, every frame while a pointer is down on it, the direction of the
// pointer measured against the pad's half extent on that side of its pivot (not clamped: beyond the pad
// it exceeds 1) and the screen movement summed since the last report. `UITouchPad` (the gesture area)
// reports a touch as resting, with its duration, while the pointer is within `moveFix` pixels of where it
// went down, and as moving, with the vector from that point, outside.
//
// Either pad tracks one pointer: a second finger going down takes it over (a new begin, no end for the
// first). Switching a pad off ends a tracked touch with its end event.
//
// A stick with `readKeys` set is steered by the input table's movement keys too (the keyboard's, value 14
// toward -x and 15 toward +x), for screens where nothing else reads them (the maps): while no finger is on it,
// a held key reports as a finger held at the edge of that side, with the same begin, move and end events.
#include <cstdint>
#include <limits>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Camera;
}

namespace settings {

constexpr int32_t kNoPointer = std::numeric_limits<int32_t>::min();

class UIMovementPad : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IDragHandler {
    ENGINE_COMPONENT(UIMovementPad)
public:
    UIMovementPad() = default;
    UIMovementPad(const UIMovementPad& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("simpleMoveSpeed", &UIMovementPad::simpleMoveSpeed);
        v("LockX", &UIMovementPad::LockX);
        v("LockY", &UIMovementPad::LockY);
    }

    engine::UIEvent<engine::Vector2> onTouchBegin;
    engine::UIEvent<engine::Vector2> onTouchEnd;
    engine::UIEvent<engine::Vector2, engine::Vector2> onTouchMove;  // direction, screen delta
    engine::UIEvent<engine::Vector3> onTouchMoveSimple;             // direction x simpleMoveSpeed, z 0
    float simpleMoveSpeed = 0.1f;
    bool LockX = false;
    bool LockY = false;
    bool readKeys = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    void BeginTouch(const engine::PointerEventData& eventData);
    void EndTouch();
    void CalculateTouchDirection(engine::Vector2 screenPoint, const engine::Camera* camera);

    engine::Vector2 touchDirection() const { return m_touchDirection; }
    engine::Vector2 delta() const { return m_delta; }
    int32_t pointerID() const { return m_pointerID; }
    bool keysHeld() const { return m_keysHeld; }

    void Awake() override;
    void Update() override;
    void OnDisable() override {
        EndTouch();
        EndKeys();
    }
    void OnDestroy() override;

private:
    // The direction of the held movement keys, or none.
    static engine::Vector2 KeyDirection();
    void UpdateKeys();
    void EndKeys();

    engine::Rect m_rect;
    engine::Vector2 m_pivot{0.5f, 0.5f};
    engine::Vector2 m_touchDirection;
    engine::Vector2 m_lastPoint;
    engine::Vector2 m_delta;
    int32_t m_pointerID = kNoPointer;
    bool m_keysHeld = false;
};

class UITouchPad : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
    ENGINE_COMPONENT(UITouchPad)
public:
    UITouchPad() = default;
    UITouchPad(const UITouchPad& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("lockX", &UITouchPad::lockX);
        v("lockY", &UITouchPad::lockY);
        v("moveFix", &UITouchPad::moveFix);
    }

    engine::UIEvent<engine::Vector2> onTouchBegin;                  // start point
    engine::UIEvent<engine::Vector2> onTouchEnd;                    // end point
    engine::UIEvent<engine::Vector2, engine::Vector2> onTouchMove;  // direction from the start, delta
    engine::UIEvent<float> onTouchStay;                             // seconds since the touch began
    bool lockX = false;
    bool lockY = false;
    float moveFix = 0.0f;  // dead-zone radius in screen pixels

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    void BeginTouch(const engine::PointerEventData& eventData);
    void EndTouch();
    void CalculateTouchDirection(engine::Vector2 now);

    engine::Vector2 direction() const { return m_direction; }
    engine::Vector2 delta() const { return m_delta; }
    float dist() const { return m_dist; }
    int32_t pointerID() const { return m_pointerID; }

    void Update() override;
    void OnDisable() override { EndTouch(); }
    void OnDestroy() override;

private:
    engine::Vector2 m_direction;
    engine::Vector2 m_lastPoint;
    engine::Vector2 m_delta;
    engine::Vector2 m_startPoint;
    engine::Vector2 m_endPoint;
    float m_startTouchTime = 0.0f;
    float m_dist = 0.0f;
    int32_t m_pointerID = kNoPointer;
};

}  // namespace settings
