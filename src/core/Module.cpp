/*
 * Connects a module to the rest of the game. On initialisation it hands the packet handlers
 * declared for its class to the session and binds its lifecycle hooks; on destruction it takes
 * both away again. The handler tables are read once, during initialisation, so they must be filled
 * before that. Outgoing notifications are wrapped in an event of the module's own event class and
 * dispatched under one shared name.
 */
#include "core/Module.h"

#include <charconv>
#include <unordered_map>

#include "core/Game.h"
#include "core/ObjectManager.h"

namespace core {

bool ModuleIsLive(const Module* module) { return IsLive(module); }
std::string ModuleTypeName(const Module* module) {
    return module ? ShortTypeName(typeid(*module)) : std::string("null");
}

namespace {
std::unordered_map<TypeKey, std::vector<PacketHandlerInfo>>& HandlerTables() {
    // Never deleted, so the tables stay usable while other statics are destroyed at exit.
    static auto* tables = new std::unordered_map<TypeKey, std::vector<PacketHandlerInfo>>();
    return *tables;
}
}  // namespace

void PacketHandlerTable::Set(TypeKey key, std::vector<PacketHandlerInfo> handlers) {
    HandlerTables()[key] = std::move(handlers);
}

const std::vector<PacketHandlerInfo>* PacketHandlerTable::Of(TypeKey moduleClass) {
    auto it = HandlerTables().find(moduleClass);
    return it == HandlerTables().end() ? nullptr : &it->second;
}

// Takes the priority from the method name: _Packet_150Foo gives 150 - 100 = 50, _Packet20Foo gives
// -80, and a name without a number gives 0, just as 100 does. When the prefix is absent, priority
// is left untouched.
bool ParsePacketHandlerName(std::string_view method, int32_t& priority) {
    constexpr std::string_view prefix = "_Packet";
    if (method.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = method.substr(prefix.size());
    if (!rest.empty() && rest.front() == '_' && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9')
        rest.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0) {
        priority = 0;
        return true;
    }
    int32_t n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + digits, n);
    static_cast<void>(end);
    if (ec != std::errc{}) n = 0;  // a number that does not read counts as 0, as integer parsing gives
    priority = n - 100;
    return true;
}

void Module::OnInitialized() {
    eventType = moduleEventType();
    CollectNetworkCallbacks();
    Game::onGameStarted.Add(this, &Module::OnGameStarted);
    Game::onGamePauseResum.Add(this, &Module::OnGamePauseResum);
    Game::onGameDataReset.Add(this, &Module::OnGameDataReset);
    Game::onWillEnterGame.Add(this, &Module::OnWillEnterGame);
    Game::onEnterGame.Add(this, &Module::OnEnterGame);
    // Called last so that the hook finds the event type, packet handlers and lifecycle callbacks
    // in place.
    OnModuleCreated();
}

void Module::CollectNetworkCallbacks() {
    std::shared_ptr<Module> session = LogicObject::session();
    // A session module registers with itself while no live session exists. Other modules silently
    // register nothing in that case, so the session has to come first.
    Module* target = IsLive(session) ? session.get() : (isSession() ? this : nullptr);
    if (!target) return;
    const auto* handlers = PacketHandlerTable::Of(classKey());
    if (!handlers) return;
    for (const auto& h : *handlers) {
        int32_t priority = 0;
        if (!ParsePacketHandlerName(h.method, priority)) continue;
        target->RegisterPacketCallBack(*this, h, priority);
    }
}

void Module::OnDestroy() {
    if (auto session = LogicObject::session()) session->RemovePacketCallBacks(this);
    // Receiver and method must match those given to Add in OnInitialized, as the pair identifies
    // the binding.
    Game::onGameStarted.Remove(this, &Module::OnGameStarted);
    Game::onGamePauseResum.Remove(this, &Module::OnGamePauseResum);
    Game::onGameDataReset.Remove(this, &Module::OnGameDataReset);
    Game::onWillEnterGame.Remove(this, &Module::OnWillEnterGame);
    Game::onEnterGame.Remove(this, &Module::OnEnterGame);
}

void Module::DispatchModuleEvent(std::string_view e, std::any param1, std::any param2, std::any param3,
                                 std::any param4) {
    // Throws std::bad_weak_ptr unless a shared_ptr owns the module. The event then keeps the
    // module alive until it is reset.
    auto self = std::static_pointer_cast<Module>(shared_from_this());
    auto ev = ModuleEvent::Pop(self, e, nullptr);
    ev->SetParams(std::move(param1), std::move(param2), std::move(param3), std::move(param4));
    DispatchEvent(ModuleEvent::GLOBAL, ev, true);
}

void Module::DispatchModuleEvent(std::string_view e, std::shared_ptr<net::PacketObject> msg) {
    auto self = std::static_pointer_cast<Module>(shared_from_this());
    DispatchEvent(ModuleEvent::GLOBAL, ModuleEvent::Pop(self, e, std::move(msg)), true);
}

std::shared_ptr<ModuleEvent> ModuleEvent::Pop(const std::shared_ptr<Module>& module, std::string_view name,
                                              std::shared_ptr<net::PacketObject> msg) {
    // The cached eventType is empty before OnInitialized and after PoolReset, so the virtual is
    // asked then. The object's own class decides, not the pointer's, because listeners match the
    // exact event class.
    const ModuleEventType type =
        module ? (module->eventType.pop ? module->eventType : module->moduleEventType()) : ModuleEventTypeOf<Module>();
    auto e = type.pop();
    e->baseModule = module;
    e->msg = std::move(msg);
    e->moduleEvent.assign(name);
    return e;
}

}  // namespace core
