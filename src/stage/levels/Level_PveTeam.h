#pragma once
// The level of a team PVE stage ("level_pveTeam"): two players play one stage in lock-step. It creates one
// creature for every member of the team room, keeps a leader whose creature is the script's player, waits for the
// whole room before the fight and before each move to the next sub-scene unit, and runs the team's frame actions
// (transport start and end, a member's revival, an early quit, a story step) inside the logic frame that carries
// them. Played alone, or once fewer than two members are online, it behaves like a single-player stage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "level/battle/Module_Team.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

// What a team level uses of the modules above the stage layer; unbound: nothing, or none.
struct PveTeamServices {
    // The story system's running story takes a step the leader reported; false when no story runs.
    static core::Hook<bool(int32_t id, int32_t index, int32_t step)> storyStep;
};

class Level_PveTeam : public Level_PVE {
public:
    using EnumTeamQuitState = level::battle::EnumTeamQuitState;
    using Module_Team = level::battle::Module_Team;
    using MemberPtr = std::shared_ptr<net::PTeamMemberInfo>;

    Level_PveTeam();

    bool canPause() const override;
    EnumPveLevelType pveLevelType() const override { return EnumPveLevelType::TeamLevel; }
    std::shared_ptr<Creature> eventPlayer() const override { return m_teamLeader; }
    bool selfIsleader() const { return m_player && m_player == m_teamLeader; }
    std::vector<std::shared_ptr<Creature>> playerSide() const override { return m_teamMembers; }
    // In lock-step a dialogue's pause begins in the frame of the script's request and ends in the frame of the
    // leader's last step, alike on every client; the story's own start, later and at each client's pace, adds
    // nothing to it.
    void OnStoryRequested(EnumStoryType type) override;
    void OnStoryStart(EnumStoryType type) override;
    // The pause that the request began ends when the dialogue cannot be shown.
    void OnStoryNotShown(EnumStoryType type) override;

    std::vector<std::string>& OnBuildPreloadAssets(std::vector<std::string>& assets) override;
    void OnCreateCreatures() override;
    bool WaitBeforeLoadingWindowClose() override;
    void OnLoadComplete() override;
    void OnLoadingWindowClose() override;
    void InitPetAI() override;
    void InitPlayerAI() override;
    void HideObjectsWhenCameraAnimation(bool visible) override;
    void AddBuffToAllPlayer(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration) override;
    void OnStageClear(const std::shared_ptr<SStageClearBehaviour>& behaviour) override;
    void OnCreatureDead(core::Event_& e) override;
    void OnTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) override;
    void OnLoadAssetsOverOnTransport() override;
    bool WaitBeforeChangeToNewScene() override;
    void OnTransportPlayer() override;
    void OnLogicPlayerTransport() override;
    void OnTransportTweenFinish() override;
    void OnDestroy() override;
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override;

    void CreateStandalonePlayer();
    void CreateTeamPlayer();
    // A test strengthening outside stage 1: attack and health times 100, full energy of 100.
    void ChangePlayerAtt();

    // Frame actions.
    void StartTransportScene(const FrameData& d);
    void OnTransportSceneOver(const FrameData& d);
    void OnMemberReborn(const FrameData& d);
    void OnMemberQuitEarlySettlement(const FrameData& d);
    void OnStoryStepChange(const FrameData& d);
    void OnMemberReborn(const MemberPtr& memberData);
    void OnMemberQuit(const MemberPtr& member, EnumTeamQuitState reason);
    void _ME(core::ModuleEventOf<Module_Team>& e);

    const std::vector<std::shared_ptr<Creature>>& teamMembers() const { return m_teamMembers; }
    const std::shared_ptr<Creature>& teamLeader() const { return m_teamLeader; }
    const std::shared_ptr<Creature>& normalMember() const { return m_normalMember; }
    bool isEnding() const { return m_isEnding; }
    bool allMemberTransportOver() const { return m_allMemberTransportOver; }

private:
    static bool Standalone();
    static bool TeamMode();
    std::shared_ptr<Creature> FindMember(uint64_t roleId) const;
    void HandOverLeader(const MemberPtr& quitter, const std::shared_ptr<Creature>& creature);
    void KillQuitter(const std::shared_ptr<Creature>& creature);
    void OnTeamStart();
    void OnTeamEnd();
    void OnRoomLostConnection();

    bool m_isEnding = false;
    std::vector<std::shared_ptr<Creature>> m_teamMembers;
    std::shared_ptr<Creature> m_teamLeader;
    std::shared_ptr<Creature> m_normalMember;
    bool m_allMemberTransportOver = false;
    std::shared_ptr<STransportSceneBehaviour> m_tempTransportSceneBehaviour;
};

}  // namespace stage
