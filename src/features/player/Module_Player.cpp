/*
 * Mirrors the own role as server messages describe it and announces the changes to the rest of the
 * game. PacketHandlers pairs each message with a handler, which as a rule writes m_roleInfo and
 * the members that duplicate parts of it, then raises an event; purchase and item-use answers add
 * a sound or a toast. Requests leave the role data alone, because the answer's handler applies the
 * result. m_roleInfo is filled with an empty record by the constructor and by PoolReset, so code
 * here dereferences it unchecked. Work that belongs to other modules goes out through the hooks.
 */
#include "features/player/Module_Player.h"

#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "core/EventDispatcher.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group27_Soul.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "features/global/ServerNumbers.h"
#include "features/player/PlayerParts.h"

namespace player {

// The hooks are called below without asking whether they are bound, so each must stay harmless
// when nobody has bound it.
core::Hook<uint32_t(int32_t itemId)> Module_Player::propCount{"Module_Player::propCount"};
core::Hook<void(bool inUnion)> Module_Player::Services::unionInfo{"Module_Player::Services::unionInfo"};
core::Hook<void(bool fought)> Module_Player::Services::pvpCondition{"Module_Player::Services::pvpCondition"};
core::Hook<void(bool fought)> Module_Player::Services::createPvpCondition{
    "Module_Player::Services::createPvpCondition"};
core::Hook<void()> Module_Player::Services::onRecvRoleInfo{"Module_Player::Services::onRecvRoleInfo"};
core::Hook<void()> Module_Player::Services::fatigueBought{"Module_Player::Services::fatigueBought"};
core::Hook<void(uint32_t gain)> Module_Player::Services::insoulGoldGain{"Module_Player::Services::insoulGoldGain"};
core::Hook<double(int32_t level)> Module_Player::Services::insoulAttribute{"Module_Player::Services::insoulAttribute"};
core::Hook<void()> Module_Player::Services::buySkillPoint{"Module_Player::Services::buySkillPoint"};
core::Hook<bool(int32_t skillId)> Module_Player::Services::isSkill{"Module_Player::Services::isSkill"};
core::Hook<void(int32_t type, int64_t change)> Module_Player::Services::virtualCoinChanged{
    "Module_Player::Services::virtualCoinChanged"};

namespace {

// A message carried by a module event.

// Text tables of the purchase and item-use toasts.
constexpr int32_t kCoinText = 204, kUseText = 205, kSweepText = 258, kFatigueText = 404, kSweepFailText = 9606;

// For requests that carry no fields. Without a session nothing is created or sent, and the caller
// is not told.
template <class T>
void SendEmpty() {
    if (auto session = net::Session::instance()) session->Send(net::PacketObject::Create<T>());
}

// `_Packet` and `_Packet_999` are overload sets, so `&P::_Packet` alone is ambiguous. Naming M
// explicitly fixes the parameter type `void (P::*)(M&)`, which leaves exactly one overload to
// pick.
template <class M, class P>
core::PacketHandlerInfo On(const char* name, void (P::*method)(M&)) {
    return core::PacketHandlerTable::Handle(name, method);
}

}  // namespace

// Starts with an empty record instead of null, so the getters work before the first role message
// arrives.
Module_Player::Module_Player() : m_roleInfo(net::PacketObject::Create<net::PRoleInfo>()) {}

// The name string and the method pointer are passed separately. To move a handler between the
// early and the plain group, change both, or the name no longer matches the method that runs.
std::vector<core::PacketHandlerInfo> Module_Player::PacketHandlers() {
    using P = Module_Player;
    constexpr const char* first = "_Packet_999";  // before the attribute, settings and skill modules
    constexpr const char* plain = "_Packet";
    return {
        On<net::ScRoleInfo, P>(first, &P::_Packet_999),           On<net::ScRoleMoneyInfo, P>(plain, &P::_Packet),
        On<net::ScRoleBuffList, P>(plain, &P::_Packet),           On<net::ScSkillInfo, P>(first, &P::_Packet_999),
        On<net::ScSkillAddtionChange, P>(first, &P::_Packet_999), On<net::ScSkillAddPoint, P>(first, &P::_Packet_999),
        On<net::ScRoleBulletCount, P>(plain, &P::_Packet),        On<net::ScRoleEnergyInfo, P>(plain, &P::_Packet),
        On<net::ScRoleElementType, P>(plain, &P::_Packet),        On<net::ScRoleExprChange, P>(plain, &P::_Packet),
        On<net::ScRoleLevelUp, P>(first, &P::_Packet_999),        On<net::ScRoleNameUpdate, P>(plain, &P::_Packet),
        On<net::ScRoleAvatarChange, P>(plain, &P::_Packet),       On<net::ScRoleBuyFatigue, P>(plain, &P::_Packet),
        On<net::ScRoleFatigueChange, P>(plain, &P::_Packet),      On<net::ScRoleBuyCoin, P>(plain, &P::_Packet),
        On<net::ScBuyMoppingUp, P>(plain, &P::_Packet),           On<net::ScRoleUseProp, P>(plain, &P::_Packet),
        On<net::ScRoleEffectList, P>(plain, &P::_Packet),         On<net::ScRoleEffectLost, P>(plain, &P::_Packet),
        On<net::ScItemFightChange, P>(plain, &P::_Packet)};
}

uint64_t Module_Player::id_() const { return m_roleInfo->roleId; }
int32_t Module_Player::level() const { return m_roleInfo->level; }
std::string Module_Player::name_() const { return m_roleInfo->roleName; }
int32_t Module_Player::avatarBox() const { return m_roleInfo->headBox; }
uint32_t Module_Player::pvpTimes() const { return m_roleInfo->pvpTimes; }

void Module_Player::pvpTimes(uint32_t value) {
    m_roleInfo->pvpTimes = value;
    Services::createPvpCondition(value != 0);
}

// Class 2 gives "avatar_class_2".
std::string Module_Player::GetClassAvatarName(int32_t proto) {
    return util::FormatFunctions::Format("avatar_class_{0}", proto);
}

// Answers from the module's own counts. Emblem and RiskBi have no count here: they are bag items
// with the IDs 3 and 4, so they go through propCount. An unlisted type yields 0.
uint32_t Module_Player::GetMoneyCount(items::CurrencySubType type) const {
    using C = items::CurrencySubType;
    switch (type) {
        case C::Gold: return m_coinCount;
        case C::Diamond: return m_gemCount;
        case C::Emblem: return propCount(3);
        case C::RiskBi: return propCount(4);
        case C::PetSummonStone: return m_petSummonStone;
        case C::HeartSoul: return m_heartSoul;
        case C::WishCoin: return m_wishCoinCount;
        case C::FriendPoint: return m_friendPoint;
        default: return 0;
    }
}

// Gold and diamonds are read from the record here but from the module's counts in GetMoneyCount,
// so every writer must update both or the two methods disagree.
uint32_t Module_Player::GetCount(int32_t itemId) const {
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemId);
    // An item ID without a configuration row counts as none held; the bag is not asked.
    if (!item) return 0;
    if (item->itemType != items::PropType::Currency) return propCount(itemId);
    switch (item->subType) {
        case 1: return m_roleInfo->coin;
        case 2: return m_roleInfo->diamond;
        case 3: return propCount(3);
        case 4: return propCount(4);
        case 5: return m_petSummonStone;
        case 6: return m_heartSoul;
        case 7: return m_wishCoinCount;
        case 8: return m_friendPoint;
        default: return 0;
    }
}

