#pragma once
// The parts of a pet record the item cells read: the pet's item record and the entry of its
// current grade in the pet's grade table.
#include <cstdint>
#include <memory>

#include "features/items/PropItemInfo.h"
#include "features/pet/PetUpGradeInfo.h"

namespace pet {

class PetInfo {
public:
    std::shared_ptr<items::PropItemInfo> CPetInfo;  // may be absent
    int32_t grade = 1;
    std::shared_ptr<PetUpGradeInfo> upGradeRecord;  // may be absent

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
};

}  // namespace pet
