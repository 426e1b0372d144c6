/*
 * Runs the module system end to end: registration, start, packet delivery, module events, name
 * lookup and shutdown. The fixture registers a session and two modules before each test, and
 * starting the game creates them and hands the packet handlers to the session. Messages then go
 * from the session through its callback table to the shop's handlers, in priority order. Hooks and
 * handlers append to one shared trace, so the tests compare the order of calls as well as their
 * effects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Module.h"
#include "core/PacketCallbackTable.h"
#include "core/Root.h"

namespace {

using core::Game;
using core::Module;
using core::ModuleEventOf;

// Global because the game creates the modules from their registered types, leaving no place to
// pass in a per-test vector. It outlives a test, so the fixture clears it.
std::vector<std::string> g_trace;

// Messages of a stand-in catalogue.
struct ScShopBuy {
    int item = 0;
};
struct ScOther {};

// A session that keys the callbacks it is given by message class, as the real one keys
// them by message ID, and sorts them at game start.
class FakeSession : public Module {
public:
    core::PacketCallbackTable table;
    bool isSession() const override { return true; }
    void RegisterPacketCallBack(Module& receiver, const core::PacketHandlerInfo& h, int32_t priority) override {
        // A handler must take exactly the message. Others are logged and dropped here, so they
        // never reach the table and cannot be dispatched.
        if (h.paramCount != 1) {
            core::Logger::LogWarning(
                "Session::RegisterPacketCallBack: PacketCallBack method has invalid parameters: [module: {0}, method: {1}, paramCount: {2}, paramType: {3}]",
                receiver.name, h.method, h.paramCount, h.paramTypeName);
            return;
        }
        table.Add(IdOf(*h.paramType), receiver, h, priority);
    }
    void RemovePacketCallBacks(Module* receiver) override { table.RemoveReceiver(receiver); }
    void OnGameStarted() override {
        // Handlers arrive in registration order; until this sort runs, dispatch would not follow
        // their priorities.
        table.SortByPriority();
        g_trace.push_back("session started");
    }
    template <class M>
    void Deliver(std::shared_ptr<M> msg) {
        // The aliasing constructor erases the type but still shares ownership with msg, so a
        // handler that takes a shared_ptr can keep the message alive.
        table.Dispatch(IdOf(typeid(M)), std::shared_ptr<void>(msg, msg.get()));
    }
    // The numbers only have to agree between registration and delivery. Every class other than the
    // two test messages maps to 0.
    static int32_t IdOf(const std::type_info& t) { return t == typeid(ScShopBuy) ? 1 : t == typeid(ScOther) ? 2 : 0; }
};

// Its handlers cover the accepted shapes, a message by reference or by shared_ptr, along with
// names with and without a priority. Two entries must not be called: one has a second parameter,
// the other lacks the _Packet prefix.
class Module_Shop : public core::ModuleOf<Module_Shop> {
public:
    static std::vector<core::PacketHandlerInfo> PacketHandlers() {
        return {CORE_PACKET_HANDLER(Module_Shop, _Packet),    CORE_PACKET_HANDLER(Module_Shop, _Packet_999),
                CORE_PACKET_HANDLER(Module_Shop, _Packet50),  CORE_PACKET_HANDLER(Module_Shop, _PacketLetters),
                CORE_PACKET_HANDLER(Module_Shop, _PacketTwo), CORE_PACKET_HANDLER(Module_Shop, NotAHandler)};
    }
    void OnGameStarted() override { g_trace.push_back("shop started"); }

private:
    void _Packet(ScShopBuy&) { g_trace.push_back("0"); }
    // The number in the name minus 100 is the priority: 999 gives 899, and 50 gives -50.
    void _Packet_999(std::shared_ptr<ScShopBuy> m) { g_trace.push_back("899:" + std::to_string(m->item)); }
    void _Packet50(ScShopBuy&) { g_trace.push_back("-50"); }
    void _PacketLetters(const std::shared_ptr<ScOther>&) { g_trace.push_back("letters"); }
    void _PacketTwo(ScShopBuy&, int) {}
    void NotAHandler(ScShopBuy&) { g_trace.push_back("not"); }
};

class Module_Equip : public core::ModuleOf<Module_Equip> {
public:
    void OnGameStarted() override { g_trace.push_back("equip started"); }
};

// A window-like listener of module events.
struct Listener {
    std::vector<std::string> got;
    // The parameter type selects the module class whose events arrive here, so one listener method
    // serves one class.
    void OnShop(ModuleEventOf<Module_Shop>& e) { got.push_back("shop:" + e.moduleEvent); }
};

class ModuleTest : public CoreTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and all types are registered before Game::Initialize
        // runs.
        CoreTest::SetUp();
        g_trace.clear();
        Game::RegisterModule<FakeSession>("session");
        Game::RegisterModule<Module_Equip>("module_equip");
        Game::RegisterModule<Module_Shop>("module_shop");
        Game::Initialize();
    }
};

TEST_F(ModuleTest, CreationOrderHandlersAndLifecycle) {
    Game::Start();
    auto shop = core::ModuleOf<Module_Shop>::instance();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop, core::LogicObject::GetModule(static_cast<int>(core::ModuleSlot::moduleShop)));
    EXPECT_EQ(shop->name, "module_shop");
    auto session = std::static_pointer_cast<FakeSession>(core::LogicObject::session());
    EXPECT_EQ(session->id(), 1);  // created and initialised first
    // Lifecycle hooks in creation order: session, equip (before shop in the table), shop.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"session started", "equip started", "shop started"}));
    // The two-parameter handler was turned away during Start, with this warning as the only sign.
    EXPECT_TRUE(Logged("method: _PacketTwo, paramCount: 2, paramType: ScShopBuy]"));

    g_trace.clear();
    auto msg = std::make_shared<ScShopBuy>();
    msg->item = 7;
    session->Deliver(msg);
    // _Packet is declared first but runs second: the order is by falling priority, 899, 0, -50.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"899:7", "0", "-50"}));
    g_trace.clear();
    session->Deliver(std::make_shared<ScOther>());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"letters"}));

    // A second start creates nothing twice and runs no lifecycle hook again.
    g_trace.clear();
    Game::Start();
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(core::ObjectManager::GetAll<Module>().size(), 3u);
    // This check has to come first: the try block below passes silently if nothing is thrown, and
    // serves only to compare the text.
    EXPECT_THROW(Module::Create<Module_Shop>("again"), std::runtime_error);
    try {
        Module::Create<Module_Shop>("again");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not create Module_Shop twice.");
    }
    EXPECT_EQ(core::ModuleOf<Module_Shop>::instance(), shop);

    // The same module and method once only; a destroyed module's callbacks go.
    EXPECT_FALSE(session->table.Add(1, *shop, (*core::PacketHandlerTable::Of(shop->classKey()))[0], 0));
    // Six handlers were declared; the two-parameter one and the one without the prefix are not
    // among these four.
    EXPECT_EQ(session->table.size(), 4u);
    shop->Destroy();
    EXPECT_EQ(session->table.size(), 0u);
    EXPECT_EQ(core::ModuleOf<Module_Shop>::instance(), nullptr);
}

TEST_F(ModuleTest, PriorityFromHandlerNames) {
    const struct {
        const char* name;
        bool handler;
        int32_t priority;
    } cases[] = {{"_Packet", true, 0},      {"_Packet_999", true, 899}, {"_Packet999", true, 899},
                 {"_Packet_50", true, -50}, {"_PacketAbc", true, 0},    {"_Packet_abc", true, 0},
                 {"OnPacket", false, 0},    {"_packet", false, 0}};
    for (const auto& c : cases) {
        // Starts at -1 so that a name without a number is seen to write 0 rather than leave the
        // value alone.
        int32_t p = -1;
        EXPECT_EQ(core::ParsePacketHandlerName(c.name, p), c.handler) << c.name;
        if (c.handler) {
            EXPECT_EQ(p, c.priority) << c.name;
        }
    }
}

TEST_F(ModuleTest, ModuleListenersMatchExactClassAndName) {
    Game::Start();
    auto shop = core::ModuleOf<Module_Shop>::instance();
    auto equip = core::ModuleOf<Module_Equip>::instance();
    Listener all, paid;
    // GLOBAL matches every event name, but the listener's parameter type still limits it to the
    // shop's events.
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, &all, &Listener::OnShop);
    core::EventManager::AddModuleListener("EventPaySuccess", &paid, &Listener::OnShop);
    // The same receiver and method are already registered, so the existing entry comes back with
    // its first event name and "Other" is not added.
    EXPECT_EQ(core::EventManager::AddModuleListener("Other", &paid, &Listener::OnShop)->extendInfo, "EventPaySuccess");
    shop->DispatchModuleEvent("EventPaySuccess");
    shop->DispatchModuleEvent("EventPayFailed", 3);
    // Same event name but another module class, so neither listener may record it.
    equip->DispatchModuleEvent("EventPaySuccess");
    EXPECT_EQ(all.got, (std::vector<std::string>{"shop:EventPaySuccess", "shop:EventPayFailed"}));
    EXPECT_EQ(paid.got, (std::vector<std::string>{"shop:EventPaySuccess"}));

    // The module is passed as its base type, yet the event must get the class that belongs to the
    // module's real type.
    auto e = core::ModuleEvent::Pop(std::static_pointer_cast<Module>(equip), "x");
    EXPECT_EQ(std::static_pointer_cast<ModuleEventOf<Module_Shop>>(std::shared_ptr<core::ModuleEvent>()), nullptr);
    const core::ModuleEvent& popped = *e;
    EXPECT_EQ(typeid(popped), typeid(ModuleEventOf<Module_Equip>));
    core::Event_::Back(e);
    auto wrong = core::Event_::Pop<ModuleEventOf<Module_Shop>>();
    // An equip module inside a shop event: module() must yield null rather than a wrongly typed
    // pointer.
    wrong->baseModule = equip;
    EXPECT_EQ(wrong->module(), nullptr);
    core::Event_::Back(wrong);
    // Both listeners live on the stack, so they have to be unregistered before the test returns.
    core::EventManager::RemoveEventListener(&all);
    core::EventManager::RemoveEventListener(&paid);
}

TEST_F(ModuleTest, NameRegistryAndPause) {
    struct Level_PVE : core::LogicObject {};
    Game::BindType<Level_PVE>("level_pve");
    Game::RegisterTypes();
    // Lookup ignores case, while the default name below keeps the spelling it was bound with.
    for (const char* name : {"level_pve", "LEVEL_PVE", "Level_Pve"})
        EXPECT_EQ(Game::GetType(name), &core::LogicClassOf<Level_PVE>()) << name;
    EXPECT_EQ(Game::GetType("level_none"), nullptr);
    ASSERT_NE(Game::GetDefaultName<Level_PVE>(), nullptr);
    EXPECT_EQ(*Game::GetDefaultName<Level_PVE>(), "level_pve");
    struct Unregistered : core::LogicObject {};
    EXPECT_EQ(Game::GetDefaultName<Unregistered>(), nullptr);

    int changes = 0;
    Game::onGamePauseResum.Add(&changes, &changes, [&] { ++changes; });
    Game::paused(true);
    // Setting the value it already has must not notify again, so the count stays at 1.
    Game::paused(true);
    EXPECT_EQ(changes, 1);
}

TEST_F(ModuleTest, ExitOfTheApplicationEndsTheGame) {
    core::Root root;
    root.Awake();
    Game::Start();
    EXPECT_TRUE(Game::started);
    // Destroying the root is enough to stop the game; no separate call to end it is made.
    root.OnEngineDestroy();
    EXPECT_FALSE(Game::started);
}

}  // namespace
