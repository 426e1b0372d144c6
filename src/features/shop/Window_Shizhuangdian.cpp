/*
 * Drives the fashion shop window from opening to purchase. OnOpen wires the widgets and looks up
 * the player's creature and the level camera; after that the module's events, received in _ME,
 * decide when tabs are filled and selections cleared. The chosen entry lives in Module_Shop as
 * curClickItem, so listing, clicking, buying and resetting all meet there. The window itself keeps
 * the zoom level, the camera tweens and the list on show. Events are ignored until OnBecameVisible
 * has set the shop position to Fashion, and again once OnHide has set it to None.
 */
#include "features/shop/Window_Shizhuangdian.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "core/ObjectManager.h"
#include "core/text/Format.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ToggleGroup.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "features/shop/ShopItem.h"
#include "features/shop/ShopWindowParts.h"
#include "level/Level.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/Shown.h"
#include "ui/toolkit/Controls.h"

namespace shop {

namespace {

using boot::TextForMatType;
using ui::SetShown;

}  // namespace

// Binds _ME to the events of Module_Shop; the filter on window state and shop position is inside
// _ME itself.
std::vector<ui::ModuleHandlerInfo> Window_Shizhuangdian::ModuleHandlers() {
    return {UI_ME(Window_Shizhuangdian, Module_Shop)};
}

void Window_Shizhuangdian::Widgets(ui::WidgetBinder& b) {
    b(changeBig, "left/_jiahao");
    b(changeSmall, "left/_jianhao");
    b(changeSlider, "left/slider");
    b(m_reset, "left/chongzhi");
    b(m_pay, "right/maimaianniu");
    b(pay_tip, "right/payTip_text");
    // The order matters: ListCurrentTab turns a toggle's index into a FashionType by adding one,
    // so moving a path here changes which list a tab shows.
    b.List(toggles, {"right/checkBoxce/taozhuang", "right/checkBoxce/shiping", "right/checkBoxce/xianshi"});
    b(view, "right/qkt");
}

// Drops what OnOpen and the zooming have built, so a reused window starts with no list, creature
// or camera from its last use. The tweens are killed before their handles go, since otherwise they
// could go on moving the camera with nothing left to stop them.
void Window_Shizhuangdian::PoolReset() {
    for (const auto& t : m_cameraTweens)
        if (t) t->Kill();
    m_cameraTweens.clear();
    dataSource.reset();
    itemlist.reset();
    level = 0;
    creatureInFashion.reset();
    uiCamera.reset();
    ui::Window::PoolReset();
}

void Window_Shizhuangdian::OnOpen() {
    // The callbacks below hold the window weakly: the buttons, toggles and data source belong to
    // the window, so a strong pointer in their listeners would form a cycle and keep it alive.
    const std::weak_ptr<Window_Shizhuangdian> weak = std::static_pointer_cast<Window_Shizhuangdian>(shared_from_this());
    // The slider only displays the zoom level; the two zoom buttons change it.
    if (changeSlider) changeSlider->SetInteractable(false);
    const auto box = gameObject() ? gameObject()->Find("right/checkBoxce") : nullptr;
    const auto group = box ? box->GetComponent<engine::ToggleGroup>() : nullptr;
    for (const auto& t : toggles) {
        if (!t) continue;
        if (group) t->SetGroup(group);
        // Old listeners go first, because a second OnOpen on the same toggles would otherwise list
        // the tab once for each listener.
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener(
            [weak, tab = std::weak_ptr<engine::Toggle>(t)](bool on) {
                // Only a switch-off is put to KeepTabOn; when that answers true the event ends
                // here and OnTab is not called. Switch-ons pass straight through.
                if (const auto kept = tab.lock(); !on && kept && ui::KeepTabOn(*kept)) return;
                if (auto w = weak.lock()) w->OnTab(on);
            },
            this, "OnTab");
    }
    ResetTabs();
    OnClick(changeBig, this, [weak] {
        if (auto w = weak.lock()) w->ZoomIn();
    });
    OnClick(changeSmall, this, [weak] {
        if (auto w = weak.lock()) w->ZoomOut();
    });
    OnClick(m_reset, this, [weak] {
        if (auto w = weak.lock()) w->OnReset();
    });
    OnClick(m_pay, this, [weak] {
        if (auto w = weak.lock()) w->OnBuy();
    });
    // The first live creature that is the player's becomes the fitting model. It is held weakly,
    // so each use locks it again and has to cope with null.
    creatureInFashion = core::ObjectManager::FindObjectOf<combat::Creature>(
        [](const std::shared_ptr<combat::Creature>& c) { return core::IsLive(c) && c->isPlayer(); });
    // Without a current level uiCamera stays empty; PlaceCamera then moves nothing but can still
    // set the slider.
    if (level::Level::current) uiCamera = level::Level::current->mainCamera();
    // The source starts on an empty list, so the view has valid items until ListCurrentTab
    // supplies the real ones. Cells are drawn by DrawCell, and a click comes back through
    // OnCellClick.
    dataSource = std::make_unique<ui::DataSource<ShopEntry>>(
        std::make_shared<ShopEntries>(), view, [](const auto& node, const ShopEntry& entry) { DrawCell(node, entry); },
        [weak](const auto& node, const ShopEntry& entry) {
            if (auto w = weak.lock()) w->OnCellClick(node, entry);
        });
    const auto root = gameObject();
    const auto text = [](int32_t i) { return UiText(TextForMatType::FashionShopUIText, i); };
    // Each tab carries its caption twice, once directly and once under its xz child, and both
    // copies must get the same row.
    SetPathText(root, "right/checkBoxce/taozhuang/taozhuang_text", text(0));
    SetPathText(root, "right/checkBoxce/taozhuang/xz/taozhuang_text", text(0));
    SetPathText(root, "right/checkBoxce/faxing/faxing_text", text(1));
    SetPathText(root, "right/checkBoxce/faxing/xz/faxing_text", text(1));
    SetPathText(root, "right/checkBoxce/shiping/shipin_text", text(2));
    SetPathText(root, "right/checkBoxce/shiping/xz/shipin_text", text(2));
    SetPathText(root, "right/checkBoxce/xianshi/zhekou_text", text(3));
    SetPathText(root, "right/checkBoxce/xianshi/xz/zhekou_text", text(3));
    SetPathText(root, "left/chongzhi/chongzhi_text", text(4));
    SetPathText(root, "bg/biaoti/title_big", text(7));
    SetPathText(root, "bg/biaoti/title_small", text(8));
    SetPathText(root, "right/maimaianniu/buy_text", UiText(TextForMatType::PublicUIText, 3));
}

// The shop position is set before OnAddDefaultData, so that an event raised by that call already
// passes the Fashion check in _ME.
void Window_Shizhuangdian::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (const auto m = M()) {
        m->curShopPos(ShopPos::Fashion);
        m->OnAddDefaultData();
    }
    if (const auto home = home::Module_Home::instance()) home->HideOthers(std::string("player"));
}

