// Attack boxes, frame events, action states, weapons, hit reactions, creature states,
// combo spells and camera shot keys.
#include <cctype>

#include "boot/StateMachineInfo.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/WeaponInfo.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/FlyingEffectInfo.h"
#include "config_xml/forms/FormHelpers.h"
#include "config_xml/forms/Forms.h"
#include "settings/ComboInputInfo.h"

namespace configxml::forms {

namespace {

using action::AttackInfo;
using action::CreatureStateInfo;
using action::WeaponInfo;
using SMI = action::StateMachineInfo;
using settings::ComboInputInfo;
using view::CameraShotInfo;
using view::FlyingEffectInfo;

// The tag is left open: callers append attributes and then finish it themselves, either with "/>"
// for a childless element or with ">" plus children and Close at the same depth.
std::string Head(std::string_view node, int depth) { return Indent(depth) + "<" + Q(node); }
std::string Close(std::string_view node, int depth) { return Indent(depth) + "</" + Q(node) + ">"; }
std::string I(int32_t v) { return std::to_string(v); }

// ---- attack boxes and flag events ----

std::string BoxLine(const SMI::AttackBox& b, std::string_view node, int depth) {
    // The enum goes out as its integer value, which is the form ReadBox takes back through
    // ParseType. Renumbering the enum therefore changes the meaning of text already written.
    return Head(node, depth) + A("type", I(static_cast<int32_t>(b.type))) + A("start", CEM::Plain(b.start)) +
           A("size", CEM::Plain(b.size)) + A("attackInfo", I(b.attackInfo)) +
           A("bulletAttackInfo", I(b.bulletAttackInfo)) + " />";
}
// BoxLine returns a plain string so that WithBox can embed it; this wrapper only gives it the
// optional-returning shape used by the registered writers.
std::optional<std::string> WriteBox(const SMI::AttackBox& b, std::string_view node, int depth) {
    return BoxLine(b, node, depth);
}
// Starts from empty(), so an attribute missing from the tag keeps the empty box's value. The
// result is true even when no attribute was found.
bool ReadBox(const ReadContext& ctx, SMI::AttackBox& b, std::string_view str, std::string_view, std::string_view) {
    b = SMI::AttackBox::empty();
    int32_t type = 0;
    // Read into a plain integer first, and ParseType runs only if Attr reports success, so a tag
    // without a type keeps the type that empty() set.
    if (CEM::Attr(str, "type", type)) b.ParseType(type);
    if (auto m = text::FindAttribute(str, "start")) b.start = CEM::Nested<core::Vector3_>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "size")) b.size = CEM::Nested<core::Vector3_>(ctx, m->value);
    CEM::Attr(str, "attackInfo", b.attackInfo);
    CEM::Attr(str, "bulletAttackInfo", b.bulletAttackInfo);
    return true;
}

// Finishes a head that is still open. A box of type None gives a self-closing element; any other
// type gives ">", one attackBox child a level deeper, and the closing tag at the element's own
// depth. The child is named "attackBox" whatever the parent is called. With depth 2 the child is
// indented for depth 3 and the closing tag for depth 2. No line break follows the last tag.
std::string WithBox(std::string head, const SMI::AttackBox& box, std::string_view node, int depth) {
    if (box.type == SMI::AttackBox::AttackBoxType::None) return head + " />";
    return head + ">\r\n" + BoxLine(box, "attackBox", depth + 1) + "\r\n" + Close(node, depth);
}
// A self-closing element has empty content, so this is the counterpart of WithBox leaving out a
// None box: no content gives the empty box, and anything else is parsed as a nested one.
SMI::AttackBox BoxFromContent(const ReadContext& ctx, std::string_view sub) {
    return sub.empty() ? SMI::AttackBox::empty() : CEM::Nested<SMI::AttackBox>(ctx, sub);
}

std::optional<std::string> WriteSection(const SMI::Section& s, std::string_view node, int depth) {
    return WithBox(Head(node, depth) + A("startFrame", CEM::Plain(s.startFrame)), s.attackBox, node, depth);
}
bool ReadSection(const ReadContext& ctx, SMI::Section& s, std::string_view str, std::string_view sub, std::string_view) {
    // The reset has to come before the box and the frame are assigned, since it replaces the whole
    // section.
    s = SMI::Section{};
    s.attackBox = BoxFromContent(ctx, sub);
    CEM::Attr(str, "startFrame", s.startFrame);
    return true;
}

