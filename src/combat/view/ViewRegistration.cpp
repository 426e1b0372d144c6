/*
 * Fills the hooks through which the battle and stage logic reaches the camera, dressing and
 * effects, so that logic never names a view class in its calls. RegisterCombatView registers
 * config tables and component kinds and then binds the hooks. The camera lambdas of the battle
 * services look up the current camera at each call, so they can be bound before one exists and
 * follow a later change of camera. ResetCombatView clears the view's static state for a fresh
 * start.
 */
#include "combat/view/ViewRegistration.h"

#include <optional>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineState.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/attack/FrameEvents.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_Sneak.h"
#include "combat/levels/LevelViews.h"
#include "combat/view/BindInfo.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/EffectComponents.h"
#include "combat/view/ShowText.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/camera/DebugCameras.h"
#include "combat/view/camera/ImageEffects.h"
#include "combat/view/dress/CharacterEquip.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/effects/EffectsRegistration.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/ViewComponents.h"
#include "engine/scene/GameObject.h"

namespace view {

namespace {

using combat::Creature;

// The combat camera as the battle levels drive it: its node for the victory shot, switched off and placed for a
// duel's start, its shot system and audio listener off at the end. Nothing happens without a current camera.
void BindBattleCamera() {
    using S = combat::BattleLevelServices;
    // Null stands for a missing camera as well as for one without a game object, so a caller has
    // one case to test.
    S::cameraNode.Set([]() -> std::shared_ptr<engine::Transform> {
        const auto camera = Camera_Combat::current();
        return camera && camera->gameObject() ? camera->gameObject()->transform() : nullptr;
    });
    // Without a current camera the answer is false, the same as for one that is switched off.
    S::cameraEnabled.Set([] {
        const auto camera = Camera_Combat::current();
        return camera && camera->enabled();
    });
    S::enableCamera.Set([](bool on) {
        if (const auto camera = Camera_Combat::current()) camera->SetEnabled(on);
    });
    S::cameraShotOff.Set([] { Camera_Combat::enableShotSystem(false); });
    S::overrideSmooth.Set([](double smooth) {
        if (const auto camera = Camera_Combat::current()) camera->OverrideSmooth(static_cast<float>(smooth));
    });
    // Only x is given; y and z are 0, so LookTo adds the camera's offset to them. With x 5 and
    // offset (0, 2, -10) the camera lands at (5, 2, -10) at once, without smoothing or the level's
    // edge limit.
    S::cameraLookTo.Set([](double x) {
        if (const auto camera = Camera_Combat::current())
            camera->LookTo(engine::Vector3(static_cast<float>(x), 0.0f, 0.0f));
    });
    S::cameraAudioListenerOff.Set([] { Camera_Combat::EnableDisableAudioListener(false); });
    // A state's or a buff's screen darkening steps on the current combat camera.
    Creature::darkScreen.Set(&Camera_Combat::Dark);
    combat::Buff::maskColor.Set(&Camera_Combat::SetMaskColor);
    combat::Buff::resetMaskColor.Set(&Camera_Combat::ResetMaskColor);
    // A state's camera-shake entry: an ID without a record shakes nothing.
    combat::FrameEventViews::cameraShake.Set([](Creature& c, int32_t shakeID) {
        // The creature goes along as the source because the range needs it: 0 shakes only if it is
        // the camera's own player, and a positive range is measured from its position.
        if (const auto shake = boot::ConfigManager::Get<CameraShakeInfo>(shakeID))
            shake->ShakeFrom(std::static_pointer_cast<core::SceneObject>(c.shared_from_this()));
    });
    // An object that is no Creature, or a creature without a current state, gives nullopt; the
    // camera then starts no new shot and keeps the one it has.
    Camera_Combat::shotSubject.Set([](const core::SceneObject& o) -> std::optional<Camera_Combat::ShotSubject> {
        const auto* c = dynamic_cast<const Creature*>(&o);
        const auto* state = c ? c->currentState() : nullptr;
        if (!state) return std::nullopt;
        // The facing matters as much as the time: the camera mirrors its shot keys when this flag
        // is false.
        return Camera_Combat::ShotSubject{c->weaponItemID(), state->ID(), state->normalizedTime(),
                                          c->direction() == core::CreatureDirection::FORWARD};
    });
}

// What the battle and stage levels ask of their view: the dressing, its item records' asset names, a scene's
// combat camera, the sneak stage's following effects.
void BindLevelViews() {
    using combat::LevelViews;
    LevelViews::dressFashion.Set([](Creature& c, const std::shared_ptr<net::PFashion>& fashion) {
        CharacterEquip::ChangeCloth(c, fashion, false);
    });
    LevelViews::dressItems.Set(
        [](Creature& c, const std::vector<int32_t>& items) { CharacterEquip::ChangeCloth(c, items, false); });
    LevelViews::equipAssets.Set(
        [](const std::shared_ptr<net::PFashion>& fashion) { return CharacterEquip::GetEquipAssets(fashion); });
    // An item ID without a record gives nullopt, which the caller must tell apart from a weapon.
    LevelViews::weaponItem.Set([](int32_t itemID) -> std::optional<LevelViews::Weapon> {
        const auto record = CharacterEquip::itemRecord(itemID);
        if (!record) return std::nullopt;
        return LevelViews::Weapon{record->subType, record->ID};
    });
    LevelViews::weaponAnimators.Set(
        [](const net::PFashion& fashion) { return CharacterEquip::GetAnimatorAssets(fashion); });
    // A creature without a view component yields a default vector, not a point near the creature.
    LevelViews::damageAnchor.Set([](Creature& c, bool buff) {
        const auto v = CreatureBehaviour::Of(c);
        return v ? v->GetDamagePos(buff) : engine::Vector3{};
    });
    // A second call on the same object returns the component it already has, so a scene never gets
    // two combat cameras on one node this way.
    LevelViews::addCamera.Set([](engine::GameObject& o) -> std::shared_ptr<engine::Component> {
        return o.GetOrAddComponent<Camera_Combat>();
    });
    // A component of another kind casts to null, and that null is handed on as the current camera
    // instead of being ignored.
    LevelViews::useCamera.Set([](const std::shared_ptr<engine::Component>& camera) {
        Camera_Combat::current(std::dynamic_pointer_cast<Camera_Combat>(camera));
    });
    // The flag is what the camera's OnDestroy consults: when it is false, a destroyed camera does
    // not clear the current-camera reference itself.
    LevelViews::keepCamera.Set([](engine::Component& camera, bool canDestroy) {
        if (auto* c = dynamic_cast<Camera_Combat*>(&camera)) c->canDestroyCurrent(canDestroy);
    });
    LevelViews::cameraAudioListener.Set([](engine::Component& camera, bool on) {
        if (auto* c = dynamic_cast<Camera_Combat*>(&camera)) c->_EnableDisableAudioListener(on);
    });
    // Just the name and the follow flag are set; the other effect fields keep their defaults. A
    // creature without an effect player shows nothing.
    combat::SneakServices::playEffect.Set([](Creature& c, const std::string& name) {
        action::StateMachineInfo::Effect e;
        e.effect = name;
        e.follow = true;
        if (auto player = CreatureEffects::Of(c)) player->PlayEffect(e, nullptr);
    });
}

}  // namespace

// The shake hook bound here looks its records up by ID, so it depends on the CameraShakeInfos
// table registered above it.
void RegisterCombatView() {
    using boot::ConfigManager;
    ConfigManager::RegisterTable<CameraShotInfos>();
    ConfigManager::RegisterTable<CameraShakeInfos>();
    ConfigManager::RegisterTable<BindInfos>();
    configxml::forms::RegisterViewForms();
    RegisterCreatureView();
    CharacterEquip::BindLevelLoader();
    RegisterEffects();
    RegisterCameraAndRenderComponents();
    RegisterEffectComponents();
    BindBattleCamera();
    BindLevelViews();
}

// The camera's hooks stay bound through its reset. The battle camera lambdas simply find no
// current camera until another one wakes, so no second registration is needed for them.
void ResetCombatView() {
    Camera_Combat::ResetStatics();
    CameraShotInfo::ClearCache();
    ControllerEffect_ShowText::ResetStatics();
    PostEffect::ResetStatics();
    WaypointCam::waypoints.clear();
    InvertHelper::ResetStatics();
}

}  // namespace view
