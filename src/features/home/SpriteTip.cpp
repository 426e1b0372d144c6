/*
 * Fills and refreshes the pet copy task's panel from the home module's LocalPetInfo and
 * PetTaskopen. SetInfo is the entry: it looks up the widgets with Get, then picks the closed side
 * (CloseInfo) or the open side (OpenInfo). Both sides write into the members that Get found, so
 * Get has to run before either of them. The buttons do not change the panel themselves: a click
 * calls Opentask or Entermodule on the home module. ChangeValue can also be called alone to move
 * the progress, using the text table an earlier Get loaded.
 */
#include "features/home/SpriteTip.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/GameObject.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/AwardGetSucced.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group23_Pet.h"
#include "stage/StageInfo.h"
#include "ui/window/Window_Alert.h"
#include "util/UiExtensions.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace home {

core::Hook<std::optional<SpriteTip::TaskDetail>(int16_t taskid)> SpriteTip::Services::taskDetail{
    "SpriteTip::Services::taskDetail"};

namespace {

using util::UiExtensionMethods;
using util::UiTextFunctions;

using items::AwardGetSucced;
using items::PropItemInfo;
using ui::SetShown;

// A missing table is logged and replaced by the shared empty one, so callers need no null check of
// their own.
std::shared_ptr<boot::ConfigText> TextTable(int32_t id) {
    if (auto t = boot::ConfigManager::Get<boot::ConfigText>(id)) return t;
    core::Logger::LogError("this id can not {0}", id);
    return boot::ConfigText::emptey();
}

// A null table gives an empty string, which covers a panel whose Get has not run yet.
std::string Entry(const std::shared_ptr<boot::ConfigText>& t, int32_t i) { return t ? (*t)[i] : std::string(); }

// Old listeners go first because the panel is refreshed on the same buttons again and again.
// Without that, a button refreshed three times would run its action three times per click, the
// older ones with outdated captures.
void Listen(const std::shared_ptr<engine::Button>& b, const void* receiver, const char* method,
            std::function<void()> click) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(click), receiver, method);
}

}  // namespace

// Loads the texts before the widgets, so without a game object the texts are there but the widget
// members keep their former values. The paths are fixed by the panel's layout, and a renamed node
// there leaves its member null.
void SpriteTip::Get() {
    pettask_txt = TextTable(kPetTaskText);
    publice_txt = TextTable(kPublicText);
    auto root = gameObject();
    if (!root) return;
    tipopen = root->Find("tip_01");
    detail = UiExtensionMethods::GetComponent<engine::Text>(root, "tip_01/content_tip");
    itemone = root->Find("tip_01/preview/item_01");
    itemtwo = root->Find("tip_01/preview/item_02");
    itemthree = root->Find("tip_01/preview/item_03");
    progress = UiExtensionMethods::GetComponent<engine::Text>(root, "tip_01/progress_txt");
    progress_bar = UiExtensionMethods::GetComponent<engine::Image>(root, "tip_01/exploreprogress_img/progressbar");
    explore = UiExtensionMethods::GetComponent<engine::Button>(root, "tip_01/go_btn");
    explore_txt = UiExtensionMethods::GetComponent<engine::Text>(root, "tip_01/go_btn/Text");
    tipclose = root->Find("tip_02");
    costimage = UiExtensionMethods::GetComponent<engine::Image>(root, "tip_02/bg/xiaohao_tip/zuan");
    havenum = UiExtensionMethods::GetComponent<engine::Text>(root, "tip_02/bg/xiaohao_tip/remain");
    sureopen = UiExtensionMethods::GetComponent<engine::Button>(root, "tip_02/bg/yes");
    m_restTimes = UiExtensionMethods::GetComponent<engine::Text>(root, "tip_02/bg/rest_times");
    m_expendTip = root->Find("tip_02/bg/xiaohao_tip");
    // The number is the entry of the pet task text table for that label. These labels do not
    // depend on the task, so they are written here and not in CloseInfo or OpenInfo.
    const std::pair<const char*, int32_t> fixed[] = {{"tip_01/preview_txt", 0},
                                                     {"tip_01/equipinfo", 1},
                                                     {"tip_02/bg/equipinfo", 2},
                                                     {"tip_02/bg/detail_content", 3},
                                                     {"tip_02/bg/xiaohao_tip/xiaohao", 4}};
    for (const auto& [path, i] : fixed) UiTextFunctions::SetText(root->Find(path), Entry(pettask_txt, i));
    UiTextFunctions::SetText(root->Find("tip_02/bg/yes/yes_text"), Entry(publice_txt, 4));
    UiTextFunctions::SetText(root->Find("tip_02/bg/nobtn/no_text"), Entry(publice_txt, 5));
}

