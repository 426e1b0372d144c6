// The monsters of a PVE level: placed from the unit's pool when the script creates them, watched for hits, health
// thresholds, revives and deaths (reported to the script as conditions), their bodies removed a second after the
// death animation, and the group operations (kill, buff, invincibility, visibility, health bars, arrows). Also
// the leave behaviour (a monster walks off the screen) and forced states.
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/action/AnimClipInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/levels/DamageNumbers.h"
#include "combat/monster/MonsterCreature.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/GameObject.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

namespace {

using combat::Creature;
using combat::MonsterCreature;
using MonsterPtr = Level_PVE::MonsterPtr;

// The key of a leaving monster's wait for the ground.
constexpr char kLeaveKey = 0;

// The check uses the whole hierarchy, so a creature under an inactive parent counts as absent even
// if its own object is switched on. One without a game object counts as absent too.
bool ActiveInScene(const Creature& c) {
    const auto& go = c.gameObject();
    return go && go->activeInHierarchy();
}

// Gives null when the sender is missing or is no monster, so handlers test the result first. The
// shared pointer names the same object as the group and body lists, which are searched by pointer,
// and keeps the monster alive while the handler runs.
MonsterPtr SenderMonster(const core::Event_& e) {
    auto* c = dynamic_cast<MonsterCreature*>(e.sender);
    if (!c) return nullptr;
    return std::static_pointer_cast<MonsterCreature>(c->shared_from_this());
}

// A linear search that keeps insertion order. The pointer it returns leads into the vector, so it
// must not be used after a Put or Erase on the same list.
template <class K, class V>
V* Find(std::vector<std::pair<K, V>>& list, const K& key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}

// Replaces the value of a known key and appends otherwise, so a key put twice still has one entry,
// holding the latest value.
template <class K, class V>
void Put(std::vector<std::pair<K, V>>& list, const K& key, V value) {
    if (auto* v = Find(list, key)) *v = std::move(value);
    else list.emplace_back(key, std::move(value));
}

// A key that is not in the list is ignored, so callers need not check first.
template <class K, class V>
void Erase(std::vector<std::pair<K, V>>& list, const K& key) {
    std::erase_if(list, [&](const auto& p) { return p.first == key; });
}

// A draw for what changes the fight: the room generator when a battle module runs, else the engine's.
int32_t DrawIndex(int32_t count) {
    if (level::battle::Module_Battle::instance()) return level::battle::Module_Battle::Range(0, count);
    return engine::Random::Range(0, count);
}

}  // namespace

// Turns a health rate into the whole percent that is reported to the script. 0.504 gives 50; on
// exact halves 0.125 gives 12.5 and then 12, while 0.375 gives 37.5 and then 38.
int32_t Level_PVE::HealthPercent(double rate) {
    // A record without maximum health gives no rate: read as 0 rather than converting a non-number.
    if (!std::isfinite(rate)) return 0;
    // The narrowing to float comes before the rounding and can decide it: 12.50000001 becomes
    // exactly 12.5 as a float and so ends as 12, where the double would have gone to 13.
    const auto percent = static_cast<float>(rate * 100.0);
    // Halves go to the even neighbour (the runtime's rounding), whatever mode the process runs in.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(percent);
    // The rounding mode outlives this function, so the previous one is put back before other
    // floating-point code runs.
    std::fesetround(old);
    return static_cast<int32_t>(rounded);
}

// Looks the group up and adds an empty one when it is new. The reference holds only until another
// group is added, since the vector may then move its elements. Asking for a group is enough to
// create it, and CanInitRight goes by the groups that exist.
std::vector<MonsterPtr>& Level_PVE::GroupList(int32_t group) {
    for (auto& [g, list] : m_groupMonsterDic)
        if (g == group) return list;
    m_groupMonsterDic.emplace_back(group, std::vector<MonsterPtr>{});
    return m_groupMonsterDic.back().second;
}

// ---- placing ----

MonsterPtr Level_PVE::GetMonsterFromPool(int32_t monsterId, int32_t group, int32_t level) {
    // Id, group and level must all match. The entry leaves the pool, so two requests with the same
    // three values get two different monsters, or a null once the pool has no more of them.
    for (auto it = m_creaturePool.begin(); it != m_creaturePool.end(); ++it) {
        const auto& m = *it;
        if (!m || m->monsterId != monsterId || m->monsterGroup != group || m->monsterLevel != level) continue;
        // The pointer is copied before the erase because m refers to the element being erased.
        auto found = m;
        m_creaturePool.erase(it);
        return found;
    }
    core::Logger::LogWarning("monsterId = {0},group = {1}的怪物已经不存在对象池中", monsterId, group);
    return nullptr;
}

