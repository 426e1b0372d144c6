/*
 * Keeps the combat camera on the player or on a substitute transform, and lays timed camera shots,
 * shakes and a darkening mask over that. Each LateUpdate first turns the player's state time into
 * offset, angles, field of view and smoothing, then moves, rotates and queues the mask, so the
 * later steps use the values of the same frame. Awake and Start take the player if there is one;
 * otherwise an event delivers it. Initialize records the rest pose, from which shots start and to
 * which they return. The static functions forward to the current camera and do nothing without
 * one, while the mask's material, vertices and queued draws are shared by the whole class.
 */
#include "combat/view/camera/Camera_Combat.h"

#include <algorithm>
#include <cmath>

#include "combat/action/CombatConfig.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Root.h"
#include "core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "util/Maths.h"
#include "util/Merge.h"

namespace view {

// When bound, this replaces the running level's own edge; an empty result means no limit for that
// call.
core::Hook<std::optional<engine::Vector3>()> Camera_Combat::levelEdge{"Camera_Combat::levelEdge"};
// Without this hook Subject() stays empty, and no shot is ever chosen or advanced.
core::Hook<std::optional<Camera_Combat::ShotSubject>(const core::SceneObject&)> Camera_Combat::shotSubject{
    "Camera_Combat::shotSubject"};
// The result matters: true on showing the scene makes SwitchShot fade it in from black.
core::Hook<bool(bool show)> Camera_Combat::showHideScene{"Camera_Combat::showHideScene"};

using action::CombatConfig;
using engine::Vector3;

namespace {

// A shared pointer can outlast the object's life in the scene, so the object's own validity is
// tested as well as the pointer.
bool LiveObject(const std::shared_ptr<core::SceneObject>& o) { return o && static_cast<bool>(*o); }

// Where the camera's own shake base points: (0.35, 0.4, 0) in its space; a creature's is (0, 0.4, 0.35).
const Vector3 kCameraShakeBase{0.35f, 0.4f, 0};
const Vector3 kCreatureShakeBase{0, 0.4f, 0.35f};

}  // namespace

// ---- statics -------------------------------------------------------------------------------------------------

std::shared_ptr<engine::Camera> Camera_Combat::currentCamera() {
    auto c = current();
    return c ? c->m_camera : nullptr;
}

bool Camera_Combat::enableShotSystem() {
    auto c = current();
    return c && c->m_enableShotSystem;
}

void Camera_Combat::enableShotSystem(bool on) {
    if (auto c = current()) c->_enableShotSystem(on);
}

// The range selects the rule. Below 0 the shake ignores distance, at 0 it needs the source to be
// the camera's player, and above 0 the source's position is measured. A source that is gone shakes
// nothing unless the range is negative.
void Camera_Combat::Shake(float intensity, float duration, float range,
                          const std::shared_ptr<core::SceneObject>& source) {
    auto c = current();
    if (!c) return;
    if (range < 0) return c->_Shake(intensity, duration);
    if (range == 0) {
        auto player = c->creature();
        if (player && LiveObject(source) && source == player) c->_Shake(intensity, duration);
        return;
    }
    if (LiveObject(source)) Shake(intensity, duration, range, source->position());
}

// Distance is taken in the x-y plane, so depth does not count. With range 5, a player at (0, 0, 2)
// and a source at (3, 4, 9) are exactly 5 apart and the camera shakes. Without a player the
// camera's own position is the centre.
void Camera_Combat::Shake(float intensity, float duration, float range, const Vector3& source) {
    auto c = current();
    if (!c) return;
    auto player = c->creature();
    Vector3 centre = player ? player->position() : c->CameraPosition();
    centre.z = 0;
    Vector3 from = source;
    from.z = 0;
    if (Vector3::Distance(centre, from) <= range) c->_Shake(intensity, duration);
}

// The position is given separately, so a positive range works even when the caster is gone. A
// range of 0 with another caster still reaches the distance test, which passes only where both
// points share x and y.
void Camera_Combat::Shake(float intensity, float duration, float range, const Vector3& source,
                          const std::shared_ptr<core::SceneObject>& caster) {
    auto c = current();
    if (!c) return;
    if (range < 0) return c->_Shake(intensity, duration);
    auto player = c->creature();
    if (range == 0 && player && LiveObject(caster) && caster == player) return c->_Shake(intensity, duration);
    Shake(intensity, duration, range, source);
}

void Camera_Combat::Dark(int drawCount, float alpha, bool fade) {
    if (auto c = current()) c->_Dark(drawCount, alpha, fade);
}

void Camera_Combat::EnableDisableAudioListener(bool enable) {
    if (auto c = current()) c->_EnableDisableAudioListener(enable);
}

void Camera_Combat::SetMaskColor(double r, double g, double b, double a) {
    if (auto c = current())
        c->maskColor({static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)});
}

