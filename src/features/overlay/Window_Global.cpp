/*
 * Builds toasts, award rows, notices, lock covers, the top bar, item tips, purchase panels and the
 * invitation box from global templates, and drives them by module events. OnOpen instantiates the
 * templates, caches their parts and binds the buttons; the event handlers then unpack the boxed
 * parameters and call the method of the panel concerned. Item tips and purchase panels share one
 * layer, where SetActivePanel chooses the visible parts and notes the window they belong to. Timed
 * parts run on routines, tweens and delay events, and PoolReset brings the state back to its
 * resting values.
 */
#include "features/overlay/Window_Global.h"

#include <algorithm>
#include <charconv>

#include "boot/GeneralConfigInfo.h"
#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/DelayEvents.h"
#include "core/EventManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/items/AwardGetSucced.h"
#include "features/items/ExpTipItem.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemConfigs.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetConfigs.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/Module_Match.h"
#include "level/LevelInfo.h"
#include "ui/toolkit/ScrollView.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "core/text/Format.h"
#include <cmath>
#include "ui/tween/Delaypaomadeng.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/tween/TweenKinds.h"
#include "util/Parse.h"
#include "ui/window/ModuleEventsByName.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace global {

namespace {

using util::UiTextFunctions;

// The boxed type must be exactly T, since std::any converts nothing: an int32_t asked for as float
// gives the fallback. Number and AnyText accept several kinds, for events whose senders box their
// values differently.
template <class T>
T Param(const std::any& a, T fallback = T{}) {
    if (const auto* v = std::any_cast<T>(&a)) return *v;
    return fallback;
}

// A number carried as any integral kind, read through its value.
int32_t Number(const std::any& a) {
    // Each accepted kind needs a test of its own, because the cast matches the exact type. A kind
    // not listed here, such as int64_t, ends at 0, the same result as an empty parameter.
    if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int8_t>(&a)) return *v;
    if (const auto* v = std::any_cast<uint16_t>(&a)) return *v;
    if (const auto* v = std::any_cast<bool>(&a)) return *v ? 1 : 0;
    if (const auto* v = std::any_cast<TipType>(&a)) return static_cast<int32_t>(*v);
    // The player module's currency changes name their currency by its kind.
    if (const auto* v = std::any_cast<items::CurrencySubType>(&a)) return static_cast<int32_t>(*v);
    return 0;
}

// The text of a boxed number or text; empty for any other kind.
std::string AnyText(const std::any& a) {
    if (const auto* v = std::any_cast<std::string>(&a)) return *v;
    if (const auto* v = std::any_cast<double>(&a)) return util::FormatFunctions::Format("{0}", *v);
    if (const auto* v = std::any_cast<float>(&a)) return util::FormatFunctions::Format("{0}", *v);
    if (const auto* v = std::any_cast<int64_t>(&a)) return std::to_string(*v);
    if (const auto* v = std::any_cast<uint64_t>(&a)) return std::to_string(*v);
    if (const auto* v = std::any_cast<uint32_t>(&a)) return std::to_string(*v);
    // These kinds go through Number, so a bool true becomes "1". The enum kinds Number also reads
    // are not among them: a boxed TipType gives empty text here.
    if (a.has_value() && (a.type() == typeid(int32_t) || a.type() == typeid(int8_t) || a.type() == typeid(uint16_t) ||
                          a.type() == typeid(bool)))
        return std::to_string(Number(a));
    if (const auto* v = std::any_cast<int16_t>(&a)) return std::to_string(*v);
    if (const auto* v = std::any_cast<uint8_t>(&a)) return std::to_string(*v);
    return {};
}

using ui::IsShown;
using ui::SetShown;

// A null root, an absent path and a missing component all give null. Lookups can therefore be
// chained on templates that failed to load, as long as the result is checked or passed to a helper
// that takes null.
template <class T>
std::shared_ptr<T> Find(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
std::shared_ptr<engine::GameObject> FindObject(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}

// Binding replaces whatever the button had, so panels that bind again each time they are shown
// keep exactly one handler, holding the current item. It also means a button cannot carry a second
// listener from elsewhere across this call. A null button is skipped.
void Listen(const std::shared_ptr<engine::Button>& button, Window_Global* w, std::function<void()> click,
            const char* method) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(click), w, method);
}

// The rune tip's mode travels as text; one that is not a number is logged and taken as the bag's.
int32_t RuneTipMode(const std::any& a) {
    const std::string text = AnyText(a);
    int32_t mode = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, mode);
    // The whole text has to be a number: "1" gives 1, while "1a" stops early and falls through to
    // the log and 0, as does an empty text.
    if (!text.empty() && read.ec == std::errc() && read.ptr == end) return mode;
    core::Logger::LogError("Window_Global: rune tip mode \"{0}\" is not a number; shown as from the bag.", text);
    return 0;
}

void PlaceButton(const std::shared_ptr<engine::Button>& button, float x, float y) {
    if (auto rt = button ? button->gameObject()->rectTransform() : nullptr) rt->SetAnchoredPosition({x, y});
}

