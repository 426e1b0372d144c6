/*
 * Shows a long list with a few item views that are reused as the content moves. Drags, the wheel,
 * the scroll commands and the per-frame step in LateUpdate move the content through
 * ApplyContentPosition, which then refreshes bounds, index, page and progress in that order. Entry
 * p of the pool stands for item m_poolStart + p, so a change of index turns the pool round and
 * rebinds the entries that came in. The first pool waits until the view has a width, and the data
 * count has to be given through UpdateDataCount before items become active. Positions are kept
 * signed along the scroll axis, while a "location" is the distance from the start of the list.
 * ScrollViewEx shares a drag with the list around it.
 */
#include "ui/toolkit/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "ui/toolkit/Spring.h"

namespace ui {

using core::Logger;
using engine::Vector2;
using engine::Vector3;

namespace {

// Decimal names without a heap allocation for any index the list can reach (short-string storage).
std::string IndexName(int i) { return std::to_string(i); }

// Resistance curve for a pull beyond the edge: the result grows ever more slowly and stays below
// viewSize however far the pointer goes, with the sign of the pull kept.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

bool IsLeft(const engine::PointerEventData& e) { return e.button == engine::PointerEventData::InputButton::Left; }

}  // namespace

ScrollView::ScrollView(const ScrollView& o)
    : Component(o), engine::IPointerDownHandler(), engine::IPointerUpHandler(),
      engine::IInitializePotentialDragHandler(), engine::IBeginDragHandler(), engine::IDragHandler(),
      engine::IEndDragHandler(), engine::IScrollHandler() {
    engine::CopyOwnFields(*this, o);
}

ScrollView::~ScrollView() = default;

void ScrollView::OnCloned(const engine::CloneMap& map) {
    map.Remap(m_Content);
    map.Remap(m_Viewport);
    map.Remap(m_Template);
}

void ScrollView::Awake() {
    auto go = gameObject();
    if (!go) return;
    // A reference that is already set wins over its path; a path that finds nothing leaves the
    // reference null.
    auto resolve = [&](Rect& ref, const std::string& path) {
        if (ref || path.empty()) return;
        if (auto node = go->Find(path)) ref = node->GetComponent<engine::RectTransform>();
    };
    resolve(m_Content, contentPath);
    resolve(m_Viewport, viewportPath);
    resolve(m_Template, templatePath);
}

// --- settings ---

void ScrollView::viewport(Rect value) {
    m_Viewport = std::move(value);
    // Makes the next LateUpdate or OnScroll take fresh bounds through LayoutComplete, since the
    // old ones were measured against another rectangle.
    m_HasRebuiltLayout = false;
}

void ScrollView::templateRect(Rect value) {
    if (value == m_Template) return;
    m_Template = std::move(value);
    CreatePool();
}

void ScrollView::padding(float value) {
    if (value == m_Padding) return;
    m_Padding = value;
    RebuildContent();
}

void ScrollView::pageView(bool value) {
    if (value == m_PageView) return;
    m_PageView = value;
    RebuildContent();
}

void ScrollView::scrollType(ScrollType value) {
    if (value == m_ScrollType) return;
    m_ScrollType = value;
    SetContentLayout();
}

void ScrollView::disableDrag(bool value) {
    if (value == m_DisableDrag) return;
    SetDragState(!value);
}

// --- metrics ---

ScrollView::Rect ScrollView::viewRect() const {
    if (m_Viewport) return m_Viewport;
    auto go = gameObject();
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

float ScrollView::templateSize() const {
    if (!m_Template) return 1.0f;
    const Vector2 s = m_Template->sizeDelta();
    return vertical() ? s.y : s.x;
}

// The distance from one item's start to the next. It is held at 1 or more because metrics, index
// and page targets divide by it; a negative padding could otherwise bring it to zero.
float ScrollView::itemSize() const { return std::max(1.0f, templateSize() + m_Padding); }
float ScrollView::pageSize() const { return vertical() ? m_ViewBounds.size.y : m_ViewBounds.size.x; }
float ScrollView::boundSize() const { return vertical() ? m_ContentBounds.size.y : m_ContentBounds.size.x; }

float ScrollView::contentLocation() const {
    if (!m_Content) return 0.0f;
    // Vertical content moves up (positive y) towards later items and horizontal content moves left
    // (negative x), so the sign is turned for the horizontal case: content at x = -250 has
    // location 250.
    return static_cast<float>(vertical() ? m_contentPosition : -m_contentPosition);
}

float ScrollView::contentPosition() const { return m_Content ? static_cast<float>(m_contentPosition) : 0.0f; }

float ScrollView::ContentSizeAlong() const {
    if (!m_Content) return 0.0f;
    const Vector2 s = m_Content->sizeDelta();
    return vertical() ? s.y : s.x;
}

void ScrollView::ComputeMetrics() {
    // The template's child count is the number of data cells per item, at least 1 so that the
    // divisions by it hold.
    m_gridCount = m_Template && m_Template->childCount() > 0 ? m_Template->childCount() : 1;
    // Rounds up so that a partly filled last item still counts: 10 data in cells of 4 give (10 +
    // 3) / 4 = 3 items.
    m_itemCount = m_dataCount == 0 ? 0 : (m_dataCount + m_gridCount - 1) / m_gridCount;
    const float page = pageSize();
    m_viewCount = static_cast<int>(std::ceil(page / itemSize()));
}

double ScrollView::PageTarget(int page) const {
    // Moves the page start up to the next item boundary, so that a page never opens on a cut item.
    // With a page of 500 and items of 120, page 1 goes to ceil(4.17) * 120 = 600. The result is
    // signed like m_contentPosition, not like a location.
    const double location = std::ceil(static_cast<double>(pageSize()) * page / itemSize()) * itemSize();
    return vertical() ? location : -location;
}

// --- pool ---

void ScrollView::TryCreatePool() {
    if (m_poolCreated) return;
    auto view = viewRect();
    // Before layout has given the view a width there is no use in counting the items that fit;
    // LateUpdate tries again each frame.
    if (!view || view->rect().width < 1.0f) return;
    // Set before the build because binding runs onSetData, which may call back into
    // GetVisiblePoolItems and so into this method. It also keeps a missing template from being
    // logged every frame.
    m_poolCreated = true;
    CreatePool();
    RebuildContent();
}

void ScrollView::CreatePool() {
    if (!m_Content || !m_Template) {
        const char* missing =
            !m_Content && !m_Template ? "content and template" : (!m_Content ? "content" : "template");
        Logger::LogError("ScrollView {0} missing {1}.", name(), missing);
        return;
    }
    UpdateBounds();
    ComputeMetrics();
    // The pool reaches one item beyond the view on both sides. With current index 0 and 5 items in
    // view it covers -1 to 5, which is the m_viewCount + 2 = 7 entries made below. Indices outside
    // the list are bound too, but stay hidden.
    m_poolStart = m_currentIndex - 1;
    m_poolEnd = m_currentIndex + m_viewCount;
    for (auto& entry : m_pool)
        if (auto go = entry.item ? entry.item->gameObject() : nullptr) engine::Destroy(go);
    m_pool.clear();
    const int size = m_viewCount + 2;
    m_pool.reserve(static_cast<size_t>(size));
    auto templateObject = m_Template->gameObject();
    auto contentObject = m_Content->gameObject();
    for (int k = 0; k < size; ++k) {
        auto copy = engine::GameObject::Instantiate(templateObject, contentObject, false);
        if (!copy) continue;
        PoolEntry entry;
        entry.item = copy->GetComponent<engine::RectTransform>();
        if (!entry.item) continue;
        entry.cells.resize(static_cast<size_t>(m_gridCount));
        for (int c = 0; c < m_gridCount; ++c) {
            // Cells are found by name, "0", "1" and so on, within the copy. A name that is not
            // there leaves a null cell, which binding and clicks skip.
            auto cell = copy->Find(IndexName(c));
            if (cell) entry.cells[static_cast<size_t>(c)] = cell->GetComponent<engine::RectTransform>();
        }
        m_pool.push_back(std::move(entry));
        BindItem(m_pool.back(), m_poolStart + k);
        for (int c = 0; c < m_gridCount; ++c) MakeClickable(m_pool.back(), c);
    }
    // Hidden only after the copying; the copies get their own active state from BindItem.
    if (templateObject) templateObject->SetActive(false);
}

void ScrollView::MakeClickable(PoolEntry& entry, int k) {
    const Rect& cell = entry.cells[static_cast<size_t>(k)];
    auto cellObject = cell ? cell->gameObject() : nullptr;
    if (!cellObject) return;
    auto button = cellObject->GetComponent<engine::Button>();
    if (!button) {
        button = cellObject->AddComponent<engine::Button>();
        auto graphic = cellObject->GetComponent<engine::Graphic>();
        if (!graphic) {
            auto image = cellObject->AddComponent<engine::Image>();
            image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));  // invisible, still hit by the pointer
            graphic = image;
        }
        button->targetGraphic = graphic;
    }
    // The list holds its items and their buttons hold this listener, so a strong pointer here
    // would form a cycle and keep the list alive.
    std::weak_ptr<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    // Serves only as an identity to compare with the pool entries in OnItemClick and is never
    // dereferenced.
    const engine::RectTransform* item = entry.item.get();
    std::weak_ptr<engine::RectTransform> weakCell = cell;
    button->onClick.AddListener([self, item, weakCell, k] {
        auto list = self.lock();
        auto c = weakCell.lock();
        if (list && c && engine::Live(list)) list->OnItemClick(item, c, k);
    });
}

