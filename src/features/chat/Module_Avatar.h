#pragma once
// The avatar picture on an interface object: a class avatar, the own player's, a monster's or NPC's sprite, the
// default of a gender, or a custom picture by name (memory, then its file under "Avatars/", then the update
// server, whose bytes are stored with their MD5 line in the avatar hash list).
//
// A custom name goes into the address percent-encoded and only to an https or loopback server; downloaded bytes
// are stored only when they are a PNG within kMaxAvatarBytes, and the memory cache keeps the latest
// kMaxCachedAvatars pictures.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Texture.h"

namespace combat {
class Creature;
}

namespace chat {

class Module_Avatar : public core::ModuleOf<Module_Avatar> {
public:
    static constexpr const char* npcAvatarPrefix = "avatar_npc_";
    static constexpr const char* npcAvatarPrefixLarge = "avatar_large_npc_";
    static constexpr const char* defaultAvatarPrefix = "avatar_default_";
    static constexpr const char* defaultMale = "avatar_default_1";
    static constexpr const char* defaultFemale = "avatar_default_0";
    static constexpr size_t kMaxCachedAvatars = 64;
    static constexpr size_t kMaxAvatarBytes = size_t{1} << 20;

    using Target = std::shared_ptr<engine::GameObject>;

    static void SetClassAvatar(const Target& o, int32_t roleClass, bool useNativeSize, int32_t gender);
    static void SetClassAvatar(const Target& o, const std::shared_ptr<combat::Creature>& creature, bool useNativeSize);
    static void SetPlayerAvatar(const Target& o, bool useNativeSize);
    static void SetAvatar(const Target& o, const std::shared_ptr<combat::Creature>& creature, bool useNativeSize);
    static void SetAvatar(const Target& o, const std::string& avatar, bool useNativeSize, int32_t gender);

    // The default avatar of a gender: female for 0, male for 1 or more, none for a negative gender.
    static std::string DefaultAvatar(int32_t gender);
    // The update server's address of a custom picture; empty when the server is neither https nor loopback.
    static std::string AvatarUrl(const std::string& avatar);
    static bool IsPng(const std::vector<uint8_t>& bytes);
    // The file of a custom picture, relative to the data folder.
    static std::string AvatarFile(const std::string& avatar);
    static size_t cachedCount();
    static void ClearCache();

private:
    static void ShowDefault(const Target& o, int32_t gender);
    static void Remember(const std::string& avatar, const std::shared_ptr<engine::Texture2D>& texture);
    static std::shared_ptr<engine::Texture2D> Cached(const std::string& avatar);
    static void Downloaded(const std::string& avatar, const std::string& url);
};

}  // namespace chat
