/*
 * Steps registered objects in two passes over one shared list, a root pass and a logic pass;
 * either may run inside the other, but neither inside itself. Removal nulls a slot through Vacate,
 * and the outermost pass closes the gaps through CompactObjects, so positions do not shift under a
 * walk. m_rootUpdating and m_logicUpdating carry that agreement, and AddObject reads both before
 * it compacts. Object IDs are kept apart from the list, in a queue of returned IDs and a bitset of
 * held ones.
 */
#include "core/ObjectManager.h"

#include <stdexcept>

#include "core/DelayEvents.h"
#include "core/Holes.h"
#include "core/Mathd.h"
#include "core/Platform.h"

namespace core {

int32_t ObjectManager::deltaTime = 0;
int32_t ObjectManager::globalDeltaTime = 0;
double ObjectManager::m_timeScale = 1.0;
Multicast<float> ObjectManager::onRootUpdate;
Multicast<int32_t> ObjectManager::onLogicUpdate;
Hook<void(int32_t ms)> ObjectManager::advanceRealTime{"ObjectManager::advanceRealTime"};
Hook<void(int32_t ms)> ObjectManager::advanceLevelTime{"ObjectManager::advanceLevelTime"};
Hook<void(int32_t diff)> ObjectManager::collisionPass{"ObjectManager::collisionPass"};

ObjectManager::ObjectManager() : m_globalEvent(Event_::defaultEvent()) { m_objects.reserve(256); }
ObjectManager::~ObjectManager() = default;

ObjectManager& ObjectManager::Get() { return Running(); }

void ObjectManager::Awake() { SingletonBehaviourOf<ObjectManager>::Awake(); }

// The ID counter restarts, so the next fresh ID is 1. Raising m_listChanges makes a typed walk
// still in progress throw at its next check. onLogicUpdate is static and outlives the instance, so
// its subscribers have to be dropped here.
void ObjectManager::OnEngineDestroy() {
    SingletonBehaviourOf<ObjectManager>::OnEngineDestroy();
    m_objects.clear();
    m_holes = 0;
    m_reuseIDs.clear();
    m_idInUse.reset();
    m_logicUpdating = false;
    m_rootUpdating = false;
    m_currentObjectID = 0;
    m_frameCount = 0;
    ++m_listChanges;
    onLogicUpdate.Clear();
}

std::size_t ObjectManager::objectCount() {
    auto& self = Get();
    return self.m_objects.size() - self.m_holes;
}

// The slot must hold an object: its index is reset through the pointer before the pointer is
// cleared.
void ObjectManager::Vacate(std::size_t index) {
    m_objects[index]->m_listIndex = -1;
    m_objects[index] = nullptr;
    ++m_holes;
    ++m_listChanges;
}

// [A, null, B] becomes [A, B] and B's index goes from 2 to 1. AddObject relies on that index to
// find an object's old entry.
void ObjectManager::CompactObjects() {
    DropHoles(m_objects, [](LogicObject& o, std::size_t at) { o.m_listIndex = static_cast<int32_t>(at); });
    m_holes = 0;
    ++m_listChanges;
}

void ObjectManager::CheckWalk(uint64_t stamp) const {
    if (stamp != m_listChanges)
        throw std::logic_error("Collection was modified; enumeration operation may not execute.");
}

// 0.0167 s becomes 16 ms. m_timeScale is not applied here, unlike in LogicUpdate, and
// m_enableUpdate gates this path only: a direct LogicUpdate call ticks regardless.
void ObjectManager::FrameStep(float unscaledSeconds, float smoothedSeconds) {
    RootUpdate(unscaledSeconds);
    auto& self = Get();
    if (!self.m_enableUpdate) return;
    const int32_t scaled = Mathd::ToInt32(static_cast<double>(smoothedSeconds) * 1000.0);
    const int32_t unscaled = Mathd::ToInt32(static_cast<double>(unscaledSeconds) * 1000.0);
    self._LogicUpdate(scaled, unscaled);
}

void ObjectManager::RootUpdate(float diff) { Get()._RootUpdate(diff); }

void ObjectManager::LogicUpdate(int32_t diff) {
    Get()._LogicUpdate(Mathd::ToInt32(static_cast<double>(diff) * m_timeScale), diff);
}

void ObjectManager::_RootUpdate(float diff) {
    if (m_rootUpdating) return;
    m_rootUpdating = true;
    advanceRealTime(Mathd::ToInt32(diff * 1000.0f));
    m_rootIdx = 0;
    // The bound is fixed up front, so objects registered during the pass get their first root
    // update next frame. The loop also tests the current size, because OnEngineDestroy can empty
    // the list midway.
    m_rootSize = static_cast<int32_t>(m_objects.size());
    while (m_rootIdx < m_rootSize && m_rootIdx < static_cast<int32_t>(m_objects.size())) {
        LogicObject* o = m_objects[static_cast<std::size_t>(m_rootIdx)].get();
        if (o && !o->destroyed()) {
            try {
                o->OnRootUpdate(diff * static_cast<float>(o->localTimeScale()));
            } catch (...) {
                // one object's failure must not stop the others
            }
        }
        ++m_rootIdx;
    }
    m_rootIdx = 0;
    // No OnRootUpdate of this pass is on the stack any more, so objects that a nested logic tick
    // removed can be released.
    m_graveyard.clear();
    // Inside a logic tick the holes stay, since closing them would shift the entries that tick is
    // still indexing; it compacts when it ends.
    if (!m_logicUpdating && m_holes > 0) CompactObjects();
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_rootUpdating};
    if (!onRootUpdate.empty()) onRootUpdate.Invoke(diff);
}

