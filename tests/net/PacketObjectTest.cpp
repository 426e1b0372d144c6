// Message objects: the field-driven codec, pools, Clear/CopyTo/Clone and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "net/LogCapture.h"
#include "net/TestMessages.h"

namespace {

using namespace net;
using Bytes = std::vector<uint8_t>;

// Writes a message as a complete frame and reads it into another object. The end position is
// checked too: a reader that takes fewer bytes than the writer made could still give equal fields.
template <class T>
std::shared_ptr<T> RoundTrip(const T& msg) {
    auto out = msg.BuildPacket();
    // Flush must come before the copy, as it adds the six frame bytes that Build with `true`
    // expects below.
    out->Flush();
    Bytes frame = out->bytes();
    out->Destroy();
    auto in = Packet::Build(static_cast<int64_t>(T::kID) | (static_cast<int64_t>(frame.size() - 4) << 16), frame, true);
    auto copy = PacketObject::Create<T>();
    copy->ReadFromPacket(*in);
    EXPECT_EQ(in->readPos(), in->size()) << T::kName;
    in->Destroy();
    return copy;
}

// Takes the record from the pool, so a test that counts pooled records must clear the pool at the
// right moment relative to this call.
std::shared_ptr<TestRecord> MakeRecord(uint16_t id, std::string label, std::vector<int32_t> values) {
    auto r = PacketObject::Create<TestRecord>();
    r->id = id;
    r->label = std::move(label);
    r->values = std::move(values);
    return r;
}

TEST(PacketObject, EveryWireTypeRoundTrips) {
    auto s = PacketObject::Create<TestScalars>();
    s->flag = true;
    // The limits of each width show a lost sign or a narrowed value, which small numbers would let
    // through.
    s->i8 = -128;
    s->u8 = 255;
    s->i16 = -32768;
    s->u16 = 65535;
    s->i32 = std::numeric_limits<int32_t>::min();
    s->u32 = 0xFFFFFFFFu;
    s->i64 = std::numeric_limits<int64_t>::min();
    s->u64 = ~uint64_t{0};
    s->f32 = -1.25f;
    s->f64 = 3.141592653589793;
    s->text = "héllo";
    auto s2 = RoundTrip(*s);
    // Comparing the log texts covers all the fields they print in one check.
    EXPECT_EQ(s2->ToLogString(), s->ToLogString());

    auto a = PacketObject::Create<TestArrays>();
    a->flags = {true, false, true};
    a->bytes = {0, 255};
    a->sbytes = {-1, 1};
    a->shorts = {-5};
    a->ushorts = {7, 8};
    a->ints = {1, -2, 3};
    a->uints = {4000000000u};
    a->longs = {-9};
    a->ulongs = {~uint64_t{0}};
    a->floats = {0.5f};
    a->doubles = {1e300};
    a->texts = {"x", "", "yz"};
    auto a2 = RoundTrip(*a);
    EXPECT_EQ(a2->flags, a->flags);
    EXPECT_EQ(a2->sbytes, a->sbytes);
    EXPECT_EQ(a2->ulongs, a->ulongs);
    EXPECT_EQ(a2->texts, a->texts);
    EXPECT_EQ(a2->ToLogString(), a->ToLogString());

    auto n = PacketObject::Create<TestNested>();
    n->seq = 9;
    n->many = {MakeRecord(1, "a", {1}), MakeRecord(2, "b", {})};
    n->class_ = -3;
    auto n2 = RoundTrip(*n);
    EXPECT_EQ(n2->single, nullptr);  // absent stays absent
    ASSERT_EQ(n2->many.size(), 2u);
    EXPECT_EQ(n2->many[1]->label, "b");
    EXPECT_EQ(n2->class_, -3);

    // The reverse case: the optional record is there and the array is empty.
    n->single = MakeRecord(5, "s", {});
    n->many.clear();
    auto n3 = RoundTrip(*n);
    ASSERT_NE(n3->single, nullptr);
    EXPECT_EQ(n3->single->id, 5);
    EXPECT_TRUE(n3->many.empty());
}

TEST(PacketObject, NestedRecordWireForm) {
    auto n = PacketObject::Create<TestNested>();
    n->seq = 1;
    n->single = MakeRecord(0x0102, "a", {3});
    n->many = {MakeRecord(4, "", {})};
    n->class_ = 0;
    auto p = n->BuildPacket();
    // No Flush, so the bytes start with seq. The optional record has a presence byte in front,
    // while array elements follow their count directly. An empty record takes 5 bytes: 2 for the
    // ID, 1 for the text's terminator and 2 for the array count.
    EXPECT_EQ(p->bytes(), (Bytes{0, 0, 0, 1,                         // seq
                                 1, 1, 2, 'a', 0, 0, 1, 0, 0, 0, 3,  // presence, record
                                 0, 1, 0, 4,   0, 0, 0,              // count, record (no presence)
                                 0, 0, 0, 0,   0}));                 // class, tick
    p->Destroy();

    // A presence byte of 2 is present.
    auto in = Packet::Build(TestNested::kID, Bytes{0, 0, 0, 0, 2, 0, 9, 0, 0, 0, 0, 0}, false);
    auto r = PacketObject::Create<TestNested>();
    r->ReadFromPacket(*in);
    // The frame ends after the count of `many`, so class and tick are read past the end and the
    // record must survive that.
    ASSERT_NE(r->single, nullptr);
    EXPECT_EQ(r->single->id, 9);
}

TEST(PacketObject, RecordArrayCountIsNotTrustedBeyondTheBytes) {
    nettest::LogCapture log;
    // Count 65535 with no bytes for the records: nothing is allocated for them.
    auto in = Packet::Build(TestNested::kID, Bytes{0, 0, 0, 1, 0, 0xFF, 0xFF}, false);
    auto r = PacketObject::Create<TestNested>();
    r->ReadFromPacket(*in);
    // No bytes are left, which is room for no record at all, so the count of 65535 is cut to 0.
    // Number arrays differ: they keep their count and fill up with zeros.
    EXPECT_TRUE(r->many.empty());
    EXPECT_EQ(r->seq, 1u);
}

TEST(PacketObject, AMessageOverTheDecodeBudgetIsNotMade) {
    nettest::LogCapture log;
    // PacketObject::Create finds the type by the packet's ID, so the test messages must be
    // registered first.
    nettest::RegisterTestMessages();
    // Two records, each naming 65535 values it does not carry: 256 KiB made by the first alone.
    const Bytes payload = {0, 0, 0, 1, 0, 0, 2, 0, 1, 0, 0xFF, 0xFF, 0, 2, 0, 0xFF, 0xFF};
    auto in = Packet::Build(TestNested::kID, payload, false);
    EXPECT_NE(PacketObject::Create(*in), nullptr) << "the default budget takes it";
    // The first Create has read the frame to its end. Set puts it back to the start and begins a
    // new budget.
    in->Set(TestNested::kID, payload, false);
    // The first record's array alone needs 65535 * 4 = 262140 bytes against 65536 allowed. Create
    // then gives null, not a half-filled message.
    in->decodeBudget(64 * 1024);
    EXPECT_EQ(PacketObject::Create(*in), nullptr);
    EXPECT_TRUE(in->overBudget());
    // A refused charge isn't added to the total, so the total can't pass the limit.
    EXPECT_LE(in->decodedBytes(), 64 * 1024);
    in->Destroy();
}

TEST(PacketObject, PoolReuseStartsFromZeroAndDestroyIsOnce) {
    auto& pool = PacketObjectOf<TestScalars>::pool();
    // Without this, objects left by other tests would change the pool's size and could be handed
    // out first.
    pool.Clear();
    auto m = PacketObject::Create<TestScalars>();
    m->i32 = 77;
    m->text = "another conversation";
    m->dontDestroyOnSend = true;
    TestScalars* raw = m.get();
    m->Destroy();
    // An object pooled twice would be handed to two owners; the `destroyed` flag stops the second
    // return.
    m->Destroy();
    EXPECT_EQ(pool.size(), 1);
    EXPECT_TRUE(m->destroyed);

    // `m` still points to this same object, now live for a new owner. A pointer kept after Destroy
    // may therefore show someone else's message.
    auto again = PacketObject::Create<TestScalars>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_FALSE(again->destroyed);
    EXPECT_FALSE(again->dontDestroyOnSend);
    EXPECT_EQ(again->i32, 0);
    EXPECT_EQ(again->text, "");
    EXPECT_EQ(again->packetID(), TestScalars::kID);
    EXPECT_EQ(again->packetName(), "TestScalars");
    EXPECT_EQ(again->packetGroup(), 1);
    again->Destroy();
}

TEST(PacketObject, ReleaseHandsTheHoldersReferenceToThePool) {
    auto& pool = PacketObjectOf<TestScalars>::pool();
    pool.Clear();
    auto m = PacketObject::Create<TestScalars>();
    const std::shared_ptr<TestScalars> other = m;  // another holder sees it destroyed
    // Unlike Destroy, Release also empties the caller's pointer, so the caller can't go on using a
    // pooled object through it.
    PacketObject::Release(m);
    EXPECT_EQ(m, nullptr);
    EXPECT_TRUE(other->destroyed);
    EXPECT_EQ(pool.size(), 1);
    // A separate copy, because Release will null it and `other` is needed for the last check.
    std::shared_ptr<TestScalars> again = other;
    PacketObject::Release(again);  // once only
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(PacketObject::Create<TestScalars>().get(), other.get());
}

TEST(PacketObject, PoolCapsAt256) {
    auto& pool = PacketObjectOf<TestEmpty>::pool();
    pool.Clear();
    std::vector<std::shared_ptr<TestEmpty>> held;
    // All 300 must be alive at once. Destroying each one inside this loop would reuse a single
    // object, and the pool would never grow beyond one.
    for (int i = 0; i < 300; ++i) held.push_back(PacketObject::Create<TestEmpty>());
    for (auto& m : held) m->Destroy();
    // The last 44 objects find the pool full and aren't kept in it.
    EXPECT_EQ(pool.size(), 256);
}

TEST(PacketObject, ClearDestroysRecordArraysAndLetsNestedRecordsGo) {
    auto n = PacketObject::Create<TestNested>();
    auto kept = MakeRecord(1, "kept", {1, 2});
    auto element = MakeRecord(2, "element", {});
    n->seq = 5;
    n->single = kept;
    n->many = {element};
    // Two rules apply here. Array elements belong to the message and are destroyed with it, even
    // if someone else holds a pointer to them. A single nested record that is also held elsewhere
    // is merely let go.
    n->Destroy();
    EXPECT_FALSE(kept->destroyed);  // still usable by whoever holds it
    EXPECT_EQ(kept->label, "kept");
    EXPECT_TRUE(element->destroyed);
    EXPECT_EQ(n->single, nullptr);
    EXPECT_TRUE(n->many.empty());
    EXPECT_EQ(n->seq, 5u);  // Clear keeps scalars; Create zeroes them

    // One that only the message held goes back to its pool.
    auto& pool = PacketObjectOf<TestRecord>::pool();
    // Emptied so that the only record that can arrive is the one made below.
    pool.Clear();
    n = PacketObject::Create<TestNested>();
    n->single = MakeRecord(3, "alone", {});
    // A raw pointer on purpose: a second shared_ptr would count as another holder and keep the
    // record out of the pool.
    const TestRecord* alone = n->single.get();
    n->Destroy();
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(PacketObject::Create<TestRecord>().get(), alone);
}

TEST(PacketObject, CopyToIsDeepAndReusesALiveTarget) {
    auto src = PacketObject::Create<TestNested>();
    src->seq = 3;
    src->single = MakeRecord(1, "one", {1, 2, 3});
    src->many = {MakeRecord(2, "two", {}), MakeRecord(3, "three", {4})};
    src->tick = "secret-ticket";

    // Clone must make new nested records as well. With shared ones, destroying either message
    // would destroy array elements the other still uses.
    auto copy = src->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), src.get());
    EXPECT_EQ(copy->seq, 3u);
    ASSERT_NE(copy->single, nullptr);
    EXPECT_NE(copy->single.get(), src->single.get());
    EXPECT_EQ(copy->single->values, src->single->values);
    ASSERT_EQ(copy->many.size(), 2u);
    EXPECT_NE(copy->many[1].get(), src->many[1].get());
    EXPECT_EQ(copy->many[1]->values, std::vector<int32_t>{4});

    // Copying into a live target destroys its old record-array elements first.
    auto old0 = copy->many[0], old1 = copy->many[1];
    src->many.clear();
    src->single = nullptr;  // nothing to clone, so the destroyed elements stay in the pool
    src->seq = 4;
    // A second pointer to the same object; `copy` keeps the address to compare with after the
    // call.
    std::shared_ptr<TestNested> target = copy;
    src->CopyTo(target);
    EXPECT_EQ(target.get(), copy.get());
    EXPECT_TRUE(old0->destroyed);
    EXPECT_TRUE(old1->destroyed);
    EXPECT_TRUE(target->many.empty());
    EXPECT_EQ(target->seq, 4u);

    // A destroyed target is replaced by a new object.
    std::shared_ptr<TestNested> dead = PacketObject::Create<TestNested>();
    dead->Destroy();
    auto deadRaw = dead.get();
    // With the pool left as it was, the replacement could be the very object just destroyed, and
    // the pointers would be equal.
    PacketObjectOf<TestNested>::pool().Clear();
    src->CopyTo(dead);
    EXPECT_NE(dead.get(), deadRaw);
    EXPECT_FALSE(dead->destroyed);
    EXPECT_EQ(dead->seq, 4u);

    std::shared_ptr<TestNested> none;
    // CopyInto fills an existing target and makes none, so null stays null.
    src->CopyInto(none);
    EXPECT_EQ(none, nullptr);
}

