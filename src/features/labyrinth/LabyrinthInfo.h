#pragma once
// A labyrinth level and its rewards, and the labyrinth's vocabulary: time steps, areas, player states, reports.
#include <cstdint>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "engine/math/Vector.h"

namespace labyrinth {

#define EnumLabyrinthPlayerState_LIST(X) \
    X(Idle, 1) X(Battle, 2) X(SneakProtect, 4) X(ForceRest, 8) X(ProtectByBell, 16) X(InPveBattle, 32)
CORE_FLAGS(EnumLabyrinthPlayerState, int32_t, EnumLabyrinthPlayerState_LIST)

// The server's `mazeStep` values.
#define EnumLabyrinthTimeStep_LIST(X) X(None, 0) X(Close, 1) X(Ready, 2) X(Chanllenge, 3) X(Rest, 4) X(SettleMent, 5)
CORE_ENUM(EnumLabyrinthTimeStep, int32_t, EnumLabyrinthTimeStep_LIST)

// RelegationArea is the keep area.
#define EnumLabyrinthArea_LIST(X) X(DemotionArea, 1) X(RelegationArea, 2) X(PromotionArea, 3)
CORE_ENUM(EnumLabyrinthArea, int32_t, EnumLabyrinthArea_LIST)

// clang-format off
#define EnumLabyrinthReportType_LIST(X)                                                                          \
    X(OtherUseTrapProp, 0) X(OtherAttackSelf, 1) X(BeSneakedSuccess, 2) X(BeSneakFailed, 3)                      \
    X(OtherUseHunterBell, 4) X(SelfUseTrapProp, 5) X(SelfAttackOther, 6) X(SelfSneakSuccess, 7)                  \
    X(SelfSneakFailed, 8) X(SelfUseProtectProp, 9) X(SelfBeTrappedAfterUseDog, 10) X(SelfForceRest, 11)          \
    X(SelfRecoveryFormRest, 12) X(SelfBombExplode, 13) X(TotalCount, 14)
// clang-format on
CORE_ENUM(EnumLabyrinthReportType, int32_t, EnumLabyrinthReportType_LIST)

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

    int32_t labyrinthNameId = 0;  // text table whose row 0 is the name
    std::string icon;
    int32_t levelId = 0;  // the level that shows the map
    std::string trigger;  // the scene node that becomes the entrance trigger
    engine::Vector3 triggerSize;
    engine::Vector3 triggerOffset;
    std::string activeEffect;    // shown at the entrance in the challenge step
    std::string inactiveEffect;  // and in the rest step
    std::vector<LabyrinthReward> rewards;

    std::string labyrinthName() const;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("labyrinthNameId", labyrinthNameId);
        v("icon", icon);
        v("levelId", levelId);
        v("trigger", trigger);
        v("triggerSize", triggerSize);
        v("triggerOffset", triggerOffset);
        v("activeEffect", activeEffect);
        v("inactiveEffect", inactiveEffect);
        v("rewards", rewards);
    }
};

class LabyrinthInfos : public boot::ConfigOf<LabyrinthInfo> {};

}  // namespace labyrinth
