/*
 * Drives the life of the running game (type registration, start, pause, level loading, reset) and
 * holds the registry that maps names to logic classes and slots to module instances. Bindings come
 * in through BindType and RegisterModule; Initialize turns them into the searchable list, and
 * Start has CreateModules turn the module factories into live objects before it brings up input
 * and audio and loads the first level. Level loading, input, audio and packet collection are
 * reached through hooks bound elsewhere. Reset empties the registry as well as the flags and
 * subscribers, so classes and modules have to be bound again before the next Initialize, while the
 * hooks keep their bindings.
 */
#include "core/Game.h"

#include <array>
#include <unordered_map>

#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Root.h"

namespace core {

Hook<bool()> Game::lockstepFight{"Game::lockstepFight"};
Hook<void()> Game::collectPackets{"Game::collectPackets"};
Hook<void()> Game::initializeInput{"Game::initializeInput"};
Hook<void()> Game::initializeAudio{"Game::initializeAudio"};
Hook<std::shared_ptr<void>(const level::LevelInfo* info, bool async)> Game::loadLevelByRecord{
    "Game::loadLevelByRecord"};
Hook<std::shared_ptr<void>(int32_t levelID, bool async)> Game::loadLevelById{"Game::loadLevelById"};
Hook<void(std::string_view name, bool async)> Game::loadLevelByName{"Game::loadLevelByName"};
Hook<int32_t()> Game::currentLevel{"Game::currentLevel"};

// Kept apart from `started`: an application exit lowers `started` alone, and the type registry
// stays valid until Reset.
bool Game::initialized = false;
bool Game::started = false;
bool Game::m_paused = false;
Multicast<> Game::onGameStarted;
Multicast<> Game::onGamePauseResum;
Multicast<> Game::onGameDataReset;
Multicast<> Game::onWillEnterGame;
Multicast<> Game::onEnterGame;

namespace {

// The registered names in registration order: windows, levels, modules, then the numbered
// NPC-destiny windows.
constexpr std::string_view kTypeNames[] = {"window_active",
                                           "window_alert",
                                           "window_announcement",
                                           "window_answerOption",
                                           "window_applyFriend",
                                           "window_assist",
                                           "window_attribute",
                                           "window_awake",
                                           "window_awakeinit",
                                           "window_awaketeam",
                                           "window_bordlands",
                                           "window_bordrank",
                                           "window_cangku",
                                           "window_charge",
                                           "window_chase",
                                           "window_chat",
                                           "window_collection",
                                           "window_combat",
                                           "window_countdown",
                                           "window_createRoom",
                                           "window_debug",
                                           "window_defaultLoading",
                                           "window_equip",
                                           "window_equipinfo",
                                           "window_evolution",
                                           "window_exchange",
                                           "window_exchangeshop",
                                           "window_forging",
                                           "window_friend",
                                           "window_gift",
                                           "window_global",
                                           "window_gm",
                                           "window_goodFeeling",
                                           "window_home",
                                           "window_interlude",
                                           "window_itemTip",
                                           "window_labyrinth",
                                           "window_liulangshangdian",
                                           "window_login",
                                           "window_mailbox",
                                           "window_merge",
                                           "window_name",
                                           "window_npcDestiny",
                                           "window_npcRelationShip",
                                           "window_npcUpLv",
                                           "window_profession",
                                           "window_pvp",
                                           "window_rune",
                                           "window_settings",
                                           "window_settlement",
                                           "window_sex",
                                           "window_shizhuangdian",
                                           "window_skill",
                                           "window_soul",
                                           "window_sprite",
                                           "window_strength",
                                           "window_sublimation",
                                           "window_summon",
                                           "window_system",
                                           "window_teamMatch",
                                           "window_train",
                                           "window_ultimateMask",
                                           "window_union",
                                           "window_unionboss",
                                           "window_upload",
                                           "window_welfare",
                                           "window_wish",
                                           "level",
                                           "level_3dClick",
                                           "level_battle",
                                           "level_bordlands",
                                           "level_home",
                                           "level_labyrinth",
                                           "level_login",
                                           "level_pve",
                                           "level_pveTeam",
                                           "level_pveUnionBoss",
                                           "level_pvp",
                                           "level_sneak",
                                           "level_test",
#define CORE_MODULE_TYPE_NAME_(accessor, name) name,
                                           CORE_MODULE_TABLE(CORE_MODULE_TYPE_NAME_)
#undef CORE_MODULE_TYPE_NAME_
                                               "window_npcdestiny1",
                                           "window_npcdestiny2",
                                           "window_npcdestiny3",
                                           "window_npcdestiny4",
                                           "window_npcdestiny5",
                                           "window_npcdestiny6",
                                           "window_npcdestiny7"};
// Adding a name here or a row to the module table means raising this count. It also catches a
// forgotten comma, since two adjacent literals would merge into one name and leave 137.
static_assert(std::size(kTypeNames) == 138);

// `bound` is the input and `types` with `typeNames` is derived from it by RegisterTypes, so a
// change to `bound` alone is not seen by lookups. The class pointers are not owned and must
// outlive their entries.
struct Registry {
    // Classes bound to names, waiting for RegisterTypes; extra names keep their binding order.
    std::vector<std::pair<std::string, const LogicClass*>> bound;
    // The registry proper.
    std::vector<std::pair<std::string, const LogicClass*>> types;
    // Reverse lookup from a class key to one name, the first under which the class stands in
    // `types`.
    std::unordered_map<TypeKey, std::string> typeNames;

