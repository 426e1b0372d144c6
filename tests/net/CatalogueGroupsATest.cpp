// Byte-exact cases for the messages of groups 1 to 11: what the frames must look like on the
// wire, and how the receiving side reads the bytes that matter (signed bytes, absent nested
// records, empty arrays).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CatalogueTestSupport.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group06_Shop.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group08_Charge.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/RecordHelpers.h"

namespace {

using cattest::Bytes;
using cattest::FromHex;
using cattest::Hex;

// The frame is kept as a callable, not as ready bytes, so building the static tables below only
// stores functions; a message is created and encoded when its test runs.
struct FrameCase {
    const char* name;
    std::function<Bytes()> frame;
    const char* hex;  // the whole frame, header included
    // Googletest finds this by argument-dependent lookup and prints the case name in failure
    // output instead of a raw dump of the struct.
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

// T cannot be deduced from a lambda, so each entry names it, and a generic lambda then converts to
// the std::function parameter. The returned closure holds its own copy of fill.
template <class T>
std::function<Bytes()> Frame(std::function<void(T&)> fill = {}) {
    return [fill] {
        auto m = cattest::Make<T>();
        // Calling an empty std::function throws std::bad_function_call, so the entries that pass
        // no fill skip this step and encode the message as it was made.
        if (fill) fill(*m);
        return cattest::FrameOf(*m);
    };
}

// The fixture has no state of its own; it exists so that the two tables below can run through one
// TEST_P body.
class GroupsAFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GroupsAFrames, EncodesExactly) {
    const FrameCase& c = GetParam();
    // The expected text is parsed and printed again, so both sides have the formatting of Hex and
    // the spacing used in the tables does not count. Comparing text also makes a differing byte
    // readable in the failure message.
    EXPECT_EQ(Hex(c.frame()), Hex(FromHex(c.hex))) << c.name;
}

// Messages without fields are the 6-byte header alone: length 2, then the ID.
const FrameCase kEmptyFrames[] = {
    {"CsPing", Frame<net::CsPing>(), "00 00 00 02 27 19"},
    {"CsEnterGame", Frame<net::CsEnterGame>(), "00 00 00 02 27 13"},
    {"CsLogout", Frame<net::CsLogout>(), "00 00 00 02 27 17"},
    {"ScEnterGame", Frame<net::ScEnterGame>(), "00 00 00 02 27 73"},
    {"CsMatchCancel", Frame<net::CsMatchCancel>(), "00 00 00 02 27 DC"},
    {"CsInviteCancel", Frame<net::CsInviteCancel>(), "00 00 00 02 27 EA"},
    {"ScRoomStartLoading", Frame<net::ScRoomStartLoading>(), "00 00 00 02 28 4C"},
    {"ScRoomRoleOffline", Frame<net::ScRoomRoleOffline>(), "00 00 00 02 28 51"},
    {"CsBuyMoppingUp", Frame<net::CsBuyMoppingUp>(), "00 00 00 02 28 FF"},
    {"CsIllustratedHandbookInfo", Frame<net::CsIllustratedHandbookInfo>(), "00 00 00 02 29 04"},
    {"ScTeamTransportStart", Frame<net::ScTeamTransportStart>(), "00 00 00 02 1B 5E"},
    {"ScTeamTransportOver", Frame<net::ScTeamTransportOver>(), "00 00 00 02 1B 62"},
    {"CsChargeInfo", Frame<net::CsChargeInfo>(), "00 00 00 02 2A 36"},
    {"CsChargeItemList", Frame<net::CsChargeItemList>(), "00 00 00 02 2A 30"},
    {"CsFriendList", Frame<net::CsFriendList>(), "00 00 00 02 2A A8"},
    {"ScNmlSceneOver", Frame<net::ScNmlSceneOver>(), "00 00 00 02 2B 0B"},
    {"ScMazeSceneCancel", Frame<net::ScMazeSceneCancel>(), "00 00 00 02 2B 74"},
};
// The prefix Empty keeps these tests apart from the Fields instantiation of the same fixture;
// googletest needs a distinct prefix for each. The last argument generates the test names, which
// must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Empty, GroupsAFrames, ::testing::ValuesIn(kEmptyFrames), cattest::CaseName());

const FrameCase kFieldFrames[] = {
    // A labyrinth challenge always sends layer 0: the header and two zero bytes.
    {"CsMazeChallenge", Frame<net::CsMazeChallenge>([](auto& m) { m.layer = 0; }), "00 00 00 04 2B 6F 00 00"},
    // No buffs: only the two-byte count.
    {"ScRoleBuffList", Frame<net::ScRoleBuffList>([](auto& m) { m.buffs = {}; }), "00 00 00 04 28 C7 00 00"},
    {"ScPing", Frame<net::ScPing>([](auto& m) {
         // Length 7 is two ID bytes, one type byte and four timestamp bytes, highest byte first.
         // The ID 27 1A is 10010, the number PingTypeIsASignedByte passes to Read.
         m.type = 3;
         m.timestamp = 0x5A0B1C2Du;
     }),
     "00 00 00 07 27 1A 03 5A 0B 1C 2D"},
    {"CsLogin", Frame<net::CsLogin>([](auto& m) {
         // 258 is 00 00 01 02, so a reversed byte order would show. Texts have no length prefix
         // and end at their zero byte: "ab" is 61 62 00.
         m.accId = 258;
         m.accName = "ab";
         // An empty text still takes one byte, its terminator. It is the zero between "ab" and the
         // two bytes 00 11 of type.
         m.tick = "";
         m.type = 17;
         m.gameVersion = "1.0";
         m.machineNumber = "m";
         m.producer = "p";
     }),
     "00 00 00 14 27 11 00 00 01 02 61 62 00 00 00 11 31 2E 30 00 6D 00 70 00"},
    {"CsMatchInvite", Frame<net::CsMatchInvite>([](auto& m) {
         m.targetId = 0x0102030405060708ull;
         // A signed byte: -1 goes out as FF. With the two ID bytes and the eight of targetId that
         // makes length 0B.
         m.pvpType = -1;
     }),
     "00 00 00 0B 27 DE 01 02 03 04 05 06 07 08 FF"},
    // An empty match list writes its count 0 between timeLimit and the room's presence byte.
    {"ScMatchInfo", Frame<net::ScMatchInfo>([](auto& m) {
         m.isRobot = true;
         m.timeLimit = 30;
         m.infoList = {};
         m.room = nullptr;
     }),
     "00 00 00 0A 27 DB 01 00 00 00 1E 00 00 00"},
    // Two player creatures: two counts of 2, each followed by two big-endian doubles.
    {"CsRoomOver", Frame<net::CsRoomOver>([](auto& m) {
         // The values are powers of two and therefore exact as doubles: 1.0 is 3F F0, 0.5 is 3F E0
         // and 0.25 is 3F D0, each followed by six zero bytes. The payload is 2 + 16 + 2 + 16 = 36
         // bytes, which with the ID gives 0x26.
         m.hp = {1.0, 0.5};
         m.hpPer = {1.0, 0.25};
     }),
     "00 00 00 26 28 4D 00 02 3F F0 00 00 00 00 00 00 3F E0 00 00 00 00 00 00"
     " 00 02 3F F0 00 00 00 00 00 00 3F D0 00 00 00 00 00 00"},
    {"ScFrameUpdateInput", Frame<net::ScFrameUpdateInput>([](auto& m) {
         // The element follows the count 00 01 directly, guid in one byte and input in four, with
         // no presence byte in front. A single nested record, such as the room in ScMatchInfo,
         // does have one.
         auto in = cattest::Make<net::ScInputChanged>();
         in->guid = 1;
         in->input = 0x01020304;
         m.diff = 33;
         m.inputs = {in};
     }),
     "00 00 00 0A 28 53 21 00 01 01 01 02 03 04"},
    {"ScFrameUpdateInputNoChanges", Frame<net::ScFrameUpdateInput>([](auto& m) {
         m.diff = 33;
         m.inputs = {};
     }),
     "00 00 00 05 28 53 21 00 00"},
    // The leader's story step: count 4, four int32 and a single zero byte for the empty text.
    {"CScTeamBehaviour", Frame<net::CScTeamBehaviour>([](auto& m) {
         m.intParams = {5, 12, 3, 2};
         m.strParam = "";
     }),
     "00 00 00 15 1B 6A 00 04 00 00 00 05 00 00 00 0C 00 00 00 03 00 00 00 02 00"},
    {"CsTeamRequestEndWithoutData", Frame<net::CsTeamRequestEnd>([](auto& m) {
         // The absent record costs exactly one zero byte after the state, so the length is 2 + 1 +
         // 1 = 4.
         m.pveState = 2;
         m.overData = nullptr;
     }),
     "00 00 00 04 1B 63 02 00"},
    // signed_ stands in the second and third payload bytes.
    {"ScRoleSignInfo", Frame<net::ScRoleSignInfo>([](auto& m) {
         m.state = 1;
         m.signed_ = 0x0102;
         m.signReward = {};
     }),
     "00 00 00 07 28 DA 01 01 02 00 00"},
    {"CsRoleGm", Frame<net::CsRoleGm>([](auto& m) {
         // gmType takes two bytes, then comes the count 00 01. The text follows as characters and
         // a zero byte, without a length of its own.
         m.gmType = 3;
         m.args = {"41203"};
     }),
     "00 00 00 0C 28 A3 00 03 00 01 34 31 32 30 33 00"},
    {"ScRoleAddItemWithoutGrowth", Frame<net::ScRoleAddItem>([](auto& m) {
         // Item IDs are eight bytes wide while item type IDs are two and the amount is four; with
         // the presence byte of growAttr the payload is 15 bytes, hence length 0x11.
         m.itemId = 7;
         m.itemTypeId = 0x0203;
         m.num = 1;
         m.growAttr = nullptr;
     }),
     "00 00 00 11 28 C0 00 00 00 00 00 00 00 07 02 03 00 00 00 01 00"},
    {"CsItemDecomposeEmpty", Frame<net::CsItemDecompose>([](auto& m) { m.composeArr = {}; }),
     "00 00 00 04 28 FC 00 00"},
    {"CsSystemUcSign", Frame<net::CsSystemUcSign>([](auto& m) { m.amount = 600; }), "00 00 00 06 29 17 00 00 02 58"},
    {"CsSystemPropLock", Frame<net::CsSystemPropLock>([](auto& m) {
         m.isLock = 1;
         m.itemId = 9;
     }),
     "00 00 00 0B 29 1D 01 00 00 00 00 00 00 00 09"},
    // Notices and mail are UTF-8 with one terminating zero byte.
    {"ScSystemNotice", Frame<net::ScSystemNotice>([](auto& m) { m.notice = "公告 é"; }),
     "00 00 00 0C 29 07 E5 85 AC E5 91 8A 20 C3 A9 00"},
    // Two single bytes, two 8-byte and one 4-byte number: 22 payload bytes.
    {"ScChargeInfo", Frame<net::ScChargeInfo>([](auto& m) {
         m.monthTotalDay = 30;
         m.seasonTotalDay = 90;
         // The end times use eight bytes although these values fit in four: 1700000000 is 65 53 F1
         // 00 behind four zero bytes.
         m.monthEndTime = 1700000000;
         m.seasonEndTime = 1800000000;
         m.total = 648;
     }),
     "00 00 00 18 2A 37 1E 5A 00 00 00 00 65 53 F1 00 00 00 00 00 6B 49 D2 00 00 00 02 88"},
    {"ScFriendAllPointEmpty", Frame<net::ScFriendAllPoint>([](auto& m) {
         // Each empty array writes its own two-byte count, so two of them give four zero bytes.
         m.pointInfo = {};
         m.friendId = {};
     }),
     "00 00 00 06 2A B2 00 00 00 00"},
    {"CsShopBuy", Frame<net::CsShopBuy>([](auto& m) {
         m.shopId = 2;
         m.itemTypeId = 0x0457;
         m.num = 5;
     }),
     "00 00 00 0A 29 6E 00 02 04 57 00 00 00 05"},
};
INSTANTIATE_TEST_SUITE_P(Fields, GroupsAFrames, ::testing::ValuesIn(kFieldFrames), cattest::CaseName());

// ---- reading ---------------------------------------------------------------------------

template <class T>
std::shared_ptr<T> Read(uint16_t id, const char* payloadHex) {
    // The header is computed from the payload length, so the tests below spell out the payload
    // alone. The cast yields null if the parsed message is not a T, which is why the callers
    // assert the pointer before they use it.
    Bytes payload = FromHex(payloadHex);
    Bytes frame = cattest::HeaderFor(id, payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    return std::dynamic_pointer_cast<T>(cattest::ParseFrame(frame));
}

TEST(GroupsARead, PingTypeIsASignedByte) {
    auto p = Read<net::ScPing>(10010, "FF 00 00 00 01");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->type, -1);
    EXPECT_EQ(p->timestamp, 1u);
}

// Three presence bytes and one two-byte count use up the five payload bytes. An absent record
// becomes a null pointer, while an array without elements is simply empty.
TEST(GroupsARead, RoleInfoWithoutAttributesKeepsTheArrayPresent) {
    // role absent, attr absent, customAttr absent, awakeChangeAttr empty
    auto m = Read<net::ScRoleInfo>(10004, "00 00 00 00 00");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->role);
    EXPECT_FALSE(m->attr);
    EXPECT_FALSE(m->customAttr);
    EXPECT_TRUE(m->awakeChangeAttr.empty());
}