void ScrollView::OnItemClick(const engine::RectTransform* item, const Rect& cell, int k) {
    if (m_Dragging) return;
    // The entry's place is looked up at the time of the click because the pool turns while
    // scrolling, so an index captured when the listener was added would go stale. With 4 cells per
    // item, m_poolStart 2, entry 3 and cell 1, the data index is 4 * (2 + 3) + 1 = 21.
    for (size_t p = 0; p < m_pool.size(); ++p) {
        if (m_pool[p].item.get() != item) continue;
        if (onClick) onClick(cell, m_gridCount * (m_poolStart + static_cast<int>(p)) + k);
        return;
    }
}

void ScrollView::BindItem(PoolEntry& entry, int index) {
    auto go = entry.item ? entry.item->gameObject() : nullptr;
    if (!go || !engine::Live(go)) return;  // a destroyed view is moved, never bound
    go->SetName(IndexName(index));
    const float offset = static_cast<float>(index) * itemSize();
    entry.item->SetAnchoredPosition(vertical() ? Vector2{0.0f, -offset} : Vector2{offset, 0.0f});
    // The view is named and placed even when the index lies outside the list, so the spare entries
    // at both ends stay in step with the pool; they are just not shown.
    const bool active = index >= 0 && index < m_itemCount;
    go->SetActive(active);
    if (!active) return;
    for (int k = 0; k < m_gridCount; ++k) {
        const Rect& cell = entry.cells[static_cast<size_t>(k)];
        auto cellObject = cell ? cell->gameObject() : nullptr;
        if (!cellObject) continue;
        const int d = k + m_gridCount * index;
        // Hides the unused cells of the last item: with 10 data and 4 cells, item 2 covers data 8
        // to 11, and cells 2 and 3 are switched off.
        cellObject->SetActive(d < m_dataCount);
        if (d < m_dataCount && onSetData) onSetData(cell, d);
    }
}