// Takes the monster from the pool or builds it, sets it up, and enables it last. An id without a
// config record ends the call before the pool is touched. The listeners come after the born state
// and the initial buffs, so what those raise on the monster does not reach this level's handlers.
void Level_PVE::OnCreateMonster(const std::shared_ptr<SCreateMonsterBehaviour>& b) {
    auto info = boot::ConfigManager::Get<MonsterInfo>(b->monsterId());
    if (!info) return;
    auto monster = GetMonsterFromPool(b->monsterId(), b->group(), b->level());
    auto pve = Module_PVE::instance();
    auto ai = combat::Module_AI::instance();
    // InitMonsterAI covers only the monsters in the pool, so one built here has to be registered
    // with the AI on the spot.
    if (!monster) {
        monster = MonsterCreature::CreateMonster(b->monsterId(), b->group(), b->level(),
                                                 engine::Vector3(b->reletivePos(), 0, 0), engine::Vector3{0, 90, 0},
                                                 PveAssists::StageCorrection(), "", "", true);
        if (ai && monster) ai->AddMonsterAI(monster);
    }
    if (!monster || !monster->gameObject()) return;
    // Set for both sources: a pooled monster was made without this behaviour's position.
    monster->LogicPosition(core::Vector3_(static_cast<double>(b->reletivePos()), 0.0, 0.0));
    monster->isBoss = b->boss();
    if (monster->isDestructible()) PveLevelServices::setHealthBarVisible(*monster, false);
    monster->forceDirection(b->forceDirection());
    // Must be settled before ListenMonster, which reads it once to decide whether to add the
    // reward listener. In team mode it stays false, whatever the behaviour asks.
    monster->getReward = b->getReward() && !(pve && pve->isTeamMode);
    if (ai) {
        ai->AddCreatureToCampDic(monster);
        ai->ChangeLockEnermy(monster, true);
    }
    auto events = Module_PVEEvent::instance();
    if (b->frameEventId() > 0 && events) events->RegisterFrameEvent(monster, b->frameEventId());
    if (!info->bornStateName.empty()) {
        if (const auto& machine = monster->stateMachine()) machine->TranslateTo(info->bornStateName, false);
        if (ai) ai->ChangeTurn(monster);
    }
    // Runs before the monster is filed in its group. The entrance hides every living, active
    // monster it finds in the groups, and this one has to stay visible for its own camera.
    if (b->showCameraAnim()) PlayMonsterCameraAnimation(monster, *info);
    if (info->initBuffs)
        for (int32_t id : *info->initBuffs) combat::Buff::Create(id, monster, nullptr, 0, -1, 1);
    ListenMonster(monster);
    // Filing comes before the test below because CanInitRight looks at the groups. The first
    // monster of an ordinary group thus counts for itself, while with group -2 alone the event
    // goes out only for a boss.
    GroupList(monster->monsterGroup).push_back(monster);
    if (monster->creatureCamp != combat::CreatureCamp::PlayerCamp && !monster->isDestructible() &&
        (b->boss() || CanInitRight()))
        Dispatch(EventInitPVERightAvatar, monster);
    AfterCreateMonster(monster);
    monster->SetCreatureEnable(true);
}

// With deaths set to false, as for little monsters, the death count and the reward are left out.
// The end of the death animation is still heard, so such a monster still reports its death to the
// script and has its body removed.
void Level_PVE::ListenMonster(const MonsterPtr& monster, bool deaths) {
    auto& m = *monster;
    const auto on = [this, &m](const char* name, void (Level_PVE::*method)(core::Event_&)) {
        m.AddEventListener(name, core::Handler::BindEvent<core::Event_>(this, name, [this, method](core::Event_& e) {
                               (this->*method)(e);
                           }));
    };
    on("OnCreatureDeadAnimationEnd", &Level_PVE::OnMonsterRealDeath);
    on("OnCreatureHealthChanged", &Level_PVE::OnMonsterHealthChange);
    m.AddEventListener("OnCreatureTakeDamage", core::Handler(&combat::BattleDamageNumbers::OnDealCreatureBuff));
    on("OnCreatureAttack", &Level_PVE::OnMonsterHitCreature);
    on("OnBuffTrigger", &Level_PVE::OnMonsterBuffTrigger);
    if (!deaths) return;
    on("OnCreatureDead", &Level_PVE::OnNormalMonsterDeadImme);
    // This is a second listener on the same event, under its own key "reward", so that it stands
    // beside the counting one. Changing getReward after this point adds or removes nothing.
    if (m.getReward)
        m.AddEventListener("OnCreatureDead",
                           core::Handler::BindEvent<core::Event_>(this, "reward", [this](core::Event_& e) {
                               OnRewardMonsterDeadImme(e);
                           }));
}

void Level_PVE::UnlistenMonster(MonsterCreature& monster) {
    // Two steps are needed: the first takes off the handlers bound to this level, but the damage
    // number handler is a plain function without an owner and has to be named together with its
    // event.
    monster.RemoveEventListener(this);
    monster.RemoveEventListener("OnCreatureTakeDamage",
                                core::Handler(&combat::BattleDamageNumbers::OnDealCreatureBuff));
}

// ---- boss entrance camera ----

void Level_PVE::RemoveCameraAnimationDelays() {
    // An id of 0 means that no step is pending. All three are cleared together, so that no late
    // step of an old entrance can act on a new one.
    for (int32_t* id : {&m_animDelayId, &m_animWhiteScreenFadeInId, &m_animWhiteScreenFadeOutId}) {
        if (*id > 0) core::DelayEvents::Remove(*id);
        *id = 0;
    }
}

