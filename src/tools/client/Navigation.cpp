#include "tools/client/Navigation.h"

#include "tools/client/Touches.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <regex>

#include "boot/launch/Updater.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/ModuleEvent.h"
#include "core/Root.h"
#include "engine/log/TerminalText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "features/global/Module_Global.h"
#include "features/growth/AwakeChart.h"
#include "features/guide/GuidePanels.h"
#include "features/home/Window_Home.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/Window.h"

namespace tools {

KeyboardNavigation* KeyboardNavigation::shown = nullptr;

namespace {

const int kNoticeKey = 0;

constexpr const char* kCombatWindow = "window_combat";
// The overlay's return button, shown over a window that can be left.
constexpr const char* kReturnButton = "window_global/global_layer/return";

// A row of a list that nothing listens to: the list makes each cell of its rows a button, which a list without a
// handler for its rows' taps leaves doing nothing unless the window listens to the cell itself.
bool DeadRow(const engine::GameObject& go, const engine::Button& button) {
    const auto row = go.parent();
    const auto content = row ? row->parent() : nullptr;
    if (!content || button.onClick.listenerCount() > 1) return false;
    for (auto node = content->parent(); node; node = node->parent())
        if (const auto list = node->GetComponent<ui::ScrollView>())
            return list->content() && list->content()->gameObject() == content && !list->onClick;
    return false;
}

bool Pressable(const std::shared_ptr<engine::GameObject>& go) {
    if (!go || !go->activeInHierarchy()) return false;
    // A dead row's button says nothing of the row's own toggle or tap area.
    if (auto b = go->GetComponent<engine::Button>(); b && !DeadRow(*go, *b))
        return b->isActiveAndEnabled() && b->interactable();
    if (auto t = go->GetComponent<engine::Toggle>()) return t->isActiveAndEnabled() && t->interactable();
    if (auto f = go->GetComponent<engine::InputField>()) return f->isActiveAndEnabled() && f->interactable();
    // A slider the game listens to (a volume); a list's scroll bar, which follows the list, is none.
    if (auto s = go->GetComponent<engine::Slider>())
        return s->isActiveAndEnabled() && s->interactable() && s->onValueChanged.listenerCount() > 0 &&
               !go->GetComponentInParent<engine::ScrollRect>();
    // A tap area of its own (a guide's hot area and mask, a cell that listens for clicks).
    auto l = go->GetComponent<ui::EventTriggerListener>();
    return l && l->isActiveAndEnabled() && l->onClick;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

// Without the spaces around it, and one space for a run of them (a picture's room in a caption), none just inside
// a bracket ("(     ×6)" reads "(×6)").
std::string Trimmed(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ' && out.back() != '(')) out += c;
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A button of a one-of choice that folds the others away (their own canvas groups at alpha 0): the chosen one is
// the one still shown.
bool Chosen(const engine::GameObject& go) {
    const auto own = go.GetComponent<engine::CanvasGroup>();
    const auto parent = go.parent();
    if (!own || own->alpha() <= 0 || !parent) return false;
    const auto& siblings = parent->children();
    return std::any_of(siblings.begin(), siblings.end(), [&](const std::shared_ptr<engine::GameObject>& other) {
        const auto group =
            other.get() != &go && other->activeInHierarchy() ? other->GetComponent<engine::CanvasGroup>() : nullptr;
        return group && group->alpha() <= 0 && other->GetComponent<engine::Button>();
    });
}

// A slider's value as a share of its range.
std::string Percent(const engine::Slider& slider) {
    return std::to_string(static_cast<int>(std::lround(slider.normalizedValue() * 100))) + "%";
}

// The word a number shown by `go` is read with: the label of the nearest object up its tree that has one, or that
// object's name where it says more than "Text" or "0" (`byName`: a name, no word of the game).
std::string NumberWord(std::shared_ptr<engine::GameObject> go, bool& byName) {
    static const char* const kPlain[] = {"text", "label", "num",      "number",     "value",
                                         "txt",  "count", "numberdi", "totalnumber"};
    byName = true;
    const auto own = go;
    for (; go; go = go->parent()) {
        if (std::string label = engine::LabelOf(*go); !label.empty()) {
            byName = false;
            // A caption written beside the number under the labelled frame ("Fortitude" over "+0") is the word the
            // player reads; the layout's word stands for it only where no caption is shown.
            if (const auto node = go->GetComponent<engine::NodeLabel>(); node && node->shown.empty())
                for (const auto& child : go->children()) {
                    const auto text = child != own ? child->GetComponent<engine::Text>() : nullptr;
                    if (!text || !text->isActiveAndEnabled()) continue;
                    const std::string caption = Trimmed(OneLine(engine::MarkupToTerminal(text->text(), false)));
                    if (!caption.empty() && !IsNumber(caption)) return caption;
                }
            return label;
        }
        // A copy made of a template node is named as its template.
        std::string name = go->name();
        if (const auto at = name.rfind("(Clone)"); at != std::string::npos && at + 7 == name.size()) name.resize(at);
        std::string lower;
        for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool plain =
            lower.empty() ||
            std::all_of(lower.begin(), lower.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }) ||
            std::find(std::begin(kPlain), std::end(kPlain), lower) != std::end(kPlain);
        if (!plain) return name;
    }
    return "number";
}

// One letter, as a cell of a word written a letter a cell holds (digits side by side are values of their own).
bool OneLetter(const std::string& text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return text.size() == 1 && std::isalpha(lead);
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() == n;
}

std::string Label(const std::shared_ptr<engine::GameObject>& go, bool windowRoot) {
    const std::string layout = engine::LabelOf(*go);
    const std::string named = layout.empty() ? go->name() : layout;
    // A slider reads as the caption beside it (its parent's first text) and its value.
    if (const auto slider = go->GetComponent<engine::Slider>()) {
        std::string caption = layout;
        if (const auto parent = go->parent(); caption.empty() && parent)
            for (const auto& text : parent->GetComponentsInChildren<engine::Text>()) {
                if (!text->isActiveAndEnabled() || text->gameObject()->IsChildOf(*go)) continue;
                caption = Trimmed(OneLine(engine::MarkupToTerminal(text->text(), false)));
                if (!caption.empty()) break;
            }
        return (caption.empty() ? go->name() : caption) + " " + Percent(*slider) + " (Left, Right)";
    }
    if (const auto field = go->GetComponent<engine::InputField>())
        return named + " [" + OneLine(engine::MarkupToTerminal(field->shownText(), false)) + "]";
    // Its first shown text; a number with its label before it ("Room 1", "Start ×6"). A window that is its own
    // button (a tap anywhere closes it) shows the window's texts, not the button's.
    std::string label;
    if (!windowRoot || layout.empty())
        if (const auto texts = ReadTexts(*go); !texts.empty()) {
            label = Trimmed(OneLine(texts.front().text));
            // A number of what its picture shows comes after its name (a skill slot's skill, then its level).
            const auto node = go->GetComponent<engine::NodeLabel>();
            if (node && !node->shown.empty() && !texts.front().word.empty() && texts.front().word != node->shown)
                label = node->shown + ", " + label;
        }
    if (label.empty()) label = named;
    if (const auto toggle = go->GetComponent<engine::Toggle>()) label += toggle->isOn() ? " (on)" : " (off)";
    else if (Chosen(*go)) label += " (chosen)";
    return label;
}

// A way out by its name ("close", "close_btn", "CloseButton", "btnClose", "cancel", "no_btn", "return", "back",
// "back (1)") where its layout's label, if it has one, says so too ("Close", "Cancel", "Back"): a "cancel_btn" that
// takes a material out is no way out. A widget labelled so is one whatever its name.
bool ClosesItsWindow(const Widget& w) {
    static const std::regex name(R"(^(btn_?)?(close|cancel|return|back|no)(_?(btn|button))?( \(\d+\))?$)",
                                 std::regex::icase);
    static const std::regex label(R"(^(close|cancel|back|return)$)", std::regex::icase);
    const std::string layout = engine::LabelOf(*w.object);
    if (!layout.empty()) return std::regex_match(layout, label);
    return std::regex_match(w.object->name(), name);
}

// The way out of what `inside` holds (a window's root, a part of the overlay): the last close in the order of its
// tree (a panel shown over the page comes later in it), else the object itself where a tap anywhere on it closes it
// (an item tip), else its mask, else its one button when that is an OK (a message box's).
const Widget* OwnClose(const std::vector<Widget>& widgets, const engine::GameObject& inside) {
    const Widget *close = nullptr, *itself = nullptr, *mask = nullptr, *only = nullptr;
    int count = 0;
    for (const auto& w : widgets) {
        if (w.object.get() != &inside && !w.object->IsChildOf(inside)) continue;
        ++count;
        only = &w;
        if (w.object.get() == &inside) itself = &w;
        else if (w.object->name() == "mask") mask = &w;
        else if (ClosesItsWindow(w)) close = &w;
    }
    if (close) return close;
    if (itself) return itself;
    if (mask) return mask;
    static const std::regex ok(R"(^(btn_?)?ok(_?(btn|button))?$)", std::regex::icase);
    return count == 1 && std::regex_match(only->object->name(), ok) ? only : nullptr;
}

// Where the keys are: the shown dialog, else the window on top; it changing starts the selection again.
std::string FocusName() {
    const auto dialogs = ShownDialogs();
    if (!dialogs.empty()) return dialogs.front()->name();
    const auto windows = ShownWindows();
    return windows.empty() ? std::string() : windows.front()->name;
}

// Drawn over `under`: a later sibling of its object, as each window shown is put last.
bool Above(const ui::Window& w, const ui::Window* under) {
    if (!under) return true;
    const auto a = w.gameObject(), b = under->gameObject();
    return a && b && a->parent() == b->parent() && a->GetSiblingIndex() > b->GetSiblingIndex();
}

}  // namespace

bool IsNumber(const std::string& shown) {
    std::string text = shown;
    for (size_t at = 0; (at = text.find("\xC3\x97", at)) != std::string::npos;) text.replace(at, 2, "x");
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!std::strchr(" +-/%.,x:()", c)) return false;
    }
    return digit;
}

std::vector<TextReading> ReadTexts(const engine::GameObject& root) {
    std::vector<TextReading> out;
    std::shared_ptr<engine::GameObject> cellsOf;  // the parent of the cells the last reading spells
    for (const auto& text : root.GetComponentsInChildren<engine::Text>()) {
        if (!text->isActiveAndEnabled()) continue;
        std::string plain = engine::MarkupToTerminal(text->text(), false);
        if (plain.find_first_not_of(" \n\r\t") == std::string::npos) continue;
        // A separator drawn between two numbers read with their words ("Experience 0", "Of 375") says nothing.
        if (Trimmed(OneLine(plain)) == "/") continue;
        const auto go = text->gameObject();
        // A cell of one character beside the one before: the next letter of its word.
        const auto parent = go->parent();
        const bool cell = OneLetter(plain) && parent;
        if (cell && !out.empty() && cellsOf == parent && out.back().object->parent() == parent) {
            out.back().text += plain;
            continue;
        }
        cellsOf = cell ? parent : nullptr;
        // The caption of a number read with it already ("Attack +0", then "Attack"): said once.
        if (!out.empty() && out.back().word == Trimmed(plain)) continue;
        TextReading reading{go, std::move(plain), false, {}};
        if (IsNumber(reading.text)) {
            const std::string word = NumberWord(go, reading.byName);
            // The word just read before it (an item's name above its count): one reading, "Iron ore ×20".
            if (!out.empty() && out.back().text == word) {
                out.back().text += " " + Trimmed(reading.text);
                continue;
            }
            reading.text = word + " " + Trimmed(reading.text);
            reading.word = word;
            // A number whose reading the text before says already (a chosen chapter's mark, "Chapter 1"): said once.
            if (!out.empty() && Trimmed(out.back().text) == reading.text) continue;
        }
        out.push_back(std::move(reading));
    }
    return out;
}

bool IsOverlay(const ui::Window& window) {
    const auto& root = window.gameObject();
    if (!window.markedGlobal || !root) return false;
    const auto& parts = root->children();
    return std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part->name() == kOverlayTopBar; });
}

