/*
 * Runs the pet summon screen: it spends stones on one or ten summons, sells missing stones for
 * diamonds and presents what came out. A press goes through OnSummonClick to Module_Pet, and the
 * answer comes back as a module event whose message OnSummonReply clones into summonCache. The
 * rewards are not shown then: the home scene is told of the success, and EventEggAnimEnd later
 * opens rewardShow with the cached list. Cards are filled by SummonTempleteBind, and PetSummonSSS
 * shows a single pet whose model lives in the home level. Closing the rewards runs OnFocus, which
 * brings back what the reward view had hidden.
 */
#include "features/pet/Window_Summon.h"

#include <algorithm>
#include <cstdio>

#include "core/Logger.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/npc/NpcMono.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/PetUi.h"
#include "features/pet/PetCells.h"
#include "level/Level.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "util/UiText.h"
#include "features/pet/PetParts.h"

namespace pet {

using namespace ui_;

namespace {

// A summon reply that is no success: the texts of the pet screens' own range.
constexpr int32_t kSummonFailedText = 32407;

// The balances read 0 while there is no player module, so the callers need no null check.
int64_t Stones() {
    const auto p = player::Module_Player::instance();
    return p ? p->petSummonStone() : 0;
}
int64_t Gems() {
    const auto p = player::Module_Player::instance();
    return p ? p->gemCount() : 0;
}
// A negative setting from the server is bad data: nothing is free, and nothing costs less than nothing.
int64_t CostStone() {
    const auto m = Module_Pet::instance();
    return m ? std::max<int64_t>(0, m->costStone) : 0;
}
int64_t StonePrice() {
    const auto m = Module_Pet::instance();
    return m ? std::max<int64_t>(0, m->buyStoneCostDiamond) : 0;
}
void HomeEvent(const char* name) {
    if (auto h = home::Module_Home::instance()) h->DispatchEvent(name);
}
std::shared_ptr<items::PropItemInfo> Record(uint16_t id) { return boot::ConfigManager::Get<items::PropItemInfo>(id); }
// A null record counts as no pet, which sends an unknown item to the prop card.
bool IsPetRecord(const std::shared_ptr<items::PropItemInfo>& r) { return r && r->itemType == items::PropType::Pet; }

}  // namespace

// ---- the pet page ----

void PetSummonSSS::Awake() {
    // CloseButton sits on the page's root object itself. A non-zero source is the id of the pet
    // the item was given in place of, so that case passes through the repeat panel before leaving;
    // any other leaves directly.
    const auto root = gameObject();
    decomposePanel = Child(root, "tip_repeat");
    originItem = Child(root, "tip_repeat/floor/Image/pet");
    item = Child(root, "tip_repeat/floor/Image/item");
    comfirmButton = ChildOf<engine::Button>(root, "tip_repeat/floor/sure_btn");
    closeComfirmButton = ChildOf<engine::Button>(root, "tip_repeat/floor/close");
    NameText = ChildOf<engine::Text>(root, "name_txt");
    CloseButton = root ? root->GetComponent<engine::Button>() : nullptr;
    Click(CloseButton, this, [this] {
        if (itemCache && itemCache->source != 0) ShowDecomposeComfirm();
        else GoBack();
    });
}

// The item is cached before the null check, so a null item also clears the previous one and the
// close button then goes straight back.
void PetSummonSSS::Show(const items::PItem2Ptr& rItem) {
    itemCache = rItem;
    if (auto go = gameObject()) go->SetActive(true);
    SetShown(decomposePanel, false);
    if (!rItem) return;
    // The page shows the pet that was drawn, even when something else was granted: with source 500
    // and itemTypeId 20 it takes record 500, with source 0 it takes record 20.
    const auto record = Record(rItem->source != 0 ? rItem->source : rItem->itemTypeId);
    const auto pet = record ? PetInfo::Create(record) : nullptr;
    if (!pet) return;
    // The home level builds the model, not this page, which is why GoBack has to hide it
    // separately.
    if (auto h = Home()) h->CreatePet(pet, false);
    Label(NameText, Txt(record->itemNameId, 0));
}

// Puts the drawn pet (source) beside the item and amount received for it (itemTypeId, num).
void PetSummonSSS::ShowDecomposeComfirm() {
    if (!itemCache) return GoBack();
    const auto record = Record(itemCache->source);
    const auto pet = record ? PetInfo::Create(record) : nullptr;
    if (originItem && pet) PetCells::SetPetInfo(originItem->transform(), pet.get());
    if (item)
        util::ItemCellFunctions::SetItemInfo(item, Record(itemCache->itemTypeId).get(), 0,
                                             static_cast<int32_t>(itemCache->num), true, 1);
    // Both buttons do the same: the exchange is already part of the reply, so there is nothing to
    // decline.
    Click(comfirmButton, this, [this] { GoBack(); });
    Click(closeComfirmButton, this, [this] { GoBack(); });
    SetShown(decomposePanel, true);
}

void PetSummonSSS::GoBack() {
    SetShown(decomposePanel, false);
    if (auto go = gameObject()) go->SetActive(false);
    // The model is no child of the page, so hiding the page alone would leave it standing in the
    // scene.
    if (auto h = Home())
        if (auto shown = h->pet()) shown->SetActive(false);
    // Called last, so the listener finds the page and the model already hidden.
    if (OnBack) OnBack();
}

// ---- the cards ----

void SummonTempleteBind::Bind(const std::shared_ptr<engine::Transform>& rRoot, const items::PItem2Ptr& rItem) {
    if (!rItem || !rRoot) return;
    const auto record = Record(rItem->itemTypeId);
    // Decided by itemTypeId, not by source: a repeated pet that became an item gets the prop card
    // here, while ItemIsPet still answers true for it.
    const bool isPet = IsPetRecord(record);
    const auto root = rRoot->gameObject();
    SetShown(Child(root, "pet"), isPet);
    SetShown(Child(root, "prop"), !isPet);
    if (isPet) {
        const auto m = Module_Pet::instance();
        // The pet card shows the player's own pet from the module, not a fresh one made from the
        // record.
        const auto owned = m ? m->GetPet(rItem->itemTypeId) : nullptr;
        if (owned) PetCells::SetPetInfo(rRoot, owned.get());
    } else {
        util::ItemCellFunctions::SetItemInfo(rRoot, record.get(), rItem->level, static_cast<int32_t>(rItem->num), true,
                                             rItem->star);
    }
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Summon::ModuleHandlers() {
    return {UI_ME(Window_Summon, Module_Pet), UI_ME(Window_Summon, player::Module_Player)};
}

void Window_Summon::Widgets(ui::WidgetBinder& b) {
    b(_petSummonSuccess, "topLayer/tips/jipin");
    b(addStoneButton, "main/stone/add");
    b(confirmButton, "popup/yes");
    b(costCountText, "main/summon_01/cost_txt/count");
    b(mainContent, "main");
    b(npcUIRoot, "content/role_render/Root");
    b(felling, "content/npcInfo");
    b(rewardShow, "topLayer/tips");
    b(stoneCountText, "main/stone/text");
    b(summonOnce, "main/summon_01/summon_Btn");
    b(summonTen, "main/summon_01/summon_Btn02");
    b(scrollView, "dropInfo/info/inner/items");
    b(dropNode, "dropInfo");
    b(ratesButton, "main/rates");
}

void Window_Summon::OnOpen() {
    MultiLanguage();
    RefreshCost();
    Click(confirmButton, this, [this] { OnBuyConfirm(); });
    Click(summonOnce, this, [this] { OnSummonClick(1); });
    Click(summonTen, this, [this] { OnSummonClick(10); });
    // The add button offers a single stone; OnSummonClick relies on this listener running before
    // it writes its own count.
    Click(addStoneButton, this, [this] { UpdateGemText(1); });
    // The template has no action of its own: its rates button opens the drop-rate panel, the back action closes it.
    Click(ratesButton, this, [this] { SetShown(dropNode, true); });
    SetShown(npcUIRoot, true);
    // rewardShow is a member of the window and stores the callback below, so a strong pointer in
    // it would keep the window alive through its own member.
    const std::weak_ptr<Window_Summon> weak = std::static_pointer_cast<Window_Summon>(shared_from_this());
    if (rewardShow) {
        if (_petSummonSuccess) rewardShow->Regirest(&Window_Summon::ItemIsPet, _petSummonSuccess);
        // A callback already set is kept and runs first, then the window takes the focus back.
        auto before = rewardShow->OnClose;
        rewardShow->OnClose = [weak, before] {
            if (before) before();
            if (auto w = weak.lock()) w->OnFocus();
        };
        rewardShow->SetBinder(std::make_shared<SummonTempleteBind>());
    }
    // m_drops is filled in place because the data source holds the same list; replacing the
    // pointer would leave the rows on the old one.
    const auto m = Module_Pet::instance();
    *m_drops = m ? m->dropInfo() : Drops{};
    m_dropInfo = std::make_unique<ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>>(
        m_drops, scrollView,
        [](const ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>::Node& node,
           const std::shared_ptr<net::PWishItemDropInfo>& drop) {
            const auto row = node ? node->gameObject() : nullptr;
            if (!row || !drop) return;
            util::ItemCellFunctions::SetItemInfoSimple(row, Record(static_cast<uint16_t>(drop->itemID)).get());
            char rate[32];
            // dropRate is a fraction and is shown as a percentage with two decimals: 0.0125 gives
            // 1.25.
            std::snprintf(rate, sizeof rate, "%.2f", static_cast<double>(drop->dropRate) * 100.0);
            Label(row, "rate", util::FormatFunctions::Format(Txt(kRateText, 0), std::string(rate)));
        });
}

void Window_Summon::MultiLanguage() {
    if (!HasTable(kText)) {
        core::Logger::LogError("无法找到文本配置：ID = {0}", "PetSummonText");
        return;
    }
    const auto root = gameObject();
    const auto set = [&](const char* path, int32_t table, int32_t index) { Label(root, path, Txt(table, index)); };
    set("summon_01/summon_btn/summon_txt", kText, 0);
    set("main/summon_01/cost_txt", kText, 1);
    set("popup/top/equipinfo", kText, 3);
    set("popup/content1/cost", kText, 4);
    set("tipsignsccced/success/signsucced/up", kText, 6);
    set("main/summon_01/summon_Btn/text", kText, 7);
    set("main/summon_01/summon_Btn02/text", kText, 8);
    set("topLayer/tips/wish_goods/back/des", kText, 9);
    // The title is spread over four labels of one UTF-16 unit each: ABCD puts A on up_1 and D on
    // up_4.
    const std::string title = Txt(kText, 6);
    for (int i = 0; i < 4; ++i)
        Label(root, "topLayer/tips/wish_goods/back/title/up_h/up_" + std::to_string(i + 1),
              util::Utf16Substr(title, i, 1));
    // The rules have a table of their own; without it the labels above are still set.
    if (!HasTable(kRuleText)) return;
    set("main/rates/Text", kRuleText, 0);
    set("dropInfo/info/title", kRuleText, 0);
    set("dropInfo/info/inner/rulestitle", kRuleText, 1);
    set("dropInfo/info/inner/wish_rules/Viewport/Content/rulescontent", kRuleText, 2);
    set("dropInfo/info/inner/dropTitle", kRuleText, 3);
}

void Window_Summon::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    if (auto h = home::Module_Home::instance())
        h->DispatchParams(home::Module_Home::EventSwitchCameraMode, home::CameraShowType::PetSummon);
}

int64_t Window_Summon::StoneShortfall(int32_t rTimes) { return Shortfall(rTimes, CostStone(), Stones()); }

// Works on plain numbers, apart from the modules. Ten summons at 3 stones with 12 held lack 30 -
// 12 = 18; with 40 held the result is 0, never negative. The 64-bit product cannot overflow for
// real counts.
int64_t Window_Summon::Shortfall(int64_t rTimes, int64_t costStone, int64_t held) {
    return std::max<int64_t>(0, std::max<int64_t>(0, rTimes) * std::max<int64_t>(0, costStone) - held);
}

// A count below 1 is refused even when the price is 0. With 100 diamonds at 30 each, 3 stones (90)
// pass and 4 (120) do not.
bool Window_Summon::CanBuy(int64_t gems, int64_t price, int64_t count) {
    return count >= 1 && gems >= std::max<int64_t>(0, price) * count;
}

std::string Window_Summon::PriceMarkup(uint32_t colour, int64_t total) {
    // Always eight digits: a colour whose top byte is 0 must not read as a shorter RGB colour.
    char hex[16];
    // For example 0x00FF00FF with a total of 90 becomes <color=#00FF00FF>x90</color>.
    std::snprintf(hex, sizeof hex, "%08X", colour);
    return "<color=#" + std::string(hex) + ">x" + std::to_string(total) + "</color>";
}

bool Window_Summon::CostEnough(int32_t rTimes) { return StoneShortfall(rTimes) == 0; }

// Both the cost and its tint are for one summon, so the colour says nothing about affording ten.
void Window_Summon::RefreshCost() {
    Label(stoneCountText, std::to_string(Stones()));
    Label(costCountText, std::to_string(CostStone()));
    Tint(costCountText, ui::ColorManagerType::IsMatrialEnough, CostEnough(1));
}

void Window_Summon::OnSummonClick(int32_t rTimes) {
    // Remembered even when the stones suffice, because a later diamond change works out the
    // popup's count from it.
    summonTimes = rTimes;
    if (CostEnough(rTimes)) {
        // Drops the previous reply, so an animation ending before the new answer cannot show old
        // rewards.
        summonCache.reset();
        if (auto m = Module_Pet::instance()) m->Summon(static_cast<uint8_t>(rTimes));
        return;
    }
    // Invoke runs the listener from OnOpen, which sets the count to 1. The real shortfall must
    // therefore be written afterwards, or a press lacking 18 stones would offer one.
    if (addStoneButton) addStoneButton->onClick.Invoke();
    // The popup asks for the stones missing for all the summons asked, each summon costing its stones.
    UpdateGemText(static_cast<int32_t>(std::min<int64_t>(StoneShortfall(rTimes), INT32_MAX)));
}

void Window_Summon::UpdateGemText(int32_t count) {
    // OnBuyConfirm buys exactly this number, so the texts and the order sent always come from the
    // same count.
    buyTimes = count;
    // Multiplied in 64 bits, as StonePrice returns int64_t; an int32_t total could overflow for a
    // large count.
    const int64_t total = StonePrice() * count;
    const auto colour = ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, Gems() >= total);
    const std::string price = PriceMarkup(static_cast<uint32_t>(util::UiTextFunctions::ColorToInt(colour)), total);
    const auto root = gameObject();
    Label(root, "popup/content1/cost/icon/now", util::FormatFunctions::Format(Txt(kText, 5), price, Gems()));
    Label(root, "popup/content1/info", util::FormatFunctions::Format(Txt(kText, 2), count));
    // Texts only: a diamond change refills the popup; the add-stone button's layout listener opens it.
}

