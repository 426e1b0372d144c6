// The pet module's GM aids of the composed client against the development server: a GM account asks for what
// evolving the sample pet through its grades costs and for a stack of every first-kind pet food; the server grants
// them as GM item commands, into the bag.
#include <string>

#include "DevServerClient.h"
#include "features/items/Module_Equip.h"
#include "features/pet/Module_Pet.h"

namespace {

constexpr int32_t kSamplePet = 2001, kEvolveStone = 11001, kFood = 15001, kOtherFood = 15002;

class PetGmAgainstDevServer : public clienttest::DevServerClient {
protected:
    static int Held(int32_t type) { return items::Module_Equip::instance()->GetPropCount(type); }
};

TEST_F(PetGmAgainstDevServer, TheAidsGrantTheEvolveMaterialsAndEveryFirstKindFood) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    std::string failure;
    bool created = false;
    ASSERT_TRUE(client->LogIn({false, "gmdeveloper", "gm-password"}, failure, created)) << failure;
    const auto pets = pet::Module_Pet::instance();
    ASSERT_TRUE(RunUntil([&] { return pets->Contains(kSamplePet) && Held(kFood) > 0; })) << ServedLog("pet");
    const auto sample = pets->GetPet(kSamplePet);

    // Grade 1 costs one evolve stone; the last grade costs nothing and adds nothing.
    const int stones = Held(kEvolveStone);
    pets->GMAddPetMatrials(*sample);
    ASSERT_TRUE(RunUntil([&] { return Held(kEvolveStone) == stones + 1; })) << ServedLog("gm");

    const int food = Held(kFood), other = Held(kOtherFood);
    pets->GMAddPetLevelMatrials(*sample);
    ASSERT_TRUE(RunUntil([&] { return Held(kFood) == food + 999 && Held(kOtherFood) == other + 999; }))
        << ServedLog("gm");
    EXPECT_EQ(Held(kEvolveStone), stones + 1) << "the foods bring no evolve stone";
}

}  // namespace
