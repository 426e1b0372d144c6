// Transition conditions and transitions.
#include "combat/action/TransitionInfo.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using action::TransitionInfo;

// GetModeString(true) goes between the other attributes as it is, so the text it returns has to
// bring its own attribute name and quotes.
std::optional<std::string> WriteCondition(const TransitionInfo::Condition& c, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + " type=\"" + S(c.param) + "\" value=\"" + S(c.threshold) + "\" " +
           c.GetModeString(true) + "/>";
}

bool ReadCondition(const ReadContext&, TransitionInfo::Condition& c, std::string_view str, std::string_view,
                   std::string_view) {
    c = TransitionInfo::Condition{};
    // Set before the attributes are read, so a node without a "mode" attribute compares by Equals.
    c.mode = action::ConditionMode::Equals;
    CEM::RawAttr(str, "type", c.param);
    CEM::RawAttr(str, "value", c.threshold);
    if (auto m = text::FindAttribute(str, "mode"))
        c.mode = TransitionInfo::Condition::ParseMode(text::Unescape(m->value));
    return true;
}

// Writes the ID by hand and leaves the tag open, because FieldWalk takes over the head and
// continues the node from there.
std::optional<std::string> WriteTransition(const TransitionInfo::Transition& t, std::string_view node, int depth) {
    std::string head = Indent(depth) + "<" + Q(node) + " ID=\"" + std::to_string(t.ID) + "\"";
    return CEM::FieldWalk(TypeOf<TransitionInfo::Transition>(), &t, std::move(head), node, depth, FieldWalkOptions{});
}

bool ReadTransition(const ReadContext& ctx, TransitionInfo::Transition& t, std::string_view str, std::string_view sub,
                    std::string_view) {
    // Starts again from the defaults, so nothing the object held before is mixed into the fields
    // read from this node.
    t = TransitionInfo::Transition{};
    CEM::ReadFields(ctx, TypeOf<TransitionInfo::Transition>(), &t, str, sub, false);
    return true;
}

}  // namespace

void RegisterCoreForms() {
    // The write and read functions are template arguments, so each pair has to match the record
    // type named first.
    RegisterForm<TransitionInfo::Condition, WriteCondition, ReadCondition>();
    RegisterForm<TransitionInfo::Transition, WriteTransition, ReadTransition>();
}

}  // namespace configxml::forms
