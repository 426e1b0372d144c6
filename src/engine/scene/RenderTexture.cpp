/*
 * Implements render targets as plain pixel arrays, with copying between them and reading back into
 * a texture. One active target and one temporary pool are shared by the whole program. A temporary
 * texture moves between the pool's two lists: asking for one puts it in use, releasing it makes it
 * free for a later matching request. Reads take their pixels from whichever target is active at
 * the time of the call.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/scene/Texture.h"

namespace engine {
namespace {
std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
struct TemporaryPool {
    std::vector<std::shared_ptr<RenderTexture>> free, inUse;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}
}  // namespace

// Sizes below 1 become 1, which keeps the upper bounds in GetPixel from going negative. The pixel
// count uses the corrected members, which are declared before the array and so are set first.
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

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer, int format,
                                                           int readWrite, int antiAliasing) {
    auto& pool = Pool();
    std::shared_ptr<RenderTexture> rt;
    for (auto it = pool.free.begin(); it != pool.free.end(); ++it) {
        const auto& f = *it;
        // The request is raised to 1 as in the constructor, so asking for width 0 can match a
        // stored width of 1.
        if (f->width() == std::max(1, width) && f->height() == std::max(1, height) && f->format() == format &&
            f->depth == depthBuffer && f->antiAliasing == antiAliasing) {
            // Taken before the erase, since f refers to the list element being removed.
            rt = f;
            pool.free.erase(it);
            break;
        }
    }
    // A reused texture keeps its earlier pixels; only a new one starts at all zeros.
    if (!rt) rt = std::make_shared<RenderTexture>(width, height, format);
    rt->depth = depthBuffer;
    rt->antiAliasing = antiAliasing;
    rt->readWrite = readWrite;
    rt->filterMode = 1;
    rt->wrapMode = 1;
    rt->name.clear();
    rt->copiedFrom = 0;
    pool.inUse.push_back(rt);
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    auto& pool = Pool();
    auto it = std::find(pool.inUse.begin(), pool.inUse.end(), texture);
    // Stops a second release from listing the texture as free twice, which could hand it to two
    // callers.
    if (it == pool.inUse.end()) return;
    pool.inUse.erase(it);
    if (Active() == texture) Active().reset();
    pool.free.push_back(texture);
}

int RenderTexture::temporaryInUse() { return static_cast<int>(Pool().inUse.size()); }

// Callers' own references keep their textures alive, but releasing one afterwards does nothing, as
// it is no longer listed as in use.
void RenderTexture::ResetTemporaryPool() {
    Pool().free.clear();
    Pool().inUse.clear();
}

bool CopyTexture(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& target) {
    if (!source || !target || source->width() != target->width() || source->height() != target->height()) return false;
    target->pixels_ = source->pixels_;
    target->copiedFrom = source->GetInstanceID();
    return true;
}

bool ReadPixels(Texture2D& into, Rect source, int dx, int dy) {
    auto target = RenderTexture::active();
    if (!target || !into.isReadable) return false;
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = dx + x, ty = dy + y;
            // Pixels that land outside the destination are dropped, while source positions outside
            // the target repeat its edge pixel through GetPixel.
            if (tx < 0 || ty < 0 || tx >= into.width() || ty >= into.height()) continue;
            into.SetPixel(tx, ty, target->GetPixel(sx + x, sy + y));
        }
    return true;
}

}  // namespace engine
