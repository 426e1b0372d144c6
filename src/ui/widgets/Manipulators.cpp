/*
 * Changes a number, a model's rotation or a panel's rectangle from user input, and keeps each
 * inside its limits. The number stepper sends clicks, holds and typed text through one clamping
 * method, which writes the display. The two drag components save state when a drag begins or ends
 * and use it in later events: the model goes on turning from its last drag delta, and the panel is
 * recomputed from the rectangle it had at the start.
 */
#include "ui/widgets/Manipulators.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/UIManager.h"
#include "ui/toolkit/Spring.h"
#include "util/ExtendedMethods.h"

namespace ui {

namespace {
float GameTime() { return engine::Engine::Current().clock().time(); }
float FrameTime() { return engine::Engine::Current().clock().deltaTime(); }
}  // namespace

// --- ValueInputAssist ---

std::shared_ptr<ValueInputAssist> ValueInputAssist::Create(const std::shared_ptr<engine::Button>& minus,
                                                           const std::shared_ptr<engine::Button>& add,
                                                           const std::shared_ptr<engine::InputField>& input) {
    // The widgets must be stored before Init, which attaches listeners to whichever of them are
    // set.
    auto v = core::LogicObject::_Create<ValueInputAssist>("ValueInputAssist");
    v->_minus = minus;
    v->_add = add;
    v->_input = input;
    v->_text = input ? input->textComponent.lock() : nullptr;
    v->Init();
    return v;
}

std::shared_ptr<ValueInputAssist> ValueInputAssist::Create(const std::shared_ptr<engine::Button>& minus,
                                                           const std::shared_ptr<engine::Button>& add,
                                                           const std::shared_ptr<engine::Text>& text) {
    // With no field set, ProcessFixed and SetValue write the text and call OnValueChange
    // themselves.
    auto v = core::LogicObject::_Create<ValueInputAssist>("ValueInputAssist");
    v->_minus = minus;
    v->_add = add;
    v->_text = text;
    v->Init();
    return v;
}

// Drops the widgets and callbacks so that a reused object holds nothing from its last owner.
// Zeroing fValue matters too: Init does not set it but displays it.
void ValueInputAssist::PoolReset() {
    LogicObject::PoolReset();
    _add = _minus = nullptr;
    _input = nullptr;
    _text = nullptr;
    addPress = minusPress = false;
    fValue = timer = 0.0f;
    value = 0;
    limit_min = INT32_MIN;
    m_limitMax = INT32_MAX;
    OnOverFlow = nullptr;
    OnValueChange = nullptr;
}

void ValueInputAssist::Init() {
    limit_min = INT32_MIN;
    m_limitMax = INT32_MAX;
    value = 0;
    // The buttons and the field keep these listeners and may outlive the stepper, so they hold it
    // weakly and test it before each call.
    std::weak_ptr<ValueInputAssist> self = std::static_pointer_cast<ValueInputAssist>(shared_from_this());
    auto wire = [&](const std::shared_ptr<engine::Button>& button, bool minus) {
        if (!button) return;
        if (auto* hold = util::ExtendedMethods::onPressed(button))
            hold->AddListener([self, minus](bool on) {
                if (auto s = self.lock(); s && *s) s->OnHold(minus, on);
            });
        button->onClick.AddListener([self, minus] {
            // A click moves by a whole 1, while a hold moves by the curve's step.
            if (auto s = self.lock(); s && *s) s->ProcessFixed(s->fValue + (minus ? -1.0f : 1.0f));
        });
    };
    wire(_minus, true);
    wire(_add, false);
    if (_input)
        _input->onValueChanged.AddListener([self](const std::string& s) {
            if (auto v = self.lock(); v && *v) v->OnInput(s);
        });
    // Through (0 s, 0.1), (1 s, 0.5), (2 s, 1) and (4 s, 5), smooth between.
    animCurve =
        engine::AnimationCurve({engine::Keyframe(0.0f, 0.1f, 0.4f, 0.4f), engine::Keyframe(1.0f, 0.5f, 0.45f, 0.45f),
                                engine::Keyframe(2.0f, 1.0f, 1.25f, 1.25f), engine::Keyframe(4.0f, 5.0f, 2.0f, 2.0f)});
    // Shows the starting number. Create has not returned yet, so a callback that the caller sets
    // afterwards does not hear of it.
    ProcessFixed(fValue);
}

// Takes the new absolute number, clamps it and displays it. fValue keeps the fraction so that
// small steps add up: 1.95 shows 1, and a further 0.1 makes 2.05 and shows 2. The cut is toward
// zero, so -2.9 shows -2.
void ValueInputAssist::ProcessFixed(float v) {
    fValue = std::clamp(v, static_cast<float>(limit_min), static_cast<float>(m_limitMax));
    // True only when the upper limit cut the number. With limits 0 to 10, 10.5 becomes 10 and
    // calls OnOverFlow, while -1 becomes 0 silently.
    if (v > fValue && OnOverFlow) OnOverFlow();
    value = static_cast<int32_t>(std::trunc(static_cast<double>(fValue)));
    if (value > m_limitMax) value = m_limitMax;  // float rounding near the int32 ends
    if (_input) {
        _input->SetText(std::to_string(value));
        // With a field, OnValueChange is left to OnInput, the listener on the field's text;
        // calling it here as well would report a change twice.
        return;
    }
    if (_text) _text->SetText(std::to_string(value));
    if (OnValueChange) OnValueChange(value);
}

void ValueInputAssist::SetValue(int32_t v) {
    v = std::clamp(v, limit_min, m_limitMax);
    fValue = static_cast<float>(v);
    // The integer is stored directly, not read back from fValue, because a float cannot hold every
    // integer above 16777216. A value beyond the limits is clamped without calling OnOverFlow.
    value = v;
    if (_input) {
        _input->SetText(std::to_string(value));
        return;
    }
    if (_text) _text->SetText(std::to_string(value));
    if (OnValueChange) OnValueChange(value);
}

void ValueInputAssist::SetLimit(int32_t min, int32_t max) {
    m_limitMax = max;
    // Keeps the lower limit from passing the upper one, which std::clamp requires: SetLimit(5, 3)
    // leaves both at 3.
    limit_min = std::min(min, max);
    // Clamping before ProcessFixed keeps a tightened limit from counting as an overflow: 9 under a
    // new maximum of 5 arrives there as 5, and OnOverFlow stays silent.
    value = std::clamp(value, limit_min, m_limitMax);
    fValue = static_cast<float>(value);
    ProcessFixed(static_cast<float>(value));
}

void ValueInputAssist::OnHold(bool minus, bool on) {
    (minus ? minusPress : addPress) = on;
    // The end of a hold only clears its flag, which stops the steps in OnRootUpdate.
    if (!on) return;
    // The curve is read by the time since this moment, so each new hold starts again at the small
    // steps.
    timer = GameTime();
    const float step = animCurve.Evaluate(0.0f);
    ProcessFixed(fValue + (minus ? -step : step));
}

void ValueInputAssist::OnRootUpdate(float) {
    if (!minusPress && !addPress) return;
    const float step = animCurve.Evaluate(GameTime() - timer);
    // The step is added once per update and is not scaled by frame time. When both buttons are
    // held, minus wins.
    ProcessFixed(fValue + (minusPress ? -step : step));
}

void ValueInputAssist::OnInput(std::string s) {
    int32_t parsed = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, parsed);
    // Text that is not a whole number keeps the value it had (and is written back).
    if (ec == std::errc() && p == end && begin != end) value = parsed;
    // Applies the limits and rewrites the field, which can bring a nested call of this method
    // before the lines below run.
    ProcessFixed(static_cast<float>(value));
    const std::string shown = std::to_string(Value());
    // The text differs from the number kept, as with "007" for 7 or letters for the old value. The
    // visible text is corrected, and this call reports nothing.
    if (s != shown) {
        if (auto t = _input ? _input->textComponent.lock() : nullptr) t->SetText(shown);
        return;
    }
    if (OnValueChange) OnValueChange(value);
}

