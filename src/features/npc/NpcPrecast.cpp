#include "features/npc/NpcPrecast.h"

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "features/chase/Module_Assist.h"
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

std::shared_ptr<INpcMessage> NpcPrecast::NpcOf(const chase::AssistMemberInfo& source) {
    const auto m = Module_Npc::instance();
    if (!m || !source.AssistInfo || source.Relation != chase::CommonRelation::Npc) return nullptr;
    const auto it = m->allNpcInfo().find(static_cast<NpcTypeID>(source.AssistInfo->npcId));
    return it != m->allNpcInfo().end() ? it->second : nullptr;
}

void NpcPrecast::InitData(const std::shared_ptr<chase::AssistMemberInfo>& rSource) {
    _source = rSource;
    AssertInit();
    if (!_source) return;
    if (const auto record = NpcOf(*_source)) {
        util::UiTextFunctions::SetText(npcName, record->name());
        util::UiTextFunctions::SetText(endurance,
                                       util::Util::Format("{0}/{1}", record->bobyPower(), record->maxBobyPower()));
    }
    util::UiTextFunctions::SetText(goodFeelingValue, util::Util::Format("+{0}", _source->addPoint()));
}

}  // namespace npc
