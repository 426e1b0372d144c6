#include "features/pet/PetUICharacter.h"

#include "core/Game.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "level/Level.h"
#include "features/pet/PetParts.h"

namespace pet {

namespace {}  // namespace

void PetUICharacter::OnWindowShow() {
    if (!core::Game::started) return;
    UICharacter::OnWindowShow();
    if (const auto camera = level::Level::currentMainCamera()) camera->SetEnabled(true);
    // The pending model load is not stopped here (the one-name form of HideOthers would stop it): the pet window
    // opens its panel, which starts loading the chosen pet's model, stopping any other load, before the window
    // shows; stopping it now would leave the view empty.
    if (const auto m = home::Module_Home::instance()) m->HideOthersBut({home::Module_Home::PET_OBJECT_NAME});
}

void PetUICharacter::OnWindowHide() {
    if (!core::Game::started) return;
    UICharacter::OnWindowHide();
    if (const auto home = Home())
        if (const auto model = home->pet()) model->SetActive(false);
}

}  // namespace pet