// Runs a monster's entrance: the combat camera rides on an animated rig while the fight stands
// still, then OpenWhiteScreen and the two steps it schedules undo this. All that can fail is
// checked before the camera or the fight is touched, so an early return leaves both running.
void Level_PVE::PlayMonsterCameraAnimation(const MonsterPtr& mon, const MonsterInfo& info) {
    // A running entrance is ended before its steps go: otherwise the camera would stay under the old rig and
    // input and AI stay off for good.
    if (m_animMonster) {
        // The order matters: the first call needs m_animMonster to show its health bar again, and
        // the second one clears it.
        OnMonsterCameraAnimWhiteFadeInComplete();
        OnMonsterCameraAnimComplete();
    }
    RemoveCameraAnimationDelays();
    if (info.cameraAnimation.empty() || !mon) return;
    auto obj = GetPreloadObject(info.cameraAnimation, true);
    if (!obj) {
        core::Logger::LogError("monster camera animation {0} cannot be finded...", info.cameraAnimation);
        return;
    }
    const CameraRig rig = CameraRigOf(*obj);
    if (!rig) {
        // The rig object belongs to this method until it is stored in m_cameraAnimObj, so each
        // early exit after loading has to destroy it.
        engine::Destroy(obj);
        return;
    }
    // The clip's own length is only the fallback. A config row of the same name overrides it, and
    // a missing row is logged without stopping the entrance.
    double duration = rig.animation->clip->length;
    if (auto row = boot::ConfigManager::Find<action::AnimClipInfo>(
            [&](const action::AnimClipInfo& c) { return c.name == info.cameraAnimation; }))
        duration = row->length();
    else
        core::Logger::LogError(
            "cannot find valid monster camera Animation with name {0} from config_animclipinfo.asset",
            info.cameraAnimation);
    const auto cam = combat::BattleLevelServices::cameraNode();
    if (!cam) {
        core::Logger::LogError("combatCamera is null,we can't play camera animation for monster {0}", mon->uiName);
        engine::Destroy(obj);
        return;
    }
    // From here the entrance counts as running. m_animMonster also makes OnEnterState keep input
    // off, and m_cameraAnimObj tells the release step that there is a rig to take down.
    m_cameraAnimObj = obj;
    m_animMonster = mon;
    combat::BattleLevelServices::enableCamera(false);
    OnMonsterAnimation(false);
    HideObjectsWhenCameraAnimation(false);
    PveLevelServices::setHealthBarVisible(*mon, false);
    // Parent, position and rotation are saved before MountCamera moves the camera, since
    // ReleaseCameraAnimationRig restores exactly these.
    m_cameraParent = cam->parent();
    m_animCameraPos = cam->localPosition();
    m_animCameraRot = cam->localEulerAngles();
    // The rig hangs under the monster's model, or under its game object when it has no model, and
    // keeps its local pose. The shot therefore follows the place and facing of the monster.
    const auto model = mon->model() ? mon->model() : mon->gameObject();
    if (model) obj->transform()->SetParent(model->transform(), false);
    MountCamera(*cam, rig.mount);
    // The white screen starts before the clip ends. With a clip of 5 s and a lead of 0.5 s,
    // OpenWhiteScreen runs after 4.5 s.
    m_animDelayId = core::DelayEvents::AddLogicDelay(core::Handler(this, &Level_PVE::OpenWhiteScreen),
                                                     duration - action::CombatConfig::spveBossAnimWhiteAhead());
}

// Both later steps are counted from this moment, not from each other. With a fade-in of 0.3 s and
// a fade-out of 0.5 s, the camera goes back at 0.3 s and the fight resumes at 0.8 s.
void Level_PVE::OpenWhiteScreen() {
    m_animDelayId = 0;
    if (auto pve = Module_PVE::instance()) pve->DispathBossWhiteAnim();
    const double fadeIn = action::CombatConfig::spveBossAnimWhiteFadeIn();
    m_animWhiteScreenFadeInId =
        core::DelayEvents::AddLogicDelay(core::Handler(this, &Level_PVE::OnMonsterCameraAnimWhiteFadeInComplete),
                                         fadeIn);
    m_animWhiteScreenFadeOutId =
        core::DelayEvents::AddLogicDelay(core::Handler(this, &Level_PVE::OnMonsterCameraAnimComplete),
                                         fadeIn + action::CombatConfig::spveBossAnimWhiteFadeOut());
}

// Does nothing without a rig, so a second call is harmless. The members are cleared at the end,
// which marks the rig as gone.
void Level_PVE::ReleaseCameraAnimationRig() {
    if (!m_cameraAnimObj) return;
    // The rig carries the combat camera: the camera goes back first, so that it is not destroyed with the rig.
    if (const auto cam = combat::BattleLevelServices::cameraNode()) {
        cam->SetParent(m_cameraParent, false);
        cam->SetLocalPosition(m_animCameraPos);
        cam->SetLocalEulerAngles(m_animCameraRot);
        cam->SetLocalScale({1, 1, 1});
        combat::BattleLevelServices::enableCamera(true);
    }
    m_cameraParent.reset();
    engine::Destroy(m_cameraAnimObj);
    m_cameraAnimObj.reset();
}

// The rig is exchanged for the normal camera and the hidden creatures return when the fade-in time
// is over, so the white covers the jump. Input and AI stay off until OnMonsterCameraAnimComplete.
void Level_PVE::OnMonsterCameraAnimWhiteFadeInComplete() {
    m_animWhiteScreenFadeInId = 0;
    ReleaseCameraAnimationRig();
    HideObjectsWhenCameraAnimation(true);
    if (m_animMonster) PveLevelServices::setHealthBarVisible(*m_animMonster, true);
}