// --- OnDragCreature ---

void OnDragCreature::SetTargetTran(const std::shared_ptr<engine::Transform>& target, bool isInPhoto) {
    m_target = target;
    m_isInPhoto = isInPhoto;
}

// Turns the target by a drag delta scaled by sensitivity and frame time. Sideways movement turns
// it about y and vertical movement about x; z is kept.
void OnDragCreature::SetTargetPosition(float dx, float dy) {
    auto target = m_target.lock();
    if (!target) return;
    const engine::Vector3 e = target->localEulerAngles();
    const float dt = FrameTime();
    float y = e.y - dx * caSensitivity * dt;
    // Angles up to 180 are held against the positive limit, and those above 180 against the
    // negative limit plus 360. With limits of -5 and 5, 7 becomes 5 and 353 becomes 355.
    if (y > rightMax && y < 180.0f) y = rightMax;
    if (y > 180.0f && y < m_leftMax()) y = m_leftMax();
    float x = e.x + dy * caSensitivity * dt;
    if (x > downMax && x < 180.0f) x = downMax;
    if (x > 180.0f && x < m_upMax()) x = m_upMax();
    target->SetLocalEulerAngles({x, y, e.z});
}

void OnDragCreature::OnDrag(engine::PointerEventData& e) {
    if (m_isInPhoto) {
        if (auto target = m_target.lock()) {
            engine::Vector3 angles = target->localEulerAngles();
            // In photo mode the model turns about y only, with no limit and no frame time: a delta
            // of 10 at sensitivity 1 turns it by -4 degrees.
            angles.y += e.delta.x * ctSensitivity * -0.4f;
            target->SetLocalEulerAngles(angles);
        }
        return;
    }
    SetTargetPosition(e.delta.x, e.delta.y);
}