// Same layout as WriteSection, but the span is given by a start and an end time instead of one
// start frame.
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

// The `extra` text is either one finished attribute or empty, so an event in its default state
// shrinks to its startFrame. Used by the on/off events and by the dark screen.
std::string FlagLine(std::string_view node, int depth, int32_t startFrame, std::string extra) {
    return Head(node, depth) + A("startFrame", CEM::Plain(startFrame)) + extra + " />";
}

// Only a true flag is written. When it is absent, the reader's value is whatever `e = {}` gives,
// so the default of this member is part of the format. The weak, rim light and hide weapon events
// depend on their defaults in the same way.
std::optional<std::string> WriteInvisible(const SMI::Invisible& e, std::string_view node, int depth) {
    return FlagLine(node, depth, e.startFrame, e.invisible ? A("invisible", "1") : "");
}
bool ReadInvisible(const ReadContext&, SMI::Invisible& e, std::string_view str, std::string_view, std::string_view) {
    e = {};
    CEM::Attr(str, "startFrame", e.startFrame);
    CEM::Attr(str, "invisible", e.invisible);
    return true;
}
std::optional<std::string> WriteWeak(const SMI::Weak& e, std::string_view node, int depth) {
    return FlagLine(node, depth, e.startFrame, e.weak ? A("weak", "1") : "");
}
bool ReadWeak(const ReadContext&, SMI::Weak& e, std::string_view str, std::string_view, std::string_view) {
    e = {};
    CEM::Attr(str, "startFrame", e.startFrame);
    CEM::Attr(str, "weak", e.weak);
    return true;
}
std::optional<std::string> WriteRim(const SMI::RimLight& e, std::string_view node, int depth) {
    return FlagLine(node, depth, e.startFrame, e.disable ? A("disable", "1") : "");
}
bool ReadRim(const ReadContext&, SMI::RimLight& e, std::string_view str, std::string_view, std::string_view) {
    e = {};
    CEM::Attr(str, "startFrame", e.startFrame);
    CEM::Attr(str, "disable", e.disable);
    return true;
}
std::optional<std::string> WriteDark(const SMI::DarkScreen& e, std::string_view node, int depth) {
    // Zero, negative and NaN alphas fail the comparison and are left out. An alpha of 0.5 is
    // written as "0.5"; FormatFloat keeps at most seven significant digits.
    return FlagLine(node, depth, e.startFrame, e.alpha > 0 ? A("alpha", text::FormatFloat(e.alpha)) : "");
}
bool ReadDark(const ReadContext&, SMI::DarkScreen& e, std::string_view str, std::string_view, std::string_view) {
    e = {};
    CEM::Attr(str, "startFrame", e.startFrame);
    CEM::Attr(str, "alpha", e.alpha);
    return true;
}

std::optional<std::string> WriteBuff(const SMI::Buff& b, std::string_view node, int depth) {
    // The rate is written only when it is non-zero and below 1: 0.5 gives rate="0.5", while 0 and
    // 1 give no attribute and read back as the default set by `b = {}`.
    std::string rate = (b.rate != 0 && b.rate < 1) ? A("rate", text::FormatDouble(b.rate)) : "";
    return Head(node, depth) + A("startFrame", I(b.startFrame)) + A("buff", I(b.buff)) + A("duration", I(b.duration)) +
           rate + " />";
}
bool ReadBuff(const ReadContext&, SMI::Buff& b, std::string_view str, std::string_view, std::string_view) {
    b = {};
    CEM::Attr(str, "startFrame", b.startFrame);
    CEM::Attr(str, "buff", b.buff);
    CEM::Attr(str, "duration", b.duration);
    CEM::Attr(str, "rate", b.rate);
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
    // Both skips are switched off, so the weapon's ID and its false booleans are kept in the text.
    // The object is handed to the walk as an untyped pointer, so the type descriptor must be that
    // of the very same type.
    FieldWalkOptions o;
    o.skipID = false;
    o.skipFalseBool = false;
    o.attributeAtDepthOne = true;
    return CEM::FieldWalk(TypeOf<WeaponInfo::Weapon>(), &w, Head(node, depth) + " ", node, depth, o);
}
// Fills the object from its type description instead of naming attributes one by one. It does not
// reset `obj`, so a caller that needs known starting values must assign them first, as ReadEffect
// does. The node name is ignored and the result is always true.
template <class T>
bool ReadAllFields(const ReadContext& ctx, T& obj, std::string_view str, std::string_view sub, std::string_view) {
    CEM::ReadFields(ctx, TypeOf<T>(), &obj, str, sub, false);
    return true;
}

