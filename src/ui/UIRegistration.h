#pragma once
// Registers the UI framework's config tables (the colour groups).
namespace ui {

void RegisterUIConfigTables();

}  // namespace ui
