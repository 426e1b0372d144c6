#pragma once
// The full-screen dialogue player: a dialogue box with the speaker's name, the line revealed letter by letter and
// an optional player portrait, in front of a small stage of NPC characters, models and a mask seen by the story's
// NPC camera. Steps go on by a click on the mask, by themselves in fast forward, or by the leader's relayed step
// in team stages. A step can fade a black panel, grant items, open a window and wait for it; the story can end on
// a dialogue-answer choice. DataTheatry is the same player with its characters standing in the scene itself.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/story/BaseStory.h"

namespace engine {
class Camera;
class Image;
class Material;
class Mesh;
class RawImage;
class Transform;
}  // namespace engine
namespace combat {
class Creature;
}
namespace ui {
class ShowCreatureInfo;
class Window;
}  // namespace ui

namespace story {

enum class EnumTheatreNpcLeaveType : int32_t { LeaveToRight = -2, LeaveToLeft = -1, DispearImme = 0 };

// One character on the theatre stage.
class TheatreStoryNpc {
public:
    int32_t currentPosId = 0;
    std::shared_ptr<combat::Creature> npcCreature;
    std::shared_ptr<const StoryNpc> npcInfo;
    EnumTheatreNpcLeaveType leaveDir = EnumTheatreNpcLeaveType::DispearImme;
    std::vector<std::pair<std::shared_ptr<engine::Material>, int>> m_npcMats;

    TheatreStoryNpc(int32_t posId, std::shared_ptr<combat::Creature> creature, std::shared_ptr<const StoryNpc> info);
    std::shared_ptr<engine::Transform> cretureTrans() const;
    std::shared_ptr<engine::GameObject> m_modelObj() const;
    void InitAllMaterial();
    // A negative queue gives every material its recorded queue back.
    void SetRenderQueue(int queue);
    void SetNpcPosition();
    void ChangePosition(int32_t posId);
    void PlayIdleAnim();
    void PlayAnimaton(const std::string& state);
    void DoEnterAnimation();
    void DoLeaveAnimation();
    bool visible() const;
};

class TheatreStory : public BaseStory {
    ENGINE_COMPONENT(TheatreStory)
public:
    static constexpr float ROOT_POSITION = -1000.0f;
    static constexpr int32_t MAX_DISPLAY_PROP_COUNT = 3;
    static constexpr int32_t kMaskPointIndex = 100;
    static constexpr int kStageLayer = 14;

    TheatreStory() = default;
    TheatreStory(const TheatreStory& o) : BaseStory(o) {}

    // The windows a step may open by name; any other name in config is refused.
    static bool IsOpenableWindow(const std::string& name);

    // --- clicks and step ends ---
    void OnContextBgClick();
    void OnChangeToStoryStep();
    void ChangeTeamStoryStep();
    void OnDialogEnd();
    void OpenWindow();
    void OnConfirmClick();
    void CheckAutoNextDialog();
    void CheckOpenAnswer();

    // --- layout ---
    void SetMaskColor();
    void SetStoryContextTexture();
    void ShowBlackMask();
    void HandleDialogBg();
    void ShowProp();
    void CreateProp(int32_t count);
    void SetDefalutBg();
    virtual void SetBackground();

    // --- the stage ---
    void LoadAllShowCreatureInfoData();
    void CreateNpcRoot();
    void CreateMask();
    void InitRenderCamera();
    void CreateBackground();
    void HandleCreateNpc();
    void HandleHideNpc();
    void HandleShowNpc();
    void HandleHighLightNpc();
    void HandlePlayNpcState();
    void HandleNpcName();
    void HandleNpcLeave();
    void CreateModel();
    void SetModelPos();
    void SetCameraPos();
    std::shared_ptr<TheatreStoryNpc> GetTargetNpc(int32_t id) const;
    std::vector<std::shared_ptr<TheatreStoryNpc>> GetLeaveNpcList();
    static bool IsNeedLeave(int32_t pos) { return pos == -1 || pos == -2; }
    static bool IsNeedHide(int32_t pos) { return pos == -3; }
    bool HadLoadedSameNameModel(const std::string& name) const;
    void DestroyBackground();
    void DestoryNpc();
    void DestoryModels();
    void SetMainCameraEnable(bool enable);
    // In the home, another of its cameras is showing: the main camera is left as it is.
    static bool HasAnyHomeCameraEnable();
    void RestAllTheatreData();
    void HandleNpcResetToIdle();

