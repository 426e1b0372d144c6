#pragma once
// The developers' GM commands: each operation writes one command line and sends it to the game server, which
// interprets it; the effects come back through the features' own messages. Only in a developer build.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Module.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace gm {

class Module_Gm : public core::ModuleOf<Module_Gm> {
public:
    void SendAddProp(uint16_t propId, int32_t num);
    void SendAddMoney(int32_t type, int32_t num);
    // A currency as money, anything else as an item; nothing for an item type without a record.
    void AddProp(uint16_t propId, int32_t num);
    void SendAddRune(uint16_t runeId, int32_t starLv, int32_t level, int32_t num);
    void SendAddExp(uint32_t num);
    void SendChangeLv(int32_t num);
    void SendCleanBag();
    // Then asks for the labyrinth's open time again.
    void SendMazeNext();
    void SendSetMazeHp(uint32_t hp);
    void SendCleanToday();
    void SendRefreshAllShop();
    void SendRefreshShop(int32_t shopId);
    // The text arguments must be whole numbers: anything else would add words or commands to the line.
    void SendLabyrinthMail(const std::string& lv, const std::string& promotion);
    void SendAddScore(const std::string& score);
    void SendSentiment(const std::string& sent);
    void SendLolMail();
    void SendUnlockAllChase(int32_t level);
    void SendCharge(int32_t rProductId);
    // Kind 2 or 3; any other kind is sent as 2.
    void SendTeamPveTimes(int32_t type);
    void SendActivePveTimes();
    void SendSpriteTrain();
    void SendFullAnger();

    // The console key (a backquote) opens the developers' console, or gives its command line the focus again.
    static constexpr auto kConsoleKey = static_cast<engine::KeyCode>('`');
    void OnGameStarted() override;
    void PoolReset() override;

    // A whole number in plain decimal, with an optional leading minus: what a numeric text argument must be.
    static bool IsNumber(std::string_view text);

private:
    void SendCommand(std::string text);
    std::shared_ptr<engine::GameObject> m_consoleKey;
};

}  // namespace gm