// ---- frame events ----

// Head with startFrame, then the walk without hidden fields, startFrame and false booleans.
std::string StartFrameWalk(const TypeDesc& t, const void* obj, int32_t startFrame, std::string_view node, int depth) {
    FieldWalkOptions o;
    o.skipID = false;
    // The head already carries startFrame, so the walk has to pass over it or the attribute would
    // appear twice.
    o.skipNames = {"startFrame"};
    return CEM::FieldWalk(t, obj, Head(node, depth) + A("startFrame", I(startFrame)), node, depth, o);
}

std::optional<std::string> WriteEffect(const SMI::Effect& e, std::string_view node, int depth) {
    return StartFrameWalk(TypeOf<SMI::Effect>(), &e, e.startFrame, node, depth);
}
bool ReadEffect(const ReadContext& ctx, SMI::Effect& e, std::string_view str, std::string_view sub, std::string_view n) {
    // ReadAllFields does no reset of its own, so leftovers of an earlier value are cleared here.
    e = SMI::Effect{};
    return ReadAllFields(ctx, e, str, sub, n);
}

std::optional<std::string> WriteFlying(const SMI::FlyingEffect& e, std::string_view node, int depth) {
    // An empty effect has no text at all: nullopt is returned, as opposed to an element without
    // attributes.
    if (e.isEmpty()) return std::nullopt;
    return StartFrameWalk(TypeOf<SMI::FlyingEffect>(), &e, e.startFrame, node, depth);
}
bool ReadFlying(const ReadContext& ctx, SMI::FlyingEffect& e, std::string_view str, std::string_view sub,
                std::string_view n) {
    // Assigned before the early return, so empty input yields the empty effect and not the
    // caller's previous value.
    e = SMI::FlyingEffect::empty();
    if (str.empty()) return true;
    return ReadAllFields(ctx, e, str, sub, n);
}

std::optional<std::string> WriteSingleSound(const SMI::SingleSound& s, std::string_view node, int depth) {
    // An unset or empty sound name gives an empty string, not nullopt, so the caller still
    // receives a value here, unlike in WriteFlying or WriteSoundEffect.
    if (!s.sound || s.sound->empty()) return std::string();
    // isVoice is written for both states, as "1" or "0", so unlike the flag events it does not
    // lean on a default when read.
    return Head(node, depth) + A("isVoice", s.isVoice ? "1" : "0") + A("sound", S(s.sound)) + A("weight", I(s.weight)) +
           " " + A("proto", I(s.proto)) + " />";
}
bool ReadSingleSound(const ReadContext&, SMI::SingleSound& s, std::string_view str, std::string_view, std::string_view) {
    s = SMI::SingleSound::empty();
    CEM::Attr(str, "isVoice", s.isVoice);
    CEM::RawAttr(str, "sound", s.sound);
    CEM::Attr(str, "weight", s.weight);
    CEM::Attr(str, "proto", s.proto);
    return true;
}

std::optional<std::string> WriteSoundEffect(const SMI::SoundEffect& e, std::string_view node, int depth) {
    // A list counts as missing both when it is unset and when it has no entries. The event is
    // dropped only if both lists are missing, so one with nothing but female sounds is still
    // written.
    auto none = [](const action::OptList<SMI::SingleSound>& l) { return !l || l->empty(); };
    if (none(e.sounds) && none(e.femaleSounds)) return std::nullopt;
    return StartFrameWalk(TypeOf<SMI::SoundEffect>(), &e, e.startFrame, node, depth);
}
bool ReadSoundEffect(const ReadContext& ctx, SMI::SoundEffect& e, std::string_view str, std::string_view sub,
                     std::string_view n) {
    // Empty input leaves `e` exactly as the caller passed it, the cached list included; there is
    // no reset on either path, in contrast to ReadFlying.
    if (str.empty()) return true;
    ReadAllFields(ctx, e, str, sub, n);
    // Must follow the field walk, so that nothing the walk may have stored in this member
    // survives.
    e.m_sounds.reset();  // the cache reads as nothing
    return true;
}

