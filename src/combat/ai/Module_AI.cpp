/*
 * Runs computer-controlled creatures as a loop between state entries and a decision list.
 * Registration stores a creature's AI record and listens for its state entries; entering idle
 * refreshes its target and facing and lists it for a decision. OnUpdate counts the list down and,
 * when an entry is due, picks a behaviour by distance and asks the state machine to change state,
 * which feeds the loop again. The per-creature tables share the key from KeyOf and are emptied
 * together by ClearTables, so StartAI has to come before registration. Random draws advance one
 * shared generator, so adding, dropping or reordering a draw changes the decisions after it.
 */
#include "combat/ai/Module_AI.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/WeaponInfo.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "engine/scene/GameObject.h"

namespace combat {

core::Hook<bool()> Module_AI::stageEnded{"Module_AI::stageEnded"};
core::Hook<bool()> Module_AI::stageCountDownPaused{"Module_AI::stageCountDownPaused"};
core::Hook<void()> Module_AI::clearStageCache{"Module_AI::clearStageCache"};
core::Hook<bool()> Module_AI::levelIsNormal{"Module_AI::levelIsNormal"};
core::Hook<int32_t(const Creature&)> Module_AI::mapMoveState{"Module_AI::mapMoveState"};

using core::Logger;
using AIConfig = action::AIConfig;
using P = action::StateMachineParam;

namespace {

constexpr const char* kNotStarted = "AI state is off,please call function 'StartAI' as first function";
constexpr int32_t kRunStateID = 4;
// Just the addresses of these two matter: they are the listener keys. They must stay separate
// objects, or monster and player listeners would share one key.
const char kMonsterListener = 0, kPlayerListener = 0;

bool Live(const Creature* c) { return core::IsLive(c); }
// Either sign is enough: a creature with health below 1 counts as dead even while isDead is still
// false.
bool Dead(const Creature& c) { return c.isDead || c.health() < 1; }

// Compares by state ID, not by name. Both turning and deciding are held back in these states.
bool IsGettingUp(const action::StateMachineState& s) {
    const int32_t id = action::CreatureStateInfo::NameToID(s.name);
    for (int32_t g : Module_AI::IgnoreTurnStateIDs)
        if (id == g) return true;
    return false;
}

bool IsRunState(const std::string& name) { return action::CreatureStateInfo::NameToID(name) == kRunStateID; }

// A reference whose creature has gone sorts as role 0. The sort is stable, so creatures of equal
// role keep the order in which they were added, and that order later decides the sequence of
// target draws.
void StableByRole(std::vector<core::Ref<Creature>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const core::Ref<Creature>& a, const core::Ref<Creature>& b) {
        auto ca = a.get(), cb = b.get();
        return (ca ? ca->roleId : 0) < (cb ? cb->roleId : 0);
    });
}

}  // namespace

Module_AI::Key Module_AI::KeyOf(const Creature& c) { return core::LifeOf(c); }

// ---- lifecycle ----

void Module_AI::ClearTables() {
    m_monsterAIDic.clear();
    m_stratergyUseCountDic.clear();
    m_stratergyCacheDic.clear();
    m_lockEnermyDic.clear();
    m_selectAICreatureDic.clear();
    m_creatureCampDic.clear();
    m_pauseMonsters.clear();
    m_tempLockCre = m_tempTarCre = nullptr;
    // This slot points into m_stratergyCacheDic, so it must not outlive the entries cleared above.
    m_tempStratergyCache = nullptr;
}

// Starts from empty tables: registrations, camp lists and pauses made earlier are dropped, so they
// have to be made after this call.
void Module_AI::StartAI() {
    ClearTables();
    enableUpdate = true;
    m_isStartAI = true;
    pauseAI = false;
    clearStageCache();
    // The setting is in tenths of a unit, hence the 0.1. With a setting of 20 and a level edge of
    // (-10, 10), b is 2 and the border becomes (-8, 8); a target at or beyond it counts as
    // cornered in GetDistance.
    const double b = boot::GeneralConfigInfo::AIBorderDis() * 0.1;
    const core::Vector2_ edge = Creature::levelEdge();
    m_aiBorder = core::Vector2_(edge.x() + b, edge.y() - b);
}

void Module_AI::CloseAI() {
    // Listeners are removed first because the camp lists are the way to the creatures, and
    // ClearTables empties them.
    for (auto& [camp, list] : m_creatureCampDic)
        for (auto& ref : list)
            if (auto c = ref.get()) {
                if (camp == CreatureCamp::MonsterCamp) Unlisten(*c, true);
                else if (camp == CreatureCamp::PlayerCamp) Unlisten(*c, false);
            }
    ClearTables();
    enableUpdate = false;
    m_isStartAI = false;
}

