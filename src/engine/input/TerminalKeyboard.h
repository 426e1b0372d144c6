#pragma once
// The terminal's keyboard as key input. A terminal reports only the characters typed (and repeats them while a
// key is held), never a key's release: a key goes down on its first character and up once its characters stop
// coming (a first press waits out the terminal's repeat delay, a repeating key only the repeat gap). Arrow keys
// come as escape sequences; a lone escape is the Escape key. Times are seconds of the wall clock: this is a
// person's hand, not the game's time.
#include <map>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

class TerminalKeyboard {
public:
    static constexpr double kFirstRelease = 0.6;    // beyond a terminal's usual repeat delay
    static constexpr double kRepeatRelease = 0.15;  // beyond its usual repeat gap

    // Raw input (no line editing, no echo; Ctrl-C still interrupts) on the terminal of `fd`, when it is one and
    // this process is in its foreground; the terminal's settings come back on destruction.
    explicit TerminalKeyboard(int fd = 0);
    ~TerminalKeyboard();
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

    // Reading from a terminal (false: stdin is a file or a pipe, and nothing is read).
    bool active() const { return m_active; }
    // Reads what was typed and turns it into key downs and ups of `input`; once a frame.
    void Poll(InputState& input, double now);

    // The typed bytes as keys: a down for a key not held, a later release once it stops repeating.
    void Feed(std::string_view bytes, InputState& input, double now);
    // Releases the keys whose characters stopped coming.
    void Release(InputState& input, double now);
    // Releases every held key (the end of the run).
    void ReleaseAll(InputState& input);
    bool held(KeyCode key) const { return m_held.count(key) != 0; }

private:
    void Press(KeyCode key, InputState& input, double now);
    struct Held {
        double last = 0;
        int repeats = 0;
    };
    int m_fd = -1;
    bool m_active = false;
    std::string m_saved;  // the terminal's settings (a termios record), restored at the end
    std::string m_carry;  // an escape sequence cut by a read
    double m_carrySince = 0;
    std::map<KeyCode, Held> m_held;
};

}  // namespace engine
