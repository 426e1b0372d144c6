/*
 * Shows one warehouse item with its attributes, soul and suit, and leads on to the windows that
 * improve it. OnOpen builds the helper views, and OnBecameVisible picks the item and fills them,
 * so the helpers must exist first. The buttons hand the item to a module before opening the next
 * window. A nested panel lists the price of clearing the suit and sends the request; its answer
 * comes back as a furnace event that both the panel and the window handle. Currency and warehouse
 * events refresh just the insoul mark.
 */
#include "features/forging/Window_Equipinfo.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/ui/NodeLabel.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forging/FurnaceParts.h"
#include "features/forging/Module_Forging.h"
#include "features/forging/Window_Soul.h"
#include "features/forging/Window_Sublimation.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "util/UiText.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

using boot::ConfigManager;
using items::Module_Equip;
using parts::OneAction;
using PItemPtr = std::shared_ptr<net::PItem>;

std::shared_ptr<Module_Equip> Equip() { return Module_Equip::instance(); }
void Mark(const std::shared_ptr<engine::GameObject>& mark, bool on) { ui::SetShown(mark, on); }
void Interactable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
// Hides or shows the button's whole object, whereas Interactable leaves it visible and changes
// only whether it can be pressed.
void Shown(const std::shared_ptr<engine::Button>& b, bool on) { ui::SetShown(b ? b->gameObject() : nullptr, on); }

}  // namespace

// ---- the clear-suit panel ----

void EquipInfoWindow_ClearSuit::Widgets(ui::WidgetBinder& b) {
    b(consumeIcon, "tip/content/consume/icon");
    b(consumeCount, "tip/content/consume/count");
    b(consumeRemain, "tip/content/consume/count/remain");
    b(costRoot, "tip/content/list");
    b(costTemplete, "tip/content/list/0");
    b(clearButton, "tip/content/clear_Btn");
    b(closeButton, "tip/content/close");
}

// The panel has its own SuitProperty, separate from the window's. If the window or its object is
// missing, the null root turns later Init calls on it into no-ops.
void EquipInfoWindow_ClearSuit::InitComponent() {
    const auto w = WindowCache();
    suitProperty =
        std::make_unique<SuitProperty>(w && w->gameObject() ? w->gameObject()->Find("tip/content/attr") : nullptr);
    ui::SetShown(costTemplete, false);
}

std::vector<ui::ModuleHandlerInfo> EquipInfoWindow_ClearSuit::ModuleHandlers() {
    return {UI_ME(EquipInfoWindow_ClearSuit, Module_Furnace)};
}

// Expects the item as the first argument, held as exactly a shared pointer to net::PItem: the
// pointer form of any_cast yields null for another type, and the panel then has no item, which
// OnClear refuses. Clearing is reset here so that a reopened panel accepts a press even if an
// earlier request was never answered.
bool EquipInfoWindow_ClearSuit::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowOf<Window_Equipinfo>::Initialize(p)) return false;
    const auto* given = p.empty() ? nullptr : std::any_cast<PItemPtr>(&p[0]);
    currentItem = given ? *given : nullptr;
    clearing = false;
    const int32_t suitId = SuitOf(currentItem);
    const auto equip = Equip();
    if (suitProperty)
        suitProperty->Init(suitId, equip ? equip->GetSuitNumber(suitId) : 0, equip && equip->IsDressOn(currentItem),
                           false);
    ShowCosts(suitId);
    OneAction(clearButton, [this] { OnClear(); });
    // Closing stops the events and hides the panel, whatever its layout does.
    OneAction(closeButton, [this] { UnInitialize(true); });
    return true;
}

