/*
 * Drives a scrolling notice frame by frame against the global module's queue, checking when it
 * asks for the next notice and when it closes. Its speed comes from the shared default config,
 * which the fixture saves before each test and restores afterwards. Delay sets the text and
 * timing, and Frames then moves the clock.
 */
#include <memory>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "engine/log/Console.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "ui/UIFixture.h"
#include "ui/text/Chathyperlink.h"
#include "ui/tween/Delaypaomadeng.h"

namespace uitest {
namespace {

using ui::Delaypaomadeng;

class DelaypaomadengTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        saved_ = boot::GeneralConfigInfo::defaultConfig();
        // The marquee plays the global module's queue: the notice on show and one waiting behind it.
        global = core::Module::Create<global::Module_Global>("module_global");
        global->ReceiveNotice("shown");
        global->ReceiveNotice("waiting");
    }
    // The waiting notice came on; the shown one closed.
    bool NextAsked() const { return global->noticeStack().empty(); }
    bool Closed() const { return global->noticeIndex() == 1; }
    void TearDown() override {
        boot::GeneralConfigInfo::defaultConfig() = saved_;
        UITest::TearDown();
    }
    // Replaces the whole default config, so it must run before Delay uses the numbers. Speed is
    // distance over time: 50 units in 1 s gives 50 a second, and a distance of 0 gives no speed.
    void Speed(float start, float distance, float time) {
        auto cfg = std::make_shared<boot::GeneralConfigInfo>();
        cfg->strat_diatance = start;
        cfg->move_diatance = distance;
        cfg->move_time = time;
        boot::GeneralConfigInfo::defaultConfig() = cfg;
    }
    std::shared_ptr<Delaypaomadeng> MakeNotice() {
        auto go = UIObject("notice");
        go->AddComponent<ui::Chathyperlink>()->fontSize = 10;
        return go->AddComponent<Delaypaomadeng>();
    }
    std::shared_ptr<global::Module_Global> global;

private:
    std::shared_ptr<boot::GeneralConfigInfo> saved_;
};

TEST_F(DelaypaomadengTest, ScrollsItsWidthThenAsksForTheNextAndEndsPastTheStartDistance) {
    Speed(20.0f, 50.0f, 1.0f);  // 50 units a second
    auto notice = MakeNotice();
    std::weak_ptr<engine::GameObject> go = notice->gameObject();
    // The braced markup is dropped and the space becomes a no-break space, leaving eight
    // characters; at font size 10 they measure 80 units.
    notice->Delay("Hi {a href=x}there{=a}");
    EXPECT_EQ(notice->text_notice->text(), "Hi\xC2\xA0there");
    EXPECT_FLOAT_EQ(notice->m_width, 80.0f);
    EXPECT_FLOAT_EQ(notice->Maxtime, 1.6f);  // 2 s for 100 units; its own 80 after 1.6 s
    engine::Time::SetTimeScale(0.0f);        // the marquee runs in real time
    // Four frames make 1 s of real time, so the notice has moved 50 units left although the time
    // scale is 0.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(notice->transform()->localPosition().x, -50.0f);
    // The total is now 1.5 s, short of 1.6. The next frame reaches 1.75 s, which asks for the next
    // notice but is still under the 2 s needed to close; two more reach 2.25 s.
    Frames(2, 0.25f);
    EXPECT_FALSE(NextAsked());
    Frames(1, 0.25f);
    EXPECT_TRUE(NextAsked());
    EXPECT_FALSE(Closed());
    Frames(2, 0.25f);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(go.expired() || go.lock()->pendingDestroy());
    // The time scale is global, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(DelaypaomadengTest, NoSpeedEndsTheNoticeAtOnceAndStillAsksForTheNext) {
    Speed(20.0f, 0.0f, 1.0f);
    engine::LogCapture log;
    auto notice = MakeNotice();
    notice->Delay("short");
    EXPECT_TRUE(log.Contains("Delaypaomadeng"));
    Frames(2);
    EXPECT_TRUE(NextAsked());
    EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace uitest