TEST(GroupsARead, SystemSettingWithoutRenamePrice) {
    auto m = cattest::Make<net::ScSystemSetting>();
    cattest::PooledMaker make;
    // Fill has to run before the three resets below; the point is a message that is populated
    // except for one absent record and two empty arrays.
    cattest::Fill(*m, make, 40, true);
    m->updateNamePrice = nullptr;
    m->runeRate = {};
    m->rankPvpTimes = {};
    Bytes frame = cattest::FrameOf(*m);
    auto back = std::dynamic_pointer_cast<net::ScSystemSetting>(cattest::ParseFrame(frame));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->updateNamePrice);
    EXPECT_TRUE(back->runeRate.empty());
    EXPECT_TRUE(back->rankPvpTimes.empty());
    // This array was not reset, so it must come back with the two elements Fill gave it,
    // unaffected by the empty arrays and the null record elsewhere in the message.
    EXPECT_EQ(back->buyCoinPrice.size(), 2u);
    // Comparing the dumps extends the check beyond the four members tested above.
    EXPECT_EQ(cattest::Dump(*back), cattest::Dump(*m));
}

// The tenth payload byte, 01, is the presence byte of friend_, after one byte of result and eight
// of applyId.
TEST(GroupsARead, FriendAgreeCarriesTheNewFriendAfterResultAndApplyId) {
    // result 0, applyId 5, friend_ present: accId 1, roleId 2, name "Å", level -1, gender 1,
    // proto 2, avatar "", headBox 3, intro "", state 1
    auto m = Read<net::ScFriendAgree>(
        10915, "00 00 00 00 00 00 00 00 05 01 00 00 00 01 00 00 00 00 00 00 00 02 C3 85 00 FF 01 02 00 00 03 00 01");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->result, 0);
    EXPECT_EQ(m->applyId, 5u);
    ASSERT_TRUE(m->friend_);
    // The letter is the two UTF-8 bytes C3 85, and the FF after its terminator is the level. If
    // the text stopped at the wrong byte, the fields behind it would shift and fail as well.
    EXPECT_EQ(m->friend_->name, "Å");
    EXPECT_EQ(m->friend_->level, -1);
    EXPECT_EQ(m->friend_->headBox, 3);
    EXPECT_EQ(m->friend_->state, 1);
}

