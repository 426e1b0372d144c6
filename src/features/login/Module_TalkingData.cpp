/*
 * Turns server answers and two client events into analytics calls. A handler takes the stage, item
 * or price from the packet, another module, a Services hook or a cost field filled in beforehand,
 * and gives it to a TalkingDataManager method. That method packs it into an AnalyticsCall, which
 * is logged and then handed to the library hook. An answer with a result code is reported only
 * when the code is 0. Account details pass only after SetAccount has run, and OnGameDataReset
 * closes that gate again and clears the pending costs.
 */
#include "features/login/Module_TalkingData.h"

#include <cstdlib>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "boot/config/ConfigManager.h"
#include "util/Parse.h"
#include "features/login/CredentialStore.h"
#include "features/login/PlatformRecords.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group19_Wish.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "util/TextAsks.h"
#include "util/TextLookup.h"

namespace login {

core::Hook<void(const AnalyticsCall& call)> TalkingDataManager::library{"TalkingDataManager::library"};
// An empty optional from this hook or the four after it means the value is not known, and the
// handlers then report nothing instead of a misleading zero.
core::Hook<std::optional<int32_t>()> Module_TalkingData::Services::bordlandsFightStage{
    "Module_TalkingData::Services::bordlandsFightStage"};
core::Hook<std::optional<int32_t>()> Module_TalkingData::Services::bordlandsDetectCost{
    "Module_TalkingData::Services::bordlandsDetectCost"};
core::Hook<std::optional<std::pair<int32_t, int32_t>>()> Module_TalkingData::Services::fatiguePurchase{
    "Module_TalkingData::Services::fatiguePurchase"};
core::Hook<std::optional<std::vector<std::string>>()> Module_TalkingData::Services::starRewardDrawn{
    "Module_TalkingData::Services::starRewardDrawn"};
core::Hook<std::optional<std::vector<std::shared_ptr<net::PItem2>>>(uint64_t mailId)>
    Module_TalkingData::Services::mailAttachments{"Module_TalkingData::Services::mailAttachments"};
core::Hook<int32_t()> Module_TalkingData::Services::summonStonePrice{"Module_TalkingData::Services::summonStonePrice"};

using core::Logger;

namespace {

// Amounts and prices in full: the shortest text that reads back as the same double.
std::string Text(double v) { return util::FormatFunctions::Format("{0:R}", v); }
// An analytics reason: not shown to the player.
std::string Reason(int32_t index) {
    // Must be a named local: it lives until the lookup has returned, while an unnamed temporary
    // would be gone before GetString runs.
    util::TextAsks::NotShown notShown;
    return util::TextLookupFunctions::GetString(Module_TalkingData::kTexts, index);
}
// Without a PVE module the id is "0". StageOver then still reports, as a failure of mission "0",
// because PveWon is false in the same case.
std::string PveStage() {
    auto pve = stage::Module_PVE::instance();
    return std::to_string(pve ? pve->stageId() : 0);
}
bool PveWon() {
    auto pve = stage::Module_PVE::instance();
    return pve && pve->isSendWin;
}
// A stage run's end: completed when the stage was won, else failed.
void StageOver(int8_t result) {
    // The result only tells whether the server accepted the end of the run; winning or losing is
    // read from the PVE module's isSendWin.
    if (result != 0) return;
    if (PveWon()) TalkingDataManager::OnCompleted(PveStage());
    else TalkingDataManager::OnFailed(PveStage(), Reason(8));
}
// An item whose record makes it diamonds (sub type 2).
bool IsDiamond(int32_t itemTypeId) {
    // Ids of 0 and below skip the config lookup, and an id without a record counts as no diamond.
    const auto info = itemTypeId > 0 ? boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId) : nullptr;
    return info && info->subType == 2;
}
// The diamonds of one star-reward text ("item-level-star-count"): the count of a diamond item, else 0.
int64_t DiamondsOf(const std::string& reward) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Each pass cuts the text before the next dash. "12-1-0-50" becomes "12", "1", "0" and "50",
    // which counts 50 if item 12 is a diamond. A minus sign also splits, so a text with a negative
    // number has more than four parts and counts 0.
    for (std::size_t at; (at = reward.find('-', from)) != std::string::npos; from = at + 1)
        parts.push_back(reward.substr(from, at - from));
    // The loop stores only what stands before a dash, so the last field, which holds the count, is
    // added here.
    parts.push_back(reward.substr(from));
    if (parts.size() != 4) return 0;
    if (!IsDiamond(util::ParseFunctions::Parse<int32_t>(parts[0]))) return 0;
    return util::ParseFunctions::Parse<int32_t>(parts[3]);
}
// A quotient of two integers in double precision; 0 for no count.
double Unit(int64_t total, int64_t count) {
    // Both sides are converted before dividing, which keeps the fraction: 50 for 4 pieces gives
    // 12.5, where integer division would give 12.
    return count == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(count);
}

}  // namespace

