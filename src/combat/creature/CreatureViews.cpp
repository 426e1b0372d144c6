/*
 * Defines the static hooks through which the fight asks for its presentation steps. Each is built
 * with its own qualified name as text, and nothing here binds or calls one. A hook declared in the
 * struct needs exactly one definition here with the same signature, or code that uses it fails to
 * link. Static initialisation order across source files is not fixed, so bind them after startup,
 * not from another file's static initialiser.
 */
#include "combat/creature/CreatureViews.h"

namespace combat {

core::Hook<void(Creature&)> CreatureViews::facing{"CreatureViews::facing"};
core::Hook<void(Creature&, int32_t hand)> CreatureViews::weaponModel{"CreatureViews::weaponModel"};
core::Hook<void(Creature&)> CreatureViews::weaponAnimator{"CreatureViews::weaponAnimator"};
core::Hook<void(Creature&)> CreatureViews::renderGuard{"CreatureViews::renderGuard"};
core::Hook<void(Creature&, const std::shared_ptr<engine::GameObject>& oldRoot)> CreatureViews::enterView{
    "CreatureViews::enterView"};
core::Hook<void(Creature&, const action::StateMachineState&)> CreatureViews::stateView{"CreatureViews::stateView"};
core::Hook<void(Creature&)> CreatureViews::stateEntered{"CreatureViews::stateEntered"};
core::Hook<void(Creature&, int32_t layer)> CreatureViews::layer{"CreatureViews::layer"};
core::Hook<void(Creature&, bool refreshRenderers)> CreatureViews::refreshInverter{"CreatureViews::refreshInverter"};
core::Hook<void(Creature&, int32_t mode)> CreatureViews::rimLight{"CreatureViews::rimLight"};
core::Hook<void(Creature&)> CreatureViews::selfShadow{"CreatureViews::selfShadow"};
core::Hook<void(Creature&)> CreatureViews::enterScene{"CreatureViews::enterScene"};
core::Hook<void(Creature&)> CreatureViews::limitSprings{"CreatureViews::limitSprings"};

}  // namespace combat
