/*
 * Turns a play file, one step a line, into a list of PlaySteps and plays them against the running
 * client. Parse first matches each line against the pattern that PlaySteps.def gives its word,
 * then takes the words apart; the first bad line ends the reading with an error. PlayRunner::Step
 * works through the list by index: Run tries a step and says whether it is done, Loop jumps
 * between a repeat and its end, and an undone step is tried again on the next call until its
 * deadline. Widgets and texts are looked up in the loaded scenes anew at each try, so no step
 * keeps a pointer from one frame to the next in this code's own lookups.
 */
#include "tools/client/PlayFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "core/text/Utf16.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_PVP.h"
#include "features/global/Module_Global.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_PVP.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "stage/levels/Level_PveTeam.h"
#include "tools/client/Navigation.h"
#include "tools/client/RoomFighters.h"
#include "tools/client/Tutorial.h"
#include "ui/text/Chathyperlink.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/Window.h"

namespace tools {

namespace {

// Both BindEvent calls below pass its address next to the runner; the value itself is not read
// here.
const int kHeardKey = 0;

// The carriage return counts as a blank, so a file with CRLF line ends reads like one without. The
// result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Runs of blanks and tabs count as one separator, and a blank text gives no words. Quotes mean
// nothing here: 'tap "Start now"' gives three words, which is why quoted texts are read by Quoted
// from the line itself. The words are views into `s`.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = Trim(s)).empty()) {
        const size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos) break;
        s.remove_prefix(end);
    }
    return out;
}

// The steps' shapes as PlaySteps.def writes them, which scripts/run.sh reads as well.
struct StepShape {
    // The step's first word, compared whole: "tap" and "tap?" are two different words and need an
    // entry each.
    std::string_view word;
    // Has to match the whole trimmed line, the step's word included.
    std::regex shape;
    // The error Parse gives when the line does not match.
    std::string_view wants;
};

// `open` and `close` are the words that begin and end a block. The other three are the errors for
// a block inside a block, an end without a beginning, and a block still open at the end of the
// file.
struct Nesting {
    std::string_view open, close, nested, stray, unclosed;
};

// The definition file is included four times in this code, each time with another of its macros
// defined, so each include has to yield only the entries of that macro.
constexpr std::pair<std::string_view, std::string_view> kPieces[] = {
#define PLAY_PIECE(name, shape) {#name, shape},
#include "tools/client/PlaySteps.def"
};

// A shape's short forms written out: each {NAME} as its piece in parentheses, each space as one or more blanks.
std::string Expand(std::string_view shape) {
    // A piece may name other pieces, so the passes go on until one of them replaces nothing. A
    // piece that named itself would keep this loop running for ever.
    std::string out(shape);
    for (bool again = true; again;) {
        again = false;
        for (const auto& [name, piece] : kPieces) {
            const std::string marker = "{" + std::string(name) + "}";
            // `at` stays where the marker stood, so the search goes on inside the text just put
            // in. The loop's last part runs only after a replacement, which is how `again` learns
            // that another pass is needed.
            for (size_t at = 0; (at = out.find(marker, at)) != std::string::npos; again = true)
                out.replace(at, marker.size(), "(" + std::string(piece) + ")");
        }
    }
    // Comes after the pieces are written out, so that spaces inside a piece are widened too. The
    // 12 is the length of the text put in for a space: "wait level" becomes
    // "wait[[:blank:]]+level", and the search resumes at "level".
    for (size_t at = 0; (at = out.find(' ', at)) != std::string::npos; at += 12) out.replace(at, 1, "[[:blank:]]+");
    return out;
}

// Shapes are in POSIX extended syntax, so they can use neither \d nor lazy quantifiers nor (?:...)
// groups. A malformed shape throws std::regex_error.
std::regex Shape(std::string_view shape) { return std::regex(Expand(shape), std::regex::extended); }

// The patterns are compiled once, at the first call, and kept for the program's life. Their order
// is that of the definition file, which is also the order in which the "unknown step" error lists
// them.
const std::vector<StepShape>& StepShapes() {
    static const std::vector<StepShape> shapes = [] {
        std::vector<StepShape> all;
#define PLAY_STEP(word, shape, wants) all.push_back({word, Shape(shape), wants});
#include "tools/client/PlaySteps.def"
        return all;
    }();
    return shapes;
}

// Filled by position from the one nesting entry of the definition file, so that entry's arguments
// must keep the order of Nesting's fields.
constexpr Nesting kNesting = {
#define PLAY_NESTING(open, close, nested, stray, unclosed) open, close, nested, stray, unclosed
#include "tools/client/PlaySteps.def"
};

// The include has to leave a single number between the equals sign and the semicolon. Parse
// compares it with the untrimmed line, so blanks at the ends and a carriage return count.
constexpr size_t kLongestLine =
#define PLAY_LONGEST_LINE(bytes) bytes
#include "tools/client/PlaySteps.def"
    ;

// Seconds as the shapes' SECONDS piece reads them.
bool Seconds(std::string_view text, double& out) {
    // The pattern decides which spellings are allowed, from_chars then gives the value. Compiled
    // once, since nearly every step's deadline passes through here.
    static const std::regex seconds = Shape("{SECONDS}");
    // The length is tested first, so a long word never reaches the regular expression.
    if (text.size() > 32 || !std::regex_match(text.begin(), text.end(), seconds)) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word must have been read and the value be above zero: the runner takes seconds of
    // zero or less as "no deadline given".
    return ec == std::errc() && ptr == end && out > 0;
}

