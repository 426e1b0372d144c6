#pragma once
// The option list of a dropdown: a text and a sprite per option.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Texture.h"

namespace engine {

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    OptionData() = default;
    explicit OptionData(std::string t, std::shared_ptr<Sprite> s = nullptr) : text(std::move(t)), image(std::move(s)) {}
};

}  // namespace engine
