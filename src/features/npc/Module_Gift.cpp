/*
 * Fills the gift list from the bag, sends the chosen gift to the current NPC and answers the
 * server's reply with an event and a toast. A sent gift raises isClickSend, and the flag stays up
 * after an accepted reply, because Module_Npc turns it into isGiveGift when the bond change
 * arrives. The experience lookups are static and work from config text alone, with no gift chosen.
 */
#include "features/npc/Module_Gift.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "boot/config/ConfigManager.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/npc/Module_Npc.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"
#include "util/TextLookup.h"
#include "features/npc/NpcParts.h"

namespace npc {

namespace {

// Blanks around the number are dropped, then the whole rest must be a number: " 12 " gives 12,
// while "12x", an empty text or a value beyond int32_t gives nullopt.
std::optional<int32_t> ParseInt(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Gift::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Gift::*)(net::ScNpcGift&)>(
                                                            &Module_Gift::_Packet))};
}

void Module_Gift::GetGiftList() {
    m_gifts.clear();
    // Without Module_Equip the list stays empty, and the update event still goes out.
    if (const auto equip = items::Module_Equip::instance())
        m_gifts = equip->GetBagProps(items::PropType::Sundries, kGiftSubType);
    DispatchModuleEvent(EventGiftUpdate);
}

void Module_Gift::SendUseGift(uint16_t npcID, uint64_t itemID, uint16_t num) {
    auto m = net::PacketObject::Create<net::CsNpcGift>();
    m->npcId = npcID;
    m->itemId = itemID;
    m->number = num;
    Send(m);
    isClickSend = true;
}

void Module_Gift::GiveCurrentGift() {
    if (!curGift) {
        global::Module_Global::ShowMessage(kGiftUIText, 5, -1.0f);
        return;
    }
    const auto npcs = Module_Npc::instance();
    if (!npcs || !npcs->curNpc) return;
    const auto& npc = npcs->curNpc;
    if (npc->fetterLv() >= npc->maxFetterLv()) {
        global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(kGiftUIText, 6, npc->name()), -1.0f);
        return;
    }
    SendUseGift(npc->npcId(), curGift->itemId, 1);
}

// With "3,50;4,80" and NPC 4 the first entry fails the ID test and the second gives 80. An entry
// without a comma or with an unreadable ID is passed over; a matching entry whose experience can't
// be read ends the search with 0.
int32_t Module_Gift::ExpFor(const std::string& npcPropExp, int32_t npcId) {
    std::string_view rest = npcPropExp;
    while (!rest.empty()) {
        const auto cut = rest.find(';');
        const auto entry = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        const auto comma = entry.find(',');
        if (comma == std::string_view::npos) continue;
        const auto second = entry.substr(comma + 1);
        const auto id = ParseInt(entry.substr(0, comma));
        if (!id || *id != npcId) continue;
        // Text after a second comma is ignored: "4,80,1" still gives 80.
        return ParseInt(second.substr(0, second.find(','))).value_or(0);
    }
    return 0;
}

int32_t Module_Gift::GetCurrentExp(int32_t npcId, uint16_t itemTypeId) {
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    return info ? ExpFor(info->npcPropExp, npcId) : 0;
}

void Module_Gift::_Packet(net::ScNpcGift& p) {
    if (p.result == 0) {
        const auto npcs = Module_Npc::instance();
        // The event names the NPC and the gift that are current at this moment, with 0 for
        // whichever is gone.
        const uint16_t npcId = npcs && npcs->curNpc ? npcs->curNpc->npcId() : 0;
        const uint16_t type = curGift ? curGift->itemTypeId : 0;
        DispatchModuleEvent(EventGiveGiftSuccess, npcId, type);
    } else {
        isClickSend = false;  // nothing was taken: the next bond change is no thank-you
    }
    const int32_t text = p.result == 1 ? 8 : p.result == 2 ? 9 : 10;
    global::Module_Global::ShowMessage(kGiftUIText, text, -1.0f);
}

void Module_Gift::OnGameDataReset() {
    m_gifts.clear();
    // An awaited gift must not outlive the reset, or a later bond change would raise the
    // thank-you.
    isClickSend = false;
    curGift.reset();
}

}  // namespace npc
