#pragma once
// The assist partners the server offers for a stage (friends, guild members, strangers, NPCs): asked for when the
// stage preparation window shows; the chosen offer rides with the stage's start request.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PAssistInfo;
struct PPlayerInfo;
struct ScAssistList;
}  // namespace net

namespace chase {

enum class CommonRelation : int32_t { Npc = 1, Friend = 2, UnionMember = 3, Stranger = 4 };

// One offer as the partner list shows it.
class AssistMemberInfo {
public:
    std::shared_ptr<net::PAssistInfo> AssistInfo;
    std::shared_ptr<net::PPlayerInfo> PlayerInfo;  // none for an NPC
    CommonRelation Relation = CommonRelation::Npc;

    AssistMemberInfo(std::shared_ptr<net::PAssistInfo> info);  // NOLINT: the offer converts as it stands
    int32_t addPoint() const;
    // Never a message NPC: the NPC of an offer is its npcId.
    std::shared_ptr<void> NpcInfo() const { return nullptr; }
};

class Module_Assist : public core::ModuleOf<Module_Assist> {
public:
    static constexpr const char* Notify_AssistList = "NotifyAssistList";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<std::shared_ptr<net::PAssistInfo>>& AssistList() const { return m_assistList; }
    void RequestAssistList();

    void _Packet(net::ScAssistList& p);
    void PoolReset() override;

private:
    std::vector<std::shared_ptr<net::PAssistInfo>> m_assistList;
};

}  // namespace chase
