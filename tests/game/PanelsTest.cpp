// Panels a player closes by hand and presses that must show what they say, in the composed client against the
// development server: the overlay's purchase panels and tips close by their own close and leave the window under
// them, a tip opened at the home does not stay over the next window, and the home's, the quests', the
// awakening's, the mailbox's, the NPCs' and the fight's presses end on the right panel or word.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "devserver/Answers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/growth/Window_Awake.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/Window_Cangku.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/login/Module_Login.h"
#include "features/mail/Module_Mailbox.h"
#include "features/mail/Window_Mailbox.h"
#include "features/npc/Dating.h"
#include "features/npc/Module_Npc.h"
#include "features/overlay/Window_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/shop/Window_Shizhuangdian.h"
#include "features/welfare/Window_Active.h"
#include "util/TextLookup.h"

namespace {

using clienttest::ClientRun;
using global::TipType;
using home::HomeIcons;

class PanelsAgainstDevServer : public clienttest::DevServerTest {
protected:
    // Null both while the global module does not exist and while its window is not a
    // Window_Global, so each test waits for a non-null result before it keeps the pointer.
    static std::shared_ptr<global::Window_Global> Overlay() {
        const auto g = global::Module_Global::instance();
        return g ? std::dynamic_pointer_cast<global::Window_Global>(g->globalWindow()) : nullptr;
    }
    // Invokes the icon's handler directly, with the enum value as the array index, instead of
    // tapping a node. Menu() is dereferenced unchecked, so call it only after the home has been
    // waited for.
    static void Press(HomeIcons icon) { ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(icon)].Invoke(); }
    // Asks for activeInHierarchy, so a node under a hidden parent counts as hidden. A path that
    // does not exist also reads as hidden, so a negative check needs the same path, or one below
    // it, to be seen shown as well.
    static bool Shown(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w ? w->gameObject()->Find(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    static std::string Text(const std::shared_ptr<ui::Window>& w, const std::string& path) {
        const auto go = w ? w->gameObject()->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
};

TEST_F(PanelsAgainstDevServer, PanelsThatCloseByHandEachLeavingItsWindow) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() && Overlay(); }));
    const auto menu = ClientRun::Menu();
    const auto overlay = Overlay();
    const auto g = global::Module_Global::instance();
    // One way to open a panel and the node that closes it. The open step returns a bool so that a
    // failed tap ends the test at once; steps that call the module directly just return true. The
    // close path serves twice, as the sign that the panel is up and as the thing to tap.
    struct Case {
        const char* what;
        std::function<bool()> open;
        const char* close;
    };
    // The lambdas hold run, overlay and g by reference, so the table must stay in this scope. The
    // cases run in order on one client, and each relies on the one before having hidden
    // global_tip.
    const Case cases[] = {
        {"the gold purchase from the top bar", [&] { return run.Tap(overlay, "global_layer/bar/gold/add"); },
         "global_tip/charge/exChangePanel/top/global_tip_button"},
        {"the vitality purchase from the top bar", [&] { return run.Tap(overlay, "global_layer/bar/fatigue/add"); },
         "global_tip/charge/exChangePanel/top/global_tip_button"},
        {"an item tip",
         [&] {
             g->UpdateGlobalTip(uint16_t{1}, false, false);
             return true;
         },
         "global_tip/tip/tip_nouse/top/global_tip_button"},
        {"an item tip with its buttons",
         [&] {
             // The same call with the same flags as for item 1; only the item differs. Item 1 is
             // expected in tip_nouse and item 621 in tip_canuse, so the item itself decides which
             // of the two panels opens.
             g->UpdateGlobalTip(uint16_t{621}, false, false);
             return true;
         },
         "global_tip/tip/tip_canuse/top/global_tip_button"},
        {"a rune tip",
         [&] {
             // No rune is handed over: the case is about the tip opening and closing, not about
             // what it displays.
             g->ShowRuneTip(nullptr, nullptr, 0);
             return true;
         },
         "global_tip/tip/tip_rune/top/global_tip_button"},
        {"the compose panel",
         [&] {
             // The compose panel has a tip_nouse of its own below tip_comp, so its close button is
             // a different node from the plain item tip's, although the two paths end alike.
             g->UpdateComposeTip(uint16_t{12001});
             return true;
         },
         "global_tip/tip/tip_comp/tip_nouse/top/global_tip_button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.open());
        // The close button being active in the hierarchy means that global_tip above it is active
        // too, so the check after the tap sees a real change from shown to hidden.
        ASSERT_TRUE(run.RunUntil([&] { return Shown(overlay, c.close); })) << "its close is shown";
        ASSERT_TRUE(run.Tap(overlay, c.close));
        // Checked straight after the tap with no polling: the panel has to be gone by the time the
        // tap returns.
        EXPECT_FALSE(Shown(overlay, "global_tip"));
        EXPECT_EQ(ui::Window::current(), menu) << "the home stays under it";
        EXPECT_TRUE(menu->actived());
    }

    // A purchase panel opened at the home goes when the player goes to the next window.
    ASSERT_TRUE(run.Tap(overlay, "global_layer/bar/gold/add"));
    ASSERT_TRUE(Shown(overlay, "global_tip/charge"));
    // Nothing has closed the purchase panel by hand at this point, so only the change of window
    // can hide it.
    Press(HomeIcons::Bag);
    ASSERT_TRUE(run.Shown<items::Window_Cangku>());
    EXPECT_FALSE(Shown(overlay, "global_tip")) << "the panel stayed over the bag";

    // The overlay's return over a tip in the bag closes the tip alone.
    const auto bag = ui::Window::current();
    g->UpdateGlobalTip(uint16_t{1}, false, false);
    // Waits for the tip and the return button together, because the next tap needs the button
    // while the tip is still open.
    ASSERT_TRUE(run.RunUntil([&] { return Shown(overlay, "global_tip") && Shown(overlay, "global_layer/return"); }));
    ASSERT_TRUE(run.Tap(overlay, "global_layer/return"));
    EXPECT_FALSE(Shown(overlay, "global_tip"));
    // A return that also reached the bag might change the window only some frames later. Ten
    // frames give such a change time to show before the bag is checked.
    for (int i = 0; i < 10; ++i) run.Frame();
    EXPECT_EQ(ui::Window::current(), bag) << "the bag stays under the tip";
    EXPECT_TRUE(bag->actived());
}