void Window_Summon::OnBuyConfirm() {
    // The diamonds must cover every stone asked for, not only one.
    if (!CanBuy(Gems(), StonePrice(), buyTimes)) {
        // The refusal leaves the popup open.
        global::Module_Global::ShowMessage(kBuyText, 1);
        return;
    }
    // Closed before the request goes out, so its button cannot be pressed again while the answer
    // is pending.
    if (const auto popup = gameObject() ? gameObject()->Find("popup") : nullptr) popup->SetActive(false);
    if (auto m = Module_Pet::instance()) m->BuySummonStone(true, buyTimes);
}

// Tested on the source first, so a repeated pet still counts as a pet and can explain its exchange
// on the pet page.
bool Window_Summon::ItemIsPet(const items::PItem2Ptr& rItem) {
    if (!rItem) return false;
    return IsPetRecord(Record(rItem->source != 0 ? rItem->source : rItem->itemTypeId));
}

// The event is named for success but also carries refusals. The UI is unlocked before any return,
// so no outcome leaves the screen locked.
void Window_Summon::OnSummonReply(const net::ScPetSummon& reply) {
    global::Module_Global::UnLockUI();
    if (reply.response != 0 || reply.itemList.empty()) {
        // A refused summon says so; an empty success has nothing to show.
        if (reply.response != 0)
            global::Module_Global::ShowMessage(
                util::FormatFunctions::Format(Txt(kSummonFailedText, 0), reply.response));
        return;
    }
    HomeEvent(home::Module_Home::EventSummonSuccess);
    // A copy, because the rewards are needed only after the egg animation, when the event and its
    // message may be gone.
    summonCache = reply.Clone();
}