// --- the library's one caller ---

void TalkingDataManager::Call(AnalyticsCall call) {
    // Builds one readable line from the operation, its arguments and its key=value pairs, for
    // example "purchase 7 1 50". The arguments appear in the log in full, so a value that must
    // stay out of it has to be replaced before the call, as Start does with the key.
    std::string line = call.op;
    for (const auto& a : call.args) line += " " + a;
    for (const auto& [k, v] : call.values) line += " " + k + "=" + std::to_string(v);
    Logger::LogInfo("TalkingData: {0}", line);
    library(call);
}

bool TalkingDataManager::AccountCall(const char* op, std::vector<std::string> args) {
    // Level, gender, name, type and server belong to an account, so they are dropped with an error
    // until SetAccount has run. They are not queued: a value sent too early has to be sent again.
    if (!s_account) {
        Logger::LogError("TalkingData: {0} before the account is initialised.", op);
        return false;
    }
    Call({op, std::move(args), {}});
    return true;
}

void TalkingDataManager::Start() {
    // A repeated start does nothing until End or Reset has cleared the flag.
    if (s_started) return;
    // The key is the deployment's: without one nothing is started (the calls are still logged).
    if (appid.empty()) Logger::LogInfo("TalkingData: no application key is set; the reports are only logged.");
    s_started = true;
    // The first argument only tells whether a key is set. The key itself is not part of the call.
    Call({"start", {appid.empty() ? std::string() : std::string("(key set)"), kChannel}, {}});
}

void TalkingDataManager::End() {
    if (!s_started) return;
    s_started = false;
    Call({"end", {}, {}});
}

void TalkingDataManager::SetAccount(const std::string& accountId) {
    // Opens the gate that AccountCall checks, which is why this method uses Call directly.
    s_account = true;
    Call({"setAccount", {accountId}, {}});
}
// Only closes the gate; the library is not told.
void TalkingDataManager::SetAccountNull() { s_account = false; }
void TalkingDataManager::SetAccountName(const std::string& name) { AccountCall("setAccountName", {name}); }
void TalkingDataManager::SetAccountType(int32_t type) { AccountCall("setAccountType", {std::to_string(type)}); }
void TalkingDataManager::SetLevel(int32_t level) { AccountCall("setLevel", {std::to_string(level)}); }
void TalkingDataManager::SetGender(int32_t gender) { AccountCall("setGender", {std::to_string(gender)}); }
void TalkingDataManager::SetGameServer(const std::string& server) { AccountCall("setGameServer", {server}); }
void TalkingDataManager::OnReward(double amount, const std::string& reason) {
    // Arguments are strings, so the amount goes through Text, which loses no digits.
    Call({"reward", {Text(amount), reason}, {}});
}
void TalkingDataManager::OnPurchase(const std::string& item, int32_t count, double unitPrice) {
    Call({"purchase", {item, std::to_string(count), Text(unitPrice)}, {}});
}
void TalkingDataManager::OnUse(const std::string& item, int32_t count) {
    Call({"use", {item, std::to_string(count)}, {}});
}
void TalkingDataManager::OnBegin(const std::string& missionId) { Call({"missionBegin", {missionId}, {}}); }
void TalkingDataManager::OnCompleted(const std::string& missionId) { Call({"missionCompleted", {missionId}, {}}); }
void TalkingDataManager::OnFailed(const std::string& missionId, const std::string& cause) {
    Call({"missionFailed", {missionId, cause}, {}});
}
void TalkingDataManager::OnEvent(const std::string& actionId, const std::map<std::string, int64_t>& parameters) {
    Call({"event", {actionId}, parameters});
}
// Unlike End, this sends no call to the library. It also forgets the key, so appid has to be set
// again before the next Start if a key is wanted.
void TalkingDataManager::Reset() {
    s_account = false;
    s_started = false;
    appid.clear();
}

