/*
 * Connects the player feature to the rest of the program at start-up. RegisterPlayer registers the
 * modules, components and windows, and fills function slots that fights, the overlay, sounds and
 * role numbers call when they need something about the role. The bound functions capture nothing
 * and look their module up on each call, so they can be set before it exists and do not hold on to
 * an old instance. When the module is absent, they answer with a neutral value or do nothing.
 */
#include "features/player/PlayerRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/global/RoleNumbers.h"
#include "features/global/TipType.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/PlayerAvatars.h"
#include "features/player/Window_Attribute.h"
#include "features/player/Window_System.h"
#include "level/battle/BattleServices.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "settings/UISoundEffect.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"
#include "features/items/Module_Equip.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Window_ItemTip.h"
#include "features/global/Module_Announcement.h"

namespace player {

namespace {

// What the UI sounds ask of the role.
void BindRoleSound() {
    // The empty optional keeps "no role yet" apart from a real class number, which a plain 0 could
    // not do.
    settings::UISoundEffect::playerClass.Set([]() -> std::optional<int32_t> {
        auto p = Module_Player::instance();
        return p ? std::optional<int32_t>(p->proto()) : std::nullopt;
    });
}

// What a fight reads of the roles: the own role's level for the stages that correct monster levels, its creature,
// its name and class; the creatures of a room's players and a team's members.
void BindFightingRoles() {
    combat::MonsterCreature::playerLevel.Set([] {
        auto p = Module_Player::instance();
        return p ? p->level() : 1;  // 1 before the player module is up
    });
    combat::Creature::playerCreatureInfo.Set(
        [](int32_t configID, bool buffs, bool skills) -> std::shared_ptr<combat::CreatureInfo> {
            auto p = Module_Player::instance();
            // A negative configID means the role's own class when the module is up, but class 0 in
            // the fallback. The fallback also ignores the skills flag and leaves the skills unset,
            // with the fixed starting bullets and energy.
            return p ? p->BuildPlayerInfo(configID, buffs, skills)
                     : Module_Player::BuildInitialPlayerInfo(configID, buffs, skills);
        });
    combat::Creature::playerAvatar.Set([]() -> combat::Creature::Avatar {
        auto p = Module_Player::instance();
        // The module can be up before the role record has arrived, so both are tested; until then
        // the avatar is a default one.
        if (!p || !p->roleInfo()) return {};
        return {p->avatar(), p->avatarBox()};
    });
    combat::BattleLevelServices::playerName.Set([] {
        auto p = Module_Player::instance();
        return p && p->roleInfo() ? p->name_() : std::string();
    });
    combat::BattleLevelServices::playerProto.Set([] {
        auto p = Module_Player::instance();
        // Here a missing module and class 0 give the same answer, 0, unlike the slot for PVE
        // stages below.
        return p ? p->proto() : 0;
    });
    stage::PveLevelServices::playerProto.Set([]() -> std::optional<int32_t> {
        auto p = Module_Player::instance();
        // Only a class above 0 is passed on. With proto 0 the battle slot above returns 0, while
        // this one returns an empty optional.
        return p && p->proto() > 0 ? std::optional<int32_t>(p->proto()) : std::nullopt;
    });
    using combat::BattleLevelServices;
    // Both flags are true, so the message's buffs and skills are copied into the creature. An
    // empty skill list still leaves the creature's skills unset, because SkillsOf treats it as
    // nothing to lay over.
    BattleLevelServices::matchPlayerInfo.Set(
        [](const net::PMatchInfo& m) { return Module_Player::BuildPlayerInfo(m, true, true); });
    BattleLevelServices::teamMemberInfo.Set(
        [](const net::PTeamMemberInfo& m) { return Module_Player::BuildPlayerInfo(m, true, true); });
    stage::PveLevelServices::memberPreloadAssets.Set(
        [](const net::PTeamMemberInfo& m, std::vector<std::string>& assets) {
            // The member is passed by address and the asset list is the caller's own, so the names
            // go straight into it.
            combat::BattleAssets::BuildPlayerPreloadAssets(&m, assets);
        });
    level::battle::RoomServices::addFriendPvpTimes.Set([] {
        auto p = Module_Player::instance();
        // Raises the count in the local role record only; no request is sent from here. Without a
        // role record the call does nothing.
        if (p && p->roleInfo()) ++p->roleInfo()->friendPvpTimes;
    });
}

// What the overlay and the home menu ask of the role: purchases, item use, the experience card and bar, and the
// unspent attribute points.
void BindRoleServices() {
    using S = global::Module_Global::Services;
    S::sendBuy.Set([](global::TipType panel) {
        auto p = Module_Player::instance();
        // Tested before the switch, so even the skill-point purchase, which goes through a service
        // slot and not through this object, needs the module to be up.
        if (!p) return;
        switch (panel) {
            case global::TipType::BuyGoldTip: return p->SendBuyCoin();
            case global::TipType::MoppingUpTip: return p->SendBuySweep();
            case global::TipType::BuyEnergencyTip: return p->SendBuyFatigue();
            case global::TipType::BuySkillPointTip: return Module_Player::Services::buySkillPoint();
            // Tips that sell nothing end here without any request.
            default: return;
        }
    });
    S::hasExpCard.Set([] {
        auto p = Module_Player::instance();
        // Without the module the answer is no card, and the progress below is an empty bar.
        return p && p->isHaveExpCard;
    });
    S::expBarProgress.Set([] {
        auto p = Module_Player::instance();
        return p ? p->GetExpBarProgress() : 0.0f;
    });
    S::askExpBuffs.Set([] {
        if (auto p = Module_Player::instance()) p->ClickExpBtn();
    });
    S::sendUseProp.Set([](uint64_t itemId, uint16_t count) {
        // A use request made before the module is up is dropped without a message, so the caller
        // gets no sign of it.
        if (auto p = Module_Player::instance()) p->SendUsePropBag(itemId, count);
    });
}

}  // namespace

void RegisterPlayer() {
    // The three modules are registered under fixed names; the slots bound further down reach them
    // through instance() and not by these names.
    core::Game::RegisterModule<Module_Player>("module_player");
    core::Game::RegisterModule<Module_Attribute>("module_attribute");
    core::Game::RegisterModule<Module_Set>("module_set");
    using global::RoleNumbers;
    global::Module_Global::Services::renamePrice.Set([](const net::ScSystemSetting& settings) {
        auto set = Module_Set::instance();
        if (!set) return;
        // Cleared before the new price is read, so settings without a rename price leave it empty
        // instead of keeping the one from earlier settings. An empty value therefore means no
        // price is known, which differs from a price of 0.
        set->spend_num.reset();
        if (const auto& price = settings.updateNamePrice)
            set->spend_num = Module_Set::Price{price->itemTypeId, price->price};
    });
    RoleNumbers::id.Set([] {
        auto p = Module_Player::instance();
        return p ? p->id_() : 0;
    });
    RoleNumbers::proto.Set([] {
        auto p = Module_Player::instance();
        return p ? p->proto() : 0;
    });
    RoleNumbers::gender.Set([] {
        auto p = Module_Player::instance();
        return p ? p->gender() : 0;
    });
    RoleNumbers::infoRoleId.Set([]() -> uint64_t {
        auto p = Module_Player::instance();
        // Read from the role record and not from the module's own id_() as above, so it stays 0
        // until that record is there.
        return p && p->roleInfo() ? p->roleInfo()->roleId : 0;
    });
    RoleNumbers::gold.Set([] {
        auto p = Module_Player::instance();
        return p ? p->coinCount() : 0u;
    });
    RoleNumbers::gems.Set([] {
        auto p = Module_Player::instance();
        return p ? p->gemCount() : 0u;
    });
    RoleNumbers::money.Set([](int32_t type) {
        auto p = Module_Player::instance();
        // The number is cast to the enum as it stands, so callers have to pass a CurrencySubType
        // value.
        return p ? p->GetMoneyCount(static_cast<items::CurrencySubType>(type)) : 0u;
    });
    RoleNumbers::count.Set([](int32_t itemTypeId) {
        auto p = Module_Player::instance();
        return p ? p->GetCount(itemTypeId) : 0u;
    });
    engine::ComponentRegistry::RegisterOnce<PlayerAvatar>();
    // Registered with an empty argument: this class and the list cell declare no Fields, since
    // they find their images by path at run time. PlayerAvatar does declare one, for its
    // native-size flag.
    engine::ComponentRegistry::RegisterOnce<PlayerHeadAvatarBox>({});
    engine::ComponentRegistry::RegisterOnce<HeadBoxItme>({});
    ui::RegisterWindow<Window_System>(Window_System::kName);
    ui::RegisterWindow<Window_Attribute>(Window_Attribute::kName);
    engine::ComponentRegistry::RegisterOnce<AttributeGrowDisplay>();
    // The three groups only set slots and read no role data now, so no role has to be loaded at
    // this point.
    BindRoleSound();
    BindFightingRoles();
    BindRoleServices();
    // The bag's counts and finds for the role's currencies held as items and the head-frame cells.
    Module_Player::propCount.Set([](int32_t itemId) -> uint32_t {
        auto bag = items::Module_Equip::instance();
        // No bag and a bag without the item both count as 0, so a caller cannot tell them apart.
        return bag ? static_cast<uint32_t>(bag->GetPropCount(itemId)) : 0u;
    });
    HeadBoxItme::ownsItem.Set([](int32_t itemId) {
        auto ware = items::Module_Cangku::instance();
        // Decides the cell's lock: without the module every frame shows as locked.
        return ware && ware->GetItemByID(itemId) != nullptr;
    });
    HeadBoxItme::bagHasProp.Set([](int32_t itemId) {
        auto bag = items::Module_Equip::instance();
        // Decides the cell's new mark and asks a different module than the lock does, so the two
        // answers can differ for one item.
        return bag && bag->HasProp(itemId);
    });
    // The profile window's gift code reward, in the reward popup.
    Window_System::Services::showReward.Set([](const std::string& title, const std::shared_ptr<net::PReward>& reward) {
        items::Window_ItemTip::Show(title, reward, false);
    });
    // The system window's recharge button goes through the router (feature 32).
    Window_System::Services::openRecharge.Set([] {
        if (auto a = global::Module_Announcement::instance()) a->OpenWindow(32, 0);
    });
}

// Nothing to undo here: the bound functions hold no state, and Module_Set clears its own fields in
// PoolReset.
void ResetPlayer() {}

}  // namespace player
