/*
 * Pins down how formula texts become trees and which message a malformed text raises. Accepted
 * texts mostly go through ShapeOf, which parses and prints the tree back, so one string comparison
 * checks grouping, operands and aliases together. Refused texts go through ParseError, which
 * returns the message, or an empty string when the text parses. Most tests walk a table of rows,
 * with SCOPED_TRACE naming the failing row. Nothing is evaluated here: the names and functions in
 * the formulas need no handler behind them.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/expression/ExpressionTestUtil.h"
#include "engine/log/Console.h"

namespace {

using namespace exprtest;
using namespace std::string_literals;

// One table row. What expected holds depends on the test: the printed shape for accepted texts,
// the whole error message for refused ones.
struct Case {
    std::string text;
    std::string expected;
};

TEST(ExpressionParse, GroupsByLevelAndFromTheLeft) {
    // Arithmetic groups before comparisons, and comparisons before the logical operators. Within
    // one level the left pair closes first, which holds for = too: a = b = c becomes ((a = b) =
    // c).
    const Case cases[] = {
        {"a + b * c", "(a + (b * c))"},
        {"a - b * c + d", "((a - (b * c)) + d)"},
        {"a + b * c > d", "((a + (b * c)) > d)"},
        {"a / b * c", "((a / b) * c)"},
        {"a < b && c < d", "((a < b) && (c < d))"},
        {"a || b && c", "((a || b) && c)"},  // one level: && does not bind tighter
        {"a > 1 and b < 2 or c", "(((a > 1) && (b < 2)) || c)"},
        {"x = a + b", "(x = (a + b))"},
        {"a = b = c", "((a = b) = c)"},
        {"a == b != c", "((a == b) != c)"},
        {"2 * -3", "(2 * (- 3))"},
        {"-a * b", "((- a) * b)"},  // a unary operator takes one primary
        {"!a > b", "((! a) > b)"},
        {"-(a + b) % 2", "((- (a + b)) % 2)"},
        {"a - -b", "(a - (- b))"},
        {"+a", "(+ a)"},
        {"! f(x) || y", "((! f(x)) || y)"},
        {"a -", "(- a)"},  // a trailing minus is 0 - a
        {"a - b -", "((- a) - b)"},
        {"(a)", "a"},
        {"((a + b)) * c", "((a + b) * c)"},
        {"Max(a, b) * 2", "(Max(a, b) * 2)"},
        {"f()", "f()"},
        {"f(a,,b)", "f(a, b)"},
        {"f(a,b,)", "f(a, b)"},
        {"f(g(a, b), (c), -d)", "f(g(a, b), c, (- d))"},
        {"f(')', '(', ',')", "f(')', '(', ',')"},  // quotes hold parentheses and commas
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Shape puts parentheses round each operator node and none round a lone operand. A wrong
        // grouping therefore changes the string, while redundant parentheses in the source leave
        // no trace.
        EXPECT_EQ(ShapeOf(c.text), c.expected);
    }
}

TEST(ExpressionParse, Words) {
    // Word operators match in any letter case and print as their symbols, so the tree no longer
    // shows which spelling was used. Doubling dy, or putting dy after xy, adds the equals sign.
    const Case cases[] = {
        {"a dy 1", "(a > 1)"},      {"a dydy 1", "(a >= 1)"}, {"a xy 1", "(a < 1)"},
        {"a xydy 1", "(a <= 1)"},   {"a dd 1", "(a == 1)"},   {"a AND b Or c DY d", "((a && b) || (c > d))"},
        {"hpMax", "hpMax"},          // names keep their letter case
        {"生命 * 2", "(生命 * 2)"},  // letters of any alphabet
        {"ÄÖü + 1", "(ÄÖü + 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShapeOf(c.text), c.expected);
    }
    // An alias is never a name.
    EXPECT_EQ(ParseError("or"), "操作符|| 参数不匹配");
}

TEST(ExpressionParse, Literals) {
    // Numbers print by value, so 007 comes back as 7. Shape wraps texts in single quotes whichever
    // kind the source used, and does not escape quotes inside them.
    const Case cases[] = {
        {"12.5", "12.5"},
        {"1.", "1"},
        {"007", "7"},
        {"1.2.3", "'1.2.3'"},  // more than one full stop: a text
        {"'say \"hi\"'", "'say \"hi\"'"},
        {"\"it's\"", "'it's'"},
        {"''", "''"},
        {"' a + b '", "' a + b '"},
        {"\t a\r\n+ 1 ", "(a + 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShapeOf(c.text), c.expected);
    }
    // 400 nines are close to 1e400, while the largest double is about 1.8e308.
    auto huge = Expression::Resolve(std::string(400, '9'));  // beyond a double: stays a text
    EXPECT_TRUE(std::dynamic_pointer_cast<ExpressionValue>(huge)->Value->IsText());
}

TEST(ExpressionParse, NulEndsTheTextBetweenTokens) {
    // The s suffix matters: a plain literal would be measured up to its first NUL, and the parser
    // would never receive the characters behind it.
    EXPECT_EQ(ShapeOf("a + 1\0 ) garbage ("s), "(a + 1)");
    EXPECT_EQ(ShapeOf("a\0b"s), "a");
    // Inside quotes it is a character.
    auto literal = std::dynamic_pointer_cast<ExpressionValue>(Expression::Resolve("'x\0y'"s));
    ASSERT_TRUE(literal);
    // Compared as a std::string of three characters; a C string comparison would stop after the x.
    EXPECT_EQ(literal->Value->Text(), "x\0y"s);
    EXPECT_EQ(ParseError("\0a"s), "语法解析失败");  // not blank, but no token
}

TEST(ExpressionParse, BlankTextsGiveNoTree) {
    // Blank here covers Unicode spaces, vertical tab and form feed, although several of these are
    // invalid characters between tokens, as the error table shows. The result is a null pointer
    // and not an ExpressionError, so a caller has to test for it.
    for (const std::string& text : {""s, "   "s, "\t\r\n"s, "\v\f"s, "\u00A0\u3000\u2028"s}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Expression::Resolve(text), nullptr);
    }
}

TEST(ExpressionParse, ErrorsCarryTheFixedMessages) {
    // Several rows fix how characters are split into operators. "--", "++" and "+=" are read as
    // one operator and refused as unhandled, while "- -" is two minus signs and "<<" is two
    // separate "<" with no operand between them. Others fix which message wins when a text has
    // more than one mistake.
    const Case cases[] = {
        {"hp2", "语法解析失败"},  // names are letters only: hp then 2
        {"a b", "语法解析失败"},
        {"a b + c", "语法解析失败"},  // an operand left over at the left is not dropped
        {"(a) (b)", "语法解析失败"},
        {"hp2 * ", "语法解析失败"},  // not hp * 2: the operands stand side by side
        {"a b -", "语法解析失败"},   // not a - b
        {"- - 5", "解析表达式异常，操作符-参数错误"},
        {"!!a", "解析表达式异常，操作符!参数错误"},
        {"-", "解析表达式异常，操作符-参数错误"},
        {"a * !", "解析表达式异常，操作符!参数错误"},
        {"--5", "表达式解析失败，未处理的操作符: --"},
        {"a ++ b", "表达式解析失败，未处理的操作符: ++"},
        {"a += 1", "表达式解析失败，未处理的操作符: +="},
        {"a *= 1", "表达式解析失败，未处理的操作符: *="},
        {"a & b", "表达式解析失败，未处理的操作符: &"},
        {"a | b", "表达式解析失败，未处理的操作符: |"},
        {"a ) + b", "表达式解析失败，未处理的操作符: )"},
        {"-)", "表达式解析失败，未处理的操作符: )"},
        {"a +", "操作符+ 参数不匹配"},
        {"* a", "操作符* 参数不匹配"},
        {"a = ", "操作符= 参数不匹配"},
        {"a * * b", "表达式解析失败。两个操作符*与*之间没有操作数"},
        {"a < > b", "表达式解析失败。两个操作符<与>之间没有操作数"},
        {"a << b", "表达式解析失败。两个操作符<与<之间没有操作数"},
        {"f(a", "方法（ )不匹配"},
        {"f(g(a)", "方法（ )不匹配"},
        {"()", "表达式解析失败, 无效的( ), 没有任何意义"},
        {"a * ()", "表达式解析失败, 无效的( ), 没有任何意义"},
        {"((a)", "表达式解析失败,( )不匹配"},
        {"a + b )", "表达式解析失败,( )不匹配"},
        {"f((a, b))", "表达式解析失败，参数列表之外的逗号"},
        {"a, b", "表达式解析失败，参数列表之外的逗号"},
        {"'open", "解析表达式失败。文本缺少结束的引号：'"},
        {"\"open'", "解析表达式失败。文本缺少结束的引号：\""},
        {".5", "解析表达式失败。无效的字符：."},
        {"a\vb", "解析表达式失败。无效的字符：\v"},
        {"a\fb", "解析表达式失败。无效的字符：\f"},
        {"a\u00A0b", "解析表达式失败。无效的字符：\u00A0"},
        {"a_b", "解析表达式失败。无效的字符：_"},
        {"a # 1", "解析表达式失败。无效的字符：#"},
        {"x\U0001D400", "解析表达式失败。无效的字符：\U0001D400"},  // outside the basic plane
        {"１", "解析表达式失败。无效的字符：１"},                   // digits are ASCII digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A row that starts to parse fails as well, because ParseError then returns an empty
        // string.
        EXPECT_EQ(ParseError(c.text), c.expected);
    }
}

TEST(ExpressionParse, LengthAndNestingAreBounded) {
    // The capture gathers lines over the whole test, so the counts below depend on the order of
    // the parses.
    engine::LogCapture log;
    auto sum = [](int terms) {
        std::string text = "a";
        // Alternates the operators: four terms give a*a+a*a. With 200 terms there are 100 products
        // joined by 99 additions, and since equal levels group from the left, each addition sits
        // one level deeper.
        for (int i = 1; i < terms; ++i) text += i % 2 ? "*a" : "+a";
        return text;
    };
    auto parens = [](int levels) { return std::string(levels, '(') + "a" + std::string(levels, ')'); };

    // Within the bounds.
    EXPECT_EQ(ParseError(parens(ExpressionLimits::kMaxDepth - 1)), "");
    // The quotes count towards the length: kMaxLength - 2 letters and two quotes make exactly
    // kMaxLength characters.
    EXPECT_EQ(ParseError("'" + std::string(ExpressionLimits::kMaxLength - 2, 'x') + "'"), "");
    // Has to stay ahead of the refused texts, which each log an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

    const std::string tooDeep = "表达式解析失败，嵌套超过64层";
    EXPECT_EQ(ParseError(parens(ExpressionLimits::kMaxDepth + 1)), tooDeep);
    // 2001 characters, still under the length bound, so the depth is what refuses it.
    EXPECT_EQ(ParseError(parens(1000)), tooDeep);
    EXPECT_EQ(ParseError(sum(200)), tooDeep);  // a long chain is a deep tree
    std::string unary;
    for (int i = 0; i < 100; ++i) unary += "-(";
    EXPECT_EQ(ParseError(unary + "1" + std::string(100, ')')), tooDeep);
    std::string calls;
    for (int i = 0; i < 100; ++i) calls += "f(";
    // The innermost f() has no arguments, which is allowed, and the parentheses balance; only the
    // nesting is at fault.
    EXPECT_EQ(ParseError(calls + std::string(100, ')')), tooDeep);
    // One line for each of the five refused texts above.
    EXPECT_EQ(log.Count(engine::LogType::Error, "nests deeper than 64 levels"), 5u);

    EXPECT_EQ(ParseError("'" + std::string(ExpressionLimits::kMaxLength, 'x') + "'"),
              "表达式解析失败，表达式长度超过4096");
    // This text is also too deep and unbalanced. Getting the length message shows that the length
    // is checked first.
    EXPECT_EQ(ParseError(std::string(100000, '(')), "表达式解析失败，表达式长度超过4096");
    EXPECT_EQ(log.Count(engine::LogType::Error, "longer than 4096 characters"), 2u);
    // The line shows where the text starts.
    EXPECT_EQ(log.Count(engine::LogType::Error, "longer than 4096 characters; it is not parsed: \"(((((((("), 1u);
}

TEST(ExpressionParse, ResolvesATokenArray) {
    // The last token carries a finished tree, which goes in as a single operand. Its addition
    // stays grouped under the multiplication without any parentheses token.
    std::vector<ExpressionToken> tokens = {
        {ExpressionToken::eType::Identifier, "a", nullptr},
        {ExpressionToken::eType::Operator, "*", nullptr},
        {ExpressionToken::eType::Expression, "", Expression::Resolve("b + 1")},
    };
    EXPECT_EQ(Shape(Expression::Resolve(tokens)), "(a * (b + 1))");
    // An Expression token without its tree is an error, and so is an empty array, unlike a blank
    // text, which gives null.
    tokens[2].Expression = nullptr;
    EXPECT_THROW(Expression::Resolve(tokens), ExpressionError);
    EXPECT_THROW(Expression::Resolve(std::vector<ExpressionToken>{}), ExpressionError);
}

}  // namespace
