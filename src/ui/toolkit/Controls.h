#pragma once
// The game's own controls beside the toolkit's: page dots for a page-mode list, a dropdown whose list ticks
// several options (a bit mask, with an optional "all" option), and an image hit only inside a polygon.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentFields.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tween.h"
#include "ui/toolkit/ScrollView.h"

namespace engine {
class TemplateFields;
}

namespace ui {

// A tap on the tab that is on, in a group that allows switching off (so that the code may turn every tab off),
// turns it back on without its value events: a tap never leaves a tab set with none on. A tab that is not active
// (turned off by the code while hidden) is left off. True when it turned the tab back on.
inline bool KeepTabOn(engine::Toggle& tab) {
    const auto group = tab.group();
    if (tab.isOn() || !tab.IsActive() || !group || group->AnyTogglesOn()) return false;
    tab.SetIsOnWithoutNotify(true);
    return true;
}

// Dot k of the current block stands for page b + k, b = current - current mod limit.
class PageNavigator : public engine::ToggleGroup {
    ENGINE_COMPONENT(PageNavigator)
public:
    enum class ChildrenType { Template = 0, Custom = 1 };

    PageNavigator() = default;
    PageNavigator(const PageNavigator& o) : ToggleGroup(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        ToggleGroup::Fields(v);
        v("view", &PageNavigator::m_view, engine::kNotInTemplate);
        v("interactable", &PageNavigator::m_interactable, [](PageNavigator& n, bool on) { n.interactable(on); });
        v("childrenType", &PageNavigator::m_childrenType, engine::FieldRange{0, 1},
          [](PageNavigator& n, ChildrenType type) { n.childrenType(type); });
        v("template", &PageNavigator::m_template, engine::kNotInTemplate);
        v("limit", &PageNavigator::m_limit, engine::FieldRange{1, INT32_MAX},
          [](PageNavigator& n, int limit) { n.limit(limit); });
    }

    std::shared_ptr<ScrollView> view() const { return m_view.lock(); }
    void view(const std::shared_ptr<ScrollView>& v) { SetView(v); }
    void SetView(const std::shared_ptr<ScrollView>& v);
    bool interactable() const { return m_interactable; }
    void interactable(bool value) { SetInteractable(value); }
    void SetInteractable(bool value);
    ChildrenType childrenType() const { return m_childrenType; }
    void childrenType(ChildrenType type) { m_childrenType = type; }  // a template setting
    const std::shared_ptr<engine::RectTransform>& templateRect() const { return m_template; }
    void templateRect(std::shared_ptr<engine::RectTransform> value);
    int limit() const { return m_limit; }
    void limit(int value);
    int pageCount() const;
    int current() const;
    void current(int page);

    void Rebuild();
    void OnPageChanged(int page);
    void UpdateLayout(bool updateCurrent);
    void ValidateNavigators();

    void Start() override;
    void OnDestroy() override { Unbind(); }

protected:
    void OnToggleOn(const std::shared_ptr<engine::Toggle>& toggle) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    int BlockStart() const;
    void Bind();
    void Unbind();
    void SetupDot(const std::shared_ptr<engine::GameObject>& dot, int position);

