#pragma once
// A finger on the screen, for the play files: a tap on a UI object, a tap on a 3D object of a map, and a drag on
// a pad. Each reaches the game the way the platform's touch does: the UI's pointer events, delivered as the
// pointer input module delivers them to the object under the finger, and the map's own pick from the screen point
// where its main camera shows the object.
//
// The object under the finger is the one the play names, not what a screen ray would find: the sample windows
// stretch every rectangle over the whole screen, so a ray would find only the front one.
#include <memory>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/ui/Finger.h"

namespace engine {
class GameObject;
}

namespace tools {

// A press and a lift on the object, at that point of its rectangle (local coordinates; its pivot by default): down,
// up and click to the object that takes the click (the object or a parent). False, with nothing delivered, when no
// object there takes a click.
bool TouchObject(const std::shared_ptr<engine::GameObject>& object, engine::Vector2 local = {});

// Where the running level's main camera shows the object (the centre of its first running collider, else its
// position), in screen pixels; none when there is no such camera or the point is off the screen or behind it.
std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject& object);

// A tap on a map's 3D object: the map level's own pick through the object's screen point. False while the
// running level is no map, the map takes no tap now (no own walker, picking off) or the object is off the screen.
bool TapMapObject(const engine::GameObject& object);

// A finger held on a pad and moved toward a direction (x right, y up; 1 reaches the pad's edge).
class PadDrag {
public:
    // Presses the pad at its centre and moves to the direction's point at once; false when the object takes no
    // drag.
    bool Begin(const std::shared_ptr<engine::GameObject>& pad, engine::Vector2 direction);
    // Lifts the finger.
    void End();
    bool active() const { return m_finger.down(); }

private:
    engine::Finger m_finger;
};

}  // namespace tools
