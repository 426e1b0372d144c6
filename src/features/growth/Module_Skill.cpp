/*
 * Holds the player's skills as the server last reported them, joins them with the skill, level and
 * state configs, and previews skill damage. ScSkillInfo starts it all: its clone is stored,
 * OnGetAllSkillData builds the skill lists, and OnAddDataToSkillStateDic builds the state lookups
 * from those lists, so the two must run in that order. A level-up reply changes the level in place
 * and rebuilds only the lookups. The damage preview starts from the state rows kept for the worn
 * weapon and follows flying effects through Hit and Subs, which call each other.
 */
#include "features/growth/Module_Skill.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/WeaponAttribute.h"
#include "combat/action/FlyingEffectInfo.h"
#include "core/Logger.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "features/growth/GrowthParts.h"

namespace growth {

namespace {

using FlyingEffect = action::StateMachineInfo::FlyingEffect;
using Damage = std::array<double, 2>;

// Flying effects that lead back to themselves are cut here rather than followed for ever.
constexpr int32_t kMaxEffectDepth = 16;

void Add(Damage& to, const Damage& d) {
    to[0] += d[0];
    to[1] += d[1];
}

// Slot 1 gathers the damage of execution attacks and slot 0 that of all others, and the two stay
// apart up to the final result. A box with a normal attack of 30 and one with an execution attack
// of 50 give {30, 50}.
void AddBox(Damage& to, const action::StateMachineInfo::AttackBox& box) {
    if (box.isEmpty()) return;
    const auto info = boot::ConfigManager::Get<action::AttackInfo>(box.attackInfo);
    if (!info) return;  // a box naming no attack counts nothing
    to[info->execution ? 1 : 0] += info->damage;
}

template <class Sections>
void AddBoxes(Damage& to, const Sections& sections) {
    for (const auto& s : sections) AddBox(to, s.attackBox);
}

void Toast(int32_t index) {
    global::Module_Global::ShowMessage(boot::ConfigText::GetDefalutString(Module_Skill::kSkillText, index));
}

void PlaySuccess() { settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc); }

// The worn weapon's item record and weapon config; either may be none.
struct Worn {
    std::shared_ptr<items::PropItemInfo> item;
    std::shared_ptr<action::WeaponAttribute> attribute;
};
// Both records are looked up by the weapon's item type id, and either lookup may fail on its own,
// so callers test both fields.
Worn WornWeapon() {
    Worn w;
    auto bag = items::Module_Equip::instance();
    const auto& weapon = bag ? bag->weapon() : nullptr;
    if (!weapon) return w;
    w.item = boot::ConfigManager::Get<items::PropItemInfo>(weapon->itemTypeId);
    w.attribute = boot::ConfigManager::Get<action::WeaponAttribute>(weapon->itemTypeId);
    return w;
}

// Gives 0 without a player module; CanAdd then accepts only levels that cost no gold.
int64_t RoleGold() {
    auto p = player::Module_Player::instance();
    return p ? static_cast<int64_t>(p->coinCount()) : 0;
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Skill::PacketHandlers() {
    using M = Module_Skill;
    using core::PacketHandlerTable;
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSkillInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSkillPointChange&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSkillBuyPoint&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSkillAddPoint&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet",
                                       static_cast<void (M::*)(net::ScSkillPointRemainTimes&)>(&M::_Packet))};
}

// Counts down locally from the last message instead of asking the server. With 300 received at
// 50.0 s and the clock at 62.7 s, 12 whole seconds have passed and 288 remain. The result is not
// clamped and turns negative once the time has run out.
int32_t Module_Skill::remainTime() const {
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(m_remainTime & 0xFFFFFFFFu));
    const auto passed = static_cast<int32_t>(engine::Time::realtimeSinceStartup() - m_recevieTime);
    return low - passed;
}

void Module_Skill::SendSkillInfo() { net::Session::instance()->Send(net::PacketObject::Create<net::CsSkillInfo>()); }

void Module_Skill::SendBuySkillPoint() {
    net::Session::instance()->Send(net::PacketObject::Create<net::CsSkillBuyPoint>());
}

void Module_Skill::SendUpSkillLv(uint16_t id) {
    auto m = net::PacketObject::Create<net::CsSkillAddPoint>();
    m->skillId = id;
    net::Session::instance()->Send(m);
}

