// Protocol records: byte-exact layouts where the sign or the presence of a field matters,
// the scene-position conversion, and the Clear and CopyTo rules of records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CatalogueTestSupport.h"
#include "LoggedLines.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "net/messages/Records.h"
#include "net/messages/RecordHelpers.h"

namespace {

using cattest::Bytes;
using cattest::FromHex;
using cattest::Hex;

// Reads a record from a payload the way a message reads a nested record field with its
// presence byte: through a one-field carrier message.
template <class R>
Bytes PayloadOf(R& rec) {
    return cattest::EncodeByFields(rec);
}

// Takes the record's own fields as hex text, without frame header or leading presence byte, and
// decodes them with the codec's ReadFromPacket. FromHex skips characters that are not hex digits,
// so the spaces only group the bytes for the reader.
template <class R>
std::shared_ptr<R> ReadRecord(const char* hex) {
    return cattest::ReadRecordPayload<R>(FromHex(hex));
}

// One expected layout. The record is built inside encode, which runs in the test body, so the
// static table kLayouts creates no pooled records while it is being initialised. CaseName names
// the test after name.
struct LayoutCase {
    const char* name;
    std::function<Bytes()> encode;
    const char* hex;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class RecordLayouts : public ::testing::TestWithParam<LayoutCase> {};

// The expected text is parsed and printed again, so its spacing and letter case cannot cause a
// mismatch, and a failure shows both sides as readable hex.
TEST_P(RecordLayouts, EncodesExactly) { EXPECT_EQ(Hex(GetParam().encode()), Hex(FromHex(GetParam().hex))); }

// Wraps a fill function into an encoder that makes a record, fills it and writes it with the
// codec's WriteToPacket. R has to be named at the call, because it cannot be deduced from a
// generic lambda.
template <class R>
std::function<Bytes()> Rec(std::function<void(R&)> fill) {
    // Captured by copy: the returned function is called long after the parameter fill is gone.
    return [fill] {
        auto r = cattest::Make<R>();
        fill(*r);
        return cattest::RecordBytes(*r);
    };
}

// The bytes are spelled out by hand because the reference encoder walks the record's own field
// list and would repeat a wrong type or order found there. Integers are big-endian, and a field's
// width can be read off its literal.
const LayoutCase kLayouts[] = {
    // Only the pet growth present: 1, the five pet fields, three absent records, suitId.
    {"GrowAttrWithPetOnly", Rec<net::PItemGrowAttr>([](auto& g) {
         // The values are chosen so that the payload counts upwards: level gives 01 02, grade 03,
         // exp 04 to 07, and so on to suitId with 0B 0C. A swapped, missing or misplaced byte
         // breaks the run.
         auto pet = cattest::Make<net::PPetAttr>();
         pet->level = 0x0102;
         pet->grade = 3;
         pet->exp = 0x04050607;
         pet->moodValue = 0x0809;
         pet->status = 10;
         g.petAttr = pet;
         g.runeAttr = nullptr;
         g.equipAttr = nullptr;
         g.soulAttr = nullptr;
         g.suitId = 0x0B0C;
     }),
     "01 01 02 03 04 05 06 07 08 09 0A 00 00 00 0B 0C"},
    // An item without time limit: -1 as FF FF FF FF; no growth: presence byte 0.
    {"ItemWithoutTimeLimit", Rec<net::PItem>([](auto& i) {
         i.itemId = 1;
         i.itemTypeId = 2;
         i.num = 3;
         i.growAttr = nullptr;
         i.timeLimit = -1;
         i.isLock = 1;
     }),
     "00 00 00 00 00 00 00 01 00 02 00 00 00 03 00 FF FF FF FF 01"},
    {"DroprateupFirstPreviewItem", Rec<net::PDroprateup>([](auto& d) {
         d.type = 1;
         d.itemTypeId = -1;
         // The two negative fields have different widths: itemTypeId -1 fills four bytes with FF,
         // while subType -2 is the single byte FE. The array follows as count 00 01 and the
         // two-byte element 00 07.
         d.subType = -2;
         d.ids = {7};
     }),
     "01 FF FF FF FF FE 00 01 00 07"},
    // Days of the week: a two-byte count, then one byte per day.
    {"BossSetOpenDays", Rec<net::PBossSet>([](auto& b) {
         b.diffcuttop = 1;
         b.diffculttype = 2;
         b.bossautomatic = 0;
         b.openday = {1, 3, 7};
         // 72000 is 0x00011940, hence the last four bytes 00 01 19 40.
         b.opentime = 72000;
     }),
     "01 02 00 00 03 01 03 07 00 01 19 40"},
    // An assist offer without a player card: type, 0, then npcId and addPoint at once.
    {"AssistInfoWithoutPlayer", Rec<net::PAssistInfo>([](auto& a) {
         a.type = 2;
         a.playerInfo = nullptr;
         a.npcId = 0x0304;
         a.addPoint = 5;
     }),
     "02 00 03 04 05"},
    // A labyrinth player without a pet: the position is 1 and twelve bytes, the pet 0.
    {"MazePlayerWithoutPet", Rec<net::PMazePlayer>([](auto& p) {
         p.roleId = 9;
         p.roleName = "n";
         p.gender = 1;
         p.roleProto = 2;
         p.avatar = "";
         p.lastMazeLevel = 3;
         p.mazeLayer = 4;
         p.layerTime = 5;
         p.mazeState = 6;
         // In hundredths the position is 100, -50 and 200, written as 00 00 00 64, FF FF FF CE and
         // 00 00 00 C8 after the presence byte.
         p.pos = net::ToPPostion(1.0f, -0.5f, 2.0f);
         p.fashion = nullptr;
         p.pet = nullptr;
     }),
     "00 00 00 00 00 00 00 09 6E 00 01 02 00 03 04 00 00 00 05 06"
     " 01 00 00 00 64 FF FF FF CE 00 00 00 C8 00 00"},
    {"MissionWithoutConditions", Rec<net::PMission>([](auto& m) {
         m.missionId = 1;
         m.type = 2;
         m.npcId = 3;
         m.scenesID = 4;
         // An empty array still writes its two-byte count, the closing 00 00.
         m.conditions = {};
     }),
     "01 02 00 03 00 04 00 00"},
    {"CooperateNegativeRemainTime", Rec<net::PCooperateInfo>([](auto& c) {
         c.uid = 1;
         c.taskId = 2;
         c.ownerId = 3;
         // The same sign needs different widths here: state is one byte, FF, and remainTime is
         // eight bytes ending in FE, although acceptTime between them takes only four.
         c.state = -1;
         c.acceptTime = 4;
         c.remainTime = -2;
         c.friendId = 5;
         c.selfFinishVal = 6;
         c.assistFinishVal = 7;
     }),
     "00 00 00 00 00 00 00 01 00 02 00 00 00 00 00 00 00 03 FF 00 00 00 04"
     " FF FF FF FF FF FF FF FE 00 00 00 00 00 00 00 05 00 06 00 07"},
    {"PetTaskWithoutPets", Rec<net::PPetTaskInfo>([](auto& t) {
         t.taskId = 1;
         t.state = 2;
         t.restTime = 3;
         t.count = 0;
         // Of the three closing zero bytes the first is count and the other two are the length of
         // this array. The two are separate fields, and count is not derived from the array.
         t.trainPetId = {};
     }),
     "00 01 02 00 00 00 03 00 00 00"},
    // Chat text is UTF-8 with one terminating zero.
    {"MessageWithNonAsciiText", Rec<net::PMessage>([](auto& m) {
         m.from = 1;
         m.to = 2;
         m.type = 0;
         m.tag = "";
         // Mixes character lengths: 你 takes three bytes (E4 BD A0) and ü two (C3 BC). No length is
         // written ahead of the text, so the zero byte is what ends it.
         m.content = "你好, Grüße ✓";
         m.leave = true;
         m.time = 3;
     }),
     "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00"
     " E4 BD A0 E5 A5 BD 2C 20 47 72 C3 BC C3 9F 65 20 E2 9C 93 00 01 00 00 00 03"},
    {"PReward", Rec<net::PReward>([](auto& r) {
         auto it = cattest::Make<net::PItem2>();
         it->itemTypeId = 0x0102;
         it->level = 3;
         it->star = 4;
         it->num = 5;
         it->source = 0;
         r.coin = -1;
         r.diamond = 2;
         r.activePoint = 3;
         r.fatigue = -4;
         r.score = 5;
         r.expr = 6;
         // Array elements carry no presence byte, unlike a single nested record: after the count
         // 00 01 the item starts at once with its itemTypeId, 01 02.
         r.rewardList = {it};
     }),
     "FF FF FF FF 00 00 00 02 00 00 00 03 FF FC 00 00 00 05 00 00 00 06"
     " 00 01 01 02 03 04 00 00 00 05 00 00"},
};
INSTANTIATE_TEST_SUITE_P(Records, RecordLayouts, ::testing::ValuesIn(kLayouts), cattest::CaseName());

// The same byte reads as 255 where the tables say unsigned and as -1 where they say signed.
TEST(RecordSigns, SignedAndUnsignedBytesDiffer) {
    // PPlayerInfo: level, gender and proto are signed.
    auto player = ReadRecord<net::PPlayerInfo>("00 00 00 01 00 00 00 00 00 00 00 02 00 FF 80 FE 00 00 01 00 7F");
    ASSERT_TRUE(player);
    // The consecutive bytes FF, 80 and FE give -1, -128 and -2; read as unsigned they would be
    // 255, 128 and 254.
    EXPECT_EQ(player->level, -1);
    EXPECT_EQ(player->gender, -128);
    EXPECT_EQ(player->proto, -2);
    // 7F is 127 under either sign. As the last byte of the input it shows that the fields before
    // it were read at their right widths.
    EXPECT_EQ(player->state, 127);

    // PMatchInfo: roleProto and level unsigned, gender signed.
    auto match = cattest::Make<net::PMatchInfo>();
    cattest::PooledMaker make;
    // Gives every field a value first, with nested records absent, so that the three fields set
    // below are the ones under test.
    cattest::Fill(*match, make, 3, false);
    match->roleProto = 255;
    match->gender = -1;
    match->level = 200;
    // On the wire roleProto 255 and gender -1 are both the byte FF; the reader's field type alone
    // tells them apart.
    auto back = cattest::ReadRecordPayload<net::PMatchInfo>(cattest::RecordBytes(*match));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->roleProto, 255);
    EXPECT_EQ(back->gender, -1);
    EXPECT_EQ(back->level, 200);