TEST(PacketObject, ReNewKeepsLiveObjectAndReplacesDeadOne) {
    std::shared_ptr<TestRecord> p;
    // A null pointer gets a new object.
    PacketObject::ReNew(p);
    ASSERT_NE(p, nullptr);
    auto first = p.get();
    p->label = "x";
    // A live object is cleared in place and keeps its address, so other holders see the clearing
    // too.
    PacketObject::ReNew(p);
    EXPECT_EQ(p.get(), first);
    EXPECT_EQ(p->label, "x");  // Clear keeps strings
    p->Destroy();
    // Forces a new allocation; otherwise the pool could give back the object just destroyed.
    PacketObjectOf<TestRecord>::pool().Clear();
    PacketObject::ReNew(p);
    EXPECT_NE(p.get(), first);
}

TEST(PacketObject, LogTextMasksSecrets) {
    auto n = PacketObject::Create<TestNested>();
    n->seq = 1;
    n->tick = "t0ps3cret";
    n->single = MakeRecord(2, "r", {1});
    const std::string text = n->ToLogString();
    // The secret must be missing from the text while its field name still shows, so a log reader
    // can tell that the field exists.
    EXPECT_EQ(text.find("t0ps3cret"), std::string::npos);
    EXPECT_NE(text.find("tick: ***"), std::string::npos);
    // The field prints under the name "class", without the underscore that the C++ member needs
    // because `class` is a keyword.
    EXPECT_NE(text.find("class: 0"), std::string::npos);
    EXPECT_NE(text.find("single: TestRecord{id: 2, label: \"r\", values: [1]}"), std::string::npos);
}

