// Flying-effect sections, weapons and weapon levels, hit reactions, creature states, camera shot
// keys, state overrides and the combat constants' texts.
#include "boot/forms/Forms.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/WeaponAttribute.h"
#include "combat/action/WeaponInfo.h"
#include "combat/forms/Forms.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/FlyingEffectInfo.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using action::AttackInfo;
using action::CreatureStateInfo;
using action::WeaponInfo;
using SMI = action::StateMachineInfo;
using action::StateOverrideInfo;
using action::WeaponAttribute;
using view::CameraShotInfo;
using view::FlyingEffectInfo;

std::optional<std::string> WriteFlySection(const FlyingEffectInfo::Section& s, std::string_view node, int depth) {
    return WithBox(Head(node, depth) + A("startTime", CEM::Plain(s.startTime)) + A("endTime", CEM::Plain(s.endTime)),
                   s.attackBox, node, depth);
}
bool ReadFlySection(const ReadContext& ctx, FlyingEffectInfo::Section& s, std::string_view str, std::string_view sub,
                    std::string_view) {
    s = FlyingEffectInfo::Section{};
    s.attackBox = BoxFromContent(ctx, sub);
    CEM::Attr(str, "startTime", s.startTime);
    CEM::Attr(str, "endTime", s.endTime);
    return true;
}

// ---- weapons ----

std::optional<std::string> WriteSingleWeapon(const WeaponInfo::SingleWeapon& w, std::string_view node, int depth) {
    return Head(node, depth) + A("index", I(w.index)) + A("model", S(w.model)) + A("bindID", I(w.bindID)) +
           A("effects", S(w.effects)) + "/>";
}
bool ReadSingleWeapon(const ReadContext&, WeaponInfo::SingleWeapon& w, std::string_view str, std::string_view,
                      std::string_view) {
    w = {};
    CEM::Attr(str, "index", w.index);
    CEM::RawAttr(str, "model", w.model);
    CEM::Attr(str, "bindID", w.bindID);
    CEM::RawAttr(str, "effects", w.effects);
    return true;
}

std::optional<std::string> WriteWeapon(const WeaponInfo::Weapon& w, std::string_view node, int depth) {
    FieldWalkOptions o;
    o.skipID = false;
    o.skipFalseBool = false;
    o.attributeAtDepthOne = true;
    return CEM::FieldWalk(TypeOf<WeaponInfo::Weapon>(), &w, Head(node, depth) + " ", node, depth, o);
}

std::optional<std::string> WritePassive(const AttackInfo::PassiveTransition& p, std::string_view node, int depth) {
    return Head(node, depth) + A("fromGroup", I(p.fromGroup)) + A("toState", S(p.toState)) +
           A("toToughState", S(p.toToughState)) + " />";
}
bool ReadPassive(const ReadContext&, AttackInfo::PassiveTransition& p, std::string_view str, std::string_view,
                 std::string_view) {
    p = {};
    CEM::Attr(str, "fromGroup", p.fromGroup);
    CEM::RawAttr(str, "toState", p.toState);
    CEM::RawAttr(str, "toToughState", p.toToughState);
    return true;
}

std::optional<std::string> WriteStateInfo(const CreatureStateInfo::StateInfo& s, std::string_view node, int depth) {
    if (s.isEmpty()) return std::nullopt;
    return Head(node, depth) + A("ID", I(s.ID)) + A("name", S(s.name)) + " />";
}
bool ReadStateInfo(const ReadContext&, CreatureStateInfo::StateInfo& s, std::string_view str, std::string_view,
                   std::string_view) {
    s = {};
    CEM::Attr(str, "ID", s.ID);
    CEM::RawAttr(str, "name", s.name);
    return true;
}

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
    s.blend = CEM::Nested<view::CameraBlend>(ctx, sub, "", "blend");
    return true;
}

std::optional<std::string> WriteLevelInfo(const WeaponAttribute::LevelInfo& l, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + " id=\"" + std::to_string(l.id) + "\"  type=\"" + std::to_string(l.type) +
           "\"  value=\"" + text::FormatFloat(l.value) + "\" />";
}
bool ReadLevelInfo(const ReadContext&, WeaponAttribute::LevelInfo& l, std::string_view str, std::string_view,
                   std::string_view) {
    CEM::Attr(str, "id", l.id);
    CEM::Attr(str, "type", l.type);
    CEM::Attr(str, "value", l.value);
    return true;
}

std::optional<std::string> WriteOverride(const StateOverrideInfo::StateOverride& o, std::string_view node, int depth) {
    FieldWalkOptions opt;
    opt.skipID = false;
    opt.skipDunder = true;
    return CEM::FieldWalk(TypeOf<StateOverrideInfo::StateOverride>(), &o, Indent(depth) + "<" + Q(node), node, depth,
                          opt);
}
bool ReadOverride(const ReadContext& ctx, StateOverrideInfo::StateOverride& o, std::string_view str,
                  std::string_view sub, std::string_view) {
    CEM::ReadFields(ctx, TypeOf<StateOverrideInfo::StateOverride>(), &o, str, sub, true);
    // The originals are copies of the overrides as read, never what the text held.
    std::vector<std::shared_ptr<SMI::StateDetail>> origin;
    if (o.overrides)
        for (const auto& d : *o.overrides) origin.push_back(d ? d->Clone() : nullptr);
    o.originOverrides = std::move(origin);
    return true;
}

}  // namespace

void RegisterActionForms() {
    RegisterForm<FlyingEffectInfo::Section, WriteFlySection, ReadFlySection>();
    RegisterForm<WeaponInfo::Weapon, WriteWeapon, ReadFieldByField<WeaponInfo::Weapon>>();
    RegisterForm<WeaponInfo::SingleWeapon, WriteSingleWeapon, ReadSingleWeapon>();
    RegisterForm<AttackInfo::PassiveTransition, WritePassive, ReadPassive>();
    RegisterForm<CreatureStateInfo::StateInfo, WriteStateInfo, ReadStateInfo>();
    RegisterForm<CameraShotInfo::ShotState, WriteShot, ReadShot>();
    RegisterForm<WeaponAttribute::WeaponLevel, WriteAllFields<WeaponAttribute::WeaponLevel>,
                 ReadFieldByField<WeaponAttribute::WeaponLevel>>();
    RegisterForm<WeaponAttribute::LevelInfo, WriteLevelInfo, ReadLevelInfo>();
    RegisterForm<StateOverrideInfo::StateOverride, WriteOverride, ReadOverride>();
    RegisterReader<action::CombatConfig::ShowText, ReadFieldByField<action::CombatConfig::ShowText>>();
}

}  // namespace configxml::forms
