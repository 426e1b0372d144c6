/*
 * Runs a two-tab screen on which the player gives gifts to the selected NPC, or previews, buys and
 * equips outfits for it. The selection lives in the gift and shop modules, not in the window, so
 * cells, buttons and event handlers read the same state. Switching tabs clears that selection and
 * starts a refill; button clicks send requests, and the modules' events bring the outcome back to
 * the _ME handlers, which redraw. Because the state is shared, OnHide has to clear it and hand the
 * shop position on.
 */
#include "features/npc/Window_Gift.h"

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "core/Logger.h"
#include "engine/scene/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/ShopItem.h"
#include "features/shop/Window_Liulangshangdian.h"
#include "level/Level.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "util/Util.h"

namespace npc {

namespace {

using ui::SetShown;
using util::UiTextFunctions;

// The modules are fetched anew at each use and checked for null, so no pointer is kept across a
// module's lifetime.
std::shared_ptr<shop::Module_Shop> Shop() { return shop::Module_Shop::instance(); }
std::shared_ptr<Module_Gift> Gifts() { return Module_Gift::instance(); }
std::shared_ptr<NpcMessage> CurNpc() {
    auto m = Module_Npc::instance();
    return m ? m->curNpc : nullptr;
}
std::string GiftText(int32_t index) { return util::Util::GetString(Module_Gift::kGiftUIText, index); }
void SetInteractable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
// Removes all listeners of the button, not just this receiver's, so one click runs exactly one
// handler however often the window is opened.
void Listen(const std::shared_ptr<engine::Button>& b, const void* receiver, std::function<void()> fn) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn), receiver, "OnClick");
}

}  // namespace

void Window_Gift::Widgets(ui::WidgetBinder& b) {
    b(closeBtn, "back");
    b(closeBtn2, "frame/top/closebtn");
    b(tittle, "frame/top/title");
    b(sliderParent, "frame/slider");
    b(topImage, "frame/slider/topSlider");
    b(exp_text, "frame/slider/expNumber");
    b(lv, "frame/slider/level/Text");
    b(addExp, "frame/slider/expNumber_preview");
    b(tip_text, "frame/tip/Text");
    b(tipParent, "frame/tip");
    b(haveGiftRect, "gift_Panel/haveGoods");
    b(giftView, "gift_Panel/haveGoods/itemList");
    b(giveGiftBtn, "gift_Panel/haveGoods/giveBtn");
    b(noGiftRect, "gift_Panel/noneGoods");
    b(npcSuitePanel, "npcSuit_Panel/haveGoods");
    b(suiteView, "npcSuit_Panel/haveGoods/itemList");
    b(unlockBtn, "npcSuit_Panel/haveGoods/unlockBtn");
    b(equipBtn, "npcSuit_Panel/haveGoods/equipBtn");
    b(check_shopimage, "frame/checkBox/npcSuit_Toggle/qiangxie");
    b(check_shoptext, "frame/checkBox/npcSuit_Toggle/Text");
    b(check_xzshoptext, "frame/checkBox/npcSuit_Toggle/xz/_text");
}

std::vector<ui::ModuleHandlerInfo> Window_Gift::ModuleHandlers() {
    return {UI_ME(Window_Gift, Module_Gift), UI_ME(Window_Gift, shop::Module_Shop)};
}