TEST(PacketRegistry, RefusesIdZeroAndDuplicates) {
    nettest::LogCapture log;
    // A registry of its own keeps the bad entries away from the shared one that
    // PacketObject::Create uses.
    PacketRegistry registry;
    const PacketTypeInfo types[] = {
        {0, 0, Direction::Record, "NoInfo", nullptr},
        MakePacketTypeInfo<TestScalars>(),
        {TestScalars::kID, 1, Direction::Both, "Impostor", nullptr},
        MakePacketTypeInfo<TestEmpty>(),
    };
    // Two of the four entries are taken. The one with ID 0 and the second one with the ID of
    // TestScalars are refused, each with its own log line.
    EXPECT_EQ(registry.Collect(types), 2u);
    EXPECT_TRUE(
        log.Contains("PacketObject::CollectAllRegisteredPackets: Packet [NoInfo] has invalid packet "
                     "definition, ID can not be zero."));
    EXPECT_TRUE(log.Contains("Packet [60003:Impostor] has duplicated packet ID. Old packet: [TestScalars]"));
    // The first entry for an ID stays; a later duplicate doesn't replace it.
    EXPECT_EQ(registry.NameOf(TestScalars::kID), "TestScalars");
    EXPECT_EQ(registry.NameOf(12345), "Undefined");
    EXPECT_EQ(registry.Find(0), nullptr);
}

