#include "config_xml/XmlText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace configxml::text {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsWord(char c) {
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
}
bool IsNameChar(char c) { return IsWord(c) || c == ':' || c == '-' || c == '.'; }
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
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#47;", '/'}, {"&#59;", ';'}};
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

std::optional<AttrMatch> FindAttribute(std::string_view s, std::string_view name, std::size_t from) {
    if (name.empty()) return std::nullopt;
    // Only a whole name outside quotes and inside a tag is an attribute name: a value ending in
    // another attribute's name and "=", or a longer name ending in this one, is not.
    bool inTag = true;
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            if (!inTag) continue;
            const std::size_t close = s.find('"', i + 1);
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
        const std::size_t close = s.find('"', j + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return AttrMatch{s.substr(j + 1, close - j - 1), close + 1};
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
        std::size_t r = q;
        while (r < s.size() && s[r] != '/' && s[r] != '<') ++r;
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
    for (std::size_t i = s.rfind('<'); i != std::string_view::npos; i = i == 0 ? std::string_view::npos : s.rfind('<', i - 1))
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
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace configxml::text
