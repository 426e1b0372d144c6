/*
 * Fills item cells from a pet record, passing an empty icon name when the grade entry or its icon
 * is absent.
 */
#include "features/pet/PetCells.h"

#include <string>

#include "features/pet/PetInfo.h"

namespace pet {

namespace {
std::string GradeIcon(const PetInfo& petInfo) {
    auto up = petInfo.UpGradeInfo();
    return up && up->icon ? *up->icon : std::string();
}
}  // namespace

void PetCells::SetPetInfo(const Trans& t, const PetInfo* petInfo) {
    if (!petInfo || !t) return;
    util::ItemCellFunctions::SetPetInfo(t, petInfo->CPetInfo.get(), GradeIcon(*petInfo));
}

void PetCells::SetPetSimpleInfo(const Trans& t, const PetInfo* petInfo) {
    // The quality is read from the item record here, so that record must exist.
    if (!petInfo || !t || !petInfo->CPetInfo) return;
    util::ItemCellFunctions::SetPetSimpleInfo(t, petInfo->CPetInfo->quality, GradeIcon(*petInfo));
}

}  // namespace pet