// Without data this asks the server and dispatches nothing now; the ScSkillInfo handler dispatches
// the same event when the reply arrives.
void Module_Skill::UpdateSkillPanel() {
    if (!m_skillInfo) return SendSkillInfo();
    DispatchModuleEvent(EventUpdateSkillPanel);
}

// -1 means that no skill usable with the worn weapon owns this state. It differs from 0, the level
// of an owned skill that has not been learnt.
int32_t Module_Skill::GetStateLevel(int32_t state) const {
    const auto it = m_skillStateLevelDic.find(state);
    return it == m_skillStateLevelDic.end() ? -1 : it->second;
}
int32_t Module_Skill::GetStateLevel(const std::string& state) const {
    // The name goes through the same NameToID that built the dictionary keys, so both overloads
    // find the same entry.
    return GetStateLevel(action::CreatureStateInfo::NameToID(state));
}
int32_t Module_Skill::GetStateSkill(int32_t state) const {
    const auto it = m_stateToSkill.find(state);
    return it == m_stateToSkill.end() ? -1 : it->second;
}
int32_t Module_Skill::GetStateSkill(const std::string& state) const {
    return GetStateSkill(action::CreatureStateInfo::NameToID(state));
}

std::shared_ptr<SkillInfo> Module_Skill::GetSkillInfoByID(int32_t id) {
    return boot::ConfigManager::Get<SkillInfo>(id);
}

// Level 0 alone does not make a skill locked: its unLockLv must be at least 1 too. Incomplete data
// counts as not locked.
bool Module_Skill::GetIsCurrentLock(const SkillData& info) {
    return info.skillInfo && info.pskill && info.skillInfo->unLockLv >= 1 && info.pskill->level == 0;
}

// Searches only the rows gathered for the player's own skills, so a skill the player lacks gives
// null even if the config has rows for it.
std::shared_ptr<UpSkillInfo> Module_Skill::LevelRow(int32_t skillId, int32_t level) const {
    for (const auto& r : m_skillLevelInfo)
        if (r && r->skillId == skillId && r->skillLevel == level) return r;
    return nullptr;
}

// True as soon as one skill in the list can be raised with the present role level, gold and skill
// points. Before the first ScSkillInfo the answer is false.
bool Module_Skill::CanAdd(const std::vector<SkillDataPtr>& list) const {
    if (!m_skillInfo) return false;
    const int32_t roleLevel = RoleLevel();
    const int64_t gold = RoleGold();
    for (const auto& s : list) {
        if (!s || !s->skillInfo || !s->pskill) continue;
        const bool locked = GetIsCurrentLock(*s);
        // A locked skill is treated as level 1 and judged by the row of level 1, the one it would
        // gain. A skill at level 3 is judged by the row of level 4.
        const int32_t lv = locked ? 1 : s->pskill->level;
        const auto cur = LevelRow(s->pskill->skillId, lv);
        const auto next = LevelRow(s->pskill->skillId, lv + 1);
        // A skill at its highest level has no next row and drops out here. A locked skill also
        // needs a row for level 2, though its price comes from level 1.
        if (!cur || !next) continue;
        const auto& row = locked ? cur : next;
        // Both the level row and the skill itself can demand a role level, and both must be met. A
        // negative expendGold means that no gold is asked.
        if (roleLevel >= row->needLv && roleLevel >= s->skillInfo->unLockLv &&
            (row->expendGold < 0 || gold >= static_cast<int64_t>(row->expendGold)) &&
            static_cast<int32_t>(m_skillInfo->skillPoint) >= row->expendSp)
            return true;
    }
    return false;
}

bool Module_Skill::GetCurrentTypeState(SkillType type) const {
    const auto it = m_skillsDic.find(type);
    return it != m_skillsDic.end() && CanAdd(it->second);
}

bool Module_Skill::GetCanAddSkill() const { return CanAdd(m_allSkillDatas); }

