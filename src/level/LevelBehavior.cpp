/*
 * Fits the cameras of one level's scene to the screen when the level is assigned and again on each
 * resolution change. Awake registers the resolution listener and OnDestroy removes it. OnDestroy
 * also asks for the home level unless one of its guards stops it.
 */
#include "level/LevelBehavior.h"

#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "ui/UIManager.h"

namespace level {

void LevelBehavior::Awake() {
    static int key = 0;
    core::EventManager::AddEventListener("OnResolutionChanged",
                                         core::Handler::Bind(
                                             this, &key, [this] { FixCameras(); }, "FixCameras"));
}

void LevelBehavior::level(const std::shared_ptr<Level>& value) {
    if (!Level::IsLevelLive(value)) {
        core::Logger::LogError("LevelBehaviour: level can not be null, ignore");
        return;
    }
    m_level = core::Ref<Level>(value);
    FixCameras();
}

void LevelBehavior::FixCameras() {
    auto lv = m_level.get();
    if (!lv || !lv->root()) return;
    auto cameras = lv->root()->FindChild("cameras");
    if (!cameras) return;
    for (const auto& camera : cameras->GetComponentsInChildren<engine::Camera>(true))
        ui::UIManager::FixCameraRect(camera);
}

void LevelBehavior::OnDestroy() {
    // Comes before the early return below, because the listener holds this object's raw pointer
    // and would otherwise outlive it on those paths.
    core::EventManager::RemoveTarget(this);
    auto lv = m_level.get();
    // The scene torn down as the application exits does not send the game home.
    if (!core::Root::instance() || quitting || Level::loading || !lv || !canDestroyLevel) return;
    m_level = {};
    LevelLoader::goHome();
}

}  // namespace level