// Reverses what EventEggAnimEnd hid: the main content and the npc info.
void Window_Summon::OnFocus() {
    if (auto l = level::Level::current)
        if (auto camera = l->mainCamera()) camera->SetEnabled(false);
    if (felling) felling->SetEnabled(true);
    SetShown(mainContent, true);
    HomeEvent(home::Module_Home::EventCloseSubWindow);
    global::Module_Global::ShowGlobalLayerDefault(1, false);
}

void Window_Summon::_ME(core::ModuleEventOf<Module_Pet>& e) {
    // A message of another type still unlocks the UI.
    if (e.moduleEvent == Module_Pet::SummonSuccess) {
        if (const auto* m = dynamic_cast<const net::ScPetSummon*>(e.msg.get())) OnSummonReply(*m);
        else global::Module_Global::UnLockUI();
    } else if (e.moduleEvent == Module_Pet::EventEggAnimEnd) {
        // An animation end with no reply waiting is ignored.
        if (!summonCache) return;
        SetShown(mainContent, false);
        if (felling) felling->SetEnabled(false);
        global::Module_Global::ShowGlobalLayerDefault(2, false);
        if (rewardShow) rewardShow->Show(summonCache->itemList, false);
    } else if (e.moduleEvent == Module_Pet::ResponseBuySummonStone) {
        // any_cast matches the exact type only: the sender must store a uint8_t, since an int here
        // would yield null and read as 0.
        const auto* code = std::any_cast<uint8_t>(&e.param1);
        const int32_t response = code ? *code : 0;
        if (response == 0) settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
        global::Module_Global::UnLockUI();
        // The reply code doubles as the index into kBuyText, where index 1 is also the text
        // OnBuyConfirm shows for too few diamonds.
        global::Module_Global::ShowMessage(kBuyText, response);
    } else if (e.moduleEvent == Module_Pet::EventDropInfoUpdate) {
        const auto m = Module_Pet::instance();
        *m_drops = m ? m->dropInfo() : Drops{};
        // The list was rewritten in place, so the rows have to be told to redraw.
        if (m_dropInfo) m_dropInfo->UpdateItems();
    }
}