// The colour returned to is the one Start cached, so what was set before Start counts as the
// default.
void Camera_Combat::ResetMaskColor() {
    if (auto c = current()) c->maskColor(c->m_maskColorCache);
}

// The indices follow the corner order of SetMaskVertices: bottom right, top left, bottom left, top
// right. The two triangles share the diagonal between corners 0 and 1; reordering the vertices
// means changing these too.
const std::vector<int>& Camera_Combat::maskTriangles() {
    static const std::vector<int> triangles{0, 2, 1, 1, 3, 0};
    return triangles;
}

void Camera_Combat::SetMaskVertices(const std::shared_ptr<engine::Camera>& camera, bool copy) {
    if (!camera) return;
    // The viewport corners (1,0), (0,1), (0,0), (1,1) just past the near plane, in the camera's own space.
    const float depth = camera->nearClipPlane + 0.005f;
    // Half the view's height at that depth. A field of view of 60 degrees and a depth of 0.3 give
    // 0.577 x 0.3 = 0.173; at 16:9 the half width is then 0.308.
    const float h = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * depth;
    const int ph = camera->pixelHeight();
    // A viewport without height falls back to a square instead of dividing by zero.
    const float aspect = ph > 0 ? static_cast<float>(camera->pixelWidth()) / static_cast<float>(ph) : 1.0f;
    const float w = h * aspect;
    std::vector<Vector3> v{{w, -h, 0}, {-w, h, 0}, {-w, -h, 0}, {w, h, 0}};
    // The first call fills the main set even when the copy was asked for, so it is never empty
    // afterwards.
    if (s_maskVertices.empty()) s_maskVertices = v;
    if (copy) {
        if (s_maskVerticesCopy.empty()) s_maskVerticesCopy = s_maskVertices;
        s_maskVerticesCopy = std::move(v);
    } else {
        s_maskVertices = std::move(v);
    }
    ++s_maskVertexWrites;
}

// Queues a record and draws nothing itself. Pose and alpha are taken at the call, so later camera
// movement does not alter a queued draw. The onlyFor pointer does not keep its camera alive.
void Camera_Combat::DrawQuad(const engine::Camera& camera, int layer, bool copyQuad, const engine::Camera* onlyFor) {
    auto t = camera.transform();
    if (!t) return;
    MaskDraw d;
    // The quad sits 0.004 nearer than the depth its corners were computed for, so it slightly
    // overlaps the view's borders and leaves no uncovered rim.
    d.position = t->position() + t->forward() * (camera.nearClipPlane + 0.001f);
    d.euler = t->eulerAngles();
    d.layer = layer;
    d.alpha = s_maskMaterial ? s_maskMaterial->GetFloat("_Alpha") : 0;
    d.copyQuad = copyQuad;
    d.onlyFor = onlyFor;
    s_maskDraws.push_back(d);
}

// Lays the running mask over another camera as well. It needs a mask that is up or fading, and
// vertices from an earlier darkening.
void Camera_Combat::ForceMaskRepaint(const std::shared_ptr<engine::Camera>& camera, int layer) {
    auto c = current();
    if (!camera || !s_maskMaterial || s_maskVertices.empty() || !c) return;
    if (!c->m_fading && c->m_drawMask < 1) return;
    bool copy = false;
    // The corners depend on the field of view. A camera with a different one gets the copy set,
    // which leaves the main set right for the combat camera.
    if (c->m_camera && c->m_camera->fieldOfView != camera->fieldOfView) {
        SetMaskVertices(camera, true);
        copy = true;
    }
    DrawQuad(*camera, layer, copy, camera.get());
}

