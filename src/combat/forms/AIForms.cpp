// The AI configuration records: target locks, strategies, conditions and behaviours.
#include "combat/action/AIConfig.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/forms/FormHelpers.h"
#include "core/Logger.h"

namespace configxml::forms {

namespace {

using action::AIConfig;

std::optional<std::string> WriteLock(const AIConfig::LockEnermyInfo& l, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + A("distance", std::to_string(l.distance)) +
           A("lockRate", std::to_string(l.lockRate)) + "/>";
}
bool ReadLock(const ReadContext&, AIConfig::LockEnermyInfo& l, std::string_view str, std::string_view,
              std::string_view) {
    // The record is reset first, so nothing it held before the read survives when an attribute is
    // missing.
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
    // A repeatTimes of -1 is left out of the text, and ReadSingle puts -1 back when the attribute
    // is missing. The two must agree on that number. The cast relies on the field being an
    // int32_t.
    o.skip = [](const FieldDesc& f, const void* v) {
        return f.name == "repeatTimes" && *static_cast<const int32_t*>(v) == -1;
    };
    return SpacedWalk(s, node, depth, o);
}
bool ReadSingle(const ReadContext& ctx, AIConfig::SingleAIStratergy& s, std::string_view str, std::string_view sub,
                std::string_view) {
    s = {};
    for (const FieldDesc& f : TypeOf<AIConfig::SingleAIStratergy>().fields) {
        // Only this field gets its missing value here: without the attribute it becomes -1, while
        // repeatTimes="3" takes the ordinary field path below and gives 3.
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
    // A missing or empty parameter list is logged, but the element is still written, just without
    // its parameter. Testing this first also keeps the [0] below within bounds.
    if (!c.paramers || c.paramers->empty()) {
        core::Logger::LogError("conditionType = {0}的参数长度不正确", core::EnumToString(c.conditionType));
    } else if (auto name = AIConfig::AICondition::SlotName(c.conditionType); !name.empty()) {
        // Only the first parameter is written, under a name that depends on the condition type. A
        // type with an empty slot name writes none.
        params = P(name, std::to_string((*c.paramers)[0]));
    }
    return Indent(depth) + "<" + Q(node) + " conditionType=\"" + core::EnumToString(c.conditionType) + "\" " + params +
           "/>";
}
bool ReadAICondition(const ReadContext&, AIConfig::AICondition& c, std::string_view str, std::string_view,
                     std::string_view) {
    c = {};
    // The type has to be read before the parameter, because SlotName picks the attribute to look
    // for from it.
    ReadTypeAnyCase(str, "conditionType", c.conditionType);
    // One zero slot is created even for types without a named parameter, so a record that was read
    // never triggers the length error in WriteAICondition.
    c.paramers.emplace(1, 0);
    if (auto name = AIConfig::AICondition::SlotName(c.conditionType); !name.empty())
        CEM::Attr(str, name, (*c.paramers)[0]);
    return true;
}

std::optional<std::string> WriteAIBehaviour(const AIConfig::AIBehaviour& b, std::string_view node, int depth) {
    std::string head = Indent(depth) + "<" + Q(node) + " behaviourType=\"" + core::EnumToString(b.behaviourType) +
                       "\" state=\"" + S(b.state) + "\" ";
    // A behaviour is written with either loopDuraction or group, never both. The branch relies on
    // IsLoop being true only when the list exists and has at least one value, since it is
    // dereferenced and its last comma is popped.
    if (b.IsLoop()) {
        std::string loop;
        // The values 3 and 5 build "3,5,", and dropping the last character leaves "3,5".
        for (int32_t v : *b.loopDuraction) loop += std::to_string(v) + ",";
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
    // The list is set only when the attribute is present; otherwise it keeps the state from the
    // reset above.
    if (auto m = text::FindAttribute(str, "loopDuraction")) {
        std::vector<int32_t> values;
        std::string_view v = m->value;
        std::size_t i = 0;
        // For "3,5" the first pass finds the comma at 1 and parses "3", then i becomes 2 and the
        // last pass parses "5" and stops. At least one piece is parsed whatever the text, so the
        // stored list is never empty.
        while (true) {
            std::size_t comma = v.find(',', i);
            values.push_back(parse::Parse<int32_t>(
                v.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i)));
            if (comma == std::string_view::npos) break;
            i = comma + 1;
        }
        b.loopDuraction = std::move(values);
    }
    CEM::Attr(str, "group", b.group);
    return true;
}

}  // namespace

// Each record type is tied to one writer and one reader. An attribute renamed or added in one of
// the pair needs the same change in the other, or written records will not read back the same.
void RegisterAIForms() {
    RegisterForm<AIConfig::LockEnermyInfo, WriteLock, ReadLock>();
    RegisterForm<AIConfig::AIStratergy, WriteStrategy, ReadFieldByField<AIConfig::AIStratergy>>();
    RegisterForm<AIConfig::SingleAIStratergy, WriteSingle, ReadSingle>();
    RegisterForm<AIConfig::AICondition, WriteAICondition, ReadAICondition>();
    RegisterForm<AIConfig::AIBehaviour, WriteAIBehaviour, ReadAIBehaviour>();
}

}  // namespace configxml::forms