TEST(GroupsARead, FriendSearchWithoutPlayer) {
    auto m = Read<net::ScFriendSearch>(10905, "01 00");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->result, 1);
    EXPECT_FALSE(m->playerInfo);
}

// The state 02 stands between two empty arrays, so reading it correctly shows that a count of zero
// takes two bytes and nothing more.
TEST(GroupsARead, MazeSelfInfoWithoutAttackPropsHasAnEmptyArray) {
    // healthRate 1.0, angerRate 0.5, layer 3, no attack props, state 2, no traps
    auto m = Read<net::ScMazeSelfInfo>(11106, "3F 80 00 00 3F 00 00 00 03 00 00 02 00 00");
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->healthRate, 1.0f);
    EXPECT_FLOAT_EQ(m->angerRate, 0.5f);
    EXPECT_EQ(m->mazeLayer, 3);
    EXPECT_TRUE(m->attackProps.empty());
    EXPECT_EQ(m->mazeState, 2);
    EXPECT_TRUE(m->trapProps.empty());
}

TEST(GroupsARead, BanActionDecodes) {
    auto m = Read<net::ScSystemBanAction>(10524, "02 00 00 00 0A 00 00 00 14 62 61 6E 00");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->banCode, 2);
    EXPECT_EQ(m->startTime, 10u);
    EXPECT_EQ(m->endTime, 20u);
    EXPECT_EQ(m->reason, "ban");
}