    // The cost of a pet task is a signed byte: 128 to 255 read as -128 to -1.
    for (int b : {128, 200, 255}) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X 00 05", b);
        auto cost = ReadRecord<net::PExpendItem>(hex);
        ASSERT_TRUE(cost);
        // For example 200 is sent as C8 and reads as 200 - 256 = -56.
        EXPECT_EQ(cost->expendid, b - 256);
        EXPECT_EQ(cost->expendnum, 5);
    }

    // A bond level above 127 reads back negative.
    auto npc = ReadRecord<net::PNpcInfo>("00 01 00 02 C8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->currentLv, -56);
}

TEST(RecordPresence, AnyNonZeroPresenceByteMeansPresent) {
    // PApplyInfo: applyId, then playerInfo with presence byte 2.
    auto a = ReadRecord<net::PApplyInfo>(
        "00 00 00 00 00 00 00 07 02 00 00 00 01 00 00 00 00 00 00 00 02 00 01 01 01 00 00 00 00 00");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->applyId, 7u);
    // A reader that compared the presence byte with 1 would leave playerInfo null here. The roleId
    // check then shows that the nested fields were read from the byte right after it.
    ASSERT_TRUE(a->playerInfo);
    EXPECT_EQ(a->playerInfo->roleId, 2u);

    // The input ends with the zero presence byte, so an absent record must not make the reader
    // look for further fields.
    auto none = ReadRecord<net::PApplyInfo>("00 00 00 00 00 00 00 07 00");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->playerInfo);
}

