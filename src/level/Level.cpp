/*
 * Keeps the runtime state of one level, from the loaded scene to its release. CreateEnvironments
 * finds or makes the standard objects under one root and saves the main camera's settings; loaded
 * assets are then registered by name, and effects among them get pooled copies. Effects are taken
 * with GetPreloadObjectFromPool and handed back with BackEffect, and OnDestroy releases bundles,
 * pool and routines. The static forms forward to the current level, and features of other modules,
 * such as edges and inverted materials, are reached through LevelHooks.
 */
#include "level/Level.h"

#include <algorithm>
#include <cmath>

#include "core/CoreHost.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "core/SceneObject.h"
#include "core/text/Utf16.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "level/LevelBehavior.h"
#include "level/LevelLoading.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"

namespace level {

// The hooks let other modules supply edges, effects and NPC data without the level including them.
// The string is the name under which the registry lists the hook, so renaming a member means
// changing both.
core::Hook<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::GameObject>&)> LevelHooks::attachEdge{
    "LevelHooks::attachEdge"};
core::Hook<std::optional<std::array<double, 5>>(const std::shared_ptr<engine::Component>&)> LevelHooks::readEdge{
    "LevelHooks::readEdge"};
core::Hook<void(const std::shared_ptr<engine::Component>&, std::optional<double> left, std::optional<double> right)>
    LevelHooks::writeEdge{"LevelHooks::writeEdge"};
core::Hook<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::GameObject>&)> LevelHooks::attachEffect{
    "LevelHooks::attachEffect"};
core::Hook<int32_t()> LevelHooks::effectPoolCount{"LevelHooks::effectPoolCount"};
core::Hook<std::vector<std::shared_ptr<engine::Material>>(const std::shared_ptr<engine::GameObject>&)>
    LevelHooks::invertMaterials{"LevelHooks::invertMaterials"};
core::Hook<void(int32_t npcId, std::vector<std::string>& assets)> LevelHooks::npcSimplePreloadAssets{
    "LevelHooks::npcSimplePreloadAssets"};
// Called with "window_login" when the login level has finished loading.
core::Hook<void(const std::string& window)> Level_Login::showWindow{"Level_Login::showWindow"};

using engine::GameObject;

// The object decides when there is one: an entry whose object was destroyed is dead even if its
// asset is still live. With neither object nor asset the entry is dead too.
bool PreloadObject::live() const {
    if (object) return engine::Live(object);
    return asset && asset->live();
}

// --- Class-wide queries ---

int32_t Level::currentLevel() { return IsLevelLive(current) ? current->levelID() : -1; }
int32_t Level::nextLevel() { return IsLevelLive(next) ? next->levelID() : -1; }
// The next level wins while it is live: with level 3 current and level 7 loading, this gives 7,
// while currentLevel() still gives 3. With neither live it gives -1.
int32_t Level::currentOrNextLevel() {
    if (IsLevelLive(next)) return next->levelID();
    return currentLevel();
}
std::shared_ptr<GameObject> Level::currentRoot() { return IsLevelLive(current) ? current->root() : nullptr; }
std::shared_ptr<engine::Camera> Level::currentMainCamera() {
    if (IsLevelLive(next)) return next->mainCamera();
    return IsLevelLive(current) ? current->mainCamera() : nullptr;
}

// Falls back to the engine's main camera when the level's own is gone. An empty result means there
// was no camera to project with, which differs from a screen position of 0.
std::optional<float> Level::ScreenX(const engine::Vector3& world) const {
    const auto camera = engine::Live(m_mainCamera) ? m_mainCamera : engine::Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(world).x;
}

// Sets the cached type, ID and flags together so that they cannot disagree. Null is allowed and
// gives type Normal with ID -1, which is how PoolReset and OnDestroy clear them. The member is
// read afterwards because the parameter has been moved from.
void Level::levelInfo(std::shared_ptr<const LevelInfo> info) {
    m_levelInfo = std::move(info);
    m_levelType = m_levelInfo ? m_levelInfo->type : LevelInfo::LevelType::Normal;
    m_levelID = m_levelInfo ? m_levelInfo->ID : -1;
    m_isNormal = m_levelType == LevelInfo::LevelType::Normal;
    m_isPvE = m_levelType == LevelInfo::LevelType::PVE;
    m_isPvP = m_levelType == LevelInfo::LevelType::PVP;
    m_isBattle = m_isPvE || m_isPvP;
}

