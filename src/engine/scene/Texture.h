#pragma once
// Texture and sprite records. Nothing is drawn; a texture keeps its size and, when readable,
// its RGBA pixels, so decoding and encoding can be checked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Object.h"

namespace engine {

class Texture2D : public Object {
public:
    // A 1x1 white texture unless a size is given (sizes below 1 count as 1).
    explicit Texture2D(int width = 1, int height = 1, bool mipmaps = false);

    std::string name;
    bool mipmaps = false;
    bool isReadable = true;

    int width() const { return width_; }
    int height() const { return height_; }
    // Replaces size and contents (all pixels clear black).
    void Reinitialize(int width, int height);
    Color32 GetPixel(int x, int y) const;  // clamped to the edges
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Rows from the bottom, width * height entries; a wrong count is refused (false).
    bool SetPixels32(std::vector<Color32> pixels);
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }
    // A texture known by size only (pixels dropped).
    void MakeUnreadable();
    // Frees the pixels and marks the texture destroyed for good (holders see it not live).
    void Destroy() {
        pixels_.clear();
        pixels_.shrink_to_fit();
        MarkDestroyed();
    }

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<Color32> pixels_;
    int applyCount_ = 0;
};

class Sprite : public Object {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                  // in texture pixels
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100.0f;

    // A sprite over `rect` of `texture` (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(const std::shared_ptr<Texture2D>& texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
};

}  // namespace engine