void Window_Summon::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    if (!type) return;
    if (*type == items::CurrencySubType::Diamond)
        UpdateGemText(static_cast<int32_t>(std::min<int64_t>(StoneShortfall(summonTimes), INT32_MAX)));
    else if (*type == items::CurrencySubType::PetSummonStone) RefreshCost();
}

// Each call closes one layer, in the order rewards, purchase popup, drop rates; the window itself
// returns only when none of them is open.
void Window_Summon::OnReturn() {
    if (rewardShow && rewardShow->gameObject() && rewardShow->gameObject()->activeSelf()) {
        rewardShow->OnReturn();
        return;
    }
    // The purchase popup has no button that declines: the return closes it, or it would greet the next visit.
    if (const auto popup = gameObject() ? gameObject()->Find("popup") : nullptr; popup && popup->activeSelf()) {
        popup->SetActive(false);
        return;
    }
    if (dropNode && dropNode->activeSelf()) {
        dropNode->SetActive(false);
        return;
    }
    ui::Window::OnReturn();
}

// Takes off what OnOpen attached to rewardShow. If OnClose stayed set, the next OnOpen would wrap
// the old callback in a new one and OnFocus would run once more per visit.
void Window_Summon::OnClose() {
    if (rewardShow) {
        rewardShow->ClearHandler();
        rewardShow->OnClose = nullptr;
    }
    m_dropInfo.reset();
}

void Window_Summon::PoolReset() {
    summonCache.reset();
    // With buyTimes at 0, CanBuy refuses until a new count is chosen.
    summonTimes = buyTimes = 0;
    // The data source goes before its list is cleared, so no row is bound to entries that have
    // vanished.
    m_dropInfo.reset();
    m_drops->clear();
    ui::Window::PoolReset();
}

}  // namespace pet
