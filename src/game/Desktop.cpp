/*
 * Answers the Android support class's static calls on a desktop. Saving a photo copies its bytes
 * into the Pictures folder beside the client's data folder, under a name not yet taken; the other
 * bound calls return null.
 */
#include "game/Desktop.h"

#include <string>
#include <system_error>

#include "engine/log/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/storage/Files.h"
#include "util/DataFiles.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The first name in the album that no picture has: an earlier run's photo of the same name stays.
fs::path FreeName(const fs::path& album, const fs::path& name) {
    std::error_code ec;
    fs::path target = album / name;
    // The number goes on the original stem: with a.png and a-1.png present, the result is a-2.png.
    // An error while checking counts as not existing, so it ends the loop instead of throwing.
    for (int n = 1; fs::exists(target, ec); ++n)
        target = album / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    return target;
}

engine::BridgeResult SaveToAlbum(const engine::BridgeArgs& args) {
    // One null check covers both a wrong argument count and an argument that is no string. Such a
    // call fails, while an unsuccessful copy returns false.
    const auto* path = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (!path) return engine::BridgeResult::Fail("SaveImageToAlbum takes the image's path");
    const auto bytes = engine::ReadFileBytes(*path);
    const fs::path album = DesktopAlbum();
    if (!bytes || !engine::WriteFileAtomic(FreeName(album, fs::path(*path).filename()), *bytes)) {
        engine::Console::Error("Desktop: the photo " + *path + " could not be copied into the album " + album.string());
        return engine::BridgeResult::Of(false);
    }
    return engine::BridgeResult::Of(true);
}

}  // namespace

fs::path DesktopAlbum() {
    fs::path persistent = engine::Folders::Root(engine::DataFolder::Persistent).lexically_normal();
    // The trailing slash leaves an empty file name, so /h/files/ first becomes /h/files and the
    // album /h/Pictures; otherwise it would be /h/files/Pictures.
    if (!persistent.has_filename()) persistent = persistent.parent_path();  // written with a trailing "/"
    return persistent.parent_path() / "Pictures";
}

void BindDesktopDevice() {
    const std::string velka = util::FileFunctions::kVelkaClass;
    const auto bind = [&](const char* method, engine::BridgeHandler handler) {
        // An existing handler wins, so a test must set its own before this runs.
        if (!engine::AndroidBridge::HasStaticHandler(velka, method))
            engine::AndroidBridge::SetStaticHandler(velka, method, std::move(handler));
    };
    const auto none = [](const engine::BridgeArgs&) { return engine::BridgeResult::Of(std::monostate{}); };
    bind("SaveImageToAlbum", &SaveToAlbum);
    bind("GetExternalDataPath", none);
    bind("GetCPUInfo", none);
    bind("ValidateHost", none);
}

}  // namespace game
