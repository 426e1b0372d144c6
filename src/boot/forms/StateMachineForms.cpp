// The move sets' nested records: attack boxes and sections, flag events, frame events (effects,
// sounds, shakes, weapon binds) and action states, and the follow-effect records read by their
// fields.
#include "boot/forms/BootForms.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using SMI = action::StateMachineInfo;

// One complete self-closing element, shared by WriteBox and WithBox so that a box looks the same
// alone and nested. The type goes out as its number, which ReadBox hands to ParseType.
std::string BoxLine(const SMI::AttackBox& b, std::string_view node, int depth) {
    return Head(node, depth) + A("type", I(static_cast<int32_t>(b.type))) + A("start", CEM::Plain(b.start)) +
           A("size", CEM::Plain(b.size)) + A("attackInfo", I(b.attackInfo)) +
           A("bulletAttackInfo", I(b.bulletAttackInfo)) + " />";
}
std::optional<std::string> WriteBox(const SMI::AttackBox& b, std::string_view node, int depth) {
    return BoxLine(b, node, depth);
}
bool ReadBox(const ReadContext& ctx, SMI::AttackBox& b, std::string_view str, std::string_view, std::string_view) {
    // Starting from the empty box means that anything the tag leaves out keeps the empty box's
    // value instead of one from an earlier use of b.
    b = SMI::AttackBox::empty();
    int32_t type = 0;
    // ParseType runs only when a type was read; otherwise the 0 in the local would be taken as if
    // the text had said it.
    if (CEM::Attr(str, "type", type)) b.ParseType(type);
    // The two vectors are whole records packed into one attribute value, so they are read by the
    // nested reader for Vector3_. The guard leaves the empty box's vector when the attribute is
    // absent.
    if (auto m = text::FindAttribute(str, "start")) b.start = CEM::Nested<core::Vector3_>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "size")) b.size = CEM::Nested<core::Vector3_>(ctx, m->value);
    CEM::Attr(str, "attackInfo", b.attackInfo);
    CEM::Attr(str, "bulletAttackInfo", b.bulletAttackInfo);
    return true;
}

}  // namespace

// Finishes a start tag that the caller left open, so head must not yet carry its ">" or " />". A
// box of type None is dropped along with its other values. Otherwise the box becomes a child one
// level deeper: for a node at depth 2 the attackBox line is at depth 3 and the closing tag back at
// depth 2.
std::string WithBox(std::string head, const SMI::AttackBox& box, std::string_view node, int depth) {
    if (box.type == SMI::AttackBox::AttackBoxType::None) return head + " />";
    return head + ">\r\n" + BoxLine(box, "attackBox", depth + 1) + "\r\n" + Close(node, depth);
}
// Counterpart of WithBox: an element without content gives the empty box, so a section written
// with type None reads back with no attack.
SMI::AttackBox BoxFromContent(const ReadContext& ctx, std::string_view sub) {
    return sub.empty() ? SMI::AttackBox::empty() : CEM::Nested<SMI::AttackBox>(ctx, sub);
}