TEST(PacketRegistry, CreatesMessagesFromFrames) {
    nettest::RegisterTestMessages();
    auto rec = MakeRecord(7, "from frame", {});
    auto out = rec->BuildPacket();
    out->Flush();
    auto frame = out->bytes();
    out->Destroy();
    auto in = Packet::Build(TestRecord::kID | (int64_t{static_cast<int64_t>(frame.size()) - 4} << 16), frame, true);
    auto obj = PacketObject::Create(*in);
    ASSERT_NE(obj, nullptr);
    auto typed = std::dynamic_pointer_cast<TestRecord>(obj);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->label, "from frame");

    // 59999 is 0xEA5F, an ID without a registered type. The frame itself is well formed, so the
    // null result comes from the lookup and not from a short read.
    auto unknown = Packet::Build(int64_t{2} << 16 | 59999, Bytes{0, 0, 0, 2, 0xEA, 0x5F}, true);
    EXPECT_EQ(PacketObject::Create(*unknown), nullptr);
    EXPECT_EQ(PacketObject::GetDefinedPacketName(TestRecord::kID), "TestRecord");
}

}  // namespace

// ---- the message cursors against the packet's checked readers -------------------------------

// Reads a field list with the packet's own checked readers only, field by field, as a
// reference for what the message cursor must give on any frame.
struct CheckedReader {
    Packet& p;
    // VisitFields calls this with each field's name and a reference to the field; the type alone
    // picks the reader.
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        // The order of the branches matters: the vectors with their own readers must be tested
        // before the general vector branch, which would otherwise read bools and texts as plain
        // numbers. What matches nothing above is read as a single number.
        if constexpr (std::is_same_v<F, bool>) f = p.ReadBoolean();
        else if constexpr (std::is_same_v<F, uint8_t>) f = p.ReadByte();
        else if constexpr (std::is_same_v<F, int8_t>) f = p.ReadSByte();
        else if constexpr (std::is_same_v<F, std::string>) f = p.ReadString();
        else if constexpr (std::is_same_v<F, std::vector<bool>>) f = p.ReadBooleanArray();
        else if constexpr (std::is_same_v<F, std::vector<uint8_t>>) f = p.ReadByteArray();
        else if constexpr (std::is_same_v<F, std::vector<int8_t>>) f = p.ReadSByteArray();
        else if constexpr (std::is_same_v<F, std::vector<std::string>>) f = p.ReadStringArray();
        else if constexpr (std::is_same_v<F, std::shared_ptr<TestRecord>>) {
            // Null is set first, so an absent record and one the budget refuses both end as null.
            // The presence byte is read before the charge, so an absent record costs nothing.
            f = nullptr;
            if (p.ReadByte() != 0 && p.Charge(sizeof(TestRecord))) f = Read<TestRecord>();
        } else if constexpr (std::is_same_v<F, RefArray<TestRecord>>) {
            const std::size_t count = p.ReadUInt16();
            const std::size_t left = static_cast<std::size_t>(p.size() - p.readPos());
            // Limits the count to what the remaining bytes could hold. With a minimum record size
            // of 5 and 12 bytes left, a count of 65535 becomes 2.
            const std::size_t trusted = std::min(count, left / PacketObjectOf<TestRecord>::MinWireSize());
            f.clear();
            // The array's pointers are charged together before any record is made; each record is
            // then charged separately in the loop.
            if (count == 0 || !p.Charge(trusted * sizeof(f[0]))) return;
            // The record on which the budget runs out is added as null, and the loop ends there.
            // An array can thus be shorter than its trusted count, with a null at its end.
            for (std::size_t i = 0; i < trusted && !p.overBudget(); ++i)
                f.push_back(p.Charge(sizeof(TestRecord)) ? Read<TestRecord>() : nullptr);
        } else if constexpr (core::kIsVector<F>) f = p.ReadNumberArray<typename F::value_type>();
        else f = p.ReadNumber<F>();
    }
    // Visits the new record's fields with this same reader, so nested fields draw on the same
    // position and the same budget.
    template <class R>
    std::shared_ptr<R> Read() {
        auto r = PacketObject::Create<R>();
        core::VisitFields(*r, *this);
        return r;
    }
};

