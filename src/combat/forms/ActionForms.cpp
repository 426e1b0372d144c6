// Weapons and weapon levels, hit reactions, creature states, state overrides, flying-effect sections and the combat
// constants' texts.
#include "boot/forms/BootForms.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/WeaponAttribute.h"
#include "combat/action/WeaponInfo.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using action::AttackInfo;
using action::CreatureStateInfo;
using action::FlyingEffectInfo;
using action::WeaponInfo;
using SMI = action::StateMachineInfo;
using action::StateOverrideInfo;
using action::WeaponAttribute;

// ---- weapons ----

std::optional<std::string> WriteSingleWeapon(const WeaponInfo::SingleWeapon& w, std::string_view node, int depth) {
    // The four attributes are written in a fixed order whatever their values, and ReadSingleWeapon
    // looks for the same four names.
    return Head(node, depth) + A("index", I(w.index)) + A("model", S(w.model)) + A("bindID", I(w.bindID)) +
           A("effects", S(w.effects)) + "/>";
}
bool ReadSingleWeapon(const ReadContext&, WeaponInfo::SingleWeapon& w, std::string_view str, std::string_view,
                      std::string_view) {
    // Starting from a fresh record keeps values of an earlier read from showing through where an
    // attribute is missing.
    w = {};
    CEM::Attr(str, "index", w.index);
    CEM::RawAttr(str, "model", w.model);
    CEM::Attr(str, "bindID", w.bindID);
    CEM::RawAttr(str, "effects", w.effects);
    return true;
}

std::optional<std::string> WriteWeapon(const WeaponInfo::Weapon& w, std::string_view node, int depth) {
    // This walk goes over the field list of the type instead of naming attributes here, and the
    // matching reader is the generic field-by-field one. A field added to the type description
    // therefore needs no change in this function, but these options still decide how the walk
    // treats it.
    FieldWalkOptions o;
    o.skipID = false;
    o.skipFalseBool = false;
    o.attributeAtDepthOne = true;
    return CEM::FieldWalk(TypeOf<WeaponInfo::Weapon>(), &w, Head(node, depth) + " ", node, depth, o);
}

// Both target states are written even when they are empty, so the element has the same three
// attributes for every transition.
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
    // An empty state yields nullopt instead of an element, so the caller gets no text for it and
    // has to cope with that. The other hand-built writers in this group return an element for
    // every record.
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

std::optional<std::string> WriteLevelInfo(const WeaponAttribute::LevelInfo& l, std::string_view node, int depth) {
    // The double spaces before type and value are part of the output. XML readers ignore them, but
    // a byte-for-byte comparison of written files would not.
    return Indent(depth) + "<" + Q(node) + " id=\"" + std::to_string(l.id) + "\"  type=\"" + std::to_string(l.type) +
           "\"  value=\"" + text::FormatFloat(l.value) + "\" />";
}
bool ReadLevelInfo(const ReadContext&, WeaponAttribute::LevelInfo& l, std::string_view str, std::string_view,
                   std::string_view) {
    // Unlike the neighbouring readers, this one does not reset the record first, so the starting
    // values are those of the record the caller passes in.
    CEM::Attr(str, "id", l.id);
    CEM::Attr(str, "type", l.type);
    CEM::Attr(str, "value", l.value);
    return true;
}

std::optional<std::string> WriteOverride(const StateOverrideInfo::StateOverride& o, std::string_view node, int depth) {
    // The options differ from those of WriteWeapon: skipDunder is set here, while skipFalseBool
    // and attributeAtDepthOne keep their defaults. The opening text also ends right after the node
    // name, without the trailing space passed there.
    FieldWalkOptions opt;
    opt.skipID = false;
    opt.skipDunder = true;
    return CEM::FieldWalk(TypeOf<StateOverrideInfo::StateOverride>(), &o, Indent(depth) + "<" + Q(node), node, depth,
                          opt);
}
bool ReadOverride(const ReadContext& ctx, StateOverrideInfo::StateOverride& o, std::string_view str,
                  std::string_view sub, std::string_view) {
    // The fields must be read before the copying below, because the originals are built from the
    // overrides this call fills in.
    CEM::ReadFields(ctx, TypeOf<StateOverrideInfo::StateOverride>(), &o, str, sub, true);
    // The originals are copies of the overrides as read, never what the text held.
    std::vector<std::shared_ptr<SMI::StateDetail>> origin;
    // Each detail is cloned, so a later change to an override does not reach its original. A null
    // entry is copied as null, which keeps both lists aligned: entry 2 of the originals belongs to
    // entry 2 of the overrides. Without overrides the list of originals is empty.
    if (o.overrides)
        for (const auto& d : *o.overrides) origin.push_back(d ? d->Clone() : nullptr);
    // This replaces whatever the field walk may have put into the originals.
    o.originOverrides = std::move(origin);
    return true;
}

// ---- flying-effect sections ----

std::optional<std::string> WriteFlySection(const FlyingEffectInfo::Section& s, std::string_view node, int depth) {
    // The times are attributes of the section itself, while the attack box is handed to WithBox
    // together with the unfinished opening text, so this function does not close the element.
    return WithBox(Head(node, depth) + A("startTime", CEM::Plain(s.startTime)) + A("endTime", CEM::Plain(s.endTime)),
                   s.attackBox, node, depth);
}
bool ReadFlySection(const ReadContext& ctx, FlyingEffectInfo::Section& s, std::string_view str, std::string_view sub,
                    std::string_view) {
    s = FlyingEffectInfo::Section{};
    // The box comes from the content of the element (sub) and the times from its attributes (str).
    // The reset above must stay first, or it would wipe the box.
    s.attackBox = BoxFromContent(ctx, sub);
    CEM::Attr(str, "startTime", s.startTime);
    CEM::Attr(str, "endTime", s.endTime);
    return true;
}

}  // namespace

// The functions are template arguments, so each pair is bound to its record type at compile time.
// WeaponLevel uses the generic functions both ways, Weapon has its own writer with the generic
// reader, and ShowText is registered with a reader alone.
void RegisterActionForms() {
    RegisterForm<WeaponInfo::Weapon, WriteWeapon, ReadFieldByField<WeaponInfo::Weapon>>();
    RegisterForm<WeaponInfo::SingleWeapon, WriteSingleWeapon, ReadSingleWeapon>();
    RegisterForm<AttackInfo::PassiveTransition, WritePassive, ReadPassive>();
    RegisterForm<CreatureStateInfo::StateInfo, WriteStateInfo, ReadStateInfo>();
    RegisterForm<WeaponAttribute::WeaponLevel, WriteAllFields<WeaponAttribute::WeaponLevel>,
                 ReadFieldByField<WeaponAttribute::WeaponLevel>>();
    RegisterForm<WeaponAttribute::LevelInfo, WriteLevelInfo, ReadLevelInfo>();
    RegisterForm<StateOverrideInfo::StateOverride, WriteOverride, ReadOverride>();
    RegisterForm<FlyingEffectInfo::Section, WriteFlySection, ReadFlySection>();
    RegisterReader<action::CombatConfig::ShowText, ReadFieldByField<action::CombatConfig::ShowText>>();
}

}  // namespace configxml::forms