void Camera_Combat::ResetStatics() {
    s_current.reset();
    s_maskMaterial.reset();
    s_maskVertices.clear();
    s_maskVerticesCopy.clear();
    s_maskVertexWrites = 0;
    s_maskDraws.clear();
}

// ---- lifecycle -----------------------------------------------------------------------------------------------

void Camera_Combat::Awake() {
    // The camera that woke last becomes the target of the static calls, replacing any earlier one.
    current(std::static_pointer_cast<Camera_Combat>(shared_from_this()));
    auto go = gameObject();
    m_camera = go->GetComponent<engine::Camera>();
    m_moving = false;
    m_audioListener = go->GetOrAddComponent<engine::AudioListenerComponent>();
    m_audioListener->SetEnabled(true);
    // RecalculateEdge compares later depths with this one to decide whether its cached limits
    // still hold.
    m_z = transform()->position().z;
    if (m_camera) {
        m_fov = m_camera->fieldOfView;
        // The mask quads are queued on this layer, so the camera must include it in what it
        // renders.
        m_camera->cullingMask |= 1 << MASK_LAYER;
    }
    std::shared_ptr<core::SceneObject> player;
    if (auto battle = level::battle::Module_Battle::instance())
        player = std::dynamic_pointer_cast<core::SceneObject>(battle->current());
    if (LiveObject(player)) {
        m_creature = player;
    } else {
        // The player may enter the scene after the camera. The flag records that the listener is
        // registered, so whichever of OnPlayerAddToScene and SetCreature comes first removes it.
        m_creature.reset();
        m_listeningPlayer = true;
        core::EventManager::AddEventListener("OnPlayerAddToScene",
                                             core::Handler(this, &Camera_Combat::OnPlayerAddToScene));
    }
}

// With no player yet, the initialization is left to OnPlayerAddToScene.
void Camera_Combat::Start() {
    m_maskColorCache = m_maskColor;
    if (CreatureAlive()) Initialize();
}

void Camera_Combat::OnPlayerAddToScene(core::Event_& e) {
    if (m_listeningPlayer) {
        core::EventManager::RemoveEventListener("OnPlayerAddToScene",
                                                core::Handler(this, &Camera_Combat::OnPlayerAddToScene));
        m_listeningPlayer = false;
    }
    auto* sender = dynamic_cast<core::SceneObject*>(e.sender);
    if (!sender || !*sender) return;
    m_creature = std::static_pointer_cast<core::SceneObject>(sender->shared_from_this());
    // Must precede the shot update, which falls back on the start pose recorded here when no key
    // is due.
    Initialize();
    UpdateCurrentStateShot(false);
}

// Null is accepted: the old creature's listener is dropped and the camera stays where it is unless
// a follow transform is set.
void Camera_Combat::SetCreature(const std::shared_ptr<core::SceneObject>& creature) {
    if (auto listened = m_listenedCreature.lock()) listened->RemoveEventListener(this);
    m_listenedCreature.reset();
    m_creature = creature;
    if (LiveObject(creature)) {
        if (m_listeningPlayer) {
            core::EventManager::RemoveEventListener("OnPlayerAddToScene",
                                                    core::Handler(this, &Camera_Combat::OnPlayerAddToScene));
            m_listeningPlayer = false;
        }
        Initialize();
    }
}

void Camera_Combat::OnPlayerEnterState() { UpdateCurrentStateShot(false); }

// Returning early for the same creature keeps handlers from piling up when Initialize runs again;
// a change of creature removes the old handler first.
void Camera_Combat::ListenCreature() {
    auto c = creature();
    auto listened = m_listenedCreature.lock();
    if (!c || listened == c) return;
    if (listened) listened->RemoveEventListener(this);
    m_listenedCreature = c;
    c->AddEventListener("OnCreatureEnterState", core::Handler::Bind(core::TargetOf(this), &m_listenedCreature,
                                                                    [this] { OnPlayerEnterState(); }));
}

