#include "combat/CombatRegistration.h"

#include "combat/PhysicsManager.h"
#include "combat/forms/Forms.h"
#include "core/ObjectManager.h"

namespace combat {

void RegisterCombat() {
    core::ObjectManager::collisionPass = [](int32_t diff) { PhysicsManager::Update(diff); };
    configxml::forms::RegisterCoreForms();
    configxml::forms::RegisterActionForms();
    configxml::forms::RegisterBuffForms();
    configxml::forms::RegisterAIForms();
}

}  // namespace combat
