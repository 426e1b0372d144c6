/*
 * Passes the application's state changes on as events and keeps the logger modes and the selected
 * server in static fields, so they can be read and set without a live root. Awake copies the
 * component's server ID into the static selection, and later changes go through setters that skip
 * equal values. Update runs the back-key sequence, whose waiting state is ended by a delayed call.
 */
#include "core/Root.h"

#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Layers.h"

namespace core {

Hook<std::string(int32_t)> Root::updateServerInfo{"Root::updateServerInfo"};
Hook<float()> Root::BackKeyServices::waitToQuit{"Root::BackKeyServices::waitToQuit"};
Hook<void(int32_t text, float stay, float fade)> Root::BackKeyServices::showGlobalNotice{
    "Root::BackKeyServices::showGlobalNotice"};
Hook<bool()> Root::BackKeyServices::sdkQuitGame{"Root::BackKeyServices::sdkQuitGame"};
Hook<void()> Root::BackKeyServices::quitApplication{"Root::BackKeyServices::quitApplication"};

void Root::Awake() {
    SingletonBehaviourOf<Root>::Awake();
    // A refused instance stops here, before it can touch the screen, the console or the selected
    // server.
    if (refused) return;
    engine::Platform::screen().sleepTimeout = -1;  // the screen never sleeps
    // A running client shows no log lines: the engine's output is off, the lines are still made.
    engine::Console::SetEnabled(false);
    m_defaultServer = __defaultServer;
    UpdateServerInfo();
}

void Root::OnEngineDestroy() {
    // The exit event goes out first, while this object can still dispatch; then the delayed calls
    // bound to it, such as ClearWaitingQuit, are dropped.
    if (!destroyed()) DispatchEvent("OnApplicationExit");
    DelayEvents::RemoveAll(this);
    SingletonBehaviourOf<Root>::OnEngineDestroy();
}

// Without a live root the application counts as focused and, below, as not paused.
bool Root::appFocused() { return instance() ? instance()->m_appFocused : true; }
bool Root::appPaused() { return instance() ? instance()->m_appPaused : false; }

void Root::OnApplicationFocus(bool focused) {
    // Repeated reports are dropped. The field is written before the dispatch, so a listener that
    // reads appFocused sees the new value.
    if (focused == m_appFocused) return;
    m_appFocused = focused;
    DispatchEvent("OnApplicationFocusChanged", Event_::Pop(focused), true);
}

void Root::OnApplicationPause(bool paused) {
    if (paused == m_appPaused) return;
    m_appPaused = paused;
    DispatchEvent("OnApplicationPauseChanged", Event_::Pop(paused), true);
}

void Root::loggerTimeTest(bool v) {
    if (v == m_loggerTimeTest) return;
    m_loggerTimeTest = v;
    UpdateLoggerState();
}

void Root::disableLoggerTime(bool v) {
    if (v == m_disableLoggerTime) return;
    m_disableLoggerTime = v;
    UpdateLoggerState();
}

// m_disableLoggerTime wins over m_loggerTimeTest. With both false, states -1 and 10 are both
// switched on; time test alone turns -1 off, and disabling turns 10 off and -1 on.
void Root::UpdateLoggerState() {
    Logger::SetLogState(6, true);
    Logger::LogDetail("Set logger state to <b><color=#00EEAA>{0}</color></b>", m_disableLoggerTime ? "Normal"
                                                                               : m_loggerTimeTest
                                                                                   ? "TimeTest"
                                                                                   : "TimeTest + Normal");
    if (!m_disableLoggerTime) {
        Logger::SetLogState(-1, !m_loggerTimeTest);
        Logger::SetLogState(10, true);
    } else {
        Logger::SetLogState(-1, true);
        Logger::SetLogState(10, false);
    }
}

void Root::defaultServer(int32_t id) {
    if (id == m_defaultServer) return;
    m_defaultServer = id;
    // Keeps the component's field equal to the static selection while a root lives.
    if (Root* r = instance()) r->__defaultServer = id;
    UpdateServerInfo();
}

void Root::_defaultServer(int32_t id) {
    // Both copies must match to skip the write, since Reset changes only the static one. With
    // field 3 and selection 1, writing 1 corrects the field, and defaultServer then returns early.
    if (id == __defaultServer && __defaultServer == m_defaultServer) return;
    __defaultServer = id;
    defaultServer(id);
}

void Root::UpdateServerInfo() {
    const std::string text = updateServerInfo.Or(std::to_string(m_defaultServer), m_defaultServer);
    Logger::LogDetail("Set default server to <color=#00DDFF><b>[{0}]</b></color>", text);
}

void Root::Update(bool backKeyReleased) {
    if (!Game::started || !backKeyReleased) return;
    const float delay = backKey.waitToQuit.Or(0.0f);
    // A wait below 0.1 quits on the first press. Otherwise a press quits only while m_waittingQuit
    // is set, and quitApplication runs only if the SDK did not take over.
    if (delay < 0.1f || m_waittingQuit) {
        if (!backKey.sdkQuitGame.Or(false)) backKey.quitApplication();
        return;
    }
    m_waittingQuit = true;
    DelayEvents::Add(Handler(this, &Root::ClearWaitingQuit), delay, "");
    // The notice fills the whole waiting time: a delay of 2 seconds gives 1.3 of stay and 0.7 of
    // fade.
    backKey.showGlobalNotice(31, delay * 0.65f, delay * 0.35f);
}

void Root::Reset() {
    showDebugPanel = true;
    showFPS = true;
    hideAllGameUI = false;
    hideAllColliders = false;
    m_loggerTimeTest = false;
    m_disableLoggerTime = false;
    m_defaultServer = 1;
}

int32_t Layers::LayerToMask(std::initializer_list<int32_t> layers) {
    uint32_t mask = 0;
    // Layer numbers wrap at 32, which keeps the shift in range: {5, 8} gives 32 + 256 = 288, and
    // 33 sets bit 1.
    for (int32_t l : layers) mask |= 1u << (static_cast<uint32_t>(l) % 32u);
    return static_cast<int32_t>(mask);
}

int32_t Layers::LayerToMask(std::initializer_list<std::string_view> names) {
    return engine::LayerNames::GetMask(names);
}
std::string Layers::LayerToName(int32_t layer) { return engine::LayerNames::LayerToName(layer); }
int32_t Layers::NameToLayer(std::string_view name) { return engine::LayerNames::NameToLayer(name); }
int32_t Layers::NameToSortingLayer(std::string_view name) { return engine::SortingLayers::NameToID(name); }
std::string Layers::SortingLayerToName(int32_t id) { return engine::SortingLayers::IDToName(id); }

}  // namespace core
