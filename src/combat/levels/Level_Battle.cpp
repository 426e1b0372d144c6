/*
 * Runs a fight as a mask of state bits plus one main state. Loading resets the fields, registers
 * the level's own handlers, creates the player and enters Waiting. From then on OnUpdate advances
 * the timers of the set states and runs their handler chains, and those handlers move the fight on
 * through EnterState, whose entry actions do the visible work. A win has a second path: the
 * callback of the screen fade starts the victory shot, which rewrites m_victoryTime, the value the
 * Winning handler waits on. m_player can stay empty, so its users check it first.
 */
#include "combat/levels/Level_Battle.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/WeaponInfo.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/LevelViews.h"
#include "boot/config/ConfigManager.h"
#include "core/Event.h"
#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Light.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Tween.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/LevelMusic.h"

namespace combat {

// The level calls these without asking whether they are bound, except where an unbound answer
// would mislead it, as in StepDuelPreparation.
core::Hook<void(const std::string& window, float fadeInSpeed)> BattleLevelServices::showWindow{
    "BattleLevelServices::showWindow"};
core::Hook<void(const std::string& window)> BattleLevelServices::hideWindow{"BattleLevelServices::hideWindow"};
core::Hook<void(float alpha, float duration, std::function<void()> onComplete)> BattleLevelServices::fadeIn{
    "BattleLevelServices::fadeIn"};
core::Hook<void(float alpha, float duration)> BattleLevelServices::fadeOut{"BattleLevelServices::fadeOut"};
core::Hook<bool()> BattleLevelServices::cameraEnabled{"BattleLevelServices::cameraEnabled"};
core::Hook<void(bool)> BattleLevelServices::enableCamera{"BattleLevelServices::enableCamera"};
core::Hook<void()> BattleLevelServices::cameraShotOff{"BattleLevelServices::cameraShotOff"};
core::Hook<void(double)> BattleLevelServices::overrideSmooth{"BattleLevelServices::overrideSmooth"};
core::Hook<void(double x)> BattleLevelServices::cameraLookTo{"BattleLevelServices::cameraLookTo"};
core::Hook<void()> BattleLevelServices::cameraAudioListenerOff{"BattleLevelServices::cameraAudioListenerOff"};
core::Hook<std::shared_ptr<engine::Transform>()> BattleLevelServices::cameraNode{"BattleLevelServices::cameraNode"};
core::Hook<std::string()> BattleLevelServices::playerName{"BattleLevelServices::playerName"};
core::Hook<int32_t()> BattleLevelServices::playerProto{"BattleLevelServices::playerProto"};
core::Hook<void(Creature&)> BattleLevelServices::dressPlayer{"BattleLevelServices::dressPlayer"};
core::Hook<std::shared_ptr<CreatureInfo>(const net::PTeamMemberInfo&)> BattleLevelServices::teamMemberInfo{
    "BattleLevelServices::teamMemberInfo"};
core::Hook<std::shared_ptr<CreatureInfo>(const net::PMatchInfo&)> BattleLevelServices::matchPlayerInfo{
    "BattleLevelServices::matchPlayerInfo"};
core::Hook<std::optional<PetSpec>()> BattleLevelServices::fightingPet{"BattleLevelServices::fightingPet"};
core::Hook<std::optional<PetSpec>(const net::PItem&)> BattleLevelServices::petOfItem{"BattleLevelServices::petOfItem"};
core::Hook<void()> BattleLevelServices::sendMaxCombo{"BattleLevelServices::sendMaxCombo"};

using action::CombatConfig;

namespace {

// Turns a slot number into its mask bit: Fighting (3) gives 8 and SlowMotion (8) gives 256, so a
// slowed fight has the mask 264. The slot must be in range before it gets here.
int32_t Bit(int32_t state) { return 1 << state; }

// The action state the player takes for its victory shot.
constexpr int32_t kVictoryStateID = 889;

// The keys of the level's own handlers, one per state slot.
constexpr char kOwnHandler[9] = {};

}  // namespace

Level_Battle::Level_Battle() = default;

// None and Count are outside the range and answer false, so a caller may pass m_ns before the
// first state is entered.
bool Level_Battle::IsState(int32_t mask, BattleStates state) {
    const auto s = static_cast<int32_t>(state);
    if (s < Waiting || s > SlowMotion) return false;
    return (mask & Bit(s)) != 0;
}

// The timer keeps its last value after the state is quit and returns to 0 when the state is next
// entered or the level is reset. A value outside the slots gives 0.
int32_t Level_Battle::GetStateTimer(BattleStates state) const {
    const auto s = static_cast<int32_t>(state);
    return s >= 0 && s < 9 ? m_stateTimers[s] : 0;
}

// A main state first quits the one in m_ns; Paused and SlowMotion only add their bit and leave
// m_ns alone. From Fighting with SlowMotion (264), entering Winning clears 8 and adds 16, which
// gives 272: the slow motion runs on into the victory.
void Level_Battle::EnterState(BattleStates state) {
    const auto s = static_cast<int32_t>(state);
    if (s < Waiting || s > SlowMotion) return;
    const int32_t bit = Bit(s);
    // The state is already the only one set, so nothing is quit or restarted. This lets handlers
    // ask for the same state again on later updates.
    if (m_stateMask == bit) return;
    const int32_t oldMask = m_stateMask;
    if (s >= Paused) {
        m_stateMask |= bit;
    } else {
        if (static_cast<int32_t>(m_ns) >= Waiting) QuitState(m_ns);
        m_stateMask |= bit;
        m_ns = state;
    }
    // A bit that was set before keeps its running timer and gets no second entry action or event.
    if (oldMask & bit) return;
    m_stateTimers[s] = 0;
    // The mask, m_ns and the timer are up to date before this call, because entry actions query
    // them. The events follow it, so their listeners find the entry actions done.
    OnEnterState(oldMask, state);
    if (state == BattleStates::Fighting) Dispatch("OnLevelStartFight");
    else if (state == BattleStates::Prepare) Dispatch("OnLevelPrepare", prepareEffect());
}

// Quitting a state that is not set does nothing. The bit is cleared before OnQuitState, which gets
// the old mask to see what was set. m_ns is not changed here and still names the state just quit.
void Level_Battle::QuitState(BattleStates state) {
    if (!IsState(state)) return;
    const int32_t oldMask = m_stateMask;
    m_stateMask &= ~Bit(static_cast<int32_t>(state));
    OnQuitState(oldMask, state);
}

void Level_Battle::AddStateUpdateCallback(BattleStates state, StateUpdateHandler handler) {
    const auto s = static_cast<int32_t>(state);
    if (s < Waiting || s > SlowMotion || !handler) return;
    auto& chain = m_stateHandlers[s];
    // A handler with a known key replaces the earlier one and moves to the end of the chain, so
    // registering again on a later load does not run it twice per update.
    std::erase_if(chain, [&](const StateUpdateHandler& h) { return h.key == handler.key; });
    chain.push_back(std::move(handler));
}

// The time is mapped to the curve's 0 to 1 range: with a duration of 2000 ms, 500 ms reads the
// curve at 0.25. The exact end still reads the curve, at 1; only later times skip it.
double Level_Battle::EvaluateSlowMotionCurve(int32_t now, const std::shared_ptr<engine::AnimationCurve>& curve) {
    const int32_t duration = CombatConfig::sslowMotionDuration();
    if (now > duration) return 1.0;
    const auto& c = curve ? curve : CombatConfig::sslowMotionCurve();
    // Without a curve or a duration there is nothing to slow down.
    if (!c || duration <= 0) return 1.0;
    return c->Evaluate(static_cast<float>(now) / static_cast<float>(duration));
}

// These names are virtual and asked for at each use, so an override changes both what is preloaded
// and what is shown. An override should give the same answer each time, or a window is hidden
// under another name than it was shown with.
std::string Level_Battle::combatWindow() const { return CombatConfig::sdefaultWindow(); }
std::string Level_Battle::endWindow() const { return CombatConfig::sdefaultEndWindow(); }
std::string Level_Battle::ultimateMaskWindow() const { return CombatConfig::sdefaultUltimateMaskWindow(); }
std::string Level_Battle::prepareEffect() const { return CombatConfig::sdefaultPrepareEffect(); }
std::string Level_Battle::heavenMusic() const { return CombatConfig::sdefaultHeavenMusic(); }
std::string Level_Battle::hellMusic() const { return CombatConfig::sdefaultHellMusic(); }

void Level_Battle::Dispatch(const char* name, std::any p1) {
    DispatchEvent(name, core::Event_::Pop(std::move(p1)), true);
}

std::vector<std::shared_ptr<Creature>> Level_Battle::Creatures() { return core::ObjectManager::GetAll<Creature>(); }

// ---- the logic update ----

void Level_Battle::OnUpdate(int32_t diff) {
    // A room's fight runs on the room's frames on every client alike: a client that paused would leave the others.
    const auto battle = level::battle::Module_Battle::instance();
    // Outside a running room a paused game stops all timers and handlers, not just the fight's
    // clock.
    if (core::Game::paused() && !(battle && battle->roomRunning())) return;
    // Slots run in rising order, so a state entered by a lower slot's handler gets its first step
    // in the same pass. When Prepare's handler enters Fighting, the fight's timer goes from 0 to
    // diff at once; a lower slot entered by a higher one waits for the next update.
    for (int32_t s = Waiting; s <= SlowMotion; ++s) {
        if ((m_stateMask & Bit(s)) == 0) continue;  // read anew: handlers before may have entered or quit states
        int32_t d = diff;
        if (s == Fighting) {
            // Only the fight's clock stops for a pause: the Fighting handlers below still run with
            // the full diff. m_battleTime is copied before them, so they read the time of this
            // update.
            if (!m_pauseTimer && !IsState(BattleStates::Paused)) m_stateTimers[s] += diff;
            m_battleTime = m_stateTimers[s];
        } else if (s == SlowMotion) {
            // Slow motion is timed by the object manager's delta instead of the diff passed in,
            // and its handlers receive that same value.
            d = core::ObjectManager::deltaTime;
            m_stateTimers[s] += d;
        } else {
            m_stateTimers[s] += diff;
        }
        // A handler may add handlers to its own chain: run the ones there now.
        const auto chain = m_stateHandlers[s];
        // The copy also keeps the loop valid when a handler clears or replaces entries of the
        // chain it is running in.
        for (const auto& h : chain) h.fn(d);
        if (s == Fighting) BattleTimerStep();
    }
}

// Rounds the time left down to whole seconds. With a limit of 60000 ms, 500 ms of fight leave
// 59500 and announce 59, and from 59001 ms on the result is 0, which ends the timer. One long
// update can skip seconds, so listeners should not count the events.
void Level_Battle::BattleTimerStep() {
    const int32_t limit = timeLimit();
    // A limit below 1 means a fight without a time limit; -1 stands for that and is announced only
    // when the value changes to it.
    if (limit < 1) {
        if (m_battleTimeSec != -1) {
            m_battleTimeSec = -1;
            Dispatch("OnLevelBattleTimer", int32_t{-1});
        }
        return;
    }
    const int32_t left = limit - m_battleTime;
    const int32_t sec = std::max(0, left / 1000);
    if (sec == m_battleTimeSec) return;
    // Stored before the event and the end call, so the check above stops later updates from
    // announcing the same second or ending the timer again.
    m_battleTimeSec = sec;
    Dispatch("OnLevelBattleTimer", sec);
    if (sec == 0) OnBattleTimerEnd();
}

// ---- load hooks ----

void Level_Battle::OnLoadStart() {
    const auto& info = levelInfo();
    // A zero in the level's record selects the configured default, while a negative value is kept
    // and gives a fight without a limit.
    m_timeLimit = info && info->timeLimit != 0 ? info->timeLimit : CombatConfig::sdefaultTimeLimit();
    m_ns = BattleStates::None;
    m_stateMask = 0;
    m_pauseTimer = false;
    m_battleTime = 0;
    // Asked through the virtual function, and only after m_timeLimit is set, so an override wins
    // and the base answer is the new one. The start value is stored without an event: a limit of
    // 60000 gives 60.
    const int32_t limit = timeLimit();
    m_battleTimeSec = limit >= 1 ? limit / 1000 : -1;
    m_victoryTime = -1;
    m_player.reset();
    m_stateTimers.fill(0);
    // The address of a slot's element in kOwnHandler is the key; its content is not read. The call
    // through the member pointer is virtual, so a derived level's override runs without being
    // registered. The handler holds a plain this, which is valid because the chains belong to the
    // level itself.
    const auto own = [this](BattleStates s, void (Level_Battle::*m)(int32_t)) {
        AddStateUpdateCallback(s, {&kOwnHandler[static_cast<int32_t>(s)], [this, m](int32_t d) { (this->*m)(d); }});
    };
    // Waiting and Paused get no handler of their own, so the level stays in Waiting until the
    // loading window closes.
    own(BattleStates::Prepare, &Level_Battle::OnPrepareStateUpdate);
    own(BattleStates::Fighting, &Level_Battle::OnFightingStateUpdate);
    own(BattleStates::Winning, &Level_Battle::OnWinningStateUpdate);
    own(BattleStates::Losing, &Level_Battle::OnLosingStateUpdate);
    own(BattleStates::Ended, &Level_Battle::OnEndedStateUpdate);
    own(BattleStates::SlowMotion, &Level_Battle::OnSlowMotionStateUpdate);
}

std::vector<std::string> Level_Battle::BuildPreloadAssets() {
    auto list = Level::BuildPreloadAssets();
    // A level can do without a window or a piece of music by answering an empty name, which is
    // left out here.
    const auto add = [&list](std::string name) {
        if (!name.empty()) list.push_back(std::move(name));
    };
    add(combatWindow());
    add(endWindow());
    add(ultimateMaskWindow());
    add(prepareEffect());
    add(heavenMusic());
    add(hellMusic());
    for (const char* name : BATTLE_UI_ASSET_NAME) add(name);
    add(boot::GeneralConfigInfo::ssceneTextObject());
    // The list is extended in place and the returned reference is not used, so an override has to
    // add to the vector it is given.
    OnBuildPreloadAssets(list);
    m_preloadAssets = list;
    return list;
}

std::vector<std::string>& Level_Battle::OnBuildPreloadAssets(std::vector<std::string>& assets) {
    return BattleAssets::BuildPlayerPreloadAssets(assets);
}

void Level_Battle::OnLoadComplete() {
    enableUpdate = true;
    // The creatures come first because the audio listener is attached to the player's body, and
    // the player is set in this call.
    OnCreateCreatures();
    CreatePlayerAudioListener();
    EnterState(BattleStates::Waiting);
    BattleLevelServices::showWindow(combatWindow(), 0.0f);
    BattleLevelServices::showWindow(ultimateMaskWindow(), 0.0f);
}

// Prepare's own handler in this class enters Fighting at the next update; a level with a real
// preparation overrides that handler.
void Level_Battle::OnLoadingWindowClose() { EnterState(BattleStates::Prepare); }

// ---- entry actions and end states ----

void Level_Battle::OnEnterState(int32_t, BattleStates state) {
    // Refreshed on each entry, not on a quit: going from Fighting to Winning turns input off here
    // because the old bit is already cleared. Paused and SlowMotion leave the Fighting bit set, so
    // input stays on under them. An override that does not call this base loses the switch.
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = IsState(BattleStates::Fighting);
    if (state == BattleStates::Winning || state == BattleStates::Losing) {
        for (const auto& c : Creatures()) {
            c->ClearBuffs();
            c->moveState(0);
        }
        BattleLevelServices::hideWindow(combatWindow());
        BattleLevelServices::hideWindow(ultimateMaskWindow());
        settings::AudioManager::PauseAll(settings::AudioTypes::Music);
        const float fades = CombatConfig::sscreenFadeIn().y + CombatConfig::sscreenFadeOut().y;
        // A first estimate in milliseconds, used unless a victory shot sets its own time: fades of
        // 1 s and 1 s give 2000 - 500 = 1500.
        m_victoryTime = static_cast<int32_t>(fades * 1000.0f) - 500;
        std::string music;
        if (state == BattleStates::Winning) {
            const auto in = CombatConfig::sscreenFadeIn();
            // A fade that completes after this level went (or the object was reused) does nothing.
            const core::Ref<Level_Battle> self(std::static_pointer_cast<Level_Battle>(shared_from_this()));
            // The victory shot is set up only when the fade completes, so the change of camera and
            // scene happens behind it. If the callback does not run, the estimate above still
            // brings the level to its end.
            BattleLevelServices::fadeIn(in.x, in.y, [self] {
                if (const auto level = self.get()) level->YouAreLuckyBaby();
            });
            music = heavenMusic();
        } else {
            BattleLevelServices::cameraShotOff();
            BattleLevelServices::hideWindow(combatWindow());
            music = hellMusic();
        }
        settings::AudioManager::PlayMusicMix(music, -1.0f);
    } else if (state == BattleStates::Ended) {
        BattleLevelServices::showWindow(endWindow(), CombatConfig::sendWindowFadeInSpeed());
    }
}

// Both conditions must hold, and WaitEndState is asked only once the time is over. An override can
// hold the level in Winning by answering false, and it is asked again on each update.
void Level_Battle::OnWinningStateUpdate(int32_t) {
    if ((m_victoryTime < 1 || GetStateTimer(BattleStates::Winning) > m_victoryTime) && WaitEndState())
        EnterState(BattleStates::Ended);
}

// Defeat has no waiting time of its own. When a Fighting handler enters Losing, this runs later in
// the same pass and can reach Ended within that update.
void Level_Battle::OnLosingStateUpdate(int32_t) {
    if (WaitEndState()) EnterState(BattleStates::Ended);
}

// Has to be called until it answers true, because the step after the duration is what restores the
// scale. Quitting SlowMotion earlier leaves the last curve value in force, as the base OnQuitState
// does nothing.
bool Level_Battle::StepSlowMotionTimeScale() {
    const int32_t now = GetStateTimer(BattleStates::SlowMotion);
    if (now <= CombatConfig::sslowMotionDuration()) {
        core::ObjectManager::timeScale(EvaluateSlowMotionCurve(now));
        return false;
    }
    if (core::ObjectManager::timeScale() != 1.0) core::ObjectManager::timeScale(1.0);
    return true;
}

void Level_Battle::StepDuelPreparation() {
    const int32_t t = GetStateTimer(BattleStates::Prepare);
    const int32_t duration = CombatConfig::sprepareDuration();
    // The bound check matters because an unbound hook has no real answer to give, and the block
    // would then run on every step. With a duration of 3000 ms the camera comes on after 2400 ms,
    // and once it is enabled the block is skipped.
    if (static_cast<double>(t) > 0.8 * duration && BattleLevelServices::cameraEnabled.bound() &&
        !BattleLevelServices::cameraEnabled()) {
        BattleLevelServices::overrideSmooth(0.3);
        BattleLevelServices::enableCamera(true);
    }
    if (t >= duration) {
        // The smoothing override belongs to the preparation alone, so it is cleared before the
        // fight begins. After one long update both blocks can run in the same step, and this one
        // then has the last word.
        BattleLevelServices::overrideSmooth(-1);
        EnterState(BattleStates::Fighting);
    }
}

void Level_Battle::OnSlowMotionStateUpdate(int32_t) {
    if (StepSlowMotionTimeScale()) QuitState(BattleStates::SlowMotion);
}

void Level_Battle::YouAreLuckyBaby() {
    BattleLevelServices::cameraShotOff();
    BattleLevelServices::hideWindow(combatWindow());
    const auto out = CombatConfig::sscreenFadeOut();
    BattleLevelServices::fadeOut(out.x, out.y);
    PlayVictoryAnimation();
}

// Each early return leaves m_victoryTime as it was set on entry, so a win without a shot still
// ends on time. The checks come before the player, the camera or the light is touched, so a failed
// attempt changes none of them.
bool Level_Battle::PlayVictoryAnimation() {
    if (!m_player) return false;
    const std::string name = action::WeaponInfo::GetVictoryAnimation(m_player->weaponID(), m_player->gender);
    if (name.empty()) return false;
    auto shot = GetPreloadObject(name, true);
    if (!shot) return false;
    const CameraRig rig = CameraRigOf(*shot);
    if (!rig) {
        // Not a victory shot: the victory time set on entry holds.
        engine::Destroy(shot);
        return false;
    }
    // The player is turned before the shot is attached to its model, since the shot is placed
    // relative to that model.
    m_player->direction(core::CreatureDirection::FORWARD);
    if (const auto& machine = m_player->stateMachine()) machine->TranslateToID(kVictoryStateID, false);
    const double seconds =
        static_cast<double>(rig.animation->clip->length) + static_cast<double>(CombatConfig::sendWindowDelay());
    // Counted on the Winning timer, which has been running since the entry, so the time already
    // spent is added: 1000 ms spent, a 4 s clip and a 1 s delay give 6000.
    m_victoryTime = std::max(0, GetStateTimer(BattleStates::Winning) + static_cast<int32_t>(seconds * 1000.0));

    // The combat camera's component is switched off first, so that its following does not move the
    // node while it rides on the shot.
    BattleLevelServices::enableCamera(false);
    const auto model = m_player->model() ? m_player->model() : m_player->gameObject();
    if (model) shot->transform()->SetParent(model->transform(), false);
    engine::Vector3 angles;
    if (const auto camera = BattleLevelServices::cameraNode()) {
        MountCamera(*camera, rig.mount);
        // Read after mounting, so these are the angles relative to the shot's mount and not those
        // of the fight. Without a camera node they stay zero.
        angles = camera->localEulerAngles();
    }
    OnPlayLightVictoryAnimation(angles, m_victoryTime);
    OnPlayVictoryAnimation();
    return true;
}

// The mount is looked up by position in the hierarchy, not by name: first child, then its first
// child. A prefab with another child order gives another mount or none, and the caller has to test
// the rig before using either part.
Level_Battle::CameraRig Level_Battle::CameraRigOf(const engine::GameObject& obj) {
    const auto& t = obj.transform();
    const auto first = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    return {obj.GetComponent<engine::Animation>(), first && first->childCount() > 0 ? first->GetChild(0) : nullptr};
}

// Parenting without keeping the world pose leaves the camera's old local values in place, so
// position, scale and angles are all overwritten to drop what the fight's camera had left.
void Level_Battle::MountCamera(engine::Transform& camera, const std::shared_ptr<engine::Transform>& mount) {
    camera.SetParent(mount, false);
    camera.SetLocalPosition({0, 0, 0});
    camera.SetLocalScale({1, 1, 1});
    camera.SetLocalEulerAngles({0, 180, 0});
}

void Level_Battle::OnPlayLightVictoryAnimation(const engine::Vector3& dst, int32_t time) {
    const auto& light = directionalLight();
    if (!light || !light->gameObject()) return;
    const auto node = light->gameObject()->transform();
    const engine::Vector3 from = engine::Quaternion::FromToRotation(engine::Vector3{}, dst).eulerAngles();
    node->SetEulerAngles({0, 0, 0});
    // The value 2 of roleProto takes 20 degrees off the turn about the y axis.
    const engine::Vector3 by = m_player && m_player->roleProto == 2 ? from - engine::Vector3{0, 20, 0} : from;
    // The integer division drops the rest: 6000 gives 30 seconds, and so does 6100.
    const float duration = time != 0 ? static_cast<float>(time / 200) : 25.0f;
    // Rotated by the eased share of the angles since the last step, so other rotations of the light blend in.
    auto done = std::make_shared<float>(0.0f);
    engine::Tween::To(
        duration,
        [node, by, done](float p) {
            // OutBounce runs back before it settles, so a step can be negative and turn the light
            // back a little. The progress is shared through a pointer because the lambda cannot
            // change its own copies.
            const float step = p - *done;
            *done = p;
            node->SetLocalRotation(node->localRotation() * engine::Quaternion::Euler(by * step));
        },
        light->gameObject())
        ->SetEase(engine::Ease::OutBounce);
}

void Level_Battle::OnPlayVictoryAnimation() {
    for (const auto& c : Creatures()) {
        // The player and the creatures that have it as their parent, such as its pet, stay
        // visible. Without a player nobody is spared.
        if (c == m_player || (m_player && c->ParentCreature() == m_player)) continue;
        if (auto go = c->gameObject()) go->SetActive(false);
        // Updates stop as well, even for a creature without a game object, so a hidden creature
        // does not act on during the shot.
        c->enableUpdate = false;
    }
}

// ---- creatures ----

void Level_Battle::OnCreateCreatures() {
    auto info = Creature::playerCreatureInfo(-1, true, true);
    if (!info) {
        core::Logger::LogError("Level_Battle: no creature record for the local player; the fight has no player");
        return;
    }
    auto player = Creature::Create(info, playerStart(), engine::Vector3{0, 90, 0}, true, "player",
                                   BattleLevelServices::playerName(), true, true);
    if (!player) return;
    m_player = player;
    player->roleId = level::battle::RoomServices::roleId();
    player->roleProto = BattleLevelServices::playerProto();
    BattleLevelServices::dressPlayer(*player);
    if (auto go = player->gameObject()) _SetDOFFocusTarget(go->transform(), 0.0f, true);

    const auto spec = BattleLevelServices::fightingPet();
    if (!spec || spec->ID < 1) return;
    const auto place = PetPlace(spec->ID);
    if (!place) return;
    const auto start = playerStart();
    auto pet = CreatePet(player, spec, start + place->pos, place->rotation);
    if (!pet || !pet->gameObject()) return;
    const auto& t = pet->gameObject()->transform();
    // The entry's size multiplies the scale the model already has: 1.5 on a scale of 2 gives 3.
    t->SetLocalScale(t->localScale() * place->size);
    t->SetLocalEulerAngles(place->rotation);
}

// Each layer of the entry may be missing, so all are checked before the first record is read. The
// answer is the shared record itself, not a copy, and callers must only read it.
std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> Level_Battle::PetPlace(int32_t displayID) {
    const auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(displayID);
    const auto entry = show ? show->GetDataByIndex(0) : nullptr;
    if (!entry || !entry->data || entry->data->empty() || !entry->data->front()) {
        core::Logger::LogError("没有配置config_showCreatureInfo表。宠物ID = {0}, 没有出生位置信息。宠物模型创建失败",
                               displayID);
        return nullptr;
    }
    return entry->data->front();
}

std::shared_ptr<PetCreature> Level_Battle::CreatePet(const std::shared_ptr<Creature>& owner,
                                                     const std::optional<PetSpec>& spec, const engine::Vector3& pos,
                                                     const engine::Vector3& rot) {
    if (!owner || !spec) return nullptr;
    auto pet = PetCreature::Create(owner, spec, pos, rot, false, "pet", "", true, true);
    // The owner holds one pet reference, so a second pet for the same owner replaces the first
    // there; the first is not removed by this.
    if (pet) owner->Pet = core::Ref<PetCreature>(pet);
    return pet;
}

// The item's type ID doubles as the display ID. The entry's offset is added in world axes without
// turning it by the owner's facing: an owner at x 5 with an offset of -1 has its pet at x 4. The
// entry's rotation and size are not applied here.
std::shared_ptr<PetCreature> Level_Battle::CreateItemPet(const std::shared_ptr<Creature>& owner,
                                                         const std::shared_ptr<net::PItem>& item) {
    if (!owner || !item || item->itemTypeId == 0) return nullptr;
    const auto place = PetPlace(item->itemTypeId);
    if (!place) return nullptr;
    const auto go = owner->gameObject();
    const engine::Vector3 at = go ? go->transform()->position() : engine::Vector3{};
    const engine::Vector3 facing = go ? go->transform()->eulerAngles() : engine::Vector3{};
    return CreatePet(owner, BattleLevelServices::petOfItem(*item), at + place->pos, facing);
}

std::shared_ptr<Creature> Level_Battle::CreateTeamPlayer(const std::shared_ptr<net::PTeamMemberInfo>& info,
                                                         const engine::Vector3& pos, int32_t index) {
    if (!info) return nullptr;
    auto record = BattleLevelServices::teamMemberInfo(*info);
    if (!record) {
        core::Logger::LogError("Level_Battle: no creature record for team member {0}", info->roleId);
        return nullptr;
    }
    // Only the member whose role ID is the local one becomes m_player and sets the battle module's
    // team index; the others are just returned.
    const bool own = info->roleId == level::battle::RoomServices::roleId();
    auto c = Creature::Create(record, pos, engine::Vector3{0, 90, 0}, own,
                              std::to_string(index) + ":" + std::to_string(info->roleId), info->roleName, true, true);
    if (!c) return nullptr;
    c->roleId = info->roleId;
    c->roleProto = info->roleProto;
    c->teamIndex = index;
    c->avatar = info->avatar;
    // The creature and its pet come back with updates off, so whoever places the team has to
    // switch them on.
    c->enableUpdate = false;
    if (own) {
        m_player = c;
        if (auto battle = level::battle::Module_Battle::instance()) battle->SetTeamIndex(index);
    }
    LevelViews::dressFashion(*c, info->fashion);
    if (auto pet = CreateItemPet(c, info->pet)) pet->enableUpdate = false;
    return c;
}

void Level_Battle::CreatePlayerAudioListener() {
    if (!m_player || !m_player->gameObject()) return;
    // Switched off only after the player is known to have a body, so a level without a player
    // keeps hearing through the camera. Two listeners should not be active together.
    BattleLevelServices::cameraAudioListenerOff();
    const auto& body = m_player->gameObject();
    auto node = body->Find("root");
    if (!node) node = body;
    auto listener = engine::GameObject::Create("audioListener");
    auto helper = listener->AddComponent<settings::AudioListenerHelper>();
    // The collider size scales both vectors: 0.5 gives (0, 1, 0) and (1, 2, 1).
    const double c = m_player->colliderSize();
    if (helper)
        helper->UpdateParams(engine::Vector3(0, static_cast<float>(2 * c), 0),
                             engine::Vector3(static_cast<float>(2 * c), static_cast<float>(4 * c),
                                             static_cast<float>(2 * c)));
    listener->SetParent(node, false);
}

// ---- lifetime ----

void Level_Battle::OnDestroy() {
    Level::OnDestroy();
    m_player.reset();
    for (auto& chain : m_stateHandlers) chain.clear();
}

// Brings the fields back to their initial values, so that a reused level starts like a new one. A
// field added to the class needs its reset here, and in OnLoadStart too if it belongs to a single
// fight.
void Level_Battle::PoolReset() {
    Level::PoolReset();
    m_ns = BattleStates::None;
    m_victoryTime = -1;
    m_stateMask = 0;
    m_timeLimit = 0;
    m_battleTimeSec = -1;
    m_battleTime = 0;
    m_pauseTimer = false;
    m_player.reset();
    for (auto& chain : m_stateHandlers) chain.clear();
    m_stateTimers.fill(0);
}

}  // namespace combat
