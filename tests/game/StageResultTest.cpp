// The composed client against the development server: a won campaign stage with a challenge task ends on the
// settlement's star panel (the task's star conditions, lit), one tap on the background shows the result, and the
// next step leads home. The level's victory fade ends after the settlement is up; the combat window must not come
// back over the result then, or the settlement shows again from its stars and its next step only repeats them. A
// material hunt whose drop source is this stage shows its wanted-material widget on the result.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Settlement.h"
#include "engine/ui/Graphic.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/player/Module_Player.h"
#include "features/home/Window_Home.h"
#include "features/items/ItemBinders.h"
#include "level/Level.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace {

using battleui::Window_Settlement;

constexpr int32_t kOre = 10101;  // a new role holds some; a star of the first stage gives one

class StageResult : public clienttest::DevServerClient {};

TEST_F(StageResult, TheStarsComeFirstThenTheResultThenTheNextStepLeadsHome) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));

    // The hunt a player starts from the ore's tip, choosing the first campaign stage in its drop list; as many as
    // are held already are wanted, so the stage finishes it.
    auto global = global::Module_Global::instance();
    ASSERT_TRUE(global);
    const auto wanted = static_cast<int32_t>(player::Module_Player::instance()->GetCount(kOre));
    ASSERT_GT(wanted, 0);
    global->SetTargetMatrial(kOre, wanted, {}, {}, true);
    global->targetMatrial().dropInfo = {15, "", 1, true, "", -1};
    if (auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global->globalWindow()))
        overlay->HideTipLayer();

    battleui::AutoFight fight({});
    bool stars = false, result = false;
    // Each showing of the result window; the level's victory fade ends after the first.
    int shown = 0;
    core::EventManager::AddEventListener(
        "UI_WINDOW_VISIBLE", core::Handler::BindEvent<core::Event_>(this, "shown", [&shown](core::Event_& e) {
            if (dynamic_cast<Window_Settlement*>(e.sender)) ++shown;
        }));
    int starsLit = 0;
    std::vector<std::string> conditions;  // the met conditions' texts, star 1 first
    std::string got, own, ownWanted, tip;
    const bool home = StepUntil(
        [&] {
            // What is on screen, before the thumbs tap on past it.
            auto w = ui::Window::GetOpenedWindow<Window_Settlement>();
            if (w && w->actived()) {
                const bool starPanel = w->chaseStarpanelObj && w->chaseStarpanelObj->activeSelf();
                if (starPanel && !stars) {
                    stars = true;
                    for (const char* row : {"parent/one", "parent/two", "parent/three"}) {
                        if (auto lit = w->chaseStarpanelObj->Find(std::string(row) + "/star/starActive");
                            lit && lit->activeSelf())
                            ++starsLit;
                        const auto desc = w->chaseStarpanelObj->Find(std::string(row) + "/decription/greenDecription");
                        const auto text = desc ? desc->GetComponent<engine::Text>() : nullptr;
                        conditions.push_back(text && desc->activeSelf() ? text->text() : "<not shown>");
                    }
                }
                if (!starPanel && w->win_Panel && w->win_Panel->activeSelf() && !result) {
                    result = true;
                    if (auto t = w->gameObject()->Find("end_btn/text_tip"))
                        if (auto text = t->GetComponent<engine::Text>()) tip = text->text();
                    if (w->targetObj && w->targetObj->activeInHierarchy() && w->target) {
                        got = w->target->GetCount ? w->target->GetCount->text() : "<none>";
                        own = w->target->OwnCount ? w->target->OwnCount->text() : "<none>";
                        ownWanted = std::to_string(player::Module_Player::instance()->GetCount(kOre)) + "/" +
                                    std::to_string(wanted);
                    }
                }
            }
            fight.Step();
            return fight.done() && Menu() != nullptr;
        },
        [this] { Frame(); }, std::chrono::seconds(240));

    EXPECT_TRUE(stars) << "the challenge task's star panel";
    EXPECT_EQ(starsLit, 3) << "the stage met its three star conditions";
    EXPECT_EQ(conditions, (std::vector<std::string>{"Clear within 1800 s.", "Keep 1% health.", "Clear within 600 s."}))
        << "the task row's conditions, in green once met";
    EXPECT_TRUE(result) << "the won result after one tap";
    EXPECT_FALSE(ownWanted.empty()) << "the wanted-material widget on the result";
    EXPECT_EQ(got, "0") << "the stage's own reward held no ore";
    EXPECT_EQ(own, ownWanted);
    EXPECT_EQ(tip, "Tap to continue") << "the result's tip from the game's text table";
    core::EventManager::RemoveEventListener(this);
    EXPECT_EQ(shown, 1) << "the combat window took the screen from the result, which then showed again from its stars";
    EXPECT_TRUE(home) << "the next step leads home; the fight said: " << [&] {
        std::string said;
        for (const auto& line : fight.TakeLines()) said += line + "\n";
        return said;
    }();
    EXPECT_TRUE(fight.failure().empty()) << fight.failure();
    // The finished hunt, back home, restores the windows it began from and then ends.
    EXPECT_TRUE(
        StepUntil([&] { return !global->targetMatrial().isProcess; }, [this] { Frame(); }, std::chrono::seconds(30)))
        << "the hunt still runs at home";
}

// The player falls just after the last monster, once the stage clear has reported the win: the death reports
// nothing more, the server keeps the win, and the settlement shows it.
TEST_F(StageResult, APlayerFallingAfterTheClearKeepsTheWin) {
    ASSERT_TRUE(LogIn());
    battleui::AutoFight fight({});
    bool felled = false, won = false, lost = false;
    const bool home = StepUntil(
        [&] {
            auto stage = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
            if (!felled && stage && stage->isPVEFinish() && stage->player() && stage->player()->health() > 0) {
                stage->player()->Kill();
                felled = true;
            }
            if (auto w = ui::Window::GetOpenedWindow<Window_Settlement>(); w && w->actived()) {
                won = won || (w->win_Panel && w->win_Panel->activeSelf());
                lost = lost || (w->lose_Panel && w->lose_Panel->activeSelf());
            }
            fight.Step();
            return fight.done() && Menu() != nullptr;
        },
        [this] { Frame(); }, std::chrono::seconds(240));
    ASSERT_TRUE(home);
    ASSERT_TRUE(felled) << "the stage was cleared with the player standing";
    EXPECT_TRUE(won);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(stage::Module_PVE::instance()->isSendWin);
    EXPECT_EQ(ServedLog("chase over with state"), "chase over with state 0\n");
}

}  // namespace
