/*
 * Keeps the server's bulletins in two lists, works out which hot ones the role has not read yet,
 * and routes feature numbers to windows. Entering the game clears the lists and asks the server
 * for bulletins; the replies are parsed, sorted by type, checked against the stored read times and
 * announced through module events. The unread ids drive the notice icon, and selecting a bulletin
 * stores its read time so that later checks find it. The router looks in the route table first and
 * falls back to a switch for features with extra conditions. Modules that this layer does not call
 * directly are reached through the static hooks.
 */
#include "features/global/Module_Announcement.h"

#include <algorithm>
#include <cctype>

#include "boot/GeneralConfigInfo.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/global/RoleNumbers.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "ui/window/Window.h"
#include "util/Parse.h"
#include "util/TimeDate.h"
#include "features/global/GlobalParts.h"

namespace global {

// The hooks are static, so a binding serves the whole process and not one module instance. The
// string given to each repeats its qualified name.
core::Hook<void(bool mark)> Module_Announcement::Services::noticeIcon{"Module_Announcement::Services::noticeIcon"};
core::Hook<void(int32_t type, int32_t lable)> Module_Announcement::Services::prepare{
    "Module_Announcement::Services::prepare"};
core::Hook<void()> Module_Announcement::Services::enterLabyrinth{"Module_Announcement::Services::enterLabyrinth"};
core::Hook<void()> Module_Announcement::Services::enterBordlands{"Module_Announcement::Services::enterBordlands"};
core::Hook<void(int32_t page)> Module_Announcement::Services::openRecharge{
    "Module_Announcement::Services::openRecharge"};
core::Hook<void()> Module_Announcement::Services::bagItemTab{"Module_Announcement::Services::bagItemTab"};
core::Hook<void()> Module_Announcement::Services::forgeWeaponTab{"Module_Announcement::Services::forgeWeaponTab"};
// Module_Global's drop list asks this hook too. Both callers read it with Or(-1, ...), so an
// unbound hook means the player has no such activity.
core::Hook<int32_t(int32_t id)> Module_Announcement::Services::welfareIndex{
    "Module_Announcement::Services::welfareIndex"};
core::Hook<void(int32_t index)> Module_Announcement::Services::openWelfare{
    "Module_Announcement::Services::openWelfare"};
core::Hook<void()> Module_Announcement::Services::hideChatWindow{"Module_Announcement::Services::hideChatWindow"};
core::Hook<bool()> Module_Announcement::Services::unionShown{"Module_Announcement::Services::unionShown"};
core::Hook<bool()> Module_Announcement::Services::unionBossShown{"Module_Announcement::Services::unionBossShown"};
core::Hook<void(bool open)> Module_Announcement::Services::unionBossPage{
    "Module_Announcement::Services::unionBossPage"};

namespace {

// The toast for a feature that is still locked; the router's refusals go through it.
void Locked() { Module_Global::ShowMessage(223, 12); }

// Splits at every occurrence of `sep`, keeping empty pieces.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    // The result has at least one piece, even for an empty text. "a&&b" split at "&" gives "a", ""
    // and "b", so the positions of later fields do not shift when one is empty.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
        parts.push_back(text.substr(from, at - from));
    // The piece after the last separator, or the whole text when there was none.
    parts.push_back(text.substr(from));
    return parts;
}

// The features opened by name after their unlock check: window, the functions to check (the second only when the
// first is unlocked).
struct Route {
    int32_t type;
    const char* window;
    int32_t first, second;
    bool prepare;
};
// OpenWindow searches this table before its switch, so a number listed here never reaches a case
// there. Example: row 21 opens the forge only when functions 12 and 21 are both active, while row
// 2 has 0 as its second function and needs function 2 alone.
constexpr Route kRoutes[] = {
    {2, "window_mailbox", 2, 0, false},
    {3, "window_announcement", 3, 0, false},
    {4, "window_active", 4, 0, false},
    {6, "window_friend", 6, 0, true},
    {7, "window_chat", 7, 0, true},
    {8, "window_attribute", 8, 0, false},
    {9, "window_equip", 9, 0, false},
    {10, "window_rune", 10, 0, false},
    {11, "window_cangku", 11, 0, true},
    {15, "window_chase", 15, 0, false},
    {17, "window_pvp", 14, 17, true},
    {21, "window_forging", 12, 21, true},
    {22, "window_shizhuangdian", 12, 22, false},
    {23, "window_liulangshangdian", 12, 23, false},
    {24, "window_wish", 12, 24, false},
    {25, "window_sprite", 25, 0, false},
    {26, "window_summon", 12, 26, false},
    {28, "window_awakeinit", 28, 0, false},
    {31, "window_goodFeeling", 31, 0, false},
};

}  // namespace