void Window_Gift::OnOpen() {
    isFullScreen = false;
    const auto root = gameObject();
    Listen(closeBtn, this, [this] { OnCloseGift(); });
    Listen(closeBtn2, this, [this] { OnCloseGift(); });
    toggles.clear();
    // A toggle's index in the vector becomes the GiftPanel value in OnTab, so these paths must
    // stay in the order of that enum.
    for (const char* path : {"frame/checkBox/npcInfo_Toggle", "frame/checkBox/npcSuit_Toggle"}) {
        const auto go = root ? root->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Toggle>() : nullptr;
        if (!t) {
            core::Logger::LogWarning("Window_Gift: no tab toggle at {0}", path);
            continue;
        }
        go->SetActive(false);
        // Cleared without notification, so OnTab does not run here. Both tabs start off, which
        // lets SelectFirstTab cause a real change later.
        t->SetIsOnWithoutNotify(false);
        go->SetActive(true);
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this](bool on) { OnTab(on); }, this, "OnTab");
        toggles.push_back(t);
    }
    // The data source is given the same vector that FillGifts later overwrites in place, so
    // refilling needs only UpdateItems, not a new source.
    giftData = std::make_unique<ui::DataSource<Gift>>(
        gifts, giftView,
        [](const ui::DataSource<Gift>::Node& node, const Gift& item) {
            if (!node || !item) return;
            const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId);
            util::ItemCellFunctions::SetItemInfo(node->gameObject(), info.get(), 0, static_cast<int32_t>(item->num));
            // The highlight is worked out from the module's selection whenever a cell is drawn.
            // Comparing item ids and not pointers keeps it right when a refill brings new objects
            // for the same item.
            const auto gift = Gifts();
            SetShown(node->gameObject()->Find("selectBox"),
                     gift && gift->curGift && gift->curGift->itemId == item->itemId);
        },
        [this](const ui::DataSource<Gift>::Node&, const Gift& item) { OnClickGiftItem(item); });
    suiteData = std::make_unique<ui::DataSource<shop::ShopEntry>>(
        itemList, suiteView,
        [](const ui::DataSource<shop::ShopEntry>::Node& node, const shop::ShopEntry& item) {
            const auto s = Shop();
            if (!node || !s || !s->curShopMsg()) return;
            node->gameObject()->GetOrAddComponent<shop::ShopItem>()->RefreshUiData(s->curShopMsg(), item);
        },
        [this](const ui::DataSource<shop::ShopEntry>::Node& node, const shop::ShopEntry& item) {
            OnClickSuiteItem(node, item);
        });
    Listen(giveGiftBtn, this, [this] { OnGiveGift(); });
    Listen(unlockBtn, this, [this] { OnUnLockFashion(); });
    Listen(equipBtn, this, [this] { OnEquipFashion(); });
    giftCavas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    if (root) {
        UiTextFunctions::SetText(root->Find("frame/tipAndSlider/slider/text"), Module_Gift::kGiftUIText, 1);
        UiTextFunctions::SetText(root->Find("gift_Panel/haveGoods/giveBtn/Text"), Module_Gift::kGiftUIText, 3);
        UiTextFunctions::SetText(root->Find("gift_Panel/noneGoods/tipback/Text"), Module_Gift::kGiftUIText, 4);
        UiTextFunctions::SetText(root->Find("frame/checkBox/npcInfo_Toggle/Text"), Module_Gift::kGiftUIText, 11);
        UiTextFunctions::SetText(root->Find("frame/checkBox/npcInfo_Toggle/xz/_text"), Module_Gift::kGiftUIText, 11);
        UiTextFunctions::SetText(root->Find("npcSuit_Panel/haveGoods/equipBtn/Text"), Module_Gift::kGiftUIText, 12);
        UiTextFunctions::SetText(root->Find("npcSuit_Panel/haveGoods/unlockBtn/Text"), Module_Gift::kGiftUIText, 13);
    }
}

void Window_Gift::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    // Set before the tab is selected, because the shop event handler ignores everything while the
    // position is not Npc.
    if (const auto s = Shop()) s->curShopPos(shop::ShopPos::Npc);
    SelectFirstTab();
}

// Switching the toggle on runs OnTab through its listener. A toggle that is already on has no
// change to report, so OnTab is called directly.
void Window_Gift::SelectFirstTab() {
    if (toggles.empty() || !toggles[0]) return;
    if (toggles[0]->isOn()) OnTab(true);
    else toggles[0]->SetIsOn(true);
}