// Costs with item id 1 or 2 go to the single currency line with its icon, price and held amount;
// each other cost gets its own cell. The currency texts are zeroed first, so a suit without a
// currency cost doesn't keep the figures of the suit shown before.
void EquipInfoWindow_ClearSuit::ShowCosts(int32_t suitId) {
    const auto suit = ConfigManager::Get<SuitInfo>(suitId);
    if (!suit) return;
    util::UiTextFunctions::SetText(consumeCount, "0");
    util::UiTextFunctions::SetText(consumeRemain, "0");
    // Removes the cells of the previous showing but spares the template, which later cells are
    // copied from. The loop runs over a copy of the list because it destroys children on the way.
    if (costRoot)
        for (const auto& child : std::vector(costRoot->children()))
            if (child && child != costTemplete && child->activeSelf()) {
                child->SetActive(false);
                engine::Destroy(child);
            }
    if (!suit->clearCosts) return;
    const auto player = player::Module_Player::instance();
    for (const auto& cost : *suit->clearCosts) {
        if (cost.itemId == 1 || cost.itemId == 2) {
            // Id 1 is compared with the player's coins and id 2 with the gems; without a player
            // module the held amount counts as 0.
            const int64_t held = !player ? 0 : cost.itemId == 1 ? player->coinCount() : player->gemCount();
            if (const auto d = items::PropItemInfo::Find(cost.itemId); d && consumeIcon) {
                ui::AtlasHelper::SetItemIcon(consumeIcon, d);
                // The terminal reads the price with its currency's name, which the phone shows by its icon.
                if (consumeCount) engine::SetShownName(*consumeCount->gameObject(), d->itemName);
            }
            util::UiTextFunctions::SetText(consumeCount, std::to_string(cost.count));
            util::UiTextFunctions::SetText(consumeRemain,
                                           boot::ConfigText::GetDefalutString(Window_Equipinfo::kText, 19), held);
            // Holding exactly the price is enough: 300 held against a cost of 300 takes the
            // sufficient colour, 299 does not.
            if (consumeCount)
                consumeCount->SetColor(
                    ui::ColorGroup::GetColor(ui::ColorManagerType::IsMoneyEnough, held >= cost.count));
            continue;
        }
        if (!costTemplete || !costRoot) continue;
        const auto cell = engine::GameObject::Instantiate(costTemplete, costRoot);
        if (!cell) continue;
        cell->SetActive(true);
        parts::CountCell(cell, cost.itemId, cost.count);
        const auto button = cell->GetComponent<engine::Button>();
        // Copied into locals because the press handler runs long after this loop, when a reference
        // to cost might no longer be valid.
        const int32_t itemId = cost.itemId, count = cost.count;
        OneAction(button, [itemId, count] {
            const auto global = global::Module_Global::instance();
            if (!global) return;
            // Passes the item and the needed count on, together with a callback that, when handed
            // a window of this type, reopens the clear panel through ClearSuit.
            global->SetTargetMatrial(
                itemId, count, {},
                [](const std::shared_ptr<ui::Window>& window, const std::any&) {
                    if (const auto info = std::dynamic_pointer_cast<Window_Equipinfo>(window)) info->ClearSuit();
                },
                true);
        });
    }
}

// Allows one request at a time: while clearing is set, further presses are dropped until the
// answer arrives or the panel is initialized again. Without a furnace module nothing is sent and
// the flag stays off.
void EquipInfoWindow_ClearSuit::OnClear() {
    if (!currentItem) return core::Logger::LogError("道具为null，不能执行清除操作");
    // The costs shown are information: the server decides.
    const auto furnace = Module_Furnace::instance();
    if (!furnace || clearing) return;
    // Set before the request goes out, so that an answer handled during the call would clear the
    // flag rather than have it set again afterwards.
    clearing = true;
    furnace->RequestSublimationClear(currentItem->itemId);
}

// Result 0 closes the panel by clicking its close button, which runs the handler registered in
// Initialize. Another result leaves the panel open with its item, shows the matching error text,
// and the player can press clear again.
void EquipInfoWindow_ClearSuit::ResponseSublimationClear(const net::ScSublimationClear& msg) {
    clearing = false;
    if (msg.result == 0) {
        if (closeButton) closeButton->Click();
        return;
    }
    global::Module_Global::ShowMessage(kErrors, msg.result);
}

// The event is matched by name first and the message by type second; a null or differently typed
// message gives a null cast and is ignored.
void EquipInfoWindow_ClearSuit::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseSublimationClear) return;
    if (const auto* m = dynamic_cast<const net::ScSublimationClear*>(e.msg.get())) ResponseSublimationClear(*m);
}

