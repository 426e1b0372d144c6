/*
 * Checks that a filter table can be read from its XML text and that a cloned entry keeps its flag.
 */
#include <gtest/gtest.h>

#include "config_xml/ConfigExtendedMethods.h"
#include "net/ProtocolLoggerFilter.h"

namespace {

TEST(ProtocolLoggerFilters, TableLoadsFromItsXmlForm) {
    auto table = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<net::ProtocolLoggerFilters>>(
        0,
        "<config name=\"config_protocolloggerfilters\">\n  <item ID=\"10009\" disabled=\"1\" cpp=\"1\" />\n"
        "  <item ID=\"10010\" noDetail=\"1\" />\n</config>\n");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->items.size(), 2u);
    EXPECT_EQ(table->items[0]->ID, 10009);
    EXPECT_TRUE(table->items[0]->disabled);
    // The first item has no noDetail attribute, so an attribute left out reads as false.
    EXPECT_FALSE(table->items[0]->noDetail);
    EXPECT_TRUE(table->items[0]->cpp);
    EXPECT_TRUE(table->items[1]->noDetail);
    // The cast back to the filter type also proves that Clone keeps the dynamic type.
    auto copy = std::dynamic_pointer_cast<net::ProtocolLoggerFilter>(table->items[1]->Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->noDetail);
}

}  // namespace