void Window_Gift::OnTab(bool on) {
    // Changing tabs can report both the toggle going off and the one going on; only the latter
    // does the work.
    if (!on) return;
    // Both tabs' selections are dropped, so neither a gift nor an outfit chosen earlier can be
    // acted on after a switch.
    if (const auto g = Gifts()) g->curGift.reset();
    const auto s = Shop();
    if (s) {
        s->curClickItem.reset();
        s->lastClickItem.reset();
    }
    // The panel is read from the toggles because the listener receives only a flag. With the
    // second toggle on, type becomes the value 1; with none on, it keeps its previous value.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && toggles[i]->isOn()) type = static_cast<GiftPanel>(i);
    if (type == GiftPanel::Gift) {
        UiTextFunctions::SetText(tittle, Module_Gift::kGiftUIText, 11);
        // This branch sets just the title. The list and panel are redrawn when EventGiftUpdate
        // reaches the handler.
        if (const auto g = Gifts()) g->GetGiftList();
        return;
    }
    if (s && s->curShopMsg()) UiTextFunctions::SetText(tittle, s->curShopMsg()->name);
    else UiTextFunctions::SetText(tittle, Module_Gift::kGiftUIText, 14);
    FillOutfits();
    RefreshNpcPanel(0);
}

// Copies the module's gifts into the shared vector and redraws the cells. Without a module the
// list becomes empty instead of keeping old entries.
void Window_Gift::FillGifts() {
    const auto g = Gifts();
    *gifts = g ? g->gifts() : std::vector<Gift>{};
    if (giftData) giftData->UpdateItems();
}

void Window_Gift::FillOutfits() {
    // Cleared first, so an NPC without a shop entry shows an empty list and not the outfits of the
    // one before.
    itemList->clear();
    const auto s = Shop();
    const auto npc = CurNpc();
    if (s && npc) {
        const auto it = s->npcShop().find(npc->npcId());
        if (it != s->npcShop().end() && it->second) *itemList = *it->second;
    }
    if (suiteData) suiteData->UpdateItems();
}

// Lays out the gift tab from the vector that FillGifts has filled, so call that first when the
// module's data has changed. An empty list hides the slider, tip and give button and shows the
// empty notice instead.
void Window_Gift::RefreshGiftPanel() {
    const bool any = !gifts->empty();
    SetShown(sliderParent, any);
    SetShown(haveGiftRect, true);
    SetShown(npcSuitePanel, false);
    SetShown(noGiftRect, !any);
    if (!any) {
        SetShown(tipParent, false);
        SetShown(giveGiftBtn, false);
        return;
    }
    const auto g = Gifts();
    const auto cur = g ? g->curGift : nullptr;
    SetShown(giveGiftBtn, true);
    SetInteractable(giveGiftBtn, cur != nullptr);
    if (cur) {
        // The selected gift can outlast its list entry, for instance once the last one is given
        // away. The tip is then hidden and the preview text left blank.
        bool inList = false;
        for (const auto& item : *gifts) inList = inList || (item && item->itemId == cur->itemId);
        SetShown(tipParent, inList);
        const auto npc = CurNpc();
        const int32_t exp = npc ? Module_Gift::GetCurrentExp(npc->npcId(), cur->itemTypeId) : 0;
        // A gain of 30 shows as "+30"; a gain of 0 shows nothing.
        UiTextFunctions::SetText(addExp, inList && exp != 0 ? "+" + std::to_string(exp) : std::string());
        if (const auto info = boot::ConfigManager::Get<items::PropItemInfo>(cur->itemTypeId))
            UiTextFunctions::SetText(tip_text,
                                     util::Util::Format(GiftText(7), util::Util::GetString(info->itemNameId), exp));
    } else {
        SetShown(tipParent, false);
        UiTextFunctions::SetText(addExp, std::string());
    }
    RefreshSliderAndLv();
}

// Shows the bond level and the progress to the next one: 40 of 160 fills a quarter of the bar. A
// requirement of 0 leaves it empty, which avoids dividing by zero, and at the maximum level the
// bar is full with a fixed text in place of the numbers.
void Window_Gift::RefreshSliderAndLv() {
    const auto npc = CurNpc();
    if (!npc) return;
    UiTextFunctions::SetText(lv, std::to_string(npc->fetterLv()));
    if (npc->fetterLv() < npc->maxFetterLv()) {
        const uint32_t to = npc->toFetterValue();
        if (topImage)
            topImage->SetFillAmount(to == 0 ? 0.0f
                                            : static_cast<float>(npc->nowFetterValue()) / static_cast<float>(to));
        UiTextFunctions::SetText(exp_text, util::Util::Format("{0}/{1}", npc->nowFetterValue(), to));
    } else {
        if (topImage) topImage->SetFillAmount(1.0f);
        UiTextFunctions::SetText(exp_text, kRuneUIText, 16);
    }
}

