#pragma once
// The launcher: the first game logic of the start scene. Shows a status line and a progress bar while it runs the
// launch steps one after the other (device, server status, version, managers, asset update, base bundles, config
// tables); the splash pages play beside it. When both are done it hands over to the updater's decision.
//
// Scene layout: a parent object holds "launcher" (this component) and its sibling "splash", whose children "0", "1",
// ... are the splash pages, each with a `Splash` component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/TimeWatcher.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace boot {

class ConfigText;

class Launcher : public engine::Component {
public:
    ENGINE_COMPONENT(Launcher)

    float delayStart = 1;
    float delayNext = 1;
    std::shared_ptr<engine::Text> info;        // the status line
    std::shared_ptr<engine::Slider> progress;  // the loading bar, hidden until the base bundles load
    bool enableVersionUpdate = true;
    bool enableAssetUpdate = true;

    // Bound by the settings registration (settings::RegisterSettings): the device check of
    // the environment step, the settings' initialisation, and the audio and input settings once the
    // config tables have loaded (their defaults come from the tables). Unbound, the steps skip them.
    static core::Hook<void()> checkHardwareEnvironment;
    static core::Hook<void()> initializeSettings;
    static core::Hook<void()> loadConfiguredSettings;

    static const std::vector<std::string>& builtInTexts();
    // The nine lines of the "internal_texts" resource text, or the built-in ones when it is missing or malformed.
    static std::vector<std::string> ReadInternalTexts(const std::string* resource);
    void LoadInternalTexts();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override {
        map.Remap(info);
        map.Remap(progress);
    }

    // Ends the splash: shows the interface and waits for its fade-in.
    void Launch();
    void OnUIFadeIn();

    bool versionCheck() const { return enableVersionUpdate; }
    bool splashEnded() const { return m_splashEnded; }
    bool handedOver() const { return m_handedOver; }
    const std::shared_ptr<ConfigText>& texts() const { return m_texts; }
    std::string text(int index) const;

    void UpdateInfoText(const std::string& text);
    void UpdateInfoText(int index);
    void UpdateProgress(float value);

private:
    engine::Routine LaunchStart();
    engine::Routine DelayStart();
    engine::Routine CheckEnvironment();
    engine::Routine CheckServerStatus();
    engine::Routine CheckVersionUpdate();
    engine::Routine Initialize();
    engine::Routine CheckAssetUpdate();
    engine::Routine LoadBaseAssets();
    engine::Routine LoadConfigs();
    void StartGame();
    void ShowProgress();
    void Report(const char* step);

    std::shared_ptr<ConfigText> m_texts;
    std::shared_ptr<core::TimeWatcher::Watcher> m_watcher;
    bool m_splashEnded = false;
    bool m_handedOver = false;
    bool m_listening = false;
};

// One splash page: shown in turn, its animation calls OnComplete at its end (an animation event), and after
// `waitNext` seconds the next page follows; after the last one the launcher ends the splash.
class Splash : public engine::Component, public engine::AnimationEventReceiver {
public:
    ENGINE_COMPONENT(Splash)

    float waitNext = 1;
    bool disabled = false;

    int id() const { return m_id; }
    void Awake() override;
    void Start() override;
    void NextSplash();
    void OnComplete();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    engine::Routine WaitNext();

    int m_id = -1;
    std::weak_ptr<Launcher> m_launcher;
    std::shared_ptr<engine::Animator> m_anim;
    std::shared_ptr<engine::Image> m_sprite;
};

}  // namespace boot
