#pragma once
// The terminal's keyboard as key input. A terminal reports only the characters typed (and repeats them while a
// key is held), never a key's release: each character that arrives is a press of its own, down for one frame and
// up the next, so quick taps stay taps. A key whose characters keep coming in the terminal's repeat gap is held,
// and goes up once they stop. Arrow keys come as escape sequences. A lone escape is no key of the game: it asks
// the terminal's client to close the top window (TakeCloses), as a person at a keyboard expects of it; the phone's
// back key (the game's Escape key code, which warns and then quits) is Backspace. Ctrl-D asks to quit. A backquote
// is the console key: pressed as a key, and the characters after it up to Enter are a line of text (Backspace edits
// it, Escape drops it) instead of keys. While a text field has the selection (SetTextEntry), the characters typed are
// its text (TakeTyped) and not keys: Backspace takes one back and Enter is the keyboard's Done, while Tab, the
// arrows, Escape and Ctrl-D stay keys. Times are seconds of the wall clock: this is a person's hand, not the
// game's time.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class TerminalKeyboard {
public:
    // Characters closer than this are a key's repeats (a terminal repeats every 30 to 40 ms; a quick hand taps
    // 100 ms apart or more).
    static constexpr double kRepeatGap = 0.06;
    static constexpr double kRepeatRelease = 0.12;  // a repeating key goes up once its characters stop this long
    static constexpr KeyCode kConsoleKey = static_cast<KeyCode>('`');
    static constexpr size_t kLineMax = 256;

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

    // The typed bytes as keys: a press for each, or a repeat of a key whose characters keep coming.
    void Feed(std::string_view bytes, InputState& input, double now);
    // Releases the keys pressed before `now` that do not repeat, and the repeating ones that stopped.
    void Release(InputState& input, double now);
    // Releases every held key (the end of the run).
    void ReleaseAll(InputState& input);
    bool held(KeyCode key) const { return m_held.count(key) != 0; }
    // Ctrl-D was typed.
    bool quitAsked() const { return m_quit; }
    // The lone escapes typed since the last call (none that dropped a line being typed).
    int TakeCloses() { return std::exchange(m_closes, 0); }
    // The lines typed after the console key since the last call, in order.
    std::vector<std::string> TakeLines();
    // A line is being typed.
    bool typingLine() const { return m_lineMode; }
    // The characters typed from now on are a text field's text, not keys (on), or keys again (off).
    void SetTextEntry(bool on) { m_textEntry = on; }
    bool textEntry() const { return m_textEntry; }
    // The text typed for the field since the last call: '\b' for Backspace, '\n' for Enter, the rest as typed.
    std::string TakeTyped() { return std::exchange(m_typed, {}); }

private:
    void Press(KeyCode key, InputState& input, double now);
    void LineChar(unsigned char c);
    // Ends a line being typed without it; false when none was.
    bool DropLine();
    struct Held {
        double last = 0;
        bool repeating = false;
    };
    int m_fd = -1;
    bool m_active = false;
    std::string m_saved;  // the terminal's settings (a termios record), restored at the end
    std::string m_carry;  // an escape sequence cut by a read
    double m_carrySince = 0;
    bool m_quit = false;
    int m_closes = 0;
    bool m_lineMode = false;
    bool m_textEntry = false;
    std::string m_typed;
    std::string m_line;
    std::vector<std::string> m_lines;
    std::map<KeyCode, Held> m_held;
    std::map<KeyCode, double> m_lastChar;  // when each key's last character came
};

}  // namespace engine
