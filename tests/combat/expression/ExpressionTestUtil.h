#pragma once
// Helpers of the formula language tests: the full shape of a tree, and the message a text fails with.
#include <string>
#include <string_view>

#include "combat/expression/DataHandler.h"
#include "combat/expression/Expression.h"
#include "combat/expression/ExpressionResolve.h"

namespace exprtest {

using namespace expression;

// Operators in parentheses with their operands ("(a + (b * c))"), calls as "f(a, b)", texts
// in quotes; a missing left operand is left out ("(- a)").
inline std::string Shape(const ExpressionPtr& e) {
    if (!e) return "_";
    if (auto m = std::dynamic_pointer_cast<ExpressionMatch>(e))
        return "(" + (m->Left ? Shape(m->Left) + " " : std::string()) + std::string(m->Operator()) + " " +
               Shape(m->Right) + ")";
    if (auto f = std::dynamic_pointer_cast<ExpressionFunction>(e)) {
        std::string text = f->Function + "(";
        for (std::size_t i = 0; i < f->Parameter.size(); ++i) text += (i ? ", " : "") + Shape(f->Parameter[i]);
        return text + ")";
    }
    if (auto v = std::dynamic_pointer_cast<ExpressionValue>(e))
        return v->Value->IsText() ? "'" + v->Value->Text() + "'" : v->Value->ToString();
    return e->ToString();
}

inline std::string ShapeOf(std::string_view text) { return Shape(Expression::Resolve(text)); }

// The message of the error the text raises when parsed, or "" when it parses.
inline std::string ParseError(std::string_view text) {
    try {
        Expression::Resolve(text);
    } catch (const ExpressionError& e) {
        return e.what();
    }
    return {};
}

inline NValuePtr Eval(std::string_view text, DataHandler& handler) {
    return Expression::Resolve(text)->GetValue(&handler);
}

inline NValuePtr Number(double v) { return std::make_shared<NValue>(v); }

}  // namespace exprtest
