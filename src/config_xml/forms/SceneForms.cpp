// Scene events with their typed conditions and behaviours, frame-event items, monster
// attribute rows and the AI configuration records.
#include "combat/action/AIConfig.h"
#include "config_xml/forms/FormHelpers.h"
#include "config_xml/forms/Forms.h"
#include "core/Logger.h"
#include "stage/SceneEventInfo.h"

namespace configxml::forms {

namespace {

using action::AIConfig;
using stage::MonsterAttriubuteInfo;
using stage::SceneEventInfo;
using stage::SceneFrameEventInfo;

// "<node " and the walk without hidden fields, ID and false booleans.
template <class T>
std::string SpacedWalk(const T& obj, std::string_view node, int depth, FieldWalkOptions o = {}) {
    // The head ends in a space because the fields follow it directly. The default options suit
    // callers with nothing special to leave out; WriteSingle passes its own to drop one more
    // field.
    return CEM::FieldWalk(TypeOf<T>(), &obj, Indent(depth) + "<" + Q(node) + " ", node, depth, o);
}

// The space follows the pair, unlike in A, where it leads. Calls can therefore be joined as they
// are, but the text before the first one must already end in a space: slots a and b holding 1 and
// 2 give a="1" b="2" plus a trailing space.
std::string P(std::string_view name, const std::string& value) { return Q(name) + "=\"" + value + "\" "; }

// Absence is tested before the size, so an array that was never set is not dereferenced. With p
// holding only 7, slot 0 gives 7 and slot 1 gives 0.
int32_t Slot(const std::optional<std::vector<int32_t>>& p, std::size_t i) { return p && i < p->size() ? (*p)[i] : 0; }

std::optional<std::string> WriteEvent(const SceneEventInfo::SceneEvent& e, std::string_view node, int depth) {
    return SpacedWalk(e, node, depth);
}

// The row for the behaviour type decides which attributes exist and what they are called;
// ReadBehaviour looks up the same row, so both directions agree on the names. A type without a row
// is written with its type attribute alone.
std::optional<std::string> WriteBehaviour(const SceneEventInfo::SceneBehaviour& b, std::string_view node, int depth) {
    std::string params;
    if (const auto* row = SceneEventInfo::BehaviourRow(b.sceneBehaviorType)) {
        // Missing slots are written as 0, so a short array cannot read past its end.
        for (std::size_t i = 0; i < row->ints.size(); ++i) params += P(row->ints[i], std::to_string(Slot(b.parameters, i)));
        // An empty name in the row means this type does not use the slot. Without the test the
        // output would hold a value with no attribute name.
        if (!row->vec.empty()) params += P(row->vec, CEM::Plain(b.vecParam));
        if (!row->str.empty()) params += P(row->str, S(b.strParam));
    }
    // Two spaces precede the closing slash here, one after the last attribute and one from the
    // ending itself. WriteCondition ends with a single space, so the two endings are not
    // interchangeable if the text must stay the same.
    return Indent(depth) + "<" + Q(node) + " sceneBehaviorType=\"" + core::EnumToString(b.sceneBehaviorType) + "\" " +
           params + " />";
}

// Works like WriteBehaviour with the condition table, but its rows are used for integers and one
// string only, with no vector.
std::optional<std::string> WriteCondition(const SceneEventInfo::SceneCondition& c, std::string_view node, int depth) {
    std::string params;
    if (const auto* row = SceneEventInfo::ConditionRow(c.sceneEventType)) {
        for (std::size_t i = 0; i < row->ints.size(); ++i) params += P(row->ints[i], std::to_string(Slot(c.parameters, i)));
        if (!row->str.empty()) params += P(row->str, S(c.strParam));
    }
    return Indent(depth) + "<" + Q(node) + " sceneEventType=\"" + core::EnumToString(c.sceneEventType) + "\" " + params +
           "/>";
}

template <class E>
void ReadTypeAnyCase(std::string_view str, std::string_view name, E& out) {
    // A missing attribute returns before out is touched, so callers reset their record first and
    // the type then keeps its default value.
    auto m = text::FindAttribute(str, name);
    if (!m) return;
    std::string s = text::Unescape(m->value);
    // An empty attribute counts as missing and is not logged as an unknown name.
    if (s.empty()) return;
    if (auto v = ParseEnumText<E>(s, true)) out = *v;
    else {
        parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type " + std::string(core::EnumTypeName<E>()));
        // The value is overwritten as well as logged, so an unknown name cannot leave an earlier
        // type in place when the row is looked up next.
        out = E{};
    }
}

// Position links names to values: names[i] fills slot i, the order in which the writers fetch them
// through Slot. With names a and b, the text a="3" b="5" gives 3 and 5.
void ReadInts(std::string_view str, const std::vector<std::string_view>& names, std::optional<std::vector<int32_t>>& out) {
    // A type without integer slots leaves the array absent rather than present and empty.
    if (names.empty()) return;
    // The array gets its full size before the loop, since each attribute is read straight into its
    // element.
    out.emplace(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) CEM::Attr(str, names[i], (*out)[i]);
}

bool ReadBehaviour(const ReadContext& ctx, SceneEventInfo::SceneBehaviour& b, std::string_view str, std::string_view,
                   std::string_view) {
    // Clears parameters, string and vector from an earlier use of the object; the early return
    // below would otherwise leave them beside a new type.
    b = {};
    // The type has to be read first, because it selects the row that names all the other
    // attributes.
    ReadTypeAnyCase(str, "sceneBehaviorType", b.sceneBehaviorType);
    const auto* row = SceneEventInfo::BehaviourRow(b.sceneBehaviorType);
    // A type with no row takes no parameters, so this is a successful read and not a failure.
    if (!row) return true;
    ReadInts(str, row->ints, b.parameters);
    if (!row->str.empty()) CEM::RawAttr(str, row->str, b.strParam);
    if (!row->vec.empty())
        if (auto m = text::FindAttribute(str, row->vec)) b.vecParam = CEM::Nested<engine::Vector4>(ctx, m->value);
    return true;
}

bool ReadCondition(const ReadContext&, SceneEventInfo::SceneCondition& c, std::string_view str, std::string_view,
                   std::string_view) {
    // The reset matters for the same reason as in ReadBehaviour: a type without a row, or without
    // integer slots, never touches the parameters again.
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

std::optional<std::string> WriteMonsterAttr(const MonsterAttriubuteInfo::MonsterAttriubute& a, std::string_view node,
                                            int depth) {
    // Two formatters keep whole numbers and fractions apart; passing a fractional field such as
    // critical to i would cut off its decimals.
    auto i = [](int32_t v) { return std::to_string(v); };
    auto d = [](double v) { return text::FormatDouble(v); };
    return Indent(depth) + "<" + Q(node) + A("level", i(a.level)) + A("health", i(a.health)) + A("attack", i(a.attack)) +
           A("defence", i(a.defence)) + A("critical", d(a.critical)) + A("criticalMul", d(a.criticalMul)) +
           A("resilience", d(a.resilience)) + A("firm", i(a.firm)) + A("attackSpeed", d(a.attackSpeed)) + " />";
}

// ---- AI ----

std::optional<std::string> WriteLock(const AIConfig::LockEnermyInfo& l, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + A("distance", std::to_string(l.distance)) +
           A("lockRate", std::to_string(l.lockRate)) + "/>";
}
bool ReadLock(const ReadContext&, AIConfig::LockEnermyInfo& l, std::string_view str, std::string_view, std::string_view) {
    l = {};
    CEM::Attr(str, "distance", l.distance);
    CEM::Attr(str, "lockRate", l.lockRate);
    return true;
}

std::optional<std::string> WriteStrategy(const AIConfig::AIStratergy& s, std::string_view node, int depth) {
    return SpacedWalk(s, node, depth);
}

std::optional<std::string> WriteSingle(const AIConfig::SingleAIStratergy& s, std::string_view node, int depth) {
    FieldWalkOptions o;
    // A repeatTimes of -1 is expressed by leaving the attribute out, and ReadSingle restores it.
    // The name is tested first, so the cast to int32_t is reached only for that field and not for
    // fields of other types.
    o.skip = [](const FieldDesc& f, const void* v) { return f.name == "repeatTimes" && *static_cast<const int32_t*>(v) == -1; };
    return SpacedWalk(s, node, depth, o);
}
bool ReadSingle(const ReadContext& ctx, AIConfig::SingleAIStratergy& s, std::string_view str, std::string_view sub,
                std::string_view) {
    s = {};
    for (const FieldDesc& f : TypeOf<AIConfig::SingleAIStratergy>().fields) {
        // Absence has to become -1 here, since the reset above does not promise that value. The
        // continue keeps the general field reader from handling the field afterwards; a
        // repeatTimes that is present, even 0, goes through that reader.
        if (f.name == "repeatTimes" && !text::FindAttribute(str, "repeatTimes")) {
            s.repeatTimes = -1;
            continue;
        }
        CEM::ReadField(ctx, f, &s, str, sub);
    }
    return true;
}

std::optional<std::string> WriteAICondition(const AIConfig::AICondition& c, std::string_view node, int depth) {
    std::string params;
    // A condition without parameters is logged but still written, with its type only, so the
    // element is not lost from the output.
    if (!c.paramers || c.paramers->empty()) {
        core::Logger::LogError("conditionType = {0}的参数长度不正确", core::EnumToString(c.conditionType));
    } else if (auto name = AIConfig::AICondition::SlotName(c.conditionType); !name.empty()) {
        // Index 0 is valid because the branch above took the absent and empty cases. Only this
        // first value is written; a type whose slot name is empty writes none.
        params = P(name, std::to_string((*c.paramers)[0]));
    }
    return Indent(depth) + "<" + Q(node) + " conditionType=\"" + core::EnumToString(c.conditionType) + "\" " + params +
           "/>";
}
bool ReadAICondition(const ReadContext&, AIConfig::AICondition& c, std::string_view str, std::string_view,
                     std::string_view) {
    c = {};
    ReadTypeAnyCase(str, "conditionType", c.conditionType);
    // One zero slot is created even for types that have no named parameter. WriteAICondition
    // reports an empty list as an error, so a record read here can be written again without that
    // message.
    c.paramers.emplace(1, 0);
    if (auto name = AIConfig::AICondition::SlotName(c.conditionType); !name.empty()) CEM::Attr(str, name, (*c.paramers)[0]);
    return true;
}

std::optional<std::string> WriteAIBehaviour(const AIConfig::AIBehaviour& b, std::string_view node, int depth) {
    std::string head = Indent(depth) + "<" + Q(node) + " behaviourType=\"" + core::EnumToString(b.behaviourType) +
                       "\" state=\"" + S(b.state) + "\" ";
    // The output carries either the loop list or the group, never both, so the group of a looping
    // behaviour does not survive a write and read.
    if (b.IsLoop()) {
        std::string loop;
        for (int32_t v : *b.loopDuraction) loop += std::to_string(v) + ",";
        // Removes the comma after the last number: 10 and 20 build "10,20," and become "10,20".
        // This needs at least one element, which the branch relies on IsLoop to ensure.
        loop.pop_back();
        return head + "loopDuraction=\"" + loop + "\"/>";
    }
    return head + "group=\"" + std::to_string(b.group) + "\"/>";
}
bool ReadAIBehaviour(const ReadContext&, AIConfig::AIBehaviour& b, std::string_view str, std::string_view,
                     std::string_view) {
    b = {};
    ReadTypeAnyCase(str, "behaviourType", b.behaviourType);
    CEM::RawAttr(str, "state", b.state);
    // The attribute's presence alone creates the list; without it loopDuraction stays absent after
    // the reset.
    if (auto m = text::FindAttribute(str, "loopDuraction")) {
        std::vector<int32_t> values;
        std::string_view v = m->value;
        std::size_t i = 0;
        // Each pass takes the text up to the next comma, and the last piece runs to the end. For
        // "10,20" the comma at 2 yields 10, i becomes 3, and the rest yields 20. The piece is
        // parsed before the exit test, so a list without commas still gives one value, and a
        // trailing comma passes an empty piece to the parser.
        while (true) {
            std::size_t comma = v.find(',', i);
            values.push_back(parse::Parse<int32_t>(v.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i)));
            if (comma == std::string_view::npos) break;
            i = comma + 1;
        }
        b.loopDuraction = std::move(values);
    }
    CEM::Attr(str, "group", b.group);
    return true;
}

}  // namespace

// Each call ties one exact type to its writer and reader. Hand-written pairs share attribute names
// and conventions, such as the missing repeatTimes, so change both halves together.
void RegisterSceneForms() {
    RegisterForm<SceneEventInfo::SceneEvent, WriteEvent, ReadFieldByField<SceneEventInfo::SceneEvent>>();
    RegisterForm<SceneEventInfo::SceneBehaviour, WriteBehaviour, ReadBehaviour>();
    RegisterForm<SceneEventInfo::SceneCondition, WriteCondition, ReadCondition>();
    RegisterForm<SceneFrameEventInfo::SceneFrameEventItem, WriteFrameItem,
                 ReadFieldByField<SceneFrameEventInfo::SceneFrameEventItem>>();
    RegisterForm<MonsterAttriubuteInfo::MonsterAttriubute, WriteMonsterAttr,
                 ReadFieldByField<MonsterAttriubuteInfo::MonsterAttriubute>>();
    RegisterForm<AIConfig::LockEnermyInfo, WriteLock, ReadLock>();
    RegisterForm<AIConfig::AIStratergy, WriteStrategy, ReadFieldByField<AIConfig::AIStratergy>>();
    RegisterForm<AIConfig::SingleAIStratergy, WriteSingle, ReadSingle>();
    RegisterForm<AIConfig::AICondition, WriteAICondition, ReadAICondition>();
    RegisterForm<AIConfig::AIBehaviour, WriteAIBehaviour, ReadAIBehaviour>();
}

}  // namespace configxml::forms
