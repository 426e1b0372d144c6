/*
 * Cuts a formula text into tokens, one pass from left to right. GetToken calls GetNextToken until
 * it gives none; that skips blanks, reads one character and lets it choose between a fixed
 * operator, a quoted text, a number and a word. All of them move the same reader, which also
 * enforces the length limit. Words that stand for operators leave as operator tokens, so the
 * parser sees one spelling for both.
 */
#include "combat/expression/ExpressionLexer.h"

#include "core/text/Utf16.h"
#include "util/Regex.h"

namespace expression {

namespace {

using Type = ExpressionToken::eType;

// ASCII digits only, which lets ReadNumber narrow each character to char without loss.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A unit of a Unicode letter category (Lu, Ll, Lt, Lm, Lo).
bool IsLetter(char16_t c) {
    // ASCII is settled here without the cost of the regex.
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // Half of a surrogate pair is no character by itself and has no UTF-8 form to test.
    if (IsSurrogate(c)) return false;
    static const util::Regex letter("\\A\\p{L}\\z");
    std::string one;
    util::AppendUtf8(one, c);
    return letter.IsMatch(one);
}

ExpressionToken Token(Type type, std::string value) { return ExpressionToken{type, std::move(value), nullptr}; }

ExpressionToken Operator(std::string_view text) { return Token(Type::Operator, std::string(text)); }

}  // namespace

// The end is tested before the limit, so a text of exactly 4096 units can be read to its end; the
// 4097th unit raises. Peek does not raise.
char16_t ExpressionReader::Read() {
    if (m_pos >= m_text.size()) return u'\0';
    if (m_pos >= ExpressionLimits::kMaxLength)
        throw ExpressionLimitError("表达式解析失败，表达式长度超过" + std::to_string(ExpressionLimits::kMaxLength),
                                   "the formula is longer than " + std::to_string(ExpressionLimits::kMaxLength) +
                                       " characters");
    return m_text[m_pos++];
}

// Moves on only when the character matches. The AtEnd test keeps the 0 that Peek gives at the end
// from matching a wanted NUL.
bool ExpressionReader::NextIs(char16_t c) {
    if (AtEnd() || Peek() != c) return false;
    Read();
    return true;
}

ExpressionLexer::ExpressionLexer(std::string_view text) : ExpressionLexer(util::ToUtf16(text)) {}

// The reader is a view into m_units, so m_units has to be declared, and thus built, before Reader.
// Copying is deleted because a copied reader would still look into the source's text.
ExpressionLexer::ExpressionLexer(std::u16string units) : m_units(std::move(units)), Reader(m_units) {}

std::vector<ExpressionToken> ExpressionLexer::GetToken() {
    std::vector<ExpressionToken> tokens;
    while (auto token = GetNextToken()) tokens.push_back(std::move(*token));
    return tokens;
}

std::optional<ExpressionToken> ExpressionLexer::GetNextToken() {
    // Just these four count as blanks; another white space character, such as U+3000, is refused
    // as invalid further down.
    for (char16_t c = Reader.Peek(); c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; c = Reader.Peek())
        Reader.Read();
    if (Reader.AtEnd() || Reader.Peek() == u'\0') return std::nullopt;  // a NUL ends the text
    const char16_t c = Reader.Read();
    switch (c) {
        case u'"':
        case u'\'': return ReadString(c);
        case u'(': return Operator("(");
        case u')': return Operator(")");
        case u',': return Token(Type::Separator, ",");
        case u'&': return Operator(Reader.NextIs(u'&') ? "&&" : "&");
        case u'|': return Operator(Reader.NextIs(u'|') ? "||" : "|");
        case u'=': return Operator(Reader.NextIs(u'=') ? "==" : "=");
        case u'!': return Operator(Reader.NextIs(u'=') ? "!=" : "!");
        case u'<': return Operator(Reader.NextIs(u'=') ? "<=" : "<");
        case u'>': return Operator(Reader.NextIs(u'=') ? ">=" : ">");
        case u'*': return Operator(Reader.NextIs(u'=') ? "*=" : "*");
        case u'/': return Operator(Reader.NextIs(u'=') ? "/=" : "/");
        // The longest form is taken: "+++" gives "++" and then "+". Compound forms are passed on
        // as tokens, and the parser refuses them.
        case u'+': return Operator(Reader.NextIs(u'=') ? "+=" : Reader.NextIs(u'+') ? "++" : "+");
        case u'-': return Operator(Reader.NextIs(u'=') ? "-=" : Reader.NextIs(u'-') ? "--" : "-");
        case u'%': return Operator("%");
        default: break;
    }
    if (IsDigit(c)) return ReadNumber(c);
    if (IsLetter(c)) return ReadWord(c);
    std::u16string shown(1, c);
    // A pair outside the basic plane is shown whole.
    if (c >= 0xD800 && c <= 0xDBFF && Reader.Peek() >= 0xDC00 && Reader.Peek() <= 0xDFFF) shown += Reader.Peek();
    throw ExpressionError("解析表达式失败。无效的字符：" + util::ToUtf8(shown));
}

// There are no escapes: a backslash is an ordinary character, and a text holding one kind of quote
// must be written in the other kind, as in 'say "hi"'.
ExpressionToken ExpressionLexer::ReadString(char16_t quote) {
    std::u16string text;
    for (;;) {
        if (Reader.AtEnd())
            throw ExpressionError("解析表达式失败。文本缺少结束的引号：" + util::ToUtf8(std::u16string(1, quote)));
        const char16_t c = Reader.Read();  // a NUL inside the quotes is a character
        if (c == quote) break;
        text += c;
    }
    return Token(Type::String, util::ToUtf8(text));
}

// The form is not checked, so "1.2.3" is one token, and its value is worked out in the parser.
// Signs and exponents are not included: "1e5" gives "1", "e" and "5".
ExpressionToken ExpressionLexer::ReadNumber(char16_t first) {
    std::string text(1, static_cast<char>(first));
    while (IsDigit(Reader.Peek()) || Reader.Peek() == u'.') text += static_cast<char>(Reader.Read());
    return Token(Type::Operand, std::move(text));
}

// A word consists of letters alone, so "a1" gives the name "a" and the number "1".
ExpressionToken ExpressionLexer::ReadWord(char16_t first) {
    std::u16string word(1, first);
    while (IsLetter(Reader.Peek())) word += Reader.Read();
    std::string text = util::ToUtf8(word);
    // Lower-casing is for the lookup: "DY" is ">", but an ordinary name keeps its letter case.
    if (auto op = ExpressionOperator::Mapping(util::AsciiToLower(text))) return Operator(*op);
    return Token(Type::Identifier, std::move(text));
}

namespace {

struct Level {
    std::string_view text;
    int32_t level;
};

// "&&" and "||" share a level and therefore group from the left: "a || b && c" is read as (a || b)
// && c.
constexpr Level kLevels[] = {
    {"<<", 6}, {">>", 6}, {"|", 5}, {"&", 5},  {"*", 4},  {"/", 4},  {"%", 4},  {"+", 3},  {"-", 3},
    {">", 2},  {">=", 2}, {"<", 2}, {"<=", 2}, {"!=", 2}, {"==", 2}, {"||", 1}, {"&&", 1}, {"!", 1},
};

struct Alias {
    std::string_view word;
    std::string_view op;
};

constexpr Alias kAliases[] = {
    {"dy", ">"}, {"dydy", ">="}, {"xy", "<"}, {"xydy", "<="}, {"and", "&&"}, {"or", "||"}, {"dd", "=="},
};

}  // namespace

// The -1 for "=" puts it below every listed operator, so "a = b + 1" assigns the whole sum.
int32_t ExpressionOperator::GetOperatorLevel(std::string_view text) {
    for (const auto& entry : kLevels)
        if (entry.text == text) return entry.level;
    return -1;
}

std::optional<std::string_view> ExpressionOperator::Mapping(std::string_view lowerWord) {
    for (const auto& entry : kAliases)
        if (entry.word == lowerWord) return entry.op;
    return std::nullopt;
}

}  // namespace expression