std::optional<std::string> WriteShake(const SMI::CameraShake& s, std::string_view node, int depth) {
    return Head(node, depth) + A("startFrame", I(s.startFrame)) + A("shakeID", I(s.shakeID)) + " />";
}
bool ReadShake(const ReadContext&, SMI::CameraShake& s, std::string_view str, std::string_view, std::string_view) {
    s = {};
    CEM::Attr(str, "startFrame", s.startFrame);
    CEM::Attr(str, "shakeID", s.shakeID);
    return true;
}
std::optional<std::string> WriteBind(const SMI::WeaponBind& b, std::string_view node, int depth) {
    return Head(node, depth) + A("startFrame", I(b.startFrame)) + A("index", I(b.index)) + A("bindID", I(b.bindID)) +
           " />";
}
bool ReadBind(const ReadContext&, SMI::WeaponBind& b, std::string_view str, std::string_view, std::string_view) {
    b = {};
    CEM::Attr(str, "startFrame", b.startFrame);
    CEM::Attr(str, "index", b.index);
    CEM::Attr(str, "bindID", b.bindID);
    return true;
}
std::optional<std::string> WriteHide(const SMI::HideWeapon& h, std::string_view node, int depth) {
    // Hiding is written as "1"; an event that does not hide keeps only its startFrame.
    return FlagLine(node, depth, h.startFrame, h.hide ? A("hide", "1") : "");
}
bool ReadHide(const ReadContext&, SMI::HideWeapon& h, std::string_view str, std::string_view, std::string_view) {
    h = {};
    CEM::Attr(str, "startFrame", h.startFrame);
    CEM::Attr(str, "hide", h.hide);
    return true;
}

// ---- action states ----

bool ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view name) {
    // The sought name is lowered once, outside the loop, while the entries are lowered on each
    // call. The cost is linear in the list, which suits the short field lists used here.
    std::string lower = text::ToLowerAscii(name);
    for (const auto& s : list)
        if (text::ToLowerAscii(s) == lower) return true;
    return false;
}

}  // namespace

// One list shared by the writer and the reader, so a field left out of an override's text is also
// not looked for when it is read. It is built on the first call and lives until the program ends,
// so the returned reference stays valid.
const std::vector<std::string>& StateOverrideIgnoreFields() {
    static const std::vector<std::string> fields = {"ID", "state", "animation"};
    return fields;
}

// Handles two layouts, chosen by the node name. A plain state carries its state name and drops
// false booleans; an override carries its level and only the fields listed in __overrideParams.
// The name tested here is "override", while ReadStateDetail tests for "overrides", so the two
// conditions must be looked at together when either changes.
std::optional<std::string> WriteStateDetail(const SMI::StateDetail& d, std::string_view node, int depth) {
    const bool override = node == "override";
    std::vector<std::string> allowed;
    // With no list set, `allowed` stays empty and the filter below rejects every field, leaving
    // the level as the only attribute from this function.
    if (override && d.__overrideParams) allowed = *d.__overrideParams;
    std::string head = override ? Head(node, depth) + A("level", I(d.level)) : Head(node, depth) + A("state", S(d.state));
    FieldWalkOptions o;
    o.skipDunder = true;
    // Skipped in both layouts, because the head has already written the one that applies. A plain
    // state's level is therefore not written, and the reader sets it to -1.
    o.skipNames = {"state", "level"};
    // An override has to keep false booleans: a listed field that is false is a real change of the
    // base state, and the reader learns which fields are overridden from their presence in the
    // text.
    o.skipFalseBool = !override;
    // For an override the ignore list wins over the allowed list. With allowed = {"Animation",
    // "damageMul"}, animation is still skipped, since case is ignored, and damageMul passes. For a
    // plain state damageMul is the one field rejected here. The lambda holds references to locals,
    // so it must not outlive this call.
    o.skip = [&](const FieldDesc& f, const void*) {
        if (override) return ContainsIgnoreCase(StateOverrideIgnoreFields(), f.name) || !ContainsIgnoreCase(allowed, f.name);
        return f.name == "damageMul";
    };
    return CEM::FieldWalk(TypeOf<SMI::StateDetail>(), &d, std::move(head), node, depth, o);
}

