/*
 * Runs level loads as a routine on the component that carries the program's root, and serves asset
 * loads for levels already running. A request either starts that routine or, while `loading` is
 * set, is parked in `m_pendingLoading` and taken up when the running load ends. The routine loads
 * the scene, creates the environments, preloads assets, destroys the level being left and then
 * puts the new one in `current`. Progress events run from 0 to 0.39 for the scene, on to 0.99 for
 * the preloads, and to 1 at completion. `loading`, `current`, `next` and `m_async` are static and
 * shared by all levels.
 */
#include "level/LevelLoading.h"

#include <algorithm>

#include "boot/assets/AssetManager.h"
#include "core/CoreHost.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Root.h"
#include "core/TypeName.h"
#include "core/text/Utf16.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "settings/AudioManager.h"
#include "settings/InputManager.h"
#include "ui/UIManager.h"
#include "ui/window/WindowServices.h"
#include "util/Parse.h"

namespace level {

std::shared_ptr<engine::Component> LevelLoading::RootBehaviour() {
    core::Root* root = core::Root::instance();
    if (!root) return nullptr;
    // Hosts are matched on the address of their root, so one that carries another root is passed
    // over.
    for (const auto& object : engine::Engine::Current().scenes().keptScene().roots())
        if (auto host = object->GetComponent<core::CoreHost>(); host && &host->root() == root) return host;
    return nullptr;
}

std::shared_ptr<boot::AssetLoadOperation> LevelLoading::StartLoad(const std::string& name, engine::AssetKind kind) {
    // Null means there is nothing to wait for, not an error: the callers go straight to the scene
    // load, count the asset as finished, or report that they have none.
    if (util::IsWhiteSpace(name) || !boot::AssetManager::manifest()) return nullptr;
    return boot::AssetManager::LoadAssetAsync(name, name, kind);
}

void LevelLoading::ReleaseBundle(const std::string& name) {
    // Mirrors the test in StartLoad, which takes no holding for a blank name.
    if (!util::IsWhiteSpace(name)) boot::AssetManager::UnloadAssetBundle(name);
}

namespace {

// `progress` is the share of the whole load, from 0 to 1; callers scale their own stage into it
// first.
void DispatchProgress(Level& level, float progress) {
    level.DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(progress), true);
}

// In place: first occurrences kept in order, then empty and blank names dropped.
void DistinctNames(std::vector<std::string>& names) {
    // Each name is compared with `out` and not with `names`, whose earlier entries may already be
    // moved from. For example {"a", "", "b", "a", " "} becomes {"a", "b"}.
    std::vector<std::string> out;
    for (auto& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    std::erase_if(out, [](const std::string& n) { return util::IsWhiteSpace(n); });
    names = std::move(out);
}

// The holding an on-demand load takes: given back unless the level took it over, also when the waiting routine is
// stopped with its level.
struct Holding {
    std::string name;
    // Cleared once the level has registered the asset, or once the bundle was released by hand, so
    // that it is given back a single time.
    bool armed = true;
    ~Holding() {
        if (armed) LevelLoading::ReleaseBundle(name);
    }
};

}  // namespace

// --- Requests ---

void DelayLevelLoadInfo::Set(std::string name_, std::string map_, std::string window_, bool async_,
                             const core::LogicClass* type_, std::shared_ptr<const LevelInfo> info_) {
    // A later request overwrites the earlier one, so of several made during one load the last is
    // kept.
    name = std::move(name_);
    map = std::move(map_);
    loadingWindow = std::move(window_);
    async = async_;
    type = type_;
    info = std::move(info_);
    if (!name.empty()) core::Logger::LogWarning("Level::Load: Try to load level {0} while in loading state...", name);
}

void Level::Load(const std::string& name, const std::string& map, const core::LogicClass* type,
                 const std::string& loadingWindow, std::shared_ptr<const LevelInfo> info) {
    // The static cast to Level in Request relies on this check.
    if (!type || !type->DerivesFrom<Level>()) {
        core::Logger::LogError("Invalid level type [{0}]", type ? type->name() : std::string("null"));
        return;
    }
    Request(name, map, type, loadingWindow, std::move(info), false);
}

// Returns null for an invalid type, for a missing root behaviour, and also when the request was
// parked, so null does not mean that the level will not load later.
std::shared_ptr<engine::RoutineHandle> Level::LoadAsync(const std::string& name, const std::string& map,
                                                        const core::LogicClass* type, const std::string& loadingWindow,
                                                        std::shared_ptr<const LevelInfo> info) {
    if (!type || !type->DerivesFrom<Level>()) {
        core::Logger::LogError("Invalid level type [{0}]", type ? type->name() : std::string("null"));
        return nullptr;
    }
    std::shared_ptr<engine::RoutineHandle> handle;
    Request(name, map, type, loadingWindow, std::move(info), true, &handle);
    return handle;
}

void Level::Request(const std::string& name, const std::string& map, const core::LogicClass* type,
                    const std::string& loadingWindow, std::shared_ptr<const LevelInfo> info, bool async,
                    std::shared_ptr<engine::RoutineHandle>* handle) {
    // Parking comes before a level object is created; LoadPendingLevel goes through Load or
    // LoadAsync again, and the object is made then.
    if (loading) {
        m_pendingLoading.Set(name, map, loadingWindow, async, type, std::move(info));
        return;
    }
    auto host = LevelLoading::RootBehaviour();
    if (!host) {
        core::Logger::LogError("Level::Load: no root behaviour to load level {0} on.", name);
        return;
    }
    auto level = std::static_pointer_cast<Level>(core::LogicObject::_Create(name, *type, true));
    // These fields must be set before the routine starts: LoadRoutine copies the map at its
    // beginning, and the preload step reads the info.
    level->loadingWindow = loadingWindow;
    level->map = map;
    level->levelInfo(std::move(info));
    auto started = host->StartRoutine(LoadRoutine(level, async));
    if (handle) *handle = std::make_shared<engine::RoutineHandle>(started);
}

bool Level::LoadPendingLevel() {
    if (!m_pendingLoading) return false;
    // A request for the level that has just loaded is dropped, or a repeated request would load it
    // twice. Type, name and map must all agree; the same name with another map is still loaded.
    // The window and the info are not compared.
    if (m_pendingLoading.type == logicClass() && m_pendingLoading.name == name && m_pendingLoading.map == map) {
        m_pendingLoading.Clear();
        return false;
    }
    core::Logger::LogWarning("Load pending level [{0}:{1}]", m_pendingLoading.name, m_pendingLoading.map);
    // Copied and cleared before the load starts: the strings are passed on by reference, and a
    // request parked while the call runs must not be wiped afterwards.
    DelayLevelLoadInfo request = m_pendingLoading;
    m_pendingLoading.Clear();
    if (request.async) LoadAsync(request.name, request.map, request.type, request.loadingWindow, request.info);
    else Load(request.name, request.map, request.type, request.loadingWindow, request.info);
    return true;
}

void Level::CollectModuleCallbacks() {
    std::vector<ModuleHandler> handlers;
    CollectModuleHandlers(handlers);
    for (const auto& h : handlers) {
        // Only handlers of the module kind are attached; the others are logged and skipped, and
        // the load goes on.
        if (h.handler.kind() == core::HandlerKind::Module) {
            core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, h.handler);
            continue;
        }
        const bool none = h.handler.kind() == core::HandlerKind::Void || !h.handler;
        core::Logger::LogWarning(
            "Level::CollectModuleCallbacks: ModuleEventHandler has invalid parameters: [level: {0}, method: {1}, paramCount: {2}, paramType: {3}]",
            name, h.method, none ? 0 : 1, none ? std::string() : core::ShortTypeName(h.handler.paramType()));
    }
}

