/*
 * Checks how Util turns text into numbers, flags, characters, enums and lists, including text it
 * cannot read. Unreadable text is expected to give a zero or default value, so a result of 0 alone
 * does not tell a bad text from a real zero. Tests that care about the difference make a
 * LogCapture and count the logged lines. A capture sees only what is logged after it is made, so
 * its place among the checks matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "combat/view/CameraBlend.h"
#include "util/Util.h"

using util::Util;

namespace {

// Both is 3, the bits of Light (1) and Dark (2) together, so a comma list of those two names can
// be checked against a named member.
#define Shade_LIST(X) X(None, 0) X(Light, 1) X(Dark, 2) X(Both, 3)
// The underlying type sets which numbers can be held: 99 and -3 fit an int32_t Shade, while 256
// and -1 do not fit the uint8_t Small.
CORE_ENUM(Shade, int32_t, Shade_LIST)
#define Small_LIST(X) X(Zero, 0) X(One, 1)
CORE_ENUM(Small, uint8_t, Small_LIST)

struct Unsupported {
    int x = 0;
};

// A hex mark gives a bit pattern, so "#FFFFFFFF" is -1, but "#100000000" needs 33 bits and gives
// 0. A minus may stand before or after the digits, not both. A decimal form reads only if its
// value is whole: "1.5e1" is 15, while "15e-1" is 1.5 and gives 0 rather than 1.
TEST(Parse, IntegersDecimalAndHex) {
    const std::pair<const char*, int> cases[] = {
        {"#1F", 31},       {"0x1f", 31},
        {"0X1F", 31},      {"#0x1F", 31},
        {"#FFFFFFFF", -1}, {" 42 ", 42},
        {"1e3", 1000},     {"1.0", 1},
        {"1.5", 0},        {"5-", -5},
        {"-5", -5},        {"+5", 5},
        {"abc", 0},        {"", 0},
        {"1,000", 1000},   {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", INT32_MIN},
        {"#100000000", 0}, {"#000000FF", 255},
        {"- 5", 0},        {"-5-", 0},
        {".", 0},          {"1e", 0},
        {"0x", 0},         {"12abc", 0},
        {"1.5e1", 15},     {"15e-1", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Util::Parse<int>(text), expected) << text;
}

// A decimal value outside the type gives 0 and is not wrapped. "-1" shows this best for uint8_t:
// wrapping would give 255, whereas 256 wraps to 0 anyway. Hex fills the type's own width, so "#FF"
// is -1 in int8_t.
TEST(Parse, WidthsAndBitPatterns) {
    EXPECT_EQ(Util::Parse<uint8_t>("256"), 0);
    EXPECT_EQ(Util::Parse<uint8_t>("-1"), 0);
    EXPECT_EQ(Util::Parse<uint8_t>("#100"), 0);
    EXPECT_EQ(Util::Parse<uint8_t>("255"), 255);
    EXPECT_EQ(Util::Parse<int8_t>("#FF"), -1);
    EXPECT_EQ(Util::Parse<int16_t>("#8000"), INT16_MIN);
    EXPECT_EQ(Util::Parse<uint32_t>("#FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(Util::Parse<int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Util::Parse<uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(Util::Parse<uint64_t>("18446744073709551616"), 0u);
    // A minus sign is no error for an unsigned type as long as the value is zero.
    EXPECT_EQ(Util::Parse<uint64_t>("-0"), 0u);
    EXPECT_EQ(Util::Parse<Shade>("2"), Shade::Dark);
    // A number need not belong to a member; 9 is kept as it is.
    EXPECT_EQ(Util::Parse<Shade>("#9"), static_cast<Shade>(9));
}

TEST(Parse, FloatingPoint) {
    // The comma is a grouping mark that is dropped, not a decimal point, so "1,5" is fifteen.
    EXPECT_DOUBLE_EQ(Util::Parse<double>("1,5"), 15.0);
    EXPECT_DOUBLE_EQ(Util::Parse<double>("1.5e2"), 150.0);
    EXPECT_DOUBLE_EQ(Util::Parse<double>(" -0.25 "), -0.25);
    EXPECT_DOUBLE_EQ(Util::Parse<double>("2.5-"), -2.5);
    EXPECT_DOUBLE_EQ(Util::Parse<double>(".5"), 0.5);
    EXPECT_DOUBLE_EQ(Util::Parse<double>("x"), 0.0);
    // Overflow gives 0, not infinity.
    EXPECT_DOUBLE_EQ(Util::Parse<double>("1e999"), 0.0);
    EXPECT_DOUBLE_EQ(Util::Parse<double>("1e-999"), 0.0);
    EXPECT_FLOAT_EQ(Util::Parse<float>("0.1"), 0.1f);
    // The range is that of the target type: 1e39 fits a double but is above the largest float,
    // about 3.4e38.
    EXPECT_FLOAT_EQ(Util::Parse<float>("1e39"), 0.0f);
    // A hex mark on a floating-point text does not read; it gives 0 instead of failing the caller.
    LogCapture log;
    EXPECT_DOUBLE_EQ(Util::Parse<double>("#1F"), 0.0);
    EXPECT_DOUBLE_EQ(Util::Parse<double>("0x10"), 0.0);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Parse, FloatingPointBitsAtTheEdgesOfThePlainForm) {
    // Plain texts and their neighbours in the full number style read to the same bits.
    const std::pair<const char*, double> cases[] = {{"0.1", 0.1},
                                                    {"+0.1", 0.1},
                                                    {"0.1 ", 0.1},
                                                    {"5.", 5.0},
                                                    {"-.5", -0.5},
                                                    {"1E+2", 100.0},
                                                    {"1e", 0.0},
                                                    {"-", 0.0},
                                                    {".", 0.0},
                                                    {"-0", -0.0},
                                                    {"-1e-999", -0.0},
                                                    {"1.7976931348623157e308", 1.7976931348623157e308},
                                                    {"1.8e308", 0.0},
                                                    {"2.2250738585072014e-308", 2.2250738585072014e-308},
                                                    {"3.14159265358979323846264", 3.141592653589793},
                                                    {"NaN", std::nan("")},
                                                    {"-Infinity", -HUGE_VAL},
                                                    {"inf", 0.0},
                                                    {"1,000.5", 1000.5}};
    // Bits are compared because == holds 0.0 and -0.0 equal, which would hide a lost sign in "-0"
    // or "-1e-999". NaN is tested apart, since its bit pattern may differ between sources.
    for (const auto& [text, expected] : cases) {
        const double got = Util::Parse<double>(text);
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << text;
        else EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST(Parse, BoolCharAndText) {
    // A nonzero integer is true, whatever its sign, but this is not Parse<int> compared with 0:
    // "1.0" reads as 1 there and as false here.
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {" false ", false}, {"0", false},
                                                  {"2", true},    {"-1", true},       {"1.0", false},
                                                  {"#1", true},   {"yes", false},     {"", false}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(Util::Parse<bool>(text), expected) << text;
    // The text must hold exactly one character, counted after decoding: "中" is several bytes in
    // UTF-8 but one char16_t.
    EXPECT_EQ(Util::Parse<char16_t>("ab"), u'\0');
    EXPECT_EQ(Util::Parse<char16_t>("中"), u'中');
    EXPECT_EQ(Util::Parse<char>("a"), 'a');
    // A leading hex mark is cut off even when text is asked for and what follows is not hex.
    EXPECT_EQ(Util::Parse<std::string>("#abc"), "abc");
    EXPECT_EQ(Util::Parse<std::string>("0x12"), "12");
    EXPECT_EQ(Util::Parse<std::string>(""), "");
}

TEST(Parse, RuntimeKindsAndUnsupportedTypes) {
    // std::get throws if the variant holds another type, so these lines check the chosen
    // alternative as well as the value.
    EXPECT_EQ(std::get<int32_t>(Util::Parse(util::ParseKind::Int32, "#1F")), 31);
    EXPECT_EQ(std::get<std::string>(Util::Parse(util::ParseKind::Text, "#x")), "x");
    EXPECT_EQ(std::get<double>(Util::Parse(util::ParseKind::Double, "2.5")), 2.5);
    LogCapture log;
    EXPECT_EQ(Util::Parse<Unsupported>("5").x, 0);
    EXPECT_EQ(Util::Parse<Unsupported>("").x, 0);
    // The two calls above log one line between them, and both still return a default-made value.
    EXPECT_EQ(log.Count("Util::Parse: Try to convert unsupported type[Unsupported]."), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Parse, EnumsByName) {
    // ParseEnum ignores case and outer spaces, and joins a comma list by its bits: Light 1 and
    // Dark 2 give Both 3. Numbers are taken without a matching member.
    EXPECT_EQ(Util::ParseEnum<Shade>("dark"), Shade::Dark);
    EXPECT_EQ(Util::ParseEnum<Shade>(" Light , Dark "), Shade::Both);
    EXPECT_EQ(Util::ParseEnum<Shade>("99"), static_cast<Shade>(99));
    EXPECT_EQ(Util::ParseEnum<Shade>("-3"), static_cast<Shade>(-3));
    EXPECT_EQ(Util::ParseEnum<Shade>(""), Shade::None);
    EXPECT_EQ(Util::ParseEnumExact<Shade>("Dark"), Shade::Dark);
    EXPECT_EQ(Util::ParseEnumExact<Shade>("99"), static_cast<Shade>(99));
    LogCapture log;
    // The exact form differs in case only here: "dark" is refused and logged, though ParseEnum
    // accepts it above.
    EXPECT_EQ(Util::ParseEnumExact<Shade>("dark"), Shade::None);
    EXPECT_EQ(Util::ParseEnum<Shade>("Purple"), Shade::None);
    EXPECT_EQ(Util::ParseEnum<Shade>("   "), Shade::None);
    // 256 is one more than uint8_t holds, so it counts as no member and is logged, unlike 99 for
    // Shade.
    EXPECT_EQ(Util::ParseEnum<Small>("256"), Small::Zero);
    EXPECT_EQ(Util::ParseEnum<Small>("-1"), Small::Zero);
    EXPECT_EQ(Util::ParseEnum<int>("3"), 0);
    EXPECT_EQ(log.Count("Util::ParseEnum: dark is not a member of enum type Shade"), 1);
    EXPECT_EQ(log.Count("Util::ParseEnum: 256 is not a member of enum type Small"), 1);
    EXPECT_EQ(log.Count("Util::ParseEnum: Type int is not an Enum type. str: 3"), 1);
}

TEST(Parse, EnumsOfTheConfigRecords) {
    EXPECT_EQ(Util::ParseEnum<view::CameraBlendType>("easeinout"), view::CameraBlendType::EaseInOut);
    // A numeric text picks the member with that value, and Format below writes a member back as
    // its name.
    EXPECT_EQ(Util::ParseEnum<view::CameraBlendType>("7"), view::CameraBlendType::Custom);
    EXPECT_EQ(Util::Format("{0}", view::CameraBlendType::HardOut), "HardOut");
}

TEST(Parse, Lists) {
    // Both ';' and the space separate by default. Empty pieces are dropped unless the second
    // argument is true; then they are parsed like other text, so an int list gets a 0.
    EXPECT_EQ(Util::ParseString<int>("1;2 3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Util::ParseString<int>("1;;2"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Util::ParseString<int>("1;;2", true), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(Util::ParseString<int>("").empty());
    EXPECT_EQ(Util::ParseString<std::string>("a;;b", true), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Util::ParseString<std::string>(";a;", true), (std::vector<std::string>{"", "a", ""}));
    // List items keep their "#", whereas Parse<std::string> would strip it.
    EXPECT_EQ(Util::ParseString<std::string>("#a|b", false, "|"), (std::vector<std::string>{"#a", "b"}));
    // With "," as the separator the text is split before numbers are read, so the comma does not
    // act as a grouping mark.
    EXPECT_EQ(Util::ParseString<double>("0.5,1.5", false, ","), (std::vector<double>{0.5, 1.5}));
}

}  // namespace