// The monster is cleared first, so that a battle state entered from now on no longer has its input
// switched off. Removing the delays matters when a new entrance cuts this one short.
void Level_PVE::OnMonsterCameraAnimComplete() {
    m_animMonster.reset();
    RemoveCameraAnimationDelays();
    OnMonsterAnimation(true);
}

void Level_PVE::HideObjectsWhenCameraAnimation(bool visible) {
    SetAllMonsterVisible(visible);
    if (m_player)
        if (auto go = m_player->gameObject()) go->SetActive(visible);
}

void Level_PVE::SetAllMonsterVisible(bool visible) {
    // Only the monsters this hid come back: one that walked off the stage stays gone.
    if (!visible) m_hiddenMonsters.clear();
    for (auto& [group, list] : m_groupMonsterDic)
        for (const auto& m : list) {
            // Dead monsters are passed over both ways: one that dies while hidden is not shown
            // again, and its entry goes with the final clear.
            if (!m || m->isDead || m->health() <= 0) continue;
            if (visible) {
                // A monster that was already inactive when the others were hidden is not in this
                // list and so remains inactive.
                if (std::find(m_hiddenMonsters.begin(), m_hiddenMonsters.end(), m) != m_hiddenMonsters.end())
                    m->SetCreatureEnable(true);
            } else if (m->gameObject() && m->gameObject()->activeSelf()) {
                m_hiddenMonsters.push_back(m);
                m->SetCreatureEnable(false);
            }
        }
    if (visible) m_hiddenMonsters.clear();
}

void Level_PVE::OnMonsterAnimation(bool complete) {
    // An entrance that ends does not wake a fight that the result or a dialogue froze meanwhile.
    if (complete && (m_isPVEFinish || m_duringDialog)) return;
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = complete;
    PauseAllAI(!complete);
    if (auto events = Module_PVEEvent::instance()) events->pauseCountDown = !complete;
}

// Goes by the groups that exist, not by who is alive in them: once a group other than -2 has been
// filed, the answer stays true even after its monsters have died.
bool Level_PVE::CanInitRight() const {
    return std::any_of(m_groupMonsterDic.begin(), m_groupMonsterDic.end(), [](const auto& g) { return g.first != -2; });
}

// ---- targets, kills and buffs ----

std::vector<MonsterPtr> Level_PVE::GetTargetGroupMonsters(int32_t group, int32_t monsterId) const {
    // Gathers living, active monsters into a new list, so callers may kill or change them while
    // walking it. An id of -1 accepts all ids.
    std::vector<MonsterPtr> out;
    const auto take = [&](const std::vector<MonsterPtr>& list) {
        for (const auto& m : list)
            if (m && m->health() >= 1 && ActiveInScene(*m) && (monsterId == -1 || m->monsterId == monsterId))
                out.push_back(m);
    };
    for (const auto& [g, list] : m_groupMonsterDic) {
        // Group -1 means every group but -2, the friends' group, which must be asked for by
        // number. With groups -2, 1 and 3, asking for -1 takes 1 and 3, and asking for -2 takes
        // that one alone.
        if (group == -1 ? g == -2 : g != group) continue;
        take(list);
    }
    return out;
}

// Friends in group -2 do not count, so the stage can be empty of enemies while they still stand.
int32_t Level_PVE::GetLiveMonsterCount() const {
    int32_t count = 0;
    for (const auto& [g, list] : m_groupMonsterDic) {
        if (g == -2) continue;
        for (const auto& m : list)
            if (m && m->health() >= 1 && ActiveInScene(*m)) ++count;
    }
    return count;
}

void Level_PVE::OnKillMonster(const std::shared_ptr<SKillMonsterBehaviour>& b) {
    if (b->type() != SceneEventInfo::SceneBehaviouType::KillMonster) return;
    auto targets = GetTargetGroupMonsters(b->group(), b->monsterId());
    const auto size = static_cast<int32_t>(targets.size());
    // An amount of -1, or one that reaches the number of targets, kills them all; other negative
    // amounts kill none. With 5 targets, 2 kills 2, and 9 kills 5.
    const int32_t count = b->amount() == -1 || b->amount() >= size ? size : std::max(0, b->amount());
    for (int32_t i = 0; i < count && !targets.empty(); ++i) {
        // The drawn target leaves the list, so nobody is picked twice and each draw runs over
        // those left: 5, then 4. The clamp keeps the index inside the list whatever the generator
        // returns. Killing everyone draws too and so also moves the generator on.
        const int32_t index =
            std::clamp(DrawIndex(static_cast<int32_t>(targets.size())), 0, static_cast<int32_t>(targets.size()) - 1);
        targets[static_cast<std::size_t>(index)]->Kill();
        targets.erase(targets.begin() + index);
    }
}

