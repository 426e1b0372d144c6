#pragma once
// Sprite atlases: an atlas bundle holds one atlas asset of its own name; the manager loads it on first use,
// keeps it by name and hands out sprites at once or through a callback once it is loaded.
//
// An atlas in the table keeps one holding of its bundle until UnloadAtlas / UnloadAllAtlas.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "ui/UIAtlasTarget.h"

namespace items {
class PropItemInfo;
}

namespace boot {

class Atlas {
public:
    std::string name;
    std::vector<std::shared_ptr<engine::Sprite>> m_sprites;

    // Rebuilds the map from the array; of two sprites of one name the later wins (with a warning).
    void Initialize();
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName) const;
    std::vector<std::shared_ptr<engine::Sprite>> GetSprites(std::vector<std::shared_ptr<engine::Sprite>> list = {}) const;
    std::vector<std::shared_ptr<engine::Sprite>> GetSprites(const std::function<bool(const engine::Sprite&)>& func,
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
    static std::shared_ptr<Atlas> Register(const std::string& atlas, const std::shared_ptr<class AssetLoadOperation>& op);
};

// What the icon setters take: a scene object, a scene-tree node or an image.
template <class T>
concept AtlasTargetHolder = std::is_base_of_v<engine::GameObject, T> || std::is_base_of_v<engine::Transform, T> ||
                            std::is_base_of_v<engine::Image, T>;

// The atlases of the UI icons and the currency sprites, and the setters that put an icon on a target through
// its UIAtlasTarget (a missing target does nothing).
struct AtlasHelper {
    using OnComplete = ui::UIAtlasTarget::Callback;

    static constexpr const char* Shared = "atlas_shared";
    static constexpr const char* Icons = "atlas_icons";
    static constexpr const char* Rune = "atlas_rune";
    static constexpr const char* Avatars = "atlas_avatars";
    static constexpr const char* chargeLarge = "atlas_chargelarge";
    static constexpr const char* Skillicon = "atlas_skillicon";
    static constexpr const char* PetIcons = "atlas_peticons";
    static const std::array<std::string, 8> icon_currencies;
    // The sprite of a currency in "atlas_icons": its entry when 0..7, else entry 0 (no sprite).
    static const std::string& CurrencyIcon(int32_t currency);
    // The atlas and sprite of an item icon: (item type, sub type, icon). Currency items without an icon of
    // their own use the currency sprite; runes come from "atlas_rune".
    static std::pair<std::string, std::string> ItemIcon(int32_t itemType, int32_t subType, const std::string& icon);
    // The same for an item record; both names are empty without one.
    static std::pair<std::string, std::string> ItemIcon(const items::PropItemInfo* item);
    // Points the item cells' icon hooks at SetItemIcon and SetPetIcon.
    static void BindItemCells();

#define BOOT_ATLAS_SETTER(Setter, atlasName)                                                                            \
    template <AtlasTargetHolder T>                                                                                     \
    static void Setter(const std::shared_ptr<T>& target, const std::string& sprite, OnComplete onComplete = nullptr,   \
                       bool useNativeSize = false) {                                                                  \
        Put(target, atlasName, sprite, std::move(onComplete), useNativeSize);                                          \
    }
    BOOT_ATLAS_SETTER(SetChargeLarge, chargeLarge)
    BOOT_ATLAS_SETTER(SetShared, Shared)
    BOOT_ATLAS_SETTER(SetIcons, Icons)
    BOOT_ATLAS_SETTER(SetRune, Rune)
    BOOT_ATLAS_SETTER(SetAvatar, Avatars)
    BOOT_ATLAS_SETTER(SetPetIcon, PetIcons)
#undef BOOT_ATLAS_SETTER

    // Skill icons are set on nodes only.
    static void SetSkillIcon(const std::shared_ptr<engine::Transform>& target, const std::string& sprite, OnComplete onComplete = nullptr,
                             bool useNativeSize = false) {
        Put(target, Skillicon, sprite, std::move(onComplete), useNativeSize);
    }
    template <AtlasTargetHolder T>
    static void SetCurrencyIcon(const std::shared_ptr<T>& target, int32_t currency, OnComplete onComplete = nullptr,
                                bool useNativeSize = false) {
        Put(target, Icons, CurrencyIcon(currency), std::move(onComplete), useNativeSize);
    }
    template <AtlasTargetHolder T>
    static void SetItemIcon(const std::shared_ptr<T>& target, const std::shared_ptr<items::PropItemInfo>& item,
                            OnComplete onComplete = nullptr, bool useNativeSize = false) {
        const auto [atlas, sprite] = ItemIcon(item.get());
        Put(target, atlas, sprite, std::move(onComplete), useNativeSize);
    }

private:
    // The target's own overload of UIAtlasTarget::SetSprite takes it (the holder kinds are unrelated types).
    template <class T>
    static void Put(const std::shared_ptr<T>& target, const std::string& atlas, const std::string& sprite, OnComplete onComplete,
                    bool useNativeSize) {
        ui::UIAtlasTarget::SetSprite(target, atlas, sprite, std::move(onComplete), useNativeSize);
    }
};

}  // namespace boot
