// NPC bond tasks, kill conditions and equipment display animations.
#include "config_xml/forms/FormHelpers.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/forms/FeatureForms.h"
#include "features/npc/NpcInfo.h"
#include "features/welfare/CooperationTask.h"

namespace configxml::forms {

namespace {

using forging::EquipDisplayAnimInfo;
using npc::NpcInfo;
using welfare::CooperationTask;

// Always returns text, never an empty optional. The element closes itself, as a task has only
// these two attributes and no children.
std::optional<std::string> WriteFetter(const NpcInfo::NpcFetterTask& t, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + A("fetterLv", std::to_string(t.fetterLv)) +
           A("taskId", std::to_string(t.taskId)) + " />";
}
bool ReadFetter(const ReadContext&, NpcInfo::NpcFetterTask& t, std::string_view str, std::string_view,
                std::string_view) {
    // Clears the target first, so an object being read again keeps nothing from its earlier
    // content, even when the input is empty.
    t = {};
    CEM::Attr(str, "fetterLv", t.fetterLv);
    CEM::Attr(str, "taskId", t.taskId);
    return true;
}

// An empty string counts as success and leaves the object as it was; anything else goes to the
// general field reader.
template <class T>
bool ReadFieldsUnlessEmpty(const ReadContext& ctx, T& obj, std::string_view str, std::string_view sub,
                           std::string_view node) {
    if (str.empty()) return true;
    return ReadFieldByField(ctx, obj, str, sub, node);
}

// Both delays go through FormatFloat rather than std::to_string, which would always print six
// decimals: 0.5 as 0.500000.
std::optional<std::string> WriteStateData(const EquipDisplayAnimInfo::DisplayStateData& d, std::string_view node,
                                          int depth) {
    return Indent(depth) + "<" + Q(node) + A("state", S(d.state)) + A("cameraDelay", text::FormatFloat(d.cameraDelay)) +
           A("playerRotDelay", text::FormatFloat(d.playerRotDelay)) + " />";
}
bool ReadStateData(const ReadContext&, EquipDisplayAnimInfo::DisplayStateData& d, std::string_view str,
                   std::string_view, std::string_view) {
    // Unlike ReadFetter, empty input keeps the values the object already holds instead of
    // resetting them.
    if (str.empty()) return true;
    CEM::RawAttr(str, "state", d.state);
    CEM::Attr(str, "cameraDelay", d.cameraDelay);
    CEM::Attr(str, "playerRotDelay", d.playerRotDelay);
    return true;
}

}  // namespace

// Pairs each type with its writer and reader. Keep both sides in step when a field changes, above
// all for the two types with handwritten attribute names. KillMonster uses the field reader
// directly, so empty input is not intercepted for it.
void RegisterEquipForms() {
    RegisterForm<NpcInfo::NpcFetterTask, WriteFetter, ReadFetter>();
    RegisterForm<CooperationTask::KillMonster, WriteAllFields<CooperationTask::KillMonster>,
                 ReadFieldByField<CooperationTask::KillMonster>>();
    RegisterForm<EquipDisplayAnimInfo, WriteAllFields<EquipDisplayAnimInfo>,
                 ReadFieldsUnlessEmpty<EquipDisplayAnimInfo>>();
    RegisterForm<EquipDisplayAnimInfo::DisplayAnimData, WriteAllFields<EquipDisplayAnimInfo::DisplayAnimData>,
                 ReadFieldsUnlessEmpty<EquipDisplayAnimInfo::DisplayAnimData>>();
    RegisterForm<EquipDisplayAnimInfo::DisplayStateData, WriteStateData, ReadStateData>();
}

}  // namespace configxml::forms
