#include "Crawl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "PlaceSteps.h"
#include "core/Live.h"
#include "engine/scene/GameObject.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/story/Module_Story.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "tools/client/Navigation.h"
#include "tools/client/Touches.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"

namespace clienttest {

bool PressNamed(const std::shared_ptr<engine::GameObject>& object, std::shared_ptr<engine::GameObject>* caughtBy) {
    if (!object || !object->activeInHierarchy()) return false;
    if (const auto s = object->GetComponent<engine::Selectable>();
        s && (!s->isActiveAndEnabled() || !s->interactable()))
        return false;
    const auto touch = tools::TouchObject(object);
    if (touch) return true;
    if (touch.caught()) {
        if (caughtBy) *caughtBy = touch.catcher;
        return false;
    }
    if (const auto b = object->GetComponent<engine::Button>()) return b->Click();
    if (const auto t = object->GetComponent<engine::Toggle>()) return t->Click();
    return false;
}

namespace crawling {

constexpr const char* kOverlay = "window_global";
constexpr const char* kReturnButton = "global_layer/return";
constexpr int kMostWalkBackSteps = 6;

// The widget's path below the window's root, a row of a list written "#": the rows of a list are one widget.
std::string KeyPath(const std::shared_ptr<engine::GameObject>& object, const engine::GameObject* root,
                    const std::set<const engine::GameObject*>& rowParents) {
    std::string path;
    for (auto node = object; node && node.get() != root; node = node->parent()) {
        const auto parent = node->parent();
        const std::string name = parent && rowParents.count(parent.get()) ? "#" : node->name();
        path = name + (path.empty() ? "" : "/" + path);
    }
    return path;
}

std::set<const engine::GameObject*> RowParents(const std::shared_ptr<engine::GameObject>& root) {
    std::set<const engine::GameObject*> out;
    for (const auto& list : root->GetComponentsInChildren<ui::ScrollView>())
        if (list->content() && list->content()->gameObject()) out.insert(list->content()->gameObject().get());
    return out;
}

// A window that is not full-screen, shown over the current one (a window shown comes last among its siblings): a
// dialog, which leaves the window under it current.
bool DialogOver(const std::shared_ptr<ui::Window>& w, const std::shared_ptr<ui::Window>& current) {
    if (!WindowShown(w) || w->isFullScreen || w->name == kOverlay) return false;
    if (!WindowShown(current)) return true;
    const auto a = w->gameObject(), b = current->gameObject();
    return a->parent() != b->parent() || a->GetSiblingIndex() > b->GetSiblingIndex();
}

// The windows whose widgets the walk presses now: the dialogs over the current window, else the current window; and
// the overlay over them.
std::vector<std::shared_ptr<ui::Window>> PressedWindows() {
    std::vector<std::shared_ptr<ui::Window>> out;
    const auto top = ui::Window::current();
    for (const auto& w : ui::Window::windows())
        if (DialogOver(w, top)) out.push_back(w);
    if (out.empty() && WindowShown(top)) out.push_back(top);
    if (const auto overlay = ui::Window::GetOpenedWindow(kOverlay);
        WindowShown(overlay) && (out.empty() || out[0] != overlay))
        out.push_back(overlay);
    return out;
}

// The shown objects and texts of the window outside the tab set's own toggles: what its page shows.
std::set<std::string> PageOf(const std::shared_ptr<ui::Window>& w,
                             const std::vector<std::shared_ptr<engine::Toggle>>& set) {
    std::set<std::string> page;
    const auto root = w->gameObject();
    root->Walk(
        [&](const std::shared_ptr<engine::GameObject>& go) {
            for (auto node = go; node && node != root; node = node->parent())
                if (std::any_of(set.begin(), set.end(), [&](const auto& t) { return t->gameObject() == node; }))
                    return true;  // the tabs themselves
            std::string line = PathBelow(go, root.get());
            if (const auto text = go->GetComponent<engine::Text>(); text && text->isActiveAndEnabled())
                line += "=" + text->text();
            page.insert(line);
            return true;
        },
        false);
    return page;
}

// A dialog's own way out.
const std::regex& CloseButton() {
    static const std::regex close(R"((^|/)[^/]*(close|Close|cancel|Cancel|back|Back|return|Return)[^/]*$)");
    return close;
}

}  // namespace crawling

using namespace crawling;

Crawler::Crawler(ClientRun& run, ContentScanner& scan, Options options)
    : m_run(run), m_scan(scan), m_options(std::move(options)) {
    for (const auto& p : m_options.last) m_last.emplace_back(p);
    for (const auto& p : m_options.never) m_never.emplace_back(p);
    for (const auto& p : m_options.notTabs) m_notTabs.emplace_back(p);
    for (const auto& p : m_options.samePages) m_samePages.emplace_back(p);
    for (const auto& p : m_options.quiet) m_quiet.emplace_back(p);
    const char* trace = std::getenv("GAME_CRAWL_TRACE");
    m_trace = trace && *trace;
}

std::vector<Crawler::Widget> Crawler::Widgets(const std::shared_ptr<ui::Window>& only) const {
    std::vector<Widget> out;
    for (const auto& w : only ? std::vector<std::shared_ptr<ui::Window>>{only} : PressedWindows()) {
        const auto root = w->gameObject();
        const auto rows = RowParents(root);
        for (const auto& found : tools::PressableWidgets()) {
            if (found.window != w->name) continue;
            const std::string path = KeyPath(found.object, root.get(), rows);
            if (w->name == kOverlay && path == kReturnButton) continue;
            out.push_back({found.object, {w->name, path, found.label}});
        }
    }
    return out;
}

Crawler::Screen Crawler::Take() const {
    Screen s;
    const auto top = ui::Window::current();
    s.current = top ? top->name : "";
    for (const auto& w : ui::Window::windows())
        if (WindowShown(w)) s.windows.insert(w->name);
    for (const auto& w : Widgets()) s.widgets.insert(w.press.key());
    for (const auto& w : PressedWindows()) {
        const auto root = w->gameObject();
        const auto rows = RowParents(root);
        for (const auto& t : root->GetComponentsInChildren<engine::Toggle>())
            if (t->isActiveAndEnabled() && t->isOn())
                s.on.insert(w->name + "/" + KeyPath(t->gameObject(), root.get(), rows));
    }
    s.level = level::Level::currentLevel();
    return s;
}

// Back where it was: the same windows, the same toggles on, and nothing new to press (a press may take a widget
// away, as a purchase does its button).
bool Crawler::Same(const Screen& base, const Screen& now) {
    if (base.current != now.current || base.windows != now.windows || base.on != now.on || base.level != now.level)
        return false;
    return std::includes(base.widgets.begin(), base.widgets.end(), now.widgets.begin(), now.widgets.end());
}

namespace {

// The names of the windows shown, each after a space.
std::string ShownNames() {
    std::string shown;
    for (const auto& w : ui::Window::windows())
        if (WindowShown(w)) shown += " " + w->name;
    return shown;
}

// What the shown windows show: each shown object, its text, picture and colour, whether it can be pressed and is on.
std::string Look() {
    std::string seen = std::to_string(level::Level::currentLevel());
    for (const auto& w : ui::Window::windows()) {
        if (!WindowShown(w)) continue;
        seen += "\n" + w->name;
        w->gameObject()->Walk(
            [&](const std::shared_ptr<engine::GameObject>& go) {
                seen += "\n" + go->name();
                if (const auto t = go->GetComponent<engine::Text>(); t && t->isActiveAndEnabled())
                    seen += "=" + t->text();
                if (const auto i = go->GetComponent<engine::Image>(); i && i->isActiveAndEnabled()) {
                    const auto c = i->color();
                    seen += " [" + std::to_string(reinterpret_cast<uintptr_t>(i->sprite().get())) + " " +
                            std::to_string(c.r) + " " + std::to_string(c.a) + "]";
                }
                if (const auto b = go->GetComponent<engine::Selectable>()) seen += b->interactable() ? " +" : " -";
                if (const auto t = go->GetComponent<engine::Toggle>()) seen += t->isOn() ? " on" : " off";
                return true;
            },
            false);
    }
    return seen;
}

bool StoryPlays() {
    const auto stories = story::Module_Story::instance();
    const auto guide = guide::Module_Guide::instance();
    return (stories && (stories->inStoryMode() || stories->loading())) || (guide && guide->loadingGuide());
}

}  // namespace

bool Crawler::Settle(const std::string& where) {
    // What a press starts may take a frame to ask the server or to begin its opening.
    // A window opened by name loads first and shows frames later: settled is settled for a few frames in a row.
    constexpr int kQuietFrames = 10;
    std::string last;
    int quiet = 0;
    bool story = false;
    const auto steady = [&] {
        if (m_options.readStory && StoryPlays()) return story = true;
        const auto top = ui::Window::current();
        const std::string shown = (top ? top->name : "") + ShownNames();
        const bool settled = !level::Level::loading && Settled(top);
        quiet = settled && shown == last ? quiet + 1 : 0;
        last = shown;
        return quiet >= kQuietFrames;
    };
    // A story read through may lead to another (a guide's next dialogue step); a few, then the screen must settle.
    constexpr int kMostStories = 4;
    for (int stories = 0; m_run.RunUntil(steady, m_options.settle); ++stories) {
        // Settled frames are not answered requests: what the press asked comes in first, then the screen settles
        // again on what it brought.
        if (!story && m_run.AnswersIn(m_options.settle)) {
            quiet = 0;
            if (m_run.RunUntil(steady, m_options.settle) && !story) return true;
        }
        if (!story) break;
        if (stories == kMostStories) break;
        story = false;
        quiet = 0;
        m_options.readStory(where);
    }
    if (m_trace)
        std::fprintf(stderr, "crawl: %s never settles: %s\n", where.c_str(), Unsettled(ui::Window::current()).c_str());
    m_scan.Note(ContentScanner::Kind::Walk, where, "", "the screen never settles: " + Unsettled(ui::Window::current()));
    return false;
}

bool Crawler::Matches(const std::string& key, const std::vector<std::string>& patterns) const {
    const auto& list = &patterns == &m_options.last      ? m_last
                       : &patterns == &m_options.never   ? m_never
                       : &patterns == &m_options.notTabs ? m_notTabs
                       : &patterns == &m_options.quiet   ? m_quiet
                                                         : m_samePages;
    return std::any_of(list.begin(), list.end(), [&](const std::regex& r) { return std::regex_search(key, r); });
}

bool Crawler::Find(const std::string& key, Widget& out) const {
    for (const auto& w : Widgets())
        if (w.press.key() == key) {
            out = w;
            return true;
        }
    return false;
}

std::string Crawler::TrailText(const std::vector<Press>& trail) const {
    std::string out = m_place;
    for (const auto& p : trail) out += " > " + p.key();
    return out;
}

bool Crawler::ToHome() {
    // A return each few frames while the screen is idle, settled or not (a window that never settles is left too).
    // One that changed nothing yet may wait on the server (a match's cancel): the next waits a moment longer.
    constexpr int kMostReturns = 12, kFramesApart = 5;
    constexpr auto kUnansweredGap = std::chrono::milliseconds(600);
    int returns = 0, frames = 0;
    std::string stuck, shownAtReturn;
    std::chrono::steady_clock::time_point returnedAt{};
    const auto home = [&] {
        const auto menu = ClientRun::Menu();
        const auto top = ui::Window::current();
        const bool main = menu && top == menu && menu->current() == home::Window_Home::Main;
        // A dialog (no full-screen window, so the window under it stays current) by its own way out first.
        std::shared_ptr<ui::Window> dialog;
        for (const auto& w : ui::Window::windows())
            if (DialogOver(w, top) && !m_homeWindows.count(w->name)) dialog = w;
        if (main && !dialog && Settled(menu)) return true;
        if (!top || returns >= kMostReturns || ++frames % kFramesApart != 0 || level::Level::loading ||
            top->animating() || engine::AwaitedReply::pending() > 0)
            return false;
        const std::string shown = ShownNames();
        const auto now = std::chrono::steady_clock::now();
        if (returns > 0 && shown == shownAtReturn && now - returnedAt < kUnansweredGap) return false;
        shownAtReturn = shown;
        returnedAt = now;
        ++returns;
        stuck = dialog ? dialog->name : top->name;
        if (dialog)
            for (const auto& c : Widgets(dialog))
                if (std::regex_search(c.press.path, CloseButton()) && PressNamed(c.object)) return false;
        if (!main || dialog) global::Module_Global::OnGlobalReturnButton();
        return false;
    };
    if (m_run.RunUntil(home, std::chrono::seconds(20))) return true;
    // The return leaves no more: the game's way home (as a fight's end sends a player home), for the walk to go on.
    m_scan.Note(ContentScanner::Kind::Walk, stuck, "", "the overlay's return does not lead back to the home",
                TrailText({}));
    if (m_trace) {
        const auto menu = ClientRun::Menu();
        std::fprintf(stderr, "crawl: the return does not leave %s (home panel %d, %s)\n", stuck.c_str(),
                     menu ? menu->current() : -1, Unsettled(menu).c_str());
    }
    level::LevelLoader::goHome();
    returns = 0;
    return m_run.RunUntil([] { return ClientRun::Menu() != nullptr; }) &&
           m_run.RunUntil(home, std::chrono::seconds(20));
}

bool Crawler::Replay(const std::vector<Press>& trail) {
    ++m_replays;
    if (!ToHome() || (m_open && (!m_open() || !Settle(m_place)))) return false;
    for (const auto& p : trail) {
        Widget w;
        if (!Find(p.key(), w) || !PressNamed(w.object) || !Settle(p.key())) return false;
    }
    return true;
}

void Crawler::Crawl(const std::string& place, const std::function<bool()>& open) {
    m_place = place;
    m_open = open;
    // The windows the home shows with it, the first time the walk starts there.
    if (m_homeWindows.empty() && ClientRun::Menu())
        for (const auto& w : ui::Window::windows())
            if (WindowShown(w)) m_homeWindows.insert(w->name);
    if (m_lost) return;
    if (!ToHome() || (open && (!open() || !Settle(place)))) {
        m_scan.Note(ContentScanner::Kind::Walk, place, "", "the place is not reached");
        return;
    }
    m_scan.TakeLog(place, place);
    m_scan.Scan(place);
    std::vector<Press> trail;
    Explore(trail, 0, {});
    if (!m_lost && !ToHome()) m_scan.Note(ContentScanner::Kind::Walk, place, "", "the home does not come back");
}

bool Crawler::Explore(std::vector<Press>& trail, int depth, const std::set<std::string>& before) {
    if (const auto top = PressedWindows(); !top.empty()) TapThrough(top.front()->name);
    Screen base = Take();
    for (;;) {
        if (m_lost) return false;
        // The next widget not pressed yet, found again each time: a press may remake the widgets.
        Widget next;
        bool found = false;
        for (const auto& w : Widgets()) {
            const std::string key = w.press.key();
            // Below a press, what it brought: a player closes a tip before pressing the window under it.
            if (m_visited.count(key) || before.count(key)) continue;
            m_visited.insert(key);
            if (Matches(key, m_options.never)) continue;
            if (Matches(key, m_options.last)) {
                m_later.push_back({m_open, trail, w.press});
                continue;
            }
            next = w;
            found = true;
            break;
        }
        if (!found) return true;
        const bool opened = PressOne(next, trail);
        if (m_lost) return false;
        if (opened) {
            trail.push_back(next.press);
            if (depth + 1 < m_options.maxDepth) Explore(trail, depth + 1, base.widgets);
            trail.pop_back();
        }
        if (!WalkBack(base, trail)) {
            if (!Replay(trail)) {
                m_scan.Note(ContentScanner::Kind::Unwalked, next.press.window, next.press.path,
                            "the screen before the press does not come back", TrailText(trail));
                return false;
            }
            base = Take();
        }
    }
}

// The press, the screen scanned once it settles; true when it opened something (a window, a panel, a page).
bool Crawler::PressOne(const Widget& w, const std::vector<Press>& trail) {
    const Screen before = Take();
    // A lock label shown over the button: the button must not open what it locks.
    std::string lock;
    if (w.object->GetComponent<engine::Button>())
        if (const auto node = w.object->FindChild("lock"); node && node->activeInHierarchy()) {
            for (const auto& t : node->GetComponentsInChildren<engine::Text>())
                if (t->isActiveAndEnabled() && !t->text().empty()) lock = t->text();
            if (lock.empty()) lock = "lock";
        }
    const std::string looked = Look();
    // A tab pressed while on shows its page still: a player expects nothing of it.
    const auto toggle = w.object->GetComponent<engine::Toggle>();
    const bool tabOn = toggle && toggle->isOn();
    std::vector<Press> here = trail;
    here.push_back(w.press);
    const std::string where = TrailText(here);
    std::shared_ptr<engine::GameObject> caught;
    if (!PressNamed(w.object, &caught)) {
        if (!caught) return false;
        // A forced guide's mask (or a modal panel) over the widget took the finger: a player follows the guide,
        // then comes back to the widget.
        constexpr int kMostGuideTaps = 8;
        std::string followed;
        for (int i = 0; i < kMostGuideTaps; ++i) {
            const auto asks = tools::GuideAsks();
            if (!asks || !tools::TouchObject(asks)) break;
            followed += (followed.empty() ? "" : ", ") + tools::PathOf(asks);
            Settle(where + " (the guide)");
        }
        m_scan.Note(ContentScanner::Kind::Unwalked, w.press.window, w.press.path,
                    "the tap reached " + tools::PathOf(caught) + " in front of it" +
                        (followed.empty() ? "" : "; the guide was followed by a tap on " + followed),
                    where);
        if (level::Level::currentLevel() != before.level || level::Level::loading) {
            // The guide's target led off the home (the dungeons panel's guide opens the labyrinth): home again.
            m_run.RunUntil([] { return !level::Level::loading; });
            level::LevelLoader::goHome();
            if (!m_run.RunUntil([] { return ClientRun::Menu() != nullptr; }) || !ToHome()) m_lost = true;
        }
        if (!followed.empty() && !tools::GuideAsks()) m_visited.erase(w.press.key());  // pressed again later
        return false;
    }
    ++m_presses;
    if (m_trace) std::fprintf(stderr, "crawl: %s\n", where.c_str());
    Settle(w.press.key());
    // A press that shows nothing new, says nothing and changes nothing on the screen does nothing for a player.
    if (!tabOn && !m_scan.Toasted() && Look() == looked && !Matches(w.press.key(), m_options.quiet)) NoteIdle(w, where);
    m_scan.TakeLog(w.press.window, where);
    m_scan.Scan(where);
    const Screen after = Take();
    if (after.level != before.level || level::Level::loading) {
        // A fight or a map: what it shows scanned, then home again as the game sends a player home, for the walk
        // goes on from the home.
        if (m_trace) std::fprintf(stderr, "crawl: %s loads another level\n", where.c_str());
        m_run.RunUntil([] { return !level::Level::loading; });
        m_scan.TakeLog(w.press.window, where);
        m_scan.Scan(where);
        level::LevelLoader::goHome();
        if (!m_run.RunUntil([] { return ClientRun::Menu() != nullptr; }) || !ToHome()) m_lost = true;
        return false;
    }
    // Opened: a window, a page or something to press that was not there; a press that only closed something
    // (a tip's own close button) opened nothing.
    const bool opened =
        after.on != before.on ||
        !std::includes(before.windows.begin(), before.windows.end(), after.windows.begin(), after.windows.end()) ||
        !std::includes(before.widgets.begin(), before.widgets.end(), after.widgets.begin(), after.widgets.end());
    if (opened && !lock.empty())
        m_scan.Note(ContentScanner::Kind::Lock, w.press.window, w.press.path,
                    "the lock label \"" + lock + "\" is shown over a button that opens its function", where);
    return opened;
}

void Crawler::NoteIdle(const Widget& w, const std::string& where) {
    const std::string what = "the press on \"" + w.press.label + "\" changes nothing on the screen";
    if (w.press.path.find('#') == std::string::npos) {
        m_scan.Note(ContentScanner::Kind::Idle, w.press.window, w.press.path, what, where);
        return;
    }
    // A row of a list: the first is often the one chosen already, which a press leaves as it is. Another row of the
    // list tells a chosen row from one that does nothing.
    Widget other;
    for (const auto& o : Widgets())
        if (o.press.key() == w.press.key() && o.object != w.object) {
            other = o;
            break;
        }
    if (!other.object) {
        m_scan.Note(ContentScanner::Kind::Idle, w.press.window, w.press.path, what + " (the list's only row)", where);
        return;
    }
    const std::string looked = Look();
    if (!PressNamed(other.object)) return;
    ++m_presses;
    Settle(w.press.key() + " (another row)");
    if (m_scan.Toasted() || Look() != looked) return;
    m_scan.Note(ContentScanner::Kind::DeadRow, w.press.window, w.press.path,
                "the presses on \"" + w.press.label + "\" and on \"" + other.press.label +
                    "\", two rows of its list, change nothing on the screen",
                where);
}

bool Crawler::WalkBack(const Screen& base, const std::vector<Press>& trail) {
    for (int step = 0; step < kMostWalkBackSteps; ++step) {
        const Screen now = Take();
        if (Same(base, now)) return true;
        if (now.level != base.level) return false;
        std::string toggle;
        if (now.current == base.current && now.windows == base.windows && now.on != base.on) {
            // A tab goes back by a tap on the tab that was on; a checkbox by a second tap.
            for (const auto& k : base.on)
                if (!now.on.count(k) && toggle.empty()) toggle = k;
            for (const auto& k : now.on)
                if (!base.on.count(k) && toggle.empty()) toggle = k;
        }
        Widget w;
        if (!toggle.empty() && Find(toggle, w)) {
            PressNamed(w.object);
        } else {
            // As Escape closes what is on top.
            if (!tools::CloseTop().closed) return false;
        }
        Settle(TrailText(trail) + " (back)");
    }
    return Same(base, Take());
}

void Crawler::PressLast() {
    // In the order of their patterns: the one that leaves the most comes last.
    const auto rank = [&](const Later& l) {
        for (size_t i = 0; i < m_last.size(); ++i)
            if (std::regex_search(l.press.key(), m_last[i])) return i;
        return m_last.size();
    };
    std::stable_sort(m_later.begin(), m_later.end(), [&](const Later& a, const Later& b) { return rank(a) < rank(b); });
    for (const auto& later : m_later) {
        if (m_lost) return;
        m_open = later.open;
        if (!Replay(later.trail)) {
            m_scan.Note(ContentScanner::Kind::Unwalked, later.press.window, later.press.path,
                        "the place of a last press is not reached again", TrailText(later.trail));
            continue;
        }
        Widget w;
        if (!Find(later.press.key(), w)) continue;
        PressOne(w, later.trail);
        if (!ToHome()) return;  // what it left cannot be left: the presses after it have no home to start from
    }
}

// Each set of tabs of the window, tapped from each tab to each other and back, one tap each: after a tap the tapped
// toggle is on, the others of its set are off, and the page shown is the tapped tab's. A set is the toggles of one
// group, or, outside any group, sibling toggles of which exactly one is on.
void Crawler::TapThrough(const std::string& window) {
    if (!m_tabsTapped.insert(window).second) return;
    const auto w = ui::Window::GetOpenedWindow(window);
    if (!WindowShown(w)) return;
    std::map<const void*, std::vector<std::shared_ptr<engine::Toggle>>> sets;
    for (const auto& t : w->gameObject()->GetComponentsInChildren<engine::Toggle>()) {
        if (!t->isActiveAndEnabled() || !t->interactable()) continue;
        const auto group = t->group();
        sets[group ? static_cast<const void*>(group.get()) : static_cast<const void*>(t->gameObject()->parent().get())]
            .push_back(t);
    }
    for (auto& [owner, set] : sets) {
        const auto on = std::count_if(set.begin(), set.end(), [](const auto& t) { return t->isOn(); });
        if (set.size() < 2 || on != 1 ||
            Matches(window + "/" + PathBelow(set[0]->gameObject(), w->gameObject().get()), m_options.notTabs))
            continue;
        const auto first = static_cast<size_t>(
            std::find_if(set.begin(), set.end(), [](const auto& t) { return t->isOn(); }) - set.begin());
        std::vector<std::set<std::string>> pages(set.size());
        pages[first] = PageOf(w, set);
        // First each tab once from the first, which shows each page; then from each to each other and back.
        bool ok = true;
        for (size_t j = 0; j < set.size() && ok; ++j)
            if (j != first) ok = TapTab(window, set, j, pages) && TapTab(window, set, first, pages);
        for (size_t i = 0; i < set.size() && ok; ++i)
            for (size_t j = 0; j < set.size() && ok; ++j)
                if (i != j && i != first && j != first)
                    ok = TapTab(window, set, i, pages) && TapTab(window, set, j, pages);
        if (ok && !set[first]->isOn()) TapTab(window, set, first, pages);
        // Two tabs that show the same page: a tap on one of them changes nothing on the screen.
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j)
                if (!pages[i].empty() && pages[i] == pages[j] &&
                    !Matches(window + "/" + PathBelow(set[j]->gameObject(), w->gameObject().get()),
                             m_options.samePages))
                    m_scan.Note(ContentScanner::Kind::Tab, window,
                                PathBelow(set[j]->gameObject(), w->gameObject().get()),
                                "the tab shows the same page as " +
                                    PathBelow(set[i]->gameObject(), w->gameObject().get()));
    }
}