void ScrollView::UpdateItem(int index) {
    // An index outside the pool is ignored, which lets callers pass a whole range without checking
    // it.
    const int p = index - m_poolStart;
    if (p < 0 || p >= static_cast<int>(m_pool.size())) return;
    BindItem(m_pool[static_cast<size_t>(p)], index);
}

void ScrollView::UpdatePoolItemLayout() {
    for (size_t p = 0; p < m_pool.size(); ++p) BindItem(m_pool[p], m_poolStart + static_cast<int>(p));
}

ScrollView::Rect ScrollView::GetNodeByIndex(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= m_dataCount) return nullptr;
    // Turns the data index into an item and then into a pool place. Null comes back for data that
    // exists but is scrolled out of the pool, so callers must expect it.
    const int p = dataIndex / m_gridCount - m_poolStart;
    if (p < 0 || p >= static_cast<int>(m_pool.size())) return nullptr;
    const PoolEntry& entry = m_pool[static_cast<size_t>(p)];
    auto go = entry.item ? entry.item->gameObject() : nullptr;
    if (!go || !go->activeSelf()) return nullptr;
    return entry.cells[static_cast<size_t>(dataIndex % m_gridCount)];
}

void ScrollView::UpdateData(int dataIndex) {
    auto cell = GetNodeByIndex(dataIndex);
    auto cellObject = cell ? cell->gameObject() : nullptr;
    // Data without a view needs no work now: onSetData runs for it when scrolling binds its item.
    if (!cellObject) return;
    cellObject->SetActive(true);
    if (onSetData) onSetData(cell, dataIndex);
}