    std::weak_ptr<ScrollView> m_view;
    bool m_interactable = false;
    ChildrenType m_childrenType = ChildrenType::Template;
    std::shared_ptr<engine::RectTransform> m_template;
    int m_limit = 10;
    std::weak_ptr<engine::RectTransform> m_rect;
};

// Option i is bit i of the mask; at most 31 options are used (a 32nd and later are refused with a warning, so
// that bits never alias and the full mask stays a positive int32).
class MultiDropdown : public engine::Selectable,
                      public engine::IPointerClickHandler,
                      public engine::ISubmitHandler,
                      public engine::ICancelHandler {
    ENGINE_COMPONENT(MultiDropdown)
public:
    static constexpr int kMaxOptions = 31;
    MultiDropdown() = default;
    MultiDropdown(const MultiDropdown& o)
        : Selectable(o), engine::IPointerClickHandler(), engine::ISubmitHandler(), engine::ICancelHandler() {
        engine::CopyOwnFields(*this, o);
    }
    template <class V>
    static void Fields(V& v) {
        Selectable::Fields(v);
        v("m_Template", &MultiDropdown::m_Template, engine::kNotInTemplate);
        v("m_ItemText", &MultiDropdown::m_ItemText, engine::kNotInTemplate);
        v("m_ItemImage", &MultiDropdown::m_ItemImage, engine::kNotInTemplate);
        v("value", &MultiDropdown::m_Value, engine::kNotInTemplate);
        v("allIndex", &MultiDropdown::m_AllIndex, [](MultiDropdown& d, int index) { d.allIndex(index); });
        v("options", &MultiDropdown::m_Options, engine::kNotInTemplate);
    }

    std::shared_ptr<engine::RectTransform> m_Template;
    std::shared_ptr<engine::Text> m_ItemText;
    std::shared_ptr<engine::Image> m_ItemImage;

    int32_t value() const { return m_Value; }
    void value(int32_t v);
    int allIndex() const { return m_AllIndex; }
    void allIndex(int index);
    const std::vector<engine::OptionData>& options() const { return m_Options; }
    void options(std::vector<engine::OptionData> list);
    engine::UIEvent<int32_t>& onValueChanged() { return m_OnValueChanged; }

    bool ItemSelected(int index) const;
    int32_t SetItemSelectState(int index, bool selected);
    void AddOptions(const std::vector<engine::OptionData>& list);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    void ClearOptions() { options({}); }
    int32_t ValidateValue(int32_t v) const;

    void Show();
    void Hide();
    bool shown() const { return engine::Live(m_Dropdown); }
    std::shared_ptr<engine::GameObject> list() const { return m_Dropdown; }
    std::shared_ptr<engine::GameObject> blocker() const { return m_Blocker; }

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnSubmit(engine::BaseEventData&) override { Show(); }
    void OnCancel(engine::BaseEventData&) override { Hide(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    int32_t FullMask() const;
    void RefreshToggles();
    void OnSelectItem(const std::shared_ptr<engine::Toggle>& toggle);
    bool ValidateTemplate();
    engine::Routine DestroyLater(std::shared_ptr<engine::GameObject> list);

    int32_t m_Value = 0;
    int m_AllIndex = -1;
    std::vector<engine::OptionData> m_Options;
    engine::UIEvent<int32_t> m_OnValueChanged;
    std::shared_ptr<engine::GameObject> m_Dropdown;
    std::shared_ptr<engine::GameObject> m_Blocker;
    std::vector<std::shared_ptr<engine::Toggle>> m_Items;
    std::shared_ptr<engine::Tween> m_AlphaTweenRunner;
    bool validTemplate = false;
    bool m_lockToggleHandler = false;
};

// Polygon points are relative to the rectangle's top-left corner, y growing downwards.
class ImageShape : public engine::Image, public engine::ICanvasRaycastFilter {
    ENGINE_COMPONENT(ImageShape)
public:
    ImageShape() = default;
    ImageShape(const ImageShape& o) : Image(o), engine::ICanvasRaycastFilter() { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        Image::Fields(v);
        v("disableHitTest", &ImageShape::disableHitTest);
        v("inverse", &ImageShape::inverse);
        v("cornners", &ImageShape::cornners, engine::ReadWith(&ReadCorners));
    }
    // The polygon of a template: one "x,y" value per point; a malformed point is skipped.
    static void ReadCorners(ImageShape& shape, engine::TemplateFields& fields, const std::string& name);

    std::vector<engine::Vector2> cornners;
    bool disableHitTest = false;
    bool inverse = false;

    // Even-odd test; fewer than three points never contain anything.
    virtual bool HitTest(engine::Vector2 point) const;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) override;
};

}  // namespace ui