std::vector<std::shared_ptr<ui::Window>> ShownWindows() {
    std::vector<std::shared_ptr<ui::Window>> open;
    for (const auto& w : ui::Window::windows())
        if (core::IsLive(w) && w->actived() && w->gameObject()) open.push_back(w);
    std::reverse(open.begin(), open.end());
    auto top = ui::Window::current();
    if (std::find(open.begin(), open.end(), top) == open.end()) top = nullptr;
    for (const auto& w : open)
        if (!w->isFullScreen && !IsOverlay(*w) && Above(*w, top.get())) top = w;
    // With neither, the newest window shown.
    if (!top)
        if (const auto it = std::find_if(open.begin(), open.end(), [](const auto& w) { return !IsOverlay(*w); });
            it != open.end())
            top = *it;
    if (top) {
        const auto it = std::find(open.begin(), open.end(), top);
        std::rotate(open.begin(), it, it + 1);
    }
    return open;
}

std::vector<std::shared_ptr<engine::GameObject>> ShownDialogs() {
    std::vector<std::shared_ptr<engine::GameObject>> out;
    const auto root = core::Root::uiRoot();
    if (!root || !root->activeInHierarchy()) return out;
    for (const auto& child : root->children())
        if (engine::Live(child) && !child->pendingDestroy() && child->activeInHierarchy() &&
            child->GetComponent<boot::UpdaterDialog>())
            out.push_back(child);
    return out;
}

