// Story items and their parts, dialogue answers, NPC touch reactions, story timing
// constants and character display records.
#include "boot/GeneralConfigInfo.h"
#include "config_xml/forms/FormHelpers.h"
#include "config_xml/forms/Forms.h"
#include "features/guide/StoryInfo.h"
#include "features/npc/NpcActionInfo.h"
#include "ui/ShowCreatureInfo.h"

namespace configxml::forms {

namespace {

using boot::GeneralConfigInfo;
using guide::DialogueAnswersConfig;
using guide::StoryInfo;
using npc::NpcActionInfo;
using ui::ShowCreatureInfo;

template <class T>
std::optional<std::string> WalkAll(const T& obj, std::string_view node, int depth) {
    // With false, the ID and false booleans are written too, so the output shows them explicitly.
    return RecordWalk(obj, node, depth, false);
}
template <class T>
std::optional<std::string> WalkSkipping(const T& obj, std::string_view node, int depth) {
    // With true, the ID and false booleans are left out. A reader of such output therefore has to
    // treat a missing boolean as false.
    return RecordWalk(obj, node, depth, true);
}

// Builds a complete element with no children. It puts nothing between the node name and attrs, so
// attrs must start with a space, which A supplies. The end argument exists because some records
// close with a space before the slash and others without one.
std::string Line(std::string_view node, int depth, const std::string& attrs, std::string_view end = "/>") {
    return Indent(depth) + "<" + Q(node) + attrs + std::string(end);
}
// The parameter is an integer, so a bool passed in widens and is printed as 1 or 0, not as true or
// false.
std::string I(int64_t v) { return std::to_string(v); }
std::string F(float v) { return text::FormatFloat(v); }

// Passes its own ending to Line to get a space before the slash; the default ending would change
// the text.
std::optional<std::string> WriteAnim(const NpcActionInfo::AnimAndVoice& a, std::string_view node, int depth) {
    return Line(node, depth,
                A("npcLvType", core::EnumToString(a.npcLvType)) + A("state", S(a.state)) +
                    A("stateMonologue", I(a.stateMonologue)),
                " />");
}
bool ReadAnim(const ReadContext&, NpcActionInfo::AnimAndVoice& a, std::string_view str, std::string_view,
              std::string_view) {
    // Starts from defaults, so a level type that is missing or unknown ends up as the default and
    // not as whatever the object held before.
    a = {};
    if (auto m = text::FindAttribute(str, "npcLvType")) {
        std::string s = text::Unescape(m->value);
        // The name is matched in any letter case. When no member matches, the field is simply not
        // assigned, and an error is logged only if there was text, so an empty attribute passes
        // silently.
        if (auto v = ParseEnumText<npc::NpcLevelType>(s, true)) a.npcLvType = *v;
        else if (!s.empty()) parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type NpcLevelType");
    }
    CEM::RawAttr(str, "state", a.state);
    CEM::Attr(str, "stateMonologue", a.stateMonologue);
    return true;
}

// Times and speed go through F and the text ID through I. All four attributes are written whatever
// their values, so a zero appears in the output.
std::optional<std::string> WriteStoryData(const GeneralConfigInfo::StoryData& d, std::string_view node, int depth) {
    return Line(node, depth,
                A("contextInterval", F(d.contextInterval)) + A("npcLeaveTime", F(d.npcLeaveTime)) +
                    A("genderTextId", I(d.genderTextId)) + A("storySpeed", F(d.storySpeed)));
}
bool ReadStoryData(const ReadContext&, GeneralConfigInfo::StoryData& d, std::string_view str, std::string_view,
                   std::string_view) {
    // Unlike ReadAnim, this reader does not reset the object first. A caller that reuses one must
    // not expect fields without an attribute to return to their defaults.
    CEM::Attr(str, "contextInterval", d.contextInterval);
    CEM::Attr(str, "npcLeaveTime", d.npcLeaveTime);
    CEM::Attr(str, "genderTextId", d.genderTextId);
    CEM::Attr(str, "storySpeed", d.storySpeed);
    return true;
}

// Writes every phase, including those of zero length, in the order fade in, remain in, remain out,
// fade out. ReadInterlude finds the values by name, so the names must match in both functions
// while the order matters only for the text.
std::optional<std::string> WriteInterlude(const GeneralConfigInfo::InterludeTime& t, std::string_view node, int depth) {
    return Line(node, depth,
                A("fadeInTime", F(t.fadeInTime)) + A("remainInTime", F(t.remainInTime)) +
                    A("remainOutTime", F(t.remainOutTime)) + A("fadeOutTime", F(t.fadeOutTime)));
}
bool ReadInterlude(const ReadContext&, GeneralConfigInfo::InterludeTime& t, std::string_view str, std::string_view,
                   std::string_view) {
    // Fills the object in place without a reset, as ReadStoryData does.
    CEM::Attr(str, "fadeInTime", t.fadeInTime);
    CEM::Attr(str, "remainInTime", t.remainInTime);
    CEM::Attr(str, "remainOutTime", t.remainOutTime);
    CEM::Attr(str, "fadeOutTime", t.fadeOutTime);
    return true;
}

// Both vectors are flattened into attribute text by Plain, so the record stays a single element
// with no children. ReadSizeAndPos turns that text back into vectors.
std::optional<std::string> WriteSizeAndPos(const ShowCreatureInfo::SizeAndPos& s, std::string_view node, int depth) {
    return Line(node, depth, A("size", F(s.size)) + A("pos", CEM::Plain(s.pos)) + A("rotation", CEM::Plain(s.rotation)),
                " />");
}
bool ReadSizeAndPos(const ReadContext& ctx, ShowCreatureInfo::SizeAndPos& s, std::string_view str, std::string_view,
                    std::string_view) {
    CEM::Attr(str, "size", s.size);
    // A vector is replaced only when its attribute is present; otherwise the object keeps the
    // value it came with. The context is passed on because Nested needs it to parse the value,
    // which is why this reader names the parameter and its neighbours do not.
    if (auto m = text::FindAttribute(str, "pos")) s.pos = CEM::Nested<engine::Vector3>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "rotation")) s.rotation = CEM::Nested<engine::Vector3>(ctx, m->value);
    return true;
}

