// The registry against the .def files: every class under a distinct ID in its group's range, 695 in all.
// (The round trip of each class is in the units the build generates from CatalogueRoundTrip.cpp.in.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CatalogueRoundTrip.h"

namespace cattest {
namespace {

// Every PACKET entry of the catalogue as the .def files declare it; no class is needed for this.
std::vector<ClassCase> CatalogueCases() {
    return {
#define PACKET(Name, Id, Group, Dir, ...) {#Name, Id, Group, net::Direction::Dir, nullptr},
#include "net/messages/AllDefs.inc"
    };
}

uint8_t GroupOfId(uint16_t id, std::string_view name) {
    if (name == "PWishItemDropInfo") return 19;
    if (id < 100) return 0;
    if (id >= 7000 && id < 7100) return 7;
    if (id >= 10180 && id <= 10187) return 18;
    if (id == 10500) return 4;
    if (id >= 19000) return static_cast<uint8_t>(id / 1000);
    if (id > 10000 && id < 10100) return 1;
    return static_cast<uint8_t>((id - 10000) / 100);
}

TEST(CatalogueRegistry, EveryClassHasADistinctIdInItsGroupsRange) {
    std::set<uint16_t> ids;
    const std::vector<ClassCase> all = CatalogueCases();
    for (const ClassCase& c : all) {
        EXPECT_NE(c.id, 0) << c.name;
        EXPECT_TRUE(ids.insert(c.id).second) << c.name << " repeats ID " << c.id;
        EXPECT_EQ(c.group, GroupOfId(c.id, c.name)) << c.name;
        std::string_view n(c.name);
        net::Direction want = c.group == 0 || n == "PWishItemDropInfo" ? net::Direction::Record
                              : n.starts_with("CSc")                   ? net::Direction::Both
                              : n.starts_with("Cs")                    ? net::Direction::ToServer
                                                                       : net::Direction::ToClient;
        EXPECT_EQ(static_cast<int>(c.direction), static_cast<int>(want)) << c.name;
        const net::PacketTypeInfo* info = CatalogueRegistry().Find(c.id);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->name, n);
    }
    EXPECT_EQ(CatalogueRegistry().size(), all.size());
}

TEST(CatalogueRegistry, HoldsEveryClassOfEveryGroup) {
    std::map<int, int> perGroup;
    const std::vector<ClassCase> all = CatalogueCases();
    for (const ClassCase& c : all) ++perGroup[c.group];
    const std::map<int, int> expected = {{0, 94},  {1, 11},  {2, 19},  {3, 14},  {4, 67},  {5, 25},  {6, 17},
                                         {7, 19},  {8, 12},  {9, 38},  {10, 24}, {11, 37}, {13, 27}, {14, 12},
                                         {15, 26}, {16, 19}, {17, 30}, {18, 8},  {19, 7},  {21, 6},  {23, 29},
                                         {24, 61}, {25, 30}, {26, 11}, {27, 9},  {28, 2},  {29, 41}};
    EXPECT_EQ(perGroup, expected);
    EXPECT_EQ(all.size(), 695u);
}

}  // namespace
}  // namespace cattest