// --- The load routine ---

engine::Routine Level::LoadScene(bool async) {
    // Keeps the level in memory while this routine is suspended.
    auto self = std::static_pointer_cast<Level>(shared_from_this());
    // The scene comes from the bundle of its name, held while the level lives; a scene already in a loaded bundle
    // needs none.
    const bool present = engine::SceneLoader::FindScene(map) != nullptr;
    if (!async) {
        // `m_sceneBundle` is set only when the bundle gave its asset. The scene is then loaded by
        // name in either case.
        if (!present && boot::AssetManager::manifest() &&
            boot::AssetManager::LoadAsset(map, map, engine::AssetKind::Template))
            m_sceneBundle = map;
        engine::SceneLoader::LoadScene(map);
        co_return;
    }
    std::shared_ptr<boot::AssetLoadOperation> bundle =
        present ? nullptr : LevelLoading::StartLoad(map, engine::AssetKind::Template);
    if (bundle) {
        while (!bundle->isDone()) {
            // The bundle fills the first half of the scene stage: at 0.8 it reports 0.8 * 0.5 *
            // 0.39 = 0.156.
            DispatchProgress(*self, bundle->progress() * 0.5f * 0.39f);
            co_await engine::NextFrame();
        }
        // A bundle without the asset is given back at once, and the scene load below is still
        // tried.
        if (bundle->GetAsset()) m_sceneBundle = map;
        else LevelLoading::ReleaseBundle(map);
    }
    // After a bundle the scene fills the second half, so at 0.5 it reports (0.5 + 0.25) * 0.39 =
    // 0.2925. Without one it has the whole stage and reports 0.195.
    const float base = bundle ? 0.5f : 0.0f, share = bundle ? 0.5f : 1.0f;
    m_async = engine::SceneLoader::LoadSceneAsync(map);
    // The local copy keeps the operation for this loop even if the static `m_async` is reset
    // meanwhile, as ResetLevel does.
    auto operation = m_async;
    while (!operation->isDone()) {
        DispatchProgress(*self, (base + operation->progress() * share) * 0.39f);
        co_await engine::NextFrame();
    }
}

