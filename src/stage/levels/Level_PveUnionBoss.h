#pragma once
// The level of the guild (union) boss fight ("level_pveUnionBoss"): a PVE stage whose boss shares its health with
// every member of the guild. The boss starts with the guild's remaining blood, this player's damage goes to the
// server once per second of logic time, the server's remaining blood lowers the boss, and the guild's close and
// over messages end the stage. It cannot be paused.
#include <memory>
#include <string_view>
#include <vector>

#include "stage/levels/Level_PVE.h"
#include "stage/levels/UnionBossFight.h"

namespace stage {

class Level_PveUnionBoss : public Level_PVE {
public:
    static constexpr const char* EventBossHurtChange = "EventBossHurtChange";
    static constexpr const char* EventUnionBossOver = "EventUnionBossOver";
    static constexpr const char* EventUnionBossClose = "EventUnionBossClose";
    static constexpr double SEND_HURT_TIME_INTERVAL = UnionBossFight::SEND_HURT_TIME_INTERVAL;

    Level_PveUnionBoss();

    bool canPause() const override { return false; }
    EnumPveLevelType pveLevelType() const override { return EnumPveLevelType::UnionBoss; }
    void OnUpdate(int32_t diff) override;
    void OnCreateCreatures() override;
    void AfterCreateMonster(const MonsterPtr& monster) override;
    void OnDestroy() override;

    void OnCountDown(double deltaTime) { m_fight.OnCountDown(deltaTime); }
    void SetHurt() { m_fight.SetHurt(); }
    void UnionBossRealDeath(core::Event_&) { m_fight.UnionBossRealDeath(); }
    // The guild module's events by name; an empty name is ignored.
    void _ME(std::string_view moduleEvent);

    const UnionBossFight& fight() const { return m_fight; }

private:
    UnionBossFight m_fight;
    std::vector<std::weak_ptr<MonsterCreature>> m_listened;
};

}  // namespace stage