// --- Environment ---

std::shared_ptr<GameObject> Level::FindOrCreate(const std::string& child) {
    // Needs m_root to be set. A new child is parented without keeping its world placement, so it
    // takes its place relative to the root.
    if (auto found = m_root->FindChild(child)) return found;
    auto made = GameObject::Create(child);
    made->SetParent(m_root, false);
    return made;
}

// The pool list is rebuilt second, because it reads the children of m_pool, which the step before
// it sets.
void Level::CreateEnvironments() {
    m_cameras.clear();
    CreateEnvironmentComponents(engine::Engine::Current().scenes().activeScene());
    RecreateEffectPool();
}

// For a scene that replaces the one loaded before. The map name is taken from the scene, so the
// name check in the next step passes, and the main camera is dropped because the search there
// keeps one that is already set.
void Level::RecreateEnvironments(engine::Scene& scene) {
    m_cameras.clear();
    m_mainCamera.reset();
    map = scene.name();
    CreateEnvironmentComponents(scene);
}

void Level::CreateEnvironmentComponents(engine::Scene& scene) {
    // Leaves before any member is changed, so a wrong or unloaded scene does not replace the root
    // or the pool. The names are compared without regard to case.
    if (!scene.isLoaded() || !util::EqualsIgnoreCase(scene.name(), map)) {
        core::Logger::LogException(
            "Cuould not create environments, current level map is not loaded, will destroy latter! Level:[name:{0}, map:{1}], Loaded:[{2}]",
            name, map, scene.name());
        return;
    }
    const auto roots = scene.roots();
    if (roots.size() > 1)
        core::Logger::LogWarning("Level can only have one root object, Level: [name:{0}, map:{1}]", name, map);
    std::shared_ptr<GameObject> root;
    if (roots.empty()) {
        core::Logger::LogWarning(
            "Could not find any root object in current level, create default. Level: [name:{0}, map:{1}]", name, map);
        root = GameObject::Create("levelRoot");
    } else {
        // The first root with either name wins: for "props" and "SceneRoot" it is the second. If
        // none matches, the first root is used.
        for (const auto& r : roots)
            if (util::EqualsIgnoreCase(r->name(), "sceneRoot") || util::EqualsIgnoreCase(r->name(), "levelRoot")) {
                root = r;
                break;
            }
        if (!root) root = roots.front();
    }
    // Whatever root was chosen, it carries one name from here on.
    root->SetName("levelRoot");
    m_root = root;
    m_pool = FindOrCreate("pool");

    // An empty object registered like a preloaded one, so a lookup of "__null" gives a real object
    // with nothing in it. It has no asset, so its own life decides whether the entry is live.
    auto null = GameObject::Create("__null");
    null->SetParent(m_root, false);
    m_preloadObjects.push_back(PreloadObject{"__null", nullptr, null});

    auto lights = FindOrCreate("lights");
    // Cleared first, so that a scene without a directional light does not keep the light of the
    // scene before. Direct children alone are searched, and the first match is taken.
    m_directionalLight.reset();
    for (const auto& child : lights->children()) {
        auto light = child->GetComponent<engine::Light>();
        if (light && light->type == engine::Light::Type::Directional) {
            m_directionalLight = light;
            break;
        }
    }

    auto cameras = FindOrCreate("cameras");
    for (const auto& child : cameras->children()) {
        auto camera = child->GetComponent<engine::Camera>();
        if (!camera) continue;
        m_cameras.push_back(camera);
        // Leaves one tagged camera under this object: the first is kept and later ones lose the
        // tag. An already set main camera also counts as the first.
        if (child->CompareTag("MainCamera")) {
            if (!m_mainCamera) m_mainCamera = camera;
            else child->SetTag("Untagged");
        }
    }
    // Next choice is the engine's main camera, for instance the one of the start scene. It keeps
    // its world position when it moves under "cameras".
    if (!m_mainCamera) {
        if (auto main = engine::Camera::main()) {
            m_mainCamera = main;
            m_cameras.push_back(main);
            main->gameObject()->SetParent(cameras, true);
        }
    }
    if (!m_mainCamera) {
        core::Logger::LogWarning(
            "Could not find any camera attached to current level, use default camera. Level: [name:{0}, map:{1}]", name,
            map);
        // Last resort, so the lines below can use m_mainCamera without a null check.
        auto main = GameObject::CreateChild(cameras, "main");
        main->transform()->SetLocalPosition({0, 0, -5});
        main->SetTag("MainCamera");
        m_mainCamera = main->AddComponent<engine::Camera>();
    }
    // shared_from_this() requires the level to be owned by a shared_ptr by the time its
    // environment is created.
    m_root->GetOrAddComponent<LevelBehavior>()->level(std::static_pointer_cast<Level>(shared_from_this()));

    // Clears bits 5 and 21, so the main camera stops drawing those two layers. It happens before
    // the mask is saved below; otherwise ResetMainCamera would bring the layers back.
    m_mainCamera->cullingMask &= static_cast<int32_t>(0xFFDFFFDFu);
    // From here to the mask the camera's starting state is recorded for ResetMainCamera. A
    // property saved here has to be restored there as well.
    m_cameraOrthographic = m_mainCamera->orthographic;
    m_cameraSize = m_mainCamera->orthographicSize;
    m_cameraFOV = m_mainCamera->fieldOfView;
    auto cameraTransform = m_mainCamera->gameObject()->transform();
    m_cameraPosition = cameraTransform->position();
    m_cameraRotation = cameraTransform->eulerAngles();
    m_cameraRT = m_mainCamera->targetTexture;
    m_cameraCullingMask = m_mainCamera->cullingMask;

    // Looked up with FindChild first, so that a missing startPos can be logged before FindOrCreate
    // makes one.
    m_startPos = m_root->FindChild("startPos");
    if (!m_startPos) {
        core::Logger::LogWarning("Could not find a valid startPos, use default. Level: [name:{0}, map:{1}]", name, map);
        m_startPos = FindOrCreate("startPos");
    }
    // The result may be null; the edge methods below test m_edge before they use a hook.
    m_edge = LevelHooks::attachEdge(m_startPos);
    m_effect = LevelHooks::attachEffect(FindOrCreate("effects"));
    m_audioHelper = FindOrCreate("audios")->GetOrAddComponent<settings::AudioHelper>();

    auto start = m_startPos->transform();
    const engine::Vector3 at = start->position();
    // The level expects startPos at the world origin and moves the scene when it is not. With a
    // single unrotated root at the origin and startPos at (2, 0, 0), the root goes to (-2, 0, 0)
    // and startPos lands on the origin.
    if (!(at == engine::Vector3{})) {
        core::Logger::LogError("Level [{0}:{1}] has invalid startPos [{2}], please fix it in editor.", m_levelID, name,
                               "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
                                   ")");
        // Read once before the loop, since turning the parent changes this angle. The position is
        // read after the turn for the opposite reason: the turn swings startPos to a new place,
        // and that place has to be cancelled.
        const engine::Vector3 turn = start->eulerAngles();
        for (const auto& r : scene.roots()) {
            auto t = r->transform();
            if (m_startPos->parent() == r) t->SetEulerAngles(t->eulerAngles() - turn);
            t->SetPosition(t->position() - start->position());
        }
    }
    m_objects = FindOrCreate("objects");
    // Sent last, when the root, cameras, edge, effects and objects are all set, so listeners can
    // use them.
    DispatchEvent("OnSceneCreateEnvironment");
}

