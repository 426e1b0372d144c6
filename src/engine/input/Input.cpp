/*
 * Turns queued input events into per-frame key, mouse and touch state. Latch replays the queue in
 * order into the held, down and up sets, which the key and button queries then read. Axis values
 * and button bindings bypass the queue and count at once. Input's static calls go to whichever
 * state SetCurrent chose, or to a built-in one.
 */
#include "engine/input/Input.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {
InputState* g_current = nullptr;
}

void InputState::Latch() {
    down_.clear();
    up_.clear();
    for (const Event& e : pending_) {
        if (e.down) {
            // insert reports whether the key was new, so a repeated down for a held key is not a
            // fresh press. A tap within one queue leaves the key in both down_ and up_ but not in
            // held_.
            if (held_.insert(e.key).second) down_.insert(e.key);
        } else if (held_.erase(e.key) != 0) {
            up_.insert(e.key);
        }
    }
    pending_.clear();
    mouse_ = pendingMouse_;
    scroll_ = pendingScroll_;
    pendingScroll_ = {};
    // Touches last one latch: without a new SetTouches call the list empties, while the mouse
    // position carries over.
    if (touchesSet_) {
        touches_ = std::move(pendingTouches_);
        pendingTouches_.clear();
        touchesSet_ = false;
    } else {
        touches_.clear();
    }
}

// Drops axes, button bindings and still queued events too, not just held keys.
void InputState::Clear() { *this = InputState(); }

bool InputState::GetButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && GetKey(it->second);
}

bool InputState::GetButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && GetKeyDown(it->second);
}

bool InputState::GetButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && GetKeyUp(it->second);
}

float InputState::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

InputState& InputState::Current() {
    static InputState fallback;
    return g_current ? *g_current : fallback;
}

InputState* InputState::SetCurrent(InputState* state) {
    InputState* previous = g_current;
    // The pointer is borrowed, so the state must stay alive for as long as it is current.
    g_current = state;
    return previous;
}

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // 'A' and 'a' both give 97, the value of KeyCode::A.
        if (std::isalnum(c)) return static_cast<KeyCode>(std::tolower(c));
        return c == ' ' ? KeyCode::Space : KeyCode::None;
    }
    if (name == "Backquote") return static_cast<KeyCode>('`');
    static const std::pair<std::string_view, KeyCode> kNames[] = {
        {"Space", KeyCode::Space},         {"Return", KeyCode::Return},         {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
        {"Up", KeyCode::UpArrow},          {"Down", KeyCode::DownArrow},        {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},    {"UpArrow", KeyCode::UpArrow},       {"DownArrow", KeyCode::DownArrow},
        {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"KeypadEnter", KeyCode::KeypadEnter},
    };
    for (const auto& [n, key] : kNames)
        if (n == name) return key;
    return KeyCode::None;
}

Touch Input::GetTouch(int index) {
    const auto& t = InputState::Current().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

}  // namespace engine
