/*
 * Stores one dispatcher's listeners by event name and runs them. An add finds or creates the
 * name's entry, takes a chained listener from EventManager and records its slot; a removal nulls
 * that slot and leaves the shrinking to Tidy or to the end of the outermost dispatch. A dispatch
 * fixes its range at the start, own listeners first and global ones after, and keeps its
 * bookkeeping in a scope object. Handlers may add, remove, dispatch again or destroy the
 * dispatcher meanwhile, so positions, depth and m_lives must stay consistent before any call that
 * can run foreign code.
 */
#include "core/EventDispatcher.h"

#include <utility>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/Module.h"
#include "core/TypeName.h"

namespace core {

// Clearing keeps the storage, so a block already large enough is reused. Holes are copied as null
// entries, which keeps every position equal to the source's.
ListenerList& ListenerList::operator=(const ListenerList& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.m_size);
    for (const ListenerPtr& ls : other) push_back(ls);
    return *this;
}

// Moves each pointer into a new block and ends the old one in place. The capacity must be at least
// 2, since 1 marks the inline storage: a push onto a full inline list calls Grow(2).
void ListenerList::Grow(std::size_t capacity) {
    auto* heap = static_cast<ListenerPtr*>(::operator new(capacity * sizeof(ListenerPtr)));
    ListenerPtr* old = data();
    for (uint32_t i = 0; i < m_size; ++i) {
        new (heap + i) ListenerPtr(std::move(old[i]));
        old[i].~ListenerPtr();
    }
    // inside() still judges by the old capacity here. The heap pointer shares its bytes with the
    // inline listener, so it may be written only after the loop has moved that listener out.
    if (!inside()) ::operator delete(m_store.heap);
    m_store.heap = heap;
    m_capacity = static_cast<uint32_t>(capacity);
}

// Frees the block without ending any listener in it, so the list must be cleared first.
void ListenerList::Release() noexcept {
    if (!inside()) ::operator delete(m_store.heap);
    m_capacity = 1;
}

// An inline listener has to be moved as an object; a heap block just changes hands and its
// listeners stay where they are. Either way the other list ends up empty and inline.
void ListenerList::Take(ListenerList& other) noexcept {
    if (other.inside()) {
        if (other.m_size > 0) {
            new (&m_store.one) ListenerPtr(std::move(other.m_store.one));
            other.m_store.one.~ListenerPtr();
        }
    } else {
        m_store.heap = other.m_store.heap;
        // Setting the other's capacity to 1 makes it inline again, so its destructor does not free
        // the block taken here.
        m_capacity = std::exchange(other.m_capacity, 1);
    }
    m_size = std::exchange(other.m_size, 0);
}

// Leaves the slot and the chain links alone: PopListener chains the listener after this call,
// because the chain is chosen by the new handler, and the adding method then sets the slot.
void EventListener::Set(std::string_view n, const Handler& handler, EventDispatcher* s, std::string_view info) {
    name = n;
    extendInfo.assign(info);
    sender = s;
    m_handler = handler;
}

// Void and Normal handlers run without a type check. Module and Dynamic ones need the event's
// exact dynamic type, so an event of a class derived from the parameter type is refused.
bool EventListener::Invoke(Event_& e) {
    switch (m_handler.kind()) {
        case HandlerKind::None: return false;
        case HandlerKind::Void: m_handler.Call(); return true;
        case HandlerKind::Normal: m_handler.Call(e); return true;
        case HandlerKind::Module: {
            auto* me = dynamic_cast<ModuleEvent*>(&e);
            if (me && ModuleIsLive(me->baseModule.get())) {
                // All module listeners share one list, so a mismatch is ordinary and passes
                // without a log: a listener for "A" skips an event whose moduleEvent is "B", while
                // one added for GLOBAL goes on to the type check.
                if (extendInfo != ModuleEvent::GLOBAL && me->moduleEvent != extendInfo) return false;
                if (typeid(e) != m_handler.paramType()) return false;
                m_handler.Call(e);
                return true;
            }
            std::string module =
                me && ModuleIsLive(me->baseModule.get()) ? ModuleTypeName(me->baseModule.get()) : "null";
            Logger::LogError("Module Event invalid! [handler:{0}, event:{1}, targetModule:{2}, evenModule:{3}]",
                             m_handler.name(), me ? me->moduleEvent : e.name, ShortTypeName(m_handler.paramType()),
                             module);
            return false;
        }
        case HandlerKind::Dynamic:
            if (typeid(e) != m_handler.paramType()) {
                Logger::LogError(
                    "Event handler [{0}] has wrong param type, ignore. [event:{3}, targetType:{1}, eventType:{2}]",
                    m_handler.name(), ShortTypeName(m_handler.paramType()), ShortTypeName(typeid(e)), e.name);
                return false;
            }
            m_handler.Call(e);
            return true;
    }
    return false;
}

