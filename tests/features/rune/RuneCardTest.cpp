// The rune detail card that the overlay's rune tip fills through the rune feature: the level, the attribute rows,
// the suit lines lit only on the worn rune's card, and the lock toggle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RuneFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "engine/ui/Selectable.h"
#include "features/rune/RuneAttributeTip.h"
#include "util/Util.h"

namespace runetest {
namespace {

using engine::GameObject;

// Walks the path segment by segment and creates what is missing. For "wupin/lock/txt" on a bare
// card it makes wupin, then lock, then txt, and returns txt.
std::shared_ptr<GameObject> Node(const std::shared_ptr<GameObject>& root, const std::string& path) {
    auto at = root;
    std::size_t from = 0;
    while (from <= path.size()) {
        const auto slash = path.find('/', from);
        const auto name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        auto next = at->Find(name);
        // An existing child is reused, so paths with a common start share their parents; otherwise
        // each call would build a second "wupin/lock" beside the first.
        at = next ? next : GameObject::CreateChild(at, name);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// Builds by hand the node tree whose paths the card code looks up, so the tests can read the
// texts, colours and active flags it leaves there.
class RuneCardTest : public RuneTest {
protected:
    void SetUp() override {
        RuneTest::SetUp();
        card = GameObject::Create("card");
        for (const char* path : {"intensifyLevel", "intensifyLevel/intentifyText", "suitattributeGrid/twoSuite_text",
                                 "suitattributeGrid/fourSuite_text", "wupin/lock/txt"})
            Node(card, path)->AddComponent<engine::Text>();
        // The two lock images need no component, since the tests read only whether they are
        // active.
        Node(card, "wupin/lock/img");
        Node(card, "wupin/lock/unlock_img");
        toggle = Node(card, "wupin/lock")->AddComponent<engine::Toggle>();
        // Four rows for the three attributes of Attributed(), so that one row is left over and
        // must be hidden.
        for (const char* row : {"attributeGrid/a", "attributeGrid/b", "attributeGrid/c", "attributeGrid/d"}) {
            Node(card, std::string(row) + "/attName")->AddComponent<engine::Text>();
            Node(card, std::string(row) + "/Text")->AddComponent<engine::Text>();
        }
    }
    // There is no null check: the path must be one that SetUp gave a Text.
    std::string Label(const std::string& path) const { return card->Find(path)->GetComponent<engine::Text>()->text(); }
    engine::Color Colour(const std::string& path) const {
        return card->Find(path)->GetComponent<engine::Text>()->color();
    }
    static items::PItemPtr Attributed() {
        // Item 3 is a suit 7 rune at level 6, which the card shows as "+6".
        auto r = Rune(3, 40103, 6);
        // Growth rows 3 (the rate 10) and 2 (attribute 6), and an attribute without a growth row.
        for (const auto& [id, value] : {std::pair<uint16_t, double>{3, 0.05}, {2, 120.9}, {99, 7.0}}) {
            auto a = net::PacketObject::Create<net::PItemRandomAttr>();
            a->itemAttrId = id;
            a->attrVal = value;
            r->growAttr->runeAttr->randAttrs.push_back(a);
        }
        return r;
    }

    std::shared_ptr<GameObject> card;
    std::shared_ptr<engine::Toggle> toggle;
};

TEST_F(RuneCardTest, TheCardShowsTheRuneAndLightsTheSuitOnlyWhenWorn) {
    // The suit lines take the global config's colours of the moment.
    auto& config = boot::GeneralConfigInfo::defaultConfig();
    const auto saved = config;
    // The default config outlives the test, so the deleter puts the old pointer back however the
    // test ends. The pointer handed over only has to be non-null, because unique_ptr skips the
    // deleter for null.
    const std::unique_ptr<void, std::function<void(void*)>> restore(&config, [saved](void*) {
        boot::GeneralConfigInfo::defaultConfig() = saved;
    });
    // The colours go into a copy; writing through the shared pointer would change the saved config
    // as well, and restoring it would undo nothing.
    config = std::make_shared<boot::GeneralConfigInfo>(*saved);
    const engine::Color lit{0.2f, 0.9f, 0.4f, 1.0f}, unlit{0.7f, 0.7f, 0.7f, 1.0f};
    config->RuneConclude = lit;
    config->RuneNormal = unlit;

    // Two pieces of suit 7 are worn, but the card's rune (id 3) is not one of them, so with false
    // as the last argument the lines must stay unlit.
    Equipped({Rune(1, 40101), Rune(2, 40102)});
    const auto rune = Attributed();
    rune::RuneAttributeTip::SetAttrInfo(card, rune, false);
    EXPECT_EQ(Label("intensifyLevel/intentifyText"), "+6");
    // Named by the growth row's attribute, a rate as a percentage; no growth row leaves its row's texts.
    EXPECT_EQ(Label("attributeGrid/a/attName"), "212:10");
    // The expected text uses the same formatter as a rate, so the test does not fix the exact
    // spelling of the percentage.
    EXPECT_EQ(Label("attributeGrid/a/Text"), "+" + util::Util::Format("{0:P2}", 0.05));
    EXPECT_EQ(Label("attributeGrid/b/attName"), "212:6");
    // 120.9 becomes 120: the fraction is cut, not rounded up to 121.
    EXPECT_EQ(Label("attributeGrid/b/Text"), "+120");
    // Row c belongs to attribute 99, which has no growth row: it stays active with its name empty.
    // Row d has no attribute at all and is hidden.
    EXPECT_TRUE(card->Find("attributeGrid/c")->activeSelf());
    EXPECT_EQ(Label("attributeGrid/c/attName"), "");
    EXPECT_FALSE(card->Find("attributeGrid/d")->activeSelf());
    EXPECT_EQ(Label("suitattributeGrid/twoSuite_text"), "209:0");
    EXPECT_EQ(Label("suitattributeGrid/fourSuite_text"), "");  // no buff row: left alone
    EXPECT_EQ(Colour("suitattributeGrid/twoSuite_text"), unlit);

    // Same rune and same worn set, so only the flag makes the difference: two worn pieces light
    // the first line and fall short of the second.
    rune::RuneAttributeTip::SetAttrInfo(card, rune, true);
    EXPECT_EQ(Colour("suitattributeGrid/twoSuite_text"), lit);
    EXPECT_EQ(Colour("suitattributeGrid/fourSuite_text"), unlit);
    // Positions 1, 2, 4 and 5 make four pieces of suit 7, enough for the second line.
    Equipped({Rune(1, 40101), Rune(2, 40102), Rune(4, 40104), Rune(5, 40105)});
    rune::RuneAttributeTip::SetAttrInfo(card, rune, true);
    EXPECT_EQ(Colour("suitattributeGrid/fourSuite_text"), lit);
}

TEST_F(RuneCardTest, OnlyTheTogglesChangeSendsALock) {
    const auto rune = Attributed();
    rune::RuneAttributeTip::SetAttrInfo(card, rune, false);
    // The card is filled twice on purpose: a change handler added on each fill would send two
    // requests for the one toggle below.
    rune::RuneAttributeTip::SetAttrInfo(card, rune, false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(Label("wupin/lock/txt"), "200:33");
    EXPECT_TRUE(card->Find("wupin/lock/unlock_img")->activeSelf());
    toggle->SetIsOn(true);
    nettest::Bytes payload;
    // A request sent while the card was being filled would also show up, either here or in the
    // NothingSent check.
    ASSERT_EQ(NextRequest(&payload), net::CsSystemPropLock::kID);
    EXPECT_EQ(payload, Request<net::CsSystemPropLock>([](net::CsSystemPropLock& m) {
                  m.isLock = 1;
                  m.itemId = 3;
              }));
    EXPECT_TRUE(NothingSent()) << "one request for one change";
    // No server answer is delivered in this test, so the record, the label and the images must
    // change on the toggle itself.
    EXPECT_EQ(rune->isLock, 1);
    EXPECT_EQ(Label("wupin/lock/txt"), "200:34");
    EXPECT_TRUE(card->Find("wupin/lock/img")->activeSelf());
    EXPECT_FALSE(card->Find("wupin/lock/unlock_img")->activeSelf());
}

}  // namespace
}  // namespace runetest
