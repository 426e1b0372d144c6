/*
 * Keeps the list of open stopwatches behind one mutex and refreshes the frame-rate text. The list
 * shares ownership, so a stopwatch stays alive at least until OnDestroy or Clear takes it off.
 */
#include "core/TimeWatcher.h"

#include <algorithm>
#include <atomic>

#include "core/text/Format.h"
#include "engine/time/Clock.h"

namespace core {

namespace {
struct Open {
    std::mutex lock;
    std::vector<std::shared_ptr<TimeWatcher::Watcher>> list;
};
Open& O() {
    // Never deleted, so stopwatches can still be closed while static objects are being destroyed.
    static auto* o = new Open();
    return *o;
}
std::atomic<int64_t> g_counter{0};
}  // namespace

std::shared_ptr<TimeWatcher::Watcher> TimeWatcher::Watch(const std::string& name) {
    auto w = Watcher::Create();
    w->m_id = ++g_counter;
    w->m_name = name;
    std::lock_guard guard(O().lock);
    O().list.push_back(w);
    return w;
}

void TimeWatcher::Watcher::OnDestroy() {
    std::lock_guard guard(O().lock);
    auto& list = O().list;
    std::erase_if(list, [this](const std::shared_ptr<Watcher>& w) { return w.get() == this; });
}

void TimeWatcher::Clear(bool see) {
    static_cast<void>(see);
    std::vector<std::shared_ptr<Watcher>> copy;
    {
        std::lock_guard guard(O().lock);
        copy.swap(O().list);
    }
    // Runs after the lock is released, because OnDestroy takes the same non-recursive mutex.
    for (auto& w : copy) w->UnWatch(false);
}

std::size_t TimeWatcher::openCount() {
    std::lock_guard guard(O().lock);
    return O().list.size();
}

void Frame::Update() {
    if (!showFps) return;
    m_fpsDuration += engine::Time::unscaledDeltaTime();
    m_frameCount += 1;
    if (m_fpsDuration >= fpsDuration) {
        const float rate = static_cast<float>(m_frameCount) / m_fpsDuration;
        m_frame = util::FormatFunctions::Format("<color=#00FF00><size=40>FPS: {0}</size></color>", rate);
        // Carries the excess over: at 0.016 s a frame, 7 frames make 0.112 s, the rate is 62.5,
        // and 0.012 s counts towards the next period.
        m_fpsDuration -= fpsDuration;
        m_frameCount = 0;
    }
}

}  // namespace core
