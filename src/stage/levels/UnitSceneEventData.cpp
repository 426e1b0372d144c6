/*
 * Takes one sub-scene through loading, use and unloading, and fills it with players, monsters,
 * effects and music. A constructor resolves the level map and the script from config;
 * LoadSceneAsync then opens the scene, binds its root, camera and pool, and leaves it hidden and
 * silent. BeforeSceneActive and SetSceneActive bring it forward, and the Set...Player methods
 * place the players in it. Later steps depend on the bound sceneRoot and camera and skip their
 * work when these are null. Unload passes the scene and bundle names to a static coroutine, so
 * that work can outlive the unit.
 */
#include "stage/levels/UnitSceneEventData.h"

#include <algorithm>
#include <utility>

#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/levels/LevelViews.h"
#include "core/Logger.h"
#include "core/SceneObject.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "level/LevelBehavior.h"
#include "level/LevelInfo.h"
#include "level/LevelLoading.h"
#include "settings/LevelMusic.h"
#include "stage/Module_PVE.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/scene/PveAssists.h"
#include "ui/ShowCreatureInfo.h"

namespace stage {

core::Hook<std::shared_ptr<combat::Creature>(const combat::Creature&)> UnitSceneEventData::petOf{
    "UnitSceneEventData::petOf"};

namespace {

engine::SceneManager& Scenes() { return engine::Engine::Current().scenes(); }

}  // namespace

UnitSceneEventData::UnitSceneEventData(const StageInfo& info) {
    levelId = info.levelInfoId;
    position = info.playerPos;
    // A positive test id replaces the record's script here; units built from a transport behaviour
    // are not affected by it.
    eventId = Module_PVE::TEST_SCENE_EVENT_ID > 0 ? Module_PVE::TEST_SCENE_EVENT_ID : info.sceneEventId;
    state = "StateStand";
    defalutUnit = true;
    RefreshAfterSetConfigData();
}

UnitSceneEventData::UnitSceneEventData(const STransportSceneBehaviour& behaviour) {
    levelId = behaviour.levelId();
    position = static_cast<float>(behaviour.position());
    eventId = behaviour.eventId();
    state = behaviour.state();
    defalutUnit = false;
    RefreshAfterSetConfigData();
}

// Looks up records by levelId and eventId, so both must be set before the call. An unknown level
// returns before the script lookup; in a new unit levelMap is then still empty, which makes
// LoadSceneAsync finish without loading. An unknown script leaves the map usable and only
// sceneEventInfo null.
void UnitSceneEventData::RefreshAfterSetConfigData() {
    auto info = boot::ConfigManager::Get<level::LevelInfo>(levelId);
    if (!info) {
        core::Logger::LogError("level_id = {0} cannot be finded,please check out config", levelId);
        return;
    }
    levelMap = info->SelectMap();
    sceneEventInfo = boot::ConfigManager::Get<SceneEventInfo>(eventId);
    if (!sceneEventInfo)
        core::Logger::LogError("sceneEventInfo Id = {0} cannot be finded,please check out config", eventId);
}

// The result refers to the member cache, so a later call without a script empties the list under a
// caller that still holds it. A script that yields no assets is asked again on the next call.
const std::vector<std::string>& UnitSceneEventData::allAssets() {
    if (!sceneEventInfo) {
        m_allAssets.clear();
        core::Logger::LogError("To UnitSceneEventData,sceneEventInfo is null eventId = {0}", eventId);
        return m_allAssets;
    }
    if (m_allAssets.empty()) m_allAssets = sceneEventInfo->GetAllAssets();
    return m_allAssets;
}

bool UnitSceneEventData::validUnitSceneData() const {
    return sceneRoot && camera && (cameraCombat || !combat::LevelViews::addCamera.bound());
}

std::shared_ptr<engine::GameObject> UnitSceneEventData::poolTrans() {
    if (!m_poolTrans && sceneRoot) m_poolTrans = sceneRoot->FindChild("pool");
    return m_poolTrans;
}

engine::Scene* UnitSceneEventData::scene() const {
    if (sceneMap.empty()) return nullptr;
    // The last open scene of the name: an additive unit was appended after the level's own map.
    auto& scenes = Scenes();
    for (int i = scenes.sceneCount() - 1; i >= 0; --i)
        if (auto* s = scenes.GetSceneAt(i); s && s->name() == sceneMap) return s;
    return nullptr;
}

engine::Routine UnitSceneEventData::LoadSceneAsync() {
    if (levelMap.empty()) co_return;
    // The scene comes from the bundle of its name, held until the unit unloads; one already loaded needs none.
    if (!engine::SceneLoader::FindScene(levelMap)) {
        if (auto bundle = level::LevelLoading::StartLoad(levelMap, engine::AssetKind::Template)) {
            while (!bundle->isDone()) co_await engine::NextFrame();
            // Ownership is decided here: a bundle that delivered its asset is remembered for
            // Unload to release, and a failed one is released at once. When the scene was already
            // loaded, m_sceneBundle stays empty and this unit has no bundle to give back.
            if (bundle->GetAsset()) m_sceneBundle = levelMap;
            else level::LevelLoading::ReleaseBundle(levelMap);
        }
    }
    auto request = engine::SceneLoader::LoadSceneAdditiveAsync(levelMap);
    while (!request->isDone()) co_await engine::NextFrame();
    // Binding has to wait until the additive load is done, because it searches the engine's list
    // of open scenes. The three calls after it work on the camera and root it finds, so moving
    // them earlier would make them do nothing.
    InitUnitComponent();
    InactiveAudioListner();
    SetSceneActive(false);
    PreloadAudioAssets();
}

void UnitSceneEventData::InitUnitComponent() {
    // Both flags are set before the scene is searched for, so isActiveScene says only that loading
    // was attempted and not undone. Whether a root and camera were really bound is answered by
    // validUnitSceneData.
    hasLoadedScene = true;
    hasDestoryed = false;
    if (levelMap.empty()) return;
    auto& scenes = Scenes();
    engine::Scene* found = scenes.sceneCount() > 0 ? scenes.GetSceneAt(scenes.sceneCount() - 1) : nullptr;
    // The newest scene is at the end of the list and is tried first. With open scenes A, B, C and
    // levelMap B, the test on C fails and the search walks back from C to B.
    if (!found || !found->isLoaded() || found->name() != levelMap) {
        core::Logger::LogWarning("Into second verification, the level map that we want is {0}", levelMap);
        for (int i = scenes.sceneCount() - 1; i >= 0; --i) {
            if (auto* s = scenes.GetSceneAt(i); s && s->name() == levelMap) {
                found = s;
                break;
            }
        }
    }
    InitComponent(found);
}

void UnitSceneEventData::InitComponent(engine::Scene* scene) {
    sceneMap = scene ? scene->name() : std::string();
    if (!scene || !scene->isLoaded()) {
        core::Logger::LogError("init scene is null,please check out,level map is {0}", levelMap);
        return;
    }
    // The first root with a camera somewhere under its "cameras" child becomes the unit's root,
    // and inactive cameras count too. The camera field is overwritten for each root tried, so it
    // is null once the last one has failed.
    for (const auto& root : scene->roots()) {
        auto cameras = root->FindChild("cameras");
        camera = cameras ? cameras->GetComponentInChildren<engine::Camera>(true) : nullptr;
        if (!camera) continue;
        sceneRoot = root;
        auto object = camera->gameObject();
        cameraCombat = combat::LevelViews::addCamera(*object);
        object->SetName(scene->name() + "_main_camera");
        m_poolTrans = root->FindChild("pool");
        // A scene without its own pool gets an empty one, since TransportCache and
        // CreateEffectPoolObject both give up when there is no pool.
        if (!m_poolTrans) m_poolTrans = engine::GameObject::CreateChild(root, "pool");
        SetComponentDestoryState(false);
        return;
    }
    core::Logger::LogError("level map  = {0} cannot find a valid root obj", levelMap);
}

// The level behaviour is fetched or added on the first call that has a root, and is tied to the
// current level only if that level is live at that moment. Later calls just pass the flag on, to
// the behaviour and to the combat camera alike, so the two stay in agreement.
void UnitSceneEventData::SetComponentDestoryState(bool canDestroy) {
    if (!levelBehaviour && sceneRoot) {
        levelBehaviour = sceneRoot->GetOrAddComponent<level::LevelBehavior>();
        if (levelBehaviour && level::Level::IsLevelLive(level::Level::current))
            levelBehaviour->level(level::Level::current);
    }
    if (levelBehaviour) levelBehaviour->canDestroyLevel = canDestroy;
    if (cameraCombat) combat::LevelViews::keepCamera(*cameraCombat, canDestroy);
}

// Gives back the MainCamera tag that InactiveAudioListner removed at load and makes this unit's
// combat camera the one in use. The environments are recreated only while the bound scene is still
// open and a level is live.
void UnitSceneEventData::BeforeSceneActive() {
    if (camera) camera->gameObject()->SetTag(MainCameraTag);
    combat::LevelViews::useCamera(cameraCombat);
    if (cameraCombat) combat::LevelViews::cameraAudioListener(*cameraCombat, false);
    auto* s = scene();
    if (s && level::Level::IsLevelLive(level::Level::current)) level::Level::current->RecreateEnvironments(*s);
}

void UnitSceneEventData::SetSceneActive(bool active) {
    if (sceneRoot) sceneRoot->SetActive(active);
}

// Several scenes can be open side by side, and a second camera tagged as main or a second enabled
// listener would compete with the scene being played. A freshly loaded unit therefore gives up
// both until ActiveAudioListener restores them.
void UnitSceneEventData::InactiveAudioListner() {
    if (!camera) return;
    camera->gameObject()->SetTag(Untag);
    if (auto listener = camera->gameObject()->GetComponent<engine::AudioListenerComponent>())
        listener->SetEnabled(false);
}

void UnitSceneEventData::ActiveAudioListener() {
    if (!camera) return;
    camera->gameObject()->SetTag(MainCameraTag);
    if (auto listener = camera->gameObject()->GetOrAddComponent<engine::AudioListenerComponent>())
        listener->SetEnabled(true);
}

// With holders, a name enters the list once and its components are disabled and filed under it.
// Without holders, the components stay enabled and repeats are removed at the end, keeping
// first-seen order. A helper named "a" with triggers "b" and "a" yields [a, b] either way; with
// holders, the entry for "a" then has one helper and one trigger.
std::vector<std::string> UnitSceneEventData::CollectAudios(std::vector<level::PreloadAudioHolder>* holders) {
    std::vector<std::string> list;
    auto audios = sceneRoot ? sceneRoot->FindChild("audios") : nullptr;
    auto helper = audios ? audios->GetComponent<settings::AudioHelper>() : nullptr;
    if (!helper) return list;
    // The holder of a name sits at the name's index in the list: both grow together.
    const auto holderOf = [&](const std::string& name) -> level::PreloadAudioHolder& {
        const auto it = std::find(list.begin(), list.end(), name);
        if (it != list.end()) return (*holders)[static_cast<std::size_t>(it - list.begin())];
        list.push_back(name);
        holders->push_back(level::PreloadAudioHolder{name, {}, {}});
        // The reference points into the vector and may dangle after the next push_back, so callers
        // use it at once and do not keep it.
        return holders->back();
    };
    if (holders) {
        helper->SetEnabled(false);
        holderOf(helper->audioName).helpers.push_back(helper);
    } else {
        list.push_back(helper->audioName);
    }
    auto bgm = helper->gameObject()->FindChild("bgm");
    if (!bgm) return list;
    for (const auto& child : bgm->children()) {
        auto trigger = child->GetComponent<settings::AudioBGMTrigger>();
        if (!trigger) continue;
        if (!holders) {
            list.push_back(trigger->audioName);
            continue;
        }
        trigger->SetEnabled(false);
        holderOf(trigger->audioName).triggers.push_back(trigger);
    }
    if (!holders) {
        std::vector<std::string> distinct;
        for (auto& name : list)
            if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
        list = std::move(distinct);
    }
    return list;
}

void UnitSceneEventData::PreloadAudioAssets() {
    audioHolders.clear();
    audioAssets = CollectAudios(&audioHolders);
}

void UnitSceneEventData::LoadSceneAudios() {
    auto level = std::dynamic_pointer_cast<Level_PVE>(level::Level::current);
    if (!level::Level::IsLevelLive(level)) return;
    // The callback may run after this unit is gone. It therefore captures a copy of the holders
    // and a weak pointer to the level instead of this, and checks again that the level is live
    // before using it.
    auto holders = audioHolders;
    std::weak_ptr<Level_PVE> weak = level;
    level::Level::PrepareAssetsStatic(audioAssets, [holders, weak](bool ok) {
        if (!ok) {
            core::Logger::LogError("scene audio loaded errot...");
            return;
        }
        auto l = weak.lock();
        if (!level::Level::IsLevelLive(l)) return;
        for (const auto& h : holders) {
            // Clips are looked up by lower-case name, so a component that says "BGM_Boss" finds
            // the clip stored as "bgm_boss".
            std::string lower = h.audioName;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            h.Initialize(l->GetPreloadObject<engine::AudioClip>(lower, false), l.get());
        }
    });
}

void UnitSceneEventData::SetPlayerData(const std::shared_ptr<combat::Creature>& player, int32_t offset) {
    if (!player || player->destroyed()) return;
    if (auto go = player->gameObject(); go && sceneRoot) go->SetParent(sceneRoot, true);
    player->moveState(0);
    if (const auto& machine = player->stateMachine()) machine->TranslateToID(3, false);
    // Players line up to the left of the entry point, one unit per offset: position 12 with offset
    // 2 gives x = 10. Height and depth are reset to 0.
    const float x = position - static_cast<float>(offset);
    player->LogicPosition(core::Vector3_(static_cast<double>(x), 0.0, 0.0));
    auto pet = petOf(*player);
    if (!pet || pet->destroyed()) return;
    if (auto go = pet->gameObject(); go && sceneRoot) go->SetParent(sceneRoot, true);
    auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(pet->configID());
    auto entry = show ? show->GetDataByIndex(0) : nullptr;
    // Without a placement record the pet is already under the new root but keeps the logic
    // position it had.
    if (!entry || !entry->data || entry->data->empty() || !entry->data->front()) {
        core::Logger::LogError("没有配置config_showCreatureInfo表。宠物ID = {0}, 没有出生位置信息。宠物模型创建失败",
                               pet->configID());
        return;
    }
    const auto& place = *entry->data->front();
    const auto& at = player->LogicPosition();
    // The pet must be placed after its owner, because the configured place is relative to the
    // owner's new position: an owner at (10, 0, 0) and a place of (-1, 0, 0.5) put the pet at (9,
    // 0, 0.5).
    pet->LogicPosition(core::Vector3_(at.x() + place.pos.x, at.y() + place.pos.y, at.z() + place.pos.z));
    if (auto go = pet->gameObject()) go->transform()->SetLocalEulerAngles(place.rotation);
}

// The index is the offset, so a null or destroyed entry still uses up its slot and leaves a gap.
// Three players at position 12 stand at 12, 11 and 10; if the second is missing, the third stays
// at 10.
void UnitSceneEventData::SetAllPlayers(const std::vector<std::shared_ptr<combat::Creature>>* players) {
    if (!players) return;
    for (std::size_t i = 0; i < players->size(); ++i) SetPlayerData((*players)[i], static_cast<int32_t>(i));
}

void UnitSceneEventData::SetAllPlayer(const std::shared_ptr<combat::Creature>& p,
                                      const std::vector<std::shared_ptr<combat::Creature>>& other) {
    SetPlayerData(p, 0);
    for (std::size_t i = 0; i < other.size(); ++i) SetPlayerData(other[i], static_cast<int32_t>(i));
}

// Takes over the pooled objects of the unit being left, switched off for reuse. It has to run
// before that unit's scene is unloaded, or the objects go away with the scene.
void UnitSceneEventData::TransportCache(UnitSceneEventData* last) {
    if (!last) return;
    auto from = last->poolTrans();
    auto to = poolTrans();
    if (!from || !to) return;
    // This is a copy of the list, because SetParent changes the source's children during the loop.
    const auto children = from->children();
    for (const auto& child : children) {
        child->SetParent(to, true);
        child->SetActive(false);
    }
}

// Whatever is in the pool is destroyed first, including objects brought over by TransportCache, so
// a transfer that should last must come after this routine. The new copies come from assets the
// level has already preloaded; an asset without a preloaded object is passed over.
engine::Routine UnitSceneEventData::CreateEffectPool() {
    if (auto pool = poolTrans(); pool && pool->childCount() > 0) {
        const auto children = pool->children();
        for (const auto& child : children) engine::DestroyImmediate(child);
    }
    auto level = level::Level::current;
    if (level::Level::IsLevelLive(level))
        for (const auto& name : allAssets()) CreateEffectPoolObject(level->FindPreloadObject(name));
    co_await engine::EndOfFrame();
}

void UnitSceneEventData::CreateEffectPoolObject(const level::PreloadObject* bundle) {
    if (!bundle || !bundle->object) return;
    const auto& name = bundle->name;
    // rfind from position 0 tests only the start of the name: "effect_hit" and "eff_hit" pass,
    // while "big_eff_hit" does not.
    if (name.rfind("effect_", 0) != 0 && name.rfind("eff_", 0) != 0) return;
    auto pool = poolTrans();
    auto level = level::Level::current;
    if (!pool || !level::Level::IsLevelLive(level)) return;
    // With no count bound this is 0 and the pool stays empty.
    const int32_t n = level::LevelHooks::effectPoolCount.Or(0);
    for (int32_t i = 0; i < n; ++i) {
        auto copy = engine::GameObject::Instantiate(bundle->object);
        if (!copy) return;
        // A pooled copy waits for its next use: it must not destroy itself on a timer.
        if (auto autoDestroy = copy->GetComponent<core::AutoDestroy>()) autoDestroy->enabled(false);
        copy->SetActive(false);
        copy->SetName(name + "__");
        copy->SetParent(pool, false);
        copy->transform()->SetLocalPosition({});
        copy->transform()->SetLocalEulerAngles({});
        copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        level->AddEffectInvertMaterials(copy);
    }
}

engine::Routine UnitSceneEventData::CreateMonsterAsyn() {
    if (!sceneEventInfo) co_return;
    creaturePool.clear();
    sceneActorPool.clear();
    using BType = SceneEventInfo::SceneBehaviouType;
    // A copy: the script record may be replaced while the routine waits for frames.
    const auto info = sceneEventInfo;
    // Read once before the first wait, so the creatures of one run share the same correction even
    // if the current stage changes between frames.
    const auto stage = PveAssists::StageCorrection();
    const engine::Vector3 rot{0, 90, 0};
    for (const auto& ev : info->sceneEvents) {
        if (!ev.behaviours) continue;
        for (const auto& b : *ev.behaviours) {
            std::shared_ptr<combat::MonsterCreature> monster;
            bool actor = false;
            if (b.sceneBehaviorType == BType::CreateMonster) {
                SCreateMonsterBehaviour m(&b, nullptr);
                monster = combat::MonsterCreature::CreateMonster(m.monsterId(), m.group(), m.level(),
                                                                 engine::Vector3(m.reletivePos(), 0, 0), rot, stage, "",
                                                                 "", true);
            } else if (b.sceneBehaviorType == BType::CreateSceneActor) {
                SCreateSceneActorBehaviour a(&b, nullptr);
                monster =
                    combat::MonsterCreature::CreateMonster(a.sceneActorId(), -3, a.level(),
                                                           engine::Vector3(static_cast<float>(a.reletivePos()), 0, 0),
                                                           rot, stage, "", "");
                // An actor carries its script logicId as roleId. The step through int64_t keeps
                // the sign bits, so -1 becomes the largest uint64_t value.
                if (monster) monster->roleId = static_cast<uint64_t>(static_cast<int64_t>(a.logicId()));
                actor = true;
            } else {
                continue;
            }
            if (!monster) continue;
            // Disabled before the first wait that follows, so the creature does not act while it
            // sits in the pool.
            monster->SetCreatureEnable(false);
            if (auto go = monster->gameObject(); go && sceneRoot) go->SetParent(sceneRoot, true);
            (actor ? sceneActorPool : creaturePool).push_back(monster);
            co_await engine::EndOfFrame();
        }
    }
}

void UnitSceneEventData::Unload(std::function<void()> callback) {
    SetSceneActive(false);
    // The names are taken now, while the unit still has them. If the scene is no longer open an
    // empty name is passed, which skips the scene unload but still releases the bundle and runs
    // the callback. The exchange empties m_sceneBundle, so a second Unload has no bundle left to
    // release.
    engine::Engine::Current().StartRoutine(
        _UnloadScene(scene() ? sceneMap : std::string(), std::exchange(m_sceneBundle, {}), std::move(callback)));
    hasDestoryed = true;
    for (const auto& c : creaturePool)
        if (c && !c->destroyed()) c->Destroy();
    for (const auto& c : sceneActorPool)
        if (c && !c->destroyed()) c->Destroy();
    // Destroyed creatures go back to their pool and may be handed out again: keeping them here would let the
    // unit reach a creature of another life.
    creaturePool.clear();
    sceneActorPool.clear();
}

// The parameters are taken by value because the coroutine frame must own them across its waits;
// references could dangle. The scene is closed before its bundle is released, and unused assets
// are dropped only after both, when nothing in the scene refers to them any more. The callback
// therefore runs with the old scene gone.
engine::Routine UnitSceneEventData::_UnloadScene(std::string scene, std::string bundle,
                                                 std::function<void()> callback) {
    if (!scene.empty()) {
        auto request = engine::SceneLoader::UnloadSceneAsync(scene);
        while (!request->isDone()) co_await engine::NextFrame();
    }
    level::LevelLoading::ReleaseBundle(bundle);
    auto unused = engine::Resources::UnloadUnusedAssets();
    while (unused && !unused->isDone()) co_await engine::NextFrame();
    engine::Resources::CollectGarbage();
    if (callback) callback();
    // The level is tested here, after the waits and the callback, because either may have seen it
    // end or be replaced.
    if (level::Level::IsLevelLive(level::Level::current)) level::Level::current->RemoveNullLevelData();
}

}  // namespace stage
