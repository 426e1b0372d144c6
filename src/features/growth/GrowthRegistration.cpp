/*
 * Connects the skill and awakening features to the rest of the game: it registers their modules,
 * tables, windows and chart components, and sets the hooks through which combat, items, home,
 * player and NPC code reaches them. The lambdas that use a module instance fetch it on each call,
 * so they can be set before the module exists. ResetGrowth clears static state of the features but
 * leaves registrations and hooks in place.
 */
#include "features/growth/GrowthRegistration.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/assets/MoveSetAssets.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/growth/AwakeInfo.h"
#include "features/growth/Module_Awake.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/SkillInfo.h"
#include "features/growth/Window_Awake.h"
#include "features/growth/Window_Skill.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/PropNumber_Panel.h"
#include "features/npc/Module_Npc.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group18_Skill.h"
#include "ui/window/Window.h"

namespace growth {

namespace {

// What the fights read: the awake points of a state, a skill level's damage bonus, the own player's skill levels of
// its actions.
void BindCombat() {
    action::StateMachine::awakeSkills.Set(&Module_Awake::AwakeSkillsOfState);
    action::StateMachineState::overrideDamage.Set(&UpSkillInfo::GetOverrideDamage);
    // Without a skill module the answer is -1, which a caller can tell from level 0.
    action::MoveSetAssets::skillLevel.Set([](int32_t state) {
        auto m = Module_Skill::instance();
        return m ? m->GetStateLevel(state) : -1;
    });
}

// What the bag, the overlay and the home menu ask of the skills and the awakening.
void BindFeatures() {
    using items::Module_Equip;
    // With no skill module the request is dropped and the caller gets no sign of it; the other
    // hooks here that return nothing behave the same way.
    Module_Equip::Services::sendSkillInfo.Set([] {
        if (auto m = Module_Skill::instance()) m->SendSkillInfo();
    });
    Module_Equip::Services::rebuildSkillStates.Set([] {
        if (auto m = Module_Skill::instance()) m->OnAddDataToSkillStateDic();
    });
    using Services = global::Module_Global::Services;
    // Empty until the module exists and holds its skill info, so unknown points are not mistaken
    // for a count of 0.
    Services::skillPoints.Set([]() -> std::optional<Services::SkillPoints> {
        auto m = Module_Skill::instance();
        if (!m || !m->skillInfo()) return std::nullopt;
        return Services::SkillPoints{m->skillInfo()->skillPoint, m->skillInfo()->buyTimes};
    });
    home::Window_Home::Services::skillNotice.Set([] {
        auto m = Module_Skill::instance();
        return m && m->NeedNotice();
    });
    home::Window_Home::Services::awakeNotice.Set([] {
        auto m = Module_Awake::instance();
        return m && m->NeedNotice();
    });
    player::Module_Player::Services::buySkillPoint.Set([] {
        if (auto m = Module_Skill::instance()) m->SendBuySkillPoint();
    });
    // The NPC windows' awakening buttons.
    npc::Module_Npc::activeAwakeNpc.Set([]() -> std::optional<npc::NpcTypeID> {
        if (const auto m = Module_Awake::instance()) return m->activeNpc;
        return std::nullopt;
    });
    npc::Module_Npc::requestNpcActive.Set([](npc::NpcTypeID id, bool active) {
        if (const auto m = Module_Awake::instance()) m->Request_NpcActive(id, active);
    });
    npc::Module_Npc::requestNpcPerfusion.Set([](npc::NpcTypeID id) {
        if (const auto m = Module_Awake::instance()) m->Request_NpcPerfusion(id);
    });
    // Needs no module: an ID counts as a skill when the SkillInfo table has a row for it.
    player::Module_Player::Services::isSkill.Set(
        [](int32_t skillId) { return boot::ConfigManager::Get<SkillInfo>(skillId) != nullptr; });
    // An awakening point's attributes read as the attribute rows show them: name and formatted value.
    AwakeInfo::attributeText.Set([](const items::ItemAttachAttr& a) {
        // The attribute is copied because the display functions are handed a shared pointer and
        // the hook receives only a reference. AwakeInfo::Initialize stores the finished texts in
        // the row, so a row initialized before this hook is set keeps the ID and plain value.
        const auto attribute = std::make_shared<items::ItemAttachAttr>(a);
        return std::pair{player::AttributeForShow::TypeString(attribute),
                         player::AttributeForShow::ValueString(attribute)};
    });
}

}  // namespace

void RegisterGrowth() {
    core::Game::RegisterModule<Module_Skill>("module_skill");
    core::Game::RegisterModule<Module_Awake>("module_awake");
    boot::ConfigManager::RegisterTable<SkillInfos>();
    boot::ConfigManager::RegisterTable<UpSkillInfos>();
    boot::ConfigManager::RegisterTable<AwakeInfos>();
    ui::RegisterWindow<Window_Skill>(Window_Skill::kName);
    ui::RegisterWindow<Window_Awakeinit>(Window_Awakeinit::kName);
    ui::RegisterWindow<Window_Awake>(Window_Awake::kName);
    engine::ComponentRegistry::RegisterOnce<AwakeController>();
    // The awake currency panel shows the beads held of each awakening kind.
    items::PropNumber_Panel::Services::beadCount.Set([](int32_t awakeType) {
        // Both bounds are excluded, so 1 to 4 reach the cast, while None (0), Max (5) and values
        // outside them give 0. The fallback is written 0u because both returns of the lambda must
        // deduce the same type.
        if (awakeType <= static_cast<int32_t>(AwakeType::None) || awakeType >= static_cast<int32_t>(AwakeType::Max))
            return 0u;
        return Module_Awake::GetBeadCount(static_cast<AwakeType>(awakeType));
    });
    engine::ComponentRegistry::RegisterOnce<AwakeLayerController>();
    engine::ComponentRegistry::RegisterOnce<AwakePageController>();
    BindCombat();
    BindFeatures();
}

// Drops the chart and the static selections and caches. Afterwards GetSkillIDList finds nothing
// until AwakeInfo::InitializeOnce has run again.
void ResetGrowth() {
    AwakeHandle::Destroy();
    AwakeHandle::CurrentType = AwakeType::None;
    Window_Awake::currentType = AwakeType::Skill;
    UpSkillInfo::ClearCache();
    AwakeInfo::ClearStateIndex();
}

}  // namespace growth
