#pragma once
// The settings window ("window_settings"): the player edits copies of the video, audio and input settings, one page
// each; volumes and the touch sensitivity are heard and felt while their sliders move, everything else only when the
// page is saved, which applies and stores that one page. Opened with one argument: 0 from the system window, 1 from
// a fight (which pauses the game, except in player-versus-player levels, and offers to leave the fight).
//
// Pages: 0 video, 1 audio, 2 the stage's star conditions (from a fight in a campaign stage), 3 the weapon's combos
// (from a fight), 4 input.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/math/Vector.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "settings/ComboInputInfo.h"
#include "settings/SettingsRecords.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace settings {

class Window_Settings : public ui::Window {
public:
    static constexpr const char* kName = "window_settings";

    // What the window uses of the fight, the levels and the global overlay; unbound: not in a fight of any kind,
    // leaving always allowed, no overlay.
    struct Services {
        static core::Hook<engine::Vector2()> touchSensitivityRange;  // CombatConfig::stouchSensitivityRange
        static core::Hook<bool()> campaignStage;                     // the reopen panel is the campaign's
        static core::Hook<bool()> trainingLevel;
        static core::Hook<bool()> pvpLevel;
        static core::Hook<int32_t()> pveStageId;
        // The campaign task lets the player leave (guide skipped, a stage that allows it, or the task finished).
        static core::Hook<bool()> leavingAllowed;
        // Leaving the fight: the stage reported over and the level left (home, the open field or the labyrinth).
        static core::Hook<void()> leaveFight;
        // Module_Global::ShowMessageNextFrame(text, index, default duration).
        static core::Hook<void(int32_t text, int32_t index)> showMessage;
        // The global overlay: its show state, restoring it, its layer index, showing it (top-right bar or not).
        static core::Hook<int32_t()> overlayState;
        static core::Hook<void(int32_t state)> restoreOverlay;
        static core::Hook<void(int32_t layer)> overlayLayer;
        static core::Hook<void(bool topRightBar)> showOverlay;
        // The star condition i (0..2) of the last started campaign task (or the team-stage task): its statistic type,
        // target and description; none without one.
        struct StarCondition {
            int32_t type = 0;
            int32_t value = 0;
            std::string description;
        };
        static core::Hook<std::optional<StarCondition>(int32_t index)> chaseCondition;
        // The running stage's statistic of a type (EnumPVEDataType).
        static core::Hook<float(int32_t type)> stageStatistic;
        // The local player creature's weapon item ID (none without a player) and an item's name.
        static core::Hook<std::optional<int32_t>()> playerWeapon;
        static core::Hook<std::string(int32_t itemId)> itemName;
    };

    // One star-condition row of the stage page.
    class ChaseConditionItem : public ui::CustomSecondPanel {
    public:
        enum EnumPVEDataType : int32_t {
            Health = 0,
            Rage,
            Combo,
            BeHitedTimes,
            GameTime,
            UltimateTimes,
            ExecutionTimes,
            Attack,
            Count
        };
        // The statistics for which less is better.
        static constexpr EnumPVEDataType CHECK_LESS_VALUE[] = {BeHitedTimes, GameTime};

        std::shared_ptr<engine::GameObject> m_completeObj, m_uncompleteObj;
        std::shared_ptr<engine::Text> m_descriptionText, m_processText;
        int32_t type = Health;
        int32_t tarValue = 0;
        bool complete = false;

        void Widgets(ui::WidgetBinder& b) override {
            b(m_completeObj, "frame_complete");
            b(m_uncompleteObj, "frame_uncomplete");
            b(m_descriptionText, "content_txt");
            b(m_processText, "frame_uncomplete/progress");
        }
        void SetPreviewCondition(const std::optional<Services::StarCondition>& condition);
        void Refresh();
        bool IsComplete(float value) const;
    };

    // A set of toggles of which one is on, joined in the layout's toggle group (which turns the others off): reports
    // the toggle that turned on.
    struct ToggleChoice {
        std::vector<std::shared_ptr<engine::Toggle>> toggles;  // the children of the group object, by name
        std::function<void(engine::Toggle&)> onOn;
        void Bind(const std::shared_ptr<engine::GameObject>& group);
        void TurnOn(const std::string& name);
        std::shared_ptr<engine::Toggle> Find(const std::string& name) const;
    };

    std::shared_ptr<engine::Button> m_btnReset, m_btnSave, m_btnBack, m_btnQuit;
    int32_t m_actived = 0;
    int32_t m_globalLayerState = -1;
    bool m_fromSystem = false;
    bool m_fromCombat = false;
    bool m_lock = false;
    std::shared_ptr<engine::RectTransform> m_marker;
    engine::Vector2 m_markerPos;
    std::vector<std::pair<std::shared_ptr<engine::GameObject>, std::shared_ptr<engine::GameObject>>>
        m_tabs;  // menu toggle, panel
    VideoSettings m_current;
    AudioSettings m_currentAudio;
    InputSettings m_currentInput;
    ToggleChoice m_menu, m_quality, m_fps, m_msaa, m_effect, m_movementType;
    std::shared_ptr<engine::Toggle> m_postEffect, m_hdr, m_dof, m_hd;
    std::shared_ptr<engine::Slider> m_volume, m_bgmVolume, m_voiceVolume, m_soundVolume, m_touchSensitivity;
    std::vector<std::string> m_childNames{"condition_01", "condition_02", "condition_03"};
    std::vector<std::shared_ptr<ChaseConditionItem>> m_conditionItems;
    std::shared_ptr<engine::Transform> m_conditionTrans;
    bool m_conditionInitialized = false;
    bool m_comboInitialized = false;
    std::vector<std::shared_ptr<engine::Image>> m_comboIcons;  // input codes 0..9

    void Widgets(ui::WidgetBinder& b) override;

    void OnMenuChanged(engine::Toggle& toggle);
    void OnBtnQuit();
    void OnBtnSave();
    void Reset();
    void UpdateTabs();
    void UpdateTexts();
    void SetCurrent(const VideoSettings& settings, bool force);
    void SetCurrentAudio(const AudioSettings& settings, bool force);
    void SetCurrentInput(const InputSettings& settings, bool force);
    void CheckPresetType();
    void CheckBtnSave();
    void UpdateConditionPanel();
    void UpdateComboPanel();
    void OnReturn() override;

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void InitializePanels();
    void SetSingleComboSpell(const std::shared_ptr<engine::GameObject>& row, const ComboInputInfo::SpellGroup& group);
    void SetText(int32_t table, const std::string& path, int32_t row);
    bool InFightOutsidePvp() const { return m_fromCombat && !Services::pvpLevel(); }
};

}  // namespace settings
