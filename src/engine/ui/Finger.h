#pragma once
// A finger on a UI object, for the headless client's own thumbs and the play files: pressed at a point of the
// object's rectangle, moved, lifted, with the pointer events delivered as the pointer input module delivers them to
// the object under a finger (the press to the object that takes presses, the moves as a drag to the one that takes
// drags). So the object's own pointer handlers decide what the touch does, as they do for a person.
//
// The object under the finger is the one named, not what a screen ray would find: the sample windows stretch many
// rectangles over the whole screen, so a ray would find only the front one.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/ui/EventExecutor.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;

// The camera that sees a UI object's canvas (its raycaster's event camera); none for the overlay.
std::shared_ptr<Camera> UiEventCamera(const GameObject& object);

// The screen point of a local point of a UI rectangle, through its canvas's camera (none: the overlay, whose world
// units are pixels).
Vector2 UiScreenPoint(const RectTransform& rect, Vector2 local);

// The local point of a rectangle toward a direction (x right, y up), each axis measured against the rectangle's
// extent on that side of its pivot: 1 reaches the edge, 0 is the pivot.
Vector2 TowardEdge(const RectTransform& rect, Vector2 direction);

class Finger {
public:
    explicit Finger(int pointerId = 0) : m_pointerId(pointerId) {}

    // Down at a local point of the object's rectangle. False, with nothing delivered, when the object has no
    // rectangle, nothing there takes a press or a drag, or a person's press would not reach it (the input module
    // takes no presses, or its canvas's raycaster is off while its window fades); a finger still down is lifted
    // first.
    bool Press(const std::shared_ptr<GameObject>& object, Vector2 local);
    // To a local point of the pressed rectangle: the drag (begun at the first move). Nothing when the finger is up
    // or stays where it is.
    void MoveTo(Vector2 local);
    // Up on what took the press, then the drag's end when it dragged. Nothing when the finger is up.
    void Lift();

    bool down() const { return m_object != nullptr; }
    int pointerId() const { return m_pointerId; }
    // The object pressed, while down.
    const std::shared_ptr<GameObject>& pressed() const { return m_object; }

private:
    int m_pointerId;
    std::shared_ptr<GameObject> m_object;
    PointerEventData m_data;
};

}  // namespace engine
