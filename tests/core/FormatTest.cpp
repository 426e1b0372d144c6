/*
 * Checks the text that Util::Format builds from a composite format string and its arguments. Most
 * cases sit in one table of single-argument calls, and a single loop runs them. The later tests
 * cover what the table can't hold: the upper precision limit, calls with no argument or too few,
 * and calls with several arguments or a vector of them. Malformed input is expected to come back
 * as it was passed in, so a failed format shows up as plain text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/text/Format.h"

using util::FormatArg;
using Util = util::FormatFunctions;  // Util::Format

namespace {

#define Sample_LIST(X) X(Alpha, 0) X(Beta, 1) X(Gamma, 7)
// Value 7 leaves a gap after 1, so the table can cast 5 to Sample and get a value without a name,
// which prints as its number.
CORE_ENUM(Sample, int32_t, Sample_LIST)

struct Record {
    int id = 3;
    std::string ToString() const { return "Record#" + std::to_string(id); }
};

// One table row. FormatArg is the common type that lets numbers, strings, enums and objects share
// one array.
struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
};

TEST(Format, NumberFormatsOfTheGame) {
    // Midpoints round away from zero: 2.5 with F0 gives 3 and -2.5 gives -3. Rounding follows the
    // short decimal digits, not the exact binary value: the double 1.005 lies slightly below
    // 1.005, yet F2 gives 1.01. A result that rounds to zero loses its sign. Hex width follows the
    // integer type, so -1 is FFFFFFFF as int but FF as int8_t. Padding counts characters, not
    // bytes: two Chinese characters in width 3 get one space.
    const Case cases[] = {
        {"{0}", 42, "42"},
        {"{0}", -7, "-7"},
        {"{0}", int64_t(-9223372036854775807LL - 1), "-9223372036854775808"},
        {"{0}", uint64_t(18446744073709551615ULL), "18446744073709551615"},
        {"{0}", 1.5, "1.5"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", 1.0f / 3.0f, "0.3333333"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", -0.0, "0"},
        {"{0}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0}", std::nan(""), "NaN"},
        {"{0}", true, "True"},
        {"{0}", 'x', "x"},
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -5, "-05"},
        {"{0:00}", 5.6, "06"},
        {"{0:0.00}", 0.5, "0.50"},
        {"{0:0.##}", 1.256, "1.26"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#}", 0, ""},
        {"{0:0%}", 0.25, "25%"},
        {"{0:D2}", 7, "07"},
        {"{0:D2}", -7, "-07"},
        {"{0:D}", 123, "123"},
        {"{0:F1}", 2.25, "2.3"},
        {"{0:F1}", 2.35f, "2.4"},
        {"{0:F2}", 1.005, "1.01"},
        {"{0:F2}", 3, "3.00"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F}", 1.0, "1.00"},
        {"{0:N2}", 1234567.891, "1,234,567.89"},
        {"{0:N0}", -1234.5, "-1,235"},
        {"{0:P2}", 0.12345, "12.35 %"},
        {"{0:P0}", 1, "100 %"},
        {"{0:X}", 255, "FF"},
        {"{0:x}", 255, "ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", int8_t(-1), "FF"},
        {"{0:X8}", 255, "000000FF"},
        {"{0:X00000000}", uint32_t(0xFF8800FF), "FF8800FF"},
        {"{0:E}", 1234.5678, "1.234568E+003"},
        {"{0:E2}", -0.000123, "-1.23E-004"},
        {"{0:G}", 2.5, "2.5"},
        {"{0:R}", 0.1, "0.1"},
        {"{0}", Sample::Beta, "Beta"},
        {"{0}", static_cast<Sample>(5), "5"},
        {"{0:D}", Sample::Gamma, "7"},
        {"{0}", Record{}, "Record#3"},
        {"{0}", std::string("text"), "text"},
        {"{0}", nullptr, ""},
        {"{0}%", static_cast<const char*>(nullptr), "%"},
        {"[{0,5}]", 42, "[   42]"},
        {"[{0,-5}]", 42, "[42   ]"},
        {"[{0,6:F1}]", 3.14159, "[   3.1]"},
        {"[{0,3}]", "中文", "[ 中文]"},
        {"{{{0}}}", 1, "{1}"},
        {"{{0}}", 1, "{0}"},
        {"{ 0}", 1, "{ 0}"},
        {"{0:D2}", 2.5, "{0:D2}"},
        {"{0:X}", 1.5, "{0:X}"},
        {"{0:Q}", 1, "{0:Q}"},
        // Precisions above 99 are refused before any digit is made.
        {"{0:N100}", 1, "{0:N100}"},
        {"{0:N555555555}", 1.5, "{0:N555555555}"},
        {"{0:D100}", 7, "{0:D100}"},
        {"{0:E999}", 2.5f, "{0:E999}"},
        {"{0:R100}", 0.1, "{0:R100}"},
        {"{0:X100}", 255, "{0:X100}"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed format string tells which
    // row failed.
    for (const auto& c : cases) EXPECT_EQ(Util::Format(c.format, c.arg), c.expected) << c.format;
}

// 99 is the highest precision accepted. F counts digits after the point, while D counts all
// digits, so 7 gets 98 zeros in front.
TEST(Format, PrecisionUpTo99) {
    EXPECT_EQ(Util::Format("{0:F99}", 1), "1." + std::string(99, '0'));
    EXPECT_EQ(Util::Format("{0:D99}", 7), std::string(98, '0') + "7");
}

TEST(Format, ErrorsGiveTheInputUnchanged) {
    // One bad placeholder cancels the whole result: {0} has an argument here but still isn't
    // replaced.
    EXPECT_EQ(Util::Format("{0} and {1}", 1), "{0} and {1}");
    EXPECT_EQ(Util::Format("a { b", 1), "a { b");
    EXPECT_EQ(Util::Format("a } b", 1), "a } b");
    EXPECT_EQ(Util::Format("{0", 1), "{0");
    EXPECT_EQ(Util::Format("{0,}", 1), "{0,}");
    EXPECT_EQ(Util::Format("{0:F2", 1), "{0:F2");
    EXPECT_EQ(Util::Format("{-1}", 1), "{-1}");
    // The cast selects the argument-list form; a null list leaves the text unchanged.
    EXPECT_EQ(Util::Format("{0}", static_cast<const std::vector<FormatArg>*>(nullptr)), "{0}");
    EXPECT_EQ(Util::Format("no placeholders"), "no placeholders");
    EXPECT_EQ(Util::Format("{0}"), "{0}");
}

TEST(Format, MixedArgumentsAndArrays) {
    const std::string_view view = "view";
    EXPECT_EQ(Util::Format("{0}/{1}/{2}/{3}", uint16_t(65535), view, 2.5f, "lit"), "65535/view/2.5/lit");
    EXPECT_EQ(Util::Format("{1}{0}{1}", "a", "b"), "bab");
    const std::vector<FormatArg> args = {1, "two", 3.0};
    // The vector supplies the arguments itself, so its elements answer to {0}, {1} and {2}.
    EXPECT_EQ(Util::Format("{0} {1} {2}", args), "1 two 3");
    EXPECT_EQ(Util::Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03");
    EXPECT_EQ(Util::Format("{0}", std::optional<std::string>()), "");
    auto shared = std::make_shared<Record>();
    // A shared pointer prints the object it points to through ToString, and an empty one prints as
    // empty text.
    EXPECT_EQ(Util::Format("{0}", shared), "Record#3");
    EXPECT_EQ(Util::Format("{0}", std::shared_ptr<Record>()), "");
}

}  // namespace