void Module_AI::OnDestroy() {
    ClearTables();
    m_isStartAI = false;
    ModuleOf<Module_AI>::OnDestroy();
}

// Returns true when the AI is off, so callers can use it as an early exit that also logs.
bool Module_AI::WarnIfStopped() const {
    if (m_isStartAI) return false;
    Logger::LogWarning(kNotStarted);
    return true;
}

// The creature must already be owned by a shared_ptr, as shared_from_this needs one. The handler
// keeps a Ref and resolves it at each event, so an event that arrives after the creature has gone
// does nothing.
void Module_AI::Listen(Creature& c, bool monster) {
    const void* key = monster ? &kMonsterListener : &kPlayerListener;
    core::Ref<Creature> ref(std::static_pointer_cast<Creature>(c.shared_from_this()));
    c.AddEventListener("OnCreatureEnterState",
                       core::Handler::BindEvent<core::Event_>(this, key, [this, ref, monster](core::Event_&) {
                           auto cre = ref.get();
                           if (!cre) return;
                           if (monster) OnMonsterEnterState(*cre);
                           else OnPlayerEnterState(*cre);
                       }));
}

// The handler passed here has an empty body; what it has in common with the one bound in Listen is
// the owner and the key. Both functions must therefore choose the key in the same way.
void Module_AI::Unlisten(Creature& c, bool monster) {
    const void* key = monster ? &kMonsterListener : &kPlayerListener;
    c.RemoveEventListener("OnCreatureEnterState",
                          core::Handler::BindEvent<core::Event_>(this, key, [](core::Event_&) {}));
}

// ---- registering ----

void Module_AI::AddMonsterAI(const std::shared_ptr<MonsterCreature>& monster) {
    if (!Live(monster.get()) || !monster->monsterInfo) return;
    auto config = boot::ConfigManager::Get<AIConfig>(monster->AIId());
    if (!config) {
        Logger::LogWarning("AIConfig can't find!please checkout the ai ID,ID = {0} , monsterId is {1}", monster->AIId(),
                           monster->monsterInfo->ID);
        return;
    }
    config->SortByDistance();
    // Adding the same creature again replaces its record, while its use counts and current band
    // stay in their own tables.
    m_monsterAIDic[KeyOf(*monster)] =
        Registered{core::Ref<Creature>(std::static_pointer_cast<Creature>(monster)), config};
    // Removing before adding keeps a monster that is registered twice from handling each state
    // entry twice.
    Unlisten(*monster, true);
    Listen(*monster, true);
}

void Module_AI::InitMonsterAI(const std::vector<std::shared_ptr<MonsterCreature>>& monsters) {
    for (const auto& m : monsters)
        if (Live(m.get()) && m->monsterInfo) AddMonsterAI(m);
}

void Module_AI::AddPlayerAI(const std::shared_ptr<Creature>& player) {
    if (!player) {
        Logger::LogError("creature is null!! are you kidding me ???");
        return;
    }
    // A pet plays the fixed pet record. Others play the default AI of their weapon entry, or ID 0
    // when the lookup gives no weapon.
    int32_t aiId = kPetAIId;
    if (!player->isPet()) {
        auto weapon = action::WeaponInfo::GetWeapon(player->weaponID(), player->weaponItemID());
        aiId = weapon ? weapon->defaultAI : 0;
    }
    auto config = boot::ConfigManager::Get<AIConfig>(aiId);
    if (!config) {
        Logger::LogError(
            "creature : {0} weapon id = {1},itemTypeId = {2},aiid = {3} connot be loaded,please check out!!",
            player->name, player->weaponID(), player->weaponItemID(), aiId);
        // A fighter the AI cannot play stops the whole AI, loudly, rather than leave a fight half driven.
        enableUpdate = false;
        m_isStartAI = false;
        return;
    }
    // The record must be stored before the lock is chosen: ChangeLockEnermy returns at once for a
    // creature that Contains does not find.
    m_monsterAIDic[KeyOf(*player)] = Registered{core::Ref<Creature>(player), config};
    ChangeLockEnermy(player, true);
    Unlisten(*player, false);
    Listen(*player, false);
}

void Module_AI::AddPetAI(const std::shared_ptr<Creature>& pet) {
    if (!pet) {
        Logger::LogError("creature is null!! are you kidding me ???");
        return;
    }
    AddPlayerAI(pet);
    // AddPlayerAI may have failed and switched the AI off, so both conditions are tested again.
    // The time of 0 lets the pet decide at the next update instead of waiting for an idle entry.
    if (m_isStartAI && Contains(pet)) AddCreatureToSelectAIList(pet, 0);
}

// Drops the record, the listener and the pending decision. The lock, use counts and current band
// remain under the creature's key, so the counts still apply if the same life is added again.
void Module_AI::RemovePlayerAI(const std::shared_ptr<Creature>& player) {
    if (!player || !m_monsterAIDic.count(KeyOf(*player))) return;
    m_monsterAIDic.erase(KeyOf(*player));
    Unlisten(*player, false);
    RemoveCreaturFromSelectAIList(player);
}