void EquipInfoWindow_ClearSuit::PoolReset() {
    suitProperty.reset();
    currentItem.reset();
    isMatrialEnough = false;
    clearing = false;
    SubWindowOf<Window_Equipinfo>::PoolReset();
}

// ---- the window ----

void Window_Equipinfo::Widgets(ui::WidgetBinder& b) {
    b(m_equipRawImage, "left/bground/RawImage");
    b(m_leftTopPlane, "left");
    b(m_leftDesc, "left/bottom/mask/content");
    b(m_spriteHave, "right/bottom/have");
    b(m_spriteNo, "right/bottom/nothing");
    b(m_attriPrefab, "right/top/content/type");
    b(m_attriParent, "right/top/content");
    b(m_suitHave, "right/middle/have");
    b(m_suitNo, "right/middle/nothing");
    b(m_suitState, "right/middle/have/state");
    b(m_btnGroup, "buttons");
    b(m_btnClearSuit, "right/middle/have/clear_Btn");
    b(m_strengBtn, "buttons/0");
    b(m_strengHint, "buttons/0/mark");
    b(m_advancedBtn, "buttons/1");
    b(m_advancedHint, "buttons/1/mark");
    b(m_soulBtn, "buttons/2");
    b(m_soulHint, "buttons/2/mark");
    b(m_orderBtn, "buttons/3");
    b(m_orderHint, "buttons/3/mark");
    b(m_sublimaBtn, "buttons/4");
    b(m_sublimaHint, "buttons/4/mark");
    b(m_spiritBtn, "buttons/5");
    b(m_spiritHint, "buttons/5/mark");
}

// The furnace reports the answer to a clear request, the player module reports currency changes,
// and the equip module reports warehouse refreshes; each has its own _ME overload below.
std::vector<ui::ModuleHandlerInfo> Window_Equipinfo::ModuleHandlers() {
    return {UI_ME(Window_Equipinfo, Module_Furnace), UI_ME(Window_Equipinfo, player::Module_Player),
            UI_ME(Window_Equipinfo, items::Module_Equip)};
}

// Creates the helper views anew for each opening. Until this has run they are null, which is why
// the code that uses them tests them first.
void Window_Equipinfo::OnOpen() {
    m_attrList.clear();
    m_suitList.clear();
    const auto root = gameObject();
    m_suitProperty = std::make_unique<SuitProperty>(m_suitHave);
    const auto self = std::static_pointer_cast<Window_Equipinfo>(shared_from_this());
    // The panel gets the window as its owner and works on the "tip" part of the same layout, so it
    // isn't a window of its own.
    m_clearSuit =
        ui::SubWindowOf<Window_Equipinfo>::CreateSubWindow<EquipInfoWindow_ClearSuit>(self, root ? root->Find("tip")
                                                                                                 : nullptr);
    soulEntry = std::make_unique<SoulEntry>(root ? root->Find("right/bottom") : nullptr);
    m_preview = std::make_unique<ForgePreviewPanel>(m_leftTopPlane);
    m_preview->ForingUse();
    // Pairs each label's path with its index in kText. Indices 19 and 20 of that text are used
    // elsewhere: 19 for the held amount in the clear panel, 20 for the message that the suit can't
    // go further.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"left/bottom/have/attr", 0},
        {"right/bottom/nothing", 1},
        {"right/top/title", 2},
        {"right/middle/title", 3},
        {"right/middle/nothing", 4},
        {"right/middle/have/state", 5},
        {"right/bottom/title", 6},
        {"buttons/0/text", 8},
        {"buttons/1/text", 9},
        {"buttons/2/text", 10},
        {"buttons/3/text", 11},
        {"buttons/4/text", 12},
        {"buttons/5/text", 13},
        {"buttons/6/text", 14},
        {"tip/content/equipinfo", 15},
        {"tip/content/consume", 16},
        {"tip/content/clear_Btn/Text", 17},
        {"tip/content/content_tip", 18},
    };
    for (const auto& [path, index] : kLabels) parts::Label(root, path, kText, index);
}

// Looks the record up anew on each call instead of keeping it. The soul, suit and sublimation code
// goes through here, while the attributes, the preview and the hint checks use item directly.
std::shared_ptr<net::PItem> Window_Equipinfo::Own() const { return parts::BagRecord(item); }

