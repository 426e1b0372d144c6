#pragma once
// The map walker shared by the labyrinth and bordlands maps: a component on an avatar's scene object that moves
// the avatar on the map's ground plane (its own logic update stays off) inside the map's edges, scales it with
// depth, faces left or right, plays the run and stand states, walks the own avatar by the movement keys, draws
// wandering targets and gives the avatar its pickable box and head panel. The kinds (LabyrinthCreature, the
// bordlands walker) decide each frame what a walker does.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CreatureDirection.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
namespace combat {
class Creature;
}

namespace labyrinth {

class PVECreatureBehavior : public engine::Component {
public:
    static constexpr const char* STATE_RUN_NAME = "StateRun";
    static int32_t STATE_STAND_HASH();
    static int32_t STATE_RUN_HASH();
    // The map's walkable bounds (min x, max x, min z, max z) from the running level's edges, computed once per
    // map; Reset makes the next map compute them anew.
    static std::array<float, 4> bordlandsEdge();
    static void SetEdge(const std::array<float, 4>& edge);
    static void ResetEdge();
    // 1 + 0.1 z.
    static float GetCreatureScale(float z) { return 1.0f + 0.1f * z; }
    // The walker on an object or on one of its parents; none when it carries none.
    static std::shared_ptr<PVECreatureBehavior> Of(const engine::GameObject& object);

    struct HeadPanel {
        std::shared_ptr<engine::GameObject> root;
        std::shared_ptr<engine::Text> nameText;
        std::shared_ptr<engine::GameObject> NameObj;
        std::shared_ptr<engine::GameObject> battleImage;
    };

    std::weak_ptr<combat::Creature> creature;
    std::shared_ptr<engine::Animator> animator;
    core::CreatureDirection direction = core::CreatureDirection::FORWARD;
    double moveSpeed = 0;
    int32_t m_runHash = 0, m_standHash = 0, m_currentStateHash = -1;
    bool useStateMachine = true;
    engine::Vector3 m_moveMent, m_movePos, m_moveScale{1, 1, 1};
    float m_scale = 1;
    std::array<float, 4> m_levelEdge{};
    std::shared_ptr<HeadPanel> m_headPanel;
    // The walk of a walker the player does not steer: where it goes, whether a walk waits to start, whether it has
    // had a target yet, and whether a wanderer is pausing.
    engine::Vector3 targetPos;
    bool m_isMove = false;
    bool m_isInit = false;
    bool isCheckInterval = true;

    PVECreatureBehavior();
    PVECreatureBehavior(const PVECreatureBehavior& o);

    int32_t moveState() const { return m_moveState; }
    void moveState(int32_t v) {
        if (v != m_moveState) m_moveState = v;
    }
    virtual int32_t moveMentKey() const { return 0; }

    engine::Vector3 creaturePos() const;
    void creaturePos(const engine::Vector3& p);
    std::shared_ptr<combat::Creature> liveCreature() const;

    void LoadPlayerRuntimeAnimator(const std::string& animatorName, int32_t weaponId, uint8_t gender);
    void InitPVECreatureBehaviour();
    virtual void CreateHeadPanel();
    void ResetHeadPanelRotation();
    void TurnBack();
    void CheckTurnBack(int32_t keyBit);
    void CheckTurnBack(const engine::Vector3& targetPos);
    void PlayState(int32_t hash);
    float GetTargetPosValue(float original, float radius, bool isPosX) const;
    void ResetToOriginal();
    void CreateCollider(bool isTrigger);
    void CheckMove();
    void UpdateSelfMoveMent();
    bool isRunning() const { return m_currentStateHash == m_runHash && m_runHash != 0; }
    // Faces `pos` and walks there at the next step.
    void SetTargetPos(const engine::Vector3& pos);

    // A position tween: the walker moves to `to` over `duration` seconds (eased or linear), then `done` runs.
    void StartMoveTween(const engine::Vector3& to, float duration, bool linear, std::function<void()> done);
    void StopTweens() { m_tween.active = false; }
    // A walk from where the walker stands to `to` at `moveSpeed` (instant at speed 0), facing its way; `arrived`
    // runs at the end.
    void WalkTo(const engine::Vector3& to, bool linear, std::function<void()> arrived);
    bool tweening() const { return m_tween.active; }
    // One step of the running tween on the walker's transform.
    void StepTween(float dt);

    static constexpr int32_t kKeyW = 1, kKeyA = 2, kKeyS = 4, kKeyD = 8;

protected:
    // One frame of a walk to targetPos in a straight line; the walker stands at it and before its first target.
    void WalkToTarget();
    // One frame of a wander: while pausing it stands until `pauseOver`, then picks a target (PickWanderTarget) and
    // walks there eased; at the end OnWanderArrived starts the next pause.
    void Wander(bool pauseOver);
    virtual void PickWanderTarget() {}
    virtual void OnWanderArrived() {}

    int32_t m_moveState = 0;

private:
    struct Tween {
        bool active = false, linear = true;
        engine::Vector3 from, to;
        float duration = 0, elapsed = 0;
        std::function<void()> done;
    } m_tween;
};

}  // namespace labyrinth
