#pragma once
// Registration of the exact-type XML forms, one function per record family.
namespace configxml::forms {

void RegisterCoreForms();  // camera blends, transition conditions and transitions

}  // namespace configxml::forms
