#pragma once
// The union feature's start-up: the union module, its tables, and the services it gives the layers below and the
// modules beside it.
namespace guild {

void RegisterUnion();
void ResetUnion();

}  // namespace guild