// All three values go through I, so highLight is written as a number and never as a word.
std::optional<std::string> WriteRole(const StoryInfo::TalkingRoleData& r, std::string_view node, int depth) {
    return Line(node, depth, A("roleId", I(r.roleId)) + A("rolePos", I(r.rolePos)) + A("highLight", I(r.highLight)));
}
bool ReadRole(const ReadContext&, StoryInfo::TalkingRoleData& r, std::string_view str, std::string_view,
              std::string_view) {
    // Fields are read one by one into the existing object, with no reset and no check that roleId
    // is present; the result is true either way.
    CEM::Attr(str, "roleId", r.roleId);
    CEM::Attr(str, "rolePos", r.rolePos);
    CEM::Attr(str, "highLight", r.highLight);
    return true;
}
// S turns a string that has no value into empty text, so the state attribute is written even when
// there is nothing in it.
std::optional<std::string> WriteRoleState(const StoryInfo::TalkingRoleState& r, std::string_view node, int depth) {
    return Line(node, depth, A("roleId", I(r.roleId)) + A("state", S(r.state)));
}
bool ReadRoleState(const ReadContext&, StoryInfo::TalkingRoleState& r, std::string_view str, std::string_view,
                   std::string_view) {
    CEM::Attr(str, "roleId", r.roleId);
    // Text fields use RawAttr and numbers use Attr throughout these readers; a new string field
    // should follow the same split.
    CEM::RawAttr(str, "state", r.state);
    return true;
}
// The member imme is stored under the attribute name immediately. Because the two differ, the name
// is spelled out here and in ReadBlack, and renaming it in one place would make the value
// unreadable in the other.
std::optional<std::string> WriteBlack(const StoryInfo::BlackScreenData& b, std::string_view node, int depth) {
    return Line(node, depth, A("isBlackScreen", I(b.isBlackScreen)) + A("immediately", I(b.imme)));
}
bool ReadBlack(const ReadContext&, StoryInfo::BlackScreenData& b, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "isBlackScreen", b.isBlackScreen);
    // Uses the attribute name from WriteBlack, not the member name.
    CEM::Attr(str, "immediately", b.imme);
    return true;
}
// Both values are written as whole numbers through I, the delay included, unlike the times in
// WriteInterlude, which use F.
std::optional<std::string> WriteShake(const StoryInfo::CameraShakeData& c, std::string_view node, int depth) {
    return Line(node, depth, A("delayTime", I(c.delayTime)) + A("shakeId", I(c.shakeId)));
}
bool ReadShake(const ReadContext&, StoryInfo::CameraShakeData& c, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "delayTime", c.delayTime);
    CEM::Attr(str, "shakeId", c.shakeId);
    return true;
}
// A sound without a name still produces its element, with an empty soundName, so the delay is
// kept.
std::optional<std::string> WriteSound(const StoryInfo::StorySoundEffect& s, std::string_view node, int depth) {
    return Line(node, depth, A("delayTime", I(s.delayTime)) + A("soundName", S(s.soundName)));
}
bool ReadSound(const ReadContext&, StoryInfo::StorySoundEffect& s, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "delayTime", s.delayTime);
    CEM::RawAttr(str, "soundName", s.soundName);
    return true;
}
// Writes all four numbers even when they are zero, so level="0" or star="0" appears explicitly in
// the text.
std::optional<std::string> WriteGive(const StoryInfo::GivePropData& g, std::string_view node, int depth) {
    return Line(node, depth, A("itemTypeId", I(g.itemTypeId)) + A("level", I(g.level)) + A("star", I(g.star)) +
                                 A("num", I(g.num)));
}
bool ReadGive(const ReadContext&, StoryInfo::GivePropData& g, std::string_view str, std::string_view, std::string_view) {
    // Does not validate the numbers: an item ID, level or count is stored as parsed, and any range
    // check is left to the code that uses the record.
    CEM::Attr(str, "itemTypeId", g.itemTypeId);
    CEM::Attr(str, "level", g.level);
    CEM::Attr(str, "star", g.star);
    CEM::Attr(str, "num", g.num);
    return true;
}
// The loop flag is written through I, so a true bool gives loop="1".
std::optional<std::string> WriteMusic(const StoryInfo::MusicData& m, std::string_view node, int depth) {
    return Line(node, depth, A("musicName", S(m.musicName)) + A("loop", I(m.loop)));
}
bool ReadMusic(const ReadContext&, StoryInfo::MusicData& m, std::string_view str, std::string_view, std::string_view) {
    CEM::RawAttr(str, "musicName", m.musicName);
    CEM::Attr(str, "loop", m.loop);
    return true;
}
// The position is written as an index, without a check that it refers to an existing place.
std::optional<std::string> WriteModel(const StoryInfo::ModelData& m, std::string_view node, int depth) {
    return Line(node, depth, A("model", S(m.model)) + A("positionIndex", I(m.positionIndex)));
}
bool ReadModel(const ReadContext&, StoryInfo::ModelData& m, std::string_view str, std::string_view, std::string_view) {
    CEM::RawAttr(str, "model", m.model);
    CEM::Attr(str, "positionIndex", m.positionIndex);
    return true;
}

}  // namespace

