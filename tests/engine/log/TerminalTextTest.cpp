#include "engine/log/TerminalText.h"

#include <gtest/gtest.h>

using engine::MarkupToTerminal;

TEST(TerminalText, MarkupBecomesTerminalColoursOrPlainText) {
    struct Case {
        const char* markup;
        const char* coloured;
        const char* plain;
    };
    const Case cases[] = {
        {"no tags", "no tags", "no tags"},
        {"<color=#ff8000>hot</color>", "\x1b[0m\x1b[38;2;255;128;0mhot\x1b[0m", "hot"},
        {"<color=#FF800080>a</color>", "\x1b[0m\x1b[38;2;255;128;0ma\x1b[0m", "a"},
        {"<color=red>r</color>", "\x1b[0m\x1b[38;2;255;0;0mr\x1b[0m", "r"},
        {"<color=\"#0f0\">g</color>", "\x1b[0m\x1b[38;2;0;255;0mg\x1b[0m", "g"},
        // Nested: closing the inner style restores the outer one.
        {"<b>x<color=blue>y</color>z</b>", "\x1b[0m\x1b[1mx\x1b[0m\x1b[1m\x1b[38;2;0;0;255my\x1b[0m\x1b[1mz\x1b[0m",
         "xyz"},
        {"<i>it</i>", "\x1b[0m\x1b[3mit\x1b[0m", "it"},
        {"<size=20>big</size>", "big", "big"},
        // An unreadable colour colours nothing; an unclosed one is reset at the end of the line.
        {"<color=#zzz>q</color>", "\x1b[0mq\x1b[0m", "q"},
        {"<color=#00ff00>open", "\x1b[0m\x1b[38;2;0;255;0mopen\x1b[0m", "open"},
        // What is no tag stays as written.
        {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
        {"<unknown>", "<unknown>", "<unknown>"},
        {"</b=1>", "</b=1>", "</b=1>"},
        {"<", "<", "<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(MarkupToTerminal(c.markup, true), c.coloured);
        EXPECT_EQ(MarkupToTerminal(c.markup, false), c.plain);
    }
}
