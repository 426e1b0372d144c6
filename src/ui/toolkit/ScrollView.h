#pragma once
// The recycling list of every list window: one scroll axis, drag, wheel, inertia, the elastic rubber band and an
// optional page snap, showing any number of data elements through a fixed pool of item views copied from a
// template. Item i is the pool entry at i - poolStart; data element d is cell d mod gridCount of item
// d div gridCount (a template with children "0", "1", ... is a row of cells).
//
// The pool holds viewCount + 2 item views and is made once, in the first frame step in which the view is at least
// one unit wide. Scrolling by n items moves n entries from one end of the pool to the other and rebinds only
// those; a jump of at least the pool's size rebinds all. Steady scrolling allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class GameObject;
}

namespace ui {

class ScrollView : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IScrollHandler {
    ENGINE_COMPONENT(ScrollView)
public:
    enum class ScrollType { Vertical = 0, Horizontal = 1 };
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using Rect = std::shared_ptr<engine::RectTransform>;
    using CellCallback = std::function<void(const Rect& node, int dataIndex)>;

    ScrollView() = default;
    ScrollView(const ScrollView& o);
    ~ScrollView() override;
    // The content, viewport and template of a template are paths below the list's object.
    template <class V>
    static void Fields(V& v) {
        v("content", &ScrollView::contentPath);
        v("viewport", &ScrollView::viewportPath);
        v("template", &ScrollView::templatePath);
        v("padding", &ScrollView::m_Padding, [](ScrollView& s, float padding) { s.padding(padding); });
        v("scrollType", &ScrollView::m_ScrollType, engine::FieldRange{0, 1},
          [](ScrollView& s, ScrollType type) { s.scrollType(type); });
        v("movementType", &ScrollView::movementType, engine::FieldRange{0, 2});
        v("elasticity", &ScrollView::elasticity);
        v("inertia", &ScrollView::inertia);
        v("decelerationRate", &ScrollView::decelerationRate);
        v("scrollSensitivity", &ScrollView::scrollSensitivity);
        v("pageView", &ScrollView::m_PageView, [](ScrollView& s, bool on) { s.pageView(on); });
        v("pageMoveThreshold", &ScrollView::pageMoveThreshold);
        v("pageMoveDuration", &ScrollView::pageMoveDuration);
        v("disableDrag", &ScrollView::m_DisableDrag, [](ScrollView& s, bool off) { s.disableDrag(off); });
        v("m_Content", &ScrollView::m_Content, engine::kNotInTemplate);
        v("m_Viewport", &ScrollView::m_Viewport, engine::kNotInTemplate);
        v("m_Template", &ScrollView::m_Template, engine::kNotInTemplate);
        v("m_Progress", &ScrollView::m_Progress, engine::kNotInTemplate);
    }

    // Template settings: paths below the list's object, resolved when it wakes if the reference is unset.
    std::string contentPath, viewportPath, templatePath;

    // Plain callbacks; a data source installs the first three.
    CellCallback onSetData;
    CellCallback onClick;
    std::function<void()> onDestroy;
    std::function<void()> onPageCountChanged;

    engine::UIEvent<int>& onIndexChanged() { return m_OnIndexChanged; }
    engine::UIEvent<int>& onStartPageChanged() { return m_OnStartPageChanged; }
    engine::UIEvent<int>& onCurrentPageChanged() { return m_OnCurrentPageChanged; }
    engine::UIEvent<float>& onProgress() { return m_OnProgressChanged; }

    // Settings.
    const Rect& content() const { return m_Content; }
    void content(Rect value) { m_Content = std::move(value); }
    const Rect& viewport() const { return m_Viewport; }
    void viewport(Rect value);
    const Rect& templateRect() const { return m_Template; }
    void templateRect(Rect value);  // a change recreates the pool
    float padding() const { return m_Padding; }
    void padding(float value);
    ScrollType scrollType() const { return m_ScrollType; }
    void scrollType(ScrollType value);
    bool vertical() const { return m_ScrollType == ScrollType::Vertical; }
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds of the elastic return
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed left after one second
    float scrollSensitivity = 1.0f;
    bool pageView() const { return m_PageView; }
    void pageView(bool value);
    float pageMoveThreshold = 0.015f;
    float pageMoveDuration = 0.25f;  // per-frame smoothing factor of a page move
    bool disableDrag() const { return m_DisableDrag; }
    void disableDrag(bool value);