// The `level` pointer keeps the object in memory but does not stop it from being destroyed. That
// is why gone() is asked after waits, before the next step touches the level.
engine::Routine Level::LoadRoutine(std::shared_ptr<Level> level, bool async) {
    const core::Ref<Level> alive(level);
    const std::string levelName = level->name, levelMap = level->map;  // a destroyed level is emptied for reuse
    // A level destroyed in the middle of its own load ends the load, or no later load could ever start.
    auto gone = [&] {
        if (alive) return false;
        core::Logger::LogError("Level [name:{0}, map:{1}] destroyed while loading, load stopped.", levelName, levelMap);
        // `next` is cleared only if it still names this level.
        if (next == level) next.reset();
        loading = false;
        // Input was turned off at the start of the load, and the line near the end that turns it
        // on is not reached from here.
        settings::InputManager::Enable(true);
        return true;
    };

    core::Logger::LogInfo("Level [name:{0}, map:{1}] load started!", level->name, level->map);
    // Set before the first wait, so a request that arrives during a later wait of this load is
    // parked.
    loading = true;
    next = level;
    // A pause or an altered time scale left by the previous level would otherwise carry over into
    // this one.
    core::Game::paused(false);
    core::ObjectManager::timeScale(1.0);
    ui::UIManager::SetFixCameraState(1);
    settings::InputManager::Enable(false);
    level->CollectModuleCallbacks();
    ui::WindowServices::unlockUI();
    level->DispatchEvent("OnSceneLoadStart");
    co_await engine::NextFrame();
    if (gone()) co_return;

    // The level being left loses its scene in this load: what its routines would still load or make would land
    // under its destroyed objects, so they end now (a frame in, so that none of them is the one that asked for
    // the load and is still running) rather than when the level is destroyed.
    if (IsLevelLive(current) && current != level) {
        // The list is taken out before the loop, so a change to it while routines are being
        // stopped cannot upset the iteration. The clear() is needed because a moved-from container
        // has no promised contents.
        const auto routines = std::move(current->m_coroutines);
        current->m_coroutines.clear();
        if (auto host = LevelLoading::RootBehaviour())
            for (const auto& handle : routines) host->StopRoutine(handle);
    }
    level->OnLoadStart();
    if (async) co_await engine::NextFrame();
    co_await level->LoadScene(async);
    co_await level->AsyncLoadOtherScene();
    if (gone()) co_return;

    level->CreateEnvironments();
    // Comes before LoadPreloadAssets, which hands the new level's clips to its audio components.
    settings::AudioManager::Clear();
    // The synchronous load skipped the frame after OnLoadStart and waits here instead, with its
    // scene loaded.
    if (!async) co_await engine::NextFrame();
    co_await level->LoadPreloadAssets();
    if (gone()) co_return;

    // A level with nothing to preload sent no progress in that stage and reaches its end value,
    // 0.39 + 0.6, here.
    DispatchProgress(*level, 0.99f);
    if (async) m_async.reset();
    // The old level may let go of the last reference to itself while it goes: held here until Destroy returns.
    if (IsLevelLive(current) && current != level) {
        const auto old = current;
        old->Destroy();
    }
    // Replaced only now, since LoadPreloadAssets compares its list with that of the old level
    // through `current`, and Destroy is called while `current` still names the old level.
    current = level;
    next.reset();
    core::Logger::LogInfo("Level [name:{0}, map:{1}] created!", level->name, level->map);
    ui::UIManager::SetFixCameraState(-1);
    co_await engine::EndOfFrame();

    // Polled once a frame. Until it answers true, `loading` stays set and further requests are
    // parked.
    while (!level->WaitBeforeLoadComplete()) {
        co_await engine::NextFrame();
        if (gone()) co_return;
    }
    // Both clocks restart after the wait, so loading time is not counted, while the time
    // AsyncCreateObjectBeforeLoadComplete takes is.
    levelTime = 0;
    realTime = 0;
    co_await level->AsyncCreateObjectBeforeLoadComplete();
    if (gone()) co_return;

    level->OnLoadComplete();
    DispatchProgress(*level, 1.0f);
    while (!level->WaitBeforeLoadingWindowClose()) {
        co_await engine::NextFrame();
        if (gone()) co_return;
    }

    settings::InputManager::Enable(true);
    level->OnLoadingWindowClose();
    // The callbacks are moved out first, so one that adds another puts it in the list for the next
    // load instead of changing the one being walked.
    auto callbacks = std::move(onLoadOperationComplete);
    onLoadOperationComplete.clear();
    // `loading` is still set here, so a level requested by a callback is parked and picked up by
    // LoadPendingLevel below.
    for (auto& callback : callbacks)
        if (callback) callback();
    // Must precede LoadPendingLevel, whose request would otherwise be parked again by Request.
    loading = false;
    level->DispatchEvent("OnSceneLoadComplete");
    level->LoadPendingLevel();
}

