#include "features/forms/FormsRegistration.h"

#include "features/forms/Forms.h"

namespace configxml::forms {

void RegisterForms() {
    RegisterEquipForms();
    RegisterStoryForms();
    RegisterGuideForms();
    RegisterTaskForms();
    RegisterPetForms();
}

void ResetForms() {}

}  // namespace configxml::forms