void Level_PVE::OnAddBuff(const std::shared_ptr<SAddBufferBehaviour>& b) {
    if (b->type() != SceneEventInfo::SceneBehaviouType::AddBuffer) return;
    auto buff = boot::ConfigManager::Get<combat::BuffInfo>(b->buffId());
    if (!buff) {
        core::Logger::LogError("on the SceneBehaviour, buffId = {0} cannot be finded ,please check out", b->buffId());
        return;
    }
    // The object id chooses the receiver: -2 is the player, -1 all living monsters outside group
    // -2, and any other value a monster id, which is looked up among the friends as well.
    if (b->objectId() == -2) AddBuffToAllPlayer(buff, b->duraction());
    else if (b->objectId() == -1) AddBuffToAllMonster(buff, b->duraction());
    else AddBuffToTargetMonster(buff, b->objectId(), b->duraction());
}

void Level_PVE::AddBuffToAllPlayer(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration) {
    if (m_player) combat::Buff::Create(buff, m_player, m_player, duration, -1, 1);
}

// Returns a copy that still holds dead and inactive monsters, because bodies are never taken out
// of their group here. Callers filter by health themselves.
std::vector<MonsterPtr> Level_PVE::GroupedMonsters(bool withFriends) const {
    std::vector<MonsterPtr> out;
    for (const auto& [g, list] : m_groupMonsterDic)
        if (withFriends || g != -2)
            for (const auto& m : list)
                if (m) out.push_back(m);
    return out;
}

// The walks that reach into buffs or states go over a copy: what they set off may place monsters meanwhile.
void Level_PVE::AddBuffToAllMonster(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration) {
    for (const auto& m : GroupedMonsters(false))
        if (m->health() > 0) combat::Buff::Create(buff, m, m, duration, -1, 1);
}

void Level_PVE::AddBuffToTargetMonster(const std::shared_ptr<combat::BuffInfo>& buff, int32_t monsterId,
                                       int32_t duration) {
    for (const auto& m : GroupedMonsters(true))
        if (m->monsterId == monsterId && m->health() > 0) combat::Buff::Create(buff, m, m, duration, -1, 1);
}

// ---- whole-stage operations ----

void Level_PVE::SetAllMonsterInvincible(bool invincible) {
    // The invincible count adds up, so a repeated call must not pass: two calls with true would
    // add 2, and one call with false would then leave 1. The reborn event reads the flag to know
    // whether there is something to lift.
    if (m_currentMonsterInvincible == invincible) return;
    m_currentMonsterInvincible = invincible;
    for (const auto& [g, list] : m_groupMonsterDic)
        for (const auto& m : list)
            if (m && !m->isDead && ActiveInScene(*m)) m->AddInvincibleCount(invincible ? 1 : -1);
}

void Level_PVE::SetAllMonsterHealthSliderVisible(bool visible) {
    for (const auto& [g, list] : m_groupMonsterDic)
        for (const auto& m : list)
            if (m && !m->isDead && m->health() >= 1) PveLevelServices::setHealthBarVisible(*m, visible);
}

void Level_PVE::SetAllMonsterBuffPause(bool pause) {
    for (const auto& [g, list] : m_groupMonsterDic)
        for (const auto& m : list)
            if (m && !m->isDead && m->health() != 0) m->pauseBuffUpdate = pause;
}

// Works as a switch: one call pauses the AI and puts the living monsters into the stand state, the
// next only lets the AI run again.
void Level_PVE::ForceResetAllMonsters() {
    auto ai = combat::Module_AI::instance();
    if (!ai) return;
    ai->SetAllAIPauseState(!ai->pauseAI);
    if (!ai->pauseAI) return;
    for (const auto& m : GroupedMonsters(true))
        if (!m->isDead && m->health() != 0)
            if (const auto& machine = m->stateMachine()) machine->TranslateTo("StateStand", false);
}

void Level_PVE::UpdateMonsterTip() {
    // The arrows are rebuilt from nothing on each call and combined as bits. On a screen 1920
    // wide, a boss at -50 and a common monster at 2000 give BossLeft and MonsterRight together. A
    // monster between 0 and 1920, both included, adds no arrow.
    m_monsterTip = static_cast<int32_t>(EnumMonsterTipArrow::None);
    const float width = static_cast<float>(engine::Platform::screen().width);
    for (const auto& [g, list] : m_groupMonsterDic) {
        for (const auto& m : list) {
            if (!m || !m->gameObject() || m->isDead || !m->gameObject()->activeSelf() || m->health() < 1) continue;
            const auto x = ScreenX(m->gameObject()->transform()->position());
            if (!x) continue;
            EnumMonsterTipArrow bit = EnumMonsterTipArrow::None;
            // Group -2 is tested before the boss flag, so a boss among the friends gets the
            // friends' arrow.
            if (*x < 0)
                bit = g == -2     ? EnumMonsterTipArrow::NpcLeft
                      : m->isBoss ? EnumMonsterTipArrow::BossLeft
                                  : EnumMonsterTipArrow::MonserLeft;
            else if (*x > width)
                bit = g == -2     ? EnumMonsterTipArrow::NpcRight
                      : m->isBoss ? EnumMonsterTipArrow::BossRight
                                  : EnumMonsterTipArrow::MonsterRight;
            m_monsterTip |= static_cast<int32_t>(bit);
        }
    }
    if (auto pve = Module_PVE::instance()) pve->DispathMonsterTip(m_monsterTip);
}

