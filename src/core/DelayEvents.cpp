/*
 * Keeps the pending calls as pooled records in one list that two clocks walk: a logic tick counts
 * a record's delay down, an engine frame counts its waited time up. Both hand a due record to
 * Fire. Removal goes through the record's own Destroy, which erases it from the list and shifts
 * the later ones forward, so the walks here advance their index only past a record that stays. The
 * Delay component uses no record and waits in an engine routine instead.
 */
#include "core/DelayEvents.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace core {

Pool<DelayEvents::DelayEvent>& DelayEvents::pool() {
    static Pool<DelayEvent> p(kDefaultPoolSize, [] { return std::make_shared<DelayEvent>(); });
    return p;
}

DelayEvents& DelayEvents::Get() { return Running(); }

std::size_t DelayEvents::pendingCount() { return Get().m_events.size(); }

void DelayEvents::DelayEvent::Invoke() const {
    if (m_destroyed || !handler) return;
    handler.Call();
}

void DelayEvents::DelayEvent::Destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    auto& events = DelayEvents::Get().m_events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].get() == this) {
            // Holds the record across the erase, which drops the list's own reference while this
            // method still writes to its fields.
            auto self = events[i];
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            useLogicUpdate = false;
            id = 0;
            name.clear();
            handler = Handler();
            waited = 0.0f;
            pool().Back(std::move(self));
            return;
        }
    }
    // Reached when the record is not in the list: it is blanked but not given to the pool.
    useLogicUpdate = false;
    id = 0;
    name.clear();
    handler = Handler();
}

int32_t DelayEvents::Add(const DelayEventHandler& handler, float delay, std::string_view name) {
    return Get()._Add(handler, static_cast<double>(delay), false, name);
}

int32_t DelayEvents::AddLogicDelay(const DelayEventHandler& handler, double delay, std::string_view name) {
    return Get()._Add(handler, delay, true, name);
}

int32_t DelayEvents::_Add(const DelayEventHandler& handler, double delay, bool useLogic, std::string_view name) {
    // Ids start at 1, so 0 means nothing was scheduled, and passing it to Remove does nothing.
    if (!handler) return 0;
    if (!name.empty()) Remove(name);
    const int32_t id = ++m_eventID;
    auto rec = pool().Pop();
    // A record that went through Destroy still carries this mark, and both walks skip marked
    // records.
    rec->m_destroyed = false;
    rec->delay = delay;
    rec->id = id;
    rec->name.assign(name);
    rec->handler = handler;
    rec->useLogicUpdate = useLogic;
    rec->waited = 0.0f;
    m_events.push_back(std::move(rec));
    return id;
}

void DelayEvents::RemoveFirst(const std::function<bool(const DelayEvent&)>& match) {
    auto& events = Get().m_events;
    for (auto& e : events)
        if (match(*e)) {
            auto keep = e;
            keep->Destroy();
            // The erase has invalidated the loop's iterators, so the walk must end here.
            return;
        }
}

void DelayEvents::Remove(int32_t id) {
    if (id >= 1) RemoveFirst([id](const DelayEvent& e) { return e.id == id; });
}

void DelayEvents::Remove(std::string_view name) {
    if (!name.empty()) RemoveFirst([name](const DelayEvent& e) { return e.name == name; });
}

void DelayEvents::Remove(const DelayEventHandler& handler) {
    if (handler) RemoveFirst([&handler](const DelayEvent& e) { return e.handler == handler; });
}

void DelayEvents::RemoveAll(const void* target) {
    auto& events = Get().m_events;
    for (std::size_t i = 0; i < events.size();) {
        // A null target matches every record.
        if (!target || events[i]->handler.target() == target) {
            auto keep = events[i];
            keep->Destroy();
        } else {
            ++i;
        }
    }
}

void DelayEvents::Update(int32_t diff) { Get()._Update(diff); }
void DelayEvents::EngineUpdate(float scaledSeconds) { Get()._EngineUpdate(scaledSeconds); }

// The record is destroyed before its handler runs, so a handler that fails does not stay
// due and fire again on every later tick.
void DelayEvents::Fire(std::size_t index) {
    auto rec = m_events[index];
    // Copied out first, because Destroy empties the record's handler.
    Handler handler = rec->handler;
    rec->Destroy();
    if (handler) handler.Call();
}

void DelayEvents::_Update(int32_t diff) {
    deltaTime = diff * 0.001;
    try {
        for (std::size_t i = 0; i < m_events.size();) {
            auto& rec = m_events[i];
            if (!rec->destroyed() && rec->useLogicUpdate) {
                rec->delay -= deltaTime;
                // A delay of 0.05 under ticks of 20 ms goes to 0.03, 0.01, then -0.01, and fires
                // on the third tick.
                if (rec->delay <= 0.0) {
                    Fire(i);
                    continue;
                }
            }
            ++i;
        }
    } catch (...) {
        // a failing handler ends this tick's walk; the calls behind it are looked at next tick
    }
}

void DelayEvents::_EngineUpdate(float scaledSeconds) {
    try {
        // Bounds the walk to the starting count: with three pending, if the first fires and adds a
        // call, the walk ends after the other two and the new call waits for the next frame.
        const std::size_t count = m_events.size();
        std::size_t seen = 0;
        for (std::size_t i = 0; i < m_events.size() && seen < count; ++seen) {
            auto& rec = m_events[i];
            if (!rec->destroyed() && !rec->useLogicUpdate) {
                rec->waited += scaledSeconds;
                if (static_cast<double>(rec->waited) >= static_cast<double>(static_cast<float>(rec->delay))) {
                    Fire(i);
                    continue;
                }
            }
            ++i;
        }
    } catch (...) {
        // as for logic-time calls: the others are resumed next frame
    }
}

void DelayEvents::OnEngineDestroy() {
    // RemoveAll works on the list of the object that Get returns, so it is called only when that
    // is this one.
    if (instance() == this) RemoveAll(nullptr);
    m_events.clear();
    SingletonBehaviourOf<DelayEvents>::OnEngineDestroy();
}

namespace {
// The weak reference lets the component go away during the wait; the routine then ends without
// showing anything.
engine::Routine ShowAfter(std::weak_ptr<engine::Component> self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (auto c = std::static_pointer_cast<Delay>(self.lock()); c && !c->destroyed()) c->DelayFunc();
}
}  // namespace

void Delay::Start() {
    auto go = gameObject();
    if (!go) return;
    go->SetActive(false);
    // Hosted by the engine: a routine on this component would stop with its object.
    engine::Engine::Current().StartRoutine(ShowAfter(weak_from_this(), delayTime));
}

void Delay::DelayFunc() {
    if (auto go = gameObject()) go->SetActive(true);
}

}  // namespace core
