#pragma once
// The overlay that lives for the whole run ("window_global"): built once from the global templates, it shows the
// top layer (level, name, exp, vitality, gold, gems), the UI lock, the stage-loading, fade and story masks, toasts,
// the award popup, the marquee, the centred notice, the message box, the tip layer's panel switch and purchase
// panels, and the match invitation box. It is global and not full-screen: never stacked, never cleaned up.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/DropSources.h"
#include "features/global/Module_Global.h"
#include "features/global/TipType.h"
#include "features/pet/PetConfigs.h"
#include "ui/DataSource.h"
#include "ui/window/Window.h"

namespace ui {
class TweenBase;
}  // namespace ui
namespace player {
class Module_Player;
}
namespace level::battle {
class Module_Match;
}
namespace net {
struct PEffect;
struct PItem;
struct PItem2;
struct ScRoleItemCompose;
}  // namespace net
namespace items {
class ExpTipItem;
}

namespace items {
class PropItemInfo;
}

namespace global {

class Module_Global;

class Window_Global : public ui::Window, public GlobalOverlay {
public:
    static constexpr const char* kName = Module_Global::kOverlayWindow;
    static constexpr int kAwardRows = 10;
    static constexpr float kRowHeight = 50.0f;
    static constexpr float kInviteSeconds = 15.0f;

    // --- the lock, masks and layer ---
    std::shared_ptr<engine::GameObject> m_locker, m_background, m_lockerIcon;
    std::shared_ptr<engine::Text> m_lockerInfo;
    engine::Color m_backColor = engine::Color::black();
    engine::Color m_hideColor = engine::Color::clear();
    std::shared_ptr<engine::GameObject> m_pveLocker, m_pveLockerBg, m_pveLockerIcon;
    std::shared_ptr<engine::Text> m_pveLockerText;
    bool m_showPveLocker = false;
    std::shared_ptr<engine::GameObject> m_globalLayer, m_rightBar, m_avatar, m_buff, m_return;
    std::shared_ptr<engine::Canvas> m_globalCanvas;
    int32_t m_defaultGlobalIndex = 1;
    std::shared_ptr<engine::Image> m_screenMask, m_storyMask;
    int32_t m_storyMaskDelayEventId = 0;

    // --- the top bar ---
    std::shared_ptr<engine::Image> m_expBar;
    std::shared_ptr<engine::Text> m_txtLevel, m_txtName, m_txtVitality, m_txtGold, m_txtGem;
    std::shared_ptr<engine::Button> m_btnAddVitality, m_btnAddGold, m_btnAddGem, m_btnAvatar, m_btnBuff, m_btnReturn;
    std::shared_ptr<engine::GameObject> m_monthCard, m_seasonCard;

    // --- messages ---
    std::shared_ptr<engine::GameObject> m_messBoxPlane, m_weimanzu, award_pos, m_tishikuangBack, m_paomadeng,
        notice_pos, m_Mask, m_noticeK;
    std::shared_ptr<engine::Text> mes_txt;
    std::vector<std::shared_ptr<engine::GameObject>> clone_award;
    int32_t length = -1;
    std::shared_ptr<engine::GameObject> m_globalNotice;
    std::shared_ptr<engine::Text> m_globalNoticeText;
    std::shared_ptr<engine::GameObject> m_messageBox;
    std::shared_ptr<engine::Text> m_messageBoxTitle, m_messageBoxContent, m_messageBoxOk;
    std::function<void(bool)> m_messageBoxCallback;
    float m_delayDuration = -1.0f;
    // The toast's and the centred notice's animations this window listens to.
    std::weak_ptr<ui::TweenBase> m_toastAnim, m_noticeFade;
    std::string m_delayMessage;

    // --- the tip layer ---
    std::shared_ptr<engine::GameObject> m_globalTip, detailTipPanel, exchangePanel, energy_contentPanel,
        other_contentTip, m_noUseTipPanel, m_usePlane, m_compPlane, m_runeTip, m_dropPlane, m_exCostCell, m_exGainCell;
    std::shared_ptr<engine::Text> m_exTitle, m_exContentTip, m_exContent, m_exCurrent, m_exCost, m_exGain;
    std::shared_ptr<engine::Button> m_exBuy;
    // The action tip's use area and compose button, the drop buttons, the decompose panel.
    std::shared_ptr<engine::GameObject> m_useArea, m_decompose;
    std::shared_ptr<engine::Button> m_useBtn, m_minusBtn, m_addBtn, m_maxBtn, m_compBtn, m_noUseDrop, m_canUseDrop;
    std::shared_ptr<engine::Text> m_useBtnText, m_useCount, m_compBtnText;
    int32_t m_tipItem = 0;                 // the item the tip shows
    std::weak_ptr<ui::Window> m_tipOwner;  // the window current when the tip layer opened
    // The compose panel: the material cell with its owned and needed counts, the product cell and name, the button.
    std::shared_ptr<engine::Button> m_compMaterial, m_compSure;
    std::shared_ptr<engine::GameObject> m_compProduct;
    std::shared_ptr<engine::Text> m_compOwned, m_compNeeded, m_compProductName, m_compSureText, m_compTitle,
        m_compContent;
    int32_t m_useOwned = 0;  // what the stepper counts up to
    std::vector<std::function<void()>> onDecomposeInfoHide;
    std::shared_ptr<engine::GameObject> m_dropList, m_noSources;
    // The rune tip's halves: the rune not worn with its strengthen and equip buttons, the worn rune with its
    // strengthen and unload buttons.
    std::shared_ptr<engine::GameObject> m_noEquipRune, m_alreadyEquipRune;
    std::shared_ptr<engine::Button> m_newRuneStrengthen, m_newRuneEquip, m_wornRuneStrengthen, m_wornRuneUnload;
    std::shared_ptr<ui::ScrollView> m_dropView;
    std::unique_ptr<ui::DataSource<DropInfo>> m_dropSource;

