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

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

}  // namespace

std::string TextCheckFunctions::ParseStringTags(std::string_view input) {
    if (input.empty()) return {};
    std::string text = EscapePattern().Replace(input, [](const Regex::Match& m) {
        if (m.groups[0].size() != m.groups[1].size()) return std::string(m.groups[0]);  // "\\0x41" stays as written
        std::string c;
        AppendUtf8(c, static_cast<char32_t>(ParseFunctions::Parse<int>(m.groups[2])));
        return c;
    });
    text = ReplaceAll(std::move(text), "\\n", "\n");
    text = ReplaceAll(std::move(text), "[-]", "</color>");
    text = ColorPattern().Replace(text, "<color=#$1>");
    text = ReplaceAll(std::move(text), "[s]", "</size>");
    return SizePattern().Replace(text, "<size=$1>");
}

}  // namespace util
