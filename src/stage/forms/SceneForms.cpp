// Scene events with their typed conditions and behaviours, frame-event items and monster
// attribute rows.
#include "config_xml/forms/FormHelpers.h"
#include "stage/SceneEventInfo.h"
#include "stage/forms/StageForms.h"

namespace configxml::forms {

namespace {

using stage::MonsterAttriubuteInfo;
using stage::SceneEventInfo;
using stage::SceneFrameEventInfo;

// Gives 0 for an absent array as well as for an index past its end, so callers need no check of
// their own.
int32_t Slot(const std::optional<std::vector<int32_t>>& p, std::size_t i) { return p && i < p->size() ? (*p)[i] : 0; }

std::optional<std::string> WriteEvent(const SceneEventInfo::SceneEvent& e, std::string_view node, int depth) {
    return SpacedWalk(e, node, depth);
}

// The attribute names depend on the type, which is why the generic walk is not used. If a row
// names two integers and the parameters are {5}, the output holds 5 and 0; values beyond the row's
// names are not written. A type without a row is written with its type alone.
std::optional<std::string> WriteBehaviour(const SceneEventInfo::SceneBehaviour& b, std::string_view node, int depth) {
    std::string params;
    if (const auto* row = SceneEventInfo::BehaviourRow(b.sceneBehaviorType)) {
        // Missing slots are written as 0, so a short array cannot read past its end.
        for (std::size_t i = 0; i < row->ints.size(); ++i)
            params += P(row->ints[i], std::to_string(Slot(b.parameters, i)));
        if (!row->vec.empty()) params += P(row->vec, CEM::Plain(b.vecParam));
        if (!row->str.empty()) params += P(row->str, S(b.strParam));
    }
    return Indent(depth) + "<" + Q(node) + " sceneBehaviorType=\"" + core::EnumToString(b.sceneBehaviorType) + "\" " +
           params + " />";
}

// Works like WriteBehaviour, but a condition has no vector member, so a vector name in its row is
// ignored here and in ReadCondition.
std::optional<std::string> WriteCondition(const SceneEventInfo::SceneCondition& c, std::string_view node, int depth) {
    std::string params;
    if (const auto* row = SceneEventInfo::ConditionRow(c.sceneEventType)) {
        for (std::size_t i = 0; i < row->ints.size(); ++i)
            params += P(row->ints[i], std::to_string(Slot(c.parameters, i)));
        if (!row->str.empty()) params += P(row->str, S(c.strParam));
    }
    return Indent(depth) + "<" + Q(node) + " sceneEventType=\"" + core::EnumToString(c.sceneEventType) + "\" " +
           params + "/>";
}

// Allocates one zero per name before reading, so slot i belongs to names[i] just as in the
// writers. Three names start as {0, 0, 0}. A type without integer names leaves the array absent,
// while an absent array written for a type with names reads back as zeros.
void ReadInts(std::string_view str, const std::vector<std::string_view>& names,
              std::optional<core::SmallVector<int32_t>>& out) {
    if (names.empty()) return;
    out.emplace(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) CEM::Attr(str, names[i], (*out)[i]);
}

bool ReadBehaviour(const ReadContext& ctx, SceneEventInfo::SceneBehaviour& b, std::string_view str, std::string_view,
                   std::string_view) {
    // Clears whatever the target held, so no parameters of a previous type survive in a reused
    // record.
    b = {};
    ReadTypeAnyCase(str, "sceneBehaviorType", b.sceneBehaviorType);
    // The type must already be read, because its row decides which attributes to look for. A type
    // without a row still counts as a successful read and keeps only its type.
    const auto* row = SceneEventInfo::BehaviourRow(b.sceneBehaviorType);
    if (!row) return true;
    ReadInts(str, row->ints, b.parameters);
    if (!row->str.empty()) CEM::RawAttr(str, row->str, b.strParam);
    // If the attribute is missing, the vector keeps the default set at the top.
    if (!row->vec.empty())
        if (auto m = text::FindAttribute(str, row->vec)) b.vecParam = CEM::Nested<engine::Vector4>(ctx, m->value);
    return true;
}

bool ReadCondition(const ReadContext&, SceneEventInfo::SceneCondition& c, std::string_view str, std::string_view,
                   std::string_view) {
    c = {};
    ReadTypeAnyCase(str, "sceneEventType", c.sceneEventType);
    const auto* row = SceneEventInfo::ConditionRow(c.sceneEventType);
    if (!row) return true;
    ReadInts(str, row->ints, c.parameters);
    if (!row->str.empty()) CEM::RawAttr(str, row->str, c.strParam);
    return true;
}

std::optional<std::string> WriteFrameItem(const SceneFrameEventInfo::SceneFrameEventItem& e, std::string_view node,
                                          int depth) {
    return SpacedWalk(e, node, depth);
}

// Written by hand, but read back field by field, so the attribute names must stay equal to those
// in MonsterAttriubute::Fields. All nine values are written, zeros included.
std::optional<std::string> WriteMonsterAttr(const MonsterAttriubuteInfo::MonsterAttriubute& a, std::string_view node,
                                            int depth) {
    auto i = [](int32_t v) { return std::to_string(v); };
    // std::to_string would cut a double to six decimals, turning 0.1234567 into 0.123457, so
    // doubles go through their own formatter.
    auto d = [](double v) { return text::FormatDouble(v); };
    return Indent(depth) + "<" + Q(node) + A("level", i(a.level)) + A("health", i(a.health)) +
           A("attack", i(a.attack)) + A("defence", i(a.defence)) + A("critical", d(a.critical)) +
           A("criticalMul", d(a.criticalMul)) + A("resilience", d(a.resilience)) + A("firm", i(a.firm)) +
           A("attackSpeed", d(a.attackSpeed)) + " />";
}

}  // namespace

// Pairs a writer with a reader for each element type. Behaviours and conditions need custom
// readers because their attribute names vary by type; the other three have fixed names and use
// ReadFieldByField.
void RegisterSceneForms() {
    RegisterForm<SceneEventInfo::SceneEvent, WriteEvent, ReadFieldByField<SceneEventInfo::SceneEvent>>();
    RegisterForm<SceneEventInfo::SceneBehaviour, WriteBehaviour, ReadBehaviour>();
    RegisterForm<SceneEventInfo::SceneCondition, WriteCondition, ReadCondition>();
    RegisterForm<SceneFrameEventInfo::SceneFrameEventItem, WriteFrameItem,
                 ReadFieldByField<SceneFrameEventInfo::SceneFrameEventItem>>();
    RegisterForm<MonsterAttriubuteInfo::MonsterAttriubute, WriteMonsterAttr,
                 ReadFieldByField<MonsterAttriubuteInfo::MonsterAttriubute>>();
}

}  // namespace configxml::forms