void Module_AI::RemovMonsterAI(const std::shared_ptr<MonsterCreature>& monster) {
    if (!monster) return;
    // Done before the table is checked, so the listener goes even when no record is left.
    Unlisten(*monster, true);
    if (!m_monsterAIDic.erase(KeyOf(*monster))) return;
    RemoveCreaturFromSelectAIList(monster);
}

bool Module_AI::Contains(const std::shared_ptr<Creature>& c) const {
    return Live(c.get()) && m_monsterAIDic.count(KeyOf(*c));
}

void Module_AI::AddCreatureToCampDic(const std::shared_ptr<Creature>& c) {
    if (WarnIfStopped() || !Live(c.get())) return;
    // Files the creature under the camp it has at this moment; a later change of camp does not
    // move it. The search below keeps one entry per creature in the list.
    auto& list = m_creatureCampDic[c->creatureCamp];
    for (const auto& r : list)
        if (r.Is(c.get())) return;
    list.emplace_back(c);
}

// Searches all camps rather than the creature's current one, so it also finds a creature whose
// camp changed after it was added.
void Module_AI::RemoveCreatureFromCampDic(const std::shared_ptr<Creature>& c) {
    if (WarnIfStopped() || !c) return;
    for (auto& [camp, list] : m_creatureCampDic)
        std::erase_if(list, [&](const core::Ref<Creature>& r) { return r.Is(c.get()); });
}

void Module_AI::SortCreatureCamp(CreatureCamp camp) {
    auto it = m_creatureCampDic.find(camp);
    if (it != m_creatureCampDic.end()) StableByRole(it->second);
}

// Pauses are kept as distinct pairs, and lifting one needs the same pair that set it. After
// pausing (-1, 3), a resume of (12, 3) finds no match and group 3 stays paused.
void Module_AI::HandlePauseMonsterData(bool pause, int32_t monsterId, int32_t groupId) {
    const PauseMonsterData d{monsterId, groupId};
    auto it = std::find(m_pauseMonsters.begin(), m_pauseMonsters.end(), d);
    if (pause) {
        if (it == m_pauseMonsters.end()) m_pauseMonsters.push_back(d);
    } else if (it != m_pauseMonsters.end()) {
        m_pauseMonsters.erase(it);
    }
}

// In the pause entry, -1 means "whichever". So {-1, 3} covers the whole of group 3, {12, -1}
// covers monster 12 in whatever group, and {-1, -1} covers all valid monsters outside group -2. A
// monster that itself carries -1 matches nothing and is logged.
bool Module_AI::PauseMonsterData::IsContain(const MonsterCreature& monster) const {
    if (monster.monsterId == -1 || monster.monsterGroup == -1) {
        Logger::LogWarning("monster data that be checked is invalid,monsterId = {0},groupid = {1}", monsterId, groupId);
        return false;
    }
    if (monsterId == -1 && groupId == -1) return monster.monsterGroup != -2;
    if (monsterId == -1) return monster.monsterGroup == groupId;
    if (groupId == -1) return monster.monsterId == monsterId;
    return monster.monsterId == monsterId && monster.monsterGroup == groupId;
}

bool Module_AI::IsPaused(const Creature& c) const {
    // Pauses are written in monster and group IDs, so a creature of another class cannot be paused
    // this way.
    auto m = dynamic_cast<const MonsterCreature*>(&c);
    if (!m) return false;
    for (const auto& p : m_pauseMonsters)
        if (p.IsContain(*m)) return true;
    return false;
}

// ---- distance, locks and turning ----

int32_t Module_AI::GetDirection(const Creature* ori, const Creature* target) {
    // The sign tells on which side of the target the first creature stands: with ori at 2 and
    // target at 5 the result is -1, the other way round it is 1. A missing creature gives 0, the
    // same as equal positions.
    if (!ori || !target) return 0;
    if (ori->x() == target->x()) return 0;
    return ori->x() < target->x() ? -1 : 1;
}

int32_t Module_AI::Tenths(double ax, double bx) { return core::Mathd::RoundToInt(std::fabs(ax - bx) * 10000.0) / 1000; }

int32_t Module_AI::PlainDistance(const Creature& a, const Creature& b) {
    // Here the pet is measured by its scene position instead of its logical one, and rounded to
    // the nearest tenth: a gap of 1.26 gives 13, not 12. If either scene object is missing the
    // distance reads as 0.
    if (a.isPet() && levelIsNormal()) {
        const auto ga = a.gameObject(), gb = b.gameObject();
        if (!ga || !gb) return 0;
        const float dx = std::fabs(ga->transform()->position().x - gb->transform()->position().x) * 10.0f;
        return static_cast<int32_t>(std::nearbyint(dx));
    }
    return Tenths(a.x(), b.x());
}