// Puts back what CreateEnvironmentComponents recorded, so it is meaningful after that has run.
// Without a main camera it just logs.
void Level::ResetMainCamera() {
    if (m_mainCamera) {
        auto t = m_mainCamera->gameObject()->transform();
        t->SetPosition(m_cameraPosition);
        t->SetEulerAngles(m_cameraRotation);
        m_mainCamera->orthographic = m_cameraOrthographic;
        m_mainCamera->orthographicSize = m_cameraSize;
        m_mainCamera->fieldOfView = m_cameraFOV;
        m_mainCamera->targetTexture = m_cameraRT;
        m_mainCamera->cullingMask = m_cameraCullingMask;
    }
    core::Logger::LogDetail("Main camera state reset. Level: [{0}:{1}]", m_levelID, name);
}

// --- Depth of field ---

void Level::_SetDOFFocusTarget(const std::shared_ptr<engine::Transform>& target, float fix, bool projectToPlane) {
    m_dofFocusTarget = target;
    m_dofFix = fix;
    m_dofProjectToPlan = projectToPlane;
    // The cached position is chosen to differ from the target's, so the next unforced request
    // computes a distance instead of reporting no change. A target at the origin gets (1, 1, 1),
    // any other target gets (0, 0, 0).
    if (target)
        m_cachedDOFPosition = target->position() == engine::Vector3{} ? engine::Vector3{1, 1, 1} : engine::Vector3{};
    else m_cachedDOFPosition = {};
}