// The last word as a deadline, when it reads as one; the words before it stay.
void TakeDeadline(std::vector<std::string_view>& words, size_t least, double& seconds) {
    // Read into a local first, so `seconds` keeps its value when the last word is no deadline.
    double s = 0;
    // `least` is how many words the step needs for itself, which are never taken as a deadline:
    // with 3, "wait level 7" keeps 7 as the level, while "wait level 7 20" gives up the 20.
    if (words.size() > least && Seconds(words.back(), s)) {
        seconds = s;
        words.pop_back();
    }
}

// A quoted text at the start of `rest` ("..."), and what follows it; false when `rest` does not start with one.
bool Quoted(std::string_view rest, std::string& text, std::string_view& after, bool& closed) {
    // `text` and `after` are set only when the closing quote was found, so callers have to look at
    // `closed` before using them.
    rest = Trim(rest);
    closed = false;
    if (rest.empty() || rest.front() != '"') return false;
    // The next quote ends the text; there is no escape, so a quoted text cannot hold a quote
    // itself.
    const size_t end = rest.find('"', 1);
    closed = end != std::string_view::npos;
    // Still true without a closing quote: the caller can then say that the quote is missing
    // instead of reading the text as a path or as plain words.
    if (!closed) return true;
    text = std::string(rest.substr(1, end - 1));
    after = rest.substr(end + 1);
    return true;
}

// Runs of blanks between the words come out as one space each, so a text that needs its exact
// spacing has to be quoted. Gives an empty text when `from` is past the last word.
std::string Join(const std::vector<std::string_view>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out.append(words[i]);
    }
    return out;
}

// A path as the words from `from` on: one word, or a path whose names hold spaces ("panel/back (1)/add"), its
// words joined again by single spaces. Empty when the words are no path.
std::string PathOf(const std::vector<std::string_view>& words, size_t from) {
    // A single word passes whatever it holds. Several words need a slash in the first of them:
    // "panel/back (1)" is a path, "back (1)/add" is refused.
    if (words.size() == from + 1) return std::string(words[from]);
    if (words.size() <= from || words[from].find('/') == std::string_view::npos) return {};
    return Join(words, from);
}

// What a tap or a repeat waits for: a quoted text at the start of `rest` (by text) with at most a deadline after
// it, or a path from word `from` on with an optional last deadline. Empty once read, else what is wrong.
std::string Target(std::string_view rest, std::vector<std::string_view> words, size_t from, PlayStep& step) {
    // `words` is a copy because taking the deadline shortens it; the caller's list stays whole.
    std::string quoted;
    std::string_view after;
    bool closed = false;
    // The quoted form is read from the line's own text and not from the words, so the spacing
    // inside the quotes survives.
    if (Quoted(rest, quoted, after, closed)) {
        if (!closed || quoted.empty()) return "wants a quoted text with its closing quote";
        const auto tail = Words(after);
        if (tail.size() > 1 || (tail.size() == 1 && !Seconds(tail[0], step.seconds)))
            return "wants at most a deadline after the text";
        step.text = quoted;
        step.byText = true;
        return {};
    }
    // At least one word is left for the path: "tap 5" taps an object named 5, while "tap panel/row
    // 2" taps panel/row with a deadline of 2 seconds.
    TakeDeadline(words, from + 1, step.seconds);
    step.text = PathOf(words, from);
    return step.text.empty() ? "wants one path or a quoted text" : "";
}

// A number of the drag's direction: finite, at most a few pad extents.
bool DirectionPart(std::string_view text, float& out) {
    // from_chars also accepts "inf" and "nan"; the range test turns both away, since a comparison
    // with NaN is false.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= -4 && out <= 4;
}

// `visit` returns true to go on and false to stop. The result is the other way round: true when a
// visit stopped the walk. Objects that are not active may be visited, so the visitors test for
// that themselves.
bool WalkScenes(const std::function<bool(const std::shared_ptr<engine::GameObject>&)>& visit) {
    auto& scenes = engine::Engine::Current().scenes();
    std::vector<engine::Scene*> all;
    for (int i = 0; i < scenes.sceneCount(); ++i) all.push_back(scenes.GetSceneAt(i));
    // The kept scene comes last, so where the first match wins, one in a numbered scene goes
    // before one in the kept scene.
    all.push_back(&scenes.keptScene());
    for (auto* scene : all) {
        if (!scene) continue;
        for (const auto& root : scene->roots())
            if (root && !root->Walk(visit, false)) return true;
    }
    return false;
}

