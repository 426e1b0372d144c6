/*
 * Takes one item through an advance, from preview to result. Open stores the item in Module_Equip
 * and shows the window, which reads it back in OnBecameVisible and hands it to the preview panel.
 * A click there sends the request and raises m_waiting. The window then either receives
 * EventOperateSuccess and fills the result screen, or notices in OnUpdate that the operation is no
 * longer pending and lowers the flag. Bag and gold events redraw the preview in between. Both
 * panels are created in OnOpen and dropped in PoolReset.
 */
#include "features/forging/Window_Evolution.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

using boot::ConfigText;
using items::EquipType;
using items::Module_Equip;
using ui::SetShown;
using util::RecordMethods;

constexpr int32_t kEvolutionText = 257;

using ui::Child;
using ui::SetText;
int64_t PlayerGold() {
    // Without a player module the gold counts as 0, so an advance that costs anything is not
    // affordable.
    const auto p = player::Module_Player::instance();
    return p ? static_cast<int64_t>(p->coinCount()) : 0;
}

}  // namespace

// ---- the panel ----

void EvolvePanel::Widgets(ui::WidgetBinder& b) {
    b(m_evoBtn, "intentify_Panel/btn_strenthen_1");
    b(m_evoCostText, "intentify_Panel/comsume_1/consume_txt");
    PreviewBasePanel::Widgets(b);
}

void EvolvePanel::InitComponent() {
    PreviewBasePanel::InitComponent();
    m_attriList.clear();
    // A row the layout lacks is left out, so the list can hold fewer than three entries and its
    // users must go by its size.
    for (const char* name : {"attribute_01", "attribute_02", "attribute_03"})
        if (const auto row = Child(gameObject, std::string("top/") + name))
            m_attriList.push_back(ui::CustomSecondPanel::Create<AttributeItem>(row->transform()));
    if (const auto cap = Child(gameObject, "top/levellimit"))
        m_levelLimitItem = ui::CustomSecondPanel::Create<AttributeItem>(cap->transform());
}

void EvolvePanel::AddEvent() {
    PreviewBasePanel::AddEvent();
    if (!m_evoBtn) return;
    // The listener is registered with this panel as its owner and removed by that owner first, so
    // a repeated AddEvent does not make one click send twice.
    m_evoBtn->onClick.RemoveListeners(this);
    m_evoBtn->onClick.AddListener([this] { OnEvolveClick(); }, this, "OnEvolveClick");
}

void EvolvePanel::InitPanel() {
    PreviewBasePanel::InitPanel();
    // Cost 0, a dead button and hidden rows are the starting state, which holds until RefreshPanel
    // finds an entry for the next advance.
    SetText(m_evoCostText, "0");
    if (m_evoBtn) m_evoBtn->SetInteractable(false);
    for (const auto& row : m_attriList)
        if (row) row->SetPanelVisible(false);
}

void EvolvePanel::RefreshPanel(const PItemPtr& item, EquipType type) {
    // The base call has to come first: the helpers below read the members data, itemInfo and
    // equipType, which this override does not set itself.
    PreviewBasePanel::RefreshPanel(item, type);
    const int32_t L = Level(item);
    SetText(m_levelText,
            util::FormatFunctions::Format(ConfigText::GetDefalutString(kEvolutionText, 3), std::to_string(L)));
    SetShown(m_levelText, L > 0);
    const auto equip = Module_Equip::instance();
    const auto e = RecordMethods::EquipAttr(item);
    // Entries are looked up by the advance to reach: an item at advance 2 asks for 3. Without an
    // equip record or an entry for that step the method ends here, and materials, cost and button
    // stay as they were.
    const auto info = equip && e ? equip->GetEvolveInfo(type, e->advance + 1) : nullptr;
    if (!info) return;
    // One bag snapshot feeds both the material rows and the button check, so the two agree within
    // a refresh.
    const auto bag = equip->GetBagProps(items::PropType::EvolveProp, -1);
    auto materials = info->materials;
    RefreshMatItem(&materials, &bag);
    RefreshLevel();
    RefreshAttributes(*info);
    // Equal gold is enough, as the server and the red dots count it.
    const bool enough = PlayerGold() >= info->costNumber;
    const std::string cost = std::to_string(info->costNumber);
    // With a cost of 500, 500 gold prints the plain number, while 499 gold prints it through
    // GetColorString and keeps the button off.
    SetText(m_evoCostText, enough ? cost : boot::GeneralConfigInfo::GetColorString(cost, 0));
    if (m_evoBtn)
        m_evoBtn->SetInteractable(enough && !m_waiting && Module_Equip::GetMaterialEnoughState(&materials, &bag));
}

void EvolvePanel::RefreshLevel() {
    const auto equip = Module_Equip::instance();
    const int32_t L = Level(data);
    // EvolveSuccess gets its cap from the same call, also with true as the last argument; change
    // the two together or preview and result will differ.
    if (m_levelLimitItem && equip)
        m_levelLimitItem->RefreshDetail(L, equip->GetLimitIntenLevel(equipType, L, true), true);
}

