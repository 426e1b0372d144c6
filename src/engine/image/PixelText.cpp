/*
 * Draws labels by looking up each character's bitmap in a fixed table and painting its set bits as
 * squares of scale x scale pixels. PixelTextWidth and DrawPixelText both skip UTF-8 continuation
 * bytes, so a measured width matches the columns the glyphs take. The text stays on one line: a
 * newline gets a glyph like other characters outside the table.
 */
#include "engine/image/PixelText.h"

#include <cctype>
#include <cstdint>

namespace engine {

namespace {

// Five rows of three bits each, the top row first.
struct Glyph {
    char c;
    // Bit 4 is the left column, 2 the middle and 1 the right: 'L' is 4, 4, 4, 4, 7, a left stroke
    // over a full bottom row.
    uint8_t rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}}, {'/', {1, 1, 2, 4, 4}},
    {'(', {2, 4, 4, 4, 2}}, {')', {2, 1, 1, 1, 2}}, {'+', {0, 2, 7, 2, 0}}, {'%', {5, 1, 2, 4, 5}},
    {' ', {0, 0, 0, 0, 0}},
};
constexpr Glyph kUnknown = {'?', {7, 5, 5, 5, 7}};

const Glyph& GlyphOf(char c) {
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // and bytes from 0x80 up are negative where char is signed.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& g : kGlyphs)
        if (g.c == upper) return g;
    return kUnknown;
}

}  // namespace

int PixelTextWidth(std::string_view text, int scale) {
    int glyphs = 0;
    for (const char c : text) glyphs += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    // The last glyph has no gap after it: 3 glyphs at scale 2 take 3 * 8 - 2 = 22 columns.
    return glyphs == 0 ? 0 : glyphs * 4 * scale - scale;
}

void DrawPixelText(std::vector<Color32>& pixels, int width, int height, int x, int y, std::string_view text,
                   Color32 colour, int scale) {
    if (scale < 1 || width < 1 || height < 1 || pixels.size() < static_cast<size_t>(width) * height) return;
    for (const char c : text) {
        // A UTF-8 sequence is one unknown glyph, at its lead byte.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        const Glyph& g = GlyphOf(c);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!(g.rows[row] & (4 >> col))) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + col * scale + dx, py = y + row * scale + dy;
                        if (px < 0 || py < 0 || px >= width || py >= height) continue;
                        // Rows are stored from the bottom, so py = 0 in an image 10 high goes to
                        // row 9.
                        pixels[static_cast<size_t>(height - 1 - py) * width + px] = colour;
                    }
            }
        x += 4 * scale;
    }
}

}  // namespace engine
