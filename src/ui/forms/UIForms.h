#pragma once
// The XML forms of the UI framework's config records; registered by ui::RegisterUIConfigTables.
namespace configxml::forms {

void RegisterUIForms();  // character display places, colour groups

}  // namespace configxml::forms
