// Task stars and rewards, NPC missions, labyrinth rewards, item attributes, evolve
// materials, awakening nodes and the feature records read by their fields.
#include "config_xml/forms/FormHelpers.h"
#include "features/chase/TaskInfo.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forms/FeatureForms.h"
#include "features/growth/AwakeInfo.h"
#include "features/records/ItemAttachAttr.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/npc/TaskConfig.h"
#include "features/pet/PetConfigs.h"
#include "features/records/PetUpGradeInfo.h"

namespace configxml::forms {

namespace {

using chase::TaskInfo;
using npc::TaskConfig;

std::optional<std::string> WriteStarCondition(const TaskInfo::TaskStarCondition& c, std::string_view node, int depth) {
    return Line(node, depth, A("type", core::EnumToString(c.type)) + A("value", I(c.value)), " />");
}
bool ReadStarCondition(const ReadContext&, TaskInfo::TaskStarCondition& c, std::string_view str, std::string_view,
                       std::string_view) {
    CEM::Attr(str, "type", c.type);  // by number only: a name reads as 0
    CEM::Attr(str, "value", c.value);
    return true;
}
// Four plain numbers, all written even when zero; ReadStarProp looks them up under the same names.
std::optional<std::string> WriteStarProp(const TaskInfo::TaskStarProp& p, std::string_view node, int depth) {
    return Line(node, depth,
                A("propId", I(p.propId)) + A("level", I(p.level)) + A("star", I(p.star)) + A("num", I(p.num)), " />");
}
bool ReadStarProp(const ReadContext&, TaskInfo::TaskStarProp& p, std::string_view str, std::string_view,
                  std::string_view) {
    CEM::Attr(str, "propId", p.propId);
    CEM::Attr(str, "level", p.level);
    CEM::Attr(str, "star", p.star);
    CEM::Attr(str, "num", p.num);
    return true;
}
// The rate is a fraction and goes through FormatFloat, while the id is written as an integer. The
// closing text has no blank before the slash here, unlike the star and material elements.
std::optional<std::string> WriteReward(const labyrinth::LabyrinthInfo::LabyrinthReward& r, std::string_view node,
                                       int depth) {
    return Line(node, depth, A("propId", I(r.propId)) + A("rate", text::FormatFloat(r.rate)), "/>");
}
bool ReadReward(const ReadContext&, labyrinth::LabyrinthInfo::LabyrinthReward& r, std::string_view str,
                std::string_view, std::string_view) {
    // Starts from an empty reward, so values from a reused record can't show through where an
    // attribute is missing. ReadMaterial and ReadAttr do the same.
    r = {};
    CEM::Attr(str, "propId", r.propId);
    CEM::Attr(str, "rate", r.rate);
    return true;
}
// Closes with a blank before the slash; the closing text is chosen per element, so copying a
// writer means checking its last argument too.
std::optional<std::string> WriteMaterial(const forging::EvolveEquipInfo::EvolveMaterial& m, std::string_view node,
                                         int depth) {
    return Line(node, depth, A("propId", I(m.propId)) + A("num", I(m.num)), " />");
}
bool ReadMaterial(const ReadContext&, forging::EvolveEquipInfo::EvolveMaterial& m, std::string_view str,
                  std::string_view, std::string_view) {
    m = {};
    CEM::Attr(str, "propId", m.propId);
    CEM::Attr(str, "num", m.num);
    return true;
}
// The value is formatted as a double, unlike the reward's rate, which is formatted as a float; id
// and type are integers.
std::optional<std::string> WriteAttr(const items::ItemAttachAttr& a, std::string_view node, int depth) {
    return Line(node, depth, A("id", I(a.id)) + A("type", I(a.type)) + A("value", text::FormatDouble(a.value)), "/>");
}
bool ReadAttr(const ReadContext&, items::ItemAttachAttr& a, std::string_view str, std::string_view, std::string_view) {
    a = {};
    CEM::Attr(str, "id", a.id);
    CEM::Attr(str, "type", a.type);
    CEM::Attr(str, "value", a.value);
    return true;
}

// Builds the element by hand with uneven gaps: two blanks before markSceneID, taskConditionType
// and targetID, three before addMood and one before the others. XML gives these gaps no meaning,
// but a byte comparison of the output would notice a change. Some attribute names differ from the
// fields: ID goes out as taskID and taskFinishType as taskConditionType.
std::optional<std::string> WriteTaskConfig(const TaskConfig& t, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + " taskID=\"" + I(t.ID) + "\" taskNameID=\"" + I(t.taskNameID) +
           "\" taskIconID=\"" + I(t.taskIconID) + "\" descID=\"" + I(t.descID) + "\"  markSceneID=\"" +
           I(t.markSceneID) + "\"  taskConditionType=\"" + core::EnumToString(t.taskFinishType) + "\"  targetID=\"" +
           I(t.targetID) + "\"   addMood=\"" + I(t.addMood) + "\" />";
}
std::optional<std::string> WriteFinish(const TaskConfig::TaskFinishCondition& c, std::string_view node, int depth) {
    return Line(node, depth, A("condition", core::EnumToString(c.condition)) + A("value", I(c.value)), " />");
}

// Strips blanks, tabs and line ends from both ends; text made only of these becomes empty. The
// result is a copy of its own, so it doesn't depend on the view passed in.
std::string Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Fills the record field by field, taking a value from the attributes if there is one and from the
// child text otherwise. The list of states is kept out of that walk and built from the
// statesString attribute at the end.
bool ReadAwake(const ReadContext& ctx, growth::AwakeInfo& a, std::string_view str, std::string_view sub,
               std::string_view) {
    for (const FieldDesc& f : TypeOf<growth::AwakeInfo>().fields) {
        // The states come from their own compact attribute below, so the generic readers must not
        // touch this field.
        if (f.name == "states") continue;
        // FindAttribute matches whole names only, never the end of a longer one (and the first attribute too).
        if (!f.Hidden())
            if (auto m = text::FindAttribute(str, f.name)) {
                // The attribute's text is read according to the field's type, and the child text
                // is then not consulted, so an attribute wins over a child element of the same
                // name.
                CEM::ReadInto(ctx, *f.type, f.At(&a), m->value, {}, {});
                continue;
            }
        // Reached by hidden fields and by those without an attribute. The attribute text is passed
        // as empty, which leaves only the child text to search.
        CEM::ReadField(ctx, f, &a, "", sub);
    }
    if (auto m = text::FindAttribute(str, "statesString")) {
        std::vector<action::StateLevel> states;
        std::string_view v = m->value;
        std::size_t i = 0;
        // Walks the pieces between semicolons; i may equal the size after a trailing semicolon,
        // which gives one last empty piece that is skipped.
        while (i <= v.size()) {
            std::size_t semi = v.find(';', i);
            std::string piece = Trim(v.substr(i, semi == std::string_view::npos ? std::string_view::npos : semi - i));
            if (!piece.empty()) {
                auto comma = piece.find(',');
                // A piece needs exactly one comma; others are dropped without a log entry. "Run,
                // 2;;Bad;Jump,1,3" therefore gives a single state, Run with level 2.
                if (comma != std::string::npos && piece.find(',', comma + 1) == std::string::npos) {
                    action::StateLevel s;
                    s.state = Trim(std::string_view(piece).substr(0, comma));
                    // The trimmed text is a temporary that lives until the end of this statement,
                    // long enough for the parse.
                    s.level = parse::Parse<int32_t>(Trim(std::string_view(piece).substr(comma + 1)));
                    states.push_back(std::move(s));
                }
            }
            if (semi == std::string_view::npos) break;
            i = semi + 1;
        }
        // Replaces the old list even if no piece was usable, so an empty attribute clears the
        // states. Without the attribute this is never reached and the states stay as they were.
        a.states = std::move(states);
    }
    return true;
}

}  // namespace

// RegisterForm ties a type to a writer and a reader, RegisterReader to a reader alone. A type
// moved from one to the other changes how it is written, not just how it is read.
void RegisterTaskForms() {
    RegisterForm<labyrinth::LabyrinthInfo::LabyrinthReward, WriteReward, ReadReward>();
    RegisterForm<items::ItemAttachAttr, WriteAttr, ReadAttr>();
    RegisterForm<forging::EvolveEquipInfo::EvolveMaterial, WriteMaterial, ReadMaterial>();
    RegisterForm<TaskInfo::TaskStarDetail, WalkSkipping<TaskInfo::TaskStarDetail>,
                 ReadFieldByField<TaskInfo::TaskStarDetail>>();
    RegisterForm<TaskInfo::TaskStarReward, WalkSkipping<TaskInfo::TaskStarReward>,
                 ReadFieldByField<TaskInfo::TaskStarReward>>();
    RegisterForm<TaskInfo::TaskStarCondition, WriteStarCondition, ReadStarCondition>();
    RegisterForm<TaskInfo::TaskStarProp, WriteStarProp, ReadStarProp>();
    // The awakening record has a reader of its own because its states need the statesString
    // handling, but no writer is set here.
    RegisterReader<growth::AwakeInfo, ReadAwake>();
    RegisterForm<TaskConfig, WriteTaskConfig, ReadFieldByField<TaskConfig>>();
    RegisterForm<TaskConfig::TaskFinishCondition, WriteFinish, ReadFieldByField<TaskConfig::TaskFinishCondition>>();
    // Read by their fields; written by the generic rules (the pet level row by all its fields).
    RegisterForm<pet::PetAttributeInfo::PetAttribute, WalkAll<pet::PetAttributeInfo::PetAttribute>,
                 ReadFieldByField<pet::PetAttributeInfo::PetAttribute>>();
    RegisterReader<items::ItemPair, ReadFieldByField<items::ItemPair>>();
    // This type, UpGradeInfo and PetSkill::Skill are given the same reader again, together with a
    // writer, in RegisterPetForms, which RegisterForms calls after this function. Keep the readers
    // in both places alike.
    RegisterReader<pet::PetUpGradeInfo::UpGradeCost, ReadFieldByField<pet::PetUpGradeInfo::UpGradeCost>>();
    RegisterReader<pet::PetUpGradeInfo::UpGradeInfo, ReadFieldByField<pet::PetUpGradeInfo::UpGradeInfo>>();
    RegisterReader<growth::BaseAttribute, ReadFieldByField<growth::BaseAttribute>>();
    RegisterReader<pet::PetSkill::Skill, ReadFieldByField<pet::PetSkill::Skill>>();
    RegisterReader<pet::PetSkill::skillBuffParam, ReadFieldByField<pet::PetSkill::skillBuffParam>>();
    RegisterReader<forging::SuitInfo, ReadFieldByField<forging::SuitInfo>>();
    RegisterReader<forging::SuitInfo::SkillEffect, ReadFieldByField<forging::SuitInfo::SkillEffect>>();
    RegisterReader<forging::SoulInfo, ReadFieldByField<forging::SoulInfo>>();
    RegisterReader<forging::SoulCost, ReadFieldByField<forging::SoulCost>>();
}

}  // namespace configxml::forms