// Setting the position to None stops _ME from reacting while the window is hidden. The selection
// is cleared and all tabs are switched off, so the next EnterShop turns its tab on anew.
void Window_Shizhuangdian::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (const auto m = M()) m->curShopPos(ShopPos::None);
    ClearSelection();
    ResetTabs();
}

// Switches each tab off while it is hidden and then shows it again. OnTab ignores a switch-off, so
// this lists nothing.
void Window_Shizhuangdian::ResetTabs() {
    for (const auto& t : toggles) {
        if (!t) continue;
        SetShown(t, false);
        t->SetIsOn(false);
        SetShown(t, true);
    }
}

// ---- tabs ----

void Window_Shizhuangdian::EnterShop(int32_t tab) {
    // Minus one means that no particular tab was asked for and opens the first. Any other index
    // outside the list is logged, and the window still goes on to place the camera.
    if (tab == -1) tab = 0;
    if (tab >= 0 && tab < static_cast<int32_t>(toggles.size()) && toggles[static_cast<std::size_t>(tab)]) {
        const auto& t = toggles[static_cast<std::size_t>(tab)];
        // A tab that is already on has no change to report, so it is listed directly; otherwise
        // switching it on reaches OnTab through the listener added in OnOpen.
        if (t->isOn()) OnTab(true);
        else t->SetIsOn(true);
    } else {
        core::Logger::LogWarning("Window_Shizhuangdian: no tab {0}", tab);
    }
    // The requested tab is used up here, so a later EventTargetShopData opens the first tab unless
    // a new request has been stored.
    if (const auto a = global::Module_Announcement::instance()) a->subType = -1;
    // The configured start level is clamped to 0..kMaxLevel because it is used as an index into
    // the camera places; a configured 7 becomes 4.
    level = std::clamp(boot::GeneralConfigInfo::defaultConfig()->defaultLevel, 0, kMaxLevel);
    if (changeSlider) changeSlider->SetValueWithoutNotify(static_cast<float>(level) * 0.25f);
    // On entry the camera jumps to its place at once; OnReset and Zoom glide there instead.
    PlaceCamera(level, true);
}