void Window_Gift::OnClickGiftItem(const Gift& item) {
    const auto g = Gifts();
    // Clicking the gift that is already selected changes nothing.
    if (!g || !item || (g->curGift && g->curGift->itemId == item->itemId)) return;
    g->curGift = item;
    // Redraws the cells so that the highlight leaves the old gift and appears on the new one.
    if (giftData) giftData->UpdateItems();
    RefreshGiftPanel();
}

void Window_Gift::OnGiveGift() {
    if (const auto g = Gifts()) g->GiveCurrentGift();
}

void Window_Gift::OnClickSuiteItem(const std::shared_ptr<engine::RectTransform>& node, const shop::ShopEntry& item) {
    const auto s = Shop();
    const auto cell = node ? node->gameObject()->GetComponent<shop::ShopItem>() : nullptr;
    if (!s || !cell || !item || s->curClickItem == item) return;
    // The old selection must be saved before it is overwritten, and both are in place before any
    // cell is redrawn, so the redraws see the new state.
    s->lastClickItem = s->curClickItem;
    s->curClickItem = item;
    if (s->curShopMsg()) cell->RefreshUiData(s->curShopMsg(), item);
    if (s->lastClickItem && suiteData)
        for (std::size_t i = 0; i < itemList->size(); ++i) {
            const auto& e = (*itemList)[i];
            // The previous cell is looked up by type and amount together, so two entries of one
            // type, say 1 piece and 2 pieces, stay apart. Just that cell is updated, not the whole
            // list.
            if (e && e->itemTypeId == s->lastClickItem->itemTypeId && e->num == s->lastClickItem->num) {
                suiteData->UpdateItem(static_cast<int>(i));
                break;
            }
        }
    // The first mesh serves as the preview model; a record without meshes passes an empty mode.
    if (const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId))
        ChangeNpcMode(info->mesh && !info->mesh->empty() ? info->mesh->front() : std::string());
    // Ownership is read after the cell's refresh above and decides the button: 2 offers equipping,
    // 1 offers unlocking.
    RefreshNpcPanel(cell->isHaved ? 2 : 1);
}

// Lays out the outfit tab. The argument picks the button: 1 shows unlock, 2 shows equip, and 0
// shows neither, as on entering the tab with nothing selected.
void Window_Gift::RefreshNpcPanel(int32_t showWhatBtn) {
    const auto s = Shop();
    const auto clicked = s ? s->curClickItem : nullptr;
    SetShown(haveGiftRect, false);
    SetShown(noGiftRect, false);
    SetShown(npcSuitePanel, true);
    SetShown(tipParent, clicked != nullptr);
    UiTextFunctions::SetText(addExp, std::string());
    if (clicked) {
        if (const auto info = boot::ConfigManager::Get<items::PropItemInfo>(clicked->itemTypeId))
            UiTextFunctions::SetText(tip_text, info->desc, 0);
        // A purchase or equip request disables its button, so selecting another outfit has to
        // enable both again.
        SetInteractable(unlockBtn, true);
        SetInteractable(equipBtn, true);
    }
    SetShown(sliderParent, true);
    RefreshSliderAndLv();
    SetShown(unlockBtn, showWhatBtn == 1);
    SetShown(equipBtn, showWhatBtn == 2);
}

void Window_Gift::OnUnLockFashion() {
    const auto s = Shop();
    if (!s || !s->curClickItem || !s->curShopMsg()) return;
    s->SendBuyInfo(s->curShopMsg()->shopId, s->curClickItem->itemTypeId, s->curClickItem->num);
    // Blocks a second purchase while the first is pending. A successful payment or another
    // selection enables the button again.
    SetInteractable(unlockBtn, false);
}