// Everything a caller can observe from one decoding, kept after the message and the packet have
// gone back to their pools.
struct Decoded {
    std::string values;
    std::vector<std::string> log;
    int32_t readPos;
    // Holds -1 once the budget was exceeded, so the ways must agree that it ran out but not on how
    // much had been counted by then.
    int64_t decoded;
};

// The checked readers, the message cursor over an object from the pool, and the registry's decoder.
enum class Way { Checked, Cursor, Decoder };

// Decodes one payload in the chosen way and collects the result. The capture is made first, so it
// has the lines of the whole run, and it is local, so each run starts with none.
template <class T>
Decoded DecodeWith(const Bytes& payload, Way way, int64_t budget) {
    nettest::LogCapture log;
    auto in = Packet::Build(T::kID, payload, false);
    // Must be set before the first read, since fields are charged as they are read.
    in->decodeBudget(budget);
    std::shared_ptr<T> m;
    if (way == Way::Checked) {
        m = PacketObject::Create<T>();
        CheckedReader reader{*in};
        core::VisitFields(*m, reader);
    } else if (way == Way::Cursor) {
        // As a received frame is read: over an object from the pool, with what its last use left.
        m = std::static_pointer_cast<T>(PacketObjectOf<T>::MakeToRead());
        m->ReadFromPacket(*in);
    } else {
        // The object is used below without a null check, so the decoder must return one even when
        // the budget ran out.
        m = std::static_pointer_cast<T>(MakePacketTypeInfo<T>().decode(*in));
    }
    Decoded d{m->ToLogString(), {}, in->readPos(), in->overBudget() ? -1 : in->decodedBytes()};
    for (const auto& line : log.lines()) d.log.push_back(line.text);
    // Gives the object back with values still in it. A later Cursor run can then start from a used
    // object, which would show any field the cursor forgot to overwrite.
    m->Destroy();
    in->Destroy();
    return d;
}

