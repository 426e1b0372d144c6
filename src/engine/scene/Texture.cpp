/*
 * Stores texture pixels row by row in one vector and builds sprites that refer to a texture. Size
 * and pixels are separate, so a texture can drop its pixels and still report its size. Reads clamp
 * to the edges, while writes outside are ignored.
 */
#include "engine/scene/Texture.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height, bool mips) : mipmaps(mips) {
    Reinitialize(width, height);
    // Reinitialize leaves clear black, so white is filled in afterwards.
    std::fill(pixels_.begin(), pixels_.end(), Color32(255, 255, 255, 255));
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Row y starts at y * width: with width 4, pixel (1, 2) is entry 9.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
    pixels_ = std::move(pixels);
    // Supplying a full set of pixels makes a texture readable again after MakeUnreadable, which
    // left the size to check against.
    isReadable = true;
    return true;
}

void Texture2D::MakeUnreadable() {
    isReadable = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

std::shared_ptr<Sprite> Sprite::Create(const std::shared_ptr<Texture2D>& texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = texture;
    if (texture) s->name = texture->name;
    // A zero or negative side counts as empty; without a texture the rect falls back to a default
    // one.
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        rect =
            texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
    }
    s->rect = rect;
    s->pivot = pivot;
    // Keeps the scale positive: zero or less becomes 100.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

}  // namespace engine
