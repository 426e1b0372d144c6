#include "tools/client/TerminalScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <sys/ioctl.h>
#include <unistd.h>

#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Live.h"
#include "core/ObjectManager.h"
#include "engine/log/TerminalText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/Selectable.h"
#include "level/Level.h"
#include "ui/window/Window.h"
#include "tools/client/Navigation.h"
#include "util/Util.h"

namespace tools {

namespace {

constexpr size_t kButtonWidth = 40;  // a dialog button's label at most

// Columns a code point takes on a terminal: two for the wide East Asian scripts, one otherwise.
size_t Columns(uint32_t cp) { return cp >= 0x2E80 && cp <= 0xFFDC ? 2 : 1; }

// The code point that starts at byte `i` (never read past the end) and its length in bytes.
size_t CodePointAt(const std::string& text, size_t i, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return std::min(n, text.size() - i);
}

size_t Width(const std::string& text) {
    size_t used = 0;
    uint32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        i += CodePointAt(text, i, cp);
        used += Columns(cp);
    }
    return used;
}

// The bytes of the text's start that take at most `width` columns, cut on a character.
size_t Fits(const std::string& text, size_t width) {
    size_t used = 0, i = 0;
    uint32_t cp = 0;
    while (i < text.size()) {
        const size_t n = CodePointAt(text, i, cp);
        if (used + Columns(cp) > width) break;
        used += Columns(cp);
        i += n;
    }
    return i;
}

// At most `width` columns of the text on one line, cut on a character (never inside a UTF-8 sequence).
std::string Cut(std::string text, size_t width) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (Width(text) <= width) return text;
    return text.substr(0, Fits(text, width >= 3 ? width - 3 : 0)) + "...";
}

// `first` and the text after it on lines of at most `width` columns: broken at the text's own line ends, then
// between words, a word wider than a line where the line ends; each line after the first behind `indent`.
std::vector<std::string> Wrap(const std::string& first, const std::string& text, size_t width,
                              const std::string& indent) {
    width = std::max(width, Width(indent) + 8);  // every line holds some of the text
    std::vector<std::string> out;
    std::string line = first;
    size_t used = Width(first);
    bool words = false;  // the line holds a word already
    const auto next = [&] {
        if (line.find_first_not_of(' ') != std::string::npos) out.push_back(std::move(line));
        line = indent;
        used = Width(indent);
        words = false;
    };
    for (size_t from = 0; from <= text.size();) {
        size_t end = std::min(text.find_first_of(" \n\r\t", from), text.size());
        // A separator between two texts ends a line, never starts one.
        if (text.compare(end, 3, " | ") == 0) end += 2;
        std::string word = text.substr(from, end - from);
        if (!word.empty()) {
            size_t w = Width(word);
            if (words && used + 1 + w > width) next();
            if (words) line += ' ', ++used;
            while (used + w > width) {
                const size_t cut = used < width ? Fits(word, width - used) : 0;
                if (cut == 0 && line == indent) break;  // no room even on a line of its own: it overruns
                line += word.substr(0, cut);
                word.erase(0, cut);
                next();
                w = Width(word);
            }
            line += word;
            used += w;
            words = true;
        }
        if (end < text.size() && text[end] == '\n') next();
        from = end + 1;
    }
    next();
    return out;
}

// The object's shown texts as the terminal reads them (ReadTexts), plain.
std::vector<std::string> ShownTexts(const engine::GameObject& root) {
    std::vector<std::string> out;
    for (auto& reading : ReadTexts(root)) out.push_back(std::move(reading.text));
    return out;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

}  // namespace