// --- the reports ---

std::string Module_TalkingData::CurrencyName(int32_t type) {
    // The position in the table is the type number, so the order must not change: 2 gives
    // "Diamond" and 7 gives "WishCoin". A type outside 0 to 9 is named by its number, so 10 gives
    // "10".
    static const char* const names[] = {"None",           "Gold",      "Diamond",  "Emblem",      "RiskBi",
                                        "PetSummonStone", "HeartSoul", "WishCoin", "FriendPoint", "Count"};
    return type >= 0 && type < 10 ? names[type] : std::to_string(type);
}

void Module_TalkingData::SaveVirtualCoinToTD(int32_t type, int64_t number) {
    // The map is a member that is reused, so without clearing it an earlier currency would be sent
    // again with this event.
    eventDic.clear();
    // The sign goes into the key and the size into the value: 500 gold becomes get_Gold=500, and
    // -30 becomes consume_Gold=30. A change of 0 falls under consume_ with the value 0.
    const std::string key = (number >= 1 ? "get_" : "consume_") + CurrencyName(type);
    eventDic[key] = number >= 0 ? number : -number;
    TalkingDataManager::OnEvent(eventId, eventDic);
}

void Module_TalkingData::SaveDiamondGetToTD(int64_t num, const std::string& reason) {
    TalkingDataManager::OnReward(static_cast<double>(num), reason);
}

void Module_TalkingData::SaveDiamondCostToTD(const std::string& item, int32_t num, int64_t cost) {
    // The cost is the total for all pieces, while OnPurchase expects the price of one: 10 pieces
    // for 200 are reported at 20 each.
    TalkingDataManager::OnPurchase(item, num, Unit(cost, num));
}

std::vector<core::PacketHandlerInfo> Module_TalkingData::PacketHandlers() {
    using M = Module_TalkingData;
    using T = core::PacketHandlerTable;
    // The cast picks one overload by its packet type. The string follows the method's name, and
    // four entries use _Packet_999 instead of _Packet. A new overload also needs an entry here, or
    // this list does not offer it to the packet table.
    return {T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleLevelUp&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleInfo&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleConsumeItem&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleUseProp&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScChaseTaskStart&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScChaseTaskOver&)>(&M::_Packet)),
            T::Handle("_Packet_999", static_cast<void (M::*)(net::ScRoleMoneyInfo&)>(&M::_Packet_999)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleBuyCoin&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScResetCustomAttrs&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScSkillBuyPoint&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScWishBuyWishCoin&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleNameUpdate&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScTeamPveBuyEnterTime&)>(&M::_Packet)),
            T::Handle("_Packet_999", static_cast<void (M::*)(net::ScRoleBuyFatigue&)>(&M::_Packet_999)),
            T::Handle("_Packet_999", static_cast<void (M::*)(net::ScNmlSceneFightMonster&)>(&M::_Packet_999)),
            T::Handle("_Packet_999", static_cast<void (M::*)(net::ScNmlSceneBoss&)>(&M::_Packet_999)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScChaseStarRewardDraw&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScChaseRoleReborn&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScChaseResetOverTimes&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScTeamStartLoading&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScMazeChallenge&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScMazeChallengeOver&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScSpriteTaskOver&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScNmlSceneFightWin&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScNmlSceneFightFail&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScSystemMailReward&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScBuySummon&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScUnionCreate&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScUnionBossKill&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScUnionBossOver&)>(&M::_Packet))};
}

void Module_TalkingData::_Packet(net::ScRoleLevelUp& p) { TalkingDataManager::SetLevel(p.level); }

void Module_TalkingData::_Packet(net::ScRoleInfo& p) {
    if (!p.role) return;
    // The numbers differ from the record's: gender 0 is sent as 2, any other value as 1. This call
    // and the next are dropped if the account is not set yet.
    TalkingDataManager::SetGender(p.role->gender == 0 ? 2 : 1);
    TalkingDataManager::SetLevel(p.role->level);
}

void Module_TalkingData::_Packet(net::ScRoleConsumeItem& p) {
    TalkingDataManager::OnUse(std::to_string(p.itemTypeId), static_cast<int32_t>(p.num));
}

