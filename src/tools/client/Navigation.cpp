#include "tools/client/Navigation.h"

#include "tools/client/Touches.h"

#include <algorithm>
#include <cstring>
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
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/Window.h"

namespace tools {

KeyboardNavigation* KeyboardNavigation::shown = nullptr;

namespace {

const int kNoticeKey = 0;

constexpr const char* kCombatWindow = "window_combat";
// The overlay's return button, shown over a window that can be left.
constexpr const char* kReturnButton = "window_global/global_layer/return";

bool Pressable(const std::shared_ptr<engine::GameObject>& go) {
    if (!go || !go->activeInHierarchy()) return false;
    if (auto b = go->GetComponent<engine::Button>()) return b->isActiveAndEnabled() && b->interactable();
    if (auto t = go->GetComponent<engine::Toggle>()) return t->isActiveAndEnabled() && t->interactable();
    if (auto f = go->GetComponent<engine::InputField>()) return f->isActiveAndEnabled() && f->interactable();
    // A tap area of its own (a guide's hot area and mask, a cell that listens for clicks).
    auto l = go->GetComponent<ui::EventTriggerListener>();
    return l && l->isActiveAndEnabled() && l->onClick;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

// Digits with signs and separators only ("120", "3/5", "+10%", "(×6)").
bool Numeric(std::string text) {
    for (size_t at = 0; (at = text.find("\xC3\x97", at)) != std::string::npos;) text.replace(at, 2, "x");
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!std::strchr(" +-/%.,x:()", c)) return false;
    }
    return digit;
}

// Without the spaces around it, and one space for a run of them (a picture's room in a caption).
std::string Trimmed(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Label(const std::shared_ptr<engine::GameObject>& go) {
    const std::string layout = engine::LabelOf(*go);
    const std::string named = layout.empty() ? go->name() : layout;
    if (const auto field = go->GetComponent<engine::InputField>())
        return named + " [" + OneLine(engine::MarkupToTerminal(field->shownText(), false)) + "]";
    // Its first shown text; a number with its layout's label before it ("Room 1", "Start ×6").
    std::string label;
    for (const auto& text : go->GetComponentsInChildren<engine::Text>()) {
        if (!text->isActiveAndEnabled()) continue;
        const std::string plain = Trimmed(OneLine(engine::MarkupToTerminal(text->text(), false)));
        if (plain.empty()) continue;
        label = !layout.empty() && Numeric(plain) ? layout + " " + plain : plain;
        break;
    }
    if (label.empty()) label = named;
    if (const auto toggle = go->GetComponent<engine::Toggle>()) label += toggle->isOn() ? " (on)" : " (off)";
    return label;
}

// A window's own way out: its close or cancel button ("close", "close_btn", "CloseButton", "btnClose", "cancel",
// "return", "back"), or its mask, which a tap outside the window's panel reaches.
bool ClosesItsWindow(const std::string& name) {
    static const std::regex close(R"(^((btn_?)?(close|cancel|return|back)(_?(btn|button))?|mask)$)", std::regex::icase);
    return std::regex_match(name, close);
}

// The last of the window's own ways out in the order of its tree: a panel shown over the window's page comes later
// in it.
const Widget* OwnClose(const std::vector<Widget>& widgets, const std::string& window) {
    const Widget* found = nullptr;
    for (const auto& w : widgets)
        if (w.window == window && ClosesItsWindow(w.object->name())) found = &w;
    return found;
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

std::vector<Widget> PressableWidgets() {
    std::vector<Widget> out;
    for (const auto& dialog : ShownDialogs())
        dialog->Walk(
            [&](const std::shared_ptr<engine::GameObject>& go) {
                if (Pressable(go)) out.push_back({go, dialog->name(), PathOf(go, dialog.get()), Label(go)});
                return true;
            },
            false);
    for (const auto& w : ShownWindows()) {
        const auto root = w->gameObject();
        if (!root->activeInHierarchy()) continue;
        root->Walk(
            [&](const std::shared_ptr<engine::GameObject>& go) {
                if (Pressable(go)) out.push_back({go, w->name, PathOf(go, root.get()), Label(go)});
                return true;
            },
            false);
    }
    return out;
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
    const auto top = std::find_if(windows.begin(), windows.end(), [](const auto& w) { return !IsOverlay(*w); });
    if (top == windows.end()) return {};
    const auto widgets = PressableWidgets();
    const auto press = [&](const Widget* w) -> Closing {
        if (!w || !PressWidget(w->object)) return {};
        return {true, "pressed " + w->label + " (" + w->path + ")"};
    };
    const auto returned = [] {
        global::Module_Global::OnGlobalReturnButton();
        return Closing{true, "the game's return"};
    };
    const auto current = ui::Window::current();
    // A window over the current one (an alert, a tip): its own way out, else the return.
    if (*top != current) {
        if (auto closed = press(OwnClose(widgets, (*top)->name)); closed.closed) return closed;
        return returned();
    }
    const auto back =
        std::find_if(widgets.begin(), widgets.end(), [](const Widget& w) { return w.path == kReturnButton; });
    if (auto closed = press(back == widgets.end() ? nullptr : &*back); closed.closed) {
        closed.how = "pressed the return button (" + back->path + ")";
        return closed;
    }
    if (auto closed = press(OwnClose(widgets, (*top)->name)); closed.closed) return closed;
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
            if (!m || m->moduleEvent != global::Module_Global::EventGlobalShowGlobalNotice) return;
            if (const auto* text = std::any_cast<std::string>(&m->param1))
                m_lines.push_back("the game's notice: " + engine::MarkupToTerminal(*text, false));
        }));
}

