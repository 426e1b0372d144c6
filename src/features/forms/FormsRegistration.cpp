/*
 * RegisterForms installs the XML forms one feature group after another; ResetForms is empty, so
 * nothing is unregistered.
 */
#include "features/forms/FormsRegistration.h"

#include "features/forms/FeatureForms.h"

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