// The text as a player reads it: the chat keeps a line's words together with no-break spaces, which look like
// spaces.
std::string AsRead(std::string text) {
    // Two bytes become one, so positions in the result do not fit the original text; use it for
    // searching only.
    for (size_t at = 0; (at = text.find("\xC2\xA0", at)) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

// A tap inside the first box of the object's first chat link whose shown words contain `text`, where the text's
// own click finds it; false when the object holds no such link on screen, or when something in front of the link
// would catch the finger (then `caught` names it, and nothing is tapped).
bool TapLink(const std::shared_ptr<engine::GameObject>& go, const std::string& text,
             std::shared_ptr<engine::GameObject>& caught) {
    // A false result has two meanings: with `caught` set the link is there but covered, without it
    // there is nothing to tap here yet.
    const auto link = go->GetComponent<ui::Chathyperlink>();
    if (!link || !link->isActiveAndEnabled() || link->m_HrefInfos.empty() || !TapLandsNow(go)) return false;
    link->RebuildMesh();  // the boxes of the rectangle the text has now
    for (const auto& info : link->m_HrefInfos) {
        // The link's indices count four to a character and the last one is included: 8 to 19 gives
        // from 2 and to 5, so the three characters 2, 3 and 4.
        const int from = info.startIndex / 4, to = (info.endIndex + 1) / 4;
        if (info.boxes.empty() ||
            AsRead(util::Utf16Substr(link->drawnText(), from, to - from)).find(text) == std::string::npos)
            continue;
        // A covered link ends the search at once, even if a later link of the same text would
        // match.
        if ((caught = CatcherOf(go, info.boxes.front().center()))) return false;
        return static_cast<bool>(TouchObject(go, info.boxes.front().center()));
    }
    return false;
}

// The rows of the list wholly in view show the text: true. Else the list is scrolled one row on (from the end,
// back to its start), as a finger scrolls it, for the next frame to look again.
bool ScrollToText(ui::ScrollView& list, const std::string& text) {
    // The list hands out its pooled row objects in order; the one at place p shows row poolStart()
    // + p.
    std::vector<ui::ScrollView::Rect> items;
    list.GetPoolItems(items);
    const int shown = RowsInView(list);
    for (size_t p = 0; p < items.size(); ++p) {
        const int index = list.poolStart() + static_cast<int>(p);
        const auto go = items[p] ? items[p]->gameObject() : nullptr;
        // Pooled rows outside the view are active too at times, so the index decides: with
        // currentIndex 4 and 3 rows in view, only rows 4, 5 and 6 count.
        if (!go || !go->activeInHierarchy() || index < list.currentIndex() || index >= list.currentIndex() + shown)
            continue;
        for (const auto& t : go->GetComponentsInChildren<engine::Text>())
            if (t->isActiveAndEnabled() && AsRead(t->text()).find(text) != std::string::npos) return true;
    }
    // The row just below the view: 4 + 3 = 7 in the example above. In a list of 7 items there is
    // no such row, and the search starts over at row 0.
    const int next = list.currentIndex() + shown;
    // ScrollListTo says false when the row is already in view. Going back to the start then keeps
    // the search moving, where it would otherwise look at the same rows every frame.
    if (!ScrollListTo(list, next < list.itemCount() ? next : 0) && list.currentIndex() != 0) list.ScrollToIndex(0, 0);
    return false;
}

// False means "not yet": the step is tried again in the next frame until its deadline.
bool ScrollRow(const PlayStep& step) {
    const auto go = FindShown(step.text);
    auto list = go ? go->GetComponent<ui::ScrollView>() : nullptr;
    // The path may name the list itself or an object around it, whose first list is then taken.
    if (!list && go) list = go->GetComponentInChildren<ui::ScrollView>();
    // Before the pool exists the list has no row objects to look at.
    if (!list || !list->poolCreated()) return false;
    if (!step.shows.empty()) return ScrollToText(*list, step.shows);
    if (step.row >= list->itemCount()) return false;  // not yet so many rows
    // The result is not needed: false means that the row is in view already, which is just as
    // well.
    ScrollListTo(*list, step.row);
    return true;
}

}  // namespace

// On failure `error` names the line, counted from 1; on success it is left untouched. Lines and
// words are views into `text`, so whatever a step keeps is copied into a string of its own.
std::optional<PlayFile> PlayFile::Parse(std::string_view text, std::string& error) {
    PlayFile file;
    int number = 0;
    // The repeat waiting for its end (a plain index: g++ takes an optional index here for one used unset).
    constexpr size_t kNoRepeat = static_cast<size_t>(-1);
    // Index in file.steps of the repeat whose end has not come yet. One index is enough because
    // repeats do not nest.
    size_t open = kNoRepeat;
    int openLine = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without a line break is read like the others, and a break at the very end
        // adds no further line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string_view line = Trim(raw);
        // A file that is no text (a picture, a program) is refused without echoing its bytes to the terminal.
        if (raw.size() > kLongestLine) {
            error = "line " + std::to_string(number) + " is longer than " + std::to_string(kLongestLine) +
                    " bytes: a play file has a step a line";
            return std::nullopt;
        }
        // Compared as unsigned bytes, so the bytes of UTF-8 letters, which are above 0x7f, pass. A
        // carriage return at the line's end was trimmed away before; one inside the line is
        // refused.
        if (const auto c = std::find_if(line.begin(), line.end(),
                                        [](unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7f; });
            c != line.end()) {
            error =
                "line " + std::to_string(number) + " holds a control byte, which no text holds: a play file is text";
            return std::nullopt;
        }
        // Only a whole line can be a comment: a '#' after a step belongs to the step. Skipped
        // lines still count in `number`.
        if (line.empty() || line[0] == '#') continue;
        auto words = Words(line);
        PlayStep step;
        step.line = number;
        step.source = std::string(line);
        // Reads step.source by reference, so it may be used only after that is set. Its
        // std::nullopt turns into the function's empty result, which lets each check end with
        // "return fail(...)".
        const auto fail = [&](std::string_view why) {
            error = "line " + std::to_string(number) + ": " + std::string(why) + " ('" + step.source + "')";
            return std::nullopt;
        };
        // There is a first word for certain, since the trimmed line is not empty.
        const std::string_view verb = words[0];
        const auto& shapes = StepShapes();
        const auto shape =
            std::find_if(shapes.begin(), shapes.end(), [&](const StepShape& s) { return s.word == verb; });
        if (shape == shapes.end()) {
            std::string known;
            for (const auto& s : shapes) known += (known.empty() ? "" : ", ") + std::string(s.word);
            return fail("unknown step '" + std::string(verb) + "' (the steps: " + known + ")");
        }
        // The pattern settles the form of the line. The branches below take the values out and
        // check what they need once more, so that none of them reads a word that is not there.
        if (!std::regex_match(line.begin(), line.end(), shape->shape)) return fail(shape->wants);
        if (verb == kNesting.open && open != kNoRepeat) return fail(kNesting.nested);
        // The branch for "end" counts on this check: it uses `open` as an index into the steps.
        if (verb == kNesting.close && open == kNoRepeat) return fail(kNesting.stray);
        if (verb == "deadline") {
            // A step of its own that, when played, sets the default for the steps after it, up to
            // the next deadline step.
            step.kind = PlayStep::Kind::Deadline;
            if (words.size() != 2 || !Seconds(words[1], step.seconds)) return fail("deadline wants seconds");
        } else if (verb == "wait") {
            if (words.size() < 3) return fail("wait wants level, window or event and what to wait for");
            // Three words are the step's own, so a level's number is not mistaken for a deadline.
            TakeDeadline(words, 3, step.seconds);
            if (words.size() != 3) return fail("wait wants one name or number");
            step.text = std::string(words[2]);
            if (words[1] == "level") {
                step.kind = PlayStep::Kind::WaitLevel;
                const auto w = words[2];
                // The whole word must be the number: "12a" is refused because ptr stops before the
                // end. from_chars takes a minus sign, hence the test for negative values.
                auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), step.level);
                if (ec != std::errc() || ptr != w.data() + w.size() || step.level < 0)
                    return fail("a level is a number of the level table");
            } else if (words[1] == "window") {
                step.kind = PlayStep::Kind::WaitWindow;
            } else if (words[1] == "event") {
                step.kind = PlayStep::Kind::WaitEvent;
            } else {
                return fail("wait for a level, a window or an event");
            }
        } else if (verb == "tap" || verb == "tap?") {
            step.kind = PlayStep::Kind::Tap;
            step.optional = verb == "tap?";
            // Hands over both the words and the line after the verb, because only the latter keeps
            // a quoted text as it was written.
            const std::string problem = Target(line.substr(verb.size()), words, 1, step);
            if (!problem.empty()) return fail("tap " + problem);
        } else if (verb == "type" || verb == "type?") {
            step.kind = PlayStep::Kind::Type;
            step.optional = verb == "type?";
            if (words.size() < 3) return fail("type wants a path and a text");
            step.text = std::string(words[1]);
            std::string quoted;
            std::string_view after;
            bool closed = false;
            // Leaves what follows the path: for 'type a/b "x y" 5' first the verb goes, then the
            // path, and the rest starts at the blank before the quote, which Quoted trims.
            auto rest = Trim(line.substr(verb.size()));
            rest.remove_prefix(words[1].size());
            if (Quoted(rest, quoted, after, closed)) {
                if (!closed) return fail("a quoted text wants its closing quote");
                auto tail = Words(after);
                if (tail.size() > 1 || (tail.size() == 1 && !Seconds(tail[0], step.seconds)))
                    return fail("type path \"text\" wants at most a deadline after the text");
                // These checks let an empty quoted text through, where tap and expect refuse one.
                step.typed = quoted;
            } else {
                // Unquoted, the rest is the text, a last number the deadline ("type f Wolves 2").
                TakeDeadline(words, 3, step.seconds);
                // Words are joined by single spaces; a text that ends in a number meant as text
                // has to be quoted.
                step.typed = Join(words, 2);
            }
        } else if (verb == "tap3d") {
            step.kind = PlayStep::Kind::TapObject;
            // The path is a single word here, and also in drag and type: unlike tap, these take no
            // names with spaces.
            TakeDeadline(words, 2, step.seconds);
            if (words.size() != 2) return fail("tap3d wants one path");
            step.text = std::string(words[1]);
        } else if (verb == "drag") {
            step.kind = PlayStep::Kind::Drag;
            if (words.size() != 5) return fail("drag wants a path, x, y and seconds");
            step.text = std::string(words[1]);
            // The direction counts in extents of the pad, so 1 0 is one full extent along x.
            if (!DirectionPart(words[2], step.direction.x) || !DirectionPart(words[3], step.direction.y))
                return fail("a drag's direction is two numbers from -4 to 4");
            if (step.direction.x == 0 && step.direction.y == 0) return fail("a drag needs a direction");
            // For a drag the seconds say how long it lasts. They are required, and the runner does
            // not use them as a deadline.
            if (!Seconds(words[4], step.seconds)) return fail("drag wants seconds");
        } else if (verb == "press" || verb == "hold") {
            step.kind = verb == "press" ? PlayStep::Kind::Press : PlayStep::Kind::Hold;
            if (words.size() != (verb == "press" ? 2u : 3u))
                return fail(verb == "press" ? "press wants a key" : "hold wants a key and seconds");
            step.key = engine::KeyCodeFromName(words[1]);
            if (step.key == engine::KeyCode::None) return fail("unknown key '" + std::string(words[1]) + "'");
            // How long the key stays down, counted in game time, not a deadline.
            if (verb == "hold" && !Seconds(words[2], step.seconds)) return fail("hold wants seconds");
        } else if (verb == "expect" || verb == "expect?") {
            step.kind = PlayStep::Kind::Expect;
            step.optional = verb == "expect?";
            std::string quoted;
            std::string_view after;
            bool closed = false;
            if (Quoted(line.substr(verb.size()), quoted, after, closed)) {
                if (!closed) return fail("a quoted text wants its closing quote");
                step.text = quoted;
                // `or "other"`: either outcome of an area whose result the play cannot choose (a duel's winner).
                for (auto rest = Words(after); !rest.empty() && rest[0] == "or"; rest = Words(after)) {
                    // Only blanks can stand before this "or", as it is the first word of `after`;
                    // the 2 skips its letters. '"A" or "B" or "C" 20' gives the text A, the
                    // alternatives B and C, and a deadline of 20.
                    const auto other = after.substr(after.find("or") + 2);
                    if (!Quoted(other, quoted, after, closed) || !closed || quoted.empty())
                        return fail("expect's or wants a quoted text");
                    step.alternatives.push_back(quoted);
                }
                auto rest = Words(after);
                if (rest.size() > 1 || (rest.size() == 1 && !Seconds(rest[0], step.seconds)))
                    return fail("expect \"text\" wants at most its alternatives and a deadline after the text");
            } else {
                // Unquoted, the whole rest is the text: "expect Chapter 1" waits for "Chapter 1".
                step.text = Join(words, 1);
            }
            // An empty text would be found in any shown text, so the step would pass without
            // checking anything.
            if (step.text.empty()) return fail("expect wants a text");
        } else if (verb == "repeat") {
            step.kind = PlayStep::Kind::Repeat;
            // 'repeat 2 until "Victory" 60' starts a round every 2 seconds at the earliest and
            // fails when the text has not come after 60.
            if (words.size() < 4 || !Seconds(words[1], step.period) || words[2] != "until")
                return fail("repeat wants seconds, until and a quoted text");
            // The first "until" in the line is the keyword, since only the verb and a number stand
            // before it; the 5 is its length.
            const std::string problem = Target(line.substr(line.find("until") + 5), words, 3, step);
            if (!problem.empty()) return fail("repeat " + problem);
            // The place this step will take: it is appended only at the end of this pass, so the
            // current size is its index.
            open = file.steps.size();
            openLine = number;
        } else if (verb == "end") {
            step.kind = PlayStep::Kind::End;
            if (words.size() != 1) return fail("end takes nothing after it");
            // The two steps point at each other: with the repeat at index 4 and the end at 7, the
            // end gets partner 4 and the repeat gets 7. Loop needs both to jump over the body and
            // back to its start.
            step.partner = open;
            file.steps[open].partner = file.steps.size();
            open = kNoRepeat;
        } else if (verb == "fight") {
            step.kind = PlayStep::Kind::FightByAI;
            if (words.size() != 3 || words[1] != "by" || words[2] != "ai") return fail("fight wants 'by ai'");
        } else if (verb == "guide") {
            step.kind = PlayStep::Kind::Guide;
            TakeDeadline(words, 1, step.seconds);
            if (words.size() != 1) return fail("guide takes at most a deadline");
        } else if (verb == "scroll") {
            step.kind = PlayStep::Kind::Scroll;
            // A quote anywhere in the line chooses the form that looks for a text; without one the
            // step wants a row.
            const size_t quote = line.find('"');
            if (quote != std::string_view::npos) {
                std::string_view after;
                bool closed = false;
                if (!Quoted(line.substr(quote), step.shows, after, closed) || !closed || step.shows.empty())
                    return fail("scroll wants a path and a quoted text with its closing quote");
                const auto tail = Words(after);
                if (tail.size() > 1 || (tail.size() == 1 && !Seconds(tail[0], step.seconds)))
                    return fail("scroll wants at most a deadline after the text");
                // The words between the verb and the quote, so the path may hold spaces here as
                // well.
                step.text = PathOf(Words(line.substr(verb.size(), quote - verb.size())), 0);
            } else {
                // A row, and a deadline when a second number follows it.
                double first = 0, second = 0;
                // Two numbers at the end are row and deadline: "scroll panel/list 5 20" wants row
                // 5 within 20 seconds. A single one is the row. Four words are needed, so that a
                // path remains before the two numbers.
                if (words.size() >= 4 && Seconds(words[words.size() - 2], first) && Seconds(words.back(), second)) {
                    step.seconds = second;
                    words.pop_back();
                }
                int row = 0;
                const auto last = words.back();
                auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), row);
                if (words.size() < 3 || ec != std::errc() || ptr != last.data() + last.size() || row < 1)
                    return fail("scroll wants a path and a row from 1, or a quoted text");
                // Rows count from 1 in the file and from 0 in the step: row 5 is stored as 4.
                step.row = row - 1;
                words.pop_back();
                step.text = PathOf(words, 1);
            }
            if (step.text.empty()) return fail("scroll wants the path of a list");
        } else if (verb == "widgets") {
            step.kind = PlayStep::Kind::Widgets;
            if (words.size() != 1) return fail("widgets takes nothing after it");
        } else {
            // Reached when the definition file has a step for which there is no branch above; it
            // is refused here and not played as something else.
            return fail("this client cannot play the step '" + std::string(verb) + "'");
        }
        // Steps are only ever appended, so the partner indices set above stay right.
        file.steps.push_back(std::move(step));
    }
    // Names the line of the repeat, which is the one to look at, and not the file's last line.
    if (open != kNoRepeat) {
        error = "line " + std::to_string(openLine) + ": " + std::string(kNesting.unclosed);
        return std::nullopt;
    }
    return file;
}