// --- Preloading ---

std::vector<std::string> Level::BuildPreloadAssets() {
    m_preloadAssets.clear();
    if (!m_levelInfo || !m_levelInfo->preloadAssets) return m_preloadAssets;
    for (const auto& entry : *m_levelInfo->preloadAssets) {
        if (entry.empty()) continue;
        // "_npc_" has 5 characters, so 6 is the shortest entry with something after it. "_npc_12"
        // gives 12, and the hook adds that npc's assets in place of the entry; when the number
        // comes out as 0 the entry is kept as a plain asset name.
        if (entry.size() >= 6 && entry.starts_with("_npc_")) {
            const int32_t npc = util::ParseFunctions::Parse<int32_t>(std::string_view(entry).substr(5));
            if (npc != 0) {
                LevelHooks::npcSimplePreloadAssets(npc, m_preloadAssets);
                continue;
            }
        }
        m_preloadAssets.push_back(entry);
    }
    return m_preloadAssets;
}

engine::Routine Level::LoadPreloadAssets() {
    auto self = std::static_pointer_cast<Level>(shared_from_this());
    m_preloadAssets = BuildPreloadAssets();
    std::vector<PreloadAudioHolder> holders;
    const std::vector<std::string> names = CollectAudios(holders);
    // CollectAudios gives one name per holder. They go in front, and DistinctNames drops a later
    // entry of the same name, so a clip that is also listed as a preload is loaded once.
    m_preloadAssets.insert(m_preloadAssets.begin(), names.begin(), names.end());
    if (m_preloadAssets.empty()) co_return;
    DistinctNames(m_preloadAssets);

    // Holder i belongs to the position of its name in the list.
    std::vector<int> holderAt(m_preloadAssets.size(), -1);
    for (std::size_t h = 0; h < holders.size(); ++h) {
        auto it = std::find(m_preloadAssets.begin(), m_preloadAssets.end(), holders[h].audioName);
        if (it != m_preloadAssets.end())
            holderAt[static_cast<std::size_t>(it - m_preloadAssets.begin())] = static_cast<int>(h);
    }
    auto initialize = [&](std::size_t position, const std::shared_ptr<engine::AudioClip>& clip) {
        if (holderAt[position] >= 0) holders[static_cast<std::size_t>(holderAt[position])].Initialize(clip, self.get());
    };

    if (IsLevelLive(current) && current != self && !current->m_preloadAssets.empty()) {
        // With old names {a, b} and new names {b, c}, a is released and b is left alone. The old
        // level is destroyed only after this routine, so b can stay loaded until the new level has
        // its own holding.
        for (auto& previous : current->m_preloadAssets) {
            if (previous.empty() ||
                std::find(m_preloadAssets.begin(), m_preloadAssets.end(), previous) != m_preloadAssets.end())
                continue;
            const std::string released = previous;
            // The blank entry is skipped by this loop and by ReleaseBundle, so the name cannot be
            // released again through this list. The copy is needed because the entry is cleared
            // first.
            previous.clear();
            LevelLoading::ReleaseBundle(released);
        }
        // Unused assets go before the new loads start, so their memory is free for those.
        co_await engine::Wait(engine::Resources::UnloadUnusedAssets());
        engine::Resources::CollectGarbage();
    }

    const std::size_t count = m_preloadAssets.size();
    std::vector<std::shared_ptr<boot::AssetLoadOperation>> loads(count);
    for (std::size_t i = 0; i < count; ++i) {
        // All loads are started before any is waited for. A name that cannot start is settled at
        // once with a null clip.
        loads[i] = LevelLoading::StartLoad(m_preloadAssets[i]);
        if (!loads[i]) initialize(i, nullptr);
    }
    for (;;) {
        bool allLoaded = true;
        float sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto& load = loads[i];
            if (!load) {
                // An empty slot is a load that was handled or never started, and counts as
                // complete.
                sum += 1;
                continue;
            }
            sum += load->progress();
            if (!load->isDone()) {
                allLoaded = false;
                continue;
            }
            auto asset = load->GetAsset();
            // Emptying the slot makes sure the asset is registered and its clip handed out only
            // once.
            load.reset();
            // No name is passed, unlike in the on-demand loads: this one is already in
            // `m_preloadAssets`.
            if (asset) RegisterLoaded(asset, nullptr);
            auto clip = std::dynamic_pointer_cast<engine::AudioClipAsset>(asset);
            initialize(i, clip ? clip->clip : nullptr);
        }
        // With four names, two finished, one at 0.5 and one at 0, the value is 0.39 + 0.6 * 2.5 /
        // 4 = 0.765. The test for `count` matters when the list held only blank names and
        // DistinctNames emptied it.
        DispatchProgress(*self, 0.39f + 0.6f * (count ? sum / static_cast<float>(count) : 1.0f));
        // Waiting before the break gives the last progress value a frame of its own.
        co_await engine::NextFrame();
        if (allLoaded) break;
    }
}