// The module of the feature set up before its window opens: the bag on its item tab, the PVP lobby on free or
// ranked matches, the forge on its weapon tab; the features not built here wait in Services::prepare.
namespace {
void Prepare(int32_t type, int32_t lable) {
    using level::battle::OpenWhichPvP;
    // Types without a case of their own go to the general hook together with their tab. Type 18
    // arrives from the router's switch, not from the table.
    switch (type) {
        case 11: return Module_Announcement::Services::bagItemTab();
        case 21: return Module_Announcement::Services::forgeWeaponTab();
        case 17:
        case 18:
            // Without a PVP module nothing is set and the caller goes on to open its window.
            if (auto pvp = level::battle::Module_PVP::instance())
                pvp->opType = type == 17 ? OpenWhichPvP::FreePvP : OpenWhichPvP::LolPvP;
            return;
        default: return Module_Announcement::Services::prepare(type, lable);
    }
}
}  // namespace

// 0 when no role number is bound; read times are then kept under keys ending in "_0".
uint64_t Module_Announcement::RoleId() { return RoleNumbers::infoRoleId.Or(0); }

std::string Module_Announcement::ReadKey(int32_t bulletinId, uint64_t roleId) {
    return "ment_" + std::to_string(bulletinId) + "_" + std::to_string(roleId);
}

// The name must have 1 to 64 characters. The lambda takes unsigned char because isalnum is
// undefined for negative values, which a plain char can hold for non-ASCII bytes.
bool Module_Announcement::IsSafeAssetName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// "12-3" gives {12, 3}: the split is at the first dash. "12" alone gives {12, -1}, where -1 means
// no particular tab.
std::pair<int32_t, int32_t> Module_Announcement::GoTarget(const std::string& activeBtn) {
    const auto dash = activeBtn.find('-');
    if (dash != std::string::npos)
        return {util::ParseFunctions::Parse<int32_t>(activeBtn.substr(0, dash)),
                util::ParseFunctions::Parse<int32_t>(activeBtn.substr(dash + 1))};
    const int32_t feature = util::ParseFunctions::Parse<int32_t>(activeBtn);
    return {feature > 0 ? feature : 0, -1};
}

std::optional<Nooo> Module_Announcement::Change(const net::PBulletin& b) {
    const auto parts = Split(b.content, "&");
    // The fields are taken by position, so a shorter content cannot be assigned. Pieces after the
    // seventh are ignored, which means the last field ends at its first "&".
    if (parts.size() < 7) return std::nullopt;
    Nooo n;
    n.id = b.id;
    n.type = b.type;
    n.MenuHot = b.menuHot;
    n.timeOpen = b.openTime;
    n.timeEnd = b.endTime;
    n.activeBtn = parts[0];
    n.menuTitle = parts[1];
    n.subTitle = parts[2];
    n.ActivetyImg = parts[3];
    n.ActivetyTxt = parts[4];
    n.activeyTitle = parts[5];
    n.activetiyContent = parts[6];
    // The picture name comes from the server and may reach an asset lookup. A name that fails the
    // check is emptied and the rest of the bulletin is kept; an empty name is allowed and means no
    // picture.
    if (!n.ActivetyImg.empty() && !IsSafeAssetName(n.ActivetyImg)) {
        core::Logger::LogWarning("Module_Announcement: bulletin {0} names an unsafe picture; it shows none.", n.id);
        n.ActivetyImg.clear();
    }
    return n;
}

void Module_Announcement::GetAllBulletin() {
    if (auto s = net::Session::instance()) s->Send(net::PacketObject::Create<net::CsSystemBulletin>());
}

// The icon is marked as long as one hot bulletin is unread. Call it after changing m_notClick,
// since the icon does not follow the list by itself.
void Module_Announcement::Noticehint() { Services::noticeIcon(!m_notClick.empty()); }