std::optional<PlayFile> PlayFile::Load(const std::filesystem::path& path, std::string& error) {
    // A folder opens as a stream that reads nothing: said as what it is, not passed as a file of no steps.
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as no folder and throws
    // nothing; opening it below then reports the failure.
    if (std::filesystem::is_directory(path, ec)) {
        error = path.string() + " is a folder, not a play file";
        return std::nullopt;
    }
    // Opened as binary so that the bytes come as they are on every platform; Trim deals with the
    // carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the play file " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto file = Parse(text.str(), error);
    if (!file) {
        // Puts the path before Parse's message, which knows only the line.
        error = path.string() + ": " + error;
        return std::nullopt;
    }
    // A file with nothing to play would pass at once, whatever the client does.
    if (file->steps.empty()) {
        // Parse itself accepts a text without steps; only loading from a file refuses it.
        error = "the play file " + path.string() +
                (text.str().empty() ? " is empty" : " has no step, only comments and blank lines");
        return std::nullopt;
    }
    return file;
}

// The first name may be that of an object at any depth, not only of a scene's root; the rest is a
// path below it. For "shop/panel/ok" each object named shop is asked for panel/ok. Null when
// nothing active fits.
std::shared_ptr<engine::GameObject> FindShown(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    std::shared_ptr<engine::GameObject> found;
    WalkScenes([&](const std::shared_ptr<engine::GameObject>& go) {
        if (go->name() != first) return true;
        auto target = rest.empty() ? go : go->Find(rest);
        // An inactive match does not end the search: another object of the same name may be the
        // one shown, such as a second copy of a window.
        if (!target || !target->activeInHierarchy()) return true;
        found = target;
        return false;
    });
    return found;
}

