#pragma once
// The immediate-mode debug interface, kept as records: each pass a component draws its controls anew (buttons,
// toggles, labels, horizontal sliders at screen rectangles from the top-left corner), and what a player did with
// them is injected beforehand and answered by the next pass (a press of a button by its caption, a toggle's or a
// slider's new value by its position in the pass).
#include <map>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class DebugGui {
public:
    enum class Kind { Button, Toggle, Label, HorizontalSlider };
    struct Control {
        Kind kind;
        Rect rect;
        std::string text;
        float value = 0.0f;  // toggles: 0 or 1
        float min = 0.0f, max = 0.0f;
    };

    void BeginPass() { controls_.clear(); }
    const std::vector<Control>& controls() const { return controls_; }

    // Injection for the next pass.
    void Press(const std::string& caption) { presses_.push_back(caption); }
    void Set(int controlIndex, float value) { values_[controlIndex] = value; }

    bool Button(Rect rect, const std::string& caption) {
        controls_.push_back({Kind::Button, rect, caption});
        for (auto it = presses_.begin(); it != presses_.end(); ++it) {
            if (*it != caption) continue;
            presses_.erase(it);
            return true;
        }
        return false;
    }
    bool Toggle(Rect rect, bool value, const std::string& caption = {}) {
        return Take(Control{Kind::Toggle, rect, caption, value ? 1.0f : 0.0f}) != 0.0f;
    }
    void Label(Rect rect, const std::string& text) { controls_.push_back({Kind::Label, rect, text}); }
    float HorizontalSlider(Rect rect, float value, float min, float max) {
        return Take(Control{Kind::HorizontalSlider, rect, {}, value, min, max});
    }

private:
    float Take(Control c) {
        const int index = static_cast<int>(controls_.size());
        controls_.push_back(c);
        auto it = values_.find(index);
        if (it == values_.end()) return c.value;
        const float v = it->second;
        values_.erase(it);
        return v;
    }
    std::vector<Control> controls_;
    std::vector<std::string> presses_;
    std::map<int, float> values_;
};

}  // namespace engine
