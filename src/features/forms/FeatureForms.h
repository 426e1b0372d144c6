#pragma once
// The XML forms of the features' config records; registered by configxml::forms::RegisterForms.
namespace configxml::forms {

void RegisterEquipForms();  // NPC bond tasks, kill conditions, equipment display
void RegisterStoryForms();  // story, dialogue answers, NPC touches
void RegisterGuideForms();  // tutorial guide records
void RegisterTaskForms();
void RegisterPetForms();  // pet grade entries and pet skills   // tasks, rewards, attributes, awakening, records read by their fields

}  // namespace configxml::forms
