#pragma once
// The XML forms of the launch's config records; registered by boot::RegisterBoot.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/TypeDesc.h"

namespace configxml::forms {

void RegisterStateMachineForms();   // attack boxes, flag and frame events, action states, follow effects
void RegisterGeneralConfigForms();  // story and interlude timing, line parameters

// Shared with the forms of records that hold attack boxes or action states (flying-effect sections,
// state overrides).
std::string WithBox(std::string head, const action::StateMachineInfo::AttackBox& box, std::string_view node, int depth);
action::StateMachineInfo::AttackBox BoxFromContent(const ReadContext& ctx, std::string_view sub);
const std::vector<std::string>& StateOverrideIgnoreFields();
std::optional<std::string> WriteStateDetail(const action::StateMachineInfo::StateDetail& d, std::string_view node,
                                            int depth);

}  // namespace configxml::forms
