#pragma once
// The game's lifecycle (start, pause, data reset, entering the game) and its name registry:
// the names under which windows, levels and modules are known ("window_equip", "level_pve",
// "module_shop"), matched ignoring case, in a fixed registration order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "core/LogicClass.h"
#include "core/Module.h"
#include "core/ModuleTable.h"
#include "core/Multicast.h"

namespace level {
class LevelInfo;
}

namespace core {

class Game {
public:
    static bool initialized;
    static bool started;

    static Multicast<> onGameStarted;
    static Multicast<> onGamePauseResum;
    static Multicast<> onGameDataReset;
    static Multicast<> onWillEnterGame;
    static Multicast<> onEnterGame;

    // Once: the name registry, then the message registry (through collectPackets).
    static void Initialize();
    static void RegisterTypes();
    static const LogicClass* GetType(std::string_view name);
    static const std::string* GetDefaultName(const LogicClass& type);
    template <class T>
    static const std::string* GetDefaultName() {
        return GetDefaultName(LogicClassOf<T>());
    }

    // Binds a class to its registered name; the registry takes it at its place in the
    // fixed order at the next RegisterTypes. Each subsystem binds its classes from its own
    // registration function at start-up.
    template <class T>
    static void BindType(std::string_view name) {
        BindType(name, LogicClassOf<T>());
    }
    static void BindType(std::string_view name, const LogicClass& type);
    // A module class for its slot of the creation order; also binds its name.
    template <class T>
    static void RegisterModule(std::string_view name) {
        PacketHandlerTable::EnsureDeclared<T>();
        RegisterModule(name, LogicClassOf<T>(),
                       [](std::string_view n) -> std::shared_ptr<Module> { return Module::Create<T>(n); });
    }
    static void RegisterModule(std::string_view name, const LogicClass& type,
                               std::shared_ptr<Module> (*create)(std::string_view));
    static bool IsModuleRegistered(std::string_view name);

    // Creates the modules once, initialises input and audio, marks the game started,
    // listens for the application's exit, runs onGameStarted and loads level 0.
    static void Start();

    static bool paused() { return m_paused; }
    // A lock-step fight is never paused: every client of the room must run the same frames.
    static void paused(bool value);
    // A lock-step fight is running (the battle module's room); unbound: none.
    static Hook<bool()> lockstepFight;

    // Levels are the level framework's: these go through the hooks below (nothing loads while
    // they are unbound). The guard loads nothing when the level is the one in force.
    static std::shared_ptr<void> LoadLevel(int32_t levelID, bool async);
    static std::shared_ptr<void> LoadLevel(const level::LevelInfo* info, bool async);
    static void LoadLevel(std::string_view name, bool async);
    static void LoadLevelGuard(int32_t levelID, bool async);

    static void ResetGameData();
    static void WillEnterGame();
    static void EnterGame();

    // Set by the message catalogue: PacketObject::CollectAllRegisteredPackets.
    static Hook<void()> collectPackets;
    // Bound by the settings registration (settings::RegisterSettings): the input and audio
    // initialisation of the start.
    static Hook<void()> initializeInput;
    static Hook<void()> initializeAudio;
    // Set by the level framework (level::RegisterLevel): the loads by record, by ID and by name,
    // and the ID of the level in force (-1 for none).
    static Hook<std::shared_ptr<void>(const level::LevelInfo* info, bool async)> loadLevelByRecord;
    static Hook<std::shared_ptr<void>(int32_t levelID, bool async)> loadLevelById;
    static Hook<void(std::string_view name, bool async)> loadLevelByName;
    static Hook<int32_t()> currentLevel;

    // Forgets modules, registrations, callbacks, flags and plug points (the process reset).
    static void Reset();

private:
    static bool m_paused;
    static void OnApplicationExit();
};

}  // namespace core
