#include "features/chase/ChaseRegistration.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/ChaseDropSources.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/Module_Assist.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/chase/Module_Chase.h"
#include "features/player/Module_Player.h"
#include "features/chase/TaskInfo.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/home/SpriteTip.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "stage/SceneEventInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Module_Home.h"
#include "features/login/Module_TalkingData.h"

namespace chase {

namespace {

ChaseTaskPtr LastStarted() {
    auto m = Module_Chase::instance();
    return m ? m->runningTask() : nullptr;
}

// The stage module's questions about the campaign's tasks.
void BindStageHooks() {
    using stage::Module_PVE;
    Module_PVE::onChaseTaskFinish.Set([](int32_t overStar) {
        if (auto m = Module_Chase::instance()) m->OnChaseTaskFinish(static_cast<uint8_t>(overStar));
    });
    Module_PVE::lastChaseTaskInfo.Set([]() -> std::shared_ptr<void> { return LastStarted(); });
    Module_PVE::lastChaseTaskHasThreeStars.Set([] {
        const auto task = LastStarted();
        return task && task->star() == 3;
    });
    // The last started task of the stage, else the first held task of it; -1 when none.
    Module_PVE::chaseTaskEnterTimes.Set([](int32_t stageId) -> int32_t {
        auto m = Module_Chase::instance();
        if (!m) return -1;
        if (const auto& last = m->lastStartChase; last && last->stageId() == stageId)
            return static_cast<int32_t>(last->enterTimes());
        for (const auto& t : m->allChaseTasks())
            if (t->stageId() == stageId) return static_cast<int32_t>(t->enterTimes());
        return -1;
    });
    // The hub's pet copy is started through the campaign's start message; its end clears the flag both keep.
    Module_PVE::clearPetLevelTask.Set([] {
        if (auto m = Module_Chase::instance()) m->isPetLevelTask = false;
    });
    stage::SceneEventInfo::stageTasks.Set([] {
        std::vector<stage::SceneEventInfo::StageTask> out;
        for (const auto& row : boot::ConfigManager::GetAll<TaskInfo>())
            if (row) out.push_back({row->ID, row->name(), row->stageId, row->bossID.value_or(std::vector<int32_t>{})});
        return out;
    });
}

// The settings window's stage page: the star conditions of the last started task, and whether leaving is allowed.
void BindSettingsHooks() {
    using Services = settings::Window_Settings::Services;
    Services::chaseCondition.Set([](int32_t index) -> std::optional<Services::StarCondition> {
        auto task = LastStarted();
        if (!task) task = Module_Chase::Services::currentTeamTask();
        const auto detail = task && task->taskConfigInfo ? task->taskConfigInfo->GetStarDetail(index + 1) : nullptr;
        const auto condition = detail ? detail->GetDefalutStarCondition() : nullptr;
        if (!condition) return std::nullopt;
        return Services::StarCondition{static_cast<int32_t>(condition->type), condition->value,
                                       TaskInfo::GetStarDescription(condition->type, condition->value)};
    });
    Services::leavingAllowed.Set([] {
        const auto task = LastStarted();
        if (!task || !task->taskConfigInfo) return true;
        return Module_Chase::Services::guideSkipped() ||
               !boot::GeneralConfigInfo::NeedForbideRuneAndForgeWhenSettlement(task->taskConfigInfo->ID) ||
               (task->taskData && task->taskData->state == kTaskPassed);
    });
}

// The campaign tells the guide the pages it jumps to, a started task's challenge and asks whether the tutorial is
// skipped; the guide reads the campaign's tasks and its last started one, and opens it on a page.
void BindGuide() {
    using guide::Module_Guide;
    Module_Chase::Services::addWindowChaseEvent.Set([](TaskType type) {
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
        if (auto campaign = Module_Chase::instance()) campaign->skipTypeFormOtherWindow = static_cast<TaskType>(type);
    });
    Module_Guide::Services::lastChaseTaskId.Set([] {
        auto campaign = Module_Chase::instance();
        auto task = campaign ? campaign->lastStartChase : nullptr;
        return task && task->taskConfigInfo ? task->taskConfigInfo->ID : 0;
    });
}

}  // namespace

void RegisterChase() {
    BindGuide();
    // The analytics' reports of the fatigue bought and of the star chests drawn.
    login::Module_TalkingData::Services::fatiguePurchase.Set([]() -> std::optional<std::pair<int32_t, int32_t>> {
        const auto c = Module_Chase::instance();
        if (!c) return std::nullopt;
        return std::pair{c->chaseInfo ? static_cast<int32_t>(c->chaseInfo->fatigue) : 0,
                         c->GetCurrentDiamondCost().value_or(0)};
    });
    login::Module_TalkingData::Services::starRewardDrawn.Set([]() -> std::optional<std::vector<std::string>> {
        const auto c = Module_Chase::instance();
        if (!c) return std::nullopt;
        for (const auto& info : c->allStarRewardInfo())
            if (info && info->ID == c->currentGetRewardID && info->rewards) return *info->rewards;
        return std::nullopt;
    });
    // The hub starts the pet copy tasks of the campaign and takes the answer to them.
    home::Module_Home::startPetLevelTask.Set([] {
        if (auto c = Module_Chase::instance()) c->isPetLevelTask = true;
    });
    home::Module_Home::isPetLevelTask.Set([] {
        auto c = Module_Chase::instance();
        return c && c->isPetLevelTask;
    });
    core::Game::RegisterModule<Module_Chase>("module_chase");
    core::Game::RegisterModule<Module_Assist>("module_assist");
    ui::RegisterWindow<Window_Chase>(Window_Chase::kName);
    ui::RegisterWindow<Window_Assist>(Window_Assist::kName);
    engine::ComponentRegistry::RegisterOnce<ChaseStarPanel>({});
    engine::ComponentRegistry::RegisterOnce<ChaseTaskItem>({});
    engine::ComponentRegistry::RegisterOnce<ChasePageItem>({});
    engine::ComponentRegistry::RegisterOnce<MoppingUpItemTemplete>({});
    boot::ConfigManager::RegisterTable<TaskInfos>();
    boot::ConfigManager::RegisterTable<ChaseLevelStarInfos>();
    boot::ConfigManager::RegisterTable<ActiveTaskInfos>();
    BindStageHooks();
    BindSettingsHooks();
    items::Module_Equip::Services::addNewEmergencyTask.Set([](uint16_t taskId, uint8_t stars) {
        if (auto m = Module_Chase::instance()) m->AddNewEmergencyTask(taskId, stars);
    });
    // A drop source's campaign task opens the campaign window on it.
    ChaseDropSources::openCampaignWindow.Set([] { ui::Window::ShowAsync(Window_Chase::kName); });
    home::SpriteTip::Services::taskDetail.Set([](int16_t id) -> std::optional<home::SpriteTip::TaskDetail> {
        const auto row = boot::ConfigManager::Get<TaskInfo>(id);
        if (!row) return std::nullopt;
        return home::SpriteTip::TaskDetail{row->desc(), row->stageId};
    });
    // A fatigue purchase counts against the day's limit once the campaign has its data.
    player::Module_Player::Services::fatigueBought.Set([] {
        auto m = Module_Chase::instance();
        if (m && m->chaseInfo) ++m->chaseInfo->fatigueBuyNum;
    });
    using Global = global::Module_Global::Services;
    // Where an item drops: the campaign's stages, then those of its neighbours.
    Global::stateDropSources.Set(&ChaseDropSources::Sources);
    Global::takeStateSource.Set(&ChaseDropSources::Take);
    // The overlay's fatigue purchase: none before the campaign's data; no purchase offered without a price.
    Global::fatigueOffer.Set([]() -> std::optional<Global::FatigueOffer> {
        auto m = Module_Chase::instance();
        if (!m || !m->chaseInfo) return std::nullopt;
        const auto price = m->GetCurrentDiamondCost();
        return Global::FatigueOffer{price ? m->restBuyFatigueCount() : 0, price.value_or(0), m->chaseInfo->fatigue,
                                    m->chaseInfo->fatigueLimit};
    });
    // The campaign's reward lists (star chests, sweeps) show in the common reward popup.
    Module_Chase::Services::showItemTip.Set(
        [](const std::string& title, const std::vector<std::shared_ptr<net::PItem2>>& items) {
            items::Window_ItemTip::Show(title, items);
        });
}

void ResetChase() {}

}  // namespace chase