namespace {

std::optional<std::string> WriteSection(const SMI::Section& s, std::string_view node, int depth) {
    return WithBox(Head(node, depth) + A("startFrame", CEM::Plain(s.startFrame)), s.attackBox, node, depth);
}
// The content between the tags is handed on whole as the box, so a section has room for no other
// child element. The reset comes first because it would wipe the box if it followed.
bool ReadSection(const ReadContext& ctx, SMI::Section& s, std::string_view str, std::string_view sub,
                 std::string_view) {
    s = SMI::Section{};
    s.attackBox = BoxFromContent(ctx, sub);
    CEM::Attr(str, "startFrame", s.startFrame);
    return true;
}

// The part common to the events that hold a frame and one further value. The extra text must be a
// finished attribute or "", as it is pasted in unchanged before the tag is closed.
std::string FlagLine(std::string_view node, int depth, int32_t startFrame, std::string extra) {
    return Head(node, depth) + A("startFrame", CEM::Plain(startFrame)) + extra + " />";
}

// A false flag is left out of the text, which is why ReadInvisible resets the event before
// reading: the missing attribute must not leave an old true standing. The weak, rim light and hide
// weapon pairs work the same way.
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
// An alpha of 0.5 is written, while 0 or a negative one leaves just the start frame, and the
// reader then gives the alpha of a fresh DarkScreen.
std::optional<std::string> WriteDark(const SMI::DarkScreen& e, std::string_view node, int depth) {
    return FlagLine(node, depth, e.startFrame, e.alpha > 0 ? A("alpha", text::FormatFloat(e.alpha)) : "");
}
bool ReadDark(const ReadContext&, SMI::DarkScreen& e, std::string_view str, std::string_view, std::string_view) {
    e = {};
    CEM::Attr(str, "startFrame", e.startFrame);
    CEM::Attr(str, "alpha", e.alpha);
    return true;
}

std::optional<std::string> WriteBuff(const SMI::Buff& b, std::string_view node, int depth) {
    // A rate of 0.25 is written, but 0, 1 and 1.5 are left out, and all three read back as the
    // rate of a fresh Buff. Code that needs those values told apart cannot rely on the text form.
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

// ---- frame events ----

// Head with startFrame, then the walk without hidden fields, startFrame and false booleans.
std::string StartFrameWalk(const TypeDesc& t, const void* obj, int32_t startFrame, std::string_view node, int depth) {
    // The walk must leave out startFrame because the head already carries it, and an element may
    // not hold the same attribute twice. Clearing skipID lets the walk keep the ID field.
    FieldWalkOptions o;
    o.skipID = false;
    o.skipNames = {"startFrame"};
    return CEM::FieldWalk(t, obj, Head(node, depth) + A("startFrame", I(startFrame)), node, depth, o);
}

std::optional<std::string> WriteEffect(const SMI::Effect& e, std::string_view node, int depth) {
    return StartFrameWalk(TypeOf<SMI::Effect>(), &e, e.startFrame, node, depth);
}
// The generic field reader works on an existing object, so the reset is done here to give a reused
// Effect its defaults again.
bool ReadEffect(const ReadContext& ctx, SMI::Effect& e, std::string_view str, std::string_view sub,
                std::string_view n) {
    e = SMI::Effect{};
    return ReadFieldByField(ctx, e, str, sub, n);
}

std::optional<std::string> WriteFlying(const SMI::FlyingEffect& e, std::string_view node, int depth) {
    // An empty flying effect yields no value at all, unlike a single sound without a name, which
    // yields an empty string.
    if (e.isEmpty()) return std::nullopt;
    return StartFrameWalk(TypeOf<SMI::FlyingEffect>(), &e, e.startFrame, node, depth);
}
bool ReadFlying(const ReadContext& ctx, SMI::FlyingEffect& e, std::string_view str, std::string_view sub,
                std::string_view n) {
    e = SMI::FlyingEffect::empty();
    // An empty start tag is a valid way to say "no flying effect": the result stays the empty one
    // and the read counts as successful.
    if (str.empty()) return true;
    return ReadFieldByField(ctx, e, str, sub, n);
}

std::optional<std::string> WriteSingleSound(const SMI::SingleSound& s, std::string_view node, int depth) {
    // A missing name and an empty name are treated alike, and either drops the whole sound with
    // its weight and proto.
    if (!s.sound || s.sound->empty()) return std::string();
    // Here isVoice is written as 0 too, unlike the event flags that vanish when false. The lone
    // space before proto is part of the written form, so removing it changes the text.
    return Head(node, depth) + A("isVoice", s.isVoice ? "1" : "0") + A("sound", S(s.sound)) + A("weight", I(s.weight)) +
           " " + A("proto", I(s.proto)) + " />";
}
bool ReadSingleSound(const ReadContext&, SMI::SingleSound& s, std::string_view str, std::string_view,
                     std::string_view) {
    s = SMI::SingleSound::empty();
    CEM::Attr(str, "isVoice", s.isVoice);
    CEM::RawAttr(str, "sound", s.sound);
    CEM::Attr(str, "weight", s.weight);
    CEM::Attr(str, "proto", s.proto);
    return true;
}

std::optional<std::string> WriteSoundEffect(const SMI::SoundEffect& e, std::string_view node, int depth) {
    // A missing list and an empty list count the same. One filled list, for either variant, is
    // enough for the event to be written.
    auto none = [](const action::OptList<SMI::SingleSound>& l) { return !l || l->empty(); };
    if (none(e.sounds) && none(e.femaleSounds)) return std::nullopt;
    return StartFrameWalk(TypeOf<SMI::SoundEffect>(), &e, e.startFrame, node, depth);
}
bool ReadSoundEffect(const ReadContext& ctx, SMI::SoundEffect& e, std::string_view str, std::string_view sub,
                     std::string_view n) {
    // With no start tag e stays exactly as the caller passed it, since this reader does no reset
    // of its own.
    if (str.empty()) return true;
    ReadFieldByField(ctx, e, str, sub, n);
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
    return FlagLine(node, depth, h.startFrame, h.hide ? A("hide", "1") : "");
}
bool ReadHide(const ReadContext&, SMI::HideWeapon& h, std::string_view str, std::string_view, std::string_view) {
    h = {};
    CEM::Attr(str, "startFrame", h.startFrame);
    CEM::Attr(str, "hide", h.hide);
    return true;
}

// Both sides are lowered, so "DamageMul" matches "damagemul". Only ASCII letters are folded, and
// the scan is linear, which suits the short field lists it is given.
bool ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view name) {
    std::string lower = text::ToLowerAscii(name);
    for (const auto& s : list)
        if (text::ToLowerAscii(s) == lower) return true;
    return false;
}

}  // namespace