// Sums the attack boxes of all states of the skill, with the flying effects they launch, then
// scales the sum by skill level and role bonus. Returns zeros without a worn weapon, its records
// or a matching state row.
Damage Module_Skill::GetCurrentSkillDamge(int32_t skillId, int32_t level) const {
    Damage result{0.0, 0.0};
    const auto worn = WornWeapon();
    if (!worn.attribute || !worn.item) return result;  // no worn weapon: nothing to preview
    std::shared_ptr<action::SkillToStateInfo> row;
    // The first row that fits the weapon's element, or has element 0 for any element, wins. The
    // rows come from OnAddDataToSkillStateDic, so they are already limited to the player's class
    // and weapon type.
    for (const auto& r : m_currentSkillStates)
        if (r && r->skillId == skillId && (r->elmentType == worn.attribute->elementType || r->elmentType == 0)) {
            row = r;
            break;
        }
    if (!row || !row->stateNames || row->stateNames->empty()) return result;
    const int32_t weaponSubType = worn.item->subType;
    Damage sum{0.0, 0.0};
    for (const auto& name : *row->stateNames) {
        const auto detail =
            action::StateOverrideInfo::GetOverrideState(weaponSubType, action::CreatureStateInfo::NameToID(name), level,
                                                        true);
        if (!detail) continue;
        if (detail->sections) AddBoxes(sum, *detail->sections);
        if (!detail->flyingEffects) continue;
        for (const auto& fe : *detail->flyingEffects) {
            const auto fi = boot::ConfigManager::Get<action::FlyingEffectInfo>(fe.effect);
            if (!fi) continue;
            // A hit effect that also stands among the sub effects with a start frame of 0 or more
            // is not added here, because Subs below walks every sub effect and would count it a
            // second time.
            if (!fi->hitEffect.isEmpty()) {
                FlyingEffect m = FlyingEffect::empty();
                if (!fi->subEffects.empty()) {
                    const auto match =
                        std::find_if(fi->subEffects.begin(), fi->subEffects.end(),
                                     [&](const FlyingEffect& e) { return e.effect == fi->hitEffect.effect; });
                    m = match != fi->subEffects.end() ? *match : FlyingEffect{};
                }
                if (m.startFrame < 0) Add(sum, Hit(fi->hitEffect, 1));
            }
            // The depth starts at 1 because the effect launched by the state is itself the first
            // level.
            if (!fi->subEffects.empty()) Add(sum, Subs(fi->subEffects, 1));
            AddBoxes(sum, fi->sections);
        }
    }
    const double damageMul = UpSkillInfo::GetOverrideDamage(skillId, level, true);
    auto p = player::Module_Player::instance();
    const double addition = p ? p->GetSkillDamageAddtion(skillId) : 0.0;
    // The bonus raises only the level's share, not the base damage. With damageMul 0.5 and
    // addition 0.2 the factor is 0.5 * 1.2 + 1 = 1.6, so a sum of 100 becomes 160; with damageMul
    // 0 it stays 100 whatever the bonus.
    const double mul = damageMul * (addition + 1.0) + 1.0;
    result[0] = sum[0] * mul;
    result[1] = sum[1] * mul;
    return result;
}

Damage Module_Skill::HitEffectDamage(const FlyingEffect& hitEffect) const { return Hit(hitEffect, 0); }
Damage Module_Skill::SubEffectDamage(const std::vector<FlyingEffect>& subEffects) const { return Subs(subEffects, 0); }

// Adds what the effect triggers on hit, its own attack boxes and its sub effects. Each step down
// passes depth + 1, through Subs as well, so a loop across both methods is also cut.
Damage Module_Skill::Hit(const FlyingEffect& h, int32_t depth) const {
    Damage d{0.0, 0.0};
    if (h.isEmpty()) return d;
    const auto fi = boot::ConfigManager::Get<action::FlyingEffectInfo>(h.effect);
    if (!fi) return d;
    // Tested after the lookups, so a chain that simply ends is not logged. An effect whose
    // hitEffect names itself, entered at depth 0, has its boxes counted 16 times (depths 0 to 15)
    // before the cut.
    if (depth >= kMaxEffectDepth) {
        core::Logger::LogError("Module_Skill: flying effect {0} leads back to itself; its hits are cut", h.effect);
        return d;
    }
    Add(d, Hit(fi->hitEffect, depth + 1));
    AddBoxes(d, fi->sections);
    if (!fi->subEffects.empty()) Add(d, Subs(fi->subEffects, depth + 1));
    return d;
}