TEST_F(PanelsAgainstDevServer, PressesAndWhatTheyShow) {
    // The role has to exist before the client logs in, since its id addresses the letter that is
    // posted ahead of the login.
    const uint64_t roleId = MakeRole([](devserver::Role& r) { r.level = 10; });
    // A plain letter beside the supply mail, for the collect-all.
    devserver::Mail letter;
    letter.sender = "The guild";
    letter.title = "Welcome";
    letter.content = "Nothing attached: only our greetings.";
    devserver::PostMail(*game, roleId, letter);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() && Overlay(); }));
    const auto menu = ClientRun::Menu();
    const auto overlay = Overlay();
    // Gathers toasts for the whole test, so a block that judges them clears the list just before
    // its own press.
    const auto toasts = ClientRun::Toasts(this);

    // The fight's refusals read as sentences.
    EXPECT_EQ(util::TextLookupFunctions::GetString(9200, 1), "Not enough rage.");
    EXPECT_EQ(util::TextLookupFunctions::GetString(9200, 2), "Not enough energy.");
    EXPECT_EQ(util::TextLookupFunctions::GetString(9200, 3), "Still cooling down.");

    {
        SCOPED_TRACE("the home's pet copy shows its task and closes by its cancel");
        ASSERT_TRUE(run.Tap(menu, "main/middle_right/dungeons_btn"));
        ASSERT_TRUE(run.TapOn(menu->gameObject()->Find("dungeons/sprite/highlight")));
        ASSERT_TRUE(run.RunUntil([&] { return Shown(menu, "tips/tip_02"); }));
        EXPECT_EQ(Text(menu, "tips/tip_02/bg/equipinfo"), "The pet trial");
        EXPECT_EQ(Text(menu, "tips/tip_02/bg/rest_times"), "Openings left: 1");
        EXPECT_TRUE(Shown(menu, "tips/tip_02/bg/xiaohao_tip")) << "its cost";
        ASSERT_TRUE(run.TapOn(menu->gameObject()->Find("tips/tip_02/bg/nobtn")));
        EXPECT_FALSE(Shown(menu, "tips"));
        EXPECT_TRUE(menu->actived());
        // Shown again, it goes with the dungeons panel the return leaves, not over the main one.
        ASSERT_TRUE(run.TapOn(menu->gameObject()->Find("dungeons/sprite/highlight")));
        ASSERT_TRUE(run.RunUntil([&] { return Shown(menu, "tips/tip_02"); }));
        // The tip is deliberately still open here. A return that closed the tip alone would leave
        // the home on its dungeons panel, and the wait for Main below would fail.
        global::Module_Global::OnGlobalReturnButton();
        ASSERT_TRUE(run.RunUntil([&] { return menu->current() == home::Window_Home::Main; }));
        EXPECT_FALSE(Shown(menu, "tips"));
    }

    {
        SCOPED_TRACE("the awakening counters open their items' tips");
        Press(HomeIcons::Awake);
        const auto entry = run.Shown<growth::Window_Awakeinit>();
        ASSERT_TRUE(entry);
        // Each row pairs a counter's node with its plural label and the singular name its tip must
        // show. For example, xinzhu_Img is labelled "Heart beads" and opens "Heart bead". The
        // names all differ, so a counter tied to another's item is caught.
        const struct {
            const char* counter;
            const char* label;
            const char* item;
        } counters[] = {{"xinzhu_Img", "Heart beads", "Heart bead"},
                        {"jizhu_Img", "Skill beads", "Skill bead"},
                        {"tizhu_Img", "Energy beads", "Energy bead"},
                        {"huizhu_Img", "Companion beads", "Companion bead"},
                        {"xinhun_Img", "Heart souls", "Heart soul"}};
        for (const auto& c : counters) {
            SCOPED_TRACE(c.counter);
            const std::string path = std::string("propNumber_Panel/") + c.counter;
            const auto button = entry->gameObject()->Find(path);
            ASSERT_TRUE(button);
            EXPECT_EQ(engine::LabelOf(*button), c.label);
            ASSERT_TRUE(run.Tap(entry, path.c_str()));
            ASSERT_TRUE(run.RunUntil([&] { return Shown(overlay, "global_tip/tip/tip_nouse"); }));
            EXPECT_EQ(Text(overlay, "global_tip/tip/tip_nouse/middle/name"), c.item);
            // Closing the tip in each round matters: left open, it would satisfy the next round's
            // wait at once and its old name would be read.
            ASSERT_TRUE(run.Tap(overlay, "global_tip/tip/tip_nouse/top/global_tip_button"));
            EXPECT_TRUE(entry->actived());
        }
        // The blocks share one client, and each closes the window it opened so that the next press
        // starts from the home again.
        ASSERT_TRUE(run.Close(entry));
    }

    {
        SCOPED_TRACE("the quests' box preview closes by its close");
        Press(HomeIcons::Quest);
        const auto quests = run.Shown<welfare::Window_Active>();
        ASSERT_TRUE(quests);
        ASSERT_TRUE(run.Tap(quests, "dailymission/reward_wubai/reward_no"));
        // The preview is a node of the quests window, not of the overlay, so it is looked up
        // there, and closing it must leave that window open.
        ASSERT_TRUE(run.RunUntil([&] { return Shown(quests, "preview_panel"); }));
        ASSERT_TRUE(run.Tap(quests, "preview_panel/bg/equip_prop/top/button"));
        EXPECT_FALSE(Shown(quests, "preview_panel"));
        EXPECT_TRUE(quests->actived());
        ASSERT_TRUE(run.Close(quests));
    }

    {
        SCOPED_TRACE("a collect-all over a plain letter ends on its success");
        Press(HomeIcons::Mail);
        const auto box = run.Shown<mail::Window_Mailbox>();
        ASSERT_TRUE(box);
        const auto m = mail::Module_Mailbox::instance();
        // Two letters are expected, the supply mail and the plain one posted above. Waiting for
        // both makes sure the collect-all covers the plain letter.
        ASSERT_TRUE(run.RunUntil([&] { return m->allMails().size() == 2; }));
        toasts->clear();
        ASSERT_TRUE(run.Tap(box, "mail/bottomLeft/getAll"));
        ASSERT_TRUE(run.Tap(box, "mail/center/noticeTip/bottom/getBtn"));
        ASSERT_TRUE(run.RunUntil([&] {
            // Every letter must end with isGet at 1, including the one that has nothing attached.
            // One that stays unmarked keeps the wait going until it fails.
            for (const auto& mail : m->allMails())
                if (mail->isGet != 1) return false;
            return true;
        })) << ServedLog();
        // The second toast check is for something absent, which proves little while an answer
        // could still arrive, so this step comes before both.
        ASSERT_TRUE(run.AnswersIn());
        // Searches the whole list rather than its last entry, so the order of the toasts and
        // others among them do not matter.
        EXPECT_NE(std::find(toasts->begin(), toasts->end(), "Everything is collected."), toasts->end());
        EXPECT_EQ(std::find(toasts->begin(), toasts->end(), "There is nothing to do for that."), toasts->end())
            << "the plain letter was refused";
        ASSERT_TRUE(run.Close(box));
    }

    {
        SCOPED_TRACE("the NPCs past the day's touches tell their hint stories");
        const auto npcs = npc::Module_Npc::instance();
        const auto dating = npc::Module_DatingEventItemConfig::instance();
        // NPC 1 must end on story 2202 and NPC 6 on 2203. As the ids differ, the second round
        // cannot pass on the story left by the first. Both pairs spell out uint16_t because the
        // braced list needs elements of one type.
        for (const auto& [npcId, hint] : {std::pair{uint16_t{1}, 2202}, std::pair{uint16_t{6}, 2203}}) {
            const int story = hint;  // a lambda cannot take a structured binding
            const std::string enough = "touch of NPC " + std::to_string(npcId) + ": enough for today";
            // Four touches go out without waiting for answers between them, and the day's limit
            // must be met within them. The awaited log line contains the NPC's id, so one NPC's
            // refusal cannot stand in for the other's.
            for (int i = 0; i < 4; ++i) npcs->SendAddExp(npcId, 1);
            ASSERT_TRUE(run.RunUntil([&] { return Served(enough); }));
            ASSERT_TRUE(run.RunUntil([&] { return dating->lastDialogueId() == story; })) << npcId;
        }
    }

    {
        SCOPED_TRACE("the fashion shop's zoom buttons read as zoom");
        Press(HomeIcons::FashionShop);
        const auto shop = run.Shown<shop::Window_Shizhuangdian>();
        ASSERT_TRUE(shop);
        EXPECT_EQ(engine::LabelOf(*shop->gameObject()->Find("left/_jiahao")), "Zoom in");
        EXPECT_EQ(engine::LabelOf(*shop->gameObject()->Find("left/_jianhao")), "Zoom out");
    }
}

}  // namespace

