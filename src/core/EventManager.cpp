#include "core/EventManager.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/BlockMemory.h"
#include "core/Holes.h"
#include "core/Logger.h"
#include "core/TypeName.h"

namespace core {

namespace {

// The chains of listeners (own or global) of receivers that keep none themselves, found by the receiver in an
// open-addressing table: adding and removing a listener allocates nothing, and a receiver's entry is a few words
// beside the others, not a block of its own.
class ReceiverIndex {
public:
    struct Chain {
        const void* receiver = nullptr;  // none: a free slot
        ReceiverChain chain;
    };

    Chain* Find(const void* receiver) {
        if (m_used == 0) return nullptr;
        for (std::size_t i = Home(receiver);; i = (i + 1) & m_mask) {
            if (m_slots[i].receiver == receiver) return &m_slots[i];
            if (!m_slots[i].receiver) return nullptr;
        }
    }
    // The receiver's chain, made empty when it has none.
    Chain& Get(const void* receiver) {
        if (Chain* c = Find(receiver)) return *c;
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        std::size_t i = Home(receiver);
        while (m_slots[i].receiver) i = (i + 1) & m_mask;
        ++m_used;
        m_slots[i].receiver = receiver;
        return m_slots[i];
    }
    // Frees the chain's slot, moving later entries of its probe run back so that no search stops short.
    void Erase(Chain& chain) {
        std::size_t i = static_cast<std::size_t>(&chain - m_slots.data());
        for (std::size_t j = (i + 1) & m_mask; m_slots[j].receiver; j = (j + 1) & m_mask) {
            const std::size_t home = Home(m_slots[j].receiver);
            // Stays when its home lies cyclically in (i, j].
            if (i <= j ? (i < home && home <= j) : (i < home || home <= j)) continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = Chain{};
        --m_used;
    }

private:
    std::size_t Home(const void* receiver) const {
        uint64_t x = reinterpret_cast<std::uintptr_t>(receiver);
        x *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(x ^ (x >> 32)) & m_mask;
    }
    void Grow() {
        std::vector<Chain> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Chain{});
        m_mask = m_slots.size() - 1;
        for (const Chain& c : old) {
            if (!c.receiver) continue;
            std::size_t i = Home(c.receiver);
            while (m_slots[i].receiver) i = (i + 1) & m_mask;
            m_slots[i] = c;
        }
    }