std::string PathOf(const std::shared_ptr<engine::GameObject>& object, const engine::GameObject* root) {
    std::string path;
    for (auto node = object; node; node = node->parent()) {
        path = node->name() + (path.empty() ? "" : "/" + path);
        if (node.get() == root) break;
    }
    return path;
}

namespace {

// The recycling list whose content `node` is, if any.
std::shared_ptr<ui::ScrollView> ListOf(const engine::GameObject& node) {
    const auto parent = node.parent();
    const auto list = parent ? parent->GetComponentInParent<ui::ScrollView>() : nullptr;
    const auto content = list ? list->content() : nullptr;
    return content && content->gameObject().get() == &node ? list : nullptr;
}

// The pressable widgets of `node` and below, in the order of the tree; a list's rows in the order of their data,
// whatever the order its recycled views have in the tree.
void Collect(const std::shared_ptr<engine::GameObject>& node, const std::string& window, const engine::GameObject* root,
             std::weak_ptr<ui::ScrollView> list, int row, std::vector<Widget>& out) {
    if (!node->activeInHierarchy()) return;
    if (Pressable(node)) out.push_back({node, window, PathOf(node, root), Label(node, node.get() == root), list, row});
    const auto own = ListOf(*node);
    if (!own) {
        for (const auto& child : std::vector<std::shared_ptr<engine::GameObject>>(node->children()))
            Collect(child, window, root, list, row, out);
        return;
    }
    std::vector<ui::ScrollView::Rect> items;
    own->GetPoolItems(items);
    std::vector<std::pair<int, std::shared_ptr<engine::GameObject>>> rows;
    for (const auto& child : node->children()) {
        const auto at = std::find_if(items.begin(), items.end(),
                                     [&](const auto& item) { return item && item->gameObject() == child; });
        rows.emplace_back(at == items.end() ? -1 : own->poolStart() + static_cast<int>(at - items.begin()), child);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, child] : rows) Collect(child, window, root, own, index, out);
}

