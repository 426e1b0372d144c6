/*
 * Declares a pooled number stepper and two drag components, with the tunables and running state
 * they use. The stepper is made through Create, reports through its callbacks, and is driven by
 * button events and the root update. The components are driven by the event system's begin, drag
 * and end calls, which must come in that order because the later ones read what the earlier ones
 * stored. Their Fields functions list the tunables, while running state is left out.
 */
#pragma once
// Input with behaviour of its own: the number stepper of the quantity choosers (minus, plus, a field or a text,
// limits, hold to accelerate), the drag that turns a model shown in the interface, and the drag that moves and
// resizes a panel inside the design area.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/LogicObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace ui {

// Holds one number in two forms, fValue with its fraction and value as the whole number shown. A
// change has to go through ProcessFixed, SetValue or SetLimit, which keep both forms, the display
// and the limits in step.
class ValueInputAssist : public core::LogicObject {
public:
    static std::shared_ptr<ValueInputAssist> Create(const std::shared_ptr<engine::Button>& minus,
                                                    const std::shared_ptr<engine::Button>& add,
                                                    const std::shared_ptr<engine::InputField>& input);
    static std::shared_ptr<ValueInputAssist> Create(const std::shared_ptr<engine::Button>& minus,
                                                    const std::shared_ptr<engine::Button>& add,
                                                    const std::shared_ptr<engine::Text>& text);

    std::shared_ptr<engine::Button> _add;
    std::shared_ptr<engine::InputField> _input;
    std::shared_ptr<engine::Button> _minus;
    std::shared_ptr<engine::Text> _text;
    bool addPress = false;
    engine::AnimationCurve animCurve;  // the step per frame by the hold's age
    // The exact number that steps are added to; value is cut from it.
    float fValue = 0.0f;
    int32_t limit_min = INT32_MIN;
    bool minusPress = false;
    // Called when a change asks for more than the upper limit, not for less than the lower one.
    std::function<void()> OnOverFlow;
    std::function<void(int32_t)> OnValueChange;
    // Game time at which the current hold began.
    float timer = 0.0f;
    int32_t value = 0;

    // The value as a count: never below 0 (a negative value would read as a huge unsigned number).
    uint32_t Value() const { return value < 0 ? 0u : static_cast<uint32_t>(value); }
    int32_t LimitMax() const { return m_limitMax; }
    // Stores the limit only; the number and the display follow at the next change. SetLimit
    // applies its limits at once.
    void LimitMax(int32_t max) { m_limitMax = max; }

    void SetValue(int32_t v);
    void SetLimit(int32_t min, int32_t max);
    // Relative form: adds v to the exact number, so fractions count.
    void Process(float v) { ProcessFixed(fValue + v); }
    void ProcessFixed(float v);

    void OnRootUpdate(float) override;
    void PoolReset() override;

private:
    void Init();
    void OnHold(bool minus, bool on);
    // By value: the field's own text changes under a nested notification.
    void OnInput(std::string s);
    int32_t m_limitMax = INT32_MAX;
};

// Turns a target by dragging, with limits and an after-turn. It holds the target weakly and does
// nothing to it once it is gone. Photo mode swaps this for a free turn about y without the
// after-turn.
class OnDragCreature : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
    ENGINE_COMPONENT(OnDragCreature)