    std::vector<Chain> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

struct Hub {
    std::size_t dispatchers = 0;  // registered ones; each dispatcher carries its own flag
    Pool<EventListener> listenerPool{1000, [] { return MakeBlockShared<EventListener>(); }};
    StringMap<std::unique_ptr<EventManager::GlobalListeners>> globals;
    bool frameEventsHeard = false;  // a global listener of a frame event was added since the last reset
    // Every listener whose handler has a receiver, own or global, by that receiver.
    ReceiverIndex byReceiver;
    // The listeners a receiver's removal works through, held until it ends; a removal inside a removal stacks its
    // own above them. The storage is kept for the next removal.
    std::vector<ListenerPtr> removing;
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

ChainedReceiver::~ChainedReceiver() {
    // Listeners left chained (on dispatchers not registered) must not reach into this memory once it is gone.
    for (EventListener* ls = m_receiverChain.head; ls;) {
        EventListener* next = ls->m_receiverNext;
        ls->m_indexed = false;
        ls->m_receiverPrev = ls->m_receiverNext = nullptr;
        ls = next;
    }
    m_receiverChain = {};
}

namespace {

// The chain a handler's listeners join: its target's own, or the index's entry for the target (also given in
// `indexed`); none when it has no target, or no entry yet.
ReceiverChain* FindChain(const Handler& handler, ReceiverIndex::Chain** indexed = nullptr) {
    if (ReceiverChain* own = handler.chain()) return own;
    if (!handler.target()) return nullptr;
    ReceiverIndex::Chain* entry = H().byReceiver.Find(handler.target());
    if (indexed) *indexed = entry;
    return entry ? &entry->chain : nullptr;
}

}  // namespace

void EventManager::IndexReceiver(EventListener& ls) {
    ReceiverChain* chain = ls.m_handler.chain();
    if (!chain) {
        const void* target = ls.m_handler.target();
        if (!target) return;
        chain = &H().byReceiver.Get(target).chain;
    }
    ls.m_receiverPrev = chain->tail;
    ls.m_receiverNext = nullptr;
    (chain->tail ? chain->tail->m_receiverNext : chain->head) = &ls;
    chain->tail = &ls;
    ls.m_indexed = true;
}

void EventManager::UnindexReceiver(EventListener& ls) {
    if (!ls.m_indexed) return;
    ls.m_indexed = false;
    EventListener* prev = std::exchange(ls.m_receiverPrev, nullptr);
    EventListener* next = std::exchange(ls.m_receiverNext, nullptr);
    if (prev && next) {  // the usual middle of a chain needs no lookup
        prev->m_receiverNext = next;
        next->m_receiverPrev = prev;
        return;
    }
    ReceiverIndex::Chain* indexed = nullptr;
    ReceiverChain* chain = FindChain(ls.m_handler, &indexed);
    if (!chain) return;
    (prev ? prev->m_receiverNext : chain->head) = next;
    (next ? next->m_receiverPrev : chain->tail) = prev;
    if (indexed && !chain->head) H().byReceiver.Erase(*indexed);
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
    if (list.empty()) return nullptr;
    if (handler.target()) {
        const ReceiverChain* chain = FindChain(handler);
        if (!chain) return nullptr;
        for (const EventListener* ls = chain->head; ls; ls = ls->m_receiverNext) {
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
    list.reserve(list.size() + 1);  // a chained record must not be dropped by a failing push
    auto ls = PopListener(it->first, handler, nullptr, extendInfo);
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

void EventManager::RemoveTargetOf(const void* target, ReceiverChain* own) {
    if (!target) return;
    auto& hub = H();
    auto* indexed = hub.byReceiver.Find(target);
    if (!indexed && (!own || !own->head)) return;
    // The list entry that holds a listener, or null when no list holds it.
    auto holder = [](const EventListener& ls) -> ListenerPtr {
        const ListenerList* list = nullptr;
        if (EventDispatcher* d = ls.sender) {
            if (const auto* entry = d->m_destroyed ? nullptr : d->m_names.Find(ls.name)) list = &entry->listeners;
        } else if (const GlobalListeners* g = GetGlobalListeners(ls.name)) {
            list = &g->list;
        }
        if (!list || ls.m_slot >= list->size() || (*list)[ls.m_slot].get() != &ls) return nullptr;
        return (*list)[ls.m_slot];
    };
    // Held first, then removed: letting go of a handler runs its callable's destructors, which may remove, add or
    // free listeners, so the removal works from records it holds and takes each only while it still belongs to
    // the receiver (a record taken back and handed out again meanwhile belongs to someone else).
    auto& removing = hub.removing;
    const std::size_t first = removing.size();
    auto hold = [&](const ReceiverChain& chain) {
        for (EventListener* ls = chain.head; ls; ls = ls->m_receiverNext) {
            // The receiver's own lists stay, and so do those of dispatchers not registered.
            if (EventDispatcher* d = ls->sender; d && (!d->m_registered || TargetOf(d) == target)) continue;
            if (ListenerPtr held = holder(*ls)) removing.push_back(std::move(held));
        }
    };
    if (own) hold(*own);
    if (indexed) hold(indexed->chain);  // this may move under the removals below: it is not read again
    for (std::size_t i = first; i < removing.size(); ++i) {
        EventListener& ls = *removing[i];
        // Still the receiver's: a record let go and handed out again meanwhile is in another chain.
        const bool same = ls.m_handler.chain() ? ls.m_handler.chain() == own : ls.m_handler.target() == target;
        if (!ls.m_indexed || !same) continue;
        if (EventDispatcher* d = ls.sender) d->RemoveListener(ls);
        else if (GlobalListeners* g = GetGlobalListeners(ls.name)) {
            const std::size_t slot = ls.m_slot;
            if (slot < g->list.size() && g->list[slot].get() == &ls) RemoveGlobalAt(*g, slot);
        }
    }
    removing.resize(first);
}

}  // namespace core
