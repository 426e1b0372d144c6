#pragma once
// Calls a handler once after a delay, counted in engine seconds (Add) or in logic time
// (AddLogicDelay, counted down by the logic update). A name identifies at most one pending
// call; scheduling a name again replaces it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/Handler.h"
#include "core/Pool.h"
#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace core {

using DelayEventHandler = Handler;  // a handler without parameters

class DelayEvents : public SingletonBehaviourOf<DelayEvents> {
public:
    class DelayEvent : public IDestroyable, public std::enable_shared_from_this<DelayEvent> {
    public:
        double delay = 0.0;
        int32_t id = 0;
        std::string name;
        DelayEventHandler handler;
        float waited = 0.0f;  // engine seconds waited so far (engine-time calls)
        bool useLogicUpdate = false;

        bool destroyed() const override { return m_destroyed; }
        bool pendingDestroy() const override { return false; }
        void Destroy() override;
        void Invoke() const;

    private:
        friend class DelayEvents;
        bool m_destroyed = false;
    };

    static int32_t Add(const DelayEventHandler& handler, float delay, std::string_view name = {});
    static int32_t AddLogicDelay(const DelayEventHandler& handler, double delay, std::string_view name = {});
    static void Remove(int32_t id);
    static void Remove(std::string_view name);
    static void Remove(const char* name) { Remove(std::string_view(name ? name : "")); }
    static void Remove(const DelayEventHandler& handler);
    static void RemoveAll(const void* target);
    template <class T>
    static void RemoveAll(const T* target) {
        RemoveAll(TargetOf(target));
    }
    // One logic tick of `diff` scaled milliseconds.
    static void Update(int32_t diff);
    // One engine frame of `scaledSeconds` game time: resumes the engine-time waits.
    static void EngineUpdate(float scaledSeconds);

    static DelayEvents& Get();
    static std::size_t pendingCount();
    double deltaTime = 0.0;

    void OnEngineDestroy() override;
    // Every idle record dropped (the process reset).
    static void ClearPool() { pool().Clear(); }

private:
    int32_t _Add(const DelayEventHandler& handler, double delay, bool useLogic, std::string_view name);
    void _Update(int32_t diff);
    void _EngineUpdate(float scaledSeconds);
    void Fire(std::size_t index);
    static void RemoveFirst(const std::function<bool(const DelayEvent&)>& match);
    static Pool<DelayEvent>& pool();

    std::vector<std::shared_ptr<DelayEvent>> m_events;
    int32_t m_eventID = 0;
};

// Hides its scene object (with its children) for delayTime seconds of engine time after the
// component starts, then shows it again.
class Delay : public engine::Component {
    ENGINE_COMPONENT(Delay)

public:
    Delay() = default;
    Delay(const Delay& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("delayTime", &Delay::delayTime);
    }

    float delayTime = 1.0f;
    void Start() override;
    void DelayFunc();
};

}  // namespace core