// An addition of 2500 gives 2500 * 0.0001 = 0.25. The first entry with the ID decides, and null
// entries are passed over.
double Module_Player::GetSkillDamageAddtion(int32_t skillId) const {
    for (const auto& s : m_skills)
        if (s && s->skillId == skillId) return s->addition * 0.0001;
    return 0;
}

float Module_Player::GetExpProgress() const { return GetExpProgress(m_roleInfo->level, m_roleInfo->expr); }

float Module_Player::GetExpProgress(int32_t level, uint32_t exp) {
    return combat::CreatureEXPInfo::GetExpGrogress(level, exp);
}

float Module_Player::GetExpBarProgress() const { return GetExpBarProgress(m_roleInfo->level, m_roleInfo->expr); }

float Module_Player::GetExpBarProgress(int32_t level, uint32_t exp) {
    const int32_t p = combat::CreatureEXPInfo::GetExpGrogressInt(level, exp);
    // The integer division does the rounding: 94 gives 99 / 10 = 9 and so 0.9, while 95 gives 100
    // / 10 = 10, so the bar already looks full from 95 percent on.
    return static_cast<float>((p + 5) / 10) * 0.1f;
}

// --- requests ---

void Module_Player::RequestBuffs() { SendEmpty<net::CsRoleBuffList>(); }
// These purchase requests change no count or balance in advance; that happens in the answer's
// handler, and only when its result is 0.
void Module_Player::SendBuyFatigue() { SendEmpty<net::CsRoleBuyFatigue>(); }
void Module_Player::SendBuyCoin() { SendEmpty<net::CsRoleBuyCoin>(); }
void Module_Player::SendBuySweep() { SendEmpty<net::CsBuyMoppingUp>(); }
void Module_Player::SendExpBuffList() { SendEmpty<net::CsRoleEffectList>(); }