int32_t Module_AI::GetDistance(const Creature& a, const Creature& b, bool checkDir) const {
    const int32_t d = PlainDistance(a, b);
    if (!checkDir || a.isPet()) return d;
    // Border codes apply just to targets within AIPMDis and while the border spans a real
    // interval. With a border of (-8, 8), a near target at x = -8.5 yields -2 and one at 9 yields
    // -1, in place of the distance. The code then selects the behaviour band.
    if (m_aiBorder.y() <= m_aiBorder.x() || static_cast<float>(d) > boot::GeneralConfigInfo::AIPMDis()) return d;
    if (b.x() <= m_aiBorder.x()) return -2;
    if (b.x() >= m_aiBorder.y()) return -1;
    return d;
}

// Null means either that nothing is locked or that the locked creature has gone. A dead enemy is
// still returned, so callers that need a living one must test for it.
std::shared_ptr<Creature> Module_AI::GetLockEnermy(const Creature& c) const {
    auto it = m_lockEnermyDic.find(KeyOf(c));
    return it == m_lockEnermyDic.end() ? nullptr : it->second.get();
}

void Module_AI::ChangeLockEnermy(const std::shared_ptr<Creature>& c, bool isForceTarget) {
    if (WarnIfStopped() || !Contains(c)) return;
    // A pet locks its parent creature instead of an enemy, so its distances and run directions are
    // measured against its owner.
    if (c->isPet()) {
        m_lockEnermyDic[KeyOf(*c)] = core::Ref<Creature>(c->ParentCreature());
        return;
    }
    const CreatureCamp enemyCamp =
        c->creatureCamp == CreatureCamp::PlayerCamp ? CreatureCamp::MonsterCamp : CreatureCamp::PlayerCamp;
    auto it = m_creatureCampDic.find(enemyCamp);
    if (it == m_creatureCampDic.end()) return;
    auto lock = GetLockEnermy(*c);
    // Force does not skip the distance rules; it allows a random pick when they choose nobody.
    // Without it, a living lock is kept if no rule succeeds, though a rule that does succeed
    // replaces even a living lock.
    const bool force = !lock || Dead(*lock) || isForceTarget;
    auto found = GetLockEnermyCreature(*c, it->second);
    if (!found && force) found = GetRandomLockEnermy(it->second);
    if (found) m_lockEnermyDic[KeyOf(*c)] = core::Ref<Creature>(found);
}

std::shared_ptr<Creature> Module_AI::GetLockEnermyCreature(const Creature& c,
                                                           const std::vector<core::Ref<Creature>>& enemies) {
    auto reg = m_monsterAIDic.find(KeyOf(c));
    if (reg == m_monsterAIDic.end()) return nullptr;
    const AIConfig& config = *reg->second.config;
    std::shared_ptr<Creature> candidate;
    const AIConfig::LockEnermyInfo* taken = nullptr;
    for (const auto& ref : enemies) {
        auto e = ref.get();
        if (!e || Dead(*e) || e->HasBuffType(BuffInfo::EffectTypes::Invincible)) continue;
        const int32_t d = GetDistance(c, *e, false);
        const AIConfig::LockEnermyInfo* rule = config.GetLockEnermyInfo(d);
        if (!rule) continue;
        // The rule with the smaller distance wins. If the current candidate came from rule 20, an
        // enemy under rule 50 is skipped without a draw; under the same rule, a later enemy that
        // passes its draw takes over.
        if (taken && taken->distance < rule->distance) continue;
        // Drawn just for enemies that passed the tests above, so the order of the list and of
        // these tests fixes how many numbers are used.
        const int32_t r = BattleRandom::Range(0, 100);
        if (r <= rule->lockRate) {
            candidate = e;
            taken = rule;
        }
    }
    return candidate;
}

std::shared_ptr<Creature> Module_AI::GetRandomLockEnermy(const std::vector<core::Ref<Creature>>& enemies) {
    std::vector<std::shared_ptr<Creature>> alive;
    for (const auto& ref : enemies)
        if (auto e = ref.get(); e && !Dead(*e) && !e->HasBuffType(BuffInfo::EffectTypes::Invincible))
            alive.push_back(e);
    // Leaves before drawing, so an empty field does not advance the generator. A single survivor
    // still costs one draw.
    if (alive.empty()) return nullptr;
    const int32_t i = BattleRandom::Range(0, static_cast<int32_t>(alive.size()));
    // The clamp keeps the index inside the list even if the draw returned its upper bound.
    return alive[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int32_t>(alive.size()) - 1))];
}