void Module_TalkingData::_Packet(net::ScRoleUseProp& p) {
    // The answer is only checked for success. Which item was used comes from useItem, which has to
    // be set before the answer arrives.
    if (p.result != 0 || !useItem) return;
    TalkingDataManager::OnUse(std::to_string(useItem->itemTypeId), 1);
    useItem.reset();  // used once: a later answer does not report it again
}

void Module_TalkingData::_Packet(net::ScChaseTaskStart& p) {
    if (p.result == 0) TalkingDataManager::OnBegin(std::to_string(p.stageId));
}

// This handler and the two below take only the result from the packet. The mission id and the
// outcome come from the PVE module, which must still hold the finished stage when they run.
void Module_TalkingData::_Packet(net::ScChaseTaskOver& p) { StageOver(p.result); }
void Module_TalkingData::_Packet(net::ScSpriteTaskOver& p) { StageOver(p.result); }
void Module_TalkingData::_Packet(net::ScMazeChallengeOver& p) { StageOver(p.result); }

void Module_TalkingData::_Packet(net::ScMazeChallenge& p) {
    if (p.result == 0) TalkingDataManager::OnBegin(std::to_string(p.stageId));
}

void Module_TalkingData::_Packet(net::ScTeamStartLoading& p) { TalkingDataManager::OnBegin(std::to_string(p.stage)); }

void Module_TalkingData::_Packet_999(net::ScNmlSceneFightMonster& p) {
    // The hook is asked only after a successful start. It has to be read before the bordlands
    // module drops its stage id on this same answer, otherwise no begin is reported.
    const auto stage = p.result == 0 ? Services::bordlandsFightStage() : std::nullopt;
    if (stage) TalkingDataManager::OnBegin(std::to_string(*stage));
}

// The bordlands module forgets the fight's stage id on the start answer; the stage the fight runs keeps it.
void Module_TalkingData::_Packet(net::ScNmlSceneFightWin& p) {
    if (p.result == 0) TalkingDataManager::OnCompleted(PveStage());
}

void Module_TalkingData::_Packet(net::ScNmlSceneFightFail& p) {
    if (p.result == 0) TalkingDataManager::OnFailed(PveStage(), Reason(8));
}

void Module_TalkingData::_Packet_999(net::ScRoleBuyFatigue& p) {
    // The pair holds the amount bought and then the total price: 100 for 50 is reported as 100
    // pieces at 0.5 each.
    const auto bought = p.result == 0 ? Services::fatiguePurchase() : std::nullopt;
    if (!bought) return;
    TalkingDataManager::OnPurchase("15", bought->first, Unit(bought->second, bought->first));
}

void Module_TalkingData::_Packet(net::ScChaseStarRewardDraw& p) {
    const auto rewards = p.result == 0 ? Services::starRewardDrawn() : std::nullopt;
    if (!rewards) return;
    int64_t sum = 0;
    // The diamonds of all drawn rewards are added into one report. Texts that name other items add
    // 0, so a draw without diamonds is reported with 0.
    for (const auto& reward : *rewards) sum += DiamondsOf(reward);
    TalkingDataManager::OnReward(static_cast<double>(sum), Reason(16));
}

void Module_TalkingData::_Packet(net::ScChaseRoleReborn& p) {
    auto pve = stage::Module_PVE::instance();
    if (p.result != 0 || !pve) return;
    // The price is looked up by the revive count held at this moment, so the count must still be
    // the one this revival was charged under. A missing or null entry means no report.
    const auto cost = pve->rebornItemDic.find(pve->currentReviveTimes);
    if (cost == pve->rebornItemDic.end() || !cost->second) return;
    TalkingDataManager::OnPurchase(Reason(10), 1, cost->second->num);
}

void Module_TalkingData::_Packet(net::ScChaseResetOverTimes& p) {
    // The answer carries no price, so resetDiffCost must hold it by the time the answer arrives.
    if (p.result == 0) TalkingDataManager::OnPurchase(Reason(11), 1, resetDiffCost);
}

void Module_TalkingData::_Packet_999(net::ScNmlSceneBoss& p) {
    const auto cost = p.result == 0 ? Services::bordlandsDetectCost() : std::nullopt;
    if (cost) TalkingDataManager::OnPurchase(Reason(20), 1, *cost);
}

