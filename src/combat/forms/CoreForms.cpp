// Camera blends, transition conditions and transitions.
#include "combat/action/TransitionInfo.h"
#include "combat/forms/Forms.h"
#include "combat/view/CameraBlend.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using action::TransitionInfo;
using view::CameraBlend;
using view::CameraBlendType;

std::string CurveText(const engine::AnimationCurve* curve, std::string_view node, int depth) {
    if (!curve || curve->keys().empty()) return Indent(depth) + "<" + Q(node) + "></" + Q(node) + ">";
    return Indent(depth) + "<" + Q(node) + ">\r\n" + CEM::ListToXml(curve->keys(), "keys", depth + 1).value_or("") +
           "\r\n" + Indent(depth) + "</" + Q(node) + ">";
}

std::optional<std::string> WriteBlend(const CameraBlend& b, std::string_view node, int depth) {
    const std::string type = core::EnumToString(b.blendType);
    if (b.blendType == CameraBlendType::Custom && b.curve && !b.curve->keys().empty())
        return Indent(depth) + "<" + Q(node) + " blendType=\"" + type + "\">\r\n" +
               CurveText(b.curve.get(), "curve", depth + 1) + "\r\n" + Indent(depth) + "</" + Q(node) + ">";
    return Indent(depth) + "<" + Q(node) + " blendType=\"" + type + "\" />";
}

bool ReadBlend(const ReadContext& ctx, CameraBlend& b, std::string_view str, std::string_view, std::string_view) {
    b = CameraBlend::defaultBlend();
    if (auto m = text::FindAttribute(str, "blendType")) {
        std::string s = text::Unescape(m->value);
        if (!s.empty()) {
            if (auto v = ParseEnumText<CameraBlendType>(s, true)) b.blendType = *v;
            else parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type CameraBlendType");
        }
    }
    if (b.blendType == CameraBlendType::Custom) {
        if (auto m = text::FindElement(str, "curve", text::ElementForm::Plain))
            b.curve = CEM::Nested<std::shared_ptr<engine::AnimationCurve>>(ctx, m->text, m->content, "curve");
        if (!b.curve) b.blendType = CameraBlendType::Cut;
    }
    return true;
}

std::optional<std::string> WriteCondition(const TransitionInfo::Condition& c, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + " type=\"" + S(c.param) + "\" value=\"" + S(c.threshold) + "\" " +
           c.GetModeString(true) + "/>";
}

bool ReadCondition(const ReadContext&, TransitionInfo::Condition& c, std::string_view str, std::string_view,
                   std::string_view) {
    c = TransitionInfo::Condition{};
    c.mode = action::ConditionMode::Equals;
    CEM::RawAttr(str, "type", c.param);
    CEM::RawAttr(str, "value", c.threshold);
    if (auto m = text::FindAttribute(str, "mode"))
        c.mode = TransitionInfo::Condition::ParseMode(text::Unescape(m->value));
    return true;
}

std::optional<std::string> WriteTransition(const TransitionInfo::Transition& t, std::string_view node, int depth) {
    std::string head = Indent(depth) + "<" + Q(node) + " ID=\"" + std::to_string(t.ID) + "\"";
    return CEM::FieldWalk(TypeOf<TransitionInfo::Transition>(), &t, std::move(head), node, depth, FieldWalkOptions{});
}

bool ReadTransition(const ReadContext& ctx, TransitionInfo::Transition& t, std::string_view str, std::string_view sub,
                    std::string_view) {
    t = TransitionInfo::Transition{};
    CEM::ReadFields(ctx, TypeOf<TransitionInfo::Transition>(), &t, str, sub, false);
    return true;
}

}  // namespace

void RegisterCoreForms() {
    RegisterForm<CameraBlend, WriteBlend, ReadBlend>();
    RegisterForm<TransitionInfo::Condition, WriteCondition, ReadCondition>();
    RegisterForm<TransitionInfo::Transition, WriteTransition, ReadTransition>();
}

}  // namespace configxml::forms
