#pragma once
// The fighting pets of the players walking the shared maps: their assets and their characters, made beside the
// player's character. A pet item with type 0 means no pet.
#include <memory>
#include <string>
#include <vector>

namespace combat {
class Creature;
class PetCreature;
}  // namespace combat

namespace net {
struct PItem;
}

namespace labyrinth {

struct MapPets {
    // Adds the fight model and weapons of the pet (the simple assets of a fight), each once.
    static void AddAssets(const std::shared_ptr<net::PItem>& pet, std::vector<std::string>& assets);
    // Creates the pet at its owner's position and rotation, stores it as the owner's pet, and hands it to the AI
    // with its skills off (it only follows its owner on the map). None without a pet or a pet record.
    static std::shared_ptr<combat::PetCreature> Create(const std::shared_ptr<combat::Creature>& owner,
                                                       const std::shared_ptr<net::PItem>& pet);
};

}  // namespace labyrinth
