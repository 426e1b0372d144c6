/*
 * Prepares buff records for use and builds their description text. BuffInfo::Initialize drives the
 * work: it trims and sorts the lists, has the effect and trigger rows normalize their fields and
 * parse their expressions, then loads the name and description. Level-dependent values come from
 * the row with the highest level that does not exceed the requested one. CalcLevel stores its
 * choice in the record itself, so duration and delay reflect the last level computed, including a
 * computation made by BuffDesc. Finished descriptions are cached per level until Initialize runs
 * again.
 */
#include "combat/buff/BuffInfo.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/expression/DataHandler.h"
#include "core/FormatArg.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "core/text/Format.h"
#include "engine/platform/Platform.h"
#include "util/Regex.h"

namespace combat {

namespace {

// A description placeholder pattern is applied at most this often, so a text whose
// replacements keep making new matches cannot loop for ever.
constexpr int kMaxPlaceholderRounds = 64;

bool GamePlaying() { return engine::Platform::app().isPlaying; }

// An absent list, a negative index or an index past the end all give an empty string.
// BuffEffect::Initialize relies on this to mean "no name given".
std::string TextAt(const std::optional<std::vector<std::string>>& list, int32_t i) {
    if (!list || i < 0 || static_cast<std::size_t>(i) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(i)];
}

// Resumes after each match in the source, so inserted text is not scanned again: replacing "a"
// with "aa" in "aba" gives "aabaa".
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search string would match without advancing `from`, and the loop would never end.
    if (what.empty()) return;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size())
        out.append(text, from, at - from).append(with);
    out.append(text, from);
    text = std::move(out);
}

// `count` must be at least 1, because 0 would put the upper bound below the lower one; callers
// test for an empty list first. Index 7 with count 3 gives 2.
int32_t ClampIndex(int32_t i, std::size_t count) { return std::clamp(i, 0, static_cast<int32_t>(count) - 1); }

