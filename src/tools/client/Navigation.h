#pragma once
// Keyboard navigation of the shown windows' buttons, toggles, text fields and tap areas, as a person at a terminal
// plays: Tab (or the arrows, except in the combat window, where they move the fighter) moves the selection, Enter or
// Space presses it; a selected text field takes the typed text instead, and Enter ends its editing as the phone's
// keyboard's Done does. Escape closes what is on top (CloseTop; Backspace is the phone's back key, which the game
// itself handles: it warns, and a second press quits). The widgets of the window on top come first, then those of
// the other shown windows (ShownWindows), each in the order of its tree. The selection follows its widget while
// that stays pressable and starts again at the first one when another window comes on top.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
class GameObject;
class InputField;
class Selectable;
}  // namespace engine
namespace ui {
class Window;
}

namespace tools {

// A pressable widget of a shown window: its path from the window's root object and what it shows.
struct Widget {
    std::shared_ptr<engine::GameObject> object;
    std::string window;
    std::string path;  // "window_name/child/..." from the window's root object, as a play file's tap names it
    // What it reads as: its first shown text (ReadTexts); without one, or where that is the window's own (a tip
    // that closes by a tap anywhere on it), its layout's label (engine::NodeLabel), else its object's name; a number
    // with its label ("Attack 120"); a toggle "(on)" or "(off)" after it; a text field its label and the text typed
    // into it.
    std::string label;
};

// Digits with signs and separators only ("120", "3/5", "+10%", "(×6)"): a number, which says nothing on a terminal
// without the word of what it counts.
bool IsNumber(const std::string& text);

// A shown text as the terminal reads it.
struct TextReading {
    std::shared_ptr<engine::GameObject> object;  // the text's (a word written a letter a cell: its first cell's)
    // Plain; a number with the word of what it counts before it ("Gold ×1000", "Friends 3/30"): the label
    // (engine::NodeLabel) of the nearest object up its tree that has one or a name that says more than "Text" or
    // "0", that name then; a number after the very word it is read with joins it (an item's name above its count).
    std::string text;
    bool byName = false;  // a number read with an object's name, or with no word at all: no label gives one
    std::string word;     // the word a number is read with; "" for a text
};
// The shown texts below `root` (itself too) in the order of its tree, blank ones left out; sibling cells of one
// character each (a title written a letter a cell) read as the one word they spell.
std::vector<TextReading> ReadTexts(const engine::GameObject& root);

// The dialogs shown under the UI root that are not windows (the launch's update dialog): above every window while
// they are up, so the screen draws them and the keys reach them first.
std::vector<std::shared_ptr<engine::GameObject>> ShownDialogs();
// The game's overlay: the global window of the top bar (its part kOverlayTopBar), the toasts and the boxes.
inline constexpr const char* kOverlayTopBar = "global_layer";
bool IsOverlay(const ui::Window& window);
// The shown windows, the one on top first: a window that is not full-screen shown over the current one (the newest
// of them, as the phone draws it last), else the current one, else the newest shown; then the others, newest
// first. The overlay is never the one on top: its parts are above every window, its top bar below.
std::vector<std::shared_ptr<ui::Window>> ShownWindows();
// The pressable widgets in navigation order: a shown dialog's first, then the windows'.
std::vector<Widget> PressableWidgets();
// The object's path from `root` (from the root of its tree when `root` is not above it).
std::string PathOf(const std::shared_ptr<engine::GameObject>& object, const engine::GameObject* root = nullptr);
// A tap on the button or toggle of the object, when it can be pressed. False when what lies in front caught the
// finger (Touches.h), which `caughtBy` then names.
bool PressWidget(const std::shared_ptr<engine::GameObject>& object,
                 std::shared_ptr<engine::GameObject>* caughtBy = nullptr);

// What is on top closed as a player closes it on the phone: a window over the current one by its own close button
// (or its mask, a tap outside it), else by the return; a full-screen window by the overlay's return button while
// it shows, else by its own close button, else, on a panel of the home, by the game's return. Nothing at the home's
// main panel, in a fight without a way out but its pause menu, or under a dialog above the windows (the launch's,
// which wants its answer). `how` says what it pressed; empty when it closed nothing. Escape and the content check's
// walk back both go this way.
struct Closing {
    bool closed = false;
    std::string how;
};
Closing CloseTop();

class KeyboardNavigation {
public:
    // The game's notices over the screen (the back key's warning among them) come as lines too, which stay after
    // the notice has faded from the screen.
    KeyboardNavigation();
    ~KeyboardNavigation();
    KeyboardNavigation(const KeyboardNavigation&) = delete;
    KeyboardNavigation& operator=(const KeyboardNavigation&) = delete;

    // Once a frame, after the engine's tick: reads the frame's keys and moves or presses.
    void Step(const engine::InputState& input);
    // The terminal's Escape: CloseTop; with nothing to close, a line that says so and which key is the phone's back
    // key. Never the back key itself: it does not quit.
    void Close();
    // The selected text field, which takes the typed text; none when the selection is no field.
    std::shared_ptr<engine::InputField> Field() const;
    // Typed text into the selected field, as a phone's keyboard types it: '\b' takes the last character back, '\n'
    // is the keyboard's Done (the field's end of editing).
    void Type(const std::string& typed);
    // The selection line of the screen: the widgets around the selected one, it marked; empty with none.
    std::string Line(size_t width) const;
    // What was pressed, and the notices shown, since the last call, one line each.
    std::vector<std::string> TakeLines();

    static KeyboardNavigation* shown;  // the one whose line the screen draws

private:
    std::vector<Widget> m_widgets;
    std::weak_ptr<engine::GameObject> m_selected;
    size_t m_index = 0;
    bool m_waiting = false;  // the chosen widget cannot be pressed for the moment
    std::string m_window;
    std::vector<std::string> m_lines;
};

}  // namespace tools
