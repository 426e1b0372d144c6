/*
 * Holds the configuration of one guide as plain data plus small queries that the guide panels and
 * their module can ask. A guide owns a list of start conditions and an ordered list of steps, and
 * a step may own a hot area, an icon and a success condition. Parts that may be absent are
 * optionals or shared pointers, and the queries test them before reading, so an absent part reads
 * as false, zero or empty. Every class hands its members to a visitor through Fields, which ties
 * each member to a key string.
 */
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
#include "util/Collections.h"
#include "core/SmallVector.h"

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
#define EnumUnlockTweenType_LIST(X) X(None, 0) X(LockVisible, 1) X(ButtonInvisible, 2) X(ButtonSaturation, 3)
CORE_ENUM(EnumUnlockTweenType, int32_t, EnumUnlockTweenType_LIST)

class GuideInfo : public boot::ConfigItem {
public:
    class GuideSuccessCondition {
    public:
        EnumGuideCondition type = EnumGuideCondition::None;
        std::optional<core::SmallVector<int32_t>> intParams;
        std::optional<core::SmallVector<float>> floatParams;
        engine::Vector3 tipPos;
        // The strings are the keys the visitor works with, and members go in by reference so that
        // it can write them as well as read them. A member left out here is unknown to the
        // visitor.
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
        // Names the window that must be open before the target can be looked up.
        std::optional<std::string> hotWindow;
        // A path of object names from outer to inner. Each name is searched among all descendants
        // of the one before it, so levels in between may be left out.
        std::optional<std::vector<std::string>> hotArea;
        EnumGuideRestrain restrainType = EnumGuideRestrain::None;
        // The meaning depends on restrainType: CheckID uses the first entry as the id, Rune reads
        // three entries as id, level and star, and ProtoID holds one id per profession.
        std::optional<core::SmallVector<int32_t>> restrainParames;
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

        bool hasRestrainCondition() const { return restrainType != EnumGuideRestrain::None; }
        // An absent or empty list gives 0, which the panels treat as having no id to look for.
        int32_t restrainId() const {
            return restrainParames && !restrainParames->empty() ? restrainParames->front() : 0;
        }
        // The rune search reads entries 0, 1 and 2, so at least three must exist.
        bool validRuneCondition() const { return restrainParames && restrainParames->size() > 2; }
        // Rune is left out because one id is not enough to pick a rune, and None has nothing to
        // compare.
        bool canFindByCheckID() const {
            return restrainType == EnumGuideRestrain::CheckID || restrainType == EnumGuideRestrain::CurrentWeapon ||
                   restrainType == EnumGuideRestrain::ProtoID;
        }
        // The required id for a profession (index profession - 1; index 0 without one).
        int32_t GetProtoCheckId(std::optional<uint8_t> protoId = std::nullopt) const {
            // The list is dereferenced on the next line, so an absent or empty one has to be
            // turned away first.
            if (!restrainParames || restrainParames->empty()) return 0;
            return util::CollectionMethods::GetArrayValue(&*restrainParames, protoId ? int(*protoId) - 1 : 0);
        }
        bool hasEffect() const { return effect && !effect->empty(); }
        bool isTipHotArea() const { return tipHotArea > 0; }
        bool hasRestrainChild() const { return restrainChild && !restrainChild->empty(); }
    };

    class GuideItem {
    public:
        EnumGuideType type = EnumGuideType::NormalGuide;
        int32_t contentId = 0;
        engine::Vector3 contentPos;
        // Null when the step points at nothing; the queries below test it before they look inside.
        std::shared_ptr<HotAreaData> hotAreaData;
        std::optional<std::string> beginAnim;
        std::shared_ptr<GuideIcon> iconInfo;
        std::shared_ptr<GuideSuccessCondition> successCondition;
        // The integer switches of a step count as set when they are above zero, so zero and
        // negative values both mean off.
        int32_t maskFade = 0, end = 0;
        std::optional<core::SmallVector<int32_t>> unlockFunctionId;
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

