/*
 * Fills a reusable item tip and runs its countdown. Each RefreshTip overload first makes sure the
 * widgets are looked up. Those for items then let Refresh draw the shared content and add their
 * own time, level or star on top, while the skill overload draws its cell directly. expRemainTime
 * links them to Update: a positive value starts the countdown, and zero or less leaves Update
 * idle. JumpClick uses the callback and type id that the last item refresh stored.
 */
#include "features/items/ExpTipItem.h"

#include <cmath>
#include <string>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/records/PropItemInfo.h"
#include "ui/AtlasHelper.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "util/UiExtensions.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace items {

namespace {

using util::UiExtensionMethods;
using util::UiTextFunctions;

// Turns the two characters backslash and n, as written in the text data, into a real line break.
// The search resumes just behind the inserted break, so "a\nb" shrinks from four characters to
// three and the scan moves on.
std::string LineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

using ui::SetShown;

}  // namespace

// Does the lookup once. Without a game object it returns before setting isInited, so the next
// refresh tries again. Widgets that are not found stay null, hence the checks wherever they are
// used.
void ExpTipItem::IniteCompent() {
    if (isInited) return;
    auto root = gameObject();
    if (!root) return;
    UiTextFunctions::SetText(root->Find("top/equipinfo"), kPublicText, 25);
    tip_text = UiExtensionMethods::GetComponent<engine::Text>(root, "text_back/detail_viewport/detail_content");
    cancle_btn = UiExtensionMethods::GetComponent<engine::Button>(root, "top/global_tip_button");
    auto middle = root->Find("middle");
    wupin = middle ? middle->transform() : nullptr;
    dropBtn = UiExtensionMethods::GetComponent<engine::Button>(root, "get_Btn");
    m_rTime = UiExtensionMethods::GetComponent<engine::Text>(root, "remainTime/time");
    isInited = true;
}

// Switches the label's parent, so that everything in the row appears and disappears together with
// the time.
void ExpTipItem::ShowTimeRow(bool on) {
    auto label = m_rTime ? m_rTime->gameObject() : nullptr;
    auto row = label ? label->parent() : nullptr;
    if (row) row->SetActive(on);
}

void ExpTipItem::Refresh(uint16_t itemTypeId, bool drop, const std::shared_ptr<net::PItem>& item) {
    const auto info = Module_Cangku::GetAllPropItem(itemTypeId);
    // For an unknown type nothing is redrawn, so the previous content stays.
    if (!info) return;
    auto ware = Module_Cangku::instance();
    int32_t count = 0;
    // With a record, the count is that of this one record; without one, it is the count held of
    // the whole type.
    if (ware) count = item ? ware->GetItemCount(item->itemId) : ware->GetItemCount(static_cast<int32_t>(itemTypeId));
    auto cell = wupin ? wupin->gameObject() : nullptr;
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, count, true, 1);
    if (auto countObject = cell ? cell->Find("numberdi/count") : nullptr) {
        countObject->SetActive(count > 0);
        if (count > 0) UiTextFunctions::SetText(countObject, kGlobalText, 30, count);
    }
    const auto desc = boot::ConfigManager::Get<boot::ConfigText>(info->desc);
    UiTextFunctions::SetText(tip_text, desc ? LineBreaks((*desc)[0]) : std::string());
    // The time row and the button are reset before the cases that show them, because a reused tip
    // would otherwise keep those of the previous item. Callers that want the row must turn it on
    // after Refresh.
    ShowTimeRow(false);
    SetShown(dropBtn, false);
    if (drop) {
        auto global = global::Module_Global::instance();
        const bool any = global && !global->GetDropJump(itemTypeId).empty();
        SetShown(dropBtn, any);
        if (dropBtn) {
            // The tip can be refreshed many times. Without removing the old listeners, one click
            // would run the jump once per refresh.
            dropBtn->onClick.RemoveAllListeners();
            dropBtn->onClick.AddListener([this] { JumpClick(); }, this, "JumpClick");
        }
    }
    if (cancle_btn) {
        cancle_btn->onClick.RemoveAllListeners();
        // A weak pointer keeps the button's callback from holding the component alive; a click
        // after it is gone does nothing.
        std::weak_ptr<engine::Component> self = weak_from_this();
        cancle_btn->onClick.AddListener(
            [self] {
                if (auto me = self.lock()) engine::Destroy(me);
            },
            this, "Close");
    }
}

