#pragma once
// The XML forms of the features' config records, which span several features (tasks, rewards, attributes, equipment
// display, stories, guides, pets).
namespace configxml::forms {

void RegisterForms();
void ResetForms();

}  // namespace configxml::forms
