#pragma once
// The rectangle of a root canvas on the screen, as a phone's engine sizes it: a canvas with no canvas above it and
// not in world space has the size of what it draws on (its camera's viewport, else the screen) over its scale, so
// that rectangles stretched over it measure the screen. The size is worked out each time it is read, so it follows
// the screen and the camera at once; the canvas's placement stays its object's own.
#include <optional>

#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class CanvasScaler;
class GameObject;

// The scale a scaler that scales with the screen size gives a view of `size`: the width's and the height's ratio
// to the reference blended in log space by matchWidthOrHeight (clamped to 0..1), the smaller ratio (expand) or the
// larger (shrink). None in the other modes (constant physical size is kept as a setting only) and when the sizes
// give no positive finite scale.
std::optional<float> ScreenScaleFactor(const CanvasScaler& scaler, Vector2 size);

// No canvas on an object above the canvas's.
bool IsRootCanvas(const Canvas& canvas);
// The pixels the canvas draws on: its camera's viewport for a camera canvas with a live camera, else the screen.
Vector2 CanvasRenderingSize(const Canvas& canvas);
// What an enabled scaler on the canvas's object that scales with the screen size makes of the rendering size, else
// the canvas's scaleFactor; 1, with a warning, when that is no positive finite number.
float CanvasScaleFactor(const Canvas& canvas);

// The size of the object's rectangle when the object holds a root canvas on the screen: the rendering size over
// the scale factor. None otherwise (the rectangle keeps its own size).
std::optional<Vector2> RootCanvasSize(const GameObject& object);

}  // namespace engine