    // --- read by tests and the team level ---
    const std::shared_ptr<engine::GameObject>& npcRoot() const { return m_npcRoot; }
    const std::shared_ptr<engine::GameObject>& theatreMask() const { return m_theatreMask; }
    const std::vector<std::shared_ptr<TheatreStoryNpc>>& npcList() const { return m_npcList; }
    const std::vector<std::pair<std::shared_ptr<engine::GameObject>, int32_t>>& models() const { return m_modelTrans; }
    const std::shared_ptr<engine::Text>& nameText() const { return m_nameText; }
    const std::shared_ptr<engine::Text>& contentText() const { return m_contentText; }
    const std::shared_ptr<engine::GameObject>& arrow() const { return m_arrowTrans; }
    const std::shared_ptr<engine::GameObject>& propParent() const { return m_propParent; }
    const std::shared_ptr<engine::GameObject>& maskPanel() const { return m_maskPanel; }
    const std::shared_ptr<engine::CanvasGroup>& maskGroup() const { return m_maskGroup; }
    const std::shared_ptr<engine::GameObject>& dialog() const { return m_dialog; }
    const std::shared_ptr<engine::Button>& maskButton() const { return m_maskBg; }
    int32_t openAnswerId() const { return m_openAnserId; }
    std::size_t propCellCount() const { return m_propItems.size(); }
    bool waitingForWindow() const { return m_waitingWindow; }
    const std::string& currentBack() const { return m_currentBack; }
    const std::shared_ptr<engine::Mesh>& backgroundQuad() const { return m_backgroundQuad; }
    const std::shared_ptr<engine::GameObject>& background() const { return m_backRender; }

    // --- overrides ---
    void InitComponent() override;
    void AddEvent() override;
    void ResetPerStoryItem() override;
    void OnUpdatePerStoryFail() override;
    void OnUpdatePerStorySuccess() override;
    void CheckCanChangeToNext() override;
    void HandleDelayContext() override;
    void OnOpenStory() override;
    void OnUIFadeInComplete() override;
    void OnCloseStory() override;
    void SwitchFastForward() override;
    void OnPlayUIEffect(const std::shared_ptr<engine::GameObject>& effect) override;
    void OnRecvFrameData(EnumContextStep changeToStep) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateBackgroundQuad(bool force);
    void AfterWindowBack(std::size_t token);
    void OnVideoSettingsChanged(core::Event_& e);

    std::shared_ptr<engine::GameObject> m_rolePanel, m_blurMask, m_maskPanel, m_dialog;
    std::shared_ptr<engine::CanvasGroup> m_maskGroup, m_storyDialogCg;
    std::shared_ptr<engine::Button> m_maskBg;
    std::shared_ptr<engine::Text> m_nameText, m_contentText;
    std::shared_ptr<engine::GameObject> m_arrowTrans, m_propParent, m_propPreafab, m_contentBg, m_playerImg;
    std::vector<std::shared_ptr<engine::GameObject>> m_propItems;
    int32_t m_openAnserId = 0;
    std::shared_ptr<engine::Tween> m_maskTween;

    std::shared_ptr<engine::GameObject> m_backRender;
    std::shared_ptr<engine::Mesh> m_backgroundQuad;
    std::shared_ptr<engine::Material> m_backgroundMaterial;
    std::string m_currentBack;
    std::vector<std::pair<std::shared_ptr<engine::GameObject>, int32_t>> m_modelTrans;
    std::shared_ptr<const ui::ShowCreatureInfo> m_npcPointInfo, m_cameraPointInfo, m_modelPointInfo;
    std::shared_ptr<engine::GameObject> m_npcRoot;
    std::shared_ptr<engine::GameObject> m_npcCameraTrans;
    std::shared_ptr<engine::Camera> m_renderCamera;
    std::vector<std::shared_ptr<TheatreStoryNpc>> m_npcList;
    std::shared_ptr<engine::GameObject> m_theatreMask;
    std::shared_ptr<engine::Material> m_theatryMaskMat;
    float m_cameraFarClip = -1, m_cameraFoV = -1, m_cameraSize = -1;
    bool m_waitingWindow = false;
    std::size_t m_windowToken = 0;
    std::weak_ptr<ui::Window> m_openedWindow;
};

class DataTheatry : public TheatreStory {
    ENGINE_COMPONENT(DataTheatry)
public:
    DataTheatry() = default;
    DataTheatry(const DataTheatry& o) : TheatreStory(o) {}
    void OnOpenStory() override;
    void SetBackground() override;
};

}  // namespace story
