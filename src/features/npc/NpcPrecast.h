#pragma once
// The row of an assisting NPC in a stage's partner list: the NPC's name, its body power out of its most and the
// bond points its help earns. The NPC's bond record is the one the bond list holds for the offer's NPC; an offer
// for an NPC without a record leaves the name and power as the layout has them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace chase {
class AssistMemberInfo;
}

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

    const std::shared_ptr<chase::AssistMemberInfo>& GetItemData() const { return _source; }
    // Nothing when the row has no toggle.
    void SetToggleGroup(const std::shared_ptr<engine::ToggleGroup>& rGroup);
    void InitData(const std::shared_ptr<chase::AssistMemberInfo>& rSource);
    // The bond record of the offer's NPC; none for an offer without an NPC the bond list holds.
    static std::shared_ptr<INpcMessage> NpcOf(const chase::AssistMemberInfo& source);

    void Awake() override { AssertInit(); }

protected:
    void Init() override;

private:
    std::shared_ptr<chase::AssistMemberInfo> _source;
};

// An NPC and the lines of its description.
struct NpcDesc {
    int32_t npcid = 0;
    std::vector<std::string> m_desc;
};

}  // namespace npc
