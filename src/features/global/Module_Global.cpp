/*
 * Provides the overlay shown above the game's windows: toasts, message boxes, award popups, the
 * server marquee, item tips, the UI lock, screen fades and the return button. Most calls do not
 * draw; they raise a module event with its arguments and leave the display to the listeners. The
 * lock, the fades and the return callbacks live in one process-wide state, while queues, the
 * current target item and server settings belong to the module instance. Awards and marquee texts
 * wait in queues until the display reports that it is done, through ReleaseAward, Delay_next and
 * Closenotice. Locks and fades advance by delayed steps, and a game reset ends them.
 */
#include "features/global/Module_Global.h"

#include <algorithm>
#include <utility>

#include "boot/config/ConfigManager.h"
#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Announcement.h"
#include "features/records/PropItemInfo.h"
#include "features/global/RoleNumbers.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group16_Equip.h"
#include "ui/UIManager.h"
#include "boot/assets/AssetManager.h"
#include "util/TimeDate.h"
#include "util/Parse.h"
#include "util/TextAsks.h"
#include "util/TextLookup.h"
#include "features/global/ServerNumbers.h"
#include "features/global/GlobalParts.h"

namespace global {

// These hooks reach features this module does not call directly. Where an answer decides
// something, the call names a fallback with Or: without a binding, matchIdle and loggedIn count as
// true here.
core::Hook<bool(int32_t function)> Module_Global::Services::isActiveFunction{
    "Module_Global::Services::isActiveFunction"};
core::Hook<bool()> Module_Global::Services::loggedIn{"Module_Global::Services::loggedIn"};
core::Hook<void(const std::string& content)> Module_Global::Services::sysChatMes{"Module_Global::Services::sysChatMes"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& row, const std::shared_ptr<net::PPlayerInfo>& player,
                int32_t relation, int32_t addPoint, int32_t type, int32_t index, int32_t sub)>
    Module_Global::Services::friendRow{"Module_Global::Services::friendRow"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& obj,
                std::function<void(const std::shared_ptr<ui::Window>&)> keep)>
    Module_Global::Services::openOverlay{"Module_Global::Services::openOverlay"};
core::Hook<void(const net::ScSystemSetting& settings)> Module_Global::Services::renamePrice{
    "Module_Global::Services::renamePrice"};
core::Hook<void(const net::ScSystemSetting& settings)> Module_Global::Services::unionCreatePrice{
    "Module_Global::Services::unionCreatePrice"};
core::Hook<bool()> Module_Global::Services::matchIdle{"Module_Global::Services::matchIdle"};
core::Hook<void()> Module_Global::Services::markInvited{"Module_Global::Services::markInvited"};
core::Hook<void()> Module_Global::Services::openFriendPvp{"Module_Global::Services::openFriendPvp"};
core::Hook<void(TipType panel)> Module_Global::Services::sendBuy{"Module_Global::Services::sendBuy"};
core::Hook<bool()> Module_Global::Services::hasExpCard{"Module_Global::Services::hasExpCard"};
core::Hook<float()> Module_Global::Services::expBarProgress{"Module_Global::Services::expBarProgress"};
core::Hook<void()> Module_Global::Services::askExpBuffs{"Module_Global::Services::askExpBuffs"};
core::Hook<std::shared_ptr<net::PItem>(uint16_t itemTypeId)> Module_Global::Services::firstBagItem{
    "Module_Global::Services::firstBagItem"};
core::Hook<void(uint64_t itemId, uint16_t count)> Module_Global::Services::sendUseProp{
    "Module_Global::Services::sendUseProp"};
// Gives the drop sources that depend on game state, which GetDropJump merges with the configured
// ones. The flag is true when the item's configuration contains the entry -1.
core::Hook<std::vector<DropInfo>(int32_t itemTypeId, bool noStageSources)> Module_Global::Services::stateDropSources{
    "Module_Global::Services::stateDropSources"};
core::Hook<void(const DropInfo& source)> Module_Global::Services::takeStateSource{
    "Module_Global::Services::takeStateSource"};
core::Hook<bool(int32_t guide)> Module_Global::Services::hasFinishGuide{"Module_Global::Services::hasFinishGuide"};
core::Hook<void(const std::shared_ptr<net::PItem>& item)> Module_Global::Services::analyticsUseItem{
    "Module_Global::Services::analyticsUseItem"};
core::Hook<void(uint32_t price)> Module_Global::Services::analyticsCoinCost{
    "Module_Global::Services::analyticsCoinCost"};
core::Hook<void(int32_t price)> Module_Global::Services::analyticsSkillCost{
    "Module_Global::Services::analyticsSkillCost"};
core::Hook<void()> Module_Global::Services::leaveLabyrinth{"Module_Global::Services::leaveLabyrinth"};
core::Hook<std::optional<Module_Global::Services::FatigueOffer>()> Module_Global::Services::fatigueOffer{
    "Module_Global::Services::fatigueOffer"};
core::Hook<std::optional<Module_Global::Services::SkillPoints>()> Module_Global::Services::skillPoints{
    "Module_Global::Services::skillPoints"};
core::Hook<void(int32_t itemId, int32_t demand, int32_t own)> Module_Global::Services::openExchange{
    "Module_Global::Services::openExchange"};
core::Hook<double(bool season)> Module_Global::Services::cardDays{"Module_Global::Services::cardDays"};
core::Hook<bool()> Module_Global::Services::hasMonthCard{"Module_Global::Services::hasMonthCard"};
core::Hook<bool()> Module_Global::Services::hasSeasonCard{"Module_Global::Services::hasSeasonCard"};
core::Hook<bool()> Module_Global::Services::inBordlands{"Module_Global::Services::inBordlands"};
core::Hook<std::optional<int64_t>()> Module_Global::Services::insoulGold{"Module_Global::Services::insoulGold"};
core::Hook<std::optional<Module_Global::Services::RuneStarTop>()> Module_Global::Services::runeStarTop{
    "Module_Global::Services::runeStarTop"};
core::Hook<void(const std::shared_ptr<net::PItem>& rune, bool isAdd)> Module_Global::Services::runeDressData{
    "Module_Global::Services::runeDressData"};
core::Hook<void(const std::shared_ptr<net::PItem>& rune, bool isInRune)> Module_Global::Services::runeIntentifyItem{
    "Module_Global::Services::runeIntentifyItem"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& card, const std::shared_ptr<net::PItem>& rune, bool isEquip)>
    Module_Global::Services::runeAttrInfo{"Module_Global::Services::runeAttrInfo"};

namespace {

// Item type numbers compared with PropItemInfo::itemType, and the weapon subtype whose star is not
// read when awards are listed.
constexpr int32_t kWeapon = 1, kRune = 4, kGunSubType = 100;
// ShowBtn offers no button for this item type, whatever its record says.
constexpr int32_t kNoButtonItem = 601;

// The lock, the fades and the return button's callbacks, process-wide.
struct SharedState {
    // True from the moment LockUI accepts a lock, including the delay before its mask is shown.
    bool locked = false;
    // 0 means no priority is held. Above 0, lock and unlock calls with a lower priority are
    // ignored.
    int32_t priority = 0;
    // The pending delayed step of the lock: first the one that shows the mask, later the one that
    // releases the lock. 0 when none is pending.
    int32_t delayLockEvent = 0;
    bool fadeIn = false, fadeOut = false;
    int32_t fadeEvent = 0;
    // The completion callback of the running fade. There is a single slot, so a new fade runs the
    // old callback before it stores its own.
    std::function<void()> onFadeInOut;
    // Called in the order of registration; each handler is held once.
    std::vector<core::Handler> onReturn;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
SharedState& S() {
    static SharedState s;
    return s;
}

// Only its address is used, as the owner shared by the delayed steps below.
const int kTag = 0;

// The key too is passed by address. That is why the callers declare separate static ints for their
// steps although they all hold 0.
core::Handler Step(const void* key, std::function<void()> fn) {
    return core::Handler::Bind(&kTag, key, std::move(fn), "GlobalStep");
}

// Safe to call with nothing pending. Clearing the id keeps a later call from removing an event
// that is no longer this lock's.
void CancelLockStep() {
    if (S().delayLockEvent) core::DelayEvents::Remove(S().delayLockEvent);
    S().delayLockEvent = 0;
}

void CancelFadeStep() {
    if (S().fadeEvent) core::DelayEvents::Remove(S().fadeEvent);
    S().fadeEvent = 0;
}

// Takes out the pending fade callback and runs it.
void RunPendingFade() {
    // The slot is emptied before the call, so the callback can start another fade without having
    // its new callback wiped afterwards, and it cannot run twice.
    auto cb = std::move(S().onFadeInOut);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    S().onFadeInOut = nullptr;
    if (cb) cb();
}

std::string Entry(int32_t text, int32_t index) { return util::TextLookupFunctions::GetString(text, index); }

// Accepts 1 to 16 letters, digits or "#", such as "ff0000", "#ff0000" or "red". Brackets, spaces
// and quotes are refused, so text from a notice cannot break out of the colour tag built around
// it.
bool IsColourToken(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
    });
}

}  // namespace

