/*
 * Builds the expression tree from tokens. A parser collects the operands and binary operators of
 * one flat token list on two stacks, and GenerateSubMatch then joins them by precedence. Groups
 * and call arguments are cut out and given to a nested parser through SubParse, so each comes back
 * as a single operand. Every operand carries the depth of its tree, and both that depth and the
 * nesting of parsers are held to the same limit. Failures leave as exceptions, and limit errors
 * are also logged by Expression::Resolve.
 */
#include "combat/expression/ExpressionResolve.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "util/Parse.h"

namespace expression {

namespace {

using Type = ExpressionToken::eType;

[[noreturn]] void Fail(const std::string& message) { throw ExpressionError(message); }

[[noreturn]] void TooDeep() {
    const std::string limit = std::to_string(ExpressionLimits::kMaxDepth);
    throw ExpressionLimitError("表达式解析失败，嵌套超过" + limit + "层",
                               "the formula nests deeper than " + limit + " levels");
}

// The depth of a node over two subtrees, where a leaf counts 1 and a missing operand 0. Evaluation
// recurses once per level, so this bounds its stack too. Chains count as well: "a + a + ..." leans
// to the left and gains a level per operand, so 64 operands pass and the 65th raises.
int32_t Deeper(int32_t a, int32_t b) {
    const int32_t depth = 1 + std::max(a, b);
    if (depth > ExpressionLimits::kMaxDepth) TooDeep();
    return depth;
}

// Blank by the runtime's test: any Unicode white space.
bool IsWhiteSpace(char16_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view TrimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A quoted text skips ToValue, so "12" or "true" in quotes stays a text, while an unquoted number
// token is converted.
ExpressionPtr Literal(const ExpressionToken& token) {
    if (token.Type == Type::String)
        return std::make_shared<ExpressionValue>(std::make_shared<NValueConst>(token.Value));
    auto value = std::visit([](const auto& v) { return std::make_shared<NValueConst>(v); },
                            BehaviourTreeAssists::ToValue(token.Value));
    return std::make_shared<ExpressionValue>(std::move(value));
}

ExpressionPtr MakeMatch(std::string_view op, ExpressionPtr left, ExpressionPtr right) {
    auto node = std::make_shared<ExpressionMatch>();
    node->SetOperator(op);
    node->Left = std::move(left);
    node->Right = std::move(right);
    return node;
}

// An empty text means the caller had tokens only. Otherwise the line shows the first 40 UTF-16
// units, which keeps an overlong formula out of the log.
void LogLimit(const ExpressionLimitError& e, std::string_view text) {
    if (text.empty()) {
        core::Logger::LogError("Expression::Resolve: {0}; it is not parsed.", e.reason);
        return;
    }
    core::Logger::LogError("Expression::Resolve: {0}; it is not parsed: \"{1}...\"", e.reason,
                           util::Utf16Substr(text, 0, 40));
}

}  // namespace

// A number is tried first, then the words true and false in any letter case and with blanks around
// them. Whatever is left comes back as the text itself, untrimmed.
std::variant<double, bool, std::string> BehaviourTreeAssists::ToValue(std::string_view text) {
    double number = 0;
    if (util::detail::ReadDouble(text, number)) return number;
    const auto word = TrimBlanks(text);
    if (util::EqualsIgnoreCase(word, "true")) return true;
    if (util::EqualsIgnoreCase(word, "false")) return false;
    return std::string(text);
}

ExpressionResolve::ExpressionResolve(std::vector<ExpressionToken> tokens, int32_t depth)
    : ArrayToken(std::move(tokens)), m_depth(depth) {
    // The check sits in the constructor, so too deep a nesting stops before the nested parser
    // reads a token.
    if (m_depth > ExpressionLimits::kMaxDepth) TooDeep();
}

ExpressionPtr ExpressionResolve::ResolveMatchBegin() { return Resolve().node; }

// Each branch either raises or moves Index past what it used, which is what ends the loop. A new
// branch has to do the same.
ExpressionResolve::Operand ExpressionResolve::Resolve() {
    while (const ExpressionToken* token = Current()) {
        switch (token->Type) {
            case Type::Identifier: PushOperand(ResolveIdentifier()); break;
            case Type::Operator: ResolveMatch(); break;
            case Type::Operand:
            case Type::String:
                PushOperand({Literal(*token), 1});
                Read();
                break;
            case Type::Expression:
                if (!token->Expression) Fail("语法解析失败");
                // The node is taken over as it is, not cloned, so the new tree shares it with the
                // token's owner.
                PushOperand({token->Expression, 1});
                Read();
                break;
            // Commas between arguments are consumed by Resolve_Function, so one that gets here
            // stands at the top level or in a plain group, as in "(a, b)".
            case Type::Separator: Fail("表达式解析失败，参数列表之外的逗号");
            default: Fail("语法解析失败");
        }
    }
    return GenerateSubMatch();
}

ExpressionResolve::Operand ExpressionResolve::ResolveIdentifier() {
    // A name directly followed by "(" is a call, otherwise a variable.
    if (Index + 1 < ArrayToken.size() && ArrayToken[Index + 1].IsOperator("(")) return Resolve_Function();
    Operand variable{std::make_shared<ExpressionVariable>(Current()->Value), 1};
    Read();
    return variable;
}

void ExpressionResolve::ResolveMatch() {
    const ExpressionToken& token = *Current();
    const ExpressionToken* last = Last();
    // A ")" token has the type Operator but closes an operand, so in "(a) - b" the minus is
    // binary.
    const bool afterOperator = last && last->Type == Type::Operator && last->Value != ")";
    if (token.Value == "(") {
        PushOperand(Resolve_Block());
        return;
    }
    // A sign is unary at the start or behind another operator, as in "a * -b"; "!" is unary
    // wherever it stands.
    if (((token.Value == "+" || token.Value == "-") && (!last || afterOperator)) || token.Value == "!") {
        PushOperand(Resolve_FirstOrder());
        return;
    }
    // With no operator collected yet, a stray ")" is pushed like an operator and refused in
    // GenerateSubMatch, where FindOperator does not know it.
    if (!StackOperator.empty()) {
        if (token.Value == ")") Fail("表达式解析失败,( )不匹配");
        if (afterOperator) Fail("表达式解析失败。两个操作符" + last->Value + "与" + token.Value + "之间没有操作数");
    }
    StackOperator.push_back(token);
    m_afterOperand = false;
    Read();
}

// Two operands without an operator between them are noted here and refused in GenerateSubMatch.
// Counting alone would miss some: "a b -" has two operands and one operator, just like "a - b".
void ExpressionResolve::PushOperand(Operand operand) {
    if (m_afterOperand) m_sideBySide = true;
    m_afterOperand = true;
    StackToken.push_back(std::move(operand));
}

// `open` must be the index of a "(". In "( a ( b ) )" the count goes 1, 1, 2, 2, 1, 0 and the
// answer is 5. Without a partner the result is the number of tokens, which callers test for.
std::size_t ExpressionResolve::MatchingClose(std::size_t open) const {
    std::size_t at = open;
    for (int32_t count = 0; at < ArrayToken.size(); ++at) {
        if (ArrayToken[at].IsOperator("(")) ++count;
        else if (ArrayToken[at].IsOperator(")")) --count;
        if (count == 0) break;
    }
    return at;
}

ExpressionResolve::Operand ExpressionResolve::Resolve_Block() {
    const std::size_t end = MatchingClose(Index);
    if (end >= ArrayToken.size()) Fail("表达式解析失败,( )不匹配");
    std::vector<ExpressionToken> inner(ArrayToken.begin() + static_cast<std::ptrdiff_t>(Index + 1),
                                       ArrayToken.begin() + static_cast<std::ptrdiff_t>(end));
    Index = end + 1;
    if (inner.empty()) Fail("表达式解析失败, 无效的( ), 没有任何意义");
    return SubParse(std::move(inner));
}

ExpressionResolve::Operand ExpressionResolve::Resolve_Function() {
    const std::size_t open = Index + 1;
    const std::size_t close = MatchingClose(open);
    if (close >= ArrayToken.size()) Fail("方法（ )不匹配");
    auto call = std::make_shared<ExpressionFunction>(ArrayToken[Index].Value);
    int32_t depth = 0;
    // Arguments split at the commas of this list; empty pieces are skipped.
    std::vector<ExpressionToken> piece;
    // Counts parentheses open inside the list, so that commas of inner calls stay in their piece:
    // "Max(a, Min(b, c))" has the two arguments "a" and "Min(b, c)".
    int32_t nested = 0;
    auto flush = [&] {
        if (piece.empty()) return;
        Operand argument = SubParse(std::move(piece));
        // A vector that was moved from has no specified contents, so it is cleared before it
        // collects the next argument.
        piece.clear();
        depth = std::max(depth, argument.depth);
        call->Parameter.push_back(std::move(argument.node));
    };
    for (std::size_t i = open + 1; i < close; ++i) {
        const ExpressionToken& token = ArrayToken[i];
        if (token.IsOperator("(")) ++nested;
        else if (token.IsOperator(")")) --nested;
        if (nested == 0 && token.Type == Type::Separator) {
            flush();
            continue;
        }
        piece.push_back(token);
    }
    // The last argument has no comma behind it and is still waiting in `piece`.
    flush();
    Index = close + 1;
    // A call is one level above its deepest argument; without arguments it counts 1, like a leaf.
    return {std::move(call), Deeper(depth, 0)};
}

// The operand is just the next name, call, group or single token, so a unary operator binds
// tighter than any binary one: "-a * b" is (-a) * b, and "!a == b" is (!a) == b. The left side
// stays null, which evaluates as 0 and makes "-a" the difference 0 - a.
ExpressionResolve::Operand ExpressionResolve::Resolve_FirstOrder() {
    const std::string op = Current()->Value;
    Read();
    const ExpressionToken* token = Current();
    if (!token) Fail("解析表达式异常，操作符" + op + "参数错误");
    Operand operand;
    if (token->Type == Type::Identifier) {
        operand = ResolveIdentifier();
    } else if (token->IsOperator("(")) {
        operand = Resolve_Block();
    } else {
        operand = SubParse({*token});
        Read();
    }
    return {MakeMatch(op, nullptr, std::move(operand.node)), Deeper(operand.depth, 0)};
}

// The nested parser has its own stacks and index; the shared part is the nesting count, one higher
// than here.
ExpressionResolve::Operand ExpressionResolve::SubParse(std::vector<ExpressionToken> tokens) const {
    return ExpressionResolve(std::move(tokens), m_depth + 1).Resolve();
}

ExpressionResolve::Operand ExpressionResolve::GenerateSubMatch() {
    const std::size_t operators = StackOperator.size();
    const std::size_t operands = StackToken.size();
    if (operators == 0) {
        if (operands != 1) Fail("语法解析失败");
        // A single operand needs no operator node, so redundant parentheses add no depth to the
        // tree.
        return StackToken[0];
    }
    for (const auto& op : StackOperator)
        if (!ExpressionMatch::FindOperator(op.Value)) Fail("表达式解析失败，未处理的操作符: " + op.Value);
    // Lined up from the right: operator j stands between operands j - 1 and j of `line`.
    // An operand side by side with another anywhere (not only left over at the left) has no operator.
    if (operands > operators + 1 || m_sideBySide) Fail("语法解析失败");
    if (operands < operators || (operands == operators && StackOperator[0].Value != "-"))
        Fail("操作符" + StackOperator[0].Value + " 参数不匹配");
    // From here on `line` has exactly one entry more than there are operators, which keeps line[j
    // + 1] in range below.
    std::vector<Operand> line;
    line.reserve(operators + 1);
    if (operands == operators) line.push_back({nullptr, 0});  // a trailing "a -" is 0 - a
    line.insert(line.end(), StackToken.begin(), StackToken.end());

    // Higher levels bind tighter; equal levels group from the left.
    std::vector<Operand> values{line[0]};
    // Indexes of operators still waiting for their right side. Before and after each reduce,
    // `values` holds one entry more than `pending`.
    std::vector<std::size_t> pending;
    auto reduce = [&] {
        const std::string& op = StackOperator[pending.back()].Value;
        pending.pop_back();
        // The right operand was pushed last, so it comes off first; swapping the two would turn a
        // - b into b - a.
        Operand right = std::move(values.back());
        values.pop_back();
        Operand left = std::move(values.back());
        values.pop_back();
        values.push_back({MakeMatch(op, std::move(left.node), std::move(right.node)), Deeper(left.depth, right.depth)});
    };
    for (std::size_t j = 0; j < operators; ++j) {
        const int32_t level = ExpressionOperator::GetOperatorLevel(StackOperator[j].Value);
        // In "1 + 2 * 3" the "*" (4) outranks the waiting "+" (3), so "+" waits and the product is
        // built first. The ">=" also joins equal levels at once: "a - b - c" becomes (a - b) - c,
        // where ">" would give a - (b - c).
        while (!pending.empty() && ExpressionOperator::GetOperatorLevel(StackOperator[pending.back()].Value) >= level)
            reduce();
        pending.push_back(j);
        values.push_back(line[j + 1]);
    }
    while (!pending.empty()) reduce();
    return values[0];
}

ExpressionPtr Expression::Resolve(std::string_view text) {
    std::u16string units = util::ToUtf16(text);
    // Also true for an empty text. This test knows more blanks than the lexer, so a text of U+3000
    // alone gives null instead of an invalid character error.
    if (std::all_of(units.begin(), units.end(), IsWhiteSpace)) return nullptr;
    try {
        ExpressionLexer lexer(std::move(units));
        return ExpressionResolve(lexer.GetToken()).ResolveMatchBegin();
    } catch (const ExpressionLimitError& e) {
        // `units` has been moved into the lexer by now, so the log uses the caller's text. The
        // error is then passed on unchanged; other parse errors go through without a log line.
        LogLimit(e, text);
        throw;
    }
}

// Unlike an empty text, an empty token list does not give null: it raises, because
// GenerateSubMatch finds no operand.
ExpressionPtr Expression::Resolve(std::vector<ExpressionToken> tokens) {
    try {
        return ExpressionResolve(std::move(tokens)).ResolveMatchBegin();
    } catch (const ExpressionLimitError& e) {
        LogLimit(e, {});
        throw;
    }
}

}  // namespace expression
