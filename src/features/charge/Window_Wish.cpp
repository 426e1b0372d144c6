/*
 * Runs the wish window: fills the two item detail panels, spends wish coins on one or ten draws,
 * offers missing coins for gems, and plays the reveal. A draw goes to Module_Wish, its answer
 * comes back as an event into OnResult, which stores the items and sends the NPC into its wish
 * state; entering that state opens the reveal, and closing the reveal undoes the highlight. The
 * popup's yes button serves two purposes, and wishTimes tells them apart: zero buys currentTimes
 * coins, anything else draws that many times. What OnOpen registers on the NPC and the reveal is
 * taken back in OnClose.
 */
#include "features/charge/Window_Wish.h"

#include <cstdio>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/player/AttributeDisplay.h"
#include "net/messages/Group19_Wish.h"
#include "core/text/Utf16.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "ui/tween/TweenBase.h"
#include "ui/Parts.h"

namespace charge {

// Takes the render object and a callback that receives the creature. OnOpen passes a callback
// holding the window weakly, so the creature may arrive after the window is gone.
core::Hook<void(const std::shared_ptr<engine::GameObject>& render,
                std::function<void(const std::shared_ptr<combat::Creature>&)> onCreature)>
    Window_Wish::Services::initNpc{"Window_Wish::Services::initNpc"};

using boot::ConfigText;
using ui::SetShown;

namespace {

using ui::Child;
using ui::ChildOf;
using ui::SetText;
// Guards the static texts: without the table the labels keep what the layout gave them instead of
// being overwritten.
bool HasTable(int32_t id) { return boot::ConfigManager::Get<ConfigText>(id) != nullptr; }
std::string Text(int32_t table, int32_t index) { return ConfigText::GetDefalutString(table, index); }
// A null object, or one without a tween, is passed over, so callers hand in optional widgets
// unchecked.
void PlayTween(const std::shared_ptr<engine::GameObject>& go, bool forward) {
    if (auto tween = go ? go->GetComponent<ui::TweenBase>() : nullptr) tween->Play(forward);
}
// Without a player module the count is 0, which together with the fallback cost of 1 makes every
// draw count as unaffordable.
uint32_t WishCoins() {
    const auto p = player::Module_Player::instance();
    return p ? p->wishCoinCount() : 0;
}
uint32_t Gems() {
    const auto p = player::Module_Player::instance();
    return p ? p->gemCount() : 0;
}
// Cost of one draw in wish coins. The result is 64 bits wide so that products with a draw count
// and comparisons with unsigned balances do not wrap.
int64_t WishCost() {
    const auto m = Module_Wish::instance();
    return m ? m->wishCost() : 1;
}
int64_t CoinPrice() {
    const auto m = Module_Wish::instance();
    return m ? m->buyWishCoinCost() : 200;
}
// Turns a fraction into a percentage with two decimals and no percent sign: 0.05 becomes "5.00".
std::string Rate(float rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rate) * 100.0);
    return text;
}

}  // namespace

// ---- the detail panels ----

const items::PItem2Ptr& WishItemInfo::emptyItem() {
    // One blank record shared by all panels. Users clone it before keeping it, so no panel can
    // write into another's blank.
    static const items::PItem2Ptr empty = net::PacketObject::Create<net::PItem2>();
    return empty;
}

// An item set before Awake is kept; only a panel still without one gets the blank. The fills at
// the end therefore have a record to read in either case.
void WishItemInfo::Awake() {
    if (!m_item) m_item = emptyItem()->Clone();
    // The panel's close control (the layout's binding of Hide).
    if (auto close = ChildOf<engine::Button>(gameObject(), "close")) {
        // Drops this panel's earlier listener first, so one click runs Hide once.
        close->onClick.RemoveListeners(this);
        close->onClick.AddListener([this] { Hide(); }, this, "Hide");
    }
    UpdateTexts();
    UpdateItemInfo();
}

void WishItemInfo::OnDestroy() {
    m_item.reset();
    m_itemInfo.reset();
}

// Keeps a private copy, so later changes to the caller's record do not reach the panel; null shows
// the blank. The config record is looked up from the new copy's type id, hence the order, and may
// be null for an unknown type, which the fills must bear.
void WishItemInfo::item(const items::PItem2Ptr& value) {
    m_item = (value ? value : emptyItem())->Clone();
    m_itemInfo = boot::ConfigManager::Get<items::PropItemInfo>(m_item->itemTypeId);
    UpdateItemInfo();
}

