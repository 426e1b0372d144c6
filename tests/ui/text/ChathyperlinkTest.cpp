/*
 * Checks a chat text that turns link markup into clickable areas. Setting the text strips the link
 * tags, records each link's name and index range, and keeps a second, plain copy without colour
 * and style tags. A touch is then compared with the link's boxes, one per line it covers, and a
 * hit raises the click event with the link's name. The fixture fixes glyph size and position so
 * that every box and touch point can be worked out by hand.
 */
#include <memory>
#include <string>
#include <vector>

#include "ui/UIFixture.h"
#include "engine/log/Console.h"
#include "engine/ui/EventExecutor.h"
#include "ui/text/Chathyperlink.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::Vector2;
using ui::Chathyperlink;

// UTF-8 for the no-break space: two bytes, but one character when link indices are counted.
const std::string kNbsp = "\xC2\xA0";

// A text 100 x 40 with its pivot at the top-left corner, at (200, 300) on an overlay canvas (world units are
// screen pixels): glyphs 10 wide and 10 high, ten to a line, four lines.
class ChathyperlinkTest : public UITest {
protected:
    std::shared_ptr<Chathyperlink> MakeText(const std::string& markup) {
        auto go = UIObject("text");
        auto rt = go->rectTransform();
        rt->SetSizeDelta({100.0f, 40.0f});
        // With the pivot at the top left, local x runs from 0 to 100 and local y from 0 down to
        // -40, so touch points and boxes have negative y.
        rt->SetPivot({0.0f, 1.0f});
        rt->SetPosition({200.0f, 300.0f, 0.0f});
        auto t = go->AddComponent<Chathyperlink>();
        t->fontSize = 10;
        t->SetText(markup);
        t->Set(false);
        t->onHrefClick().AddListener([this](const std::string& name) { clicked.push_back(name); });
        return t;
    }
    // A touch at the text's local point.
    static void Touch(const std::shared_ptr<Chathyperlink>& t, float x, float y) {
        engine::PointerEventData e;
        e.position = {200.0f + x, 300.0f + y};
        // The click goes straight to the object without a raycast, so a point outside every link
        // still reaches the text and tests its own hit check.
        engine::EventExecutor::Execute(t->gameObject(), e, engine::EventInterfaceTypes::PointerClick);
    }
    std::vector<std::string> clicked;
};

