#pragma once
// A module: the single logic object of one game feature. It receives the feature's server
// messages through the handlers it declares (PacketHandlers.h), follows the game lifecycle
// through its hooks (in creation order) and tells the UI about changes through module
// events. ModuleOf<T> adds the one-instance rule and T's static instance.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/LogicObject.h"
#include "core/ModuleEvent.h"
#include "core/PacketHandlers.h"

namespace core {

// The module-event class of a module: its exact type and how to take one from its pool.
struct ModuleEventType {
    const std::type_info* type = &typeid(ModuleEvent);
    std::shared_ptr<ModuleEvent> (*pop)() = nullptr;
};

template <class M>
ModuleEventType ModuleEventTypeOf() {
    return {&typeid(ModuleEventOf<M>),
            [] { return std::static_pointer_cast<ModuleEvent>(Event_::Pop<ModuleEventOf<M>>()); }};
}

class Module : public LogicObject {
public:
    ModuleEventType eventType;

    virtual void OnGameStarted() {}
    virtual void OnGamePauseResum() {}
    virtual void OnGameDataReset() {}
    virtual void OnModuleCreated() {}
    virtual void OnWillEnterGame() {}
    virtual void OnEnterGame() {}
    virtual void DispatchModuleEvent(std::string_view e, std::any param1 = {}, std::any param2 = {},
                                     std::any param3 = {}, std::any param4 = {});
    virtual void DispatchModuleEvent(std::string_view e, std::shared_ptr<net::PacketObject> msg);

    // The module-event class of this module's own class.
    virtual ModuleEventType moduleEventType() const { return ModuleEventTypeOf<Module>(); }

    // Session side of the message handlers: a session module overrides these three.
    virtual bool isSession() const { return false; }
    virtual void RegisterPacketCallBack(Module& receiver, const PacketHandlerInfo& handler, int32_t priority) {
        static_cast<void>(receiver);
        static_cast<void>(handler);
        static_cast<void>(priority);
    }
    virtual void RemovePacketCallBacks(Module* receiver) { static_cast<void>(receiver); }

    template <class T>
    static std::shared_ptr<T> Create(std::string_view name) {
        PacketHandlerTable::EnsureDeclared<T>();
        return LogicObject::_Create<T>(name, false);
    }

    void OnInitialized() override;
    void OnDestroy() override;
    void PoolReset() override {
        eventType = {};
        LogicObject::PoolReset();
    }

protected:
    void CollectNetworkCallbacks();
};

template <class T>
class ModuleOf : public Module {
public:
    // The single instance of T: set by its construction, cleared by its destruction.
    static std::shared_ptr<T> instance() {
        if (!s_instance) return nullptr;
        return std::static_pointer_cast<T>(s_instance->weak_from_this().lock());
    }

    ModuleOf() {
        if (s_instance) throw std::runtime_error("Can not create " + ShortTypeName<T>() + " twice.");
        s_instance = this;
    }
    ~ModuleOf() override {
        if (s_instance == this) s_instance = nullptr;
    }
    ModuleEventType moduleEventType() const override { return ModuleEventTypeOf<T>(); }
    void OnInitialized() override {
        if (!s_instance) s_instance = this;  // a pooled instance taken again
        Module::OnInitialized();
    }

protected:
    void OnDestroy() override {
        Module::OnDestroy();
        if (s_instance == this) s_instance = nullptr;
    }

private:
    static inline ModuleOf* s_instance = nullptr;
};

// The live test of a module and its type name as the logs give it ("null" for none).
bool ModuleIsLive(const Module* module);
std::string ModuleTypeName(const Module* module);

}  // namespace core
