/*
 * Checks the merge, interpolation, collection, bit mask, digest and vector helpers of util::Util
 * and util::ExtendedMethods with literal inputs, many of them at the edge of a range, empty or
 * null. The two structs exist for the merge tests: one is a record that exposes its fields to a
 * visitor, the other an element of a list inside it. The tests share no variables, so their order
 * does not matter. Where a failure should be reported, a local LogCapture counts the messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <unordered_map>

#include "LogCapture.h"
#include "core/Platform.h"
#include "ui/DataSource.h"
#include "util/ExtendedMethods.h"
#include "util/Util.h"

using util::ExtendedMethods;
using util::Util;

namespace {

// In a merge of event lists startFrame acts as the key: an event of the second list displaces
// those of the first with the same frame.
struct FrameEvent {
    int startFrame = 0;
    std::string name;
};

// Holds one field for each merge rule: a widened integer, a floating sum, a vector sum, a text
// that keeps the first value, and a list keyed by frame.
struct Params {
    int16_t hits = 0;
    double speed = 0;
    engine::Vector3 offset;
    std::string label;
    std::vector<std::shared_ptr<FrameEvent>> events;
    // C++ has no reflection to find members, so a visitor sees just the fields passed here; a new
    // field must be added to take part.
    template <class V>
    void Fields(V& v) {
        v("hits", hits);
        v("speed", speed);
        v("offset", offset);
        v("label", label);
        v("events", events);
    }
};

TEST(Merge, NumbersAndOthers) {
    // The sum 60000 does not fit int16_t, whose maximum is 32767, so the result type is int32_t.
    EXPECT_EQ(Util::SameTypeObjectAdd(int16_t(30000), int16_t(30000)), 60000);
    static_assert(std::is_same_v<decltype(Util::SameTypeObjectAdd(int16_t(1), int16_t(1))), int32_t>);
    // Plain signed overflow is undefined behaviour in C++, so the wrap must be made deliberately,
    // for example through unsigned arithmetic.
    EXPECT_EQ(Util::SameTypeObjectAdd(INT32_MAX, 1), INT32_MIN);  // wraps
    EXPECT_EQ(Util::SameTypeObjectAdd(uint32_t(5), uint32_t(7)), 12u);
    // An empty optional counts as absent, not as an error: the present value is returned, and two
    // empty ones give an empty result.
    EXPECT_DOUBLE_EQ(*Util::SameTypeObjectAdd(std::optional<double>(), std::optional<double>(2.5)), 2.5);
    EXPECT_FALSE(Util::SameTypeObjectAdd(std::optional<int>(), std::optional<int>()).has_value());
    EXPECT_TRUE(Util::SameTypeObjectAdd(true, false));
    EXPECT_EQ(Util::SameTypeObjectAdd(std::string("a"), std::string("b")), "a");
    EXPECT_EQ(Util::SameTypeObjectAdd(engine::Vector3(1, 2, 3), engine::Vector3(4, 5, 6)), engine::Vector3(5, 7, 9));
}

TEST(Merge, ArraysListsAndRecords) {
    // Vectors are interleaved by index, 1 then 7, and the rest of the longer one, 2 and 3,
    // follows.
    EXPECT_EQ(Util::SameTypeObjectAdd(std::vector<int>{1, 2, 3}, std::vector<int>{7}), (std::vector<int>{1, 7, 2, 3}));
    EXPECT_EQ(Util::SameTypeObjectAdd(std::list<char>{'x'}, std::list<char>{'y', 'z'}),
              (std::list<char>{'x', 'y', 'z'}));
    auto ev = [](int frame, const char* name) { return std::make_shared<FrameEvent>(FrameEvent{frame, name}); };
    auto a0 = ev(10, "a0"), a1 = ev(20, "a1"), b0 = ev(20, "b0");
    // Shared pointers compare by identity, so this checks which event objects survive: a0 at frame
    // 10 stays, and b0 takes the place of a1 at frame 20.
    EXPECT_EQ(Util::SameTypeObjectAdd(std::vector{a0, a1}, std::vector{b0}), (std::vector{a0, b0}));
    auto c0 = ev(10, "c0"), c1 = ev(10, "c1"), d0 = ev(10, "d0");
    // Both first-list events at frame 10 go, and d0 appears once, not once per displaced event.
    EXPECT_EQ(Util::SameTypeObjectAdd(std::vector{c0, c1}, std::vector{d0}), (std::vector{d0}));

    auto base = std::make_shared<Params>(Params{1, 0.5, {1, 1, 1}, "base", {a0, a1}});
    auto over = std::make_shared<Params>(Params{2, 0.25, {0, 1, 0}, "over", {b0}});
    auto merged = Util::SameTypeObjectAdd(base, over);
    ASSERT_TRUE(merged);
    // The merge builds a new record and must not write into either input.
    EXPECT_NE(merged, base);
    EXPECT_EQ(merged->hits, 3);
    EXPECT_DOUBLE_EQ(merged->speed, 0.75);
    EXPECT_EQ(merged->offset, engine::Vector3(1, 2, 1));
    EXPECT_EQ(merged->label, "base");
    EXPECT_EQ(merged->events, (std::vector{a0, b0}));
    // Created after the successful merge, so the single line counted belongs to the null operand,
    // for which the first record itself is returned.
    LogCapture log;
    EXPECT_EQ(Util::SameTypeObjectAdd(base, std::shared_ptr<Params>()), base);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Merge, LerpAndRemap) {
    // Components are treated as angles and take the shorter way: from 350 to 10 is +20, so halfway
    // is 360. The result is not folded back to 0.
    EXPECT_FLOAT_EQ(Util::Lerp(engine::Vector3(350, 0, 0), engine::Vector3(10, 0, 0), 0.5f).x, 360.0f);
    // The factor is clamped to 0..1: 2.0 acts as 1 and gives 350 + 20 = 370, and -1 further down
    // acts as 0.
    EXPECT_FLOAT_EQ(Util::Lerp(engine::Vector3(350, 0, 0), engine::Vector3(10, 0, 0), 2.0f).x, 370.0f);
    EXPECT_FLOAT_EQ(Util::Lerp(engine::Vector3(10, 0, 0), engine::Vector3(350, 0, 0), 0.5f).x, 0.0f);
    EXPECT_FLOAT_EQ(Util::Lerp(engine::Vector3(0, 0, 0), engine::Vector3(0, 90, 0), -1.0f).y, 0.0f);
    EXPECT_FLOAT_EQ(Util::RemapValue(5, 0, 10, 100, 200), 150.0f);
    // Unlike Lerp, RemapValue does not clamp: 20 lies at twice the old range, so the result is 100
    // + 2 * 100 = 300.
    EXPECT_FLOAT_EQ(Util::RemapValue(20, 0, 10, 100, 200), 300.0f);
    EXPECT_FLOAT_EQ(Util::RemapValue(3, 4, 4, 100, 200), 100.0f);  // empty range: the new start
}

TEST(Collections, DictionaryShortcuts) {
    std::unordered_map<int, int> counts;
    EXPECT_EQ(ExtendedMethods::Get(counts, 5), 0);
    EXPECT_EQ(ExtendedMethods::Get(counts, 5, -1), -1);
    // Get must not insert the missing key, as operator[] would. GetDefault below does store what
    // it creates, so its second call returns the same pointer.
    EXPECT_TRUE(counts.empty());
    std::map<std::string, std::shared_ptr<std::vector<int>>> lists;
    auto& first = ExtendedMethods::GetDefault(lists, "k");
    ASSERT_TRUE(first);
    EXPECT_EQ(ExtendedMethods::GetDefault(lists, "k"), first);
    std::vector<std::pair<std::string, int>> ordered = {{"Module_Equip", 1}, {"module_equip", 2}};
    EXPECT_EQ(ExtendedMethods::GetIgnoreCase(ordered, "MODULE_EQUIP"), 1);  // the first met wins
    // An exact match in second place does not beat the earlier entry that differs in case.
    EXPECT_EQ(ExtendedMethods::GetIgnoreCase(ordered, "module_equip"), 1);
    EXPECT_EQ(ExtendedMethods::GetIgnoreCase(ordered, "other", -1), -1);
    std::map<int, int>* missing = nullptr;
    EXPECT_FALSE(ExtendedMethods::TryAdd(missing, 1, 1));
    std::map<int, int> m{{1, 1}};
    // Despite the name, an existing key is overwritten, 1 becoming 9, and the call still reports
    // true.
    EXPECT_TRUE(ExtendedMethods::TryAdd(&m, 1, 9));
    EXPECT_EQ(m[1], 9);
}

TEST(Collections, SearchesAndReshaping) {
    const std::vector<int> v = {4, 7, 4, 9};
    auto isFour = [](int x) { return x == 4; };
    EXPECT_EQ(ExtendedMethods::FindIndex(v, isFour), 0);
    EXPECT_EQ(ExtendedMethods::FindLastIndex(v, isFour), 2);
    const ui::DataSource<int> source(std::make_shared<std::vector<int>>(v));
    EXPECT_EQ(ExtendedMethods::GetIndex(source, 9), 3);
    EXPECT_EQ(ExtendedMethods::GetIndex(source, 5), -1);
    EXPECT_EQ(ExtendedMethods::GetIndex(ui::DataSource<int>(), 4), -1);
    // Bounds outside the list are cut to it, so -5 to 100 searches the four elements and finds 9
    // at index 3.
    EXPECT_EQ(ExtendedMethods::FindIndex(v, -5, 100, [](int x) { return x == 9; }), 3);
    int calls = 0;
    // The third argument acts as an end index, not a count: from 2 to 1 is an empty range, so the
    // predicate is not called. A count of 1 would have tested element 2.
    EXPECT_EQ(ExtendedMethods::FindIndex(v, 2, 1, [&](int) { return ++calls, true; }), -1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ExtendedMethods::Find<int>(nullptr, isFour), 0);
    // Calling an empty std::function would throw, so it is checked first. The default value 0 is
    // returned, which looks the same as a found 0.
    EXPECT_EQ(ExtendedMethods::Find<int>(&v, std::function<bool(const int&)>()), 0);
    EXPECT_TRUE(ExtendedMethods::Contains(std::vector<std::string>{"Abc"}, "aBC", true));
    EXPECT_FALSE(ExtendedMethods::Contains(std::vector<std::string>{"Abc"}, "aBC", false));
    EXPECT_TRUE(ExtendedMethods::SequenceEqual<int>(nullptr, nullptr));
    const std::vector<int> two = {1, 2}, three = {1, 2, 3};
    // The shorter list is a prefix of the longer one, so the lengths must be compared too.
    EXPECT_FALSE(ExtendedMethods::SequenceEqual(&two, &three));
    std::vector<char> letters = {'a', 'b', 'a', 'c', 'b'};
    // Works in place and keeps the first occurrence of each letter in its original order.
    ExtendedMethods::Distinct(letters);
    EXPECT_EQ(letters, (std::vector<char>{'a', 'b', 'c'}));
    // Drops just the first match and returns the result; the later 'a' stays.
    EXPECT_EQ(ExtendedMethods::Remove(std::vector<char>{'a', 'b', 'a'}, 'a'), (std::vector<char>{'b', 'a'}));
    std::vector<std::string> out;
    const std::vector<std::optional<std::string>> in = {"A", "", std::nullopt, "bC"};
    // With the flag set, texts are lowercased and the empty and missing entries are skipped.
    // Without it, the four entries are all added, the missing one included.
    ExtendedMethods::AddRange(out, &in, true);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "bc"}));
    // AddRange appends, so the earlier two results must go before the size is checked.
    out.clear();
    ExtendedMethods::AddRange(out, &in, false);
    EXPECT_EQ(out.size(), 4u);
}

TEST(Collections, AccessRandomAndLoop) {
    LogCapture log;
    const std::vector<int> three = {1, 2, 3};
    // Index 3 is one past the end of three elements: the default value is returned and one line
    // logged, with no exception.
    EXPECT_EQ(ExtendedMethods::GetValue(three, 3), 0);
    EXPECT_EQ(ExtendedMethods::GetArrayValue(static_cast<const std::vector<int>*>(nullptr), 0), 0);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.Count("list get value failed,error is:[list count is 3],index:[3]"), 1);
    EXPECT_EQ(log.Count("array get value failed, error is:[array is null],index:[0]"), 1);
    EXPECT_EQ(ExtendedMethods::Random(std::vector<int>{42}), 42);
    EXPECT_EQ(ExtendedMethods::Random(std::vector<int>{}), 0);
    int calls = 0;
    // Returning true from the callback ends the loop, here at the third element; the -1 does not
    // cut it short.
    ExtendedMethods::Foreach(
        std::vector<int>{1, 2, 3, 4, 5}, [&](int x) { return ++calls, x == 3; }, -1);
    EXPECT_EQ(calls, 3);
    calls = 0;
    // A limit of 10 beyond the five elements must not read past the end.
    ExtendedMethods::Foreach(
        std::vector<int>{1, 2, 3, 4, 5}, [&](int) { return ++calls, false; }, 10);
    EXPECT_EQ(calls, 5);
}

TEST(Collections, BitMasks) {
    // Shifting a 32-bit value by 32 is undefined in C++, so an index outside the type is refused
    // before any shift, even with every bit set.
    EXPECT_FALSE(ExtendedMethods::BitMask(int32_t(-1), 32));
    EXPECT_TRUE(ExtendedMethods::BitMask(int64_t(1) << 40, 40));
    // Setting a bit outside the range returns the mask unchanged, while bit 31 is valid and is the
    // sign bit, hence INT32_MIN.
    EXPECT_EQ(ExtendedMethods::BitMask(int32_t(5), -1, true), 5);
    EXPECT_EQ(ExtendedMethods::BitMask(int32_t(0), 31, true), INT32_MIN);
    // Here the index wraps instead of being refused: 33 modulo 32 is 1, and bit 1 is the value 2.
    // For 64-bit masks, 64 wraps to bit 0.
    EXPECT_TRUE(ExtendedMethods::Contains(int32_t(2), int32_t(33)));
    EXPECT_TRUE(ExtendedMethods::Contains(int64_t(1), int64_t(64)));
    EXPECT_EQ(ExtendedMethods::Unique(int32_t(0)), -1);
    // 6 has bits 1 and 2 set, so there is no single index to return; zero, with none set, gives -1
    // as well.
    EXPECT_EQ(ExtendedMethods::Unique(int32_t(6)), -1);
    EXPECT_EQ(ExtendedMethods::Unique(INT32_MIN), 31);
    EXPECT_EQ(ExtendedMethods::Unique(int64_t(1) << 40), 40);
    const int32_t mask = 0x12345678;
    EXPECT_EQ(ExtendedMethods::Low8(mask), 0x78);
    EXPECT_EQ(ExtendedMethods::High8(mask), 0x56);
    EXPECT_EQ(ExtendedMethods::Low16(mask), 0x5678);
    // Yields one byte, bits 16 to 23, and not the upper half 0x1234.
    EXPECT_EQ(ExtendedMethods::High16(mask), 0x34);
    EXPECT_EQ(ExtendedMethods::ToMask(33), 2);
    EXPECT_EQ(ExtendedMethods::ToLongMask(64), 1);
    const std::vector<int32_t> flags = {3, 1};
    EXPECT_TRUE(ExtendedMethods::Contains(int32_t(2), &flags));
    EXPECT_FALSE(ExtendedMethods::Contains(int32_t(2), static_cast<const std::vector<int32_t>*>(nullptr)));
}

TEST(Maths, Md5Digests) {
    EXPECT_EQ(ExtendedMethods::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ExtendedMethods::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ExtendedMethods::GetMD5("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    // The digest is taken over the encoded bytes of the text, so it depends on the encoding the
    // literal is compiled to.
    EXPECT_EQ(ExtendedMethods::GetMD5("中"), "aed1dfbc31703955e64806b799b67645");
    const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
    // A length of -1 means the whole buffer, 0 hashes nothing and gives the digest of empty input,
    // and 99 is cut to the three bytes there are.
    EXPECT_EQ(ExtendedMethods::GetMD5(bytes, false, 0, -1), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ExtendedMethods::GetMD5(bytes, false, 0, 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ExtendedMethods::GetMD5(bytes, false, 0, 99), "900150983cd24fb0d6963f7d28e17f72");
    std::istringstream stream("xxabc");
    // Hashing starts at the current position, so the two leading characters are left out, and it
    // reads on until the stream reports its end.
    stream.seekg(2);
    EXPECT_EQ(ExtendedMethods::GetMD5(stream), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(stream.eof());
}

TEST(Maths, VectorsAndPositions) {
    int32_t x, y, z;
    // Positions are whole hundredths, with halves rounded to the even neighbour: 0.125 becomes
    // 12.5 and then 12, while 0.015 becomes about 1.5 and then 2.
    ExtendedMethods::ToPosition({0.125f, 0.015f, -2.5f}, x, y, z);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, -250);
    // Converting a float outside the integer range is undefined in C++, so large values saturate
    // at the limits and NaN becomes 0.
    ExtendedMethods::ToPosition({3e30f, -3e30f, std::numeric_limits<float>::quiet_NaN()}, x, y, z);
    EXPECT_EQ(x, INT32_MAX);
    EXPECT_EQ(y, INT32_MIN);
    EXPECT_EQ(z, 0);
    const auto v = ExtendedMethods::FromPosition(150, -5, 0);
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -0.05f);
    EXPECT_TRUE(ExtendedMethods::IsZero(engine::Vector3(0.0009f, 0, 0)));
    EXPECT_FALSE(ExtendedMethods::IsZero(engine::Vector3(0.0011f, 0, 0)));
    // Differences are signed and take the shorter way: 350 to 10 is +20, 10 to 350 is -20, and a
    // half turn comes out as +180.
    EXPECT_FLOAT_EQ(ExtendedMethods::DeltaAnglesTo({350, 10, 0}, {10, 350, 180}).x, 20.0f);
    EXPECT_FLOAT_EQ(ExtendedMethods::DeltaAnglesTo({350, 10, 0}, {10, 350, 180}).y, -20.0f);
    EXPECT_FLOAT_EQ(ExtendedMethods::DeltaAnglesTo({350, 10, 0}, {10, 350, 180}).z, 180.0f);
    // Removes the part along the given axis, so with the y axis (1, 2, 3) becomes (1, 0, 3).
    EXPECT_EQ(ExtendedMethods::Project({1, 2, 3}, {0, 1, 0}), engine::Vector3(1, 0, 3));
    EXPECT_FALSE(ExtendedMethods::isUpperCase(u'a'));
    // An accented capital is not counted as upper case.
    EXPECT_FALSE(ExtendedMethods::isUpperCase(u'Ä'));
    EXPECT_TRUE(ExtendedMethods::isUpperCase(u'Z'));
    EXPECT_FALSE(ExtendedMethods::IsVailidCurve(nullptr));

    using core::CreatureDirection;
    EXPECT_EQ(ExtendedMethods::Inverse(CreatureDirection::BACK), CreatureDirection::FORWARD);
    EXPECT_EQ(ExtendedMethods::Inverse(CreatureDirection::FORWARD), CreatureDirection::BACK);
    // A value outside the tested directions falls back to BACK.
    EXPECT_EQ(ExtendedMethods::Inverse(static_cast<CreatureDirection>(7)), CreatureDirection::BACK);
    // In these rows -1 and 0 match BACK, and 2 matches FORWARD.
    const struct {
        CreatureDirection dir;
        int32_t check;
        bool same;
    } facings[] = {{CreatureDirection::FORWARD, -1, false},
                   {CreatureDirection::BACK, -1, true},
                   {CreatureDirection::BACK, 0, true},
                   {CreatureDirection::BACK, 2, false},
                   {CreatureDirection::FORWARD, 2, true}};
    for (const auto& f : facings)
        EXPECT_EQ(ExtendedMethods::SameAs(f.dir, f.check), f.same) << core::EnumName(f.dir) << " " << f.check;
}

}  // namespace
