/*
 * Turns the bracket markup of a text into rich-text color and size tags, in passes that each work
 * on the previous one's result. Escapes are decoded first, so a character they produce can still
 * take part in later markup: "\0x5B-]" becomes "[-]" and then "</color>".
 */
#include "core/text/Utf16.h"
#include "util/Parse.h"
#include "util/Regex.h"
#include "util/TextChecks.h"

namespace util {

namespace {

// The markup patterns, kept as written.
const Regex& EscapePattern() {
    static const Regex r(R"(\\?(\\(0x[a-fA-F0-9]{2})))");
    return r;
}
const Regex& ColorPattern() {
    static const Regex r(R"(\[([a-fA-F0-9]{1,6})\])");
    return r;
}
const Regex& SizePattern() {
    static const Regex r(R"(\[(?:s(\d+))\])");
    return r;
}

// Into a new text: replacing in place moves the whole tail once per match.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    // The searched text must not be empty: an empty one would match at the same position forever.
    std::string out;
    out.reserve(text.size());
    std::size_t last = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, last)) {
        out.append(text, last, pos - last);
        out.append(to);
        last = pos + from.size();
    }
    out.append(text, last);
    return out;
}

}  // namespace

std::string TextCheckFunctions::ParseStringTags(std::string_view input) {
    if (input.empty()) return {};
    std::string text = EscapePattern().Replace(input, [](const Regex::Match& m) {
        if (m.groups[0].size() != m.groups[1].size()) return std::string(m.groups[0]);  // "\\0x41" stays as written
        std::string c;
        // For "\0x41", group 2 is "0x41", which the parser reads as hexadecimal 65, giving "A".
        AppendUtf8(c, static_cast<char32_t>(ParseFunctions::Parse<int>(m.groups[2])));
        return c;
    });
    text = ReplaceAll(text, "\\n", "\n");
    text = ReplaceAll(text, "[-]", "</color>");
    // Plain digits count as a color too: "[12]" becomes "<color=#12>", while a size needs its "s".
    text = ColorPattern().Replace(text, "<color=#$1>");
    text = ReplaceAll(text, "[s]", "</size>");
    return SizePattern().Replace(text, "<size=$1>");
}

}  // namespace util