// BackListener unchains the listener before this, since finding its chain can need the handler
// that is dropped here. Afterwards the listener tests false.
void EventListener::Destroy() {
    name = {};
    extendInfo.clear();
    sender = nullptr;
    m_handler = Handler();
}

EventDispatcher::NameState* EventDispatcher::NameTable::Find(std::string_view name) {
    return const_cast<NameState*>(std::as_const(*this).Find(name));
}

const EventDispatcher::NameState* EventDispatcher::NameTable::Find(std::string_view name) const {
    for (uint8_t i = 0; i < m_inlineUsed; ++i)
        if (m_inlineNames[i] == name) return &m_inline[i];
    if (m_more.empty()) return nullptr;
    auto it = m_more.find(name);
    return it == m_more.end() ? nullptr : &it->second;
}

// Fills the inline slots first, so a third name is the first to go to the map. Inline slots are
// given up only all together, by Clear.
EventDispatcher::NameState& EventDispatcher::NameTable::Add(std::string_view name) {
    if (m_inlineUsed < kInline) {
        m_inlineNames[m_inlineUsed].assign(name);
        return m_inline[m_inlineUsed++];
    }
    return m_more.emplace(std::string(name), NameState{}).first->second;
}

// Inline entries are recognised by address. For the others the name must be in the map, as the
// result of the search is used unchecked.
std::string_view EventDispatcher::NameTable::KeyOf(const NameState& entry, std::string_view name) const {
    for (uint8_t i = 0; i < m_inlineUsed; ++i)
        if (&m_inline[i] == &entry) return m_inlineNames[i];
    return m_more.find(name)->first;
}

// Ends the validity of every entry pointer and key view handed out, so listeners must have dropped
// their names before.
void EventDispatcher::NameTable::Clear() {
    for (uint8_t i = 0; i < m_inlineUsed; ++i) {
        m_inlineNames[i].clear();
        NameState& entry = m_inline[i];
        entry.listeners.clear();
        entry.listed = false;
        entry.depth = entry.holes = 0;
    }
    m_inlineUsed = 0;
    m_more.clear();
}

EventDispatcher::EventDispatcher() { EventManager::RegisterDispatcher(this); }
// Stays unregistered until RegisterDispatcher is called; until then RemoveTargetOf passes over the
// listeners in its lists.
EventDispatcher::EventDispatcher(NoRegister) {}

EventDispatcher::~EventDispatcher() {
    // Normally destroyed (and unregistered) long before; this covers dispatchers that die
    // without it, so that no handler is left pointing at them.
    // Taken as destroyed from here: a handler's callable let go below may try to add to it, and its lists must not
    // grow under the loop that lets them go.
    const bool destroyed = std::exchange(m_destroyed, true);
    // Does nothing when DestroyDispatcher has already unregistered it.
    EventManager::UnregisterDispatcher(this);
    m_names.ForEach([](NameState& entry) { EventManager::BackListeners(entry.listeners); });
    // Also once destroyed: others may have listened to it since, while it waited in its pool.
    if (!destroyed || chained()) EventManager::RemoveTargetOf(static_cast<const void*>(this), ChainOf(this));
}

// Positions in the result can differ from the slots: [a, null, b] gives [a, b], with b at 1
// although its slot is 2.
ListenerList EventDispatcher::Listeners(std::string_view name) const {
    ListenerList live;
    if (const NameState* entry = m_names.Find(name))
        for (const auto& ls : entry->listeners)
            if (ls) live.push_back(ls);
    return live;
}

// Counts names, not listeners. A name stays counted after its last listener is removed, and one
// entered only to track a dispatch to global listeners is not counted.
int32_t EventDispatcher::listenersCount() const {
    int32_t n = 0;
    m_names.ForEach([&n](const NameState& entry) { n += entry.listed ? 1 : 0; });
    return n;
}

