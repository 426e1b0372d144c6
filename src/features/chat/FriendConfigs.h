#pragma once
// The friend cap table. The friend window shows its own fixed cap and the server enforces its cap; the table is
// loaded so that the data bundle keeps it.
#include <cstdint>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace chat {

class FriendTop : public boot::ConfigItem {
public:
    int32_t topClamp = 0;
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("topClamp", topClamp);
    }
};

class FriendTops : public boot::ConfigOf<FriendTop> {};

}  // namespace chat