    // A slot whose `create` is null counts as not registered and is passed over at creation.
    struct ModuleEntry {
        const LogicClass* type = nullptr;
        std::shared_ptr<Module> (*create)(std::string_view) = nullptr;
    };
    std::array<ModuleEntry, kModuleCount> modules{};
    // Owning references, indexed by the same slot as `modules` and kModuleNames; a slot stays null
    // until CreateModules fills it.
    std::array<std::shared_ptr<Module>, kModuleCount> accessors{};
    bool modulesCreated = false;
};

// Built on the first call, so registrations made by static initialisers elsewhere work in whatever
// order they run. It is never deleted, so code running at process exit can still reach it.
Registry& R() {
    static auto* r = new Registry();
    return *r;
}

// Folds only the ASCII letters, independent of locale: "Window_Home" equals "window_home", while
// bytes outside A-Z must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Besides being a quick exit, this keeps b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// --- Module accessors and creation (static members of LogicObject) ---

std::shared_ptr<Module> LogicObject::GetModule(int slot) {
    // The negative slot that ModuleSlotOf gives for an unknown name ends here as null. A valid
    // slot also gives null before CreateModules has run or when it has no factory.
    if (slot < 0 || slot >= kModuleCount) return nullptr;
    return R().accessors[static_cast<std::size_t>(slot)];
}

// Tied to slot 0, so the order of the module table decides which module this returns.
std::shared_ptr<Module> LogicObject::session() { return R().accessors[0]; }
bool LogicObject::modulesCreated() { return R().modulesCreated; }

void LogicObject::CreateModules() {
    auto& r = R();
    if (r.modulesCreated) return;
    // Raised before the factories run, so a factory that leads back here returns at once instead
    // of creating a second set. modulesCreated() therefore already reads true while slots are
    // still being filled.
    r.modulesCreated = true;
    for (int i = 0; i < kModuleCount; ++i) {
        const auto& entry = r.modules[static_cast<std::size_t>(i)];
        if (!entry.create) continue;  // not built yet
        r.accessors[static_cast<std::size_t>(i)] = entry.create(kModuleNames[static_cast<std::size_t>(i)]);
    }
    // A second pass, begun once the accessors are filled, so that one module's Initialize can look
    // up another whatever their slot order. It walks the ObjectManager's modules rather than the
    // accessors.
    for (const auto& m : ObjectManager::GetAll<Module>()) m->Initialize();
}

// Fills the module's slot and binds the same name as a type. Registering a name again replaces
// both. After CreateModules has run, a new factory is stored but makes no instance, because
// creation happens once per run.
void Game::RegisterModule(std::string_view name, const LogicClass& type,
                          std::shared_ptr<Module> (*create)(std::string_view)) {
    const int slot = ModuleSlotOf(name);
    if (slot < 0) {
        Logger::LogError("Game::RegisterModule: [{0}] is not a module name.", name);
        return;
    }
    R().modules[static_cast<std::size_t>(slot)] = {&type, create};
    BindType(name, type);
}

bool Game::IsModuleRegistered(std::string_view name) {
    const int slot = ModuleSlotOf(name);
    // Tells whether a factory is present, not whether the module has been created.
    return slot >= 0 && R().modules[static_cast<std::size_t>(slot)].create != nullptr;
}

// --- Name registry ---

void Game::BindType(std::string_view name, const LogicClass& type) {
    auto& bound = R().bound;
    // A name bound again takes the new class but keeps its old place, which matters for the order
    // of extra names. The match is case-sensitive, unlike GetType.
    for (auto& [n, t] : bound)
        if (n == name) {
            t = &type;
            return;
        }
    bound.emplace_back(std::string(name), &type);
}

// Rebuilds the list from nothing: first the fixed names that have a class, in table order, then
// the extra names in binding order. Binding "x_extra", "window_home" and "window_active" in that
// order gives window_active, window_home, x_extra.
void Game::RegisterTypes() {
    auto& r = R();
    r.types.clear();
    r.typeNames.clear();
    auto boundType = [&](std::string_view name) -> const LogicClass* {
        for (const auto& [n, t] : r.bound)
            if (n == name) return t;
        return nullptr;
    };
    for (std::string_view name : kTypeNames)
        if (const LogicClass* t = boundType(name)) r.types.emplace_back(std::string(name), t);
    for (const auto& [n, t] : r.bound) {
        bool fixed = false;
        for (std::string_view name : kTypeNames) fixed = fixed || name == n;
        if (!fixed) r.types.emplace_back(n, t);
    }
    // emplace keeps the first entry for a key, so a class bound to both "level_test" and "level"
    // gets "level", which stands earlier in the table.
    for (const auto& [n, t] : r.types) r.typeNames.emplace(t->key, n);
}

// Searches the built list, so it finds nothing before RegisterTypes. If two names differ only in
// case, the earlier one wins.
const LogicClass* Game::GetType(std::string_view name) {
    for (const auto& [n, t] : R().types)
        if (EqualsIgnoreCase(n, name)) return t;
    return nullptr;
}

// Null for a class without a name. The pointer refers into the registry and is dead after the next
// RegisterTypes or Reset.
const std::string* Game::GetDefaultName(const LogicClass& type) {
    auto& names = R().typeNames;
    auto it = names.find(type.key);
    return it == names.end() ? nullptr : &it->second;
}

// Runs once until Reset, so bindings made after it stay invisible to GetType unless RegisterTypes
// is called again. Types are registered before packets are collected.
void Game::Initialize() {
    if (initialized) return;
    initialized = true;
    RegisterTypes();
    collectPackets();
}

// --- Lifecycle ---

void Game::OnApplicationExit() { started = false; }

void Game::Start() {
    // A second start would attach the exit listener again and reload the login level.
    if (started) return;
    // Names(true) lists only the unbound hooks, so the bound count is the difference: 40 hooks
    // with 12 unbound logs 28 and 12.
    const auto unbound = HookBase::Names(true).size();
    Logger::LogInfo("Game::Start: {0} hooks bound, {1} unbound.", HookBase::Names(false).size() - unbound, unbound);
    LogicObject::CreateModules();
    initializeInput();
    initializeAudio();
    // Set only after modules, input and audio are up, and before the subscribers and the first
    // level load, which thus see a started game.
    started = true;
    if (Root* root = Root::instance()) {
        // The handler is a static function with no object, so the address of this static serves as
        // its receiver; it stays the same from call to call.
        static int exitTag = 0;
        root->AddEventListener("OnApplicationExit", Handler::Bind(&exitTag, &exitTag, &Game::OnApplicationExit));
    }
    if (!onGameStarted.empty()) onGameStarted.Invoke();
    // Comes last, so onGameStarted subscribers have run before the load is requested.
    LoadLevel(0, true);
}

// Subscribers hear only real changes: setting the current value again or a refused pause raises
// nothing. Resuming is never refused, since the fight is asked about only when `value` is true.
void Game::paused(bool value) {
    if (value == m_paused) return;
    if (value && lockstepFight()) {
        Logger::LogWarning("Game::paused: a lock-step fight runs on; the pause is refused.");
        return;
    }
    m_paused = value;
    onGamePauseResum.Invoke();
}

std::shared_ptr<void> Game::LoadLevel(const level::LevelInfo* info, bool async) {
    return loadLevelByRecord(info, async);
}

std::shared_ptr<void> Game::LoadLevel(int32_t levelID, bool async) { return loadLevelById(levelID, async); }

void Game::LoadLevel(std::string_view name, bool async) { loadLevelByName(name, async); }

void Game::LoadLevelGuard(int32_t levelID, bool async) {
    // LoadLevel itself has no such check and would load the current level again. With the fallback
    // of -1, a request for level 0 or above still goes through.
    if (levelID == currentLevel.Or(-1)) return;
    LoadLevel(levelID, async);
}

// Only notifies: what gets reset is up to the subscribers. Modules, registry and flags stay as
// they are, unlike in Reset.
void Game::ResetGameData() {
    onGameDataReset.Invoke();
    Logger::LogDetail("Game::ResetGameData: Game data reset.");
}

void Game::WillEnterGame() {
    onWillEnterGame.Invoke();
    Logger::LogDetail("Game::WillEnterGame: Prepare main level.");
}

void Game::EnterGame() {
    onEnterGame.Invoke();
    Logger::LogDetail("Game::EnterGame: Enter game.");
}

void Game::Reset() {
    auto& r = R();
    for (auto& m : r.accessors) {
        // A module that was already destroyed elsewhere is only released, not destroyed twice.
        // Slots are emptied one by one, so a later module's Destroy finds the earlier slots null.
        if (m && !m->destroyed()) m->Destroy();
        m.reset();
    }
    r.modulesCreated = false;
    // Modules are never taken from a pool in a run (a pooled one stays destroyed until it is
    // initialised, so creation would not register it): start the next run with fresh ones.
    for (auto& entry : r.modules)
        if (entry.type) LogicObject::PoolOf(*entry.type).Clear();
    // Must follow the pool clearing above, which needs each entry's type to find its pool.
    r.modules = {};
    r.bound.clear();
    r.types.clear();
    r.typeNames.clear();
    initialized = false;
    started = false;
    m_paused = false;
    // Subscribers are dropped after the modules are destroyed, so none carries over into the next
    // run.
    onGameStarted.Clear();
    onGamePauseResum.Clear();
    onGameDataReset.Clear();
    onWillEnterGame.Clear();
    onEnterGame.Clear();
}

}  // namespace core
