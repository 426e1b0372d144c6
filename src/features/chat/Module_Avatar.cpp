/*
 * Decides which picture an avatar object shows and keeps custom pictures at hand in memory and on
 * disk. The overloads that take a creature reduce it to a sprite, a class or a picture name and
 * pass that on. The lookup by name tries memory, file and server in turn, and a picture from
 * either of the last two is remembered in the one static cache. After a download, Downloaded takes
 * the raw bytes from the image loader and writes the file that the next run can read.
 */
#include "features/chat/Module_Avatar.h"

#include <algorithm>
#include <deque>
#include <span>
#include <utility>

#include "boot/launch/HashListFile.h"
#include "boot/launch/URLs.h"
#include "boot/launch/Updater.h"
#include "combat/creature/Creature.h"
#include "core/Logger.h"
#include "engine/image/ImageConversion.h"
#include "features/player/Module_Set.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "util/DataFiles.h"
#include "core/text/Format.h"
#include "util/Maths.h"

namespace chat {

namespace {

// Oldest entry at the front: Remember appends at the back and evicts from the front. The static is
// built on the first call.
std::deque<std::pair<std::string, std::shared_ptr<engine::Texture2D>>>& Cache() {
    static std::deque<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> cache;
    return cache;
}

// The name becomes part of a path under "Avatars/", so a separator or a dot name is refused. An
// empty name passes here and is caught by SetAvatar.
bool PlainFileName(const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// rfind with position 0 can match only at the start, which makes it a prefix test.
bool IsNpcAvatar(const combat::Creature& c) {
    return c.isMonster || c.avatar.rfind(Module_Avatar::npcAvatarPrefix, 0) == 0;
}

std::string PercentEncode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would index kHex out of range. A space, 0x20,
    // gives digits 2 and 0, so "a b" becomes "a%20b"; a multi-byte character is encoded byte by
    // byte.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The loopback prefixes end in ':' or '/', so a longer host name that merely begins with
// "localhost" does not match. The comparison is case-sensitive.
bool SafeServer(const std::string& base) {
    auto starts = [&](const char* p) { return base.rfind(p, 0) == 0; };
    return starts("https://") || starts("http://127.0.0.1:") || starts("http://127.0.0.1/") ||
           starts("http://localhost:") || starts("http://localhost/");
}

}  // namespace

std::string Module_Avatar::DefaultAvatar(int32_t gender) {
    if (gender < 0) return {};
    return gender == 0 ? defaultFemale : defaultMale;
}

void Module_Avatar::ShowDefault(const Target& o, int32_t gender) {
    ui::AtlasHelper::SetAvatar(o, DefaultAvatar(gender), nullptr, false);
}

// Class 3 shows "avatar_class_3". A class below 1 falls back to the gender's default, where
// useNativeSize has no effect.
void Module_Avatar::SetClassAvatar(const Target& o, int32_t roleClass, bool useNativeSize, int32_t gender) {
    if (!o) return;
    if (roleClass < 1) return ShowDefault(o, gender);
    ui::AtlasHelper::SetAvatar(o, util::FormatFunctions::Format("avatar_class_{0}", roleClass), nullptr, useNativeSize);
}

void Module_Avatar::SetClassAvatar(const Target& o, const std::shared_ptr<combat::Creature>& creature,
                                   bool useNativeSize) {
    if (!o) return;
    // Class 0 leads to the default, and gender -1 makes the default's name empty.
    if (!creature) return SetClassAvatar(o, 0, useNativeSize, -1);
    if (IsNpcAvatar(*creature)) return ui::AtlasHelper::SetAvatar(o, creature->avatar, nullptr, false);
    SetClassAvatar(o, creature->roleProto, useNativeSize, creature->gender);
}

void Module_Avatar::SetPlayerAvatar(const Target& o, bool useNativeSize) {
    // The namespace is needed: an unqualified Module_Avatar would name this class and the call
    // would recurse.
    player::Module_Avatar::SetPlayerAvatar(o, useNativeSize);
}

void Module_Avatar::SetAvatar(const Target& o, const std::shared_ptr<combat::Creature>& creature, bool useNativeSize) {
    if (!o) return;
    if (!creature) return SetAvatar(o, std::string(), useNativeSize, -1);
    // A monster's or NPC's avatar is an atlas sprite name, so it must not reach the lookup by
    // name, which would look for a file and ask the server.
    if (IsNpcAvatar(*creature)) return ui::AtlasHelper::SetAvatar(o, creature->avatar, nullptr, false);
    SetAvatar(o, creature->avatar, useNativeSize, creature->gender);
}

std::string Module_Avatar::AvatarUrl(const std::string& avatar) {
    const auto& base = boot::URLs::avatar();
    if (!SafeServer(base)) {
        core::Logger::LogError("Module_Avatar: the avatar server [{0}] is neither https nor loopback", base);
        return {};
    }
    // Nothing is put between the base and the name, so the configured base has to end with its own
    // separator.
    return base + PercentEncode(avatar) + ".png";
}

std::string Module_Avatar::AvatarFile(const std::string& avatar) { return "Avatars/" + avatar + ".avatar"; }

bool Module_Avatar::IsPng(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, since std::equal would read past a shorter buffer. Only the 8
    // signature bytes are compared, so a match can still fail to decode.
    return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

// A hit does not move the entry, so eviction follows the order of remembering, not of last use.
std::shared_ptr<engine::Texture2D> Module_Avatar::Cached(const std::string& avatar) {
    for (const auto& [name, texture] : Cache())
        if (name == avatar) return texture;
    return nullptr;
}

void Module_Avatar::Remember(const std::string& avatar, const std::shared_ptr<engine::Texture2D>& texture) {
    auto& cache = Cache();
    // Dropping the old entry first keeps each name once and moves a renewed picture to the back. A
    // 65th name then pushes out the front one.
    std::erase_if(cache, [&](const auto& e) { return e.first == avatar; });
    cache.emplace_back(avatar, texture);
    while (cache.size() > kMaxCachedAvatars) cache.pop_front();
}

size_t Module_Avatar::cachedCount() { return Cache().size(); }

void Module_Avatar::ClearCache() { Cache().clear(); }

void Module_Avatar::SetAvatar(const Target& o, const std::string& avatar, bool useNativeSize, int32_t gender) {
    if (!o) return;
    if (avatar.empty() || !PlainFileName(avatar)) return ShowDefault(o, gender);
    if (auto texture = Cached(avatar)) return ui::UIDynamicImage::LoadImageCreated(o, avatar, texture, useNativeSize);
    const auto file = AvatarFile(avatar);
    // A missing file, or one without the PNG signature, falls through to the download, as does one
    // that fails to decode below.
    if (auto bytes = util::FileFunctions::LoadFile(file); bytes && IsPng(*bytes)) {
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        if (engine::LoadImage(*texture, *bytes, true)) {
            texture->name = avatar;
            Remember(avatar, texture);
            return ui::UIDynamicImage::LoadImageCreated(o, avatar, texture, useNativeSize);
        }
        core::Logger::LogWarning("Module_Avatar: the stored avatar {0} does not decode", avatar);
    }
    const auto url = AvatarUrl(avatar);
    if (url.empty()) return ShowDefault(o, gender);
    // The callback captures copies of the strings, because the references passed in need not
    // outlive this call.
    ui::UIDynamicImage::LoadImage(
        o, url,
        [avatar, url, gender](const std::shared_ptr<ui::UIDynamicImage>& image,
                              const ui::UIDynamicImage::Texture& texture) {
            if (texture) {
                Remember(avatar, texture);
                Downloaded(avatar, url);
            } else if (image && engine::Live(image->gameObject()) && gender >= 0) {
                // Reached when no texture came; with a negative gender the image is left as it is.
                ShowDefault(image->gameObject(), gender);
            }
        },
        useNativeSize);
}

void Module_Avatar::Downloaded(const std::string& avatar, const std::string& url) {
    // Takes the bytes the loader already fetched for this address, so storing needs no second
    // download.
    const auto bytes = ui::UIDynamicImage::RemoveCache(url, false);
    if (!bytes || bytes->empty()) return;
    // Exactly 1048576 bytes still passes. A refusal affects only the disk: the texture was already
    // remembered for this run.
    if (bytes->size() > kMaxAvatarBytes || !IsPng(*bytes)) {
        core::Logger::LogWarning(
            "Module_Avatar: the avatar {0} from the server is not a PNG within {1} bytes; not stored", avatar,
            kMaxAvatarBytes);
        return;
    }
    const std::span<const uint8_t> data(bytes->data(), bytes->size());
    const auto md5 = util::MathMethods::GetMD5(data, false, 0, static_cast<int64_t>(data.size()));
    // The hash line is written only after the save succeeded, so the list gains no MD5 for a file
    // that was not written.
    if (!util::FileFunctions::SaveFile(AvatarFile(avatar), data)) return;
    boot::HashListFile::ReplaceHashListFile(boot::Updater::kAvatarListFileName, avatar, md5);
}

}  // namespace chat