// A scene point travels in hundredths; halves go to the even neighbour.
TEST(GroupsARead, MovementCarriesThePositionInHundredths) {
    struct Case {
        float x, y, z;
        int32_t px, py, pz;
    };
    // 0.125 and 0.375 are exact in binary, so times 100 they are true halves: 12.5 goes down to 12
    // and 37.5 up to 38. Rounding halves away from zero would give 13, and truncation would give
    // 37.
    const Case cases[] = {
        {1.5f, 0.0f, -2.25f, 150, 0, -225},
        {0.125f, 0.375f, 0.0f, 12, 38, 0},
    };
    for (const Case& c : cases) {
        auto m = cattest::Make<net::CScMazeScenePlayerMove>();
        m->roleId = 77;
        m->pos = net::ToPPostion(c.x, c.y, c.z);
        auto back = std::dynamic_pointer_cast<net::CScMazeScenePlayerMove>(cattest::ParseFrame(cattest::FrameOf(*m)));
        // The short-circuit keeps a failed cast from being dereferenced, and the assertion stops
        // the test before pos is used.
        ASSERT_TRUE(back && back->pos);
        EXPECT_EQ(back->roleId, 77u);
        EXPECT_EQ(back->pos->x, c.px);
        EXPECT_EQ(back->pos->y, c.py);
        EXPECT_EQ(back->pos->z, c.pz);
        // The way back divides the hundredths by 100, so it returns the rounded point and not the
        // original: 0.125 became 12 and comes back as 0.12.
        engine::Vector3 v = net::ToVector3(*back->pos);
        EXPECT_EQ(v.x, static_cast<float>(c.px) / 100.0f);
        EXPECT_EQ(v.z, static_cast<float>(c.pz) / 100.0f);
    }
}

}  // namespace