void ScrollView::GetPoolItems(std::vector<Rect>& out) const {
    out.clear();
    for (const auto& entry : m_pool) out.push_back(entry.item);
}

void ScrollView::GetVisiblePoolItems(std::vector<Rect>& out) {
    TryCreatePool();
    // Until the pool can be built, the caller's vector is left as it was, not emptied.
    if (!m_poolCreated) return;
    out.clear();
    for (size_t p = 0; p < m_pool.size(); ++p) {
        const int index = m_poolStart + static_cast<int>(p);
        auto go = m_pool[p].item ? m_pool[p].item->gameObject() : nullptr;
        if (index >= m_startIndex && go && go->activeSelf()) out.push_back(m_pool[p].item);
    }
}

// --- content ---

void ScrollView::UpdateDataCount(int dataCount) {
    m_dataCount = std::max(0, dataCount);
    // Has to come first, because RebuildContent sizes the content from m_itemCount before it
    // computes the metrics itself.
    ComputeMetrics();
    RebuildContent();
}

void ScrollView::RebuildContent() {
    if (!m_Content) return;
    // There is no padding after the last item: 3 items of 100 with a padding of 10 take 3 * 110 -
    // 10 = 320.
    float size = m_itemCount >= 1 ? static_cast<float>(m_itemCount) * itemSize() - m_Padding : 0.0f;
    if (m_PageView) {
        const float page = pageSize();
        // Page mode fills up to whole pages so that the last page can be reached in full: 900 in
        // pages of 400 becomes 1200. An empty list keeps one page of size.
        size = size < 1.0f ? page : (page > 0.0f ? std::ceil(size / page) * page : size);
    }
    m_Content->SetSizeWithCurrentAnchors(vertical() ? engine::RectTransform::Axis::Vertical
                                                    : engine::RectTransform::Axis::Horizontal,
                                         size);
    UpdateBounds();
    const int oldPageCount = m_pageCount;
    // Computed again because UpdateBounds may have brought a new page size, on which m_viewCount
    // depends.
    ComputeMetrics();
    const float page = pageSize();
    m_pageCount = m_dataCount >= 1 && page > 0.0f ? static_cast<int>(std::ceil(size / page)) : 0;
    for (int i = m_poolStart; i <= m_poolEnd; ++i) UpdateItem(i);
    if (m_pageCount != oldPageCount && onPageCountChanged) onPageCountChanged();
    if (!m_PageView) {
        SetProgress(m_Progress);
        return;
    }
    // Keeps the reader's page by turning progress back into a number of items. With a page of 400,
    // items of 100, 3 pages and progress 0.5, n = ceil(400 * 0.5 * 2 / 100) = 4, so the content
    // goes to 400, the start of page 1.
    const int n = static_cast<int>(std::ceil(page * m_Progress * static_cast<float>(m_pageCount - 1) / itemSize()));
    const int scrollable = m_itemCount - m_viewCount;
    m_Progress = scrollable >= 1 ? static_cast<float>(n) / static_cast<float>(scrollable) : 0.0f;
    SetContentPosition(static_cast<float>(n) * itemSize());
}

void ScrollView::SetContentLayout() {
    if (!m_Content) return;
    UpdateBounds();
    auto view = viewRect();
    const engine::Rect r = view ? view->rect() : engine::Rect{};
    // Pins the content to the top edge (vertical) or the left edge (horizontal) and fits it to the
    // view across the scroll axis. The size along the axis belongs to RebuildContent.
    if (vertical()) {
        m_Content->SetAnchorMin({0.0f, 1.0f});
        m_Content->SetAnchorMax({1.0f, 1.0f});
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, r.width);
    } else {
        m_Content->SetAnchorMin({0.0f, 0.0f});
        m_Content->SetAnchorMax({0.0f, 1.0f});
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, r.height);
    }
}

void ScrollView::SetLayoutVertical() { UpdateBounds(); }

void ScrollView::LayoutComplete() {
    UpdateBounds();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_HasRebuiltLayout = true;
}

// --- moving ---