// Walks the type's fields and looks each one up in the text. For an override it also collects the
// names that were present, which rebuilds the __overrideParams list that WriteStateDetail filters
// by. The object is not reset, so fields that are not assigned here keep the caller's values.
bool ReadStateDetail(const ReadContext& ctx, SMI::StateDetail& d, std::string_view str, std::string_view sub,
                     std::string_view node) {
    const bool override = node == "overrides";
    std::vector<std::string> found;
    for (const FieldDesc& f : TypeOf<SMI::StateDetail>().fields) {
        // Keeps bookkeeping members such as __overrideParams from being filled out of the text.
        if (text::StartsWith(f.name, "__") || f.Hidden()) continue;
        if (override && ContainsIgnoreCase(StateOverrideIgnoreFields(), f.name)) continue;
        // ReadField must stay on the left of the &&: it does the actual reading, which both
        // layouts need. With `override` first, a plain state would read nothing. The names are
        // stored in the descriptor's spelling and order, not those of the text.
        if (CEM::ReadField(ctx, f, &d, str, sub) && override) found.emplace_back(f.name);
    }
    if (override) {
        // An override in which no field was found gets a list that is set but empty.
        d.__overrideParams = std::move(found);
    } else {
        // These assignments come after the loop on purpose of order: they replace anything the
        // text supplied. A plain state whose text says damageMul="2" still ends with 1.0, and its
        // level with -1.
        d.__overrideParams = std::vector<std::string>{};
        d.level = -1;
        d.damageMul = 1.0;
    }
    return true;
}

namespace {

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
    // An entry that reports itself empty produces no element.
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

std::optional<std::string> WriteSpell(const ComboInputInfo::SingleSpell& s, std::string_view node, int depth) {
    // An unset list and a list for which ListToXml returns no value both become an empty string.
    std::string inputs = s.inputs ? CEM::ListToXml(*s.inputs, "", 1).value_or("") : "";
    return Head(node, depth) + A("spellName", S(s.spellName)) + A("rage", I(s.rage)) + A("inputs", inputs) +
           A("textColor", CEM::ToXml(s.textColor)) + A("backColor", CEM::ToXml(s.backColor)) + "/>";
}
// Nothing is reset, so each attribute missing from the tag leaves that member as the caller passed
// it.
bool ReadSpell(const ReadContext& ctx, ComboInputInfo::SingleSpell& s, std::string_view str, std::string_view,
               std::string_view) {
    CEM::RawAttr(str, "spellName", s.spellName);
    CEM::Attr(str, "rage", s.rage);
    // A missing attribute leaves the inputs untouched, while one that is present but blank sets an
    // empty list.
    if (auto m = text::FindAttribute(str, "inputs")) {
        std::vector<int32_t> values;
        std::string_view v = m->value;
        std::size_t i = 0;
        // Splits at blanks and semicolons and drops empty pieces, so "1;2; 3" gives 1, 2 and 3:
        // the gap between ";" and the blank is an empty piece. The bound is <= because a trailing
        // separator puts `i` at the size: for "7;" the last round starts at 2, finds nothing and
        // breaks. `i` cannot go past the size, which keeps substr from throwing.
        while (i <= v.size()) {
            std::size_t j = v.find_first_of(" ;", i);
            std::string_view piece = v.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
            if (!piece.empty()) values.push_back(parse::Parse<int32_t>(piece));
            if (j == std::string_view::npos) break;
            i = j + 1;
        }
        s.inputs = std::move(values);
    }
    if (auto m = text::FindAttribute(str, "textColor")) s.textColor = CEM::Nested<engine::Color>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "backColor")) s.backColor = CEM::Nested<engine::Color>(ctx, m->value);
    return true;
}

std::optional<std::string> WriteSpellGroup(const ComboInputInfo::SpellGroup& g, std::string_view node, int depth) {
    // A group without spells is not written, even if it has a name.
    if (!g.spells || g.spells->empty()) return std::nullopt;
    FieldWalkOptions o;
    o.skipID = false;
    // The group name is already in the head, so the walk must not write it again.
    o.skipNames = {"group"};
    return CEM::FieldWalk(TypeOf<ComboInputInfo::SpellGroup>(), &g, Head(node, depth) + A("group", S(g.group)), node,
                          depth, o);
}
bool ReadSpellGroup(const ReadContext& ctx, ComboInputInfo::SpellGroup& g, std::string_view str, std::string_view sub,
                    std::string_view n) {
    // Empty input keeps the caller's group unchanged, as in ReadSoundEffect.
    if (str.empty()) return true;
    return ReadAllFields(ctx, g, str, sub, n);
}

