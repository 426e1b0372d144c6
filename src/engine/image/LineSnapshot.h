#pragma once
// One frame of the debug drawing as an image: every enabled line renderer of the loaded scenes (world-space points,
// the plane z = 0 seen from the front) and the view of a camera as a rectangle on that plane, framed around the
// camera's view (or around the lines when there is no camera). Nothing else is drawn: the engine renders nothing,
// this shows what the debug lines and the camera would.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Texture.h"

namespace engine {

class Camera;

struct ViewRect {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool empty() const { return !(right > left) || !(top > bottom); }
};

// What the camera sees of the plane z = 0 (at the aspect given): none for a camera on the plane or looking away.
ViewRect CameraViewOnPlane(const Camera& camera, float aspect);

// Draws the lines and the view into a texture of the size (1..4096 each); the view rectangle in `viewColour`.
// `framed`, when given, receives the part of the plane the image shows (its left edge is the image's left).
std::shared_ptr<Texture2D> DrawLineSnapshot(const Camera* view, int width, int height,
                                            Color32 background = {16, 16, 24, 255},
                                            Color32 viewColour = {255, 220, 64, 255}, ViewRect* framed = nullptr);

}  // namespace engine
