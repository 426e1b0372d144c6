#pragma once
// The bordlands feature's start-up: its module, map level, walker and windows, and the services it provides to
// the stages, the global overlay, the window router, the guide and the shared maps.
namespace bordlands {

void RegisterBordlands();
void ResetBordlands();

}  // namespace bordlands
