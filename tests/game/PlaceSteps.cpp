/*
 * Drives the client from its home into a labyrinth, a bordlands map or a campaign stage's
 * preparation, and brings a second player into world chat. The two map entries first bring the
 * home to its main panel, then tap through the dungeons panel, and end by polling until level,
 * window and walker are ready together. A step that fails ends the way there, and the caller
 * learns of it from a false, null or 0 result.
 */
#include "PlaceSteps.h"

#include "devserver/GamePlayer.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/chase/Window_Assist.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "level/Level.h"
#include "net/messages/Group13_World.h"
#include "tools/client/Road.h"

namespace clienttest {

std::shared_ptr<home::Window_Home> HomeMainPanel(ClientRun& run) {
    using home::Window_Home;
    std::shared_ptr<Window_Home> shown;
    if (!run.RunUntil([&] { return (shown = ClientRun::Menu()) != nullptr; })) return nullptr;
    if (shown->current() != Window_Home::Main) global::Module_Global::OnGlobalReturnButton();
    // The return press above is made once, so this wait covers the panel change it starts; with
    // the main panel already shown it is met without a press.
    return run.RunUntil([&] { return ClientRun::Menu() && shown->current() == Window_Home::Main; }) ? shown : nullptr;
}

bool EnterLabyrinth(ClientRun& run, std::shared_ptr<labyrinth::Level_Labyrinth>& map,
                    std::shared_ptr<labyrinth::Window_Labyrinth>& window) {
    const auto m = labyrinth::Module_Labyrinth::instance();
    // The module is tested before the home is touched, since the last wait reads the own state
    // through it.
    const auto shown = m ? HomeMainPanel(run) : nullptr;
    if (!shown) return false;
    if (!run.Tap(shown, "main/middle_right/dungeons_btn") || !run.Tap(shown, "dungeons/labyrinth")) return false;
    return run.RunUntil([&] {
        // Both out parameters are looked up afresh on each pass, and the cast gives null while
        // another kind of level is current. After a false return they hold whatever the last pass
        // found, so go by the result.
        map = std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current);
        window = ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>();
        return map && !level::Level::loading && window && window->actived() && map->selfWalker() &&
               m->labyrinthSelfInfo();
    });
}

bool OnBordlandsMap(ClientRun& run, std::shared_ptr<bordlands::Level_Bordlands>& map,
                    std::shared_ptr<bordlands::Window_Bordlands>& window) {
    return run.RunUntil([&] {
        map = std::dynamic_pointer_cast<bordlands::Level_Bordlands>(level::Level::current);
        window = ui::Window::GetOpenedWindow<bordlands::Window_Bordlands>();
        return map && !level::Level::loading && window && window->actived() && map->selfWalker();
    });
}

bool EnterBordlands(ClientRun& run, std::shared_ptr<bordlands::Level_Bordlands>& map,
                    std::shared_ptr<bordlands::Window_Bordlands>& window) {
    const auto m = bordlands::Module_Bordlands::instance();
    std::shared_ptr<home::Window_Home> hub;
    // The chain stops at its first failure, and its order matters: the open time is awaited before
    // any tap, and `hub` is set before the taps use it.
    return m && run.RunUntil([&] { return m->bordlandTime != nullptr; }) && (hub = HomeMainPanel(run)) &&
           run.Tap(hub, "main/middle_right/dungeons_btn") && run.Tap(hub, "dungeons/bordlands") &&
           OnBordlandsMap(run, map, window);
}

std::shared_ptr<chase::Window_Assist> ToPreparation(ClientRun& run, uint16_t task, std::vector<std::string>* pressed) {
    std::shared_ptr<chase::Window_Assist> assist;
    int frame = 0;
    run.RunUntil([&] {
        assist = ui::Window::GetOpenedWindow<chase::Window_Assist>();
        if (assist && assist->actived() && !assist->animating() && assist->chaseTask) return true;
        // Presses fall on the 10th, 20th, 30th pass and so on that finds the window not ready; a
        // window that is ready at once gets none.
        if (++frame % 10 == 0) tools::StartCampaignStage(task, pressed);
        return false;
    });
    return assist && assist->actived() ? assist : nullptr;
}

uint64_t InWorldChat(devservertest::Player& p, devserver::DevStore& store, const std::string& name) {
    const uint64_t id = p.Enter(store, name);
    // Without a role there is no id to open the session with, so nothing is sent.
    if (!id) return 0;
    p.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = id; });
    return p.Next<net::ScWorldSession>() ? id : 0;
}

}  // namespace clienttest
