/*
 * Pins the text that numbers take in the XML: a short general form, with an exponent only for very
 * large or very small values.
 */
#include <gtest/gtest.h>

#include "RoundTrip.h"
#include "combat/action/TransitionInfo.h"
#include "combat/forms/CombatForms.h"
#include "combat/view/ViewRegistration.h"
#include "combat/view/CameraBlend.h"
#include "config_xml/ConfigExtendedMethods.h"

using configxml::ConfigExtendedMethods;
using ConfigXmlNumbers =
    roundtrip::WithForms<&configxml::forms::RegisterCoreForms, &configxml::forms::RegisterViewForms>;

TEST_F(ConfigXmlNumbers, GeneralForm) {
    using configxml::text::FormatDouble;
    using configxml::text::FormatFloat;
    EXPECT_EQ(FormatDouble(2.0), "2");
    EXPECT_EQ(FormatDouble(0.5), "0.5");
    EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatFloat(1e8f), "1E+08");
    // The switch to an exponent lies between this value and the next.
    EXPECT_EQ(FormatDouble(0.00001), "1E-05");
    EXPECT_EQ(FormatDouble(0.0001), "0.0001");
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(-1.5f), "-1.5");
    // Fifteen significant digits are kept, so these 18 are rounded and the exponent holds the
    // size.
    EXPECT_EQ(FormatDouble(123456789012345678.0), "1.23456789012346E+17");
}
