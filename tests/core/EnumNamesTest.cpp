/*
 * Tests turning enum values into names and back, for plain enums, flags and an enum declared
 * inside a class, and checks the order in which VisitFields walks a record. The names come from
 * the lists given to the macros, and a number without a name is written and parsed as a number.
 */
#include <gtest/gtest.h>

#include "core/EnumNames.h"
#include "core/Fields.h"

namespace {

#define Color_LIST(X) X(Red, 0) X(Green, 1) X(Blue, 5)
CORE_ENUM(Color, int32_t, Color_LIST)

#define Mask_LIST(X) X(None, 0) X(A, 1) X(B, 2) X(C, 4)
CORE_FLAGS(Mask, uint8_t, Mask_LIST)

struct Holder {
#define Mode_LIST(X) X(Equals, 0) X(Greater, 3)
    CORE_ENUM_IN_CLASS(Mode, int8_t, Mode_LIST)
};

struct Rec {
    int32_t a = 1;
    std::string b = "x";
    template <class V>
    void Fields(V& v) {
        v("a", a);
        v("b", b, core::kFieldPrivate);
    }
};

TEST(EnumNames, NamesNumbersAndFlags) {
    EXPECT_EQ(core::EnumToString(Color::Blue), "Blue");
    EXPECT_EQ(core::EnumToString(static_cast<Color>(7)), "7");
    EXPECT_EQ(core::EnumToString(Mask::A | Mask::C), "A, C");
    EXPECT_EQ(core::EnumToString(Mask::None), "None");
    // 9 is 8 + 1 and 8 has no name, so the whole value is written as a number instead of A and a
    // rest.
    EXPECT_EQ(core::EnumToString(static_cast<Mask>(9)), "9");
    EXPECT_EQ(core::EnumToString(Holder::Mode::Greater), "Greater");
    EXPECT_EQ(core::EnumTypeName<Holder::Mode>(), "Mode");

    EXPECT_EQ(core::EnumTryParse<Color>("Green"), Color::Green);
    EXPECT_EQ(core::EnumTryParse<Color>("5"), Color::Blue);
    EXPECT_EQ(core::EnumTryParse<Color>("green"), std::nullopt);
    EXPECT_EQ(core::EnumTryParse<Mask>("A, B"), Mask::A | Mask::B);
    EXPECT_EQ(core::EnumTryParse<Mask>(""), std::nullopt);
    EXPECT_EQ(core::EnumTryParse<Holder::Mode>("-2"), static_cast<Holder::Mode>(-2));
}

TEST(Fields, VisitsInDeclarationOrderWithFlags) {
    Rec rec;
    std::string seen;
    // The default for flags lets one visitor take both forms of call: a comes without flags, b
    // with kFieldPrivate, which adds the mark.
    core::VisitFields(static_cast<const Rec&>(rec), [&](std::string_view name, auto&, unsigned flags = 0) {
        seen += std::string(name) + (flags & core::kFieldPrivate ? "!" : "") + ";";
    });
    EXPECT_EQ(seen, "a;b!;");
}

}  // namespace
