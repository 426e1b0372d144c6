#pragma once
// Short labels drawn into an image with a built-in 3 x 5 pixel font: letters (shown upper case), digits, a space
// and . - : / ( ) + %. Other characters are drawn as a small box. For debug images, not for the game's texts.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Columns a text takes at the scale (each glyph 3 wide and one column apart).
int PixelTextWidth(std::string_view text, int scale);
// Draws the text with its top left corner at (x, y), y counted from the image's top; `pixels` holds the rows from
// the bottom (as a texture does), `width` x `height`. What falls outside is left out.
void DrawPixelText(std::vector<Color32>& pixels, int width, int height, int x, int y, std::string_view text,
                   Color32 colour, int scale = 1);

}  // namespace engine
