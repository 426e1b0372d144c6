#pragma once
// The labyrinth's map walker: the own walker follows the window's movement pad; another player's walker wanders
// while the player idles outside the labyrinth proper, walks to the origin and then to the positions the server
// reports while in the labyrinth's battle, and is hidden while in a PVE fight. The own walker reports the scene
// trigger it stays in (the entrance): at once when it stands there, after the configured time when it runs.
#include <array>
#include <cstdint>
#include <memory>

#include "core/EnumNames.h"
#include "engine/scene/Component.h"
#include "features/labyrinth/PVECreatureBehavior.h"
#include "net/messages/Records.h"

namespace labyrinth {

class LabyrinthCreature : public PVECreatureBehavior {
    ENGINE_COMPONENT(LabyrinthCreature)
public:
#define LabyrinthCreatureType_LIST(X) X(None, 0) X(Self, 1) X(OutLabyrinth, 2) X(InLabyrinth, 3) X(InPveBattle, 4)
    CORE_ENUM_IN_CLASS(LabyrinthCreatureType, int32_t, LabyrinthCreatureType_LIST)

    std::array<float, 2> randomMoveTime{3, 10};
    std::array<float, 2> randomMoveRadius{1, 4};
    float m_lastPlayerMoveTime = 0;
    float m_playerMoveInterval = 0;
    bool m_hasDispatchTrigger = false;
    float m_triggerTime = 0;

    LabyrinthCreature() = default;
    LabyrinthCreature(const LabyrinthCreature& o) : PVECreatureBehavior(o) {}

    int32_t moveMentKey() const override;
    LabyrinthCreatureType playerType() const { return m_playerType; }
    void playerType(LabyrinthCreatureType type);
    const std::shared_ptr<net::PMazePlayer>& roleInfo() const { return m_roleInfo; }
    void roleInfo(const std::shared_ptr<net::PMazePlayer>& info);

    void InitCreatureData(const std::shared_ptr<combat::Creature>& creature,
                          const std::shared_ptr<net::PMazePlayer>& info);
    void ResetPlayerMoveData();
    void GetPlayerTargetPos();
    void CreatePlayerCollider();
    void CreateHeadPanel() override;

    void OnPlayerTriggerEnter(const std::shared_ptr<engine::Component>& other);
    void OnPlayerTriggerStay(const std::shared_ptr<engine::Component>& other);
    void OnPlayerTriggerExit(const std::shared_ptr<engine::Component>& other);
    void OnPlayerTriggerScene();

    void Update() override;

private:
    void PickWanderTarget() override { GetPlayerTargetPos(); }
    void OnWanderArrived() override { ResetPlayerMoveData(); }

    LabyrinthCreatureType m_playerType = LabyrinthCreatureType::None;
    std::shared_ptr<net::PMazePlayer> m_roleInfo;
};

}  // namespace labyrinth
