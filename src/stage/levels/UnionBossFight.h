#pragma once
// The guild (union) boss fight inside its stage: the boss starts with the guild's remaining blood, this player's
// damage increments go to the server at the first logic frame after each full second, the server's remaining
// blood only ever lowers the local boss, and the guild's close message ends the stage by the blood left. The
// guild module keeps the fight's state; until it exists the state lives here, reset with the stage layer.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Hook.h"
#include "core/Live.h"
#include "stage/PveDataType.h"
#include "level/battle/Module_Team.h"

namespace combat {
class MonsterCreature;
}

namespace stage {

// The guild's boss state as the stage uses it.
struct UnionBossGuild {
    bool m_bossOpen = false;         // the boss fight is open
    bool m_inUnionPve = false;       // the player is inside the boss stage
    bool m_isUnionBossTask = false;  // the running stage is the boss fight
    int32_t lastTime = 0;            // the cumulative damage last reported
    int32_t bossstate = 0;           // 1 while the boss is up
    int32_t remianblood = 0;         // the boss's remaining health on the server
    int32_t bossHP = 0;              // the boss's full health (the boss stage record)

    static UnionBossGuild& Get();
    static void Reset() { Get() = UnionBossGuild(); }
    // CsUnionBossHurt {myhurt}; bound by the guild's session (the stage's connection until then).
    static core::Hook<void(int32_t myhurt)> sendMyAttack;
};

class UnionBossFight {
public:
    static constexpr double SEND_HURT_TIME_INTERVAL = 1.0;
    using SendState = std::function<void(level::battle::PVEOverState)>;

    explicit UnionBossFight(SendState send) : m_send(std::move(send)) {}

    // Seconds of logic time; reports once more than a second has gathered, dropping what went past it.
    void OnCountDown(double deltaTime);
    void SetHurt();
    // Every monster the stage script creates: the last one is the boss.
    void AfterCreateMonster(const std::shared_ptr<combat::MonsterCreature>& monster);
    void UnionBossRealDeath() { SetHurt(); }
    // "EventBossHurtChange": the server's remaining blood lowers the boss, never raises it.
    void OnBossHurtChange();
    // "EventUnionBossClose": only inside the boss stage; the countdown stops and the result follows the blood.
    void OnUnionBossClose();
    void OnDestroy();

    double times() const { return m_times; }
    std::shared_ptr<combat::MonsterCreature> monsterBoss() const { return m_monsterBoss.get(); }

private:
    void SendByBlood() const;

    SendState m_send;
    double m_times = 0;
    // The life it was created in: a destroyed boss goes back to its pool and may come back as another monster.
    core::Ref<combat::MonsterCreature> m_monsterBoss;
};

}  // namespace stage
