#pragma once
// Records of the global constants table that the XML form writes and reads.
#include "boot/ConfigItem.h"
#include "engine/math/Color.h"

namespace boot {

class GeneralConfigInfo : public ConfigItem {
public:
    class StoryData {
    public:
        float contextInterval = 0.08f;
        float npcLeaveTime = 0.5f;
        int32_t genderTextId = 0;
        float storySpeed = 1;
        template <class V>
        void Fields(V& v) {
            v("contextInterval", contextInterval);
            v("npcLeaveTime", npcLeaveTime);
            v("genderTextId", genderTextId);
            v("storySpeed", storySpeed);
        }
    };

    class InterludeTime {
    public:
        float fadeInTime = 1, remainInTime = 0.5f, remainOutTime = 0.5f, fadeOutTime = 1;
        template <class V>
        void Fields(V& v) {
            v("fadeInTime", fadeInTime);
            v("remainInTime", remainInTime);
            v("remainOutTime", remainOutTime);
            v("fadeOutTime", fadeOutTime);
        }
    };

    struct LineParam {
        float startWidth = 0, endWidth = 0;
        engine::Color startColor, endColor;
        template <class V>
        void Fields(V& v) {
            v("startWidth", startWidth);
            v("endWidth", endWidth);
            v("startColor", startColor);
            v("endColor", endColor);
        }
    };

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
    }
};

}  // namespace boot
