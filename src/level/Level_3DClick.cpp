/*
 * Turns a tap or a click into the pick of a scene object or a player. While the hero is live,
 * updates follow a single touch from press to release; a release that still counts as a tap sends
 * a ray through the main camera, and MousePick feeds the same ray check. The transforms hit are
 * gathered in `m_hitList` and tried first as scene objects, then as players, and hooks decide what
 * a pick does. The class also works out the default limit of shown players and limits how often
 * the hero's position is handed out for sending.
 */
#include "level/Level_3DClick.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "core/Live.h"
#include "core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "settings/SettingsManager.h"

namespace level {

core::Hook<void(bool visible)> Level_3DClick::setPlayerVisible{"Level_3DClick::setPlayerVisible"};
core::Hook<void(const std::shared_ptr<engine::Transform>&)> Level_3DClick::clickSceneObj{
    "Level_3DClick::clickSceneObj"};
core::Hook<void(const std::shared_ptr<engine::Component>&)> Level_3DClick::clickPlayer{"Level_3DClick::clickPlayer"};
// A null answer means that the object has no walker, and CheckPlayers goes on to the next hit.
core::Hook<std::shared_ptr<engine::Component>(const engine::GameObject&)> Level_3DClick::walkerOf{
    "Level_3DClick::walkerOf"};

void Level_3DClick::Init3DDefalutData() {
    const int32_t type = static_cast<int32_t>(settings::SettingsManager::recommend().type);
    setPlayerVisible(type > 0);
    const auto& limits = boot::GeneralConfigInfo::splayerLimitInScene();
    // Types above 3 share entry 3, so type 5 reads the fourth limit. A negative type turns into a
    // huge index, fails the size test and gives 0.
    const auto entry = static_cast<std::size_t>(std::min(type, 3));
    s_defaultShowPlayerLimit = limits && entry < limits->size() ? (*limits)[entry] : 0;
    // 0 stands for no limit found, whether the list is missing, too short or holds a 0, and
    // becomes 20.
    if (s_defaultShowPlayerLimit == 0) s_defaultShowPlayerLimit = 20;
}

void Level_3DClick::Reset() {
    s_defaultShowPlayerLimit = 0;
    s_raycastResults.clear();
}

void Level_3DClick::OnLoadComplete() {
    enableUpdate = true;
    // Hits from before the load are dropped, and with them their hold on the old transforms.
    m_hitList.clear();
}

void Level_3DClick::OnUpdate(int32_t diff) {
    Level::OnUpdate(diff);
    if (checkClick() && core::IsLive(m_hero)) MobilePick();
}

void Level_3DClick::MobilePick() {
    if (engine::Input::touchCount() != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        // Whether a touch may pick is decided when the finger goes down, including the test for
        // interface under it. Began, Stationary, Ended picks; Began, Moved, Ended does not,
        // because a moved finger is a drag.
        case engine::TouchPhase::Began: checkWhenEnded = CanChooseMonster() && !IsPointerOverUIObject(); break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Canceled: checkWhenEnded = false; break;
        case engine::TouchPhase::Stationary: break;
        case engine::TouchPhase::Ended:
            if (checkWhenEnded) CheckRayFormPos(engine::Vector3{touch.position.x, touch.position.y, 0});
            checkWhenEnded = false;
            break;
    }
}

void Level_3DClick::MousePick() {
    // The mouse picks on the press, a touch on the release. Without an event system there is no
    // mouse pick, although IsPointerOverUIObject alone would answer false.
    if (!engine::Input::GetMouseButtonDown(0) || !CanChooseMonster() || !engine::EventSystem::current() ||
        IsPointerOverUIObject())
        return;
    CheckRayFormPos(engine::Input::mousePosition());
}

bool Level_3DClick::IsPointerOverUIObject() {
    const auto system = engine::EventSystem::current();
    if (!system) return false;
    // The pointer is the first finger while one is down, else the mouse.
    const engine::Vector2 at = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                               : engine::Vector2{engine::Input::mousePosition().x,
                                                                                 engine::Input::mousePosition().y};
    s_raycastResults.clear();
    system->RaycastAll(at, s_raycastResults);
    return !s_raycastResults.empty();
}

void Level_3DClick::CheckRayFormPos(const engine::Vector3& touchPos) {
    const auto level = Level::current;
    const auto camera = level ? level->mainCamera() : nullptr;
    if (!camera) return;
    m_hitList.clear();
    static std::vector<engine::RaycastHit> hits;  // main thread only; kept for its storage
    engine::Physics::RaycastAll(camera->ScreenPointToRay(touchPos), CHOOSE_MONSTER_DISTANCE, PICK_LAYER_MASK, hits);
    // An object hit through several colliders is listed once, at its first place, and hits without
    // a transform are left out.
    for (const auto& hit : hits)
        if (hit.transform && std::find(m_hitList.begin(), m_hitList.end(), hit.transform) == m_hitList.end())
            m_hitList.push_back(hit.transform);
    // Clearing lets go of the transforms but keeps the allocated storage for the next ray.
    hits.clear();
    // Scene objects come before players, even when a player stands earlier in the hit list.
    if (!m_hitList.empty() && !CheckSceneObjFirst()) CheckPlayers();
    m_hitList.clear();
}

bool Level_3DClick::CheckSceneObjFirst() {
    for (const auto& t : m_hitList) {
        auto go = t->gameObject();
        // Only objects on layer 0 count as scene objects; the first in the list takes the click
        // and the rest are ignored.
        if (go && go->layer() == 0) {
            clickSceneObj(t);
            return true;
        }
    }
    return false;
}

bool Level_3DClick::CheckPlayers() {
    for (const auto& t : m_hitList) {
        // The walker's box sits one node below the avatar: "root" in a bare model, the morph node ("normal") in a
        // creature of the game, so the node's name is not asked.
        auto parent = t->parent();
        if (!parent || !parent->gameObject()) continue;
        // From the box to the node to the avatar is two steps up, so walkerOf is asked about the
        // grandparent; a hit with a shorter chain is skipped.
        auto owner = parent->parent();
        auto go = owner ? owner->gameObject() : nullptr;
        if (!go) continue;
        if (auto walker = walkerOf(*go)) {
            clickPlayer(walker);
            return true;
        }
    }
    return false;
}

std::optional<engine::Vector3> Level_3DClick::HeroPositionToSend() {
    const float now = engine::Time::realtimeSinceStartup();
    if (now - m_sendMsgTime < SEND_POS_INTERVAL) return std::nullopt;
    // The time is noted before the hero is looked at, so a missing or unmoved hero also uses up
    // the interval, and the next look comes a full interval later.
    m_sendMsgTime = now;
    const auto hero = std::dynamic_pointer_cast<core::SceneObject>(m_hero);
    if (!hero) return std::nullopt;
    const auto pos = hero->position();
    // Compared exactly with the last position handed out, so a hero standing still yields nothing
    // to send.
    if (pos == lastPos) return std::nullopt;
    lastPos = pos;
    return pos;
}

}  // namespace level