ListenerPtr EventDispatcher::_AddEventListener(std::string_view name, const Handler& handler,
                                               std::string_view extendInfo) {
    if (m_destroyed) return nullptr;
    if (EventManager::IsFrameEvent(name)) m_frameEventsHeard = true;
    NameState* entry = m_names.Find(name);
    if (!entry) entry = &m_names.Add(name);
    entry->listed = true;
    ListenerList& list = entry->listeners;
    if (auto same = EventManager::FindListener(list, name, handler, this)) return same;
    list.reserve(list.size() + 1);  // a chained record must not be dropped by a failing push
    // The listener keeps only a view of its name, so it gets the table's own key and not the
    // caller's string, which may be gone after the call.
    auto ls = EventManager::PopListener(m_names.KeyOf(*entry, name), handler, this, extendInfo);
    if (!ls) return nullptr;
    // The slot is the index the push below fills. During a dispatch that began with 2 own
    // listeners, a new one gets slot 2 or higher and is not run by it.
    ls->m_slot = static_cast<uint32_t>(list.size());
    list.push_back(ls);
    return ls;
}

// The module event travels as extendInfo and is compared in Invoke, not by the name lookup.
ListenerPtr EventDispatcher::AddModuleListener(std::string_view moduleEvent, const Handler& handler) {
    if (handler.kind() != HandlerKind::Module) return nullptr;
    return _AddEventListener(ModuleEvent::GLOBAL, handler, moduleEvent);
}

// The null entry and the hole count are in place before the listener goes back, because dropping
// its handler can run code that uses this list again. A caller looping over the list passes `tidy`
// as false, as tidying shifts entries.
void EventDispatcher::RemoveAt(NameState& entry, std::size_t index, bool tidy) {
    ListenerPtr ls = std::move(entry.listeners[index]);
    ++entry.holes;
    EventManager::BackListener(ls);
    if (tidy) Tidy(entry);
}

// With a dispatch of the name running, the holes wait for its end. Otherwise trailing holes go
// first and the rest only when over half: [null, a, null] becomes [null, a] and keeps its one
// hole.
void EventDispatcher::Tidy(NameState& entry) {
    if (entry.depth == 0) EventManager::Tidy(entry.listeners, entry.holes);
}

void EventDispatcher::RemoveListener(const EventListener& ls) {
    if (m_destroyed) return;
    NameState* entry = m_names.Find(ls.name);
    if (!entry) return;
    const ListenerList& list = entry->listeners;
    // The slot alone proves nothing for a listener no longer in the list, so the entry must also
    // be this very object.
    if (ls.m_slot < list.size() && list[ls.m_slot].get() == &ls) RemoveAt(*entry, ls.m_slot);
}

void EventDispatcher::_RemoveEventListener(std::string_view name, const Handler& handler) {
    if (m_destroyed || !handler) return;
    NameState* entry = m_names.Find(name);
    if (!entry) return;
    const ListenerList& list = entry->listeners;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->EqualsTo(handler)) {
            RemoveAt(*entry, i);
            return;
        }
    }
}

void EventDispatcher::RemoveTarget(const void* target) {
    if (!target || m_destroyed) return;
    m_names.ForEach([this, target](NameState& entry) {
        const ListenerList& list = entry.listeners;
        // A changed count shows that this list lost a listener; the others are not tidied.
        const int32_t holes = entry.holes;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && *list[i] && list[i]->handler().target() == target) RemoveAt(entry, i, false);
        if (entry.holes != holes) Tidy(entry);
    });
}

void EventDispatcher::DispatchEvent(std::string_view name, std::shared_ptr<Event_> e, bool pool) {
    bool taken = false;
    // Gives the event back on every way out, including the early return below and a throwing
    // handler. With no event passed and `pool` false, `taken` decides: it turns true once a
    // default event is borrowed.
    struct ReturnEvent {
        std::shared_ptr<Event_>& e;
        bool& taken;
        bool& pool;
        ~ReturnEvent() {
            if (e && (taken || pool)) Event_::Back(std::move(e));
        }
    } returner{e, taken, pool};
    if (m_destroyed) return;
    _DispatchEvent(name, taken, e);
}

// Adding a frame listener raises these flags and removing it does not lower them, so true may
// outlast the listener.
bool EventDispatcher::FrameEventsHeard() const {
    return m_frameEventsHeard || EventManager::FrameEventsHeardGlobally();
}

bool EventDispatcher::Listened(std::string_view name) const {
    if (m_destroyed) return false;
    // A running dispatch counts even with an empty list, so that a nested one still reaches the
    // depth check.
    if (const NameState* entry = m_names.empty() ? nullptr : m_names.Find(name))
        if (entry->depth > 0 || !entry->listeners.empty()) return true;
    const EventManager::GlobalListeners* globals = EventManager::GetGlobalListeners(name);
    return globals && !globals->list.empty();
}

