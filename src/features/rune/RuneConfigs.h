#pragma once
// The rune tables: total experience per rune level, the level cap per star, and the bonus of each rune suit.
#include <cstdint>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace rune {

// ID: a rune level; exp: the total experience at which a rune reaches it.
class LevelExpInfo : public boot::ConfigItem {
public:
    uint32_t exp = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("exp", exp);
    }
};

// ID: a star count; Lv: the highest level a rune of that star reaches.
class UpStarInfo : public boot::ConfigItem {
public:
    uint32_t Lv = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("Lv", Lv);
    }
};

// ID: a suit; what two worn pieces of it add (addType 1 an amount, 2 a rate) and the buff that describes four.
class RuneBuffInfo : public boot::ConfigItem {
public:
    uint32_t attrId = 0;
    uint8_t addType = 0;
    double value = 0;
    uint8_t buffId = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("attrId", attrId);
        v("addType", addType);
        v("value", value);
        v("buffId", buffId);
    }
};

class LevelExpInfos : public boot::ConfigOf<LevelExpInfo> {};
class UpStarInfos : public boot::ConfigOf<UpStarInfo> {};
class RuneBuffInfos : public boot::ConfigOf<RuneBuffInfo> {};

}  // namespace rune
