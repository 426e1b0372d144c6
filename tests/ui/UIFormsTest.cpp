/*
 * Reads a creature display record from XML through the registered UI forms, writes it back and
 * compares the two texts, then looks up a place by its index.
 */
#include <gtest/gtest.h>

#include "config_xml/RoundTrip.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/forms/UIForms.h"

using CEM = configxml::ConfigExtendedMethods;

// The tables name a record's places "forData"; the field list reads them under that name.
using ConfigXmlDisplay = roundtrip::WithForms<&configxml::forms::RegisterUIForms>;

TEST_F(ConfigXmlDisplay, ShowCreatureInfoReadsItsPlacesUnderForData) {
    // The comparison is exact, so the \r\n line ends, the indentation and the double space before
    // index are part of the expected output.
    const std::string xml =
        "<item ID=\"3\">\r\n  <forDatas>\r\n    <forData  index=\"2\">\r\n      <datas>\r\n"
        "        <data size=\"1.5\" pos=\"0,1,2\" rotation=\"0,0,0\" />\r\n      </datas>\r\n    </forData>\r\n"
        "  </forDatas>\r\n</item>";
    auto rec = roundtrip::Read<std::shared_ptr<ui::ShowCreatureInfo>>(xml, "item");
    ASSERT_TRUE(rec);
    EXPECT_EQ(CEM::ToXml(rec, "item", 0, false), xml);
    ASSERT_TRUE(rec->GetDataByIndex(2));
    EXPECT_FLOAT_EQ((*rec->GetDataByIndex(2)->data)[0]->size, 1.5f);
    // The lookup goes by the index attribute, not by position: the sole entry answers to 2, and 1
    // gives null.
    EXPECT_EQ(rec->GetDataByIndex(1), nullptr);
}
