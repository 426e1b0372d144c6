#pragma once
// The XML forms of the combat subsystems' config records; registered by combat::RegisterCombat.
namespace configxml::forms {

void RegisterCoreForms();      // transition conditions and transitions
void RegisterActionForms();    // weapons, weapon levels, hit reactions, creature states, state overrides,
                               // flying-effect sections, combat texts
void RegisterBuffForms();      // buff effects, triggers and grow values
void RegisterAIForms();        // target locks, strategies, conditions, behaviours
void RegisterCreatureForms();  // the attribute changes of creature records

}  // namespace configxml::forms
