#pragma once
// The equipment window ("window_equip"), opened from the home menu: the home scene's player seen through the
// window's character view, framed for the piece looked at by moving the level's main camera and turning the player,
// and four panels of which one shows at a time (main, detail, growable change, fashion change). Panels never call
// each other: they ask through the bag module's "EventOpenSubPanel" and "EventCameraView", which this window
// handles while it is active.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Tween.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/items/Module_Equip.h"
#include "ui/preview/UICharacter.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace combat {
class Creature;
}

namespace equipment {

class EquipMainPanel;
class IntentyEquipDetailPanel;
class ChangeIntentyEquipPanel;
class ChangeNonIntentyEquipPanel;

class Window_Equip : public ui::Window {
public:
    static constexpr const char* kName = "window_equip";
    static inline const std::array<std::string, 6> BG_NAMES{"white", "green", "blue", "purple", "golden", "orange"};
    static constexpr float kResetSeconds = 0.2f;
    static constexpr const char* kIdleState = "StateSimpleIdle";
    using PanelType = items::EnumSubEquipWindowType;

    std::shared_ptr<ui::UICharacter> uiCharacter;
    std::shared_ptr<engine::GameObject> m_middle;
    std::weak_ptr<combat::Creature> m_player;
    std::vector<std::pair<PanelType, std::shared_ptr<ui::CustomSecondPanel>>> m_panelDic;
    std::shared_ptr<engine::Camera> m_mainCamra;
    std::vector<engine::Vector3> m_cameraVectors;
    std::shared_ptr<forging::EquipDisplayAnimInfo> m_displayAnimInfo;
    std::shared_ptr<forging::EquipDisplayAnimInfo::DisplayAnimData> m_displayAnimData;
    std::shared_ptr<forging::EquipDisplayAnimInfo::DisplayStateData> m_displayStateData;
    int32_t m_delayPlayerRotId = 0, m_delayCameraAnimId = 0;
    std::shared_ptr<engine::Tween> m_playerRotTween, m_cameraAnimTween;
    bool m_init = true;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Equip, items::Module_Equip)}; }
    void PoolReset() override;

    std::shared_ptr<EquipMainPanel> m_equipMainPanel() const;
    std::shared_ptr<IntentyEquipDetailPanel> detailPanel() const;
    std::shared_ptr<ChangeIntentyEquipPanel> changePanel() const;
    std::shared_ptr<ChangeNonIntentyEquipPanel> fashionPanel() const;
    // The panel shown now (active itself), or none.
    std::shared_ptr<ui::CustomSecondPanel> ShownPanel() const;

    void OpenChangeEquipPanel(items::EquipType type);
    void OpenSubWindow(PanelType type, const std::any& param2);
    void ControlCamera(const items::PItemPtr& item, items::EquipType lastType, items::EquipType currentType);
    void ShowCameraView(const items::PItemPtr& item, items::EquipType lastType, items::EquipType currentType);
    void ResetCameraToInit();
    void StopAllEquipAnim();
    void ChangePlayerState(const std::string& state);
    void ChangePlayerState();
    void PlayPlayerRotTween();
    void PlayCameraTween();
    void _PlayPlayerRotTween();
    void _PlayCameraTween();
    void OnTweenEnd();
    void SetDetailPanelInteractable(bool enable);
    void RefreshCurrentDress();
    void OnRefreshButtonMark();
    std::shared_ptr<combat::Creature> Player();
    // The turn from one yaw to another the short way round, in degrees (0 to 180).
    static float TurnDegrees(float fromYaw, float toYaw);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;
    void OnUpdate(int32_t diff) override;

private:
    void SetLabels();
    template <class T>
    std::shared_ptr<T> PanelOf(PanelType type) const;
};

}  // namespace equipment
