#pragma once
// The launcher: the first game logic of the start scene. Shows a status line and a progress bar while it runs the
// launch steps one after the other (device, server status, version, managers, asset update, base bundles, config
// tables), then hands over to the updater's decision.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace boot {

class Launcher : public engine::Component {
public:
    ENGINE_COMPONENT(Launcher)

    float delayStart = 1;
    float delayNext = 1;
    bool enableVersionUpdate = true;
    bool enableAssetUpdate = true;
    // The status line and the bar, as the player would read them.
    std::function<void(const std::string&)> info;
    std::function<void(float)> progress;

    // The managers the steps drive; whoever builds the start scene plugs them in.
    struct Services {
        std::function<void()> checkEnvironment;
        std::function<void()> initialize;  // game, settings, asset and config managers, atlases; asset address
        std::function<engine::Routine(bool simple, std::function<void(const std::string&, float, int, int)>)> loadAssets;
        std::function<engine::Routine(std::function<void(const std::string&, int, int)>)> loadConfigs;
        std::function<void()> afterConfigs;  // audio and input settings
        std::function<void()> startGame;
    };
    static inline Services services;

    static const std::vector<std::string>& builtInTexts();
    // The nine launch lines from "internal_texts" (or the built-in ones when it is missing or malformed).
    static std::vector<std::string> LoadInternalTexts(const std::string* resource);

    void Awake() override;
    void Start() override;
    void Launch();
    bool versionCheck() const { return enableVersionUpdate; }
    bool finished() const { return m_finished; }
    const std::string& text(int index) const;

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

    std::vector<std::string> m_texts;
    bool m_splashEnded = false;
    bool m_finished = false;
};

}  // namespace boot