// --- toasts ---

void Module_Global::Raise(std::string_view name, std::any p1, std::any p2, std::any p3, std::any p4) {
    // The static functions go through here. Without a module instance the event is dropped.
    if (auto self = instance())
        self->DispatchModuleEvent(name, std::move(p1), std::move(p2), std::move(p3), std::move(p4));
}

// The last event argument tells the overlay whether to wait for the next frame: false here, true
// in ShowMessageNextFrame.
void Module_Global::ShowMessage(const std::string& message, float duration) {
    util::TextAsks::Shown(message);
    Raise(EventShowMessage, message, duration, false);
}

void Module_Global::ShowMessage(int32_t text, int32_t index, float duration) {
    ShowMessage(Entry(text, index), duration);
}

// The overlay holds the text until its next rendered frame, so that it shows after a window being built.
void Module_Global::ShowMessageNextFrame(const std::string& message, float duration) {
    util::TextAsks::Shown(message);
    Raise(EventShowMessage, message, duration, true);
}

void Module_Global::ShowMessageNextFrame(int32_t text, int32_t index, float duration) {
    // A missing text entry shows nothing at all.
    if (auto entry = util::TextLookupFunctions::TryGetEntry(text, index)) ShowMessageNextFrame(*entry, duration);
}

void Module_Global::ShowMessageFormatImpl(int32_t text, int32_t index, float duration, bool nextFrame,
                                          const std::function<std::string(const std::string&)>& fill) {
    // The template is filled only when the entry exists, so fill is never called for a missing
    // text.
    auto entry = util::TextLookupFunctions::TryGetEntry(text, index);
    if (!entry) return;
    if (nextFrame) ShowMessageNextFrame(fill(*entry), duration);
    else ShowMessage(fill(*entry), duration);
}

// --- message boxes ---

void Module_Global::ShowMessageBox(const std::string& title, const std::string& content, const std::string& ok,
                                   const std::string& cancle, int32_t buttonFlag, MessageBoxCallback callback) {
    auto self = instance();
    if (!self) {
        // No overlay to answer: the caller is told the box was not confirmed rather than left waiting.
        if (callback) callback(false);
        return;
    }
    for (const auto* text : {&title, &content, &ok, &cancle}) util::TextAsks::Shown(*text);
    // Kept in the order title, content, confirm, cancel. The next box overwrites them, since there
    // is one set for the module.
    self->m_messageTexts = {title, content, ok, cancle};
    self->DispatchModuleEvent(EventGlobalShowMessageBox, self->m_messageTexts, buttonFlag, std::move(callback));
}

