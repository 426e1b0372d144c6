#pragma once
// A lock-step room's fighters handed to the game's own AI at the room's start, before its first frame, as the
// combat window's auto battle hands a fighter over (as a robot match plays its robot): in slot order and on every
// client of the room alike, so the AI acts only in the room's frames and draws only from the room's generator, and
// each client plays the same fight.
#include <memory>
#include <vector>

namespace combat {
class Creature;
}

namespace tools {

// The number of live fighters handed over; -1 when the game has no AI module.
int HandFightersToAI(const std::vector<std::shared_ptr<combat::Creature>>& fighters);

}  // namespace tools
