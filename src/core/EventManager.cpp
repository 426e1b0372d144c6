#include "core/EventManager.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/TypeName.h"

namespace core {

namespace {

struct Hub {
    // Registered dispatchers in registration order; removed ones leave a hole until the
    // next compaction, so that removal during a walk is safe and cheap.
    std::vector<EventDispatcher*> dispatchers;
    std::unordered_map<const EventDispatcher*, std::size_t> index;
    std::size_t holes = 0;
    Pool<EventListener> listenerPool{1000};
    StringMap<std::unique_ptr<ListenerList>> globals;
    StringMap<std::vector<DispatchState*>> linked;
    int walking = 0;

    void Compact() {
        if (walking > 0 || holes * 2 <= dispatchers.size()) return;
        std::size_t out = 0;
        for (auto* d : dispatchers) {
            if (!d) continue;
            index[d] = out;
            dispatchers[out++] = d;
        }
        dispatchers.resize(out);
        holes = 0;
    }
};

Hub& H() {
    static Hub* hub = new Hub();  // lives for the whole run, also during static destruction
    return *hub;
}

void AdjustLinked(std::string_view name, std::size_t index) {
    auto it = H().linked.find(name);
    if (it == H().linked.end()) return;
    for (auto* st : it->second) st->UpdateState(static_cast<int32_t>(index), true);
}

}  // namespace

void EventManager::RegisterDispatcher(EventDispatcher* d) {
    if (!d) return;
    auto& h = H();
    if (h.index.count(d)) return;
    h.index.emplace(d, h.dispatchers.size());
    h.dispatchers.push_back(d);
}

void EventManager::UnregisterDispatcher(EventDispatcher* d) {
    if (!d) return;
    auto& h = H();
    auto it = h.index.find(d);
    if (it == h.index.end()) return;
    h.dispatchers[it->second] = nullptr;
    h.index.erase(it);
    ++h.holes;
    h.Compact();
}

bool EventManager::IsRegistered(const EventDispatcher* d) { return H().index.count(d) != 0; }
std::size_t EventManager::dispatcherCount() { return H().index.size(); }
Pool<EventListener>& EventManager::listenerPool() { return H().listenerPool; }

ListenerPtr EventManager::PopListener(std::string_view name, const Handler& handler, EventDispatcher* sender, std::string_view extendInfo) {
    if (!handler) {
        Logger::LogException("EventManager::PopListener: Event handler can not be null. [event: {0}, handler: {1}, sender: {2}, extendInfo: {3}]", name,
                             "null", sender ? ShortTypeName(typeid(*sender)) : std::string("null"), extendInfo);
        return nullptr;
    }
    auto ls = H().listenerPool.Pop();
    ls->Set(name, handler, sender, extendInfo);
    return ls;
}

void EventManager::BackListener(const ListenerPtr& ls) {
    if (!ls) return;
    ls->Destroy();
    H().listenerPool.Back(ls);
}

void EventManager::BackListeners(const ListenerList& list) {
    for (const auto& ls : list) BackListener(ls);
}

ListenerList* EventManager::GetGlobalListeners(std::string_view name) {
    auto& g = H().globals;
    if (g.empty()) return nullptr;
    auto it = g.find(name);
    return it == g.end() ? nullptr : it->second.get();
}

void EventManager::AddLinkedState(std::string_view name, DispatchState* state) {
    auto& l = H().linked;
    auto it = l.find(name);
    if (it == l.end()) it = l.emplace(std::string(name), std::vector<DispatchState*>{}).first;
    it->second.push_back(state);
}

void EventManager::RemoveLinkedState(std::string_view name, DispatchState* state) {
    auto& l = H().linked;
    auto it = l.find(name);
    if (it == l.end() || it->second.empty()) return;
    auto& v = it->second;
    // The latest dispatch ends first; search from the back.
    for (auto r = v.rbegin(); r != v.rend(); ++r) {
        if (*r == state) {
            v.erase(std::next(r).base());
            return;
        }
    }
}

ListenerPtr EventManager::_AddEventListener(std::string_view name, const Handler& handler, std::string_view extendInfo) {
    auto& h = H();
    auto it = h.globals.find(name);
    if (it == h.globals.end()) it = h.globals.emplace(std::string(name), std::make_unique<ListenerList>()).first;
    ListenerList& list = *it->second;
    for (const auto& ls : list)
        if (*ls && ls->EqualsTo(handler)) return ls;
    auto ls = PopListener(name, handler, nullptr, extendInfo);
    if (!ls) return nullptr;
    list.push_back(ls);
    if (h.linked.find(name) == h.linked.end()) h.linked.emplace(std::string(name), std::vector<DispatchState*>{});
    return ls;
}

ListenerPtr EventManager::AddModuleListener(std::string_view moduleEvent, const Handler& handler) {
    if (handler.kind() != HandlerKind::Module) return nullptr;
    return _AddEventListener(ModuleEvent::GLOBAL, handler, moduleEvent);
}

void EventManager::_RemoveEventListener(std::string_view name, const Handler& handler) {
    if (!handler) return;
    ListenerList* list = GetGlobalListeners(name);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]->EqualsTo(handler)) {
            AdjustLinked(name, i);
            ListenerPtr ls = (*list)[i];
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            BackListener(ls);
            return;
        }
    }
}

void EventManager::RemoveEventListener(const ListenerPtr& listener) {
    if (!listener || !*listener) return;
    const std::string name = listener->name;
    ListenerList* list = GetGlobalListeners(name);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i] == listener) {
            AdjustLinked(name, i);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            BackListener(listener);
            return;
        }
    }
}

void EventManager::RemoveTarget(const void* target) {
    if (!target) return;
    auto& h = H();
    ++h.walking;
    for (std::size_t i = 0; i < h.dispatchers.size(); ++i) {
        EventDispatcher* d = h.dispatchers[i];
        if (!d || TargetOf(d) == target) continue;
        d->RemoveTarget(target);
    }
    --h.walking;
    h.Compact();
    for (auto& [name, listPtr] : h.globals) {
        ListenerList& list = *listPtr;
        for (std::size_t i = 0; i < list.size();) {
            if (*list[i] && list[i]->handler().target() == target) {
                AdjustLinked(name, i);
                ListenerPtr ls = list[i];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                BackListener(ls);
            } else {
                ++i;
            }
        }
    }
}

}  // namespace core
