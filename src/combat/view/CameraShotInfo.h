#pragma once
// A scripted camera shot: keys of offset, angle and field of view with their blends.
#include <optional>
#include <string>
#include <vector>

#include "combat/view/CameraBlend.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"

namespace view {

class CameraShotInfo : public boot::ConfigItem {
public:
    struct ShotState {
        float time = 0;
        engine::Vector3 offset, euler;
        float fieldOfView = 0, overrideSmooth = 0;
        bool forceCut = false;
        CameraBlend blend;
        bool hideScene = false, removeCameraEdge = false, hideCombatUI = false;
        std::optional<std::string> maskAsset;
        float maskDuration = 0;

        ShotState() = default;
        // A key at `t`: field of view 30, no smoothing override, a cut.
        explicit ShotState(float t) : time(t), fieldOfView(30), overrideSmooth(-0.01f) {}

        template <class V>
        void Fields(V& v) {
            v("time", time);
            v("offset", offset);
            v("euler", euler);
            v("fieldOfView", fieldOfView);
            v("overrideSmooth", overrideSmooth);
            v("forceCut", forceCut);
            v("blend", blend);
            v("hideScene", hideScene);
            v("removeCameraEdge", removeCameraEdge);
            v("hideCombatUI", hideCombatUI);
            v("maskAsset", maskAsset);
            v("maskDuration", maskDuration);
        }
    };

    std::vector<ShotState> shots;

    template <class V>
    void Fields(V& v) {
        v("shots", shots);
        ConfigItem::Fields(v);
    }
};

class CameraShotInfos : public boot::ConfigOf<CameraShotInfo> {};

}  // namespace view
