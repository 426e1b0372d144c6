#pragma once
// Key, mouse, touch and axis input, as injected events latched once a frame.
//
// Whoever feeds input (a test, a scripted driver) injects events at any time; the engine
// loop latches them at the start of the next frame, so "went down this frame" and "went up
// this frame" hold for exactly that frame. A key pressed and released before one latch is
// down and up in the same frame and not held afterwards.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Key codes as the game uses them (the values are the platform's).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    A = 97,
    D = 100,
    E = 101,
    J = 106,
    K = 107,
    L = 108,
    O = 111,
    Q = 113,
    S = 115,
    W = 119,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    LeftShift = 304,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

// A key by its name: "Space", "Return", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right" (or the
// enum's own names), a single letter or digit; None for anything else.
KeyCode KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Injection (takes effect at the next latch).
    void InjectKeyDown(KeyCode key) { pending_.push_back({static_cast<int>(key), true}); }
    void InjectKeyUp(KeyCode key) { pending_.push_back({static_cast<int>(key), false}); }
    // Down and up within the next frame (a tap).
    void InjectKeyTap(KeyCode key) {
        InjectKeyDown(key);
        InjectKeyUp(key);
    }
    void InjectMouseButtonDown(int button) { InjectKeyDown(MouseKey(button)); }
    void InjectMouseButtonUp(int button) { InjectKeyUp(MouseKey(button)); }
    void SetMousePosition(Vector3 p) { pendingMouse_ = p; }
    // A wheel turn in the next frame (turns in one frame add up).
    void InjectMouseScroll(Vector2 delta) { pendingScroll_ += delta; }
    // The touches of the next frame (replaced each time; cleared after one frame unless set again).
    void SetTouches(std::vector<Touch> touches) {
        pendingTouches_ = std::move(touches);
        touchesSet_ = true;
    }
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    // Named virtual buttons of the input configuration, each bound to one key.
    void SetButton(const std::string& name, KeyCode key) { buttons_[name] = key; }

    // Makes the injected events the current frame's state.
    void Latch();
    void Clear();

    bool GetKey(KeyCode key) const { return held_.count(static_cast<int>(key)) != 0; }
    bool GetKeyDown(KeyCode key) const { return down_.count(static_cast<int>(key)) != 0; }
    bool GetKeyUp(KeyCode key) const { return up_.count(static_cast<int>(key)) != 0; }
    bool anyKey() const { return !held_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
    Vector3 mousePosition() const { return mouse_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    float GetAxis(const std::string& name) const;
    // False for a name the configuration does not have.
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    static InputState& Current();
    // Returns the one set before; nullptr = the built-in default state.
    static InputState* SetCurrent(InputState* state);

private:
    static KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
    struct Event {
        int key;
        bool down;
    };
    std::vector<Event> pending_;
    std::set<int> held_, down_, up_;
    Vector3 mouse_, pendingMouse_;
    Vector2 scroll_, pendingScroll_;
    std::vector<Touch> touches_, pendingTouches_;
    bool touchesSet_ = false;
    std::map<std::string, float> axes_;
    std::map<std::string, KeyCode> buttons_;
};

// Read access to the current input state, as game code uses it.
struct Input {
    static bool GetKey(KeyCode key) { return InputState::Current().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return InputState::Current().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return InputState::Current().GetKeyUp(key); }
    static bool GetMouseButton(int b) { return InputState::Current().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return InputState::Current().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return InputState::Current().GetMouseButtonUp(b); }
    static Vector3 mousePosition() { return InputState::Current().mousePosition(); }
    static Vector2 mouseScrollDelta() { return InputState::Current().mouseScrollDelta(); }
    static int touchCount() { return InputState::Current().touchCount(); }
    static Touch GetTouch(int index);
    static float GetAxis(const std::string& name) { return InputState::Current().GetAxis(name); }
    static bool GetButton(const std::string& name) { return InputState::Current().GetButton(name); }
    static bool GetButtonDown(const std::string& name) { return InputState::Current().GetButtonDown(name); }
    static bool GetButtonUp(const std::string& name) { return InputState::Current().GetButtonUp(name); }
};

}  // namespace engine