void Level_PVE::InitMonsterAI() {
    if (auto ai = combat::Module_AI::instance()) ai->InitMonsterAI(m_creaturePool);
}

// ---- monster listeners ----

void Level_PVE::OnMonsterHitCreature(core::Event_& e) {
    auto monster = SenderMonster(e);
    if (auto events = Module_PVEEvent::instance(); events && monster) events->AddMonsterAttackCondition(monster);
}

// Counts the death at once, while the script hears of it only when the death animation ends.
// OnMonsterBuffTrigger takes the 1 back if the monster is revived.
void Level_PVE::OnNormalMonsterDeadImme(core::Event_& e) {
    auto monster = SenderMonster(e);
    if (!core::IsLive(monster) || monster->health() != 0) return;
    if (auto pve = Module_PVE::instance()) pve->RefreshTotalDeathMonster(monster->monsterId, 1);
}

void Level_PVE::OnRewardMonsterDeadImme(core::Event_& e) {
    auto monster = SenderMonster(e);
    if (!core::IsLive(monster) || monster->health() != 0) return;
    if (auto pve = Module_PVE::instance()) pve->SendBossReward(monster->monsterId);
    // There is one wait for all rewards: a second such death replaces the running timer and starts
    // a new 15 s. The reward message cancels it in the module event handler.
    if (m_bossrewardDelayEventId > 0) core::DelayEvents::Remove(m_bossrewardDelayEventId);
    m_bossrewardDelayEventId = core::DelayEvents::Add(core::Handler(this, &Level_PVE::OnSendBossRewardTimeOut), 15.0f);
}

// Runs when no reward message came in time. Lifting the pause on the events lets the script go on
// without the reward.
void Level_PVE::OnSendBossRewardTimeOut() {
    core::Logger::LogError("等待随机boss奖励消息回复超时...");
    if (m_bossrewardDelayEventId > 0) core::DelayEvents::Remove(m_bossrewardDelayEventId);
    m_bossrewardDelayEventId = 0;
    if (auto events = Module_PVEEvent::instance()) events->pauseEvent(false);
}

void Level_PVE::OnMonsterRealDeath(core::Event_& e) {
    if (!std::dynamic_pointer_cast<Level_PVE>(level::Level::current)) return;
    auto monster = SenderMonster(e);
    // The flag lets a death be reported once, even if the animation end is raised again. A revive
    // clears it, so the next death counts anew.
    if (!monster || monster->isSendDeathCondition) return;
    if (monster->getReward)
        if (auto pve = Module_PVE::instance()) pve->DisplayBossReward();
    monster->isSendDeathCondition = true;
    if (auto events = Module_PVEEvent::instance())
        events->AddCondition(std::make_shared<SMonsterDeathConditon>(monster->monsterId, monster->monsterGroup, 1),
                             true);
    // Only a monster without deathAppear is queued as a body and stops updating; the others are
    // left as they are.
    if (!monster->deathAppear()) {
        if (std::find(m_deadMonster.begin(), m_deadMonster.end(), monster) == m_deadMonster.end())
            m_deadMonster.push_back(monster);
        // Gives the body one second, counted down in AfterCreatureDeath.
        Put(m_deadMonsterDeadTime, monster, 1.0);
        monster->enableUpdate = false;
    }
    // Becomes true with the last living enemy and is worked out anew at each death, so it turns
    // false again if monsters were placed in between.
    m_needAutoGotoTransport = GetLiveMonsterCount() < 1;
    if (auto ai = combat::Module_AI::instance()) ai->RemoveCreatureFromCampDic(monster);
}

// Counts the bodies' time down and gathers the due ones first, since erasing inside the loop would
// break its iteration. With updates of 0.4 s, the one second runs 0.6, 0.2, -0.2, and the body
// goes on the third.
void Level_PVE::AfterCreatureDeath(double dt) {
    m_needRemoveDeadMonsters.clear();
    for (const auto& body : m_deadMonster) {
        double* left = Find(m_deadMonsterDeadTime, body);
        // A body without a time entry is only dropped from the list: it plays no effect and is not
        // disabled.
        if (!left) {
            m_needRemoveDeadMonsters.push_back(body);
            continue;
        }
        *left -= dt;
        if (*left > 0) continue;
        m_needRemoveDeadMonsters.push_back(body);
        if (const auto& machine = body->stateMachine()) {
            // The effect is played while the body is still enabled; the body is switched off right
            // after.
            const auto& hit = machine->GetHitEffect(-1);
            if (!hit.isEmpty()) combat::Buff::playEffect(*body, hit, nullptr);
        }
        body->SetCreatureEnable(false);
    }
    for (const auto& body : m_needRemoveDeadMonsters) {
        std::erase(m_deadMonster, body);
        Erase(m_deadMonsterDeadTime, body);
    }
}