// Each text is given as a pair of text id and entry index. The shorter overloads end here or in
// the string version, so the handling of a missing module applies to them as well.
void Module_Global::ShowMessageBox(int32_t title, int32_t titleIndex, int32_t content, int32_t contentIndex, int32_t ok,
                                   int32_t okIndex, int32_t cancle, int32_t cancleIndex, int32_t buttonFlag,
                                   MessageBoxCallback callback) {
    ShowMessageBox(Entry(title, titleIndex), Entry(content, contentIndex), Entry(ok, okIndex),
                   Entry(cancle, cancleIndex), buttonFlag, std::move(callback));
}

// The overloads without button texts use entries 0 and 1 of text 9 for the two buttons and 0 as
// the button flag.
void Module_Global::ShowMessageBox(const std::string& title, const std::string& content, MessageBoxCallback callback) {
    ShowMessageBox(title, content, Entry(9, 0), Entry(9, 1), 0, std::move(callback));
}

void Module_Global::ShowMessageBox(const std::string& content, MessageBoxCallback callback) {
    ShowMessageBox(Entry(9, 2), content, Entry(9, 0), Entry(9, 1), 0, std::move(callback));
}

// Takes entry 0 of both texts: (40, 41) shows text 40 entry 0 as title and text 41 entry 0 as
// content.
void Module_Global::ShowMessageBox(int32_t title, int32_t content, MessageBoxCallback callback) {
    ShowMessageBox(title, 0, content, 0, 9, 0, 9, 1, 0, std::move(callback));
}

// The second number is the entry index within the content text, not another text id as in the
// overload above; the title is entry 2 of text 9.
void Module_Global::ShowMessageBox_(int32_t content, int32_t index, MessageBoxCallback callback) {
    ShowMessageBox(9, 2, content, index, 9, 0, 9, 1, 0, std::move(callback));
}

// --- centred notice ---

void Module_Global::ShowGlobalNotice(int32_t id, float stayDuration, float fadeDuration) {
    ShowGlobalNotice(util::TextLookupFunctions::GetString(id), stayDuration, fadeDuration);
}

void Module_Global::ShowGlobalNotice(int32_t id, int32_t index, float stayDuration, float fadeDuration) {
    ShowGlobalNotice(Entry(id, index), stayDuration, fadeDuration);
}

void Module_Global::ShowGlobalNotice(const std::string& message, float stayDuration, float fadeDuration) {
    // An empty message raises no event, and this also covers the overloads that look the text up.
    if (message.empty()) return;
    Raise(EventGlobalShowGlobalNotice, message, stayDuration, fadeDuration);
}

// --- award batches ---

void Module_Global::Showawardmes(const std::vector<std::shared_ptr<net::PItem>>& items) {
    // Three parallel lists: the same index in each describes one item. Anything skipped below must
    // be skipped before the first push, or the lists would no longer line up.
    std::vector<int32_t> types, counts, stars;
    for (const auto& item : items) {
        if (!item) continue;
        auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId);
        if (!info) continue;
        int32_t star = 0;
        // The star stays 0 unless the growth data holds the part that fits the item's type:
        // equipment data for a weapon that is not of the gun subtype, rune data for a rune.
        if (const auto& grow = item->growAttr) {
            const int32_t type = static_cast<int32_t>(info->itemType);
            if (type == kWeapon && info->subType != kGunSubType && grow->equipAttr) star = grow->equipAttr->star;
            else if (type == kRune && grow->runeAttr) star = grow->runeAttr->star;
        }
        types.push_back(item->itemTypeId);
        counts.push_back(static_cast<int32_t>(item->num));
        stars.push_back(star);
    }
    // A batch with nothing left to show must not reach getAward, where it would take up the
    // display.
    if (!types.empty()) getAward(std::move(types), std::move(counts), std::move(stars));
}

void Module_Global::ShowAwardmes(const std::vector<std::shared_ptr<net::PItem2>>& items) {
    std::vector<int32_t> types, counts, stars;
    for (const auto& item : items) {
        if (!item) continue;
        auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId);
        if (!info) continue;
        types.push_back(item->itemTypeId);
        counts.push_back(static_cast<int32_t>(item->num));
        // This item form carries the star directly, and it is used for runes only; other items get
        // 0.
        stars.push_back(static_cast<int32_t>(info->itemType) == kRune ? item->star : 0);
    }
    if (!types.empty()) getAward(std::move(types), std::move(counts), std::move(stars));
}

void Module_Global::getAward(std::vector<int32_t> types, std::vector<int32_t> counts, std::vector<int32_t> stars) {
    // One batch is shown at a time. While m_isEnd is false, a new batch is queued, with its three
    // lists at the same position of three queues. With batches A and B arriving together, A is
    // shown, B waits, and ReleaseAward then shows B.
    if (!m_isEnd) {
        m_type.push_back(std::move(types));
        m_num.push_back(std::move(counts));
        m_star.push_back(std::move(stars));
        return;
    }
    std::vector<std::shared_ptr<const items::PropItemInfo>> records;
    // The callers have already skipped items without a record, so the records line up with counts
    // and stars.
    for (int32_t id : types) records.push_back(boot::ConfigManager::Get<items::PropItemInfo>(id));
    DispatchModuleEvent(EventShowawardmes, records, counts, stars);
    m_isEnd = false;
}

// To be called when the shown batch is finished; without it the queued batches stay where they
// are. m_isEnd is set first, because getAward would otherwise put the batch back into the queue.
void Module_Global::ReleaseAward() {
    m_isEnd = true;
    if (m_type.empty()) return;
    auto types = std::move(m_type.front());
    auto counts = std::move(m_num.front());
    auto stars = std::move(m_star.front());
    m_type.pop_front();
    m_num.pop_front();
    m_star.pop_front();
    getAward(std::move(types), std::move(counts), std::move(stars));
}

// --- server notices ---