    // --- the combat power display ---
    std::shared_ptr<engine::GameObject> m_combatEffective, m_fightUpNode, m_fightDownNode, m_fightUp, m_fightDown;
    std::shared_ptr<engine::Text> m_fightValue;
    bool m_fightIdle = true;
    bool m_expBuffTapped = false;  // the buff button was pressed: the next buff list opens its tip
    int32_t m_fightShown = 0, m_fightTarget = 0;

    // --- the invitation box ---
    std::shared_ptr<engine::GameObject> mesbox, mes_panel, return_panel;
    std::shared_ptr<engine::Text> mes_const, Invate_Id, mes_return, return_ok;
    std::shared_ptr<engine::Button> const_ok, const_no, return_btn, m_closeInvate;
    float time_finish = 0.0f, time_sart = 0.0f;
    bool is_be_invate = false;

    void _ME(core::ModuleEventOf<Module_Global>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    // A friend match: the inviter's attempt that paired nobody, and a pairing on either player's client.
    void _ME(core::ModuleEventOf<level::battle::Module_Match>& e);
    // The events of the modules the overlay follows by their registered name (the charge, forging, story and
    // guide modules), whose classes it does not reach.
    void OnFeatureEvent(const core::ModuleEvent& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    // --- the lock and covers ---
    void UpdateLocker(const std::string& info, bool show, int32_t maskType);
    void UpdatePVELocker(const std::string& info, int32_t show, float duraction);
    void ChangePVELockerText(const std::string& info);
    void UpdateFadeMask(float targetAlpha, float duration);
    void ResetFadeMask();
    void OpenStoryMask();
    void CloseStoryMask() { ShowAnim(false); }
    void ShowAnim(bool black);
    void UpdateGlobalLayerShowState(int32_t type, int32_t state);
    void UpdateGlobalLayerIndex(int32_t now);
    int32_t GetGlobalLayerShowState() const override;
    void RestoreGlobalLayerState(int32_t state) override;

    // --- the top bar ---
    void InitializeGlobalLayer();
    void UpdateTextLevel();
    void UpdateTextName();
    void UpdateTextVitality();
    void UpdateTextGold();
    void UpdateTextGem();
    void UpdateExpBar();
    // The month- and season-card buttons: shown for a holder, never in the bordlands.
    void UpdateCard();
    // The exp-buff button follows the buff list; a list that answers the player's tap opens the buff's tip.
    void UpdateExpBuff(bool haveExp, const net::PEffect* effect);
    // The item shown for an exp buff: effects 1 to 4 are items 621 to 624, any other is item 0.
    static int32_t ExpBuffItem(int32_t effectId) { return effectId >= 1 && effectId <= 4 ? 620 + effectId : 0; }
    // The tip of a card or buff item with its time left (days for a card, seconds for a buff).
    void UpdateMonthCard(int32_t itemTypeId, double remain);
    // The combat power counts from the old value to the new one, with the change floating up or down.
    void SetCombatFight(int32_t news, int32_t olds);

    // --- messages ---
    void ShowMessage(const std::string& message, float duration = -1.0f, bool delay = false);
    void showWardmes(const std::vector<std::string>& labels,
                     const std::vector<std::shared_ptr<const items::PropItemInfo>>& records,
                     const std::vector<engine::Color>& colors, const std::vector<int32_t>& stars);
    void notice_insText(const std::string& notice);
    void ClosePao();
    void ShowGlobalNotice(const std::string& message, float stayDuration = 3.0f, float fadeDuration = 1.5f);
    void ShowMessageBox(const std::string& title, const std::string& content, const std::string& ok,
                        std::function<void(bool)> callback);
    void OnMessageBoxCallback(bool ok);

    // --- the tip layer ---
    void SetActivePanel(TipType type);
    // The item tip: plain, or with the use area or the compose button when it offers buttons.
    void UpdateAvalibleTip(int32_t itemTypeId, bool isContainsBtn, bool drop, const std::shared_ptr<net::PItem>& item);
    // A reward's tip: the item tip of its type, its content then drawn from the reward with its level and star.
    void UpdateRewardTip(const std::shared_ptr<net::PItem2>& item, bool isContainsBtn, bool drop);
    // The use stepper over what is owned: minus above 1, plus below the owned count, max with any owned.
    void PrepareUse(int32_t have);
    void SetUseCount(int32_t count);
    void UseItem();
    // The compose button of the action tip: a pet the player has already is not made again.
    void ComposeAction();
    // The compose panel over the action tip, filled for the material `itemTypeId`.
    void ShowComposePanel(int32_t itemTypeId);
    void UpdateCompose(int32_t itemTypeId);
    // The equipment module's compose answer: a pet made is told once; the tip layer goes.
    void OnComposeSucceeded(const net::ScRoleItemCompose* reply);
    // The pet-skill tip: its icon, name and description at the level.
    void UpdateSkillTip(const std::shared_ptr<const pet::PetSkill::Skill>& skill, int32_t level);
    // The rune tip: a half for each rune given, its buttons laid out by `type` (0 the bag: strengthen alone,
    // centred; 1 the rune window: strengthen left, equip or unload right).
    void ShowRuneAttribute(const std::shared_ptr<net::PItem>& noware, const std::shared_ptr<net::PItem>& aLoad,
                           int32_t type);
    void ShowDecomposeInfo(int32_t item, int32_t piece, int32_t count, std::function<void()> onHide);
    void HideDecomposeInfo();
    // The drop-source panel of an item: its open sources first; a source taken outside home goes home first.
    void SetjumpInfo(int32_t itemTypeId);
    // A button that opens the drop sources of an item: shown only when there is one.
    void SetDropBtn(int32_t jumpId, const std::shared_ptr<engine::Button>& button);
    void TakeSource(const DropInfo& source);
    // The "numberdi/count" of an item cell: shown for a count above 0.
    static void SetNumber(const std::shared_ptr<engine::GameObject>& cell, int32_t count);
    void HideTipLayer();
    // Each tip and purchase panel closes by hand and leaves the window under it. The tip content binds its close
    // to destroying itself, which would leave the panel standing: the overlay takes the closes back after each fill.
    void BindCloses();
    // A window hid: the tip layer goes with the window it was opened over.
    void OnWindowHidden(core::Event_& e);
    void CloseDropSources() override {
        if (m_dropPlane) m_dropPlane->SetActive(false);
        HideTipLayer();
    }
    void UpdateExchangeTipPanel(TipType type, bool isChangeColor);
    // The buy buttons' rules: a day's purchases within the limit, a count equal to the limit still buying (the
    // development server counts the same way); sweeps take 0 for no limit and ignore the currency.
    static bool CanBuyGold(int32_t owned, int32_t price, int32_t times, int32_t limit) {
        return owned >= price && times <= limit;
    }
    static bool CanBuySweep(int32_t times, int32_t limit) { return limit == 0 || times <= limit; }
    static bool CanBuyFatigue(int32_t left, int32_t diamonds, int32_t price) { return left >= 1 && diamonds >= price; }
    // A price list's entry for the purchases made today, clamped to its last entry.
    template <class List>
    static auto PriceAt(const List& prices, int32_t times) -> decltype(prices.front()) {
        const std::size_t at =
            times < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(times), prices.size() - 1);
        return prices[at];
    }

    // --- the invitation box ---
    void Be_invation();
    void agreeFiled(int32_t result);
    void Invate_fail();
    void roomkey();
    void overtime(int32_t argee);
    void CloseReturnPanel();

    void OnRenderUpdate() override;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnReturn() override { HideTipLayer(); }

private:
    std::shared_ptr<engine::GameObject> AddTemplate(const std::string& name, const std::string& instanceName,
                                                    bool active);
    engine::Routine AwardRows(int32_t count, std::vector<std::string> labels,
                              std::vector<std::shared_ptr<const items::PropItemInfo>> records,
                              std::vector<engine::Color> colors, std::vector<int32_t> stars);
    engine::Routine ReleaseAwards();
    engine::Routine GoHomeThenTake(DropInfo source);
    engine::Routine CountCombatFight(int32_t from, int32_t to, float duration, float closeDelay);
    void SetTipPanels(TipType type);
    // Fills one half of the rune tip and wires its strengthen and its equip or unload button.
    void FillRuneHalf(const std::shared_ptr<engine::GameObject>& half, const std::shared_ptr<net::PItem>& rune,
                      bool worn, bool inRune, const std::shared_ptr<engine::Button>& strengthen,
                      const std::shared_ptr<engine::Button>& dress);
    // The tip content widget of a tip panel, added when the template lacks it.
    static std::shared_ptr<items::ExpTipItem> TipContent(const std::shared_ptr<engine::GameObject>& panel);
    void ApplyLayerState(int32_t type, int32_t state);
};

}  // namespace global
