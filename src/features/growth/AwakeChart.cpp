/*
 * Draws the awakening points of one type as a vertical 3D chart, with layers stacked under a
 * single transform that is moved to bring a layer into view. One chart is open at a time. It loads
 * the layers around the focused one asynchronously, and each built layer rings its points and ties
 * them to their predecessors with lines. Drags go from points to the pager, which moves the stack
 * and reports the nearest layer back as the new focus. A generation count and weak pointers keep
 * late loads from touching a closed chart, and a point's state drives its effects, label, line and
 * layer rotation.
 */
#include "features/growth/AwakeChart.h"

#include <cmath>
#include <numbers>

#include "boot/config/ConfigManager.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Mathd.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/growth/Module_Awake.h"
#include "features/home/Level_Home.h"
#include "level/Level.h"
#include "ui/tween/Tween3D.h"
#include "ui/widgets/DisplayComponents.h"
#include "ui/widgets/Listeners.h"

namespace growth {

namespace {

constexpr int32_t kLevelText = 9802;  // a point above the player's level

// The name is looked up once and the result kept for the life of the process. A negative result
// makes PutOnLayer leave objects on the layer they have.
int AwakeLayer() {
    static const int layer = engine::LayerNames::NameToLayer(AwakeHandle::kLayerName);
    return layer;
}
void PutOnLayer(const std::shared_ptr<engine::GameObject>& o) {
    if (o && AwakeLayer() >= 0) o->SetLayer(AwakeLayer());
}

// fmod keeps the sign of its input, so negative angles need the extra turn: -90 gives 270, while
// 450 gives 90.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}

// Prepares an asset on the current level and makes a copy of it; none (at once) without a level or the asset.
void MakeCopy(const std::string& asset, std::function<void(std::shared_ptr<engine::GameObject>)> done) {
    if (!level::Level::current || asset.empty()) return done(nullptr);
    level::Level::PrepareAssetStatic(asset, [asset, done](const level::PreloadObject* p) {
        done(p && p->live() ? level::Level::GetPreloadObjectStatic(asset, true) : nullptr);
    });
}

}  // namespace

// Destroy does not reset this, so it can still name the type of a closed chart. Test current() to
// learn whether one is open.
AwakeType AwakeHandle::CurrentType = AwakeType::None;

// The owning pointer to the open chart. The pager holds only a weak one, so a chart outlives
// Destroy just as long as some caller keeps the pointer that Create returned.
std::shared_ptr<AwakeHandle>& AwakeHandle::current() {
    static std::shared_ptr<AwakeHandle> chart;
    return chart;
}

// Asking again for the same type on the same root refreshes the open chart and returns it. Any
// other request closes the open chart first, even when root is null, in which case no chart
// remains.
std::shared_ptr<AwakeHandle> AwakeHandle::Create(AwakeType rType, const std::shared_ptr<engine::GameObject>& root) {
    if (auto& c = current()) {
        if (CurrentType == rType && c->m_root == root) {
            c->Refresh(nullptr);
            return c;
        }
        Destroy();
    }
    if (!root) return nullptr;
    // The type and current() are both set before Start: Start and the loads it begins read
    // CurrentType, and points find their predecessors through current() when their layer is built.
    CurrentType = rType;
    PutOnLayer(root);
    auto chart = std::make_shared<AwakeHandle>();
    chart->m_root = root;
    current() = chart;
    chart->Start();
    return chart;
}

void AwakeHandle::Destroy() {
    auto c = std::move(current());
    current().reset();
    if (!c) return;
    // A caller may still hold the chart, so its weak pointers can still lock. The raised
    // generation is what makes loads already under way drop their results.
    ++c->m_generation;
    core::DelayEvents::Remove("AwakeHandle.focus");
    if (c->controller) {
        if (auto d = c->controller->Dragger()) {
            for (const auto& child : d->gameObject()->children())
                if (child->activeSelf()) engine::Destroy(child);
            if (auto tween = d->gameObject()->GetComponent<ui::TweenPosition3D>()) tween->SetEnabled(false);
        }
        // The pager component stays on the root and may be picked up by the next chart's Start, so
        // its link to this chart is cut here.
        c->controller->Handle.reset();
    }
    c->Points.clear();
}

void AwakeHandle::Start() {
    auto pager = m_root->GetComponent<AwakePageController>();
    if (!pager) pager = m_root->AddComponent<AwakePageController>();
    controller = pager;
    pager->Handle = weak_from_this();
    auto awake = Module_Awake::instance();
    // The chart opens on the highest layer it may load, or on layer 0 without the module.
    focusLayer = awake ? awake->PrecentLayer(CurrentType) : 0;
    std::weak_ptr<AwakeHandle> self = weak_from_this();
    // The first placement waits until all three layers have answered, because Watch does nothing
    // while the focused layer is not built. It jumps there without a tween.
    Refresh([self] {
        if (auto c = self.lock()) c->Watch(false);
    });
}

// From layer 1 upwards the focus moves one layer at a time: from 4, a request for 5 is taken and
// one for 6 ignored. From layer 0 any layer can be reached directly.
void AwakeHandle::FocusLayer(int32_t value) {
    if (value == focusLayer) return;
    if (focusLayer >= 1 && std::abs(value - focusLayer) > 1) return;
    focusLayer = value;
    Refresh(nullptr);
}

std::shared_ptr<AwakeController> AwakeHandle::GetAwakeController(int32_t layer, int32_t index) const {
    const auto it = Points.find(layer);
    return it == Points.end() || !it->second ? nullptr : it->second->GetAwakeController(index);
}

// Loads the focused layer and its two neighbours but destroys only layers three or more away, so a
// step back needs no rebuild. With focus 5, layers 4 to 6 are requested, 3 and 7 stay if present,
// and 2 and 8 go.
void AwakeHandle::Refresh(std::function<void()> onSuccess) {
    for (auto it = Points.begin(); it != Points.end();) {
        if (std::abs(it->first - focusLayer) >= 3) {
            if (it->second && it->second->gameObject()) engine::Destroy(it->second->gameObject());
            it = Points.erase(it);
        } else {
            ++it;
        }
    }
    LoadState = 0;
    // Each refresh has its own flag, so its onSuccess runs at most once, however many callbacks
    // find all the bits set.
    auto fired = std::make_shared<bool>(false);
    const int32_t generation = m_generation;
    std::weak_ptr<AwakeHandle> self = weak_from_this();
    for (int32_t i = 0; i < 3; ++i) {
        LoadLayer(focusLayer - 1 + i, [self, i, fired, generation, onSuccess] {
            auto c = self.lock();
            if (!c || c->m_generation != generation) return;
            // One bit for each requested layer: 1, 2 and 4 add up to 7. A bit means that the
            // request was answered, not that a layer was built, so at focus 0 the request for
            // layer -1 still sets its bit.
            c->LoadState |= 1 << i;
            if (c->LoadState == 7 && !*fired) {
                *fired = true;
                if (onSuccess) onSuccess();
            }
        });
    }
    // Higher layers are shown by moving the stack down, so its y runs from 0 for layer 0 to minus
    // DistanceLayer times the top layer. Setting this on every refresh lets the range follow a
    // change of the top layer.
    auto awake = Module_Awake::instance();
    if (controller)
        controller->range =
            engine::Vector2{-DistanceLayer * static_cast<float>(awake ? awake->PrecentLayer(CurrentType) : 0), 0};
}

// Calls done on every path, including layers out of range, already built or without records.
// Refresh counts on this, since one missing answer would keep its onSuccess from running.
void AwakeHandle::LoadLayer(int32_t layer, std::function<void()> done) {
    auto awake = Module_Awake::instance();
    const auto infos = Module_Awake::GetInfosOnLayer(CurrentType, layer);
    if (layer < 0 || Points.count(layer) || !awake || layer > awake->PrecentLayer(CurrentType) || infos.empty())
        return done();
    const int32_t generation = m_generation;
    std::weak_ptr<AwakeHandle> self = weak_from_this();
    if (!level::Level::current) return done();
    level::Level::PrepareAssetStatic(kPointAsset, [self, generation, layer, infos,
                                                   done](const level::PreloadObject* p) {
        // Checked again on arrival: the chart may have closed meanwhile, or another refresh may
        // have asked for the same layer and built it first.
        auto c = self.lock();
        if (c && c->m_generation == generation && p && p->live() && !c->Points.count(layer))
            c->BuildLayer(layer, infos);
        done();
    });
}

void AwakeHandle::BuildLayer(int32_t layer, const std::vector<std::shared_ptr<AwakeInfo>>& infos) {
    auto dragger = controller ? controller->Dragger() : nullptr;
    if (!dragger) return;
    auto layerObject = dragger->gameObject()->FindChild(std::to_string(layer));
    if (!layerObject) layerObject = engine::GameObject::CreateChild(dragger->gameObject(), std::to_string(layer));
    PutOnLayer(layerObject);
    layerObject->transform()->SetLocalPosition(engine::Vector3{0, DistanceLayer * static_cast<float>(layer), 0});
    auto lc = layerObject->GetComponent<AwakeLayerController>();
    if (!lc) lc = layerObject->AddComponent<AwakeLayerController>();
    lc->layer = layer;
    lc->Points.clear();
    for (const auto& info : infos) {
        auto point = level::Level::GetPreloadObjectStatic(kPointAsset, true);
        if (!point) continue;
        point->SetName(std::to_string(info->ID));
        PutOnLayer(point);
        point->SetParent(layerObject, false);
        auto ac = point->GetComponent<AwakeController>();
        if (!ac) ac = point->AddComponent<AwakeController>();
        ac->Init(info);
        ac->layerController = lc;
        lc->Points.push_back(ac);
    }
    // The order matters. The layer must be in Points before lines are drawn, since DrawLines looks
    // predecessors up there. Layout must also come first, because DrawLines refreshes states, and
    // that can turn the layer using the positions and angle set by Layout.
    Points[layer] = lc;
    lc->Layout();
    for (const auto& p : lc->Points) p->DrawLines();
    // If the layer above was built earlier, its points could not find predecessors here at that
    // time, so they look again now.
    if (auto next = Points.find(layer + 1); next != Points.end() && next->second)
        for (const auto& p : next->second->Points) p->DrawLines();
}

// Moves the stack so that the focused layer lies at height 0: layer 3 needs y = -3 *
// DistanceLayer. Nothing moves while that layer is not built.
void AwakeHandle::Watch(bool smooth) {
    const auto it = Points.find(focusLayer);
    auto dragger = controller ? controller->Dragger() : nullptr;
    if (it == Points.end() || !it->second || !dragger) return;
    const float h = DistanceLayer * static_cast<float>(it->second->layer);
    const engine::Vector3 to{0, -h, 0};
    if (!smooth) {
        dragger->SetLocalPosition(to);
        return;
    }
    // The tween moves in world space; the chart's root sits at the origin, so local and world agree.
    ui::TweenPosition3D::Start(dragger, 1.0f, dragger->localPosition(), to, 0.0f);
}

void AwakeHandle::OnFocusPointChange(int32_t id) {
    if (!boot::ConfigManager::Get<AwakeInfo>(id)) return;
    std::weak_ptr<AwakeHandle> self = weak_from_this();
    static const int kKey = 0;
    core::DelayEvents::Add(core::Handler::Bind(this, &kKey,
                                               [self, id] {
                                                   if (auto c = self.lock()) c->FocusChanged(id);
                                               }),
                           0.3f, "AwakeHandle.focus");
}

// Runs after the delay set by OnFocusPointChange. A point with nothing after it leaves the focus
// alone, but its state and those of its followers are refreshed in any case.
void AwakeHandle::FocusChanged(int32_t id) {
    const auto info = boot::ConfigManager::Get<AwakeInfo>(id);
    auto awake = Module_Awake::instance();
    if (!info || !awake) return;
    if (!info->nextInfoList.empty()) {
        // During a drag the finger decides the position, so layers are only reloaded and the stack
        // is not moved.
        if (controller && controller->isDraging) {
            Refresh(nullptr);
        } else {
            // Drops a running snap of the pager; otherwise its Update and the tween started by
            // Watch would both set the stack's position.
            if (controller) controller->curve.reset();
            int32_t l = info->layer;
            while (awake->CanEnterNextLayer(CurrentType, l)) ++l;
            // Watch reads focusLayer, so the focus is set first. If FocusLayer refuses the step,
            // Watch centres the layer that is still focused.
            FocusLayer(l);
            Watch(true);
        }
    }
    if (auto own = GetAwakeController(info->layer, info->index)) own->RefreshState();
    for (const auto& n : Module_Awake::NextAwakeInfo(info))
        if (auto c = GetAwakeController(n->layer, n->index)) c->RefreshState();
}

// --- layer ---

std::shared_ptr<AwakeController> AwakeLayerController::GetAwakeController(int32_t index) const {
    for (const auto& p : Points)
        if (p && p->info && p->info->index == index) return p;
    return nullptr;
}

// The last point goes above the centre and the others share the ring evenly. Five points give an
// angle of a quarter turn, with slots at (0, R), (R, 0), (0, -R) and (-R, 0) in x and z, and the
// fifth at CentreHeight.
void AwakeLayerController::Layout() {
    const auto n = static_cast<int32_t>(Points.size());
    if (n == 0) return;
    // One point has no ring: it sits alone above the centre.
    angle = n > 1 ? static_cast<float>(2.0 * std::numbers::pi / (n - 1)) : 0.0f;
    float a = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        auto t = Points[static_cast<std::size_t>(i)]->transform();
        if (!t) continue;
        if (i == n - 1) {
            t->SetLocalPosition(engine::Vector3{0, AwakeHandle::CentreHeight, 0});
        } else {
            t->SetLocalPosition(
                engine::Vector3{std::sin(a) * AwakeHandle::Radius, 0, std::cos(a) * AwakeHandle::Radius});
            a += angle;
        }
    }
}