void SetAlpha(const std::shared_ptr<engine::Image>& image, float alpha) {
    if (!image) return;
    auto c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace

// These three modules reach the window through typed handlers. The charge, forging, equip, skill,
// story and guide modules are followed by name in OnFeatureEvent instead.
std::vector<ui::ModuleHandlerInfo> Window_Global::ModuleHandlers() {
    return {UI_ME(Window_Global, Module_Global), UI_ME(Window_Global, player::Module_Player),
            UI_ME(Window_Global, level::battle::Module_Match)};
}

// Clones a loaded global template under this window. The instance name matters: the label table in
// OnOpen finds its texts by path from the window root, and the locker template is used twice under
// two names. A missing template is logged and gives null, and OnOpen then skips that panel's
// set-up.
std::shared_ptr<engine::GameObject> Window_Global::AddTemplate(const std::string& name, const std::string& instanceName,
                                                               bool active) {
    auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(boot::AssetManager::GetLoadedGlobalAsset(name));
    auto go = tpl ? tpl->Instantiate(gameObject()) : nullptr;
    if (!go) {
        core::Logger::LogWarning("Window_Global: global template {0} is missing.", name);
        return nullptr;
    }
    go->SetName(instanceName);
    go->SetActive(active);
    return go;
}

void Window_Global::OnOpen() {
    markedGlobal = true;
    isFullScreen = false;
    auto root = gameObject();

    m_dropPlane = AddTemplate("global_diaoluoxinxi", "global_diaoluoxinxi", false);
    if (m_dropPlane) {
        m_dropList = FindObject(m_dropPlane, "havesources_Panel");
        m_noSources = FindObject(m_dropPlane, "nosources_Txt");
        m_dropView = Find<ui::ScrollView>(m_dropPlane, "havesources_Panel/scrollView");
    }

    m_globalLayer = AddTemplate("global_layer", "global_layer", false);
    if (m_globalLayer) {
        if (auto rt = m_globalLayer->rectTransform()) rt->SetAnchoredPosition({0.0f, 0.0f});
        m_rightBar = FindObject(m_globalLayer, "bar");
        m_globalCanvas = m_globalLayer->GetComponent<engine::Canvas>();
        // The template's own order is kept, because UpdateGlobalLayerIndex goes back to it when it
        // is given a negative index.
        if (m_globalCanvas) m_defaultGlobalIndex = m_globalCanvas->sortingOrder;
        m_avatar = FindObject(m_globalLayer, "avatar");
        m_buff = FindObject(m_globalLayer, "avatar/buff");
        m_return = FindObject(m_globalLayer, "return");
        m_txtLevel = Find<engine::Text>(m_globalLayer, "avatar/lvl");
        m_txtName = Find<engine::Text>(m_globalLayer, "avatar/name");
        m_expBar = Find<engine::Image>(m_globalLayer, "avatar/exp/expbar/bar");
        m_txtVitality = Find<engine::Text>(m_globalLayer, "bar/fatigue/text");
        m_txtGold = Find<engine::Text>(m_globalLayer, "bar/gold/text");
        m_txtGem = Find<engine::Text>(m_globalLayer, "bar/diamond/text");
        m_btnAddVitality = Find<engine::Button>(m_globalLayer, "bar/fatigue/add");
        m_btnAddGold = Find<engine::Button>(m_globalLayer, "bar/gold/add");
        m_btnAddGem = Find<engine::Button>(m_globalLayer, "bar/diamond/add");
        if (m_avatar) m_btnAvatar = m_avatar->GetOrAddComponent<engine::Button>();
        m_btnBuff = Find<engine::Button>(m_globalLayer, "avatar/buff");
        m_btnReturn = Find<engine::Button>(m_globalLayer, "return");
        m_monthCard = FindObject(m_globalLayer, "avatar/card1");
        m_seasonCard = FindObject(m_globalLayer, "avatar/card2");
        Listen(
            m_btnAddVitality, this, [this] { UpdateExchangeTipPanel(TipType::BuyEnergencyTip, false); },
            "OnAddVitality");
        Listen(
            m_btnAddGold, this, [this] { UpdateExchangeTipPanel(TipType::BuyGoldTip, false); }, "OnAddGold");
        Listen(
            m_btnAddGem, this, [] { ui::Window::ShowAsync("window_charge"); }, "OnAddGem");
        Listen(
            m_btnAvatar, this, [] { ui::Window::ShowAsync("window_system", 2.0f); }, "OnAvatar");
        Listen(
            m_btnReturn, this,
            [this] {
                // A tip or a purchase panel over the window is what the return closes, not the window under it.
                if (IsShown(m_globalTip)) return HideTipLayer();
                Module_Global::OnGlobalReturnButton();
            },
            "OnReturnButton");
        // The card buttons are optional in the template; each opens its card's tip with the days left.
        if (m_monthCard)
            Listen(
                m_monthCard->GetComponent<engine::Button>(), this,
                [this] { UpdateMonthCard(1011, Module_Global::Services::cardDays(false)); }, "OnMonthCard");
        if (m_seasonCard)
            Listen(
                m_seasonCard->GetComponent<engine::Button>(), this,
                [this] { UpdateMonthCard(1012, Module_Global::Services::cardDays(true)); }, "OnSeasonCard");
        Listen(
            m_btnBuff, this,
            [this] {
                // The tap only asks for the buff list. The flag tells UpdateExpBuff to open the
                // tip when the answer arrives, while a list nobody tapped for just switches the
                // icon.
                m_expBuffTapped = true;
                Module_Global::Services::askExpBuffs();
            },
            "OnExpBuff");
    }

    if (auto notice = AddTemplate("global_notice", "global_notice", false)) {
        m_globalNotice = notice;
        m_globalNoticeText = Find<engine::Text>(notice, "message");
    }

    mesbox = AddTemplate("global_mesbox", "mesbox", false);
    if (mesbox) {
        mes_panel = FindObject(mesbox, "mesconst");
        mes_const = Find<engine::Text>(mesbox, "mesconst/Text");
        Invate_Id = Find<engine::Text>(mesbox, "mesconst/invateID");
        const_ok = Find<engine::Button>(mesbox, "mesconst/ok_btn");
        const_no = Find<engine::Button>(mesbox, "mesconst/no_btn");
        return_panel = FindObject(mesbox, "mesreturn");
        mes_return = Find<engine::Text>(mesbox, "mesreturn/Text");
        return_btn = Find<engine::Button>(mesbox, "mesreturn/ok_btn");
        return_ok = Find<engine::Text>(mesbox, "mesreturn/ok_btn/Image");
        m_closeInvate = Find<engine::Button>(mesbox, "background/tip_prop/top/quit_btn");
        Listen(
            const_ok, this, [this] { overtime(0); }, "OnAccept");
        Listen(
            const_no, this, [this] { overtime(1); }, "OnRefuse");
        // Closing the box counts as a refusal, so the inviter gets the same answer as from the
        // refuse button.
        Listen(
            m_closeInvate, this, [this] { overtime(1); }, "OnRefuse");
        Listen(
            return_btn, this, [this] { CloseReturnPanel(); }, "OnReturnOk");
    }

    m_decompose = AddTemplate("global_decompose_info", "global_decompose_info", false);
    // Both buttons leave the panel the same way and so run the waiting onHide callbacks. If the
    // template is missing, the lookup gives null and nothing is bound.
    for (const char* button : {"Image/sure", "top/button"})
        Listen(
            Find<engine::Button>(m_decompose, button), this, [this] { HideDecomposeInfo(); }, "HideDecomposeInfo");
    m_combatEffective = AddTemplate("global_combateffective", "global_combateffective", false);
    if (m_combatEffective) {
        m_fightValue = Find<engine::Text>(m_combatEffective, "value");
        m_fightUpNode = FindObject(m_combatEffective, "upnode");
        m_fightDownNode = FindObject(m_combatEffective, "downnode");
        m_fightUp = FindObject(m_combatEffective, "upnode/value_up");
        m_fightDown = FindObject(m_combatEffective, "downnode/value_down");
        // These two are patterns for the floating difference: SetCombatFight clones the one that
        // fits and shows the clone, so the patterns stay hidden.
        SetShown(m_fightUp, false);
        SetShown(m_fightDown, false);
    }

    m_globalTip = AddTemplate("global_tip", "global_tip", false);
    if (m_globalTip) {
        if (auto rt = m_globalTip->rectTransform()) {
            rt->SetSizeDelta({0.0f, 0.0f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
        detailTipPanel = FindObject(m_globalTip, "tip");
        exchangePanel = FindObject(m_globalTip, "charge");
        SetShown(detailTipPanel, false);
        SetShown(exchangePanel, false);
        m_noUseTipPanel = FindObject(m_globalTip, "tip/tip_nouse");
        m_usePlane = FindObject(m_globalTip, "tip/tip_canuse");
        m_compPlane = FindObject(m_globalTip, "tip/tip_comp");
        m_runeTip = FindObject(m_globalTip, "tip/tip_rune");
        m_noEquipRune = FindObject(m_runeTip, "noEquipRune");
        m_alreadyEquipRune = FindObject(m_runeTip, "alreadyEquipRune");
        m_newRuneStrengthen = Find<engine::Button>(m_noEquipRune, "qianghua");
        m_newRuneEquip = Find<engine::Button>(m_noEquipRune, "equiped");
        m_wornRuneStrengthen = Find<engine::Button>(m_alreadyEquipRune, "qianghua");
        m_wornRuneUnload = Find<engine::Button>(m_alreadyEquipRune, "xiexia");
        energy_contentPanel = FindObject(m_globalTip, "charge/exChangePanel/energyTip");
        other_contentTip = FindObject(m_globalTip, "charge/exChangePanel/otherTip");
        m_exTitle = Find<engine::Text>(m_globalTip, "charge/exChangePanel/equipinfo");
        m_exContentTip = Find<engine::Text>(m_globalTip, "charge/exChangePanel/energyTip/content_tip");
        m_exContent = Find<engine::Text>(m_globalTip, "charge/exChangePanel/energyTip/content");
        m_exCurrent = Find<engine::Text>(m_globalTip, "charge/exChangePanel/current_text");
        m_exCostCell = FindObject(m_globalTip, "charge/exChangePanel/costItem");
        m_exGainCell = FindObject(m_globalTip, "charge/exChangePanel/getItem");
        m_exCost = Find<engine::Text>(m_globalTip, "charge/exChangePanel/costItem/numberdi/count");
        m_exGain = Find<engine::Text>(m_globalTip, "charge/exChangePanel/getItem/numberdi/count");
        m_exBuy = Find<engine::Button>(m_globalTip, "charge/exChangePanel/yes_button");
        m_useArea = FindObject(m_globalTip, "tip/tip_canuse/bottom/use");
        m_useBtn = Find<engine::Button>(m_globalTip, "tip/tip_canuse/bottom/use/useBtn");
        m_useBtnText = Find<engine::Text>(m_globalTip, "tip/tip_canuse/bottom/use/useBtn/Text");
        m_minusBtn = Find<engine::Button>(m_globalTip, "tip/tip_canuse/bottom/use/minus");
        m_addBtn = Find<engine::Button>(m_globalTip, "tip/tip_canuse/bottom/use/add");
        m_maxBtn = Find<engine::Button>(m_globalTip, "tip/tip_canuse/bottom/use/max");
        m_useCount = Find<engine::Text>(m_globalTip, "tip/tip_canuse/bottom/use/back/number");
        m_compBtn = Find<engine::Button>(m_globalTip, "tip/tip_canuse/bottom/compBtn");
        m_compBtnText = Find<engine::Text>(m_globalTip, "tip/tip_canuse/bottom/compBtn/Text");
        // The material cell is a button; it takes one when the template lacks it.
        if (auto go = FindObject(m_globalTip, "tip/tip_comp/floor/Image/debris"))
            m_compMaterial = go->GetOrAddComponent<engine::Button>();
        m_compProduct = FindObject(m_globalTip, "tip/tip_comp/floor/Image/weapon");
        m_compOwned = Find<engine::Text>(m_globalTip, "tip/tip_comp/floor/Image/debris/number/fenz");
        m_compNeeded = Find<engine::Text>(m_globalTip, "tip/tip_comp/floor/Image/debris/number/fenm");
        m_compProductName = Find<engine::Text>(m_globalTip, "tip/tip_comp/floor/Image/weapon/name");
        m_compSure = Find<engine::Button>(m_globalTip, "tip/tip_comp/floor/sure_btn");
        m_compSureText = Find<engine::Text>(m_globalTip, "tip/tip_comp/floor/sure_btn/Text");
        m_compTitle = Find<engine::Text>(m_globalTip, "tip/tip_comp/tip_nouse/top/equipinfo");
        m_compContent = Find<engine::Text>(m_globalTip, "tip/tip_comp/content_tip");
        // The drop buttons take a button component when the template lacks one.
        if (auto go = FindObject(m_globalTip, "tip/tip_nouse/get_Btn"))
            m_noUseDrop = go->GetOrAddComponent<engine::Button>();
        if (auto go = FindObject(m_globalTip, "tip/tip_canuse/get_Btn"))
            m_canUseDrop = go->GetOrAddComponent<engine::Button>();
        Listen(
            m_useBtn, this, [this] { UseItem(); }, "UseItem");
        // The label itself stores the chosen amount. Minus, plus and UseItem parse it back from
        // the text, and SetUseCount brings the result into range, so nothing else may be written
        // into that label.
        Listen(
            m_minusBtn, this,
            [this] { SetUseCount(util::ParseFunctions::Parse<int32_t>(m_useCount ? m_useCount->text() : "") - 1); },
            "OnMinus");
        Listen(
            m_addBtn, this,
            [this] { SetUseCount(util::ParseFunctions::Parse<int32_t>(m_useCount ? m_useCount->text() : "") + 1); },
            "OnAdd");
        Listen(
            m_maxBtn, this, [this] { SetUseCount(m_useOwned); }, "OnMax");
        BindCloses();
        static const int kSceneKey = 0;
        // Registered with this window as owner, so that PoolReset can take the handler out again;
        // the lambda holds a bare pointer to the window. A scene change closes whatever tip is
        // open.
        core::EventManager::AddEventListener("OnSceneLoadStart",
                                             core::Handler::BindEvent<core::Event_>(
                                                 this, &kSceneKey, [this](core::Event_&) { HideTipLayer(); },
                                                 "OnSceneLoadStart"));
        // A tip belongs to the window it was opened over: it goes with that window, and never stays over the
        // window the player goes to next.
        static const int kWindowHideKey = 0;
        core::EventManager::AddEventListener("UI_WINDOW_HIDE",
                                             core::Handler::BindEvent<core::Event_>(
                                                 this, &kWindowHideKey, [this](core::Event_& e) { OnWindowHidden(e); },
                                                 "OnWindowHidden"));
    }

    m_messBoxPlane = AddTemplate("global_message", "message", true);
    // This plane is created active, and its parts are hidden one by one instead. The toast, the
    // award rows and the scrolling notice can then be shown independently of each other.
    if (m_messBoxPlane) {
        if (auto pos = FindObject(m_messBoxPlane, "1")) pos->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        mes_txt = Find<engine::Text>(m_messBoxPlane, "1/Text");
        m_weimanzu = FindObject(m_messBoxPlane, "1/Text");
        SetShown(m_weimanzu, false);
        award_pos = FindObject(m_messBoxPlane, "2");
        m_tishikuangBack = FindObject(m_messBoxPlane, "2/tishikuangti");
        SetShown(m_tishikuangBack, false);
        // A fixed pool of rows is cloned up front from the hidden pattern. An inactive row counts
        // as free: AwardRows looks for one and activates it, and the row becomes free again when
        // it hides itself.
        for (int i = 0; m_tishikuangBack && i < kAwardRows; ++i) {
            auto row = engine::GameObject::Instantiate(m_tishikuangBack, award_pos);
            row->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
            row->SetActive(false);
            row->GetOrAddComponent<items::AwardTip>();
            clone_award.push_back(row);
        }
        notice_pos = FindObject(m_messBoxPlane, "3");
        m_paomadeng = FindObject(m_messBoxPlane, "3/paomadengkuang");
        SetShown(m_paomadeng, false);
        m_Mask = FindObject(m_messBoxPlane, "3/paomadengkuang/mask");
        m_noticeK = FindObject(m_messBoxPlane, "3/paomadengkuang/mask/Text");
        SetShown(m_noticeK, false);
    }

    m_screenMask = Find<engine::Image>(root, "screenMask");
    if (m_screenMask) {
        m_screenMask->gameObject()->SetActive(false);
        // The story mask is a second copy of the screen mask, taken while the original is hidden.
        // Screen fades and guide stories each drive their own cover, so the end of one does not
        // lift the other.
        auto story = engine::GameObject::Instantiate(m_screenMask->gameObject(), m_screenMask->gameObject()->parent());
        story->SetName("storyMask");
        m_storyMask = story->GetComponent<engine::Image>();
        story->SetActive(false);
    }
    // The modules the overlay follows by name: their events arrive on the one module-event channel.
    ui::ListenToModuleEventsByName(this, [this](const core::ModuleEvent& e) { OnFeatureEvent(e); });
    static const int kOpenErrorKey = 0;
    // A window that fails to open also lifts the story mask, so the player does not sit before a
    // black screen until the mask's timer runs out.
    core::EventManager::AddEventListener("UI_WINDOW_OPEN_ERROR",
                                         core::Handler::BindEvent<core::Event_>(
                                             this, &kOpenErrorKey, [this](core::Event_&) { CloseStoryMask(); },
                                             "CloseStoryMask"));

    m_locker = AddTemplate("global_locker", "locker", false);
    if (m_locker) {
        m_background = FindObject(m_locker, "background");
        m_lockerIcon = FindObject(m_locker, "info/mark");
        m_lockerInfo = Find<engine::Text>(m_locker, "info");
        // UpdateLocker swaps the background between this colour and the hiding one, so the
        // template's own colour has to be remembered before the first lock.
        if (auto bg = Find<engine::Image>(m_locker, "background")) m_backColor = bg->color();
    }
    // The second copy of the locker template serves the level loading cover. It is separate from
    // the general lock, so both can be up at once with their own text and icon.
    m_pveLocker = AddTemplate("global_locker", "pve_locker", false);
    if (m_pveLocker) {
        m_pveLockerBg = FindObject(m_pveLocker, "background");
        m_pveLockerIcon = FindObject(m_pveLocker, "info/mark");
        m_pveLockerText = Find<engine::Text>(m_pveLocker, "info");
    }

    m_messageBox = AddTemplate("global_message_box", "messageBox", false);
    if (m_messageBox) {
        m_messageBoxTitle = Find<engine::Text>(m_messageBox, "panel/title");
        m_messageBoxContent = Find<engine::Text>(m_messageBox, "panel/content");
        m_messageBoxOk = Find<engine::Text>(m_messageBox, "panel/btnOK/label");
        Listen(
            Find<engine::Button>(m_messageBox, "panel/btnOK"), this, [this] { OnMessageBoxCallback(true); },
            "OnMessageBoxCallback");
    }

    // Fixed labels; a label the templates lack is skipped.
    const struct {
        // The paths start at the window root and use the instance names given to AddTemplate, for
        // example "messageBox" for the template global_message_box. The two numbers are the text
        // table and the line within it.
        const char* path;
        int32_t text, index;
    } labels[] = {{"global_combateffective/type", 204, 36},
                  {"global_tip/tip/tip_nouse/get_Btn/get_Txt", 204, 31},
                  {"global_tip/tip/tip_canuse/get_Btn/get_Txt", 204, 31},
                  {"global_tip/tip/tip_canuse/bottom/use/Text", 204, 32},
                  {"global_diaoluoxinxi/top/equipinfo", 224, 15},
                  {"global_diaoluoxinxi/Tips", 224, 16},
                  {"global_diaoluoxinxi/nosources_Txt", 224, 46},
                  {"global_diaoluoxinxi/PetFoodEntry/0/type", 234, 10},
                  {"global_diaoluoxinxi/PetFoodEntry/0/name", 234, 11},
                  {"messageBox/panel/btnOK/label", 9, 0},
                  {"mesbox/mesreturn/ok_btn/Image", 200, 4},
                  {"mesbox/mesreturn/Text", 200, 14},
                  {"mesbox/mesconst/no_btn/Image", 200, 5},
                  {"mesbox/mesconst/ok_btn/Image", 200, 4},
                  {"global_tip/tip/tip_canuse/top/equipinfo", 204, 0},
                  {"global_tip/tip/tip_prop/top/equipinfo", 204, 0},
                  {"global_decompose_info/Image/decompose/Text", 9500, 0},
                  {"global_decompose_info/Image/sure/Text", 9500, 1},
                  {"global_tip/tip/tip_rune/noEquipRune/frame/top/equipinfo", 209, 41},
                  {"global_tip/tip/tip_rune/alreadyEquipRune/frame/top/equipinfo", 209, 40},
                  {"global_tip/tip/tip_rune/noEquipRune/equiped/Text", 200, 18},
                  {"global_tip/tip/tip_rune/noEquipRune/qianghua/Text", 200, 17},
                  {"global_tip/tip/tip_rune/alreadyEquipRune/xiexia/Text", 200, 19},
                  {"global_tip/tip/tip_rune/alreadyEquipRune/qianghua/Text", 200, 17}};
    for (const auto& l : labels) {
        auto table = boot::ConfigManager::Get<boot::ConfigText>(l.text);
        auto text = Find<engine::Text>(root, l.path);
        if (table && text) UiTextFunctions::SetText(text, (*table)[l.index]);
    }
}

// --- module events ---

void Window_Global::_ME(core::ModuleEventOf<Module_Global>& e) {
    const std::string& name = e.moduleEvent;
    if (name == Module_Global::EventShowMessage) {
        // A missing duration, or one not boxed as float, becomes -1, which ShowMessage replaces
        // with the configured length.
        ShowMessage(Param<std::string>(e.param1), Param<float>(e.param2, -1.0f), Param<bool>(e.param3));
    } else if (name == Module_Global::EventShowawardmes) {
        const auto records = Param<std::vector<std::shared_ptr<const items::PropItemInfo>>>(e.param1);
        const auto counts = Param<std::vector<int32_t>>(e.param2);
        std::vector<std::string> labels;
        // The records decide how many labels there are. A null record leaves the name empty, and a
        // record without a matching count shows 0, so lists of unequal length do no harm.
        for (std::size_t i = 0; i < records.size(); ++i)
            labels.push_back(util::FormatFunctions::Format("{0}{1}{2}",
                                                           records[i] ? records[i]->itemName : std::string(),
                                                           "\xC3\x97", i < counts.size() ? counts[i] : 0));
        showWardmes(labels, records, std::vector<engine::Color>(labels.size(), engine::Color::white()),
                    Param<std::vector<int32_t>>(e.param3));
    } else if (name == Module_Global::EventShownotice) {
        notice_insText(Param<std::string>(e.param1));
    } else if (name == Module_Global::EventCloseShowNotice) {
        ClosePao();
    } else if (name == Module_Global::EventGlobalShowGlobalNotice) {
        ShowGlobalNotice(Param<std::string>(e.param1), Param<float>(e.param2, 3.0f), Param<float>(e.param3, 1.5f));
    } else if (name == Module_Global::EventGlobalShowMessageBox) {
        const auto* texts = std::any_cast<std::vector<std::string>>(&e.param1);
        // Anything but a list of at least four texts is logged and dropped. Of the list, the first
        // three are used here: title, content and the label of the OK button.
        if (!texts || texts->size() < 4) {
            core::Logger::LogError("Window_Global::EventShowMessageBox: Invalid messages.");
            return;
        }
        ShowMessageBox((*texts)[0], (*texts)[1], (*texts)[2], Param<MessageBoxCallback>(e.param3));
    } else if (name == Module_Global::EventUILockStateChanged) {
        UpdateLocker(Param<std::string>(e.param2), Param<bool>(e.param1), Param<int32_t>(e.param3));
    } else if (name == Module_Global::EventPVELoadAssetLockState) {
        UpdatePVELocker(Param<std::string>(e.param1), Param<int32_t>(e.param2), Param<float>(e.param3));
    } else if (name == Module_Global::EventPVEChangeLockText) {
        ChangePVELockerText(Param<std::string>(e.param1));
    } else if (name == Module_Global::EventUIScreenFadeIn || name == Module_Global::EventUIScreenFadeOut) {
        UpdateFadeMask(Param<float>(e.param1), Param<float>(e.param2));
    } else if (name == Module_Global::EventUIScreenFadeOutEnd) {
        ResetFadeMask();
    } else if (name == Module_Global::EventGlobalLayerShowState) {
        UpdateGlobalLayerShowState(Param<int32_t>(e.param1), Param<int32_t>(e.param2));
    } else if (name == Module_Global::EventGlobalLayerIndexChanged) {
        // Without a number the index is -1, which puts the bar back at its template order.
        UpdateGlobalLayerIndex(Param<int32_t>(e.param1, -1));
    } else if (name == Module_Global::EventGlobalLayerInitialize) {
        InitializeGlobalLayer();
        UpdateCard();
    } else if (name == Module_Global::EventUpdateExchangeTip) {
        UpdateExchangeTipPanel(static_cast<TipType>(Number(e.param1)), Param<bool>(e.param2));
    } else if (name == Module_Global::EventUpdateTip) {
        UpdateAvalibleTip(Number(e.param1), Param<bool>(e.param2), Param<bool>(e.param3), nullptr);
    } else if (name == Module_Global::EventUpdateTimeTip) {
        const auto item = Param<std::shared_ptr<net::PItem>>(e.param1);
        // The item names its own type here, so an event without an item has nothing to show and is
        // ignored.
        if (item) UpdateAvalibleTip(item->itemTypeId, Param<bool>(e.param2), Param<bool>(e.param3), item);
    } else if (name == Module_Global::EventUpdateItemTip) {
        UpdateRewardTip(Param<std::shared_ptr<net::PItem2>>(e.param1), Param<bool>(e.param2), Param<bool>(e.param3));
    } else if (name == Module_Global::EventComposeTip) {
        // The ID is read through its text, whatever number kind carries it.
        ShowComposePanel(util::ParseFunctions::Parse<int32_t>(AnyText(e.param1)));
    } else if (name == Module_Global::EventSkillTip) {
        UpdateSkillTip(Param<std::shared_ptr<const pet::PetSkill::Skill>>(e.param1), Param<int32_t>(e.param2));
    } else if (name == Module_Global::EventShowRuneDtail) {
        ShowRuneAttribute(Param<std::shared_ptr<net::PItem>>(e.param1), Param<std::shared_ptr<net::PItem>>(e.param2),
                          RuneTipMode(e.param3));
    } else if (name == Module_Global::EventShowDropChase) {
        SetjumpInfo(Number(e.param1));
    } else if (name == Module_Global::EventGlobalShowDecomposeInfo) {
        ShowDecomposeInfo(Number(e.param1), Number(e.param2), Number(e.param3), Param<std::function<void()>>(e.param4));
    } else if (name == Module_Global::EventBeinvited) {
        Be_invation();
    } else if (name == Module_Global::EventArgeeFailed) {
        agreeFiled(Number(e.param1));
    }
}

void Window_Global::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    const std::string& name = e.moduleEvent;
    if (name == player::Module_Player::EventPlayerCurrencyChanged) {
        // The kind may arrive as a plain number or as the currency enum; Number reads both. Kind 1
        // redraws gold and kind 2 gems, and other currencies have no place in the top bar.
        const int32_t kind = Number(e.param1);
        if (kind == 1) UpdateTextGold();
        else if (kind == 2) UpdateTextGem();
    } else if (name == player::Module_Player::EventPlayerNameChanged) {
        UpdateTextName();
    } else if (name == "EventPlayerFatigueChanged") {
        UpdateTextVitality();
    } else if (name == "EventBuySuccessFatigue") {
        HideTipLayer();
    } else if (name == "EventBuySuccessCoin") {
        // Unlike a stamina purchase, which closes the layer, a coin purchase draws the panel
        // again. That brings in the new balance, the price for the next purchase and a buy button
        // that was switched off when it was pressed. The sweep purchase below works the same way.
        UpdateExchangeTipPanel(TipType::BuyGoldTip, false);
    } else if (name == "EventBuySuccessSweep") {
        UpdateExchangeTipPanel(TipType::MoppingUpTip, false);
    } else if (name == "EventPlayerExpChanged") {
        UpdateExpBar();
    } else if (name == "EventPlayerLevelChanged") {
        UpdateTextLevel();
        UpdateExpBar();
    } else if (name == "EventHaveExpBuffList") {
        // A message of another type gives null here. The buff icon is then still shown, but
        // UpdateExpBuff has no effect to open a tip for.
        const auto effect = std::dynamic_pointer_cast<net::PEffect>(e.msg);
        UpdateExpBuff(true, effect.get());
    } else if (name == "EventNoExpBuffList") {
        UpdateExpBuff(false, nullptr);
    } else if (name == "EventCombatFightChnage") {
        // Both values are read through their text, whatever number kind carries them.
        const auto value = [](const std::any& a) { return util::ParseFunctions::Parse<int32_t>(AnyText(a)); };
        SetCombatFight(value(e.param1), value(e.param2));
    }
}

void Window_Global::_ME(core::ModuleEventOf<level::battle::Module_Match>& e) {
    using level::battle::Module_Match;
    if (e.moduleEvent == Module_Match::EventInvationFailed) Invate_fail();
    else if (e.moduleEvent == Module_Match::EventInvationsucced) roomkey();
}

void Window_Global::OnFeatureEvent(const core::ModuleEvent& e) {
    const std::string module = e.baseModule ? e.baseModule->name : std::string();
    const std::string& name = e.moduleEvent;
    if (module == "module_charge") {
        if (name == "NoticeChargeInfoChange") UpdateCard();
    } else if (module == "module_forging") {
        if (name != "EventGoldChange") return;
        // During forging the gold label follows the amount this service reports, not the player
        // module's coin count. While the service has none, the label stays as it is.
        if (const auto gold = Module_Global::Services::insoulGold())
            UiTextFunctions::SetText(m_txtGold, std::to_string(*gold));
    } else if (module == "module_equip") {
        if (name == items::Module_Equip::EvenSynthesisSucced)
            OnComposeSucceeded(dynamic_cast<const net::ScRoleItemCompose*>(e.msg.get()));
    } else if (module == "module_skill") {
        // Drawing the panel again moves it on to the next price and the reduced number of
        // purchases left.
        if (name == "EventBuySkillPointSuccess") UpdateExchangeTipPanel(TipType::BuySkillPointTip, false);
    } else if (module == "module_story") {
        if (name == "EventStoryMaskEnd") CloseStoryMask();
    } else if (module == "module_guide") {
        if (name == "EventWillTriggerGuideStory") OpenStoryMask();
        else if (name == "EventTriggerDifferentGuideStory") CloseStoryMask();
    }
}

// --- the lock and covers ---

void Window_Global::UpdateLocker(const std::string& info, bool show, int32_t maskType) {
    // Whether the locker is up follows the module's lock state, not the show flag. Locked with
    // show false, the object stays active with its background in the hiding colour and its text
    // off; only an unlocked module takes it away.
    const bool locked = Module_Global::isLocked();
    SetShown(m_locker, locked);
    if (!locked) return;
    UiTextFunctions::SetText(m_lockerInfo, info);
    // The mask type is a set of bits: 1 for the background, 2 for the icon, 4 for the text. With
    // text to show, the icon moves up by half its height to make room: type 6 and an icon 80 high
    // put it at y 40. Without text it sits in the middle.
    if (m_lockerIcon)
        if (auto rt = m_lockerIcon->rectTransform())
            rt->SetAnchoredPosition({0.0f, (maskType & 4) && !info.empty() ? rt->sizeDelta().y * 0.5f : 0.0f});
    if (auto bg = m_background ? m_background->GetComponent<engine::Image>() : nullptr)
        bg->SetColor(show ? m_backColor : m_hideColor);
    if (m_lockerInfo) m_lockerInfo->gameObject()->SetActive(show);
    if (!show) return;
    SetShown(m_background, (maskType & 1) != 0);
    SetShown(m_lockerIcon, (maskType & 2) != 0);
    if (m_lockerInfo) m_lockerInfo->SetEnabled((maskType & 4) != 0);
}

void Window_Global::UpdatePVELocker(const std::string& info, int32_t show, float duraction) {
    // Show values of 0 or less take the cover away, 1 gives the plain cover, and above 1 adds the
    // icon and the text. Taking away a cover that is not up does nothing, so it cannot flash up
    // for the length of the fade.
    if (show <= 0 && !IsShown(m_pveLocker)) return;
    SetShown(m_pveLocker, true);
    SetShown(m_pveLockerIcon, show > 1);
    if (m_pveLockerText) m_pveLockerText->gameObject()->SetActive(show > 1);
    UiTextFunctions::SetText(m_pveLockerText, info);
    m_showPveLocker = show > 0;
    // Nothing is drawn: the fade's end state is applied and the mask leaves when the fade would have ended.
    auto bg = m_pveLockerBg ? m_pveLockerBg->GetComponent<engine::Image>() : nullptr;
    if (bg) bg->SetColor(show < 1 ? engine::Color(0, 0, 0, 0) : engine::Color(0, 0, 0, 1));
    static const int kKey = 0;
    // The flag is read when the delay ends, not now. If a new show request arrives during the
    // fade-out, the flag is true again by then and the cover stays. A negative duration counts as
    // 0.
    core::DelayEvents::Add(core::Handler::Bind(this, &kKey,
                                               [this] {
                                                   if (!m_showPveLocker) SetShown(m_pveLocker, false);
                                               }),
                           std::max(duraction, 0.0f), "Window_Global.pveLocker");
}

void Window_Global::ChangePVELockerText(const std::string& info) { UiTextFunctions::SetText(m_pveLockerText, info); }

// Fade-in and fade-out both end here, with the target alpha applied at once. The mask object stays
// active even at alpha 0, until ResetFadeMask switches it off at the end of the fade-out.
void Window_Global::UpdateFadeMask(float targetAlpha, float) {
    if (!m_screenMask) return;
    m_screenMask->gameObject()->SetActive(true);
    SetAlpha(m_screenMask, targetAlpha);
}

void Window_Global::ResetFadeMask() {
    if (!m_screenMask) return;
    m_screenMask->gameObject()->SetActive(false);
    m_screenMask->SetColor(engine::Color::clear());
}

void Window_Global::ShowAnim(bool black) {
    if (!m_storyMask) return;
    if (black) {
        m_storyMask->SetColor(engine::Color::black());
        m_storyMask->gameObject()->SetActive(true);
    } else {
        SetAlpha(m_storyMask, 0.0f);
        m_storyMask->gameObject()->SetActive(false);
    }
}

void Window_Global::OpenStoryMask() {
    ShowAnim(true);
    // The timer of an earlier mask is removed first; otherwise it would lift the new mask before
    // its own time is over.
    if (m_storyMaskDelayEventId) core::DelayEvents::Remove(m_storyMaskDelayEventId);
    float time = boot::GeneralConfigInfo::sguideStoryMaskTime();
    // A configured time of 0 or less falls back to two seconds, so the mask has a usable length
    // without a config value.
    if (time <= 0.0f) time = 2.0f;
    static const int kKey = 0;
    m_storyMaskDelayEventId = core::DelayEvents::Add(core::Handler::Bind(this, &kKey,
                                                                         [this] {
                                                                             // The event has fired, so its id is cleared before
                                                                             // anything else; a kept id would make a later call
                                                                             // try to remove an event that is already spent.
                                                                             m_storyMaskDelayEventId = 0;
                                                                             CloseStoryMask();
                                                                         }),
                                                     time);
}

void Window_Global::UpdateGlobalLayerShowState(int32_t type, int32_t state) {
    ApplyLayerState(type, state);
    UpdateCard();
}

// Type 0 switches the whole layer, type 1 its left part, and any other type the currency bar. For
// the left part, state 0 shows the avatar, 1 the return button and other values neither. The buff
// icon comes with the avatar only while an experience card is held.
void Window_Global::ApplyLayerState(int32_t type, int32_t state) {
    if (type == 1) {
        auto p = player::Module_Player::instance();
        SetShown(m_avatar, state == 0);
        SetShown(m_buff, state == 0 && p && Module_Global::Services::hasExpCard());
        SetShown(m_return, state == 1);
    } else if (type == 0) {
        SetShown(m_globalLayer, state == 1);
    } else {
        SetShown(m_rightBar, state == 1);
    }
}

void Window_Global::UpdateGlobalLayerIndex(int32_t now) {
    // The bar goes one step above the given order: 5 puts it at 6. A negative index restores the
    // order the template came with.
    if (m_globalCanvas) m_globalCanvas->sortingOrder = now < 0 ? m_defaultGlobalIndex : now + 1;
}

// Packs the layer's state into one number: bit 0 for the layer, bits 1 and 2 for the left part (0
// avatar, 1 return, 2 neither), bit 3 for the currency bar, and 16 bits from bit 4 for the sorting
// order. Layer, return button and bar shown at order 7 give 1 + 2 + 8 + 112 = 123.
int32_t Window_Global::GetGlobalLayerShowState() const {
    int32_t state = IsShown(m_globalLayer) ? 1 : 0;
    const int32_t part = IsShown(m_avatar) ? 0 : IsShown(m_return) ? 1 : 2;
    state |= part << 1;
    if (IsShown(m_rightBar)) state |= 1 << 3;
    const int32_t order = m_globalCanvas ? m_globalCanvas->sortingOrder : 0;
    state |= (order & 0xFFFF) << 4;
    return state;
}

// Unpacks the visibility bits written by GetGlobalLayerShowState: 123 gives layer 1, left part 1
// and bar 1. The sorting order in the higher bits is not applied here. The parts are set through
// ApplyLayerState so that the cards are refreshed once, after all three.
void Window_Global::RestoreGlobalLayerState(int32_t state) {
    ApplyLayerState(0, state & 1);
    ApplyLayerState(1, (state >> 1) & 3);
    ApplyLayerState(2, (state >> 3) & 1);
    UpdateCard();
}

// --- the top bar ---

void Window_Global::InitializeGlobalLayer() {
    UpdateTextLevel();
    UpdateTextName();
    UpdateTextVitality();
    UpdateTextGold();
    UpdateTextGem();
    UpdateExpBar();
}

void Window_Global::UpdateTextLevel() {
    auto p = player::Module_Player::instance();
    if (p && m_txtLevel) UiTextFunctions::SetText(m_txtLevel, 9000, 0, p->level());
}

void Window_Global::UpdateTextName() {
    auto p = player::Module_Player::instance();
    if (p) UiTextFunctions::SetText(m_txtName, p->name_());
}

void Window_Global::UpdateTextVitality() {
    auto p = player::Module_Player::instance();
    auto g = Module_Global::instance();
    if (!p || !p->roleInfo()) return;
    // Before the first settings message the limit is unknown: the value alone.
    const auto& settings = g ? g->system() : nullptr;
    const std::string limit = settings ? std::to_string(settings->fatigueLimit) : std::string("-");
    UiTextFunctions::SetText(m_txtVitality, std::string("{0}/{1}"), p->roleInfo()->fatigue, limit);
}

void Window_Global::UpdateTextGold() {
    if (auto p = player::Module_Player::instance()) UiTextFunctions::SetText(m_txtGold, std::to_string(p->coinCount()));
}

void Window_Global::UpdateTextGem() {
    if (auto p = player::Module_Player::instance()) UiTextFunctions::SetText(m_txtGem, std::to_string(p->gemCount()));
}

void Window_Global::UpdateExpBar() {
    auto p = player::Module_Player::instance();
    if (p && m_expBar) m_expBar->SetFillAmount(Module_Global::Services::expBarProgress());
}

void Window_Global::UpdateCard() {
    // Inside the bordlands both cards stay hidden, whether the player holds them or not. Every
    // change of the layer ends in this method, so the rule holds after a restore as well.
    const bool bordlands = Module_Global::Services::inBordlands();
    SetShown(m_monthCard, !bordlands && Module_Global::Services::hasMonthCard());
    SetShown(m_seasonCard, !bordlands && Module_Global::Services::hasSeasonCard());
}

void Window_Global::UpdateExpBuff(bool haveExp, const net::PEffect* effect) {
    SetShown(m_buff, haveExp);
    // The icon has been set by now; the tip opens only for a list the player asked for by tapping
    // the buff button.
    if (!haveExp || !effect || !m_expBuffTapped) return;
    // One tap opens one tip: with the flag down again, later list events change only the icon.
    m_expBuffTapped = false;
    // The buff's item tip with its remaining time running.
    SetActivePanel(TipType::NoUseTip);
    if (auto content = TipContent(m_noUseTipPanel))
        content->RefreshTip(
            static_cast<uint16_t>(ExpBuffItem(effect->id)), static_cast<uint32_t>(effect->remainTime),
            [this](int32_t id) { SetjumpInfo(id); }, true);
    BindCloses();
}

void Window_Global::UpdateMonthCard(int32_t itemTypeId, double remain) {
    // A card's tip is the plain item tip without use or compose buttons. The remaining time is
    // passed where an ordinary tip would pass its item.
    SetActivePanel(TipType::NoUseTip);
    if (auto content = TipContent(m_noUseTipPanel))
        content->RefreshTip(
            static_cast<uint16_t>(itemTypeId), static_cast<int32_t>(remain), [this](int32_t id) { SetjumpInfo(id); },
            true);
    BindCloses();
}

void Window_Global::SetCombatFight(int32_t news, int32_t olds) {
    if (news == olds || !m_combatEffective) return;
    auto config = boot::GeneralConfigInfo::defaultConfig();
    const float duration = config ? config->fightTime : 0.0f;
    const float closeDelay = config ? config->fightDelayClose : 0.0f;
    m_combatEffective->SetActive(true);
    // Only a resting panel starts from the old value. If a count is still running, it goes on from
    // the number on screen: with 100 to 150 under way and showing 130, a change to 180 counts from
    // 130 to 180, while the floating text says +30.
    if (m_fightIdle) {
        m_fightIdle = false;
        m_fightShown = olds;
        UiTextFunctions::SetText(m_fightValue, std::to_string(olds));
    }
    // A change during a count goes on from the number shown.
    StopRoutine("CountCombatFight");
    // The routine of an earlier change was stopped just before, so two counts never write the same
    // label. Without a pattern for the floating text the method ends below, but the count runs all
    // the same.
    StartRoutine(CountCombatFight(m_fightShown, news, duration, closeDelay), "CountCombatFight");
    const bool rose = news > olds;
    const auto& tpl = rose ? m_fightUp : m_fightDown;
    if (!tpl) return;
    auto copy = engine::GameObject::Instantiate(tpl, rose ? m_fightUpNode : m_fightDownNode);
    // Taken in 64 bits, because the difference of two int32_t values can exceed their own range.
    // The sign is put in front as text, so the number itself is positive.
    const int64_t delta = rose ? int64_t{news} - olds : int64_t{olds} - news;
    // The label may sit on the clone itself or on its child named "Text"; templates of either
    // shape work.
    if (auto text = copy->GetComponent<engine::Text>()) text->SetText((rose ? "+" : "-") + std::to_string(delta));
    else if (auto child = Find<engine::Text>(copy, "Text")) child->SetText((rose ? "+" : "-") + std::to_string(delta));
    if (auto rt = copy->rectTransform()) rt->SetAnchoredPosition({0.0f, 0.0f});
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
}

engine::Routine Window_Global::CountCombatFight(int32_t from, int32_t to, float duration, float closeDelay) {
    m_fightTarget = to;
    // With a duration of 0 the loop is skipped, which shows the target at once and keeps the
    // division below from having a zero divisor.
    for (float t = 0.0f; t < duration;) {
        co_await engine::NextFrame();
        t += engine::Clock::Current().deltaTime();
        const double k = std::min(1.0, static_cast<double>(t) / duration);
        // Straight-line progress, rounded to the nearest whole number: from 100 to 200 over 0.5
        // seconds, 0.25 seconds in shows 150. The number is kept in m_fightShown, from which an
        // interrupting change carries on. The double arithmetic keeps the difference from
        // overflowing.
        m_fightShown = static_cast<int32_t>(std::lround(from + (static_cast<double>(to) - from) * k));
        UiTextFunctions::SetText(m_fightValue, std::to_string(m_fightShown));
    }
    // The exact target is written last, whatever the rounding and the final frame's length gave.
    m_fightShown = to;
    UiTextFunctions::SetText(m_fightValue, std::to_string(to));
    m_fightIdle = true;
    static const int kKey = 0;
    // A hide still waiting from an earlier count is dropped, so the closing delay starts afresh
    // with this one.
    core::DelayEvents::Remove("fightEnd");
    core::DelayEvents::Add(core::Handler::Bind(this, &kKey,
                                               [this] {
                                                   core::DelayEvents::Remove("fightEnd");
                                                   // A change that arrives during the closing delay
                                                   // clears the idle flag, and this hide then leaves
                                                   // the panel up; the new count arranges its own hide
                                                   // when it finishes.
                                                   if (m_fightIdle) SetShown(m_combatEffective, false);
                                               }),
                           closeDelay, "fightEnd");
}

// --- messages ---

void Window_Global::ShowMessage(const std::string& message, float duration, bool delay) {
    // A delayed message is only stored, and OnRenderUpdate shows it later. There is room for one:
    // a second delayed message replaces the first.
    if (delay) {
        m_delayMessage = message;
        m_delayDuration = duration;
        return;
    }
    SetShown(m_messBoxPlane, true);
    UiTextFunctions::SetText(mes_txt, message);
    SetShown(m_weimanzu, true);
    // The toast's animation ends it; a new toast restarts it.
    if (!m_weimanzu) return;
    auto anim = m_weimanzu->GetComponent<ui::TweenScale>();
    if (!anim) {
        anim = m_weimanzu->AddComponent<ui::TweenScale>();
        // When the template has no scale tween, the added one runs from 1 to 1. It changes nothing
        // on screen and serves purely as the toast's clock.
        anim->from = anim->to = engine::Vector3{1.0f, 1.0f, 1.0f};
    }
    // The weak pointer remembers which tween has been set up. Without this test each toast would
    // add another end listener to the same tween.
    if (m_toastAnim.lock() != anim) {
        m_toastAnim = anim;
        anim->autoStart = false;
        // Unscaled time lets the toast run out even while the game time is paused.
        anim->ignoreTimeScale = true;
        anim->onComplete.AddListener([this](bool) { SetShown(m_weimanzu, false); }, this, "OnToastEnd");
    }
    anim->duration(duration < 0.0f ? boot::GeneralConfigInfo::sglobalMessageDuration() : duration);
    anim->PlayForward();
}

void Window_Global::showWardmes(const std::vector<std::string>& labels,
                                const std::vector<std::shared_ptr<const items::PropItemInfo>>& records,
                                const std::vector<engine::Color>& colors, const std::vector<int32_t>& stars) {
    SetShown(m_messBoxPlane, true);
    // Two awards share a row and an odd one gets a row to itself: five labels make three rows.
    const int32_t rows = static_cast<int32_t>((labels.size() + 1) / 2);
    // The counter rests at -1 and holds the rows still to come, less one: three rows take it to 2,
    // and the routine counts 1, 0, -1. A batch added meanwhile raises it further, so the value -1
    // is reached only after the last row of all batches.
    length += rows;
    StartRoutine(AwardRows(static_cast<int32_t>(labels.size()), labels, records, colors, stars), "AwardRows");
}

// The lists are taken by value on purpose. The routine keeps running across waits, long after the
// caller's own lists are gone, so references would dangle.
engine::Routine Window_Global::AwardRows(int32_t count, std::vector<std::string> labels,
                                         std::vector<std::shared_ptr<const items::PropItemInfo>> records,
                                         std::vector<engine::Color> colors, std::vector<int32_t> stars) {
    const auto at = [](const auto& list, int32_t i, auto fallback) {
        // Lists shorter than the labels are allowed: a missing record, colour or star count is
        // replaced by the fallback.
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
    };
    for (int32_t x = 0; x < count; x += 2) {
        // Before each further row, the rows already on screen move up by one row height to make
        // room. At x = 4 that covers the first two pool entries, skipping any that have hidden
        // themselves in the meantime.
        if (x > 0)
            for (int32_t r = 0; r < std::min<int32_t>(x / 2, static_cast<int32_t>(clone_award.size())); ++r)
                if (clone_award[static_cast<std::size_t>(r)]->activeSelf()) {
                    auto t = clone_award[static_cast<std::size_t>(r)]->transform();
                    auto p = t->localPosition();
                    p.y += kRowHeight;
                    t->SetLocalPosition(p);
                }
        // A row of the pool, when one is free; a full pool still counts the row so the batch is released. The row
        // shows its one or two awards, rises, fades and hides itself for reuse.
        auto it = std::find_if(clone_award.begin(), clone_award.end(), [](const auto& r) { return !r->activeSelf(); });
        if (it != clone_award.end()) {
            auto row = *it;
            row->SetActive(true);
            if (auto tip = row->GetOrAddComponent<items::AwardTip>()) {
                // Takes the one or two awards of this row. With five awards and x = 4 the bound is
                // 5, so the last row gets a single entry.
                for (int32_t i = x; i < std::min(x + 2, count); ++i)
                    tip->lengthAdd(at(labels, i, std::string()),
                                   at(records, i, std::shared_ptr<const items::PropItemInfo>()),
                                   at(colors, i, engine::Color::white()), at(stars, i, 0));
                tip->showdata();
                // The counter has not yet been lowered for this row, so earlier rows get the
                // larger value: of three rows alone in the queue, the first receives two row
                // heights, the second one and the third zero.
                tip->Anima(static_cast<float>(length) * kRowHeight);
            }
        }
        // Lowered even when no pool row was free. If such rows were left out, the counter would
        // not get back to -1 and the module would not be told to release the awards.
        if (--length == -1) StartRoutine(ReleaseAwards(), "ReleaseAwards");
        co_await engine::WaitForSeconds(0.1f);
    }
}

engine::Routine Window_Global::ReleaseAwards() {
    // The wait leaves the last row a second on screen before the module is told that the awards
    // are done with.
    co_await engine::WaitForSeconds(1.0f);
    if (auto g = Module_Global::instance()) g->ReleaseAward();
}

void Window_Global::notice_insText(const std::string& notice) {
    SetShown(m_messBoxPlane, true);
    SetShown(m_paomadeng, true);
    SetShown(notice_pos, true);
    if (!m_noticeK || !m_Mask) return;
    // Each notice gets a clone of its own under the mask, so a new one does not overwrite the text
    // of one still running. The hidden pattern has to be activated on the clone.
    auto copy = engine::GameObject::Instantiate(m_noticeK, m_Mask);
    copy->SetActive(true);
    copy->GetOrAddComponent<ui::Delaypaomadeng>()->Delay(notice);
}

void Window_Global::ClosePao() {
    SetShown(m_paomadeng, false);
    SetShown(notice_pos, false);
}

void Window_Global::ShowGlobalNotice(const std::string& message, float stayDuration, float fadeDuration) {
    // An empty message is ignored and leaves a notice already on screen untouched.
    if (message.empty() || !m_globalNotice) return;
    UiTextFunctions::SetText(m_globalNoticeText, message);
    m_globalNotice->SetActive(true);
    // It stays, then fades out and goes; a new notice starts again.
    auto fade = m_globalNotice->GetComponent<ui::TweenAlpha>();
    if (!fade) {
        fade = m_globalNotice->AddComponent<ui::TweenAlpha>();
        fade->from = 1.0f;
        fade->to = 0.0f;
    }
    // The tween is set up once and then reused; adding the end listener on every notice would pile
    // listeners up.
    if (m_noticeFade.lock() != fade) {
        m_noticeFade = fade;
        fade->autoStart = false;
        fade->ignoreTimeScale = true;
        fade->onComplete.AddListener([this](bool) { SetShown(m_globalNotice, false); }, this, "OnNoticeEnd");
    }
    // The stay is expressed as the tween's start delay, so one tween covers both the standing and
    // the fading. With 3 and 1.5 the notice is gone after 4.5 seconds. Negative times count as 0.
    fade->delayStart = std::max(0.0f, stayDuration);
    fade->duration(std::max(0.0f, fadeDuration));
    fade->PlayForward();
}

void Window_Global::ShowMessageBox(const std::string& title, const std::string& content, const std::string& ok,
                                   std::function<void(bool)> callback) {
    UiTextFunctions::SetText(m_messageBoxTitle, title);
    UiTextFunctions::SetText(m_messageBoxContent, content);
    UiTextFunctions::SetText(m_messageBoxOk, ok);
    // A box replaced before its answer tells its caller it was not confirmed, so no flow waits for ever.
    auto replaced = std::move(m_messageBoxCallback);
    m_messageBoxCallback = std::move(callback);
    SetShown(m_messageBox, true);
    // Called last, when the new box and its callback are in place. If the old caller answers by
    // opening a box of its own, that box replaces this one in the regular way instead of being
    // overwritten.
    if (replaced) replaced(false);
}

void Window_Global::OnMessageBoxCallback(bool ok) {
    auto cb = std::move(m_messageBoxCallback);
    // A moved-from function has no guaranteed state, so the member is emptied explicitly. This
    // happens before the call, because the callback may open the next box, and clearing afterwards
    // would wipe that box's callback.
    m_messageBoxCallback = nullptr;
    SetShown(m_messageBox, false);
    if (cb) cb(ok);
}

// --- the tip layer ---

void Window_Global::SetTipPanels(TipType type) {
    using T = TipType;
    // Each panel lists the tip types it belongs to, so one call both shows the right parts and
    // hides those of the previous tip. Buying gold, for instance, turns on the exchange panel and
    // its plain text and turns the rest off. A new tip type has to be added to the lists it needs,
    // or the layer appears empty.
    const auto in = [type](std::initializer_list<T> kinds) {
        return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
    };
    SetShown(detailTipPanel, in({T::CanUseTip, T::NoUseTip, T::RuneTip}));
    SetShown(exchangePanel, in({T::BuyGoldTip, T::BuyEnergencyTip, T::BuySkillPointTip, T::MoppingUpTip}));
    SetShown(energy_contentPanel, in({T::BuyEnergencyTip, T::BuySkillPointTip, T::MoppingUpTip}));
    SetShown(other_contentTip, in({T::BuyGoldTip}));
    SetShown(m_noUseTipPanel, in({T::NoUseTip}));
    SetShown(m_usePlane, in({T::CanUseTip}));
    SetShown(m_runeTip, in({T::RuneTip}));
    // No tip type stands for the compose panel: it starts hidden, and the compose methods switch
    // it on afterwards in place of the use panel.
    SetShown(m_compPlane, false);
}

void Window_Global::SetActivePanel(TipType type) {
    // The window in front now becomes the tip's owner, and OnWindowHidden closes the tip together
    // with it. The drop list is closed too, since it belonged to the previous tip.
    m_tipOwner = ui::Window::current();
    SetShown(m_globalTip, true);
    SetShown(m_dropPlane, false);
    SetTipPanels(type);
}

// Gives every close button of the layer the same handler. It may be called after each fill,
// because Listen replaces the old binding instead of adding to it.
void Window_Global::BindCloses() {
    for (const char* close : {"tip/tip_nouse/top/global_tip_button", "tip/tip_canuse/top/global_tip_button",
                              "tip/tip_comp/tip_nouse/top/global_tip_button", "tip/tip_rune/top/global_tip_button",
                              "charge/exChangePanel/top/global_tip_button"})
        Listen(
            Find<engine::Button>(m_globalTip, close), this, [this] { HideTipLayer(); }, "CloseTip");
}

void Window_Global::HideTipLayer() {
    SetShown(m_globalTip, false);
    m_tipOwner.reset();
}

void Window_Global::OnWindowHidden(core::Event_& e) {
    const auto owner = m_tipOwner.lock();
    // The sender is compared by address with the window the tip was opened over. Other windows
    // that hide leave the tip alone, as does an owner that no longer exists.
    if (owner && e.sender == owner.get() && IsShown(m_globalTip)) HideTipLayer();
}

std::shared_ptr<items::ExpTipItem> Window_Global::TipContent(const std::shared_ptr<engine::GameObject>& panel) {
    // The filling component is added at the first use of a panel and found again later, so the
    // templates need not carry it.
    return panel ? panel->GetOrAddComponent<items::ExpTipItem>() : nullptr;
}

void Window_Global::UpdateAvalibleTip(int32_t itemTypeId, bool isContainsBtn, bool drop,
                                      const std::shared_ptr<net::PItem>& item) {
    // The experience and activity-point pseudo items have records of their own.
    const auto record = itemTypeId == 13   ? items::PropItemInfo::exp()
                        : itemTypeId == 14 ? items::PropItemInfo::activepoint()
                                           : boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!record) return;
    // Remembered because the use and compose buttons act later, without an argument, on the item
    // shown last.
    m_tipItem = itemTypeId;
    const auto jump = [this](int32_t id) { SetjumpInfo(id); };
    const auto id = static_cast<uint16_t>(itemTypeId);
    if (!isContainsBtn) {
        SetActivePanel(TipType::NoUseTip);
        if (auto content = TipContent(m_noUseTipPanel)) content->RefreshTip(id, item, jump, drop);
        BindCloses();
        return;
    }
    SetActivePanel(TipType::CanUseTip);
    auto ware = items::Module_Cangku::instance();
    // A given item is counted by its own id, so only that entry of the bag matters; without one,
    // everything of the type is counted. With no warehouse module the count is 0, which hides the
    // use area.
    const int32_t owned = !ware ? 0 : item ? ware->GetItemCount(item->itemId) : ware->GetItemCount(itemTypeId);
    PrepareUse(owned);
    if (auto content = TipContent(m_usePlane)) content->RefreshTip(id, item, jump, drop);
    BindCloses();
    // The panel is shared by all items, so the compose button of the previous item is hidden
    // before this item's kind decides.
    SetShown(m_compBtn ? m_compBtn->gameObject() : nullptr, false);
    if (record->itemType == items::PropType::UseableProp) {
        // A usable item the player does not own still gets its tip, but without the amount
        // controls and the use button.
        SetShown(m_useArea, owned >= 1);
        UiTextFunctions::SetText(m_useBtnText, 200, record->subType == 3 || record->subType == 4 ? 30 : 23);
        return;
    }
    SetShown(m_useArea, false);
    // A compose number above 0 means the item is a material for something. The button then appears
    // even when there are too few; the compose panel itself shows the shortage.
    const bool composes = record->compose > 0;
    SetShown(m_compBtn ? m_compBtn->gameObject() : nullptr, composes);
    if (composes) {
        UiTextFunctions::SetText(m_compBtnText, 200, 24);
        Listen(
            m_compBtn, this, [this] { ComposeAction(); }, "OnCompose");
    }
}

void Window_Global::UpdateRewardTip(const std::shared_ptr<net::PItem2>& item, bool isContainsBtn, bool drop) {
    if (!item || !boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId)) return;
    UpdateAvalibleTip(item->itemTypeId, isContainsBtn, drop, nullptr);
    // The call before chose the panel and filled it by type alone; this fills the same panel again
    // with the reward's own data, so the order must stay. The flag has to pick the panel the same
    // way as in UpdateAvalibleTip.
    if (auto content = TipContent(isContainsBtn ? m_usePlane : m_noUseTipPanel)) content->RefreshTip(item, {}, drop);
    BindCloses();
}

void Window_Global::UpdateSkillTip(const std::shared_ptr<const pet::PetSkill::Skill>& skill, int32_t level) {
    SetActivePanel(TipType::NoUseTip);
    if (!skill) return;
    if (auto content = TipContent(m_noUseTipPanel))
        content->RefreshTip(skill->skillIcon.value_or(""), skill->skillName, skill->GetDesc(level), false);
}

// --- the rune tip ---

void Window_Global::ShowRuneAttribute(const std::shared_ptr<net::PItem>& noware,
                                      const std::shared_ptr<net::PItem>& aLoad, int32_t type) {
    SetActivePanel(TipType::RuneTip);
    // Either half may be absent: a spare rune alone shows the upper case, a worn one alone the
    // other, and both together allow a comparison.
    SetShown(m_alreadyEquipRune, aLoad != nullptr);
    SetShown(m_noEquipRune, noware != nullptr);
    // Any mode but the rune window's is the bag's.
    const bool inRune = type == 1;
    // All four buttons are cleared first, because a half without a rune, or a rune that cannot
    // grow, gets no new strengthen handler below. An old handler would still act on the rune shown
    // before.
    for (const auto& button : {m_newRuneStrengthen, m_newRuneEquip, m_wornRuneStrengthen, m_wornRuneUnload})
        if (button) button->onClick.RemoveAllListeners();
    // In the rune window two buttons stand side by side at x -100 and 100. From the bag the second
    // one is hidden, and the strengthen button moves to the middle at x 0.
    PlaceButton(m_newRuneStrengthen, inRune ? -100.0f : 0.0f, -214.0f);
    PlaceButton(m_wornRuneStrengthen, inRune ? -100.0f : 0.0f, inRune ? -211.0f : -214.0f);
    if (inRune) {
        PlaceButton(m_newRuneEquip, 100.0f, -214.0f);
        PlaceButton(m_wornRuneUnload, 100.0f, -214.0f);
    }
    SetShown(m_newRuneEquip ? m_newRuneEquip->gameObject() : nullptr, inRune);
    SetShown(m_wornRuneUnload ? m_wornRuneUnload->gameObject() : nullptr, inRune);
    if (noware) FillRuneHalf(m_noEquipRune, noware, false, inRune, m_newRuneStrengthen, m_newRuneEquip);
    if (aLoad) FillRuneHalf(m_alreadyEquipRune, aLoad, true, inRune, m_wornRuneStrengthen, m_wornRuneUnload);
}

void Window_Global::FillRuneHalf(const std::shared_ptr<engine::GameObject>& half,
                                 const std::shared_ptr<net::PItem>& rune, bool worn, bool inRune,
                                 const std::shared_ptr<engine::Button>& strengthen,
                                 const std::shared_ptr<engine::Button>& dress) {
    Module_Global::Services::runeAttrInfo(half, rune, worn);
    Listen(
        dress, this,
        [this, rune, worn] {
            // The flag says what is to happen: true puts a spare rune on, false takes a worn one
            // off. The rune is captured by shared pointer, so it stays valid until the click.
            Module_Global::Services::runeDressData(rune, !worn);
            HideTipLayer();
        },
        worn ? "OnUnload" : "OnEquip");
    if (!strengthen) return;
    // A rune without growth data counts as level 0 and star 0.
    const auto* attr = rune->growAttr ? rune->growAttr->runeAttr.get() : nullptr;
    const int32_t level = attr ? attr->level : 0, star = attr ? attr->star : 0;
    const auto top = Module_Global::Services::runeStarTop();
    // There is room to grow while either value is below its top. With a top of level 15 and star
    // 6, a rune at 15 and 5 can still grow, one at 15 and 6 cannot. Without a known top the button
    // stays off.
    const bool grows = top && (level < top->Lv || star < top->ID);
    strengthen->SetInteractable(grows);
    if (!grows) return;
    Listen(
        strengthen, this,
        [this, rune, inRune] {
            // The rune is handed over before the rune window opens, so the window finds it chosen.
            // When the tip was opened in the rune window there is nothing to open, and the tip
            // just closes.
            Module_Global::Services::runeIntentifyItem(rune, inRune);
            if (!inRune) ui::Window::ShowAsync("window_rune", {}, {}, false);
            HideTipLayer();
        },
        "OnStrengthen");
}

// --- the compose panel ---

void Window_Global::ComposeAction() {
    const auto record = boot::ConfigManager::Get<items::PropItemInfo>(m_tipItem);
    const auto compound = record ? boot::ConfigManager::Get<items::Compound>(record->compose) : nullptr;
    auto pets = pet::Module_Pet::instance();
    if (compound && compound->items && pets) {
        // All products of the compound are looked at, not just the first. One pet already owned
        // stops the whole step with a message, and the use panel stays open.
        for (const auto& product : *compound->items) {
            const auto made = boot::ConfigManager::Get<items::PropItemInfo>(product.itemId);
            // A pet the player has already is not made a second time.
            if (made && made->itemType == items::PropType::Pet && pets->GetPet(product.itemId))
                return Module_Global::ShowMessage(9708, 0);
        }
    }
    // Swaps the panels inside the open layer without SetActivePanel, so the tip keeps its owner.
    SetShown(m_usePlane, false);
    SetShown(m_compPlane, true);
    UpdateCompose(m_tipItem);
}

void Window_Global::ShowComposePanel(int32_t itemTypeId) {
    // Opened straight from an event, the layer may be closed. The use tip type is chosen because
    // it turns on the surrounding tip panel; the use panel it also shows is then swapped for the
    // compose panel.
    SetActivePanel(TipType::CanUseTip);
    SetShown(m_usePlane, false);
    SetShown(m_compPlane, true);
    UpdateCompose(itemTypeId);
}

void Window_Global::UpdateCompose(int32_t itemTypeId) {
    const auto record = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!record) {
        core::Logger::LogError("ProitemInfo is null");
        return;
    }
    const auto compound = boot::ConfigManager::Get<items::Compound>(record->compose);
    if (!compound) {
        core::Logger::LogError("PropInfo is null");
        return;
    }
    const auto product = compound->items && !compound->items->empty()
                             ? boot::ConfigManager::Get<items::PropItemInfo>(compound->items->front().itemId)
                             : nullptr;
    auto equip = items::Module_Equip::instance();
    // The request sent by the confirm button carries no argument, so the module has to know the
    // compound beforehand.
    if (equip) equip->Compose_ID(static_cast<uint16_t>(compound->ID));
    // Switched off until the owned amount has been compared, so the button does not keep the state
    // of the compound shown before.
    if (m_compSure) m_compSure->SetInteractable(false);
    util::ItemCellFunctions::SetItemInfoSimple(m_compMaterial ? m_compMaterial->gameObject() : nullptr, record.get());
    util::ItemCellFunctions::SetItemInfoSimple(m_compProduct, product.get());
    if (m_compMaterial) {
        const int32_t needed = compound->sourceNum;
        Listen(
            m_compMaterial, this,
            [this, itemTypeId, needed] {
                auto g = Module_Global::instance();
                if (!g) return;
                // The item's id is passed along as data and comes back to the callback, which
                // opens this panel again for the same material.
                g->SetTargetMatrial(
                    itemTypeId, needed, std::any(itemTypeId),
                    [this](const std::shared_ptr<ui::Window>&, const std::any& data) {
                        if (const auto* id = std::any_cast<int32_t>(&data)) ShowComposePanel(*id);
                    },
                    false);
            },
            "SetTargetMatrial");
    }
    const int32_t owned = equip ? equip->GetPropCount(compound->sourceTypeId) : 0;
    UiTextFunctions::SetText(m_compOwned, std::to_string(owned));
    UiTextFunctions::SetText(m_compNeeded, std::to_string(compound->sourceNum));
    UiTextFunctions::SetText(m_compProductName, product ? product->itemName : std::string());
    UiTextFunctions::SetText(m_compTitle, 204, 19);
    UiTextFunctions::SetText(m_compSureText, 204, 16);
    UiTextFunctions::SetText(m_compContent, 204, 20, record->itemName, product ? product->itemName : std::string());
    // Owning 20 of 30 colours both numbers red and keeps the button off; owning 30 turns both
    // white and the button on.
    const bool enough = owned >= compound->sourceNum;
    for (const auto& label : {m_compOwned, m_compNeeded})
        if (label) label->SetColor(enough ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
    if (m_compSure) {
        m_compSure->SetInteractable(enough);
        Listen(
            m_compSure, this,
            [] {
                if (auto e = items::Module_Equip::instance()) e->SendComposeAnyOne();
            },
            "SendComposeAnyOne");
    }
}

void Window_Global::OnComposeSucceeded(const net::ScRoleItemCompose* reply) {
    // Without a readable reply there is no pet message, but the layer still closes. With several
    // pets in the reply the loop stops at the first, so the message appears once.
    if (reply) {
        for (const auto& item : reply->items) {
            const auto made = item ? boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId) : nullptr;
            if (made && made->itemType == items::PropType::Pet) {
                Module_Global::ShowMessage(204, 17);
                break;
            }
        }
    }
    HideTipLayer();
}

