#pragma once
// Image decoding and encoding for the engine's textures (engine/scene/Texture.h): PNG and JPEG into RGBA8,
// PNG out. Textures keep their rows bottom first; decoded images and PNG files are top row first.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Texture.h"

namespace engine {

inline constexpr int kMaxTextureSide = 8192;  // decoding refuses anything larger

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Decodes PNG or JPEG bytes (told apart by their signature) into RGBA8; none, with a reason, for anything else.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
// A texture of the given size, all pixels transparent black; none when the size is out of range.
std::shared_ptr<Texture2D> CreateTexture(int width, int height, std::string name = {});
// Replaces size and pixels with the decoded image. On failure the texture is left as it was and `error`
// (when given) says why.
bool LoadImage(Texture2D& texture, std::span<const uint8_t> bytes, std::string* error = nullptr);
// Encodes a readable texture as PNG; none when it has no pixels.
std::optional<std::vector<uint8_t>> EncodeToPng(const Texture2D& texture);

}  // namespace engine
