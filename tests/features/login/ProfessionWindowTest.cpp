// The class choice of role creation on the composed client: the chosen slot is wide enough for its picture and
// the row's gaps, the other five share the rest of the screen with theirs; a tap chooses a slot.
#include <gtest/gtest.h>

#include "../../ui/window/WindowFixture.h"
#include "TapTabs.h"
#include "engine/platform/Platform.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "features/login/RoleWindows.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

class ProfessionWindowTest : public windowtest::WindowTest {};

TEST_F(ProfessionWindowTest, TheSlotWidthsCountTheRowsSpacing) {
    Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_profession", "window_profession");
    auto& screen = engine::Platform::screen();
    const auto before = screen;
    screen.width = 1600;
    screen.height = 900;
    auto w = OpenAndWait<login::Window_Profession>(login::Window_Profession::kName);
    ASSERT_TRUE(w);
    Settle();
    const auto scaler = ui::UIManager::canvasScaler();
    ASSERT_TRUE(scaler);
    const float total = 1600.0f * scaler->referenceResolution.y / 900.0f;
    const float scale = total / scaler->referenceResolution.x;
    // The picture is 180 wide and the template's row leaves 10 between slots: the chosen slot has a gap on
    // either side, the other five share what is left and the five gaps between them.
    const float chosen = (180.0f + 2 * 10.0f) * scale;
    const float other = (total - chosen + 10.0f * 5) / 5;
    EXPECT_FLOAT_EQ(w->_spcialWidth, chosen);
    EXPECT_FLOAT_EQ(w->_normalWidth, other);
    ASSERT_EQ(w->toggles.size(), 6u);
    const auto width = [&](std::size_t i) {
        return w->toggles[i]->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().x;
    };
    EXPECT_FLOAT_EQ(width(0), chosen) << "the chosen slot";
    EXPECT_FLOAT_EQ(width(3), other);
    // The slots as a player taps them: the tapped one widens, the others narrow.
    std::vector<tabtest::Tab> slots;
    for (std::size_t i = 0; i < w->toggles.size(); ++i)
        slots.push_back({"slot " + std::to_string(i + 1), w->toggles[i], [&, i] {
                             for (std::size_t k = 0; k < w->toggles.size(); ++k)
                                 if (width(k) != (k == i ? chosen : other)) return false;
                             return true;
                         }});
    tabtest::TapThroughTabs(slots, [this](const std::function<bool()>& done) { return Until(done); });
    screen = before;
}

}  // namespace
