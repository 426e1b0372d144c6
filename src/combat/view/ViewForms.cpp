// The XML forms of the presentation's records: camera blends and camera shot keys.
#include "boot/forms/BootForms.h"
#include "combat/view/CameraBlend.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/ViewRegistration.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using view::CameraBlend;
using view::CameraBlendType;
using view::CameraShotInfo;

// A missing or empty curve becomes an open and close tag on one line; otherwise the keys are
// listed one level deeper between the tags.
std::string CurveText(const engine::AnimationCurve* curve, std::string_view node, int depth) {
    if (!curve || curve->keys().empty()) return Indent(depth) + "<" + Q(node) + "></" + Q(node) + ">";
    return Indent(depth) + "<" + Q(node) + ">\r\n" + CEM::ListToXml(curve->keys(), "keys", depth + 1).value_or("") +
           "\r\n" + Indent(depth) + "</" + Q(node) + ">";
}

// Only a Custom blend that has curve keys gets a body. Any other blend is written as a single
// self-closing element with just its type, so a curve held by a non-Custom blend is not saved.
std::optional<std::string> WriteBlend(const CameraBlend& b, std::string_view node, int depth) {
    const std::string type = core::EnumToString(b.blendType);
    if (b.blendType == CameraBlendType::Custom && b.curve && !b.curve->keys().empty())
        return Indent(depth) + "<" + Q(node) + " blendType=\"" + type + "\">\r\n" +
               CurveText(b.curve.get(), "curve", depth + 1) + "\r\n" + Indent(depth) + "</" + Q(node) + ">";
    return Indent(depth) + "<" + Q(node) + " blendType=\"" + type + "\" />";
}

bool ReadBlend(const ReadContext& ctx, CameraBlend& b, std::string_view str, std::string_view, std::string_view) {
    // Starting from the default blend means that a missing, empty or unknown blendType keeps the
    // default type. An unknown name is also logged, but the read still succeeds.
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
        // A Custom blend cannot work without a curve, so it falls back to Cut when neither the
        // text nor the default blend supplied one.
        if (!b.curve) b.blendType = CameraBlendType::Cut;
    }
    return true;
}

// The scalar values become attributes and the blend a child element one level deeper. ReadShot
// looks up the same attribute names, so a name changed or added here has to be matched there.
std::optional<std::string> WriteShot(const CameraShotInfo::ShotState& s, std::string_view node, int depth) {
    return Head(node, depth) + A("time", text::FormatFloat(s.time)) + A("offset", CEM::Plain(s.offset)) +
           A("euler", CEM::Plain(s.euler)) + A("fieldOfView", text::FormatFloat(s.fieldOfView)) +
           A("overrideSmooth", text::FormatFloat(s.overrideSmooth)) + A("forceCut", CEM::Plain(s.forceCut)) +
           A("hideScene", CEM::Plain(s.hideScene)) + A("removeCameraEdge", CEM::Plain(s.removeCameraEdge)) +
           A("hideCombatUI", CEM::Plain(s.hideCombatUI)) + A("maskAsset", S(s.maskAsset)) +
           A("maskDuration", text::FormatFloat(s.maskDuration)) + ">\r\n" +
           CEM::ToXml(s.blend, "blend", depth + 1, false) + "\r\n" + Close(node, depth);
}
bool ReadShot(const ReadContext& ctx, CameraShotInfo::ShotState& s, std::string_view str, std::string_view sub,
              std::string_view) {
    // The whole record is replaced first, so nothing of its earlier content survives; offset and
    // euler keep their constructed values when their attributes are absent.
    s = CameraShotInfo::ShotState(0);
    CEM::Attr(str, "time", s.time);
    if (auto m = text::FindAttribute(str, "offset")) s.offset = CEM::Nested<engine::Vector3>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "euler")) s.euler = CEM::Nested<engine::Vector3>(ctx, m->value);
    CEM::Attr(str, "fieldOfView", s.fieldOfView);
    CEM::Attr(str, "overrideSmooth", s.overrideSmooth);
    CEM::Attr(str, "forceCut", s.forceCut);
    CEM::Attr(str, "hideScene", s.hideScene);
    CEM::Attr(str, "removeCameraEdge", s.removeCameraEdge);
    CEM::Attr(str, "hideCombatUI", s.hideCombatUI);
    CEM::Attr(str, "maskDuration", s.maskDuration);
    CEM::RawAttr(str, "maskAsset", s.maskAsset);
    // The blend is a child element, so it is read from sub, while the attributes above come from
    // str.
    s.blend = CEM::Nested<view::CameraBlend>(ctx, sub, "", "blend");
    return true;
}

}  // namespace

void RegisterViewForms() {
    // Each type is registered with its writer and reader together, since the two must agree on
    // names and layout.
    RegisterForm<CameraBlend, WriteBlend, ReadBlend>();
    RegisterForm<CameraShotInfo::ShotState, WriteShot, ReadShot>();
}

}  // namespace configxml::forms
