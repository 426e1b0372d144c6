/*
 * Runs the labyrinth map from loading to teardown. The load hooks name the assets, set up the
 * entrance, then open the window and make the avatars; from then on the level mainly reacts to
 * module events routed through _ME. Avatars are built from the module's areaPlayerDic: the own one
 * at once, the others by a coroutine that starts when their assets are ready. m_levelLoadComplete
 * holds creation back until the scene stands, and m_duringCreatePlayer keeps two creation passes
 * from overlapping.
 */
#include "features/labyrinth/Level_Labyrinth.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/MapPets.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "features/story/StoryInfo.h"
#include "net/messages/RecordHelpers.h"
#include "ui/window/Window.h"
#include "util/SceneTree.h"
#include "features/labyrinth/LabyrinthUi.h"

namespace labyrinth {

namespace {

using T = LabyrinthCreature::LabyrinthCreatureType;
constexpr int32_t kWalkerLayer = 8;  // the layer the map's taps and cameras take walkers on

using labyrinthui::OwnRoleId;

}  // namespace

// The cast picks the _ME overload that takes this module's events. The base call at the end adds
// the parent's own handlers to the same list, so leaving it out would lose them.
void Level_Labyrinth::CollectModuleHandlers(std::vector<ModuleHandler>& out) {
    out.push_back(
        {"_ME", core::Handler(this, static_cast<void (Level_Labyrinth::*)(core::ModuleEventOf<Module_Labyrinth>&)>(
                                        &Level_Labyrinth::_ME))});
    Level_3DClick::CollectModuleHandlers(out);
}

std::vector<std::string> Level_Labyrinth::BuildPreloadAssets() {
    auto assets = Level_3DClick::BuildPreloadAssets();
    assets.push_back("animator_borderland");
    assets.push_back(headPanelName);
    const auto text = boot::GeneralConfigInfo::ssceneTextObject();
    if (!text.empty()) assets.push_back(text);
    combat::BattleAssets::BuildPlayerPreloadAssets(assets);
    // The effect names come from labyrinthInfo, which the module sets before it loads this level.
    // CreateSceneTrigger later fetches the objects under the same names, so a name left out here
    // would not have been asked for in advance.
    if (const auto m = Module_Labyrinth::instance(); m && m->labyrinthInfo) {
        if (!m->labyrinthInfo->activeEffect.empty()) assets.push_back(m->labyrinthInfo->activeEffect);
        if (!m->labyrinthInfo->inactiveEffect.empty()) assets.push_back(m->labyrinthInfo->inactiveEffect);
    }
    for (auto& icon : story::FaceHeadIcons()) assets.push_back(std::move(icon));
    return assets;
}

void Level_Labyrinth::OnLoadStart() {
    Level_3DClick::OnLoadStart();
    // Both flags start low on each load. A creation pass that reached the limit or failed to get
    // its assets leaves m_duringCreatePlayer set, and without this reset a reloaded map would
    // create no players.
    m_levelLoadComplete = false;
    m_duringCreatePlayer = false;
}

bool Level_Labyrinth::WaitBeforeLoadComplete() {
    CreateSceneTrigger();
    return true;
}

void Level_Labyrinth::OnLoadComplete() {
    Level_3DClick::OnLoadComplete();
    // Must be set before CreatePlayersFromModuleData below, which returns at once while it is
    // false. Player events that came in during the load created nothing, and that last call
    // catches up from the module's records.
    m_levelLoadComplete = true;
    ui::Window::ShowAsync(Window_Labyrinth::kName);
    if (auto camera = view::Camera_Combat::current()) camera->lockZ = true;
    view::Camera_Combat::enableShotSystem(false);
    m_sendMsgTime = engine::Time::realtimeSinceStartup();
    CreatePlayersFromModuleData();
}

void Level_Labyrinth::OnUpdate(int32_t diff) {
    Level_3DClick::OnUpdate(diff);
    // Without a live own avatar there is no position to report. HeroPositionToSend decides whether
    // a report is due; an empty result sends nothing in this frame.
    if (!core::IsLive(m_hero)) return;
    if (const auto pos = HeroPositionToSend())
        if (auto m = Module_Labyrinth::instance()) m->SendPlayerPos(*pos);
}

void Level_Labyrinth::OnDestroy() {
    m_levelLoadComplete = false;
    // Back to None so that the next load applies the current step to its new effects, even if the
    // step has not changed in between.
    m_lastStep = EnumLabyrinthTimeStep::None;
    for (auto& w : m_players)
        if (w)
            if (auto c = w->liveCreature()) c->Destroy();
    m_players.clear();
    // The own avatar goes with the map too.
    if (core::IsLive(m_hero)) m_hero->Destroy();
    m_hero.reset();
    PVECreatureBehavior::ResetEdge();
    // The handle may hold either the asset preparation or the creation routine. Left running, it
    // could go on adding avatars to a level that is being torn down.
    if (m_createPlayerCoroutine.valid()) m_createPlayerCoroutine.Stop();
    Level_3DClick::OnDestroy();
}

// Only drops references and restores starting values for reuse; the avatars themselves are
// destroyed in OnDestroy.
void Level_Labyrinth::PoolReset() {
    m_levelLoadComplete = m_duringCreatePlayer = false;
    m_players.clear();
    m_activeEffect.reset();
    m_inactiveEffect.reset();
    lastPos = {};
    m_sendMsgTime = 0;
    m_lastStep = EnumLabyrinthTimeStep::None;
    m_selfWalker.reset();
    m_createPlayerCoroutine = {};
    Level_3DClick::PoolReset();
}

// ---- the entrance ----

void Level_Labyrinth::CreateSceneTrigger() {
    // Without a record or a trigger name the map still loads, but with no entrance: both cases log
    // an error and leave the two effects null, which SetTriggerEffectVisible accepts.
    const auto m = Module_Labyrinth::instance();
    const auto info = m ? m->labyrinthInfo : nullptr;
    if (!info) {
        core::Logger::LogError("labyrinth info is null,cannot find the valid config info from config_labyrinthInfo");
        return;
    }
    if (info->trigger.empty()) {
        core::Logger::LogError("labyrinth trigger is null with id : {0},please check out config_labyrinthInfo",
                               info->ID);
        return;
    }
    const auto found = root() ? util::SceneTreeFunctions::FindChild(root()->transform(), info->trigger, true) : nullptr;
    const auto node = found ? found->gameObject() : nullptr;
    if (node) {
        // A collider or body already on the node is reused, so a second run adds no duplicates. As
        // a trigger the box reports overlaps without blocking a walker, and the kinematic body
        // without gravity stays where the scene put it.
        auto box = node->GetComponent<engine::BoxCollider>();
        if (!box) box = node->AddComponent<engine::BoxCollider>();
        box->size = info->triggerSize;
        box->center = info->triggerOffset;
        box->isTrigger = true;
        auto body = node->GetComponent<engine::Rigidbody>();
        if (!body) body = node->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        // Parents the effect to the trigger node and resets its local scale, rotation and
        // position, so it sits exactly on the node whatever pose the object came with. The result
        // is null for an empty name or an object that cannot be fetched.
        const auto place = [node, this](const std::string& name) -> std::shared_ptr<engine::GameObject> {
            if (name.empty()) return nullptr;
            auto effect = GetPreloadObject(name, true);
            if (!effect) return nullptr;
            effect->transform()->SetParent(node->transform(), false);
            effect->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
            effect->transform()->SetLocalEulerAngles(engine::Vector3{});
            effect->transform()->SetLocalPosition(engine::Vector3{});
            return effect;
        };
        m_activeEffect = place(info->activeEffect);
        m_inactiveEffect = place(info->inactiveEffect);
    }
    SetTriggerEffectVisible();
}

// Runs on each time refresh but touches the effects only when the step has changed. m_lastStep is
// written after both effects were switched, so a call made before they exist does not use up the
// change. From Chanllenge to Rest, the active effect goes off and the inactive one on; in Ready or
// Close both are off. If either effect is missing, the other is left as it is.
void Level_Labyrinth::SetTriggerEffectVisible() {
    const auto m = Module_Labyrinth::instance();
    if (!m || m->currentLabyrinthStep == m_lastStep || !m_activeEffect || !m_inactiveEffect) return;
    m_activeEffect->SetActive(m->currentLabyrinthStep == EnumLabyrinthTimeStep::Chanllenge);
    m_inactiveEffect->SetActive(m->currentLabyrinthStep == EnumLabyrinthTimeStep::Rest);
    m_lastStep = m->currentLabyrinthStep;
}

// ---- players ----

void Level_Labyrinth::CreatePlayersFromModuleData() {
    const auto m = Module_Labyrinth::instance();
    if (!m || !m_levelLoadComplete || m_duringCreatePlayer) return;
    // The lower bound matters because of the cast: a setting of -1 would turn into the largest
    // size_t and lift the limit. m_players holds other players only, so the own avatar does not
    // count towards it.
    const auto limit = static_cast<std::size_t>(std::max(0, defaultShowPlayerLimit()));
    if (m_players.size() >= limit) return;
    m_duringCreatePlayer = true;
    auto list = m->areaPlayerDic.All();
    // Makes the pass repeatable: with five records and two of them already walking, three go on.
    // It also removes null records, which the loops further on rely on when they read p without a
    // test. The own record is never matched here, as its walker is not in m_players.
    std::erase_if(list, [this](const auto& p) {
        return !p || std::any_of(m_players.begin(), m_players.end(), [&](const auto& w) {
            return w && w->roleInfo() && w->roleInfo()->roleId == p->roleId;
        });
    });
    const uint64_t own = OwnRoleId();
    // The own avatar is made right here, without waiting for the asset preparation the others go
    // through, and only when no live one exists, so later player events do not make a second.
    if (!core::IsLive(m_hero))
        for (const auto& p : list) {
            if (p->roleId != own) continue;
            auto c = GetPlayerCreature(util::RecordMethods::GetProto(p), *p);
            if (!c) continue;
            c->roleId = p->roleId;
            c->roleProto = p->roleProto;
            m_selfWalker = HandlePlayer(c, p, true);
            m_hero = c;
            break;
        }
    CreatePlayerCreature(list);
    core::Logger::LogInfo("{0} create players from module data ,players.count  = {1}", engine::Time::time(),
                          list.size());
}

void Level_Labyrinth::CreatePlayerCreature(std::vector<std::shared_ptr<net::PMazePlayer>> list) {
    // The caller has already raised m_duringCreatePlayer. With nothing to create, no coroutine
    // would lower it again, so it is lowered here.
    if (list.empty()) {
        m_duringCreatePlayer = false;
        return;
    }
    // PrepareAssets receives a raw pointer to this vector and may finish long after this call
    // returns. The copy of the shared pointer in the callback keeps the names alive for that time.
    auto assets = std::make_shared<std::vector<std::string>>(GetPlayerPreloadAssets(list));
    const core::Ref<Level_Labyrinth> self(std::static_pointer_cast<Level_Labyrinth>(shared_from_this()));
    // Cleared first so that the test after StartCoroutine can tell whether the callback has
    // already run and stored a creation routine. A handle left from an earlier pass could be
    // mistaken for one.
    m_createPlayerCoroutine = {};
    auto prepare = StartCoroutine(PrepareAssets(assets.get(), [self, assets, list](bool ok) {
        const auto level = self.get();
        if (!ok || !level) {
            // The level keeps m_duringCreatePlayer: it creates no further players until it is loaded again.
            core::Logger::LogError("labyrinth player assets isn't prepare.....");
            return;
        }
        level->m_createPlayerCoroutine = level->StartCoroutine(level->CreateAsynPlayers(list));
    }));
    // Assets already there complete at once: the creation routine started then is the one to keep.
    if (!m_createPlayerCoroutine.valid()) m_createPlayerCoroutine = prepare;
}

std::vector<std::string> Level_Labyrinth::GetPlayerPreloadAssets(
    const std::vector<std::shared_ptr<net::PMazePlayer>>& list) {
    // Each name goes in once, so ten players with the same model ask for it a single time.
    std::vector<std::string> assets;
    const auto add = [&assets](const std::string& name) {
        if (!name.empty() && std::find(assets.begin(), assets.end(), name) == assets.end()) assets.push_back(name);
    };
    for (const auto& p : list) {
        if (!p) continue;
        const auto info = boot::ConfigManager::Get<combat::CreatureInfo>(util::RecordMethods::GetProto(p));
        // A record with an unknown proto adds no assets; GetPlayerCreature refuses the same record
        // later, so no avatar is made without its assets.
        if (!info) {
            core::Logger::LogError("wrong player proto with pmazePlayer : id:{0},name:{1},gender:{2} proto:{3}",
                                   p->roleId, p->roleName, p->gender, p->roleProto);
            continue;
        }
        if (info->models)
            for (const auto& m : *info->models) add(m);
        if (p->fashion) {
            if (const auto weapon = boot::ConfigManager::Get<items::PropItemInfo>(p->fashion->weapon))
                add(combat::Creature::GetAnimatorName(weapon->subType, p->gender));
            for (const auto& a : view::CharacterEquip::GetEquipAssets(p->fashion)) add(a);
        }
        MapPets::AddAssets(p->pet, assets);
    }
    return assets;
}

// The list is taken by value because the coroutine suspends between avatars: the copy lives in its
// frame, while a reference could dangle after the first wait.
engine::Routine Level_Labyrinth::CreateAsynPlayers(std::vector<std::shared_ptr<net::PMazePlayer>> list) {
    const uint64_t own = OwnRoleId();
    // Read when the routine starts and checked after each avatar. With a limit of 20, 18 walkers
    // and five records, two avatars are made and the routine ends.
    const auto limit = static_cast<std::size_t>(std::max(0, defaultShowPlayerLimit()));
    for (const auto& p : list) {
        if (p->roleId == own) continue;
        auto c = GetPlayerCreature(util::RecordMethods::GetProto(p), *p);
        if (!c) continue;
        c->roleId = p->roleId;
        c->roleProto = p->roleProto;
        HandlePlayer(c, p, false);
        if (m_players.size() >= limit) co_return;  // full: later requests return at once
        // Spreads the cost of building avatars over frames. Records that are skipped do not reach
        // this line and cost no frame.
        co_await engine::EndOfFrame();
    }
    // Reached only when the whole list was handled below the limit; the next EventCreatePlayers
    // can then start a new pass.
    m_duringCreatePlayer = false;
}

std::shared_ptr<combat::Creature> Level_Labyrinth::GetPlayerCreature(int32_t creatureId, const net::PMazePlayer& data) {
    const auto source = boot::ConfigManager::Get<combat::CreatureInfo>(creatureId);
    if (!source) {
        core::Logger::LogError("Get CreatureInfo failed, could not find template config: {0}", creatureId);
        core::Logger::LogError("wrong player proto with pmazePlayer : id:{0},name:{1},gender:{2} proto:{3}",
                               data.roleId, data.roleName, data.gender, data.roleProto);
        return nullptr;
    }
    // The weapon is written into a copy, so this player's choice does not change the config record
    // that other creatures are built from.
    auto info = std::make_shared<combat::CreatureInfo>(*source);
    if (data.fashion)
        if (const auto weapon = boot::ConfigManager::Get<items::PropItemInfo>(data.fashion->weapon)) {
            // The two fields are easy to swap: weaponID takes the weapon's subtype, weaponItemID
            // the ID of the item itself.
            info->weaponID = weapon->subType;
            info->weaponItemID = weapon->ID;
        }
    auto c = combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{0, 90, 0}, data.roleId == OwnRoleId(),
                                      false, true, "", "", true);
    if (!c) return nullptr;
    c->enableUpdate = false;  // the walker moves it
    if (data.fashion) view::CharacterEquip::ChangeCloth(*c, data.fashion, false);
    // Comes after the creature exists, because the pet takes its position and rotation from the
    // owner. A player without a pet passes through with no effect.
    MapPets::Create(c, data.pet);
    return c;
}

