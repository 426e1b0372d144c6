#pragma once
// The terminal's keys as a person at the client presses them: the keyboard's presses reach the game's input (a and
// d as the arrows' twins), each lone Escape closes what is on top (CloseTop), a selected text field takes the
// characters typed as its text, and a line typed after the console key goes into the focused text input. The
// client's interactive run and the tests that play it as a person go through it alike.
#include <string>
#include <vector>

#include "tools/client/Navigation.h"

namespace engine {
class InputState;
class TerminalKeyboard;
}  // namespace engine

namespace tools {

class TerminalKeys {
public:
    explicit TerminalKeys(engine::TerminalKeyboard& keyboard) : m_keyboard(keyboard) {}

    // Before the engine's tick: what was typed (read from the terminal, or fed to the keyboard by a test) into
    // `input`, the console key's lines into the focused input.
    void Read(engine::InputState& input, double now);
    // After the tick: the Escapes close, the typed text goes into the selected field, the selection moves or presses.
    void Step(const engine::InputState& input);
    // What the keys did, one line each.
    std::vector<std::string> TakeLines();

    KeyboardNavigation& navigation() { return m_navigation; }
    const KeyboardNavigation& navigation() const { return m_navigation; }

private:
    engine::TerminalKeyboard& m_keyboard;
    KeyboardNavigation m_navigation;
    std::string m_typed;
    bool m_a = false, m_d = false;  // the twins held
    std::vector<std::string> m_lines;
};

}  // namespace tools