void Window_Global::PrepareUse(int32_t have) {
    m_useOwned = have;
    // With nothing owned the amount label is left alone; the caller hides the use area in that
    // case.
    if (have < 1) return;
    SetUseCount(1);
}

void Window_Global::SetUseCount(int32_t count) {
    // The inner max keeps the upper bound from falling below the lower one when nothing is owned,
    // which std::clamp requires. With 5 owned, 0 becomes 1 and turns minus off, 9 becomes 5 and
    // turns plus off, and the max button passes 5 itself.
    count = std::clamp(count, 1, std::max(1, m_useOwned));
    UiTextFunctions::SetText(m_useCount, std::to_string(count));
    if (m_minusBtn) m_minusBtn->SetInteractable(count > 1);
    if (m_addBtn) m_addBtn->SetInteractable(count < m_useOwned);
    if (m_maxBtn) m_maxBtn->SetInteractable(m_useOwned > 0);
}

void Window_Global::UseItem() {
    const auto count = util::ParseFunctions::Parse<uint16_t>(m_useCount ? m_useCount->text() : "");
    const auto record = boot::ConfigManager::Get<items::PropItemInfo>(m_tipItem);
    if (record) {
        // The module is told which item is being opened before the request goes out, so the record
        // is in place when an answer arrives.
        if (auto g = Module_Global::instance()) g->currentOpenInfo(record);
        if (record->itemType == items::PropType::UseableProp) {
            if (auto bagItem = Module_Global::Services::firstBagItem(static_cast<uint16_t>(m_tipItem))) {
                Module_Global::Services::analyticsUseItem(bagItem);
                // A use request goes out for subtypes 2 to 6; other usable items are only reported
                // to analytics. The request names the first matching bag entry by its own id, not
                // by type. The tip closes in every case.
                if (record->subType >= 2 && record->subType <= 6)
                    Module_Global::Services::sendUseProp(bagItem->itemId, count);
            }
        }
    }
    SetShown(m_usePlane, false);
    HideTipLayer();
}

