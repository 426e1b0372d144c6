#pragma once
// Module-event handlers of windows and sub-windows. A class lists the `_ME` methods it declares itself (one per
// module, each taking that module's ModuleEventOf<M>) in a public static ModuleHandlers(), beside the methods:
//
//   void _ME(core::ModuleEventOf<features::Module_Loading>& e);
//   static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_DefaultLoading, features::Module_Loading)}; }
//
// The list is taken when the class is registered (RegisterWindow<T>, CreateSubWindow<T>); entries of a base class
// (an inherited ModuleHandlers) do not count for a derived class, which gets only the handlers it lists itself.
// Opening a window subscribes them to "GLOBAL_MODULE_EVENT": each is called for events of exactly its module class.
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Handler.h"
#include "core/LogicObject.h"
#include "core/ModuleEvent.h"
#include "core/TypeKey.h"
#include "core/TypeName.h"

namespace ui {

struct ModuleHandlerInfo {
    std::string method;
    int32_t paramCount = 0;
    std::string paramTypeName;              // the first parameter's class, "" without one
    const std::type_info* owner = nullptr;  // the class that declares the method
    // The handler bound to the object; empty for an invalid signature.
    std::function<core::Handler(core::LogicObject&)> bind;
    bool valid() const { return static_cast<bool>(bind); }
};

template <class T>
struct IsModuleEventOf : std::false_type {};
template <class M>
struct IsModuleEventOf<core::ModuleEventOf<M>> : std::true_type {};

class ModuleHandlerTable {
public:
    // Any member method; only the one-parameter ModuleEventOf<M>& shape is valid.
    template <class C, class R, class... A>
    static ModuleHandlerInfo Handle(const char* name, R (C::*method)(A...)) {
        ModuleHandlerInfo info;
        info.method = name;
        info.owner = &typeid(C);
        info.paramCount = static_cast<int32_t>(sizeof...(A));
        if constexpr (sizeof...(A) > 0) {
            using First = std::tuple_element_t<0, std::tuple<A...>>;
            using F = std::remove_cvref_t<First>;
            info.paramTypeName = core::ShortTypeName<F>();
            if constexpr (sizeof...(A) == 1 && IsModuleEventOf<F>::value && std::is_lvalue_reference_v<First> &&
                          !std::is_const_v<std::remove_reference_t<First>>) {
                info.bind = [method](core::LogicObject& obj) { return Bind<C, F>(obj, method); };
            }
        }
        return info;
    }
    // The `_ME` of class C for module M (picks the overload).
    template <class C, class M>
    static ModuleHandlerInfo HandleModule(void (C::*method)(core::ModuleEventOf<M>&)) {
        return Handle("_ME", method);
    }

    template <class T>
    static void EnsureDeclared() {
        if constexpr (requires { T::ModuleHandlers(); }) {
            static const bool done = [] {
                std::vector<ModuleHandlerInfo> own;
                for (auto& h : T::ModuleHandlers())
                    if (h.owner && *h.owner == typeid(T)) own.push_back(std::move(h));
                Set(core::TypeKeyOf<T>(), std::move(own));
                return true;
            }();
            static_cast<void>(done);
        }
    }
    // The handlers the class declares itself; none when it lists none.
    static const std::vector<ModuleHandlerInfo>* Of(core::TypeKey cls);

private:
    // One identity per (class, module): a class has one `_ME` per module.
    template <class C, class E>
    static const void* KeyOf() {
        static const char key = 0;
        return &key;
    }
    // A handler that throws is logged with the object and the event; the other listeners still run.
    template <class C, class E, class Mp>
    static core::Handler Bind(core::LogicObject& obj, Mp method) {
        auto* self = dynamic_cast<C*>(&obj);
        if (!self) return {};
        return core::Handler::BindEvent<E>(
            core::TargetOf(self), KeyOf<C, E>(),
            [self, method](E& e) {
                try {
                    (self->*method)(e);
                } catch (...) {
                    LogHandlerFailure(*self, e);
                }
            },
            "_ME");
    }
    static void LogHandlerFailure(const core::LogicObject& obj, const core::ModuleEvent& e);
    static void Set(core::TypeKey cls, std::vector<ModuleHandlerInfo> handlers);
};

// Subscribes (revert false) or unsubscribes (revert true) the `_ME` handlers of the object's own class; an invalid
// one is logged and skipped.
void CollectModuleCallbacks(core::LogicObject& obj, bool revert);

}  // namespace ui

#define UI_ME(Class, Module) ::ui::ModuleHandlerTable::HandleModule<Class, Module>(&Class::_ME)
