/*
 * Turns configured transition rows into typed conditions, bit masks and lists grouped by source
 * state. TransitionInfo::Initialize sorts a copy of the rows, lets each Transition initialize
 * itself, and files the valid ones under a group key that GetTransitions looks up. A Transition
 * first has its conditions parse their threshold text into parallel long and double lists, then
 * folds key and group conditions into accept masks and item conditions into ID lists.
 * Condition::Check compares a caller's value with those parsed lists, so Condition::Initialize has
 * to run before it.
 */
#include "combat/action/TransitionInfo.h"

#include <cctype>

namespace action {

namespace {
struct ModeWord {
    ConditionMode mode;
    std::string_view word;
};
// Read in both directions, by GetModeString and ParseMode. The words must stay lower case because
// ParseMode lowers its input before comparing. None has no entry: it is what both functions fall
// back to.
constexpr ModeWord kModeWords[] = {
    {ConditionMode::Equals, "equals"},
    {ConditionMode::NotEqual, "nequals"},
    {ConditionMode::Greater, "greater"},
    {ConditionMode::Less, "less"},
    {ConditionMode::If, "is"},
    {ConditionMode::IfNot, "not"},
    {ConditionMode::Contains, "contains"},
    {ConditionMode::Except, "except"},
    {ConditionMode::Between, "between"},
    {ConditionMode::NotBetween, "nbetween"},
    {ConditionMode::GEquals, "gequals"},
    {ConditionMode::LEquals, "lequals"},
};
}  // namespace

std::string TransitionInfo::Condition::GetModeString(bool xml) const {
    std::string_view word = "none";
    for (const auto& w : kModeWords)
        if (w.mode == mode) word = w.word;
    if (!xml) return std::string(word);
    // Both give an empty attribute; other modes end in a space so that further text can follow
    // directly.
    if (word == "none" || word == "equals") return {};
    return "mode=\"" + std::string(word) + "\" ";
}

ConditionMode TransitionInfo::Condition::ParseMode(std::string_view m) {
    std::string lower(m);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& w : kModeWords)
        if (w.word == lower) return w.mode;
    return ConditionMode::None;
}

}  // namespace action

#include <algorithm>
#include <cstdlib>

#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/ListText.h"
#include "core/Logger.h"

namespace action {

namespace {

using core::Logger;

// Text that does not start with a number gives 0, while trailing text is ignored: "12abc" reads as
// 12.
double ReadDouble(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : v;
}

// A long from its text; a fraction is cut toward zero, anything unreadable gives 0.
int64_t ReadLong(const std::string& s) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // Plain integers return here without passing through a double, which would lose precision
    // above 2^53. "3.7" stops at the dot and gives 3; "1e3" stops at the e, so it is read again as
    // a double and gives 1000.
    if (end != s.c_str() && (*end == 0 || *end == '.')) return v;
    const double d = ReadDouble(s);
    // Written as a negated range test so that NaN fails it too; casting NaN or an out-of-range
    // double to int64_t is undefined.
    if (!(d > -9.2e18 && d < 9.2e18)) return 0;
    return static_cast<int64_t>(d);
}

// Accepts true and false in any case and with spaces, and otherwise a number, where nonzero is
// true. Other words read as 0 and so give false.
bool ReadBool(const std::string& s) {
    std::string l;
    for (char c : s)
        if (c != ' ') l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (l == "true") return true;
    if (l == "false" || l.empty()) return false;
    return ReadDouble(l) != 0;
}

// Tests the pair at i and i + 1, both ends included. The caller must ensure that i + 1 is a valid
// index and that the lower bound comes first.
bool InPair(const core::SmallVector<double>& dv, const core::SmallVector<int64_t>& lv, std::size_t i, bool useDouble,
            double d, int64_t l) {
    return useDouble ? d >= dv[i] && d <= dv[i + 1] : l >= lv[i] && l <= lv[i + 1];
}

}  // namespace