void Window_Global::ShowDecomposeInfo(int32_t item, int32_t piece, int32_t count, std::function<void()> onHide) {
    // With no panel to close, the callback would wait for ever, so it runs at once and the
    // caller's flow goes on.
    if (!m_decompose) {
        if (onHide) onHide();
        return;
    }
    const auto pieceRecord = boot::ConfigManager::Get<items::PropItemInfo>(piece);
    const auto itemRecord = boot::ConfigManager::Get<items::PropItemInfo>(item);
    if (auto quality = FindObject(m_decompose, "Image/item/quality")) {
        // The quality marks are children named by number, and the one whose name equals the
        // piece's quality is shown. Without a record for the piece, quality 1 is taken.
        const std::string shown = std::to_string(pieceRecord ? pieceRecord->quality : 1);
        for (const auto& child : quality->children()) child->SetActive(child->name() == shown);
    }
    UiTextFunctions::SetText(Find<engine::Text>(m_decompose, "Image/item/name"), 9501, 0,
                             pieceRecord ? pieceRecord->itemName : std::string("null"));
    UiTextFunctions::SetText(Find<engine::Text>(m_decompose, "Image/item/num"), 9501, 1, count);
    UiTextFunctions::SetText(Find<engine::Text>(m_decompose, "Image/tip/Text"), 9501, 2,
                             itemRecord ? itemRecord->itemName : std::string("null"));
    // Callbacks are collected, not replaced: if the panel is asked for twice before it is closed,
    // both callers are answered by the one close, in the order they came.
    if (onHide) onDecomposeInfoHide.push_back(std::move(onHide));
    m_decompose->SetActive(true);
}

