#include "features/pet/PetInfo.h"

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "core/Logger.h"
#include "net/messages/Records.h"

namespace pet {

std::shared_ptr<PetInfo> PetInfo::Create(const std::shared_ptr<items::PropItemInfo>& config) {
    auto info = std::make_shared<PetInfo>();
    info->CPetInfo = config;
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
    if (!attr) return;
    grade = attr->grade;
    level = attr->level;
    exp = attr->exp;
    moodValue = attr->moodValue;
    status = attr->status;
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
    const auto entry = gradeInfo ? gradeInfo : UpGradeInfo();
    const auto record = boot::ConfigManager::Get<PetSkill>(ID());
    if (!record) {
        core::Logger::LogError("该宠物没有配置技能。宠物ID = {0}", ID());
        return nullptr;
    }
    const int32_t skillID = entry ? entry->skillID : 0;
    auto skill = record->GetSkill(skillID);
    if (!skill) core::Logger::LogError("无效的技能ID，请检查配置。ID = {0}", skillID);
    return skill;
}

std::shared_ptr<combat::CreatureInfo> PetInfo::BuildCreatureInfo() const {
    const auto entry = UpGradeInfo();
    if (!entry) return nullptr;
    const auto base = boot::ConfigManager::Get<combat::CreatureInfo>(kCreatureTemplateID);
    if (!base) return nullptr;
    auto copy = std::make_shared<combat::CreatureInfo>(*base);
    copy->ID = ID();
    copy->models = std::vector<std::string>{entry->fightMode.value_or("")};
    copy->gender = 0;
    copy->weaponID = entry->stateMachine;
    copy->weaponItemID = 0;
    copy->offWeaponID = -1;
    copy->offWeaponItemID = 0;
    copy->colliderSize = {};
    copy->hitColliderSize = {};
    return copy;
}

}  // namespace pet
