/*
 * Fills the emergency stage panel from one chase task and turns its buttons into paging and room
 * requests. Initialize takes the task from the window arguments, works out the card cost, fills
 * texts, boss pictures and rewards, and attaches the listeners; UnInitialize takes the listeners
 * off and empties the pictures. The stored cost and task are what EnterRoom and the button
 * callbacks read later, while the paging state comes from the scroll view alone.
 */
#include "features/chase/EmergencyItem.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "stage/StageInfo.h"
#include "ui/UIDynamicImage.h"
#include "util/Parse.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace chase {

namespace {
using ui::SetShown;
}  // namespace

// These paths carry the panel's own prefix. InitComponent and MultiLanguage search below Root with
// shorter ones, so moving a node in the layout can need a change in both places.
void EmergencyItem::Widgets(ui::WidgetBinder& b) {
    const std::string at = "emergencyPanel/emergencyItem/";
    b(stageName, at + "left/guanqia_bg/Text");
    b(stageDesc, at + "left/text_bg/Text");
    b(remainNum, at + "time_bg/Text");
    b(challengeLv, at + "middle/center/bg/Level");
    b(expendNum, at + "middle/center/bg/text");
    b(rewardParent, at + "middle/award/pre_content");
    b(view, at + "left/scrollBoss");
    b(left_btn, at + "left/left_btn");
    b(right_btn, at + "left/right_btn");
    b(fastMatch, at + "middle/btn/join_Btn");
    b(createTeam, at + "middle/btn/create_Btn");
    b(bloodCardBtn01, at + "middle/center/bg/icon");
    b(bloodCardBtn02, at + "time_bg/icon");
}

void EmergencyItem::InitComponent() {
    // The label's starting colour marks a cost that cannot be met. It has to be read here, before
    // Initialize paints over it.
    if (expendNum) notEnough = expendNum->color();
    if (Root)
        if (const auto star = Root->Find("middle/starDesc")) starPanel = star->GetOrAddComponent<ChaseStarPanel>();
}

void EmergencyItem::MultiLanguage() {
    if (!Root || !util::TextSource::Find(Module_Chase::kChaseUIText)) return;
    const std::pair<const char*, int32_t> texts[] = {{"left/bossPreview/Text", 56},
                                                     {"time_bg/text", 57},
                                                     {"middle/starDesc/tittle_left/Text", 58},
                                                     {"middle/starDesc/tittle_right", 59},
                                                     {"middle/center/tittle/Text", 60},
                                                     {"middle/center/bg/Text", 61},
                                                     {"middle/center/bg/xiaohao", 62},
                                                     {"middle/award/tittle/Text", 63},
                                                     {"middle/btn/join_Btn/Text", 64},
                                                     {"middle/btn/create_Btn/Txt", 65}};
    for (const auto& [path, row] : texts)
        util::UiTextFunctions::SetText(Root->Find(path), Module_Chase::kChaseUIText, row);
}

int32_t EmergencyItem::CardItem() {
    for (const auto& item : boot::ConfigManager::GetAll<items::PropItemInfo>())
        if (item && item->itemType == items::PropType::UseableProp &&
            item->subType == static_cast<int32_t>(items::UseablePropSubType::WantedWithBlood))
            return item->ID;
    return kDefaultCard;
}

