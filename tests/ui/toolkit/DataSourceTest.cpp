/*
 * Checks a data source's edits on the vector it was given, then on a bound list. The first four
 * tests pass a null view, so only the records are in play; the last binds a fixture list and
 * watches which cells are rebound. A list source edits the shared vector in place, while an array
 * source leaves the caller's vector at its length, so array results are read back through the
 * source.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/Platform.h"
#include "LoggedLines.h"
#include "ui/toolkit/ListFixture.h"

namespace uitest {
namespace {

using Source = ui::DataSource<int>;

std::vector<int> Items(const Source& s) {
    std::vector<int> v;
    for (int i = 0; i < s.count(); ++i) v.push_back(s.GetItem(i));
    return v;
}

TEST(DataSourceRules, AddingMovesARecordUnlessRepeated) {
    struct Case {
        bool array;
        int item, index;
        bool repeat;
        std::vector<int> expected;
    };
    // Without repeat, a record already present is moved: 2 at -1 turns {1, 2, 3} into {1, 3, 2},
    // and at 0 into {2, 1, 3}. With repeat a second 2 is appended. An index outside the range,
    // such as -1 or 9, means the end.
    const Case cases[] = {
        {false, 2, -1, false, {1, 3, 2}},   {false, 2, 0, false, {2, 1, 3}},  {false, 2, -1, true, {1, 2, 3, 2}},
        {false, 9, 1, false, {1, 9, 2, 3}}, {true, 2, -1, false, {1, 3, 2}},  {true, 3, 0, false, {3, 1, 2}},
        {true, 2, 1, false, {1, 2, 3}},     {true, 2, 9, true, {1, 2, 3, 2}}, {true, 9, 0, false, {9, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        auto items = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
        auto s = c.array ? std::make_unique<Source>(Source::Array{items}, nullptr)
                         : std::make_unique<Source>(items, nullptr);
        s->AddItem(c.item, c.index, c.repeat);
        EXPECT_EQ(Items(*s), c.expected) << (c.array ? "array " : "list ") << c.item << " at " << c.index;
    }
}

TEST(DataSourceRules, RemovingByIndexRunAndRecord) {
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5});
    Source s(list, nullptr);
    s.RemoveItem(-1);  // out of range: the last record
    EXPECT_EQ(*list, (std::vector<int>{1, 2, 3, 4}));
    s.RemoveItem(1, 2);
    EXPECT_EQ(*list, (std::vector<int>{1, 4}));
    // With int records RemoveItem takes its argument as an index, so removal by value goes through
    // RemoveRecord.
    s.RemoveRecord(4);
    EXPECT_EQ(*list, std::vector<int>{1});
    s.Clear();
    s.RemoveItem(0);  // an empty list stays empty
    EXPECT_EQ(s.count(), 0);

    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    Source a(Source::Array{shared}, nullptr);
    a.RemoveItem(5, 1);  // beyond the end: nothing
    a.RemoveItem(1, 9);  // cut at the end
    EXPECT_EQ(Items(a), std::vector<int>{1});
    EXPECT_EQ(shared->size(), 3u);  // the caller's array keeps its length
    a.SetItem(7, 0);
    // One record is left, so index 3 is past the end: the write is dropped and the read gives
    // int's default, 0.
    a.SetItem(8, 3);
    EXPECT_EQ(a.GetItem(0), 7);
    EXPECT_EQ(a.GetItem(3), 0);
}

TEST(DataSourceRules, RecordsCompareByIdentity) {
    struct Record {
        int id;
    };
    auto a = std::make_shared<Record>(Record{1}), b = std::make_shared<Record>(Record{1});
    auto list = std::make_shared<std::vector<std::shared_ptr<Record>>>(std::vector{a, b});
    ui::DataSource<std::shared_ptr<Record>> s(list, nullptr);
    // Both records hold id 1 and a stands first, so a comparison by content would remove a instead
    // of b.
    s.RemoveItem(b);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front(), a);
    EXPECT_EQ(s.GetItem(3), nullptr);
}

TEST(DataSourceRules, ASourceOfAnotherKindIsLoggedAndEmpty) {
    std::vector<std::string> log;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { log.push_back(line); });
    Source s(std::any(std::string("abc")), nullptr);
    // The type name is spelled as libstdc++ spells it, so this text depends on the standard
    // library in use.
    EXPECT_TRUE(LoggedIn(log,
                         "Invalid data source [std::__cxx11::basic_string<char, std::char_traits<char>, "
                         "std::allocator<char> >], data source should be List or Array."));
    EXPECT_EQ(s.count(), 0);
    log.clear();
    s.SetItems(std::any(42));
    EXPECT_TRUE(log.empty());
    // The sink refers to the local log, so it must be taken out before the test returns.
    core::Platform::log.Reset();
}

TEST_F(ListTest, EditsThroughTheSourceKeepTheViewCurrent) {
    auto list = MakeList(1);
    Bind(list, 3);
    Frames(1);
    EXPECT_EQ(list->dataCount(), 3);
    records->push_back(9);  // the window's own edit shows after UpdateItems
    EXPECT_EQ(list->dataCount(), 3);
    bound.clear();
    source->UpdateItems();
    EXPECT_EQ(list->dataCount(), 4);
    EXPECT_EQ(bound.back(), "9@3/0");
    bound.clear();
    source->SetItem(5, 1);
    // Replacing one record rebinds its own cell and no other.
    EXPECT_EQ(bound, std::vector<std::string>{"5@1/0"});
    source->RemoveItem(0);
    EXPECT_EQ(list->dataCount(), 3);
}

}  // namespace
}  // namespace uitest
