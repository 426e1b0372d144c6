/*
 * Runs the lines typed into the console and gives the help table its built-in rows. OnCommand
 * splits a line into words, finds the row named by the first one, and branches on that word; set,
 * session and pvp go on to handlers of their own. Output is gathered in m_sb, which starts as a
 * copy of the log's text and is written back whole at the end, so the handlers rely on being
 * called from within OnCommand. UsedWords has to agree with the words those branches read. Lines
 * that matched a command go into m_history, which OnHistory walks for the arrow keys.
 */
#include "features/gm/Window_Debug.h"

#include <utility>

#include "boot/config/ConfigManager.h"
#include "boot/launch/ServerConfigInfo.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Root.h"
#include "level/battle/Module_PVP.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "util/Parse.h"
#include "util/UiExtensions.h"

namespace gm {

namespace {

using util::ParseFunctions;

// Serves twice: as the comment of the built-in row 0, and as the fallback when a configured table
// has no row with ID 0.
constexpr const char* kUnknownFormat = "Unknow command <b>[{0}]</b>, please use <help> to show command list.";

// The search resumes after the inserted value, so a value that itself holds the placeholder is not
// expanded again. In kUnknownFormat the placeholder stands at 19; with "{0}" typed as the command
// the next search starts at 22 and the loop ends.
std::string Replace0(std::string format, const std::string& value) {
    for (auto at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

CommandInfo Row(int32_t id, const char* command, const char* comment, const char* usage) {
    CommandInfo c;
    c.ID = id;
    c.command = command;
    c.comment = comment;
    c.usage = usage;
    c.OnLoad();
    return c;
}

// A server of the list by its ID; only listed servers can be reached from the console.
std::optional<boot::ServerConfigInfo> ListedServer(const std::string& word, std::string& sb) {
    // An ID of 0 skips the lookup, and the message then quotes the word as typed instead of the
    // number.
    const int32_t id = ParseFunctions::Parse<int32_t>(word);
    const auto entry = id != 0 ? boot::ServerConfigInfo::Get(id) : std::nullopt;
    if (!entry) sb += "Could not find server [" + (id != 0 ? std::to_string(id) : word) + "] from config";
    return entry;
}

}  // namespace

// Rows are copied out, so a caller may point into its own result but must keep that vector alive
// while it does.
std::vector<CommandInfo> CommandInfo::Table() {
    std::vector<CommandInfo> rows;
    for (const auto& r : boot::ConfigManager::GetAll<CommandInfo>())
        if (r) rows.push_back(*r);
    // One configured row is enough to drop the built-in table; the two are not merged. A command
    // left out of the configuration is then unknown, even if OnCommand has a branch for it.
    if (!rows.empty()) return rows;
    return {
        Row(0, "", kUnknownFormat, ""),
        Row(1, "help", "list the commands", "help"),
        Row(2, "clear", "empty the log", "clear"),
        Row(3, "open", "open a window or a level by name", "open w|window name, open l|level id|name"),
        Row(4, "destroy", "destroy a logic object by name", "destroy name"),
        Row(5, "set", "switch the server or the game log", "set server id [port], set log on|off"),
        Row(6, "session", "connect or disconnect the game session", "session connect [id [port]], session disconnect"),
        Row(7, "pvp", "drive the PVP room session", "pvp connect|kill|test"),
    };
}

void Window_Debug::OnOpen() {
    markedGlobal = true;
    isFullScreen = false;
    if (m_btnHide) m_btnHide->onClick.AddListener([this] { HideContent(); });
    if (m_btnClose) m_btnClose->onClick.AddListener([this] { Hide(false, false, 1.0f); });
    if (m_input) {
        m_input->onEndEdit.AddListener([this](const std::string& text) { OnCommand(text); });
        if (auto keys = util::UiExtensionMethods::keyEvent(m_input)) {
            keys->AddListener(engine::KeyCode::UpArrow,
                              [this](engine::KeyCode k) { OnHistory(static_cast<int32_t>(k)); });
            keys->AddListener(engine::KeyCode::DownArrow,
                              [this](engine::KeyCode k) { OnHistory(static_cast<int32_t>(k)); });
            // Enter runs the line as the end of editing does (a line set into the field by hand ends no editing).
            keys->AddListener(engine::KeyCode::Return, [this](engine::KeyCode) {
                // If the end of editing has already run the line, OnCommand has emptied the field,
                // and this second call returns on the empty text.
                if (m_input) OnCommand(m_input->text());
            });
        }
    }
}

void Window_Debug::OnCommand(const std::string& command) {
    if (command.empty()) return;
    const auto words = ParseFunctions::ParseString<std::string>(command);
    if (words.empty()) return;
    const auto table = CommandInfo::Table();
    const CommandInfo* info = nullptr;
    const CommandInfo* unknown = nullptr;
    for (const auto& r : table) {
        // The first row with ID 0 gives the text for unknown commands. Of rows sharing a command
        // name, the first one wins.
        if (r.ID == 0 && !unknown) unknown = &r;
        if (!info && r.command == words[0]) info = &r;
    }
    // Starting from the current log makes every append below land after the older output. The size
    // kept in before tells later whether the command printed something.
    m_sb = logText();
    const std::size_t before = m_sb.size();
    const std::string& word = words[0];
    const std::size_t n = words.size();
    bool ran = info != nullptr;
    const auto usage = [&] { m_sb += info->usage; };
    if (!info) {
        ran = false;
    } else if (word == "help") {
        std::string list;
        for (const auto& r : table)
            if (r.ID != 0) list += "\n    <b>" + r.command + ":</b> " + r.comment;
        m_sb += "<b>Commands:</b> " + list;
    } else if (word == "clear") {
        m_sb.clear();
    } else if (word == "open") {
        if (n >= 3 && (words[1] == "w" || words[1] == "window")) {
            ui::Window::ShowAsync(words[2]);
        } else if (n >= 3 && (words[1] == "l" || words[1] == "level")) {
            // A whole number picks the overload by ID, other text the one by name: "open l 12"
            // loads level 12, "open l 12a" looks for a level called "12a".
            if (IsInteger(words[2])) core::Game::LoadLevel(ParseFunctions::Parse<int32_t>(words[2]), true);
            else core::Game::LoadLevel(std::string_view(words[2]), true);
        } else {
            usage();
        }
    } else if (word == "destroy") {
        if (n >= 2) {
            const auto obj = core::ObjectManager::FindObject(words[1]);
            if (obj && *obj) obj->Destroy();
            else m_sb += "Could not find any LogicObject named [" + words[1] + "]";
        } else {
            usage();
        }
    } else if (word == "set") {
        OnSetCommand(words, *info);
    } else if (word == "session") {
        OnSessionCommand(words, *info);
    } else if (word == "pvp") {
        OnPVPCommand(words, *info);
    } else {
        // Reached by a configured row that has no branch here: help lists it, yet it is answered
        // as unknown.
        ran = false;
    }
    if (!ran) m_sb += Replace0(unknown ? unknown->comment : kUnknownFormat, word);
    // Words past those a command reads are ignored, and said to be, so that a typo does not pass unseen.
    const bool usageShown = ran && !info->usage.empty() && m_sb.size() >= info->usage.size() &&
                            m_sb.compare(m_sb.size() - info->usage.size(), std::string::npos, info->usage) == 0;
    // Once the usage text has been printed, the note on extra words is left out. "open x y z" has
    // four words against three used, but it ends in the usage, so nothing more is added.
    if (ran && !usageShown && n > UsedWords(words)) {
        if (!m_sb.empty() && m_sb.size() != before) m_sb += "\n";
        std::string extra;
        for (std::size_t i = UsedWords(words); i < n; ++i) extra += (extra.empty() ? "" : " ") + words[i];
        m_sb += "Ignored the extra words: " + extra;
    }
    if (m_sb.size() != before && !m_sb.empty()) m_sb += "\n";
    if (m_log) m_log->SetText(m_sb);
    // m_sb is scratch space for one line; between lines the log widget holds the text.
    m_sb.clear();
    if (m_input) {
        m_input->SetTextWithoutNotify("");
        m_input->ActivateInputField();
    }
    // Back before the newest entry, so the next Up goes to index 0.
    m_currHistory = -1;
    // A line is kept once its command was found, even if it printed just the usage or an error. A
    // match on the row with ID 0 is not kept.
    if (ran && info->ID != 0) {
        m_history.insert(m_history.begin(), command);
        if (m_history.size() > kHistory) m_history.resize(kHistory);
    }
}

// Judges the form, not the size: "-5" and "+7" pass, while "+", "1.5" and an empty word do not.
bool Window_Debug::IsInteger(const std::string& word) {
    if (word.empty()) return false;
    std::size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

// The count includes the command word and may exceed the line's length, as with a bare "open",
// which gives 3. Change it together with the branch or handler that reads the words, or the note
// on extra words goes wrong.
std::size_t Window_Debug::UsedWords(const std::vector<std::string>& words) {
    if (words.empty()) return 0;
    const std::string& w = words[0];
    const std::string second = words.size() >= 2 ? words[1] : std::string();
    if (w == "open") return 3;
    if (w == "destroy" || w == "pvp") return 2;
    if (w == "set") return second == "server" ? 4 : 3;
    if (w == "session") return second == "connect" ? 4 : 2;
    return 1;
}

void Window_Debug::OnSetCommand(const std::vector<std::string>& words, const CommandInfo& info) {
    if (words.size() < 3) {
        m_sb += info.usage;
        return;
    }
    if (words[1] == "server") {
        // Only a listed server: its host, and its port unless one is given.
        const auto entry = ListedServer(words[2], m_sb);
        if (!entry) return;
        // Set before the session is looked up, so the default server changes even when there is no
        // session to update.
        core::Root::defaultServer(entry->ID);
        int32_t port = words.size() >= 4 ? ParseFunctions::Parse<int32_t>(words[3]) : entry->port;
        // A port of 0 falls back to the entry's port, then to kDefaultPort. "set server 3 9000"
        // uses 9000; "set server 3" with no port configured uses 12345.
        if (port == 0) port = entry->port != 0 ? entry->port : kDefaultPort;
        if (auto s = net::Session::instance()) s->UpdateServer(entry->host, port);
    } else if (words[1] == "log") {
        // Any word but "on" switches the log off, "ON" included.
        core::Logger::enabled = words[2] == "on";
    } else {
        m_sb += info.usage;
    }
}

void Window_Debug::OnSessionCommand(const std::vector<std::string>& words, const CommandInfo& info) {
    if (words.size() < 2) {
        m_sb += info.usage;
        return;
    }
    auto s = net::Session::instance();
    if (words[1] == "connect") {
        if (!s) return;
        if (words.size() < 3) return s->Connect([](net::Session&) {});
        const auto entry = ListedServer(words[2], m_sb);
        if (!entry) return;
        const int32_t port = words.size() >= 4 ? ParseFunctions::Parse<int32_t>(words[3]) : entry->port;
        // A zero port goes straight to kDefaultPort here: "session connect 3 0" uses 12345
        // whatever the entry's port is.
        s->Connect(entry->host, port != 0 ? port : kDefaultPort, [](net::Session&) {});
    } else if (words[1] == "disconnect") {
        if (s) s->Disconnect();
    } else {
        m_sb += info.usage;
    }
}

void Window_Debug::OnPVPCommand(const std::vector<std::string>& words, const CommandInfo& info) {
    // A word missing or unknown is told, not passed over in silence.
    if (words.size() < 2 || (words[1] != "connect" && words[1] != "kill" && words[1] != "test")) {
        m_sb += info.usage;
        return;
    }
    auto pvp = level::battle::Module_PVP::instance();
    if (!pvp) return;
    if (words[1] == "connect") {
        // The cast makes the compiler look up Connect in net::Session, so an overload declared in
        // Module_PVP cannot hide this one.
        if (!pvp->connected()) static_cast<net::Session&>(*pvp).Connect([](net::Session&) {});
    } else if (words[1] == "kill") {
        if (pvp->connected()) pvp->Disconnect();
    } else {
        pvp->Send(net::PacketObject::Create<net::CsEnterGame>());
    }
}

// Index 0 is the newest line and both ends wrap. With three lines kept, Up from -1 gives 0, 1, 2,
// then 0 again; Down from -1 gives -2, which wraps to 2, the oldest.
void Window_Debug::OnHistory(int32_t key) {
    if (m_history.empty()) return;
    if (key == static_cast<int32_t>(engine::KeyCode::UpArrow)) ++m_currHistory;
    else if (key == static_cast<int32_t>(engine::KeyCode::DownArrow)) --m_currHistory;
    else return;
    const auto size = static_cast<int32_t>(m_history.size());
    if (m_currHistory >= size) m_currHistory = 0;
    if (m_currHistory < 0) m_currHistory = size - 1;
    if (m_input) m_input->SetTextWithoutNotify(m_history[static_cast<std::size_t>(m_currHistory)]);
}

void Window_Debug::HideContent() {
    static constexpr float kCollapsed = 26.0f;
    if (m_panel) {
        auto size = m_panel->sizeDelta();
        // The height is saved just when collapsing, since the panel's size afterwards is the
        // collapsed one. A panel 400 high is saved as 400 and set to 26; the next press restores
        // 400.
        if (m_contentState) m_savedHeight = size.y;
        size.y = m_contentState ? kCollapsed : m_savedHeight;
        m_panel->SetSizeDelta(size);
    }
    m_contentState = !m_contentState;
    if (m_content) {
        auto pos = m_content->anchoredPosition();
        // m_contentState has been flipped by now, so it holds the new state here, while the panel
        // code above read the old one.
        pos.y = m_contentState ? 0.0f : m_content->sizeDelta().y;
        m_content->SetAnchoredPosition(pos);
    }
}

void Window_Debug::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    if (m_input) m_input->ActivateInputField();
}

void Window_Debug::PoolReset() {
    Window::PoolReset();
    m_contentState = true;
    m_sb.clear();
    m_history.clear();
    m_currHistory = -1;
    m_savedHeight = 0;
}

}  // namespace gm