void SpriteTip::SetInfo() {
    Get();
    auto home = home::Module_Home::instance();
    const auto record = home ? home->LocalPetInfo : nullptr;
    // Without a pet copy record neither side can be filled, so the user gets a message and both
    // sides keep their present visibility.
    if (!record) {
        global::Module_Global::ShowMessage(204, 42);
        return;
    }
    if (!home->PetTaskopen) {
        SetShown(tipopen, false);
        SetShown(tipclose, true);
        CloseInfo(record->expend, 0);
    } else if (Services::taskDetail(record->taskid)) {
        SetShown(tipopen, true);
        SetShown(tipclose, false);
        OpenInfo(record->progress, record->taskid);
    } else {
        // The task is open but the campaign has no record of its id. Neither side is switched, so
        // a side shown earlier stays as it was.
        global::Module_Global::ShowMessage(204, 43);
    }
}

// Entry 5 is a format string that takes the value, while the bar takes it as a share of 100: a
// value of 45 gives a fill of 0.45.
void SpriteTip::ChangeValue(int32_t value) {
    UiTextFunctions::SetText(progress, util::FormatFunctions::Format(Entry(pettask_txt, 5), value));
    if (progress_bar) progress_bar->SetFillAmount(static_cast<float>(value) / 100.0f);
}

void SpriteTip::CloseInfo(const std::vector<std::shared_ptr<net::PExpendItem>>& expend, int32_t) {
    if (!boot::GeneralConfigInfo::defaultConfig()) {
        core::Logger::LogError("pet time is null");
        return;
    }
    auto home = home::Module_Home::instance();
    const auto record = home ? home->LocalPetInfo : nullptr;
    // The number of openings is read from the record, not from the arguments, and is 0 when there
    // is none. It stands between the texts of entries 10 and 9.
    UiTextFunctions::SetText(m_restTimes, Entry(pettask_txt, 10) + std::to_string(record ? record->times : 0) +
                                              Entry(pettask_txt, 9));
    // The button is wired before the cost is looked at, so the early returns below still leave a
    // working open button. The module is looked up again at click time and not held by the
    // listener.
    Listen(sureopen, this, "Opentask", [] {
        if (auto h = home::Module_Home::instance()) h->Opentask();
    });
    // The panel has room for one cost, so the first entry alone is shown. An empty list or a null
    // first entry hides the cost line.
    const auto first = expend.empty() ? nullptr : expend.front();
    if (!first) {
        core::Logger::LogDetail("NO expend");
        SetShown(m_expendTip, false);
        return;
    }
    SetShown(m_expendTip, true);
    const auto cost = PropItemInfo::Find(first->expendid);
    if (!cost) {
        core::Logger::LogError("expend prop is null");
        SetShown(m_expendTip, false);
        return;
    }
    if (costimage) util::ItemIconSource::setItemIcon(costimage, *cost);
    auto player = player::Module_Player::instance();
    const auto role = player ? player->roleInfo() : nullptr;
    // Id 1 is compared with the coins held and any other id with the diamonds. Without role data
    // the held amount shows as 0.
    const uint64_t held = !role ? 0 : first->expendid == 1 ? role->coin : role->diamond;
    UiTextFunctions::SetText(havenum, "×" + std::to_string(first->expendnum) + Entry(pettask_txt, 8) +
                                          std::to_string(held) + Entry(pettask_txt, 9));
}