void Module_AI::ChangeTurn(const std::shared_ptr<Creature>& c) {
    if (WarnIfStopped() || !c) return;
    if (auto m = dynamic_cast<MonsterCreature*>(c.get()); m && m->ignoreAITurn()) return;
    auto lock = GetLockEnermy(*c);
    if (!lock || lock->isDead || lock->health() < 1) return;
    const int32_t dir = GetDirection(c.get(), lock.get());
    // Turns when the enemy is behind. At x = 5 with the enemy at 2, dir is 1 and a creature facing
    // FORWARD turns back; at equal x, dir is 0 and the facing is kept.
    if ((dir >= 1 && c->direction() == core::CreatureDirection::FORWARD) ||
        (dir < 0 && c->direction() == core::CreatureDirection::BACK))
        c->TurnBack();
}

bool Module_AI::CanCheckChangeTurn(const action::StateMachineState* s, const Creature* c) const {
    // Guards turning at the start of an action. Idle entries bypass it and call ChangeTurn
    // directly.
    return s && !s->passive && c && !s->loop && c->onGround() && !s->preventTurn() && !IsGettingUp(*s);
}

// ---- the decision list ----

double Module_AI::GetCreatureSelectAITime(const std::shared_ptr<Creature>& c) const {
    for (const auto& e : m_selectAICreatureDic)
        if (c && e.creature.Is(c.get())) return e.selectTime;
    return -1;
}

void Module_AI::AddCreatureToSelectAIList(const std::shared_ptr<Creature>& c, double dur) {
    if (!Live(c.get())) return;
    for (auto& e : m_selectAICreatureDic)
        if (e.creature.Is(c.get())) {
            // A running countdown is left alone. With 0.8 s remaining, a call with 0 changes
            // nothing, whereas an entry at -1 or 0 takes the new time. This is how an idle entry
            // avoids cutting a loop behaviour short.
            if (e.selectTime <= 0) e.selectTime = dur;
            return;
        }
    // Kept in role order as it is built: the new entry goes after those of its role (where a stable sort would put
    // it), unless the order was lost (a role changed, an entry's creature went), when the whole list is sorted again.
    const auto byRole = [](const SelectAICreature& a, const SelectAICreature& b) {
        auto ca = a.creature.get(), cb = b.creature.get();
        return (ca ? ca->roleId : 0) < (cb ? cb->roleId : 0);
    };
    auto& list = m_selectAICreatureDic;
    if (std::is_sorted(list.begin(), list.end(), byRole)) {
        const SelectAICreature entry{c, dur, 0};
        list.insert(std::upper_bound(list.begin(), list.end(), entry, byRole), entry);
        return;
    }
    list.push_back({c, dur, 0});
    std::stable_sort(list.begin(), list.end(), byRole);
}

void Module_AI::RemoveCreaturFromSelectAIList(const std::shared_ptr<Creature>& c) {
    if (!c) return;
    auto it = std::find_if(m_selectAICreatureDic.begin(), m_selectAICreatureDic.end(),
                           [&](const SelectAICreature& e) { return e.creature.Is(c.get()); });
    if (it != m_selectAICreatureDic.end()) m_selectAICreatureDic.erase(it);
}

// A refusal does not use up the decision: the entry stays at 0 and OnUpdate asks again next time.
// Refused are creatures that are paused, in a passive state, off the ground or in one of the
// IgnoreTurnStateIDs states.
bool Module_AI::MayDecide(const Creature& c) const {
    if (IsPaused(c)) return false;
    const auto& sm = c.stateMachine();
    if (sm) {
        // Bit 16 of the pending reaction's state ID: never set with the IDs in use, kept as the peers test it.
        const auto low = static_cast<uint32_t>(sm->GetLong(P::forcePassive));
        if (low & (1u << 16)) return false;
    }
    const auto* s = c.currentState();
    if (s && s->passive) return false;
    if (!c.onGround()) return false;
    return !(s && IsGettingUp(*s));
}

void Module_AI::OnUpdate(int32_t diff) {
    ModuleOf<Module_AI>::OnUpdate(diff);
    if (!m_isStartAI || pauseAI || m_selectAICreatureDic.empty()) return;
    // The step arrives in milliseconds, the countdowns are in seconds.
    const double dt = diff * 0.001;
    // A decision may append entries (by state entries); walk by index so the list stays valid.
    for (std::size_t i = 0; i < m_selectAICreatureDic.size(); ++i) {
        auto& e = m_selectAICreatureDic[i];
        if (e.selectTime < 0) continue;
        auto c = e.creature.get();
        // Such entries are passed over with their countdown frozen; they stay in the list until
        // removed.
        if (!c || !c->gameObject() || !c->gameObject()->activeInHierarchy() || Dead(*c)) continue;
        if (e.selectTime != 0) {
            // Reaching 0 falls through to the decision in the same update. With 33 ms steps, a
            // countdown of 0.05 goes to 0.017 and then to 0, and the creature decides in the
            // second update.
            e.selectTime = std::max(0.0, e.selectTime - dt);
            if (e.selectTime != 0) continue;
        }
        if (!MayDecide(*c)) continue;
        // Set before the call, because the choice may write a new countdown into this entry, which
        // a later write would wipe out. The call may also grow the list, after which the reference
        // e must not be used.
        e.selectTime = -1;
        SelectNewAIForCreature(c);
    }
}

