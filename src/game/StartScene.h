#pragma once
// The start scene of the client: the core's root services ("_objectManager"), the collision world, the settings,
// input and audio managers, the main camera, the interface root with its cameras and event system (inactive until the launch
// shows it), and the launch objects: the launcher, its status line and bar, and the splash pages.
#include <memory>

namespace core {
class CoreHost;
}
namespace engine {
class Camera;
class EventSystem;
class GameObject;
class Slider;
class Text;
}  // namespace engine
namespace boot {
class Launcher;
}
namespace ui {
class UIManager;
}

namespace game {

struct StartScene {
    std::shared_ptr<core::CoreHost> host;
    std::shared_ptr<engine::Camera> mainCamera;  // tagged "MainCamera", with the post effects the video settings drive
    std::shared_ptr<engine::GameObject> ui;      // the interface root
    std::shared_ptr<ui::UIManager> uiManager;
    std::shared_ptr<engine::Camera> uiCamera;
    std::shared_ptr<engine::Camera> fixCamera;
    std::shared_ptr<engine::EventSystem> eventSystem;
    std::shared_ptr<engine::GameObject> launch;  // "launch": the launcher and what it shows
    std::shared_ptr<boot::Launcher> launcher;
    std::shared_ptr<engine::Text> info;        // the status line
    std::shared_ptr<engine::Slider> progress;  // the bar
};

// Builds the scene in the running engine; the launch starts with its next frames.
StartScene BuildStartScene();

}  // namespace game
