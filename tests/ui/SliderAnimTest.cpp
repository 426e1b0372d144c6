/*
 * Tests the handles that map a running value such as 3.25 onto a bar, the driver that moves that
 * value over time, and the pair of a current and a preview bar. A test builds handles on widgets
 * from the fixture, starts a run through SliderAnimControlCenter or PreviewSlider, then advances
 * frames with Steps. After that it reads the widget's fraction, the whole units reported to the
 * handle's callback and the completion flags. Expected values come from counting frames, so
 * changing the step length changes nearly all of them.
 */
#include "ui/tween/SliderAnim.h"

#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"

namespace {

using ui::ImageSliderAnim;
using ui::ImageSliderAnim2;
using ui::PreviewSlider;
using ui::SliderAnim;
using ui::SliderAnim2;
using ui::SliderAnimControlCenter;

// Fixed steps of a quarter second (exact in binary), one per frame.
class SliderAnimTest : public uitest::UITest {
protected:
    // The base set-up runs first, so it cannot overwrite the step length chosen here.
    void SetUp() override {
        UITest::SetUp();
        eng.clock().SetFixedDeltaTime(0.25f);
    }
    std::shared_ptr<engine::Slider> NewSlider(const std::string& name) {
        return UIObject(name)->AddComponent<engine::Slider>();
    }
    // Four steps make a second: Steps(10) is 2.5 s.
    void Steps(int n) { Frames(n, 0.25f); }
};

TEST_F(SliderAnimTest, HandlesShowTheFractionOrAFullBarForWholeValues) {
    auto slider = std::make_shared<SliderAnim>(NewSlider("a"));
    auto slider2 = std::make_shared<SliderAnim2>(NewSlider("b"));
    auto image = std::make_shared<ImageSliderAnim>(UIObject("c")->AddComponent<engine::Image>());
    auto image2 = std::make_shared<ImageSliderAnim2>(UIObject("d")->AddComponent<engine::Image>());
    // The two expected readings of one value: plain for SliderAnim and ImageSliderAnim, repeat for
    // the variants ending in 2.
    struct Case {
        float value, plain, repeat;
    };
    // The kinds differ at whole and negative values. 3.0 is an empty bar for plain but a full one
    // for repeat. For -0.25 plain counts up from the whole number below, -1, and gives 0.75, while
    // repeat ends at 0.
    for (const Case c : {Case{3.0f, 0.0f, 1.0f}, Case{3.25f, 0.25f, 0.25f}, Case{1.0f, 0.0f, 1.0f},
                         Case{0.5f, 0.5f, 0.5f}, Case{-0.25f, 0.75f, 0.0f}}) {
        slider->SliderValue(c.value);
        slider2->SliderValue(c.value);
        image->SliderValue(c.value);
        image2->SliderValue(c.value);
        EXPECT_FLOAT_EQ(slider->SliderValue(), c.plain) << c.value;
        EXPECT_FLOAT_EQ(image->SliderValue(), c.plain) << c.value;
        // Negative values pass Repeat01 unchanged; the slider clamps them to its minimum.
        EXPECT_FLOAT_EQ(slider2->SliderValue(), c.repeat) << c.value;
        EXPECT_FLOAT_EQ(image2->SliderValue(), c.repeat) << c.value;
    }
    // The function itself does not clamp, so the 0 read for -0.25 above comes from the widget.
    EXPECT_FLOAT_EQ(SliderAnimControlCenter::Repeat01(-0.5f), -0.5f);
    EXPECT_FLOAT_EQ(SliderAnimControlCenter::Repeat01(2.0f), 1.0f);
}

TEST_F(SliderAnimTest, AHandleWithoutItsWidgetReadsZeroAndPlaysNothing) {
    auto gone = NewSlider("gone");
    auto handle = std::make_shared<SliderAnim>(gone);
    // The local pointer still owns the component, so its memory outlives the game object. The
    // handle has to notice the destruction itself, since no pointer has become null.
    engine::DestroyImmediate(gone->gameObject());
    handle->SliderValue(0.5f);
    EXPECT_EQ(handle->SliderValue(), 0.0f);
    // Play answers null for a destroyed widget, a null handle and a handle around a null image, so
    // a caller has to check the result before using it.
    EXPECT_EQ(SliderAnimControlCenter::Play(handle, 0, 1, 1), nullptr);
    EXPECT_EQ(SliderAnimControlCenter::Play(nullptr, 0, 1, 1), nullptr);
    EXPECT_EQ(SliderAnimControlCenter::Play(std::make_shared<ImageSliderAnim>(nullptr), 0, 1, 1), nullptr);

    // A pair without bars accepts each of these calls. It starts no run but still records the
    // value it was given.
    PreviewSlider pair(nullptr, nullptr);
    pair.SetCurrentAnim(2, 1);
    pair.SetPreviewAnim(2, 1);
    pair.Interrupt();
    pair.Pause();
    pair.Resume();
    EXPECT_EQ(pair.currentAnim, nullptr);
    EXPECT_FLOAT_EQ(pair.currentValue, 2.0f);
}

TEST_F(SliderAnimTest, UniformRunReportsEachWholeUnitAndLastsItsLength) {
    std::vector<int> units;
    auto handle = std::make_shared<SliderAnim>(NewSlider("bar"), [&](int n) { units.push_back(n); });
    // The previous run ended at 1.2.
    SliderAnimControlCenter::Play(handle, 1.0f, 1.2f, 0.0f);
    Steps(1);
    // A zero-length run from 1.0 to 1.2 reports unit 1 once, which leaves the handle at a value
    // inside that unit.
    ASSERT_EQ(units, std::vector<int>{1});
    units.clear();

    bool ended = false;
    // The length follows from the distance: 3.7 - 1.2 = 2.5 units at 1.0 take 2.5 s, or ten steps.
    auto run = SliderAnimControlCenter::PlayUniformSpeed(handle, 1.2f, 3.7f, 1.0f, [&] { ended = true; });
    ASSERT_NE(run, nullptr);
    Steps(9);  // 2.25 s
    EXPECT_TRUE(run->IsPlaying());
    EXPECT_FALSE(ended);
    Steps(1);  // 2.5 s
    EXPECT_TRUE(ended);
    EXPECT_FALSE(run->IsPlaying());
    // Unit 1 is not reported again, because the run starts inside it. Only passing 2 and 3 counts.
    EXPECT_EQ(units, (std::vector<int>{2, 3}));
    EXPECT_NEAR(handle->SliderValue(), 0.7f, 1e-5f);
}

TEST_F(SliderAnimTest, RunStartsFromTheLastShownValueOfANewComponent) {
    std::vector<int> units;
    auto handle = std::make_shared<SliderAnim2>(NewSlider("bar"), [&](int n) { units.push_back(n); });
    SliderAnimControlCenter::Play(handle, 2.5f, 2.75f, 1.0f);
    Steps(1);
    // From 2.5 to 2.75 no whole number is crossed, yet 2 is reported: a new driver has no earlier
    // value, so the first one shown counts as entering its unit.
    EXPECT_EQ(units, std::vector<int>{2});

    // A step that passes several units reports only the last one.
    units.clear();
    SliderAnimControlCenter::Play(handle, 2.75f, 6.5f, 0.25f);
    Steps(1);
    EXPECT_EQ(units, std::vector<int>{6});
}

TEST_F(SliderAnimTest, EqualEndsCompleteOnTheFirstStep) {
    auto handle = std::make_shared<SliderAnim>(NewSlider("bar"));
    int ended = 0;
    // No distance means no duration. The run must still end properly, show 1.5 as 0.5 and call
    // back once, also when more frames follow.
    auto run = SliderAnimControlCenter::PlayUniformSpeed(handle, 1.5f, 1.5f, 1.0f, [&] { ++ended; });
    Steps(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(handle->SliderValue(), 0.5f);
    Steps(2);
    EXPECT_EQ(ended, 1);
}

TEST_F(SliderAnimTest, ReplaceInterruptStopAndPause) {
    auto handle = std::make_shared<SliderAnim>(NewSlider("bar"));
    int first = 0, second = 0;
    auto run = SliderAnimControlCenter::Play(handle, 0.0f, 1.0f, 1.0f, [&] { ++first; });
    Steps(1);
    // Starting again on a busy bar takes over its driver and drops the first run's callback. A
    // pointer kept from the first call therefore controls the second run.
    auto again = SliderAnimControlCenter::Play(handle, 0.0f, 0.5f, 0.5f, [&] { ++second; });
    EXPECT_EQ(run, again);  // one driver per bar
    Steps(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int ended = 0;
    run = SliderAnimControlCenter::Play(handle, 0.0f, 1.0f, 1.0f, [&] { ++ended; });
    Steps(1);
    // Interrupt freezes the bar where it is, here 0.25 after one step, and does not call back.
    run->Interrupt();
    Steps(8);
    EXPECT_FLOAT_EQ(handle->SliderValue(), 0.25f);
    EXPECT_EQ(ended, 0);

    run = SliderAnimControlCenter::Play(handle, 0.0f, 1.0f, 1.0f, [&] { ++ended; });
    Steps(2);
    // Stop calls back at once but does not jump to the end value: the bar stays at 0.5, not 1.0.
    run->Stop();
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(handle->SliderValue(), 0.5f);
    Steps(4);
    EXPECT_FLOAT_EQ(handle->SliderValue(), 0.5f);

    run = SliderAnimControlCenter::Play(handle, 0.0f, 0.75f, 1.0f, [&] { ++ended; });
    Steps(1);
    run->Pause();
    Steps(6);
    auto center = std::dynamic_pointer_cast<SliderAnimControlCenter>(run);
    // Six paused steps, 1.5 s, add nothing to the timer. After Resume two steps bring it to 0.75,
    // and the next one completes the run.
    EXPECT_FLOAT_EQ(center->timer, 0.25f);
    run->Resume();
    Steps(2);
    EXPECT_FLOAT_EQ(center->timer, 0.75f);
    EXPECT_EQ(ended, 1);
    Steps(1);
    EXPECT_EQ(ended, 2);
}

TEST_F(SliderAnimTest, ACallbackMayStartTheNextRun) {
    auto handle = std::make_shared<SliderAnim>(NewSlider("bar"));
    int second = 0;
    // The inner Play reuses the driver while that driver is still completing the outer run.
    // Clearing the run's state after the callback would wipe out the new run.
    SliderAnimControlCenter::Play(handle, 0.0f, 0.25f, 0.25f, [&] {
        SliderAnimControlCenter::Play(handle, 0.25f, 0.5f, 0.25f, [&] { ++second; });
    });
    Steps(2);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(handle->SliderValue(), 0.5f);
}

TEST_F(SliderAnimTest, PreviewDropsToItsFractionWhenTheCurrentBarReachesItsUnit) {
    std::vector<int> levels;
    auto current = std::make_shared<SliderAnim>(NewSlider("current"), [&](int n) { levels.push_back(n); });
    auto preview = std::make_shared<SliderAnim2>(NewSlider("preview"));
    auto pair = std::make_shared<PreviewSlider>(current, preview);
    pair->SetCurrent(1.5f);
    EXPECT_FLOAT_EQ(current->SliderValue(), 0.5f);
    pair->SetPreview(3.25f);
    EXPECT_FLOAT_EQ(preview->SliderValue(), 0.75f);  // Repeat01(3.25 - 1.5)

    bool ended = false;
    // From 1.5 to 3.25 at 1.0 takes 1.75 s, which is seven steps.
    pair->PlayUniformAnimToPreview(3.25f, 1.0f, [&] { ended = true; });
    Steps(2);  // 2.0: one level gained, preview untouched
    EXPECT_FLOAT_EQ(preview->SliderValue(), 0.75f);
    Steps(4);  // 3.0: the preview's unit
    EXPECT_FLOAT_EQ(preview->SliderValue(), 0.25f);
    Steps(1);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(current->SliderValue(), 0.25f);
    // The 1 comes from the starting value 1.5; 2 and 3 are the units passed on the way.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(current->OnAnimToInteger()->listenerCount(), 1);  // the preview's listener is gone
}

TEST_F(SliderAnimTest, PreviewAnimRunsToItsClampedFractionAndMonoInterruptsOnDisable) {
    auto current = std::make_shared<SliderAnim>(NewSlider("current"));
    auto preview = std::make_shared<SliderAnim2>(NewSlider("preview"));
    auto owner = UIObject("owner");
    auto mono = owner->AddComponent<ui::PreviewSliderMono>();
    mono->Init(current, preview);
    auto& pair = *mono->Handle;
    pair.SetCurrent(2.5f);
    pair.SetPreviewAnim(5.0f, 0.5f);  // clamp(5 - 2, 0, 1)
    Steps(2);
    EXPECT_FLOAT_EQ(preview->SliderValue(), 1.0f);
    // The pair keeps the value as asked for, 5, although the bar can show no more than 1.
    EXPECT_FLOAT_EQ(pair.previewValue, 5.0f);

    int ended = 0;
    pair.SetCurrentAnim(3.0f, 1.0f, [&] { ++ended; });
    Steps(1);
    // The bars sit on other objects that stay active, so it is the owner's component that ends the
    // run. Eight more steps would otherwise be ample for the 1 s run to complete.
    owner->SetActive(false);
    Steps(8);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(pair.currentAnim->IsPlaying());
}

}  // namespace
