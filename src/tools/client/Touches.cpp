#include "tools/client/Touches.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/Live.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Finger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"

namespace tools {

namespace {

constexpr int kFinger = 0;

// Where a canvas draws: its sorting layer's place, then its sorting order; none draws as the default.
std::pair<int, int> DrawRank(const engine::Canvas* canvas) {
    if (!canvas) return {0, 0};
    return {engine::SortingLayers::NameToID(canvas->sortingLayerName), canvas->sortingOrder};
}

// The canvas a finger on the object meets it through: that of the ray caster above it, else its nearest canvas.
std::shared_ptr<engine::Canvas> CanvasOf(const engine::GameObject& object) {
    if (const auto caster = object.GetComponentInParent<engine::GraphicRaycaster>(true))
        if (const auto go = caster->gameObject()) return go->GetComponentInParent<engine::Canvas>(true);
    return object.GetComponentInParent<engine::Canvas>(true);
}

// An object that takes a press, a click or a drag itself: a widget, where a canvas on it lifts only that widget.
bool TakesTouches(const std::shared_ptr<engine::GameObject>& object) {
    using K = engine::EventInterfaceTypes;
    return engine::EventExecutor::CanHandle(object, K::PointerClick) ||
           engine::EventExecutor::CanHandle(object, K::PointerDown) ||
           engine::EventExecutor::CanHandle(object, K::Drag);
}

engine::Vector2 FingerPoint(const engine::GameObject& object, engine::Vector2 local) {
    const auto rect = object.GetComponent<engine::RectTransform>();
    return rect ? engine::UiScreenPoint(*rect, local) : engine::Vector2{};
}

void Deliver(const std::shared_ptr<engine::GameObject>& taker, const std::shared_ptr<engine::GameObject>& hit,
             engine::Vector2 at) {
    engine::PointerEventData data;
    data.pointerId = kFinger;
    data.position = data.pressPosition = at;
    data.pressEventCamera = engine::UiEventCamera(*hit);
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.pointerPress = data.rawPointerPress = taker;
    data.pointerCurrentRaycast = hit;
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerDown);
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerUp);
    engine::EventExecutor::Execute(taker, data, engine::EventInterfaceTypes::PointerClick);
}

}  // namespace

std::shared_ptr<engine::GameObject> CatcherOf(const std::shared_ptr<engine::GameObject>& object,
                                              engine::Vector2 local) {
    if (!object || !object->GetComponent<engine::RectTransform>()) return nullptr;
    // The ray casters of the canvases drawn in front of the object's, the front-most first (of one rank, in enabling
    // order): the first whose canvas holds a blocker at the finger's point takes it.
    const std::pair<int, int> own = DrawRank(CanvasOf(*object).get());
    std::vector<std::pair<std::pair<int, int>, std::shared_ptr<engine::GraphicRaycaster>>> front;
    for (auto& caster : engine::GraphicRaycaster::All()) {
        const auto go = caster->gameObject();
        if (!go) continue;
        const auto rank = DrawRank(go->GetComponentInParent<engine::Canvas>(true).get());
        if (rank <= own || object->IsChildOf(*go) || go->IsChildOf(*object) || TakesTouches(go)) continue;
        front.emplace_back(rank, std::move(caster));
    }
    if (front.empty()) return nullptr;
    std::stable_sort(front.begin(), front.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const engine::Vector2 at = FingerPoint(*object, local);
    // A widget of the canvas (a selectable below its own object, with what it holds) is no blocker.
    const std::function<bool(const engine::GameObject&)> widget = [](const engine::GameObject& node) {
        return node.GetComponent<engine::Selectable>() != nullptr;
    };
    const auto taker = engine::EventExecutor::GetEventHandler(object, engine::EventInterfaceTypes::PointerClick);
    for (const auto& [rank, caster] : front)
        if (auto hit = caster->BackmostHit(at, widget)) {
            // What takes the finger there is the object itself (a story's or a guide's mask tapped where it is).
            if (hit == object || hit->IsChildOf(*object) ||
                (taker &&
                 engine::EventExecutor::GetEventHandler(hit, engine::EventInterfaceTypes::PointerClick) == taker))
                return nullptr;
            return hit;
        }
    return nullptr;
}

std::shared_ptr<engine::GameObject> GuideAsks() {
    const auto guide = guide::Module_Guide::instance();
    if (!guide || !guide->currentGuide()) return nullptr;
    const auto panel = guide->guidePanel(guide::EnumGuideType::NormalGuide);
    const auto& item = panel ? panel->currentItem() : nullptr;
    if (!panel || !panel->active() || !item || item->hasCondition()) return nullptr;
    if (panel->hotAreaFound() && panel->findedHotTrans())
        if (auto target = panel->findedHotTrans()->gameObject();
            target && target->activeInHierarchy() && !CatcherOf(target) &&
            engine::EventExecutor::GetEventHandler(target, engine::EventInterfaceTypes::PointerClick))
            return target;
    // A step that only tells goes on with a tap anywhere, once its words show (not while a function's unlock plays).
    const auto& mask = panel->maskImage();
    const bool tells = !item->hasHotArea() || (item->hotAreaData && item->hotAreaData->isTipHotArea());
    const bool told = panel->tipObj() && panel->tipObj()->activeInHierarchy();
    if (tells && told && (!item->hasHotArea() || panel->hotAreaFound()) && mask && mask->raycastTarget &&
        mask->gameObject() && mask->gameObject()->activeInHierarchy())
        return mask->gameObject();
    return nullptr;
}

bool TapLandsNow(const std::shared_ptr<engine::GameObject>& go) {
    if (!go || !go->activeInHierarchy()) return false;
    // The UI lock's mask covers the screen while a request is answered: the tap waits for it to lift.
    if (global::Module_Global::isLocked()) return false;
    // On entering the game the guide resumes its step once the server's data are in, and may switch the home's
    // view then: a tap made before would be undone.
    if (auto g = guide::Module_Guide::instance(); g && g->resumePending()) return false;
    // A button or toggle under a canvas group that takes no input ignores the finger: the tap waits.
    const auto pressable = [](const engine::Selectable& s) {
        return s.IsActive() && (s.ignoreInteractable || s.IsInteractable());
    };
    if (auto b = go->GetComponent<engine::Button>()) return pressable(*b);
    if (auto t = go->GetComponent<engine::Toggle>()) return pressable(*t);
    return engine::EventExecutor::CanHandle(go, engine::EventInterfaceTypes::PointerClick);
}

Touch TouchObject(const std::shared_ptr<engine::GameObject>& object, engine::Vector2 local) {
    if (!object) return {};
    if (auto catcher = CatcherOf(object, local)) {
        if (const auto taker =
                engine::EventExecutor::GetEventHandler(catcher, engine::EventInterfaceTypes::PointerClick))
            Deliver(taker, catcher, FingerPoint(*object, local));
        return {Touch::Result::Caught, std::move(catcher)};
    }
    const auto taker = engine::EventExecutor::GetEventHandler(object, engine::EventInterfaceTypes::PointerClick);
    if (!taker) return {};
    Deliver(taker, object, FingerPoint(*object, local));
    return {Touch::Result::Reached, nullptr};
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