void Module_Global::ReceiveNotice(const std::string& notice) {
    // Counts notices received but not yet closed, whether shown or queued; Closenotice counts them
    // down.
    ++m_noticeIndex;
    // A running marquee is not interrupted: the text waits in the queue until Delay_next takes it.
    // The queue holds raw texts, converted when they are shown.
    if (m_noticPlay) {
        m_noticeStack.push_back(notice);
        return;
    }
    m_noticPlay = true;
    ShowNotice(notice);
}

void Module_Global::ShowNotice(const std::string& notice) { DispatchModuleEvent(EventShownotice, TobeString(notice)); }

// Turns the server's notation into rich text in one pass. "(ff0000)Hi/ all" becomes
// "<color=ff0000>Hi</color> all", and "<item12>" becomes text 12. Any other "<" is replaced, so
// the only tags built here are colour tags.
std::string Module_Global::TobeString(const std::string& notice) {
    std::string out;
    // The number of colour tags opened and not yet closed. A "/" closes one only while this is
    // above 0; otherwise it is ordinary text.
    int32_t openRuns = 0;
    std::size_t i = 0;
    const std::size_t n = notice.size();
    while (i < n) {
        const char c = notice[i];
        if (c == '<') {
            // An item tag: "<item" digits ">".
            if (notice.compare(i, 5, "<item") == 0) {
                std::size_t j = i + 5;
                while (j < n && notice[j] >= '0' && notice[j] <= '9') ++j;
                // At least one digit and the closing ">" are required; anything else falls through
                // to the replacement of "<".
                if (j > i + 5 && j < n && notice[j] == '>') {
                    const std::string digits = notice.substr(i + 5, j - i - 5);
                    // Nine digits always fit in 32 bits, so std::stoi cannot overflow; a longer
                    // number becomes id 0.
                    const int32_t id = digits.size() > 9 ? 0 : std::stoi(digits);
                    out += util::TextLookupFunctions::GetString(id);
                    i = j + 1;
                    continue;
                }
            }
            out += "\xEF\xBC\x9C";  // a full-width "<": shown, never read as markup
            ++i;
            continue;
        }
        if (c == '(') {
            const std::size_t close = notice.find(')', i + 1);
            // A bracket whose content is no colour token, such as "(see below)" with its spaces,
            // is copied as it stands.
            if (close != std::string::npos && IsColourToken(notice.substr(i + 1, close - i - 1))) {
                out += "<color=" + notice.substr(i + 1, close - i - 1) + ">";
                ++openRuns;
                i = close + 1;
                continue;
            }
        } else if (c == '/' && openRuns > 0) {
            out += "</color>";
            --openRuns;
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    while (openRuns-- > 0) out += "</color>";
    // Colours left open were closed just above, so they do not run on into text that follows.
    return out;
}

// Shows the next queued notice, or marks the marquee as free when none waits, so that the next
// ReceiveNotice shows its text at once.
void Module_Global::Delay_next() {
    auto self = instance();
    if (!self) return;
    if (self->m_noticeStack.empty()) {
        self->m_noticPlay = false;
        return;
    }
    const std::string next = std::move(self->m_noticeStack.front());
    self->m_noticeStack.pop_front();
    self->ShowNotice(next);
}

// Ends one notice, but closes the marquee only when none is queued and none is open. With two
// received the count is 2: the first close leaves 1 and returns, the second leaves 0 and raises
// the close event.
void Module_Global::Closenotice() {
    auto self = instance();
    if (!self) return;
    --self->m_noticeIndex;
    if (!self->m_noticeStack.empty() || self->m_noticeIndex > 0) return;
    self->m_noticPlay = false;
    self->DispatchModuleEvent(EventCloseShowNotice);
}

// Hides the marquee without touching the queue or the count.
void Module_Global::Hidepao() { DispatchModuleEvent(EventCloseShowNotice); }

// --- system settings ---

bool Module_Global::IsStayLoLTime() {
    auto self = instance();
    // Before the server's settings have arrived, ranked play counts as closed.
    if (!self || !self->m_system) return false;
    const auto& times = self->m_system->rankPvpTimes;
    const int64_t t = util::TimeFunctions::GetTimeOfDay();
    // The times are pairs of start and end, both inclusive. For {100, 200, 300, 400}, 200 and 350
    // are inside and 250 is not. The condition i + 1 < size ignores an unpaired last value.
    for (std::size_t i = 0; i + 1 < times.size(); i += 2)
        if (times[i] <= t && t <= times[i + 1]) return true;
    return false;
}

// --- the UI lock ---

void Module_Global::LockUI(const std::string& info, float delay, float delayUnlock, int32_t priority,
                           int32_t maskType) {
    auto& s = S();
    // While priority 5 is held, a lock with 3 is ignored and one with 5 or more replaces it. With
    // no priority held, any lock is accepted.
    if (s.priority > 0 && priority < s.priority) return;
    s.priority = priority;
    // The previous lock's pending step must go, or it would show its mask or release this lock at
    // the wrong time.
    CancelLockStep();
    s.locked = true;
    // The first argument tells whether to show the mask now. With a delay it is false, and the
    // step below raises the event again with true.
    Raise(EventUILockStateChanged, delay <= 0.0f, info, maskType);
    // A lock without a delay ends here, so delayUnlock has an effect only together with a delay
    // above 0.
    if (delay <= 0.0f) return;
    static const int kShowKey = 0;
    s.delayLockEvent =
        core::DelayEvents::Add(Step(&kShowKey,
                                    [info, maskType, delayUnlock, priority] {
                                        auto& st = S();
                                        st.locked = true;
                                        // This step has fired, so its id is cleared before the
                                        // slot is used for the release step.
                                        st.delayLockEvent = 0;
                                        Raise(EventUILockStateChanged, true, info, maskType);
                                        // With delay 0.5 and delayUnlock 10, the mask appears
                                        // after 0.5 and the lock ends 10 later, 10.5 after the
                                        // call. With 0 or less it stays until UnLockUI is called.
                                        if (delayUnlock <= 0.0f) return;
                                        // The automatic release carries the lock's own priority, so a held priority lock cannot stay for ever.
                                        static const int kReleaseKey = 0;
                                        st.delayLockEvent = core::DelayEvents::Add(
                                            Step(&kReleaseKey, [priority] { UnLockUI(priority); }), delayUnlock);
                                    }),
                               delay);
}

// Here the mask type comes before the priority, the other way round from the overload with a text.
void Module_Global::LockUI(float delay, float delayUnlock, int32_t maskType, int32_t priority) {
    LockUI(std::string(), delay, delayUnlock, priority, maskType);
}

void Module_Global::LockUI(int32_t text, int32_t index, float delay, float delayUnlock, int32_t priority) {
    LockUI(Entry(text, index), delay, delayUnlock, priority, 7);
}

void Module_Global::UnLockUI(int32_t priority) {
    auto& s = S();
    // An unlock must carry at least the priority of the lock. With 5 held, UnLockUI(3) changes
    // nothing, while 5 or more releases it and sets the held priority back to 0.
    if (s.priority > 0 && priority < s.priority) return;
    s.priority = 0;
    // Also stops a mask that is still waiting for its delay, so it does not appear after the
    // unlock.
    CancelLockStep();
    s.locked = false;
    Raise(EventUILockStateChanged, false, std::string(), 0);
}

bool Module_Global::isLocked() { return S().locked; }
int32_t Module_Global::lockPriority() { return S().priority; }

void Module_Global::SetPVELockState(const std::string& info, int32_t show, float duraction) {
    Raise(EventPVELoadAssetLockState, info, show, duraction);
}

void Module_Global::SetPVELockText(const std::string& info) { Raise(EventPVEChangeLockText, info); }

// --- fades ---

namespace {

void FadeStep(bool in, float alpha, float duration, std::function<void()> onComplete) {
    // A fade that is still running gives way to this one. Its callback is run now, so its caller
    // is not left waiting for a step that is about to be removed.
    RunPendingFade();
    CancelFadeStep();
    auto& s = S();
    (in ? s.fadeIn : s.fadeOut) = true;
    s.onFadeInOut = std::move(onComplete);
    static const int kInKey = 0, kOutKey = 0;
    s.fadeEvent =
        core::DelayEvents::Add(Step(in ? &kInKey : &kOutKey,
                                    [in] {
                                        auto& st = S();
                                        (in ? st.fadeIn : st.fadeOut) = false;
                                        // Flag and id are cleared before the callback runs,
                                        // because the callback may start another fade and store
                                        // its own. The end event follows the callback.
                                        st.fadeEvent = 0;
                                        RunPendingFade();
                                        if (auto g = Module_Global::instance())
                                            g->DispatchModuleEvent(in ? Module_Global::EventUIScreenFadeInEnd
                                                                      : Module_Global::EventUIScreenFadeOutEnd);
                                    }),
                               duration);
    if (auto g = Module_Global::instance())
        g->DispatchModuleEvent(in ? Module_Global::EventUIScreenFadeIn : Module_Global::EventUIScreenFadeOut, alpha,
                               duration);
}

}  // namespace

void Module_Global::FadeIn(float alpha, float duration, std::function<void()> onComplete) {
    FadeStep(true, alpha, duration, std::move(onComplete));
}

void Module_Global::FadeOut(float alpha, float duration, std::function<void()> onComplete) {
    FadeStep(false, alpha, duration, std::move(onComplete));
}

// Chains fade-in, stay and fade-out through three delayed steps. With durations 0.5, 1 and 0.5 for
// in, stay and out, onFadeIn runs at 0.5, onFadeOutStart at 1.5 and onComplete at 2. onComplete
// can come earlier when another fade or a game reset cuts the chain short.
void Module_Global::FadeInOutScreen(float inAlpha, float inDuration, float outAlpha, float outDuration,
                                    float stayDuration, std::function<void()> onComplete,
                                    std::function<void()> onFadeIn, std::function<void()> onFadeOutStart) {
    RunPendingFade();
    CancelFadeStep();
    auto& s = S();
    s.fadeIn = true;
    s.fadeOut = false;
    s.onFadeInOut = std::move(onComplete);
    static const int kA = 0, kB = 0, kC = 0;
    // The steps are written last to first because each one captures the step that follows it.
    auto stepC = [] {
        auto& st = S();
        st.fadeOut = false;
        // Cleared before the callback, which may start a new fade. Here the end event goes out
        // before the callback, the reverse of the single fades.
        st.fadeEvent = 0;
        Raise(EventUIScreenFadeOutEnd);
        RunPendingFade();
    };
    auto stepB = [onFadeOutStart, outAlpha, outDuration, stepC] {
        if (onFadeOutStart) onFadeOutStart();
        S().fadeOut = true;
        Raise(EventUIScreenFadeOut, outAlpha, outDuration);
        // Every step stores the id of the next one, so CancelFadeStep stops the chain at whatever
        // stage it has reached.
        S().fadeEvent = core::DelayEvents::Add(Step(&kC, stepC), outDuration);
    };
    auto stepA = [onFadeIn, stayDuration, stepB] {
        if (onFadeIn) onFadeIn();
        S().fadeIn = false;
        S().fadeEvent = core::DelayEvents::Add(Step(&kB, stepB), stayDuration);
    };
    s.fadeEvent = core::DelayEvents::Add(Step(&kA, stepA), inDuration);
    Raise(EventUIScreenFadeIn, inAlpha, inDuration);
}

bool Module_Global::isFadeIn() { return S().fadeIn; }
bool Module_Global::isFadeOut() { return S().fadeOut; }

// --- the return button ---

void Module_Global::AddReturnCallback(const core::Handler& handler) {
    if (!handler) return;
    // Registering a handler again moves it to the end of the list instead of having it called
    // twice.
    RemoveReturnCallback(handler);
    S().onReturn.push_back(handler);
}

void Module_Global::RemoveReturnCallback(const core::Handler& handler) { std::erase(S().onReturn, handler); }

void Module_Global::OnGlobalReturnButton() {
    const auto handlers = S().onReturn;  // a handler may add or remove others
    for (const auto& h : handlers) h.Call();
}

// --- the layer ---

void Module_Global::ShowGlobalLayerDefault(int32_t avatarOrReturn, bool topRight) {
    // Hides the whole layer only when neither part is wanted. (1, false) sends the states (0, 1),
    // (1, 1) and (2, 0); (2, false) sends just (0, 0).
    if (avatarOrReturn != 0 && avatarOrReturn != 1 && !topRight) {
        UpdateGlobalLayerShowState(0, 0);
        return;
    }
    UpdateGlobalLayerShowState(0, 1);
    UpdateGlobalLayerShowState(1, avatarOrReturn);
    UpdateGlobalLayerShowState(2, topRight ? 1 : 0);
}

void Module_Global::UpdateGlobalLayerShowState(int32_t type, int32_t state) {
    Raise(EventGlobalLayerShowState, type, state);
}

void Module_Global::SetGlobalLayerIndex(int32_t now) { Raise(EventGlobalLayerIndexChanged, now); }

// Read from the overlay itself, with 0 when there is none. The value is meant to be handed back to
// RestoreGlobalLayerState.
int32_t Module_Global::GetGlobalLayerShowState() {
    auto self = instance();
    auto w = self ? self->overlay() : nullptr;
    return w ? w->GetGlobalLayerShowState() : 0;
}

void Module_Global::RestoreGlobalLayerState(int32_t state) {
    auto self = instance();
    if (auto w = self ? self->overlay() : nullptr) w->RestoreGlobalLayerState(state);
}

void Module_Global::OnGlobalTween(bool forward, int32_t type) { Raise(EventGlobalLayerTweenAnimation, forward, type); }

// --- tips ---

bool Module_Global::ShowBtn(int32_t itemTypeId, bool forceHideCompose) {
    // Decides whether the tip has its action button. Runes, item 601, items without a record and
    // calls with forceHideCompose get none; of the rest, usable items, debris and items with a
    // compose value above 0 get one.
    auto info = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!info || itemTypeId == kNoButtonItem || info->itemType == items::PropType::Rune || forceHideCompose)
        return false;
    return info->itemType == items::PropType::UseableProp || info->itemType == items::PropType::Debris ||
           info->compose > 0;
}

void Module_Global::UpdateGlobalTip(uint16_t itemTypeId, bool forceHideCompose, bool showDrop) {
    // The experience and activity-point pseudo items have records of their own, which the overlay shows.
    const bool pseudo = itemTypeId == 13 || itemTypeId == 14;
    // An unknown item raises no event. The two pseudo items pass without a record, and ShowBtn
    // then gives them no button unless one exists.
    if (!pseudo && !boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId)) return;
    DispatchModuleEvent(EventUpdateTip, itemTypeId, ShowBtn(itemTypeId, forceHideCompose), showDrop);
}