public:
    OnDragCreature() = default;
    // Members not named in the initializer list start at their defaults, and CopyOwnFields then
    // works on them.
    OnDragCreature(const OnDragCreature& o)
        : Component(o), engine::IBeginDragHandler(), engine::IDragHandler(), engine::IEndDragHandler() {
        engine::CopyOwnFields(*this, o);
    }
    template <class V>
    static void Fields(V& v) {
        // The target, photo mode and after-turn state are not listed, as they belong to one
        // running instance.
        v("leftMax", &OnDragCreature::leftMax);
        v("rightMax", &OnDragCreature::rightMax);
        v("upMax", &OnDragCreature::upMax);
        v("downMax", &OnDragCreature::downMax);
        v("inertia", &OnDragCreature::inertia);
        v("caSensitivity", &OnDragCreature::caSensitivity);
        v("ctSensitivity", &OnDragCreature::ctSensitivity);
        v("stopTime", &OnDragCreature::stopTime);
    }

    // Limits are degrees from the unturned pose, negative for left and up.
    float leftMax = -5.0f;
    float rightMax = 5.0f;
    float upMax = -20.0f;
    float downMax = 20.0f;
    bool inertia = true;
    float caSensitivity = 1.0f;
    // The time handed to the spring that ends the after-turn.
    float stopTime = 0.2f;
    // Despite its name, this is the drag delta still to be applied, which shrinks toward zero
    // after the release.
    engine::Vector2 m_nowPosition;
    bool m_enableUpdate = false;
    engine::Vector2 m_velocity;
    float ctSensitivity = 1.0f;
    std::weak_ptr<engine::Transform> m_target;
    bool m_isInPhoto = false;

    // The negative limit on the 0 to 360 scale that the angles are compared on: -5 becomes 355.
    float m_leftMax() const { return leftMax + 360.0f; }
    float m_upMax() const { return upMax + 360.0f; }

    void SetTargetTran(const std::shared_ptr<engine::Transform>& target, bool isInPhoto);
    void SetTargetPosition(float dx, float dy);

    // A new drag stops the after-turn of the last one, which would otherwise add to it.
    void OnBeginDrag(engine::PointerEventData&) override { m_enableUpdate = false; }
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void LateUpdate() override;
};

// Moves or resizes its own RectTransform. OnBeginDrag picks one of the two for the whole drag, and
// resizing goes first. Start must have run, because it sets rect and the top left anchoring that
// the sums assume.
class UIDragResizeObject : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    ENGINE_COMPONENT(UIDragResizeObject)
public:
    enum ResizeType : int {
        // Edges are single bits, so a corner is the sum of its two edges: LEFT 1 and BOTTOM 8 make
        // BOTTOM_LEFT 9.
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 4,
        BOTTOM = 8,
        TOP_LEFT = 3,
        TOP_RIGHT = 6,
        BOTTOM_RIGHT = 12,
        BOTTOM_LEFT = 9
    };

    UIDragResizeObject() = default;
    UIDragResizeObject(const UIDragResizeObject& o)
        : Component(o), engine::IBeginDragHandler(), engine::IDragHandler(), engine::IEndDragHandler() {
        engine::CopyOwnFields(*this, o);
    }
    template <class V>
    static void Fields(V& v) {
        v("draggble", &UIDragResizeObject::draggble);
        v("resizable", &UIDragResizeObject::resizable);
        v("resizeEdge", &UIDragResizeObject::resizeEdge);
        v("maxSize", &UIDragResizeObject::maxSize);
        v("minSize", &UIDragResizeObject::minSize);
        v("titleBar", &UIDragResizeObject::titleBar, engine::kNotInTemplate);
        v("clampEdge", &UIDragResizeObject::clampEdge);
    }

    bool draggble = true;
    bool resizable = true;
    // Width of the band inside each border where a press starts a resize.
    float resizeEdge = 10.0f;
    // Left at its default, it is replaced by the reference resolution in Start.
    engine::Vector2 maxSize;
    engine::Vector2 minSize{100.0f, 100.0f};
    // Optional. When set, a move must start on it, and a press on it or its children does not
    // resize.
    std::shared_ptr<engine::RectTransform> titleBar;
    bool clampEdge = true;
    engine::Vector2 m_dragBegin, m_dragEnd, m_originPosition, m_originSize;
    bool m_dragging = false, m_resizing = false;
    int m_resizeType = NONE;
    std::weak_ptr<engine::RectTransform> rect;

    void Start() override;
    // A panel hidden during a drag may get no end event, so the drag is dropped here.
    void OnDisable() override { Reset(); }
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    // The bar is a reference to another object, so a copied panel has to have it mapped to the
    // copy's own bar.
    void OnCloned(const engine::CloneMap& map) override { map.Remap(titleBar); }

private:
    void Reset();
    bool OnTitleBar(const std::shared_ptr<engine::GameObject>& pressed) const;
};

}  // namespace ui
