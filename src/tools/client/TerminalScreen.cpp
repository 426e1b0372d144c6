#include "tools/client/TerminalScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
#include "util/Util.h"

namespace tools {

namespace {

constexpr size_t kTextsPerWindow = 4;
constexpr size_t kTextWidth = 40;

std::string Cut(std::string text, size_t width) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() <= width) return text;
    // Cut on a character's first byte, never inside a UTF-8 sequence.
    size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string WindowLine(const ui::Window& w) {
    std::string line = w.name;
    const auto& go = w.gameObject();
    if (!go) return line;
    size_t shown = 0;
    for (const auto& text : go->GetComponentsInChildren<engine::Text>()) {
        if (shown == kTextsPerWindow) break;
        if (!text->isActiveAndEnabled()) continue;
        const std::string plain = engine::MarkupToTerminal(text->text(), false);
        if (plain.find_first_not_of(' ') == std::string::npos) continue;
        line += (shown++ ? " | " : ": ") + Cut(plain, kTextWidth);
    }
    return line;
}

std::string FighterLine(const combat::Creature& c) {
    std::string who;
    if (const auto* m = dynamic_cast<const combat::MonsterCreature*>(&c))
        who = "monster " + std::to_string(m->monsterId);
    else who = c.uiName.empty() ? std::string("player") : c.uiName;
    char text[160];
    std::snprintf(text, sizeof text, "  %-20s health %6d/%-6d rage %4.0f/%-4.0f%s", Cut(who, 20).c_str(), c.health(),
                  c.maxHealth(), c.rage(), c.maxRage(), c.isDead ? "  (fallen)" : "");
    return text;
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
    Finish();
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
    // The current window on top, then the others newest first.
    std::vector<std::shared_ptr<ui::Window>> open;
    for (const auto& w : ui::Window::windows())
        if (core::IsLive(w) && w->actived()) open.push_back(w);
    std::reverse(open.begin(), open.end());
    if (auto top = ui::Window::current()) {
        auto it = std::find(open.begin(), open.end(), top);
        if (it != open.end()) std::rotate(open.begin(), it, it + 1);
    }
    for (const auto& w : open) out.push_back("  " + WindowLine(*w));
    if (std::dynamic_pointer_cast<combat::Level_Battle>(lv) && !level::Level::loading) {
        out.push_back("fight:");
        for (const auto& c : core::ObjectManager::GetAll<combat::Creature>())
            if (core::IsLive(c) && c->maxHealth() > 0) out.push_back(FighterLine(*c));
    }
    for (auto& line : out) line = Cut(line, kWidth);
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
    if (m_lastDraw >= 0 && now - m_lastDraw < kRedraw) {
        std::fflush(stdout);
        return;
    }
    m_lastDraw = now;
    auto lines = Compose();
    if (m_terminal) {
        if (lines != m_drawn) {
            Erase();
            for (const auto& line : lines) std::printf("%s\n", line.c_str());
            m_drawn = std::move(lines);
        }
    } else {
        auto top = ui::Window::current();
        const std::string head = lines[0] + (top ? ", " + top->name : std::string());
        if (head != m_lastHead) {
            m_lastHead = head;
            std::printf("[screen] %s\n", head.c_str());
        }
    }
    std::fflush(stdout);
}

void TerminalScreen::Finish() {
    Flush();
    m_drawn.clear();
    std::fflush(stdout);
}

}  // namespace tools