// Takes the camera's position on entry as its offset from the player. A camera at (0, 3, -10) with
// the player at (5, 0, 0) keeps that offset and moves to (5, 3, -10), then within the level's
// edge.
void Camera_Combat::Initialize() {
    auto t = transform();
    offset = t->position();
    euler(t->eulerAngles());
    m_initOffset = offset;
    m_initEuler = m_euler;
    m_initFOV = fieldOfView();
    m_initStartState = ShotState::empty();
    m_initStartState.SetBlendType(CameraBlendType::Cut);
    m_initStartState.Set(m_initOffset, m_initEuler, m_initFOV, CameraBlendType::Cut);
    m_initStartState.Validate();
    // The same rest pose at time 1 with a linear blend. SwitchShot uses it as the goal after a
    // shot's last key, which brings the camera home by the end of the state.
    m_initEndState = m_initStartState;
    m_initEndState.time = 1;
    m_initEndState.blend.blendType = CameraBlendType::Linear;
    if (auto c = creature()) {
        Vector3 np = c->position() + offset;
        RecalculateEdge(np);
        t->SetPosition(np);
    }
    t->SetEulerAngles(m_euler);
    m_startZ = t->position().z;
    ListenCreature();
}

void Camera_Combat::LateUpdate() {
    m_diff = engine::Time::smoothDeltaTime();
    const float fov = fieldOfView();
    // Compared with the value at the previous LateUpdate, so a change that the shot blend makes
    // further down is noticed on the next frame.
    m_fovChanged = m_fov != fov;
    m_fov = fov;
    m_shotValid = m_enableShotSystem && CreatureAlive() && m_shotInfo->valid();
    if (m_shotValid) {
        // Keys are switched before blending, so the blend runs between the pair that matches the
        // current time. Both come before the movement because they set the offset, angles and
        // smoothing it reads.
        UpdateCameraShot();
        UpdateShotBlend();
    }
    UpdatePosition(true);
    UpdateRotation(true);
    DrawMask();
}

void Camera_Combat::OnDestroy() {
    if (auto listened = m_listenedCreature.lock(); listened && *listened) listened->RemoveEventListener(this);
    m_listenedCreature.reset();
    m_creature.reset();
    follow.reset();
    m_fading = false;
    lockZ = false;
    // A newer camera may already have taken over; it must stay current when this one goes.
    if (m_canDestroyCurrent && current().get() == this) s_current.reset();
    core::EventManager::RemoveEventListener(this);
    m_listeningPlayer = false;
}

// ---- follow --------------------------------------------------------------------------------------------------

std::shared_ptr<core::SceneObject> Camera_Combat::creature() const {
    // A creature that is no longer live counts as none, even if someone still holds the object.
    auto c = m_creature.lock();
    return LiveObject(c) ? c : nullptr;
}

bool Camera_Combat::CreatureAlive() const { return creature() != nullptr; }

Vector3 Camera_Combat::CameraPosition() const {
    auto t = transform();
    return t ? t->position() : Vector3{};
}

float Camera_Combat::fieldOfView() const { return m_camera ? m_camera->fieldOfView : 0; }

void Camera_Combat::fieldOfView(float fov) {
    if (m_camera) m_camera->fieldOfView = fov;
}