// Two tweens run together: the panel's own and the one on its "effect" child.
void WishItemInfo::PlayTweens(bool forward) {
    const auto go = gameObject();
    PlayTween(go, forward);
    PlayTween(Child(go, "effect"), forward);
}

// The object is activated before its tweens start, so they play on an active panel.
void WishItemInfo::Show() {
    if (const auto go = gameObject()) go->SetActive(true);
    PlayTweens(true);
}

// Fills before showing, so the previous item is not visible for a moment.
void WishItemInfo::Show(const items::PItem2Ptr& rItem) {
    item(rItem);
    Show();
}

// onHide stays set and runs at each hide, while OnBack is used up by the first one. Both run after
// the panel is inactive, so a callback may show it again with another item.
void WishItemInfo::Hide() {
    PlayTweens(false);
    if (const auto go = gameObject()) go->SetActive(false);
    if (onHide) onHide();
    if (OnBack) {
        // The reveal goes on with its next card; a second hide does not move it twice.
        auto back = std::move(OnBack);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly. Doing
        // this before the call also lets the callback set a new OnBack without losing it.
        OnBack = nullptr;
        back();
    }
}

void WishItemInfoNormal::UpdateTexts() {
    if (!HasTable(kText)) return;
    SetText(ChildOf<engine::Text>(gameObject(), "back/notice"), Text(kText, 0));
    SetText(ChildOf<engine::Text>(gameObject(), "item/title/up"), Text(kText, 1));
}

// The star argument is fixed at 1 here; the SSS panel passes the item's own star count.
void WishItemInfoNormal::UpdateItemInfo() {
    if (!m_item) return;
    util::ItemCellFunctions::SetItemInfo(Child(gameObject(), "item"), m_itemInfo.get(), m_item->level,
                                         static_cast<int32_t>(m_item->num), true, 1);
}

// Fashion clothes and runes take the second mesh entry, all other types the first. With a mesh of
// {"a", "b"} a rune gives "b" and a weapon-like type "a"; a list too short, or none, gives an
// empty string, and the caller then loads nothing.
std::string WishItemInfoSSS::PictureOf(const items::PropItemInfo& info) {
    if (!info.mesh) return {};
    const bool second = info.itemType == items::PropType::FashionCloth || info.itemType == items::PropType::Rune;
    const std::size_t at = second ? 1 : 0;
    return info.mesh->size() > at ? (*info.mesh)[at] : std::string();
}

// An empty result means there is no shade to load, and the caller leaves the shadow image as it
// is.
std::string WishItemInfoSSS::RuneShadowOf(const items::PropItemInfo& info) {
    return info.mesh && info.mesh->size() >= 8 ? (*info.mesh)[6] : std::string();
}

void WishItemInfoSSS::UpdateTexts() {
    if (!HasTable(kText)) return;
    SetText(ChildOf<engine::Text>(gameObject(), "back/notice"), Text(kText, 0));
    SetText(ChildOf<engine::Text>(gameObject(), "title"), Text(kText, 1));
}

