#pragma once
// A labyrinth level and its rewards.
#include <cstdint>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace labyrinth {

#define EnumLabyrinthPlayerState_LIST(X) \
    X(Idle, 1) X(Battle, 2) X(SneakProtect, 4) X(ForceRest, 8) X(ProtectByBell, 16) X(InPveBattle, 32)
CORE_FLAGS(EnumLabyrinthPlayerState, int32_t, EnumLabyrinthPlayerState_LIST)

class LabyrinthInfo : public boot::ConfigItem {
public:
    struct LabyrinthReward {
        int32_t propId = 0;
        float rate = 0;
        template <class V>
        void Fields(V& v) {
            v("propId", propId);
            v("rate", rate);
        }
    };

    std::vector<LabyrinthReward> rewards;

    template <class V>
    void Fields(V& v) {
        v("rewards", rewards);
        ConfigItem::Fields(v);
    }
};

class LabyrinthInfos : public boot::ConfigOf<LabyrinthInfo> {};

}  // namespace labyrinth