void Window_Global::HideDecomposeInfo() {
    SetShown(m_decompose, false);
    // The list is moved out and cleared before the calls, since a callback may show the panel
    // again and add to it. That entry then waits for the next close, and the loop does not walk a
    // list that is growing.
    auto chain = std::move(onDecomposeInfoHide);
    onDecomposeInfoHide.clear();
    for (auto& f : chain)
        if (f) f();
}

void Window_Global::SetjumpInfo(int32_t itemTypeId) {
    auto g = Module_Global::instance();
    if (!g || !boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId)) {
        core::Logger::LogError("can not find debris id from propitem {0}", itemTypeId);
        return;
    }
    // The source is created at first use, bound to the module's drop list, and kept afterwards.
    // Later items only refresh it. A closed source appears in the list, but its button takes no
    // clicks.
    if (!m_dropSource)
        m_dropSource = std::make_unique<ui::DataSource<DropInfo>>(
            g->dropList(), m_dropView,
            [](const ui::DataSource<DropInfo>::Node& row, const DropInfo& d) {
                auto go = row ? row->gameObject() : nullptr;
                if (!go) return;
                UiTextFunctions::SetText(Find<engine::Text>(go, "name"), d.desc);
                if (auto b = go->GetComponent<engine::Button>()) b->SetInteractable(d.open);
                SetShown(FindObject(go, "Image"), d.open);
            },
            [this](const ui::DataSource<DropInfo>::Node&, const DropInfo& d) { TakeSource(d); });
    SetShown(m_dropPlane, true);
    SetShown(m_dropList, false);
    SetShown(m_noSources, true);
    // The lookup for this item runs before UpdateItems, which redraws from the module's drop list.
    // Its result also decides between the list and the line saying that there are no sources.
    const bool any = !g->GetDropJump(itemTypeId).empty();
    if (m_dropSource) m_dropSource->UpdateItems();
    SetShown(m_dropList, any);
    SetShown(m_noSources, !any);
}

