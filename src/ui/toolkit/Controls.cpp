/*
 * Implements three controls: page dots for a scroll view, a dropdown whose selection is a bit
 * mask, and an image that takes hits by polygon. The dots find their page through their object
 * names, which hold the position within the current block of pages, and view and dots update each
 * other through callbacks. In the dropdown, bit i stands for option i; changes pass through one
 * setter that normalises the mask, refreshes the open list and then notifies. The image turns a
 * screen point into a point relative to its top-left corner and counts polygon edges.
 */
#include "ui/toolkit/Controls.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/Logger.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"

namespace ui {

using core::Logger;

namespace {

// Accepts a name only if all of it is a number: "3" gives 3, while "3a", "Dot" and an empty name
// are refused. This is how numbered dots are told from other children.
bool ParseIndex(const std::string& name, int& out) {
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data(), end, out);
    return ec == std::errc() && p == end && !name.empty();
}

}  // namespace

// --- PageNavigator ---

int PageNavigator::pageCount() const {
    auto v = view();
    return v ? v->pageCount() : 0;
}

int PageNavigator::current() const {
    auto v = view();
    return v ? v->currentPage() : 0;
}

void PageNavigator::current(int page) {
    if (auto v = view()) v->ScrollToPage(page);
}

// First page of the block the dots now show: with a limit of 5 and page 7 it is 7 - 2 = 5. A limit
// below 1 would divide by zero, so the page itself is returned.
int PageNavigator::BlockStart() const {
    const int c = current();
    return m_limit >= 1 ? c - c % m_limit : c;
}

void PageNavigator::OnCloned(const engine::CloneMap& map) {
    ToggleGroup::OnCloned(map);
    // Points the copied field at the clone's own template object instead of the source's.
    map.Remap(m_template);
}

void PageNavigator::Start() {
    auto go = gameObject();
    if (!go) return;
    m_rect = go->GetComponent<engine::RectTransform>();
    Bind();
    if (m_childrenType == ChildrenType::Custom) {
        // A changed limit triggers a layout at once, before the children have their number names,
        // so the UpdateLayout after this branch is still needed.
        limit(go->transform()->childCount());
        const auto children = go->children();
        for (int i = 0; i < m_limit && i < static_cast<int>(children.size()); ++i)
            SetupDot(children[static_cast<size_t>(i)], i);
    } else {
        ValidateNavigators();
    }
    UpdateLayout(true);
    SetInteractable(m_interactable);
}

void PageNavigator::SetupDot(const std::shared_ptr<engine::GameObject>& dot, int position) {
    // The name is the dot's position, and UpdateLayout, OnPageChanged and OnToggleOn all rely on
    // it. Renaming a dot cuts it off from its page.
    dot->SetName(std::to_string(position));
    auto toggle = dot->GetOrAddComponent<engine::Toggle>();
    toggle->SetGroup(std::static_pointer_cast<ToggleGroup>(shared_from_this()));
    toggle->SetInteractable(m_interactable);
    if (auto graphic = dot->GetComponent<engine::Graphic>()) graphic->raycastTarget = m_interactable;
}

void PageNavigator::Bind() {
    auto v = view();
    if (!v) return;
    // The view stores these callbacks, so they hold a weak pointer and do not keep the navigator
    // alive. The Live test covers an object already destroyed in the scene whose memory still
    // exists.
    std::weak_ptr<PageNavigator> self = std::static_pointer_cast<PageNavigator>(shared_from_this());
    // A single slot, not a listener list: the navigator bound last is the one told about page
    // counts.
    v->onPageCountChanged = [self] {
        if (auto s = self.lock(); s && engine::Live(s)) s->Rebuild();
    };
    // Removing first means that binding twice still leaves one listener for this navigator.
    v->onCurrentPageChanged().RemoveListener(this, "OnPageChanged");
    v->onCurrentPageChanged().AddListener(
        [self](int page) {
            if (auto s = self.lock(); s && engine::Live(s)) s->OnPageChanged(page);
        },
        this, "OnPageChanged");
}

