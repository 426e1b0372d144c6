#pragma once
// Keyboard navigation of the shown windows' buttons, toggles, text fields and tap areas, as a person at a terminal
// plays: Tab (or the arrows, except in the combat window, where they move the fighter) moves the selection, Enter or
// Space presses it; a selected text field takes the typed text instead, and Enter ends its editing as the phone's
// keyboard's Done does. Escape closes what is on top (CloseTop; Backspace is the phone's back key, which the game
// itself handles: it warns, and a second press quits). The widgets of the window on top come first, then those of
// the other shown windows (ShownWindows), each in the order of its tree, a list's rows in the order of their data.
// The selection follows its widget while that stays pressable, a press included; when another window comes on top
// it starts at that window's first widget, or where it was when that window was last on top. A list row off its
// list's view comes into view when selected, as a finger scrolls it there; the awakening chart's points follow the
// window's widgets, layer by layer, and a point of another layer brings its layer into view when selected. Left and
// Right move a selected slider instead.
#include <map>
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
class ScrollView;
class Window;
}  // namespace ui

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
    // A row of a recycling list: the list and the row's index in it.
    std::weak_ptr<ui::ScrollView> list;
    int row = -1;
    // A point of the awakening chart: its layer.
    int chartLayer = -1;
};

// Scrolls the widget's list so that its row is wholly in view, and each list around it (a list inside another
// list's row) so that the row it lies in is; true when one scrolled.
bool RevealRow(const Widget& widget);
// The rows of the recycling list wholly in its view, from its current index on: one at least.
int RowsInView(const ui::ScrollView& list);
// Scrolls the recycling list at once so that its row `row` (of its items) is wholly in view; true when it scrolled,
// false when the row was in view already or the list has no such row.
bool ScrollListTo(ui::ScrollView& list, int row);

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

// What is on top closed as a player closes it on the phone. On top is a part of the game's overlay that takes a
// finger (a tip, a purchase panel, a message box), else the top window. Each closes by its own way out: its close
// or cancel button (by name, or by its layout's label), else a tap on itself where it closes on a tap anywhere (an
// item tip), else its mask, else, where it holds one button only, that one (an alert's OK). An overlay part with
// none of them is never passed by to the window under it. A window over the current one closes by its own way out,
// else by the return; a full-screen window by its own close (a panel shown over its page comes later in its tree),
// else by the overlay's return button while it shows, else, on a panel of the home, by the game's return. Nothing
// at the home's main panel, in a fight without a way out but its pause menu, or under a dialog above the windows
// (the launch's, which wants its answer). `how` says what it pressed; when it closed nothing, why, or empty. Escape
// and the content check's walk back both go this way.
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
    // Left or Right on a selected slider: its value a tenth of its range along; true when it was one.
    bool MoveSlider(const Widget& w, bool up);

    std::vector<Widget> m_widgets;
    std::weak_ptr<engine::GameObject> m_selected;
    std::weak_ptr<engine::GameObject> m_pressed;  // the widget Enter pressed last
    // A pressed widget that went with its press (a home's Street, whose panel took the main one's place): the
    // selection comes back to it when it is shown again in its window; `m_placed`, where its going put the selection.
    std::weak_ptr<engine::GameObject> m_opener, m_placed;
    std::string m_openerWindow;
    // Each window's selection when it left the top, and its place among the widgets then.
    std::map<std::string, std::pair<std::weak_ptr<engine::GameObject>, size_t>> m_chosen;
    size_t m_index = 0;
    bool m_waiting = false;  // the chosen widget cannot be pressed for the moment
    std::string m_window;
    std::vector<std::string> m_lines;
};

}  // namespace tools