void Module_Player::SendUsePropBag(uint64_t m_itemId, uint16_t m_num) {
    auto p = net::PacketObject::Create<net::CsRoleUseProp>();
    p->itemId = m_itemId;
    p->num = m_num;
    if (auto session = net::Session::instance()) session->Send(p);
}

// The flag is set before the request leaves, so whoever handles the answer can tell a click from
// the same request sent by OnEnterGame. Within this class only PoolReset clears it.
void Module_Player::ClickExpBtn() {
    isClickExpBtn = true;
    SendExpBuffList();
}

// Shared by the purchase answer and the plain fatigue message. The record is written first, so a
// listener that reads roleInfo() sees the new value.
void Module_Player::DispatchFatigue(uint16_t currentFatigue) {
    m_roleInfo->fatigue = currentFatigue;
    DispatchModuleEvent(EventPlayerFatigueChanged, currentFatigue);
}

void Module_Player::OnEnterGame() {
    ModuleOf::OnEnterGame();
    SendExpBuffList();
}

// --- the role's messages ---

void Module_Player::ChangeAvatar(const std::string& avatar) {
    // The old avatar is copied before the overwrite because the event reports it. An unchanged
    // avatar raises no event, so a repeated role message stays quiet.
    const std::string old = m_avatar;
    m_avatar = avatar;
    if (old == m_avatar) return;
    DispatchModuleEvent(EventPlayerAvatarChanged, old, m_roleInfo->roleName);
    DispatchEvent(EventPlayerAvatarChanged, nullptr, true);
}

void Module_Player::_Packet_999(net::ScRoleInfo& p) {
    global::CheckServerNumbers("Module_Player", p);
    // Without a role record the previous role stays as it was, and none of the hooks below run.
    if (!p.role) {
        core::Logger::LogWarning("Module_Player: a role message without its role record");
        return;
    }
    // The record is cloned so that later writes to it do not touch the message's object. It must
    // be replaced before ChangeAvatar runs, because that event carries the role name from
    // m_roleInfo.
    m_roleInfo = p.role->Clone();
    const auto& r = *m_roleInfo;
    m_proto = r.roleProto;
    m_gender = r.gender;
    m_coinCount = r.coin;
    m_gemCount = r.diamond;
    m_wishCoinCount = r.wishCoin;
    m_petSummonStone = r.summonStone;
    m_heartSoul = r.mind;
    m_friendPoint = r.friendShipPoint;
    m_classAvatar = GetClassAvatarName(m_proto);
    Services::unionInfo(r.leagueID != 0);
    ChangeAvatar(r.avatar);
    Services::pvpCondition(r.pvpTimes != 0);
    // Comes last, so the receiver finds the record, the currencies and the avatar already updated.
    Services::onRecvRoleInfo();
}