void EvolvePanel::RefreshAttributes(const EvolveEquipInfo& info) {
    const auto list = GetAttributeDetails(info);
    // Stops at the shorter of the two lists: with five details and three rows, the last two
    // details are not shown.
    for (std::size_t i = 0; i < list.size() && i < m_attriList.size(); ++i)
        if (m_attriList[i]) m_attriList[i]->RefreshDetail(&list[i], true);
}

std::vector<player::AttributePreviewDetail> EvolvePanel::GetAttributeDetails(const EvolveEquipInfo& info) const {
    std::vector<player::AttributePreviewDetail> list;
    if (!info.attributes) return list;
    for (const auto& a : *info.attributes) {
        // This is the gain from the advance, not the new total; the item's present value is added
        // to it below.
        const double value =
            items::ItemAttachAttr::CalculateAttributeValue(items::PropItemInfo::GetBaseAttribute(itemInfo.get(), a.id),
                                                           &a);
        // An id listed twice becomes one row: the first entry sets old and new value, later ones
        // just raise the new value. With old 10 and gains 4 and 3 the row reads 10 and 17.
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.id == a.id; });
        if (at != list.end()) {
            at->newValue += value;
            continue;
        }
        const double old = RecordMethods::GetFixedAttirbute(data, a.id);
        if (value == 0 && old == 0) continue;
        // The item holds percent attributes as fractions, so 0.05 becomes 5 for display. The gain
        // is added without scaling: a gain of 2 gives 5 and 7.
        const double o = boot::GeneralConfigInfo::IsPercentAttribute(a.id) ? old * 100 : old;
        list.emplace_back(a.id, o, value + o);
    }
    return list;
}

void EvolvePanel::OnEvolveClick() {
    const auto equip = Module_Equip::instance();
    if (!equip || !data || m_waiting) return;
    // OnUpdate ends the wait as soon as lastOperateType is not Evolve, so the send must have set
    // that type before the next update runs.
    equip->SendEvolveEquip(data);
    // One request at a time: a second before the answer would overwrite the item kept for the result screen.
    m_waiting = true;
    if (m_evoBtn) m_evoBtn->SetInteractable(false);
}

// ---- the result screen ----

void EvolveSuccess::Widgets(ui::WidgetBinder& b) {
    b(m_evo, "Evo");
    b(m_nameText, "Evo/name_txt");
    b(m_currentLevel, "Evo/left_txt");
    b(m_nextLimitLevel, "Evo/right_txt");
    BaseSuccessPanel::Widgets(b);
}

void EvolveSuccess::InitComponent() {
    BaseSuccessPanel::InitComponent();
    SetShown(m_evo, true);
}

void EvolveSuccess::RefreshPanel(const PItemPtr& item, const PItemPtr& cache) {
    BaseSuccessPanel::RefreshPanel(item, cache);
    const auto equip = Module_Equip::instance();
    if (RecordMethods::EquipAttr(item) && equip) {
        const int32_t L = Level(item);
        // The level and its cap are read from the item as it is after the advance; the cached
        // earlier record goes to the base class alone.
        SetText(m_currentLevel, std::to_string(L));
        SetText(m_nextLimitLevel,
                std::to_string(equip->GetLimitIntenLevel(Module_Equip::GetEquipTypeByItem(item), L, true)));
    }
    // The layout has no result tween to wait for.
    canClick = true;
}

void EvolveSuccess::OnExitClickSuccess() {
    BaseSuccessPanel::OnExitClickSuccess();
    // Set by the window to hide itself. It runs last, after the base class has finished its own
    // exit handling.
    if (closeWindow) closeWindow();
}

// ---- the window ----

void Window_Evolution::Open(const PItemPtr& item) {
    const auto equip = Module_Equip::instance();
    if (!equip || !item) return;
    // Must precede ShowAsync: the window gets no arguments and takes its item from operateItem
    // when it becomes visible.
    equip->operateItem(item);
    ui::Window::ShowAsync(kName);
}

std::vector<ui::ModuleHandlerInfo> Window_Evolution::ModuleHandlers() {
    return {UI_ME(Window_Evolution, items::Module_Equip), UI_ME(Window_Evolution, player::Module_Player)};
}

