/*
 * Evaluates, copies and prints the nodes of a formula tree. GetValue on the root runs down through
 * Eval to the operands, and each node answers with an NValue object: literals and variables hand
 * out an existing one, arithmetic on numbers makes a new one, comparisons and logic hand out the
 * True and False constants. Names are looked up in the DataHandler, which is passed down
 * unchanged. Between evaluations a node keeps nothing but the argument buffer of a function call.
 */
#include "combat/expression/Expression.h"

#include <cmath>

#include "combat/expression/DataHandler.h"

namespace expression {

using Op = BehaviourTreeOperator;

namespace {

struct OperatorText {
    std::string_view text;
    Op op;
};

// Text to operator; "and" is the one second spelling.
constexpr OperatorText kOperatorTexts[] = {
    {">", Op::GreaterThan}, {">=", Op::GreaterEqual}, {"<", Op::LessThan},    {"<=", Op::LessEqual},
    {"==", Op::EqualEuqal}, {"!=", Op::Unequal},      {"/", Op::Division},    {"%", Op::Percent},
    {"*", Op::Multiply},    {"+", Op::Addition},      {"-", Op::Subtraction}, {"=", Op::Equal},
    {"&&", Op::And},        {"and", Op::And},         {"||", Op::Or},         {"!", Op::Revert},
};

// A missing operand reads as the number 0 (unary + and -; nodes made empty by Create).
NValuePtr Eval(const ExpressionPtr& node, DataHandler* handler) {
    return node ? node->GetValue(handler) : NValue::Zero();
}

bool Truth(const ExpressionPtr& node, DataHandler* handler) { return NValue::IsTrue(*Eval(node, handler)); }

// Both values must be of the same type; Compare checks that before it calls here. The extra NaN
// test is needed because x == y is false for two NaNs.
bool SameContents(const NValue& a, const NValue& b) {
    if (a.IsNumber()) {
        const double x = a.Number(), y = b.Number();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return a.Text() == b.Text();
}

// Anything but two numbers gives 0, so "+" does not join texts. Dividing by 0 raises nothing: 1 /
// 0 is infinity and 0 / 0 is NaN, by floating-point rules. The result is a new object, so a later
// assignment to an operand leaves it as it was.
NValuePtr Arithmetic(Op op, const NValue& left, const NValue& right) {
    if (!left.IsNumber() || !right.IsNumber()) return NValue::Zero();
    const double a = left.Number(), b = right.Number();
    double r = 0;
    switch (op) {
        case Op::Division: r = a / b; break;
        // For example -7 % 3 is -1, and a zero divisor gives NaN.
        case Op::Percent: r = std::fmod(a, b); break;  // truncated, with the sign of a
        case Op::Multiply: r = a * b; break;
        case Op::Addition: r = a + b; break;
        default: r = a - b; break;
    }
    return std::make_shared<NValue>(r);
}

ExpressionPtr CloneOf(const ExpressionPtr& node) { return node ? node->Clone() : nullptr; }

}  // namespace

// Values of different types fail both equality tests, so 1 == "1" and 1 != "1" are both false, and
// "!=" cannot be replaced by a negated "==".
bool Compare(Op op, const NValue& left, const NValue& right) {
    switch (op) {
        case Op::EqualEuqal: return left.Type() == right.Type() && SameContents(left, right);
        case Op::Unequal: return left.Type() == right.Type() && !SameContents(left, right);
        default: break;
    }
    // Orderings with NaN also come out false, by the plain double comparisons below.
    if (!left.IsNumber() || !right.IsNumber()) return false;
    const double a = left.Number(), b = right.Number();
    switch (op) {
        case Op::GreaterThan: return a > b;
        case Op::GreaterEqual: return a >= b;
        case Op::LessThan: return a < b;
        case Op::LessEqual: return a <= b;
        default: return false;
    }
}

bool Expression::IsTrue(DataHandler* handler) const { return NValue::IsTrue(*GetValue(handler)); }

void Expression::SetValue(DataHandler*, std::string_view) {}

// The node comes without operands or name: an "operator" node is NOP and evaluates to 0 until
// SetOperator is called. Any other kind raises, so the result is not null.
ExpressionPtr Expression::Create(std::string_view kind) {
    if (kind == "operator") return std::make_shared<ExpressionMatch>();
    if (kind == "function") return std::make_shared<ExpressionFunction>();
    throw ExpressionError("BehaviourTreeExpression::Create( " + std::string(kind) + " )");
}

// ---- literal

NValuePtr ExpressionValue::GetValue(DataHandler*) const { return Value ? Value : NValue::Zero(); }

// The copy gets a constant object of its own, so the two trees do not share the literal. A null
// Value turns into the constant 0, which is what GetValue reads for it anyway.
ExpressionPtr ExpressionValue::Clone() const {
    return std::make_shared<ExpressionValue>(
        std::make_shared<NValueConst>(Value ? Value->Value() : NValue::Object{0.0}));
}

std::string ExpressionValue::ToString() const { return Value ? Value->ToString() : std::string(); }

// ---- variable

NValuePtr ExpressionVariable::GetValue(DataHandler* handler) const {
    // Without a handler a variable reads as 0, while a function call raises.
    return handler ? handler->GetVariable(Variable) : NValue::Zero();
}

ExpressionPtr ExpressionVariable::Clone() const { return std::make_shared<ExpressionVariable>(Variable); }

std::string ExpressionVariable::ToString() const { return Variable; }

// ---- function call

NValuePtr ExpressionFunction::GetValue(DataHandler* handler) const {
    if (!handler) throw ExpressionError("无法调用函数" + Function);
    // The buffer is resized when the number of parameters has changed and is otherwise overwritten
    // slot by slot. It is written although GetValue is const, so one node serves one call at a
    // time. The last arguments stay referenced until the next call.
    if (ParameterValue.size() != Parameter.size()) ParameterValue.assign(Parameter.size(), nullptr);
    for (std::size_t i = 0; i < Parameter.size(); ++i) ParameterValue[i] = Eval(Parameter[i], handler);
    return handler->Method(Function, ParameterValue);
}

// The argument buffer is left out; the copy sizes its own on its first call. Null parameters stay
// null, which keeps the positions of the others.
ExpressionPtr ExpressionFunction::Clone() const {
    auto copy = std::make_shared<ExpressionFunction>(Function);
    copy->Parameter.reserve(Parameter.size());
    for (const auto& p : Parameter) copy->Parameter.push_back(CloneOf(p));
    return copy;
}

std::string ExpressionFunction::ToString() const {
    std::string text = Function + "(";
    for (const auto& p : Parameter) {
        if (p) text += p->ToString();
        text += ',';
    }
    text += ')';
    // Each argument was written with a comma behind it, so "Max(a,2,)" becomes "Max(a,2)" here.
    for (auto at = text.find(",)"); at != std::string::npos; at = text.find(",)", at)) text.erase(at, 1);
    return text;
}

// ---- operator

NValuePtr ExpressionMatch::GetValue(DataHandler* handler) const {
    switch (operatorValue) {
        case Op::NOP: return NValue::Zero();
        case Op::GreaterThan:
        case Op::GreaterEqual:
        case Op::LessThan:
        case Op::LessEqual:
        case Op::EqualEuqal:
        case Op::Unequal: {
            const NValuePtr left = Eval(Left, handler);
            const NValuePtr right = Eval(Right, handler);
            return Compare(operatorValue, *left, *right) ? NValue::True() : NValue::False();
        }
        case Op::Division:
        case Op::Percent:
        case Op::Multiply:
        case Op::Addition:
        case Op::Subtraction: {
            const NValuePtr left = Eval(Left, handler);
            const NValuePtr right = Eval(Right, handler);
            return Arithmetic(operatorValue, *left, *right);
        }
        // Assignment evaluates the right side first, then writes into the very object the left
        // side returned. For a stored variable that is the handler's own object, so whoever else
        // holds it sees the change. The result is True, not the assigned value.
        case Op::Equal: {
            const NValuePtr right = Eval(Right, handler);
            const NValuePtr left = Eval(Left, handler);
            left->SetValue(right->Value());
            return NValue::True();
        }
        // The right operand is skipped when the left one decides, so an assignment or method call
        // in it does not run. The result is a truth constant, not one of the operands.
        case Op::And: return Truth(Left, handler) && Truth(Right, handler) ? NValue::True() : NValue::False();
        case Op::Or: return Truth(Left, handler) || Truth(Right, handler) ? NValue::True() : NValue::False();
        // Not reads the right operand; a left one would be ignored.
        case Op::Revert: return Truth(Right, handler) ? NValue::False() : NValue::True();
    }
    return NValue::Zero();
}

ExpressionPtr ExpressionMatch::Clone() const {
    return std::make_shared<ExpressionMatch>(operatorValue, CloneOf(Left), CloneOf(Right));
}

// Operands appear as blanks: "__ + __" with a left operand, "! __" without one.
std::string ExpressionMatch::ToString() const {
    std::string text = Left ? "__ " : "";
    text += Operator();
    text += " __";
    return text;
}

// The first table entry for an operator wins, so And prints as "&&" because that row stands before
// "and".
std::string_view ExpressionMatch::Operator() const {
    if (operatorValue == Op::NOP) return {};
    for (const auto& entry : kOperatorTexts)
        if (entry.op == operatorValue) return entry.text;
    return {};
}

// An unknown text raises before the assignment, so the node keeps its earlier operator.
void ExpressionMatch::SetOperator(std::string_view text) {
    auto op = FindOperator(text);
    if (!op) throw ExpressionError("表达式解析失败，未处理的操作符: " + std::string(text));
    operatorValue = *op;
}

// The match is exact. Texts such as "&" or "+=", which the lexer does produce, are not in the
// table, and the parser uses that to refuse them.
std::optional<Op> ExpressionMatch::FindOperator(std::string_view text) {
    for (const auto& entry : kOperatorTexts)
        if (entry.text == text) return entry.op;
    return std::nullopt;
}

}  // namespace expression
