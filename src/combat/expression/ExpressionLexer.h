#pragma once
// Tokens of the formula language. Texts are read as UTF-16 code units, as the original
// runtime read them: a letter is any unit of a Unicode letter category, so a name may be
// written in Chinese characters, and the units of a pair outside the basic plane start no token.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/expression/NValue.h"

namespace expression {

class Expression;

// Bounds on what one formula text may cost. Config rows stay far below them; a text beyond
// them fails to parse with an error (and a log line) instead of exhausting time or stack.
struct ExpressionLimits {
    // UTF-16 units the lexer reads from one text.
    static constexpr std::size_t kMaxLength = 4096;
    // Nested groups, argument lists and unary operands, and the depth of the tree built.
    static constexpr int32_t kMaxDepth = 64;
};

// A text beyond the limits; `reason` is the log line's English wording.
class ExpressionLimitError : public ExpressionError {
public:
    ExpressionLimitError(const std::string& message, std::string reason)
        : ExpressionError(message), reason(std::move(reason)) {}
    std::string reason;
};

struct ExpressionToken {
    enum class eType : int32_t {
        Operand = 0,     // number text
        String = 1,      // text literal, without its quotes
        Operator = 2,    // also "(" and ")"
        Identifier = 3,  // a name
        Keyword = 4,     // never produced
        Separator = 5,   // the comma
        End = 6,         // marker
        Expression = 7,  // an already built node, inside the parser
    };

    eType Type = eType::End;
    std::string Value;
    std::shared_ptr<expression::Expression> Expression;

    bool IsOperator(std::string_view text) const { return Type == eType::Operator && Value == text; }
};

// A character source over a UTF-16 text. Read and Peek give 0 at the end; AtEnd tells the
// end apart from a NUL in the text. Reading beyond ExpressionLimits::kMaxLength raises.
class ExpressionReader {
public:
    explicit ExpressionReader(std::u16string_view text) : m_text(text) {}
    char16_t Read();
    char16_t Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : u'\0'; }
    bool NextIs(char16_t c);
    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    std::u16string_view m_text;
    std::size_t m_pos = 0;
};

class ExpressionLexer {
public:
    // `text` is UTF-8.
    explicit ExpressionLexer(std::string_view text);
    explicit ExpressionLexer(std::u16string units);
    ExpressionLexer(const ExpressionLexer&) = delete;
    ExpressionLexer& operator=(const ExpressionLexer&) = delete;

    // Every token up to the end of the text, or up to a NUL met between tokens.
    std::vector<ExpressionToken> GetToken();
    // The next token, or none at the end.
    std::optional<ExpressionToken> GetNextToken();

private:
    ExpressionToken ReadString(char16_t quote);
    ExpressionToken ReadNumber(char16_t first);
    ExpressionToken ReadWord(char16_t first);

    std::u16string m_units;
    ExpressionReader Reader;
};

// The operator tables of the parser.
struct ExpressionOperator {
    // Precedence level of an operator text (higher binds tighter); -1 for a text not in the
    // table, "=" among them.
    static int32_t GetOperatorLevel(std::string_view text);
    // The operator a word stands for ("dy" is ">", "and" is "&&", ...), by its lower-cased form.
    static std::optional<std::string_view> Mapping(std::string_view lowerWord);
};

}  // namespace expression