void Module_Global::UpdateGlobalTip(const std::shared_ptr<net::PItem>& info, bool showDrop) {
    // Both a missing item and one without a record are ignored, so listeners can rely on having
    // the record. The variant for PItem2 does the same with its own event.
    if (!info || !boot::ConfigManager::Get<items::PropItemInfo>(info->itemTypeId)) return;
    DispatchModuleEvent(EventUpdateTimeTip, info, ShowBtn(info->itemTypeId, false), showDrop);
}

void Module_Global::UpdateGlobalTip(const std::shared_ptr<net::PItem2>& info, bool showDrop) {
    if (!info || !boot::ConfigManager::Get<items::PropItemInfo>(info->itemTypeId)) return;
    DispatchModuleEvent(EventUpdateItemTip, info, ShowBtn(info->itemTypeId, false), showDrop);
}

void Module_Global::ShowItemDecomposeInfo(int32_t weapon, int32_t piece, int32_t count, std::function<void()> onHide) {
    DispatchModuleEvent(EventGlobalShowDecomposeInfo, weapon, piece, count, std::move(onHide));
}

void Module_Global::ShowItemDecomposeInfo(const std::shared_ptr<net::ScEquipWeaponDecompose>& msg,
                                          std::function<void()> onHide) {
    if (!msg) return;
    ShowItemDecomposeInfo(msg->weaponId, msg->pieceId, msg->pieceNum, std::move(onHide));
}