// The awakening chart's points, layer by layer from the bottom, of the layers a drag reaches.
void ChartPoints(const std::string& window, std::vector<Widget>& out) {
    const auto chart = growth::AwakeHandle::current();
    if (!chart) return;
    const float lowest = chart->controller ? chart->controller->range.x : 0.0f;
    const int reached = static_cast<int>(std::lround(-lowest / growth::AwakeHandle::DistanceLayer));
    for (const auto& [layer, points] : chart->Points) {
        if (!points || layer < 0 || layer > reached) continue;
        for (const auto& point : points->Points) {
            const auto go = point ? point->gameObject() : nullptr;
            if (!go || !Pressable(go)) continue;
            // Its name, which the chart itself shows only over a point that can be activated next; a lit one is
            // activated.
            const std::string name =
                point->info && !point->info->NameString.empty() ? point->info->NameString : Label(go, false);
            Widget w{go, window, PathOf(go), {}, {}, -1, layer};
            w.label = "point " + Trimmed(OneLine(engine::MarkupToTerminal(name, false))) + " (layer " +
                      std::to_string(layer + 1) + (point->state == -1 ? ", activated)" : ")");
            out.push_back(std::move(w));
        }
    }
}

}  // namespace

std::vector<Widget> PressableWidgets() {
    std::vector<Widget> out;
    for (const auto& dialog : ShownDialogs()) Collect(dialog, dialog->name(), dialog.get(), {}, -1, out);
    const auto windows = ShownWindows();
    for (const auto& w : windows) {
        const auto root = w->gameObject();
        if (!root->activeInHierarchy()) continue;
        Collect(root, w->name, root.get(), {}, -1, out);
        if (w == windows.front() && !IsOverlay(*w)) ChartPoints(w->name, out);
    }
    return out;
}

