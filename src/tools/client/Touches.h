#pragma once
// A finger on the screen, for the play files, the content check's crawl and the terminal's Enter: a tap on a UI
// object, a tap on a 3D object of a map, and a drag on a pad. Each reaches the game the way the platform's touch
// does: the UI's pointer events, delivered as the pointer input module delivers them to the object under the
// finger, and the map's own pick from the screen point where its main camera shows the object.
//
// The object under the finger is the one the play names, not what a screen ray would find: the sample windows
// stretch every rectangle over the whole screen, so a ray would find only the front one. What a ray can still tell
// is what another canvas holds in front of the named object, and that catches the finger as it would on a phone:
//   - A canvas is in front of another by its sorting layer (the later one), then its sorting order (the higher);
//     the named object's canvas is that of the ray caster above it, else its nearest canvas. Canvases of one
//     layer and order are not compared: which window's rectangle covers the finger is what the stretched layouts
//     do not tell.
//   - Such a canvas catches the finger where its ray caster runs and finds a raycast target at the finger's point
//     (active, raycastTarget set, no canvas group above it that lets rays through) that is no widget of its own
//     (no button, toggle or other selectable between it and the canvas): a full-screen blocker, as a forced
//     guide's mask or a modal panel's backdrop. Of those, the back-most: the canvas's other pieces sit where they
//     are drawn, its blocker under everything else.
//   - A canvas on an object that takes a press, a click or a drag itself is a widget lifted above the others (the
//     guide's target over its mask): it lies where that widget is, so it catches no finger meant for another
//     object. A canvas on the named object or above or below it does not cover it either.
//   - A blocker whose click goes to what the object's own click goes to (the object, a piece of it) is the object
//     tapped where it lies: a story's or a guide's mask tapped as such takes the tap.
// So a tap on the guide's own target passes, and one on a widget under the mask reaches the mask. The look is cheap
// enough for every press of a walk: only canvases in front are asked, front-most first, each down its tree once
// (the back-most blocker ends it; a widget's subtree is passed over).
#include <memory>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/ui/Finger.h"

namespace engine {
class GameObject;
}

namespace tools {

// What a tap came to: the object (true), the blocker in front of it that caught the finger, or nothing.
struct Touch {
    enum class Result { Reached, Caught, Untaken };
    Result result = Result::Untaken;
    std::shared_ptr<engine::GameObject> catcher;  // Caught: what took the finger
    explicit operator bool() const { return result == Result::Reached; }
    bool caught() const { return result == Result::Caught; }
};

// What in front of the object catches a finger put on it at that point of its rectangle (local coordinates), by
// the rule above; null when the finger reaches the object.
std::shared_ptr<engine::GameObject> CatcherOf(const std::shared_ptr<engine::GameObject>& object,
                                              engine::Vector2 local = {});

// What the forced guide's step waits a tap on while its mask is up: its target when a finger reaches it, else the
// mask when a tap there moves the step on (a step that only tells, or marks a target it does not lift); null when
// no forced step waits for a tap.
std::shared_ptr<engine::GameObject> GuideAsks();

// A finger's tap on the object would be taken now: it is shown and takes a press (a button or toggle that is
// interactable, under no canvas group that ignores the finger), no UI lock covers the screen and the guide is not
// about to resume its step.
bool TapLandsNow(const std::shared_ptr<engine::GameObject>& object);

// A press and a lift on the object, at that point of its rectangle (local coordinates; its pivot by default): down,
// up and click to the object that takes the click (the object or a parent). When something in front catches the
// finger (CatcherOf), the press and lift go to that instead, as they would on a phone (Caught). Untaken, with
// nothing delivered, when no object there takes a click.
Touch TouchObject(const std::shared_ptr<engine::GameObject>& object, engine::Vector2 local = {});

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