void SpriteTip::OpenInfo(int32_t progressvalue, int16_t taskid) {
    // Rebuilt on each call, because Get may have found other objects since. The order of the list
    // is the order in which rewards fill the cells.
    ItemInfo = {itemone, itemtwo, itemthree};
    const auto task = Services::taskDetail(taskid);
    if (!task) {
        core::Logger::LogError("can not find config id{0}", taskid);
        return;
    }
    UiTextFunctions::SetText(detail, task->desc);
    ChangeValue(progressvalue);
    // The task id is captured by value, so the click starts the task that was shown at the last
    // refresh. The boss flag is read at click time instead: when set, an alert comes first and
    // Entermodule runs from its callback.
    Listen(explore, this, "Explore", [this, taskid] {
        auto home = home::Module_Home::instance();
        if (!home) return;
        if (!home->m_showBossTip) return home->Entermodule(taskid);
        ui::Window_Alert::ShowAlert(Entry(pettask_txt, 11), true, true, true, [taskid] {
            if (auto h = home::Module_Home::instance()) h->Entermodule(taskid);
        });
    });
    // Hidden before the early returns below, so a stage without preview rewards does not keep the
    // cells of the task shown before.
    for (const auto& cell : ItemInfo) SetShown(cell, false);
    const auto stage = boot::ConfigManager::Get<stage::StageInfo>(task->stageId);
    if (!stage || !stage->previewRewardItemId || stage->previewRewardItemId->empty()) return;
    const auto awards = GetAllAward(*stage->previewRewardItemId);
    if (awards.empty()) {
        core::Logger::LogDetail("no award can find ");
        return;
    }
    // The shorter of the two lists sets the end: five rewards fill three cells, two rewards leave
    // the third hidden.
    for (std::size_t i = 0; i < awards.size() && i < ItemInfo.size(); ++i) {
        const auto& cell = ItemInfo[i];
        if (!cell) continue;
        util::ItemCellFunctions::SetItemInfo(cell, awards[i].get(), 0, 0, true, 1);
        cell->SetActive(true);
        OnlickSet(cell, static_cast<uint16_t>(awards[i]->ID));
    }
}

// Turns a stage's reward ids into the items to preview, in the list's order. For example {-1, 7,
// 9} gives item 7 alone, {5, 6, -1, 8} gives 5 and 6, and {-1} gives nothing.
std::vector<std::shared_ptr<PropItemInfo>> SpriteTip::GetAllAward(const std::vector<int32_t>& awardid) {
    std::vector<std::shared_ptr<PropItemInfo>> out;
    if (awardid.empty()) return out;
    // A leading -1 names one reward, the second id; a list of only -1 names none.
    std::vector<int32_t> ids = awardid;
    if (awardid.front() == -1) {
        if (awardid.size() < 2) return out;
        ids = {awardid[1]};
    }
    auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    for (int32_t id : ids) {
        // A later -1 ends the stage's short list, which is what the panel shows; it is no missing item.
        if (id == -1) break;
        const auto info = PropItemInfo::Find(id);
        // An id without a record ends the walk. The items gathered before it are still returned.
        if (!info) {
            core::Logger::LogError("{0}this propitem can not find in config", id);
            break;
        }
        // Items of another vocation are left out and take no cell, so the next fitting item moves
        // up. Without the player module the check is made with 0.
        if (info->IsValidVocation(proto)) out.push_back(info);
    }
    return out;
}

void SpriteTip::OnlickSet(const std::shared_ptr<engine::GameObject>& itemObj, uint16_t tipId) {
    AwardGetSucced::SetTipClick(itemObj, tipId, true);
}

}  // namespace home