void Window_Global::SetDropBtn(int32_t jumpId, const std::shared_ptr<engine::Button>& button) {
    auto g = Module_Global::instance();
    if (!button || !g) return;
    // An item without any source hides the button altogether, instead of leading to an empty list.
    // The id is captured, so the button has to be set again for another item.
    button->gameObject()->SetActive(!g->GetDropJump(jumpId).empty());
    Listen(
        button, this, [this, jumpId] { SetjumpInfo(jumpId); }, "SetjumpInfo");
}

void Window_Global::TakeSource(const DropInfo& source) {
    if (!source.open) return;
    auto config = boot::GeneralConfigInfo::defaultConfig();
    // Until the guide step named in the config is finished, the player gets a message instead of
    // being taken away.
    if (config && !Module_Global::Services::hasFinishGuide.Or(true, config->dropOpenID))
        return Module_Global::ShowMessage(204, 40);
    // At home the jump can happen at once. From any other level the player leaves the labyrinth
    // first, then goes home, and the jump follows there.
    if (level::Level::currentLevel() == boot::GeneralConfigInfo::shomeLevel()) {
        if (auto g = Module_Global::instance()) g->DropSkip(source);
        return;
    }
    Module_Global::Services::leaveLabyrinth();
    // A second choice made while the first is still travelling takes its place, so only the latest
    // source is opened.
    StopRoutine("GoHomeThenTake");
    StartRoutine(GoHomeThenTake(source), "GoHomeThenTake");
}

