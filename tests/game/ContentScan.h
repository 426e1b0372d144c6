#pragma once
// What the content check reads on the screen: every shown caption and picture of every shown window, the log's
// lines about missing content, the toasts, words cut one character a cell, and lock labels over buttons that open
// their windows. Each finding is kept once with its kind, its window, its widget path and the presses that reached
// it; each shown text goes to the captions sheet with the text table entry that holds it, where one does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/Console.h"

namespace engine {
class GameObject;
}
namespace ui {
class Window;
}

namespace clienttest {

// What is wrong with a caption as shown, or "" when nothing is.
std::string CaptionFault(const std::string& text);
// What is wrong with a value a caption shows, or "" when nothing is: a time or a count below zero ("-09:-35",
// "-3"), a value over a cap of 0 ("10/0").
std::string ValueFault(const std::string& text);
// What is wrong with a shown text or a widget's label as the terminal reads it (tools::ReadTexts), or "" when nothing
// is: a number read with only an object's name or with no word (`byName`: "time_text 2027/1/2", "number 3"), or a
// text that is an identifier ("auto_battle_on", "returnToLoginBtn", "TickOut", "Text1") or one of the names of the
// objects it is shown by (`names`: "xidian", "refuse").
std::string ReadingFault(const std::string& reading, bool byName, const std::vector<std::string>& names);
// A zero percentage ("0.00 %") shown where the record behind it holds something (`held`), or "" when it is not.
std::string ZeroShareFault(const std::string& text, bool held);

// A caption a window shows: its widget's path, its text, whether a button or toggle holds it, and whether it
// names a value (a text beside or below it shows a number).
struct ShownCaption {
    std::string path;
    std::string text;
    bool pressable = false;
    bool namesValue = false;
};
// The captions of one window that read the same on two widgets that mean different things: labels of values (no
// button's or tab's caption, no title, no number) of two widgets that are not rows or cells of one list, whose
// text the text tables hold in two tables or more (`entries` counts them). Each fault is "path | path".
std::vector<std::string> SameCaptionFaults(const std::vector<ShownCaption>& shown,
                                           const std::function<size_t(const std::string&)>& entries);

// The object's path below `root` (without the root's name).
std::string PathBelow(const std::shared_ptr<engine::GameObject>& go, const engine::GameObject* root);

// The window is live, shown and in a shown tree.
bool WindowShown(const std::shared_ptr<ui::Window>& w);
// The window is shown, its opening done, no answer it asked for awaited and the data it shows come in.
bool Settled(const std::shared_ptr<ui::Window>& w);
// Why the window is not settled, "" when it is.
std::string Unsettled(const std::shared_ptr<ui::Window>& w);

class ContentScanner {
public:
    // The kinds of finding, in the order the list prints them.
    // Unwalked is no fault: a press changed the server's state (a reward taken), so the screen it led to is gone.
    // Idle is listed, no fault: a press that changes nothing may need a state the role lacks (a limit reached).
    enum class Kind { Log, Caption, Reading, Value, Picture, CutWord, Lock, Tab, Idle, DeadRow, Walk, Unwalked };

    // Listens to the log and the toasts from now on: after the client run has started, which turns the output off.
    void Listen(const void* owner);

    // The lines logged since the last call that tell of missing content, each a finding of `where`.
    void TakeLog(const std::string& where, const std::string& trail = {});
    // Every shown caption and picture of every shown window, the cut words and the toasts shown since the last
    // call; `trail` names the presses that led here.
    void Scan(const std::string& trail = {});
    // A caption of a window that is not one (a story's lines), checked and put on the sheet.
    void Caption(const std::string& window, const std::string& path, const std::string& text,
                 const std::string& trail = {});

    // A toast shown since the last scan.
    bool Toasted() const { return m_toasts && !m_toasts->empty(); }

    void Note(Kind kind, const std::string& window, const std::string& path, const std::string& what,
              const std::string& trail = {});

    // The findings, grouped by kind, one a line.
    std::string List() const;
    // The findings that are faults.
    size_t count() const;
    // The sheet: each shown text a line, "window<TAB>widget path<TAB>table/entry<TAB>text", sorted.
    bool WriteSheet(const std::filesystem::path& file) const;
    size_t sheetLines() const { return m_sheet.size(); }

private:
    void ScanWindow(const std::shared_ptr<ui::Window>& w, const std::string& trail);
    // The window's texts and the shown widgets' labels as the terminal reads them: none a node name or a bare number.
    void ScanReadings(const std::shared_ptr<ui::Window>& w, const std::vector<const engine::GameObject*>& templates,
                      const std::string& trail);
    void ScanWidgetLabels(const std::string& trail);
    void ScanPictures(const std::string& window, const std::shared_ptr<engine::GameObject>& root,
                      const std::vector<const engine::GameObject*>& templates, const std::string& trail);
    // Sibling cells each showing one character of a longer text.
    void ScanCells(const std::string& window, const std::shared_ptr<engine::GameObject>& root,
                   const std::vector<const engine::GameObject*>& templates, const std::string& trail);
    // A press that changed what the worn pieces add (by their own records) must change the role's attributes in
    // force or its combat power too.
    void CheckWornTotals(const std::string& trail);
    // A shown caption's value: below zero, over a cap of 0, or a zero share of what its record holds.
    void CheckValue(const std::shared_ptr<ui::Window>& w, const std::shared_ptr<engine::GameObject>& text,
                    const std::string& window, const std::string& path, const std::string& plain,
                    const std::string& trail);
    // "table/entry" of the text tables' entries that read exactly `text`, "" when none does.
    std::string SourceOf(const std::string& text) const;
    // The first text table entry longer than `start` that starts with it, "" when none does.
    std::string LongerEntry(const std::string& start, std::string* where) const;
    void IndexTexts() const;

    // The worn pieces' attributes by their records, and the role's totals, at the last scan.
    std::optional<std::pair<std::map<int32_t, double>, std::vector<double>>> m_worn;
    std::optional<engine::LogCapture> m_log;
    std::shared_ptr<std::vector<std::string>> m_toasts;
    // kind, then "window path: what" → the first trail that met it.
    std::map<std::pair<Kind, std::string>, std::string> m_findings;
    std::set<std::tuple<std::string, std::string, std::string>> m_sheet;  // window, path, text
    mutable std::multimap<std::string, std::string> m_sources;            // text → "table/entry"
    mutable bool m_indexed = false;
};

}  // namespace clienttest
