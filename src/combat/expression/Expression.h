#pragma once
// The tree of a parsed formula and its evaluation. A tree is built once per text by
// Expression::Resolve (ExpressionResolve.h), kept by its owner and evaluated any number of
// times against the owner's DataHandler. Evaluation raises ExpressionError on failure.
//
//   auto tree = Expression::Resolve("Max(a, 2) * 3");   // null for a blank text
//   DataHandler handler;
//   handler.SetVariable("a", std::make_shared<NValue>(5));
//   double v = tree->GetValue(&handler)->To<double>();   // 15
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/expression/NValue.h"
#include "core/EnumNames.h"

namespace expression {

class DataHandler;
struct ExpressionToken;

// clang-format off
#define BehaviourTreeOperator_LIST(X)                                                                             \
    X(NOP, 0) X(GreaterThan, 1) X(GreaterEqual, 2) X(LessThan, 3) X(LessEqual, 4) X(EqualEuqal, 5) X(Unequal, 6) \
    X(Division, 7) X(Percent, 8) X(Multiply, 9) X(Addition, 10) X(Subtraction, 11) X(Equal, 12) X(And, 13)        \
    X(Or, 14) X(Revert, 15)
// clang-format on
CORE_ENUM(BehaviourTreeOperator, int32_t, BehaviourTreeOperator_LIST)

// The comparisons of the language: == and != need the same kind (a number and a text are
// neither equal nor unequal; NaN equals NaN); the orderings need two numbers. Any other
// operator gives false.
bool Compare(BehaviourTreeOperator op, const NValue& left, const NValue& right);

class Expression;
using ExpressionPtr = std::shared_ptr<Expression>;

class Expression {
public:
    virtual ~Expression() = default;

    // The truth of GetValue (NValue::IsTrue).
    bool IsTrue(DataHandler* handler) const;
    virtual NValuePtr GetValue(DataHandler* handler) const = 0;
    // Does nothing; kept for the node interface.
    virtual void SetValue(DataHandler* handler, std::string_view text);
    virtual ExpressionPtr Clone() const = 0;
    // Diagnostics only.
    virtual std::string ToString() const = 0;

    // The tree of a formula text; null when the text is empty or only white space. Raises
    // ExpressionError with the parser's message when the text does not parse.
    static ExpressionPtr Resolve(std::string_view text);
    static ExpressionPtr Resolve(std::vector<ExpressionToken> tokens);
    // An empty node by kind name: "operator" or "function".
    static ExpressionPtr Create(std::string_view kind);
};

// A literal. Its value is the literal's own object; a literal cannot be assigned, so a
// shared tree never changes under its users.
class ExpressionValue final : public Expression {
public:
    explicit ExpressionValue(NValuePtr value) : Value(std::move(value)) {}
    NValuePtr GetValue(DataHandler* handler) const override;
    ExpressionPtr Clone() const override;
    std::string ToString() const override;

    NValuePtr Value;
};

// A variable: the handler's object stored under the name.
class ExpressionVariable final : public Expression {
public:
    explicit ExpressionVariable(std::string name) : Variable(std::move(name)) {}
    NValuePtr GetValue(DataHandler* handler) const override;
    ExpressionPtr Clone() const override;
    std::string ToString() const override;

    std::string Variable;
};

// A call of a host method; the arguments are evaluated first to last into ParameterValue,
// which the node reuses from call to call.
class ExpressionFunction final : public Expression {
public:
    ExpressionFunction() = default;
    explicit ExpressionFunction(std::string name) : Function(std::move(name)) {}
    NValuePtr GetValue(DataHandler* handler) const override;
    ExpressionPtr Clone() const override;
    std::string ToString() const override;

    std::string Function;
    std::vector<ExpressionPtr> Parameter;
    mutable std::vector<NValuePtr> ParameterValue;
};

// An operator on one or two operands (Left is missing for unary +, - and !).
class ExpressionMatch final : public Expression {
public:
    ExpressionMatch() = default;
    ExpressionMatch(BehaviourTreeOperator op, ExpressionPtr left, ExpressionPtr right)
        : Left(std::move(left)), Right(std::move(right)), operatorValue(op) {}
    NValuePtr GetValue(DataHandler* handler) const override;
    ExpressionPtr Clone() const override;
    std::string ToString() const override;

    // The canonical text of the operator ("" for NOP).
    std::string_view Operator() const;
    // Sets the operator from its text (">", "&&", "and", ...); any other text raises
    // "表达式解析失败，未处理的操作符: " with the text.
    void SetOperator(std::string_view text);
    // The operator of a text, or none.
    static std::optional<BehaviourTreeOperator> FindOperator(std::string_view text);

    ExpressionPtr Left;
    ExpressionPtr Right;
    BehaviourTreeOperator operatorValue = BehaviourTreeOperator::NOP;
};

}  // namespace expression