// The source is held by value, because the list row it came from may be gone by the time home is
// reached.
engine::Routine Window_Global::GoHomeThenTake(DropInfo source) {
    level::LevelLoader::goHome();
    // Both conditions are needed: the current level must be home, and its loading must have ended,
    // before another window is opened on it.
    co_await engine::WaitUntil(
        [] { return !level::Level::loading && level::Level::currentLevel() == boot::GeneralConfigInfo::shomeLevel(); });
    if (auto g = Module_Global::instance()) g->DropSkip(source);
}

void Window_Global::SetNumber(const std::shared_ptr<engine::GameObject>& cell, int32_t count) {
    auto text = Find<engine::Text>(cell, "numberdi/count");
    if (!text) return;
    // A count of 0 or less hides the number rather than showing a zero; the text object has to be
    // switched back on for the next positive count.
    text->gameObject()->SetActive(count > 0);
    if (count > 0) UiTextFunctions::SetText(text, 204, 30, count);
}

void Window_Global::UpdateExchangeTipPanel(TipType type, bool isChangeColor) {
    // The items the purchase panels show.
    constexpr uint16_t kGoldItem = 1, kDiamondItem = 2, kFatigueItem = 15, kSkillPointItem = 16, kSweepTicketItem = 602;
    // The panel is switched on before it is filled. Each branch below returns at the first piece
    // of data it lacks, so a panel can open with its later fields unfilled; whatever must appear
    // in any case has to be written early.
    SetActivePanel(type);
    if (m_exContent)
        m_exContent->gameObject()->SetActive(type == TipType::BuyEnergencyTip || type == TipType::BuySkillPointTip);
    auto g = Module_Global::instance();
    auto p = player::Module_Player::instance();
    const auto& settings = g ? g->system() : nullptr;
    const auto role = p ? p->roleInfo() : nullptr;
    const auto costOf = [&role](uint16_t itemTypeId) -> int32_t {
        // An unknown role and a currency not listed here both count as a balance of 0, so a price
        // in them is shown as too high.
        if (!role) return 0;
        switch (itemTypeId) {
            case 1: return static_cast<int32_t>(role->coin);
            case 2: return static_cast<int32_t>(role->diamond);
            case 3: return static_cast<int32_t>(role->signet);
            case 5: return static_cast<int32_t>(role->summonStone);
            case 7: return static_cast<int32_t>(role->wishCoin);
            default: return 0;
        }
    };
    const auto shortage = [](int32_t value, bool shortOf) {
        // A price the player cannot pay is wrapped in a colour from the general config, while an
        // affordable one stays plain text.
        const std::string text = "\xC3\x97" + std::to_string(value);
        return shortOf ? boot::GeneralConfigInfo::GetColorString(text, 0) : text;
    };
    if (m_exBuy) UiTextFunctions::SetText(Find<engine::Text>(m_exBuy->gameObject(), "duihuan_text"), 204, 8);
    // Binds the buy button to one request. The press switches the button off before sending, so a
    // quick second press sends nothing; the panel's next drawing decides again whether it is on.
    const auto arm = [this](std::function<void()> send) {
        Listen(
            m_exBuy, this,
            [this, send] {
                m_exBuy->SetInteractable(false);
                send();
            },
            "OnBuy");
    };
    // A cell shows its item when the item has a record; without one it is emptied (never left showing the item a
    // panel drew before) and the caller stops filling there.
    const auto cell = [](const std::shared_ptr<engine::GameObject>& at, uint16_t itemTypeId) {
        auto record = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
        if (!record)
            core::Logger::LogWarning("Window_Global: item {0} has no record; its purchase panel cell stays empty.",
                                     itemTypeId);
        util::ItemCellFunctions::SetItemInfoSimple(at, record.get());
        return record != nullptr;
    };
    if (type == TipType::BuyGoldTip) {
        UiTextFunctions::SetText(m_exTitle, 204, 1);
        if (other_contentTip) UiTextFunctions::SetText(other_contentTip->GetComponent<engine::Text>(), 204, 2);
        if (role) UiTextFunctions::SetText(m_exCurrent, 204, 3, role->coin);
        if (!settings || !cell(m_exGainCell, kGoldItem)) return;
        UiTextFunctions::SetText(m_exGain, "\xC3\x97" + std::to_string(settings->buyCoinNum));
        if (settings->buyCoinPrice.empty() || !role) return;
        // The price depends on how many purchases were made today, so the panel has to be drawn
        // again after each one. Having no price for that number ends the filling here.
        const auto& price = PriceAt(settings->buyCoinPrice, role->dayBuyCoinTimes);
        if (!price || !cell(m_exCostCell, price->itemTypeId)) return;
        const int32_t owned = costOf(price->itemTypeId);
        Module_Global::Services::analyticsCoinCost(price->price);
        UiTextFunctions::SetText(m_exCost, shortage(price->price, owned < price->price));
        if (m_exBuy)
            m_exBuy->SetInteractable(CanBuyGold(owned, price->price, role->dayBuyCoinTimes, settings->buyCoinLimit));
        // Bound last, when price and balance are known. The request names only the kind of
        // purchase, not the price on screen.
        arm([] { Module_Global::Services::sendBuy(TipType::BuyGoldTip); });
    } else if (type == TipType::MoppingUpTip) {
        UiTextFunctions::SetText(m_exTitle, 204, 37);
        UiTextFunctions::SetText(m_exContentTip, 204, 39);
        auto equip = items::Module_Equip::instance();
        UiTextFunctions::SetText(m_exCurrent, 204, 38, equip ? equip->GetPropCount(kSweepTicketItem) : 0);
        if (!settings || !cell(m_exGainCell, kSweepTicketItem)) return;
        UiTextFunctions::SetText(m_exGain, "\xC3\x97" + std::to_string(settings->buySweepNum));
        if (settings->buySweepPrice.empty() || !role) return;
        const auto& price = PriceAt(settings->buySweepPrice, role->dayBuySweepTimes);
        if (!price || !cell(m_exCostCell, price->itemTypeId)) return;
        const int32_t owned = costOf(price->itemTypeId);
        UiTextFunctions::SetText(m_exCost, shortage(price->price, owned < price->price));
        // The button is given the day's purchases and their limit; the balance only colours the
        // price above.
        if (m_exBuy) m_exBuy->SetInteractable(CanBuySweep(role->dayBuySweepTimes, settings->buySweepLimit));
        arm([] { Module_Global::Services::sendBuy(TipType::MoppingUpTip); });
    } else if (type == TipType::BuyEnergencyTip) {
        UiTextFunctions::SetText(m_exTitle, 204, 5);
        // The flag chooses between two explanations of the same panel and changes nothing in the
        // price or the button.
        UiTextFunctions::SetText(m_exContentTip, 204, isChangeColor ? 18 : 6);
        const auto offer = Module_Global::Services::fatigueOffer();
        if (!offer) return;
        // Never shown below 0. At 0 the number takes the warning colour, and the same value goes
        // into the test for the button.
        const int32_t left = std::max(offer->left, 0);
        UiTextFunctions::SetText(m_exContent, 214, 2,
                                 left == 0 ? boot::GeneralConfigInfo::GetColorString(std::to_string(left), 0)
                                           : std::to_string(left));
        if (role) UiTextFunctions::SetText(m_exCurrent, 204, 7, role->fatigue, offer->limit);
        // Stamina is paid in diamonds whatever the offer says, so the cost cell is fixed and the
        // balance is read for that item.
        if (!cell(m_exCostCell, kDiamondItem)) return;
        const int32_t diamonds = costOf(kDiamondItem);
        UiTextFunctions::SetText(m_exCost, shortage(offer->price, diamonds < offer->price));
        cell(m_exGainCell, kFatigueItem);
        UiTextFunctions::SetText(m_exGain, "\xC3\x97" + std::to_string(offer->gain));
        if (m_exBuy) m_exBuy->SetInteractable(CanBuyFatigue(left, diamonds, offer->price));
        arm([] { Module_Global::Services::sendBuy(TipType::BuyEnergencyTip); });
    } else if (type == TipType::BuySkillPointTip) {
        UiTextFunctions::SetText(m_exTitle, 240, 27);
        UiTextFunctions::SetText(m_exContentTip, 240, 28);
        const auto skill = Module_Global::Services::skillPoints();
        if (!skill || !settings) return;
        UiTextFunctions::SetText(m_exCurrent, 240, 29, skill->skillPoint, settings->skillPointLimit);
        cell(m_exGainCell, kSkillPointItem);
        UiTextFunctions::SetText(m_exGain, "\xC3\x97" + std::to_string(settings->buySkillPointNum));
        if (settings->buySkillPointPrice.empty()) return;
        // Widened before the subtraction, so more purchases than the limit give a negative number
        // instead of wrapping round. With a limit of 3 and 3 bought, 0 is left: the number is
        // coloured and the button below stays off.
        const int32_t left = int32_t{settings->buySkillPointLimit} - skill->buyTimes;
        UiTextFunctions::SetText(m_exContent, 214, 2,
                                 left <= 0 ? boot::GeneralConfigInfo::GetColorString(std::to_string(left), 0)
                                           : std::to_string(left));
        const auto& price = PriceAt(settings->buySkillPointPrice, skill->buyTimes);
        if (!price || !cell(m_exCostCell, price->itemTypeId)) return;
        const int32_t owned = costOf(price->itemTypeId);
        Module_Global::Services::analyticsSkillCost(price->price);
        UiTextFunctions::SetText(m_exCost, shortage(price->price, owned < price->price));
        // Both conditions count here: a purchase left for today and enough of the currency the
        // price names.
        if (m_exBuy) m_exBuy->SetInteractable(left > 0 && owned >= price->price);
        arm([] { Module_Global::Services::sendBuy(TipType::BuySkillPointTip); });
    }
}

