#pragma once
// The forging feature's start-up: the strengthening, evolving, display, suit and soul tables, and the strengthening
// experience the item shortcuts ask for.
namespace forging {

void RegisterForging();
void ResetForging();

}  // namespace forging
