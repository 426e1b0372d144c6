#pragma once
// The gift items in the bag, the one chosen to give a town NPC, the gift request and the bond experience a gift is
// worth to an NPC. The two flags follow one gift: sent and awaited, then accepted with the thank-you still to play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PItem;
struct ScNpcGift;
}  // namespace net

namespace npc {

class Module_Gift : public core::ModuleOf<Module_Gift> {
public:
    static constexpr const char* EventGiveGiftSuccess = "EventGiveGiftSuccess";  // param1 npc ID, param2 item type
    static constexpr const char* EventGiftUpdate = "EventGiftUpdate";
    static constexpr const char* NpcPlayGiveGiftEvent = "NpcPlayGiveGiftEvent";
    static constexpr int32_t kGiftUIText = 228;
    static constexpr int32_t kGiftSubType = 1;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<std::shared_ptr<net::PItem>>& gifts() const { return m_gifts; }
    std::shared_ptr<net::PItem> curGift;
    bool isGiveGift = false;
    bool isClickSend = false;

    void GetGiftList();
    void SendUseGift(uint16_t npcID, uint64_t itemID, uint16_t num);
    // Checks what can be checked here first (a gift chosen, the bond not at its top level) and toasts why not.
    void GiveCurrentGift();
    static int32_t GetCurrentExp(int32_t npcId, uint16_t itemTypeId);
    // One NPC's experience from an item's "npc,exp;npc,exp" text: the first entry for the NPC, 0 without one.
    static int32_t ExpFor(const std::string& npcPropExp, int32_t npcId);

    void _Packet(net::ScNpcGift& p);

    void OnGameDataReset() override;

private:
    std::vector<std::shared_ptr<net::PItem>> m_gifts;
};

}  // namespace npc