void Window_Evolution::OnOpen() {
    const auto root = gameObject();
    // The panel sits on the window's root, so its widget paths, such as "top/attribute_01", start
    // from there.
    m_evolvePanel = ui::CustomSecondPanel::Create<EvolvePanel>(root->transform());
    if (const auto success = Child(root, "success_Panel")) {
        m_evolveSuccessPanel = ui::CustomSecondPanel::Create<EvolveSuccess>(success->transform());
        m_evolveSuccessPanel->SetPanelVisible(false);
        // The callbacks hold the window as a raw pointer. The window owns the panel that stores
        // them, so the panel must not be kept alive beyond it.
        m_evolveSuccessPanel->afterPanelVisible = [this](bool v) { OnSuccessVisibleChange(v); };
        m_evolveSuccessPanel->closeWindow = [this] { Hide(true); };
    }
    // Needed for the polling in OnUpdate, and set before the early return below so that a missing
    // text record does not switch the polling off.
    enableUpdate = true;
    if (!boot::ConfigManager::Get<ConfigText>(kEvolutionText)) return;
    // Index 3 is absent because it is the level format that EvolvePanel::RefreshPanel fills in.
    static constexpr std::pair<const char*, int32_t> kTexts[] = {{"decoration1/biaoti/text1", 0},
                                                                 {"decoration1/biaoti/text2", 1},
                                                                 {"decoration1/biaoti/english", 2},
                                                                 {"top/levellimit", 4},
                                                                 {"intentify_Panel/comsume_1/consume_txt_02", 5},
                                                                 {"intentify_Panel/btn_strenthen_1/Text", 6},
                                                                 {"success_Panel/title_txt", 7},
                                                                 {"success_Panel/Evo/level_txt", 8}};
    for (const auto& [path, index] : kTexts)
        SetText(TextAt(root, path), ConfigText::GetDefalutString(kEvolutionText, index));
}

void Window_Evolution::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto equip = Module_Equip::instance();
    // Read again at each showing, so a window that is shown once more picks up the item its opener
    // has just set.
    m_data = equip ? equip->operateItem() : nullptr;
    if (!m_data)
        return core::Logger::LogError("cannot finded a valid opreate pitem at Window_Evolution :: OnBecameVisible");
    if (m_evolvePanel) m_evolvePanel->RefreshPanel(m_data);
}

void Window_Evolution::OnUpdate(int32_t diff) {
    ui::Window::OnUpdate(diff);
    const auto equip = Module_Equip::instance();
    // The answer came: a refusal only clears the pending operation, so the button comes back.
    if (m_evolvePanel && m_evolvePanel->m_waiting &&
        (!equip || equip->lastOperateType() != items::EnumOperateEquipType::Evolve)) {
        // Lowered before the refresh, because RefreshPanel keeps the button off while the flag is
        // up.
        m_evolvePanel->m_waiting = false;
        m_evolvePanel->RefreshSelf();
    }
}

void Window_Evolution::OnSuccessVisibleChange(bool visible) {
    if (visible) items::Module_Equip::Services::hideHomeObjects(std::vector<std::string>{});
}

void Window_Evolution::OnEvolveSuccess(const PItemPtr& tar, const PItemPtr& lastCache) {
    if (!tar || !lastCache) {
        core::Logger::LogError("intenty success callback error, tar is {0} last cache is {1}",
                               tar ? "valid" : "error data", lastCache ? "valid" : "error data");
        return;
    }
    // The success path lowers the flag itself instead of waiting for the next OnUpdate, so that
    // the RefreshPanel below can turn the button on again.
    if (m_evolvePanel) m_evolvePanel->m_waiting = false;
    if (m_evolveSuccessPanel) m_evolveSuccessPanel->RefreshPanel(tar, lastCache);
    if (m_evolvePanel) m_evolvePanel->RefreshPanel(m_data);
}

void Window_Evolution::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (e.moduleEvent == Module_Equip::EventUpdateBagProp) {
        // Owned counts may have changed, which affects both the material rows and the button.
        if (m_evolvePanel && m_evolvePanel->enable()) m_evolvePanel->RefreshSelf();
        return;
    }
    if (e.moduleEvent != Module_Equip::EventOperateSuccess || !actived()) return;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so an event
    // with other parameters is dropped here.
    const auto* type = std::any_cast<items::EnumOperateEquipType>(&e.param1);
    if (!type || *type != items::EnumOperateEquipType::Evolve) return;
    const auto* tar = std::any_cast<PItemPtr>(&e.param2);
    const auto* cache = std::any_cast<PItemPtr>(&e.param3);
    // The result screen gets a copy of the earlier record, so later changes to the event's own
    // object do not alter the old values it was given. A missing parameter arrives as null and is
    // logged by OnEvolveSuccess.
    OnEvolveSuccess(tar ? *tar : nullptr, cache && *cache ? (*cache)->Clone() : nullptr);
}

void Window_Evolution::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    // Gold is the one currency the cost check reads, so changes to others need no redraw.
    if (type && *type == items::CurrencySubType::Gold && m_evolvePanel && m_evolvePanel->enable())
        m_evolvePanel->RefreshSelf();
}

void Window_Evolution::PoolReset() {
    m_data.reset();
    m_evolvePanel.reset();
    m_evolveSuccessPanel.reset();
    ui::Window::PoolReset();
}

}  // namespace forging