// Returns true when a new distance was computed; on false the output is the default 20, not the
// last value. The change test looks at the target alone, so a caller whose camera moved has to
// pass force.
bool Level::_RequestDOFFocusDistance_(const std::shared_ptr<engine::Component>& post, float& distance, bool force) {
    distance = 20.0f;
    if (!engine::Live(post) || !engine::Live(m_dofFocusTarget)) return false;
    const engine::Vector3 at = m_dofFocusTarget->position();
    if (!force && at == m_cachedDOFPosition) return false;
    m_cachedDOFPosition = at;
    engine::Vector3 from = post->gameObject()->transform()->position(), to = at;
    // Projection drops the height of both points. From (0, 5, 0) to (3, 0, 4) the distance is then
    // 5, and a fix of 0.5 makes it 5.5.
    if (m_dofProjectToPlan) from.y = to.y = 0;
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    distance = std::sqrt(dx * dx + dy * dy + dz * dz) + m_dofFix;
    return true;
}

// --- Edges and the scene's objects ---

engine::Vector3 Level::edge() const {
    // The hook gives five numbers: the first three go into this vector and the last two into
    // zEdge(). Without an edge component or a reading, the defaults are (1, 0, 0) here and (0, 0)
    // there.
    const auto e = m_edge ? LevelHooks::readEdge(m_edge) : std::nullopt;
    return e ? engine::Vector3{static_cast<float>((*e)[0]), static_cast<float>((*e)[1]), static_cast<float>((*e)[2])}
             : engine::Vector3{1, 0, 0};
}
engine::Vector2 Level::zEdge() const {
    const auto e = m_edge ? LevelHooks::readEdge(m_edge) : std::nullopt;
    return e ? engine::Vector2{static_cast<float>((*e)[3]), static_cast<float>((*e)[4])} : engine::Vector2{0, 0};
}
void Level::SetEdge(double left, double right) {
    if (m_edge) LevelHooks::writeEdge(m_edge, left, right);
}
// The side that is not being set is passed as an empty optional, so the writer can tell it from a
// value of 0.
void Level::SetLeftEdge(double left) {
    if (m_edge) LevelHooks::writeEdge(m_edge, left, std::nullopt);
}
void Level::SetRightEdge(double right) {
    if (m_edge) LevelHooks::writeEdge(m_edge, std::nullopt, right);
}

// True means that something was switched. The state of m_objects stands for both, so the effects
// object should not be toggled on its own, or the two drift apart.
bool Level::ShowHideSceneObjects(bool show) {
    if (!engine::Live(m_objects) || !engine::Live(m_effect) || m_objects->activeSelf() == show) return false;
    m_objects->SetActive(show);
    m_effect->gameObject()->SetActive(show);
    return true;
}

