#pragma once
// A text input: its text (shown through its text component) and the change event a player's typing raises.
// A password field keeps what is typed and shows only its mask, one mask character a character, as a phone does:
// whatever draws or lists a field reads shownText(), never text().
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
    // A template gives the kind by its number.
    enum class ContentType { Standard = 0, Password = 1 };
    static constexpr char kMaskCharacter = '*';

    InputField() = default;
    InputField(const InputField& o) : Selectable(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        Selectable::Fields(v);
        v("textComponent", &InputField::textComponent, kNotInTemplate);
        v("contentType", &InputField::contentType_, FieldRange{0, 1}, &InputField::SetContentType);
        v("text", &InputField::text_, &InputField::SetTextWithoutNotify);
    }

    std::weak_ptr<Text> textComponent;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // What the field shows: its text, or for a password the mask.
    std::string shownText() const { return contentType_ == ContentType::Password ? Mask(text_) : text_; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type) {
        contentType_ = type;
        if (auto t = textComponent.lock()) t->SetText(shownText());
    }
    // One mask character for each character (code point) of the text.
    static std::string Mask(const std::string& text) {
        std::string out;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += kMaskCharacter;
        return out;
    }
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
        if (auto t = textComponent.lock()) t->SetText(shownText());
        if (notify) onValueChanged.Invoke(text_);
    }
    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};

}  // namespace engine