void ScrollView::SetContentPosition(float location) {
    // When the content is already there, nothing is touched, not even a running move or its
    // target.
    if (contentLocation() == location) return;
    // The target moves along with the content; in page mode LateUpdate would otherwise glide back
    // to the old target on the next frame.
    m_moveTarget = vertical() ? location : -location;
    StopMovement();
    SetContentAnchoredPosition(vertical() ? Vector2{0.0f, location} : Vector2{-location, 0.0f});
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    if (!m_Content) return;
    const Vector2 current = m_Content->anchoredPosition();
    m_contentPosition = vertical() ? position.y : position.x;
    ApplyContentPosition(vertical() ? Vector2{current.x, position.y} : Vector2{position.x, current.y});
}

void ScrollView::SetContentAnchoredPosition(double along) {
    if (!m_Content) return;
    // The position is kept as a double beside the rectangle's float. Beyond 1,048,576 a float
    // moves in steps of 0.125, so short easing steps would be rounded and the comparison with
    // m_moveTarget would suffer.
    m_contentPosition = along;
    const Vector2 current = m_Content->anchoredPosition();
    const auto a = static_cast<float>(along);
    ApplyContentPosition(vertical() ? Vector2{current.x, a} : Vector2{a, current.y});
}

void ScrollView::ApplyContentPosition(Vector2 position) {
    if (position == m_Content->anchoredPosition()) return;
    m_Content->SetAnchoredPosition(position);
    // The order matters: page and progress are worked out from the page size that UpdateBounds
    // stores. Listeners therefore hear of index, page and progress in that order.
    UpdateBounds();
    UpdateIndex();
    UpdatePage();
    UpdateProgress();
}

void ScrollView::UpdateBounds() {
    auto view = viewRect();
    if (!view) return;
    const engine::Rect r = view->rect();
    const Vector2 c = r.center();
    m_ViewBounds = engine::Bounds({c.x, c.y, 0.0f}, {r.width, r.height, 0.0f});
    if (!m_Content) {
        m_ContentBounds = engine::Bounds();
        return;
    }
    engine::Bounds b = engine::RectTransformUtility::CalculateRelativeBounds(*view, *m_Content);
    // A content smaller than the view behaves as if it filled the view, held by its pivot.
    const Vector2 pivot = m_Content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = m_ViewBounds.size[axis] - b.size[axis];
        if (excess <= 0.0f) continue;
        // For a top pivot (1) and content of 300 in a view of 500, the excess is 200 and the
        // centre drops by 100: the top edge stays where it was and the box grows downwards.
        b.center[axis] -= excess * (pivot[axis] - 0.5f);
        b.size[axis] = m_ViewBounds.size[axis];
    }
    m_ContentBounds = b;
}

void ScrollView::SetCurrentIndex(int start, int current) {
    // Stops where the last items fill the view: with 12 items and 5 in view, the index ends at 7.
    // A list shorter than the view stays at 0.
    current = std::clamp(current, 0, std::max(0, m_itemCount - m_viewCount));
    m_startIndex = std::min(start, current);
    m_endIndex = std::max(std::min(current + m_viewCount - 1, m_itemCount - 1), current);
    m_poolStart = current - 1;
    m_poolEnd = current + m_viewCount;
    if (current == m_currentIndex) return;
    m_currentIndex = current;
    m_OnIndexChanged.Invoke(current);
}

void ScrollView::UpdateIndex() {
    const double q = static_cast<double>(contentLocation()) / itemSize();
    const int c0 = m_currentIndex, s0 = m_poolStart;
    // The floor is the item cut by the leading edge, the ceiling the first whole one. At location
    // 250 with items of 100 these are 2 and 3, and the pool starts at 3 - 1 = 2, so the cut item
    // still has a view.
    SetCurrentIndex(static_cast<int>(std::floor(q)), static_cast<int>(std::ceil(q)));
    const int c1 = m_currentIndex;
    if (c1 == c0 || !m_poolCreated || m_pool.empty()) return;
    const int n = std::abs(c1 - c0);
    const int size = static_cast<int>(m_pool.size());
    // After a jump of a pool length or more no entry keeps its item, so they are rebound in place;
    // a shorter move rebinds only the n entries that came in.
    if (n >= size) {
        for (int i = m_poolStart; i <= m_poolEnd; ++i) UpdateItem(i);
        return;
    }
    for (int j = 0; j < n; ++j) {
        if (c1 > c0) {
            std::rotate(m_pool.begin(), m_pool.begin() + 1, m_pool.end());
            // Counts from s0, the pool start before the move. With s0 = 2 and 5 items in view the
            // pool covered 2 to 8, so the first entry moved to the back becomes 2 + 5 + 2 = 9;
            // moving backwards, the last one becomes 2 - 1 = 1.
            BindItem(m_pool.back(), s0 + m_viewCount + 2 + j);
        } else {
            std::rotate(m_pool.rbegin(), m_pool.rbegin() + 1, m_pool.rend());
            BindItem(m_pool.front(), s0 - 1 - j);
        }
    }
}