void Level_PVE::OnMonsterBuffTrigger(core::Event_& e) {
    auto monster = SenderMonster(e);
    const auto* buff = std::any_cast<std::shared_ptr<combat::Buff>>(&e.param1);
    if (!buff || !*buff || !core::IsLive(monster)) return;
    if (!(*buff)->HasEffect(combat::BuffInfo::EffectTypes::Revive)) return;
    // A revive takes back what the death did: the reported flag, the body's removal, the absence
    // from the camp list and the count.
    monster->isSendDeathCondition = false;
    // A body brought back is no body: it is not removed a second after its death, and it moves again.
    if (monster->health() >= 1 &&
        std::find(m_deadMonster.begin(), m_deadMonster.end(), monster) != m_deadMonster.end()) {
        std::erase(m_deadMonster, monster);
        Erase(m_deadMonsterDeadTime, monster);
        monster->enableUpdate = true;
    }
    if (auto ai = combat::Module_AI::instance()) ai->AddCreatureToCampDic(monster);
    if (auto events = Module_PVEEvent::instance()) events->ReviveMonster(monster);
    if (auto pve = Module_PVE::instance()) pve->RefreshTotalDeathMonster(monster->monsterId, -1);
}

void Level_PVE::OnMonsterHealthChange(core::Event_& e) {
    auto monster = SenderMonster(e);
    if (!monster) return;
    if (auto events = Module_PVEEvent::instance())
        events->AddMonsterHPCondition(monster->monsterId, monster->monsterGroup, HealthPercent(monster->healthRateL()));
}

// ---- leave ----

void Level_PVE::OnCreatureLeave(const std::shared_ptr<SLeaveMonsterBehaviour>& b) {
    // Sends one monster away, the first match only, even if the group has more. On the ground it
    // starts at once; in the air it waits, and each state it enters checks again for the landing.
    if (b->type() != SceneEventInfo::SceneBehaviouType::LeaveMonster) return;
    const auto targets = GetTargetGroupMonsters(b->group(), b->monsterId());
    if (targets.empty()) return;
    const auto monster = targets.front();
    // Must be stored before the walk begins, because HandleMonsterLeaveState reads the state and
    // the time from here.
    Put(m_leaveMonsterBehaviourData, monster, b);
    HandleMonsterLeaveBehaviour(monster);
    if (CheckHandleMonsterEndImmediate(monster)) {
        HandleMonsterLeaveState(monster);
        return;
    }
    // The monster holds this listener itself, so a shared pointer inside the closure would keep
    // the monster alive for good.
    std::weak_ptr<MonsterCreature> weak = monster;
    monster->AddEventListener("OnCreatureEnterState",
                              core::Handler::BindEvent<core::Event_>(this, &kLeaveKey, [this, weak](core::Event_&) {
                                  auto m = weak.lock();
                                  if (!m || !CheckHandleMonsterEndImmediate(m)) return;
                                  // The removal destroys this very closure: only locals are used after it.
                                  Level_PVE* self = this;
                                  // The event name and key identify the listener to remove, which
                                  // is why an empty function is enough here.
                                  m->RemoveEventListener("OnCreatureEnterState",
                                                         core::Handler::BindEvent<core::Event_>(self, &kLeaveKey, {}));
                                  self->HandleMonsterLeaveState(m);
                              }));
}

void Level_PVE::HandleMonsterLeaveBehaviour(const MonsterPtr& monster) {
    auto ai = combat::Module_AI::instance();
    if (ai) ai->RemovMonsterAI(monster);
    monster->ClearBuffs();
    monster->invincibleCount(2147483647);
    monster->bodyColliderEnabled = false;
    // Without colliders and the edge check, the monster can pass through others and beyond the
    // stage border.
    monster->collidersEnabled = false;
    monster->checkEdge(false);
    if (!ai) return;
    ai->RemoveCreatureFromCampDic(monster);
    // The chasers are gathered before any lock changes. The leaving monster is already out of the
    // camp list by then, so the new choice of target below cannot be drawn from there to it.
    std::vector<std::shared_ptr<Creature>> chasers;
    for (const auto& c : Creatures())
        if (c && ai->GetLockEnermy(*c) == monster) chasers.push_back(c);
    // The lock goes first: with no other enemy left the chaser would keep the one walking off.
    for (const auto& c : chasers) {
        ai->ClearLockEnermy(*c);
        ai->ChangeLockEnermy(c, true);
    }
}

bool Level_PVE::CheckHandleMonsterEndImmediate(const std::shared_ptr<Creature>& creature) {
    return core::IsLive(creature) && creature->onGround();
}

void Level_PVE::HandleMonsterLeaveState(const MonsterPtr& creature) {
    auto* stored = Find(m_leaveMonsterBehaviourData, creature);
    // The pointer is copied because the entry it came from is erased below. The erase also means
    // that a second call for the same leave finds no data, logs an error and changes nothing.
    std::shared_ptr<SLeaveMonsterBehaviour> b = stored ? *stored : nullptr;
    if (!b || b->type() != SceneEventInfo::SceneBehaviouType::LeaveMonster) {
        core::Logger::LogError("{0} cannot be finded leave_monster_behaciour data",
                               creature->gameObject() ? creature->gameObject()->name() : "");
        return;
    }
    Erase(m_leaveMonsterBehaviourData, creature);
    CreatureChangeToState(creature, b->state(), GetLeaveMonsterDirection(creature));
    // The script gives milliseconds and the countdown runs in seconds: 2500 becomes 2.5.
    double time = b->leaveTime() * 0.001;
    if (time <= 0) {
        auto pve = Module_PVE::instance();
        core::Logger::LogError("SceneEventId: {0}--Behaviour:[LeaveMonster] is wrong,LeaveTime is 0s. behaviour is {1}",
                               pve ? pve->stageEventId() : 0,
                               b->behaviour
                                   ? configxml::ConfigExtendedMethods::ToXml(*b->behaviour, "behaviour", 0, false)
                                   : "");
        // A leave that never expires would never report its end and could stall the script: it ends at the
        // next update instead.
        time = 1e-9;
    }
    Put(m_leaveMonsterEndTimeDic, creature, time);
    // The time above is replaced on a repeat, but the creature must be listed once only, or it
    // would be counted down twice in each update.
    if (std::find(m_handleLeaveCreatures.begin(), m_handleLeaveCreatures.end(), creature) ==
        m_handleLeaveCreatures.end())
        m_handleLeaveCreatures.push_back(creature);
}

