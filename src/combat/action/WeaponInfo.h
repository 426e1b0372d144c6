/*
 * Describes a configuration row of weapons as plain records that a visitor walks through the
 * Fields templates. A row holds shared Weapon entries, and an entry holds its SingleWeapon parts
 * by value. The static lookups take a weapon type and an item ID, and the empty() objects are
 * shared instances built on first use.
 */
#pragma once
// The weapons of a weapon row: models, binds and effects of each hand.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class WeaponInfo : public boot::ConfigItem {
public:
    struct SingleWeapon {
        int32_t index = 0;
        std::string model;
        int32_t bindID = 0;
        std::optional<std::string> effects;

        // Built at the first call and handed out as const, so callers share one blank part and may
        // keep the reference.
        static const SingleWeapon& empty() {
            static const SingleWeapon w{};
            return w;
        }
        template <class V>
        void Fields(V& v) {
            v("index", index);
            v("model", model);
            v("bindID", bindID);
            v("effects", effects);
        }
    };

    class Weapon {
    public:
        std::string name;
        int32_t weaponItemId = 0;
        int32_t defaultAI = 1;
        std::vector<SingleWeapon> singleWeapons;
        int32_t weaponID = 0;
        bool isEmpty = false;

        // The pointer is const but the Weapon behind it is not, so a write through it would show
        // up for every holder. Test isEmpty, not the pointer, to tell the placeholder from a real
        // entry.
        static const std::shared_ptr<Weapon>& empty() {
            static const std::shared_ptr<Weapon> w = [] {
                auto x = std::make_shared<Weapon>();
                x->isEmpty = true;
                return x;
            }();
            return w;
        }
        void OnLoad(int32_t weaponID);
        // Appends the parts' models and effect names (split at blanks and ';').
        std::vector<std::string> GetAllAssets(std::vector<std::string> list = {}) const;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("weaponItemId", weaponItemId);
            v("defaultAI", defaultAI);
            v("singleWeapons", singleWeapons);
            v("<weaponID>", weaponID);
            v("<isEmpty>", isEmpty);
        }
    };

    std::string name;
    std::string victoryCameraAnimation;
    std::vector<std::shared_ptr<Weapon>> weapons;

    void OnLoad() override;
    void InitializeOnce() override;

    static const std::shared_ptr<WeaponInfo>& empty();
    // The entry of the weapon item; else the first entry of the weapon type; else the placeholder.
    static std::shared_ptr<Weapon> GetWeapon(int32_t weaponID, int32_t itemID);
    static const std::vector<SingleWeapon>& GetSingleWeapons(int32_t weaponID, int32_t itemID);
    static std::string GetVictoryAnimation(int32_t weaponID, int32_t gender);
    static std::map<int32_t, std::shared_ptr<Weapon>>& itemHash();

    // The base class's fields are visited last, which matters to a visitor that depends on order.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("victoryCameraAnimation", victoryCameraAnimation);
        v("weapons", weapons);
        ConfigItem::Fields(v);
    }
};

class WeaponInfos : public boot::ConfigOf<WeaponInfo> {};

}  // namespace action