DialogReading ReadDialog(const engine::GameObject& dialog) {
    DialogReading out;
    for (const auto& text : dialog.GetComponentsInChildren<engine::Text>()) {
        if (!text->isActiveAndEnabled()) continue;
        std::string plain = engine::MarkupToTerminal(text->text(), false);
        if (plain.find_first_not_of(' ') == std::string::npos) continue;
        bool onButton = false;
        for (auto go = text->gameObject(); go && go.get() != &dialog && !onButton; go = go->parent())
            onButton = go->GetComponent<engine::Button>() != nullptr;
        if (onButton) {
            out.buttons.push_back(plain);
            continue;
        }
        // A server's message keeps its own lines.
        for (size_t from = 0; from <= plain.size();) {
            const size_t end = std::min(plain.find('\n', from), plain.size());
            std::string piece = plain.substr(from, end - from);
            if (piece.find_first_not_of(" \r\t") != std::string::npos) out.texts.push_back(piece);
            from = end + 1;
        }
    }
    return out;
}

std::vector<WindowReading> ReadWindows() {
    std::vector<WindowReading> top, over, lower;
    const auto windows = ShownWindows();
    for (const auto& w : windows) {
        const auto& root = w->gameObject();
        if (!IsOverlay(*w)) {
            const bool onTop = w == windows.front();
            (onTop ? top : lower).push_back({w->name, ShownTexts(*root), onTop});
            continue;
        }
        // The overlay: what it shows over the windows (a toast, a box) whole, part by part; its top bar a line.
        WindowReading bar{w->name, {}, false};
        for (const auto& part : root->children()) {
            if (!part->activeInHierarchy()) continue;
            auto texts = ShownTexts(*part);
            if (part->name() == kOverlayTopBar) bar.texts.insert(bar.texts.end(), texts.begin(), texts.end());
            else if (!texts.empty()) over.push_back({w->name + "/" + part->name(), std::move(texts), true});
        }
        lower.push_back(std::move(bar));
    }
    top.insert(top.end(), over.begin(), over.end());
    top.insert(top.end(), lower.begin(), lower.end());
    return top;
}

std::vector<std::string> TextChanges::Take() {
    std::vector<std::pair<std::string, std::string>> now;
    std::vector<std::string> out;
    for (const auto& w : ReadWindows()) {
        std::string line = w.name + (w.texts.empty() ? "" : ": ");
        for (size_t i = 0; i < w.texts.size(); ++i) {
            std::string text = w.texts[i];
            for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 3) text.replace(at, 1, " / ");
            line += (i ? " | " : "") + Cut(text, std::numeric_limits<size_t>::max());
        }
        const auto was = std::find_if(m_shown.begin(), m_shown.end(), [&](const auto& e) { return e.first == w.name; });
        if (was == m_shown.end() || was->second != line) out.push_back(line);
        now.emplace_back(w.name, std::move(line));
    }
    m_shown = std::move(now);
    return out;
}

