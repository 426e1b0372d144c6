#pragma once
// Server bulletins (activities, type 0, and notices, type 1), the unread marks of the "hot" ones kept per role in
// the key-value store, and the router that sends the player from a bulletin, a chat link or a drop source to a
// feature's window after its unlock check.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PBulletin;
struct ScSystemBulletin;
struct ScSystemNewBulletin;
struct ScSystemBulletinExpire;
}  // namespace net

namespace global {

// One bulletin as the client shows it: the seven "&"-separated parts of its content.
struct Nooo {
    int32_t id = 0;
    int32_t type = 0;
    int32_t MenuHot = 0;
    uint32_t timeOpen = 0, timeEnd = 0;
    std::string activeBtn, menuTitle, subTitle, ActivetyImg, ActivetyTxt, activeyTitle, activetiyContent;
    // A list row is its bulletin: the same id is the same row.
    friend bool operator==(const Nooo& a, const Nooo& b) { return a.id == b.id; }
};

class Module_Announcement : public core::ModuleOf<Module_Announcement> {
public:
    static constexpr const char* EventAllInfo = "EventAllInfo";
    static constexpr const char* EventNewNotice = "EventNewNotice";
    static constexpr const char* EventNoticeClose = "EventNoticeClose";
    static constexpr const char* kOfficialURL = "/site/index/index";

    // What the router and the bulletins use of features not built yet. Unbound: nothing opens, nothing is prepared.
    struct Services {
        // The home menu's notice icon: its red mark (Module_Home::UpdateIconState(HomeIcons::Notice, mark, 0)).
        static core::Hook<void(bool mark)> noticeIcon;
        // The module of a feature not built here set up before its window opens (friend list kind, chat channel),
        // by feature number and tab.
        static core::Hook<void(int32_t type, int32_t lable)> prepare;
        // The features entered without a window, each by its own module: the labyrinth (19), the bordlands (20)
        // and the recharge (32, by its page).
        static core::Hook<void()> enterLabyrinth;
        static core::Hook<void()> enterBordlands;
        static core::Hook<void(int32_t page)> openRecharge;
        // The bag set to its item tab before its window opens (11).
        static core::Hook<void()> bagItemTab;
        // The forge set to its weapon tab before its window opens (21).
        static core::Hook<void()> forgeWeaponTab;
        // The welfare entry's position for an activity id (Module_Welfare), none when absent, and its opening.
        static core::Hook<int32_t(int32_t id)> welfareIndex;
        static core::Hook<void(int32_t index)> openWelfare;
        // Module_Chat::HideChatWindow.
        static core::Hook<void()> hideChatWindow;
        // The union window and the union boss window are open and active.
        static core::Hook<bool()> unionShown;
        static core::Hook<bool()> unionBossShown;
        // Module_Union::OpenBossWindow: the union window opens the boss window when it becomes visible.
        static core::Hook<void(bool open)> unionBossPage;
    };

    const std::vector<Nooo>& ActiveList() const { return *m_activeList; }
    const std::vector<Nooo>& NoticeList() const { return *m_noticeList; }
    // The lists themselves, which the announcement window's list views show without copying.
    const std::shared_ptr<std::vector<Nooo>>& activeListRef() const { return m_activeList; }
    const std::shared_ptr<std::vector<Nooo>>& noticeListRef() const { return m_noticeList; }
    const std::vector<int32_t>& NotClick() const { return m_notClick; }
    const Nooo* PInfo() const { return m_hasPInfo ? &m_pInfo : nullptr; }
    int32_t subType = -1;
    static inline std::string officialURL = kOfficialURL;

    void GetAllBulletin();
    void Noticehint();
    // A bulletin's record; none when its content has fewer than seven parts.
    static std::optional<Nooo> Change(const net::PBulletin& b);
    // Selecting a bulletin marks it read (the read time kept under its role's key).
    void ChangeList(const Nooo& bulletin);
    // The key of a bulletin's read time for a role: "ment_<bulletin>_<role>".
    static std::string ReadKey(int32_t bulletinId, uint64_t roleId);
    // A name from the server that may reach an asset lookup: letters, digits and "_" only.
    static bool IsSafeAssetName(const std::string& name);
    // The "Go" target of a bulletin: feature and tab; feature 0 hides the button.
    static std::pair<int32_t, int32_t> GoTarget(const std::string& activeBtn);

    // --- the router ---
    void OpenWindow(int32_t type, int32_t lable);
    // The chat window on world chat whatever channel it showed last (the maps' chat buttons), set up as the router
    // sets up the chat, with no unlock check: a map is entered with its chat open.
    static void ShowWorldChat();
    void SkipWindow(bool isUnLock, const std::string& windowName, int32_t subtype);
    // The platform action of a name: "50" opens the official web page; any other name does nothing.
    static void Skip(const std::string& name);

    static std::vector<core::PacketHandlerInfo> PacketHandlers();
    void _Packet(net::ScSystemBulletin& p);
    void _Packet(net::ScSystemNewBulletin& p);
    void _Packet(net::ScSystemBulletinExpire& p);

    void OnEnterGame() override;
    void PoolReset() override;

private:
    void LocalSelect(const std::vector<Nooo>& list);
    static uint64_t RoleId();

    std::shared_ptr<std::vector<Nooo>> m_activeList = std::make_shared<std::vector<Nooo>>(),
                                       m_noticeList = std::make_shared<std::vector<Nooo>>();
    std::vector<int32_t> m_notClick;
    Nooo m_pInfo;
    bool m_hasPInfo = false;
};

}  // namespace global
