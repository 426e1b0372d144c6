/*
 * Turns atlas bundles into name-indexed sprite tables and keeps them loaded until they are
 * unloaded by name. Requests run as routines that ask AssetManager for the bundle, wait for the
 * operation and pass it to Register, which fills the shared table. Each table entry owns exactly
 * one holding of its bundle, and the unload methods give it back. Callbacks receive null when an
 * atlas or sprite cannot be had.
 */
#include "boot/assets/AtlasManager.h"

#include <algorithm>
#include <utility>

#include "boot/assets/AssetManager.h"
#include "core/Logger.h"
#include "engine/assets/Resources.h"

namespace boot {

using core::Logger;

// Builds the name index from m_sprites, so it must run after that list is filled. Of two sprites
// with one name the later wins in GetSprite, while GetSprites still returns both.
void Atlas::Initialize() {
    m_spriteMap.clear();
    for (const auto& sprite : m_sprites) {
        if (!sprite) continue;
        if (m_spriteMap.count(sprite->name))
            Logger::LogWarning("Atlas::Awake: Atlas {0} has duplicated sprite name, override.", name);
        m_spriteMap[sprite->name] = sprite;
    }
}

std::shared_ptr<engine::Sprite> Atlas::GetSprite(const std::string& spriteName) const {
    if (spriteName.empty()) return nullptr;
    auto it = m_spriteMap.find(spriteName);
    return it == m_spriteMap.end() ? nullptr : it->second;
}

// Appends to the list passed in and returns it. Null entries are copied along here, whereas the
// filtering form below skips them.
std::vector<std::shared_ptr<engine::Sprite>> Atlas::GetSprites(
    std::vector<std::shared_ptr<engine::Sprite>> list) const {
    list.insert(list.end(), m_sprites.begin(), m_sprites.end());
    return list;
}

std::vector<std::shared_ptr<engine::Sprite>> Atlas::GetSprites(
    const std::function<bool(const engine::Sprite&)>& func, std::vector<std::shared_ptr<engine::Sprite>> list) const {
    if (!func) return list;
    for (const auto& s : m_sprites)
        if (s && func(*s)) list.push_back(s);
    return list;
}

AtlasManager::State& AtlasManager::s() {
    static State state;
    return state;
}

std::shared_ptr<Atlas> AtlasManager::GetAtlas(const std::string& atlas) {
    auto it = s().loaded.find(atlas);
    return it == s().loaded.end() ? nullptr : it->second;
}

bool AtlasManager::IsAtlasLoaded(const std::string& atlas) { return s().loaded.count(atlas) > 0; }

std::shared_ptr<engine::Sprite> AtlasManager::GetSprite(const std::string& atlas, const std::string& sprite) {
    auto a = GetAtlas(atlas);
    return a ? a->GetSprite(sprite) : nullptr;
}

// A sprite already at hand is delivered before this call returns; otherwise the handler runs from
// the load routine. It is called with null on failure, so a waiting caller is still answered.
void AtlasManager::GetSprite(const std::string& atlas, const std::string& sprite, SpriteHandler oncComplete) {
    if (auto found = GetSprite(atlas, sprite)) {
        if (oncComplete) oncComplete(found);
        return;
    }
    // The names and the handler are captured by value because the routine may finish long after
    // the caller's arguments are gone.
    PrepareAtlas(atlas, [atlas, sprite, oncComplete](const std::shared_ptr<Atlas>& a) {
        auto found = a ? a->GetSprite(sprite) : nullptr;
        // An empty name asks for no picture; any other the atlas cannot give is content the build lacks.
        if (!found && !sprite.empty()) {
            if (a) Logger::LogWarning("AtlasManager: atlas [{0}] has no sprite [{1}]", atlas, sprite);
            else Logger::LogWarning("AtlasManager: atlas [{0}] could not be loaded for sprite [{1}]", atlas, sprite);
        }
        if (oncComplete) oncComplete(found);
    });
}

engine::RoutineHandle AtlasManager::PrepareAtlas(const std::string& atlas, AtlasHandler onComplete) {
    return AssetManager::StartRoutine(_LoadAtlas(atlas, std::move(onComplete)), "AtlasManager._LoadAtlas");
}

// Takes the names out of the caller's vector, which is empty after the call.
engine::RoutineHandle AtlasManager::PrepareAtlas(std::vector<std::string>& atlases, std::function<void()> onComplete) {
    return AssetManager::StartRoutine(_LoadAtlas(std::exchange(atlases, {}), std::move(onComplete)),
                                      "AtlasManager._LoadAtlas");
}

engine::Routine AtlasManager::LoadAtlas(std::string atlas, AtlasHandler onComplete) {
    return _LoadAtlas(std::move(atlas), std::move(onComplete));
}

// Not a coroutine itself: the list moves into a by-value parameter of _LoadAtlas, so the routine
// holds no reference to the caller's vector while suspended. Unlike PrepareAtlas, the routine is
// handed to the caller and not started here.
engine::Routine AtlasManager::LoadAtlas(std::vector<std::string>& atlases, std::function<void()> onComplete) {
    return _LoadAtlas(std::exchange(atlases, {}), std::move(onComplete));
}

// Expects a finished operation and settles the one holding its request took: the table keeps it,
// or it goes back. Two overlapping loads take 2 holdings; the second to arrive here returns one,
// leaving 1 for the table. A failed load has none to return, since its counts ended with the
// operation.
std::shared_ptr<Atlas> AtlasManager::Register(const std::string& atlas, const std::shared_ptr<AssetLoadOperation>& op) {
    auto asset = op->GetAsset<engine::SpriteAtlasAsset>();
    if (!asset) {
        // Nothing would ever release a bundle that holds no atlas: give this request's holding back.
        if (!op->isError()) AssetManager::UnloadAssetBundle(atlas);
        return nullptr;
    }
    if (auto existing = GetAtlas(atlas)) {
        // An overlapping load registered it first: the table keeps one holding.
        AssetManager::UnloadAssetBundle(atlas);
        return existing;
    }
    auto cache = std::make_shared<Atlas>();
    std::string lower = asset->name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    cache->name = lower;
    cache->m_sprites = asset->sprites;
    cache->Initialize();
    // The key is the name as requested, which is also the bundle name used for release; the
    // lowercased asset name serves only as the atlas's own name.
    s().loaded[atlas] = cache;
    return cache;
}

engine::Routine AtlasManager::_LoadAtlas(std::string atlas, AtlasHandler onComplete) {
    if (atlas.empty()) {
        if (onComplete) onComplete(nullptr);
        co_return;
    }
    if (auto a = GetAtlas(atlas)) {
        if (onComplete) onComplete(a);
        co_return;
    }
    // One name serves as both bundle and asset name. Nothing is registered until the wait ends, so
    // overlapping calls can each get this far and Register sorts them out.
    auto op = AssetManager::LoadAssetAsync(atlas, atlas, engine::AssetKind::Atlas);
    if (!op) {
        if (onComplete) onComplete(nullptr);
        co_return;
    }
    co_await engine::Wait(op);
    auto cache = Register(atlas, op);
    if (onComplete) onComplete(cache);
}

engine::Routine AtlasManager::_LoadAtlas(std::vector<std::string> atlases, std::function<void()> onComplete) {
    if (atlases.empty()) {
        if (onComplete) onComplete();
        co_return;
    }
    // Blank names and repeats are dropped with the order kept: "a", "", "b", "a" becomes "a", "b".
    std::vector<std::string> list;
    for (const auto& a : atlases)
        if (a.find_first_not_of(" \t\r\n\v\f") != std::string::npos &&
            std::find(list.begin(), list.end(), a) == list.end())
            list.push_back(a);
    while (!list.empty()) {
        const std::string a = list.front();
        // Tested just before each load, not once at the start, because another routine may have
        // registered the atlas during an earlier wait.
        if (!IsAtlasLoaded(a)) {
            if (auto op = AssetManager::LoadAssetAsync(a, a, engine::AssetKind::Atlas)) {
                co_await engine::Wait(op);
                Register(a, op);
            }
        }
        list.erase(list.begin());
    }
    // Runs even if some atlases failed; the handler can ask IsAtlasLoaded for each name.
    if (onComplete) onComplete();
}

// Only a name found in the table gives its holding back, so a second call for the same atlas
// releases nothing.
void AtlasManager::UnloadAtlas(const std::string& atlas) {
    if (s().loaded.erase(atlas) == 0) return;
    AssetManager::UnloadAssetBundle(atlas);
    engine::Resources::UnloadUnusedAssets();
}

// The table is emptied before the releases start, and clear gives the moved-from map a definite
// empty state. Loads still running are not cancelled and register their atlas when they finish.
void AtlasManager::UnloadAllAtlas() {
    auto loaded = std::move(s().loaded);
    s().loaded.clear();
    for (const auto& [name, atlas] : loaded) AssetManager::UnloadAssetBundle(name);
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace boot
