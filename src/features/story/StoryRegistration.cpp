#include "features/story/StoryRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Module_Home.h"
#include "features/login/AutoLogin.h"
#include "features/login/Module_Login.h"
#include "features/login/RoleWindows.h"
#include "features/login/Window_Login.h"
#include "features/player/Module_Player.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "features/story/StoryInfo.h"
#include "features/story/TheatreStory.h"
#include "features/story/Window_Interlude.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneEventInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/Level_PveTeam.h"
#include "ui/window/Window.h"

namespace story {

namespace {

std::shared_ptr<Module_Story> Story() { return Module_Story::instance(); }

}  // namespace

void RegisterStory() {
    core::Game::RegisterModule<Module_Story>("module_story");
    boot::ConfigManager::RegisterTable<StoryInfos>();
    boot::ConfigManager::RegisterTable<DialogueAnswersConfigs>();
    boot::ConfigManager::RegisterTable<FaceNames>();
    ui::RegisterWindow<Window_Interlude>(Window_Interlude::kName);
    engine::ComponentRegistry::RegisterOnce<TheatreStory>({});
    engine::ComponentRegistry::RegisterOnce<DataTheatry>({});
    engine::ComponentRegistry::RegisterOnce<FreeBattleStory>({});
    engine::ComponentRegistry::RegisterOnce<PauseBattleStory>({});

    // Stories the other features start.
    login::Window_Login::showStory.Set(
        [](int32_t plot, int32_t type, bool unlock) { Module_Story::ShowStory(plot, type, unlock); });
    // The script's dialogue takes no UI lock while its assets load.
    stage::Module_PVEEvent::showStory.Set(
        [](int32_t plot, int32_t type) { Module_Story::ShowStory(plot, type, false); });
    // What the login, the role windows and the stage read of the story state.
    login::Module_Login::storyShowing.Set([] {
        auto m = Story();
        return m && (m->inStoryMode() || m->loading());
    });
    login::Window_Name::debugStory.Set([] {
        auto m = Story();
        return m && m->debugStory();
    });
    // The automatic login reads a theatre story's dialogue on, a click on its mask at a time.
    login::AutoLogin::storyMask.Set([]() -> std::shared_ptr<engine::Button> {
        auto m = Story();
        auto theatre = m ? std::dynamic_pointer_cast<TheatreStory>(m->GetCurrentValidStory()) : nullptr;
        if (!theatre || theatre->waitingForWindow()) return nullptr;
        return theatre->maskButton();
    });
    // Each arrival of the role record: a role created in this run goes into the tutorial stage.
    player::Module_Player::Services::onRecvRoleInfo.Set([] {
        if (auto m = Story()) m->OnRecvRoleInfo();
    });
    stage::PveLevelServices::destoryStory.Set([] { Module_Story::DestoryStory(); });
    stage::PveLevelServices::setStoryCameraToGlobal.Set([] {
        if (auto m = Story()) m->SetCameraTransToGlobal();
    });
    // The team room's relayed story steps go to the story playing now.
    stage::PveTeamServices::storyStep.Set([](int32_t id, int32_t index, int32_t step) {
        auto m = Story();
        auto player = m ? m->GetCurrentValidStory() : nullptr;
        if (!player) return false;
        player->RecvFrameData(id, index, step);
        return true;
    });
    stage::SceneEventInfo::storyAssets.Set([](int32_t plot, int32_t type) {
        return Module_Story::GetPerStoryPreAssets(plot, static_cast<EnumStoryType>(type));
    });
    stage::SceneEventInfo::storyTalkingRoles.Set([](int32_t storyId) -> std::optional<std::vector<int32_t>> {
        auto info = boot::ConfigManager::Get<StoryInfo>(storyId);
        if (!info) return std::nullopt;
        std::vector<int32_t> roles;
        if (info->storyItems)
            for (const auto& step : *info->storyItems)
                if (step && step->talkingRoles)
                    for (const auto& r : *step->talkingRoles)
                        if (r) roles.push_back(r->roleId);
        return roles;
    });
    // The chat emoji table.
    home::Module_Home::expressionIcons.Set(FaceHeadIcons);
    // The story reports its end as a guide condition and asks whether guides are skipped (never: a new role plays
    // the tutorial stage) and which guide runs.
    Module_Story::guideStoryEnd.Set([](int32_t storyId) {
        guide::Module_Guide::AddCondition(std::make_shared<guide::StoryEndContition>(storyId), true);
    });
    Module_Story::skipGuide.Set([] { return guide::Module_Guide::skipGuide(); });
    Module_Story::currentGuideId.Set([] {
        auto m = guide::Module_Guide::instance();
        return m && m->currentGuide() ? m->currentGuide()->ID : 0;
    });
    // The guide's dialogue steps play theatre stories; its interlude steps open the chapter card.
    using GuideServices = guide::Module_Guide::Services;
    GuideServices::showStory.Set(
        [](int32_t storyId) { Module_Story::ShowStory(storyId, EnumStoryType::TheatreStory, true); });
    GuideServices::storyPreAssets.Set(
        [](int32_t storyId) { return Module_Story::GetPerStoryPreAssets(storyId, EnumStoryType::TheatreStory); });
    // The server grants by its own copy of the story table; the client names only the story (and the guide).
    GuideServices::requestStoryProps.Set([](int32_t storyId, int32_t) {
        auto m = Story();
        auto info = boot::ConfigManager::Get<StoryInfo>(storyId);
        if (!m || !info || !info->storyItems) return;
        for (const auto& step : *info->storyItems)
            if (step && step->giveDatas && !step->giveDatas->empty()) return m->RequestProp(storyId, step->giveDatas);
    });
    GuideServices::openInterlude.Set(
        [](const std::shared_ptr<guide::GuideInfo::GuideItem>& item, std::function<void()> onClose) {
            if (!item || !Window_Interlude::OpenInterlude(*item, onClose)) {
                if (onClose) onClose();  // no card to show: the guide goes on
            }
        });
    GuideServices::interludeActive.Set(
        [] { return static_cast<bool>(ui::Window::GetOpenedWindow(Window_Interlude::kName)); });
}

void ResetStory() {
    core::PoolObject<DialogReviewData>::pool().Clear();
    core::PoolObject<ReviewSourceData>::pool().Clear();
}

}  // namespace story