void ScrollView::UpdatePage() {
    const float page = pageSize();
    if (page <= 0.0f) return;
    const float r = contentLocation() / page;
    const int start = static_cast<int>(std::floor(r));
    // The start page is the one at the leading edge, the current page the nearest: 1.6 pages in
    // gives 1 and 2. Neither is clamped, so an overstretched list can report start page -1.
    const int current = static_cast<int>(std::nearbyint(r));
    if (start != m_startPage) {
        m_startPage = start;
        m_OnStartPageChanged.Invoke(start);
    }
    if (current != m_currentPage) {
        m_currentPage = current;
        m_OnCurrentPageChanged.Invoke(current);
    }
}

void ScrollView::UpdateProgress() {
    const float length = ContentSizeAlong() - pageSize();
    // Clamped so that overstretching does not leave the range 0 to 1; content no longer than the
    // view counts as 0.
    const float p = length > 0.0f ? std::clamp(contentLocation() / length, 0.0f, 1.0f) : 0.0f;
    if (p == m_Progress) return;
    m_Progress = p;
    m_OnProgressChanged.Invoke(p);
}

// --- commands ---

void ScrollView::SetProgress(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    if (p == m_Progress || !m_Content) return;
    UpdateBounds();
    SetContentPosition(p * (ContentSizeAlong() - pageSize()));
}

void ScrollView::ScrollToIndex(int index, float speed) {
    if (!m_Content) return;
    index = m_itemCount == 0 ? 0 : std::clamp(index, 0, m_itemCount - 1);
    // The furthest location that still fills the view. With 20 items of 100 and a view of 500,
    // index 18 stops at 1500 and not at 1800.
    const float largest = boundSize() > pageSize() ? boundSize() - pageSize() : 0.0f;
    const float location = std::min(static_cast<float>(index) * itemSize(), largest);
    if (m_Dragging || speed <= 0.0f || m_PageView) {
        m_moveSpeed = 0.0;
        SetContentPosition(location);
        return;
    }
    // Only sets the goal; LateUpdate does the moving. The speed is the blend value of each frame,
    // cut to 1 there, and not units per second.
    m_moveTarget = vertical() ? location : -location;
    m_moveSpeed = m_moveTarget == m_contentPosition ? 0.0 : speed;
}

void ScrollView::ScrollToData(int dataIndex, float speed) {
    if (!m_Content) return;
    // The outer max has the last word, so an empty list (m_dataCount - 1 = -1) ends at index 0.
    dataIndex = std::max(0, std::min(dataIndex, m_dataCount - 1));
    ScrollToIndex(dataIndex / m_gridCount, speed);
}

void ScrollView::ScrollToPage(int page) {
    page = std::max(0, std::min(page, m_pageCount - 1));
    const double target = PageTarget(page);
    if (m_PageView && !m_Dragging) {
        m_moveTarget = target;
        return;
    }
    // PageTarget is signed and SetContentPosition expects a location, so the horizontal sign is
    // taken off again.
    SetContentPosition(static_cast<float>(vertical() ? target : -target));
}

void ScrollView::StopMovement() {
    // m_moveTarget stays. Page mode moves without looking at m_moveSpeed, so this alone does not
    // halt a page glide; OnPointerDown does so by also setting m_Dragging.
    m_Velocity = {};
    m_moveSpeed = 0.0;
}

void ScrollView::SetDragState(bool enable) {
    m_DisableDrag = !enable;
    m_Dragging = false;
    StopMovement();
}

// --- input ---

bool ScrollView::IsActive() const { return isActiveAndEnabled() && m_Content; }