// Refills the whole panel from m_item and m_itemInfo. It may run repeatedly on the same objects,
// so each step has to overwrite or remove what the previous item left behind.
void WishItemInfoSSS::UpdateItemInfo() {
    const auto go = gameObject();
    if (!go || !m_item) return;
    const auto* info = m_itemInfo.get();
    const auto cell = Child(go, "item");
    util::ItemCellFunctions::SetItemInfo(cell, info, m_item->level, static_cast<int32_t>(m_item->num), true,
                                         m_item->star);
    // After the cell's fill, which writes its own name line into the same label.
    const std::string name = info ? info->itemName : std::string("null");
    // A count of 0 selects the sentence that takes the name alone; any other count selects the one
    // that takes name and count.
    SetText(ChildOf<engine::Text>(go, "item/name"),
            m_item->num == 0 ? util::FormatFunctions::Format(Text(kText, 5), name)
                             : util::FormatFunctions::Format(Text(kText, 6), name, m_item->num));
    const auto sprite = Child(go, "item/sprite"), rune = Child(go, "item/rune"),
               shadow = Child(go, "item/spriteShadow");
    // Both pictures start hidden, because only one is used per item and it is shown once its
    // texture has arrived. A failed load thus leaves the place empty instead of showing the last
    // item's picture.
    SetShown(sprite, false);
    SetShown(rune, false);
    if (info) {
        const std::string picture = PictureOf(*info);
        const bool isRune = info->itemType == items::PropType::Rune;
        const auto target = isRune ? rune : sprite;
        if (!picture.empty() && target)
            ui::UIDynamicImage::LoadImage(target, picture, [target](const auto&, const auto& texture) {
                if (texture) SetShown(target, true);
            });
        const auto shadowImage = shadow ? shadow->GetComponent<engine::Image>() : nullptr;
        // Runes bring their own shade from the mesh list. Other items use a shared sprite chosen
        // by the player's proto: 3 gives "ui_wish_3", and no player module gives "ui_wish_0".
        if (isRune) {
            const std::string shade = RuneShadowOf(*info);
            if (!shade.empty() && shadowImage)
                ui::AtlasHelper::SetRune(shadowImage, shade, [shadow](const auto&) { SetShown(shadow, true); });
        } else if (shadowImage) {
            const auto p = player::Module_Player::instance();
            ui::AtlasHelper::SetShared(shadowImage, "ui_wish_" + std::to_string(p ? p->proto() : 0));
            SetShown(shadow, true);
        }
    }
    // The stars below the item's own star count.
    const int32_t stars = info ? m_item->star : 0;
    // Stars are found by name, "0" upwards, not by their order in the layout. An item with 3 stars
    // lights "0", "1" and "2" and switches the rest off; without a config record none is lit.
    if (const auto starRoot = Child(go, "item/stars"))
        for (int32_t i = 0; i < starRoot->transform()->childCount(); ++i)
            if (const auto star = starRoot->Find(std::to_string(i))) star->SetActive(i < stars);
    // The attribute lines, made afresh from the template.
    if (!AttRoot) AttRoot = Child(go, attRootPath);
    if (!AttTemplete) AttTemplete = Child(go, attTempletePath);
    if (AttRoot) {
        // The old lines are gathered first and destroyed afterwards, so removal cannot disturb the
        // walk by child index. The template is excluded, as the new lines are copied from it.
        std::vector<std::shared_ptr<engine::GameObject>> old;
        for (int32_t i = 0; i < AttRoot->transform()->childCount(); ++i) {
            const auto child = AttRoot->transform()->GetChild(i)->gameObject();
            if (child && child != AttTemplete && child->activeSelf()) old.push_back(child);
        }
        for (const auto& o : old) engine::Destroy(o);
    }
    const bool hasAttributes = info && info->attributes && !info->attributes->empty();
    if (hasAttributes && AttRoot && AttTemplete)
        for (const auto& a : *info->attributes) {
            const auto line = engine::GameObject::Instantiate(AttTemplete, AttRoot);
            if (!line) continue;
            // The display functions take a shared pointer, so each attribute is copied into one of
            // its own.
            const auto attr = std::make_shared<items::ItemAttachAttr>(a);
            SetText(ChildOf<engine::Text>(line, "name"), player::AttributeForShow::TypeString(attr));
            SetText(ChildOf<engine::Text>(line, "number"), player::AttributeForShow::ValueString(attr));
            line->SetActive(true);
        }
    // The description takes the place of the attribute lines and shows only when there are none.
    // The item's desc is a text table id, read at index 0.
    const auto des = Child(go, "item/des");
    SetShown(des, !hasAttributes);
    if (!hasAttributes && info) SetText(ChildOf<engine::Text>(des, "txt"), Text(info->desc, 0));
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Wish::ModuleHandlers() {
    // Subscribes the window to both modules; each event type arrives in its own _ME overload.
    return {UI_ME(Window_Wish, Module_Wish), UI_ME(Window_Wish, player::Module_Player)};
}

void Window_Wish::Widgets(ui::WidgetBinder& b) {
    b(m_render, "content/role_render");
    b(m_content, "content");
    b(m_btnAddWishCoin, "content/wishCoin/add");
    b(m_coinText, "content/wishCoin/text");
    b(m_confirmBtn, "content/wishCoin/Button");
    // The next two bindings name the same node: m_btnWish receives the click, m_wish is what the
    // rule button hides and OnReturn shows again.
    b(m_btnWish, "content/wish_Btn");
    b(m_wish, "content/wish_Btn");
    b(m_btnWishTen, "content/wish_Btn02");
    b(m_effect, "content/wish_Btn/effect");
    b(m_ruleBtn, "content/activity_Btn");
    b(m_wishInfoCost, "content/wishInfo/cost");
    b(m_dropInfoPanel, "content/dropInfo");
    b(m_dropInfoContent, "content/dropInfo/info/inner/items");
    b(m_itemTemplate, "content/dropInfo/info/inner/items/template");
    b(m_npcLayer, "npc");
    b(m_popOK, "topLayer/popup/yes");
    b(m_popUpContext, "topLayer/popup/content1/info");
    b(m_drawCostNow, "topLayer/popup/content0/cost/icon/now");
    b(m_buyCostNow, "topLayer/popup/content1/cost/icon/now");
    b(m_rewardShow, "topLayer/tips");
    b(m_revealClose, "topLayer/tips/CloseButton");
    b(m_sss, "topLayer/tips/jipin");
}

void Window_Wish::OnOpen() {
    // Cleared before the hook runs, since its callback stores the new creature through OnNpc.
    m_npc.reset();
    const std::weak_ptr<Window_Wish> weak = std::static_pointer_cast<Window_Wish>(shared_from_this());
    Services::initNpc(m_render, [weak](const std::shared_ptr<combat::Creature>& npc) {
        if (auto w = weak.lock()) w->OnNpc(npc);
    });
    SetShown(m_itemTemplate, false);
    if (m_rewardShow) {
        // The handler already on the reveal is kept and called first. OnClose of the window
        // empties the slot, so reopening does not wrap one handler in another.
        auto before = m_rewardShow->OnClose;
        m_rewardShow->OnClose = [weak, before] {
            if (before) before();
            if (auto w = weak.lock()) w->HighlightNpc(false);
            guide::Module_Guide::AddSpecialTweenEndCondition();
            global::Module_Global::ShowGlobalTopRightBar(false);
        };
    }
    // Registers under this window as owner and clears that owner's listeners first, so opening the
    // window again does not make a click act twice.
    const auto click = [this](const std::shared_ptr<engine::Button>& b, std::function<void()> fn) {
        if (!b) return;
        b->onClick.RemoveListeners(this);
        b->onClick.AddListener(std::move(fn), this, "OnClick");
    };
    click(m_popOK, [this] { OnPopupYes(); });
    click(m_ruleBtn, [this] { SetShown(m_wish, false); });
    click(m_btnAddWishCoin, [this] { UpdateGemText(1, false); });
    click(m_btnWish, [this] { DrawOnce(); });
    click(m_btnWishTen, [this] { DrawTen(); });
    // The reveal's close control (the layout's binding): the reveal closes as the return closes it.
    click(m_revealClose, [this] {
        if (m_rewardShow) m_rewardShow->OnReturn();
    });
    SetStaticTexts();
    UpdateWishCoinText();
    // The predicate reads the cached result message when it is asked, not now, so this single
    // registration serves every later draw.
    if (m_rewardShow && m_sss)
        m_rewardShow->Regirest(
            [weak](const items::PItem2Ptr& item) {
                const auto w = weak.lock();
                return w && w->IsSSS(item);
            },
            m_sss);
    // The list is replaced through the pointer, not by a new pointer: the data source below shares
    // it, and a swapped pointer would leave it on the old list.
    const auto m = Module_Wish::instance();
    *m_drops = m ? m->dropInfo() : Drops{};
    m_dropInfo = std::make_unique<ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>>(
        m_drops, m_dropInfoContent,
        [](const ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>::Node& node,
           const std::shared_ptr<net::PWishItemDropInfo>& drop) {
            const auto row = node ? node->gameObject() : nullptr;
            if (!row || !drop) return;
            const auto info = boot::ConfigManager::Get<items::PropItemInfo>(drop->itemID);
            util::ItemCellFunctions::SetItemInfoSimple(row, info.get());
            SetText(ChildOf<engine::Text>(row, "rate"),
                    util::FormatFunctions::Format(Text(kRateText, 0), Rate(drop->dropRate)));
        });
}

// Each table is checked by itself, so a missing one leaves only its own group of labels untouched.
void Window_Wish::SetStaticTexts() {
    const auto root = gameObject();
    const auto set = [&](const char* path, int32_t table, int32_t index) {
        SetText(ChildOf<engine::Text>(root, path), Text(table, index));
    };
    if (HasTable(kText)) {
        set("content/activity_Btn/Text", kText, 0);
        set("content/wish_Btn/Text", kText, 1);
        set("content/wish_Btn02/Text", kText, 7);
        set("content/wishInfo", kText, 2);
        set("content/dropInfo/info/title", kText, 0);
        set("content/dropInfo/info/inner/wish_rules/Viewport/Content/rulestitle", kText, 4);
        set("content/dropInfo/info/inner/wish_rules/Viewport/Content/rulescontent", kText, 5);
        set("content/dropInfo/info/inner/dropTitle", kText, 6);
    }
    if (HasTable(kPopupText)) {
        set("topLayer/popup/yes/Text", kPopupText, 0);
        set("topLayer/popup/content0/info", kPopupText, 1);
        set("topLayer/popup/content0/cost", kPopupText, 3);
        set("topLayer/popup/content1/cost", kPopupText, 3);
    }
    if (HasTable(kRevealText)) {
        // The title's four letters, one a label (characters, not bytes).
        const std::string title = Text(kRevealText, 1);
        // Character 0 goes to label up_1 and character 3 to up_4.
        for (int i = 0; i < 4; ++i)
            SetText(ChildOf<engine::Text>(root, "topLayer/tips/wish_goods/back/title/up_h/up_" + std::to_string(i + 1)),
                    util::Utf16Substr(title, i, 1));
        set("topLayer/tips/wish_goods/back/des", kRevealText, 4);
    }
}

// Writes the balance, the popup's draw cost and the price of one draw. With a cost of 1, wishTimes
// 10 and 7 coins, the need is 10 and the popup uses text 5; with 10 coins or more it uses text 4.
// It reads wishTimes, so callers set that first.
void Window_Wish::UpdateWishCoinText() {
    const uint32_t coins = WishCoins();
    SetText(m_coinText, std::to_string(coins));
    const int64_t need = WishCost() * wishTimes;
    SetText(m_drawCostNow, util::FormatFunctions::Format(Text(kPopupText, coins < need ? 5 : 4), need, coins));
    SetText(m_wishInfoCost, util::FormatFunctions::Format(Text(kText, 3), WishCost()));
}

// Fills the purchase question for rTimes coins and remembers the number, since OnPopupYes buys
// exactly currentTimes. checkEnough adds a leading sentence when the coins held do not suffice.
void Window_Wish::UpdateGemText(uint32_t rTimes, bool checkEnough) {
    if (rTimes > Module_Wish::kMaxCoinsPerPurchase) {
        core::Logger::LogInfo("Window_Wish: {0} wish coins asked; one purchase buys at most {1}.", rTimes,
                              Module_Wish::kMaxCoinsPerPurchase);
        // Clamped before it is stored or priced, so question, price and purchase all agree on the
        // same number.
        rTimes = Module_Wish::kMaxCoinsPerPurchase;
    }
    currentTimes = rTimes;
    const bool short_ = checkEnough && WishCost() * int64_t{rTimes} > int64_t{WishCoins()};
    const std::string question = (short_ ? Text(kPopupText, 6) : std::string()) + Text(kPopupText, 2);
    SetText(m_popUpContext, util::FormatFunctions::Format(question, currentTimes));
    // Multiplied in 64 bits. At a price of 200, 3 coins come to 600; with 500 gems that selects
    // text 5, with 600 text 4.
    const int64_t price = CoinPrice() * int64_t{rTimes};
    const uint32_t gems = Gems();
    SetText(m_buyCostNow, util::FormatFunctions::Format(Text(kPopupText, price > gems ? 5 : 4), price, gems));
    // Texts only: a currency change refills the popup; the add-coins button's layout listener opens it.
}

void Window_Wish::SetPopupShown(bool shown) {
    if (const auto popup = gameObject() ? gameObject()->Find("topLayer/popup") : nullptr) popup->SetActive(shown);
}

// With enough coins the request goes out at once; otherwise the popup offers exactly the
// shortfall. Ten draws at a cost of 1 with 7 coins need 10, so it asks for 3.
void Window_Wish::Draw(uint8_t times) {
    const uint32_t coins = WishCoins();
    const int64_t need = WishCost() * times;
    if (int64_t{coins} >= need) {
        wishTimes = times;
        UpdateWishCoinText();
        if (auto m = Module_Wish::instance()) m->ImFeelingLucky(times, true);
        return;
    }
    // Zero makes the popup's yes buy coins instead of drawing.
    wishTimes = 0;
    // Invoking the click opens the popup through the layout's listener, but also runs this
    // window's own, which fills in a single coin. The real shortfall must therefore be written
    // afterwards. It is above zero here, as the affordable case has returned.
    if (m_btnAddWishCoin) m_btnAddWishCoin->onClick.Invoke();
    UpdateGemText(static_cast<uint32_t>(need - coins), true);
}

void Window_Wish::DrawOnce() { Draw(1); }
void Window_Wish::DrawTen() { Draw(10); }

// Closes the popup before sending, so a second yes cannot repeat the request. Without the module
// nothing is sent and the popup stays open.
void Window_Wish::OnPopupYes() {
    const auto m = Module_Wish::instance();
    if (!m) return;
    SetPopupShown(false);
    if (wishTimes == 0) {
        m->BuyWishCoin(currentTimes, true);
        return;
    }
    m->ImFeelingLucky(wishTimes, true);
    // Reset after the count has been used, so a later yes does not repeat this draw.
    wishTimes = 0;
}

// Looks the item up in the last result by type id, and the first match decides: two entries of one
// type get the same answer. Without a result, nothing is SSS.
bool Window_Wish::IsSSS(const items::PItem2Ptr& item) const {
    if (!item || !m_msgCache) return false;
    for (const auto& w : m_msgCache->items)
        if (w && w->item && w->item->itemTypeId == item->itemTypeId) return w->sss;
    return false;
}

// Input is off while h is true, so each call with true needs a later one with false. OnResult
// makes the first, the reveal's close handler the second.
void Window_Wish::HighlightNpc(bool h) {
    inputState(!h);
    PlayTween(m_content, h);
    PlayTween(m_effect, h);
    PlayTween(m_npcLayer, h);
    global::Module_Global::OnGlobalTween(h, 1);
}

// The creature is held weakly and may vanish while the window is open. A null one just clears the
// link, and OnResult then shows the reveal without the NPC.
void Window_Wish::OnNpc(const std::shared_ptr<combat::Creature>& npc) {
    m_npc = npc;
    if (!npc) return;
    const std::weak_ptr<Window_Wish> weak = std::static_pointer_cast<Window_Wish>(shared_from_this());
    npc->AddEventListener("OnCreatureEnterState",
                          core::Handler::BindEvent<core::Event_>(this, npc.get(), [weak](core::Event_& e) {
                              const auto w = weak.lock();
                              // The pointer form of any_cast gives null for another type instead
                              // of throwing, so events without a state are ignored.
                              const auto* state = std::any_cast<action::StateMachineState*>(&e.param2);
                              if (!w || !state || !*state || (*state)->ID() != CREATURE_STATE_WISH) return;
                              // Uses the list as it stands when the state is entered, so OnResult
                              // has to fill it before it changes the NPC's state.
                              if (w->m_rewardShow) w->m_rewardShow->Show(w->m_itemList, false);
                          }));
}

void Window_Wish::OnResult(const net::ScWishWish& m) {
    // Unlocks ahead of every branch, so a refused draw does not leave the interface locked.
    global::Module_Global::UnLockUI();
    // A result of 2 reads refusal text 0, and 5 reads text 3. Other failures put the raw number
    // into a general sentence.
    if (!Module_Wish::IsSuccess(m.result)) {
        // The server's refusals are 2 and up; anything below 0 is no success either.
        if (m.result >= 2) global::Module_Global::ShowMessage(Text(kWishErrors, m.result - 2));
        else global::Module_Global::ShowMessage(util::FormatFunctions::Format(Text(kOddResultText, 0), m.result));
        return;
    }
    // The old items go only after success is known. Entries without an item are dropped, so the
    // reveal receives no nulls.
    m_itemList.clear();
    for (const auto& w : m.items)
        if (w && w->item) m_itemList.push_back(w->item);
    // Copied because the reveal asks IsSSS after this event is over.
    m_msgCache = m.Clone();
    const auto npc = m_npc.lock();
    if (!npc || !npc->stateMachine()) {
        if (m_rewardShow) m_rewardShow->Show(m_itemList, true);
        return;
    }
    // An NPC whose move set has no wish state cannot play it: the reveal comes at once.
    if (!npc->stateMachine()->TranslateToID(CREATURE_STATE_WISH, false)) {
        if (m_rewardShow) m_rewardShow->Show(m_itemList, true);
        return;
    }
    // Only the path through the NPC turns the highlight on; the two direct reveals above return
    // first.
    HighlightNpc(true);
}

void Window_Wish::_ME(core::ModuleEventOf<Module_Wish>& e) {
    if (e.moduleEvent == Module_Wish::EventWishResult) {
        if (const auto* m = dynamic_cast<const net::ScWishWish*>(e.msg.get())) OnResult(*m);
    } else if (e.moduleEvent == Module_Wish::EventBuyWishCoin) {
        // A missing code becomes -1. Code 0 plays the success sound and shows text 0, positive
        // codes show the text of their own number, and negative ones show text 3.
        const auto* result = std::any_cast<int32_t>(&e.param1);
        const int32_t code = result ? *result : -1;
        if (code == 0) settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
        global::Module_Global::UnLockUI();
        // An answer without a code, or a negative one, is a refusal all the same: its own sentence.
        constexpr int32_t kCoinRefused = 3;
        global::Module_Global::ShowMessage(Text(kCoinErrors, code < 0 ? kCoinRefused : code));
    } else if (e.moduleEvent == Module_Wish::EventWishInfoUpdate) {
        // Prices may have changed, so the purchase question and the draw cost are both written
        // again with the remembered counts.
        UpdateGemText(currentTimes, true);
        UpdateWishCoinText();
    } else if (e.moduleEvent == Module_Wish::EventDropInfoUpdate) {
        const auto m = Module_Wish::instance();
        *m_drops = m ? m->dropInfo() : Drops{};
        // The data source exists only between opening and closing; outside that the list alone is
        // refreshed.
        if (m_dropInfo) m_dropInfo->UpdateItems();
    }
}

void Window_Wish::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    // The parameter must hold the enum type itself; a plain integer would not match and the event
    // would be ignored.
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    if (!type) return;
    if (*type == items::CurrencySubType::Diamond) UpdateGemText(currentTimes, true);
    else if (*type == items::CurrencySubType::WishCoin) UpdateWishCoinText();
}

