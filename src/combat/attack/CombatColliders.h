#pragma once
// The attack box and hit receiver of a combat creature, on two child objects of its root, as
// the creature's view lays them out: the hit receiver on the hit layer with the record's hit
// box, the attack box a trigger aimed at the hit layer. Placed at the creature's logic position.
#include <memory>

namespace combat {

class Creature;

void AttachCombatColliders(const std::shared_ptr<Creature>& creature);
// Moves both to the creature's logic position.
void PlaceCombatColliders(Creature& creature);

}  // namespace combat