// The item is replaced before anything else is drawn, since the later steps read the member.
// ResetButtons has to come before SetAvailability: it enables each button in the group and hides
// the marks, and would otherwise undo the restrictions.
void Window_Equipinfo::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto ware = items::Module_Cangku::instance();
    const auto& detail = ware ? ware->m_detailItem() : nullptr;
    const auto found = ware && detail ? ware->GetItemByGUID(detail->itemId) : nullptr;
    // Without the item in the warehouse the window keeps what it showed.
    if (!found) return;
    item = found;
    ResetButtons();
    SetAvailability();
    const auto info = items::PropItemInfo::Find(item->itemTypeId);
    if (m_preview) m_preview->ForingItem(item, true);
    if (info) util::UiTextFunctions::SetText(m_leftDesc, boot::ConfigText::GetDefalutString(info->desc, 0));
    RefreshAttributes();
    Module_Equip::LoadModel(item, 9, true, 1);
    // Keeps the record alive while the raw soul pointer below is in use. An item with no growth
    // data or no soul passes null to Init.
    const auto own = Own();
    const auto* soul = own && own->growAttr ? own->growAttr->soulAttr.get() : nullptr;
    if (soulEntry) soulEntry->Init(soul ? soul->attr : nullptr);
    RefreshSuit();
}

// Runs each time the window becomes visible with an item, so old listeners are removed before new
// ones are added; otherwise one press could act several times. The clear-suit button lies outside
// m_btnGroup, and this loop doesn't touch it.
void Window_Equipinfo::ResetButtons() {
    if (m_btnGroup)
        for (const auto& child : m_btnGroup->children()) {
            if (!child) continue;
            if (const auto b = child->GetComponent<engine::Button>()) {
                b->SetInteractable(true);
                b->onClick.RemoveAllListeners();
            }
            ui::SetShown(child->Find("mark"), false);
        }
    const auto open = [](const char* name) { ui::Window::ShowAsync(name); };
    OneAction(m_strengBtn, [this, open] {
        if (const auto equip = Equip()) equip->operateItem(item);
        open(kStrength);
    });
    OneAction(m_advancedBtn, [this, open] {
        if (const auto equip = Equip()) equip->operateItem(item);
        open(kEvolution);
    });
    // The merge and upload windows are given a clone, so what they do to their item leaves the one
    // shown here alone; strengthening and evolution receive the item itself.
    OneAction(m_soulBtn, [this, open] {
        if (const auto forge = Module_Forging::instance()) forge->InsoulItem(item ? item->Clone() : nullptr);
        open(kMerge);
    });
    OneAction(m_orderBtn, [this, open] {
        if (const auto forge = Module_Forging::instance()) forge->UpLoadItem(item ? item->Clone() : nullptr);
        open(kUpload);
    });
    // A suit already at its maximum stops with a message, and neither the module's item nor the
    // open window changes. Otherwise the record is stored before the window is opened, so that it
    // is there when the window looks for it.
    OneAction(m_sublimaBtn, [this] {
        const auto own = Own();
        if (Module_Furnace::IsSublimationMax(own)) return global::Module_Global::ShowMessage(kText, 20);
        if (const auto furnace = Module_Furnace::instance()) furnace->currentSublimationItem(own);
        ui::Window::ShowAsync(Window_Sublimation::kName);
    });
    OneAction(m_spiritBtn, [this] {
        if (const auto furnace = Module_Furnace::instance()) furnace->currentSoulItem(Own());
        ui::Window::ShowAsync(Window_Soul::kName);
    });
    // Own() is evaluated at the press, not at registration, so the panel gets the current record
    // in the form its Initialize casts to.
    OneAction(m_btnClearSuit, [this] {
        if (m_clearSuit) m_clearSuit->Initialize({Own()});
    });
}