std::shared_ptr<LabyrinthCreature> Level_Labyrinth::HandlePlayer(const std::shared_ptr<combat::Creature>& player,
                                                                 const std::shared_ptr<net::PMazePlayer>& info,
                                                                 bool isPlayer) {
    const auto go = player ? player->gameObject() : nullptr;
    if (!go) return nullptr;
    // A walker of the map: on the walkers' layer, named for its role, its fight view off (the walker moves it).
    util::SceneTreeFunctions::SetLayer(go, kWalkerLayer);
    if (auto view = view::CreatureBehaviour::Of(*player)) view->SetEnabled(false);
    go->SetName(isPlayer ? std::string("self") : info ? info->roleName : go->name());
    auto walker = go->AddComponent<LabyrinthCreature>();
    walker->InitCreatureData(player, info);
    // The own walker is returned but not stored. The visibility switch, the state and position
    // events and the player limit therefore work on other players only.
    if (!isPlayer) m_players.push_back(walker);
    return walker;
}

void Level_Labyrinth::SetOtherPlayerVisible(bool visible) {
    for (const auto& w : m_players) {
        const auto c = w ? w->liveCreature() : nullptr;
        if (!c || w->playerType() == T::Self) continue;
        // Players in a PVE fight stay hidden whatever the setting.
        const bool shown = visible && w->playerType() != T::InPveBattle && w->playerType() != T::None;
        if (auto go = c->gameObject()) go->SetActive(shown);
        // The pet is an object of its own and would stay on the map alone if it were not switched
        // with its owner.
        if (auto pet = c->Pet.get(); pet && pet->gameObject()) pet->gameObject()->SetActive(shown);
    }
}