// --- Preloaded objects ---

const PreloadObject* Level::FindPreloadObject(const std::string& assetName) const {
    // Dead entries are passed over, so an asset registered again under the same name is found
    // behind its dead predecessor. The comparison is exact, and RegisterLoaded stores names in
    // lower case. The pointer is valid until the list next changes.
    for (const auto& entry : m_preloadObjects)
        if (entry.name == assetName && entry.live()) return &entry;
    return nullptr;
}

// Gives null for an asset that has no object, even when the asset itself is loaded. Without clone
// the caller gets the shared template, and changes to it show up in later copies.
std::shared_ptr<GameObject> Level::GetPreloadObject(const std::string& assetName, bool clone) const {
    const PreloadObject* found = FindPreloadObject(assetName);
    if (!found || !found->object) return nullptr;
    if (!clone) return found->object;
    auto copy = GameObject::Instantiate(found->object);
    // Gives the copy the plain asset name, on which BackEffect builds the pooled name.
    if (copy) copy->SetName(assetName);
    return copy;
}

void Level::AppednPreloadObject(const std::string& assetName, std::shared_ptr<engine::AssetObject> asset) {
    if (!asset || assetName.empty()) return;
    // The first live entry under a name is kept, and the newcomer is marked destroyed, so the
    // caller must not go on using the asset it passed in.
    if (FindPreloadObject(assetName)) {
        asset->MarkDestroyed();
        return;
    }
    // Recorded as a bundle name as well, so UnloadAllAssets releases it.
    m_preloadAssets.push_back(assetName);
    PreloadObject entry{assetName, asset, nullptr};
    if (auto t = std::dynamic_pointer_cast<engine::TemplateAsset>(asset)) entry.object = t->gameObject();
    m_preloadObjects.push_back(std::move(entry));
}

// The asset must not be null. Its name is lowered for both the entry and the object, so lookups
// need lower case: "Eff_Hit" is stored as "eff_hit". A null bundle means there is no bundle name
// to release later.
void Level::RegisterLoaded(std::shared_ptr<engine::AssetObject> asset, const std::string* bundle) {
    PreloadObject entry{util::AsciiToLower(asset->name), asset, nullptr};
    if (auto t = std::dynamic_pointer_cast<engine::TemplateAsset>(asset)) {
        entry.object = t->gameObject();
        if (entry.object) entry.object->SetName(entry.name);
    }
    m_preloadObjects.push_back(entry);
    if (bundle) m_preloadAssets.push_back(*bundle);
    // Passes a reference into the vector, so CreateEffectPoolObject must not add to
    // m_preloadObjects while it runs.
    CreateEffectPoolObject(m_preloadObjects.back());
}

void Level::RemoveNullLevelData() {
    // Invalidates pointers returned earlier by FindPreloadObject.
    std::erase_if(m_preloadObjects, [](const PreloadObject& e) { return !e.live(); });
}

// --- Effects ---

void Level::CreateEffectPoolObject(const PreloadObject& asset) {
    // Effects are recognised by name prefix alone. If the hook gives 3, "eff_hit" gets three
    // inactive copies called "eff_hit__"; with no provider the count is 0 and copies are made on
    // demand.
    if (!asset.object || !(asset.name.starts_with("effect_") || asset.name.starts_with("eff_"))) return;
    const int32_t count = LevelHooks::effectPoolCount.Or(0);
    for (int32_t i = 0; i < count; ++i) {
        auto copy = GameObject::Instantiate(asset.object, m_pool, false);
        if (!copy) continue;
        // Switched off so that a copy does not remove itself while it waits in the pool.
        if (auto autoDestroy = copy->GetComponent<core::AutoDestroy>()) autoDestroy->enabled(false);
        copy->SetActive(false);
        copy->SetName(asset.name + "__");
        m_effectPool.push_back(copy);
        auto t = copy->transform();
        t->SetLocalPosition({});
        t->SetLocalEulerAngles({});
        t->SetLocalScale({1, 1, 1});
        AddEffectInvertMaterials(copy);
    }
}

