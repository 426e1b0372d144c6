#include "config_xml/XmlText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace configxml::text {

namespace {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
constexpr bool IsWord(char c) {
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
}
constexpr bool IsNameChar(char c) { return IsWord(c) || c == ':' || c == '-' || c == '.'; }
std::size_t SkipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
}
bool At(std::string_view s, std::size_t i, std::string_view what) { return s.substr(i, what.size()) == what; }

// Length of an end tag at i: exact "</N>", or <\s*/\s*N\s*> when spaced. 0 when none.
std::size_t EndTagAt(std::string_view s, std::size_t i, std::string_view name, bool spaced) {
    if (i >= s.size() || s[i] != '<') return 0;
    std::size_t j = i + 1;
    if (spaced) j = SkipSpace(s, j);
    if (j >= s.size() || s[j] != '/') return 0;
    ++j;
    if (spaced) j = SkipSpace(s, j);
    if (!At(s, j, name)) return 0;
    j += name.size();
    if (spaced) j = SkipSpace(s, j);
    if (j >= s.size() || s[j] != '>') return 0;
    return j + 1 - i;
}

// First position >= from where an end tag starts, or npos.
std::size_t FindEndTag(std::string_view s, std::size_t from, std::string_view name, bool spaced) {
    for (std::size_t i = s.find('<', from); i != std::string_view::npos; i = s.find('<', i + 1))
        if (EndTagAt(s, i, name, spaced)) return i;
    return std::string_view::npos;
}

// FindEndTag for ascending `from` within one search: the first end tag at or after a
// position stays the answer for every later position up to it, so each scan is reused
// and a search over many unclosed start tags stays linear.
class EndTagCursor {
public:
    EndTagCursor(std::string_view s, std::string_view name, bool spaced) : s_(s), name_(name), spaced_(spaced) {}
    std::size_t From(std::size_t from) {
        if (!valid_ || from < searchedFrom_ || (found_ != std::string_view::npos && from > found_)) {
            found_ = FindEndTag(s_, from, name_, spaced_);
            searchedFrom_ = from;
            valid_ = true;
        }
        return found_;
    }

private:
    std::string_view s_, name_;
    bool spaced_;
    bool valid_ = false;
    std::size_t searchedFrom_ = 0, found_ = std::string_view::npos;
};

}  // namespace

std::string FormatGeneral(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (ec != std::errc{}) return "0";
    std::string out(buf, end);
    // to_chars writes "1e+08"; the invariant general form is "1E+08" (two exponent digits at least).
    for (auto& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string FormatFloat(float value) { return FormatGeneral(static_cast<double>(value), 7); }
std::string FormatDouble(double value) { return FormatGeneral(value, 15); }

std::string FormatColorValue(uint32_t packed) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%X", packed);
    return buf;
}

std::string Indent(int depth) { return std::string(depth > 0 ? static_cast<std::size_t>(depth) * 2 : 0, ' '); }

std::string Unescape(std::string_view s) {
    if (s.find('&') == std::string_view::npos) return std::string(s);
    static constexpr std::pair<std::string_view, char> kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},    {"&gt;", '>'},
                                                                      {"&quot;", '"'}, {"&apos;", '\''}, {"&#47;", '/'},
                                                                      {"&#59;", ';'}};
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&')
            for (const auto& [entity, c] : kEntities)
                if (At(s, i, entity)) {
                    out += c;
                    i += entity.size();
                    done = true;
                    break;
                }
        if (!done) out += s[i++];
    }
    return out;
}

