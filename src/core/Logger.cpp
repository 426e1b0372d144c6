/*
 * Turns a category, a type and a message into one coloured line and hands it to the platform's log
 * hook. The tag, colour and switch tables sit in one shared object behind a reader-writer lock,
 * while a second mutex guards a small pool of reusable line strings. A line takes a string from
 * the pool, is formatted with no lock held, goes to the console, and its string then returns to
 * the pool.
 */
#include "core/Logger.h"

#include <cxxabi.h>

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <typeinfo>
#include <vector>

#include "core/Platform.h"
#include "core/text/Format.h"

namespace core {

std::atomic<bool> Logger::enabled{true};

namespace {

struct Tables {
    std::shared_mutex lock;  // the tables change rarely, from the main thread; lines read them anywhere
    std::map<int32_t, std::string> categories;
    std::map<int32_t, std::string> tags;
    std::map<int32_t, std::string> colours;
    // Holds the types switched off, so a type that was never registered counts as on.
    std::set<int32_t> disabled;
    bool initialized = false;

    std::mutex builderLock;
    std::vector<std::string> builders;

    // Takes no lock itself: T() calls it before the tables are shared, Reset under the exclusive
    // lock. Assigning whole maps also drops custom entries.
    void Fill() {
        categories = {{0, "GAME"}};
        tags = {{0, "INF"},  {1, "WAN"}, {2, "ERR"}, {3, "BAT"},  {4, "SEND"},
                {5, "RECV"}, {6, "DET"}, {7, "EXC"}, {8, "CHAT"}, {9, "PACK"}};
        colours = {{0, "lime"},    {1, "yellow"}, {2, "red"}, {3, "aqua"},      {4, "#FFFF80"},
                   {5, "#00FFFF"}, {6, "orange"}, {7, "red"}, {8, "#FFA5FCFF"}, {9, "#54FFFFFF"}};
    }
};

Tables& T() {
    static Tables* tables = [] {
        auto* t = new Tables();  // lives for the whole run, also during static destruction
        t->Fill();
        t->initialized = true;
        return t;
    }();
    return *tables;
}

// Gives an empty string when the pool has none, so callers need no special case.
std::string PopBuilder() {
    auto& t = T();
    std::lock_guard guard(t.builderLock);
    if (t.builders.empty()) return {};
    std::string s = std::move(t.builders.back());
    t.builders.pop_back();
    return s;
}

void PushBuilder(std::string s) {
    auto& t = T();
    s.clear();
    std::lock_guard guard(t.builderLock);
    // At most 16 strings are kept; beyond that the string is simply freed on return.
    if (t.builders.size() < 16) t.builders.push_back(std::move(s));
}

std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = status == 0 && out ? out : name;
    // The demangler allocates its result with malloc, hence free, which also accepts the null left
    // by a failure.
    std::free(out);
    return s;
}

}  // namespace

namespace {

bool TypeEnabled(int32_t type) {
    // Checked first, so a disabled logger costs neither a lock nor a lookup. Relaxed order is
    // enough because the flag publishes no other data.
    if (!Logger::enabled.load(std::memory_order_relaxed)) return false;
    auto& t = T();
    std::shared_lock guard(t.lock);
    return t.disabled.find(type) == t.disabled.end();
}

}  // namespace

// A line goes nowhere without a console: it is then not formatted at all.
bool Logger::ShouldLog(int32_t type) { return TypeEnabled(type) && Platform::log.bound(); }

bool Logger::IsLogTypeEnabled(int32_t type) { return TypeEnabled(type); }

std::string Logger::TimePrefix() { return FloatToString(Platform::time()); }

