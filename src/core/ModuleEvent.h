#pragma once
// A pooled module notification. Every module event travels under the one event name
// "GLOBAL_MODULE_EVENT" as a ModuleEventOf<M> of the sending module's own class M, with the
// module-event name ("EventPaySuccess") inside; module listeners match the exact class.
#include <memory>
#include <string>

#include "core/Event.h"

namespace net {
class PacketObject;
}

namespace core {

class Module;
template <class M>
class ModuleEventOf;

class ModuleEvent : public Event_ {
public:
    static constexpr const char* GLOBAL = "GLOBAL_MODULE_EVENT";

    std::shared_ptr<Module> baseModule;
    std::shared_ptr<net::PacketObject> msg;
    std::string moduleEvent;

    void Reset() override {
        baseModule.reset();
        msg.reset();
        moduleEvent.clear();
        Event_::Reset();
    }

    // An event of the module's own event class, from that class's pool.
    static std::shared_ptr<ModuleEvent> Pop(const std::shared_ptr<Module>& module, std::string_view name,
                                            std::shared_ptr<net::PacketObject> msg = nullptr);
    template <class M>
    static std::shared_ptr<ModuleEventOf<M>> Pop(const std::shared_ptr<M>& module, std::string_view name,
                                                 std::shared_ptr<net::PacketObject> msg = nullptr);
};

template <class M>
class ModuleEventOf : public ModuleEvent {
public:
    // baseModule as an M, or null when it is not one.
    std::shared_ptr<M> module() const { return std::dynamic_pointer_cast<M>(baseModule); }
};

template <class M>
std::shared_ptr<ModuleEventOf<M>> ModuleEvent::Pop(const std::shared_ptr<M>& module, std::string_view name,
                                                   std::shared_ptr<net::PacketObject> msg) {
    auto e = Event_::Pop<ModuleEventOf<M>>();
    e->baseModule = module;
    e->msg = std::move(msg);
    e->moduleEvent.assign(name);
    return e;
}

}  // namespace core
