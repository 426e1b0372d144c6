// The dating event graph: the weighted pick against cumulative weights, the limit test, the answer sets offered
// (and the developer's check with made-up answers), the next-event steps (a window opened only from the allowed
// ones) and a delayed dialogue step cancelled by a later one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "features/npc/Dating.h"
#include "features/npc/Window_AnswerOption.h"

namespace npctest {
namespace {

using npc::Module_AnswerOption;
using npc::Module_DatingEventItemConfig;
using npc::Module_DatingNextEvent;
using npc::PickByWeight;

TEST(DatingPick, DrawsFallIntoCumulativeRangesAndWeightZeroIsNeverPicked) {
    struct Case {
        std::vector<int32_t> weights;
        double r;
        std::optional<std::size_t> picked;
    };
    const Case cases[] = {
        {{20, 30, 50}, 0, 0},
        {{20, 30, 50}, 19.99, 0},
        {{20, 30, 50}, 20, 1},
        {{20, 30, 50}, 49.9, 1},
        {{20, 30, 50}, 50, 2},
        {{20, 30, 50}, 99.9, 2},
        {{20, 30, 50}, 100, std::nullopt},
        {{10, 10}, 15, 1},  // a total below 100 still reaches the second record
        {{30, 0, 70}, 30, 2},
        {{30, 0, 70}, 29.9, 0},  // weight 0 is passed over
        {{100, 100}, 150, 1},    // a total above 100 still picks
        {{0, 0}, 0, std::nullopt},
        {{}, 0, std::nullopt},
        {{-5, 10}, 0, 1},
        {{10}, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickByWeight(c.weights, c.r), c.picked) << "draw " << c.r << " over " << c.weights.size();
    }
    // Random draws stay inside the list and never land on a weight of 0.
    for (int i = 0; i < 200; ++i) {
        const auto at = PickByWeight({30, 0, 70});
        ASSERT_TRUE(at);
        EXPECT_NE(*at, 1u);
    }
}

TEST(DatingPick, LimitTest) {
    using L = std::optional<std::vector<float>>;
    EXPECT_TRUE(npc::CheckFloatLimit(0, std::nullopt));
    EXPECT_TRUE(npc::CheckFloatLimit(0, L(std::vector<float>{})));
    EXPECT_TRUE(npc::CheckFloatLimit(0, L(std::vector<float>{0.0f})));
    EXPECT_FALSE(npc::CheckFloatLimit(0, L(std::vector<float>{1.0f})));
    EXPECT_TRUE(npc::CheckFloatLimit(0, L(std::vector<float>{-5.0f, 5.0f})));
    EXPECT_FALSE(npc::CheckFloatLimit(0, L(std::vector<float>{10.0f, 20.0f})));
    EXPECT_FALSE(npc::CheckFloatLimit(5, L(std::vector<float>{-5.0f, 5.0f, 100.0f})));  // the upper end is excluded
}

// Answer set 1: two answers of weight 0 and one limited out; set 2: no answer offered, next event 1 (a window
// that may not be opened); set 3: nothing offered and no next event. Event items: 1 at once, 2 after 2 s.
constexpr const char* kAnswers = R"(<?xml version="1.0" encoding="utf-8" ?>
<config name="config_dialogueanswersconfigs">
  <item ID="1"><answers><answer id="1" contentId="0" toEventId="1" rate="0" /><answer id="2" contentId="0" toEventId="2" rate="0" /><answer id="3" contentId="0" toEventId="1" rate="0" goodFeelingLimits="10;20;" /></answers></item>
  <item ID="2" toNextEventIds="1;"><answers><answer id="4" contentId="0" toEventId="1" rate="0" goodFeelingLimits="10;20;" /></answers></item>
  <item ID="3" />
</config>
)";
constexpr const char* kNext = R"(<?xml version="1.0" encoding="utf-8" ?>
<config name="config_datingnexteventconfigs">
  <item ID="1" eventType="openWindow" openWindowName="window_system" rate="10" />
  <item ID="2" eventType="toEvent" toEventId="2" rate="10" />
</config>
)";
constexpr const char* kItems = R"(<?xml version="1.0" encoding="utf-8" ?>
<config name="config_datingeventitemconfigs">
  <item ID="1" toDialogueId="11" showDialogueDelayTime="0" rate="10" />
  <item ID="2" toDialogueId="22" showDialogueDelayTime="2" rate="10" />
