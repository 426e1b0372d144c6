/*
 * Checks two developer tools by what they leave behind: the text lister by the lines it logs, the
 * effect panel by its controls and the object it plays. The fixture routes the platform log into a
 * vector; a lister test builds a small object tree, runs the tool and reads the vector back from
 * its end. The panel test steps game time in 0.1 s frames, and lets one more frame pass after each
 * input before it looks at the result.
 */
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "core/DelayEvents.h"
#include "core/Platform.h"
#include "engine/ui/Graphic.h"
#include "ui/UIFixture.h"
#include "ui/devtools/DevTools.h"

namespace uitest {
namespace {

class DevToolsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Only the text of a line is kept, so the tests cannot tell one severity from another.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
    }
    std::shared_ptr<engine::Text> Label(const std::shared_ptr<engine::GameObject>& parent, const std::string& path,
                                        const std::string& text) {
        auto node = parent;
        size_t start = 0;
        // Takes the path one name at a time and reuses a child that is already there, so
        // "panel/again" lands under the "panel" made for "panel/ok". For "role/name_back" the
        // slash is at 4: "role" is cut out, the search goes on from 5, and the part with no
        // further slash ends the walk.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            auto child = node->FindChild(name);
            node = child ? child : engine::GameObject::CreateChild(node, name);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        auto t = node->AddComponent<engine::Text>();
        t->SetText(text);
        return t;
    }
    std::vector<std::string> log;
};

TEST_F(DevToolsTest, TheTextListerLogsBindingsTableAndPaths) {
    auto ui = engine::GameObject::Create("UIRoot");
    auto window = engine::GameObject::CreateChild(ui, "window_bordlands");
    Label(window, "title", "Rank");
    Label(window, "role/name_back", "Name");
    Label(window, "panel/ok", "A & <b>");
    Label(window, "panel/again", "Rank");
    window->AddComponent<ui::WindowChangeText>()->CreateText();
    ASSERT_GE(log.size(), 3u);
    // The lister's lines are the last three, in the order code, table, paths. Counting from the
    // end keeps this right whatever was logged earlier.
    const std::string body = log[log.size() - 3], table = log[log.size() - 2], paths = log.back();
    // The last argument picks the table entry: both "Rank" labels use 0 and "A & <b>" uses 1, so
    // equal texts share one entry.
    EXPECT_NE(body.find("Util.SetText(GetComponent<Text>(\"title\"), (int)TextForMatType.UIWindow, 0);"),
              std::string::npos);
    EXPECT_NE(body.find("Util.SetText(GetComponent<Text>(\"panel/again\"), (int)TextForMatType.UIWindow, 0);"),
              std::string::npos);
    EXPECT_NE(body.find("(\"panel/ok\"), (int)TextForMatType.UIWindow, 1);"), std::string::npos);
    EXPECT_EQ(CountLoggedIn({table}, "<text text=\"Rank\" />"), 1);
    EXPECT_NE(table.find("<text text=\"A &amp; &lt;b&gt;\" />"), std::string::npos);  // escaped, still well formed
    EXPECT_NE(paths.find("panel/again : Rank\n"), std::string::npos);
    for (const auto& m : {body, table, paths}) EXPECT_EQ(m.find("Name"), std::string::npos);  // excluded
}

TEST_F(DevToolsTest, AWindowWithoutTextsStillWritesTheFrames) {
    auto window = engine::GameObject::Create("window_empty");
    window->AddComponent<ui::WindowChangeText>()->CreateText();
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(log[log.size() - 3].find("private void InitializeText()"), std::string::npos);
    EXPECT_NE(log[log.size() - 2].find("<item ID=\"100\">\n    <texts>\n\t</texts>\n</item>"), std::string::npos);
    // With no exclusion list nothing is excluded, not even "role/name_back", which the test above
    // finds left out for window_bordlands.
    EXPECT_TRUE(
        ui::WindowChangeText::IsExclude(&ui::WindowChangeText::exludes()["window_bordlands"], "x/role/lv_back/label"));
    EXPECT_FALSE(ui::WindowChangeText::IsExclude(nullptr, "role/name_back"));
}

TEST_F(DevToolsTest, TheEffectPanelReplaysInALoopAndTurnsTheTarget) {
    auto effect = engine::GameObject::Create("fx");
    auto piece = engine::GameObject::CreateChild(effect, "spark");
    // Inactive while the delay is set up, so that it starts with 0.5 s already in place.
    piece->SetActive(false);
    piece->AddComponent<core::Delay>()->delayTime = 0.5f;
    piece->SetActive(true);
    auto panel = engine::GameObject::Create("panel")->AddComponent<ui::play_controul>();
    Frames(1, 0.1f);  // the delay hides the piece
    panel->taget = effect;
    // 0.6 s in all, just past the 0.5 s delay, so the piece is showing again.
    Frames(6, 0.1f);
    ASSERT_TRUE(piece->activeSelf());
    panel->gui().Set(1, 1.0f);  // the loop toggle
    Frames(1, 0.1f);
    EXPECT_TRUE(panel->isloop);
    int frames = 0;
    // At 0.1 s a frame, 3 s is about 30 frames. The limit of 60 ends the loop if no replay comes,
    // and the upper bound below then fails.
    while (piece->activeSelf() && frames < 60) {
        Frames(1, 0.1f);
        ++frames;
    }
    EXPECT_GE(frames, 29);  // about 3 s of game time: the replay hides the piece again
    EXPECT_LE(frames, 33);
    panel->gui().Press("重播一次");
    Frames(1, 0.1f);
    EXPECT_FALSE(panel->isloop);
    panel->gui().Set(4, 90.0f);  // the turn slider
    Frames(1, 0.1f);
    EXPECT_NEAR(effect->transform()->eulerAngles().y, 90.0f, 1e-3f);
    const auto& controls = panel->gui().controls();
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_EQ(controls[2].text, "自动重播3秒");
    EXPECT_EQ(controls[5].text, "目标旋转：90");
}

}  // namespace
}  // namespace uitest