// Components that name the same audio share one load and receive the same clip, which is null when
// the load failed.
void PreloadAudioHolder::Initialize(const std::shared_ptr<engine::AudioClip>& clip,
                                    core::EventDispatcher* level) const {
    for (const auto& helper : helpers) helper->Initialize(clip, level);
    for (const auto& trigger : triggers) trigger->Initialize(clip, level);
}

// Fills `holders` and the returned names in step, one of each per distinct audio. Without an
// "audios" child that carries an AudioHelper both stay empty, and the "bgm" children are not
// looked at.
std::vector<std::string> Level::CollectAudios(std::vector<PreloadAudioHolder>& holders) {
    std::vector<std::string> names;
    auto audios = m_root ? m_root->FindChild("audios") : nullptr;
    auto helper = audios ? audios->GetComponent<settings::AudioHelper>() : nullptr;
    if (!helper) return names;
    auto holderOf = [&](const std::string& audio) -> PreloadAudioHolder& {
        for (auto& h : holders)
            if (h.audioName == audio) return h;
        holders.push_back(PreloadAudioHolder{audio, {}, {}});
        names.push_back(audio);
        // The reference is good only until the next holder is added, so callers use it at once.
        return holders.back();
    };
    // A component without an audio name has nothing to wait for and is initialized here. A named
    // one is switched off and gets its clip from LoadPreloadAssets.
    if (util::IsWhiteSpace(helper->audioName)) {
        helper->Initialize(nullptr, this);
    } else {
        helper->SetEnabled(false);
        holderOf(helper->audioName).helpers.push_back(helper);
    }
    if (auto bgm = audios->FindChild("bgm")) {
        for (const auto& child : bgm->children()) {
            auto trigger = child->GetComponent<settings::AudioBGMTrigger>();
            if (!trigger) continue;
            if (util::IsWhiteSpace(trigger->audioName)) {
                trigger->Initialize(nullptr, this);
            } else {
                trigger->SetEnabled(false);
                holderOf(trigger->audioName).triggers.push_back(trigger);
            }
        }
    }
    return names;
}

