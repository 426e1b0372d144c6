/*
 * Builds pet records from items or item configs and answers questions about them from the config
 * tables. Create attaches the grade table before InitData runs the item's growth values through
 * the setters, because the Grade setter caps against that table. Setters raise module events on a
 * change, while the query methods work from the current fields at each call and keep no result in
 * the record. The default skill, the evolve cost and the battle creature all come from the current
 * grade's entry, so they move together when the grade changes.
 */
#include "features/pet/PetInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "features/records/ItemConfigs.h"
#include "features/items/Module_Equip.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"

namespace pet {

namespace {

// Index rIndex - 1 of a table, clamped to it; none for an empty table.
template <class T>
std::shared_ptr<T> Clamped(const std::vector<std::shared_ptr<T>>& table, int32_t rIndex) {
    // With five entries, rIndex 0 gives index 0, 3 gives index 2 and 9 gives index 4. The 64-bit
    // arithmetic keeps rIndex - 1 from overflowing at the lowest int32_t.
    if (table.empty()) return nullptr;
    const auto last = static_cast<int64_t>(table.size()) - 1;
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(rIndex) - 1, 0, last);
    return table[static_cast<std::size_t>(i)];
}

// Gives 0 both when the equipment module is absent and when the item is not held, so callers need
// no null checks.
uint32_t HeldCount(int32_t itemTypeId) {
    const auto equip = items::Module_Equip::instance();
    const auto held = equip ? equip->GetProp(itemTypeId) : nullptr;
    return held ? held->num : 0;
}

}  // namespace

std::shared_ptr<PetInfo> PetInfo::Create(const std::shared_ptr<items::PropItemInfo>& config) {
    auto info = std::make_shared<PetInfo>();
    info->CPetInfo = config;
    // The grade table is looked up by the pet's item ID; without a config the record has neither.
    if (config) info->upGradeRecord = boot::ConfigManager::Get<PetUpGradeInfo>(config->ID);
    return info;
}

std::shared_ptr<PetInfo> PetInfo::Create(const net::PItem& item) {
    auto config = boot::ConfigManager::Get<items::PropItemInfo>(item.itemTypeId);
    if (!config) {
        core::Logger::LogError("未能找到宠物{0}的相关配置。请策划检查", item.itemTypeId);
        return nullptr;
    }
    auto info = Create(config);
    info->InitData(item);
    return info;
}

void PetInfo::InitData(const net::PItem& item) {
    ItemID = item.itemId;
    Item = item.Clone();
    const auto& attr = item.growAttr ? item.growAttr->petAttr : nullptr;
    // Without pet growth data the five values stay as they were, so a fresh record remains at
    // grade 1, level 1, although ItemID and Item are already set.
    if (!attr) return;
    Grade(attr->grade);
    Level(attr->level);
    Exp(attr->exp);
    MoodValue(attr->moodValue);
    Status(attr->status);
}

void PetInfo::Raise(const char* event) {
    // A record still being built (no owner yet) has no listeners to tell.
    const auto self = weak_from_this().lock();
    // Holding self as a shared pointer keeps the record alive during the dispatch.
    const auto module = Module_Pet::instance();
    if (self && module) module->DispatchModuleEvent(event, self);
}

void PetInfo::Grade(int32_t value) {
    // The cap comes before the comparison: if the last entry's level is 5 and the grade is 5,
    // setting 7 becomes 5 and raises nothing.
    if (upGradeRecord && !upGradeRecord->upGradeInfos.empty() && upGradeRecord->upGradeInfos.back())
        value = std::min(value, upGradeRecord->upGradeInfos.back()->level);
    if (value == _grade) return;
    _grade = value;
    Raise(Module_Pet::PetGradeChange);
}

void PetInfo::Level(int32_t value) {
    if (value == _level) return;
    _level = value;
    Raise(Module_Pet::LevelChange);
}

void PetInfo::Exp(uint32_t value) {
    if (value == _exp) return;
    _exp = value;
    Raise(Module_Pet::ExpChange);
}

void PetInfo::MoodValue(uint32_t value) {
    // The mood is derived from the points, so it must be read before they are overwritten. With
    // thresholds 0 and 50, going from 10 to 40 is silent and going from 40 to 60 raises the event.
    const auto before = Mood();
    _moodValue = value;
    if (Mood() != before) Raise(Module_Pet::MoodChange);
}

void PetInfo::Status(uint8_t value) {
    if (value == _status) return;
    _status = value;
    Raise(Module_Pet::PetStatusChange);
}

EnumPetMood PetInfo::MoodOf(uint32_t moodValue) {
    auto moods = boot::ConfigManager::GetAll<PetMood>();
    std::erase(moods, nullptr);
    // Highest threshold first, so the first match is the best one: with thresholds 0, 50 and 80,
    // 60 points skip 80 and stop at 50. Entries with equal thresholds keep their table order.
    std::stable_sort(moods.begin(), moods.end(),
                     [](const auto& a, const auto& b) { return a->moodValue > b->moodValue; });
    for (const auto& m : moods)
        if (static_cast<int64_t>(m->moodValue) <= static_cast<int64_t>(moodValue)) return m->mood;
    return EnumPetMood::Normal;
}