// Binds each type to one writer and one reader. Records that need no special attribute names or
// endings use a walk with ReadFieldByField; the small parts use hand-written pairs, whose two
// halves must keep the same attribute names.
void RegisterStoryForms() {
    RegisterForm<NpcActionInfo::NpcPosition, WalkSkipping<NpcActionInfo::NpcPosition>,
                 ReadFieldByField<NpcActionInfo::NpcPosition>>();
    RegisterForm<NpcActionInfo::AnimAndVoice, WriteAnim, ReadAnim>();
    RegisterForm<GeneralConfigInfo::StoryData, WriteStoryData, ReadStoryData>();
    RegisterForm<GeneralConfigInfo::InterludeTime, WriteInterlude, ReadInterlude>();
    RegisterForm<ShowCreatureInfo::CreatureOrNpcData, WalkAll<ShowCreatureInfo::CreatureOrNpcData>,
                 ReadFieldByField<ShowCreatureInfo::CreatureOrNpcData>>();
    RegisterForm<ShowCreatureInfo::SizeAndPos, WriteSizeAndPos, ReadSizeAndPos>();
    // The outer record uses WalkAll, while its items on the next line use WalkSkipping. Swapping
    // the two would add or drop IDs and false booleans in the written text.
    RegisterForm<StoryInfo, WalkAll<StoryInfo>, ReadFieldByField<StoryInfo>>();
    RegisterForm<StoryInfo::StoryItem, WalkSkipping<StoryInfo::StoryItem>, ReadFieldByField<StoryInfo::StoryItem>>();
    RegisterForm<StoryInfo::TalkingRoleData, WriteRole, ReadRole>();
    RegisterForm<StoryInfo::TalkingRoleState, WriteRoleState, ReadRoleState>();
    RegisterForm<StoryInfo::BlackScreenData, WriteBlack, ReadBlack>();
    RegisterForm<StoryInfo::CameraShakeData, WriteShake, ReadShake>();
    RegisterForm<StoryInfo::StorySoundEffect, WriteSound, ReadSound>();
    RegisterForm<StoryInfo::GivePropData, WriteGive, ReadGive>();
    RegisterForm<StoryInfo::MusicData, WriteMusic, ReadMusic>();
    RegisterForm<StoryInfo::ModelData, WriteModel, ReadModel>();
    RegisterForm<DialogueAnswersConfig::AnswerItem, WalkAll<DialogueAnswersConfig::AnswerItem>,
                 ReadFieldByField<DialogueAnswersConfig::AnswerItem>>();
}

}  // namespace configxml::forms
