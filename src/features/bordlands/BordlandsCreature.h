#pragma once
// The bordlands map walker: the own walker follows the window's movement pad, another player's walker tweens to
// the positions the server relays, and a monster wanders at random between pauses on the real-time clock. A walker
// in battle stands and shows its battle mark. The records are shared with the bordlands module, which writes the
// state changes the server sends.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "features/labyrinth/PVECreatureBehavior.h"
#include "net/messages/Records.h"

namespace bordlands {

class BordlandsCreature : public labyrinth::PVECreatureBehavior {
    ENGINE_COMPONENT(BordlandsCreature)
public:
    enum class BordLandCreatureType : int32_t { None = 0, Self = 1, Player = 2, Monster = 3 };

    BordLandCreatureType playerType = BordLandCreatureType::None;
    std::array<float, 2> randomMoveTime{3, 10};
    std::array<float, 2> randomMoveRadius{1, 4};
    float m_lastMonsterMoveTime = 0;
    float m_monsterMoveInterval = 0;
    std::shared_ptr<net::PNmlPlayer> roleInfo;

    BordlandsCreature() = default;
    BordlandsCreature(const BordlandsCreature& o) : PVECreatureBehavior(o) {}

    int32_t moveMentKey() const override;
    const std::shared_ptr<net::PNmlMonster>& monsterData() const { return m_monsterData; }
    void monsterData(std::shared_ptr<net::PNmlMonster> data) { m_monsterData = std::move(data); }
    bool isInBattle() const { return m_isInBattle; }
    void isInBattle(bool value);

    void LoadMonsterRuntimeAnimator(const std::string& animatorName, const std::shared_ptr<net::PNmlMonster>& data);
    void SetMonsterRandomDir();
    void UpdatePlayerMovement();
    void UpdateMonsterMovement();
    void ResetMonsterMoveData();
    void GetMonsterTargetPos();
    void CreateHeadPanel() override;

    void OnEnable() override;
    void Update() override;

private:
    void PickWanderTarget() override { GetMonsterTargetPos(); }
    void OnWanderArrived() override { ResetMonsterMoveData(); }

    std::shared_ptr<net::PNmlMonster> m_monsterData;
    bool m_isInBattle = false;
};

}  // namespace bordlands
