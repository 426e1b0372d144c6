#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/scene/Texture.h"

namespace engine {
namespace {
std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0}) {}

Color32 RenderTexture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

std::shared_ptr<RenderTexture> RenderTexture::active() { return Active(); }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { Active() = std::move(target); }

bool ReadPixels(Texture2D& into, Rect source, int dx, int dy) {
    auto target = RenderTexture::active();
    if (!target || !into.isReadable) return false;
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = dx + x, ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= into.width() || ty >= into.height()) continue;
            into.SetPixel(tx, ty, target->GetPixel(sx + x, sy + y));
        }
    return true;
}

}  // namespace engine
