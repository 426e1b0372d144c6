// A stage fought after the home's pet copy stage, in the composed client against the development server: the
// player starts the pet copy from the home's panel, comes back home, then fights the union's boss to its fall with
// the pet beside it. Every blow the boss took, the pet's too, reaches the server, so the win is taken (a pet's blow
// left unreported had the server refuse "a win while the boss stands").
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Handler.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "level/Level.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/Level_PveUnionBoss.h"
#include "ui/window/Window_Alert.h"

namespace {

using clienttest::ClientRun;

class StageAfterPetCopy : public clienttest::DevServerTest {
protected:
    // A role of `level` made in a first run (with the sample pet every role starts with), met in the next.
    void MakeRole(int32_t level) {
        uint32_t accountId = 0;
        {
            ClientRun first(server.Url("/"));
            ASSERT_TRUE(first.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->level = level;
        role->coin = 5000;
        ASSERT_TRUE(store.UpdateRole(*role));
        // The sample pet fights beside the player.
        const uint64_t pet = (role->roleId << 8) | 1;
        ASSERT_TRUE(store.SaveState(role->roleId, "pets",
                                    R"([{"itemId":)" + std::to_string(pet) +
                                        R"(,"type":2001,"grade":1,"level":1,"exp":0,"mood":100,"status":1}])"));
        // Past the home's guides, whose masks would hold the taps.
        ASSERT_TRUE(store.SaveState(role->roleId, "guide.finished", "1;2;3;10;"));
    }

    int petBlows = 0;
    int64_t taken = 0;  // the damage of every blow the boss took

    static bool On(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w ? w->gameObject()->Find(path) : nullptr;
        return go && go->activeInHierarchy();
    }

    // The pet copy opened from the home's dungeons panel and its go button pressed: its stage is being fought.
    void EnterThePetCopy(ClientRun& run) {
        const auto menu = ClientRun::Menu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(run.Tap(menu, "main/middle_right/dungeons_btn"));
        ASSERT_TRUE(run.TapOn(menu->gameObject()->Find("dungeons/sprite/highlight")));
        ASSERT_TRUE(run.RunUntil([&] { return On(menu, "tips/tip_02"); }));
        ASSERT_TRUE(run.Tap(menu, "tips/tip_02/bg/yes"));
        ASSERT_TRUE(run.RunUntil([&] { return On(menu, "tips/tip_01/go_btn"); })) << ServedLog();
        ASSERT_TRUE(run.Tap(menu, "tips/tip_01/go_btn"));
        std::shared_ptr<ui::Window_Alert> alert;
        ASSERT_TRUE(run.RunUntil([&] {
            if ((alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived())
                ClientRun::Press(alert->m_confirmBtn);
            const auto fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
            const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            return fight && !level::Level::loading && fight->player() && hud && hud->actived();
        })) << "the pet copy's stage\n"
            << ServedLog();
    }

    // The union's boss opened and fought under the combat window's pads from the union window to its settlement.
    std::shared_ptr<battleui::Window_Settlement> FightTheUnionBoss(ClientRun& run) {
        // The home comes back on the panel the stage was started from: its main panel first.
        const auto menu = clienttest::HomeMainPanel(run);
        if (!menu || !run.Tap(menu, "main/middle_right/union")) return nullptr;
        const auto unions = run.Shown<guild::Window_Union>();
        if (!unions || !run.Tap(unions, "haveGuild/main_Panel/stage01Off_Btn")) return nullptr;
        const auto boss = run.Shown<guild::Window_Unionboss>();
        if (!boss) return nullptr;
        EXPECT_TRUE(boss->m_openBtn->isActiveAndEnabled() && boss->m_openBtn->Click());
        std::shared_ptr<ui::Window_Alert> alert;
        EXPECT_TRUE(run.RunUntil(
            [&] { return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived(); }));
        if (!alert || !run.TapOn(alert->m_confirmBtn->gameObject())) return nullptr;
        if (!run.Tap(boss, "right/fightAvailable_Btn")) return nullptr;
        battleui::AutoFight::Thumbs held;
        std::shared_ptr<battleui::Window_Settlement> settlement;
        std::shared_ptr<combat::MonsterCreature> listened;
        const bool settled = StepUntil(
            [&] {
                // The blows the player's pet lands on the boss.
                const auto level = std::dynamic_pointer_cast<stage::Level_PveUnionBoss>(level::Level::current);
                const auto theBoss = level ? level->fight().monsterBoss() : nullptr;
                if (theBoss && theBoss != listened) {
                    listened = theBoss;
                    theBoss->AddEventListener(
                        "OnCreatureTakeDamage",
                        core::Handler::BindEvent<core::Event_>(this, "petBlows", [this](core::Event_& e) {
                            const auto* source = std::any_cast<std::shared_ptr<combat::Creature>>(&e.param1);
                            const auto* blow = std::any_cast<std::shared_ptr<combat::DamageInfo>>(&e.param2);
                            if (source && *source && (*source)->isPet()) ++petBlows;
                            if (blow && *blow) taken += (*blow)->finalDamage;
                        }));
                }
                settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
                if (settlement && settlement->actived() && settlement->bgBtn && settlement->bgBtn->interactable())
                    return true;
                const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
                const auto fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
                // The player joins in once the pet has struck: a quick fight may otherwise leave it no blow.
                if (petBlows > 0 && hud && hud->actived() && fight && !level::Level::loading && !fight->isPVEFinish())
                    battleui::AutoFight::DrivePads(*hud, *fight, held);
                return false;
            },
            [&run] { run.Frame(); }, std::chrono::seconds(240));
        if (listened) listened->RemoveEventListener(this);
        EXPECT_TRUE(settled) << "fought to the settlement\n" << ServedLog();
        return settled ? settlement : nullptr;
    }
};

TEST_F(StageAfterPetCopy, TheUnionBossWonAfterThePetCopyIsTaken) {
    MakeRole(10);
    if (HasFatalFailure()) return;
    ServerKeepsThePlayersTime();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto unions = guild::Module_Union::instance();
    ASSERT_TRUE(run.RunUntil([&] { return unions && !unions->createUnionInfo.empty(); }));
    unions->CreateUnion("Lanterns");
    ASSERT_TRUE(run.RunUntil([&] { return unions->UnionBaseInfo() != nullptr && ClientRun::Menu(); }));

    EnterThePetCopy(run);
    if (HasFatalFailure()) return;
    // Left by the pause menu's exit, the fight given up.
    ui::Window::GetOpenedWindow<battleui::Window_Combat>()->OnPauseExit();
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));

    const auto settlement = FightTheUnionBoss(run);
    ASSERT_TRUE(settlement);
    EXPECT_GT(petBlows, 0) << "the player's pet fought beside the player";
    EXPECT_EQ(unions->lastTime(), taken) << "every blow the boss took, the pet's too, was reported";
    EXPECT_TRUE(settlement->m_bossWin && settlement->m_bossWin->activeSelf()) << ServedLog();
    EXPECT_NE(ServedLog("union boss result").find("answered 0"), std::string::npos) << ServedLog();
}

}  // namespace