void Level_Labyrinth::OnPlayerStateChange(const net::ScMazePlayerState* p) {
    const auto m = Module_Labyrinth::instance();
    if (!p || !m) return;
    for (const auto& entry : p->state) {
        if (!entry) continue;
        for (const auto& w : m_players) {
            if (!w || !w->roleInfo() || w->roleInfo()->roleId != entry->roleId) continue;
            // The record is updated before the type is worked out from it, using the same module
            // function that knows which state wins when several are set. Roles without a walker
            // are skipped.
            w->roleInfo()->mazeState = static_cast<uint8_t>(entry->state);
            w->playerType(static_cast<T>(m->GetLabyrinthCreatureType(entry->roleId, w->roleInfo()->mazeState)));
            break;
        }
    }
}

void Level_Labyrinth::OnPlayerPosChange(const net::CScMazeScenePlayerMove* p) {
    // A role that has no walker is ignored. The module writes the position into its own record
    // before it sends this event, so the record is up to date all the same.
    if (!p || !p->pos) return;
    for (const auto& w : m_players)
        if (w && w->roleInfo() && w->roleInfo()->roleId == p->roleId && w->playerType() != T::Self) {
            w->SetTargetPos(net::ToVector3(*p->pos));
            return;
        }
}

// Events are told apart by the text of their name. A payload of another type makes the casts give
// null, and each handler then returns without doing anything.
void Level_Labyrinth::_ME(core::ModuleEventOf<Module_Labyrinth>& e) {
    const std::string_view name = e.moduleEvent;
    if (name == Module_Labyrinth::EventSetPlayerVisible) {
        if (const auto* v = std::any_cast<bool>(&e.param1)) SetOtherPlayerVisible(*v);
    } else if (name == Module_Labyrinth::EventCreatePlayers) {
        CreatePlayersFromModuleData();
    } else if (name == Module_Labyrinth::EventPlayerStateChange) {
        OnPlayerStateChange(dynamic_cast<const net::ScMazePlayerState*>(e.msg.get()));
    } else if (name == Module_Labyrinth::EventPlayerPosChange) {
        OnPlayerPosChange(dynamic_cast<const net::CScMazeScenePlayerMove*>(e.msg.get()));
    } else if (name == Module_Labyrinth::EventLabyrinthTimeRefresh) {
        SetTriggerEffectVisible();
    }
}

}  // namespace labyrinth