bool TextShown(std::string_view needle) {
    bool shown = false;
    WalkScenes([&](const std::shared_ptr<engine::GameObject>& go) {
        auto text = go->GetComponent<engine::Text>();
        // Written anew for each object, which works only because the walk stops at the first true.
        shown = text && text->isActiveAndEnabled() && AsRead(text->text()).find(needle) != std::string::npos;
        return !shown;
    });
    return shown;
}

PlayRunner::PlayRunner(PlayFile file, engine::InputState& input) : m_file(std::move(file)), m_input(input) {
    // Every module event, and every global event a wait names, is counted from the start: one may come before
    // its wait begins.
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kHeardKey, [this](core::Event_& e) {
            // Other events sent under the same name carry no moduleEvent and are passed over.
            auto* m = dynamic_cast<core::ModuleEvent*>(&e);
            if (!m) return;
            Heard(m->moduleEvent);
            // Listening to the room starts to matter only after a "fight by ai" step has been
            // played.
            if (m_byAI) RoomStarting(*m);
        }));
    // Two waits for one name get one listener between them. With two, each event would count twice
    // and the second wait would pass without an event of its own.
    std::set<std::string> named;
    for (const auto& step : m_file.steps)
        if (step.kind == PlayStep::Kind::WaitEvent && step.text != core::ModuleEvent::GLOBAL &&
            named.insert(step.text).second)
            core::EventManager::AddEventListener(
                step.text,
                core::Handler::BindEvent<core::Event_>(this, &kHeardKey, [this](core::Event_& e) { Heard(e.name); }));
}

