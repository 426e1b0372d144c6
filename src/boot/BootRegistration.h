#pragma once
// The launch subsystem's part of start-up and of the process-wide reset.
//
// Registration: the config tables of the launch (texts, global constants, upload records), and what the launch
// provides to the layers below it: the text lookups, the selected server's record for the root, the global
// constants of the back key and of the sensitive-word filter, and the asset loader that scene objects load their
// bodies through.
// Reset: the asset, atlas and config managers, the built-in texts and constants, the update results, the launch's
// settings steps, the server list and the update addresses.
namespace boot {

void RegisterBoot();
void ResetBoot();

}  // namespace boot