void EventDispatcher::_DispatchEvent(std::string_view name, bool& taken, std::shared_ptr<Event_>& e) {
    // The common case, a name nobody listens to, touches no map that is empty.
    NameState* found = m_names.empty() ? nullptr : m_names.Find(name);
    const int32_t depth = found ? found->depth : 0;
    // The depth is the number of dispatches of this name already running: with a limit of three,
    // those that find 0, 1 or 2 run and one that finds 3 is dropped.
    if (depth >= EventManager::MAX_ALLOWED_QUEUE) {
        Logger::LogError(
            "EventDispatcher event [{0}] reached the max allowed event recursion queue size, this may cause stack overflow, ignored. Max allowed queue size: [{1}]",
            name, EventManager::MAX_ALLOWED_QUEUE);
        return;
    }
    // A handler that destroys us empties the list: the walk stops reading it then (see below).
    const ListenerList* own = found ? &found->listeners : nullptr;
    EventManager::GlobalListeners* globals = EventManager::GetGlobalListeners(name);
    ListenerList* global = globals ? &globals->list : nullptr;
    const int32_t s = own ? static_cast<int32_t>(own->size()) : 0;
    const int32_t g = global ? static_cast<int32_t>(global->size()) : 0;
    // Leaves before an entry is made or a default event is borrowed.
    if (s + g == 0) return;

    // A name heard only globally still needs an entry to count its depth.
    NameState& entry = found ? *found : m_names.Add(name);
    entry.depth = depth + 1;
    DispatchState state;
    // With 2 own and 3 global listeners s is 2 and t is 5, so i = 3 reads the global entry at 1.
    state.Set(s, g, s + g, 0);
    // While walkers is above zero, RemoveGlobalAt leaves its holes in place, so the indices of
    // this walk hold.
    if (g > 0) ++globals->walkers;
    ++m_dispatchCount;
    m_dispatching = true;

    // Restores the bookkeeping however the dispatch ends, so that a failing handler cannot
    // leave the depth of a name, the dispatch count or a walk of the global list behind.
    struct End {
        EventDispatcher* self;
        NameState* entry;                        // entry of m_names: stable until Destroy empties it
        EventManager::GlobalListeners* globals;  // when this dispatch walks them
        uint32_t life;
        ~End() {
            // Comes before the check for destruction, since the global walk has to end even when
            // this dispatcher was destroyed.
            if (globals) EventManager::EndWalk(*globals);
            if (self->m_destroyed || self->m_lives != life) return;  // the map was emptied by Destroy
            self->m_dispatchCount -= 1;
            self->m_dispatching = self->m_dispatchCount > 0;
            if (entry->depth > 0) entry->depth -= 1;
            // Only the outermost dispatch of the name gets here with depth 0, when no walk depends
            // on the positions any more.
            if (entry->depth == 0 && entry->holes > 0) EventManager::Compact(entry->listeners, entry->holes);
        }
    } end{this, &entry, g > 0 ? globals : nullptr, m_lives};

    if (!e) {
        e = Event_::defaultEvent();
        taken = true;
    }
    e->SetInfo(name, this, false, true);
    Event_& ev = *e;  // the caller's reference keeps it alive

    while (state.i < state.t) {
        EventListener* ls = nullptr;
        ListenerPtr hold;
        if (state.i < state.s && m_lives != end.life) {
            // Destroyed (and perhaps made anew) by a handler: every own listener this walk started with is gone.
            state.i = state.s;
            continue;
        }
        // Copied by index each time: the handler may add listeners, which can move the storage, or
        // remove this one, which takes the list's reference away.
        if (state.i < state.s) hold = (*own)[static_cast<std::size_t>(state.i)];
        else hold = (*global)[static_cast<std::size_t>(state.i - state.s)];
        ls = hold.get();
        if (ls && *ls && ls->Invoke(ev)) {
            // Cancelling ends the whole walk, global listeners included, but is looked at only
            // after a handler that ran.
            if (m_destroyed || m_lives != end.life || ev.cancle) break;
        }
        state.i += 1;
    }
}

bool EventDispatcher::DestroyDispatcher() {
    if (m_destroyed || !m_canBeDestroyed) return false;
    // Set before any listener is let go, so that adds and removals made by a dying callable return
    // at once and the lists do not change under the loop below.
    m_destroyed = true;
    // Tells a dispatch still on the stack that its entry and counts are no longer its own, even if
    // the dispatcher is in use again by then.
    ++m_lives;
    m_dispatching = false;
    m_pendingDestroy = false;
    m_dispatchCount = 0;
    // Has to precede Clear, which drops the keys that the listeners' names point into.
    m_names.ForEach([](NameState& entry) { EventManager::BackListeners(entry.listeners); });
    m_names.Clear();
    EventManager::RemoveTarget(this);
    EventManager::UnregisterDispatcher(this);
    return true;
}

}  // namespace core