void Module_Player::_Packet(net::ScRoleMoneyInfo& p) {
    using C = items::CurrencySubType;
    auto& r = *m_roleInfo;
    const auto type = static_cast<C>(p.type);
    int64_t old = 0;
    bool kept = true;
    // Reads the old amount before overwriting it, then writes the record and the module's count
    // together, which keeps GetCount and GetMoneyCount in agreement.
    auto set = [&](uint32_t& record, uint32_t& field) {
        old = record;
        record = field = p.num;
    };
    switch (type) {
        case C::Gold:
            set(r.coin, m_coinCount);
            // Only a rise is passed on: going from 100 to 150 reports 50, while spending reports
            // nothing.
            if (p.num > old) Services::insoulGoldGain(static_cast<uint32_t>(p.num - old));
            break;
        case C::Diamond: set(r.diamond, m_gemCount); break;
        case C::PetSummonStone: set(r.summonStone, m_petSummonStone); break;
        case C::HeartSoul: set(r.mind, m_heartSoul); break;
        case C::WishCoin: set(r.wishCoin, m_wishCoinCount); break;
        case C::FriendPoint: set(r.friendShipPoint, m_friendPoint); break;
        // `old` stays 0 for such a type, so the currency event below carries the full balance as
        // its change.
        default: kept = false; break;
    }
    // The subtraction is done in signed 64 bits because the amounts are unsigned: going from 100
    // to 30 must give -70, not a huge positive number.
    const auto change = static_cast<int32_t>(static_cast<int64_t>(p.num) - old);
    DispatchModuleEvent(EventPlayerCurrencyChanged, type, change);
    // A currency not kept here has no old amount: its whole balance is no gain or spending to report.
    if (kept) Services::virtualCoinChanged(p.type, change);
}

void Module_Player::_Packet(net::ScRoleBuffList& p) {
    // The message holds the whole list, so it replaces the old buffs instead of adding to them.
    m_buffs = p.buffs;
    DispatchModuleEvent(EventPlayerUpdateBuffList);
}

// Replaces the whole list: skills absent from the message are gone afterwards. The module keeps
// copies of its own, since _Packet_999 for ScSkillAddPoint later changes levels in place.
void Module_Player::TakeSkills(const std::vector<std::shared_ptr<net::PSkill>>& skills) {
    for (auto& s : m_skills)
        if (s) s->Destroy();
    std::vector<std::shared_ptr<net::PSkill>> copy;
    net::CopyArray(skills, copy);
    m_skills = std::move(copy);
}

void Module_Player::_Packet_999(net::ScSkillInfo& p) { TakeSkills(p.skills); }
void Module_Player::_Packet_999(net::ScSkillAddtionChange& p) { TakeSkills(p.skills); }

void Module_Player::_Packet_999(net::ScSkillAddPoint& p) {
    // A refused point leaves the list untouched.
    if (p.result != 0) return;
    for (auto& s : m_skills)
        if (s && s->skillId == p.skillId) {
            // Only the level changes; the damage addition arrives separately, with
            // ScSkillAddtionChange.
            s->level = p.curLv;
            return;
        }
    // A skill learned for the first time joins the list when it is a skill of the skill table.
    if (!Services::isSkill(p.skillId)) {
        core::Logger::LogWarning("Module_Player: a learned skill {0} that the skill table lacks", p.skillId);
        return;
    }
    auto skill = net::PacketObject::Create<net::PSkill>();
    skill->skillId = p.skillId;
    skill->level = p.curLv;
    m_skills.push_back(skill);
}

