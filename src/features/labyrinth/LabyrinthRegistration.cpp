/*
 * Plugs the labyrinth into the rest of the game by filling service hooks that other modules
 * declare. RegisterLabyrinth registers the module, table, level, component and windows, then binds
 * the hooks for the sneak duel, the PVE stages, the shared maps and the entry points. The hooks
 * capture nothing: those that need a module look it up when they are called, so binding does not
 * depend on the module existing yet, and a missing module yields an empty answer or no action.
 * ResetLabyrinth restores static values that do not belong to a module instance.
 */
#include "features/labyrinth/LabyrinthRegistration.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Sneak.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "features/chase/ChaseDropSources.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/ServerNumbers.h"
#include "features/labyrinth/Window_Countdown.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"

namespace labyrinth {

namespace {

// The result can be null, so callers test it on each use instead of keeping it.
std::shared_ptr<Module_Labyrinth> M() { return Module_Labyrinth::instance(); }

// Health comes first and anger second. No value means the module or the own role's record is
// absent, which a caller can tell apart from rates of 0.
std::optional<std::pair<float, float>> SelfRates() {
    const auto m = M();
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    if (!self) return std::nullopt;
    return std::pair<float, float>(self->healthRate, self->angerRate);
}

// The opponent of a sneak duel: its class record with the weapon it wears and the server's first attribute values.
std::shared_ptr<combat::CreatureInfo> OpponentInfo() {
    // Both records are needed: lastSneakPlayer names the class row, sneakPlayerDetail brings the
    // attributes. If either or the row is missing, there is no opponent info.
    const auto m = M();
    if (!m || !m->lastSneakPlayer || !m->sneakPlayerDetail) return nullptr;
    const auto row = boot::ConfigManager::Get<combat::CreatureInfo>(m->lastSneakPlayer->roleProto);
    if (!row) return nullptr;
    // The row belongs to the config table and is shared, so the duel's changes go into a copy.
    // Writing to the row itself would alter that class for its other users.
    auto info = std::make_shared<combat::CreatureInfo>(*row);
    info->buffs.reset();
    info->skills.reset();
    // The detail's fashion wins; the one in lastSneakPlayer is the fallback. The opponentFashion
    // hook makes the same choice, so the weapon set here matches the fashion it returns.
    const auto fashion = m->sneakPlayerDetail->fashion ? m->sneakPlayerDetail->fashion : m->lastSneakPlayer->fashion;
    if (fashion)
        if (const auto weapon = boot::ConfigManager::Get<items::PropItemInfo>(fashion->weapon)) {
            info->weaponID = weapon->subType;
            info->weaponItemID = weapon->ID;
        }
    // Only index 0 of each list is used, and an empty list keeps the row's value. Health must also
    // be above 0: a first maxHp of 5200 is converted once and set as both current and maximum
    // health, while a first value of 0 leaves both as the row has them.
    if (const auto& a = m->sneakPlayerDetail->roleAttrs) {
        if (!a->maxHp.empty() && a->maxHp[0] > 0)
            info->health = info->maxHealth = ServerAttribute(a->maxHp[0], "sneak health", info->maxHealth);
        if (!a->attack.empty()) info->attack = ServerAttribute(a->attack[0], "sneak attack", info->attack);
        if (!a->defense.empty()) info->defense = ServerAttribute(a->defense[0], "sneak defence", info->defense);
    }
    return info;
}

void BindSneakDuel() {
    using combat::SneakServices;
    // Rates are given only when the PVE module is set to reopen the labyrinth panel; a duel with
    // another reopen panel gets no value even if the own record exists.
    SneakServices::labyrinthRates.Set([]() -> std::optional<std::pair<float, float>> {
        const auto pve = stage::Module_PVE::instance();
        if (!pve || pve->reopenPanelType() != stage::PVEReOpenPanel::Labyrinth) return std::nullopt;
        return SelfRates();
    });
    SneakServices::opponentInfo.Set(OpponentInfo);
    SneakServices::opponentName.Set([] {
        const auto m = M();
        return m && m->lastSneakPlayer ? m->lastSneakPlayer->roleName : std::string();
    });
    SneakServices::opponentAvatar.Set([] {
        const auto m = M();
        return m && m->lastSneakPlayer ? m->lastSneakPlayer->avatar : std::string();
    });
    SneakServices::opponentProto.Set([] {
        const auto m = M();
        return m && m->lastSneakPlayer ? static_cast<int32_t>(m->lastSneakPlayer->roleProto) : 0;
    });
    SneakServices::opponentBuffs.Set([] {
        const auto m = M();
        std::vector<int32_t> out;
        if (m && m->sneakPlayerDetail)
            out.assign(m->sneakPlayerDetail->buffs.begin(), m->sneakPlayerDetail->buffs.end());
        return out;
    });
    SneakServices::opponentFashion.Set([]() -> std::shared_ptr<net::PFashion> {
        const auto m = M();
        if (m && m->sneakPlayerDetail && m->sneakPlayerDetail->fashion) return m->sneakPlayerDetail->fashion;
        return m && m->lastSneakPlayer ? m->lastSneakPlayer->fashion : nullptr;
    });
    SneakServices::opponentPet.Set([]() -> std::shared_ptr<net::PItem> {
        const auto m = M();
        return m && m->lastSneakPlayer ? m->lastSneakPlayer->pet : nullptr;
    });
    // The own role's buffs belong to the player module; the labyrinth adds none of its own.
    SneakServices::ownBuffs.Set([] { return std::vector<int32_t>{}; });
    // An empty list is reported as no value, so a returned list has at least one id.
    SneakServices::propIds.Set([]() -> std::optional<std::vector<int32_t>> {
        const auto m = M();
        if (!m || !m->sneakPlayerDetail || m->sneakPlayerDetail->propIds.empty()) return std::nullopt;
        return std::vector<int32_t>(m->sneakPlayerDetail->propIds.begin(), m->sneakPlayerDetail->propIds.end());
    });
    SneakServices::sendSneakOver.Set([](bool success) {
        if (const auto m = M())
            m->SendLabyrinthSneakOver(success ? stage::PVEOverState::Success : stage::PVEOverState::GameOver);
    });
    SneakServices::isSneakSuccess.Set([] {
        const auto m = M();
        return m && m->isSneakSuccess;
    });
    // Keeps the starting rates in the PVE module's game data, health and rage under separate keys.
    SneakServices::recordStartRates.Set([](float health, float rage) {
        if (const auto pve = stage::Module_PVE::instance()) {
            pve->SetPveGameData(stage::EnumPVEDataType::Health, health);
            pve->SetPveGameData(stage::EnumPVEDataType::Rage, rage);
        }
    });
    SneakServices::pauseCountDown.Set([] {
        if (const auto e = stage::Module_PVEEvent::instance()) e->pauseCountDown = true;
    });
}

void BindStages() {
    stage::Module_PVE::clearSneakSuccess.Set([] {
        if (const auto m = M()) m->isSneakSuccess = false;
    });
    // Receives the end of a PVE stage and picks the report by the current level. If there is no
    // current level the cast gives null, and the result goes out as an ordinary challenge.
    stage::Module_PVE::labyrinthResult.Set([](stage::PVEOverState state) {
        const auto m = M();
        if (!m) return;
        // The sneak duel reports through its own request; a game over reaching here is the duel being left.
        if (std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current)) {
            // A success sends nothing from here, since the duel's own report goes through
            // sendSneakOver above.
            if (state != stage::PVEOverState::Success) m->QuitSneakDuel();
            return;
        }
        m->SendChallengeLabyrinthOver(0, 0, state);
    });
    // Unlike the duel's labyrinthRates hook, this one does not check the reopen panel.
    stage::PveLevelServices::labyrinthSelfRates.Set(SelfRates);
    // The home's labyrinth button shows the step and its time.
    home::Window_Home::Services::labyrinthButton.Set(
        []() -> std::optional<home::Window_Home::Services::LabyrinthButton> {
            const auto maze = Module_Labyrinth::instance();
            if (!maze) return std::nullopt;
            using Button = home::Window_Home::Services::LabyrinthButton;
            using Step = EnumLabyrinthTimeStep;
            const Step step = maze->currentLabyrinthStep;
            Button b;
            // Steps without a phase of their own, None, Close and SettleMent, show as Closed.
            // SettleMent and Close still get the state text below; None leaves it at its default.
            b.phase = step == Step::Ready        ? Button::Ready
                      : step == Step::Chanllenge ? Button::Challenge
                      : step == Step::Rest       ? Button::Rest
                                                 : Button::Closed;
            if (step != Step::None) b.state = maze->GetStepAndTimeString(true);
            return b;
        });
    // An item's drop sources list the labyrinths that reward it and lead into them.
    chase::ChaseDropSources::labyrinthSources.Set([](int32_t itemTypeId) {
        constexpr int32_t kLabyrinthSource = 19, kGlobalUIText = 204;
        std::vector<global::DropInfo> out;
        auto maze = Module_Labyrinth::instance();
        // Computed once because the opening time is asked of the module, not of a single
        // labyrinth, so the entries share one flag. Without the module they are listed as not
        // open.
        const bool open = maze && maze->openTimeInterval() == 0;
        for (const auto& info : boot::ConfigManager::GetAll<LabyrinthInfo>()) {
            // A labyrinth appears once however many of its rewards match. With rewards 101 and
            // 205, item 205 lists it and item 300 skips it; an empty reward list is skipped too,
            // as none_of is true for an empty range.
            if (!info || std::none_of(info->rewards.begin(), info->rewards.end(),
                                      [itemTypeId](const auto& r) { return r.propId == itemTypeId; }))
                continue;
            global::DropInfo d;
            d.windowType = kLabyrinthSource;
            d.desc = util::TextLookupFunctions::GetString(kGlobalUIText, 29) + info->labyrinthName();
            d.open = open;
            out.push_back(std::move(d));
        }
        return out;
    });
    chase::ChaseDropSources::enterLabyrinth.Set([] {
        if (auto maze = Module_Labyrinth::instance()) maze->SendLabyrinthEnter();
    });
    global::Module_Global::Services::leaveLabyrinth.Set([] {
        // Outside the labyrinth's own level the request is dropped, so no exit is sent from
        // another map.
        if (level::Level::currentLevel() != Module_Labyrinth::LABYRINTH_LEVEL_ID) return;
        if (auto maze = Module_Labyrinth::instance()) maze->SendExitLabyrinth();
    });
}

// The shared maps' walkers. Their taps and visibility reach both map modules through the bordlands
// registration, their one owner.
void BindMaps() {
    level::Level_3DClick::walkerOf.Set(
        [](const engine::GameObject& go) -> std::shared_ptr<engine::Component> { return PVECreatureBehavior::Of(go); });
    // On these maps the walker's move state takes precedence over the creature's; a creature
    // without a game object or a walker keeps its own.
    combat::Module_AI::mapMoveState.Set([](const combat::Creature& c) {
        const auto go = c.gameObject();
        const auto walker = go ? PVECreatureBehavior::Of(*go) : nullptr;
        return walker ? walker->moveState() : c.moveState();
    });
}

// The home's menu (through the window router) and the guide enter the labyrinth, ask its open time and unlock it.
void BindEntries() {
    // Without the module these entries send nothing, and the caller gets no sign of it.
    global::Module_Announcement::Services::enterLabyrinth.Set([] {
        if (const auto m = M()) m->SendLabyrinthEnter();
    });
    guide::Module_Guide::Services::sendLabyrinthEnter.Set([] {
        if (const auto m = M()) m->SendLabyrinthEnter();
    });
    guide::Module_Guide::Services::sendLabyrinthOpenTime.Set([] {
        if (const auto m = M()) m->SendLabyrinthOpenTime();
    });
    guide::Module_Guide::Services::sendUnlockLabyrinth.Set([] {
        if (const auto m = M()) m->SendUnlockLabyrinth();
    });
}

}  // namespace

void RegisterLabyrinth() {
    core::Game::RegisterModule<Module_Labyrinth>("module_labyrinth");
    // The drop source hook reads this table through GetAll, so it must be registered before that
    // hook is first called.
    boot::ConfigManager::RegisterTable<LabyrinthInfos>();
    core::Game::BindType<Level_Labyrinth>(Level_Labyrinth::kName);
    engine::ComponentRegistry::RegisterOnce<LabyrinthCreature>();
    ui::RegisterWindow<Window_Labyrinth>(Window_Labyrinth::kName);
    ui::RegisterWindow<Window_Countdown>(Window_Countdown::kName);
    BindSneakDuel();
    BindStages();
    BindMaps();
    BindEntries();
}

// Puts back static values that would otherwise carry over from earlier use. The leaveLabyrinth
// hook compares the current level with this id.
void ResetLabyrinth() {
    Module_Labyrinth::LABYRINTH_LEVEL_ID = 9;
    PVECreatureBehavior::ResetEdge();
}

}  // namespace labyrinth