void OnDragCreature::OnEndDrag(engine::PointerEventData& e) {
    // The last delta becomes the starting speed of the after-turn; a pointer at rest on release
    // leaves none.
    if (e.delta != engine::Vector2{} && !m_isInPhoto) {
        m_nowPosition = e.delta;
        m_enableUpdate = true;
    } else {
        m_enableUpdate = false;
    }
}

void OnDragCreature::LateUpdate() {
    if (!inertia || !m_enableUpdate || m_isInPhoto) return;
    if (m_nowPosition == engine::Vector2{}) {
        m_enableUpdate = false;
        return;
    }
    const float dt = FrameTime();
    // The remaining delta is eased toward 0 and applied as if the drag went on, so the angle
    // limits hold here too.
    m_nowPosition.x = SpringStep(m_nowPosition.x, 0.0f, m_velocity.x, stopTime, dt);
    m_nowPosition.y = SpringStep(m_nowPosition.y, 0.0f, m_velocity.y, stopTime, dt);
    SetTargetPosition(m_nowPosition.x, m_nowPosition.y);
}

// --- UIDragResizeObject ---

void UIDragResizeObject::Start() {
    auto rt = gameObject() ? gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    rect = rt;
    if (!rt) return;
    // Size and corners are read before the anchors and pivot change, as those changes would alter
    // them.
    engine::Vector2 size = rt->rect().size();
    engine::Vector3 corners[4];
    engine::RectTransformUtility::GetWorldCorners(*rt, corners);
    // An unset maxSize means the whole design area.
    if (maxSize == engine::Vector2{}) maxSize = UIManager::referenceResolution();
    size.x = std::clamp(size.x, 0.0f, std::max(0.0f, maxSize.x));
    size.y = std::clamp(size.y, 0.0f, std::max(0.0f, maxSize.y));
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({0.0f, 1.0f});
    // Anchor and pivot go to the top left, and the saved corner puts the panel back in place. The
    // drag code relies on this: x grows to the right from 0, and y runs from 0 at the top down to
    // negative numbers.
    rt->SetPivot({0.0f, 1.0f});
    rt->SetPosition(corners[1]);
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

void UIDragResizeObject::Reset() {
    m_dragging = m_resizing = false;
    m_resizeType = NONE;
}

bool UIDragResizeObject::OnTitleBar(const std::shared_ptr<engine::GameObject>& pressed) const {
    auto bar = titleBar ? titleBar->gameObject() : nullptr;
    // Walks up the parents, so a press on a child of the bar counts as on the bar.
    for (auto node = pressed; bar && node; node = node->parent())
        if (node == bar) return true;
    return false;
}

void UIDragResizeObject::OnBeginDrag(engine::PointerEventData& e) {
    auto rt = rect.lock();
    if (!rt || (!draggble && !resizable)) return;
    // Clears edge flags from an earlier drag, since the tests below only add bits.
    Reset();
    m_dragBegin = e.position;
    m_originPosition = rt->anchoredPosition();
    m_originSize = rt->rect().size();
    // The object the press went to: the hit under it, else the selected object.
    auto pressed = e.rawPointerPress;
    if (!pressed)
        if (auto es = engine::EventSystem::current()) pressed = es->currentSelectedGameObject();
    if (resizable && !(titleBar && pressed && OnTitleBar(pressed))) {
        engine::Vector2 p;
        auto camera = UIManager::worldCamera();
        // The edge is chosen by where the press landed, not by where the pointer was once the drag
        // was recognised.
        if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.pressPosition, camera.get(), p)) {
            const float w = m_originSize.x, h = m_originSize.y, edge = resizeEdge;
            // The point is relative to the top left corner. In a 300 by 200 panel with an edge of
            // 10, (295, -196) sets RIGHT and BOTTOM, which together are BOTTOM_RIGHT.
            if (p.x < edge) m_resizeType |= LEFT;
            if (p.x > w - edge) m_resizeType |= RIGHT;
            if (p.y > -edge) m_resizeType |= TOP;
            if (p.y < -(h - edge)) m_resizeType |= BOTTOM;
        }
        m_resizing = m_resizeType != NONE;
    }
    if (!m_resizing && draggble && (!titleBar || (pressed && titleBar->gameObject() == pressed))) m_dragging = true;
}

