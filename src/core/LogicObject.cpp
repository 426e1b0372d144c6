/*
 * Runs the life of a pooled logic object: _Create pops one from its class's pool, names it,
 * optionally initialises it and hands it to ObjectManager, while Destroy tears it down and gives
 * it back. Between EnterFrame and QuitFrame the updating flag turns Destroy into a mere mark. The
 * pools sit in one map keyed by class.
 */
#include "core/LogicObject.h"

#include "core/EventManager.h"
#include "core/Mathd.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "core/text/Format.h"

namespace core {

std::string ObjectGUID::ToString(bool format) const {
    const std::string fmt = format ? "LObjectGuid {{{{ hash: {0}, id: {1}, version: {2} }}}}"
                                   : "LObjectGuid {{ hash: {0}, id: {1}, version: {2} }}";
    return util::FormatFunctions::Format(fmt, hash, id, version);
}

LogicObject::LogicObject() = default;
LogicObject::~LogicObject() = default;

std::shared_ptr<Event_>& LogicObject::globalEvent() {
    static std::shared_ptr<Event_> e = Event_::defaultEvent();
    return e;
}

void LogicObject::localTimeScale(double value) {
    if (value == m_localTimeScale) return;
    m_localTimeScale = value;
    OnLocalTimeScaleChanged();
}

namespace {
std::unordered_map<TypeKey, std::unique_ptr<Pool<LogicObject>>>& Pools() {
    static std::unordered_map<TypeKey, std::unique_ptr<Pool<LogicObject>>> pools;
    return pools;
}
}  // namespace

// The first request for a key fixes that pool's factory, which stays empty for a class without a
// construct function. ClearPools empties pools but keeps them, so the returned reference stays
// valid.
Pool<LogicObject>& LogicObject::PoolOf(const LogicClass& type) {
    auto& pools = Pools();
    auto it = pools.find(type.key);
    if (it == pools.end()) {
        Pool<LogicObject>::Factory factory;
        if (type.construct) factory = type.construct;
        it = pools.emplace(type.key, std::make_unique<Pool<LogicObject>>(kDefaultPoolSize, std::move(factory))).first;
    }
    return *it->second;
}

void LogicObject::ClearPools() {
    for (auto& [key, pool] : Pools()) pool->Clear();
}

std::shared_ptr<LogicObject> LogicObject::_Create(std::string_view name, const LogicClass& type, bool initialize) {
    auto obj = PoolOf(type).Pop();
    if (!obj) return nullptr;
    obj->name.assign(name);
    // The name is set first so that OnInitialized can read it. With initialize false, as in
    // Module::Create, the object is registered before it gets a new ID.
    if (initialize) obj->Initialize();
    ObjectManager::AddObject(obj);
    return obj;
}

void LogicObject::Initialize() {
    m_destroyed = false;
    enableUpdate = false;
    createTime = Platform::time();
    frameTime = 0;
    frameCount = 0;
    m_localTimeScale = 1.0;
    m_guid.id = ObjectManager::GenerateNextObjectID();
    m_guid.version = static_cast<uint8_t>(m_guid.version + 1);
    EventManager::RegisterDispatcher(this);
    OnInitialized();
}

void LogicObject::Destroy() {
    if (m_destroyed) return;
    // Inside its own frame the object is only marked; Destroy must be called again once updating
    // is false for the rest to run.
    if (updating) {
        m_pendingDestroy = true;
        return;
    }
    // The hook runs while name and ID are still intact. The ID is given back before it is zeroed,
    // and the return to the pool comes last, once the object is emptied.
    OnDestroy();
    DestroyDispatcher();
    if (m_guid.id != 0) ObjectManager::BackReusedID(this);
    name.clear();
    updating = false;
    m_guid.id = 0;
    if (m_class) {
        if (auto self = weak_from_this().lock()) PoolOf(*m_class).Back(std::move(self));
    }
}

void LogicObject::PoolReset() { name.clear(); }

void LogicObject::DispatchFrameEvent(std::string_view eventName) {
    if (!FrameEventsHeard()) return;
    auto& shared = globalEvent();
    if (shared && !shared->inUse) DispatchEvent(eventName, shared, false);
    else DispatchEvent(eventName);
}

void LogicObject::EnterFrame() {
    // Set before the dispatch here and cleared after it in QuitFrame, so a listener of either
    // event that destroys the object only marks it.
    updating = true;
    DispatchFrameEvent("OnEnterFrame");
}

void LogicObject::Update(int32_t diff) {
    frameTime = Mathd::AddWrapped(frameTime, diff);
    frameCount = static_cast<uint16_t>(frameCount + 1);
    OnUpdate(diff);
}

void LogicObject::QuitFrame() {
    DispatchFrameEvent("OnQuitFrame");
    updating = false;
}

}  // namespace core
