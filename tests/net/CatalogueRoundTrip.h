#pragma once
// The round trip of one catalogue class, shared by the shards of the catalogue test (the
// catalogue is split over several files so that no one file instantiates all 695 classes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace cattest {

struct ClassCase {
    const char* name;
    uint16_t id;
    uint8_t group;
    net::Direction direction;
    void (*check)();
};

inline constexpr int kRoundTripShards = 4;

template <class T>
void CheckClass() {
    const net::PacketTypeInfo* info = CatalogueRegistry().Find(T::kID);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, T::kName);
    EXPECT_EQ(info->group, T::kGroup);

    PooledMaker make;
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "nested records present" : "nested records absent");
        auto msg = Make<T>();
        EXPECT_EQ(msg->packetID(), T::kID);
        Fill(*msg, make, 1000u * T::kID + (present ? 1 : 0), present);

        Bytes frame = FrameOf(*msg);
        Bytes expected = EncodeByFields(*msg);
        Bytes header = HeaderFor(T::kID, expected.size());
        expected.insert(expected.begin(), header.begin(), header.end());
        ASSERT_EQ(Hex(frame), Hex(expected));

        auto parsed = ParseFrameFully(frame);
        auto back = std::dynamic_pointer_cast<T>(parsed.obj);
        ASSERT_TRUE(back);
        EXPECT_TRUE(parsed.consumedAll);
        EXPECT_EQ(Dump(*back), Dump(*msg));

        // A copy holds the same values and none of the source's records.
        auto copy = msg->Clone();
        EXPECT_EQ(Dump(*copy), Dump(*msg));
        back->Destroy();
        copy->Destroy();
        msg->Destroy();
    }
}

// Instantiates the round trip only for the classes of one shard.
template <class T, int kShard>
void CheckClassOfShard() {
    if constexpr (T::kID % kRoundTripShards == kShard) CheckClass<T>();
}

// Every PACKET entry of the catalogue, with the round trip of shard kShard.
template <int kShard>
std::vector<ClassCase> CatalogueCases() {
    std::vector<ClassCase> all = {
#define FIELD(...)
#define FIELD_AS(...)
#define PACKET(Name, Id, Group, Dir, ...) {#Name, Id, Group, net::Direction::Dir, &CheckClassOfShard<net::Name, kShard>},
#include "net/messages/AllDefs.inc"
#undef PACKET
#undef FIELD
#undef FIELD_AS
    };
    return all;
}

template <int kShard>
std::vector<ClassCase> ShardCases() {
    std::vector<ClassCase> mine;
    for (const ClassCase& c : CatalogueCases<kShard>())
        if (c.id % kRoundTripShards == kShard) mine.push_back(c);
    return mine;
}

}  // namespace cattest

// One shard of the round trip over every class.
#define CATALOGUE_ROUND_TRIP_SHARD(N)                                                          \
    class EveryClass##N : public ::testing::TestWithParam<ClassCase> {};                       \
    TEST_P(EveryClass##N, RoundTripsInFieldOrder) { GetParam().check(); }                     \
    INSTANTIATE_TEST_SUITE_P(Catalogue, EveryClass##N, ::testing::ValuesIn(ShardCases<N>()),  \
                             [](const auto& i) { return std::string(i.param.name); })