// These fields say which state is meant, so an override neither writes nor reads them. Writer and
// reader share this one list to stay in agreement; it is built on first use and lives until the
// program ends.
const std::vector<std::string>& StateOverrideIgnoreFields() {
    static const std::vector<std::string> fields = {"ID", "state", "animation"};
    return fields;
}

std::optional<std::string> WriteStateDetail(const SMI::StateDetail& d, std::string_view node, int depth) {
    // The node name picks the form. An override opens with its level and writes just the fields it
    // names as changed; any other node opens with its state and writes the fields the walk does
    // not skip.
    const bool override = node == "override";
    std::vector<std::string> allowed;
    // Without a list of changed fields nothing is allowed through, and the override consists of
    // its level alone.
    if (override && d.__overrideParams) allowed = *d.__overrideParams;
    std::string head =
        override ? Head(node, depth) + A("level", I(d.level)) : Head(node, depth) + A("state", S(d.state));
    FieldWalkOptions o;
    o.skipDunder = true;
    o.skipNames = {"state", "level"};
    // In an override a false boolean carries meaning, as it may switch off what the base state has
    // on, so it has to be written. In a plain state false can be left out.
    o.skipFalseBool = !override;
    o.skip = [&](const FieldDesc& f, const void*) {
        // Reads override and allowed by reference, which holds because the walk below ends before
        // they do. In the plain form damageMul is the one field dropped here, matching the reader,
        // which sets it to 1.0 there.
        if (override)
            return ContainsIgnoreCase(StateOverrideIgnoreFields(), f.name) || !ContainsIgnoreCase(allowed, f.name);
        return f.name == "damageMul";
    };
    return CEM::FieldWalk(TypeOf<SMI::StateDetail>(), &d, std::move(head), node, depth, o);
}

bool ReadStateDetail(const ReadContext& ctx, SMI::StateDetail& d, std::string_view str, std::string_view sub,
                     std::string_view node) {
    const bool override = node == "overrides";
    std::vector<std::string> found;
    // One scan of the start tag for all the fields.
    const text::AttributeList attributes(str);
    for (const FieldDesc& f : TypeOf<SMI::StateDetail>().fields) {
        // Names with two leading underscores are bookkeeping, such as __overrideParams itself, and
        // must not be filled from the text.
        if (text::StartsWith(f.name, "__") || f.Hidden()) continue;
        if (override && ContainsIgnoreCase(StateOverrideIgnoreFields(), f.name)) continue;
        // The read has to stand first in this condition: it must happen in both forms, while the
        // name is noted only for an override. With the order swapped a plain state would stay
        // unread.
        if (CEM::ReadField(ctx, f, &d, attributes, sub) && override) found.emplace_back(f.name);
    }
    // An override remembers which fields its text really contained, and WriteStateDetail later
    // writes those and no others. For example, if only one ordinary field was present, only that
    // one comes out again beside the level.
    if (override) {
        d.__overrideParams = std::move(found);
    } else {
        // Set after the loop on purpose of order: a plain state ends with an empty list, level -1
        // and a multiplier of 1.0 even if its text carried other values for them.
        d.__overrideParams = std::vector<std::string>{};
        d.level = -1;
        d.damageMul = 1.0;
    }
    return true;
}

// Ties each record type to its writer and reader. The last three types have a reader only, the
// generic one, so a new field in their descriptions is picked up without a change here.
void RegisterStateMachineForms() {
    RegisterForm<SMI::AttackBox, WriteBox, ReadBox>();
    RegisterForm<SMI::Section, WriteSection, ReadSection>();
    RegisterForm<SMI::Invisible, WriteInvisible, ReadInvisible>();
    RegisterForm<SMI::Weak, WriteWeak, ReadWeak>();
    RegisterForm<SMI::RimLight, WriteRim, ReadRim>();
    RegisterForm<SMI::DarkScreen, WriteDark, ReadDark>();
    RegisterForm<SMI::Buff, WriteBuff, ReadBuff>();
    RegisterForm<SMI::Effect, WriteEffect, ReadEffect>();
    RegisterForm<SMI::FlyingEffect, WriteFlying, ReadFlying>();
    RegisterForm<SMI::SingleSound, WriteSingleSound, ReadSingleSound>();
    RegisterForm<SMI::SoundEffect, WriteSoundEffect, ReadSoundEffect>();
    RegisterForm<SMI::CameraShake, WriteShake, ReadShake>();
    RegisterForm<SMI::WeaponBind, WriteBind, ReadBind>();
    RegisterForm<SMI::HideWeapon, WriteHide, ReadHide>();
    RegisterForm<SMI::StateDetail, WriteStateDetail, ReadStateDetail>();
    RegisterReader<SMI::FollowTargetEffect, ReadFieldByField<SMI::FollowTargetEffect>>();
    RegisterReader<view::SlantingThrowData, ReadFieldByField<view::SlantingThrowData>>();
    RegisterReader<action::StateLevel, ReadFieldByField<action::StateLevel>>();
}

}  // namespace configxml::forms