// Adds the unread hot bulletins of one list to m_notClick. It does not clear the marks first, so
// it can run for both lists in turn.
void Module_Announcement::LocalSelect(const std::vector<Nooo>& list) {
    const auto& store = engine::KeyValueStore::Shared();
    const uint64_t role = RoleId();
    for (const auto& b : list) {
        if (b.MenuHot == 0) continue;
        // The read time is kept as epoch seconds (server-local): a value that does not read back counts as unread.
        const std::string value = store.GetString(ReadKey(b.id, role));
        bool read = false;
        // These tests keep std::stoll from throwing: the text must be non-empty, all digits and at
        // most 18 characters long, which always fits in 64 bits.
        if (!value.empty() &&
            std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }) &&
            value.size() < 19) {
            const int64_t at = std::stoll(value);
            const int64_t zone = util::ServerClockSource::Get().serverTimeZoneDiff;
            // The stored time is server-local, so the zone offset is added to the bulletin's
            // bounds as well. With open 1000, end 2000 and offset 3600, a stored 5000 lies within
            // 4600 to 5600 and counts as read. A read time from outside the period does not count,
            // so a bulletin given a new period under the same id is unread again.
            read = at >= int64_t{b.timeOpen} + zone && at <= int64_t{b.timeEnd} + zone;
        }
        if (!read && !Contains(m_notClick, b.id)) m_notClick.push_back(b.id);
    }
    Noticehint();
}

// Makes the bulletin the current one and stores the server-local time under the role's key, the
// same time base that LocalSelect compares with. The icon is not refreshed here; that takes a call
// to Noticehint().
void Module_Announcement::ChangeList(const Nooo& bulletin) {
    m_pInfo = bulletin;
    m_hasPInfo = true;
    const int64_t now = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime());
    engine::KeyValueStore::Shared().SetString(ReadKey(bulletin.id, RoleId()), std::to_string(now));
    std::erase(m_notClick, bulletin.id);
}

std::vector<core::PacketHandlerInfo> Module_Announcement::PacketHandlers() {
    using M = Module_Announcement;
    // The three handlers share one name, so each cast picks the overload for its message type.
    return {core::PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSystemBulletin&)>(&M::_Packet)),
            core::PacketHandlerTable::Handle("_Packet",
                                             static_cast<void (M::*)(net::ScSystemNewBulletin&)>(&M::_Packet)),
            core::PacketHandlerTable::Handle("_Packet",
                                             static_cast<void (M::*)(net::ScSystemBulletinExpire&)>(&M::_Packet))};
}

void Module_Announcement::_Packet(net::ScSystemBulletin& p) {
    // The lists are emptied in place and not replaced, because views may hold the shared pointers
    // handed out by activeListRef() and noticeListRef().
    m_activeList->clear();
    m_noticeList->clear();
    m_notClick.clear();
    if (p.bulletins.empty()) return;
    for (const auto& b : p.bulletins) {
        if (!b) continue;
        auto n = Change(*b);
        if (!n) continue;
        // Types other than 0 and 1 go into neither list.
        if (n->type == 0) m_activeList->push_back(std::move(*n));
        else if (n->type == 1) m_noticeList->push_back(std::move(*n));
    }
    // Both lists must be filled before this. Notices go first, so their ids stand ahead of the
    // activities' in m_notClick.
    LocalSelect(*m_noticeList);
    LocalSelect(*m_activeList);
    if (!m_activeList->empty()) {
        // The first activity becomes the current bulletin before the event goes out, so that
        // listeners already find it through PInfo().
        m_pInfo = m_activeList->front();
        m_hasPInfo = true;
    }
    DispatchModuleEvent(EventAllInfo);
}

// Adds a single bulletin to the lists already held. It is copied into its list, not moved, because
// the event below still needs it. A hot one is marked unread without looking at the stored read
// time.
void Module_Announcement::_Packet(net::ScSystemNewBulletin& p) {
    if (!p.bulletin) return;
    auto n = Change(*p.bulletin);
    if (!n) return;
    if (n->type == 1) m_noticeList->push_back(*n);
    else if (n->type == 0) m_activeList->push_back(*n);
    if (n->MenuHot != 0 && !Contains(m_notClick, n->id)) m_notClick.push_back(n->id);
    DispatchModuleEvent(EventNewNotice, *n);
    Noticehint();
}

void Module_Announcement::_Packet(net::ScSystemBulletinExpire& p) {
    const int32_t id = p.bulletinId;
    // The mark goes first, so that listeners of the close event no longer find the id among the
    // unread ones.
    std::erase(m_notClick, id);
    for (auto* list : {m_activeList.get(), m_noticeList.get()}) {
        auto it = std::find_if(list->begin(), list->end(), [id](const Nooo& n) { return n.id == id; });
        if (it == list->end()) continue;
        // Copied before the erase, which invalidates the iterator; the event still carries the
        // removed bulletin. Its last argument is 0 for an activity and 1 for a notice, like the
        // types.
        const Nooo gone = *it;
        list->erase(it);
        DispatchModuleEvent(EventNoticeClose, gone, list == m_activeList.get() ? 0 : 1);
    }
    Noticehint();
}

