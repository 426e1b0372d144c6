#pragma once
// The row of an assisting NPC in a stage's partner list: the NPC's name, its body power out of its most and the
// bond points its help earns. The NPC's bond record is the one the bond list holds for the offer's NPC; an offer
// for an NPC without a record leaves the name and power as the layout has them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace npc {

class INpcMessage;

class NpcPrecast : public engine::Component, public core::AssertOnceBehaviour {
    ENGINE_COMPONENT(NpcPrecast)
public:
    static constexpr int32_t kText = 9502;

    NpcPrecast() = default;
    NpcPrecast(const NpcPrecast& o) : engine::Component(o), core::AssertOnceBehaviour() {}

    std::shared_ptr<engine::Toggle> toggle;
    std::shared_ptr<engine::Text> npcName, endurance, goodFeelingValue;

    // The NPC of the offer the row shows; none before one.
    const std::optional<int32_t>& shownNpc() const { return _npcId; }
    // Nothing when the row has no toggle.
    void SetToggleGroup(const std::shared_ptr<engine::ToggleGroup>& rGroup);
    // The offer of the NPC `npcId` (the campaign's assist record) and the bond points its help earns.
    void InitData(int32_t npcId, int32_t addPoint);
    // The bond record of the NPC; none for an NPC the bond list does not hold.
    static std::shared_ptr<INpcMessage> NpcOf(int32_t npcId);

    void Awake() override { AssertInit(); }

protected:
    void Init() override;

private:
    std::optional<int32_t> _npcId;
};

// An NPC and the lines of its description.
struct NpcDesc {
    int32_t npcid = 0;
    std::vector<std::string> m_desc;
};

}  // namespace npc