// Turns the whole layer by the negative of a point's slot angle. The centre point has x = 0 and so
// causes no turn.
void AwakeLayerController::Watch(const AwakeController& point) {
    auto pt = point.transform();
    if (!pt || pt->localPosition().x == 0.0f) return;
    // A point with nothing after it hands the turn to its predecessor. If that one is on another
    // layer, the search in Points below fails and nothing turns.
    std::shared_ptr<AwakeController> target;
    if (point.info && point.info->nextInfoList.empty()) target = point.prev.lock();
    else
        for (const auto& p : Points)
            if (p.get() == &point) target = p;
    if (!target) return;
    const auto it = std::find(Points.begin(), Points.end(), target);
    if (it == Points.end()) return;
    const float r = static_cast<float>(it - Points.begin());
    float goal = Wrap360(-r * angle * 180.0f / static_cast<float>(std::numbers::pi));
    const float now = Wrap360(transform()->localEulerAngles().y);
    // Keeps the turn going one way, towards smaller angles. With five points, slot 1 has its goal
    // at 270: from 0 that becomes -90, a quarter turn down, while from 300 it stays 270.
    if (goal > now) goal -= 360.0f;
    ui::TweenRotation3D::Start(transform(), transform()->localEulerAngles(), engine::Vector3{0, goal, 0}, 1.0f,
                               nullptr);
    current = target;
}