// Each return undoes one layer, from the top: the open reveal, then the popup, then the drop
// panel, and last the window itself.
void Window_Wish::OnReturn() {
    if (m_rewardShow && m_rewardShow->gameObject() && m_rewardShow->gameObject()->activeSelf()) {
        m_rewardShow->OnReturn();
        return;
    }
    // The purchase popup has no button that declines: the return closes it, or it would greet the next visit.
    if (const auto popup = gameObject() ? gameObject()->Find("topLayer/popup") : nullptr;
        popup && popup->activeSelf()) {
        SetPopupShown(false);
        return;
    }
    // The panel's name doubles as its open flag, "1" for open. It is set back along with the
    // closing tween, so the next return hides the window.
    if (m_dropInfoPanel && m_dropInfoPanel->name() == "1") {
        m_dropInfoPanel->SetName("0");
        PlayTween(m_dropInfoPanel, false);
    } else {
        Hide(false, false, 1.0f);
    }
    // Reached from both branches above; brings back the wish button that the rule button hid.
    SetShown(m_wish, true);
}

void Window_Wish::_Show(float speed, ui::WindowArgs args) {
    ui::Window::_Show(speed, std::move(args));
    PlayTween(m_effect, false);
}

void Window_Wish::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, false);
}

void Window_Wish::OnClose() {
    // Removes the listener OnNpc added under this window; a creature already gone needs no
    // removal.
    if (auto npc = m_npc.lock()) npc->RemoveEventListener(this);
    if (m_rewardShow) {
        m_rewardShow->ClearHandler();
        m_rewardShow->OnClose = nullptr;  // what the opening added
    }
    m_dropInfo.reset();
}

// Readies a pooled window for its next use. The data source goes before the list it shares, and
// the list is emptied, not replaced, so m_drops stays a valid pointer for OnOpen. The base class
// resets last.
void Window_Wish::PoolReset() {
    m_npc.reset();
    m_dropInfo.reset();
    m_drops->clear();
    m_msgCache.reset();
    m_itemList.clear();
    currentTimes = 0;
    wishTimes = 0;
    ui::Window::PoolReset();
}

}  // namespace charge
