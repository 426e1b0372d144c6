#pragma once
// The features' answers on the development game server, each registered from its own file (Answers.def).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/GameServer.h"
#include "net/messages/Records.h"

namespace net {
struct PChaseTask;
struct PPveOverData;
struct PPrice;
struct ScMatchInviteSuccess;
struct ScSystemSetting;
}  // namespace net

namespace devserver {

using Client = GameServer::Client;

// Takes gold from the entered role (nothing for 0 or less), keeps it in the store and tells the client its new
// balance; false, and nothing taken, when the role has too little.
bool PayGold(GameServer& server, Client& c, int64_t gold);
// The same with diamonds.
bool PayDiamonds(GameServer& server, Client& c, int64_t diamonds);
// Gives the entered role gold and diamonds (each up to the record's limit), keeps them and tells the client both
// balances.
void GiveMoney(GameServer& server, Client& c, int64_t coin, int64_t diamond);

// The settings the server announces on entering and plays by: the daily purchases, their limits and prices, the
// rename price. Answers that sell something take their numbers from here, never from the client.
std::shared_ptr<net::ScSystemSetting> ServerSettings();
// The price of a day's next purchase after `made` of them: the n-th price, the last one repeating; none for an
// empty list.
std::shared_ptr<net::PPrice> PriceAfter(const std::vector<std::shared_ptr<net::PPrice>>& prices, uint32_t made);

#define ANSWERS(Feature) void Register##Feature##Answers(GameServer& server);
#include "devserver/Answers.def"
#undef ANSWERS

// Adds items (type, count) to the role's bag and tells the client: the bag's answers keep the bag.
void GiveBagItems(GameServer& server, Client& c, const std::vector<std::pair<uint16_t, uint32_t>>& items);
// Takes `num` of an item type from the role's bag and tells the client; false, and nothing taken, when it holds
// fewer.
bool TakeBagItems(GameServer& server, Client& c, uint16_t type, uint32_t num);

// One held item as the bag's answers keep it: what the growth and rune answers read and write back.
struct BagItem {
    uint64_t id = 0;
    uint16_t type = 0;
    uint32_t num = 0;
    bool worn = false;
    int32_t lock = 0;
    uint32_t strength = 0, strengthExpr = 0, advance = 0, level = 0, expr = 0, star = 0, suit = 0;
};
// The role's bag in its order; empty without the bag's answers.
std::vector<BagItem> BagItems(GameServer& server, Client& c);
// Writes an item's insoul level and experience, star and suit into the role's bag (the other fields stay);
// `tell` sends the client the item's record. False when the role holds no such item.
bool SetBagItemGrowth(GameServer& server, Client& c, const BagItem& item, bool tell);
// Takes `num` of one stack (by instance) that is not worn, and tells the client; false, and nothing taken, when the
// stack holds fewer.
bool TakeBagItem(GameServer& server, Client& c, uint64_t id, uint32_t num);

// The souls of the role's items (in force, and rolled waiting for the choice) that the bag's item records carry;
// the forging answers keep them and set this source. None: the records carry no soul.
using ItemSouls = std::function<std::shared_ptr<net::PSoulAttrEx>(Client& c, uint64_t itemId)>;
void SetItemSouls(GameServer& server, ItemSouls souls);

// The role's runes (items of the rune kind by the item table), in bag order.
std::vector<BagItem> BagRunes(GameServer& server, Client& c);
// Spends the runes `spent` whole and gives `grown` its new level, experience and star; tells the client (the
// consumed runes, then the grown rune's record). False, and nothing changed, when one of them is not held.
bool GrowBagRune(GameServer& server, Client& c, const BagItem& grown, const std::vector<uint64_t>& spent);
// One item the role holds, by its instance: its type, count and whether it is worn; none when the role has no
// such item.
struct HeldItem {
    uint16_t type = 0;
    uint32_t num = 0;
    bool worn = false;
};
std::optional<HeldItem> FindHeldItem(GameServer& server, Client& c, uint64_t itemId);

// A town NPC's bond experience from the role's gifts, and the outfit the role dressed it in (0 for none), as the NPC
// answers keep them.
int64_t NpcBondExp(GameServer& server, Client& c, uint16_t npc);
uint16_t NpcOutfit(GameServer& server, Client& c, uint16_t npc);
// The NPC's bond level by the bond level table and the experience within it.
std::pair<int32_t, int64_t> NpcBondLevel(GameServer& server, Client& c, uint16_t npc);

// The role holds a head frame of this item type (a head-avatar item by the item table).
bool HoldsHeadFrame(GameServer& server, Client& c, uint16_t type);

// The sample content's sword and gun, worn by the server's robots; a weapon item of sub-type 100 is a gun.
constexpr uint16_t kSampleSword = 1001, kSampleGun = 1101;
constexpr int32_t kGunSubType = 100;
// The item type of the weapon the role wears (not its gun), 0 without one.
uint16_t WornWeapon(GameServer& server, Client& c);
// The item type of the gun the role wears, 0 without one.
uint16_t WornGun(GameServer& server, Client& c);
// What the role's worn gear adds to its attributes, by attribute ID: fixed values, and shares of the role's own
// value (a rune suit's percentage bonus). Empty without the bag's answers.
struct GearAttributes {
    std::map<uint16_t, double> flat, share;
};
// The worn equipment with its growth and the worn runes with their suits, summed (the bag's answers keep them).
GearAttributes WornGear(GameServer& server, Client& c);
// The worn weapon's attack per power point as a share of the settings' rate: its `powerCovertRate`, raised by the
// share its grade names while a higher grade remains; 0 without a weapon.
double WornWeaponPowerRate(GameServer& server, Client& c);
// After the role's gear or points changed: tells the entered role each attribute whose value in force changed since
// it was last told (`ScRoleAttrChange`), then its combat power when that changed. The role's answers compute both.
void TellRoleAttributes(GameServer& server, Client& c);

// Holds a task of the task table for the role, as the campaign's answers keep it: the task's stars, or none when the
// table has no such task.
std::optional<uint8_t> OpenChaseTask(GameServer& server, Client& c, uint16_t taskId);

// The role's held campaign tasks of a team-stage task list, as the campaign's answers keep them: 1 the emergency
// tasks, 3 the nightmare tasks; none for another list.
std::vector<std::shared_ptr<net::PChaseTask>> HeldChaseTasks(GameServer& server, Client& c, uint8_t list);

// Adds experience to the entered role, raises its level by the level table (three potential points a level) and
// tells the client: the level-up first, then the new experience.
void GiveRoleExp(GameServer& server, Client& c, int64_t exp);
// The experience the entered role still needs to reach `level` of the level table; none for a level the table
// lacks or one the role has already reached.
std::optional<int64_t> RoleExpToLevel(GameServer& server, Client& c, int32_t level);

// The avatar frame the role wears, as its role page keeps it; 0 without one.
int32_t HeadFrame(GameServer& server, uint64_t roleId);
// The introduction line of the role, as its role page keeps it; empty without one.
std::string RoleIntro(GameServer& server, uint64_t roleId);

// A role's card as the friend and chat answers show it (account, name, level, class, frame, introduction, 1 online
// or 0 offline); a stranger the campaign offers as a partner has the card it is offered with; none for another
// role the store does not know.
std::shared_ptr<net::PPlayerInfo> PlayerCard(GameServer& server, uint64_t roleId);
// The card of a stranger the campaign offers as a stage partner (data/devserver/assist.xml); none for another role.
std::shared_ptr<net::PPlayerInfo> StrangerCard(GameServer& server, uint64_t roleId);

// The server-local day (days since 1970 on the answers' clock with the settings' zone offset), on which the union
// boss's schedule and the friends' daily points turn.
int64_t ServerDay(GameServer& server);

// Adds `amount` popularity to the role's union, the role's own contribution growing by it, or spends -amount of the
// union's; every online member hears the new figures (a level filled or emptied first). False, and nothing changed,
// for 0, without a union, or when more is spent than the union holds.
bool ChangeUnionSentiment(GameServer& server, uint64_t roleId, int64_t amount);

// The union of a role as the union answers keep it, 0 for none: the union answers set it; unset, nobody is in a
// union. The chat relays union lines by it, never by the union a client names.
std::function<uint64_t(GameServer&, uint64_t roleId)>& UnionOfRole();
// Whether `inviter` may invite `player` to its union: 0 yes, 1 the player is in a union, 2 the inviter manages
// none (no president or vice president), 3 the union is full.
int8_t UnionInvitation(GameServer& server, uint64_t inviter, uint64_t player);
// A friend duel accepted: a live duel room of the two (the free matching's rooms), the pairing to send both; none
// when either is offline or fighting.
std::shared_ptr<net::ScMatchInviteSuccess> FriendDuelRoom(GameServer& server, uint64_t inviter, uint64_t invitee);

// The wish draw's table: each item it gives, the item's chance, and whether a draw of it is top-grade (the wish
// window shows it on its top-grade card).
struct WishDrop {
    uint16_t item;
    float rate;
    bool topGrade;
};
const std::vector<WishDrop>& WishDrops();

// The account is one the server was told is a GM (the setting "gm.accounts": named accounts, separated by commas).
bool IsGmAccount(GameServer& server, const Client& c);
// GM aids of the features that keep the state: wish coins added, a recharge of a product carried out as a paid
// order is (false for an unknown product), the day's NPC touches given back.
void GiveWishCoins(GameServer& server, Client& c, int64_t coins);
bool GmRecharge(GameServer& server, Client& c, uint16_t product);
void ResetNpcTouches(GameServer& server, Client& c);
// A GM command line served by the feature that keeps its state, for the GM accounts only: `run` gets the line's
// words (the keyword first) and is false for words that do not fit, which the GM answers refuse.
void ServeGmCommand(GameServer& server, const std::string& keyword,
                    std::function<bool(Client&, const std::vector<std::string>&)> run);
// A GM command's word as a whole number in [lo, hi]; none otherwise.
std::optional<int64_t> GmNumber(const std::string& word, int64_t lo, int64_t hi);
// A system mail to post: its kind (201 and above name a text table), sender, title, body and attachments.
struct Mail {
    uint8_t type = 0;
    std::string sender, title, content;
    std::vector<std::pair<uint16_t, uint32_t>> items;
};
// Keeps a mail for the role (at most 100: the oldest goes) and tells the role while it is in the game; its id.
uint64_t PostMail(GameServer& server, uint64_t roleId, const Mail& mail);
// The role's friends, as the friend answers keep them.
std::vector<uint64_t> FriendsOf(GameServer& server, uint64_t roleId);
// Friend points a role earns each time a friend takes it along as a campaign stage's partner; kept for the role
// until it asks (`CsAssistFriendPoint`, on entering), then added to its friend points.
constexpr int32_t kFriendAssistPoints = 5;
void NoteAssist(GameServer& server, uint64_t helper);

// What the activity and welfare answers count, reported by the answers that checked it: a won stage (with its
// checked statistics, or none), a purchase (the diamonds it cost), a level gained (`amount`: the level held before;
// the role holds the new one), a recharge granted (`amount`: its price).
void NoteStageWon(GameServer& server, Client& c, const net::PPveOverData* checked);
void NotePurchase(GameServer& server, Client& c, int64_t diamonds);
enum class WelfareProgress { StageWon, DiamondsSpent, LevelGained, Recharged };
void NoteWelfareProgress(GameServer& server, Client& c, WelfareProgress what, int64_t amount);

// The sample pet (a training dummy, grade and level 1) that a robot of the open maps walks with.
std::shared_ptr<net::PItem> RobotPet();

}  // namespace devserver
