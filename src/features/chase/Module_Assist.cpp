/*
 * Requests the assist offers and, when the reply comes, replaces the held list with clones before
 * raising the module event.
 */
#include "features/chase/Module_Assist.h"

#include "net/Session.h"
#include "net/messages/Group28_Assist.h"
#include "net/messages/Records.h"

namespace chase {

AssistMemberInfo::AssistMemberInfo(std::shared_ptr<net::PAssistInfo> info) : AssistInfo(std::move(info)) {
    if (!AssistInfo) return;
    // A null offer returns above, leaving the relation at Npc and the player empty, and addPoint
    // then gives 0.
    Relation = static_cast<CommonRelation>(AssistInfo->type);
    PlayerInfo = Relation == CommonRelation::Npc ? nullptr : AssistInfo->playerInfo;
}

int32_t AssistMemberInfo::addPoint() const { return AssistInfo ? AssistInfo->addPoint : 0; }

std::vector<core::PacketHandlerInfo> Module_Assist::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet", &Module_Assist::_Packet)};
}

void Module_Assist::RequestAssistList() {
    if (auto s = net::Session::instance()) s->Send(net::PacketObject::Create<net::CsAssistList>());
}

void Module_Assist::_Packet(net::ScAssistList& p) {
    // Our own copies: the message goes back to its pool after the handlers.
    for (const auto& old : m_assistList)
        if (old) old->Destroy();
    // Each reply replaces the whole list, so an empty one leaves no offers.
    m_assistList.clear();
    for (const auto& offer : p.assistList)
        if (offer) m_assistList.push_back(offer->Clone());
    // Raised last, so listeners that call AssistList already find the new copies.
    DispatchModuleEvent(Notify_AssistList, std::static_pointer_cast<net::PacketObject>(p.shared_from_this()));
}

void Module_Assist::PoolReset() {
    m_assistList.clear();
    core::ModuleOf<Module_Assist>::PoolReset();
}

}  // namespace chase
