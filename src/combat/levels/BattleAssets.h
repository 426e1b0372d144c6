#pragma once
// The asset names a level or window preloads before it shows a character: the local player, a room player, a
// team member or an NPC, in full battle form or in the simple display form. Each builder appends to the list it
// is given and returns it; names may repeat (the load pipeline drops repeats and blanks).
//
// What the combat records cannot tell comes through hooks, bound by the layers that hold it; unbound, a hook adds
// nothing: the equipment models of the local player's dress (the equipment module), the local player's fighting
// pet and a player's pet item in full battle form (the pet records), and an NPC's model and state machine (the NPC
// records and module). A fashion's equipment models come from the equipment dressing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"

namespace net {
struct PFashion;
struct PItem;
struct PMatchInfo;
struct PMatchProcessInfo;
struct PTeamMemberInfo;
}  // namespace net

namespace combat {

class BattleAssets {
public:
    using List = std::vector<std::string>;

    // What an NPC shows: its model (for an NPC whose model follows the NPC module, its current one) and the weapon
    // ID of its state machine.
    struct NpcLook {
        std::string model;
        int32_t stateMachine = 0;
    };

    // The equipment models of the local player's current dress.
    static core::Hook<void(List& assets)> dressAssets;
    // The equipment models of a fashion record (built in: the equipment dressing's).
    static void FashionEquipAssets(const std::shared_ptr<net::PFashion>& fashion, List& assets);
    static core::Hook<void(const std::shared_ptr<net::PFashion>& fashion, List& assets)> fashionAssets;
    // The local player's fighting pet in full battle form, when there is one.
    static core::Hook<void(List& assets)> fightingPetAssets;
    // The pet of a pet item in full battle form.
    static core::Hook<void(const net::PItem& pet, List& assets)> itemPetAssets;
    // An NPC's look; none for an unknown NPC.
    static core::Hook<std::optional<NpcLook>(int32_t npcID)> npcLook;

    // The local player: the self shadow, the class models, the worn weapons (player flag set), the player's buffs,
    // the dress, the fighting pet.
    static List& BuildPlayerPreloadAssets(List& assets);
    // A room player: as the local player, from the match record; the self shadow only for the own role.
    static List& BuildPlayerPreloadAssets(const net::PMatchInfo& info, List& assets);
    // A team member; none adds nothing.
    static List& BuildPlayerPreloadAssets(const net::PTeamMemberInfo* info, List& assets);
    // One full weapon set: animator, weapon entry, victory animation, off-hand entry (offWeaponID >= 0), and the
    // move sets of both hands in full form.
    static List& BuildWeaponPreloadAssets(int32_t proto, int32_t gender, int32_t weaponID, int32_t weaponItemID,
                                          int32_t offWeaponID, int32_t offWeaponItemID, List& assets, bool player);
    // The assets of every buff ID with a record; unknown IDs are skipped.
    static List& BuildBuffPreloadAssets(const std::vector<int32_t>& buffs, List& assets);

    // Display forms: class models, the simple set of the main weapon, the equipment.
    static List& BuildPlayerSimplePreloadAssets(List& assets);
    static List& BuildPlayerSimplePreloadAssets(const net::PMatchInfo& info, List& assets);
    static List& BuildPlayerSimplePreloadAssets(const net::PMatchProcessInfo& info, List& assets);
    // One weapon in display form: the simple animator, the weapon entry, its move set alone in simple form.
    static List& BuildWeaponSimplePreloadAssets(int32_t proto, int32_t gender, int32_t weaponID, int32_t weaponItemID,
                                                List& assets);
    // An NPC: its model, then the simple set of its state machine; nothing for an unknown NPC.
    static List& BuildNpcSimplePreloadAssets(int32_t npcID, List& assets);

    // The models of a class's creature record (nothing when it has none).
    static List& AddClassModels(int32_t proto, List& assets);
};

}  // namespace combat
