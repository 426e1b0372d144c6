#pragma once
// A town NPC's config record (ID = its NpcTypeID): its name and pictures, its model and move set, its default
// outfit, the attributes its bond stages unlock, its biography tables and its bond tasks and dating events.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"
#include "features/records/ItemAttachAttr.h"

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

    // The kind an NPC of the bond list is not: left out of it.
    static constexpr int32_t kLeftOutType = 2;
    // An NPC whose model follows its bond record's outfit.
    static constexpr int32_t kOutfitType = 1;

    int32_t name = 0;  // text table of its name (text 0)
    int32_t type = 0;
    std::string mode;   // model when no outfit gives one
    int32_t cloth = 0;  // item type of its default outfit
    std::string icon;
    engine::Vector3 position;
    int32_t stateMachine = 0;
    int32_t monsterId = 0;  // the monster it fights as, when it assists in a stage
    std::optional<std::vector<items::ItemAttachAttr>> attributes;
    int32_t constellation = 0, constellationDesc = 0, constellationBuff = 0;
    std::string allbodyicon;
    int32_t nation = 0, belief = 0, biography = 0, randomMonologue = 0;
    std::vector<NpcFetterTask> tasks;
    int32_t hintStoryID = 0, unlockStoryID = 0;

    // The record of an NPC the table does not know: move set 2001, left out of the bond list.
    static const std::shared_ptr<NpcInfo>& defaultNpc() {
        static const std::shared_ptr<NpcInfo> record = [] {
            auto r = std::make_shared<NpcInfo>();
            r->stateMachine = 2001;
            r->type = kLeftOutType;
            return r;
        }();
        return record;
    }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("mode", mode);
        v("cloth", cloth);
        v("icon", icon);
        v("position", position);
        v("stateMachine", stateMachine);
        v("monsterId", monsterId);
        v("attributes", attributes);
        v("constellation", constellation);
        v("constellationDesc", constellationDesc);
        v("constellationBuff", constellationBuff);
        v("allbodyicon", allbodyicon);
        v("nation", nation);
        v("belief", belief);
        v("biography", biography);
        v("randomMonologue", randomMonologue);
        v("tasks", tasks);
        v("hintStoryID", hintStoryID);
        v("unlockStoryID", unlockStoryID);
        ConfigItem::Fields(v);
    }
};

class NpcInfos : public boot::ConfigOf<NpcInfo> {};

// The total bond experience at which a bond level (the ID) is reached, counted from level 1.
class NpcGoodFeelingInfo : public boot::ConfigItem {
public:
    uint32_t exp = 0;
    template <class V>
    void Fields(V& v) {
        v("exp", exp);
        ConfigItem::Fields(v);
    }
};
class NpcGoodFeelingInfos : public boot::ConfigOf<NpcGoodFeelingInfo> {};

// A star level (the ID) of an NPC's destiny chart: the star experience that fills it and one perfusion's cost.
class NpcPerfusionInfo : public boot::ConfigItem {
public:
    int32_t Exp = 0;
    std::optional<std::vector<items::ItemPair>> costs;
    template <class V>
    void Fields(V& v) {
        v("Exp", Exp);
        v("costs", costs);
        ConfigItem::Fields(v);
    }
};
class NpcPerfusionInfos : public boot::ConfigOf<NpcPerfusionInfo> {};

}  // namespace npc
