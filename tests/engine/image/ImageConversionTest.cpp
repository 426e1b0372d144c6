/*
 * Checks image decoding and encoding with small fixture files and with bytes built in place.
 * LoadImage fills a texture, DecodeImage gives plain RGBA bytes, and EncodeToPng turns a texture
 * back into a file. Texture rows count from the bottom and file rows from the top, so the tests
 * convert wherever they compare the two.
 */
#include "engine/image/ImageConversion.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/log/Console.h"

using engine::Texture2D;

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
    // Binary mode matters: text mode may alter line-ending bytes on some platforms, and image data
    // contains them.
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/data/samples/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixel (x, y) counted from the top row, as the image files are written.
std::vector<uint8_t> Rgba(const Texture2D& t, int x, int yFromTop) {
    // With height 2, the top row (0) maps to y = 1 and the bottom row (1) to y = 0.
    engine::Color32 c = t.GetPixel(x, t.height() - 1 - yFromTop);
    return {c.r, c.g, c.b, c.a};
}

// A PNG signature and a header claiming `side` x `side` pixels, with a correct checksum.
std::vector<uint8_t> PngHeaderOnly(uint32_t side) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width, then height, highest byte first: 100000 is written as 00 01 86 A0.
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(side >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);
    // A PNG checksum covers the chunk's type and data but not its length: skip 8 signature and 4
    // length bytes, then take 4 + 13 = 17. A wrong sum could get the file refused before its size
    // is looked at.
    uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + 12, 17));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    return out;
}

TEST(Image, DecodesPngAndJpegFixtures) {
    Texture2D texture;
    std::string error;
    ASSERT_TRUE(engine::LoadImage(texture, Fixture("rgba_3x2.png"), false, &error)) << error;
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(Rgba(texture, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Rgba(texture, 2, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Rgba(texture, 0, 1), (std::vector<uint8_t>{255, 255, 255, 128}));
    EXPECT_EQ(Rgba(texture, 2, 1)[3], 0);

    ASSERT_TRUE(engine::LoadImage(texture, Fixture("gray_8x4.jpg"), true, &error)) << error;
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.height(), 4);
    EXPECT_FALSE(texture.isReadable);  // size only, as asked
    // The texture above is not readable, so the pixel values come from a separate decode.
    auto decoded = engine::DecodeImage(Fixture("gray_8x4.jpg"));
    ASSERT_TRUE(decoded);
    // Pixel 13 is column 5 of row 1, as 1 * 8 + 5 = 13. JPEG is lossy, hence the tolerance.
    EXPECT_NEAR(decoded->rgba[4 * 13], 128, 2);
    EXPECT_EQ(decoded->rgba[4 * 13 + 3], 255);
}

TEST(Image, PngEncodeRoundTrips) {
    Texture2D texture(5, 3);
    texture.name = "shot";
    // Each pixel gets its own color, so swapped axes or a flipped image would show. The largest
    // products, 200 and 160, fit in a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            texture.SetPixel(x, y,
                             engine::Color32(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 80), 7,
                                             static_cast<uint8_t>(255 - x)));
    auto png = engine::EncodeToPng(texture);
    ASSERT_TRUE(png);
    Texture2D back;
    ASSERT_TRUE(engine::LoadImage(back, *png));
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.GetPixels32(), texture.GetPixels32());
    auto decoded = engine::DecodeImage(*png);
    // Index 1 is the green of the first pixel: 2 * 80 = 160.
    EXPECT_EQ(decoded->rgba[1], 160);  // the file's first row is the texture's top row (y = 2)

    texture.MakeUnreadable();
    EXPECT_FALSE(engine::EncodeToPng(texture));
}

TEST(Image, BadBytesGiveAnErrorAndLeaveTheTextureAlone) {
    auto png = Fixture("rgba_3x2.png");
    auto jpeg = Fixture("gray_8x4.jpg");
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + 40),    // cut inside the image data
        PngHeaderOnly(100000),                                  // a claimed size far too large
        PngHeaderOnly(4),                                       // a header and nothing after it
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),  // cut inside the JPEG headers
        {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine::LogCapture log;
        Texture2D texture;
        std::string error;
        EXPECT_FALSE(engine::LoadImage(texture, cases[i], false, &error));
        EXPECT_FALSE(error.empty());
        // One white pixel is what a new texture holds, so a failed load has changed neither size
        // nor content.
        EXPECT_EQ(texture.width(), 1);
        EXPECT_EQ(texture.GetPixel(0, 0), engine::Color32(255, 255, 255, 255));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
}

}  // namespace
