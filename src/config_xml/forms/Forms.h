#pragma once
// Registration of the exact-type XML forms, one function per record family.
namespace configxml::forms {

void RegisterCoreForms();    // camera blends, transition conditions and transitions
void RegisterActionForms();
void RegisterBuffForms();    // buff effects, triggers and grow values
void RegisterEquipForms();
void RegisterSceneForms();
void RegisterStoryForms();
void RegisterGuideForms();
void RegisterTaskForms();    // tasks, rewards, attributes, state overrides, field-read records   // tutorial guide records   // story, dialogue answers, NPC touches, display records   // scene events, frame events, monster attributes, AI records   // weapon levels, NPC bond tasks, kill conditions, equipment display  // attack boxes, frame events, action states, weapons, combo spells, shots

}  // namespace configxml::forms

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/StateMachineInfo.h"

namespace configxml::forms {

// Shared with the state override form.
const std::vector<std::string>& StateOverrideIgnoreFields();
std::optional<std::string> WriteStateDetail(const action::StateMachineInfo::StateDetail& d, std::string_view node,
                                            int depth);

}  // namespace configxml::forms