bool Crawler::TapTab(const std::string& window, const std::vector<std::shared_ptr<engine::Toggle>>& set, size_t index,
                     std::vector<std::set<std::string>>& pages) {
    const auto w = ui::Window::GetOpenedWindow(window);
    const auto top = PressedWindows();
    if (!WindowShown(w) || top.empty() || top.front() != w) return false;
    const auto& tab = set[index];
    const std::string path = PathBelow(tab->gameObject(), w->gameObject().get());
    if (!tab->isActiveAndEnabled() || !tab->interactable()) return false;
    PressNamed(tab->gameObject());
    ++m_presses;
    Settle(window + "/" + path);
    if (const auto now = PressedWindows(); !WindowShown(w) || now.empty() || now.front() != w) return false;
    const auto note = [&](const std::string& what) { m_scan.Note(ContentScanner::Kind::Tab, window, path, what); };
    bool right = tab->isOn();
    if (!right) {
        const bool othersOn = std::any_of(set.begin(), set.end(), [](const auto& t) { return t->isOn(); });
        // A player taps again.
        PressNamed(tab->gameObject());
        Settle(window + "/" + path);
        if (tab->isOn()) {
            note("the tab needs two taps to come on");
        } else {
            // A tab that refuses (its function closed, with a toast) leaves the one that was on.
            if (!othersOn) note("a tap on the tab turns every tab of its set off");
            return false;
        }
    }
    if (std::any_of(set.begin(), set.end(), [&](const auto& t) { return t != tab && t->isOn(); })) {
        note("after a tap on it, another tab of its set stays on");
        right = false;
    }
    const auto page = PageOf(w, set);
    if (pages[index].empty()) {
        if (right) pages[index] = page;
        return true;
    }
    // What only this tab's page shows is there, and what only another's shows is not.
    for (size_t k = 0; k < set.size(); ++k) {
        if (pages[k].empty()) continue;
        std::set<std::string> own = pages[k];
        for (size_t o = 0; o < set.size(); ++o)
            if (o != k)
                for (const auto& line : pages[o]) own.erase(line);
        if (own.empty()) continue;
        // Most of it, not all: a page's countdown or a list's late row changes a few of its lines.
        const auto shown = std::count_if(own.begin(), own.end(), [&](const auto& l) { return page.count(l) > 0; });
        const bool most = 2 * static_cast<size_t>(shown) > own.size();
        if (k == index && !most) note("the tab's page is not the one shown");
        if (k != index && most)
            note("the page of " + PathBelow(set[k]->gameObject(), w->gameObject().get()) + " stays shown");
    }
    return true;
}

}  // namespace clienttest
