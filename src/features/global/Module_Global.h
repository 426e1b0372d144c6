#pragma once
// The global services every feature calls: toasts, message boxes, the centred notice, award batches, the server
// notices of the marquee, the UI lock, screen fades, the return button's callbacks, the overlay's layer state,
// item tips and match invitations. The module draws nothing: each call becomes a module event that the overlay
// (Window_Global) shows. Its own state: the server's system settings, the notice queue and the award queue.
//
// The UI lock, the fades and the return callbacks are process-wide (a window can lock the UI before the module
// exists); their events are raised on the module when there is one.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "core/text/Format.h"
#include "features/global/DropSources.h"
#include "features/global/TipType.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"

namespace net {
struct ScSystemSetting;
struct ScSystemNotice;
struct ScMatchInviteInfo;
struct ScAgreeInvite;
struct PItem;
struct PPlayerInfo;
struct PItem2;
struct PMatchInfo;
struct ScEquipWeaponDecompose;
}  // namespace net
namespace items {
class PropItemInfo;
}

namespace global {

// What the services ask of the overlay window (Window_Global), which lives above the features it shows and
// implements this.
class GlobalOverlay {
public:
    virtual ~GlobalOverlay() = default;
    virtual int32_t GetGlobalLayerShowState() const = 0;
    virtual void RestoreGlobalLayerState(int32_t state) = 0;
    // A drop source was taken: the source list and the tip layer close.
    virtual void CloseDropSources() = 0;
};

using MessageBoxCallback = std::function<void(bool)>;

class Module_Global : public core::ModuleOf<Module_Global> {
public:
    // The overlay window's name (Window_Global::kName).
    static constexpr const char* kOverlayWindow = "window_global";
    static constexpr const char* EventShowMessage = "EventShowMessage";
    static constexpr const char* EventGlobalShowMessageBox = "EventGlobalShowMessageBox";
    static constexpr const char* EventGlobalShowGlobalNotice = "EventGlobalShowGlobalNotice";
    static constexpr const char* EventShownotice = "EventShownotice";
    static constexpr const char* EventCloseShowNotice = "EventCloseShowNotice";
    static constexpr const char* EventShowawardmes = "EventShowawardmes";
    static constexpr const char* EventUILockStateChanged = "EventUILockStateChanged";
    static constexpr const char* EventPVELoadAssetLockState = "EventPVELoadAssetLockState";
    static constexpr const char* EventPVEChangeLockText = "EventPVEChangeLockText";
    static constexpr const char* EventUIScreenFadeIn = "EventUIScreenFadeIn";
    static constexpr const char* EventUIScreenFadeOut = "EventUIScreenFadeOut";
    static constexpr const char* EventUIScreenFadeInEnd = "EventUIScreenFadeInEnd";
    static constexpr const char* EventUIScreenFadeOutEnd = "EventUIScreenFadeOutEnd";
    static constexpr const char* EventGlobalLayerShowState = "EventGlobalLayerShowState";
    static constexpr const char* EventGlobalLayerInitialize = "EventGlobalLayerInitialize";
    static constexpr const char* EventGlobalLayerIndexChanged = "EventGlobalLayerIndexChanged";
    static constexpr const char* EventGlobalLayerTweenAnimation = "EventGlobalLayerTweenAnimation";
    static constexpr const char* EventGlobalShowDecomposeInfo = "EventGlobalShowDecomposeInfo";
    static constexpr const char* EventUpdateTip = "EventUpdateTip";
    static constexpr const char* EventUpdateItemTip = "EventUpdateItemTip";
    static constexpr const char* EventUpdateTimeTip = "EventUpdateTimeTip";
    static constexpr const char* EventSkillTip = "EventSkillTip";
    static constexpr const char* EventShowRuneDtail = "EventShowRuneDtail";
    static constexpr const char* EventComposeTip = "EventComposeTip";
    static constexpr const char* EventUpdateExchangeTip = "EventUpdateExchangeTip";
    static constexpr const char* EventShowDropChase = "EventShowDropChase";
    static constexpr const char* EventBeinvited = "EventBeinvited";
    static constexpr const char* EventArgeesucced = "EventArgeesucced";
    static constexpr const char* EventArgeeFailed = "EventArgeeFailed";