// Clears the chosen entry together with what shows it: the tip is hidden and the buy button is
// disabled until OnCellClick accepts another entry.
void Window_Shizhuangdian::ClearSelectionShown() {
    ClearSelection();
    SetShown(pay_tip, false);
    SetInteractable(m_pay, false);
}

void Window_Shizhuangdian::OnTab(bool on) {
    if (!on) return;
    ListCurrentTab();
}

// Shows the list of the tab that is on. The selection goes first, because the chosen entry may not
// be in the new list. The third tab, index 2, gives type 3; with no tab on the type is 0. A type
// without a list in fashionShop shows an empty one, and the view is set back to progress 0.
void Window_Shizhuangdian::ListCurrentTab() {
    ClearSelectionShown();
    int32_t type = 0;
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && toggles[i]->isOn()) {
            type = static_cast<int32_t>(i) + 1;
            break;
        }
    const auto m = M();
    if (!m || !dataSource) return;
    m->curFashionType = static_cast<FashionType>(type);
    const auto it = m->fashionShop().find(static_cast<FashionType>(type));
    if (it != m->fashionShop().end() && it->second) {
        itemlist = it->second;
        dataSource->SetItems(itemlist);
    } else {
        dataSource->SetItems(std::make_shared<ShopEntries>());
    }
    if (view) view->SetProgress(0.0f);
}

// ---- camera ----

void Window_Shizhuangdian::Zoom(int32_t step) {
    level += step;
    if (level >= 0 && level <= kMaxLevel) PlaceCamera(level, false);
    else level = std::clamp(level, 0, kMaxLevel);
}

// Puts the camera at the place stored for this vocation and zoom level, at once when enter is true
// and otherwise over kMoveSeconds. If the config row or the place is missing it returns early,
// leaving both camera and slider as they were.
void Window_Shizhuangdian::PlaceCamera(int32_t at, bool enter) {
    // Earlier glides stop before new ones start; two pairs of tweens would otherwise pull the same
    // transform towards different places.
    for (const auto& t : m_cameraTweens)
        if (t) t->Kill();
    m_cameraTweens.clear();
    const auto player = player::Module_Player::instance();
    const auto place = boot::ConfigManager::Get<ui::ShowCreatureInfo>(player ? player->proto() : 0);
    if (!place) return;
    const auto entry = place->GetDataByIndex(at);
    if (!entry || !entry->data || entry->data->empty() || !entry->data->front()) {
        core::Logger::LogWarning("Window_Shizhuangdian: no camera place {0} for vocation {1}", at, place->ID);
        return;
    }
    const engine::Vector3 pos = entry->data->front()->pos, rot = entry->data->front()->rotation;
    const auto camera = uiCamera.lock();
    const auto t = camera ? camera->transform() : nullptr;
    if (t) {
        if (enter) {
            t->SetPosition(pos);
            t->SetEulerAngles(rot);
        } else {
            // The glide starts from wherever the camera is now, so a click in the middle of a zoom
            // continues from that point. Position and rotation run as two linear tweens of equal
            // length and therefore arrive together.
            const engine::Vector3 fromPos = t->localPosition(), fromRot = t->localEulerAngles();
            const std::weak_ptr<engine::Transform> weak = t;
            m_cameraTweens.push_back(engine::Tween::To(kMoveSeconds, [weak, fromPos, pos](float p) {
                if (auto tr = weak.lock()) tr->SetLocalPosition(engine::Vector3::LerpUnclamped(fromPos, pos, p));
            }));
            m_cameraTweens.back()->SetEase(engine::Ease::Linear);
            m_cameraTweens.push_back(engine::Tween::To(kMoveSeconds, [weak, fromRot, rot](float p) {
                if (auto tr = weak.lock()) tr->SetLocalEulerAngles(engine::Vector3::LerpUnclamped(fromRot, rot, p));
            }));
            m_cameraTweens.back()->SetEase(engine::Ease::Linear);
        }
    }
    // Level times 0.25 maps 0..4 onto 0..1, so level 3 sits at 0.75. The value is set without
    // notifying because the slider is display only.
    if (changeSlider) changeSlider->SetValueWithoutNotify(static_cast<float>(at) * 0.25f);
}