// Unlike the top level of GetCurrentSkillDamge, this adds the hit effect and the sub effects of
// each entry without comparing them. Entries with no config are skipped, and the rest still count.
Damage Module_Skill::Subs(const std::vector<FlyingEffect>& list, int32_t depth) const {
    Damage d{0.0, 0.0};
    if (depth >= kMaxEffectDepth) {
        core::Logger::LogError("Module_Skill: flying sub effects nest deeper than {0}; cut", kMaxEffectDepth);
        return d;
    }
    for (const auto& e : list) {
        const auto fi = boot::ConfigManager::Get<action::FlyingEffectInfo>(e.effect);
        if (!fi) continue;
        if (!fi->hitEffect.isEmpty()) Add(d, Hit(fi->hitEffect, depth + 1));
        AddBoxes(d, fi->sections);
        if (!fi->subEffects.empty()) Add(d, Subs(fi->subEffects, depth + 1));
    }
    return d;
}

void Module_Skill::OnGetAllSkillData() {
    // Leaving before the clears keeps the earlier lists when there are no skills or no level rows
    // to build from.
    if (!m_skillInfo || m_skillInfo->skills.empty()) return;
    const auto rows = boot::ConfigManager::GetAll<UpSkillInfo>();
    if (rows.empty()) return;
    m_skillLevelInfo.clear();
    m_allSkillDatas.clear();
    m_skillsDic.clear();
    for (const auto& p : m_skillInfo->skills) {
        if (!p) continue;
        auto info = GetSkillInfoByID(p->skillId);
        // A skill without a config record is left out of all lists, so later code can rely on
        // skillInfo and pskill being set in every entry.
        if (!info) continue;
        // The same object goes into the full list and the list of its type, so a level written
        // through one is seen through the other.
        auto data = std::make_shared<SkillData>(info, p);
        m_allSkillDatas.push_back(data);
        m_skillsDic[static_cast<SkillType>(info->skillType)].push_back(data);
        // Keeps just the level rows of the player's skills, which shortens each later search in
        // LevelRow.
        for (const auto& r : rows)
            if (r && r->skillId == p->skillId) m_skillLevelInfo.push_back(r);
    }
    // Orders each type's list by skillPosition; skills with equal positions have no fixed order
    // between them.
    for (auto& [type, list] : m_skillsDic)
        std::sort(list.begin(), list.end(), [](const SkillDataPtr& a, const SkillDataPtr& b) {
            return a->skillInfo->skillPosition < b->skillInfo->skillPosition;
        });
}

// Rebuilds the state rows and both state lookups for the worn weapon. It reads m_allSkillDatas, so
// that list must be up to date first. Without a weapon everything ends up empty and the state
// lookups answer -1.
void Module_Skill::OnAddDataToSkillStateDic() {
    m_currentSkillStates.clear();
    const auto worn = WornWeapon();
    auto p = player::Module_Player::instance();
    const int32_t proto = p ? p->proto() : 0;
    if (worn.item && worn.attribute)
        for (const auto& r : boot::ConfigManager::GetAll<action::SkillToStateInfo>()) {
            if (!r) continue;
            const auto info = GetSkillInfoByID(r->skillId);
            if (!info || info->protoId != proto || !info->ServesWeapon(worn.item->subType)) continue;
            // A row with element 0 serves weapons of any element; other rows must match the worn
            // weapon's element.
            if (r->elmentType != worn.attribute->elementType && r->elmentType != 0) continue;
            m_currentSkillStates.push_back(r);
        }
    m_skillStateLevelDic.clear();
    m_stateToSkill.clear();
    for (const auto& r : m_currentSkillStates) {
        // A row needs both lists: if either is missing, none of its states enter the lookups.
        if (!r->stateNames || !r->addStates) continue;
        std::vector<std::string> names = *r->stateNames;
        names.insert(names.end(), r->addStates->begin(), r->addStates->end());
        for (const auto& name : names) {
            const int32_t id = action::CreatureStateInfo::NameToID(name);
            // The first row to claim a state keeps it. A later claim is logged and ignored, so the
            // order of the config rows decides.
            if (m_skillStateLevelDic.count(id)) {
                core::Logger::LogError("config_skillToState have same state={0} in different skillID", name);
                continue;
            }
            // Only skills the server has reported can lend a level to a state; for any other skill
            // the state stays unmapped.
            const auto owned = std::find_if(m_allSkillDatas.begin(), m_allSkillDatas.end(),
                                            [&](const SkillDataPtr& s) { return s->pskill->skillId == r->skillId; });
            if (owned == m_allSkillDatas.end()) {
                core::Logger::LogError("can not Find id=={0} in config_upskillInfo ,please check out config_skillInfo",
                                       r->skillId);
                continue;
            }
            // This is a copy of the level, not a link to the skill, so the method must run again
            // after each level change.
            m_skillStateLevelDic[id] = (*owned)->pskill->level;
            m_stateToSkill[id] = r->skillId;
        }
    }
}

