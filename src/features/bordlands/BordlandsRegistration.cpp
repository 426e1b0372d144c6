/*
 * Connects the border lands to the rest of the game at startup: it registers the module, level,
 * walker components and windows, then fills hooks that other features call. The handlers capture
 * nothing and look the module up on each call, so they may be bound before it exists and fall back
 * to no value, false or no action without it. Calls run inward through these hooks, for entering,
 * opening times, analytics and fight results, while map taps are passed on to two modules.
 */
#include "features/bordlands/BordlandsRegistration.h"

#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/RankingItem.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/login/Module_TalkingData.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"
#include "features/bordlands/BordlandsParts.h"

namespace bordlands {

namespace {

void BindEntries() {
    // The analytics' reports of the fights started here and of the boss detections paid.
    using Analytics = login::Module_TalkingData::Services;
    Analytics::bordlandsFightStage.Set([]() -> std::optional<int32_t> {
        if (const auto m = M()) return m->m_tempStageId;
        return std::nullopt;
    });
    // The cost is looked up by the current detect count: at count 3 the entry keyed 3 is read and
    // its num reported. No value is returned if the module, the table, the entry or its record is
    // missing.
    Analytics::bordlandsDetectCost.Set([]() -> std::optional<int32_t> {
        const auto m = M();
        if (!m || !m->detectCostDic) return std::nullopt;
        const auto cost = m->detectCostDic->find(m->currentDetectTimes);
        if (cost == m->detectCostDic->end() || !cost->second) return std::nullopt;
        return static_cast<int32_t>(cost->second->num);
    });
    global::Module_Announcement::Services::enterBordlands.Set([] {
        if (const auto m = M()) m->Enter();
    });
    guide::Module_Guide::Services::enterBordlands.Set([] {
        if (const auto m = M()) m->Enter();
    });
    guide::Module_Guide::Services::isValidBordlandTime.Set([] {
        const auto m = M();
        return m && m->isValidBordlandTime();
    });
    // Judged by the type of the running level, not by module state; with no current level the cast
    // yields null and the answer is false.
    global::Module_Global::Services::inBordlands.Set(
        [] { return std::dynamic_pointer_cast<Level_Bordlands>(level::Level::current) != nullptr; });
    stage::Module_PVE::bordlandsResult.Set([](stage::PVEOverState state) {
        const auto m = M();
        if (!m) return;
        // Only Success counts as a win. Every other end state is sent as a loss first, and then
        // the module handles the failed stage.
        if (state == stage::PVEOverState::Success) return m->SendFightWin();
        m->SendFightLose();
        m->OnBordlandStageFail();
    });
}

// The taps and the visibility of both shared maps, bound here only: the labyrinth's window hears its taps on the
// labyrinth module, so each is relayed to both.
void BindMaps() {
    // The two modules are checked separately, so a missing one does not keep the tap from the
    // other. The border lands are told first.
    level::Level_3DClick::clickPlayer.Set([](const std::shared_ptr<engine::Component>& walker) {
        if (const auto m = M()) m->DispatchClickPlayerEvent(walker);
        if (const auto l = labyrinth::Module_Labyrinth::instance())
            l->DispatchModuleEvent(labyrinth::Module_Labyrinth::EventClickScenePlayerSuccess, walker);
    });
    level::Level_3DClick::clickSceneObj.Set([](const std::shared_ptr<engine::Transform>& t) {
        if (const auto m = M()) m->DispatchClickSceneObjEvent(t);
        if (const auto l = labyrinth::Module_Labyrinth::instance())
            l->DispatchModuleEvent(labyrinth::Module_Labyrinth::EventClickSceneObjSuccess, t);
    });
    // Visibility goes to both modules whichever map is open, so their settings stay in step.
    level::Level_3DClick::setPlayerVisible.Set([](bool visible) {
        if (const auto m = M()) m->SetPlayerVisible(visible);
        if (const auto l = labyrinth::Module_Labyrinth::instance()) l->playerVisible(visible);
    });
}

}  // namespace

// The level and windows are registered under their own kName constants, so a lookup by name has to
// use the same constant.
void RegisterBordlands() {
    core::Game::RegisterModule<Module_Bordlands>("module_bordlands");
    core::Game::BindType<Level_Bordlands>(Level_Bordlands::kName);
    engine::ComponentRegistry::RegisterOnce<BordlandsCreature>();
    engine::ComponentRegistry::RegisterOnce<RankingItem>();
    ui::RegisterWindow<Window_Bordlands>(Window_Bordlands::kName);
    ui::RegisterWindow<Window_Bordrank>(Window_Bordrank::kName);
    BindEntries();
    BindMaps();
}

// Does nothing: the handlers bound above hold no state of their own to clear, and they stay bound.
void ResetBordlands() {}

}  // namespace bordlands