engine::Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    // The result is the correction that brings the content, once moved by delta, back over the
    // view's edge. Horizontally, with a view from 0 to 500, content from -100 to 900 and a delta
    // of 150, the left edge lands at 50 and the offset is -50.
    const Vector3 lo = m_ContentBounds.min(), hi = m_ContentBounds.max();
    const Vector3 vlo = m_ViewBounds.min(), vhi = m_ViewBounds.max();
    if (!vertical()) {
        const float left = lo.x + delta.x, right = hi.x + delta.x;
        if (left > vlo.x) offset.x = vlo.x - left;
        else if (right < vhi.x) offset.x = vhi.x - right;
    } else {
        const float bottom = lo.y + delta.y, top = hi.y + delta.y;
        if (top < vhi.y) offset.y = vhi.y - top;
        else if (bottom > vlo.y) offset.y = vlo.y - bottom;
    }
    return offset;
}

void ScrollView::OnPointerDown(engine::PointerEventData&) {
    if (!m_PageView || !IsActive()) return;
    StopMovement();
    // A press alone holds the page still. If no drag follows, OnPointerUp lets go and LateUpdate
    // carries on to the unchanged target.
    m_Dragging = true;
}

void ScrollView::OnPointerUp(engine::PointerEventData&) {
    if (m_PageView) m_Dragging = false;
}

void ScrollView::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (!IsLeft(eventData)) return;
    m_Velocity = {};
    m_moveSpeed = 0.0;
}

void ScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
    if (m_DisableDrag || !IsLeft(eventData) || !IsActive()) return;
    UpdateBounds();
    auto view = viewRect();
    Vector2 local;
    if (!view ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                          eventData.pressEventCamera.get(), local))
        return;
    m_PointerStartLocalCursor = local;
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollView::OnDrag(engine::PointerEventData& eventData) {
    if (m_DisableDrag || !IsLeft(eventData) || !IsActive()) return;
    auto view = viewRect();
    Vector2 local;
    if (!view ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                          eventData.pressEventCamera.get(), local))
        return;
    UpdateBounds();
    // Measured from the drag's start and not added up from event to event, so the rubber
    // resistance is applied once to the whole pull and does not build up.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    // First puts the content on the edge, then gives part of the pull back: 100 too far in a view
    // of 400 leaves it about 48 beyond. Clamped movement stays on the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_ViewBounds.size.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_ViewBounds.size.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(engine::PointerEventData& eventData) {
    if (m_DisableDrag || !IsLeft(eventData)) return;
    m_Dragging = false;
    if (!m_PageView) return;
    const float page = pageSize();
    if (page <= 0.0f) return;
    const bool forward = vertical() ? eventData.position.y > eventData.pressPosition.y
                                    : eventData.position.x < eventData.pressPosition.x;
    const float f = (contentLocation() - static_cast<float>(m_startPage) * page) / page;
    int target = m_startPage;
    // The threshold counts from the page that the drag leaves, in both directions. With 0.2, a
    // forward drag turns at f = 0.2, while a backward one returns to m_startPage + 1 as long as f
    // is above 0.8.
    if (forward ? f >= pageMoveThreshold : 1.0f - f < pageMoveThreshold) target = m_startPage + 1;
    target = std::max(0, std::min(target, m_pageCount - 1));
    m_moveTarget = PageTarget(target);
}

