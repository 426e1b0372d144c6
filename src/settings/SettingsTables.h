#pragma once
// Registers the config tables of the settings, input and audio services (the key table and the
// combo table) with the config manager. Called once at start-up, before the tables load.
namespace settings {
void RegisterSettingsConfigTables();
}
