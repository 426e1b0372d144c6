#pragma once
// The headless client's screen on the terminal: the level in force, a dialog above the windows (the launch's update
// dialog) whole, the windows open (top first) with their main texts, among them the toasts and message boxes of the
// overlay, and during a fight each fighter's health and rage. On a terminal it is drawn in place, at most ten times
// a second, below the lines printed so far; the game's log lines (with --log) and the client's own lines go above
// it, their colour markup turned into terminal colours. Into a file or a pipe only the lines are written, plain, and
// of the screen its level and top window (and a dialog up, whole) when they change, after the fighters' lines as
// they stood then. It shows what is there and drives nothing.
#include <memory>
#include <mutex>
#include <string>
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

class TerminalScreen {
public:
    static constexpr double kRedraw = 0.1;  // wall seconds between two drawings
    static constexpr size_t kWidth = 100;   // a line's columns at most, when the terminal does not say

    // `terminal`: stdout is a terminal. The engine's log lines come here while it lives (from any thread); the
    // game decides which it writes (--log keeps them on).
    explicit TerminalScreen(bool terminal);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // A line of the client's own, printed above the screen.
    void Print(const std::string& line);
    // Prints the waiting lines and, when it is time, draws the screen; once a frame (`now`: wall seconds).
    void Frame(double now);
    // Draws the screen as it is now and leaves it in place, below the lines still waiting.
    void Finish();

    // What the screen shows now, one line each, not yet cut to the terminal's width.
    static std::vector<std::string> Compose();

private:
    void Flush();
    void Erase();
    bool m_terminal;
    engine::LogSink m_previous;
    std::mutex m_mutex;
    std::vector<std::string> m_pending;  // printed lines waiting for the main thread
    std::vector<std::string> m_drawn;
    double m_lastDraw = -1;
    std::string m_lastHead;            // the level and top window last written into a file
    std::vector<std::string> m_fight;  // the fighters' lines of the last frame, for a file
};

}  // namespace tools
