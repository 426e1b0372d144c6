#pragma once
// A text input: its text (shown through its text component) and the change event a player's typing raises.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)
public:
    InputField() = default;
    InputField(const InputField& o) : Selectable(o), textComponent(o.textComponent), text_(o.text_) {}

    std::weak_ptr<Text> textComponent;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // A different text is stored, shown and reported.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

protected:
    void OnCloned(const CloneMap& map) override {
        Selectable::OnCloned(map);
        map.Remap(textComponent);
    }

private:
    void Set(const std::string& value, bool notify) {
        if (value == text_) return;
        text_ = value;
        if (auto t = textComponent.lock()) t->SetText(text_);
        if (notify) onValueChanged.Invoke(text_);
    }
    std::string text_;
};

}  // namespace engine
