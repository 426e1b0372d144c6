#pragma once
// The headless client's screen on the terminal: the level in force, a dialog above the windows (the launch's update
// dialog) whole, the window on top with all its texts, wrapped, and the overlay's toasts, notices, boxes and tips
// over it whole too, the other windows open a line each, and during a fight each fighter's health and rage. On a
// terminal it is drawn in place, at most ten times a second, below the lines printed so far; the game's log lines
// (with --log) and the client's own lines go above it, their colour markup turned into terminal colours. Into a
// file or a pipe only the lines are written, plain, and of the screen its level and current window (and a dialog
// up, whole) when they change, after the fighters' lines as they stood then; with `texts` each shown window's
// texts are printed too, a line each time they change. It shows what is there and drives nothing.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Console.h"

namespace engine {
class GameObject;
}

namespace tools {

// What a dialog above the windows says, plain: its texts (a server's message a line each) and its buttons' labels.
struct DialogReading {
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
};
DialogReading ReadDialog(const engine::GameObject& dialog);

// What a window shows, plain: its shown texts in the order of its tree, a number with the word of what it counts
// (its layout's label, engine::NodeLabel, or the name of the object that shows it: "gold 1140", "combo 3").
struct WindowReading {
    std::string name;  // the window's, or "window_global/message" for a part of the overlay
    std::vector<std::string> texts;
    bool whole = false;  // read whole: the window on top, and the overlay's parts over it
};
// The shown windows in the screen's order: the one on top (ShownWindows), the overlay's parts over it (each shown
// part of a window marked global, its top bar aside: a toast, a notice, a message box, a tip), then the others, the
// overlay's top bar among them.
std::vector<WindowReading> ReadWindows();

// The shown windows' texts as lines ("window_home: Campaign | Bag"), each window's when it shows and again whenever
// its texts change, for a reader of a pipe.
class TextChanges {
public:
    // The lines of the windows shown or changed since the last call.
    std::vector<std::string> Take();

private:
    std::vector<std::pair<std::string, std::string>> m_shown;  // each window's name and its line last taken
};

class TerminalScreen {
public:
    static constexpr double kRedraw = 0.1;  // wall seconds between two drawings
    static constexpr size_t kWidth = 100;   // a line's columns at most, when the terminal does not say

    // `terminal`: stdout is a terminal; `texts`: each shown window's texts printed as they change (TextChanges).
    // The engine's log lines come here while it lives (from any thread); the game decides which it writes (--log
    // keeps them on).
    explicit TerminalScreen(bool terminal, bool texts = false);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // A line of the client's own, printed above the screen.
    void Print(const std::string& line);
    // Prints the waiting lines and, when it is time, draws the screen; once a frame (`now`: wall seconds).
    void Frame(double now);
    // Draws the screen as it is now and leaves it in place, below the lines still waiting.
    void Finish();

    // What the screen shows now, one line each: the whole windows' texts wrapped to `width` columns, the other
    // lines not yet cut to it. With `rows`, no more lines than that: the whole windows' wrapped texts are shortened
    // first, with a line that says how many were left out.
    static std::vector<std::string> Compose(size_t width = kWidth, size_t rows = 0);

private:
    void Flush();
    void Erase();
    bool m_terminal;
    std::unique_ptr<TextChanges> m_texts;
    engine::LogSink m_previous;
    std::mutex m_mutex;
    std::vector<std::string> m_pending;  // printed lines waiting for the main thread
    std::vector<std::string> m_drawn;
    double m_lastDraw = -1;
    std::string m_lastHead;            // the level and top window last written into a file
    std::vector<std::string> m_fight;  // the fighters' lines of the last frame, for a file
};

}  // namespace tools
