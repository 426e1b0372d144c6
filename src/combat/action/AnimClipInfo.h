#pragma once
// Animation clips: length in 33 ms action frames and loop flag; and the root positions sampled at
// every action frame of a clip, which root motion reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/Vector.h"

namespace action {

class AnimClipInfo : public boot::ConfigItem {
public:
    std::string name;
    int32_t frameCount = 0;
    bool loop = false;

    // Seconds.
    double length() const { return frameCount * 0.033; }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("frameCount", frameCount);
        v("loop", loop);
        ConfigItem::Fields(v);
    }
};

class AnimClipInfos : public boot::ConfigOf<AnimClipInfo> {};

class AnimMotionInfo : public boot::ConfigItem {
public:
    std::string name;
    core::Vector3_ offset;
    std::optional<std::vector<core::Vector3_>> points;  // index = action frame

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("offset", offset);
        v("points", points);
        ConfigItem::Fields(v);
    }
};

class AnimMotionInfos : public boot::ConfigOf<AnimMotionInfo> {};

}  // namespace action