int32_t Module_Global::TargetMatrial::OwnCount() const {
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemId);
    // An item without a record counts as not owned, and so does any item while no count is bound.
    if (!item) return 0;
    return static_cast<int32_t>(RoleNumbers::count.Or(0u, itemId));
}

// Starts a new target, replacing the previous one. The windows open at this moment are remembered,
// so that ConditionFinish can bring the player back to them once the material has been obtained.
void Module_Global::TargetMatrial::Init(int32_t item, int32_t count, std::any value, OnShow shown) {
    isFinish = false;
    isProcess = true;
    data = std::move(value);
    onShow = std::move(shown);
    itemId = item;
    targetCount = count;
    windowStack = ui::Window::GetWindowStackClone();
}

bool Module_Global::TargetMatrial::ConditionFinish() {
    // Nothing is reopened unless a target is in progress, has been marked finished and has a
    // remembered window stack. The return value tells the caller whether the return was started.
    if (windowStack.empty() || !isFinish || !isProcess) return false;
    ui::Window::ShowAsync(windowStack, [](const std::shared_ptr<ui::Window>& top) {
        auto g = Module_Global::instance();
        auto host = g ? g->globalWindow() : nullptr;
        if (!host) return;
        // The window is passed as a parameter and not captured: a coroutine keeps its parameters
        // in its own frame, while the captures belong to the lambda object, which is gone after
        // this call.
        host->StartRoutine(
            [](std::shared_ptr<ui::Window> window) -> engine::Routine {
                co_await engine::WaitForFrames(2);
                // The module is looked up again after each wait, since it may have gone away in
                // the meantime.
                auto m = Module_Global::instance();
                if (!m) co_return;
                auto& t = m->targetMatrial();
                if (t.onShow) t.onShow(window, t.data);
                co_await engine::WaitForFrames(2);
                // Cleared only after the callback and two more frames, because the callback
                // receives the data held by the target.
                if (auto again = Module_Global::instance()) again->targetMatrial().Clear();
            }(top),
            "TargetMatrialShown");
    });
    return true;
}

