/*
 * Ties pooled logic objects to engine objects. The Create overloads make the logic object, then
 * either bind an existing engine object or load an asset; both ways end in AddToScene, which links
 * the behaviour and announces the object. From then on the behaviour forwards engine callbacks to
 * the logic object, and destruction of either side reaches the other, with the link cut first so
 * that it does not come back. AutoDestroy uses that path: it counts logic time down and destroys
 * its engine object.
 */
#include "core/SceneObject.h"

#include <cmath>

#include "core/LevelServices.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Root.h"
#include "engine/time/Clock.h"

namespace core {

Hook<SceneObject::AssetLoad> SceneObject::assetLoader{"SceneObject::assetLoader"};

namespace {

// Frame time cut down to whole milliseconds, in seconds (truncated, not rounded).
float WholeMilliseconds(float seconds) {
    // For example, 0.0167 s becomes 0.016 s.
    return static_cast<float>(std::floor(static_cast<double>(seconds) * 1000.0) / 1000.0);
}

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

}  // namespace

// --- SceneObjectBehaviour ---

void SceneObjectBehaviour::sceneObject(const std::shared_ptr<SceneObject>& obj) {
    m_sceneObject = obj;
    m_renderObject = dynamic_cast<IRenderObject*>(obj.get());
    // The behaviour runs only for objects that implement IRenderObject; linking null therefore
    // also disables it.
    SetEnabled(m_renderObject != nullptr);
}

void SceneObjectBehaviour::OnEnable() {
    if (auto s = sceneObject()) s->OnEnable();
}

void SceneObjectBehaviour::OnDisable() {
    if (auto s = sceneObject()) s->OnDisable();
}

void SceneObjectBehaviour::OnDestroy() {
    // While the application shuts down (no root) logic objects are left alone.
    if (auto s = sceneObject(); s && Root::instance()) s->Destroy();
    SetEnabled(false);
    m_sceneObject.reset();
    m_renderObject = nullptr;
}

void SceneObjectBehaviour::Update() {
    auto s = sceneObject();
    m_unscaledDelta = WholeMilliseconds(engine::Time::unscaledDeltaTime());
    m_globalDelta = WholeMilliseconds(engine::Time::smoothDeltaTime());
    // Only this delta follows the object's own time scale: 0.016 s at scale 0.5 gives 0.008 s. All
    // three are set before OnRenderUpdate, which may read them.
    m_delta = m_globalDelta * static_cast<float>(s ? s->localTimeScale() : 1.0);
    if (m_renderObject && s) m_renderObject->OnRenderUpdate();
    OnUpdate();
}

void SceneObjectBehaviour::LateUpdate() {
    if (auto s = sceneObject(); m_renderObject && s) m_renderObject->OnPostRenderUpdate();
    OnLateUpdate();
}

// --- SceneObject ---

std::shared_ptr<SceneObject> SceneObject::Make(std::string_view name, const LogicClass& type) {
    // The check comes before creation and is what makes the static cast below valid.
    if (!type.DerivesFrom<SceneObject>()) {
        Logger::LogError("Could not create SceneObject [{0}] due to class type mismatch. Target type: [{1}]", name,
                         type.name());
        return nullptr;
    }
    return std::static_pointer_cast<SceneObject>(LogicObject::_Create(name, type, true));
}

std::shared_ptr<SceneObject> SceneObject::Create(std::string_view name, const LogicClass& type,
                                                 const std::string& asset, bool active) {
    return Create(name, type, asset, engine::Vector3{}, engine::Vector3{}, active);
}

std::shared_ptr<SceneObject> SceneObject::Create(std::string_view name, const LogicClass& type,
                                                 const std::string& asset, const engine::Vector3& position,
                                                 const engine::Vector3& euler, bool active) {
    auto obj = Make(name, type);
    if (!obj) return nullptr;
    // A preloaded object takes precedence over a load. It is placed before binding, so
    // OnAddedToScene already finds it in position.
    auto preload = level::LevelServices::getPreloadObject(asset, true);
    if (preload) {
        preload->transform()->SetPosition(position);
        preload->transform()->SetEulerAngles(euler);
        obj->BindExisting(preload, active);
    } else {
        obj->LoadAsset(asset, position, euler, active);
    }
    return obj;
}

// Expects a non-null object; both callers test for null first.
bool SceneObject::AlreadyLinked(const std::shared_ptr<engine::GameObject>& go) {
    auto b = go->GetComponent<SceneObjectBehaviour>();
    auto s = b ? b->sceneObject() : nullptr;
    if (!s) return false;
    Logger::LogError("Could not bind GameObject [{0}], it is already linked to SceneObject [{1}].", go->name(),
                     s->name);
    return true;
}

std::shared_ptr<SceneObject> SceneObject::Create(std::string_view name, const LogicClass& type,
                                                 const std::shared_ptr<engine::GameObject>& go, bool active) {
    if (!go || go->destroyed()) return nullptr;
    // Checked before Make, so a refused engine object leaves no logic object behind.
    if (AlreadyLinked(go)) return nullptr;
    auto obj = Make(name, type);
    if (!obj) return nullptr;
    obj->BindExisting(go, active);
    return obj;
}

std::shared_ptr<engine::GameObject> SceneObject::FromLevelPool(const std::string& asset, bool clonePreloadToo) {
    // An empty asset name is looked up under the key "__null". The pool is asked first, and a
    // clone of the preload is made only on request.
    const std::string key = asset.empty() ? "__null" : asset;
    std::shared_ptr<engine::GameObject> go;
    go = level::LevelServices::getPreloadObjectFromPool(key);
    if (!go && clonePreloadToo) go = level::LevelServices::getPreloadObject(key, true);
    return go;
}

bool SceneObject::BindFromLevel(const std::shared_ptr<engine::GameObject>& go, const engine::Vector3* position,
                                const engine::Vector3* euler, bool active) {
    if (!go || AlreadyLinked(go)) return false;
    // A null position or rotation keeps what the engine object already has.
    if (position) go->transform()->SetPosition(*position);
    if (euler) go->transform()->SetEulerAngles(*euler);
    BindExisting(go, active);
    return true;
}

void SceneObject::BindExisting(const std::shared_ptr<engine::GameObject>& go, bool active) {
    // The asset name must be read before SetName below overwrites it with the logic object's name.
    assetName = go->name();
    m_gameObject = go;
    m_transform = go->transform();
    go->SetName(name);
    go->SetActive(active);
    AddToScene();
}

void SceneObject::Place(const engine::Vector3& position, const engine::Vector3& euler) {
    if (!m_transform) return;
    m_transform->SetPosition(position);
    m_transform->SetEulerAngles(euler);
}

void SceneObject::LoadAsset(const std::string& asset, const engine::Vector3& position, const engine::Vector3& euler,
                            bool active) {
    assetName = asset;
    // The logic object may have been destroyed (and even reused) before the load ends.
    Ref<SceneObject> ref(std::static_pointer_cast<SceneObject>(shared_from_this()));
    // Completes the load, whether at once or later. With a stale reference or a null instance it
    // does nothing, so a failed load never reaches AddToScene.
    auto onLoad = [ref, position, euler, active](std::shared_ptr<engine::GameObject> instance) {
        auto self = ref.get();
        if (!self || !instance) return;
        self->m_gameObject = instance;
        self->m_transform = instance->transform();
        self->Place(position, euler);
        instance->SetName(self->name);
        instance->SetActive(active);
        self->AddToScene();
    };
    if (!assetLoader) {
        onLoad(engine::GameObject::Create(asset));
        return;
    }
    // The loader may call back at once or in a later frame, after this call returned.
    auto loadedNow = std::make_shared<bool>(false);
    // The flag is shared because the callback may outlive this call; it tells the code below
    // whether onLoad has already run.
    auto loader = assetLoader(name, asset, [loadedNow, onLoad](std::shared_ptr<engine::GameObject> instance) {
        *loadedNow = true;
        onLoad(std::move(instance));
    });
    // After an immediate load m_gameObject already holds the result and must not be replaced by
    // the loader's object.
    if (*loadedNow) {
        m_loader = loader;
        return;
    }
    // Until the load ends the object stands on the loader's own engine object.
    m_loader = loader;
    if (loader) {
        m_gameObject = loader;
        m_transform = loader->transform();
        Place(position, euler);
        loader->SetName(name);
        loader->SetActive(active);
    }
}

void SceneObject::AddToScene() {
    if (!m_gameObject) return;
    auto b = BindBehaviour(*m_gameObject);
    m_baseBehaviour = b;
    // The link is made before the hook and the event, so their receivers can already use the
    // behaviour, for instance to start routines.
    if (b) b->sceneObject(std::static_pointer_cast<SceneObject>(shared_from_this()));
    OnAddedToScene();
    DispatchEvent("OnSceneAddObject");
}

void SceneObject::SetName(const std::string& n) {
    if (n.empty()) return;
    name = n;
    if (m_gameObject) m_gameObject->SetName(n);
}

std::shared_ptr<engine::GameObject> SceneObject::At(std::string_view path) const {
    if (!m_gameObject) return nullptr;
    // An empty path means the object itself.
    return path.empty() ? m_gameObject : m_gameObject->Find(path);
}

engine::RoutineHandle SceneObject::StartRoutine(engine::Routine routine, std::string routineName) {
    auto b = behaviour();
    // Routines run on the behaviour, so one must be bound and the engine object active; otherwise
    // the caller gets an empty handle.
    if (!m_gameObject || !m_gameObject->activeSelf() || !b) {
        Logger::LogWarning("Could not start routine on SceneObject [{0}], object is inactive.", name);
        return {};
    }
    return b->StartRoutine(std::move(routine), std::move(routineName));
}

void SceneObject::StopRoutine(const engine::RoutineHandle& handle) {
    if (auto b = behaviour()) b->StopRoutine(handle);
}
void SceneObject::StopRoutine(std::string_view methodName) {
    if (auto b = behaviour()) b->StopRoutine(methodName);
}
void SceneObject::StopAllRoutines() {
    if (auto b = behaviour()) b->StopAllRoutines();
}

void SceneObject::OnDestroy() {
    // After a deferred load the loader is a separate object and is destroyed here. While loading
    // it is also m_gameObject, so it is left to the block below and handled once.
    if (m_loader && m_loader != m_gameObject) engine::Destroy(m_loader);
    m_loader.reset();
    if (auto b = behaviour()) b->sceneObject(nullptr);  // its own destruction must not destroy us again
    m_baseBehaviour.reset();
    if (m_gameObject) {
        m_gameObject->SetActive(false);
        const std::string& n = m_gameObject->name();
        // Binding gave the engine object the logic object's name, so that name, not assetName,
        // decides whether it is offered to the effect pool. What the pool does not take is
        // destroyed.
        const bool effect = StartsWith(n, "effect_") || StartsWith(n, "eff_");
        const bool pooled = effect && level::LevelServices::backEffect(m_gameObject);
        if (!pooled) engine::Destroy(m_gameObject);
    }
    m_gameObject.reset();
    m_transform.reset();
}

void SceneObject::PoolReset() {
    // Only drops references and destroys nothing; the engine objects were dealt with in OnDestroy.
    assetName.clear();
    m_baseBehaviour.reset();
    m_loader.reset();
    m_gameObject.reset();
    m_transform.reset();
    LogicObject::PoolReset();
}

// --- AutoDestroy ---

void AutoDestroy::Subscribe() {
    // The flag keeps the subscription single, so repeated calls cannot make the delay run down
    // twice per update.
    if (m_subscribed) return;
    m_subscribed = true;
    ObjectManager::onLogicUpdate.Add(this, &AutoDestroy::LogicUpdate);
}

void AutoDestroy::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    ObjectManager::onLogicUpdate.Remove(this, &AutoDestroy::LogicUpdate);
}

void AutoDestroy::Awake() {
    if (m_enabled) Subscribe();
}

void AutoDestroy::enabled(bool value) {
    if (value == m_enabled) return;
    m_enabled = value;
    Unsubscribe();
    if (value) Subscribe();
}

void AutoDestroy::LogicUpdate(int32_t diff) {
    auto go = gameObject();
    if (destroyed() || !go) return;
    // The delay runs down only while an engine object exists. With delay 100 and steps of 40 it
    // goes 60, 20, -20, and the third update destroys.
    delay -= diff;
    if (delay > 0) return;
    // Unsubscribing first ensures that no further update destroys the object again. The engine
    // object's end then destroys this logic object through its behaviour.
    Unsubscribe();
    engine::Destroy(go);
}

// Covers destruction before the delay has run out, so the update event keeps no handler to a dead
// object; after a normal expiry it does nothing.
void AutoDestroy::OnDestroy() { Unsubscribe(); }

}  // namespace core