        // The tip text: row 0 of text table contentId.
        std::string content() const;
        bool isEnd() const { return end > 0; }
        bool canBeBreaked() const { return isBreak > 0; }
        bool isMaskFade() const { return maskFade > 0; }
        bool hasUnlockFuncs() const { return unlockFunctionId && !unlockFunctionId->empty(); }
        bool playUnlockAudio() const { return unlockAudio && !unlockAudio->empty(); }
        // A condition object whose type is None counts as no condition. The panels rely on this: a
        // step with a real condition is not advanced by clicks on the mask or on the target.
        bool hasCondition() const { return successCondition && successCondition->type != EnumGuideCondition::None; }
        bool hasHotArea() const { return hotAreaData && hotAreaData->hotArea && !hotAreaData->hotArea->empty(); }
        bool hasProtoArea() const { return hotAreaData && hotAreaData->protoArea && !hotAreaData->protoArea->empty(); }
        std::string hotWindow() const { return hotAreaData ? hotAreaData->hotWindow.value_or("") : std::string(); }
        // The last non-empty name of the path: the target's own name.
        std::string defalutHotArea() const {
            // For the path {"list", "pad", ""} the backward walk skips the empty entry and returns
            // "pad".
            if (!hasHotArea()) return {};
            for (auto it = hotAreaData->hotArea->rbegin(); it != hotAreaData->hotArea->rend(); ++it)
                if (!it->empty()) return *it;
            return {};
        }
        // Professions count from 1, so profession 2 reads entry 1. Zero or below gives an empty
        // name, which the panel's search matches to nothing, leaving it at the window's root.
        std::string GetProtoArea(int32_t protoId) const {
            if (protoId <= 0 || !hasProtoArea()) return {};
            return util::CollectionMethods::GetArrayValue(&*hotAreaData->protoArea, protoId - 1);
        }
    };

    class GuideConfigCondition {
    public:
        EnumGuideContitionType type = EnumGuideContitionType::None;
        std::optional<core::SmallVector<int32_t>> intParames;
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
        // The base class adds its own fields after these.
        ConfigItem::Fields(v);
    }

    bool repeatGuide() const { return repeat > 0; }
    bool skipReconnect() const { return skipReconnection > 0; }
    int32_t conditionCount() const { return conditions ? static_cast<int32_t>(conditions->size()) : 0; }
    int32_t itemCount() const { return guideItems ? static_cast<int32_t>(guideItems->size()) : 0; }
    // Null has two sources, an index out of range and a list entry that is itself null, so callers
    // have to test the result even for a valid index.
    std::shared_ptr<GuideItem> GetGuideItem(int32_t index) const {
        if (index < 0 || index >= itemCount()) return nullptr;
        return (*guideItems)[static_cast<std::size_t>(index)];
    }
    // The first dialog step (true) or the first step of another type (false).
    std::shared_ptr<GuideItem> GetDefalutGuideItem(bool includeDialogItem) const {
        for (int32_t i = 0; i < itemCount(); ++i) {
            auto item = GetGuideItem(i);
            // Comparing the two booleans serves both requests with one loop. With the steps
            // TipGuide, Dialog, passing true returns the second step and passing false returns the
            // first.
            if (item && (item->type == EnumGuideType::Dialog) == includeDialogItem) return item;
        }
        return nullptr;
    }
    // Bit 1: some step is forced; bit 2: some step is a tip.
    int32_t GetAllGuideItem() const {
        // A guide holding both NormalGuide and TipGuide steps gives 3. Dialog and Interlude steps
        // add no bit, so a guide made only of those gives 0, as does an empty one.
        int32_t mask = 0;
        for (int32_t i = 0; i < itemCount(); ++i) {
            auto item = GetGuideItem(i);
            if (!item) continue;
            if (item->type == EnumGuideType::NormalGuide) mask |= 1;
            if (item->type == EnumGuideType::TipGuide) mask |= 2;
        }
        return mask;
    }
};

class GuideInfos : public boot::ConfigOf<GuideInfo> {};

}  // namespace guide