// ---- decisions ----

void Module_AI::SelectNewAIForCreature(const std::shared_ptr<Creature>& c) {
    if (!c) return;
    auto lock = GetLockEnermy(*c);
    const AIConfig::AIBehaviour* b = lock && !Dead(*lock) ? GetAIBehaviour(lock, c) : nullptr;
    // With no living target or no fitting behaviour the creature stops moving. Coming from
    // OnUpdate, its entry stays at -1 until it is listed again, for example by an idle entry.
    if (!b) {
        c->moveState(0);
        return;
    }
    double dur = 0;
    if (b->IsLoop()) {
        const auto& d = *b->loopDuraction;
        const int32_t t = BattleRandom::Range(d[0], d[1]);
        // The integer division cuts the time to whole hundredths of a second: 1234 ms becomes 1230
        // and then 1.23 s.
        dur = (t / 10 * 10) * 0.001;
    }
    // Listed before acting, so that entering a non-loop state can set the time back to -1 in
    // DoEnterState. Listed afterwards, the creature would be due for a decision again in the
    // middle of its action.
    AddCreatureToSelectAIList(c, dur);
    OperateAI(c, b);
}

void Module_AI::SetRunDirection(Creature& c, const Creature& lock, const AIConfig::AIBehaviour& b) {
    const int32_t dir = GetDirection(&c, &lock);
    // GetDirection points from the target towards the creature, so the sign is flipped to
    // approach. At x = 2 with the target at 5, dir is -1: the creature moves by 1 to close in, and
    // by -1 for FarAway.
    c.moveState(b.behaviourType == AIConfig::AIBehaviour::AIBehaviourType::FarAway ? dir : -dir);
}

// True means the wanted loop is already playing and no state change is needed. Given a target, the
// move intent is cleared in either case; a run state then gets it back with a fresh direction, as
// the target may have changed sides.
bool Module_AI::IsSameLoopAnim(Creature& c, const Creature* lock, const AIConfig::AIBehaviour& b) {
    if (!lock) return false;
    c.moveState(0);
    const auto* s = c.currentState();
    const std::string state = b.state.value_or("");
    if (!s || !s->loop || s->name != state) return false;
    if (IsRunState(state)) SetRunDirection(c, *lock, b);
    return true;
}

void Module_AI::OperateAI(const std::shared_ptr<Creature>& c, const AIConfig::AIBehaviour* b) {
    if (!b || !c || Dead(*c)) return;
    const std::string state = b->state.value_or("");
    const auto& sm = c->stateMachine();
    if (c->isPet() && sm) {
        auto s = sm->GetState(state);
        auto pet = dynamic_cast<const PetCreature*>(c.get());
        // A pet that may not use the skill now keeps its current state and movement.
        if (s && s->IsSkill() && pet && !pet->CanUseSkill(state)) return;
    }
    auto lock = GetLockEnermy(*c);
    if (IsSameLoopAnim(*c, lock.get(), *b)) return;
    // Unless the current state allows leaving, the choice is dropped here without touching the
    // move intent again.
    if (!sm || !sm->GetBool(P::exit)) return;
    c->moveState(0);
    if (lock && IsRunState(state)) SetRunDirection(*c, *lock, *b);
    // A refused change makes the creature due again at the next update, unless a loop countdown is
    // already running, which the list keeps.
    if (!sm->TranslateTo(state, true)) AddCreatureToSelectAIList(c, 0);
}

// ---- state entries ----

void Module_AI::StopRunning(Creature& c) const {
    if (c.currentState() && c.currentState()->isRun) c.moveState(0);
}

void Module_AI::OnMonsterEnterState(Creature& c) {
    if (WarnIfStopped()) return;
    if (c.isPlayer() || Dead(c)) return;
    bool anyPlayer = false;
    if (auto it = m_creatureCampDic.find(CreatureCamp::PlayerCamp); it != m_creatureCampDic.end())
        for (const auto& r : it->second)
            if (auto p = r.get(); p && p->health() > 0) anyPlayer = true;
    // With no living player in the camp list, a monster's state entries are ignored and its
    // decision time is left as it is.
    if (!anyPlayer) return;
    if (IsPaused(c)) {
        StopRunning(c);
        return;
    }
    DoEnterState(std::static_pointer_cast<Creature>(c.shared_from_this()));
}

