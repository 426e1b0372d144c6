#pragma once
// The player's welfare entries as the server reports them: the sign-in calendar, the reward entries with their
// rows (which are claimable, which entries the player has not looked at yet), the online-time countdown and the
// drop-rate-up events of campaign stages. It drives the home welfare button's red dot, sends the sign-in and the
// claims, decides once per game day (05:00 server-local) whether the welfare window opens by itself, and answers
// which drop-rate-up event runs on a campaign stage. The server decides every claim.
//
// Claim keys are "id:index" and the looked-at keys "welf" + id + "_" + role id: digits run together would let
// entry 1 row 23 and entry 12 row 3 share one key. Moments are stored as server-local epoch seconds, which read
// back whatever the device's language.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "net/messages/Records.h"

namespace net {
struct ScRoleSignInfo;
struct ScRoleSign;
struct ScEquipWeaponDecompose;
struct ScWeflareInfo;
struct ScWeflareOpen;
struct ScWeflareClose;
struct ScWeflareSpecificInfo;
struct ScWeflareRewardCanget;
struct ScWeflareGet;
struct ScWeflareMoney;
struct ScWeflareDroprateupInfo;
struct ScGuideInfo;
}  // namespace net

namespace welfare {

enum class WelfareType : int8_t {
    Null = 0,
    FirstFlush = 1,
    Cumulative = 2,
    Continuous = 3,
    DailyFlush = 4,
    Sign = 5,
    DailySign = 6,
    ContDaily = 7,
    CumulDaily = 8,
    DiamondFlush = 9,
    DiamondConsum = 10,
    Level = 11,
    StrengConsum = 12,
    SpecifiedStreng = 13,
    WaitTime = 14,
    MatchStreetPvP = 15,
    VictoryTimes = 16,
    DailyNewSign = 17,
    DropRateUp = 30,
};

struct SignStateInfo {
    int32_t state = 0;  // 0 not signed yet, 1 signed, 2 can be signed now
    std::shared_ptr<net::PItem2> wupin;
};

class Module_Welfare : public core::ModuleOf<Module_Welfare> {
public:
    static constexpr const char* EventSignData = "EventSignData";
    static constexpr const char* EventSignResult = "EventSignResult";
    static constexpr const char* EventSignItemDecompose = "EventSignItemDecompose";
    static constexpr const char* EventWelfareOpen = "EventWelfareOpen";
    static constexpr const char* EventWelfareClose = "EventWelfareClose";
    static constexpr const char* EventWelfareConclude = "EventWelfareConclude";
    static constexpr const char* EventWelfareGetSucced = "EventWelfareGetSucced";
    static constexpr const char* EventWelfareMoneyChange = "EventWelfareMoneyChange";
    static constexpr const char* EventWelfareAllInfo = "EventWelfareAllInfo";
    static constexpr const char* EventRemainTimeRresh = "EventRemainTimeRresh";
    static constexpr const char* EventWaiteTimeRresh = "EventWaiteTimeRresh";

    static constexpr int32_t kSignText = 211;
    static constexpr int32_t kDayTurnHour = 5;

    using Entry = std::shared_ptr<net::PWeflareInfo>;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    std::shared_ptr<std::vector<Entry>> m_allWeflarInfo = std::make_shared<std::vector<Entry>>();
    std::vector<int32_t> m_notClick;
    std::vector<std::string> m_canGet;
    Entry m_chooseInfo;
    int32_t OpenInfoIndex = 0;
    std::shared_ptr<std::vector<std::shared_ptr<SignStateInfo>>> setInfo =
        std::make_shared<std::vector<std::shared_ptr<SignStateInfo>>>();
    std::shared_ptr<net::ScRoleSignInfo> sign_info;
    int32_t already = 0;
    bool isget = false;
    bool isfirst = false;
    Entry m_signWefare;
    float m_rTime = 0, m_waiteTime = 0;
    bool m_check = true;
    // By welfare entry, in the order the entries first came.
    std::vector<std::pair<int32_t, std::vector<std::shared_ptr<net::PDroprateup>>>> m_dropUps;

    Entry m_onlineInfo() const;
    static std::string ClaimKey(int32_t id, int32_t index);
    static std::string LookedKey(int32_t id);

    void GetAllSign();
    void SendSign();
    void SendGetAllInfo();
    void SendGetReward(int32_t index);
    // A developer's recharge of `money` for a welfare type; sends nothing in a player's build (GAME_DEV_TOOLS).
    void SendFushMomey(int32_t type, int32_t money);
    void ShowHint();
    void IsFristEnter();
    // Whether a game day began since the moment stored under `key`; `set` stores now when it did.
    static bool FrirstOpen(const std::string& key, bool set);
    std::shared_ptr<net::PDroprateup> GetCurDropUp(uint16_t taskId) const;
    void RemoveState(int32_t closeId, const net::PWeflareInfo& info);
    // The selected entry's label was looked at: stores the moment and drops its not-looked-at mark.
    void LookedAt(const Entry& entry);
    int32_t IndexOf(int32_t id) const;
    Entry Find(int32_t id) const;
    // The server-local "now" as stored in the keys.
    static int64_t NowStamp();

    void _Packet(net::ScRoleSignInfo& p);
    void _Packet(net::ScRoleSign& p);
    void _Packet(std::shared_ptr<net::ScEquipWeaponDecompose> p);
    void _Packet(net::ScWeflareInfo& p);
    void _Packet(net::ScWeflareOpen& p);
    void _Packet(net::ScWeflareClose& p);
    void _Packet(net::ScWeflareSpecificInfo& p);
    void _Packet(net::ScWeflareRewardCanget& p);
    void _Packet(net::ScWeflareGet& p);
    void _Packet(net::ScWeflareMoney& p);
    void _Packet(net::ScWeflareDroprateupInfo& p);
    // After the guide module has loaded the finished guides: the daily first open.
    void _Packet(net::ScGuideInfo& p);

    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnRootUpdate(float diff) override;

private:
    void SortPriority();
    void CheckLocalClick();
    void SetRewardSate();
    void GetList();
    void AddKey(const std::string& key);
    void RemoveKey(const std::string& key);
    Entry FirstClaimable(int32_t id) const;
};

}  // namespace welfare
