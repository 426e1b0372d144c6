#pragma once
// The rune feature's start-up: the rune module, its tables, and what the bag, the warehouse, the overlay's rune
// tip, the attribute screen and the home ask of it.
namespace rune {

void RegisterRune();
void ResetRune();

}  // namespace rune