// Type 1 in category 0 with message "hp {0}" and value 5 gives "<color=yellow><b>GAME::WAN: </b>hp
// 5</color>". Without table entries, category 3 shows as CAT_3 and type 12 as TYPE_12 in white.
std::string Logger::FormatLine(int32_t category, int32_t type, std::string_view msg, const FormatArg* args,
                               std::size_t count) {
    auto& t = T();
    // Copies, not references, because another thread may change the tables once the shared lock is
    // released.
    std::string colour, catTag, typeTag;
    {
        std::shared_lock guard(t.lock);
        auto c = t.categories.find(category);
        catTag = c != t.categories.end() ? c->second : "CAT_" + std::to_string(category);
        auto g = t.tags.find(type);
        typeTag = g != t.tags.end() ? g->second : "TYPE_" + std::to_string(type);
        auto k = t.colours.find(type);
        colour = k != t.colours.end() ? k->second : "white";
    }
    std::string line = PopBuilder();
    line += "<color=";
    line += colour;
    line += "><b>";
    line += catTag;
    line += "::";
    line += typeTag;
    line += ": </b>";
    // The same composite formatting as Util::Format; a malformed format keeps the raw text.
    std::vector<util::FormatArg> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.emplace_back(args[i]);
    line += util::FormatFunctions::FormatArray(msg, list, false);
    line += "</color>";
    return line;
}

void Logger::Write(int32_t category, int32_t type, std::string_view msg, const FormatArg* args, std::size_t count) {
    std::string line = FormatLine(category, type, msg, args, count);
    // Types other than 1, 2 and 7, custom ones included, go out as Info.
    LogSeverity severity = type == 1                  ? LogSeverity::Warning
                           : (type == 2 || type == 7) ? LogSeverity::Error
                                                      : LogSeverity::Info;
    Platform::log(severity, line);
    // Only the capacity is worth keeping: PushBuilder clears the text.
    PushBuilder(std::move(line));
}

void Logger::LogException(const std::exception* e) {
    if (!e) {
        LogException(std::string_view("Unknow Exception."));
        return;
    }
    // typeid on the dereferenced pointer names the dynamic type, so a std::runtime_error caught as
    // std::exception still reads "std::runtime_error: ...".
    std::string text = Demangle(typeid(*e).name());
    text += ": ";
    text += e->what();
    Write(0, 7, text, nullptr, 0);
}

void Logger::LogException(std::exception_ptr e) {
    if (!e) {
        LogException(static_cast<const std::exception*>(nullptr));
        return;
    }
    // An exception_ptr can't be inspected directly, so it is rethrown and caught here. A thrown
    // value not derived from std::exception, such as an int, gets the text used for null.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(&ex);
    } catch (...) {
        LogException(static_cast<const std::exception*>(nullptr));
    }
}

void Logger::SetLogState(int32_t type, bool state) {
    auto& t = T();
    std::unique_lock guard(t.lock);
    if (type >= 0) {
        t.disabled.erase(type);
        if (!state) t.disabled.insert(type);
        return;
    }
    t.disabled.clear();
    // Only types with a tag are switched off: after SetLogType(12, ...) that means 0 to 9 and 12,
    // while an untagged 20 stays on.
    if (!state)
        for (const auto& [key, tag] : t.tags) t.disabled.insert(key);
}

void Logger::SetLogCategory(int32_t category, const std::string& prefix) {
    if (category > 0) {
        auto& t = T();
        std::unique_lock guard(t.lock);
        t.categories[category] = prefix;
        return;
    }
    // Reached with the table lock not held, which matters because Log takes the same lock to read
    // the tables. Category 0 is refused, so the built-in GAME prefix can't be replaced here.
    Log(0, 2, "Custom log category must > 0. [{0}, {1}]", category, prefix);
}

void Logger::SetLogType(int32_t type, const std::string& prefix, const std::string& color) {
    // Types 0 to 9 are built in and keep their tags and colours; custom ones start at 10.
    if (type > 9) {
        auto& t = T();
        std::unique_lock guard(t.lock);
        t.tags[type] = prefix;
        t.colours[type] = color;
        return;
    }
    Log(0, 2, "Custom log category must > {3}. [{0}, {1}, {2}]", type, prefix, color, 9);
}

// Calling it is optional, since first use builds the tables anyway.
void Logger::Initialize() { T(); }

void Logger::Reset() {
    auto& t = T();
    std::unique_lock guard(t.lock);
    t.Fill();
    t.disabled.clear();
    enabled = true;
}

}  // namespace core
