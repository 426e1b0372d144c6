#include "util/TextAsks.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/text/Format.h"
#include "util/UtilLog.h"

namespace util {

namespace {

struct QuietText {
    int32_t id;
    int32_t index;
    const char* reason;
};

// Entries that are empty on purpose: parts of a sentence put together around a value, which English does not need.
constexpr QuietText kQuiet[] = {
    {204, 11, "the words before the inviter's name in a friend match invitation (name + 204/12 is the sentence)"},
    {239, 9, "the unit after a count of the pet trial's openings and held items (\"Openings left: 3\")"},
    {224, 23, "the word after a grade or a level shown under its caption (\"Grade\", \"Level\")"},
};

// The asked entries with values to fill, by their text: the table and entry last asked for with that text.
struct Kept {
    std::mutex lock;
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> entries;
};
Kept& K() {
    static Kept k;
    return k;
}

thread_local int t_notShown = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A "{N}" (with its width or format) that formatting would fill.
bool HasValueToFill(std::string_view s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '{') continue;
        if (s[i + 1] == '{') {
            ++i;
            continue;
        }
        if (IsDigit(s[i + 1]) && s.find('}', i + 2) != std::string_view::npos) return true;
    }
    return false;
}

// The text as a player reads it: rich-text tags and surrounding blanks aside.
std::string Plain(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const auto close = s.find('>', i);
            if (close != std::string_view::npos && s.find('<', i + 1) > close) {
                i = close;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    const auto first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsPlaceholder(const std::string& s) {
    if (s.size() < 5 || s.compare(0, 4, "Text") != 0) return false;
    for (std::size_t i = 4; i < s.size(); ++i)
        if (!IsDigit(s[i])) return false;
    return true;
}

// What is wrong with an entry as text to show, or "" when nothing is.
std::string Fault(std::string_view entry) {
    const std::string plain = Plain(entry);
    if (plain.empty()) return "is empty";
    if (plain == "-") return "is \"-\"";
    if (IsPlaceholder(plain)) return "is the placeholder \"" + plain + "\"";
    return {};
}

void Warn(int32_t id, int32_t index, const std::string& what) {
    log::Warning(FormatFunctions::Format("ConfigText: table {0} entry {1} {2}", id, index, what));
}

// The table and entry last asked for with this text, forgotten once named.
bool TakeKept(std::string_view text, std::pair<int32_t, int32_t>& where) {
    auto& k = K();
    std::lock_guard guard(k.lock);
    auto it = k.entries.find(std::string(text));
    if (it == k.entries.end()) return false;
    where = it->second;
    k.entries.erase(it);
    return true;
}

}  // namespace

const char* TextAsks::QuietReason(int32_t id, int32_t index) {
    for (const auto& q : kQuiet)
        if (q.id == id && q.index == index) return q.reason;
    return nullptr;
}

TextAsks::NotShown::NotShown() { ++t_notShown; }
TextAsks::NotShown::~NotShown() { --t_notShown; }

void TextAsks::Check(int32_t id, int32_t index, const std::vector<std::string>* texts) {
    if (t_notShown > 0) return;
    if (!texts) return Warn(id, index, "is not there: there is no such table");
    const auto size = static_cast<int32_t>(texts->size());
    if (index < 0 || index >= size)
        return Warn(id, index, FormatFunctions::Format("is not there: the table has {0} entries", size));
    const std::string& entry = (*texts)[static_cast<std::size_t>(index)];
    if (entry.empty() && QuietReason(id, index)) return;
    if (const std::string fault = Fault(entry); !fault.empty()) return Warn(id, index, fault);
    if (!HasValueToFill(entry)) return;
    auto& k = K();
    std::lock_guard guard(k.lock);
    k.entries[entry] = {id, index};
}

void TextAsks::Unfilled(std::string_view format) {
    std::pair<int32_t, int32_t> where;
    if (TakeKept(format, where))
        Warn(where.first, where.second, "\"" + std::string(format) + "\" lacks a value for its format");
}

void TextAsks::Shown(std::string_view text) {
    std::pair<int32_t, int32_t> where;
    if (HasValueToFill(text) && TakeKept(text, where))
        Warn(where.first, where.second, "\"" + std::string(text) + "\" is shown with its values unfilled");
}

void TextAsks::Clear() {
    auto& k = K();
    std::lock_guard guard(k.lock);
    k.entries.clear();
}

}  // namespace util
