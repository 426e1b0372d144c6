/*
 * Layers per-level override details over the states of a move set and answers which detail or
 * damage multiplier applies at a level. InitializeOnce indexes the rows' entries by weapon and
 * state, while Initialize completes an entry's levels in ascending order, each taking the fields
 * it doesn't set from the one below and the first from the move set's own state. The index shares
 * its entries with the rows, so completed levels are visible through it. Lookups go to the index
 * first and then to their fallback. Combin instead adds details onto a copy.
 */
#include "combat/action/StateOverrideInfo.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <type_traits>

#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "util/Merge.h"

namespace action {

namespace {

using StateDetail = StateMachineInfo::StateDetail;
using DetailPtr = StateOverrideInfo::DetailPtr;

// A function-local static is built on first use, so the index doesn't depend on the initialization
// order of other files.
std::map<int64_t, StateOverrideInfo::OverridePtr>& Cache() {
    static std::map<int64_t, StateOverrideInfo::OverridePtr> cache;
    return cache;
}

// Weapon in the low 32 bits, state in the high 32 bits.
int64_t Key(int32_t weapon, int32_t state) {
    // Both halves go through uint32_t because a negative weapon would otherwise sign-extend over
    // the state half. Weapon 5 with state 2 gives 0x0000000200000005.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(state)) << 32) |
                                static_cast<uint32_t>(weapon));
}

// Keeps errors about missing move sets and states to a playing app; duplicate entries are logged
// regardless.
bool GamePlaying() { return engine::Platform::app().isPlaying; }

bool SameIgnoreCase(std::string_view a, std::string_view b) {
    // tolower is undefined for negative char values, hence the casts to unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameIgnoreCase(n, name); });
}
// A missing list names nothing, so a detail without one inherits all its overridable fields.
bool Named(const OptList<std::string>& names, std::string_view name) { return names && Contains(*names, name); }

// Every declared field except the list of set fields and the values Initialize derives.
bool Overridable(std::string_view name) { return name != "__overrideParams" && !name.starts_with('<'); }

// Runs f(name, field of a, field of b) over the overridable fields of two details.
template <class F>
void PairFields(StateDetail& a, const StateDetail& b, F&& f) {
    // The addresses of b's fields are collected in visiting order and matched to a's by position.
    // The cast back to T holds only because both objects are the same type and are visited in the
    // same order.
    std::vector<const void*> fb;
    core::VisitFields(b, [&](std::string_view, const auto& v, unsigned = 0) { fb.push_back(&v); });
    std::size_t k = 0;
    auto each = [&](std::string_view name, auto& v, unsigned = 0) {
        using T = std::remove_reference_t<decltype(v)>;
        if (Overridable(name)) f(name, v, *static_cast<const T*>(fb[k]));
        // Counted for skipped fields too, or all later pairs would be shifted.
        ++k;
    };
    a.Fields(each);
}

// Combines two field values; a type that SameTypeObjectAdd doesn't accept keeps the value of a.
// Enums and integers other than bool are cast back to their own type.
template <class T>
T Add(const T& a, const T& b) {
    using util::MergeFunctions;
    if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>))
        return static_cast<T>(MergeFunctions::SameTypeObjectAdd(a, b));
    else if constexpr (requires { MergeFunctions::SameTypeObjectAdd(a, b); })
        return MergeFunctions::SameTypeObjectAdd(a, b);
    else return a;
}

DetailPtr Pick(const std::optional<std::vector<DetailPtr>>& list, int32_t level, bool usePrev) {
    if (!list) return nullptr;
    DetailPtr found;
    for (const auto& d : *list) {
        if (!d) continue;
        // With usePrev the scan runs on and keeps the last level not above the wanted one, which
        // needs a list in ascending order. For levels 1, 3 and 5, asking for 4 gives 3; without
        // usePrev it gives null. Among equal levels, usePrev takes the last and an exact search
        // the first.
        if (usePrev ? d->level <= level : d->level == level) {
            found = d;
            if (!usePrev) break;
        }
    }
    return found;
}

DetailPtr OwnState(const StateMachineInfo& sm, int32_t id) {
    for (const auto& d : sm.states)
        if (d && d->ID == id) return d;
    return nullptr;
}

