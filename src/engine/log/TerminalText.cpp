/*
 * Rich text is scanned once from left to right, copying plain characters and consuming known tags.
 * Tags for colour, bold and italic edit a list of open styles. After each such edit the list is
 * written out again as terminal escapes, because a terminal has no "end this colour" that would
 * bring back the enclosing one.
 */
#include "engine/log/TerminalText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Rgb = std::array<int, 3>;

// The colour names rich text knows.
std::optional<Rgb> NamedColour(std::string_view name) {
    static const std::pair<std::string_view, Rgb> kNames[] = {
        {"black", {0, 0, 0}},       {"blue", {0, 0, 255}},       {"brown", {165, 42, 42}},
        {"cyan", {0, 255, 255}},    {"aqua", {0, 255, 255}},     {"darkblue", {0, 0, 160}},
        {"fuchsia", {255, 0, 255}}, {"magenta", {255, 0, 255}},  {"green", {0, 128, 0}},
        {"grey", {128, 128, 128}},  {"gray", {128, 128, 128}},   {"lightblue", {173, 216, 230}},
        {"lime", {0, 255, 0}},      {"maroon", {128, 0, 0}},     {"navy", {0, 0, 128}},
        {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},   {"purple", {128, 0, 128}},
        {"red", {255, 0, 0}},       {"silver", {192, 192, 192}}, {"teal", {0, 128, 128}},
        {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
    };
    for (const auto& [n, rgb] : kNames)
        if (n == name) return rgb;
    return std::nullopt;
}

// The value of a hex digit in either case, or -1 for another character. The cast to unsigned char
// keeps tolower defined for bytes above 127.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<Rgb> ParseColour(std::string_view value) {
    // One matching pair of quotes is stripped. The size check keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value[0] != '#') return NamedColour(value);
    value.remove_prefix(1);
    // Three or six digits are RGB; four or eight carry alpha too, which must be valid hex but is
    // not used.
    if (value.size() != 6 && value.size() != 8 && value.size() != 3 && value.size() != 4) return std::nullopt;
    for (char c : value)
        if (Hex(c) < 0) return std::nullopt;
    // A short digit stands for itself doubled, and 16d + d is 17d: #f80 gives 255, 136, 0.
    if (value.size() <= 4) return Rgb{Hex(value[0]) * 17, Hex(value[1]) * 17, Hex(value[2]) * 17};
    return Rgb{Hex(value[0]) * 16 + Hex(value[1]), Hex(value[2]) * 16 + Hex(value[3]),
               Hex(value[4]) * 16 + Hex(value[5])};
}

// One open style: a colour (or none, for a colour that could not be read), bold or italic.
struct Style {
    enum Kind { Colour, Bold, Italic } kind = Colour;
    std::optional<Rgb> rgb;
};

// Resets the terminal, then applies the open styles from outermost to innermost, so the innermost
// colour wins. A style without a readable colour adds nothing, and an enclosing colour stays
// visible.
std::string Escape(const std::vector<Style>& open) {
    std::string out = "\x1b[0m";
    for (const auto& s : open) {
        if (s.kind == Style::Bold) out += "\x1b[1m";
        else if (s.kind == Style::Italic) out += "\x1b[3m";
        else if (s.rgb)
            out += "\x1b[38;2;" + std::to_string((*s.rgb)[0]) + ";" + std::to_string((*s.rgb)[1]) + ";" +
                   std::to_string((*s.rgb)[2]) + "m";
    }
    return out;
}

bool IsTagName(std::string_view name) {
    static constexpr std::string_view kTags[] = {"color", "b", "i", "size", "material", "quad"};
    for (auto t : kTags)
        if (t == name) return true;
    return false;
}

}  // namespace

std::string MarkupToTerminal(std::string_view text, bool colour) {
    std::string out;
    out.reserve(text.size());
    std::vector<Style> open;
    size_t i = 0;
    while (i < text.size()) {
        const size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        const bool ending = !tag.empty() && tag[0] == '/';
        if (ending) tag.remove_prefix(1);
        const size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        // Only the '<' is copied, not the text up to '>', so a real tag further on is still found:
        // in "x<y <b>z" the first try reads "y <b", fails, and the scan goes on to <b>.
        if (!IsTagName(name) || (ending && eq != std::string_view::npos)) {
            out += text[i++];
            continue;
        }
        i = close + 1;
        const Style::Kind kind = name == "b" ? Style::Bold : name == "i" ? Style::Italic : Style::Colour;
        if (name != "color" && name != "b" && name != "i") continue;
        if (ending) {
            // The innermost open style of this kind is closed, even when tags overlap: after
            // "<b><i></b>" italic stays open. A closing tag without an opening one removes
            // nothing.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].kind == kind) {
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
        } else {
            Style s{kind, std::nullopt};
            if (kind == Style::Colour && eq != std::string_view::npos) s.rgb = ParseColour(tag.substr(eq + 1));
            // Pushed even when the colour could not be read, so that its closing tag removes this
            // entry and not an outer colour.
            open.push_back(s);
        }
        if (colour) out += Escape(open);
    }
    // Tags left open must not style what the terminal prints next.
    if (colour && !open.empty()) out += "\x1b[0m";
    return out;
}

}  // namespace engine
