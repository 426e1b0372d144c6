#pragma once
// Registers the UI framework's config tables (the colour groups) and its component kinds for templates.
namespace ui {

// Everything below; the client calls it once.
void RegisterUI();
void RegisterUIConfigTables();
// Tweens, atlas targets, the UI root and the font tool, with the settings a template may carry.
void RegisterUIComponents();

}  // namespace ui
