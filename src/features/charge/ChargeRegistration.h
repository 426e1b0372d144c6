#pragma once
// The recharge and wish feature's start-up: the recharge and wish modules, their windows and row components, and
// the services the overlay, the router and the channel SDK bridge take from them.
namespace charge {

void RegisterCharge();
void ResetCharge();

}  // namespace charge
