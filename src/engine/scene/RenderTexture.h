#pragma once
// Render targets: a size, a format number and pixels that a camera's render fills, plus the
// active target that reads go to. Nothing is drawn; a render writes the camera's clear colour.
#include <memory>
#include <string>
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

    // What a temporary texture was asked with; nothing of it is drawn.
    std::string name;
    int depth = 0;         // depth-buffer bits
    int antiAliasing = 1;  // 1, 2, 4 or 8 samples
    int readWrite = 0;     // 0 default, 1 linear, 2 sRGB
    int filterMode = 1;    // 0 point, 1 bilinear, 2 trilinear
    int wrapMode = 1;      // 0 repeat, 1 clamp
    // The texture a device copy last filled this one from (its instance ID), 0 for none.
    int32_t copiedFrom = 0;

    // The temporary pool: a released texture of the same size, depth, format and samples is handed out
    // again (its name and modes set anew), else a new one is made. Releasing a texture that is not out
    // of the pool does nothing.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer, int format,
                                                       int readWrite = 0, int antiAliasing = 1);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Temporary textures handed out and not released yet.
    static int temporaryInUse();
    static void ResetTemporaryPool();

private:
    int width_;
    int height_;
    int format_;
    std::vector<Color32> pixels_;

    friend bool CopyTexture(const std::shared_ptr<RenderTexture>&, const std::shared_ptr<RenderTexture>&);
};

// Copies `source` (pixels of the active render texture) into `into` at (dx, dy); false when
// no render texture is active or `into` is not readable.
bool ReadPixels(Texture2D& into, Rect source, int dx, int dy);

// The device copy of one render texture into another of the same size: the pixels go across and the
// target records its source; false (nothing copied) for a missing texture or different sizes.
bool CopyTexture(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& target);

}  // namespace engine