// Every attribute is written unconditionally, with no test for default values. The blend is a
// child element, so a shot always has an opening and a closing tag and is never self-closing.
std::optional<std::string> WriteShot(const CameraShotInfo::ShotState& s, std::string_view node, int depth) {
    return Head(node, depth) + A("time", text::FormatFloat(s.time)) + A("offset", CEM::Plain(s.offset)) +
           A("euler", CEM::Plain(s.euler)) + A("fieldOfView", text::FormatFloat(s.fieldOfView)) +
           A("overrideSmooth", text::FormatFloat(s.overrideSmooth)) + A("forceCut", CEM::Plain(s.forceCut)) +
           A("hideScene", CEM::Plain(s.hideScene)) + A("removeCameraEdge", CEM::Plain(s.removeCameraEdge)) +
           A("hideCombatUI", CEM::Plain(s.hideCombatUI)) + A("maskAsset", S(s.maskAsset)) +
           A("maskDuration", text::FormatFloat(s.maskDuration)) + ">\r\n" + CEM::ToXml(s.blend, "blend", depth + 1, false) +
           "\r\n" + Close(node, depth);
}
bool ReadShot(const ReadContext& ctx, CameraShotInfo::ShotState& s, std::string_view str, std::string_view sub,
              std::string_view) {
    // Supplies the values for attributes that are missing, so it has to precede all the reads
    // below.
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
    // The blend comes from the element's content, not from its attributes, and is assigned even
    // when that content is empty.
    s.blend = CEM::Nested<view::CameraBlend>(ctx, sub, "", "blend");
    return true;
}

}  // namespace

// Ties each type to its writer and reader. The functions are template arguments, so a signature
// that does not fit fails at compile time. Nothing in this unit calls it, so startup code has to
// do so before these forms are needed. Weapon uses ReadAllFields directly and so gets no reset
// before its fields are read.
void RegisterActionForms() {
    RegisterForm<SMI::AttackBox, WriteBox, ReadBox>();
    RegisterForm<SMI::Section, WriteSection, ReadSection>();
    RegisterForm<SMI::Invisible, WriteInvisible, ReadInvisible>();
    RegisterForm<SMI::Weak, WriteWeak, ReadWeak>();
    RegisterForm<SMI::RimLight, WriteRim, ReadRim>();
    RegisterForm<SMI::DarkScreen, WriteDark, ReadDark>();
    RegisterForm<SMI::Buff, WriteBuff, ReadBuff>();
    RegisterForm<FlyingEffectInfo::Section, WriteFlySection, ReadFlySection>();
    RegisterForm<WeaponInfo::Weapon, WriteWeapon, ReadAllFields<WeaponInfo::Weapon>>();
    RegisterForm<WeaponInfo::SingleWeapon, WriteSingleWeapon, ReadSingleWeapon>();
    RegisterForm<SMI::Effect, WriteEffect, ReadEffect>();
    RegisterForm<SMI::FlyingEffect, WriteFlying, ReadFlying>();
    RegisterForm<SMI::SingleSound, WriteSingleSound, ReadSingleSound>();
    RegisterForm<SMI::SoundEffect, WriteSoundEffect, ReadSoundEffect>();
    RegisterForm<SMI::CameraShake, WriteShake, ReadShake>();
    RegisterForm<SMI::WeaponBind, WriteBind, ReadBind>();
    RegisterForm<SMI::HideWeapon, WriteHide, ReadHide>();
    RegisterForm<SMI::StateDetail, WriteStateDetail, ReadStateDetail>();
    RegisterForm<AttackInfo::PassiveTransition, WritePassive, ReadPassive>();
    RegisterForm<CreatureStateInfo::StateInfo, WriteStateInfo, ReadStateInfo>();
    RegisterForm<ComboInputInfo::SingleSpell, WriteSpell, ReadSpell>();
    RegisterForm<ComboInputInfo::SpellGroup, WriteSpellGroup, ReadSpellGroup>();
    RegisterForm<CameraShotInfo::ShotState, WriteShot, ReadShot>();
}

}  // namespace configxml::forms
