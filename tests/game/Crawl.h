#pragma once
// The content check's walk: from a screen, every pressable widget of the dialogs shown (else of the current window)
// and of the overlay is pressed once, depth first, as a player at the terminal presses them (tools::PressWidget), and each press that
// opened something is walked back as Escape walks back (tools::CloseTop; a tab by a tap on the tab that was on, a
// checkbox by a second tap). Where that does not lead back,
// the screen is reached again from the home along the presses that led to it.
//
// A widget is one (window, widget path) pair, pressed once for the whole walk; the rows of a list share one path, so
// only the first row is pressed, and a second one where the first changes nothing (it may be the chosen one). Presses that leave the game or the account are kept for the end, each alone.
// After every press the screen is scanned; every set of tabs of a window is tapped through as well, from each tab
// to each other and back, one tap each.
#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ContentScan.h"
#include "DevServerClient.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace ui {
class Window;
}

namespace clienttest {

// A press on the widget a walk names, as a finger gives it (tools/client/Touches.h): its press, lift and click, or
// its click where nothing takes the touch. False when what lies in front took the finger (a forced guide's mask, a
// modal panel's backdrop), which `caughtBy` then names.
bool PressNamed(const std::shared_ptr<engine::GameObject>& object,
                std::shared_ptr<engine::GameObject>* caughtBy = nullptr);

// A press of the walk: the window, the widget's path below it (a list's row as "#") and what it shows.
struct Press {
    std::string window;
    std::string path;
    std::string label;
    std::string key() const { return window + "/" + path; }
};

class Crawler {
public:
    struct Options {
        int maxDepth = 10;
        // Patterns of widget keys ("window/path") pressed only at the end, each alone from its place.
        std::vector<std::string> last;
        // Patterns of widget keys never pressed: presses that start a fight or load a map, which explicit steps walk.
        std::vector<std::string> never;
        // Patterns of toggle keys that are no tabs: sibling checkboxes, one of them on by chance.
        std::vector<std::string> notTabs;
        // Patterns of tab keys whose page may be the same as another tab's of its set: lists filtered by the tab
        // that are both empty for the role.
        std::vector<std::string> samePages;
        // Patterns of widget keys whose press may change nothing on the screen, each with its reason in the list.
        std::vector<std::string> quiet;
        std::chrono::steady_clock::duration settle = std::chrono::seconds(8);
        // A story that a guide starts on the way covers the screen (its dialogue step hides the window shown under
        // it until the story ends): read through by this, as a player reads it, before the walk goes on. Whether it
        // starts at a press or some frames later depends on how fast the machine runs.
        std::function<void(const std::string& where)> readStory;
    };

    Crawler(ClientRun& run, ContentScanner& scan, Options options);

    // Every widget behind the screen `open` shows from the home's main panel (the home itself for none).
    void Crawl(const std::string& place, const std::function<bool()>& open = {});
    // The presses kept for the end, each from its place, walked back after.
    void PressLast();

    // The sets of tabs of a shown window the walk does not reach by pressing (a map's window), tapped through.
    void TapTabs(const std::string& window) { TapThrough(window); }

    int presses() const { return m_presses; }
    int replays() const { return m_replays; }
    size_t widgets() const { return m_visited.size(); }
    // The home on its main panel, by the overlay's return from wherever the walk is.
    bool ToHome();

private:
    struct Screen {
        std::string current;
        std::set<std::string> windows, widgets, on;
        int level = 0;
    };
    struct Widget {
        std::shared_ptr<engine::GameObject> object;
        Press press;
    };
    struct Later {
        std::function<bool()> open;
        std::vector<Press> trail;
        Press press;
    };

    // The pressable widgets of the current window and the overlay.
    std::vector<Widget> Widgets(const std::shared_ptr<ui::Window>& only = nullptr) const;
    Screen Take() const;
    static bool Same(const Screen& base, const Screen& now);
    bool Settle(const std::string& where);
    // The widgets of the screen the trail leads to, but those of the screen `before` the trail's last press.
    bool Explore(std::vector<Press>& trail, int depth, const std::set<std::string>& before);
    bool PressOne(const Widget& w, const std::vector<Press>& trail);
    // A press that changed nothing: listed, and for a row of a list that another row's press leaves as still, a fault.
    void NoteIdle(const Widget& w, const std::string& where);
    bool WalkBack(const Screen& base, const std::vector<Press>& trail);
    bool Replay(const std::vector<Press>& trail);
    bool Find(const std::string& key, Widget& out) const;
    bool Matches(const std::string& key, const std::vector<std::string>& patterns) const;
    void TapThrough(const std::string& window);
    bool TapTab(const std::string& window, const std::vector<std::shared_ptr<engine::Toggle>>& set, size_t index,
                std::vector<std::set<std::string>>& pages);
    std::string TrailText(const std::vector<Press>& trail) const;

    ClientRun& m_run;
    ContentScanner& m_scan;
    Options m_options;
    std::vector<std::regex> m_last, m_never, m_notTabs, m_samePages, m_quiet;
    std::function<bool()> m_open;
    std::string m_place;
    std::set<std::string> m_visited;
    std::set<std::string> m_tabsTapped;
    std::set<std::string> m_homeWindows;  // what the home shows with it
    std::vector<Later> m_later;
    int m_presses = 0, m_replays = 0;
    bool m_trace = false;  // each press written to the error output (GAME_CRAWL_TRACE set)
    bool m_lost = false;   // the walk is somewhere it cannot leave
};

}  // namespace clienttest
