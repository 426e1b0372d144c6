#pragma once
// Interactive widgets: buttons, toggles and sliders with their values and events.
// Nothing here reads pointers; a test (or the event system) calls Click/Submit as a
// player's tap would, or Invoke on the event directly as code does. Buttons also take clicks and
// submits delivered by the event system.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider;
class Toggle;
class TemplateFields;
// The bar of a slider: an object path from the template root, bound once the tree is built.
void ReadSliderFillRect(Slider& slider, TemplateFields& fields, const std::string& name);
// A toggle's group: an object path from the template root to the node holding the ToggleGroup, bound once the tree
// is built; a copy of the tree then points at the copy's group.
void ReadToggleGroup(Toggle& toggle, TemplateFields& fields, const std::string& name);

class Selectable : public Component {
public:
    template <class V>
    static void Fields(V& v) {
        v("interactable", &Selectable::interactable_, &Selectable::SetInteractable);
        v("ignoreInteractable", &Selectable::ignoreInteractable);
    }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // A game addition: when set, the widget reacts even while not interactable.
    bool ignoreInteractable = false;
    std::weak_ptr<Graphic> targetGraphic;

    // Active and enabled in a scene.
    bool IsActive() const { return isActiveAndEnabled(); }
    // Interactable, and allowed by every canvas group up the tree (up to one that ignores
    // its parents).
    bool IsInteractable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void OnCloned(const CloneMap& map) override { map.Remap(targetGraphic); }
    // What a press needs: active, and interactable unless told to ignore that.
    bool CanPress() const { return IsActive() && (ignoreInteractable || IsInteractable()); }

private:
    bool interactable_ = true;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button)
public:
    Button() = default;
    Button(const Button&) = default;

    UIEvent<> onClick;
    // A game addition: the same press, with the button that was pressed.
    UIEvent<Button&> onClick1;

    // A left-button click released over the button, or a submit: fires both events when the
    // button can be pressed. Returns whether it fired.
    bool Click();
    bool Submit() { return Click(); }
    // From the event system: a left-button or touch click, and the submit input.
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData&) override { Submit(); }
};

class ToggleGroup;

// In a group, turning on notifies the group (which turns the others off), and a toggle that would leave a group
// that does not allow switching off with none on stays on. The toggle joins its group while enabled.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle& o) : Selectable(o), IPointerClickHandler(), ISubmitHandler() { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        Selectable::Fields(v);
        v("group", &Toggle::group_, ReadWith(&ReadToggleGroup));
        v("isOn", &Toggle::isOn_, [](Toggle& t, bool on) { t.Set(on, false); });
    }

    bool isOn() const { return isOn_; }
    // Sets the value; fires onValueChanged, then (a game addition) onValueChangedInverse with the negation.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void Set(bool value, bool sendCallback);
    UIEvent<bool> onValueChanged;
    UIEvent<bool> onValueChangedInverse;
    // A tap: flips the value when the toggle can be pressed.
    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData&) override { Click(); }

    std::shared_ptr<ToggleGroup> group() const { return group_.lock(); }
    // Leaves the old group and joins the new one (when running); an "on" toggle then notifies it.
    void SetGroup(const std::shared_ptr<ToggleGroup>& group);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    friend void ReadToggleGroup(Toggle&, TemplateFields&, const std::string&);
    std::weak_ptr<ToggleGroup> group_;
    bool isOn_ = false;
};

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    Slider() = default;
    Slider(const Slider&) = default;
    template <class V>
    static void Fields(V& v) {
        Selectable::Fields(v);
        v("minValue", &Slider::min_, &Slider::SetMinValue);
        v("maxValue", &Slider::max_, &Slider::SetMaxValue);
        v("wholeNumbers", &Slider::wholeNumbers_, &Slider::SetWholeNumbers);
        v("value", &Slider::value_, &Slider::SetValueWithoutNotify);
        v("fillRect", &Slider::fillRect, ReadWith(&ReadSliderFillRect));
    }

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to [min, max] (rounded with whole numbers); fires onValueChanged when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    UIEvent<float> onValueChanged;
    // The rectangle of the bar that shows the value, when the slider has one.
    std::weak_ptr<RectTransform> fillRect;

protected:
    void OnCloned(const CloneMap& map) override {
        Selectable::OnCloned(map);
        map.Remap(fillRect);
    }

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
