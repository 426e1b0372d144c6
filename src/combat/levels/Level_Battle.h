#pragma once
// The level of every fight. A battle state machine on the level's logic update: the main states Waiting, Prepare,
// Fighting, Winning, Losing and Ended replace each other; Paused and SlowMotion are set on top. Each state has a
// timer (ms since entered) and a chain of update handlers. While fighting the battle timer counts the time limit
// down and announces "OnLevelBattleTimer" once per whole second; the battle module reads input words only while
// Fighting is set. In lock-step rooms the logic updates come from the room's frames, so every client runs the
// same state course.
//
// Course: load complete → Waiting; loading window closed → Prepare; → Fighting; time-out → Winning (derived
// levels decide victory and defeat themselves); Winning after the victory time, Losing at once → Ended, which
// opens the end window.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster/PetCreature.h"
#include "core/Hook.h"
#include "engine/scene/Animation.h"
#include "engine/math/Vector.h"
#include "level/Level.h"
#include "ui/ShowCreatureInfo.h"

namespace engine {
class AnimationCurve;
class Transform;
}  // namespace engine
namespace net {
struct PItem;
struct PTeamMemberInfo;
struct PMatchInfo;
}  // namespace net

namespace combat {

class Creature;
class CreatureInfo;

enum class BattleStates : int32_t {
    None = 0,
    Waiting = 1,
    Prepare = 2,
    Fighting = 3,
    Winning = 4,
    Losing = 5,
    Ended = 6,
    Paused = 7,
    SlowMotion = 8,
    Count = 9
};

// What a battle level uses of the presentation, the windows, the overlay and the feature modules; unbound, each
// does nothing (or answers none). The composition binds them.
struct BattleLevelServices {
    // Window::ShowAsync / Window::Hide(immediately) by name; the fade-in speed is passed for the end window.
    static core::Hook<void(const std::string& window, float fadeInSpeed)> showWindow;
    static core::Hook<void(const std::string& window)> hideWindow;
    // Screen fades of the global overlay (alpha, seconds); the callback runs when the fade completes.
    static core::Hook<void(float alpha, float duration, std::function<void()> onComplete)> fadeIn;
    static core::Hook<void(float alpha, float duration)> fadeOut;
    // The combat camera: its component on/off, its shot system off, its follow smoothing override (-1 clears),
    // a look-at x position, and its audio listener off.
    static core::Hook<bool()> cameraEnabled;
    static core::Hook<void(bool)> enableCamera;
    static core::Hook<void()> cameraShotOff;
    static core::Hook<void(double)> overrideSmooth;
    static core::Hook<void(double x)> cameraLookTo;
    static core::Hook<void()> cameraAudioListenerOff;
    // The combat camera's node, which the victory animation's camera node carries; none: no camera move.
    static core::Hook<std::shared_ptr<engine::Transform>()> cameraNode;
    // The own character's name, class, gender and worn clothes (the player and equipment modules).
    static core::Hook<std::string()> playerName;
    static core::Hook<int32_t()> playerProto;
    static core::Hook<void(Creature&)> dressPlayer;
    // Creature records built with buffs and skills from a team member's or a room player's record.
    static core::Hook<std::shared_ptr<CreatureInfo>(const net::PTeamMemberInfo&)> teamMemberInfo;
    static core::Hook<std::shared_ptr<CreatureInfo>(const net::PMatchInfo&)> matchPlayerInfo;
    // The pet module's fighting pet (ID 1 or more, with its record) as a battle pet, and the battle pet of a
    // player's pet item; none: no pet.
    static core::Hook<std::optional<PetSpec>()> fightingPet;
    static core::Hook<std::optional<PetSpec>(const net::PItem&)> petOfItem;
    // The highest combo of the fight reported (the activity module).
    static core::Hook<void()> sendMaxCombo;
};

class Level_Battle : public level::Level {
public:
    static constexpr int32_t Waiting = 1, Prepare = 2, Fighting = 3, Winning = 4, Losing = 5, Ended = 6, Paused = 7,
                             SlowMotion = 8;
    static constexpr std::array<const char*, 1> BATTLE_UI_ASSET_NAME = {"damage_number"};

    // One handler of a state's chain; `key` tells handlers apart (a handler is never in a chain twice).
    struct StateUpdateHandler {
        const void* key = nullptr;
        std::function<void(int32_t diff)> fn;
        explicit operator bool() const { return key && fn; }
    };

    Level_Battle();

    static bool IsState(int32_t mask, BattleStates state);
    bool IsState(BattleStates state) const { return IsState(m_stateMask, state); }
    int32_t GetStateTimer(BattleStates state) const;
    void EnterState(BattleStates state);
    void QuitState(BattleStates state);
    void AddStateUpdateCallback(BattleStates state, StateUpdateHandler handler);
    // 1 past the slow-motion duration, else the curve (the configured one when none) at now / duration.
    static double EvaluateSlowMotionCurve(int32_t now, const std::shared_ptr<engine::AnimationCurve>& curve = nullptr);
    // A player-like creature from a team member's record; none for a missing record.
    std::shared_ptr<Creature> CreateTeamPlayer(const std::shared_ptr<net::PTeamMemberInfo>& info,
                                               const engine::Vector3& pos, int32_t index);