// --- the router ---

void Module_Announcement::SkipWindow(bool isUnLock, const std::string& windowName, int32_t subtype) {
    // A locked feature leaves subType as it was. For an unlocked one the tab is stored before the
    // window is requested, so the window can read it while opening.
    if (!isUnLock) return Locked();
    subType = subtype;
    ui::Window::SkipToWindow(windowName);
    Services::hideChatWindow();
}

void Module_Announcement::Skip(const std::string& name) {
    if (name == "50") engine::Platform::OpenURL(officialURL);
}

void Module_Announcement::ShowWorldChat() {
    constexpr int32_t kChat = 7;
    Prepare(kChat, -1);
    ui::Window::ShowAsync("window_chat");
}

void Module_Announcement::OpenWindow(int32_t type, int32_t lable) {
    // Numbers outside 1 to 50 are ignored without a toast.
    if (type < 1 || type > 50) return;
    for (const auto& r : kRoutes) {
        if (r.type != type) continue;
        bool unlocked = Active(r.first) && (r.second == 0 || Active(r.second));
        // Tab 2 of the activity window has an unlock function of its own, 125, on top of function
        // 4.
        if (type == 4 && lable == 2) unlocked = unlocked && Active(125);
        // The preparation runs whether the feature is unlocked or not; a locked one then shows the toast.
        if (r.prepare) Prepare(type, lable);
        return SkipWindow(unlocked, r.window, lable);
    }
    switch (type) {
        case 1: {
            if (!Active(1)) return Locked();
            // Here the label is an activity id, not a tab. The hook turns it into a position, and
            // a negative one shows a toast instead of the window.
            const int32_t index = Services::welfareIndex.Or(-1, lable);
            if (index < 0) return Module_Global::ShowMessage(233, 3);
            Services::openWelfare(index);
            return ui::Window::SkipToWindow("window_welfare");
        }
        case 16:
            if (!Active(14) || !Active(16)) return Locked();
            core::Game::LoadLevel(boot::GeneralConfigInfo::sTrainLevel(), true);
            return;
        case 18:
            if (!Active(14) || !Active(18)) return Locked();
            // Ranked matches share window_pvp with type 17 but open only within the times the
            // server has set. The check comes before Prepare, so a refusal does not change the
            // lobby's mode.
            if (!Module_Global::IsStayLoLTime()) return Module_Global::ShowMessage(223, 13);
            Prepare(type, lable);
            return SkipWindow(true, "window_pvp", lable);
        case 19:
            if (Active(13) && Active(type)) return Services::enterLabyrinth();
            return Locked();
        case 20:
            if (Active(13) && Active(type)) return Services::enterBordlands();
            return Locked();
        case 27:
            if (Active(27)) return ui::Window::SkipToWindow("window_skill");
            return Locked();
        case 29: {
            const bool unlocked = Active(29);
            // Clears an earlier request for the boss page first, so that it cannot take effect on
            // this opening.
            Services::unionBossPage(false);
            // With the union window already up, the boss window is opened directly, or nothing
            // happens when it is up too.
            if (Services::unionShown()) {
                if (Services::unionBossShown()) return;
                ui::Window::ShowAsync("window_unionboss");
                return Services::hideChatWindow();
            }
            // A label asks for the boss page, which the union window opens once it is shown.
            if (lable != -1) Services::unionBossPage(true);
            return SkipWindow(unlocked, "window_union", lable);
        }
        case 32:
            // The pages run from 0 to 4 and any other label falls back to page 0, so both -1 and 7
            // open page 0.
            if (Active(32)) return Services::openRecharge(lable >= 0 && lable <= 4 ? lable : 0);
            return Locked();
        case 50: return Skip("50");
        default: return;
    }
}

void Module_Announcement::OnEnterGame() {
    // Emptied before the request goes out, so that bulletins of an earlier session are not shown
    // while the answer is awaited.
    m_activeList->clear();
    m_noticeList->clear();
    m_notClick.clear();
    GetAllBulletin();
    subType = -1;
}

// Unlike OnEnterGame this also drops the current bulletin and sends no request. The base class's
// reset runs last.
void Module_Announcement::PoolReset() {
    m_activeList->clear();
    m_noticeList->clear();
    m_notClick.clear();
    m_pInfo = Nooo();
    m_hasPInfo = false;
    subType = -1;
    ModuleOf::PoolReset();
}

}  // namespace global
