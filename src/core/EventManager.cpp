#include "core/EventManager.h"

#include <unordered_map>

#include "core/Holes.h"
#include "core/Logger.h"
#include "core/TypeName.h"

namespace core {

namespace {

constexpr std::size_t kSpareEntries = 64;

struct Hub {
    Hub() { spareEntries.reserve(kSpareEntries); }
    std::size_t dispatchers = 0;  // registered ones; each dispatcher carries its own flag
    Pool<EventListener> listenerPool{1000};
    StringMap<std::unique_ptr<EventManager::GlobalListeners>> globals;
    bool frameEventsHeard = false;  // a global listener of a frame event was added since the last reset
    // Every listener whose handler has a receiver, own or global, by that receiver.
    using ByReceiver = std::unordered_map<const void*, std::vector<EventListener*>>;
    ByReceiver byReceiver;
    // Entries of receivers that lost their last listener, kept (empty) for the next receiver: a buff that comes and
    // goes with every hit costs the index no allocation.
    std::vector<ByReceiver::node_type> spareEntries;
};

Hub& H() {
    static Hub* hub = new Hub();  // lives for the whole run, also during static destruction
    return *hub;
}

}  // namespace

void EventManager::RegisterDispatcher(EventDispatcher* d) {
    if (!d || d->m_registered) return;
    d->m_registered = true;
    ++H().dispatchers;
}

void EventManager::UnregisterDispatcher(EventDispatcher* d) {
    if (!d || !d->m_registered) return;
    d->m_registered = false;
    --H().dispatchers;
}

bool EventManager::IsRegistered(const EventDispatcher* d) { return d && d->m_registered; }
std::size_t EventManager::dispatcherCount() { return H().dispatchers; }

void EventManager::ResetGlobalListeners() {
    auto& h = H();
    // Each goes back the usual way, so that the receiver index keeps no pointer to it.
    for (auto& [name, g] : h.globals)
        for (auto& ls : g->list)
            if (ls) BackListener(ls);
    h.globals.clear();
    h.frameEventsHeard = false;
    h.listenerPool.Clear();
}
Pool<EventListener>& EventManager::listenerPool() { return H().listenerPool; }

void EventManager::IndexReceiver(EventListener& ls) {
    const void* target = ls.m_handler.target();
    if (!target) return;
    auto& hub = H();
    auto it = hub.byReceiver.find(target);
    if (it == hub.byReceiver.end() && !hub.spareEntries.empty()) {
        auto entry = std::move(hub.spareEntries.back());
        hub.spareEntries.pop_back();
        entry.key() = target;
        it = hub.byReceiver.insert(std::move(entry)).position;
    }
    auto& list = it != hub.byReceiver.end() ? it->second : hub.byReceiver[target];
    ls.m_receiverSlot = static_cast<uint32_t>(list.size());
    list.push_back(&ls);
}

void EventManager::UnindexReceiver(EventListener& ls) {
    if (ls.m_receiverSlot == EventListener::kNoSlot) return;
    auto& index = H().byReceiver;
    auto it = index.find(ls.m_handler.target());
    if (it != index.end()) {
        auto& list = it->second;
        const uint32_t slot = ls.m_receiverSlot;
        if (slot < list.size() && list[slot] == &ls) {
            list[slot] = list.back();
            list[slot]->m_receiverSlot = slot;
            list.pop_back();
            if (list.empty()) {
                if (H().spareEntries.size() < kSpareEntries) H().spareEntries.push_back(index.extract(it));
                else index.erase(it);
            }
        }
    }
    ls.m_receiverSlot = EventListener::kNoSlot;
}

ListenerPtr EventManager::PopListener(std::string_view name, const Handler& handler, EventDispatcher* sender,
                                      std::string_view extendInfo) {
    if (!handler) {
        Logger::LogException(
            "EventManager::PopListener: Event handler can not be null. [event: {0}, handler: {1}, sender: {2}, extendInfo: {3}]",
            name, "null", sender ? ShortTypeName(typeid(*sender)) : std::string("null"), extendInfo);
        return nullptr;
    }
    auto ls = H().listenerPool.Pop();
    ls->Set(name, handler, sender, extendInfo);
    IndexReceiver(*ls);
    return ls;
}

void EventManager::BackListener(const ListenerPtr& ls) {
    if (!ls) return;
    UnindexReceiver(*ls);
    ls->Destroy();
    H().listenerPool.Back(ls);
}

void EventManager::BackListeners(const ListenerList& list) {
    for (const auto& ls : list) BackListener(ls);
}

ListenerPtr EventManager::FindListener(const ListenerList& list, std::string_view name, const Handler& handler,
                                       const EventDispatcher* sender) {
    if (const void* target = handler.target()) {
        auto& index = H().byReceiver;
        auto it = index.find(target);
        if (it == index.end()) return nullptr;
        for (const EventListener* ls : it->second) {
            if (ls->sender != sender || !*ls || !ls->EqualsTo(handler) || ls->name != name) continue;
            if (ls->m_slot < list.size() && list[ls->m_slot].get() == ls) return list[ls->m_slot];
        }
        return nullptr;
    }
    for (const auto& ls : list)
        if (ls && *ls && ls->EqualsTo(handler)) return ls;
    return nullptr;
}

void EventManager::Compact(ListenerList& list, int32_t& holes) {
    DropHoles(list, [](EventListener& ls, std::size_t at) { ls.m_slot = static_cast<uint32_t>(at); });
    holes = 0;
}

void EventManager::Tidy(ListenerList& list, int32_t& holes) {
    while (holes > 0 && !list.empty() && !list.back()) {
        list.pop_back();
        --holes;
    }
    if (holes > 0 && static_cast<std::size_t>(holes) * 2 > list.size()) Compact(list, holes);
}

EventManager::GlobalListeners* EventManager::GetGlobalListeners(std::string_view name) {
    auto& g = H().globals;
    if (g.empty()) return nullptr;
    auto it = g.find(name);
    return it == g.end() ? nullptr : it->second.get();
}

void EventManager::EndWalk(GlobalListeners& g) {
    if (g.walkers > 0) --g.walkers;
    if (g.walkers == 0 && g.holes > 0) Compact(g.list, g.holes);
}

void EventManager::RemoveGlobalAt(GlobalListeners& g, std::size_t index) {
    ListenerPtr ls = std::move(g.list[index]);
    ++g.holes;
    BackListener(ls);
    if (g.walkers == 0) Tidy(g.list, g.holes);
}

bool EventManager::FrameEventsHeardGlobally() { return H().frameEventsHeard; }

ListenerPtr EventManager::_AddEventListener(std::string_view name, const Handler& handler,
                                            std::string_view extendInfo) {
    auto& h = H();
    if (IsFrameEvent(name)) h.frameEventsHeard = true;
    auto it = h.globals.find(name);
    if (it == h.globals.end()) it = h.globals.emplace(std::string(name), std::make_unique<GlobalListeners>()).first;
    ListenerList& list = it->second->list;
    if (auto same = FindListener(list, name, handler, nullptr)) return same;
    auto ls = PopListener(name, handler, nullptr, extendInfo);
    if (!ls) return nullptr;
    ls->m_slot = static_cast<uint32_t>(list.size());
    list.push_back(ls);
    return ls;
}

ListenerPtr EventManager::AddModuleListener(std::string_view moduleEvent, const Handler& handler) {
    if (handler.kind() != HandlerKind::Module) return nullptr;
    return _AddEventListener(ModuleEvent::GLOBAL, handler, moduleEvent);
}

void EventManager::_RemoveEventListener(std::string_view name, const Handler& handler) {
    if (!handler) return;
    GlobalListeners* g = GetGlobalListeners(name);
    if (!g) return;
    for (std::size_t i = 0; i < g->list.size(); ++i) {
        if (g->list[i] && g->list[i]->EqualsTo(handler)) {
            RemoveGlobalAt(*g, i);
            return;
        }
    }
}

void EventManager::RemoveEventListener(const ListenerPtr& listener) {
    if (!listener || !*listener || listener->sender) return;
    GlobalListeners* g = GetGlobalListeners(listener->name);
    const std::size_t slot = listener->m_slot;
    if (g && slot < g->list.size() && g->list[slot] == listener) RemoveGlobalAt(*g, slot);
}

void EventManager::RemoveTarget(const void* target) {
    if (!target) return;
    auto& index = H().byReceiver;
    auto it = index.find(target);
    if (it == index.end()) return;
    // Taken out whole: the removals below find their listeners already unindexed.
    std::vector<EventListener*> listeners = std::move(it->second);
    index.erase(it);
    std::size_t kept = 0;
    for (EventListener* ls : listeners) {
        ls->m_receiverSlot = EventListener::kNoSlot;
        if (EventDispatcher* d = ls->sender) {
            // The receiver's own lists stay, and so do those of dispatchers not registered.
            if (!d->m_registered || TargetOf(d) == target) {
                listeners[kept++] = ls;
                continue;
            }
            d->RemoveListener(*ls);
        } else if (GlobalListeners* g = GetGlobalListeners(ls->name)) {
            const std::size_t slot = ls->m_slot;
            if (slot < g->list.size() && g->list[slot].get() == ls) RemoveGlobalAt(*g, slot);
        }
    }
    if (kept == 0) return;
    listeners.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) listeners[i]->m_receiverSlot = static_cast<uint32_t>(i);
    index.emplace(target, std::move(listeners));
}

}  // namespace core
