/*
 * Turns each GM operation into one line of text and sends it through SendCommand, the single way
 * out to the session. Line appends numeric arguments, while arguments that arrive as text have to
 * pass IsNumber first. The module also owns an engine object that polls the console key:
 * OnGameStarted creates it and PoolReset destroys it.
 */
#include "features/gm/Module_Gm.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "features/gm/Window_Debug.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"

namespace gm {

namespace {

// A command line: the keyword, then each argument behind one blank.
std::string Line(const char* keyword, std::initializer_list<int64_t> args) {
    // The 64-bit list takes signed and unsigned arguments alike, so an experience of 4000000000
    // does not turn negative. The keyword "item" with 100 and 5 gives "item 100 5".
    std::string text = keyword;
    for (const int64_t a : args) text += " " + std::to_string(a);
    return text;
}

// Watches the console key each frame.
class ConsoleKey : public engine::Component {
    ENGINE_COMPONENT(ConsoleKey)
public:
    ConsoleKey() = default;
    ConsoleKey(const ConsoleKey& o) : Component(o) {}
    template <class V>
    static void Fields(V&) {}
    void Update() override {
        if (!engine::Input::GetKeyDown(Module_Gm::kConsoleKey)) return;
        // An active console with an input field just gets the focus back; in the other cases the
        // window is requested through ShowAsync.
        const auto console = ui::Window::GetOpenedWindow<Window_Debug>();
        if (console && console->actived() && console->m_input) console->m_input->ActivateInputField();
        else ui::Window::ShowAsync(Window_Debug::kName);
    }
};

}  // namespace

void Module_Gm::OnGameStarted() {
    // A second start must not add another object, or one key press would be handled twice.
    if (m_consoleKey) return;
    m_consoleKey = engine::GameObject::Create("gm_console_key");
    m_consoleKey->AddComponent<ConsoleKey>();
    // The key has to keep working after a scene change, which would otherwise destroy the object.
    engine::DontDestroyOnLoad(m_consoleKey);
}

void Module_Gm::PoolReset() {
    // Scene changes do not remove this object, so it is destroyed here; the cleared pointer lets
    // the next OnGameStarted create a new one.
    if (m_consoleKey) engine::Destroy(m_consoleKey);
    m_consoleKey.reset();
    ModuleOf<Module_Gm>::PoolReset();
}

bool Module_Gm::IsNumber(std::string_view text) {
    // One minus is dropped, then 1 to 19 digits must remain: "-12" passes, while "-", "+5" and "1
    // 2" fail.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void Module_Gm::SendCommand(std::string text) {
    auto m = net::PacketObject::Create<net::CsSystemGm>();
    m->gmStr = std::move(text);
    // Without a session the command is dropped silently.
    if (auto s = net::Session::instance()) s->Send(std::move(m));
}

void Module_Gm::SendAddProp(uint16_t propId, int32_t num) { SendCommand(Line("item", {propId, num})); }
void Module_Gm::SendAddMoney(int32_t type, int32_t num) { SendCommand(Line("money", {type, num})); }

void Module_Gm::AddProp(uint16_t propId, int32_t num) {
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(propId);
    if (!info) return;
    // For a currency, the item ID itself is sent as the money type.
    if (info->itemType == items::PropType::Currency) SendAddMoney(propId, num);
    else SendAddProp(propId, num);
}

void Module_Gm::SendAddRune(uint16_t runeId, int32_t starLv, int32_t level, int32_t num) {
    // Star and level carry the suffixes s and l: rune 12 with star 3, level 40 and count 2 is sent
    // as "rune 12 3s 40l 2".
    SendCommand("rune " + std::to_string(runeId) + " " + std::to_string(starLv) + "s " + std::to_string(level) + "l " +
                std::to_string(num));
}
void Module_Gm::SendAddExp(uint32_t num) { SendCommand(Line("expr", {num})); }
void Module_Gm::SendChangeLv(int32_t num) { SendCommand(Line("lv", {num})); }
void Module_Gm::SendCleanBag() { SendCommand("clean_bag"); }

void Module_Gm::SendMazeNext() {
    SendCommand("maze_next");
    // Asked for after the command has been handed over, so that the answer can reflect it.
    if (auto m = labyrinth::Module_Labyrinth::instance()) m->SendLabyrinthOpenTime();
}

void Module_Gm::SendSetMazeHp(uint32_t hp) { SendCommand(Line("maze_hp", {hp})); }
void Module_Gm::SendCleanToday() { SendCommand("clean_daily"); }
void Module_Gm::SendRefreshAllShop() { SendCommand("shop_refresh"); }
void Module_Gm::SendRefreshShop(int32_t shopId) { SendCommand(Line("shop_refresh", {shopId})); }

void Module_Gm::SendLabyrinthMail(const std::string& lv, const std::string& promotion) {
    // One bad text stops the whole command. Texts that pass are sent as typed, so leading zeros
    // stay.
    if (!IsNumber(lv) || !IsNumber(promotion))
        return core::Logger::LogWarning("GM maze_mail not sent: the level and the promotion must be numbers");
    SendCommand("maze_mail " + lv + " " + promotion);
}

void Module_Gm::SendAddScore(const std::string& score) {
    if (!IsNumber(score)) return core::Logger::LogWarning("GM rank_score not sent: the score must be a number");
    SendCommand("rank_score " + score);
}

void Module_Gm::SendSentiment(const std::string& sent) {
    if (!IsNumber(sent)) return core::Logger::LogWarning("GM union_sent not sent: the popularity must be a number");
    SendCommand("union_sent " + sent);
}

void Module_Gm::SendLolMail() { SendCommand("rank_settlement"); }
void Module_Gm::SendUnlockAllChase(int32_t level) { SendCommand(Line("unlock_all_stage", {level})); }
void Module_Gm::SendCharge(int32_t rProductId) { SendCommand(Line("recharge", {rProductId})); }
void Module_Gm::SendTeamPveTimes(int32_t type) {
    SendCommand(Line("reset_team_pve_times", {type == 2 || type == 3 ? type : 2}));
}
void Module_Gm::SendActivePveTimes() { SendCommand("reset_active_pve_times"); }
void Module_Gm::SendSpriteTrain() { SendCommand("reset_sprite"); }
void Module_Gm::SendFullAnger() { SendCommand("full_anger"); }

}  // namespace gm