std::string EscapeAttribute(std::string_view value) {
    if (value.find_first_of("&\"/>") == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size() + 16);
    for (const char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '/': out += "&#47;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {
// The first '"' at or after i, or npos.
std::size_t NextQuote(const char* d, std::size_t i, std::size_t n) {
    i = FindAnyOf(d, i, n, '"');
    return i < n ? i : std::string_view::npos;
}
}  // namespace

std::optional<AttrMatch> FindAttribute(std::string_view s, std::string_view name, std::size_t from) {
    if (name.empty()) return std::nullopt;
    // Only a whole name outside quotes and inside a tag is an attribute name: a value ending in
    // another attribute's name and "=", or a longer name ending in this one, is not. Quotes and
    // brackets change the state; a match can only start at the name's first character.
    bool inTag = true;
    const char* d = s.data();
    const std::size_t n = s.size();
    // A start past the end would wrap the eight-character steps' bound.
    const char first = name.front();
    for (std::size_t i = FindAnyOf(d, std::min(from, n), n, '"', '<', '>', first); i < n;
         i = FindAnyOf(d, i + 1, n, '"', '<', '>', first)) {
        const char c = d[i];
        if (c == '"') {
            if (!inTag) continue;
            const std::size_t close = NextQuote(d, i + 1, n);
            if (close == std::string_view::npos) return std::nullopt;
            i = close;
            continue;
        }
        if (c == '<' || c == '>') {
            inTag = c == '<';
            continue;
        }
        if (!inTag || (i > 0 && IsNameChar(s[i - 1])) || !At(s, i, name)) continue;
        std::size_t j = SkipSpace(s, i + name.size());
        if (j >= s.size() || s[j] != '=') continue;
        j = SkipSpace(s, j + 1);
        if (j >= s.size() || s[j] != '"') continue;
        const std::size_t close = NextQuote(d, j + 1, n);
        if (close == std::string_view::npos) return std::nullopt;
        return AttrMatch{s.substr(j + 1, close - j - 1), close + 1};
    }
    return std::nullopt;
}

namespace {
// Characters that end an attribute name in a tag (or cannot be part of one).
constexpr bool EndsName(char c) { return IsSpace(c) || c == '=' || c == '"' || c == '<' || c == '>'; }
}  // namespace

// The scan of FindAttribute, recording every name where it would stop for that name. Its
// states (inside a tag, inside quotes) do not depend on the name looked for, so one pass
// finds what a search per name would.
AttributeList::AttributeList(std::string_view s) : s_(s) {
    // Character classes by table: this loop sees every character of every tag of a table.
    enum : uint8_t { kName = 1, kEnd = 2, kSpace = 4 };
    static constexpr auto kClass = [] {
        std::array<uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            t[static_cast<std::size_t>(c)] = static_cast<uint8_t>(
                (IsNameChar(ch) ? kName : 0) | (EndsName(ch) ? kEnd : 0) | (IsSpace(ch) ? kSpace : 0));
        }
        return t;
    }();
    auto cls = [](char c) { return kClass[static_cast<unsigned char>(c)]; };
    const char* text = s.data();
    const std::size_t n = s.size();
    bool inTag = true;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            if (!inTag) continue;
            const std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) return;
            i = close;
            continue;
        }
        if (c == '<' || c == '>') {
            inTag = c == '<';
            continue;
        }
        if (!inTag || (i > 0 && (cls(text[i - 1]) & kName))) continue;
        std::size_t k = i;
        uint8_t all = kName;  // only name characters: no later start inside this name
        while (k < n && !(cls(text[k]) & kEnd)) all &= cls(text[k++]);
        if (k == i) continue;
        std::size_t j = k;
        while (j < n && (cls(text[j]) & kSpace)) ++j;
        if (j >= n || text[j] != '=') continue;
        ++j;
        while (j < n && (cls(text[j]) & kSpace)) ++j;
        if (j >= n || text[j] != '"') continue;
        const std::size_t close = s.find('"', j + 1);
        if (close == std::string_view::npos) return;  // no name after this one matches either
        Add(s.substr(i, k - i), s.substr(j + 1, close - j - 1));
        if (all & kName) i = close;  // past the value, as the quote's own skip would go
    }
}

namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

void AttributeList::Add(std::string_view name, std::string_view value) {
    // Only the first of a repeated name is kept: it is the one FindAttribute finds.
    const unsigned bit = (static_cast<unsigned char>(name.front()) * 31u + static_cast<unsigned char>(name.back()) +
                          static_cast<unsigned>(name.size()) * 7u) &
                         255u;
    uint64_t& word = seen_[bit >> 6];
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (word & mask) {
        const Entry* entries = Entries();
        for (std::size_t i = 0; i < count_; ++i)
            if (SameName(entries[i].name(), name)) return;
    }
    word |= mask;
    if (count_ == kInline) more_.assign(inline_, inline_ + kInline);
    const Entry entry{name.data(), value.data(), name.size(), value.size()};
    if (count_ >= kInline) more_.push_back(entry);
    else inline_[count_] = entry;
    ++count_;
}

const AttributeList::Entry* AttributeList::Find(std::string_view name) const {
    // Names are unique here, so the search may start where the last one ended.
    const Entry* entries = Entries();
    for (std::size_t k = 0; k < count_; ++k) {
        std::size_t i = next_ + k;
        if (i >= count_) i -= count_;
        if (SameName(entries[i].name(), name)) {
            next_ = i + 1;
            return &entries[i];
        }
    }
    return nullptr;
}