    int32_t stateMask() const { return m_stateMask; }
    BattleStates mainState() const { return m_ns; }
    int32_t battleTime() const { return m_battleTime; }
    int32_t battleTimeSec() const { return m_battleTimeSec; }
    int32_t victoryTime() const { return m_victoryTime; }
    bool pauseTimer() const { return m_pauseTimer; }
    const std::shared_ptr<Creature>& player() const { return m_player; }

    // --- Virtual operations of a battle level, in slot order ---
    virtual int32_t timeLimit() const { return m_timeLimit; }
    virtual std::string combatWindow() const;
    virtual std::string endWindow() const;
    virtual std::string ultimateMaskWindow() const;
    virtual std::string prepareEffect() const;
    virtual std::string heavenMusic() const;
    virtual std::string hellMusic() const;
    virtual engine::Vector3 playerStart() const { return {}; }
    virtual std::shared_ptr<Creature> assistCreature() const { return nullptr; }
    virtual std::vector<std::string>& OnBuildPreloadAssets(std::vector<std::string>& assets);
    virtual void OnCreateCreatures();
    virtual void OnBattleTimerEnd() { EnterState(BattleStates::Winning); }
    virtual void CreatePlayerAudioListener();
    virtual bool PlayVictoryAnimation();
    virtual void YouAreLuckyBaby();
    virtual bool WaitEndState() { return true; }
    virtual void OnEnterState(int32_t oldMask, BattleStates state);
    virtual void OnQuitState(int32_t, BattleStates) {}
    virtual void OnPrepareStateUpdate(int32_t) { EnterState(BattleStates::Fighting); }
    virtual void OnFightingStateUpdate(int32_t) {}
    virtual void OnWinningStateUpdate(int32_t diff);
    virtual void OnLosingStateUpdate(int32_t diff);
    virtual void OnEndedStateUpdate(int32_t) {}
    virtual void OnSlowMotionStateUpdate(int32_t diff);
    virtual void OnPlayVictoryAnimation();
    // The directional light swept towards the camera's angles over `time` / 200 seconds (25 s at 0).
    void OnPlayLightVictoryAnimation(const engine::Vector3& dst, int32_t time);

    // --- Level and logic object ---
    void OnDestroy() override;
    void OnUpdate(int32_t diff) override;
    void OnLoadStart() override;
    void OnLoadComplete() override;
    void OnLoadingWindowClose() override;
    std::vector<std::string> BuildPreloadAssets() override;
    void PoolReset() override;

protected:
    // The slow motion's time scale step shared by the kill handlers: the curve while it runs, then 1 again;
    // answers true once the slow motion's time is over.
    bool StepSlowMotionTimeScale();
    // The duels' preparation: the combat camera comes on in the last fifth, Fighting follows the duration.
    void StepDuelPreparation();
    void SetPlayer(std::shared_ptr<Creature> creature) { m_player = std::move(creature); }
    // Where a pet stands beside its owner: record 0 of entry 0 of the display entry `displayID`; none (logged with
    // the ID) without one.
    static std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> PetPlace(int32_t displayID);
    // The owner's pet at `pos` and `rot`, named "pet", in combat, stored as the owner's pet; none without a spec.
    static std::shared_ptr<PetCreature> CreatePet(const std::shared_ptr<Creature>& owner,
                                                  const std::optional<PetSpec>& spec, const engine::Vector3& pos,
                                                  const engine::Vector3& rot);
    // A player's pet item: placed beside `owner` by the item type's display entry, facing as the owner does.
    // None without an item, a display entry or a pet record.
    static std::shared_ptr<PetCreature> CreateItemPet(const std::shared_ptr<Creature>& owner,
                                                      const std::shared_ptr<net::PItem>& item);
    // A camera animation as the victory shot and the boss entrances make it: its clip player and the node the
    // camera rides on (the first child of the rig's first child); none of either when the object is not one.
    struct CameraRig {
        std::shared_ptr<engine::Animation> animation;
        std::shared_ptr<engine::Transform> mount;
        explicit operator bool() const { return animation && animation->clip && mount; }
    };
    static CameraRig CameraRigOf(const engine::GameObject& obj);
    // The camera on the rig's mount, facing back along it.
    static void MountCamera(engine::Transform& camera, const std::shared_ptr<engine::Transform>& mount);
    void Dispatch(const char* name, std::any p1 = {});
    // Every creature of the object manager, in its order.
    static std::vector<std::shared_ptr<Creature>> Creatures();

    BattleStates m_ns = BattleStates::None;
    int32_t m_victoryTime = -1;
    int32_t m_stateMask = 0;
    int32_t m_timeLimit = 0;
    int32_t m_battleTimeSec = -1;
    int32_t m_battleTime = 0;
    bool m_pauseTimer = false;
    std::shared_ptr<Creature> m_player;
    std::array<std::vector<StateUpdateHandler>, 9> m_stateHandlers;
    std::array<int32_t, 9> m_stateTimers{};

private:
    void BattleTimerStep();
};

}  // namespace combat
