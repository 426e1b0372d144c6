/*
 * Turns dating config records into visible steps: playing a story, loading a scene, opening a
 * window or offering answers. The three modules feed one another. An answer set that has nothing
 * to offer falls through to the next events, a next event can run an event item, and a chosen
 * answer also runs an event item, which leads to a dialogue. Branches are drawn by weight through
 * one shared helper, and the records are read from ConfigManager at each call. The state kept
 * between calls is small: the pending delay and last dialogue of the event items, and the list of
 * answers on offer.
 */
#include "features/npc/Dating.h"

#include <array>
#include <string_view>

#include "boot/config/ConfigManager.h"
#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/platform/Random.h"
#include "features/npc/Window_AnswerOption.h"
#include "features/story/Module_Story.h"
#include "ui/window/Window.h"

namespace npc {

using boot::ConfigManager;

// With weights {20, 0, 40} the total is 60: a draw of 19.9 gives index 0, while 20 gives index 2,
// because each range excludes its upper end and the zero weight has no range. The result indexes
// the caller's list with the skipped entries still counted.
std::optional<std::size_t> PickByWeight(const std::vector<int32_t>& weights, double r) {
    double total = 0;
    for (const int32_t w : weights)
        if (w > 0) total += w;
    // Written as !(r >= 0) so that a NaN draw is rejected too; r < 0 would let it through.
    if (total <= 0 || !(r >= 0) || r >= total) return std::nullopt;
    double upper = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        upper += weights[i];
        if (r < upper) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> PickByWeight(const std::vector<int32_t>& weights) {
    double total = 0;
    for (const int32_t w : weights)
        if (w > 0) total += w;
    // Must come before the draw is folded back, since total - 0.5 is below zero for a zero total.
    if (total <= 0) return std::nullopt;
    // value() includes 1; a draw of exactly the total is folded back into the last range.
    double r = static_cast<double>(engine::Random::value()) * total;
    // Weights are whole numbers, so the last positive range is at least 1 wide and total - 0.5
    // lies inside it. For {20, 40} a draw of 60 becomes 59.5 and picks index 1.
    if (r >= total) r = total - 0.5;
    return PickByWeight(weights, r);
}

// Limits {0, 10} pass 0 but not 10, and {5} fails 0. Elements after the second are ignored.
bool CheckFloatLimit(float value, const std::optional<core::SmallVector<float>>& limits) {
    if (!limits || limits->empty()) return true;
    if (limits->size() == 1) return value >= (*limits)[0];
    return (*limits)[0] <= value && value < (*limits)[1];
}

// Gives one weight per record in the same order, so a picked index fits the record list. A null
// record weighs 0 and is never picked, which lets callers dereference the pick without a test.
template <class R>
std::vector<int32_t> WeightsOf(const std::vector<std::shared_ptr<R>>& records) {
    std::vector<int32_t> w;
    w.reserve(records.size());
    for (const auto& r : records) w.push_back(r ? r->rate : 0);
    return w;
}

// ---- event items ----

std::shared_ptr<DatingEventItemConfig> Module_DatingEventItemConfig::GetDatingEventItem(int32_t id) {
    return ConfigManager::Get<DatingEventItemConfig>(id);
}
std::vector<std::shared_ptr<DatingEventItemConfig>> Module_DatingEventItemConfig::GetAllDatingEventItems() {
    return ConfigManager::GetAll<DatingEventItemConfig>();
}

void Module_DatingEventItemConfig::DoLogic(int32_t eventId) {
    const auto item = GetDatingEventItem(eventId);
    if (!item) {
        core::Logger::LogError("Can`t Found datingEventId{0} in DatingEventItemConfig", eventId);
        return;
    }
    Run(*item);
}

// Unknown ids are logged and dropped before weighing. A repeated id counts each time: {1, 1, 2}
// with equal rates gives id 1 two chances in three. When no item has a positive rate, nothing
// runs.
void Module_DatingEventItemConfig::DoLogic(const std::vector<int32_t>& ids) {
    std::vector<std::shared_ptr<DatingEventItemConfig>> items;
    for (const int32_t id : ids) {
        if (auto item = GetDatingEventItem(id)) items.push_back(std::move(item));
        else core::Logger::LogError("Can`t Find id = {0} in DatingEventItemConfig", id);
    }
    if (const auto at = PickByWeight(WeightsOf(items))) Run(*items[*at]);
}

void Module_DatingEventItemConfig::Run(const DatingEventItemConfig& item) {
    // Copied out because the delayed callback captures these values and not the record.
    const int32_t dialogue = item.toDialogueId, type = item.dialogueType;
    if (item.showDialogueDelayTime > 0) {
        // The callback holds the module weakly, so a pending delay doesn't keep it alive and does
        // nothing once it is gone.
        const std::weak_ptr<Module_DatingEventItemConfig> weak =
            std::static_pointer_cast<Module_DatingEventItemConfig>(shared_from_this());
        static const char kKey = 0;
        m_delayId = core::DelayEvents::Add(core::Handler::Bind(
                                               this, &kKey,
                                               [weak, dialogue, type] {
                                                   if (auto self = weak.lock()) self->ToDialogue(dialogue, type);
                                               },
                                               "ToDialogue"),
                                           item.showDialogueDelayTime);
        return;
    }
    ToDialogue(dialogue, type);
}

void Module_DatingEventItemConfig::ToDialogue(int32_t dialogueId, int32_t dialogueType) {
    // Reached both directly and from the delay callback; in the second case the id is that of the
    // delay now firing. An id of 0 means no delay is pending.
    if (m_delayId != 0) core::DelayEvents::Remove(m_delayId);
    m_delayId = 0;
    // Recorded before the kind is tested, so lastDialogueId() also reports dialogues that start no
    // story.
    m_lastDialogue = dialogueId;
    core::Logger::LogInfo("dating dialogue {0} of kind {1}", dialogueId, dialogueType);
    // A dialogue of the theatre kind is the story of that number; its last answer opens the answer options.
    if (static_cast<story::EnumStoryType>(dialogueType) == story::EnumStoryType::TheatreStory &&
        ConfigManager::Get<story::StoryInfo>(dialogueId))
        story::Module_Story::ShowStory(dialogueId, story::EnumStoryType::TheatreStory, true);
}

void Module_DatingEventItemConfig::OnGameDataReset() {
    ModuleOf::OnGameDataReset();
    // Without this, a dialogue delayed before the reset could still start its story afterwards.
    if (m_delayId != 0) core::DelayEvents::Remove(m_delayId);
    m_delayId = 0;
    m_lastDialogue = 0;
}

void Module_DatingEventItemConfig::PoolReset() {
    m_delayId = 0;
    m_lastDialogue = 0;
    ModuleOf::PoolReset();
}

// ---- next events ----

bool Module_DatingNextEvent::MayOpen(const std::string& windowName) {
    // Names are compared exactly, including case, and the spelling differs between
    // "window_npcDestiny" and the numbered "window_npcdestiny" entries. The array size has to
    // change along with the list.
    static constexpr std::array<std::string_view, 13> kAllowed = {"window_answerOption", "window_gift",
                                                                  "window_goodFeeling",  "window_npcRelationShip",
                                                                  "window_npcUpLv",      "window_npcDestiny",
                                                                  "window_npcdestiny1",  "window_npcdestiny2",
                                                                  "window_npcdestiny3",  "window_npcdestiny4",
                                                                  "window_npcdestiny5",  "window_npcdestiny6",
                                                                  "window_npcdestiny7"};
    for (const auto name : kAllowed)
        if (name == windowName) return true;
    return false;
}

std::shared_ptr<DatingNextEventConfig> Module_DatingNextEvent::GetDatingNextEventConfig(int32_t id) {
    return ConfigManager::Get<DatingNextEventConfig>(id);
}
std::vector<std::shared_ptr<DatingNextEventConfig>> Module_DatingNextEvent::GetAllDatingNextEventConfigs() {
    return ConfigManager::GetAll<DatingNextEventConfig>();
}

// Stricter than CheckFloatLimit: missing or short limits fail, and both ends are excluded. Limits
// {0, 10} pass 5 but neither 0 nor 10.
bool Module_DatingNextEvent::CheckGoodFeelingLimit(float value, const std::optional<std::vector<float>>& limits) {
    return limits && limits->size() >= 2 && (*limits)[0] < value && value < (*limits)[1];
}
bool Module_DatingNextEvent::CheckMotionLimit(float value, const std::optional<std::vector<float>>& limits) {
    return CheckGoodFeelingLimit(value, limits);
}

void Module_DatingNextEvent::DoLogic() { Pick(GetAllDatingNextEventConfigs()); }

// Unknown ids are skipped without a log line, and an empty result picks nothing.
void Module_DatingNextEvent::DoLogic(const std::vector<int32_t>& ids) {
    std::vector<std::shared_ptr<DatingNextEventConfig>> records;
    for (const int32_t id : ids)
        if (auto r = GetDatingNextEventConfig(id)) records.push_back(std::move(r));
    Pick(records);
}

void Module_DatingNextEvent::Pick(const std::vector<std::shared_ptr<DatingNextEventConfig>>& records) {
    if (const auto at = PickByWeight(WeightsOf(records))) Run(*records[*at]);
}

// A record without a type, or with one not listed here, does nothing.
void Module_DatingNextEvent::Run(const DatingNextEventConfig& next) {
    if (!next.eventType) return;
    const std::string& type = *next.eventType;
    if (type == "toSceneEvent") {
        core::Game::LoadLevel(next.sceneId, true);
    } else if (type == "toEvent") {
        // Goes to one item by id, so that item's rate plays no part.
        if (auto items = Module_DatingEventItemConfig::instance()) items->DoLogic(next.toEventId);
    } else if (type == "openWindow") {
        if (!core::Game::GetType(next.openWindowName) || !MayOpen(next.openWindowName)) {
            core::Logger::LogError("window_name = {0} cannot be loaded,please check out", next.openWindowName);
            return;
        }
        ui::Window::ShowAsync(next.openWindowName);
    } else if (type == "eventFinish") {
        // This fixed name doesn't pass through MayOpen, whose list lacks it, so an "openWindow"
        // step can't reach the home window.
        ui::Window::ShowAsync("window_home");
    }
}

// ---- answer options ----

std::shared_ptr<story::DialogueAnswersConfig> Module_AnswerOption::GetDialogueAnswersConfig(int32_t id) {
    return ConfigManager::Get<story::DialogueAnswersConfig>(id);
}

std::vector<std::shared_ptr<story::DialogueAnswersConfig>> Module_AnswerOption::GetAllDialogueAnswersConfigs() {
    return ConfigManager::GetAll<story::DialogueAnswersConfig>();
}

// Answers with rate 0 are all offered, and the rest compete for a single extra place. With rates
// 0, 0, 30 and 10 the first two are shown, followed by the third in three draws out of four or
// else the fourth.
void Module_AnswerOption::DoLogic(int32_t answerId) {
    const auto set = GetDialogueAnswersConfig(answerId);
    if (!set) {
        core::Logger::LogError("Can`t Found answersId {0} in DialogueAnswersConfig", answerId);
        return;
    }
    // The client keeps no dating good-feeling or motion value: both tests see 0.
    std::vector<std::shared_ptr<AnswerItem>> passing;
    // Tested against 0, limits {0, 10} keep an answer, while {5} or {-5, 0} drop it.
    for (const auto& a : set->answers)
        if (a && CheckFloatLimit(0, a->goodFeelingLimits) && CheckFloatLimit(0, a->motionLimit)) passing.push_back(a);
    if (passing.empty()) {
        // Also taken when the set has no answers. Without next event ids the list is empty and the
        // step ends here.
        if (auto next = Module_DatingNextEvent::instance())
            next->DoLogic(set->toNextEventIds.value_or(core::SmallVector<int32_t>{}));
        return;
    }
    std::vector<std::shared_ptr<AnswerItem>> offered, weighted;
    for (const auto& a : passing) (a->rate == 0 ? offered : weighted).push_back(a);
    if (const auto at = PickByWeight(WeightsOf(weighted))) offered.push_back(weighted[*at]);
    Offer(std::move(offered));
}

// Goes straight to Offer, so the rates 20, 40 and 60 aren't drawn on and all three answers appear.
// Choosing one runs event item 0, 1 or 2.
void Module_AnswerOption::DoLogic() {
    std::vector<std::shared_ptr<AnswerItem>> made;
    for (int32_t i = 0; i < 3; ++i) {
        auto a = std::make_shared<AnswerItem>();
        a->id = i;
        a->contentId = 10 * i;
        a->toEventId = i;
        a->rate = 20 + 20 * i;
        made.push_back(std::move(a));
    }
    Offer(std::move(made));
}

void Module_AnswerOption::Offer(std::vector<std::shared_ptr<AnswerItem>> answers) {
    // The list is refilled in place: the window's data source shows this very list.
    *m_listAnswer = std::move(answers);
    // Shown after the list is replaced, so the window opens on the new answers.
    ui::Window::ShowAsync<Window_AnswerOption>();
}

void Module_AnswerOption::Choose(const AnswerItem& answer) {
    if (auto items = Module_DatingEventItemConfig::instance()) items->DoLogic(answer.toEventId);
}

void Module_AnswerOption::OnGameDataReset() {
    ModuleOf::OnGameDataReset();
    // Emptied in place, because ListAnswerItem() hands out this same shared list and a new one
    // would leave its holders with the old answers.
    m_listAnswer->clear();
}

void Module_AnswerOption::PoolReset() {
    m_listAnswer->clear();
    ModuleOf::PoolReset();
}

}  // namespace npc
