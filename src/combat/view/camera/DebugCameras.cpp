/*
 * Moves two cameras that a developer steers or lets run on their own. Free flight goes in two
 * stages: input is gathered into key, axis and button maps, then parsed into steps and turns of
 * the transform, so fed input and polled input take the same path. Path flight shares one static
 * list of weak transform pointers: a waypoint component fills it on waking, and the flying camera
 * steers at one entry after another.
 */
#include "combat/view/camera/DebugCameras.h"

#include <cmath>
#include <limits>

#include "combat/view/camera/Camera_Combat.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

namespace view {

using engine::KeyCode;
using engine::Vector3;

// ---- FreeCamera ----------------------------------------------------------------------------------------------

void FreeCamera::Start() {
    m_camera = gameObject()->GetComponent<engine::Camera>();
    m_targetEuler = transform()->eulerAngles();
}

// Polling starts from empty maps, so with updateInput on, anything fed through SimulateInput is
// dropped here. A tool that feeds input turns updateInput off and calls ParseInput itself.
void FreeCamera::LateUpdate() {
    if (updateInput) {
        m_keyState.clear();
        m_axisState.clear();
        m_mouseState.clear();
        SetInputState();
        ParseInput(engine::Time::smoothDeltaTime(), engine::Time::timeScale());
    }
    auto battle = Camera_Combat::current();
    if (m_camera && battle && battle->gameObject() != gameObject())
        Camera_Combat::ForceMaskRepaint(m_camera, MASK_LAYER);
}

// The target angles move along with the transform; otherwise the next ParseInput would see a
// difference and turn the camera back to the old target.
void FreeCamera::SetCurrent(const Vector3& position, const Vector3& euler) {
    auto t = transform();
    t->SetPosition(position);
    t->SetEulerAngles(euler);
    m_targetEuler = euler;
}

void FreeCamera::SimulateInput(const std::function<void(KeyMap&, AxisMap&, MouseMap&)>& setter) {
    if (setter) setter(m_keyState, m_axisState, m_mouseState);
}

// Button 0 and axis z are not polled, so the roll in ParseInput answers only to input fed by
// SimulateInput.
void FreeCamera::SetInputState() {
    for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::Q, KeyCode::E})
        m_keyState[k] = engine::Input::GetKey(k);
    for (const char* axis : {"x", "y", "ScrollWheel"}) m_axisState[axis] = engine::Input::GetAxis(axis);
    for (int b : {1, 2}) m_mouseState[b] = engine::Input::GetMouseButton(b);
}

bool FreeCamera::Key(KeyCode k) const {
    auto it = m_keyState.find(k);
    return it != m_keyState.end() && it->second;
}

bool FreeCamera::Mouse(int b) const {
    auto it = m_mouseState.find(b);
    return it != m_mouseState.end() && it->second;
}

float FreeCamera::Axis(const std::string& name) const {
    auto it = m_axisState.find(name);
    return it != m_axisState.end() ? it->second : 0.0f;
}

void FreeCamera::ParseInput(float delta, float scale) {
    auto t = transform();
    if (!lockMovement || Mouse(1)) {
        const std::pair<KeyCode, Vector3> moves[] = {{KeyCode::W, Vector3::forward()}, {KeyCode::S, Vector3::back()},
                                                     {KeyCode::A, Vector3::left()},    {KeyCode::D, Vector3::right()},
                                                     {KeyCode::Q, Vector3::down()},    {KeyCode::E, Vector3::up()}};
        for (const auto& [k, dir] : moves)
            if (Key(k)) t->Translate(dir * moveSpeed);
    }
    const float x = Axis("x"), y = Axis("y"), z = Axis("z");
    const Vector3 now = t->eulerAngles();
    // A new turn stores the present angles as its start in m_eulerVel and restarts the elapsed
    // time in m_erlerDamp. With delta 0.02 and scale 0.5 each call adds 0.04, so the third call
    // passes 0.1 and lands on the target.
    if ((Mouse(0) && std::fabs(z) > 0.01f) || (Mouse(1) && (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f))) {
        m_eulerVel = now;
        m_targetEuler = now + Vector3(-y * rotateSpeed, x * rotateSpeed, z * rotateSpeed);
        m_erlerDamp = 0;
    }
    if (Mouse(2)) {
        t->Translate(Vector3::left() * (x * 0.05f * zoomSpeed));
        t->Translate(Vector3::down() * (y * 0.05f * zoomSpeed));
    } else if (const float wheel = Axis("ScrollWheel"); wheel != 0) {
        t->Translate(Vector3::forward() * (wheel * zoomSpeed));
    }
    if (Vector3::Distance(t->eulerAngles(), m_targetEuler) > 0.01f) {
        // A turn takes 0.1 real seconds whatever the time scale; a stopped clock ends it at once.
        m_erlerDamp = scale > 0 ? m_erlerDamp + delta / scale : std::numeric_limits<float>::infinity();
        t->SetEulerAngles(Vector3::Lerp(m_eulerVel, m_targetEuler, engine::Mathf::Clamp01(m_erlerDamp / 0.1f)));
    }
}

// ---- WaypointCam and FlyCam ----------------------------------------------------------------------------------

namespace {
// Parents come before their children, depth first, and that order is the flight order.
void Collect(const std::shared_ptr<engine::Transform>& t, std::vector<std::weak_ptr<engine::Transform>>& out) {
    out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}
}  // namespace

// The list is static, so the last component to wake replaces the path of the one before.
void WaypointCam::Awake() {
    waypoints.clear();
    Collect(transform(), waypoints);
}

void FlyCam::Update() {
    auto& points = WaypointCam::waypoints;
    if (points.empty()) return;
    // The list may have been refilled with fewer points since the last frame, so a stale index
    // restarts at 0.
    if (currentWaypoint < 0 || static_cast<std::size_t>(currentWaypoint) >= points.size()) currentWaypoint = 0;
    auto target = points[currentWaypoint].lock();
    if (!target) return;
    auto t = transform();
    const Vector3 goal = target->position();
    const Vector3 d = t->InverseTransformPoint(goal);
    const float dt = engine::Time::deltaTime();
    // A zero vector has no direction to look along, so the turn is skipped when the camera sits
    // exactly on the goal.
    const Vector3 look = goal - t->position();
    if (look.sqrMagnitude() > 0)
        t->SetRotation(
            engine::Quaternion::Slerp(t->rotation(), engine::Quaternion::LookRotation(look), dt * rotateSpeed));
    t->SetPosition(t->position() + t->forward() * (moveSpeed * dt));
    // The distance was taken before this frame's step, in the camera's local space, so its scale
    // counts. With three points, index 2 wraps to 0 and the path loops.
    if (d.magnitude() < magnitudeMax) currentWaypoint = (currentWaypoint + 1) % static_cast<int>(points.size());
}

}  // namespace view
