#pragma once
// The sweep tab of the stage preparation window: a won stage cleared without playing, once or five times, each
// sweep paid with a sweep ticket, the stage's fatigue and, for a hard stage, a daily try. The rewards of each
// sweep are revealed one row at a time, with the progress towards a tracked target material.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/player/Module_Player.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"

namespace net {
struct PReward;
struct PItem2;
}  // namespace net

namespace player {
class SubWindow_LevelUp;
}

namespace chase {

class Window_Assist;

class AssistWindow_MoppingUp : public ui::SubWindowOf<Window_Assist> {
public:
    static constexpr int32_t SingleMoppingUpMax = 5;
    static constexpr int32_t kSweepText = 258, kSweepErrors = 9605;

    struct Entry {
        bool isNew = false;
        int32_t getCount = 0;
        int32_t nowMatrialCount = 0;
        std::shared_ptr<net::PReward> reward;
        int32_t targetMatrialCount = 0;
        int32_t targetItem = 0;  // 0: no target tracked
        int32_t times = 0;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    ChaseTaskPtr task;
    std::deque<std::shared_ptr<net::PReward>> waitList;
    std::shared_ptr<ui::ScrollView> resultList;
    std::unique_ptr<ui::DataSource<EntryPtr>> data;
    std::shared_ptr<std::vector<EntryPtr>> entries = std::make_shared<std::vector<EntryPtr>>();
    std::shared_ptr<engine::Text> fatigueText, ticketText;
    std::shared_ptr<engine::Button> onceBtn, fiveBtn, buyBtn, ticketIcon;
    bool revealing = false;
    std::shared_ptr<player::SubWindow_LevelUp> levelUpWindow;  // the level-up popup over the window's "upLvPanel"

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Chase>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(AssistWindow_MoppingUp, Module_Chase), UI_ME(AssistWindow_MoppingUp, player::Module_Player)};
    }

    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void ClearRecord();
    void RefreshMatrial();
    void EnableExcuteButton(bool rEnable);
    void SweepOnce();
    void SweepFive();
    void PoolReset() override;

protected:
    void MultiLanguage() override;

private:
    void OnReply(const net::ScChaseMoppingUp& reply);
    void Reveal();
    void ShowLevelUp();
    void OnSetRow(const std::shared_ptr<engine::RectTransform>& node, const EntryPtr& entry);
    bool Failed(MoppingUpException e);
};

// One result row: the sweep's items, experience and gold, its number, and the target material's progress.
class MoppingUpItemTemplete : public engine::Component {
    ENGINE_COMPONENT(MoppingUpItemTemplete)
public:
    MoppingUpItemTemplete() = default;
    MoppingUpItemTemplete(const MoppingUpItemTemplete& o) : engine::Component(o) {}

    std::shared_ptr<ui::ScrollView> rewardList;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PItem2>>> items;
    std::shared_ptr<engine::Text> expText, goldText, progressText, timesText;
    std::shared_ptr<engine::GameObject> target, targetItem;
    bool inited = false;

    void Init(const AssistWindow_MoppingUp::Entry& data);
};

}  // namespace chase