// Strengthening and evolution share one place, and the step from the equip module decides:
// Intentify shows strengthening enabled, Evolve shows evolution instead, and another step leaves
// strengthening visible but disabled. Without item config or equip module the state from
// ResetButtons stays.
void Window_Equipinfo::SetAvailability() {
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    const auto equip = Equip();
    if (!info || !equip) return;
    const auto step = equip->GetPeiviewEuipeTypeByItem(item);
    const bool intentify = step == items::PreviewEquipType::Intentify, evolve = step == items::PreviewEquipType::Evolve;
    Shown(m_strengBtn, !evolve);
    Interactable(m_strengBtn, intentify);
    Shown(m_advancedBtn, evolve);
    if (intentify) Mark(m_strengHint, equip->CheckIntenty(item));
    if (evolve) Mark(m_advancedHint, equip->CheckEvolve(item));
    Mark(m_spiritHint, equip->CheckSoulSprite(item));
    Mark(m_sublimaHint, equip->CheckSublimation(item));
    Interactable(m_orderBtn, true);
    // Cleared first because it is set again only for weapons other than guns, the same condition
    // that enables the insoul button.
    Mark(m_soulHint, false);
    Mark(m_orderHint, equip->CheckDegreeElevation(item));
    const bool weapon =
        info->itemType == items::PropType::Weapon && info->subType != static_cast<int32_t>(items::WeaponSubType::Gun);
    Interactable(m_soulBtn, weapon);
    if (weapon) Mark(m_soulHint, equip->CheckInSoul(item));
    // From here on the weapon record can only take the insoul button away: it needs an elementId
    // that resolves to an item, and the order button needs attributes in the first quality entry.
    // A weapon with a valid element but no quality entries keeps insoul enabled and has order
    // disabled.
    const auto data = ConfigManager::Get<action::WeaponAttribute>(item->itemTypeId);
    if (!data) {
        Interactable(m_soulBtn, false);
        Interactable(m_orderBtn, false);
        return;
    }
    if (!items::PropItemInfo::Find(data->elementId)) Interactable(m_soulBtn, false);
    const bool levels = !data->quality.empty() && data->quality[0] && data->quality[0]->attributes &&
                        !data->quality[0]->attributes->empty();
    Interactable(m_orderBtn, levels);
}

// Below strength 1 the rows are built from the item's configured attributes; from strength 1 on
// they are the item's own fixedAttrs. Those are shared pointers into the item, so a caller that
// changed such a row would change the item. With strength 0, level 2 and three configured
// attributes the result has four rows, the last holding the value of table entry 2.
std::vector<std::shared_ptr<net::PItemAttachAttr>> Window_Equipinfo::AttributeRows(const PItemPtr& item) {
    std::vector<std::shared_ptr<net::PItemAttachAttr>> rows;
    if (!item) return rows;
    const auto* attr = item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    if (!attr || attr->strength < 1) {
        const auto info = items::PropItemInfo::Find(item->itemTypeId);
        if (info && info->attributes)
            for (const auto& a : *info->attributes) {
                auto row = net::PacketObject::Create<net::PItemAttachAttr>();
                row->id = a.id;
                row->type = a.type;
                row->value = a.value;
                rows.push_back(row);
            }
    } else {
        for (const auto& a : attr->fixedAttrs)
            if (a) rows.push_back(a);
    }
    if (attr && attr->level != 0) {
        // The insoul row of the level, by position in the table; a level past the table's end has none.
        const auto table = Module_Forging::Insoul_Info();
        // The level is used directly as an index, so a table of ten entries serves levels 1 to 9;
        // level 0 was already ruled out above and adds no row.
        if (attr->level < table.size() && table[attr->level]) {
            auto row = net::PacketObject::Create<net::PItemAttachAttr>();
            row->id = kInsoulAttribute;
            row->value = table[attr->level]->attribute;
            rows.push_back(row);
        }
    }
    return rows;
}

// Percent attributes are fractions, so 0.125 shows as 12.5 percent with two decimals, and digit is
// ignored for them. For the rest, 12.36 with digit 1 is scaled to 123.6, rounded to 124 and shown
// as 12.4; with digit 0, 2.5 becomes 3.
std::string Window_Equipinfo::ValueString(uint16_t id, double value, int32_t digit) {
    if (boot::GeneralConfigInfo::IsPercentAttribute(id)) return util::FormatFunctions::Format("{0:P2}", value);
    const double scale = std::pow(10.0, digit);
    const double rounded = std::round(value * scale) / scale;  // halves away from zero
    return util::FormatFunctions::Format("{0}", rounded);
}