void Module_AI::OnPlayerEnterState(Creature& c) {
    if (WarnIfStopped()) return;
    if (c.isMonster || Dead(c)) return;
    DoEnterState(std::static_pointer_cast<Creature>(c.shared_from_this()));
}

void Module_AI::DoEnterState(const std::shared_ptr<Creature>& c) {
    if (stageEnded() || stageCountDownPaused() || pauseAI) {
        StopRunning(*c);
        return;
    }
    const auto* s = c->currentState();
    if (s && s->isIdle) {
        // The order matters: the turn looks at the lock just chosen, and the decision should start
        // from both.
        ChangeLockEnermy(c, false);
        ChangeTurn(c);
        AddCreatureToSelectAIList(c, 0);
    } else if (s && !s->loop) {
        if (CanCheckChangeTurn(s, c.get())) ChangeTurn(c);
        for (auto& e : m_selectAICreatureDic)
            if (e.creature.Is(c.get())) e.selectTime = -1;
    }
}

// ---- behaviour choice ----

const AIConfig::AIBehaviour* Module_AI::GetAIBehaviour(const std::shared_ptr<Creature>& lock,
                                                       const std::shared_ptr<Creature>& c) {
    if (!lock || !c) return nullptr;
    const int32_t d = GetDistance(*c, *lock, true);
    auto reg = m_monsterAIDic.find(KeyOf(*c));
    if (reg == m_monsterAIDic.end()) return nullptr;
    const AIConfig& config = *reg->second.config;
    // These slots pass the choice's context to the helpers below. They are raw pointers, kept
    // valid by the caller's shared pointers, and are cleared before returning.
    m_tempLockCre = lock.get();
    m_tempTarCre = c.get();
    auto cache = m_stratergyCacheDic.find(KeyOf(*c));
    m_tempStratergyCache = cache == m_stratergyCacheDic.end() ? nullptr : &cache->second;

    const int32_t key = config.GetRealDistanceKey(d);
    const AIConfig::AIBehaviour* b = nullptr;
    // Staying in the same band moves on to its next step; a different distance key starts a new
    // band at step 1. With a maxOrder of 3, successive choices take steps 1, 2 and 3, and from 4
    // on the choice is random.
    if (m_tempStratergyCache && m_tempStratergyCache->IsSameCache(key)) {
        ++m_tempStratergyCache->order;
        b = GetSingleStratergy();
    } else {
        b = GetNewStratergy(config, key, 0);
    }
    if (b && b->behaviourType == AIConfig::AIBehaviour::AIBehaviourType::ToNextGroup) {
        // Followed once, not repeatedly. If the other group yields nothing, the redirecting
        // behaviour itself is returned. If it yields one, that group stays in the cache while the
        // distance key is unchanged, since IsSameCache compares the distance alone.
        if (auto next = GetNewStratergy(config, key, b->group)) b = next;
    }
    m_tempLockCre = m_tempTarCre = nullptr;
    m_tempStratergyCache = nullptr;
    return b;
}

const AIConfig::AIBehaviour* Module_AI::GetNewStratergy(const AIConfig& config, int32_t key, int32_t group) {
    // Reset first, so that a failed lookup leaves no old band behind to be continued next time.
    if (m_tempStratergyCache) *m_tempStratergyCache = StratergyCache{};
    const AIConfig::AIStratergy* band = config.GetAIStratergy(key, group);
    if (!band) return nullptr;
    auto& cache = m_stratergyCacheDic[KeyOf(*m_tempTarCre)];
    cache = StratergyCache{band, 1};
    // The pointer stays valid because a std::map does not move its elements when others are
    // inserted.
    m_tempStratergyCache = &cache;
    return GetSingleStratergy();
}

const AIConfig::AIBehaviour* Module_AI::GetSingleStratergy() {
    if (!m_tempStratergyCache || !m_tempStratergyCache->stratergy) {
        Logger::LogError("cache the stratergy is null,please check out.....");
        return nullptr;
    }
    const auto& band = *m_tempStratergyCache->stratergy;
    if (band.hasOrderStatergy && m_tempStratergyCache->order <= band.maxOrder) {
        const auto* s = band.GetOrderStratergy(m_tempStratergyCache->order);
        // A gap in the step numbers yields no behaviour for this choice; it does not fall back to
        // a random one.
        return s ? &s->behaviour : nullptr;
    }
    return GetRandomSingleStratergy();
}

