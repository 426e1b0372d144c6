/*
 * Checks a texture whose size and RGBA bytes are public fields, stored in the same row order as
 * the image file, so pixels and decoded output compare without a flip. The tests load fixtures,
 * send a generated texture through PNG and back, and feed in damaged bytes, which must give an
 * error and leave the texture unchanged.
 */
#include "engine/image/Texture2D.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/log/Console.h"

using engine::Texture2D;

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/data/samples/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PixelAt gives a pointer to a pixel's four bytes, which are copied here as a range.
std::vector<uint8_t> Rgba(const Texture2D& t, int x, int y) { return {t.PixelAt(x, y), t.PixelAt(x, y) + 4}; }

// A PNG signature and a header claiming `side` x `side` pixels, with a correct checksum.
std::vector<uint8_t> PngHeaderOnly(uint32_t side) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The same side is written twice, as width and as height, highest byte first as PNG requires.
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(side >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);
    // The sum starts at the chunk type, 12 bytes in, and runs over 4 type and 13 header bytes.
    uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + 12, 17));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    return out;
}

TEST(Image, DecodesPngAndJpegFixtures) {
    Texture2D texture;
    std::string error;
    ASSERT_TRUE(texture.LoadImage(Fixture("rgba_3x2.png"), &error)) << error;
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    EXPECT_EQ(Rgba(texture, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Rgba(texture, 2, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Rgba(texture, 0, 1), (std::vector<uint8_t>{255, 255, 255, 128}));
    EXPECT_EQ(Rgba(texture, 2, 1)[3], 0);

    ASSERT_TRUE(texture.LoadImage(Fixture("gray_8x4.jpg"), &error)) << error;
    EXPECT_EQ(texture.width, 8);
    EXPECT_EQ(texture.height, 4);
    // The last row is read directly with y = 3, counted from the top. The gray is only near 128
    // because JPEG is lossy.
    EXPECT_NEAR(texture.PixelAt(5, 3)[0], 128, 2);
    EXPECT_EQ(texture.PixelAt(5, 3)[3], 255);
}

TEST(Image, PngEncodeRoundTrips) {
    auto texture = Texture2D::Create(5, 3, "shot");
    ASSERT_TRUE(texture);
    // 5 * 3 * 4 gives 60 bytes. The products wrap at 256, so the last one, 59 * 7 = 413, is stored
    // as 157, yet no two bytes are equal and any misplaced one is noticed.
    for (size_t i = 0; i < texture->pixels.size(); ++i) texture->pixels[i] = static_cast<uint8_t>(i * 7);
    auto png = engine::EncodeToPng(*texture);
    ASSERT_TRUE(png);
    auto decoded = engine::DecodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    // The whole array must match, so colors survive even where alpha is low.
    EXPECT_EQ(decoded->rgba, texture->pixels);

    Texture2D broken;
    broken.width = 4;  // pixels still hold one
    // The width now claims more pixels than the array holds, and the encoder must refuse instead
    // of reading past its end.
    EXPECT_FALSE(engine::EncodeToPng(broken));
    EXPECT_FALSE(Texture2D::Create(0, 4));
    // One past the limit on a single side is enough to be refused, however small the other side
    // is.
    EXPECT_FALSE(Texture2D::Create(Texture2D::kMaxSide + 1, 1));
}

TEST(Image, BadBytesGiveAnErrorAndLeaveTheTextureAlone) {
    auto png = Fixture("rgba_3x2.png");
    auto jpeg = Fixture("gray_8x4.jpg");
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + 40),  // cut inside the image data
        PngHeaderOnly(100000),                                 // a claimed size far too large
        PngHeaderOnly(4),                                      // a header and nothing after it
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), // cut inside the JPEG headers
        {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine::LogCapture log;
        Texture2D texture;
        std::string error;
        EXPECT_FALSE(texture.LoadImage(cases[i], &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(texture.width, 1);
        // Four bytes are the single RGBA pixel of a new texture.
        EXPECT_EQ(texture.pixels.size(), 4u);
        // A failed load logs one error, no more, besides filling the caller's text.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
}

}  // namespace
