#pragma once
// Text rules shared by the config XML writers and reader: numbers in the invariant
// culture, the entities the reader decodes, indentation, and exact scanners for the reader's
// attribute and element patterns.
//
// The patterns are those of the original form, for instance the element pattern of N:
//   (<N[^/<]+/>)|(?:(<N[^/<>]*>)((?:(?!</N>).|\s)+)</N>)
// A backtracking engine takes exponential time on such alternations when a match fails
// on long text; the scanners below give the same leftmost matches and groups in one
// linear pass per candidate start.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace configxml::text {

// Shortest general form with at most `digits` significant digits: "2", "0.5",
// "0.333333333333333", "1E+08", "1E-05". Single precision uses 7, double 15.
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatGeneral(double value, int digits);

// "#" and the packed RGBA value in upper-case hex without leading zeros ("#FF" is opaque black).
std::string FormatColorValue(uint32_t packed);

std::string Indent(int depth);

// The reader decodes the entities &amp; &lt; &gt; &quot; &apos; &#47; and &#59;, so that a table
// can carry a "/", "<", quote or ";" in a text, which the element patterns or the list separator
// would otherwise cut.
std::string Unescape(std::string_view escaped);
// An attribute value as the writer puts it: "&", quote, "/" and ">" as entities, so that the
// reader's item pattern still matches the row and the value reads back as it was.
std::string EscapeAttribute(std::string_view value);

struct AttrMatch {
    std::string_view value;  // group 1
    std::size_t end = 0;     // position after the match
};
// The attribute `name` (name\s*=\s*"([^"]*)") of the tags in `s`, from `from` (outside quotes): the
// name is matched whole, never inside a quoted value or as the end of a longer name.
std::optional<AttrMatch> FindAttribute(std::string_view s, std::string_view name, std::size_t from = 0);

// Every attribute of a start tag in one pass, for readers that look up many names in one tag:
// Find(name) gives what FindAttribute(s, name) gives, for every name made of characters other
// than blanks, '=', '"', '<' and '>' (other names are looked up with FindAttribute).
class AttributeList {
public:
    // Plain data, so the inline entries cost nothing until used.
    struct Entry {
        const char* nameData;
        const char* valueData;
        std::size_t nameSize, valueSize;
        std::string_view name() const { return {nameData, nameSize}; }
        std::string_view value() const { return {valueData, valueSize}; }
    };
    explicit AttributeList(std::string_view s);
    // Lookups in the order of the tag's attributes are the fast path.
    const Entry* Find(std::string_view name) const;
    // FindAttribute's answer for any name.
    std::optional<std::string_view> Value(std::string_view name) const;

private:
    static constexpr std::size_t kInline = 16;
    void Add(std::string_view name, std::string_view value);
    Entry* Entries() { return more_.empty() ? inline_ : more_.data(); }
    const Entry* Entries() const { return more_.empty() ? inline_ : more_.data(); }
    std::string_view s_;
    std::size_t count_ = 0;
    mutable std::size_t next_ = 0;  // where the next lookup starts
    uint64_t seen_[4] = {};         // a filter of the names held, so a repeated name is found cheaply
    Entry inline_[kInline];         // left uninitialised: only the first count_ are read
    std::vector<Entry> more_;       // every entry, once the inline ones are not enough
};

enum class ElementForm {
    Plain,   // (<N[^/<]+/>)|(?:(<N[^/<>]*>)((?:(?!</N>).|\s)+)</N>)
    Item,    // the same with [^/<>]+ in the start tag (the table reader's items)
    Spaced,  // (<\s*N[^/<]+/>)|(?:(<\s*N[^/<>]*>)((?:(?!<\s*/\s*N\s*>).|\s)+)<\s*/\s*N\s*>)
};

struct ElementMatch {
    std::string_view text;     // group 1 when it matched, else group 2
    std::string_view content;  // group 3 (empty for a self-closing element)
    std::size_t end = 0;
};
std::optional<ElementMatch> FindElement(std::string_view s, std::string_view name, ElementForm form,
                                        std::size_t from = 0);

// The list container pattern <\s*N\s*>((?:(?!</N>).|\s)*)<\s*/\s*N\s*>; returns group 1.
std::optional<std::string_view> FindContainer(std::string_view s, std::string_view name);

// The table's head pattern <config\s+name="(\w+)">; returns group 1.
std::optional<std::string_view> FindConfigName(std::string_view s);

// The next ";" at or after `from` that separates plain list members: the ";" ending one
// of the entities Unescape decodes belongs to its member. npos when none.
std::size_t FindSeparator(std::string_view s, std::size_t from);

std::string ToLowerAscii(std::string_view s);

// The position of the first of the characters `cs` in d[i, n), n when none. Rows, values and the text between
// stops are short: eight characters at a time beats a library search per stop.
template <class... C>
    requires(sizeof...(C) > 0 && (std::is_same_v<C, char> && ...))
inline std::size_t FindAnyOf(const char* d, std::size_t i, std::size_t n, C... cs) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
        // Marks the bytes of x equal to c; only the lowest mark is exact, which is the one taken.
        const auto has = [](uint64_t x, char c) {
            const uint64_t v = x ^ (kOnes * static_cast<unsigned char>(c));
            return (v - kOnes) & ~v & kHigh;
        };
        for (; i + 8 <= n; i += 8) {
            uint64_t x;
            std::memcpy(&x, d + i, 8);
            if (const uint64_t m = (has(x, cs) | ...)) return i + static_cast<std::size_t>(std::countr_zero(m) >> 3);
        }
    }
    while (i < n && ((d[i] != cs) && ...)) ++i;
    return i;
}
inline bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }
inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

}  // namespace configxml::text
