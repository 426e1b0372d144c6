#pragma once
// The one frame driver of all game logic: the registered logic objects, their 16-bit IDs,
// and once per engine frame the root update (seconds, every object) and the logic update
// (whole milliseconds, enabled objects, with the collision pass and delayed calls ahead of
// them and "OnRootEnterFrame"/"OnRootQuitFrame" around them).
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "core/LogicObject.h"
#include "core/Multicast.h"
#include "core/Singleton.h"

namespace core {

class ObjectManager : public SingletonBehaviourOf<ObjectManager> {
public:
    ObjectManager();
    ~ObjectManager() override;

    void Awake() override;
    void OnEngineDestroy() override;

    // The frame step the engine runs once a frame: root update with the unscaled interval,
    // then (if logic updates are on) the logic update with the smoothed and unscaled
    // intervals cut to whole milliseconds, fractions dropped.
    static void FrameStep(float unscaledSeconds, float smoothedSeconds);

    static void RootUpdate(float diff);
    // One tick of `diff` unscaled milliseconds; the scaled ones are diff * timeScale.
    static void LogicUpdate(int32_t diff);

    static std::shared_ptr<LogicObject> FindObject(std::string_view name);
    static std::shared_ptr<LogicObject> FindObject(
        const std::function<bool(const std::shared_ptr<LogicObject>&)>& pred);
    static std::vector<std::shared_ptr<LogicObject>> FindObjects(
        const std::function<bool(const std::shared_ptr<LogicObject>&)>& pred);
    template <class T>
    static std::shared_ptr<T> FindObject(std::string_view name);
    template <class T, class P>
    static std::shared_ptr<T> FindObjectOf(P&& pred);
    template <class T, class P>
    static std::vector<std::shared_ptr<T>> FindObjects(P&& pred);
    template <class T>
    static std::vector<std::shared_ptr<T>>& GetAll(std::vector<std::shared_ptr<T>>& list);
    template <class T>
    static std::vector<std::shared_ptr<T>> GetAll();
    template <class T, class P>
    static void Foreach(P&& pred);

    static bool AddObject(const std::shared_ptr<LogicObject>& obj);
    static uint16_t GenerateNextObjectID();
    static void BackReusedID(const LogicObject* obj);

    static bool updating();
    static int32_t currentObjectID();
    static int32_t frameCount();
    static bool enableUpdate();
    static void enableUpdate(bool value);
    static double timeScale() { return m_timeScale; }
    static void timeScale(double value);
    static int32_t deltaTime;
    static int32_t globalDeltaTime;

    static Multicast<float> onRootUpdate;
    static Multicast<int32_t> onLogicUpdate;

    // Bound by the level framework (level::RegisterLevel): its real-time clock advances by each
    // root update's milliseconds, its level clock by each logic tick's unscaled milliseconds.
    static core::Hook<void(int32_t ms)> advanceRealTime;
    static core::Hook<void(int32_t ms)> advanceLevelTime;
    // Bound by the combat simulation (combat::RegisterCombat): the 2D collision pass of a logic
    // tick, given its scaled milliseconds.
    static core::Hook<void(int32_t diff)> collisionPass;

    // The running manager, made and woken on first use when the scene has none.
    static ObjectManager& Get();
    static std::size_t objectCount();

    void _RootUpdate(float diff);
    void _LogicUpdate(int32_t diff, int32_t unscaledDiff);

private:
    static double m_timeScale;
    void CheckWalk(uint64_t stamp) const;
    // Takes the object at `index` out of the list, leaving a hole.
    void Vacate(std::size_t index);
    // Drops the holes, keeping the order; only while no pass walks the list.
    void CompactObjects();

    // In registration order. Removing an object (destroyed, or registered again and moved to
    // the end) leaves a hole (a null entry), so the positions a running pass walks never move;
    // the holes are dropped when the outermost pass ends, or outside the passes once they are
    // half of the list.
    std::vector<std::shared_ptr<LogicObject>> m_objects;
    std::size_t m_holes = 0;
    std::vector<std::shared_ptr<LogicObject>> m_graveyard;
    std::deque<uint16_t> m_reuseIDs;
    std::shared_ptr<Event_> m_globalEvent;
    bool m_logicUpdating = false;
    bool m_rootUpdating = false;
    bool m_enableUpdate = true;
    uint16_t m_currentObjectID = 0;
    int32_t m_frameCount = 0;
    int32_t m_rootIdx = 0;
    int32_t m_rootSize = 0;
    // The logic pass's position and bound, kept here so that a re-registration during a step
    // (a pooled object created again) can keep the pass on the same objects.
    int32_t m_logicIdx = 0;
    int32_t m_logicCount = 0;
    // IDs held by initialised objects, so that a wrapped counter never issues one twice.
    std::bitset<65536> m_idInUse;
    uint64_t m_listChanges = 0;  // bumped on every change of m_objects; typed walks check it
};

template <class T>
std::shared_ptr<T> ObjectManager::FindObject(std::string_view name) {
    for (const auto& o : Get().m_objects)
        if (o && o->name == name)
            if (auto t = std::dynamic_pointer_cast<T>(o); IsLive(t)) return t;
    return nullptr;
}

template <class T, class P>
std::shared_ptr<T> ObjectManager::FindObjectOf(P&& pred) {
    for (const auto& o : Get().m_objects)
        if (auto t = std::dynamic_pointer_cast<T>(o); IsLive(t) && pred(t)) return t;
    return nullptr;
}

template <class T, class P>
std::vector<std::shared_ptr<T>> ObjectManager::FindObjects(P&& pred) {
    std::vector<std::shared_ptr<T>> out;
    auto& self = Get();
    const uint64_t stamp = self.m_listChanges;
    for (std::size_t i = 0; i < self.m_objects.size(); ++i) {
        if (auto t = std::dynamic_pointer_cast<T>(self.m_objects[i]); IsLive(t) && pred(t)) out.push_back(t);
        self.CheckWalk(stamp);
    }
    return out;
}

template <class T>
std::vector<std::shared_ptr<T>>& ObjectManager::GetAll(std::vector<std::shared_ptr<T>>& list) {
    for (const auto& o : Get().m_objects)
        if (auto t = std::dynamic_pointer_cast<T>(o); IsLive(t)) list.push_back(t);
    return list;
}

template <class T>
std::vector<std::shared_ptr<T>> ObjectManager::GetAll() {
    std::vector<std::shared_ptr<T>> list;
    GetAll(list);
    return list;
}

template <class T, class P>
void ObjectManager::Foreach(P&& pred) {
    auto& self = Get();
    const uint64_t stamp = self.m_listChanges;
    for (std::size_t i = 0; i < self.m_objects.size(); ++i) {
        auto t = std::dynamic_pointer_cast<T>(self.m_objects[i]);
        if (!IsLive(t)) continue;
        const bool go = pred(t);
        self.CheckWalk(stamp);
        if (!go) return;
    }
}

}  // namespace core