void PageNavigator::Unbind() {
    auto v = view();
    if (!v) return;
    v->onPageCountChanged = nullptr;
    v->onCurrentPageChanged().RemoveListener(this, "OnPageChanged");
}

void PageNavigator::SetView(const std::shared_ptr<ScrollView>& v) {
    if (v == view()) return;
    // Has to run while m_view is still the old view, since Unbind looks the view up itself.
    // Passing null is allowed: the page count is then 0 and the dots are hidden.
    Unbind();
    m_view = v;
    Bind();
    ValidateNavigators();
    UpdateLayout(true);
}

void PageNavigator::SetInteractable(bool value) {
    // Kept as well as applied, so that dots created later by SetupDot get the same state.
    m_interactable = value;
    for (const auto& t : toggles()) {
        t->SetInteractable(value);
        if (auto g = t->gameObject() ? t->gameObject()->GetComponent<engine::Graphic>() : nullptr)
            g->raycastTarget = value;
    }
}

void PageNavigator::templateRect(std::shared_ptr<engine::RectTransform> value) {
    if (value == m_template) return;
    m_template = std::move(value);
    Rebuild();
}

void PageNavigator::limit(int value) {
    if (value == m_limit) return;
    m_limit = value;
    Rebuild();
}

void PageNavigator::Rebuild() {
    ValidateNavigators();
    UpdateLayout(true);
}

// Brings the dots in line with the limit in template mode: missing ones are cloned, existing ones
// are reused by name, surplus ones go. With other child types, or without template or container,
// it does nothing.
void PageNavigator::ValidateNavigators() {
    auto container = m_rect.lock();
    if (m_childrenType != ChildrenType::Template || !m_template || !container) return;
    auto containerObject = container->gameObject();
    auto templateObject = m_template->gameObject();
    if (!containerObject || !templateObject) return;
    ClearToggles();
    // The bound is taken once, before children are removed, so that it still reaches the surplus
    // names. Going from 8 dots to a limit of 5 removes "5", "6" and "7".
    const int n = std::max(m_limit, container->childCount());
    for (int i = 0; i < n; ++i) {
        const std::string name = std::to_string(i);
        auto dot = containerObject->FindChild(name);
        if (i >= m_limit) {
            // Removed at once, not at the end of the frame, so the layout that follows no longer
            // meets these children.
            if (dot) engine::DestroyImmediate(dot);
            continue;
        }
        if (!dot) dot = engine::GameObject::Instantiate(templateObject, containerObject, false);
        if (!dot) continue;
        if (dot->parent() != containerObject) dot->transform()->SetParent(container, false);
        SetupDot(dot, i);
    }
    // Hiding the template does not hide later copies of it for good, because UpdateLayout sets the
    // active state of each numbered dot.
    if (templateObject->parent() == containerObject) templateObject->SetActive(false);
}

void PageNavigator::UpdateLayout(bool updateCurrent) {
    auto container = m_rect.lock();
    auto containerObject = container ? container->gameObject() : nullptr;
    if (!containerObject) return;
    // Pages left from the start of the block: with 12 pages, a limit of 5 and page 11 the block
    // starts at 10, so 2 dots stay visible.
    const int visible = pageCount() - BlockStart();
    const auto children = containerObject->children();
    for (const auto& child : children) {
        int n = 0;
        // Children without a number name, such as a template kept in the container, are left as
        // they are.
        if (!ParseIndex(child->name(), n)) continue;
        const bool active = n < visible;
        child->SetActive(active);
        // Off once out of the group, so the group's keep-one-on rule does not turn it back on.
        if (!active)
            if (auto t = child->GetComponent<engine::Toggle>()) t->SetIsOnWithoutNotify(false);
    }
    if (updateCurrent) OnPageChanged(current());
}

void PageNavigator::OnPageChanged(int page) {
    if (m_limit < 1 || page < 0) return;
    const int k = page % m_limit;
    // A step forward into a new block lands on position 0 and a step back on the last: with a
    // limit of 5, page 4 to 5 gives 0 and page 5 to 4 gives 4. Passing false keeps UpdateLayout
    // from calling back into this method. The layout comes first so that the dot is active when
    // SetOne turns it on.
    if (k == 0 || k == m_limit - 1) UpdateLayout(false);
    SetOne(std::to_string(k));
}

