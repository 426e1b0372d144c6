#pragma once
// The labyrinth map: it builds the entrance trigger with its two step effects, opens the labyrinth window, creates
// the own avatar and, at most one a frame and up to the maps' limit, the other players' avatars from the labyrinth
// module's records, follows the module's state, position and visibility events, and reports the own avatar's
// position every 3 seconds of real time while it moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/Routine.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "level/Level_3DClick.h"
#include "net/messages/Group11_Labyrinth.h"

namespace combat {
class Creature;
}

namespace labyrinth {

class LabyrinthCreature;
class Module_Labyrinth;

class Level_Labyrinth : public level::Level_3DClick {
public:
    static constexpr const char* kName = "level_labyrinth";

    bool m_levelLoadComplete = false;
    bool m_duringCreatePlayer = false;
    std::vector<std::shared_ptr<LabyrinthCreature>> m_players;
    std::shared_ptr<engine::GameObject> m_activeEffect, m_inactiveEffect;
    EnumLabyrinthTimeStep m_lastStep = EnumLabyrinthTimeStep::None;

    std::shared_ptr<LabyrinthCreature> selfWalker() const { return m_selfWalker.lock(); }

    std::vector<std::string> BuildPreloadAssets() override;
    void OnLoadStart() override;
    bool WaitBeforeLoadComplete() override;
    void OnLoadComplete() override;
    void OnUpdate(int32_t diff) override;
    void OnDestroy() override;
    void PoolReset() override;

    void CreateSceneTrigger();
    void SetTriggerEffectVisible();
    void CreatePlayersFromModuleData();
    // Prepares the players' assets, then creates their avatars one a frame.
    void CreatePlayerCreature(std::vector<std::shared_ptr<net::PMazePlayer>> list);
    static std::vector<std::string> GetPlayerPreloadAssets(const std::vector<std::shared_ptr<net::PMazePlayer>>& list);
    void SetOtherPlayerVisible(bool visible);
    void OnPlayerStateChange(const net::ScMazePlayerState* p);
    void OnPlayerPosChange(const net::CScMazeScenePlayerMove* p);
    std::shared_ptr<combat::Creature> GetPlayerCreature(int32_t creatureId, const net::PMazePlayer& data);
    std::shared_ptr<LabyrinthCreature> HandlePlayer(const std::shared_ptr<combat::Creature>& player,
                                                    const std::shared_ptr<net::PMazePlayer>& info, bool isPlayer);

    void _ME(core::ModuleEventOf<Module_Labyrinth>& e);

protected:
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override;

private:
    engine::Routine CreateAsynPlayers(std::vector<std::shared_ptr<net::PMazePlayer>> list);

    std::weak_ptr<LabyrinthCreature> m_selfWalker;
    engine::RoutineHandle m_createPlayerCoroutine;
};

}  // namespace labyrinth