void Module_TalkingData::_Packet_999(net::ScRoleMoneyInfo& p) {
    auto player = player::Module_Player::instance();
    // Type 2 is the one CurrencyName calls "Diamond"; other currencies are ignored here.
    if (p.type != 2 || !player) return;
    // The message carries the new total, not the change, so this must run while the player module
    // still holds the old count. With 100 held, a message of 130 gives 30, and one of 70 gives -30
    // and no report. Widening to 64 bits first keeps the subtraction from overflowing.
    const int64_t gain = int64_t{p.num} - int64_t{player->gemCount()};
    // Only a gain is a reward; a fall is a spending, which its purchase reports.
    if (gain > 0) TalkingDataManager::OnReward(static_cast<double>(gain), Reason(8));
}

void Module_TalkingData::_Packet(net::ScRoleBuyCoin& p) {
    if (p.result != 0) return;
    auto g = global::Module_Global::instance();
    // The number of coins per purchase comes from the system config. Without the config it is 0,
    // and Unit then returns 0 instead of dividing by zero.
    const int32_t count = g && g->system() ? g->system()->buyCoinNum : 0;
    TalkingDataManager::OnPurchase("1", count, Unit(buyCoinCost, count));
    // The cost belongs to one purchase, so it is cleared once reported and cannot be counted for a
    // later answer.
    buyCoinCost = 0;
}

void Module_TalkingData::_Packet(net::ScResetCustomAttrs& p) {
    if (p.result != 0) return;
    // Here the count comes from the answer itself: a total of 40 for 16 returned points is
    // reported as 2.5 per point.
    TalkingDataManager::OnPurchase(Reason(9), p.attrPoint, Unit(restAttrCost, p.attrPoint));
    restAttrCost = 0;
}

void Module_TalkingData::_Packet(net::ScSkillBuyPoint& p) {
    if (p.result != 0) return;
    auto g = global::Module_Global::instance();
    const int32_t count = g && g->system() ? g->system()->buySkillPointNum : 0;
    // Works like the coin purchase: buySkillCost is the total, so 50 for a configured 10 points is
    // reported as 5 each.
    TalkingDataManager::OnPurchase("16", count, Unit(buySkillCost, count));
    buySkillCost = 0;
}

void Module_TalkingData::_Packet(net::ScWishBuyWishCoin& p) {
    if (p.result != 0) return;
    auto g = global::Module_Global::instance();
    // A single coin at the configured price, so no pending cost is needed. Without the config the
    // purchase is still reported, at price 0.
    TalkingDataManager::OnPurchase("7", 1, g && g->system() ? g->system()->buyWishCoinCost : 0);
}

// The diamonds among a collected mail's attachments, also when there are none of them.
void Module_TalkingData::_Packet(net::ScSystemMailReward& p) {
    if (p.result != 0) return;
    // The answer is used only for its mail id, so the attachments have to be still available from
    // the hook when this runs. An unknown or empty list gives no report.
    const auto attachments = Services::mailAttachments(p.mailId);
    if (!attachments || attachments->empty()) return;
    int64_t sum = 0;
    for (const auto& item : *attachments)
        if (item && IsDiamond(item->itemTypeId)) sum += item->num;
    // A mail with 30 diamonds and 500 of another item is reported as 30.
    TalkingDataManager::OnReward(static_cast<double>(sum), Reason(15));
}

void Module_TalkingData::_Packet(net::ScBuySummon& p) {
    // This hook returns a plain number, not an optional, so the purchase is reported even with the
    // fallback price of 0.
    if (p.response == 0) TalkingDataManager::OnPurchase("5", 1, Services::summonStonePrice.Or(0));
}

// The founding price: each of its diamond entries.
void Module_TalkingData::_Packet(net::ScUnionCreate& p) {
    if (p.result != 0) return;
    auto g = global::Module_Global::instance();
    // Without the config there is no price list, so nothing is reported, unlike the handlers above
    // that fall back to 0.
    if (!g || !g->system()) return;
    for (const auto& price : g->system()->createLeague)
        if (price && IsDiamond(price->itemTypeId)) TalkingDataManager::OnPurchase(Reason(18), 1, price->price);
}

void Module_TalkingData::_Packet(net::ScUnionBossKill& p) {
    if (p.result == 0) TalkingDataManager::OnBegin(std::to_string(p.stageid));
}

// Comparing with 0 before the cast keeps a failure a failure: a wider value such as 256 cast
// straight to int8_t would become 0 and read as success.
void Module_TalkingData::_Packet(net::ScUnionBossOver& p) { StageOver(static_cast<int8_t>(p.result != 0)); }

