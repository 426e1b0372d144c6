#include "engine/input/TerminalKeyboard.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// A keyboard on no terminal: bytes come only through Feed.
struct Keys {
    Engine engine;
    TerminalKeyboard keys{-1};
    void Feed(std::string_view bytes, double now) { keys.Feed(bytes, engine.input(), now); }
    void At(double now) {
        keys.Release(engine.input(), now);
        engine.Tick(0.016f);
    }
};

}  // namespace

TEST(TerminalKeyboard, TypedBytesBecomeKeysAndEscapeSequencesSurviveACutRead) {
    struct Case {
        std::vector<std::string> reads;
        std::vector<KeyCode> down;
        int closes = 0;  // lone escapes: the top window's close, no key
    };
    const Case cases[] = {
        {{"j"}, {KeyCode::J}},
        {{"J"}, {KeyCode::J}},
        {{" "}, {KeyCode::Space}},
        {{"\r"}, {KeyCode::Return}},
        {{"\x7f"}, {KeyCode::Escape}},  // Backspace: the phone's back key
        {{"\x08"}, {KeyCode::Escape}},
        {{"\x1b[D"}, {KeyCode::LeftArrow}},
        {{"\x1bOC"}, {KeyCode::RightArrow}},
        {{"\x1b", "[A"}, {KeyCode::UpArrow}},  // one sequence over two reads is still one arrow
        {{"\x1b[", "B"}, {KeyCode::DownArrow}},
        {{"\x1b[1;5D"}, {KeyCode::LeftArrow}},  // with modifiers
        {{"\x1b[3~"}, {}},                      // a key the game has no code for
        {{"\x1bq"}, {KeyCode::Q}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads.front());
        Keys k;
        for (const auto& r : c.reads) k.Feed(r, 0);
        k.At(0);
        for (KeyCode key : c.down) EXPECT_TRUE(Input::GetKeyDown(key));
        int held = 0;
        for (int code = 0; code < 512; ++code) held += Input::GetKey(static_cast<KeyCode>(code)) ? 1 : 0;
        EXPECT_EQ(held, static_cast<int>(c.down.size()));
        EXPECT_EQ(k.keys.TakeCloses(), c.closes);
    }
}

TEST(TerminalKeyboard, EachCharacterIsAPressAndRepeatingCharactersHoldTheKey) {
    Keys k;
    k.Feed("\x1b", 0);
    k.At(0.01);
    EXPECT_EQ(k.keys.TakeCloses(), 0);  // maybe the start of a sequence
    k.At(0.1);
    EXPECT_EQ(k.keys.TakeCloses(), 1);  // a lone escape, once nothing followed: a close, not the back key
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(k.keys.TakeCloses(), 0);

    // Each character that arrives is a press of its own: quick taps stay taps, never one long hold.
    Keys taps;
    int downs = 0;
    for (double t = 1.0; t < 2.0; t += 0.15) {
        taps.Feed("j", t);
        taps.At(t);
        downs += Input::GetKeyDown(KeyCode::J) ? 1 : 0;
        taps.At(t + 0.03);
        EXPECT_FALSE(Input::GetKey(KeyCode::J)) << t;  // up by the next frame
    }
    EXPECT_EQ(downs, 7);

    // Characters in the terminal's repeat gap are one held key: no second down, up soon after they stop.
    Keys hold;
    hold.Feed("d", 1.0);
    hold.At(1.0);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    hold.At(1.033);  // a frame before the first repeat: a press so far
    for (double t = 1.04; t < 2.0; t += 0.04) {
        hold.Feed("d", t);
        hold.At(t);
        EXPECT_TRUE(Input::GetKey(KeyCode::D)) << t;
        if (t > 1.05) {
            EXPECT_FALSE(Input::GetKeyDown(KeyCode::D)) << t;
        }
        hold.At(t + 0.02);
        EXPECT_TRUE(Input::GetKey(KeyCode::D)) << t;
    }
    hold.At(1.96 + TerminalKeyboard::kRepeatRelease + 0.01);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(hold.keys.held(KeyCode::D));

    // Ctrl-D asks to quit.
    EXPECT_FALSE(hold.keys.quitAsked());
    hold.Feed("\x04", 3.0);
    EXPECT_TRUE(hold.keys.quitAsked());

    // The end of a run lets go of what is held.
    hold.Feed("j", 3.0);
    hold.keys.ReleaseAll(hold.engine.input());
    hold.engine.Tick(0.016f);
    EXPECT_FALSE(Input::GetKey(KeyCode::J));
}

TEST(TerminalKeyboard, KeyNamesOfPlayFiles) {
    EXPECT_EQ(KeyCodeFromName("Space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("Left"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyCodeFromName("RightArrow"), KeyCode::RightArrow);
    EXPECT_EQ(KeyCodeFromName("J"), KeyCode::J);
    EXPECT_EQ(KeyCodeFromName("7"), static_cast<KeyCode>('7'));
    EXPECT_EQ(KeyCodeFromName("Backquote"), TerminalKeyboard::kConsoleKey);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("%"), KeyCode::None);
}

TEST(TerminalKeyboard, TheConsoleKeyTurnsTheCharactersUpToEnterIntoALine) {
    Keys k;
    k.Feed("`", 0);
    k.At(0);
    EXPECT_TRUE(Input::GetKeyDown(TerminalKeyboard::kConsoleKey));
    EXPECT_TRUE(k.keys.typingLine());
    // Letters of the line are no keys; Backspace edits it; a read may cut it anywhere.
    k.Feed("open w windoq", 0.2);
    k.Feed("\x7fw_gm\r", 0.3);
    k.At(0.3);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_EQ(k.keys.TakeLines(), std::vector<std::string>{"open w window_gm"});
    EXPECT_TRUE(k.keys.TakeLines().empty());
    EXPECT_FALSE(k.keys.typingLine());
    // Escape drops a line and is no key then; after it keys are keys again.
    k.Feed("`help\x1bq", 1.0);
    k.At(1.0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(k.keys.TakeCloses(), 0);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(k.keys.TakeLines().empty());
}
