#pragma once
// The atlas helper of the launch's atlas manager: the atlases of the UI icons
// and the currency sprites, and the icon setters. The setters go through the UI framework's
// UIAtlasTarget, so the helper lives with it; item icons are read from any item record with the
// item records' fields, so it needs no record class.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "ui/UIAtlasTarget.h"

namespace ui {

// What the icon setters take: a scene object, a scene-tree node or an image.
template <class T>
concept AtlasTargetHolder = std::is_base_of_v<engine::GameObject, T> || std::is_base_of_v<engine::Transform, T> ||
    std::is_base_of_v<engine::Image, T>;

// The atlases of the UI icons and the currency sprites, and the setters that put an icon on a target through
// its UIAtlasTarget (a missing target does nothing).
struct AtlasHelper {
    using OnComplete = UIAtlasTarget::Callback;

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
    // The same for an item record (the item records' itemType, subType and icon); both names are
    // empty without one.
    template <class Item>
    static std::pair<std::string, std::string> ItemIcon(const Item* item) {
        if (!item) return {};
        return ItemIcon(static_cast<int32_t>(item->itemType), item->subType, item->icon);
    }

#define UI_ATLAS_SETTER(Setter, atlasName)                                                                           \
    template <AtlasTargetHolder T>                                                                                   \
    static void Setter(const std::shared_ptr<T>& target, const std::string& sprite, OnComplete onComplete = nullptr, \
                       bool useNativeSize = false) {                                                                 \
        Put(target, atlasName, sprite, std::move(onComplete), useNativeSize);                                        \
    }
    UI_ATLAS_SETTER(SetChargeLarge, chargeLarge)
    UI_ATLAS_SETTER(SetShared, Shared)
    UI_ATLAS_SETTER(SetIcons, Icons)
    UI_ATLAS_SETTER(SetRune, Rune)
    UI_ATLAS_SETTER(SetAvatar, Avatars)
    UI_ATLAS_SETTER(SetPetIcon, PetIcons)
#undef UI_ATLAS_SETTER

    // Skill icons are set on nodes only.
    static void SetSkillIcon(const std::shared_ptr<engine::Transform>& target, const std::string& sprite,
                             OnComplete onComplete = nullptr, bool useNativeSize = false) {
        Put(target, Skillicon, sprite, std::move(onComplete), useNativeSize);
    }
    template <AtlasTargetHolder T>
    static void SetCurrencyIcon(const std::shared_ptr<T>& target, int32_t currency, OnComplete onComplete = nullptr,
                                bool useNativeSize = false) {
        Put(target, Icons, CurrencyIcon(currency), std::move(onComplete), useNativeSize);
    }
    template <AtlasTargetHolder T, class Item>
    static void SetItemIcon(const std::shared_ptr<T>& target, const std::shared_ptr<Item>& item,
                            OnComplete onComplete = nullptr, bool useNativeSize = false) {
        const auto [atlas, sprite] = ItemIcon(item.get());
        Put(target, atlas, sprite, std::move(onComplete), useNativeSize);
    }

private:
    // The target's own overload of UIAtlasTarget::SetSprite takes it (the holder kinds are unrelated types).
    template <class T>
    static void Put(const std::shared_ptr<T>& target, const std::string& atlas, const std::string& sprite,
                    OnComplete onComplete, bool useNativeSize) {
        UIAtlasTarget::SetSprite(target, atlas, sprite, std::move(onComplete), useNativeSize);
    }
};

}  // namespace ui