// ---- selection and purchase ----

void Window_Shizhuangdian::OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry) {
    const auto cell = CellOf(node, false);
    const auto m = M();
    if (!cell || !m) return;
    if (cell->isHaved) return Toast(TextForMatType::PublicUIText, 12);
    if (cell->isSelled) return Toast(TextForMatType::PublicUIText, 11);
    if (!entry || m->curClickItem == entry) return;
    // The previous entry is saved before it is overwritten, because it is needed below to find the
    // cell that has lost the selection.
    m->lastClickItem = m->curClickItem;
    m->curClickItem = entry;
    m->ChangeNewFashion(entry, creatureInFashion.lock().get());
    DrawCell(node, entry);
    if (itemlist && m->lastClickItem) {
        // The earlier cell is looked up by its entry in the list on show. A negative index means
        // it is not there, for example after a tab change, and nothing needs redrawing.
        const int32_t before = IndexOfSame(*itemlist, m->lastClickItem);
        if (before >= 0 && dataSource) dataSource->UpdateItem(before);
    }
    SetInteractable(m_pay, true);
    SetShown(pay_tip, true);
    if (boot::ConfigManager::Get<items::PropItemInfo>(entry->itemTypeId))
        SetLabel(pay_tip,
                 util::FormatFunctions::Format(UiText(TextForMatType::PublicUIText, 20), ItemName(entry->itemTypeId)));
}

void Window_Shizhuangdian::OnBuy() {
    const auto m = M();
    if (!m) return;
    if (!m->curClickItem) return Toast(TextForMatType::PublicUIText, kNothingChosenText);
    if (const auto& shop = m->curShopMsg())
        m->SendBuyInfo(shop->shopId, m->curClickItem->itemTypeId, m->curClickItem->num);
    // Disabled right after the request, so repeated clicks do not send the same purchase again
    // while the answer is pending.
    SetInteractable(m_pay, false);
}

// Puts the default clothes back on a live player creature, lists the current tab again, which also
// drops the selection, and glides the camera to the configured start level.
void Window_Shizhuangdian::OnReset() {
    const auto m = M();
    const auto player = creatureInFashion.lock();
    if (m && player && core::IsLive(player)) m->ChangeDefaultCloth(player.get());
    ListCurrentTab();
    level = std::clamp(boot::GeneralConfigInfo::defaultConfig()->defaultLevel, 0, kMaxLevel);
    PlaceCamera(level, false);
}

// ---- the module's events ----

void Window_Shizhuangdian::_ME(core::ModuleEventOf<Module_Shop>& e) {
    const auto m = M();
    if (!m || !actived() || m->curShopPos() != ShopPos::Fashion) return;
    const auto& name = e.moduleEvent;
    if (name == Module_Shop::EventShopData) {
        // The pointer form of any_cast gives null when the parameter has another type, so such an
        // event is ignored instead of throwing.
        const auto* list = std::any_cast<ShopList>(&e.param1);
        if (list && *list && !(*list)->empty()) m->SetCurrentShop((*list)->front());
    } else if (name == Module_Shop::EventTargetShopData) {
        const auto a = global::Module_Announcement::instance();
        EnterShop(a ? a->subType : -1);
    } else if (name == Module_Shop::EventPaySuccess) {
        // The purchase is reported before the selection is cleared, since the report reads
        // curClickItem. The cells are updated last, when nothing is selected any more.
        ReportPurchase(*this, m->curClickItem);
        ClearSelectionShown();
        if (dataSource) dataSource->UpdateItems();
    } else if (name == Module_Shop::EventPromoChanged) {
        const auto* shop = std::any_cast<ShopPtr>(&e.param1);
        if (shop && *shop && (*shop)->pos == ShopPos::Fashion) ListCurrentTab();
    }
}

}  // namespace shop
