/*
 * Checks the text side of Util: table lookups and formatting, the log lines for missing texts, the
 * sensitive-word filter, small character and number helpers, and the markup that becomes rich
 * text. Tests that need the composed client first make a Tables object, then load text records
 * with LoadTextTables or bind words with Tables::Words. Those records are shared state reached
 * through static accessors, not held by the test, so the order of loading, asking and counting
 * decides what a check sees. Log checks use a LogCapture made after the setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "LogCapture.h"
#include "TextTables.h"
#include "boot/GeneralConfigInfo.h"
#include "features/login/SensitiveKeywordInfo.h"
#include "game/Composition.h"
#include "util/TextAsks.h"
#include "util/Util.h"

using util::Util;

namespace {

// Text tables and the sensitive-word list of the composed client: text records loaded through the config
// manager, the keyword record in force, and the general constants' replacement "##".
struct Tables {
    Tables() {
        game::RegisterAll();
        auto general = std::make_shared<boot::GeneralConfigInfo>();
        // This is the replacement used when ValidateSensitiveWords gets no second argument.
        general->sensitiveReplace = "##";
        boot::GeneralConfigInfo::defaultConfig() = general;
    }
    static void Words(std::vector<std::string> words) {
        // The given words take the place of the record's whole list; they are not added to it.
        auto record = login::SensitiveKeywordInfo::BuiltIn();
        record->keywords = std::move(words);
        login::SensitiveKeywordInfo::defaultConfig() = record;
    }
};

TEST(TextLookup, EntriesValuesAndMissingTables) {
    Tables t;
    LoadTextTables({{7, {"Hello {0} and {1}", "second {0}"}}});
    LogCapture log;
    // Entries are counted from 0, so 1 is the second row.
    EXPECT_EQ(Util::GetString(7, 1), "second {0}");
    EXPECT_EQ(Util::GetString(7, 1, "x"), "second x");
    // A string in the second place is a value, not an entry number: entry 0 is used, and "a" and
    // "b" fill its two places.
    EXPECT_EQ(Util::GetString(7, std::string("a"), "b"), "Hello a and b");
    // Values are written in their own text form, and a bool comes out as "True" with a capital.
    EXPECT_EQ(Util::GetString(7, 0, 1.5, true), "Hello 1.5 and True");
    // This must stand before the failing lookups below, which add lines to the same capture.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Util::GetString(7, 2), "");
    EXPECT_EQ(Util::GetString(7, -1), "");
    // A missing table gives empty text even when format values are passed.
    EXPECT_EQ(Util::GetString(99, 0, "v"), "");
    EXPECT_EQ(log.Count("Could not find ConfigText 99"), 1);
}

// Each kind of text that is not there to be shown logs one line that begins "ConfigText: " and names the table and
// the entry, once each time it is asked for, on each road a window, panel or toast takes a text by; what the
// lookup returns stays as it was.
TEST(TextAsks, EachMissingTextLogsOneLinePerAsk) {
    Tables t;
    LoadTextTables({{7, {"Hello {0} and {1}", "", "-", "Text12", "[ff0000] - [-]", " ", "Fine"}}});
    // The cases marked as record indexer read this record directly, so the same reporting is
    // checked without going through Util.
    const auto record = boot::ConfigManager::Get<boot::ConfigText>(7);
    ASSERT_TRUE(record);
    const std::string quiet = "ConfigText: table ";
    struct Case {
        const char* road;
        std::function<std::string()> ask;
        std::string gives, line;  // `line` "" when the ask is silent
    };
    // Table 7 has entries 0 to 6, each standing for one kind of text. The roads differ in what
    // they return: past the end, GetDefalutString gives the last entry, "Fine", while GetString
    // gives "" for -1. Entry 4 shows that colour markup and blanks do not hide a lone "-": the
    // returned text has them, and the entry is still reported.
    const Case cases[] = {
        {"table lookup, no table", [] { return boot::ConfigText::GetDefalutString(99, 3); }, "",
         "ConfigText: table 99 entry 3 is not there: there is no such table"},
        {"shared lookup, no table", [] { return Util::GetString(99, 3); }, "",
         "ConfigText: table 99 entry 3 is not there: there is no such table"},
        {"shared lookup with a value, no table", [] { return Util::GetString(99, 0, "v"); }, "",
         "ConfigText: table 99 entry 0 is not there: there is no such table"},
        {"table lookup, past the end (gives the last)", [] { return boot::ConfigText::GetDefalutString(7, 9); }, "Fine",
         "ConfigText: table 7 entry 9 is not there: the table has 7 entries"},
        {"shared lookup, before the start", [] { return Util::GetString(7, -1); }, "",
         "ConfigText: table 7 entry -1 is not there: the table has 7 entries"},
        {"table lookup, empty", [] { return boot::ConfigText::GetDefalutString(7, 1); }, "",
         "ConfigText: table 7 entry 1 is empty"},
        {"record indexer, blank", [&] { return (*record)[5]; }, " ", "ConfigText: table 7 entry 5 is empty"},
        {"shared lookup, \"-\"", [] { return Util::GetString(7, 2); }, "-", "ConfigText: table 7 entry 2 is \"-\""},
        {"record indexer, \"-\" in colour", [&] { return (*record)[4]; }, "<color=#ff0000> - </color>",
         "ConfigText: table 7 entry 4 is \"-\""},
        {"text source, placeholder", [] { return util::TextSource::Ask(7, 3); }, "Text12",
         "ConfigText: table 7 entry 3 is the placeholder \"Text12\""},
        {"format lacking a value", [] { return Util::Format(boot::ConfigText::GetDefalutString(7, 0), "you"); },
         "Hello {0} and {1}", "ConfigText: table 7 entry 0 \"Hello {0} and {1}\" lacks a value for its format"},
        {"shared lookup lacking a value", [] { return Util::GetString(7, 0, "you"); }, "Hello {0} and {1}",
         "ConfigText: table 7 entry 0 \"Hello {0} and {1}\" lacks a value for its format"},
        {"toast of an entry left unformatted",
         [] {
             // Asking for an entry with open places and no values logs nothing by itself; the line
             // comes when the text is put on a label.
             const auto text = Util::GetString(7, 0);
             util::UiTextFunctions::SetText(engine::GameObject::Create("label")->AddComponent<engine::Text>(), text);
             return text;
         },
         "Hello {0} and {1}", "ConfigText: table 7 entry 0 \"Hello {0} and {1}\" is shown with its values unfilled"},
        {"filled format", [] { return Util::GetString(7, 0, "you", "me"); }, "Hello you and me", ""},
        {"good entry", [&] { return (*record)[6]; }, "Fine", ""},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts the counts at zero.
        LogCapture log;
        EXPECT_EQ(c.ask(), c.gives) << c.road;
        // Counting the common prefix as well as the exact line proves that no second, different
        // report was logged.
        EXPECT_EQ(log.Count(quiet), c.line.empty() ? 0 : 1) << c.road;
        if (!c.line.empty()) {
            EXPECT_EQ(log.Count(c.line), 1) << c.road;
        }
        // The same ask is repeated to show that reports are not merged: the count goes from 1 to
        // 2.
        c.ask();
        EXPECT_EQ(log.Count(quiet), c.line.empty() ? 0 : 2) << c.road << ": once for each ask";
    }
    LogCapture log;
    // The text is fetched once and then formatted twice with one value missing. The report belongs
    // to the ask, so the second Format adds no line.
    const std::string entry = boot::ConfigText::GetDefalutString(7, 0);
    Util::Format(entry, 1);
    Util::Format(entry, 2);
    EXPECT_EQ(log.Count(quiet), 1) << "one ask, formatted twice";
}

// An entry of the quiet list is empty on purpose and says nothing, on every road.
TEST(TextAsks, QuietEntriesStaySilent) {
    Tables t;
    ASSERT_TRUE(util::TextAsks::QuietReason(204, 11)) << "the invitation's words before the inviter's name";
    EXPECT_EQ(util::TextAsks::QuietReason(204, 10), nullptr);
    // Eleven rows fill entries 0 to 10, so the empty text pushed next lands on 11, the entry with
    // a quiet reason, and the invitation's ending on 12.
    LoadTextTables({{204, std::vector<std::string>(11, "Item")}});
    // A reference into the loaded record, so a later change to it is seen by the lookups.
    auto& texts = *boot::ConfigManager::Get<boot::ConfigText>(204)->text;
    texts.push_back("");
    texts.push_back(" invites you to a friend match.");
    LogCapture log;
    EXPECT_EQ(boot::ConfigText::GetDefalutString(204, 11), "");
    EXPECT_EQ(Util::GetString(204, 11) + "Pal" + Util::GetString(204, 12), "Pal invites you to a friend match.");
    EXPECT_EQ((*boot::ConfigManager::Get<boot::ConfigText>(204))[11], "");
    EXPECT_EQ(log.Count("ConfigText: "), 0);
    texts[11] = "-";
    EXPECT_EQ(Util::GetString(204, 11), "-");
    EXPECT_EQ(log.Count("ConfigText: table 204 entry 11 is \"-\""), 1) << "quiet only while empty";
}

TEST(SensitiveWords, LooseMatchingAndFiltering) {
    Tables t;
    t.Words({"bad"});
    // Case, punctuation, spaces and digits between the letters of a word are ignored, and the
    // replaced stretch runs from its first to its last letter: in "B.a-D!" the final "!" stays.
    // Each hit gets its own replacement, so "badbad" gives four stars.
    const std::pair<const char*, const char*> filtered[] = {
        {"B.a-D!", "**!"},    {"b1a2d", "**"}, {"xbadx", "x**x"}, {"badbad", "****"},
        {"bad bad", "** **"}, {"ba", "ba"},    {"   ", "   "},    {"", ""},
    };
    for (const auto& [in, out] : filtered) EXPECT_EQ(Util::ValidateSensitiveWords(in, "**"), out) << in;
    EXPECT_TRUE(Util::ContainsSensitiveWord("B.a-D!"));
    EXPECT_TRUE(Util::ContainsSensitiveWord("b1a2d"));
    EXPECT_FALSE(Util::ContainsSensitiveWord("ba"));
    EXPECT_FALSE(Util::ContainsSensitiveWord("   "));
    EXPECT_EQ(Util::ValidateSensitiveWords("a bad day"), "a ## day");

    t.Words({"坏蛋"});
    EXPECT_TRUE(Util::ContainsSensitiveWord("坏 1蛋"));
    // Another letter between the characters breaks the word, while the space and digit above do
    // not.
    EXPECT_FALSE(Util::ContainsSensitiveWord("坏x蛋"));
    EXPECT_EQ(Util::ValidateSensitiveWords("你坏-蛋", "*"), "你*");
}

TEST(SensitiveWords, EmptyWordsAndReplacements) {
    // This has to run before Tables and Words bind a list.
    EXPECT_FALSE(Util::ContainsSensitiveWord("bad"));  // no list bound: nothing is sensitive
    Tables t;
    t.Words({"", "bad"});  // an empty word must not match everywhere
    EXPECT_TRUE(Util::ContainsSensitiveWord("so bad"));
    EXPECT_FALSE(Util::ContainsSensitiveWord("good"));
    EXPECT_EQ(Util::ValidateSensitiveWords("good", "*"), "good");
    t.Words({"a"});
    // An empty replacement falls back to the general "##", so three hits give six marks.
    EXPECT_EQ(Util::ValidateSensitiveWords("aaa", ""), "######");  // replacement holding no word: ends
    t.Words({"aa"});
    // "aaaa" holds two hits, each replaced by itself; a search starting again from the front would
    // find "aa" for ever.
    EXPECT_EQ(Util::ValidateSensitiveWords("aaaa", "aa"), "aaaa");  // a replacement holding the word is stepped over
}

TEST(TextChecks, CharacterClasses) {
    // Symbols here are the printable ASCII characters that are not letters, so the space and
    // digits count, but the tab and the delete character do not.
    for (char16_t c : {u' ', u'!', u'/', u'0', u'9', u':', u'@', u'[', u'`', u'{', u'~'})
        EXPECT_TRUE(Util::IsSymbol(c)) << int(c);
    for (char16_t c : {u'\t', u'A', u'z', u'\x7f', u'中'}) EXPECT_FALSE(Util::IsSymbol(c)) << int(c);
    // The sign tells the case: 1 for a capital, -1 for a small letter, 0 for neither.
    EXPECT_EQ(Util::IsChar(u'Q'), 1);
    EXPECT_EQ(Util::IsChar(u'q'), -1);
    EXPECT_EQ(Util::IsChar(u'5'), 0);
}

TEST(TextChecks, CountAbbreviation) {
    Tables t;
    // From 10000 on, the number is shown in units of 万 with at most one decimal: 123456 is 12.3456
    // units, shown as 12.3. Exactly 100000000 still uses 万; the larger values here use 亿.
    const std::pair<int64_t, const char*> cases[] = {
        {9999, "9999"},         {10000, "1万"},       {15000, "1.5万"},   {123456, "12.3万"},
        {100000000, "10000万"}, {150000000, "1.5亿"}, {200000000, "2亿"}, {-5, "-5"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(Util::GetNumberTaged(n), text) << n;
    // Once table 52 is loaded its entries replace the built-in forms: entry 0 for plain numbers,
    // entry 1 for ten thousands.
    LoadTextTables({{52, {"[{0}]", "{0}w"}}});
    EXPECT_EQ(Util::GetNumberTaged(5), "[5]");
    EXPECT_EQ(Util::GetNumberTaged(25000), "2.5w");
    EXPECT_EQ(Util::GetNumberTaged(250000000), "");  // the table lacks the unit
}

TEST(TextChecks, CaseAndPadding) {
    // A leading run of capitals is lowered, except the last one if a small letter follows, since
    // it starts the next word.
    EXPECT_EQ(Util::FirstWordLower("UIManager"), "uiManager");
    EXPECT_EQ(Util::FirstWordLower("HelloWorld"), "helloWorld");
    EXPECT_EQ(Util::FirstWordLower("ABC"), "abc");
    EXPECT_EQ(Util::FirstWordLower("Hello"), "hello");
    EXPECT_EQ(Util::FirstUpper("hello"), "Hello");
    EXPECT_EQ(Util::FirstUpper("h"), "H");
    EXPECT_EQ(Util::FirstLower("World"), "world");
    EXPECT_EQ(Util::FirstUpper(""), "");
    // Letters of every script change case, not only ASCII ones; the capital search stays ASCII.
    EXPECT_EQ(Util::FirstUpper("élan"), "Élan");
    EXPECT_EQ(Util::FirstUpper("ß"), "ß");  // no single-character capital
    EXPECT_EQ(Util::FirstLower("Ωmega"), "ωmega");
    EXPECT_EQ(Util::FirstUpper("я"), "Я");
    EXPECT_EQ(Util::FirstWordLower("ÉCOLE"), "école");
    EXPECT_EQ(Util::FirstWordLower("ÜBERName"), "überName");
    // The number is how many characters to add, not the final width.
    EXPECT_EQ(Util::PadStringLeft("ab", 3), "   ab");
    EXPECT_EQ(Util::PadStringRight("ab", 2, U'-'), "ab--");
    EXPECT_EQ(Util::PadStringLeft("ab", 0), "ab");
    // Comparing addresses checks that both calls return the same shared list.
    EXPECT_EQ(&Util::EmptyList<int>(), &Util::EmptyList<int>());
    EXPECT_TRUE(Util::EmptyList<std::string>().empty());
}

TEST(RichText, MarkupBecomesRichText) {
    // Hex digits in brackets open a colour, [-] closes it, [s30] opens a size and [s] closes it.
    // Brackets that fit no form stay as text, such as the seven digits. A doubled backslash keeps
    // the escape after it from being read.
    const std::pair<const char*, const char*> cases[] = {
        {"[ff0000]Red[-] and [s30]big[s]", "<color=#ff0000>Red</color> and <size=30>big</size>"},
        {"[10]", "<color=#10>"},
        {"\\0x41", "A"},
        {"\\\\0x41", "\\\\0x41"},
        {"a\\nb", "a\nb"},
        {"\\0xe9", "é"},
        {"[1234567]", "[1234567]"},
        {"[s]x[sx]", "</size>x[sx]"},
        {"", ""},
        {"中文[s12]", "中文<size=12>"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Util::ParseStringTags(in), out) << in;
}

TEST(RichText, MarkupOfAMegabyteStaysLinear) {
    const std::pair<std::string, std::string> units[] = {{"[-]", "</color>"},  {"[s]", "</size>"},
                                                         {"\\n", "\n"},        {"[ab]", "<color=#ab>"},
                                                         {"[s7]", "<size=7>"}, {"\\0x41", "A"}};
    for (const auto& [unit, out] : units) {
        std::string in, want;
        // Each unit is repeated until the input reaches 1048576 bytes. For "[-]" that is 349526
        // copies, growing from 3 to 8 bytes each, so work that moves the rest of the text at every
        // tag would take very long.
        while (in.size() < (1u << 20)) {
            in += unit;
            want += out;
        }
        EXPECT_EQ(Util::ParseStringTags(in), want) << unit;
    }
}

}  // namespace