TEST_F(ChathyperlinkTest, MarkupCases) {
    // Expected results for one markup string. The indices count four per character of the output,
    // from the first of the link's first character to the last of its last. In the first case
    // "here" follows three characters, so it runs from 3 * 4 = 12 to 7 * 4 - 1 = 27. Colour tags
    // inside a link count as well: 21 characters end at 83. Spaces come out as no-break spaces,
    // and markup that cannot be matched stays in the text with a warning.
    struct Case {
        const char* markup;
        std::string output, plain;
        std::vector<std::string> names;
        int start, end;  // of the first link
        bool warns;
    } cases[] = {
        {"Go {a href=s:12}here{=a} now",
         "Go" + kNbsp + "here" + kNbsp + "now",
         "Go" + kNbsp + "here" + kNbsp + "now",
         {"s:12"},
         12,
         27,
         false},
        {"Go {a\xC2\xA0href=s:12}here{=a} now",
         "Go" + kNbsp + "here" + kNbsp + "now",
         "Go" + kNbsp + "here" + kNbsp + "now",
         {"s:12"},
         12,
         27,
         false},
        {"{a href=1}x{=a}{a href=2}yy{=a}", "xyy", "xyy", {"1", "2"}, 0, 3, false},
        {"{a href=n}<color=red>hi</color>{=a}", "<color=red>hi</color>", "hi", {"n"}, 0, 83, false},
        {"{a href=m}a\nb{=a}", "a\nb", "a\nb", {"m"}, 0, 11, false},
        {"\xff{a href=z}q{=a}", "\xffq", "\xffq", {"z"}, 4, 7, false},
        {"<i>slanted</i> <color=#ff0000>red</color>",
         "<i>slanted</i>" + kNbsp + "<color=#ff0000>red</color>",
         "slanted" + kNbsp + "red",
         {},
         0,
         0,
         false},
        // A nested span is cut at the first close.
        {"<color=red>a<color=blue>b</color>c</color>",
         "<color=red>a<color=blue>b</color>c</color>",
         "a<color=blue>bc</color>",
         {},
         0,
         0,
         true},
        {"{a href=x}open", "{a" + kNbsp + "href=x}open", "{a" + kNbsp + "href=x}open", {}, 0, 0, true},
        {"{a href=a b}t{=a}",
         "{a" + kNbsp + "href=a" + kNbsp + "b}t{=a}",
         "{a" + kNbsp + "href=a" + kNbsp + "b}t{=a}",
         {},
         0,
         0,
         true},
        {"<color=red>x", "<color=red>x", "<color=red>x", {}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        // Made anew for each case, so a warning from one string is not counted for the next.
        engine::LogCapture log;
        auto t = MakeText(c.markup);
        EXPECT_EQ(t->m_OutputText, c.output);
        EXPECT_EQ(t->drawnText(), c.output);
        EXPECT_EQ(t->gettxt, c.plain);
        std::vector<std::string> names;
        for (const auto& h : t->m_HrefInfos) names.push_back(h.name);
        EXPECT_EQ(names, c.names);
        // Cases without links carry 0, 0 as a filler, which must not be compared.
        if (!t->m_HrefInfos.empty()) {
            EXPECT_EQ(t->m_HrefInfos[0].startIndex, c.start);
            EXPECT_EQ(t->m_HrefInfos[0].endIndex, c.end);
        }
        EXPECT_EQ(log.Count(engine::LogType::Warning, "Chathyperlink") > 0, c.warns);
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(ChathyperlinkTest, ColourSpansAreRecordedAndPlainTextIsMeasured) {
    auto t = MakeText("<color=#ff0000>red</color> text");
    ASSERT_EQ(t->colorinfo.size(), 1u);
    EXPECT_EQ(t->colorinfo[0].mes, "<color=#ff0000>red</color>");
    EXPECT_EQ(t->colorinfo[0].color, "#ff0000");
    EXPECT_EQ(t->colorinfo[0].vaule, "red");
    // Measures the stripped text: "red", a no-break space and "text" are 8 glyphs of 10, so 80
    // wide on one line.
    t->SetText(t->gettxt);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 80.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 10.0f);
}

TEST_F(ChathyperlinkTest, EmptyTextKeepsTheAssignedPlainText) {
    auto go = UIObject("text");
    auto t = go->AddComponent<Chathyperlink>();
    t->gettxt = "assigned";
    // With nothing to parse, Set leaves a plain text assigned from outside as it is.
    t->Set(false);
    EXPECT_EQ(t->gettxt, "assigned");
    EXPECT_EQ(t->m_OutputText, "");
}

TEST_F(ChathyperlinkTest, WrappedLinkGetsABoxPerLineAndEitherRaisesItOnce) {
    auto t = MakeText("abcdefgh{a href=w}wrapped{=a}");
    ASSERT_EQ(t->m_HrefInfos.size(), 1u);
    const auto& boxes = t->m_HrefInfos[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // Eight letters come first, so two of the link's seven fit on line one, from x = 80 to 100,
    // and five go on line two, from 0 to 50. A box's y is its lower edge.
    EXPECT_EQ(boxes[0], (Rect{80, -10, 20, 10}));
    EXPECT_EQ(boxes[1], (Rect{0, -20, 50, 10}));
    Touch(t, 85, -5);
    Touch(t, 10, -15);
    EXPECT_EQ(clicked, (std::vector<std::string>{"w", "w"}));
    Touch(t, 55, -15);  // past the link's end on its second line
    Touch(t, 5, -5);    // before it on the first
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(ChathyperlinkTest, TouchRaisesOnlyTheLinkUnderIt) {
    auto t = MakeText("{a href=one}aa{=a} {a href=two}bb{=a}");
    // "aa" covers x from 0 to 20, the space 20 to 30 and "bb" 30 to 50.
    Touch(t, 35, -5);
    EXPECT_EQ(clicked, (std::vector<std::string>{"two"}));
    Touch(t, 0, -10);  // the bottom edge of the line counts, the next line holds nothing
    // x = 20 is also the right edge of "aa". It raises nothing, so the right edge is outside the
    // box while the left edge, touched just before, is inside.
    Touch(t, 20, -5);  // the space between them
    EXPECT_EQ(clicked, (std::vector<std::string>{"two", "one"}));
}

TEST_F(ChathyperlinkTest, LinkCutOffBelowTheRectangleHasNoBox) {
    // Forty digits fill the four visible lines, which puts the link on a fifth line below the
    // rectangle. It is still recorded, only without an area to touch.
    auto t = MakeText("0123456789012345678901234567890123456789{a href=late}x{=a}");
    ASSERT_EQ(t->m_HrefInfos.size(), 1u);
    EXPECT_TRUE(t->m_HrefInfos[0].boxes.empty());
    // A taller rectangle shows it; the boxes follow the new size on the next touch.
    t->gameObject()->rectTransform()->SetSizeDelta({100.0f, 50.0f});
    // The fifth line lies between -40 and -50. The text is not set again, so the touch itself has
    // to bring the boxes up to date.
    Touch(t, 5, -45);
    EXPECT_EQ(clicked, (std::vector<std::string>{"late"}));
}

TEST_F(ChathyperlinkTest, LinkActionsAreAddedOnlyToTextsWithLinks) {
    int added = 0;
    Chathyperlink::addLinkActions.Set([&](const std::shared_ptr<engine::GameObject>& go) {
        EXPECT_TRUE(go);
        ++added;
    });
    // Colour markup alone is not enough to call the hook.
    MakeText("no <color=red>links</color> here");
    EXPECT_EQ(added, 0);
    MakeText("a {a href=x}link{=a}");
    EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace uitest