std::optional<std::string_view> AttributeList::Value(std::string_view name) const {
    // A recorded name holds no character that ends a name, so a hit is FindAttribute's answer.
    if (const Entry* e = Find(name)) return e->value();
    for (char c : name)
        if (EndsName(c)) {
            if (auto m = FindAttribute(s_, name)) return m->value;
            return std::nullopt;
        }
    return std::nullopt;
}

std::optional<ElementMatch> FindElement(std::string_view s, std::string_view name, ElementForm form, std::size_t from) {
    const bool spaced = form == ElementForm::Spaced;
    EndTagCursor ends(s, name, spaced);
    for (std::size_t p = s.find('<', from); p != std::string_view::npos; p = s.find('<', p + 1)) {
        std::size_t q = p + 1;
        if (spaced) q = SkipSpace(s, q);
        if (!At(s, q, name)) continue;
        q += name.size();
        // Self-closing: a run of [^/<] of at least one character, then "/>".
        // (The run ends at the first "/" before the next "<": two vector searches, each bounded by that "<".)
        const std::size_t lt = q < s.size() ? s.find('<', q) : std::string_view::npos;
        const std::size_t limit = lt == std::string_view::npos ? s.size() : lt;
        const void* slash = q < limit ? std::memchr(s.data() + q, '/', limit - q) : nullptr;
        std::size_t r = slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - s.data()) : limit;
        if (r > q && At(s, r, "/>")) return ElementMatch{s.substr(p, r + 2 - p), {}, r + 2};
        // With content: start tag, at least one content character, the first end tag.
        r = q;
        while (r < s.size() && s[r] != '/' && s[r] != '<' && s[r] != '>') ++r;
        if (form == ElementForm::Item && r == q) continue;
        if (r >= s.size() || s[r] != '>') continue;
        std::size_t c = r + 1;
        std::size_t e = ends.From(c);
        if (e == std::string_view::npos || e == c) continue;
        return ElementMatch{s.substr(p, c - p), s.substr(c, e - c), e + EndTagAt(s, e, name, spaced)};
    }
    return std::nullopt;
}

std::optional<std::string_view> FindContainer(std::string_view s, std::string_view name) {
    EndTagCursor exactEnds(s, name, false);
    // The last blank-tolerant end tag of the text: the content runs to it when no exact one follows.
    std::size_t lastSpaced = std::string_view::npos;
    for (std::size_t i = s.rfind('<'); i != std::string_view::npos;
         i = i == 0 ? std::string_view::npos : s.rfind('<', i - 1))
        if (EndTagAt(s, i, name, true)) {
            lastSpaced = i;
            break;
        }
    if (lastSpaced == std::string_view::npos) return std::nullopt;
    for (std::size_t p = s.find('<'); p != std::string_view::npos; p = s.find('<', p + 1)) {
        std::size_t q = SkipSpace(s, p + 1);
        if (!At(s, q, name)) continue;
        q = SkipSpace(s, q + name.size());
        if (q >= s.size() || s[q] != '>') continue;
        std::size_t c = q + 1;
        // Content may not run past an exact "</N>"; the end tag may have blanks.
        std::size_t exact = exactEnds.From(c);
        if (exact != std::string_view::npos) return s.substr(c, exact - c);
        if (lastSpaced >= c) return s.substr(c, lastSpaced - c);
    }
    return std::nullopt;
}

std::optional<std::string_view> FindConfigName(std::string_view s) {
    static constexpr std::string_view kHead = "<config";
    for (std::size_t p = s.find(kHead); p != std::string_view::npos; p = s.find(kHead, p + 1)) {
        std::size_t i = p + kHead.size();
        std::size_t j = SkipSpace(s, i);
        if (j == i || !At(s, j, "name=\"")) continue;
        j += 6;
        std::size_t k = j;
        while (k < s.size() && IsWord(s[k])) ++k;
        if (k == j || !At(s, k, "\">")) continue;
        return s.substr(j, k - j);
    }
    return std::nullopt;
}

std::size_t FindSeparator(std::string_view s, std::size_t from) {
    static constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#47;", "&#59;"};
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == ';') return i;
        if (s[i] != '&') continue;
        for (auto e : kEntities)
            if (At(s, i, e)) {
                i += e.size() - 1;
                break;
            }
    }
    return std::string_view::npos;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace configxml::text