void Module_Player::_Packet(net::ScRoleBulletCount& p) {
    m_bulletCount = p.bulletCount;
    DispatchModuleEvent(EventPlayerUpdateBulletCount);
}

void Module_Player::_Packet(net::ScRoleEnergyInfo& p) {
    m_energy = p.energy;
    m_maxEnergy = p.maxEnergy;
    m_awakeDuration = p.awakeDuration;
    DispatchModuleEvent(EventPlayerUpdateEnergy);
}

// Raises no event, so readers have to ask elementType() when they need it.
void Module_Player::_Packet(net::ScRoleElementType& p) { m_elementType = p.elementType; }

void Module_Player::_Packet(net::ScRoleExprChange& p) {
    // Saved before the overwrite, because the event carries both the old and the new experience.
    const uint32_t old = m_roleInfo->expr;
    m_roleInfo->expr = p.expr;
    DispatchModuleEvent(EventPlayerExpChanged, old, p.expr);
}

void Module_Player::_Packet_999(net::ScRoleLevelUp& p) {
    global::CheckServerNumbers("Module_Player", p);
    // Must be read before the next line overwrites the level; the level-up display and the event
    // both need the old one.
    oldLv = m_roleInfo->level;
    m_roleInfo->level = static_cast<uint8_t>(p.level);
    addPoint = p.attrPoint;
    // The message carries only the points this level-up grants, so they are added to the unspent
    // ones: 3 left plus 5 granted makes 8. addPoint keeps just the 5.
    m_roleInfo->attrPoint = static_cast<uint16_t>(m_roleInfo->attrPoint + p.attrPoint);
    isLevelUp = true;
    DispatchModuleEvent(EventPlayerLevelChanged, oldLv, static_cast<int32_t>(m_roleInfo->level));
    DispatchEvent(EventPlayerLevelChanged, nullptr, true);
}

void Module_Player::_Packet(net::ScRoleNameUpdate& p) {
    if (p.result != 0) return;
    const std::string old = m_roleInfo->roleName;
    m_roleInfo->roleName = p.newName;
    DispatchModuleEvent(EventPlayerNameChanged, old, p.newName);
}

void Module_Player::_Packet(net::ScRoleAvatarChange& p) { ChangeAvatar(p.avatar); }

// --- purchases ---

void Module_Player::PlaySuccess() {
    if (const auto& audio = settings::AudioInLogicInfo::audioConst())
        settings::AudioManager::PlaySound(audio->clickToSucc);
}

void Module_Player::_Packet(net::ScRoleBuyFatigue& p) {
    if (p.result == 0) {
        PlaySuccess();
        Services::fatigueBought();
        DispatchFatigue(p.curFatigue);
        // Only a purchase that happened is announced; a refusal has its toast alone.
        DispatchModuleEvent(EventBuySuccessFatigue);
    }
    // Runs for success too: the result, 0 included, selects the line of the fatigue text table.
    global::Module_Global::ShowMessage(kFatigueText, p.result);
}

void Module_Player::_Packet(net::ScRoleFatigueChange& p) { DispatchFatigue(p.curFatigue); }

void Module_Player::_Packet(net::ScRoleBuyCoin& p) {
    if (p.result == 2) return global::Module_Global::ShowMessage(kShopText, 21);
    // Only 0 is a purchase: an unknown refusal must not overwrite the gold.
    if (p.result != 0) return global::Module_Global::ShowMessage(kCoinText, 4);
    PlaySuccess();
    // The record and the module's count move together, so every reader sees the same gold.
    m_roleInfo->coin = m_coinCount = p.currentCoin;
    // The day's purchases are counted here, one per successful answer, until the next role message
    // replaces the record.
    m_roleInfo->dayBuyCoinTimes = static_cast<uint8_t>(m_roleInfo->dayBuyCoinTimes + 1);
    DispatchModuleEvent(EventBuySuccessCoin);
    global::Module_Global::ShowMessage(kShopText, 7);
}

