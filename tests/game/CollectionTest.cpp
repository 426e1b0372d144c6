// The collection screen of the composed client against the development server, as the player reaches it: the
// home's collection icon opens it with no page shown; the rune codex page lists one entry per suit marked by the
// server's rune history and chooses the first owned one; the NPC page lists the town NPCs and chooses the first;
// the return closes a shown page first, then the window.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "engine/scene/GameObject.h"
#include "devserver/DevStore.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Module_Task.h"
#include "features/player/Module_Player.h"
#include "features/rune/Module_Collection.h"
#include "features/rune/Window_Collection.h"
#include "ui/toolkit/ScrollView.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using rune::Module_Collection;
using rune::Window_Collection;

class CollectionAgainstDevServer : public clienttest::DevServerTest {
protected:
    // The collection window from the home's icon, which opens with the first home guide (held finished).
    std::shared_ptr<Window_Collection> OpenFromTheHome(ClientRun& run) {
        auto menu = run.Shown<home::Window_Home>();
        auto guide = guide::Module_Guide::instance();
        if (!menu || !guide) return nullptr;
        if (!store.SaveState(player::Module_Player::instance()->roleInfo()->roleId, "guide.finished", "1;"))
            return nullptr;
        guide->RequestGuideInfo();
        if (!run.RunUntil([&] { return guide->HasFinishGuide(1); })) return nullptr;
        if (!run.Tap(menu, "main/top_left/icons/collection")) return nullptr;
        return run.Shown<Window_Collection>();
    }
    // The server has handled every request sent so far: one connection keeps their order, and the answer to a
    // report of the gift mission (not done, so refused) comes after them.
    bool Settled(ClientRun& run) {
        const auto before = Reports(1);
        npc::Module_Task::instance()->SendTaskFinish(1);
        return run.RunUntil([&] { return Reports(1) > before; });
    }
    // How many completions of the mission the server has been asked for.
    std::size_t Reports(uint8_t mission) const {
        const std::string log = ServedLog("mission " + std::to_string(mission) + " completion");
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
    }
};

bool Shown(const std::shared_ptr<ui::Window>& w, const std::string& path) {
    const auto o = w->gameObject()->Find(path);
    return o && o->activeInHierarchy();
}