void Module_Global::SetTargetMatrial(int32_t itemTypeId, int32_t count, std::any data, OnShow rOnShow,
                                     bool rHideCompose) {
    // The target is set before any check, so it is in place for whichever way the player takes to
    // obtain the item.
    m_targetMatrial.Init(itemTypeId, count, std::move(data), std::move(rOnShow));
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!item) return;
    const int32_t own = static_cast<int32_t>(RoleNumbers::count.Or(0u, itemTypeId));
    // With 10 needed and 4 owned, an item with a diamond value goes to the exchange, which is
    // given 10 and 4. Without a diamond value, or with enough owned, the tip with its drop sources
    // opens instead.
    if (own < count && item->diamonds > 0) return Services::openExchange(itemTypeId, count, own);
    UpdateGlobalTip(static_cast<uint16_t>(itemTypeId), rHideCompose, true);
}

// --- drop sources ---

namespace {
constexpr int32_t kWelfareDropWindow = 1;
constexpr const char* kCreateRoomWindow = "window_createRoom";
}  // namespace

// Builds the list of places where an item can be obtained, open ones first. The list is refilled
// in place, so the returned reference shows the new content after the next call.
const std::vector<DropInfo>& Module_Global::GetDropJump(int32_t itemTypeId) {
    m_dropList->clear();
    m_openList.clear();
    m_closeList.clear();
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!item) return *m_dropList;
    bool noStageSources = false;
    for (const auto& entry : item->dropType.value_or(std::vector<std::string>{})) {
        // An entry is "id" or "id-label". The search skips a leading minus sign: "15-3" gives 15
        // and 3, "-1-3" gives -1 and 3, and "-1" gives -1 without a label.
        const auto dash = entry.find('-', entry.empty() || entry[0] != '-' ? 0 : 1);
        const int32_t id =
            util::ParseFunctions::Parse<int32_t>(dash == std::string::npos ? entry : entry.substr(0, dash));
        const int32_t lable =
            dash == std::string::npos ? -1 : util::ParseFunctions::Parse<int32_t>(entry.substr(dash + 1));
        // Noted before the window lookup, so the entry counts even when no window is configured
        // for -1.
        if (id == -1) noStageSources = true;
        const auto window = boot::ConfigManager::Get<DropWindow>(id);
        // A source without a window record has neither a description nor a target, so it is left
        // out.
        if (!window) continue;
        DropInfo d;
        d.windowType = id;
        d.desc = util::TextLookupFunctions::GetString(window->descID, 0);
        d.open = Active(id);
        // The welfare window leads to one activity (the label): only while the player has it.
        if (id == kWelfareDropWindow) d.open = d.open && Module_Announcement::Services::welfareIndex.Or(-1, lable) >= 0;
        d.wName = window->windowName;
        d.lable = lable;
        (d.open ? m_openList : m_closeList).push_back(std::move(d));
    }
    for (auto& d : Services::stateDropSources(itemTypeId, noStageSources))
        (d.open ? m_openList : m_closeList).push_back(std::move(d));
    // Two separate lists keep the configured order within the open and the closed sources.
    m_dropList->insert(m_dropList->end(), m_openList.begin(), m_openList.end());
    m_dropList->insert(m_dropList->end(), m_closeList.begin(), m_closeList.end());
    return *m_dropList;
}

void Module_Global::DropSkip(const DropInfo& source) {
    // Remembered with the target before anything opens.
    m_targetMatrial.dropInfo = source;
    // Above 100 the source is an exchange panel and not a window: its wName holds the number of
    // the TipType to open.
    if (source.windowType > 100) {
        OpenExchangeTip(static_cast<TipType>(util::ParseFunctions::Parse<int32_t>(source.wName)), false);
        return;
    }
    switch (source.windowType) {
        case 15:
        case -3:
        case -1:
        case -2:
        case 19: Services::takeStateSource(source); break;
        default:
            // Other sources take the ordinary router, with its unlock checks and toasts.
            if (auto a = Module_Announcement::instance()) a->OpenWindow(source.windowType, source.lable);
            break;
    }
    if (auto w = overlay()) w->CloseDropSources();
    // A team room being set up does not stay over the window the source led to.
    if (const auto room = ui::Window::GetOpenedWindow(kCreateRoomWindow); room && room->actived())
        room->Hide(true, false, 1.0f);
}

// --- match invitations ---

void Module_Global::Refuse(uint64_t invateID) {
    auto msg = net::PacketObject::Create<net::CsRefuseInvite>();
    msg->roleId = invateID;
    msg->reason = " ";
    if (auto s = net::Session::instance()) s->Send(msg);
}

void Module_Global::Argee(uint64_t invateID) {
    auto msg = net::PacketObject::Create<net::CsAgreeInvite>();
    msg->roleId = invateID;
    if (auto s = net::Session::instance()) s->Send(msg);
}

void Module_Global::_Packet(net::ScMatchInviteInfo& p) {
    global::CheckServerNumbers("Module_Global", p);
    // Stored before the event, so that listeners can read who sent the invitation.
    m_roleinfo = p.roleInfo;
    const uint64_t inviter = p.roleInfo ? p.roleInfo->roleId : 0;
    auto level = level::Level::current;
    // Having no current level counts as a normal one. When any condition fails, the invitation is
    // answered with a refusal, without asking the player.
    const bool normal = level ? level->isNormal() : true;
    // Fight (14) and PVP (17) unlocked, idle, in a normal level.
    if (Services::matchIdle.Or(true) && Active(14) && Active(17) && normal) DispatchModuleEvent(EventBeinvited);
    else Refuse(inviter);
}

