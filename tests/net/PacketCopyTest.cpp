/*
 * Checks that copying a record list fills the target with separate records of equal value and
 * gives the target's former ones back to their pool, and that positions convert between floats and
 * whole hundredths.
 */
#include <gtest/gtest.h>

#include "net/messages/Records.h"
#include "net/PacketCopy.h"

namespace {

std::shared_ptr<net::PItem2> Item(uint16_t type, uint32_t num) {
    auto p = net::PacketObject::Create<net::PItem2>();
    p->itemTypeId = type;
    p->num = num;
    return p;
}

TEST(PacketCopy, OldRecordsGoBackAndTheTargetHoldsFreshCopies) {
    const std::vector<std::shared_ptr<net::PItem2>> src = {Item(1, 10), Item(2, 20)};
    std::vector<std::shared_ptr<net::PItem2>> tar = {Item(7, 1), Item(8, 1), Item(9, 1)};
    // Keeps a reference to each former record, so its state can still be read after CopyTo has
    // dropped it.
    const auto old = tar;
    util::PacketCopyMethods::CopyTo(src, tar);
    ASSERT_EQ(tar.size(), 2u);
    // Each old record went back to its pool: it is either destroyed or handed out again as a copy.
    for (const auto& o : old) EXPECT_TRUE(o->destroyed || o == tar[0] || o == tar[1]);
    for (std::size_t i = 0; i < src.size(); ++i) {
        EXPECT_NE(tar[i], src[i]);
        EXPECT_EQ(tar[i]->itemTypeId, src[i]->itemTypeId);
        EXPECT_EQ(tar[i]->num, src[i]->num);
    }
    // An optional without a value gets a list made for it.
    std::optional<std::vector<std::shared_ptr<net::PItem2>>> none;
    util::PacketCopyMethods::CopyTo(src, none);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), 2u);
}

TEST(PacketCopy, Positions) {
    // Scaled by 100, 12.5 becomes 12 and 1.5 becomes 2: halves go to the even neighbour.
    auto pos = util::PacketCopyMethods::ToPPostion({0.125f, 0.015f, -2.5f});
    EXPECT_EQ(pos->x, 12);
    EXPECT_EQ(pos->y, 2);
    EXPECT_EQ(pos->z, -250);
    pos->x = 150;
    pos->y = -5;
    EXPECT_FLOAT_EQ(util::PacketCopyMethods::ToVector3(pos).x, 1.5f);
    EXPECT_FLOAT_EQ(util::PacketCopyMethods::ToVector3(pos).y, -0.05f);
}

}  // namespace