PlayRunner::~PlayRunner() {
    // The listeners hold a pointer to this runner, so they must go before it does.
    core::EventManager::RemoveEventListener(this);
    // Lifts a finger that a drag still holds down.
    m_drag.End();
    // Lets go of a key when the runner ends in the middle of a hold. The kind is tested because a
    // drag uses m_holdUntil as well.
    if (m_holdUntil >= 0 && m_next < m_file.steps.size() && m_file.steps[m_next].kind == PlayStep::Kind::Hold)
        m_input.InjectKeyUp(m_file.steps[m_next].key);
}

namespace {

// A step's line as the log says it: a text typed into a password field reads as its mask.
std::string Said(const PlayStep& step) {
    if (step.kind != PlayStep::Kind::Type || step.typed.empty()) return step.source;
    const auto go = FindShown(step.text);
    const auto field = go ? go->GetComponent<engine::InputField>() : nullptr;
    std::string line = step.source;
    // Searched from the end, since the path stands before the text and may hold the same letters.
    const size_t at = line.rfind(step.typed);
    if (field && field->contentType() == engine::InputField::ContentType::Password && at != std::string::npos)
        line.replace(at, step.typed.size(), field->shownText());
    return line;
}

}  // namespace

void PlayRunner::RoomStarting(const core::ModuleEvent& e) {
    using level::battle::Module_PVP;
    using level::battle::Module_Team;
    std::vector<std::shared_ptr<combat::Creature>> fighters;
    // Both the module's type and the event's name must fit, as another module could use the same
    // name.
    if (dynamic_cast<const core::ModuleEventOf<Module_PVP>*>(&e) && e.moduleEvent == Module_PVP::EventLoadingComplete) {
        if (auto duel = std::dynamic_pointer_cast<combat::Level_PVP>(level::Level::current)) fighters = duel->players();
    } else if (dynamic_cast<const core::ModuleEventOf<Module_Team>*>(&e) &&
               e.moduleEvent == Module_Team::EventTeamStart) {
        if (auto run = std::dynamic_pointer_cast<stage::Level_PveTeam>(level::Level::current))
            fighters = run->teamMembers();
    } else {
        return;
    }
    // Cleared before the fighters are handed over, so this happens once for a step: a later room
    // needs another "fight by ai".
    m_byAI = false;
    const int handed = HandFightersToAI(fighters);
    // Also the outcome when the current level was not of the expected kind, as the list may then
    // be empty.
    if (handed <= 0) {
        m_failure = "the room started without its fighters or without the AI";
        return;
    }
    m_lines.push_back("the room started: its " + std::to_string(handed) + " fighters are played by the game's AI");
}

bool LobbyKeepsRealTime() {
    auto lobby = ui::Window::GetOpenedWindow<battleui::Window_PVP>();
    using State = battleui::Window_PVP::State;
    return lobby && lobby->actived() && (lobby->state == State::Matching || lobby->state == State::MatchSuccess);
}

bool PlayRunner::paced() const { return LobbyKeepsRealTime(); }

std::vector<std::string> PlayRunner::TakeLines() {
    std::vector<std::string> out;
    // The swap leaves m_lines empty, so each line is handed out once.
    out.swap(m_lines);
    return out;
}

