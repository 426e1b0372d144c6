#pragma once
// The battle camera: follows the local player's creature (or a handed transform) at a fixed offset, keeps the view
// inside the level's horizontal edges, smooths ground, jump and fall motion differently, shakes on request and
// darkens the screen with a full-screen mask. One camera is current at a time and is reached through statics, so
// frame events, buffs, effects and levels never hold it. It reads the simulation and never writes to it.
// Nothing is drawn: each mask frame is kept as a draw record a test can read.
#include <memory>
#include <optional>
#include <vector>

#include "combat/view/CameraShotInfo.h"
#include "core/Hook.h"

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace core {
class Event_;
class SceneObject;
}  // namespace core
namespace engine {
class AudioListenerComponent;
class Camera;
class Material;
class Transform;
}  // namespace engine

namespace view {

class Camera_Combat : public engine::Component {
    ENGINE_COMPONENT(Camera_Combat)
public:
    static constexpr int MASK_LAYER = 22;
    static constexpr const char* MASK_SHADER = "ZUMK/Effect/CameraMask";

    // One immediate draw of the mask quad (what a player would see for that frame).
    struct MaskDraw {
        engine::Vector3 position;
        engine::Vector3 euler;
        int layer = 0;
        float alpha = 0;
        bool copyQuad = false;                    // the duplicate quad, shaped for another camera
        const engine::Camera* onlyFor = nullptr;  // none: every camera that renders the layer
    };

    Camera_Combat() = default;
    Camera_Combat(const Camera_Combat&) = default;
    template <class V>
    static void Fields(V& v) {
        v("updatePosition", &Camera_Combat::updatePosition);
        v("updateRotation", &Camera_Combat::updateRotation);
        v("removeCameraEdge", &Camera_Combat::removeCameraEdge);
        v("lockZ", &Camera_Combat::lockZ);
    }

    // --- statics on the current camera (nothing, none or false without one) ---
    static std::shared_ptr<Camera_Combat> current() { return s_current.lock(); }
    static void current(const std::shared_ptr<Camera_Combat>& c) { s_current = c; }
    static std::shared_ptr<engine::Camera> currentCamera();
    static bool enableShotSystem();
    static void enableShotSystem(bool on);
    static void Shake(float intensity, float duration, float range, const std::shared_ptr<core::SceneObject>& source);
    static void Shake(float intensity, float duration, float range, const engine::Vector3& source);
    static void Shake(float intensity, float duration, float range, const engine::Vector3& source,
                      const std::shared_ptr<core::SceneObject>& caster);
    static void Dark(int drawCount, float alpha, bool fade);
    static void EnableDisableAudioListener(bool enable);
    static void SetMaskColor(double r, double g, double b, double a);
    static void ResetMaskColor();
    static void ForceMaskRepaint(const std::shared_ptr<engine::Camera>& camera, int layer);
    static void SetMaskVertices(const std::shared_ptr<engine::Camera>& camera, bool copy);

    // The shared mask records (tests and tools); they live for the run.
    static const std::shared_ptr<engine::Material>& maskMaterial() { return s_maskMaterial; }
    static const std::vector<engine::Vector3>& maskVertices() { return s_maskVertices; }
    static const std::vector<engine::Vector3>& maskVerticesCopy() { return s_maskVerticesCopy; }
    static const std::vector<int>& maskTriangles();
    static int maskVertexWrites() { return s_maskVertexWrites; }
    // The mask draws since the last reset, in order.
    static const std::vector<MaskDraw>& maskDraws() { return s_maskDraws; }
    static void ClearMaskDraws() { s_maskDraws.clear(); }
    // Back to no camera and no shared records (between runs of the test programs).
    static void ResetStatics();
    // The level edge (left, right, fix) the camera keeps to; unbound: the current level's, none without one.
    static core::Hook<std::optional<engine::Vector3>()> levelEdge;
    // What the shots read of the followed creature: none when it has no live state.
    struct ShotSubject {
        int32_t weapon = 0;  // the weapon item ID
        int32_t stateID = 0;
        float normalizedTime = 0;
        bool facingForward = true;
    };
    static core::Hook<std::optional<ShotSubject>(const core::SceneObject&)> shotSubject;
    // Shows or hides the level's scene objects; answers whether that changed anything. Unbound: the current level.
    static core::Hook<bool(bool show)> showHideScene;

    // --- instance operations ---
    void _Shake(float intensity, float duration);
    void _Dark(int drawCount, float alpha, bool fade);
    void _EnableDisableAudioListener(bool enable);
    void SetFollowTransform(const std::shared_ptr<engine::Transform>& trans);
    void LookTo(const engine::Vector3& pos);
    void OverrideSmooth(float smooth) { m_overrideSmooth = smooth; }
    void Initialize();
    void UpdatePosition(bool useSmooth);
    void UpdateRotation(bool useSmooth);
    void UpdateMoveState(bool moving);
    void RecalculateEdge(engine::Vector3& np);
    void DrawMask();
    // Follows another creature (a cut-scene's or a test's); none waits for "OnPlayerAddToScene".
    void SetCreature(const std::shared_ptr<core::SceneObject>& creature);

