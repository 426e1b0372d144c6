/*
 * Builds the rune codex from the item table and marks the entries the server reports as owned.
 * InitRuneData has to run before the history reply arrives, because UpdateRuneData marks entries
 * that already exist and keeps no ID for later. Both reset paths empty the two lists together,
 * which lets the next InitRuneData build again.
 */
#include "features/rune/Module_Collection.h"

#include "boot/config/ConfigManager.h"
#include "features/records/PropItemInfo.h"
#include "net/Session.h"
#include "net/messages/Group14_History.h"

namespace rune {

std::vector<core::PacketHandlerInfo> Module_Collection::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet", &Module_Collection::_Packet)};
}

void Module_Collection::InitRuneData() {
    if (!m_RuneDataInfoList.empty()) return;
    for (const auto& d : boot::ConfigManager::GetAll<items::PropItemInfo>()) {
        if (!d || d->itemType != items::PropType::Rune) continue;
        auto entry = std::make_shared<RuneData>();
        entry->itemtypeId = d->ID;
        entry->itemName = d->itemName;
        entry->descId = d->desc;
        entry->subtype = d->subType;
        entry->iconId(d->icon);
        if (d->mesh && d->mesh->size() > 1) entry->fullImage((*d->mesh)[1]);
        entry->suite(d->suite);
        // The same entry object goes into the suit list and, for the first rune of a suit, the
        // display list, so a mark set through the map shows in both. An empty suit list tells that
        // the suit is new.
        auto& suit = m_RuneDataInfoList[d->suite];
        if (suit.empty()) m_RuneDataUI.push_back(entry);
        suit.push_back(entry);
    }
}

void Module_Collection::SendHistoryRune() {
    if (auto s = net::Session::instance()) s->Send(net::PacketObject::Create<net::CsHistoryRunes>());
}

void Module_Collection::UpdateRuneData(int32_t id) {
    for (const auto& [suit, list] : m_RuneDataInfoList)
        for (const auto& entry : list)
            if (entry) entry->SetHaveItem(id);
}

void Module_Collection::_Packet(net::ScHistoryRunes& p) {
    if (p.runes.empty()) {
        DispatchModuleEvent(PrepareDataForBigRune);
        return;
    }
    for (const uint16_t id : p.runes) UpdateRuneData(id);
}

// The codex is rebuilt for the next role on the window's next showing: the marks of the last one must not show.
void Module_Collection::OnGameDataReset() {
    ModuleOf<Module_Collection>::OnGameDataReset();
    m_RuneDataInfoList.clear();
    m_RuneDataUI.clear();
}

void Module_Collection::PoolReset() {
    m_RuneDataInfoList.clear();
    m_RuneDataUI.clear();
    ModuleOf<Module_Collection>::PoolReset();
}

}  // namespace rune
