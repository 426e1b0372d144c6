#pragma once
// The three star conditions of a stage task: which the player has met, and each star's reward. Filled by a held
// task (its record's stars) or by a task row and a star bit mask (the stars of the run just played).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/TaskInfo.h"
#include "ui/window/SubWindow.h"

namespace chase {

class ChaseStarPanel : public engine::Component {
    ENGINE_COMPONENT(ChaseStarPanel)
public:
    class ChaseStarPreview : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Image> greenBg, m_starActive;
        std::shared_ptr<engine::Text> m_grayDesc, m_greenDesc, m_alreadyGetText;
        std::shared_ptr<engine::GameObject> m_rewardItemObj, m_alreadyGet;
        int32_t m_index = 0;
        int32_t m_star = 1;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void RefreshStarPreview(const TaskInfo* row, bool met);
        void RefreshReward(const std::shared_ptr<TaskInfo::TaskStarReward>& reward, bool met);
    };

    ChaseStarPanel() = default;
    ChaseStarPanel(const ChaseStarPanel& o) : engine::Component(o) {}

    static constexpr std::array<const char*, 3> m_previewNams = {"one", "two", "three"};
    std::vector<std::shared_ptr<ChaseStarPreview>> m_starPreviews;
    std::vector<std::shared_ptr<engine::Image>> starInSettlement;
    bool isInited = false;

    void RefreshPanel(const ChaseTaskPtr& task, bool isInSettlement);
    void RefreshPanel(const std::shared_ptr<TaskInfo>& row, int32_t settlementStar, bool isInSettlement);
    void InitComponent(bool isInSettlement);
    void RefreshComponent(bool isInSettlement, int32_t starCount);
};

}  // namespace chase
