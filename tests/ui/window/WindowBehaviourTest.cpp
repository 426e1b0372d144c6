// The window behaviour component: fades and animator states, the input blocks around them, reversals and
// immediate completions, and a window that goes while it animates.
#include "WindowFixture.h"
#include "engine/scene/Animator.h"

namespace windowtest {
namespace {

using ui::Window;

TEST_F(WindowTest, RepeatedAndImmediateShowsAndHidesOfAFade) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    Settle();
    auto b = a->behaviour();
    ASSERT_TRUE(b && b->tween);
    EXPECT_EQ(b->animationType(), 0);

    // Hide twice: one fade-out; an immediate hide during it completes it at once.
    Trace().clear();
    a->Hide(false, false, 1.0f);
    Frames(1);
    a->Hide(false, false, 1.0f);
    EXPECT_TRUE(a->hiding());
    const float midway = b->canvasGroup->alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    a->Hide(true, false, 1.0f);
    EXPECT_FALSE(a->actived());
    EXPECT_EQ(b->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(Trace(), std::vector<std::string>{"A.OnHide(1)"});
    Settle();
    EXPECT_EQ(Trace(), std::vector<std::string>{"A.OnHide(1)"}) << "the killed fade reports nothing later";

    // Show twice at speed 1: one fade; an immediate show during it completes it.
    Trace().clear();
    a->Show(false);
    a->Show(false);
    EXPECT_EQ(CountLoggedIn(Trace(), "OnWillBecameVisible"), 2);
    Frames(1);
    a->Show(true);
    EXPECT_FALSE(a->showing());
    EXPECT_EQ(b->canvasGroup->alpha(), 1.0f);
    Settle();
    EXPECT_EQ(CountLoggedIn(Trace(), "OnShow"), 1);

    // A hide of a hidden window reports nothing.
    a->Hide(true, false, 1.0f);
    Trace().clear();
    b->Hide(false, 1.0f);
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(a->hiding());
}

TEST_F(WindowTest, InputBlocksAroundAnimations) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    auto o = OpenAndWait<Window_TestOverlay>("window_testOverlay");
    Settle();
    auto ray = a->behaviour()->rayCaster;
    ASSERT_TRUE(ray);

    // The window's own input: off at once when idle, applied at the end of a running animation.
    a->inputState(false);
    EXPECT_FALSE(ray->enabled());
    a->Hide(true, false, 1.0f);
    a->Show(false);
    a->inputState(true);
    EXPECT_FALSE(ray->enabled()) << "during the animation";
    Settle();
    EXPECT_TRUE(ray->enabled());

    // Two windows animating: the first to end releases the whole interface although the other still runs.
    a->Hide(true, false, 1.0f);
    a->ShowAnimated(0.5f);  // slower: still running when the other ends
    Frames(2);
    o->Hide(false, false, 2.0f);
    EXPECT_TRUE(input->disableDownEvent);
    ASSERT_TRUE(Until([&] { return !o->actived(); }));
    EXPECT_TRUE(a->showing());
    EXPECT_FALSE(input->disableDownEvent);
    Settle();

    // Without the global lock the interface is never blocked; the window's own ray caster still is.
    a->behaviour()->globalLock = false;
    a->Hide(false, false, 1.0f);
    EXPECT_FALSE(input->disableDownEvent);
    EXPECT_FALSE(ray->enabled());
    Settle();

    // A window destroyed while it animates does not leave the interface blocked.
    o->Show(false);
    EXPECT_TRUE(input->disableDownEvent);
    o->Destroy();
    Frames(1);
    EXPECT_FALSE(input->disableDownEvent);
}

TEST_F(WindowTest, AnAnimatorWindowReportsItsStatesAndHoldsTheLastPose) {
    auto n = OpenAndWait<Window_TestAnim>("window_testAnim");
    ASSERT_TRUE(n);
    auto b = n->behaviour();
    auto animator = b->animator();
    ASSERT_TRUE(animator);
    EXPECT_EQ(b->animationType(), 1);
    EXPECT_EQ(n->inAction(), Window::InOutAction::Immediately);
    EXPECT_EQ(n->outAction(), Window::InOutAction::OnInOut);
    // Entered "In": the start report (not ended), the interface blocked.
    EXPECT_TRUE(n->showing());
    EXPECT_TRUE(input->disableDownEvent);
    EXPECT_TRUE(animator->enabled());
    Trace().clear();
    ASSERT_TRUE(Until([&] { return !n->showing(); }));
    EXPECT_EQ(Trace(), std::vector<std::string>{"N.OnShow"});
    EXPECT_FALSE(input->disableDownEvent);
    // Held past the end of "In" with the animator off.
    EXPECT_FALSE(animator->enabled());
    auto state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.name, "In");
    EXPECT_GT(state.normalizedTime, 1.0f);
    Frames(5);
    EXPECT_EQ(Trace(), std::vector<std::string>{"N.OnShow"}) << "the end is reported once";

    // "Out" reports a hide; "End" reports nothing.
    n->Hide(false, false, 1.0f);
    EXPECT_TRUE(n->hiding());
    ASSERT_TRUE(Until([&] { return !n->actived(); }));
    EXPECT_EQ(Trace().back(), "N.OnHide(1)");
    Trace().clear();
    n->gameObject()->SetActive(true);
    animator->SetEnabled(true);
    animator->Play("End", 0, 0.0f);
    Frames(30);
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(n->actived());
}

}  // namespace
}  // namespace windowtest
