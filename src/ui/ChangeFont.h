#pragma once
// A template tool: gives every text label under its object that has no font the built-in "font_yahei", then
// removes itself. It does nothing on its own during play.
#include <string>

#include "engine/scene/Component.h"

namespace ui {

class ChangeFont : public engine::Component {
    ENGINE_COMPONENT(ChangeFont)
public:
    ChangeFont() = default;
    ChangeFont(const ChangeFont&) = default;

    static constexpr const char* kFontResource = "font_yahei";
    // A font is known by its resource name; empty when the resource is missing.
    std::string font;

    void Change();
};

}  // namespace ui
