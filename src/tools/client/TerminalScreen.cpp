#include "tools/client/TerminalScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <iterator>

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
#include "level/Level.h"
#include "ui/window/Window.h"
#include "tools/client/Navigation.h"
#include "util/Util.h"

namespace tools {

namespace {

constexpr size_t kTextsPerWindow = 4;
constexpr size_t kTextWidth = 40;

// Columns a code point takes on a terminal: two for the wide East Asian scripts, one otherwise.
size_t Columns(uint32_t cp) { return cp >= 0x2E80 && cp <= 0xFFDC ? 2 : 1; }

// At most `width` columns of the text on one line, cut on a character (never inside a UTF-8 sequence).
std::string Cut(std::string text, size_t width) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    size_t used = 0, i = 0, fits = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        used += Columns(cp);
        if (used + 3 <= width) fits = i + n;
        if (used > width) return text.substr(0, fits) + "...";
        i += n;
    }
    return text;
}

// A number alone says nothing on a terminal: it is shown with the name of the object that shows it.
bool Numeric(const std::string& text) {
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!std::strchr(" +-/%.,x:", c)) return false;
    }
    return digit;
}

// The name of the nearest object up the tree that says what a number is ("combo", not "Text" or "0").
std::string NumberLabel(std::shared_ptr<engine::GameObject> go) {
    static const char* const kPlain[] = {"text", "label", "num", "number", "value", "txt", "count"};
    for (; go; go = go->parent()) {
        std::string name = go->name();
        std::string lower;
        for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool plain =
            lower.empty() ||
            std::all_of(lower.begin(), lower.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }) ||
            std::find(std::begin(kPlain), std::end(kPlain), lower) != std::end(kPlain);
        if (!plain) return name;
    }
    return "number";
}

std::string WindowLine(const ui::Window& w) {
    std::string line = w.name;
    const auto& go = w.gameObject();
    if (!go) return line;
    size_t shown = 0;
    for (const auto& text : go->GetComponentsInChildren<engine::Text>()) {
        if (shown == kTextsPerWindow) break;
        if (!text->isActiveAndEnabled()) continue;
        std::string plain = engine::MarkupToTerminal(text->text(), false);
        if (plain.find_first_not_of(' ') == std::string::npos) continue;
        if (Numeric(plain)) plain = NumberLabel(text->gameObject()) + " " + plain;
        line += (shown++ ? " | " : ": ") + Cut(plain, kTextWidth);
    }
    return line;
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

namespace {

// A dialog above the windows is read whole, as a player reads it before answering: its name and first text, its
// other texts a line each, then its buttons' labels.
std::vector<std::string> DialogLines(const engine::GameObject& dialog) {
    const DialogReading read = ReadDialog(dialog);
    const auto text = [&](size_t i) { return Cut(read.texts[i], 4 * TerminalScreen::kWidth); };
    std::vector<std::string> out{dialog.name() + (read.texts.empty() ? std::string() : ": " + text(0))};
    for (size_t i = 1; i < read.texts.size(); ++i) out.push_back("  " + text(i));
    std::string row;
    for (const auto& b : read.buttons) row += (row.empty() ? "" : " ") + ("[" + Cut(b, kTextWidth) + "]");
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

}  // namespace

TerminalScreen::TerminalScreen(bool terminal) : m_terminal(terminal) {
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

std::vector<std::string> TerminalScreen::Compose() {
    std::vector<std::string> out;
    const auto& lv = level::Level::current;
    std::string head = "level " + std::to_string(level::Level::currentLevel());
    if (lv) head += " " + lv->map;
    if (level::Level::loading) head += " (loading)";
    out.push_back(head);
    // A dialog above the windows first, the keys' selection under it.
    const auto dialogs = ShownDialogs();
    for (const auto& dialog : dialogs) {
        for (const auto& line : DialogLines(*dialog)) out.push_back("  " + line);
        if (dialog == dialogs.front() && KeyboardNavigation::shown) {
            const std::string select = KeyboardNavigation::shown->Line(kWidth);
            if (!select.empty()) out.push_back("    " + select);
        }
    }
    // The current window on top, then the others newest first.
    std::vector<std::shared_ptr<ui::Window>> open;
    for (const auto& w : ui::Window::windows())
        if (core::IsLive(w) && w->actived()) open.push_back(w);
    std::reverse(open.begin(), open.end());
    if (auto top = ui::Window::current()) {
        auto it = std::find(open.begin(), open.end(), top);
        if (it != open.end()) std::rotate(open.begin(), it, it + 1);
    }
    for (const auto& w : open) {
        out.push_back("  " + WindowLine(*w));
        if (w == open.front() && dialogs.empty() && KeyboardNavigation::shown) {
            const std::string select = KeyboardNavigation::shown->Line(kWidth);
            if (!select.empty()) out.push_back("    " + select);
        }
    }
    if (auto battle = std::dynamic_pointer_cast<combat::Level_Battle>(lv); battle && !level::Level::loading) {
        out.push_back("fight (* you; keys: arrows or a, d move, j attack, k dash, o shot, q burst, e awaken):");
        const auto& player = battle->player();
        for (const auto& c : core::ObjectManager::GetAll<combat::Creature>())
            if (core::IsLive(c) && c->maxHealth() > 0) out.push_back(FighterLine(*c, player.get()));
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
    Flush();
    // A terminal is redrawn at most kRedraw apart; a file gets every change of level and window, however quick.
    if (m_terminal && m_lastDraw >= 0 && now >= 0 && now - m_lastDraw < kRedraw) {
        std::fflush(stdout);
        return;
    }
    m_lastDraw = now;
    auto lines = Compose();
    // Within the terminal, one line of it each: the lines drawn in place are counted to go back over them.
    size_t width = kWidth;
    if (winsize size{}; m_terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) {
        width = static_cast<size_t>(size.ws_col) - 1;
        if (size.ws_row > 1 && lines.size() >= size.ws_row) lines.resize(static_cast<size_t>(size.ws_row) - 1);
    }
    for (auto& line : lines) line = Cut(line, width);
    if (m_terminal) {
        if (lines != m_drawn) {
            Erase();
            for (const auto& line : lines) std::printf("%s\n", line.c_str());
            m_drawn = std::move(lines);
        }
    } else {
        auto top = ui::Window::current();
        std::string head = lines[0] + (top ? ", " + top->name : std::string());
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
        const auto from =
            std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("fight (", 0) == 0; });
        m_fight.assign(from == lines.end() ? lines.end() : from + 1, lines.end());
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
