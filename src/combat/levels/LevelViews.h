#pragma once
// What the battle and stage levels ask of the fight's presentation: the dressing of a character, the asset names
// that only the dressing's item records know, the anchor of floating numbers, and a scene's own combat camera. Bound by the presentation's
// registration (view::RegisterCombatView); unbound, a level runs with no view: nobody is dressed, no names are
// added and a scene has no combat camera.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/math/Vector.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace net {
struct PFashion;
}

namespace combat {

class Creature;

struct LevelViews {
    // Dresses a character in a fashion record's clothes (none: nothing), or in item type IDs.
    static core::Hook<void(Creature&, const std::shared_ptr<net::PFashion>& fashion)> dressFashion;
    static core::Hook<void(Creature&, const std::vector<int32_t>& items)> dressItems;
    // The equipment models of a fashion record.
    static core::Hook<std::vector<std::string>(const std::shared_ptr<net::PFashion>& fashion)> equipAssets;
    // The weapon type and item ID of a weapon item; none for an unknown item.
    struct Weapon {
        int32_t type = 0;
        int32_t ID = 0;
    };
    static core::Hook<std::optional<Weapon>(int32_t itemID)> weaponItem;
    // The animators of a fashion's main weapon; an unknown weapon is logged and gives none.
    static core::Hook<std::vector<std::string>(const net::PFashion& fashion)> weaponAnimators;
    // Where a creature's floating numbers start (its view's damage or buff point); the origin without a view.
    static core::Hook<engine::Vector3(Creature&, bool buff)> damageAnchor;
    // A scene's combat camera: added to the scene's camera object (none: no camera), made the current one (none:
    // no current camera), kept or not when its scene unloads, its audio listener on or off.
    static core::Hook<std::shared_ptr<engine::Component>(engine::GameObject& cameraObject)> addCamera;
    static core::Hook<void(const std::shared_ptr<engine::Component>& camera)> useCamera;
    static core::Hook<void(engine::Component& camera, bool canDestroy)> keepCamera;
    static core::Hook<void(engine::Component& camera, bool on)> cameraAudioListener;
};

}  // namespace combat
