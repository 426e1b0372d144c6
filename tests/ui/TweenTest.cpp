/*
 * Tests the tween components and the runs that drive them: when a run starts, what pausing,
 * disabling, deactivating and killing do to it, and which values and events come out. Most tests
 * take a TweenAlpha from MakeAlpha, advance quarter-second frames with Step, and compare the
 * object's alpha and the recorded events. A component with autoStart begins its run in the start
 * step of its first frame, so settings have to be made before the first Step. Later tests cover
 * easing, bare Tween::To runs and the colour, fill, scale, rectangle and 3D kinds.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/UIFixture.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/tween/Tween3D.h"
#include "ui/tween/TweenKinds.h"

namespace uitest {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using ui::TweenAlpha;

constexpr float kStep = 0.25f;  // exact in binary, so a 1 s run ends after exactly four frames

// Fixture holding one object under test and the log of its events. An alpha run goes from 0 to 1
// unless a test changes that, so each step adds 0.25.
class TweenTest : public UITest {
protected:
    // A one-second alpha tween on a fresh object, with its events counted into `log`.
    std::shared_ptr<TweenAlpha> MakeAlpha(bool autoStart = true, bool oneShot = true) {
        // The object is kept in the fixture because alpha() reads from it. A second call to
        // MakeAlpha replaces it, and alpha() then follows the new object.
        go = UIObject("fade");
        auto tw = go->AddComponent<TweenAlpha>();
        tw->autoStart = autoStart;
        tw->oneShot = oneShot;
        // The sign in the log is the direction handed to the listener: "start+" for a forward run,
        // "start-" for a reverse one.
        tw->onStart.AddListener([this](bool fwd) { log.push_back(fwd ? "start+" : "start-"); });
        tw->onComplete.AddListener([this](bool fwd) { log.push_back(fwd ? "done+" : "done-"); });
        return tw;
    }
    // The fixture never adds the CanvasGroup itself; it comes with the tween. The pointer is not
    // checked, so the group has to exist before this is called.
    float alpha() const { return go->GetComponent<engine::CanvasGroup>()->alpha(); }
    void Step(int n) { Frames(n, kStep); }

    std::shared_ptr<engine::GameObject> go;
    std::vector<std::string> log;
};

TEST_F(TweenTest, DisablingTheComponentPausesAndACallersPauseSurvivesReEnabling) {
    auto tw = MakeAlpha();
    Step(1);  // start step starts the run; the tween phase of the same frame advances it
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    // Only the component is switched off; its object stays active. The two steps that follow do
    // not count towards the run, which goes on from 0.25 to 0.5 once enabled again.
    tw->SetEnabled(false);
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    tw->SetEnabled(true);
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);

    // This pause belongs to the caller and has to be kept apart from the one caused by disabling.
    // With a single shared flag, enabling the component would also lift the caller's pause.
    tw->Pause();
    tw->SetEnabled(false);
    tw->SetEnabled(true);
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "the caller's pause holds across disable and enable";
    tw->Resum();
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.75f);
    // Pausing and resuming continue the same run, so no second start is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"start+"}));
}

TEST_F(TweenTest, OneShotContinuesAcrossDeactivationAndShowsNothingNewOnceComplete) {
    auto tw = MakeAlpha(true, true);
    Step(1);
    // The run is held at 0.25 while the object is inactive. Three more steps after activation
    // finish it, so deactivation cost it no progress.
    go->SetActive(false);
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    go->SetActive(true);
    Step(3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start+", "done+"}));
    EXPECT_TRUE(tw->playing()) << "a completed run is still held";

    // A marker value that the tween would not leave in place: a replay or a renewed end value
    // would move alpha away from 0.5.
    go->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    go->SetActive(false);
    go->SetActive(true);
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, RepeatingTweenIsResetWhenDeactivatedAndReplaysWhenActivated) {
    auto tw = MakeAlpha(true, false);
    // Set before the first frame, so the automatic start uses it. After one step alpha is 0.2 +
    // 0.8 * 0.25 = 0.4.
    tw->from = 0.2f;
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.4f);
    // Without oneShot, deactivation ends the run and puts the start value back within this call;
    // no frame is needed.
    go->SetActive(false);
    EXPECT_FALSE(tw->playing());
    EXPECT_FLOAT_EQ(alpha(), 0.2f);
    go->SetActive(true);
    // The second start is logged by the activation itself, before any step. The abandoned run
    // raised no completion.
    EXPECT_EQ(log, (std::vector<std::string>{"start+", "start+"}));
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.4f);
}

// Playing a repeating tween of an inactive object: its start value shows the object, and that
// activation must not replay the tween inside the caller's play (two runs, every event twice).
TEST_F(TweenTest, PlayingWhileInactiveRunsOnceWhenTheStartShowsTheObject) {
    auto tw = MakeAlpha(true, false);
    ASSERT_TRUE(tw->startVisible);
    // Lets the automatic first run begin and get out of the way; deactivating then ends it, and
    // the log is cleared so that only the reverse run is counted.
    Step(1);
    go->SetActive(false);
    log.clear();
    tw->PlayReverse();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(Tween::activeCount(), 1);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "the caller's direction, not the activation's replay";
    Step(4);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start-", "done-"}));

    auto scaled = UIObject("scaled");
    auto scale = scaled->AddComponent<ui::TweenScale>();
    scale->oneShot = false;
    int started = 0, done = 0;
    scale->onStart.AddListener([&](bool) { ++started; });
    scale->onComplete.AddListener([&](bool) { ++done; });
    Step(1);
    scaled->SetActive(false);
    // Only this counter needs clearing: the first run was cut off after one step and never
    // completed.
    started = 0;
    scale->PlayForward();
    Step(4);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, WithoutAutoStartDeactivationResetsButLeavesTheRunGoing) {
    auto tw = MakeAlpha(false, false);
    tw->PlayForward();
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    go->SetActive(false);
    // The reset changes what is shown, not the run's own time. The next step therefore gives 0.5,
    // not 0.25, even though the object is inactive.
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(tw->playing());
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

TEST_F(TweenTest, PlayCompleteAndKill) {
    auto tw = MakeAlpha(false);
    // Start and completion are both raised inside this call. Alpha goes straight to its end value
    // and no run is left behind.
    tw->PlayComplete(true);
    EXPECT_EQ(log, (std::vector<std::string>{"start+", "done+"}));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(tw->playing());

    log.clear();
    tw->PlayForward();
    Step(1);
    tw->Kill(false);
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.25f) << "Kill(false) leaves the target where it is";
    EXPECT_EQ(log, (std::vector<std::string>{"start+"}));
    EXPECT_FALSE(tw->playing());

    tw->PlayForward();
    Step(1);
    tw->Kill(true);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "Kill(true) resets to from";
    // The two entries are the two starts. Neither form of Kill raises a completion.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, EndlessLoopsPlayUntilKilled) {
    auto tw = MakeAlpha(false);
    // A negative count repeats without end, so onComplete is never raised, and onStart is raised
    // once rather than for each play.
    tw->loopCount = -1;
    tw->loopType = LoopType::Yoyo;
    tw->PlayForward();
    Step(6);  // 1.5 s: half-way back in the second play
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    Step(40);
    EXPECT_TRUE(tw->run()->IsPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"start+"}));
    tw->Kill(false);
    // Killing takes the run out of the active ones at once, without waiting for a frame.
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, ChangingDurationRestartsAPlayingRunOnlyWithLoopSet) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        log.clear();
        auto tw = MakeAlpha(false);
        tw->loop = loop;
        tw->PlayForward();
        Step(2);
        // Halfway through a 1 s run. Without loop the run keeps its old length and reaches 0.75 on
        // the next step. With loop it starts again from 0, logs a second start, and one step of
        // the new 2 s gives 0.125.
        tw->duration(2.0f);
        EXPECT_EQ(log.size(), loop ? 2u : 1u);
        EXPECT_FLOAT_EQ(alpha(), loop ? 0.0f : 0.5f);
        Step(1);
        EXPECT_FLOAT_EQ(alpha(), loop ? 0.125f : 0.75f) << "only a restarted run takes the new duration";
        engine::DestroyImmediate(go);
    }
}

TEST_F(TweenTest, CurrentValueDelayAndUnscaledTime) {
    auto tw = MakeAlpha(false);
    tw->canvasGroup()->SetAlpha(0.6f);
    // The run takes the alpha found when it starts, 0.6, in place of its configured end on that
    // side.
    tw->currentAsFrom = true;
    tw->ignoreTimeScale = true;
    tw->delayStart = 0.5f;
    eng.clock().SetTimeScale(0.0f);
    tw->PlayReverse();
    EXPECT_FLOAT_EQ(alpha(), 0.6f);
    // Two steps use up the 0.5 s delay exactly. The next two are half of the 1 s run, taking 0.6
    // halfway to 0, which is 0.3.
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 0.6f) << "still in its delay";
    Step(2);
    EXPECT_NEAR(alpha(), 0.3f, 1e-6f) << "reverse from the current value towards from, in unscaled time";

    // The same run in scaled time stands still while the game is paused.
    tw->ignoreTimeScale = false;
    tw->delayStart = 0.0f;
    // currentAsFrom is still set, so this run begins at 0.3. Scaled time adds nothing per frame,
    // and the value stays there.
    tw->PlayForward();
    Step(3);
    EXPECT_NEAR(alpha(), 0.3f, 1e-6f);
    eng.clock().SetTimeScale(1.0f);
}

TEST_F(TweenTest, EaseKindsAndCurves) {
    // Each kind has to begin at 0 and end at 1 whatever it does between, or a tween would miss its
    // configured ends. The tolerance allows for rounding in the formulas.
    for (int e = 1; e <= 35; ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(engine::EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f);
    }
    // InQuad squares the progress, 0.5 * 0.5 = 0.25; OutQuad mirrors it, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(engine::EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(engine::EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_LT(engine::EaseValue(Ease::InBack, 0.2f), 0.0f) << "back overshoots below the start";

    // Unset ease with a curve without keys runs linearly; with keys it follows the curve over its own span.
    auto tw = MakeAlpha(false);
    tw->ease(Ease::Unset);
    tw->PlayForward();
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    // A flat curve gives 0.8 at any time, which cannot be mistaken for the 0.25 of a linear run
    // after one step.
    tw->curve = engine::AnimationCurve::Constant(0.0f, 10.0f, 0.8f);
    tw->PlayForward();
    Step(1);
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
}

TEST_F(TweenTest, RunLoopKindsAndOwner) {
    struct Case {
        LoopType type;
        float end;
    };
    for (const Case c :
         {Case{LoopType::Restart, 1.0f}, Case{LoopType::Yoyo, 0.0f}, Case{LoopType::Incremental, 2.0f}}) {
        float value = -1.0f;
        bool done = false;
        // A bare run without a component. Its callbacks refer to locals of this loop body, and the
        // eight steps below cover both 1 s plays, so the run is over before those locals go.
        auto run = Tween::To(1.0f, [&](float p) { value = p; });
        run->SetLoops(2, c.type).OnComplete([&] { done = true; });
        Step(6);
        // At 1.5 s the second play is halfway: Restart counts up again to 0.5, Yoyo is on its way
        // back at 0.5, and Incremental adds to the first play and shows 1.5.
        EXPECT_FLOAT_EQ(value, c.type == LoopType::Restart ? 0.5f : c.type == LoopType::Yoyo ? 0.5f : 1.5f);
        Step(2);
        EXPECT_TRUE(done);
        EXPECT_FLOAT_EQ(value, c.end);
    }
    // A run whose owner is gone stops without completing.
    auto owner = UIObject("owner");
    bool completed = false;
    auto run = Tween::To(
        1.0f, [](float) {}, std::weak_ptr<const engine::Object>(owner));
    run->OnComplete([&] { completed = true; });
    // The test still holds a strong pointer, so the run's weak pointer has not expired. The run
    // has to ask whether the owner was destroyed.
    engine::DestroyImmediate(owner);
    Step(5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(run->IsActive());
}

TEST_F(TweenTest, OtherKinds) {
    // Colour without a graphic: no run, yet onStart is raised.
    auto plain = UIObject("plain");
    auto color = plain->AddComponent<ui::TweenColor>();
    int started = 0;
    color->onStart.AddListener([&](bool) { ++started; });
    color->PlayForward();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(color->playing());

    auto img = UIObject("img");
    auto fill = img->AddComponent<ui::TweenFillAmount>();
    fill->autoStart = false;
    fill->PlayForward();
    Step(2);
    EXPECT_FLOAT_EQ(img->GetComponent<engine::Image>()->fillAmount(), 0.5f) << "the image is added when missing";

    auto scaled = UIObject("scaled");
    auto scale = scaled->AddComponent<ui::TweenScale>();
    scale->from = {1, 1, 1};
    scale->to = {3, 3, 3};
    Step(3);  // autoStart: started in the start step
    // Three quarters of the way from 1 to 3: 1 + 2 * 0.75 = 2.5.
    EXPECT_FLOAT_EQ(scaled->transform()->localScale().x, 2.5f);
    scale->Kill(true);
    EXPECT_FLOAT_EQ(scaled->transform()->localScale().x, 1.0f) << "reset to the scale recorded in the start step";
}

TEST_F(TweenTest, RectangleKinds) {
    auto node = UIObject("node");
    auto pos = node->AddComponent<ui::TweenPosition>();
    pos->autoStart = false;
    int started = 0;
    pos->onStart.AddListener([&](bool) { ++started; });
    pos->PlayForward();  // before the start step there is no rectangle yet
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(pos->playing());
    Step(1);
    pos->lockX = pos->lockY = true;
    pos->PlayForward();
    EXPECT_FALSE(pos->playing()) << "both axes locked";

    // This comes after the start step, so it is not the position that Kill(true) returns to below.
    // It also gives the locked x axis a value of its own to keep.
    node->rectTransform()->SetAnchoredPosition({5.0f, 7.0f});
    pos->lockY = false;
    pos->from = {0.0f, 0.0f};
    pos->to = {0.0f, 8.0f};
    pos->toAsAdditive = true;
    // With toAsAdditive the far end is from + to = (0, 8). Going in reverse, y starts at 8 and is
    // at 4 after two steps, while x shows 5 throughout.
    pos->PlayReverse();  // from + to back to from; x stays locked at its current value
    EXPECT_EQ(node->rectTransform()->anchoredPosition(), engine::Vector2(5.0f, 8.0f));
    Step(2);
    EXPECT_EQ(node->rectTransform()->anchoredPosition(), engine::Vector2(5.0f, 4.0f));
    pos->Kill(true);
    EXPECT_EQ(node->rectTransform()->anchoredPosition(), engine::Vector2(0.0f, 0.0f))
        << "reset to the start-step position";

    auto size = node->AddComponent<ui::TweenSize>();
    size->autoStart = false;
    size->from = {10.0f, 20.0f};
    size->to = {30.0f, 40.0f};
    // The start step has to pass first, because these kinds have no rectangle to work on before
    // it.
    Step(1);
    size->PlayForward();
    Step(2);
    EXPECT_EQ(node->rectTransform()->rect().size(), engine::Vector2(20.0f, 30.0f));
    EXPECT_EQ(size->now(), engine::Vector2(20.0f, 30.0f));

    auto spin = UIObject("spin")->AddComponent<ui::TweenRotation>();
    spin->autoStart = false;
    spin->currentAsFrom = true;  // ignored by rotations
    spin->from = {0.0f, 0.0f, 350.0f};
    // From 350 to 10 the short way is 20 degrees forward, so halfway is 360, the same as 0. Plain
    // interpolation of the numbers would give 180.
    spin->to = {0.0f, 0.0f, 10.0f};
    spin->PlayForward();
    Step(2);
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 0.0f, 1e-3f)
        << "the short way through 0, not back through 180";
}

TEST_F(TweenTest, Rotation3DCompletesInTheFrameItsTimeIsReached) {
    auto t = UIObject("star")->transform();
    int done = 0;
    auto tw = ui::TweenRotation3D::Start(t, {0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, 1.0f, [&] { ++done; });
    Step(3);
    EXPECT_EQ(done, 0);
    // Three of four steps: 90 * 0.75 = 67.5 degrees.
    EXPECT_NEAR(t->localEulerAngles().y, 67.5f, 1e-3f);
    Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tw->enabled());
    Step(1);  // the timer sat exactly on the duration: one more step, no second completion
    Step(1);  // past the duration: switched off at the start of the frame
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw->enabled());

    // Played again on the same component: a first step that already reaches the duration calls back once.
    for (float d : {0.1f, 0.0f, 0.1f}) {
        done = 0;
        // Start finds the component already on the object and reuses it, so the pointer from the
        // first call stays valid. A duration of 0 has to complete like 0.1 does, within the first
        // 0.25 s step.
        EXPECT_EQ(ui::TweenRotation3D::Start(t, {}, {0.0f, 90.0f, 0.0f}, d, [&] { ++done; }), tw);
        Step(3);
        EXPECT_EQ(done, 1) << "duration " << d;
        EXPECT_FALSE(tw->enabled());
    }
    done = 0;
    // Play repeats the last settings, including the callback given to Start, so a single step
    // again passes the 0.1 s duration.
    tw->Play();
    Step(1);
    EXPECT_EQ(done, 1);

    auto mover = ui::TweenPosition3D::Start(t, 1.0f, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 0.0f);
    // Six steps are more than the movement needs. The object rests on the end point and the
    // component has switched itself off.
    Step(6);
    EXPECT_NEAR(t->position().x, 4.0f, 1e-4f);
    EXPECT_FALSE(mover->enabled());
}

}  // namespace
}  // namespace uitest
