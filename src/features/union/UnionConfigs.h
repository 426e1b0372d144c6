#pragma once
// The union tables: the popularity that fills each union level, and the union boss's reward boxes.
#include <cstdint>
#include <optional>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/SmallVector.h"

namespace guild {

class Sentiment : public boot::ConfigItem {
public:
    int32_t sentimentTop = 0;
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("sentimentTop", sentimentTop);
    }
};

class BossBoxReward : public boot::ConfigItem {
public:
    int32_t descID = 0;
    int32_t condition = 0;  // percent of the boss's full health at or below which the box opens
    int32_t boxPos = 0;
    std::optional<core::SmallVector<int32_t>> preview;
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("descID", descID);
        v("condition", condition);
        v("boxPos", boxPos);
        v("preview", preview);
    }
};

class Sentiments : public boot::ConfigOf<Sentiment> {};
class BossBoxRewards : public boot::ConfigOf<BossBoxReward> {};

#define EnumActiveState_LIST(X) X(CanPick, 0) X(AlreadPick, 1) X(NotPick, 2) X(Null, 3)
CORE_ENUM(EnumActiveState, int32_t, EnumActiveState_LIST)

// The notices of a union; the value is the index of the notice's text in text table 160.
// clang-format off
#define UnionNoticeType_LIST(X)                                                                           \
    X(Add, 0) X(Exit, 1) X(TitlePresident, 2) X(TitleVicePresident, 3) X(TitleNormal, 4) X(Remove, 5) \
    X(NoticeChange, 6) X(LevelUp, 7) X(LevelDown, 8) X(BossOpen, 9) X(BossClose, 10) X(PopulaChange, 11)
// clang-format on
CORE_ENUM(UnionNoticeType, int32_t, UnionNoticeType_LIST)

}  // namespace guild