void PageNavigator::OnToggleOn(const std::shared_ptr<engine::Toggle>& toggle) {
    int position = 0;
    if (!toggle || !ParseIndex(toggle->name(), position)) return;
    const int page = BlockStart() + position;
    auto v = view();
    // The comparison breaks the circle in which a page change turns on a dot and the dot asks for
    // the page again.
    if (v && page != current()) v->ScrollToPage(page);
}

// --- MultiDropdown ---

int32_t MultiDropdown::FullMask() const {
    const int n = static_cast<int>(m_Options.size());
    // Four options give binary 1111, which is 15. At the cap the result is written out as
    // INT32_MAX, since an int32_t has 31 bits below its sign bit.
    return n >= kMaxOptions ? INT32_MAX : static_cast<int32_t>((1u << n) - 1u);
}

// Drops bits without an option and keeps the "all" entry in step with the rest. With four options
// and "all" at 0, 14 becomes 15 because every other option is on, 11 becomes 10 because one is
// missing, and 1 stays 1.
int32_t MultiDropdown::ValidateValue(int32_t v) const {
    const int n = static_cast<int>(m_Options.size());
    const int32_t full = FullMask();
    const int32_t m = v & full;
    if (m_AllIndex < 0 || m_AllIndex >= n) return m;
    const int32_t a = static_cast<int32_t>(1u << m_AllIndex);
    // If "all" is the sole option, the test is true even for 0, so the mask is returned as it is
    // and the entry can still be switched off.
    if ((m | a) == full) return n == 1 ? m : full;
    return m == a ? a : (m & ~a);
}

void MultiDropdown::value(int32_t v) {
    // Compares the raw argument, so a value that normalises to the current one still refreshes the
    // toggles and raises the event. With no options the call is ignored.
    if (v == m_Value || m_Options.empty()) return;
    m_Value = ValidateValue(v);
    RefreshToggles();
    m_OnValueChanged.Invoke(m_Value);
}

void MultiDropdown::options(std::vector<engine::OptionData> list) {
    if (static_cast<int>(list.size()) > kMaxOptions) {
        Logger::LogWarning("MultiDropdown {0}: only the first {1} of {2} options are used.", name(), kMaxOptions,
                           static_cast<int>(list.size()));
        list.resize(kMaxOptions);
    }
    m_Options = std::move(list);
    const int32_t old = m_Value;
    // ValidateValue does not produce -1 for a list within the cap, so an earlier selection gets
    // past the equality test and is checked against the new list. Without an "all" entry, 12 cut
    // down to three options becomes 12 & 7 = 4.
    m_Value = -1;
    value(old);
}

void MultiDropdown::allIndex(int index) {
    if (index == m_AllIndex) return;
    m_AllIndex = index;
    // If the entry that now means "all" is already ticked, the other options are ticked with it.
    if (ItemSelected(index)) value(FullMask());
}

bool MultiDropdown::ItemSelected(int index) const {
    return index >= 0 && index < static_cast<int>(m_Options.size()) && (m_Value & (1 << index)) != 0;
}

// An index out of range changes nothing; the current mask is returned either way.
int32_t MultiDropdown::SetItemSelectState(int index, bool selected) {
    if (index >= 0 && index < static_cast<int>(m_Options.size()))
        value(selected ? (m_Value | (1 << index)) : (m_Value & ~(1 << index)));
    return m_Value;
}

void MultiDropdown::AddOptions(const std::vector<engine::OptionData>& list) {
    // Appending keeps the existing bit positions, so the present selection still means the same
    // options. Going through options() applies the cap and the check of the value.
    auto all = m_Options;
    all.insert(all.end(), list.begin(), list.end());
    options(std::move(all));
}

void MultiDropdown::AddOptions(const std::vector<std::string>& texts) {
    std::vector<engine::OptionData> list;
    for (const auto& t : texts) list.emplace_back(t);
    AddOptions(list);
}

