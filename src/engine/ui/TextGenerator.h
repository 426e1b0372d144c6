#pragma once
// The headless text layout: every UTF-16 unit of a text, markup included, becomes one glyph quad of four
// vertices in text order (top-left, top-right, bottom-right, bottom-left), so a caller can map character
// positions to glyph boxes. Every unit advances by the font size; a line is font size x line spacing high.
// Lines start at the rectangle's left edge and run downward from its top edge; a line break starts a new line
// (its own quad has no width), and a glyph that would pass the right edge goes to the next line. Lines below the
// bottom edge are cut off: their glyphs have no vertices. A rectangle size of 0 or less leaves that axis open.
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

struct TextGenerationSettings {
    float fontSize = 14.0f;
    float lineSpacing = 1.0f;
    Rect rect;  // in the caller's local coordinates (a rectangle transform's rect())
};

struct TextGenerator {
    // The glyph vertices of `text` (out is cleared first).
    static void Populate(std::string_view text, const TextGenerationSettings& settings, std::vector<Vector2>& out);
    // The size the text takes on open axes: the longest line's width, and the lines' total height.
    static Vector2 PreferredSize(std::string_view text, float fontSize, float lineSpacing);
};

}  // namespace engine
