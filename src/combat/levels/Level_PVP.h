#pragma once
// The level of a PVP room battle. Every room player is created from the match records with its logic update off;
// the room start switches them on and begins the preparation with a camera move. The first death, or the
// time-out, reports every player's health to the room (CsRoomOver); the room's answer (ScRoomOver, through the
// PVP session) decides victory or defeat, entered once the kill's slow motion has run out. A match against a
// robot runs the robot through the AI module.
#include <memory>
#include <vector>

#include "combat/levels/Level_Battle.h"
#include "core/ModuleEvent.h"

namespace level::battle {
class Module_PVP;
}

namespace combat {

class Level_PVP : public Level_Battle {
public:
    // The match text that the wait for the settlement shows.
    static constexpr int32_t kWaitRewardText = 41;

    const std::vector<std::shared_ptr<Creature>>& players() const { return m_players; }
    bool isEnding() const { return m_isEnding; }

    void OnDestroy() override;
    bool WaitBeforeLoadingWindowClose() override;
    void OnLoadingWindowClose() override;
    int32_t timeLimit() const override;
    std::vector<std::string>& OnBuildPreloadAssets(std::vector<std::string>& assets) override;
    void OnCreateCreatures() override;
    void OnBattleTimerEnd() override;
    bool WaitEndState() override;
    void OnEnterState(int32_t oldMask, BattleStates state) override;
    void OnPrepareStateUpdate(int32_t diff) override;
    void OnSlowMotionStateUpdate(int32_t diff) override;
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override;
    void PoolReset() override;

    void OnCreatureDead(core::Event_& e);
    void SendBattleEnd();
    void _ME(core::ModuleEventOf<level::battle::Module_PVP>& e);

private:
    void EnterResult();

    std::vector<std::shared_ptr<Creature>> m_players;
    bool m_isEnding = false;
    bool m_lockedUI = false;
};

}  // namespace combat
