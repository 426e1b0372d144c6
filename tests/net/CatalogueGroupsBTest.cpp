// Wire layouts of message groups 13-29: exact byte vectors, signed versus unsigned bytes,
// non-canonical input bytes and UTF-8 chat text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CatalogueTestSupport.h"
#include "net/messages/Records.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group19_Wish.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Group26_Welfare.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Group28_Assist.h"
#include "net/messages/Group29_Npc.h"

namespace {

using namespace net;
using cattest::Bytes;
using cattest::Hex;

// Builds an expected frame from an ID and a payload. The length in the header counts the two ID
// bytes too, so an empty payload gives six bytes with length 2.
Bytes Frame(uint16_t id, const Bytes& payload) {
    Bytes out = cattest::HeaderFor(id, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The result includes the header, so callers that pass it on to Decode must first cut off
// Packet::headerSize bytes.
template <class T>
Bytes Encode(const T& msg) {
    return cattest::FrameOf(msg);
}

// Reads the payload as T; every byte must be consumed.
template <class T>
std::shared_ptr<T> Decode(const Bytes& payload) {
    // T is created directly and the packet is labelled with its kID, so no lookup by ID takes part
    // here. The packet is given back before returning; the message belongs to the caller, who has
    // to call Destroy on it.
    auto packet = Packet::Build(T::kID, payload, false);
    auto msg = PacketObject::Create<T>();
    msg->ReadFromPacket(*packet);
    // A reader that skips a trailing field would otherwise go unnoticed, since the fields before
    // it are still right. This is an EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    EXPECT_EQ(packet->readPos(), packet->size()) << T::kName << " left bytes unread";
    packet->Destroy();
    return msg;
}

// One message built in code, the frame it must encode to, and the same frame decoded and
// encoded again.
struct EncodeCase {
    // The two functions hide the message type, so cases for different classes fit in one vector.
    // Both encode and reencode produce whole frames, header included, for comparison with frame.
    std::string what;
    std::function<Bytes()> encode;
    std::function<Bytes(const Bytes&)> reencode;
    Bytes frame;
};

// The frame text spells out length and ID as well as the payload, so a case made this way also
// pins the numeric ID of the class.
template <class T, class Fill>
EncodeCase Whole(std::string what, Fill fill, std::string_view frameHex) {
    return EncodeCase{std::move(what),
                      [fill] {
                          auto msg = PacketObject::Create<T>();
                          fill(*msg);
                          // The bytes are taken before Destroy, which clears the message; encoding
                          // after it would lose the arrays and nested records.
                          Bytes out = Encode(*msg);
                          msg->Destroy();
                          return out;
                      },
                      [](const Bytes& frame) {
                          // Decode expects a payload alone, so the header is cut off here; Encode
                          // then writes a fresh one from the decoded message.
                          auto msg = Decode<T>(Bytes(frame.begin() + Packet::headerSize, frame.end()));
                          Bytes out = Encode(*msg);
                          msg->Destroy();
                          return out;
                      },
                      cattest::FromHex(frameHex)};
}

// The header is computed from T::kID and the payload size, so a case gives only its payload and
// the frame set by Whole is replaced. The ID thus comes from the class itself; literal IDs are
// checked in the Whole cases and in the registry lookups at the end.
template <class T, class Fill>
EncodeCase Payload(std::string what, Fill fill, std::string_view payloadHex) {
    EncodeCase c = Whole<T>(std::move(what), fill, "");
    c.frame = Frame(T::kID, cattest::FromHex(payloadHex));
    return c;
}

// Stands in for a fill lambda where the message is to be encoded just as it was created. That
// includes classes that do have fields, such as ScUnionInfo, whose counts and presence bytes are
// then all zero.
template <class T>
void NoFields(T&) {}

// Creates a nested record for use inside a fill. There is no Destroy here, since the record is
// handed to the message that will hold it. R has to be named, because a lambda does not let it be
// deduced from the std::function parameter.
template <class R>
std::shared_ptr<R> Make(const std::function<void(R&)>& fill) {
    auto r = PacketObject::Create<R>();
    fill(*r);
    return r;
}

TEST(CatalogueGroupsB, FramesHaveTheExactBytes) {
    const std::vector<EncodeCase> cases = {
        Whole<CsChaseInfo>("request without fields is the header alone", NoFields<CsChaseInfo>, "00 00 00 02 2C ED"),
        Whole<CsActiveBoxInfo>("daily-group request without fields", NoFields<CsActiveBoxInfo>, "00 00 00 02 2D C1"),
        Whole<CsChaseMoppingUp>(
            "sweep of task 258, 3 times",
            [](CsChaseMoppingUp& m) {
                // 258 is 01 02 on the wire, so swapped bytes would show. The task takes two bytes
                // and times one, which with the ID makes length 5.
                m.taskId = 258;
                m.times = 3;
            },
            "00 00 00 05 2D 05 01 02 03"),
        Whole<CsBuySummon>(
            "one summon stone", [](CsBuySummon& m) { m.count = 1; }, "00 00 00 06 59 E7 00 00 00 01"),
        Payload<CsCooperateKickedOut>(
            "kick player 2 from task 1: sixteen bytes",
            [](CsCooperateKickedOut& m) {
                m.uid = 1;
                m.playerId = 2;
            },
            "00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 02"),
        Payload<CsChaseTaskStart>(
            "start without an assist ends with one absent byte", [](CsChaseTaskStart& m) { m.taskId = 258; },
            "01 02 00"),
        Payload<CsEquipSoulComfirm>(
            "declined soul: the item and one zero byte",
            [](CsEquipSoulComfirm& m) {
                // Eight different byte values make any change of order or width visible. The flag
                // follows as 00 for false.
                m.itemId = 0x0102030405060708ull;
                m.isApply = false;
            },
            "01 02 03 04 05 06 07 08 00"),
        Payload<CsEquipRuneEnhance>(
            "rune enhance with one consumed item",
            [](CsEquipRuneEnhance& m) {
                // One swallowed item is the count 00 01 followed by its eight-byte ID; the element
                // has no presence byte.
                m.enhanceId = 7;
                m.swallowedIdList = {9};
            },
            "00 00 00 00 00 00 00 07  00 01  00 00 00 00 00 00 00 09"),
        Payload<CsAwakeUse>(
            "awakening use is the single byte 1", [](CsAwakeUse& m) { m.use = true; }, "01"),
        Payload<ScSkillInfo>(
            "skill list without skills",
            [](ScSkillInfo& m) {
                m.skillPoint = 5;
                m.buyTimes = 2;
            },
            "00 05 02 00 00"),
        Payload<ScHistoryRunes>("empty rune history is a zero count", NoFields<ScHistoryRunes>, "00 00"),
        Payload<ScUnionAdd>(
            "join answer without records: 16 bytes, presence bytes before the counts",
            [](ScUnionAdd& m) {
                // One byte of result and eight of the union ID are followed by three presence
                // bytes in a row and then two counts of two bytes: 1 + 8 + 3 + 4 = 16.
                m.result = 1;
                m.unionid = 0x0102030405060708ll;
            },
            "01  01 02 03 04 05 06 07 08  00 00 00  00 00  00 00"),
        Payload<ScUnionInfo>("union info puts the allhurt count before the onlyinfo presence byte",
                             NoFields<ScUnionInfo>, "00 00  00 00  00  00 00"),
        Payload<ScUnionBossSet>(
            "roleid follows the absent bossinfo directly",
            [](ScUnionBossSet& m) {
                m.type = 1;
                // Each day takes one byte after the two-byte count, so {1, 3} is 00 02 01 03. The
                // opening time takes four bytes, and 3600 is 0E 10 in the lower two.
                m.openday = {1, 3};
                m.opentime = 3600;
                m.roleid = 0x0A0B0C0D0E0F1011ull;
            },
            "00 01 00  00 02 01 03  00 00 0E 10  00  0A 0B 0C 0D 0E 0F 10 11"),
        Payload<CsBossBoxGet>(
            "box request is four bytes", [](CsBossBoxGet& m) { m.id = 5; }, "00 00 00 05"),
        Payload<ScWishWish>("wish without decompose info ends with one zero byte", NoFields<ScWishWish>,
                            "00  00 00  00"),
        Payload<ScWishWish>(
            "wish carrying the decompose message as a nested record",
            [](ScWishWish& m) {
                m.items = {Make<PWishItem>([](PWishItem& w) { w.sss = true; })};
                // ScEquipWeaponDecompose is a message in its own right, but here it goes in
                // without a header: presence byte 01, then its three two-byte numbers 0102, 0304
                // and 0005.
                m.decomposeInfo = Make<ScEquipWeaponDecompose>([](ScEquipWeaponDecompose& d) {
                    d.weaponId = 0x0102;
                    d.pieceId = 0x0304;
                    d.pieceNum = 5;
                });
            },
            "00  00 01 01 00  01 01 02 03 04 00 05"),
        Payload<ScWishItemDropInfo>(
            "drop rate is a big-endian single, elements without presence bytes",
            [](ScWishItemDropInfo& m) {
                m.dropinfo = {Make<PWishItemDropInfo>([](PWishItemDropInfo& d) {
                    d.itemID = 7;
                    // 0.125 is an exact power of two, so its single-precision pattern 3E 00 00 00
                    // is free of rounding and can be written down byte for byte.
                    d.dropRate = 0.125f;
                })};
            },
            "00 01  00 00 00 07  3E 00 00 00"),
        Payload<ScTeamPveTaskInfo>(
            "team task info puts the price array between the byte fields",
            [](ScTeamPveTaskInfo& m) {
                m.type = 2;
                m.buyTimes = 1;
                m.maxbuyTimes = 3;
                m.maxenterTimes = 5;
                // One price is the count 00 01, the item type 00 02 and the price 00 0A. It sits
                // after the four bytes 02 01 03 05 and before 04 09 06, so moving the array within
                // the message would change the bytes.
                m.cost = {Make<PPrice>([](PPrice& p) {
                    p.itemTypeId = 2;
                    p.price = 10;
                })};
                m.nowProcess = 4;
                m.maxProcess = 9;
                m.enterTimes = 6;
            },
            "02 01 03 05  00 01 00 02 00 0A  04 09 06  00 00"),
        Payload<ScWeflareMoney>(
            "welfare money carries its activity ID in one byte",
            [](ScWeflareMoney& m) {
                m.id = 3;
                m.money = 100;
            },
            "03  00 00 00 64  00 00"),
        Payload<ScNpcDatingGetDialogueData>("dialogue data with both records absent",
                                            NoFields<ScNpcDatingGetDialogueData>, "00 00  00  00"),
        Payload<ScNpcDatingEnterScene>(
            "an empty restaurant name is a single zero byte",
            [](ScNpcDatingEnterScene& m) {
                m.sceneId = 1;
                // The text "x" is 78 00 and serves as a marker: the single zero byte just before
                // it is the empty name.
                m.restaurantInfo = "x";
            },
            "00  00 00 00 01  00 00  00  78 00  00 00"),
        Payload<CsChatPrivate>(
            "chat text goes as UTF-8 with a closing zero",
            [](CsChatPrivate& m) {
                m.recvId = 1;
                // The tag is text, so "0" goes out as the character 30 and its terminator, not as
                // a zero byte. The content needs two bytes for its first character and three for
                // the second.
                m.tag = "0";
                m.content = "é你";
            },
            "00 00 00 00 00 00 00 01  00  30 00  C3 A9 E4 BD A0 00"),
    };
    for (const auto& c : cases) {
        // All cases run inside one test, so the trace is what tells a reader of the output which
        // case failed.
        SCOPED_TRACE(c.what);
        const Bytes got = c.encode();
        EXPECT_EQ(Hex(got), Hex(c.frame));
        // The input is the expected frame and not the bytes just encoded, so decoding is judged on
        // its own and a fault in the encoder cannot carry over into this check.
        EXPECT_EQ(Hex(c.reencode(c.frame)), Hex(c.frame)) << "decoding and encoding again changed the bytes";
    }
}

// The fold over the comma operator runs the lambda once for each listed type, from left to right.
// Each call is a scope of its own, so the trace and the message end before the next type starts.
template <class... T>
void ExpectEmptyPayloads() {
    (
        [] {
            SCOPED_TRACE(std::string(T::kName));
            auto msg = PacketObject::Create<T>();
            // The expected frame has an empty payload, so a field added to one of these classes by
            // mistake would lengthen the encoded frame and fail here.
            EXPECT_EQ(Hex(Encode(*msg)), Hex(Frame(T::kID, {})));
            msg->Destroy();
        }(),
        ...);
}

TEST(CatalogueGroupsB, RequestsWithoutFieldsAreTheHeaderAlone) {
    ExpectEmptyPayloads<ScWorldRankStart, ScWorldRankEnded, CsWorldRankInfo, CsWorldServerInfo, CsChatLeaveMessage,
                        CsChatAllMessage, CsChatRooms, CsChatRecent, CsHistoryHeads, CsHistoryRunes, CsHistoryAchieves,
                        CsChaseRoleReborn, CsChaseStarRewards, CsChaseActiveState, CsDailyTasks, CsDailyTaskInfo,
                        CsCooperateTask, CsSkillInfo, CsSkillBuyPoint, CsWishItemDropInfo, CsGuideInfo, CsPetInfos,
                        CsPetTaskInfos, CsPetCopyinfo, CsPetCopyopen, CsUnionRefresh, CsUnionInfo, CsBossHurtSort,
                        CsUnionSelfIntergral, CsUnionIntergral, CsAwakeInfo, CsWeflareInfo, CsAssistList, CsNpcMission,
                        CsNpcDatingOpenWindow, CsNpcDatingSettlement>();
}

// Received bytes and what they must decode to; `canonical` says whether encoding the
// result gives the same bytes back (a bool byte 2 or a presence byte 2 comes back as 0 or 1).
struct DecodeCase {
    // The closure in run holds the message type, the bytes and the checks, so cases for different
    // classes share one vector.
    std::string what;
    std::function<void()> run;
};

// The lambda copies its captures, but payloadHex is only a view, so the text behind it must
// outlive the case. The string literals passed below last for the whole program.
template <class T, class Check>
DecodeCase Decoding(std::string what, std::string_view payloadHex, Check check, bool canonical = true) {
    return DecodeCase{what, [=] {
                          const Bytes payload = cattest::FromHex(payloadHex);
                          auto msg = Decode<T>(payload);
                          // An ASSERT failing inside check leaves only that function; the
                          // comparison below and Destroy still run.
                          check(*msg);
                          // Skipped for input that encodes to different bytes even when decoded
                          // correctly, as with the flag byte 2, which comes back as 0.
                          if (canonical) {
                              EXPECT_EQ(Hex(Encode(*msg)), Hex(Frame(T::kID, payload)));
                          }
                          msg->Destroy();
                      }};
}

TEST(CatalogueGroupsB, ReceivedBytesDecodeByTheirDeclaredTypes) {
    const std::vector<DecodeCase> cases = {
        // A byte 0xFF is 255 where the field is unsigned and -1 where it is signed.
        Decoding<ScUnionBossOver>("union boss end result is unsigned", "FF 00 00 00 00 00 00 00 00",
                                  [](const ScUnionBossOver& m) { EXPECT_EQ(m.result, 255); }),
        Decoding<ScUnionBossOpen>("union boss open result is signed", "FF 00",
                                  [](const ScUnionBossOpen& m) {
                                      // The same leading byte FF gave 255 in the case before; here
                                      // the field is signed and yields -1. The second byte 00 is
                                      // the presence byte of bossinfo, hence the null pointer.
                                      EXPECT_EQ(m.result, -1);
                                      EXPECT_EQ(m.bossinfo, nullptr);
                                  }),
        Decoding<ScNpcCompleteMission>("NPC mission result is unsigned", "FF 06",
                                       [](const ScNpcCompleteMission& m) {
                                           // The second byte, 06, is the mission ID; both fields
                                           // take one byte, so the payload is two bytes long.
                                           EXPECT_EQ(m.result, 255);
                                           EXPECT_EQ(m.missionId, 6);
                                       }),
        Decoding<ScNpcTouch>("NPC touch result is signed", "FF", [](const ScNpcTouch& m) { EXPECT_EQ(m.result, -1); }),
        Decoding<ScPetTaskOperator>("pet task response is unsigned", "FF 00 01 00 02",
                                    [](const ScPetTaskOperator& m) {
                                        EXPECT_EQ(m.response, 255);
                                        EXPECT_EQ(m.cost, 2);
                                    }),
        Decoding<ScPetCopyinfo>("pet copy entries left are a signed byte", "01 FF 00 00 00 00 00",
                                [](const ScPetCopyinfo& m) {
                                    EXPECT_EQ(m.open, 1);
                                    // The second payload byte FF is read as signed, while open
                                    // before it is the plain 1.
                                    EXPECT_EQ(m.times, -1);
                                    EXPECT_TRUE(m.expend.empty());
                                }),
        Decoding<ScNpcExpr>("negative bond experience", "00 01 FF FE",
                            [](const ScNpcExpr& m) { EXPECT_EQ(m.addExpr, -2); }),
        Decoding<ScCooperateValue>(
            "a bool byte of 2 is false", "00 00 00 00 00 00 00 01  00 07  02",
            [](const ScCooperateValue& m) {
                EXPECT_EQ(m.uid, 1u);
                EXPECT_EQ(m.value, 7);
                // Only the byte 1 counts as true in a bool field, so 2 reads as false and would be
                // written back as 0. This differs from presence bytes, where the next case but one
                // reads 2 as present.
                EXPECT_FALSE(m.isSelf);
            },
            false),
        Decoding<ScCooperateValue>("a bool byte of 1 is true", "00 00 00 00 00 00 00 01  00 07  01",
                                   [](const ScCooperateValue& m) { EXPECT_TRUE(m.isSelf); }),
        Decoding<ScTrainAward>(
            "a presence byte of 2 means present",
            "02  00 00 00 01  00 00 00 02  00 00 00 03  00 04  00 00 00 05  00 00 00 06  00 00",
            [](const ScTrainAward& m) {
                // Stops before the record is dereferenced. After the presence byte come three
                // four-byte numbers, then fatigue in two bytes as 00 04, so the values behind it
                // only fit if that width is right. Encoding again writes the presence byte as 1,
                // which is why the case is marked non-canonical.
                ASSERT_NE(m.awards, nullptr);
                EXPECT_EQ(m.awards->coin, 1);
                EXPECT_EQ(m.awards->fatigue, 4);
                EXPECT_EQ(m.awards->expr, 6);
            },
            false),
        Decoding<ScChaseTaskOver>("absent reward stays absent, in the copy too", "00  00  03  00 00  05",
                                  [](const ScChaseTaskOver& m) {
                                      EXPECT_EQ(m.reward, nullptr);
                                      EXPECT_EQ(m.overStar, 3);
                                      EXPECT_TRUE(m.overStarRewards.empty());
                                      EXPECT_EQ(m.friendPoint, 5);
                                      // Clone has to cope with the null reward and still copy the
                                      // fields behind it. The copy is a message of its own, so it
                                      // is destroyed here, while the original is destroyed by
                                      // Decoding.
                                      auto copy = m.Clone();
                                      EXPECT_EQ(copy->reward, nullptr);
                                      EXPECT_EQ(copy->friendPoint, 5);
                                      copy->Destroy();
                                  }),
        Decoding<ScWorldServerInfo>("chat server address with role ID 0",
                                    "00 00 00 00 00 00 00 00  6C 6F 63 61 6C 68 6F 73 74 00  1F 90",
                                    [](const ScWorldServerInfo& m) {
                                        EXPECT_EQ(m.roleId, 0u);
                                        EXPECT_EQ(m.host, "localhost");
                                        // The port takes two bytes after the terminator of the
                                        // host: 1F 90 is 31 * 256 + 144 = 8080.
                                        EXPECT_EQ(m.port, 8080);
                                    }),
        Decoding<ScNpcMissionChange>("absent mission record", "00",
                                     [](const ScNpcMissionChange& m) { EXPECT_EQ(m.missions, nullptr); }),
        Decoding<ScUnionApplySolve>("decision with no applicants, result last", "03  00 00 00 00  00 00  02",
                                    [](const ScUnionApplySolve& m) {
                                        EXPECT_EQ(m.type, 3);
                                        EXPECT_TRUE(m.playerid.empty());
                                        // The result comes after the array, so reading 2 here
                                        // shows that the empty list used just its two-byte count.
                                        EXPECT_EQ(m.result, 2);
                                    }),
        Decoding<ScUnionBeExit>("removed role 0", "00 00 00 00 00 00 00 00",
                                [](const ScUnionBeExit& m) { EXPECT_EQ(m.roleid, 0); }),
        Decoding<ScUnionPlayerLine>("member IDs are signed 64-bit", "01  FF FF FF FF FF FF FF FF",
                                    [](const ScUnionPlayerLine& m) {
                                        EXPECT_EQ(m.state, 1);
                                        // Eight bytes of FF are -1 in a signed 64-bit field; read
                                        // as unsigned they would be the largest value of that
                                        // width.
                                        EXPECT_EQ(m.id, -1);
                                    }),
        Decoding<ScPetItemDropInfo>("pet drop rates reuse the wish record without presence bytes",
                                    "00 02  00 00 00 07 3E 00 00 00  00 00 00 08 3F 80 00 00",
                                    [](const ScPetItemDropInfo& m) {
                                        // The size is asserted first, as the lines below index two
                                        // elements. Each takes eight bytes, four for the item and
                                        // four for the rate, one right after the other.
                                        ASSERT_EQ(m.dropinfo.size(), 2u);
                                        EXPECT_EQ(m.dropinfo[0]->itemID, 7);
                                        // Exact comparison is fine for these rates, because 0.125
                                        // and 1.0 have exact single-precision patterns, 3E 00 00
                                        // 00 and 3F 80 00 00.
                                        EXPECT_EQ(m.dropinfo[0]->dropRate, 0.125f);
                                        EXPECT_EQ(m.dropinfo[1]->dropRate, 1.0f);
                                    }),
        Decoding<ScChatRoomMessage>("world chat line with non-ASCII card and text",
                                    "00 00 00 00 00 00 00 6E  00"
                                    "  E5 90 8D 2F 31 2F 61 2F 32 2F 33 00"               // "名/1/a/2/3"
                                    "  D0 BC D0 B8 D1 80 20 E2 9C 93 20 F0 9F 8E AE 00",  // "мир ✓ 🎮"
                                    [](const ScChatRoomMessage& m) {
                                        EXPECT_EQ(m.sendId, 110u);
                                        EXPECT_EQ(m.type, 0);
                                        EXPECT_EQ(m.tag, "名/1/a/2/3");
                                        // The text mixes characters of one to four UTF-8 bytes;
                                        // the last one is F0 9F 8E AE. They must arrive as the
                                        // same bytes, with no conversion in between.
                                        EXPECT_EQ(m.content, "мир ✓ 🎮");
                                    }),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST(CatalogueGroupsB, ChatTextRoundTripsUnchanged) {
    const std::vector<std::string> texts = {"", "plain", "公会/0/avatar_3/12/4", "Привет, 世界! ✓ 🎮", "tab\tand\nline"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto msg = PacketObject::Create<ScChatGroup>();
        msg->sendId = 111;
        msg->type = 0;
        msg->tag = text;
        // Doubling the text makes content differ from tag for each non-empty sample, so a reader
        // or writer that swapped the two would be caught.
        msg->content = text + text;
        // The frame is complete before the message is given back, so what follows depends on the
        // bytes alone.
        const Bytes frame = Encode(*msg);
        msg->Destroy();
        auto back = Decode<ScChatGroup>(Bytes(frame.begin() + Packet::headerSize, frame.end()));
        EXPECT_EQ(back->tag, text);
        EXPECT_EQ(back->content, text + text);
        back->Destroy();
    }
}

TEST(CatalogueGroupsB, NestedMessageIsCopiedDeeply) {
    auto wish = PacketObject::Create<ScWishWish>();
    wish->decomposeInfo = Make<ScEquipWeaponDecompose>([](ScEquipWeaponDecompose& d) { d.pieceNum = 4; });
    auto copy = wish->Clone();
    ASSERT_NE(copy->decomposeInfo, nullptr);
    // Equal content would not be enough: a copy sharing the same record would pass the other two
    // checks as well. Only the differing pointers show that Clone made a new one.
    EXPECT_NE(copy->decomposeInfo, wish->decomposeInfo);
    EXPECT_EQ(copy->decomposeInfo->pieceNum, 4);

    // Clearing lets the nested record go without destroying it: a holder keeps a live record.
    auto kept = wish->decomposeInfo;
    wish->Destroy();
    EXPECT_FALSE(kept->destroyed);
    EXPECT_EQ(kept->pieceNum, 4);
    copy->Destroy();
}

// Group sizes, ID ranges and directions as the catalogue's own numbering scheme gives them.
TEST(CatalogueGroupsB, GroupsHaveTheirClassesIdsAndDirections) {
    // Maps each group to its number of classes. Groups 20 and 22 have no entry, so a type
    // appearing in one of them would add a key to counted and fail the final comparison.
    const std::map<int, int> expected = {{13, 27}, {14, 12}, {15, 26}, {16, 19}, {17, 30}, {18, 8}, {19, 7}, {21, 6},
                                         {23, 29}, {24, 61}, {25, 30}, {26, 11}, {27, 9},  {28, 2}, {29, 41}};
    std::map<int, int> counted;
    for (const PacketTypeInfo& t : CatalogueTypes()) {
        // Lower groups are left out of the count, as expected starts at 13.
        if (t.group < 13) continue;
        ++counted[t.group];
        SCOPED_TRACE(std::string(t.name));
        // Group 18 follows neither formula below: 10180 would come out as 1 by the hundreds rule
        // and as 10 by the thousands rule. Its range 10180 to 10187 holds eight IDs, the same
        // number as the eight classes expected.
        if (t.group == 18) {
            EXPECT_GE(t.id, 10180);
            EXPECT_LE(t.id, 10187);
        } else if (t.group >= 19) {
            // From 19 on the group is the thousands part of the ID: 23015 / 1000 = 23.
            EXPECT_EQ(t.id / 1000, t.group);
        } else {
            // Groups 13 to 17 lie in blocks of a hundred above 10000: 11525, the ID of
            // CsChaseMoppingUp, gives 1525 / 100 = 15 in integer division.
            EXPECT_EQ((t.id - 10000) / 100, t.group);
        }
        const std::string_view name = t.name;
        if (name.starts_with("Cs")) {
            EXPECT_EQ(t.direction, Direction::ToServer);
        } else if (name.starts_with("Sc")) {
            EXPECT_EQ(t.direction, Direction::ToClient);
        } else {
            // The one class in these groups without a direction prefix. It has an ID, 19005, so it
            // is included in the seven of group 19 although it is a record.
            EXPECT_EQ(name, "PWishItemDropInfo");
            EXPECT_EQ(t.direction, Direction::Record);
        }
    }
    // Compared once after the loop, so a missing class, an extra class and an unexpected group all
    // show up in the same two maps.
    EXPECT_EQ(counted, expected);

    // The test-local registry: the global one belongs to the message base's own tests.
    const PacketRegistry& registry = cattest::CatalogueRegistry();
    EXPECT_EQ(registry.NameOf(19005), "PWishItemDropInfo");
    EXPECT_EQ(registry.NameOf(10180), "CsSkillInfo");
    // 23015 is 59 E7, the ID written out in the CsBuySummon frame above, so the registry and the
    // encoder are held to the same number.
    EXPECT_EQ(registry.NameOf(23015), "CsBuySummon");
    EXPECT_EQ(registry.NameOf(29041), "ScNpcDatingSettlement");
}

}  // namespace
