#pragma once
// The round trip of one catalogue class. The build compiles one test unit per .def file from
// CatalogueRoundTrip.cpp.in, so that no unit instantiates more than its own part of the catalogue.
#include <gtest/gtest.h>

#include <ostream>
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
    friend void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }
};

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

}  // namespace cattest
