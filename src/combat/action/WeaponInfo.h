#pragma once
// The weapons of a weapon row: models, binds and effects of each hand.
#include <cstdint>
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

        static const std::shared_ptr<Weapon>& empty() {
            static const std::shared_ptr<Weapon> w = std::make_shared<Weapon>();
            return w;
        }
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

    std::vector<std::shared_ptr<Weapon>> weapons;

    template <class V>
    void Fields(V& v) {
        v("weapons", weapons);
        ConfigItem::Fields(v);
    }
};

class WeaponInfos : public boot::ConfigOf<WeaponInfo> {};

}  // namespace action