void Module_Player::_Packet(net::ScBuyMoppingUp& p) {
    // Here the refusal code itself selects the toast, unlike the gold purchase, which maps its
    // codes to fixed texts.
    if (p.result != 0) return global::Module_Global::ShowMessage(kSweepFailText, p.result);
    PlaySuccess();
    m_roleInfo->dayBuySweepTimes = static_cast<uint8_t>(m_roleInfo->dayBuySweepTimes + 1);
    DispatchModuleEvent(EventBuySuccessSweep);
    global::Module_Global::ShowMessage(kSweepText, 8);
}

void Module_Player::_Packet(net::ScRoleUseProp& p) {
    if (p.result == 0) {
        PlaySuccess();
        auto g = global::Module_Global::instance();
        const auto& open = g ? g->currentOpenInfo() : nullptr;
        // Subtypes 2 and 6 get the toast whatever the item type, but subtype 5 only with type 7.
        // With no opened item on record the toast is skipped, yet the event below still goes out.
        if (open &&
            ((open->itemType == items::PropType(7) && open->subType == 5) || open->subType == 6 || open->subType == 2))
            global::Module_Global::ShowMessage(kUseText, 0);
        DispatchModuleEvent(EventUseProp, Message(p.Clone()));
        return;
    }
    // Only the codes 1 to 4 have a toast; any other failure passes silently.
    if (p.result >= 1 && p.result <= 4) global::Module_Global::ShowMessage(kUseText, p.result);
}

// --- experience effects ---

void Module_Player::_Packet(net::ScRoleEffectList& p) {
    // Only the first effect counts. An empty list and a null first entry are treated alike, as
    // having no experience card.
    const auto first = p.effectList.empty() ? nullptr : p.effectList.front();
    isHaveExpCard = first != nullptr;
    if (first) return DispatchModuleEvent(EventHaveExpBuffList, Message(first->Clone()));
    DispatchModuleEvent(EventNoExpBuffList);
}

void Module_Player::_Packet(net::ScRoleEffectLost& p) {
    // The lost-effect texts follow the use-result texts in the same table: effect 1 shows text 5
    // and effect 4 shows text 8. Other IDs show nothing but still clear the flag.
    if (p.effectId >= 1 && p.effectId <= 4) global::Module_Global::ShowMessage(kUseText, 4 + p.effectId);
    isHaveExpCard = false;
    DispatchModuleEvent(EventNoExpBuffList);
}

void Module_Player::_Packet(net::ScItemFightChange& p) {
    const uint32_t old = m_roleInfo->fight;
    // Sent before the record changes, so a listener must take the new value from the event's first
    // argument; roleInfo() still holds the old one at this point.
    DispatchModuleEvent(EventCombatFightChnage, p.fight, old);
    m_roleInfo->fight = p.fight;
}

void Module_Player::PoolReset() {
    // A fresh empty record, never null, for the same reason as in the constructor. Holders of the
    // old pointer keep the old role, so they must fetch roleInfo() again.
    m_roleInfo = net::PacketObject::Create<net::PRoleInfo>();
    m_proto = m_gender = 0;
    m_buffs.clear();
    m_skills.clear();
    // Bullets and maximum energy return to the same starting values as their member initializers,
    // not to 0.
    m_bulletCount = kInitialBullets;
    m_energy = m_awakeDuration = 0;
    m_maxEnergy = kInitialMaxEnergy;
    m_avatar.clear();
    m_classAvatar.clear();
    m_elementType = 0;
    m_coinCount = m_gemCount = m_wishCoinCount = m_petSummonStone = m_heartSoul = m_friendPoint = 0;
    oldLv = 0;
    addPoint = 0;
    isLevelUp = isHaveExpCard = isClickExpBtn = false;
    ModuleOf::PoolReset();
}

}  // namespace player