bool Module_AI::ConditionsHold(const AIConfig::SingleAIStratergy& s) const {
    if (!s.conditions) return true;
    const Creature* subject = m_tempTarCre;
    std::shared_ptr<Creature> owner;
    // A pet's conditions are tested on its owner, or on the pet itself when it has none.
    if (subject->isPet()) {
        owner = subject->ParentCreature();
        if (owner) subject = owner.get();
    }
    using T = AIConfig::AICondition::AIConditionType;
    for (const auto& cond : *s.conditions) {
        // A condition without parameters is tested against 0.
        const int32_t p = cond.paramers && !cond.paramers->empty() ? (*cond.paramers)[0] : 0;
        bool holds = true;
        switch (cond.conditionType) {
            // The parameter is a percentage: with 30, HPHigh needs a rate above 0.3 and HPLow one
            // below it. A rate of exactly 0.3 satisfies neither.
            case T::HPHigh: holds = subject->healthRateL() > p * 0.01; break;
            case T::HPLow: holds = subject->healthRateL() < p * 0.01; break;
            case T::CheckAttackState: {
                const auto* ts = m_tempLockCre ? m_tempLockCre->currentState() : nullptr;
                holds = ts && ts->info && ts->info->hasAttackBox;
                break;
            }
            case T::HasBuff: holds = subject->HasBuff(p); break;
            case T::Direction: holds = static_cast<int32_t>(subject->direction()) == p; break;
            case T::MoveState: holds = mapMoveState.Or(subject->moveState(), *subject) == p; break;
            // A condition type not handled above counts as met, so it does not block the
            // behaviour.
            default: break;
        }
        if (!holds) return false;
    }
    return true;
}

int32_t Module_AI::GetStratergyUsedCount(const Creature& c, const AIConfig::AIStratergy& band,
                                         const std::string& state) const {
    auto it = m_stratergyUseCountDic.find(KeyOf(c));
    // An unused behaviour reports -1, not 0, as a record is first created with a count of 1.
    if (it == m_stratergyUseCountDic.end()) return -1;
    for (const auto& u : it->second)
        if (u.distance == band.distance && u.group == band.group && u.behaviourState == state) return u.useCount;
    return -1;
}

// Counts are kept per band distance, group and state, so the same state in another band has its
// own count. They last until ClearTables.
void Module_AI::AddStratergyCount(const Creature& c, const AIConfig::AIStratergy& band, const std::string& state) {
    auto& list = m_stratergyUseCountDic[KeyOf(c)];
    for (auto& u : list)
        if (u.distance == band.distance && u.group == band.group && u.behaviourState == state) {
            ++u.useCount;
            return;
        }
    list.push_back({band.distance, band.group, state, 1});
}

const AIConfig::AIBehaviour* Module_AI::GetRandomSingleStratergy() {
    const auto& band = *m_tempStratergyCache->stratergy;
    if (!band.stratergies) return nullptr;
    const Creature& c = *m_tempTarCre;
    // The slices are the module's working state; the shared record keeps them between choices.
    auto& entries = const_cast<std::vector<AIConfig::SingleAIStratergy>&>(*band.stratergies);
    auto& candidates = m_candidates;  // kept between choices, so a choice allocates nothing once warm
    candidates.clear();
    for (auto& s : entries) {
        // Entries with an order belong to the stepwise part of the band and do not take part in
        // the random choice.
        if (s.order != 0) continue;
        const std::string state = s.behaviour.state.value_or("");
        // A negative repeatTimes sets no limit. With 2, the counts seen are -1, 1 and then 2, so
        // the entry drops out after two uses.
        if (s.repeatTimes >= 0 && GetStratergyUsedCount(c, band, state) >= s.repeatTimes) continue;
        if (!state.empty()) {
            auto st = c.stateMachine() ? c.stateMachine()->GetState(state) : nullptr;
            // A named state must exist in this creature's state machine and be off cooldown, or
            // the entry is not offered.
            if (!st || st->coolingDown()) continue;
        }
        if (!ConditionsHold(s)) continue;
        candidates.push_back(&s);
    }
    // Returns before the draw, so a choice without candidates leaves the generator where it was.
    if (candidates.empty() || stageEnded()) return nullptr;
    uint32_t total = 0;
    for (auto* s : candidates) {
        // Lays the rates end to end. Rates of 30 and 70 give slices 0 to 30 and 30 to 100, with a
        // total of 100. The slices are rewritten for each choice, as the set of candidates
        // changes.
        s->minRate = total;
        total += s->rate;
        s->maxRate = total;
    }
    const double x = BattleRandom::Range(0.0, 10.0 * total);
    // The draw covers ten times the total and is folded back: 457.8 becomes 457 and, with a total
    // of 100, 57, which lies in the second slice of that example. A total of 0 is replaced by 1 to
    // avoid a division by zero.
    const auto r = static_cast<uint32_t>(x) % (total == 0 ? 1u : total);
    for (auto* s : candidates)
        if (s->isValidRage(r)) {
            // Counted when chosen, not when performed: a later refusal in OperateAI does not give
            // the use back.
            AddStratergyCount(c, band, s->behaviour.state.value_or(""));
            return &s->behaviour;
        }
    return nullptr;
}

}  // namespace combat
