#pragma once
// The parser of the formula language: tokens (ExpressionLexer.h) to a tree (Expression.h).
// Operands and binary operators are collected left to right, then grouped by precedence
// (higher level first, equal levels from the left, assignment lowest). A unary +, - or !
// takes one primary: -a * b is (-a) * b. Groups, argument lists and unary operands are
// parsed as sub-parses of their own tokens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "combat/expression/Expression.h"
#include "combat/expression/ExpressionLexer.h"

namespace expression {

struct BehaviourTreeAssists {
    // A double when the text reads as a number (invariant culture), else a boolean when it
    // reads as true or false in any letter case, else the text itself.
    static std::variant<double, bool, std::string> ToValue(std::string_view text);
};

class ExpressionResolve {
public:
    // `depth` is the nesting of this sub-parse (0 at the top).
    explicit ExpressionResolve(std::vector<ExpressionToken> tokens, int32_t depth = 0);

    // The tree of the tokens; raises ExpressionError when they do not form one.
    ExpressionPtr ResolveMatchBegin();

private:
    struct Operand {
        ExpressionPtr node;
        int32_t depth = 1;  // of the subtree
    };

    Operand Resolve();
    const ExpressionToken* Current() const { return Index < ArrayToken.size() ? &ArrayToken[Index] : nullptr; }
    const ExpressionToken* Last() const {
        return Index > 0 && Index - 1 < ArrayToken.size() ? &ArrayToken[Index - 1] : nullptr;
    }
    void Read() { ++Index; }

    // The position of the ")" that closes the "(" at `open`, or the token count when none does.
    std::size_t MatchingClose(std::size_t open) const;
    Operand ResolveIdentifier();
    void ResolveMatch();
    Operand Resolve_Block();
    Operand Resolve_Function();
    Operand Resolve_FirstOrder();
    Operand GenerateSubMatch();
    Operand SubParse(std::vector<ExpressionToken> tokens) const;
    // Collects an operand; one that follows another operand directly is remembered, so that
    // "hp2 *" (hp, 2, *) fails instead of grouping as hp * 2.
    void PushOperand(Operand operand);

    std::vector<ExpressionToken> ArrayToken;
    std::size_t Index = 0;
    std::vector<ExpressionToken> StackOperator;
    std::vector<Operand> StackToken;
    bool m_afterOperand = false;  // the last item collected was an operand
    bool m_sideBySide = false;    // two operands were collected without an operator between them
    int32_t m_depth = 0;
};

}  // namespace expression
