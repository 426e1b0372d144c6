#pragma once
// The home scene: the town hub where the own character stands beside the main menu. It owns the scene's cameras
// and stages and switches between the five camera set-ups (main menu, pet summon, awakening, PVP, ranking); it keeps
// the characters the scene shows (the own character, the town NPC, the pet of the pet screens and the fighting pet
// that follows the character), lines them up when a window asks, and shows the main menu once the scene is in.
// Windows drive it through the home module's events and the operations below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "core/Vector.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Routine.h"
#include "features/home/HomeIcons.h"
#include "level/Level.h"

namespace combat {
class Creature;
}
namespace core {
class Event_;
}
namespace pet {
class PetInfo;
}
namespace view {
class Effect;
}
namespace story {
class Module_Story;
}

namespace home {

class Level_Home : public level::Level {
public:
    static constexpr const char* kName = "level_home";
    static constexpr const char* AnimatorParam_CloseToEgg = "CloseToEgg";
    static constexpr const char* AnimatorParam_CloseToNpc = "CloseToNpc";
    static constexpr const char* AnimatorParam_Summon = "forword";
    static constexpr const char* AnimatorParam_Camera_Summon = "SummonForword";
    // Layers 8, 9 and 11: the characters the PVP and rank cameras must see.
    static constexpr int32_t kCharacterLayers = 0xB00;

    std::shared_ptr<engine::Animator> cameraAnimator, eggAnimator;
    std::shared_ptr<engine::GameObject> eggRoot;
    std::shared_ptr<engine::Camera> petCamera, awakeCamera, pvpCamera, rankCamera;
    engine::Vector3 petCameraPos, petCameraRotation;
    std::shared_ptr<engine::GameObject> summonEffect, petObjects, awakeRoot, _mainScence, pvpScence, rankScence;
    int32_t autoSummon = 0;

    const std::shared_ptr<combat::Creature>& master() const { return m_master; }
    const std::shared_ptr<combat::Creature>& npc() const { return m_npc; }
    const std::shared_ptr<combat::Creature>& fightingPet() const { return m_fightingPet; }
    const std::shared_ptr<view::Effect>& lockEffect() const { return m_lockEffect; }
    // The shown pet's scene object; none when it is gone.
    std::shared_ptr<engine::GameObject> pet() const;
    core::Vector3_ originMasterPos() const { return m_originMasterPos; }
    core::Vector3_ recordMasterPos() const { return m_recordMasterPos; }
    bool duringTheatryStory() const { return m_duringTheatryStory; }
    CameraShowType cameraShowType() const { return m_showType; }

    void SwitchCameraByType(CameraShowType showType);
    bool HasOtherCameraShow() const;
    void CreatePet(const std::shared_ptr<pet::PetInfo>& rPet, bool playUnlockEffect);
    void CreateFightingPet(const std::shared_ptr<pet::PetInfo>& rPet);
    void PetTranslateTo(const std::string& fightAction);
    void DestroyFightPet();
    void ToggleFightPet(bool show);
    void StopLoadPet();
    void PlayEffect(const std::shared_ptr<engine::GameObject>& t);
    bool loadingPet() const { return m_petLoading; }

    // Event handlers (the home module's events and the video settings).
    void OnVideoSettingsChanged();
    void OnSwitchCameraToSummon(core::Event_& e);
    void OnNpcLoad(core::Event_& e);
    void OnCloseSubWindow();
    void OnSetPosition(core::Event_& e);
    void OnRevertPosition();
    // A theatre story keeps the home's main camera off while it plays.
    void _ME(core::ModuleEventOf<story::Module_Story>& e);
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override;
    // The egg presentation of a pet summon: the UI held while an egg opens, released at its end.
    void OnSummonSuccess();
    // The longest the presentation holds the UI, in seconds of real time.
    static constexpr float kSummonTimeout = 10.0f;
    // A tap on an egg: the pet module hears "EggClick" with the summon count; the automatic count starts again.
    void OnEggClick(const std::shared_ptr<engine::GameObject>& egg, int32_t rTimes);
    // A tap on the floor: the pet camera leaves the egg or the NPC, who sits down again.
    void OnPlaneClick(const std::shared_ptr<engine::GameObject>& plane);
    // Once the camera has come close to the eggs, the automatic summon (the "EggClick" of `autoSummon`).
    engine::RoutineHandle WaitToAutoSummon();

    void OnInitialized() override;
    std::vector<std::string> BuildPreloadAssets() override;
    void CreateEnvironments() override;
    bool WaitBeforeLoadComplete() override;
    void OnLoadComplete() override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    void OnMasterAssets(bool ok);
    void StartPetLoad(const std::shared_ptr<pet::PetInfo>& rPet, int32_t way, bool fighting, bool playUnlockEffect);
    void OnPetAssets(const std::shared_ptr<pet::PetInfo>& rPet, bool fighting, bool playUnlockEffect);
    // The unlock effect on an owned pet (when asked), the lock effect, kept, on one the player does not own.
    void PlayPetEffect(const std::shared_ptr<pet::PetInfo>& rPet, bool playUnlockEffect);

    std::shared_ptr<combat::Creature> m_master, m_npc, m_pet, m_fightingPet;
    std::shared_ptr<view::Effect> m_lockEffect;
    core::Vector3_ m_originMasterPos, m_originPetPos, m_recordMasterPos;
    bool m_duringTheatryStory = false;
    CameraShowType m_showType = CameraShowType::Home;
    std::vector<std::string> m_masterAssets, m_petAssets;
    engine::RoutineHandle m_loadCoroutine;
    bool m_petLoading = false;
    int32_t m_petLoadGeneration = 0;  // a stopped load's completion is not the current one's
};

}  // namespace home
