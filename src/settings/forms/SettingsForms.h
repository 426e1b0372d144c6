#pragma once
// The XML forms of the settings' config records; registered by settings::RegisterSettings.
namespace configxml::forms {

void RegisterComboInputForms();  // combo spells and spell groups

}  // namespace configxml::forms
