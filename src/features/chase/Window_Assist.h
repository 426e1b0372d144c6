/*
 * Lays out the window as an outer shell with sub windows that are bound to it through SubWindowOf.
 * The shell keeps the stage, the stars, the rewards and the tab toggles, and the sub windows keep
 * only the widgets and data of their own panel. Partner events from Module_Assist go to the
 * selection tab, while stage events from Module_Chase go to the shell. Each scrolling list pairs a
 * shared vector with a DataSource that is created later, so the source pointers start out null.
 */
#pragma once
// The stage preparation window: a campaign stage's name, picture, stars, fatigue cost, preview rewards and tries,
// with two tabs, the assist partner choice (from which the stage starts, the chosen partner riding with the start
// request) and the sweep of a won stage, and a side panel that sells more daily tries of a hard stage.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Assist.h"
#include "features/chase/Module_Chase.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace net {
// A forward declaration is enough, because this header only names the type inside a shared_ptr
// return value.
struct PAssistInfo;
}

namespace chase {

class ChaseStarPanel;
class Window_Assist;

class AssistWindow_Select : public ui::SubWindowOf<Window_Assist> {
public:
    using Member = std::shared_ptr<AssistMemberInfo>;
    Member _current;
    std::shared_ptr<ui::ScrollView> listView;
    std::shared_ptr<engine::ToggleGroup> toggleGroup;
    std::shared_ptr<engine::Button> startBtn;
    std::unique_ptr<ui::DataSource<Member>> dataSource;
    // Allocated together with the object, so the list starts empty instead of null, before any
    // partner has arrived.
    std::shared_ptr<std::vector<Member>> members = std::make_shared<std::vector<Member>>();

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Assist>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(AssistWindow_Select, Module_Assist)}; }

    bool Initialize(const ui::WindowArgs& p = {}) override;
    ChaseTaskPtr ChaseTask() const;
    Member Current() const;
    void RefreshList();
    void OnStart();
    void PoolReset() override;

protected:
    void MultiLanguage() override;

private:
    void OnSetRow(const std::shared_ptr<engine::RectTransform>& node, const Member& member);
};

class AssistWindow_BuyTimes : public ui::SubWindowOf<Window_Assist> {
public:
    // The panel keeps its own reference to the stage, separate from the one in Window_Assist, so
    // each has to be set and released on its own.
    ChaseTaskPtr _chaseTask;
    std::shared_ptr<engine::Text> tip, dayCount, costText;
    std::shared_ptr<engine::Image> costIcon;
    std::shared_ptr<engine::Button> sureBtn;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void PoolReset() override;
};

// Declared only by name: the shell hands it out through a shared_ptr, and code that calls into it
// needs the full definition.
class AssistWindow_MoppingUp;

class Window_Assist : public ui::Window {
public:
    static constexpr const char* kName = "window_assist";
    static constexpr int32_t kAssistText = 259;
    // The numbers are fixed explicitly, with selection at 0 and sweep at 1, so code that turns
    // them into integers depends on this order.
    enum class SubWindowType : int32_t { SelectWindow = 0, SweepWindow = 1 };

    ChaseTaskPtr chaseTask;
    std::shared_ptr<ChaseStarPanel> _chaseStar;
    std::array<std::shared_ptr<engine::GameObject>, 3> _stars;
    std::shared_ptr<AssistWindow_BuyTimes> _buyTimesWindow;
    std::unique_ptr<ui::WindowGroup> _windowGroup;
    std::shared_ptr<std::vector<int32_t>> rewards = std::make_shared<std::vector<int32_t>>();
    std::unique_ptr<ui::DataSource<int32_t>> rewardData;

    std::shared_ptr<engine::GameObject> starRoot, mapImg, newInfo, invitePanel, sweepPanel, buyRoot, remainParent;
    std::shared_ptr<engine::Text> stageName, costLabel, remainCount, stageDesc;
    std::shared_ptr<engine::Button> resetBtn, chatBtn;
    std::shared_ptr<ui::ScrollView> rewardList;
    std::shared_ptr<engine::ToggleGroup> tabs;
    std::shared_ptr<engine::Toggle> selectToggle, sweepToggle;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Chase>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Assist, Module_Chase)}; }

    std::shared_ptr<net::PAssistInfo> CurrentAssistInfo() const;
    void RefreshPayPanel(const ChaseTaskPtr& rTask);
    void RefreshTries();
    std::shared_ptr<AssistWindow_Select> selectPanel() const;
    std::shared_ptr<AssistWindow_MoppingUp> sweepPanelWindow() const;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
    void PoolReset() override;

private:
    void RefreshStage();
    // Relies on a shared_ptr already owning the window, so it can't be used in the constructor.
    // The cast is unchecked and holds because the object is a Window_Assist.
    std::shared_ptr<Window_Assist> self() { return std::static_pointer_cast<Window_Assist>(shared_from_this()); }
};

}  // namespace chase
