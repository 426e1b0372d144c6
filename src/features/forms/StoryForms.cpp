// Story items and their parts, dialogue answers and NPC touch reactions.
#include "config_xml/forms/FormHelpers.h"
#include "features/forms/FeatureForms.h"
#include "features/story/StoryInfo.h"
#include "features/npc/NpcActionInfo.h"

namespace configxml::forms {

namespace {

using npc::NpcActionInfo;
using story::DialogueAnswersConfig;
using story::StoryInfo;

// The level type goes out as its enum name, which ReadAnim turns back into the value. The last
// argument of Line is the element's closing text, here with a blank before the slash; the other
// writers in this group use Line's default.
std::optional<std::string> WriteAnim(const NpcActionInfo::AnimAndVoice& a, std::string_view node, int depth) {
    return Line(node, depth,
                A("npcLvType", core::EnumToString(a.npcLvType)) + A("state", S(a.state)) +
                    A("stateMonologue", I(a.stateMonologue)),
                " />");
}
bool ReadAnim(const ReadContext&, NpcActionInfo::AnimAndVoice& a, std::string_view str, std::string_view,
              std::string_view) {
    // Clears the record first, so nothing from an earlier use survives when attributes are
    // missing. The other hand-written story readers don't do this and write over what the record
    // already holds.
    a = {};
    if (auto m = text::FindAttribute(str, "npcLvType")) {
        std::string s = text::Unescape(m->value);
        // Text that isn't a known level is logged and the cleared value stays; an empty attribute
        // leaves the same value without a log entry. Neither makes the read fail.
        if (auto v = ParseEnumText<npc::NpcLevelType>(s, true)) a.npcLvType = *v;
        else if (!s.empty()) parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type NpcLevelType");
    }
    CEM::RawAttr(str, "state", a.state);
    CEM::Attr(str, "stateMonologue", a.stateMonologue);
    return true;
}

// This pair shows the pattern of the small story parts: the writer fixes attribute names and their
// order, and the reader asks for each by name, so order doesn't matter on the way in. A new field
// has to be added on both sides under the same name.
std::optional<std::string> WriteRole(const StoryInfo::TalkingRoleData& r, std::string_view node, int depth) {
    return Line(node, depth, A("roleId", I(r.roleId)) + A("rolePos", I(r.rolePos)) + A("highLight", I(r.highLight)));
}
bool ReadRole(const ReadContext&, StoryInfo::TalkingRoleData& r, std::string_view str, std::string_view,
              std::string_view) {
    CEM::Attr(str, "roleId", r.roleId);
    CEM::Attr(str, "rolePos", r.rolePos);
    CEM::Attr(str, "highLight", r.highLight);
    return true;
}
std::optional<std::string> WriteRoleState(const StoryInfo::TalkingRoleState& r, std::string_view node, int depth) {
    return Line(node, depth, A("roleId", I(r.roleId)) + A("state", S(r.state)));
}
bool ReadRoleState(const ReadContext&, StoryInfo::TalkingRoleState& r, std::string_view str, std::string_view,
                   std::string_view) {
    CEM::Attr(str, "roleId", r.roleId);
    CEM::RawAttr(str, "state", r.state);
    return true;
}
// The field imme is stored under the attribute name "immediately"; the XML name, not the field
// name, is what both sides must agree on.
std::optional<std::string> WriteBlack(const StoryInfo::BlackScreenData& b, std::string_view node, int depth) {
    return Line(node, depth, A("isBlackScreen", I(b.isBlackScreen)) + A("immediately", I(b.imme)));
}
bool ReadBlack(const ReadContext&, StoryInfo::BlackScreenData& b, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "isBlackScreen", b.isBlackScreen);
    CEM::Attr(str, "immediately", b.imme);
    return true;
}
// Both values are written even when they are zero, so the element has the same attributes for
// every record.
std::optional<std::string> WriteShake(const StoryInfo::CameraShakeData& c, std::string_view node, int depth) {
    return Line(node, depth, A("delayTime", I(c.delayTime)) + A("shakeId", I(c.shakeId)));
}
bool ReadShake(const ReadContext&, StoryInfo::CameraShakeData& c, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "delayTime", c.delayTime);
    CEM::Attr(str, "shakeId", c.shakeId);
    return true;
}
// delayTime is also an attribute of the camera shake element, but each reader sees only the text
// handed to it, so the shared name causes no clash.
std::optional<std::string> WriteSound(const StoryInfo::StorySoundEffect& s, std::string_view node, int depth) {
    return Line(node, depth, A("delayTime", I(s.delayTime)) + A("soundName", S(s.soundName)));
}
bool ReadSound(const ReadContext&, StoryInfo::StorySoundEffect& s, std::string_view str, std::string_view,
               std::string_view) {
    CEM::Attr(str, "delayTime", s.delayTime);
    CEM::RawAttr(str, "soundName", s.soundName);
    return true;
}
// Has the same level, star and num attributes as the task star prop, but names its item itemTypeId
// instead of propId, so the two elements can't be read by each other's reader.
std::optional<std::string> WriteGive(const StoryInfo::GivePropData& g, std::string_view node, int depth) {
    return Line(node, depth,
                A("itemTypeId", I(g.itemTypeId)) + A("level", I(g.level)) + A("star", I(g.star)) + A("num", I(g.num)));
}
bool ReadGive(const ReadContext&, StoryInfo::GivePropData& g, std::string_view str, std::string_view,
              std::string_view) {
    CEM::Attr(str, "itemTypeId", g.itemTypeId);
    CEM::Attr(str, "level", g.level);
    CEM::Attr(str, "star", g.star);
    CEM::Attr(str, "num", g.num);
    return true;
}
std::optional<std::string> WriteMusic(const StoryInfo::MusicData& m, std::string_view node, int depth) {
    return Line(node, depth, A("musicName", S(m.musicName)) + A("loop", I(m.loop)));
}
bool ReadMusic(const ReadContext&, StoryInfo::MusicData& m, std::string_view str, std::string_view, std::string_view) {
    CEM::RawAttr(str, "musicName", m.musicName);
    CEM::Attr(str, "loop", m.loop);
    return true;
}
std::optional<std::string> WriteModel(const StoryInfo::ModelData& m, std::string_view node, int depth) {
    return Line(node, depth, A("model", S(m.model)) + A("positionIndex", I(m.positionIndex)));
}
// positionIndex is taken over as read, without a range check, so code that indexes with it has to
// check it.
bool ReadModel(const ReadContext&, StoryInfo::ModelData& m, std::string_view str, std::string_view, std::string_view) {
    CEM::RawAttr(str, "model", m.model);
    CEM::Attr(str, "positionIndex", m.positionIndex);
    return true;
}

}  // namespace

// Ties each record type to one writer and one reader. The larger records (NpcPosition, StoryInfo,
// StoryItem, AnswerItem) go through the generic field helpers, so their XML follows their field
// descriptions; the small parts use the pairs above, where the attribute names are spelled out by
// hand.
void RegisterStoryForms() {
    RegisterForm<NpcActionInfo::NpcPosition, WalkSkipping<NpcActionInfo::NpcPosition>,
                 ReadFieldByField<NpcActionInfo::NpcPosition>>();
    RegisterForm<NpcActionInfo::AnimAndVoice, WriteAnim, ReadAnim>();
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
