#pragma once
// The class-wide hub of the event system: global listeners heard from every dispatcher after
// its own, the registry of live dispatchers, the listener pool and the linked states of
// running dispatches that cover global listeners.
#include <string_view>
#include <vector>

#include "core/EventDispatcher.h"

namespace core {

class EventManager {
public:
    static constexpr int32_t MAX_ALLOWED_QUEUE = 3;

    static void RegisterDispatcher(EventDispatcher* d);
    static void UnregisterDispatcher(EventDispatcher* d);
    static bool IsRegistered(const EventDispatcher* d);
    static std::size_t dispatcherCount();

    static ListenerPtr PopListener(std::string_view name, const Handler& handler, EventDispatcher* sender, std::string_view extendInfo);
    static void BackListener(const ListenerPtr& ls);
    static void BackListeners(const ListenerList& list);
    static Pool<EventListener>& listenerPool();

    static ListenerList* GetGlobalListeners(std::string_view name);
    static void AddLinkedState(std::string_view name, DispatchState* state);
    static void RemoveLinkedState(std::string_view name, DispatchState* state);

    static ListenerPtr AddEventListener(std::string_view name, const Handler& handler) { return _AddEventListener(name, handler, {}); }
    template <class O, class M>
    static ListenerPtr AddEventListener(std::string_view name, O* obj, M method) { return AddEventListener(name, Handler(obj, method)); }
    static ListenerPtr AddModuleListener(std::string_view moduleEvent, const Handler& handler);
    template <class O, class M>
    static ListenerPtr AddModuleListener(std::string_view moduleEvent, O* obj, M method) { return AddModuleListener(moduleEvent, Handler(obj, method)); }
    static void RemoveEventListener(std::string_view name, const Handler& handler) { _RemoveEventListener(name, handler); }
    static void RemoveModuleListener(const Handler& handler) { _RemoveEventListener(ModuleEvent::GLOBAL, handler); }
    // Removes that very record from the global list of its name.
    static void RemoveEventListener(const ListenerPtr& listener);
    // Every handler of the receiver, from every registered dispatcher and every global list.
    template <class T>
    static void RemoveEventListener(const T* receiver) { RemoveTarget(TargetOf(receiver)); }
    static void RemoveTarget(const void* target);

    static ListenerPtr _AddEventListener(std::string_view name, const Handler& handler, std::string_view extendInfo);
    static void _RemoveEventListener(std::string_view name, const Handler& handler);
};

}  // namespace core