// Null entries sort as level 0, and the stable sort keeps equal levels in their configured order,
// which decides the one Pick returns.
void SortByLevel(std::optional<std::vector<DetailPtr>>& list) {
    if (!list) return;
    std::stable_sort(list->begin(), list->end(),
                     [](const DetailPtr& a, const DetailPtr& b) { return (a ? a->level : 0) < (b ? b->level : 0); });
}

}  // namespace

const DetailPtr& StateOverrideInfo::emptyState() {
    static const DetailPtr empty = [] {
        auto d = std::make_shared<StateDetail>();
        d->ID = -1;
        d->state = "empty";
        return d;
    }();
    return empty;
}

void StateOverrideInfo::ClearCache() { Cache().clear(); }

void StateOverrideInfo::InitializeOnce() {
    Cache().clear();
    for (const auto& row : boot::ConfigManager::GetAll<StateOverrideInfo>()) {
        if (!row) continue;
        for (const auto& entry : row->states) {
            if (!entry) continue;
            const int32_t state = CreatureStateInfo::NameToID(entry->state);
            // Entries whose state name has no ID are left out of the index without a message.
            if (state < 0) continue;
            // emplace doesn't replace, so the first entry for a weapon and state stays in use and
            // a later duplicate is only logged.
            if (!Cache().emplace(Key(row->ID, state), entry).second)
                core::Logger::LogError("存在相同的动作{0}  {1}，【请保证唯一性。策划检查配置】", row->ID, entry->state);
        }
    }
}

void StateOverrideInfo::Initialize() {
    auto sm = boot::ConfigManager::Get<StateMachineInfo>(ID);
    if (!sm) {
        if (GamePlaying())
            core::Logger::LogError(
                "StateOverrideInfo::Initialize: Invalid weapon ID, could not find <b>StateMachineInfo [{0}]</b>", ID);
        return;
    }
    for (const auto& entry : states)
        if (entry) entry->Initialize(-ID, *sm);
}

void StateOverrideInfo::StateOverride::Initialize(int32_t weapon, const StateMachineInfo& sm) {
    if (!overrides) overrides.emplace();
    weaponID = weapon;
    stateID = CreatureStateInfo::NameToID(state);
    if (stateID < 0) {
        if (GamePlaying())
            core::Logger::LogError("StateOverride::Initialize: Invalid override state: <b>Weapon:[{0}, State:{1}]</b>",
                                   weaponID, state);
        return;
    }
    // The move set's own state serves as the level below the first override; without it there is
    // nothing to inherit from and the entry is left uncompleted.
    DetailPtr previous = OwnState(sm, stateID);
    if (!previous) {
        if (GamePlaying())
            core::Logger::LogError(
                "StateOverride::Initialize: Invalid override state, could not find state<b>[{0}:{1}]</b> from statemachine <b>[{2}:{3}]</b>",
                stateID, state, sm.ID, "");
        return;
    }
    // Sorting must come before the loop, since each level inherits from the entry before it. The
    // origin list is only sorted and keeps its fields as configured.
    SortByLevel(overrides);
    SortByLevel(originOverrides);
    for (auto& d : *overrides) {
        if (!d) continue;
        // Lists are shared with the level below, not copied: details are read-only after load.
        PairFields(*d, *previous, [&](std::string_view name, auto& field, const auto& below) {
            // If the base has damageMul 1, level 2 lists 1.5 and level 3 doesn't list the field,
            // level 3 also ends with 1.5, unless the field is in ignoreFields. Those fields come
            // from below even when listed.
            if (Contains(ignoreFields(), name) || !Named(d->__overrideParams, name)) field = below;
        });
        previous = d;
    }
    // A completed level is a detail of its own: checked against the state table like the move set's
    // (a negative parent keeps its level and damage multiplier).
    for (auto& d : *overrides)
        if (d) d->Initialize(weapon);
}

DetailPtr StateOverrideInfo::StateOverride::GetOverride(int32_t level, bool usePrev) const {
    return Pick(overrides, level, usePrev);
}

// Reads the list that was not filled from lower levels, so fields a level doesn't set are not
// inherited here.
DetailPtr StateOverrideInfo::StateOverride::GetOriginOverride(int32_t level, bool usePrev) const {
    return Pick(originOverrides, level, usePrev);
}

