#pragma once
// Tools developers put on objects by hand: a panel that replays and turns a visual effect (drawn with the debug
// interface), and a window's text lister that logs a text-binding method, a text-table entry and the text paths.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DebugGui.h"

namespace ui {

class play_controul : public engine::Component {
    ENGINE_COMPONENT(play_controul)
public:
    struct Style {
        int fontSize = 18;
        std::string color = "white";
    };
    play_controul() = default;
    play_controul(const play_controul& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("replaytime", &play_controul::replaytime);
        v("isloop", &play_controul::isloop);
        v("rotate1", &play_controul::rotate1);
    }

    std::weak_ptr<engine::GameObject> taget;
    float replaytime = 3.0f;
    bool isloop = false;
    float rotate1 = 0.0f;
    Style style1;
    float temptime = 0.0f;

    engine::DebugGui& gui() { return m_gui; }
    void Replay();
    // One interface pass.
    void OnGUI();

    void Start() override { style1 = Style{}; }
    void Update() override;
    // The interface pass of the frame.
    void LateUpdate() override { OnGUI(); }

private:
    engine::DebugGui m_gui;
};

class WindowChangeText : public engine::Component {
    ENGINE_COMPONENT(WindowChangeText)
public:
    WindowChangeText() = default;
    WindowChangeText(const WindowChangeText& o) : Component(o) {}

    static std::map<std::string, std::vector<std::string>>& exludes();
    static bool IsExclude(const std::vector<std::string>* ex, const std::string& path);
    // Writes the three texts to the log.
    void CreateText();
};

}  // namespace ui