std::shared_ptr<PetUpGradeInfo::UpGradeInfo> PetInfo::GetUpGradeInfo(int32_t rGrade) const {
    return upGradeRecord ? Clamped(upGradeRecord->upGradeInfos, rGrade) : nullptr;
}

int32_t PetInfo::GetStar(int32_t rGrade) const {
    const auto entry = GetUpGradeInfo(rGrade);
    return entry ? entry->star : 0;
}

bool PetInfo::IsEvolveMax() const {
    // Without a last entry there is no known maximum, so the answer is false; CanEvolve must still
    // check the entry and its cost.
    if (!upGradeRecord || upGradeRecord->upGradeInfos.empty() || !upGradeRecord->upGradeInfos.back()) return false;
    return _grade == upGradeRecord->upGradeInfos.back()->level;
}

std::string PetSkill::Skill::GetDesc(int32_t rLevel) const {
    std::string desc;
    if (!buffs) return desc;
    for (const int32_t id : *buffs) {
        const auto buff = boot::ConfigManager::Get<combat::BuffInfo>(id);
        if (!buff) {
            core::Logger::LogError("请检查配置 宠物技能ID：{0} 中的buff{1}未在BuffInfo配置表中。", skillID, id);
            continue;
        }
        desc += buff->BuffDesc(rLevel);
    }
    return desc;
}

std::shared_ptr<PetSkill::Skill> PetInfo::GetSkill(
    const std::shared_ptr<PetUpGradeInfo::UpGradeInfo>& gradeInfo) const {
    // A null argument selects the current grade's entry.
    const auto entry = gradeInfo ? gradeInfo : UpGradeInfo();
    const auto record = boot::ConfigManager::Get<PetSkill>(ID());
    if (!record) {
        core::Logger::LogError("该宠物没有配置技能。宠物ID = {0}", ID());
        return nullptr;
    }
    // Without a grade entry the search goes on with ID 0, which is logged if the record has no
    // such skill.
    const int32_t skillID = entry ? entry->skillID : 0;
    auto skill = record->GetSkill(skillID);
    if (!skill) core::Logger::LogError("无效的技能ID，请检查配置。ID = {0}", skillID);
    return skill;
}

std::vector<std::shared_ptr<combat::BuffInfo>> PetInfo::GetBuff(
    int32_t, const std::shared_ptr<PetUpGradeInfo::UpGradeInfo>&) const {
    std::vector<std::shared_ptr<combat::BuffInfo>> result;
    const auto skill = GetSkill();
    if (!skill || !skill->buffs) return result;
    for (const int32_t id : *skill->buffs) {
        const auto buff = boot::ConfigManager::Get<combat::BuffInfo>(id);
        if (!buff) continue;
        // Grade 3 with mood Happy (2) gives level 5.
        buff->CalcLevel(AdditiveLevel());
        result.push_back(buff);
    }
    return result;
}

std::optional<std::vector<int32_t>> PetInfo::GetInitBuff() const {
    const auto skill = GetSkill();
    return skill ? skill->initBuffs : std::nullopt;
}

std::optional<std::vector<items::ItemAttachAttr>> PetInfo::GetAttribute(int32_t rLevel, int32_t rGrade) const {
    const auto levels = boot::ConfigManager::Get<PetAttributeInfo>(ID());
    // No level table gives nullopt, while a pet item without attributes gives an empty list
    // further down.
    if (!levels || !levels->PetAttributes) return std::nullopt;
    // These pointers refer into the tables, which levels and upGradeRecord keep alive until the
    // sums are done.
    std::vector<const items::ItemAttachAttr*> growth;
    for (const auto& row : *levels->PetAttributes) {
        if (!row) continue;
        // Stopping here relies on the rows being in ascending level order; a lower row after a
        // higher one would be missed. The grade loop below depends on the same order.
        if (row->level > rLevel) break;
        if (row->attributes)
            for (const auto& a : *row->attributes) growth.push_back(&a);
    }
    if (upGradeRecord)
        for (const auto& entry : upGradeRecord->upGradeInfos) {
            if (!entry) continue;
            if (entry->level > rGrade) break;
            if (entry->attributes)
                for (const auto& a : *entry->attributes) growth.push_back(&a);
        }
    std::vector<items::ItemAttachAttr> result;
    if (!CPetInfo || !CPetInfo->attributes) return result;
    for (const auto& base : *CPetInfo->attributes) {
        auto sum = std::make_shared<items::ItemAttachAttr>(base);
        // Only attributes of type 1 grow. Each growth is worked out from the base value, not the
        // running sum, so the rows do not compound.
        if (base.type == 1)
            for (const auto* g : growth)
                if (const auto grown = base.CalcGrow(g)) items::ItemAttachAttr::Add(sum, grown.get());
        result.push_back(*sum);
    }
    return result;
}

