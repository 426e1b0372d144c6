#pragma once
// Sprite atlases: an atlas bundle holds one atlas asset of its own name; the manager loads it on first use,
// keeps it by name and hands out sprites at once or through a callback once it is loaded.
//
// An atlas in the table keeps one holding of its bundle until UnloadAtlas / UnloadAllAtlas.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Texture.h"

namespace boot {

class Atlas {
public:
    std::string name;
    std::vector<std::shared_ptr<engine::Sprite>> m_sprites;

    // Rebuilds the map from the array; of two sprites of one name the later wins (with a warning).
    void Initialize();
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName) const;
    std::vector<std::shared_ptr<engine::Sprite>> GetSprites(
        std::vector<std::shared_ptr<engine::Sprite>> list = {}) const;
    std::vector<std::shared_ptr<engine::Sprite>> GetSprites(
        const std::function<bool(const engine::Sprite&)>& func,
        std::vector<std::shared_ptr<engine::Sprite>> list = {}) const;

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>> m_spriteMap;
};

class AtlasManager {
public:
    using AtlasHandler = std::function<void(const std::shared_ptr<Atlas>&)>;
    using SpriteHandler = std::function<void(const std::shared_ptr<engine::Sprite>&)>;

    static void Initialize() { s().initialized = true; }
    static bool initialized() { return s().initialized; }
    static std::shared_ptr<Atlas> GetAtlas(const std::string& atlas);
    static bool IsAtlasLoaded(const std::string& atlas);
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& atlas, const std::string& sprite);
    // Logs a warning naming the atlas and the sprite when a non-empty name finds no sprite.
    static void GetSprite(const std::string& atlas, const std::string& sprite, SpriteHandler oncComplete);
    static engine::RoutineHandle PrepareAtlas(const std::string& atlas, AtlasHandler onComplete);
    static engine::RoutineHandle PrepareAtlas(std::vector<std::string>& atlases, std::function<void()> onComplete);
    static engine::Routine LoadAtlas(std::string atlas, AtlasHandler onComplete = nullptr);
    static engine::Routine LoadAtlas(std::vector<std::string>& atlases, std::function<void()> onComplete = nullptr);
    static void UnloadAtlas(const std::string& atlas);
    // Releases every atlas's bundle and forgets the atlases, so no sprite outlives its bundle's holding.
    static void UnloadAllAtlas();
    static void Reset() { s() = State{}; }

private:
    struct State {
        bool initialized = false;
        std::map<std::string, std::shared_ptr<Atlas>> loaded;
    };
    static State& s();
    static engine::Routine _LoadAtlas(std::string atlas, AtlasHandler onComplete);
    // The routine owns its list: the caller's list is emptied when the routine is made, so it need not outlive it.
    static engine::Routine _LoadAtlas(std::vector<std::string> atlases, std::function<void()> onComplete);
    // Waits for the atlas bundle and files the atlas; none when it did not load.
    static std::shared_ptr<Atlas> Register(const std::string& atlas,
                                           const std::shared_ptr<class AssetLoadOperation>& op);
};
}  // namespace boot