void ExpTipItem::RefreshTip(uint16_t itemTypeId, const std::shared_ptr<net::PItem>& item,
                            std::function<void(int32_t)> jump, bool drop) {
    IniteCompent();
    m_jump = std::move(jump);
    _itemTypeId = itemTypeId;
    // Stops an earlier countdown first, since several of the exits below leave without setting a
    // new time.
    expRemainTime = -1;
    Refresh(itemTypeId, drop, item);
    auto ware = Module_Cangku::instance();
    if (!item || item->timeLimit == -1 || !ware) return;
    const auto& times = ware->PitemTime();
    const auto at = times.find(item->itemId);
    if (at == times.end()) return;
    // Time left is the limit minus the time since receipt. With a limit of 3600, receipt at 100
    // and a clock at 160.7, elapsed is cut to 60 and 3540 seconds remain. An expired item is held
    // at 0 and starts no countdown.
    const auto elapsed = static_cast<int64_t>(engine::Time::realtimeSinceStartup() - at->second);
    const int64_t left = static_cast<int64_t>(item->timeLimit) - elapsed;
    expRemainTime = static_cast<int32_t>(left < 0 ? 0 : left);
    if (expRemainTime > 0) setRemainTime();
}

void ExpTipItem::RefreshTip(uint16_t itemTypeId, uint32_t exp, std::function<void(int32_t)> jump, bool drop) {
    IniteCompent();
    m_jump = std::move(jump);
    _itemTypeId = itemTypeId;
    Refresh(itemTypeId, drop, nullptr);
    expRemainTime = static_cast<int32_t>(exp);
    // Draws the time at once; otherwise the row would stay hidden until Update had gathered a full
    // second.
    if (expRemainTime > 0) setRemainTime();
}

void ExpTipItem::RefreshTip(uint16_t itemTypeId, int32_t day, std::function<void(int32_t)> jump, bool drop) {
    IniteCompent();
    m_jump = std::move(jump);
    _itemTypeId = itemTypeId;
    // Keeps Update idle, so it cannot overwrite the day text with a countdown.
    expRemainTime = -1;
    Refresh(itemTypeId, drop, nullptr);
    ShowTimeRow(true);
    UiTextFunctions::SetText(m_rTime, kCardText, 0, day);
}

void ExpTipItem::RefreshTip(const std::shared_ptr<net::PItem2>& item, std::function<void(int32_t)> jump, bool drop) {
    IniteCompent();
    m_jump = std::move(jump);
    if (!item) return;
    _itemTypeId = item->itemTypeId;
    expRemainTime = -1;
    Refresh(item->itemTypeId, drop, nullptr);
    auto ware = Module_Cangku::instance();
    const auto info = Module_Cangku::GetAllPropItem(item->itemTypeId);
    // Refresh has already drawn the cell with level 0 and star 1. This second call replaces them
    // with the record's own values, so it has to come after.
    util::ItemCellFunctions::SetItemInfo(wupin, info.get(), item->level,
                                         ware ? ware->GetItemCount(static_cast<int32_t>(item->itemTypeId)) : 0, true,
                                         item->star);
}

void ExpTipItem::RefreshTip(const std::string& skillIcon, int32_t skillName, const std::string& desc, bool drop) {
    static_cast<void>(drop);  // a skill has no drop sources
    IniteCompent();
    expRemainTime = -1;
    ShowTimeRow(false);
    SetShown(dropBtn, false);
    if (auto cell = wupin ? wupin->gameObject() : nullptr) {
        // The cell is shared with items, so all of its direct children except the icon and the
        // name are hidden for a skill.
        for (int32_t i = 0; i < cell->childCount(); ++i)
            if (auto child = cell->GetChild(i)) child->SetActive(child->name() == "icon" || child->name() == "name");
        if (auto icon = cell->Find("icon")) ui::AtlasHelper::SetSkillIcon(icon->transform(), skillIcon);
        UiTextFunctions::SetText(cell->Find("name"), util::TextLookupFunctions::GetString(skillName));
    }
    UiTextFunctions::SetText(tip_text, desc);
}

void ExpTipItem::JumpClick() {
    if (m_jump && _itemTypeId != 0) m_jump(_itemTypeId);
}

// Formats expRemainTime. From 86400 seconds up it shows days and hours: 90000 gives 1 day and,
// from the 3600 left over, 1 hour. At 0 the row is hidden again.
void ExpTipItem::setRemainTime(int32_t) {
    ShowTimeRow(true);
    if (expRemainTime >= 86400)
        UiTextFunctions::SetText(m_rTime, kGlobalText, 35, expRemainTime / 86400, (expRemainTime % 86400) / 3600);
    else UiTextFunctions::SetText(m_rTime, util::TimeFunctions::GetTimeMarkedFromSec(expRemainTime, true));
    if (expRemainTime <= 0) ShowTimeRow(false);
}

void ExpTipItem::Update() {
    if (expRemainTime <= 0) return;
    // Collects frame time until a full second has passed, so the text is not rebuilt every frame.
    // A long frame of 2.4 seconds takes off 2, and the clamp below keeps the result from going
    // under 0.
    addtime += engine::Time::deltaTime();
    if (addtime < 1.0f) return;
    expRemainTime -= static_cast<int32_t>(std::floor(addtime));
    if (expRemainTime < 0) expRemainTime = 0;
    addtime = 0.0f;
    setRemainTime();
}

}  // namespace items