std::shared_ptr<PetAttributeInfo::PetAttribute> PetInfo::GetUpLevelData(int32_t rLevel) const {
    const auto levels = boot::ConfigManager::Get<PetAttributeInfo>(ID());
    return levels && levels->PetAttributes ? Clamped(*levels->PetAttributes, rLevel) : nullptr;
}

// With 30 experience and a need of 120 this gives 0.25, and GetExpProcess at level 4 gives 4.25.
// The share is not capped, so experience above the need gives more than 1.
float PetInfo::GetExpSlider() const {
    const auto row = GetUpLevelData(_level);
    if (!row || row->exp == 0) return 0.0f;  // a row without a need has nothing to fill
    return static_cast<float>(_exp) / static_cast<float>(row->exp);
}

bool PetInfo::CanEvolve() const {
    if (IsEvolveMax()) return false;
    const auto entry = UpGradeInfo();
    const auto cost = entry ? entry->upgradeCost : nullptr;
    if (!cost) return false;
    const auto player = player::Module_Player::instance();
    if (!player || static_cast<int64_t>(player->coinCount()) < static_cast<int64_t>(cost->gold)) return false;
    // A cost that lists no materials counts as not evolvable, even when the gold is there.
    if (!cost->items || cost->items->empty()) return false;
    for (const auto& pair : *cost->items)
        if (static_cast<int64_t>(HeldCount(pair.itemId)) < static_cast<int64_t>(pair.count)) return false;
    return true;
}

bool PetInfo::CanFeed() const {
    const auto player = player::Module_Player::instance();
    // A pet at the player's level or above cannot be fed, whatever food is held.
    if (!player || _level >= player->level()) return false;
    const auto foods = boot::ConfigManager::FindAll<items::PropItemInfo>(
        [](const items::PropItemInfo& p) { return p.itemType == items::PropType::PetFood && p.subType == 1; });
    for (const auto& food : foods)
        if (food && HeldCount(food->ID) > 0) return true;
    return false;
}

bool PetInfo::CanCompond() const {
    const int32_t id = ID();
    // Looks for a recipe with this pet among its results; only the one Find returns is checked
    // against the bag and the money.
    const auto recipe = boot::ConfigManager::Find<items::Compound>([id](const items::Compound& c) {
        return c.items && std::any_of(c.items->begin(), c.items->end(), [id](const auto& p) { return p.itemId == id; });
    });
    if (!recipe) return false;
    const auto player = player::Module_Player::instance();
    if (!player) return false;
    return static_cast<int64_t>(HeldCount(recipe->sourceTypeId)) >= recipe->sourceNum &&
           static_cast<int64_t>(player->coinCount()) >= recipe->coin &&
           static_cast<int64_t>(player->gemCount()) >= recipe->diamond;
}

bool PetInfo::Talk(int32_t& oTalkID) const {
    oTalkID = 0;
    const auto config = boot::ConfigManager::Get<ConfigPetInfo>(ID());
    if (!config || !config->Words || config->Words->empty()) return false;
    constexpr int kSteps = 1000000;
    const float draw = static_cast<float>(core::Platform::randomRange(0, kSteps)) / static_cast<float>(kSteps);
    // The strict comparison means a rate of 0 never talks. At a rate of 0.25, a draw of 0.2 talks
    // and a draw of 0.25 does not.
    if (!(draw < config->TalkRate)) return false;
    const auto& words = *config->Words;
    const int pick = core::Platform::randomRange(0, static_cast<int>(words.size()));
    // The clamp keeps the index within the list whatever the draw returns; the list is known not
    // to be empty here.
    oTalkID = words[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(words.size()) - 1))];
    return true;
}

std::shared_ptr<combat::CreatureInfo> PetInfo::BuildCreatureInfo() const {
    const auto entry = UpGradeInfo();
    if (!entry) return nullptr;
    const auto base = boot::ConfigManager::Get<combat::CreatureInfo>(kCreatureTemplateID);
    if (!base) return nullptr;
    // The changes below go into a copy, so the shared template keeps its own ID, models and
    // weapons.
    auto copy = std::make_shared<combat::CreatureInfo>(*base);
    copy->ID = ID();
    copy->models = std::vector<std::string>{entry->fightMode.value_or("")};
    copy->gender = 0;
    // The grade's state machine travels in the weapon ID, which PetAssets later passes to the
    // weapon asset builder.
    copy->weaponID = entry->stateMachine;
    copy->weaponItemID = 0;
    copy->offWeaponID = -1;
    copy->offWeaponItemID = 0;
    copy->colliderSize = {};
    copy->hitColliderSize = {};
    return copy;
}

}  // namespace pet
