#pragma once
// PNG and JPEG into textures and back (libpng, libjpeg). Bad bytes give false and a reason, never a crash; the
// texture is then left as it was.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Texture.h"

namespace engine {

constexpr int kMaxImageSide = 8192;  // decoding refuses anything larger

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // the top row first
};

// Decodes PNG or JPEG bytes (told apart by their signature) into RGBA8; none, with a reason, for anything else.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
// Replaces the texture's size and pixels with the decoded image; with markNonReadable its pixels are then dropped
// (size only).
bool LoadImage(Texture2D& texture, std::span<const uint8_t> bytes, bool markNonReadable = false,
               std::string* error = nullptr);
// A readable texture as PNG bytes; none (logged) for an unreadable one.
std::optional<std::vector<uint8_t>> EncodeToPng(const Texture2D& texture);

}  // namespace engine
