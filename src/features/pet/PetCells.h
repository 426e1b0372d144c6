#pragma once
// The item cells of a pet record: its item record's cell with the grade's icon, or the quality and icon alone.
#include "features/items/ItemCells.h"

namespace pet {

class PetInfo;

struct PetCells {
    using Trans = util::ItemCellFunctions::Trans;
    static void SetPetInfo(const Trans& t, const PetInfo* petInfo);
    static void SetPetSimpleInfo(const Trans& t, const PetInfo* petInfo);
};

}  // namespace pet
