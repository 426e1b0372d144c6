/*
 * Checks the rules for hash list text, where a line is a hash, a bar and a name. Lines are parsed
 * from strings, and replaced singly or in a batch in real files under the test's data folder,
 * where the exact text and order are compared afterwards.
 */
#include "boot/launch/HashListFile.h"

#include "LaunchFixture.h"
#include "engine/storage/Files.h"

using boot::HashListFile;

namespace {

const std::string h1(32, 'a'), h2(32, 'b');

std::string Read(const std::filesystem::path& p) {
    auto bytes = engine::ReadFileBytes(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

class HashLists : public boottest::LaunchFixture {};

TEST_F(HashLists, ReadingRules) {
    // Empty pieces between bars do not count, and two pieces have to remain. In the third case
    // h1|a|b has three, |a and h1| have one, and h1||a has two, so that line alone gives a. A
    // carriage return stays in the name, and the last of two lines for a name wins.
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> want;
    } cases[] = {
        {h1 + "|a\n\n" + h2 + "|b", {{"a", h1}, {"b", h2}}},
        {h1 + "|a\r\n", {{"a\r", h1}}},
        {h1 + "|a|b\n|a\n" + h1 + "|\n" + h1 + "||a\n", {{"a", h1}}},
        {h1 + "|a\n" + h2 + "|a\n", {{"a", h2}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto list = HashListFile::ParseAssetHashListData(c.text);
        EXPECT_EQ(list.entries(), c.want) << c.text;
    }
    EXPECT_TRUE(HashListFile::ParseAssetHashListFile("nolist").empty());
}

TEST_F(HashLists, ReplaceKeepsPositionsAndMatchesWholeNames) {
    const auto path = dir / "data" / "list";
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "xabc", h1)) << "a missing file is created";
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "a", h1));
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "abc", h1));
    // xabc and abc both contain a, yet their lines keep h1, and the changed line stays in the
    // middle.
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "a", h2));
    EXPECT_EQ(Read(path), h1 + "|xabc\n" + h2 + "|a\n" + h1 + "|abc\n");
    EXPECT_EQ(HashListFile::ParseAssetHashListData(HashListFile::ParseAssetHashListFile("list")), Read(path));
    EXPECT_EQ(HashListFile::GetFileHash(path.string()).size(), 32u);
    EXPECT_EQ(HashListFile::GetFileHash((dir / "none").string()), "");
    EXPECT_EQ(HashListFile::GetFileHash(dir.string()), "") << "a folder has no content hash";

    // Every line the reader takes for the name is replaced, whatever its hash looks like, so no stale one wins.
    boottest::WriteFile(path, h1 + "|a\nshort|a\n|" + h1 + "||a|\n" + h1 + "|ab\n");
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "a", h2));
    EXPECT_EQ(*HashListFile::ParseAssetHashListFile("list").Find("a"), h2);
    // The rewrite also tidies the odd lines: the extra bars of the third are gone, while ab, a
    // longer name, is left alone.
    EXPECT_EQ(Read(path), h2 + "|a\n" + h2 + "|a\n" + h2 + "|a\n" + h1 + "|ab\n");

    // A list without a final line feed keeps its last line whole.
    boottest::WriteFile(path, h1 + "|x");
    ASSERT_TRUE(HashListFile::ReplaceHashListFile("list", "y", h2));
    EXPECT_EQ(Read(path), h1 + "|x\n" + h2 + "|y\n");
}

// One rewrite for a frame's files: listed names change in place, new ones follow in the order given (a name given
// twice keeps its last hash), and a refused name is left out without losing the others.
TEST_F(HashLists, ABatchIsOneRewriteThatKeepsEveryRuleOfASingleLine) {
    const auto path = dir / "data" / "list";
    boottest::WriteFile(path, h1 + "|a\n" + h1 + "|b");
    // False reports the refused ../x, though the other names are written. c is given twice: it
    // keeps the place of its first mention, ahead of d, and takes the later hash h1.
    EXPECT_FALSE(HashListFile::ReplaceHashListFile("list", {{"c", h2}, {"a", h2}, {"../x", h2}, {"d", h2}, {"c", h1}}));
    EXPECT_EQ(Read(path), h2 + "|a\n" + h1 + "|b\n" + h1 + "|c\n" + h2 + "|d\n");

    boot::HashListBatch batch;
    batch.Add("list", "b", h2);
    batch.Add("other", "e", h1);
    batch.Add("list", "f", h1);
    // Additions for two lists can be mixed; the flush sorts them to their files and leaves the
    // batch empty.
    EXPECT_TRUE(batch.Flush());
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(Read(path), h2 + "|a\n" + h2 + "|b\n" + h1 + "|c\n" + h2 + "|d\n" + h1 + "|f\n");
    EXPECT_EQ(Read(dir / "data" / "other"), h1 + "|e\n");
}

TEST_F(HashLists, NamesThatCouldBreakALineOrLeaveTheFolderAreRefused) {
    for (std::string bad : {"../x", "a/b", "a\\b", "a|b", "a\nb", "a\rb", "", ".."}) {
        EXPECT_FALSE(HashListFile::IsSafeName(bad)) << bad;
        EXPECT_FALSE(HashListFile::ReplaceHashListFile("list", bad, h1)) << bad;
    }
    // The refusals create no file, though a missing list is otherwise created on a first write.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "list"));
}

TEST_F(HashLists, DeleteOfAMissingListOnlyCreatesTheFolder) {
    std::filesystem::remove_all(dir / "data");
    HashListFile::DeleteHashListFile("list");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    HashListFile::ReplaceHashListFile("list", "a", h1);
    HashListFile::DeleteHashListFile("list");
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "list"));
}

}  // namespace