// Rebuilds the list from the scene, where the "__" ending tells pooled copies from other children
// of the pool object.
void Level::RecreateEffectPool() {
    m_effectPool.clear();
    if (!m_pool) return;
    for (const auto& child : m_pool->children())
        if (child->name().ends_with("__")) m_effectPool.push_back(child);
}

// A pooled copy leaves the list when it is handed out, so it cannot be given to two callers. It
// comes back inactive and still named with "__", and the caller has to activate it. With no pooled
// copy a new one is cloned, and null means the asset is not loaded.
std::shared_ptr<GameObject> Level::GetPreloadObjectFromPool(const std::string& assetName) {
    const std::string pooled = assetName + "__";
    for (auto it = m_effectPool.begin(); it != m_effectPool.end(); ++it) {
        if (engine::Live(*it) && (*it)->name() == pooled) {
            auto found = *it;
            m_effectPool.erase(it);
            return found;
        }
    }
    auto copy = GetPreloadObject(assetName, true);
    if (copy) AddEffectInvertMaterials(copy);
    return copy;
}

// Takes pooled copies and fresh clones alike. The transform is reset after parenting, so the next
// user starts from local zero and scale 1.
void Level::BackEffect(const std::shared_ptr<GameObject>& effect) {
    if (!effect) return;
    // The level's scene went with the load of the next one: an effect that ends after it goes too, not into a pool
    // no one takes from again.
    if (m_pool && m_pool->destroyed()) {
        engine::Destroy(effect);
        return;
    }
    effect->SetActive(false);
    m_effectPool.push_back(effect);
    if (m_pool) effect->SetParent(m_pool, false);
    auto t = effect->transform();
    t->SetLocalPosition({});
    t->SetLocalEulerAngles({});
    t->SetLocalScale({1, 1, 1});
    // Adds the ending once: a clone "eff_hit" becomes "eff_hit__" and can be found by the next
    // request, while a copy that came from the pool keeps its name.
    if (!effect->name().ends_with("__")) effect->SetName(effect->name() + "__");
}

// Keeps one inverted twin per source material, keyed by instance ID, so effects that share a
// material share the twin. The keyword is set on both sides each time, as the twin starts as a
// copy of the source's current state.
void Level::AddEffectInvertMaterials(const std::shared_ptr<GameObject>& effect) {
    for (const auto& material : LevelHooks::invertMaterials(effect)) {
        if (!material) continue;
        auto clone = GetEffectMaterialFromPool(material->GetInstanceID());
        if (!clone) {
            clone = std::make_shared<engine::Material>(*material);
            SetEffectMaterialFromPool(material->GetInstanceID(), clone);
        }
        material->DisableKeyword("_INVERTED");
        clone->EnableKeyword("_INVERTED");
    }
}

std::shared_ptr<engine::Material> Level::GetEffectMaterialFromPool(int32_t id) const {
    for (const auto& [key, material] : m_effectMaterialPool)
        if (key == id) return material;
    return nullptr;
}

// Replaces the stored material when the ID is known, which keeps one entry per ID; the lookup
// above returns the first match.
void Level::SetEffectMaterialFromPool(int32_t id, std::shared_ptr<engine::Material> material) {
    for (auto& [key, stored] : m_effectMaterialPool)
        if (key == id) {
            stored = std::move(material);
            return;
        }
    m_effectMaterialPool.emplace_back(id, std::move(material));
}

// The result has the same length and order as the input. A null input, or a material without a
// twin, leaves null in its place.
std::vector<std::shared_ptr<engine::Material>> Level::GetEffectMaterialFromPool(
    const std::vector<std::shared_ptr<engine::Material>>& materials) const {
    std::vector<std::shared_ptr<engine::Material>> out(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i]) out[i] = GetEffectMaterialFromPool(materials[i]->GetInstanceID());
    return out;
}

// --- Releasing ---