TEST_F(CollectionAgainstDevServer, TheHomeOpensTheCodexAndTheNpcPagesAndTheReturnClosesAPageFirst) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto menu = run.Shown<home::Window_Home>();
    ASSERT_TRUE(menu);

    // No page at opening: the first return closes the window.
    // The collection icon opens with the first home guide: the server holds it finished.
    auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(store.SaveState(player::Module_Player::instance()->roleInfo()->roleId, "guide.finished", "1;"));
    guide->RequestGuideInfo();
    ASSERT_TRUE(run.RunUntil([&] { return guide->HasFinishGuide(1); }));
    ASSERT_TRUE(run.Tap(menu, "main/top_left/icons/collection"));
    auto window = run.Shown<Window_Collection>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->m_npcPanel->activeSelf());
    EXPECT_FALSE(window->m_runePanel->activeSelf());
    ASSERT_TRUE(run.Close(window));

    // The codex: one entry per suit of the item table, the first runes' suits owned by the history.
    ASSERT_TRUE(run.Tap(menu, "main/top_left/icons/collection"));
    window = run.Shown<Window_Collection>();
    ASSERT_TRUE(window);
    auto codex = Module_Collection::instance();
    ASSERT_TRUE(codex);
    ASSERT_GE(codex->GetUIRuneData().size(), 2u);
    ASSERT_TRUE(run.RunUntil([&] { return codex->GetUIRuneData()[0]->isOwnItem(); }));
    ASSERT_TRUE(run.Tap(window, "1"));
    EXPECT_TRUE(window->m_runePanel->activeSelf());
    EXPECT_FALSE(window->m_npcPanel->activeSelf());
    const auto runes = window->m_collection_RunePanel;
    ASSERT_TRUE(runes);
    ASSERT_TRUE(run.RunUntil([&] { return Shown(window, "rune_Panel/scrollView/Content/0/0/selectBox"); }));
    EXPECT_EQ(runes->m_CurClickIndex, 0);
    EXPECT_TRUE(Shown(window, "rune_Panel/scrollView/Content/0/0/haveImage"));
    EXPECT_EQ(runes->m_RuneName->text(), codex->GetUIRuneData()[0]->itemName);
    EXPECT_FALSE(runes->m_TwoSuitDescriptionText->text().empty()) << "the suit row's two-piece line";
    // Any entry can be clicked; the selection follows.
    ASSERT_TRUE(run.Tap(window, "rune_Panel/scrollView/Content/1/0"));
    EXPECT_EQ(runes->m_CurClickIndex, 1);
    EXPECT_FALSE(Shown(window, "rune_Panel/scrollView/Content/0/0/selectBox"));

    // The NPC page hides the codex and chooses the first town NPC.
    auto npcs = npc::Module_Npc::instance();
    ASSERT_TRUE(npcs);
    ASSERT_TRUE(run.Tap(window, "0"));
    EXPECT_TRUE(window->m_npcPanel->activeSelf());
    EXPECT_FALSE(window->m_runePanel->activeSelf());
    const auto people = window->m_collection_NpcPanel;
    ASSERT_TRUE(people);
    if (!npcs->allNpcs().empty()) {
        EXPECT_EQ(people->m_curNpc, npcs->allNpcs().front());
        ASSERT_TRUE(run.RunUntil([&] { return Shown(window, "npc_Panel/scrollView/Content/0/0/selectBox"); }));
        EXPECT_EQ(people->m_NpcFetterLevel->text(), std::to_string(npcs->allNpcs().front()->fetterLv()));
        // The biography's page dots as a player taps them: one a page, each scrolls the biography to its page.
        // The first town NPC's biography has two pages.
        const auto pages = static_cast<std::size_t>(people->m_NpcDescScroll->pageCount());
        ASSERT_EQ(pages, 2u);
        const auto nav = people->m_pageNavigator->gameObject();
        std::vector<tabtest::Tab> dots;
        for (std::size_t i = 0; i < pages; ++i) {
            const auto dot = nav->FindChild(std::to_string(i));
            ASSERT_TRUE(dot) << i;
            dots.push_back({"page " + std::to_string(i + 1), dot->GetComponent<engine::Toggle>(),
                            [people, i] { return people->m_NpcDescScroll->currentPage() == static_cast<int>(i); }});
        }
        const auto past = nav->FindChild(std::to_string(pages));
        EXPECT_FALSE(past && past->activeSelf()) << "no dot past the last page";
        tabtest::TapThroughTabs(dots, [&run](const std::function<bool()>& done) { return run.RunUntil(done); });
    }

    // The return closes the page and keeps the window; the next one closes the window.
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_FALSE(window->m_npcPanel->activeSelf());
    EXPECT_TRUE(window->actived());
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(run.RunUntil([&] { return ClientRun::Menu() && ClientRun::Menu()->actived() && !window->actived(); }));
}

// The rune page reports the codex mission once: the first press completes it on the server; later presses, and
// presses after a new login, send nothing more.
TEST_F(CollectionAgainstDevServer, TheRunePageReportsItsMissionOnceAcrossPressesAndLogins) {
    constexpr uint8_t kMission = Window_Collection::kRunePageMission;
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn());
        auto tasks = npc::Module_Task::instance();
        ASSERT_TRUE(tasks);
        ASSERT_TRUE(run.RunUntil([&] {
            const auto task = tasks->GetTask(kMission);
            return task && task->taskState() == npc::EnumTaskState::Runing;
        })) << "the server offers the mission, which waits for the page";
        EXPECT_EQ(Reports(kMission), 0u);
        auto window = OpenFromTheHome(run);
        ASSERT_TRUE(window);
        ASSERT_TRUE(run.Tap(window, "1"));
        ASSERT_TRUE(run.RunUntil([&] { return Served("mission 6 completion: 0"); })) << ServedLog("mission");
        ASSERT_TRUE(run.RunUntil([&] { return tasks->GetTask(kMission)->taskState() == npc::EnumTaskState::Stop; }));
        ASSERT_TRUE(run.Tap(window, "0"));
        ASSERT_TRUE(run.Tap(window, "1"));
        ASSERT_TRUE(run.Tap(window, "1"));
        ASSERT_TRUE(Settled(run));
        EXPECT_EQ(Reports(kMission), 1u) << ServedLog("mission");
    }
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto window = OpenFromTheHome(run);
    ASSERT_TRUE(window);
    ASSERT_TRUE(run.Tap(window, "1"));
    ASSERT_TRUE(run.Tap(window, "0"));
    ASSERT_TRUE(run.Tap(window, "1"));
    ASSERT_TRUE(Settled(run));
    EXPECT_FALSE(npc::Module_Task::instance()->GetTask(kMission)) << "a done mission is not offered again";
    EXPECT_EQ(Reports(kMission), 1u) << ServedLog("mission");
}

}  // namespace
