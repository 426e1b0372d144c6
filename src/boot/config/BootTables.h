#pragma once
// Registers the config tables of the launch subsystem (texts, global constants) and binds the shared
// text lookups to the text records.
namespace boot {

void RegisterBootConfigTables();

}  // namespace boot
