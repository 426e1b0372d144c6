/*
 * Exercises the file, path, image and platform helpers of util::Util against real files in a
 * temporary folder. The fixture points engine::Folders at that folder before a test body runs, so
 * the relative paths given to Util end up below its data root. Tests that expect messages open a
 * LogCapture first and then count matching text. Platform and bridge handlers are reached through
 * static calls, so what a test sets there is not undone by the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "engine/image/ImageConversion.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "util/Util.h"

using util::Util;
namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and the test name, so test processes running side by side
// do not delete each other's files.
class DataFiles : public testing::Test {
protected:
    fs::path base;
    void SetUp() override {
        base = fs::temp_directory_path() / ("util_files_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an aborted run with the same name would upset the checks for missing files
        // and free numbers, so the folder is cleared before use as well as after.
        fs::remove_all(base);
        engine::Folders::SetBase(base);
        for (auto f : {engine::DataFolder::Persistent, engine::DataFolder::Data, engine::DataFolder::External})
            fs::create_directories(engine::Folders::Root(f));
    }
    void TearDown() override { fs::remove_all(base); }
    // Builds an absolute path below the data root for direct file system calls; it creates
    // nothing.
    std::string Data(const std::string& rel) {
        return (engine::Folders::Root(engine::DataFolder::Data) / rel).string();
    }
};

TEST_F(DataFiles, FoldersAndNormalisedPaths) {
    // Has to exist before the first dataPath call, which writes the line counted below. The second
    // call returns the same string object and logs nothing more.
    LogCapture log;
    const std::string& data = Util::dataPath();
    EXPECT_EQ(data.back(), '/');
    EXPECT_EQ(&data, &Util::dataPath());
    EXPECT_EQ(log.Count("Data path set to:"), 1);
    ASSERT_TRUE(Util::SaveFile("Avatars/x.avatar", std::string_view("img")));
    // Backslashes, doubled separators and a leading separator are normalised away, so both
    // spellings reach the file saved as Avatars/x.avatar.
    EXPECT_EQ(Util::LoadTextFile("\\Avatars\\\\x.avatar"), "img");
    EXPECT_EQ(Util::LoadTextFile("/Avatars//x.avatar"), "img");
    EXPECT_EQ(Util::NormalizePath("\\a\\\\b"), "a/b");
    // The text form answers a missing file with an empty string, so its caller cannot tell that
    // from an empty file; LoadFile returns an empty optional instead.
    EXPECT_EQ(Util::LoadTextFile("Avatars/missing"), "");
    EXPECT_FALSE(Util::LoadFile("Nowhere/x.bin").has_value());
}

TEST_F(DataFiles, NumberedSeries) {
    ASSERT_TRUE(Util::SaveFile("shots/shot_0.png", std::string_view("zero")));
    ASSERT_TRUE(Util::SaveFile("shots/shot_2.png", std::string_view("two")));
    // With the series flag, shot.png stands for shot_<n>.png. The gap at 1 does not end the
    // search: with 0 and 2 present, number 2 is loaded.
    EXPECT_EQ(Util::LoadTextFile("shots/shot.png", true), "two");
    // Saving takes the first free number, here 1, rather than one past the highest, and returns
    // the full path it wrote.
    auto written = Util::SaveFile("shots/shot.png", std::string_view("one"), true);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, fs::path(Data("shots/shot_1.png")).generic_string());
    fs::create_directories(Data("empty"));
    EXPECT_FALSE(Util::LoadFile("empty/shot.png", true).has_value());
}

TEST_F(DataFiles, InvalidPathsAndEscapes) {
    LogCapture log;
    for (const char* bad : {"", "   ", "/"}) {
        EXPECT_FALSE(Util::LoadFile(bad)) << bad;
        EXPECT_FALSE(Util::SaveFile(bad, std::string_view("x"))) << bad;
    }
    // Three bad paths are tried once for loading and once for saving: three lines carry the
    // LoadFile prefix, and the shared text appears 3 + 3 = 6 times.
    EXPECT_EQ(log.Count("Util::LoadFile: Invalid path ["), 3);
    EXPECT_EQ(log.Count("path can not be null or empty or whitespace"), 6);
    EXPECT_FALSE(Util::SaveFile("dir/", std::string_view("x")));
    EXPECT_EQ(log.Count("Util::SaveFile: Invalid path [dir/], file name can not be null or empty"), 1);
    EXPECT_FALSE(Util::LoadFile("nodir/"));  // missing folder: silently none
    // With the folder present, a path ending in a slash gets as far as the file name check and is
    // logged. For the absent nodir the folder lookup ends the call earlier.
    fs::create_directories(Data("dir"));
    EXPECT_FALSE(Util::LoadFile("dir/"));
    EXPECT_EQ(log.Count("Util::LoadFile: Invalid path [dir/], file name can not be null or empty"), 1);
    // Names from the server must not leave the data folder.
    EXPECT_FALSE(Util::SaveFile("Avatars/../../escape.avatar", std::string_view("x")));
    // A false result alone would not prove that nothing was written, so the place two levels above
    // Avatars is checked as well.
    EXPECT_FALSE(fs::exists(base / "escape.avatar"));
    // Mixed separators must be refused too, so the check for parent steps has to treat a backslash
    // like a slash.
    EXPECT_FALSE(Util::SaveFile("Avatars/..\\..\\escape.avatar", std::string_view("x")));
    EXPECT_FALSE(Util::LoadFile("../persistent/secret"));
}

TEST_F(DataFiles, AndroidBridgeAndFallbacks) {
    LogCapture log;
    // No handler is registered yet, so the host comes back unchanged behind a "0," prefix; the
    // handler set below answers with "1," instead.
    EXPECT_EQ(Util::GetValidHost("game.example"), "0,game.example");
    EXPECT_EQ(Util::GetCPUInfo(), "unknow");
    EXPECT_EQ(log.Count("EXC"), 0) << "the class missing off the device is no fault";
    EXPECT_GE(log.Count("is not available"), 2);
    engine::AndroidBridge::SetStaticHandler(Util::kVelkaClass, "ValidateHost", [](const engine::BridgeArgs& a) {
        return engine::BridgeResult::Of("1," + std::get<std::string>(a.at(0)));
    });
    EXPECT_EQ(Util::GetValidHost("::1"), "1,::1");

    engine::Platform::app().platform = engine::RuntimePlatform::Android;
    // The handler answers with an empty path, which makes externalDataPath fall back to the
    // persistent root, with a slash added at the end.
    engine::AndroidBridge::SetStaticHandler(Util::kVelkaClass, "GetExternalDataPath", [](const engine::BridgeArgs&) {
        return engine::BridgeResult::Of(std::string());
    });
    const std::string persistent = engine::Folders::Root(engine::DataFolder::Persistent).generic_string();
    EXPECT_EQ(Util::externalDataPath(), persistent + "/");
    EXPECT_EQ(Util::GetPlatformName(), std::optional<std::string>("Android"));
    engine::Platform::app().platform = engine::RuntimePlatform::LinuxEditor;
    EXPECT_FALSE(Util::GetPlatformName().has_value());
}

TEST_F(DataFiles, ImagesAndPhotoAlbum) {
    // A 2x3 PNG (made with the image tools, as a downloaded avatar would arrive).
    const std::vector<uint8_t> png = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                      0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06,
                                      0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44,
                                      0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0xf8, 0x0f, 0xc5, 0x68, 0x0c,
                                      0x00, 0x47, 0xd3, 0x05, 0xfb, 0x90, 0x76, 0xf6, 0x92, 0x00, 0x00, 0x00, 0x00,
                                      0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The .avatar extension says nothing about the format, so the image has to be recognised by
    // its content. The resulting name is the file name without folder and extension.
    ASSERT_TRUE(Util::SaveFile("Avatars/hero.avatar", png));
    auto loaded = Util::LoadImage("Avatars/hero.avatar");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 2);
    EXPECT_EQ(loaded->height(), 3);
    EXPECT_FALSE(loaded->isReadable);
    EXPECT_EQ(loaded->name, "hero");
    EXPECT_FALSE(Util::LoadImage("Avatars/none.avatar"));
}

}  // namespace