// Row objects are reused and their number only grows during an opening. Everything under the
// parent is hidden first, then as many rows as needed are filled and shown: after an item with
// four attributes, one with two reuses rows 0 and 1 while rows 2 and 3 stay hidden.
void Window_Equipinfo::RefreshAttributes() {
    const auto rows = AttributeRows(item);
    if (m_attriParent)
        for (const auto& child : m_attriParent->children()) ui::SetShown(child, false);
    while (m_attriPrefab && m_attriParent && m_attrList.size() < rows.size()) {
        const auto row = engine::GameObject::Instantiate(m_attriPrefab, m_attriParent);
        // A failed copy has to end the loop, because the list would not grow and the condition
        // would stay true forever.
        if (!row) break;
        row->SetActive(false);
        m_attrList.push_back(row);
    }
    for (std::size_t i = 0; i < rows.size() && i < m_attrList.size(); ++i) {
        const auto& row = m_attrList[i];
        const auto& a = *rows[i];
        util::UiTextFunctions::SetText(row->GetComponent<engine::Text>(),
                                       boot::ConfigText::GetDefalutString(kAttributeText, a.id));
        util::UiTextFunctions::SetText(parts::At(row, "value"), boot::ConfigText::GetDefalutString(kValueText, 3),
                                       ValueString(a.id, a.value, digit));
        row->SetActive(true);
    }
}

// Suit id 0 means no suit and switches to the "nothing" side without touching the suit view. This
// runs both when the window is shown and after a clear answer, and it reads the record again each
// time.
void Window_Equipinfo::RefreshSuit() {
    const auto own = Own();
    const int32_t suitId = SuitOf(own);
    ui::SetShown(m_suitNo, suitId == 0);
    ui::SetShown(m_suitHave, suitId != 0);
    if (suitId == 0 || !m_suitProperty) return;
    const auto equip = Equip();
    m_suitProperty->Init(suitId, equip ? equip->GetSuitNumber(suitId) : 0, equip && equip->IsDressOn(item), false);
}

// Relies on SetAvailability having set the button's state: a disabled insoul button never gets the
// mark, whatever CheckInSoul would say.
void Window_Equipinfo::RefreshInsoulMark() {
    const auto equip = Equip();
    Mark(m_soulHint, equip && item && m_soulBtn && m_soulBtn->interactable() && equip->CheckInSoul(item));
}

// Goes through the button's click so that opening from a cost cell's callback follows the same
// path as a press, including the fresh lookup of the item.
void Window_Equipinfo::ClearSuit() {
    if (m_btnClearSuit) m_btnClearSuit->Click();
}

// The result in the message is not read. The suit and its mark are redrawn from current data, so
// after a refused clear they simply show the unchanged suit again.
void Window_Equipinfo::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseSublimationClear) return;
    RefreshSuit();
    const auto equip = Equip();
    Mark(m_sublimaHint, equip && equip->CheckSublimation(item));
}

// Only a change of gold matters here. If param1 holds something other than a CurrencySubType, the
// cast yields null and the event is ignored.
void Window_Equipinfo::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (!actived() || e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    if (type && *type == items::CurrencySubType::Gold) RefreshInsoulMark();
}

void Window_Equipinfo::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (actived() && e.moduleEvent == items::Module_Equip::EventRefreshCangku) RefreshInsoulMark();
}

// The panel is destroyed explicitly before the pointer is dropped; the next OnOpen creates a new
// one.
void Window_Equipinfo::OnClose() {
    ui::Window::OnClose();
    if (m_clearSuit) m_clearSuit->Destroy();
    m_clearSuit.reset();
}

// Drops the item and the helper views so that a reused window starts without leftovers from its
// last item; the base class is reset last, after this class has let go of its own state.
void Window_Equipinfo::PoolReset() {
    m_attrList.clear();
    m_suitList.clear();
    m_suitProperty.reset();
    m_clearSuit.reset();
    soulEntry.reset();
    m_preview.reset();
    item.reset();
    digit = 0;
    ui::Window::PoolReset();
}

}  // namespace forging
