/*
 * Gives the generic writer and reader records to work on: a plain enum, a flags enum, and an item
 * that mixes scalars, strings, optionals, lists and nested records. A record shows its members
 * through a Fields template, which passes the listed ones by name and by reference to whatever
 * visitor it is given. The same list can therefore be walked to write a value or to fill one.
 */
#pragma once
// Small config records for exercising the generic writer and reader.
#include <optional>
#include <string>
#include <vector>

#include "combat/action/TransitionInfo.h"
#include "combat/view/CameraBlend.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace sample {

#define SampleMode_LIST(X) X(Off, 0) X(Soft, 1) X(Hard, 2)
CORE_ENUM(SampleMode, int32_t, SampleMode_LIST)
#define SampleFlags_LIST(X) X(NoFlag, 0) X(Red, 1) X(Blue, 2)
CORE_FLAGS(SampleFlags, int32_t, SampleFlags_LIST)

struct Point {
    int32_t id = 0;
    // Nothing is passed to the visitor, so a walk over a Point meets no field and id keeps
    // whatever it held.
    template <class V>
    void Fields(V&) {}
};

class SampleInfo : public boot::ConfigItem {
public:
    std::string text;
    int32_t count = 0;
    bool on = false;
    std::vector<std::string> names;
    std::optional<std::string> maybe;
    std::optional<std::vector<int32_t>> maybeList;
    SampleMode mode = SampleMode::Off;
    SampleFlags flags = SampleFlags::NoFlag;
    double ratio = 0;
    std::vector<engine::Vector3> points;
    engine::Color color;
    view::CameraBlend blend;
    std::vector<action::TransitionInfo::Transition> transitions;
    int32_t __hidden = 0;
    bool flag2 = false;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("count", count);
        v("on", on);
        v("names", names);
        v("maybe", maybe);
        v("maybeList", maybeList);
        v("mode", mode);
        v("flags", flags);
        v("ratio", ratio);
        v("points", points);
        v("color", color);
        v("blend", blend);
        v("transitions", transitions);
        v("__hidden", __hidden);
        v("flag2", flag2);
        // The base's own fields come last, after flag2.
        ConfigItem::Fields(v);
    }
};

class SampleInfos : public boot::ConfigOf<SampleInfo> {};

}  // namespace sample
