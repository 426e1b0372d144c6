#pragma once
// A tutorial guide: the conditions that start it and its steps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "engine/math/Vector.h"

namespace guide {

#define EnumGuideType_LIST(X) X(NormalGuide, 0) X(TipGuide, 1) X(Dialog, 2) X(Interlude, 3)
CORE_ENUM(EnumGuideType, int32_t, EnumGuideType_LIST)
#define EnumGuideCondition_LIST(X) X(None, 0) X(InputKey, 1) X(Position, 2)
CORE_ENUM(EnumGuideCondition, int32_t, EnumGuideCondition_LIST)
#define EnumGuideRestrain_LIST(X) X(None, 0) X(CheckID, 1) X(Rune, 2) X(CurrentWeapon, 3) X(ProtoID, 4)
CORE_ENUM(EnumGuideRestrain, int32_t, EnumGuideRestrain_LIST)
// clang-format off
#define EnumGuideContitionType_LIST(X)                                                                       \
    X(None, 0) X(OpenWindow, 1) X(EnterStage, 2) X(GuideEnd, 3) X(StoryEnd, 4) X(PlayerLevel, 5)              \
    X(RuneMaxLevel, 6) X(GetProp, 7) X(OpenLabyrinth, 8) X(OpenBorderland, 9) X(TaskFinish, 10)               \
    X(TaskChanllenge, 11) X(PVPChanllenge, 12) X(SpecialTweenEnd, 13) X(EnterTrain, 14) X(DailyFinish, 15)    \
    X(DefalutOperateGuideEnd, 16)
// clang-format on
CORE_ENUM(EnumGuideContitionType, int32_t, EnumGuideContitionType_LIST)

class GuideInfo : public boot::ConfigItem {
public:
    class GuideSuccessCondition {
    public:
        EnumGuideCondition type = EnumGuideCondition::None;
        std::optional<std::vector<int32_t>> intParams;
        std::optional<std::vector<float>> floatParams;
        engine::Vector3 tipPos;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("intParams", intParams);
            v("floatParams", floatParams);
            v("tipPos", tipPos);
        }
    };

    class GuideIcon {
    public:
        std::optional<std::string> icon;
        engine::Vector3 position;
        template <class V>
        void Fields(V& v) {
            v("icon", icon);
            v("position", position);
        }
    };

    class HotAreaData {
    public:
        std::optional<std::string> hotWindow;
        std::optional<std::vector<std::string>> hotArea;
        EnumGuideRestrain restrainType = EnumGuideRestrain::None;
        std::optional<std::vector<int32_t>> restrainParames;
        std::optional<std::string> restrainChild;
        std::optional<std::string> effect;
        int32_t tipHotArea = 0;
        std::optional<std::vector<std::string>> protoArea;
        template <class V>
        void Fields(V& v) {
            v("hotWindow", hotWindow);
            v("hotArea", hotArea);
            v("restrainType", restrainType);
            v("restrainParames", restrainParames);
            v("restrainChild", restrainChild);
            v("effect", effect);
            v("tipHotArea", tipHotArea);
            v("protoArea", protoArea);
        }
    };

    class GuideItem {
    public:
        EnumGuideType type = EnumGuideType::NormalGuide;
        int32_t contentId = 0;
        engine::Vector3 contentPos;
        std::shared_ptr<HotAreaData> hotAreaData;
        std::optional<std::string> beginAnim;
        std::shared_ptr<GuideIcon> iconInfo;
        std::shared_ptr<GuideSuccessCondition> successCondition;
        int32_t maskFade = 0, end = 0;
        std::optional<std::vector<int32_t>> unlockFunctionId;
        std::optional<std::string> unlockAudio;
        int32_t pauseCountDown = 0, isBreak = 0, dialogId = 0, titleId = 0;
        std::optional<std::string> audio;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("contentId", contentId);
            v("contentPos", contentPos);
            v("hotAreaData", hotAreaData);
            v("beginAnim", beginAnim);
            v("iconInfo", iconInfo);
            v("successCondition", successCondition);
            v("maskFade", maskFade);
            v("end", end);
            v("unlockFunctionId", unlockFunctionId);
            v("unlockAudio", unlockAudio);
            v("pauseCountDown", pauseCountDown);
            v("isBreak", isBreak);
            v("dialogId", dialogId);
            v("titleId", titleId);
            v("audio", audio);
        }
    };

    class GuideConfigCondition {
    public:
        EnumGuideContitionType type = EnumGuideContitionType::None;
        std::optional<std::vector<int32_t>> intParames;
        std::optional<std::string> strParames;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("intParames", intParames);
            v("strParames", strParames);
        }
    };

    std::optional<std::vector<std::shared_ptr<GuideConfigCondition>>> conditions;
    std::optional<std::vector<std::shared_ptr<GuideItem>>> guideItems;
    int32_t repeat = 0, mutexId = 0, skipReconnection = 0;

    template <class V>
    void Fields(V& v) {
        v("conditions", conditions);
        v("guideItems", guideItems);
        v("repeat", repeat);
        v("mutexId", mutexId);
        v("skipReconnection", skipReconnection);
        ConfigItem::Fields(v);
    }
};

class GuideInfos : public boot::ConfigOf<GuideInfo> {};

}  // namespace guide