// Every cut of the frame and every byte of it replaced: the same values, log lines and end position.
template <class T>
void ExpectSameAsCheckedReaders(const std::shared_ptr<T>& msg) {
    // Left without Flush, as DecodeWith takes the payload without its frame header.
    auto out = msg->BuildPacket();
    const Bytes full = out->bytes();
    out->Destroy();
    std::vector<Bytes> frames;
    // The bounds include both the empty frame and the whole one.
    for (std::size_t n = 0; n <= full.size(); ++n)
        frames.emplace_back(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    // A zero ends a text early or empties a count, 0xFF makes counts huge and text invalid, and
    // 0xC3 opens a two-byte UTF-8 character that the next byte may not complete. A payload of 20
    // bytes gives 21 cuts and 60 altered frames.
    for (std::size_t i = 0; i < full.size(); ++i)
        for (uint8_t b : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0xC3}}) {
            Bytes f = full;
            f[i] = b;
            frames.push_back(std::move(f));
        }
    // The decode budget running out at every point of the whole frame, too.
    const int64_t needs = DecodeWith<T>(full, Way::Checked, Packet::defaultDecodeBudget).decoded;
    std::vector<int64_t> budgets = {Packet::defaultDecodeBudget};
    // The step grows with the size, so there are at most 64 budgets: for 200 bytes the step is 1 +
    // 3 = 4, which gives 50 of them, from 0 to 196. All lie below what the message needs, so each
    // one runs out.
    for (int64_t b = 0; b < needs; b += 1 + needs / 64) budgets.push_back(b);
    for (const auto& frame : frames)
        for (int64_t budget : budgets) {
            // Small budgets are tried on the whole frame alone; pairing them with every altered
            // frame would multiply the runs.
            if (budget != Packet::defaultDecodeBudget && frame != full) continue;
            const Decoded checked = DecodeWith<T>(frame, Way::Checked, budget);
            for (Way way : {Way::Cursor, Way::Decoder}) {
                const Decoded cursor = DecodeWith<T>(frame, way, budget);
                // Names the type, the way, the frame size and the budget, as a failure inside
                // these loops would otherwise not tell which case it was.
                const auto where = std::string(T::kName) + (way == Way::Cursor ? " cursor" : " decoder") +
                                   ", frame of " + std::to_string(frame.size()) + ", budget " + std::to_string(budget);
                EXPECT_EQ(cursor.values, checked.values) << where;
                EXPECT_EQ(cursor.log, checked.log) << where;
                EXPECT_EQ(cursor.readPos, checked.readPos) << where;
                EXPECT_EQ(cursor.decoded, checked.decoded) << where;
            }
        }
}

