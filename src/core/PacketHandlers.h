#pragma once
// How a module makes its server-message handlers known: each module class lists the
// handlers it declares itself in a public static PacketHandlers(), keeping their names
// ("_Packet", "_Packet_999") from which the priority follows (N - 100, or 0 without a
// number; higher runs first):
//
//   static std::vector<core::PacketHandlerInfo> PacketHandlers() {
//       return {CORE_PACKET_HANDLER(Module_Player, _Packet_999),   // void _Packet_999(ScRoleInfo&)
//               CORE_PACKET_HANDLER(Module_Player, _Packet)};      // void _Packet(std::shared_ptr<ScSkillInfo>)
//   }
//
// The list is taken when the class is first created through Module::Create<T>. At
// initialisation the module hands each handler to the session, which checks the
// one-message-parameter rule and keys it by the message class.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/TypeKey.h"
#include "core/TypeName.h"

namespace core {

class Module;

struct PacketHandlerInfo {
    std::string method;                         // the handler's name
    int32_t paramCount = 0;                     // parameters the method takes
    const std::type_info* paramType = nullptr;  // the class of its one parameter, or none
    std::string paramTypeName;                  // short name of that class, or ""
    unsigned char key[2 * sizeof(void*)] = {};  // the method's identity
    // Calls the handler with a message whose dynamic class is exactly paramType, passed as
    // a pointer to the complete object (dynamic_cast<void*>) that shares its ownership.
    void (*invoke)(const PacketHandlerInfo&, Module& receiver, const std::shared_ptr<void>& message) = nullptr;

    bool SameMethod(const PacketHandlerInfo& o) const {
        return std::memcmp(key, o.key, sizeof key) == 0 && method == o.method;
    }
};

// "^_Packet(?:_?(\d+))?" at the start of the name: true for a handler; its priority is the
// number minus 100, or 0 without a number.
bool ParsePacketHandlerName(std::string_view method, int32_t& priority);

class PacketHandlerTable {
public:
    template <class M, class R, class Msg>
    static PacketHandlerInfo Handle(const char* name, R (M::*method)(Msg&)) {
        auto info = Make(name, method, 1, &typeid(Msg), ShortTypeName<Msg>());
        info.invoke = [](const PacketHandlerInfo& h, Module& m, const std::shared_ptr<void>& msg) {
            decltype(method) fn;
            std::memcpy(&fn, h.key, sizeof fn);
            (static_cast<M&>(m).*fn)(*static_cast<Msg*>(msg.get()));
        };
        return info;
    }
    template <class M, class R, class Msg>
    static PacketHandlerInfo Handle(const char* name, R (M::*method)(std::shared_ptr<Msg>)) {
        return HandleShared<M, Msg>(name, method);
    }
    template <class M, class R, class Msg>
    static PacketHandlerInfo Handle(const char* name, R (M::*method)(const std::shared_ptr<Msg>&)) {
        return HandleShared<M, Msg>(name, method);
    }
    // Any other shape is listed too, so that the session can refuse it with its warning.
    template <class M, class R, class... A>
    static PacketHandlerInfo Handle(const char* name, R (M::*method)(A...)) {
        const std::type_info* first = nullptr;
        std::string firstName;
        if constexpr (sizeof...(A) > 0) {
            using F = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            first = &typeid(F);
            firstName = ShortTypeName<F>();
        }
        return Make(name, method, static_cast<int32_t>(sizeof...(A)), first, firstName);
    }

    // Declares the handlers of the module class M (its own, not its bases').
    template <class M>
    static bool Declare(std::vector<PacketHandlerInfo> handlers) {
        Set(TypeKeyOf<M>(), std::move(handlers));
        return true;
    }
    // Declares T::PacketHandlers() once, when the class has one.
    template <class M>
    static void EnsureDeclared() {
        if constexpr (requires { M::PacketHandlers(); }) {
            static const bool done = Declare<M>(M::PacketHandlers());
            static_cast<void>(done);
        }
    }
    static const std::vector<PacketHandlerInfo>* Of(TypeKey moduleClass);

private:
    // Handlers that keep the message: they get a shared_ptr that shares its ownership.
    template <class M, class Msg, class Mp>
    static PacketHandlerInfo HandleShared(const char* name, Mp method) {
        auto info = Make(name, method, 1, &typeid(Msg), ShortTypeName<Msg>());
        info.invoke = [](const PacketHandlerInfo& h, Module& m, const std::shared_ptr<void>& msg) {
            Mp fn;
            std::memcpy(&fn, h.key, sizeof fn);
            (static_cast<M&>(m).*fn)(std::shared_ptr<Msg>(msg, static_cast<Msg*>(msg.get())));
        };
        return info;
    }
    template <class Mp>
    static PacketHandlerInfo Make(const char* name, Mp method, int32_t count, const std::type_info* type,
                                  std::string typeName) {
        static_assert(sizeof(Mp) <= sizeof(PacketHandlerInfo::key));
        PacketHandlerInfo info;
        info.method = name;
        info.paramCount = count;
        info.paramType = type;
        info.paramTypeName = std::move(typeName);
        std::memcpy(info.key, &method, sizeof method);
        return info;
    }
    static void Set(TypeKey key, std::vector<PacketHandlerInfo> handlers);
};

}  // namespace core

#define CORE_PACKET_HANDLER(Class, Method) ::core::PacketHandlerTable::Handle(#Method, &Class::Method)