namespace {

TEST_F(PanelsAgainstDevServer, TheLabyrinthsRewardsButtonShowsItsAreasRewardsUntilClosed) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto m = labyrinth::Module_Labyrinth::instance();
    // The labyrinth is entered only once the client's step reads Chanllenge; the step is polled
    // because it may not be set right after the login.
    ASSERT_TRUE(run.RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(clienttest::EnterLabyrinth(run, map, window));
    EXPECT_FALSE(Shown(window, "preview_panel")) << "hidden at opening";
    std::shared_ptr<engine::GameObject> rewards;
    // The button is searched for by name again on each poll, as the area titles may appear some
    // frames after the window. Only an active one counts, and the check on rewards keeps the first
    // match.
    ASSERT_TRUE(run.RunUntil([&] {
        window->gameObject()->Walk(
            [&](const std::shared_ptr<engine::GameObject>& go) {
                if (!rewards && go->name() == "reward_Btn" && go->activeInHierarchy()) rewards = go;
                return !rewards;
            },
            false);
        return rewards != nullptr;
    })) << "an area's title offers its rewards";
    ASSERT_TRUE(run.TapOn(rewards));
    ASSERT_TRUE(run.RunUntil([&] { return Shown(window, "preview_panel"); }));
    EXPECT_NE(Text(window, "preview_panel/stateReward_Text"), "") << "the area's title";
    ASSERT_TRUE(run.TapOn(window->gameObject()->Find("preview_panel/bg/equip_prop/top/close_button")));
    // Only the preview may go: the labyrinth window it belongs to has to stay open.
    EXPECT_FALSE(Shown(window, "preview_panel"));
    EXPECT_TRUE(window->actived());
}

}  // namespace
