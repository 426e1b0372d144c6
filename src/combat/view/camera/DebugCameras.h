#pragma once
// Developer cameras: a free camera flown by keys and mouse (or by input a tool feeds it) that repeats the battle
// camera's dark mask, and a camera that flies along a waypoint path. No game code creates them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace view {

class FreeCamera : public engine::Component {
    ENGINE_COMPONENT(FreeCamera)
public:
    static constexpr int MASK_LAYER = 21;
    using KeyMap = std::map<engine::KeyCode, bool>;
    using AxisMap = std::map<std::string, float>;
    using MouseMap = std::map<int, bool>;

    FreeCamera() = default;
    FreeCamera(const FreeCamera&) = default;
    template <class V>
    static void Fields(V& v) {
        v("moveSpeed", &FreeCamera::moveSpeed);
        v("rotateSpeed", &FreeCamera::rotateSpeed);
        v("zoomSpeed", &FreeCamera::zoomSpeed);
        v("updateInput", &FreeCamera::updateInput);
        v("lockMovement", &FreeCamera::lockMovement);
    }

    float moveSpeed = 0.1f;
    float rotateSpeed = 0.5f;
    float zoomSpeed = 0.5f;
    bool updateInput = true;
    bool lockMovement = false;

    void SetCurrent(const engine::Vector3& position, const engine::Vector3& euler);
    void SimulateInput(const std::function<void(KeyMap&, AxisMap&, MouseMap&)>& setter);
    void SetInputState();
    void ParseInput(float delta, float scale);
    const engine::Vector3& targetEuler() const { return m_targetEuler; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool Key(engine::KeyCode k) const;
    bool Mouse(int b) const;
    float Axis(const std::string& name) const;

    engine::Vector3 m_targetEuler, m_eulerVel;
    float m_erlerDamp = 0;
    KeyMap m_keyState;
    AxisMap m_axisState;
    MouseMap m_mouseState;
    std::shared_ptr<engine::Camera> m_camera;
};

// A path of transforms: this object's and those below it, in hierarchy order.
class WaypointCam : public engine::Component {
    ENGINE_COMPONENT(WaypointCam)
public:
    WaypointCam() = default;
    WaypointCam(const WaypointCam&) = default;

    static inline std::vector<std::weak_ptr<engine::Transform>> waypoints;
    engine::Color WaypointsColor{1, 0, 0, 1};
    bool draw = true;

protected:
    void Awake() override;
};

class FlyCam : public engine::Component {
    ENGINE_COMPONENT(FlyCam)
public:
    FlyCam() = default;
    FlyCam(const FlyCam&) = default;
    template <class V>
    static void Fields(V& v) {
        v("rotateSpeed", &FlyCam::rotateSpeed);
        v("moveSpeed", &FlyCam::moveSpeed);
        v("magnitudeMax", &FlyCam::magnitudeMax);
    }

    int currentWaypoint = 0;
    float rotateSpeed = 1;
    float moveSpeed = 10;
    float magnitudeMax = 10;

protected:
    void Update() override;
};

}  // namespace view