void Window_Gift::OnEquipFashion() {
    const auto s = Shop();
    const auto npc = CurNpc();
    const auto equip = items::Module_Equip::instance();
    if (!s || !s->curClickItem || !npc || !equip) return;
    // The list entry knows only the item type, while the equip request needs the id of the owned
    // item, so the outfit is looked up among the player's items. Without an owned one nothing is
    // sent.
    const auto owned = equip->GetProp(static_cast<int32_t>(s->curClickItem->itemTypeId));
    if (!owned) return;
    s->SendChangeNpcEquip(npc->npcId(), owned->itemId);
    // Stays disabled until the reply reports a failure or another outfit is selected.
    SetInteractable(equipBtn, false);
}

// Shows the NPC in the given mode. Models are named by type and mode, so type "A" with mode "b"
// gives "A_b"; a child already present under that name is shown again without loading.
void Window_Gift::ChangeNpcMode(const std::string& mode) {
    const auto npc = CurNpc();
    const auto home = home::Module_Home::instance();
    if (!npc || !home) return;
    const std::string name = core::EnumToString(npc->npcType()) + "_" + mode;
    if (home->FindChild(name)) {
        home->HideOthers(name);
        return;
    }
    global::Module_Global::LockUI(std::string(), 0.2f, 0.0f, 0, 7);
    // The callback captures this pointer as well, which keeps the list alive until loading has
    // finished.
    auto assets = std::make_shared<std::vector<std::string>>();
    if (const auto npcs = Module_Npc::instance()) *assets = npcs->PrepareAssets(npc->npcType(), mode);
    const uint16_t npcId = npc->npcId();
    // Captures values and not the window, so the callback does not depend on the window still
    // existing.
    level::Level::PrepareAssetsStatic(*assets, [assets, name, npcId, mode](bool ok) {
        // Unlocks before looking at the result, so a failed load does not leave the interface
        // locked.
        global::Module_Global::UnLockUI();
        // Fetched again because the home module may have gone while the assets were loading.
        const auto h = home::Module_Home::instance();
        if (!ok || !h) return;
        h->HideOthers(static_cast<const std::vector<std::string>*>(nullptr));
        // The clicked outfit's own model, not the one the NPC wears.
        if (const auto model = h->CreatNpc(npcId, {0, 0, 0}, {0, 180, 0}, name, mode)) {
            // The animator is switched off before the object is activated, so the preview appears
            // standing still.
            if (const auto animator = model->animator()) animator->SetEnabled(false);
            if (const auto go = model->gameObject()) go->SetActive(true);
        }
    });
}

void Window_Gift::OnCloseGift() { Hide(false, false, 1.0f); }

void Window_Gift::_ME(core::ModuleEventOf<Module_Gift>& e) {
    // Updates are ignored while the window is hidden; opening it again selects the first tab,
    // which asks for the gifts anew.
    if (e.moduleEvent != Module_Gift::EventGiftUpdate || !gameObject() || !gameObject()->activeInHierarchy()) return;
    // The panel layout depends on whether the vector is empty, so the refill comes first.
    FillGifts();
    RefreshGiftPanel();
}

