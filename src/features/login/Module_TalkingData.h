#pragma once
// Analytics reports: the player's account, level and gender, currency gains and spendings, item purchases and
// uses, and the begin and end of stages and guides. Module_TalkingData turns server messages, two global events
// and a few direct calls into reports; TalkingDataManager is the only caller of the analytics library, which the
// deployment provides through its sink (unbound: every report is only logged). A report never changes game state.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PItem;
struct ScRoleLevelUp;
struct ScRoleInfo;
struct ScRoleConsumeItem;
struct ScRoleUseProp;
struct ScChaseTaskStart;
struct ScChaseTaskOver;
struct ScRoleMoneyInfo;
struct ScRoleBuyCoin;
struct ScResetCustomAttrs;
struct ScSkillBuyPoint;
struct ScWishBuyWishCoin;
struct ScRoleNameUpdate;
struct ScTeamPveBuyEnterTime;
struct ScRoleBuyFatigue;
struct ScChaseStarRewardDraw;
struct ScChaseRoleReborn;
struct ScChaseResetOverTimes;
struct ScTeamStartLoading;
struct ScMazeChallenge;
struct ScMazeChallengeOver;
struct ScSpriteTaskOver;
struct ScNmlSceneFightMonster;
struct ScNmlSceneFightWin;
struct ScNmlSceneFightFail;
struct ScNmlSceneBoss;
struct ScSystemMailReward;
struct ScBuySummon;
struct ScUnionCreate;
struct ScUnionBossKill;
struct ScUnionBossOver;
struct PItem2;
}  // namespace net

namespace login {

// One call of the analytics library: its operation and its arguments as invariant texts (a custom event's map in
// `values`).
struct AnalyticsCall {
    std::string op;
    std::vector<std::string> args;
    std::map<std::string, int64_t> values;
};

class TalkingDataManager {
public:
    static constexpr const char* kChannel = "17";
    // The analytics application key: a setting of the deployment, empty by default (then nothing is started).
    static inline std::string appid;
    // The deployment's analytics library; unbound, the calls are only logged.
    static core::Hook<void(const AnalyticsCall& call)> library;

    static void Start();
    static void End();
    static void SetAccount(const std::string& accountId);
    static void SetAccountNull();
    static bool hasAccount() { return s_account; }
    static void SetAccountName(const std::string& name);
    static void SetAccountType(int32_t type);
    static void SetLevel(int32_t level);
    static void SetGender(int32_t gender);
    static void SetGameServer(const std::string& server);
    static void OnReward(double amount, const std::string& reason);
    static void OnPurchase(const std::string& item, int32_t count, double unitPrice);
    static void OnUse(const std::string& item, int32_t count);
    static void OnBegin(const std::string& missionId);
    static void OnCompleted(const std::string& missionId);
    static void OnFailed(const std::string& missionId, const std::string& cause);
    static void OnEvent(const std::string& actionId, const std::map<std::string, int64_t>& parameters);
    static void Reset();

private:
    static void Call(AnalyticsCall call);
    static bool AccountCall(const char* op, std::vector<std::string> args);
    static inline bool s_account = false;
    static inline bool s_started = false;
};

class Module_TalkingData : public core::ModuleOf<Module_TalkingData> {
public:
    static constexpr const char* EventUpdateAccountData = "EventUpdateAccountData";
    static constexpr const char* EventDiamondOnPurchase = "EventDiamondOnPurchase";
    static constexpr const char* eventId = "currency_event";
    static constexpr int32_t kTexts = 247;

    // Pending prices, stored by the panel that shows them and used once by the answer they wait for.
    uint32_t buyCoinCost = 0;
    std::shared_ptr<net::PItem> useItem;
    uint32_t restAttrCost = 0;
    int32_t resetDiffCost = 0;
    int32_t buySkillCost = 0;
    int32_t fastPetCost = 0;
    int32_t buyAwakeCost = 0;  // the team-stage entry purchase on show

    // What the reports read of the features above the login, bound by their registrations; unbound, none.
    struct Services {
        // The bordlands: the stage of the fight being started, and the diamonds of the boss detection just paid.
        static core::Hook<std::optional<int32_t>()> bordlandsFightStage;
        static core::Hook<std::optional<int32_t>()> bordlandsDetectCost;
        // The campaign: the fatigue held after a purchase with the diamonds it cost, and the reward texts
        // ("item-level-star-count") of the star chest just drawn.
        static core::Hook<std::optional<std::pair<int32_t, int32_t>>()> fatiguePurchase;
        static core::Hook<std::optional<std::vector<std::string>>()> starRewardDrawn;
        // The mailbox: the attachments of a held mail, none when the mail is not held.
        static core::Hook<std::optional<std::vector<std::shared_ptr<net::PItem2>>>(uint64_t mailId)> mailAttachments;
        // The pets: the diamonds one summon stone costs.
        static core::Hook<int32_t()> summonStonePrice;
    };

    // The name of a currency type as the reports spell it; a type without a name gives its number.
    static std::string CurrencyName(int32_t type);
    void SaveVirtualCoinToTD(int32_t type, int64_t number);
    void SaveDiamondGetToTD(int64_t num, const std::string& reason);
    void SaveDiamondCostToTD(const std::string& item, int32_t num, int64_t cost);
    void OnBegin(int32_t id) { TalkingDataManager::OnBegin(std::to_string(id)); }
    void OnComplate(int32_t id) { TalkingDataManager::OnCompleted(std::to_string(id)); }

    static std::vector<core::PacketHandlerInfo> PacketHandlers();
    void _Packet(net::ScRoleLevelUp& p);
    void _Packet(net::ScRoleInfo& p);
    void _Packet(net::ScRoleConsumeItem& p);
    void _Packet(net::ScRoleUseProp& p);
    void _Packet(net::ScChaseTaskStart& p);
    void _Packet(net::ScChaseTaskOver& p);
    void _Packet_999(net::ScRoleMoneyInfo& p);
    void _Packet(net::ScRoleBuyCoin& p);
    void _Packet(net::ScResetCustomAttrs& p);
    void _Packet(net::ScSkillBuyPoint& p);
    void _Packet(net::ScWishBuyWishCoin& p);
    void _Packet(net::ScRoleNameUpdate& p);
    void _Packet(net::ScTeamPveBuyEnterTime& p);
    void _Packet(net::ScSystemMailReward& p);
    void _Packet(net::ScBuySummon& p);
    void _Packet(net::ScUnionCreate& p);
    void _Packet(net::ScUnionBossKill& p);
    void _Packet(net::ScUnionBossOver& p);
    // Run before the modules that apply them, so that they read the values from before the message.
    void _Packet_999(net::ScRoleBuyFatigue& p);
    void _Packet_999(net::ScNmlSceneFightMonster& p);
    void _Packet_999(net::ScNmlSceneBoss& p);
    void _Packet(net::ScChaseStarRewardDraw& p);
    void _Packet(net::ScChaseRoleReborn& p);
    void _Packet(net::ScChaseResetOverTimes& p);
    void _Packet(net::ScTeamStartLoading& p);
    void _Packet(net::ScMazeChallenge& p);
    void _Packet(net::ScMazeChallengeOver& p);
    void _Packet(net::ScSpriteTaskOver& p);
    void _Packet(net::ScNmlSceneFightWin& p);
    void _Packet(net::ScNmlSceneFightFail& p);

    void OnModuleCreated() override;
    void OnGameDataReset() override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    void ClearPending();
    std::map<std::string, int64_t> eventDic;
};

}  // namespace login
