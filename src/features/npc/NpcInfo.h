#pragma once
// A town NPC: its default clothing and its bond tasks by bond level.
#include <cstdint>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace npc {

class NpcInfo : public boot::ConfigItem {
public:
    struct NpcFetterTask {
        int32_t fetterLv = 0;  // bond level
        int32_t taskId = 0;
        template <class V>
        void Fields(V& v) {
            v("fetterLv", fetterLv);
            v("taskId", taskId);
        }
    };

    int32_t cloth = 0;
    std::vector<NpcFetterTask> tasks;
    int32_t monsterId = 0;  // the monster it fights as, when it assists in a stage

    template <class V>
    void Fields(V& v) {
        v("cloth", cloth);
        v("monsterId", monsterId);
        v("tasks", tasks);
        ConfigItem::Fields(v);
    }
};

class NpcInfos : public boot::ConfigOf<NpcInfo> {};

}  // namespace npc
