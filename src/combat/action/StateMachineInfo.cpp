/*
 * Prepares move-set rows for use and answers questions about them: which sound to play, which
 * state has an ID or name, which attack box a section has, whether a key can start a transition.
 * StateMachineInfo::Initialize comes first and passes its ID to each state, which fills in absent
 * lists, sorts them by start frame and builds the weighted sound groups that the selection methods
 * read. Placeholder states and a cache of lie-down states live in function-local statics, so
 * callers share the same objects. The last part collects voice file names per row of the simple
 * table.
 */
#include "boot/StateMachineInfo.h"

#include <algorithm>
#include <cstdint>

#include "core/Mathd.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/TransitionInfo.h"
#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "engine/platform/Random.h"

namespace action {

namespace {

using SingleSound = StateMachineInfo::SingleSound;

// The playable files of one class from one list, in list order, with running totals.
std::vector<SingleSound> ValidSounds(const std::vector<SingleSound>& list, int32_t proto, int32_t& total) {
    // The running totals go into copies, so the source list keeps its own weights and Initialize
    // can run again with the same outcome. Weights 1, 2 and 3 become 1, 3 and 6 with a total of 6;
    // the share of an entry is its gap to the total before it.
    std::vector<SingleSound> out;
    // 64 bits wide, so adding one more int weight cannot overflow before min cuts the sum.
    int64_t sum = 0;
    for (const SingleSound& s : list) {
        if (s.proto != proto) continue;
        if (!s.sound || util::IsWhiteSpace(*s.sound)) continue;  // a file without a name does not play
        SingleSound copy = s;
        copy.isEmpty_ = false;
        // Negative weights count as 0; totals past the int range stay at its top.
        sum = std::min<int64_t>(sum + std::max(s.weight, 0), INT32_MAX);
        copy.weight = static_cast<int32_t>(sum);
        out.push_back(std::move(copy));
    }
    total = static_cast<int32_t>(sum);
    return out;
}

}  // namespace

// Sorting by weight first makes the running totals grow in ascending weight, with ties in row
// order. Each class from 0 to kProtoCount - 1 then gets a group, even one that no file matches, so
// Group finds an entry for it.
void StateMachineInfo::SoundEffect::Initialize() {
    if (rate == 0) rate = 1.0;
    if (!sounds) sounds.emplace();
    if (!femaleSounds) femaleSounds.emplace();
    auto byWeight = [](const SingleSound& a, const SingleSound& b) { return a.weight < b.weight; };
    std::stable_sort(sounds->begin(), sounds->end(), byWeight);
    std::stable_sort(femaleSounds->begin(), femaleSounds->end(), byWeight);

    isEmpty_ = true;
    m_sounds = std::make_shared<std::map<int32_t, SoundGroup>>();
    for (int32_t proto = 0; proto < kProtoCount; ++proto) {
        SoundGroup& group = (*m_sounds)[proto];
        group.proto = proto;
        group.validFemaleSounds = ValidSounds(*femaleSounds, proto, group.femaleWeight);
        group.isEmpty = group.validFemaleSounds.empty();
        if (!group.isEmpty) isEmpty_ = false;
        group.validSounds = ValidSounds(*sounds, proto, group.weight);
        // The group counts as empty by its gender-1 list alone.
        group.isEmpty = group.validSounds.empty();
        if (!group.isEmpty) isEmpty_ = false;
    }
}

// With checkProto off, group 0 answers for whatever class is asked. Null before Initialize has
// built the map or for a class outside it, so callers test the result.
const StateMachineInfo::SoundEffect::SoundGroup* StateMachineInfo::SoundEffect::Group(int32_t proto) const {
    if (!m_sounds) return nullptr;
    auto it = m_sounds->find(checkProto ? proto : 0);
    return it == m_sounds->end() ? nullptr : &it->second;
}

const std::vector<SingleSound>& StateMachineInfo::SoundEffect::List(const SoundGroup& group, int32_t gender,
                                                                    int32_t* total) const {
    // With checkGender on, a gender other than 1 gets the female list. The total has to come from
    // the same list as the entries, because SelectSound scales by it.
    const bool male = !checkGender || gender == 1;
    if (total) *total = male ? group.weight : group.femaleWeight;
    return male ? group.validSounds : group.validFemaleSounds;
}

bool StateMachineInfo::SoundEffect::IsEmpty(int32_t proto, int32_t gender) const {
    const SoundGroup* group = Group(proto);
    return !group || List(*group, gender).empty();
}

const SingleSound& StateMachineInfo::SoundEffect::SelectSound(int32_t proto, int32_t gender) const {
    return SelectSound(static_cast<double>(engine::Random::value()), proto, gender);
}

// Scales w to the total of the list and returns the first entry whose running total reaches the
// result. With totals 1, 3 and 6, w = 0.5 gives 3 and picks the second entry; w = 0.9 gives 5.4,
// cut to 5, and picks the third. The reference points into the group, so a later Initialize, which
// replaces the map, can end its life.
const SingleSound& StateMachineInfo::SoundEffect::SelectSound(double w, int32_t proto, int32_t gender) const {
    const SoundGroup* group = Group(proto);
    // A class whose files are all for other genders still plays them for those genders.
    if (isEmpty_ || !group) return SingleSound::empty();
    int32_t total = 0;
    const auto& list = List(*group, gender, &total);
    if (list.empty()) return SingleSound::empty();
    if (list.size() == 1) return list.front();
    if (w >= 1) return list.back();
    // Single precision, truncated, as the weights were drawn.
    const float scaled = static_cast<float>(total) * static_cast<float>(w);
    const int32_t a = core::Mathd::ToInt32(static_cast<double>(scaled));
    for (const SingleSound& s : list)
        if (s.weight >= a) return s;
    return SingleSound::empty();
}

// Appends without clearing, so one list can gather the files of several effects; repeated names
// stay in.
std::vector<std::string>& StateMachineInfo::SoundEffect::GetAllAssets(std::vector<std::string>& list, int32_t proto,
                                                                      int32_t gender) const {
    if (const SoundGroup* group = Group(proto))
        for (const SingleSound& s : List(*group, gender))
            if (s.sound) list.push_back(*s.sound);
    return list;
}

namespace {

using SMI = StateMachineInfo;

template <class T>
void SortByStart(OptList<T>& list) {
    // An absent list becomes an empty one, which lets StateDetail::Initialize dereference it
    // without a check.
    if (!list) list.emplace();
    // Stable, so entries of one start frame keep their row order.
    std::stable_sort(list->begin(), list->end(), [](const T& a, const T& b) { return a.startFrame < b.startFrame; });
}

void SortSounds(OptList<std::shared_ptr<SMI::SoundEffect>>& list) {
    if (!list) list.emplace();
    // Nulls go first, because the comparison below and the later loop over the sounds dereference
    // each pointer.
    std::erase(*list, nullptr);
    std::stable_sort(list->begin(), list->end(),
                     [](const auto& a, const auto& b) { return a->startFrame < b->startFrame; });
}

std::map<std::pair<int32_t, int32_t>, std::shared_ptr<SMI::StateDetail>>& LaydownCache() {
    static std::map<std::pair<int32_t, int32_t>, std::shared_ptr<SMI::StateDetail>> cache;
    return cache;
}

// Fills in the lists but looks nothing up: hash and group mask keep their defaults until
// Initialize runs on the result.
std::shared_ptr<SMI::StateDetail> MakeEmptyDetail(int32_t id, const std::string& name) {
    auto d = std::make_shared<SMI::StateDetail>();
    d->ID = id;
    d->state = name;
    d->sections.emplace();
    d->invisibles.emplace();
    d->weaks.emplace();
    d->buffs.emplace();
    d->effects.emplace();
    d->flyingEffects.emplace();
    d->soundEffects.emplace();
    d->cameraShakes.emplace();
    d->weaponBinds.emplace();
    d->hideWeapons.emplace();
    d->darkScreens.emplace();
    d->rimLights.emplace();
    d->ignoreCatchPosGroups.emplace();
    d->__overrideParams.emplace();
    return d;
}

}  // namespace

void StateMachineInfo::StateDetail::Initialize(int32_t parent) {
    // Under a parent with an ID of 1 or more, the level and damage factor of the row give way to
    // -1 and 1.0.
    if (parent >= 1) {
        level = -1;
        damageMul = 1.0;
    }
    // Zero or less means that the row sets no such frame. A state counts its frames from 0, so a 0
    // left here would fire on entry; -1 matches no frame in StateMachineState::HandleFrameEvent.
    if (ignoreFrame <= 0) ignoreFrame = -1;
    if (landingFrame <= 0) landingFrame = -1;
    if (moveBreakFrame <= 0) moveBreakFrame = -1;
    SortByStart(sections);
    SortByStart(effects);
    SortByStart(flyingEffects);
    SortSounds(soundEffects);
    SortByStart(cameraShakes);
    SortByStart(weaponBinds);
    SortByStart(hideWeapons);
    SortByStart(darkScreens);
    SortByStart(rimLights);
    SortByStart(invisibles);
    SortByStart(weaks);
    SortByStart(buffs);
    if (!ignoreCatchPosGroups) ignoreCatchPosGroups.emplace();
    if (!__overrideParams) __overrideParams.emplace();

    // The name wins over the ID, which is used only when the name is empty.
    const int32_t id = state.empty() ? ID : CreatureStateInfo::NameToID(state);
    const CreatureStateInfo::StateInfo& info = CreatureStateInfo::IDToState(id);
    groupMask = info.groupMask;
    for (auto& e : *effects) e.Initialize();
    for (auto& s : *soundEffects) s->Initialize();

    // A known state takes over the ID, name and hash of the state table, so GetState finds it by
    // either key. An unknown one keeps what the row held, is marked invalid and logged, and stays
    // in the list.
    if (info.ID >= 0 && !info.name.empty()) {
        valid = true;
        ID = info.ID;
        state = info.name;
        hash = info.hash;
        hasAttackBox =
            std::any_of(sections->begin(), sections->end(), [](const Section& s) { return !s.attackBox.isEmpty(); });
    } else {
        valid = false;
        core::Logger::LogError(
            "StateMachineInfo::StateDetail::Initialize: Invalid state configuration, unknow state name or ID. StateMachine: {0}, "
            "State: [{1}:{2}], Animation: {3}",
            parent, ID, state, animation);
    }
}

void StateMachineInfo::Initialize() {
    for (auto& e : hitEffects) e.Initialize();
    // Erased before the loop below dereferences the states. This shifts positions, so an index
    // given to GetAttackBox counts the states that remain.
    std::erase(states, nullptr);
    for (auto& s : states) s->Initialize(ID);
}

std::shared_ptr<StateMachineInfo::StateDetail> StateMachineInfo::GetState(int32_t id) const {
    for (const auto& s : states)
        if (s && s->ID == id) return s;
    return nullptr;
}

std::shared_ptr<StateMachineInfo::StateDetail> StateMachineInfo::GetState(const std::string& stateName) const {
    for (const auto& s : states)
        if (s && s->state == stateName) return s;
    return nullptr;
}

// stateIndex is a position in the list from 0, not a state ID, while section counts from 1:
// section 1 reads element 0, the earliest by start frame once Initialize has sorted the list.
// Section 0 or an index out of range gives the shared empty box.
const StateMachineInfo::AttackBox& StateMachineInfo::GetAttackBox(int32_t stateIndex, int32_t section) const {
    if (stateIndex < 0 || static_cast<std::size_t>(stateIndex) >= states.size() || !states[stateIndex])
        return AttackBox::empty();
    const auto& list = states[stateIndex]->sections;
    if (!list || section < 1 || static_cast<std::size_t>(section) > list->size()) return AttackBox::empty();
    return (*list)[section - 1].attackBox;
}

// Judges by the key conditions alone and ignores the others of a row, so true means that the key
// can matter, not that the transition will fire. A row needs at least one key condition and must
// meet each of them: with key > 2 and key < 5, key 3 is accepted, while key 5 passes the first and
// fails the second.
bool StateMachineInfo::StateAcceptInput(int32_t state, int32_t key) const {
    auto group = boot::ConfigManager::Get<TransitionInfo>(transitionGroup);
    if (!group) return false;
    for (const auto& t : group->transitions) {
        const int32_t from = CreatureStateInfo::NameToID(t.from.empty() ? std::string("any") : t.from);
        // A source ID of 0 matches whatever state is asked about.
        if (from != 0 && from != state) continue;
        bool any = false, pass = true;
        for (const auto& c : t.conditions) {
            if (!c.param || *c.param != "key") continue;
            any = true;
            // An absent threshold counts as 0, as does text that does not start with a number.
            const int64_t th = c.threshold ? std::atoll(c.threshold->c_str()) : 0;
            switch (c.mode) {
                case ConditionMode::Greater: pass = key > th; break;
                case ConditionMode::Less: pass = key < th; break;
                case ConditionMode::Equals: pass = key == th; break;
                case ConditionMode::NotEqual: pass = key != th; break;
                default: pass = false; break;
            }
            if (!pass) break;
        }
        if (any && pass) return true;
    }
    return false;
}

const std::shared_ptr<StateMachineInfo::StateDetail>& StateMachineInfo::emptyState() {
    static const std::shared_ptr<StateDetail> s = MakeEmptyDetail(-1, "empty");
    return s;
}

const std::shared_ptr<StateMachineInfo::StateDetail>& StateMachineInfo::layDownState() {
    static const std::shared_ptr<StateDetail> s = MakeEmptyDetail(999, "StateLaydown");
    return s;
}

const std::shared_ptr<StateMachineInfo>& StateMachineInfo::empty() {
    static const std::shared_ptr<StateMachineInfo> e = [] {
        // One entry in each list, so element 0 exists for readers of either. GetState(-1) finds
        // the empty state here.
        auto m = std::make_shared<StateMachineInfo>();
        m->hitEffects.push_back(Effect::empty());
        m->states.push_back(emptyState());
        return m;
    }();
    return e;
}

// Built at the first request for a kind and parent, then run through Initialize to take hash and
// group mask from the state table; layDownState gives the plain form without that lookup.
std::shared_ptr<StateMachineInfo::StateDetail> StateMachineInfo::GetDefaultLaydownState(Kind type, int32_t parent) {
    auto& slot = LaydownCache()[{static_cast<int32_t>(type), parent}];
    if (!slot) {
        slot = MakeEmptyDetail(999, "StateLaydown");
        slot->Initialize(parent);
    }
    return slot;
}

// Holders of a shared pointer keep their state; the next request builds a new one.
void StateMachineInfo::ClearDefaultLaydownStates() { LaydownCache().clear(); }

}  // namespace action

#include "combat/action/StateMachineKinds.h"

namespace action {

std::map<int32_t, std::vector<std::string>>& StateMachineInfoSimple::soundsDic() {
    static std::map<int32_t, std::vector<std::string>> dic;
    return dic;
}

void StateMachineInfoSimple::InitializeOnce() {
    auto& dic = soundsDic();
    // Cleared first, so that a second load does not append the same names again.
    dic.clear();
    for (const auto& row : boot::ConfigManager::GetAll<StateMachineInfoSimple>()) {
        if (!row) continue;
        for (const auto& st : row->states) {
            if (!st || !st->soundEffects) continue;
            for (const auto& se : *st->soundEffects) {
                if (!se || !se->isVoice || !se->sounds) continue;
                // The key is created with its first name, so a row without voice files has no
                // entry.
                for (const auto& snd : *se->sounds)
                    if (snd.sound && !snd.sound->empty()) dic[row->ID].push_back(*snd.sound);
            }
        }
    }
}

}  // namespace action