void Window_Gift::_ME(core::ModuleEventOf<shop::Module_Shop>& e) {
    const auto s = Shop();
    // The shop module also serves other shop positions, so events count here only while the
    // position is Npc and the window is active.
    if (!s || s->curShopPos() != shop::ShopPos::Npc || !gameObject() || !gameObject()->activeInHierarchy()) return;
    const auto& name = e.moduleEvent;
    if (name == shop::Module_Shop::EventShopData) {
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing. The first shop of a non-empty list becomes the current one.
        if (const auto* list = std::any_cast<shop::ShopList>(&e.param1); list && *list && !(*list)->empty())
            s->SetCurrentShop((*list)->front());
    } else if (name == shop::Module_Shop::EventTargetShopData) {
        if (const auto& shop = s->curShopMsg()) {
            // The tab has separate labels for its normal and selected look, and both take the
            // shop's name.
            UiTextFunctions::SetText(check_shoptext, shop->name);
            UiTextFunctions::SetText(check_xzshoptext, shop->name);
            ui::AtlasHelper::SetIcons(check_shopimage, shop->icon);
        }
    } else if (name == shop::Module_Shop::EventPaySuccess) {
        // The tip needs an item record, so a temporary one is built from the selected entry, with
        // its type and amount.
        if (s->curClickItem) {
            auto bought = std::make_shared<net::PItem2>();
            bought->itemTypeId = s->curClickItem->itemTypeId;
            bought->num = s->curClickItem->num;
            items::Window_ItemTip::Show(util::Util::GetString(kTravalShopUIText, 13), {bought});
        }
        if (suiteData) suiteData->UpdateItems();
        // Undoes the lock set by OnUnLockFashion before hiding the button, so it is usable when
        // shown for the next outfit.
        SetInteractable(unlockBtn, true);
        SetShown(unlockBtn, false);
        SetShown(equipBtn, true);
    } else if (name == shop::Module_Shop::EventPromoChanged) {
        const auto* changed = std::any_cast<shop::ShopPtr>(&e.param1);
        if (changed && *changed && (*changed)->pos == shop::ShopPos::Maze) {
            s->curClickItem.reset();
            s->lastClickItem.reset();
            if (suiteData) suiteData->UpdateItems();
        }
    } else if (name == shop::Module_Shop::EventNpcChangeEquip) {
        const auto* result = std::any_cast<int8_t>(&e.param1);
        // A nonzero result enables the button for another try. Zero means the change went through,
        // so the model is switched to the NPC's current mode and the button stays disabled. A
        // payload of another type does neither.
        if (result && *result != 0) SetInteractable(equipBtn, true);
        else if (result)
            if (const auto npc = CurNpc()) ChangeNpcMode(npc->mode());
    }
}

void Window_Gift::OnHide(bool forward) {
    Window::OnHide(forward);
    DispatchParams(Module_Gift::NpcPlayGiveGiftEvent);
    if (giftCavas) giftCavas->sortingOrder = kShownOrder;
    if (const auto g = Gifts()) g->curGift.reset();
    if (const auto s = Shop()) {
        // The position is given up first and goes to Traval only if the merchant window is open
        // and active, so that the window below regains its shop context.
        s->curShopPos(shop::ShopPos::None);
        s->curClickItem.reset();
        s->lastClickItem.reset();
        const auto merchant = ui::Window::GetOpenedWindow<shop::Window_Liulangshangdian>();
        if (merchant && merchant->gameObject() && merchant->gameObject()->activeInHierarchy())
            s->curShopPos(shop::ShopPos::Traval);
    }
    for (const auto& t : toggles) {
        if (!t) continue;
        SetShown(t, false);
        // Switched off silently, so the clean-up does not run OnTab and the next opening again
        // sees the first tab change to on.
        t->SetIsOnWithoutNotify(false);
        SetShown(t, true);
    }
    // The outfit previews go; the NPC's own model stays.
    const auto npc = CurNpc();
    const auto home = home::Module_Home::instance();
    if (!npc || !home) return;
    const std::string prefix = core::EnumToString(npc->npcType());
    const std::string own = npc->uiName();
    // The previews are collected first and destroyed after the loop, so the child indexes cannot
    // shift during the walk.
    std::vector<std::shared_ptr<engine::GameObject>> previews;
    if (const auto start = level::Level::current ? level::Level::current->startPos() : nullptr)
        for (int i = 0; i < start->transform()->childCount(); ++i) {
            const auto child = start->transform()->GetChild(i);
            // A child counts as a preview when its name starts with the NPC's type name and is not
            // the name of its own model.
            if (const auto go = child ? child->gameObject() : nullptr;
                go && go->name().rfind(prefix, 0) == 0 && go->name() != own)
                previews.push_back(go);
        }
    for (const auto& go : previews) engine::Destroy(go);
}

void Window_Gift::PoolReset() {
    // The data sources go before the vectors they read are emptied. The vectors are cleared and
    // not replaced, since OnOpen builds new sources on the same ones.
    giftData.reset();
    suiteData.reset();
    toggles.clear();
    giftCavas.reset();
    gifts->clear();
    itemList->clear();
    type = GiftPanel::Gift;
    Window::PoolReset();
}

}  // namespace npc
