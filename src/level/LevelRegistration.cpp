/*
 * Connects the level framework to the rest of the program at start-up and returns its static state
 * to the starting values on reset. Registration makes the tables, the component and the level
 * types known, then fills hooks through which other layers load levels, advance the level clocks
 * and ask about the running level. Hooks that need that level read the static `Level::current`
 * when they are called, so they can be set before a level exists and follow each change of level.
 * With no level to ask they answer with null, false or an empty optional.
 */
#include "level/LevelRegistration.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/LevelServices.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "core/ObjectManager.h"
#include "core/text/Utf16.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"
#include "level/Level.h"
#include "level/LevelBehavior.h"
#include "level/LevelInfo.h"
#include "level/Level_3DClick.h"
#include "level/battle/BattleRegistration.h"
#include "settings/AudioManager.h"
#include "settings/SettingsManager.h"
#include "ui/UIDynamicImage.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/preview/PreviewServices.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"
#include "ui/window/Window_DefaultLoading.h"

namespace level {

namespace {

// Loads take shared ownership of the info and may be parked or run over many frames, while the
// hooks get only a reference that the caller controls. The copy removes that dependence.
std::shared_ptr<const LevelInfo> Copy(const LevelInfo& info) { return std::make_shared<LevelInfo>(info); }

}  // namespace

void RegisterLevel() {
    battle::RegisterBattle();
    using core::Mathd;
    // Both tables must be known to ConfigManager before the lookups set below are called.
    boot::ConfigManager::RegisterTable<LevelInfos>();
    boot::ConfigManager::RegisterTable<LoadingInfos>();
    engine::ComponentRegistry::RegisterOnce<LevelBehavior>({});
    core::Game::BindType<Level>("level");
    core::Game::BindType<Level_Login>("level_login");
    core::Game::BindType<Level_3DClick>("level_3dClick");

    // Gives out a bare pointer with no share in the record's ownership; a load that has to keep
    // the info goes through Copy.
    LevelInfo::findById.Set(
        [](int32_t id) -> const LevelInfo* { return boot::ConfigManager::Get<LevelInfo>(id).get(); });
    LevelInfo::findByName.Set([](const std::string& name) -> const LevelInfo* {
        return boot::ConfigManager::Find<LevelInfo>([&name](const LevelInfo& info) { return info.name == name; }).get();
    });
    // A plain int32_t sum past 2147483647 would be undefined behaviour, so both clocks are
    // advanced through AddWrapped.
    core::ObjectManager::advanceRealTime.Set(
        [](int32_t ms) { Level::realTime = Mathd::AddWrapped(Level::realTime, ms); });
    core::ObjectManager::advanceLevelTime.Set(
        [](int32_t ms) { Level::levelTime = Mathd::AddWrapped(Level::levelTime, ms); });
    core::Game::loadLevelByRecord.Set(
        [](const LevelInfo* info, bool async) { return LevelLoader::LoadLevel(info, async); });
    core::Game::loadLevelById.Set([](int32_t id, bool async) { return LevelLoader::LoadLevel(id, async); });
    core::Game::loadLevelByName.Set([](std::string_view name, bool async) { LevelLoader::LoadLevel(name, async); });
    core::Game::currentLevel.Set([] { return Level::currentLevel(); });
    // The type arrives as a reference, so the null case in Level::Load does not arise here; a type
    // not derived from Level is still refused there.
    LevelLoader::load.Set([](const std::string& name, const std::string& map, const core::LogicClass& type,
                             const std::string& window,
                             const LevelInfo& info) { Level::Load(name, map, &type, window, Copy(info)); });
    // The handle is passed on as shared_ptr<void>, so the caller shares its ownership without
    // knowing its type. It is null when the request was refused or parked.
    LevelLoader::loadAsync.Set([](const std::string& name, const std::string& map, const core::LogicClass& type,
                                  const std::string& window, const LevelInfo& info) -> std::shared_ptr<void> {
        return Level::LoadAsync(name, map, &type, window, Copy(info));
    });
    // The home level is read on each call, not at registration.
    LevelLoader::goHome.Set([] { core::Game::LoadLevel(boot::GeneralConfigInfo::shomeLevel(), true); });

    // What the layers below use of the running level.
    LevelServices::getPreloadObject.Set(
        [](const std::string& name, bool clone) { return Level::GetPreloadObjectStatic(name, clone); });
    LevelServices::getPreloadObjectFromPool.Set(
        [](const std::string& name) { return Level::GetPreloadObjectFromPoolStatic(name); });
    // False tells the caller that no live level took the effect back, so it is still the caller's
    // to deal with.
    LevelServices::backEffect.Set([](const std::shared_ptr<engine::GameObject>& effect) {
        if (!Level::IsLevelLive(Level::current)) return false;
        Level::current->BackEffect(effect);
        return true;
    });
    boot::AssetManager::levelLoading.Set([] { return Level::loading; });
    settings::AudioHooks::preloadedClip.Set([](const std::string& name) -> std::shared_ptr<engine::AudioClip> {
        return Level::current ? Level::current->GetPreloadObject<engine::AudioClip>(name, false) : nullptr;
    });
    // An empty optional means that there is no level music to ask, which differs from a volume of
    // 0.
    settings::AudioHooks::levelMusicVolume.Set([]() -> std::optional<float> {
        if (!Level::IsLevelLive(Level::current) || !Level::current->audioHelper()) return std::nullopt;
        return Level::current->audioHelper()->globalVolume();
    });
    // Without a live level and its audio helper the request is dropped, not remembered for the
    // next level.
    settings::AudioHooks::setLevelMusicVolume.Set([](float volume, float duration) {
        if (Level::IsLevelLive(Level::current) && Level::current->audioHelper())
            Level::current->audioHelper()->SetGlobalVolume(volume, duration);
    });
    // Three answers are possible: battle, not battle, and no live level, which is the empty one.
    settings::SettingsLevelHooks::currentIsBattle.Set([]() -> std::optional<bool> {
        if (!Level::IsLevelLive(Level::current)) return std::nullopt;
        return Level::current->isBattle();
    });
    // dynamic_cast gives null both for a null sender and for one that is not a Level, so both end
    // in the empty answer. So does a level whose own bool test fails.
    settings::SettingsLevelHooks::senderIsBattle.Set([](const core::EventDispatcher* sender) -> std::optional<bool> {
        auto* level = dynamic_cast<const Level*>(sender);
        if (!level || !*level) return std::nullopt;
        return level->isBattle();
    });
    settings::SettingsLevelHooks::currentMainCamera.Set([] { return Level::currentMainCamera(); });
    settings::SettingsLevelHooks::currentOrNextLevel.Set([] { return std::to_string(Level::currentOrNextLevel()); });
    ui::PreviewServices::startPos.Set([]() -> std::shared_ptr<engine::GameObject> {
        return Level::IsLevelLive(Level::current) ? Level::current->startPos() : nullptr;
    });
    // With no current level the callback runs with null before this hook returns. Otherwise the
    // lambda holds its own copy of `done`, because the load may finish frames later.
    ui::WindowServices::prepareAsset.Set([](const std::string& asset, ui::WindowServices::Prepared done) {
        if (!Level::current) {
            if (done) done(nullptr);
            return;
        }
        Level::PrepareAssetStatic(asset, [done](const PreloadObject* p) {
            if (done) done(p ? p->object : nullptr);
        });
    });
    // Images and effects of the interface named by asset: the running level's, loaded on demand when it has none.
    ui::UIDynamicImage::loadTexture.Set(
        [](const std::string& name, std::function<void(const ui::UIDynamicImage::Texture&)> done) {
            // The callback is invoked without a test for emptiness, so callers have to pass a real
            // one. Without a live level it runs before the hook returns.
            if (!Level::IsLevelLive(Level::current)) return done(nullptr);
            Level::PrepareAssetStatic(name, [done](const PreloadObject* p) {
                // An asset that exists under this name but is not a texture gives null, the same
                // as a missing one.
                auto texture = p ? std::dynamic_pointer_cast<engine::TextureAsset>(p->asset) : nullptr;
                done(texture ? texture->texture : nullptr);
            });
        });
    ui::UIDynamicEffect::loadEffect.Set(
        [](const std::string& name, std::function<void(const ui::UIDynamicEffect::Object&)> done) {
            if (!Level::IsLevelLive(Level::current)) return done(nullptr);
            // Passes on the object of the level's own entry, or null when the load gave nothing.
            Level::PrepareAssetStatic(name, [done](const PreloadObject* p) { done(p ? p->object : nullptr); });
        });
    ui::Window_DefaultLoading::selectRandomInfo.Set([] { return LoadingInfo::SelectRandomInfo(); });
}

// Lets go of the levels by dropping the references; Destroy is not called on them here. To be used
// when no load should carry on, since it also clears the state a running load depends on.
void ResetLevel() {
    battle::ResetBattle();
    Level::current.reset();
    Level::next.reset();
    // Left set, this flag would make Level::Request park each new request with no running load to
    // take it up.
    Level::loading = false;
    Level::realTime = 0;
    Level::levelTime = 0;
    // Callbacks still waiting for a load to end are dropped without being called.
    Level::onLoadOperationComplete.clear();
    Level::m_async.reset();
    // A request parked before the reset would otherwise be started at the end of the first load
    // after it.
    Level::m_pendingLoading.Clear();
    LoadingInfo::ResetDefault();
    LevelBehavior::quitting = false;
    Level_3DClick::Reset();
}

}  // namespace level
