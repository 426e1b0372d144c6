/*
 * Data read by NpcMono in two steps: the touched zone picks an entry of positions, then the NPC's
 * bond stage picks an animation within it; enterPanel is searched by stage alone. Each Fields
 * template passes name and member pairs to a visitor, and the record's own adds the ConfigItem
 * fields last.
 */
#pragma once
// How a town NPC reacts when touched, by body position and bond level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace npc {

// NpcMono casts a button's place in the panel to this enum and sends the value on as an int8_t, so
// the numbers matter as much as the names.
#define NpcPosType_LIST(X) X(None, 0) X(Head, 1) X(Face, 2) X(Bar, 3) X(Waist, 4) X(Hip, 5) X(Leg, 6) X(Arm, 7)
CORE_ENUM(NpcPosType, int32_t, NpcPosType_LIST)
#define NpcLevelType_LIST(X) X(Stranger, 0) X(Familiar, 1) X(Trust, 2) X(Like, 3)
CORE_ENUM(NpcLevelType, int32_t, NpcLevelType_LIST)

class NpcActionInfo : public boot::ConfigItem {
public:
    struct AnimAndVoice {
        NpcLevelType npcLvType = NpcLevelType::Stranger;
        // An entry without a state is passed over, and the search goes on to the next one of the
        // same stage.
        std::optional<std::string> state;
        int32_t stateMonologue = 0;
        template <class V>
        void Fields(V& v) {
            v("npcLvType", npcLvType);
            v("state", state);
            v("stateMonologue", stateMonologue);
        }
    };
    struct NpcPosition {
        NpcPosType posType = NpcPosType::None;
        std::optional<std::vector<AnimAndVoice>> normalTouch;
        template <class V>
        void Fields(V& v) {
            v("posType", posType);
            v("normalTouch", normalTouch);
        }
    };

    std::vector<NpcPosition> positions;
    // The day's greeting by bond class, and the state played after an accepted gift.
    std::optional<std::vector<AnimAndVoice>> enterPanel;
    std::string sendGiftState;
    int32_t giftMonologue = 0;

    template <class V>
    void Fields(V& v) {
        v("positions", positions);
        v("enterPanel", enterPanel);
        v("sendGiftState", sendGiftState);
        v("giftMonologue", giftMonologue);
        ConfigItem::Fields(v);
    }
};

class NpcActionInfos : public boot::ConfigOf<NpcActionInfo> {};

}  // namespace npc