void Camera_Combat::UpdatePosition(bool useSmooth) {
    if (!updatePosition) return;
    Vector3 target;
    // A follow transform takes precedence over the player; once it has expired the player is
    // followed again.
    if (auto f = follow.lock()) target = f->position();
    else if (auto c = creature()) target = c->position();
    else return;

    // A negative override means the smoothing is derived from the target's height below. Zero or
    // more is used as it stands, and the target's height is then followed unchanged.
    m_currentSmooth = m_overrideSmooth;
    if (m_currentSmooth < 0) {
        m_currentSmooth = CombatConfig::sgroundSmooth();
        // The height change since the last derived update sets the fall smoothing: d = -0.25 gives
        // 0.75 of the configured value, while a drop of 1 or more gives 0, which means no
        // smoothing at all.
        const float d = target.y - m_lastHeight;
        m_lastHeight = target.y;
        if (d < -0.01f) {
            m_falling = true;
            m_currentSmooth = (std::max(d, -1.0f) + 1) * CombatConfig::sfallSmooth();
        } else {
            m_falling = false;
        }
        // Small hops leave the camera's height alone. With a follow height of 2 and a fixed height
        // of 0.5, a target at 1.9 counts as 0 and one at 3 as 1.5. Rising faster shortens the
        // smoothing: d = 0.25 leaves three quarters.
        if (target.y < CombatConfig::sjumpFollowHeight()) {
            target.y = 0;
        } else {
            target.y = target.y - CombatConfig::sjumpFollowHeight() + CombatConfig::sfixedFollowHeight();
            if (!m_falling) m_currentSmooth = (1 - std::min(d, 1.0f)) * CombatConfig::sjumpSmooth();
        }
    }

    auto t = transform();
    const Vector3 now = t->position();
    Vector3 desired = target + offset;
    // The share of the gap closed this frame: 0.02 s with a smoothing of 0.17 closes 0.02 x 0.85 /
    // 0.17 = a tenth. Zero skips the division and lands on the target; the clamp prevents
    // overshooting.
    if (useSmooth && m_currentSmooth != 0)
        desired = Vector3::Lerp(now, desired, engine::Mathf::Clamp01(m_diff * 0.85f / m_currentSmooth));

    m_shakeOffset = {};
    // m_shakeAmount is the time left and m_shakeDuration the reciprocal of the length, so their
    // product fades from 1 to 0. For 0.5 s at 0.1 s per frame, the first offset is 0.5 x 0.8 = 0.4
    // of the direction, the next -0.25 x 0.6 = -0.15.
    if (m_shakeAmount > 0) {
        m_shakeAmount = std::max(0.0f, m_shakeAmount - engine::Time::deltaTime());
        m_shakeOffset = m_shakeDirection * (m_shakeStep * m_shakeDuration * m_shakeAmount);
        desired = desired + m_shakeOffset;
        m_shakeStep *= -0.5f;
    }
    // Comes after smoothing and shake, so neither moves the locked depth, and before the edge,
    // whose limits depend on z.
    if (lockZ) desired.z = m_startZ;
    RecalculateEdge(desired);
    // Sideways movement alone counts, measured before the new position is set.
    UpdateMoveState(std::fabs(desired.x - now.x) > 0.01f);
    t->SetPosition(desired);
}

void Camera_Combat::RecalculateEdge(Vector3& np) {
    if (removeCameraEdge) return;
    std::optional<Vector3> edge;
    if (levelEdge) edge = levelEdge();
    else if (auto level = level::Level::current) edge = level->edge();
    if (!edge) return;  // no level: nothing to hold the camera to
    const Vector3 e = *edge;
    // The limits are cached and recomputed when the level's edge or the field of view changes, on
    // request, or when z falls by more than 0.01. A growing z alone keeps the old limits.
    if (e != m_levelEdge || m_z - np.z > 0.01f || m_fovChanged || m_forceRecalculateEdge) {
        m_forceRecalculateEdge = false;
        m_z = np.z;
        m_levelEdge = e;
        // An edge given with x above y is stored as it is; the final test then finds the range
        // reversed and does not clamp.
        if (e.x > e.y) {
            m_edge = {e.x, e.y};
        } else {
            // Draws the limits in by an amount that grows with depth and field of view, less e.z.
            // At 60 degrees and z -10, w is 11.55; an edge of (-20, 20, 2) becomes -10.45 to
            // 10.45.
            const float w = 2 * std::fabs(std::tan(m_fov * 0.5f * engine::Mathf::PI / 180.0f) * m_z);
            m_edge = {e.x + w - e.z, e.y - w + e.z};
        }
    }
    // A level too narrow for the view can make the limits cross, and x is then left free.
    if (m_edge.x <= m_edge.y) np.x = engine::Mathf::Clamp(np.x, m_edge.x, m_edge.y);
}