// Result 0 means success, and the invited mark is set before the event is raised. Any other result
// is passed on with the failure event.
void Module_Global::_Packet(net::ScAgreeInvite& p) {
    if (p.result == 0) {
        Services::markInvited();
        DispatchModuleEvent(EventArgeesucced);
        return;
    }
    DispatchModuleEvent(EventArgeeFailed, p.result);
}

// --- server messages ---

std::vector<core::PacketHandlerInfo> Module_Global::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Global::*)(net::ScSystemSetting&)>(
                                                            &Module_Global::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Global::*)(net::ScSystemNotice&)>(
                                                            &Module_Global::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Global::*)(net::ScMatchInviteInfo&)>(
                                                            &Module_Global::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Global::*)(net::ScAgreeInvite&)>(
                                                            &Module_Global::_Packet))};
}

void Module_Global::_Packet(net::ScSystemSetting& p) {
    global::CheckServerNumbers("Module_Global", p);
    // The module keeps a copy of its own, since IsStayLoLTime reads the settings long after this
    // handler has returned. The hooks get the stored copy.
    m_system = p.Clone();
    Services::renamePrice(*m_system);
    Services::unionCreatePrice(*m_system);
}

void Module_Global::_Packet(net::ScSystemNotice& p) {
    // Notices are dropped on the login level and before login. dynamic_cast of a null pointer
    // gives null, so having no level does not block them.
    if (dynamic_cast<level::Level_Login*>(level::Level::current.get()) || !Services::loggedIn.Or(true)) return;
    Services::sysChatMes(p.notice);
    ReceiveNotice(p.notice);
}

// --- life cycle ---

std::shared_ptr<ui::Window> Module_Global::globalWindow() const { return m_globalWindow.lock(); }

// Null when the window has been destroyed or is not a GlobalOverlay; callers must check. The
// module holds the window weakly and does not keep it alive.
std::shared_ptr<GlobalOverlay> Module_Global::overlay() const {
    return std::dynamic_pointer_cast<GlobalOverlay>(m_globalWindow.lock());
}

void Module_Global::OnModuleCreated() {
    // The UI root's template when it has one, else the overlay's own bundle.
    std::shared_ptr<engine::GameObject> obj;
    if (auto* root = ui::UIManager::instance()) obj = root->window_global.lock();
    if (obj) obj = engine::GameObject::Instantiate(obj);
    // Only when the UI root gave nothing. The bundle is unloaded once the object has been created
    // from its template.
    if (!obj && boot::AssetManager::GetAssetPath(kOverlayWindow)) {
        auto tpl = boot::AssetManager::LoadAsset<engine::TemplateAsset>(kOverlayWindow, kOverlayWindow);
        if (tpl) obj = tpl->Instantiate();
        boot::AssetManager::UnloadAssetBundle(kOverlayWindow);
    }
    // Handed to the hook, which calls it with the opened window. A window that is not a
    // GlobalOverlay is refused, so overlay() finds the right type later.
    const auto keep = [this](const std::shared_ptr<ui::Window>& window) {
        if (!window || !std::dynamic_pointer_cast<GlobalOverlay>(window)) return;
        window->markedGlobal = true;
        window->isFullScreen = false;
        m_globalWindow = window;
    };
    Services::openOverlay(obj, keep);
}

void Module_Global::OnEnterGame() { DispatchModuleEvent(EventGlobalLayerInitialize); }

void Module_Global::OnGameDataReset() {
    // A reset (logout, lost connection) must not leave the screen blocked or a fade's caller waiting.
    auto& s = S();
    CancelLockStep();
    // The held priority is dropped here without the check in UnLockUI, so that a lock of any
    // priority ends. Listeners are told only when there was a lock.
    if (s.locked) {
        s.priority = 0;
        s.locked = false;
        DispatchModuleEvent(EventUILockStateChanged, false, std::string(), 0);
    }
    // The step is removed and the flags are cleared before the callback runs, so the callback
    // finds no fade in progress.
    CancelFadeStep();
    s.fadeIn = s.fadeOut = false;
    RunPendingFade();
    m_currentOpenInfo.reset();
    m_dropList->clear();
    m_openList.clear();
    m_closeList.clear();
    m_targetMatrial.Clear();
}

void Module_Global::OnGamePauseResum() {
    if (core::Game::paused()) {
        // The scale in force before the pause is saved, so that resuming restores it and not
        // simply 1.
        m_lastTimeScale = core::ObjectManager::timeScale();
        core::ObjectManager::timeScale(0.0);
    } else {
        core::ObjectManager::timeScale(m_lastTimeScale);
    }
}

// Resets what belongs to the module instance. The lock, the fades and the return callbacks are
// process-wide and are reset by ResetServices.
void Module_Global::PoolReset() {
    m_noticeStack.clear();
    m_noticPlay = false;
    m_noticeIndex = 0;
    m_globalWindow.reset();
    m_system.reset();
    m_type.clear();
    m_num.clear();
    m_star.clear();
    m_currentOpenInfo.reset();
    // Must be true again after the queues are emptied; otherwise the first batch afterwards would
    // wait for a ReleaseAward of a batch that is gone.
    m_isEnd = true;
    m_lastTimeScale = 1.0;
    m_messageTexts = std::vector<std::string>(4);
    m_targetMatrial = TargetMatrial();
    m_roleinfo.reset();
    ModuleOf::PoolReset();
}

// Replaces the shared state as a whole. A pending fade callback is dropped without being run,
// unlike in OnGameDataReset, and the return handlers are forgotten.
void Module_Global::ResetServices() { S() = SharedState(); }

}  // namespace global