TEST(PacketObject, CursorReadsEveryFrameAsTheCheckedReadersDo) {
    auto s = PacketObject::Create<TestScalars>();
    s->flag = true;
    s->i16 = -2;
    s->u64 = 0x0102030405060708ull;
    s->f64 = 0.5;
    s->text = "h\xC3\xA9llo";
    ExpectSameAsCheckedReaders(s);
    // A text the reader scans in 16-byte steps: its end and its first non-ASCII byte in any step.
    s->text = std::string(21, 'a') + "\xC3\xA9" + std::string(17, 'b') + "\xE4\xBD\xA0";
    // The text has 43 bytes. Its first non-ASCII character starts at offset 21, in the second step
    // of 16, and the last one at offset 40, in the third; the cuts move the end through all of
    // them.
    ExpectSameAsCheckedReaders(s);

    auto a = PacketObject::Create<TestArrays>();
    a->flags = {true, false};
    a->bytes = {7};
    a->sbytes = {-1, 2};
    a->shorts = {-5, 6};
    a->uints = {4000000000u};
    a->doubles = {1.5, -2.25};
    // Texts of zero, one, three and 40 bytes, so one array has both empty texts and one longer
    // than two steps.
    a->texts = {"x", "", "\xE4\xBD\xA0", std::string(40, 'z')};
    ExpectSameAsCheckedReaders(a);

    auto n = PacketObject::Create<TestNested>();
    n->seq = 3;
    n->single = MakeRecord(9, "one", {1, 2});
    n->many = {MakeRecord(1, "a", {}), MakeRecord(2, "bc", {3})};
    n->tick = "t";
    ExpectSameAsCheckedReaders(n);
}

TEST(PacketObject, MessageWritesAtAnInnerWritePositionAndIsRefusedFieldByField) {
    auto r = MakeRecord(0x0102, "a", {3});
    auto p = Packet::Build(1, 0);
    p->Write(uint8_t{0xEE});
    // The record must now go in front of the byte already there. Its 10 bytes are 2 of ID, 2 of
    // text, 2 of count and 4 of value, and the write position ends right after them, before 0xEE.
    p->writePos(0);
    r->WriteToPacket(*p);
    EXPECT_EQ(p->bytes(), (Bytes{1, 2, 'a', 0, 0, 1, 0, 0, 0, 3, 0xEE}));
    EXPECT_EQ(p->writePos(), 10);
    p->Destroy();

    // Not writable: one refusal per field, the nested record's fields included.
    nettest::LogCapture log;
    auto n = PacketObject::Create<TestNested>();
    n->single = r;
    auto reading = Packet::Build(TestNested::kID, Bytes{}, false);
    n->WriteToPacket(*reading);
    // The message's seq, single, many, class and tick make five; the nested record's id, label and
    // values make three more. `many` is empty, so it adds just its own line.
    EXPECT_EQ(log.Count(net::LogLevel::Exception, "Packet not writable"), 5 + 3);
    reading->Destroy();
    n->Destroy();
}

