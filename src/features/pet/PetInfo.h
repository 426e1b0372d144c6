#pragma once
// A pet record: the pet's item record, its grade, level, experience, mood points and status from the pet item's
// growth record, and what the pet tables give for them (the grade entry, the skill, the battle creature).
#include <cstdint>
#include <memory>

#include "features/items/PropItemInfo.h"
#include "features/pet/PetConfigs.h"
#include "features/pet/PetUpGradeInfo.h"

namespace combat {
class CreatureInfo;
}
namespace net {
struct PItem;
}

namespace pet {

class PetInfo {
public:
    static constexpr int32_t kCreatureTemplateID = 999;  // the pet creature template of the creature table

    std::shared_ptr<items::PropItemInfo> CPetInfo;  // may be absent
    std::shared_ptr<net::PItem> Item;               // a private copy of the pet item; none for a catalogue record
    uint64_t ItemID = 0;
    int32_t grade = 1;
    int32_t level = 1;
    uint32_t exp = 0;
    uint32_t moodValue = 0;
    uint8_t status = 0;                             // 0 idle, 1 fighting, 2 training
    std::shared_ptr<PetUpGradeInfo> upGradeRecord;  // may be absent

    // Grade 1, level 1, idle, no item: a record of the pet table only.
    static std::shared_ptr<PetInfo> Create(const std::shared_ptr<items::PropItemInfo>& config);
    // The record of a pet item; none (logged) when the item type has no item record.
    static std::shared_ptr<PetInfo> Create(const net::PItem& item);
    void InitData(const net::PItem& item);

    int32_t ID() const { return CPetInfo ? CPetInfo->ID : 0; }
    bool IsFighting() const { return status == 1; }
    // Grade plus mood: the level of the pet's buffs. The mood table is not read yet, so every pet is of normal mood.
    int32_t AdditiveLevel() const { return grade; }

    // The entry of a grade: index rGrade - 1, clamped to the table; none without a table.
    std::shared_ptr<PetUpGradeInfo::UpGradeInfo> GetUpGradeInfo(int32_t rGrade) const {
        if (!upGradeRecord || upGradeRecord->upGradeInfos.empty()) return nullptr;
        const auto& table = upGradeRecord->upGradeInfos;
        int32_t i = rGrade - 1;
        if (i < 0) i = 0;
        if (i >= static_cast<int32_t>(table.size())) i = static_cast<int32_t>(table.size()) - 1;
        return table[static_cast<std::size_t>(i)];
    }
    // The entry of the current grade.
    std::shared_ptr<PetUpGradeInfo::UpGradeInfo> UpGradeInfo() const { return GetUpGradeInfo(grade); }
    // The skill of a grade entry (the current grade's without one); none, logged, without a skill record or ID.
    std::shared_ptr<PetSkill::Skill> GetSkill(
        const std::shared_ptr<PetUpGradeInfo::UpGradeInfo>& gradeInfo = nullptr) const;
    // A fresh copy of the pet creature template with the grade's battle model and state machine; none without a
    // grade entry or template.
    std::shared_ptr<combat::CreatureInfo> BuildCreatureInfo() const;
};

}  // namespace pet