    // What the services use of features not built yet; unbound: the answer a fresh player gets.
    struct Services {
        // Module_Guide::IsActiveFunction: unbound, every function is unlocked (no unlock rules loaded).
        static core::Hook<bool(int32_t function)> isActiveFunction;
        // Module_Login::ok: the role has entered the game.
        static core::Hook<bool()> loggedIn;
        // Module_Chat::SysChatMes with a system chat line (sender 110).
        static core::Hook<void(const std::string& content)> sysChatMes;
        // The friend lists' row (chat::FriendPrecast::DelayAddData) on a row of a lower feature's list of players:
        // `relation` a chat::CommonRelation, or -1 for the one the friend and union lists give the player;
        // `addPoint` the friendship points the entry adds; `type`, `index` and `sub` as the row takes them.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& row,
                               const std::shared_ptr<net::PPlayerInfo>& player, int32_t relation, int32_t addPoint,
                               int32_t type, int32_t index, int32_t sub)>
            friendRow;
        // The overlay's window opened from its template (none: by name from its bundle), handed to `keep` once it
        // is open (Window_Global's registration). Unbound: no overlay.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& obj,
                               std::function<void(const std::shared_ptr<ui::Window>&)> keep)>
            openOverlay;
        // Module_Set::spend_num from the settings' renaming price (none without one).
        static core::Hook<void(const net::ScSystemSetting& settings)> renamePrice;
        // Module_Union::createUnionInfo from the settings' creation price.
        static core::Hook<void(const net::ScSystemSetting& settings)> unionCreatePrice;
        // Module_Match::isbaning (idle: no own invitations, no stage) and beiInvated.
        static core::Hook<bool()> matchIdle;
        static core::Hook<void()> markInvited;
        // Module_PVP::opType = FriendPvP and the PVP lobby opened unless it is the current window.
        static core::Hook<void()> openFriendPvp;
        // The purchase requests of the overlay's panels (Module_Player::SendBuyCoin, SendBuySweep, ...).
        static core::Hook<void(TipType panel)> sendBuy;
        // Module_Player::isHaveExpCard and GetExpBarProgress.
        static core::Hook<bool()> hasExpCard;
        static core::Hook<float()> expBarProgress;
        // Module_Player::ClickExpBtn: asks the server for the exp buff list (the overlay keeps the tap).
        static core::Hook<void()> askExpBuffs;
        // Module_Equip::currentBagProp: the first bag item of a type, none without one; and the use request
        // (Module_Player::SendUsePropBag).
        static core::Hook<std::shared_ptr<net::PItem>(uint16_t itemTypeId)> firstBagItem;
        static core::Hook<void(uint64_t itemId, uint16_t count)> sendUseProp;
        // The drop sources of the game's state (stage tasks, team stages, pet training, the home pet copy,
        // labyrinths; the stage campaign and its neighbours), open or not; `noStageSources` leaves out all but the
        // active stages. Unbound, none.
        static core::Hook<std::vector<DropInfo>(int32_t itemTypeId, bool noStageSources)> stateDropSources;
        // Taking a source of the game's state (stage 15, team stage -3, labyrinth 19, pet task -1, home pet copy -2).
        static core::Hook<void(const DropInfo& source)> takeStateSource;
        // Module_Guide::HasFinishGuide: unbound, every guide is finished.
        static core::Hook<bool(int32_t guide)> hasFinishGuide;
        // Module_TalkingData: the item the overlay uses and the prices of its coin and skill-point purchases on
        // show, kept for the analytics' report of the answer.
        static core::Hook<void(const std::shared_ptr<net::PItem>& item)> analyticsUseItem;
        static core::Hook<void(uint32_t price)> analyticsCoinCost;
        static core::Hook<void(int32_t price)> analyticsSkillCost;
        // Module_Labyrinth::SendExitLabyrinth when the current level is the labyrinth's: its server keeps the player
        // inside until told the player left.
        static core::Hook<void()> leaveLabyrinth;
        // Module_Chase's fatigue purchase: purchases left today, the diamond price of the next one, the fatigue it
        // gives and the fatigue cap; none before the campaign's data.
        struct FatigueOffer {
            int32_t left = 0;
            int32_t price = 0;
            int32_t gain = 0;
            int32_t limit = 0;
        };
        static core::Hook<std::optional<FatigueOffer>()> fatigueOffer;
        // Module_Skill::skillInfo: the skill points and today's skill-point purchases; none before the skill data.
        struct SkillPoints {
            int32_t skillPoint = 0;
            int32_t buyTimes = 0;
        };
        static core::Hook<std::optional<SkillPoints>()> skillPoints;
        // Window_Exchange::Show with the item, the count wanted and the count owned.
        static core::Hook<void(int32_t itemId, int32_t demand, int32_t own)> openExchange;
        // Module_Charge::CalcCardDays of the month card's (false) or the season card's (true) end time.
        static core::Hook<double(bool season)> cardDays;
        // Module_Charge::HasMonthCard and HasSeasonCard: the card buttons of the top bar.
        static core::Hook<bool()> hasMonthCard;
        static core::Hook<bool()> hasSeasonCard;
        // The current level is the bordlands (Level_Bordlands): no card buttons there.
        static core::Hook<bool()> inBordlands;
        // Module_Forging::InsoulGold while Module_Forging::InsoulItem is chosen; none otherwise.
        static core::Hook<std::optional<int64_t>()> insoulGold;
        // The last row of Module_Rune::starInfo: the highest level (`Lv`) and star (`ID`) a rune grows to. Unbound,
        // none: with no star table a rune cannot be told below the top, so the rune tip's strengthen stays disabled.
        struct RuneStarTop {
            int32_t Lv = 0;
            int32_t ID = 0;
        };
        static core::Hook<std::optional<RuneStarTop>()> runeStarTop;
        // Module_Rune::CurrentDressData: puts the rune on (true) or takes it off. Unbound, no request is sent.
        static core::Hook<void(const std::shared_ptr<net::PItem>& rune, bool isAdd)> runeDressData;
        // Module_Rune::SetIntentifyItem: the rune chosen for strengthening, `isInRune` when the tip was asked for in
        // the rune window. Unbound, nothing is chosen.
        static core::Hook<void(const std::shared_ptr<net::PItem>& rune, bool isInRune)> runeIntentifyItem;
        // RuneAttributeTip::SetAttrInfo on a half of the rune tip (`isEquip` for the worn rune). Unbound, the half
        // shows its labels and buttons without the rune's attributes.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& card, const std::shared_ptr<net::PItem>& rune,
                               bool isEquip)>
            runeAttrInfo;
    };

    // --- toasts ---
    static void ShowMessage(const std::string& message, float duration = -1.0f);
    static void ShowMessage(int32_t text, int32_t index = 0, float duration = -1.0f);
    static void ShowMessageNextFrame(const std::string& message, float duration = -1.0f);
    // Nothing when text table `text` does not exist.
    static void ShowMessageNextFrame(int32_t text, int32_t index, float duration);
    template <class... V>
    static void ShowMessageFormat(int32_t text, int32_t index, const V&... args) {
        ShowMessageFormatImpl(text, index, -1.0f, false,
                              [&](const std::string& f) { return util::FormatFunctions::Format(f, args...); });
    }
    template <class... V>
    static void ShowMessageFormatDuration(int32_t text, int32_t index, float duration, const V&... args) {
        ShowMessageFormatImpl(text, index, duration, false,
                              [&](const std::string& f) { return util::FormatFunctions::Format(f, args...); });
    }
    template <class... V>
    static void ShowMessageFormatNextFrame(int32_t text, int32_t index, const V&... args) {
        ShowMessageFormatImpl(text, index, -1.0f, true,
                              [&](const std::string& f) { return util::FormatFunctions::Format(f, args...); });
    }

    // --- message boxes ---
    static void ShowMessageBox(const std::string& title, const std::string& content, const std::string& ok,
                               const std::string& cancle, int32_t buttonFlag, MessageBoxCallback callback);
    static void ShowMessageBox(int32_t title, int32_t titleIndex, int32_t content, int32_t contentIndex, int32_t ok,
                               int32_t okIndex, int32_t cancle, int32_t cancleIndex, int32_t buttonFlag,
                               MessageBoxCallback callback);
    static void ShowMessageBox(const std::string& title, const std::string& content, MessageBoxCallback callback);
    static void ShowMessageBox(const std::string& content, MessageBoxCallback callback);
    static void ShowMessageBox(int32_t title, int32_t content, MessageBoxCallback callback);
    static void ShowMessageBox_(int32_t content, int32_t index, MessageBoxCallback callback);

    // --- centred notice ---
    static void ShowGlobalNotice(int32_t id, float stayDuration = 3.0f, float fadeDuration = 1.5f);
    static void ShowGlobalNotice(int32_t id, int32_t index, float stayDuration, float fadeDuration);
    static void ShowGlobalNotice(const std::string& message, float stayDuration = 3.0f, float fadeDuration = 1.5f);

    // --- award batches ---
    void Showawardmes(const std::vector<std::shared_ptr<net::PItem>>& items);
    void ShowAwardmes(const std::vector<std::shared_ptr<net::PItem2>>& items);
    void getAward(std::vector<int32_t> types, std::vector<int32_t> counts, std::vector<int32_t> stars);
    bool isEnd() const { return m_isEnd; }
    // The overlay's release of the popup: free again, and the oldest queued batch shown.
    void ReleaseAward();
    std::size_t queuedAwards() const { return m_type.size(); }

    // --- server notices ---
    void ReceiveNotice(const std::string& notice);
    void ShowNotice(const std::string& notice);
    // The notice markup made safe: "<itemN>" becomes the name of text N, "(colour)text/" a colour run; every other
    // "<" is shown, never read as a tag.
    static std::string TobeString(const std::string& notice);
    static void Delay_next();
    static void Closenotice();
    void Hidepao();
    bool notic_play() const { return m_noticPlay; }
    int32_t noticeIndex() const { return m_noticeIndex; }
    const std::deque<std::string>& noticeStack() const { return m_noticeStack; }

    // --- system settings ---
    const std::shared_ptr<net::ScSystemSetting>& system() const { return m_system; }
    static bool IsStayLoLTime();

    // --- the UI lock ---
    static void LockUI(const std::string& info = {}, float delay = 0.0f, float delayUnlock = 0.0f, int32_t priority = 0,
                       int32_t maskType = 7);
    static void LockUI(float delay, float delayUnlock = 0.0f, int32_t maskType = 0, int32_t priority = 0);
    static void LockUI(int32_t text, int32_t index, float delay = 0.0f, float delayUnlock = 0.0f, int32_t priority = 0);
    static void UnLockUI(int32_t priority = 0);
    static bool isLocked();
    static int32_t lockPriority();
    static void SetPVELockState(const std::string& info, int32_t show, float duraction);
    static void SetPVELockText(const std::string& info);

    // --- fades: one pending completion callback, run before the next fade starts ---
    static void FadeIn(float alpha, float duration, std::function<void()> onComplete = {});
    static void FadeOut(float alpha, float duration, std::function<void()> onComplete = {});
    static void FadeInOutScreen(float inAlpha, float inDuration, float outAlpha, float outDuration, float stayDuration,
                                std::function<void()> onComplete = {}, std::function<void()> onFadeIn = {},
                                std::function<void()> onFadeOutStart = {});
    static bool isFadeIn();
    static bool isFadeOut();

    // --- the return button ---
    static void AddReturnCallback(const core::Handler& handler);
    static void RemoveReturnCallback(const core::Handler& handler);
    static void OnGlobalReturnButton();

    // --- the overlay's layer ---
    static void ShowGlobalLayer(bool show = true) { UpdateGlobalLayerShowState(0, show ? 1 : 0); }
    static void ShowGlobalAvatarOrReturn(int32_t type = 0) { UpdateGlobalLayerShowState(1, type); }
    static void ShowGlobalTopRightBar(bool show = true) { UpdateGlobalLayerShowState(2, show ? 1 : 0); }
    static void ShowGlobalLayerDefault(int32_t avatarOrReturn = 1, bool topRight = true);
    static void UpdateGlobalLayerShowState(int32_t type, int32_t state);
    static void SetGlobalLayerIndex(int32_t now = -1);
    static int32_t GetGlobalLayerShowState();
    static void RestoreGlobalLayerState(int32_t state);
    static void OnGlobalTween(bool forward = true, int32_t type = 0);

    // --- tips ---
    // Whether an item's tip offers its use or compose buttons.
    static bool ShowBtn(int32_t itemTypeId, bool forceHideCompose);
    void UpdateGlobalTip(uint16_t itemTypeId, bool forceHideCompose = false, bool showDrop = false);
    void UpdateGlobalTip(const std::shared_ptr<net::PItem>& info, bool showDrop = false);
    void UpdateGlobalTip(const std::shared_ptr<net::PItem2>& info, bool showDrop = false);
    void UpdateComposeTip(uint16_t itemTypeId) { DispatchModuleEvent(EventComposeTip, itemTypeId); }
    // The rune tip: the rune not worn and the worn one (either may be null); `type` 0 from the bag, 1 from the rune
    // window.
    void ShowRuneTip(std::shared_ptr<net::PItem> noware, std::shared_ptr<net::PItem> aLoad, int32_t type) {
        DispatchModuleEvent(EventShowRuneDtail, std::move(noware), std::move(aLoad), type);
    }
    void OpenExchangeTip(TipType type, bool ischange) { DispatchModuleEvent(EventUpdateExchangeTip, type, ischange); }
    void ShowItemDecomposeInfo(int32_t weapon, int32_t piece, int32_t count, std::function<void()> onHide = {});
    void ShowItemDecomposeInfo(const std::shared_ptr<net::ScEquipWeaponDecompose>& msg,
                               std::function<void()> onHide = {});
    const std::shared_ptr<const items::PropItemInfo>& currentOpenInfo() const { return m_currentOpenInfo; }
    void currentOpenInfo(std::shared_ptr<const items::PropItemInfo> info) { m_currentOpenInfo = std::move(info); }

    // The material the player is collecting: the wanted item and count, the window stack when the hunt began, and
    // whom to tell when enough has been brought home.
    using OnShow = std::function<void(const std::shared_ptr<ui::Window>& window, const std::any& data)>;
    class TargetMatrial {
    public:
        int32_t itemId = 0;
        int32_t targetCount = 0;
        DropInfo dropInfo;
        ui::Window::Stack windowStack;
        OnShow onShow;
        bool isFinish = false;
        bool isProcess = false;
        std::any data;
        // A currency's amount, else the bag count of the item; 0 for an item without a record.
        int32_t OwnCount() const;
        void Init(int32_t item, int32_t count, std::any value, OnShow shown);
        // A finished hunt restores the saved windows and tells `onShow` two frames after the top one is shown,
        // then ends; false when there is nothing to restore.
        bool ConditionFinish();
        // Ends the hunt; the count and the callback keep their values.
        void Clear() {
            itemId = 0;
            dropInfo = DropInfo();
            data.reset();
            isFinish = isProcess = false;
            windowStack.clear();
        }
    };
    // Starts a hunt for `count` of an item: too few owned of an item with a diamond price opens the exchange window,
    // otherwise the item's tip with its drop sources.
    void SetTargetMatrial(int32_t itemTypeId, int32_t count, std::any data, OnShow rOnShow, bool rHideCompose);
    TargetMatrial& targetMatrial() { return m_targetMatrial; }

    // --- drop sources ---
    // The item's drop sources, the open ones first, each group in the order found; empty without an item record.
    const std::vector<DropInfo>& GetDropJump(int32_t itemTypeId);
    const std::shared_ptr<std::vector<DropInfo>>& dropList() const { return m_dropList; }
    // Goes to a source that is open: the purchase panel, the router, or the game state's own way.
    void DropSkip(const DropInfo& source);

    // --- match invitations ---
    void Refuse(uint64_t invateID);
    void Argee(uint64_t invateID);
    const std::shared_ptr<net::PMatchInfo>& roleinfo() const { return m_roleinfo; }

    // The overlay window, made with the module.
    // The overlay window, none before it opened.
    std::shared_ptr<ui::Window> globalWindow() const;
    std::shared_ptr<GlobalOverlay> overlay() const;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();
    void _Packet(net::ScSystemSetting& p);
    void _Packet(net::ScSystemNotice& p);
    void _Packet(net::ScMatchInviteInfo& p);
    void _Packet(net::ScAgreeInvite& p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnGamePauseResum() override;
    void PoolReset() override;
    // The process-wide lock, fades and return callbacks back to free (the process reset).
    static void ResetServices();

private:
    static void ShowMessageFormatImpl(int32_t text, int32_t index, float duration, bool nextFrame,
                                      const std::function<std::string(const std::string&)>& fill);
    static void Raise(std::string_view name, std::any p1 = {}, std::any p2 = {}, std::any p3 = {}, std::any p4 = {});

    std::deque<std::string> m_noticeStack;
    bool m_noticPlay = false;
    int32_t m_noticeIndex = 0;
    std::weak_ptr<ui::Window> m_globalWindow;
    std::shared_ptr<net::ScSystemSetting> m_system;
    std::deque<std::vector<int32_t>> m_type, m_num, m_star;
    std::shared_ptr<const items::PropItemInfo> m_currentOpenInfo;
    bool m_isEnd = true;
    double m_lastTimeScale = 1.0;
    std::vector<std::string> m_messageTexts = std::vector<std::string>(4);
    TargetMatrial m_targetMatrial;
    std::shared_ptr<net::PMatchInfo> m_roleinfo;
    std::shared_ptr<std::vector<DropInfo>> m_dropList = std::make_shared<std::vector<DropInfo>>();
    std::vector<DropInfo> m_openList, m_closeList;
};

}  // namespace global