TEST(RecordPresence, TeamMemberWithoutLooksKeepsItsArrays) {
    auto m = cattest::Make<net::PTeamMemberInfo>();
    cattest::PooledMaker make;
    cattest::Fill(*m, make, 11, false);
    // Fill puts two elements into arrays even when nested records are to stay absent, so the
    // arrays have to be emptied by hand.
    m->skills = {};
    m->awakeChangeAttr = {};
    auto back = cattest::ReadRecordPayload<net::PTeamMemberInfo>(cattest::RecordBytes(*m));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->pet);
    EXPECT_FALSE(back->fashion);
    EXPECT_FALSE(back->attrInfo);
    EXPECT_TRUE(back->skills.empty());
    EXPECT_TRUE(back->awakeChangeAttr.empty());
    EXPECT_EQ(cattest::Dump(*back), cattest::Dump(*m));
}

// ---- scene positions -------------------------------------------------------------------

TEST(ScenePosition, RoundsHundredthsHalfToEven) {
    // Coordinates and the hundredths expected for them. 0.125 and 0.375 are exact in binary, so
    // 12.5 and 37.5 are true ties and go to the even neighbours 12 and 38. 0.015f lies slightly
    // below 0.015: times 100 in single precision it becomes exactly 1.5 and rounds to 2, while a
    // product in double precision would stay under 1.5 and give 1.
    struct Case {
        float x, y, z;
        int32_t px, py, pz;
    };
    const Case cases[] = {
        {1.234f, -0.006f, 10.0f, 123, -1, 1000}, {0.125f, 0.015f, -2.5f, 12, 2, -250},
        {1.5f, 0.0f, -2.25f, 150, 0, -225},      {0.125f, 0.375f, 0.0f, 12, 38, 0},
        {-0.125f, -0.375f, 0.005f, -12, -38, 0},
    };
    for (const Case& c : cases) {
        auto p = net::ToPPostion(c.x, c.y, c.z);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, c.px) << c.x;
        EXPECT_EQ(p->y, c.py) << c.y;
        EXPECT_EQ(p->z, c.pz) << c.z;
    }
}