void ObjectManager::_LogicUpdate(int32_t diff, int32_t unscaledDiff) {
    if (m_logicUpdating) return;
    m_logicUpdating = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_logicUpdating};
    // deltaTime takes the unscaled milliseconds and globalDeltaTime the scaled ones. Both are set
    // before any hook or event, so whatever runs in this tick reads its values.
    deltaTime = unscaledDiff;
    globalDeltaTime = diff;
    advanceLevelTime(unscaledDiff);
    m_frameCount = Mathd::AddWrapped(m_frameCount, 1);
    m_logicIdx = m_logicCount = 0;

    DispatchEvent("OnRootEnterFrame", m_globalEvent, false);
    collisionPass(diff);
    DelayEvents::Update(diff);

    // Counted after the event, collision pass and delayed calls, so objects they register are
    // stepped in this tick. Later ones wait: with a bound of 10, an object at 3 that registers
    // again leaves a hole there and lands at 10, out of reach.
    m_logicCount = static_cast<int32_t>(m_objects.size());
    int32_t& count = m_logicCount;
    int32_t& index = m_logicIdx;
    while (index < count) {
        LogicObject* o = m_objects[static_cast<std::size_t>(index)].get();
        if (!o) {
            ++index;
            continue;
        }
        try {
            if (!o->destroyed() && o->enableUpdate) {
                o->EnterFrame();
                o->Update(Mathd::ToInt32(static_cast<double>(diff) * o->localTimeScale()));
                o->QuitFrame();
            }
            // Tested outside the enableUpdate check, so a disabled object can still be destroyed.
            if (o->pendingDestroy()) o->Destroy();
        } catch (...) {
            // the object's remaining steps are skipped for this tick
        }
        // Registered again during its step, it moved to the end and left a hole here.
        if (m_objects[static_cast<std::size_t>(index)].get() == o && o->destroyed()) {
            // a root pass may be inside this object's root update: keep it alive until then
            if (m_rootUpdating) m_graveyard.push_back(m_objects[static_cast<std::size_t>(index)]);
            Vacate(static_cast<std::size_t>(index));
        }
        ++index;
    }

    m_logicIdx = m_logicCount = 0;
    if (!m_rootUpdating && m_holes > 0) CompactObjects();
    // The guard still holds m_logicUpdating here, so a LogicUpdate call from a listener or
    // subscriber returns at once.
    DispatchEvent("OnRootQuitFrame", m_globalEvent, false);
    if (!onLogicUpdate.empty()) onLogicUpdate.Invoke(diff);
}

std::shared_ptr<LogicObject> ObjectManager::FindObject(std::string_view name) {
    for (const auto& o : Get().m_objects)
        if (o && o->name == name) return o;
    return nullptr;
}

