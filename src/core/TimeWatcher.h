#pragma once
// Named stopwatches around load steps. Measuring and reporting are inert in this client;
// only the bookkeeping of open stopwatches is real (any thread may open and close them).
// Frame keeps a frame-rate text up to date.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/PoolObject.h"
#include "engine/scene/Component.h"

namespace core {

class TimeWatcher {
public:
    class Watcher : public PoolObject<Watcher> {
    public:
        int64_t id() const { return m_id; }
        const std::string& name() const { return m_name; }
        bool watching() const { return false; }
        int64_t ElapsedMilliseconds() const { return 0; }
        int64_t TotalElapsedMilliseconds() const { return 0; }
        void UnWatch(bool see = true) {
            static_cast<void>(see);
            Destroy();
        }
        void Start() {}
        void Stop() {}
        void Restart(bool = true) {}
        void CheckPoint(const std::string&, bool = true) {}
        void SeeTotal(bool = true) {}
        void SeeCheckpoint(const std::string&, bool = true) {}
        void See(bool = true, bool = false) {}
        template <class... A>
        void See(const std::string&, const A&...) {}
        void PoolReset() { m_name.clear(); }

    protected:
        void OnDestroy() override;

    private:
        friend class TimeWatcher;
        int64_t m_id = 0;
        std::string m_name;
    };

    static std::shared_ptr<Watcher> Watch(const std::string& name);
    // Closes every open stopwatch.
    static void Clear(bool see = false);
    static std::size_t openCount();
};

// The frame-rate text, counted over fpsDuration seconds of unscaled time, once per engine frame.
class Frame : public engine::Component {
    ENGINE_COMPONENT(Frame)

public:
    Frame() = default;
    Frame(const Frame&) = default;

    bool showFps = true;
    float fpsDuration = 0.1f;
    float m_fpsDuration = 0.0f;
    int32_t m_frameCount = 0;
    std::string m_frame = "<color=#00FF00><size=40>FPS: 0</size></color>";

    void Update() override;
};

}  // namespace core