void TransitionInfo::Condition::Initialize(int32_t group, int32_t transition) {
    m_longValue = 0;
    m_doubleValue = 0;
    m_boolValue = false;
    // The role of this first 0 depends on the mode: range modes keep it, so their pairs start at
    // index 1; If and IfNot overwrite it; the others clear it.
    m_longValues = std::vector<int64_t>{0};
    m_doubleValues = std::vector<double>{0};
    const std::string th = threshold.value_or("");
    if (mode == ConditionMode::Between || mode == ConditionMode::NotBetween) {
        bool isDouble = false;
        for (const auto& piece : SplitPieces(th, " ;")) {
            auto pair = SplitPieces(piece, ",");
            if (pair.size() != 2) {
                Logger::LogWarning(
                    "Condition::Initialize: Invalid pair length in <b>[group:{0}, transition:{1}]</b>, ignored.", group,
                    transition);
                continue;
            }
            if (pair[0].find('.') != std::string::npos) isDouble = true;
            double a = ReadDouble(pair[0]), b = ReadDouble(pair[1]);
            int64_t la = ReadLong(pair[0]), lb = ReadLong(pair[1]);
            // Sorting the ends lets a pair be written either way round: "9,3" is stored as 3, 9,
            // making the list 0, 3, 9. Both lists grow together, since Check uses the size of the
            // double list to index either one.
            m_doubleValues->push_back(std::min(a, b));
            m_doubleValues->push_back(std::max(a, b));
            m_longValues->push_back(std::min(la, lb));
            m_longValues->push_back(std::max(la, lb));
        }
        paramType = static_cast<int32_t>(isDouble ? StateMachineParamTypes::Double : StateMachineParamTypes::Long);
    } else if (mode == ConditionMode::If || mode == ConditionMode::IfNot) {
        paramType = static_cast<int32_t>(StateMachineParamTypes::Bool);
        m_boolValue = ReadBool(th);
        m_longValue = m_boolValue ? 1 : 0;
        m_doubleValue = m_boolValue ? 1 : 0;
        (*m_longValues)[0] = m_longValue;
        (*m_doubleValues)[0] = m_doubleValue;
    } else {
        bool isDouble = false;
        m_longValues->clear();
        m_doubleValues->clear();
        for (const auto& piece : SplitPieces(th, " ;")) {
            // One piece with a decimal point makes the whole condition compare as double. "3;4.5"
            // keeps 3 and 4.5 as doubles, and 3 and 4 as longs.
            if (piece.find('.') != std::string::npos) isDouble = true;
            m_doubleValues->push_back(ReadDouble(piece));
            m_longValues->push_back(ReadLong(piece));
        }
        paramType = static_cast<int32_t>(isDouble ? StateMachineParamTypes::Double : StateMachineParamTypes::Long);
    }
    if (mode != ConditionMode::If && mode != ConditionMode::IfNot) {
        // The ordering modes compare with this first value only, so "greater" with "5;8" tests
        // against 5. An empty threshold gives 0.
        m_doubleValue = m_doubleValues->empty() ? 0 : m_doubleValues->front();
        m_longValue = m_longValues->empty() ? 0 : m_longValues->front();
        m_boolValue = m_longValue != 0;
    }
    const std::string p = param.value_or("");
    isKey = p == "key";
    isRage = p == "rage";
    isEnergy = p == "energy";
    isEnergyRate = p == "energyRate";
    isGroup = p == "groupMask";
    isMainItem = p == "weaponItemID";
    isOffItem = p == "offWeaponItemID";
    // Rage and energy rate are fractions: compared as such, so rage 50 (kept as 50.0001) passes "greater 50".
    if ((isRage || isEnergyRate) && mode != ConditionMode::If && mode != ConditionMode::IfNot)
        paramType = static_cast<int32_t>(StateMachineParamTypes::Double);
    if (isKey && mode != ConditionMode::None) {
        // A rejected condition gets mode None, which Check passes and the mask building skips, so
        // it no longer restricts the transition. The limit of 15 matches the highest bit of the
        // starting key mask in Transition::Initialize.
        if (m_longValue < 0 || m_longValue > 15) {
            mode = ConditionMode::None;
            Logger::LogWarning(
                "Condition::Initialize: Invalid key condition config in <b>[group:{0}, transition:{1}]</b>, value can not be "
                "negative or greater than 0xF(15), ignored.",
                group, transition);
        } else if (mode != ConditionMode::Greater && mode != ConditionMode::Less && mode != ConditionMode::Equals &&
                   mode != ConditionMode::NotEqual) {
            mode = ConditionMode::None;
            Logger::LogWarning(
                "Condition::Initialize: Invalid key condition config in <b>[group:{0}, transition:{1}]</b>, mode can only be "
                "less, greater, equals or nequals, ignored.",
                group, transition);
        }
    }
    if (isGroup && mode != ConditionMode::None) {
        // The value is a bit index into a 64-bit mask, hence the limit of 63.
        if (m_longValue < 0 || m_longValue > 63) {
            mode = ConditionMode::None;
            Logger::LogWarning(
                "Condition::Initialize: Invalid group condition config in <b>[group:{0}, transition:{1}]</b>, value can not be "
                "negative or greater than 0x3F(63), ignored.",
                group, transition);
        } else if (mode != ConditionMode::Contains && mode != ConditionMode::Except) {
            mode = ConditionMode::None;
            Logger::LogWarning(
                "Condition::Initialize: Invalid group condition config in <b>[group:{0}, transition:{1}]</b>, mode can only be "
                "contains or except, ignored.",
                group, transition);
        }
    }
}