void Module_TalkingData::_Packet(net::ScRoleNameUpdate& p) {
    if (p.result != 0) return;
    auto set = player::Module_Set::instance();
    // The price comes from the settings module; if the module or its price record is missing, the
    // rename is reported at 0.
    TalkingDataManager::OnPurchase(Reason(19), 1, set && set->spend_num ? set->spend_num->price : 0);
}

void Module_TalkingData::_Packet(net::ScTeamPveBuyEnterTime& p) {
    // Every member of the room hears a purchase: only the buyer's own is its purchase.
    auto player = player::Module_Player::instance();
    // Returning here also protects buyAwakeCost: another member's purchase must not clear the cost
    // while the player's own answer is still to come.
    if (p.result != 0 || !player || p.roleId != player->id_()) return;
    TalkingDataManager::OnPurchase(Reason(21), 1, buyAwakeCost);
    buyAwakeCost = 0;
}

// --- life cycle ---

void Module_TalkingData::OnModuleCreated() {
    // Only the addresses of these two are used. Being static, they stay valid after this method
    // returns.
    static const int kAccount = 0, kPurchase = 0;
    core::EventManager::AddEventListener(
        EventUpdateAccountData,
        core::Handler::BindEvent<core::Event_>(
            this, &kAccount,
            [](core::Event_& e) {
                // The pointer form of any_cast gives null on a type mismatch instead of throwing.
                // The type must match exactly, so the sender has to store an AccountData by value,
                // not a pointer to one.
                const auto* account = std::any_cast<AccountData>(&e.param1);
                if (!account) {
                    Logger::LogError("TalkingData: the account event carries no account data.");
                    return;
                }
                // Has to come first: it opens the gate, and the type, name and server calls below
                // would otherwise be dropped.
                TalkingDataManager::SetAccount(std::to_string(account->acc_id));
                TalkingDataManager::SetAccountType(1);
                // A guest account's name is its only credential: the report names it by its id instead.
                const std::string guest = CredentialStore::Get(CredentialStore::kGuestName);
                // With no guest stored the name is empty, and the first test keeps an account with
                // an empty name from matching it. A guest with id 4711 is reported under the name
                // "4711".
                const bool isGuest = !guest.empty() && account->acc_name == guest;
                TalkingDataManager::SetAccountName(isGuest ? std::to_string(account->acc_id) : account->acc_name);
                TalkingDataManager::SetGameServer("1");
            },
            "OnUpdateAccountData"));
    core::EventManager::AddEventListener(
        EventDiamondOnPurchase, core::Handler::BindEvent<core::Event_>(
                                    this, &kPurchase,
                                    [](core::Event_& e) {
                                        const auto* item = std::any_cast<std::shared_ptr<net::PShopItem>>(&e.param1);
                                        // Covers a payload of another type, a null item and a
                                        // price in another currency; only type 2, diamonds, is
                                        // reported.
                                        if (!item || !*item || (*item)->currencyType != 2) return;
                                        TalkingDataManager::OnPurchase(std::to_string((*item)->itemTypeId),
                                                                       (*item)->num,
                                                                       Unit((*item)->currencyNum, (*item)->num));
                                    },
                                    "OnDiamondPurchase"));
}

// Used by both the data reset and the pool reset, so a cost noted before either is not charged to
// an answer that comes after it. A new pending field has to be added here too.
void Module_TalkingData::ClearPending() {
    eventDic.clear();
    buyCoinCost = restAttrCost = 0;
    resetDiffCost = buySkillCost = fastPetCost = buyAwakeCost = 0;
    useItem.reset();
}

void Module_TalkingData::OnGameDataReset() {
    ClearPending();
    // From here until the next account event, level and gender reports are refused with an error
    // in the log.
    TalkingDataManager::SetAccountNull();
}

void Module_TalkingData::OnDestroy() {
    // The listeners were added with this object as their owner, so they must be gone before it is,
    // or a later event would reach a destroyed module.
    core::EventManager::RemoveEventListener(this);
    core::ModuleOf<Module_TalkingData>::OnDestroy();
}

void Module_TalkingData::PoolReset() {
    // Clears only this object's pending values; the account gate is static and stays as it is.
    ClearPending();
    core::Module::PoolReset();
}

}  // namespace login
