#pragma once
// A pet record: the pet's item record, its grade, level, experience, mood points and status from the pet item's
// growth record, and what the pet tables give for them (the grade entry, the skill, buffs, attributes, hints, talk
// and the battle creature). Each setter that changes a value tells the pet module's listeners, with the record.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/records/PropItemInfo.h"
#include "features/pet/PetConfigs.h"
#include "features/records/PetUpGradeInfo.h"

namespace combat {
class CreatureInfo;
class BuffInfo;
}  // namespace combat
namespace net {
struct PItem;
}

namespace pet {

class PetInfo : public std::enable_shared_from_this<PetInfo> {
public:
    static constexpr int32_t kCreatureTemplateID = 999;  // the pet creature template of the creature table

    std::shared_ptr<items::PropItemInfo> CPetInfo;  // may be absent
    std::shared_ptr<net::PItem> Item;               // a private copy of the pet item; none for a catalogue record
    uint64_t ItemID = 0;
    std::shared_ptr<PetUpGradeInfo> upGradeRecord;  // may be absent

    // Grade 1, level 1, idle, no item: a record of the pet table only.
    static std::shared_ptr<PetInfo> Create(const std::shared_ptr<items::PropItemInfo>& config);
    // The record of a pet item; none (logged) when the item type has no item record.
    static std::shared_ptr<PetInfo> Create(const net::PItem& item);
    // Takes the item's ID, a copy of it and, when it has a pet growth record, grade, level, experience, mood points
    // and status through their setters.
    void InitData(const net::PItem& item);

    int32_t ID() const { return CPetInfo ? CPetInfo->ID : 0; }

    int32_t Grade() const { return _grade; }
    // Limited from above by the last grade of the grade table; no lower limit.
    void Grade(int32_t value);
    int32_t Level() const { return _level; }
    void Level(int32_t value);
    uint32_t Exp() const { return _exp; }
    void Exp(uint32_t value);
    uint32_t MoodValue() const { return _moodValue; }
    // Tells the listeners only when the mood level changes.
    void MoodValue(uint32_t value);
    uint8_t Status() const { return _status; }  // 0 idle, 1 fighting, 2 training
    void Status(uint8_t value);

    // The mood of the mood points by the mood table (the highest threshold reached); normal without one.
    EnumPetMood Mood() const { return MoodOf(_moodValue); }
    static EnumPetMood MoodOf(uint32_t moodValue);
    // Grade plus mood: the level of the pet's buffs.
    int32_t AdditiveLevel() const { return _grade + static_cast<int32_t>(Mood()); }
    bool IsTraining() const { return _status == 2; }
    bool IsFighting() const { return _status == 1; }
    bool IsIdle() const { return _status == 0; }

    // The entry of a grade: index rGrade - 1, clamped to the table; none without a table.
    std::shared_ptr<PetUpGradeInfo::UpGradeInfo> GetUpGradeInfo(int32_t rGrade) const;
    // The entry of the current grade.
    std::shared_ptr<PetUpGradeInfo::UpGradeInfo> UpGradeInfo() const { return GetUpGradeInfo(_grade); }
    int32_t GetStar(int32_t rGrade) const;
    int32_t Star() const { return GetStar(_grade); }
    bool IsEvolveMax() const;
    // The skill of a grade entry (the current grade's without one); none, logged, without a skill record or ID.
    std::shared_ptr<PetSkill::Skill> GetSkill(
        const std::shared_ptr<PetUpGradeInfo::UpGradeInfo>& gradeInfo = nullptr) const;
    // The current skill's buffs brought to grade plus mood; the arguments are not read.
    std::vector<std::shared_ptr<combat::BuffInfo>> GetBuff(
        int32_t rStar = 0, const std::shared_ptr<PetUpGradeInfo::UpGradeInfo>& gradeInfo = nullptr) const;
    std::optional<std::vector<int32_t>> GetInitBuff() const;

    // The item's own attributes grown by the level rows up to rLevel and the grade entries up to rGrade; none
    // without level rows.
    std::optional<std::vector<items::ItemAttachAttr>> GetAttribute(int32_t rLevel, int32_t rGrade) const;
    std::optional<std::vector<items::ItemAttachAttr>> Attribute() const { return GetAttribute(_level, _grade); }
    // The level row of a level: index rLevel - 1, clamped; none without rows.
    std::shared_ptr<PetAttributeInfo::PetAttribute> GetUpLevelData(int32_t rLevel) const;
    // Experience of the level as a share of the level's need; 0 without a row or with a need of 0.
    float GetExpSlider() const;
    float GetExpProcess() const { return static_cast<float>(_level) + GetExpSlider(); }

    // Hints for the red dots: enough gold and materials to evolve, food in the bag while below the player's
    // level, fragments and money for the recipe that makes this pet.
    bool CanEvolve() const;
    bool CanFeed() const;
    bool CanCompond() const;
    // An idle word: true with a talk ID at the pet's talk rate; a pet without words does not talk.
    bool Talk(int32_t& oTalkID) const;

    // A fresh copy of the pet creature template with the grade's battle model and state machine; none without a
    // grade entry or template.
    std::shared_ptr<combat::CreatureInfo> BuildCreatureInfo() const;

private:
    void Raise(const char* event);

    int32_t _grade = 1;
    int32_t _level = 1;
    uint32_t _exp = 0;
    uint32_t _moodValue = 0;
    uint8_t _status = 0;
};

}  // namespace pet