</config>
)";

class DatingTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>("config_dialogueanswersconfigs",
                                                                                    "DialogueAnswersConfig", kAnswers),
                                         std::make_shared<engine::ConfigTableAsset>("config_datingnexteventconfigs",
                                                                                    "DatingNextEventConfig", kNext),
                                         std::make_shared<engine::ConfigTableAsset>("config_datingeventitemconfigs",
                                                                                    "DatingEventItemConfig", kItems)});
        answers = Module_AnswerOption::instance();
        items = Module_DatingEventItemConfig::instance();
        next = Module_DatingNextEvent::instance();
        ASSERT_TRUE(answers && items && next);
    }
    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }
    std::shared_ptr<Module_AnswerOption> answers;
    std::shared_ptr<Module_DatingEventItemConfig> items;
    std::shared_ptr<Module_DatingNextEvent> next;
};

TEST_F(DatingTest, AnswerSetsOfferTheirPassingAnswersOrMoveOn) {
    answers->DoLogic(1);
    ASSERT_EQ(answers->ListAnswerItem()->size(), 2u);
    EXPECT_EQ((*answers->ListAnswerItem())[0]->id, 1);
    EXPECT_EQ((*answers->ListAnswerItem())[1]->id, 2);
    // Nothing offered: the next event opens a window outside the dating windows, which is refused.
    answers->DoLogic(2);
    EXPECT_TRUE(Logged("window_name = window_system cannot be loaded"));
    EXPECT_EQ(ui::Window::GetOpenedWindow<ui::Window>("window_system"), nullptr);
    answers->DoLogic(3);  // ends silently
    answers->DoLogic(99);
    EXPECT_TRUE(Logged("Can`t Found answersId 99 in DialogueAnswersConfig"));
    EXPECT_EQ(Module_AnswerOption::GetAllDialogueAnswersConfigs().size(), 3u);
    EXPECT_TRUE(Module_AnswerOption::CheckAnserItems(*answers->ListAnswerItem()));
    EXPECT_FALSE(Module_AnswerOption::CheckAnserItems({}));
    EXPECT_TRUE(Module_DatingNextEvent::MayOpen("window_gift"));
    EXPECT_FALSE(Module_DatingNextEvent::MayOpen("window_gm"));
}

TEST_F(DatingTest, TheDevelopersCheckOffersThreeMadeUpAnswersInTheWindow) {
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_answeroption", "window_answeroption");
    answers->DoLogic();
    const auto& offered = *answers->ListAnswerItem();
    ASSERT_EQ(offered.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const auto& a = *offered[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::vector<int32_t>({a.id, a.contentId, a.toEventId, a.rate}),
                  std::vector<int32_t>({i, 10 * i, i, 20 + 20 * i}))
            << "answer " << i;
    }
    std::shared_ptr<npc::Window_AnswerOption> window;
    ASSERT_TRUE(Until([&] {
        window = ui::Window::GetOpenedWindow<npc::Window_AnswerOption>();
        return window && window->actived() && window->m_scrollView->GetNodeByIndex(2);
    }));
    // The second runs its event item 1, a dialogue at once.
    const auto cell = window->m_scrollView->GetNodeByIndex(1);
    const auto button = cell->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button && button->Click());
    EXPECT_EQ(items->lastDialogueId(), 11);
}

TEST_F(DatingTest, ADelayedDialogueIsCancelledByALaterStep) {
    next->DoLogic(std::vector<int32_t>{2});  // "toEvent": event item 2, 2 s later
    EXPECT_NE(items->delayId(), 0);
    Frames(30);
    EXPECT_EQ(items->lastDialogueId(), 0);
    items->DoLogic(1);  // at once, cancelling the pending one
    EXPECT_EQ(items->lastDialogueId(), 11);
    Frames(30);
    EXPECT_EQ(items->lastDialogueId(), 11);
    items->DoLogic(2);
    Frames(41);
    EXPECT_EQ(items->lastDialogueId(), 22);
    items->DoLogic(7);
    EXPECT_TRUE(Logged("Can`t Found datingEventId7 in DatingEventItemConfig"));
}

}  // namespace
}  // namespace npctest
