#pragma once
// The application root: turns focus, pause and exit of the application into the game's
// named events, carries the logger modes and development switches, the device back key
// (a first press warns, a second within the configured time quits) and the selected game
// server. Layers: the rendering layer numbers, masks and sorting-layer names.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <memory>
#include <string_view>

#include "core/Hook.h"
#include "core/Singleton.h"

namespace engine {
class GameObject;
}

namespace core {

class Root : public SingletonBehaviourOf<Root> {
public:
    static inline bool showDebugPanel = true;
    static inline bool showFPS = true;
    static inline bool hideAllGameUI = false;
    static inline bool hideAllColliders = false;

    void Awake() override;
    void OnEngineDestroy() override;
    // Once per engine frame: the back-key check.
    void Update(bool backKeyReleased);

    // What the engine reports.
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);

    static bool appFocused();
    static bool appPaused();
    static bool loggerTimeTest() { return m_loggerTimeTest; }
    static void loggerTimeTest(bool v);
    static bool disableLoggerTime() { return m_disableLoggerTime; }
    static void disableLoggerTime(bool v);
    static void UpdateLoggerState();

    // The selected game server. The server list plugs in through updateServerInfo, which
    // copies the record of the ID (or the built-in default) and returns its text form.
    static int32_t defaultServer() { return m_defaultServer; }
    static void defaultServer(int32_t id);
    static void UpdateServerInfo();
    static Hook<std::string(int32_t)> updateServerInfo;
    int32_t __defaultServer = 1;
    // The server ID set on the component; writing it selects that server.
    int32_t _defaultServer() const { return __defaultServer; }
    void _defaultServer(int32_t id);

    // The root of the whole interface: windows attach under it; the launch hides and shows it.
    std::shared_ptr<engine::GameObject> ui;
    // `ui` of the live root, none without one.
    static std::shared_ptr<engine::GameObject> uiRoot() { return instance() ? instance()->ui : nullptr; }

    // Services of later subsystems the back key uses (global constants, the global notice,
    // the channel SDK's quit flow, the engine's quit).
    struct BackKeyServices {
        static Hook<float()> waitToQuit;  // seconds; the global constant swaitToQuit
        static Hook<void(int32_t text, float stay, float fade)> showGlobalNotice;
        static Hook<bool()> sdkQuitGame;  // true when the channel ends the application
        static Hook<void()> quitApplication;
    };
    static inline BackKeyServices backKey;
    bool waitingQuit() const { return m_waittingQuit; }

    // The switches and plug points above back to their built-in values.
    static void Reset();

private:
    void ClearWaitingQuit() { m_waittingQuit = false; }

    static inline bool m_loggerTimeTest = false;
    static inline bool m_disableLoggerTime = false;
    static inline int32_t m_defaultServer = 1;
    bool m_appFocused = true;
    bool m_appPaused = false;
    bool m_waittingQuit = false;
};

class Layers {
public:
    static constexpr int32_t DEFAULT = 0, UI = 5, MODEL = 8, WEAPON = 9, WEAPON_OFF = 10, JEWELRY = 11, EFFECT = 12,
                             EFFECT_BUFF = 13, GROUND = 14, BGM_TRIGGER = 15, BGM_LISTENER = 16, Dialog = 17,
                             PetNode = 18, Awake = 19, CHARACTER = 20, INVISIBLE = 21, DarkMask = 22, Soul = 23,
                             PvpNode = 24, RankNode = 25, MainNode = 27;
    static constexpr int32_t MASK_DEFAULT = 1 << DEFAULT, MASK_UI = 1 << UI, MASK_MODEL = 1 << MODEL,
                             MASK_WEAPON = 1 << WEAPON, MASK_WEAPON_OFF = 1 << WEAPON_OFF, MASK_JEWELRY = 1 << JEWELRY,
                             MASK_EFFECT = 1 << EFFECT, MASK_EFFECT_BUFF = 1 << EFFECT_BUFF, MASK_GROUND = 1 << GROUND,
                             MASK_BGM_TRIGGER = 1 << BGM_TRIGGER, MASK_BGM_LISTENER = 1 << BGM_LISTENER,
                             MASK_CHARACTER = 1 << CHARACTER, MASK_INVISIBLE = 1 << INVISIBLE,
                             MASK_DARK_MASK = 1 << DarkMask, MASK_SOUL = 1 << Soul, MASK_PVPNODE = 1 << PvpNode,
                             MASK_RANKNODE = 1 << RankNode, MASK_MAINNODE = 1 << MainNode;
    static constexpr const char* SORTING_DEFAULT = "Default";
    static constexpr const char* SORTING_TOP_MOST = "TopMost";

    static int32_t LayerToMask(std::initializer_list<int32_t> layers);
    // The name conversions answer from the engine's project settings (its layer and sorting-layer names).
    static int32_t LayerToMask(std::initializer_list<std::string_view> names);
    static std::string LayerToName(int32_t layer);
    static int32_t NameToLayer(std::string_view name);
    static int32_t NameToSortingLayer(std::string_view name);
    static std::string SortingLayerToName(int32_t id);
};

}  // namespace core