// `now` measures deadlines and the rounds of repeats, `gameTime` how long keys and drags are held.
// Steps that need no new frame follow each other within one call; the loop ends at the first that
// has to wait.
void PlayRunner::Step(double now, double gameTime) {
    while (!done()) {
        const PlayStep& step = m_file.steps[m_next];
        // Whoever moves m_next also clears m_started, so the clock starts afresh for each step and
        // a reason left by the step before does not show up in this one's failure.
        if (!m_started) {
            m_started = true;
            m_since = now;
            m_caught.clear();
        }
        if (step.kind == PlayStep::Kind::Repeat || step.kind == PlayStep::Kind::End) {
            // False means either that the loop waits for the next frame or that it has failed.
            if (!Loop(step, now)) return;
            continue;
        }
        if (!Run(step, gameTime)) {
            // A hold, and a drag once begun, end by their own time and so have no deadline. A drag
            // whose pad has not appeared yet can still run out of time.
            const bool holding =
                step.kind == PlayStep::Kind::Hold || (step.kind == PlayStep::Kind::Drag && m_holdUntil >= 0);
            // The step's own seconds come first, then the short limit of an optional step, then
            // the current default: "tap? a/b 5" waits 5 seconds, "tap? a/b" waits
            // kOptionalDeadline, "tap a/b" waits m_deadline.
            const double deadline = holding                                                 ? -1
                                    : step.kind != PlayStep::Kind::Drag && step.seconds > 0 ? step.seconds
                                    : step.optional                                         ? kOptionalDeadline
                                                                                            : m_deadline;
            // Tested before the optional case on purpose of order: an optional tap whose target is
            // there but covered fails the play, and only one whose target never came is passed
            // over.
            if (deadline > 0 && now - m_since > deadline && !m_caught.empty()) {
                m_failure =
                    "line " + std::to_string(step.line) + ": '" + step.source + "' cannot be tapped: " + m_caught;
                return;
            }
            if (deadline > 0 && now - m_since > deadline && step.optional) {
                m_lines.push_back("line " + std::to_string(step.line) + ": passed over (" + step.source + ")");
                ++m_next;
                m_started = false;
                continue;
            }
            if (deadline > 0 && now - m_since > deadline)
                m_failure = "line " + std::to_string(step.line) + ": '" + step.source + "' did not happen within " +
                            std::to_string(static_cast<int>(deadline)) + " s";
            return;
        }
        m_lines.push_back("line " + std::to_string(step.line) + ": " + Said(step));
        ++m_next;
        m_started = false;
        // A tap or a key reaches the game with the next frame: the next step starts after it.
        if (step.kind == PlayStep::Kind::Tap || step.kind == PlayStep::Kind::Press ||
            step.kind == PlayStep::Kind::Hold || step.kind == PlayStep::Kind::TapObject ||
            step.kind == PlayStep::Kind::Drag)
            return;
    }
}

// Records why a tap cannot land and returns true when something is in front. Called with null it
// forgets the earlier reason, so a cover that has gone since is not blamed at the deadline.
bool PlayRunner::Caught(const std::shared_ptr<engine::GameObject>& catcher) {
    if (!catcher) {
        m_caught.clear();
        return false;
    }
    m_caught = PathOf(catcher) + " lies in front of it and takes the finger";
    // Says nothing of the guide when it asks for no tap.
    if (const auto asks = GuideAsks(); asks && asks != catcher)
        m_caught += " (the forced guide waits for a tap on " + PathOf(asks) + ")";
    else if (asks) m_caught += " (the forced guide goes on with a tap there: 'guide' follows it)";
    return true;
}

bool PlayRunner::Loop(const PlayStep& step, double now) {
    // The condition, the period and the deadline are those of the repeat, whichever of the two
    // steps is being played.
    const PlayStep& head = step.kind == PlayStep::Kind::Repeat ? step : m_file.steps[step.partner];
    const auto next = [&](size_t index) {
        m_lines.push_back("line " + std::to_string(step.line) + ": " + step.source);
        m_next = index;
        m_started = false;
    };
    // Also tested on reaching the repeat, so the body is not played at all when the target is
    // shown already. From the repeat the play goes on behind the end step, which is its partner.
    if (head.byText ? TextShown(head.text) : FindShown(head.text) != nullptr) {
        next(step.kind == PlayStep::Kind::Repeat ? step.partner + 1 : m_next + 1);
        return true;
    }
    if (step.kind == PlayStep::Kind::Repeat) {
        // Set once, on entering. The rounds after it start at the body's first step and do not
        // come back here, so m_loopDeadline covers the whole loop and not a single round.
        m_loopSince = m_roundSince = now;
        m_loopDeadline = step.seconds > 0 ? step.seconds : m_deadline;
        next(m_next + 1);
        return true;
    }
    // Looked at only on the end step; within a round the body's steps have their own deadlines.
    if (now - m_loopSince > m_loopDeadline) {
        m_failure = "line " + std::to_string(head.line) + ": '" + head.source + "' did not happen within " +
                    std::to_string(static_cast<int>(m_loopDeadline)) + " s";
        return false;
    }
    // The period counts from the start of a round: with 2 seconds and a body that took 0.5, the
    // end waits 1.5 more. After a body longer than the period the next round follows at once.
    if (now - m_roundSince < head.period) return false;
    // The next round starts with the next frame, as a tap's next step does.
    m_roundSince = now;
    next(step.partner + 1);
    // Although the play has moved on, false ends this call of Step, which puts the next round into
    // the next frame.
    return false;
}

