#pragma once
// A 2D texture as data: size and RGBA8 pixels, row 0 at the top. Nothing is drawn; tests read the pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Texture2D {
    static constexpr int kMaxSide = 8192;  // decoding refuses anything larger

    std::string name;
    int width = 1;
    int height = 1;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(4, 255);  // width * height * 4 bytes, RGBA
    bool readable = true;  // the pixels are kept readable after loading

    // A texture of the given size, all pixels transparent black; none when the size is out of range.
    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = {});
    // Replaces size and pixels with the decoded PNG or JPEG image. On failure the texture is left as it was and
    // `error` (when given) says why.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The RGBA bytes of one pixel (x from the left, y from the top).
    const uint8_t* PixelAt(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes PNG or JPEG bytes (told apart by their signature) into RGBA8; none, with a reason, for anything else.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
// Encodes a texture as PNG; none when its pixel data does not match its size.
std::optional<std::vector<uint8_t>> EncodeToPng(const Texture2D& texture);

}  // namespace engine