// Uses the smoothing that UpdatePosition has just settled, so it must run after it.
void Camera_Combat::UpdateRotation(bool useSmooth) {
    if (!updateRotation) return;
    auto t = transform();
    const Vector3 now = t->eulerAngles();
    if (util::MathMethods::DeltaAnglesTo(now, m_euler).magnitude() <= 0.001f) return;
    if (useSmooth && m_currentSmooth != 0)
        t->SetEulerAngles(util::MergeFunctions::Lerp(now, m_euler, m_diff * 0.85f / m_currentSmooth));
    else t->SetEulerAngles(m_euler);
}

// Dispatches on a change of state, not on each frame of movement.
void Camera_Combat::UpdateMoveState(bool moving) {
    if (moving == m_moving) return;
    m_moving = moving;
    auto e = std::make_shared<core::Event_>();
    e->SetParams(moving);
    core::Root::Running().DispatchEvent("OnCombatCameraMoveChange", e);
}

// Null hands both the following and the smoothing back to the player's rules, since -1 means
// derived. Movement is reported at once, and the next position update corrects that if the camera
// stands still.
void Camera_Combat::SetFollowTransform(const std::shared_ptr<engine::Transform>& trans) {
    follow = trans;
    m_overrideSmooth = trans ? 0.3f : -1.0f;
    UpdateMoveState(true);
}

void Camera_Combat::LookTo(const Vector3& pos) { transform()->SetPosition(pos + offset); }

// ---- shake ---------------------------------------------------------------------------------------------------

void Camera_Combat::_Shake(float intensity, float duration) {
    // Also protects the reciprocal below. A new valid shake replaces the running one instead of
    // adding to it.
    if (duration <= 0) return;
    m_shakeIntensity = intensity;
    m_shakeAmount = duration;
    m_shakeDuration = 1 / duration;
    m_shakeStep = 0.5f;
    Vector3 base;
    if (auto c = creature(); c && c->transform()) base = c->transform()->TransformDirection(kCreatureShakeBase);
    else base = transform()->TransformDirection(kCameraShakeBase);
    // Half the intensity goes into the direction and UpdatePosition applies a further step of 0.5.
    // An intensity of 2 therefore gives a direction of length 1 and a first offset of at most 0.5.
    m_shakeDirection = base.normalized() * (m_shakeStep * intensity);
}

// ---- dark mask -----------------------------------------------------------------------------------------------

void Camera_Combat::_Dark(int drawCount, float alpha, bool fade) {
    // Unbalanced removals would otherwise hide every later darkening.
    m_drawMask = std::max(0, m_drawMask + drawCount);
    // The count above is kept even without a camera component, so later removals still balance.
    if (!m_camera) return;
    // Drops the fade length that SwitchShot may have set for the scene's return.
    m_overrideFadeDuration = -1;
    if (!s_maskMaterial) s_maskMaterial = std::make_shared<engine::Material>(MASK_SHADER);
    // SwitchShot can paint the material black without changing m_maskColor, so the colour is
    // applied again here.
    s_maskMaterial->SetColor("_Color", m_maskColor);
    if (m_drawMask >= 1) {
        // Other darkenings are still active, so removing one leaves the mask as it is.
        if (drawCount < 0) return;
        if (!fade) {
            m_fading = false;
            s_maskMaterial->SetFloat("_Alpha", alpha);
        } else if (m_fading) {
            // A fade already under way is turned towards dark by swapping its ends; its elapsed
            // time and its alpha goal stay.
            if (m_fadeStart > m_fadeEnd) std::swap(m_fadeStart, m_fadeEnd);
        } else {
            m_fading = true;
            // Starting from the present alpha lets a second darkening go on from the first without
            // a jump.
            m_fadeStart = s_maskMaterial->GetFloat("_Alpha");
            m_fadeEnd = alpha;
            m_fadeTime = 0;
        }
        SetMaskVertices(m_camera, false);
        return;
    }
    // The last darkening is gone. Without a fade the drawing stops at once; with one, m_fading
    // keeps the mask drawn until the alpha reaches 0.
    if (!fade) {
        m_fading = false;
    } else if (m_fading) {
        if (m_fadeStart < m_fadeEnd) std::swap(m_fadeStart, m_fadeEnd);
    } else {
        m_fading = true;
        m_fadeStart = s_maskMaterial->GetFloat("_Alpha");
        m_fadeEnd = 0;
        m_fadeTime = 0;
    }
}