// Called again each frame until it returns true, so a try that fails must do no harm when
// repeated. What has to last between tries is kept in m_holdUntil, which is below zero while
// nothing is held.
bool PlayRunner::Run(const PlayStep& step, double gameTime) {
    using Kind = PlayStep::Kind;
    switch (step.kind) {
        case Kind::Deadline: m_deadline = step.seconds; return true;
        case Kind::WaitLevel:
            return !level::Level::loading && level::Level::current && level::Level::currentLevel() == step.level;
        case Kind::WaitWindow: {
            auto w = ui::Window::GetOpenedWindow(step.text);
            // Waits for the opening animation to end too, so that the next step finds the window
            // in its place.
            return w && w->actived() && !w->animating();
        }
        case Kind::WaitEvent: {
            // Each wait uses up one event, also one heard before the wait began: two waits for the
            // same name need two events.
            auto it = m_heard.find(step.text);
            if (it == m_heard.end() || it->second == 0) return false;
            --it->second;
            return true;
        }
        case Kind::Tap: {
            if (step.byText) {
                // The first widget that can be pressed and shows the text, or chat link whose words hold it, in
                // any loaded scene.
                std::shared_ptr<engine::GameObject> found, caught;
                WalkScenes([&](const std::shared_ptr<engine::GameObject>& go) {
                    // At each object its chat link is tried before its button or toggle. A covered
                    // match stops the walk, so the step waits for the cover to go and does not
                    // press a later widget with the same text.
                    if (go->activeInHierarchy() && TapLink(go, step.text, caught)) {
                        found = go;
                        return false;
                    }
                    if (caught) return false;
                    if (!go->activeInHierarchy() ||
                        (!go->GetComponent<engine::Button>() && !go->GetComponent<engine::Toggle>() &&
                         !go->GetComponent<ui::EventTriggerListener>()))
                        return true;
                    for (const auto& text : go->GetComponentsInChildren<engine::Text>()) {
                        if (!text->isActiveAndEnabled() || text->text().find(step.text) == std::string::npos) continue;
                        if ((caught = CatcherOf(go))) return false;
                        if (PressWidget(go)) {
                            found = go;
                            return false;
                        }
                    }
                    return true;
                });
                // Caught is called even when the tap succeeded, which clears the reason of an
                // earlier try.
                return !Caught(caught) && found != nullptr;
            }
            auto go = FindShown(step.text);
            // The reason is recorded only for a target that could take a tap now, so a missing
            // target ends in "did not happen" and not in "cannot be tapped".
            if (!TapLandsNow(go) || Caught(CatcherOf(go))) return false;
            return static_cast<bool>(TouchObject(go));
        }
        case Kind::TapObject: {
            auto go = FindShown(step.text);
            return go && TapMapObject(*go);
        }
        case Kind::Drag:
            // The first successful call puts the finger down and sets the end time; later calls
            // wait for it. Until the pad is found nothing is changed, so the try can be repeated.
            if (m_holdUntil < 0) {
                auto go = FindShown(step.text);
                if (!go || !m_drag.Begin(go, step.direction)) return false;
                m_holdUntil = gameTime + step.seconds;
                return false;
            }
            // Also over when the drag is no longer active before its time is up.
            if (gameTime < m_holdUntil && m_drag.active()) return false;
            m_drag.End();
            m_holdUntil = -1;
            return true;
        case Kind::Guide: {
            // Once the guide knows where the role stands; then each forced step's tap as it comes, until no forced
            // step shows its panel (none is current, or it waits hidden while another window is shown: the play
            // goes on there).
            const auto guide = GuideHolds();
            if (guide.hold == ForcedGuide::Hold::None || guide.hold == ForcedGuide::Hold::Hidden) return true;
            // Even after a tap the step is not done: it returns false and looks again next frame,
            // since another forced step may follow. Its deadline runs from the step's start over
            // all these taps.
            if (guide.hold != ForcedGuide::Hold::Asks || !TouchObject(guide.asks)) return false;
            m_lines.push_back("line " + std::to_string(step.line) + ": the guide asks for a tap on " +
                              PathOf(guide.asks));
            return false;
        }
        case Kind::Scroll: return ScrollRow(step);
        case Kind::Widgets:
            for (const auto& w : PressableWidgets()) m_lines.push_back("widget " + w.path + " \"" + w.label + "\"");
            return true;
        case Kind::Press: m_input.InjectKeyTap(step.key); return true;
        case Kind::Hold:
            // The key goes down once and the end time marks it as held; without that mark each
            // frame would send another key down.
            if (m_holdUntil < 0) {
                m_input.InjectKeyDown(step.key);
                m_holdUntil = gameTime + step.seconds;
                return false;
            }
            if (gameTime < m_holdUntil) return false;
            m_input.InjectKeyUp(step.key);
            m_holdUntil = -1;
            return true;
        case Kind::Expect:
            return TextShown(step.text) || std::any_of(step.alternatives.begin(), step.alternatives.end(),
                                                       [](const std::string& t) { return TextShown(t); });
        case Kind::Repeat:
        case Kind::End: return true;  // played by Loop
        case Kind::FightByAI: {
            // Handed over in the middle of a run, the fight would part from the other clients' at once.
            auto battle = level::battle::Module_Battle::instance();
            // Only sets m_byAI; the handing over itself is done by RoomStarting when the room's
            // start event arrives.
            if (battle && battle->roomRunning()) {
                m_failure = "line " + std::to_string(step.line) +
                            ": the room has started already; 'fight by ai' goes before the room starts";
                return false;
            }
            m_byAI = true;
            return true;
        }
        case Kind::Type: {
            auto go = FindShown(step.text);
            auto field = go && go->activeInHierarchy() ? go->GetComponent<engine::InputField>() : nullptr;
            // A field that is missing, hidden or locked for the moment is tried again in the next
            // frame.
            if (!field || !field->interactable()) return false;
            // The text is set in one go, not typed key by key.
            field->SetText(step.typed);
            return true;
        }
    }
    // Each case above returns, so this is reached only by a kind without a case, which then counts
    // as not done.
    return false;
}

}  // namespace tools