void UIDragResizeObject::OnDrag(engine::PointerEventData& e) {
    auto rt = rect.lock();
    if (!rt || (!m_dragging && !m_resizing)) return;
    // Movement is measured from the start of the drag and applied to the saved origin, so rounding
    // and clamping do not build up from event to event.
    engine::Vector2 d = e.position - m_dragBegin;
    const engine::Vector2 R = UIManager::referenceResolution();
    const engine::Vector2 size = rt->rect().size();
    const float w = size.x, h = size.y;
    engine::Vector2 p = m_originPosition;
    auto clampPosition = [&] {
        // Keeps the panel inside the design area. For 300 by 200 in 1920 by 1080, x stays in 0 to
        // 1620 and y in -880 to 0. The inner max and min keep the bounds in order when the panel
        // is larger than the area.
        p.x = std::clamp(p.x, 0.0f, std::max(0.0f, R.x - w));
        p.y = std::clamp(p.y, std::min(0.0f, h - R.y), 0.0f);
    };
    if (m_resizing) {
        engine::Vector2 s = m_originSize;
        if (m_resizeType & LEFT) p.x += d.x;
        if (m_resizeType & TOP) p.y += d.y;
        // Takes back the part of the movement beyond the border, so the opposite edge stays put.
        // From x 20 and width 300, a pull of -50 gives x -30; d.x becomes -20, x is clamped to 0
        // and the width is 320.
        if (p.x < 0.0f) d.x -= p.x;
        if (p.y > 0.0f) d.y -= p.y;
        clampPosition();
        if (m_resizeType & LEFT) s.x -= d.x;
        if (m_resizeType & BOTTOM) s.y -= d.y;
        if (m_resizeType & TOP) s.y += d.y;
        const float width = (m_resizeType & RIGHT) ? s.x + d.x : s.x;
        // Growth stops at the border of the area: at x 1700 of 1920 at most 220 is left. The outer
        // max keeps this bound from falling below minSize, as std::clamp needs ordered bounds.
        const float maxWidth = std::max(minSize.x, std::min(maxSize.x, R.x - p.x));
        const float maxHeight = std::max(minSize.y, std::min(maxSize.y, R.y + p.y));
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, std::clamp(width, minSize.x, maxWidth));
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, std::clamp(s.y, minSize.y, maxHeight));
    } else {
        p = m_originPosition + d;
        // clampEdge matters only for moving; resizing clamps in either case.
        if (clampEdge) clampPosition();
    }
    rt->SetAnchoredPosition(p);
}

void UIDragResizeObject::OnEndDrag(engine::PointerEventData& e) {
    m_dragEnd = e.position;
    Reset();
}

}  // namespace ui
