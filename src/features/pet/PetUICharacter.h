#pragma once
// The view of the pet model in a pet window: while the window shows, the level's main camera draws and, in the
// home, the pet stands alone under the start position (a pending model load is dropped first); when it hides,
// the home's pet model goes out of sight.
#include "engine/scene/ComponentFields.h"
#include "ui/preview/UICharacter.h"

namespace pet {

class PetUICharacter : public ui::UICharacter {
    ENGINE_COMPONENT(PetUICharacter)
public:
    PetUICharacter() = default;
    PetUICharacter(const PetUICharacter& o) : UICharacter(o) {}

protected:
    void OnWindowShow() override;
    void OnWindowHide() override;
};

}  // namespace pet
