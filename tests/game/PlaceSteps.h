#pragma once
// The ways to the places a player walks to from the home, shared by the composed tests that need them: the
// labyrinth's and the bordlands' maps, a campaign stage's preparation window, and a second player's world chat.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"

namespace bordlands {
class Level_Bordlands;
class Window_Bordlands;
}  // namespace bordlands
namespace chase {
class Window_Assist;
}
namespace devserver {
class DevStore;
}
namespace devservertest {
class Player;
}
namespace home {
class Window_Home;
}
namespace labyrinth {
class Level_Labyrinth;
class Window_Labyrinth;
}  // namespace labyrinth

namespace clienttest {

// The home shown on its main panel, back by the overlay's return from the sub-panel it shows (a map's exit leads
// back to the dungeons panel the map was entered from); none when the home does not come.
std::shared_ptr<home::Window_Home> HomeMainPanel(ClientRun& run);
// The home's dungeons panel and its labyrinth button, to the map with its window, the own walker and the own state.
bool EnterLabyrinth(ClientRun& run, std::shared_ptr<labyrinth::Level_Labyrinth>& map,
                    std::shared_ptr<labyrinth::Window_Labyrinth>& window);
// The bordlands' map loaded, with its window and the own walker.
bool OnBordlandsMap(ClientRun& run, std::shared_ptr<bordlands::Level_Bordlands>& map,
                    std::shared_ptr<bordlands::Window_Bordlands>& window);
// The home's dungeons panel and its bordlands button, once the open time has come, to the map.
bool EnterBordlands(ClientRun& run, std::shared_ptr<bordlands::Level_Bordlands>& map,
                    std::shared_ptr<bordlands::Window_Bordlands>& window);
// Presses the way from the home to the stage preparation window of a task, as the road does, a press every few
// frames; what was pressed is added to `pressed`. None when it does not come.
std::shared_ptr<chase::Window_Assist> ToPreparation(ClientRun& run, uint16_t task,
                                                    std::vector<std::string>* pressed = nullptr);
// The second player in the game with its world chat session accepted; its role id, 0 when it failed.
uint64_t InWorldChat(devservertest::Player& p, devserver::DevStore& store, const std::string& name);

}  // namespace clienttest