// --- point ---

std::shared_ptr<engine::Text> AwakeController::Label() const {
    auto go = gameObject();
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void AwakeController::Start() {
    auto go = gameObject();
    if (!go) return;
    auto listener = ui::EventTriggerListener::Get(go);
    std::weak_ptr<AwakeController> self = std::static_pointer_cast<AwakeController>(shared_from_this());
    listener->onClick = [self](const std::shared_ptr<engine::GameObject>&) {
        if (auto s = self.lock()) s->OnClick();
    };
    // The pager is looked up when an event arrives, since pageController is filled only at the end
    // of Start. The weak pointers keep the listener from holding the point alive.
    const auto pager = [self]() -> std::shared_ptr<AwakePageController> {
        auto s = self.lock();
        return s ? s->pageController.lock() : nullptr;
    };
    listener->onPressBegin = [pager](engine::PointerEventData& e) {
        if (auto p = pager()) p->OnBeginDrag(e);
    };
    listener->onPressMove = [pager](engine::PointerEventData& e) {
        if (auto p = pager()) p->OnDrag(e);
    };
    listener->onPressEnd = [pager](engine::PointerEventData& e) {
        if (auto p = pager()) p->OnEndDrag(e);
    };
    // DrawLines fills lineRenderer too, so the two methods may run in either order.
    if (!lineRenderer) lineRenderer = go->GetComponent<engine::LineRenderer>();
    if (!lineAnim)
        if (auto line = go->FindChild("Line")) lineAnim = line->GetComponent<engine::LineRenderer>();
    // The name label faces the awakening camera of the home (none elsewhere).
    if (const auto label = Label(); label && label->transform()->parent()) {
        auto board = label->transform()->parent()->gameObject()->GetOrAddComponent<ui::Board>();
        const auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
        board->camera = home ? home->awakeCamera : nullptr;
    }
    pageController = go->GetComponentInParent<AwakePageController>(true);
}

void AwakeController::DrawLines() {
    auto go = gameObject();
    if (!go) return;
    if (!lineRenderer) {
        lineRenderer = go->GetComponent<engine::LineRenderer>();
        if (!lineRenderer) lineRenderer = go->AddComponent<engine::LineRenderer>();
    }
    auto chart = AwakeHandle::current();
    // A dependId of 0 means no predecessor. One whose layer is not built gives an empty prev, and
    // LateUpdate then hides the lines until BuildLayer calls this again.
    if (info && info->dependId != 0 && chart)
        if (const auto p = Module_Awake::PrevAwakeInfo(info)) prev = chart->GetAwakeController(p->layer, p->index);
    RefreshState();
}

// Applies the module's state to the visuals. States 0 and 2 turn the layer to this point and play
// the line; 0 alone shows the name and the open effect; -1 takes the unlock effect, the others the
// lock effect. Without the module the state is 1.
void AwakeController::RefreshState() {
    auto awake = Module_Awake::instance();
    state = awake ? awake->CheckAwakeState(info.get()) : 1;
    if (auto t = transform()) t->SetLocalScale(engine::Vector3{1.5f, 1.5f, 1.5f});
    if (state == 0 || state == 2) {
        if (auto lc = layerController.lock()) lc->Watch(*this);
        PlayLineAnim();
    }
    if (auto label = Label()) {
        if (auto parent = label->gameObject()->parent()) parent->SetActive(state == 0);
        label->SetText(state == 0 && info ? info->NameString : std::string());
    }
    if (state != 0) {
        if (specialEffect) engine::Destroy(specialEffect);
        specialEffect.reset();
    } else if (!specialEffect) {
        SetEffect(specialEffect, AwakeHandle::kOpenEffect);
    }
    const std::string wanted = info ? (state == -1 ? info->unlockEffect : info->lockEffect).value_or("") : "";
    // SetEffect names each copy after its asset, so an equal name means that the right effect is
    // already in place and need not restart.
    if (effect && effect->name() == wanted) return;
    if (effect) engine::Destroy(effect);
    effect.reset();
    SetEffect(effect, wanted);
}

void AwakeController::SetEffect(std::shared_ptr<engine::GameObject>& slot, const std::string& asset) {
    std::weak_ptr<AwakeController> self = std::static_pointer_cast<AwakeController>(shared_from_this());
    // The slot reference must not be kept until the asset arrives, as the point may be gone by
    // then. Its address is turned into a flag here, and the slot is chosen again from the locked
    // point.
    const bool special = &slot == &specialEffect;
    MakeCopy(asset, [self, special, asset](std::shared_ptr<engine::GameObject> copy) {
        auto s = self.lock();
        if (!copy) return;
        // The copy already exists at this stage, so it has to be destroyed when its point is gone.
        if (!s || !s->gameObject()) return engine::Destroy(copy);
        auto& into = special ? s->specialEffect : s->effect;
        // Two requests for one slot can overlap, because the slot stays empty until a copy
        // arrives. The later copy replaces the earlier one.
        if (into) engine::Destroy(into);
        copy->SetName(asset);
        copy->SetParent(s->gameObject(), false);
        copy->transform()->SetLocalPosition(engine::Vector3{0, 0, 0});
        copy->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
        into = copy;
    });
}

void AwakeController::OnClick() {
    if (state == 2) return global::Module_Global::ShowMessage(kLevelText, 0);
    if (auto awake = Module_Awake::instance())
        awake->DispatchModuleEvent(Module_Awake::ShowSkillOpenPanel, info, state);
}

// The ends are read anew each frame, because dragging moves the layers and turning moves their
// points. prev is weak, so when the predecessor's layer is dropped the lines are switched off.
void AwakeController::LateUpdate() {
    auto p = prev.lock();
    if (!p || !p->transform()) {
        if (lineRenderer) lineRenderer->SetEnabled(false);
        if (lineAnim) lineAnim->SetEnabled(false);
        return;
    }
    const auto from = p->transform()->position(), to = transform()->position();
    if (lineRenderer) {
        lineRenderer->SetEnabled(true);
        lineRenderer->SetPositions({from, to});
    }
    if (!lineAnim) return;
    engine::Vector3 end = to;
    if (isPlaying) {
        timer += engine::Time::deltaTime();
        const auto& keys = curve.keys();
        if (keys.empty() || timer > keys.back().time) isPlaying = false;
        const float k = curve.Evaluate(timer);
        // While playing, the line grows out of the predecessor: a curve value of 0.25 draws its
        // first quarter. After the last key's time the full line is drawn.
        end = from + (to - from) * k;
    }
    lineAnim->SetPositions({from, end});
    lineAnim->SetEnabled(state != 1);
}

// --- pager ---

std::shared_ptr<engine::Transform> AwakePageController::Dragger() {
    if (!dragger)
        if (auto go = gameObject())
            if (auto r = go->FindChild("Root")) dragger = r->transform();
    return dragger;
}

void AwakePageController::OnBeginDrag(engine::PointerEventData&) { isDraging = true; }

void AwakePageController::OnDrag(engine::PointerEventData& e) {
    isDraging = true;
    auto d = Dragger();
    // Mostly sideways movement does not scroll, though it still counts as dragging and holds back
    // the snap in Update.
    if (!d || std::abs(e.delta.x) > std::abs(e.delta.y)) return;
    auto pos = d->localPosition();
    pos.y = std::clamp(pos.y + e.delta.y * dragSpeed, range.x, range.y);
    d->SetLocalPosition(pos);
    // y is zero or negative, hence the abs: at -2.6 layer distances the rounding gives -3, so
    // layer 3 takes the focus.
    if (auto h = Handle.lock()) h->FocusLayer(std::abs(core::Mathd::RoundToInt(pos.y / AwakeHandle::DistanceLayer)));
}

void AwakePageController::OnEndDrag(engine::PointerEventData& e) {
    timer = 0.0f;
    isDraging = false;
    auto d = Dragger();
    const float distance = e.position.y - e.pressPosition.y;
    // A press that ends at the height where it began, such as a plain click, starts no snap.
    if (!d || std::abs(distance) < 0.001f) return;
    const float y = d->localPosition().y;
    const float L = AwakeHandle::DistanceLayer;
    int32_t layer;
    if (distance > 0) {
        // Snaps in the direction of the drag once threshold, a share of the layer distance, is
        // passed. Released at -2.6 distances after an upward drag, floor gives -3 with 0.4
        // covered: a threshold below 0.4 moves on to -2, otherwise the stack returns to -3.
        layer = static_cast<int32_t>(std::floor(y / L));
        if (y - L * static_cast<float>(layer) > threshold * L) ++layer;
    } else {
        // The mirror case for a downward drag: at -2.4, ceil gives -2 with 0.4 covered, so a
        // threshold below 0.4 goes on to -3.
        layer = static_cast<int32_t>(std::ceil(y / L));
        if (L * static_cast<float>(layer) - y > threshold * L) --layer;
    }
    targetPos = engine::Vector3{0, std::clamp(L * static_cast<float>(layer), range.x, range.y), 0};
    if (auto h = Handle.lock()) h->FocusLayer(std::abs(layer));
    curve = engine::AnimationCurve(
        {engine::Keyframe(0.0f, y, 0.3f, 0.4f), engine::Keyframe(smoothTime, targetPos.y, 0.1f, 0.2f)});
}

// Plays the snap prepared by OnEndDrag and drops the curve once the stack is within 0.05 of its
// target. It pauses during a drag so as not to pull against the finger.
void AwakePageController::Update() {
    if (isDraging || !curve) return;
    auto d = Dragger();
    if (!d) return;
    const auto pos = d->localPosition();
    const float dx = pos.x - targetPos.x, dy = pos.y - targetPos.y, dz = pos.z - targetPos.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.05f) {
        timer += engine::Time::deltaTime();
        d->SetLocalPosition(engine::Vector3{0, curve->Evaluate(timer), 0});
    } else {
        curve.reset();
    }
}

}  // namespace growth