void Camera_Combat::DrawMask() {
    if (m_fading) {
        m_currentFadeDuration = m_overrideFadeDuration < 0 ? CombatConfig::sdarkFadeDuration() : m_overrideFadeDuration;
        m_fadeTime += m_diff;
        // A fade length of 0 goes straight to the end value and never reaches the division.
        if (m_fadeTime < m_currentFadeDuration) {
            m_currentFade = engine::Mathf::SmoothStep(m_fadeStart, m_fadeEnd, m_fadeTime / m_currentFadeDuration);
        } else {
            m_fading = false;
            m_currentFade = m_fadeEnd;
        }
        if (s_maskMaterial) s_maskMaterial->SetFloat("_Alpha", m_currentFade);
    }
    if (!m_fading && m_drawMask < 1) return;
    if (m_fovChanged) SetMaskVertices(m_camera, false);
    if (!s_maskMaterial || !m_camera) return;
    DrawQuad(*m_camera, MASK_LAYER, false, nullptr);
}

void Camera_Combat::maskColor(const engine::Color& c) {
    if (c == m_maskColor) return;
    m_maskColor = c;
    if (s_maskMaterial) s_maskMaterial->SetColor("_Color", c);
}

void Camera_Combat::_EnableDisableAudioListener(bool enable) {
    if (m_audioListener) m_audioListener->SetEnabled(enable);
}

// ---- shots ---------------------------------------------------------------------------------------------------

std::optional<Camera_Combat::ShotSubject> Camera_Combat::Subject() const {
    auto c = creature();
    if (!c || !shotSubject) return std::nullopt;
    return shotSubject(*c);
}

bool Camera_Combat::ShowHideScene(bool show) {
    // The hook, when bound, takes the place of the level's own call.
    if (showHideScene) return showHideScene(show);
    return level::Level::ShowHideSceneObjectsStatic(show);
}

void Camera_Combat::_enableShotSystem(bool on) {
    if (on == m_enableShotSystem) return;
    m_enableShotSystem = on;
    if (on) {
        // A forced cut, so the camera jumps into the shot instead of gliding from the follow
        // position.
        UpdateCurrentStateShot(true);
    } else {
        offset = m_initOffset;
        euler(m_initEuler);
        m_overrideSmooth = -1;
        removeCameraEdge = false;
        // Shots may have suspended the edge, so the limits are computed afresh before the
        // unsmoothed move below.
        m_forceRecalculateEdge = true;
        if (m_initFOV > 0) fieldOfView(m_initFOV);
        ShowHideScene(true);
        UpdatePosition(false);
        UpdateRotation(false);
    }
    auto e = std::make_shared<core::Event_>();
    e->SetParams(on);
    core::Root::Running().DispatchEvent("OnCameraShotState", e);
}

void Camera_Combat::UpdateCurrentStateShot(bool forceCut) {
    if (!m_enableShotSystem) return;
    const auto subject = Subject();
    if (!subject) return;
    // Remembered so that UpdateCameraShot stays idle until the state's time moves on.
    m_stateTime = subject->normalizedTime;
    m_shotIndex = 0;
    m_currentShot.SetBlendType(m_nextShot.blend.blendType);
    m_shotInfo = CameraShotInfo::GetShot(subject->weapon, subject->stateID);
    const ShotState& first = m_shotInfo->GetSortedShotState(0);
    if (m_shotInfo->valid() && !first.isEmpty() && first.time <= m_stateTime) {
        // Set before the switch, which reads the next key at this index. The loop after it then
        // catches up on later keys that are already due.
        m_shotIndex = 1;
        const ShotState key = first;
        SwitchShot(key, false, forceCut);
        SwitchShot(forceCut);
    } else {
        // No key is due yet, so the rest pose acts as the previous key and the index stays 0; the
        // camera blends from rest towards the shot's first key.
        const ShotState key = m_initStartState;
        SwitchShot(key, false, forceCut);
    }
}