// --- Loading on demand ---

engine::Routine Level::PrepareAssets(std::vector<std::string>* assets, std::function<void(bool)> onComplete) {
    // The list belongs to the caller, must outlive this routine and is used up by it: each name is
    // erased once dealt with. If the level is destroyed, the name being loaded and those after it
    // remain.
    auto self = std::static_pointer_cast<Level>(shared_from_this());
    const core::Ref<Level> alive(self);
    if (!assets || assets->empty()) {
        if (onComplete) onComplete(true);
        co_return;
    }
    DistinctNames(*assets);
    while (!assets->empty()) {
        const std::string name = assets->front();
        // A name the level already has, or one whose load cannot start, is passed over without a
        // wait.
        std::shared_ptr<boot::AssetLoadOperation> load =
            FindPreloadObject(name) ? nullptr : LevelLoading::StartLoad(name);
        if (load) {
            Holding holding{name};
            co_await engine::Wait(load);
            if (!alive) {
                // Released by hand so that the bundle is given back before the callback runs, not
                // when `holding` goes out of scope after it.
                holding.armed = false;
                LevelLoading::ReleaseBundle(name);
                if (onComplete) onComplete(false);
                co_return;
            }
            if (auto asset = load->GetAsset()) {
                holding.armed = false;
                RegisterLoaded(asset, &name);
            }
        }
        assets->erase(assets->begin());
    }
    // True means that the level outlived the loads, not that every asset was found: a failed one
    // is given back by `holding` and the loop goes on.
    if (onComplete) onComplete(true);
}

// The name is taken by value because the routine needs it after the wait, when the caller's string
// may be gone. The callback gets null for an empty name, a load that cannot start or fails, and a
// level destroyed meanwhile.
engine::Routine Level::PrepareAsset(std::string assetName, std::function<void(const PreloadObject*)> onComplete) {
    auto self = std::static_pointer_cast<Level>(shared_from_this());
    const core::Ref<Level> alive(self);
    if (assetName.empty()) {
        if (onComplete) onComplete(nullptr);
        co_return;
    }
    if (const PreloadObject* found = FindPreloadObject(assetName)) {
        if (onComplete) onComplete(found);
        co_return;
    }
    auto load = LevelLoading::StartLoad(assetName);
    if (!load) {
        if (onComplete) onComplete(nullptr);
        co_return;
    }
    Holding holding{assetName};
    co_await engine::Wait(load);
    // For a destroyed level the result is not even fetched. In both null cases `holding` is still
    // armed and gives the bundle back.
    auto asset = alive ? load->GetAsset() : nullptr;
    if (!asset) {
        if (onComplete) onComplete(nullptr);
        co_return;
    }
    holding.armed = false;
    RegisterLoaded(asset, &assetName);
    // Relies on RegisterLoaded having put its entry last. The pointer leads into the level's own
    // list, so it should be used within the callback and not kept.
    if (onComplete) onComplete(&m_preloadObjects.back());
}

}  // namespace level
