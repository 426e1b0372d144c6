/*
 * Shows the three star conditions of a task, each row in a met or an unmet look. Both RefreshPanel
 * overloads go through RefreshComponent, which builds the rows on first use and, in a settlement,
 * lights as many star images as were earned. Each row then gets its own bit of the star mask,
 * taken from the held task's record or from the mask passed in. A row picks its text and reward
 * from the config row by star number, one above its bit index.
 */
#include "features/chase/ChaseStarPanel.h"

#include <bit>

#include "boot/config/ConfigManager.h"
#include "features/chase/Module_Chase.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace chase {

namespace {
using ui::SetShown;
}  // namespace

void ChaseStarPanel::ChaseStarPreview::Widgets(ui::WidgetBinder& b) {
    b(greenBg, "Image");
    b(m_starActive, "star/starActive");
    b(m_grayDesc, "decription/greyDecription");
    b(m_greenDesc, "decription/greenDecription");
    b(m_rewardItemObj, "rewardItem");
    b(m_alreadyGet, "alreadyGet");
    b(m_alreadyGetText, "alreadyGet/Text");
}

void ChaseStarPanel::ChaseStarPreview::InitComponent() {
    util::UiTextFunctions::SetText(m_alreadyGetText, Module_Chase::kChaseUIText, 47);
}

// Both texts get the same description and only one is shown, so grey and green never appear
// together. A missing row or star detail gives an empty description and no reward.
void ChaseStarPanel::ChaseStarPreview::RefreshStarPreview(const TaskInfo* row, bool met) {
    SetPanelVisible(true);
    SetShown(m_starActive, met);
    const auto detail = row ? row->GetStarDetail(m_star) : nullptr;
    const std::string desc = detail ? detail->GetStarConditionDesc() : std::string();
    util::UiTextFunctions::SetText(m_grayDesc, desc);
    util::UiTextFunctions::SetText(m_greenDesc, desc);
    SetShown(m_grayDesc, !met);
    SetShown(m_greenDesc, met);
    RefreshReward(detail ? detail->reward : nullptr, met);
}

void ChaseStarPanel::ChaseStarPreview::RefreshReward(const std::shared_ptr<TaskInfo::TaskStarReward>& reward,
                                                     bool met) {
    SetShown(m_rewardItemObj, !met);
    SetShown(m_alreadyGet, met);
    SetShown(greenBg, met);
    // Runs after the visibility changes above because it depends on them: a met star has its
    // reward hidden, so the cell is not filled.
    if (!reward || !m_rewardItemObj || !m_rewardItemObj->activeInHierarchy()) return;
    int32_t id = 0, count = 0;
    // One cell shows one reward, chosen in the order diamond, first prop, coin. A reward of 5
    // diamonds and 100 coins shows item 2 with count 5.
    if (reward->diamond > 0) id = 2, count = reward->diamond;
    else if (reward->props && !reward->props->empty() && reward->props->front())
        id = reward->props->front()->propId, count = reward->props->front()->num;
    else if (reward->coin > 0) id = 1, count = reward->coin;
    if (const auto item = boot::ConfigManager::Get<items::PropItemInfo>(id))
        util::ItemCellFunctions::SetItemInfo(m_rewardItemObj, item.get(), 0, count, false);
}

void ChaseStarPanel::InitComponent(bool isInSettlement) {
    if (isInited) return;
    isInited = true;
    m_starPreviews.clear();
    for (int32_t i = 0; i < 3; ++i) {
        const auto node = gameObject()->Find(std::string("parent/") + m_previewNams[i]);
        if (!node) {
            // A missing row is logged and skipped, so m_starPreviews can hold fewer than three
            // entries. Refreshes therefore use the row's own m_index, not its position in the
            // list.
            core::Logger::LogError("ChaseStarPanel: no star row {0}", std::string(m_previewNams[i]));
            continue;
        }
        auto row = ui::CustomSecondPanel::Create<ChaseStarPreview>(node->transform());
        row->m_index = i;
        row->m_star = i + 1;
        row->SetPanelVisible(false);
        m_starPreviews.push_back(row);
    }
    if (!isInSettlement) return;
    if (const auto group = gameObject()->Find("starGroupActive"))
        for (const auto& child : group->children())
            if (auto image = child->GetComponent<engine::Image>()) {
                child->SetActive(false);
                starInSettlement.push_back(image);
            }
}

void ChaseStarPanel::RefreshComponent(bool isInSettlement, int32_t starCount) {
    InitComponent(isInSettlement);
    if (!isInSettlement) return;
    for (std::size_t i = 0; i < starInSettlement.size(); ++i)
        SetShown(starInSettlement[i], static_cast<int32_t>(i) < starCount);
}

void ChaseStarPanel::RefreshPanel(const ChaseTaskPtr& task, bool isInSettlement) {
    if (!task) return;
    RefreshComponent(isInSettlement, task->star());
    for (const auto& row : m_starPreviews)
        row->RefreshStarPreview(task->taskConfigInfo.get(), task->IsStarActive(row->m_index));
}

void ChaseStarPanel::RefreshPanel(const std::shared_ptr<TaskInfo>& row, int32_t settlementStar, bool isInSettlement) {
    // Settlement stars light from the left by count, while the rows below read single bits. Mask 5
    // lights the first two images, but marks the first and third conditions as met.
    RefreshComponent(isInSettlement, std::popcount(static_cast<uint32_t>(settlementStar) & 7u));
    if (!row) return;
    for (const auto& preview : m_starPreviews)
        preview->RefreshStarPreview(row.get(), (settlementStar >> preview->m_index) & 1);
}

}  // namespace chase
