#pragma once
// The campaign window's panel of one emergency stage: a team stage that costs entry cards. It shows the stage,
// its bosses by page, its star conditions and rewards, the level needed, the card cost against the cards held,
// and joins a team room by quick match or makes one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/SubWindow.h"

namespace chase {

class ChaseStarPanel;
class Window_Chase;

class EmergencyItem : public ui::SubWindowOf<Window_Chase> {
public:
    static constexpr int32_t kDefaultCard = 601;

    int32_t cost = 0;
    std::shared_ptr<engine::Text> stageName, stageDesc, remainNum, challengeLv, expendNum;
    engine::Color notEnough;
    std::shared_ptr<ChaseStarPanel> starPanel;
    std::shared_ptr<engine::GameObject> rewardParent;
    std::shared_ptr<ui::ScrollView> view;
    std::unique_ptr<ui::DataSource<int32_t>> data;
    std::shared_ptr<std::vector<int32_t>> icons = std::make_shared<std::vector<int32_t>>();
    std::shared_ptr<engine::Button> left_btn, right_btn, fastMatch, createTeam, bloodCardBtn01, bloodCardBtn02;
    ChaseTaskPtr task;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void EnterRoom(bool noCreat, const ChaseTaskPtr& task);
    void OnSkipIcon(bool back);
    void OnDirectionBtnState(float progress);
    // The entry card: the first useable prop of sub-type 1, else 601.
    static int32_t CardItem();
    void PoolReset() override;

protected:
    void InitComponent() override;
    void MultiLanguage() override;

private:
    void OnSetIcon(const std::shared_ptr<engine::RectTransform>& node, int32_t monster);
    void RemoveListeners();
};

}  // namespace chase