int RowsInView(const ui::ScrollView& list) {
    return std::max(1, static_cast<int>(std::floor((list.pageSize() + list.padding()) / list.itemSize())));
}

bool ScrollListTo(ui::ScrollView& list, int row) {
    if (row < 0 || row >= list.itemCount()) return false;
    // Where the row lies in the view: at the end of its content a list stops part of a row past its current index,
    // so the index alone does not say whether its first row is whole.
    const float at = static_cast<float>(row) * list.itemSize() - list.contentLocation();
    if (at > -0.5f && at + list.templateSize() < list.pageSize() + 0.5f) return false;
    const float before = list.contentLocation();
    list.ScrollToIndex(at < 0 ? row : std::max(0, row - RowsInView(list) + 1), 0.0f);
    return list.contentLocation() != before;
}

namespace {

// The rows of each list the widget lies in, from the outermost.
std::vector<std::pair<std::shared_ptr<ui::ScrollView>, int>> RowsOf(const std::shared_ptr<engine::GameObject>& object) {
    std::vector<std::pair<std::shared_ptr<ui::ScrollView>, int>> rows;
    std::vector<ui::ScrollView::Rect> items;
    for (auto node = object; node; node = node->parent()) {
        const auto parent = node->parent();
        const auto list = parent ? ListOf(*parent) : nullptr;
        if (!list) continue;
        list->GetPoolItems(items);
        const auto at = std::find_if(items.begin(), items.end(),
                                     [&](const auto& item) { return item && item->gameObject() == node; });
        if (at != items.end()) rows.emplace_back(list, list->poolStart() + static_cast<int>(at - items.begin()));
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

}  // namespace

bool RevealRow(const Widget& widget) {
    if (widget.chartLayer >= 0) {
        // A point of another layer: that layer brought into view, as a drag brings it.
        const auto chart = growth::AwakeHandle::current();
        if (!chart || chart->FocusLayer() == widget.chartLayer) return false;
        chart->FocusLayer(widget.chartLayer);
        chart->Watch(false);
        return true;
    }
    // Each list the widget lies in, from the outermost: a row of a list inside another list's row comes into view
    // with that row. A row still in its list's pool keeps its view when the list scrolls to it.
    bool scrolled = false;
    for (const auto& [list, row] : RowsOf(widget.object)) scrolled = ScrollListTo(*list, row) || scrolled;
    return scrolled;
}

bool PressWidget(const std::shared_ptr<engine::GameObject>& object, std::shared_ptr<engine::GameObject>* caughtBy) {
    if (!Pressable(object)) return false;
    // A finger's press and lift, as a touch reaches it; the click itself where nothing takes the touch. What stands
    // in front and takes the finger keeps it (a forced guide's mask).
    const auto touch = TouchObject(object);
    if (touch) return true;
    if (touch.caught()) {
        if (caughtBy) *caughtBy = touch.catcher;
        return false;
    }
    if (auto b = object->GetComponent<engine::Button>()) return b->Click();
    if (auto t = object->GetComponent<engine::Toggle>()) return t->Click();
    auto l = object->GetComponent<ui::EventTriggerListener>();
    if (!l || !l->onClick) return false;
    l->onClick(object);
    return true;
}

Closing CloseTop() {
    if (!ShownDialogs().empty()) return {};
    const auto windows = ShownWindows();
    const auto widgets = PressableWidgets();
    const auto press = [&](const Widget* w) -> Closing {
        if (!w || !PressWidget(w->object)) return {};
        return {true, "pressed " + w->label + " (" + w->path + ")"};
    };
    // A part of the overlay over the windows that takes a finger: the last one shown, drawn over the others.
    for (const auto& w : windows) {
        if (!IsOverlay(*w)) continue;
        const auto& parts = w->gameObject()->children();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            // A guide's panel is led by its guide, which Escape does not answer.
            if ((*part)->name() == kOverlayTopBar || !(*part)->activeInHierarchy() ||
                (*part)->GetComponentInChildren<guide::GuideBase>())
                continue;
            const bool takes = std::any_of(widgets.begin(), widgets.end(),
                                           [&](const Widget& x) { return x.object->IsChildOf(**part); });
            if (!takes) continue;
            if (auto closed = press(OwnClose(widgets, **part)); closed.closed) return closed;
            return {false,
                    "the " + (*part)->name() + " over the window has no close of its own: its buttons answer it"};
        }
    }
    const auto top = std::find_if(windows.begin(), windows.end(), [](const auto& w) { return !IsOverlay(*w); });
    if (top == windows.end()) return {};
    const auto returned = [] {
        global::Module_Global::OnGlobalReturnButton();
        return Closing{true, "the game's return"};
    };
    const auto current = ui::Window::current();
    const auto& root = *(*top)->gameObject();
    // A window over the current one (an alert, a tip): its own way out, else the return.
    if (*top != current) {
        if (auto closed = press(OwnClose(widgets, root)); closed.closed) return closed;
        return returned();
    }
    // A full-screen window: its own close first (a panel over its page), then the overlay's return button.
    const Widget* own = OwnClose(widgets, root);
    if (own && own->object.get() != &root && ClosesItsWindow(*own))
        if (auto closed = press(own); closed.closed) return closed;
    const auto back =
        std::find_if(widgets.begin(), widgets.end(), [](const Widget& w) { return w.path == kReturnButton; });
    if (auto closed = press(back == widgets.end() ? nullptr : &*back); closed.closed) {
        closed.how = "pressed the return button (" + back->path + ")";
        return closed;
    }
    if (auto closed = press(own); closed.closed) return closed;
    // The home's panels answer the return while it is not drawn yet (its button comes in with the panel); the
    // main panel is where the returns end, and a fight leaves only by its pause menu.
    const auto home = std::dynamic_pointer_cast<home::Window_Home>(current);
    if (home && home->current() != home::Window_Home::Main) return returned();
    return {};
}

KeyboardNavigation::KeyboardNavigation() {
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kNoticeKey, [this](core::Event_& e) {
            auto* m = dynamic_cast<core::ModuleEvent*>(&e);
            if (!m) return;
            const bool notice = m->moduleEvent == global::Module_Global::EventGlobalShowGlobalNotice;
            // A toast fades within moments: its line stays.
            if (!notice && m->moduleEvent != global::Module_Global::EventShowMessage) return;
            if (const auto* text = std::any_cast<std::string>(&m->param1))
                m_lines.push_back(std::string(notice ? "the game's notice: " : "the game's toast: ") +
                                  engine::MarkupToTerminal(*text, false));
        }));
}