void MultiDropdown::AddOptions(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    std::vector<engine::OptionData> list;
    for (const auto& s : sprites) list.emplace_back(std::string(), s);
    AddOptions(list);
}

void MultiDropdown::RefreshToggles() {
    // The flag makes OnSelectItem ignore toggle events raised while the toggles are being brought
    // in line with the mask.
    m_lockToggleHandler = true;
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (engine::Live(m_Items[i])) m_Items[i]->SetIsOnWithoutNotify(ItemSelected(static_cast<int>(i)));
    m_lockToggleHandler = false;
}

void MultiDropdown::OnSelectItem(const std::shared_ptr<engine::Toggle>& toggle) {
    if (m_lockToggleHandler || !engine::Live(toggle)) return;
    const int position = toggle->transform()->GetSiblingIndex() - 1;  // the first child is the hidden item template
    if (position < 0) return;
    // Unticking "all" clears the whole selection, whereas unticking another entry clears its own
    // bit.
    if (position == m_AllIndex) value(toggle->isOn() ? FullMask() : 0);
    else SetItemSelectState(position, toggle->isOn());
}

void MultiDropdown::OnCloned(const engine::CloneMap& map) {
    Selectable::OnCloned(map);
    map.Remap(m_Template);
    map.Remap(m_ItemText);
    map.Remap(m_ItemImage);
}

bool MultiDropdown::ValidateTemplate() {
    static constexpr const char* kNeed =
        " You need to assign a template that has a child object with a Toggle component serving as the item.";
    // Reset first, so that each early return leaves the template marked as invalid. Show skips
    // this check once it has succeeded.
    validTemplate = false;
    if (!m_Template) {
        Logger::LogError(std::string("The multi dropdown template is not assigned.") + kNeed);
        return false;
    }
    auto templateObject = m_Template->gameObject();
    // The decltype operand is not evaluated, so naming templateObject there is no access through a
    // null pointer.
    auto toggles = templateObject ? templateObject->GetComponentsInChildren<engine::Toggle>(true)
                                  : decltype(templateObject->GetComponentsInChildren<engine::Toggle>(true)){};
    std::shared_ptr<engine::Toggle> item;
    // Keeps the first toggle below the root. One on the root itself does not count, as the item
    // has to be cloned inside the list.
    for (const auto& t : toggles)
        if (t->gameObject() != templateObject) item = item ? item : t;
    if (!item) {
        Logger::LogError(std::string("The multi dropdown template is not valid.") + kNeed);
        return false;
    }
    auto itemObject = item->gameObject();
    if (!itemObject->parent() || !itemObject->parent()->GetComponent<engine::RectTransform>()) {
        Logger::LogError(
            "The multi dropdown template is not valid. The child GameObject with a Toggle component (the item) must have a RectTransform on its parent.");
        return false;
    }
    // Walks up the parents from the component's object and succeeds on reaching the item, the item
    // itself included.
    auto inside = [&](const std::shared_ptr<engine::Component>& c) {
        for (auto node = c ? c->gameObject() : nullptr; node; node = node->parent())
            if (node == itemObject) return true;
        return false;
    };
    if (m_ItemText && !inside(m_ItemText)) {
        Logger::LogError(
            "The multi dropdown template is not valid. The Item Text must be on the item GameObject or children of it.");
        return false;
    }
    if (m_ItemImage && !inside(m_ItemImage)) {
        Logger::LogError(
            "The multi dropdown template is not valid. The Item Image must be on the item GameObject or children of it.");
        return false;
    }
    validTemplate = true;
    return true;
}

void MultiDropdown::OnPointerClick(engine::PointerEventData& e) {
    if (e.pointerId < -1) return;
    Show();
}

