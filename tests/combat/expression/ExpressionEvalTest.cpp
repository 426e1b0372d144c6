/*
 * Checks the expression language from its values up to whole trees: conversion and assignment of
 * values, operators, truth, functions, variables, cloning and text forms. Most tests parse a text,
 * evaluate it against a handler holding variables and methods, and inspect the returned value.
 * Results are shared pointers, so many expectations compare object identity: a shared constant,
 * the stored variable itself or the winning argument. Identity matters because assignment writes
 * into the object its left side yields, and constants refuse the write.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat/buff/BuffInfo.h"
#include "combat/expression/ExpressionTestUtil.h"

namespace {

using namespace exprtest;
using BuffVariable = combat::BuffInfo::ExpressionVariable;

// Returns the message of an ExpressionError, or an empty string when nothing is thrown, so
// comparing with a non-empty message also fails if the call succeeds. Other exception types pass
// through to gtest.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const ExpressionError& e) {
        return e.what();
    }
    return {};
}

TEST(NValue, HostValuesBecomeNumbersOrTexts) {
    EXPECT_EQ(NValue(true).Value(), NValue::Object{1.0});
    EXPECT_EQ(NValue(false).Value(), NValue::Object{0.0});
    EXPECT_EQ(NValue(-7).Value(), NValue::Object{-7.0});
    // The largest 64-bit value has no exact double and rounds up to 2 to the power 64.
    EXPECT_EQ(NValue(UINT64_MAX).Value(), NValue::Object{18446744073709551616.0});
    // Widening the float directly would give about 0.10000000149 instead of 0.1.
    EXPECT_EQ(NValue(0.1f).Value(), NValue::Object{0.1});  // through the float's own text
    // A numeric-looking text stays a text; no parsing happens on construction.
    EXPECT_EQ(NValue("1").Type(), NValue::Kind::Text);
    EXPECT_EQ(NValue().Value(), NValue::Object{0.0});

    NValue v(std::string("x"));
    // Set can change the kind as well as the content: the text becomes a number.
    v.Set(3u);
    EXPECT_EQ(v.Value(), NValue::Object{3.0});
    auto copy = v.Clone();
    copy->Set(4);
    EXPECT_EQ(v.Number(), 3);  // a clone is a value of its own, and assignable
}

TEST(NValue, ConstantsAreDistinctAndRefuseAssignment) {
    // These compare pointers, so the constants are separate objects, while Compare looks at
    // content and finds both equal to 1.
    EXPECT_NE(NValue::True(), NValue::One());
    EXPECT_NE(NValue::False(), NValue::Zero());
    EXPECT_TRUE(Compare(BehaviourTreeOperator::EqualEuqal, *NValue::True(), *NValue::One()));
    // The message ends with the text of the refused constant, which is why True reports 1.
    EXPECT_EQ(ErrorOf([] { NValue::Zero()->Set(5); }), "不能对const的值进行赋值：0");
    EXPECT_EQ(ErrorOf([] { NValue::True()->SetValue(std::string("a")); }), "不能对const的值进行赋值：1");
    EXPECT_EQ(NValue::Zero()->Number(), 0);
    auto clone = NValue::One()->Clone();
    clone->Set(2);  // clones of constants are plain values
    EXPECT_EQ(clone->Number(), 2);
}

TEST(NValue, ConvertsToHostTypes) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The value just below 0.5 would
    // wrongly become 1 if rounding added 0.5 first. The range applies after rounding, so
    // -2147483648.5 still fits while 2147483647.5, checked below, rounds to one too many.
    const std::pair<double, int32_t> rounding[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.49999999999999994, 0},
        {2147483647.4, INT32_MAX},
        {-2147483648.5, INT32_MIN},
        {-0.0, 0},
    };
    for (auto [in, out] : rounding) {
        SCOPED_TRACE(in);
        EXPECT_EQ(NValue(in).To<int32_t>(), out);
    }
    const char* overflow = "Value was either too large or too small for an Int32.";
    const char* format = "Input string was not in a correct format.";
    EXPECT_EQ(ErrorOf([] { NValue(2147483647.5).To<int32_t>(); }), overflow);
    EXPECT_EQ(ErrorOf([] { NValue(-2147483649.0).To<int32_t>(); }), overflow);
    EXPECT_EQ(ErrorOf([] { NValue(std::nan("")).To<int32_t>(); }), overflow);
    // Texts are read as whole numbers: surrounding spaces are accepted, a fraction is a format
    // error rather than being rounded, and well-formed digits beyond the range are an overflow.
    EXPECT_EQ(NValue(" -42 ").To<int32_t>(), -42);
    EXPECT_EQ(ErrorOf([] { NValue("4.2").To<int32_t>(); }), format);
    EXPECT_EQ(ErrorOf([] { NValue("9999999999").To<int32_t>(); }), overflow);
    EXPECT_EQ(ErrorOf([] { NValue("").To<int32_t>(); }), format);

    EXPECT_EQ(NValue("1.5").To<double>(), 1.5);
    EXPECT_EQ(ErrorOf([] { NValue("abc").To<double>(); }), format);
    EXPECT_EQ(NValue(0.25).To<std::string>(), "0.25");
    EXPECT_EQ(NValue("t").To<std::string>(), "t");
}

TEST(ExpressionEval, OperatorsOnNumbersAndTexts) {
    DataHandler handler;
    struct Row {
        const char* text;
        NValuePtr same;     // the shared constant expected, or null
        double number = 0;  // else the number expected
    };
    // The chained rows pin left grouping: 7 - 2 - 1 is 4, where right grouping would give 6, and 8
    // / 4 / 2 is 1, not 4. A remainder takes the sign of the left operand, so 5 % -3 is 2.
    // Division by zero yields an infinity instead of an error.
    const Row rows[] = {
        {"1 + 'a'", NValue::Zero()},  // no text arithmetic, no concatenation
        {"'a' - 'a'", NValue::Zero()},
        {"1.2.3 + 1", NValue::Zero()},
        {"-'a'", NValue::Zero()},
        {"'a' == 'a'", NValue::True()},
        {"'A' == 'a'", NValue::False()},
        {"'a' != 'b'", NValue::True()},
        {"1 == '1'", NValue::False()},  // a number and a text are neither equal...
        {"1 != '1'", NValue::False()},  // ...nor unequal
        {"'b' > 'a'", NValue::False()},
        {"3 >= 3", NValue::True()},
        {"0 / 0 == 0 / 0", NValue::True()},  // NaN equals NaN
        {"0 / 0 != 0 / 0", NValue::False()},
        {"0 / 0 >= 0 / 0", NValue::False()},
        {"1 > 0 == 1", NValue::True()},
        {"5 % 3", nullptr, 2},
        {"-5 % 3", nullptr, -2},
        {"5.5 % 2", nullptr, 1.5},
        {"5 % -3", nullptr, 2},
        {"2 * -3", nullptr, -6},
        {"-5", nullptr, -5},
        {"+5", nullptr, 5},
        {"7 - 2 - 1", nullptr, 4},
        {"8 / 4 / 2", nullptr, 1},
        {"0.1 + 0.2", nullptr, 0.30000000000000004},
        {"1 / 0", nullptr, std::numeric_limits<double>::infinity()},
        {"-1 / 0", nullptr, -std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const NValuePtr v = Eval(row.text, handler);
        if (row.same) {
            // Compares pointers: the operator must return the shared constant itself, not an equal
            // number.
            EXPECT_EQ(v, row.same);
        } else {
            ASSERT_TRUE(v->IsNumber());
            EXPECT_EQ(v->Number(), row.number);
        }
    }
    // Kept out of the table because NaN fails an equality check even against itself.
    EXPECT_TRUE(std::isnan(Eval("5 % 0", handler)->Number()));
}

TEST(ExpressionEval, Truth) {
    DataHandler handler;
    // A number is true unless it is zero of either sign, and a text is false whatever it says, so
    // '1' is false and !'a' is true. A missing variable reads as 0.
    const std::pair<const char*, bool> rows[] = {
        {"'1'", false},   {"''", false},     {"0", false},    {"missing", false}, {"0 * -1", false},  // -0
        {"0.5", true},    {"-1", true},      {"0 / 0", true},                                         // NaN is true
        {"1 / 0", true},  {"!0", true},      {"!'a'", true},  {"!2", false},      {"1 && 'a'", false},
        {"0 || 2", true}, {"0 || 0", false},
    };
    for (auto [text, truth] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Expression::Resolve(text)->IsTrue(&handler), truth);
    }
}

TEST(ExpressionEval, EvaluationOrderAndShortCircuit) {
    DataHandler handler;
    std::vector<double> calls;
    auto x = Number(0);
    handler.SetVariable("x", x);
    handler.AttachMethod("rec", [&](const std::vector<NValuePtr>& a) {
        calls.push_back(a.at(0)->Number());
        return a.at(0);
    });
    // Returns the stored object itself rather than a copy, so an assignment to the call's result
    // reaches x.
    handler.AttachMethod("varX", [&](const std::vector<NValuePtr>& a) {
        calls.push_back(a.at(0)->Number());
        return x;
    });

    // Operands are evaluated left to right, although the multiplication is applied before the
    // addition.
    Eval("rec(1) + rec(2) * rec(3)", handler);
    EXPECT_EQ(calls, (std::vector<double>{1, 2, 3}));
    calls.clear();
    EXPECT_EQ(Eval("varX(1) = rec(2)", handler), NValue::True());  // the right side first
    EXPECT_EQ(calls, (std::vector<double>{2, 1}));
    EXPECT_EQ(x->Number(), 2);
    calls.clear();

    // The right side is skipped once the left decides: rec(1) and rec(3) leave no entry, while
    // rec(0) || rec(4) has to run both, giving 0, 2, 0, 4.
    EXPECT_FALSE(Expression::Resolve("rec(0) && rec(1)")->IsTrue(&handler));
    EXPECT_TRUE(Expression::Resolve("rec(2) || rec(3)")->IsTrue(&handler));
    EXPECT_TRUE(Expression::Resolve("rec(0) || rec(4)")->IsTrue(&handler));
    EXPECT_EQ(calls, (std::vector<double>{0, 2, 0, 4}));
}

TEST(ExpressionEval, AssignmentWritesStoredVariablesOnly) {
    DataHandler handler;
    auto x = Number(1);
    handler.SetVariable("x", x);
    auto tree = Expression::Resolve("x = x + 5");
    EXPECT_EQ(tree->GetValue(&handler), NValue::True());
    EXPECT_EQ(handler.GetVariable("x"), x);  // the same object, changed in place
    // The right side reads the old value, 1 + 5 = 6, before the write. Holders of the pointer see
    // the change, since the object isn't replaced.
    EXPECT_EQ(x->Number(), 6);
    EXPECT_EQ(Eval("x = 'text'", handler), NValue::True());
    EXPECT_EQ(x->Text(), "text");
    EXPECT_EQ(Eval("(1 + 1) = 3", handler), NValue::True());  // a fresh result takes it harmlessly

    const char* constant = "不能对const的值进行赋值：";
    EXPECT_EQ(ErrorOf([&] { Eval("y = 5", handler); }), std::string(constant) + "0");  // not stored: Zero
    // A comparison yields the shared True, so writing to it is refused and the message shows 1.
    EXPECT_EQ(ErrorOf([&] { Eval("(1 > 0) = 5", handler); }), std::string(constant) + "1");
    // The failed assignment to y must not have created the variable.
    EXPECT_EQ(handler.TableVariable().count("y"), 0u);

    // Literals belong to a tree that every buff of a row shares: they stay as written.
    auto literal = Expression::Resolve("3 = x");
    EXPECT_EQ(ErrorOf([&] { literal->GetValue(&handler); }), std::string(constant) + "3");
    // Max returns the winning argument object, here the literal 2, which is constant like other
    // literals.
    EXPECT_EQ(ErrorOf([&] { Eval("Max(1, 2) = 5", handler); }), std::string(constant) + "2");
    EXPECT_EQ(ErrorOf([&] { literal->Clone()->GetValue(&handler); }), std::string(constant) + "3");
}

TEST(ExpressionEval, MaxAndMin) {
    DataHandler handler;
    auto a = Number(2), b = Number(2);
    handler.SetVariable("a", a);
    handler.SetVariable("b", b);
    EXPECT_EQ(Eval("Max()", handler), NValue::Zero());
    EXPECT_EQ(Eval("Max(1, 3, 2)", handler)->Number(), 3);
    // An argument replaces the held one only if it compares as better. Comparisons with NaN are
    // false, so -1 survives both 0 / 0 and 2.
    EXPECT_EQ(Eval("Min(4, -1, 0 / 0, 2)", handler)->Number(), -1);
    EXPECT_EQ(Eval("Max('a', 5)", handler)->Text(), "a");  // a text held first stays
    // A number and a text have no order, so the later text can't displace 5.
    EXPECT_EQ(Eval("Max(5, 'a')", handler)->Number(), 5);
    EXPECT_EQ(Eval("Min(a, b)", handler), a);  // ties keep the earlier argument object
    EXPECT_EQ(Eval("Max(b, a)", handler), b);
    EXPECT_EQ(CommonMath::Max({}), NValue::Zero());
}

TEST(ExpressionEval, HandlerMethods) {
    DataHandler handler;
    EXPECT_EQ(Eval("Unknown(1) && 1", handler), NValue::True());  // an unknown method passes
    EXPECT_EQ(Eval("Unknown()", handler), NValue::True());

    // Max is already present on a new handler, so this attachment is ignored and the built-in
    // still answers 2.
    handler.AttachMethod("Max", [](const std::vector<NValuePtr>&) { return Number(-1); });
    EXPECT_EQ(Eval("Max(1, 2)", handler)->Number(), 2);  // the first method of a name stays
    handler.AttachMethod("max", [](const std::vector<NValuePtr>&) { return Number(-1); });
    EXPECT_EQ(Eval("max(1, 2)", handler)->Number(), -1);  // names match with their letter case

    // Clearing also removes the built-in functions. Max then counts as an unknown method and
    // yields True until the common functions are attached again.
    handler.Clear();
    EXPECT_EQ(Eval("Max(1, 2)", handler), NValue::True());
    CommonMath::AttachCommonMath(handler);
    EXPECT_EQ(Eval("Max(1, 2)", handler)->Number(), 2);

    // A method that empties its handler's methods while it runs still finishes.
    handler.AttachMethod("reset", [&](const std::vector<NValuePtr>&) {
        handler.ClearMethod();
        return Number(7);
    });
    EXPECT_EQ(Eval("reset()", handler)->Number(), 7);
    // The method is gone after its own first call, so the second one takes the unknown-method
    // path.
    EXPECT_EQ(Eval("reset()", handler), NValue::True());
}

TEST(ExpressionEval, FunctionNodesReuseTheirArgumentArray) {
    DataHandler handler;
    const std::vector<NValuePtr>* seen = nullptr;
    int calls = 0;
    handler.AttachMethod("f", [&](const std::vector<NValuePtr>& a) {
        if (seen) {
            // The same address on the second call shows that the node refills one array. A method
            // that keeps a reference to its arguments would see them change at the next
            // evaluation.
            EXPECT_EQ(&a, seen);
        }
        seen = &a;
        ++calls;
        return a[0];
    });
    auto x = Number(1);
    handler.SetVariable("x", x);
    auto tree = Expression::Resolve("f(x + 1)");
    EXPECT_EQ(tree->GetValue(&handler)->Number(), 2);
    // The reused array must still be filled anew: x + 1 goes from 2 to 6.
    x->Set(5);
    EXPECT_EQ(tree->GetValue(&handler)->Number(), 6);
    EXPECT_EQ(calls, 2);

    auto clone = tree->Clone();
    EXPECT_TRUE(std::dynamic_pointer_cast<ExpressionFunction>(clone)->ParameterValue.empty());
    // The clone has an array of its own, so the remembered address no longer applies.
    seen = nullptr;
    EXPECT_EQ(clone->GetValue(&handler)->Number(), 6);
}

TEST(ExpressionEval, WithoutHandler) {
    // A function call needs a handler and fails without one, whereas the missing variable below
    // simply reads as 0, giving 0 + 2.
    EXPECT_EQ(ErrorOf([] { Expression::Resolve("1 + Max(1)")->GetValue(nullptr); }), "无法调用函数Max");
    EXPECT_EQ(Expression::Resolve("missing + 2")->GetValue(nullptr)->Number(), 2);
}

TEST(ExpressionEval, VariableScopePutsLevelConstantsInForOneEvaluation) {
    DataHandler handler;
    handler.SetVariable("a", Number(10));
    const std::vector<BuffVariable> variables = {{"a", 1, 2, ""}, {"b", 1, 3, "3%"}};
    auto tree = Expression::Resolve("a * b");
    {
        VariableScope scope(&handler, variables);
        // The scope's a = 2 hides the handler's 10 while it lives: 2 x 3 = 6, not 30.
        EXPECT_EQ(tree->GetValue(&handler)->Number(), 6);
    }
    EXPECT_EQ(handler.GetVariable("a"), NValue::Zero());  // removed, not restored
    EXPECT_EQ(handler.GetVariable("b"), NValue::Zero());

    // Withdrawn when the evaluation fails too.
    try {
        VariableScope scope(&handler, variables);
        // c isn't stored, so it resolves to the constant Zero and the assignment throws. Unwinding
        // destroys the scope before the handler is checked.
        Expression::Resolve("c = a")->GetValue(&handler);
        ADD_FAILURE();
    } catch (const ExpressionError&) {
    }
    EXPECT_TRUE(handler.TableVariable().empty());

    // An empty optional puts in no variables, and repeated disposal must have no further effect.
    VariableScope none(&handler, std::optional<std::vector<BuffVariable>>{});
    none.Dispose();
    none.Dispose();
    EXPECT_TRUE(handler.TableVariable().empty());
}

TEST(Expression, TextFormsCloneAndCreate) {
    // Operators print a placeholder for each operand, while functions print their arguments. Texts
    // lose their quotes, so 'x,)' ends up as x,) and the form can't be relied on to parse back.
    // Word operators print as symbols.
    const std::pair<const char*, const char*> forms[] = {
        {"a + b", "__ + __"},
        {"-a", "- __"},
        {"Max(a, b)", "Max(a,b)"},
        {"f()", "f()"},
        {"f(g(a), 'x,)')", "f(g(a),x))"},
        {"2.5", "2.5"},
        {"'t'", "t"},
        {"a and b", "__ && __"},
        {"x", "x"},
    };
    for (auto [text, form] : forms) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Expression::Resolve(text)->ToString(), form);
    }

    auto tree = Expression::Resolve("Max(a, -2) * (b >= 1 || !c) = 'q'");
    EXPECT_EQ(Shape(tree->Clone()), Shape(tree));
    auto literal = Expression::Resolve("5");
    // A cloned literal holds its own value object, not a shared pointer to the first one's.
    EXPECT_NE(std::dynamic_pointer_cast<ExpressionValue>(literal->Clone())->Value,
              std::dynamic_pointer_cast<ExpressionValue>(literal)->Value);

    auto match = std::dynamic_pointer_cast<ExpressionMatch>(Expression::Create("operator"));
    ASSERT_TRUE(match);
    DataHandler handler;
    // A blank operator node evaluates to Zero instead of failing. Once it is given an operator,
    // missing operands make the logical "and" False.
    EXPECT_EQ(match->GetValue(&handler), NValue::Zero());
    EXPECT_EQ(match->Operator(), "");
    match->SetOperator("and");
    EXPECT_EQ(match->Operator(), "&&");
    EXPECT_EQ(match->GetValue(&handler), NValue::False());
    for (const char* bad : {"", "&", "|", "+=", ")", "dy"})
        EXPECT_EQ(ErrorOf([&] { match->SetOperator(bad); }), std::string("表达式解析失败，未处理的操作符: ") + bad);
    auto function = std::dynamic_pointer_cast<ExpressionFunction>(Expression::Create("function"));
    ASSERT_TRUE(function);
    EXPECT_EQ(function->Function, "");
    EXPECT_EQ(ErrorOf([] { Expression::Create("x"); }), "BehaviourTreeExpression::Create( x )");
}

TEST(Expression, ToValueReadsNumbersThenBooleans) {
    using V = std::variant<double, bool, std::string>;
    EXPECT_EQ(BehaviourTreeAssists::ToValue("12.5"), V(12.5));
    EXPECT_EQ(BehaviourTreeAssists::ToValue("TRUE"), V(true));
    EXPECT_EQ(BehaviourTreeAssists::ToValue("false"), V(false));
    EXPECT_EQ(BehaviourTreeAssists::ToValue("1.2.3"), V(std::string("1.2.3")));
    // Four hundred nines exceed the range of a double, so the digits stay a text instead of
    // becoming infinity.
    EXPECT_EQ(BehaviourTreeAssists::ToValue(std::string(400, '9')), V(std::string(400, '9')));
}

}  // namespace
