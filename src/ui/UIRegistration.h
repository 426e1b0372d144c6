#pragma once
// The UI framework's part of start-up (its config tables: colour groups, creature show placements; and its
// component kinds for templates) and of the process-wide reset (the interface root's notifications and fade state,
// the colour group in force).
namespace ui {

// Both below.
void RegisterUI();
void ResetUI();
void RegisterUIConfigTables();
// Tweens, atlas targets, the UI root and the font tool, with the settings a template may carry.
void RegisterUIComponents();
// The display, list and input widgets (part of RegisterUIComponents).
void RegisterWidgetComponents();

}  // namespace ui
