#pragma once
// The check of a text taken from a text table to be shown. A text that is missing (no such table, no such
// entry), empty, "-" or a "TextNN" placeholder logs one line "ConfigText: table T entry E ..." each time it is
// asked for, as a missing picture logs where it is asked for by name. An asked entry with values to fill is kept
// until a format that lacks one of its values, or a show of it unformatted, names it once in the same way.
// The quiet list holds the entries that are empty on purpose, each with its reason: empty, they do not log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace util {

struct TextAsks {
    // Entry `index` of table `id` (`texts` null: the tables have no such table) is about to be shown.
    static void Check(int32_t id, int32_t index, const std::vector<std::string>* texts);
    // A format lacked one of its values (the formatter's report).
    static void Unfilled(std::string_view format);
    // A finished text goes on screen: an asked entry shown with a value unfilled logs.
    static void Shown(std::string_view text);
    // Why entry `index` of table `id` is empty on purpose, or null when it is not.
    static const char* QuietReason(int32_t id, int32_t index);
    // Forgets the entries kept for their values (tests).
    static void Clear();

    // While one lives on this thread, the texts asked for are not shown (an SDK field, an analytics reason): no
    // check and no line.
    class NotShown {
    public:
        NotShown();
        ~NotShown();
        NotShown(const NotShown&) = delete;
        NotShown& operator=(const NotShown&) = delete;
    };
};

}  // namespace util