void Level::UnloadAssets(const std::vector<std::string>* keep) {
    // Null means keep nothing and takes the full path, which also sends the unload event. An empty
    // list goes through the entries one by one and sends no event.
    if (!keep) {
        UnloadAllAssets();
        return;
    }
    std::vector<std::string> kept;
    for (const auto& k : *keep)
        if (std::find(kept.begin(), kept.end(), k) == kept.end()) kept.push_back(k);
    for (auto it = m_preloadObjects.begin(); it != m_preloadObjects.end();) {
        // A dead entry is dropped without a bundle release.
        if (!it->live()) {
            it = m_preloadObjects.erase(it);
            continue;
        }
        if (std::find(kept.begin(), kept.end(), it->name) != kept.end()) {
            ++it;
            continue;
        }
        // Copied because the erase below destroys the entry that owns the string.
        const std::string released = it->name;
        LevelLoading::ReleaseBundle(released);
        it = m_preloadObjects.erase(it);
        const std::string pooled = released + "__";
        for (auto p = m_effectPool.begin(); p != m_effectPool.end(); ++p)
            if (*p && (*p)->name() == pooled) {
                engine::DestroyImmediate(*p);
                m_effectPool.erase(p);
                break;
            }
    }
}

void Level::UnloadAllAssets() {
    // Sent first, so listeners can still reach the preloaded objects and let go of them.
    DispatchEvent("OnSceneUnloadAssets");
    for (const auto& name : m_preloadAssets)
        if (!util::IsWhiteSpace(name)) LevelLoading::ReleaseBundle(name);
    for (const auto& effect : m_effectPool) engine::DestroyImmediate(effect);
    m_preloadAssets.clear();
    m_preloadObjects.clear();
    m_effectPool.clear();
    m_effectMaterialPool.clear();
}

// --- Routines ---

engine::RoutineHandle Level::StartCoroutine(engine::Routine routine) {
    // The root behaviour runs the routine, not the level, so the routine would outlive the level
    // if its handle were not kept for OnDestroy to stop. The handle is empty when there is no host
    // or the level is destroyed.
    auto host = LevelLoading::RootBehaviour();
    if (!host || destroyed()) return {};
    auto handle = host->StartRoutine(std::move(routine));
    m_coroutines.push_back(handle);
    return handle;
}

void Level::StopCoroutine(const engine::RoutineHandle& handle) {
    auto host = LevelLoading::RootBehaviour();
    if (!host || destroyed()) return;
    // Handles are compared by the run they point to. A run that is gone locks to null, so stopping
    // such a handle also clears the other expired ones from the list.
    std::erase_if(m_coroutines, [&](const engine::RoutineHandle& h) { return h.run().lock() == handle.run().lock(); });
    host->StopRoutine(handle);
}

// Both defaults wait one frame and do nothing else.
engine::Routine Level::AsyncLoadOtherScene() { co_await engine::NextFrame(); }
engine::Routine Level::AsyncCreateObjectBeforeLoadComplete() { co_await engine::NextFrame(); }

// --- Destruction ---

void Level::PoolReset() {
    LogicObject::PoolReset();
    loadingWindow.clear();
    map.clear();
    m_cameraOrthographic = false;
    m_cameraSize = 0.75f;
    m_cameraFOV = 26.0f;
    m_cameraRotation = m_cameraPosition = m_cachedDOFPosition = {};
    m_cameraRT.reset();
    m_cameraCullingMask = 0;
    m_root.reset();
    m_pool.reset();
    m_startPos.reset();
    m_objects.reset();
    levelInfo(nullptr);
    m_cameras.clear();
    m_preloadAssets.clear();
    m_preloadObjects.clear();
    m_mainCamera.reset();
    m_directionalLight.reset();
    m_dofFocusTarget.reset();
    m_dofFix = 0.0f;
    m_dofProjectToPlan = true;
    m_edge.reset();
    m_effect.reset();
    m_audioHelper.reset();
    m_coroutines.clear();
    m_effectPool.clear();
    m_effectMaterialPool.clear();
    m_sceneBundle.clear();
}

