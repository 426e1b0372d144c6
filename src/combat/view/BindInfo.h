#pragma once
// Where a weapon part hangs: the bone below the creature view's node, the local offset (tenths of a unit) and
// the local Euler angles (degrees). The record's ID is the bind ID the move sets name.
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"

namespace view {

class BindInfo : public boot::ConfigItem {
public:
    std::string bone;
    engine::Vector3 offset;
    engine::Vector3 rotation;

    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<BindInfo>(*this); }

    template <class V>
    void Fields(V& v) {
        v("bone", bone);
        v("offset", offset);
        v("rotation", rotation);
        ConfigItem::Fields(v);
    }
};

class BindInfos : public boot::ConfigOf<BindInfo> {};

}  // namespace view