namespace {

// A pooled message drops its arrays and records when it goes back, and keeps its texts and
// numbers until they are overwritten.
TEST(GroupsALifecycle, ClearDropsArraysAndRecordsAndKeepsTheRest) {
    auto b = cattest::Make<net::CScTeamBehaviour>();
    b->intParams = {5, 1, 2, 3};
    b->strParam = "step";
    b->Clear();
    EXPECT_TRUE(b->intParams.empty());
    EXPECT_EQ(b->strParam, "step");

    auto start = cattest::Make<net::ScTeamStartLoading>();
    cattest::PooledMaker make;
    cattest::Fill(*start, make, 17, true);
    // The member and its pet are held here before Clear, because afterwards they can no longer be
    // reached through the message. The extra references keep both objects alive for the checks on
    // destroyed.
    auto member = start->members.at(0);
    auto pet = member->pet;
    const uint16_t stage = start->stage;
    start->Clear();
    EXPECT_TRUE(start->members.empty());
    EXPECT_TRUE(start->rebornItem.empty());
    EXPECT_EQ(start->stage, stage);
    EXPECT_TRUE(member->destroyed);
    EXPECT_FALSE(member->pet);     // the member was cleared as it went back
    EXPECT_FALSE(pet->destroyed);  // but its nested record was only let go
}

}  // namespace