// pred must not register objects: AddObject may reallocate the list under this loop, which has no
// CheckWalk. Entries are not tested with IsLive, so pred can be given a destroyed object whose
// slot is not yet vacated.
std::shared_ptr<LogicObject> ObjectManager::FindObject(
    const std::function<bool(const std::shared_ptr<LogicObject>&)>& pred) {
    for (const auto& o : Get().m_objects)
        if (o && pred(o)) return o;
    return nullptr;
}

std::vector<std::shared_ptr<LogicObject>> ObjectManager::FindObjects(
    const std::function<bool(const std::shared_ptr<LogicObject>&)>& pred) {
    std::vector<std::shared_ptr<LogicObject>> out;
    for (const auto& o : Get().m_objects)
        if (o && pred(o)) out.push_back(o);
    return out;
}

bool ObjectManager::AddObject(const std::shared_ptr<LogicObject>& obj) {
    if (!IsLive(obj)) return false;
    auto& self = Get();
    auto& list = self.m_objects;
    // Registered again (a pooled object created anew before its old entry was dropped): it
    // moves to the end. A running pass keeps its bound, so it does not step it twice.
    const auto at = static_cast<std::size_t>(obj->m_listIndex);
    if (obj->m_listIndex >= 0 && at < list.size() && list[at] == obj) self.Vacate(at);
    obj->m_listIndex = static_cast<int32_t>(list.size());
    list.push_back(obj);
    ++self.m_listChanges;
    // With 300 entries, 150 holes are left alone and 151 trigger compaction, which keeps its
    // linear cost rare.
    if (!self.m_rootUpdating && !self.m_logicUpdating && self.m_holes * 2 > list.size()) self.CompactObjects();
    return true;
}

// A returned ID is tried first; if it is 0 or held again, it is discarded and a fresh one is
// searched for. The 65536 tries cover each counter value once, and a result of 0 means no ID was
// free.
uint16_t ObjectManager::GenerateNextObjectID() {
    auto& self = Get();
    if (!self.m_reuseIDs.empty()) {
        const uint16_t head = self.m_reuseIDs.front();
        self.m_reuseIDs.pop_front();
        if (head != 0 && !self.m_idInUse.test(head)) {
            self.m_idInUse.set(head);
            return head;
        }
    }
    // Fresh IDs. After the 16-bit counter wraps, 0 and IDs still held by objects are
    // skipped, so two initialised objects never share an ID.
    for (int tries = 0; tries < 65536; ++tries) {
        self.m_currentObjectID = static_cast<uint16_t>(self.m_currentObjectID + 1);
        const uint16_t id = self.m_currentObjectID;
        if (id == 0 || self.m_idInUse.test(id)) continue;
        self.m_idInUse.set(id);
        return id;
    }
    Logger::LogError("ObjectManager::GenerateNextObjectID: all object IDs are in use.");
    return 0;
}

void ObjectManager::BackReusedID(const LogicObject* obj) {
    // instance() is used because Get() would make a new manager.
    ObjectManager* self = instance();
    if (!self || !obj) return;  // at shutdown
    auto& om = *self;
    // The leading 0 delays reuse by one request: returning 7 to an empty queue gives 0, 7, so the
    // next request drops the 0 and gets a fresh ID, and the one after gets 7.
    if (om.m_reuseIDs.empty()) om.m_reuseIDs.push_back(0);
    om.m_reuseIDs.push_back(obj->id());
    om.m_idInUse.reset(obj->id());
}

bool ObjectManager::updating() { return Get().m_logicUpdating; }
int32_t ObjectManager::currentObjectID() { return Get().m_currentObjectID; }
int32_t ObjectManager::frameCount() { return Get().m_frameCount; }
bool ObjectManager::enableUpdate() { return Get().m_enableUpdate; }
void ObjectManager::enableUpdate(bool value) {
    auto& self = Get();
    if (self.m_enableUpdate != value) self.m_enableUpdate = value;
}

// A value of 0 is stored as 0.001 but sent to the engine as 0, so engine time freezes while the
// stored scale stays positive. NaN fails the comparison and ends up the same way.
void ObjectManager::timeScale(double value) {
    m_timeScale = value >= 0.001 ? value : 0.001;
    const float engineScale = m_timeScale <= 0.001 ? 0.0f : static_cast<float>(m_timeScale);
    Platform::setTimeScale(engineScale);
}

}  // namespace core