    const engine::Vector3& euler() const { return m_euler; }
    void euler(const engine::Vector3& e) {
        if (e != m_euler) m_euler = e;
    }
    const engine::Color& maskColor() const { return m_maskColor; }
    void maskColor(const engine::Color& c);
    bool moving() const { return m_moving; }
    float fieldOfView() const;
    void fieldOfView(float fov);
    const engine::Vector3& initOffset() const { return m_initOffset; }
    const engine::Vector3& initEuler() const { return m_initEuler; }
    float initFOV() const { return m_initFOV; }
    bool canDestroyCurrent() const { return m_canDestroyCurrent; }
    void canDestroyCurrent(bool v) { m_canDestroyCurrent = v; }
    bool _enableShotSystem() const { return m_enableShotSystem; }
    void _enableShotSystem(bool on);

    // --- camera shots ---
    using ShotState = CameraShotInfo::ShotState;
    const ShotState& currentShot() const { return m_currentShot; }
    const ShotState& prevShot() const { return m_prevShot; }
    const ShotState& nextShot() const { return m_nextShot; }
    const std::shared_ptr<CameraShotInfo>& shotInfo() const { return m_shotInfo; }
    int32_t shotIndex() const { return m_shotIndex; }
    float stateTime() const { return m_stateTime; }
    void UpdateCurrentStateShot(bool forceCut);
    void SwitchShot(bool forceCut);
    void SwitchShot(const ShotState& shotState, bool checkCut, bool forceCut);
    void UpdateCameraShot();
    void UpdateShotBlend();

    // State a test reads.
    const engine::Vector2& edge() const { return m_edge; }
    float currentSmooth() const { return m_currentSmooth; }
    float overrideSmooth() const { return m_overrideSmooth; }
    bool falling() const { return m_falling; }
    int drawMask() const { return m_drawMask; }
    bool fading() const { return m_fading; }
    float currentFade() const { return m_currentFade; }
    float shakeAmount() const { return m_shakeAmount; }
    float shakeStep() const { return m_shakeStep; }
    const engine::Vector3& shakeDirection() const { return m_shakeDirection; }
    // The shake added to the position in the last step.
    const engine::Vector3& shakeOffset() const { return m_shakeOffset; }
    std::shared_ptr<core::SceneObject> creature() const;
    const std::shared_ptr<engine::AudioListenerComponent>& audioListener() const { return m_audioListener; }
    void ForceRecalculateEdge() { m_forceRecalculateEdge = true; }

    bool updatePosition = true;
    bool updateRotation = true;
    engine::Vector3 offset;
    std::weak_ptr<engine::Transform> follow;
    bool removeCameraEdge = false;
    bool lockZ = false;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPlayerAddToScene(core::Event_& e);
    void OnPlayerEnterState();
    void ListenCreature();
    bool CreatureAlive() const;
    std::optional<ShotSubject> Subject() const;
    bool ShowHideScene(bool show);
    engine::Vector3 CameraPosition() const;
    // Draws the quad with a camera's placement.
    static void DrawQuad(const engine::Camera& camera, int layer, bool copyQuad, const engine::Camera* onlyFor);

    static inline std::weak_ptr<Camera_Combat> s_current;
    static inline std::shared_ptr<engine::Material> s_maskMaterial;
    static inline std::vector<engine::Vector3> s_maskVertices;      // empty until the quad is built
    static inline std::vector<engine::Vector3> s_maskVerticesCopy;  // empty until the duplicate is made
    static inline int s_maskVertexWrites = 0;
    static inline std::vector<MaskDraw> s_maskDraws;

    float m_shakeAmount = 0, m_shakeIntensity = 0, m_shakeDuration = 0;
    engine::Vector3 m_shakeDirection, m_shakeOffset;
    float m_shakeStep = -0.5f;
    bool m_falling = false;
    float m_lastHeight = 0, m_currentSmooth = 0, m_overrideSmooth = -1;
    engine::Color m_maskColor{0, 0, 0, 0.6f};
    engine::Color m_maskColorCache{0, 0, 0, 0.6f};
    int m_drawMask = 0;
    bool m_fading = false;
    float m_fadeStart = 0, m_fadeEnd = 0, m_fadeTime = 0, m_currentFade = 0, m_currentFadeDuration = 0;
    float m_overrideFadeDuration = -1;
    engine::Vector2 m_edge{1, 0};
    bool m_moving = false;
    engine::Vector3 m_levelEdge;
    float m_startZ = 0;
    std::shared_ptr<engine::Camera> m_camera;
    std::weak_ptr<core::SceneObject> m_creature;
    float m_z = 0, m_fov = 0;
    bool m_fovChanged = false, m_forceRecalculateEdge = false;
    std::shared_ptr<engine::AudioListenerComponent> m_audioListener;
    engine::Vector3 m_initOffset, m_initEuler;
    float m_initFOV = 0;
    float m_diff = 0;
    bool m_canDestroyCurrent = true;
    bool m_enableShotSystem = true;
    bool m_shotValid = false;
    float m_stateTime = -1;
    int32_t m_shotIndex = 0;
    std::shared_ptr<CameraShotInfo> m_shotInfo = CameraShotInfo::emptyInfo();
    ShotState m_initStartState = ShotState::empty(), m_initEndState = ShotState::empty(),
              m_currentShot = ShotState::empty(), m_prevShot = ShotState::empty(), m_nextShot = ShotState::empty();
    bool m_listeningPlayer = false;
    // Weak: the creature may be gone before the camera is.
    std::weak_ptr<core::SceneObject> m_listenedCreature;
    engine::Vector3 m_euler;
};

}  // namespace view
