#pragma once
// A play file drives the client as a person would, one step a line, through the screen and the keyboard only:
//
//   # a comment; blank lines are passed over
//   deadline 30                    the wall-clock seconds each later step may take (default 60)
//   wait level 1 [S]               until that level (of the level table) is loaded and in force
//   wait window window_home [S]    until that window is open and shown
//   wait event EventGameOverSettlement [S]
//                                  until the event is heard (a module's event or a global one) since the last
//                                  wait for it
//   tap window_settlement/bg [S]   a finger's tap on the button, toggle or tap target at that path (the first
//                                  object of the path's first name, active, then its child path), once it is
//                                  shown and can be pressed; the names after the first may hold spaces
//                                  ("tap window_friend/panel/back (1)/add")
//   tap3d monster_5000002 [S]      a finger's tap on the map where its camera shows that 3D object (a walker, a
//                                  monster, a scene object), once the map takes taps and the object is on screen
//   drag window_labyrinth/movementPad 1 0 2
//                                  a finger on the pad at that path, moved toward x y (right and up; 1 is the
//                                  pad's edge) and held there for that many seconds of the game's time
//   tap "Stage 1" [S]              a tap on the first pressable widget of the shown windows (a list's cell
//                                  among them) whose shown text contains the quoted text, or on the first chat
//                                  link whose words contain it (inside the link, where a finger takes it)
//                                  A finger cannot reach a widget that a forced guide's mask or a modal
//                                  panel covers (Touches.h): the tap waits for it to lift, and the play fails
//                                  at the deadline, naming what lies in front (an optional tap as well)
//   tap? auto_battle_on [S]        a tap when the widget comes within its deadline (default 2 s); passed over
//                                  when it does not
//   type window_x/name_field Wolves [S]
//                                  the text typed into the input field at that path (the rest of the line but a
//                                  last number, or a quoted text), once it is shown; type? passes over when it
//                                  does not come
//   press Space                    a key down and up within one frame (a key name or a single letter)
//   hold Left 1.5                  a key held for that many seconds of the game's time
//   expect Victory                 until a shown text contains the rest of the line, numbers and all
//                                  (a no-break space, as the chat keeps a line's words, reads as a space)
//   expect "Chapter 1" [S]         the same for the quoted text, with a deadline after it
//   expect? "Chapter 1" [S]        the same when the text comes within its deadline (default 2 s); passed over
//                                  when it does not (what an earlier play on the role may have used up)
//   expect "+100" or "+30" [S]     until a shown text contains one of the quoted texts
//   guide [S]                      follows the forced guide as a player does: whenever its step waits for a
//                                  tap, a tap on what it asks for (its target, or its mask on a step that only
//                                  tells); done once no forced step shows its panel (at once when none does;
//                                  a step whose panel waits hidden while another window is shown comes back
//                                  when that window is closed: a later 'guide' follows it)
//   scroll window_welfare/checkBox "Recharge 30" [S]
//                                  the recycling list at that path scrolled, a row at a time as a finger
//                                  scrolls it, until a row in its view shows the text
//   scroll window_welfare/checkBox 9 [S]
//                                  the same list scrolled so that its row 9 (from 1) is in view
//   widgets                        lists the pressable widgets of the shown windows with their paths
//   repeat 3 until "B is here" [S] the steps up to the next `end`, played again every 3 wall seconds until a
//   ...                            shown text contains the quoted text (passed over when it shows at once); the
//   end                            play fails when it has not shown within S (the current deadline). Two clients
//                                  meet this way: one says something until the other's answer shows.
//   repeat 3 until window_x/row [S]
//                                  the same until the object at that path is shown
//   fight by ai                    from the start of the next lock-step room (a duel, a team stage) every fighter
//                                  of the room is played by the game's own AI on this client, as a robot match
//                                  plays its robot; every client of the room gives it before the room starts, so
//                                  that all of them play the same fight (given once the room started, it fails)
//
// A step that does not finish within its deadline fails the play, with its line. Each step's word and the shape of
// its line are in PlaySteps.def, which scripts/run.sh reads too: a new step is added there and in the parser.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "tools/client/Touches.h"

namespace core {
class ModuleEvent;
}
namespace engine {
class GameObject;
}