// Gives the set of key values that satisfy the condition, one bit per value. For value 3 the bit
// is 8: Less gives 7 (bits 0 to 2), LEquals gives 15, and Greater gives every bit from 4 up. The
// arithmetic is unsigned so that the shifts and wraps are well defined.
int32_t TransitionInfo::Condition::GetConditionKeyMask(const Condition& kc) {
    if (!kc.isKey || kc.mode == ConditionMode::None) return 0;
    const int32_t v = kc.intValue();
    if (v < 0 || v > 31) return 0;
    const uint32_t bit = 1u << v;
    switch (kc.mode) {
        case ConditionMode::Greater: return static_cast<int32_t>(~((bit << 1) - 1u));  // bit << 1 wraps to 0 at 31
        case ConditionMode::Less: return static_cast<int32_t>(bit - 1u);
        case ConditionMode::Equals: return static_cast<int32_t>(bit);
        case ConditionMode::NotEqual: return static_cast<int32_t>(~bit);
        case ConditionMode::GEquals: return static_cast<int32_t>(~(bit - 1u));
        case ConditionMode::LEquals: return static_cast<int32_t>((bit << 1) - 1u);
        default: return 0;
    }
}

// Contains 5 gives 32, bit 5 alone; Except 5 gives every bit but that one. Masking the index with
// 63 keeps the shift in range.
int64_t TransitionInfo::Condition::GetConditionGroupMask(const Condition& gc) {
    if (!gc.isGroup) return 0;
    const uint64_t bit = 1ull << (static_cast<uint64_t>(gc.m_longValue) & 63);
    if (gc.mode == ConditionMode::Contains) return static_cast<int64_t>(bit);
    if (gc.mode == ConditionMode::Except) return static_cast<int64_t>(~bit);
    return 0;
}

bool TransitionInfo::Condition::Check(int64_t lv, double dv, bool bv) const {
    const bool useDouble = paramType == static_cast<int32_t>(StateMachineParamTypes::Double);
    static const core::SmallVector<double> kNoDoubles;
    static const core::SmallVector<int64_t> kNoLongs;
    const auto& dvs = m_doubleValues ? *m_doubleValues : kNoDoubles;
    const auto& lvs = m_longValues ? *m_longValues : kNoLongs;
    auto equals = [&] {
        // With fewer than two entries the single stored value decides, which also covers an empty
        // threshold: it compares with 0.
        if (dvs.size() < 2) return useDouble ? dv == m_doubleValue : lv == m_longValue;
        for (std::size_t i = 0; i < dvs.size(); ++i)
            if (useDouble ? dv == dvs[i] : lv == lvs[i]) return true;
        return false;
    };
    auto contains = [&] {
        // Here lv is a bit mask and the threshold a bit index: lv 36 has bits 2 and 5 set, so
        // index 5 passes and index 4 does not. With several indexes one set bit is enough, and
        // Except therefore needs all of them clear.
        if (lvs.size() < 2) return (static_cast<uint64_t>(lv) >> (static_cast<uint64_t>(m_longValue) & 63) & 1) != 0;
        for (int64_t v : lvs)
            if ((static_cast<uint64_t>(lv) >> (static_cast<uint64_t>(v) & 63) & 1) != 0) return true;
        return false;
    };
    auto between = [&] {
        // Starts at 1 to step over the leading 0 that Initialize leaves before the pairs.
        for (std::size_t i = 1; i + 1 < dvs.size(); i += 2)
            if (InPair(dvs, lvs, i, useDouble, dv, lv)) return true;
        return false;
    };
    switch (mode) {
        case ConditionMode::If: return bv;
        case ConditionMode::IfNot: return !bv;
        case ConditionMode::Greater: return useDouble ? dv > m_doubleValue : lv > m_longValue;
        case ConditionMode::Less: return useDouble ? dv < m_doubleValue : lv < m_longValue;
        case ConditionMode::GEquals: return useDouble ? dv >= m_doubleValue : lv >= m_longValue;
        case ConditionMode::LEquals: return useDouble ? dv <= m_doubleValue : lv <= m_longValue;
        case ConditionMode::Equals: return equals();
        case ConditionMode::NotEqual: return !equals();
        case ConditionMode::Contains: return contains();
        case ConditionMode::Except: return !contains();
        // Without a valid pair the list holds just the leading 0, so both range modes fail.
        case ConditionMode::Between: return dvs.size() >= 2 && between();
        case ConditionMode::NotBetween: return dvs.size() >= 2 && !between();
        default: return true;
    }
}