TEST(ScenePosition, ConvertsBackByHundredths) {
    auto p = cattest::Make<net::Position>();
    p->x = 123;
    p->y = -1;
    p->z = 1000;
    engine::Vector3 v = net::ToVector3(*p);
    EXPECT_FLOAT_EQ(v.x, 1.23f);
    EXPECT_FLOAT_EQ(v.y, -0.01f);
    EXPECT_FLOAT_EQ(v.z, 10.0f);
    p->x = 150;
    p->y = -5;
    p->z = 0;
    v = net::ToVector3(*p);
    EXPECT_EQ(v.x, 1.5f);
    // Compared exactly, not within a tolerance. Dividing -5 by 100 in single precision gives the
    // float nearest to -0.05, which multiplying by 0.01f misses by one step.
    EXPECT_EQ(v.y, -0.05f);
    EXPECT_EQ(v.z, 0.0f);
}

TEST(ScenePosition, OutOfRangeCoordinatesGetSafeValues) {
    // The conversion is the utilities' (util::ToHundredths): its warnings reach the game log.
    std::vector<std::string> log;
    core::Logger::Reset();
    core::Platform::log.Set([&log](core::LogSeverity, const std::string& line) { log.push_back(line); });
    const float inf = std::numeric_limits<float>::infinity();
    auto p = net::ToPPostion(std::nanf(""), inf, -inf);
    EXPECT_EQ(CountLoggedIn(log, "WAN: </b>ToPPostion: a coordinate is not a number"), 1);
    // One warning for each infinity; the NaN is counted separately above.
    EXPECT_EQ(CountLoggedIn(log, "out of range"), 2);
    ASSERT_TRUE(p);
    // Not a number becomes 0, while the infinities are clamped to the limit on their own side.
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p->z, std::numeric_limits<int32_t>::min());
    // Finite values overflow too: 3e8 is 3e10 in hundredths, beyond the int32_t maximum of
    // 2147483647. This conversion comes after the log counts, so its warnings cannot disturb them.
    auto big = net::ToPPostion(3e8f, -3e8f, 0.0f);
    EXPECT_EQ(big->x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(big->y, std::numeric_limits<int32_t>::min());
}

// ---- Clear and CopyTo ------------------------------------------------------------------

TEST(RecordLifecycle, ClearReturnsRecordArrayElementsAndKeepsNumbers) {
    auto r = cattest::Make<net::PReward>();
    cattest::PooledMaker make;
    cattest::Fill(*r, make, 5, true);
    // Keeps the element alive and reachable, so that its destroyed flag can be read once the array
    // is empty.
    auto first = r->rewardList.at(0);
    int32_t coin = r->coin;
    r->Clear();
    EXPECT_TRUE(first->destroyed);
    EXPECT_TRUE(r->rewardList.empty());
    // Clear is no reset to zero: the scalar keeps its old value, so code that reuses a record has
    // to set it again.
    EXPECT_EQ(r->coin, coin);
}

