#pragma once
// The dating event graph: event items (a dialogue after an optional delay), answer sets (options offered after a
// story step) and next-event records (go to a scene, run an event item, open a window, end the date). Every
// branching is a weighted pick among config records: a draw r in [0, total) falls into the record whose
// cumulative weight range holds it, so weight 0 is never picked and any total works.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "core/SmallVector.h"
#include "config_xml/ConfigItem.h"
#include "core/Module.h"
#include "features/story/StoryInfo.h"

namespace npc {

class DatingEventItemConfig : public boot::ConfigItem {
public:
    int32_t toDialogueId = 0;
    float showDialogueDelayTime = 0;
    int32_t dialogueType = 0;
    int32_t rate = 0;
    template <class V>
    void Fields(V& v) {
        v("toDialogueId", toDialogueId);
        v("showDialogueDelayTime", showDialogueDelayTime);
        v("dialogueType", dialogueType);
        v("rate", rate);
        ConfigItem::Fields(v);
    }
};
class DatingEventItemConfigs : public boot::ConfigOf<DatingEventItemConfig> {};

class DatingNextEventConfig : public boot::ConfigItem {
public:
    std::optional<std::string> eventType;
    std::optional<core::SmallVector<float>> goodFeelingLimits, motionLimit;
    int32_t sceneId = 0, successToEventId = 0, failedToEventId = 0, toEventId = 0;
    std::string openWindowName;
    int32_t missionId = 0, rate = 0, eventFinish = 0;
    template <class V>
    void Fields(V& v) {
        v("eventType", eventType);
        v("goodFeelingLimits", goodFeelingLimits);
        v("motionLimit", motionLimit);
        v("sceneId", sceneId);
        v("successToEventId", successToEventId);
        v("failedToEventId", failedToEventId);
        v("toEventId", toEventId);
        v("openWindowName", openWindowName);
        v("missionId", missionId);
        v("rate", rate);
        v("eventFinish", eventFinish);
        ConfigItem::Fields(v);
    }
};
class DatingNextEventConfigs : public boot::ConfigOf<DatingNextEventConfig> {};

// The index of the record a draw picks: r in [0, total of the weights) against cumulative weights; weights of 0
// or below are never picked. None for an empty list, a zero total or a draw outside [0, total).
std::optional<std::size_t> PickByWeight(const std::vector<int32_t>& weights, double r);
// The same with a uniform draw.
std::optional<std::size_t> PickByWeight(const std::vector<int32_t>& weights);

// A missing or empty array passes; one element passes from it up; more pass for first <= value < second.
bool CheckFloatLimit(float value, const std::optional<core::SmallVector<float>>& limits);

class Module_DatingEventItemConfig : public core::ModuleOf<Module_DatingEventItemConfig> {
public:
    static std::shared_ptr<DatingEventItemConfig> GetDatingEventItem(int32_t id);
    static std::vector<std::shared_ptr<DatingEventItemConfig>> GetAllDatingEventItems();
    void DoLogic(int32_t eventId);
    void DoLogic(const std::vector<int32_t>& ids);
    // Cancels the pending delayed step; a dialogue of the theatre kind (1) plays the story of that number.
    void ToDialogue(int32_t dialogueId, int32_t dialogueType);
    int32_t delayId() const { return m_delayId; }
    int32_t lastDialogueId() const { return m_lastDialogue; }

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void Run(const DatingEventItemConfig& item);
    int32_t m_delayId = 0;
    int32_t m_lastDialogue = 0;
};

class Module_DatingNextEvent : public core::ModuleOf<Module_DatingNextEvent> {
public:
    // The windows an "openWindow" step may open; the name comes from downloaded config.
    static bool MayOpen(const std::string& windowName);

    static std::shared_ptr<DatingNextEventConfig> GetDatingNextEventConfig(int32_t id);
    static std::vector<std::shared_ptr<DatingNextEventConfig>> GetAllDatingNextEventConfigs();
    void DoLogic();
    void DoLogic(const std::vector<int32_t>& ids);
    void Run(const DatingNextEventConfig& next);
    static bool CheckGoodFeelingLimit(float value, const std::optional<std::vector<float>>& limits);
    static bool CheckMotionLimit(float value, const std::optional<std::vector<float>>& limits);

private:
    void Pick(const std::vector<std::shared_ptr<DatingNextEventConfig>>& records);
};

class Module_AnswerOption : public core::ModuleOf<Module_AnswerOption> {
public:
    using AnswerItem = story::DialogueAnswersConfig::AnswerItem;

    static std::shared_ptr<story::DialogueAnswersConfig> GetDialogueAnswersConfig(int32_t id);
    static std::vector<std::shared_ptr<story::DialogueAnswersConfig>> GetAllDialogueAnswersConfigs();
    // True when there is an answer to offer.
    static bool CheckAnserItems(const std::vector<std::shared_ptr<AnswerItem>>& answers) { return !answers.empty(); }
    const std::shared_ptr<std::vector<std::shared_ptr<AnswerItem>>>& ListAnswerItem() const { return m_listAnswer; }
    void DoLogic(int32_t answerId);
    // A developer check of the answer window: three made-up answers, offered as they stand.
    void DoLogic();
    // The chosen answer: its event item runs.
    void Choose(const AnswerItem& answer);
    static bool CheckFloatLimit(float value, const std::optional<core::SmallVector<float>>& limits) {
        return npc::CheckFloatLimit(value, limits);
    }

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void Offer(std::vector<std::shared_ptr<AnswerItem>> answers);
    std::shared_ptr<std::vector<std::shared_ptr<AnswerItem>>> m_listAnswer =
        std::make_shared<std::vector<std::shared_ptr<AnswerItem>>>();
};

}  // namespace npc
