#pragma once
// One stage task cell of a task page (a held task in colour, or a locked row the page greys) and, on its own
// template, the task detail panel; its static helpers fill preview reward cells for the other campaign panels.
// A page of six cells (ChasePageItem) fills each cell from the page's rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/TaskInfo.h"
#include "features/guide/BaseRestrain.h"

namespace chase {

class ChaseStarPanel;

class ChaseTaskItem : public guide::BaseRestrain {
    ENGINE_COMPONENT(ChaseTaskItem)
public:
    using Object = std::shared_ptr<engine::GameObject>;
    using OnClick = std::function<void(const ChaseTaskPtr&)>;

    // A drop-rate rise on a stage: 1 the rate, 2 the number; the item shown, -1 for the stage's first preview.
    struct DropUp {
        int32_t type = 0;
        int32_t itemTypeId = -1;
    };
    struct Services {
        // Module_Welfare::GetCurDropUp: the drop rise running on a task; none.
        static core::Hook<std::optional<DropUp>(int32_t taskId)> curDropUp;
    };

    ChaseTaskItem() = default;
    ChaseTaskItem(const ChaseTaskItem& o) : guide::BaseRestrain(o) {}

    // ---- the cell ----
    std::shared_ptr<engine::Button> itemButton;
    Object m_chaseIcon, bossIcon, challengeParent, dropUp, rateUp, numberUp, dropItem;
    std::shared_ptr<engine::Text> m_chaseName, challengeText;
    std::vector<Object> m_chaseRewardItems;
    std::vector<std::shared_ptr<engine::Image>> stars;
    std::shared_ptr<engine::Image> accept_Image;
    int32_t chaseTaskItemId = 0;
    bool m_isInit = false;

    // ---- the detail panel ----
    std::shared_ptr<engine::Text> detail_DescriptionText, detail_taskName, fatigue_text, remainRestTime;
    Object detail_Icon, awakePanel;
    std::vector<std::shared_ptr<engine::Image>> detail_stars;
    std::shared_ptr<engine::Button> toChaseBtn, closeBtn, resetBtn;
    std::vector<Object> detail_items;
    std::shared_ptr<ChaseStarPanel> chaseStarPanel;
    bool isInited = false;

    void RefreshTaskItem(const ChaseTaskPtr& task, int32_t index, OnClick click);
    void RefreshTaskItem(const std::shared_ptr<TaskInfo>& row, int32_t index);
    void RefreshDetailPanel(const ChaseTaskPtr& task, OnClick callback);

    // Fills preview reward cells from the stage's preview list: the entries before the first -1 in a cell, the
    // entries after the last -1 in a detail list.
    static void ShowRewards(const TaskInfo* row, const std::vector<Object>& cells, bool isDetail, bool canGoto);
    static std::vector<Object> InitRewardItem(const Object& parent, std::vector<Object>* list = nullptr);
    // The display name: the row's own for emergency and team tasks, else "level-number".
    static std::string DisplayName(const TaskInfo& row, TaskType kind);
    static void SetStageIcon(const Object& target, const TaskInfo* row);

private:
    void InitComponent();
    void IniteDetailPanel();
    void RefreshDropUp(const ChaseTaskPtr& task);
};

class ChasePageItem : public engine::Component {
    ENGINE_COMPONENT(ChasePageItem)
public:
    static constexpr const char* kRootNames[] = {"level_01", "level_02", "level_03",
                                                 "level_04", "level_05", "level_06"};
    ChasePageItem() = default;
    ChasePageItem(const ChasePageItem& o) : engine::Component(o) {}

    std::vector<std::shared_ptr<engine::GameObject>> roots;
    bool isInited = false;

    void RefreshPage(const std::shared_ptr<Chase_PageItem>& page, const ChaseTaskItem::OnClick& click);
    void IniteCompent();

private:
    void _RefreshItem(const std::shared_ptr<engine::GameObject>& root, const std::shared_ptr<TaskInfo>& row,
                      int32_t index, const ChaseTaskItem::OnClick& click);
};

}  // namespace chase
