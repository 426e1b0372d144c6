#pragma once
// The class-wide hub of the event system: global listeners heard from every dispatcher after
// its own, the registry of live dispatchers, the listener pool, and the chains of listeners
// of receivers that keep none themselves (so that a receiver's handlers leave every
// dispatcher without a search).
#include <string_view>
#include <vector>

#include "core/EventDispatcher.h"

namespace core {

class EventManager {
public:
    static constexpr int32_t MAX_ALLOWED_QUEUE = 3;

    // The global listeners of one name, with the holes removals left while dispatches walk them.
    struct GlobalListeners {
        ListenerList list;
        int32_t holes = 0;
        int32_t walkers = 0;  // running dispatches that cover this list
    };

    static void RegisterDispatcher(EventDispatcher* d);
    static void UnregisterDispatcher(EventDispatcher* d);
    static bool IsRegistered(const EventDispatcher* d);
    static std::size_t dispatcherCount();

    // `name` is the key of the list the listener goes to (EventListener::Set).
    static ListenerPtr PopListener(std::string_view name, const Handler& handler, EventDispatcher* sender,
                                   std::string_view extendInfo);
    static void BackListener(const ListenerPtr& ls);
    static void BackListeners(const ListenerList& list);
    static Pool<EventListener>& listenerPool();

    // None when no global listener of the name was ever added.
    static GlobalListeners* GetGlobalListeners(std::string_view name);
    // The names every logic object dispatches twice a frame. Until one of them is heard (by a global listener, or
    // by an own listener of the dispatcher), their dispatch is skipped without hashing the name.
    static bool IsFrameEvent(std::string_view name) { return name == "OnEnterFrame" || name == "OnQuitFrame"; }
    static bool FrameEventsHeardGlobally();
    // A dispatch ends its walk over a global list (it started one by raising `walkers`).
    static void EndWalk(GlobalListeners& list);

    static ListenerPtr AddEventListener(std::string_view name, const Handler& handler) {
        return _AddEventListener(name, handler, {});
    }
    template <class O, class M>
    static ListenerPtr AddEventListener(std::string_view name, O* obj, M method) {
        return AddEventListener(name, Handler(obj, method));
    }
    static ListenerPtr AddModuleListener(std::string_view moduleEvent, const Handler& handler);
    template <class O, class M>
    static ListenerPtr AddModuleListener(std::string_view moduleEvent, O* obj, M method) {
        return AddModuleListener(moduleEvent, Handler(obj, method));
    }
    static void RemoveEventListener(std::string_view name, const Handler& handler) {
        _RemoveEventListener(name, handler);
    }
    static void RemoveModuleListener(const Handler& handler) { _RemoveEventListener(ModuleEvent::GLOBAL, handler); }
    // Removes that very record from the global list of its name.
    static void RemoveEventListener(const ListenerPtr& listener);
    // Every handler of the receiver, from every registered dispatcher and every global list.
    template <class T>
    static void RemoveEventListener(const T* receiver) {
        RemoveTarget(receiver);
    }
    // The same. A dispatcher's handlers are chained in the dispatcher, so pass it as itself, not as an address alone.
    template <class T>
    static void RemoveTarget(const T* receiver) {
        RemoveTargetOf(TargetOf(receiver), ChainOf(receiver));
    }
    // The handlers of `target` found by its address, and those in `chain` (the chain it keeps, if any).
    static void RemoveTargetOf(const void* target, ReceiverChain* chain);
    // Every global listener and every idle listener dropped (the process reset; never during a dispatch).
    static void ResetGlobalListeners();

    static ListenerPtr _AddEventListener(std::string_view name, const Handler& handler, std::string_view extendInfo);
    static void _RemoveEventListener(std::string_view name, const Handler& handler);

    // The live listener of `list` (of that name, added to `sender` or global) whose handler
    // equals `handler`, found among its receiver's listeners rather than by walking the list.
    static ListenerPtr FindListener(const ListenerList& list, std::string_view name, const Handler& handler,
                                    const EventDispatcher* sender);
    // Drops the holes of a list, keeping its order and each listener's position.
    static void Compact(ListenerList& list, int32_t& holes);
    // Drops trailing holes, and all of them once they are half of the list.
    static void Tidy(ListenerList& list, int32_t& holes);

private:
    static void RemoveGlobalAt(GlobalListeners& g, std::size_t index);
    static void IndexReceiver(EventListener& ls);
    static void UnindexReceiver(EventListener& ls);
};

}  // namespace core
