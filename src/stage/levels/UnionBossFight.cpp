/*
 * Turns the player's cumulative damage into increments for the server and keeps the local boss in
 * step with the shared blood. UnionBossFight holds the timer and the boss reference, while one
 * process-wide UnionBossGuild record gates the countdown and supplies the blood. Creating the
 * monster opens the fight when the guild's task is running; otherwise it reports a result at once,
 * by the same choice the close message uses.
 */
#include "stage/levels/UnionBossFight.h"

#include "combat/monster/MonsterCreature.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"

namespace stage {

core::Hook<void(int32_t myhurt)> UnionBossGuild::sendMyAttack{"UnionBossGuild::sendMyAttack"};

UnionBossGuild& UnionBossGuild::Get() {
    static UnionBossGuild guild;
    return guild;
}

void UnionBossFight::OnCountDown(double deltaTime) {
    if (!UnionBossGuild::Get().m_bossOpen) return;
    m_times += deltaTime;
    // Frames of 0.4 s reach 1.2 on the third, which triggers the report and restarts the sum at 0.
    if (m_times > SEND_HURT_TIME_INTERVAL) SetHurt();
}

void UnionBossFight::SetHurt() {
    m_times = 0;
    auto pve = Module_PVE::instance();
    // Truncated toward zero, as the float total was.
    const auto total = static_cast<int32_t>(pve ? pve->GetPveGameData(EnumPVEDataType::Attack) : 0.0f);
    auto& guild = UnionBossGuild::Get();
    // A total of 250 after a reported 180 sends 70. A total that fell sends nothing but still
    // becomes the new base.
    const int32_t delta = total - guild.lastTime;
    guild.lastTime = total;
    if (delta >= 1) UnionBossGuild::sendMyAttack(delta);
}

void UnionBossFight::SendByBlood() const {
    if (m_send)
        m_send(UnionBossGuild::Get().remianblood < 1 ? level::battle::PVEOverState::Success
                                                     : level::battle::PVEOverState::GameOver);
}

void UnionBossFight::AfterCreateMonster(const std::shared_ptr<combat::MonsterCreature>& monster) {
    m_times = 0;
    m_monsterBoss = core::Ref<combat::MonsterCreature>(monster);
    auto& guild = UnionBossGuild::Get();
    guild.m_inUnionPve = true;
    if (guild.m_isUnionBossTask && guild.bossstate == 1) {
        guild.m_bossOpen = true;
        if (monster) {
            monster->maxHealth(guild.bossHP);
            monster->health(guild.remianblood);
        }
    } else {
        SendByBlood();
    }
}

void UnionBossFight::OnBossHurtChange() {
    auto boss = m_monsterBoss.get();
    if (!boss || boss->health() < 1) return;
    const int32_t blood = UnionBossGuild::Get().remianblood;
    if (blood < boss->health()) boss->health(blood);
}

void UnionBossFight::OnUnionBossClose() {
    if (!UnionBossGuild::Get().m_inUnionPve) return;
    if (auto e = Module_PVEEvent::instance()) e->pauseCountDown = true;
    m_times = 0;
    SendByBlood();
}

void UnionBossFight::OnDestroy() {
    UnionBossGuild::Get().m_bossOpen = false;
    m_times = 0;
}

}  // namespace stage