void Camera_Combat::SwitchShot(bool forceCut) {
    ShotState key;
    // One frame can pass several keys. Each is applied in turn, so their scene and interface
    // switches are not lost.
    while (m_shotInfo->GetShotState(m_stateTime, m_shotIndex, key)) {
        ++m_shotIndex;
        SwitchShot(key, true, forceCut);
    }
}

void Camera_Combat::SwitchShot(const ShotState& shotState, bool checkCut, bool forceCut) {
    // Decided before m_prevShot is overwritten, because it is the outgoing key's blend type that
    // asks for the cut.
    const bool cut = forceCut || shotState.forceCut || (checkCut && m_prevShot.blend.blendType == CameraBlendType::Cut);
    m_prevShot = shotState;
    m_nextShot = m_shotInfo->GetSortedShotState(m_shotIndex);
    // A negative time marks the absence of a next key. A last key at 0.6 then blends to the rest
    // pose at time 1, while one at 1 blends to itself and holds.
    if (m_nextShot.time < 0) m_nextShot = m_prevShot.time < 1 ? m_initEndState : m_prevShot;
    const auto subject = Subject();
    // Both ends are mirrored, so the blend stays on one side of the creature. These are copies;
    // the configured key is unchanged.
    if (subject && !subject->facingForward) {
        m_prevShot.Inverse();
        m_nextShot.Inverse();
    }
    euler(m_prevShot.euler);
    offset = m_prevShot.offset;
    m_overrideSmooth = m_prevShot.overrideSmooth;
    fieldOfView(m_prevShot.fieldOfView);
    m_currentShot.offset = m_prevShot.offset;
    m_currentShot.euler = m_prevShot.euler;
    m_currentShot.SetBlendType(m_prevShot.blend.blendType);

    removeCameraEdge = shotState.removeCameraEdge;
    if (!removeCameraEdge) m_forceRecalculateEdge = true;
    const bool show = !shotState.hideScene;
    // An active darkening takes precedence over this fade, which would otherwise run the mask down
    // to 0.
    if (ShowHideScene(show) && show && m_drawMask < 1) {
        // The scene comes back from behind a black mask.
        m_fading = true;
        m_fadeStart = 1;
        m_fadeEnd = 0;
        m_fadeTime = 0;
        m_overrideFadeDuration = CombatConfig::smaskFadeDuration();
        if (s_maskMaterial) s_maskMaterial->SetColor("_Color", engine::Color(0, 0, 0, 1));
    }
    // Placed after the offset, smoothing and edge flag are set, since both calls read them and
    // apply the pose without smoothing.
    if (cut) {
        UpdatePosition(false);
        UpdateRotation(false);
    }
    auto e = std::make_shared<core::Event_>();
    e->SetParams(shotState.hideCombatUI, shotState.maskAsset.value_or(std::string()), shotState.maskDuration);
    core::Root::Running().DispatchEvent("OnCameraShotUIState", e);
}

void Camera_Combat::UpdateCameraShot() {
    const auto subject = Subject();
    // An unchanged time, as during a pause, can bring no new key.
    if (!subject || subject->normalizedTime == m_stateTime) return;
    m_stateTime = subject->normalizedTime;
    SwitchShot(false);
}

void Camera_Combat::UpdateShotBlend() {
    // Blends the two keys by state time, handing over the smoothing of the last position update.
    // The results replace the follow values that this frame's move and rotation use.
    ShotState::Lerp(m_currentShot, m_prevShot, m_nextShot, m_stateTime, m_currentSmooth);
    offset = m_currentShot.offset;
    euler(m_currentShot.euler);
    m_overrideSmooth = m_currentShot.overrideSmooth;
    fieldOfView(m_currentShot.fieldOfView);
}

// Converts milliseconds to seconds, so 250 becomes 0.25. A duration of 0 ends in the early return
// of _Shake.
void CameraShakeInfo::ShakeFrom(const std::shared_ptr<core::SceneObject>& source) const {
    Camera_Combat::Shake(intensity, static_cast<float>(duration) * 0.001f, range, source);
}

}  // namespace view
