/*
 * Runs the bordlands map from preloading to teardown and leaves the records and character building
 * to Module_Bordlands. Before loading completes, it has the module start on the stored monsters
 * and players; afterwards it builds the own hero itself, and each update passes on a position to
 * send when the base class supplies one. Teardown destroys the characters but leaves the module's
 * records, so the map can be filled again.
 */
#include "features/bordlands/Level_Bordlands.h"

#include <exception>

#include "boot/GeneralConfigInfo.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/time/Clock.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/story/StoryInfo.h"
#include "ui/window/Window.h"

namespace bordlands {

std::vector<std::string> Level_Bordlands::BuildPreloadAssets() {
    auto assets = Level_3DClick::BuildPreloadAssets();
    assets.push_back(Module_Bordlands::BORDLAND_MONSTER_ANIMATOR_NAME);
    assets.push_back(headPanelName);
    const auto text = boot::GeneralConfigInfo::ssceneTextObject();
    if (!text.empty()) assets.push_back(text);
    combat::BattleAssets::BuildPlayerPreloadAssets(assets);
    for (auto& icon : story::FaceHeadIcons()) assets.push_back(std::move(icon));
    return assets;
}

bool Level_Bordlands::WaitBeforeLoadComplete() {
    // Both calls only start batches whose characters appear once their assets are ready, so
    // returning true does not mean the scene is populated. An exception is logged and swallowed so
    // that loading can still go on.
    try {
        if (const auto m = Module_Bordlands::instance()) {
            m->CreateMonsterFromModuleData();
            m->CreatePlayerFromModuleData();
        }
    } catch (const std::exception& e) {
        core::Logger::LogError("on WaitBeforeLoadComplete,create module player and monster failed,error is {0}",
                               e.what());
    } catch (...) {
        core::Logger::LogError("on WaitBeforeLoadComplete,create module player and monster failed,error is {0}",
                               "unknown");
    }
    return true;
}

void Level_Bordlands::OnLoadComplete() {
    Level_3DClick::OnLoadComplete();
    ui::Window::ShowAsync(Window_Bordlands::kName);
    if (const auto m = Module_Bordlands::instance()) {
        const auto self = m->AddSelfPlayerData();
        auto hero = m->GetPlayerCreature(self->roleProto, *self);
        if (hero) {
            hero->roleId = self->roleId;
            hero->roleProto = self->roleProto;
            m_selfWalker = m->HandlePlayer(hero, self, true);
            m_hero = hero;
            lastPos = hero->position();
        }
    }
    m_sendMsgTime = engine::Time::realtimeSinceStartup();
    if (auto camera = view::Camera_Combat::current()) camera->lockZ = true;
    view::Camera_Combat::enableShotSystem(false);
}

void Level_Bordlands::OnUpdate(int32_t diff) {
    Level_3DClick::OnUpdate(diff);
    if (!m_hero) return;  // not made yet: the load has not completed
    if (!core::IsLive(m_hero)) {
        enableUpdate = false;
        return;
    }
    if (const auto pos = HeroPositionToSend())
        if (const auto m = Module_Bordlands::instance()) m->SendPlayerPos(*pos);
}

void Level_Bordlands::OnDestroy() {
    // The module's walker maps hold only other players and monsters, so InitBordlandsCreature
    // would not reach the own hero; it has to be destroyed here.
    if (core::IsLive(m_hero)) m_hero->Destroy();
    m_hero.reset();
    if (const auto m = Module_Bordlands::instance()) {
        // Stop the asset batches before clearing, or a late callback could add new characters to
        // maps that were just emptied.
        m->StopAllCreateSceneObjCoroutine();
        m->InitBordlandsCreature();
    }
    Level_3DClick::OnDestroy();
}

void Level_Bordlands::PoolReset() {
    lastPos = {};
    m_sendMsgTime = 0;
    m_selfWalker.reset();
    Level_3DClick::PoolReset();
}

}  // namespace bordlands