KeyboardNavigation::~KeyboardNavigation() { core::EventManager::RemoveEventListener(this); }

void KeyboardNavigation::Step(const engine::InputState& input) {
    using K = engine::KeyCode;
    m_widgets = PressableWidgets();
    const std::string window = FocusName();
    if (window != m_window) {
        // Each window's selection kept for when it comes on top again (after a panel or a fight over it).
        if (!m_window.empty()) m_chosen[m_window] = {m_selected, m_index};
        m_window = window;
        const auto kept = m_chosen.find(window);
        m_selected = kept == m_chosen.end() ? std::weak_ptr<engine::GameObject>() : kept->second.first;
        if (kept != m_chosen.end()) m_index = kept->second.second;
    }
    // The widget the person moved to, where it is now; none chosen, the first one. One chosen that cannot be
    // pressed while the game waits for the server stays chosen, and Enter presses nothing meanwhile; one gone for
    // good (hidden, or no longer pressable) leaves the selection on the widget that took its place.
    const auto selected = m_selected.lock();
    const auto at = std::find_if(m_widgets.begin(), m_widgets.end(),
                                 [&](const Widget& w) { return selected && w.object == selected; });
    m_waiting = selected && at == m_widgets.end() && selected->activeInHierarchy() && global::Module_Global::isLocked();
    if (m_widgets.empty()) {
        m_index = 0;
        return;
    }
    if (m_waiting) return;
    const auto firstOfWindow = [&] {
        const auto own =
            std::find_if(m_widgets.begin(), m_widgets.end(), [&](const Widget& w) { return w.window == window; });
        return own != m_widgets.end() ? static_cast<size_t>(own - m_widgets.begin()) : 0;
    };
    const auto opener = m_openerWindow == window ? m_opener.lock() : nullptr;
    const auto openerAt =
        std::find_if(m_widgets.begin(), m_widgets.end(), [&](const Widget& w) { return opener && w.object == opener; });
    if (selected && openerAt != m_widgets.end() && (at == m_widgets.end() || selected == m_placed.lock())) {
        // The pressed widget that went is shown again (the panel it opened closed, or the settlement's next step
        // shows its Continue again) while the selection is gone or still where its going put it: back on it, as
        // the finger left it.
        m_index = static_cast<size_t>(openerAt - m_widgets.begin());
        m_selected = opener;
        m_opener.reset();
    } else if (at != m_widgets.end()) {
        m_index = static_cast<size_t>(at - m_widgets.begin());
    } else if (selected && selected == m_pressed.lock()) {
        if (selected->activeInHierarchy()) {
            // What was pressed is still shown but takes no press now (a shop's Buy once paid, a Continue while
            // the next page comes): the selection goes to the widget that took its place in the window, not back
            // to the window's first (a paid refresh).
            m_index = std::min(m_index, m_widgets.size() - 1);
            if (m_widgets[m_index].window != window) m_index = firstOfWindow();
        } else {
            // What was pressed went with its press (a street's button, Wear, a tip's Close): the selection starts
            // again at the first widget of the window on top, as a new window's does, not at whatever (the
            // overlay's top bar) took its place.
            m_index = firstOfWindow();
        }
        // Either way it comes back to the pressed one when that takes a press again.
        m_opener = selected;
        m_openerWindow = window;
        m_selected = m_placed = m_widgets[m_index].object;
        m_pressed.reset();
    } else if (selected) {
        m_index = std::min(m_index, m_widgets.size() - 1);
        m_selected = m_widgets[m_index].object;
    } else m_index = 0;
    // In a fight the arrows move the fighter, whatever shows over the combat window.
    const auto current = ui::Window::current();
    const bool arrows = !current || current->name != kCombatWindow;
    const size_t n = m_widgets.size();
    const bool left = arrows && input.GetKeyDown(K::LeftArrow), right = arrows && input.GetKeyDown(K::RightArrow);
    const bool slid = (left || right) && MoveSlider(m_widgets[m_index], right);
    // Shift-Tab goes back.
    const bool tab = input.GetKeyDown(K::Tab);
    const bool shift = input.GetKey(K::LeftShift) || input.GetKeyDown(K::LeftShift);  // pressed with it, or held
    const bool next = (tab && !shift) || (arrows && input.GetKeyDown(K::DownArrow)) || (right && !slid);
    const bool back = (tab && shift) || (arrows && input.GetKeyDown(K::UpArrow)) || (left && !slid);
    if (next || back) {
        m_pressed.reset();  // a list's row object shows other rows as the list scrolls: only a press's own is gone
        const auto from = RowsOf(m_widgets[m_index].object);
        m_index = next ? (m_index + 1) % n : (m_index + n - 1) % n;
        m_selected = m_widgets[m_index].object;
        // Into a list from outside it, Tab comes to its first row and the way back to its last, wherever the list
        // was left scrolled (a list in a row that came back into view keeps the scroll of the row it showed before).
        for (int depth = 0; depth < 4; ++depth) {
            const auto into = RowsOf(m_widgets[m_index].object);
            const auto entered = std::find_if(into.begin(), into.end(), [&](const auto& r) {
                return std::none_of(from.begin(), from.end(), [&](const auto& f) { return f.first == r.first; });
            });
            if (entered == into.end()) break;
            const auto list = entered->first;
            const int end = next ? 0 : list->itemCount() - 1;
            if (entered->second == end || !ScrollListTo(*list, end)) break;
            m_widgets = PressableWidgets();
            const auto in = [&](const Widget& w) { return w.object->IsChildOf(*list->gameObject()); };
            const auto first = std::find_if(m_widgets.begin(), m_widgets.end(), in);
            const auto last = std::find_if(m_widgets.rbegin(), m_widgets.rend(), in);
            if (first == m_widgets.end()) break;
            m_index = next ? static_cast<size_t>(first - m_widgets.begin())
                           : m_widgets.size() - 1 - static_cast<size_t>(last - m_widgets.rbegin());
            m_selected = m_widgets[m_index].object;
        }
        // A row off its list's view comes into view; the list's views hold other rows then.
        if (RevealRow(m_widgets[m_index])) {
            m_widgets = PressableWidgets();
            const auto now = std::find_if(m_widgets.begin(), m_widgets.end(),
                                          [&](const Widget& w) { return w.object == m_selected.lock(); });
            m_index = now != m_widgets.end() ? static_cast<size_t>(now - m_widgets.begin()) : 0;
            m_selected = m_widgets[m_index].object;
        }
    }
    if (input.GetKeyDown(K::Return) || input.GetKeyDown(K::KeypadEnter) || input.GetKeyDown(K::Space)) {
        const Widget& w = m_widgets[m_index];
        // The selection stays on what was pressed; what the press opens on top starts from its own first widget.
        m_selected = m_pressed = w.object;
        m_opener.reset();  // a new press: what an earlier one opened is no longer where the selection goes back
        std::shared_ptr<engine::GameObject> caught;
        if (PressWidget(w.object, &caught)) m_lines.push_back("pressed " + w.label + " (" + w.path + ")");
        else if (caught)
            m_lines.push_back("the tap on " + w.label + " (" + w.path + ") reached " + PathOf(caught) +
                              ", which lies in front of it");
    }
}

