#include "tools/client/Touches.h"

#include "core/Live.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Finger.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"

namespace tools {

namespace {

constexpr int kFinger = 0;

}  // namespace

bool TouchObject(const std::shared_ptr<engine::GameObject>& object, engine::Vector2 local) {
    const auto taker = engine::EventExecutor::GetEventHandler(object, engine::EventInterfaceTypes::PointerClick);
    if (!taker) return false;
    engine::PointerEventData data;
    data.pointerId = kFinger;
    if (const auto rect = object->GetComponent<engine::RectTransform>())
        data.position = engine::UiScreenPoint(*rect, local);
    data.pressPosition = data.position;
    data.pressEventCamera = engine::UiEventCamera(*object);
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.pointerPress = data.rawPointerPress = taker;
    data.pointerCurrentRaycast = object;
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerDown);
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerUp);
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerClick);
    return true;
}

std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject& object) {
    const auto level = level::Level::current;
    const auto camera = level ? level->mainCamera() : nullptr;
    if (!camera || !camera->isActiveAndEnabled()) return std::nullopt;
    engine::Vector3 world = object.transform()->position();
    for (const auto& c : object.GetComponentsInChildren<engine::Collider>())
        if (c->isActiveAndEnabled()) {
            world = c->bounds().center;
            break;
        }
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(camera->pixelWidth()) ||
        screen.y > static_cast<float>(camera->pixelHeight()))
        return std::nullopt;
    return engine::Vector2{screen.x, screen.y};
}

bool TapMapObject(const engine::GameObject& object) {
    const auto map = std::dynamic_pointer_cast<level::Level_3DClick>(level::Level::current);
    if (!map || level::Level::loading || !map->checkClick() || !core::IsLive(map->m_hero) || !map->CanChooseMonster())
        return false;
    const auto at = ScreenPointOf(object);
    if (!at) return false;
    map->CheckRayFormPos(engine::Vector3{at->x, at->y, 0});
    return true;
}

bool PadDrag::Begin(const std::shared_ptr<engine::GameObject>& pad, engine::Vector2 direction) {
    End();
    const auto rect = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !engine::EventExecutor::GetEventHandler(pad, engine::EventInterfaceTypes::Drag)) return false;
    if (!m_finger.Press(pad, {})) return false;
    m_finger.MoveTo(engine::TowardEdge(*rect, direction));
    return true;
}

void PadDrag::End() { m_finger.Lift(); }

}  // namespace tools
