#pragma once
// The runtime core's part of start-up and of the process-wide reset. The reset tears down every logic object and
// the core services that stand in without a scene, empties the pools, the global listeners, the game's registries
// and lifecycle callbacks, and puts every switch and plug point of the core back to its built-in value.
namespace core {

void RegisterCore();
void ResetCore();

}  // namespace core
