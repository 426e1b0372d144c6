#pragma once
// A sprite: a named rectangle of a texture with a pivot (0..1 of the rectangle).
#include <memory>
#include <string>

#include "engine/image/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                         // in texture pixels
    Vector2 pivot = {0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // A sprite over the whole texture (pivot in the middle).
    static std::shared_ptr<Sprite> Over(std::shared_ptr<Texture2D> texture) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = texture ? texture->name : std::string();
        if (texture) sprite->rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
        sprite->texture = std::move(texture);
        return sprite;
    }
};

}  // namespace engine