namespace {

// A dialog above the windows is read whole, as a player reads it before answering: its name and first text, its
// other texts a line each, then its buttons' labels.
std::vector<std::string> DialogLines(const engine::GameObject& dialog) {
    const DialogReading read = ReadDialog(dialog);
    const auto text = [&](size_t i) { return Cut(read.texts[i], 4 * TerminalScreen::kWidth); };
    std::vector<std::string> out{dialog.name() + (read.texts.empty() ? std::string() : ": " + text(0))};
    for (size_t i = 1; i < read.texts.size(); ++i) out.push_back("  " + text(i));
    std::string row;
    for (const auto& b : read.buttons) row += (row.empty() ? "" : " ") + ("[" + Cut(b, kButtonWidth) + "]");
    if (!row.empty()) out.push_back("  " + row);
    return out;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", s);
    return text;
}

// A fighter: the player marked, its name, health and rage, its state, and for an enemy its distance from the
// player; for the player the actions still cooling down (the dash, the skills), which its keys cannot start yet.
std::string FighterLine(const combat::Creature& c, const combat::Creature* player) {
    const bool own = &c == player;
    std::string who = c.uiName.empty() ? std::string(own ? "player" : "fighter") : c.uiName;
    if (const auto* m = dynamic_cast<const combat::MonsterCreature*>(&c); m && c.uiName.empty())
        who = "monster " + std::to_string(m->monsterId);
    char text[200];
    std::snprintf(text, sizeof text, "%s %-18s health %6d/%-6d rage %4.0f/%-4.0f", own ? "*" : " ",
                  Cut(who, 18).c_str(), c.health(), c.maxHealth(), c.rage(), c.maxRage());
    std::string line = text;
    if (c.isDead) return line + "  (fallen)";
    if (const auto* state = c.currentState()) line += "  " + Cut(state->name, 16);
    if (player && !own) {
        const auto& a = c.LogicPosition();
        const auto& b = player->LogicPosition();
        char far[48];
        std::snprintf(far, sizeof far, "  %.1f m to the %s", std::hypot(a.x() - b.x(), a.z() - b.z()),
                      a.x() < b.x() ? "left" : "right");
        line += far;
    }
    if (own) {
        if (c.comboCount > 0) line += "  combo " + std::to_string(c.comboCount);
        std::string cooling;
        if (const auto& machine = c.stateMachine())
            for (const auto& state : machine->states) {
                if (!state || !state->info || state->info->coolDown <= 0 || !state->coolingDown()) continue;
                const int left = state->info->coolDown - (level::Level::levelTime - state->lastExitTime);
                cooling += (cooling.empty() ? "" : ", ") + state->name + " " + Seconds(left / 1000.0);
            }
        if (!cooling.empty()) line += "  cooling: " + cooling;
    }
    return line;
}

std::string LevelLine() {
    const auto& lv = level::Level::current;
    std::string head = "level " + std::to_string(level::Level::currentLevel());
    if (lv) head += " " + lv->map;
    if (level::Level::loading) head += " (loading)";
    return head;
}

// In a fight: a line that names the keys, then each fighter.
std::vector<std::string> FightLines() {
    auto battle = std::dynamic_pointer_cast<combat::Level_Battle>(level::Level::current);
    if (!battle || level::Level::loading) return {};
    std::vector<std::string> out{
        "fight (* you; keys: arrows or a, d move, j attack, k dash, o shot, q burst, e awaken):"};
    const auto& player = battle->player();
    for (const auto& c : core::ObjectManager::GetAll<combat::Creature>())
        if (core::IsLive(c) && c->maxHealth() > 0) out.push_back(FighterLine(*c, player.get()));
    return out;
}

}  // namespace

TerminalScreen::TerminalScreen(bool terminal, bool texts)
    : m_terminal(terminal), m_texts(texts ? std::make_unique<TextChanges>() : nullptr) {
    m_previous = engine::Console::SetSink([this](engine::LogType type, std::string_view text) {
        std::string line = type == engine::LogType::Log ? "" : std::string("[") + engine::LogTypeName(type) + "] ";
        line.append(text);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(std::move(line));
    });
}

TerminalScreen::~TerminalScreen() {
    // The game may be gone by now: only the lines still waiting are printed.
    Flush();
    std::fflush(stdout);
    engine::Console::SetSink(std::move(m_previous));
}

void TerminalScreen::Print(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(line);
}

std::vector<std::string> TerminalScreen::Compose(size_t width, size_t rows) {
    std::vector<std::string> out{LevelLine()};
    const auto select = [&] {
        if (!KeyboardNavigation::shown) return;
        if (std::string line = KeyboardNavigation::shown->Line(width); !line.empty()) out.push_back("    " + line);
    };
    // A dialog above the windows first, the keys' selection under it.
    const auto dialogs = ShownDialogs();
    for (const auto& dialog : dialogs) {
        for (const auto& line : DialogLines(*dialog)) out.push_back("  " + line);
        if (dialog == dialogs.front()) select();
    }
    // The window on top and what the overlay shows over it, whole; under them the selection, then the other
    // windows a line each.
    const auto windows = ReadWindows();
    const size_t wholeFrom = out.size();
    for (const auto& w : windows)
        if (w.whole)
            for (auto& line : Wrap("  " + w.name + (w.texts.empty() ? "" : ": "), Joined(w.texts), width, "    "))
                out.push_back(std::move(line));
    const size_t wholeTo = out.size();
    if (dialogs.empty()) select();
    for (const auto& w : windows)
        if (!w.whole) out.push_back("  " + w.name + (w.texts.empty() ? "" : ": " + Joined(w.texts)));
    for (auto& line : FightLines()) out.push_back(std::move(line));
    // Too many for the terminal: the whole windows' texts give way first, then the last lines.
    if (rows > 0 && out.size() > rows) {
        const size_t whole = wholeTo - wholeFrom;
        if (const size_t drop = std::min(out.size() - rows + 1, whole > 0 ? whole - 1 : 0); drop > 1) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(wholeTo - drop),
                      out.begin() + static_cast<std::ptrdiff_t>(wholeTo));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(wholeTo - drop),
                       "    ... " + std::to_string(drop) + " more lines");
        }
        if (out.size() > rows) out.resize(rows);
    }
    return out;
}