// A record array read over the records a released message gave back: the same objects, live again, with the
// new frame's values and none of the old flags.
TEST(PacketObject, ARecordArrayReadOverPooledRecordsIsLiveAndNew) {
    nettest::RegisterTestMessages();
    auto frameOf = [](uint16_t a, uint16_t b) {
        auto n = PacketObject::Create<TestNested>();
        n->many = {MakeRecord(a, "x", {1, 2}), MakeRecord(b, "", {})};
        auto p = n->BuildPacket();
        p->Flush();
        Bytes frame = p->bytes();
        p->Destroy();
        n->Destroy();
        return frame;
    };
    auto decode = [](const Bytes& frame) {
        // The shift binds tighter than `|`, so this is the ID combined with the shifted length.
        // The 4 taken off are the length field's own bytes.
        auto in = Packet::Build(TestNested::kID | static_cast<int64_t>(frame.size() - 4) << 16, frame, true);
        auto m = std::static_pointer_cast<TestNested>(PacketObject::Create(*in));
        in->Destroy();
        return m;
    };
    // Both frames are made before the pool is cleared, because frameOf itself takes records from
    // the pool and gives them back. Made later, they would mix other records with the two being
    // followed.
    const Bytes firstFrame = frameOf(1, 2), secondFrame = frameOf(3, 4);
    PacketObjectOf<TestRecord>::pool().Clear();

    auto first = decode(firstFrame);
    ASSERT_EQ(first->many.size(), 2u);
    // Raw addresses, so that nothing but the message holds the records when it is released.
    const TestRecord* const before[] = {first->many[0].get(), first->many[1].get()};
    // A mark left on purpose, to show that reuse resets the flags.
    first->many[0]->dontDestroyOnRecv = true;
    PacketObject::Release(first);

    auto second = decode(secondFrame);
    ASSERT_EQ(second->many.size(), 2u);
    const TestRecord* const after[] = {second->many[0].get(), second->many[1].get()};
    // The same two objects must come back, but the order in which the pool hands them out is left
    // open.
    EXPECT_TRUE(std::is_permutation(std::begin(before), std::end(before), std::begin(after)));
    for (const auto& r : second->many) {
        EXPECT_FALSE(r->destroyed);
        EXPECT_FALSE(r->dontDestroyOnRecv);
    }
    EXPECT_EQ(second->many[0]->id, 3);
    EXPECT_EQ(second->many[0]->label, "x");
    EXPECT_EQ(second->many[0]->values, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(second->many[1]->id, 4);
    EXPECT_EQ(second->many[1]->label, "");
    // Either object may be the one that held {1, 2} before, so an empty array on the wire must
    // also empty the old list.
    EXPECT_TRUE(second->many[1]->values.empty());
}

TEST(PacketObject, ClearReturnsEachRecordOfAnArrayOnce) {
    auto& pool = PacketObjectOf<TestRecord>::pool();
    pool.Clear();
    auto twice = MakeRecord(1, "twice", {});
    auto n = PacketObject::Create<TestNested>();
    // Four entries but two distinct records: the null is skipped and the repeated record goes back
    // once, so the pool holds 2 and not 3.
    n->many = {twice, nullptr, twice, MakeRecord(2, "", {})};
    n->Destroy();
    EXPECT_EQ(pool.size(), 2);
    EXPECT_TRUE(twice->destroyed);
    auto first = PacketObject::Create<TestRecord>();
    auto second = PacketObject::Create<TestRecord>();
    // If `twice` had been pooled two times, both calls could return it, and two owners would write
    // to one record.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == twice || second == twice);
}
