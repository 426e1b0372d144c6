/*
 * Defines the hooks through which the levels reach the fight's presentation, so that level code
 * calls these static members and depends on no view code; the function bound to a hook does the
 * work.
 */
#include "combat/levels/LevelViews.h"

namespace combat {

// Static members need exactly one definition, so a hook added to the struct also needs its line
// here, or the link fails once it is used.
core::Hook<void(Creature&, const std::shared_ptr<net::PFashion>& fashion)> LevelViews::dressFashion{
    "LevelViews::dressFashion"};
core::Hook<void(Creature&, const std::vector<int32_t>& items)> LevelViews::dressItems{"LevelViews::dressItems"};
core::Hook<std::vector<std::string>(const std::shared_ptr<net::PFashion>& fashion)> LevelViews::equipAssets{
    "LevelViews::equipAssets"};
core::Hook<std::optional<LevelViews::Weapon>(int32_t itemID)> LevelViews::weaponItem{"LevelViews::weaponItem"};
core::Hook<std::vector<std::string>(const net::PFashion& fashion)> LevelViews::weaponAnimators{
    "LevelViews::weaponAnimators"};
core::Hook<engine::Vector3(Creature&, bool buff)> LevelViews::damageAnchor{"LevelViews::damageAnchor"};
core::Hook<std::shared_ptr<engine::Component>(engine::GameObject& cameraObject)> LevelViews::addCamera{
    "LevelViews::addCamera"};
core::Hook<void(const std::shared_ptr<engine::Component>& camera)> LevelViews::useCamera{"LevelViews::useCamera"};
core::Hook<void(engine::Component& camera, bool canDestroy)> LevelViews::keepCamera{"LevelViews::keepCamera"};
core::Hook<void(engine::Component& camera, bool on)> LevelViews::cameraAudioListener{"LevelViews::cameraAudioListener"};

}  // namespace combat