    // State.
    float progress() const { return m_Progress; }
    void progress(float value) { SetProgress(value); }
    int currentIndex() const { return m_currentIndex; }
    void currentIndex(int value) { ScrollToIndex(value, 0.2f); }
    int startPage() const { return m_startPage; }
    void startPage(int value) { ScrollToPage(value); }
    int startIndex() const { return m_startIndex; }
    int endIndex() const { return m_endIndex; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int itemCount() const { return m_itemCount; }
    int gridCount() const { return m_gridCount; }
    int viewCount() const { return m_viewCount; }
    int dataCount() const { return m_dataCount; }
    int poolStart() const { return m_poolStart; }
    int poolEnd() const { return m_poolEnd; }
    bool poolCreated() const { return m_poolCreated; }
    bool dragging() const { return m_Dragging; }
    engine::Vector2 velocity() const { return m_Velocity; }
    void velocity(engine::Vector2 v) { m_Velocity = v; }
    double moveTarget() const { return m_moveTarget; }
    double moveSpeed() const { return m_moveSpeed; }
    Rect viewRect() const;
    const engine::Bounds& contentBounds() const { return m_ContentBounds; }
    const engine::Bounds& viewBounds() const { return m_ViewBounds; }

    float templateSize() const;
    float itemSize() const;
    float pageSize() const;
    float boundSize() const;
    float contentLocation() const;
    float contentPosition() const;

    // Operations.
    void UpdateDataCount(int dataCount);
    void UpdateItem(int index);
    void UpdateData(int dataIndex);
    void UpdatePoolItemLayout();
    void RebuildContent();
    void ScrollToIndex(int index, float speed);
    void ScrollToData(int dataIndex, float speed);
    void ScrollToPage(int page);
    void SetProgress(float progress);
    virtual void StopMovement();
    virtual void SetDragState(bool enable);
    // Fills `out` (cleared first) with the item views in pool order, or only the active ones from startIndex on.
    void GetPoolItems(std::vector<Rect>& out) const;
    void GetVisiblePoolItems(std::vector<Rect>& out);
    Rect GetNodeByIndex(int dataIndex) const;
    // The pool creation of the frame step: once, when the view is at least one unit wide.
    void TryCreatePool();
    void CreatePool();

    // Toolkit events.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    // Layout participation: no size of its own; the vertical step and the post-layout pass refresh the bounds.
    float minWidth() const { return -1.0f; }
    float preferredWidth() const { return -1.0f; }
    float flexibleWidth() const { return -1.0f; }
    float minHeight() const { return -1.0f; }
    float preferredHeight() const { return -1.0f; }
    float flexibleHeight() const { return -1.0f; }
    int layoutPriority() const { return -1; }
    void SetLayoutHorizontal() {}
    void SetLayoutVertical();
    void LayoutComplete();
    bool layoutRebuilt() const { return m_HasRebuiltLayout; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The frame step.
    void LateUpdate() override;

protected:
    virtual void SetContentAnchoredPosition(engine::Vector2 position);
    virtual void SetContentLayout();
    bool IsActive() const;
    void OnCloned(const engine::CloneMap& map) override;

private:
    struct PoolEntry {
        Rect item;
        std::vector<Rect> cells;  // cell k = the item's child "k", none when missing
    };
    void SetContentAnchoredPosition(double along);
    void SetContentPosition(float location);
    void ApplyContentPosition(engine::Vector2 position);
    void UpdateBounds();
    void UpdateIndex();
    void UpdatePage();
    void UpdateProgress();
    void SetCurrentIndex(int start, int current);
    void BindItem(PoolEntry& entry, int index);
    void MakeClickable(PoolEntry& entry, int k);
    void OnItemClick(const engine::RectTransform* item, const Rect& cell, int k);
    engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
    float ContentSizeAlong() const;
    double PageTarget(int page) const;
    void ComputeMetrics();

    Rect m_Content, m_Viewport, m_Template;
    float m_Padding = 10.0f;
    ScrollType m_ScrollType = ScrollType::Vertical;
    float m_Progress = 0.0f;
    bool m_PageView = false;
    bool m_DisableDrag = false;
    engine::UIEvent<int> m_OnIndexChanged, m_OnStartPageChanged, m_OnCurrentPageChanged;
    engine::UIEvent<float> m_OnProgressChanged;

    engine::Vector2 m_PointerStartLocalCursor;
    engine::Vector2 m_ContentStartPosition;
    engine::Bounds m_ContentBounds, m_ViewBounds;
    engine::Vector2 m_Velocity;
    bool m_Dragging = false;
    bool m_poolCreated = false;
    engine::Vector2 m_PrevPosition;
    engine::Bounds m_PrevContentBounds, m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    double m_contentPosition = 0.0;
    double m_moveTarget = 0.0;
    double m_moveSpeed = 0.0;
    std::vector<PoolEntry> m_pool;
    int m_startIndex = 0, m_currentIndex = 0, m_endIndex = 0, m_itemCount = 0;
    int m_startPage = 0, m_currentPage = 0, m_pageCount = 0;
    int m_gridCount = 1, m_viewCount = 0, m_dataCount = 0;
    int m_poolStart = 0, m_poolEnd = 0;
};

// A list inside another list that scrolls along the other axis: a drag mostly along the other axis goes to the
// enclosing list.
class ScrollViewEx : public ScrollView {
    ENGINE_COMPONENT(ScrollViewEx)
public:
    ScrollViewEx() = default;
    ScrollViewEx(const ScrollViewEx& o) : ScrollView(o) {}

    std::weak_ptr<ScrollView> parentScrollView;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace ui