// Expects digits only, as the placeholder patterns capture them; an empty string gives 0.
int32_t ToInt(std::string_view digits) {
    int32_t v = 0;
    for (char c : digits) {
        // Tested before multiplying: the largest value let through, 100000000, grows to at most
        // 1000000009, which still fits in 32 bits.
        if (v > 100000000) return v;  // a placeholder's record ID beyond any table
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

// ---- grow values ----

std::string BuffInfo::Grow::ToString() const { return showValue.empty() ? core::DoubleToString(value) : showValue; }

std::string BuffInfo::ExpressionVariable::ToString() const {
    return showValue.empty() ? core::DoubleToString(value) : showValue;
}

// With rows at levels 1, 3 and 5, rLevel 4 picks level 3. Rows at level 0 or below are ignored and
// the first of equal levels wins. If no row qualifies, `entry` is untouched, so CalcLevel clears
// it beforehand. The result only tells whether the list had rows.
bool BuffInfo::Grow::FindGrow(const std::vector<Grow>& entries, int32_t rLevel, Grow& entry) {
    if (entries.empty()) return false;
    const Grow* best = nullptr;
    for (const Grow& g : entries)
        if (g.level > 0 && g.level <= rLevel && (!best || g.level > best->level)) best = &g;
    if (best) entry = *best;
    return true;
}

// A grow row whose value is zero is indistinguishable here from having no row.
template <class T>
bool BuffInfo::DefaultGrow<T>::IsDefault() const {
    return core::Mathd::Approximately(currentGrow.value, 0);
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
template <>
int32_t BuffInfo::DefaultGrow<int32_t>::Convert(double value) {
    // A fraction rounds to the nearest whole number rather than reading as 0.
    return core::Mathd::ToInt32(std::round(value));
}

template <>
double BuffInfo::DefaultGrow<double>::Convert(double value) {
    return value;
}

// A current value of exactly 0 shows the default instead, even if that grow row has its own
// showValue.
template <class T>
std::string BuffInfo::DefaultGrow<T>::ShowString() const {
    if (currentGrow.value == 0) return core::DoubleToString(static_cast<double>(defaultValue));
    return currentGrow.ToString();
}

// The member bodies live in this source file, so another T needs its own line here to link. The
// Convert specializations must be declared before this point.
template struct BuffInfo::DefaultGrow<int32_t>;
template struct BuffInfo::DefaultGrow<double>;

// ---- expressions ----

void BuffInfo::ExpressionInfo::Instance() {
    // Set before parsing, so the lazy callers try a bad body once instead of parsing and logging
    // it on every call.
    m_tried = true;
    m_failed = false;
    // Dropped first, so a failed parse cannot leave an earlier formula in use.
    Inst = nullptr;
    try {
        Inst = expression::Expression::Resolve(body);
    } catch (const expression::ExpressionError& e) {
        m_failed = true;
        core::Logger::LogError("BuffInfo::ExpressionInfo: could not parse [{0}]: {1}", body, e.what());
    }
}

// Parses on first use if Instance has not run. If parsing raised no error but produced no
// expression, the condition counts as true for a non-null handler.
bool BuffInfo::ExpressionInfo::IsTrue(expression::DataHandler* handler) {
    if (!Inst && !m_tried) Instance();
    if (!handler) return false;
    // A formula that does not parse never holds, so a broken row cannot fire on every event.
    if (!Inst) return !m_failed;
    // A failure here does not set m_failed, so the next call evaluates again, since another
    // handler may succeed.
    try {
        return Inst->IsTrue(handler);
    } catch (const expression::ExpressionError& e) {
        core::Logger::LogError("BuffInfo::ExpressionInfo: [{0}] failed: {1}", body, e.what());
        return false;
    }
}

// Returns 0 for a null handler, an unparsed formula or a failed evaluation, so callers cannot tell
// these from a real 0.
double BuffInfo::ExpressionInfo::GetValue(expression::DataHandler* handler) {
    if (!Inst && !m_tried) Instance();
    if (!handler || !Inst) return 0;
    try {
        return Inst->GetValue(handler)->To<double>();
    } catch (const expression::ExpressionError& e) {
        core::Logger::LogError("BuffInfo::ExpressionInfo: [{0}] failed: {1}", body, e.what());
        return 0;
    }
}

// Keeps one row per name, in order of first appearance. Rows x at level 1, y at level 1 and x at
// level 3 give x(3), y(1) for rLevel 3. No variable list gives nullopt, while a list with nothing
// at or below rLevel gives an empty vector.
std::optional<std::vector<BuffInfo::ExpressionVariable>> BuffInfo::ExpressionInfo::GetVariables(int32_t rLevel) const {
    if (!variables) return std::nullopt;
    std::vector<ExpressionVariable> out;
    for (const ExpressionVariable& v : *variables) {
        if (v.level > rLevel) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const ExpressionVariable& k) { return k.name == v.name; });
        if (it == out.end()) out.push_back(v);
        else if (v.level > it->level) *it = v;
    }
    return out;
}

// An unknown name yields a default-constructed variable rather than an error, and BuffDesc prints
// that as it is.
BuffInfo::ExpressionVariable BuffInfo::ExpressionInfo::GetVariable(const std::string& name, int32_t rLevel) const {
    auto all = GetVariables(rLevel);
    if (all)
        for (const ExpressionVariable& v : *all)
            if (v.name == name) return v;
    return {};
}

// ---- effect and trigger rows ----

const std::shared_ptr<BuffInfo::BuffEffect>& BuffInfo::BuffEffect::empty() {
    // Built on the first call and shared by all callers, so a change made through the pointer
    // would be seen everywhere.
    static const std::shared_ptr<BuffEffect> row = [] {
        auto e = std::make_shared<BuffEffect>();
        e->Normalize();
        return e;
    }();
    return row;
}

// The derived fields are snapshots, so this must run again after type, flag or paramss changes.
void BuffInfo::BuffEffect::Normalize() {
    if (static_cast<int32_t>(type) > 30 || static_cast<int32_t>(type) < 0) type = EffectTypes::Unknow;
    if (static_cast<int32_t>(flag) > 4 || static_cast<int32_t>(flag) < 0) flag = EffectFlags::Unknow;
    isEmpty = type == EffectTypes::Unknow;
    const auto t = static_cast<int32_t>(type);
    specialTrigger = (t >= 7 && t <= 12) || t == 18;
    // Pads a short list with zeros and keeps a longer one whole. The reads of p[0] to p[5] below
    // need MAX_EFFECT_PARAM_COUNT to be at least 6.
    if (!paramss) paramss.emplace(MAX_EFFECT_PARAM_COUNT, 0.0);
    else if (paramss->size() < MAX_EFFECT_PARAM_COUNT) paramss->resize(MAX_EFFECT_PARAM_COUNT, 0.0);
    if (!coefficientGrow) coefficientGrow.emplace();
    const auto& p = *paramss;
    param0 = p[0];
    param1 = p[1];
    param2 = p[2];
    param3 = p[3];
    param4 = p[4];
    param5 = p[5];
}

// Normalize has to come first: it validates the type tested below and guarantees the list that
// `state` writes into.
void BuffInfo::BuffEffect::Initialize() {
    Normalize();
    // State names in the text parameters become state IDs.
    auto state = [&](int32_t i, double& param, bool alsoList) {
        const std::string name = GetString(i);
        // Without a name, the numeric parameter from the row stays in force.
        if (name.empty()) return;
        param = action::CreatureStateInfo::NameToID(name);
        if (alsoList) (*paramss)[static_cast<std::size_t>(i)] = param;
    };
    if (type == EffectTypes::SwitchMorph || type == EffectTypes::Freez) {
        state(0, param0, true);
        state(1, param1, true);
    } else if (type == EffectTypes::ForceState) {
        // Only param0 receives the ID here; paramss keeps its own number.
        state(0, param0, false);
    }
    expression.Instance();
}

std::string BuffInfo::BuffEffect::GetString(int32_t i) const { return TextAt(sparamss, i); }

const std::shared_ptr<BuffInfo::BuffTrigger>& BuffInfo::BuffTrigger::normal() {
    static const std::shared_ptr<BuffTrigger> row = [] {
        auto t = std::make_shared<BuffTrigger>();
        t->Normalize();
        return t;
    }();
    return row;
}

void BuffInfo::BuffTrigger::Normalize() {
    if (static_cast<int32_t>(type) > 26 || static_cast<int32_t>(type) < 0) type = BuffTriggerTypes::Normal;
    isNormal = type == BuffTriggerTypes::Normal;
    // Zero is replaced by 1 here and in the two counts below, so zero cannot serve to switch a
    // trigger off. Negative values pass through.
    if (chance == 0) chance = 1;
    if (triggerCount == 0) triggerCount = 1;
    if (followTriggerCount == 0) followTriggerCount = 1;
    if (!paramss) paramss.emplace(MAX_TRIGGER_PARAM_COUNT, 0.0);
    else if (paramss->size() < MAX_TRIGGER_PARAM_COUNT) paramss->resize(MAX_TRIGGER_PARAM_COUNT, 0.0);
    auto& p = *paramss;
    if (type == BuffTriggerTypes::TotalDamage) {
        // Steps ascending, unset (zero or negative) steps last; slot 6 is put back as it was.
        const double kept = p[6];
        // Non-positive values compare equal and the sort is stable, so this zero stays last and
        // restoring slot 6 overwrites no step. Steps 300, 0, 100 become 100, 300, 0.
        p[6] = 0;
        std::stable_sort(p.begin(), p.begin() + 7, [](double a, double b) {
            if ((a > 0) != (b > 0)) return a > 0;
            return a > 0 && a < b;
        });
        p[6] = kept;
    } else if (type == BuffTriggerTypes::ElementDamage) {
        // Derived from slot 3, so 250 there gives 0.25. It must precede the copies below for
        // param6 to pick it up.
        p[6] = p[3] * 0.001;
    }
    param0 = p[0];
    param1 = p[1];
    param2 = p[2];
    param3 = p[3];
    param4 = p[4];
    param5 = p[5];
    param6 = p[6];
}

void BuffInfo::BuffTrigger::Initialize() {
    Normalize();
    // param1 is only filled by Normalize, so the check follows it. The row is kept unchanged.
    if (type == BuffTriggerTypes::PercentDamage && param1 <= 0)
        core::Logger::LogWarning("BuffTrigger::Initialize: a PercentDamage trigger with threshold {0} never fires",
                                 param1);
    expression.Instance();
}

std::string BuffInfo::BuffTrigger::GetString(int32_t i) const { return TextAt(sparamss, i); }

// ---- the record ----

void BuffInfo::Initialize() {
    if (buffEffects.size() > static_cast<std::size_t>(MAX_BUFF_EFFECT_COUNT)) {
        core::Logger::LogWarning("BuffEffect::Initialize: Too many buff effects.... Buff: {0}, count: {1}, limit: {2}",
                                 ID, buffEffects.size(), MAX_BUFF_EFFECT_COUNT);
        buffEffects.resize(MAX_BUFF_EFFECT_COUNT);
    }
    auto byFrame = [](const auto& a, const auto& b) { return a.startFrame < b.startFrame; };
    // Stable sorting keeps entries with the same start frame in their listed order.
    std::stable_sort(effects.begin(), effects.end(), byFrame);
    std::stable_sort(endEffects.begin(), endEffects.end(), byFrame);
    std::stable_sort(followEffects.begin(), followEffects.end(), byFrame);

    for (auto& e : buffEffects) {
        // A fresh row rather than the shared empty() one, because Initialize modifies it. After
        // this loop the rows can be dereferenced without null checks.
        if (!e) e = std::make_shared<BuffEffect>();
        e->Initialize();
    }
    if (trigger) trigger->Initialize();
    if (destoryTrigger) destoryTrigger->Initialize();
    if (trigger && trigger->useExpression && trigger->expression.failed())
        core::Logger::LogError(
            "BuffInfo::Initialize: buff {0}: the trigger condition [{1}] does not parse; the trigger never fires", ID,
            trigger->expression.body);

    const auto t = triggerRow().type;
    resetFields =
        t != BuffTriggerTypes::TargetHealth && t != BuffTriggerTypes::TargetRage && t != BuffTriggerTypes::TargetField;

    name.clear();
    desc.clear();
    // Must be cleared before BuffDesc(1) below, which would otherwise return text cached by an
    // earlier Initialize.
    m_cachedDesc.clear();
    auto text = textID < 1 ? nullptr : boot::ConfigManager::Get<boot::ConfigText>(textID);
    if (text) {
        name = (*text)[0];
        desc = (*text)[1];
        // Text without a brace has nothing to fill in. Otherwise this call also leaves duration
        // and delay computed for level 1.
        if (!desc.empty() && desc.find('{') != std::string::npos) desc = BuffDesc(1);
    } else if (GamePlaying()) {
        core::Logger::LogWarning("BuffInfo::Initialize: Buff <b>[{0}]</b> has invalid textID <b>[{1}]</b>", ID, textID);
    }
}

BuffInfo& BuffInfo::CalcLevel(int32_t rLevel) {
    // Cleared first because FindGrow writes nothing when no row fits, and the previous level's
    // values would remain.
    duration.ClearGrow();
    delay.ClearGrow();
    Grow::FindGrow(durations, rLevel, duration.currentGrow);
    Grow::FindGrow(delays, rLevel, delay.currentGrow);
    return *this;
}

// Placeholders are turned into numbered slots, then formatted. In "{0}s, {trigger_dmg}", slot 0 is
// the duration; trigger_dmg becomes 1, giving "{0}s, {1}", with the variable's text stored as
// values[1].
std::string BuffInfo::BuffDesc(int32_t rLevel) {
    // A cache hit skips CalcLevel, so duration and delay keep the level they had.
    if (auto it = m_cachedDesc.find(rLevel); it != m_cachedDesc.end()) return it->second;

    CalcLevel(rLevel);
    std::vector<std::string> values{duration.ShowString()};
    std::string text = boot::ConfigText::GetDefalutString(textID, 1);

    // The record a placeholder names stays current for the placeholders after it.
    std::shared_ptr<BuffInfo> named;
    auto current = [&]() -> BuffInfo& { return named ? *named : *this; };
    auto select = [&](std::string_view id) {
        if (id.empty()) return;
        // An ID that finds no record leaves the current one selected.
        if (auto other = boot::ConfigManager::Get<BuffInfo>(ToInt(id))) {
            named = other.get() == this ? nullptr : other;
            current().CalcLevel(rLevel);
        }
    };
    // Runs `pattern` from the start of the text until it no longer matches; each match's text
    // becomes the index of the value `value` gives. `value` returns false to stop the pass.
    auto pass = [&](const char* pattern, const auto& value) {
        const util::Regex re(pattern);
        for (int round = 0;; ++round) {
            auto all = re.Matches(text);
            if (all.empty()) return;
            if (round == kMaxPlaceholderRounds) {
                core::Logger::LogWarning("BuffInfo::BuffDesc: Buff [{0}] stops replacing [{1}] after {2} rounds", ID,
                                         pattern, kMaxPlaceholderRounds);
                return;
            }
            const util::Regex::Match& m = all.front();
            const std::string whole(m.groups[0]);
            std::string v;
            const bool go = value(m, v);
            // The index is the size before push_back, so the two steps must stay in this order.
            ReplaceAll(text, whole, std::to_string(values.size()));
            values.push_back(std::move(v));
            if (!go) return;
        }
    };

    pass("trigger_([a-z|0-9]*)_?([0-9]*)", [&](const util::Regex::Match& m, std::string& v) {
        select(m.groups[2]);
        const BuffInfo& r = current();
        v = r.triggerRow().expression.GetVariable(std::string(m.groups[1]), rLevel).ToString();
        return true;
    });
    // "type0_1_25" reads text parameter 1 of effect 0 in record 25. This pass must precede the
    // last one, whose pattern would match the "0_1" inside it.
    pass("type([0-9])_([0-9])_?([0-9]*)", [&](const util::Regex::Match& m, std::string& v) {
        select(m.groups[3]);
        const BuffInfo& r = current();
        if (r.buffEffects.empty()) {
            v = "--";
            return false;
        }
        const auto& row = r.buffEffects[ClampIndex(ToInt(m.groups[1]), r.buffEffects.size())];
        const std::size_t count = row->sparamss ? row->sparamss->size() : 0;
        v = count ? row->GetString(ClampIndex(ToInt(m.groups[2]), count)) : std::string();
        return true;
    });
    // "0_dmg_25" reads variable dmg from the expression of effect 0 in record 25. An effect index
    // past the end uses the last row.
    pass("([0-9])_([a-z|0-9]*)?_?([0-9]*)", [&](const util::Regex::Match& m, std::string& v) {
        select(m.groups[3]);
        const BuffInfo& r = current();
        if (r.buffEffects.empty()) {
            v = "--";
            return true;
        }
        const auto& row = r.buffEffects[ClampIndex(ToInt(m.groups[1]), r.buffEffects.size())];
        v = row->expression.GetVariable(std::string(m.groups[2]), rLevel).ToString();
        return true;
    });

    std::vector<util::FormatArg> args(values.begin(), values.end());
    std::string out = util::FormatFunctions::FormatArray(text, std::span<const util::FormatArg>(args));
    m_cachedDesc[rLevel] = out;
    return out;
}

// Appends without clearing, so one list can collect from several records; duplicates and empty
// names are kept.
std::vector<std::string>& BuffInfo::GetAllAssets(std::vector<std::string>& list) const {
    for (const auto& e : effects) list.push_back(e.effect);
    for (const auto& e : endEffects) list.push_back(e.effect);
    return list;
}

}  // namespace combat
