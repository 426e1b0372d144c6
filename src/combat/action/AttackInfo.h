#pragma once
// An attack row: the buffs it applies, how targets react and the sound of the hit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class AttackInfo : public boot::ConfigItem {
public:
    // Where a hit target goes from its action group.
    struct PassiveTransition {
        int32_t fromGroup = 0;
        std::string toState;
        std::string toToughState;
        int32_t toStateID = 0;
        int32_t toToughStateID = 0;
        template <class V>
        void Fields(V& v) {
            v("fromGroup", fromGroup);
            v("toState", toState);
            v("toToughState", toToughState);
            v("<toStateID>", toStateID);
            v("<toToughStateID>", toToughStateID);
        }
    };

    StateMachineInfo::Buff selfBuff;
    StateMachineInfo::Buff targetBuff;
    std::vector<PassiveTransition> targetStates;
    std::shared_ptr<StateMachineInfo::SoundEffect> soundEffect;

    template <class V>
    void Fields(V& v) {
        v("selfBuff", selfBuff);
        v("targetBuff", targetBuff);
        v("targetStates", targetStates);
        v("soundEffect", soundEffect);
        ConfigItem::Fields(v);
    }
};

class AttackInfos : public boot::ConfigOf<AttackInfo> {};

}  // namespace action
