/*
 * Fills the partner row in two steps: Init finds the widgets by their paths below the row and sets
 * the fixed labels, and InitData writes one offer's values into them. SetToggleGroup and InitData
 * both call AssertInit before they touch a widget, so either may run ahead of Awake.
 */
#include "features/npc/NpcPrecast.h"

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "features/npc/Module_Npc.h"
#include "net/messages/Records.h"
#include "util/Util.h"

namespace npc {

namespace {

template <class T>
std::shared_ptr<T> At(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void NpcPrecast::Init() {
    const auto go = gameObject();
    toggle = At<engine::Toggle>(go, "toggle");
    npcName = At<engine::Text>(go, "name");
    endurance = At<engine::Text>(go, "power");
    goodFeelingValue = At<engine::Text>(go, "goodFeeling_Text/goodFeelingValue");
    util::UiTextFunctions::SetText(At<engine::Text>(go, "isNpc/npc_Txt"), boot::ConfigText::GetDefalutString(kText, 3));
    util::UiTextFunctions::SetText(At<engine::Text>(go, "goodFeeling_Text"),
                                   boot::ConfigText::GetDefalutString(kText, 5));
}

void NpcPrecast::SetToggleGroup(const std::shared_ptr<engine::ToggleGroup>& rGroup) {
    AssertInit();
    if (toggle) toggle->SetGroup(rGroup);
}

std::shared_ptr<INpcMessage> NpcPrecast::NpcOf(int32_t npcId) {
    const auto m = Module_Npc::instance();
    if (!m) return nullptr;
    // The cast checks no range; an ID outside the enum simply finds no entry and ends as null.
    const auto it = m->allNpcInfo().find(static_cast<NpcTypeID>(npcId));
    return it != m->allNpcInfo().end() ? it->second : nullptr;
}

void NpcPrecast::InitData(int32_t npcId, int32_t addPoint) {
    _npcId = npcId;
    AssertInit();
    if (const auto record = NpcOf(npcId)) {
        util::UiTextFunctions::SetText(npcName, record->name());
        util::UiTextFunctions::SetText(endurance,
                                       util::Util::Format("{0}/{1}", record->bobyPower(), record->maxBobyPower()));
    }
    // The points come from the offer and not from the record, so they are written even when NpcOf
    // finds nothing; an addPoint of 5 reads "+5".
    util::UiTextFunctions::SetText(goodFeelingValue, util::Util::Format("+{0}", addPoint));
}

}  // namespace npc
