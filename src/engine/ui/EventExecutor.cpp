/*
 * Routes a UI event to the components that implement its handler interface. Execute collects the
 * target's active handlers and calls them in turn, while ExecuteHierarchy climbs from an object to
 * its parents until one of them takes the event. The kind list macro generates the switches here,
 * so adding a kind to it extends checking, delivery and naming together. The current target is
 * shared static state, saved and restored around each call.
 */
#include "engine/ui/EventExecutor.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// One delivery step per kind: the pre-execute notification, then the handler's own method.
template <class Iface, class Data>
bool Deliver(Component& c, BaseEventData& data, EventInterfaceTypes kind, void (Iface::*method)(Data&)) {
    // Component and the handler interface are unrelated types, so only a dynamic_cast can cross
    // from one to the other. Both casts are checked before the hook runs, so a mismatch raises no
    // notification.
    auto* handler = dynamic_cast<Iface*>(&c);
    auto* typed = dynamic_cast<Data*>(&data);
    if (!handler || !typed) return false;
    if (EventExecutor::onPreExecute.listenerCount() > 0)
        EventExecutor::onPreExecute.Invoke(EventExecutor::m_currentTarget, kind);
    (handler->*method)(*typed);
    return true;
}

// Tests only whether the component implements the interface. It knows nothing of the event data,
// so CanHandle may be true where Execute, given data of the wrong type, returns false.
bool Handles(const Component& c, EventInterfaceTypes kind) {
    switch (kind) {
#define ENGINE_UI_EVENT_CASE(name, value, iface, method, data) \
    case EventInterfaceTypes::name: return dynamic_cast<const iface*>(&c) != nullptr;
        ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_CASE)
#undef ENGINE_UI_EVENT_CASE
        default: return false;
    }
}

bool DeliverKind(Component& c, BaseEventData& ev, EventInterfaceTypes kind) {
    switch (kind) {
#define ENGINE_UI_EVENT_CASE(name, value, iface, method, data) \
    case EventInterfaceTypes::name: return Deliver<iface, data>(c, ev, kind, &iface::method);
        ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_CASE)
#undef ENGINE_UI_EVENT_CASE
        default: return false;
    }
}

// Returns owning pointers in a separate list, so a handler may add or remove components, or drop
// the last other reference to one, without upsetting the loop in Execute.
std::vector<std::shared_ptr<Component>> ActiveHandlers(const GameObject& target, EventInterfaceTypes kind) {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& c : target.components())
        if (c && c->isActiveAndEnabled() && Handles(*c, kind)) out.push_back(c);
    return out;
}

}  // namespace

#define ENGINE_UI_EVENT_DESTRUCTOR(name, value, iface, method, data) iface::~iface() = default;
ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_DESTRUCTOR)
#undef ENGINE_UI_EVENT_DESTRUCTOR

const char* EventInterfaceTypesName(EventInterfaceTypes kind) {
    switch (kind) {
#define ENGINE_UI_EVENT_CASE(name, value, iface, method, data) \
    case EventInterfaceTypes::name: return #name;
        ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_CASE)
#undef ENGINE_UI_EVENT_CASE
        default: return "Default";
    }
}

bool EventExecutor::Execute(const std::shared_ptr<GameObject>& target, BaseEventData& data, EventInterfaceTypes kind) {
    if (!Live(target)) return false;
    const auto handlers = ActiveHandlers(*target, kind);
    bool any = false;
    for (const auto& h : handlers) {
        // A handler earlier in the list may have switched this one off.
        if (!h->isActiveAndEnabled()) continue;
        auto saved = m_currentTarget;
        m_currentTarget = target;
        try {
            // DeliverKind stands left of the || on purpose: the other way round, the first success
            // would short-circuit and the remaining handlers would get nothing.
            any = DeliverKind(*h, data, kind) || any;
        } catch (const std::exception& e) {
            // An exception ends only this handler's turn. It does not count as taken, so if no
            // other handler succeeds, Execute returns false and ExecuteHierarchy goes on to the
            // parent.
            Console::Error(std::string("Exception in a UI event handler of '") + target->name() + "': " + e.what());
        } catch (...) {
            Console::Error("Exception in a UI event handler of '" + target->name() + "'");
        }
        // Reached after a caught exception too, so a nested Execute always gives the outer one its
        // target back.
        m_currentTarget = std::move(saved);
    }
    return any;
}

std::shared_ptr<GameObject> EventExecutor::GetEventHandler(const std::shared_ptr<GameObject>& root,
                                                           EventInterfaceTypes kind) {
    // The search starts at root itself and only asks; nothing is delivered and no hook runs.
    for (auto node = root; node; node = node->parent())
        if (CanHandle(node, kind)) return node;
    return nullptr;
}

bool EventExecutor::CanHandle(const std::shared_ptr<GameObject>& target, EventInterfaceTypes kind) {
    return Live(target) && !ActiveHandlers(*target, kind).empty();
}

std::shared_ptr<GameObject> EventExecutor::ExecuteHierarchy(const std::shared_ptr<GameObject>& root,
                                                            BaseEventData& data, EventInterfaceTypes kind) {
    for (auto node = root; node; node = node->parent())
        if (Execute(node, data, kind)) return node;
    return nullptr;
}

EventTrigger::Entry& EventTrigger::Trigger(EventInterfaceTypes kind) {
    const auto i = static_cast<int32_t>(kind);
    // Slots 1 to 17 belong to the kinds; Default and any out-of-range value share slot 0, so 18
    // yields entries_[0]. A new kind needs this bound and the array size raised together.
    return entries_[i >= 0 && i <= 17 ? i : 0];
}

}  // namespace engine