void MultiDropdown::Show() {
    // A second call while the list is open does nothing, so there is one blocker and one list at a
    // time.
    if (!IsActive() || !IsInteractable() || shown()) return;
    if (!validTemplate && !ValidateTemplate()) return;
    auto self = gameObject();
    auto canvas = self ? self->GetComponentInParent<engine::Canvas>() : nullptr;
    for (auto node = self; node; node = node->parent())
        if (auto c = node->GetComponent<engine::Canvas>()) canvas = c;  // the root canvas
    auto root = canvas ? canvas->gameObject() : self;
    if (!root) return;

    // The blocker takes every press outside the list and closes it.
    m_Blocker = engine::GameObject::CreateChild(root, "Blocker");
    auto blockerRect = m_Blocker->AddComponent<engine::RectTransform>();
    blockerRect->SetAnchorMin({0.0f, 0.0f});
    blockerRect->SetAnchorMax({1.0f, 1.0f});
    blockerRect->SetSizeDelta({0.0f, 0.0f});
    // Invisible, but the button needs a graphic to receive presses.
    m_Blocker->AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    std::weak_ptr<MultiDropdown> weakSelf = std::static_pointer_cast<MultiDropdown>(shared_from_this());
    m_Blocker->AddComponent<engine::Button>()->onClick.AddListener([weakSelf] {
        if (auto s = weakSelf.lock(); s && engine::Live(s)) s->Hide();
    });

    auto templateObject = m_Template->gameObject();
    // Created after the blocker under the same parent, so it is the later sibling and lies in
    // front, where its items can be pressed.
    m_Dropdown = engine::GameObject::Instantiate(templateObject, root, false);
    m_Dropdown->SetName("Dropdown List");
    m_Dropdown->SetActive(true);
    std::shared_ptr<engine::Toggle> itemToggle;
    for (const auto& t : m_Dropdown->GetComponentsInChildren<engine::Toggle>(true))
        if (!itemToggle && t->gameObject() != m_Dropdown) itemToggle = t;
    // ValidateTemplate has made sure that a toggle exists below the template's root, and this is a
    // copy of it.
    auto itemTemplate = itemToggle->gameObject();
    auto itemParent = itemTemplate->parent();
    // Hidden but not removed: it stays ahead of the items, and OnSelectItem subtracts 1 from the
    // sibling index to allow for it.
    itemTemplate->SetActive(false);
    m_Items.clear();
    for (size_t i = 0; i < m_Options.size(); ++i) {
        const auto& option = m_Options[i];
        auto item = engine::GameObject::Instantiate(itemTemplate, itemParent, false);
        item->SetActive(true);
        item->SetName("Item " + std::to_string(i) + (option.text.empty() ? std::string() : ": " + option.text));
        // m_ItemText belongs to the original template, so its counterpart in this copy is found by
        // name. The image below works the same way.
        if (m_ItemText)
            if (auto node = item->FindInDescendants(m_ItemText->name()); node)
                if (auto text = node->GetComponent<engine::Text>()) text->SetText(option.text);
        if (m_ItemImage)
            if (auto node = item->FindInDescendants(m_ItemImage->name()); node)
                if (auto image = node->GetComponent<engine::Image>()) {
                    image->SetSprite(option.image);
                    // An image without a sprite would draw as a plain box, so it is switched off.
                    image->SetEnabled(option.image != nullptr);
                }
        auto toggle = item->GetComponent<engine::Toggle>();
        toggle->SetIsOnWithoutNotify(ItemSelected(static_cast<int>(i)));
        // The toggle owns this callback; a strong pointer to the toggle inside it would be a cycle
        // that never frees.
        std::weak_ptr<engine::Toggle> weakToggle = toggle;
        toggle->onValueChanged.AddListener([weakSelf, weakToggle](bool) {
            auto s = weakSelf.lock();
            auto t = weakToggle.lock();
            if (s && t && engine::Live(s)) s->OnSelectItem(t);
        });
        m_Items.push_back(toggle);
    }
    auto group = m_Dropdown->GetOrAddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    std::weak_ptr<engine::CanvasGroup> weakGroup = group;
    // A fade-out from an earlier Hide may still be running.
    if (m_AlphaTweenRunner) m_AlphaTweenRunner->Kill(false);
    m_AlphaTweenRunner = engine::Tween::To(
        0.15f,
        [weakGroup](float t) {
            if (auto g = weakGroup.lock()) g->SetAlpha(t);
        },
        group);
    m_AlphaTweenRunner->SetUpdate(true);
}

