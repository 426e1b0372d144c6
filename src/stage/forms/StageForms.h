#pragma once
// The XML forms of the PVE stages' config records; registered by stage::RegisterStage.
namespace configxml::forms {

void RegisterSceneForms();  // scene events, frame events, monster attributes

}  // namespace configxml::forms