KeyboardNavigation::~KeyboardNavigation() { core::EventManager::RemoveEventListener(this); }

void KeyboardNavigation::Step(const engine::InputState& input) {
    using K = engine::KeyCode;
    m_widgets = PressableWidgets();
    const std::string window = FocusName();
    if (window != m_window) {
        m_window = window;
        m_selected.reset();
    }
    // The widget the person moved to, where it is now; none chosen, the first one. One chosen that cannot be
    // pressed for the moment (its window is busy) stays chosen, and Enter presses nothing meanwhile.
    const auto selected = m_selected.lock();
    if (selected && !selected->activeInHierarchy()) m_selected.reset();
    const auto at = std::find_if(m_widgets.begin(), m_widgets.end(),
                                 [&](const Widget& w) { return selected && w.object == selected; });
    m_waiting = m_selected.lock() && at == m_widgets.end();
    if (m_widgets.empty()) {
        m_index = 0;
        return;
    }
    m_index = at != m_widgets.end() ? static_cast<size_t>(at - m_widgets.begin()) : 0;
    if (m_waiting) return;
    // In a fight the arrows move the fighter, whatever shows over the combat window.
    const auto current = ui::Window::current();
    const bool arrows = !current || current->name != kCombatWindow;
    const size_t n = m_widgets.size();
    const bool next =
        input.GetKeyDown(K::Tab) || (arrows && (input.GetKeyDown(K::DownArrow) || input.GetKeyDown(K::RightArrow)));
    const bool back = arrows && (input.GetKeyDown(K::UpArrow) || input.GetKeyDown(K::LeftArrow));
    if (next || back) {
        m_index = next ? (m_index + 1) % n : (m_index + n - 1) % n;
        m_selected = m_widgets[m_index].object;
    }
    if (input.GetKeyDown(K::Return) || input.GetKeyDown(K::KeypadEnter) || input.GetKeyDown(K::Space)) {
        const Widget& w = m_widgets[m_index];
        // What the press opens or changes starts again from its first widget.
        std::shared_ptr<engine::GameObject> caught;
        if (PressWidget(w.object, &caught)) m_lines.push_back("pressed " + w.label + " (" + w.path + ")");
        else if (caught)
            m_lines.push_back("the tap on " + w.label + " (" + w.path + ") reached " + PathOf(caught) +
                              ", which lies in front of it");
        m_selected.reset();
    }
}

void KeyboardNavigation::Close() {
    if (const auto closed = CloseTop(); closed.closed) {
        m_lines.push_back(closed.how);
        m_selected.reset();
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
