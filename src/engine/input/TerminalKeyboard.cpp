#include "engine/input/TerminalKeyboard.h"

#include <cctype>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace engine {

namespace {

// A lone escape byte is the terminal's Escape once nothing of a sequence follows it this soon.
constexpr double kEscapeWait = 0.05;

KeyCode ArrowKey(char c) {
    switch (c) {
        case 'A': return KeyCode::UpArrow;
        case 'B': return KeyCode::DownArrow;
        case 'C': return KeyCode::RightArrow;
        case 'D': return KeyCode::LeftArrow;
        default: return KeyCode::None;
    }
}

KeyCode CharKey(unsigned char c) {
    if (std::isalnum(c)) return static_cast<KeyCode>(std::tolower(c));
    switch (c) {
        case ' ': return KeyCode::Space;
        case '\r':
        case '\n': return KeyCode::Return;
        case '\t': return KeyCode::Tab;
        // Backspace is the phone's back key: the terminal's Escape closes windows instead.
        case 0x7f:
        case 0x08: return KeyCode::Escape;
        default: return KeyCode::None;
    }
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd) : m_fd(fd) {
    termios t{};
    // A run in the background leaves the terminal alone (changing it from there would stop the process).
    if (!::isatty(fd) || ::tcgetpgrp(fd) != ::getpgrp() || ::tcgetattr(fd, &t) != 0) return;
    m_saved.assign(reinterpret_cast<const char*>(&t), sizeof t);
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    m_active = ::tcsetattr(fd, TCSANOW, &t) == 0;
}

TerminalKeyboard::~TerminalKeyboard() {
    if (!m_active) return;
    termios t{};
    std::memcpy(&t, m_saved.data(), sizeof t);
    ::tcsetattr(m_fd, TCSANOW, &t);
}

void TerminalKeyboard::Poll(InputState& input, double now) {
    if (m_active) {
        char buffer[64];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            Feed(std::string_view(buffer, static_cast<size_t>(n)), input, now);
        }
    }
    Release(input, now);
}

void TerminalKeyboard::Press(KeyCode key, InputState& input, double now) {
    if (key == KeyCode::None) return;
    // A character soon after the key's last one is a repeat (the last may have been let go a frame ago).
    auto [previous, first] = m_lastChar.try_emplace(key, now);
    const bool repeat = !first && now - previous->second <= kRepeatGap;
    previous->second = now;
    auto [it, fresh] = m_held.try_emplace(key);
    if (fresh) {
        input.InjectKeyDown(key);
    } else if (!repeat) {
        // Held still, but this character is a press of its own.
        input.InjectKeyUp(key);
        input.InjectKeyDown(key);
    }
    it->second.repeating = repeat;
    it->second.last = now;
}

void TerminalKeyboard::Feed(std::string_view bytes, InputState& input, double now) {
    std::string text = m_carry;
    text.append(bytes);
    m_carry.clear();
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x04) m_quit = true;
        if (m_lineMode && c != 0x1b) {
            LineChar(c);
            ++i;
            continue;
        }
        if (m_textEntry && c != 0x1b && c != '\t') {
            // A text field's text: Enter its Done, Backspace a character back; other control characters nothing.
            if (c == '\r' || c == '\n') m_typed += '\n';
            else if (c == 0x7f || c == 0x08) m_typed += '\b';
            else if (c >= 0x20 && m_typed.size() < kLineMax) m_typed += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '`') {
            // The console key: pressed as a key, then the characters up to Enter are a line of text.
            Press(kConsoleKey, input, now);
            m_lineMode = true;
            ++i;
            continue;
        }
        if (c != 0x1b) {
            Press(CharKey(c), input, now);
            ++i;
            continue;
        }
        // ESC [ X or ESC O X: an arrow (other sequences are passed over up to their final letter).
        if (i + 1 >= text.size()) break;
        const char kind = text[i + 1];
        if (kind != '[' && kind != 'O') {
            if (!DropLine()) ++m_closes;
            ++i;
            continue;
        }
        size_t end = i + 2;
        while (end < text.size() && !std::isalpha(static_cast<unsigned char>(text[end])) && text[end] != '~') ++end;
        if (end >= text.size()) break;
        // ESC [ Z is Shift-Tab: the Tab with the shift held.
        if (text[end] == 'Z') Press(KeyCode::LeftShift, input, now);
        Press(text[end] == 'Z' ? KeyCode::Tab : ArrowKey(text[end]), input, now);
        i = end + 1;
    }
    if (i < text.size()) {
        m_carry = text.substr(i);
        m_carrySince = now;
    }
}

void TerminalKeyboard::LineChar(unsigned char c) {
    if (c == '\r' || c == '\n') {
        m_lines.push_back(std::move(m_line));
        m_line.clear();
        m_lineMode = false;
    } else if (c == 0x7f || c == 0x08) {
        if (!m_line.empty()) m_line.pop_back();
    } else if (c >= 0x20 && m_line.size() < kLineMax) {
        m_line += static_cast<char>(c);
    }
}

bool TerminalKeyboard::DropLine() {
    if (!m_lineMode) return false;
    m_lineMode = false;
    m_line.clear();
    return true;
}

std::vector<std::string> TerminalKeyboard::TakeLines() {
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
}

void TerminalKeyboard::Release(InputState& input, double now) {
    if (m_carry == "\x1b" && now - m_carrySince >= kEscapeWait) {
        m_carry.clear();
        if (!DropLine()) ++m_closes;
    }
    for (auto it = m_held.begin(); it != m_held.end();) {
        const bool keep = it->second.repeating ? now - it->second.last < kRepeatRelease : now <= it->second.last;
        if (keep) {
            ++it;
            continue;
        }
        input.InjectKeyUp(it->first);
        it = m_held.erase(it);
    }
}

void TerminalKeyboard::ReleaseAll(InputState& input) {
    for (const auto& [key, held] : m_held) input.InjectKeyUp(key);
    m_held.clear();
}

}  // namespace engine