// --- the invitation box ---

void Window_Global::Be_invation() {
    SetShown(mesbox, true);
    SetShown(mes_panel, true);
    SetShown(return_panel, false);
    // Turns on the frame update that counts the invitation down; overtime and the countdown's end
    // turn it off again.
    enableUpdate = true;
    time_finish = kInviteSeconds;
    time_sart = 0.0f;
    is_be_invate = true;
    auto g = Module_Global::instance();
    const auto& inviter = g ? g->roleinfo() : nullptr;
    // The label is also the store for the inviter's id: overtime parses it back to answer. It must
    // therefore hold the bare number. An unknown inviter is written as 0.
    UiTextFunctions::SetText(Invate_Id, std::to_string(inviter ? inviter->roleId : 0));
    UiTextFunctions::SetText(mes_const, util::TextLookupFunctions::GetString(204, 11) +
                                            (inviter ? inviter->roleName : std::string()) +
                                            util::TextLookupFunctions::GetString(204, 12));
}

void Window_Global::agreeFiled(int32_t result) {
    SetShown(mesbox, true);
    SetShown(mes_panel, false);
    SetShown(return_panel, true);
    // Results 1 and 4 share a text, and 2, 3 and 6 have their own. Any other result leaves the
    // index at -1 and the text as it was.
    int32_t index = -1;
    if (result == 1 || result == 4) index = 13;
    else if (result == 2) index = 34;
    else if (result == 3) index = 15;
    else if (result == 6) index = 33;
    if (index >= 0) UiTextFunctions::SetText(mes_return, 204, index);
}

void Window_Global::Invate_fail() {
    SetShown(mesbox, true);
    SetShown(mes_panel, false);
    SetShown(return_panel, true);
    // Both texts are written anew, because agreeFiled uses the same panel and may have left
    // another message there.
    UiTextFunctions::SetText(return_ok, 200, 4);
    UiTextFunctions::SetText(mes_return, 204, 14);
}

void Window_Global::roomkey() {
    // The box's halves are put back to the invitation view before the friend match opens, ready
    // for the next time the box is shown.
    SetShown(mes_panel, true);
    SetShown(return_panel, false);
    Module_Global::Services::openFriendPvp();
}

void Window_Global::overtime(int32_t argee) {
    // The countdown is stopped before the answer is sent, so it cannot also close a box that
    // appears afterwards.
    is_be_invate = false;
    enableUpdate = false;
    SetShown(mesbox, false);
    // The id comes from the label Be_invation filled. 0 accepts and 1 refuses; both close the box,
    // even when the global module is missing and no answer can be sent.
    const uint64_t id = Invate_Id ? util::ParseFunctions::Parse<uint64_t>(Invate_Id->text()) : 0;
    auto g = Module_Global::instance();
    if (!g) return;
    if (argee == 1) g->Refuse(id);
    else if (argee == 0) g->Argee(id);
}

void Window_Global::CloseReturnPanel() {
    SetShown(mesbox, false);
    SetShown(mes_panel, true);
    SetShown(return_panel, false);
}

void Window_Global::OnRenderUpdate() {
    if (is_be_invate) {
        // The unspent part of a second is carried over: a frame of 2.5 seconds from zero takes two
        // seconds off the count and leaves 0.5 for the next frame.
        time_sart += engine::Clock::Current().deltaTime();
        // Whole seconds are taken off as they pass, so the count keeps pace with game time.
        while (time_sart > 1.0f && time_finish > 0.0f) {
            time_sart -= 1.0f;
            time_finish -= 1.0f;
        }
        // When the time is up the box just closes. Unlike the buttons, this path sends the inviter
        // neither acceptance nor refusal.
        if (time_finish <= 0.0f) {
            is_be_invate = false;
            enableUpdate = false;
            SetShown(mesbox, false);
        }
    }
    if (!m_delayMessage.empty()) {
        // Taken out and cleared before it is shown, and passed on with the delay off, so the
        // message appears once and is not stored again.
        const std::string message = std::move(m_delayMessage);
        m_delayMessage.clear();
        ShowMessage(message, m_delayDuration, false);
    }
}

void Window_Global::PoolReset() {
    // Listeners and delay events go first: their handlers hold a bare pointer to this window and
    // would otherwise act on a pooled one.
    core::EventManager::RemoveEventListener(this);
    core::DelayEvents::RemoveAll(this);
    clone_award.clear();
    // The resting value of the award counter is -1, not 0. Starting from 0, the first batch would
    // end one too high and its awards would not be released.
    length = -1;
    // Dropped without being called, as are the decompose callbacks below: returning to the pool
    // answers nobody.
    m_messageBoxCallback = nullptr;
    m_delayMessage.clear();
    m_delayDuration = -1.0f;
    is_be_invate = false;
    time_finish = time_sart = 0.0f;
    m_showPveLocker = false;
    m_storyMaskDelayEventId = 0;
    m_defaultGlobalIndex = 1;
    m_fightIdle = true;
    m_fightShown = m_fightTarget = 0;
    m_expBuffTapped = false;
    m_tipItem = m_useOwned = 0;
    m_tipOwner.reset();
    // The source holds the old scroll view and a pointer to this window, so it has to be built
    // again for the next opening.
    m_dropSource.reset();
    onDecomposeInfoHide.clear();
    ui::Window::PoolReset();
}

}  // namespace global