TEST(RecordLifecycle, ClearLetsNestedRecordsGoWithoutDestroyingThem) {
    auto item = cattest::Make<net::PItem>();
    cattest::PooledMaker make;
    cattest::Fill(*item, make, 6, true);
    // These two references hold the nested records beyond Clear, which drops the item's own
    // reference but, unlike with array elements, does not call Destroy on them.
    auto grow = item->growAttr;
    auto pet = grow->petAttr;
    item->Clear();
    EXPECT_FALSE(item->growAttr);
    EXPECT_FALSE(grow->destroyed);
    EXPECT_EQ(grow->petAttr, pet);  // still whole for whoever kept it
}

TEST(RecordLifecycle, CopyToIsDeepForRecordsAndDestroysOldElements) {
    cattest::PooledMaker make;
    auto src = cattest::Make<net::PMatchInfo>();
    cattest::Fill(*src, make, 21, true);
    auto dst = cattest::Make<net::PMatchInfo>();
    // A different seed gives the target other values, so a field that CopyTo left out would show
    // up in the dump comparison.
    cattest::Fill(*dst, make, 99, true);
    auto oldSkill = dst->skills.at(0);

    src->CopyTo(dst);
    // The old element went back to its pool; the copy may have taken it out again.
    const bool reused = oldSkill == dst->skills.at(0) || oldSkill == dst->skills.at(1);
    // Either outcome is right. If the pool handed the old element out again for the copy, it is
    // live once more, and checking the flag alone would fail.
    EXPECT_TRUE(oldSkill->destroyed || reused);
    EXPECT_EQ(cattest::Dump(*dst), cattest::Dump(*src));
    // Dump prints values and no addresses, so equal dumps cannot tell a deep copy from shared
    // records; the pointers are compared for that.
    EXPECT_NE(dst->pet, src->pet);
    EXPECT_NE(dst->skills.at(0), src->skills.at(0));
    EXPECT_NE(dst->awakeChangeAttr.at(0), src->awakeChangeAttr.at(0));
    EXPECT_EQ(dst->buffs, src->buffs);

    // Changing the copy leaves the source alone.
    dst->skills.at(0)->level = static_cast<uint8_t>(src->skills.at(0)->level + 1);
    EXPECT_NE(dst->skills.at(0)->level, src->skills.at(0)->level);
}

TEST(RecordLifecycle, CopyToADestroyedTargetTakesAFreshObject) {
    cattest::PooledMaker make;
    auto src = cattest::Make<net::PItem>();
    cattest::Fill(*src, make, 8, true);
    auto dst = cattest::Make<net::PItem>();
    dst->Destroy();
    auto old = dst;
    src->CopyTo(dst);
    ASSERT_TRUE(dst);
    // Checks that the target is live, not that it is a different object, since the pool may return
    // the one just destroyed.
    EXPECT_FALSE(dst->destroyed);
    EXPECT_EQ(cattest::Dump(*dst), cattest::Dump(*src));
    EXPECT_NE(dst->growAttr, src->growAttr);
    // The copy has to be deep at the second level too: sharing the pet inside a new growAttr would
    // tie both items together.
    EXPECT_NE(dst->growAttr->petAttr, src->growAttr->petAttr);

    std::shared_ptr<net::PItem> none;
    // CopyTo receives the pointer by reference and can replace it, so a null target is allowed and
    // comes back holding a new record.
    src->CopyTo(none);
    ASSERT_TRUE(none);
    EXPECT_EQ(cattest::Dump(*none), cattest::Dump(*src));
}

TEST(RecordLifecycle, CloneOfAnAbsentNestedRecordStaysAbsent) {
    cattest::PooledMaker make;
    auto src = cattest::Make<net::PNmlRankPlayer>();
    cattest::Fill(*src, make, 4, false);
    auto copy = src->Clone();
    ASSERT_TRUE(copy);
    // Absent must not turn into an empty record: on the wire that would change the presence byte
    // from 0 to 1 and add the nested fields. Dump shows the difference as well, printing null for
    // the one and braces for the other.
    EXPECT_FALSE(copy->rankData);
    EXPECT_EQ(cattest::Dump(*copy), cattest::Dump(*src));
}

}  // namespace