void TerminalScreen::Erase() {
    if (!m_terminal || m_drawn.empty()) return;
    // Up to the first line drawn, then clear to the end of the screen.
    std::printf("\x1b[%zuF\x1b[J", m_drawn.size());
    m_drawn.clear();
}

void TerminalScreen::Flush() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lines.swap(m_pending);
    }
    if (lines.empty()) return;
    const auto drawn = m_drawn;
    Erase();
    for (const auto& line : lines) std::printf("%s\n", engine::MarkupToTerminal(line, m_terminal).c_str());
    if (m_terminal && !drawn.empty()) {
        for (const auto& line : drawn) std::printf("%s\n", line.c_str());
        m_drawn = drawn;
    }
}

void TerminalScreen::Frame(double now) {
    if (m_texts) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& line : m_texts->Take()) m_pending.push_back("[texts] " + line);
    }
    Flush();
    if (!m_terminal) {
        // A file gets every change of level and window, however quick; no window's texts are read for it.
        auto top = ui::Window::current();
        std::string head = LevelLine() + (top ? ", " + top->name : std::string());
        // A dialog is written whole into a file: its texts are what the run waits on.
        if (const auto dialogs = ShownDialogs(); !dialogs.empty()) {
            const auto dialog = DialogLines(*dialogs.front());
            head += ", " + dialog.front();
            for (size_t i = 1; i < dialog.size(); ++i) head += " |" + dialog[i].substr(1);
        }
        if (head != m_lastHead) {
            // The fight as it stood when the screen changed: a log keeps each fighter's end.
            for (const auto& line : m_fight) std::printf("[fight] %s\n", line.c_str());
            m_lastHead = head;
            std::printf("[screen] %s\n", head.c_str());
        }
        m_fight = FightLines();
        if (!m_fight.empty()) m_fight.erase(m_fight.begin());
        for (auto& line : m_fight) line = Cut(line, kWidth);
        m_lastDraw = now;
        std::fflush(stdout);
        return;
    }
    // A terminal is redrawn at most kRedraw apart.
    if (m_lastDraw >= 0 && now >= 0 && now - m_lastDraw < kRedraw) {
        std::fflush(stdout);
        return;
    }
    m_lastDraw = now;
    // Within the terminal, one line of it each: the lines drawn in place are counted to go back over them.
    size_t width = kWidth, rows = 0;
    if (winsize size{}; ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) {
        width = static_cast<size_t>(size.ws_col) - 1;
        if (size.ws_row > 1) rows = static_cast<size_t>(size.ws_row) - 1;
    }
    auto lines = Compose(width, rows);
    for (auto& line : lines) line = Cut(line, width);
    if (lines != m_drawn) {
        Erase();
        for (const auto& line : lines) std::printf("%s\n", line.c_str());
        m_drawn = std::move(lines);
    }
    std::fflush(stdout);
}

void TerminalScreen::Finish() {
    if (m_lastDraw >= 0) Frame(-1);  // the last state, whatever the time since the last drawing
    Flush();
    m_drawn.clear();
    std::fflush(stdout);
}

}  // namespace tools
