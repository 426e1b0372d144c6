#pragma once
// A text input: its text (shown through its text component) and the change event a player's typing raises.
#include <memory>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)
public:
    InputField() = default;
    InputField(const InputField& o) : Selectable(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        Selectable::Fields(v);
        v("textComponent", &InputField::textComponent, kNotInTemplate);
        v("text", &InputField::text_, &InputField::SetTextWithoutNotify);
    }

    std::weak_ptr<Text> textComponent;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // A different text is stored, shown and reported.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    // Takes the input focus: the field becomes the event system's selected object. It keeps the focus until
    // another object is selected or it is deactivated.
    void ActivateInputField() {
        focused_ = true;
        if (auto es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    }
    void DeactivateInputField() { focused_ = false; }
    bool isFocused() const {
        if (!focused_) return false;
        auto es = EventSystem::current();
        return !es || es->currentSelectedGameObject() == gameObject();
    }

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
    bool focused_ = false;
};

}  // namespace engine