// Picks the nearer side of the screen. With a width of 1920 the half is 960, so a monster at 300
// leaves with BACK and one at 960 or beyond with FORWARD.
core::CreatureDirection Level_PVE::GetLeaveMonsterDirection(const MonsterPtr& monster) const {
    const auto& go = monster->gameObject();
    const std::optional<float> x = go ? ScreenX(go->transform()->position()) : std::nullopt;
    if (x) {
        const int32_t half = engine::Platform::screen().width / 2;
        return *x < static_cast<float>(half) ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD;
    }
    // Without a screen the battle camera's x stands for the screen centre.
    if (const auto cam = combat::BattleLevelServices::cameraNode())
        return monster->x() < static_cast<double>(cam->position().x) ? core::CreatureDirection::BACK
                                                                     : core::CreatureDirection::FORWARD;
    return core::CreatureDirection::FORWARD;
}

void Level_PVE::UpdateLeaveMonster(double dt) {
    for (const auto& monster : m_handleLeaveCreatures) {
        double* left = Find(m_leaveMonsterEndTimeDic, monster);
        // A time of zero or less is never counted down, which is why HandleMonsterLeaveState
        // stores a tiny positive one instead. After the stage is over the times are cleared, and
        // the creatures still listed are passed over here.
        if (!left || *left <= 0) continue;
        *left -= dt;
        if (*left > 0) continue;
        // A copy is needed: monster refers to the element that is erased two lines further on.
        const auto ending = monster;
        Erase(m_leaveMonsterEndTimeDic, ending);
        std::erase(m_handleLeaveCreatures, ending);
        HandleLeaveMonsterEnd(ending);
        // The erase has made the loop's iterators invalid, so it must not go on.
        return;  // one leave ends per update
    }
}

// The script gets its condition while the object is still active, and then the object is hidden.
// The monster stays in its group, but inactive, so target searches and the live count pass it
// over.
void Level_PVE::HandleLeaveMonsterEnd(const MonsterPtr& monster) {
    CreatureChangeToState(monster, "StateStand", core::CreatureDirection::FORWARD);
    if (auto events = Module_PVEEvent::instance())
        events->AddCondition(std::make_shared<SMonsterLeaveEndConditon>(monster->monsterId, monster->monsterGroup),
                             true);
    if (auto go = monster->gameObject()) go->SetActive(false);
}

void Level_PVE::CreatureChangeToState(const std::shared_ptr<Creature>& creature, const std::string& state,
                                      core::CreatureDirection dir) {
    if (!creature) return;
    if (const auto& machine = creature->stateMachine()) machine->TranslateTo(state, false);
    // The old movement is cleared for every state. Only a state with id 4 then gets a direction,
    // -1 for BACK and 1 otherwise; for the rest dir has no effect.
    creature->moveState(0);
    if (action::CreatureStateInfo::NameToID(state) == 4)
        creature->moveState(dir == core::CreatureDirection::BACK ? -1 : 1);
}

void Level_PVE::OnMonsterSetState(const std::shared_ptr<SSetStateBehaviour>& b) {
    if (b->type() != SceneEventInfo::SceneBehaviouType::SetState || b->state().empty()) return;
    using T = SSetStateBehaviour::EnumSetStateType;
    for (const auto& m : GetTargetGroupMonsters(b->group(), b->monsterId())) {
        const auto type = b->setStateType();
        // A mismatch skips this monster alone and the others are still tried. Set types other than
        // these two apply on the ground and in the air alike.
        if ((type == T::OnGround && !m->onGround()) || (type == T::InTheAir && m->onGround())) {
            core::Logger::LogWarning(
                "set state to creature[{0}] failed,behaviour set type is {1},but creature ground state is {2}",
                m->uiName, core::EnumToString(type), m->onGround() ? "on the ground" : "in the air");
            continue;
        }
        CreatureChangeToState(m, b->state(), core::CreatureDirection::FORWARD);
        core::Logger::LogDetail("{0} force change to state {1}", m->uiName, b->state());
        // A looping state is only logged as a script error; the monster has already entered it and
        // stays there.
        if (auto* now = m->currentState(); now && now->loop) {
            auto pve = Module_PVE::instance();
            core::Logger::LogError(
                "SceneEventId: {0}--Behaviour:[SetState] is wrong,state is loop state. behaviour is {1}",
                pve ? pve->stageEventId() : 0,
                b->behaviour ? configxml::ConfigExtendedMethods::ToXml(*b->behaviour, "behaviour", 0, false) : "");
        }
    }
}

}  // namespace stage