bool EmergencyItem::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return true;
    // The pointer form of any_cast gives null instead of throwing when the argument is not exactly
    // a ChaseTaskPtr. A missing, wrong or null task ends in the return below, with no listener
    // attached.
    const auto* arg = p.empty() ? nullptr : std::any_cast<ChaseTaskPtr>(&p.front());
    task = arg ? *arg : nullptr;
    if (!task || !task->taskConfigInfo) return true;
    const auto& row = *task->taskConfigInfo;
    if (starPanel) starPanel->RefreshPanel(task, false);
    *icons = row.bossID.value_or(std::vector<int32_t>{});
    // The first run builds the data source with the callback that draws a boss; later runs keep it
    // and hand it the refilled list.
    if (!data && view)
        data = std::make_unique<ui::DataSource<int32_t>>(icons, view,
                                                         [this](const auto& node, int32_t id) { OnSetIcon(node, id); });
    else if (data) data->SetItems(icons);
    if (view) {
        view->onProgress().AddListener([this](float progress) { OnDirectionBtnState(progress); }, this,
                                       "OnDirectionBtnState");
        view->ScrollToPage(0);
        OnDirectionBtnState(0);
    }
    if (left_btn) left_btn->onClick.AddListener([this] { OnSkipIcon(true); }, this, "OnSkipIcon");
    if (right_btn) right_btn->onClick.AddListener([this] { OnSkipIcon(false); }, this, "OnSkipIcon");
    // A row without a cost costs nothing: the previous task's cost must not carry over.
    cost = 0;
    if (row.cost && !row.cost->empty()) {
        const auto& first = row.cost->front();
        // The number after the first dash is the cost: "601-3" gives 3. An entry without a dash
        // leaves the cost at 0, and entries after the first are not read.
        const auto dash = first.find('-');
        if (dash != std::string::npos) cost = util::ParseFunctions::Parse<int32_t>(first.substr(dash + 1));
    }
    util::UiTextFunctions::SetText(stageName, row.name());
    util::UiTextFunctions::SetText(stageDesc, row.desc());
    const auto equip = items::Module_Equip::instance();
    const int64_t held = equip ? equip->bloodCardNum() : 0;
    util::UiTextFunctions::SetText(remainNum, "×" + std::to_string(held));
    util::UiTextFunctions::SetText(expendNum, "×" + std::to_string(cost));
    // The cost is short when the cards held are fewer than it.
    if (expendNum) expendNum->SetColor(cost >= 0 && held < cost ? notEnough : engine::Color(0, 1, 0, 1));
    util::UiTextFunctions::SetText(challengeLv, "Lv. " + std::to_string(row.unlockLv));
    std::vector<std::shared_ptr<engine::GameObject>> cells;
    ChaseTaskItem::InitRewardItem(rewardParent, &cells);
    ChaseTaskItem::ShowRewards(&row, cells, true, true);
    if (fastMatch) fastMatch->onClick.AddListener([this] { EnterRoom(true, task); }, this, "EnterRoom");
    if (createTeam) createTeam->onClick.AddListener([this] { EnterRoom(false, task); }, this, "EnterRoom");
    const int32_t card = CardItem();
    for (const auto& b : {bloodCardBtn01, bloodCardBtn02})
        if (b)
            b->onClick.AddListener(
                [card] {
                    if (auto g = global::Module_Global::instance())
                        g->UpdateGlobalTip(static_cast<uint16_t>(card), false, true);
                },
                this, "OnCardClick");
    return true;
}

// Initialize named this as the owner of its listeners, so one call per widget takes them off. It
// adds listeners without removing earlier ones, so this belongs between two runs of it.
void EmergencyItem::RemoveListeners() {
    for (const auto& b : {left_btn, right_btn, fastMatch, createTeam, bloodCardBtn01, bloodCardBtn02})
        if (b) b->onClick.RemoveListeners(this);
    if (view) view->onProgress().RemoveListeners(this);
}

bool EmergencyItem::UnInitialize(bool hide) {
    RemoveListeners();
    // Emptied in place, which keeps the pointer the data source was given; UpdateItems follows so
    // that it works from the empty list.
    icons->clear();
    if (data) data->UpdateItems();
    return SubWindowBase::UnInitialize(hide);
}

// Counts the cards again at the click, so changes since the panel was filled are taken in. A cost
// of 3 with 2 held shows text row 55; with 3 held the room request goes out. A negative cost
// passes whatever is held, in step with the colour rule in Initialize.
void EmergencyItem::EnterRoom(bool noCreat, const ChaseTaskPtr& t) {
    const auto equip = items::Module_Equip::instance();
    const int64_t held = equip ? equip->bloodCardNum() : 0;
    if (cost < 0 || held >= cost) return Window_Chase::Services::enterRoom(noCreat, t);
    global::Module_Global::ShowMessage(Module_Chase::kChaseUIText, 55);
}

void EmergencyItem::OnSetIcon(const std::shared_ptr<engine::RectTransform>& node, int32_t monster) {
    const auto info = boot::ConfigManager::Get<stage::MonsterInfo>(monster);
    if (node && info) ui::UIDynamicImage::LoadImage(node->gameObject(), info->montserLargeIcon(), nullptr);
}

void EmergencyItem::OnSkipIcon(bool back) {
    if (!view) return;
    // Both ends are clamped: of 3 pages, back from page 0 stays at 0 and forward from page 2 stays
    // at 2. With no pages the outer max keeps last at 0 instead of -1.
    const int32_t current = view->currentPage(), last = std::max(view->pageCount() - 1, 0);
    view->ScrollToPage(back ? std::max(current - 1, 0) : std::min(current + 1, last));
}

// The progress value is ignored and the page is read from the view. Of 3 pages, the first shows
// only the right arrow, the middle both and the last only the left.
void EmergencyItem::OnDirectionBtnState(float) {
    if (!view) return;
    SetShown(left_btn, view->currentPage() > 0);
    SetShown(right_btn, view->currentPage() < view->pageCount() - 1);
}

void EmergencyItem::PoolReset() {
    cost = 0;
    task.reset();
    // Without a data source the next Initialize builds a new one, on the fresh vector made below.
    data.reset();
    icons = std::make_shared<std::vector<int32_t>>();
    starPanel.reset();
    SubWindowOf<Window_Chase>::PoolReset();
}

}  // namespace chase
