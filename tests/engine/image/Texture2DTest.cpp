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

// The pixel at (x, y) counted from the top, as the image files store it.
std::vector<uint8_t> Rgba(const Texture2D& t, int x, int y) {
    auto c = t.GetPixel(x, t.height() - 1 - y);
    return {c.r, c.g, c.b, c.a};
}

// A PNG signature and a header claiming `side` x `side` pixels, with a correct checksum.
std::vector<uint8_t> PngHeaderOnly(uint32_t side) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(side >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);
    uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + 12, 17));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    return out;
}

TEST(Image, DecodesPngAndJpegFixtures) {
    Texture2D texture;
    std::string error;
    ASSERT_TRUE(engine::LoadImage(texture, Fixture("rgba_3x2.png"), &error)) << error;
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(Rgba(texture, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Rgba(texture, 2, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Rgba(texture, 0, 1), (std::vector<uint8_t>{255, 255, 255, 128}));
    EXPECT_EQ(Rgba(texture, 2, 1)[3], 0);

    ASSERT_TRUE(engine::LoadImage(texture, Fixture("gray_8x4.jpg"), &error)) << error;
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.height(), 4);
    EXPECT_NEAR(Rgba(texture, 5, 3)[0], 128, 2);
    EXPECT_EQ(Rgba(texture, 5, 3)[3], 255);
}

TEST(Image, PngEncodeRoundTrips) {
    auto texture = engine::CreateTexture(5, 3, "shot");
    ASSERT_TRUE(texture);
    std::vector<uint8_t> topFirst;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t v = static_cast<uint8_t>((y * 5 + x) * 7);
            texture->SetPixel(x, 2 - y, engine::Color32(v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 2), 200));
            topFirst.insert(topFirst.end(), {v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 2), 200});
        }
    auto png = engine::EncodeToPng(*texture);
    ASSERT_TRUE(png);
    auto decoded = engine::DecodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->rgba, topFirst);

    Texture2D unreadable(4, 4);
    unreadable.MakeUnreadable();
    EXPECT_FALSE(engine::EncodeToPng(unreadable));
    EXPECT_FALSE(engine::CreateTexture(0, 4));
    EXPECT_FALSE(engine::CreateTexture(engine::kMaxTextureSide + 1, 1));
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
        EXPECT_FALSE(engine::LoadImage(texture, cases[i], &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(texture.width(), 1);
        EXPECT_EQ(texture.GetPixels32().size(), 1u);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
}

}  // namespace