void Module_Skill::_Packet(net::ScSkillInfo& p) {
    // The module keeps its own copy because later replies write skill points, purchase counts and
    // levels into it.
    m_skillInfo = p.Clone();
    OnGetAllSkillData();
    OnAddDataToSkillStateDic();
    DispatchModuleEvent(EventUpdateSkillPanel);
}

void Module_Skill::_Packet(net::ScSkillPointChange& p) {
    // Without the base data there is nothing to update, so the change is dropped and no event goes
    // out.
    if (!m_skillInfo) return;
    m_skillInfo->skillPoint = p.curSkillPoint;
    DispatchModuleEvent(EventUpdateSkillPoint);
}

void Module_Skill::_Packet(net::ScSkillBuyPoint& p) {
    switch (p.result) {
        case 0:
            PlaySuccess();
            Toast(19);
            // The sound and the toast come even without skill data, but the counts and events need
            // it.
            if (!m_skillInfo) return;
            m_skillInfo->buyTimes = p.times;
            m_skillInfo->skillPoint = p.curSkillPoint;
            DispatchModuleEvent(EventBuySkillPointSuccess);
            DispatchModuleEvent(EventUpdateSkillPoint);
            return;
        case 1: return Toast(20);
        case 2: return Toast(21);
        default: return;
    }
}

void Module_Skill::_Packet(net::ScSkillAddPoint& p) {
    switch (p.result) {
        case 0: {
            const auto found = std::find_if(m_allSkillDatas.begin(), m_allSkillDatas.end(),
                                            [&](const SkillDataPtr& s) { return s->pskill->skillId == p.skillId; });
            if (found == m_allSkillDatas.end()) {
                // An unlisted skill is logged only if the config knows it; an id unknown to both
                // is ignored without a word. Either way nothing changes and no event goes out.
                if (GetSkillInfoByID(p.skillId))
                    core::Logger::LogError("uplevel a no exist skill,skillid={0}", p.skillId);
                return;
            }
            (*found)->pskill->level = p.curLv;
            if (m_skillInfo) m_skillInfo->skillPoint = p.curSkillPoint;
            // The lookups hold copied levels, so they must be rebuilt before the event; otherwise
            // listeners would still read the old level from GetStateLevel.
            OnAddDataToSkillStateDic();
            DispatchModuleEvent(EventUpdateSkillUp);
            return;
        }
        case 1: return Toast(23);
        case 2: return Toast(24);
        case 3: return Toast(25);
        case 4: return Toast(26);
        default: return;
    }
}

void Module_Skill::_Packet(net::ScSkillPointRemainTimes& p) {
    // A zero is ignored, so the earlier countdown and its start time stay in force.
    if (p.remainTimes == 0) return;
    // The value and its arrival time belong together: remainTime subtracts the time passed since
    // this moment.
    m_recevieTime = engine::Time::realtimeSinceStartup();
    m_remainTime = p.remainTimes;
}

// Drops all skill data but leaves the countdown fields alone, so they survive OnGameDataReset and
// are zeroed only in PoolReset.
void Module_Skill::Clear() {
    m_skillInfo.reset();
    m_skillsDic.clear();
    currentClickSkill.reset();
    currentSkillType = SkillType::None;
    m_skillLevelInfo.clear();
    m_skillStateLevelDic.clear();
    m_stateToSkill.clear();
    m_currentSkillStates.clear();
    reliveSkillId = 0;
    m_allSkillDatas.clear();
}

void Module_Skill::OnGameDataReset() {
    core::ModuleOf<Module_Skill>::OnGameDataReset();
    Clear();
}

void Module_Skill::PoolReset() {
    core::ModuleOf<Module_Skill>::PoolReset();
    Clear();
    m_remainTime = 0;
    m_recevieTime = 0;
}

}  // namespace growth
