/*
 * Gathers asset names for characters by passing one list through a chain of builders. The full and
 * the simple form each have a shared template for other players' records, while the local player
 * is built from its own creature record and the battle services. Both forms end in a weapon
 * builder, which asks the weapon entry and the move sets for their names. Whatever the combat
 * records lack is added by calling the hooks with the same list. The builders only append, so a
 * caller may chain several of them on one list.
 */
#include "combat/levels/BattleAssets.h"

#include <memory>

#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/WeaponInfo.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/scene/CreatureSceneNames.h"
#include "combat/levels/LevelViews.h"
#include "level/battle/BattleServices.h"
#include "net/messages/Records.h"

namespace combat {

core::Hook<void(BattleAssets::List& assets)> BattleAssets::dressAssets{"BattleAssets::dressAssets"};
// The one hook here that starts with a handler, FashionEquipAssets; the others are given only
// their names.
core::Hook<void(const std::shared_ptr<net::PFashion>& fashion, BattleAssets::List& assets)> BattleAssets::fashionAssets{
    "BattleAssets::fashionAssets", &FashionEquipAssets};
core::Hook<void(BattleAssets::List& assets)> BattleAssets::fightingPetAssets{"BattleAssets::fightingPetAssets"};
core::Hook<void(const net::PItem& pet, BattleAssets::List& assets)> BattleAssets::itemPetAssets{
    "BattleAssets::itemPetAssets"};
core::Hook<std::optional<BattleAssets::NpcLook>(int32_t npcID)> BattleAssets::npcLook{"BattleAssets::npcLook"};

namespace {

using List = BattleAssets::List;

// Drops blank names, so callers can pass on a lookup's result untested. Names that weapons, buffs
// and move sets put into the list themselves do not pass through here.
void Add(List& assets, std::string name) {
    if (!name.empty()) assets.push_back(std::move(name));
}

// A fashion item's weapon entry (weapon ID 0, the item as item ID); none when the table has no entry for it.
std::shared_ptr<action::WeaponInfo::Weapon> FashionWeapon(int32_t item) {
    // A null entry and one marked isEmpty both become null, so callers need to test only the
    // pointer.
    auto weapon = action::WeaponInfo::GetWeapon(0, item);
    return weapon && !weapon->isEmpty ? weapon : nullptr;
}

// A player of a room or a team, from its record: the fashion's weapon and gun, its buffs, dress and pet.
template <class Info>
List& BuildOtherPlayer(const Info& info, List& assets) {
    // The same builder serves the own role and everyone else; comparing role IDs keeps the self
    // shadow to the own one.
    if (info.roleId == level::battle::RoomServices::roleId()) Add(assets, action::CombatConfig::sdefaultSelfShadow());
    BattleAssets::AddClassModels(info.roleProto, assets);
    if (info.fashion) {
        // The gun is looked up only once a main weapon is found, so a fashion without a main
        // weapon entry adds no weapon names at all. With a main weapon but no gun entry, the off
        // hand goes on as -1, which the weapon builder takes as no off hand.
        if (const auto main = FashionWeapon(info.fashion->weapon)) {
            const auto off = FashionWeapon(info.fashion->gun);
            BattleAssets::BuildWeaponPreloadAssets(info.roleProto, info.gender, main->weaponID, main->weaponItemId,
                                                   off ? off->weaponID : -1, off ? off->weaponItemId : -1, assets,
                                                   false);
        }
    }
    BattleAssets::BuildBuffPreloadAssets(info.buffs, assets);
    if (info.fashion) BattleAssets::fashionAssets(info.fashion, assets);
    // A pet record with item type 0 counts as no pet.
    if (info.pet && info.pet->itemTypeId != 0) BattleAssets::itemPetAssets(*info.pet, assets);
    return assets;
}

// Reads only roleProto, gender and fashion, which lets records as different as PMatchInfo and
// PMatchProcessInfo share it. Without a fashion the class models are all that is added.
template <class Info>
List& BuildOtherPlayerSimple(const Info& info, List& assets) {
    BattleAssets::AddClassModels(info.roleProto, assets);
    if (!info.fashion) return assets;
    if (const auto main = FashionWeapon(info.fashion->weapon))
        BattleAssets::BuildWeaponSimplePreloadAssets(info.roleProto, info.gender, main->weaponID, main->weaponItemId,
                                                     assets);
    BattleAssets::fashionAssets(info.fashion, assets);
    return assets;
}

}  // namespace

void BattleAssets::FashionEquipAssets(const std::shared_ptr<net::PFashion>& fashion, List& assets) {
    for (auto& name : LevelViews::equipAssets(fashion)) Add(assets, std::move(name));
}

List& BattleAssets::AddClassModels(int32_t proto, List& assets) {
    const auto record = boot::ConfigManager::Get<CreatureInfo>(proto);
    // Both the record and its model list may be absent; either way the list stays as it was.
    if (record && record->models)
        for (const auto& model : *record->models) Add(assets, model);
    return assets;
}

List& BattleAssets::BuildPlayerPreloadAssets(List& assets) {
    Add(assets, action::CombatConfig::sdefaultSelfShadow());
    AddClassModels(BattleLevelServices::playerProto(), assets);
    // The own record carries the worn weapons, the gender and the buffs.
    if (const auto own = Creature::playerCreatureInfo(-1, true, false)) {
        BuildWeaponPreloadAssets(BattleLevelServices::playerProto(), own->gender, own->weaponID, own->weaponItemID,
                                 own->offWeaponID, own->offWeaponItemID, assets, true);
        if (own->buffs) BuildBuffPreloadAssets(*own->buffs, assets);
    }
    dressAssets(assets);
    fightingPetAssets(assets);
    return assets;
}

List& BattleAssets::BuildPlayerPreloadAssets(const net::PMatchInfo& info, List& assets) {
    return BuildOtherPlayer(info, assets);
}

List& BattleAssets::BuildPlayerPreloadAssets(const net::PTeamMemberInfo* info, List& assets) {
    return info ? BuildOtherPlayer(*info, assets) : assets;
}

List& BattleAssets::BuildWeaponPreloadAssets(int32_t proto, int32_t gender, int32_t weaponID, int32_t weaponItemID,
                                             int32_t offWeaponID, int32_t offWeaponItemID, List& assets, bool player) {
    Add(assets, CreatureSceneNames::GetAnimatorName(weaponID, gender));
    // The list is moved into the call and replaced by what comes back, so GetAllAssets has to
    // return the names gathered so far together with its own. The same holds for the off hand
    // below.
    assets = action::WeaponInfo::GetWeapon(weaponID, weaponItemID)->GetAllAssets(std::move(assets));
    Add(assets, action::WeaponInfo::GetVictoryAnimation(weaponID, gender));
    // Weapon ID 0 is a valid off hand here; only a negative ID, such as the -1 from
    // BuildOtherPlayer, means none.
    if (offWeaponID >= 0)
        assets = action::WeaponInfo::GetWeapon(offWeaponID, offWeaponItemID)->GetAllAssets(std::move(assets));
    action::MoveSetAssets::GetAllAssets(weaponID, offWeaponID, assets, proto, gender, weaponItemID, offWeaponItemID,
                                        player, false);
    return assets;
}

// Follows the order of the IDs, and an ID listed twice adds its assets twice.
List& BattleAssets::BuildBuffPreloadAssets(const std::vector<int32_t>& buffs, List& assets) {
    for (int32_t id : buffs)
        if (const auto buff = boot::ConfigManager::Get<BuffInfo>(id)) buff->GetAllAssets(assets);
    return assets;
}

List& BattleAssets::BuildPlayerSimplePreloadAssets(List& assets) {
    const int32_t proto = BattleLevelServices::playerProto();
    AddClassModels(proto, assets);
    if (const auto own = Creature::playerCreatureInfo(-1, false, false))
        BuildWeaponSimplePreloadAssets(proto, own->gender, own->weaponID, own->weaponItemID, assets);
    dressAssets(assets);
    return assets;
}

List& BattleAssets::BuildPlayerSimplePreloadAssets(const net::PMatchInfo& info, List& assets) {
    return BuildOtherPlayerSimple(info, assets);
}

List& BattleAssets::BuildPlayerSimplePreloadAssets(const net::PMatchProcessInfo& info, List& assets) {
    return BuildOtherPlayerSimple(info, assets);
}

List& BattleAssets::BuildWeaponSimplePreloadAssets(int32_t proto, int32_t gender, int32_t weaponID,
                                                   int32_t weaponItemID, List& assets) {
    Add(assets, CreatureSceneNames::GetAnimatorNameSimple(weaponID, gender));
    assets = action::WeaponInfo::GetWeapon(weaponID, weaponItemID)->GetAllAssets(std::move(assets));
    // The off hand is passed as -1 for both weapon and item, so only the main weapon's move set is
    // asked for. The last argument is true here and false in the full builder, which is what
    // selects the simple form.
    action::MoveSetAssets::GetAllAssets(weaponID, -1, assets, proto, gender, weaponItemID, -1, false, true);
    return assets;
}

List& BattleAssets::BuildNpcSimplePreloadAssets(int32_t npcID, List& assets) {
    const auto look = npcLook(npcID);
    if (!look) return assets;
    Add(assets, look->model);
    // An NPC's look carries no class, gender or weapon item, so 0, 0 and -1 stand in for them, and
    // its state machine takes the place of the weapon ID.
    return BuildWeaponSimplePreloadAssets(0, 0, look->stateMachine, -1, assets);
}

}  // namespace combat
