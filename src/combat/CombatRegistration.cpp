#include "combat/CombatRegistration.h"

#include "combat/PhysicsManager.h"
#include "core/ObjectManager.h"

namespace combat {

void RegisterCombat() { core::ObjectManager::collisionPass = [](int32_t diff) { PhysicsManager::Update(diff); }; }

}  // namespace combat