// Returns the source itself when there is nothing to add, so the result may be shared and must not
// be modified by the caller.
DetailPtr StateOverrideInfo::StateOverride::Combin(const DetailPtr& source,
                                                   const std::optional<std::vector<DetailPtr>>& ss) {
    if (!ss || ss->empty() || !source) return source;
    // The additions go into a clone because the source is shared with its other users.
    DetailPtr copy = source->Clone();
    for (const auto& o : *ss) {
        if (!o) continue;
        PairFields(*copy, *o, [&](std::string_view name, auto& field, const auto& added) {
            // Only fields an override lists are added; its other fields may hold inherited or
            // default values that would be counted by mistake.
            if (Named(o->__overrideParams, name) && !Contains(ignoreFields(), name)) field = Add(field, added);
        });
    }
    // The merged sound effects are still the overrides' own: copied again, then the lists sorted and the box
    // flag derived as for any override detail (a negative parent keeps the level and damage multiplier).
    copy = copy->Clone();
    // The parent passed is never positive: 12 becomes -12, and -12 stays.
    copy->Initialize(source->ID > 0 ? -source->ID : source->ID);
    return copy;
}

DetailPtr StateOverrideInfo::GetOverrideState(int32_t weapon, const std::string& state, int32_t level, bool usePrev) {
    const int32_t id = CreatureStateInfo::NameToID(state);
    return id < 0 ? emptyState() : GetOverrideState(weapon, id, level, usePrev);
}

// Tries the override at this level, then the move set's own state, then the empty state, so an
// entry that lacks the level still falls through to the base detail.
DetailPtr StateOverrideInfo::GetOverrideState(int32_t weapon, int32_t state, int32_t level, bool usePrev) {
    if (auto it = Cache().find(Key(weapon, state)); it != Cache().end())
        if (auto d = it->second->GetOverride(level, usePrev)) return d;
    if (auto sm = boot::ConfigManager::Get<StateMachineInfo>(weapon))
        if (auto own = OwnState(*sm, state)) return own;
    return emptyState();
}

// Falls back to the detail passed in, so the result is null only if that was null.
DetailPtr StateOverrideInfo::GetOverrideState(const StateMachineInfo& sm, const DetailPtr& current, int32_t level,
                                              bool usePrev) {
    if (!current) return current;
    if (auto it = Cache().find(Key(sm.ID, current->ID)); it != Cache().end())
        if (auto d = it->second->GetOverride(level, usePrev)) return d;
    return current;
}

DetailPtr StateOverrideInfo::GetOriginOverrideState(const StateMachineInfo& sm, const StateDetail& current,
                                                    int32_t level, bool usePrev) {
    auto it = Cache().find(Key(sm.ID, current.ID));
    return it == Cache().end() ? nullptr : it->second->GetOriginOverride(level, usePrev);
}

// Without an entry or a matching level the answer is the neutral 1; the damageMul of the move
// set's own state is not consulted.
double StateOverrideInfo::GetOverrideDamage(int32_t weapon, int32_t state, int32_t level, bool usePrev) {
    auto it = Cache().find(Key(weapon, state));
    if (it == Cache().end()) return 1;
    auto d = it->second->GetOverride(level, usePrev);
    return d ? d->damageMul : 1;
}

double StateOverrideInfo::GetOverrideDamage(int32_t weapon, const std::string& state, int32_t level, bool usePrev) {
    const int32_t id = CreatureStateInfo::NameToID(state);
    return id < 0 ? 1 : GetOverrideDamage(weapon, id, level, usePrev);
}

// Compares names exactly, including case, unlike the field-name matching above.
StateOverrideInfo::OverridePtr StateOverrideInfo::GetState(const std::string& name) const {
    for (const auto& s : states)
        if (s && s->state == name) return s;
    return nullptr;
}

// Relies on stateID, which is written by the entry's Initialize, so it has to run after that.
StateOverrideInfo::OverridePtr StateOverrideInfo::GetState(int32_t id) const {
    for (const auto& s : states)
        if (s && s->stateID == id) return s;
    return nullptr;
}

}  // namespace action