// Windows go first and the event is sent before anything is released, so listeners still find the
// root, the cameras and the preloaded assets.
void Level::OnDestroy() {
    ui::Window::DestroyWindows();
    core::Logger::LogInfo("Level [{0}] destroyed!", name);
    DispatchEvent("OnSceneDestroy");
    UnloadAllAssets();
    if (!m_sceneBundle.empty()) LevelLoading::ReleaseBundle(m_sceneBundle);
    m_sceneBundle.clear();
    m_cameras.clear();
    m_root.reset();
    m_pool.reset();
    m_startPos.reset();
    m_objects.reset();
    m_mainCamera.reset();
    m_directionalLight.reset();
    m_dofFocusTarget.reset();
    levelInfo(nullptr);
    m_edge.reset();
    m_effect.reset();
    m_audioHelper.reset();
    // Needed because the host lives on after the level: a routine left running would resume
    // against a level whose members have been cleared.
    if (auto host = LevelLoading::RootBehaviour())
        for (auto& handle : m_coroutines) host->StopRoutine(handle);
    m_coroutines.clear();
    // Comes after the references above are dropped; assets still held by this level would count as
    // used and stay loaded.
    engine::Resources::UnloadUnusedAssets();
    engine::Resources::CollectGarbage();
    // Clears the slot just when it still holds this level, so a successor already stored there is
    // left alone. Kept last, because it may drop a reference that keeps this object alive.
    if (current.get() == this) current.reset();
}

// --- Static forms ---

std::shared_ptr<GameObject> Level::GetPreloadObjectStatic(const std::string& assetName, bool clone) {
    // Asks for a current level that is not null, not for a live one; after OnDestroy the lists are
    // empty and the lookup gives null.
    return current ? current->GetPreloadObject(assetName, clone) : nullptr;
}
std::shared_ptr<GameObject> Level::GetPreloadObjectFromPoolStatic(const std::string& assetName) {
    return current ? current->GetPreloadObjectFromPool(assetName) : nullptr;
}
void Level::BackEffectStatic(const std::shared_ptr<GameObject>& effect) {
    // With no live level there is no pool to return to, so the effect is destroyed and does not
    // linger in the scene.
    if (IsLevelLive(current)) current->BackEffect(effect);
    else if (effect) engine::Destroy(effect);
}
bool Level::ShowHideSceneObjectsStatic(bool show) {
    return IsLevelLive(current) && current->ShowHideSceneObjects(show);
}
void Level::SetDOFFocusTarget(const std::shared_ptr<engine::Transform>& target, float fix, bool projectToPlane) {
    if (IsLevelLive(current)) current->_SetDOFFocusTarget(target, fix, projectToPlane);
}
bool Level::RequestDOFFocusDistance(const std::shared_ptr<engine::Component>& post, float& distance, bool force) {
    if (IsLevelLive(current)) return current->_RequestDOFFocusDistance_(post, distance, force);
    // The same default as the member form, so callers see 20 whether the level or the target is
    // missing.
    distance = 20.0f;
    return false;
}
void Level::AppednPreloadObjectStatic(const std::string& assetName, std::shared_ptr<engine::AssetObject> asset) {
    if (current) current->AppednPreloadObject(assetName, std::move(asset));
}
// The list is passed on by address, so the caller should keep it alive until the routine has
// finished. With no current level the handle is empty and onComplete is not called.
engine::RoutineHandle Level::PrepareAssetsStatic(std::vector<std::string>& assets,
                                                 std::function<void(bool)> onComplete) {
    if (!current) return {};
    return current->StartCoroutine(current->PrepareAssets(&assets, std::move(onComplete)));
}
// Also returns an empty handle without calling onComplete when there is no current level, so a
// caller that waits for the callback should check the handle.
engine::RoutineHandle Level::PrepareAssetStatic(const std::string& assetName,
                                                std::function<void(const PreloadObject*)> onComplete) {
    if (!current) return {};
    return current->StartCoroutine(current->PrepareAsset(assetName, std::move(onComplete)));
}

// --- The login level ---

void Level_Login::OnLoadComplete() { showWindow("window_login"); }

}  // namespace level