void ScrollView::OnScroll(engine::PointerEventData& eventData) {
    if (!IsActive() || m_DisableDrag) return;
    if (!m_HasRebuiltLayout) LayoutComplete();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;
    if (vertical()) {
        // The stronger wheel axis drives the list, so a sideways wheel also scrolls a vertical
        // one.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    } else {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = m_Content->anchoredPosition() + delta * scrollSensitivity;
    // Only clamped movement is limited here; an elastic list may overshoot, and LateUpdate springs
    // it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// --- lifecycle ---

void ScrollView::OnEnable() { m_HasRebuiltLayout = false; }

void ScrollView::OnDisable() {
    m_HasRebuiltLayout = false;
    m_Velocity = {};
    m_moveSpeed = 0.0;
}

void ScrollView::OnDestroy() {
    // Taken out of the member before the call, so that a callback that comes back here does not
    // run twice. It runs while the other callbacks are still set.
    if (auto notify = std::move(onDestroy)) notify();
    onSetData = nullptr;
    onClick = nullptr;
    onDestroy = nullptr;
    onPageCountChanged = nullptr;
    m_pool.clear();
}

void ScrollView::LateUpdate() {
    if (!m_Content) return;
    TryCreatePool();
    if (!m_HasRebuiltLayout) LayoutComplete();
    UpdateBounds();
    const float dt = engine::Engine::Current().clock().unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});

    if ((m_PageView || m_moveSpeed != 0.0) && !m_Dragging && m_contentPosition != m_moveTarget) {
        const double t = std::clamp(m_PageView ? static_cast<double>(pageMoveDuration) : m_moveSpeed, 0.0, 1.0);
        const double from = m_contentPosition, to = m_moveTarget;
        // Covers a fixed part of the remaining way each frame, whatever the frame time: t = 0.5
        // gives 0.5, t = 0.2 gives 0.104, and t = 1 arrives at once.
        double p = from + (to - from) * (3.0 * t * t - 2.0 * t * t * t);
        // Shrinking steps would hardly ever arrive, so the last 0.1 is jumped: 400 units at t =
        // 0.5 end on the 12th frame. Landing exactly on the target is also what ends the move.
        if (std::fabs(to - p) < 0.1 || (to - from) * (to - p) < 0.0) p = to;
        SetContentAnchoredPosition(p);
        if (p == to) m_moveSpeed = 0.0;
    }

    if (!m_PageView && !m_Dragging && (offset != Vector2{} || m_Velocity != Vector2{})) {
        Vector2 position = m_Content->anchoredPosition();
        bool sprung = false;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = m_Velocity[axis];
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                const float next = SpringStep(position[axis], position[axis] + offset[axis], v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                position[axis] = next;
                sprung = true;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of the frame rate: a rate of 0.25
                // leaves half the speed after half a second and a quarter after one second, in
                // however many frames.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                position[axis] += v * dt;
            } else {
                v = 0.0f;
            }
        }
        // The spring's last step ends at rest on the edge: it is applied too, or the list would stay overshooting.
        if (m_Velocity != Vector2{} || sprung) {
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - m_Content->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
    }

    if (m_Dragging && inertia && dt > 0.0f) {
        // The speed since the last frame is blended in, by 0.2 at a frame time of 0.02, so one
        // jerky frame does not decide the throw and a finger held still lets the speed die away.
        const Vector2 speed = (m_Content->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Vector2::Lerp(m_Velocity, speed, dt * 10.0f);
    }

    // Has to stay last: the drag speed above is measured against m_PrevPosition, and storing the
    // new position earlier would make it zero.
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        m_Content->anchoredPosition() != m_PrevPosition) {
        m_PrevViewBounds = m_ViewBounds;
        m_PrevContentBounds = m_ContentBounds;
        m_PrevPosition = m_Content->anchoredPosition();
    }
}

// --- nested lists ---

void ScrollViewEx::OnBeginDrag(engine::PointerEventData& eventData) {
    ScrollView::OnBeginDrag(eventData);
    parentScrollView.reset();
    auto go = gameObject();
    // The search starts at the parent object, so that the list does not find itself.
    auto parent = go ? go->parent() : nullptr;
    if (!parent) return;
    auto outer = parent->GetComponentInParent<ScrollView>();
    parentScrollView = outer;
    // Both lists record their start, because the direction is decided anew with each drag event
    // and either may have to move.
    if (outer) outer->OnBeginDrag(eventData);
}

void ScrollViewEx::OnDrag(engine::PointerEventData& eventData) {
    const float dx = std::fabs(eventData.delta.x), dy = std::fabs(eventData.delta.y);
    // In a vertical list, a delta of (8, 3) goes to the outer list; equal parts stay here.
    const bool across = vertical() ? dx > dy : dy > dx;
    if (across) {
        if (auto outer = parentScrollView.lock()) outer->OnDrag(eventData);
        return;
    }
    ScrollView::OnDrag(eventData);
}

void ScrollViewEx::OnEndDrag(engine::PointerEventData& eventData) {
    ScrollView::OnEndDrag(eventData);
    // Ended in both lists whichever one moved, as m_Dragging left set in the outer list would hold
    // back its glide and inertia.
    if (auto outer = parentScrollView.lock()) outer->OnEndDrag(eventData);
}

}  // namespace ui