// An empty from state is allowed and means any state, but an empty target is an error. On failure
// it returns before the conditions are parsed, so callers must test valid before using the rest.
void TransitionInfo::Transition::Initialize(int32_t group) {
    if (!from.empty() && CreatureStateInfo::NameToID(from) < 0) {
        Logger::LogError("Transition::Initialize: Transition [{0}:{1}] has invalid FROM state [{2}], ignored.", group,
                         ID, from);
        valid = false;
        return;
    }
    if (to.empty() || CreatureStateInfo::NameToID(to) < 0) {
        Logger::LogError("Transition::Initialize: Transition [{0}:{1}] has invalid TO state [{2}], ignored.", group, ID,
                         to);
        valid = false;
        return;
    }
    valid = true;
    acceptKeyMask = 0xFFFE;
    acceptGroupMask = static_cast<int64_t>(~1ull);
    // Must come before the cut to 15 below, so that item conditions are the last to be dropped.
    // The partition is stable, which keeps the row order within both halves.
    std::stable_partition(conditions.begin(), conditions.end(), [](const Condition& c) {
        return c.param && (*c.param == "weaponItemID" || *c.param == "offWeaponItemID");
    });
    if (conditions.size() > 15) {
        Logger::LogError("Transition::Initialize: Transition [{0}:{1}] has more than 15 conditions, the rest ignored.",
                         group, ID);
        conditions.resize(15);
    }
    std::vector<int64_t> mainItems, offItems;
    bool hasKey = false, hasGroup = false;
    for (auto& c : conditions) {
        c.Initialize(group, ID);
        // Dereferencing m_longValues relies on the Initialize call just above, which always fills
        // it.
        if (c.isMainItem) mainItems.insert(mainItems.end(), c.m_longValues->begin(), c.m_longValues->end());
        if (c.isOffItem) offItems.insert(offItems.end(), c.m_longValues->begin(), c.m_longValues->end());
        if (c.isKey && c.mode != ConditionMode::None) {
            hasKey = true;
            // Several key conditions narrow each other: greater 3 and less 8 leave bits 4 to 7, or
            // 0xF0.
            acceptKeyMask &= Condition::GetConditionKeyMask(c);
        }
        if (c.isGroup && c.mode != ConditionMode::None) {
            hasGroup = true;
            acceptGroupMask &= Condition::GetConditionGroupMask(c);
        }
    }
    requireMainItems.assign(mainItems.begin(), mainItems.end());
    requireOffItems.assign(offItems.begin(), offItems.end());
    // Without a key condition the mask becomes 0 instead of keeping its starting bits; the group
    // mask follows the same rule.
    if (!hasKey) acceptKeyMask = 0;
    if (!hasGroup) acceptGroupMask = 0;
}

// Returns the first match in the current order, or null. The pointer goes stale once conditions is
// changed.
const TransitionInfo::Condition* TransitionInfo::Transition::GetCondition(const std::string& p) const {
    for (const auto& c : conditions)
        if (c.param && *c.param == p) return &c;
    return nullptr;
}

void TransitionInfo::Initialize() {
    m_groupedTransitions.clear();
    // Works on a copy, so transitions keeps its row order and unparsed conditions; the parsed ones
    // live in the groups.
    std::vector<Transition> sorted = transitions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Transition& a, const Transition& b) { return a.priority > b.priority; });
    // Creates both shared groups up front, so looking them up gives an empty list and not null
    // when nothing falls into them.
    m_groupedTransitions[-1];
    m_groupedTransitions[0];
    for (auto& t : sorted) {
        t.Initialize(ID);
        if (!t.valid) continue;
        // The priority is tested first: at -9999 or below a transition goes to group -1 even if it
        // names a from state.
        const int32_t key = t.priority <= -9999 ? -1 : t.from.empty() ? 0 : CreatureStateInfo::NameToID(t.from);
        m_groupedTransitions[key].push_back(t);
    }
}

// Uses find so that a lookup adds no group. The pointer lasts until the next Initialize, which
// clears the map.
const std::vector<TransitionInfo::Transition>* TransitionInfo::GetTransitions(int32_t stateID) const {
    auto it = m_groupedTransitions.find(stateID);
    return it == m_groupedTransitions.end() ? nullptr : &it->second;
}

}  // namespace action
