#pragma once
// Render targets: a size, a format number and pixels that a camera's render fills, plus the
// active target that reads go to. Nothing is drawn; a render writes the camera's clear colour.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Object.h"

namespace engine {

class Texture2D;

class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int format);

    int width() const { return width_; }
    int height() const { return height_; }
    int format() const { return format_; }
    Color32 GetPixel(int x, int y) const;  // clamped to the edges
    void Fill(Color32 c);

    // The target reads go to; none is the screen.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

private:
    int width_;
    int height_;
    int format_;
    std::vector<Color32> pixels_;
};

// Copies `source` (pixels of the active render texture) into `into` at (dx, dy); false when
// no render texture is active or `into` is not readable.
bool ReadPixels(Texture2D& into, Rect source, int dx, int dy);

}  // namespace engine