void MultiDropdown::Hide() {
    // Done before the test for an open list, so a blocker does not stay behind and swallow
    // presses.
    if (m_Blocker) engine::Destroy(m_Blocker);
    m_Blocker = nullptr;
    if (!shown()) return;
    auto list = m_Dropdown;
    // The members let go of the list now, while the local pointer serves the fade and the delayed
    // removal. A new list can thus be opened during the fade.
    m_Dropdown = nullptr;
    m_Items.clear();
    if (auto group = list->GetComponent<engine::CanvasGroup>()) {
        // Starts from the present alpha, so closing during the fade-in causes no jump: from 0.4,
        // half way through, it is 0.2.
        const float from = group->alpha();
        std::weak_ptr<engine::CanvasGroup> weakGroup = group;
        if (m_AlphaTweenRunner) m_AlphaTweenRunner->Kill(false);
        m_AlphaTweenRunner = engine::Tween::To(
            0.15f,
            [weakGroup, from](float t) {
                if (auto g = weakGroup.lock()) g->SetAlpha(from * (1.0f - t));
            },
            group);
        m_AlphaTweenRunner->SetUpdate(true);
    }
    // A routine needs an active component to run on; without one the list is removed at once, with
    // no fade.
    if (isActiveAndEnabled()) StartRoutine(DestroyLater(list), "DestroyDropdownList");
    else engine::Destroy(list);
}

// The list is taken by value, so the coroutine keeps its own pointer across the wait, after Hide
// has returned.
engine::Routine MultiDropdown::DestroyLater(std::shared_ptr<engine::GameObject> list) {
    // Must be at least as long as the fade in Hide, or the list vanishes before it is fully
    // transparent.
    co_await engine::WaitForSecondsRealtime(0.15f);
    if (engine::Live(list)) engine::Destroy(list);
}

// --- ImageShape ---

void ImageShape::ReadCorners(ImageShape& shape, engine::TemplateFields& fields, const std::string& name) {
    for (const auto& text : fields.List(name)) {
        engine::Vector2 p;
        // Expects text such as "12.5,40"; an entry without two numbers is skipped. Corners are
        // appended, so their order in the list is the order round the polygon.
        if (std::sscanf(text.c_str(), "%f,%f", &p.x, &p.y) == 2) shape.cornners.push_back(p);
    }
}

// Counts the edges to the left of the point, an odd number meaning inside. In a square from 0,0 to
// 10,10 the point 5,5 has one edge on its left, at x 0, so it is inside. Fewer than three corners
// enclose nothing.
bool ImageShape::HitTest(engine::Vector2 p) const {
    const size_t n = cornners.size();
    if (n < 3) return false;
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the polygon.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const engine::Vector2 a = cornners[i], b = cornners[j];
        // One end must lie strictly below p.y and the other at or above it. A corner exactly at
        // that height is thus not counted twice where the outline passes through, and a horizontal
        // edge is dropped, so the division below has no zero divisor.
        if (((a.y < p.y && b.y >= p.y) || (b.y < p.y && a.y >= p.y)) && (a.x <= p.x || b.x <= p.x)) {
            if (a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y) < p.x) inside = !inside;
        }
    }
    return inside;
}

bool ImageShape::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) {
    // Accepts the point without looking at the polygon.
    if (disableHitTest) return true;
    auto rt = gameObject() ? gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Vector2 local;
    if (!rt || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local))
        return false;
    const engine::Rect r = rt->rect();
    // Corners are measured from the top-left with y downwards, whatever the pivot. In a rectangle
    // with xMin -50 and yMax 20, the local point -30,10 becomes 20,10.
    const engine::Vector2 relative{local.x - r.xMin(), r.yMax() - local.y};
    // With inverse set, the outside of the polygon takes the hit; with fewer than three corners
    // that is every point.
    return HitTest(relative) != inverse;
}

}  // namespace ui