bool KeyboardNavigation::MoveSlider(const Widget& w, bool up) {
    const auto slider = w.object->GetComponent<engine::Slider>();
    if (!slider) return false;
    const float step = slider->wholeNumbers()
                           ? std::max(1.0f, std::round((slider->maxValue() - slider->minValue()) / 10))
                           : (slider->maxValue() - slider->minValue()) / 10;
    slider->SetValue(slider->value() + (up ? step : -step));
    m_lines.push_back("moved " + Label(w.object, false) + " (" + w.path + ")");
    return true;
}

void KeyboardNavigation::Close() {
    const auto closed = CloseTop();
    if (closed.closed || !closed.how.empty()) {
        m_lines.push_back(closed.how);
        return;
    }
    m_lines.push_back("no window to close here; Backspace is the phone's back key (twice quits the game)");
}

std::shared_ptr<engine::InputField> KeyboardNavigation::Field() const {
    if (m_widgets.empty() || m_index >= m_widgets.size() || m_waiting) return nullptr;
    const auto& go = m_widgets[m_index].object;
    auto field = go && go->activeInHierarchy() ? go->GetComponent<engine::InputField>() : nullptr;
    return field && field->isActiveAndEnabled() && field->interactable() ? field : nullptr;
}

void KeyboardNavigation::Type(const std::string& typed) {
    const auto field = Field();
    if (!field || typed.empty()) return;
    if (!field->isFocused()) field->ActivateInputField();
    std::string text = field->text();
    for (const char c : typed) {
        if (c == '\b') {
            // The last character, not the last byte of one.
            size_t end = text.size();
            while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
            text.erase(end > 0 ? end - 1 : 0);
        } else if (c == '\n') {
            field->SetText(text);
            field->onEndEdit.Invoke(text);
            field->DeactivateInputField();
            m_lines.push_back("typed \"" + field->shownText() + "\" into " + m_widgets[m_index].path);
        } else {
            text += c;
        }
    }
    field->SetText(text);
}

std::string KeyboardNavigation::Line(size_t width) const {
    if (m_widgets.empty() || m_index >= m_widgets.size() || m_waiting) return {};
    // From a few before the selected one, as many as the width takes.
    std::string line = "select (Tab, Enter):";
    const size_t from = m_index > 2 ? m_index - 2 : 0;
    for (size_t i = from; i < m_widgets.size() && line.size() < width; ++i) {
        std::string label = m_widgets[i].label;
        // The selected one longer: a text field's typed text shows there as it is typed.
        const size_t most = i == m_index ? 64 : 24;
        if (label.size() > most) {
            size_t cut = most - 3;
            while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
            label = label.substr(0, cut) + "...";
        }
        line += i == m_index ? " [>" + label + "<]" : " " + label;
    }
    if (from > 0) line.insert(line.find(':') + 1, " ...");
    return line;
}

std::vector<std::string> KeyboardNavigation::TakeLines() {
    std::vector<std::string> out;
    out.swap(m_lines);
    return out;
}

}  // namespace tools