namespace tools {

struct PlayStep {
    // clang-format off
    enum class Kind { Deadline, WaitLevel, WaitWindow, WaitEvent, Tap, Press, Hold, Expect, TapObject, Drag, Widgets,
                      Type, Repeat, End, FightByAI, Guide, Scroll };
    // clang-format on
    Kind kind = Kind::Deadline;
    int line = 0;
    std::string text;                       // the window, event, path or expected text
    std::vector<std::string> alternatives;  // expect: the texts after `or`, any of which will do as well
    std::string typed;                      // type: what goes into the field
    int32_t level = 0;
    engine::KeyCode key = engine::KeyCode::None;
    double seconds = -1;        // hold, drag: game seconds; otherwise the wall deadline (-1: the current default)
    engine::Vector2 direction;  // drag
    std::string source;         // the line as written
    bool optional = false;      // tap?, type?: passed over when it does not come
    bool byText = false;        // tap "text": the widget by what it shows
    double period = 0;          // repeat: the wall seconds between the starts of its rounds
    size_t partner = 0;         // repeat: the index of its end; end: the index of its repeat
    std::string shows;          // scroll: the text a row in view shows
    int row = -1;               // scroll: the row to bring into view, from 0
};

struct PlayFile {
    std::vector<PlayStep> steps;

    // None, with "line N: reason", for a line that is no step.
    static std::optional<PlayFile> Parse(std::string_view text, std::string& error);
    static std::optional<PlayFile> Load(const std::filesystem::path& path, std::string& error);
};

// The shown object at a path "first/child/...": the first object named `first` that is active, in any loaded
// scene, and the child path below it; null when there is none.
std::shared_ptr<engine::GameObject> FindShown(std::string_view path);
// Whether any shown text contains `needle`.
bool TextShown(std::string_view needle);

// While the PVP lobby waits for the server's match and then for its room: a fast run keeps real time, or the
// lobby's countdowns would give up before the server, on its own clock, has paired the two or opened the room.
bool LobbyKeepsRealTime();

class PlayRunner {
public:
    static constexpr double kDefaultDeadline = 60;
    static constexpr double kOptionalDeadline = 2;

    PlayRunner(PlayFile file, engine::InputState& input);
    ~PlayRunner();
    PlayRunner(const PlayRunner&) = delete;
    PlayRunner& operator=(const PlayRunner&) = delete;

    // Once a frame, after the engine's tick: `now` in wall seconds, `gameTime` the game's seconds.
    void Step(double now, double gameTime);
    bool done() const { return m_next >= m_file.steps.size() || !m_failure.empty(); }
    bool passed() const { return m_next >= m_file.steps.size() && m_failure.empty(); }
    const std::string& failure() const { return m_failure; }
    // The step under way; null once every step passed.
    const PlayStep* current() const { return m_next < m_file.steps.size() ? &m_file.steps[m_next] : nullptr; }
    // While the PVP lobby waits (LobbyKeepsRealTime).
    bool paced() const;
    // What the play did since the last call, one line each.
    std::vector<std::string> TakeLines();

private:
    // True once the step is over.
    bool Run(const PlayStep& step, double gameTime);
    // A repeat or its end: true when the play goes on at once, false when it waits for a later frame.
    bool Loop(const PlayStep& step, double now);
    void Heard(const std::string& name) { ++m_heard[name]; }
    // Notes what in front of the tapped widget would catch the finger (none: clears it); true when there is.
    bool Caught(const std::shared_ptr<engine::GameObject>& catcher);
    // A module event that may be a lock-step room's start, before its first frame: the fight goes to the AI.
    void RoomStarting(const core::ModuleEvent& e);

    PlayFile m_file;
    engine::InputState& m_input;
    size_t m_next = 0;
    bool m_started = false;
    bool m_byAI = false;  // the next room's fighters go to the AI
    double m_since = 0, m_holdUntil = -1, m_deadline = kDefaultDeadline;
    double m_loopSince = 0, m_roundSince = 0, m_loopDeadline = 0;  // the open repeat's start, round and deadline
    std::map<std::string, int> m_heard;
    PadDrag m_drag;
    std::string m_failure;
    std::string m_caught;  // the current tap's widget lies under that, as the failure would say
    std::vector<std::string> m_lines;
};

}  // namespace tools
