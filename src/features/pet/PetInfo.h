#pragma once
// The parts of a pet record the item cells read: the pet's item record and the icon of its
// current grade.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/items/PropItemInfo.h"

namespace pet {

struct PetUpGradeInfo {
    std::string icon;  // sprite in the pet icon atlas
};

class PetInfo {
public:
    std::shared_ptr<items::PropItemInfo> CPetInfo;  // may be absent
    int32_t grade = 1;
    std::vector<std::shared_ptr<PetUpGradeInfo>> upGradeTable;

    // The record of the current grade: index grade - 1, clamped to the table; none when empty.
    std::shared_ptr<PetUpGradeInfo> UpGradeInfo() const {
        if (upGradeTable.empty()) return nullptr;
        int32_t i = grade - 1;
        if (i < 0) i = 0;
        if (i >= static_cast<int32_t>(upGradeTable.size())) i = static_cast<int32_t>(upGradeTable.size()) - 1;
        return upGradeTable[static_cast<std::size_t>(i)];
    }
};

}  // namespace pet
