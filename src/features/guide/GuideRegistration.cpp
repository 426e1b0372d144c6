#include "features/guide/GuideRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/guide/UnlockFunctionInfo.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "features/story/Module_Story.h"
#include "settings/InputManager.h"
#include "net/messages/Records.h"
#include "stage/Module_PVEEvent.h"

namespace guide {

namespace {

// The campaign tells the guide the pages it jumps to, a started task's challenge and asks whether the tutorial is
// skipped; the guide reads the campaign's tasks and its last started one, and opens it on a page.
void BindCampaign() {
    using chase::Module_Chase;
    Module_Chase::Services::addWindowChaseEvent.Set([](chase::TaskType type) {
        if (auto m = Module_Guide::instance()) m->AddWindowChaseEvent(static_cast<int32_t>(type));
    });
    Module_Chase::Services::taskChallengeChanged.Set([] {
        auto m = Module_Guide::instance();
        auto campaign = Module_Chase::instance();
        auto task = campaign ? campaign->runningTask() : nullptr;
        if (m && task && task->taskData)
            m->UpdateTaskChanllengeCondition(task->taskData->taskId, task->taskData->times);
    });
    Module_Chase::Services::guideSkipped.Set([] { return Module_Guide::skipGuide(); });
    Module_Guide::Services::chaseTasks.Set([]() -> std::optional<std::vector<std::shared_ptr<net::PChaseTask>>> {
        auto campaign = Module_Chase::instance();
        if (!campaign || !campaign->chaseInfo) return std::nullopt;
        std::vector<std::shared_ptr<net::PChaseTask>> tasks;
        for (const auto& t : campaign->allChaseTasks())
            if (t && t->taskData) tasks.push_back(t->taskData);
        return tasks;
    });
    Module_Guide::Services::setChaseSkipType.Set([](int32_t type) {
        if (auto campaign = Module_Chase::instance())
            campaign->skipTypeFormOtherWindow = static_cast<chase::TaskType>(type);
    });
    Module_Guide::Services::lastChaseTaskId.Set([] {
        auto campaign = Module_Chase::instance();
        auto task = campaign ? campaign->lastStartChase : nullptr;
        return task && task->taskConfigInfo ? task->taskConfigInfo->ID : 0;
    });
}

}  // namespace

void RegisterGuide() {
    core::Game::RegisterModule<Module_Guide>("module_guide");
    boot::ConfigManager::RegisterTable<GuideInfos>();
    boot::ConfigManager::RegisterTable<UnlockFunctionInfos>();
    engine::ComponentRegistry::RegisterOnce<BaseRestrain>({});
    engine::ComponentRegistry::RegisterOnce<GuideBase>({});
    engine::ComponentRegistry::RegisterOnce<ForceGuide>({});
    engine::ComponentRegistry::RegisterOnce<DisparkGuide>({});

    // Every feature asks the guide whether a function is open and whether a guide is finished.
    global::Module_Global::Services::isActiveFunction.Set([](int32_t function) {
        auto m = Module_Guide::instance();
        return !m || m->IsActiveFunction(function);
    });
    global::Module_Global::Services::hasFinishGuide.Set([](int32_t id) {
        auto m = Module_Guide::instance();
        return !m || m->HasFinishGuide(id);
    });
    settings::InputManager::guideHoldsInput.Set([] { return Module_Guide::inCheckConditionTime(); });
    // The stage script's start-guide behaviour: false when no guide has that id.
    stage::Module_PVEEvent::showGuide.Set([](int32_t id) {
        auto info = boot::ConfigManager::Get<GuideInfo>(id);
        if (!info) return false;
        Module_Guide::ShowGuide(info);
        return true;
    });
    // The home window reports its panel and asks for its unlock buttons.
    home::Window_Home::Services::reportPanel.Set([](int32_t panel) {
        if (auto m = Module_Guide::instance()) m->AddWindowHomeEvent(panel);
    });
    home::Window_Home::Services::refreshUnlocks.Set([](const std::shared_ptr<home::Window_Home>& w) {
        auto m = Module_Guide::instance();
        if (!m) return;
        m->RefreshUnlockBtns(w);
        m->RefreshBtnUnlockState();
    });
    // The story reports its end as a guide condition and asks whether guides are skipped (never: a new role plays
    // the tutorial stage) and which guide runs.
    story::Module_Story::guideStoryEnd.Set(
        [](int32_t storyId) { Module_Guide::AddCondition(std::make_shared<StoryEndContition>(storyId), true); });
    story::Module_Story::skipGuide.Set([] { return Module_Guide::skipGuide(); });
    BindCampaign();
    // The role's PVP count: the guide's PVP-challenge condition is replaced (the same condition twice is one).
    player::Module_Player::Services::pvpCondition.Set(
        [](bool fought) { Module_Guide::CreatePVPChanllengeCondition(fought); });
    player::Module_Player::Services::createPvpCondition.Set(
        [](bool fought) { Module_Guide::CreatePVPChanllengeCondition(fought); });
    story::Module_Story::currentGuideId.Set([] {
        auto m = Module_Guide::instance();
        return m && m->currentGuide() ? m->currentGuide()->ID : 0;
    });
}

void ResetGuide() { Module_Guide::ResetStatics(); }

}  // namespace guide
