/*
 * Lays out UTF-8 text as fixed-width glyph quads, and measures the same text without a rectangle.
 * Populate and PreferredSize walk the text through one decoder that reports only whether a unit is
 * a line break, so both count units alike. Negative or non-finite sizes are brought into range
 * before the walk.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// The UTF-16 units of UTF-8 text; invalid bytes count one unit each. Only line breaks matter to the layout.
template <class Fn>
void ForEachUnit(std::string_view s, Fn&& fn) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        int units = 1;
        if (c >= 0xC0 && c < 0xE0) len = 2;
        else if (c >= 0xE0 && c < 0xF0) len = 3;
        else if (c >= 0xF0 && c < 0xF8) len = 4, units = 2;
        // A truncated or malformed sequence falls back to a single byte, so a stray lead byte
        // before a line break cannot swallow the break.
        bool valid = len > 1 && i + len <= s.size();
        for (std::size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!valid) len = 1, units = 1;
        for (int u = 0; u < units; ++u) fn(c == '\n');
        i += len;
    }
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings, std::vector<Vector2>& out) {
    out.clear();
    const float advance = std::max(0.0f, Finite(settings.fontSize, 0.0f));
    const float lineHeight = advance * std::max(0.0f, Finite(settings.lineSpacing, 1.0f));
    const Rect r = settings.rect;
    const bool wraps = r.width > 0.0f;
    const bool cuts = r.height > 0.0f;
    float x = r.xMin();
    float top = r.yMax();
    bool cut = false;
    ForEachUnit(text, [&](bool lineBreak) {
        if (cut) return;
        // The first glyph of a line stays put even when it alone is wider than the rectangle. At
        // width 30 and font size 14, glyphs start at 0 and 14; a third would end at 42, so it
        // wraps.
        if (!lineBreak && wraps && x > r.xMin() && x + advance > r.xMax()) {
            x = r.xMin();
            top -= lineHeight;
        }
        // The small tolerance keeps a last line that fits exactly from being lost to float
        // rounding.
        if (cuts && top - lineHeight < r.yMin() - 0.001f) {
            cut = true;
            return;
        }
        const float w = lineBreak ? 0.0f : advance;
        out.push_back({x, top});
        out.push_back({x + w, top});
        out.push_back({x + w, top - lineHeight});
        out.push_back({x, top - lineHeight});
        if (lineBreak) {
            x = r.xMin();
            top -= lineHeight;
        } else {
            x += advance;
        }
    });
}

Vector2 TextGenerator::PreferredSize(std::string_view text, float fontSize, float lineSpacing) {
    const float advance = std::max(0.0f, Finite(fontSize, 0.0f));
    const float lineHeight = advance * std::max(0.0f, Finite(lineSpacing, 1.0f));
    float widest = 0.0f, line = 0.0f;
    // "a" with a trailing line break counts two lines; empty text counts none.
    int lines = text.empty() ? 0 : 1;
    ForEachUnit(text, [&](bool lineBreak) {
        if (lineBreak) {
            ++lines;
            line = 0.0f;
        } else {
            line += advance;
            widest = std::max(widest, line);
        }
    });
    return {widest, lines * lineHeight};
}

}  // namespace engine
